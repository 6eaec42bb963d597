/*
 * Checks how a kind of return maps to a letter and an instruction column, and how returned items
 * are applied to the order in the database. The first test is a pure table; the fixture tests fill
 * the returns window with items, call AtualizaPedidoDevolvido and compare the tables through
 * gravado(). Between them they cover a caller that holds a transaction, one that holds none, and a
 * quantity refused before anything is written.
 */
#include "purchases/returns/ProcessoDevolucao.h"
#include "purchases/returns/tests/U_DevolucaoMercadoria.h"

#include "platform/db/Database.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace ProcessoDevolucao;

// Kind, extent, weight break: the letter the package records and the
// instruction column the kind presets.
TEST(ProcessoDevolucao, TheKindGivesTheLetterAndTheInstructionPreset)
{
    // letra is the expected letter, coluna the preset column and integral the column from
    // ColunaInstrucaoIntegral, which takes no weight break. So 0/0 with a break gives
    // CLASSIFICACAO_SEM_ENVIO in one and still CODIGO_INSTRUCAO_PARCIAL in the other.
    struct Caso {
        int tipo, abrangencia;
        bool quebra;
        const char *letra, *coluna, *integral;
    };
    // The extent picks the partial or integral column just for kinds 0 and 1; the break turns the
    // D of kinds 0 and 7 into Q. An empty text means no column is preset.
    const Caso casos[] = {
        {0, 0, false, "D", "CODIGO_INSTRUCAO_PARCIAL", "CODIGO_INSTRUCAO_PARCIAL"},
        {0, 1, false, "D", "CODIGO_INSTRUCAO_INTEGRAL", "CODIGO_INSTRUCAO_INTEGRAL"},
        {0, 0, true, "Q", "CLASSIFICACAO_SEM_ENVIO", "CODIGO_INSTRUCAO_PARCIAL"},
        {1, 1, false, "R", "CODIGO_INSTRUCAO_INTEGRAL", "CODIGO_INSTRUCAO_INTEGRAL"},
        {2, 0, false, "D", "", ""},
        {3, 0, false, "B", "CODIGO_BONIFICACAO", ""},
        {4, 1, false, "B", "CODIGO_BONIFICACAO", ""},
        {5, 0, false, "D", "", ""},
        {6, 0, false, "D", "CLASSIFICACAO_SEM_ENVIO", ""},
        {7, 0, false, "D", "", ""},
        {7, 0, true, "Q", "", ""},
        {8, 0, false, "O", "DEVOLUCAO_OUTRA_VENDA_S_ENVIO", ""},
    };
    for (const Caso &c : casos) {
        const std::string caso = std::to_string(c.tipo) + "/" + std::to_string(c.abrangencia) + "/" +
                                 std::to_string(c.quebra);
        EXPECT_EQ(TipoDevolucao(c.tipo, c.quebra), QLatin1String(c.letra)) << caso;
        EXPECT_EQ(ColunaInstrucao(c.tipo, c.abrangencia, c.quebra), QLatin1String(c.coluna)) << caso;
        EXPECT_EQ(ColunaInstrucaoIntegral(c.tipo, c.abrangencia), QLatin1String(c.integral)) << caso;
    }
    // A kind beyond the table's last, 8, gives no letter instead of falling back to D.
    EXPECT_EQ(TipoDevolucao(9, false), "");
}

class AtualizaPedidoTest : public testsupport::DataBaseTest
{
protected:
    void TearDown() override
    {
        // The tests leave committed rows behind, so they are removed by hand, items before their
        // header, and the order's items get back their unreturned state.
        testsupport::execAdmin("DELETE FROM kavro_ven.devolucao_pedido_item WHERE sequencial_pedido = 9160; "
                               "DELETE FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160; "
                               "UPDATE kavro_ven.item_pedido SET quantidade_devolvida = NULL, desconto = 0, "
                               "id_motivo_devolucao = NULL, tipo_devolucao = NULL WHERE numero_pedido = 9160");
        DataBaseTest::TearDown();
    }
    Database &base() { return *Database::FindDatabase(QStringLiteral("Data_Base")); }
    // Three parts split by bars: the count of return headers, the returned items as
    // product:quantity:letter, and the returned quantity on each order item. The aggregate over no
    // rows is null and would turn the whole concatenation null, hence the coalesce to an empty
    // text.
    QString gravado()
    {
        return valor("SELECT (SELECT count(*) FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160) || ' | ' || "
                     "coalesce((SELECT string_agg(sequencial_produto || ':' || quantidade_devolvida || ':' || "
                     "tipo_devolucao, ' ' ORDER BY sequencial_produto) FROM kavro_ven.devolucao_pedido_item "
                     "WHERE sequencial_pedido = 9160), '') || ' | ' || "
                     "(SELECT string_agg(coalesce(quantidade_devolvida, 0)::text, ' ' ORDER BY sequencial_item) "
                     "FROM kavro_ven.item_pedido WHERE numero_pedido = 9160)");
    }
    TF_DevolucaoMercadoria devolucao;
};

