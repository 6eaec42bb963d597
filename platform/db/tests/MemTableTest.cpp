#include "platform/db/MemTable.h"
#include "platform/types/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

class MemTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.AddField("CODIGO", FieldType::Integer, 0, true);
        t.AddField("NOME", FieldType::String, 30);
        t.AddField("VALOR", FieldType::Currency);
        t.AddField("DATA", FieldType::Date);
        t.CreateDataSet();
        add(1, "Ana", "10,50");
        add(2, "Bruno", "0,01");
    }
    void add(int codigo, const QString &nome, const QString &valor)
    {
        t.Append();
        t.FieldByName("codigo").SetAsInteger(codigo);
        t.FieldByName("nome").SetAsString(nome);
        t.FieldByName("valor").SetAsString(valor);
        t.Post();
    }
    QStringList rows()
    {
        QStringList out;
        const Bookmark mark = t.GetBookmark();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("codigo").AsString() + ":" + t.FieldByName("nome").AsString() + ":" +
                       t.FieldByName("valor").AsString();
        if (t.BookmarkValid(mark))
            t.GotoBookmark(mark);
        return out;
    }
    MemTable t;
};

TEST_F(MemTableTest, EditsNavigatesAndConvertsLikeAQuery)
{
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01"}));
    EXPECT_EQ(t.FieldByName("valor").AsCurrency(), Currency::fromString("0.01"));
    t.First();
    t.Insert(); // before the current record
    t.FieldByName("codigo").SetAsInteger(0);
    t.FieldByName("data").SetAsDateTime(DateTime::fromDateTime(2026, 12, 17, 15, 0, 0));
    t.Post();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("data").AsString(), "17/12/2026"); // a date field keeps the day only
    EXPECT_TRUE(t.Locate("nome", Variant("bru"), loCaseInsensitive | loPartialKey));
    t.Delete();
    EXPECT_EQ(rows(), (QStringList{"0::", "1:Ana:10,5"}));
    t.Append();
    t.FieldByName("nome").SetAsString("sem código");
    EXPECT_THROW(t.Post(), EDatabaseError); // CODIGO is required
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_THROW(t.FieldByName("nome").SetAsString("x"), EDatabaseError); // not editing
    EXPECT_THROW(t.AddField("OUTRO", FieldType::String), EDatabaseError); // table is open
    t.EmptyTable();
    EXPECT_TRUE(t.IsEmpty());
}

// Records appended in one go hold what Append, the fields set one by one and
// Post hold (the same conversions: a date keeps its day, text becomes an
// amount); one that does not fit, or leaves a required field null, appends
// none of them.
TEST_F(MemTableTest, RecordsAppendedInOneGoHoldWhatAppendAndPostHold)
{
    t.AppendRecords({{Variant(3), Variant("Carla"), Variant("7,25"), Variant(DateTime::fromDateTime(2026, 12, 17, 15, 0, 0))},
                     {Variant(4), Variant(), Variant(Currency::fromString("2")), Variant()}});
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01", "3:Carla:7,25", "4::2"}));
    EXPECT_EQ(t.RecNo(), 4);
    t.SetRecNo(3);
    EXPECT_EQ(t.FieldByName("data").AsString(), "17/12/2026");
    EXPECT_EQ(t.FieldByName("valor").AsCurrency(), Currency::fromString("7.25"));
    EXPECT_THROW(t.AppendRecords({{Variant(5), Variant("Diego"), Variant(), Variant()},
                                  {Variant(), Variant("sem código"), Variant(), Variant()}}),
                 EDatabaseError);
    EXPECT_THROW(t.AppendRecords({{Variant(6), Variant("Elias"), Variant("dez reais"), Variant()}}), std::exception);
    EXPECT_THROW(t.AppendRecords({{Variant(7)}}), EDatabaseError);
    EXPECT_EQ(t.RecordCount(), 4);
}

