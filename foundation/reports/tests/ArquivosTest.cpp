/*
 * Exercises opening, printing, naming, storing and merging of files, mostly with the desktop
 * launcher replaced by a recorder. SetUp installs a function that appends the program and its
 * arguments to chamadas and reports success; TearDown puts the earlier executor back. Two tests
 * bring the earlier executor back themselves to run real processes, then reinstall the recorder.
 * Merging is checked by reading the resulting PDF with pdfinfo and pdftotext.
 */
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/types/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The installed recorder captures this, so it has to be uninstalled in TearDown, before the
// fixture object and its chamadas list are destroyed.
class ArquivosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        // The call returns the executor it replaces; keeping that value is what makes the
        // restoration possible.
        anterior = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            chamadas << (QStringList{programa} + argumentos);
            return true;
        });
    }
    void TearDown() override { DefineExecutorDesktop(anterior); }

    // Creates the file inside dir and returns its full path. The content is flushed when the local
    // QFile is destroyed on return, so callers find it complete on disk.
    QString cria(const QString &nome, const QByteArray &conteudo = "x")
    {
        QFile arquivo(dir.filePath(nome));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(conteudo);
        return arquivo.fileName();
    }

    ExecutorDesktop anterior;
    QList<QStringList> chamadas;
    QTemporaryDir dir;
};

TEST_F(ArquivosTest, DocumentsAreOpenedAndPrintedThroughTheDesktopButNeverRun)
{
    EXPECT_FALSE(AbreArquivo(dir.filePath(QStringLiteral("nao-existe.pdf"))));
    EXPECT_FALSE(ImprimeArquivo(dir.filePath(QStringLiteral("nao-existe.pdf"))));
    EXPECT_TRUE(chamadas.isEmpty());

    const QString boleto = cria(QStringLiteral("boleto.pdf"));
    EXPECT_TRUE(AbreArquivo(boleto));
    EXPECT_TRUE(ImprimeArquivo(boleto));
    // The -- ends option parsing in lp, so a file name beginning with a dash would still be taken
    // as a file.
    EXPECT_EQ(chamadas, (QList<QStringList>{{QStringLiteral("xdg-open"), boleto},
                                            {QStringLiteral("lp"), QStringLiteral("--"), boleto}}));

    chamadas.clear();
    // The name contains .pdf but ends in .sh, and the owner may execute it. This file, the
    // launcher entry and a plain directory must all be refused before the executor is reached,
    // which the empty chamadas confirms.
    const QString programa = cria(QStringLiteral("relatorio.pdf.sh"), "#!/bin/sh\n");
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lancador = cria(QStringLiteral("abrir.desktop"), "[Desktop Entry]\nExec=xterm\n");
    EXPECT_FALSE(AbreArquivo(programa));
    EXPECT_FALSE(AbreArquivo(lancador));
    EXPECT_FALSE(AbreArquivo(dir.path()));
    EXPECT_TRUE(chamadas.isEmpty());
}

// lp for real: a queue that does not exist refuses the job, and the print
// says so.
TEST_F(ArquivosTest, APrintThatLpRefusesIsFalse)
{
    // From here the call goes to the real executor, and gravador holds the recorder until the end
    // of the test.
    const ExecutorDesktop gravador = DefineExecutorDesktop(anterior);
    const QString boleto = cria(QStringLiteral("boleto.pdf"), "%PDF-1.4\n%%EOF\n");
    EXPECT_FALSE(ImprimeArquivo(boleto, QStringLiteral("fila-que-nao-existe"), 1));
    DefineExecutorDesktop(gravador);
}

// The desktop's opener for real, as the PATH finds it: none at all, one that
// finds no program for the file (xdg-open's status 3), one that handed the
// file over, and one that keeps running with the viewer it started.
TEST_F(ArquivosTest, ADocumentNoProgramOpensIsFalse)
{
    const ExecutorDesktop gravador = DefineExecutorDesktop(anterior);
    const QByteArray caminho = qgetenv("PATH");
    const QString boleto = cria(QStringLiteral("boleto.pdf"), "%PDF-1.4\n%%EOF\n");
    const struct {
        const char *abridor; // the script xdg-open; null: no xdg-open on the PATH
        bool aberto;
    } casos[] = {
        {nullptr, false},
        {"echo 'xdg-open: no method available for opening' >&2; exit 3", false},
        {"exit 0", true},
        {"exec /bin/sleep 4", true},
    };
    for (const auto &caso : casos) {
        // A fresh folder becomes the whole PATH for each case, so the only xdg-open that can be
        // found is the script written here, or none in the null case. That is also why the last
        // script names /bin/sleep by its absolute path.
        QTemporaryDir pasta;
        if (caso.abridor) {
            QFile script(pasta.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + caso.abridor + "\n");
            // Closing flushes the script text to disk before the opener can be started.
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(pasta.path()));
        EXPECT_EQ(AbreArquivo(boleto), caso.aberto) << (caso.abridor ? caso.abridor : "sem xdg-open");
        // Put back within each round, so neither the next case nor a later test sees the reduced
        // PATH. The ASSERT above runs before the change, so leaving early there cannot leak it
        // either.
        qputenv("PATH", caminho);
    }
    DefineExecutorDesktop(gravador);
    EXPECT_EQ(MensagemFalhaAbertura(boleto),
              QStringLiteral("Não foi possível abrir o documento %1. Verifique se há um programa instalado para visualizá-lo.")
                  .arg(QFileInfo(boleto).absoluteFilePath()));
}

