/*
 * Carries a point-of-sale coupon through sending, consult, resolve, re-send, cancellation and
 * printing, by way of the e-Doc gateway, or of the SAT for the TeCFE paths.
 * setarParametrosEDocNFCe comes first, as it configures the client and opens the parameter row the
 * rest read. A CicloEdoc talks to the gateway and applies the outcome through the TipoNFCe of the
 * kind. The coupon's stored situation is the shared state: D in typing, P in processing, A
 * authorised, C cancelled. Sending, resolving and re-sending hold a TravaCupomPDV, and progress is
 * told through linha.
 */
#include "fiscaldocs/pos/OperacoesNFCe.h"

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/pos/ConexaoPDV.h"
#include "fiscaldocs/pos/OperacoesNFCeSQL.h"
#include "fiscaldocs/pos/SAT.h"
#include "fiscaldocs/pos/TX2NFCe.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/Rotinas.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace {

const QString Titulo = QStringLiteral("Gerenciador e-Doc");
const QString CancelamentoNaoConfirmado =
    QStringLiteral("   O cancelamento não foi confirmado: o cupom ficou em Processamento até ser consultado novamente.");
const QString SomenteEmDigitacao = QStringLiteral(
    "Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso tenha NFCe em Processamento.");

// Runs a store of the coupon; a failure is raised again with the step's prefix.
void Executa(Query &q, const QString &prefixo)
{
    try {
        q.ExecSQL();
    } catch (const Exception &e) {
        throw Exception(prefixo + e.message());
    }
}

QString IdTexto(double id)
{
    // Fixed notation without decimals keeps a large id whole: 12345678 gives "12345678", where the
    // default format of QString::number would give "1.23457e+07" and match no coupon.
    return QString::number(id, 'f', 0);
}

void Aviso(const QString &texto)
{
    Dialogs::MessageBox(texto, Titulo, MsgDlgType::Warning, mbOK);
}

// The query of a consult: the fields it asks for, the kind's view, the key.
QList<QPair<QString, QString>> ConsultaPorChave(const QString &campos, TTipoEnvioNFCe tipo, const QString &chave,
                                                bool limite)
{
    // For key X and limite false the pairs are Campos, Visao, Filtro "chave=X" and Ordem "handle
    // desc", which asks for the highest handle first. With limite true a limit of 1 leads the list
    // and the order is left out.
    QList<QPair<QString, QString>> pares;
    if (limite)
        pares << qMakePair(QStringLiteral("limite"), QStringLiteral("1"));
    pares << qMakePair(QStringLiteral("Campos"), campos) << qMakePair(QStringLiteral("Visao"), VisaoNFCe(tipo))
          << qMakePair(QStringLiteral("Filtro"), QStringLiteral("chave=") + chave);
    if (!limite)
        pares << qMakePair(QStringLiteral("Ordem"), QStringLiteral("handle desc"));
    return pares;
}

} // namespace

TOperacoesNFCe::TOperacoesNFCe()
    : cliente_(Titulo)
    , abreArquivo([](const QString &arquivo) { return AbreArquivo(arquivo); })
    , imprimeArquivo([](const QString &arquivo) { return ImprimeArquivo(arquivo); })
{
    cliente_.setAba(AbaEdoc::NFCe);
    // Each kind gets a way to look up an authorisation date by a consult of its own. The lambdas
    // keep this and the address of a member, so the object must stay where it was built.
    for (TipoNFCe *tipo : {&tipoNFCe_, &tipoNFe_}) {
        tipo->dataAutorizacao = [this, tipo](const QString &chave) {
            // Coupon id 0 and no fita keep this side consult out of the coupon's log. A date comes
            // back only from an accepted reply in situation A; any other reading gives a null
            // string.
            const LeituraEdoc outra = consultaCupom(0, chave, tipo->tipoEnvio());
            return outra.eh(ClasseResposta::Aceito) && outra.retorno.situacao == QLatin1String("A") ? outra.retorno.dataAutorizacao
                                                                                                   : QString();
        };
    }
}

TOperacoesNFCe::~TOperacoesNFCe() = default;

std::unique_ptr<Query> TOperacoesNFCe::comando(const char *sql, TTipoConexao conexao) const
{
    // tcDBE selects the front end's connection, which needs a live ConexaoPDV since the alias is
    // looked up by name; any other type selects the main database. The query comes back with its
    // text set but not run: the caller fills the parameters and opens or executes it.
    auto q = std::make_unique<Query>(conexao == TTipoConexao::tcDBE ? BaseDadosPDV : BaseDadosPrincipal);
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}

QString TOperacoesNFCe::parametro(const char *coluna) const
{
    // No parameter query, a closed one and one without a row all read as an empty string. Only the
    // tcDBE branch of setarParametrosEDocNFCe fills parametros_, so a session set up solely on the
    // main database finds each parameter empty.
    if (!parametros_ || !parametros_->Active() || parametros_->IsEmpty())
        return QString();
    return parametros_->FieldByName(QString::fromLatin1(coluna)).AsString();
}

// --- The fita and the coupon's log ----------------------------------------------------------

void TOperacoesNFCe::estilo(FitaNFCe *fita, int cor, bool negrito)
{
    if (fita)
        fita->DefineEstilo(cor, negrito);
}

void TOperacoesNFCe::linha(FitaNFCe *fita, double idCupom, const QString &texto, int cor, bool negrito)
{
    estilo(fita, cor, negrito);
    // Nothing is stored for id 0, which the status consults and PreviewNFCe pass, nor for the
    // oeGerenciadoreDOC origin. With a fita its whole rich text goes out through LogVenda; without
    // one, this single text goes through LogEnvio. A failed store raises, so a logging error
    // interrupts the operation that was being told.
    if (idCupom > 0 && origem_ != TOrigemEnvio_Log::oeGerenciadoreDOC) {
        auto q = comando(fita ? OperacoesNFCeSQL::LogVenda : OperacoesNFCeSQL::LogEnvio);
        q->ParamByName(QStringLiteral("log")).SetAsString(fita ? fita->ConteudoRico() : texto);
        q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
        Executa(*q, QStringLiteral("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: "));
    }
    if (fita)
        fita->AdicionaLinha(cliente_.SemSegredos(texto));
}

void TOperacoesNFCe::RegistrarLogNFCe(const QString &ocorrencia, FitaNFCe *fita, double idCupom)
{
    // "Gravar" is a command and not a line: it forces the store even under oeGerenciadoreDOC and
    // adds nothing to the fita. Any other text is stored only under the other origins and is then
    // added to the fita. Neither is stored without a positive coupon id.
    const bool gravar = ocorrencia == QLatin1String("Gravar");
    const bool noBanco = (origem_ != TOrigemEnvio_Log::oeGerenciadoreDOC || gravar) && idCupom > 0;
    if (noBanco) {
        QString conteudo = fita ? fita->ConteudoRico() : QStringLiteral("   ");
        if (origem_ == TOrigemEnvio_Log::oeGerenciadoreDOC && gravar) {
            // Under oeGerenciadoreDOC the stored log is extended and not replaced: the fita's text
            // goes in at the end of log_operacao_venda. It is inserted as plain text, so its
            // colours and bold are not carried over, while the older part keeps its formatting. A
            // coupon without a row starts from an empty document.
            auto armazenado = comando(OperacoesNFCeSQL::Cupom);
            armazenado->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
            armazenado->Open();
            QTextDocument combinado;
            combinado.setHtml(armazenado->IsEmpty() ? QString()
                                                    : armazenado->FieldByName(QStringLiteral("log_operacao_venda")).AsString());
            QTextDocument atual;
            atual.setHtml(conteudo);
            QTextCursor cursor(&combinado);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(atual.toPlainText());
            conteudo = combinado.toHtml();
        }
        auto q = comando(fita ? OperacoesNFCeSQL::LogVenda : OperacoesNFCeSQL::LogEnvio);
        q->ParamByName(QStringLiteral("log")).SetAsString(fita ? conteudo : ocorrencia);
        q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
        Executa(*q, QStringLiteral("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: "));
    }
    if (fita && !gravar)
        fita->AdicionaLinha(QStringLiteral("   ") + ocorrencia);
}

