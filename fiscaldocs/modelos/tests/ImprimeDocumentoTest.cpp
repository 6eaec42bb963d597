/*
 * Drives the document printing window against a test database, from the code in the box to merged
 * copies, a report preview or a print. A test usually inserts its own model, queries and
 * parameters, chooses the code through escolhe or a windowless entry, and then checks the files
 * made and the boxes shown. What the window says is read from mensagens, while answers to its
 * questions are queued in respostas before the call that asks them. External programs go through
 * the desktop executor, which the fixture replaces with a recorder, so nothing is opened or sent
 * to a printer unless a test puts the previous executor back. LibreOffice is either a small shell
 * script or the real program, and tests that need the real one are skipped when it is not
 * installed.
 */
#include "foundation/reports/LibreOffice.h"
#include "fiscaldocs/modelos/MesclaDocumento.h"
#include "fiscaldocs/modelos/U_ImprimeDocumento.h"

#include "PacoteZip.h"

#include "testsupport/CupsFileQueue.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/WindowPicture.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/report/Report.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The folder comes from a macro set by the build. It holds the unpacked parts of the odt and docx
// templates and, under golden, the text expected after a merge.
const QString Dados = QStringLiteral(VALTRINO_TEST_DATA);
// Tests compare the whole message list with this single text, so an extra box fails them as surely
// as a missing one.
const QString Concluido = QStringLiteral("Processo Concluído!");

// Three shipping lists as a model's query gives them.
const char *const TresLinhas =
    "SELECT * FROM (VALUES (1, 'Frigorífico Alfa Ltda', 12, 'Ana Souza'), (2, 'Laticínios Beta & Cia', 3, 'Bruno Lima'),"
    " (3, 'Cooperativa <Gama>', 40, 'Carla Dias')) AS T(ROMANEIO, EMPRESA, NOTAS, RESPONSAVEL) ORDER BY 1";

// Zips the template parts into a package and returns its bytes, ready to be stored as a model. Any
// tipo other than "odt" takes the docx parts. A failed write gives an empty array, so the model
// would be stored without content.
QByteArray pacoteDeTeste(const QString &tipo)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("modelo.") + tipo);
    const bool gravou = GravaPacoteZip(caminho, tipo == QStringLiteral("odt") ? PartesOdt(Dados + QStringLiteral("/odt"))
                                                                             : PartesDocx(Dados + QStringLiteral("/docx")));
    // The bytes are read here because the temporary folder, and the package in it, are removed
    // when the function returns.
    return gravou ? LeArquivoTeste(caminho) : QByteArray();
}

// Gives a test the window, rows that decide which models ANA may use, and helpers that insert
// models, queries and parameters. The window is reached through its public handlers, so a test
// follows the order a user would.
class ImprimeDocumentoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the inserts below need the connection it prepares.
        DataBaseTest::SetUp();
        // Answers true for whatever program is asked for, so the window believes that the opening
        // or printing worked. Just the arguments of xdg-open are kept; an lp call leaves no trace
        // here.
        executorAntigo = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            if (programa == QStringLiteral("xdg-open"))
                abertos << argumentos;
            return true;
        });
        // The test's models live in a folder of a group that lists ANA.
        executa("INSERT INTO kavro.grupo_documento (id_grupo_documento) VALUES (90), (91) ON CONFLICT DO NOTHING");
        // Folder 90 belongs to the group that names ANA. Folder 91 belongs to a group with the
        // rows "%" and "AN_", which would match ANA if user names were compared as LIKE patterns.
        executa("INSERT INTO kavro.grupo_documento_pasta (id_grupo_documento_pasta, id_grupo_documento) VALUES (90, 90), (91, 91)"
                " ON CONFLICT DO NOTHING");
        executa("INSERT INTO kavro.grupo_documento_usuario (id_grupo_documento, usuario) VALUES (90, 'ANA'), (91, '%'), (91, 'AN_')"
                " ON CONFLICT DO NOTHING");
        // The window has no owner, so TearDown has to free it.
        w = Form::CreateForm<TF_ImprimeDocumento>(nullptr);
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped before making the window. The window is
        // freed before the base is torn down, while the connection it works with still exists.
        if (w)
            w->Free();
        // The executor and the LibreOffice program are settings shared by the whole process. Left
        // as a test set them, they would leak into the next one, and the recorder would write to a
        // fixture that is gone.
        DefineExecutorDesktop(executorAntigo);
        LibreOfficeHeadless::DefinePrograma(QString());
        DataBaseTest::TearDown();
    }

    // For fixed SQL written in the test. Values that vary go through the helpers below, which bind
    // them.
    void executa(const char *sql)
    {
        Query q(*db);
        q.SQL.SetText(QString::fromUtf8(sql));
        q.ExecSQL();
    }
    // Inserts a model named "Modelo <id>", in ANA's folder 90 unless another is given. Folder 91
    // makes a model that ANA may not use.
    void modelo(int id, const QString &tipo, const QString &arquivo = {}, const QByteArray &conteudo = {}, int pasta = 90)
    {
        Query q(*db);
        q.SQL.SetText(QStringLiteral("INSERT INTO kavro.modelo_documento (id_modelo_documento, descricao, tipo, nome_arquivo,"
                                     " modelo, id_grupo_documento_pasta) VALUES (:id, :descricao, :tipo, :arquivo, :modelo, :pasta)"));
        q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        q.ParamByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("Modelo %1").arg(id));
        q.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
        q.ParamByName(QStringLiteral("arquivo")).SetAsString(arquivo);
        q.ParamByName(QStringLiteral("modelo")).SetAsBlob(conteudo);
        q.ParamByName(QStringLiteral("pasta")).SetAsInteger(pasta);
        q.ExecSQL();
    }
    // Inserts a query of a model. A master of 0 is stored as NULL by NULLIF, which makes the query
    // top-level; any other value makes it a detail of that query.
    void consulta(int id, int modelo, const QString &nome, const QString &sql, int master = 0)
    {
        Query q(*db);
        q.SQL.SetText(QStringLiteral("INSERT INTO kavro.modelo_documento_query (id_modelo_documento_query,"
                                     " id_modelo_documento, nome, comando_sql, id_query_master)"
                                     " VALUES (:id, :modelo, :nome, :sql, NULLIF(:master, 0))"));
        q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        q.ParamByName(QStringLiteral("modelo")).SetAsInteger(modelo);
        q.ParamByName(QStringLiteral("nome")).SetAsString(nome);
        q.ParamByName(QStringLiteral("sql")).SetAsString(sql);
        q.ParamByName(QStringLiteral("master")).SetAsInteger(master);
        q.ExecSQL();
    }
    // Inserts a parameter whose label equals its name. An empty default is stored as NULL, the
    // size is fixed at 90, and interno 1 keeps the parameter off the panel. The ordem is also the
    // key under which a list parameter's values are stored.
    void parametro(int modelo, const QString &nome, const QString &tipo, const QString &padrao, int ordem, int interno = 0)
    {
        Query q(*db);
        q.SQL.SetText(QStringLiteral("INSERT INTO kavro.modelo_documento_parametro (id_modelo_documento, nome, label, tipo,"
                                     " valor_default, tamanho, ordem, parametro_interno)"
                                     " VALUES (:modelo, :nome, :nome, :tipo, NULLIF(:padrao, ''), 90, :ordem, :interno)"));
        q.ParamByName(QStringLiteral("modelo")).SetAsInteger(modelo);
        q.ParamByName(QStringLiteral("nome")).SetAsString(nome);
        q.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
        q.ParamByName(QStringLiteral("padrao")).SetAsString(padrao);
        q.ParamByName(QStringLiteral("ordem")).SetAsInteger(ordem);
        q.ParamByName(QStringLiteral("interno")).SetAsInteger(interno);
        q.ExecSQL();
    }
    // Types the code and leaves the box, as the clerk does.
    void escolhe(const QString &codigo)
    {
        // Setting the text does not load the model: the panel is built by the exit handler, which
        // is called directly, so an Abort it raises reaches the test.
        w->edtDocumento->SetText(codigo);
        w->edtDocumentoExit(w->edtDocumento);
    }
    // Finds a panel control by parameter name, looking at direct children only. It gives null when
    // there is none or when the control is of another type, so asking for a type also checks which
    // editor was made.
    template <class T> T *controle(const QString &nome)
    {
        return w->gbParametros->findChild<T *>(nome, Qt::FindDirectChildrenOnly);
    }

    TF_ImprimeDocumento *w = nullptr;
    // The arguments of the xdg-open calls in one flat list; a view that opens one copy adds one
    // path.
    QStringList abertos;
    // The executor in place before the recorder. Tests that want lp to run for real put it back
    // for the length of one print.
    ExecutorDesktop executorAntigo;
};