// Records written straight into their packed form hold what the same values
// appended as Variants hold (converted for their fields: an integer field, a
// date field keeping the day, text becoming an amount); a null in a required
// field, a record with too few or too many values, or a writer that fails
// appends none of them.
TEST_F(MemTableTest, RecordsWrittenPackedHoldWhatRecordsAppendedHold)
{
    const auto write = [this](const std::function<void(DataSet::PackedWriter &)> &record) {
        bool written = false;
        t.AppendPacked([&](DataSet::PackedWriter &w) {
            if (written)
                return false;
            record(w);
            return written = true;
        });
    };
    write([](DataSet::PackedWriter &w) {
        w.integer(3);
        w.text(u"Carla");
        w.text(u"7,25");
        w.dateTime(DateTime::fromDateTime(2026, 12, 17, 15, 0, 0));
    });
    write([](DataSet::PackedWriter &w) {
        w.integer(4);
        w.null();
        w.currency(Currency::fromString("2"));
        w.null();
    });
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01", "3:Carla:7,25", "4::2"}));
    EXPECT_EQ(t.RecNo(), 4);
    t.SetRecNo(3);
    EXPECT_EQ(t.FieldByName("codigo").Value().type(), Variant::Type::Integer);
    EXPECT_EQ(t.FieldByName("data").AsString(), "17/12/2026");
    EXPECT_EQ(t.FieldByName("data").AsDateTime(), DateTime::fromDate(2026, 12, 17));
    EXPECT_EQ(t.FieldByName("valor").AsCurrency(), Currency::fromString("7.25"));

    const std::vector<std::pair<const char *, std::function<void(DataSet::PackedWriter &)>>> refused = {
        {"null in a required field", [](DataSet::PackedWriter &w) { w.null(); }},
        {"too few values", [](DataSet::PackedWriter &w) { w.integer(5); }},
        {"too many values",
         [](DataSet::PackedWriter &w) {
             w.integer(5);
             w.null();
             w.null();
             w.null();
             w.null();
         }},
        {"an amount that is not one",
         [](DataSet::PackedWriter &w) {
             w.integer(6);
             w.null();
             w.text(u"dez reais");
             w.null();
         }},
        {"a writer that fails",
         [](DataSet::PackedWriter &w) {
             w.integer(7);
             throw Exception(QStringLiteral("falhou"));
         }},
    };
    for (const auto &[name, record] : refused) {
        std::size_t calls = 0;
        // A good record first: it goes with the bad one.
        EXPECT_THROW(t.AppendPacked([&](DataSet::PackedWriter &w) {
            if (calls++ == 0) {
                w.integer(8);
                w.text(u"Diego");
                w.null();
                w.null();
                return true;
            }
            record(w);
            return true;
        }),
                     std::exception)
            << name;
        EXPECT_EQ(t.RecordCount(), 4) << name;
    }
}

// Records written beforehand by writers of the table, each on a thread of
// its own (an error raised there too), are appended in the order they are
// given; a writer of another table is refused, and nothing is appended.
TEST_F(MemTableTest, RecordsWrittenOnOtherThreadsAreAppendedInTheOrderGiven)
{
    std::vector<DataSet::PackedWriter> writers(3, DataSet::PackedWriter(t));
    QString refusal;
    {
        std::jthread first([&] {
            writers[0].begin();
            writers[0].integer(10);
            writers[0].text(u"Elisa");
            writers[0].text(u"3,5");
            writers[0].null();
        });
        std::jthread second([&] {
            writers[1].begin();
            writers[1].integer(11);
            writers[1].null();
            writers[1].currency(Currency::fromString("1"));
            writers[1].null();
            writers[2].begin();
            try {
                writers[2].null(); // CODIGO is required
            } catch (const Exception &e) {
                refusal = e.message();
            }
        });
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("CODIGO"))) << refusal.toStdString();
    std::size_t next = 0;
    t.AppendWritten([&]() -> DataSet::PackedWriter * {
        const std::size_t order[] = {1, 0};
        return next < 2 ? &writers[order[next++]] : nullptr;
    });
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01", "11::1", "10:Elisa:3,5"}));

    MemTable other;
    other.AddField("CODIGO", FieldType::Integer);
    other.CreateDataSet();
    DataSet::PackedWriter foreign(other);
    foreign.begin();
    foreign.integer(12);
    next = 0;
    EXPECT_THROW(t.AppendWritten([&]() -> DataSet::PackedWriter * {
        return next++ == 0 ? &writers[0] : next == 2 ? &foreign : nullptr;
    }),
                 Exception);
    EXPECT_EQ(t.RecordCount(), 4);
}

