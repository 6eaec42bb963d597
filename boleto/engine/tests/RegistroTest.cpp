/*
 * Checks the bank registry and then drives each registered bank through the whole calculation. The
 * first test fixes the order, codes and names of the plugins and the ways to look them up. The
 * second builds one title per bank, varies date and amount, and compares the resulting code and
 * line with check digits computed by the two helpers here. Because it loops over the registry, a
 * newly registered bank is covered without a change to that test.
 */
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Worked independently of the engine: modulo 11 with weights 2..9 from the
// right over the 43 other positions, remainders 0, 1 and 10 giving 1.
QChar digitoGeral(const QString &codigo)
{
    // Leaves out the fifth character, which is the general digit itself, so 43 digits remain.
    const QString s = codigo.left(4) + codigo.mid(5);
    int soma = 0, peso = 2;
    // The caller must have made sure that the text holds digits only, since digitValue gives -1
    // for anything else and would distort the sum.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // A sum of 798, for example, leaves remainder 6 and gives the digit 5. Remainders 0 and 1
    // would give 11 and 10, which are not single digits.
    return QChar(u'0' + (r == 0 || r == 1 || r == 10 ? 1 : 11 - r));
}

// Modulo 10 with weights 2, 1 from the right, digits of products added.
QChar digitoCampo(const QString &s)
{
    int soma = 0;
    // k counts from the right, so the last digit has weight 2 whether the field has nine digits or
    // ten.
    for (qsizetype i = s.size() - 1, k = 0; i >= 0; --i, ++k) {
        const int p = s[i].digitValue() * (k % 2 == 0 ? 2 : 1);
        // A product of two digits is reduced to their sum: 9 * 2 = 18 counts as 9. For 341910912
        // the total is 37.
        soma += p / 10 + p % 10;
    }
    // 37 gives 3. A total that ends in 0 needs its own case because 10 - 0 is no single digit.
    return QChar(u'0' + (soma % 10 == 0 ? 0 : 10 - soma % 10));
}

TEST(Registro, ListsTheBanksUnderTheirClassNamesAndNames)
{
    // Rows are compared by position, so the order must follow the registry, and a new bank needs a
    // row at the same place.
    struct Banco {
        const char *codigo;
        const char *nome;
    } esperados[] = {
        {"707", "DAYCOVAL"},
        {"237", "BRADESCO S.A."},
        {"001", "Banco do Brasil SA"},
        {"004", "BANCO DO NORDESTE"},
        {"275", "Banco Real S.A."},
        {"356", "Banco Real ABN AMRO"},
        {"033", "Santander"},
        {"341", "Banco Itaú S.A."},
        {"453", "BANCO RURAL"},
        {"422", "Banco Safra"},
        {"399", "HSBC"},
        {"479", "Bank Boston"},
        {"409", "UNIBANCO"},
        {"347", "SUDAMERIS"},
        {"653", "Banco Indusval S. A. - Voiter"},
        {"745", "CITIBANK"},
        {"748", "SICREDI"},
        {"756", "SICOOB"},
        {"104", "Caixa Econ. Federal"},
        {"246", "ABC do Brasil"},
        {"212", " Banco Original S/A"},
        {"643", "Banco Pine S/A"},
        {"224", "BANCO FIBRA"},
        {"021", "BANESTES"},
        {"604", "BANCO INDUSTRIAL DO BRASIL"},
        {"329", "QI SCD"},
        {"457", "UY3"},
        {"094", "Banco FINAXIS"},
    };
    const auto registros = BancosRegistrados();
    // Must stop the test on a mismatch, because the loop uses the registry's size to index the
    // expected rows.
    ASSERT_EQ(registros.size(), std::size(esperados));
    for (size_t i = 0; i < registros.size(); ++i) {
        const TbolBancoRegistro &r = registros[i];
        SCOPED_TRACE(r.ClassName);
        EXPECT_STREQ(r.Codigo, esperados[i].codigo);
        EXPECT_EQ(QString::fromLatin1(r.ClassName),
                  QStringLiteral("TbolBanco") + QString::fromLatin1(r.Codigo));
        EXPECT_EQ(r.Plugin->GetNomeBanco(), QString::fromUtf8(esperados[i].nome));
        EXPECT_EQ(r.Plugin->Codigo(), QString::fromLatin1(r.Codigo));
        // Both lookups have to lead to the very same plugin object, so the pointers are compared.
        EXPECT_EQ(FindBancoClass(QString::fromLatin1(r.ClassName)), r.Plugin);
        EXPECT_EQ(FindBanco(QString::fromLatin1(r.Codigo)), r.Plugin);
    }
    EXPECT_EQ(FindBancoClass(u"TbolBanco999"), nullptr);
    EXPECT_EQ(FindBanco(u"41"), nullptr);
    // Just the last three digits count. The loop has already found 341, so this is not a
    // comparison of two null pointers.
    EXPECT_EQ(FindBanco(u"1341"), FindBanco(u"341"));
}

