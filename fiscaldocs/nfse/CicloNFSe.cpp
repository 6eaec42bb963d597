/*
 * Sends RPS batches to the gateway and turns what it answers into a situation on each invoice.
 * TipoNFSe and its Torvela variant supply the queries, forms and batch header and write the
 * outcome to the table shared with the NF-e. CicloNFSe makes the exchanges and passes each reading
 * to ciclo_, whose aplica settles the situation. A send goes line by line through handle, resolve
 * and consultation, and an invoice that no line decides is applied as unknown. The last function
 * works apart from this, writing a typed key straight into the gateway's table over ODBC.
 */
#include "fiscaldocs/nfse/CicloNFSe.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/nfse/RetornoNFSe.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "platform/db/ConexaoOdbc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfse/RetornoNFSe.h"
#include "fiscaldocs/nfse/TX2NFSe.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

// The town the gateway's NFS-e module is told in its resolve and discard
// requests, whatever the company's city.
const QString CidadeResolve = QStringLiteral("TorvelaSP");
const QString CidadeDescarte = QStringLiteral("Torvela");
const QString Consulta = QStringLiteral("/ManagerAPIWeb/nfse/consulta");

// The caller gives the spelling of the view parameter's name, since some requests use "visao" and
// others "Visao"; its value is the same for both. The filter goes out as received, so callers
// build it complete.
QList<QPair<QString, QString>> consultaNFSe(const QString &visao, const QString &filtro)
{
    return {{QStringLiteral("Campos"), QString::fromLatin1(CamposConsultaNFSe)}, {visao, QStringLiteral("TspdNFSe")},
            {QStringLiteral("Filtro"), filtro}};
}

// Yields an empty string when the parameters query is closed, has no row or lacks the column, so
// callers can't tell a blank setting from one that was not loaded. The query belongs to the client
// and is not opened here.
QString parametro(ClienteEdoc &cliente, const char *coluna)
{
    Query &p = cliente.Q_Parametros();
    const QString nome = QString::fromLatin1(coluna);
    return p.Active() && !p.IsEmpty() && p.FindField(nome) ? p.FieldByName(nome).AsString() : QString();
}

// The reply's lines as sent; only the trailing empty ones dropped, since a
// line that starts with the delimiter ends the reading.
QStringList linhasDoEnvio(const QString &resposta)
{
    // "\r\n" comes first in the alternation so that a Windows line end counts as one break.
    // "a\r\nb\n" splits into "a", "b" and "", and the loop below then drops the last.
    QStringList linhas = resposta.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The server's clock as the gateway writes dates.
QString agoraNoServidor()
{
    return ValorSQL("SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY HH24:MI:SS')", {}).toString();
}

// Builds a reading without any exchange behind it, for invoices the gateway's reply said nothing
// usable about. The reason travels in motivo.
LeituraEdoc desconhecida(const QString &motivo)
{
    LeituraEdoc l;
    l.classe = ClasseResposta::Desconhecido;
    l.motivo = motivo;
    return l;
}

// What a line of the gateway's reply of another document tells the clerk.
QString TextoForaDoLote(const QString &idIntegracao, const QString &numero, const QString &serie)
{
    return QStringLiteral("NFS-e: o retorno do Manager e-Doc é de um documento que não está neste envio (código de integração \"%1\", "
                          "RPS %2 série %3); nada foi gravado.")
        .arg(idIntegracao, numero, serie);
}

} // namespace

QString NotaNFSe::documento() const
{
    return QStringLiteral("NFSe ") + numero;
}

// --- TipoNFSe ---------------------------------------------------------------

TipoNFSe::TipoNFSe(ClienteEdoc &cliente) : cliente_(cliente) {}

QString TipoNFSe::nome() const
{
    return QStringLiteral("NFSe");
}

QString TipoNFSe::pasta() const
{
    return QStringLiteral("nfse");
}

AbaEdoc TipoNFSe::aba() const
{
    return AbaEdoc::NFSe;
}

QString TipoNFSe::camposConsulta() const
{
    return QString::fromLatin1(CamposConsultaNFSe);
}

