#include "FakeReturnWindow.h"
#include "ReturnFixtures.h"

#include "payments/returns/ReturnDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DatabaseParams.h"

#include <gtest/gtest.h>

namespace {

// The host's window with its Q_LocalizaPagamento on the database.
class DatabaseWindow : public FakeReturnWindow
{
public:
    explicit DatabaseWindow(Database &db) : localiza_(db) {}
    std::optional<qint64> localizaPagamento(qint64 modalidade) override { return localiza_(modalidade); }

private:
    LocalizaPagamento localiza_;
};

class ReturnDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { db.SetParams(testsupport::databaseParams("ANA")); }

    const ReturnReaderEntry &entry(void (*reader)(ReturnContext &))
    {
        for (const ReturnReaderEntry &e : ReturnReaderRegistry())
            if (e.read == reader)
                return e;
        throw std::logic_error("reader not registered");
    }

    QString read(void (*reader)(ReturnContext &), const QString &fixture, int initialTipo = 0,
                 std::size_t lookupPiece = LookupPiece)
    {
        DatabaseWindow window(db);
        window.file = testData(fixture);
        window.tipo = initialTipo;
        ScopedModalHook hook([](ModalRequest &) { return ModalResult::OK; });
        ProcessarRetorno(entry(reader), db, window, lookupPiece);
        return window.text();
    }

    // Every row of the tables a reading could touch, as one digest.
    QString paymentTables()
    {
        Query q(db);
        q.SQL->SetText(QStringLiteral(R"(SELECT md5(string_agg(t, '|' ORDER BY t)) FROM (
            SELECT p::text AS t FROM kavro_fin.pagamento_eletronico p
            UNION ALL SELECT i::text FROM kavro_fin.item_pagamento_eletronico i
            UNION ALL SELECT x::text FROM kavro_fin.item_pagamento_transferencia x
            UNION ALL SELECT m::text FROM kavro_fin.titulo_pagar_modalidade m
            UNION ALL SELECT tp::text FROM kavro_fin.titulo_pagar tp) rows)"));
        q.Open();
        return q.Fields(0).AsString();
    }

    Database db{"Data_Base"};
};

class ReturnDatabaseFixture : public ReturnDatabaseTest, public ::testing::WithParamInterface<FixtureCase>
{
};

// The return files name the demo database's sent batches: read through the
// database look-ups they fill the window exactly as written by hand, with
// the numbers looked up after the file was read or while it is read (on a
// thread of their own, in pieces of one number or of the usual size), and
// the database is unchanged afterwards.
TEST_P(ReturnDatabaseFixture, MatchesTheDemoBatchesAndChangesNothing)
{
    const FixtureCase &c = GetParam();
    const QString before = paymentTables();
    const QString expected = readText(testData(QString::fromLatin1(c.expected)));
    for (std::size_t piece : {std::size_t(0), std::size_t(1), LookupPiece}) {
        SCOPED_TRACE(piece);
        const QString actual = read(c.reader, QString::fromLatin1(c.fixture), c.initialTipo, piece);
        EXPECT_TRUE(expected == actual) << firstDifference(expected, actual);
    }
    EXPECT_EQ(paymentTables(), before);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReturnDatabaseFixture, ::testing::ValuesIn(Fixtures),
                         [](const auto &info) { return std::string(info.param.name); });

// Once the host has taken the returns (retorno 'O'), reading the same file
// again finds nothing for those items and transfers; the others keep their IDs.
TEST_F(ReturnDatabaseTest, ItemsAndTransfersAlreadyReturnedAreLeftOut)
{
    testsupport::execAdmin(R"(
        UPDATE kavro_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento IN (7601, 7620);
        UPDATE kavro_fin.item_pagamento_transferencia SET retorno = 'O' WHERE id_item_pagamento_transf = 7901;
        UPDATE kavro_fin.item_pagamento_eletronico SET retorno = 'N' WHERE sequencial_item_pagamento = 7603;
    )");
    const QStringList febraban = read(ProcessarRetornoCNAB240, QStringLiteral("cnab240_febraban.ret")).split(u'\n');
    QStringList ids;
    for (const QString &line : febraban.mid(5))
        if (!line.isEmpty())
            ids << line.section(u'|', 0, 0) + u':' + line.section(u'|', 22, 22);
    EXPECT_EQ(ids, (QStringList{"3:5602", "4:5603", "5:5604"}));

    const QStringList hsbc = read(ProcessarRetornoHSBC, QStringLiteral("hsbc_pagamentos.ret")).split(u'\n');
    EXPECT_EQ(hsbc.size(), 5 + 1 + 1); // the header lines, the row of item 7621, the final line end
    EXPECT_TRUE(hsbc.value(5).startsWith(QStringLiteral("2|REJEITADO|"))) << hsbc.value(5).toStdString();
    testsupport::execAdmin(
        "UPDATE kavro_fin.item_pagamento_eletronico SET retorno = NULL WHERE sequencial_item_pagamento IN (7601, 7603, 7620);"
        "UPDATE kavro_fin.item_pagamento_transferencia SET retorno = NULL WHERE id_item_pagamento_transf = 7901;");
}

