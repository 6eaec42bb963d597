/*
 * Exercises the entity list window, the entity detail window, the pre-registration query, the
 * cancellation dialog and the change history against a test database. The tests click real
 * controls or call their handlers, then read the outcome from the datasets, the message lists and
 * SQL. ListaTest owns the list window and installs a modal hook; a test steers it by assigning
 * `janela` (what to do inside the next modal window) and `resposta` (how to answer questions)
 * before the action. PreCadastroTest builds on that fixture and adds the query window. Data
 * changed through execAdmin is put back by explicit statements, in TearDown or in the test itself,
 * because other tests expect the same demo rows.
 */
#include "entities/core/U_ConsultaPreCadastroEntidade.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Historico_Entidade.h"
#include "entities/core/U_PreCadastroEntidadeMotivoCancelamento.h"
#include "entities/core/U_Pesquisa_Entidade2.h"
#include "entities/core/tests/RespostasTeste.h"

#include "platform/db/MemTable.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

// Demo entities: a company that is customer and supplier, an employee, a
// foreign customer, an inactive carrier, a cooperative member and assessor,
// one without any role and a contractor driver (employee row 7152).
constexpr int Empresa = 7051;
constexpr int Funcionario = 7052;
constexpr int Exterior = 7053;
constexpr int Inativa = 7054;
constexpr int Cooperado = 7101;
constexpr int SemPapel = 7151;
constexpr int Motorista = 7152;

// Questions are answered with `resposta`; every message is kept.
class ListaTest : public testsupport::DataBaseTest
{
protected:
    // The hook is installed before a test has set `janela` or `resposta`. Tests assign both later
    // and expect the change to count, so the hook must work on these members themselves and not on
    // copies taken here.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        hook_ = RespondeComo(janela, mensagens, titulos, resposta);
    }
    // The window goes first, while the hook can still answer a question raised by closing. The
    // rollback then drops whatever an entity window left uncommitted, before the rows are cleaned
    // and the base class shuts down.
    void TearDown() override
    {
        if (F) {
            F->Close();
            F->Free();
            F = nullptr;
        }
        hook_.reset();
        if (db->InTransaction())
            db->Rollback();
        // The checked role boxes outlive the window, so without this delete one test's filter
        // would be the starting filter of the next.
        testsupport::execAdmin("DELETE FROM kavro.preferencia_usuario WHERE form = 'F_Entidade2'");
        // A row left here would take rights away from ANA in the following tests.
        testsupport::execAdmin("DELETE FROM kavro.direito_usuario WHERE usuario = 'ANA'");
        DataBaseTest::TearDown();
    }
    // Overwrites `F`, so a test that opens the list twice must free the first window before
    // calling this again.
    void abreLista()
    {
        F = Form::CreateForm<TF_Entidade2>(nullptr);
        F->Show();
    }
    // Collects the ids of all listed rows by walking the dataset from first to last. A set loses
    // order and duplicates, so sorting has to be checked separately.
    QSet<int> entidades() const
    {
        QSet<int> ids;
        Query *q = F->qryEntidades;
        // An empty list has no current row to bookmark and return to.
        if (q->IsEmpty())
            return ids;
        // The walk ends past the last row; going back to the bookmark keeps the selection, which
        // callers check with idAtual() afterwards.
        const Bookmark atual = q->GetBookmark();
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
        q->GotoBookmark(atual);
        return ids;
    }
    // CaixasPapelFiltro() and CaixasPapel run in parallel: entry i of the first describes box i of
    // the second. A role without a box gives nullptr, which the callers dereference unchecked, so
    // pass only roles that have one.
    CheckBox *caixa(PapelEntidade papel) const
    {
        for (std::size_t i = 0; i < CaixasPapelFiltro().size(); ++i)
            if (CaixasPapelFiltro()[i].Papel == papel)
                return F->CaixasPapel[i];
        return nullptr;
    }
    // `indice` is the button's position among the group's children, 0 for "Ativas" and 1 for
    // "Inativas". A real click is used so that the handlers run as they do for a user.
    void escolheAtivas(int indice)
    {
        const auto opcoes = F->cxRGAtivas->findChildren<QRadioButton *>();
        opcoes.at(indice)->click();
    }
    int idAtual() const { return F->qryEntidades->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger(); }
    // `campo` and `operador` are positions in the two combo boxes, not values. The tests rely on
    // field 1 being the name, 17 a date and 19 id_entidade, and on operator 0 being "contains", 3
    // "=" and 4 "<"; an entry inserted before one of these shifts them.
    void pesquisa(int campo, int operador, const QString &texto)
    {
        F->ComboBox1->SetItemIndex(campo);
        F->ComboBox2->SetItemIndex(operador);
        F->Word_Search->SetText(texto);
        F->B_Pesquisa->Click();
    }

    TF_Entidade2 *F = nullptr;
    // Questions are confirmed unless a test chooses another answer. Some dialogs wait for OK
    // instead of Yes, and their tests must set that first.
    ModalResult resposta = ModalResult::Yes;
    QStringList titulos;
    std::unique_ptr<ScopedModalHook> hook_;
};

