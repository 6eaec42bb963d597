#include "FakeReturnWindow.h"
#include "ReturnFixtures.h"

#include "host/ReturnWindow.h"
#include "payments/returns/ReturnDatabase.h"
#include "platform/db/Database.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/HostProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using testsupport::HostRun;

HostRun runHost(const QString &exportName, const QString &file)
{
    return testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"),
                                 testsupport::hostServer(), QStringLiteral("--user"), QStringLiteral("ANA"),
                                 QStringLiteral("--export"), exportName, QStringLiteral("--arquivo"), file});
}

QString exportOf(void (*reader)(ReturnContext &))
{
    for (const ReturnReaderEntry &e : ReturnReaderRegistry())
        if (e.read == reader)
            return QString::fromLatin1(e.exportName);
    return {};
}

class ReturnExportFromHost : public ::testing::TestWithParam<FixtureCase>
{
};

// valtrino-host --export ex_processar_retorno_... --arquivo FILE: the library's
// export reads the file into the host's window, which prints its caption,
// TipoConfirmacao, button and result rows. A caption the reader leaves alone
// is the host's empty one.
TEST_P(ReturnExportFromHost, PrintsTheWindowTheExportLeaves)
{
    const FixtureCase &c = GetParam();
    const HostRun run = runHost(exportOf(c.reader), testData(QString::fromLatin1(c.fixture)));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QString expected = readText(testData(QString::fromLatin1(c.expected)));
    expected.replace(QStringLiteral("Label8: (inalterado)\n"), QStringLiteral("Label8: \n"));
    EXPECT_TRUE(expected == run.out) << firstDifference(expected, run.out);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReturnExportFromHost, ::testing::ValuesIn(Fixtures),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReturnExportFromHostRefusal, ARemittanceFileShowsTheWarningAndEndsAsCancelled)
{
    const HostRun run = runHost(QStringLiteral("ex_processar_retorno_bradesco"), testData("pagfor_remessa.ret"));
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QStringLiteral("Mensagem: Atenção! Não pode ser processado no Retorno um arquivo de Remessa!\n"));
}

// A file a clerk may give by mistake ends with the host's message on the
// error output and code 1, before the export reads anything.
TEST(ReturnExportFromHostRefusal, AFileThatIsNoBankFileEndsWithTheHostsMessage)
{
    QTemporaryDir pasta;
    const QString vazio = pasta.filePath(QStringLiteral("vazio.ret"));
    const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
    QFile(vazio).open(QIODevice::WriteOnly);
    QFile arquivoPdf(pdf);
    ASSERT_TRUE(arquivoPdf.open(QIODevice::WriteOnly));
    const char conteudoPdf[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 4 >>\nstream\n\x78\x9C\x03\x00\nendstream\n";
    arquivoPdf.write(conteudoPdf, sizeof conteudoPdf - 1);
    arquivoPdf.close();
    const QString inexistente = pasta.filePath(QStringLiteral("nao_existe.ret"));
    const QString fifo = pasta.filePath(QStringLiteral("retorno.fifo")); // would hold a reader until a writer came
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char *nome;
        QString arquivo;
        QString mensagem;
    } casos[] = {
        {"inexistente", inexistente, QStringLiteral("O arquivo de retorno %1 não existe.").arg(inexistente)},
        {"pasta", pasta.path(), QStringLiteral("%1 é uma pasta, não um arquivo de retorno.").arg(pasta.path())},
        {"vazio", vazio, QStringLiteral("O arquivo de retorno %1 está vazio.").arg(vazio)},
        {"pdf", pdf, QStringLiteral("O arquivo %1 não é um arquivo de retorno do banco: não é um arquivo de texto.").arg(pdf)},
        {"fifo", fifo, QStringLiteral("%1 é um FIFO (pipe), não um arquivo comum: não pode ser lido.").arg(fifo)},
    };
    for (const auto &c : casos) {
        const HostRun run = runHost(QStringLiteral("ex_processar_retorno_itau"), c.arquivo);
        EXPECT_EQ(run.exitCode, 1) << c.nome;
        EXPECT_EQ(run.out, QString()) << c.nome;
        EXPECT_TRUE(run.err.contains(c.mensagem)) << c.nome << ": " << run.err.toStdString();
    }
}