// The tracked payment of the PagFor file is found by its tracking code, and its
// number is the item that paid the modality; with no such item it is "0".
TEST_F(ReturnDatabaseTest, TrackedPaymentNumberComesFromTheItemThatPaidTheModality)
{
    auto numeroPagamento = [this] {
        const QStringList lines = read(ProcessarRetornoBradesco, QStringLiteral("pagfor_pagamentos.ret")).split(u'\n');
        for (const QString &line : lines)
            if (line.section(u'|', 22, 22) == QLatin1String("CT-8813"))
                return line.section(u'|', 10, 10);
        return QStringLiteral("(no row)");
    };
    EXPECT_EQ(numeroPagamento(), QStringLiteral("7626"));
    testsupport::execAdmin("UPDATE kavro_fin.item_pagamento_eletronico SET id_titulo_pagar_modalidade = NULL "
                           "WHERE sequencial_item_pagamento = 7626");
    EXPECT_EQ(numeroPagamento(), QStringLiteral("0"));
    testsupport::execAdmin("UPDATE kavro_fin.item_pagamento_eletronico SET id_titulo_pagar_modalidade = 5626 "
                           "WHERE sequencial_item_pagamento = 7626");
}

// The numbers of a whole file are looked up together, each kind bound as one
// array: the answers come back in the keys' order, repeated keys answered
// alike; numbers that are not numbers, items already returned and unknown
// codes are no match, and what a file writes is never part of the SQL.
TEST_F(ReturnDatabaseTest, LooksUpAWholeFileInOneStatementPerKind)
{
    EXPECT_TRUE(ReturnDatabaseLookups::itemStatement({"/*PRG #8027*/", true})
                    .startsWith(QStringLiteral("SELECT /*PRG #8027*/ I.sequencial_item_pagamento AS CHAVE,\n       I.sequencial_titulo_pagar,")));
    EXPECT_FALSE(ReturnDatabaseLookups::itemStatement({"/*PRG# 7327*/", false}).contains("sequencial_titulo_pagar"));
    EXPECT_TRUE(ReturnDatabaseLookups::itemStatement({"", true}).startsWith(QStringLiteral("SELECT I.sequencial_item_pagamento")));

    using K = ReturnKey::Kind;
    const std::vector<ReturnKey> keys = {
        {K::Item, "7601"},         {K::Transfer, "7902"},   {K::Item, "7605"}, // returned
        {K::Item, "7602"},         {K::Item, "7601"},       {K::Item, "99999999999999999999"},
        {K::Item, "12x"},          {K::Item, "007601"},     {K::TrackingCode, "BRD000000012345"},
        {K::TrackingCode, "X', '1'); DROP TABLE kavro_fin.item_pagamento_eletronico; --\"{,}"},
        {K::Transfer, "7999"},
    };
    ReturnDatabaseLookups lookups(db, {"/*PRG #8027*/", true});
    const std::vector<std::optional<ReturnMatch>> found = lookups.find(keys);
    ASSERT_EQ(found.size(), keys.size());
    EXPECT_EQ(found[0]->sequencialTituloPagar, std::optional<qint64>(5601));
    EXPECT_EQ(found[1]->idItemPagamentoTransf, std::optional<qint64>(7902));
    EXPECT_FALSE(found[2].has_value());
    EXPECT_EQ(found[3]->idTituloPagarModalidade, std::optional<qint64>(5602));
    EXPECT_EQ(found[4]->sequencialTituloPagar, std::optional<qint64>(5601));
    EXPECT_FALSE(found[5].has_value());
    EXPECT_FALSE(found[6].has_value());
    EXPECT_FALSE(found[7].has_value()); // keys come without leading zeros
    EXPECT_EQ(found[8]->idTituloPagarModalidade, std::optional<qint64>(5626));
    EXPECT_FALSE(found[9].has_value());
    EXPECT_FALSE(found[10].has_value());
    EXPECT_TRUE(lookups.find({}).empty());

    Query q(db);
    q.SQL->SetText(QStringLiteral("SELECT count(*) FROM kavro_fin.item_pagamento_eletronico"));
    q.Open();
    EXPECT_GT(q.Fields(0).AsInteger(), 0);
}

} // namespace
