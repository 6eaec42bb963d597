// Remittance files of the collection component: the golden files of
// tests/data (laid out by hand from the layout tables by arquivos_cobranca.py)
// against what GerarRemessa writes for the same sample collections, and the
// remittances the engine and the writers refuse.
#include "tests/AmostrasCobranca.h"

#include "boleto/engine/Cnab_104.h"

#include "platform/types/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Tabela = std::function<RecordLayout(const QString &ALinha)>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty array, the same
// result as an empty file, so callers have to rule that out themselves before they compare two
// results.
QByteArray Ler(const QString &ACaminho)
{
    QFile f(ACaminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Byte for byte; on a difference, the first differing line, position and the
// field of the layout that holds it.
void CompararComGolden(const QString &AGerado, const char *AGolden, const Tabela &ATabela)
{
    // Neither file is opened in text mode, so line endings are compared as well: a record closed
    // with a bare line feed differs from one closed with carriage return and line feed.
    const QByteArray gerado = Ler(AGerado);
    const QByteArray golden = Ler(QStringLiteral(VALTRINO_TEST_DATA "/") + QLatin1StringView(AGolden));
    // Without this check a missing golden file and a missing remittance would both read as empty,
    // compare equal and pass. Pass a golden name that exists under the test data directory.
    ASSERT_FALSE(golden.isEmpty()) << AGolden;
    if (gerado == golden)
        return;
    // From here on the files are known to differ and the work is only to say where. Splitting at
    // the line feed leaves a carriage return, if there is one, as the last byte of each line.
    const QList<QByteArray> g = gerado.split('\n'), e = golden.split('\n');
    for (qsizetype i = 0; i < std::max(g.size(), e.size()); ++i) {
        // The loop runs to the longer of the two files, and a line that one side lacks is taken as
        // empty, so a surplus record with content is reported at position 1 instead of being read
        // out of range.
        const QByteArray lg = i < g.size() ? g[i] : QByteArray(), le = i < e.size() ? e[i] : QByteArray();
        if (lg == le)
            continue;
        // Advances to the first differing byte, or to the end of the shorter line when one is a
        // prefix of the other. The index counts from 0, while layouts and messages count from 1,
        // hence the p + 1 below.
        qsizetype p = 0;
        while (p < lg.size() && p < le.size() && lg[p] == le[p])
            ++p;
        // The carriage return is dropped before the layout is consulted, so a difference in the
        // line ending is shown as "(end of line)". The layout is chosen from the expected line
        // because the written one may be wrong in the very character that tells the record type.
        // An expected line that is empty never reaches ATabela, which matters for TabelaCaixa240
        // with its fixed indexes.
        const QString linhaEsperada = QString::fromLatin1(le).chopped(le.endsWith('\r') ? 1 : 0);
        const RecordField *campo = p < linhaEsperada.size() ? ATabela(linhaEsperada).at(int(p) + 1) : nullptr;
        // Up to 40 bytes from the difference onward are shown on each side, enough to see whether
        // a value is wrong or the rest of the record has shifted.
        ADD_FAILURE() << AGolden << ": line " << i + 1 << ", position " << p + 1 << ", field "
                      << (campo ? std::string(campo->name) : std::string("(end of line)"))
                      << "\n  written:  " << lg.mid(p, 40).toStdString()
                      << "\n  expected: " << le.mid(p, 40).toStdString();
        // Stops at the first difference, since one shifted or missing record would make the
        // following lines differ too and bury the cause.
        return;
    }
}

// The first character tells the record: 0 for the header, 1 for a detail, anything else is taken
// as the trailer. The Indusval test uses this table too; it only names the field in a failure
// message and has no say in whether the files match.
RecordLayout TabelaItau(const QString &l)
{
    return l.startsWith(u'0')   ? RecordLayout(Cnab400::Header)
           : l.startsWith(u'1') ? RecordLayout(Cnab400::Detalhe)
                                : RecordLayout(Cnab400::Trailer);
}

// Same choice by first character as TabelaItau, but with Caixa's own header and detail; the
// trailer is the common CNAB 400 one.
RecordLayout TabelaCaixa400(const QString &l)
{
    return l.startsWith(u'0')   ? RecordLayout(Caixa::Header400)
           : l.startsWith(u'1') ? RecordLayout(Caixa::Detalhe400)
                                : RecordLayout(Cnab400::Trailer);
}

// In CNAB 240 the record type stands at position 8, index 7, and a detail carries its segment
// letter at position 14. The line must therefore have at least 8 characters, and 14 when it is of
// type 3. Any segment other than P is read as Q, the only two that the remittance tests expect.
RecordLayout TabelaCaixa240(const QString &l)
{
    switch (l[7].unicode()) {
    case u'0':
        return Caixa::HeaderArquivo;
    case u'1':
        return Caixa::HeaderLote;
    case u'3':
        return l[13] == u'P' ? RecordLayout(Caixa::SegmentoP) : RecordLayout(Caixa::SegmentoQ);
    case u'5':
        return Caixa::TrailerLote;
    default:
        return Caixa::TrailerArquivo;
    }
}

class Remessa : public ::testing::Test
{
protected:
    // Paths lie in the temporary directory of the fixture. Each test gets a fixture of its own, so
    // files of one test cannot satisfy or disturb another.
    QString Arquivo(const char *ANome) const { return dir_.filePath(QString::fromLatin1(ANome)); }

    // Runs the remittance and expects an error that AConferir accepts, with
    // no file left.
    void Recusa(TbolCobranca &ACobranca, const std::function<void(const Exception &)> &AConferir)
    {
        // Overwrites any file name the caller has set. The name is the same for every refusal in a
        // test, so the check at the end also relies on no earlier case having left a file.
        ACobranca.NomeArquivo = Arquivo("recusada.rem");
        try {
            ACobranca.GerarRemessa();
            // Reached only when nothing was thrown. It records the failure and goes on, so the
            // check for a leftover file still runs.
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            AConferir(e);
        }
        EXPECT_FALSE(QFile::exists(ACobranca.NomeArquivo));
    }

    // Short form for refusals known by their text. The whole message must match, including the
    // title's numbers or the bank name in it.
    void Recusa(TbolCobranca &ACobranca, const QString &AMensagem)
    {
        Recusa(ACobranca, [&](const Exception &e) { EXPECT_EQ(e.message(), AMensagem); });
    }

    QTemporaryDir dir_;
};

TEST_F(Remessa, Cnab400ItauMatchesGolden)
{
    TbolCobranca c;
    // The last argument is the number of titles. The sample data has to agree with the hand-made
    // golden file, so a change to the samples requires new golden files.
    Amostras::PreencherCobranca(c, u"341", 2);
    c.NomeArquivo = Arquivo("341.rem");
    // An assertion, because comparing makes no sense when no file was written.
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, tmRemessa); // switched from the initial tmRetorno
    CompararComGolden(c.NomeArquivo, "remessa_341.rem", TabelaItau);
}

TEST_F(Remessa, Cnab400IndusvalMatchesGolden)
{
    TbolCobranca c;
    Amostras::PreencherCobranca(c, u"653", 1);
    c.NomeArquivo = Arquivo("653.rem");
    ASSERT_TRUE(c.GerarRemessa());
    CompararComGolden(c.NomeArquivo, "remessa_653.rem", TabelaItau);
}

TEST_F(Remessa, Cnab400CaixaMatchesGolden)
{
    TbolCobranca c;
    Amostras::PreencherCobranca(c, u"104", 2);
    // Bank 104 has two layouts, so its tests choose one explicitly; this and the next test write
    // the same two sample titles in both.
    c.LayoutArquivo = laCNAB400;
    c.NomeArquivo = Arquivo("104-400.rem");
    ASSERT_TRUE(c.GerarRemessa());
    CompararComGolden(c.NomeArquivo, "remessa_104_cnab400.rem", TabelaCaixa400);
}

TEST_F(Remessa, Cnab240CaixaMatchesGolden)
{
    TbolCobranca c;
    Amostras::PreencherCobranca(c, u"104", 2);
    c.LayoutArquivo = laCNAB240;
    // Set beforehand to show that the switch to tmRemessa seen in the Itaú test does not touch a
    // collection already marked as a test remittance.
    c.TipoMovimento = tmRemessaTeste;
    c.NomeArquivo = Arquivo("104-240.rem");
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, tmRemessaTeste);
    CompararComGolden(c.NomeArquivo, "remessa_104_cnab240.rem", TabelaCaixa240);
}

