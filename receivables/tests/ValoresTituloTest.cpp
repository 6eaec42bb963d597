// The values of the receivable titles computed set-based (the inlined
// expressions of db/616, the quotes looked up once per currency and day, the
// server clock read once per transaction) against the functions as they were,
// which queried the title once per call: the definitions of then are loaded
// under the schema ANTIGO (tests/data/valores_antigos.sql) and the old
// statements' computed columns are kept here. Over the demo titles, the
// benchmarks' titles and titles of every currency, under every fine and
// interest method and every set of foreign currencies, at base dates before,
// on and after the due dates: the functions by key, the quotes, the
// receivables list's columns and the settlement's open-title search; the
// payable titles' values the approval list shows, and its closing-period mark.
#include "payables/approval/AprovacaoSQL.h"
#include "platform/db/Query.h"
#include "receivables/settlement/LiquidacaoSQL.h"
#include "receivables/tests/ListaTituloReceberTest.h"
#include "receivables/tests/TitulosEmVolume.h"
#include "testsupport/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// QStringLiteral takes literals only, which is why the statements kept as const char * above go
// through QString::fromUtf8 instead. They hold accented text such as 'Não', so a Latin-1
// conversion would change what they compare.
#define S QStringLiteral

// Titles of every currency (national 1, the quoted dollar 3, IPCA 2 without
// quotes, an index of no row, none), of both origins, some with a
// profit-and-loss index, an invoiced exchange rate, a cancelling or another
// write-off, abatement, fine and interest; a few more dollar quotes.
const char *const TitulosDeCadaMoeda = R"(
INSERT INTO kavro_fin.cotacao_indice (codigo_indice, data, valor) VALUES
    (3, DATE '2026-10-20', 5.1234), (3, DATE '2026-11-10', 5.3), (2, DATE '2026-12-17', 0);
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, origem, codigo_empenho, codigo_indice, data_emissao, data_vencimento,
    data_vencimento_original, valor, abatimento, multa, mora_diaria, data_baixa, valor_recebido, codigo_tipo_baixa,
    valor_cambio_faturamento, codigo_indice_lucro_perda, valor_lucro_perda, usuario_criacao)
SELECT 700000 + g, 1 + g % 2, 1 + g % 2, 6451, 'MO-' || g, 1, (ARRAY['D', 'F', 'F'])[1 + g % 3], '3.5.01',
       (ARRAY[1, 3, 2, 99, NULL])[1 + g % 5], DATE '2026-10-15' + g % 70, DATE '2026-11-20' + g % 50,
       DATE '2026-11-20' + g % 50, 10 + g * 7.31, (ARRAY[0, 1.5, NULL])[1 + g % 3], (ARRAY[0, 2, 2.5, NULL])[1 + g % 4],
       (ARRAY[0, 0.0333, 1.25, NULL])[1 + (g / 3) % 4], CASE WHEN g % 7 IN (1, 2) THEN DATE '2026-12-10' + g % 14 - 7 END,
       CASE WHEN g % 7 IN (1, 2) THEN 10 + g * 7.31 END, CASE g % 7 WHEN 1 THEN 2 WHEN 2 THEN 1 END,
       CASE WHEN g % 6 = 2 THEN 5.05 END, CASE WHEN g % 8 = 3 THEN 2 WHEN g % 8 = 5 THEN 3 END,
       CASE WHEN g % 8 IN (3, 5) THEN 12.5 ELSE 0 END, 'postgres'
  FROM generate_series(1, 600) g;
INSERT INTO kavro_fin.recebimento_fatura (sequencial_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa,
    data, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2)
SELECT 700000 + g, 800000 + g, 3, DATE '2026-12-01', 0, g % 5, CASE WHEN g % 3 = 0 THEN 1.1 END, g % 2, NULL
  FROM generate_series(1, 300, 7) g;
UPDATE kavro_fin.titulo_receber SET data_baixa = NULL WHERE sequencial_titulo_receber BETWEEN 800001 AND 800300;)";

