/*
 * Reports a shipment's orders to a traceability web service: the boxes of each order, and the
 * boning and slaughter entries behind them, are read from the database, turned into XML, stored,
 * and then sent from the stored copy. MontaRomaneioSafeTrace builds the data in memory and runs
 * LeCaixas first, because the boning batches gathered there steer LeEntradas.
 * EnviaRomaneioSafeTrace drives the run order by order: it checks the parameters, rebuilds and
 * stores where needed, sends, and judges the reply. The first failure ends the loop, marks the
 * shipment, queues a notification and raises to the caller.
 */
#include "integrations/U_IntegracaoSafeTrace.h"
#include "foundation/forms/U_Erro.h"

#include "foundation/U_KAVRO.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "platform/db/Query.h"
#include "platform/types/Currency.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Filled by LeParametros and only read afterwards, by the sending and notifying functions. Url and
// Destinatario are not empty once LeParametros has returned true.
struct ParametrosSafeTrace {
    QString Url, Usuario, Senha, Destinatario;
    // Unlike the texts above, a missing value raises nothing: when no row has this id,
    // NotificaFalhaSafeTrace uses its own subject and message.
    double IdAutoTexto = 0;
};

// False when the company does not report; a missing parameter raises.
bool LeParametros(double Empresa, ParametrosSafeTrace &p)
{
    Query q(QStringLiteral("Data_Base"));
    // The password comes from a function called with the row's company code, not from a column of
    // the parameters. It is a cross join, so if the function gives no row the company drops out of
    // the result and counts as one that does not report.
    q.SQL.SetText(QStringLiteral(
        "SELECT P.INTEGRA_SAFE_TRACE, P.URL_SAFE_TRACE, P.USUARIO_SAFE_TRACE, S.SENHA_SAFE_TRACE, "
        "P.DESTINATARIO_SAFE_TRACE, P.ID_AUTO_TEXTO_SAFE_TRACE FROM KAVRO_VEN.PARAMETROS P "
        "CROSS JOIN LATERAL KAVRO_VEN.SENHAS_SERVICOS(P.CODIGO_EMPRESA) S WHERE P.CODIGO_EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(Empresa);
    q.Open();
    // The emptiness test must come first, since the flag can only be read from a row. The
    // parameter checks come after this exit, so a company with the integration off may leave the
    // other settings blank.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("INTEGRA_SAFE_TRACE")).AsInteger() != 1)
        return false;
    p.Url = q.FieldByName(QStringLiteral("URL_SAFE_TRACE")).AsString();
    p.Usuario = q.FieldByName(QStringLiteral("USUARIO_SAFE_TRACE")).AsString();
    p.Senha = q.FieldByName(QStringLiteral("SENHA_SAFE_TRACE")).AsString();
    p.Destinatario = q.FieldByName(QStringLiteral("DESTINATARIO_SAFE_TRACE")).AsString();
    p.IdAutoTexto = q.FieldByName(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE")).AsFloat();
    // The checks stop at the first empty setting, so a company with several gaps is told about
    // them one run at a time.
    if (p.Url.isEmpty())
        throw Exception(QStringLiteral("URL do webservice não está parametrizado!"));
    if (p.Usuario.isEmpty())
        throw Exception(QStringLiteral("O Usuário do webservice não está parametrizado!"));
    if (p.Senha.isEmpty())
        throw Exception(QStringLiteral("A Senha do webservice não está parametrizado!"));
    if (p.Destinatario.isEmpty())
        throw Exception(QStringLiteral(
            "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"));
    p.Usuario = p.Usuario.trimmed();
    p.Senha = p.Senha.trimmed();
    return true;
}

// The shipment's orders whose customer's group takes part (all with Pedido 0).
const char *SqlPedidos =
    "SELECT pd.SEQUENCIAL_PEDIDO, pr.DESTINATARIO_SAFE_TRACE, e.SIF "
    "  FROM KAVRO_VEN.PEDIDO pd "
    "  JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
    "  JOIN KAVRO_VEN.PARAMETROS pr ON pr.CODIGO_EMPRESA = pd.CODIGO_EMPRESA "
    "  JOIN KAVRO_FIS.EMPRESA e ON e.CODIGO_EMPRESA = pd.CODIGO_EMPRESA "
    " WHERE pd.SEQUENCIAL_ROMANEIO = :ROMANEIO AND COALESCE(pr.INTEGRA_SAFE_TRACE, 0) = 1 "
    "   AND (:PEDIDO = 0 OR pd.SEQUENCIAL_PEDIDO = :PEDIDO) "
    "   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE g "
    "                WHERE COALESCE(g.CGC_MATRIZ, g.CGC) = COALESCE(cl.CGC_MATRIZ, cl.CGC) AND g.ATIVO_SAFE_TRACE = 1) "
    " ORDER BY pd.SEQUENCIAL_PEDIDO";

void abrePedidos(Query &q, double Romaneio, double Pedido)
{
    // A customer's group is its CGC_MATRIZ, or its own CGC when that is null, so a head office
    // with CGC 10 and a branch with CGC_MATRIZ 10 fall together. One active member is enough to
    // bring in the orders of the whole group. EXISTS rather than a join keeps an order from
    // appearing once for each active member.
    q.SQL.SetText(QLatin1String(SqlPedidos));
    q.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
    // Zero switches the order filter off; another value narrows the result to that one order,
    // which still has to belong to the shipment and pass the other conditions.
    q.ParamByName(QStringLiteral("PEDIDO")).SetAsFloat(Pedido);
    q.Open();
}

// A code the service reads as a 64-bit number; an empty one or one that is
// not a number fails the order.
qint64 codigo(const QString &texto, const char *campo)
{
    bool ok = false;
    // The text is read in base 10, so leading zeros do not survive: "00012345" becomes 12345. The
    // value must fit in 64 bits and hold nothing but the number, because a dot or slash left in a
    // document number clears ok. Callers strip document numbers to digits in SQL before they get
    // here.
    const qint64 v = texto.trimmed().toLongLong(&ok);
    // The message quotes the text before trimming, so stray blanks show up in it. The exception
    // ends the building of the whole order, not just of the one box or entry.
    if (!ok)
        throw Exception(QStringLiteral("%1 inválido: \"%2\".").arg(QLatin1String(campo), texto));
    return v;
}

// A weight as "1,234.500": point as the decimal mark, comma between thousands.
QString peso(Currency valor)
{
    // Rounding to three places first makes the last digit of the four-decimal raw value zero, so
    // the division by 10 below is exact and gives thousandths. For example 2.3456 becomes 2.346,
    // raw 23460, and then 2346 thousandths.
    const Currency c = valor.round(3, Currency::RoundMode::HalfAwayFromZero);
    const qint64 milesimos = c.raw() / 10;
    // The sign is taken off here and put back in front at the end. Otherwise -0.250 would lose it,
    // because its whole part is 0: -250 thousandths gives "0" and "250", and the minus has to come
    // from milesimos.
    const qint64 absoluto = milesimos < 0 ? -milesimos : milesimos;
    QString inteiro = QString::number(absoluto / 1000);
    // Commas go in from right to left, so an insertion never shifts the places still to be
    // visited. "1234567" has 7 digits: i = 4 gives "1234,567", then i = 1 gives "1,234,567". With
    // three digits or fewer, i starts at 0 or below and nothing is inserted.
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char(','));
    // The remainder is padded with zeros to three digits, so 1234005 thousandths becomes
    // "1,234.005" and not "1,234.5".
    return (milesimos < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char('.') +
           QStringLiteral("%1").arg(absoluto % 1000, 3, 10, QLatin1Char('0'));
}

// A local date-time as the service reads it: UTC, "YYYY-MM-DD HH:MM:SS UTC".
QString dataHoraUtc(const Field &f)
{
    // A null date gives an empty text without the suffix, so the service never gets a bare " UTC".
    if (f.IsNull())
        return {};
    // The conversion can move the day: where local time is three hours behind UTC, 22:30 on the
    // 5th is sent as 01:30 on the 6th.
    return f.AsDateTime().toQDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           QStringLiteral(" UTC");
}
QString dataUtc(const Field &f)
{
    // Unlike dataHoraUtc, this keeps the calendar day as stored and does not shift it, so a date
    // held at midnight stays on its own day whatever the local offset.
    return f.IsNull() ? QString() : f.AsDateTime().toQDateTime().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" UTC");
}

// The database records slaughters (plant mode "S") when it holds any
// slaughter record; otherwise (mode "N") a box's slaughter date and
// inspection number come from where its batch was made or received.
bool RegistraAbates()
{
    // SELECT EXISTS gives exactly one row even for an empty table, so the result is read without
    // an emptiness test.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT EXISTS (SELECT 1 FROM KAVRO_PEC.REGISTRO_ABATE) AS abates"));
    q.Open();
    return q.FieldByName(QStringLiteral("abates")).AsBoolean();
}

// Plant mode "N": the slaughter date and inspection number of a box batch
// made here (from its production order) or received (from the receipt's
// item); the batch's own slaughter date first.
void MateriaPrima(double Lote, QString &Inter, QString &Sif)
{
    Query q(QStringLiteral("Data_Base"));
    // A batch can match through its production order, its receipt item, or both. ORDER BY 3 puts
    // the production order's row first and only the first row is read below, so that source wins.
    // The inspection number comes from the same row as the date and is not filled in from the
    // second one when it is null.
    q.SQL.SetText(QStringLiteral(
        "SELECT COALESCE(le.DATA_ABATE, op.DATA_ABATE) AS DATA_ABATE, op.SIF, 1 AS ORIGEM "
        "  FROM KAVRO_PCP.LOTE_ENTRADA le JOIN KAVRO_PCP.ORDEM_PRODUCAO op ON op.ID_ORDEM_PRODUCAO = le.ID_ORDEM_PRODUCAO "
        " WHERE le.ID_LOTE_ENTRADA = :LOTE "
        "UNION ALL "
        "SELECT COALESCE(le.DATA_ABATE, ir.DATA_ABATE), ir.SIF, 2 "
        "  FROM KAVRO_PCP.LOTE_ENTRADA le "
        "  JOIN KAVRO_VEN.ITEM_RECEPCAO_PRODUTO ir ON ir.ID_ITEM_RECEPCAO_PRODUTO = le.ID_ITEM_RECEPCAO_PRODUTO "
        " WHERE le.ID_LOTE_ENTRADA = :LOTE "
        " ORDER BY 3"));
    q.ParamByName(QStringLiteral("LOTE")).SetAsFloat(Lote);
    q.Open();
    // Both outputs are set on every path, so a batch with no source leaves them empty instead of
    // keeping what the caller had in them.
    Inter = q.IsEmpty() ? QString() : dataUtc(q.FieldByName(QStringLiteral("DATA_ABATE")));
    Sif = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SIF")).AsString();
}

// The order's boxes; Desossas gets their boning batches.
QList<caixa> LeCaixas(const QString &Pedido, QStringList &Desossas)
{
    // Asked once, before the loop, so that all boxes of the order follow the same plant mode and
    // the check is not repeated for each box.
    const bool abatesAqui = RegistraAbates();
    Query q(QStringLiteral("Data_Base"));
    // The barcode is the company's own standard '13' code when there is one, otherwise the
    // product's CODIGO_BARRAS. Texts are cut to fixed lengths here, such as 25 characters for the
    // product name. The invoice is a left join, so a box is still reported, with an empty number,
    // before the order is invoiced. The items hang on NUMERO_PEDIDO while the filter uses
    // SEQUENCIAL_PEDIDO: the two are different keys and cannot be swapped.
    q.SQL.SetText(QStringLiteral(
        "SELECT SUBSTR(pd.SEQUENCIAL_PEDIDO::text, 1, 10) AS NUMERO_PEDIDO, "
        "       SUBSTR(COALESCE(ean.EAN, p.CODIGO_BARRAS), 1, 13) AS CODIGO_PRODUTO, "
        "       SUBSTR(p.DESCRICAO, 1, 25) AS NOME_PRODUTO, ipl.PESO, SUBSTR(le.NUMERO_CAIXA, 1, 15) AS ID_CAIXA, "
        "       le.DATA_PRODUCAO, le.DATA_ABATE, le.CODIGO_SIF, ns.NOTA_SAIDA AS NUMERO_NOTA, "
        "       le.ID_PALLET_EXPEDICAO AS PALETE, le.ID_TABELA_PCP, le.ID_LOTE_ENTRADA, "
        "       REGEXP_REPLACE(COALESCE(cl.CGC, ''), '[^0-9]', '', 'g') AS CNPJ_DESTINO "
        "  FROM KAVRO_VEN.PEDIDO pd "
        "  JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.NUMERO_PEDIDO = pd.NUMERO_PEDIDO "
        "  JOIN KAVRO_PCP.LOTE_ENTRADA le ON le.ID_LOTE_ENTRADA = ipl.ID_LOTE_ENTRADA "
        "  LEFT JOIN KAVRO_VEN.PRODUTO p ON p.CODIGO_PRODUTO = ipl.CODIGO_PRODUTO "
        "  LEFT JOIN KAVRO_VEN.PRODUTO_EAN ean ON ean.CODIGO_PRODUTO = ipl.CODIGO_PRODUTO "
        "        AND ean.CODIGO_EMPRESA = pd.CODIGO_EMPRESA AND ean.PADRAO = '13' "
        "  JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
        "  LEFT JOIN KAVRO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_PEDIDO = pd.SEQUENCIAL_PEDIDO "
        " WHERE pd.SEQUENCIAL_PEDIDO = :PEDIDO "
        " ORDER BY le.NUMERO_CAIXA, ns.NOTA_SAIDA"));
    q.ParamByName(QStringLiteral("PEDIDO")).SetAsString(Pedido);
    q.Open();
    QList<caixa> caixas;
    for (; !q.Eof(); q.Next()) {
        caixa c;
        c.numeroPedido = q.FieldByName(QStringLiteral("NUMERO_PEDIDO")).AsString();
        // A product with neither barcode yields an empty text, which codigo refuses, so one such
        // box stops the whole order.
        c.codigoProduto = codigo(q.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), "Código do produto");
        c.nomeProduto = q.FieldByName(QStringLiteral("NOME_PRODUTO")).AsString();
        c.pesoLiquidoProduto = peso(q.FieldByName(QStringLiteral("PESO")).AsCurrency());
        c.idCaixa = q.FieldByName(QStringLiteral("ID_CAIXA")).AsString();
        c.dataDesossa = dataHoraUtc(q.FieldByName(QStringLiteral("DATA_PRODUCAO")));
        if (abatesAqui) {
            c.loteDesossa.inter = dataUtc(q.FieldByName(QStringLiteral("DATA_ABATE")));
            c.sifFrigorifico = q.FieldByName(QStringLiteral("CODIGO_SIF")).AsString();
        } else {
            // In this mode the batch's own DATA_ABATE and CODIGO_SIF columns read above are left
            // aside, and one more query runs for each box.
            MateriaPrima(q.FieldByName(QStringLiteral("ID_LOTE_ENTRADA")).AsFloat(), c.loteDesossa.inter, c.sifFrigorifico);
        }
        c.numeroNota = q.FieldByName(QStringLiteral("NUMERO_NOTA")).AsString();
        c.palete = q.FieldByName(QStringLiteral("PALETE")).AsString();
        // The query keeps only the digits and turns a null document into an empty text, so a
        // customer without one fails here with a message naming the field.
        c.cnpjDestino = codigo(q.FieldByName(QStringLiteral("CNPJ_DESTINO")).AsString(), "CNPJ do destino");
        const QString desossa = q.FieldByName(QStringLiteral("ID_TABELA_PCP")).AsString();
        // Each boning batch is kept once, in the order the boxes first mention it, and boxes
        // without one are skipped. The list is only added to and never cleared here, so the caller
        // must pass a fresh one for each order.
        if (!desossa.isEmpty() && !Desossas.contains(desossa))
            Desossas.append(desossa);
        caixas.append(c);
    }
    return caixas;
}

// The boning batches of the order's boxes as a condition on a part's
// boning batch alias.
QString FiltroDesossas(const char *alias)
{
    // The ids travel as one comma-separated text, "12,15" becoming the array {12,15}, so the SQL
    // does not change with their number and the single parameter DESOSSAS serves each part of the
    // union. The blanks at both ends matter, because the text is glued between other pieces of
    // SQL.
    return QStringLiteral(" WHERE %1.ID_TABELA_PCP = ANY (STRING_TO_ARRAY(:DESOSSAS, ',')::numeric[]) ")
        .arg(QLatin1String(alias));
}

// The batches behind the boxes, from a boning with a slaughter record or
// from the earlier boning of a re-boned batch.
const char *SqlLotesConsumidos =
    "SELECT LE.ID_ITEM_RECEPCAO_PRODUTO "
    "  FROM KAVRO_PCP.TABELA_PCP TP "
    "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = TP.ID_TABELA_PCP "
    "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO "
    "  JOIN KAVRO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
    " WHERE TP.ID_TABELA_PCP = ANY (STRING_TO_ARRAY(:DESOSSAS, ',')::numeric[]) AND PD.ID_REGISTRO_ABATE IS NOT NULL "
    "UNION "
    "SELECT LEE.ID_ITEM_RECEPCAO_PRODUTO "
    "  FROM KAVRO_PCP.TABELA_PCP TP "
    "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = TP.ID_TABELA_PCP "
    "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO AND PD.ID_REGISTRO_ABATE IS NULL "
    "  JOIN KAVRO_PCP.LOTE_ENTRADA LR ON LR.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
    "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OPE ON OPE.ID_TABELA_PCP = LR.ID_TABELA_PCP "
    "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PDE ON PDE.ID_ORDEM_PRODUCAO = OPE.ID_ORDEM_PRODUCAO "
    "  JOIN KAVRO_PCP.LOTE_ENTRADA LEE ON LEE.ID_LOTE_ENTRADA = PDE.ID_LOTE_ENTRADA "
    " WHERE TP.ID_TABELA_PCP = ANY (STRING_TO_ARRAY(:DESOSSAS, ',')::numeric[])";

// The schema of the foreign tables of the plant that sent the raw material
// behind the boxes, through its link (the first plant of the consistency
// rows' origin companies that has one); empty when none.
QString EsquemaOrigem(const QString &Desossas)
{
    Query q(QStringLiteral("Data_Base"));
    // The consumed batches are worked out by the subquery placed at %1, which uses the DESOSSAS
    // parameter twice. If several origin plants have a link, only the one with the lowest
    // CODIGO_UNIDADE is used, so at most one other plant is read per order.
    q.SQL.SetText(QStringLiteral("SELECT u.DBLINK FROM KAVRO.UNIDADE u "
                                 " WHERE u.DBLINK IS NOT NULL "
                                 "   AND u.CODIGO_EMPRESA IN (SELECT c.CODIGO_EMPRESA_ORIGEM "
                                 "                              FROM KAVRO_VEN.CONSISTENCIA_ITEM_RECEPCAO c "
                                 "                             WHERE c.ID_ITEM_RECEPCAO_PRODUTO IN (%1)) "
                                 " ORDER BY u.CODIGO_UNIDADE LIMIT 1")
                      .arg(QLatin1String(SqlLotesConsumidos)));
    q.ParamByName(QStringLiteral("DESOSSAS")).SetAsString(Desossas);
    q.Open();
    // No linked plant is an ordinary case, not an error: LeEntradas then leaves out the part that
    // reads the origin plant.
    if (q.IsEmpty())
        return {};
    // The link is a name of the database, never text spliced into the query.
    const QString link = q.FieldByName(QStringLiteral("DBLINK")).AsString().trimmed().toLower();
    // The name ends up in the SQL text as part of a schema name, which a bound parameter cannot
    // carry. The pattern therefore admits only lower-case letters, digits and underscores, with no
    // digit in front; the value was trimmed and lowered before, so " Planta_Sul" passes as
    // "planta_sul" while "planta-sul" raises.
    static const QRegularExpression nome(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!nome.match(link).hasMatch())
        throw Exception(QStringLiteral("Link de banco de dados inválido na unidade de origem: \"%1\".").arg(link));
    const QString esquema = QStringLiteral("dblink_") + link;
    Query e(QStringLiteral("Data_Base"));
    // Checking the schema first turns a missing import into a message that names the link, instead
    // of a database error from the middle of the large entry query.
    e.SQL.SetText(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :ESQUEMA"));
    e.ParamByName(QStringLiteral("ESQUEMA")).SetAsString(esquema);
    e.Open();
    if (e.IsEmpty())
        throw Exception(QStringLiteral("As tabelas do link %1 da unidade de origem não foram importadas.").arg(link));
    return esquema;
}

// One part of the entry query: the columns of an entry read from the
// boning batch TPE, its weighing PDE and the batch LEE that weighing boned,
// whose quarter leads to the slaughter chain. `Origem` is the FROM clause
// up to LEE (with its condition); `Esquema` the schema of the slaughter-side
// tables (the local ones when empty); `Reprocesso` the re-boning part's
// owner entity and inner joins of postal code and city.
QString ParteEntradas(const QString &Origem, const QString &Esquema, bool Reprocesso)
{
    // Swaps the schema in front of a table name. With Esquema "dblink_sul", "KAVRO_PEC.GTA"
    // becomes "dblink_sul.GTA", because the text is kept from the dot onwards. Tables from
    // different local schemas thus land in one foreign schema under their own names. Only names
    // passed through here move; those written out in the SQL, such as QUARTEIO and REGISTRO_ABATE,
    // are read locally in every part.
    const auto t = [&Esquema](const char *local) {
        const QString nome = QLatin1String(local);
        return Esquema.isEmpty() ? nome : Esquema + nome.mid(nome.indexOf(QLatin1Char('.')));
    };
    // The inner join drops a re-boned entry whose property has no matching postal code or city. In
    // the direct parts the left join keeps such an entry with the city, state and coordinates
    // empty.
    const QString juncaoLocal = Reprocesso ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    // Every part must give the same columns in the same order, since LeEntradas unites them by
    // position. The subqueries with MAX bring invoice, transit document and species group down to
    // one value per purchase, so several documents do not multiply the rows. The hot carcass
    // weight is PESO1 for side '1' and PESO2 otherwise. The joins to quarter, slaughter, lot,
    // purchase, property and company are inner, so a weighing with a gap in that chain yields no
    // entry. Placeholder numbers start again at %1 in each string.
    return QStringLiteral(
               "SELECT TPE.ID_TABELA_PCP AS NUMERO_PEDIDO, LA.DATA AS DATA_ABATE, LA.SEQUENCIA AS LOTE_ABATE, "
               "       RA.SEQUENCIA_ABATE AS SEQUENCIAL_ABATE_LOTE, RA.SEXO, Q.BANDA, RA.NUMERO_DENTES AS QTDE_DENTES, "
               "       QC.DESCRICAO AS ACABAMENTO, CASE WHEN Q.BANDA = '1' THEN CP.PESO1 ELSE CP.PESO2 END AS PESO_CARCACA_QUENTE, "
               "       PDE.DATA_PESAGEM AS DATA_DESOSSA, PDE.ID_PESAGEM_DESOSSA AS LOTE_DESOSSA, F.DESCRICAO AS NOME_QUARTO, "
               "       E.SIF AS SIF_FRIGORIFICO, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_FRIGORIFICO, "
               "       REGEXP_REPLACE(COALESCE(E.CGC, ''), '[^0-9]', '', 'g') AS CNPJ_FRIGORIFICO, E.UF AS UF_FRIGORIFICO, "
               "       E.CIDADE AS MUNICIPIO_FRIGORIFICO, PRR.DESCRICAO AS NOME_PROPRIEDADE, "
               "       CASE WHEN PRR.CNPJ_PROPRIEDADE IS NULL THEN EN.NOME ELSE PRR.DESCRICAO END AS RAZAO_SOCIAL_PROPRIEDADE, "
               "       REGEXP_REPLACE(COALESCE(PRR.CNPJ_PROPRIEDADE, EN.CPF_CNPJ, ''), '[^0-9]', '', 'g') AS CNPJ_PROPRIEDADE, "
               "       CI.UF AS UF_PROPRIEDADE, CI.DESCRICAO AS MUNICIPIO_PROPRIEDADE, CI.LATITUDE AS LATITUDE_PROPRIEDADE, "
               "       CI.LONGITUDE AS LONGITUDE_PROPRIEDADE, PRR.NIRF AS NIRF_PROPRIEDADE, PRR.NUMERO_CAR AS CAR, "
               "       PRR.ID_PROPRIEDADE_RURAL AS COD_PROPRIEDADE, "
               "       (SELECT MAX(NFP.NUMERO) FROM %1 NFP WHERE NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) AS NF_PROPRIEDADE, "
               "       (SELECT MAX(G.NUMERO) FROM %2 G WHERE G.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) AS GTA, "
               "       LEE.CODIGO_SIF AS SIF_DESOSSA, "
               "       (SELECT MAX(GE.DESCRICAO) FROM %3 RG JOIN %4 ES ON ES.ID_ESPECIE = RG.ID_ESPECIE "
               "          JOIN %5 GE ON GE.ID_GRUPO_ESPECIE = ES.ID_GRUPO_ESPECIE "
               "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) AS TIPO_PROTEINA, "
               "       LEE.ID_ITEM_RECEPCAO_PRODUTO ")
               .arg(t("KAVRO_PEC.NOTA_FISCAL_PRODUTOR"), t("KAVRO_PEC.GTA"), t("KAVRO_PEC.RECEPCAO_GADO"),
                    t("KAVRO_PEC.ESPECIE"), t("KAVRO_PEC.GRUPO_ESPECIE"))
           + Origem
           + QStringLiteral(
                 "  LEFT JOIN KAVRO_PCP.FAMILIA F ON F.ID_FAMILIA = TPE.ID_FAMILIA "
                 "  JOIN KAVRO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LEE.ID_QUARTEIO "
                 "  JOIN KAVRO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE "
                 "  LEFT JOIN %1 CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE "
                 "  LEFT JOIN %2 QC ON QC.ID_QUALIDADE_CARCACA = RA.ID_QUALIDADE_CARCACA "
                 "  JOIN %3 LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE "
                 "  JOIN %4 OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO "
                 "  JOIN %5 PRR ON PRR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL "
                 "  LEFT JOIN %6 EN ON EN.ID_ENTIDADE = %7 "
                 "  %8 %9 CE ON CE.CEP = PRR.CEP ")
                 .arg(t("KAVRO_PEC.CARCACA_PESAGEM"), t("KAVRO_PEC.QUALIDADE_CARCACA"), t("KAVRO_PEC.LOTE_ABATE"),
                      t("KAVRO_PEC.ORDEM_COMPRA_GADO"), t("KAVRO_PEC.PROPRIEDADE_RURAL"), t("KAVRO_VEN.ENTIDADE"),
                      Reprocesso ? QStringLiteral("OC.ID_ENTIDADE_PROPRIETARIO") : QStringLiteral("PRR.ID_ENTIDADE"),
                      juncaoLocal, t("KAVRO_FIN.CEP"))
           + QStringLiteral("  %1 %2 CI ON CI.CODIGO = CE.CODIGO_CIDADE "
                            "  JOIN %3 E ON E.CODIGO_EMPRESA = RA.CODIGO_EMPRESA ")
                 .arg(juncaoLocal, t("KAVRO_FIN.CIDADE"), t("KAVRO_FIS.EMPRESA"));
}

// The slaughter entries behind the boning batches: per boning weighing, the
// quarter it consumed and that quarter's slaughter, purchase and property;
// read here, at the plant the raw material came from when it has a link,
// and, for a batch re-boned from an earlier boning, from that boning.
QList<entrada> LeEntradas(const QStringList &Desossas, QString &TipoProteina)
{
    // The ids are joined in the form that FiltroDesossas and EsquemaOrigem split again on the
    // comma.
    const QString desossas = Desossas.join(QLatin1Char(','));
    // The same FROM clause serves the local part and the origin plant's part, since the boning
    // itself is read here in both; only the slaughter-side tables change.
    const QString direta = QStringLiteral(
                               "  FROM KAVRO_PCP.TABELA_PCP TPE "
                               "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OPE ON OPE.ID_TABELA_PCP = TPE.ID_TABELA_PCP "
                               "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PDE ON PDE.ID_ORDEM_PRODUCAO = OPE.ID_ORDEM_PRODUCAO "
                               "  JOIN KAVRO_PCP.LOTE_ENTRADA LEE ON LEE.ID_LOTE_ENTRADA = PDE.ID_LOTE_ENTRADA ");
    // TP is the boning the boxes came from, PD a weighing in it without a slaughter record, LR the
    // batch weighed there, and TPE the earlier boning that made LR. The entry columns read TPE, so
    // NUMERO_PEDIDO holds the earlier boning, while the filter below has to be on TP. Only one
    // step back is followed.
    const QString reprocesso = QStringLiteral(
        "  FROM KAVRO_PCP.TABELA_PCP TP "
        "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = TP.ID_TABELA_PCP "
        "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO AND PD.ID_REGISTRO_ABATE IS NULL "
        "  JOIN KAVRO_PCP.LOTE_ENTRADA LR ON LR.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
        "  JOIN KAVRO_PCP.TABELA_PCP TPE ON TPE.ID_TABELA_PCP = LR.ID_TABELA_PCP "
        "  JOIN KAVRO_PCP.ORDEM_PRODUCAO OPE ON OPE.ID_TABELA_PCP = TPE.ID_TABELA_PCP "
        "  JOIN KAVRO_PEC.PESAGEM_DESOSSA PDE ON PDE.ID_ORDEM_PRODUCAO = OPE.ID_ORDEM_PRODUCAO "
        "  JOIN KAVRO_PCP.LOTE_ENTRADA LEE ON LEE.ID_LOTE_ENTRADA = PDE.ID_LOTE_ENTRADA ");
    QStringList partes{ParteEntradas(direta, {}, false) + FiltroDesossas("TPE")};
    const QString esquema = EsquemaOrigem(desossas);
    // Adding this part with an empty schema would only repeat the local one, because ParteEntradas
    // takes empty to mean the local tables.
    if (!esquema.isEmpty())
        partes << ParteEntradas(direta, esquema, false) + FiltroDesossas("TPE");
    partes << ParteEntradas(reprocesso, {}, true) + FiltroDesossas("TP");

    Query q(QStringLiteral("Data_Base"));
    // DISTINCT removes rows that more than one part finds, for example a weighing reached both
    // directly and through a re-boning. The ordering gives the entries a stable sequence in the
    // XML.
    q.SQL.SetText(QStringLiteral("SELECT DISTINCT * FROM (") + partes.join(QStringLiteral(" UNION ALL "))
                  + QStringLiteral(") ENTRADAS ORDER BY NUMERO_PEDIDO, LOTE_DESOSSA, DATA_ABATE, SEQUENCIAL_ABATE_LOTE, BANDA"));
    q.ParamByName(QStringLiteral("DESOSSAS")).SetAsString(desossas);
    q.Open();
    QList<entrada> entradas;
    // Reads from the query's current row because q is captured by reference, so the result changes
    // with each Next().
    const auto t = [&q](const char *c) { return q.FieldByName(QLatin1String(c)).AsString(); };
    for (; !q.Eof(); q.Next()) {
        entrada x;
        x.numeroPedido = t("NUMERO_PEDIDO");
        x.dataAbate = dataHoraUtc(q.FieldByName(QStringLiteral("DATA_ABATE")));
        x.loteAbate = t("LOTE_ABATE");
        x.sequencialAbateLote = t("SEQUENCIAL_ABATE_LOTE");
        x.sexo = t("SEXO");
        x.idBanda = t("BANDA");
        x.qtdeDentes = q.FieldByName(QStringLiteral("QTDE_DENTES")).AsInteger();
        x.acabamento = t("ACABAMENTO");
        x.pesoCarcacaQuente = peso(q.FieldByName(QStringLiteral("PESO_CARCACA_QUENTE")).AsCurrency());
        x.dataDesossa = dataHoraUtc(q.FieldByName(QStringLiteral("DATA_DESOSSA")));
        x.loteDesossa = t("LOTE_DESOSSA");
        x.nomeQuarto = t("NOME_QUARTO");
        x.sifFrigorifico = t("SIF_FRIGORIFICO");
        x.razaosocialFrigorifico = t("RAZAO_SOCIAL_FRIGORIFICO");
        x.cnpjFrigorifico = codigo(t("CNPJ_FRIGORIFICO"), "CNPJ do frigorífico");
        x.ufFrigorifico = t("UF_FRIGORIFICO");
        x.municipioFrigorifico = t("MUNICIPIO_FRIGORIFICO");
        x.nomePropriedade = t("NOME_PROPRIEDADE");
        x.razaoSocialPropriedade = t("RAZAO_SOCIAL_PROPRIEDADE");
        // The value is the property's own document or, when that is null, the one of the entity
        // joined in ParteEntradas. With neither, the text is empty and the whole order fails.
        x.cnpjPropriedade = codigo(t("CNPJ_PROPRIEDADE"), "CNPJ/CPF da propriedade");
        x.ufPropriedade = t("UF_PROPRIEDADE");
        x.municipioPropriedade = t("MUNICIPIO_PROPRIEDADE");
        x.latitudePropriedade = t("LATITUDE_PROPRIEDADE");
        x.longitudePropriedade = t("LONGITUDE_PROPRIEDADE");
        x.nirfPropriedade = t("NIRF_PROPRIEDADE");
        x.CAR = t("CAR");
        x.codPropriedade = t("COD_PROPRIEDADE");
        x.nfPropriedade = t("NF_PROPRIEDADE");
        x.GTA = t("GTA");
        x.sifDesossa = t("SIF_DESOSSA");
        // Belongs to the order, not to the entry: each row overwrites it, so the last row in the
        // sort order decides, and without rows the caller's value stays untouched.
        TipoProteina = t("TIPO_PROTEINA");
        entradas.append(x);
    }
    return entradas;
}

// Stores Xml in the table's row of Chave (update, else insert).
void GravaXml(const QString &Tabela, const QString &ColunaChave, const QString &Sequencia, const QString &Id,
              const QString &Chave, const QString &Xml)
{
    try {
        Query u(QStringLiteral("Data_Base"));
        // The table and column names are put into the text, since identifiers cannot be bound;
        // they come from the literals in GravaXMLSafeTrace. Only the XML and the key are
        // parameters.
        u.SQL.SetText(QStringLiteral("UPDATE %1 SET XML_REMESSA = :XML, DATA_GERACAO = LOCALTIMESTAMP(0), "
                                     "USUARIO_GERACAO = CURRENT_USER WHERE %2 = CAST(:CHAVE AS numeric)")
                          .arg(Tabela, ColunaChave));
        u.ParamByName(QStringLiteral("XML")).SetAsString(Xml);
        u.ParamByName(QStringLiteral("CHAVE")).SetAsString(Chave);
        u.ExecSQL();
        // The insert runs only when no row has the key yet, so storing again replaces the XML and
        // does not pile up rows for the same shipment or order.
        if (u.RowsAffected() > 0)
            return;
        Query i(QStringLiteral("Data_Base"));
        // The placeholders are numbered differently from the UPDATE: %2 is the id column here and
        // the key column there, so the arguments of the two calls cannot be exchanged.
        i.SQL.SetText(QStringLiteral("INSERT INTO %1 (%2, %3, XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, "
                                     "ENVIADO_MANUAL) VALUES (NEXTVAL('%4'), CAST(:CHAVE AS numeric), :XML, LOCALTIMESTAMP(0), "
                                     "CURRENT_USER, 'E', 0)")
                          .arg(Tabela, Id, ColunaChave, Sequencia));
        i.ParamByName(QStringLiteral("XML")).SetAsString(Xml);
        i.ParamByName(QStringLiteral("CHAVE")).SetAsString(Chave);
        i.ExecSQL();
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro na gravação do XML de Integração Safe Trace ") + QString::fromUtf8(e.what()));
    }
}

void GravaXMLSafeTrace(const romaneio &r, double Romaneio)
{
    QString xml;
    try {
        // The shipment's XML is built before the first write, so a failure in this step leaves
        // both tables as they were and gets its own message.
        xml = GeraXMLSafeTrace(r);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ") +
                        QString::fromUtf8(e.what()));
    }
    // The cast to an integer matters: QString::number on a double keeps six significant digits, so
    // 1234567 would turn into "1.23457e+06".
    const QString romaneioTexto = QString::number(qint64(Romaneio));
    GravaXml(QStringLiteral("KAVRO_VEN.SAFETRACE"), QStringLiteral("SEQUENCIAL_ROMANEIO"),
             QStringLiteral("KAVRO_VEN.SQ_SAFETRACE"), QStringLiteral("ID_SAFETRACE"), romaneioTexto, xml);
    // Besides the shipment's row, each order gets a row with its own XML, and that is the one
    // EnviaXMLGravadoSafeTrace reads, so the orders must be stored before they are sent.
    for (const pedido &p : r.pedidos)
        GravaXml(QStringLiteral("KAVRO_VEN.SAFETRACE_PEDIDO"), QStringLiteral("SEQUENCIAL_PEDIDO"),
                 QStringLiteral("KAVRO_VEN.SQ_SAFETRACE_PEDIDO"), QStringLiteral("ID_SAFETRACE_PEDIDO"), p.numeroPedido,
                 GeraXMLSafeTrace(p));
}

// Sends the order's stored XML; the replies joined by ", ". Nothing stored
// to send is a failure.
QString EnviaXMLGravadoSafeTrace(const ParametrosSafeTrace &p, const QString &Pedido, QString &Respostas)
{
    Query q(QStringLiteral("Data_Base"));
    // What goes out is the stored text, not data still in memory, and only if the order's own
    // customer is active.
    q.SQL.SetText(QStringLiteral(
        "SELECT sp.XML_REMESSA FROM KAVRO_VEN.SAFETRACE_PEDIDO sp "
        "  JOIN KAVRO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = sp.SEQUENCIAL_PEDIDO "
        "  JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
        " WHERE sp.SEQUENCIAL_PEDIDO = CAST(:PEDIDO AS numeric) AND cl.ATIVO_SAFE_TRACE = 1 AND sp.XML_REMESSA IS NOT NULL"));
    q.ParamByName(QStringLiteral("PEDIDO")).SetAsString(Pedido);
    q.Open();
    if (q.IsEmpty())
        throw Exception(QStringLiteral("Nenhum XML gravado para envio. Pedido: ") + Pedido);
    // Cleared for each order, so the reply checks in EnviaRomaneioSafeTrace do not see an earlier
    // order's answers. As it is the caller's variable, replies received before an exception are
    // still there for the notification.
    Respostas.clear();
    for (; !q.Eof(); q.Next()) {
        const QString resposta =
            envioXML(p.Url, q.FieldByName(QStringLiteral("XML_REMESSA")).AsString() + QStringLiteral("\r\n"),
                     p.Usuario, p.Senha);
        Respostas += (Respostas.isEmpty() ? QString() : QStringLiteral(", ")) + resposta;
    }
    return Respostas;
}

void NotificaFalhaSafeTrace(const ParametrosSafeTrace &p, const QString &Respostas, double Empresa, double Romaneio)
{
    try {
        QString remetente, assunto, mensagem;
        double processo = 0;
        Query t(QStringLiteral("Data_Base"));
        // The text and its notification process are an inner join, so a text without a process
        // counts as not found. The defaults then apply: process 0, an empty sender, and the
        // subject and message set below.
        t.SQL.SetText(QStringLiteral(
            "SELECT pn.REMETENTE_DEFAULT, pn.ID_PROCESSO_NOTIFICACAO, at.ASSUNTO, at.MENSAGEM "
            "  FROM KAVRO.AUTO_TEXTO at JOIN KAVRO.PROCESSO_NOTIFICACAO pn "
            "    ON pn.ID_PROCESSO_NOTIFICACAO = at.ID_PROCESSO_NOTIFICACAO WHERE at.ID_AUTO_TEXTO = :ID"));
        t.ParamByName(QStringLiteral("ID")).SetAsFloat(p.IdAutoTexto);
        t.Open();
        if (!t.IsEmpty()) {
            remetente = t.FieldByName(QStringLiteral("REMETENTE_DEFAULT")).AsString();
            processo = t.FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).AsFloat();
            assunto = t.FieldByName(QStringLiteral("ASSUNTO")).AsString();
            mensagem = t.FieldByName(QStringLiteral("MENSAGEM")).AsString();
        }
        if (mensagem.isEmpty())
            mensagem = QStringLiteral("Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.");
        // The replies are appended before the placeholder is replaced, and the replacement ignores
        // case. A configured text and the default one therefore go through the same step, and both
        // name the shipment.
        mensagem += Respostas;
        mensagem.replace(QStringLiteral("<SEQUENCIAL_ROMANEIO>"), QString::number(qint64(Romaneio)), Qt::CaseInsensitive);
        if (assunto.isEmpty())
            assunto = QStringLiteral("Falha envio/estrutura Integração Safe Trace");

        Query i(QStringLiteral("Data_Base"));
        // The notification is only queued here, with ENVIADO 0. CHAVE points to the shipment's
        // SAFETRACE row, or is '0' when the failure came before one was stored. The subquery must
        // not return more than one row, which holds as long as GravaXml updates an existing row
        // instead of adding another.
        i.SQL.SetText(QStringLiteral(
            "INSERT INTO KAVRO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, "
            "REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) "
            "VALUES (:ID, :PROCESSO, CURRENT_DATE, :USUARIO, 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, "
            "'KAVRO_VEN.SAFETRACE', COALESCE((SELECT ID_SAFETRACE FROM KAVRO_VEN.SAFETRACE "
            "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO), 0)::text, :EMPRESA)"));
        i.ParamByName(QStringLiteral("ID")).SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO.SQ_NOTIFICACAO")));
        i.ParamByName(QStringLiteral("PROCESSO")).SetAsFloat(processo);
        i.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario().trimmed());
        i.ParamByName(QStringLiteral("REMETENTE")).SetAsString(remetente);
        i.ParamByName(QStringLiteral("DESTINATARIO")).SetAsString(p.Destinatario);
        i.ParamByName(QStringLiteral("ASSUNTO")).SetAsString(assunto);
        i.ParamByName(QStringLiteral("MENSAGEM")).SetAsString(mensagem);
        i.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
        i.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(Empresa);
        i.ExecSQL();
    } catch (const std::exception &e) {
        // The error is shown and not raised, so that a failed notification does not hide the
        // sending error the caller is about to raise.
        Dialogs::MessageDlg(QStringLiteral("Erro ao gerar Notificação. Erro: ") + TraduzErro(e).Texto,
                            MsgDlgType::Error, mbOK);
    }
}

