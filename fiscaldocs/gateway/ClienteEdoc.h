#pragma once

#include "fiscaldocs/gateway/RespostaEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/TiposEdoc.h"

#include "platform/db/Variant.h"
#include "platform/net/HttpClient.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class Query;

// Which parameter columns of KAVRO_NFE.PARAMETROS address the gateway: the
// manager's (edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha) or
// the XML gateway of the NF-e events window (xml_host ...). The delimiter is
// edoc_delimitador for both.
enum class ColunasEdoc { Edoc, Xml };

// The client of the document gateway (Manager eDoc) for one window: the
// company's gateway parameters and the cookie built from them, the requests,
// the error replies, the reader of result lines and the progress-log lines.
//
// Secrets: the cookie carries the group, user and password as the gateway
// takes them; none of them is ever written to the progress log, a message
// box or an exception text (SemSegredos), and a transport error names only
// the gateway's host, port and path. Nothing is built in: until
// configurarParametrosEdoc has run the client sends no cookie.
class ClienteEdoc
{
public:
    // `titulo`: the caption of the calling window, the title of its boxes.
    explicit ClienteEdoc(QString titulo = QStringLiteral("Gerenciador e-Doc"));
    ~ClienteEdoc();
    ClienteEdoc(const ClienteEdoc &) = delete;
    ClienteEdoc &operator=(const ClienteEdoc &) = delete;

    // Reads the gateway parameters of the company (Q_Parametros) and sets
    // ServerURL, the cookie line and delimitador. `cnpj` null takes the
    // company's. A missing parameter (host, port, group, user, password,
    // delimiter, checked in that order) or any other failure is shown in an
    // error box "Ocorreu um erro ao configurar os Parâmetros do eDoc. ..."
    // and not raised: the client then has no address and no cookie, and its
    // requests fail on their own. True when configured.
    bool configurarParametrosEdoc(int codigoEmpresa, const Variant &cnpj = Variant(),
                                  ColunasEdoc colunas = ColunasEdoc::Edoc);

    // The gateway's address and account as a caller read them elsewhere
    // (the point-of-sale parameters): checked in the order above, each
    // missing value (blank after trimming) raised with its message; then
    // ServerURL, the cookie line and delimitador are set.
    struct ContaGateway {
        QString host, porta, cnpj, grupo, usuario, senha, delimitador;
    };
    void configurarGateway(const ContaGateway &conta);

    const QString &ServerURL() const { return serverUrl_; }
    const QString &delimitador() const { return delimitador_; }
    // The gateway parameter row read last (open, one row or none).
    Query &Q_Parametros() { return *parametros_; }

    // The tab that shows in the manager (how lines are read, what a consult
    // by key asks for).
    void setAba(AbaEdoc aba) { aba_ = aba; }
    AbaEdoc aba() const { return aba_; }

    // --- Requests: each returns the reply text ------------------------------
    // The value of a query or form field as the gateway takes it
    // (EncodeUrlValueKeepingMarks).
    static QString ValorUrl(const QString &valor);
    // GET ServerURL + `caminho` ("/ManagerAPIWeb/nfe/status") + the query
    // built from the pairs, every value encoded.
    QString Get(const QString &caminho, const QList<QPair<QString, QString>> &consulta = {});
    // POST of form fields "name=value" joined by "&", every value encoded.
    QString PostCampos(const QString &caminho, const QList<QPair<QString, QString>> &campos);
    // POST of a TX2 text as the one field "arquivo=" + the encoded text.
    QString PostArquivo(const QString &caminho, const QStringList &tx2);
    // POST of one encoded text as the whole body.
    QString PostTexto(const QString &caminho, const QString &texto);
    // The same requests, never raising: what came back (or how the exchange
    // failed), for the one reading of replies (RespostaEdoc.h).
    TrocaEdoc TrocaGet(const QString &caminho, const QList<QPair<QString, QString>> &consulta);
    TrocaEdoc TrocaPost(const QString &caminho, const QList<QPair<QString, QString>> &campos);
    TrocaEdoc TrocaArquivo(const QString &caminho, const QStringList &tx2);
    // POST of one encoded text as the whole body (PostTexto), never raising.
    TrocaEdoc TrocaTexto(const QString &caminho, const QString &texto);
    // GET of an absolute address a reply named (a printout, an exported
    // file), as the system's URL download does: without the gateway's
    // cookie, under the cap of a file; never raising.
    TrocaEdoc TrocaEndereco(const QString &endereco);
    // The address of a PDF or export request's reply (trimmed), or empty
    // when the reply is not an absolute http or https address (fetched by
    // TrocaEndereco, ServicosEdoc.h).
    static QString EnderecoDaImpressao(const QString &resposta);

    // --- Replies -----------------------------------------------------------
    // Raises the gateway's error (name + " " + message) when the reply is one.
    void validaException(const QString &resposta) const;
    bool validaExceptionSemRetornarExcecao(const QString &resposta) const;
    // One result line of a consult that asked for `campos`; the situation's
    // description from the database. A line that cannot be read raises
    // "Atenção! O Manager eDoc encontrou problemas com este documento! ...".
    TRetornoManager lerRetornoManager(const QString &linha, double id, const QStringList &campos);
    // The result after the contingency rules of the mode (the emission form's
    // description); with `consultarNovamente` the document is consulted again
    // by its key (an NF-e) instead of reading `linha`.
    TRetornoManager processarRetornoManager(double id, const QString &chave, bool consultarNovamente, const QString &modo,
                                            const QString &linha, const QStringList &campos);
    TRetornoManager consultarNFePorChave(const QString &chave, double id);
    // KAVRO_NFE.DESCRICAO_SITUACAO of the letter, at most 100 characters.
    QString descricaoSituacao(const QString &situacao);

    // --- Progress log (the manager's exibirLog, when it exists) -------------
    void exibirLog(const QString &texto, int cor);
    void exibirRetorno(const TRetornoManager &retorno, const QString &tipo);

    // The text with the cookie, the password and the user name replaced by
    // "***", in every form they may travel in (as stored, URL-encoded,
    // base64, Basic credentials).
    QString SemSegredos(QString texto) const;

private:
    QString envia(HttpMethod metodo, const QString &caminhoEConsulta, const QByteArray &corpo);
    TrocaEdoc troca(HttpMethod metodo, const QString &caminhoEConsulta, const QByteArray &corpo);
    // One request with `http` to an absolute address, never raising.
    TrocaEdoc trocaCom(HttpClient &http, HttpMethod metodo, const QString &endereco, const QByteArray &corpo) const;
    void limpaConfiguracao();
    // GET of the kind's consult with limite=1 and Filtro=chave=..., its first line read.
    TRetornoManager consultaUmDocumento(const QString &pasta, const QString &campos, const QString &chave, double id);

    QString titulo_;
    QString serverUrl_;
    QString delimitador_;
    QString cookie_;
    QString usuario_;
    QString senha_;
    AbaEdoc aba_ = AbaEdoc::NFe;
    HttpClient http_;
    std::unique_ptr<Query> parametros_;
};