// --- Parameters -------------------------------------------------------------------------------

void TOperacoesNFCe::setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double sequencialPDV,
                                             TOrigemEnvio_Log origem)
{
    // Kept even when the setup below finds nothing, since the SAT client is built with it. origem_
    // changes only once settings were found, so a company without them leaves the former origin
    // ruling what linha stores.
    tipoConexao_ = tipoConexao;
    if (tipoConexao != TTipoConexao::tcDBE) {
        if (cliente_.configurarParametrosEdoc(empresa))
            origem_ = origem;
        return;
    }
    // This query stays open in the member on purpose: parametro() reads its current row later, for
    // printing, cancelling and disabling numbers. Without a row for this company and PDV the
    // method returns quietly, with the client not reconfigured.
    parametros_ = comando(OperacoesNFCeSQL::Parametros);
    parametros_->ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
    parametros_->ParamByName(QStringLiteral("pdv")).SetAsString(IdTexto(sequencialPDV));
    parametros_->Open();
    if (parametros_->IsEmpty())
        return;
    cliente_.configurarGateway({parametro("edoc_host"), parametro("edoc_porta"), parametro("cnpj"), parametro("edoc_grupo"),
                                parametro("edoc_usuario"), parametro("edoc_senha"), parametro("edoc_delimitador")});
    origem_ = origem;
}

// --- Reading replies ---------------------------------------------------------------------------

QString TOperacoesNFCe::descricaoSituacao(const QString &situacao)
{
    // The wording comes from a function of the point-of-sale database, cut to 100 characters. A
    // database error is shown to the clerk and gives an empty description, so a consult that did
    // succeed is not lost for want of its wording.
    try {
        Query q(BaseDadosPDV);
        q.SQL->SetText(QStringLiteral("SELECT substr(kavro_pdv.descricao_situacao(:situacao), 1, 100)"));
        q.ParamByName(QStringLiteral("situacao")).SetAsString(situacao);
        q.Open();
        return q.Fields(0).AsString();
    } catch (const Exception &e) {
        Aviso(QStringLiteral("Ocorreu o seguinte erro ao buscar a situação da NFCe:") + e.message());
        return QString();
    }
}

TipoNFCe &TOperacoesNFCe::tipoDe(TTipoEnvioNFCe tipo)
{
    // Hands out one of two members that live as long as this object, not a fresh one. What
    // setFormaEnvio or setUsuario puts on it stays for the next operation, so callers clear both
    // after use.
    return tipo == TTipoEnvioNFCe::TeNFE ? tipoNFe_ : tipoNFCe_;
}

CicloEdoc TOperacoesNFCe::ciclo(TTipoEnvioNFCe tipo, FitaNFCe *fita, double idCupom)
{
    // Each line of the cycle is indented by three spaces, and whatever is not in CorLogPasso is
    // also bold. A null fita does not silence the cycle: with a positive id linha still writes the
    // text to the coupon's log.
    return CicloEdoc(cliente_, tipoDe(tipo), [this, fita, idCupom](const QString &texto, int cor) {
        linha(fita, idCupom, QStringLiteral("   ") + texto, cor, cor != CorLogPasso);
    });
}

QString TOperacoesNFCe::nomeDocumento(double idCupom, TTipoEnvioNFCe tipo) const
{
    return EspecieNFCe(tipo) + QStringLiteral(" do cupom ") + IdTexto(idCupom);
}

TRetornoManager TOperacoesNFCe::retornoDaLeitura(const LeituraEdoc &leitura, double idCupom, TTipoEnvioNFCe tipo)
{
    TRetornoManager r = leitura.retorno;
    // What tells nothing of the coupon comes without a situation, its reason
    // as the description.
    if (leitura.eh(ClasseResposta::Desconhecido) || leitura.eh(ClasseResposta::NaoMantido)) {
        r = TRetornoManager();
        r.descricaoRetorno = leitura.motivo;
    }
    // Set after the reset above, which would otherwise wipe it. An empty situation skips the
    // database lookup for its description.
    r.id_documento = idCupom;
    DescricaoAutorizacaoNFCe(r, tipo);
    if (!r.situacao.isEmpty())
        r.descricaoSituacao = descricaoSituacao(r.situacao);
    return r;
}

LeituraEdoc TOperacoesNFCe::consultaCupom(double idCupom, const QString &chave, TTipoEnvioNFCe tipo)
{
    // Returns the reading without calling aplica, so acting on it is left to the caller.
    // ReenviarNFCe does so once it has compared the reply with the coupon; ConsultarNFCeManager
    // only reports it.
    return ciclo(tipo, nullptr, idCupom).consulta(PedidoDoCupom(chave));
}

TRetornoManager TOperacoesNFCe::ConsultarNFCeManager(double idCupom, const QString &chave, TTipoEnvioNFCe tipo)
{
    return retornoDaLeitura(consultaCupom(idCupom, chave, tipo), idCupom, tipo);
}

// --- The coupon's stores -------------------------------------------------------------------------

void TOperacoesNFCe::setaSituacao(double idCupom, const QString &situacao, const QString &prefixo)
{
    auto q = comando(OperacoesNFCeSQL::Situacao);
    q->ParamByName(QStringLiteral("situacao")).SetAsString(situacao);
    q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    Executa(*q, prefixo);
}

bool TOperacoesNFCe::reservaEnvio(double idCupom)
{
    // The row count is the answer: no row touched means the coupon could not be taken, and that is
    // not an error here. transmitir turns it into recusado before any text is built or posted.
    auto q = comando(OperacoesNFCeSQL::ReservaEnvio);
    q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    Executa(*q, QStringLiteral("Problemas ao setar a situação da NFCe para Em Processamento!\r"));
    return q->RowsAffected() > 0;
}

TravaCupomPDV::TravaCupomPDV(double idCupom)
    : idCupom_(idCupom)
{
    // The query's first field is 1 when the lock was obtained; otherwise the constructor still
    // succeeds, so the holder must test obtida() before doing anything. ReenviarNFCe keeps its
    // lock while resolve and EnviarNFCe take theirs on the same coupon, so the lock must admit the
    // same session again, with one release for each taking.
    Query q(BaseDadosPDV);
    q.SQL->SetText(QString::fromUtf8(OperacoesNFCeSQL::TravaCupom));
    q.ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    q.Open();
    obtida_ = q.Fields(0).AsInteger() == 1;
}

TravaCupomPDV::~TravaCupomPDV()
{
    // An object that never got the lock must not release it, or it would undo one held by an outer
    // caller in the same session.
    if (!obtida_)
        return;
    // An exception leaving a destructor would end the program, so a failed release is swallowed.
    try {
        Query q(BaseDadosPDV);
        q.SQL->SetText(QString::fromUtf8(OperacoesNFCeSQL::LiberaCupom));
        q.ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom_));
        q.Open();
    } catch (const std::exception &) {
        // A session that cannot answer any more has lost its locks with it.
    }
}


