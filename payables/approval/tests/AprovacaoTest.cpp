// The financial approval: the list statements over the demo items, the
// window's states, the actions through the stand-in approval package.

#include "payables/approval/AprovacaoRegras.h"
#include "payables/approval/AprovacaoSQL.h"
#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <set>

using AprovacaoSQL::Filtro;

namespace {

// Drives the payables approval window and its list statements against a test database under
// several demo logins, then checks which items are listed, which package calls were logged and
// which situations resulted. The fixture keeps a copy of the approval columns, and TearDown writes
// them back because the actions commit. A typical test opens the window with abre, picks rows with
// seleciona, installs the answers to modal dialogs with respondeSenha, clicks a button, and
// compares chamadas(), itens(), mensagens and erros. The AprovacaoRegras tests need none of this:
// they call the rule functions directly with hand-built rows.
class AprovacaoTest : public testsupport::DataBaseTest
{
protected:
    // The actions commit: every test starts from the demo's situations.
    void SetUp() override
    {
        testsupport::DataBaseTest::SetUp();
        // IF NOT EXISTS makes the copy once per database: when the table is already there the
        // SELECT is skipped, so later tests restore from the first copy and not from whatever a
        // previous test left. The letter in tipo is part of the key because the same number can
        // occur in two tables, as 6701 does in the distribution grid test.
        testsupport::execAdmin(R"(
            CREATE TABLE IF NOT EXISTS public.copia_aprovacao AS
            SELECT 'T'::text tipo, sequencial_titulo_pagar chave, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento
              FROM kavro_fin.titulo_pagar
            UNION ALL SELECT 'M', sequencial_movimento_bancario, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento
              FROM kavro_fin.movimento_bancario
            UNION ALL SELECT 'I', sequencial_instrucao_receber, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento
              FROM kavro_fin.instrucao_titulo
            UNION ALL SELECT 'O', id_historico_ocorrencia, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento
              FROM kavro_fin.historico_ocorrencia)");
        // The supplier look-up and the redirect both show this global form, and the modal hooks
        // recognise it by comparing pointers. It therefore has to exist before any test opens the
        // window.
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the look-up form and the connection it works with still
        // exist. Tests that free it themselves set F to nullptr, which keeps it from being freed
        // twice here.
        if (F)
            F->Free();
        TF_PesquisaGlobal5->Free();
        // The form is global and outlives no test, so the pointer is cleared to keep the next test
        // from meeting a freed form before SetUp creates a new one.
        TF_PesquisaGlobal5 = nullptr;
        // Only the three approval columns are written back, matched by kind and key. Approval rows
        // with ids from 100000 up go, which includes the 150000 one test inserts, while lower ids
        // stay. Emptying the log lets chamadas() start from "" in the next test. Anything else a
        // test changes, such as due dates, company parameters or inserted titles, it must put back
        // itself.
        testsupport::execAdmin(R"(
            UPDATE kavro_fin.titulo_pagar x SET situacao_aprovacao = c.situacao_aprovacao,
                   usuario_redirecionamento = c.usuario_redirecionamento, data_redirecionamento = c.data_redirecionamento
              FROM public.copia_aprovacao c WHERE c.tipo = 'T' AND c.chave = x.sequencial_titulo_pagar;
            UPDATE kavro_fin.movimento_bancario x SET situacao_aprovacao = c.situacao_aprovacao,
                   usuario_redirecionamento = c.usuario_redirecionamento, data_redirecionamento = c.data_redirecionamento
              FROM public.copia_aprovacao c WHERE c.tipo = 'M' AND c.chave = x.sequencial_movimento_bancario;
            UPDATE kavro_fin.instrucao_titulo x SET situacao_aprovacao = c.situacao_aprovacao,
                   usuario_redirecionamento = c.usuario_redirecionamento, data_redirecionamento = c.data_redirecionamento
              FROM public.copia_aprovacao c WHERE c.tipo = 'I' AND c.chave = x.sequencial_instrucao_receber;
            UPDATE kavro_fin.historico_ocorrencia x SET situacao_aprovacao = c.situacao_aprovacao,
                   usuario_redirecionamento = c.usuario_redirecionamento, data_redirecionamento = c.data_redirecionamento
              FROM public.copia_aprovacao c WHERE c.tipo = 'O' AND c.chave = x.id_historico_ocorrencia;
            DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao >= 100000;
            DELETE FROM kavro_fin.log_aprovacao_pagamento;)");
        testsupport::DataBaseTest::TearDown();
    }

    // The window opened as a demo login (shown, so its show handler ran).
    TF_AprovacaoTituloPagar *abre(const char *login)
    {
        // The login is switched before the form is created because the window picks its first
        // filter and loads its list for the session's user while it opens.
        conecta(login);
        F = Form::CreateForm<TF_AprovacaoTituloPagar>(nullptr);
        F->Show();
        return F;
    }

    // The items of the window's list, in order ("T5920" ...).
    QStringList itens() const
    {
        QStringList out;
        for (int i = 0; i < F->cxGridDBTableView1->Model()->rowCount(); ++i) {
            const LinhaAprovacao l = F->LinhaDaLista(i);
            // The cast to a 64-bit integer gives the plain digits of the key, so the text matches
            // literals such as "T5920" with no decimals or exponent.
            out << l.tipo + QString::number(qint64(l.chave));
        }
        return out;
    }
    // Gives the zero-based row, or -1 when the item is not listed. SetRecNo counts from 1, hence
    // the "+ 1" wherever the two meet. The list is read again on each call, so the answer stays
    // right after a refresh has moved the rows.
    int linhaDe(const QString &item) const { return int(itens().indexOf(item)); }

