#pragma once

// The closing period window: one general period or one exception by entity.

#include "foundation/forms/U_DetailGrid.h"
#include "platform/ui/DBControls.h"

class TF_ParametroFechamentoFreteComissao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_ParametroFechamentoFreteComissao(QWidget *Owner = nullptr);

    DBRadioGroup *rgTipo;
    DBComboBox *cbDiaInicial;
    DBComboBox *cbDiaFinal;
    DBComboBox *cbDiaExibicao;
    DBComboBox *cbMesExibicao;
    Panel *pnlEntidade;
    DBEdit *edtEntidade;
    SpeedButton *btnEntidade;
    DBEdit *edtNomeEntidade;
    // The general periods and the exceptions (the entity fields always edit the exceptions).
    Query *Gerais = nullptr;
    Query *Excecoes = nullptr;

    void FormShow(QObject *Sender) override;
    void habilitaExcecao(bool Habilita);
    void btnEntidadeClick(QObject *Sender);
    void edtEntidadeExit(QObject *Sender);
};