// The host's window driven as a user does: file name typed, "Ler Arquivo"
// pressed; the grid shows the rows, the list the first row's occurrence
// descriptions, and the button follows the reading.
TEST(ReturnWindowOfTheHost, ReadsTheFileTheUserGivesAndListsTheOccurrences)
{
    Database db(QStringLiteral("Data_Base"));
    db.SetParams(testsupport::databaseParams("ANA"));
    db.Open();
    ReturnWindow window(db.Handle(), [](TF_Processar_Retorno **janela) { ProcessarRetornoHost("ex_processar_retorno_cnab240", janela); });
    window.Edit2->setText(testData("cnab240_febraban.ret"));
    EXPECT_FALSE(window.b_processa->isEnabled());
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("&Ler Arquivo"))
            button->click();
    EXPECT_TRUE(window.b_processa->isEnabled());
    const auto *grid = window.findChild<QTableWidget *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 4);
    const auto *ocorrencias = window.findChild<QListWidget *>();
    ASSERT_NE(ocorrencias, nullptr);
    ASSERT_EQ(ocorrencias->count(), 1);
    EXPECT_EQ(ocorrencias->item(0)->text(), QStringLiteral("00 - Crédito ou débito efetivado"));
    EXPECT_EQ(window.text(), readText(testData("cnab240_febraban.expected")).replace(
                                 QStringLiteral("(inalterado)"), QStringLiteral("Confirmação de Pagamentos")));
    // The grid's titles are the clerk's words; "Processa Retorno" says what the reading holds.
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Situação"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Favorecido"));
    EXPECT_FALSE(window.b_processa->toolTip().isEmpty());
    EXPECT_EQ(window.ResumoProcessamento().section(u'\n', 0, 0),
              QStringLiteral("Retorno lido: 2 pagamento(s) confirmado(s), 1 rejeitado(s) e 1 sem situação."));
}

// A file of many details fills the host's window, its rows made and packed
// on several threads, with what the test window gathers row by row: the same
// rows in the file's order, the same findings in order, the same count of
// details without a payment.
TEST(ReturnWindowOfTheHost, ALargeFileHoldsWhatTheRowsReadOneByOneHold)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("grande.ret"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const auto linha = [&f](std::initializer_list<std::pair<int, QString>> campos) {
            QString texto(240, u' ');
            for (const auto &[posicao, valor] : campos)
                texto.replace(posicao - 1, valor.size(), valor);
            f.write(texto.toLatin1() + "\r\n");
        };
        constexpr int Detalhes = 9000;
        linha({{1, "1040000"}, {8, "0"}, {143, "2"}});
        linha({{1, "1040001"}, {8, "1C20"}, {12, "01"}});
        for (int i = 1; i <= Detalhes; ++i) {
            // Every 1,000th number followed by a digit of the bank's own (a finding).
            const QString numero = i % 1000 ? QStringLiteral("%1").arg(i, 20, 10, QLatin1Char('0'))
                                            : QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')) + QString(13, u' ') + u'7';
            linha({{1, "1040001"}, {8, "3"}, {9, QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0'))}, {14, "A000"},
                   {21, "341015001000000023456 7FORNECEDOR " + QString::number(i % 97)}, {74, numero},
                   {94, "21122026BRL"}, {120, QStringLiteral("%1").arg(1000 + i, 15, 10, QLatin1Char('0'))},
                   {155, "21122026"}, {163, QStringLiteral("%1").arg(1000 + i, 15, 10, QLatin1Char('0'))},
                   {231, i % 10 ? "00" : "AG"}});
        }
        linha({{1, "1040001"}, {8, "5"}, {18, QStringLiteral("%1").arg(Detalhes + 2, 6, 10, QLatin1Char('0'))}});
        linha({{1, "1049999"}, {8, "9"}, {18, QStringLiteral("000001%1").arg(Detalhes + 4, 6, 10, QLatin1Char('0'))}});
    }
    // Every item found but those of numbers ending in 7.
    struct QuaseTodos : ReturnLookupsByKey {
        std::optional<ReturnMatch> item(const QString &n) override
        {
            if (n.endsWith(u'7'))
                return std::nullopt;
            return ReturnMatch{n.toLongLong(), n.toLongLong() + 50000, {}};
        }
        std::optional<ReturnMatch> transfer(const QString &) override { return std::nullopt; }
        std::optional<ReturnMatch> trackingCode(const QString &) override { return std::nullopt; }
    };
    FakeReturnWindow umPorUm;
    umPorUm.file = arquivo;
    {
        QuaseTodos consultas;
        ReturnContext contexto{umPorUm, consultas};
        ProcessarRetornoCNAB240(contexto);
    }
    ASSERT_EQ(umPorUm.avisos.size(), 9);
    ASSERT_EQ(umPorUm.semPagamento, std::optional<int>(900));

    Database db(QStringLiteral("Data_Base"));
    db.SetParams(testsupport::databaseParams("ANA"));
    db.Open();
    ReturnWindow janela(db.Handle(), nullptr);
    janela.Edit2->setText(arquivo);
    QuaseTodos consultas;
    ReturnContext contexto{janela, consultas};
    ProcessarRetornoCNAB240(contexto);
    EXPECT_EQ(janela.Q_Retorno.RecordCount(), 8100);
    const QString esperado = umPorUm.text(), lido = janela.text();
    EXPECT_TRUE(esperado == lido) << firstDifference(esperado, lido);
}

} // namespace
