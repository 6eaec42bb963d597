/*
 * Carries requests to the document gateway over HTTP under one company's account and turns the
 * replies into readings or errors. An account has to be configured first: configurarGateway builds
 * the server address, the login cookie and the delimiter that the later calls share. Requests then
 * go one of two ways: Get and the Post methods pass through envia, which throws on failure, while
 * the Troca methods pass through trocaCom, which hands the failure back inside a TrocaEdoc.
 * Consult lines are read by lerRetornoManager with the configured delimiter. Texts bound for
 * messages or the log go through SemSegredos, which masks the account currently held.
 */
#include "fiscaldocs/gateway/ClienteEdoc.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/U_eDoc.h"
#include "fiscaldocs/gateway/TX2.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QUrl>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The gateway parameters of a company. The column set is chosen from a
// fixed list (ColunasEdoc), never from a caller's text. No product login
// reads the passwords' columns: kavro_nfe.senhas_gateway gives them to a
// session whose product role was enabled.
QString SqlParametros(ColunasEdoc colunas)
{
    // The one value put into the SQL text, in place of every %1: with ColunasEdoc::Xml, p.%1_host
    // becomes p.xml_host and s.%1_senha becomes s.xml_senha. The company code stays a bound
    // parameter.
    const QString p = colunas == ColunasEdoc::Xml ? QStringLiteral("xml") : QStringLiteral("edoc");
    return QStringLiteral(R"(SELECT p.%1_host AS host,
       p.%1_porta AS porta,
       p.%1_grupo AS grupo,
       p.%1_usuario AS usuario,
       s.%1_senha AS senha,
       p.edoc_delimitador,
       kavro.so_numero(COALESCE(e.cgc, e.cnpj)) AS cnpj,
       p.edoc_serie_scan,
       p.edoc_motivos_contingencia,
       p.impressoras_edoc,
       p.versao_cte_modal,
       CASE WHEN e.uf IN ('AC', 'AL', 'AP', 'DF', 'ES', 'MG', 'PB', 'RJ', 'RN', 'RO', 'RR', 'RS', 'SC', 'SE', 'SP', 'TO')
            THEN 'SVC-AN' ELSE 'SVC-RS' END AS svc,
       COALESCE(p.qtd_dias_notificacao, 50) AS qtd_dias_notificacao,
       e.cidade,
       COALESCE(f.enviar_email_boleto, 0) AS enviar_email_boleto,
       p.codigo_empresa,
       COALESCE(p.identificacao_ambiente_nfe, 2) AS identificacao_ambiente_nfe,
       p.id_csrt_resp_tecnico,
       COALESCE(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico,
       COALESCE(p.ativa_controle_epec, 0) AS ativa_controle_epec,
       COALESCE(p.controle_epec_intervalo, 0) AS controle_epec_intervalo
  FROM kavro_nfe.parametros p
  JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
  CROSS JOIN LATERAL kavro_nfe.senhas_gateway(p.codigo_empresa) s
  LEFT JOIN kavro_fin.parametros f ON f.codigo_empresa = p.codigo_empresa
 WHERE p.codigo_empresa = :codigo_empresa)")
        .arg(p);
}

const char *const SqlDescricaoSituacao = "SELECT substr(kavro_nfe.descricao_situacao(:situacao), 1, 100)";

// Serves as both the body of a POST and the query string of a GET. Names and values are encoded
// before joining, so the separators between pairs stay unambiguous: (limite, 1) and (Campos,
// chave) give limite=1&Campos=chave. An empty list gives an empty body.
QByteArray CorpoFormulario(const QList<QPair<QString, QString>> &campos)
{
    QStringList pares;
    for (const auto &[nome, valor] : campos)
        pares << ClienteEdoc::ValorUrl(nome) + u'=' + ClienteEdoc::ValorUrl(valor);
    return pares.join(u'&').toLatin1();
}

} // namespace