void TOperacoesNFCe::GravarXMLRetornoSefaz(const QString &xml, const QString &retornoSefaz, double idCupom)
{
    // Only the XML is passed through LimparXMLRetorno; the reply is stored as it came. Both go in
    // one statement, so the coupon never has the XML of one reply beside the text of another.
    auto q = comando(OperacoesNFCeSQL::XmlRetorno);
    q->ParamByName(QStringLiteral("xml_sefaz")).SetAsString(LimparXMLRetorno(xml));
    q->ParamByName(QStringLiteral("retorno_sefaz")).SetAsString(retornoSefaz);
    q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    Executa(*q, QStringLiteral("Ocorreu o seguinte erro ao gravar o XML de retorno: "));
}

void TOperacoesNFCe::marcarCupomNaoTransmitido(double idCupom)
{
    setaSituacao(idCupom, QStringLiteral("B"), QStringLiteral("Problemas ao setar a situação da NFCe para Não Transmitido\r"));
}

void TOperacoesNFCe::TratarRejeicaoManagerNFCe(const QString &retorno, double idCupom)
{
    // A text that does not qualify changes nothing. The release runs without Executa, so a
    // database error reaches the caller in its own words.
    if (!RejeicaoLiberaContingencia(retorno))
        return;
    auto q = comando(OperacoesNFCeSQL::LiberaContingencia);
    q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    q->ExecSQL();
}

double TOperacoesNFCe::GerarNFCeNumeroLote(TTipoEnvioNFCe tipo)
{
    auto q = comando(tipo == TTipoEnvioNFCe::teNFCE ? OperacoesNFCeSQL::LoteNFCe : OperacoesNFCeSQL::LoteNFe);
    q->Open();
    return q->Fields(0).AsFloat();
}

QString TOperacoesNFCe::retornaNumeroAutomatico(TTipoEnvioNFCe tipo)
{
    // Reads one setting out of the gateway's configuration for the kind. transmitir takes "1" as a
    // ban on sending.
    return ValorDaConfiguracao(cliente_.Get(QStringLiteral("/ManagerAPIWeb/%1/modo").arg(PastaNFCe(tipo)),
                                            {{QStringLiteral("GetConfig"), QStringLiteral("1")}}),
                               QStringLiteral("NumeroAutomatico"));
}

// --- Sending -----------------------------------------------------------------------------------

TRetornoManager TOperacoesNFCe::transmitir(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma,
                                           TTipoEnvioNFCe tipo, bool &recusado)
{
    // Set to true only when the reservation fails. Other failures inside the try are told on the
    // fita and handed back in descricaoRetorno instead of being thrown, so the caller has to weigh
    // that text together with the coupon's situation.
    recusado = false;
    const bool nfe = tipo == TTipoEnvioNFCe::TeNFE;
    const QString especie = nfe ? QStringLiteral("NFe") : QStringLiteral("NFCe");
    TRetornoManager retorno;
    retorno.id_documento = idCupom;
    try {
        // Checked before the lot number is drawn and the coupon reserved, so this refusal leaves
        // both untouched.
        if (retornaNumeroAutomatico(tipo) == QLatin1String("1"))
            throw Exception(QStringLiteral("Atenção! Operação não permitida!\r    O ducumento %1 está com numeração\r"
                                           "      automática ativa no ManagerEdoc.")
                                .arg(nfe ? QStringLiteral("NF-e") : QStringLiteral("NFC-e")));
        // The lot opens with two header lines, for lot 57 "Formato=tx2" and "NumLote=57", and the
        // coupon's own lines are appended below them.
        QStringList lote{QStringLiteral("Formato=tx2"),
                         QStringLiteral("NumLote=") + QString::number(GerarNFCeNumeroLote(tipo), 'f', 0)};
        linha(fita, idCupom, QString());
        linha(fita, idCupom, SeparadorFita);
        linha(fita, idCupom, QStringLiteral("Início do Envio da %1 a SEFAZ").arg(especie));
        linha(fita, idCupom, QStringLiteral(" "));
        // From here on the coupon counts as taken. The Abort branch below puts it back in typing
        // and aplica moves it by the gateway's answer; an error in between leaves it reserved, to
        // be settled by the resolve and not by a second send.
        if (!reservaEnvio(idCupom)) {
            recusado = true;
            throw Exception(SomenteEmDigitacao);
        }

        TNFCe cupom;
        cupom.id_cupom = idCupom;
        cupom.TipoEnvio = tipo;
        ContextoTX2NFCe contexto;
        contexto.ambiente = ambiente_;
        contexto.cliente = &cliente_;
        contexto.registraLinha = [&](const QString &texto, int cor) { linha(fita, idCupom, texto, cor, true); };
        try {
            GerarTX2NFCe(cupom, contexto);
        } catch (const Abort &) {
            // The payment-code gate told its line: the coupon goes back to typing.
            tipoDe(tipo).gravaDigitacao(static_cast<int>(idCupom));
            throw;
        }
        lote << cupom.NFCe;
        // Position 34, counted from 0, is the emission type digit of the access key. A key made
        // with 9 while the chosen form is another, say 1, gets the extra line; with form 9 the two
        // agree and nothing is added. An NFe never gets it.
        if (!nfe && cupom.chave_acesso.mid(34, 1) == QLatin1String("9") && forma.codigo != 9)
            lote << QStringLiteral("ignorarmodo=true");
        try {
            auto q = comando(OperacoesNFCeSQL::Texto);
            q->ParamByName(QStringLiteral("txt2")).SetAsString(lote.join(QStringLiteral("\r\n")));
            q->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
            q->ExecSQL();
        } catch (const Exception &) {
            // The text is kept for reference only.
        }

        linha(fita, idCupom, QStringLiteral("   Enviando arquivo..."));
        linha(fita, idCupom, QStringLiteral("   Aguardando retorno da SEFAZ..."));
        CicloEdoc c = ciclo(tipo, fita, idCupom);
        TipoNFCe &t = tipoDe(tipo);
        const DocumentoPedido pedido = PedidoDoCupom(cupom.chave_acesso);
        const QString documento = nomeDocumento(idCupom, tipo);
        const LeituraEdoc post = c.postaEnvio(lote);
        // Acceptance here only says the lot was taken. The verdict on the coupon comes from the
        // consult in the other branch, which is why authorisation is never concluded from the
        // post.
        if (!post.eh(ClasseResposta::Aceito)) {
            // Not taken, or taken and not told: the coupon stays in P.
            linha(fita, idCupom, QStringLiteral("   ") + post.motivo, CorLogFalha, true);
            c.aplica(idCupom, documento, pedido, OperacaoEdoc::Envio, post);
            if (!nfe)
                exceptionStandBy_ = ErroStandBy(post.motivo);
            retorno.descricaoRetorno = post.motivo;
        } else {
            // The document's line of the consult, read once; the form's
            // contingency is the coupon's own reading of it.
            const QString campos = t.camposConsulta();
            const TrocaEdoc consulta = cliente_.TrocaGet(QStringLiteral("/ManagerAPIWeb/%1/consulta").arg(t.pasta()),
                                                         ConsultaPorChave(campos, tipo, cupom.chave_acesso, false));
            // The same campos built the request and names the columns here, so the reply is read
            // in the order it was asked for. Using another list in one of the two would shift the
            // values.
            LeituraEdoc lida = LeConsulta(consulta, cliente_.delimitador(), CamposDaConsulta(campos), t.aba(), pedido, t.limites());
            // The form's description is on the shared kind object only while this reading is
            // adjusted. Left there, it would colour the next reading made through the same object.
            t.setFormaEnvio(forma.descricao);
            t.ajustaLeitura(lida);
            t.setFormaEnvio(QString());
            lida.motivo = cliente_.SemSegredos(lida.motivo);

            linha(fita, idCupom, QStringLiteral("   Processando retorno da SEFAZ..."));
            retorno = retornoDaLeitura(lida, idCupom, tipo);
            // A consult that tells nothing of the coupon stores nothing of it.
            if (!lida.eh(ClasseResposta::Desconhecido) && !lida.eh(ClasseResposta::NaoMantido))
                GravarXMLRetornoSefaz(retorno.xmlDestinatario, consulta.texto, idCupom);
            // The situation that comes out of aplica, not the one in the reply, decides the
            // closing line and whether the coupon is printed.
            const DesfechoCicloEdoc fim = c.aplica(idCupom, documento, pedido, OperacaoEdoc::Consulta, lida);

            // In contingency a coupon still in P is printed as issued. With form 9 and an emission
            // form named in the reading, P prints and shows in the success colour; with form 1 the
            // same P gives a failure line and no print. An error while printing lands in the
            // handler below, after aplica has already run.
            const bool contingencia = forma.codigo != 1 && !retorno.descricaoFormaEmissao.isEmpty();
            if (fim.situacao == QLatin1String("A")) {
                linha(fita, idCupom, QStringLiteral("   Autorizado o uso da %1").arg(especie), CorLogSucesso, true);
                ImprimirNFe_NFCeManagerEdoc(idCupom, retorno.chaveAcesso, tipo, QStringLiteral("I"));
            } else if (contingencia && fim.situacao == QLatin1String("P")) {
                linha(fita, idCupom, QStringLiteral("   ") + retorno.descricaoRetorno, CorLogSucesso, true);
                ImprimirNFe_NFCeManagerEdoc(idCupom, retorno.chaveAcesso, tipo, QStringLiteral("I"));
            } else {
                linha(fita, idCupom, QStringLiteral("   ") + retorno.descricaoRetorno, CorLogFalha, true);
            }
        }
    } catch (const Abort &) {
        // Whoever aborted has told the reason already, so no second line is written. The empty
        // description tells EnviarNFCe that there is no message to judge.
        retorno.descricaoRetorno.clear();
    } catch (const std::exception &e) {
        const QString mensagem = cliente_.SemSegredos(QString::fromUtf8(e.what()));
        linha(fita, idCupom, QStringLiteral("   ") + mensagem, CorLogFalha, true);
        if (!nfe)
            exceptionStandBy_ = ErroStandBy(mensagem);
        retorno.descricaoRetorno = mensagem;
    }
    // Reached after handled failures too, so the block opened on the fita is closed and the style
    // is back to normal for whatever is written next.
    linha(fita, idCupom, QStringLiteral(" "), CorLogPasso, false);
    linha(fita, idCupom, QStringLiteral("Término do Envio da %1 a SEFAZ").arg(especie));
    linha(fita, idCupom, SeparadorFita);
    return retorno;
}

