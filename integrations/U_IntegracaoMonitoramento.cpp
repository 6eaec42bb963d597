/*
 * Sends a shipment to a monitoring web service as a trip of deliveries, invoices and items, or
 * cancels one already sent. Both operations first read the company's parameters, then call the
 * service and, if the caller asks for it, record the outcome on the ROMANEIO row. MontaViagem
 * reads the trip from the database from the top down: the shipment row, one delivery per place or
 * customer, the invoices of each delivery, then the items of each invoice. Values and gross
 * weights are summed on the way back up. Standard exceptions end up as text in Mensagem, so
 * callers judge the result by Codigo and Mensagem together.
 */
#include "integrations/U_IntegracaoMonitoramento.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Currency.h"
#include "platform/ui/RichEdit.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// Filled by LeParametros and read within one send or cancel. CodigoCancelamento is used only by
// the cancellation and is not checked for being empty.
struct ParametrosMonitoramento {
    QString Url, Usuario, Senha, CodigoCancelamento;
};

// The company's parameters of this route; false when the route does not
// apply (no row, monitoring off, another layout). Mensagem gets the first
// missing parameter.
bool LeParametros(double Empresa, ParametrosMonitoramento &p, QString &Mensagem)
{
    // Mensagem must be empty on entry, because the return value is taken from it at the end; both
    // callers clear it first. A false with an empty Mensagem means the route does not apply, a
    // false with text means a parameter is missing.
    Query q(QStringLiteral("Data_Base"));
    // The password comes from a function joined laterally on the company code. If that function
    // yields no row, the cross join drops the parameter row too, and the route counts as not
    // applying.
    q.SQL.SetText(QStringLiteral(
        "SELECT P.UTILIZA_MONITORAMENTO_VIAGEM, P.LAYOUT_INTEGRACAO, P.WEB_SERVICE_URL, P.WEB_SERVICE_USUARIO, "
        "S.WEB_SERVICE_SENHA, P.CODIGO_CANCELAMENTO FROM KAVRO_VEN.PARAMETROS P "
        "CROSS JOIN LATERAL KAVRO_VEN.SENHAS_SERVICOS(P.CODIGO_EMPRESA) S WHERE P.CODIGO_EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(Empresa);
    q.Open();
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).AsInteger() != 1 ||
        q.FieldByName(QStringLiteral("LAYOUT_INTEGRACAO")).AsString() != QLatin1String("R"))
        return false;
    p.Url = q.FieldByName(QStringLiteral("WEB_SERVICE_URL")).AsString();
    p.Usuario = q.FieldByName(QStringLiteral("WEB_SERVICE_USUARIO")).AsString();
    p.Senha = q.FieldByName(QStringLiteral("WEB_SERVICE_SENHA")).AsString();
    p.CodigoCancelamento = q.FieldByName(QStringLiteral("CODIGO_CANCELAMENTO")).AsString();
    // The chain stops at the first gap: with both URL and user empty, only the URL is reported.
    if (p.Url.isEmpty())
        Mensagem = QStringLiteral("URL do webservice não está parametrizado!");
    else if (p.Usuario.isEmpty())
        Mensagem = QStringLiteral("O Usuário do webservice não está parametrizado!");
    else if (p.Senha.isEmpty())
        Mensagem = QStringLiteral("A Senha do webservice não está parametrizado!");
    return Mensagem.isEmpty();
}

// Both public operations use this in their catch blocks, so a database error carries the same
// "Falha no envio" prefix as a transport error.
QString falha(const std::exception &e)
{
    return QStringLiteral("Falha no envio do XML. Erro: ") + QString::fromUtf8(e.what());
}

// Column readers: a null number is 0, a null date the zero date-time.
QString texto(const Query &q, const char *c) { return q.FieldByName(QLatin1String(c)).AsString(); }
// Only commas are replaced, so the field's text must not hold thousands points: "1234,5" becomes
// "1234.5", but "1.234,5" would become "1.234.5".
QString numero(const Query &q, const char *c)
{
    // The field's text is the product's ("1234,5"): the service reads "1234.5".
    const Field &f = q.FieldByName(QLatin1String(c));
    // The null test comes first so that a missing number goes out as "0" and not as an empty text.
    return f.IsNull() ? QStringLiteral("0") : f.AsString().replace(QLatin1Char(','), QLatin1Char('.'));
}
int inteiro(const Query &q, const char *c) { return q.FieldByName(QLatin1String(c)).AsInteger(); }
DateTime data(const Query &q, const char *c) { return q.FieldByName(QLatin1String(c)).AsDateTime(); }
Currency valor(const Query &q, const char *c) { return q.FieldByName(QLatin1String(c)).AsCurrency(); }

