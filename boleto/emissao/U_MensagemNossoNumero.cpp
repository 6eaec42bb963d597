/*
 * Works out whether an account's number range is used up or close to its end and, if so, warns in
 * a modal window. VerificaFaixaNossoNumero reads one row for the bank and account into a
 * FaixaNossoNumero and hands it to MensagemFaixaNossoNumero, which uses neither database nor
 * screen and returns a text or nothing. A returned text goes to ExibeMensagemNossoNumero, which
 * fills the window, waits for it to close and frees it. F_MensagemNossoNumero points to a window
 * only while that call runs.
 */
#include "boleto/emissao/U_MensagemNossoNumero.h"

#include "boleto/emissao/ConsultasBoleto.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"

#include <QFont>

TF_MensagemNossoNumero *F_MensagemNossoNumero = nullptr;

TF_MensagemNossoNumero::TF_MensagemNossoNumero(QWidget *Owner) : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_MensagemNossoNumero"));
    SetCaption(QStringLiteral("Limite da Faixa de Nosso Número atingido ..."));
    B_Sair->setText(QStringLiteral("&Ok"));
    // Created empty; ExibeMensagemNossoNumero sets the text before the window is shown. Word wrap
    // is on because the message includes bank and account names of varying length.
    lblMensagem = new Label(Client(), QStringLiteral("lblMensagem"), QString());
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    QFont fonte = lblMensagem->font();
    fonte.setBold(true);
    lblMensagem->setFont(fonte);
    lblMensagem->setStyleSheet(QStringLiteral("color: red;"));
    Label1 = new Label(Client(), QStringLiteral("Label1"),
                       QStringLiteral("Para não exibir mais este aviso até a renovação da faixa,\n"
                                      "desmarque a opção \"Exibir aviso de término da faixa\"\n"
                                      "no cadastro de conta corrente."));
    Label1->setAlignment(Qt::AlignCenter);
    Client()->AddRow(lblMensagem);
    Client()->AddRow(Label1);
    resize(520, 220);
}

std::optional<QString> MensagemFaixaNossoNumero(const FaixaNossoNumero &f)
{
    // A null end means there is no limit to compare with, so nothing is said.
    if (!f.NossoNumeroFim)
        return std::nullopt;
    const std::int64_t proximo = f.NumeroBoleto + 1;
    const std::int64_t fim = StrToInt64(*f.NossoNumeroFim);
    // Any type other than "B", an empty one included, counts as per account, and the message then
    // names the account.
    const bool porConta = f.TipoNumeracao != u"B";
    const QString numeros = QStringLiteral("Nosso-Número: ") + QStringLiteral(" Atual  -> ") + QString::number(proximo) +
                            QStringLiteral(" Limite -> ") + *f.NossoNumeroFim;
    const QString banco =
        QStringLiteral("Entre em contato com o Banco ") + f.NomeBanco + QStringLiteral(", para obter uma nova faixa.");
    const QString conta = QStringLiteral("da conta corrente ") + f.NomeConta;
    // Tested first and whatever FlagMensagem holds: with last number 999 and end 1000, the next
    // number is 1000 and the range is reported as finished.
    if (fim <= proximo)
        return QStringLiteral("A faixa de nosso-número ") +
               (porConta ? conta + QStringLiteral(" acabou!") : QStringLiteral("acabou!")) + u'\r' + numeros + u'\r' +
               banco;
    // With end 1000 and a margin of 50, the warning starts at last number 950 (950 + 50 >= 1000);
    // at 949 nothing is said. Only a flag of exactly 1 enables it.
    if (f.NumeroBoleto + f.QuantidadeRestaMsg >= fim && f.FlagMensagem == 1)
        return QStringLiteral("A faixa de nosso-número atual ") +
               (porConta ? conta + QStringLiteral(" está acabando!!") : QStringLiteral("está acabando!!")) + u'\r' +
               numeros + u'\r' + banco;
    return std::nullopt;
}

void ExibeMensagemNossoNumero(const QString &Mensagem, const Variant &SeqNumeroConta)
{
    F_MensagemNossoNumero = Form::CreateForm<TF_MensagemNossoNumero>(nullptr);
    try {
        F_MensagemNossoNumero->lblMensagem->SetCaption(Mensagem);
        F_MensagemNossoNumero->SeqNumeroConta = SeqNumeroConta;
        F_MensagemNossoNumero->ShowModal();
    } catch (...) {
        // Free the window and clear the global before passing the error on, so no pointer to a
        // freed window remains.
        F_MensagemNossoNumero->Free();
        F_MensagemNossoNumero = nullptr;
        throw;
    }
    F_MensagemNossoNumero->Free();
    F_MensagemNossoNumero = nullptr;
}

void VerificaFaixaNossoNumero(const Variant &CodigoBanco, const Variant &SeqNumeroConta)
{
    // The try covers the warning window as well as the query, so an error while showing the
    // message is swallowed too.
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL->Add(ConsultasBoleto::FaixaNossoNumero);
        q.ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(CodigoBanco);
        q.ParamByName(QStringLiteral("SEQ_NUMERO_CONTA")).SetValue(SeqNumeroConta);
        q.Open();
        if (q.IsEmpty())
            return;
        FaixaNossoNumero f;
        f.TipoNumeracao = q.FieldByName(QStringLiteral("TIPO_NUMERACAO_BOLETO")).AsString();
        f.NumeroBoleto = q.FieldByName(QStringLiteral("NUMERO_BOLETO")).AsLargeInt();
        f.NomeBanco = q.FieldByName(QStringLiteral("NOME_BANCO")).AsString();
        f.NomeConta = q.FieldByName(QStringLiteral("NOME_CONTA")).AsString();
        const Field &fim = q.FieldByName(QStringLiteral("NOSSO_NUMERO_FIM"));
        // Null is kept apart from an empty text: only a null leaves the optional unset, which is
        // what silences the check.
        if (!fim.IsNull())
            f.NossoNumeroFim = fim.AsString();
        f.FlagMensagem = q.FieldByName(QStringLiteral("FLAG_MENSAGEM")).AsInteger();
        f.QuantidadeRestaMsg = q.FieldByName(QStringLiteral("QUANTIDADE_RESTA_MSG")).AsLargeInt();
        if (const std::optional<QString> mensagem = MensagemFaixaNossoNumero(f))
            ExibeMensagemNossoNumero(*mensagem, SeqNumeroConta);
    } catch (const std::exception &) {
        // The check only informs; a failure says nothing.
    }
}
