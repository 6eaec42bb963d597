// The receivable title: the write statements as stored by the database, the
// list query (approval display, status blocks, key, own titles, search
// operators, sort and listing), the posting rules run through the list's
// dataset, the save that keeps what another writer stored, the selection
// column and the inconsistencies.
#include "receivables/TituloReceberConsulta.h"
#include "receivables/TituloReceberRegras.h"
#include "receivables/TituloReceberSQL.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "foundation/reports/U_Preview.h"
#include "platform/types/Format.h"
#include "receivables/tests/ListaTituloReceberTest.h"
#include "testsupport/TestDatabase.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Drives the receivables list and its write statements against the test database, then reads the
// stored rows back with separate queries, so an expectation can tell what the dataset holds from
// what was saved. A typical test opens the list, edits or inserts a row, posts it to run the
// rules, and applies the cached updates to reach the table. Posting is turned into a plain string,
// empty when the row was accepted without a message. The demo rows, the employee row and the
// detail window's chart flag are shared between tests, so a test that changes them puts them back
// before it ends.
class TituloReceberTest : public ListaTituloReceberTest
{
protected:
    // The demo keys the list holds (the 645x titles).
    QList<int> chaves()
    {
        // Integer division keeps the keys 6450 to 6459: 6453 / 10 is 645, while a title numbered
        // by the sequence in another test falls out. The keys come in the dataset's order, so
        // callers that compare whole lists sort them first. The walk leaves the cursor at the end
        // of the dataset.
        QList<int> r;
        for (q().First(); !q().Eof(); q().Next())
            if (campo("CHAVE").AsInteger() / 10 == 645)
                r << campo("CHAVE").AsInteger();
        return r;
    }

    // A new manual title of Horizonte, valid as typed.
    void novo()
    {
        // No demo title has the key -1, so the row inserted next does not sit among the demo rows.
        abre(-1);
        q().Insert();
        campo("CODIGO_CLIENTE").SetAsInteger(6451);
        campo("RAZAO_SOCIAL_CLIENTE").SetAsString(QStringLiteral("Comercial Horizonte Ltda"));
        campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("3.5.01"));
        campo("NUMERO_TITULO").SetAsString(QStringLiteral("RC-NOVO"));
        // 20 January 2027 is a Wednesday, so the weekend rule leaves both due dates alone and a
        // test that wants it must set its own date.
        campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::fromDate(2027, 1, 20));
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::fromDate(2027, 1, 20));
        campo("VALOR").SetAsString(QStringLiteral("100"));
    }

    // Posts the row; the refusal's message, or "" when accepted.
    QString posta()
    {
        // Messages from earlier steps are dropped, so the text returned belongs to this Post.
        mensagens.clear();
        try {
            q().Post();
        } catch (const Abort &) {
            // Abort brings no text of its own; the reason is taken from the messages collected
            // while posting. A refusal without a message gets a marker, because an empty string
            // would read as accepted. Other exception types are not caught and fail the test.
            return mensagens.isEmpty() ? QStringLiteral("<silêncio>") : mensagens.join(QLatin1Char('|'));
        }
        // A row that was accepted but still showed a message returns that message, so comparing
        // with an empty string checks both things at once.
        return mensagens.join(QLatin1Char('|'));
    }

};

// --- Write statements -------------------------------------------------------------------------