// Sums keep their cents: 1234.56 is sent as 1234.56.
QString decimal(Currency c) { return c.round(2, Currency::RoundMode::HalfAwayFromZero).toString(); }

// The orders of a shipment: its own when it has no transshipment, else those
// of the shipments transshipped into it.
const char *RomaneiosDaViagem =
    "(SELECT x.SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.ROMANEIO x "
    "  WHERE (x.SEQUENCIAL_ROMANEIO = :ROMANEIO AND COALESCE(x.POSSUI_ROMANEIO_TRANSBORDO, 0) = 0) "
    "     OR (x.SEQUENCIAL_ROMANEIO_MESTRE = :ROMANEIO AND x.TRANSBORDO_CARGA = 1))";

// Runs once per invoice and appends its items in SEQUENCIAL_ITEM order.
void LeItens(NotaFiscal &nota, double SequencialNota)
{
    Query q(QStringLiteral("Data_Base"));
    // Lots are grouped by order and product before the join, so a product spread over three lots
    // still gives one row per invoice item. The dates are the earliest among those lots. Gross
    // weight is the lots' weight plus tare, where TARA1 wins unless it is null: weight 100, TARA1
    // null and TARA2 4 give 104, but TARA1 0 gives 100. With no lot weight the shipped gross
    // weight is used, or 0 when there are no lots.
    q.SQL.SetText(QStringLiteral(
        "SELECT i.CODIGO_PRODUTO AS CODIGO, p.DESCRICAO, um.DESCRICAO AS UNIDADE, i.QUANTIDADE, i.VALOR_UNITARIO, "
        "       i.PESO, ROW_NUMBER() OVER (ORDER BY i.SEQUENCIAL_ITEM) AS SEQUENCIA, "
        "       l.FABRICADO_EM, l.VALIDO_ATE, "
        "       TRUNC(EXTRACT(EPOCH FROM (l.VALIDO_ATE - LOCALTIMESTAMP)) / 86400) AS DIAS_VALIDADE, "
        "       CASE WHEN COALESCE(l.PESO, 0) = 0 THEN COALESCE(l.PESO_BRUTO_EXPEDIDO, 0) "
        "            ELSE COALESCE(l.TARA1, l.TARA2, 0) + l.PESO END AS PESO_TOTAL_BRUTO "
        "  FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO i "
        "  JOIN KAVRO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA_SAIDA = i.SEQUENCIAL_NOTA_SAIDA "
        "  LEFT JOIN KAVRO_VEN.PRODUTO p ON p.CODIGO_PRODUTO = i.CODIGO_PRODUTO "
        "  LEFT JOIN KAVRO_MAT.UNIDADE_MEDIDA um "
        "         ON um.CODIGO_UNIDADE_MEDIDA = COALESCE(i.CODIGO_UNIDADE_MEDIDA, p.CODIGO_UNIDADE_MEDIDA) "
        "  LEFT JOIN (SELECT pd.SEQUENCIAL_PEDIDO, ipl.CODIGO_PRODUTO, MIN(le.DATA_PRODUCAO) AS FABRICADO_EM, "
        "                    MIN(le.DATA_VALIDADE) AS VALIDO_ATE, SUM(ipl.PESO) AS PESO, SUM(le.TARA_TOTAL) AS TARA1, "
        "                    SUM(COALESCE(ipl.QUANTIDADE, 0) * COALESCE(pr.PESO_EMBALAGEM_INDIVIDUAL, 0) "
        "                        + COALESCE(pr.PESO_EMBALAGEM_PACKING, 0) + COALESCE(pr.PESO_EMBALAGEM_COLETIVA, 0)) AS TARA2, "
        "                    SUM(CASE WHEN UPPER(ip.MODO_EMBARQUE) = 'B' THEN COALESCE(ip.QUANTIDADE_BRUTA, 0) "
        "                             ELSE COALESCE(ip.QUANTIDADE_LIQUIDA, 0) "
        "                                  + CASE WHEN pr.CLASSIFICACAO = 'CCO' THEN 0 "
        "                                         ELSE (COALESCE(pr.PESO_EMBALAGEM_INDIVIDUAL, 0) * COALESCE(ip.QUANTIDADE_EMBALAGEM, 0) "
        "                                               + COALESCE(pr.PESO_EMBALAGEM_PACKING, 0) + COALESCE(pr.TARA_PRODUCAO, 0)) "
        "                                              * COALESCE(ip.QUANTIDADE_FATURADA, 0) END END) AS PESO_BRUTO_EXPEDIDO "
        "               FROM KAVRO_VEN.PEDIDO pd "
        "               JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.NUMERO_PEDIDO = pd.NUMERO_PEDIDO "
        "               LEFT JOIN KAVRO_VEN.ITEM_PEDIDO ip "
        "                      ON ip.NUMERO_PEDIDO = ipl.NUMERO_PEDIDO AND ip.SEQUENCIAL_ITEM = ipl.SEQUENCIAL_ITEM "
        "               LEFT JOIN KAVRO_VEN.PRODUTO pr ON pr.CODIGO_PRODUTO = ipl.CODIGO_PRODUTO "
        "               LEFT JOIN KAVRO_PCP.LOTE_ENTRADA le ON le.ID_LOTE_ENTRADA = ipl.ID_LOTE_ENTRADA "
        "              GROUP BY pd.SEQUENCIAL_PEDIDO, ipl.CODIGO_PRODUTO) l "
        "         ON l.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO AND l.CODIGO_PRODUTO = i.CODIGO_PRODUTO "
        " WHERE i.SEQUENCIAL_NOTA_SAIDA = :NOTA "
        " ORDER BY i.SEQUENCIAL_ITEM"));
    q.ParamByName(QStringLiteral("NOTA")).SetAsFloat(SequencialNota);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        Item item;
        // ROW_NUMBER renumbers the items without gaps: stored items 3 and 7 are sent as 1 and 2.
        item.Sequencia = inteiro(q, "SEQUENCIA");
        item.Codigo = texto(q, "CODIGO");
        item.Descricao = texto(q, "DESCRICAO");
        item.Unidade = texto(q, "UNIDADE");
        item.Quantidade = numero(q, "QUANTIDADE");
        item.ValorUnitario = numero(q, "VALOR_UNITARIO");
        item.PesoUnitario = numero(q, "PESO");
        item.PesoTotalLiquido = numero(q, "PESO");
        item.PesoTotalBruto = numero(q, "PESO_TOTAL_BRUTO");
        // No column of the query supplies this value or the next two, so fixed fillers are sent:
        // "0" for the numbers and a single space for the lot.
        item.PesoLiquidoUnitario = QStringLiteral("0");
        item.CubagemUnitaria = QStringLiteral("0");
        item.Lote = QStringLiteral(" ");
        item.ValidoAte = data(q, "VALIDO_ATE");
        item.FabricadoEm = data(q, "FABRICADO_EM");
        // Whole days from the database's current time, cut toward zero: an expiry 36 hours ahead
        // gives 1, one 36 hours past gives -1. Without an expiry date the result is 0.
        item.DiasValidade = inteiro(q, "DIAS_VALIDADE");
        nota.Itens.append(item);
    }
}

