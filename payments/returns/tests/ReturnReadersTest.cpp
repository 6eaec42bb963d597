#include "FakeReturnWindow.h"
#include "ReturnFixtures.h"

#include "payments/returns/ReturnRecord.h"
#include "platform/types/Exception.h"
#include "platform/types/FixedRecord.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Runs a reader on a fixture; answers every dialog with OK and records it.
struct Reading {
    FakeReturnWindow window;
    DemoLookups lookups;
    QStringList dialogs;

    void run(void (*reader)(ReturnContext &), const QString &fixture, int initialTipo = 0)
    {
        window.file = testData(fixture);
        window.tipo = initialTipo;
        window.itemsByModality[5626] = 7626;
        ScopedModalHook hook([this](ModalRequest &request) {
            dialogs << request.text;
            return ModalResult::OK;
        });
        ReturnContext context{window, lookups};
        reader(context);
    }
};

class ReturnFixture : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(ReturnFixture, FillsTheWindowAsTheExpectedTable)
{
    const FixtureCase &c = GetParam();
    Reading reading;
    reading.run(c.reader, QString::fromLatin1(c.fixture), c.initialTipo);
    const QString expected = readText(testData(QString::fromLatin1(c.expected)));
    const QString actual = reading.window.text();
    EXPECT_TRUE(expected == actual) << firstDifference(expected, actual);
    EXPECT_EQ(reading.window.emptied, 1);
    EXPECT_TRUE(reading.window.onFirstRow);
    EXPECT_TRUE(reading.dialogs.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Readers, ReturnFixture, ::testing::ValuesIn(Fixtures),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase {
    const char *name;
    void (*reader)(ReturnContext &);
    const char *fixture;
    int tipoAfter;
};

const RefusalCase Refusals[] = {
    {"PagFor", ProcessarRetornoBradesco, "pagfor_remessa.ret", 7},
    {"Santander", ProcessarRetornoSantander, "santander_remessa.ret", 1},
    {"Safra", ProcessarRetornoSafra, "safra_remessa.ret", 7},
};

class RemittanceGivenAsReturn : public ::testing::TestWithParam<RefusalCase>
{
};

// The warning once, then the silent abort; the result stays empty and the
// caption and button untouched.
TEST_P(RemittanceGivenAsReturn, IsRefusedWithTheWarningAndASilentAbort)
{
    const RefusalCase &c = GetParam();
    Reading reading;
    reading.window.rows.push_back(ReturnRow{});
    EXPECT_THROW(reading.run(c.reader, QString::fromLatin1(c.fixture), 7), Abort);
    EXPECT_EQ(reading.dialogs,
              QStringList{QStringLiteral("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!")});
    EXPECT_TRUE(reading.window.rows.empty());
    EXPECT_EQ(reading.window.caption, QStringLiteral("(inalterado)"));
    EXPECT_FALSE(reading.window.processa.has_value());
    EXPECT_EQ(reading.window.tipo, c.tipoAfter);
    EXPECT_TRUE(reading.lookups.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Readers, RemittanceGivenAsReturn, ::testing::ValuesIn(Refusals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReturnReaders, SafraDisablesTheButtonWhenTheWindowHoldsSchedulingConfirmation)
{
    Reading reading;
    reading.run(ProcessarRetornoSafra, QStringLiteral("safra.ret"), 1);
    EXPECT_EQ(reading.window.processa, std::optional<bool>(false));
    EXPECT_EQ(reading.window.rows.size(), 6u);
}

// Which numbers each reader looks up, and where: the item, transfer and
// tracking-code look-ups of the PagFor file, and nothing for the lines the
// Safra reader never looks up (K-11, kind "A", item 0).
TEST(ReturnReaders, LookUpOnlyWhatTheRecordsName)
{
    Reading pagfor;
    pagfor.run(ProcessarRetornoBradesco, QStringLiteral("pagfor_pagamentos.ret"));
    EXPECT_EQ(pagfor.lookups.calls, (QStringList{"item 7623", "transfer 7902", "tracking BRD000000012345",
                                                 "item 7624", "item 9999"}));
    Reading safra;
    safra.run(ProcessarRetornoSafra, QStringLiteral("safra.ret"));
    EXPECT_EQ(safra.lookups.calls, (QStringList{"item 7631", "item 7632", "item 7633", "item 7634", "item 7634",
                                                "transfer 7903"}));
}

class ReturnFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString write(const QString &name, const QStringList &lines)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &line : lines)
            f.write(line.toLatin1() + "\r\n");
        return path;
    }

    static QString record(int width, std::initializer_list<std::pair<int, QString>> fields)
    {
        QString line(width, QLatin1Char(' '));
        for (const auto &[first, text] : fields)
            line.replace(first - 1, text.size(), text);
        return line;
    }
};

TEST_F(ReturnFiles, HeaderAndTrailerOnlyGiveAnEmptyResultAndTheUsualWindowState)
{
    const QString path = write("vazio.ret", {record(240, {{1, "341"}, {8, "0"}, {143, "2"}, {181, "2"}}),
                                             record(240, {{1, "341"}, {8, "9"}})});
    for (auto reader : {ProcessarRetornoCNAB240, ProcessarRetornoItau, ProcessarRetornoHSBC}) {
        FakeReturnWindow window;
        DemoLookups lookups;
        window.file = path;
        window.tipo = 5;
        ReturnContext context{window, lookups};
        reader(context);
        EXPECT_TRUE(window.rows.empty());
        EXPECT_TRUE(window.processa.has_value());
        if (reader == ProcessarRetornoCNAB240) {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: Confirmação de Pagamentos\nTipoConfirmacao: 0\nb_processa: habilitado");
        } else if (reader == ProcessarRetornoItau) {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: (inalterado)\nTipoConfirmacao: 1\nb_processa: desabilitado");
        } else {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: Confirmação de Pagamentos\nTipoConfirmacao: 2\nb_processa: habilitado");
        }
    }
}

TEST_F(ReturnFiles, AFileThatCannotBeOpenedEndsTheReadingAfterEmptyingTheResult)
{
    FakeReturnWindow window;
    DemoLookups lookups;
    window.file = dir.filePath("nao-existe.ret");
    window.rows.push_back(ReturnRow{});
    ReturnContext context{window, lookups};
    try {
        ProcessarRetornoCNAB240(context);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao-existe.ret"))) << e.what();
    }
    EXPECT_TRUE(window.rows.empty());
}

// A bad amount ends the reading with a message that tells where; the rows
// posted before stay, the row being filled is not posted.
TEST_F(ReturnFiles, ABadAmountEndsTheReadingKeepingTheRowsBefore)
{
    auto detail = [](const QString &item, const QString &amount) {
        return record(240, {{1, "104"}, {8, "3"}, {14, "A"}, {21, "341"}, {74, item}, {94, "21122026"},
                            {155, "21122026"}, {163, amount}, {231, "00"}});
    };
    const QString path = write("valor.ret", {record(240, {{1, "104"}, {8, "0"}}), detail("7601", "000000000001000"),
                                             detail("7602", "0000000000010X0"), detail("7603", "000000000001000"),
                                             record(240, {{1, "104"}, {8, "9"}})});
    FakeReturnWindow window;
    DemoLookups lookups;
    window.file = path;
    ReturnContext context{window, lookups};
    try {
        ProcessarRetornoCNAB240(context);
        FAIL() << "no error";
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.place.file, path);
        EXPECT_EQ(e.place.line, 3);
        EXPECT_EQ(e.field, QStringLiteral("VALOR_DOCUMENTO"));
        EXPECT_EQ(e.value, QStringLiteral("0000000000010X0"));
    }
    ASSERT_EQ(window.rows.size(), 1u);
    EXPECT_EQ(window.rows[0].NUMERO_PAGAMENTO.text(), QStringLiteral("7601"));
    EXPECT_FALSE(window.processa.has_value());
}