TEST_F(TituloReceberTest, InsertStoresZerosForNullsTruncatesDatesAndUpdateKeepsWhatItDoesNotWrite)
{
    Query t(QStringLiteral("Data_Base"));
    UpdateSQL upd;
    // CHAVE repeats the key under the name the update needs: its WHERE compares with :OLD_CHAVE,
    // the value the field had when the row was read.
    t.SQL.SetText(QStringLiteral("SELECT T.*, T.SEQUENCIAL_TITULO_RECEBER CHAVE FROM KAVRO_FIN.TITULO_RECEBER T"
                                 " WHERE SEQUENCIAL_TITULO_RECEBER = 880001"));
    TituloReceberSQL::Comandos().Aplica(upd);
    EXPECT_TRUE(upd.InsertSQL.Text().startsWith(QStringLiteral("INSERT /*PRG #4049*/ INTO KAVRO_FIN.TITULO_RECEBER")));
    EXPECT_TRUE(upd.ModifySQL.Text().contains(QStringLiteral("WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE")));
    t.SetUpdateObject(&upd);
    // With cached updates Post changes just the row in memory. ApplyUpdates runs the statements
    // set above and CommitUpdates then marks the row as saved, which is why the three calls come
    // in this order.
    t.SetCachedUpdates(true);
    t.Open();
    const auto f = [&](const char *c) -> Field & { return t.FieldByName(QString::fromLatin1(c)); };
    // Amounts and flags that are cleared to null before the insert and have to arrive in the table
    // as zero.
    const char *const zeros[] = {"VALOR", "MULTA", "MORA_DIARIA", "DESCONTO", "VALOR_RECEBIDO", "COMISSAO",
                                 "TERMO_RESPONSABILIDADE", "ABATIMENTO", "DESPESAS", "NUMERO_COBRANCA",
                                 "VALOR_LUCRO_PERDA", "VALOR_FECHAMENTO_CAMBIO"};
    t.Insert();
    f("CHAVE").SetAsInteger(880001);
    f("CODIGO_EMPRESA").SetAsInteger(1);
    // Origin P makes the stored MANUAL 0. The later change to D, the origin a title typed in the
    // list gets, must not turn it into 1.
    f("ORIGEM").SetAsString(QStringLiteral("P"));
    // The time 15:45 is there to be cut off: the stored value has to be the bare day, 2026-12-20.
    for (const char *c : {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "DATA_DESCONTO", "DATA_LUCRO_PERDA"})
        f(c).SetAsDateTime(DateTime::fromDateTime(2026, 12, 20, 15, 45, 0));
    for (const char *c : zeros)
        f(c).Clear();
    // Typed on purpose, to show that the insert leaves this column out and the table keeps null.
    f("NUMERO_TITULO_BANCO").SetAsString(QStringLiteral("999"));
    t.Post();
    t.ApplyUpdates();
    t.CommitUpdates();

    for (const char *c : zeros) {
        SCOPED_TRACE(c);
        EXPECT_EQ(armazenado(c, 880001).toDouble(), 0.0);
        // Needed besides the comparison with 0.0, since the text "<nulo>" also converts to 0.0 and
        // a stored null would pass that one.
        EXPECT_NE(armazenado(c, 880001), QStringLiteral("<nulo>"));
    }
    for (const char *c : {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "DATA_DESCONTO", "DATA_LUCRO_PERDA"})
        EXPECT_EQ(armazenado(c, 880001), QStringLiteral("2026-12-20")) << c;
    EXPECT_EQ(armazenado("MANUAL", 880001), QStringLiteral("0"));
    // The bank's number is never written by the list.
    EXPECT_EQ(armazenado("NUMERO_TITULO_BANCO", 880001), QStringLiteral("<nulo>"));

    // Boleto issuing numbers the title; a change through the list keeps it,
    // and neither changes the insert-only columns.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = '00012345', abatimento = 7,"
                           " data_baixa = DATE '2026-12-21' WHERE sequencial_titulo_receber = 880001");
    // The dataset has not been read again, so it still carries the values from before the
    // administrator's update. Any column the update statement wrote from the row would overwrite
    // 00012345, 7 or the settlement date.
    t.Edit();
    f("ORIGEM").SetAsString(QStringLiteral("D"));
    f("VALOR").SetAsString(QStringLiteral("250"));
    // The row now says 1 and the table 7; the 7 expected below shows that the update does not
    // write this column.
    f("ABATIMENTO").SetAsString(QStringLiteral("1"));
    t.Post();
    t.ApplyUpdates();
    t.CommitUpdates();
    EXPECT_EQ(armazenado("NUMERO_TITULO_BANCO", 880001), QStringLiteral("00012345"));
    // VALOR in the same save does change, to 250, so the kept values are not the result of an
    // update that failed to run.
    EXPECT_EQ(armazenado("ABATIMENTO", 880001).toDouble(), 7.0);
    EXPECT_EQ(armazenado("DATA_BAIXA", 880001), QStringLiteral("2026-12-21"));
    EXPECT_EQ(armazenado("MANUAL", 880001), QStringLiteral("0"));
    EXPECT_EQ(armazenado("VALOR", 880001).toDouble(), 250.0);

    // Tests the delete statement and also frees key 880001, which the next run inserts again.
    t.Delete();
    t.ApplyUpdates();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 880001")),
              QStringLiteral("0"));
}

TEST_F(TituloReceberTest, ApprovalStateAsTheListShowsIt)
{
    // One title for each approval outcome. "<nulo>" stands for a null field, so an empty text in
    // the user or date column would not pass for one.
    const struct {
        int chave;
        const char *descricao, *situacao, *usuario, *data;
    } casos[] = {
        {6451, "Pendente", "P", "<nulo>", "<nulo>"},
        {6452, "Aprovado", "A", "CARLA", "10/10/2026 14:30"},          // outside the flow: its creation
        {6454, "Aguardando Aprovação", "N", "<nulo>", "<nulo>"},
        {6455, "Aprovado", "A", "DIEGO", "02/09/2026 11:00"},
        {6456, "Reprovado", "R", "DIEGO", "03/11/2026 15:00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chave);
        abre(c.chave);
        // An assertion rather than an expectation, because the field reads below mean nothing
        // without exactly one row.
        ASSERT_EQ(q().RecordCount(), 1);
        EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").AsString(), QString::fromUtf8(c.descricao));
        EXPECT_EQ(campo("SITUACAO_APROVA").AsString(), QString::fromLatin1(c.situacao));
        EXPECT_EQ(campo("USUARIO_APROVA").IsNull() ? QStringLiteral("<nulo>") : campo("USUARIO_APROVA").AsString(),
                  QString::fromLatin1(c.usuario));
        // In this format mm is the month and nn the minutes, so 10/10/2026 14:30 checks both.
        EXPECT_EQ(campo("DATA_APROVA").IsNull() ? QStringLiteral("<nulo>")
                                                : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                                                                 campo("DATA_APROVA").AsDateTime()),
                  QString::fromLatin1(c.data));
    }
}

// --- The fault mended: a settlement stored meanwhile survives a save ------------------------------

