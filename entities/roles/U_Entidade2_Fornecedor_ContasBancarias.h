#pragma once

// "Contas Bancárias": one bank account of the supplier's entity, edited over
// the supplier window's list. An account is the entity's own, or another
// beneficiary's ("Terceiro(Favorecido)"): then an active supplier chosen as
// favoured party gives its name, document and main bank account.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Fornecedor_ContasBancarias : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_ContasBancarias(QWidget *Owner = nullptr);

    DBCheckBox *chkTerceiro;
    DBEdit *edtFavorecido;
    SpeedButton *btnFavorecido;
    DBEdit *DBEdit1; // bank
    SpeedButton *b_pesquisaBanco;
    DBEdit *DBEdit_Agencia;
    DBEdit *DBEdit_DigitoAgencia;
    DBEdit *DBEdit_Conta;
    DBEdit *DBEdit_DigitoConta;
    DBRadioGroup *rgAtiva;
    DBRadioGroup *rgTipoConta;
    DBEdit *DBEdit_Nome;
    DBRadioGroup *rdgTipo; // "Tipo Favorecido"
    Label *lbDocumento;
    DBEdit *DBEdit_Documento;

    void FormShow(QObject *Sender) override;
    void setarMascara();
    void chkTerceiroClick(QObject *Sender);
    void edtFavorecidoExit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);

private:
    bool editando() const;
};
