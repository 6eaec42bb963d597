#include "fiscaldocs/nfse/RetornoNFSe.h"

#include "fiscaldocs/gateway/RetornoManager.h"

#include <QRegularExpression>

namespace {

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

TRetornoManager LeRetornoNFSe(const QString &linha, const QStringList &campos, const QString &delimitador)
{
    TRetornoManager r = LeCamposRetorno(linha, campos, delimitador, AbaEdoc::NFSe);
    // The integration id is read by its name: the NF-e reader has no place for it.
    const qsizetype posId = campos.indexOf(QStringLiteral("idintegracao"));
    if (posId >= 0) {
        const QString id = linha.section(delimitador, int(posId), int(posId)).trimmed();
        if (!id.isEmpty())
            r.id_documento = id.toDouble();
    }
    const QString nome = r.situacao.trimmed();
    r.descricaoSituacao = nome;
    const QString maiusculo = nome.toUpper();
    // The town hall has not finished it: the gateway holds the RPS, so it
    // stays in processing for the resolve.
    if (maiusculo == QLatin1String("REGISTRADA") || maiusculo == QLatin1String("PENDENTE"))
        r.situacao = QStringLiteral("P");
    else
        r.situacao = SituacaoDoRetorno(nome, r.descricaoRetorno, false, AbaEdoc::NFSe);
    if (r.descricaoRetorno.isEmpty())
        r.descricaoRetorno = r.descricaoSituacao;
    return r;
}

bool NFSeEncontrada(const QString &resposta)
{
    return !resposta.trimmed().isEmpty() && !NFSeNaoMantida(resposta);
}

bool NFSeNaoMantida(const QString &resposta)
{
    return resposta.toUpper().contains(QLatin1String("NENHUM"));
}

QString RecusaChaveNFSe(const QString &chave, const QString &rps)
{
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