TEST_F(ImprimeDocumentoTest, GroupRowsAreUserNamesNotPatterns)
{
    modelo(100, QStringLiteral("R"), {}, {}, 91); // only the rows "%" and "AN_" list it
    EXPECT_THROW(escolhe(QStringLiteral("100")), Abort);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Atenção! Documento não localizado. Por favor verifique.")});
    EXPECT_EQ(w->lblDocumento->Caption(), QStringLiteral("<Nenhum>"));
    // Counts the model's group rows that equal the user's name. The 0 confirms that the refusal
    // above agrees with a plain comparison, not with some other reason for not finding the model.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.modelo_documento m JOIN kavro.grupo_documento_pasta p"
                    " ON p.id_grupo_documento_pasta = m.id_grupo_documento_pasta JOIN kavro.grupo_documento_usuario g"
                    " ON g.id_grupo_documento = p.id_grupo_documento WHERE m.id_modelo_documento = 100 AND g.usuario = TRIM(USER)"),
              QStringLiteral("0"));
    // Leaving the box again with the same code does nothing.
    w->edtDocumentoExit(w->edtDocumento);
    // The count stays at 1 because the code has not changed since the last exit, so no second
    // search and no second box.
    EXPECT_EQ(mensagens.size(), 1);
    // Text that is not a code is not found either; a model of ANA's group is.
    EXPECT_THROW(escolhe(QStringLiteral("dois")), Abort);
    // Model 2 is not inserted here: it is already in the test database, in a group that lists ANA.
    escolhe(QStringLiteral("2"));
    EXPECT_EQ(w->lblDocumento->Caption(), QStringLiteral("Termo de Compromisso"));
}