TEST_F(TituloReceberTest, ASettlementStoredWhileTheRowIsInEditRefusesTheSaveAndSurvives)
{
    // The row is read before the other writer's update, so the list holds the unsettled values
    // when it posts.
    abre(6451);
    q().Edit();
    campo("VALOR").SetAsString(QStringLiteral("1600"));
    // A clerk settles the title from another workstation meanwhile.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET valor_recebido = 1500, data_baixa = DATE '2026-12-17',"
                           " codigo_tipo_baixa = 1, usuario_baixa = 'CARLA' WHERE sequencial_titulo_receber = 6451");

    // The refusal comes from Post, before ApplyUpdates, so nothing of the clerk's row has reached
    // the table yet.
    const QString recusa = posta();
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Este título foi alterado por outro usuário"))) << recusa.toStdString();
    // The row stays in edit, so the clerk can save again without typing the change a second time.
    EXPECT_EQ(q().State(), DataSetState::Edit);
    // The stored settlement was read again; the clerk's own change is kept.
    EXPECT_EQ(campo("VALOR_RECEBIDO").AsFloat(), 1500.0);
    EXPECT_EQ(campo("USUARIO_BAIXA").AsString(), QStringLiteral("CARLA"));
    // Three values tell the merge apart: 1500 received came from the table, 1600 is the clerk's,
    // and the 1500 that VALOR had in the table did not replace it.
    EXPECT_EQ(campo("VALOR").AsFloat(), 1600.0);

    // Saved again, the title has the new value and still the settlement.
    EXPECT_EQ(posta(), QString());
    // The second Post is accepted because the row now carries the settlement just read, so writing
    // all of it back keeps what the other workstation stored.
    q().ApplyUpdates();
    q().CommitUpdates();
    EXPECT_EQ(armazenado("VALOR", 6451).toDouble(), 1600.0);
    EXPECT_EQ(armazenado("VALOR_RECEBIDO", 6451).toDouble(), 1500.0);
    EXPECT_EQ(armazenado("USUARIO_BAIXA", 6451), QStringLiteral("CARLA"));
    EXPECT_EQ(armazenado("CODIGO_TIPO_BAIXA", 6451), QStringLiteral("1"));

    // Without another writer, a carried column the window changes is saved.
    abre(6451);
    q().Edit();
    campo("JUSTIFICATIVA").SetAsString(QStringLiteral("Acordo com o cliente"));
    EXPECT_EQ(posta(), QString());
    q().ApplyUpdates();
    EXPECT_EQ(armazenado("JUSTIFICATIVA", 6451), QStringLiteral("Acordo com o cliente"));
    // Puts title 6451 back to 1,500.00 and unsettled. The status box test counts it among the open
    // titles and would lose it if the settlement stayed.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET valor = 1500, valor_recebido = 0, data_baixa = NULL,"
                           " codigo_tipo_baixa = NULL, usuario_baixa = NULL, justificativa = NULL"
                           " WHERE sequencial_titulo_receber = 6451");
}

// --- The list --------------------------------------------------------------------------------------

