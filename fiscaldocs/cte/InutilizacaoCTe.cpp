/*
 * Turns the gateway's plain-text reply to a number disabling into a protocol and a message, and
 * builds the CR LF field text that such a request carries.
 */
#include "fiscaldocs/cte/InutilizacaoCTe.h"

#include <QStringList>

RetornoInutilizacaoCTe LeRetornoInutilizacaoCTe(const QString &resposta)
{
    QString texto = resposta.trimmed();
    texto.replace(u'|', u' ').replace(u';', u' ');
    RetornoInutilizacaoCTe r;
    // "123|100;Numero inutilizado" has become "123 100 Numero inutilizado": protocol "123", "100"
    // dropped, message "Numero inutilizado". A reply of one word is all protocol and leaves the
    // message empty.
    qsizetype branco = texto.indexOf(u' ');
    r.protocolo = branco < 0 ? texto : texto.left(branco);
    texto = branco < 0 ? QString() : texto.mid(branco + 1);
    branco = texto.indexOf(u' ');
    r.mensagem = branco < 0 ? QString() : texto.mid(branco + 1).trimmed();
    return r;
}

QString ArquivoInutilizacaoCTe(const QString &ano, const QString &cnpj, const QString &serie, const QString &inicial,
                               const QString &final_, const QString &justificativa)
{
    const QStringList linhas{QStringLiteral("Ano=") + ano,           QStringLiteral("cnpj=") + cnpj,
                             QStringLiteral("Serie=") + serie,       QStringLiteral("CTIni=") + inicial,
                             QStringLiteral("CTFin=") + final_,      QStringLiteral("Justificativa=") + justificativa};
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
