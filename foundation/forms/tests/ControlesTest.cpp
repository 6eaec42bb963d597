/*
 * Checks helper functions that act on a whole window, dataset, toolbar or grid, each through the
 * state it leaves behind. Most tests build a small window or an in-memory table, call the helper
 * and compare the result. The grid exports go further: a modal hook plays the user in the save
 * dialog and the questions, and the written file is then read back with another program. The
 * application object has to exist before a test builds its widgets, which the fixture sees to.
 */
#include "foundation/forms/U_Controles.h"
#include "foundation/reports/LibreOffice.h"

#include "platform/db/MemTable.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/tests/UiTestApp.h"

#include "platform/types/Exception.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An edit class of a window's own: the helpers leave it alone.
class EditProprio : public Edit
{
    Q_OBJECT
public:
    using Edit::Edit;
};

class ControlesTest : public ::testing::Test
{
protected:
    // Qt refuses to construct a QWidget before the application object exists, so it is obtained
    // ahead of each test body.
    void SetUp() override { uiTestApp(); }
};

TEST_F(ControlesTest, EditingSwitchSkipsSingleChildPanelsAndForeignClasses)
{
    QWidget janela;
    auto *e1 = new Edit(&janela, "E1");
    auto *proprio = new EditProprio(&janela, "E2");
    auto *painel = new Panel(&janela, "Painel_Um");
    auto *dentro = new Edit(painel, "E3");
    // With two children this panel is entered, and both E4 and M1 are reached; Painel_Um holds
    // just E3.
    auto *painel2 = new Panel(&janela, "Painel_Dois");
    auto *a = new Edit(painel2, "E4");
    auto *m = new Memo(painel2, "M1");
    HabilitaEdicaoControles(&janela, false);
    EXPECT_TRUE(e1->isReadOnly());
    // ClickFocus takes the edit out of the Tab order but still lets the mouse place the cursor in
    // it, for instance to select and copy text.
    EXPECT_EQ(e1->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(proprio->isReadOnly());
    EXPECT_FALSE(dentro->isReadOnly()); // a panel with one child is not entered
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_TRUE(m->isReadOnly());
    EXPECT_NE(m->focusPolicy(), Qt::ClickFocus); // memos keep their tab stop
    HabilitaEdicaoControles(&janela, true);
    EXPECT_FALSE(e1->isReadOnly());
    // StrongFocus is Tab and click together: switching back on has to restore the focus policy as
    // well as the read-only flag.
    EXPECT_EQ(e1->focusPolicy(), Qt::StrongFocus);

    // E3 was skipped by both calls above, so its read-only state below can come only from this
    // call. The memo is now disabled outright, where the other helper merely made it read-only.
    HabilitaControles(&janela, false);
    EXPECT_TRUE(dentro->isReadOnly()); // this one enters every container
    EXPECT_FALSE(m->isEnabled());
}

TEST_F(ControlesTest, ControlSwitchMakesEditsReadOnlyAndDisablesDateAndAmountEdits)
{
    // The pointer is a QLineEdit so that four control classes fit one table. Only the state after
    // switching off differs by class, so the state after switching on needs no columns.
    struct Caso {
        const char *nome;
        QLineEdit *controle;
        bool somenteLeitura, habilitado; // after HabilitaControles(false)
    };
    QWidget janela;
    const Caso casos[] = {
        {"plain edit", new Edit(&janela, "E1"), true, true},
        {"data-aware edit", new DBEdit(&janela, "E2"), true, true},
        {"data-aware date edit", new DBDateEdit(&janela, "E3"), false, false},
        {"data-aware amount edit", new DBCurrencyEdit(&janela, "E4"), false, false},
    };
    HabilitaControles(&janela, false);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.controle->isReadOnly(), c.somenteLeitura);
        EXPECT_EQ(c.controle->isEnabled(), c.habilitado);
    }
    // Both flags are checked again for each row: a control that was disabled must come back
    // enabled, and one that was made read-only must come back writable.
    HabilitaControles(&janela, true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(c.controle->isReadOnly());
        EXPECT_TRUE(c.controle->isEnabled());
    }
}

TEST_F(ControlesTest, FocusingAControlOnAHiddenSheetActivatesTheSheet)
{
    Form janela;
    auto *abas = new PageControl(janela.Client(), "PageControl1");
    TabSheet *um = abas->AddSheet("TabSheet1", "Um");
    TabSheet *dois = abas->AddSheet("TabSheet2", "Dois");
    // Gives the first sheet a focusable control too, so the focus has somewhere else it could
    // land.
    new Edit(um, "E1");
    auto *alvo = new Edit(dois, "E2");
    janela.Client()->AddRow(abas);
    janela.Show();
    // A control on a hidden page cannot take the focus at once, so the sheet has to come forward
    // as well; both effects are checked.
    FocaControle(alvo);
    EXPECT_EQ(abas->ActivePage(), dois);
    EXPECT_EQ(janela.ActiveControl(), alvo);
    janela.Close();
}

