/*
 * Drives the entity window and its role windows against the demo database, without a user, and
 * checks both what they show and what they leave in the tables. A hook answers the message boxes
 * and modal windows: boxes are recorded and answered from a preset value, windows are passed to a
 * callback the test supplies. A test usually opens an entity, checks a role and presses its detail
 * button, which runs the role window inside the entity window's transaction and then commits.
 * Other tests open a role window directly, so its rows stay uncommitted and closing the entity
 * window rolls them back. Changes made with execAdmin are outside that rollback and have to be
 * restored by the test or by TearDown.
 */
#include "entities/roles/JanelasPapeis.h"
#include "entities/roles/U_Entidade2_AssessorPecuario.h"
#include "entities/roles/U_Entidade2_Cooperado.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Demo entities: a company (customer and supplier), a person (employee),
// an inactive carrier, and a farmer who is a cooperative member (paid by
// deposit) and a livestock assessor.
constexpr int Empresa = 7051;
constexpr int Pessoa = 7052;
constexpr int Inativa = 7054;
constexpr int Cooperado = 7101;

// A role window of a role whose own window has not been built yet.
class JanelaDeTeste : public Form
{
public:
    // The caption is more than decoration: the same-address test compares it to tell this window
    // from the one that lists customers at the address.
    explicit JanelaDeTeste(QWidget *Owner) : Form(Owner) { SetCaption(QStringLiteral("Janela de teste")); }
};

