// Return files of the collection component: the bank fixtures of tests/data
// read into titles, the layout detection of the engine, and its refusals and
// those of the readers.
#include "tests/AmostrasCobranca.h"

#include "boleto/engine/bolArquivos.h"

#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Amostras::Data;

// The directory is a string literal set by the build, which is why it can be joined to the slash
// at compile time.
QString Fixture(const char *ANome)
{
    return QStringLiteral(VALTRINO_TEST_DATA "/") + QLatin1StringView(ANome);
}

// Amounts in the expectations are whole cents, so 123456 stands for 1234.56 and no rounding of
// floating point values gets into a comparison.
Currency Centavos(std::int64_t ACentavos)
{
    return Currency::fromCents(ACentavos);
}

// What a test expects of one title read.
struct Esperado {
    TTipoOcorrencia ocorrencia;
    const char *nossoNumero;
    const char *seuNumero;
    // This and the following four amounts are in cents.
    std::int64_t valor;
    std::int64_t despesa;
    std::int64_t desconto;
    std::int64_t mora;
    std::int64_t outrosCreditos;
    // A default DateTime() means that the title has no credit date.
    DateTime credito;
    // This text and the payer's name are compared with their padding. The CNAB 400 readers keep
    // the trailing blanks of names and document numbers, so the blanks in the expected strings are
    // part of the test.
    const char *motivo;
    const char *sacado;
};

void Conferir(const TbolCobranca &c, std::initializer_list<Esperado> AEsperados)
{
    // Checked first because the loop indexes the titles by the number of expectations; with fewer
    // titles read it would run past the end.
    ASSERT_EQ(c.Titulos.Count(), int(AEsperados.size()));
    int i = 0;
    for (const Esperado &e : AEsperados) {
        // The index is put into the message before i++ below, so a failure names the title being
        // compared, counted from 0.
        SCOPED_TRACE(testing::Message() << "title " << i);
        // Titles are matched by position, so the expectations must follow the order of the records
        // in the file.
        const TbolTitulo &t = c.Titulos[i++];
        EXPECT_EQ(t.TipoOcorrencia, e.ocorrencia);
        // Expected strings are taken as Latin-1, which serves for the plain ASCII used in the
        // fixtures. An accented letter in a UTF-8 source would become two characters here and
        // never match.
        EXPECT_EQ(t.NossoNumero, QLatin1StringView(e.nossoNumero));
        EXPECT_EQ(t.SeuNumero, QLatin1StringView(e.seuNumero));
        EXPECT_EQ(t.ValorDocumento, Centavos(e.valor));
        EXPECT_EQ(t.ValorDespesaCobranca, Centavos(e.despesa));
        EXPECT_EQ(t.ValorDesconto, Centavos(e.desconto));
        EXPECT_EQ(t.ValorMoraJuros, Centavos(e.mora));
        EXPECT_EQ(t.ValorOutrosCreditos, Centavos(e.outrosCreditos));
        EXPECT_EQ(t.DataCredito, e.credito);
        EXPECT_EQ(t.MotivoRejeicaoComando, QLatin1StringView(e.motivo));
        EXPECT_EQ(t.Sacado.Nome, QLatin1StringView(e.sacado));
    }
}

TEST(Retorno, ItauFixtureGivesSettledRefusedAndFeeTitles)
{
    TbolCobranca c;
    c.NomeArquivo = Fixture("retorno_341.ret");
    // Only the file name is given. The layout, the file number and the file date checked below
    // come out of the reading.
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, Data(18, 3, 2024));
    // The line of type 7 is passed over.
    Conferir(c, {
                    {toRetornoLiquidado, "12345678", "PED-1001                 ", 123456, 250, 1234, 41, 150,
                     Data(19, 3, 2024), "", "JOSE DA SILVA ARAUJO          "},
                    {toRetornoRegistroRecusado, "87654321", "PED-1002                 ", 9990, 0, 0, 0, 0,
                     DateTime(), "", "PADARIA PAO QUENTE ME         "},
                    {toRetornoDebitoTarifas, "00000777", "77                       ", 0, 190, 0, 0, 0,
                     DateTime(), "", "MARIA D AVILA                 "},
                });
    // The beneficiary's data is checked on the title because the reader fills it there, not on the
    // collection.
    const TbolTitulo &t = c.Titulos[0];
    EXPECT_EQ(t.Cedente.Nome, u"COMERCIO SAO JOAO LTDA");
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), u"341");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, u"0057");
    EXPECT_EQ(t.Cedente.CodigoCedente, u"12345");
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, u"7");
    EXPECT_EQ(t.Carteira, u"109");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    // Itaú's reader gives no kind of person for the payer; in the Caixa CNAB 240 test the same
    // property comes out as person or company.
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(c.Titulos[1].EspecieDocumento, edOutros); // blank kind
    EXPECT_EQ(c.Titulos[2].EspecieDocumento, edOutros); // kind 99
}