TEST_F(ImprimeDocumentoTest, PanelShowsTheVisibleParametersAndKeepsWhatWasTyped)
{
    modelo(101, QStringLiteral("D"));
    parametro(101, QStringLiteral("CLIENTE"), QStringLiteral("Caracter"), QStringLiteral("7"), 1);
    parametro(101, QStringLiteral("DIA"), QStringLiteral("DATA"), QStringLiteral("01/01/2020"), 2);
    parametro(101, QStringLiteral("LISTA"), QStringLiteral("Lista de Valores"), {}, 3);
    parametro(101, QStringLiteral("OCULTO"), QStringLiteral("Caracter"), QStringLiteral("x"), 4, 1);
    escolhe(QStringLiteral("101"));
    ASSERT_NE(controle<Edit>(QStringLiteral("CLIENTE")), nullptr);
    EXPECT_EQ(controle<Edit>(QStringLiteral("CLIENTE"))->Text(), QStringLiteral("7"));
    // "DATA" shows a date editor with today's date, not the default.
    auto *dia = controle<EdicaoDataParametro>(QStringLiteral("DIA"));
    ASSERT_NE(dia, nullptr);
    EXPECT_EQ(dia->Date().value(), DateTime::today().value());
    auto *lista = controle<Memo>(QStringLiteral("LISTA"));
    ASSERT_NE(lista, nullptr);
    // The third visible parameter starts at 25 + 2 * 25 = 75, below two rows of 25. Its width is
    // the stored size 90, and a list gets a box 50 high.
    EXPECT_EQ(lista->geometry(), QRect(104, 75, 90, 50));
    // An internal parameter has no control at all, rather than a hidden one, so code that looks
    // one up by name must expect null.
    EXPECT_EQ(controle<QWidget>(QStringLiteral("OCULTO")), nullptr);
    // That is 128: three visible parameters are counted, the internal one is not. The list box
    // ends at 75 + 50 = 125, so it fits inside.
    EXPECT_EQ(w->gbParametros->height(), 25 + 3 * 25 + 28);

    controle<Edit>(QStringLiteral("CLIENTE"))->SetText(QStringLiteral("9"));
    // The code is the same as before, so the panel must not be rebuilt; a rebuild would bring back
    // the default "7".
    escolhe(QStringLiteral("101"));
    EXPECT_EQ(controle<Edit>(QStringLiteral("CLIENTE"))->Text(), QStringLiteral("9"));
    // An empty code is accepted without a box. It removes the controls and takes the panel back to
    // the height it has without parameters.
    escolhe(QString());
    EXPECT_EQ(controle<Edit>(QStringLiteral("CLIENTE")), nullptr);
    EXPECT_EQ(w->gbParametros->height(), 25);
}

TEST_F(ImprimeDocumentoTest, PictureOfTheWindowWithItsPanel)
{
    modelo(115, QStringLiteral("D"));
    parametro(115, QStringLiteral("CLIENTE"), QStringLiteral("Caracter"), QStringLiteral("Frigorífico Alfa"), 1);
    parametro(115, QStringLiteral("DIA"), QStringLiteral("Data"), {}, 2);
    parametro(115, QStringLiteral("ROMANEIOS"), QStringLiteral("Lista de Valores"), {}, 3);
    // The window has to be shown first, since isVisible below is false for a child of a window
    // that is not on screen.
    w->Show();
    escolhe(QStringLiteral("115"));
    controle<Memo>(QStringLiteral("ROMANEIOS"))->SetText(QStringLiteral("1\n2"));
    // Lets the pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage retrato = testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("imprime_documento"));
    // The measurements below need a picture, so a null one ends the test here.
    ASSERT_FALSE(retrato.isNull());
    // The panel fits in the window, and each input shows its text.
    EXPECT_LE(w->gbParametros->mapTo(w, QPoint(0, w->gbParametros->height())).y(), w->height());
    for (const char *nome : {"CLIENTE", "DIA", "ROMANEIOS"}) {
        SCOPED_TRACE(nome);
        QWidget *entrada = controle<QWidget>(QString::fromLatin1(nome));
        ASSERT_NE(entrada, nullptr);
        EXPECT_TRUE(entrada->isVisible());
        EXPECT_GT(testsupport::inkInField(retrato, w, entrada).width(), 10);
        // The caption of a parameter is a control of its own, named "lbl" plus the parameter's
        // name. More than 10 pixels of ink show that text was really drawn, not just that the
        // control exists.
        EXPECT_GT(testsupport::inkInField(retrato, w, controle<QWidget>(QStringLiteral("lbl") + QString::fromLatin1(nome))).width(), 10);
    }
    EXPECT_GT(testsupport::inkInField(retrato, w, w->lblDocumento).width(), 10);
}

