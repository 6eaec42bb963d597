/*
 * Tests how raw jobs reach a folder or a CUPS queue, and how the printer object uses both the
 * dialog and the sender. Folder jobs go to temporary directories and are read back byte for byte,
 * including under two competing threads. The queue test needs a running scheduler and skips itself
 * without one. The last test follows one printer from an unopened document through set-up,
 * closing, raw sending and a refused job.
 */
#include "platform/matrix/MatrixPrinter.h"
#include "platform/matrix/MatrixSetupDialog.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/CupsFileQueue.h"

#include "platform/ui/tests/UiTestApp.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <thread>
#include <vector>

namespace {

// A file that cannot be opened reads as empty, so comparing it with a non-empty job fails the
// test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray Job("line\x1b\x0f one\r\n\x0c", 15);

TEST(RawPrintJob, FolderOutputWritesEachJobAsAFileOfItsOwn)
{
    QTemporaryDir dir;
    const RawJobResult a = SendRawJob(MatrixDestination::folder(dir.path()), Job, QStringLiteral("Boletos Bradesco"));
    // The dots and slashes of this title become '_', which keeps the file inside the folder, as
    // checked below.
    const RawJobResult b = SendRawJob(MatrixDestination::folder(dir.path()), "x", QStringLiteral("../../etc"));
    EXPECT_NE(a.path, b.path);
    EXPECT_EQ(QFileInfo(a.path).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(b.path).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(readFile(a.path), Job);
    EXPECT_TRUE(a.jobId.isEmpty());

    // A missing folder is refused and not created.
    EXPECT_THROW(SendRawJob(MatrixDestination::folder(dir.filePath("missing")), Job, "t"), Exception);
    EXPECT_THROW(SendRawJob(MatrixDestination{}, Job, "t"), Exception);
}

// Jobs of one title sent at the same moment (as two programs would) each
// get a file of their own, written whole; no temporary file is left.
TEST(RawPrintJob, JobsSentAtOnceToOneFolderNeverReplaceEachOther)
{
    QTemporaryDir dir;
    constexpr int PorLado = 40;
    std::vector<std::thread> lados;
    for (int lado = 0; lado < 2; ++lado)
        lados.emplace_back([&, lado] {
            // Each job ends in its own number, 0 to 39 on one side and 1000 to 1039 on the other,
            // so no two contents are equal.
            for (int i = 0; i < PorLado; ++i)
                SendRawJob(MatrixDestination::folder(dir.path()), Job + QByteArray::number(lado * 1000 + i),
                           QStringLiteral("Boletos"));
        });
    for (std::thread &t : lados)
        t.join();
    // Hidden files are listed too: a temporary file left behind would raise the count above 80.
    const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(arquivos.size(), 2 * PorLado) << arquivos.join(u' ').toStdString();
    QSet<QByteArray> conteudos;
    for (const QString &a : arquivos) {
        EXPECT_FALSE(a.startsWith(u'.')) << a.toStdString();
        conteudos.insert(readFile(QDir(dir.path()).filePath(a)));
    }
    // 80 different contents show that no job was lost, doubled or overwritten.
    EXPECT_EQ(conteudos.size(), 2 * PorLado);
}

// lp against a real scheduler with a file queue; without one, the folder road.
TEST(RawPrintJob, QueueTakesTheJobThroughLpOrRefusesIt)
{
    QString reason;
    auto cups = CupsFileQueue::start(QStringLiteral("matricial"), &reason);
    // Without a scheduler the test is skipped, not failed, and the reason is printed.
    if (!cups) {
        std::cout << "[ impressão ] sem fila CUPS (" << reason.toStdString()
                  << "): testada só a saída em pasta" << std::endl;
        GTEST_SKIP() << "no CUPS file queue: " << reason.toStdString();
    }
    std::cout << "[ impressão ] lp contra uma fila CUPS em arquivo" << std::endl;
    const RawJobResult r = SendRawJob(MatrixDestination::queue(QStringLiteral("matricial")), Job, QStringLiteral("Teste"));
    EXPECT_TRUE(r.jobId.startsWith(QStringLiteral("matricial-"))) << r.jobId.toStdString();
    // The bytes must arrive unchanged, control codes included, which is what the raw option passed
    // to lp is for.
    EXPECT_EQ(cups->waitForJob(r.jobId), Job);

    // Written as try and catch because the message is examined as well: it has to name the queue
    // that refused the job.
    try {
        SendRawJob(MatrixDestination::queue(QStringLiteral("nao_existe")), Job, QStringLiteral("Teste"));
        FAIL() << "a queue that does not exist took the job";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe"))) << e.what();
    }
    // The leading '-' is refused by sendToQueue itself, before lp is started.
    EXPECT_THROW(SendRawJob(MatrixDestination::queue(QStringLiteral("-h")), Job, "t"), Exception);
}

TEST(EscpMatrixPrinter, SetupDialogCancelsOrChangesTheDestinationAndCloseSendsOnce)
{
    uiTestApp();
    QTemporaryDir dir, other;
    EscpMatrixPrinter printer(MatrixDestination::folder(dir.path()));
    printer.setPageSetup({82, 24, 12, 6});
    // No document is open yet, so openDocument() throws.
    EXPECT_THROW(printer.write(1, 1, "x"), Exception);
    printer.open(QStringLiteral("Teste"));
    printer.write(1, 2, QStringLiteral("abc"));

    {
        // The hook answers in place of a user. With Cancel the printer must keep its old
        // destination, as checked after this block.
        ScopedModalHook hook([](ModalRequest &r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::Window);
            return ModalResult::Cancel;
        });
        EXPECT_FALSE(printer.setup());
    }
    EXPECT_EQ(printer.destination().name, dir.path());
    {
        ScopedModalHook hook([&](ModalRequest &r) {
            auto *d = qobject_cast<TF_ConfiguraImpressoraMatricial *>(r.window);
            EXPECT_NE(d, nullptr);
            EXPECT_EQ(d->E_Destino->Text(), dir.path());
            d->E_Destino->SetText(other.path());
            // Enter in the destination confirms, as "&OK" does.
            d->activateWindow();
            d->E_Destino->setFocus();
            QTest::keyClick(d->E_Destino, Qt::Key_Return);
            EXPECT_EQ(d->GetModalResult(), ModalResult::OK);
            // The hook answers Cancel, yet setup() must return true: the OK already set by the
            // Return key is the result that counts.
            return ModalResult::Cancel;
        });
        EXPECT_TRUE(printer.setup());
    }
    const RawJobResult job = printer.close();
    EXPECT_FALSE(printer.isOpen());
    EXPECT_EQ(QFileInfo(job.path).absolutePath(), QDir(other.path()).absolutePath());
    // 24 lines are \x18, and column 2 at 12 cpi is 1 * 5 = 5, sent as \x05\x00. The length is
    // given because of that NUL.
    EXPECT_EQ(readFile(job.path),
              QByteArray("\x1b@\x1b" "2\x1b" "C\x18\x1bM\x12\x1b$\x05\x00" "abc\r\n\x0c", 20));
    // The first close() dropped the document, so a second one has nothing to send and throws.
    EXPECT_THROW(printer.close(), Exception);

    // A text made elsewhere goes to the same destination unchanged.
    const RawJobResult raw = printer.sendRaw(Job, QStringLiteral("Dup"));
    EXPECT_EQ(readFile(raw.path), Job);
    EXPECT_EQ(printer.lastJob()->path, raw.path);

    // A refused job closes the document all the same.
    printer.setDestination(MatrixDestination::folder(dir.filePath("missing")));
    printer.open(QStringLiteral("Teste"));
    EXPECT_THROW(printer.close(), Exception);
    EXPECT_FALSE(printer.isOpen());
}

} // namespace