TEST(Retorno, CaixaCnab240FixtureGivesOneTitlePerSegmentT)
{
    TbolCobranca c;
    c.NomeArquivo = Fixture("retorno_104_cnab240.ret");
    // Set wrong on purpose: the layout found in the file must replace the one the caller had
    // chosen.
    c.LayoutArquivo = laCNAB400;
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 31);
    EXPECT_EQ(c.DataArquivo, Data(18, 3, 2024));
    // The last T has no U: it keeps none of the values of the title before.
    Conferir(c, {
                    {toRetornoLiquidado, "1234567890", "00000001001", 123456, 250, 1234, 41, 150,
                     Data(19, 3, 2024), "          ", "JOSE DA SILVA ARAUJO"},
                    {toRetornoRegistroRecusado, "0000000555", "00000001002", 9990, 0, 0, 0, 0, DateTime(),
                     "A1B2      ", "PADARIA PAO QUENTE ME"},
                    {toRetornoDebitoTarifas, "0000000777", "00000000077", 0, 190, 0, 0, 0, DateTime(),
                     "          ", "MARIA D AVILA"},
                });
    const TbolTitulo &t = c.Titulos[0];
    EXPECT_EQ(t.DataVencimento, Data(10, 5, 2024));
    // The fee entry has no due date, and must not take over the one of a title read before it.
    EXPECT_EQ(c.Titulos[2].DataVencimento, DateTime());
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    // Numbers are kept as text at the full width of the field, leading zeros included, here 15
    // digits for an 11-digit CPF. The account and agency below follow the same rule.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, u"000012345678909");
    EXPECT_EQ(c.Titulos[1].Sacado.TipoInscricao, tiPessoaJuridica);
    // Unlike the CNAB 400 readers, this one gives names without trailing blanks, as the payers
    // above show too.
    EXPECT_EQ(t.Cedente.Nome, u"COMERCIO SAO JOAO LTDA");
    EXPECT_EQ(t.Cedente.CodigoCedente, u"0000000000123456");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, u"01234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, u"5");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, u"000000123456");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), u"104");
}

TEST(Retorno, CaixaCnab400FixtureReadsThreeDigitOccurrences)
{
    TbolCobranca c;
    c.NomeArquivo = Fixture("retorno_104_cnab400.ret");
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 31);
    // The three-digit codes arrive in MotivoRejeicaoComando with their leading zero, for the
    // settled title as well as for the refused one. Discount, interest and other credits are zero
    // here, although the CNAB 240 fixture has values for the same title.
    Conferir(c, {
                    {toRetornoLiquidado, "1234567890", "PED-1001                 ", 123456, 250, 0, 0, 0,
                     Data(19, 3, 2024), "021", "JOSE DA SILVA ARAUJO          "},
                    {toRetornoRegistroRecusado, "0000000555", "PED-1002                 ", 9990, 0, 0, 0, 0,
                     DateTime(), "099", "PADARIA PAO QUENTE ME         "},
                });
    const TbolTitulo &t = c.Titulos[0];
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, u"00000123456");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, u"1");
    // This layout identifies the beneficiary by account number and digit, and the beneficiary code
    // stays empty. A null QString equals an empty one, so either would pass.
    EXPECT_EQ(t.Cedente.CodigoCedente, QString());
    EXPECT_EQ(t.Carteira, u"14");
}

