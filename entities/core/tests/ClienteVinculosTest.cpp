// The customer's links: sales agents, owners, dependants and supplier
// information, opened as a clerk does, through the entity window's "&Detalhe".

#include "entities/core/AgentesCliente.h"
#include "entities/core/EditoresCliente.h"
#include "entities/core/ContasCliente.h"
#include "entities/core/ContasPapel.h"
#include "entities/core/ProprietariosCliente.h"
#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2ClienteContaCategoria.h"
#include "entities/core/U_Entidade2_ClienteCateg.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "entities/core/U_Entidade2_Cliente_Agente.h"
#include "entities/core/U_Entidade2_Cliente_Agentes.h"
#include "entities/core/U_Entidade2_Cliente_Contabilidade.h"
#include "entities/core/U_Entidade2_Cliente_Dependente.h"
#include "entities/core/U_Entidade2_Cliente_Grupo.h"
#include "entities/core/U_Entidade2_Cliente_Informacao.h"
#include "entities/core/U_Entidade2_Cliente_Proprietario.h"
#include "entities/core/U_Entidade2_Cliente_Proprietarios.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <functional>

namespace {

// SQL strings and SetAsInteger calls below repeat 7201 as a literal, so changing this constant
// alone would make them look at another customer. It serves both as entity id (PreparaDetalhe,
// ID_ENTIDADE) and as CODIGO_CLIENTE: in the demo data the two numbers are equal.
constexpr int Cliente = 7201;  // region 7201, agent 7251 active, 7253 removed
constexpr int Inativo = 7204;  // inactive entity with a monthly link to 7253

using Acao = std::function<ModalResult(Form *)>;

// Runs a window test without a user. A test hands detalhe a callback, the modal hook runs it when
// the customer window opens, and windows opened from there go to the `editor` callback. Message
// boxes are written to `mensagens` and answered by `resposta`. The calls nest: a button's Click
// returns after the editor callback has finished, so the lines after a Click see its result.
class ClienteVinculosTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The three search windows are globals without an owner, so nothing else frees them:
        // TearDown has to release them and set the pointers back to null.
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        // Registers the factory that builds the customer window when the entity window opens that
        // role. The hook recognises the result by its type, so the factory has to create a
        // TF_Entidade2_Cliente.
        RegistraJanelaPapel(PapelEntidade::Cliente, [](QWidget *Owner) { return Form::CreateForm<TF_Entidade2_Cliente>(Owner); });
        // Stands in for the user on each modal request. The lambda captures the fixture and reads
        // its callbacks at the time of the request, so a test may change `editor` or `resposta`
        // between two clicks.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window) {
                // The customer window is tested for first and is not entered in `janelas`. Without
                // a callback the window is cancelled, so an unexpected one closes instead of
                // waiting for input.
                if (auto *c = dynamic_cast<TF_Entidade2_Cliente *>(r.window))
                    return cliente ? cliente(c) : ModalResult::Cancel;
                janelas << r.window->objectName();
                return editor ? editor(r.window) : ModalResult::Cancel;
            }
            // The text is recorded before the answer is chosen, so a question shows in `mensagens`
            // whether it is answered Yes or No. Boxes that ask nothing get OK.
            mensagens << r.text;
            // A question (any box with Yes) takes the test's answer.
            return r.type == MsgDlgType::Confirmation || r.buttons == mbYesNo ? resposta : ModalResult::OK;
        });
    }
    void TearDown() override
    {
        // The hook calls back into this fixture, so it goes first, before the windows and the base
        // fixture are taken down.
        hook_.reset();
        fecha();
        // The registration lives outside the fixture; an empty factory takes back the one made in
        // SetUp.
        RegistraJanelaPapel(PapelEntidade::Cliente, {});
        for (Form *f : std::initializer_list<Form *>{TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5})
            f->Free();
        TF_PesquisaGlobal = nullptr;
        TF_PesquisaGlobal2 = nullptr;
        TF_PesquisaGlobal5 = nullptr;
        DataBaseTest::TearDown();
    }

    // The customer window of the entity, driven by `a`; what it wrote is
    // rolled back with the entity window's transaction afterwards.
    void detalhe(int entidade, std::function<void(TF_Entidade2_Cliente *)> a)
    {
        // Closes a window left from before, so several calls in one test each start with a fresh
        // entity window and without an open transaction.
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        // Wraps the test's action. An ASSERT that fails inside `a` leaves just that lambda, so the
        // cancelling and closing below still run, and so does the rest of the test with its
        // cleanup.
        cliente = [a = std::move(a)](TF_Entidade2_Cliente *c) {
            a(c);
            // Tests such as the account ones leave the customer record in edit. The pending edit
            // is dropped here, before the window is told to close.
            if (c->Editando())
                c->qryCliente->Cancel();
            return ModalResult::Cancel;
        };
        F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cliente);
        try {
            // The whole test action runs inside this call, because the hook answers the customer
            // window while it is modal. That is why the callbacks may capture the test's locals by
            // reference. An Abort is a silent stop and no failure.
            F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
        } catch (const Abort &) {
        }
        // The callback holds references to locals of the test and must not outlive this call.
        // `editor` is not reset here: it keeps the last callback until a test assigns another.
        cliente = {};
        // Errors gathered while the window was open fail the test here, and the list is emptied so
        // that a second call does not report them again.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        erros.clear();
        fecha();
    }
    void fecha()
    {
        if (F_Entidade2_Detalhe) {
            // Some tests have already rolled back by themselves, hence the question whether a
            // transaction is open. The rollback comes before the window is freed and drops what
            // was not committed.
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    // Searches the window's children by type, at any depth.
    static AgentesVendasCliente *agentes(TF_Entidade2_Cliente *c) { return c->findChild<AgentesVendasCliente *>(); }
    // Leaves an editor's field as the clerk does: its exit check runs; a
    // refusal (silent stop) is reported as false.
    static bool sai(DBEdit *e)
    {
        // Calls the exit handler directly instead of moving the focus, so the check runs exactly
        // once per call. Only Abort counts as a refusal; another exception goes on and fails the
        // test.
        try {
            e->OnExit(e);
            return true;
        } catch (const Abort &) {
            return false;
        }
    }

    // Set by detalhe for the time the customer window is open, and empty otherwise.
    std::function<ModalResult(TF_Entidade2_Cliente *)> cliente;
    // Receives each modal window other than the customer's, search windows included. A callback
    // that can meet two kinds has to tell them apart before it casts. It returns a ModalResult, so
    // it can use EXPECT but not ASSERT, which needs a void function.
    Acao editor;
    // Starts as Yes. A test that sets No or Cancel has to set Yes again before a later step that
    // needs a confirmed question.
    ModalResult resposta = ModalResult::Yes;
    // Object names of the windows given to `editor`, in the order they opened. It is not cleared
    // between two detalhe calls, so counts cover the whole test.
    QStringList janelas;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

TEST(AgentesClienteTest, WeekdaysPeriodicitiesAndTheDaysEachKeeps)
{
    using namespace AgentesCliente;
    // Weekdays count from Sunday as 1 to Saturday as 7, so "Segunda" is stored as 2, which the
    // saved weekly link further down relies on.
    EXPECT_EQ(DiaDaSemana(QStringLiteral("Domingo")), 1);
    EXPECT_EQ(DiaDaSemana(QStringLiteral("Terça")), 3);
    EXPECT_EQ(DiaDaSemana(QStringLiteral("Sábado")), 7);
    // An unknown or null name gives a result that tests as false, not some weekday.
    EXPECT_FALSE(DiaDaSemana(QStringLiteral("Feriado")));
    EXPECT_FALSE(DiaDaSemana(QString()));
    // Which visit days survive for each periodicity: a bi-weekly link keeps two weekdays, a
    // monthly one the day of the month, a daily or unknown one none. The unknown letter also has
    // an empty description.
    struct Caso {
        const char *letra, *texto;
        bool dia, dia2, mes;
    } casos[] = {{"S", "Semanal", true, false, false},   {"B", "Bi-Semanal", true, true, false},
                 {"Q", "Quinzenal", true, false, false}, {"M", "Mensal", false, false, true},
                 {"D", "Diário", false, false, false},   {"X", "", false, false, false}};
    for (const Caso &c : casos) {
        // Names the letter in a failure message, since the checks in the loop look the same for
        // each row.
        SCOPED_TRACE(c.letra);
        EXPECT_EQ(DescricaoPeriodicidade(QLatin1String(c.letra)), QString::fromUtf8(c.texto));
        const DiasMantidos m = DiasDaPeriodicidade(QLatin1String(c.letra));
        EXPECT_EQ(m.DiaVisita, c.dia);
        EXPECT_EQ(m.DiaVisita2, c.dia2);
        EXPECT_EQ(m.DiaMes, c.mes);
    }
}

// Follows one link through a refused removal, a confirmed removal, its revival and a rollback.
// Transaction ids taken along the way show where a commit did or did not happen: the same id
// before and after a step means the transaction was neither ended nor replaced.
TEST_F(ClienteVinculosTest, RemovingAnAgentAndAddingItAgainRevivesTheOldLinkInTheEntityWindowsTransaction)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *c) {
        AgentesVendasCliente *a = agentes(c);
        Query *lista = a->Q_ClienteRepresentante;
        // Only the active link shows.
        ASSERT_EQ(lista->RecordCount(), 1);
        EXPECT_EQ(lista->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).AsInteger(), 7251);
        EXPECT_EQ(lista->FieldByName(QStringLiteral("DESC_DIA_VISITA")).AsString(), "Terça");
        const qint64 transacao = IdTransacaoAtual();

        // With No the row must stay; the same click with Yes then removes it, so the difference
        // comes from the answer alone.
        resposta = ModalResult::No;
        a->SpeedButton3->Click();
        EXPECT_EQ(lista->RecordCount(), 1);
        resposta = ModalResult::Yes;
        a->SpeedButton3->Click();
        EXPECT_TRUE(lista->IsEmpty());
        EXPECT_EQ(IdTransacaoAtual(), transacao);
        // Removing marks the row with user and date instead of deleting it. The name and the
        // boolean are joined into one text, "ANA" and "true"; a missing user would make the whole
        // expression null and fail the comparison.
        EXPECT_EQ(valor("SELECT usuario_exclusao || (data_exclusao IS NOT NULL) FROM kavro_fin.cliente_representante "
                        "WHERE id_cliente_representante = 7251"),
                  "ANAtrue");

        // The same agent again: the old link comes back, no second row.
        // (Adding stores what the windows hold first; the revival then
        // writes into the entity window's transaction, committing nothing.)
        qint64 aberta = 0;
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Agente *>(f);
            e->MainTable->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetAsInteger(7251);
            EXPECT_TRUE(sai(e->DBEdit1));
            e->B_Grava->Click();
            // Taken after the save and inside the editor, because adding may first store pending
            // work and so start another transaction than the one seen during the removal.
            aberta = IdTransacaoAtual();
            return ModalResult::OK;
        };
        a->SpeedButton1->Click();
        ASSERT_EQ(lista->RecordCount(), 1);
        // The old id and the old route show that the former row came back with its data, where a
        // new row would have had another id.
        EXPECT_EQ(lista->FieldByName(QStringLiteral("ID_CLIENTE_REPRESENTANTE")).AsInteger(), 7251);
        EXPECT_EQ(lista->FieldByName(QStringLiteral("ROTA_VISITA")).AsString(), "R-01");
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.cliente_representante WHERE codigo_cliente = 7201 "
                        "AND codigo_representante = 7251"),
                  "1");
        // A zero would mean that the editor callback never ran or that no transaction was open,
        // and then the comparison below would prove nothing.
        EXPECT_NE(aberta, 0);
        EXPECT_EQ(IdTransacaoAtual(), aberta);
        // Rolled back with the entity window, the revival is undone.
        db->Rollback();
        // The link is marked as removed again. The removal had been stored before the revival, so
        // the rollback takes back the revival and leaves the removal.
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.cliente_representante WHERE id_cliente_representante = 7251 "
                        "AND data_exclusao IS NOT NULL"),
                  "1");
    });
    // Since the removal outlives the rollback, it is undone here; other tests expect customer 7201
    // to have one active link.
    testsupport::execAdmin("UPDATE kavro_fin.cliente_representante SET data_exclusao = NULL, usuario_exclusao = NULL "
                           "WHERE id_cliente_representante = 7251");
}