// Follows one set of typed values into a query that simply selects its own parameters, so the row
// read back shows what each was bound to.
TEST_F(ImprimeDocumentoTest, ParametersReachTheQueriesAsBoundValues)
{
    modelo(102, QStringLiteral("D"));
    parametro(102, QStringLiteral("DIA"), QStringLiteral("DATA"), {}, 1);
    parametro(102, QStringLiteral("VENCIMENTO"), QStringLiteral("Data"), {}, 2);
    parametro(102, QStringLiteral("NOME"), QStringLiteral("Caracter"), QStringLiteral("abc"), 3);
    // The default "padrão" is there to be ignored: with no control on the panel, the parameter
    // must reach the query as null.
    parametro(102, QStringLiteral("OCULTO"), QStringLiteral("Caracter"), QStringLiteral("padrão"), 4, 1);
    parametro(102, QStringLiteral("ROMANEIOS"), QStringLiteral("Lista de Valores"), {}, 7);
    parametro(102, QStringLiteral("SEGUNDA"), QStringLiteral("Lista de Valores"), {}, 7); // the same IN-list
    consulta(110, 102, QStringLiteral("Principal"),
             QStringLiteral("SELECT :DIA::text AS DIA, :VENCIMENTO AS VENCIMENTO, :NOME::text AS NOME, :OCULTO::text AS OCULTO,"
                            " :ROMANEIOS::text AS ROMANEIOS,"
                            " (SELECT string_agg(caracter, ',' ORDER BY caracter) FROM kavro.clausula_in WHERE chave = 7) AS LISTA"));
    // The entry fills the panel by name; an internal parameter has no control.
    escolhe(QStringLiteral("102"));
    controle<EdicaoDataParametro>(QStringLiteral("DIA"))->SetDate(DateTime::fromDate(2026, 12, 18));
    controle<EdicaoDataParametro>(QStringLiteral("VENCIMENTO"))->SetDate(DateTime::fromDate(2027, 1, 5));
    controle<Edit>(QStringLiteral("NOME"))->SetText(QStringLiteral("x'; DROP TABLE kavro.modelo_documento; --"));
    controle<Memo>(QStringLiteral("ROMANEIOS"))->SetText(QStringLiteral("12\n7"));
    controle<Memo>(QStringLiteral("SEGUNDA"))->SetText(QStringLiteral("40"));
    // The order matters: CriaConsultas makes the datasets, AtribuiParametros then fills their
    // parameters from the panel, and only after that may they be opened.
    w->CriaConsultas(QStringLiteral("D"), 102);
    w->AtribuiParametros(QStringLiteral("D"), 102);
    Query *q = w->Consulta(QStringLiteral("Principal"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("RBqry_Principal"));
    q->Open();
    // "DATA" in upper case is not a date to the query: it gets the editor's text.
    EXPECT_EQ(q->FieldByName(QStringLiteral("DIA")).AsString(), QStringLiteral("18/12/2026"));
    // The type spelled "Data" is bound as a date value, unlike "DATA" above. The spelling of a
    // stored type therefore changes what the SQL receives.
    EXPECT_EQ(q->FieldByName(QStringLiteral("VENCIMENTO")).AsDateTime().value(), DateTime::fromDate(2027, 1, 5).value());
    // The quote and the semicolon come back unchanged, which shows that the text was bound as a
    // value and did not become part of the statement.
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("x'; DROP TABLE kavro.modelo_documento; --"));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("OCULTO")).IsNull());
    // The box was given "12\n7"; the query receives the lines joined by a carriage return and a
    // line feed.
    EXPECT_EQ(q->FieldByName(QStringLiteral("ROMANEIOS")).AsString(), QStringLiteral("12\r\n7"));
    // Two lists of one ORDEM share its IN-list: the later one in the panel fills it.
    EXPECT_EQ(q->FieldByName(QStringLiteral("LISTA")).AsString(), QStringLiteral("40"));
    // The datasets belong to the window and go away here, so q must not be used after this line.
    w->LiberaConsultas(102);
    EXPECT_EQ(w->Consulta(QStringLiteral("Principal")), nullptr);
}

// Covers the text shown beside a parameter after the user leaves its box, which is looked up in
// the search query by its first column.
TEST_F(ImprimeDocumentoTest, SearchDescriptionComparesTheTypedTextAsAValue)
{
    modelo(111, QStringLiteral("D"));
    // The search's first column has a name that must be quoted.
    consulta(1110, 111, QStringLiteral("Clientes"),
             QStringLiteral("SELECT * FROM (VALUES (1, 'Alfa'), (2, 'Beta')) AS T(\"Código \"\"do\"\" cliente\", NOME)"));
    // Sets the mark that makes the query a search, which also keeps it out of the datasets that
    // CriaConsultas prepares.
    executa("UPDATE kavro.modelo_documento_query SET pesquisa = 1 WHERE id_modelo_documento_query = 1110");
    parametro(111, QStringLiteral("CLIENTE"), QStringLiteral("Numérico"), {}, 1);
    executa("UPDATE kavro.modelo_documento_parametro SET pesquisa_descricao = 1, id_modelo_documento_query = 1110"
            " WHERE id_modelo_documento = 111");
    escolhe(QStringLiteral("111"));
    auto *cliente = controle<Edit>(QStringLiteral("CLIENTE"));
    // The controls of a search are named after the parameter: "lblPsq" for the description, "psq"
    // for the button. The window and the test find them by these names.
    auto *descricao = controle<Label>(QStringLiteral("lblPsqCLIENTE"));
    ASSERT_NE(cliente, nullptr);
    ASSERT_NE(descricao, nullptr);
    ASSERT_NE(controle<SpeedButton>(QStringLiteral("psqCLIENTE")), nullptr);
    const struct {
        const char *digitado;
        const char *descricao;
    } casos[] = {{"2", "Beta"}, {"3", ""}, {"2' OR '1' = '1", ""}, {"", ""}};
    // "2" finds the row with Beta, "3" finds no row, the text with quotes is compared as one value
    // and matches nothing, and an empty box has no description.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        // A caption from before must not survive. Starting from "antes" tells a description that
        // was cleared from one that was never touched.
        descricao->SetCaption(QStringLiteral("antes"));
        cliente->SetText(QString::fromUtf8(c.digitado));
        w->ParametroExit(cliente);
        EXPECT_EQ(descricao->Caption(), QString::fromUtf8(c.descricao));
    }
    // The search query is no data query.
    w->CriaConsultas(QStringLiteral("D"), 111);
    EXPECT_EQ(w->Consulta(QStringLiteral("Clientes")), nullptr);
}