// The list's computed columns as the old statement computed them, by key.
const char *const ListaAntiga = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER CHAVE,
       TO_CHAR(CAST(:HOJE AS date), 'DD/MM/YYYY') || ' - ' || REPLACE(TO_CHAR(Q.COTACAO, 'FM9990.00000'), '.', ',') COTACAO_DIA,
       TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY') || ' - ' || REPLACE(TO_CHAR(Q.COTACAO_EMISSAO, 'FM9990.00000'), '.', ',') COTACAO_EMISSAO,
       CASE WHEN Q.COTACAO = 0 THEN ANTIGO.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS date) - 1)
            ELSE Q.COTACAO END COTACAO_HOJE,
       CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL THEN T.VALOR_CAMBIO_FATURAMENTO
            ELSE Q.COTACAO_EMISSAO END VALOR_CAMBIO,
       CASE WHEN COALESCE(T.VALOR_LUCRO_PERDA, 0) <> 0 AND T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE
            THEN ANTIGO.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER, COALESCE(T.DATA_BAIXA, CAST(:HOJE AS date)))
            WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN T.VALOR * CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL
                                THEN T.VALOR_CAMBIO_FATURAMENTO ELSE Q.COTACAO_EMISSAO END
            ELSE T.VALOR END VALOR_CONVERTIDO,
       CASE WHEN COALESCE(T.VALOR_LUCRO_PERDA, 0) <> 0 AND T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE
            THEN ANTIGO.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER, COALESCE(T.DATA_BAIXA, CAST(:HOJE AS date)))
            ELSE T.VALOR END VALOR_TOTAL_CONVERTIDO,
       ANTIGO.PKG_TITULO_RECEBER__VALOR_CANCELADO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_CANCELADO,
       ANTIGO.PKG_TITULO_RECEBER__VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER, CAST(ANTIGO.SYSDATE() AS date),
                                                  T.CODIGO_INDICE) VALOR_RECEBIDO_GRID,
       CASE WHEN Q.MOEDA_INDICE THEN Q.ATUALIZADO ELSE (T.VALOR - Q.LIQUIDADO) * Q.COTACAO END VALOR_ATUALIZADO,
       CASE WHEN Q.MOEDA_INDICE THEN Q.ABERTO ELSE (T.VALOR - Q.LIQUIDADO) * Q.COTACAO END VALOR_ABERTO,
       CASE WHEN Q.MOEDA_INDICE
            THEN Q.ATUALIZADO / NULLIF(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE Q.COTACAO_EMISSAO END, 0)
            ELSE T.VALOR - Q.LIQUIDADO END VALOR_ATUALIZADO_DOLAR,
       CASE WHEN Q.MOEDA_INDICE
            THEN Q.ABERTO / NULLIF(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE Q.COTACAO_EMISSAO END, 0)
            ELSE T.VALOR - Q.LIQUIDADO END VALOR_ABERTO_DOLAR,
       Q.QTDE_INCONSISTENCIAS,
       Q.QTDE_BOLETOS,
       CASE WHEN Q.QTDE_INCONSISTENCIAS = 0 AND Q.QTDE_BOLETOS > 0 THEN 'Sim' ELSE 'Não' END GERADO
  FROM KAVRO_FIN.TITULO_RECEBER T
  CROSS JOIN KAVRO.CONFIG_KAVRO CFG
  CROSS JOIN LATERAL (SELECT COALESCE(T.CODIGO_INDICE IN (CFG.MOEDA_NACIONAL, CFG.MOEDA_ESTRANGEIRA1,
                                                          CFG.MOEDA_ESTRANGEIRA2), FALSE) MOEDA_INDICE) M
  CROSS JOIN LATERAL (SELECT
           ANTIGO.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS date)) COTACAO,
           ANTIGO.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO) COTACAO_EMISSAO,
           ROUND(ANTIGO.PKG_TITULO_RECEBER__VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER, CAST(:HOJE AS date),
                                                            T.CODIGO_INDICE), 2) LIQUIDADO,
           M.MOEDA_INDICE,
           CASE WHEN M.MOEDA_INDICE THEN ANTIGO.PKG_TITULO_RECEBER__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) END ATUALIZADO,
           CASE WHEN M.MOEDA_INDICE THEN ANTIGO.PKG_TITULO_RECEBER__VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) END ABERTO,
           (SELECT COUNT(*) FROM KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA TI
             WHERE TI.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) QTDE_INCONSISTENCIAS,
           (SELECT COUNT(*) FROM KAVRO_FIN.TITULO_RECEBER_BOLETO TRB
             WHERE TRB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) QTDE_BOLETOS) Q
 ORDER BY 1)";

// The settlement's search as it was.
const char *const LiquidacaoAntiga = R"(SELECT V.*,
       ANTIGO.PKG_TITULO_RECEBER__VALOR_MULTA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MULTA,
       ANTIGO.PKG_TITULO_RECEBER__VALOR_MORA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MORA,
       ANTIGO.PKG_TITULO_RECEBER__VALOR_ATUALIZADO_LIQUIDACAO(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO
  FROM ANTIGO.V_TITULO_RECEBER_ABERTO V
 WHERE V.CODIGO_EMPRESA = CASE WHEN :EMPRESA = 0 THEN V.CODIGO_EMPRESA ELSE :EMPRESA END
   AND V.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND KAVRO.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1)";

// The settlement's columns compared (the view's own and the three values).
const char *const ColunasLiquidacao =
    "CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_TITULO_RECEBER, CODIGO_ESPECIE, NUMERO_TITULO, DESCRICAO, "
    "DATA_VENCIMENTO, VALOR, VALOR_ABERTO, VALOR_RECEBIDO, ACRESCIMO1, DESCONTO1, DIAS_ATRASO, DATA_DESCONTO, DESCONTO, "
    "ABATIMENTO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, VALOR_MULTA, VALOR_MORA, VALOR_ATUALIZADO";

// Every function by key, new and old, at each base date: the rows that
// differ. Over the demo titles, those of every currency and every 7th of the
// benchmarks' (the old functions take a query each).
const char *const FuncoesQueDiferem = R"(
WITH d(dia) AS (VALUES (DATE '2024-01-01'), (DATE '2026-11-25'), (DATE '2027-02-28'))
SELECT t.sequencial_titulo_receber || ' em ' || d.dia
  FROM kavro_fin.titulo_receber t CROSS JOIN d
 WHERE (t.sequencial_titulo_receber < 800000 OR t.sequencial_titulo_receber % 7 = 0)
   AND ROW(kavro_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber, d.dia),
           kavro_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber, d.dia),
           kavro_fin.pkg_titulo_receber__valor_liquidado(t.sequencial_titulo_receber, d.dia, t.codigo_indice),
           kavro_fin.pkg_titulo_receber__valor_cancelado(t.sequencial_titulo_receber),
           kavro_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber),
           kavro_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber),
           kavro_fin.pkg_titulo_receber__valor_multa(t.sequencial_titulo_receber, d.dia),
           kavro_fin.pkg_titulo_receber__valor_mora(t.sequencial_titulo_receber, d.dia),
           kavro_fin.pkg_titulo_receber__valor_atualizado_liquidacao(t.sequencial_titulo_receber, d.dia),
           kavro_fin.valor_titulo_lucro_perda(t.sequencial_titulo_receber, d.dia),
           kavro_fin.valor_indice(t.codigo_indice, d.dia), kavro_fin.valor_indice(t.codigo_indice_lucro_perda, d.dia))
       IS DISTINCT FROM
       ROW(antigo.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber, d.dia),
           antigo.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber, d.dia),
           antigo.pkg_titulo_receber__valor_liquidado(t.sequencial_titulo_receber, d.dia, t.codigo_indice),
           antigo.pkg_titulo_receber__valor_cancelado(t.sequencial_titulo_receber),
           antigo.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber),
           antigo.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber),
           antigo.pkg_titulo_receber__valor_multa(t.sequencial_titulo_receber, d.dia),
           antigo.pkg_titulo_receber__valor_mora(t.sequencial_titulo_receber, d.dia),
           antigo.pkg_titulo_receber__valor_atualizado_liquidacao(t.sequencial_titulo_receber, d.dia),
           antigo.valor_titulo_lucro_perda(t.sequencial_titulo_receber, d.dia),
           antigo.valor_indice(t.codigo_indice, d.dia), antigo.valor_indice(t.codigo_indice_lucro_perda, d.dia))
 ORDER BY 1 LIMIT 5)";