// Returns whether the coupon counts as issued, which in contingency is wider than authorised:
// EnvioContaComoEmitido weighs the message, the stored situation and the form. A TeCFE leaves for
// the SAT before the lock and counts only in situation A.
bool TOperacoesNFCe::EnviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo)
{
    if (tipo == TTipoEnvioNFCe::TeCFE)
        return EnviarCFeSAT(idCupom, fita, forma, tipo).situacao == QLatin1String("A");
    const TravaCupomPDV trava(idCupom);
    if (!trava.obtida()) {
        Aviso(CupomEmEnvioNoutroCaixa);
        return false;
    }
    // The emission form and date are written before the coupon is fetched, so the row opened below
    // already carries them.
    auto tipoEmissao = comando(OperacoesNFCeSQL::TipoEmissao);
    tipoEmissao->ParamByName(QStringLiteral("tipo")).SetAsInteger(forma.codigo);
    tipoEmissao->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    tipoEmissao->ExecSQL();
    auto data = comando(OperacoesNFCeSQL::DataEmissao);
    data->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    data->ExecSQL();

    auto cupom = comando(OperacoesNFCeSQL::Cupom);
    cupom->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    cupom->Open();
    bool recusado = false;
    // Both checks run before the return, so a clerk with two problems sees both warnings. Form 1
    // needs no reason; form 9 with a reason of blanks is refused, because the text is trimmed
    // first.
    if (cupom->IsEmpty() || cupom->FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("D")) {
        Aviso(SomenteEmDigitacao);
        recusado = true;
    }
    if (forma.codigo != 1 && forma.motivoContingencia.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
        recusado = true;
    }
    if (recusado)
        return false;

    bool tomadoPorOutro = false;
    const TRetornoManager retorno = transmitir(idCupom, fita, forma, tipo, tomadoPorOutro);
    // The coupon left typing between the check above and the reservation. Its situation now comes
    // from whoever took it and must not be reported as the result of this send.
    if (tomadoPorOutro)
        return false;
    // The row fetched before the send still says D. It has to be read again, or the result would
    // be judged by the old situation.
    cupom->Close();
    cupom->Open();
    return EnvioContaComoEmitido(retorno.descricaoRetorno, cupom->FieldByName(QStringLiteral("situacao")).AsString(),
                                 forma.codigo);
}

// --- Resolve, consult, re-send ------------------------------------------------------------------

QString TOperacoesNFCe::ResolverNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo)
{
    return resolve(idCupom, chave, fita, tipo).resposta;
}

TOperacoesNFCe::Resolucao TOperacoesNFCe::resolve(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo)
{
    // Goes back with its defaults when the lock is held elsewhere. ReenviarNFCe posts again on
    // semDocumento, so that default has to stay false.
    Resolucao resultado;
    linha(fita, idCupom, SeparadorFita);
    const TravaCupomPDV trava(idCupom);
    if (!trava.obtida()) {
        linha(fita, idCupom, QStringLiteral("   ") + CupomEmEnvioNoutroCaixa, CorLogFalha, true);
        linha(fita, idCupom, SeparadorFita, CorLogPasso, false);
        return resultado;
    }
    linha(fita, idCupom, QStringLiteral("Consultando a %1...").arg(EspecieNFCe(tipo)));
    linha(fita, idCupom, QStringLiteral("Resolvendo..."));
    // Lets the window paint the new lines before the blocking gateway calls. Other waiting events
    // are delivered as well, so handlers of the front end can run at this point, with the lock
    // held.
    QCoreApplication::processEvents();
    // The lifecycle's resolve: a final answer of the consult decides, else
    // the gateway is asked to resolve and consulted again; only its
    // not-found reopens the coupon (nothing to discard).
    const DesfechoCicloEdoc d = ciclo(tipo, fita, idCupom).resolve(idCupom, nomeDocumento(idCupom, tipo), PedidoDoCupom(chave));
    QCoreApplication::processEvents();
    // Accents are removed here, and this is the text ReenviarNFCe hands to
    // TratarRejeicaoManagerNFCe, so rejection patterns must match unaccented wording.
    resultado.resposta = RemoveAcentos(d.leitura.motivo);
    // Both halves are needed: the gateway knows no such document, and the coupon really went back
    // to typing. If only one holds, the coupon is not sent again.
    resultado.semDocumento = d.leitura.eh(ClasseResposta::NaoMantido) && d.situacao == QLatin1String("D");
    exceptionStandBy_ = ErroStandBy(d.leitura.motivo);
    const TRetornoManager r = retornoDaLeitura(d.leitura, idCupom, tipo);
    linha(fita, idCupom, r.descricaoRetorno);
    linha(fita, idCupom, SeparadorFita);
    return resultado;
}

TRetornoManager TOperacoesNFCe::ConsultarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo)
{
    linha(fita, idCupom, SeparadorFita);
    linha(fita, idCupom, QStringLiteral("Consultando NFCe..."));
    linha(fita, idCupom, QStringLiteral("   Aguardando retorno da SEFAZ..."));
    const TRetornoManager r = ConsultarNFCeManager(idCupom, chave, tipo);
    linha(fita, idCupom, QStringLiteral("   ") + r.descricaoRetorno);
    linha(fita, idCupom, QStringLiteral("Término da Consulta."));
    linha(fita, idCupom, SeparadorFita);
    return r;
}

