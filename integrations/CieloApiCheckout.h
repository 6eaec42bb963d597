#pragma once

#include <QString>

class TQuorvaneCheckoutConn;

// Card payment links of the acquirer Cielo (checkout API).
//
// A sales order whose collection species is card checkout (its
// tipo_integracao_api is 1, its id_integracao_api the API row of the
// integration console) is paid through a payment link: the customer opens
// the link, the card is pre-authorised, and once the order is invoiced the
// amount is captured or the authorisation voided. Each operation below runs
// for one order on a checkout connection of its own (TQuorvaneCheckoutConn),
// with the API's bearer token (renewed through the API's resource "Token"
// once it has expired), and writes its outcome into the order
// (KAVRO_VEN.PEDIDO) and the card-transaction history
// (KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO).
//
// Every operation takes the order's SEQUENCIAL_PEDIDO as text and returns
// "OK" or an error text; none raises. AJsonRetorno receives the acquirer's
// raw reply. An operation whose resource the API does not register sends
// nothing and goes on with the reply the caller passed (the link's deletion
// alone refuses to go on without its resource).
//
// The fiscal document manager, for each invoiced card order, calls
// CapturarTransacao or ConsultarPagamentoCheckoutOrderNumber; after a
// consultation it reads the order's newest history row of OPERACAO 'F'
// (VIGENCIA_AUTORIZACAO, STATUS 2 or 7 accepted, VALOR).
class TCieloCheckout
{
public:
    TCieloCheckout();
    ~TCieloCheckout();
    TCieloCheckout(const TCieloCheckout &) = delete;
    TCieloCheckout &operator=(const TCieloCheckout &) = delete;

    // A new link for the order's amount to pre-authorise (after the
    // species' pre-authorisation share is applied to the order).
    QString CriarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    // The order's link brought up to date with the order.
    QString AtualizarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    // The link deleted at the acquirer; only then is it cleared from the
    // order, whose card situation becomes 'C'.
    QString ExcluirLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    // The link read back into the order.
    QString ConsultarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    // The payments made through the link; a link no longer found at the
    // acquirer after its authorisation lapsed is recorded as expired.
    QString ConsultarPagamentoIDLink(const QString &AIdPedido, QString &AJsonRetorno);
    // The payment of the order's checkout order number.
    QString ConsultarPagamentoCheckoutOrderNumber(const QString &AIdPedido, QString &AJsonRetorno);
    // Captures the invoiced amount (the sum of the order's receivable
    // titles); a part of the authorised amount when they differ. Refused
    // when the invoiced amount exceeds the amount sent for payment.
    QString CapturarTransacao(const QString &AIdPedido, QString &AJsonRetorno);
    // Voids the invoiced amount, with the same rule.
    QString CancelarTransacao(const QString &AIdPedido, QString &AJsonRetorno);

    // The status code of a payment status text of the acquirer (compared in
    // upper case): 1 pending, 2 paid, 3 denied, 4 expired, 5 cancelled,
    // 6 not finished, 7 authorised, 8 chargeback, 0 any other text.
    static int RetornaStatusTransacao(const QString &AStatus);

    // The value text of the first pair named `value` (trimmed, any case) of
    // a JSON object, searched depth first (objects inside, the first element
    // of arrays); empty when none or when the text is not a JSON object.
    static QString getCamposJsonString(const QString &json, const QString &value);

    struct Operacao;

private:
    QString Executa(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno);
};