QString TipoNFSe::cidade() const
{
    return parametro(cliente_, "cidade");
}

QString TipoNFSe::cnpj() const
{
    return parametro(cliente_, "cnpj");
}

// The integration id wins and the RPS is used only when it is empty. pedido() fills the id from
// the invoice, so a request built there for invoice 42 filters by "idintegracao=42".
QList<QPair<QString, QString>> TipoNFSe::consultaDoDocumento(const DocumentoPedido &pedido) const
{
    if (pedido.idIntegracao.isEmpty())
        return consultaPorRps(pedido.numeroRps, pedido.serieRps);
    return consultaNFSe(QStringLiteral("visao"), QStringLiteral("idintegracao=") + pedido.idIntegracao);
}

// The filter joins the issuer's CNPJ to number and series, because an RPS number alone may repeat
// between issuers or series.
QList<QPair<QString, QString>> TipoNFSe::consultaPorRps(const QString &numero, const QString &serie) const
{
    return consultaNFSe(QStringLiteral("Visao"),
                        QStringLiteral("cnpj=") + cnpj() + QStringLiteral(" and nrps=") + numero + QStringLiteral(" and serie=") + serie);
}

QList<QPair<QString, QString>> TipoNFSe::consultaPorHandle(const QString &handle) const
{
    return consultaNFSe(QStringLiteral("visao"), QStringLiteral("handle=") + handle);
}

// Building this form costs a request: the handle is looked up at the gateway first, and a failure
// there comes out as an Exception with the discard message in front. The integration id must be
// numeric, as toInt gives 0 for other text.
QList<QPair<QString, QString>> TipoNFSe::formularioDoDocumento(const DocumentoPedido &pedido) const
{
    try {
        return {{QStringLiteral("NomeCidade"), CidadeDescarte}, {QStringLiteral("handle"), handle(pedido.idIntegracao.toInt())}};
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao descartar NFse do Manager e-Doc!") + QString::fromUtf8(e.what()));
    }
}

// Asks for one row and one column, so the whole body of a good reply is the handle itself. Every
// other kind of reply throws, so a caller that gets a value back can put it into a request as it
// is.
QString TipoNFSe::handle(int idNota) const
{
    const TrocaEdoc troca = cliente_.TrocaGet(Consulta, {{QStringLiteral("limite"), QStringLiteral("1")},
                                                         {QStringLiteral("Campos"), QStringLiteral("handle")},
                                                         {QStringLiteral("Visao"), QStringLiteral("TspdNFSe")},
                                                         {QStringLiteral("Filtro"), QStringLiteral("cnpj=") + cnpj()
                                                                                        + QStringLiteral(" and idintegracao=")
                                                                                        + QString::number(idNota)}});
    const QString resposta = troca.texto.trimmed();
    // This test comes before the general error readers so that an absent invoice gets its own
    // message with CNPJ and id. It needs a real answer with status 200; a failed exchange falls
    // through to the checks below.
    if (troca.respondeu && troca.status == 200 && NFSeNaoMantida(resposta))
        throw Exception(QStringLiteral("NFSe não encontrada no Manager e-Doc! CNPJ ") + cnpj() + QStringLiteral("Código Integração: ")
                        + QString::number(idNota));
    if (const ErroDoGateway erro = LeErroDoGateway(troca, cliente_.delimitador()); erro.eh)
        throw Exception(erro.nome + u' ' + erro.mensagem);
    if (const QString ilegivel = RespostaIlegivel(troca, cliente_.delimitador()); !ilegivel.isEmpty())
        throw Exception(cliente_.SemSegredos(ilegivel));
    // The gateway's handle is one word: anything else is no handle to act on.
    static const QRegularExpression palavra(QStringLiteral("^[0-9A-Za-z_-]+$"));
    // "12345" passes, while an empty body or "12345,678" is refused. The message quotes at most
    // 100 characters of the reply, with secrets removed.
    if (!palavra.match(resposta).hasMatch())
        throw Exception(QStringLiteral("o Manager e-Doc não respondeu o handle da NFSe: ") + cliente_.SemSegredos(resposta.left(100)));
    return resposta;
}

