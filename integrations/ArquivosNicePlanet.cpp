/*
 * Checks, fetches and opens files the service points to. BaixaArquivoNicePlanet sends no request
 * until EnderecoDoServico has matched the address with the API url, which UrlApiNicePlanet
 * supplies, and AbreDocumentoNicePlanet asks DocumentoAbrivel before it opens anything.
 */
#include "integrations/ArquivosNicePlanet.h"

#include "integrations/ConsoleIntegracao.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString UrlApiNicePlanet(Database &Sessao)
{
    const std::optional<DadosApi> api = LeApiPorNome(Sessao, QStringLiteral("SMGEO"));
    return api ? api->url : QString();
}

bool EnderecoDoServico(const QString &Endereco, const QString &UrlApi)
{
    // Strict parsing makes a malformed address invalid instead of repairing it. With an empty
    // UrlApi the API's host is empty, and since an address without a host is refused too, no
    // address passes.
    const QUrl url(Endereco.trimmed(), QUrl::StrictMode);
    const QUrl api(UrlApi.trimmed());
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("https") || esquema == QLatin1String("http"))
           && url.userInfo().isEmpty() && !url.host().isEmpty()
           && url.host().compare(api.host(), Qt::CaseInsensitive) == 0;
}

QString BaixaArquivoNicePlanet(const QString &Endereco, const QString &UrlApi, const QString &NomeArquivo)
{
    if (!EnderecoDoServico(Endereco, UrlApi))
        throw Exception(QStringLiteral("O endereço do arquivo não pertence ao serviço NicePlanet: ")
                        + UrlForMessages(Endereco));
    QString nome = NomeArquivo.trimmed();
    // The path leaves out the query, so an address ending in "/docs/a.pdf?v=2" gives "a.pdf".
    if (nome.isEmpty())
        nome = QFileInfo(QUrl(Endereco.trimmed()).path()).fileName();
    const HttpReply r = NovoClienteHttp(TamanhoResposta::Arquivo).get(Endereco.trimmed());
    // Raises before the write, so an error reply is not stored as the document.
    r.raiseForStatus();
    return GravaArquivoPrivado(nome, r.body);
}

bool DocumentoAbrivel(const QString &NomeArquivo)
{
    static const QStringList tipos{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
                                   QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("bmp"),
                                   QStringLiteral("tif"), QStringLiteral("tiff")};
    // Only the text after the last dot counts: "A.PDF" passes, "a.pdf.exe" and a name without
    // extension do not.
    return tipos.contains(QFileInfo(NomeArquivo).suffix().toLower());
}

void AbreDocumentoNicePlanet(const QString &Caminho)
{
    const QString nome = QFileInfo(Caminho).fileName();
    if (!DocumentoAbrivel(nome))
        throw Exception(QStringLiteral("O arquivo \"") + nome
                        + QStringLiteral("\" não é um PDF nem uma imagem e não será aberto."));
    if (!AbreArquivo(Caminho))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"") + nome + QStringLiteral("\"."));
}