// The second item fails (a product the order does not hold): nothing stays,
// the caller's transaction goes on, and the retry records the return once
// and each item once.
TEST_F(AtualizaPedidoTest, AFailingItemLeavesNothingAndTheRetryAppliesEachCallOnce)
{
    devolucao.dados.Tipo = 0;
    devolucao.dados.QuebraPeso = true;
    devolucao.DevolveItem(9161, 25, 10);
    devolucao.DevolveItem(9999, 8, 5);
    const AtualizacaoPedido dados{1, 91601, 0};
    // The caller's transaction is open before the call, so the failure must undo the update's own
    // work without ending it.
    base().StartTransaction();
    EXPECT_THROW(AtualizaPedidoDevolvido(base(), devolucao, dados), std::exception);
    // The id stays 0 after the failure, so the window does not hold the key of a return that was
    // undone.
    EXPECT_EQ(devolucao.v_IdDevolucaoPedido, 0);
    EXPECT_TRUE(base().InTransaction());

    // Corrects only the failing row. Item 9161 is sent again as it was; had its first pass
    // survived, the result would not be one header with each item once.
    devolucao.itens.Last();
    devolucao.itens.Edit();
    devolucao.itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(9162);
    devolucao.itens.Post();
    const double id = AtualizaPedidoDevolvido(base(), devolucao, dados);
    EXPECT_GT(id, 0);
    EXPECT_EQ(devolucao.v_IdDevolucaoPedido, id);
    // The commit is the caller's, and it keeps just the retry: Q comes from kind 0 with the weight
    // break.
    base().Commit();
    EXPECT_EQ(gravado(), "1 | 9161:10.000:Q 9162:5.000:Q | 10.000 5.000");
}

// The wizard refuses a quantity to return that is not above zero with the
// clerk's message, before the package is called, and nothing is recorded.
TEST_F(AtualizaPedidoTest, AQuantityToReturnIsAboveZero)
{
    for (const double quantidade : {-50.0, 0.0}) {
        // Drops the item of the previous pass; on the first pass the table is empty and nothing
        // happens.
        devolucao.RetiraItemDevolvido();
        devolucao.DevolveItem(9161, 0, quantidade);
        try {
            AtualizaPedidoDevolvido(base(), devolucao, {1, 91601, 0});
            // Reached only if no exception came; an exception of another type is not caught and
            // fails the test as well.
            ADD_FAILURE() << "a return of " << quantidade << " was applied";
        } catch (const SaldoInsuficiente &e) {
            // Quantities appear with three places and a decimal comma, and product and order are
            // named so the clerk can find the item.
            EXPECT_EQ(e.message(), QStringLiteral("A quantidade a devolver do produto 9161 (QUEIJO MINAS 500G) do pedido 9160 "
                                                  "deve ser maior que zero: a devolver %1.")
                                       .arg(quantidade < 0 ? QStringLiteral("-50,000") : QStringLiteral("0,000")));
        }
        EXPECT_EQ(gravado(), "0 |  | 0 0");
    }
}

// The update that opened no transaction of its caller's is its own: a failure
// leaves nothing, a success is kept.
TEST_F(AtualizaPedidoTest, WithoutACallersTransactionTheUpdateIsAllOrNothing)
{
    devolucao.dados.Tipo = 8;
    devolucao.DevolveItem(9161, 25, 10);
    devolucao.DevolveItem(9999, 8, 5);
    EXPECT_THROW(AtualizaPedidoDevolvido(base(), devolucao, {1, 91601, 9163}), std::exception);
    // The transaction the update opened for itself must be closed after a failure, or later
    // statements would run inside it.
    EXPECT_FALSE(base().InTransaction());
    EXPECT_EQ(gravado(), "0 |  | 0 0");
    // Removes the current row, which has to be the failing 9999: the expected result keeps 9161
    // alone and leaves the second order item at 0.
    devolucao.RetiraItemDevolvido();
    AtualizaPedidoDevolvido(base(), devolucao, {1, 91601, 9163});
    EXPECT_EQ(gravado(), "1 | 9161:10.000:O | 10.000 0");
    // The third value of the update's data, 9163, ends up as the order the return is deducted
    // from.
    EXPECT_EQ(valor("SELECT sequencial_pedido_abatimento FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160"),
              "9163");
}

} // namespace
