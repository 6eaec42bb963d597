// The layouts without lotes (Citibank, Safra, Bradesco PagFor, Unibanco) over
// the demo database: the demo batches written as the hand-laid files, every
// validation finding with its exact text, and the faults these layouts had.

#include "LeitorSemLotes.h"
#include "RemessaBancoTeste.h"

#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"
#include "payments/remittance/U_VerificaArquivoRemessa.h"
#include "platform/types/Exception.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace teste_remessa;

// Common fixture for the tests below that run envia. It adds the payment parameters these layouts
// need and a reader for a batch's state; the folder, the screen record and the log reader that the
// tests use come from the base fixture.
class SemLotesTest : public GeraPagamentoEletronicoTest
{
protected:
    // The setting is computed from the account number so that one statement serves four rows:
    // account 31 gives 31 * 10 - 290 = 20, 32 gives 30, 33 gives 40 and 34 gives 50. An account
    // outside 31 to 34 keeps its setting, so a new demo account needs the range widened and a
    // result that fits the formula.
    void SetUp() override
    {
        // The base set-up has to come first: the update only changes parameter rows that already
        // exist, and it must have the last word on them.
        GeraPagamentoEletronicoTest::SetUp();
        // The demo data sets Bradesco to "CNAB 240": the PagFor file is still
        // checked as its 500-position records.
        testsupport::execAdmin("UPDATE kavro_fin.parametro_pagamento_eletronico"
                               "   SET sequencial_paga_eletronico = sequencial_conta_corrente * 10 - 290"
                               " WHERE sequencial_conta_corrente BETWEEN 31 AND 34;");
    }

    // Returns the batch's status and file name as one text, so a single comparison covers both: "A
    // -" before sending, "E PG171200" after. COALESCE is needed because joining a null file name
    // would make the whole result null. The batch number is put into the statement without quotes,
    // so it must be made of digits.
    QString situacao(const char *lote)
    {
        return valor(u"SELECT situacao || ' ' || COALESCE(nome_arquivo, '-') FROM kavro_fin.pagamento_eletronico"
                     " WHERE sequencial_pagamento = "_qs
                     + QString::fromLatin1(lote));
    }
};

// One successful run: which layout writes which batch, and what the result is compared with. A new
// layout is added as another row, and the test body stays the same.
struct LoteSemLotes {
    const char *nome;
    // A pointer to the function that returns the layout, not the layout itself; it is called only
    // inside the test body, so building the table does not touch the layout objects.
    const LeiauteRemessa &(*leiaute)();
    const char *lote;
    // File name relative to the test data folder; its content must match the written file byte for
    // byte.
    const char *esperado;
    // Selects the rules the independent reader applies, so it must agree with leiaute.
    leitor::BancoSemLotes banco;
    int conta; // the batch's account, whose file counter grows
};

// Each row of the table runs as a test of its own with a new fixture object, so SetUp is repeated
// before every layout.
class LotesDemoSemLotes : public SemLotesTest, public ::testing::WithParamInterface<LoteSemLotes>
{
};

TEST_P(LotesDemoSemLotes, WritesTheHandLaidFileAndMarksTheBatchAsSent)
{
    const LoteSemLotes &c = GetParam();
    // Read before the run, because sending advances a counter and the final comparison needs the
    // earlier values.
    const auto antes = contadores();
    const ResultadoRemessa r = envia(c.leiaute(), QString::fromLatin1(c.lote));

    // The file name is the same for the four layouts; the database keeps it without the ".REM"
    // extension, as the check of situacao shows.
    const QString arquivo = pasta.path() + u"/PG171200.REM"_qs;
    EXPECT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
    const QByteArray obtido = LeArquivo(arquivo);
    const QByteArray esperado = LeArquivo(QStringLiteral(VALTRINO_TEST_DATA "/") + QString::fromLatin1(c.esperado));
    // Without this stop, an empty expected file would equal an empty result and the comparison
    // would prove nothing.
    ASSERT_FALSE(esperado.isEmpty());
    // Compared as a plain condition so that a failure prints the first difference instead of two
    // whole files.
    EXPECT_TRUE(obtido == esperado) << PrimeiraDiferenca(obtido, esperado).toStdString();
    // A second check that does not depend on the expected file: if that file were regenerated with
    // a mistake in it, the reader could still object.
    EXPECT_EQ(leitor::ConfereSemLotes(obtido, c.banco), QStringList());
    // Hidden entries are listed too, so a leftover working file beside the result also fails the
    // test.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(tela.mensagens, QStringList{u"informa: Arquivo "_qs + arquivo + u" gerado !"_qs});
    EXPECT_EQ(situacao(c.lote), u"E PG171200"_qs);
    // The complete set of counters is compared, so the test fails both when this account's counter
    // does not advance and when another one does.
    EXPECT_EQ(contadores(), umArquivoAMais(antes, c.conta));
    EXPECT_EQ(achados(), QStringList());
}

