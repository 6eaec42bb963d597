#pragma once

// The fixture of the purchase-invoice window tests: the list on the demo
// invoices of 10/12/2026 as ANA, and the record window opened on one of them
// with what the test does to it.

#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <functional>

namespace notas_entrada_teste {

inline QString S(const char *t) { return QString::fromUtf8(t); }

class NotasEntradaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        F_NotasEntrada = Form::CreateForm<TF_NotasEntrada>(nullptr);
        lista = F_NotasEntrada;
    }
    void TearDown() override
    {
        std::exchange(F_NotasEntrada, nullptr)->Free();
        DataBaseTest::TearDown();
    }

    // The list of 10/12/2026 for a company (0 all) and the three boxes.
    QStringList listadas(double empresa, bool fechadas, bool canceladas, bool denegadas)
    {
        lista->Q_Empresa->Close();
        lista->Q_Empresa->Open();
        lista->SelecionaEmpresa(empresa);
        lista->AdrockDateTimeEdit1->SetText(S("10/12/2026"));
        lista->AdrockDateTimeEdit2->SetText(S("10/12/2026"));
        lista->CkbFechadas->SetChecked(fechadas);
        lista->CkbCanceladas->SetChecked(canceladas);
        lista->CkbDenegadas->SetChecked(denegadas);
        lista->b_executaClick(nullptr);
        QStringList chaves;
        Query &q = *lista->Q_Nota_Entrada;
        for (q.First(); !q.Eof(); q.Next())
            chaves << q.FieldByName(S("SEQUENCIAL_NOTA_ENTRADA")).AsString();
        return chaves;
    }

    bool localiza(int chave)
    {
        return lista->Q_Nota_Entrada->Locate(S("SEQUENCIAL_NOTA_ENTRADA"), Variant(double(chave)));
    }
    QString campo(const char *nome) { return lista->Q_Nota_Entrada->FieldByName(S(nome)).AsString(); }

    // Opens an invoice of the list in the record window and runs `acao` on it.
    void abre(int chave, const std::function<void(TF_NotasEntradaDetalhe &)> &acao)
    {
        listadas(0, true, true, true);
        ASSERT_TRUE(localiza(chave));
        janela = [this, acao](Form *w) {
            if (auto *d = dynamic_cast<TF_NotasEntradaDetalhe *>(w)) {
                acao(*d);
                return ModalResult::Cancel;
            }
            return outra ? outra(w) : ModalResult::Cancel;
        };
        lista->B_Altera->Click();
    }

    static bool abaVisivel(TF_NotasEntradaDetalhe &d, TabSheet *aba)
    {
        return d.PageControl1->isTabVisible(d.PageControl1->indexOf(aba));
    }

    TF_NotasEntrada *lista = nullptr;
    // The other modal windows the record window opens (none: cancelled).
    std::function<ModalResult(Form *)> outra;
};

} // namespace notas_entrada_teste