// Blank or all-zero dates are no date: the due date stays empty and the row
// unclassified, and the reading goes on, under every CNAB 240 profile.
TEST_F(ReturnFiles, BlankOrZeroDatesMeanNoDateUnderEveryProfile)
{
    auto detail = [](const QString &item, const QString &date) {
        return record(240, {{1, "341"}, {8, "3"}, {14, "A"}, {21, "341"}, {74, item}, {94, date}, {120, QString(15, '0')},
                            {155, date}, {163, QString(15, '0')}, {231, "00"}});
    };
    const QString path = write("datas.ret", {record(240, {{1, "341"}, {8, "0"}, {143, "2"}, {181, "0"}}),
                                             detail("7612", "        "), detail("7613", "00000000"),
                                             record(240, {{1, "341"}, {8, "9"}})});
    for (auto reader : {ProcessarRetornoCNAB240, ProcessarRetornoBradescoCNAB240, ProcessarRetornoREAL,
                        ProcessarRetornoItau, ProcessarRetornoSantander, ProcessarRetornoHSBC}) {
        FakeReturnWindow window;
        DemoLookups lookups;
        window.file = path;
        ReturnContext context{window, lookups};
        ASSERT_NO_THROW(reader(context));
        ASSERT_EQ(window.rows.size(), 2u);
        for (const ReturnRow &row : window.rows) {
            EXPECT_TRUE(row.SITUACAO.isNull());
            EXPECT_FALSE(row.DATA_VENCIMENTO.has_value());
            EXPECT_FALSE(row.DATA_PAGAMENTO.has_value());
        }
    }
}

