/*
 * Gives the document lifecycle its coupon side: what a consult asks the gateway for, how a reply
 * is adjusted before it is believed, and which statement moves the coupon's row to its next
 * situation. A write builds a Query on base_, usually through Comando, binds the remaining
 * parameters and runs it, mostly through Executa, which puts the operation's message before the
 * database's. formaEnvio_, usuario_ and the dataAutorizacao callback are inputs a caller sets
 * beforehand; unset, they mean no contingency, no user and no second question. TipoCFe replaces
 * the authorised and cancelled writes with the SAT's statements.
 */
#include "fiscaldocs/pos/TipoNFCe.h"

#include "fiscaldocs/pos/ConexaoPDV.h"
#include "fiscaldocs/pos/OperacoesNFCeSQL.h"
#include "fiscaldocs/pos/RetornoNFCe.h"
#include "fiscaldocs/pos/SATSQL.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <memory>

namespace {

// Binds id_cupom as text, so a statement passed here must have that parameter; the caller binds
// the others before running it.
std::unique_ptr<Query> Comando(const QString &base, const char *sql, int id)
{
    auto q = std::make_unique<Query>(base);
    q->SQL->SetText(QString::fromUtf8(sql));
    q->ParamByName(QStringLiteral("id_cupom")).SetAsString(QString::number(id));
    return q;
}

// A statement that changes no row raises nothing here; a caller that must know reads RowsAffected
// itself, as reservaCancelamento does.
void Executa(Query &q, const QString &prefixo)
{
    try {
        q.ExecSQL();
    } catch (const Exception &e) {
        throw Exception(prefixo + e.message());
    }
}

} // namespace

DocumentoPedido PedidoDoCupom(const QString &chave)
{
    DocumentoPedido pedido;
    // The key is later joined to the filter "chave=" as it stands, so blanks around it would
    // become part of the filter.
    pedido.chave = chave.trimmed();
    return pedido;
}

TipoNFCe::TipoNFCe(TTipoEnvioNFCe tipo, QString base)
    : base_(base.isEmpty() ? BaseDadosPDV : std::move(base))
    , tipo_(tipo)
{
}

QString TipoNFCe::nome() const
{
    return EspecieNFCe(tipo_);
}

QString TipoNFCe::pasta() const
{
    return PastaNFCe(tipo_);
}

QString TipoNFCe::camposConsulta() const
{
    // The SAT kind takes the NFC-e list too: the test is for TeNFE alone.
    return tipo_ == TTipoEnvioNFCe::TeNFE ? CamposConsultaNFeCupom : CamposConsultaNFCe;
}

QList<QPair<QString, QString>> TipoNFCe::consultaDoDocumento(const DocumentoPedido &pedido) const
{
    return {{QStringLiteral("limite"), QStringLiteral("1")},
            {QStringLiteral("Campos"), camposConsulta()},
            {QStringLiteral("Visao"), VisaoNFCe(tipo_)},
            {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}};
}

LimitesEdoc TipoNFCe::limites() const
{
    LimitesEdoc l;
    l.protocolo = 20; // NUMERO_PROTOCOLO, CANCELAMENTO_PROTOCOLO
    return l;
}

// Works in two steps that may both apply: the first turns an accepted or refused reading whose
// description tells of an unfinished document into Pendente, and the second then still accepts it
// for the contingency check. Other classes pass unchanged.
void TipoNFCe::ajustaLeitura(LeituraEdoc &l) const
{
    TRetornoManager &r = l.retorno;
    // The coupon's own descriptions of a document not finished (a
    // duplicate, a bad content type, a time-out at the authority ...).
    if ((l.eh(ClasseResposta::Aceito) || l.eh(ClasseResposta::Recusado))
        && SituacaoRetornoNFCe(r.situacao, r.descricaoRetorno) == QLatin1String("P")) {
        r.situacao = QStringLiteral("P");
        l.classe = ClasseResposta::Pendente;
        l.motivo = r.descricaoRetorno;
    }
    // A send in a contingency form: registered there, it waits in P.
    if (formaEnvio_.isEmpty() || (!l.eh(ClasseResposta::Aceito) && !l.eh(ClasseResposta::Pendente)))
        return;
    const QString texto = QStringList{r.protocolo, r.chaveAcesso, r.codigoRetorno, r.descricaoRetorno, r.situacao}.join(u'|');
    if (!ContingenciaDoEnvioNFCe(formaEnvio_, texto))
        return;
    // The letter is tested after this call because the contingency may have changed it. P and R
    // both end as P and Pendente; another letter keeps the class already read.
    AplicaContingenciaEnvioNFCe(r, formaEnvio_, tipo_);
    if (r.situacao == QLatin1String("P") || r.situacao == QLatin1String("R")) {
        r.situacao = QStringLiteral("P");
        l.classe = ClasseResposta::Pendente;
        l.motivo = r.descricaoRetorno;
    }
}

QString TipoNFCe::situacao(int id) const
{
    auto q = Comando(base_, OperacoesNFCeSQL::SituacaoCupom, id);
    q->Open();
    // An empty result means the coupon was not found.
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

void TipoNFCe::paraProcessamento(int id)
{
    auto q = Comando(base_, OperacoesNFCeSQL::Situacao, id);
    q->ParamByName(QStringLiteral("situacao")).SetAsString(QStringLiteral("P"));
    Executa(*q, QStringLiteral("Problemas ao setar a situação da NFCe para Em Processamento!\r"));
}

void TipoNFCe::reservaCancelamento(int id, const CancelamentoEdoc &c)
{
    // The statement is the check as well: no row changed means the coupon was not in A, and the
    // refusal is raised from that count, with no separate read that another till could overtake.
    auto q = Comando(base_, OperacoesNFCeSQL::CancelamentoIncerto, id);
    q->ParamByName(QStringLiteral("data")).SetAsString(c.data);
    q->ParamByName(QStringLiteral("motivo")).SetAsString(c.justificativa);
    q->ParamByName(QStringLiteral("usuario")).SetAsString(c.usuario);
    q->ExecSQL();
    if (q->RowsAffected() == 0)
        throw Exception(tipo_ == TTipoEnvioNFCe::TeCFE
                            ? QStringLiteral("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!")
                            : QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na "
                                             "situação \"Autorizada\"!"));
}