TEST_F(ListaTest, TheRoleBoxesTodasAndTheActiveStateFilterTheList)
{
    abreLista();
    EXPECT_EQ(F->Caption(), "Entidade");
    // The boxes of the roles in use, left to right from the first slot.
    EXPECT_EQ(F->CaixasPapel[0]->pos().x(), 11);
    EXPECT_EQ(F->CaixasPapel[1]->pos().x(), 132);
    EXPECT_TRUE(F->ckTodas->Checked());

    // Ids in `aparecem` must be listed and ids in `faltam` must not be. Rows in neither set are
    // ignored, so further demo entities do not break a case.
    struct Caso {
        const char *nome;
        QList<PapelEntidade> clica; // boxes clicked, in order
        int ativas;                 // 0 "Ativas", 1 "Inativas"
        bool todas;
        QSet<int> aparecem;
        QSet<int> faltam;
    };
    using P = PapelEntidade;
    // Several checked roles widen the list: customers plus employees shows Exterior and
    // Funcionario, not just those who are both. SemPapel is expected under the customer filter
    // too, so an entity without any role is not hidden by choosing one. Clicking Assessor twice
    // clears the last box, and "Todas" must then come back by itself.
    const Caso casos[] = {
        {"all roles", {}, 0, true, {Empresa, Funcionario, Exterior, Cooperado, SemPapel, Motorista}, {Inativa}},
        {"customers", {P::Cliente}, 0, false, {Empresa, Exterior, SemPapel}, {Funcionario, Cooperado, Motorista}},
        {"customers and employees", {P::Cliente, P::Funcionario}, 0, false, {Empresa, Exterior, Funcionario, SemPapel},
         {Cooperado, Motorista}},
        {"the last box cleared", {P::Assessor, P::Assessor}, 0, true, {Empresa, Cooperado, Motorista, SemPapel}, {}},
        {"inactive, all roles", {}, 1, true, {Inativa}, {Empresa, SemPapel}},
        {"inactive customers", {P::Cliente}, 1, false, {}, {Inativa, Empresa}},
        {"inactive carriers", {P::Transportadora}, 1, false, {Inativa}, {Empresa}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case from no chosen role, whatever the previous one left checked. In the
        // first case "Todas" is already on, and the click must leave it on.
        F->ckTodas->click();
        escolheAtivas(c.ativas);
        for (P p : c.clica)
            caixa(p)->click();
        EXPECT_EQ(F->ckTodas->Checked(), c.todas);
        const QSet<int> ids = entidades();
        EXPECT_TRUE(ids.contains(c.aparecem));
        EXPECT_FALSE(ids.intersects(c.faltam));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ListaTest, TheCheckedBoxesComeBackAtTheNextShowing)
{
    abreLista();
    caixa(PapelEntidade::Fornecedor)->click();
    // The window is destroyed, not merely hidden, so the box checked at the next showing can only
    // come from stored preferences.
    F->Close();
    F->Free();
    F = nullptr;
    abreLista();
    EXPECT_TRUE(caixa(PapelEntidade::Fornecedor)->Checked());
    EXPECT_FALSE(F->ckTodas->Checked());
    // Empresa is a supplier and Exterior is not, so this pair shows that the restored box really
    // filters the list and is not just drawn as checked.
    EXPECT_TRUE(entidades().contains(Empresa));
    EXPECT_FALSE(entidades().contains(Exterior));
}

TEST_F(ListaTest, TheSearchBindsItsValueAndAnEmptySearchStartsAgain)
{
    abreLista();
    // "nome" contains "paulista" (upper-cased by "Maiúsculas").
    pesquisa(1, 0, QStringLiteral("paulista"));
    // The whole set is compared here: one match and nothing else.
    EXPECT_EQ(entidades(), QSet<int>({Empresa}));
    // "Idêntico" keeps the case: nothing is stored in lower case.
    F->RadioIdentico->setChecked(true);
    pesquisa(1, 0, QStringLiteral("paulista"));
    EXPECT_TRUE(entidades().isEmpty());
    F->RadioMaiuscula->setChecked(true);
    // A quote in the text is only a character of the value.
    pesquisa(1, 0, QStringLiteral("D'ÁGUA') OR (1=1"));
    EXPECT_TRUE(entidades().isEmpty());
    // An empty search drops the earlier condition.
    pesquisa(1, 0, QString());
    EXPECT_TRUE(entidades().contains({Empresa, Exterior, SemPapel, Motorista}));
    // A title click sorts the list by its column, the filter kept.
    F->ListaEntidadesTitleClick(F->ListaEntidades->Columns().at(0));
    Query *q = F->qryEntidades;
    // Starts below the codes, so the first row passes. Equal neighbours are accepted, as the test
    // is >=; a single drop, such as 7053 followed by 7051, turns `crescente` false for good.
    double anterior = -1;
    bool crescente = true;
    for (q->First(); !q->Eof(); q->Next()) {
        const Field &codigo = q->FieldByName(QStringLiteral("CODIGO_ENTIDADE"));
        if (codigo.IsNull())
            continue; // entities other areas keep without a code come last
        crescente = crescente && codigo.AsFloat() >= anterior;
        anterior = codigo.AsFloat();
    }
    EXPECT_TRUE(crescente);
    // Sorting reopens the list, and these two checks show that the filter survived: active
    // entities are still there and the inactive one is still out.
    EXPECT_TRUE(entidades().contains({Empresa, SemPapel}));
    EXPECT_FALSE(entidades().contains(Inativa));
    // The purchase-order approval's use: id_entidade "=" the id, without showing the window.
    F->Close();
    F->Free();
    F = Form::CreateForm<TF_Entidade2>(nullptr);
    // Calls the show handler directly, so the list must be ready for a search although no window
    // appeared.
    F->FormShow(nullptr);
    pesquisa(19, 3, QStringLiteral("7053"));
    EXPECT_EQ(entidades(), QSet<int>({Exterior}));
    EXPECT_EQ(idAtual(), Exterior);
    // A date column compared by "<": the typed date is the bound date.
    pesquisa(17, 4, QStringLiteral("01/01/2000"));
    EXPECT_TRUE(entidades().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Column and operator become part of the SQL text and cannot be bound like the value, so only
// known ones may pass; the last two cases smuggle extra SQL into each and must throw.
TEST_F(ListaTest, TheSearchConditionKeepsColumnsAndOperatorsToTheListsOwn)
{
    struct Caso {
        const char *coluna;
        TipoPesquisa tipo;
        const char *operador;
        bool maiusculas;
        const char *condicao; // empty: refused
    };
    // Word operators such as "Contendo" turn into LIKE, symbols are kept. A number needs a cast to
    // text before LIKE but not before "=". With `maiusculas` the column is wrapped in UPPER, and a
    // date is first written out as DD/MM/YYYY. The typed value does not appear in the result, just
    // its parameter name.
    const Caso casos[] = {
        {"E.NOME", TipoPesquisa::Texto, "Contendo", false, "E.NOME LIKE :P"},
        {"E.NOME", TipoPesquisa::Texto, "<>", false, "E.NOME <> :P"},
        {"E.ID_ENTIDADE", TipoPesquisa::Numero, "=", false, "E.ID_ENTIDADE = :P"},
        {"E.ID_ENTIDADE", TipoPesquisa::Numero, "Iniciado", false, "CAST(E.ID_ENTIDADE AS VARCHAR) LIKE :P"},
        {"DATA_EFETIVACAO", TipoPesquisa::Data, ">=", true, "UPPER(TO_CHAR(DATA_EFETIVACAO, 'DD/MM/YYYY')) >= :P"},
        {"RAZAO_SOCIAL", TipoPesquisa::Texto, "Finalizado", true, "UPPER(RAZAO_SOCIAL) LIKE :P"},
        {"E.NOME OR 1=1", TipoPesquisa::Texto, "=", false, ""},
        {"E.NOME", TipoPesquisa::Texto, "= 1 OR E.NOME =", false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        // Kept as a lambda so the call happens inside the EXPECT macro; called earlier, the
        // exception would escape EXPECT_THROW.
        const auto condicao = [&] {
            return CondicaoParametroPesquisa(QString::fromLatin1(c.coluna), c.tipo, QString::fromLatin1(c.operador),
                                             QStringLiteral("P"), c.maiusculas);
        };
        if (*c.condicao)
            EXPECT_EQ(condicao(), QString::fromLatin1(c.condicao));
        else
            EXPECT_THROW(condicao(), Exception);
    }
}

TEST_F(ListaTest, DeleteNeedsTheRightIsRefusedForAReferencedEntityAndOtherwiseDeletes)
{
    // A bare entity without roles, so nothing refers to it and it can be deleted. The order of the
    // cases matters: the earlier ones must leave it in place, and the last one removes it, which
    // is also its clean-up.
    testsupport::execAdmin("INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) "
                           "VALUES (7199, 7199, 'CADASTRO EM DUPLICIDADE', 1)");
    struct Caso {
        const char *nome;
        int entidade;
        bool semDireito;
        ModalResult resposta;
        QStringList mensagens;
        bool excluida;
    };
    const Caso casos[] = {
        {"without the delete right", 7199, true, ModalResult::Yes, {}, false},
        {"answered No", 7199, false, ModalResult::No,
         {"Deseja excluir a entidade \"CADASTRO EM DUPLICIDADE\" (código 7199)?"}, false},
        {"referenced by its roles", Empresa, false, ModalResult::Yes,
         {"Deseja excluir a entidade \"COMERCIAL PAULISTA DE GRÃOS LTDA\" (código 7051)?",
          "A entidade \"COMERCIAL PAULISTA DE GRÃOS LTDA\" não pode ser excluída porque está relacionada a outras "
          "informações no sistema."},
         false},
        {"deleted", 7199, false, ModalResult::Yes,
         {"Deseja excluir a entidade \"CADASTRO EM DUPLICIDADE\" (código 7199)?"}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A 1 in this row withdraws a right and having no row means every right, so (0, 0, 1)
        // takes away deletion alone. It is set before the list opens because the button's state is
        // checked straight after.
        testsupport::execAdmin(c.semDireito ? "INSERT INTO kavro.direito_usuario VALUES ('ANA', 0, 0, 1)"
                                            : "DELETE FROM kavro.direito_usuario WHERE usuario = 'ANA'");
        abreLista();
        ASSERT_TRUE(F->qryEntidades->Locate(QStringLiteral("ID_ENTIDADE"), Variant(c.entidade)));
        EXPECT_EQ(F->B_Exclui->Enabled(), !c.semDireito);
        mensagens.clear();
        titulos.clear();
        resposta = c.resposta;
        // The handler is called directly because a disabled button would ignore Click(). Without
        // the right it must refuse by itself, silently: the first case expects no message and the
        // row still there.
        F->B_ExcluiClick(F->B_Exclui);
        EXPECT_EQ(mensagens, c.mensagens);
        for (const QString &t : titulos)
            EXPECT_EQ(t, "Mensagem");
        // Looks in the table itself; the next check then makes sure the list agrees with it.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_ven.entidade WHERE id_entidade = %1").arg(c.entidade)),
                  c.excluida ? "0" : "1");
        EXPECT_EQ(entidades().contains(c.entidade), !c.excluida);
        if (!c.excluida)
            EXPECT_EQ(idAtual(), c.entidade); // the list as it was
        // Deleted, declined or refused, no transaction may stay open, or the next case would start
        // inside it.
        EXPECT_FALSE(db->InTransaction());
        F->Close();
        F->Free();
        F = nullptr;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ListaTest, NewChangeAndViewOpenTheEntityWindow)
{
    // Without the insert and update rights: "Novo" off, the entity opens read-only.
    testsupport::execAdmin("INSERT INTO kavro.direito_usuario VALUES ('ANA', 1, 1, 0)");
    abreLista();
    EXPECT_FALSE(F->B_Novo->Enabled());
    EXPECT_EQ(F->B_Altera->Caption(), "&Visualiza");
    ASSERT_TRUE(F->qryEntidades->Locate(QStringLiteral("ID_ENTIDADE"), Variant(Exterior)));
    // Filled from inside `janela`. The detail window is gone when the call returns, as the null
    // F_Entidade2_Detalhe below shows, so whatever a check needs must be copied out while it is
    // open.
    QString aberta;
    bool somenteLeitura = false;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        EXPECT_EQ(d, F_Entidade2_Detalhe);
        // State letter and id are joined so one comparison covers both: "A" for an existing entity
        // and 7053 give "A7053".
        aberta = d->situacao + d->qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsString();
        // Read-only takes three things together: the flag, a disabled save button and a disabled
        // data page.
        somenteLeitura = d->FlagAnaliseCreditoDetalhes() && !d->B_Grava->Enabled() && !d->tsDados->isEnabled();
        return ModalResult::Cancel;
    };
    // Goes through the grid's double-click event, which must lead to the same window as the
    // button.
    F->ListaEntidades->OnDblClick(F->ListaEntidades);
    EXPECT_EQ(aberta, "A7053");
    EXPECT_TRUE(somenteLeitura);
    EXPECT_TRUE(F->alterandoCliente);
    EXPECT_EQ(idAtual(), Exterior);
    EXPECT_EQ(F_Entidade2_Detalhe, nullptr);
    // The detail window may leave its transaction open; it is ended here so the second half does
    // not begin inside it.
    if (db->InTransaction())
        db->Rollback();
    F->Close();
    F->Free();
    F = nullptr;

    // With every right: a new entity, and the entity window editable.
    testsupport::execAdmin("DELETE FROM kavro.direito_usuario WHERE usuario = 'ANA'");
    abreLista();
    EXPECT_TRUE(F->B_Novo->Enabled());
    EXPECT_FALSE(F->isNovoCliente);
    bool inserindo = false;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        // "N" alone would not prove a new record, so the dataset must also be in insert state.
        inserindo = d->situacao == "N" && d->qryEntidade->State() == DataSetState::Insert && !d->FlagAnaliseCreditoDetalhes();
        return ModalResult::Cancel;
    };
    F->B_Novo->Click();
    EXPECT_TRUE(inserindo);
    EXPECT_TRUE(F->isNovoCliente);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ListaTest, TheVehicleEntryFindsTheDriverOrKeepsTheCallersAndInsertsANewContractor)
{
    // Plays the part of the vehicle window's dataset. The record is appended but not posted, so
    // the list can write the driver's code straight into it.
    MemTable veiculo;
    veiculo.AddField(QStringLiteral("CODIGO_FUNCIONARIO"), FieldType::Float);
    veiculo.CreateDataSet();
    veiculo.Append();
    veiculo.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsFloat(999999);
    abreLista();

    // A driver the registry does not know: the caller's code stays, no window opens.
    bool abriu = false;
    janela = [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    };
    // The first argument picks the path: "UPDATE" looks for the driver whose code is in the field,
    // "INSERT" starts a new entity.
    F->entidadeTerceiroPeloCadastroVeiculo(QStringLiteral("UPDATE"), &veiculo);
    EXPECT_FALSE(abriu);
    EXPECT_EQ(mensagens, QStringList({"Motorista não Encontrado no Cadastro de Entidades!"}));
    EXPECT_EQ(veiculo.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsInteger(), 999999);
    EXPECT_EQ(F_Entidade2_Detalhe, nullptr);

    // The driver found: his entity, only the contractor role, no "Novo".
    const auto confere = [&](TF_Entidade2_Detalhe *d) {
        QStringList habilitados;
        for (const auto &[papel, radio] : d->rbTipos)
            if (radio->isEnabled())
                habilitados << radio->objectName() + (radio->isChecked() ? "*" : "");
        EXPECT_EQ(habilitados, QStringList({"rbTerceiro*"}));
        EXPECT_FALSE(d->B_Novo->Enabled());
        EXPECT_FALSE(d->Novo1->Enabled());
        EXPECT_TRUE(d->ativandoDaTelaVeiculos);
    };
    // 7152 is the driver's employee row as well as his entity id, so the code given here must lead
    // to entity "A7152".
    veiculo.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsFloat(Motorista);
    QString aberta;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        aberta = d->situacao + d->qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsString();
        confere(d);
        d->B_Sair->Click();
        // The window is left through its own button, so no result is imposed from here.
        return ModalResult::None;
    };
    mensagens.clear();
    F->entidadeTerceiroPeloCadastroVeiculo(QStringLiteral("UPDATE"), &veiculo);
    EXPECT_EQ(aberta, "A7152");
    EXPECT_EQ(veiculo.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsInteger(), Motorista);
    EXPECT_TRUE(F->CaixasPapel.back()->Checked());

    // "INSERT": a new entity; closed without one, the caller's field is cleared.
    bool nova = false;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        nova = d->situacao == "N" && d->qryEntidade->State() == DataSetState::Insert;
        confere(d);
        d->B_Sair->Click();
        return ModalResult::None;
    };
    // The new entity is to be abandoned, so questions raised on leaving it get No instead of the
    // default Yes.
    resposta = ModalResult::No;
    F->entidadeTerceiroPeloCadastroVeiculo(QStringLiteral("INSERT"), &veiculo);
    EXPECT_TRUE(nova);
    EXPECT_TRUE(veiculo.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).IsNull());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ListaTest, APostalCodeWithoutCityKeepsTheCityTheListShows)
{
    abreLista();
    EXPECT_EQ(F_Entidade2, F);
    ASSERT_TRUE(F->qryEntidades->Locate(QStringLiteral("ID_ENTIDADE"), Variant(SemPapel)));
    QString cidade;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        Query *e = d->qryEntidade;
        e->Edit();
        // Deliberately differs from the CAMPINAS/SP expected at the end, so the result proves that
        // the handler wrote city and state back and did not merely leave them alone.
        e->FieldByName(QStringLiteral("CIDADE")).SetAsString(QStringLiteral("OUTRA"));
        e->FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("PR"));
        e->FieldByName(QStringLiteral("CEP")).SetAsString(QStringLiteral("12345-678"));
        // Setting the field by code moves no focus, so the exit handler has to be called by hand,
        // after the postal code is in place.
        d->dbeCEPExit(d->dbeCEP);
        cidade = e->FieldByName(QStringLiteral("CIDADE")).AsString() + "/" + e->FieldByName(QStringLiteral("UF")).AsString();
        return ModalResult::Cancel;
    };
    F->B_Altera->Click();
    EXPECT_EQ(cidade, "CAMPINAS/SP");
    EXPECT_EQ(mensagens, QStringList({"O CEP 12345-678 não está cadastrado.", "CEP Inválido!!"}));
}