TEST_F(TituloReceberTest, StatusBoxesChooseTheBlocksAndTheKeyOverridesThem)
{
    // The letters are the Abertos, Liquidados and Vencidos boxes in that order, S for ticked. The
    // single-box rows split the demo titles into three groups without overlap, and the two-box
    // rows are their unions: SNN gives 6451, 6454, 6457, 6458 and NNS gives 6452, 6456, so SNS
    // lists those six. With all three ticked no block is needed. NNN is absent because the window
    // does not let it happen.
    const struct {
        const char *caixas;
        QStringList blocos;
        QList<int> chaves;
    } casos[] = {
        {"SNN", {"CRITERIO-A", "CRITERIO-B"}, {6451, 6454, 6457, 6458}},
        {"SSN", {"CRITERIO-F"}, {6451, 6453, 6454, 6455, 6457, 6458}},
        {"SNS", {"CRITERIO-A"}, {6451, 6452, 6454, 6456, 6457, 6458}},
        {"NSN", {"CRITERIO-D"}, {6453, 6455}},
        {"NSS", {"CRITERIO-C"}, {6452, 6453, 6455, 6456}},
        {"NNS", {"CRITERIO-A", "CRITERIO-C"}, {6452, 6456}},
        {"SSS", {}, {6451, 6452, 6453, 6454, 6455, 6456, 6457, 6458}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caixas);
        const QString s = QString::fromLatin1(c.caixas);
        FiltroTituloReceber f;
        f.Aberto = s.mid(0, 1);
        f.Liquidado = s.mid(1, 1);
        f.Vencido = s.mid(2, 1);
        // The choice of blocks is checked apart from the result, so a failure shows whether the
        // wrong block was picked or the block itself selects the wrong titles.
        EXPECT_EQ(BlocosAtivos(f), c.blocos);
        abre(0, qPrintable(f.Aberto), qPrintable(f.Liquidado), qPrintable(f.Vencido));
        QList<int> esperadas = c.chaves;
        QList<int> obtidas = chaves();
        // The list is not ordered by key, so both sides are compared in ascending order.
        std::sort(obtidas.begin(), obtidas.end());
        EXPECT_EQ(obtidas, esperadas);
    }
    // One title by its key, whatever the boxes say.
    abre(6453, "S", "N", "N");
    // 6453 is in the settled group, yet it appears with just the open box ticked.
    EXPECT_EQ(chaves(), QList<int>{6453});
    FiltroTituloReceber f{QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N"), 6453, 1, true, -1};
    // The boxes S, N, N alone would give CRITERIO-A and CRITERIO-B; with a key neither of them is
    // active.
    EXPECT_EQ(BlocosAtivos(f), (QStringList{"CRITERIO-U", "CRITERIO-E", "CRITERIO-01"}));
}

TEST_F(TituloReceberTest, AUserWithoutEmployeeRowSeesOnlyTheTitlesHeCreated)
{
    EXPECT_FALSE(TituloReceberRegras::SomenteTitulosDoUsuario(QStringLiteral("ANA")));
    EXPECT_TRUE(TituloReceberRegras::SomenteTitulosDoUsuario(QStringLiteral("ELIAS")));
    // Renaming the user on the employee row detaches it from ANA without deleting it, so the row
    // can be restored unchanged.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA-FORA' WHERE username = 'ANA'");
    abre(0);
    // The keys are collected before the row is renamed back, so the whole walk happens while ANA
    // has no employee row.
    QList<int> obtidas = chaves();
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA' WHERE username = 'ANA-FORA'");
    std::sort(obtidas.begin(), obtidas.end());
    // These four are open, settled and overdue titles, so it is the creator and not the status
    // that keeps the others out.
    EXPECT_EQ(obtidas, (QList<int>{6451, 6454, 6455, 6456}));
    // A row that does not let him see every title counts the same.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET visualizar_titulo_receber = 0 WHERE username = 'ANA'");
    // 6452 is not among ANA's own titles. Asking for it by key still gives an empty list, so the
    // restriction also holds when the key overrides the boxes.
    abre(6452);
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET visualizar_titulo_receber = 1 WHERE username = 'ANA'");
    EXPECT_TRUE(chaves().isEmpty());
}

TEST_F(TituloReceberTest, TheThreeStatusBoxesCannotAllBeUnchecked)
{
    using C = CaixaClicada;
    // The first state is the one after the click has already changed the box. When nothing is left
    // ticked, another box is turned on: Liquidados if Abertos was clicked, otherwise Abertos. The
    // last row still has one box ticked and must come back unchanged.
    const struct {
        CaixasSituacao antes;
        C clicada;
        CaixasSituacao depois;
    } casos[] = {
        {{false, false, false}, C::Abertos, {false, true, false}},
        {{false, false, false}, C::Liquidados, {true, false, false}},
        {{false, false, false}, C::Vencidos, {true, false, false}},
        {{false, true, false}, C::Abertos, {false, true, false}},
    };
    for (const auto &c : casos) {
        const CaixasSituacao r = CorrigeCaixasSituacao(c.antes, c.clicada);
        EXPECT_EQ(std::tuple(r.Abertos, r.Liquidados, r.Vencidos),
                  std::tuple(c.depois.Abertos, c.depois.Liquidados, c.depois.Vencidos));
    }
    // Through the window: "Abertos" alone, unticked by a click.
    lista->CheckBox1->SetChecked(false);
    lista->CaixaSituacaoClick(C::Abertos);
    EXPECT_TRUE(lista->CheckBox2->Checked());
    EXPECT_FALSE(lista->CheckBox1->Checked());
}

TEST_F(TituloReceberTest, SearchWrapsTheTextAndWritesTheOperatorByItsKind)
{
    // campo is the position in the field combo and linha the piece of SQL the search has to write:
    // LIKE for the text operators, CAST for the comparisons. Lower-case rc-645 finds the RC-
    // titles, so case does not matter. Dates are typed day first, so 01/12/2026 is 1 December. In
    // the last row, text that matches no bordero gives an empty list and no error.
    const struct {
        int campo;
        const char *operador, *texto, *linha;
        QList<int> chaves;
    } casos[] = {
        {0, "Contendo", "rc-645", "T.NUMERO_TITULO LIKE", {6451, 6452, 6453, 6454, 6455, 6456, 6457, 6458}},
        {0, "Iniciado", "RC-6453", "T.NUMERO_TITULO LIKE", {6453}},
        {0, "Finalizado", "56", "T.NUMERO_TITULO LIKE", {6456}},
        {0, "=", "RC-6452", "T.NUMERO_TITULO = CAST", {6452}},
        {11, ">=", "2300", "T.VALOR >= CAST", {6453, 6454}},
        {8, "<", "01/12/2026", "T.DATA_VENCIMENTO < CAST", {6452, 6455}},
        {12, "Contendo", "paulo repr", "R.RAZAO_SOCIAL LIKE", {6451}},
        {14, "=", "abc", "BO.SEQUENCIAL_BORDERO = CAST", {}},
    };
    // All statuses are let through, so a title missing from a result was left out by the search
    // itself.
    lista->CheckBox1->SetChecked(true);
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox3->SetChecked(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        // The field is chosen before the operator because the operators on offer depend on the
        // field.
        lista->ComboBox1->SetItemIndex(c.campo);
        lista->ComboBox2->SetItemIndex(lista->ComboBox2->findText(QString::fromLatin1(c.operador)));
        // findText gives -1 for an operator the field does not offer; this stops the test before
        // it searches with none selected.
        ASSERT_EQ(lista->ComboBox2->Text(), QString::fromLatin1(c.operador));
        lista->Word_Search->SetText(QString::fromUtf8(c.texto));
        lista->B_Pesquisa->Click();
        EXPECT_TRUE(q().SQL.Text().contains(QString::fromLatin1(c.linha)));
        QList<int> obtidas = chaves();
        std::sort(obtidas.begin(), obtidas.end());
        EXPECT_EQ(obtidas, c.chaves);
    }
    // F9 searches again.
    q().Close();
    int f9 = Qt::Key_F9;
    lista->FormKeyDown(lista, f9, Qt::NoModifier);
    EXPECT_TRUE(q().Active());
    // A number field offers the comparisons only.
    lista->ComboBox1->SetItemIndex(1);
    // The three text operators are missing here, so a number is not compared with LIKE.
    EXPECT_EQ(lista->ComboBox2->count(), 6);
    // Text that is no number for a number field: the conversion error, the list closed.
    lista->Word_Search->SetText(QStringLiteral("abc"));
    EXPECT_ANY_THROW(lista->B_PesquisaClick(nullptr));
    // The failed conversion must not leave the earlier result on screen as if it answered the new
    // text.
    EXPECT_FALSE(q().Active());
    // The operator is written into the statement: only the list's own.
    EXPECT_ANY_THROW(AplicaOperadorPesquisa(q().SQL.Text(), BlocoPesquisa(0), QStringLiteral("= 1 OR 1 ="),
                                            QStringLiteral("==")));
}

TEST_F(TituloReceberTest, SortingTakesEffectAtTheNextOpeningAndPrintingReopensWithIt)
{
    abre(0);
    const QString antes = q().SQL.Text();
    // Each pair is a column and whether it sorts descending, in order of priority: VALOR with true
    // becomes VALOR DESC, then CHAVE with false becomes CHAVE ASC.
    lista->view_TituloReceberDataControllerSortingChanged({{QStringLiteral("VALOR"), true},
                                                           {QStringLiteral("CHAVE"), false}});
    // The handler just remembers the order; the statement of the open list stays as it was until
    // something reopens it.
    EXPECT_EQ(q().SQL.Text(), antes);
    int mostradas = 0;
    // The hook stands in for showing a window and closes it with Cancel. It captures the counter
    // by reference, so it is of use just while this test runs.
    janela = [&](Form *f) {
        ++mostradas;
        EXPECT_NE(dynamic_cast<TF_Preview *>(f), nullptr);
        return ModalResult::Cancel;
    };
    lista->B_PrintClick(lista->B_Print);
    EXPECT_EQ(mostradas, 1);
    // Printing reopened the list with the remembered order, so the preview and the grid show the
    // same sequence.
    EXPECT_TRUE(q().SQL.Text().contains(QStringLiteral(" ORDER BY VALOR DESC ,CHAVE ASC")));
    q().First();
    EXPECT_EQ(campo("CHAVE").AsInteger(), 6454); // 5,000.00, the largest
    EXPECT_EQ(AplicaOrdenacao(QStringLiteral("SELECT 1\n ORDER BY 1"), QString()),
              QStringLiteral("SELECT 1\n \n\n/*ORDENACAO*/"));

    // The listing: title, boxes, company and the totals of its three amounts.
    lista->CheckBox1->SetChecked(true);
    lista->CheckBox2->SetChecked(false);
    auto relatorio = lista->CriaListagem();
    EXPECT_EQ(relatorio->title, QStringLiteral("Listagem de Títulos a Receber"));
    EXPECT_EQ(relatorio->L_Abertos->caption, QStringLiteral("[X] Abertos"));
    EXPECT_EQ(relatorio->L_Liquidados->caption, QStringLiteral("[  ] Liquidados"));
    EXPECT_TRUE(relatorio->L_Empresa->caption.startsWith(QStringLiteral("Empresa: ")));
    // Has no expectation of its own: it builds the report over the open list and fails the test if
    // that throws.
    relatorio->prepare();
}

// --- Posting rules ---------------------------------------------------------------------------------

TEST_F(TituloReceberTest, ANewTitleTakesItsDefaultsAndItsKeyFromTheSequence)
{
    novo();
    // The key is already there before Post, so it is taken when the insert begins and not when the
    // title is saved.
    const double chave = campo("CHAVE").AsFloat();
    EXPECT_GT(chave, 0);
    EXPECT_EQ(campo("SEQUENCIAL_TITULO_RECEBER").AsFloat(), chave);
    EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
    EXPECT_EQ(campo("ORIGEM").AsString(), QStringLiteral("D"));
    EXPECT_EQ(campo("MANUAL").AsInteger(), 1);
    EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").AsString(), QStringLiteral("Pendente"));
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(),
              valor(QStringLiteral("SELECT max(codigo_especie) FROM kavro_fin.especie_titulo")));
    // The dot belongs to the row on screen; the insert statement does not write the bank's number.
    EXPECT_EQ(campo("NUMERO_TITULO_BANCO").AsString(), QStringLiteral("."));
    // Just the day is compared, so a time of day in the default would not matter.
    EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime().date(), DateTime::today().date());
    // A cancelled insert consumed its number.
    q().Cancel();
    q().Insert();
    // The number is exactly one higher as long as nothing else draws from the sequence between the
    // two inserts.
    EXPECT_EQ(campo("CHAVE").AsFloat(), chave + 1);
    q().Cancel();

    // Saved, it reads back pending with its creator.
    novo();
    // Kept from before the save, to find the new row in the table afterwards.
    const int nova = campo("CHAVE").AsInteger();
    EXPECT_EQ(posta(), QString());
    q().ApplyUpdates();
    q().CommitUpdates();
    EXPECT_EQ(armazenado("SITUACAO_APROVACAO", nova), QStringLiteral("P"));
    EXPECT_EQ(armazenado("USUARIO_CRIACAO", nova), QStringLiteral("ANA"));
    EXPECT_EQ(armazenado("MANUAL", nova), QStringLiteral("1"));
    // The row holds the species by its code, the table by its sequential number; the query finds
    // the number that belongs to the highest code, the one taken as default.
    EXPECT_EQ(armazenado("SEQUENCIAL_ESPECIE_TITULO", nova),
              valor(QStringLiteral("SELECT sequencial_especie_titulo FROM kavro_fin.especie_titulo"
                                   " ORDER BY codigo_especie DESC LIMIT 1")));
}