TEST_F(Remessa, CaixaDetailsOutsideTheGoldenFiles)
{
    TbolCobranca c;
    Amostras::PreencherCobranca(c, u"104", 1);
    // A reference into the collection, so the changes made to t between the two generations below
    // reach the title that is written.
    TbolTitulo &t = c.Titulos[0];
    t.TipoOcorrencia = toRemessaAlterarNumeroControle;
    t.DataMoraJuros = DateTime();
    QStringList linhas;

    // CNAB 400 sends every title as a registration, whatever it asks for.
    c.LayoutArquivo = laCNAB400;
    // Calls the bank's writer directly and receives the records in a list. No file name is needed,
    // and single positions can be checked.
    ASSERT_TRUE(FindBanco(u"104")->GerarRemessa(c, linhas));
    EXPECT_EQ(linhas[1].mid(108, 2), u"01");

    // CNAB 240 without the test mark; interest without its date.
    t.TipoOcorrencia = toRemessaRegistrar;
    c.LayoutArquivo = laCNAB240;
    ASSERT_TRUE(FindBanco(u"104")->GerarRemessa(c, linhas));
    // One title gives file header, batch header, segments P and Q, batch trailer and file trailer.
    // The list still held the CNAB 400 records, so the count also shows that the writer starts it
    // afresh.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0].mid(191, 20), QString(20, u' '));
    EXPECT_EQ(linhas[2].mid(117, 24), u"100000000000000000000050");
    // The batch trailer counts the batch header, P, Q and itself, 4 records. The file trailer on
    // the next line has 1 batch and all 6 records.
    EXPECT_EQ(linhas[4].mid(17, 6), u"000004");
    EXPECT_EQ(linhas[5].mid(17, 12), u"000001000006");
}