// Uses one open editor for three things in turn: an agent refused for the region, a blocked agent
// who is reported but accepted, and the clearing of visit days when the link is saved.
TEST_F(ClienteVinculosTest, TheAgentMustServeTheRegionAndABlockedAgentIsToldOnEveryExit)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *c) {
        AgentesVendasCliente *a = agentes(c);
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Agente *>(f);
            Field &agente = e->MainTable->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE"));
            // Edson serves another region.
            agente.SetAsInteger(7253);
            mensagens.clear();
            EXPECT_FALSE(sai(e->DBEdit1));
            EXPECT_EQ(mensagens, QStringList{"O agente não pertence a região desse cliente!"});
            EXPECT_TRUE(e->MainTable->FieldByName(QStringLiteral("FANTASIA")).IsNull());
            // Débora is blocked: she may be chosen, each exit says so.
            agente.SetAsInteger(7252);
            mensagens.clear();
            EXPECT_TRUE(sai(e->DBEdit1));
            // Leaving a second, unrelated field repeats the check of the agent. The two exits
            // therefore give the same message twice, which the list of two equal texts below
            // expects, and neither exit is stopped.
            EXPECT_TRUE(sai(e->DBEdit3));
            EXPECT_EQ(mensagens, QStringList(2, "Não é possível realizar esta operação com um agente bloqueado !"));
            EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("FANTASIA")).AsString(), "DÉBORA LIMA");
            // A weekly link keeps its first weekday only.
            e->MainTable->FieldByName(QStringLiteral("PERIODICIDADE_VISITA")).SetAsString(QStringLiteral("S"));
            e->MainTable->FieldByName(QStringLiteral("DESC_DIA_VISITA")).SetAsString(QStringLiteral("Segunda"));
            e->MainTable->FieldByName(QStringLiteral("DESC_DIA_VISITA2")).SetAsString(QStringLiteral("Quarta"));
            // Fills the days a weekly link does not keep, the second weekday and the day of the
            // month, so that the save has something to clear.
            e->MainTable->FieldByName(QStringLiteral("DIA_VISITA2")).SetAsInteger(4);
            e->MainTable->FieldByName(QStringLiteral("DIA_MES_VISITA")).SetAsInteger(15);
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        a->SpeedButton1->Click();
        EXPECT_EQ(janelas.count(QStringLiteral("F_Entidade2_Cliente_Agente")), 1);
        // Nulls are turned into "-" so the joined text stays readable. "2--S" is Monday as 2, no
        // second weekday, no day of the month and periodicity S; the 4 and the 15 entered above
        // are gone.
        EXPECT_EQ(valor("SELECT coalesce(dia_visita::text, '-') || coalesce(dia_visita2::text, '-') || "
                        "coalesce(dia_mes_visita::text, '-') || periodicidade_visita FROM kavro_fin.cliente_representante "
                        "WHERE codigo_cliente = 7201 AND codigo_representante = 7252"),
                  "2--S");
        // The link to 7251 from the demo data plus the new one to 7252.
        EXPECT_EQ(a->Q_ClienteRepresentante->RecordCount(), 2);
    });
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_representante WHERE codigo_representante = 7252");
}

