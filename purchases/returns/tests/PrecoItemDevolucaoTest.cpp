/*
 * Checks the pure price rules of a returned item, with no database: rounding to cents, refusing a
 * typed price that is too low, and choosing the table price the item keeps. Each test runs a table
 * of cases through one function, and the price lookup is a counting lambda.
 */
#include "purchases/returns/PrecoItemDevolucao.h"

#include <gtest/gtest.h>

namespace {

using namespace PrecoItemDevolucao;

TEST(PrecoItemDevolucao, CentsRoundHalfToEven)
{
    // 2.125 stays at the even 2.12 while 2.135 goes up from the odd 3 to 2.14; 2.1251 is past the
    // half and goes up regardless. The sign does not change the rule: -2.125 gives -2.12.
    const struct {
        double x, esperado;
    } casos[] = {{2.125, 2.12}, {2.135, 2.14}, {2.1251, 2.13}, {-2.125, -2.12}, {0.005, 0.0}, {0.015, 0.02}, {3, 3}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(r(c.x), c.esperado) << c.x;
}

// The typed price against the table function's row: the warning shown, or
// none when the price stands.
TEST(PrecoItemDevolucao, ThePriceIsRefusedBelowWhatTheTableAllows)
{
    PrecoTabela base;
    base.TABELA_PRECO_BASE = 7;
    base.SEQUENCIAL_PRODUTO_BASE = 55;
    base.NUMERO_TABELA_BASE = QStringLiteral("12");
    base.PRECO_BASE = 2.125;
    base.PRECO_PROMOCAO = 2.12;

    PrecoTabela semProdutoNaBase = base;
    // Without a product on the base table, the case is refused even at 9, well above the prices in
    // the row.
    semProdutoNaBase.SEQUENCIAL_PRODUTO_BASE.reset();
    PrecoTabela liberado = base;
    liberado.PRECO_BASE = 3;
    // A released price outranks the promotion: 2.49 is above the promotional 2.12 and is still
    // refused against 2.50.
    liberado.PRECO_LIBERADO = 2.5;
    PrecoTabela semPromocao = base;
    semPromocao.PRECO_BASE = 3.456;
    // Zero counts as no promotion, so the warning names the base price, 3.456 rounded to 3.46.
    semPromocao.PRECO_PROMOCAO = 0;
    PrecoTabela semBase;
    // With no base table the minimum rules. 1.995 is a half after an odd 9 and rounds to 2.00, so
    // 1.99 fails, while 1.996 itself rounds to 2.00 and passes.
    semBase.PRECO_MINIMO = 1.995;

    const QString Menor = QStringLiteral("Valor unitário não pode ser menor que ");
    const struct {
        const char *caso;
        // A reference, so the price rows above must stay alive while the cases run.
        const PrecoTabela &preco;
        double digitado;
        QString recusa;
    } casos[] = {
        // r(2.125) is 2.12: the base price does not reach the typed 2.12.
        {"base 2.125, promotion 2.12, typed 2.12", base, 2.12, {}},
        {"base 2.125, promotion 2.12, typed 2.11", base, 2.11, Menor + "2,12 !"},
        {"typed at the base price", liberado, 3, {}},
        {"released price beats the typed one", liberado, 2.49, Menor + "2,50 !"},
        {"released price reached", liberado, 2.5, {}},
        {"no promotion: the base price is shown", semPromocao, 3.4, Menor + "3,46 !"},
        {"product not on the base table", semProdutoNaBase, 9,
         QStringLiteral("O Produto 0042 não está informado na Tabela Base 12 .Verifique!")},
        {"no base table, below the minimum", semBase, 1.99, Menor + "2,00 !"},
        {"no base table, the minimum rounded", semBase, 2.0, {}},
        {"no base table, typed price rounded to the minimum", semBase, 1.996, {}},
    };
    for (const auto &c : casos) {
        const std::optional<QString> recusa = RecusaPreco(c.digitado, c.preco, QStringLiteral("0042"));
        EXPECT_EQ(recusa.value_or(QString()), c.recusa) << c.caso;
    }
}

TEST(PrecoItemDevolucao, TheTablePriceTheItemKeeps)
{
    // Counts the calls to the package: only the last case may reach it, as the earlier ones are
    // settled from the rule's own values. The first keeps 1.5 although its configuration is also
    // T.
    int chamadas = 0;
    const auto pacote = [&] {
        ++chamadas;
        return 4.4;
    };
    const QString O = QStringLiteral("O");
    const struct {
        const char *caso;
        RegraTabela regra;
        std::optional<double> esperado;
    } casos[] = {
        {"re-invoicing keeps the price it had", {true, 1.5, 2.0, O, "T"}, 1.5},
        {"no commission type", {false, 1.5, 2.0, std::nullopt, "T"}, std::nullopt},
        {"composition other than O", {false, 1.5, 2.0, QStringLiteral("P"), "T"}, std::nullopt},
        {"configuration other than T: the minimum", {false, 1.5, 2.0, O, "M"}, 2.0},
        {"configuration T: the package's price", {false, 1.5, 2.0, O, "T"}, 4.4},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorUnitarioTabela(c.regra, pacote), c.esperado) << c.caso;
    EXPECT_EQ(chamadas, 1);
}

} // namespace
