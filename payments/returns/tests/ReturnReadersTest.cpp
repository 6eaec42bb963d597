#include "FakeReturnWindow.h"
#include "ReturnFixtures.h"

#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"
#include "platform/types/Exception.h"
#include "platform/types/FixedRecord.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <sys/stat.h>

namespace {

// Runs a reader on a fixture; answers every dialog with OK and records it.
struct Reading {
    FakeReturnWindow window;
    DemoLookups lookups;
    QStringList dialogs;
    std::size_t lookupPiece = LookupPiece;

    void run(void (*reader)(ReturnContext &), const QString &fixture, int initialTipo = 0)
    {
        window.file = QDir::isAbsolutePath(fixture) ? fixture : testData(fixture);
        window.tipo = initialTipo;
        window.itemsByModality[5626] = 7626;
        ScopedModalHook hook([this](ModalRequest &request) {
            dialogs << request.text;
            return ModalResult::OK;
        });
        ReturnContext context{window, lookups, lookupPiece};
        reader(context);
    }
    // The message of a reading that fails (none: it did not).
    QString failure(void (*reader)(ReturnContext &), const QString &fixture, int initialTipo = 0)
    {
        try {
            run(reader, fixture, initialTipo);
        } catch (const Exception &e) {
            return e.message();
        }
        return {};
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

// The numbers looked up while the file is read, in pieces (here of one or
// two numbers), give the window, the dialogs and the look-ups of a reading
// that looks them all up once the file is read; a look-up that fails stops
// both readings with the same message and the window as it was left.
TEST_P(ReturnFixture, LookingUpWhileReadingGivesTheSameWindow)
{
    const FixtureCase &c = GetParam();
    const QString fixture = QString::fromLatin1(c.fixture);
    Reading after;
    after.lookupPiece = 0;
    after.run(c.reader, fixture, c.initialTipo);
    for (std::size_t piece : {std::size_t(1), std::size_t(2)}) {
        SCOPED_TRACE(piece);
        Reading ahead;
        ahead.lookupPiece = piece;
        ahead.run(c.reader, fixture, c.initialTipo);
        EXPECT_TRUE(after.window.text() == ahead.window.text()) << firstDifference(after.window.text(), ahead.window.text());
        EXPECT_EQ(after.dialogs, ahead.dialogs);
        EXPECT_EQ(after.lookups.calls, ahead.lookups.calls);
    }
    for (int failAt : {1, 2, int(after.lookups.calls.size())}) {
        if (failAt < 1 || failAt > after.lookups.calls.size())
            continue;
        SCOPED_TRACE(failAt);
        Reading failedAfter, failedAhead;
        failedAfter.lookupPiece = 0;
        failedAhead.lookupPiece = 1;
        failedAfter.lookups.failAt = failedAhead.lookups.failAt = failAt;
        const QString message = failedAfter.failure(c.reader, fixture, c.initialTipo);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(message, failedAhead.failure(c.reader, fixture, c.initialTipo));
        EXPECT_TRUE(failedAhead.window.rows.empty());
        EXPECT_TRUE(failedAfter.window.text() == failedAhead.window.text())
            << firstDifference(failedAfter.window.text(), failedAhead.window.text());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReturnFixture, ::testing::ValuesIn(Fixtures),
                         [](const auto &info) { return std::string(info.param.name); });

QString readLatin1(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// A file made from a fixture's lines, written as the banks write (Windows-1252, CR LF).
QString writeLines(QTemporaryDir &dir, const QString &name, const QStringList &lines, bool utf8 = false)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &line : lines)
        f.write((utf8 ? line.toUtf8() : line.toLatin1()) + "\r\n");
    return path;
}

QStringList fixtureLines(const char *fixture)
{
    return readLatin1(testData(QString::fromLatin1(fixture))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString put(QString line, int first, const QString &text)
{
    return line.replace(first - 1, text.size(), text);
}

struct RefusalCase {
    const char *name;
    void (*reader)(ReturnContext &);
    const char *fixture;
    int markPosition; // where the header tells a remittance
    const char *mark;
    int tipoAfter;
};

// Every reader tells our own remittance file by its header: CNAB 240 position
// 143 "1", PagFor 106 "0", Safra and Unibanco "1" at position 2.
const RefusalCase Refusals[] = {
    {"Febraban", ProcessarRetornoCNAB240, "cnab240_febraban.ret", 143, "1", 7},
    {"BancoDoBrasil", ProcessarRetornoBrasil, "cnab240_febraban.ret", 143, "1", 7},
    {"BradescoCnab240", ProcessarRetornoBradescoCNAB240, "cnab240_bradesco.ret", 143, "1", 7},
    {"Real", ProcessarRetornoREAL, "cnab240_real.ret", 143, "1", 7},
    {"Itau", ProcessarRetornoItau, "itau_pagamentos.ret", 143, "1", 1},
    {"Santander", ProcessarRetornoSantander, "santander.ret", 143, "1", 1},
    {"Hsbc", ProcessarRetornoHSBC, "hsbc_pagamentos.ret", 143, "1", 7},
    {"PagFor", ProcessarRetornoBradesco, "pagfor_pagamentos.ret", 106, "0", 7},
    {"Unibanco", ProcessarRetornoUnibanco, "unibanco.ret", 2, "1", 7},
    {"Safra", ProcessarRetornoSafra, "safra.ret", 2, "1", 7},
};

class RemittanceGivenAsReturn : public ::testing::TestWithParam<RefusalCase>
{
};

// The warning once, then the silent abort; the result stays empty and the
// caption and button untouched.
TEST_P(RemittanceGivenAsReturn, IsRefusedWithTheWarningAndASilentAbort)
{
    const RefusalCase &c = GetParam();
    QTemporaryDir dir;
    QStringList lines = fixtureLines(c.fixture);
    lines[0] = put(lines[0], c.markPosition, QString::fromLatin1(c.mark));
    Reading reading;
    reading.window.rows.push_back(ReturnRow{});
    EXPECT_THROW(reading.run(c.reader, writeLines(dir, QStringLiteral("remessa.rem"), lines), 7), Abort);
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

// The files the remittance runs write are refused as they stand.
TEST(ReturnReaders, RefuseTheRemittanceFilesOurGeneratorsWrite)
{
    const struct {
        void (*reader)(ReturnContext &);
        const char *file;
    } cases[] = {
        {ProcessarRetornoCNAB240, "febraban_lote_1101.REM"}, {ProcessarRetornoItau, "itau_lote_1001.REM"},
        {ProcessarRetornoHSBC, "hsbc_lote_2501.REM"},         {ProcessarRetornoUnibanco, "unibanco_lote_3331.REM"},
        {ProcessarRetornoBradesco, "bradesco_pagfor_lote_3321.REM"},
    };
    for (const auto &c : cases) {
        Reading reading;
        const QString path = QStringLiteral(VALTRINO_TEST_DATA "/../../../remittance/tests/data/") +
                             QString::fromLatin1(c.file);
        ASSERT_TRUE(QFile::exists(path)) << c.file;
        EXPECT_THROW(reading.run(c.reader, path), Abort) << c.file;
        EXPECT_EQ(reading.dialogs.size(), 1) << c.file;
        EXPECT_TRUE(reading.window.rows.empty());
    }
}

// A damaged file stops the reading before any row: a message naming the line
// (and, for a field, its position), the result empty, the button disabled,
// nothing looked up.
struct DamageReader {
    const char *name;
    void (*reader)(ReturnContext &);
    const char *fixture;
    int trailerLines;     // trailers at the end of the file
    int dateLine;         // a line (from 1) with a due date
    int datePosition;
    const char *impossibleDate;
    const char *dateField;
    int countPosition;    // the count of the last trailer
    int countLength;
};

const DamageReader DamageReaders[] = {
    {"Febraban", ProcessarRetornoCNAB240, "cnab240_febraban.ret", 2, 3, 94, "32132026", "DATA_VENCIMENTO", 24, 6},
    {"Itau", ProcessarRetornoItau, "itau_pagamentos.ret", 2, 3, 94, "32132026", "DATA_VENCIMENTO", 24, 6},
    {"Hsbc", ProcessarRetornoHSBC, "hsbc_pagamentos.ret", 2, 3, 94, "32132026", "DATA_VENCIMENTO", 24, 6},
    {"PagFor", ProcessarRetornoBradesco, "pagfor_pagamentos.ret", 1, 2, 166, "20261332", "DATA_VENCIMENTO", 2, 6},
    {"Unibanco", ProcessarRetornoUnibanco, "unibanco.ret", 1, 2, 399, "321326", "DATA_VENCIMENTO", 2, 6},
    {"Safra", ProcessarRetornoSafra, "safra.ret", 1, 2, 147, "321326", "DATA_VENCIMENTO", 395, 6},
};

struct Damage {
    const char *name;
    // The damaged lines, whether they are written in UTF-8, and what the message must say.
    std::function<QStringList(const DamageReader &, QStringList)> apply;
    bool utf8;
    std::function<QStringList(const DamageReader &, const QStringList &)> says;
};

const Damage Damages[] = {
    {"CutBeforeTheTrailers",
     [](const DamageReader &r, QStringList l) { return l.mid(0, l.size() - r.trailerLines); }, false,
     [](const DamageReader &, const QStringList &l) {
         return QStringList{QStringLiteral("Linha %1:").arg(l.size() - 0), QStringLiteral("trailer")};
     }},
    {"RecordOfTheWrongLength",
     [](const DamageReader &, QStringList l) {
         l[1] += u' ';
         return l;
     },
     false, [](const DamageReader &, const QStringList &) { return QStringList{"Linha 2:", "posições"}; }},
    {"WrittenInUtf8",
     [](const DamageReader &, QStringList l) {
         l[1] = l[1].left(l[1].size() - 1) + QStringLiteral("Ç");
         return l;
     },
     true, [](const DamageReader &, const QStringList &) { return QStringList{"linha 2", "UTF-8"}; }},
    {"ImpossibleDate",
     [](const DamageReader &r, QStringList l) {
         l[r.dateLine - 1] = put(l[r.dateLine - 1], r.datePosition, QString::fromLatin1(r.impossibleDate));
         return l;
     },
     false,
     [](const DamageReader &r, const QStringList &) {
         return QStringList{QStringLiteral("linha %1").arg(r.dateLine), QStringLiteral("posição %1").arg(r.datePosition),
                            QString::fromLatin1(r.dateField)};
     }},
    {"TrailerCountDisagrees",
     [](const DamageReader &r, QStringList l) {
         const QString written = l.last().mid(r.countPosition - 1, r.countLength);
         l.last() = put(l.last(), r.countPosition,
                        QString::number(written.toInt() + 1).rightJustified(r.countLength, u'0'));
         return l;
     },
     false,
     [](const DamageReader &r, const QStringList &l) {
         return QStringList{QStringLiteral("Linha %1:").arg(l.size()), QStringLiteral("posições %1 a").arg(r.countPosition)};
     }},
};

class DamagedReturnFile : public ::testing::TestWithParam<std::tuple<DamageReader, Damage>>
{
};

TEST_P(DamagedReturnFile, StopsTheReadingBeforeAnyRowWithAMessageThatTellsWhere)
{
    const auto &[r, damage] = GetParam();
    QTemporaryDir dir;
    const QStringList lines = damage.apply(r, fixtureLines(r.fixture));
    const QString path = writeLines(dir, QStringLiteral("retorno.ret"), lines, damage.utf8);
    // Looked up once the file is read, and while it is read (the numbers
    // found before the damage may have been looked up: nothing is written).
    QString messages[2];
    for (std::size_t piece : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(piece);
        Reading reading;
        reading.lookupPiece = piece;
        reading.window.processa = true;
        try {
            reading.run(r.reader, path);
            FAIL() << "read as if whole";
        } catch (const Abort &) {
            FAIL() << "refused as a remittance";
        } catch (const Exception &e) {
            messages[piece] = e.message();
            for (const QString &part : damage.says(r, lines))
                EXPECT_TRUE(e.message().contains(part)) << "missing \"" << part.toStdString() << "\" in: " << e.what();
        }
        EXPECT_TRUE(reading.window.rows.empty());
        EXPECT_EQ(reading.window.processa, std::optional<bool>(false));
        if (piece == 0) {
            EXPECT_TRUE(reading.lookups.calls.isEmpty());
        }
    }
    EXPECT_EQ(messages[0], messages[1]);
}

INSTANTIATE_TEST_SUITE_P(Readers, DamagedReturnFile,
                         ::testing::Combine(::testing::ValuesIn(DamageReaders), ::testing::ValuesIn(Damages)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A lote trailer that disagrees with its lote, and a detail outside any lote.
TEST(ReturnReaders, Cnab240LotesMustCloseWithTheirOwnCount)
{
    QTemporaryDir dir;
    QStringList lines = fixtureLines("cnab240_febraban.ret");
    QStringList wrongLote = lines;
    wrongLote[5] = put(wrongLote[5], 18, QStringLiteral("000004"));
    QStringList outside = lines;
    outside.removeAt(1); // the first lote's header
    for (const auto &[damaged, says] : {std::pair{wrongLote, QStringLiteral("Linha 6: posições 18 a 23")},
                                        std::pair{outside, QStringLiteral("Linha 2: registro de detalhe fora de um lote")}}) {
        Reading reading;
        try {
            reading.run(ProcessarRetornoCNAB240, writeLines(dir, QStringLiteral("lote.ret"), damaged));
            FAIL() << "read as if whole";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(says)) << e.what();
        }
        EXPECT_TRUE(reading.window.rows.empty());
    }
}

// A lote trailer's sum: each CNAB 240 reader refuses a fixture whose first
// summed amount was changed by one cent, at the line of its lote trailer.
TEST(ReturnReaders, Cnab240LoteSumMustAgreeWithItsDetails)
{
    const struct {
        const char *name;
        void (*reader)(ReturnContext &);
        const char *fixture;
        int amountLine, amountPosition, amountWidth; // the amount changed
        int trailerLine;
        const char *says;
    } cases[] = {
        {"Febraban", ProcessarRetornoCNAB240, "cnab240_febraban.ret", 12, 108, 15, 14, "posições 24 a 41"},
        {"BradescoCnab240", ProcessarRetornoBradescoCNAB240, "cnab240_bradesco.ret", 8, 153, 15, 10, "posições 24 a 41"},
        {"Real", ProcessarRetornoREAL, "cnab240_real.ret", 3, 120, 15, 7, "posições 24 a 41"},
        {"ItauSegmentO", ProcessarRetornoItau, "itau_pagamentos.ret", 6, 122, 15, 7, "posições 24 a 41"},
        {"SantanderSegmentI", ProcessarRetornoSantander, "santander.ret", 7, 113, 15, 8, "posições 24 a 41"},
        {"Hsbc", ProcessarRetornoHSBC, "hsbc_pagamentos.ret", 3, 122, 13, 4, "posições 27 a 41"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList lines = fixtureLines(c.fixture);
        QString &line = lines[c.amountLine - 1];
        const qint64 amount = line.mid(c.amountPosition - 1, c.amountWidth).toLongLong();
        line = put(line, c.amountPosition, QString::number(amount + 1).rightJustified(c.amountWidth, u'0'));
        Reading reading;
        try {
            reading.run(c.reader, writeLines(dir, QStringLiteral("soma.ret"), lines));
            ADD_FAILURE() << "read as if whole";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Linha %1: %2 (SOMATORIA)")
                                                 .arg(c.trailerLine)
                                                 .arg(QString::fromUtf8(c.says))))
                << e.what();
        }
        EXPECT_TRUE(reading.window.rows.empty());
        EXPECT_EQ(reading.window.processa, std::optional<bool>(false));
    }
}

// A bank may sum what the company sent or what it paid; a blank sum states
// none; any other sum is refused.
TEST(ReturnReaders, Cnab240LoteSumOfTheValuesSentOrPaid)
{
    QStringList lines = fixtureLines("cnab240_febraban.ret");
    // The first lote: 750.00 and 1.00 sent, 740.00 and 1.00 paid.
    lines[2] = put(lines[2], 163, QStringLiteral("000000000074000"));
    const struct {
        const char *sum;
        bool accepted;
    } cases[] = {{"000000000000075100", true}, {"000000000000074100", true}, {"                  ", true},
                 {"000000000000074500", false}, {"000000000000000000", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sum);
        QTemporaryDir dir;
        QStringList file = lines;
        file[5] = put(file[5], 24, QString::fromLatin1(c.sum));
        Reading reading;
        try {
            reading.run(ProcessarRetornoCNAB240, writeLines(dir, QStringLiteral("soma.ret"), file));
            EXPECT_TRUE(c.accepted);
            EXPECT_FALSE(reading.window.rows.empty());
        } catch (const Exception &e) {
            EXPECT_FALSE(c.accepted) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("registros do lote somam 751,00 (ou 741,00)"))) << e.what();
        }
    }
}

// A file with more than one fault is refused by the first the checks tell:
// a detail's value that cannot be read before any lote's sum (the details of
// the whole file are read before the sums are told), and of the sums the
// first lote's.
TEST(ReturnReaders, Cnab240DetailsValuesAreToldBeforeTheLotesSums)
{
    const QStringList lines = fixtureLines("cnab240_febraban.ret");
    const QString wrongSum = QStringLiteral("000000000000074500");
    const struct {
        const char *name;
        std::function<void(QStringList &)> damage;
        QStringList says;
    } cases[] = {
        {"a date in a later lote",
         [&](QStringList &l) {
             l[5] = put(l[5], 24, wrongSum);
             l[7] = put(l[7], 92, QStringLiteral("32132026"));
         },
         {QStringLiteral("linha 8"), QStringLiteral("DATA_VENCIMENTO")}},
        {"the sums of two lotes",
         [&](QStringList &l) {
             l[5] = put(l[5], 24, wrongSum);
             l[13] = put(l[13], 24, wrongSum);
         },
         {QStringLiteral("Linha 6: posições 24 a 41 (SOMATORIA)")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList file = lines;
        c.damage(file);
        Reading reading;
        try {
            reading.run(ProcessarRetornoCNAB240, writeLines(dir, QStringLiteral("faltas.ret"), file));
            ADD_FAILURE() << "read as if whole";
        } catch (const Exception &e) {
            for (const QString &text : c.says)
                EXPECT_TRUE(e.message().contains(text)) << e.what();
        }
        EXPECT_TRUE(reading.window.rows.empty());
        EXPECT_EQ(reading.window.processa, std::optional<bool>(false));
    }
}

// The remittance files our generators write, given back as returns (header
// position 143 "2"), pass every reader's counts and lote sums as written.
TEST(ReturnReaders, Cnab240TrailersOfOurRemittanceFilesAgreeWithTheReaders)
{
    const struct {
        void (*reader)(ReturnContext &);
        const char *file;
    } cases[] = {
        {ProcessarRetornoCNAB240, "febraban_lote_1101.REM"},
        {ProcessarRetornoBrasil, "brasil_lote_2101.REM"},
        {ProcessarRetornoBradescoCNAB240, "bradesco_lote_2201.REM"},
        {ProcessarRetornoREAL, "real_lote_2301.REM"},
        {ProcessarRetornoSantander, "santander_lote_2401.TXT"},
        {ProcessarRetornoItau, "itau_lote_1001.REM"},
        {ProcessarRetornoHSBC, "hsbc_lote_2501.REM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        QStringList lines = readLatin1(QStringLiteral(VALTRINO_TEST_DATA "/../../../remittance/tests/data/") +
                                       QString::fromLatin1(c.file))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        lines[0] = put(lines[0], 143, QStringLiteral("2"));
        if (c.reader == ProcessarRetornoHSBC)
            lines[0] = put(lines[0], 181, QStringLiteral("2")); // a return confirming payments
        Reading reading;
        try {
            reading.run(c.reader, writeLines(dir, QStringLiteral("retorno.ret"), lines));
        } catch (const Exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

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

// A return of another bank, given to a bank's export, is refused whole with
// both codes before any row; the file with the export's own code is read. The
// readers whose file header carries no bank code (PagFor, Unibanco) and the
// generic FEBRABAN export, which reads every bank, are not in the table.
struct BankReader {
    const char *name;
    void (*reader)(ReturnContext &);
    const char *fixture;
    int codePosition; // of the bank's code in the file header
    const char *code; // the export's bank
};

const BankReader BankReaders[] = {
    {"Brasil", ProcessarRetornoBrasil, "cnab240_brasil.ret", 1, "001"},
    {"BradescoCnab240", ProcessarRetornoBradescoCNAB240, "cnab240_bradesco.ret", 1, "237"},
    {"Real", ProcessarRetornoREAL, "cnab240_real.ret", 1, "356"},
    {"Itau", ProcessarRetornoItau, "itau_pagamentos.ret", 1, "341"},
    {"Santander", ProcessarRetornoSantander, "santander.ret", 1, "033"},
    {"Hsbc", ProcessarRetornoHSBC, "hsbc_pagamentos.ret", 1, "399"},
    {"Safra", ProcessarRetornoSafra, "safra.ret", 77, "422"},
};

class AnotherBanksReturn : public ::testing::TestWithParam<BankReader>
{
};

TEST_P(AnotherBanksReturn, IsRefusedNamingBothCodesBeforeAnyRow)
{
    const BankReader &r = GetParam();
    QTemporaryDir dir;
    QStringList lines = fixtureLines(r.fixture);
    lines[0] = put(lines[0], r.codePosition, QStringLiteral("104"));
    Reading reading;
    reading.window.processa = true;
    try {
        reading.run(r.reader, writeLines(dir, QStringLiteral("caixa.ret"), lines));
        FAIL() << "another bank's file was read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("é do banco 104 (posições %1 a %2 do header), não do banco %3 "
                                                        "desta exportação")
                                             .arg(r.codePosition)
                                             .arg(r.codePosition + 2)
                                             .arg(QString::fromLatin1(r.code))))
            << e.what();
    }
    EXPECT_TRUE(reading.window.rows.empty());
    EXPECT_EQ(reading.window.processa, std::optional<bool>(false));
    EXPECT_TRUE(reading.lookups.calls.isEmpty());

    lines[0] = put(lines[0], r.codePosition, QString::fromLatin1(r.code));
    Reading own;
    own.run(r.reader, writeLines(dir, QStringLiteral("proprio.ret"), lines));
    EXPECT_FALSE(own.window.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Readers, AnotherBanksReturn, ::testing::ValuesIn(BankReaders),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReturnReaders, TheGenericFebrabanExportReadsEveryBanksReturn)
{
    QTemporaryDir dir;
    QStringList lines = fixtureLines("cnab240_febraban.ret");
    for (const char *bank : {"001", "104", "237", "341", "748"}) {
        for (QString &line : lines) // every record names the bank, as the file header does
            line = put(line, 1, QString::fromLatin1(bank));
        Reading reading;
        reading.run(ProcessarRetornoCNAB240, writeLines(dir, QString::fromLatin1(bank) + QStringLiteral(".ret"), lines));
        EXPECT_FALSE(reading.window.rows.empty()) << bank;
    }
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

    // The file as the reader's bank sends it: that bank's code at the head of
    // every record (the generic FEBRABAN export takes the file as it is).
    QString asBankOf(void (*reader)(ReturnContext &), const QString &path)
    {
        for (const BankReader &bank : BankReaders) {
            if (bank.reader != reader || bank.codePosition != 1)
                continue;
            QStringList lines = readLatin1(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (QString &line : lines)
                line = put(line, 1, QString::fromLatin1(bank.code));
            return write(QFileInfo(path).completeBaseName() + u'.' + QString::fromLatin1(bank.code), lines);
        }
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
    const auto file = [this](const QString &bank) {
        return write(bank + QStringLiteral(".ret"), {record(240, {{1, bank}, {8, "0"}, {143, "2"}, {181, "2"}}),
                                                     record(240, {{1, bank}, {8, "9"}, {18, "000000000002"}})});
    };
    for (auto reader : {ProcessarRetornoCNAB240, ProcessarRetornoItau, ProcessarRetornoHSBC}) {
        FakeReturnWindow window;
        DemoLookups lookups;
        window.file = file(reader == ProcessarRetornoHSBC ? QStringLiteral("399") : QStringLiteral("341"));
        window.tipo = 5;
        ReturnContext context{window, lookups};
        reader(context);
        EXPECT_TRUE(window.rows.empty());
        EXPECT_TRUE(window.processa.has_value());
        if (reader == ProcessarRetornoCNAB240) {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: Confirmação de Pagamentos\nTipoConfirmacao: 0\nb_processa: habilitado");
            EXPECT_EQ(window.semPagamento, std::optional<int>(0));
        } else if (reader == ProcessarRetornoItau) {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: (inalterado)\nTipoConfirmacao: 1\nb_processa: desabilitado");
        } else {
            EXPECT_EQ(window.text().section(QLatin1Char('\n'), 0, 2),
                      "Label8: Confirmação de Pagamentos\nTipoConfirmacao: 2\nb_processa: habilitado");
        }
    }
}

// Only a regular file is read: a FIFO (which would hold the reading until a
// writer came) or a folder is refused with a message, at once.
TEST_F(ReturnFiles, AFifoOrAFolderIsRefusedWithoutWaiting)
{
    const QString fifo = dir.filePath("retorno.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {fifo, QStringLiteral("%1 é um FIFO (pipe), não um arquivo comum").arg(fifo)},
        {dir.path(), QStringLiteral("%1 é uma pasta, não um arquivo comum").arg(dir.path())},
    };
    for (const auto &c : cases) {
        FakeReturnWindow window;
        DemoLookups lookups;
        window.file = c.path;
        ReturnContext context{window, lookups};
        try {
            ProcessarRetornoCNAB240(context);
            ADD_FAILURE() << "read " << c.path.toStdString();
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.what();
        }
        EXPECT_TRUE(window.rows.empty());
    }
}

// The peak of the process's resident memory (VmHWM), in bytes.
static qint64 PicoMemoria()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// A file past the largest a return may be, that starts as a return does, is
// refused by every reader before it is read, naming its size: nothing is
// read into memory (the files are sparse, so the test writes next to
// nothing).
TEST_F(ReturnFiles, AFileOverTheBoundIsRefusedBeforeItIsRead)
{
    const QByteArray cabecalho = (QString(u"341"_qs).leftJustified(240, u' ') + u"\r\n"_qs).toLatin1();
    for (const qint64 tamanho : {ReturnFrame::LargestFile + 1, qint64(2) << 30, (qint64(4) << 30) + 7}) {
        const QString path = dir.filePath(u"grande.ret"_qs);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(cabecalho);
            ASSERT_TRUE(f.resize(tamanho));
        }
        for (const ReturnReaderEntry &entry : ReturnReaderRegistry()) {
            SCOPED_TRACE(std::string(entry.readerName) + " " + std::to_string(tamanho));
            // The peak reset: what this reading holds shows alone.
            QFile limpa(QStringLiteral("/proc/self/clear_refs"));
            if (limpa.open(QIODevice::WriteOnly))
                limpa.write("5");
            const qint64 antes = PicoMemoria();
            FakeReturnWindow window;
            DemoLookups lookups;
            window.file = path;
            ReturnContext context{window, lookups};
            try {
                entry.read(context);
                ADD_FAILURE() << "read";
            } catch (const Abort &) {
                ADD_FAILURE() << "silent";
            } catch (const Exception &e) {
                EXPECT_EQ(e.message(), u"O arquivo de retorno %1 tem %2 bytes (%3 MB), mais que os 256 MB que um "
                                       "arquivo de retorno pode ter.\nNenhum pagamento foi lido. Confira se este é o "
                                       "arquivo que o banco enviou."_qs.arg(path)
                                           .arg(tamanho)
                                           .arg(tamanho >> 20));
            }
            EXPECT_TRUE(window.rows.empty());
            EXPECT_EQ(window.processa, std::optional<bool>(false));
            EXPECT_LT(PicoMemoria() - antes, qint64(64) << 20);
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

// A bad amount anywhere in the file ends the reading with a message that
// tells where, before any row.
TEST_F(ReturnFiles, ABadAmountEndsTheReadingBeforeAnyRow)
{
    auto detail = [](const QString &item, const QString &amount) {
        return record(240, {{1, "104"}, {8, "3"}, {14, "A"}, {21, "341"}, {74, item}, {94, "21122026"},
                            {155, "21122026"}, {163, amount}, {231, "00"}});
    };
    const QString path = write("valor.ret", {record(240, {{1, "104"}, {8, "0"}}), record(240, {{1, "104"}, {8, "1"}}),
                                             detail("7601", "000000000001000"), detail("7602", "0000000000010X0"),
                                             detail("7603", "000000000001000"),
                                             record(240, {{1, "104"}, {8, "5"}, {18, "000005"}}),
                                             record(240, {{1, "104"}, {8, "9"}, {18, "000001000007"}})});
    FakeReturnWindow window;
    DemoLookups lookups;
    window.file = path;
    ReturnContext context{window, lookups};
    try {
        ProcessarRetornoCNAB240(context);
        FAIL() << "no error";
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.place.file, path);
        EXPECT_EQ(e.place.line, 4);
        EXPECT_EQ(e.field, QStringLiteral("VALOR_DOCUMENTO"));
        EXPECT_EQ(e.value, QStringLiteral("0000000000010X0"));
    }
    EXPECT_TRUE(window.rows.empty());
    EXPECT_EQ(window.processa, std::optional<bool>(false));
}

// A large file's details are checked in chunks at once: the rows are those
// of a reading line by line, and of the values that cannot be read the first
// in the file is told, wherever the others lie (a later chunk, a batch header).
TEST_F(ReturnFiles, ALargeFileReadsAsIfReadLineByLine)
{
    constexpr int PerLote = 6000;
    // A number followed by blanks and a digit of the bank's own, where asked.
    auto detail = [](int n, const QString &amount, bool digitAfterBlanks) {
        const QString number = digitAfterBlanks ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) + QString(13, u' ') + u'7'
                                                : QStringLiteral("%1").arg(n, 20, 10, QLatin1Char('0'));
        return record(240, {{1, "104"}, {8, "3"}, {14, "A"}, {21, "341"}, {74, number}, {94, "21122026"},
                            {155, "21122026"}, {163, amount}, {231, "00"}});
    };
    auto amountOf = [](int n) { return QStringLiteral("%1").arg(1000 + n, 15, 10, QLatin1Char('0')); };
    // Two lotes; details numbered from 1 across the file.
    auto file = [&](const std::map<int, QString> &badAmounts, bool badSecondHeader,
                    const std::set<int> &digitAfterBlanks = {}) {
        QStringList lines{record(240, {{1, "104"}, {8, "0"}})};
        for (int lote = 0; lote < 2; ++lote) {
            lines << record(240, {{1, "104"}, {8, "1"}, {12, lote && badSecondHeader ? "X1" : "01"}});
            for (int k = 1; k <= PerLote; ++k) {
                const int n = lote * PerLote + k;
                const auto bad = badAmounts.find(n);
                lines << detail(n, bad == badAmounts.end() ? amountOf(n) : bad->second, digitAfterBlanks.count(n) > 0);
            }
            lines << record(240, {{1, "104"}, {8, "5"}, {18, QStringLiteral("%1").arg(PerLote + 2, 6, 10, QLatin1Char('0'))}});
        }
        lines << record(240, {{1, "104"}, {8, "9"}, {18, QStringLiteral("000002%1").arg(lines.size() + 1, 6, 10, QLatin1Char('0'))}});
        return write(QStringLiteral("grande.ret"), lines);
    };
    auto lineOf = [](int n) { return n <= PerLote ? 2 + n : 2 + PerLote + 2 + (n - PerLote); };
    struct EveryItem : ReturnLookupsByKey {
        std::optional<ReturnMatch> item(const QString &n) override { return ReturnMatch{n.toLongLong(), n.toLongLong(), {}}; }
        std::optional<ReturnMatch> transfer(const QString &) override { return std::nullopt; }
        std::optional<ReturnMatch> trackingCode(const QString &) override { return std::nullopt; }
    };

    // Read with the numbers looked up once the file is read, and while it is
    // read in pieces of 1,000 (the rows made ahead waiting for theirs): the
    // same window.
    auto readBothWays = [](const QString &path, ReturnLookups &lookups, FakeReturnWindow &window) {
        FakeReturnWindow after;
        after.file = window.file = path;
        ReturnContext lookedUpAfter{after, lookups, 0};
        ProcessarRetornoCNAB240(lookedUpAfter);
        ReturnContext context{window, lookups, 1000};
        ProcessarRetornoCNAB240(context);
        EXPECT_TRUE(after.text() == window.text()) << firstDifference(after.text(), window.text());
    };

    {
        FakeReturnWindow window;
        EveryItem lookups;
        readBothWays(file({}, false), lookups, window);
        ASSERT_EQ(window.rows.size(), std::size_t(2 * PerLote));
        for (int n : {1, 2048, 2049, 5999, 6000, 6001, 9000, 2 * PerLote}) {
            SCOPED_TRACE(n);
            const ReturnRow &row = window.rows[std::size_t(n - 1)];
            EXPECT_EQ(row.ID, std::optional<qint64>(n));
            EXPECT_EQ(row.NUMERO_PAGAMENTO.text(), QStringLiteral("%1").arg(n, 20, 10, QLatin1Char('0')));
            EXPECT_EQ(row.NUMERO_TITULO.text(), QString::number(n));
            EXPECT_EQ(row.VALOR_DOCUMENTO, std::optional(Currency::fromCents(1000 + n)));
            EXPECT_EQ(row.BANCO, std::optional<qint64>(341));
            EXPECT_EQ(row.FORMA_PAGAMENTO, std::optional<qint64>(1));
        }
    }

    // Details of no payment of the company have no row, and what a row's
    // number holds after blanks is told, in the file's order, from every
    // part of the file.
    {
        struct AllButThousands : EveryItem {
            std::optional<ReturnMatch> item(const QString &n) override
            {
                return n.toLongLong() % 1000 ? EveryItem::item(n) : std::nullopt;
            }
        };
        FakeReturnWindow window;
        AllButThousands lookups;
        const std::set<int> told = {1, 2049, 4500, 8191, 2 * PerLote - 1};
        readBothWays(file({}, false, told), lookups, window);
        ASSERT_EQ(window.rows.size(), std::size_t(2 * PerLote - 12));
        EXPECT_EQ(window.semPagamento, std::optional<int>(12));
        qint64 id = 0;
        for (const ReturnRow &row : window.rows) {
            ASSERT_TRUE(row.ID && *row.ID > id);
            id = *row.ID;
            EXPECT_NE(id % 1000, 0);
            EXPECT_EQ(row.NUMERO_TITULO.text(), QString::number(id));
        }
        QStringList expected;
        for (int n : told)
            expected << QStringLiteral("Linha %1: as posições 74 a 93 trazem \"%2             7\"; o número do "
                                       "pagamento é %2, escrito no início do campo; os algarismos 7 depois dos "
                                       "brancos não fazem parte dele.")
                            .arg(lineOf(n))
                            .arg(n, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(window.avisos, expected);
    }

    const QString bad = QStringLiteral("0000000000010X0");
    const struct {
        const char *name;
        std::map<int, QString> badAmounts;
        bool badSecondHeader;
        int line;
        const char *field;
    } cases[] = {
        {"two in later chunks", {{9000, bad}, {11000, bad}}, false, lineOf(9000), "VALOR_DOCUMENTO"},
        {"the first detail and the last", {{1, bad}, {2 * PerLote, bad}}, false, lineOf(1), "VALOR_DOCUMENTO"},
        {"a detail before a batch header", {{5000, bad}}, true, lineOf(5000), "VALOR_DOCUMENTO"},
        {"a batch header before a detail", {{7000, bad}}, true, lineOf(PerLote + 1) - 1, "FORMA_PAGAMENTO"},
    };
    // Reads the file with its numbers looked up in pieces of `piece` (0:
    // once the file is read); the reading must stop, with no row.
    struct Stop {
        QString message;
        int line = 0; // of a value that cannot be read, with its field
        QString field;
    };
    auto stopped = [](const QString &path, ReturnLookups &lookups, std::size_t piece) -> std::optional<Stop> {
        FakeReturnWindow window;
        window.file = path;
        ReturnContext context{window, lookups, piece};
        std::optional<Stop> fault;
        try {
            ProcessarRetornoCNAB240(context);
            ADD_FAILURE() << "read as if whole";
        } catch (const FixedRecordError &e) {
            fault = Stop{e.message(), e.place.line, e.field};
        } catch (const Exception &e) {
            fault = Stop{e.message()};
        }
        EXPECT_TRUE(window.rows.empty());
        EXPECT_FALSE(window.semPagamento.has_value());
        return fault;
    };
    for (const auto &c : cases) {
        const QString path = file(c.badAmounts, c.badSecondHeader);
        QString messages[2];
        for (std::size_t piece : {std::size_t(0), std::size_t(1000)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EveryItem lookups;
            const std::optional<Stop> e = stopped(path, lookups, piece);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->line, c.line);
            EXPECT_EQ(e->field, QString::fromLatin1(c.field));
            messages[piece ? 1 : 0] = e->message;
        }
        EXPECT_EQ(messages[0], messages[1]);
    }

    // A look-up that fails in a later piece stops the reading with its
    // message and no row, however the numbers are looked up.
    struct FailingAt : EveryItem {
        std::atomic<int> calls{0};
        std::optional<ReturnMatch> item(const QString &n) override
        {
            if (++calls == 7500)
                throw Exception(QStringLiteral("A consulta do item %1 falhou.").arg(n));
            return EveryItem::item(n);
        }
    };
    const QString whole = file({}, false);
    for (std::size_t piece : {std::size_t(0), std::size_t(1000)}) {
        SCOPED_TRACE(piece);
        FailingAt lookups;
        const std::optional<Stop> e = stopped(whole, lookups, piece);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->message, QStringLiteral("A consulta do item 7500 falhou."));
    }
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
                                             record(240, {{1, "341"}, {8, "1"}}), detail("7612", "        "),
                                             detail("7613", "00000000"), record(240, {{1, "341"}, {8, "5"}, {18, "000004"}}),
                                             record(240, {{1, "341"}, {8, "9"}, {18, "000001000006"}})});
    for (auto reader : {ProcessarRetornoCNAB240, ProcessarRetornoBradescoCNAB240, ProcessarRetornoREAL,
                        ProcessarRetornoItau, ProcessarRetornoSantander, ProcessarRetornoHSBC}) {
        FakeReturnWindow window;
        DemoLookups lookups;
        window.file = asBankOf(reader, path);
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

// A segment J with "52" at 18-19 is a J-52 complement where the bank's
// profile says so; otherwise it is read as a payment (its item looked up).
TEST_F(ReturnFiles, J52ComplementsArePassedOverAsEachProfileSays)
{
    auto j52 = [](const QString &movement) {
        return record(240, {{1, "341"}, {8, "3"}, {14, "J"}, {15, movement}, {18, "52"}, {183, "9999"}});
    };
    const QString header = record(240, {{1, "341"}, {8, "0"}, {143, "2"}, {181, "0"}});
    const QString lote = record(240, {{1, "341"}, {8, "1"}});
    const QString loteTrailer = record(240, {{1, "341"}, {8, "5"}, {18, "000003"}});
    const QString trailer = record(240, {{1, "341"}, {8, "9"}, {18, "000001000005"}});
    const QString blank = write("j52_branco.ret", {header, lote, j52(" "), loteTrailer, trailer});
    const QString withMovement = write("j52_movimento.ret", {header, lote, j52("0"), loteTrailer, trailer});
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
            window.file = asBankOf(c.reader, file);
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
    EXPECT_THROW(r.date("DATA"), FixedRecordError); // 31/02: not a date
    EXPECT_THROW(r.checkValues(), FixedRecordError);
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

// Numbers, amounts and dates read from the digits where they lie, against
// the values they write: leading zeros, signs, the amount past what the fast
// reading holds, both eight-digit date forms and the dates that are none.
TEST(ReturnRecordConversions, DigitsAndDates)
{
    static constexpr auto Table = MakeReadRecord("Teste", 20,
                                                 {
                                                     RecordField::num("NUMERO", 1, 20),
                                                     RecordField::amount("VALOR", 1, 20),
                                                     RecordField::date("DMA", 1),
                                                     RecordField::date("AMD", 1, DateForm::YYYYMMDD),
                                                 });
    const auto at = [](const QString &line) { return ReturnRecord(Table, line, {QStringLiteral("f"), 1}); };
    EXPECT_EQ(at("00000000000000012345").number("NUMERO"), std::optional<qint64>(12345));
    EXPECT_EQ(at("00000000000000012345").amount("VALOR"), Currency::fromCents(12345));
    EXPECT_EQ(at("  -000000000012345  ").number("NUMERO"), std::optional<qint64>(-12345));
    EXPECT_EQ(at("+12").number("NUMERO"), std::optional<qint64>(12));
    EXPECT_EQ(at("00999999999999999999").number("NUMERO"), std::optional<qint64>(999999999999999999));
    EXPECT_EQ(at("00000123456789012345").amount("VALOR"), Currency::fromCents(123456789012345));
    EXPECT_EQ(at("00000000000000000000").amount("VALOR"), Currency());
    EXPECT_THROW(at("  -000000000012345  ").amount("VALOR"), FixedRecordError);
    EXPECT_THROW(at("12a").number("NUMERO"), FixedRecordError);

    const std::optional<DateTime> natal = DateTime::fromDate(2026, 12, 21);
    EXPECT_EQ(at("21122026").date("DMA"), natal);
    EXPECT_EQ(at("20261221").date("AMD"), natal);
    EXPECT_EQ(at("01010001").date("DMA"), std::nullopt); // the banks' "not yet paid"
    EXPECT_EQ(at("00000000").date("AMD"), std::nullopt);
    EXPECT_EQ(at("  0000  ").date("DMA"), std::nullopt);
    EXPECT_EQ(at("        ").date("DMA"), std::nullopt);
    EXPECT_THROW(at("32122026").date("DMA"), FixedRecordError);
    EXPECT_THROW(at("20261232").date("AMD"), FixedRecordError);
    EXPECT_TRUE(at("32122026").hasDate("DMA"));
}

// The values the check keeps are those the conversions give; what it does
// not convert (a blank amount, a number longer than the quick reading) is
// not kept, and is read from the line again.
TEST(ReturnRecordConversions, TheCheckKeepsWhatTheConversionsGive)
{
    static constexpr auto Table = MakeReadRecord("Teste", 48,
                                                 {
                                                     RecordField::num("NUMERO", 1, 20),
                                                     RecordField::amount("VALOR", 21, 15),
                                                     RecordField::date("DATA", 36),
                                                     RecordField::textAsIs("TEXTO", 44, 5),
                                                 });
    const struct {
        const char *numero, *valor, *data;
        bool numeroKept, valorKept;
    } cases[] = {
        {"00000000000000012345", "000000000001234", "21012026", true, true},
        {"  -12               ", "               ", "01010001", true, false}, // a blank amount
        {"                    ", "123456789012345", "00000000", true, false}, // 15 digits past the zeros
        {"12345678901234567890", "000000000000000", "        ", false, true},
    };
    for (const auto &[numero, valor, data, numeroKept, valorKept] : cases) {
        const QString line = QString::fromLatin1(numero) + QString::fromLatin1(valor) + QString::fromLatin1(data) +
                             QStringLiteral("1234X");
        const ReturnRecord r(Table, line, {QStringLiteral("f"), 1});
        std::map<QString, KeptValue> kept;
        r.checkValues([&](const RecordField &f, const KeptValue &value) {
            kept[QString::fromLatin1(f.name)] = value;
        });
        EXPECT_FALSE(kept.contains(QStringLiteral("TEXTO")));
        const KeptValue keptNumero = kept[QStringLiteral("NUMERO")], keptValor = kept[QStringLiteral("VALOR")];
        EXPECT_EQ(keptNumero.isKept(), numeroKept) << line.toStdString();
        if (keptNumero.isKept()) {
            EXPECT_EQ(keptNumero.number(), r.number("NUMERO")) << line.toStdString();
        }
        EXPECT_EQ(keptValor.isKept(), valorKept) << line.toStdString();
        if (keptValor.isKept()) {
            EXPECT_EQ(keptValor.amount(), r.amount("VALOR")) << line.toStdString();
        }
        EXPECT_TRUE(kept[QStringLiteral("DATA")].isKept());
        EXPECT_EQ(kept[QStringLiteral("DATA")].date(), r.date("DATA")) << line.toStdString();
    }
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

// forEachColumn walks every column once, in the host's order, and a row
// emptied with clear() reads as a new row whatever its columns held.
TEST(ReturnRowColumns, AClearedRowReadsAsANewRow)
{
    ReturnRow row;
    int columns = 0;
    ReturnRow::forEachColumn(row, [&columns](auto &column) {
        ++columns;
        if constexpr (requires { column.reset(); })
            column.emplace();
        else
            column = QStringLiteral("X");
    });
    EXPECT_EQ(columns, ReturnRow::columnNames().size());
    for (int i = 0; i < columns; ++i)
        EXPECT_FALSE(row.displayText(i).isEmpty()) << ReturnRow::columnNames()[i].toStdString();
    row.clear();
    EXPECT_EQ(row.tableLine(), ReturnRow().tableLine());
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