ClienteEdoc::ClienteEdoc(QString titulo)
    : titulo_(std::move(titulo))
    , http_(NovoClienteHttp())
    , parametros_(std::make_unique<Query>(QStringLiteral("Data_Base")))
{
    // The gateway answers a send only after the tax authority has.
    http_.setTimeoutMs(120000);
    limpaConfiguracao();
}

ClienteEdoc::~ClienteEdoc() = default;

// Forgets the account and puts the HTTP client back to its fixed headers. The client is reused
// between companies, so without clearHeaders the previous company's cookie would still be sent.
// Once this has run SemSegredos has nothing left to mask, so a message that may carry the account
// must be masked before the call.
void ClienteEdoc::limpaConfiguracao()
{
    serverUrl_.clear();
    delimitador_.clear();
    cookie_.clear();
    usuario_.clear();
    senha_.clear();
    // The lines the product's HTTP client always sent; the cookie comes with
    // the parameters.
    http_.clearHeaders();
    http_.addRawHeader("Accept: */*");
    http_.addRawHeader("Content-Language: pt-br");
    http_.addRawHeader("User-Agent: Mozilla/3.0 (compatible; Indy Library)");
}

// Loads a company's account from the database and applies it. Any Exception on the way is shown to
// the user in a dialog and answered with false, leaving the client without an account. On success
// the query stays open on the company's row.
bool ClienteEdoc::configurarParametrosEdoc(int codigoEmpresa, const Variant &cnpj, ColunasEdoc colunas)
{
    limpaConfiguracao();
    QString faltando;
    try {
        Query &q = *parametros_;
        q.Close();
        q.SQL->SetText(SqlParametros(colunas));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(codigoEmpresa);
        q.Open();
        // A company with no row reads as empty texts, so it ends in the same missing-setting error
        // as a blank column.
        const auto texto = [&q](const char *coluna) {
            return q.IsEmpty() ? QString() : q.FieldByName(QString::fromLatin1(coluna)).AsString();
        };
        // An empty text is no CNPJ, as Oracle reads it.
        const QString cnpjCookie = cnpj.isNull() || cnpj.toString().isEmpty() ? texto("cnpj") : cnpj.toString();
        // The setting an administrator fills in when one is missing, in the
        // order configurarGateway checks them.
        const QString prefixo = colunas == ColunasEdoc::Xml ? QStringLiteral("xml_") : QStringLiteral("edoc_");
        // Only finds the name of the first blank column; the error itself is thrown by
        // configurarGateway below. With the Xml columns and both porta and senha blank, faltando
        // is xml_porta and the message points to KAVRO_NFE.PARAMETROS.XML_PORTA.
        for (const char *c : {"host", "porta", "grupo", "usuario", "senha"})
            if (texto(c).trimmed().isEmpty() && faltando.isEmpty())
                faltando = prefixo + QString::fromLatin1(c);
        // The delimiter has a single column for both column sets, so it takes no prefix.
        if (faltando.isEmpty() && texto("edoc_delimitador").trimmed().isEmpty())
            faltando = QStringLiteral("edoc_delimitador");
        // The values fill ContaGateway by position, so their order must follow the order of its
        // members.
        configurarGateway({texto("host"), texto("porta"), cnpjCookie, texto("grupo"), texto("usuario"), texto("senha"),
                           texto("edoc_delimitador")});
        return true;
    } catch (const Exception &e) {
        // Masked before limpaConfiguracao, which erases the very values the masking searches for.
        QString mensagem = SemSegredos(e.message());
        // Empty when the failure was not a blank setting, such as a database error; the message
        // then stands without the hint.
        if (!faltando.isEmpty())
            mensagem += QStringLiteral("\r\nPreencha KAVRO_NFE.PARAMETROS.%1 da empresa %2.").arg(faltando.toUpper()).arg(codigoEmpresa);
        limpaConfiguracao();
        Dialogs::MessageBox(QStringLiteral("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro "
                                           "retornado.\r\n")
                                + mensagem,
                            titulo_, MsgDlgType::Error, mbOK);
        return false;
    }
}