// The detail limit of the CNAB 240 readers counts accepted details against the
// file's lines less two: a file of details alone loses its last two.
TEST_F(ReturnFiles, Cnab240DetailLimitCountsAcceptedDetails)
{
    auto detail = [](const QString &item) {
        return record(240, {{1, "104"}, {8, "3"}, {14, "A"}, {21, "341"}, {74, item}, {94, "21122026"},
                            {155, "21122026"}, {163, QString(15, '0')}, {231, "00"}});
    };
    FakeReturnWindow window;
    DemoLookups lookups;
    window.file = write("detalhes.ret", {detail("7601"), detail("7602"), detail("7603"), detail("7604")});
    ReturnContext context{window, lookups};
    ProcessarRetornoCNAB240(context);
    ASSERT_EQ(window.rows.size(), 2u);
    EXPECT_EQ(window.rows[1].NUMERO_TITULO.text(), QStringLiteral("5602"));
}

// A segment J with "52" at 18-19 is a J-52 complement where the bank's
// profile says so; otherwise it is read as a payment (its item looked up).
TEST_F(ReturnFiles, J52ComplementsArePassedOverAsEachProfileSays)
{
    auto j52 = [](const QString &movement) {
        return record(240, {{1, "341"}, {8, "3"}, {14, "J"}, {15, movement}, {18, "52"}, {183, "9999"}});
    };
    const QString header = record(240, {{1, "341"}, {8, "0"}, {143, "2"}, {181, "0"}});
    const QString trailer = record(240, {{1, "341"}, {8, "9"}});
    const QString blank = write("j52_branco.ret", {header, j52(" "), trailer, trailer});
    const QString withMovement = write("j52_movimento.ret", {header, j52("0"), trailer, trailer});
    struct Case {
        const char *profile;
        void (*reader)(ReturnContext &);
        bool readWhenBlank;
        bool readWithMovement;
    };
    const Case cases[] = {
        {"FEBRABAN", ProcessarRetornoCNAB240, false, true},
        {"Bradesco CNAB 240", ProcessarRetornoBradescoCNAB240, false, false},
        {"Santander", ProcessarRetornoSantander, false, true},
        {"Real", ProcessarRetornoREAL, true, true},
        {"Itau", ProcessarRetornoItau, true, true},
        {"HSBC", ProcessarRetornoHSBC, true, true},
    };
    for (const Case &c : cases) {
        for (const auto &[file, expected] : {std::pair{blank, c.readWhenBlank}, std::pair{withMovement, c.readWithMovement}}) {
            FakeReturnWindow window;
            DemoLookups lookups;
            window.file = file;
            ReturnContext context{window, lookups};
            c.reader(context);
            EXPECT_EQ(!lookups.calls.isEmpty(), expected) << c.profile << " " << file.toStdString();
        }
    }
}

TEST(ReturnRecordConversions, NumbersAndDigits)
{
    EXPECT_EQ(ConverteDigitosEmNumero(QStringLiteral("D0000000000000012345")), QStringLiteral("12345"));
    EXPECT_EQ(ConverteDigitosEmNumero(QStringLiteral("ABC")), QStringLiteral("0"));
    EXPECT_EQ(IntegerText(QStringLiteral("00012")), std::optional<QString>(QStringLiteral("12")));
    EXPECT_EQ(IntegerText(QStringLiteral("-007")), std::optional<QString>(QStringLiteral("-7")));
    EXPECT_EQ(IntegerText(QStringLiteral("D12")), std::nullopt);
    EXPECT_EQ(IntegerText(QString()), std::nullopt);

    static constexpr auto Table = MakeReadRecord("Teste", 60,
                                                 {
                                                     RecordField::amount("VALOR", 1, 15),
                                                     RecordField::num("NUMERO", 1, 15),
                                                     RecordField::date("DATA", 17),
                                                     RecordField::date("CURTA", 25, DateForm::DDMMYY),
                                                     RecordField::textAsIs("FIM", 56, 5),
                                                 });
    const ReturnRecord r(Table, QStringLiteral("000000000012345 31022026000000 X"), {QStringLiteral("f"), 1});
    EXPECT_EQ(r.amount("VALOR"), Currency::fromCents(12345));
    EXPECT_EQ(r.number("NUMERO"), std::optional<qint64>(12345));
    EXPECT_EQ(r.dueDate("DATA"), std::nullopt); // 31/02: not a date
    EXPECT_THROW(r.date("DATA"), FixedRecordError);
    EXPECT_EQ(r.date("CURTA"), std::nullopt); // all zeros
    EXPECT_EQ(r.text("FIM"), QString());       // past the end of a short line
    EXPECT_EQ(r.text("AUSENTE"), QString());   // a field the table leaves out
    EXPECT_EQ(r.number("AUSENTE"), std::nullopt);
}