// The invoice's own id serves as the integration id, which is what lets enviaLote match a reply
// line back to its invoice.
DocumentoPedido TipoNFSe::pedido(const NotaNFSe &nota) const
{
    DocumentoPedido p;
    p.idIntegracao = QString::number(nota.id);
    p.numeroRps = nota.numero;
    p.serieRps = nota.serie;
    p.cnpj = cnpj();
    return p;
}

void TipoNFSe::ajustaLeitura(LeituraEdoc &leitura) const
{
    AjustaLeituraNFSe(leitura);
}

QStringList TipoNFSe::cabecalhoLote() const
{
    return {QStringLiteral("formato=tx2"), QStringLiteral("padrao=TecnoNFSe"), QStringLiteral("nomecidade=") + cidade()};
}

void TipoNFSe::escreveRps(TNFe &nota, const QString &impressora) const
{
    gerarNFSe(nota, cidade(), impressora);
}

// Same header as the general one but without the "padrao" line.
QStringList TipoNFSeTorvela::cabecalhoLote() const
{
    return {QStringLiteral("formato=tx2"), QStringLiteral("nomecidade=") + cidade()};
}

// The city is read once, here, to choose the type, while cidade() reads the parameter on every
// call. If the company's city changes, a new object is needed for the header to follow. The client
// must outlive the returned object.
std::unique_ptr<TipoNFSe> TipoNFSeDaCidade(ClienteEdoc &cliente)
{
    if (CidadeTorvela(parametro(cliente, "cidade")))
        return std::make_unique<TipoNFSeTorvela>(cliente);
    return std::make_unique<TipoNFSe>(cliente);
}

// The invoice's steps are the NF-e's: the same table and situations.
QString TipoNFSe::situacao(int id) const
{
    return situacaoNFe(id);
}

void TipoNFSe::paraProcessamento(int id)
{
    setarSituacaoNFeProcessamento(id);
}

void TipoNFSe::reservaCancelamento(int id, const CancelamentoEdoc &cancelamento)
{
    // The reservation goes first: if it throws, no pending justification is written on the
    // invoice.
    reservarNFeParaCancelamento(id);
    // The clerk's justification stays on the invoice until it ends C or back at A.
    guardarCancelamentoPendenteNFe(id, cancelamento.justificativa,
                                   cancelamento.data.isEmpty()
                                       ? agoraNoServidor()
                                       : cancelamento.data);
}

void TipoNFSe::gravaAutorizado(int id, const TRetornoManager &retorno)
{
    setarSituacaoNFeAutorizada(id, retorno.dataAutorizacao, retorno.protocolo);
}

void TipoNFSe::gravaCancelado(int id, const TRetornoManager &retorno)
{
    // Found cancelled at the gateway: the product's cancellation of the
    // invoice, then the cancelled invoice (an NFS-e has no cancellation XML).
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // Both steps below belong together, and Commit is reached only when neither threw. The
    // "Data_Base" connection must already be registered, since the pointer found is dereferenced
    // at once.
    OwnTransaction bloco(base);
    // When set, this hook takes the place of the product's cancellation, but the cancelled
    // situation is still recorded afterwards.
    if (cancelaNoBanco) {
        cancelaNoBanco(id);
    } else {
        DadosCancelamento dados;
        // The moment passed is the one kept on the invoice, so it has to be read before
        // gravarNFeCancelada below is given the gateway's date.
        cancelarNFeBanco(id, consultarNotaCancelamento(id).dataCancelamento, dados, LinhaCancelamento());
    }
    // A blank date from the gateway falls back to the database server's clock, not the station's.
    const QString data = retorno.dataCancelamento.trimmed().isEmpty()
                             ? agoraNoServidor()
                             : retorno.dataCancelamento;
    gravarNFeCancelada(id, retorno.protocoloCancelamento, data, QString());
    bloco.Commit();
}

void TipoNFSe::gravaDenegado(int id, const TRetornoManager &)
{
    setarSituacaoNFeDenegada(id);
}

void TipoNFSe::gravaDigitacao(int id)
{
    setarSituacaoNFeDigitacao(id);
}