void MarcaRomaneio(double Romaneio, bool Enviado)
{
    Query u(QStringLiteral("Data_Base"));
    // Marking a failure changes only SITUACAO, so the date and user of an earlier successful
    // sending stay in the row. If the shipment was never stored, no row matches and nothing
    // happens.
    u.SQL.SetText(Enviado ? QStringLiteral("UPDATE KAVRO_VEN.SAFETRACE SET DATA_ENVIO = LOCALTIMESTAMP(0), "
                                           "USUARIO_ENVIO = CURRENT_USER, SITUACAO = 'E' "
                                           "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO")
                          : QStringLiteral("UPDATE KAVRO_VEN.SAFETRACE SET SITUACAO = 'P' "
                                           "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"));
    u.ParamByName(QStringLiteral("ROMANEIO")).SetAsFloat(Romaneio);
    u.ExecSQL();
}

} // namespace

romaneio MontaRomaneioSafeTrace(double Romaneio, double Pedido)
{
    // With no matching order the result has an empty list, which EnviaRomaneioSafeTrace takes as
    // nothing to store.
    romaneio r;
    Query q(QStringLiteral("Data_Base"));
    abrePedidos(q, Romaneio, Pedido);
    for (; !q.Eof(); q.Next()) {
        pedido p;
        p.numeroPedido = q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsString();
        p.emailRetorno = q.FieldByName(QStringLiteral("DESTINATARIO_SAFE_TRACE")).AsString();
        p.sifFrigorifico = q.FieldByName(QStringLiteral("SIF")).AsString();
        // Declared inside the loop so that every order starts with an empty list; LeCaixas only
        // adds to it, and a shared one would carry the batches of one order into the next.
        QStringList desossas;
        p.caixas = LeCaixas(p.numeroPedido, desossas);
        // An order without boxes has no batches to trace, so the entry query is skipped. The order
        // is still added, with no entries.
        if (!p.caixas.isEmpty())
            p.entradas = LeEntradas(desossas, p.tipoProteina);
        r.pedidos.append(p);
    }
    return r;
}

