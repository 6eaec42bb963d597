/*
 * Sends the gateway requests that move no document and sorts each reply into accepted, refused,
 * not found or unknown. A request function builds the path and fields, ClienteEdoc makes the
 * exchange, and a reader for the expected kind of answer (text, "OK", XML, PDF) turns it into a
 * RespostaServicoEdoc. LeFalha runs before any content is looked at, so the gateway's own error
 * keeps its words. Downloads by address take two exchanges, the second judged as strictly as the
 * first. These outcomes are returned, not raised; ExigeAceito is the step that turns a bad one
 * into an exception.
 */
#include "fiscaldocs/gateway/ServicosEdoc.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "platform/types/Exception.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace {

// Ends in a slash, so a folder is appended bare: "nfe" and "/xml" give "/ManagerAPIWeb/nfe/xml".
// ConsultaTextoEdoc and ConfirmaEdoc take a whole path and do not add it.
const QString Prefixo = QStringLiteral("/ManagerAPIWeb/");

// One text of "name=value" lines, a line only for a value that is not empty.
QString LinhasDeCampos(const CamposEdoc &campos)
{
    QString texto;
    // Fields keep the order given, and the last line ends in CR LF too: A=1, B empty and C=3 give
    // "A=1\r\nC=3\r\n".
    for (const auto &[nome, valor] : campos)
        if (!valor.isEmpty())
            texto += nome + u'=' + valor + QStringLiteral("\r\n");
    return texto;
}

RespostaServicoEdoc Resposta(const QString &pedido, ClasseResposta classe, const QString &motivo)
{
    RespostaServicoEdoc r;
    r.pedido = pedido;
    r.leitura.classe = classe;
    r.leitura.motivo = motivo;
    return r;
}

// What every request has in common: the gateway's error reply (Recusado, its
// not-found NaoMantido), or a reply that is none of the gateway's
// (Desconhecido). Nothing when the reply is a text of the gateway to read on.
std::optional<RespostaServicoEdoc> LeFalha(ClienteEdoc &cliente, const TrocaEdoc &troca, const QString &pedido, bool conteudoXml)
{
    // Looked for before the status and the body: an error sent with a 2xx status would otherwise
    // pass the XML shortcut below and be reported as a broken file, losing the gateway's words.
    if (const ErroDoGateway erro = LeErroDoGateway(troca, cliente.delimitador()); erro.eh) {
        RespostaServicoEdoc r = Resposta(pedido, ErroDeNaoEncontrado(erro) ? ClasseResposta::NaoMantido : ClasseResposta::Recusado,
                                         cliente.SemSegredos(erro.nome + u' ' + erro.mensagem));
        r.leitura.respostaDeErro = true;
        r.texto = cliente.SemSegredos(troca.texto.trimmed());
        return r;
    }
    // An XML begins with '<' as a page does: it is told from one by its
    // parse (LeXml), here only the status and an empty body.
    if (conteudoXml && troca.respondeu && troca.status >= 200 && troca.status <= 299 && !troca.texto.trimmed().isEmpty())
        return std::nullopt;
    // An XML or PDF request gets here only without a reply, with a status outside 200 to 299 or
    // with a blank body; a text request gets here whenever the reply is not a gateway error.
    if (const QString ilegivel = RespostaIlegivel(troca, cliente.delimitador()); !ilegivel.isEmpty()) {
        RespostaServicoEdoc r = Resposta(pedido, ClasseResposta::Desconhecido, cliente.SemSegredos(ilegivel));
        // True only for a 2xx with a blank body; a time-out or a 500 without a body leaves it
        // false, so a caller can tell them apart.
        r.vazio = troca.respondeu && troca.status >= 200 && troca.status <= 299 && troca.texto.trimmed().isEmpty();
        return r;
    }
    return std::nullopt;
}

RespostaServicoEdoc Aceita(const QString &pedido, const QString &texto, const QByteArray &arquivo = {})
{
    RespostaServicoEdoc r = Resposta(pedido, ClasseResposta::Aceito, {});
    r.texto = texto;
    r.arquivo = arquivo;
    return r;
}

RespostaServicoEdoc LeTexto(ClienteEdoc &cliente, const TrocaEdoc &troca, const QString &pedido)
{
    // With false the full RespostaIlegivel test applies, since a plain text has no later parse
    // that would expose a page.
    if (std::optional<RespostaServicoEdoc> falha = LeFalha(cliente, troca, pedido, false))
        return *falha;
    return Aceita(pedido, troca.texto);
}