TEST_F(ImprimeDocumentoTest, LookUpsListTheUsersModelsAndBindThePanel)
{
    // Both look-up windows are globals that the code under test reaches by name, so they must
    // exist before a search is opened.
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    struct Libera {
        // A destructor is used so that the globals are freed and set to null even when a failed
        // ASSERT leaves the test early.
        ~Libera()
        {
            TF_PesquisaGlobal5->Free();
            TF_PesquisaGlobal5 = nullptr;
            TF_PesquisaGlobal->Free();
            TF_PesquisaGlobal = nullptr;
        }
    } libera;
    modelo(113, QStringLiteral("D"), {}, {}, 91); // not ANA's
    modelo(114, QStringLiteral("D"));
    parametro(114, QStringLiteral("CLIENTE"), QStringLiteral("Caracter"), QStringLiteral("2"), 1);
    parametro(114, QStringLiteral("ROMANEIOS"), QStringLiteral("Lista de Valores"), {}, 5);
    // The search offers the customer's shipping lists not yet in the list.
    consulta(1140, 114, QStringLiteral("Romaneios"),
             QStringLiteral("SELECT V.ROMANEIO FROM (VALUES (1, '2'), (2, '3'), (3, '2')) AS V(ROMANEIO, CLIENTE)"
                            " WHERE V.CLIENTE = :CLIENTE AND V.ROMANEIO::text NOT IN"
                            " (SELECT caracter FROM kavro.clausula_in WHERE chave = 5) ORDER BY 1"));
    executa("UPDATE kavro.modelo_documento_query SET pesquisa = 1 WHERE id_modelo_documento_query = 1140");
    executa("UPDATE kavro.modelo_documento_parametro SET pesquisa_descricao = 1, id_modelo_documento_query = 1140"
            " WHERE id_modelo_documento = 114 AND nome = 'ROMANEIOS'");

    QStringList codigos;
    // Runs in place of the modal window. It collects the codes offered, leaves the cursor on model
    // 114 and answers OK, so that row is the one taken.
    janela = [&](Form *) {
        Query *q = TF_PesquisaGlobal5->Query;
        for (q->First(); !q->Eof(); q->Next())
            codigos << q->Fields(0).AsString();
        EXPECT_TRUE(q->Locate(q->Fields(0).FieldName(), Variant(114)));
        return ModalResult::OK;
    };
    // The chosen code goes into the box and loads the panel as well, which is why the list control
    // can be found below without a call to escolhe.
    w->btnDocumento->Click();
    EXPECT_TRUE(codigos.contains(QStringLiteral("2")));
    EXPECT_FALSE(codigos.contains(QStringLiteral("113")));
    EXPECT_EQ(w->edtDocumento->Text(), QStringLiteral("114"));
    auto *romaneios = controle<Memo>(QStringLiteral("ROMANEIOS"));
    ASSERT_NE(romaneios, nullptr);

    // Customer 2, the default of CLIENTE, has lists 1 and 3. With 1 already in the box the search
    // must offer just 3, which requires both the panel's value and the current list to be in place
    // before the search opens.
    romaneios->SetText(QStringLiteral("1"));
    janela = [](Form *) { return ModalResult::OK; }; // the first row offered
    QTest::keyClick(romaneios, Qt::Key_F3);
    // The chosen row is added as a new line; the lines already there stay.
    EXPECT_EQ(romaneios->Lines(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ImprimeDocumentoTest, EachTopLevelQueryMakesItsOwnSetOfCopies)
{
    modelo(112, QStringLiteral("D"), QStringLiteral("dois.odt"), pacoteDeTeste(QStringLiteral("odt")));
    consulta(1120, 112, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas) + QStringLiteral(" LIMIT 2"));
    // The last argument makes this a detail of query 1120, so its row must not produce a file.
    consulta(1121, 112, QStringLiteral("Itens"), QStringLiteral("SELECT 9 AS ROMANEIO"), 1120); // a detail: no copies
    consulta(1122, 112, QStringLiteral("Extra"), QStringLiteral("SELECT 7 AS ROMANEIO"));
    escolhe(QStringLiteral("112"));
    const QStringList copias = w->PreparaDocumento(w->B_Visualiza, 112);
    const QString pasta = RetornaDiretorioPrivado();
    // Of the two rows of Linhas, the first gets the file name plus its index and the extension,
    // "dois.odt0.odt", and the last keeps the plain name. The further top-level query puts its own
    // name in: "dois_Extra.odt".
    EXPECT_EQ(copias, (QStringList{pasta + QStringLiteral("dois.odt0.odt"), pasta + QStringLiteral("dois.odt"),
                                   pasta + QStringLiteral("dois_Extra.odt")}));
    EXPECT_TRUE(LeParteArquivo(copias.at(2), QStringLiteral("content.xml")).contains("Romaneio 7"));
}

// Compares the text part of each copy with a stored result, for both package formats.
TEST_F(ImprimeDocumentoTest, ThreeRowsGiveThreeMergedCopies)
{
    struct Caso {
        const char *tipo;
        const char *golden;
    };
    for (const Caso &c : {Caso{"odt", "termo"}, Caso{"docx", "declaracao"}}) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        // The two formats use different model ids because both models stay in the database during
        // the same test. The query ids follow from them: 1030 and 1040.
        const int id = tipo == QStringLiteral("odt") ? 103 : 104;
        const QString arquivo = QString::fromLatin1(c.golden) + u'.' + tipo;
        modelo(id, QStringLiteral("D"), arquivo, pacoteDeTeste(tipo));
        consulta(id * 10, id, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas));
        escolhe(QString::number(id));
        const QStringList copias = w->PreparaDocumento(w->B_Visualiza, id);
        const QString pasta = RetornaDiretorioPrivado();
        // With three rows the indexes are 0 and 1, and the third copy takes the name without an
        // index. Code that uses the list must rely on its order, not on the names.
        ASSERT_EQ(copias, (QStringList{pasta + arquivo + QStringLiteral("0.") + tipo, pasta + arquivo + QStringLiteral("1.") + tipo,
                                       pasta + arquivo}));
        const FormatoDocumento formato = FormatoArquivoDocumento(copias.at(0));
        for (int i = 0; i < 3; ++i) {
            // The stored results count from 1 while the copies count from 0, hence i + 1.
            const QString golden = Dados + QStringLiteral("/golden/%1_%2.xml").arg(QString::fromLatin1(c.golden)).arg(i + 1);
            EXPECT_EQ(QString::fromUtf8(LeParteArquivo(copias.at(i), ParteTextoDocumento(formato))),
                      QString::fromUtf8(LeArquivoTeste(golden)))
                << golden.toStdString();
        }
    }
}