    // Selects the rows of these items (nothing else) and focuses the first.
    void seleciona(const QStringList &lista)
    {
        // Works on the view's selection, which is separate from the dataset's current record: the
        // actions take the selected rows, while the button states are judged on the focused one.
        QItemSelectionModel *sel = F->cxGridDBTableView1->View()->selectionModel();
        sel->clearSelection();
        for (const QString &item : lista) {
            const int linha = linhaDe(item);
            // A fatal assertion leaves only this helper, not the test that called it. The test
            // goes on with the rows selected so far, and the item's name in the message tells
            // which one was not listed.
            ASSERT_GE(linha, 0) << item.toStdString();
            // Select adds to what is already selected, so the rows build up over the loop. The
            // Rows flag extends the single index of column 0 to the whole row.
            sel->select(F->cxGridDBTableView1->Model()->index(linha, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The focus follows the order of the argument, not that of the list: {"T5921", "M6705"}
        // focuses T5921 even though M6705 is listed above it. An empty argument clears the
        // selection and leaves the focus where it was.
        if (!lista.isEmpty())
            F->Q_Titulo->SetRecNo(linhaDe(lista.first()) + 1);
    }

    // The stand-in package's calls, "PROCEDURE key [argument]" in order.
    QString chamadas()
    {
        // Joining a blank to a null argument gives null, which the inner COALESCE turns into
        // nothing: "VISTAR 5920" without an argument, "APROVAR 5930 1" with one. The outer
        // COALESCE makes an empty log compare equal to "". Ordering by id_log keeps the sequence
        // in which the calls were made.
        return valor(QStringLiteral("SELECT COALESCE(string_agg(procedimento || ' ' || chave || COALESCE(' ' || argumento, ''), ',' "
                                    "ORDER BY id_log), '') FROM kavro_fin.log_aprovacao_pagamento"));
    }

    // Answers the password dialog with the demo password (or cancels it, or
    // types a wrong one first); `durante` runs while it is open.
    struct Senha {
        // May be combined with cancela: the wrong password is tried first and the same dialog is
        // then cancelled. Alone, it is followed by the right password.
        bool errada = false;
        bool cancela = false;
        // Runs before anything is typed, so a test can change data or fire the timer at the moment
        // the action is waiting for the password.
        std::function<void()> durante;
        // When left empty, any modal window other than the password dialog is answered with
        // Cancel.
        std::function<ModalResult(Form *)> outra; // any other modal window
    };
    // The hook belongs to the caller, who must keep the pointer in a local until the click has
    // returned. Tests with several different answers give each hook its own block, so that one is
    // gone before the next is installed.
    std::unique_ptr<ScopedModalHook> respondeSenha(Senha s)
    {
        // The answers are captured by value because callers pass temporaries such as {} and the
        // hook is called long after this function returns. Locals that a test's own lambdas
        // capture by reference must still outlive the hook.
        return std::make_unique<ScopedModalHook>([this, s](ModalRequest &r) {
            // Message boxes pass through the same hook. The wrong-password message raised by the
            // OK click below is recorded here and closed, after which the code carries on with the
            // password dialog.
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                return ModalResult::OK;
            }
            // The cast gives null for every other window, which is how the look-up form reaches
            // `outra`.
            auto *senha = qobject_cast<TF_Login_Confirmacao *>(r.window);
            if (!senha)
                return s.outra ? s.outra(r.window) : ModalResult::Cancel;
            if (s.durante)
                s.durante();
            if (s.errada) {
                senha->Senha->SetText(QStringLiteral("errada"));
                senha->B_OK->Click();
            }
            if (s.cancela) {
                senha->B_Cancela->Click();
                // The click has already decided how the dialog ends, so the hook returns None and
                // not a result of its own.
                return ModalResult::None;
            }
            senha->Senha->SetText(QString::fromStdString(testsupport::demoPassword()));
            senha->B_OK->Click();
            return ModalResult::None;
        });
    }

    // Null until abre is called. A test that opens a second window must free the first and clear
    // this beforehand, since abre overwrites the pointer without looking at it.
    TF_AprovacaoTituloPagar *F = nullptr;

    // Data_Base opened again as another demo login.
    void conecta(const char *login)
    {
        // The parameters are replaced while the connection is closed and take effect on the Open
        // that follows. The Database object stays the same one, so a window created earlier would
        // find itself on another login.
        db->Close();
        db->SetParams(testsupport::databaseParams(login));
        db->Open();
    }

    // The keys (as "T5920", "M6701" ...) a filter lists for the session's login.
    std::set<std::string> lista(Filtro filtro, int empresa = 0, int fornecedor = 0, const QString &inicio = {},
                                const QString &fim = {})
    {
        Query q(*db);
        q.SQL.SetText(AprovacaoSQL::Lista(filtro));
        q.ParamByName(QStringLiteral("FORNECEDOR")).SetAsLargeInt(fornecedor);
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
        // Only the approved filter needs a real period, so its callers must pass both dates. For
        // the pending and endorsed filters the date arguments are ignored and no date parameter is
        // touched.
        if (filtro == Filtro::Aprovados) {
            q.ParamByName(QStringLiteral("DATAINIC")).SetAsDate(StrToDate(inicio));
            q.ParamByName(QStringLiteral("DATAFINA")).SetAsDate(StrToDate(fim));
        } else if (filtro == Filtro::NaoAprovados) {
            // Refused items are wanted whatever their refusal date, so both limits are sent as
            // null. The type is set before the value is cleared because a null does not carry a
            // type the server could go by.
            for (const char *p : {"DATAINIC", "DATAFINA"}) {
                q.ParamByName(QString::fromLatin1(p)).SetDataType(ParamType::Date);
                q.ParamByName(QString::fromLatin1(p)).Clear();
            }
        }
        // The marked supplier condition is switched on only for a nonzero supplier code. With 0
        // the parameter is still bound, but the condition does not narrow the list.
        AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-E")}, fornecedor != 0);
        q.Open();
        // A set is enough to ask whether an item is listed. It drops the order and would hide an
        // item returned twice, so order is checked through itens() in the window tests.
        std::set<std::string> chaves;
        for (q.First(); !q.Eof(); q.Next())
            chaves.insert((q.FieldByName(QStringLiteral("TIPO")).AsString() + q.FieldByName(QStringLiteral("CHAVE")).AsString())
                              .toStdString());
        return chaves;
    }
};

// One row per demo item and rule: who lists it under which filter.
struct CasoLista {
    // Kind letter followed by the key, the same form that lista() builds from TIPO and CHAVE.
    const char *item;
    const char *login;
    Filtro filtro;
    bool listado;
    // Used only in the trace of a failing case, never in the comparison.
    const char *regra;
};

// Each rule is tested from both sides where that matters, with an item listed for one login and
// absent for another. The kinds differ on redirects: T5930, a subordinate's title sent to a third
// user, stays with CARLA, whereas the movement M6704, the instruction I6413 and the occurrence
// O5944 leave her list.
TEST_F(AprovacaoTest, ListingRulesOverTheDemoItems)
{
    const CasoLista casos[] = {
        // Titles.
        {"T5920", "ANA", Filtro::Pendentes, true, "own pending title"},
        {"T5920", "CARLA", Filtro::Pendentes, true, "subordinate's title for the superior"},
        {"T5920", "DIEGO", Filtro::Pendentes, false, "neither own, subordinate nor redirected"},
        {"T5920", "BRUNO", Filtro::Pendentes, false, "superior without the approval right"},
        {"T5920", "ANA", Filtro::Vistados, false, "pending is not endorsed"},
        {"T5921", "ANA", Filtro::Vistados, true, "endorsed"},
        {"T5921", "CARLA", Filtro::Vistados, true, "subordinate's endorsed title"},
        {"T5922", "CARLA", Filtro::Aprovados, true, "approved by me in the period"},
        {"T5922", "CARLA", Filtro::Pendentes, false, "approved is not pending"},
        {"T5923", "ANA", Filtro::NaoAprovados, true, "refused, any refusal date"},
        {"T5924", "ANA", Filtro::Pendentes, false, "origin P"},
        {"T5925", "ANA", Filtro::Pendentes, false, "no cost line"},
        {"T5926", "ANA", Filtro::Pendentes, false, "settled"},
        {"T5927", "ANA", Filtro::Pendentes, false, "invoice not closed"},
        {"T5928", "ANA", Filtro::Pendentes, true, "invoice closed"},
        {"T5929", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
        {"T5929", "BRUNO", Filtro::Pendentes, true, "own, redirected to another"},
        {"T5930", "CARLA", Filtro::Vistados, true, "subordinate's title redirected to a third user stays"},
        {"T5930", "DIEGO", Filtro::Vistados, true, "redirected to me"},
        {"T5931", "DIEGO", Filtro::Vistados, false, "approved once by me: dropped"},
        {"T5931", "ANA", Filtro::Vistados, true, "approved by another: still listed"},
        {"T5933", "CARLA", Filtro::Pendentes, true, "own"},
        {"T5933", "ANA", Filtro::Pendentes, false, "the superior's item"},
        {"T5920", "ELIAS", Filtro::Pendentes, false, "login without employee row"},
        // Movements.
        {"M6701", "ANA", Filtro::Pendentes, true, "own debit asking approval"},
        {"M6701", "CARLA", Filtro::Pendentes, true, "subordinate's movement"},
        {"M6702", "ANA", Filtro::Pendentes, false, "credit"},
        {"M6703", "ANA", Filtro::Pendentes, false, "history without approval"},
        {"M6704", "CARLA", Filtro::Pendentes, false, "subordinate's movement redirected leaves the superior"},
        {"M6704", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
        {"M6705", "ANA", Filtro::Vistados, true, "endorsed movement"},
        // Instructions.
        {"I6411", "ANA", Filtro::Pendentes, true, "own instruction needing approval"},
        {"I6411", "CARLA", Filtro::Pendentes, true, "subordinate's instruction"},
        {"I6412", "ANA", Filtro::Pendentes, false, "instruction without approval"},
        {"I6413", "BRUNO", Filtro::Pendentes, true, "redirected to me"},
        {"I6413", "CARLA", Filtro::Pendentes, false, "subordinate's instruction redirected"},
        // Occurrences.
        {"O5941", "ANA", Filtro::Pendentes, true, "own occurrence needing approval"},
        {"O5941", "CARLA", Filtro::Pendentes, true, "subordinate's occurrence"},
        {"O5942", "ANA", Filtro::Pendentes, false, "occurrence of a settled title"},
        {"O5943", "ANA", Filtro::Pendentes, false, "occurrence type without approval"},
        {"O5944", "CARLA", Filtro::Pendentes, false, "subordinate's occurrence redirected"},
        {"O5944", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
    };
    // Holds one fetched list per login and filter. Many cases share a pair, CARLA with Pendentes
    // for instance, so the reconnect and the query run once for all of them and the cases can
    // stand in any order.
    std::map<std::pair<std::string, int>, std::set<std::string>> listas;
    for (const CasoLista &c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + c.login + ": " + c.regra);
        const auto chave = std::make_pair(std::string(c.login), int(c.filtro));
        if (!listas.count(chave)) {
            conecta(c.login);
            // The December period is handed over for every filter, but lista() binds it only for
            // Aprovados. It has to contain the approval date of T5922 for that case to hold.
            listas[chave] = lista(c.filtro, 0, 0, QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
        }
        // One comparison covers both directions: an item that should be listed but is absent fails
        // just like one that should be absent but is listed.
        EXPECT_EQ(listas[chave].count(c.item) == 1, c.listado);
    }
}


// The enable table of the buttons, judged on the focused row for CARLA.
struct CasoEstado {
    const char *nome;
    // False stands for an empty list. Every button must then be off, however far the user's rights
    // go.
    bool temLinhas;
    // Creator and endorser are compared with the acting user, CARLA in all these cases, which is
    // what separates "own" and "endorsed by himself" from the other rows.
    const char *tipo, *situacao, *criacao, *visto;
    // Together with modo this forms the user's rights. With 0, mode V can no longer endorse
    // another user's pending item, though redirecting stays possible.
    int pagamento;
    const char *modo;
    // The company's switch for refusals: with 0 only the refuse button goes off, as the pair
    // "endorsed by another" and "company without refusal" shows.
    int habilitaNaoAprovar;
    bool vistar, aprovar, naoAprovar, redirecionar;
};

TEST(AprovacaoRegras, ButtonStatesOfTheFocusedRow)
{
    // Neighbouring cases mostly differ in one value, so a failure points at a single rule. An
    // approver may decide a pending instruction at once, while a pending title must first be
    // endorsed. If CARLA endorsed it herself, approving and refusing are both off; if BRUNO did,
    // both are on. An approved item allows nothing more, and a refused one can be approved or
    // refused but not redirected.
    const CasoEstado casos[] = {
        {"endorser, other's pending", true, "T", "N", "ANA", "", 1, "V", 1, true, false, false, true},
        {"endorser, own pending", true, "T", "N", "CARLA", "", 1, "V", 1, false, false, false, true},
        {"endorser without the right", true, "T", "N", "ANA", "", 0, "V", 1, false, false, false, true},
        {"approver, pending title", true, "T", "N", "ANA", "", 1, "A", 1, true, false, false, true},
        {"approver, pending instruction", true, "I", "N", "ANA", "", 1, "A", 1, true, true, true, true},
        {"approver, endorsed by himself", true, "T", "V", "ANA", "CARLA", 1, "A", 1, false, false, false, true},
        {"approver, endorsed by another", true, "T", "V", "ANA", "BRUNO", 1, "A", 1, false, true, true, true},
        {"company without refusal", true, "T", "V", "ANA", "BRUNO", 1, "A", 0, false, true, false, true},
        {"approver, refused item", true, "T", "R", "ANA", "BRUNO", 1, "A", 1, false, true, true, false},
        {"approved item", true, "M", "A", "ANA", "BRUNO", 1, "A", 1, false, false, false, false},
        {"mode N, pending", true, "T", "N", "ANA", "", 0, "N", 1, false, false, false, true},
        {"mode N, endorsed", true, "T", "V", "ANA", "BRUNO", 0, "N", 1, false, false, false, false},
        {"empty list", false, "", "", "", "", 1, "A", 1, false, false, false, false},
    };
    for (const CasoEstado &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaAprovacao l;
        l.tipo = QString::fromLatin1(c.tipo);
        l.situacao = QString::fromLatin1(c.situacao);
        l.criacao = QString::fromLatin1(c.criacao);
        l.usuarioVisto = QString::fromLatin1(c.visto);
        const EstadoAcoes e =
            EstadoDasAcoes(c.temLinhas, l, {c.pagamento, QString::fromLatin1(c.modo)}, QStringLiteral("CARLA"), c.habilitaNaoAprovar);
        EXPECT_EQ(e.vistar, c.vistar);
        EXPECT_EQ(e.aprovar, c.aprovar);
        EXPECT_EQ(e.naoAprovar, c.naoAprovar);
        EXPECT_EQ(e.redirecionar, c.redirecionar);
        EXPECT_EQ(e.comLinhas, c.temLinhas);
    }
    // Captions, menus of the kind, invoice and order buttons.
    LinhaAprovacao l;
    // Situation and rights stay fixed for the next table, so only the kind changes the captions
    // and menus. The unknown kind "X" must give empty captions and no menu instead of falling back
    // to those of a title.
    l.situacao = QStringLiteral("N");
    const DireitosAprovacao d{1, QStringLiteral("A")};
    const struct {
        const char *tipo, *legenda, *dica;
        bool receber, ocorrencias, movimento;
    } tipos[] = {{"T", "Detalhes Título Pagar", "Detalhes do Título Pagar", false, false, false},
                 {"I", "Detalhes Instrução", "Detalhes da Instrução", true, false, false},
                 {"M", "Detalhes Movimento", "Detalhes do Movimento", false, false, true},
                 {"O", "Detalhes Ocorrência", "Detalhes da Ocorrência", false, true, false},
                 {"X", "", "", false, false, false}};
    for (const auto &t : tipos) {
        SCOPED_TRACE(t.tipo);
        l.tipo = QString::fromLatin1(t.tipo);
        const EstadoAcoes e = EstadoDasAcoes(true, l, d, QStringLiteral("CARLA"), 1);
        // The captions hold accented letters, so they are read as UTF-8. fromLatin1, good enough
        // for the plain ASCII codes above, would break "Título" into wrong characters.
        EXPECT_EQ(e.legendaDetalhes, QString::fromUtf8(t.legenda));
        EXPECT_EQ(e.dicaDetalhes, QString::fromUtf8(t.dica));
        EXPECT_EQ(e.tituloReceber, t.receber);
        EXPECT_EQ(e.ocorrencias, t.ocorrencias);
        EXPECT_EQ(e.movimento, t.movimento);
    }
    l.tipo = QStringLiteral("T");
    // The invoice button starts off, comes on with an entry invoice (9402), and also comes on with
    // that set back to 0 and tituloConvertido at 1. Either condition is enough by itself.
    EXPECT_FALSE(EstadoDasAcoes(true, l, d, {}, 1).notaFiscal);
    l.notaEntrada = 9402;
    EXPECT_TRUE(EstadoDasAcoes(true, l, d, {}, 1).notaFiscal);
    l.notaEntrada = 0;
    l.tituloConvertido = 1;
    EXPECT_TRUE(EstadoDasAcoes(true, l, d, {}, 1).notaFiscal);
    // Having an invoice is not enough for the purchase order button: it stays off here with the
    // invoice button on, and only ordemEntregue turns it on.
    EXPECT_FALSE(EstadoDasAcoes(true, l, d, {}, 1).ordemCompra);
    l.ordemEntregue = 2;
    EXPECT_TRUE(EstadoDasAcoes(true, l, d, {}, 1).ordemCompra);
    l.situacao = QStringLiteral("A");
    l.tipo = QStringLiteral("I");
    // The same kind "I" had this menu enabled in the table above while the situation was "N". Once
    // the instruction is approved the menu is off.
    EXPECT_FALSE(EstadoDasAcoes(true, l, d, {}, 1).tituloReceber);
}

TEST(AprovacaoRegras, RedirectListsSkipsColumnsAndColours)
{
    // The offered users depend on the acting user's mode and the item's situation. Modes V and A
    // offer endorsers and approvers for a pending item but approvers only for an endorsed one.
    // Mode N can redirect pending items only, and a refused item or an empty mode offers nobody.
    const struct {
        const char *modo, *situacao;
        ListaUsuarios lista;
    } listas[] = {{"N", "N", ListaUsuarios::VistoEAprovacao}, {"V", "N", ListaUsuarios::VistoEAprovacao},
                  {"V", "V", ListaUsuarios::Aprovacao},        {"A", "N", ListaUsuarios::VistoEAprovacao},
                  {"A", "V", ListaUsuarios::Aprovacao},        {"N", "V", ListaUsuarios::Nenhuma},
                  {"A", "R", ListaUsuarios::Nenhuma},          {"", "N", ListaUsuarios::Nenhuma}};
    for (const auto &c : listas)
        EXPECT_EQ(ListaRedirecionamento(QString::fromLatin1(c.modo), QString::fromLatin1(c.situacao)), c.lista)
            << c.modo << "/" << c.situacao;

    LinhaAprovacao l;
    // The trailing blank is deliberate: the creator must still be recognised as "ANA" when the
    // stored name comes padded.
    l.criacao = QStringLiteral("ANA ");
    l.usuarioVisto = QStringLiteral("BRUNO");
    // Endorsing skips the creator only, while approving skips both the creator and the endorser.
    // BRUNO, who endorsed this row, is therefore skipped in the second check of approval but not
    // in that of endorsement, and CARLA, who did neither, may approve.
    EXPECT_TRUE(PulaVisto(l, QStringLiteral("ANA")));
    EXPECT_FALSE(PulaVisto(l, QStringLiteral("BRUNO")));
    EXPECT_TRUE(PulaAprovacao(l, QStringLiteral("ANA")));
    EXPECT_TRUE(PulaAprovacao(l, QStringLiteral("BRUNO")));
    EXPECT_FALSE(PulaAprovacao(l, QStringLiteral("CARLA")));

    // The distribution grid: a title's own key, an occurrence's payable, nothing for the others.
    l.chave = 6701;
    l.tituloRelacionado = 5920;
    // The row holds its own key 6701 and the related payable 5920 throughout, so the result shows
    // which one each kind uses. Zero means that there is no payable whose cost lines could be
    // shown.
    for (const auto &[tipo, titulo] : {std::pair{"T", 6701.0}, {"O", 5920.0}, {"M", 0.0}, {"I", 0.0}}) {
        l.tipo = QString::fromLatin1(tipo);
        EXPECT_EQ(l.tituloDistribuicao(), titulo) << tipo;
    }

    // Zero and one approval share the single approval column. From two on it gives way to the
    // numbered columns: first and second for 2, and all three for 3.
    for (const auto &[q, aprovacao, primeira, terceira] :
         {std::tuple{0, true, false, false}, {1, true, false, false}, {2, false, true, false}, {3, false, true, true}}) {
        const ColunasAprovacao c = ColunasPorQuantidade(q);
        EXPECT_EQ(c.aprovacao, aprovacao) << q;
        EXPECT_EQ(c.primeira, primeira) << q;
        // Compared with `primeira` on purpose, because the first and second columns appear
        // together in every case.
        EXPECT_EQ(c.segunda, primeira) << q;
        EXPECT_EQ(c.terceira, terceira) << q;
    }

    EXPECT_EQ(CoresDaCelula("VALOR", "N", false).fundo, QColor(255, 246, 136));
    EXPECT_EQ(CoresDaCelula("USUARIO_VISTO", "N", false).fundo, QColor(255, 204, 204));
    EXPECT_EQ(CoresDaCelula("USUARIO_APROVACAO", "N", false).fundo, QColor(204, 236, 251));
    // An invalid colour means that the rule sets no background of its own for this column.
    EXPECT_FALSE(CoresDaCelula("ESPECIE", "N", false).fundo.isValid());
    EXPECT_EQ(CoresDaCelula("ESPECIE", "N", false).texto, QColor(Qt::black));
    EXPECT_EQ(CoresDaCelula("VALOR", "S", false).texto, QColor(Qt::red));
    // Selection wins over everything else: VALOR loses its yellow, and the "S" that turned the
    // text red above no longer shows.
    for (const char *campo : {"VALOR", "ESPECIE"}) {
        EXPECT_EQ(CoresDaCelula(campo, "S", true).fundo, QColor(10, 36, 106));
        EXPECT_EQ(CoresDaCelula(campo, "S", true).texto, QColor(Qt::white));
    }
}

TEST_F(AprovacaoTest, PackageCallsAndRedirectsByKind)
{
    // The procedure's suffix and the key parameter follow the kind, and a title has no suffix.
    // Only the approval takes a second argument, the 1 that appears again at the end of the logged
    // APROVAR calls.
    EXPECT_EQ(AprovacaoSQL::ChamadaPacote(AprovacaoSQL::Acao::Vistar, u'T'),
              "SELECT KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO__VISTAR(:SEQUENCIAL_TITULO_PAGAR)");
    EXPECT_EQ(AprovacaoSQL::ChamadaPacote(AprovacaoSQL::Acao::Aprovar, u'M'),
              "SELECT KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO__APROVAR_MOVIMENTO(:SEQUENCIAL_MOVIMENTO_BANCARIO, 1)");
    EXPECT_EQ(AprovacaoSQL::ChamadaPacote(AprovacaoSQL::Acao::NaoAprovar, u'O'),
              "SELECT KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO__NAO_APROVAR_OCORRENCIA(:ID_HISTORICO_OCORRENCIA)");
    // An unknown kind gives an empty statement, so no package procedure can be called by mistake
    // for it.
    EXPECT_TRUE(AprovacaoSQL::ChamadaPacote(AprovacaoSQL::Acao::Vistar, u'X').isEmpty());
    // Every procedure of every kind exists and moves the situation of its item.
    const struct {
        QChar tipo;
        int chave;
        const char *tabela, *coluna;
    } itens[] = {{u'T', 5920, "kavro_fin.titulo_pagar", "sequencial_titulo_pagar"},
                 {u'M', 6701, "kavro_fin.movimento_bancario", "sequencial_movimento_bancario"},
                 {u'I', 6411, "kavro_fin.instrucao_titulo", "sequencial_instrucao_receber"},
                 {u'O', 5941, "kavro_fin.historico_ocorrencia", "id_historico_ocorrencia"}};
    for (const auto &i : itens) {
        SCOPED_TRACE(QString(i.tipo).toStdString());
        const QString situacao = QStringLiteral("SELECT situacao_aprovacao FROM %1 WHERE %2 = %3")
                                     .arg(QString::fromLatin1(i.tabela), QString::fromLatin1(i.coluna)).arg(i.chave);
        // The three actions run one after the other on the same item, so the order matters: the
        // refusal comes last and leaves the item at "R", which the redirect check below relies on.
        for (const auto &[acao, esperada] : {std::pair{AprovacaoSQL::Acao::Vistar, "V"}, {AprovacaoSQL::Acao::Aprovar, "A"},
                                             {AprovacaoSQL::Acao::NaoAprovar, "R"}}) {
            Query q(*db);
            q.SQL.SetText(AprovacaoSQL::ChamadaPacote(acao, i.tipo));
            q.ParamByName(AprovacaoSQL::ParametroChave(i.tipo)).SetAsLargeInt(i.chave);
            q.Open();
            EXPECT_EQ(valor(situacao), QString::fromLatin1(esperada));
        }
        // The redirect is written only from the situation the list showed:
        // read before the refusal, it finds nothing.
        const QString redirecionado = QStringLiteral("SELECT COALESCE(usuario_redirecionamento, '-') FROM %1 WHERE %2 = %3")
                                          .arg(QString::fromLatin1(i.tabela), QString::fromLatin1(i.coluna)).arg(i.chave);
        // Read before the first attempt, so that a redirect which matches no row can be shown to
        // have left the old value alone. A null user is read as "-" to keep it comparable.
        const QString antes = valor(redirecionado);
        // The item is now at "R". Claiming to have read "A" must touch 0 rows and change nothing;
        // claiming "R" touches 1 row and writes DIEGO.
        for (const auto &[lida, linhas] : {std::pair{"A", 0}, {"R", 1}}) {
            Query r(*db);
            r.SQL.SetText(AprovacaoSQL::Redirecionamento(i.tipo));
            r.ParamByName(QStringLiteral("USUARIO")).SetAsString(QStringLiteral("DIEGO"));
            r.ParamByName(AprovacaoSQL::ParametroChave(i.tipo)).SetAsLargeInt(i.chave);
            r.ParamByName(QStringLiteral("SITUACAO_LIDA")).SetAsString(QString::fromLatin1(lida));
            r.ExecSQL();
            EXPECT_EQ(r.RowsAffected(), linhas);
            EXPECT_EQ(valor(redirecionado), linhas ? QStringLiteral("DIEGO") : antes);
        }
    }
}

TEST_F(AprovacaoTest, InitialFilterByRightsAndTheListLoadedAtShow)
{
    abre("CARLA");
    EXPECT_EQ(F->FiltroAtual(), Filtro::Vistados);
    EXPECT_TRUE(itens().contains("T5921"));
    EXPECT_EQ(F->DBLookupComboBox1->Text(), "<Todas>");
    // The window has to go before abre switches the connection to another login, and F is cleared
    // because abre would otherwise overwrite a pointer that TearDown could no longer free.
    F->Free();
    F = nullptr;
    // A window opened on "Pendentes" shows its items without waiting for the timer.
    abre("ANA");
    EXPECT_EQ(F->FiltroAtual(), Filtro::Pendentes);
    EXPECT_TRUE(itens().contains("T5920"));
    EXPECT_TRUE(F->Timer1->isActive());
    // The interval is in milliseconds, so 300000 is a refresh every five minutes.
    EXPECT_EQ(F->Timer1->interval(), 300000);
    EXPECT_EQ(F->DBMemo_Observacao->Text(), F->Q_Titulo->FieldByName("OBSERVACAO").AsString());
    F->Free();
    F = nullptr;
    // Without an employee row nothing is listed and every action is off.
    abre("ELIAS");
    EXPECT_EQ(F->FiltroAtual(), Filtro::Pendentes);
    EXPECT_TRUE(itens().isEmpty());
    // ELIAS has an empty list, and all of these, select-all included, must be off rather than
    // merely do nothing when clicked.
    for (SpeedButton *b : {F->b_vistar, F->b_Aprovar, F->SpeedButton3, F->b_redirecionar, F->b_seleciona})
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
}

TEST_F(AprovacaoTest, ApprovalColumnsFollowTheNumberOfApprovals)
{
    // Writes the visibility of the four columns as digits, the single approval column first:
    // "1000" is that one alone, "0110" the first and second numbered ones.
    auto colunas = [this] {
        QString s;
        for (const char *c : {"USUARIO_APROVACAO", "APROVACAO1", "APROVACAO2", "APROVACAO3"})
            s += F->cxGridDBTableView1->ColumnByField(QString::fromLatin1(c))->Visible ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    auto empresa = [this](int codigo) {
        // Entries are found by the start of their text, "(01)" for company 1, so the test does not
        // depend on company names or positions.
        const int i = int(F->DBLookupComboBox1->findText(codigo == 0 ? QStringLiteral("<Todas>") : QStringLiteral("(0%1)").arg(codigo),
                                                          Qt::MatchStartsWith));
        ASSERT_GE(i, 0);
        F->DBLookupComboBox1->SetItemIndex(i);
        // Qt sends `activated` only when a user picks an entry, so setting the index from code has
        // to be followed by the signal for the window to react.
        emit F->DBLookupComboBox1->activated(i);
    };
    // Set before the window opens, because the columns are decided on opening. Null must count
    // like a single approval and show the plain column.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = NULL");
    abre("CARLA");
    EXPECT_EQ(colunas(), "1000");
    // Company 1 gets two approvals and every other company three, so the choice of all companies
    // (3) and that of company 1 (2) give different columns.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = CASE codigo_empresa WHEN 1 THEN 2 ELSE 3 END");
    empresa(0); // "<Todas>": the highest of all companies
    EXPECT_EQ(colunas(), "0111");
    empresa(1);
    EXPECT_EQ(colunas(), "0110");
    EXPECT_EQ(F->EmpresaEscolhida(), 1);
    empresa(3); // a company without parameters
    EXPECT_EQ(colunas(), "1000");
    // TearDown does not restore the parameters, so the test writes the demo's values back itself.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = codigo_empresa"); // the demo's 1 and 2
}


TEST_F(AprovacaoTest, RefreshKeepsTheFocusedItemElseTheFirst)
{
    abre("ANA");
    F->Q_Titulo->SetRecNo(linhaDe("T5928") + 1);
    // Calls the timer's handler directly instead of waiting for it. The focus must come back by
    // key, as the list is opened again and record numbers may have moved.
    F->Timer1Timer(nullptr);
    EXPECT_EQ(F->Q_Titulo->FieldByName("CHAVE").AsInteger(), 5928);
    // Its invoice opens from "&Nota Fiscal", the two purchase orders it
    // delivered from "&Ordem Compra".
    EXPECT_EQ(F->b_ordem_compra->Enabled(), true);
    EXPECT_EQ(F->b_nota_fiscal->Enabled(), true);
    // Endorsed from outside the window, 5928 no longer belongs to the pending filter. The refresh
    // cannot find it again and must settle on the first record.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'V' WHERE sequencial_titulo_pagar = 5928");
    F->SpeedButton1Click(nullptr);
    EXPECT_FALSE(itens().contains("T5928"));
    EXPECT_EQ(F->Q_Titulo->RecNo(), 1);
    // A redirected row shows to whom.
    F->SelecionaFiltro(Filtro::Vistados);
    F->Q_Titulo->SetRecNo(linhaDe("T5930") + 1);
    // isVisibleTo asks whether the label would show within the window, so the check does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(F->DBText_Redirecionado->isVisibleTo(F));
    EXPECT_EQ(F->DBText_Redirecionado->Caption(), "DIEGO");
    F->Q_Titulo->SetRecNo(linhaDe("T5921") + 1);
    EXPECT_FALSE(F->DBText_Redirecionado->isVisibleTo(F));
    EXPECT_EQ(F->b_detalhes_titulo->Caption(), "Detalhes Título Pagar");
    F->Q_Titulo->SetRecNo(linhaDe("M6705") + 1);
    EXPECT_EQ(F->b_detalhes_titulo->Caption(), "Detalhes Movimento");
    EXPECT_TRUE(F->MovimentoBancario1->Enabled());
}

TEST_F(AprovacaoTest, DistributionGridShowsOnlyTheCostLinesOfTheRowsPayable)
{
    // 6701 is the key of a movement and nothing else; 5941 the key of an occurrence of 5920.
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, valor) VALUES (6701, 1, 1); "
                           "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, "
                           "codigo_empenho, valor) VALUES (67010, 6701, '500', 1)");
    // With the inserted title in place, a grid that looked up its lines by the row's key alone
    // would show the 67010 line for the movement 6701. The empty result expected below proves that
    // the kind is taken into account.
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    // What the grid shows: the amounts in the Brazilian form.
    auto contas = [this] {
        QStringList out;
        const QAbstractItemModel &m = *F->cxGridCusto->Model();
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.index(i, 1).data().toString() + " " + m.index(i, 4).data().toString();
        return out.join(" | ");
    };
    F->Q_Titulo->SetRecNo(linhaDe("T5920") + 1);
    EXPECT_EQ(contas(), "(4.1.01) Juros pagos 250,00 | (500) Manutenção de frota 1.000,00");
    F->Q_Titulo->SetRecNo(linhaDe("M6701") + 1);
    EXPECT_EQ(contas(), "");
    F->Q_Titulo->SetRecNo(linhaDe("O5941") + 1);
    // Identical to the text for T5920, because the occurrence 5941 leads to that payable. Its own
    // key must not be used.
    EXPECT_EQ(contas(), "(4.1.01) Juros pagos 250,00 | (500) Manutenção de frota 1.000,00");
    // A closed period is judged on the occurrence's payable, never on a title sharing its key.
    const int o = linhaDe("O5941");
    EXPECT_EQ(F->LinhaDaLista(o).tituloRelacionado, 5920);
    // TearDown knows nothing of these rows, so they are removed here, the cost line before the
    // title it belongs to.
    testsupport::execAdmin("DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_custo_titulo_pagar = 67010; "
                           "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 6701");
}

TEST_F(AprovacaoTest, PeriodOfTheApprovedAndTheSupplierFilter)
{
    abre("CARLA");
    // Remembered so that the check after switching to "Aprovados" can show the list still holding
    // the endorsed items.
    const QStringList vistados = itens();
    QRadioButton *aprovados = nullptr;
    for (QRadioButton *b : F->AdrockRadioGroup1->findChildren<QRadioButton *>())
        if (b->text() == "Aprovados")
            aprovados = b;
    ASSERT_TRUE(aprovados);
    aprovados->click();
    const QString hoje = FormatDateTime("dd/mm/yyyy", DateTime::today());
    EXPECT_EQ(F->AdrockDateTimeEdit1->Text(), hoje);
    EXPECT_EQ(F->AdrockDateTimeEdit2->Text(), hoje);
    EXPECT_TRUE(F->AdrockDateTimeEdit1->isVisibleTo(F));
    EXPECT_EQ(itens(), vistados); // no refresh before the period is left
    F->AdrockDateTimeEdit1->SetText("15/12/2026");
    F->AdrockDateTimeEdit2->SetText("14/12/2026");
    // The exit handlers are called directly, as if the user had left the field. A period from the
    // 15th to the 14th gives the message and then throws Abort, and each of the two fields has its
    // own wording.
    EXPECT_THROW(F->AdrockDateTimeEdit1Exit(nullptr), Abort);
    EXPECT_THROW(F->AdrockDateTimeEdit2Exit(nullptr), Abort);
    EXPECT_EQ(mensagens, QStringList({"Período inicial não pode ser maior que o final !",
                                      "Período final não pode ser menor que o inicial !"}));
    F->AdrockDateTimeEdit1->SetText("14/12/2026");
    F->AdrockDateTimeEdit1Exit(nullptr);
    F->AdrockDateTimeEdit2Exit(nullptr); // equal dates pass and refresh
    // T5922 is found with both limits on the 14th, so the limits are inclusive. Starting the
    // period on the 15th empties the list.
    EXPECT_EQ(itens(), QStringList{"T5922"});
    F->AdrockDateTimeEdit1->SetText("15/12/2026");
    F->AdrockDateTimeEdit2->SetText("31/12/2026");
    F->AdrockDateTimeEdit2Exit(nullptr);
    EXPECT_TRUE(itens().isEmpty());

    // A supplier: its titles and occurrences, and every movement and instruction.
    F->SelecionaFiltro(Filtro::Pendentes);
    F->ndtFornecedor->SetText("11");
    F->ndtFornecedorExit(nullptr);
    EXPECT_EQ(F->lbFornecedor->Caption(), valor("SELECT razao_social FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 11"));
    QStringList tipos;
    for (const QString &i : itens()) {
        // A title is looked up by its own key and an occurrence through its payable. Movements and
        // instructions pass unchecked here, since the supplier filter does not narrow them.
        if (i.startsWith('T') || i.startsWith('O'))
            EXPECT_EQ(valor("SELECT codigo_fornecedor FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = "
                            + QString::number(i.startsWith('T') ? i.mid(1).toInt() : F->LinhaDaLista(linhaDe(i)).tituloRelacionado)),
                      "11")
                << i.toStdString();
        tipos << i.left(1);
    }
    EXPECT_TRUE(tipos.contains("M"));
    EXPECT_TRUE(tipos.contains("I"));
    EXPECT_TRUE(itens().contains("T5932"));
    // F3 in the code opens the supplier look-up; the code chosen filters at once.
    ScopedModalHook hook([&](ModalRequest &r) {
        // Any other modal window is cancelled, so the look-up form alone can supply a code.
        if (r.window != TF_PesquisaGlobal5)
            return ModalResult::Cancel;
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate("Código", Variant(10)));
        return ModalResult::OK;
    });
    F->ndtFornecedor->setFocus();
    // The key event is delivered at once and the hook answers the look-up within it, so the code
    // and the filtered list can be checked on the next lines.
    QTest::keyClick(F->ndtFornecedor, Qt::Key_F3);
    EXPECT_EQ(F->ndtFornecedor->Text(), "10");
    EXPECT_EQ(F->lbFornecedor->Caption(), "Distribuidora Aurora Ltda");
    EXPECT_TRUE(itens().contains("T5920"));
    EXPECT_FALSE(itens().contains("T5932"));
    F->ndtFornecedor->SetText("0");
    F->ndtFornecedorExit(nullptr);
    EXPECT_EQ(F->lbFornecedor->Caption(), "<Todos>");
    EXPECT_TRUE(itens().contains("T5932"));
}

TEST_F(AprovacaoTest, EndorseCallsThePackagePerSelectedRowAndSkipsOwnItems)
{
    abre("CARLA");
    // CARLA's window opens on the endorsed items, so the pending ones have to be chosen before
    // they can be selected.
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5920", "M6701", "T5933", "I6411", "O5941"});
    auto senha = respondeSenha({});
    F->b_vistar->Click();
    // In the list's order (by due date); CARLA's own 5933 is left out without a word.
    EXPECT_EQ(chamadas(), "VISTAR_OCORRENCIA 5941,VISTAR_INSTRUCAO 6411,VISTAR_MOVIMENTO 6701,VISTAR 5920");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join("|").toStdString();
    // The action must leave no transaction open, or the changes would hang on whatever the window
    // does next.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(valor("SELECT situacao_aprovacao FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 6701"), "V");
    // The list was refreshed: the endorsed items left "Pendentes".
    EXPECT_FALSE(itens().contains("T5920"));
    EXPECT_TRUE(itens().contains("T5933"));
    EXPECT_TRUE(F->Timer1->isActive());
}

TEST_F(AprovacaoTest, ApproveSkipsOwnEndorsementsAndRefuseSkipsCompaniesWithoutRefusal)
{
    // CARLA endorsed 5921 herself: she cannot approve it.
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, "
                           "usuario, data) VALUES (150000, 5921, 'V', 'CARLA', '2026-12-04 10:00:00')");
    abre("CARLA");
    ASSERT_EQ(itens(), QStringList({"M6705", "T5921", "T5930", "T5931"}));
    F->b_seleciona->Click();
    {
        auto senha = respondeSenha({});
        F->b_Aprovar->Click();
    }
    // All four rows were selected, and 5921 is absent because its endorser is the user now
    // approving. The others are called in list order.
    EXPECT_EQ(chamadas(), "APROVAR_MOVIMENTO 6705 1,APROVAR 5930 1,APROVAR 5931 1");
    // Company 1 needs one approval; company 2 two, and DIEGO had approved 5931 already.
    EXPECT_EQ(valor("SELECT string_agg(situacao_aprovacao, '' ORDER BY sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar "
                    "WHERE sequencial_titulo_pagar IN (5921, 5930, 5931)"),
              "VAA");
    // Empties the log so that the next chamadas() shows the refusals alone.
    testsupport::execAdmin("DELETE FROM kavro_fin.log_aprovacao_pagamento");

    // Company 2 does not allow refusals: its selected rows are left out and counted.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET habilita_nao_aprovar = 0 WHERE codigo_empresa = 2");
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'V' WHERE sequencial_titulo_pagar IN (5930, 5931)");
    // This also removes the endorsement row 150000, and the items are back at "V", so the refusals
    // start from the same situations as the approvals did.
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao >= 100000");
    testsupport::execAdmin("UPDATE kavro_fin.movimento_bancario SET situacao_aprovacao = 'V' WHERE sequencial_movimento_bancario = 6705");
    F->SpeedButton1Click(nullptr);
    seleciona({"T5931"});
    // With only T5931 selected the focus is on company 2, which allows no refusal, so the button
    // is off.
    EXPECT_FALSE(F->SpeedButton3->Enabled());
    seleciona({"T5921", "M6705", "T5930", "T5931"});
    EXPECT_TRUE(F->SpeedButton3->Enabled()); // judged on the focused row's company
    mensagens.clear();
    {
        auto senha = respondeSenha({});
        F->NoAprovar1->Click();
    }
    // Put back before the checks because TearDown does not restore company parameters.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET habilita_nao_aprovar = 1 WHERE codigo_empresa = 2");
    // Four rows were selected and three refused. The fourth, 5931, is the one item counted in the
    // message below.
    EXPECT_EQ(chamadas(), "NAO_APROVAR_MOVIMENTO 6705,NAO_APROVAR 5921,NAO_APROVAR 5930");
    EXPECT_EQ(mensagens, QStringList{"1 item(ns) selecionado(s) não foi(ram) recusado(s): a empresa do item não permite "
                                     "\"Não Aprovar\"."});
    EXPECT_EQ(valor("SELECT situacao_aprovacao FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5931"), "V");
}

TEST_F(AprovacaoTest, PasswordCancelWrongPasswordAndNoSelection)
{
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5920"});
    {
        Senha s;
        s.cancela = true;
        auto senha = respondeSenha(s);
        F->b_vistar->Click();
    }
    {
        // The first password is rejected with a message and the dialog is then cancelled, so the
        // package must not be called at all.
        Senha s;
        s.errada = true;
        s.cancela = true;
        auto senha = respondeSenha(s);
        F->b_Aprovar->Click();
    }
    EXPECT_EQ(chamadas(), "");
    EXPECT_EQ(mensagens, QStringList{"Senha e usuário não combinam !"});
    // The timer is stopped while the password is asked for, and a cancelled dialog must start it
    // again or the list would no longer refresh.
    EXPECT_TRUE(F->Timer1->isActive());
    mensagens.clear();
    // Clears the selection while a record stays focused: the actions must ask for selected rows
    // and not fall back on the focused one.
    seleciona({});
    for (SpeedButton *b : {F->b_vistar, F->SpeedButton3, F->b_redirecionar}) {
        auto senha = respondeSenha({});
        b->Click();
    }
    EXPECT_EQ(mensagens, QStringList({"ATENÇÃO: É necessário selecionar ao menos um título. Por favor, verifique!",
                                      "ATENÇÃO: É necessário selecionar o(s) títulos(s) !",
                                      "ATENÇÃO: É necessário selecionar ao menos um título. Por favor, verifique!"}));
    EXPECT_EQ(chamadas(), "");
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
}

TEST_F(AprovacaoTest, ATimerTickUnderThePasswordDialogDoesNotChangeTheActedRows)
{
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5928"});
    Senha s;
    s.durante = [this] {
        EXPECT_FALSE(F->Timer1->isActive());
        // A new pending item comes first; the tick re-opens the list and its selection.
        testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET data_vencimento = '2026-01-01' WHERE sequencial_titulo_pagar = 5920");
        F->Timer1Timer(nullptr);
        // After the tick, T5920 is the first row thanks to its January date, so this selects an
        // item other than the one the user chose. The action must keep to 5928, taken before the
        // dialog opened.
        F->cxGridDBTableView1->View()->selectRow(0);
    };
    {
        auto senha = respondeSenha(s);
        F->b_vistar->Click();
    }
    // TearDown does not restore due dates, so the original one is written back before the check.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET data_vencimento = '2026-12-28' WHERE sequencial_titulo_pagar = 5920");
    EXPECT_EQ(chamadas(), "VISTAR 5928");
}

TEST_F(AprovacaoTest, AFailingRowKeepsTheRowsBeforeItAndTheListIsRefreshed)
{
    // The trigger raises an error when an approval record for title 5928 is inserted, which makes
    // the package call fail in the middle of the selection.
    testsupport::execAdmin(R"(
        CREATE FUNCTION public.bloqueia_5928() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.sequencial_titulo_pagar = 5928 THEN RAISE EXCEPTION 'Título 5928 bloqueado'; END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER bloqueia_5928 BEFORE INSERT ON kavro_fin.titulo_pagar_aprovacao
            FOR EACH ROW EXECUTE FUNCTION public.bloqueia_5928();)");
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5920", "T5928", "T5934"});
    {
        auto senha = respondeSenha({});
        F->b_vistar->Click();
    }
    testsupport::execAdmin("DROP TRIGGER bloqueia_5928 ON kavro_fin.titulo_pagar_aprovacao; DROP FUNCTION public.bloqueia_5928()");
    // Only the first call is left in the log: the one for 5928 was undone together with its error,
    // and 5934 was never tried. Each row is thus committed by itself, and the loop ends at the
    // first failure.
    EXPECT_EQ(chamadas(), "VISTAR 5920");
    // Fatal, because the next line reads erros[0].
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("Título 5928 bloqueado")) << erros[0].toStdString();
    EXPECT_FALSE(db->InTransaction());
    // The list shows the new situations: 5920 is endorsed, 5928 and 5934 still pending.
    EXPECT_FALSE(itens().contains("T5920"));
    EXPECT_TRUE(itens().contains("T5928"));
    EXPECT_TRUE(itens().contains("T5934"));
    EXPECT_TRUE(F->Timer1->isActive());
}

TEST_F(AprovacaoTest, RedirectOffersTheRightUsersAndCommitsAllRows)
{
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5920", "M6701"});
    QStringList oferecidos;
    Senha s;
    // Captures by reference, so `oferecidos` has to outlive the hook, which it does by being
    // declared outside the block.
    s.outra = [&](Form *w) {
        if (w != TF_PesquisaGlobal5)
            return ModalResult::Cancel;
        Query *q = TF_PesquisaGlobal5->Query;
        for (q->First(); !q->Eof(); q->Next())
            oferecidos << q->FieldByName("Username").AsString();
        // The loop above left the query at its end. Locate moves it to DIEGO, and OK then takes
        // the user of the current record.
        EXPECT_TRUE(q->Locate("Username", Variant(QStringLiteral("DIEGO"))));
        return ModalResult::OK;
    };
    {
        auto senha = respondeSenha(s);
        F->b_redirecionar->Click();
    }
    // Sorted because the test is about who is offered, not about the order of the look-up.
    oferecidos.sort();
    EXPECT_EQ(oferecidos, QStringList({"BRUNO", "DIEGO"})); // endorsers and approvers, never CARLA herself
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(valor("SELECT usuario_redirecionamento FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5920"), "DIEGO");
    EXPECT_EQ(valor("SELECT usuario_redirecionamento FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 6701"),
              "DIEGO");
    // A subordinate's title redirected to a third user stays; the movement leaves.
    EXPECT_TRUE(itens().contains("T5920"));
    EXPECT_FALSE(itens().contains("M6701"));

    // Endorsed rows are offered to approvers only; a cancelled look-up changes nothing.
    F->SelecionaFiltro(Filtro::Vistados);
    seleciona({"T5921"});
    oferecidos.clear();
    // Replacing the answer has no effect on a hook already made, as respondeSenha copies it; the
    // new one applies to the hook created below.
    s.outra = [&](Form *w) {
        Query *q = TF_PesquisaGlobal5->Query;
        for (q->First(); !q->Eof(); q->Next())
            oferecidos << q->FieldByName("Username").AsString();
        (void)w;
        return ModalResult::Cancel;
    };
    {
        auto senha = respondeSenha(s);
        F->b_redirecionar->Click();
    }
    EXPECT_EQ(oferecidos, QStringList{"DIEGO"});
    EXPECT_EQ(valor("SELECT COALESCE(usuario_redirecionamento, '-') FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5921"), "-");
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
}

TEST_F(AprovacaoTest, PictureOfTheWindowWithColouredCells)
{
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    // A fixed, generous size, so that the cells whose pixels are read are laid out within the
    // window.
    F->resize(1400, 700);
    seleciona({"T5920"});
    // Lets the pending resize and selection events take effect before the picture is taken.
    QApplication::processEvents();
    DBGrid *g = F->cxGridDBTableView1;
    // Position among the visible columns, which shifts when columns are hidden; it is found by
    // field name so that the test does not rest on a fixed number.
    const int valorColuna = int(g->VisibleColumns().indexOf(g->ColumnByField("VALOR")));
    auto cor = [&](const QImage &imagem, int linha, int coluna) {
        // Finds the cell's rectangle in the view and maps it to window coordinates, the ones the
        // picture uses. The few pixels of offset step inside the cell's corner, past the grid line
        // and ahead of the text, so that the background is what gets read.
        const QRect r = g->View()->visualRect(g->Model()->index(linha, coluna));
        const QPoint p = g->View()->viewport()->mapTo(F, QPoint(r.left() + 3, r.top() + 2));
        return imagem.pixelColor(p);
    };
    const QImage imagem = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_AprovacaoTituloPagar"));
    const int selecionada = linhaDe("T5920");
    const int outra = linhaDe("T5928");
    EXPECT_EQ(cor(imagem, outra, valorColuna), QColor(255, 246, 136));
    // The same column that is yellow in the other row is dark blue here: the selection colour
    // replaces the column's own. Column 0 confirms that it spans the row.
    EXPECT_EQ(cor(imagem, selecionada, valorColuna), QColor(10, 36, 106));
    EXPECT_EQ(cor(imagem, selecionada, 0), QColor(10, 36, 106));
    // The title of company 2's closed period is written in red.
    const int fechada = linhaDe("T5932");
    ASSERT_GE(fechada, 0);
    EXPECT_EQ(F->LinhaDaLista(fechada).empresa, 2);
    // The text colour is asked from the grid's colour handler, since single pixels of drawn
    // letters are blended by smoothing and do not compare reliably.
    EXPECT_EQ(g->OnCellColors(fechada, g->ColumnByField("ESPECIE"), false).Text, QColor(Qt::red));
    EXPECT_EQ(g->OnCellColors(outra, g->ColumnByField("ESPECIE"), false).Text, QColor(Qt::black));
}


TEST_F(AprovacaoTest, ARedirectThatFailsOnOneRowRedirectsNone)
{
    // The trigger rejects every update of movement 6701, so the title's redirect succeeds and the
    // movement's fails within the same action.
    testsupport::execAdmin(R"(
        CREATE FUNCTION public.bloqueia_6701() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.sequencial_movimento_bancario = 6701 THEN RAISE EXCEPTION 'Movimento 6701 bloqueado'; END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER bloqueia_6701 BEFORE UPDATE ON kavro_fin.movimento_bancario
            FOR EACH ROW EXECUTE FUNCTION public.bloqueia_6701();)");
    abre("CARLA");
    F->SelecionaFiltro(Filtro::Pendentes);
    seleciona({"T5920", "M6701"});
    Senha s;
    s.outra = [](Form *) {
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate("Username", Variant(QStringLiteral("DIEGO"))));
        return ModalResult::OK;
    };
    {
        auto senha = respondeSenha(s);
        F->b_redirecionar->Click();
    }
    // Has to happen before TearDown, whose UPDATE of the movements would otherwise run into the
    // trigger as well. It also comes before the fatal assertion, which could end the test early.
    testsupport::execAdmin("DROP TRIGGER bloqueia_6701 ON kavro_fin.movimento_bancario; DROP FUNCTION public.bloqueia_6701()");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("Movimento 6701 bloqueado")) << erros[0].toStdString();
    EXPECT_FALSE(db->InTransaction());
    // The title's redirect, sent before the failing movement, was rolled back with it.
    EXPECT_EQ(valor("SELECT COALESCE(usuario_redirecionamento, '-') FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5920"), "-");
    EXPECT_TRUE(F->Timer1->isActive());
}

