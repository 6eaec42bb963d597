#pragma once

#include "foundation/forms/U_Global_Form.h"

class Edit;
class Label;

// "Copiar Configuração do Boleto de um Banco para Outro": copies one
// bar-code type with all its lines to another bank. The bank detail window
// fills codigoBancoOrigem, idTipoCodBarOrigem, L_BancoOrigem
// ("code - name") and L_TipoCodBarOrigem ("id - description"), shows it
// modally, releases it and reopens its types.
class TF_Copia_Config_Boleto : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Copia_Config_Boleto(QWidget *Owner = nullptr);

    double codigoBancoOrigem = 0;
    double idTipoCodBarOrigem = 0;
    Label *L_BancoOrigem;
    Label *L_TipoCodBarOrigem;
    Edit *edtBanco;
    SpeedButton *b_banco;
    Label *L_NomeBancoDestino;

    // The bank look-up (also F3 in the editor): the chosen code fills the
    // editor and its exit runs.
    void b_bancoClick(QObject *Sender);
    // A code other than 0 shows the bank's name; 0 clears it.
    void edtBancoExit(QObject *Sender);
    // The window closes whatever the outcome; an unknown destination bank
    // copies nothing, and a failed copy is rolled back whole.
    void B_OKClick(QObject *Sender) override;
};

extern TF_Copia_Config_Boleto *F_Copia_Config_Boleto;
