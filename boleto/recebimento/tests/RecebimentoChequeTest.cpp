/*
 * Checks ConfirmaRecebimentoCheques without any window: a fake settlement supplies the lists of
 * titles and cheques and counts the write-offs it is asked to run. A test places titles and
 * cheques in the database, opens the settlement so that its lists are read, and confirms. The
 * outcome is judged by the receipt and link rows added, by the messages and by whether a
 * transaction is still open. The cases cover a normal confirmation, totals that differ, a failing
 * insert, a title settled by someone else and a review run.
 */
#include "boleto/recebimento/tests/RecebimentoFalso.h"
#include "boleto/recebimento/RecebimentoCheque.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"

namespace {

class RecebimentoChequeTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Counted before the test writes anything, so that novas() can leave out rows already in
        // the tables.
        antes = contagens();
        // Cheques inserted later take higher numbers from this same sequence, which tells them
        // apart from older ones.
        ultima = valor("SELECT NEXTVAL('kavro_fin.sq_cheque_pre')").toInt();
        j = std::make_unique<RecebimentoFalso>(ultima);
    }
    void TearDown() override
    {
        j.reset();
        ExecutaNaSessao("DELETE FROM KAVRO_FIN.WORK_RECEBIMENTO_LINHAS");
        DesfazRecebimentosDemo();
        DataBaseTest::TearDown();
    }
    // A cheque saved by the cheque editor in this run.
    void cheque(const char *valorCheque)
    {
        // Runs in the session's own connection, so a cheque inserted after StartTransaction
        // belongs to the run and disappears with its rollback.
        ExecutaNaSessao(QStringLiteral("INSERT INTO KAVRO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_BANCO, "
                            "CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, CODIGO_CLIENTE, VALOR) VALUES "
                            "(NEXTVAL('kavro_fin.sq_cheque_pre'), 1, 341, '1234', '012345', '000123', 9001, %1)")
                 .arg(QString::fromLatin1(valorCheque)));
    }
    void abre() { j->abre(); }
    QString contagens()
    {
        return valor("SELECT (SELECT COUNT(*) FROM kavro_fin.recebimento_titulo_cheque) || '/' || "
                     "(SELECT COUNT(*) FROM kavro_fin.link_recebimento_cheque)");
    }
    // Receipt and link rows written since the test began.
    QString novas()
    {
        // Receipts and links are subtracted separately: from "4/7" to "5/10" gives "1/3".
        const QStringList a = antes.split(u'/'), d = contagens().split(u'/');
        return QStringLiteral("%1/%2").arg(d[0].toInt() - a[0].toInt()).arg(d[1].toInt() - a[1].toInt());
    }

    int ultima = 0;
    std::unique_ptr<RecebimentoFalso> j;
    QString antes;
};

// The cheques add up to the title, 100.00 + 100.00 + 150.25 = 350.25. Receipts follow the titles
// and links follow each pair of title and cheque, so 1 title with 3 cheques gives 1/3.
TEST_F(RecebimentoChequeTest, OneTitleWithThreeChequesGivesOneReceiptAndThreeLinks)
{
    TituloNaLiquidacao(68802, "350.25");
    cheque("100.00");
    cheque("100.00");
    cheque("150.25");
    abre();
    db->StartTransaction();
    ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("N"));
    // The transaction opened by the test is ended by the confirmation itself.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(j->baixas, 1);
    EXPECT_EQ(j->gravadas, 1);
    EXPECT_EQ(novas(), "1/3");
    EXPECT_EQ(valor("SELECT sequencial_titulo_receber || ' ' || valor_liquido || ' ' || acrescimo1 || ' ' || "
                    "codigo_tipo_baixa || ' ' || data FROM kavro_fin.recebimento_titulo_cheque "
                    "ORDER BY id_recebimento_titulo_cheque DESC LIMIT 1"),
              "68802 350.25 0.00 21 2026-12-17 09:30:00");
    // The current rows stay where they were.
    EXPECT_EQ(j->titulos.RecNo(), 1);
}