TEST_F(Remessa, EngineRefusesBeforeAnyFileIsWritten)
{
    TbolCobranca vazia;
    Recusa(vazia,
           QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));

    struct Caso {
        const char *nome;
        const char16_t *codigo;
        const char *mensagem;
    } casos[] = {
        {"no_plugin", u"999",
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível"},
        {"empty_code_is_000", u"",
         "Processamento de arquivos remessa / retorno para o banco 000 não está disponível"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        Amostras::PreencherCobranca(c, u"341", 1);
        // The engine finds the bank through the title's account, so changing the code there is
        // enough to send the collection to a bank without a plugin. The empty code shows up in the
        // message as 000.
        c.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo(QString::fromUtf16(caso.codigo));
        Recusa(c, QString::fromUtf8(caso.mensagem));
    }
}

TEST_F(Remessa, WritersRefuseTitlesTheyCannotWrite)
{
    struct Caso {
        const char *nome;
        const char16_t *banco;
        TLayoutArquivo layout;
        // Applied to a sample collection of two titles, so the one change it makes is the reason
        // for the refusal.
        std::function<void(TbolCobranca &)> mudar;
        // Each case fills either this or campo. A null campo selects the comparison by message.
        const char *mensagem;
        // A field that takes digits alone: a document typed with its
        // punctuation, a letter where the bank reads a digit or a negative
        // amount is refused naming the field (fitted as text, the CNPJ would
        // reach the bank as "45.678/0001-95").
        const char *campo = nullptr;
    } casos[] = {
        {"other_bank_in_itau_list", u"341", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("653")); },
         "Titulo não pertence ao banco 341 - Banco Itaú S.A."},
        {"other_bank_in_indusval_list", u"653", laCNAB400,
         [](TbolCobranca &c) {
             // Here the foreign title is added as a third one, after two valid titles, so the
             // writer has to check the list to its end. It is a copy of the first with only the
             // bank changed.
             TbolTitulo outro;
             outro.Assign(c.Titulos[0]);
             outro.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
             c.Titulos.Add(outro);
         },
         "Titulo não pertence ao banco 653 - Banco Indusval S. A. - Voiter"},
        {"itau_without_discount_command", u"341", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 87654321 / Seu número: PED-1002"},
        {"caixa_400_other_bank", u"104", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341")); },
         "Titulo não pertence ao banco 104 - Caixa Econ. Federal"},
        {"caixa_240_other_bank", u"104", laCNAB240,
         [](TbolCobranca &c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341")); },
         "O título (Nosso Número: 555) não pertence ao banco 104 (Caixa Econ. Federal)"},
        {"caixa_240_control_number_change", u"104", laCNAB240,
         [](TbolCobranca &c) { c.Titulos[0].TipoOcorrencia = toRemessaAlterarNumeroControle; },
         "Ocorrência inválida em remessa - Nosso número: 1234567890 / Seu número: PED-1001"},
        {"itau_punctuated_cnpj", u"341", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[0].Cedente.NumeroCPFCGC = QStringLiteral("12.345.678/0001-95"); }, nullptr,
         "CPF_CNPJ"},
        {"itau_punctuated_payer_cpf", u"341", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[1].Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09"); }, nullptr,
         "CPF_CNPJ_SACADO"},
        {"indusval_letter_in_agency", u"653", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[0].Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("12A4"); }, nullptr,
         "AGENCIA"},
        {"caixa_400_negative_amount", u"104", laCNAB400,
         [](TbolCobranca &c) { c.Titulos[1].ValorDocumento = Currency::fromCents(-100); }, nullptr, "VALOR"},
        {"caixa_240_letter_account_digit", u"104", laCNAB240,
         [](TbolCobranca &c) { c.Titulos[0].Cedente.ContaBancaria.DigitoConta = QStringLiteral("X"); }, nullptr,
         "DIGITO_CONTA"},
        {"caixa_240_punctuated_payer_cnpj", u"104", laCNAB240,
         [](TbolCobranca &c) { c.Titulos[1].Sacado.NumeroCPFCGC = QStringLiteral("98.765.432/0001-10"); }, nullptr,
         "CPF_CNPJ"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        Amostras::PreencherCobranca(c, caso.banco, 2);
        c.LayoutArquivo = caso.layout;
        // Must come after the filling, since the changes index the first and second titles.
        caso.mudar(c);
        if (!caso.campo) {
            Recusa(c, QString::fromUtf8(caso.mensagem));
            continue;
        }
        Recusa(c, [&](const Exception &e) {
            // The cast on a pointer yields null for another kind of Exception, so a refusal for a
            // different reason is reported with its message instead of ending in a bad cast.
            const auto *erro = dynamic_cast<const FixedRecordError *>(&e);
            ASSERT_NE(erro, nullptr) << e.message().toStdString();
            EXPECT_EQ(erro->field, QLatin1StringView(caso.campo));
        });
    }
}