void TipoNFSe::devolveAutorizado(int id)
{
    devolverNFeAutorizada(id);
}

// --- CicloNFSe ----------------------------------------------------------------

CicloNFSe::CicloNFSe(ClienteEdoc &cliente, TipoNFSe &tipo, std::function<void(const QString &, int)> log,
                     std::function<void(const QString &)> abrirChave)
    : cliente_(cliente)
    , tipo_(tipo)
    , ciclo_(cliente, tipo, log)
    , log_(std::move(log))
    , abrirChave_(std::move(abrirChave))
{
}

// With a callback the text is stripped of secrets here before it leaves; without one it goes to
// the client's own log.
void CicloNFSe::exibe(const QString &texto, int cor) const
{
    if (log_)
        log_(cliente_.SemSegredos(texto), cor);
    else
        cliente_.exibirLog(texto, cor);
}

// Applies a reading and then tells the clerk the result. The line shown carries the situation that
// aplica settled on, which may differ from the one in the gateway's reply.
DesfechoCicloEdoc CicloNFSe::decide(const NotaNFSe &nota, OperacaoEdoc operacao, const LeituraEdoc &leitura)
{
    const DesfechoCicloEdoc desfecho = ciclo_.aplica(nota.id, nota.documento(), tipo_.pedido(nota), operacao, leitura);
    // A document left in processing was told in red by the lifecycle.
    if (desfecho.situacao != QLatin1String("P")) {
        // Works on a copy so the caller's reading stays intact. Blank fields are filled for
        // display only: the number from the invoice, the description from the reading's reason.
        TRetornoManager r = leitura.retorno;
        r.situacao = desfecho.situacao;
        if (r.numero_documento.trimmed().isEmpty())
            r.numero_documento = nota.numero;
        if (r.descricaoRetorno.trimmed().isEmpty())
            r.descricaoRetorno = leitura.motivo;
        const LinhaLogEdoc linha = LinhaDoRetorno(r, QStringLiteral("NFS-e"));
        exibe(linha.texto, linha.cor);
    }
    return desfecho;
}