// Payable titles with payments before, on and after the base dates, some
// settled, with expenses, abatement, fine and interest, and cost lines of one
// or two commitments.
const char *const TitulosPagar = R"(
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    sequencial_especie_titulo, codigo_indice, data_emissao, data_vencimento, valor, despesas, abatimento, multa,
    mora_diaria, data_baixa, usuario_criacao, situacao_aprovacao)
SELECT 700000 + g, 1 + g % 2, 10 + g % 3, 'VP-' || g, 'D', 6, 1 + (g % 3 = 0)::int * 2, DATE '2026-10-01',
       DATE '2026-11-15' + g % 60, 50 + g * 3.17, (ARRAY[0, 4.5, NULL])[1 + g % 3], (ARRAY[0, 2, NULL])[1 + g % 3],
       (ARRAY[0, 3.25, NULL])[1 + (g / 3) % 3], (ARRAY[0, 0.5, NULL])[1 + (g / 2) % 3],
       CASE WHEN g % 9 = 4 THEN DATE '2026-12-05' END, 'postgres', 'N'
  FROM generate_series(1, 300) g;
INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, data_pagamento, valor_pago)
SELECT 700000 + g, 700000 + g % 300 + 1, DATE '2026-11-01' + g % 90, 10 + g % 17
  FROM generate_series(1, 400) g;
INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)
SELECT 700000 + g, 700000 + (g + 1) / 2, (ARRAY['500', '3.5.01'])[1 + g % 2], 10
  FROM generate_series(1, 450) g;)";

// The payables' functions by key and as the approval list joins them, new
// and old, at each base date: the rows that differ.
const char *const PagarQueDiferem = R"(
WITH d(dia) AS (VALUES (DATE '2026-10-01'), (DATE '2026-12-05'), (DATE '2026-12-17'), (DATE '2027-03-01'))
SELECT t.sequencial_titulo_pagar || ' em ' || d.dia
  FROM kavro_fin.titulo_pagar t CROSS JOIN d
  CROSS JOIN LATERAL kavro_fin.titulo_pagar__pago_ate(t.sequencial_titulo_pagar, d.dia) pg
  CROSS JOIN LATERAL kavro_fin.titulo_pagar__empenhos(t.sequencial_titulo_pagar) empn
 WHERE ROW(kavro_fin.pkg_titulo_pagar__valor_liquidado(t.sequencial_titulo_pagar, d.dia, t.codigo_indice),
           kavro_fin.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, d.dia),
           kavro_fin.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, d.dia),
           kavro_fin.titulo_pagar__valor_atualizado(t, pg.dia, pg.valor),
           kavro_fin.pkg_titulo_pagar__valor_pago(t.sequencial_titulo_pagar),
           kavro_fin.pkg_titulo_pagar__nome_empenho(t.sequencial_titulo_pagar), empn.nome)
       IS DISTINCT FROM
       ROW(antigo.pkg_titulo_pagar__valor_liquidado(t.sequencial_titulo_pagar, d.dia, t.codigo_indice),
           antigo.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, d.dia),
           antigo.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, d.dia),
           antigo.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, d.dia),
           antigo.pkg_titulo_pagar__valor_pago(t.sequencial_titulo_pagar),
           antigo.pkg_titulo_pagar__nome_empenho(t.sequencial_titulo_pagar), antigo.pkg_titulo_pagar__nome_empenho(t.sequencial_titulo_pagar))
 ORDER BY 1 LIMIT 5)";

// The configurations: fine and interest methods, and foreign currencies.
struct Configuracao {
    // An SQL expression, pasted as it stands into the UPDATE of configura. A name carries its own
    // single quotes and NULL has none, so that it stays the SQL null.
    const char *metodo; // CALCULO_MORA and CALCULO_MULTA
    // Exactly two SQL expressions separated by a comma, since they fill a two-column row
    // assignment. Either may be NULL.
    const char *estrangeiras; // MOEDA_ESTRANGEIRA1, MOEDA_ESTRANGEIRA2
};
// The currency pairs decide which titles ListaAntiga treats as MOEDA_INDICE. With "NULL, NULL"
// just the national currency counts: for currency 3 the IN list gives null, which COALESCE turns
// into FALSE. With "3, 2" the dollar and IPCA titles change to the other branch, and with "NULL,
// 99" so do those of the index that has no row.
const Configuracao Configuracoes[] = {
    {"NULL", "NULL, NULL"},
    {"'METODO_A'", "3, NULL"},
    {"'METODO_C'", "3, 2"},
    {"'METODO_B'", "NULL, 99"},
};

