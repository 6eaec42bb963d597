/*
 * Checks how a CMC-7 line is cleaned and cut into bank, agency, cheque and account, which lengths
 * of bar code are accepted, and how the totals of titles and cheques are compared. The tests hand
 * literal text to plain functions, so they need no window, port or database.
 */
#include "boleto/recebimento/LeituraCheque.h"

#include <gtest/gtest.h>

namespace {

// One cheque of bank 341, agency 1234, cheque 000123, account 0000012345:
// fields 34112345 / 0180001235 / 700000123451 of its CMC-7 line.
const char *const kLinhaLimpa = "341123450180001235700000123451";

TEST(LeituraCheque, TheCMC7LineIsCutAtItsPositions)
{
    const struct {
        const char *nome;
        const char *lido;
    } casos[] = {
        {"clean line", kLinhaLimpa},
        {"reader's separators", "<34112345<0180001235>700000123451:"},
        {"every separator the reader may send", "!34112345Ç0180001235?700000123451ç"},
    };
    for (const auto &c : casos) {
        // Decoded as UTF-8 because Ç and ç take two bytes there; read byte by byte, each would
        // reach the cutter as two characters.
        const LeituraCMC7 r = CortaLeituraCheque(QString::fromUtf8(c.lido));
        EXPECT_EQ(r.Banco, "341") << c.nome;
        EXPECT_EQ(r.Agencia, "1234") << c.nome;
        EXPECT_EQ(r.Cheque, "000123") << c.nome;
        // Positions 24-29: the last six digits of the account field.
        EXPECT_EQ(r.Conta, "012345") << c.nome;
        EXPECT_EQ(r.CodigoBarra, kLinhaLimpa) << c.nome;
        EXPECT_TRUE(CodigoBarraChequeAceito(r.CodigoBarra, true)) << c.nome;
    }
}

// Without its separators the line has 8 + 10 + 11 = 29 characters. The account ends at position
// 29, so it is still read whole and only the length tells the line is short.
TEST(LeituraCheque, ALineOf29CharactersIsRefusedOnlyWhileInserting)
{
    const LeituraCMC7 curta = CortaLeituraCheque(QStringLiteral("<34112345<0180001235>70000012345:"));
    EXPECT_EQ(curta.CodigoBarra.size(), 29);
    EXPECT_EQ(curta.Conta, "012345");
    EXPECT_FALSE(CodigoBarraChequeAceito(curta.CodigoBarra, true));
    EXPECT_TRUE(CodigoBarraChequeAceito(curta.CodigoBarra, false));
    // An empty bar code passes even while inserting, so a cheque can be typed without one.
    EXPECT_TRUE(CodigoBarraChequeAceito(QString(), true));
    // A line cut short fills what its characters reach.
    const LeituraCMC7 pedaco = CortaLeituraCheque(QStringLiteral("3411234501"));
    EXPECT_EQ(pedaco.Agencia, "1234");
    EXPECT_EQ(pedaco.Cheque, "");
    EXPECT_EQ(pedaco.Conta, "");
}

// Both sides are rounded to the cent before they are compared, so the size of the gap does not
// decide: 1500.001 equals 1500.004, yet 1500.004 and 1500.005, which are closer, differ.
TEST(LeituraCheque, TotalsAreComparedToTheCent)
{
    const struct {
        const char *titulos;
        const char *cheques;
        bool iguais;
    } casos[] = {
        {"1500.00", "1500.00", true},
        {"1500.001", "1500.004", true},  // beyond the cent
        {"1500.004", "1500.005", false}, // 1.500,00 against 1.500,01
        {"1500.005", "1500.01", true},   // both 1.500,01
        {"1500.00", "1499.99", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TotaisRecebimentoIguais(Currency::fromString(QString::fromLatin1(c.titulos)),
                                          Currency::fromString(QString::fromLatin1(c.cheques))),
                  c.iguais)
            << c.titulos << " / " << c.cheques;
}

} // namespace
