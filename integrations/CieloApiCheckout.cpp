/*
 * Runs the payment-link, payment-query, capture and void operations of an order against the
 * checkout API and records their results in the order and its card history. Each operation is an
 * Operacao record handed to Executa, which reads the order, runs the checks, renews the token,
 * sends the request and, when the result is "OK", gives the reply to the record's aplica routine.
 * Those routines parse the reply before they open a transaction. Failures come back as text, not
 * as exceptions. Capture, void and the query by order number need the order number that the query
 * by link stores.
 */
#include "integrations/CieloApiCheckout.h"

#include "integrations/QuorvaneCheckoutApiConn.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "platform/types/DateTime.h"
#include "platform/types/Currency.h"
#include "platform/types/Format.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString RetornoVazio = QStringLiteral("Retorno da API vazio. Por favor verifique.");

// How long a link, or an authorisation read from the acquirer, holds when the
// acquirer gives no date: 360 hours.
constexpr double VigenciaPadraoDias = 360.0 / 24.0;

// The order as the operations read it. Amounts are whole cents, the weight
// whole grams, as the acquirer takes them.
struct DadosPedido {
    // Joins the order to its items and receivable titles and appears in the link's name;
    // sequencialPedido is the key that the updates and the history rows use.
    qint64 numeroPedido = 0;
    qint64 sequencialPedido = 0;
    QString idLink;
    QString orderNumberLink;
    QString situacao;
    QString cartaoSituacao;
    // Executa goes on only when this is 1. An order without a matching collection kind reads as 0
    // and is refused there.
    int tipoIntegracaoApi = 0;
    qint64 idIntegracaoApi = 0;
    qint64 valorTotal = 0;     // the amount to pre-authorise
    qint64 valorEnviado = 0;   // the amount of the newest history row
    qint64 valorTotalNota = 0; // the amount invoiced (the order's receivable titles)
    qint64 peso = 0;
    QString descricaoProdutos;
};

// The left joins keep the order's row when it has no collection kind, history or titles. Values
// become whole cents, so 150.25 is read as 15025. Without titles, valor_total_nota falls back to
// the newest history amount: a last row of 100.00 gives 10000 for both valor_enviado and
// valor_total_nota, which SubCaminhoTransacao then treats as the full amount.
const char *const SqlPedido = R"(SELECT pe.numero_pedido,
       pe.sequencial_pedido,
       pe.id_link,
       pe.order_number_link,
       pe.situacao,
       pe.cartao_situacao,
       coalesce(ec.tipo_integracao_api, 0) AS tipo_integracao_api,
       coalesce(ec.id_integracao_api, 0) AS id_integracao_api,
       round(coalesce(kavro_ven.pkg_pedido__busca_valor_pre_autorizacao(pe.sequencial_pedido), 0) * 100) AS valor_total,
       round(coalesce(env.valor, 0) * 100) AS valor_enviado,
       round(coalesce(nota.valor, env.valor, 0) * 100) AS valor_total_nota
  FROM kavro_ven.pedido pe
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = pe.id_especie_cobranca
  LEFT JOIN LATERAL (SELECT h.valor
                       FROM kavro_ven.historico_transacao_cartao h
                      WHERE h.sequencial_pedido = pe.sequencial_pedido
                      ORDER BY h.id_historico_transacao_cartao DESC
                      LIMIT 1) env ON true
  LEFT JOIN LATERAL (SELECT sum(t.valor) AS valor
                       FROM kavro_fin.relacionamento_titulo_receber r
                       JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
                      WHERE r.numero_pedido = pe.numero_pedido) nota ON true
 WHERE pe.sequencial_pedido = :sequencial_pedido)";

// The order's items with the weight and value each counts with.
const char *const SqlItensPedido = R"(SELECT coalesce(pr.descricao, '') AS descricao,
       round(kavro_ven.pkg_pedido__peso_item(i, pr) * 1000) AS peso,
       round(kavro_ven.pkg_pedido__valor_item(i, pr) * 100) AS valor
  FROM kavro_ven.pedido pe
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = pe.numero_pedido
  LEFT JOIN kavro_mat.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE pe.sequencial_pedido = :sequencial_pedido
 ORDER BY i.sequencial_item)";

// The result is bound to sequencial_pedido. Text that is not a whole number gives 0 instead of
// raising, and the query then runs with 0.
qint64 NumeroPedido(const QString &AIdPedido)
{
    bool ok = false;
    const qint64 numero = AIdPedido.trimmed().toLongLong(&ok);
    return ok ? numero : 0;
}