// Applies an account given directly, without the database. It throws an Exception at the first
// blank setting, and since the old account is cleared first, a failed call leaves none in force
// rather than a mix of two. Blanks are trimmed only for the check; the values are stored as given.
void ClienteEdoc::configurarGateway(const ContaGateway &conta)
{
    limpaConfiguracao();
    const std::pair<const QString *, const char *> obrigatorios[] = {
        {&conta.host, "Atenção! Host não configurado!"},
        {&conta.porta, "Atenção! Porta não configurada!"},
        {&conta.grupo, "Atenção! Grupo não configurado!"},
        {&conta.usuario, "Atenção! Usuario não configurado!"},
        {&conta.senha, "Atenção! Senha não configurada!"},
        {&conta.delimitador, "Atenção! Delimitador não configurado!"},
    };
    for (const auto &[valor, mensagem] : obrigatorios)
        if (valor->trimmed().isEmpty())
            throw Exception(QString::fromUtf8(mensagem));
    usuario_ = conta.usuario;
    senha_ = conta.senha;
    serverUrl_ = QStringLiteral("http://") + conta.host + u':' + conta.porta;
    // A single cookie, ManagerAPIWeb, whose value holds the whole login as pairs joined by &. It
    // is kept without the header name so that SemSegredos can find it wherever the text appears.
    cookie_ = QStringLiteral("ManagerAPIWeb=cnpj=") + conta.cnpj + QStringLiteral("&grupo=") + conta.grupo
              + QStringLiteral("&usuario=") + usuario_ + QStringLiteral("&senha=") + senha_ + u';';
    // Relies on the clearHeaders done at the top of this method; otherwise a second configuration
    // would add another Cookie line beside the first.
    http_.addRawHeader("Cookie: " + cookie_.toUtf8());
    delimitador_ = conta.delimitador;
}

QString ClienteEdoc::ValorUrl(const QString &valor)
{
    return EncodeUrlValueKeepingMarks(valor);
}

// The throwing way to make a request. A status below 400 returns the text as it came, even when
// that text is the gateway's own error reply, so the caller has to run validaException on it, as
// consultaUmDocumento does.
QString ClienteEdoc::envia(HttpMethod metodo, const QString &caminhoEConsulta, const QByteArray &corpo)
{
    const QString endereco = serverUrl_ + caminhoEConsulta;
    // Set on every request because the client is shared and would otherwise keep the type of the
    // previous one.
    http_.setContentType(metodo == HttpMethod::Post ? QByteArrayLiteral("application/x-www-form-urlencoded")
                                                    : QByteArrayLiteral("text/html"));
    HttpReply resposta;
    try {
        resposta = http_.send(metodo, endereco, corpo);
    } catch (const HttpTransportError &e) {
        // Thrown again with the same kind, so a caller can still tell one transport failure from
        // another; only the texts are masked.
        throw HttpTransportError(e.kind(), SemSegredos(e.message()), SemSegredos(e.detail()));
    }
    const QString texto = resposta.text();
    if (resposta.status >= 400) {
        // A gateway that refuses with its own error reply is told in its words.
        validaException(texto);
        throw HttpStatusError(resposta.status, {}, SemSegredos(QStringLiteral("em %1").arg(UrlForMessages(endereco))).toUtf8());
    }
    return texto;
}

TrocaEdoc ClienteEdoc::troca(HttpMethod metodo, const QString &caminhoEConsulta, const QByteArray &corpo)
{
    http_.setContentType(metodo == HttpMethod::Post ? QByteArrayLiteral("application/x-www-form-urlencoded")
                                                    : QByteArrayLiteral("text/html"));
    return trocaCom(http_, metodo, serverUrl_ + caminhoEConsulta, corpo);
}