// Consults before anything else, because posting a coupon the gateway already holds could issue it
// twice. A returns true and C false, each bringing a differing coupon into line; a denial or
// refusal is applied; all else goes to the resolve. Only a resolve that finds no document leads to
// a new send.
bool TOperacoesNFCe::ReenviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                                  TTipoEnvioNFCe tipo, int docPendente)
{
    if (tipo == TTipoEnvioNFCe::TeCFE)
        return ReenviarCFe(idCupom, fita, forma, usuario, tipo);
    const TravaCupomPDV trava(idCupom);
    if (!trava.obtida()) {
        Aviso(CupomEmEnvioNoutroCaixa);
        return false;
    }
    auto cupom = comando(OperacoesNFCeSQL::Cupom);
    cupom->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    cupom->Open();
    // A missing coupon and a missing key end alike: with no key there is nothing to consult, so
    // the method returns false without reaching the gateway.
    const QString chave = cupom->IsEmpty() ? QString() : cupom->FieldByName(QStringLiteral("chave_acesso")).AsString();
    if (chave.trimmed().isEmpty())
        return false;
    const QString situacaoCupom = cupom->FieldByName(QStringLiteral("situacao")).AsString();
    const DocumentoPedido pedido = PedidoDoCupom(chave);
    const QString documento = nomeDocumento(idCupom, tipo);
    const LeituraEdoc lida = consultaCupom(idCupom, chave, tipo);
    const TRetornoManager r = retornoDaLeitura(lida, idCupom, tipo);
    const QString s = r.situacao;
    if (lida.eh(ClasseResposta::Aceito) && s == QLatin1String("A")) {
        // A coupon already at A is left alone, so repeating a re-send neither stores the
        // authorisation again nor adds lines.
        if (situacaoCupom != QLatin1String("A")) {
            linha(fita, idCupom, QStringLiteral("O Cupom está AUTORIZADO na SEFAZ e no sistema não. Será feita a atualização da "
                                                "situação no sistema."));
            ciclo(tipo, fita, idCupom).aplica(idCupom, documento, pedido, OperacaoEdoc::Consulta, lida);
            linha(fita, idCupom, QStringLiteral("Atualização realizada!"));
            linha(fita, idCupom, r.descricaoRetorno);
        }
        return true;
    }
    if (lida.eh(ClasseResposta::Aceito) && s == QLatin1String("C")) {
        linha(fita, idCupom, QStringLiteral("O Cupom está CANCELADO na SEFAZ e no sistema não. Será feita a atualização da "
                                            "situação no sistema."));
        if (situacaoCupom != QLatin1String("C")) {
            // The user is set for this one store of a cancellation and cleared right after, so a
            // later operation does not run under the same name.
            tipoDe(tipo).setUsuario(usuario);
            ciclo(tipo, fita, idCupom).aplica(idCupom, documento, pedido, OperacaoEdoc::Consulta, lida);
            tipoDe(tipo).setUsuario(QString());
            linha(fita, idCupom, QStringLiteral("Atualização realizada!"));
            linha(fita, idCupom, r.descricaoRetorno);
        }
        return false;
    }
    if (lida.eh(ClasseResposta::Aceito) || lida.eh(ClasseResposta::Recusado)) {
        // Denied, or refused (its copy discarded and the coupon back in typing).
        ciclo(tipo, fita, idCupom).aplica(idCupom, documento, pedido, OperacaoEdoc::Consulta, lida);
        linha(fita, idCupom, r.descricaoRetorno);
        // A and C have returned by now, so Aceito stands for another final answer and gives true
        // unless its description mentions an exception. Recusado gives false whatever the
        // description says.
        return lida.eh(ClasseResposta::Aceito) && !r.descricaoRetorno.toUpper().contains(QLatin1String("EXCEPTION"));
    }
    // Still being worked on, a consult that told nothing (an empty or
    // unreadable reply, a cut) or the gateway's not-found: the coupon is
    // never posted again on that. The resolve asks the gateway, and only its
    // not-found to the resolve lets the coupon be sent again.
    const Resolucao resolucao = resolve(idCupom, chave, fita, tipo);
    // The text of the resolve may free the contingency only for callers that pass docPendente as
    // 1. This comes before the returns below, so it applies whether or not a document was found.
    if (docPendente == 1)
        TratarRejeicaoManagerNFCe(resolucao.resposta, idCupom);
    // The gateway has the document, or could not tell. The situation is asked of the database
    // again, since the resolve may have just stored A. The id goes through an int here and must
    // fit one.
    if (!resolucao.semDocumento)
        return tipoDe(tipo).situacao(static_cast<int>(idCupom)) == QLatin1String("A");
    // A coupon that entered as I, with N in situacao_cupom_ignorado, is set to B and not sent,
    // although the gateway has no document for it. Both values come from the row as first read.
    if (cupom->FieldByName(QStringLiteral("situacao_cupom_ignorado")).AsString() == QLatin1String("N")
        && situacaoCupom == QLatin1String("I")) {
        marcarCupomNaoTransmitido(idCupom);
        linha(fita, idCupom, QStringLiteral("Documento Não encontrado. Cupom foi ANULADA"));
        return false;
    }
    // EnviarNFCe insists on situation D, which semDocumento has just established, and takes its
    // own lock inside the one held here.
    return EnviarNFCe(idCupom, fita, forma, tipo);
}

// --- Mode and contingency ----------------------------------------------------------------------

TStatusNFCe TOperacoesNFCe::ConsultarStatusNFCe(FitaNFCe *fita)
{
    try {
        linha(fita, 0, QStringLiteral("Consultando Status do Serviço..."));
        const QString resposta = cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfce/status"));
        const TStatusNFCe status = ValidarStatusNFCe(resposta);
        linha(fita, 0, QStringLiteral("   ") + resposta);
        return status;
    } catch (const std::exception &e) {
        // Any std::exception leaves as the platform's Exception, so callers have a single type to
        // handle.
        throw Exception(QString::fromUtf8(e.what()));
    }
}