TEST_F(ControlesTest, RecordChangedInEachState)
{
    MemTable t;
    // A table without fields that was never created answers false instead of raising.
    EXPECT_FALSE(VerificaRegistroAlterado(&t));
    t.AddField("A", FieldType::String, 10);
    t.AddField("B", FieldType::Integer);
    t.CreateDataSet();
    EXPECT_FALSE(VerificaRegistroAlterado(&t)); // empty
    t.Append();
    EXPECT_FALSE(VerificaRegistroAlterado(&t)); // insert, every field null
    t.FieldByName("B").SetAsInteger(1);
    EXPECT_TRUE(VerificaRegistroAlterado(&t));
    t.Post();
    EXPECT_FALSE(VerificaRegistroAlterado(&t)); // browse
    t.Edit();
    // B already holds 1 from the posted row. Writing the same value again must not count, so the
    // answer rests on comparing values and not on whether a field was assigned.
    t.FieldByName("B").SetAsInteger(1);
    EXPECT_FALSE(VerificaRegistroAlterado(&t)); // same text
    t.FieldByName("A").SetAsString("x");
    EXPECT_TRUE(VerificaRegistroAlterado(&t));
    t.Post();

    // The defaults a new record's handlers give it are no change; a value
    // typed over one, or back to it, is judged against it.
    t.OnNewRecord += [](DataSet &d) { d.FieldByName("A").SetAsString("padrão"); };
    // The second default arrives in a later event than the first, so the values to compare with
    // are complete only after both handlers: A = "padrão", B = 7.
    t.AfterInsert += [](DataSet &d) { d.FieldByName("B").SetAsInteger(7); };
    t.Append();
    EXPECT_FALSE(VerificaRegistroAlterado(&t)); // insert, only the defaults
    // 8 against the default 7 is a change; setting 7 again below takes it back.
    t.FieldByName("B").SetAsInteger(8);
    EXPECT_TRUE(VerificaRegistroAlterado(&t));
    t.FieldByName("B").SetAsInteger(7);
    EXPECT_FALSE(VerificaRegistroAlterado(&t));
    // Emptying a defaulted field is a change too: null against "padrão".
    t.FieldByName("A").Clear();
    EXPECT_TRUE(VerificaRegistroAlterado(&t));
    t.Cancel();
}

TEST_F(ControlesTest, PictureFileIsStoredAsJpegOnlyWhileEditing)
{
    QTemporaryDir dir;
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    const QString bmp = dir.filePath("logo.bmp");
    ASSERT_TRUE(imagem.save(bmp, "BMP"));
    MemTable t;
    t.AddField("FOTO", FieldType::Blob);
    t.CreateDataSet();
    t.Append();
    // Leaves one row in browse state with FOTO null, the starting point for the refused load.
    t.Post();
    CarregaImagemCampo(&t, "FOTO", bmp);
    EXPECT_TRUE(t.FieldByName("FOTO").IsNull()); // browse: nothing
    t.Edit();
    CarregaImagemCampo(&t, "FOTO", bmp);
    // FF D8 are the bytes a JPEG stream opens with. The source is a BMP, so the picture was
    // converted and not copied byte for byte.
    EXPECT_TRUE(t.FieldByName("FOTO").AsBytes().startsWith("\xFF\xD8")); // a JPEG
    // The extension promises a JPEG but the content is plain text, so the refusal must come from
    // decoding the data.
    const QString falsa = dir.filePath("falsa.jpg");
    QFile f(falsa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nao e imagem");
    // Closing flushes the text to disk before the helper opens the same path.
    f.close();
    // Kept for comparison: a failed load must leave the picture already in the field as it was.
    const QByteArray antes = t.FieldByName("FOTO").AsBytes();
    EXPECT_THROW(CarregaImagemCampo(&t, "FOTO", falsa), Exception);
    EXPECT_EQ(t.FieldByName("FOTO").AsBytes(), antes);
}

TEST_F(ControlesTest, ToolBarButtonsAreLaidOutByTag)
{
    ToolBar barra(nullptr, "ToolBar1");
    // Added in the order 2, 0, 1, so a layout that followed creation order would fail the
    // positions below.
    SpeedButton *b2 = barra.AddButton("B_Dois", "Dois");
    SpeedButton *b0 = barra.AddButton("B_Zero", "Zero");
    SpeedButton *b1 = barra.AddButton("B_Um", "Um");
    b2->Tag = 2;
    b0->Tag = 0;
    b1->Tag = 1;
    AlinhaBotoesBarra(&barra);
    EXPECT_EQ(b0->x(), 0);
    // Slots are 70 pixels apart: tags 0, 1 and 2 land at 0, 70 and 140.
    EXPECT_EQ(b1->x(), 70);
    EXPECT_EQ(b2->x(), 140);
    // A hidden button gives up its slot, so tag 2 moves from 140 to 70. The bar itself is never
    // shown, so the layout must tell a button hidden on purpose from one whose parent is not on
    // screen.
    b1->hide();
    AlinhaBotoesBarra(&barra);
    EXPECT_EQ(b2->x(), 70);
}

TEST_F(ControlesTest, GridExportWritesASpreadsheetAndRefusesOtherExtensions)
{
    QTemporaryDir dir;
    MemTable t;
    t.AddField("NOME", FieldType::String, 20);
    t.AddField("VALOR", FieldType::Currency);
    t.CreateDataSet();
    t.Append();
    t.FieldByName("NOME").SetAsString("Ação");
    t.FieldByName("VALOR").SetAsCurrency(Currency::fromString("12.5"));
    t.Post();
    DBGrid grid(nullptr, "Grid", &t);

    // The hook captures this name and the answer below by reference, so assigning them between
    // exports steers the next dialog.
    QString nome = dir.filePath("planilha");
    QStringList mensagens;
    ModalResult resposta = ModalResult::Yes;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::SaveFile) {
            EXPECT_EQ(r.caption, "Exportar dados do grid");
            EXPECT_EQ(r.filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
            r.value = nome;
            return ModalResult::OK;
        }
        mensagens << r.text;
        return resposta;
    });
    // A name typed without extension gets ".Null", which no format has.
    EXPECT_THROW(ExportaGrid(&grid), Exception);
    nome = dir.filePath("planilha.csv");
    EXPECT_THROW(ExportaGrid(&grid), Exception);
    // The refusal must come before anything is written under the chosen name.
    EXPECT_FALSE(QFile::exists(nome));

    nome = dir.filePath("planilha.xlsx");
    ExportaGrid(&grid);
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("PK")); // a zip package, as XLSX files are
    // The list has not been cleared since the hook was set, so this also shows that the two
    // refused exports displayed no message.
    EXPECT_EQ(mensagens, QStringList{"Exportação do grid concluída."});
    // Read back: the titles and the text as shared strings, the amount as a number.
    auto parte = [&](const char *membro) {
        // With -p, unzip writes the member to standard output. If the command is not installed the
        // text stays empty and the checks below fail.
        QProcess unzip;
        unzip.start("unzip", {"-p", nome, membro});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString textos = parte("xl/sharedStrings.xml");
    EXPECT_TRUE(textos.contains("<t>NOME</t>") && textos.contains("<t>Ação</t>")) << textos.toStdString();
    EXPECT_TRUE(parte("xl/worksheets/sheet1.xml").contains("<v>12.5</v>"));

    mensagens.clear();
    // The question must be the sole message: a completion notice after it would mean the export
    // went on.
    resposta = ModalResult::No; // the file exists: not replaced
    ExportaGrid(&grid);
    EXPECT_EQ(mensagens, QStringList{"Arquivo já existe. Deseja substituí-lo?"});
}