// The way to make a request without throwing an Exception. respondeu turns true as soon as a reply
// arrives, whatever its status, so a 500 counts as answered and the caller must look at status.
// When no reply came, respondeu keeps its initial value and falha holds the masked reason.
TrocaEdoc ClienteEdoc::trocaCom(HttpClient &http, HttpMethod metodo, const QString &endereco, const QByteArray &corpo) const
{
    TrocaEdoc t;
    try {
        const HttpReply resposta = http.send(metodo, endereco, corpo);
        t.respondeu = true;
        t.status = resposta.status;
        t.tipoConteudo = QString::fromLatin1(resposta.header("Content-Type"));
        t.corpo = resposta.body;
        t.texto = resposta.text();
    } catch (const HttpTransportError &e) {
        t.falha = SemSegredos(e.message());
    } catch (const Exception &e) {
        t.falha = SemSegredos(e.message());
    }
    return t;
}

TrocaEdoc ClienteEdoc::TrocaGet(const QString &caminho, const QList<QPair<QString, QString>> &consulta)
{
    return troca(HttpMethod::Get, consulta.isEmpty() ? caminho : caminho + u'?' + QString::fromLatin1(CorpoFormulario(consulta)), {});
}

TrocaEdoc ClienteEdoc::TrocaPost(const QString &caminho, const QList<QPair<QString, QString>> &campos)
{
    return troca(HttpMethod::Post, caminho, CorpoFormulario(campos));
}

TrocaEdoc ClienteEdoc::TrocaArquivo(const QString &caminho, const QStringList &tx2)
{
    return TrocaPost(caminho, {{QStringLiteral("arquivo"), TextoTX2(tx2)}});
}

// The encoded text is the entire body, with no field name before it, unlike TrocaArquivo, which
// sends its text in the field arquivo.
TrocaEdoc ClienteEdoc::TrocaTexto(const QString &caminho, const QString &texto)
{
    return troca(HttpMethod::Post, caminho, ValorUrl(texto).toLatin1());
}

// Fetches a complete address, without serverUrl_ in front. It uses a fresh client because http_
// would send the company's login cookie to whatever host the address names.
TrocaEdoc ClienteEdoc::TrocaEndereco(const QString &endereco)
{
    HttpClient semCookie = NovoClienteHttp(TamanhoResposta::Arquivo);
    return trocaCom(semCookie, HttpMethod::Get, endereco, {});
}

QString ClienteEdoc::Get(const QString &caminho, const QList<QPair<QString, QString>> &consulta)
{
    QString caminhoEConsulta = caminho;
    if (!consulta.isEmpty())
        caminhoEConsulta += u'?' + QString::fromLatin1(CorpoFormulario(consulta));
    return envia(HttpMethod::Get, caminhoEConsulta, {});
}

QString ClienteEdoc::PostCampos(const QString &caminho, const QList<QPair<QString, QString>> &campos)
{
    return envia(HttpMethod::Post, caminho, CorpoFormulario(campos));
}

QString ClienteEdoc::PostArquivo(const QString &caminho, const QStringList &tx2)
{
    return PostCampos(caminho, {{QStringLiteral("arquivo"), TextoTX2(tx2)}});
}

QString ClienteEdoc::PostTexto(const QString &caminho, const QString &texto)
{
    return envia(HttpMethod::Post, caminho, ValorUrl(texto).toLatin1());
}

QString ClienteEdoc::EnderecoDaImpressao(const QString &resposta)
{
    const QString texto = resposta.trimmed();
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    return texto;
}

// Throws the gateway's message, masked, when the reply is an error reply, and returns quietly for
// any other text. The | stands in as delimiter while no account is configured.
void ClienteEdoc::validaException(const QString &resposta) const
{
    if (EhRespostaDeErro(resposta))
        throw Exception(SemSegredos(MensagemDaExcecao(resposta, delimitador_.isEmpty() ? QStringLiteral("|") : delimitador_)));
}