// Fixture that holds one entity window at a time in the global F_Entidade2_Detalhe. The callback
// janela and the list mensagens are inherited; the members below add the answer to give and finer
// records of what was shown.
class PapeisTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The search window is a global the forms share, so it has to exist before a lookup key is
        // pressed. TearDown frees it and clears the pointer.
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        InstalaJanelasPapeis();
        // Registered after InstalaJanelasPapeis, so nothing installed there can replace these
        // three builders. Each one notes its role in abertas when the window is created, which
        // lets a test tell a refusal (empty list) from an opening (one entry).
        for (PapelEntidade p : {PapelEntidade::Funcionario, PapelEntidade::Terceiro, PapelEntidade::Cliente})
            RegistraJanelaPapel(p, [this, p](QWidget *Owner) {
                abertas << p;
                return Form::CreateForm<JanelaDeTeste>(Owner);
            });
        // Runs for each modal request while the fixture lives. A window with no janela set is
        // answered Cancel, so an unexpected one does not block the run.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return janela ? janela(r.window) : ModalResult::Cancel;
            mensagens << r.text;
            // Questions go to mensagens and perguntas but not to titulos, because this branch
            // returns first. A test that compares titulos therefore sees only the captions of
            // plain messages.
            if (r.type == MsgDlgType::Confirmation) {
                perguntas << r.text;
                return resposta;
            }
            titulos << r.caption;
            return ModalResult::OK;
        });
    }
    void TearDown() override
    {
        // The order matters: the hook goes first because it calls back into this fixture, then the
        // windows close and the transaction ends, and only then are the tables cleaned, so no
        // uncommitted work of the test is still pending on those rows.
        hook_.reset();
        fecha();
        // fecha rolls back only when an entity window exists; this covers a transaction left open
        // without one.
        if (db->InTransaction())
            db->Rollback();
        // An empty builder withdraws the role's window, so later tests do not inherit builders
        // that captured this fixture.
        for (PapelEntidade p : {PapelEntidade::Funcionario, PapelEntidade::Terceiro, PapelEntidade::Cliente,
                                PapelEntidade::Cooperado, PapelEntidade::Assessor})
            RegistraJanelaPapel(p, {});
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        // What the tests committed through the entity window.
        testsupport::execAdmin("DELETE FROM kavro_coop.cooperado WHERE id_cooperado <> 710001");
        testsupport::execAdmin("DELETE FROM kavro_pec.assessor_pecuario WHERE id_assessor_pecuario <> 710001");
        // Link type 106 belongs to the assessor role and 109 to the cooperative member. The two
        // excluded keys are demo links that must survive, just as row 710001 does in the two
        // deletes above.
        testsupport::execAdmin("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_tipo_entidade IN (106, 109) "
                               "AND id_relacionamento_entidade NOT IN (710001, 710002)");
        testsupport::execAdmin("UPDATE kavro.config_kavro SET validar_endereco_cliente = 0");
        // Puts back the farmer's own address, which the same-address test replaces with the
        // company's.
        testsupport::execAdmin("UPDATE kavro_ven.entidade SET cep = '13010-111', endereco = 'ESTRADA DO CAPÃO', "
                               "numero = 'S/N' WHERE id_entidade = 7101");
        DataBaseTest::TearDown();
    }

    // Opens the window on an entity, first closing the previous one and rolling back its pending
    // work, so a test may call this repeatedly without fecha in between. The entity and its
    // situation are set before Show. The returned pointer is the global itself and is valid until
    // the next abre or fecha.
    TF_Entidade2_Detalhe *abre(int id)
    {
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(id, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        return F_Entidade2_Detalhe;
    }
    // Safe to repeat only because the global must read as null once the form is freed: several
    // tests call fecha and then abre, which calls it again. The rollback comes before Free so that
    // the window goes away with its changes already discarded.
    void fecha()
    {
        if (F_Entidade2_Detalhe) {
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    // Gives null for a role that has no radio; callers use the result without checking it, so ask
    // only for roles the window offers.
    QRadioButton *radio(PapelEntidade p)
    {
        for (const auto &[papel, r] : F_Entidade2_Detalhe->rbTipos)
            if (papel == p)
                return r;
        return nullptr;
    }
    // Checks the role's radio and presses "&Detalhe"; false when it ended in a refusal (Abort).
    bool detalhe(PapelEntidade p)
    {
        F_Entidade2_Detalhe->MarcaPapel(p);
        try {
            // Calls the handler directly instead of clicking the button, so the button's enabled
            // state plays no part here; the tests check that separately. True means only that no
            // Abort was thrown: answering "No" in the role window also ends in true.
            F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
            return true;
        } catch (const Abort &) {
            return false;
        }
    }
    // The count must include rows not committed yet: the close-question test expects 1 right after
    // a forced save and 0 after "No", all within one open transaction.
    int linhas(const QString &sql) { return valor(sql).toInt(); }
    int relacoes(int entidade, int tipo)
    {
        return linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = %1 "
                                     "AND id_tipo_entidade = %2")
                          .arg(entidade)
                          .arg(tipo));
    }
    int cooperados(int entidade)
    {
        return linhas(QStringLiteral("SELECT count(*) FROM kavro_coop.cooperado WHERE id_entidade = %1").arg(entidade));
    }
    int assessores(int entidade)
    {
        return linhas(QStringLiteral("SELECT count(*) FROM kavro_pec.assessor_pecuario WHERE id_entidade = %1").arg(entidade));
    }
    // The role window opened directly over the entity window's entity (no commit after it).
    template <class Janela>
    Janela *janelaDireta()
    {
        // Shown without a modal loop, so janela is not called and the test keeps control between
        // steps. The caller closes and frees the window before the entity window goes.
        auto *w = Form::CreateForm<Janela>(nullptr);
        w->Show();
        return w;
    }

    // Applies to every confirmation until the test changes it, so set it just before the action
    // that asks.
    ModalResult resposta = ModalResult::Yes;
    // Neither abre nor fecha empties these lists. A test with several rounds has to clear them
    // itself or compare the accumulated content.
    QStringList perguntas;
    QStringList titulos;
    QList<PapelEntidade> abertas;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

TEST_F(PapeisTest, RoleRadiosFollowTheSetupAndTheEntitysState)
{
    // ANA may register every role; an active entity offers them all.
    abre(Empresa);
    for (const auto &[papel, r] : F_Entidade2_Detalhe->rbTipos)
        EXPECT_TRUE(r->isEnabled()) << r->objectName().toStdString();
    EXPECT_FALSE(F_Entidade2_Detalhe->bbEditTipoEntidade->Enabled()); // no radio checked yet
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Fornecedor);
    EXPECT_TRUE(F_Entidade2_Detalhe->bbEditTipoEntidade->Enabled());
    EXPECT_TRUE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled()); // held, active
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cliente);
    EXPECT_TRUE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled()); // origin 'C'
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cooperado);
    EXPECT_FALSE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled()); // not held
    // The window is closed before the setup changes, and the next abre builds a new one that reads
    // the changed permissions.
    fecha();

    // Without registering or full rights for suppliers the supplier radio is off.
    testsupport::execAdmin("UPDATE kavro_ven.item_setup_entidade SET permissao_cadastro = 0, permissao_full = 0 "
                           "WHERE id_setup_entidade = 1 AND id_tipo_entidade = 103");
    abre(Empresa);
    EXPECT_FALSE(F_Entidade2_Detalhe->findChild<QRadioButton *>(QStringLiteral("rbFornecedor"))->isEnabled());
    EXPECT_NE(F_Entidade2_Detalhe->findChild<QRadioButton *>(QStringLiteral("rbAssessorPecuario")), nullptr);
    EXPECT_TRUE(radio(PapelEntidade::Cliente)->isEnabled());
    fecha();
    testsupport::execAdmin("UPDATE kavro_ven.item_setup_entidade SET permissao_cadastro = 1 "
                           "WHERE id_setup_entidade = 1 AND id_tipo_entidade = 103");

    // An inactive entity: only the roles it holds; never "&Excluir".
    abre(Inativa);
    // Compares both ways at once: the carrier's radio must be enabled and every other one
    // disabled, so a role wrongly offered fails as surely as one wrongly refused.
    for (const auto &[papel, r] : F_Entidade2_Detalhe->rbTipos)
        EXPECT_EQ(r->isEnabled(), papel == PapelEntidade::Transportadora) << r->objectName().toStdString();
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Transportadora);
    EXPECT_TRUE(F_Entidade2_Detalhe->bbEditTipoEntidade->Enabled());
    EXPECT_FALSE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled());
    fecha();

    // A customer another register created, and a dismissed employee, cannot be removed here.
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET origem = 'P' WHERE id_entidade = 7051");
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET data_demissao = DATE '2026-06-30' WHERE id_entidade = 7052");
    abre(Empresa);
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cliente);
    EXPECT_FALSE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled());
    abre(Pessoa);
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Funcionario);
    EXPECT_FALSE(F_Entidade2_Detalhe->bbDelTipoEntidade->Enabled());
    fecha();
    // TearDown does not restore these two columns, so the test does. The checks above are EXPECTs,
    // which let it reach this point even when one fails; an ASSERT would return early and leave
    // the demo rows changed.
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET origem = 'C' WHERE id_entidade = 7051");
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET data_demissao = NULL WHERE id_entidade = 7052");
}