QString FormataDecimal(qint64 valor, int casas)
{
    // Three decimals go with thousandths (grams shown as kilograms); every other value of casas
    // means cents with two decimals. For example, 12500 with casas 3 is shown as 12.5 to three
    // places, and with casas 2 as 125 to two places.
    const double divisor = casas == 3 ? 1000.0 : 100.0;
    return FormatFloat(casas == 3 ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.00"), double(valor) / divisor);
}

// One item of the link's description: the product (20 characters), its
// weight in kilograms and its value.
QString DescricaoItem(const QString &produto, qint64 pesoGramas, qint64 valorCentavos)
{
    // Cutting and then padding gives each product name exactly 20 characters, so short and long
    // names take the same width. The closing bar separates the items once LePedido has joined
    // them.
    return produto.left(20).leftJustified(20, u' ') + QStringLiteral(" - ") + FormataDecimal(pesoGramas, 3)
           + QStringLiteral("(KG) - R$") + FormataDecimal(valorCentavos, 2) + u'|';
}

// Reads the order in two steps, the header row and then its items, from which the total weight and
// the description are built. The result is a snapshot: the checks, the request body and the
// routine that applies the reply all work from it, even after the remote call.
DadosPedido LePedido(Database &sessao, const QString &AIdPedido)
{
    Query q(sessao);
    q.SQL->SetText(QString::fromUtf8(SqlPedido));
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(NumeroPedido(AIdPedido));
    q.Open();
    // Stops an unknown order here, before any field is read or any request is sent; Executa
    // returns this text to its caller.
    if (q.IsEmpty())
        throw Exception(QStringLiteral("Pedido não foi encontrado, Verifique."));

    DadosPedido pedido;
    pedido.numeroPedido = q.FieldByName(QStringLiteral("numero_pedido")).AsLargeInt();
    pedido.sequencialPedido = q.FieldByName(QStringLiteral("sequencial_pedido")).AsLargeInt();
    pedido.idLink = q.FieldByName(QStringLiteral("id_link")).AsString();
    pedido.orderNumberLink = q.FieldByName(QStringLiteral("order_number_link")).AsString();
    pedido.situacao = q.FieldByName(QStringLiteral("situacao")).AsString();
    pedido.cartaoSituacao = q.FieldByName(QStringLiteral("cartao_situacao")).AsString();
    pedido.tipoIntegracaoApi = q.FieldByName(QStringLiteral("tipo_integracao_api")).AsInteger();
    pedido.idIntegracaoApi = q.FieldByName(QStringLiteral("id_integracao_api")).AsLargeInt();
    pedido.valorTotal = q.FieldByName(QStringLiteral("valor_total")).AsLargeInt();
    pedido.valorEnviado = q.FieldByName(QStringLiteral("valor_enviado")).AsLargeInt();
    pedido.valorTotalNota = q.FieldByName(QStringLiteral("valor_total_nota")).AsLargeInt();

    Query itens(sessao);
    itens.SQL->SetText(QString::fromUtf8(SqlItensPedido));
    itens.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(pedido.sequencialPedido);
    itens.Open();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const qint64 peso = itens.FieldByName(QStringLiteral("peso")).AsLargeInt();
        // The total adds the same rounded grams that the item's text shows, so the link's weight
        // agrees with its description: items of 1500 and 2250 give 3750.
        pedido.peso += peso;
        pedido.descricaoProdutos += DescricaoItem(itens.FieldByName(QStringLiteral("descricao")).AsString(), peso,
                                                  itens.FieldByName(QStringLiteral("valor")).AsLargeInt());
    }
    // The cut comes after all items are joined, so the last one kept may end in the middle, while
    // the weight still covers every item. An item's text takes at least 42 characters, so at most
    // twelve whole items fit.
    pedido.descricaoProdutos = pedido.descricaoProdutos.left(512);
    return pedido;
}

// The link's body; "showDescription" only when the link is created.
Json CorpoLink(const DadosPedido &pedido, bool criacao)
{
    const QString numero = QString::number(pedido.numeroPedido);
    Json corpo = Json::object();
    corpo["Type"] = "Asset";
    corpo["name"] = (QStringLiteral("Pedido (") + numero + u')').toStdString();
    corpo["description"] = pedido.descricaoProdutos.toStdString();
    if (criacao)
        corpo["showDescription"] = "true";
    // Price and weight travel as text holding whole cents and grams, without a decimal separator:
    // 150.25 is sent as "15025" and 3.75 kg as "3750".
    corpo["price"] = std::to_string(pedido.valorTotal);
    corpo["weight"] = std::to_string(pedido.peso);
    corpo["shipping"] = Json{{"type", "Free"}};
    corpo["SoftDescriptor"] = (QStringLiteral("Pedido") + numero).toStdString();
    return corpo;
}

// --- Reading the acquirer's replies ----------------------------------------------------

Json LeObjeto(const QString &retorno)
{
    // Tested before parsing so that a blank reply gets its own message.
    if (retorno.trimmed().isEmpty())
        throw Exception(RetornoVazio);
    const Json objeto = JsonDoTexto(retorno);
    // The routines that follow look members up by name, so an array or a bare value is refused
    // here with the reply's text in the message.
    if (!objeto.is_object())
        throw Exception(QStringLiteral("Retorno da API fora do padrão esperado: ") + retorno);
    return objeto;
}

// Treats an absent member, a null member and a parent that is not an object alike, so callers need
// a single test. The pointer leads into objeto and holds only while that object lives unchanged;
// callers therefore keep the parsed reply in a local variable.
const Json *Membro(const Json &objeto, const char *nome)
{
    if (!objeto.is_object())
        return nullptr;
    const auto it = objeto.find(nome);
    return it == objeto.end() || it->is_null() ? nullptr : &*it;
}

// Raises when Membro finds nothing, and this includes a member present with null. The reference
// has the same lifetime as objeto.
const Json &MembroObrigatorio(const Json &objeto, const char *nome)
{
    const Json *valor = Membro(objeto, nome);
    if (!valor)
        throw Exception(QStringLiteral("Campo \"%1\" não encontrado no retorno da API.").arg(QLatin1String(nome)));
    return *valor;
}

// Gives empty text for a missing member, which SetTextoOuNulo later stores as NULL.
QString TextoDe(const Json *valor)
{
    return valor ? JsonValorTexto(*valor) : QString();
}

// A whole number given as a JSON number or as its text.
qint64 InteiroDe(const Json &valor, const char *nome)
{
    // Whole numbers are taken first because is_number is true for them as well, and a trip through
    // double would lose exactness above 2^53.
    if (valor.is_number_integer())
        return valor.get<qint64>();
    // A number with a fraction is rounded: 1500.0 gives 1500 and 1500.5 gives 1501.
    if (valor.is_number())
        return qRound64(valor.get<double>());
    bool ok = false;
    // Text must be a plain whole number: "1500" is accepted, while "15.00" raises with the field's
    // name.
    const qint64 numero = JsonValorTexto(valor).trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Valor inválido no campo \"%1\" do retorno da API: %2")
                            .arg(QLatin1String(nome), JsonValorTexto(valor)));
    return numero;
}