void TipoNFCe::gravaAutorizado(int id, const TRetornoManager &retorno)
{
    // A copy, since the reply is const and its date may be filled in below.
    TRetornoManager r = retorno;
    // A reply without its authorisation date is asked once more; a date
    // still missing is stored as none, never as this workstation's clock.
    if (r.dataAutorizacao.trimmed().isEmpty() && dataAutorizacao)
        r.dataAutorizacao = dataAutorizacao(r.chaveAcesso);
    auto q = Comando(base_, OperacoesNFCeSQL::Autorizacao, id);
    q->ParamByName(QStringLiteral("protocolo")).SetAsString(r.protocolo.trimmed());
    q->ParamByName(QStringLiteral("data_autorizacao")).SetAsString(r.dataAutorizacao.trimmed());
    q->ParamByName(QStringLiteral("chave")).SetAsString(r.chaveAcesso.trimmed());
    Executa(*q, QStringLiteral("Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: "));
}

void TipoNFCe::gravaCancelado(int id, const TRetornoManager &r)
{
    auto q = Comando(base_, OperacoesNFCeSQL::Cancelamento, id);
    q->ParamByName(QStringLiteral("data")).SetAsString(r.dataCancelamento.trimmed());
    q->ParamByName(QStringLiteral("motivo")).SetAsString(QStringLiteral("Cancelamento da NFCe"));
    q->ParamByName(QStringLiteral("usuario")).SetAsString(usuario_);
    q->ParamByName(QStringLiteral("de_autorizada")).SetAsInteger(0);
    q->Open();
    // The protocol goes in by a second statement, after the marking; it is not run when the reply
    // brings none.
    const QString protocolo = r.protocoloCancelamento.trimmed();
    if (protocolo.isEmpty())
        return;
    auto p = Comando(base_, OperacoesNFCeSQL::ProtocoloCancelamento, id);
    p->ParamByName(QStringLiteral("protocolo")).SetAsString(protocolo);
    Executa(*p, QStringLiteral("Ocorreu o seguinte erro ao atualizar no banco de dados o XML de cancelamento: "));
}

void TipoNFCe::gravaDenegado(int id, const TRetornoManager &retorno)
{
    // The order matters: the first write stores protocol, date and key but leaves the row in A,
    // and the second puts G over it.
    gravaAutorizado(id, retorno);
    auto q = Comando(base_, OperacoesNFCeSQL::Situacao, id);
    q->ParamByName(QStringLiteral("situacao")).SetAsString(QStringLiteral("G"));
    Executa(*q, QStringLiteral("Problemas ao setar a situação da NFCe para Denegada!\r"));
}

void TipoNFCe::gravaDigitacao(int id)
{
    auto q = Comando(base_, OperacoesNFCeSQL::DigitacaoDoReenvio, id);
    Executa(*q, QStringLiteral("Problemas ao setar a situação da NFCe para Digitação\r"));
}

void TipoNFCe::devolveAutorizado(int id)
{
    auto q = Comando(base_, OperacoesNFCeSQL::DevolveAutorizada, id);
    Executa(*q, QStringLiteral("Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: "));
}

TipoCFe::TipoCFe(QString base)
    : TipoNFCe(TTipoEnvioNFCe::TeCFE, std::move(base))
{
}

void TipoCFe::atualiza(int id, const QString &situacao, const TRetornoManager &r)
{
    // Comando does not fit here: the SAT's statements name the coupon P_ID_CUPOM, not id_cupom.
    auto q = std::make_unique<Query>(base_);
    q->SQL->SetText(QString::fromUtf8(SATSQL::AtualizaCupom));
    q->ParamByName(QStringLiteral("SITUACAO")).SetAsString(situacao);
    q->ParamByName(QStringLiteral("CHAVE")).SetAsString(r.chaveAcesso);
    q->ParamByName(QStringLiteral("NUMERO")).SetAsString(r.numero_documento);
    q->ParamByName(QStringLiteral("SERIE")).SetAsString(r.serie_documento);
    q->ParamByName(QStringLiteral("DATA_AUTORIZACAO")).SetAsString(r.dataAutorizacao);
    q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsString(QString::number(id));
    Executa(*q, QStringLiteral("Falha ao atualizar o cupom! "));
}

void TipoCFe::gravaAutorizado(int id, const TRetornoManager &r)
{
    atualiza(id, QStringLiteral("A"), r);
}

void TipoCFe::gravaCancelado(int id, const TRetornoManager &r)
{
    // The row goes to C with the reply's values first; the second statement then adds the
    // cancellation with the user given to setUsuario.
    atualiza(id, QStringLiteral("C"), r);
    auto q = std::make_unique<Query>(base_);
    q->SQL->SetText(QString::fromUtf8(SATSQL::Cancelamento));
    q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsString(QString::number(id));
    q->ParamByName(QStringLiteral("USUARIO")).SetAsString(usuarioCancelamento());
    q->Open();
}