// The first half takes the permission from the user and the second gives it back, so the read-only
// editor there can be explained by the inactive entity alone.
TEST_F(ClienteVinculosTest, WithoutThePermissionNothingOpensAndAnInactiveEntitysLinkIsReadOnly)
{
    // Changed before the window opens, so the window works with the new value from the start.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_incluir_agente = 0 WHERE username = 'ANA'");
    detalhe(Cliente, [&](TF_Entidade2_Cliente *c) {
        AgentesVendasCliente *a = agentes(c);
        mensagens.clear();
        for (SpeedButton *b : {a->SpeedButton1, a->SpeedButton8, a->SpeedButton3})
            b->Click();
        EXPECT_TRUE(janelas.isEmpty());
        // One message for each of the three buttons, and no editor opened.
        EXPECT_EQ(mensagens.size(), 3);
        EXPECT_EQ(a->Q_ClienteRepresentante->RecordCount(), 1);
    });
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_incluir_agente = 1 WHERE username = 'ANA'");

    detalhe(Inativo, [&](TF_Entidade2_Cliente *c) {
        AgentesVendasCliente *a = agentes(c);
        ASSERT_EQ(a->Q_ClienteRepresentante->RecordCount(), 1);
        // Shows that the editor really opened; without it the checks inside the callback could be
        // skipped unnoticed.
        bool visto = false;
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Agente *>(f);
            visto = true;
            EXPECT_TRUE(e->DBEdit3->ReadOnly());
            EXPECT_FALSE(e->B_Grava->isEnabled());
            EXPECT_TRUE(e->B_Sair->isEnabled());
            // "Mensal": only the day of the month shows.
            EXPECT_FALSE(e->cbDiaSemana->isVisibleTo(e));
            // isVisibleTo asks whether the control would show if its window did, so the result
            // holds even though the hook answers the window before a user sees it.
            EXPECT_TRUE(e->cbDiaMes->isVisibleTo(e));
            return ModalResult::Cancel;
        };
        // Opens the editor through its own method, not through one of the panel's buttons.
        a->Editor->AlteraRegistro(a->Q_ClienteRepresentante);
        EXPECT_TRUE(visto);
    });
}

// Both functions are tested without a database: the table rows hold the input and the expected
// answer.
TEST(ProprietariosClienteTest, TheOwnersDocumentByItsLengthAndTheSharesTotal)
{
    using namespace ProprietariosCliente;
    // Up to 11 characters the text is judged as a CPF, beyond that as a CNPJ, so 10 digits or none
    // give the CPF message and 12 or 13 the CNPJ one. With 11 and 14 digits the check digits
    // decide: the refused and accepted numbers differ in their last digit.
    struct Caso {
        const char *texto, *recusa;
    } casos[] = {{"1234567890", "CPF inválido !"},     {"", "CPF inválido !"},
                 {"529982247250", "CNPJ inválido !"},  {"5299822472501", "CNPJ inválido !"},
                 {"52998224724", "CPF inválido !"},    {"52998224725", ""},
                 {"11222333000180", "CNPJ inválido !"}, {"11222333000181", ""}};
    for (const Caso &c : casos)
        EXPECT_EQ(RecusaDocumento(QString::fromUtf8(c.texto)), QString::fromUtf8(c.recusa)) << c.texto;

    // The stored sum, less the owner's former share, plus the typed share, is held against 100.
    // With 100 stored and a former 40, typing 50 gives 110 and exceeds, 30 gives 90 and stays
    // below, 40 gives 100. The pair 33.33 and 66.67 must count as complete although neither is
    // exact in binary.
    struct Soma {
        double gravada, anterior, digitada;
        Participacao esperada;
    } somas[] = {{60, 0, 40, Participacao::Completa}, {60, 0, 30, Participacao::Abaixo},
                 {60, 0, 50, Participacao::Excede},   {100, 40, 50, Participacao::Excede},
                 {100, 40, 30, Participacao::Abaixo}, {100, 40, 40, Participacao::Completa},
                 {0, 0, 0, Participacao::Abaixo},     {33.33, 0, 66.67, Participacao::Completa}};
    for (const Soma &c : somas)
        EXPECT_EQ(TotalParticipacao(c.gravada, c.anterior, c.digitada), c.esperada)
            << c.gravada << " " << c.anterior << " " << c.digitada;
    // Punctuation is ignored when two documents are compared, but two texts without digits are not
    // the same document; otherwise customers without one would all match.
    EXPECT_TRUE(MesmoDocumento(QStringLiteral("45678901000175"), QStringLiteral("45.678.901/0001-75")));
    EXPECT_FALSE(MesmoDocumento(QString(), QStringLiteral("--")));
}

// With credit approval on, the stored owners' shares (Renata, 60) and the
// typed one must not pass 100.
TEST_F(ClienteVinculosTest, TheOwnersSharesWhenAddingAndWhenChangingAStoredOwner)
{
    // The rule on the shares depends on this setting, so it is switched on before the first window
    // opens and back off at the end.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 1");
    // Builds an editor callback that fills in an owner and saves. The returned lambda outlives
    // this call, so it copies its arguments; the two texts are copied as pointers and have to be
    // literals.
    const auto dados = [this](const char *nome, const char *cpf, int percentual) {
        return [=, this](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Proprietario *>(f);
            e->MainTable->FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromUtf8(nome));
            e->MainTable->FieldByName(QStringLiteral("CPF")).SetAsString(QString::fromLatin1(cpf));
            e->MainTable->FieldByName(QStringLiteral("PERCENTUAL")).SetAsInteger(percentual);
            e->DBEdit2->Reload();
            // Emptied just before the save, so the test sees the messages of the save and not
            // those of opening the editor.
            mensagens.clear();
            e->B_Grava->Click();
            return ModalResult::OK;
        };
    };
    const auto gravados = [this] {
        // Joins the stored owners into one text in the order of their ids, for example "RENATA
        // SOUZA:60,JOÃO:30". The cast to int removes decimals from the text.
        return valor("SELECT string_agg(nome || ':' || percentual::int, ',' ORDER BY id_cliente_proprietario) "
                     "FROM kavro_fin.cliente_proprietario WHERE codigo_cliente = 7201");
    };
    // Adding to Renata's 60: 50 makes 110 and is refused, so she stays alone; 30 makes 90, which
    // is reported but still stored.
    struct Caso {
        const char *nome;
        int percentual;
        const char *mensagem;
        const char *gravados;
    } novos[] = {{"JOÃO", 50, "Percentual sobre participação Excede 100%", "RENATA SOUZA:60"},
                 {"JOÃO", 30, "Percentual sobre participação não Excedeu 100%", "RENATA SOUZA:60,JOÃO:30"}};
    for (const Caso &c : novos)
        detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
            SCOPED_TRACE(c.percentual);
            editor = dados(c.nome, "11144477735", c.percentual);
            cl->findChild<SociosCliente *>()->B_ADICIONA2->Click();
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(gravados(), c.gravados);
        });
    // João's 30 changed: 50 is refused (60 + 50), 40 completes 100. The
    // question names the customer itself, which already has him.
    struct Alteracao {
        // The stored sum is now 90, of which 30 is João's own and is taken out first: 90 - 30 + 50
        // is 110 and is refused, 90 - 30 + 40 is 100 and passes without a word about the shares.
        int percentual;
        QStringList mensagens;
        const char *gravados;
    } alteracoes[] = {
        {50, {"Percentual sobre participação Excede 100%"}, "RENATA SOUZA:60,JOÃO:30"},
        {40, {"O sócio JOÃO é também sócio do(s) seguinte(s) cliente(s): 7201. Deseja continuar o Cadastramento do mesmo?"},
         "RENATA SOUZA:60,JOÃO:40"}};
    for (const Alteracao &c : alteracoes)
        detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
            SCOPED_TRACE(c.percentual);
            auto *socios = cl->findChild<SociosCliente *>();
            // The button works on the current row. Without this ASSERT a failed search would let
            // the test change Renata instead.
            ASSERT_TRUE(socios->Q_Entidade2_Proprietario->Locate(QStringLiteral("NOME"), QStringLiteral("JOÃO")));
            editor = dados("JOÃO", "11144477735", c.percentual);
            socios->B_MODIFICA2->Click();
            // The customer window holds the share from before the change. It is 30 in both cases
            // because the first change was refused.
            EXPECT_EQ(cl->old_percentual, 30);
            EXPECT_EQ(mensagens, c.mensagens);
            EXPECT_EQ(gravados(), c.gravados);
        });
    // A new 60 + 40 is silent; the customer's own document is refused.
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_proprietario WHERE nome = 'JOÃO'");
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        editor = dados("MARIA", "11222333000181", 40);
        cl->findChild<SociosCliente *>()->B_ADICIONA2->Click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        // The customer's own document is refused even with this setting at 0. The share typed for
        // it is 0, so the total stays at 100 and the limit cannot be the cause of the refusal.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET validar_cnpj_cpf = 0");
        editor = dados("PRÓPRIA", "45678901000175", 0);
        cl->findChild<SociosCliente *>()->B_ADICIONA2->Click();
        EXPECT_EQ(mensagens, QStringList{"CPF/CNPJ Inválido !"});
    });
    // Read after detalhe has rolled back and closed, so it shows the owners that were really
    // stored.
    EXPECT_EQ(gravados(), "RENATA SOUZA:60,MARIA:40");
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_proprietario WHERE nome = 'MARIA'");
    // Both settings return to the values the other tests start from.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 0, validar_cnpj_cpf = 1");
}