// An ISO 8601 date and time of the acquirer, taken as UTC: a time with a zone
// is converted to UTC, a time without one is taken as written.
DateTime DataIso(const QString &texto)
{
    // The time, the seconds, the fraction and the zone are each optional, but a fraction needs
    // seconds. Groups 1 to 6 are year to second, 7 the fraction and 8 the zone. Parts that are
    // missing read as 0, so a bare date means midnight.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(Z|[+-]\d{2}:?\d{2})?$)"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch())
        throw Exception(QStringLiteral("Data inválida no retorno da API: ") + texto);
    // The fraction is cut or padded to three digits before it is read: ".5" becomes "500", that is
    // 500 ms and not 5, and ".1234567" becomes 123.
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    QDateTime momento(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                      QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms), Qt::UTC);
    // The pattern checks the digits alone, so a month 13 or an hour 25 gets this far and is
    // refused here.
    if (!momento.isValid())
        throw Exception(QStringLiteral("Data inválida no retorno da API: ") + texto);
    const QString zona = m.captured(8);
    if (!zona.isEmpty() && zona != QLatin1String("Z")) {
        // Removing the colon lets "+05:30" and "+0530" take the same path: "0530" gives (5 * 60 +
        // 30) * 60 = 19800 seconds.
        const QString digitos = QString(zona.mid(1)).remove(u':');
        const int segundos = (digitos.left(2).toInt() * 60 + digitos.mid(2).toInt()) * 60;
        // The sign is reversed because a zone ahead of UTC shows a later clock: 10:30-03:00 adds
        // 10800 seconds and becomes 13:30 UTC. The date moves along when the shift crosses
        // midnight.
        momento = momento.addSecs(zona.startsWith(u'+') ? -segundos : segundos);
    }
    const QDate d = momento.date();
    const QTime t = momento.time();
    return DateTime::fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

// --- Writing the order and its history ----------------------------------------------

struct LinhaHistorico {
    // The letters written here are "A" for a link stored, "P" for a payment found by link, "F" for
    // one found by order number, "V" for a capture and "C" for a cancellation or denial.
    // AutorizacaoVigente takes validity from the "A" rows alone, so a change of that letter
    // affects it.
    QString operacao;
    // Left unset, this and the other optional values are stored as NULL, which keeps "not known"
    // apart from a real date or a real zero.
    std::optional<DateTime> dataEvento;
    std::optional<DateTime> vigencia;
    std::optional<qint64> valorCentavos;
    int status = 0;
    QString link, bandeira, codigoAutorizacao;
};

// Stores empty text as NULL. The updates build on this: coalesce(:situacao, situacao) keeps the
// column's present value when the parameter is NULL, whereas an empty string would overwrite it.
void SetTextoOuNulo(Param &p, const QString &texto)
{
    p.SetAsString(texto);
    if (texto.isEmpty())
        p.Clear();
}