// Every bank, over a spread of due dates and amounts: a 44-digit bar code with
// the right general digit, and a digitable line that carries the same digits.
TEST(Registro, EveryBankGivesAConsistentBarCodeAndLine)
{
    // These hit the edges of the factor: 1000, then 9999 on its last day, 1000 again after the
    // restart, and a later date. The first and third share a factor.
    const DateTime vencimentos[] = {DateTime::fromDate(2000, 7, 3), DateTime::fromDate(2025, 2, 21),
                                    DateTime::fromDate(2025, 2, 22), DateTime::fromDate(2031, 12, 31)};
    const std::int64_t valores[] = {0, 1, 123456, 9999999999};
    for (const TbolBancoRegistro &r : BancosRegistrados()) {
        SCOPED_TRACE(r.ClassName);
        // One title serves all the combinations of a bank, so results of an earlier round must not
        // affect the next. It fills many fields because banks may draw on different ones.
        TbolTitulo t;
        TbolContaBancaria &c = t.Cedente.ContaBancaria;
        c.Banco.SetCodigo(QString::fromLatin1(r.Codigo));
        c.CodigoAgencia = QStringLiteral("1234");
        c.DigitoAgencia = QStringLiteral("5");
        c.PostoAgencia = QStringLiteral("07");
        c.NumeroConta = QStringLiteral("1234567");
        c.DigitoConta = QStringLiteral("8");
        c.TipoContrato = QStringLiteral("01");
        c.NumeroContrato = QStringLiteral("7654321");
        c.DigitoContrato = QStringLiteral("9");
        t.Cedente.CodigoCedente = QStringLiteral("7654321");
        t.Cedente.DigitoCodigoCedente = QStringLiteral("3");
        t.Cedente.CodigoConvenio = QStringLiteral("1234567");
        t.Cedente.CodigoEmpresaBanco = QStringLiteral("11223344");
        t.Carteira = QStringLiteral("1");
        t.NossoNumero = QStringLiteral("12345678");
        t.Parcela = QStringLiteral("1");
        t.DataJuliana = QStringLiteral("1315");

        for (const DateTime &v : vencimentos)
            for (std::int64_t centavos : valores) {
                t.DataVencimento = v;
                t.ValorDocumento = Currency::fromCents(centavos);
                const TbolCobCodBar cb = t.CodigoBarra();
                const QString &cod = cb.Codigo;
                // Length and digits are asserted before any position is read; the helpers and the
                // indexes below depend on both.
                ASSERT_EQ(cod.size(), 44) << qPrintable(cod);
                for (QChar ch : cod)
                    ASSERT_TRUE(ch.isDigit()) << qPrintable(cod);
                EXPECT_EQ(cod.left(3), QString::fromLatin1(r.Codigo));
                EXPECT_EQ(cod[3], u'9');
                EXPECT_EQ(cod[4], digitoGeral(cod)) << qPrintable(cod);
                EXPECT_EQ(cod.mid(5, 4), FatorVencimento(v).rightJustified(4, u'0'));
                EXPECT_EQ(cod.mid(9, 10), QString::number(centavos).rightJustified(10, u'0'));

                const QString linha = cb.LinhaDigitavel();
                // The groups are three fields with check digits, the general digit, and the factor
                // with the amount.
                const QStringList g = linha.split(u' ');
                ASSERT_EQ(g.size(), 5) << qPrintable(linha);
                const QString c1 = QString(g[0]).remove(u'.'), c2 = QString(g[1]).remove(u'.'),
                              c3 = QString(g[2]).remove(u'.');
                // The first field has nine digits before its check digit, the other two have ten.
                EXPECT_EQ(c1.right(1)[0], digitoCampo(c1.left(9)));
                EXPECT_EQ(c2.right(1)[0], digitoCampo(c2.left(10)));
                EXPECT_EQ(c3.right(1)[0], digitoCampo(c3.left(10)));
                // Puts the line back into bar code order without the three field digits: 4 + 1 +
                // 14 + 5 + 10 + 10 = 44.
                const QString reconstruido =
                    c1.left(4) + g[3] + g[4] + c1.mid(4, 5) + c2.left(10) + c3.left(10);
                EXPECT_EQ(reconstruido, cod) << qPrintable(linha);

                QString textos[5];
                // Formatting must work for each combination without throwing. The five texts are
                // not compared, as their content depends on the bank.
                r.Plugin->FormatarBoleto(t, textos[0], textos[1], textos[2], textos[3], textos[4]);
                EXPECT_EQ(t.DigitoNossoNumero(), r.Plugin->CalcularDigitoNossoNumero(t));
            }
    }
}

} // namespace