// The owner check only reads: a refused owner leaves the entity window's
// transaction (and the customer change in it) as it was, uncommitted.
TEST_F(ClienteVinculosTest, TheOwnerCheckCommitsNothing)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *socios = cl->findChild<SociosCliente *>();
        qint64 transacao = 0;
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Proprietario *>(f);
            // The clerk's work in the entity window's transaction.
            F_Entidade2_Detalhe->IniciaTransacao();
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QStringLiteral("UPDATE kavro_fin.cliente SET contato = 'NÃO GRAVAR' WHERE codigo_cliente = 7201"));
            q.ExecSQL();
            transacao = IdTransacaoAtual();
            // Three digits are too short for either document and are judged as a CPF.
            e->MainTable->FieldByName(QStringLiteral("CPF")).SetAsString(QStringLiteral("123"));
            e->DBEdit2->Reload();
            mensagens.clear();
            // Posts the table directly, so the refusal is seen as an exception and the row never
            // reaches the database.
            EXPECT_THROW(e->MainTable->Post(), Abort);
            EXPECT_EQ(mensagens, QStringList{"CPF inválido !"});
            EXPECT_EQ(IdTransacaoAtual(), transacao);
            return ModalResult::Cancel;
        };
        socios->B_MODIFICA2->Click();
        // Still zero if the editor did not open, in which case the comparison after it would say
        // nothing.
        ASSERT_NE(transacao, 0);
        EXPECT_EQ(IdTransacaoAtual(), transacao);
        // So the entity window can still drop the change.
        db->Rollback();
        // The contact is null again and reads as "-"; a commit anywhere in between would have left
        // "NÃO GRAVAR".
        EXPECT_EQ(valor("SELECT coalesce(contato, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 7201"), "-");
    });
}

TEST_F(ClienteVinculosTest, DependantsAndSupplierInformation)
{
    // Both settings are on before the window opens and are put back at the end.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET controla_dependente = '1', cliente_fornecedor = '1'");
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        // An inactive dependant is drawn red, and white while selected.
        auto *dep = cl->findChild<DependentesCliente *>();
        ASSERT_EQ(dep->Q_Dependentes->RecordCount(), 2);
        EXPECT_EQ(dep->Q_Dependentes->FieldByName(QStringLiteral("PARENTESCO")).AsString(), "Filho(a)");
        // The handler takes a zero-based row and whether it is selected. Row 1 holds the inactive
        // dependant; row 0 returns an invalid colour, which means no colour of its own.
        EXPECT_EQ(dep->DBGrid9->OnCellColors(1, nullptr, false).Text, QColor(Qt::red));
        EXPECT_FALSE(dep->DBGrid9->OnCellColors(0, nullptr, false).Text.isValid());
        EXPECT_EQ(dep->DBGrid9->OnCellColors(1, nullptr, true).Text, QColor(Qt::white));
        // A new dependant: the defaults, the CPF check told without stopping.
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Dependente *>(f);
            EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("SEXO")).AsString(), "M");
            EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("GRAU_PARENTESCO")).AsInteger(), 1);
            EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("INATIVO")).AsInteger(), 0);
            e->MainTable->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BIA SOUZA"));
            e->MainTable->FieldByName(QStringLiteral("CPF")).SetAsString(QStringLiteral("12345678900"));
            e->DBEdit4->Reload();
            mensagens.clear();
            // The wrong CPF is reported without an Abort, so the editor goes on to save. The count
            // of three after it proves that the dependant was stored all the same.
            e->DBEdit4Exit(e->DBEdit4);
            EXPECT_EQ(mensagens, QStringList{"CPF inválido !"});
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        dep->b_adiciona_dependente->Click();
        EXPECT_EQ(dep->Q_Dependentes->RecordCount(), 3);

        // Supplier 10's information: the restricted type takes only its values.
        auto *info = cl->findChild<InformacoesCliente *>();
        ASSERT_EQ(info->Q_Entidade2_Fornecedor->RecordCount(), 1);
        ASSERT_EQ(info->Q_Entidade2_Informacao->RecordCount(), 1);
        EXPECT_EQ(info->Q_Entidade2_Informacao->FieldByName(QStringLiteral("DESCRICAO_VALOR")).AsString(), "RISCO MÉDIO");
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Informacao *>(f);
            // A stored row keeps its supplier and type.
            EXPECT_FALSE(e->DBEdit1->isEnabled());
            EXPECT_FALSE(e->sbTipoInformacao->isEnabled());
            e->MainTable->FieldByName(QStringLiteral("VALOR")).SetAsString(QStringLiteral("Z"));
            mensagens.clear();
            // A value outside the type's list stops the exit with Abort. The editor stays usable,
            // and "C" then passes the same handler.
            EXPECT_THROW(e->DBEdit3Exit(e->DBEdit3), Abort);
            EXPECT_EQ(mensagens, QStringList{"Valor inválido para este tipo de informação !"});
            e->MainTable->FieldByName(QStringLiteral("VALOR")).SetAsString(QStringLiteral("C"));
            e->DBEdit3Exit(e->DBEdit3);
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        info->B_modifica_Info_Especificas->Click();
        // The description belongs to the value: it goes from medium to high risk when the stored
        // value becomes C.
        EXPECT_EQ(info->Q_Entidade2_Informacao->FieldByName(QStringLiteral("DESCRICAO_VALOR")).AsString(), "RISCO ALTO");
        // An unrestricted type takes any value.
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2_Cliente_Informacao *>(f);
            EXPECT_TRUE(e->DBEdit1->isEnabled());
            e->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsInteger(10);
            e->MainTable->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).SetAsInteger(7252);
            e->MainTable->FieldByName(QStringLiteral("VALOR")).SetAsString(QStringLiteral("PAGA EM DIA"));
            e->DBEdit3Exit(e->DBEdit3);
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        info->B_Adiciona_Info_Especificas->Click();
        EXPECT_EQ(info->Q_Entidade2_Informacao->RecordCount(), 2);
    });
    // Read after the window has closed, so both the changed and the added row were stored.
    // Ordering by id puts the changed row first.
    EXPECT_EQ(valor("SELECT string_agg(valor, ',' ORDER BY id_cliente_fornecedor) FROM kavro_fin.cliente_fornecedor "
                    "WHERE codigo_cliente = 7201"),
              "C,PAGA EM DIA");
    testsupport::execAdmin("DELETE FROM kavro_fin.dependentes WHERE nome = 'BIA SOUZA'");
    // Keeps the demo row 7251, so the update after it needs no condition to give that row its old
    // value back.
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_fornecedor WHERE id_cliente_fornecedor <> 7251");
    testsupport::execAdmin("UPDATE kavro_fin.cliente_fornecedor SET valor = 'B'");
    testsupport::execAdmin("UPDATE kavro.config_kavro SET controla_dependente = '0', cliente_fornecedor = '0'");
}