// A record written packed whose value cannot be packed (an exact decimal)
// is kept as values, and a table with cached updates keeps the records it
// is given as pending inserts: both read back what was written.
TEST(MemTablePacked, RecordsWrittenPackedThatAreKeptAsValues)
{
    MemTable t;
    t.AddField("ID", FieldType::LargeInt);
    t.AddField("EXATO", FieldType::Numeric);
    t.AddField("TEXTO", FieldType::String, 20);
    t.CreateDataSet();
    const auto append = [&t] {
        int next = 0;
        t.AppendPacked([&](DataSet::PackedWriter &w) {
            if (next == 2)
                return false;
            w.integer(++next);
            w.text(u"12.345678");
            w.text(u"€ 10");
            return true;
        });
    };
    append();
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("ID").AsLargeInt(), 1);
    EXPECT_EQ(t.FieldByName("EXATO").Value(), Variant::numeric(QStringLiteral("12.345678")));
    EXPECT_EQ(t.FieldByName("TEXTO").AsString(), QStringLiteral("€ 10"));

    t.SetCachedUpdates(true);
    append();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(t.UpdatesPending());
    t.Last();
    EXPECT_EQ(t.FieldByName("ID").AsLargeInt(), 2);
    EXPECT_EQ(t.FieldByName("TEXTO").AsString(), QStringLiteral("€ 10"));
    t.CancelUpdates();
    EXPECT_EQ(t.RecordCount(), 2);
}