TStatusNFCe TOperacoesNFCe::ConsultarStatusNFe(FitaNFCe *fita)
{
    try {
        const QString resposta = cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfe/status"));
        TStatusNFCe status;
        // An expired certificate is not raised as an error: the reply is shown on the fita and the
        // status keeps its default values. The comparison is made in upper case. Other replies
        // must pass validaException before they are parsed.
        if (!resposta.toUpper().contains(QLatin1String("CERTIFICADO VENCIDO EM"))) {
            cliente_.validaException(resposta);
            status = ValidarStatusNFeParametros(resposta);
        }
        linha(fita, 0, QStringLiteral("   ") + resposta);
        return status;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

QString TOperacoesNFCe::ConsultarStatusNFeParametros()
{
    // Gives the raw reply after the check. An expired certificate has no exemption here, unlike in
    // ConsultarStatusNFe.
    const QString resposta = cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfe/status"));
    cliente_.validaException(resposta);
    return resposta;
}

bool TOperacoesNFCe::verificarManagerAtivoNFCe()
{
    // Active means that the modo page gave a reply EhRespostaDeErro does not reject. An exception
    // from Get is not turned into false; it goes on to the caller.
    return !EhRespostaDeErro(cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfce/modo")));
}

QString TOperacoesNFCe::ConsultaFormaEmissaoNFCE()
{
    return cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfce/modo"), {{QStringLiteral("GetConfig"), QStringLiteral("1")}});
}

QString TOperacoesNFCe::ConsultaFormaEmissaoNFE()
{
    return cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfe/modo"), {{QStringLiteral("GetConfig"), QStringLiteral("1")}});
}

void TOperacoesNFCe::SetarModoManagerNFCe(const QString &modo)
{
    // A failure ends in the message box and is not raised, so the caller cannot tell from the
    // return whether the mode changed.
    try {
        cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfce/modo"), {{QStringLiteral("modo"), ModoManagerNFCe(modo)}});
    } catch (const std::exception &e) {
        Dialogs::MessageBox(QStringLiteral("Problemas ao alterar Modo!\r") + QString::fromUtf8(e.what()), Titulo,
                            MsgDlgType::Error, mbOK);
    }
}

void TOperacoesNFCe::AlterarModoNFeParametros(const QString &modo)
{
    // An empty mode means no choice was made: no request and no message. Otherwise the
    // confirmation stands inside the try, so it appears only when Get returned without an
    // exception.
    if (modo.isEmpty())
        return;
    try {
        cliente_.Get(QStringLiteral("/ManagerAPIWeb/nfe/modo"), {{QStringLiteral("Modo"), ModoNFeParametros(modo)}});
        Dialogs::MessageBox(TextoModoNFeAlterado(modo), Titulo, MsgDlgType::Information, mbOK);
    } catch (const std::exception &e) {
        Dialogs::MessageBox(QStringLiteral("Problemas ao alterar Modo!\r") + QString::fromUtf8(e.what()), Titulo,
                            MsgDlgType::Error, mbOK);
    }
}

void TOperacoesNFCe::AtualizarTipoEmissaoPDVs(const QString &tipoEmissao, TTipoConexao tipoConexao, double codigoEmpresa,
                                              const QString &motivoContingencia, const DateTime &dataContingencia)
{
    // Dates up to 01/01/1900 count as not given: sem_data goes as 1 with an empty data. A real
    // one, 5 March 2024 at 14:07:09, goes as "05/03/2024 14:07:09" with sem_data 0, so the
    // statement has to parse the day first.
    const bool semData = dataContingencia <= DateTime::fromDate(1900, 1, 1);
    auto q = comando(OperacoesNFCeSQL::TipoEmissaoPDVs, tipoConexao);
    q->ParamByName(QStringLiteral("tipo")).SetAsString(tipoEmissao);
    q->ParamByName(QStringLiteral("sem_data")).SetAsInteger(semData ? 1 : 0);
    q->ParamByName(QStringLiteral("data")).SetAsString(semData ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dataContingencia));
    q->ParamByName(QStringLiteral("motivo")).SetAsString(motivoContingencia);
    q->ParamByName(QStringLiteral("empresa")).SetAsString(IdTexto(codigoEmpresa));
    q->ExecSQL();
}

void TOperacoesNFCe::InserirLogTipoEmissao(double sequencialPDV, double tipoEmissao, double idUsuario, double codigoEmpresa,
                                           const QString &motivo, const QString &usuario, const QString &contingenciaForma,
                                           TTipoConexao tipoConexao)
{
    auto q = comando(OperacoesNFCeSQL::LogTipoEmissao, tipoConexao);
    q->ParamByName(QStringLiteral("pdv")).SetAsString(IdTexto(sequencialPDV));
    q->ParamByName(QStringLiteral("motivo")).SetAsString(motivo);
    q->ParamByName(QStringLiteral("tipo")).SetAsString(IdTexto(tipoEmissao));
    q->ParamByName(QStringLiteral("usuario")).SetAsString(usuario);
    q->ParamByName(QStringLiteral("id_usuario")).SetAsString(IdTexto(idUsuario));
    q->ParamByName(QStringLiteral("forma")).SetAsString(contingenciaForma);
    q->ParamByName(QStringLiteral("empresa")).SetAsString(IdTexto(codigoEmpresa));
    q->ExecSQL();
}

void TOperacoesNFCe::CarregarMotivosContingenciaNFCe(QStringList &itens)
{
    // Adds to what the list already holds, so a caller that fills it twice must clear it in
    // between.
    itens << MotivosContingenciaNFCe(parametro("edoc_motivos_contingencia"));
}

DateTime TOperacoesNFCe::ServerDate()
{
    // The clock is the database's, not that of the till. It dates cancellations and gives the year
    // of a disabled range, so a till with a wrong clock does not affect either.
    auto q = comando(OperacoesNFCeSQL::DataServidor);
    q->Open();
    return q->Fields(0).AsDateTime();
}

DateTime TOperacoesNFCe::fDataServidor()
{
    try {
        return ServerDate();
    } catch (const Exception &) {
        // The cause is replaced by a fixed text, and in a cancellation this is what the clerk
        // sees. Only Exception is translated; other types pass through unchanged.
        throw Exception(QStringLiteral("Erro ao buscar a Data Servidor"));
    }
}

// --- Follow-up ---------------------------------------------------------------------------------

QString TOperacoesNFCe::cancelaNoSAT(double idCupom, const QString &chave, const CancelamentoEdoc &cancelamento, FitaNFCe *fita,
                                     std::unique_ptr<TSAT> &clienteSat, QString &motivo)
{
    // The SAT's cancellation by the same state rules as the gateway's
    // (DecideEvento): the coupon in P with the clerk's date, reason and
    // user; the SAT's acceptance is C; else its query decides (C; A after
    // the SAT's refusal); anything else P, for the re-send.
    TipoCFe(BaseDadosPDV).reservaCancelamento(static_cast<int>(idCupom), cancelamento);
    // Handed back through the reference so that CancelarNFCe can still pass a later error message
    // through this client's semSegredos. The reservation above precedes it, so the coupon is
    // already in P when the device is asked.
    clienteSat = std::make_unique<TSAT>(idCupom, tipoConexao_);
    const TRetornoManager cfe = clienteSat->CancelarCFESAT(chave, QStringLiteral("Cancelamento da CFe."));
    const auto log = [&](const QString &texto, int cor) { linha(fita, idCupom, QStringLiteral("   ") + texto, cor, true); };
    motivo = cfe.descricaoRetorno;
    LeituraEdoc evento;
    // Situation C is an acceptance. Without C, a return code means the SAT answered and refused;
    // no code means nothing is known, and a cancellation that may have happened is not taken for a
    // refusal.
    evento.classe = cfe.situacao == QLatin1String("C") ? ClasseResposta::Aceito
                    : cfe.codigoRetorno.isEmpty()      ? ClasseResposta::Desconhecido
                                                       : ClasseResposta::Recusado;
    evento.retorno = cfe;
    evento.motivo = motivo;
    LeituraEdoc consulta;
    // An acceptance needs no second opinion. Otherwise the SAT is queried without storing: an
    // empty situation counts as pending, and a query that throws adds its message to motivo under
    // the first one instead of ending the cancellation.
    if (!evento.eh(ClasseResposta::Aceito)) {
        try {
            consulta.retorno = clienteSat->consultaSemGravar();
            consulta.classe = consulta.retorno.situacao.isEmpty() ? ClasseResposta::Pendente : ClasseResposta::Aceito;
        } catch (const std::exception &e) {
            consulta.motivo = clienteSat->semSegredos(QString::fromUtf8(e.what()));
            motivo += QStringLiteral("\r") + consulta.motivo;
        }
    }
    const DecisaoEvento decisao = DecideEvento(OperacaoEdoc::Cancelamento, evento, consulta, QStringLiteral("C"));
    return clienteSat->aplica(decisao.operacao, decisao.leitura, cancelamento.usuario, log).situacao;
}

// A plain return does not mean cancelled: a coupon not at A, a refusal by the peer and an
// unconfirmed cancellation all return normally, told on the fita. Errors caught after the first
// check end in Abort. Callers that need the outcome must read the coupon's situation.
void TOperacoesNFCe::CancelarNFCe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                                  const QString &usuario, TTipoEnvioNFCe tipo)
{
    const QString especie = EspecieNFCe(tipo);
    linha(fita, idCupom, SeparadorFita);
    linha(fita, idCupom, QStringLiteral("Cancelando ") + especie + QStringLiteral("..."));
    auto cupom = comando(OperacoesNFCeSQL::Cupom);
    cupom->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
    cupom->Open();
    const bool sat = tipo == TTipoEnvioNFCe::TeCFE;
    if (cupom->IsEmpty() || cupom->FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")) {
        Aviso(sat ? QStringLiteral("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!")
                  : QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na situação "
                                   "\"Autorizada\"!"));
        linha(fita, idCupom, SeparadorFita, CorLogPasso, false);
        return;
    }
    // The request carries the key stored with the coupon, so the event concerns the same document
    // whose situation was just checked.
    const QString chaveCupom = cupom->FieldByName(QStringLiteral("chave_acesso")).AsString();
    Database &pdv = *Database::FindDatabase(BaseDadosPDV);
    bool propria = false;
    std::unique_ptr<TSAT> clienteSat;
    try {
        // A transaction is begun only when the caller has none open. propria remembers this, since
        // only a transaction begun here may be rolled back as a whole.
        if (!pdv.InTransaction()) {
            pdv.StartTransaction();
            propria = true;
        }
        // A refusal undoes the marking, inside a caller's transaction too.
        std::optional<ScopedSavepoint> marcacao(std::in_place, pdv, QStringLiteral("cancelamento_cupom"));
        // Looked up before anything is marked or posted: when the cash closing is already done the
        // method leaves through the handler with the gateway or SAT never asked.
        auto fechamento = comando(OperacoesNFCeSQL::FechamentoCaixa);
        fechamento->ParamByName(QStringLiteral("id_cupom")).SetAsString(IdTexto(idCupom));
        fechamento->Open();
        if (fechamento->Fields(0).AsInteger() > 0)
            throw Exception(QStringLiteral("Fechamento de caixa já realizado."));
        const QString data = FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), fDataServidor());
        QString situacao;
        QString motivo;
        if (!sat) {
            // The lifecycle's cancellation: the coupon in P with the clerk's
            // date, reason and user, the event posted, the consult after it;
            // C, back at A, or P for the re-send and the resolve.
            const DesfechoCicloEdoc d = ciclo(tipo, fita, idCupom)
                                            .cancela(idCupom, nomeDocumento(idCupom, tipo), PedidoDoCupom(chaveCupom),
                                                     {{QStringLiteral("ChaveNota"), chaveCupom},
                                                      {QStringLiteral("Justificativa"), justificativa},
                                                      {QStringLiteral("CNPJ"), parametro("cnpj")},
                                                      {QStringLiteral("Grupo"), parametro("edoc_grupo")}},
                                                     CancelamentoEdoc{justificativa, usuario, data});
            situacao = d.situacao;
            // The gateway's own description is preferred; a blank one falls back on the reason
            // worked out by the reading, so the clerk does not get an empty failure line.
            motivo = d.leitura.retorno.descricaoRetorno.trimmed().isEmpty() ? d.leitura.motivo : d.leitura.retorno.descricaoRetorno;
        } else {
            situacao = cancelaNoSAT(idCupom, chaveCupom, CancelamentoEdoc{justificativa, usuario, data}, fita, clienteSat, motivo);
        }
        if (situacao == QLatin1String("A")) {
            // Refused: the coupon as it was, its old reason and date too.
            marcacao.reset();
            // The savepoint had to be undone first, while its transaction was still open. This
            // ends only a transaction begun here; the caller's stays open with its earlier work
            // intact.
            if (propria)
                pdv.Rollback();
            linha(fita, idCupom, QStringLiteral("   ") + motivo, CorLogFalha, true);
        } else {
            // The peer holds (or may hold) the cancellation: what this step
            // wrote is committed at once, a caller's transaction with it.
            marcacao->Release();
            // Done whatever propria says: if the caller rolled back later, the coupon would return
            // to A although the document may be cancelled. Callers must therefore expect their
            // transaction to be finished after C or P.
            pdv.Commit();
            if (situacao == QLatin1String("C")) {
                linha(fita, idCupom, QStringLiteral("   Evento Registrado e Vinculado a ") + especie + u'!', CorLogSucesso, true);
            } else {
                linha(fita, idCupom, QStringLiteral("   ") + motivo, CorLogFalha, true);
                linha(fita, idCupom, CancelamentoNaoConfirmado, CorLogFalha, true);
            }
        }
    } catch (const std::exception &e) {
        QString mensagem = cliente_.SemSegredos(QString::fromUtf8(e.what()));
        if (clienteSat)
            mensagem = clienteSat->semSegredos(mensagem);
        // Unwinding has already destroyed the savepoint, undoing the marking inside a caller's
        // transaction. The state is asked again because the error may come after the commit, for
        // example from linha storing the log, when nothing is left to roll back.
        if (propria && pdv.InTransaction())
            pdv.Rollback();
        Dialogs::MessageBox(QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! ") + mensagem, Titulo,
                            MsgDlgType::Error, mbOK);
        linha(fita, idCupom, QStringLiteral("   ") + mensagem, CorLogFalha, true);
        linha(fita, idCupom, SeparadorFita, CorLogPasso, false);
        // The box and the fita have told the failure, so the caller is stopped without a second
        // message.
        throw Abort();
    }
    linha(fita, idCupom, SeparadorFita, CorLogPasso, false);
}