// The invoices of one delivery: those of orders to its place, or, for a
// customer's delivery (no place), those of the customer's orders without a
// place. An order without a place is thus listed under its customer only.
Currency LeNotas(Entrega &entrega, double Romaneio, double Local, double Cliente, Currency &Peso)
{
    // Local and Cliente come from the delivery row: a Local other than 0 selects by place and
    // ignores Cliente, while 0 selects the customer's orders that have no place. Peso is added to
    // and not reset, so the caller passes a new total for each delivery; the value total is
    // returned.
    Query q(QStringLiteral("Data_Base"));
    // Each observation part is coalesced because joining a null with || would make the whole text
    // null. The representative is a left join, so an order without one still brings its invoice,
    // with empty seller fields.
    q.SQL.SetText(QStringLiteral(
        "SELECT ns.SEQUENCIAL_NOTA_SAIDA, ns.NOTA_SAIDA AS NUMERO, ns.SERIE, "
        "       COALESCE(ns.OBSERVACOES_CORPO, '') || ' ' || COALESCE(ns.OBSERVACOES_ADICIONAIS, '') AS OBSERVACOES, "
        "       ns.PESO_BRUTO AS PESO, ns.PESO_LIQUIDO, ns.VALOR_TOTAL AS VALOR, cl.RAZAO_SOCIAL AS REFERENCIA, "
        "       pd.ORDEM_CARREGAMENTO AS SEQUENCIA, rp.CODIGO_REPRESENTANTE AS CODIGO_VENDEDOR, "
        "       rp.RAZAO_SOCIAL AS NOME_VENDEDOR, rp.FONE AS FONE_VENDEDOR, rp.E_MAIL AS EMAIL_VENDEDOR, "
        "       MAX(COALESCE(pd.DATA_ENTREGA, ns.DATA_SAIDA)) OVER () AS ESTIMATIVA "
        "  FROM KAVRO_MAT.NOTA_SAIDA ns "
        "  JOIN KAVRO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO "
        "  JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
        "  LEFT JOIN KAVRO_FIN.REPRESENTANTE rp ON rp.CODIGO_REPRESENTANTE = pd.CODIGO_REPRESENTANTE "
        " WHERE ns.SITUACAO = 'I' AND ns.SEQUENCIAL_ROMANEIO IN ") +
        QLatin1String(RomaneiosDaViagem) +
        QStringLiteral(
        "   AND ((:LOCAL <> 0 AND pd.SEQUENCIAL_LOCAL_ENTREGA = :LOCAL) "
        "     OR (:LOCAL = 0 AND pd.SEQUENCIAL_LOCAL_ENTREGA IS NULL AND pd.CODIGO_CLIENTE = :CLIENTE)) "
        " ORDER BY pd.ORDEM_CARREGAMENTO, ns.NOTA_SAIDA"));
    q.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
    q.ParamByName(QStringLiteral("LOCAL")).SetAsFloat(Local);
    q.ParamByName(QStringLiteral("CLIENTE")).SetAsFloat(Cliente);
    q.Open();
    Currency total;
    for (; !q.Eof(); q.Next()) {
        NotaFiscal nota;
        nota.Sequencia = inteiro(q, "SEQUENCIA");
        nota.Numero = texto(q, "NUMERO");
        nota.Serie = inteiro(q, "SERIE");
        nota.TipoOperacao = QStringLiteral("E");
        nota.Referencia = texto(q, "REFERENCIA");
        // The estimate is a window maximum over this query's rows, so all invoices of the delivery
        // carry the same date, the latest one, as both start and end. An order's delivery date
        // takes precedence over the invoice's exit date.
        nota.EstimativaInicio = data(q, "ESTIMATIVA");
        nota.EstimativaFim = data(q, "ESTIMATIVA");
        nota.Peso = numero(q, "PESO");
        nota.PesoLiquido = numero(q, "PESO_LIQUIDO");
        nota.Cubagem = QStringLiteral("0");
        nota.Valor = numero(q, "VALOR");
        nota.Observacoes = texto(q, "OBSERVACOES");
        nota.CodigoVendedor = texto(q, "CODIGO_VENDEDOR");
        nota.NomeVendedor = texto(q, "NOME_VENDEDOR");
        nota.FoneVendedor = texto(q, "FONE_VENDEDOR");
        nota.EmailVendedor = texto(q, "EMAIL_VENDEDOR");
        // The query reads only the seller. The promoter, supervisor and manager fields each get
        // one space, so none of them is left unset.
        const QString branco = QStringLiteral(" ");
        for (TextoRavex *t : {&nota.CodigoPromotor, &nota.CodigoSupervisor, &nota.CodigoGerente, &nota.NomePromotor,
                              &nota.NomeSupervisor, &nota.NomeGerente, &nota.FonePromotor, &nota.FoneSupervisor,
                              &nota.FoneGerente, &nota.EmailPromotor, &nota.EmailSupervisor, &nota.EmailGerente})
            *t = branco;
        nota.DivisaoEmpresarial = 1;
        // Uses the invoice's internal key, not the printed number in nota.Numero. The items must
        // be loaded before the invoice is appended below, since the list takes the invoice as it
        // stands at that moment.
        LeItens(nota, q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsFloat());
        // PESO is the invoice's gross weight. The sums are kept in Currency, not floating point,
        // so invoices of 100.25 and 50.10 add up to exactly 150.35.
        Peso += valor(q, "PESO");
        total += valor(q, "VALOR");
        entrega.NotasFiscais.append(nota);
    }
    return total;
}

} // namespace