TEST_F(TituloReceberTest, PostingChecksRefuseWithTheirMessagesInOrder)
{
    const QString hoje = DateToStr(DateTime::today());
    const auto dias = [](int n) { return DateToStr(DateTime::today() + n); };
    // Two cases below use this advance of 100.12 together with the 59.75 already compensated. A
    // new title of 40.375 brings the sum to 100.125, right on the limit.
    testsupport::execAdmin("INSERT INTO kavro_fin.adiantamento_fornecedor VALUES (6451, 100.12, DATE '2026-12-01', 6459)");
    testsupport::execAdmin("INSERT INTO kavro_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar,"
                           " valor_pago) VALUES (6459, 6459, 59.75)");
    // An account of the unified chart with two cost objects (100 and 101).
    testsupport::execAdmin("INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,"
                           " codigo_grupo_empenho) VALUES ('3.5.03', 'Receita de serviços', 1, 1, 6451);"
                           "INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,"
                           " possui_centro_custo) VALUES (6459, 1, '3.5.03', 'Receita de serviços', 1);"
                           "INSERT INTO kavro_fis.conta_contabil_objeto_custo VALUES (6459, 100), (6459, 101)");
    // prepara changes a fresh valid row just before it is posted, and mensagem is the refusal
    // expected, empty when the row must be accepted. Each case spoils one thing, so the check that
    // answers is the one under test.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString mensagem;
    };
    // Sets the issue window to 5 days and dates the title n days from today. The parameter is
    // written again on each call, inserted or updated, so the helper works whether or not it
    // exists.
    const auto manual = [this](int n) {
        testsupport::execAdmin("INSERT INTO kavro_fis.parametro_contabil (nome, valor_n) VALUES"
                               " ('p$dias_emissao_titulo_avulso', 5) ON CONFLICT (nome) DO UPDATE SET valor_n = 5");
        campo("DATA_EMISSAO").SetAsDateTime(DateTime::today() + n);
    };
    // With 5 days the window runs from today minus 5 up to today, both ends included: -5 passes,
    // -6 and +1 are refused with this same text.
    const QString janelaEmissao = QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2")
                                      .arg(dias(-5), hoje);
    // The order matters. One case deletes the issue date parameter and those after it run without
    // it, which their default date of today allows. The reimbursement case that fits the advance
    // has to come before the one that lowers it.
    const Caso casos[] = {
        {"valid as typed", [] {}, {}},
        {"issue date 5 days back, the first allowed", [&] { manual(-5); }, {}},
        {"issue date 6 days back", [&] { manual(-6); }, janelaEmissao},
        {"issue date tomorrow", [&] { manual(1); }, janelaEmissao},
        {"without the parameter any issue date",
         [&] {
             // The row is removed rather than set to another number, since it is its absence that
             // lifts the limit; 400 days back is then accepted.
             testsupport::execAdmin("DELETE FROM kavro_fis.parametro_contabil WHERE nome = 'p$dias_emissao_titulo_avulso'");
             campo("DATA_EMISSAO").SetAsDateTime(DateTime::today() - 400);
         },
         {}},
        {"origin invoicing", [&] { campo("ORIGEM").SetAsString(QStringLiteral("F")); },
         QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!")},
        {"commitment of an expense group", [&] { campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("500")); },
         QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !")},
        {"inactive customer",
         [&] {
             campo("CODIGO_CLIENTE").SetAsInteger(6452);
             campo("RAZAO_SOCIAL_CLIENTE").SetAsString(QStringLiteral("Agropecuária Pampa Ltda"));
         },
         QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"inactive agent of an active customer",
         [&] {
             // The customer stays the active one typed by novo, so the customer check passes and
             // the agent's is reached.
             campo("CODIGO_REPRESENTANTE").SetAsInteger(6452);
             campo("RAZAO_SOCIAL_REPRESENTANTE").SetAsString(QStringLiteral("RITA REPRESENTAÇÕES"));
         },
         QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"reimbursements of 100.125 round half to even within 100.12",
         [&] {
             // Ties the new title to the advance. 59.75 + 40.375 = 100.125, which rounds to the
             // even 100.12 and equals the advance; rounding half up would give 100.13 and a
             // refusal.
             lista->id_adiantamento_fornecedor = 6451;
             campo("VALOR").SetAsString(QStringLiteral("40.375"));
         },
         {}},
        {"reimbursements above the advance",
         [&] {
             // One cent less is enough: the rounded sum 100.12 now exceeds 100.11. The message
             // shows the title's own 40.375 as 40,38, also rounded to the even digit.
             testsupport::execAdmin("UPDATE kavro_fin.adiantamento_fornecedor SET valor_adiantamento = 100.11"
                                    " WHERE id_adiantamento_fornecedor = 6451");
             lista->id_adiantamento_fornecedor = 6451;
             campo("VALOR").SetAsString(QStringLiteral("40.375"));
         },
         QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia 01/12/2026.A somatória dos "
                        "ressarcimentos: 40,38 com valor compensado :59,75, ultrapassa o valor do adiantamento:100,11. "
                        "Por Favor, verifique!")},
        {"unified chart: an account with two cost objects and none typed",
         [&] {
             // With two cost objects there is no single one to fill in, so the blank is refused
             // instead of completed.
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("3.5.03"));
         },
         QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ")},
        {"unified chart: an account with two cost objects and another one typed",
         [&] {
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("3.5.03"));
             // 102 is a cost object outside the account's two, 100 and 101.
             campo("CODIGO_OBJETO_CUSTO").SetAsInteger(102);
         },
         QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ")},
        {"unified chart: an account with two cost objects and one of them typed",
         [&] {
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("3.5.03"));
             campo("CODIGO_OBJETO_CUSTO").SetAsInteger(101);
         },
         {}},
        {"unified chart: the account's cost object",
         [&] {
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             // 3.5.01 has just this cost object, so typing it gives the same row that leaving it
             // blank would.
             campo("CODIGO_OBJETO_CUSTO").SetAsInteger(100);
         },
         {}},
        {"unified chart: an account with accounts below it",
         [&] {
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("3.5.90"));
         },
         QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                        "É necessário configurá-la no cadastro de Plano de Contas! ")},
        {"unified chart: an expense group",
         [&] {
             F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
             campo("CODIGO_EMPENHO").SetAsString(QStringLiteral("500"));
         },
         QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both values live in the windows and outlast a case, so they are reset before each one;
        // otherwise the unified chart or the advance of one case would apply to the next.
        F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 0;
        lista->id_adiantamento_fornecedor = 0;
        novo();
        c.prepara();
        EXPECT_EQ(posta(), c.mensagem);
        // A refused row stays in insert with what was typed, while an accepted one goes back to
        // browse.
        EXPECT_EQ(q().State(), c.mensagem.isEmpty() ? DataSetState::Browse : DataSetState::Insert);
        // Drops the row in either state, posted to the cache or still in insert, so none of these
        // titles reaches the table.
        q().CancelUpdates();
    }
    // The cost object rows refer to the account, so they are deleted before it.
    testsupport::execAdmin("DELETE FROM kavro_fis.conta_contabil_objeto_custo WHERE codigo_conta_contabil = 6459;"
                           "DELETE FROM kavro_fis.conta_contabil WHERE codigo_conta_contabil = 6459;"
                           "DELETE FROM kavro_ger.empenho WHERE codigo_empenho = '3.5.03'");
    // 0.125, 0.375 and 2.5 are exact in binary, so they are true ties and not values slightly to
    // one side. Half to even gives 0.12, 0.38 and 2, where half up would give 0.13 and 3 for the
    // first and last.
    EXPECT_EQ(TituloReceberRegras::ArredondaValor(2, 0.125), 0.12);
    EXPECT_EQ(TituloReceberRegras::ArredondaValor(2, 0.375), 0.38);
    EXPECT_EQ(TituloReceberRegras::ArredondaValor(0, 2.5), 2.0);
}