TEST_F(ImprimeDocumentoTest, WithoutQueriesOneUnmergedCopyAndAnEmptyQueryNone)
{
    // A view stops when no LibreOffice program is found, so some program that exists has to be set
    // even though it is not used.
    LibreOfficeHeadless::DefinePrograma(QStringLiteral("/bin/true")); // the view needs no conversion
    const QByteArray odt = pacoteDeTeste(QStringLiteral("odt"));
    modelo(105, QStringLiteral("D"), QStringLiteral("sem_consulta.odt"), odt);
    w->VisualizaDocumentoSemTela(105, {}, w->B_Visualiza);
    const QString copia = RetornaDiretorioPrivado() + QStringLiteral("sem_consulta.odt");
    EXPECT_EQ(abertos, QStringList{copia});
    // Without a query there is nothing to merge, and the stored template must come out byte for
    // byte.
    EXPECT_EQ(LeArquivoTeste(copia), odt);
    EXPECT_EQ(mensagens, QStringList{Concluido});

    abertos.clear();
    mensagens.clear();
    modelo(106, QStringLiteral("D"), QStringLiteral("vazio.odt"), odt);
    consulta(1060, 106, QStringLiteral("Nada"), QStringLiteral("SELECT 1 AS ROMANEIO WHERE false"));
    // The query exists but gives no row, so there are no copies and nothing to open. The run still
    // counts as finished and shows the closing box.
    w->VisualizaDocumentoSemTela(106, {}, w->B_Visualiza);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(mensagens, QStringList{Concluido});
}

TEST_F(ImprimeDocumentoTest, WithoutLibreOfficeTheErrorBoxAndNothingWritten)
{
    // A path that does not exist stands for a machine without LibreOffice.
    LibreOfficeHeadless::DefinePrograma(QStringLiteral("/nao/existe/soffice"));
    modelo(107, QStringLiteral("D"), QStringLiteral("sem_office.odt"), pacoteDeTeste(QStringLiteral("odt")));
    consulta(1070, 107, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas));
    w->VisualizaDocumentoSemTela(107, {}, w->B_Visualiza);
    // The print ends at the same check as the view, with one box each. The check comes before the
    // template is written, as the missing file below shows.
    w->ImprimeDocumentoSemTela(107, {}, w->B_Visualiza);
    const QString caixa = QStringLiteral("Não existe nenhum Software necessário para visualizar o documento!\r"
                                         "Verifique a instalação do Microsoft Office ou OpenOffice");
    EXPECT_EQ(mensagens, (QStringList{caixa, caixa}));
    EXPECT_FALSE(QFileInfo::exists(RetornaDiretorioPrivado() + QStringLiteral("sem_office.odt")));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ImprimeDocumentoTest, EmptyCodeAndAMissingModelRowStopTheOutput)
{
    // The box is still empty, which stops the output with its own message before a model is looked
    // for.
    w->B_VisualizaClick(w->B_Visualiza);
    w->edtDocumento->SetText(QStringLiteral("999")); // typed, never left: no row
    w->B_VisualizaClick(w->B_Imprime);
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Informe um modelo antes !!!"),
                                      QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!")}));
}

TEST_F(ImprimeDocumentoTest, ReportModelReadsItsTemplateAndItsQueries)
{
    // The demo report lists the notes of the shipping lists of its list parameter.
    Param romaneios(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    // One value per line, as a list box holds them. The parameter's name must be that of the
    // control, since a name without a control is ignored.
    romaneios.SetAsString(QStringLiteral("1\r\n6071"));
    QString texto;
    // Runs while the preview is up. The report can be exported only from here, because it is
    // released once the preview closes.
    janela = [&](Form *f) {
        EXPECT_EQ(f->objectName(), QStringLiteral("F_Preview"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
        w->CurrentReport->exportPdf(pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        // The text is kept outside the callback so that it can be checked after the window has
        // finished.
        texto = QString::fromUtf8(p.readAllStandardOutput());
        return ModalResult::OK;
    };
    // Model 1 is a report already in the test database, so its template and queries come from
    // there.
    w->VisualizaDocumentoSemTela(1, {romaneios}, w->B_Visualiza);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação de Notas do Romaneio"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("5001"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("5051"))) << texto.toStdString();
    // Each line of the list became a row of its own under the parameter's key, and the rows are
    // still there after the output has ended.
    EXPECT_EQ(valor("SELECT string_agg(caracter, ',' ORDER BY caracter) FROM kavro.clausula_in WHERE chave = 1"),
              QStringLiteral("1,6071"));
    EXPECT_EQ(w->CurrentReport, nullptr); // released with the datasets
}

// A stand-in soffice: a shell script in a folder of the test's own, named
// by the program setting. The converting one copies each file to the
// format asked for in the folder asked for.
QString SofficeDeTeste(const QTemporaryDir &pasta, const QByteArray &corpo)
{
    const QString caminho = pasta.filePath(QStringLiteral("soffice"));
    QFile script(caminho);
    // Opening for writing empties an existing file, so a second call with the same folder replaces
    // the script that an earlier call left at this path.
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n" + corpo);
    // Closed before it is run, since Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return caminho;
}

// Collects the format, the output folder and the files, and skips other options. With
// "--convert-to pdf --outdir /x /y/termo.odt" it copies the file to /x/termo.pdf, without changing
// its content. The file list is split at spaces, so the paths must not contain any.
const QByteArray ScriptConverte = R"(formato=; saida=; arquivos=
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) formato=$2; shift ;;
    --outdir) saida=$2; shift ;;
    -*) ;;
    *) arquivos="$arquivos $1" ;;
  esac
  shift
done
for f in $arquivos; do b=$(basename "$f"); cp "$f" "$saida/${b%.*}.$formato"; done
)";