// The last argument turns nome into the test's name, so each nome must be unique and made of
// letters and digits. The rows use accounts 31 to 34, one per layout.
INSTANTIATE_TEST_SUITE_P(
    Demo, LotesDemoSemLotes,
    ::testing::Values(LoteSemLotes{"CitiBank", &LeiauteCitiBank, "3301", "citibank_lote_3301.REM",
                                   leitor::BancoSemLotes::CitiBank, 31},
                      LoteSemLotes{"Safra", &LeiauteSafra, "3311", "safra_lote_3311.REM", leitor::BancoSemLotes::Safra, 32},
                      LoteSemLotes{"PagFor", &LeiauteBradescoPagFor, "3321", "bradesco_pagfor_lote_3321.REM",
                                   leitor::BancoSemLotes::PagFor, 33},
                      LoteSemLotes{"Unibanco", &LeiauteUnibanco, "3331", "unibanco_lote_3331.REM",
                                   leitor::BancoSemLotes::Unibanco, 34}),
    [](const auto &info) { return std::string(info.param.nome); });

// One batch with faulty items and the complete list of findings it must produce.
struct AchadosSemLotes {
    const char *nome;
    const LeiauteRemessa &(*leiaute)();
    const char *lote;
    // Each entry is the item's number, a colon and the text. Lists are compared in order, so a
    // change in the order of the validations shows up here as well.
    QStringList achados;
};

class AchadosDemoSemLotes : public SemLotesTest, public ::testing::WithParamInterface<AchadosSemLotes>
{
};

// Checks the state left behind by a refused run. Since the exception is caught by the first
// expectation, the log, the screen, the folder and the batch can all be examined afterwards.
TEST_P(AchadosDemoSemLotes, AreLoggedReportedAndCancelTheRun)
{
    const AchadosSemLotes &c = GetParam();
    EXPECT_THROW(envia(c.leiaute(), QString::fromLatin1(c.lote)), Abort);
    EXPECT_EQ(achados(), c.achados);
    // Only the number of screen lines is compared with the findings; their wording is checked
    // through the database log above.
    EXPECT_EQ(int(tela.log.size()), c.achados.size());
    EXPECT_EQ(tela.mensagens, QStringList{u"informa: Envio do arquivo cancelado !"_qs});
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The batch must look as it did before the attempt: still "A" and with no file name.
    EXPECT_EQ(situacao(c.lote), u"A -"_qs);
}

// Texts that occur more than once in the lists below. They are matched exactly, accents and
// punctuation included, so editing one changes the expectation of every row that uses it.
const QString Liquidado = u"Título já está liquidado!"_qs;
const QString SemModalidade = u"Modalidade de pagamento inválida ou não preenchida!"_qs;
const QString ContaCompleta = u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
const QString CodigoBarras = u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs;

