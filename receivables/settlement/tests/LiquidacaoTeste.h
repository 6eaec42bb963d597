#pragma once

// The settlement window as the bank and conversion tests open it: a
// customer's open titles listed at a base date, a write-off type entered,
// and titles selected in the grid.

#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "platform/ui/DBGrid.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

inline TF_Recebimento_Titulo *AbreLiquidacaoDoCliente(const QString &Cliente, int TipoBaixa)
{
    auto *F = Form::CreateForm<TF_Recebimento_Titulo>();
    F_Recebimento_Titulo = F;
    F->Show();
    F->DataBase->SetText(QStringLiteral("21/11/2026"));
    F->v_data_base = F->DataBaseInformada();
    F->ComboBox1->SetItemIndex(2);
    F->ComboBox1Change(nullptr);
    F->Edit2->SetText(Cliente);
    F->b_executaClick(F->b_executa);
    F->Edit3->SetText(QString::number(TipoBaixa));
    F->Edit3Exit(F->Edit3);
    return F;
}

inline void SelecionaTitulos(TF_Recebimento_Titulo &F, std::initializer_list<int> Titulos)
{
    for (int t : Titulos) {
        ASSERT_TRUE(F.Q_Titulo_Aberto->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Variant(t)));
        const QModelIndex i = F.DBGrid3->Model()->index(F.Q_Titulo_Aberto->RecNo() - 1, 0);
        F.DBGrid3->View()->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