// Builds the whole trip in memory from the database and makes no service call. It throws if the
// shipment is not found; a shipment without matching invoices still returns a trip, with an empty
// delivery list.
Viagem MontaViagem(double Romaneio)
{
    Viagem v;
    Query q(QStringLiteral("Data_Base"));
    // Only the company is an inner join. Driver, vehicle weighing, region and city are left joins,
    // so a shipment lacking them is still found and the matching fields go out empty or zero.
    q.SQL.SetText(QStringLiteral(
        "SELECT r.SEQUENCIAL_ROMANEIO, e.CGC, r.SEQUENCIAL_TRANSPORTADORA, cd.CODIGO_MUNICIPIO_IBGE, "
        "       rv.SEQUENCIAL_REGIAO_VENDA, rv.NOME AS REGIAO, pr.TEMPERATURA_MINIMA, pr.TEMPERATURA_MAXIMA, "
        "       f.NOME AS MOTORISTA, r.PLACA_VEICULO, en.FONE, pr.TIPO_MONITORAMENTO, ps.PESO_BRUTO "
        "  FROM KAVRO_VEN.ROMANEIO r "
        "  JOIN KAVRO_FIS.EMPRESA e ON e.CODIGO_EMPRESA = r.CODIGO_EMPRESA "
        "  LEFT JOIN KAVRO_FIN.CEP cep ON cep.CEP = e.CEP "
        "  LEFT JOIN KAVRO_FIN.CIDADE cd ON cd.CODIGO = cep.CODIGO_CIDADE "
        "  LEFT JOIN KAVRO_FIN.REGIAO_VENDA rv ON rv.SEQUENCIAL_REGIAO_VENDA = r.SEQUENCIAL_REGIAO_VENDA "
        "  LEFT JOIN KAVRO_VEN.PARAMETROS pr ON pr.CODIGO_EMPRESA = e.CODIGO_EMPRESA "
        "  LEFT JOIN KAVRO_RH.FUNCIONARIO f ON f.CODIGO_FUNCIONARIO = r.CODIGO_MOTORISTA "
        "  LEFT JOIN KAVRO_VEN.ENTIDADE en ON en.ID_ENTIDADE = f.ID_ENTIDADE "
        "  LEFT JOIN KAVRO_PEC.PESAGEM ps ON ps.ID_PESAGEM = r.ID_PESAGEM "
        " WHERE r.SEQUENCIAL_ROMANEIO = :ROMANEIO"));
    q.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
    q.Open();
    // The 'f' format with no decimals prints the key in full; the default format would show
    // 1234567 as 1.23457e+06.
    if (q.IsEmpty())
        throw Exception(QStringLiteral("Romaneio %1 não encontrado.").arg(Romaneio, 0, 'f', 0));
    // The shipment's key travels as text. CancelaViagemMonitoramento expects the same kind of
    // identifier and parses it back into the key of the row to update.
    v.Identificador = texto(q, "SEQUENCIAL_ROMANEIO");
    v.CNPJUnidade = texto(q, "CGC");
    v.IdTransportadora = inteiro(q, "SEQUENCIAL_TRANSPORTADORA");
    v.CodigoOrigem = texto(q, "CODIGO_MUNICIPIO_IBGE");
    v.Origem = QStringLiteral(" ");
    v.CodigoDestino = texto(q, "SEQUENCIAL_REGIAO_VENDA");
    v.Destino = texto(q, "REGIAO");
    v.TemperaturaMinima = inteiro(q, "TEMPERATURA_MINIMA");
    v.TemperaturaMaxima = inteiro(q, "TEMPERATURA_MAXIMA");
    v.Produto = QStringLiteral(" ");
    v.Observacoes = QStringLiteral(" ");
    v.Motorista = texto(q, "MOTORISTA");
    v.Placa = texto(q, "PLACA_VEICULO");
    v.FoneMotorista = texto(q, "FONE");
    v.Tipo = texto(q, "TIPO_MONITORAMENTO");
    // The trip's weight is the one recorded at the weighing, "0" when there is none. It is not the
    // sum of the delivery weights, unlike v.Valor, which is summed from the deliveries.
    v.Peso = numero(q, "PESO_BRUTO");
    v.Cubagem = QStringLiteral("0");

    // One delivery per delivery place, or per customer for the orders
    // without a place.
    Query d(QStringLiteral("Data_Base"));
    // CHAVE decides what forms one delivery: the place's key, or 'C' plus the customer code. The
    // prefix keeps place 15 and customer 15 apart. Every other column goes through MAX to collapse
    // the group to one row. Address data comes from the place when it exists, otherwise from the
    // customer. Empty coordinates are turned into '0' before the cast, because an empty text
    // cannot be cast to numeric. Deliveries follow the loading order, with the key settling ties.
    d.SQL.SetText(QStringLiteral(
        "SELECT MAX(BAIRRO) AS BAIRRO, MAX(CIDADE) AS CIDADE, MAX(CODIGO) AS CODIGO, MAX(ENDERECO) AS ENDERECO, "
        "       MAX(LATITUDE) AS LATITUDE, MAX(LONGITUDE) AS LONGITUDE, MAX(REFERENCIA) AS REFERENCIA, "
        "       MAX(SEQUENCIA) AS SEQUENCIA, MAX(CODIGO_CLIENTE) AS CODIGO_CLIENTE, "
        "       MAX(SEQUENCIAL_LOCAL_ENTREGA) AS SEQUENCIAL_LOCAL_ENTREGA, MAX(ESTIMATIVA) AS ESTIMATIVA "
        "  FROM (SELECT COALESCE(pd.SEQUENCIAL_LOCAL_ENTREGA::text, 'C' || pd.CODIGO_CLIENTE) AS CHAVE, "
        "               CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN cl.BAIRRO ELSE le.BAIRRO END AS BAIRRO, "
        "               CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN cl.CIDADE ELSE le.CIDADE END AS CIDADE, "
        "               CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN cl.CGC ELSE le.CODIGO_LOCAL END AS CODIGO, "
        "               CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL "
        "                    THEN COALESCE(cl.ENDERECO, '') || ' ' || COALESCE(cl.NUMERO, '') "
        "                    ELSE COALESCE(le.ENDERECO, '') || ' ' || COALESCE(le.NUMERO, '') END AS ENDERECO, "
        "               COALESCE(NULLIF(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN cl.LATITUDE "
        "                                    ELSE le.LATITUDE END, ''), '0')::numeric AS LATITUDE, "
        "               COALESCE(NULLIF(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN cl.LONGITUDE "
        "                                    ELSE le.LONGITUDE END, ''), '0')::numeric AS LONGITUDE, "
        "               cl.RAZAO_SOCIAL AS REFERENCIA, pd.ORDEM_CARREGAMENTO AS SEQUENCIA, pd.CODIGO_CLIENTE, "
        "               COALESCE(pd.SEQUENCIAL_LOCAL_ENTREGA, 0) AS SEQUENCIAL_LOCAL_ENTREGA, "
        "               MAX(COALESCE(pd.DATA_ENTREGA, ns.DATA_SAIDA)) OVER () AS ESTIMATIVA "
        "          FROM KAVRO_MAT.NOTA_SAIDA ns "
        "          JOIN KAVRO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO "
        "          JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
        "          LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA le ON le.SEQUENCIAL_LOCAL_ENTREGA = pd.SEQUENCIAL_LOCAL_ENTREGA "
        "         WHERE ns.SITUACAO = 'I' AND pd.SEQUENCIAL_ROMANEIO IN ") +
        QLatin1String(RomaneiosDaViagem) +
        QStringLiteral(") b GROUP BY CHAVE ORDER BY MAX(SEQUENCIA), CHAVE"));
    d.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
    d.Open();
    Currency total;
    for (; !d.Eof(); d.Next()) {
        Entrega e;
        e.Sequencia = inteiro(d, "SEQUENCIA");
        e.Codigo = texto(d, "CODIGO");
        e.Referencia = texto(d, "REFERENCIA");
        e.Latitude = numero(d, "LATITUDE");
        e.Longitude = numero(d, "LONGITUDE");
        // The window maximum spans all rows of the inner query, so every delivery gets the same
        // date, the latest of the trip, as start and end.
        e.EstimativaInicio = data(d, "ESTIMATIVA");
        e.EstimativaFim = data(d, "ESTIMATIVA");
        e.Cubagem = QStringLiteral("0");
        e.Endereco = texto(d, "ENDERECO");
        e.Bairro = texto(d, "BAIRRO");
        e.Cidade = texto(d, "CIDADE");
        Currency peso;
        // SEQUENCIAL_LOCAL_ENTREGA is 0 for a customer's delivery, which is what switches LeNotas
        // to selecting by customer. For a place shared by several customers, MAX yields just one
        // customer code, but LeNotas does not look at it then.
        const Currency valorEntrega =
            LeNotas(e, Romaneio, d.FieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).AsFloat(),
                    d.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat(), peso);
        // Rounded only after summing, to two places with halves away from zero: 10.005 becomes
        // 10.01.
        e.Peso = decimal(peso);
        e.Valor = decimal(valorEntrega);
        // Adds the unrounded Currency amount, so the trip's total does not gather the rounding of
        // each delivery.
        total += valorEntrega;
        // The unset test must come first: on the first delivery the trip has no start yet, and the
        // comparison would read an absent value. The end is handled the same way below.
        if (!v.EstimativaInicio || e.EstimativaInicio->value() < v.EstimativaInicio->value())
            v.EstimativaInicio = e.EstimativaInicio;
        if (!v.EstimativaFim || e.EstimativaFim->value() > v.EstimativaFim->value())
            v.EstimativaFim = e.EstimativaFim;
        v.Entregas.append(e);
    }
    // Without deliveries the loop never sets the two dates, so both get a default DateTime and the
    // trip still carries a value for them.
    if (v.Entregas.isEmpty())
        v.EstimativaInicio = v.EstimativaFim = DateTime();
    v.Valor = decimal(total);
    return v;
}