// Demo chart of company 1: summary 11300 (asset) over the customer accounts
// 113000001 (active) and 113000002 (inactive); summary 21400 (liability)
// over the supplier account 214000001.
TEST_F(ClienteVinculosTest, WhichAccountsACustomerMayTake)
{
    using namespace ContasPapel;
    // The strict form of the check, with `true`, tells a missing account from an inactive one but
    // reports a summary account and a supplier account as missing.
    struct Caso {
        const char *conta, *recusa;
    } empresa[] = {{"999", "Conta inexistente ou não cadastrada para esta empresa!"},
                   {"113000002", "Conta Contábil informada está desativada!"},
                   {"11300", "Conta inexistente ou não cadastrada para esta empresa!"},
                   {"214000001", "Conta inexistente ou não cadastrada para esta empresa!"},
                   {"113000001", ""}};
    for (const Caso &c : empresa) {
        // New output variables for each case, so a code found for one account cannot pass over to
        // the next.
        Variant codigo;
        QString descricao;
        EXPECT_EQ(VerificaContaEmpresa(ContasPapel::Cliente, 1, QLatin1String(c.conta), true, codigo, descricao), QString::fromUtf8(c.recusa))
            << c.conta;
    }
    // Before the post a supplier account of the company is no longer refused.
    Variant codigo;
    QString descricao;
    EXPECT_EQ(VerificaContaEmpresa(ContasPapel::Cliente, 1, QStringLiteral("214000001"), false, codigo, descricao), "");
    // With `false` the same summary account gets its own reason, that it is not at the last level,
    // instead of being reported as missing.
    EXPECT_EQ(VerificaContaEmpresa(ContasPapel::Cliente, 1, QStringLiteral("11300"), false, codigo, descricao), "A conta não é do último nível !");
    EXPECT_EQ(VerificaContaEmpresa(ContasPapel::Cliente, 1, QStringLiteral("214000001"), false, codigo, descricao), "");
    // An accepted account also returns its internal code, which differs from the account number
    // that was typed.
    EXPECT_EQ(codigo.toInt(), 7265);
    // Inactive in company 1, but unknown in company 2: whether the account belongs to the company
    // is decided before whether it is active.
    EXPECT_EQ(VerificaContaEmpresa(ContasPapel::Cliente, 2, QStringLiteral("113000002"), true, codigo, descricao),
              "Conta inexistente ou não cadastrada para esta empresa!");

    // The checks for company 1 in turn: the account exists, it is a summary account, and its type
    // agrees with the one set for customers. Text that is no number, "onze", is answered as an
    // unknown account and raises no error.
    Caso sinteticas[] = {{"999", "Atenção! Conta não cadastrada."},
                         {"onze", "Atenção! Conta não cadastrada."},
                         {"113000001", "Atenção! A conta não é Sintética."},
                         {"21400", "Atenção! O Tipo da Conta Sintética Informada \"Passivo\" não é o mesmo tipo de conta "
                                   "parametrizado em Parâmetros Contábil, Aba Contas Contábeis/Conta Analítica "
                                   "Automática/Cliente \"Ativo\"."},
                         {"11300", ""}};
    for (const Caso &c : sinteticas) {
        QString d;
        EXPECT_EQ(VerificaContaSintetica(ContasPapel::Cliente, QString::fromUtf8(c.conta), 1, d), QString::fromUtf8(c.recusa)) << c.conta;
    }
    // A company whose group creates no accounts takes any summary account.
    QString d;
    // The account refused for company 1 because of its type passes for company 4, where automatic
    // accounts are not in use, as the calls below confirm. The description is still filled in.
    EXPECT_EQ(VerificaContaSintetica(ContasPapel::Cliente, QStringLiteral("21400"), 4, d), "");
    EXPECT_EQ(d, "FORNECEDORES NACIONAIS");
    EXPECT_TRUE(UtilizaContaAnaliticaAutomatica(ContasPapel::Cliente, 1));
    EXPECT_FALSE(UtilizaContaAnaliticaAutomatica(ContasPapel::Cliente, 4));
    EXPECT_EQ(NomeTipoClassificacao(QStringLiteral("X")), "");

    // The customer's own account field.
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *contas = cl->findChild<ContabilidadeCliente *>();
        Field &conta = cl->qryCliente->FieldByName(QStringLiteral("CONTA"));
        // These four accounts fail for different reasons above, but the customer's own field
        // answers each of them with the same text.
        for (const char *recusada : {"999", "113000002", "11300", "214000001"}) {
            conta.SetAsString(QLatin1String(recusada));
            mensagens.clear();
            EXPECT_FALSE(sai(contas->DBEdit2)) << recusada;
            mensagens.removeDuplicates(); // (told again when the focus it took moves on)
            EXPECT_EQ(mensagens, QStringList{"Conta não parametrizada, ou não existe no Quorvane"}) << recusada;
        }
        conta.SetAsString(QStringLiteral("113000001"));
        EXPECT_TRUE(sai(contas->DBEdit2));
        EXPECT_EQ(cl->qryCliente->FieldByName(QStringLiteral("DESCRICAO_CONTA")).AsString(), "SUPERMERCADOS BOA COMPRA");
    });
}

