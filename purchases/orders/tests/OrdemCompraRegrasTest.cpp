// The colour of an order row and the six-month consumption block, as tables.

#include "purchases/orders/OrdemCompraRegras.h"

#include <gtest/gtest.h>

namespace {

TEST(OrdemCompraRegras, OrderColourFollowsDecisionItemsAndLatestSituation)
{
    // Taken from the code under test, so the table fixes when this colour applies and not its
    // exact shade.
    const QColor roxo = CorComItensNaoAprovados();
    // The decided flag outweighs the rest: with 3 items and "S" the order is still red. For an
    // undecided order, no item left to approve also gives red, even with "S". Refused items change
    // the colour only of a signed order; a waiting one stays black either way.
    const struct {
        const char *caso;
        DadosCores dados;
        QColor cor;
    } casos[] = {
        {"decided order, whatever else", {true, 3, 0, "S"}, Qt::red},
        {"decided order, waiting items", {true, 1, 0, "PE"}, Qt::red},
        {"approved items, none refused, signed", {false, 2, 0, "S"}, Qt::blue},
        {"approved items and refused ones, signed", {false, 2, 1, "S"}, roxo},
        {"waiting, none refused", {false, 2, 0, "PE"}, Qt::black},
        {"waiting, some refused", {false, 1, 1, "PE"}, Qt::black},
        {"latest decision a refusal", {false, 2, 0, "N"}, Qt::red},
        {"no item left to approve", {false, 0, 2, "S"}, Qt::red},
        {"no item at all", {false, 0, 0, "PE"}, Qt::red},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CorDaOrdem(c.dados), c.cor) << c.caso;
    EXPECT_EQ(CorDoItem(true), QColor(Qt::red));
    EXPECT_EQ(CorDoItem(false), QColor(Qt::black));
}

TEST(OrdemCompraRegras, ConsumptionAveragesTheMonthsFound)
{
    // Months come newest first and the average divides by the months used: 135 / 3 = 45, not 135 /
    // 6. In the eight-month case the two values of 1000 would lift the average to 259,25 if they
    // were counted. No months must give 0 and an empty text.
    const struct {
        const char *caso;
        QList<std::pair<QString, double>> meses;
        QString texto;
        double media;
    } casos[] = {
        {"none", {}, QString(), 0},
        {"three months", {{"NOV/2026", 60}, {"OUT/2026", 45}, {"SET/2026", 30}},
         "NOV/2026: 60,00 - OUT/2026: 45,00 - SET/2026: 30,00 - ", 45},
        {"eight months: the newest six",
         {{"NOV/2026", 6}, {"OUT/2026", 8}, {"SET/2026", 12}, {"AGO/2026", 10}, {"JUL/2026", 20}, {"JUN/2026", 18},
          {"MAY/2026", 1000}, {"APR/2026", 1000}},
         "NOV/2026: 6,00 - OUT/2026: 8,00 - SET/2026: 12,00 - AGO/2026: 10,00 - JUL/2026: 20,00 - JUN/2026: 18,00 - ",
         74.0 / 6},
        {"thousands", {{"DEZ/2026", 1234567.5}}, "DEZ/2026: 1.234.567,50 - ", 1234567.5},
    };
    for (const auto &c : casos) {
        const ConsumoSeisMeses r = ResumoConsumo(c.meses);
        EXPECT_EQ(r.texto, c.texto) << c.caso;
        EXPECT_DOUBLE_EQ(r.media, c.media) << c.caso;
    }
}

} // namespace