// The Excel 97 file comes from LibreOffice: an OLE2 compound file that
// LibreOffice reads back with the grid's titles, texts, numbers and dates as
// the sheet shows them; an existing file is replaced.
TEST_F(ControlesTest, GridExportWritesExcel97ThroughLibreOffice)
{
    QTemporaryDir dir;
    MemTable t;
    t.AddField("NOME", FieldType::String, 20);
    t.AddField("QTD", FieldType::Integer);
    t.AddField("VALOR", FieldType::Currency);
    t.AddField("DIA", FieldType::Date);
    t.CreateDataSet();
    t.Append();
    t.FieldByName("NOME").SetAsString("Ação");
    t.FieldByName("QTD").SetAsInteger(3);
    t.FieldByName("VALOR").SetAsCurrency(Currency::fromString("12.5"));
    t.FieldByName("DIA").SetAsDateTime(DateTime::fromDate(2026, 12, 17));
    t.Post();
    // QTD and DIA stay null in this row to test empty cells, and the quotes in the name test the
    // escaping.
    t.Append();
    t.FieldByName("NOME").SetAsString("Boi \"gordo\"");
    t.FieldByName("VALOR").SetAsCurrency(Currency::fromString("0.75"));
    t.Post();
    DBGrid grid(nullptr, "Grid", &t);

    const QString nome = dir.filePath("planilha.xls");
    {
        // The inner block closes the old file before the export has to replace it.
        QFile antigo(nome);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("conteúdo antigo");
    }
    QStringList mensagens;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::SaveFile) {
            r.value = nome;
            return ModalResult::OK;
        }
        mensagens << r.text;
        return ModalResult::Yes;
    });
    ExportaGrid(&grid);
    EXPECT_EQ(mensagens, (QStringList{"Arquivo já existe. Deseja substituí-lo?", "Exportação do grid concluída."}));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray::fromHex("d0cf11e0a1b11ae1"));
    f.close();

    // Back as CSV in UTF-8, every cell as the sheet shows it.
    LibreOfficeHeadless office;
    QFile csv(office.Converte({nome}, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true").constFirst());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Numbers appear with the two decimals of the sheet, 12.5 as 12.50. Null cells leave nothing
    // between the commas, and a quote inside a text is doubled as CSV requires.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), "NOME,QTD,VALOR,DIA\n"
                                                "Ação,3,12.50,17/12/2026\n"
                                                "\"Boi \"\"gordo\"\"\",,0.75,\n");
}

} // namespace

#include "ControlesTest.moc"