// Codigo stays -1 until the service answers. If the route does not apply, Mensagem is empty as
// well; for a missing parameter or a failure it holds the reason. With Grava false the service is
// still called and only the database update is skipped.
void EnviaViagemMonitoramento(QString &XMLEnvio, QString &XMLRetorno, int &Codigo, double Empresa, double Romaneio,
                              bool Grava, QString &Mensagem)
{
    XMLEnvio.clear();
    XMLRetorno.clear();
    Mensagem.clear();
    Codigo = -1;
    ParametrosMonitoramento p;
    try {
        if (!LeParametros(Empresa, p, Mensagem))
            return;
        const auto porta = GetSiviraFullWebServiceSoap(p.Url);
        const Viagem viagem = MontaViagem(Romaneio);
        // The request text is produced before the call, so the caller still has it in XMLEnvio
        // when the call throws. The password is not handed to this function, only to the call
        // itself.
        XMLEnvio = GeraXMLEnvelope(viagem, p.Usuario, TServico::ImportarViagem, p.Url);
        const Retorno2 retorno = porta->ImportarViagem(p.Usuario, p.Senha, viagem);
        XMLRetorno = GeraXMLEnvelope(retorno, TServico::ImportarViagem, p.Url);
        // Set before the update: if the update throws, Codigo keeps the service's id while
        // Mensagem is replaced by the failure text. A positive Codigo alone therefore does not
        // prove that the row was written.
        Codigo = retorno.Id;
        Mensagem = QString::number(retorno.Id) + QStringLiteral(" - ") + retorno.Mensagem;
        if (!Grava)
            return;
        Query u(QStringLiteral("Data_Base"));
        // A positive id means accepted, and it is stored as the protocol. Zero or a negative id is
        // a refusal: both XML texts are still saved, but with status "P" instead of "A".
        const bool aceita = retorno.Id > 0;
        u.SQL.SetText(QStringLiteral(
            "UPDATE KAVRO_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :XML_ENVIO, "
            "XML_RETORNO_MONITORAMENTO = :XML_RETORNO, STATUS_MONITORAMENTO = :STATUS, "
            "DATA_ENVIO_MONITORAMENTO = :DATA, USUARIO_ENVIO_MONITORAMENTO = :USUARIO, "
            "PROTOCOLO_ENVIO_MONI = :PROTOCOLO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"));
        u.ParamByName(QStringLiteral("XML_ENVIO")).SetAsString(XMLEnvio);
        u.ParamByName(QStringLiteral("XML_RETORNO")).SetAsString(XMLRetorno);
        u.ParamByName(QStringLiteral("STATUS")).SetAsString(aceita ? QStringLiteral("A") : QStringLiteral("P"));
        Param &dataEnvio = u.ParamByName(QStringLiteral("DATA"));
        Param &usuario = u.ParamByName(QStringLiteral("USUARIO"));
        Param &protocolo = u.ParamByName(QStringLiteral("PROTOCOLO"));
        if (aceita) {
            dataEnvio.SetAsDateTime(RetornaDataHoraServidor());
            usuario.SetAsString(RetornaUsuario());
            protocolo.SetAsInteger(retorno.Id);
        } else {
            // A refusal writes null to date, user and protocol, which also erases the values of an
            // earlier accepted sending. The type is given explicitly because a null has no value
            // to take it from.
            dataEnvio.SetDataType(ParamType::DateTime);
            dataEnvio.Clear();
            usuario.SetDataType(ParamType::String);
            usuario.Clear();
            protocolo.SetDataType(ParamType::Integer);
            protocolo.Clear();
        }
        u.ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).SetAsFloat(Romaneio);
        u.ExecSQL();
    } catch (const std::exception &e) {
        Mensagem = falha(e);
    }
}

