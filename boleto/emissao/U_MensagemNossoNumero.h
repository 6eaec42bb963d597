#pragma once

#include "foundation/forms/U_Global_Form.h"
#include "platform/db/Variant.h"

#include <QString>

#include <optional>

class Label;

// The warning that an account's nosso-número range is used up or about to
// be; shown after a title was numbered. It only informs: generation goes on.
class TF_MensagemNossoNumero : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_MensagemNossoNumero(QWidget *Owner = nullptr);

    Label *lblMensagem;
    Label *Label1;
    Variant SeqNumeroConta;
};

extern TF_MensagemNossoNumero *F_MensagemNossoNumero;

// The range of an account as the check reads it.
struct FaixaNossoNumero
{
    QString TipoNumeracao; // "B" per bank, "C" per account
    std::int64_t NumeroBoleto = 0; // last number used
    QString NomeBanco;
    QString NomeConta;
    std::optional<QString> NossoNumeroFim; // the field's text; none when null
    int FlagMensagem = 0;
    std::int64_t QuantidadeRestaMsg = 0;
};

// The message for the range, or none when nothing is to be said: "acabou!"
// when the next number reaches the end, "está acabando!!" when the last one
// plus the margin reaches it and the account asks to be warned.
std::optional<QString> MensagemFaixaNossoNumero(const FaixaNossoNumero &Faixa);

// Shows the message in the warning window, modally, and releases it.
void ExibeMensagemNossoNumero(const QString &Mensagem, const Variant &SeqNumeroConta);

// Reads the range of the bank's account and warns when it is used up or
// about to be. Errors are swallowed: the check then says nothing.
void VerificaFaixaNossoNumero(const Variant &CodigoBanco, const Variant &SeqNumeroConta);