// The data is loaded once for the suite and shared by its tests, while the configuration is set by
// each test that needs it. A test that adds rows or moves the server clock therefore has to undo
// that itself, or the tests after it compare other data. The helpers abre, q, campo and valor and
// the connection db are inherited.
class ValoresTituloTest : public ListaTituloReceberTest
{
protected:
    // The order matters. The old definitions come first and the statistics last.
    // TitulosDeCadaMoeda has to follow DaLiquidacao, because it adds invoice receipts for titles
    // 800001 onwards and clears the DATA_BAIXA of 800001 to 800300, which DaLiquidacao creates.
    static void SetUpTestSuite()
    {
        QFile antigas(S(VALTRINO_TEST_DATA "/valores_antigos.sql"));
        // A failed ASSERT returns from this function, so nothing is loaded when the file of old
        // definitions cannot be opened.
        ASSERT_TRUE(antigas.open(QIODevice::ReadOnly));
        testsupport::execAdmin(antigas.readAll().toStdString());
        // 2520 is three times 840, the least common multiple of the periods 2, 5, 6, 7, 60 and 120
        // used by the title rows. Each combination of remainders therefore occurs three times. A
        // smaller number that is not a multiple of 840 would leave the combinations unevenly
        // covered.
        testsupport::execAdmin(titulos_em_volume::DaLista(2520));
        // The first key is given because the default would start at Primeira, where DaLista has
        // just put its own titles. The keys become 800001 to 802520, and FuncoesQueDiferem, which
        // takes every key below 800000, samples one in seven of these. The patterns here repeat
        // every 360 titles, so 2520 holds seven full rounds.
        testsupport::execAdmin(titulos_em_volume::DaLiquidacao(2520, 800000));
        testsupport::execAdmin(TitulosDeCadaMoeda);
        // The 400 payments go to title g % 300 + 1, so each of the 300 titles has at least one and
        // 700002 to 700101 have two. The 450 cost lines go to title (g + 1) / 2: titles 700001 to
        // 700225 get one line of each commitment, and 700226 to 700300 get none.
        testsupport::execAdmin(TitulosPagar);
        // Thousands of rows have just been inserted, so the planner's statistics are refreshed
        // before the comparisons run. Without them it could choose plans meant for nearly empty
        // tables.
        testsupport::execAdmin("ANALYZE");
    }
    // Puts the four columns changed by configura back to NULL. The change is made through
    // execAdmin and not inside a test's transaction, so no rollback would undo it.
    static void TearDownTestSuite()
    {
        testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_mora = NULL, calculo_multa = NULL,"
                               " moeda_estrangeira1 = NULL, moeda_estrangeira2 = NULL");
    }

    // Gives the fine and the interest the same method. For the third configuration the statement
    // reads calculo_mora = 'METODO_C', calculo_multa = 'METODO_C', (moeda_estrangeira1,
    // moeda_estrangeira2) = (3, 2). There is no WHERE, in keeping with ListaAntiga, which cross
    // joins CONFIG_KAVRO and would repeat each title if that table had more than one row.
    static void configura(const Configuracao &c)
    {
        testsupport::execAdmin(std::string("UPDATE kavro.config_kavro SET calculo_mora = ") + c.metodo +
                               ", calculo_multa = " + c.metodo + ", (moeda_estrangeira1, moeda_estrangeira2) = (" +
                               c.estrangeiras + ")");
    }

    // The rows of a statement, each as its columns' texts joined by '|'.
    QStringList linhas(Query &q)
    {
        // The query must already be open. Columns are taken by position, so two results can be
        // compared as texts only if both statements select the same columns in the same order.
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList l;
            for (int i = 0; i < q.FieldCount(); ++i)
                l << texto(q.Fields(i));
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    // An amount as a number (so 0 and 0.00 agree), anything else as text.
    static QString texto(Field &f)
    {
        // A null gets a mark of its own, so a value that turned from null into zero or an empty
        // text, or the other way round, shows up as a difference.
        if (f.IsNull())
            return S("<nulo>");
        bool numero = false;
        // Six fixed decimals hide the scale of a numeric but keep the fractions of quotes and
        // converted amounts: 1300 and 1300.00 both become 1300.000000. Keys are changed too, so
        // 700001 reads 700001.000000. A text such as "17/12/2026 - 5,30000" does not convert as a
        // whole and stays as it is.
        const double v = f.AsString().toDouble(&numero);
        return numero ? QString::number(v, 'f', 6) : f.AsString();
    }
};