TEST_F(ArquivosTest, StoredNamesKeepOnlyTheirBaseNameInAPrivateFolder)
{
    const QString pasta = RetornaDiretorioPrivado();
    EXPECT_TRUE(pasta.startsWith(RetornaDiretorioTemporario()));
    EXPECT_TRUE(pasta.endsWith(QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(pasta).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    struct Caso {
        const char *armazenado;
        const char *nome;
    };
    // Both kinds of slash count as separators, on Linux too: C:\Temp\NF 123.xml is reduced to NF
    // 123.xml, and ../../etc/passwd to passwd inside the private folder.
    const Caso casos[] = {
        {"boleto.pdf", "boleto.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Temp\\NF 123.xml", "NF 123.xml"},
        {"/tmp/outro/anexo.png", "anexo.png"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(CaminhoArquivoPrivado(QString::fromUtf8(caso.armazenado)), pasta + QString::fromUtf8(caso.nome))
            << caso.armazenado;
    // A last component of .. names no file; joined to the folder it would point to its parent, so
    // an exception is expected instead of a path.
    EXPECT_THROW(CaminhoArquivoPrivado(QStringLiteral("anexos/..")), Exception);

    // Stored content lands there, for the user alone, and opens from there.
    const QString gravado = GravaArquivoPrivado(QStringLiteral("..\\..\\nota fiscal.pdf"), "%PDF-1.4");
    EXPECT_EQ(gravado, pasta + QStringLiteral("nota fiscal.pdf"));
    EXPECT_EQ(QFileInfo(gravado).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(AbreArquivo(gravado));
    EXPECT_EQ(chamadas.value(0), (QStringList{QStringLiteral("xdg-open"), gravado}));
    // The private folder lies outside dir, so the temporary directory's own clean-up does not
    // remove this file.
    QFile::remove(gravado);
    EXPECT_THROW(CaminhoArquivoPrivado(QStringLiteral("  ")), Exception);
}

TEST_F(ArquivosTest, FoldersFollowTheXdgPlaces)
{
    EXPECT_TRUE(RetornaDiretorioTemporario().endsWith(QLatin1Char('/')));
    EXPECT_EQ(RetornaPastaEspecial(CSIDL_PROFILE), QDir::homePath());
    // A folder number that is not recognised gives an empty string, not an exception.
    EXPECT_EQ(RetornaPastaEspecial(0x7777), QString());
    EXPECT_FALSE(RetornaPastaDadosComuns().isEmpty());
    EXPECT_NE(RetornaPastaDadosComuns(), RetornaPastaEspecial(CSIDL_LOCAL_APPDATA));
    EXPECT_TRUE(VerificaDLLDisponivel(QStringLiteral("libc.so.6")));
    EXPECT_FALSE(VerificaDLLDisponivel(QStringLiteral("PDFSplitMerge.DLL")));
}

TEST_F(ArquivosTest, MergedPdfHoldsThePagesOfBothFilesInOrder)
{
    // Writes a PDF with one page per text: each row prints a detail band 270 mm high, and two of
    // those cannot share a page of 297 mm. The report only points to fonte, so the export has to
    // finish before the lambda returns.
    auto gera = [&](const QString &nome, const QStringList &paginas) {
        TableRows linhas({QStringLiteral("T")}, {});
        std::vector<std::vector<QVariant>> valores;
        for (const QString &p : paginas)
            valores.push_back({p});
        TableRows fonte({QStringLiteral("T")}, valores);
        Report relatorio;
        relatorio.source = &fonte;
        relatorio.addBand(ReportBandType::Detail, 270)->addField(QStringLiteral("T"), 0, 0, 100, 8);
        relatorio.exportPdf(dir.filePath(nome));
        return dir.filePath(nome);
    };
    const QString a = gera(QStringLiteral("a.pdf"), {QStringLiteral("Primeiro boleto")});
    const QString b = gera(QStringLiteral("b.pdf"), {QStringLiteral("Segundo boleto"), QStringLiteral("Terceiro boleto")});

    // One page from a and two from b give the three pages checked below. The subfolder in the
    // requested name is dropped, as for stored names.
    const QString mesclado = MesclaArquivosPDF({a, b}, QStringLiteral("subpasta/mesclado-teste.pdf"));
    // In the private folder, for the user alone (never in the shared temporary folder).
    EXPECT_EQ(mesclado, RetornaDiretorioPrivado() + QStringLiteral("mesclado-teste.pdf"));
    EXPECT_EQ(QFileInfo(mesclado).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {mesclado}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const QString texto = runTool(QStringLiteral("pdftotext"), {mesclado, QStringLiteral("-")});
    // indexOf gives -1 for a missing text, so p1 at 0 or more followed by strictly growing
    // positions shows that all three texts are present and that a comes before b.
    const qsizetype p1 = texto.indexOf(QStringLiteral("Primeiro boleto"));
    const qsizetype p2 = texto.indexOf(QStringLiteral("Segundo boleto"));
    const qsizetype p3 = texto.indexOf(QStringLiteral("Terceiro boleto"));
    EXPECT_GE(p1, 0);
    EXPECT_GT(p2, p1);
    EXPECT_GT(p3, p2);
    QFile::remove(mesclado);

    // A missing input makes the whole merge throw; it is not skipped to produce a shorter
    // document.
    EXPECT_THROW(MesclaArquivosPDF({a, dir.filePath(QStringLiteral("falta.pdf"))}, QStringLiteral("x-teste.pdf")),
                 Exception);
}

} // namespace