// Sends the batch once and reads the reply line by line. Each invoice ends either decided by its
// own line or, through the last loop, applied as unknown, so none is left without an outcome when
// the reply is short, broken or about other documents.
void CicloNFSe::enviaLote(const QList<NotaNFSe> &notas, const QStringList &lote)
{
    QSet<int> decididas;
    // The id is marked only after decide returns. If decide throws, the line's catch logs it and
    // the last loop still applies the invoice as unknown.
    const auto aplica = [&](const NotaNFSe &nota, OperacaoEdoc operacao, const LeituraEdoc &leitura) {
        decide(nota, operacao, leitura);
        decididas << nota.id;
    };
    // Compares as text after trimming: " 42 " finds invoice 42, "042" does not. The pointer refers
    // into notas, and null means the line is about a document outside this batch.
    const auto daLinha = [&](const QString &id) -> const NotaNFSe * {
        for (const NotaNFSe &n : notas)
            if (QString::number(n.id) == id.trimmed())
                return &n;
        return nullptr;
    };
    const QString delimitador = cliente_.delimitador();
    const TrocaEdoc troca = cliente_.TrocaArquivo(QStringLiteral("/ManagerAPIWeb/nfse/envia"), lote);
    // An unreadable reply skips the line loop altogether, and this text becomes the reason given
    // for every invoice of the batch.
    QString ilegivel = RespostaIlegivel(troca, delimitador);
    if (ilegivel.isEmpty()) {
        for (const QString &linha : linhasDoEnvio(troca.texto)) {
            try {
                // Such a line identifies the document by RPS number and series, not by handle and
                // id. The gateway already holds it, so its current state is consulted instead of
                // being resolved.
                if (const auto rps = RpsDaExcecaoJaExiste(linha)) {
                    const NotaNFSe *nota = nullptr;
                    for (const NotaNFSe &n : notas)
                        if (n.numero == rps->numero && n.serie == rps->serie)
                            nota = &n;
                    if (!nota) {
                        exibe(TextoForaDoLote(QString(), rps->numero, rps->serie), CorLogFalha);
                        continue;
                    }
                    // value(0) gives a default reading when the consultation returns none, so
                    // aplica is called in either case.
                    aplica(*nota, OperacaoEdoc::Consulta,
                           ciclo_.consultaVarios(tipo_.consultaPorRps(rps->numero, rps->serie), {tipo_.pedido(*nota)}).value(0));
                    continue;
                }
                const QString handle = HandleDaLinha(linha, delimitador);
                // Ends the reading, not just this line. Invoices of the lines that follow stay
                // undecided and are picked up by the last loop.
                if (handle.isEmpty())
                    break;
                // The error reader takes a whole exchange, so a copy holding just this line lets
                // one bad line be judged without condemning the others. An error line is only
                // logged here; its invoice is left to the last loop.
                TrocaEdoc daLinhaTroca = troca;
                daLinhaTroca.texto = linha;
                if (const ErroDoGateway erro = LeErroDoGateway(daLinhaTroca, delimitador); erro.eh) {
                    exibe(cliente_.SemSegredos(erro.nome + u' ' + erro.mensagem), CorLogFalha);
                    continue;
                }
                // Second field of the line, counting from zero: with a comma as delimiter,
                // "H1,42,x" gives "42".
                const QString id = linha.section(delimitador, 1, 1);
                const NotaNFSe *nota = daLinha(id);
                if (!nota) {
                    exibe(TextoForaDoLote(id.trimmed(), QString(), QString()), CorLogFalha);
                    continue;
                }
                if (abrirChave_)
                    abrirChave_(nota->numero);
                // The handle must be resolved before it is consulted. Only an accepted resolve
                // leads to the consultation whose reading decides the invoice; otherwise the
                // resolve's own reading is applied, under the Resolve operation.
                const LeituraEdoc resolvido =
                    ciclo_.confirma(QStringLiteral("resolve"), {{QStringLiteral("NomeCidade"), CidadeResolve}, {QStringLiteral("Handle"), handle}});
                if (!resolvido.eh(ClasseResposta::Aceito)) {
                    aplica(*nota, OperacaoEdoc::Resolve, resolvido);
                    continue;
                }
                aplica(*nota, OperacaoEdoc::Consulta, ciclo_.consultaVarios(tipo_.consultaPorHandle(handle), {tipo_.pedido(*nota)}).value(0));
            } catch (const std::exception &e) {
                // Caught per line, so a failure on one invoice doesn't keep the rest of the reply
                // from being read.
                exibe(cliente_.SemSegredos(QString::fromUtf8(e.what())), CorLogFalha);
            }
        }
        // Replaces the empty text once the reply was readable, so invoices without a decision get
        // a reason that fits them.
        ilegivel = QStringLiteral("o retorno do envio não trouxe a situação deste RPS");
    }
    // Taken or not, the gateway may hold what no line decided: in processing.
    for (const NotaNFSe &nota : notas)
        if (!decididas.contains(nota.id))
            aplica(nota, OperacaoEdoc::Envio, desconhecida(ilegivel));
}

// Looks the invoice up first by its request and then, if that finds nothing or is unclear, by RPS.
// Two "not held" answers are required before Resolve is applied; one "not held" and one unknown
// ends as unknown, so an invoice the gateway may hold is not released for sending again.
DesfechoCicloEdoc CicloNFSe::resolve(const NotaNFSe &nota)
{
    const DocumentoPedido pedido = tipo_.pedido(nota);
    exibe(QStringLiteral("Consultando primeira tentativa..."), CorLogPasso);
    LeituraEdoc leitura = ciclo_.consulta(pedido);
    if (leitura.eh(ClasseResposta::NaoMantido) || leitura.eh(ClasseResposta::Desconhecido)) {
        if (leitura.eh(ClasseResposta::NaoMantido))
            exibe(QStringLiteral("  NFSe não localizada..."), CorLogPasso);
        exibe(QStringLiteral("Consultando segunda tentativa......"), CorLogPasso);
        const LeituraEdoc porRps = ciclo_.consultaVarios(tipo_.consultaPorRps(nota.numero, nota.serie), {pedido}).value(0);
        // Back to editing only when both say the gateway holds no such NFS-e.
        if (leitura.eh(ClasseResposta::NaoMantido) && porRps.eh(ClasseResposta::NaoMantido)) {
            // Goes to aplica directly instead of decide, so the clerk gets the "send again" text
            // below, and only if the situation really became D.
            const DesfechoCicloEdoc desfecho = ciclo_.aplica(nota.id, nota.documento(), pedido, OperacaoEdoc::Resolve, porRps);
            if (desfecho.situacao == QLatin1String("D"))
                exibe(QStringLiteral("  NFSe não localizada, envie-a novamente..."), CorLogPasso);
            return desfecho;
        }
        // A second answer of "not held" doesn't override an unknown first one: leitura stays
        // unknown. Any other second answer, such as accepted, takes its place.
        if (!porRps.eh(ClasseResposta::NaoMantido))
            leitura = porRps;
    }
    if (leitura.eh(ClasseResposta::Aceito) || leitura.eh(ClasseResposta::Recusado))
        exibe(QStringLiteral("Resolvendo NFSe..."), CorLogPasso);
    return decide(nota, OperacaoEdoc::Consulta, leitura);
}