TRetornoManager TOperacoesNFCe::InutilizarNFCe(const QString &serie, const QString &notaIni, const QString &notaFin,
                                               const QString &motivo, bool mostrarExcecao, TTipoEnvioNFCe tipo)
{
    QList<QPair<QString, QString>> campos;
    // The year is the server's, in two digits: 2024 goes as "24". Values left empty are dropped by
    // the loop below and not sent blank, as happens to CNPJ when no parameters are loaded.
    const std::pair<const char *, QString> valores[] = {
        {"Ano", FormatDateTime(QStringLiteral("yy"), ServerDate())},
        {"Serie", serie},
        {"NFIni", notaIni},
        {"NFFin", notaFin},
        {"CNPJ", parametro("cnpj")},
        {"Justificativa", motivo},
    };
    for (const auto &[nome, valor] : valores)
        if (!valor.isEmpty())
            campos << qMakePair(QString::fromLatin1(nome), valor);
    // The lifecycle's one reading: a reply that tells nothing (a page, an
    // empty body, a cut, a batch still in processing) is never handed back
    // as the gateway's answer; the range may stand disabled and the caller
    // is told so.
    const DesfechoInutilizacao d = InutilizaFaixa(cliente_, PastaNFCe(tipo), campos, {}, [](const QString &, int) {});
    if (d.eh(DesfechoInutilizacao::Fim::Incerta))
        throw Exception(d.mensagem);
    const QString resposta = cliente_.SemSegredos(d.leitura.retorno.retorno_completo);
    const QString delimitador = cliente_.delimitador();
    TRetornoManager r;
    // With "|" as delimiter, "55|10|first|second" gives protocol 55, code 10 and description
    // "first|second": the last section runs to the end, so delimiters inside the message survive.
    r.protocolo = resposta.section(delimitador, 0, 0);
    r.codigoRetorno = resposta.section(delimitador, 1, 1);
    r.descricaoRetorno = resposta.section(delimitador, 2);
    r.retorno_completo = resposta;
    // With mostrarExcecao false a refusal comes back as an ordinary result, and the caller has to
    // judge it by codigoRetorno. An uncertain outcome has raised above in either case.
    if (mostrarExcecao && InutilizacaoExibida(resposta))
        throw Exception(MensagemInutilizacao(resposta, delimitador));
    return r;
}

