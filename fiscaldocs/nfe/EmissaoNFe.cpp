/*
 * Decides whether a send or a resolve may go on and whether the gateway's reply can be stored,
 * from the arguments alone and without keeping state between calls. The checks return text instead
 * of raising: an empty list or string means accepted, and showing the refusal is left to the
 * caller. RecusaAutorizacao builds on RecusaTamanhoProtocolo, so the length limit has one home.
 */
#include "fiscaldocs/nfe/EmissaoNFe.h"

#include <QDateTime>
#include <QRegularExpression>

QStringList RecusasSelecaoNFe(const QString &operacao, int selecionadas, const QStringList &foraDaSituacao,
                              int formaEmissao, const QString &motivo)
{
    // Anything other than "E" is treated as a resolve.
    const bool envio = operacao == QLatin1String("E");
    QStringList recusas;
    if (selecionadas == 0)
        recusas << QStringLiteral("Atenção! Selecione uma nota para prosseguir! ");
    // 50 notes pass and 51 are refused. An oversized send does not also report notes in the wrong
    // situation, whereas a resolve of 51 notes goes on to that check. The text repeats the number,
    // so it must change along with LimiteNotasPorLote.
    if (envio && selecionadas > LimiteNotasPorLote)
        recusas << QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
    else if (!foraDaSituacao.isEmpty())
        recusas << (envio ? QStringLiteral("Atenção! Somente é permitido enviar NFe em Digitação!\r\n"
                                           "Utilize o botão resolver caso tenha NFe em Processamento.")
                          : QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\r\n"
                                           "Utilize o botão enviar caso tenha NFe em Digitação."));
    // Tested independently of the checks above, so this warning can join one of theirs. A reason
    // made of blanks counts as missing.
    if (envio && formaEmissao != 1 && motivo.trimmed().isEmpty())
        recusas << QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return recusas;
}

QString TextoNumeracaoAutomatica()
{
    return QStringLiteral("Atenção! Operação não permitida!\r\n    O ducumento NF-e está com numeração\r\n"
                          "      automática ativa no ManagerEdoc.");
}

QStringList CabecalhoLoteNFe(const QString &numeroLote)
{
    return {QStringLiteral("NumLote=") + numeroLote, QStringLiteral("Formato=tx2")};
}

bool GatewayNaoTemODocumento(const QString &mensagem)
{
    // The middle part may be any run of letters or none, which covers the document kinds with one
    // pattern. The match is case-sensitive and wants the whole word, anywhere in the message.
    static const QRegularExpression naoEncontrado(QStringLiteral("\\bEspdMan[A-Za-z]*HandleNotFoundException\\b"));
    return naoEncontrado.match(mensagem).hasMatch();
}

QString RecusaTamanhoProtocolo(const QString &campo, const QString &protocolo)
{
    constexpr int TamanhoProtocolo = 20;
    // Surrounding blanks do not count: 20 characters after trimming fit, 21 do not. An empty
    // protocol passes here, so callers that need one must test for it first.
    if (protocolo.trimmed().size() <= TamanhoProtocolo)
        return {};
    return QStringLiteral("O %1 respondido pelo Manager e-Doc tem %2 caracteres (o máximo é %3)")
        .arg(campo)
        .arg(protocolo.trimmed().size())
        .arg(TamanhoProtocolo);
}

QString RecusaAutorizacao(const QString &protocolo, const QString &dataAutorizacao)
{
    const QString fica = QStringLiteral(": a nota fica em processamento.");
    if (protocolo.trimmed().isEmpty())
        return QStringLiteral("O Manager e-Doc respondeu AUTORIZADA sem o número do protocolo") + fica;
    if (const QString recusa = RecusaTamanhoProtocolo(QStringLiteral("número do protocolo"), protocolo); !recusa.isEmpty())
        return recusa + fica;
    const QString data = dataAutorizacao.trimmed();
    if (data.isEmpty())
        return QStringLiteral("O Manager e-Doc respondeu AUTORIZADA sem a data de autorização") + fica;
    bool valida = false;
    // One matching format is enough. "05/03/2024 14:30" fails the first for lack of seconds and
    // passes the second. The whole text has to match, so trailing characters make a date invalid.
    for (const QString &formato : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"), QStringLiteral("dd/MM/yyyy")})
        valida = valida || QDateTime::fromString(data, formato).isValid();
    if (!valida)
        return QStringLiteral("A data de autorização respondida pelo Manager e-Doc (\"%1\") não é uma data válida").arg(data) + fica;
    return {};
}
