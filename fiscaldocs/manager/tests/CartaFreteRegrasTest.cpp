/*
 * Checks the wording of the freight letter with plain function calls, no window or database: each
 * CIOT of a table goes through TextosDaCartaFrete, and EhContratoTransporte then decides which
 * texts the first two memos must hold. The reprint question is checked last.
 */
#include "fiscaldocs/manager/CartaFrete.h"

#include <gtest/gtest.h>

// The CIOT decides what a letter is: an empty or null CIOT a freight letter,
// any other text (blanks included) a road-transport contract.
TEST(CartaFreteRegras, TextosPeloCiot)
{
    // A bar in memo3 stands for a line break between memo lines. The CIOT is kept untrimmed: two
    // blanks give three spaces after "CIOT:", one from the label and two from the value.
    const struct {
        QVariant ciot;
        const char *titulo;
        const char *memo3;
        const char *rotulo278;
    } casos[]{
        {QVariant(), "CARTA FRETE", "A T E N Ç Ã O|VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS|EM ATÉ 10 DIAS DA EMISSÃO", ""},
        {QVariant(QString()), "CARTA FRETE", "A T E N Ç Ã O|VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS|EM ATÉ 10 DIAS DA EMISSÃO", ""},
        {QVariant(QStringLiteral("  ")), "CONTRATO DE TRANSPORTES",
         "A T E N Ç Ã O|NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS|REGISTRO NO CIOT:   ", "RODOVIÁRIO DE BENS"},
        {QVariant(QStringLiteral("123456789012")), "CONTRATO DE TRANSPORTES",
         "A T E N Ç Ã O|NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS|REGISTRO NO CIOT: 123456789012", "RODOVIÁRIO DE BENS"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ciot.toString().toStdString() + (c.ciot.isNull() ? "(null)" : ""));
        const TextosCartaFrete t = TextosDaCartaFrete(c.ciot);
        EXPECT_EQ(t.pplblcontrato, QString::fromUtf8(c.titulo));
        EXPECT_EQ(t.ppMemo3.join(u'|'), QString::fromUtf8(c.memo3));
        EXPECT_EQ(t.ppLabel278, QString::fromUtf8(c.rotulo278));
        // A contract repeats one notice in all three memos, so the table's memo3 covers them; a
        // freight letter has a different notice in each.
        if (EhContratoTransporte(c.ciot)) {
            EXPECT_EQ(t.ppMemo1, t.ppMemo3);
            EXPECT_EQ(t.ppMemo2, t.ppMemo3);
        } else {
            EXPECT_EQ(t.ppMemo1.join(u'|'),
                      QStringLiteral("A T E N Ç Ã O|NO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,|PLACA E DADOS DO MOTORISTA"));
            EXPECT_EQ(t.ppMemo2.join(u'|'), QStringLiteral("A T E N Ç Ã O|NÃO VALE PARA RECEBIMENTO DE FRETE"));
        }
    }
    // The line break here is a carriage return, and the numbers go between the brackets unchanged.
    EXPECT_EQ(TextoReimpressaoCartaFrete(QStringLiteral("123, 456")),
              QStringLiteral("Carta Frete  Nº [123, 456] já impressa.\rDeseja reimprimir?"));
}
