#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/Controls.h"

// "Motivo Cancelamento Pré Cadastro de Cliente": the reason of a
// pre-registration's cancellation. The window closes with OK only for a
// reason of at least ten characters that the user confirmed.
class TF_PreCadastroEntidadeMotivoCancelamento : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PreCadastroEntidadeMotivoCancelamento(QWidget *Owner = nullptr);

    Memo *mmMotivoCancelamento;
    SpeedButton *B_Confirmar;
    MenuItem *Confirmar1;

    void FormShow(QObject *Sender) override;
    // Letters a to z typed in the reason go in upper case.
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    void B_ConfirmarClick(QObject *Sender);

private:
    bool ValidaMotivoCancelamento();
};

// The shortest reason accepted (after trimming).
inline constexpr int MINIMO_MOTIVO_CANCELAMENTO = 10;