// Two titles with one cheque give 2 receipts and 2 x 1 = 2 links, both links to the same cheque.
TEST_F(RecebimentoChequeTest, TwoTitlesWithOneChequeGiveTwoReceiptsAndTwoLinks)
{
    TituloNaLiquidacao(68802, "350.25");
    TituloNaLiquidacao(68803, "149.75");
    cheque("500.00");
    abre();
    ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("N"));
    EXPECT_EQ(j->baixas, 1);
    EXPECT_EQ(novas(), "2/2");
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT l.sequencial_cheque_pre) FROM kavro_fin.link_recebimento_cheque l "
                    "WHERE l.sequencial_cheque_pre > " + QString::number(ultima)),
              "1");
}

TEST_F(RecebimentoChequeTest, TotalsThatDifferByACentRecordNothing)
{
    TituloNaLiquidacao(68802, "350.25");
    cheque("350.24");
    abre();
    db->StartTransaction();
    // Different totals end in Abort after the message, whereas a title already settled makes the
    // function return false.
    EXPECT_THROW(ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("N")), Abort);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], "Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                            "Processamento Cancelado.");
    // The run's transaction stays open for the clerk to fix the cheques.
    EXPECT_TRUE(db->InTransaction());
    // The transaction was left open on purpose, so the test has to end it.
    db->Rollback();
    EXPECT_EQ(j->baixas, 0);
    EXPECT_EQ(novas(), "0/0");
}

TEST_F(RecebimentoChequeTest, AFailingInsertRollsBackEveryRowAndRunsNoWriteOff)
{
    TituloNaLiquidacao(68802, "350.25");
    TituloNaLiquidacao(68803, "149.75");
    cheque("500.00");
    // The lists are read before the cheque is deleted. Both totals are still 500.00, so the
    // confirmation passes that check and fails only when it writes.
    abre();
    // The cheque vanished meanwhile: its link cannot be written (second title's link fails too).
    ExecutaNaSessao(QStringLiteral("DELETE FROM KAVRO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE > %1").arg(ultima));
    EXPECT_ANY_THROW(ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("N")));
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(j->baixas, 0);
    EXPECT_EQ(novas(), "0/0");
}

// Another clerk settled the title while this one typed the cheques: the
// confirmation locks the titles, finds it settled, rolls the whole run back
// (the typed cheque with it), tells the clerk which title and reads the list
// again; nothing is received twice.
TEST_F(RecebimentoChequeTest, ATitleSettledMeanwhileByAnotherClerkIsRefusedAndTheRunRolledBack)
{
    TituloNaLiquidacao(68802, "350.25");
    TituloNaLiquidacao(68803, "149.75");
    abre();
    db->StartTransaction();
    cheque("500.00");
    // The list was opened before the cheque existed, so it is read again; otherwise the totals
    // would not match.
    j->cheques.Close();
    j->cheques.Open();
    // Written outside the run's transaction, as another clerk's receipt would be. The rollback
    // does not touch it, which is why the test deletes it at the end.
    testsupport::execAdmin("INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, codigo_tipo_baixa, "
                           "valor_bruto, valor_liquido, data) VALUES (68803, 41, 149.75, 149.75, '2026-12-17 09:00')");
    EXPECT_FALSE(ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("N")));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Título(s) já liquidado(s) por outro usuário: 8803-1. "
                                                    "Nenhum recebimento foi gravado.")});
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(j->baixas, 1); // the list read again
    EXPECT_EQ(j->gravadas, 0);
    EXPECT_EQ(novas(), "0/0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre > " + QString::number(ultima)),
              "0");
    // The title nobody else settled must be left untouched: no amount received and no settlement
    // date.
    EXPECT_EQ(valor("SELECT (COALESCE(valor_recebido, 0) = 0) || ' ' || (data_baixa IS NULL) FROM kavro_fin.titulo_receber "
                    "WHERE sequencial_titulo_receber = 68802"),
              "true true");
    testsupport::execAdmin("DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber = 68803");
}

TEST_F(RecebimentoChequeTest, AReviewRunRecordsNoReceiptButRunsTheWriteOff)
{
    TituloNaLiquidacao(68802, "350.25");
    cheque("350.25");
    abre();
    ConfirmaRecebimentoCheques(*j, *db, QStringLiteral("A"));
    EXPECT_EQ(j->baixas, 1);
    EXPECT_EQ(j->gravadas, 0);
    // The cheque itself was inserted by the test; these counts cover receipts and links only.
    EXPECT_EQ(novas(), "0/0");
}

} // namespace