// The analytic account is created in the entity window's transaction; a
// failing creation undoes only itself.
TEST_F(ClienteVinculosTest, TheAutomaticAnalyticAccount)
{
    // Tries a creation that fails, then one that succeeds, in the same window and transaction, and
    // finally rolls back to show that neither was committed.
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *contas = cl->findChild<ContabilidadeCliente *>();
        // The page has to be the active one: a control on a hidden page would fail the isVisibleTo
        // check below.
        cl->PageControl1->SetActivePage(cl->Aba(AbaCliente::Contabilidade));
        contas->Entra(cl->Aba(AbaCliente::Contabilidade));
        ASSERT_TRUE(contas->PnlContaAnalitica->parentWidget()->isVisibleTo(cl));
        ASSERT_TRUE(contas->SpB_ConfirmaContaAnalitica->isEnabled());
        // A pending change of the customer. The button stores it before it creates the account, so
        // the test can see whether a failed creation takes it along.
        cl->qryCliente->FieldByName(QStringLiteral("CONTATO")).SetAsString(QStringLiteral("CONTA AUTOMÁTICA"));

        // An unknown summary account: the database refuses, the rest stays.
        contas->Edt_ContaSintetica->setText(QStringLiteral("99999"));
        mensagens.clear();
        contas->SpB_ConfirmaContaAnalitica->Click();
        ASSERT_EQ(mensagens.size(), 2);
        EXPECT_EQ(mensagens[0], "Deseja incluir Conta Contábil Automaticamente?");
        // Only the beginning is compared; the rest of the text comes from the database error.
        EXPECT_TRUE(mensagens[1].startsWith("Ocorreu erro ao incluir Conta Contábil Automaticamente \r")) << mensagens[1].toStdString();
        const qint64 transacao = IdTransacaoAtual();
        ASSERT_NE(transacao, 0);
        // The contact entered before the failure is still in the open transaction: the failed step
        // was undone without ending the whole.
        EXPECT_EQ(valor("SELECT contato FROM kavro_fin.cliente WHERE codigo_cliente = 7201"), "CONTA AUTOMÁTICA");

        contas->Edt_ContaSintetica->setText(QStringLiteral("11300"));
        // The exit handler is called by hand because setText does not move the focus. It fills the
        // label with the name of the summary account.
        contas->Edt_ContaSinteticaExit(contas->Edt_ContaSintetica);
        EXPECT_EQ(contas->Lbl_ContaAnalitica->Caption(), "CLIENTES NACIONAIS");
        mensagens.clear();
        contas->SpB_ConfirmaContaAnalitica->Click();
        EXPECT_EQ(mensagens, (QStringList{"Deseja incluir Conta Contábil Automaticamente?", "Processo realizado com sucesso."}));
        // Accounts 113000001 and 113000002 already exist under 11300, so the new one gets the next
        // number. Its description is the customer's name.
        EXPECT_EQ(cl->qryCliente->FieldByName(QStringLiteral("CONTA")).AsString(), "113000003");
        EXPECT_EQ(cl->qryCliente->FieldByName(QStringLiteral("DESCRICAO_CONTA")).AsString(), "SUPERMERCADOS BOA COMPRA LTDA");
        // Reads the customer's row itself, to show that the new account is linked to it in the
        // database and not just on the screen.
        EXPECT_EQ(valor("SELECT cc.conta FROM kavro_fin.cliente c JOIN kavro_fis.conta_contabil cc "
                        "ON cc.codigo_conta_contabil = c.codigo_conta_contabil WHERE c.codigo_cliente = 7201"),
                  "113000003");
        // The customer has its account in the company: the panel is locked.
        EXPECT_FALSE(contas->Edt_ContaSintetica->isEnabled());
        EXPECT_FALSE(contas->SpB_ConfirmaContaAnalitica->isEnabled());
        EXPECT_EQ(IdTransacaoAtual(), transacao);
        db->Rollback();
    });
    // Asked once the window is closed: the new account went with the rollback, so the creation had
    // committed nothing.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fis.conta_contabil WHERE conta = '113000003'"), "0");
}

TEST_F(ClienteVinculosTest, TheAccountsByCompanyGrid)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *contas = cl->findChild<ContabilidadeCliente *>();
        Query *q = contas->Q_ParametroConta;
        // Blocked while the customer has its single account.
        cl->qryCliente->FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("113000001"));
        mensagens.clear();
        // What counts here is the message and the empty grid, so the click may or may not end in
        // Abort.
        try {
            contas->SpeedButton21->Click();
        } catch (const Abort &) {
        }
        EXPECT_EQ(mensagens, QStringList{"Para adicionar as contas por Empresa o campo \"Conta Contábil\" não pode conter "
                                         "informação."});
        EXPECT_TRUE(q->IsEmpty());
        // Clearing the single account lifts the block, and the button can add rows from here on.
        cl->qryCliente->FieldByName(QStringLiteral("CONTA")).Clear();
        cl->qryCliente->FieldByName(QStringLiteral("DESCRICAO_CONTA")).Clear();
        // Insert (or an arrow below the last row) adds nothing.
        EXPECT_THROW(q->Insert(), Abort);
        EXPECT_THROW(q->Append(), Abort);
        EXPECT_TRUE(q->IsEmpty());
        // A new row left with its company empty is removed.
        contas->SpeedButton21->Click();
        ASSERT_EQ(q->State(), DataSetState::Insert);
        contas->DBGrid15ColExit(contas->DBGrid15->ColumnByField(QStringLiteral("CODIGO_EMPRESA")));
        EXPECT_TRUE(q->IsEmpty());
        // A company without chart, then company 1 with a customer account.
        contas->SpeedButton21->Click();
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(9);
        mensagens.clear();
        // A refused company does not remove the row, unlike an empty one, so the next step can
        // correct it to company 1.
        EXPECT_THROW(contas->DBGrid15ColExit(contas->DBGrid15->ColumnByField(QStringLiteral("CODIGO_EMPRESA"))), Abort);
        EXPECT_EQ(mensagens, QStringList{"Empresa inexistente ou não possui Plano de Contas cadastrado!"});
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        contas->DBGrid15ColExit(contas->DBGrid15->ColumnByField(QStringLiteral("CODIGO_EMPRESA")));
        q->FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("214000001"));
        mensagens.clear();
        EXPECT_THROW(contas->DBGrid15ColExit(contas->DBGrid15->ColumnByField(QStringLiteral("CONTA"))), Abort);
        EXPECT_EQ(mensagens, QStringList{"Conta inexistente ou não cadastrada para esta empresa!"});
        q->FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("113000001"));
        contas->DBGrid15ColExit(contas->DBGrid15->ColumnByField(QStringLiteral("CONTA")));
        // Leaving the account column with a valid account posts the row by itself; no save button
        // is pressed.
        EXPECT_EQ(q->State(), DataSetState::Browse);
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).AsString(), "SUPERMERCADOS BOA COMPRA");
        // Company 1 and 7262, the internal code of account 113000001.
        EXPECT_EQ(valor("SELECT codigo_empresa || ':' || codigo_conta_contabil FROM kavro_fis.parametro_cliente "
                        "WHERE codigo_cliente = 7201"),
                  "1:7262");
        // The delete button follows the content of the grid: on with a row, off once the last one
        // is gone.
        EXPECT_TRUE(contas->SpeedButton22->isEnabled());
        contas->SpeedButton22->Click();
        EXPECT_TRUE(q->IsEmpty());
        EXPECT_FALSE(contas->SpeedButton22->isEnabled());
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fis.parametro_cliente"), "0");
        db->Rollback();
    });
}