TEST_F(AprovacaoTest, PurchaseOrdersOfTheInvoiceOpenAsViewerOrAWarning)
{
    abre("ANA");
    F->Q_Titulo->SetRecNo(linhaDe("T5928") + 1);
    ASSERT_TRUE(F->b_ordem_compra->Enabled());
    QStringList vistos;
    // Answers the order window that the click opens. It reads both orders while the window is up
    // and then cancels; a window of another type is cancelled unread.
    janela = [&vistos](Form *w) {
        auto *j = qobject_cast<TF_Aprovar_Compra_Detalhes_Novo *>(w);
        if (!j)
            return ModalResult::Cancel;
        const auto linha = [j] {
            // Ends in " decide" if any of the three decision buttons is enabled and in " vê" if
            // none is, so the expected texts also prove that the window opened for viewing only.
            return j->DBText2->Text() + " " + j->DBText1->Text() + " " + j->DBText4->Text() + " " + j->DBText5->Text() +
                   (j->B_AP_ORDEM->Enabled() || j->B_NA_ORDEM->Enabled() || j->b1->Enabled() ? " decide" : " vê");
        };
        vistos << linha();
        // Moves to the second order delivered by the invoice. Reading the same fields again shows
        // that they follow the dataset.
        j->Q_Ordem_Compra->Next();
        vistos << linha();
        return ModalResult::Cancel;
    };
    F->b_ordem_compra->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(vistos, QStringList({"2026/00003301 00000010 - Distribuidora Aurora Ltda 1.900,00 CARLA vê",
                                   "2026/00003302 00000010 - Distribuidora Aurora Ltda 1.240,00 DIEGO vê"}));
    // Orders the window cannot show (here: of another year): the warning.
    testsupport::execAdmin("UPDATE kavro_mat.ordem_compra_entregue SET ano_ordem_compra = 2025 WHERE sequencial_nota_entrada = 9402");
    vistos.clear();
    mensagens.clear();
    F->b_ordem_compra->Click();
    testsupport::execAdmin("UPDATE kavro_mat.ordem_compra_entregue SET ano_ordem_compra = 2026 WHERE sequencial_nota_entrada = 9402");
    EXPECT_EQ(mensagens, QStringList{"Ordem de Compra indisponível ou não encontrada!"});
    EXPECT_TRUE(vistos.isEmpty());
}

} // namespace