TEST_F(PapeisTest, DetalheRefusalsOpenNothing)
{
    // The state registration of a Brazilian company's customer, supplier or carrier.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET rg_inscricao = NULL WHERE id_entidade = 7051");
    abre(Empresa);
    detalhe(PapelEntidade::Cooperado);
    // Restored before the checks, since the press has already happened and its messages are kept
    // in the lists.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET rg_inscricao = '110.042.490.114' WHERE id_entidade = 7051");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Inscrição Estadual não informado!")});
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Atenção")});

    // An active employee is no contractor, and an active contractor no employee.
    struct Caso {
        PapelEntidade papel;
        const char *texto; // empty: the window opens
    } casos[] = {{PapelEntidade::Terceiro, "A Entidade 7052 já está cadastrada como \"Funcionário\"!"},
                 {PapelEntidade::Funcionario, ""}};
    for (const Caso &c : casos) {
        mensagens.clear();
        abertas.clear();
        abre(Pessoa);
        detalhe(c.papel);
        EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(c.texto));
        // A case with a message must open nothing and a case without one must open exactly one
        // window: Terceiro expects 0, Funcionario expects 1.
        EXPECT_EQ(abertas.size(), *c.texto ? 0 : 1);
    }
    // Makes the farmer an active contractor: type 'TR' with situation 'A'. Changing only the
    // situation to 'D' further down is enough to lift the refusal, so the check depends on both
    // values.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade, tipo, situacao) "
                           "VALUES (71019, 'JOÃO BATISTA FERREIRA', 7101, 'TR', 'A')");
    mensagens.clear();
    abertas.clear();
    abre(Cooperado);
    detalhe(PapelEntidade::Funcionario);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("A Entidade 7101 já está cadastrada como \"Terceiro\"!")});
    EXPECT_TRUE(abertas.isEmpty());
    // A dismissed contractor may become an employee.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET situacao = 'D' WHERE codigo_funcionario = 71019");
    mensagens.clear();
    abre(Cooperado);
    detalhe(PapelEntidade::Funcionario);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(abertas, QList<PapelEntidade>{PapelEntidade::Funcionario});
    fecha();
    testsupport::execAdmin("DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 71019");

    // A role whose window this installation does not have.
    RegistraJanelaPapel(PapelEntidade::Pecuarista, {});
    mensagens.clear();
    abre(Empresa);
    detalhe(PapelEntidade::Pecuarista);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O cadastro de \"Pecuarista\" não está disponível nesta instalação.")});
}