TEST_F(ClienteVinculosTest, TheAccountsByOrderCategory)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *contas = cl->findChild<ContabilidadeCliente *>();
        // Each row breaks one rule, and the rows follow the order of the checks: category, then
        // account, then history. In the last row account 113000001 is right for company 1 but not
        // for company 4. An empty text stands for a cleared field.
        struct Caso {
            const char *categoria, *conta, *historico, *empresa, *mensagem;
        } casos[] = {
            {"", "113000001", "", "", "É necessário informar a categoria do pedido!"},
            {"9999", "113000001", "", "", "Categoria do pedido não cadastrada!"},
            {"7261", "", "", "", "A conta contábil deve ser informada!"},
            {"7261", "214000001", "", "", "Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!"},
            {"7261", "113000002", "", "", "Conta Contábil informada está desativada!!"},
            {"7261", "113000001", "9", "", "Histórico não cadastrado!!"},
            {"7261", "113000001", "", "4", "Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!"},
        };
        bool aberto = false;
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2ClienteContaCategoria *>(f);
            aberto = true;
            for (const Caso &c : casos) {
                // Writes or clears the four columns for each case, so no value of the case before
                // can influence the result.
                const std::pair<const char *, const char *> campos[] = {{"SEQUENCIAL_CATEGORIA_PEDIDO", c.categoria},
                                                                       {"NUMERO_CONTA", c.conta},
                                                                       {"CODIGO_HISTORICO", c.historico},
                                                                       {"CODIGO_EMPRESA", c.empresa}};
                for (const auto &[coluna, v] : campos)
                    if (*v)
                        e->MainTable->FieldByName(QLatin1String(coluna)).SetAsString(QLatin1String(v));
                    else
                        e->MainTable->FieldByName(QLatin1String(coluna)).Clear();
                mensagens.clear();
                // The refused row stays in edit, which lets the next case reuse it without
                // inserting again.
                EXPECT_THROW(e->MainTable->Post(), Abort) << c.mensagem;
                EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
            }
            // The last case left company 4 in the row. Its category 7261 is valid and stays for
            // the save that should succeed.
            e->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Clear();
            e->MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(10);
            e->dbHistoricoExit(e->dbHistorico);
            e->MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("113000001"));
            e->dbContaExit(e->dbConta);
            EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("DESC_CONTA_CONTABIL")).AsString(), "SUPERMERCADOS BOA COMPRA");
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        contas->SpeedButton23->Click();
        EXPECT_TRUE(aberto);
        EXPECT_EQ(contas->Q_CategoriaSaida->RecordCount(), 1);
        // The history is read from the list, so its description was looked up from the code 10
        // that was entered.
        EXPECT_EQ(contas->Q_CategoriaSaida->FieldByName(QStringLiteral("DESC_HISTORICO")).AsString(), "Pagamento a fornecedor");
        // The same category again is told by its constraint; the editor stays open.
        editor = [&](Form *f) {
            auto *e = static_cast<TF_Entidade2ClienteContaCategoria *>(f);
            e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7261);
            e->MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("113000001"));
            mensagens.clear();
            e->B_Grava->Click();
            EXPECT_EQ(mensagens, QStringList{"Esta Categoria de Entrada já está cadastrada."});
            // The violated constraint is shown as a message and the row stays in edit, so the
            // clerk could correct it. The test cancels instead.
            EXPECT_TRUE(EditoresCliente::Editando(e->MainTable));
            return ModalResult::Cancel;
        };
        contas->SpeedButton23->Click();
        EXPECT_EQ(contas->Q_CategoriaSaida->RecordCount(), 1);
    });
    // One row after two attempts, read with the window closed, so the first one was stored and has
    // to be deleted here.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.conta_categoria WHERE codigo_cliente = 7201"), "1");
    testsupport::execAdmin("DELETE FROM kavro_ven.conta_categoria WHERE codigo_cliente = 7201");
}

// Customer 7201 is linked to BEBIDAS/REFRIGERANTES.
TEST_F(ClienteVinculosTest, FamilyAndGroupPairs)
{
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *fg = cl->findChild<FamiliaGrupoCliente *>();
        // The tab is hidden for this customer, but its controls exist and react, so the test works
        // on them directly.
        EXPECT_FALSE(cl->PageControl1->isTabVisible(cl->PageControl1->indexOf(cl->Aba(AbaCliente::FamiliaGrupo))));
        Query *lista = fg->qryGrupoCliente;
        ASSERT_EQ(lista->RecordCount(), 1);
        EXPECT_TRUE(fg->sbEditFamiliaGrupo->isEnabled());

        // The question is built from the names in the current row, and No leaves the list as it
        // was.
        resposta = ModalResult::No;
        mensagens.clear();
        fg->sbDelFamiliaGrupo->Click();
        EXPECT_EQ(mensagens, QStringList{"Deseja excluir esta linha (família BEBIDAS e grupo REFRIGERANTES)?"});
        EXPECT_EQ(lista->RecordCount(), 1);
        resposta = ModalResult::Yes;

        editor = [&](Form *f) {
            auto *g = static_cast<TF_Entidade2_Cliente_Grupo *>(f);
            Query *q = g->qryGrupoCliente;
            // The editor opens on a new row that already knows its customer; family and group are
            // still to be entered.
            EXPECT_EQ(q->State(), DataSetState::Insert);
            EXPECT_EQ(q->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsInteger(), Cliente);
            // A group search needs a family.
            mensagens.clear();
            g->sbPesquisaGrupo->Click();
            EXPECT_EQ(mensagens, QStringList{"O código da família não é válido."});
            // The same pair again is refused by its constraint; the row stays in edit.
            q->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetAsInteger(7271);
            g->dbeFamiliaExit(g->dbeFamilia);
            EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_FAMILIA")).AsString(), "BEBIDAS");
            q->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetAsInteger(72711);
            mensagens.clear();
            // The save reports a refusal by returning false, without an exception.
            EXPECT_FALSE(g->GravaGrupoCliente());
            EXPECT_EQ(mensagens, QStringList{"Esta família e este grupo já estão cadastrados."});
            EXPECT_TRUE(EditoresCliente::Editando(q));
            // Changing the family clears the group.
            emit g->dbeFamilia->textEdited(QStringLiteral("727"));
            EXPECT_TRUE(q->FieldByName(QStringLiteral("CODIGO_GRUPO")).IsNull());
            // "&Novo" stores a valid pending pair and starts an empty one.
            q->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetAsInteger(7271);
            q->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetAsInteger(72712);
            g->B_Novo->Click();
            EXPECT_EQ(lista->RecordCount(), 2);
            EXPECT_EQ(q->State(), DataSetState::Insert);
            EXPECT_TRUE(q->FieldByName(QStringLiteral("CODIGO_FAMILIA")).IsNull());
            // Closing with a pending row: Cancel stays, No drops it.
            q->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetAsInteger(7272);
            // FormClose receives the action by reference and may change it. With Cancel it becomes
            // None, which keeps the window open; with No the window may close and the half-filled
            // row is not stored.
            CloseAction acao = CloseAction::Free;
            resposta = ModalResult::Cancel;
            g->FormClose(g, acao);
            EXPECT_EQ(acao, CloseAction::None);
            acao = CloseAction::Free;
            resposta = ModalResult::No;
            g->FormClose(g, acao);
            EXPECT_NE(acao, CloseAction::None);
            // Set back to Yes, since the deletion further down asks a question and needs it
            // confirmed.
            resposta = ModalResult::Yes;
            return ModalResult::Cancel;
        };
        fg->sbInsFamiliaGrupo->Click();
        EXPECT_EQ(lista->RecordCount(), 2);
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.grupo_cliente WHERE codigo_cliente = 7201"), "2");

        fg->sbDelFamiliaGrupo->Click();
        EXPECT_EQ(lista->RecordCount(), 1);
        db->Rollback();
    });
    // An empty list leaves "&Modifica" and "&Exclui" off.
    detalhe(7202, [&](TF_Entidade2_Cliente *cl) {
        auto *fg = cl->findChild<FamiliaGrupoCliente *>();
        EXPECT_TRUE(fg->qryGrupoCliente->IsEmpty());
        EXPECT_FALSE(fg->sbEditFamiliaGrupo->isEnabled());
        EXPECT_FALSE(fg->sbDelFamiliaGrupo->isEnabled());
    });
}