// Opens no transaction of its own. Its callers call it inside the one that also changes the order,
// so the history row and the order's new state are committed together.
void InsereHistorico(TQuorvaneCheckoutConn &conexao, qint64 sequencialPedido, const LinhaHistorico &h)
{
    // The sequence value is carried and bound as a double, which holds whole numbers exactly up to
    // 2^53. SqlPedido orders by this id to find the newest row.
    const double id = conexao.RetornaProximoSequencial(QStringLiteral("kavro_ven.sq_historico_transacao_cartao"));
    Query q(conexao.FDConnection);
    q.SQL->SetText(QStringLiteral(R"(INSERT INTO kavro_ven.historico_transacao_cartao
    (id_historico_transacao_cartao, sequencial_pedido, operacao, data, data_evento, vigencia_autorizacao,
     valor, status, link_preautorizacao, bandeira, codigo_autorizacao)
VALUES (:id, :sequencial_pedido, :operacao, :data, :data_evento, :vigencia_autorizacao,
     :valor, :status, :link_preautorizacao, :bandeira, :codigo_autorizacao))"));
    q.ParamByName(QStringLiteral("id")).SetAsFloat(id);
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(sequencialPedido);
    q.ParamByName(QStringLiteral("operacao")).SetAsString(h.operacao);
    q.ParamByName(QStringLiteral("data")).SetAsDateTime(DateTime::now());
    // The default date is a placeholder for the binding; Clear replaces it with NULL when there is
    // no event date. The validity and the amount below follow the same pattern.
    Param &evento = q.ParamByName(QStringLiteral("data_evento")).SetAsDateTime(h.dataEvento.value_or(DateTime()));
    if (!h.dataEvento)
        evento.Clear();
    Param &vigencia = q.ParamByName(QStringLiteral("vigencia_autorizacao")).SetAsDateTime(h.vigencia.value_or(DateTime()));
    if (!h.vigencia)
        vigencia.Clear();
    // A row without an amount, such as the one for a deleted link, holds NULL, and SqlPedido then
    // reads valor_enviado as 0 while that row is the newest.
    Param &valor = q.ParamByName(QStringLiteral("valor")).SetAsCurrency(Currency::fromCents(h.valorCentavos.value_or(0)));
    if (!h.valorCentavos)
        valor.Clear();
    q.ParamByName(QStringLiteral("status")).SetAsInteger(h.status);
    SetTextoOuNulo(q.ParamByName(QStringLiteral("link_preautorizacao")), h.link);
    SetTextoOuNulo(q.ParamByName(QStringLiteral("bandeira")), h.bandeira);
    SetTextoOuNulo(q.ParamByName(QStringLiteral("codigo_autorizacao")), h.codigoAutorizacao);
    q.ExecSQL();
}

// Changes the card situation alone and leaves the order's situacao as it is. It expects the
// caller's transaction to be open.
void AtualizaCartaoSituacao(TQuorvaneCheckoutConn &conexao, qint64 sequencialPedido, const QString &cartaoSituacao)
{
    Query q(conexao.FDConnection);
    q.SQL->SetText(QStringLiteral(R"(UPDATE kavro_ven.pedido
   SET cartao_situacao = :cartao_situacao
 WHERE sequencial_pedido = :sequencial_pedido)"));
    q.ParamByName(QStringLiteral("cartao_situacao")).SetAsString(cartaoSituacao);
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(sequencialPedido);
    q.ExecSQL();
}

// What a payment status leaves in the order: the order's situation, its card
// situation and the history operation; nothing for a payment still open.
struct EfeitoStatus {
    QString situacao, cartaoSituacao, operacao;
};
// The codes are those of RetornaStatusTransacao. The caller chooses the history letter for an
// authorised or paid status, "P" by link and "F" by order number; the other outcomes use "C".
// Codes 1 and 6, and 0 for an unknown word, give nothing, and the callers then write nothing.
std::optional<EfeitoStatus> EfeitoDoStatus(int codigo, const QString &operacaoAutorizada)
{
    switch (codigo) {
    case 2:
    case 7:
        return EfeitoStatus{QStringLiteral("A"), QStringLiteral("A"), operacaoAutorizada};
    case 3:
        // A denial cancels the order as the next cases do, but its card situation is "R", which
        // keeps it distinct from an expired, cancelled or charged-back payment.
        return EfeitoStatus{QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("C")};
    case 4:
    case 5:
    case 8:
        return EfeitoStatus{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("C")};
    default:
        return std::nullopt;
    }
}

// A link created, updated or read ("I", "U", "G"), or deleted ("D").
void GravaRetornoLink(TQuorvaneCheckoutConn &conexao, const DadosPedido &pedido, const QString &retorno,
                      bool exclusao)
{
    // All values are taken from the reply before the transaction opens, so a malformed reply
    // raises with nothing written. For a deletion the reply is not read at all, and an empty one
    // is accepted.
    QString idLink, urlLink;
    std::optional<qint64> valor;
    std::optional<DateTime> vigencia;
    if (!exclusao) {
        const Json objeto = LeObjeto(retorno);
        idLink = TextoDe(Membro(objeto, "id"));
        urlLink = TextoDe(Membro(objeto, "shortUrl"));
        valor = InteiroDe(MembroObrigatorio(objeto, "price"), "price");
        const Json *expiracao = Membro(objeto, "expirationDate");
        // Without a date from the acquirer the validity is 360 / 24 = 15 days from now.
        vigencia = expiracao ? DataIso(JsonValorTexto(*expiracao)) : DateTime::now() + VigenciaPadraoDias;
    }

    // Covers the order's update, the history row and, unless the link was deleted, the
    // notification, all committed at the end.
    ScopedTransaction transacao(conexao.FDConnection);
    Query q(conexao.FDConnection);
    q.SQL->SetText(QStringLiteral(R"(UPDATE kavro_ven.pedido
   SET id_link = :id_link,
       url_link = :url_link,
       situacao = coalesce(:situacao, situacao),
       cartao_situacao = :cartao_situacao
 WHERE sequencial_pedido = :sequencial_pedido)"));
    // After a deletion both link columns become NULL, so ExigeIdLink refuses later operations on
    // that link until a new one is created.
    SetTextoOuNulo(q.ParamByName(QStringLiteral("id_link")), idLink);
    SetTextoOuNulo(q.ParamByName(QStringLiteral("url_link")), urlLink);
    // NULL on deletion makes the coalesce keep the order's situation; otherwise it becomes "E".
    SetTextoOuNulo(q.ParamByName(QStringLiteral("situacao")), exclusao ? QString() : QStringLiteral("E"));
    q.ParamByName(QStringLiteral("cartao_situacao")).SetAsString(exclusao ? QStringLiteral("C") : QStringLiteral("P"));
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(pedido.sequencialPedido);
    q.ExecSQL();

    LinhaHistorico h;
    h.operacao = exclusao ? QStringLiteral("C") : QStringLiteral("A");
    h.dataEvento = DateTime::now();
    h.vigencia = vigencia;
    h.valorCentavos = valor;
    // These are codes of the RetornaStatusTransacao table: 5 is cancelled and 1 is pending, since
    // a link by itself is not yet a payment.
    h.status = exclusao ? 5 : 1;
    h.link = urlLink;
    InsereHistorico(conexao, pedido.sequencialPedido, h);

    // Runs for a link created, updated or read, as all three come here with exclusao false. The
    // function is called through a SELECT, so Open executes it.
    if (!exclusao) {
        Query notificacao(conexao.FDConnection);
        notificacao.SQL->SetText(
            QStringLiteral("SELECT kavro_ven.pkg_pedido__inserir_notificacao_link_pgto(:sequencial_pedido)"));
        notificacao.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(pedido.sequencialPedido);
        notificacao.Open();
    }
    transacao.Commit();
}

// The payments made through the link: the first order of the reply.
void GravaRetornoPagamentosLink(TQuorvaneCheckoutConn &conexao, const DadosPedido &pedido, const QString &retorno)
{
    const Json objeto = LeObjeto(retorno);
    const Json *pedidos = Membro(objeto, "orders");
    // A link nobody has paid yet has no orders. This is not an error: nothing is written and
    // Executa still returns "OK".
    if (!pedidos || !pedidos->is_array() || pedidos->empty())
        return;
    const Json &primeiro = pedidos->front();
    // May be empty; the coalesce in the update then keeps the order number already stored. This is
    // the number that capture, void and the query by order number need.
    const QString orderNumber = TextoDe(Membro(primeiro, "orderNumber"));
    const Json &pagamento = MembroObrigatorio(primeiro, "payment");
    const DateTime evento = DataIso(JsonValorTexto(MembroObrigatorio(pagamento, "createdDate")));
    const int codigo = TCieloCheckout::RetornaStatusTransacao(JsonValorTexto(MembroObrigatorio(pagamento, "status")));
    const qint64 valor = InteiroDe(MembroObrigatorio(pagamento, "price"), "price");
    const std::optional<EfeitoStatus> efeito = EfeitoDoStatus(codigo, QStringLiteral("P"));
    // Returning before the replication mode is enabled leaves nothing to undo for a payment still
    // open.
    if (!efeito)
        return;

    Database &sessao = conexao.FDConnection;
    Query q(sessao);
    // The mode is enabled outside the transaction, so ending the transaction is not relied on to
    // reset it. Both ways out below disable it explicitly on the same connection, and a return
    // added in between would have to do so too.
    q.SQL->SetText(QStringLiteral("SELECT kavro.pkg_rpl__enable_replication_mode()"));
    q.Open();
    try {
        // Declared inside the try so that it is destroyed before the handler runs; the disabling
        // call is then made after the transaction object is gone.
        ScopedTransaction transacao(sessao);
        q.SQL->SetText(QStringLiteral(R"(UPDATE kavro_ven.pedido
   SET order_number_link = coalesce(:order_number_link, order_number_link),
       situacao = :situacao,
       cartao_situacao = :cartao_situacao,
       data_alteracao = :data_alteracao
 WHERE sequencial_pedido = :sequencial_pedido)"));
        SetTextoOuNulo(q.ParamByName(QStringLiteral("order_number_link")), orderNumber);
        q.ParamByName(QStringLiteral("situacao")).SetAsString(efeito->situacao);
        q.ParamByName(QStringLiteral("cartao_situacao")).SetAsString(efeito->cartaoSituacao);
        q.ParamByName(QStringLiteral("data_alteracao")).SetAsDateTime(DateTime::now());
        q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(pedido.sequencialPedido);
        q.ExecSQL();

        LinhaHistorico h;
        h.operacao = efeito->operacao;
        h.dataEvento = evento;
        h.vigencia = DateTime::now() + VigenciaPadraoDias;
        h.valorCentavos = valor;
        h.status = codigo;
        InsereHistorico(conexao, pedido.sequencialPedido, h);
        transacao.Commit();
    } catch (...) {
        q.SQL->SetText(QStringLiteral("SELECT kavro.pkg_rpl__disable_replication_mode()"));
        q.Open();
        // Passes the error on, so Executa reports the failed write instead of "OK".
        throw;
    }
    q.SQL->SetText(QStringLiteral("SELECT kavro.pkg_rpl__disable_replication_mode()"));
    q.Open();
}

// The payment of the checkout order number.
void GravaRetornoPagamentoPedido(TQuorvaneCheckoutConn &conexao, const DadosPedido &pedido, const QString &retorno)
{
    const Json objeto = LeObjeto(retorno);
    const Json *carrinho = Membro(objeto, "cart");
    const Json *itens = carrinho ? Membro(*carrinho, "items") : nullptr;
    // The amount comes from the first item of the cart, so a reply without items raises instead of
    // recording a payment with no value. An item that merely lacks "unitPrice" counts as 0.
    if (!itens || !itens->is_array() || itens->empty())
        throw Exception(QStringLiteral("Retorno da API sem os itens do pedido (\"cart\", \"items\")."));
    const Json *precoUnitario = Membro(itens->front(), "unitPrice");
    const qint64 valor = precoUnitario ? InteiroDe(*precoUnitario, "unitPrice") : 0;

    const Json &pagamento = MembroObrigatorio(objeto, "payment");
    const DateTime evento = DataIso(JsonValorTexto(MembroObrigatorio(pagamento, "createdDate")));
    // The validity counts 15 days from the moment the payment finished, unlike the query by link,
    // which counts them from now.
    const DateTime vigencia = DataIso(JsonValorTexto(MembroObrigatorio(pagamento, "finishedDate"))) + VigenciaPadraoDias;
    const int codigo = TCieloCheckout::RetornaStatusTransacao(JsonValorTexto(MembroObrigatorio(pagamento, "status")));
    const std::optional<EfeitoStatus> efeito = EfeitoDoStatus(codigo, QStringLiteral("F"));
    if (!efeito)
        return;

    ScopedTransaction transacao(conexao.FDConnection);
    // Compares with the situation read before the request and skips an update that would change
    // nothing. The history row is added either way, so each query of a settled payment leaves one.
    // The order's situacao is not touched here.
    if (pedido.cartaoSituacao != efeito->cartaoSituacao)
        AtualizaCartaoSituacao(conexao, pedido.sequencialPedido, efeito->cartaoSituacao);
    LinhaHistorico h;
    h.operacao = efeito->operacao;
    h.dataEvento = evento;
    h.vigencia = vigencia;
    h.valorCentavos = valor;
    h.status = codigo;
    h.bandeira = TextoDe(Membro(pagamento, "brand"));
    h.codigoAutorizacao = TextoDe(Membro(pagamento, "authorizationCode"));
    InsereHistorico(conexao, pedido.sequencialPedido, h);
    transacao.Commit();
}

// A capture (captura) or a void of the invoiced amount.
void GravaRetornoTransacao(TQuorvaneCheckoutConn &conexao, const DadosPedido &pedido, const QString &retorno,
                           bool captura)
{
    const Json objeto = LeObjeto(retorno);
    // This reply gives the status as a number, not as a word, so it is read directly and does not
    // pass through RetornaStatusTransacao.
    const int codigo = int(InteiroDe(MembroObrigatorio(objeto, "status"), "status"));
    if (captura) {
        QString motivo;
        switch (codigo) {
        case 1:
        case 6:
            motivo = QStringLiteral("Transação em processamento");
            break;
        case 3:
            motivo = QStringLiteral("Transação não autorizada");
            break;
        case 4:
            motivo = QStringLiteral("Transação expirada");
            break;
        case 5:
            motivo = QStringLiteral("Transação cancelada pelo logista");
            break;
        case 8:
            motivo = QStringLiteral("Transação cancelada pelo cliente");
            break;
        default:
            break;
        }
        // Raising before the transaction leaves the order and its history untouched when the
        // capture did not succeed. Of the codes 1 to 8, only 2 and 7 get past this point.
        if (!motivo.isEmpty())
            throw Exception(QStringLiteral("Erro ao capturar a transação: ") + motivo);
    }
    if (codigo < 1 || codigo > 8)
        return;

    ScopedTransaction transacao(conexao.FDConnection);
    AtualizaCartaoSituacao(conexao, pedido.sequencialPedido, captura ? QStringLiteral("A") : QStringLiteral("C"));
    LinhaHistorico h;
    h.operacao = captura ? QStringLiteral("V") : QStringLiteral("C");
    h.dataEvento = DateTime::now();
    // Records the invoiced amount, which becomes the valor_enviado of the next read. With 10000
    // sent and 8000 captured, later operations see 8000 as the amount sent.
    h.valorCentavos = pedido.valorTotalNota;
    h.status = codigo;
    InsereHistorico(conexao, pedido.sequencialPedido, h);
    transacao.Commit();
}

// --- Token -----------------------------------------------------------------------

// A new token through the API's resource "Token" (Basic credentials), on a
// connection of its own; the exchange is not logged. Returns "OK" with the
// token and its validity, the request's error when the request failed, or
// an empty text when no usable token came (no resource, no "access_token"
// or "expires_in" in the reply).
QString GeraToken(const QString &idApi, const QString &AIdPedido, QString &token, DateTime &validade)
{
    TQuorvaneCheckoutConn conexao;
    if (!conexao.RecursoHabilitado(idApi, QStringLiteral("Token")))
        return QString();
    int status = 0;
    QString retorno;
    const QString resultado =
        conexao.RequestJson(idApi, QStringLiteral("I"), conexao.RetornaNomeServico(idApi, QStringLiteral("Token")),
                            QString(), AIdPedido, Json::object(), QString(), status, retorno, QStringLiteral("I"),
                            TAutenticacao::BASIC);
    if (resultado != QLatin1String("OK"))
        return resultado;
    // Membro returns nullptr for anything but an object, so a reply that cannot be used falls into
    // the empty result below without raising.
    const Json objeto = JsonDoTextoOuNada(retorno);
    const Json *acesso = Membro(objeto, "access_token");
    const Json *expira = Membro(objeto, "expires_in");
    // The HTTP status is checked as well, so an error reply that came with the result "OK" is not
    // taken for a token.
    if (status < 200 || status > 299 || !acesso || !expira || JsonValorTexto(*acesso).isEmpty())
        return QString();
    token = JsonValorTexto(*acesso);
    // "expires_in" is in seconds and DateTime counts in days: 43200 / 86400.0 adds half a day.
    validade = DateTime::now() + double(InteiroDe(*expira, "expires_in")) / 86400.0;
    return QStringLiteral("OK");
}

// The API's cached token, renewed once the workstation's clock reached its
// validity. A failed renewal leaves the cache as it was and fails the
// operation: with the token request's error when the request failed, else
// with "Falha ao gerar novo token.".
void ValidaToken(TQuorvaneCheckoutConn &conexao, const QString &idApi, const QString &AIdPedido)
{
    // An API row that is not found is handled like an expired token: a new one is requested.
    const std::optional<DadosApi> api = LeApiPorId(conexao.FDConnection, idApi.toLongLong());
    if (api && TokenValido(api->validadeToken, DateTime::now()))
        return;
    QString token;
    DateTime validade;
    QString resultado;
    // An exception is turned into the empty result, so it ends in the general message below. Only
    // an error text returned by GeraToken reaches the user as it is.
    try {
        resultado = GeraToken(idApi, AIdPedido, token, validade);
    } catch (const std::exception &) {
        resultado.clear();
    }
    if (resultado.isEmpty())
        throw Exception(QStringLiteral("Falha ao gerar novo token."));
    if (resultado != QLatin1String("OK"))
        throw Exception(resultado);
    try {
        // The new token is not returned to Executa, whose request names just the API and OAUTH2.
        // The token must therefore be stored before that request, and a failed store fails the
        // operation.
        GravaTokenApi(conexao.FDConnection, idApi.toDouble(), token, validade);
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Falha ao gerar novo token."));
    }
}

// The order's last pre-authorisation still holds (its validity, or the
// delivery date when there is none, has not passed on the server's clock).
bool AutorizacaoVigente(TQuorvaneCheckoutConn &conexao, qint64 sequencialPedido)
{
    // The operacao test stands in the join and not in the WHERE, so an order without "A" rows
    // keeps its row and falls back to the delivery date. Where there are several, max takes the
    // latest validity, cut to the start of its day.
    Query q(conexao.FDConnection);
    q.SQL->SetText(QStringLiteral(R"(SELECT coalesce(max(date_trunc('day', h.vigencia_autorizacao)), p.data_entrega)
           >= kavro.sysdate() AS vigente
  FROM kavro_ven.pedido p
  LEFT JOIN kavro_ven.historico_transacao_cartao h
         ON h.sequencial_pedido = p.sequencial_pedido
        AND h.operacao = 'A'
 WHERE p.sequencial_pedido = :sequencial_pedido
 GROUP BY p.data_entrega)"));
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(sequencialPedido);
    q.Open();
    // An order not found, or one with neither a validity nor a delivery date, counts as no longer
    // valid.
    return !q.IsEmpty() && !q.Fields(0).IsNull() && q.Fields(0).AsBoolean();
}

void AtualizaPercentualPreAutorizacao(TQuorvaneCheckoutConn &conexao, const QString &AIdPedido)
{
    // An empty or "0" order number is skipped quietly; LePedido, which Executa calls next, is what
    // reports a missing order.
    if (AIdPedido.isEmpty() || AIdPedido == QLatin1String("0"))
        return;
    Query q(conexao.FDConnection);
    q.SQL->SetText(QStringLiteral("SELECT kavro_ven.pkg_pedido__atualiza_perc_pre_autorizacao(:p_sequencial_pedido)"));
    q.ParamByName(QStringLiteral("p_sequencial_pedido")).SetAsLargeInt(NumeroPedido(AIdPedido));
    q.Open();
}

// --- Checks before a request ----------------------------------------------------------

void ExigeIdLink(const DadosPedido &p)
{
    if (p.idLink.trimmed().isEmpty())
        throw Exception(QStringLiteral("ID Link Checkout Cielo não localizado, Verifique."));
}

void ExigeOrderNumber(const DadosPedido &p)
{
    if (p.orderNumberLink.isEmpty())
        throw Exception(QStringLiteral("Order Number Link não gerado para o pedido, Verifique."));
}

void ExigeValorEnviado(const DadosPedido &p)
{
    // Both amounts are whole cents, so the comparison is exact: 10000 sent against 12000 invoiced
    // raises, while an equal or smaller invoice passes.
    if (p.valorEnviado < p.valorTotalNota)
        throw Exception(QStringLiteral(
            "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."));
}

void ExigeTransacaoAtiva(const DadosPedido &p)
{
    if (p.cartaoSituacao == QLatin1String("C"))
        throw Exception(QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique."));
}

// The order number's sub-path: "/capture" or "/void", with "?amount=" and the
// invoiced amount when only a part of the amount sent is taken.
QString SubCaminhoTransacao(const DadosPedido &p, const QString &acao)
{
    // With 10000 sent and 8000 invoiced the path ends in "/capture?amount=8000"; with both at
    // 10000 it ends in "/capture". ExigeValorEnviado has run by then, so the amount named is not
    // above the amount sent.
    QString caminho = EncodeUrlComponent(p.orderNumberLink) + u'/' + acao;
    if (p.valorEnviado != p.valorTotalNota)
        caminho += QStringLiteral("?amount=") + QString::number(p.valorTotalNota);
    return caminho;
}

} // namespace

// One operation of the client: its name (also the name of its resource),
// the letter of its method and log, its checks, the sub-path, the body and
// the routine that applies the reply.
struct TCieloCheckout::Operacao {
    // Used as the key to find the resource and its service path, so it must match the registered
    // resource name exactly as the methods below write it.
    QString nome;
    QString letra;
    bool criacao = false;          // the pre-authorisation share is applied first
    bool verificaVigencia = false; // a vanished link may mean an expired payment
    bool exigeRecurso = false;     // nothing may change without the remote call
    // This check, the sub-path and the body may be left empty: Executa then skips the check, sends
    // no sub-path or sends an empty object.
    std::function<void(const DadosPedido &)> verifica;
    std::function<QString(const DadosPedido &)> subCaminho;
    std::function<Json(const DadosPedido &)> corpo;
    // Must be set, as Executa calls it without testing it. It runs after the remote call, with the
    // order as it was read before that call.
    std::function<void(TQuorvaneCheckoutConn &, const DadosPedido &, const QString &)> aplica;
};

TCieloCheckout::TCieloCheckout() = default;
TCieloCheckout::~TCieloCheckout() = default;

// Shared path of the operations. The return value is "OK" or an error text, and exceptions do not
// leave the method, so a caller must compare the result with "OK". AJsonRetorno receives the
// reply.
QString TCieloCheckout::Executa(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno)
{
    try {
        TQuorvaneCheckoutConn conexao;
        // Must come before LePedido, which reads the amount to pre-authorise; in the reverse order
        // the link would be created with the amount from before the update.
        if (operacao.criacao)
            AtualizaPercentualPreAutorizacao(conexao, AIdPedido);
        const DadosPedido pedido = LePedido(conexao.FDConnection, AIdPedido);
        if (pedido.tipoIntegracaoApi != 1)
            throw Exception(QStringLiteral("Espécie de Cobrança não configurada para Checkout Cielo, Verifique."));
        // Runs before the token and the request, so a refused operation has no effect at the
        // acquirer.
        if (operacao.verifica)
            operacao.verifica(pedido);

        const QString idApi = QString::number(pedido.idIntegracaoApi);
        QString resultado = QStringLiteral("OK");
        // Without the resource and without exigeRecurso no request is sent, the result stays "OK"
        // and aplica gets AJsonRetorno as the caller passed it. If that is empty, LeObjeto raises.
        // A deletion does not read the reply, so it has no such stop and needs exigeRecurso.
        if (conexao.RecursoHabilitado(idApi, operacao.nome)) {
            ValidaToken(conexao, idApi, AIdPedido);
            const QString caminho = conexao.RetornaNomeServico(idApi, operacao.nome);
            // The second operand queries the database, and the short circuit spares that query for
            // operations that do not check validity.
            const bool vigente = operacao.verificaVigencia && AutorizacaoVigente(conexao, pedido.sequencialPedido);
            int status = 0;
            resultado = conexao.RequestJson(
                idApi, operacao.letra, caminho, operacao.nome, AIdPedido,
                operacao.corpo ? operacao.corpo(pedido) : Json::object(),
                operacao.subCaminho ? operacao.subCaminho(pedido) : QString(), status, AJsonRetorno, operacao.letra,
                TAutenticacao::OAUTH2, operacao.verificaVigencia, vigente);
        } else if (operacao.exigeRecurso) {
            throw Exception(QStringLiteral("Recurso %1 não cadastrado na integração, Verifique.").arg(operacao.nome));
        }
        // Any other result is an error text: it is returned as it is and the order stays
        // unchanged.
        if (resultado == QLatin1String("OK"))
            operacao.aplica(conexao, pedido, AJsonRetorno);
        return resultado;
    } catch (const Exception &e) {
        // This also catches a failure inside aplica. By then the remote call has already been
        // made, so an error text does not prove that nothing changed at the acquirer.
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido na operação %1.").arg(operacao.nome);
    }
}

namespace {

auto AplicaLink(bool exclusao)
{
    // The flag is captured by value because the function object outlives this call: Executa runs
    // it after the reply has arrived.
    return [exclusao](TQuorvaneCheckoutConn &c, const DadosPedido &p, const QString &r) {
        GravaRetornoLink(c, p, r, exclusao);
    };
}

auto AplicaTransacao(bool captura)
{
    return [captura](TQuorvaneCheckoutConn &c, const DadosPedido &p, const QString &r) {
        GravaRetornoTransacao(c, p, r, captura);
    };
}

QString SubCaminhoLink(const DadosPedido &p)
{
    // Trimmed in the same way as in ExigeIdLink, so the id that was checked is the id that is
    // sent.
    return EncodeUrlComponent(p.idLink.trimmed());
}

} // namespace

QString TCieloCheckout::CriarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // Needs no link id and sets no check, so an order that already has a link is not refused here;
    // the id and url in the reply replace those stored.
    return Executa({.nome = QStringLiteral("CriarLinkPagamento"), .letra = QStringLiteral("I"), .criacao = true,
                    .corpo = [](const DadosPedido &p) { return CorpoLink(p, true); }, .aplica = AplicaLink(false)},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::AtualizarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // The reply is applied as for a new link: the order returns to situation "E" and card
    // situation "P", and a new "A" row carries the updated price and validity.
    return Executa({.nome = QStringLiteral("AtualizarLinkPagamento"), .letra = QStringLiteral("U"),
                    .verifica = ExigeIdLink, .subCaminho = SubCaminhoLink,
                    .corpo = [](const DadosPedido &p) { return CorpoLink(p, false); }, .aplica = AplicaLink(false)},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ExcluirLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // The order may only say cancelled once the acquirer deleted the link: a
    // link left at the acquirer stays payable.
    return Executa({.nome = QStringLiteral("ExcluirLinkPagamento"), .letra = QStringLiteral("D"), .exigeRecurso = true,
                    .verifica = ExigeIdLink, .subCaminho = SubCaminhoLink, .aplica = AplicaLink(true)},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // More than a read: the reply refreshes the stored link, resets the two situations and adds a
    // history row, just as an update does.
    return Executa({.nome = QStringLiteral("ConsultarLinkPagamento"), .letra = QStringLiteral("G"),
                    .verifica = ExigeIdLink, .subCaminho = SubCaminhoLink, .aplica = AplicaLink(false)},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarPagamentoIDLink(const QString &AIdPedido, QString &AJsonRetorno)
{
    // The one operation that sets verificaVigencia, so RequestJson also learns whether the
    // pre-authorisation still holds. Its reply supplies the order number for the three operations
    // that follow.
    return Executa({.nome = QStringLiteral("ConsultarPagamentoIDLink"), .letra = QStringLiteral("G"),
                    .verificaVigencia = true, .verifica = ExigeIdLink,
                    .subCaminho = [](const DadosPedido &p) { return SubCaminhoLink(p) + QStringLiteral("/payments"); },
                    .aplica = GravaRetornoPagamentosLink},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const QString &AIdPedido, QString &AJsonRetorno)
{
    // Works from order_number_link, so ConsultarPagamentoIDLink must have stored that number
    // first; otherwise ExigeOrderNumber raises before any request.
    return Executa({.nome = QStringLiteral("ConsultarPagamentoCheckoutOrderNumber"), .letra = QStringLiteral("G"),
                    .verifica = ExigeOrderNumber,
                    .subCaminho = [](const DadosPedido &p) { return EncodeUrlComponent(p.orderNumberLink); },
                    .aplica = GravaRetornoPagamentoPedido},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::CapturarTransacao(const QString &AIdPedido, QString &AJsonRetorno)
{
    return Executa({.nome = QStringLiteral("CapturarTransacao"), .letra = QStringLiteral("U"),
                    .verifica = [](const DadosPedido &p) {
                        // A missing order number is reported before the amounts are compared. An
                        // invoice above the amount sent is refused, so a capture takes all of that
                        // amount or a part of it.
                        ExigeOrderNumber(p);
                        ExigeValorEnviado(p);
                    },
                    .subCaminho = [](const DadosPedido &p) { return SubCaminhoTransacao(p, QStringLiteral("capture")); },
                    .aplica = AplicaTransacao(true)},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::CancelarTransacao(const QString &AIdPedido, QString &AJsonRetorno)
{
    return Executa({.nome = QStringLiteral("CancelarTransacao"), .letra = QStringLiteral("U"),
                    .verifica = [](const DadosPedido &p) {
                        ExigeOrderNumber(p);
                        // A card situation of "C" means the cancellation is already recorded, so a
                        // second void stops here without reaching the acquirer.
                        ExigeTransacaoAtiva(p);
                        ExigeValorEnviado(p);
                    },
                    .subCaminho = [](const DadosPedido &p) { return SubCaminhoTransacao(p, QStringLiteral("void")); },
                    .aplica = AplicaTransacao(false)},
                   AIdPedido, AJsonRetorno);
}

int TCieloCheckout::RetornaStatusTransacao(const QString &AStatus)
{
    static const QList<QPair<int, QStringList>> tabela = {
        {1, {QStringLiteral("PENDENTE"), QStringLiteral("PENDING")}},
        {2, {QStringLiteral("PAGO"), QStringLiteral("PAID")}},
        {3, {QStringLiteral("NEGADO"), QStringLiteral("DENIED")}},
        {4, {QStringLiteral("EXPIRADO"), QStringLiteral("EXPIRED")}},
        {5, {QStringLiteral("CANCELADO"), QStringLiteral("CANCELED"), QStringLiteral("ANULADO"), QStringLiteral("VOIDED")}},
        {6, {QStringLiteral("NÃO FINALIZADO"), QStringLiteral("NOT FINISHED")}},
        {7, {QStringLiteral("AUTORIZADO"), QStringLiteral("AUTHORIZED")}},
        {8, {QStringLiteral("CHARGEBACK")}},
    };
    // Upper case makes "Paid" match "PAID" and give 2. The text is not trimmed, and the whole word
    // must match.
    const QString texto = AStatus.toUpper();
    for (const auto &[codigo, textos] : tabela)
        if (textos.contains(texto))
            return codigo;
    // An unknown word gives 0, which EfeitoDoStatus treats like an open payment, so a new status
    // of the acquirer changes nothing in the order.
    return 0;
}

namespace {

// Searches depth first and returns the first match, so a nested member can win over a later one at
// the outer level. In {"payment":{"status":"Paid"}} the name "STATUS" finds "Paid". A member that
// is itself an object or array is searched but does not match by its own name.
std::optional<QString> ProcuraPar(const Json &objeto, const QString &nome)
{
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const Json &valor = it.value();
        if (valor.is_object()) {
            if (auto achado = ProcuraPar(valor, nome))
                return achado;
        } else if (valor.is_array()) {
            // Only the first element of an array is searched, and only when it is an object; later
            // elements and arrays of plain values are passed over.
            if (!valor.empty() && valor.front().is_object())
                if (auto achado = ProcuraPar(valor.front(), nome))
                    return achado;
        } else if (QString::fromStdString(it.key()).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
            // The key is compared trimmed and without regard to case, while nome is used as given.
            return JsonValorTexto(valor);
        }
    }
    return std::nullopt;
}

} // namespace

QString TCieloCheckout::getCamposJsonString(const QString &json, const QString &value)
{
    // Invalid JSON, a text that is not an object and a name that is not found all give the same
    // empty text, so a caller cannot tell them apart.
    try {
        const Json objeto = JsonDoTexto(json);
        if (!objeto.is_object())
            return QString();
        return ProcuraPar(objeto, value).value_or(QString());
    } catch (const std::exception &) {
        return QString();
    }
}