TEST_F(ListaTest, TheTypeSearchDialogReopensTheListWithItsRoles)
{
    abreLista();
    EXPECT_FALSE(F->SpeedButton1->isVisible());
    // The button is hidden and cannot be clicked by a user here, hence the direct call. The dialog
    // is not modal: it is still open when the handler returns, so the test works on it without
    // `janela`.
    F->SpeedButton1Click(F->SpeedButton1);
    TF_Pesquisa_Entidade2 *p = F->F_Pesquisa_Entidade2;
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->Caption(), "Pesquisa Entidade");
    EXPECT_EQ(p->CaixasPapel[5]->text(), "Representante");
    // Sets every box, not just the wanted one, so the outcome does not depend on what was checked
    // when the dialog opened.
    for (CheckBox *c : p->CaixasPapel)
        c->SetChecked(c->objectName() == "cbxTerceiro");
    p->B_OK->Click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(entidades().contains({Motorista, SemPapel}));
    EXPECT_FALSE(entidades().contains(Empresa));
}

TEST_F(ListaTest, TheListPicture)
{
    abreLista();
    const QImage figura = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("entidade-lista"));
    EXPECT_EQ(figura.size(), F->size());
    // There is no reference image to compare with; the drawn width inside the grid just has to
    // exceed 200 pixels, so a blank list fails.
    EXPECT_GT(testsupport::inkInField(figura, F, F->ListaEntidades).width(), 200);
}