// FuncoesQueDiferem returns just the titles whose new and old rows differ, so success is an empty
// result. IS DISTINCT FROM counts two nulls as equal, which a plain comparison would not.
TEST_F(ValoresTituloTest, FunctionsByKeyAndQuotesGiveTheOldValues)
{
    for (const Configuracao &c : Configuracoes) {
        SCOPED_TRACE(std::string(c.metodo) + " / " + c.estrangeiras);
        configura(c);
        // string_agg over no rows gives null, which COALESCE turns into the empty text expected
        // here. On a difference the failure shows up to five entries, each with the key of the
        // title and the base date.
        EXPECT_EQ(valor(S("SELECT COALESCE(string_agg(x, ', '), '') FROM (%1) d(x)").arg(QString::fromUtf8(FuncoesQueDiferem))),
                  QString());
    }
    // The quote of each index on every day around the quotes, by key and as
    // a list joins it.
    EXPECT_EQ(valor(S(R"(SELECT count(*) FROM (VALUES (1), (2), (3), (99), (NULL)) i(indice)
                          CROSS JOIN generate_series(DATE '2026-10-01', DATE '2026-12-31', interval '1 day') d(dia)
                          LEFT JOIN LATERAL kavro_fin.cotacao_indice_em(i.indice, d.dia::date) q ON TRUE
                         WHERE kavro_fin.valor_indice(i.indice, d.dia::date) IS DISTINCT FROM antigo.valor_indice(i.indice, d.dia::date)
                            OR kavro_fin.cotacao(i.indice, 1, q.valor) IS DISTINCT FROM antigo.valor_indice(i.indice, d.dia::date))")),
              S("0"));
}

// The new rows are collected by key, then each row of ListaAntiga is looked up among them. Going
// by key makes the list's own ordering irrelevant.
TEST_F(ValoresTituloTest, TheListShowsTheOldValuesOfEveryTitle)
{
    Query antiga(S("Data_Base"));
    antiga.SQL.SetText(QString::fromUtf8(ListaAntiga));
    // This must be the server's day that DaLista sets, since ListaAntiga uses :HOJE next to
    // ANTIGO.SYSDATE() and its results are held against a list opened on that day. The parameter
    // keeps its value through the Close and Open of each round.
    antiga.ParamByName(S("HOJE")).SetAsDate(DateTime::fromDate(2026, 12, 17));
    // The order has to be that of the columns selected by ListaAntiga: these are read by name, but
    // the old row is joined by position. CHAVE must stay first, because the key of an old row is
    // cut from the start of its text. A column added here has to be added there at the same place.
    const QStringList colunas = {S("CHAVE"),          S("COTACAO_DIA"),       S("COTACAO_EMISSAO"),
                                 S("COTACAO_HOJE"),   S("VALOR_CAMBIO"),      S("VALOR_CONVERTIDO"),
                                 S("VALOR_TOTAL_CONVERTIDO"), S("VALOR_CANCELADO"), S("VALOR_RECEBIDO_GRID"),
                                 S("VALOR_ATUALIZADO"), S("VALOR_ABERTO"),    S("VALOR_ATUALIZADO_DOLAR"),
                                 S("VALOR_ABERTO_DOLAR"), S("QTDE_INCONSISTENCIAS"), S("QTDE_BOLETOS"), S("GERADO")};
    for (const Configuracao &c : Configuracoes) {
        SCOPED_TRACE(std::string(c.metodo) + " / " + c.estrangeiras);
        configura(c);
        // The list is opened again after each change of configuration, so that its computed
        // columns come from the methods and currencies now in force.
        abre(0);
        QMap<int, QString> nova;
        for (q().First(); !q().Eof(); q().Next()) {
            QStringList l;
            for (const QString &coluna : colunas)
                l << texto(q().FieldByName(coluna));
            nova.insert(campo("CHAVE").AsInteger(), l.join(QLatin1Char('|')));
        }
        // 5686 - 46 is 5640, the number of titles the suite generates: 2520 by DaLista, 2520 by
        // DaLiquidacao and 600 by TitulosDeCadaMoeda. It makes sure the comparison below does not
        // pass on an empty or shortened list. Changing one of those sizes means changing this
        // bound.
        ASSERT_GE(nova.size(), 5686 - 46);
        // Running the statement again is what makes the old functions see the configuration just
        // set.
        antiga.Close();
        antiga.Open();
        int comparadas = 0;
        QStringList diferentes;
        for (const QString &l : linhas(antiga)) {
            const auto n = nova.constFind(int(l.section(QLatin1Char('|'), 0, 0).toDouble()));
            // ListaAntiga reads the whole table without a filter, so a title the list does not
            // show is passed over here. The opposite case, a listed title without an old row, is
            // caught by the count after the loop.
            if (n == nova.constEnd())
                continue;
            ++comparadas;
            // Only the first five differences are kept for the message. The rows after them are
            // still counted in comparadas.
            if (*n != l && diferentes.size() < 5)
                diferentes << S("new ") + *n + S("\nold ") + l;
        }
        // Old keys are unique, so equal numbers mean that each title in the list was found in the
        // old result and compared.
        EXPECT_EQ(comparadas, nova.size());
        EXPECT_EQ(diferentes.join(QLatin1Char('\n')), QString());
    }
}

// Both statements run with the same parameters under each configuration, at three base dates and
// for two local companies, which makes 24 comparisons of the complete result.
TEST_F(ValoresTituloTest, TheSettlementSearchFindsTheOldValues)
{
    const QString colunas = QString::fromUtf8(ColunasLiquidacao);
    Query nova(S("Data_Base")), antiga(S("Data_Base"));
    // Naming the columns in an outer SELECT gives both results the same column order, whatever
    // order the statements have inside. ORDER BY the key lines up the rows, which are compared by
    // position. The two-argument arg fills both markers in one pass, so the inserted SQL is not
    // searched for markers again.
    nova.SQL.SetText(S("SELECT %1 FROM (%2) X ORDER BY SEQUENCIAL_TITULO_RECEBER").arg(colunas, QString::fromUtf8(LiquidacaoSQL::TitulosAbertos)));
    antiga.SQL.SetText(S("SELECT %1 FROM (%2) X ORDER BY SEQUENCIAL_TITULO_RECEBER").arg(colunas, QString::fromUtf8(LiquidacaoAntiga)));
    for (const Configuracao &c : Configuracoes) {
        configura(c);
        // The titles of DaLiquidacao fall due from 01/11/2026 to 28/02/2027 and their discounts
        // end by 29/01/2027. None of them is late on the first date, some are on the second, and
        // on the third all are late with the discount expired.
        for (const char *dia : {"2026-11-01", "2026-12-17", "2027-03-31"})
            for (const int local : {1, 2}) {
                SCOPED_TRACE(std::string(c.metodo) + " " + dia + " local " + std::to_string(local));
                for (Query *q : {&nova, &antiga}) {
                    // The query is closed before its parameters change and opened afterwards, so
                    // the rows read belong to this date and local company and not to the previous
                    // round.
                    q->Close();
                    q->ParamByName(S("DATA_BASE")).SetAsDate(DateTime::fromQDate(QDate::fromString(QString::fromLatin1(dia), Qt::ISODate)));
                    // In LiquidacaoAntiga 0 stands for every company. :LOCAL has no such value,
                    // hence the loop over 1 and 2.
                    q->ParamByName(S("EMPRESA")).SetAsInteger(0);
                    q->ParamByName(S("LOCAL")).SetAsInteger(local);
                    q->Open();
                }
                const QStringList n = linhas(nova), a = linhas(antiga);
                // Guards against two empty results being equal. For local company 2, DaLista alone
                // makes 1260 titles, and four fifths of them, 1008, have no DATA_BAIXA.
                EXPECT_GT(n.size(), 1000);
                EXPECT_EQ(n, a);
            }
    }
}

// The base dates of PagarQueDiferem are chosen around the data of TitulosPagar: 01/10 is before
// its first payment on 01/11, 05/12 is the very day its settled titles were written off, 17/12
// falls among the payments, and 01/03/2027 is after the last one, on 29/01/2027.
TEST_F(ValoresTituloTest, PayableValuesAsTheApprovalListShowsThemAreTheOldOnes)
{
    EXPECT_EQ(valor(S("SELECT COALESCE(string_agg(x, ', '), '') FROM (%1) d(x)").arg(QString::fromUtf8(PagarQueDiferem))),
              QString());
}

// The approval list's closing-period mark (the company's closing row joined
// once) against the old check called for each title and occurrence: titles
// and occurrences of two companies closed up to different days, dated before,
// on and after them, and a company without a closing row. And the summary of
// each item's approval rows (grouped by the item) against the old aggregate
// of its rows: items without rows, endorsed, approved once, twice, three and
// four times.
TEST_F(ValoresTituloTest, TheApprovalListMarksTheClosedPeriodAndSumsUpTheApprovalsAsBefore)
{
    // The name is asked from the connection, so that the employee, the titles and the occurrences
    // inserted below belong to whichever user the tests run as.
    const QString eu = valor(S("SELECT USER"));
    // Company 1 + g % 3 gets 30 titles each. For g = 15 that is company 1 with an occurrence on
    // 10/12 at 23:30, late on the closing day itself. Item g gets g % 6 approval rows, with names
    // falling as ids rise: g = 5 gets APROVADOR6 down to APROVADOR2, so the highest name is not
    // the latest approver. Keep the space in "g % 3", because Qt reads a percent sign directly
    // before a digit as a marker.
    testsupport::execAdmin(S(R"(
        INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, nome) VALUES (98001, '%1', 'Aprovador');
        INSERT INTO kavro_fis.fechamento_contabil (codigo_empresa, data_fechamento) VALUES (1, DATE '2026-12-10')
            ON CONFLICT (codigo_empresa) DO UPDATE SET data_fechamento = EXCLUDED.data_fechamento;
        INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
            origem, sequencial_especie_titulo, codigo_indice, data_emissao, data_vencimento, valor, usuario_criacao,
            situacao_aprovacao)
        SELECT 710000 + g, 1 + g % 3, 10, 'FE-' || g, 'D', 6, 1, DATE '2026-11-20' + g % 30, DATE '2027-01-10', 100,
               '%1', 'N'
          FROM generate_series(1, 90) g;
        INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)
        SELECT 710000 + g, 710000 + g, '500', 100 FROM generate_series(1, 90) g;
        INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
            complemento, data, usuario, observacao, situacao_aprovacao)
        SELECT 710000 + g, 710000 + g, 5, '2%', TIMESTAMP '2026-11-25 23:30' + (g % 20) * interval '1 day', '%1',
               'Ocorrência', 'N'
          FROM generate_series(1, 90) g;
        INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar,
            id_historico_ocorrencia, tipo, usuario, data)
        SELECT 710000 + g * 10 + k, CASE WHEN g <= 45 THEN 710000 + g END, CASE WHEN g > 45 THEN 710000 + g END,
               CASE WHEN k = 1 AND g % 2 = 0 THEN 'V' ELSE 'A' END, 'APROVADOR' || (7 - k), TIMESTAMP '2026-12-01 10:00'
          FROM generate_series(1, 90) g CROSS JOIN generate_series(1, 5) k
         WHERE k <= g % 6;)").arg(eu).toStdString());
    // Returns six counts in one text, separated by spaces, with the list's statement put in place
    // of %1. The lateral aggregate has no GROUP BY, so it gives one row of nulls for an item
    // without approvals, and that item is compared too. APROVACAO3 is the last approver once there
    // are more than two: for five rows, APROVADOR6 to APROVADOR2, it is APROVADOR2 and not the
    // third, APROVADOR4.
    const QString contagem = S(R"(SELECT count(*) FILTER (WHERE X.SITUACAO_FECHAMENTO IS DISTINCT FROM
                                        CASE WHEN X.TIPO IN ('T', 'O')
                                             THEN SUBSTR(ANTIGO.PKG_FECHAMENTO__CONSULTA_FECHAMENTO(X.CODIGO_EMPRESA,
                                                      X.DATA_EMISSAO_TITULO, 'TITULO_PAGAR',
                                                      CASE X.TIPO WHEN 'T' THEN X.CHAVE ELSE X.SEQUENCIAL_TITULO_RECEBER END, 'F'), 1, 1)
                                             ELSE 'N' END)
                                    || ' ' || count(*) FILTER (WHERE X.SITUACAO_FECHAMENTO = 'S')
                                    || ' ' || count(*) FILTER (WHERE X.SITUACAO_FECHAMENTO = 'N' AND X.TIPO IN ('T', 'O'))
                                    || ' ' || count(*) FILTER (WHERE ROW(X.USUARIO_VISTO, X.USUARIO_APROVACAO, X.APROVACAO1,
                                                                         X.APROVACAO2, X.APROVACAO3)
                                                                     IS DISTINCT FROM ROW(V.USUARIO_VISTO, V.USUARIO_APROVACAO,
                                                                         V.APROVACAO1, V.APROVACAO2, V.APROVACAO3))
                                    || ' ' || count(*) FILTER (WHERE X.APROVACAO3 IS NOT NULL)
                                    || ' ' || count(*) FILTER (WHERE X.USUARIO_VISTO IS NOT NULL)
                                 FROM (%1) X
                                 LEFT JOIN LATERAL (
                                     SELECT MAX(CASE WHEN A.TIPO = 'V' THEN A.USUARIO END) USUARIO_VISTO,
                                            MAX(CASE WHEN A.TIPO = 'A' THEN A.USUARIO END) USUARIO_APROVACAO,
                                            (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO) FILTER (WHERE A.TIPO = 'A'))[1] APROVACAO1,
                                            (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO) FILTER (WHERE A.TIPO = 'A'))[2] APROVACAO2,
                                            CASE WHEN COUNT(*) FILTER (WHERE A.TIPO = 'A') > 2
                                                 THEN (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO DESC) FILTER (WHERE A.TIPO = 'A'))[1]
                                            END APROVACAO3
                                       FROM KAVRO_FIN.TITULO_PAGAR_APROVACAO A
                                      WHERE CASE X.TIPO WHEN 'T' THEN A.SEQUENCIAL_TITULO_PAGAR
                                                        WHEN 'M' THEN A.SEQUENCIAL_MOVIMENTO_BANCARIO
                                                        WHEN 'I' THEN A.SEQUENCIAL_INSTRUCAO_RECEBER
                                                        ELSE A.ID_HISTORICO_OCORRENCIA END = X.CHAVE) V ON TRUE)");
    const AprovacaoSQL::Filtro pendentes = AprovacaoSQL::Filtro::Pendentes;
    Query q(*db);
    q.SQL.SetText(contagem.arg(AprovacaoSQL::Lista(pendentes)));
    // The parameters belong to the list's statement, which contagem wraps whole, so they are bound
    // on the outer query.
    q.ParamByName(S("EMPRESA")).SetAsInteger(0);
    q.ParamByName(S("FORNECEDOR")).SetAsLargeInt(0);
    q.Open();
    // Marks different from the old check, closed, open (both kinds on both
    // sides); summaries different from the old ones, with a third approver,
    // endorsed.
    const QStringList n = q.Fields(0).AsString().split(QLatin1Char(' '));
    // QStringList::value gives an empty text for an index that is not there, so a short result
    // fails these checks instead of reading past the end of the list.
    EXPECT_EQ(n.value(0), S("0"));
    // A difference count of zero proves little if the list shows one kind of mark only, so closed
    // and open items must both appear more than 20 times.
    EXPECT_GT(n.value(1).toInt(), 20);
    EXPECT_GT(n.value(2).toInt(), 20);
    EXPECT_EQ(n.value(3), S("0"));
    // The data above gives 45 items more than two approvals and 30 items an endorsement. These
    // lower bounds make sure that such items reach the list and are part of the comparison.
    EXPECT_GT(n.value(4).toInt(), 10);
    EXPECT_GT(n.value(5).toInt(), 10);
    // The closing check alone, for 71 days and four companies including null, 284 calls on each
    // side. It has to run before the clean-up, which deletes the closing row of company 1.
    EXPECT_EQ(valor(S("SELECT count(*) FROM generate_series(DATE '2026-11-01', DATE '2027-01-10', interval '1 day') d(dia)"
                      " CROSS JOIN (VALUES (1), (2), (3), (NULL)) e(empresa)"
                      " WHERE kavro_fis.pkg_fechamento__consulta_fechamento(e.empresa::numeric, d.dia::timestamp, 'TITULO_PAGAR', 1::numeric, 'F')"
                      " IS DISTINCT FROM antigo.pkg_fechamento__consulta_fechamento(e.empresa::numeric, d.dia::timestamp, 'TITULO_PAGAR',"
                      " 1::numeric, 'F')")),
              S("0"));
    // Rows that carry a title's key are deleted before the title, and the approvals before the
    // occurrences they point to, an order that also suits enforced foreign keys. The checks above
    // are EXPECT and not ASSERT, so a failed one still lets this run.
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao BETWEEN 710001 AND 711000;"
                           "DELETE FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia BETWEEN 710001 AND 710090;"
                           "DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 710001 AND 710090;"
                           "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 710001 AND 710090;"
                           "DELETE FROM kavro_fis.fechamento_contabil WHERE codigo_empresa = 1;"
                           "DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 98001;");
}