// A credit date of zeros on a line that is not a settlement used to stop the
// whole reading with a conversion error.
TEST(Retorno, AllZeroDatesMeanNoDate)
{
    // Header: bank 341, file date of zeros, file number 1.
    const QString cabecalho = QStringLiteral("02RETORNO01COBRANCA").leftJustified(76) +
                              QStringLiteral("341               000000        00001");
    // Filling the detail with zeros puts zeros into all its date and amount fields at once. Only
    // the record type and, further down, the 30 characters from position 325 are set to something
    // else.
    QString detalhe = QString(400, u'0');
    detalhe.replace(0, 1, QStringLiteral("1"));
    detalhe.replace(324, 30, QString(30, u' '));
    TbolCobranca c;
    // The reader is called directly with the lines, so no file is needed. The trailer is a single
    // character, which the reader accepts.
    ASSERT_TRUE(
        FindBanco(u"341")->LerRetorno(c, {cabecalho.leftJustified(400), detalhe, QStringLiteral("9")}));
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_TRUE(c.Titulos[0].DataCredito.isZero());
    EXPECT_TRUE(c.DataArquivo.isZero());

    // A date that is not zero and not a date is still refused, naming where.
    detalhe.replace(295, 6, QStringLiteral("310224"));
    try {
        FindBanco(u"341")->LerRetorno(c, {cabecalho.leftJustified(400), detalhe, QStringLiteral("9")});
        ADD_FAILURE() << "no error";
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.field, u"DATA_CREDITO");
        EXPECT_EQ(e.place.line, 2);
    }
}

TEST(Retorno, EngineDetectsTheLayoutOrRefusesTheFile)
{
    QTemporaryDir dir;
    const QString linha240 = QStringLiteral("104").leftJustified(240);
    QString remessa240 = linha240;
    // Position 143 tells the direction of a CNAB 240 file: 1 for a remittance, while the return
    // header built in the next test has 2. Everything else in this line is that of a bank 104
    // record.
    remessa240[142] = u'1';
    struct Caso {
        const char *nome;
        QStringList linhas;
        // The layout the component must hold after the refusal. It is set by the detection before
        // the error is thrown, so it changes even when nothing is read.
        TLayoutArquivo layout;
        // The temporary path is known only at run time, so a leading blank marks the messages that
        // have to be put after it. The cases have three lines each because a file of two lines is
        // turned away without any message, as the end of this test shows.
        const char *mensagem; // after the file name when it starts with a blank
    } casos[] = {
        {"240_remittance",
         {remessa240, linha240, linha240},
         laCNAB240,
         " não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"400_not_a_collection_return",
         {QString(400, u'0'), QString(400, u' '), QString(400, u' ')},
         laCNAB400,
         " não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"399_characters",
         {QString(399, u' '), QString(399, u' '), QString(399, u' ')},
         laOutro,
         " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"},
        {"bank_without_plugin",
         {QStringLiteral("02RETORNO01COBRANCA").leftJustified(76) + QStringLiteral("999").leftJustified(324),
          QString(400, u' '), QString(400, u' ')},
         laCNAB400,
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        c.NomeArquivo = dir.filePath(QString::fromLatin1(caso.nome));
        {
            // The writer lives in a block of its own so that it is destroyed, and the file closed
            // with its whole content, before LerRetorno opens it.
            TextFileWriter w(c.NomeArquivo);
            for (const QString &l : caso.linhas)
                w.writeLine(l);
        }
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        try {
            c.LerRetorno();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), mensagem.startsWith(u' ') ? c.NomeArquivo + mensagem : mensagem);
        }
        // Checked after the catch because the detected layout has to survive the error: 399
        // characters fit neither width and give laOutro.
        EXPECT_EQ(c.LayoutArquivo, caso.layout);
    }

    TbolCobranca c;
    // The name is never written in this directory, which is new for the test, so the file surely
    // does not exist.
    c.NomeArquivo = dir.filePath(QStringLiteral("nao-existe.ret"));
    try {
        c.LerRetorno();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O arquivo %1 não foi localizado").arg(c.NomeArquivo));
    }

    // Two lines: nothing read, no message, the file's properties unchanged.
    c.NomeArquivo = dir.filePath(QStringLiteral("curto.ret"));
    {
        TextFileWriter w(c.NomeArquivo);
        w.writeLine(linha240);
        w.writeLine(linha240);
    }
    // The title and tmRemessa are planted so that the outcome can be seen: the titles are cleared
    // even though nothing is read, while the movement type stays.
    c.Titulos.Add(TbolTitulo());
    c.TipoMovimento = tmRemessa;
    EXPECT_FALSE(c.LerRetorno());
    EXPECT_EQ(c.Titulos.Count(), 0);
    EXPECT_EQ(c.TipoMovimento, tmRemessa);
    // The lines are 240 characters wide, yet the layout remains CNAB 400, so the check for too few
    // lines comes before the detection.
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
}