// A process that is gone (or only waits to be reaped).
bool Vivo(qint64 pid)
{
    // Linux keeps the state of a process in this file; when it cannot be opened, the process
    // counts as gone.
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = estado.readAll();
    // The state letter follows the name in parentheses, and the name may itself hold spaces or
    // parentheses, so the last ")" is the mark. In "123 (sleep) S 1" two places further on is the
    // "S". A "Z" has ended and just waits for its parent.
    return linha.mid(linha.lastIndexOf(')') + 2, 1) != "Z";
}

TEST_F(ImprimeDocumentoTest, ConversionKeepsTheWindowPaintingAndOneRunningPastItsTimeIsEndedWithItsChildren)
{
    QTemporaryDir pasta;
    const QString odt = pasta.filePath(QStringLiteral("termo.odt"));
    ASSERT_TRUE(GravaPacoteZip(odt, PartesOdt(Dados + QStringLiteral("/odt"))));
    // The script takes one second, much longer than the timer below, so the timer is due while the
    // conversion is still running.
    LibreOfficeHeadless::DefinePrograma(SofficeDeTeste(pasta, "sleep 1\n" + ScriptConverte));
    bool pintou = false;
    // Fires only if Converte keeps the event loop turning while it waits; a blocking wait would
    // leave pintou false.
    QTimer::singleShot(100, [&pintou] { pintou = true; });
    LibreOfficeHeadless office;
    const QStringList pdfs = office.Converte({odt}, QStringLiteral("pdf"));
    EXPECT_TRUE(pintou); // the window's timers ran while soffice worked
    // The result lies beside its source, with the new extension.
    EXPECT_EQ(pdfs, QStringList{pasta.filePath(QStringLiteral("termo.pdf"))});

    // A soffice that hangs, with a child of its own: ended, the child too.
    const QString filho = pasta.filePath(QStringLiteral("filho.pid"));
    // The script starts a sleep in the background, writes its process id to the file and then
    // hangs itself. Ending just the script would leave that sleep running.
    LibreOfficeHeadless::DefinePrograma(SofficeDeTeste(pasta, "sleep 300 &\necho $! > '" + filho.toUtf8() + "'\nsleep 300\n"));
    // The limit is shared by all sessions and given in milliseconds: 2000 appears as "2 segundos"
    // in the message. The call returns the former limit, which is put back below.
    const int anterior = LibreOfficeHeadless::DefineTempoLimite(2000);
    try {
        office.Converte({odt}, QStringLiteral("pdf"));
        ADD_FAILURE() << "the hanging soffice was not ended";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O LibreOffice não terminou a conversão em 2 segundos e foi encerrado."));
    }
    LibreOfficeHeadless::DefineTempoLimite(anterior);
    QFile pid(filho);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const qint64 processoFilho = pid.readAll().trimmed().toLongLong();
    // An empty or unreadable number turns into 0, which is no process to look for.
    ASSERT_GT(processoFilho, 0);
    // Waits up to 40 times 50 ms, two seconds in all, because a process that was ended may take a
    // moment to disappear. The loop stops as soon as it is gone.
    for (int i = 0; i < 40 && Vivo(processoFilho); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(Vivo(processoFilho));
}

// A print that fails is told, never "Processo Concluído!": a queue lp
// refuses (lp for real), and a soffice that fails to convert (a print's
// PDFs, a view's binary template).
TEST_F(ImprimeDocumentoTest, AFailedPrintIsToldNeverConcluded)
{
    QTemporaryDir pasta;
    LibreOfficeHeadless::DefinePrograma(SofficeDeTeste(pasta, ScriptConverte));
    modelo(116, QStringLiteral("D"), QStringLiteral("falha.odt"), pacoteDeTeste(QStringLiteral("odt")));
    consulta(1160, 116, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas) + QStringLiteral(" LIMIT 1"));
    // The recorder is kept so that it can be put back after the print. It has to be out of the way
    // here, as it would report success for any queue.
    const ExecutorDesktop gravador = DefineExecutorDesktop(executorAntigo); // lp for real
    // Just the printer is answered. The number of copies is left without an answer, which counts
    // as 1.
    respostas << QStringLiteral("fila-que-nao-existe");
    w->ImprimeDocumentoSemTela(116, {}, w->B_Visualiza);
    // Put back before the checks, because a failed ASSERT would leave the test without reaching a
    // later line.
    DefineExecutorDesktop(gravador);
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Não foi possível enviar o documento ")));
    EXPECT_TRUE(mensagens.first().endsWith(QStringLiteral(".pdf para a impressora fila-que-nao-existe.")));

    mensagens.clear();
    // The script prints a reason and ends with code 1. That output must appear in the box, below
    // the window's own sentence.
    LibreOfficeHeadless::DefinePrograma(SofficeDeTeste(pasta, "echo 'Error: source file could not be loaded'\nexit 1\n"));
    const QString falhou = QStringLiteral("O LibreOffice não converteu o documento.\nError: source file could not be loaded");
    respostas << QStringLiteral("modelos");
    w->ImprimeDocumentoSemTela(116, {}, w->B_Visualiza);
    EXPECT_EQ(mensagens, QStringList{falhou});

    // A binary template whose conversion fails stops the view the same way.
    mensagens.clear();
    // The 8 leading bytes are those the real .doc is checked for further down; with 504 zero bytes
    // they make 512. They are enough for the template to be sent to conversion, where the script
    // above fails.
    modelo(117, QStringLiteral("D"), QStringLiteral("falha.doc"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    // Here the failure leaves the entry as an Abort, while the failed prints above returned
    // normally. A caller of the view has to expect it.
    EXPECT_THROW(w->VisualizaDocumentoSemTela(117, {}, w->B_Visualiza), Abort);
    EXPECT_EQ(mensagens, QStringList{falhou});
    EXPECT_TRUE(abertos.isEmpty());
}

// LibreOffice run for real from here on.

TEST_F(ImprimeDocumentoTest, BinaryDocTemplateIsConvertedOnceAndItsCopiesMerged)
{
    if (LibreOfficeHeadless::Programa().isEmpty())
        GTEST_SKIP() << "soffice não está instalado";
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("termo_word.odt"));
    ASSERT_TRUE(GravaPacoteZip(odt, PartesOdt(Dados + QStringLiteral("/odt"))));
    LibreOfficeHeadless office;
    // value(0) gives an empty path when nothing was converted, so the test fails at the check of
    // the leading bytes and not by reading past the list.
    const QString doc = office.Converte({odt}, QStringLiteral("doc")).value(0);
    const QByteArray binario = LeArquivoTeste(doc);
    ASSERT_TRUE(binario.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));

    modelo(108, QStringLiteral("D"), QStringLiteral("termo_word.doc"), binario);
    consulta(1080, 108, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas));
    escolhe(QStringLiteral("108"));
    const QStringList copias = w->PreparaDocumento(w->B_Visualiza, 108);
    ASSERT_EQ(copias.size(), 3);
    // The template is a .doc but the copies are .odt: the merge works on the converted package,
    // and the last copy carries the model's name with the new extension.
    EXPECT_TRUE(copias.at(2).endsWith(QStringLiteral("/termo_word.odt")));
    const QString texto = QString::fromUtf8(LeParteArquivo(copias.at(1), QStringLiteral("content.xml")));
    // The second row's name holds an ampersand, which has to be written escaped in the XML.
    EXPECT_TRUE(texto.contains(QStringLiteral("Laticínios Beta &amp; Cia"))) << texto.toStdString();
    // The markers of the template are escaped in the XML too, so a field left unmerged would show
    // up in this form.
    EXPECT_FALSE(texto.contains(QStringLiteral("&lt;&lt;EMPRESA")));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