// Codigo and Mensagem follow the same rules as in EnviaViagemMonitoramento. IdViagem,
// Identificador and CNPJ go to the service exactly as the caller gives them.
void CancelaViagemMonitoramento(int IdViagem, const QString &Identificador, const QString &CNPJ, double Empresa,
                                QString &XMLRetorno, int &Codigo, bool Grava, QString &Mensagem)
{
    XMLRetorno.clear();
    Mensagem.clear();
    Codigo = -1;
    ParametrosMonitoramento p;
    try {
        if (!LeParametros(Empresa, p, Mensagem))
            return;
        const auto porta = GetSiviraFullWebServiceSoap(p.Url);
        const Retorno2 retorno =
            porta->CancelarViagem(p.Usuario, p.Senha, IdViagem, Identificador, CNPJ, p.CodigoCancelamento);
        XMLRetorno = GeraXMLEnvelope(retorno, TServico::CancelarViagem, p.Url);
        Codigo = retorno.Id;
        Mensagem = QString::number(retorno.Id) + QStringLiteral(" - ") + retorno.Mensagem;
        // A refused cancellation leaves the row as it was, unlike a refused sending, which is
        // recorded. The reason is then found only in Mensagem and XMLRetorno.
        if (!Grava || retorno.Id <= 0)
            return;
        bool numerico = false;
        // The whole text must be a number once outer spaces are trimmed: " 123 " gives 123, while
        // "123A" and an empty text fail. This runs after the service has accepted, so on failure
        // Codigo remains positive, the row is unchanged and the exception below turns into
        // Mensagem.
        const qint64 romaneio = Identificador.trimmed().toLongLong(&numerico);
        if (!numerico)
            throw Exception(QStringLiteral("Identificador de romaneio inválido: \"") + Identificador +
                            QStringLiteral("\"."));
        Query u(QStringLiteral("Data_Base"));
        // Only the status and the cancellation's own date and user are written; the protocol and
        // the XML texts of the sending stay in the row.
        u.SQL.SetText(QStringLiteral(
            "UPDATE KAVRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'C', DATA_CANCELAMENTO_MONI = :DATA, "
            "USUARIO_CANCELAMENTO_MONI = :USUARIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"));
        u.ParamByName(QStringLiteral("DATA")).SetAsDateTime(RetornaDataHoraServidor());
        u.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
        u.ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).SetAsLargeInt(romaneio);
        u.ExecSQL();
    } catch (const std::exception &e) {
        Mensagem = falha(e);
    }
}

// Meant to be called from the GUI thread during longer work, since it paints a widget and runs the
// event loop.
void ExibirLogMonitoramento(RichEdit &Log, const QString &Texto, int Cor)
{
    // Cor holds red in its lowest byte, then green, then blue, the reverse of the usual RRGGBB
    // order: 0x0000FF gives QColor(255, 0, 0), red, and 0xFF0000 gives blue. Bits above the third
    // byte are ignored.
    Log.AppendLines({Texto}, QColor(Cor & 0xFF, (Cor >> 8) & 0xFF, (Cor >> 16) & 0xFF));
    Log.repaint();
    // Lets the window refresh while the caller is still busy. It also delivers pending clicks and
    // timers, so their handlers can run before this function returns, and the caller must be ready
    // for that.
    QCoreApplication::processEvents();
}
