/*
 * Turns the gateway's NFS-e reply text into values and checks the town hall's key, by plain text
 * work with no shared state. The line readers give empty text or no value when what they look for
 * is absent. AjustaLeituraNFSe instead changes in place a reading that already carries its
 * situation letter.
 */
#include "fiscaldocs/nfse/RetornoNFSe.h"

#include "fiscaldocs/gateway/RetornoManager.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// The mark is matched in any case and ")" is sought only after it: "rps(" on "rps(12) série(1)"
// gives "12". Without the mark the result is empty; without ")" it runs to the line's end.
QString TextoEntre(const QString &linha, const QString &abre)
{
    const qsizetype inicio = linha.indexOf(abre, 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return {};
    const qsizetype de = inicio + abre.size();
    const qsizetype ate = linha.indexOf(u')', de);
    return (ate < 0 ? linha.mid(de) : linha.mid(de, ate - de)).trimmed();
}

} // namespace

std::optional<RpsExistente> RpsDaExcecaoJaExiste(const QString &linha)
{
    if (!linha.contains(QLatin1String("EspdManNFSeJaExiste"), Qt::CaseInsensitive))
        return std::nullopt;
    return RpsExistente{TextoEntre(linha, QStringLiteral("rps(")), TextoEntre(linha, QStringLiteral("série("))};
}

QString HandleDaLinha(const QString &linha, const QString &delimitador)
{
    const qsizetype fim = delimitador.isEmpty() ? -1 : linha.indexOf(delimitador);
    return (fim < 0 ? linha : linha.left(fim)).trimmed();
}

bool NFSeNaoMantida(const QString &resposta)
{
    return resposta.toUpper().contains(QLatin1String("NENHUM"));
}

void AjustaLeituraNFSe(LeituraEdoc &leitura)
{
    TRetornoManager &r = leitura.retorno;
    // Without an integration id the invoice id stays as it was; converting the empty text would
    // make it 0.
    if (!r.idIntegracao.trimmed().isEmpty())
        r.id_documento = r.idIntegracao.trimmed().toDouble();
    static const QMap<QString, QString> nomes{{QStringLiteral("A"), QStringLiteral("AUTORIZADA")},
                                              {QStringLiteral("C"), QStringLiteral("CANCELADA")},
                                              {QStringLiteral("G"), QStringLiteral("DENEGADA")},
                                              {QStringLiteral("D"), QStringLiteral("REJEITADA")}};
    // A situation outside the map, such as "REGISTRADA", keeps its own text.
    r.descricaoSituacao = nomes.value(r.situacao, r.situacao);
    // Needs descricaoSituacao set first, as the last resort when motivo is blank too.
    if (r.descricaoRetorno.trimmed().isEmpty())
        r.descricaoRetorno = leitura.motivo.trimmed().isEmpty() ? r.descricaoSituacao : leitura.motivo;
}

QString RecusaChaveNFSe(const QString &chave, const QString &rps)
{
    // Length goes first: "ABC-XYZ" (7) counts as no key, "ABCDXYZW" (8) as a badly formed one.
    if (chave.size() < 8 || rps.trimmed().isEmpty())
        return QStringLiteral("Informe a chave!");
    static const QRegularExpression formato(QStringLiteral("^[A-Z0-9]{4}-[A-Z0-9]{4}$"));
    if (!formato.match(chave).hasMatch())
        return QStringLiteral("A chave deve ter 8 letras separadas por um hífen, por exemplo: ABCD-XYZW.");
    return {};
}

QString ProtocoloChaveNFSe(const QString &chave, const QDate &data)
{
    return chave + u'_' + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00_1_2705101");
}