INSTANTIATE_TEST_SUITE_P(
    Demo, AchadosDemoSemLotes,
    ::testing::Values(
        AchadosSemLotes{"CitiBank", &LeiauteCitiBank, "3302",
                        {
                            u"33021: "_qs + Liquidado,
                            u"33021: "_qs + SemModalidade,
                            u"33022: CPF 123.456.789-00 está inválido!"_qs,
                            u"33023: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                            u"33024: "_qs + SemModalidade,
                            u"33025: Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"_qs,
                            u"33026: O valor do pagamento (10.000.000.000.004,00) não cabe nas 15 posições do arquivo!"_qs,
                            u"33027: O valor do pagamento (-10,00) é negativo e não pode ser enviado ao banco!"_qs,
                        }},
        AchadosSemLotes{"Safra", &LeiauteSafra, "3312",
                        {
                            u"33121: "_qs + Liquidado,
                            u"33121: "_qs + SemModalidade,
                            u"33122: CPF 123.456.789-00 está inválido!"_qs,
                            u"33123: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                            u"33124: "_qs + SemModalidade,
                            u"33125: O valor do pagamento (100.000.000.000,00) não cabe nas 13 posições do arquivo!"_qs,
                        }},
        AchadosSemLotes{
            "PagFor", &LeiauteBradescoPagFor, "3322",
            {
                u"33221: "_qs + Liquidado,
                u"33221: "_qs + SemModalidade,
                u"33222: CPF 123.456.789-00 está inválido!"_qs,
                u"33223: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                u"33224: "_qs + SemModalidade,
                u"33225: Código banco fornecedor incorreto!"_qs,
                u"33226: "_qs + ContaCompleta,
                u"33226: O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"33226: O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"33226: "_qs + CodigoBarras,
                u"33227: Verifique a Agencia e dígito da Agência!"_qs,
                u"33228: "_qs + ContaCompleta,
                u"33229: Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"33230: Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs,
                u"33231: "_qs + CodigoBarras,
                u"33231: O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"33232: Modalidade de pagamento 45 não é aceita neste leiaute!"_qs,
                u"33233: O valor do documento (123.456.789,00) não cabe nas 10 posições do arquivo!"_qs,
                // A negative amount is never written in the C(n) form ("00000-1000").
                u"33234: O valor do documento (-10,00) é negativo e não pode ser enviado ao banco!"_qs,
            }},
        AchadosSemLotes{
            "Unibanco", &LeiauteUnibanco, "3332",
            {
                u"33321: "_qs + Liquidado,
                u"33321: "_qs + SemModalidade,
                u"33322: CPF 123.456.789-00 está inválido!"_qs,
                u"33322: "_qs + SemModalidade,
                u"33323: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                u"33323: "_qs + SemModalidade,
                u"33324: Para esta modalidade DOC/TED o banco do favorecido deve ser 409-Unibanco!"_qs,
                u"33324: Para esta modalidade DOC/TED deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!"_qs,
                u"33325: Para esta modalidade OC o banco do favorecido deve ser 409-Unibanco!"_qs,
                u"33325: É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!"_qs,
                u"33326: Para esta modalidade Ordem de pagamento o banco do favorecido deve ser 409-Unibanco!"_qs,
                u"33327: "_qs + SemModalidade,
                u"33328: É necessário informar o \"Nosso Número\" na modalidade de pagamento!"_qs,
                u"33328: É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"_qs,
                u"33329: Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma cobrança sem registro!"_qs,
                u"33330: É necessário informar o \"Nosso Número\" na modalidade de pagamento!"_qs,
                u"33330: É necessário informar o \"Código Banco Favorecido\" na modalidade de pagamento!"_qs,
                u"33330: É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!"_qs,
                u"33330: É necessário informar o \"Fator de Vencimento\" na modalidade de pagamento!"_qs,
                u"33330: É necessário informar o \"Campo Livre\" na modalidade de pagamento!"_qs,
                u"33330: É necessário informar o \"Valor Documento\" na modalidade de pagamento!"_qs,
                u"33331: Modalidade de pagamento 08 não é aceita neste leiaute!"_qs,
                u"33332: "_qs + SemModalidade,
                u"33333: É necessário informar o \"Valor Receita Bruta Acumulada\" na modalidade de pagamento!"_qs,
                u"33334: O valor do pagamento (-10,00) é negativo e não pode ser enviado ao banco!"_qs,
            }}),
    [](const auto &info) { return std::string(info.param.nome); });