// An amount is read as every field is, without the blanks around it: a bank
// that fills an amount with blanks on the left is read, not refused.
TEST(ReturnRecordConversions, AmountsWithinBlanks)
{
    static constexpr auto Table = MakeReadRecord("Teste", 40,
                                                 {
                                                     RecordField::amount("VALOR", 1, 15),
                                                     RecordField::amount("INTEIRO", 16, 11, 0),
                                                     RecordField::num("DECIMAIS", 27, 2),
                                                 });
    const ReturnRecord r(Table, QStringLiteral("          12345       123406"), {QStringLiteral("f"), 1});
    EXPECT_EQ(r.amount("VALOR"), Currency::fromCents(12345));
    EXPECT_EQ(r.amount("INTEIRO", "DECIMAIS"), Currency::fromCents(123406));
    const ReturnRecord vazio(Table, QStringLiteral("     12 45"), {QStringLiteral("f"), 1});
    EXPECT_THROW(vazio.amount("VALOR"), FixedRecordError);
    EXPECT_THROW(vazio.amount("INTEIRO", "DECIMAIS"), FixedRecordError);
}

TEST(ReturnRowColumns, TextsAreCutToTheirColumnAndEmptyTextIsNull)
{
    ReturnRow row;
    row.FORNECEDOR = QStringLiteral("DISTRIBUIDORA AURORA LIMITADA");
    row.TIPO = QStringLiteral("DX");
    row.AGENCIA = QString();
    EXPECT_EQ(row.FORNECEDOR.text(), QStringLiteral("DISTRIBUIDORA AURORA LIMIT"));
    EXPECT_EQ(row.TIPO.text(), QStringLiteral("D"));
    EXPECT_TRUE(row.AGENCIA.isNull());
}

TEST(ReturnReaderRegistry, BindsEveryReturnExportOnce)
{
    const QStringList exports = {"ex_processar_retorno_bradesco", "ex_processar_retorno_bradescocnab240",
                                 "ex_processar_retorno_brasil",   "ex_processar_retorno_cnab240",
                                 "ex_processar_retorno_hsbc",     "ex_processar_retorno_itau",
                                 "ex_processar_retorno_real",     "ex_processar_retorno_safra",
                                 "ex_processar_retorno_santander", "ex_processar_retorno_unibanco"};
    QStringList registered;
    for (const ReturnReaderEntry &entry : ReturnReaderRegistry()) {
        registered << QString::fromLatin1(entry.exportName);
        EXPECT_EQ(FindReturnReader(QString::fromLatin1(entry.exportName)), &entry);
        EXPECT_NE(entry.read, nullptr);
    }
    EXPECT_EQ(registered, exports);
    EXPECT_EQ(FindReturnReader(QStringLiteral("ex_processar_retorno_citibank")), nullptr);
}

// Every reader of the registry has a return file and the window it must leave
// (a golden .expected file) among the fixtures, so a reader added without one
// fails here; no two entries share an export or a reader name.
TEST(ReturnReaderRegistry, EveryReaderHasAGoldenFixture)
{
    QSet<QString> exports, readers;
    for (const ReturnReaderEntry &entry : ReturnReaderRegistry()) {
        SCOPED_TRACE(entry.exportName);
        EXPECT_FALSE(exports.contains(QString::fromLatin1(entry.exportName)));
        EXPECT_FALSE(readers.contains(QString::fromLatin1(entry.readerName)));
        exports.insert(QString::fromLatin1(entry.exportName));
        readers.insert(QString::fromLatin1(entry.readerName));
        int fixtures = 0;
        for (const FixtureCase &c : Fixtures)
            if (c.reader == entry.read) {
                ++fixtures;
                EXPECT_TRUE(QFile::exists(testData(QString::fromLatin1(c.fixture)))) << c.fixture;
                EXPECT_TRUE(QFile::exists(testData(QString::fromLatin1(c.expected)))) << c.expected;
            }
        EXPECT_GT(fixtures, 0) << "leitor sem arquivo de referência";
    }
}

} // namespace