// Records appended in one go are kept packed: every kind of field reads back
// the value and the kind it was given (nulls, negative and large numbers,
// amounts, dates with and without time, texts beyond Latin-1 and long ones,
// bytes, an exact decimal), and edits, deletes and cached updates over them
// behave as over records posted one by one.
TEST(MemTablePacked, ValuesReadBackAsGivenAndEditsAfterAppend)
{
    MemTable t;
    t.AddField("ID", FieldType::LargeInt);
    t.AddField("N", FieldType::Integer);
    t.AddField("TEXTO", FieldType::String, 300);
    t.AddField("VALOR", FieldType::Currency);
    t.AddField("QUANDO", FieldType::DateTime);
    t.AddField("DIA", FieldType::Date);
    t.AddField("X", FieldType::Float);
    t.AddField("OK", FieldType::Boolean);
    t.AddField("DADOS", FieldType::Blob);
    t.AddField("EXATO", FieldType::Numeric);
    t.CreateDataSet();
    const QString longo = QString(280, u'x') + QStringLiteral("ção");
    const DateTime quando = DateTime::fromDateTime(2026, 12, 21, 13, 45, 10);
    const std::vector<std::vector<Variant>> records = {
        {Variant(std::int64_t(9'007'199'254'740'993)), Variant(-7), Variant(longo), Variant(Currency::fromString("-1234.5678")),
         Variant(quando), Variant(quando), Variant(0.1), Variant(true), Variant(QByteArray("\0\xFFz", 3)), Variant()},
        {Variant(), Variant(), Variant(QStringLiteral("€ 10 – Łódź")), Variant(), Variant(), Variant(), Variant(),
         Variant(false), Variant(), Variant::numeric(QStringLiteral("12.345678"))},
        {Variant(std::int64_t(-1)), Variant(0), Variant(QString()), Variant(Currency()), Variant(), Variant(),
         Variant(-2.5e300), Variant(), Variant(QByteArray()), Variant(3)},
    };
    // What the same records hold when posted one by one.
    MemTable posted;
    for (int i = 0; i < t.FieldCount(); ++i)
        posted.AddField(t.Fields(i).FieldName(), t.Fields(i).DataType(), t.Fields(i).Size());
    posted.CreateDataSet();
    for (const auto &record : records) {
        posted.Append();
        for (int i = 0; i < posted.FieldCount(); ++i)
            posted.Fields(i).SetValue(record[size_t(i)]);
        posted.Post();
    }
    std::size_t next = 0;
    t.AppendRecords(
        [&](std::vector<Variant> &values) {
            if (next == records.size())
                return false;
            values = records[next++];
            return true;
        },
        records.size());
    ASSERT_EQ(t.RecordCount(), 3);
    const auto same = [&] {
        ASSERT_EQ(t.RecordCount(), posted.RecordCount());
        for (t.First(), posted.First(); !t.Eof(); t.Next(), posted.Next())
            for (int i = 0; i < t.FieldCount(); ++i) {
                EXPECT_EQ(t.Fields(i).Value(), posted.Fields(i).Value()) << t.RecNo() << " " << t.Fields(i).FieldName().toStdString();
                EXPECT_EQ(t.Fields(i).IsNull(), posted.Fields(i).IsNull());
                EXPECT_EQ(t.Fields(i).AsString(), posted.Fields(i).AsString());
            }
    };
    same();
    t.First();
    EXPECT_EQ(t.FieldByName("TEXTO").AsString(), longo);
    EXPECT_EQ(t.FieldByName("ID").AsLargeInt(), 9'007'199'254'740'993);
    EXPECT_EQ(t.FieldByName("DIA").AsString(), "21/12/2026");
    EXPECT_TRUE(t.Locate("TEXTO", Variant(QStringLiteral("€ 10")), loPartialKey));
    EXPECT_EQ(t.RecNo(), 2);

    // Edits, deletes and cached updates over the packed records.
    t.SetCachedUpdates(true);
    t.Edit();
    t.FieldByName("TEXTO").SetAsString("mudado");
    t.Post();
    EXPECT_EQ(t.FieldByName("TEXTO").OldValue(), Variant(QStringLiteral("€ 10 – Łódź")));
    t.First();
    t.Delete();
    t.CancelUpdates();
    same();
    t.SetCachedUpdates(false);
    t.SetRecNo(3);
    t.Edit();
    t.FieldByName("VALOR").SetAsCurrency(Currency::fromString("2.5"));
    t.Post();
    posted.SetRecNo(3);
    posted.Edit();
    posted.FieldByName("VALOR").SetAsCurrency(Currency::fromString("2.5"));
    posted.Post();
    t.First();
    t.Delete();
    posted.First();
    posted.Delete();
    same();

    // A record that cannot be made leaves the table as it was.
    EXPECT_THROW(t.AppendRecords([&](std::vector<Variant> &values) -> bool {
                     if (t.RecordCount() > 10)
                         return false;
                     values = records[0];
                     throw Exception(QStringLiteral("falhou"));
                 }),
                 Exception);
    same();
    t.EmptyTable();
    EXPECT_TRUE(t.IsEmpty());
}

TEST_F(MemTableTest, CancelUpdatesPutsDeletedRecordsBackInPlace)
{
    t.SetCachedUpdates(true);
    add(3, "Carla", "3");
    t.First();
    t.Delete();
    t.Edit();
    t.FieldByName("nome").SetAsString("Bruno B.");
    t.Post();
    t.Last();
    t.Delete();
    EXPECT_EQ(rows(), (QStringList{"2:Bruno B.:0,01"}));
    EXPECT_TRUE(t.UpdatesPending());
    t.CancelUpdates();
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01"}));
    EXPECT_FALSE(t.UpdatesPending());
}

// A record being inserted is recorded in the cache when it is posted: before,
// nothing is pending and its defaults are its initial values; a cancel
// leaves nothing behind.
TEST_F(MemTableTest, InsertedRecordIsPendingOnlyOncePosted)
{
    t.SetCachedUpdates(true);
    t.OnNewRecord += [](DataSet &d) { d.FieldByName("nome").SetAsString("padrão"); };
    t.Append();
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(t.FieldByName("nome").InitialValue().toString(), "padrão");
    t.FieldByName("codigo").SetAsInteger(3);
    t.FieldByName("nome").SetAsString("Carla");
    EXPECT_EQ(t.FieldByName("nome").InitialValue().toString(), "padrão");
    t.Post();
    EXPECT_TRUE(t.UpdatesPending());
    EXPECT_EQ(t.FieldByName("nome").InitialValue().toString(), t.FieldByName("nome").OldValue().toString());
    t.CancelUpdates();
    t.Append();
    t.Cancel();
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(rows(), (QStringList{"1:Ana:10,5", "2:Bruno:0,01"}));
}

// A record read again from the server takes the stored values of the named
// fields as unchanged: nothing pending, browse state, the others kept; a
// record not yet written is refused.
TEST_F(MemTableTest, RefreshRecordReplacesStoredValuesWithoutPendingChange)
{
    t.SetCachedUpdates(true);
    t.First();
    t.Edit();
    t.FieldByName("nome").SetAsString("Ana digitada");
    t.FieldByName("valor").SetAsString("99");
    int eventos = 0;
    t.BeforePost += [&](DataSet &) { ++eventos; };
    t.RefreshRecord({{QStringLiteral("VALOR"), Variant(Currency::fromString("12.30"))}});
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(rows(), (QStringList{"1:Ana digitada:12,3", "2:Bruno:0,01"}));
    t.CancelUpdates(); // nothing to undo: the refreshed values stay
    EXPECT_EQ(rows(), (QStringList{"1:Ana digitada:12,3", "2:Bruno:0,01"}));
    t.Insert();
    t.FieldByName("codigo").SetAsInteger(9);
    t.Post();
    EXPECT_THROW(t.RefreshRecord({}), EDatabaseError);
}

TEST_F(MemTableTest, ControlsHearChangesUnlessDisabled)
{
    int changes = 0;
    QObject::connect(&t, &DataSet::changed, [&](DataSetChange, Field *) { ++changes; });
    t.First();
    EXPECT_EQ(changes, 1);
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
    }
    EXPECT_EQ(changes, 1);
    t.EnableControls();
    EXPECT_EQ(changes, 2);
}

} // namespace

namespace {

// Two handlers on one event run in the order they were added; one whose
// context object is gone no longer runs; an Abort from the first stops the
// second and the post.
TEST_F(MemTableTest, AnEventRunsEachOfItsHandlersInOrder)
{
    QStringList log;
    t.BeforePost += [&](DataSet &d) {
        log << "base:" + d.FieldByName("nome").AsString();
        if (d.FieldByName("nome").AsString() == "recusado")
            throw Abort();
    };
    auto janela = std::make_unique<QObject>();
    t.BeforePost.Add(janela.get(), [&](DataSet &) { log << "janela"; });
    t.BeforePost += [&](DataSet &) { log << "última"; };

    t.First();
    t.Edit();
    t.FieldByName("nome").SetAsString("Ana Maria");
    t.Post();
    EXPECT_EQ(log, (QStringList{"base:Ana Maria", "janela", "última"}));

    log.clear();
    janela.reset();
    t.Edit();
    t.FieldByName("nome").SetAsString("recusado");
    EXPECT_THROW(t.Post(), Abort);
    EXPECT_EQ(log, QStringList{"base:recusado"});
    EXPECT_EQ(t.State(), DataSetState::Edit);
    t.Cancel();

    log.clear();
    t.Edit();
    t.FieldByName("nome").SetAsString("Ana");
    t.Post();
    EXPECT_EQ(log, (QStringList{"base:Ana", "última"}));
}

} // namespace