TEST_F(ImprimeDocumentoTest, PrintSendsOnePdfPerCopyToTheQueue)
{
    if (LibreOfficeHeadless::Programa().isEmpty())
        GTEST_SKIP() << "soffice não está instalado";
    QString motivo;
    // Gives null and a reason when no test queue can be started, and the test is then skipped
    // rather than failed.
    auto fila = CupsFileQueue::start(QStringLiteral("modelos"), &motivo);
    if (!fila)
        GTEST_SKIP() << motivo.toStdString();
    // The job has to reach the queue through lp, which the recorder would swallow.
    const ExecutorDesktop gravador = DefineExecutorDesktop(executorAntigo); // lp for real
    modelo(109, QStringLiteral("D"), QStringLiteral("impresso.odt"), pacoteDeTeste(QStringLiteral("odt")));
    consulta(1090, 109, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas) + QStringLiteral(" LIMIT 2"));
    respostas << fila->queue();
    w->ImprimeDocumentoSemTela(109, {}, w->B_Visualiza);
    DefineExecutorDesktop(gravador);
    EXPECT_EQ(mensagens, QStringList{Concluido});
    // The queue numbers its jobs from 1. Job 1 must hold the first row and job 2 the second, which
    // proves one PDF per copy, sent in order.
    for (int job = 1; job <= 2; ++job) {
        const QByteArray pdf = fila->waitForJob(QStringLiteral("modelos-%1").arg(job));
        ASSERT_TRUE(pdf.startsWith("%PDF")) << job;
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("job.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {f.fileName(), QStringLiteral("-")});
        p.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Romaneio %1").arg(job))) << job;
    }
    // Two copies make two jobs; a third would mean that something was printed twice.
    EXPECT_TRUE(fila->waitForJob(QStringLiteral("modelos-3"), 1500).isEmpty());
}


// The copies asked with the printer reach the print: "3" prints each copy
// three times; a number not above 0 prints it once.
TEST_F(ImprimeDocumentoTest, CopiesOfThePrintDialogReachThePrint)
{
    if (LibreOfficeHeadless::Programa().isEmpty())
        GTEST_SKIP() << "soffice não está instalado";
    modelo(131, QStringLiteral("D"), QStringLiteral("copias.odt"), pacoteDeTeste(QStringLiteral("odt")));
    consulta(1310, 131, QStringLiteral("Linhas"), QString::fromUtf8(TresLinhas) + QStringLiteral(" LIMIT 1"));
    QList<QStringList> impressoes;
    // Takes the place of the fixture's recorder to keep the arguments of lp. It refers to a local
    // list, so it must be replaced before the test ends.
    const ExecutorDesktop gravador = DefineExecutorDesktop([&](const QString &programa, const QStringList &argumentos) {
        if (programa == QStringLiteral("lp"))
            impressoes << argumentos;
        return true;
    });
    // The answers are taken in the order of the questions: first the printer, then the number of
    // copies.
    respostas << QStringLiteral("fila-copias") << QStringLiteral("3");
    w->ImprimeDocumentoSemTela(131, {}, w->B_Visualiza);
    respostas << QStringLiteral("fila-copias") << QStringLiteral("0");
    w->ImprimeDocumentoSemTela(131, {}, w->B_Visualiza);
    DefineExecutorDesktop(gravador);
    // Each run makes a single lp call for its one document: the three copies are asked of lp with
    // "-n 3", not by repeating the call.
    ASSERT_EQ(impressoes.size(), 2);
    EXPECT_EQ(impressoes[0].mid(0, 4), (QStringList{QStringLiteral("-d"), QStringLiteral("fila-copias"), QStringLiteral("-n"), QStringLiteral("3")}));
    // A count of 0 falls back to one copy, and for a single copy the option is left out.
    EXPECT_FALSE(impressoes[1].contains(QStringLiteral("-n")));
}

} // namespace