// --- Pre-registrations -------------------------------------------------------------------------------

class PreCadastroTest : public ListaTest
{
protected:
    // Frees the query window before the base fixture removes the hook and ends the transaction.
    // The permission is restored here too, in case a test stops while it is switched off.
    void TearDown() override
    {
        if (C) {
            C->Free();
            C = nullptr;
        }
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_efetivar_pre_cad_entid = 1 WHERE username = 'ANA'");
        ListaTest::TearDown();
    }
    // Returns the ids in the order listed, so comparisons check the sorting as well. Unlike
    // entidades() it leaves the cursor at the end, so call localiza() again before acting on a
    // row. A closed table counts as a failure and gives an empty list.
    QList<int> pendentes() const
    {
        QList<int> ids;
        EXPECT_TRUE(C->MainTable->Active()) << erros.join(u'\n').toStdString();
        if (!C->MainTable->Active())
            return ids;
        for (C->MainTable->First(); !C->MainTable->Eof(); C->MainTable->Next())
            ids << C->MainTable->FieldByName(QStringLiteral("ID_ENTIDADE_PRE_CADASTRO")).AsInteger();
        return ids;
    }
    // Makes the row current, and the confirm and cancel buttons act on the current row. Callers
    // assert the result, since going on after a miss would act on another one.
    bool localiza(int id) const
    {
        return C->MainTable->Locate(QStringLiteral("ID_ENTIDADE_PRE_CADASTRO"), Variant(id));
    }
    void abreConsulta()
    {
        C = Form::CreateForm<TF_ConsultaPreCadastroEntidade>(nullptr);
        C->Show();
    }