// The gateway's "done": a first line that begins with OK, alone or followed
// by a comma, the delimiter or a blank ("OK,Email enviado com sucesso",
// "OK|Documento enviado para a impressora").
RespostaServicoEdoc LeOk(ClienteEdoc &cliente, const TrocaEdoc &troca, const QString &pedido)
{
    RespostaServicoEdoc r = LeTexto(cliente, troca, pedido);
    if (!r.aceito())
        return r;
    // The first trim drops leading blank lines and the second the CR left before the line feed:
    // "\r\nOK,Email\r\nx" gives "OK,Email".
    const QString linha = troca.texto.trimmed().section(u'\n', 0, 0).trimmed();
    const QString resto = linha.mid(2);
    // "OK" alone leaves an empty rest and passes, "ok, feito" passes, "OKAY" leaves "AY" and does
    // not. The delimiter is tested for emptiness first because every text starts with an empty
    // one, which would let "OKAY" through.
    const bool ok = linha.left(2).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0
                    && (resto.isEmpty() || resto.startsWith(u',') || resto.startsWith(u' ')
                        || (!cliente.delimitador().isEmpty() && resto.startsWith(cliente.delimitador())));
    if (ok)
        return r;
    // A new outcome is built rather than r changed, so `texto` stays empty and the rejected line
    // appears only in the reason, cut to 200 characters.
    return Resposta(pedido, ClasseResposta::Desconhecido,
                    QStringLiteral("resposta fora do formato do Manager e-Doc: ") + cliente.SemSegredos(linha.left(200)));
}

// Why the text is not a whole XML document (a page, a cut, a text); empty
// when it is one.
QString NaoEhXml(const QString &texto)
{
    // Must come before the parse: a page written as well-formed XHTML would pass it. Only the
    // first 300 characters are searched, in any letter case.
    const QString inicio = texto.trimmed().left(300).toLower();
    if (inicio.contains(QLatin1String("<html")) || inicio.contains(QLatin1String("<!doctype")))
        return QStringLiteral("resposta em página HTML, que não é do Manager e-Doc");
    // The text is read to its end because a cut shows only there, as elements left open. atEnd()
    // also turns true on an error, which ends the loop.
    QXmlStreamReader xml(texto);
    bool elemento = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elemento = true;
    }
    if (xml.hasError() || !elemento)
        return QStringLiteral("o XML recebido do Manager e-Doc está incompleto ou não é um XML (") + xml.errorString() + u')';
    return {};
}

RespostaServicoEdoc LeXml(ClienteEdoc &cliente, const TrocaEdoc &troca, const QString &pedido)
{
    if (std::optional<RespostaServicoEdoc> falha = LeFalha(cliente, troca, pedido, true))
        return *falha;
    if (const QString motivo = NaoEhXml(troca.texto); !motivo.isEmpty())
        return Resposta(pedido, ClasseResposta::Desconhecido, motivo);
    // The file takes the bytes as received, not the decoded text, so it still matches the encoding
    // its XML declaration names.
    return Aceita(pedido, troca.texto, troca.corpo);
}

// The file at the address the gateway answered, fetched without its cookie.
RespostaServicoEdoc BaixaDoEndereco(ClienteEdoc &cliente, const TrocaEdoc &troca, const QString &pedido,
                                    const std::function<RespostaServicoEdoc(const TrocaEdoc &arquivo)> &le)
{
    // The first reply has to be a readable text; a refusal or an unreadable reply is returned as
    // it is and nothing is fetched.
    const RespostaServicoEdoc endereco = LeTexto(cliente, troca, pedido);
    if (!endereco.aceito())
        return endereco;
    const QString url = ClienteEdoc::EnderecoDaImpressao(troca.texto);
    if (url.isEmpty())
        return Resposta(pedido, ClasseResposta::Desconhecido,
                        QStringLiteral("o Manager e-Doc não respondeu com o endereço do documento: ")
                            + cliente.SemSegredos(troca.texto.trimmed().left(200)));
    // The outcome is now that of the file itself: `le` has to check this second exchange for
    // failures too, as the address having been given proves nothing about the file.
    return le(cliente.TrocaEndereco(url));
}

} // namespace

QString RespostaServicoEdoc::falha() const
{
    switch (leitura.classe) {
    case ClasseResposta::Aceito:
        return {};
    case ClasseResposta::Recusado:
    case ClasseResposta::NaoMantido:
        return leitura.motivo;
    case ClasseResposta::Pendente:
    case ClasseResposta::Desconhecido:
        break;
    }
    // Says "not confirmed" rather than "failed": after a time-out, for instance, the gateway may
    // still have done what was asked.
    return pedido + QStringLiteral(" não confirmado pelo Manager e-Doc: ") + leitura.motivo;
}