TEST_F(TituloReceberTest, UnderTheUnifiedChartPostingFillsTheAccountsOnlyCostObjectOrClearsOne)
{
    // The account's cost objects are its apportionment rows: 3.5.01 has one,
    // which a title without a cost object takes; 3.5.02 takes none, and a
    // typed one is cleared.
    const struct {
        // An invalid QVariant means that no cost object is typed, and an empty esperado that the
        // field must be blank after posting.
        const char *empenho;
        QVariant digitado;
        QString esperado;
    } casos[] = {
        {"3.5.01", QVariant(), QStringLiteral("100")},
        {"3.5.02", QVariant(101), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.empenho);
        F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 1;
        novo();
        campo("CODIGO_EMPENHO").SetAsString(QString::fromLatin1(c.empenho));
        if (c.digitado.isValid())
            campo("CODIGO_OBJETO_CUSTO").SetAsInteger(c.digitado.toInt());
        EXPECT_EQ(posta(), QString());
        // Posting changes the row itself: the blank became 100, and the typed 101 was removed
        // without a refusal.
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").AsString(), c.esperado);
        q().CancelUpdates();
    }
    // The detail window is shared with the other tests, which expect the chart flag to be off.
    F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado = 0;
}

TEST_F(TituloReceberTest, ADueDateOnAWeekendMovesOnAndTheOriginalStays)
{
    novo();
    const int chave = campo("CHAVE").AsInteger();
    // A number of its own: the new title of the test above keeps RC-NOVO.
    campo("NUMERO_TITULO").SetAsString(QStringLiteral("RC-NOVO-2"));
    campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::fromDate(2027, 1, 16)); // a Saturday
    // Both dates start on the same Saturday, so the difference found afterwards was made by
    // posting.
    campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::fromDate(2027, 1, 16));
    EXPECT_EQ(posta(), QString());
    q().ApplyUpdates();
    q().CommitUpdates();
    // Saturday the 16th moves past Sunday to Monday the 18th.
    EXPECT_EQ(armazenado("DATA_VENCIMENTO", chave), QStringLiteral("2027-01-18"));
    EXPECT_EQ(armazenado("DATA_VENCIMENTO_ORIGINAL", chave), QStringLiteral("2027-01-16"));
}