TEST_F(PapeisTest, OneRelationshipRowOverTwoSavesAndTwoWindows)
{
    abre(Empresa);
    ASSERT_EQ(cooperados(Empresa), 0);
    int vez = 0;
    janela = [&](Form *w) {
        auto *c = dynamic_cast<TF_Entidade2_Cooperado *>(w);
        EXPECT_NE(c, nullptr);
        ++vez;
        // On the first visit there is no member row, so Edit starts an insert; the second save of
        // the same visit must then update that row rather than insert another. The second visit
        // edits the row committed by the first.
        c->QryCooperado->Edit();
        c->QryCooperado->FieldByName(QStringLiteral("NUMERO_MATRICULA")).SetAsString(QStringLiteral("M-%1").arg(vez));
        EXPECT_TRUE(c->GravaDados());
        c->QryCooperado->Edit();
        c->QryCooperado->FieldByName(QStringLiteral("NUMERO_LIVRO")).SetAsString(QStringLiteral("L-%1").arg(vez));
        c->B_Grava->Click();
        EXPECT_FALSE(c->isVisible());
        return ModalResult::OK;
    };
    EXPECT_TRUE(detalhe(PapelEntidade::Cooperado));
    EXPECT_TRUE(detalhe(PapelEntidade::Cooperado));
    EXPECT_EQ(vez, 2);
    // Committed by "&Detalhe": one member row, one role link, the role shown as held.
    EXPECT_EQ(cooperados(Empresa), 1);
    EXPECT_EQ(relacoes(Empresa, 109), 1);
    // The second visit overwrote the first, hence M-2 and L-2. The remaining parts were not typed
    // by the test: the window filled in the code from the entity's number, 7051, and also the
    // person type J and the payment form C.
    EXPECT_EQ(valor(QStringLiteral("SELECT numero_matricula || '/' || numero_livro || '/' || codigo_cooperado || '/' || "
                                   "tipo_pessoa || '/' || forma_pagamento FROM kavro_coop.cooperado WHERE id_entidade = 7051")),
              "M-2/L-2/7051/J/C");
    EXPECT_TRUE(F_Entidade2_Detalhe->PossuiPapel(PapelEntidade::Cooperado));
}

