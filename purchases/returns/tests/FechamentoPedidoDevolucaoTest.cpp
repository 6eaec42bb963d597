/*
 * Runs the functions that close a return's new order against a database: linking an order to a
 * return, deleting an abandoned order and building a shipment. SetUp opens a transaction on db and
 * inserts the orders; the tests call the functions with that same connection and read the outcome
 * back as text through conta and valor. Since nothing is committed, the reads have to go through
 * the connection that holds the transaction.
 */
#include "purchases/returns/FechamentoPedidoDevolucao.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"

namespace {

using namespace FechamentoPedidoDevolucao;

// Two new orders for the returned goods (916901 with an item, 916902 without),
// inside a transaction the test rolls back, as the returns process holds one.
class FechamentoPedidoDevolucaoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The base SetUp comes first because db is used from here on; the transaction must be open
        // before the inserts, or they would outlive the test.
        db->StartTransaction();
        executa("INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, "
                "data_emissao, situacao, sequencial_regiao_venda) VALUES "
                "(916901, 916901, 9160, 1, '2026-12-10 08:00:00', 'A', 9160), "
                "(916902, 916902, 9160, 1, '2026-12-10 08:00:00', 'A', NULL)");
        executa("INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, "
                "preco_unitario) VALUES (916901, 1, 9161, 5, 0)");
    }
    void TearDown() override
    {
        // Rolled back before the base TearDown; the check covers a test that ended without an open
        // transaction.
        if (db->InTransaction())
            db->Rollback();
        DataBaseTest::TearDown();
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL.SetText(sql);
        q.ExecSQL();
    }
    // The filter is pasted into the SQL as it stands, so callers pass complete conditions with
    // their literals.
    QString conta(const QString &tabela, const QString &filtro)
    {
        return valor(QStringLiteral("SELECT count(*) FROM ") + tabela + QStringLiteral(" WHERE ") + filtro);
    }
};

// Adding the returned items again links the order to the return once; the
// abandoned order goes with its items and its link.
TEST_F(FechamentoPedidoDevolucaoTest, OneLinkPerOrderAndNothingLeftOfAnAbandonedOrder)
{
    RelacionaPedido(*db, 77, 916901);
    RelacionaPedido(*db, 77, 916901);
    // The repeated pair 77/916901 adds no row while return 78 adds its own, hence 2 links and not
    // 3.
    RelacionaPedido(*db, 78, 916901);
    const QString link = QStringLiteral("sequencial_pedido = 916901");
    EXPECT_EQ(conta(QStringLiteral("kavro_ven.devolucao_pedido_refaturado"), link), QStringLiteral("2"));

    ExcluiPedido(*db, 916901, 77);
    EXPECT_EQ(conta(QStringLiteral("kavro_ven.devolucao_pedido_refaturado"), link + " AND id_devolucao_pedido = 77"),
              QStringLiteral("0"));
    EXPECT_EQ(conta(QStringLiteral("kavro_ven.item_pedido"), QStringLiteral("numero_pedido = 916901")),
              QStringLiteral("0"));
    EXPECT_EQ(conta(QStringLiteral("kavro_ven.pedido"), link), QStringLiteral("0"));
    // The other order is untouched.
    EXPECT_EQ(conta(QStringLiteral("kavro_ven.pedido"), QStringLiteral("sequencial_pedido = 916902")),
              QStringLiteral("1"));
}

// The shipment takes the contract's carrier, plate and seal and every order
// listed under key 0, and no other.
TEST_F(FechamentoPedidoDevolucaoTest, TheShipmentTakesTheOrdersUnderKeyZero)
{
    // Number 9160 sits under key 1 as the control: an order taken from there would lengthen the
    // list compared at the end.
    executa("INSERT INTO kavro.clausula_in (chave, numero) VALUES (0, 916901), (0, 916902), (1, 9160)");
    DadosRomaneio dados;
    dados.Empresa = 1;
    dados.DataSaida = Variant(QStringLiteral("2026-12-10 08:00:00"));
    dados.Observacoes = QStringLiteral("Entregar pela manhã");
    dados.PlacaVeiculo = QStringLiteral("ABC1D23");
    // The apostrophe shows that the seal reaches the column unchanged instead of ending an SQL
    // literal.
    dados.NumeroLacre = QStringLiteral("L-0'9");
    dados.SequencialTransportadora = 12;
    const double romaneio = CriaRomaneio(*db, dados);
    // Format 'f' with no decimals gives plain digits; the default format would turn 1234567 into
    // 1.23457e+06.
    const QString chave = QString::number(romaneio, 'f', 0);

    // concat_ws skips NULLs, so the ten columns give nine values: after the date comes ANA,
    // because the shipment's sales region is NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', codigo_empresa, data_saida, sequencial_regiao_venda, "
                                   "usuario_visto, observacoes, placa_veiculo, numero_lacre, "
                                   "sequencial_transportadora, liberado, data IS NOT NULL) "
                                   "FROM kavro_ven.romaneio WHERE sequencial_romaneio = ") + chave),
              QStringLiteral("1|2026-12-10 08:00:00|ANA|Entregar pela manhã|ABC1D23|L-0'9|12|1|t"));
    // An order with a NULL ordem_carregamento would drop out of the list, as || yields NULL and
    // string_agg ignores it; so this also checks that the 0 is written.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento, ',' "
                                   "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_romaneio = ") +
                    chave),
              QStringLiteral("916901:0,916902:0"));
}

} // namespace