// The bank's two worked examples of the control value.
TEST(ValorControleUnibanco, MatchesTheBanksExamples)
{
    // The inputs are digit texts with their leading zeros, as they would stand in fixed positions;
    // nome only labels a failure.
    struct Caso {
        const char *nome;
        const char *dados, *valor, *tipo, *esperado;
    };
    // The expected values follow (dados + valor) * tipo, padded or cut to 18 digits. First case:
    // 23712340000056789 + 10000 = 23712340000066789, times 5 = 118561700000333945. Last case:
    // 500000000000000001 * 3 = 1500000000000000003, which has 19 digits, so the leading 1 is
    // dropped.
    const Caso casos[] = {
        {"form 01, bank 237, agency 1234, account 56789, operation 5", "023712340000056789", "0000000010000", "5",
         "118561700000333945"},
        {"form 31, bank 237, operation 7", "023700000000000000", "0000000010000", "7", "165900000000070000"},
        {"no operation type: zero", "023700000000000000", "0000000010000", "0", "000000000000000000"},
        {"19-digit product keeps its last 18", "500000000000000001", "0000000000000", "3", "500000000000000003"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValorControleUnibanco(QString::fromLatin1(c.dados), QString::fromLatin1(c.valor),
                                        QString::fromLatin1(c.tipo)),
                  QString::fromLatin1(c.esperado))
            << c.nome;
    // Letters among the digits must raise an error rather than yield a control value from a partly
    // read number.
    EXPECT_THROW(ValorControleUnibanco(u"0237ABCD"_qs, u"10000"_qs, u"5"_qs), EConvertError);
}

// Citibank's payment records carry the nominal values (here 95.00 of a slip of
// 100.00 with a fine and a rebate); the trailer adds up the same amounts. A
// file whose trailer says another total is refused by the check.
TEST_F(SemLotesTest, CitiBankTrailerAndCheckUseTheAmountsWrittenInTheRecords)
{
    // The rest of the test alters this file, so there is no point in going on without it.
    ASSERT_TRUE(envia(LeiauteCitiBank(), u"3301"_qs).enviado);
    QByteArray bytes = LeArquivo(pasta.path() + u"/PG171200.REM"_qs);
    ASSERT_FALSE(bytes.isEmpty());

    const QString adulterado = pasta.path() + u"/ADULTERADO.REM"_qs;
    // Searching from the end finds the trailer even if the same letters occur in an earlier
    // record.
    const qsizetype trailer = bytes.lastIndexOf("TRL");
    bytes.replace(trailer + 18, 15, "000000000475045"); // the sum of the amounts before the adjustment
    QFile f(adulterado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out buffered data; the check opens the file by name and must see all of it.
    f.close();
    ContadoresRemessa contadores;
    // Both totals are set to the sum that the records really carry, 4745.45, so the altered
    // trailer (4750.45) is the only thing that disagrees. The gap of 5.00 is the slip's 100.00
    // against 95.00.
    contadores.ValorTotalGerado = contadores.ValorTotalPagamento = Currency::fromString(u"4745.45"_qs);
    // The list must contain this one text and nothing else, so the altered copy has to pass the
    // other checks. The carriage return inside the message is part of the expected text.
    EXPECT_EQ(VerificaArquivoRemessa(adulterado, 745, u"CNAB 600"_qs, contadores),
              QStringList{u"O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!"_qs});
}

// A two-character account check digit of form 01: its first character ends
// the account of positions 41-50 (and the control value), its second goes to
// position 314.
TEST_F(SemLotesTest, UnibancoAccountWithTwoCharacterCheckDigit)
{
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar_modalidade SET digito_conta_fornecedor = '12'"
                           " WHERE id_titulo_pagar_modalidade = 33311;");
    const ResultadoRemessa r = envia(LeiauteUnibanco(), u"3331"_qs);
    // The digit is set back to '1' before the first assertion, because a failing ASSERT leaves the
    // test at once and would skip the restoration.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar_modalidade SET digito_conta_fornecedor = '1'"
                           " WHERE id_titulo_pagar_modalidade = 33311;");
    ASSERT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
    // Index 1 is the file's second line. value() gives an empty text when there is no such line,
    // so the comparisons fail cleanly instead of reading out of range.
    const QString linha = QString::fromLatin1(LeArquivo(r.arquivo).split('\n').value(1));
    // mid() counts from 0, so 40 is position 41. Account 56789 followed by the digit 1 is filled
    // with zeros to ten characters.
    EXPECT_EQ(linha.mid(40, 10), u"0000567891"_qs);
    // Here the digit takes part in the account: (023712340000567891 + 10000) * 5 =
    // 118561700002889455. Using the account without the digit would give the 118561700000333945 of
    // the bank's example.
    EXPECT_EQ(linha.mid(262, 18), u"118561700002889455"_qs);
    EXPECT_EQ(linha.mid(313, 1), u"2"_qs);
}