TEST_F(PapeisTest, TheCloseQuestionsThreeAnswersAndNoOnARoleBeingCreated)
{
    abre(Empresa);
    auto *c = janelaDireta<TF_Entidade2_Cooperado>();
    // Active entity: nothing to save until the first change; Ctrl+S does nothing.
    EXPECT_FALSE(c->B_Grava->Enabled());
    c->B_Grava->Click();
    EXPECT_TRUE(c->isVisible());
    c->QryCooperado->Edit();
    c->QryCooperado->FieldByName(QStringLiteral("NUMERO_MATRICULA")).SetAsString(QStringLiteral("0800"));
    EXPECT_TRUE(c->B_Grava->Enabled());

    // Cancel keeps the window and its change.
    resposta = ModalResult::Cancel;
    EXPECT_FALSE(c->Close());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja gravar os dados?")});
    EXPECT_EQ(c->QryCooperado->State(), DataSetState::Insert);
    EXPECT_EQ(c->QryCooperado->FieldByName(QStringLiteral("NUMERO_MATRICULA")).AsString(), "0800");

    // A save forced by a child row, then "No": the role being created is not created.
    c->GravaAntesDoFilho();
    // The forced save has posted the row, so the state moves from Insert to Edit while the role
    // still counts as being created. That is why "No" below must remove a row that already exists
    // in the transaction, together with its link.
    EXPECT_EQ(c->QryCooperado->State(), DataSetState::Edit);
    EXPECT_EQ(cooperados(Empresa), 1);
    EXPECT_EQ(relacoes(Empresa, 109), 1);
    resposta = ModalResult::No;
    EXPECT_TRUE(c->Close());
    c->Free();
    EXPECT_EQ(cooperados(Empresa), 0);
    EXPECT_EQ(relacoes(Empresa, 109), 0);
    // Undoing the role must not end the transaction, because the entity window may hold other
    // uncommitted changes in it.
    EXPECT_TRUE(db->InTransaction()); // the entity window's transaction goes on

    // A save refused before the post, then "No": nothing written either.
    c = janelaDireta<TF_Entidade2_Cooperado>();
    c->QryCooperado->Edit();
    // 3.1 is an account that has others below it. The refusal comes before the post, so the
    // dataset stays in Insert and no row or link is written.
    c->QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("3.1"));
    mensagens.clear();
    resposta = ModalResult::Yes;
    EXPECT_FALSE(c->Close()); // the before-post refusal keeps the window open, in edit state
    EXPECT_EQ(mensagens.last(), "A conta contábil não é do último nível !");
    EXPECT_EQ(c->QryCooperado->State(), DataSetState::Insert);
    resposta = ModalResult::No;
    EXPECT_TRUE(c->Close());
    c->Free();
    EXPECT_EQ(cooperados(Empresa), 0);
    EXPECT_EQ(relacoes(Empresa, 109), 0);

    // Yes saves and closes.
    c = janelaDireta<TF_Entidade2_Cooperado>();
    c->QryCooperado->Edit();
    c->QryCooperado->FieldByName(QStringLiteral("NUMERO_MATRICULA")).SetAsString(QStringLiteral("0801"));
    resposta = ModalResult::Yes;
    EXPECT_TRUE(c->Close());
    c->Free();
    // These rows exist only in the open transaction: nothing here commits, and fecha rolls them
    // back in TearDown.
    EXPECT_EQ(cooperados(Empresa), 1);
    EXPECT_EQ(relacoes(Empresa, 109), 1);
}

TEST_F(PapeisTest, ViewingModeAndInactiveEntityAreReadOnly)
{
    struct Caso {
        int entidade;
        bool consulta;
        bool editavel;
    } casos[] = {{Cooperado, false, true}, {Cooperado, true, false}, {Inativa, false, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entidade);
        abre(c.entidade);
        auto *w = Form::CreateForm<TF_Entidade2_Cooperado>(nullptr);
        // Set between creation and Show, which is why janelaDireta is not used here: it shows the
        // window at once.
        w->SomenteConsulta = c.consulta;
        w->Show();
        EXPECT_EQ(w->DBEdit_Matricula->isEnabled() && !w->DBEdit_Matricula->ReadOnly(), c.editavel);
        EXPECT_FALSE(w->B_Grava->Enabled());
        EXPECT_TRUE(w->B_Sair->Enabled());
        perguntas.clear();
        EXPECT_TRUE(w->Close());
        // Close alone would prove little, since the preset answer is Yes and a question would also
        // let the window close. The empty list shows that none was asked.
        EXPECT_TRUE(perguntas.isEmpty());
        w->Free();
    }
}