// The fine and the interest by the configuration's methods, on the due date
// and ten days late: a title of 1,000.00 whose MULTA and MORA_DIARIA are what
// each method stores for the rates 10 and 2 (METODO_C: the fine's amount
// 100.00 and 2 percent a day; any other: 10 percent and 2.00 a day), read by
// the functions by key, the list's row function, the settlement's search and
// the boleto's fine.
TEST_F(ValoresTituloTest, FineAndInterestAreReadByTheMethodInForce)
{
    // Key 709999 lies outside the ranges of generated receivable titles. MULTA and MORA_DIARIA are
    // left out here because each case below sets them together with the method.
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa,"
                           " codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem,"
                           " codigo_empenho, codigo_indice, data_emissao, data_vencimento, data_vencimento_original, valor,"
                           " abatimento, usuario_criacao) VALUES (709999, 1, 1, 6451, 'MULTA-1', 1, 'D', '3.5.01', 1,"
                           " DATE '2026-11-01', DATE '2026-12-01', DATE '2026-12-01', 1000, 0, 'postgres')");
    // Ten days late under METODO_C the fine is the stored 100.00 and the interest 1000 x 2% x 10 =
    // 200.00, together 1300.00. Under METODO_A the fine is 10% of 1000 and the interest 2.00 x 10
    // = 20.00, together 1120.00. On the due date both are zero. The lower-case name must work like
    // METODO_C, and NULL like METODO_A.
    const struct {
        // metodo is SQL text with its own quotes, while dia is a bare date. esperado holds eight
        // amounts, and the last stays 100.00 even on the due date, because the boleto's fine is
        // computed from value, rate and method without a day.
        const char *metodo, *multa, *mora, *dia, *esperado;
    } casos[] = {
        // fine | interest | updated by key | list | settlement's fine, interest, updated | boleto's fine
        {"'METODO_C'", "100", "2", "2026-12-11", "100.00|200.00|1300.00|1300.00|100.00|200.00|1300.00|100.00"},
        {"'METODO_C'", "100", "2", "2026-12-01", "0.00|0.00|1000.00|1000.00|0.00|0.00|1000.00|100.00"},
        {"'metodo_c'", "100", "2", "2026-12-11", "100.00|200.00|1300.00|1300.00|100.00|200.00|1300.00|100.00"},
        {"'METODO_A'", "10", "2", "2026-12-11", "100.00|20.00|1120.00|1120.00|100.00|20.00|1120.00|100.00"},
        {"'METODO_A'", "10", "2", "2026-12-01", "0.00|0.00|1000.00|1000.00|0.00|0.00|1000.00|100.00"},
        {"NULL", "10", "2", "2026-12-11", "100.00|20.00|1120.00|1120.00|100.00|20.00|1120.00|100.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.metodo) + " " + c.dia);
        // The method and the stored rates change together, since the same MULTA means an amount
        // under one method and a percentage under another.
        testsupport::execAdmin(std::string("UPDATE kavro.config_kavro SET calculo_mora = ") + c.metodo +
                               ", calculo_multa = " + c.metodo + "; UPDATE kavro_fin.titulo_receber SET multa = " +
                               c.multa + ", mora_diaria = " + c.mora + " WHERE sequencial_titulo_receber = 709999");
        const QString dia = S("DATE '%1'").arg(QString::fromLatin1(c.dia));
        // The settlement's statement becomes a scalar subquery, with its parameters replaced by
        // literals because valor is handed plain SQL text. The replacements have to come after
        // arg, as the parameters are inside the inserted statement. They work on bare text, so a
        // parameter whose name merely starts like one of these would be changed as well.
        const QString liquidacao =
            S("(SELECT concat_ws('|', round(X.VALOR_MULTA, 2), round(X.VALOR_MORA, 2), round(X.VALOR_ATUALIZADO, 2))"
              " FROM (%1) X WHERE X.SEQUENCIAL_TITULO_RECEBER = 709999)")
                .arg(QString::fromUtf8(LiquidacaoSQL::TitulosAbertos))
                .replace(S(":DATA_BASE"), dia)
                .replace(S(":EMPRESA"), S("0"))
                .replace(S(":LOCAL"), S("1"));
        // The values of the functions by key and of the row function are not rounded here, so the
        // text comparison also requires two decimals from them. concat_ws leaves out nulls, so a
        // null amount makes the text shorter and fails the case.
        EXPECT_EQ(valor(S("SELECT concat_ws('|', kavro_fin.pkg_titulo_receber__valor_multa(t.sequencial_titulo_receber, %1),"
                          " kavro_fin.pkg_titulo_receber__valor_mora(t.sequencial_titulo_receber, %1),"
                          " kavro_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber, %1),"
                          " kavro_fin.titulo_receber__valor_atualizado(t, %1, c.calculo_multa, c.calculo_mora), %2,"
                          " round(kavro_fin.titulo_receber__valor_multa(t.valor, t.multa, c.calculo_multa), 2))"
                          "  FROM kavro_fin.titulo_receber t CROSS JOIN kavro.config_kavro c"
                          " WHERE t.sequencial_titulo_receber = 709999")
                            .arg(dia, liquidacao)),
                  QString::fromLatin1(c.esperado));
    }
    // Removes the title and resets the methods, leaving the other tests the data and configuration
    // they expect.
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 709999;"
                           "UPDATE kavro.config_kavro SET calculo_mora = NULL, calculo_multa = NULL");
}