bool ClienteEdoc::validaExceptionSemRetornarExcecao(const QString &resposta) const
{
    return EhRespostaDeErro(resposta);
}

// Reads one line, whose values are matched to the names in campos. The description of the
// situation comes from the database, one query per line that has a situation, except for NFSe. A
// failure of that query is therefore reported as a problem with the document too.
TRetornoManager ClienteEdoc::lerRetornoManager(const QString &linha, double id, const QStringList &campos)
{
    try {
        TRetornoManager r = LeLinhaRetorno(linha, campos, delimitador_, aba_);
        if (!r.situacao.isEmpty() && aba_ != AbaEdoc::NFSe)
            r.descricaoSituacao = descricaoSituacao(r.situacao);
        r.id_documento = id;
        return r;
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r\n")
                        + SemSegredos(e.message()));
    }
}

// Reads a document's line, or consults the document again by its key, and then applies the
// contingency rules. A failure inside lerRetornoManager arrives here already carrying that
// method's opening sentence, and this one is put in front of it.
TRetornoManager ClienteEdoc::processarRetornoManager(double id, const QString &chave, bool consultarNovamente,
                                                     const QString &modo, const QString &linha, const QStringList &campos)
{
    try {
        // Decided from the line received even when the document is consulted again, in which case
        // linha serves for nothing else.
        const bool registrado = RegistradoEmContingencia(modo, linha);
        const TRetornoManager lido = consultarNovamente ? consultarNFePorChave(chave, id) : lerRetornoManager(linha, id, campos);
        // Fields are copied one by one into a fresh result, so a field of TRetornoManager missing
        // from this list reaches the caller with its default value.
        TRetornoManager r;
        r.id_documento = id;
        r.protocolo = lido.protocolo;
        r.chaveAcesso = lido.chaveAcesso;
        r.digitoChaveAcesso = lido.digitoChaveAcesso;
        r.codigoRetorno = lido.codigoRetorno;
        r.descricaoRetorno = lido.descricaoRetorno;
        r.situacao = lido.situacao;
        r.descricaoSituacao = lido.descricaoSituacao;
        r.eMailEnviado = lido.eMailEnviado;
        r.destinatariosEmail = lido.destinatariosEmail;
        r.descricaoFormaEmissao = lido.descricaoFormaEmissao;
        r.dataCancelamento = lido.dataCancelamento;
        r.dataAutorizacao = lido.dataAutorizacao;
        r.numero_documento = lido.numero_documento;
        r.serie_documento = lido.serie_documento;
        r.protocoloCancelamento = lido.protocoloCancelamento;
        r.xmlDestinatario = lido.xmlDestinatario;
        r.dataEncerramento = lido.dataEncerramento;
        r.protocoloEncerramento = lido.protocoloEncerramento;
        r.EPEC = lido.EPEC;
        // Comes last because the rules adjust the copied reading; a copy made after it could undo
        // them.
        AplicaRegrasContingencia(r, modo, registrado);
        return r;
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r\n")
                        + SemSegredos(e.message()));
    }
}

TRetornoManager ClienteEdoc::consultarNFePorChave(const QString &chave, double id)
{
    return consultaUmDocumento(QStringLiteral("nfe"),
                               QStringLiteral("nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,numero,"
                                              "serie,nprotcanc"),
                               chave, id);
}