TEST_F(PapeisTest, CooperativeMemberPaymentFormAndLedgerAccount)
{
    abre(Cooperado);
    auto *c = janelaDireta<TF_Entidade2_Cooperado>();
    EXPECT_EQ(c->Caption(), "Detalhes Cooperado");
    EXPECT_TRUE(c->pnlBanco->isVisible());
    EXPECT_EQ(c->DBEdit2->Text(), "1");
    // Lets pending paint and layout events run before the picture is taken.
    QApplication::processEvents();
    const QImage figura = testsupport::windowPicture(c, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("cooperado"));
    // Measures the drawn text rather than the field's value, so a field that holds data but shows
    // it blank or cut short fails. The branch name is longer than the registration number, hence
    // the larger minimum.
    EXPECT_GT(testsupport::inkInField(figura, c, c->DBEdit_Matricula).width(), 20);
    EXPECT_GT(testsupport::inkInField(figura, c, c->DBEdit_Agencia).width(), 60);

    auto escolhe = [&](const char *forma) {
        // Clicks by label. A label that matches no button clicks nothing, and the field check
        // after it then fails.
        for (QRadioButton *b : c->AdrockDBRadioGroup1->findChildren<QRadioButton *>())
            if (b->text() == QString::fromUtf8(forma))
                b->click();
    };
    auto banco = [&] {
        QStringList v;
        for (const char *col : {"CODIGO_BANCO", "CODIGO_AGENCIA", "AGENCIA", "CONTA_CORRENTE"})
            v << c->QryCooperado->FieldByName(QLatin1String(col)).AsString();
        return v.join(u'/');
    };
    // The cases run in order on one window and each depends on the one before. NPR and deposit
    // keep the bank data, cheque hides the panel and clears the four fields, and going back to
    // deposit shows the panel again but with the fields still empty: four empty values joined by
    // slashes give "///".
    struct Caso {
        const char *forma, *valor;
        bool visivel;
        const char *banco;
    } casos[] = {{"NPR", "N", true, "1/1234/CAMPINAS CENTRO/45678-9"},
                 {"Depósito Bancário", "B", true, "1/1234/CAMPINAS CENTRO/45678-9"},
                 {"Cheque", "C", false, "///"},
                 {"Depósito Bancário", "B", true, "///"}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.forma);
        escolhe(k.forma);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(c->QryCooperado->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString(), k.valor);
        EXPECT_EQ(c->pnlBanco->isVisible(), k.visivel);
        EXPECT_EQ(c->AdrockDBRadioGroup1->Values.value(c->AdrockDBRadioGroup1->ItemIndex()), k.valor);
        EXPECT_EQ(banco(), QString::fromUtf8(k.banco));
    }
    escolhe("Dinheiro");

    // An account number of no account stores no account, without a message.
    c->QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("9.9.99"));
    mensagens.clear();
    EXPECT_TRUE(c->GravaDados());
    EXPECT_TRUE(mensagens.isEmpty());
    // In SQL a null joined to text makes the whole result null, so each column that may be null is
    // replaced by a visible mark. The unknown account gives "nula", cash gives D, and the bank
    // cleared by the cheque case gives "-".
    EXPECT_EQ(valor(QStringLiteral("SELECT coalesce(codigo_conta_contabil::text, 'nula') || '/' || forma_pagamento || '/' || "
                                   "coalesce(codigo_banco::text, '-') FROM kavro_coop.cooperado WHERE id_entidade = 7101")),
              "nula/D/-");
    // A last-level account is stored by its key.
    c->QryCooperado->Edit();
    c->QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("1.1.01"));
    EXPECT_TRUE(c->GravaDados());
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_conta_contabil FROM kavro_coop.cooperado WHERE id_entidade = 7101")), "1008");
    EXPECT_EQ(relacoes(Cooperado, 109), 1);
    c->Close();
    c->Free();
}

TEST_F(PapeisTest, AssessorRowInsertedAtShowLookUpAndNo)
{
    abre(Empresa);
    ASSERT_EQ(assessores(Empresa), 0);
    QString descricao, semTipo;
    int chave = 0;
    janela = [&](Form *w) {
        // This callback is entered again while its first call is still running: F3 below opens the
        // search window from inside the assessor window, so the search window has to be recognised
        // before the cast.
        if (w == TF_PesquisaGlobal2) {
            EXPECT_TRUE(TF_PesquisaGlobal2->Query->Locate(QStringLiteral("Código"), Variant(2)));
            TF_PesquisaGlobal2->B_OK->Click();
            return ModalResult::None;
        }
        auto *a = dynamic_cast<TF_Entidade2_AssessorPecuario *>(w);
        EXPECT_NE(a, nullptr);
        EXPECT_EQ(a->Caption(), "Entidade Assessor Pecuário");
        // Unlike the cooperative member's window, this one starts the insert when shown, so the
        // save button must follow actual changes and not the dataset state.
        EXPECT_EQ(a->Q_AssessorPecuario->State(), DataSetState::Insert);
        EXPECT_FALSE(a->B_Grava->Enabled()); // nothing typed yet
        a->DBEdit1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(a->DBEdit1, Qt::Key_F3);
        // Copied to variables of the test because the window is closed by the time detalhe
        // returns.
        chave = a->Q_AssessorPecuario->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).AsInteger();
        EXPECT_TRUE(a->B_Grava->Enabled());
        descricao = a->Client()->findChild<DBEdit *>(QStringLiteral("DBEdit1_Descricao"))->Text();
        QApplication::processEvents();
        testsupport::windowPicture(a, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("assessor-pecuario"));
        // A key of no closing type empties the description.
        a->Q_AssessorPecuario->FieldByName(QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO")).SetAsInteger(99);
        // The exit handler is called directly, since setting the field from code does not move the
        // focus out of the edit.
        a->DBEdit2Exit(a->DBEdit2);
        semTipo = a->Q_AssessorPecuario->FieldByName(QStringLiteral("DESCRICAO_TIPO_FECHAMENTO")).AsString();
        resposta = ModalResult::No;
        a->B_Sair->Click();
        EXPECT_FALSE(a->isVisible());
        return ModalResult::Cancel;
    };
    EXPECT_TRUE(detalhe(PapelEntidade::Assessor));
    EXPECT_EQ(chave, 2);
    EXPECT_EQ(descricao, "Percentual sobre o valor");
    EXPECT_EQ(semTipo, "");
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja gravar os dados?")});
    EXPECT_EQ(assessores(Empresa), 0);
    EXPECT_EQ(relacoes(Empresa, 106), 0);
    EXPECT_FALSE(F_Entidade2_Detalhe->PossuiPapel(PapelEntidade::Assessor));
}