// A day count longer than its field used to be cut to its last digits: a
// protest 120 days after the due date went to the bank as 20 days.
TEST_F(Remessa, ProtestAndWriteOffDaysThatDoNotFitAreRefused)
{
    struct Caso {
        const char *nome;
        int diasProtesto;
        int diasBaixa;
        // The expected text reads as 1, 99, 1, 999: a code and two digits for the protest, then a
        // code and three digits for the write-off.
        const char *campos; // positions 221-227 when written
        const char *mensagem;
    } casos[] = {
        {"largest_that_fit", 99, 999, "1991999", nullptr},
        {"protest_of_100_days", 100, 0, nullptr,
         "O prazo de protesto de 100 dias após o vencimento não cabe no arquivo remessa (máximo de 99 dias) "
         "- "
         "Nosso número: 1234567890 / Seu número: PED-1001"},
        {"protest_of_120_days", 120, 0, nullptr,
         "O prazo de protesto de 120 dias após o vencimento não cabe no arquivo remessa (máximo de 99 dias) "
         "- "
         "Nosso número: 1234567890 / Seu número: PED-1001"},
        {"write_off_of_1000_days", 0, 1000, nullptr,
         "O prazo de baixa de 1000 dias após o vencimento não cabe no arquivo remessa (máximo de 999 dias) - "
         "Nosso número: 1234567890 / Seu número: PED-1001"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        Amostras::PreencherCobranca(c, u"104", 1);
        c.LayoutArquivo = laCNAB240;
        TbolTitulo &t = c.Titulos[0];
        // Zero days stands for no date at all, not for the due date itself. So the cases with only
        // one of the two counts test that limit alone.
        t.DataProtesto = caso.diasProtesto ? t.DataVencimento + caso.diasProtesto : DateTime();
        t.DataBaixa = caso.diasBaixa ? t.DataVencimento + caso.diasBaixa : DateTime();
        if (caso.mensagem) {
            Recusa(c, QString::fromUtf8(caso.mensagem));
            continue;
        }
        QStringList linhas;
        ASSERT_TRUE(FindBanco(u"104")->GerarRemessa(c, linhas));
        EXPECT_EQ(linhas[2].mid(220, 7), QLatin1StringView(caso.campos));
    }
}

// Every layout with real files, for a collection of several titles: line
// widths, sequence and record numbers, trailer counts.
TEST_F(Remessa, LayoutsKeepWidthsSequencesAndCounts)
{
    struct Caso {
        const char *nome;
        const char16_t *banco;
        TLayoutArquivo layout;
    } casos[] = {
        {"itau", u"341", laCNAB400},
        {"indusval", u"653", laCNAB400},
        {"caixa_400", u"104", laCNAB400},
        {"caixa_240", u"104", laCNAB240},
    };
    const int titulos = 7;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolCobranca c;
        Amostras::PreencherCobranca(c, caso.banco, 1);
        // The collection starts with one title, hence the start at 1. The copies get numbers 1001
        // to 1006, so the seven titles do not share one.
        for (int i = 1; i < titulos; ++i) {
            TbolTitulo t;
            t.Assign(c.Titulos[0]);
            t.NossoNumero = QString::number(1000 + i);
            c.Titulos.Add(t);
        }
        c.LayoutArquivo = caso.layout;
        QStringList l;
        ASSERT_TRUE(FindBanco(caso.banco)->GerarRemessa(c, l));
        const int largura = caso.layout == laCNAB240 ? 240 : 400;
        for (const QString &linha : l)
            EXPECT_EQ(linha.size(), largura);
        if (caso.layout == laCNAB400) {
            // Header, seven details and trailer make 9 records.
            ASSERT_EQ(l.size(), titulos + 2);
            // The last six characters number every record of the file from 1, header and trailer
            // included: 000001 up to 000009 here.
            for (int i = 0; i < l.size(); ++i)
                EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0'));
            EXPECT_TRUE(l.first().startsWith(u"01REMESSA01"));
            EXPECT_TRUE(l.last().startsWith(u'9'));
            continue;
        }
        // Each title takes two segments, and four header and trailer records surround them: 18
        // lines for seven titles.
        ASSERT_EQ(l.size(), 2 * titulos + 4);
        for (int i = 1; i <= 2 * titulos; ++i) {
            EXPECT_EQ(l[i + 1].mid(8, 5), QString::number(i).rightJustified(5, u'0'));
            EXPECT_EQ(l[i + 1][13], i % 2 ? u'P' : u'Q');
        }
        // The batch trailer counts the 14 segments plus the batch header and itself, 000016; the
        // file trailer then gives 1 batch and 18 records, 000001000018.
        EXPECT_EQ(l[l.size() - 2].mid(17, 6), QString::number(2 * titulos + 2).rightJustified(6, u'0'));
        EXPECT_EQ(l.last().mid(17, 12),
                  QStringLiteral("000001") + QString::number(2 * titulos + 4).rightJustified(6, u'0'));
    }
}

TEST_F(Remessa, CaixaWithoutALayoutWritesNoFile)
{
    TbolCobranca c;
    Amostras::PreencherCobranca(c, u"104", 1);
    // A layout the bank does not write is no error: GerarRemessa returns false without throwing,
    // so a caller that only catches exceptions would not notice that there is no file.
    c.LayoutArquivo = laOutro;
    c.NomeArquivo = Arquivo("outro.rem");
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
}

} // namespace