    TF_ConsultaPreCadastroEntidade *C = nullptr;
};

TEST_F(PreCadastroTest, OnlyAUserWhoMayConfirmSeesTheButtonAndTheSearchListsThePendingOnes)
{
    abreLista();
    EXPECT_TRUE(F->B_PreCadastro->isVisible());
    F->Close();
    F->Free();
    F = nullptr;
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_efetivar_pre_cad_entid = 0 WHERE username = 'ANA'");
    // The permission was changed while no list was open, so this new window must read it afresh.
    abreLista();
    EXPECT_FALSE(F->B_PreCadastro->isVisible());
    EXPECT_FALSE(F->B_PreCadastro->Enabled());
    // Without the right ANA sees only her own.
    abreConsulta();
    C->B_Localiza->Click();
    EXPECT_EQ(pendentes(), QList<int>({7152}));
    C->Free();
    C = nullptr;
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_efetivar_pre_cad_entid = 1 WHERE username = 'ANA'");

    abreConsulta();
    EXPECT_EQ(C->Caption(), "Consulta Pré Cadastro de Clientes");
    EXPECT_EQ(C->cmbCampo->Text(), "Entidade");
    // Nothing is listed until the first search.
    EXPECT_FALSE(C->MainTable->Active());
    // An empty content: every pending one, by number (the cancelled 7153 is not).
    C->B_Localiza->Click();
    EXPECT_EQ(pendentes(), QList<int>({7151, 7152}));
    ASSERT_TRUE(localiza(7151));
    // Fourteen digits are grouped 2.3.3/4-2 and eleven digits 3.3.3-2; one row of each kind is
    // checked.
    EXPECT_EQ(C->MainTable->FieldByName(QStringLiteral("CPF_CNPJ_FORMATADO")).AsString(), "55.666.777/0001-81");
    ASSERT_TRUE(localiza(7152));
    EXPECT_EQ(C->MainTable->FieldByName(QStringLiteral("CPF_CNPJ_FORMATADO")).AsString(), "111.444.777-35");
    // "Razão Social" containing "safra" (the content and the column compared in upper case).
    C->cmbCampo->setCurrentText(QStringLiteral("Razão Social"));
    C->edtConteudo->SetText(QStringLiteral("safra"));
    C->B_Localiza->Click();
    EXPECT_EQ(pendentes(), QList<int>({7151}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(PreCadastroTest, TheReasonNeedsTenCharacters)
{
    struct Caso {
        const char *motivo;
        ModalResult confirma;
        QString mensagem;
        ModalResult resultado;
        QString resta;
    };
    const QString pergunta = QStringLiteral("Deseja Confirmar o cancelamento do Pré Cadastro de Cliente?");
    // Blanks count as no reason at all. "SEM CASA " has nine characters even with its trailing
    // space and is too short, while "duplicado1" has exactly ten and passes, so the limit is
    // inclusive. A refused text stays as typed, an accepted one is in upper case, and answering
    // Cancel to the question empties it.
    const Caso casos[] = {
        {"   ", ModalResult::OK, "ATENÇÃO! O Motivo de Cancelamento deve ser preenchido. Por favor verifique.",
         ModalResult::Cancel, "   "},
        {"SEM CASA ", ModalResult::OK,
         "ATENÇÃO! O Motivo de Cancelamento deve conter no mínimo 10 (dez) caracteres. Por favor verifique.",
         ModalResult::Cancel, "SEM CASA "},
        {"duplicado1", ModalResult::OK, pergunta, ModalResult::OK, "DUPLICADO1"},
        {"DUPLICADO1", ModalResult::Cancel, pergunta, ModalResult::Cancel, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motivo);
        auto *d = Form::CreateForm<TF_PreCadastroEntidadeMotivoCancelamento>(nullptr);
        mensagens.clear();
        // This question is confirmed with OK, not Yes.
        resposta = c.confirma;
        QString resta;
        janela = [&](Form *) {
            // Typed key by key, so the memo's own keyboard handling runs as it does for a user.
            QTest::keyClicks(d->mmMotivoCancelamento, QString::fromUtf8(c.motivo));
            d->B_Confirmar->Click();
            resta = d->mmMotivoCancelamento->Text();
            // Cancel is what remains if the dialog sets no result. The accepted case still expects
            // OK from ShowModal, so that result must come from the confirm button and outweigh
            // this one.
            return ModalResult::Cancel;
        };
        EXPECT_EQ(d->ShowModal(), c.resultado);
        EXPECT_EQ(mensagens, QStringList({c.mensagem}));
        EXPECT_EQ(resta, c.resta);
        d->Free();
    }
}

TEST_F(PreCadastroTest, CancellingWritesTheReasonTheDateAndTheState)
{
    abreConsulta();
    C->B_Localiza->Click();
    ASSERT_TRUE(localiza(7152));
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_PreCadastroEntidadeMotivoCancelamento *>(w);
        QTest::keyClicks(d->mmMotivoCancelamento, QStringLiteral("cliente sem interesse"));
        d->B_Confirmar->Click();
        return ModalResult::None;
    };
    resposta = ModalResult::OK;
    C->B_Cancelar->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Packs three columns into one string to compare them together; the date is only tested for
    // presence, as its value depends on when the test runs.
    EXPECT_EQ(valor("SELECT situacao || '/' || motivo_cancelamento || '/' || (data_cancelamento IS NOT NULL) "
                    "FROM kavro_ven.entidade_pre_cadastro WHERE id_entidade_pre_cadastro = 7152"),
              "C/CLIENTE SEM INTERESSE/true");
    EXPECT_EQ(pendentes(), QList<int>({7151}));

    // Another clerk confirmed 7151 after it was listed: the cancellation does not overwrite it.
    testsupport::execAdmin("UPDATE kavro_ven.entidade_pre_cadastro SET situacao = 'E' WHERE id_entidade_pre_cadastro = 7151");
    // The list was loaded before the change, so 7151 is still found as pending although the table
    // already says 'E'.
    ASSERT_TRUE(localiza(7151));
    C->B_Cancelar->Click();
    // The conflict must be reported exactly once, as an error and not as a message.
    EXPECT_EQ(erros.size(), 1);
    // coalesce keeps a missing reason from turning the whole string into NULL. "E-" means the
    // other clerk's state stands and no reason was written.
    EXPECT_EQ(valor("SELECT situacao || coalesce(motivo_cancelamento, '-') FROM kavro_ven.entidade_pre_cadastro "
                    "WHERE id_entidade_pre_cadastro = 7151"),
              "E-");
    EXPECT_FALSE(db->InTransaction());
    // Other tests expect both rows to be pending.
    testsupport::execAdmin("UPDATE kavro_ven.entidade_pre_cadastro SET situacao = 'P', motivo_cancelamento = NULL, "
                           "data_cancelamento = NULL WHERE id_entidade_pre_cadastro IN (7151, 7152)");
}

TEST_F(PreCadastroTest, ConfirmingMakesTheCustomerEntityAndOpensIt)
{
    abreConsulta();
    C->B_Localiza->Click();
    ASSERT_TRUE(localiza(7151));
    QString aberta;
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Entidade2_Detalhe *>(w);
        aberta = d->situacao + "/" + d->qryEntidade->FieldByName(QStringLiteral("NOME")).AsString() + "/"
                 + d->qryEntidade->FieldByName(QStringLiteral("CPF_CNPJ")).AsString();
        EXPECT_TRUE(d->PossuiPapel(PapelEntidade::Cliente));
        return ModalResult::Cancel;
    };
    C->B_Efetivar->Click();
    // Undoes just what the entity window had open. The checks below still find the confirmation,
    // so it must have been committed on its own.
    if (db->InTransaction())
        db->Rollback();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(aberta, "A/MERCADO BOA SAFRA LTDA/55666777000181");
    // The new entity's id is not known in advance; it is read back for the customer check and for
    // the clean-up at the end.
    const QString entidade =
        valor("SELECT id_entidade FROM kavro_ven.entidade_pre_cadastro WHERE id_entidade_pre_cadastro = 7151");
    EXPECT_EQ(valor("SELECT situacao || '/' || usuario_criacao_efetiva FROM kavro_ven.entidade_pre_cadastro "
                    "WHERE id_entidade_pre_cadastro = 7151"),
              "E/ANA");
    EXPECT_EQ(valor(QStringLiteral("SELECT origem || '/' || limite_credito FROM kavro_fin.cliente WHERE id_entidade = %1")
                        .arg(entidade)),
              "C/50000.00");
    // The confirmed one leaves the pending list.
    EXPECT_EQ(pendentes(), QList<int>({7152}));

    // A document an entity already has: refused by the package, nothing written, still pending.
    testsupport::execAdmin("UPDATE kavro_ven.entidade_pre_cadastro SET cpf_cnpj = '123.456.789-09' "
                           "WHERE id_entidade_pre_cadastro = 7152");
    ASSERT_TRUE(localiza(7152));
    // Cleared so that an empty string afterwards proves that no entity window opened.
    aberta.clear();
    C->B_Efetivar->Click();
    EXPECT_TRUE(aberta.isEmpty());
    ASSERT_EQ(mensagens.size(), 1);
    // The window's own sentence comes first, then a carriage return and the reason, which must
    // name the document.
    EXPECT_TRUE(mensagens.first().startsWith("Falha ao efetivar Pré Cadastro de Cliente.\r"));
    EXPECT_TRUE(mensagens.first().contains("123.456.789-09"));
    EXPECT_EQ(valor("SELECT situacao || coalesce(id_entidade::text, '-') FROM kavro_ven.entidade_pre_cadastro "
                    "WHERE id_entidade_pre_cadastro = 7152"),
              "P-");

    // The order matters: the relationship, customer and pre-registration rows point to the entity
    // by its id, so they are dealt with before the entity itself is deleted. The single arg() call
    // fills every %1.
    testsupport::execAdmin(QStringLiteral("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = %1; "
                                          "DELETE FROM kavro_fin.cliente WHERE id_entidade = %1; "
                                          "UPDATE kavro_ven.entidade_pre_cadastro SET id_entidade = NULL, situacao = 'P', "
                                          "data_efetivacao = NULL, usuario_criacao_efetiva = NULL, "
                                          "cpf_cnpj = '11144477735' WHERE id_entidade_pre_cadastro IN (7151, 7152); "
                                          "DELETE FROM kavro_ven.entidade WHERE id_entidade = %1")
                               .arg(entidade)
                               .toStdString());
}

// --- Change history ------------------------------------------------------------------------------------

TEST_F(ListaTest, TheHistoryListsCustomerChangesByPeriodAndTable)
{
    // The entity window creates the history with itself and frees it with itself.
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    TF_Historico_Entidade *H = F_Historico_Entidade;
    ASSERT_NE(H, nullptr);
    EXPECT_EQ(H->Caption(), "Histórico de alterações Efetuadas...");
    EXPECT_EQ(H->cboTabela->Text(), "<<TODAS>>");
    EXPECT_EQ(H->cboTabela->count(), 18);

    // `linhas` names audit rows by id, although the id is worked out from the changed field and
    // not read from the list.
    struct Caso {
        const char *inicial;
        const char *final_;
        const char *tabela;
        QStringList mensagens;
        QList<int> linhas; // audit rows, newest first
    };
    // Both end dates count: the same day given twice still finds rows 7152 and 7151. A reversed or
    // incomplete period gives a message and no rows.
    const Caso casos[] = {
        {"10/12/2026", "10/12/2026", "<<TODAS>>", {}, {7152, 7151}},
        {"10/12/2026", "12/12/2026", "<<TODAS>>", {}, {7154, 7153, 7152, 7151}},
        {"10/12/2026", "12/12/2026", "KAVRO_FIN.CLIENTE", {}, {7153, 7152}},
        {"11/12/2026", "11/12/2026", "KAVRO_RH.FUNCIONARIO", {}, {}},
        {"12/12/2026", "10/12/2026", "<<TODAS>>", {"A data inicial não pode ser maior que a data final."}, {}},
        {"", "10/12/2026", "<<TODAS>>", {"Informe uma data inicial e final."}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + " " + c.final_ + " " + c.tabela);
        mensagens.clear();
        // A refused period runs no query, so the previous case's rows would still be there and be
        // counted if the table were not closed first.
        H->MainTableHistorico->Close();
        H->dtAlteracaoInicial->SetText(QString::fromLatin1(c.inicial));
        H->dtAlteracaoFinal->SetText(QString::fromLatin1(c.final_));
        H->cboTabela->setCurrentText(QString::fromLatin1(c.tabela));
        H->b_executa->Click();
        EXPECT_EQ(mensagens, c.mensagens);
        QList<int> linhas;
        if (H->MainTableHistorico->Active())
            for (H->MainTableHistorico->First(); !H->MainTableHistorico->Eof(); H->MainTableHistorico->Next()) {
                const QString chave = H->MainTableHistorico->FieldByName(QStringLiteral("CHAVE_TABELA")).AsString();
                EXPECT_EQ(H->MainTableHistorico->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsString(), chave);
                const QString valor = H->MainTableHistorico->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
                // Works because each demo audit row changed a different field: FANTASIA stands for
                // 7151, LIMITE_CREDITO for 7152, E_MAIL for 7153 and anything else for 7154.
                // Another audit row in the period needs its own entry here.
                linhas << (valor == "FANTASIA" ? 7151 : valor == "LIMITE_CREDITO" ? 7152 : valor == "E_MAIL" ? 7153 : 7154);
            }
        EXPECT_EQ(linhas, c.linhas);
    }
    // "&Histórico" shows it modally, with the filter as it was left.
    QString tabela;
    janela = [&](Form *w) {
        EXPECT_EQ(w, H);
        tabela = H->cboTabela->Text();
        return ModalResult::Cancel;
    };
    F_Entidade2_Detalhe->B_Historico->Click();
    EXPECT_EQ(tabela, "<<TODAS>>");
    // The fixture does not know this window, so the test has to free it itself.
    F_Entidade2_Detalhe->Free();
    EXPECT_EQ(F_Historico_Entidade, nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