// A sub-window's own save commits what came before it; when the entity
// window's commit then fails, the message says that part stays and names
// what is lost, and the rows agree.
TEST_F(PapeisTest, FailedCommitAfterASubWindowSaveSaysWhatStays)
{
    // Only the test's own remark triggers the failure. The function stays in the database after
    // the test, which drops just the trigger, so OR REPLACE lets the next run define it again.
    testsupport::execAdmin(R"(CREATE OR REPLACE FUNCTION kavro_coop.teste_falha_commit() RETURNS trigger
LANGUAGE plpgsql AS $$ BEGIN
    IF NEW.observacao = 'FALHA NO COMMIT' THEN RAISE EXCEPTION 'recusado no commit'; END IF;
    RETURN NEW;
END $$)");
    // Being deferred, the trigger fires at COMMIT and not when the row is posted. The role window
    // therefore saves and closes normally, and the failure reaches the entity window's commit,
    // which is the case under test.
    testsupport::execAdmin("CREATE CONSTRAINT TRIGGER teste_falha_commit AFTER INSERT OR UPDATE ON kavro_coop.cooperado "
                           "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION kavro_coop.teste_falha_commit()");
    for (const bool subJanela : {false, true}) {
        SCOPED_TRACE(subJanela);
        abre(Empresa);
        janela = [&](Form *w) {
            auto *c = dynamic_cast<TF_Entidade2_Cooperado *>(w);
            EXPECT_NE(c, nullptr);
            if (subJanela) {
                // A small record window of the role saving a postal code its own way.
                auto *sub = Form::CreateForm<TF_DetailGrid2>(c);
                Query *q = Construtores::Consulta(sub, QStringLiteral("Q_Cep"),
                                                  QStringLiteral("SELECT * FROM KAVRO_FIN.CEP WHERE CEP = '99999-001'"),
                                                  TabelaGravada{"KAVRO_FIN.CEP", {"CEP"}, {{"LOGRADOURO"}}});
                q->Open();
                q->Insert();
                q->FieldByName(QStringLiteral("CEP")).SetAsString(QStringLiteral("99999-001"));
                q->FieldByName(QStringLiteral("LOGRADOURO")).SetAsString(QStringLiteral("RUA DO TESTE"));
                sub->MainTable = q;
                // This save commits, and it has to come before the member's edit: the postal code
                // is then durable while the member falls into the work done afterwards, which the
                // failing commit discards.
                sub->Grava();
                sub->Free();
            }
            c->QryCooperado->Edit();
            c->QryCooperado->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("FALHA NO COMMIT"));
            c->B_Grava->Click();
            return ModalResult::OK;
        };
        mensagens.clear();
        titulos.clear();
        EXPECT_FALSE(detalhe(PapelEntidade::Cooperado));
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(titulos.last(), ".:: Advertência ::.");
        if (subJanela)
            EXPECT_EQ(mensagens.last(), "Problemas ao confirmar as alterações no Banco.\rO que já havia sido gravado por uma "
                                        "janela de detalhe permanece gravado.\rForam descartadas as alterações feitas depois "
                                        "dessa gravação em \"Cooperado\".");
        else
            EXPECT_EQ(mensagens.last(), "Problemas ao confirmar as alterações no Banco.\rAs alterações foram descartadas.");
        // What the sub-window saved stays; the member and its link are gone.
        EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_fin.cep WHERE cep = '99999-001'")), subJanela ? 1 : 0);
        EXPECT_EQ(cooperados(Empresa), 0);
        EXPECT_EQ(relacoes(Empresa, 109), 0);
    }
    // Ends the open transaction before the trigger is dropped. PostgreSQL needs an exclusive lock
    // on the table for that, and a transaction that has read the table could hold it up.
    fecha();
    testsupport::execAdmin("DROP TRIGGER teste_falha_commit ON kavro_coop.cooperado");
    testsupport::execAdmin("DELETE FROM kavro_fin.cep WHERE cep = '99999-001'");
}