// Returns the very reference it received. Around a temporary, as in ExigeAceito(StatusEdoc(...)),
// the result has to be copied within the same expression, not kept by reference.
const RespostaServicoEdoc &ExigeAceito(const RespostaServicoEdoc &resposta)
{
    if (!resposta.aceito())
        throw Exception(resposta.falha());
    return resposta;
}

RespostaServicoEdoc ConsultaTextoEdoc(ClienteEdoc &cliente, const QString &caminho, const CamposEdoc &consulta, const QString &pedido)
{
    return LeTexto(cliente, cliente.TrocaGet(caminho, consulta), pedido);
}

RespostaServicoEdoc ConfirmaEdoc(ClienteEdoc &cliente, const QString &caminho, const CamposEdoc &consulta, const QString &pedido)
{
    return LeOk(cliente, cliente.TrocaGet(caminho, consulta), pedido);
}

RespostaServicoEdoc EnviaEmailEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &campos)
{
    return EnviaTextoEmailEdoc(cliente, pasta, LinhasDeCampos(campos));
}

RespostaServicoEdoc EnviaTextoEmailEdoc(ClienteEdoc &cliente, const QString &pasta, const QString &linhas)
{
    return LeOk(cliente, cliente.TrocaTexto(Prefixo + pasta + QStringLiteral("/email"), linhas), QStringLiteral("Envio do email"));
}

RespostaServicoEdoc BaixaXmlEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta)
{
    return LeXml(cliente, cliente.TrocaGet(Prefixo + pasta + QStringLiteral("/xml"), consulta), QStringLiteral("Download do XML"));
}

RespostaServicoEdoc BaixaXmlNFSe(ClienteEdoc &cliente, const CamposEdoc &campos)
{
    const QString pedido = QStringLiteral("Download do XML");
    // Both exchanges report under the same `pedido`. The lambda may capture by reference because
    // BaixaDoEndereco calls it before returning.
    return BaixaDoEndereco(cliente, cliente.TrocaTexto(Prefixo + QStringLiteral("nfse/exportaxml"), LinhasDeCampos(campos)), pedido,
                           [&](const TrocaEdoc &arquivo) { return LeXml(cliente, arquivo, pedido); });
}

RespostaServicoEdoc ImprimeNoGateway(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta)
{
    return ConfirmaEdoc(cliente, Prefixo + pasta + QStringLiteral("/imprime"), consulta, QStringLiteral("Impressão"));
}

RespostaServicoEdoc BaixaPdfEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta)
{
    const QString pedido = QStringLiteral("Download do PDF");
    // The same path as ImprimeNoGateway: the caller's `consulta` has to ask for the address, as
    // nothing here adds that field. An "OK" reply to a printer request would not serve as an
    // address.
    return BaixaDoEndereco(cliente, cliente.TrocaGet(Prefixo + pasta + QStringLiteral("/imprime"), consulta), pedido,
                           [&](const TrocaEdoc &arquivo) {
                               // The XML flag is passed for a PDF as well, so that binary content
                               // is held only to the status and a body that is not blank; the
                               // signature test below does the rest.
                               if (std::optional<RespostaServicoEdoc> falha = LeFalha(cliente, arquivo, pedido, true))
                                   return *falha;
                               // The signature must be at the very first byte; an HTML page served
                               // with status 200 stops here.
                               if (!arquivo.corpo.startsWith("%PDF-"))
                                   return Resposta(pedido, ClasseResposta::Desconhecido,
                                                   QStringLiteral("o arquivo recebido do endereço do Manager e-Doc não é um PDF"));
                               return Aceita(pedido, QString(), arquivo.corpo);
                           });
}

void GravaArquivoEdoc(const QString &caminho, const QByteArray &conteudo)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Leaving by
    // the exception discards it, so a file already under that name keeps its content.
    QSaveFile arquivo(caminho);
    // The order matters: each step runs only if the one before succeeded, and a short write (fewer
    // bytes than `conteudo` holds, or -1) prevents the commit.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(caminho) + QStringLiteral(": ")
                        + arquivo.errorString());
}

RespostaServicoEdoc StatusEdoc(ClienteEdoc &cliente, const QString &pasta)
{
    return ConsultaTextoEdoc(cliente, Prefixo + pasta + QStringLiteral("/status"), {}, QStringLiteral("Consulta do status do serviço"));
}

RespostaServicoEdoc AlteraModoEdoc(ClienteEdoc &cliente, const QString &pasta, const QString &modo)
{
    return ConfirmaEdoc(cliente, Prefixo + pasta + QStringLiteral("/modo"), {{QStringLiteral("Modo"), modo}},
                        QStringLiteral("Alteração de modo"));
}