// The category and product-line editors on lists as the customer window
// keeps them (customer 7201 holds category 7262 and line L01 without SIF 1234).
TEST_F(ClienteVinculosTest, TheOrderCategoryAndProductLineEditors)
{
    // Names the table, its key and the columns to be written. DESCRICAO comes from the join in the
    // query and is left out, so it is shown but not saved. DEFAULT is quoted because it is an SQL
    // keyword.
    const TabelaGravada categorias{"KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE",
                                   {"ID_CATEGORIA_PEDIDO_CLIENTE"},
                                   {{"CODIGO_CLIENTE"}, {"SEQUENCIAL_CATEGORIA_PEDIDO"}, {"\"DEFAULT\""}}};
    Query *qCategorias = Construtores::Consulta(
        nullptr, QStringLiteral("Q_Categoria_Pedido_Cliente"),
        QStringLiteral("SELECT C.*, CP.DESCRICAO FROM KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE C LEFT JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP "
                       "ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO WHERE C.CODIGO_CLIENTE = 7201"),
        categorias);
    // The query is created without an owner, so this pointer frees it, after the window that uses
    // it.
    std::unique_ptr<Query> dono(qCategorias);
    qCategorias->Open();
    auto *categ = Form::CreateForm<TF_Entidade2_ClienteCateg>(nullptr);
    QStringList oferecidas;
    editor = [&](Form *f) {
        // The search button below opens a second modal window while this callback is still
        // running, and the hook calls the callback again for it. Without this test the search
        // window would be cast to the wrong type.
        if (f == TF_PesquisaGlobal5) {
            for (TF_PesquisaGlobal5->Query->First(); !TF_PesquisaGlobal5->Query->Eof(); TF_PesquisaGlobal5->Query->Next())
                oferecidas << TF_PesquisaGlobal5->Query->Fields(0).AsString();
            return ModalResult::Cancel;
        }
        auto *e = static_cast<TF_Entidade2_ClienteCateg *>(f);
        // Set before the search opens, whose list is expected to leave out what this customer
        // already has.
        e->MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetAsInteger(Cliente);
        e->sbCategoria->Click();
        // An inactive category has no description; an active one its own.
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7263);
        e->dbSequencialCategExit(e->dbSequencialCateg);
        EXPECT_TRUE(e->MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString().isEmpty());
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7261);
        e->dbSequencialCategExit(e->dbSequencialCateg);
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "VENDA NORMAL");
        return ModalResult::Cancel;
    };
    // Blocks until the callback has finished, so `oferecidas` is filled when the next lines read
    // it.
    categ->NovoRegistro(qCategorias);
    // Neither the category the customer has (7262) nor the inactive one (7263).
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("7261")));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("7262")));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("7263")));
    categ->Free();

    // CODIGO_LINHA and DESCRICAO come from the joined table and are not listed; what is stored for
    // a chosen line is SEQUENCIAL_LINHA.
    const TabelaGravada linhas{"KAVRO_VEN.LINHA_CLIENTE",
                               {"ID_LINHA_CLIENTE"},
                               {{"CODIGO_CLIENTE"}, {"SEQUENCIAL_LINHA"}, {"LIMITE_DATA_PRODUCAO"}}};
    const TabelaGravada restricoes{"KAVRO_VEN.RESTRICAO_SIF_CLIENTE",
                                   {"ID_RESTRICAO_SIF_CLIENTE"},
                                   {{"CODIGO_CLIENTE"}, {"CODIGO_SIF"}, {"ID_LINHA_CLIENTE"}}};
    std::unique_ptr<Query> qLinhas(Construtores::Consulta(
        nullptr, QStringLiteral("Q_Cliente_Linha"),
        QStringLiteral("SELECT LC.*, L.CODIGO_LINHA, L.DESCRICAO FROM KAVRO_VEN.LINHA_CLIENTE LC LEFT JOIN KAVRO_VEN.LINHA L "
                       "ON L.SEQUENCIAL_LINHA = LC.SEQUENCIAL_LINHA WHERE LC.CODIGO_CLIENTE = 7201"),
        linhas));
    // Not opened here. The parameter takes the id of the line being edited, and the callback finds
    // one restriction, so the window has opened the query by then.
    std::unique_ptr<Query> qRestricoes(Construtores::Consulta(
        nullptr, QStringLiteral("Q_RestricaoSIFCliente"),
        QStringLiteral("SELECT * FROM KAVRO_VEN.RESTRICAO_SIF_CLIENTE WHERE ID_LINHA_CLIENTE = :ID_LINHA_CLIENTE "
                       "ORDER BY ID_RESTRICAO_SIF_CLIENTE"),
        restricoes));
    qLinhas->Open();
    auto *linha = Form::CreateForm<TF_Entidade2_ClienteLinha>(nullptr);
    // The window only borrows the query. It has to be freed before the two pointers go out of
    // scope.
    linha->Q_RestricaoSIFCliente = qRestricoes.get();
    editor = [&](Form *f) {
        auto *e = static_cast<TF_Entidade2_ClienteLinha *>(f);
        EXPECT_EQ(qRestricoes->RecordCount(), 1);
        Field &codigo = e->MainTable->FieldByName(QStringLiteral("CODIGO_LINHA"));
        codigo.SetAsString(QStringLiteral("L99"));
        mensagens.clear();
        EXPECT_THROW(e->dbLinhaExit(e->dbLinha), Abort);
        EXPECT_EQ(mensagens, QStringList{"Linha não cadastrada!"});
        // An empty code is allowed: the exit is silent and also clears the internal number, so no
        // line remains behind an empty field.
        codigo.Clear();
        mensagens.clear();
        e->dbLinhaExit(e->dbLimite);
        EXPECT_TRUE(mensagens.isEmpty());
        EXPECT_TRUE(e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).IsNull());
        codigo.SetAsString(QStringLiteral("L02"));
        e->dbLinhaExit(e->dbLinha);
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "EMBUTIDOS");
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).AsInteger(), 7282);
        // A refused code goes at once and without a question; none left: told so.
        e->B_ExcluiSIF->Click();
        EXPECT_TRUE(mensagens.isEmpty());
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.restricao_sif_cliente WHERE id_linha_cliente = 7281"), "0");
        // Deleting the restriction also stored the pending change from L01 to L02, without the
        // save button. Cancelling the editor afterwards does not bring the old line back.
        EXPECT_EQ(valor("SELECT sequencial_linha FROM kavro_ven.linha_cliente WHERE id_linha_cliente = 7281"), "7282");
        e->B_ExcluiSIF->Click();
        EXPECT_EQ(mensagens, QStringList{"Não existe nenhum registro para ser excluído!"});
        return ModalResult::Cancel;
    };
    linha->AlteraRegistro(qLinhas.get());
    linha->Free();
    // Puts back the deleted restriction and the former line, both stored by the delete button. The
    // values are given by position and depend on the order of the table's columns.
    testsupport::execAdmin("INSERT INTO kavro_ven.restricao_sif_cliente VALUES (7281, 7201, 1234, 7281)");
    testsupport::execAdmin("UPDATE kavro_ven.linha_cliente SET sequencial_linha = 7281 WHERE id_linha_cliente = 7281");
}

// "Detalhes" shows the agent's entity read-only in the sales agent's role
// window, then the entity window is on the customer's entity again.
TEST_F(ClienteVinculosTest, AgentDetailsShowTheAgentsEntityReadOnly)
{
    // Registers a small window with one data field for the agent's role, enough to show whether
    // the entity window makes it read-only. The field is owned by its parent and goes with the
    // window.
    RegistraJanelaPapel(PapelEntidade::Representante, [](QWidget *Owner) {
        auto *f = Form::CreateForm<TF_DetailGrid2>(Owner);
        f->setObjectName(QStringLiteral("F_Entidade2_Representante"));
        new DBEdit(f->Client(), QStringLiteral("DBEdit1"));
        return f;
    });
    detalhe(Cliente, [&](TF_Entidade2_Cliente *cl) {
        auto *a = agentes(cl);
        int entidadeMostrada = 0;
        editor = [&](Form *f) {
            auto *papel = static_cast<TF_DetailGrid2 *>(f);
            // Read while the agent's window is open: the one entity window has been moved to the
            // agent's entity for that time.
            entidadeMostrada = F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
            EXPECT_TRUE(papel->findChild<DBEdit *>(QStringLiteral("DBEdit1"))->ReadOnly());
            EXPECT_FALSE(papel->B_Grava->isEnabled());
            EXPECT_TRUE(papel->B_Sair->isEnabled());
            return ModalResult::Cancel;
        };
        a->SpeedButton17->Click();
        EXPECT_EQ(entidadeMostrada, 7251);
        // After the agent's window closes, the entity window must be back on the customer, or the
        // next save would concern the agent.
        EXPECT_EQ(F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger(), Cliente);
    });
    // TearDown takes back the customer factory but not this one, so the test has to do it itself.
    RegistraJanelaPapel(PapelEntidade::Representante, {});
}

} // namespace