// Consults one document by its key in the folder pasta. It returns the line of that key, or a
// result holding only the id when the reply is blank, and throws when the reply has lines but none
// of that key. The list campos is used twice, to ask for the columns and to name the values read
// back.
TRetornoManager ClienteEdoc::consultaUmDocumento(const QString &pasta, const QString &campos, const QString &chave, double id)
{
    const QString resposta = Get(QStringLiteral("/ManagerAPIWeb/%1/consulta").arg(pasta),
                                 {{QStringLiteral("limite"), QStringLiteral("1")},
                                  {QStringLiteral("Campos"), campos},
                                  {QStringLiteral("Filtro"), QStringLiteral("chave=") + chave}});
    // Needed because Get looks for an error reply only when the status is 400 or more.
    validaException(resposta);
    // No line: nothing told of the document, a result without a situation
    // (a resolve then asks the gateway, whose not-found alone reopens it).
    if (resposta.trimmed().isEmpty()) {
        TRetornoManager vazio;
        vazio.id_documento = id;
        return vazio;
    }
    // Only the line of the key asked for is the document's: a line of
    // another key is never applied to it.
    const QStringList nomes = CamposDaConsulta(campos);
    for (QString linha : resposta.split(u'\n', Qt::SkipEmptyParts)) {
        // Splitting at the line feed leaves the carriage return of a CRLF ending, which would
        // otherwise stick to the last field.
        linha.remove(u'\r');
        if (linha.trimmed().isEmpty())
            continue;
        TRetornoManager r = lerRetornoManager(linha, id, nomes);
        if (r.chaveAcesso.trimmed() == chave.trimmed())
            return r;
    }
    throw Exception(QStringLiteral("Atenção! O Manager e-Doc respondeu à consulta da chave %1 com a linha de outro documento: ")
                        .arg(chave)
                    + SemSegredos(resposta.trimmed().left(200)));
}

QString ClienteEdoc::descricaoSituacao(const QString &situacao)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromLatin1(SqlDescricaoSituacao));
    q.ParamByName(QStringLiteral("situacao")).SetAsString(situacao);
    q.Open();
    return q.Fields(0).AsString();
}

// Without the F_eDoc window the line is dropped silently.
void ClienteEdoc::exibirLog(const QString &texto, int cor)
{
    if (F_eDoc)
        F_eDoc->exibirLog(SemSegredos(texto), cor);
}

void ClienteEdoc::exibirRetorno(const TRetornoManager &retorno, const QString &tipo)
{
    const LinhaLogEdoc linha = LinhaDoRetorno(retorno, tipo);
    exibirLog(linha.texto, linha.cor);
}

// Masks with the account held at the moment of the call, so a text about an earlier account must
// be masked before the change.
QString ClienteEdoc::SemSegredos(QString texto) const
{
    // Every form in which a reply, an address or a header may carry them: as
    // stored, URL-encoded (as this client and as other encoders write it, hex
    // digits of either case) and in base64 (alone and as Basic credentials).
    struct Forma {
        QString texto;
        Qt::CaseSensitivity caixa;
    };
    QList<Forma> formas;
    // Empty values are skipped because replacing an empty text would match at every position and
    // scatter asterisks through the message.
    for (const QString &segredo : {cookie_, senha_, usuario_}) {
        if (segredo.isEmpty())
            continue;
        formas << Forma{segredo, Qt::CaseSensitive} << Forma{ValorUrl(segredo), Qt::CaseInsensitive}
               << Forma{QString::fromLatin1(QUrl::toPercentEncoding(segredo)), Qt::CaseInsensitive}
               << Forma{QString::fromLatin1(segredo.toUtf8().toBase64()), Qt::CaseSensitive};
    }
    if (!usuario_.isEmpty() && !senha_.isEmpty())
        formas << Forma{QString::fromLatin1((usuario_ + u':' + senha_).toUtf8().toBase64()), Qt::CaseSensitive};
    // The longest first: a form inside another is not left half masked.
    std::stable_sort(formas.begin(), formas.end(), [](const Forma &a, const Forma &b) { return a.texto.size() > b.texto.size(); });
    // With user ana and password ana123, the password is replaced first and becomes ***; in the
    // other order ana would go first and leave ***123, showing the password's end.
    for (const Forma &f : formas)
        texto.replace(f.texto, QStringLiteral("***"), f.caixa);
    return texto;
}