TEST(Retorno, ReadersRefuseFilesTheyCannotRead)
{
    // Padding to 76 puts the bank code at positions 77 to 79, where the CNAB 400 readers look for
    // it. The cases pad these headers to 400 themselves.
    const QString itau = QStringLiteral("02RETORNO01COBRANCA").leftJustified(76) + QStringLiteral("341");
    const QString caixa400 = QStringLiteral("02RETORNO01COBRANCA").leftJustified(76) + QStringLiteral("104");
    // The base of the CNAB 240 cases is a header that passes: bank 104, record type 0 at position
    // 8 and the return mark 2 at position 143. The copies below change one of these each, so every
    // case reaches one particular check.
    QString caixa240 = QStringLiteral("104").leftJustified(240);
    caixa240[7] = u'0';
    caixa240[142] = u'2';
    QString caixa240Remessa = caixa240;
    caixa240Remessa[142] = u'1';
    QString caixa240Banco = caixa240;
    caixa240Banco.replace(0, 3, QStringLiteral("341"));
    QString caixa240Tipo = caixa240;
    caixa240Tipo[7] = u'1';
    // Apart from the bank code this line is blank, so it has no record type. It is good enough as
    // a second line for headers that are refused earlier, and is itself the reason for the refusal
    // once the header passes.
    const QString lote = QStringLiteral("104").leftJustified(240);
    const QString n(400, u' ');
    struct Caso {
        const char *nome;
        const char16_t *banco;
        QStringList linhas;
        const char *mensagem; // after the file name when it starts with a blank
    } casos[] = {
        {"itau_empty", u"341", {}, "O retorno está vazio. Não há dados para processar"},
        {"itau_not_a_return", u"341", {QString(400, u'0'), n}, " não é um arquivo de retorno de cobrança"},
        {"itau_other_bank",
         u"341",
         {caixa400.leftJustified(400), n},
         "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."},
        {"indusval_other_bank",
         u"653",
         {itau.leftJustified(400), n},
         "Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter"},
        {"caixa_empty", u"104", {}, "O retorno está vazio. Não há dados para processar"},
        {"caixa_other_length", u"104", {QString(300, u' ')}, "Tamanho de registro inválido: 300"},
        {"caixa_400_other_bank",
         u"104",
         {itau.leftJustified(400), n},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"caixa_400_not_a_return",
         u"104",
         {QString(400, u'0'), n},
         " não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"caixa_240_remittance",
         u"104",
         {caixa240Remessa, lote},
         " não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"caixa_240_other_bank",
         u"104",
         {caixa240Banco, lote},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"caixa_240_not_a_header",
         u"104",
         {caixa240Tipo, lote},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"caixa_240_not_a_collection_batch",
         u"104",
         {caixa240, lote},
         "Este não é um lote de retorno de cobrança"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        // Needed only for the messages that begin with the file name; the lines come from the
        // case.
        c.NomeArquivo = QStringLiteral("/tmp/retorno.ret");
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        try {
            // Going past the engine is the point here: its own detection would stop some of these
            // files first, and the readers' checks would not be tested.
            FindBanco(caso.banco)->LerRetorno(c, caso.linhas);
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), mensagem.startsWith(u' ') ? c.NomeArquivo + mensagem : mensagem);
        }
    }
}