void TOperacoesNFCe::DescartarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo)
{
    linha(fita, idCupom, SeparadorFita);
    linha(fita, idCupom, QStringLiteral("   Descartando ") + EspecieNFCe(tipo) + QStringLiteral("..."));
    QString resposta;
    try {
        // Only the gateway's copy is discarded. The coupon's situation is not touched here, so a
        // caller that wants it back in typing has to see to that separately.
        resposta = cliente_.PostCampos(QStringLiteral("/ManagerAPIWeb/%1/descarta").arg(PastaNFCe(tipo)),
                                       {{QStringLiteral("chaveNota"), chave}});
        cliente_.validaException(resposta);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao descartar no Manager e-Doc! ") + cliente_.SemSegredos(QString::fromUtf8(e.what())));
    }
    linha(fita, idCupom, QStringLiteral("   ") + resposta);
    linha(fita, idCupom, SeparadorFita);
}

QString TOperacoesNFCe::baixaPdf(const QString &resposta, const QString &chave)
{
    // The gateway's reply is itself the address of the PDF, fetched with a client of its own. A
    // status of 400 or above raises, so an error page is never saved as a PDF. The file is named
    // after the key and its path returned.
    HttpClient http = NovoClienteHttp();
    const HttpReply pdf = http.send(HttpMethod::Get, resposta.trimmed(), {});
    if (pdf.status >= 400)
        throw HttpStatusError(pdf.status, {}, QByteArray("em ") + UrlForMessages(resposta.trimmed()).toUtf8());
    return GravaArquivoPrivado(chave + QStringLiteral(".pdf"), pdf.body);
}

QString TOperacoesNFCe::ImprimirNFe_NFCeManagerEdoc(double, const QString &chave, TTipoEnvioNFCe tipo,
                                                    const QString &tipoImpressao)
{
    using P = PedidoImpressaoNFCe;
    try {
        // The request worked out here decides everything below: no call at all gives an empty
        // string, a call without a file gives the gateway's reply, and one with a file downloads
        // the PDF, opens or prints it and gives an empty string.
        const P pedido = PedidoDeImpressaoNFCe(tipo, parametro("forma_impressao"), tipoImpressao, chave,
                                               parametro("nfce_impressora"), parametro("cnpj"), parametro("edoc_grupo"));
        QString resposta;
        if (pedido.metodo == P::Metodo::Get)
            resposta = cliente_.Get(pedido.caminho, pedido.campos);
        else if (pedido.metodo == P::Metodo::PostPrintManager)
            resposta = cliente_.PostCampos(pedido.caminho, pedido.campos);
        else
            return QString();
        if (pedido.arquivo == P::Arquivo::Nenhum)
            return resposta;
        // Must come before the download, which would otherwise take an error text for an address.
        cliente_.validaException(resposta);
        const QString arquivo = baixaPdf(resposta, chave);
        if (pedido.arquivo == P::Arquivo::Abrir)
            abreArquivo(arquivo);
        else if (!imprimeArquivo(arquivo))
            throw Exception(MensagemFalhaImpressao(arquivo));
        return QString();
    } catch (const std::exception &e) {
        throw Exception(cliente_.SemSegredos(QString::fromUtf8(e.what())));
    }
}

void TOperacoesNFCe::ImprimirNFCe(const QString &chave, FitaNFCe *)
{
    ImprimirNFe_NFCeManagerEdoc(0, chave, TTipoEnvioNFCe::teNFCE, QStringLiteral("R"));
}

void TOperacoesNFCe::PreviewNFCe(const QString &chave, FitaNFCe *fita)
{
    // Id 0 keeps these lines out of any coupon's log; they reach the fita alone.
    linha(fita, 0, SeparadorFita);
    linha(fita, 0, QStringLiteral("  Gerando PDF..."));
    ImprimirNFe_NFCeManagerEdoc(0, chave, TTipoEnvioNFCe::TeNFE, QStringLiteral("I"));
    linha(fita, 0, SeparadorFita);
}

void TOperacoesNFCe::EnviarEmailNFCe(double idCupom, const QString &emails, const QString &chave, FitaNFCe *fita,
                                     TTipoEnvioNFCe tipo)
{
    // No address means nothing to do, and the fita is left without a trace of it.
    if (emails.isEmpty())
        return;
    linha(fita, idCupom, SeparadorFita);
    linha(fita, idCupom, QStringLiteral("Enviando e-mail..."));
    const RespostaServicoEdoc resposta = EnviaEmailEdoc(cliente_, PastaNFCe(tipo), {{QStringLiteral("EmailDestinatario"), emails},
                                                                                     {QStringLiteral("ChaveNota"), chave}});
    // "Sent" only on the gateway's "OK": a refusal, a page, an empty reply
    // or a cut is told on the tape as it is, and raised.
    linha(fita, idCupom, QStringLiteral("   ") + (resposta.aceito() ? resposta.texto.trimmed() : resposta.falha()));
    if (resposta.aceito())
        linha(fita, idCupom, QStringLiteral("   E-mail enviado para: ") + emails);
    linha(fita, idCupom, SeparadorFita);
    // Comes last so that the reply and the closing separator are already on the fita, and in the
    // log, when a refusal is raised.
    ExigeAceito(resposta);
}

void TOperacoesNFCe::RecuperarXMLNFCe(const QString &chave, FitaNFCe *fita, double idCupom, TTipoEnvioNFCe tipo)
{
    if (chave.trimmed().isEmpty())
        return;
    linha(fita, idCupom, SeparadorFita);
    linha(fita, idCupom, QStringLiteral("Recuperando o xml..."));
    // For key X the filter reads "chave=X and situacao=AUTORIZADA", so a document that is not
    // authorised brings no XML and ends in the message below.
    const QString resposta = cliente_.Get(QStringLiteral("/ManagerAPIWeb/%1/consulta").arg(PastaNFCe(tipo)),
                                          {{QStringLiteral("Campos"), QStringLiteral("xmldestinatario")},
                                           {QStringLiteral("Visao"), VisaoNFCe(tipo)},
                                           {QStringLiteral("Filtro"), QStringLiteral("chave=") + chave
                                                                          + QStringLiteral(" and situacao=AUTORIZADA")},
                                           {QStringLiteral("Limite"), QStringLiteral("100")},
                                           {QStringLiteral("Inicio"), QStringLiteral("0")},
                                           {QStringLiteral("Ordem"), QStringLiteral("handle desc")}});
    cliente_.validaException(resposta);
    const QString xml = LimparXMLRetorno(resposta).trimmed();
    if (xml.isEmpty()) {
        linha(fita, idCupom, QStringLiteral("  Não foi possível recuperar o xml."));
    } else {
        // Saved before the clerk is asked, so the file remains on disk even when the answer is no;
        // the question only decides whether it is opened.
        const QString arquivo = GravaArquivoPrivado(chave + QStringLiteral(".xml"), xml.toUtf8());
        linha(fita, idCupom, QStringLiteral("   Arquivo xml gerado em: ") + arquivo);
        if (Dialogs::MessageBox(QStringLiteral("Deseja visualizar o arquivo XML referente ao cupom nº ") + IdTexto(idCupom)
                                    + u'?',
                                Titulo, MsgDlgType::Confirmation, mbYes | mbNo)
            == ModalResult::Yes)
            abreArquivo(arquivo);
    }
    linha(fita, idCupom, SeparadorFita);
}