void EnviaRomaneioSafeTrace(QString &XML, bool Grava, double Empresa, double Romaneio)
{
    ParametrosSafeTrace p;
    // Outside the try block below: a missing parameter goes straight to the caller, with neither a
    // mark nor a notification, and a company that does not report leaves without touching XML.
    if (!LeParametros(Empresa, p))
        return;
    // Declared outside the try block so that the handler can add the replies received so far to
    // the notification.
    QString respostas;
    try {
        Query pedidos(QStringLiteral("Data_Base"));
        // Zero takes all the shipment's participating orders; each one is then built, stored and
        // sent by itself.
        abrePedidos(pedidos, Romaneio, 0);
        for (; !pedidos.Eof(); pedidos.Next()) {
            const QString numero = pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsString();
            // An order without stored XML makes the caller's text void.
            Query semXml(QStringLiteral("Data_Base"));
            // The left join finds both cases: an order with no stored row and one whose row has a
            // null XML. XML is the caller's variable and is never filled again here, so after one
            // such order the later ones in the loop are rebuilt too. Its content is not what gets
            // sent; it only decides whether to rebuild.
            semXml.SQL.SetText(QStringLiteral(
                "SELECT 1 FROM KAVRO_VEN.PEDIDO pd JOIN KAVRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE "
                "  LEFT JOIN KAVRO_VEN.SAFETRACE_PEDIDO sp ON sp.SEQUENCIAL_PEDIDO = pd.SEQUENCIAL_PEDIDO "
                " WHERE pd.SEQUENCIAL_PEDIDO = CAST(:PEDIDO AS numeric) AND cl.ATIVO_SAFE_TRACE = 1 AND sp.XML_REMESSA IS NULL"));
            semXml.ParamByName(QStringLiteral("PEDIDO")).SetAsString(numero);
            semXml.Open();
            if (!semXml.IsEmpty())
                XML.clear();
            romaneio r;
            if (XML.isEmpty()) {
                try {
                    // The order's own number is passed, so r holds just this order.
                    r = MontaRomaneioSafeTrace(Romaneio, pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat());
                } catch (const std::exception &e) {
                    throw Exception(QStringLiteral("Erro na geração dos dados de Integração Safe Trace: ") +
                                    QString::fromUtf8(e.what()));
                }
            }
            // When XML was given and nothing is missing, r has no orders, and the copy stored
            // earlier is sent unchanged. With Grava false a rebuilt order is not stored, so one
            // that had no XML ends in the exception raised by EnviaXMLGravadoSafeTrace.
            if (Grava && !r.pedidos.isEmpty())
                GravaXMLSafeTrace(r, Romaneio);
            EnviaXMLGravadoSafeTrace(p, numero, respostas);
            if (respostas.trimmed().isEmpty())
                throw Exception(QStringLiteral("Resposta vazia do WebService Safe Trace. Pedido: ") + numero);
            // A refusal comes back as ordinary reply text, so the word itself is searched for, in
            // any case: "Falha na estrutura" matches as well as "FALHA".
            if (respostas.toUpper().contains(QLatin1String("FALHA")))
                throw Exception(respostas + QStringLiteral(" Pedido: ") + numero);
            // Reached only after the order's reply passed both checks. If a later order fails, the
            // handler sets SITUACAO to 'P' again.
            MarcaRomaneio(Romaneio, true);
        }
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        // The shipment is marked and the notification queued before raising, since nothing after
        // the throw would run. Orders sent before the failing one are not undone, and those after
        // it are not tried.
        MarcaRomaneio(Romaneio, false);
        NotificaFalhaSafeTrace(p, respostas, Empresa, Romaneio);
        throw Exception(QStringLiteral("Falha no envio do XML. Erro: ") + texto);
    }
}

void ExibirLogSafeTrace(RichEdit &Log, const QString &Texto, int Cor)
{
    // Only forwards to the monitoring log, so a change in how log lines look belongs there and not
    // here.
    ExibirLogMonitoramento(Log, Texto, Cor);
}