TEST_F(PapeisTest, ExcluirAsksPerRoleAndRemovesTheRowAndItsLink)
{
    abre(Cooperado);
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cooperado);
    resposta = ModalResult::No;
    F_Entidade2_Detalhe->bbDelTipoEntidadeClick(nullptr);
    EXPECT_EQ(cooperados(Cooperado), 1);
    resposta = ModalResult::Yes;
    F_Entidade2_Detalhe->bbDelTipoEntidadeClick(nullptr);
    // Asked again on the second press: an earlier "No" is not remembered.
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Deseja excluir os dados do Cooperado?"),
                                      QStringLiteral("Deseja excluir os dados do Cooperado?")}));
    EXPECT_EQ(cooperados(Cooperado), 0);
    EXPECT_EQ(relacoes(Cooperado, 109), 0);
    // The farmer is also an assessor, so the delete must pick the link by role type and not remove
    // all links of the entity.
    EXPECT_EQ(relacoes(Cooperado, 106), 1);
    EXPECT_FALSE(F_Entidade2_Detalhe->PossuiPapel(PapelEntidade::Cooperado));
    // Nothing commits the removal, so the rollback in fecha brings the demo member back for the
    // other tests.
    EXPECT_TRUE(db->InTransaction()); // durable only with the window's next commit
}

TEST_F(PapeisTest, SameAddressWindowBeforeANewCustomer)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET validar_endereco_cliente = 1");
    // The farmer moves to the company's address, where customer 7051 is.
    struct Caso {
        const char *acao; // the same-address window's button, or none (title-bar close)
        // Closing by the title bar counts as going on with the new customer; only the cancel
        // button stops it.
        bool abre;
    } casos[] = {{"B_Confirma", true}, {"b_cancelar", false}, {nullptr, true}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.acao ? k.acao : "fechada");
        TF_Entidade2_Detalhe *F = abre(Cooperado);
        // The new address is left unsaved in the entity window, so pressing the detail button has
        // to take it into account when it looks for customers.
        F->qryEntidade->Edit();
        F->qryEntidade->FieldByName(QStringLiteral("CEP")).SetAsString(QStringLiteral("01310-100"));
        F->qryEntidade->FieldByName(QStringLiteral("ENDERECO")).SetAsString(QStringLiteral("AVENIDA PAULISTA"));
        F->qryEntidade->FieldByName(QStringLiteral("NUMERO")).SetAsString(QStringLiteral("1000"));
        QString legenda;
        int clientes = 0;
        janela = [&](Form *w) {
            // The callback serves both windows of a round. The test window saves no customer, so
            // the farmer is still a new one in the next case.
            if (w->Caption() == QLatin1String("Janela de teste"))
                return ModalResult::OK;
            legenda = w->Caption();
            clientes = F->qryLocalizaEnderecoClientes->RecordCount();
            // The callback returns Cancel in all three cases, so any difference in outcome comes
            // from the button clicked, or from none being clicked.
            if (k.acao)
                w->findChild<SpeedButton *>(QLatin1String(k.acao))->Click();
            return ModalResult::Cancel;
        };
        abertas.clear();
        detalhe(PapelEntidade::Cliente);
        EXPECT_EQ(legenda, "Entidade - Clientes com mesmo endereço");
        EXPECT_EQ(clientes, 1);
        EXPECT_EQ(abertas.size(), k.abre ? 1 : 0);
        // After the cancel button the role must not stay checked; in the other two cases it does.
        EXPECT_EQ(radio(PapelEntidade::Cliente)->isChecked(), k.abre);
    }
}

} // namespace
