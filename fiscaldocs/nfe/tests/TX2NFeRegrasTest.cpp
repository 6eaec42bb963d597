/*
 * Exercises four small rules of the NF-e text with fixed inputs at the edges of what they accept.
 * The hash and the intermediary flag return a text, the payment-code gate answers yes or no, and
 * the series check returns nothing and reports a refusal by throwing Exception. Dates are passed
 * in as arguments, so no result depends on the day the tests run.
 */
#include "fiscaldocs/nfe/TX2NFe.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

// The rules of the NF-e text that need no database: the technical
// responsible's hash, the payment-code gate, the intermediary flag and the
// natural-person series.

namespace {

// The secret comes first and the key second; swapping them changes the digest. The Base64 covers
// the 20 raw bytes of the SHA-1, which gives 28 characters with one "=", not the hexadecimal form.
TEST(HashCSRT, ExemploDaNotaTecnica)
{
    // The responsible-technician note's example: CSRT + key, SHA-1, Base64 with padding.
    EXPECT_EQ(hashCSRT(u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_qs, u"41180678393592000146558900000006041028190697"_qs),
              u"aWv6LeEM4X6u4+qBI2OYZ8grigw="_qs);
}

TEST(CodigoPagamento, DezesseisADezenoveSoAPartirDaVigencia)
{
    const DateTime vigencia = DateTime::fromDate(2026, 12, 18);
    // The last second before the date of force, to show that the limit is the start of that day.
    const DateTime vespera = DateTime::fromDateTime(2026, 12, 17, 23, 59, 59);
    const DateTime noDia = DateTime::fromDateTime(2026, 12, 18, 8, 0, 0);
    struct Caso {
        const char *codigo;
        DateTime hoje;
        bool recusa;
    };
    // Codes 16, 17 and 19 are refused the day before, while the neighbours 15 and 20 and an empty
    // code pass. On the day itself 17 is accepted, so the date of force is included.
    const Caso casos[] = {
        {"17", vespera, true}, {"17", noDia, false}, {"16", vespera, true}, {"19", vespera, true},
        {"15", vespera, false}, {"20", vespera, false}, {"03", vespera, false}, {"", vespera, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoPagamentoAntesDaVigencia(QString::fromLatin1(c.codigo), c.hoje, vigencia), c.recusa)
            << c.codigo << " " << c.hoje.value();
    // Without a date of force (zero) nothing is refused.
    EXPECT_FALSE(CodigoPagamentoAntesDaVigencia(u"17"_qs, vespera, DateTime()));
}

TEST(FlagIntermediador, DaLinhaDoCabecalho)
{
    // The name before "=" is matched in any case and the line may stand anywhere in the list. A
    // missing line or an empty value counts as "0", but another text such as "x" throws.
    EXPECT_EQ(FlagIntermediador({u"INCLUIR"_qs, u"indIntermed_b25c=1"_qs}), u"1"_qs);
    EXPECT_EQ(FlagIntermediador({u"INDINTERMED_B25C=0"_qs}), u"0"_qs);
    EXPECT_EQ(FlagIntermediador({u"indPres_B25b=9"_qs}), u"0"_qs);
    EXPECT_EQ(FlagIntermediador({u"indIntermed_b25c="_qs}), u"0"_qs);
    EXPECT_THROW(FlagIntermediador({u"indIntermed_b25c=x"_qs}), Exception);
}

TEST(SeriePessoaFisica, De920A969)
{
    // Both ends of the range are allowed. The second argument marks a natural person; when it is
    // false the range does not apply and series 1 passes.
    EXPECT_NO_THROW(validarSeriePessoaFisica(u"920"_qs, true));
    EXPECT_NO_THROW(validarSeriePessoaFisica(u"969"_qs, true));
    EXPECT_NO_THROW(validarSeriePessoaFisica(u"1"_qs, false));
    try {
        validarSeriePessoaFisica(u"970"_qs, true);
        // Reached only if series 970 was accepted, so a missing exception cannot pass unnoticed.
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! Série 970 não permitida para emitente Pessoa Física. Para este tipo de "
                               "emitente utilize série entre 920 e 969"_qs);
    }
    EXPECT_THROW(validarSeriePessoaFisica(u"919"_qs, true), Exception);
    EXPECT_THROW(validarSeriePessoaFisica(u"1"_qs, true), Exception);
}

} // namespace