TEST_F(TituloReceberTest, TickingGerarPostsWithoutTheRules)
{
    abre(0);
    // 6456 belongs to an inactive customer: a real change would be refused.
    ASSERT_TRUE(q().Locate(QStringLiteral("CHAVE"), Variant(6456)));
    q().Edit();
    // A change to the tick alone is posted without the checks, so the inactive customer goes
    // unnoticed and no message appears.
    campo("check").SetAsInteger(1);
    EXPECT_EQ(posta(), QString());
    lista->b_SelecionarTodosClick(nullptr);
    // posta emptied the messages before its own Post, so this also covers every post made by
    // selecting all.
    EXPECT_TRUE(mensagens.isEmpty());
    for (q().First(); !q().Eof(); q().Next())
        EXPECT_EQ(campo("check").AsInteger(), 1);
    // All rows were ticked, so inverting leaves them unticked; the first one is looked at.
    lista->b_InverterSelecaoClick(nullptr);
    q().First();
    EXPECT_EQ(campo("check").AsInteger(), 0);
    // The ticked rows stay pending and a later save writes them back as they
    // are stored, the columns outside the list included.
    const auto titulos = [] {
        // One hash over the full text of each title in key order: a change in any column of any
        // title gives another value. Without the fixed order the same rows could hash differently.
        return testsupport::valueAdmin("SELECT md5(string_agg(t::text, '|' ORDER BY sequencial_titulo_receber))"
                                       "  FROM kavro_fin.titulo_receber t");
    };
    // Taken after the ticks were posted, which is early enough because they are still in the cache
    // and have not touched the table.
    const std::string antes = titulos();
    // Without pending rows ApplyUpdates would write nothing and the equal hashes would prove
    // nothing.
    EXPECT_TRUE(q().UpdatesPending());
    q().ApplyUpdates();
    q().CommitUpdates();
    EXPECT_EQ(titulos(), antes);
}