// Every bank of the registry answers both file operations: with its files,
// with its refusal, or by doing nothing.
TEST(Retorno, EveryBankAnswersTheFileOperations)
{
    // The remessa texts follow a fixed beginning added below, while the retorno texts bring the
    // name of the operation along, because 347 and 604 answer a reading with the word remessa.
    // Bank names must match to the letter, double blanks included, and 275 answers under the
    // number 356.
    struct Recusa {
        const char *codigo;
        const char *remessa;
        const char *retorno;
    } recusas[] = {
        {"001", "001 - Banco do Brasil SA",
         "retorno não está disponível para o banco 001 - Banco do Brasil SA"},
        {"004", "004 - BANCO DO NORDESTE",
         "retorno não está disponível para o banco 004 - BANCO DO NORDESTE"},
        {"021", "021 - BANESTES", "retorno não está disponível para o banco 021 - BANESTES"},
        {"033", "033 - Santander", "retorno não está disponível para o banco 033 - Santander"},
        {"212", "212 -  Banco Original S/A",
         "retorno não está disponível para o banco 212 -  Banco Original S/A"},
        {"246", "246 - ABC do Brasil", "retorno não está disponível para o banco 246 - ABC do Brasil"},
        {"275", "356 - Banco Real S.A.", "retorno não está disponível para o banco 356 - Banco Real S.A."},
        {"347", "347 - SUDAMERIS", "remessa não está disponível para o banco 347 - SUDAMERIS"},
        {"356", "356 - Banco Real ABN AMRO",
         "retorno não está disponível para o banco 356 - Banco Real ABN AMRO"},
        {"399", "399 - HSBC", "retorno não está disponível para o banco 399 - HSBC"},
        {"409", "409 - UNIBANCO", "retorno não está disponível para o banco 409 - UNIBANCO"},
        {"422", "422 - Banco Safra", "retorno não está disponível para o banco 422 - Banco Safra"},
        {"453", "453 - BANCO RURAL", "retorno não está disponível para o banco 453 - BANCO RURAL"},
        {"479", "479 - Bank Boston", "retorno não está disponível para o banco 479 - Bank Boston"},
        {"604", "604 - BANCO INDUSTRIAL DO BRASIL",
         "remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL"},
        {"643", "643 - Banco Pine S/A", "retorno não está disponível para o banco 643 - Banco Pine S/A"},
        {"745", "745 - CITIBANK", "retorno não está disponível para o banco 745 - CITIBANK"},
    };
    // These banks have real writers and readers, covered by the other tests. Here they are only
    // checked for a registered plugin.
    const QStringList arquivos = {QStringLiteral("104"), QStringLiteral("341"), QStringLiteral("653")};
    QTemporaryDir dir;
    int nenhum = 0;
    // Driven by the registry, so a newly registered bank is tested without being added here. It
    // must then appear in arquivos or recusas, or do nothing and raise the count at the end.
    for (const TbolBancoRegistro &r : BancosRegistrados()) {
        const QString codigo = QLatin1StringView(r.Codigo);
        SCOPED_TRACE(r.ClassName);
        ASSERT_NE(ArquivoCobrancaDoBanco(codigo), nullptr);
        if (arquivos.contains(codigo))
            continue;
        const Recusa *recusa = nullptr;
        // A bank not found leaves the pointer null, which means that it is expected to do nothing.
        // The pointer stays valid because recusas lives until the end of the test.
        for (const Recusa &x : recusas)
            if (codigo == QLatin1StringView(x.codigo))
                recusa = &x;

        TbolCobranca c;
        Amostras::PreencherCobranca(c, u"341", 1);
        // The sample is filled for bank 341, and then only the code is exchanged, so each bank
        // receives the same complete title and answers for itself, not for lack of data.
        c.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo(codigo);
        c.NomeArquivo = dir.filePath(codigo + QStringLiteral(".rem"));
        TbolCobranca retorno;
        retorno.NomeArquivo = dir.filePath(codigo + QStringLiteral(".ret"));
        {
            TextFileWriter w(retorno.NomeArquivo);
            // A header that passes the engine's detection for any bank: 76 characters and then the
            // code padded to 324 make 400. With the detail and the trailer the file has the three
            // lines it needs to reach the bank's reader.
            w.writeLine(QStringLiteral("02RETORNO01COBRANCA").leftJustified(76) + codigo.leftJustified(324));
            w.writeLine(QStringLiteral("1").leftJustified(400, u'0'));
            w.writeLine(QStringLiteral("9").leftJustified(400));
        }
        // Doing nothing looks different in the two directions: generating returns false and leaves
        // no file, while reading returns true and gives no titles, although the file does contain
        // a detail record.
        if (!recusa) {
            ++nenhum;
            EXPECT_FALSE(c.GerarRemessa());
            EXPECT_FALSE(QFile::exists(c.NomeArquivo));
            EXPECT_TRUE(retorno.LerRetorno());
            EXPECT_EQ(retorno.Titulos.Count(), 0);
            continue;
        }
        try {
            c.GerarRemessa();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Geração de arquivo remessa não está disponível para o banco ") +
                          QString::fromUtf8(recusa->remessa));
        }
        // The refusal must come before the file is created.
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
        try {
            retorno.LerRetorno();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Processamento de arquivo ") + QString::fromUtf8(recusa->retorno));
        }
    }
    // Fails when a bank moves silently between refusing and doing nothing, or when a new one does
    // nothing. Adjust the number and the list beside it together.
    EXPECT_EQ(nenhum, 8); // 094, 224, 237, 329, 457, 707, 748, 756
}

} // namespace