// The server's clock: one instant for a whole statement, and the offset set
// by another session read once per transaction.
TEST_F(ValoresTituloTest, TheServerClockIsOneInstantPerStatementAndFollowsItsOffset)
{
    // Over 200,000 rows the statement lasts long enough for a clock read anew for each row to move
    // on, which would give more than one distinct value.
    EXPECT_EQ(valor(S("SELECT count(DISTINCT kavro.sysdate()) FROM generate_series(1, 200000)")), S("1"));
    EXPECT_EQ(valor(S("SELECT CAST(kavro.sysdate() AS date)")), S("17/12/2026"));
    // 17/12/2026 plus 30 days is 16/01/2027. Outside a transaction the next statement already
    // shows the new offset.
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = deslocamento + interval '30 days'");
    EXPECT_EQ(valor(S("SELECT CAST(kavro.sysdate() AS date)")), S("16/01/2027"));
    db->StartTransaction();
    // This first reading inside the transaction is what fixes the offset. Without it, the reading
    // after the next change would be the first one and would show the new day.
    EXPECT_EQ(valor(S("SELECT CAST(kavro.sysdate() AS date)")), S("16/01/2027"));
    // Takes the 30 days back from the other session while the transaction is still open. It also
    // restores the day that the other tests of the suite depend on.
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = deslocamento - interval '30 days'");
    EXPECT_EQ(valor(S("SELECT CAST(kavro.sysdate() AS date)")), S("16/01/2027")) << "read once per transaction";
    // Ending the transaction lets the clock read the offset again. Nothing was written in it, so
    // there is nothing to keep.
    db->Rollback();
    EXPECT_EQ(valor(S("SELECT CAST(kavro.sysdate() AS date)")), S("17/12/2026"));
}

} // namespace