// The list reads the columns it shows; a title's other columns are read when
// first asked for, in order (in batches) or not, and are what the whole
// statement gives for that title.
TEST_F(TituloReceberTest, TheOtherColumnsOfATitleAreThoseOfTheWholeStatement)
{
    abre(0);
    Query todas(QStringLiteral("Data_Base"));
    todas.SQL.SetText(TituloReceberSQL::DemaisColunas());
    QStringList chaves;
    for (q().First(); !q().Eof(); q().Next())
        chaves << campo("CHAVE").AsString();
    // The whole statement gets the list's own values for the parameters both have, so the two run
    // under the same filter; a parameter the list lacks is left as it is.
    for (int i = 0; i < todas.ParamCount(); ++i)
        if (Param *p = q().FindParam(todas.Params(i).Name()))
            todas.Params(i).SetValue(p->Value());
    // Set after the copy, so the loop cannot replace the keys to be read.
    todas.ParamByName(QStringLiteral("CHAVES")).SetAsStrings(chaves);
    todas.Open();
    // The rows are compared as text, field by field in order, so both datasets must have the same
    // fields before a comparison makes sense.
    ASSERT_EQ(todas.FieldCount(), q().FieldCount());
    // Writes a row as NAME=value pairs, with nulls marked, so that a failure shows which column
    // differs and an empty text is not taken for a null.
    const auto linha = [](DataSet &d) {
        QStringList l;
        for (int i = 0; i < d.FieldCount(); ++i)
            l << d.Fields(i).FieldName() + QLatin1Char('=') + (d.Fields(i).IsNull() ? QStringLiteral("<nulo>") : d.Fields(i).AsString());
        return l.join(QLatin1Char('|'));
    };
    // Looked up by key, because the two statements need not return the titles in the same order.
    QMap<QString, QString> esperadas;
    for (todas.First(); !todas.Eof(); todas.Next())
        esperadas.insert(todas.FieldByName(QStringLiteral("CHAVE")).AsString(), linha(todas));
    // The map keeps one entry per key, so equal sizes mean that no title is missing from the whole
    // statement and none is listed twice.
    ASSERT_EQ(esperadas.size(), chaves.size());
    ASSERT_GE(chaves.size(), 10);
    // Row after row from the first, the path on which the other columns are read in batches.
    for (q().First(); !q().Eof(); q().Next())
        EXPECT_EQ(linha(q()).toStdString(), esperadas.value(campo("CHAVE").AsString()).toStdString());
    // Opened again to forget the columns already read. The last, the first and the middle title
    // are then visited by jumping, so their columns are asked for out of order.
    abre(0);
    const QStringList algumas{chaves.last(), chaves.first(), chaves.at(chaves.size() / 2)};
    for (const QString &chave : algumas) {
        ASSERT_TRUE(q().Locate(QStringLiteral("CHAVE"), Variant(chave.toInt())));
        EXPECT_EQ(linha(q()).toStdString(), esperadas.value(chave).toStdString());
    }
    // Opened on one title after another, as the windows that show a title
    // open it: the same title whole (the key it was opened on echoed), by the
    // statement prepared at the first opening and run by its one plan.
    for (const QString &chave : algumas) {
        abre(chave.toDouble());
        ASSERT_EQ(q().RecordCount(), 1);
        // The expected text comes from a list opened without a key and so has P_CHAVE=0, while the
        // row opened on 6453, say, has P_CHAVE=6453. The bars on both sides make the replacement
        // match that whole field. value returns a copy, so the map is not changed.
        EXPECT_EQ(linha(q()).toStdString(),
                  esperadas.value(chave).replace(QStringLiteral("|P_CHAVE=0|"), "|P_CHAVE=" + chave + "|").toStdString());
    }
    // The view lists the prepared statements of the current session. "3 0" means that three
    // openings used the generic plan and none a custom one; a second statement prepared for the
    // same text would add another pair after a semicolon. PostgreSQL by default plans the first
    // five runs individually, so this also shows that the generic plan is asked for. Another
    // opening by key in this test would change the 3.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(generic_plans || ' ' || custom_plans, ';')"
                                   "  FROM pg_prepared_statements WHERE statement LIKE '%/*CRITERIO-01(I)*/%'")),
              QStringLiteral("3 0"));
}

// --- Inconsistencies ------------------------------------------------------------------------------

TEST_F(TituloReceberTest, GeradoReadsNaoWithAnInconsistencyAndSimAfterASuccessfulBatch)
{
    // With a boleto on file, the inconsistencies are what holds "Gerado" at "Não" for this title.
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto,"
                           " sequencial_titulo_receber, nome_arquivo) VALUES (645101, 6451, 'boleto_6451.pdf')");
    // Long enough to need several lines in the window; it has to come back uncut.
    const QString longa = QStringLiteral("Conta corrente sem convênio de cobrança registrada para a espécie de "
                                         "cobrança do título; cadastre o convênio na conta antes de gerar o boleto.");
    // The boleto windows write through the list they are given.
    ASSERT_EQ(JanelaListaTitulosReceber, lista);
    JanelaListaTitulosReceber->InsereInconsistencia(6451, QStringLiteral("Cliente sem endereço de cobrança"));
    lista->InsereInconsistencia(6451, longa);
    // The counts and "Gerado" come from the list's statement, so it is opened again to see the
    // rows just inserted.
    abre(6451);
    EXPECT_EQ(campo("GERADO").AsString(), QStringLiteral("Não"));
    EXPECT_EQ(campo("QTDE_INCONSISTENCIAS").AsInteger(), 2);
    EXPECT_EQ(campo("QTDE_BOLETOS").AsInteger(), 1);

    QStringList vistas;
    // Collects what the window shows while it is open. Because the hook alone fills vistas, an
    // empty list also proves that no window appeared.
    janela = [&](Form *f) {
        auto *w = dynamic_cast<TF_Titulo_Receber_Inconsistencias *>(f);
        EXPECT_NE(w, nullptr);
        // The expectation above does not stop the test, so the pointer is checked before it is
        // used.
        if (w) {
            EXPECT_EQ(w->Caption(), QStringLiteral("Detalhes Inconsistência"));
            EXPECT_FALSE(w->B_Novo->isVisible());
            Query &i = *w->Q_Inconsistencias;
            for (i.First(); !i.Eof(); i.Next())
                vistas << i.FieldByName(QStringLiteral("MENSAGEM")).AsString();
            EXPECT_TRUE(w->grd_Inconsistencias->View()->wordWrap());
        }
        return ModalResult::Cancel;
    };
    // The "Gerado" cell of the row is the button; other cells are not.
    DBGrid &grade = *lista->view_TituloReceber;
    // The other cell is clicked first, while vistas is still empty, so a window opened by mistake
    // would show.
    grade.ClickCell(0, grade.ColumnByField(QStringLiteral("VALOR")));
    EXPECT_TRUE(vistas.isEmpty());
    grade.ClickCell(0, grade.ColumnByField(QStringLiteral("GERADO")));
    // Both messages appear in the order they were inserted, the one written through the global
    // pointer first.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("Cliente sem endereço de cobrança"), longa}));

    // The batch clears the title's rows before it runs again, and succeeds.
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_receb_inconsistencia WHERE sequencial_titulo_receber = 6451");
    abre(6451);
    // The boleto is the same as before; removing the inconsistencies alone turned "Não" into
    // "Sim".
    EXPECT_EQ(campo("GERADO").AsString(), QStringLiteral("Sim"));
    abre(6452);
    EXPECT_EQ(campo("GERADO").AsString(), QStringLiteral("Não")); // no boleto
}

} // namespace