QString StatusNFSe(ClienteEdoc &cliente)
{
    return ExigeAceito(StatusEdoc(cliente, QStringLiteral("nfse"))).texto;
}

// Unlike the resolve and discard requests, this form carries the company's own city. The invoice
// is named both by RPS and by integration id, and a missing "grupo" parameter goes out empty.
DesfechoCicloEdoc CicloNFSe::cancela(const NotaNFSe &nota, const CancelamentoEdoc &cancelamento)
{
    return ciclo_.cancela(nota.id, nota.documento(), tipo_.pedido(nota),
                          {{QStringLiteral("NomeCidade"), tipo_.cidade()},
                           {QStringLiteral("SerieRPS"), nota.serie},
                           {QStringLiteral("NumRPS"), nota.numero},
                           {QStringLiteral("IDIntegracao"), QString::number(nota.id)},
                           {QStringLiteral("CNPJ"), tipo_.cnpj()},
                           {QStringLiteral("Grupo"), parametro(cliente_, "grupo")}},
                          cancelamento);
}

// Returns what Executa reports for the update. Because a matching row leaves REJEITADA, repeating
// the call with the same RPS no longer matches it.
int AplicaChaveNFSe(const QString &chave, const QString &rps, const QDate &hoje)
{
    // The gateway's RPS marked sent with the typed key, only where it was rejected.
    static const char *const SqlAplicaChave = R"(UPDATE "TspdNFSe"
   SET nprotocolo = ?, dtautorizacao = ?, nnota = ?, codverificacao = ?, situacao = ?
 WHERE nrps = ? AND situacao = ?)";
    // The data source name is optional in the deployment configuration; when absent, "EdocNFSe" is
    // used, and the error message names whichever was tried.
    const QString configurada = ConfiguracaoImplantacaoOpcional(QString::fromLatin1(CONFIG_DSN_EDOC_NFSE));
    const QString fonte = configurada.isEmpty() ? QStringLiteral("EdocNFSe") : configurada;
    try {
        ConexaoOdbc gateway(QStringLiteral("DSN=") + fonte);
        // Values bind by position: protocol, date, the RPS number as nnota, an empty verification
        // code and ENVIADA fill the SET, then the RPS again and REJEITADA fill the WHERE. Changing
        // the SQL's column order means changing this list too.
        return gateway.Executa(QString::fromUtf8(SqlAplicaChave), {ProtocoloChaveNFSe(chave, hoje), hoje, rps, QString(),
                                                                    QStringLiteral("ENVIADA"), rps, QStringLiteral("REJEITADA")});
    } catch (const Exception &e) {
        // The clerk reads what failed in the product's words; the driver's
        // own text follows for whoever sets the station up.
        throw Exception(QStringLiteral("A chave não foi aplicada: não foi possível gravar na tabela de NFS-e do Manager e-Doc pela "
                                       "fonte de dados ODBC \"%1\". Verifique a fonte de dados desta estação.\n")
                            .arg(fonte)
                        + e.message());
    }
}