// A null document-validation setting counts as "do not validate": the run
// validates everything else instead of ending with a conversion error.
TEST_F(SemLotesTest, UnibancoWithoutDocumentSettingDoesNotValidateDocuments)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET validar_cnpj_cpf = NULL;");
    // The run is still refused, because the findings unrelated to documents remain.
    EXPECT_THROW(envia(LeiauteUnibanco(), u"3332"_qs), Abort);
    const QStringList log = achados();
    // The full list for batch 3332 has 25 findings; without the CPF and the CNPJ ones, 23 are
    // left. The count guards against other validations being skipped along with those two.
    EXPECT_EQ(log.size(), 23);
    EXPECT_FALSE(log.contains(u"33322: CPF 123.456.789-00 está inválido!"_qs));
    EXPECT_FALSE(log.contains(u"33323: CNPJ 11.111.111/1111-11 está inválido!"_qs));
}

// Unibanco empties the findings log before it validates: only its own run's
// rows, so another user's findings stay, and they do not cancel this run.
TEST_F(SemLotesTest, UnibancoLeavesOtherRunsFindingsAlone)
{
    // nextval gives the row an execution number that no later call of the sequence returns, so the
    // row cannot be taken for one of the run started below.
    testsupport::execAdmin("INSERT INTO kavro_fin.log_remessa_pagfor (id_execucao, sequencial_titulo_pagar, observacao)"
                           " VALUES (nextval('kavro_fin.seq_execucao_remessa'), 1, 'de outro usuário');");
    EXPECT_TRUE(envia(LeiauteUnibanco(), u"3331"_qs).enviado);
    // achados() also returns rows of other executions, which is what lets this line prove both
    // that the foreign row survived and that the run added none.
    EXPECT_EQ(achados(), QStringList{u"1: de outro usuário"_qs});
}

// A batch without items ends quietly: no file, no message, no update.
TEST_F(SemLotesTest, BatchWithoutItemsEndsQuietly)
{
    // One batch per account, with no items inserted for them. The statement leaves out the status
    // and the file name; the check in the loop expects "A" and null for them.
    testsupport::execAdmin("INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa,"
                           " sequencial_conta_corrente, numero_pagamento, data_pagamento)"
                           " VALUES (3309, 1, 31, 10, '2026-12-21'), (3319, 1, 32, 14, '2026-12-21'),"
                           " (3329, 1, 33, 27, '2026-12-21'), (3339, 1, 34, 5, '2026-12-21');");
    // Each pair joins a layout function with the empty batch of its account. The pairs must all
    // have the same type, or the braced list could not be looped over.
    for (const auto &[leiaute, lote] : {std::pair{&LeiauteCitiBank, "3309"}, std::pair{&LeiauteSafra, "3319"},
                                        std::pair{&LeiauteBradescoPagFor, "3329"}, std::pair{&LeiauteUnibanco, "3339"}}) {
        // No exception is expected here, unlike a run with findings, which ends in Abort; the
        // caller learns of the empty batch only from enviado being false.
        const ResultadoRemessa r = envia(leiaute(), QString::fromLatin1(lote));
        EXPECT_FALSE(r.enviado) << lote;
        EXPECT_EQ(situacao(lote), u"A -"_qs);
    }
    // Checked once after the loop: the screen and the folder are shared by the four runs, so a
    // message or file from any of them would still be there.
    EXPECT_TRUE(tela.mensagens.isEmpty()) << tela.mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
