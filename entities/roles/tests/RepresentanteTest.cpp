/*
 * Tests the agent window, its assignment lists and its add-customers dialog, plus a few rule
 * functions that need no window. A test opens the window with abre, writes into qryRepresentante
 * or clicks a button, and compares the messages collected by the fixture with the rows read back
 * by SQL. Dialogs met on the way are played by the function in janela and questions are answered
 * by resposta, so both have to be set before the click. Changes left in the open transaction
 * vanish with it, while those that a dialog or an editor commits are removed by desfaz, which must
 * grow with any test that commits something new.
 */
#include "entities/roles/ListasRepresentante.h"
#include "entities/roles/RepresentanteListasSQL.h"
#include "entities/roles/RepresentanteSQL.h"
#include "entities/roles/U_Entidade2_Representante.h"
#include "entities/roles/U_Entidade2_Representante_Adiciona_Cliente.h"
#include "entities/roles/tests/JanelaPapelTest.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QRadioButton>

namespace {

// Demo agents (db/770): 7701 manager with team commission (type 7703,
// method S), 7702 supervisor, 7703 salesman (regions 7201 and 7703,
// customers 7711 (red) and 7716, 7712 excluded; payment criteria 60 + 40 in
// company 1; pocket password "v4lt3r"), 7704 representative (regions 7202
// and 7201), 7705 branch without regions, 7711 an entity without agent row.
constexpr int Gerente = 7701;
constexpr int Supervisor = 7702;
constexpr int Vendedor = 7703;
constexpr int Representante = 7704;
constexpr int Filial = 7705;
constexpr int SemAgente = 7711;

// Adds to the shared role fixture the look-up forms, the clean-up of committed rows and the
// helpers for this window. Names such as abre, valor, mensagens, janela and resposta are
// inherited.
class RepresentanteTest : public JanelaPapelTest<TF_Entidade2_Representante>
{
protected:
    void SetUp() override
    {
        // The base comes first, then the three look-up forms. They are globals, so they must exist
        // before a test clicks a look-up button, and desfaz frees them.
        JanelaPapelTest::SetUp();
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    }
    // Undoes SetUp and whatever the tests committed. The deletes go by key ranges: 100000 and
    // above for rows created by the windows, 779000 and above for the block history the tests
    // insert. Demo rows therefore have to stay below these limits.
    void desfaz() override
    {
        TF_PesquisaGlobal->Free();
        TF_PesquisaGlobal = nullptr;
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        // An empty factory takes the place of the agent window's, so the role no longer leads to
        // it after this test.
        RegistraJanelaPapel(PapelEntidade::Representante, {});
        // What the add-customers dialog and the grouping committed.
        testsupport::execAdmin("DELETE FROM kavro_fin.cliente_representante WHERE id_cliente_representante >= 100000");
        testsupport::execAdmin("DELETE FROM kavro_fin.historico_bloqueio_cliente WHERE id_historico_bloqueio >= 779000");
        testsupport::execAdmin("DELETE FROM kavro_ven.agrupamento_agente WHERE id_agrupamento_agente >= 100000");
        // This grouping row belongs to the demo data, so it gets its value back and is not
        // deleted.
        testsupport::execAdmin("UPDATE kavro_ven.agrupamento_agente SET tipo_agrupamento = 0 WHERE id_agrupamento_agente = 7701");
        // What the category, substitute and criterion editors committed.
        for (const char *limpa : {"DELETE FROM kavro_ven.categoria_pedido_representante WHERE id_categoria_pedido_represent >= 100000",
                                  "DELETE FROM kavro_fin.suplente WHERE id_suplente >= 100000",
                                  "DELETE FROM kavro_fin.criterio_pagamento_comissao WHERE id_criterio_pagamento_comissao >= 100000",
                                  "DELETE FROM kavro_ven.linha_representante WHERE sequencial_linha_representante >= 100000",
                                  "DELETE FROM kavro_ven.agrupamento_agente WHERE codigo_representante = 7704",
                                  "UPDATE kavro_fin.representante SET desconto_promocional = 0 WHERE id_entidade = 7704",
                                  "UPDATE kavro_ven.parametros SET agrupamento_agente = 0, regiao_venda_agente = 0",
                                  "DELETE FROM kavro_fin.representante WHERE id_entidade = 7711",
                                  "DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7711"})
            testsupport::execAdmin(limpa);
    }
    // The agent window keeps itself in F_Entidade2_Representante; a test
    // may open another one after abre.
    Form *aberta() override { return F_Entidade2_Representante; }

    // Writes into the pending row and starts an edit if none is under way, so several calls make
    // up one change that grava then saves.
    static void escreve(TF_Entidade2_Representante *f, const char *coluna, const Variant &v)
    {
        if (!f->Editando())
            f->qryRepresentante->Edit();
        // A null Variant clears the column, which lets a test set "no value" as distinct from 0 or
        // an empty text.
        if (v.isNull())
            f->qryRepresentante->FieldByName(QLatin1String(coluna)).Clear();
        else
            f->qryRepresentante->FieldByName(QLatin1String(coluna)).SetValue(v);
    }
    // Reads the row pending in the window. Its counterpart gravado asks the database, so a test
    // can tell what is shown from what is stored.
    static QString campo(TF_Entidade2_Representante *f, const char *coluna)
    {
        return f->qryRepresentante->FieldByName(QLatin1String(coluna)).AsString();
    }
    // Saves; the last message shown when refused (empty when saved).
    QString grava(TF_Entidade2_Representante *f)
    {
        // Cleared first, so that after the call mensagens holds the messages of this save alone.
        // An exception other than Abort is not taken for a refusal and fails the test.
        mensagens.clear();
        try {
            f->GravaDados();
            return {};
        } catch (const Abort &) {
            // Value() with index -1 returns the fallback, so a refusal without a message still
            // differs from the empty text of a successful save.
            return mensagens.value(mensagens.size() - 1, QStringLiteral("(sem mensagem)"));
        }
    }
    // The text goes into the statement as it stands, so a caller may pass an expression, such as
    // several columns joined by '|', as well as a column name.
    QString gravado(const QString &coluna, int entidade)
    {
        return valor(QStringLiteral("SELECT %1 FROM kavro_fin.representante WHERE id_entidade = %2").arg(coluna).arg(entidade));
    }
    // The customers' codes of the list, in its order, with their marks.
    static QString clientes(TF_Entidade2_Representante *f, bool marcas = false)
    {
        QStringList l;
        DataSet *q = f->Q_Cliente_Representante;
        for (q->First(); !q->Eof(); q->Next())
            l << q->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString() +
                     (marcas ? QStringLiteral(":") + q->FieldByName(QStringLiteral("SELECAO")).AsString() : QString());
        // Walking the list moves the grid's current row, so it is put back on the first one.
        q->First();
        return l.join(u',');
    }
    // Ticks one customer by posting into the list's query. A failed ASSERT_TRUE leaves this
    // function but not the calling test, which then runs on without the mark.
    static void marca(TF_Entidade2_Representante *f, int cliente)
    {
        DataSet *q = f->Q_Cliente_Representante;
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_CLIENTE"), cliente));
        q->Edit();
        q->FieldByName(QStringLiteral("SELECAO")).SetAsInteger(1);
        q->Post();
    }
    // Lists the customer codes in order, taking either the active links or, with false, the
    // excluded ones. An agent without such links gives an empty text and not null.
    QString vinculos(int agente, bool ativos = true)
    {
        return valor(QStringLiteral("SELECT coalesce(string_agg(codigo_cliente::text, ',' ORDER BY codigo_cliente), '') "
                                    "FROM kavro_fin.cliente_representante WHERE codigo_representante = %1 "
                                    "AND (data_exclusao IS NULL) = %2")
                         .arg(agente)
                         .arg(ativos ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // Runs the add-customers dialog with the given choices, then OK.
    void adiciona(TF_Entidade2_Representante *f, const std::function<void(TF_Entidade2_Representante_Adiciona_Cliente *)> &escolhe)
    {
        // Set before the click below, because the dialog runs inside that click and needs its
        // answers by then.
        janela = [&](Form *w) {
            auto *d = qobject_cast<TF_Entidade2_Representante_Adiciona_Cliente *>(w);
            EXPECT_NE(d, nullptr);
            if (!d)
                return ModalResult::Cancel;
            // The dialog's show handler is called by hand, so that it is prepared before the
            // choices are made.
            d->FormShow(d);
            escolhe(d);
            // OK is clicked even if a check refused the code before, so the checks made at OK are
            // tried as well.
            d->B_OK->Click();
            // Returned whether or not the dialog accepted the choice. A caller judges the outcome
            // by the messages and the links.
            return ModalResult::OK;
        };
        f->b_add_cliente->Click();
        // The function above refers to this call's parameters, so it must not stay set for a later
        // window.
        janela = {};
    }
};

// The tick is looked at first: 'V' with the tick set gets the first message with or without a team
// type. Without the tick, 7703 gives the second message even with blanks around it, while an empty
// text and "0" count as no type. Types 'G' and 'S' may keep both.
TEST(RegrasRepresentante, AgentTypeChangeRefusals)
{
    const QString marcado = QStringLiteral("Não é Permitido alterar o Tipo do Agente quando o Parâmetro \"Recebe Comissão por "
                                           "Equipe\" estiver marcado. !");
    const QString informado = QStringLiteral("Não é Permitido alterar o Tipo do Agente quando o Parâmetro \"Tipo Comissão\" do "
                                             "grupo \"Recebe Comissão por Equipe\" for informado. !");
    const struct {
        const char *novo;
        bool recebe;
        const char *tipoEquipe;
        QString recusa;
    } casos[] = {
        {"V", true, "7703", marcado}, {"V", true, "", marcado},    {"V", false, "7703", informado},
        {"R", false, " 7703 ", informado}, {"V", false, "", {}},   {"V", false, "0", {}},
        {"G", true, "7703", {}},      {"S", true, "7703", {}},     {"A", false, "", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RecusaTipoAgente(QLatin1String(c.novo), c.recebe, QLatin1String(c.tipoEquipe)), c.recusa)
            << c.novo << c.recebe << c.tipoEquipe;
}

// Both rules are plain functions. An unknown or empty line of business gets neither page, and a
// total of exactly 100 % is the one that passes.
TEST(RegrasRepresentante, PagesByLineOfBusinessAndPaymentTotals)
{
    const struct {
        const char *ramo;
        bool equipe, cotas;
    } ramos[] = {{"AGRI", true, false}, {"OUTR", false, true}, {"IND", false, false}, {"", false, false}};
    for (const auto &r : ramos) {
        const PaginasRamo p = PaginasPorRamo(QLatin1String(r.ramo));
        EXPECT_EQ(p.Equipe, r.equipe) << r.ramo;
        EXPECT_EQ(p.Cotas, r.cotas) << r.ramo;
    }
    // The numbers are hundredths of a percent, so 100 % is 10000. Each entry is the total of its
    // row's company: 60 + 40 gives 10000 for both rows, and the third entry is the other company's
    // row.
    EXPECT_EQ(RecusaPercentualPagamento({10000, 10000, 10000}), QString()); // 60 + 40, and 100 of another company
    EXPECT_EQ(RecusaPercentualPagamento({}), QString());
    EXPECT_EQ(RecusaPercentualPagamento({9000, 9000}), QStringLiteral("O Percentual Pagamento não pode ser menor que 100%"));
    // One hundredth too much is already refused, and whole numbers keep rounding out of the
    // comparison.
    EXPECT_EQ(RecusaPercentualPagamento({10000, 10001}), QStringLiteral("O Percentual Pagamento não pode ser maior que 100%"));
}

// A new agent: the radios show its defaults without a row; the first tick
// makes the row with the new-row values; the save gives it the entity's
// code, its data and one role link, a second save no second link.
TEST_F(RepresentanteTest, NewAgentTakesItsDefaultsOnTheFirstTickAndTheEntitysCode)
{
    TF_Entidade2_Representante *f = abre(SemAgente);
    EXPECT_TRUE(f->qryRepresentante->IsEmpty());
    // There is no row to read the type from, so index 3 comes from the window's default.
    EXPECT_EQ(f->dbrgTipoAgente->ItemIndex(), 3); // "Representante"
    EXPECT_FALSE(f->B_Grava->Enabled());
    // A real click is needed: it is the check box's link to the data that turns the first tick
    // into an insert.
    f->findChild<DBCheckBox *>(QStringLiteral("cbVendaBalcao"))->click();
    ASSERT_EQ(f->qryRepresentante->State(), DataSetState::Insert);
    EXPECT_TRUE(f->B_Grava->Enabled());
    // VENDA_BALCAO is 1 because of the click itself; the other columns show the new-row defaults.
    for (const auto &[coluna, esperado] : {std::pair{"BLOQUEIO_AUTOMATICO", "1"}, {"VERIFICA_LIMITE_CREDITO", "1"},
                                           {"PERCENTUAL_LIMITE_PEDIDO", "20"}, {"BASE_COMISSAO_SUPERVISOR", "C"},
                                           {"TIPO_AGENTE", "R"}, {"VENDA_PADRAO", "BA"}, {"VENDA_BALCAO", "1"},
                                           {"RECEBE_COMISSAO_EQUIPE", "0"}})
        EXPECT_EQ(campo(f, coluna), QLatin1String(esperado)) << coluna;
    ASSERT_EQ(grava(f), QString());
    // The agent's code is the key of its entity, so both are 7711.
    EXPECT_EQ(gravado("codigo_representante", SemAgente), "7711");
    // These three columns are not typed in the window; the save copies them from the entity.
    EXPECT_EQ(gravado("razao_social || '|' || tipo_pessoa || '|' || cgc_cpf", SemAgente),
              "NOVO AGENTE SEM CADASTRO|F|777.711.013-64");
    EXPECT_EQ(gravado("percentual_limite_pedido::int || '|' || bloqueio_automatico || base_comissao_supervisor", SemAgente),
              "20|1C");
    // Any further change will do: the aim is a second save, after which the role link of type 102
    // must still be there just once.
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7711 "
                                   "AND id_tipo_entidade = 102")),
              "1");
}

// The agent type radio: away from manager or supervisor only without team
// commission; the team group follows the type.
TEST_F(RepresentanteTest, AgentTypeChangeIsRefusedWhileTheAgentKeepsTeamCommission)
{
    TF_Entidade2_Representante *f = abre(Gerente);
    QWidget *grupo = f->findChild<QWidget *>(QStringLiteral("gbComissaoEquipe"));
    EXPECT_FALSE(grupo->isHidden());
    // Clicks a radio button by its place in the group, where 0 is the manager, 2 the salesman and
    // 3 the representative. The messages are cleared, so entry 0 belongs to this click.
    auto escolhe = [&](int indice) {
        mensagens.clear();
        f->dbrgTipoAgente->findChildren<QRadioButton *>().at(indice)->click();
    };
    escolhe(2); // "Vendedor"
    EXPECT_TRUE(mensagens.value(0).contains(QStringLiteral("\"Recebe Comissão por Equipe\" estiver marcado")));
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "G");
    // The refusal must also take the click back on screen, not just keep the field.
    EXPECT_EQ(f->dbrgTipoAgente->ItemIndex(), 0);
    // The tick cleared by hand, the team type still there: the second message.
    f->qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).SetAsInteger(0);
    // The tick was cleared in the field and not by a click, so the check box's own handling did
    // not run and the team type is still there.
    escolhe(2);
    EXPECT_TRUE(mensagens.value(0).contains(QStringLiteral("\"Tipo Comissão\" do grupo")));
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "G");
    // Unticking drops the team type at once; then the type changes and the group goes.
    f->qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).SetAsInteger(1);
    // Brings the value just set in code into the check box, so that the next click unticks it and
    // does not tick it.
    f->adrRecebe_comissao_equipe->Reload();
    f->adrRecebe_comissao_equipe->click();
    // A click on the box clears the team type as well, which removes both reasons for a refusal at
    // once.
    EXPECT_TRUE(f->qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE")).IsNull());
    EXPECT_FALSE(f->DBEdit7->isEnabled());
    escolhe(2);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "V");
    EXPECT_TRUE(grupo->isHidden());
    EXPECT_EQ(grava(f), QString());
    // Read as type V, tick 0 and "-" for no team type, so all three changes reached the row.
    EXPECT_EQ(gravado("tipo_agente || recebe_comissao_equipe || coalesce(id_tipo_comissao_equipe::text, '-')", Gerente), "V0-");
}

// Team commission needs a type, of method 'S'; a team type needs the tick.
TEST_F(RepresentanteTest, TeamCommissionTypeMustUseTheStandardMethod)
{
    TF_Entidade2_Representante *f = abre(Supervisor);
    escreve(f, "RECEBE_COMISSAO_EQUIPE", 1);
    EXPECT_EQ(grava(f), QStringLiteral("É necessário informar o Tipo de Comissão referente a Comissão por Equipe!"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 7702); // method 'R'
    // The handler is called directly, as no focus moves in the test. It fills in the description
    // and lets method 'R' pass; the method is checked by the save.
    f->DBEdit7Exit(f->DBEdit7);
    EXPECT_EQ(campo(f, "DESCRICAO_TIPO_COMISSAO_EQUIPE"), "REPASSE EQUIPE");
    EXPECT_TRUE(grava(f).startsWith(QStringLiteral("O Tipo Comissão por Equipe informado não é do Tipo Método Apuração Padrão!")));
    // A refused save leaves the row in edit, so the next write corrects the same pending change.
    EXPECT_EQ(f->qryRepresentante->State(), DataSetState::Edit);
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 7703); // method 'S'
    EXPECT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("recebe_comissao_equipe || '|' || id_tipo_comissao_equipe", Supervisor), "1|7703");
    // Written into the field, so the team type stays. The save must then refuse the opposite
    // mismatch, a type without the tick.
    escreve(f, "RECEBE_COMISSAO_EQUIPE", 0);
    EXPECT_EQ(grava(f), QStringLiteral("É necessário marcar o parâmetro \"Recebe Comissão por Equipe\" quando o \"Tipo "
                                       "Comissão\" for informado!"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 99999);
    mensagens.clear();
    // An unknown type is already stopped on leaving the edit, before any save.
    EXPECT_THROW(f->DBEdit7Exit(f->DBEdit7), Abort);
    EXPECT_EQ(mensagens.value(0), QStringLiteral("Tipo de Comissão não Cadastrado !"));
}

// The manager must be a supervisor or manager (the agent itself may be its own).
TEST_F(RepresentanteTest, ManagerMustBeASupervisorOrManager)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    const QString recusa = QStringLiteral("ATENÇÃO: O Gerente deve ser um Agente do Tipo \"Supervisor\" ou \"Gerente\"");
    // One case gives the manager's code, the message expected from the save and the name expected
    // beside the edit.
    const struct {
        Variant gerente;
        QString esperado;
        const char *nome;
    } casos[] = {{Representante, recusa, ""}, {Vendedor, recusa, ""}, {Supervisor, {}, "SUELI PRADO"},
                 {Gerente, {}, "GERALDO NUNES"}, {Variant(), {}, ""}};
    for (const auto &c : casos) {
        escreve(f, "CODIGO_GERENTE", c.gerente);
        // Leaving the edit does not refuse anything here: it shows the name, or nothing for an
        // agent of the wrong type, and the save gives the message. The salesman naming himself is
        // refused for his type, not for being his own manager.
        f->dbdtCODIGO_GERENTEExit(f->dbdtCODIGO_GERENTE);
        EXPECT_EQ(f->lblGerente->Caption(), QString::fromUtf8(c.nome)) << c.gerente.toString().toStdString();
        // No manager at all is accepted too, as the last case shows.
        EXPECT_EQ(grava(f), c.esperado) << c.gerente.toString().toStdString();
    }
}

// The account number: unknown, inactive, synthetic refused; a last-level
// account gives its key; no number, no account.
TEST_F(RepresentanteTest, AccountNumberMustBeAnActiveLastLevelAccount)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    // A null codigo marks the refused numbers, for which the stored key is not looked at.
    const struct {
        const char *numero;
        const char *recusa;
        const char *codigo;
    } casos[] = {{"9.9.99", "Conta Contábil não cadastrada!", nullptr},
                 {"2.1.76.02", "Conta Contábil informada está desativada!", nullptr},
                 {"2.1.76", "A conta contábil não é do último nível !", nullptr},
                 {"2.1.76.01", "", "762"},
                 {"", "", "<null>"}};
    for (const auto &c : casos) {
        escreve(f, "NUMERO_CONTA", QString::fromUtf8(c.numero));
        EXPECT_EQ(grava(f), QString::fromUtf8(c.recusa)) << c.numero;
        if (c.codigo) {
            EXPECT_EQ(gravado("coalesce(codigo_conta_contabil::text, '<null>')", Vendedor), QLatin1String(c.codigo)) << c.numero;
        }
    }
}

// Changing the commission type stamps date and user at every save of the
// window while it differs from the one shown; a new window stamps nothing.
TEST_F(RepresentanteTest, CommissionTypeChangeStampsDateAndUser)
{
    TF_Entidade2_Representante *f = abre(Representante);
    // Holds the type found on opening. The save compares the row's type with it to decide on the
    // stamp.
    EXPECT_EQ(f->tipoComissaoAnterior, 7704);
    escreve(f, "ID_TIPO_COMISSAO", 7701);
    // The handler looks the new type up, which gives the description and the type's own data set
    // checked next.
    f->DBEdit1Exit(f->DBEdit1);
    EXPECT_EQ(campo(f, "DESCRICAO_TIPO_COMISSAO"), QStringLiteral("PADRÃO 3%"));
    EXPECT_EQ(f->Q_Tipo_Comissao->FieldByName(QStringLiteral("FATURAMENTO")).AsInteger(), 50);
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("usuario_altera_tipo_comissao || '|' || (data_alteracao_tipo_comissao IS NOT NULL)", Representante),
              "ANA|true");
    // Wipes the stamps in the stored row through the window's own transaction, so that the next
    // save can bring them back just by stamping again.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_fin.representante SET usuario_altera_tipo_comissao = NULL, "
                                     "data_alteracao_tipo_comissao = NULL WHERE id_entidade = 7704"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    // The pending row still carries the old user name. Without clearing it, "ANA" could simply be
    // written back and prove nothing.
    escreve(f, "USUARIO_ALTERA_TIPO_COMISSAO", Variant());
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("coalesce(usuario_altera_tipo_comissao, '-')", Representante), "ANA");
    // Reopened on the stored type: a save without a type change stamps nothing.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_fin.representante SET usuario_altera_tipo_comissao = NULL "
                                     "WHERE id_entidade = 7704"));
    // Just the agent window is replaced. The entity window and its transaction go on, so the new
    // window finds type 7701 and takes it as its starting point.
    f->Free();
    f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    EXPECT_EQ(f->tipoComissaoAnterior, 7701);
    escreve(f, "DESCONTO_PROMOCIONAL", 0);
    ASSERT_EQ(grava(f), QString());
    // The "-" stands for null: a save with the same type must leave the wiped stamp empty.
    EXPECT_EQ(gravado("coalesce(usuario_altera_tipo_comissao, '-')", Representante), "-");
}

// Closing: each company's payment percentages must total 100.
TEST_F(RepresentanteTest, PaymentCriteriaMustTotalOneHundredPerCompanyToClose)
{
    // The demo agent has 60 + 40 in company 1. Lowering criterion 7702 to 30 gives 60 + 30 = 90,
    // raising it to 50 gives 110, and both keep the window open. The 100 added for company 2 must
    // not be mixed into company 1, and an agent without any criteria may close.
    const struct {
        const char *preparo;
        bool fecha;
        const char *mensagem;
        const char *total; // "Percentual Total" of the first row (company 1)
    } casos[] = {
        {"INSERT INTO kavro_fin.criterio_pagamento_comissao VALUES (7790, 7703, NULL, 100, 7703, 2)", true, nullptr, "100,00"},
        {"UPDATE kavro_fin.criterio_pagamento_comissao SET percentual_pagamento = 30 WHERE id_criterio_pagamento_comissao = 7702",
         false, "O Percentual Pagamento não pode ser menor que 100%", "90,00"},
        {"UPDATE kavro_fin.criterio_pagamento_comissao SET percentual_pagamento = 50 WHERE id_criterio_pagamento_comissao = 7702",
         false, "O Percentual Pagamento não pode ser maior que 100%", "110,00"},
        {"DELETE FROM kavro_fin.criterio_pagamento_comissao WHERE codigo_representante = 7703", true, nullptr, ""},
    };
    for (const auto &c : casos) {
        // Abre is used here to prepare the entity window and its transaction. Its agent window is
        // freed at once, so the statement below runs before the window under test reads its rows.
        abre(Vendedor)->Free();
        db->ExecuteDirect(QString::fromUtf8(c.preparo));
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        f->Q_PagamentoComissao->First();
        EXPECT_EQ(f->DBEdit_PercentualTotal->text(), QString::fromUtf8(c.total)) << c.preparo;
        mensagens.clear();
        // Close returns whether the window was allowed to go. It is freed by hand afterwards in
        // both cases.
        EXPECT_EQ(f->Close(), c.fecha) << c.preparo;
        EXPECT_EQ(mensagens.value(0), c.mensagem ? QString::fromUtf8(c.mensagem) : QString()) << c.preparo;
        f->Free();
    }
}

// With the company's region rule, an agent must have a sector with a region
// to close whenever "&Grava" is on (a page change of an active agent turns it
// on, nothing typed) or the agent was saved in the window, unless a region was
// deleted meanwhile; an agent only looked at closes.
TEST_F(RepresentanteTest, RegionRuleAtClosing)
{
    TF_Entidade2_Representante *f = abre(Filial);
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 1 WHERE codigo_empresa = 1"));
    // Nothing was changed and "&Grava" is still off, so the rule is not applied, though this agent
    // has no region.
    EXPECT_TRUE(f->Close());
    f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    f->PageControl1->SetActivePage(f->TabPreferencias);
    // The handler is called directly after the page is set; it is what turns "&Grava" on.
    f->PageControl1Change(f->PageControl1);
    EXPECT_TRUE(f->B_Grava->Enabled());
    mensagens.clear();
    // The button alone is enough to bring the rule in. The single message shows that no question
    // about saving comes first, since nothing is pending.
    EXPECT_FALSE(f->Close());
    EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("É necessário o Agente possuir um Setor/Região de Venda!!!"));
    // "&Grava" with nothing typed writes nothing and closes (through the same check).
    const QString antes = valor("SELECT count(*) FROM kavro_ven.relacionamento_entidade");
    f->B_Grava->Click();
    EXPECT_EQ(f->GetModalResult(), ModalResult::OK);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.relacionamento_entidade"), antes);
    // Stands in for a region deleted in this window, which lifts the rule for the rest of its
    // life.
    f->Excluiu_Regiao_Representante = true;
    EXPECT_TRUE(f->Close());
    f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    // With a change pending, closing now has something to save.
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    f->PageControl1Change(f->PageControl1);
    EXPECT_TRUE(f->B_Grava->Enabled());
    mensagens.clear();
    resposta = ModalResult::Yes;
    EXPECT_FALSE(f->Close());
    // The question comes first, then the rule. The save lies between them, so the discount is
    // stored although the window stays open.
    EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("Deseja gravar os dados?|É necessário o Agente possuir um Setor/Região de Venda!!!"));
    EXPECT_EQ(gravado("desconto_promocional", Filial), "1");
    f->Excluiu_Regiao_Representante = true;
    EXPECT_TRUE(f->Close());
    // An agent with a region closes.
    f = abre(Vendedor);
    // Both company rules are switched on, and this agent meets both of them.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 1, agrupamento_agente = 1 "
                                     "WHERE codigo_empresa = 1"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    EXPECT_TRUE(f->Close());
    // The grouping rule: an agent without grouping stays open.
    f = abre(Representante);
    // Switched on while the window is already open and still obeyed, so the rule is read at
    // closing time.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 0, agrupamento_agente = 1 "
                                     "WHERE codigo_empresa = 1"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    mensagens.clear();
    EXPECT_FALSE(f->Close());
    // Entry 0 is the question about saving, so the rule's message is the second one.
    EXPECT_EQ(mensagens.value(1), QStringLiteral("É necessário definir o Tipo do Agente (Atacado ou Varejo)!!!"));
}

// The pages by the company's line of business; the order-increase limit
// only for users allowed to see it, kept and saved either way.
TEST_F(RepresentanteTest, PagesAndTheOrderIncreaseLimitFollowTheCompanyAndTheUser)
{
    // The codes have to match exactly: a free text such as "Agronegócio" gets neither page.
    const struct {
        const char *ramo;
        bool equipe, cotas;
    } casos[] = {{"AGRI", true, false}, {"OUTR", false, true}, {"Agronegócio", false, false}};
    for (const auto &c : casos) {
        // The agent window opened by abre is freed, so that the company is changed before the
        // window under test is built.
        abre(Vendedor)->Free();
        db->ExecuteDirect(QStringLiteral("UPDATE kavro_fis.empresa SET ramo_atividade = '%1' WHERE codigo_empresa = 1")
                              .arg(QString::fromUtf8(c.ramo)));
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        EXPECT_EQ(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabEquipe)), c.equipe) << c.ramo;
        EXPECT_EQ(f->PageControl3->isTabVisible(f->PageControl3->indexOf(f->TabCotas)), c.cotas) << c.ramo;
        f->Free();
    }
    for (const int ve : {1, 0}) {
        // An entity without an agent row, so that each round saves a new agent and the default of
        // 20 has to come from the window.
        abre(SemAgente)->Free();
        db->ExecuteDirect(QStringLiteral("UPDATE kavro_rh.funcionario SET visualiza_perc_limite_pedido = %1 WHERE username = 'ANA'")
                              .arg(ve));
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        // The panel around the group is what gets hidden. The column stays in the row, so the save
        // below must store 20 even for a user who cannot see it.
        EXPECT_EQ(f->gbAcrescimo->parentWidget()->isHidden(), ve != 1);
        escreve(f, "DESCONTO_PROMOCIONAL", 1);
        ASSERT_EQ(grava(f), QString());
        EXPECT_EQ(gravado("percentual_limite_pedido::int", SemAgente), "20");
        f->Free();
    }
}

// The entity window's "&Detalhe" opens the agent window on the customers
// page as the clerk sees it.
TEST_F(RepresentanteTest, EntityWindowOpensTheAgentWindowAndPicture)
{
    // Leaves the entity window in place without an agent window, so the one met below was opened
    // by the button.
    abre(Vendedor)->Free();
    bool aberta = false;
    // Runs while the entity window waits for the agent window. The flag is set when the window is
    // of the expected class, and Cancel ends it without saving.
    janela = [&](Form *w) {
        auto *f = qobject_cast<TF_Entidade2_Representante *>(w);
        aberta = f != nullptr;
        if (f) {
            f->PageControl1->SetActivePage(f->TabClientes);
            EXPECT_EQ(f->DBGrid3->ColumnByField(QStringLiteral("CGC"))->Caption, "CPF");
            // Renders the window to an image, which fails the test if nothing could be drawn.
            const QImage figura = testsupport::windowPicture(f, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("agente"));
            EXPECT_FALSE(figura.isNull());
        }
        return ModalResult::Cancel;
    };
    // The role has to be marked first, because the button opens the window that belongs to the
    // marked role.
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Representante);
    F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
    // The collected texts are printed with a failure, as they tell why the window did not open.
    EXPECT_TRUE(aberta) << mensagens.join(u'|').toStdString() << erros.join(u'|').toStdString();
}

// The viewing mode (the customer window's "Detalhes" sets it by name):
// read-only for an active entity, closing asks and checks nothing.
TEST_F(RepresentanteTest, ViewingModeIsReadOnly)
{
    abre(Vendedor)->Free();
    // Takes the factory registered for the role, the way another window would, without naming the
    // class.
    Form *w = JanelaDoPapel(PapelEntidade::Representante)(nullptr);
    // Set by name before Show, so the window can already prepare itself for viewing while it
    // opens.
    w->setProperty("SomenteConsulta", true);
    w->Show();
    auto *f = qobject_cast<TF_Entidade2_Representante *>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DBEdit1->ReadOnly());
    EXPECT_FALSE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->adrRecebe_comissao_equipe->isEnabled());
    // For an active agent this handler turns "&Grava" on. In viewing mode it must leave the button
    // off and the edits read-only.
    f->PageControl1Change(f->PageControl1);
    EXPECT_TRUE(f->DBEdit1->ReadOnly());
    EXPECT_FALSE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->B_Sair->Enabled());
    mensagens.clear();
    EXPECT_TRUE(f->Close());
    EXPECT_TRUE(mensagens.isEmpty());
}

// The customers page: active and excluded links, red rows, marks.
TEST_F(RepresentanteTest, CustomerListMarksExclusionAndReactivation)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    EXPECT_EQ(clientes(f), "7711,7716"); // one city, then by name
    // Row 0 is customer 7711. An invalid colour, as for row 1, means that the row has no colour of
    // its own.
    EXPECT_EQ(f->DBGrid3->OnRowTextColor(0), QColor(Qt::red));
    EXPECT_FALSE(f->DBGrid3->OnRowTextColor(1).isValid());
    EXPECT_TRUE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->b_Ativa->Enabled());
    marca(f, 7716);
    // Inverting flips each mark, so 0,1 becomes 1,0 and the second click brings the first state
    // back.
    f->btnInverterTodosImportar->Click();
    EXPECT_EQ(clientes(f, true), "7711:1,7716:0");
    f->btnInverterTodosImportar->Click();
    EXPECT_EQ(clientes(f, true), "7711:0,7716:1");
    f->b_SelecionarTodos->Click();
    EXPECT_EQ(clientes(f, true), "7711:1,7716:1");
    f->b_DesmarcarTodos->Click();
    EXPECT_EQ(clientes(f, true), "7711:0,7716:0");

    // Exclude the marked one: date and user stamped, it moves to "Excluído".
    marca(f, 7711);
    // With No the exclusion is dropped; the mark on 7711 stays, so the second click can use it.
    resposta = ModalResult::No;
    f->b_del_cliente->Click();
    EXPECT_EQ(clientes(f), "7711,7716");
    resposta = ModalResult::Yes;
    f->b_del_cliente->Click();
    EXPECT_EQ(clientes(f), "7716");
    // Link 7702 is the one of customer 7711. The row stays in the table, and its stamps are what
    // moves it to the other list.
    EXPECT_EQ(valor(QStringLiteral("SELECT usuario_exclusao || '|' || (data_exclusao::date = current_date) "
                                   "FROM kavro_fin.cliente_representante WHERE id_cliente_representante = 7702")),
              "ANA|true");
    // Switches the list to the excluded links. The buttons swap with it: adding and excluding go
    // off, reactivating comes on.
    f->RadioButton2->click();
    EXPECT_EQ(clientes(f), "7712,7711");
    EXPECT_FALSE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->b_del_cliente->Enabled());
    EXPECT_TRUE(f->b_Ativa->Enabled());
    marca(f, 7711);
    f->b_Ativa->Click();
    EXPECT_EQ(clientes(f), "7712");
    // Reactivating clears both stamps on the same link and adds no new one, so key 7702 is found
    // again.
    EXPECT_EQ(valor(QStringLiteral("SELECT coalesce(usuario_exclusao, '-') || '|' || (data_exclusao IS NULL) "
                                   "FROM kavro_fin.cliente_representante WHERE id_cliente_representante = 7702")),
              "-|true");
    f->RadioButton1->click();
    EXPECT_EQ(clientes(f), "7711,7716");
}

// The right to maintain agents is asked before every change of the links.
TEST_F(RepresentanteTest, CustomerActionsNeedTheRightToMaintainAgents)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    // Taken away while the window is open, so the right has to be asked at the click and not
    // remembered from the opening.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_rh.funcionario SET permite_incluir_agente = 0 WHERE username = 'ANA'"));
    bool abriu = false;
    janela = [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    };
    // With a customer marked, the exclusion cannot be refused for lack of a choice.
    marca(f, 7711);
    for (SpeedButton *b : {f->b_add_cliente, f->b_del_cliente}) {
        mensagens.clear();
        b->Click();
        EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("Usuário sem Permissão para efetuar manutenção dos Agentes")));
    }
    // The dialog must not open at all: the right is checked before it.
    EXPECT_FALSE(abriu);
    EXPECT_EQ(clientes(f), "7711,7716");
}

// "Todos": every unblocked customer of the agent's regions without a link
// (an excluded link counts); a second run links nobody more; a customer
// blocked ('B') is left out until a later release ('D').
TEST_F(RepresentanteTest, AddAllLinksEligibleCustomersOnce)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    // Customer 7714 is blocked before the first run, so that run may add 7201 alone. Desfaz
    // removes this row by its key.
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, tipo, codigo_cliente) "
                           "VALUES (779001, 'B', 7714)");
    adiciona(f, [](auto *) {});
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7716");
    // The release is a second row with a higher key; the block stays in the history.
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, tipo, codigo_cliente) "
                           "VALUES (779002, 'D', 7714)");
    adiciona(f, [](auto *) {});
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7714,7716");
    EXPECT_EQ(vinculos(Vendedor, false), "7712"); // excluded, not linked again
    // Everyone eligible is linked by now, so this run must change nothing.
    adiciona(f, [](auto *) {});
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7714,7716");
    EXPECT_EQ(clientes(f), "7714,7711,7716,7201"); // Campinas first
    // A sector without the customers' region links nobody.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_representante WHERE codigo_cliente = 7713")), "0");
}

// "Agente" copies the other agent's customers (excluded ones included) that
// lie in this agent's regions.
TEST_F(RepresentanteTest, AddFromAnotherAgentCopiesItsCustomersInOurRegions)
{
    TF_Entidade2_Representante *f = abre(Representante);
    adiciona(f, [](TF_Entidade2_Representante_Adiciona_Cliente *d) {
        // Switches to the "Agente" option, which brings its own code edit into play.
        d->RadioButton3->click();
        d->NumEdit3->SetText(QStringLiteral("7703"));
        // Leaving the edit looks the agent up and shows the name beside it.
        d->NumEdit3Exit(d->NumEdit3);
        EXPECT_EQ(d->Label3->Caption(), "VALTER COSTA");
    });
    // Agent 7703 contributes 7711, 7716 and the excluded 7712, which becomes an active link here.
    // Customer 7715 is not one of his, so it was already linked to this agent.
    EXPECT_EQ(vinculos(Representante), "7711,7712,7715,7716");
}

// The region, sector and agent options: their exit checks, their empty
// values at OK, and a region that links only its own customers.
TEST_F(RepresentanteTest, AddByRegionSectorOrAgentChecksTheCode)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    // A code of 0 counts as not given and has its own message, while a code that does not fit the
    // agent is called invalid. The agent's own code 7703 is invalid as a source too.
    const struct {
        int opcao; // 0 region, 1 sector, 2 agent
        const char *codigo;
        const char *mensagem;
        const char *nome;
    } casos[] = {
        {0, "0", "Região de Venda não Informada!", "-"},
        {0, "7202", "Região de Venda Inválida!", "-"},
        {1, "0", "Setor de Entrega não Informado!", "-"},
        {1, "9999", "Setor de Entrega Inválido!", "-"},
        {2, "0", "Agente não Informado!", "-"},
        {2, "7703", "Representante Inválido!", "-"},
        {2, "7253", "Representante Inválido!", "-"}, // serves 7202 only
        {2, "7251", nullptr, "CARLOS MENDES REPRESENTAÇÕES"},
        {1, "7701", nullptr, "SETOR CAPITAL"},
        {0, "7703", nullptr, "VALE DO PARAÍBA"},
    };
    for (const auto &c : casos) {
        mensagens.clear();
        QString nome;
        adiciona(f, [&](TF_Entidade2_Representante_Adiciona_Cliente *d) {
            // Three parallel arrays indexed by opcao let one table serve the three options.
            QRadioButton *radios[] = {d->RadioButton1, d->RadioButton2, d->RadioButton3};
            Edit *campos[] = {d->NumEdit1, d->NumEdit2, d->NumEdit3};
            Label *nomes[] = {d->Label1, d->Label2, d->Label3};
            radios[c.opcao]->click();
            EXPECT_TRUE(campos[c.opcao]->isEnabled());
            // This edit belongs to the single-customer option and must stay off while another one
            // is chosen.
            EXPECT_FALSE(d->NumEdit4->isEnabled());
            campos[c.opcao]->SetText(QLatin1String(c.codigo));
            try {
                (c.opcao == 0 ? d->NumEdit1Exit(d) : c.opcao == 1 ? d->NumEdit2Exit(d) : d->NumEdit3Exit(d));
            } catch (const Abort &) {
            }
            // The label is read while the dialog is still at hand. After a refused code it shows
            // "-".
            nome = nomes[c.opcao]->Caption();
        });
        // The refused cases meet the check twice, on leaving the edit and again at OK. Entry 0 is
        // the first of these messages.
        EXPECT_EQ(mensagens.value(0), c.mensagem ? QString::fromUtf8(c.mensagem) : QString()) << c.codigo;
        EXPECT_EQ(nome, QString::fromUtf8(c.nome)) << c.codigo;
    }
    // The last run linked the region 7703's unblocked customer; Carlos's customers
    // in Valter's regions came before (the sector 7701 ones were linked by then).
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7714,7716");
}

// "Cliente": the code is checked on leaving it and at OK; a customer of
// another region, one already linked and a blocked one are refused.
TEST_F(RepresentanteTest, AddOneCustomerChecksRegionLinkAndBlock)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    const struct {
        const char *codigo;
        const char *mensagem;
    } casos[] = {
        {"0", "Cliente não Informado!"},
        {"7715", "Cliente Inválido!"},
        {"7716", "Cliente já vinculado a este Agente!"},
        {"7712", "Cliente já vinculado a este Agente!"},
        {"7713", "Cliente bloqueado! Não pode ser vinculado ao Agente."},
    };
    for (const auto &c : casos) {
        mensagens.clear();
        // The exit handler is not called in these cases, so the message comes from the check made
        // at OK.
        adiciona(f, [&](TF_Entidade2_Representante_Adiciona_Cliente *d) {
            d->RadioButton5->click();
            d->NumEdit4->SetText(QLatin1String(c.codigo));
        });
        EXPECT_EQ(mensagens.value(0), QString::fromUtf8(c.mensagem)) << c.codigo;
        // Checked after every refusal, so that a link written in spite of the message is traced to
        // its case.
        EXPECT_EQ(vinculos(Vendedor), "7711,7716") << c.codigo;
    }
    adiciona(f, [&](TF_Entidade2_Representante_Adiciona_Cliente *d) {
        d->RadioButton5->click();
        d->NumEdit4->SetText(QStringLiteral("7714"));
        // In the accepted case the edit is left first, which looks up the customer's name.
        d->NumEdit4Exit(d->NumEdit4);
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("MERCADINHO SÃO JOSÉ LTDA"));
    });
    EXPECT_EQ(vinculos(Vendedor), "7711,7714,7716");
}

// The pocket password stays in the masked edit: the window never reads it
// (no query of it names it), no message of a refused save shows it, a typed
// one is written with the row and an untouched edit keeps the stored one.
TEST_F(RepresentanteTest, PocketPasswordNeverLeavesItsMaskedEdit)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    EXPECT_EQ(f->edtSenhaPocket->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->edtSenhaPocket->text(), QString());
    EXPECT_EQ(f->edtSenhaPocket->placeholderText(), QStringLiteral("(inalterada)"));
    // Goes through every query the window owns, so a query added later that names the column makes
    // this test fail.
    for (Query *q : f->findChildren<Query *>()) {
        EXPECT_FALSE(q->SQL.Text().contains(QStringLiteral("SENHA"), Qt::CaseInsensitive)) << q->objectName().toStdString();
    }
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    ASSERT_EQ(grava(f), QString());
    // The stored value is read over the admin connection, which sees the change after a commit.
    db->Commit();
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT senha_pocket FROM kavro_fin.representante WHERE id_entidade = 7703")),
              QStringLiteral("v4lt3r"));
    abre(Vendedor);
    f = F_Entidade2_Representante;
    f->edtSenhaPocket->setText(QStringLiteral("n0va"));
    // In Qt, setText does not emit textEdited, so the signal is sent by hand as typing would do.
    // The window turns "&Grava" on from it.
    emit f->edtSenhaPocket->textEdited(QStringLiteral("n0va"));
    EXPECT_TRUE(f->B_Grava->Enabled());
    ASSERT_EQ(grava(f), QString());
    // The edit is emptied once the value is stored, so what was typed does not stay in the window.
    EXPECT_EQ(f->edtSenhaPocket->text(), QString());
    db->Commit();
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT senha_pocket FROM kavro_fin.representante WHERE id_entidade = 7703")),
              QStringLiteral("n0va"));
    // The commits above survive the rollback, so the demo values are put back here.
    testsupport::execAdmin("UPDATE kavro_fin.representante SET senha_pocket = 'v4lt3r', desconto_promocional = 0 "
                           "WHERE id_entidade = 7703");

    // Gathers the texts of all refused saves, so they can be searched together at the end.
    QStringList todas;
    for (const auto &[coluna, v] : {std::pair{"NUMERO_CONTA", Variant(QStringLiteral("9.9.99"))},
                                    {"CODIGO_GERENTE", Variant(Representante)},
                                    {"NUMERO_CONTA", Variant(QStringLiteral("2.1.76"))}}) {
        abre(Vendedor);
        f = F_Entidade2_Representante;
        escreve(f, coluna, v);
        EXPECT_NE(grava(f), QString());
        todas << mensagens;
    }
    // A refused save does not carry a typed one either.
    f->edtSenhaPocket->setText(QStringLiteral("v4lt3r-digitada"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", Variant());
    try {
        f->GravaDados();
        ADD_FAILURE() << "saved without the team commission type";
    } catch (const std::exception &e) {
        // The exception's own text is kept as well, since a value could show up there and not in a
        // message box.
        todas << QString::fromUtf8(e.what());
    }
    for (const QString &m : todas)
        EXPECT_FALSE(m.contains(QStringLiteral("v4lt3r"))) << m.toStdString();
    // Three refused saves and one caught exception give at least four texts. Without this check
    // the search above would also pass on an empty list.
    EXPECT_GE(todas.size(), 4);
}

// --- Assignment lists ---------------------------------------------------------------------------

// Add-all: every row of the source the agent lacks, with the list's fixed
// values (cancelled price tables and inactive categories included); "No"
// adds nothing.
TEST_F(RepresentanteTest, AddAllTakesEveryMissingRowWithItsFixedValues)
{
    TF_Entidade2_Representante *f = abre(Representante);
    ListasRepresentante *l = f->Listas;
    // The expected texts spell out the fixed values. "7281:0:0:null" is a line with discount 0,
    // surcharge 0 and no main-line flag. "true:11" says that every species is there and that the
    // smallest and the largest minimum order are both 1. "true:5" says that all regions are there,
    // the five named ones among them.
    const struct {
        SpeedButton *botao;
        const char *pergunta;
        const char *conferencia; // the agent's rows after it
        const char *esperado;
    } casos[] = {
        {l->b_AdicionarTodasCatPedido, "Confirma a inclusão de todas as categorias?",
         "SELECT string_agg(sequencial_categoria_pedido || ':' || \"DEFAULT\", ',' ORDER BY sequencial_categoria_pedido) "
         "FROM kavro_ven.categoria_pedido_representante WHERE codigo_representante = 7704",
         "7261:0,7262:0,7263:0,7401:0,7402:0"},
        {l->b_AdicionarTodasLinhas, "Confirma a inclusão de todas as linhas?",
         "SELECT string_agg(sequencial_linha || ':' || desconto::int || ':' || acrescimo::int || ':' || "
         "coalesce(principal::text, 'null'), ',' ORDER BY sequencial_linha) FROM kavro_ven.linha_representante WHERE codigo_representante = 7704",
         "7281:0:0:null,7282:0:0:null"},
        {l->b_AdicionarTodasTabelas, "Confirma a inclusão de todas as tabelas de preço?",
         "SELECT (count(*) = (SELECT count(*) FROM kavro_ven.tabela_preco))::text || ':' || "
         "bool_or(sequencial_tabela_preco = 7152) FROM kavro_ven.tabela_preco_representante WHERE codigo_representante = 7704",
         "true:true"},
        {l->AdicinarTodasCondicoes, "Confirma a inclusão de todas as condições de pagamento?",
         "SELECT string_agg(sequencial_condicao_pagamento::text, ',' ORDER BY sequencial_condicao_pagamento) FROM kavro_ven.condicao_pagamento_repres "
         "WHERE codigo_representante = 7704",
         "7721,7722,7723"},
        {l->b_AdicinarTodasRegioes, "Confirma a inclusão de todas as regiões de venda?",
         "SELECT (count(*) = (SELECT count(*) FROM kavro_fin.regiao_venda))::text || ':' || "
         "count(DISTINCT sequencial_regiao_venda) FILTER (WHERE sequencial_regiao_venda IN (7151, 7201, 7202, 7703, 8161)) "
         "FROM kavro_fin.regiao_representante WHERE codigo_representante = 7704",
         "true:5"},
        {l->b_AdicinarTodasEspecies, "Confirma a inclusão de todas as espécies de pagamento?",
         "SELECT (count(*) = (SELECT count(*) FROM kavro_fin.especie_cobranca))::text || ':' || min(pedido_minimo)::int || "
         "max(pedido_minimo)::int FROM kavro_fin.especie_cobranca_repres WHERE codigo_representante = 7704",
         "true:11"},
        {l->b_AdicinarTodasCotas, "Confirma a inclusão de todas as cotas?",
         "SELECT string_agg(id_cota_venda::text, ',' ORDER BY id_cota_venda) FROM kavro_ven.cota_venda_representante "
         "WHERE codigo_representante = 7704",
         "7721,7722"},
    };
    for (const auto &c : casos) {
        // The agent may already hold rows of a list, so No is checked against the earlier state
        // and not against an empty one.
        const QString antes = valor(QString::fromUtf8(c.conferencia));
        resposta = ModalResult::No;
        mensagens.clear();
        c.botao->Click();
        EXPECT_EQ(mensagens.value(0), QString::fromUtf8(c.pergunta));
        EXPECT_EQ(valor(QString::fromUtf8(c.conferencia)), antes) << c.pergunta;
        resposta = ModalResult::Yes;
        c.botao->Click();
        // The same button is clicked a second time, now with Yes, and the whole list is compared,
        // so a missing or doubled row shows.
        EXPECT_EQ(valor(QString::fromUtf8(c.conferencia)), QString::fromUtf8(c.esperado)) << c.pergunta;
    }
    EXPECT_EQ(l->Q_Linha->RecordCount(), 2);
    // Valter already has line 7281: only 7282 comes, and the single add of a
    // price table offers only tables not cancelled.
    f = abre(Vendedor);
    resposta = ModalResult::Yes;
    f->Listas->b_AdicionarTodasLinhas->Click();
    // The old line keeps its main-line flag of 1, which shows that its row was not written again.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_linha || ':' || coalesce(principal::text, 'null'), ',' ORDER BY sequencial_linha) "
                    "FROM kavro_ven.linha_representante WHERE codigo_representante = 7703"),
              "7281:1,7282:null");
    // The look-up's own place is filled with the agent before it goes into %1. Qt's arg replaces
    // the lowest number first, so %2 is left open for the expression each check supplies.
    const QString oferta = QStringLiteral("SELECT %2 FROM (%1) t").arg(QString::fromUtf8(RepresentanteListasSQL::PesquisaTabelas).arg(7703));
    EXPECT_EQ(valor(oferta.arg(QStringLiteral("bool_or(\"SEQUENCIAL\" = 7201)::text || bool_or(\"SEQUENCIAL\" IN (7151, 7152))::text"))),
              "truefalse"); // 7151 linked, 7152 cancelled
    // Every table not cancelled has to be offered except 7151, the one this agent already has.
    EXPECT_EQ(valor(oferta.arg(QStringLiteral("count(*)"))),
              valor("SELECT count(*) FROM kavro_ven.tabela_preco WHERE coalesce(cancelado, 0) <> 1 AND sequencial_tabela_preco <> 7151"));
}

// The line editor: a code not registered or already linked is refused on
// leaving it; the same line on save is refused by the list; the row's own
// line is free when it is changed. Saving commits nothing.
TEST_F(RepresentanteTest, LineEditorRefusesLinkedLinesAndCommitsNothing)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    ListasRepresentante *l = f->Listas;
    // A commit would start another transaction with another number, so an equal number later
    // proves that the editor committed nothing.
    const qint64 transacao = IdTransacaoAtual();
    QStringList vistos;
    janela = [&](Form *w) {
        auto *e = qobject_cast<TF_Entidade2_Representante_Detalhe_Linha *>(w);
        EXPECT_NE(e, nullptr);
        if (!e)
            return ModalResult::Cancel;
        // "XX" does not exist and "L01" is already linked to this agent; both get the same message
        // on leaving the edit.
        for (const char *codigo : {"XX", "L01"}) {
            mensagens.clear();
            e->MainTable->FieldByName(QStringLiteral("CODIGO_LINHA")).SetAsString(QLatin1String(codigo));
            EXPECT_THROW(e->DBEdit1Exit(e->DBEdit1), Abort);
            vistos << mensagens.value(0);
        }
        // Forced past the exit: the list's own check on save.
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).SetAsInteger(7281);
        mensagens.clear();
        EXPECT_THROW(e->GravaDetalhe(), Abort);
        vistos << mensagens.value(0);
        e->MainTable->FieldByName(QStringLiteral("CODIGO_LINHA")).SetAsString(QStringLiteral("L02"));
        // Leaving the edit with a free code sets the line's key, which replaces the 7281 forced in
        // before. The row is later found under 7282.
        e->DBEdit1Exit(e->DBEdit1);
        e->MainTable->FieldByName(QStringLiteral("DESCONTO")).SetAsInteger(3);
        e->GravaDetalhe();
        return ModalResult::OK;
    };
    l->b_adiciona_linha->Click();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Linha não cadastrada ou já vinculada ao agente!"),
                                   QStringLiteral("Linha não cadastrada ou já vinculada ao agente!"),
                                   QStringLiteral("Linha já cadastrada!")}));
    EXPECT_EQ(valor("SELECT string_agg(sequencial_linha || ':' || desconto::int || ':' || coalesce(principal::text, 'null'), ',' "
                    "ORDER BY sequencial_linha) FROM kavro_ven.linha_representante WHERE codigo_representante = 7703"),
              "7281:5:1,7282:3:null");
    EXPECT_EQ(IdTransacaoAtual(), transacao);
    // Changing the discount of the stored line keeps its own line.
    ASSERT_TRUE(l->Q_Linha->Locate(QStringLiteral("SEQUENCIAL_LINHA"), 7281));
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_Representante_Detalhe_Linha *>(w);
        // The code is left unchanged, and the editor must not take the row for a duplicate of
        // itself.
        e->DBEdit1Exit(e->DBEdit1);
        e->MainTable->FieldByName(QStringLiteral("DESCONTO")).SetAsInteger(7);
        e->GravaDetalhe();
        return ModalResult::OK;
    };
    l->b_modifica_linha->Click();
    EXPECT_EQ(valor("SELECT desconto::int FROM kavro_ven.linha_representante WHERE sequencial_linha_representante = 7721"), "7");
    EXPECT_EQ(IdTransacaoAtual(), transacao);
    // A rollback has to take the added line away again, so the count of 1 below confirms that
    // nothing was committed.
    db->Rollback();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.linha_representante WHERE codigo_representante = 7703"), "1");
}

// A new agent: "Adiciona" stores the agent first, so the row carries its code.
TEST_F(RepresentanteTest, AddOnANewAgentStoresTheAgentFirst)
{
    TF_Entidade2_Representante *f = abre(SemAgente);
    // Adds two rows in one visit to the editor, the first stored by "Novo" and the second by the
    // final save.
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_Representante_Detalhe_Especie_Cobranca *>(w);
        e->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(7212);
        e->DBEdit1Exit(e->DBEdit1);
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "CARTEIRA CLIENTES");
        // "Novo" saves the row first (without a commit) and starts the next one.
        e->B_NovoClick(e->B_Novo);
        // Insert shows that "Novo" stored the first row and went on to an empty one, in the same
        // window.
        EXPECT_EQ(e->MainTable->State(), DataSetState::Insert);
        e->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(7213);
        e->GravaDetalhe();
        return ModalResult::OK;
    };
    f->Listas->b_adiciona_esp_pgto->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    // The agent's own row was written on the way, though the test did not save the window.
    EXPECT_EQ(gravado("codigo_representante", SemAgente), "7711");
    EXPECT_EQ(valor("SELECT codigo_representante FROM kavro_fin.especie_cobranca_repres "
                    "WHERE id_especie_cobranca = 7212"),
              "7711");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.especie_cobranca_repres WHERE codigo_representante = 7711"), "2");
    // The agent stays in edit after being stored, so work in the window can go on.
    EXPECT_EQ(f->qryRepresentante->State(), DataSetState::Edit);
}

// The duplicate checks of the region and species lists; an unknown species.
TEST_F(RepresentanteTest, DuplicateRegionAndSpeciesAreRefused)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    ListasRepresentante *l = f->Listas;
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_Representante_Detalhe_Regiao *>(w);
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_SETOR_VENDA")).SetAsInteger(7701);
        // Region 7201 is already linked to this agent. Leaving the edit accepts it, and the list
        // refuses it at the save.
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).SetAsInteger(7201);
        e->DBEdit2Exit(e->DBEdit2);
        EXPECT_THROW(e->GravaDetalhe(), Abort);
        // The refused row is still pending, so changing the region alone is enough for the second
        // save.
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).SetAsInteger(8161);
        e->GravaDetalhe();
        return ModalResult::OK;
    };
    mensagens.clear();
    l->b_adiciona_reg_venda->Click();
    EXPECT_EQ(mensagens.value(0), QStringLiteral("Região de venda já cadastrada!"));
    EXPECT_EQ(valor("SELECT string_agg(sequencial_regiao_venda::text, ',' ORDER BY sequencial_regiao_venda) FROM kavro_fin.regiao_representante "
                    "WHERE codigo_representante = 7703"),
              "7201,7703,8161");
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_Representante_Detalhe_Especie_Cobranca *>(w);
        // The two faults are caught at different points: an unknown species on leaving the edit, a
        // linked one at the save.
        e->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(99999);
        EXPECT_THROW(e->DBEdit1Exit(e->DBEdit1), Abort);
        e->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(7211);
        EXPECT_THROW(e->GravaDetalhe(), Abort);
        return ModalResult::Cancel;
    };
    mensagens.clear();
    l->b_adiciona_esp_pgto->Click();
    // The whole list is compared, so each refusal must have shown exactly one message, in this
    // order.
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Espécie Cobrança não Cadastrada !"),
                                      QStringLiteral("Espécie pagamento já cadastrada!")}));
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.especie_cobranca_repres WHERE codigo_representante = 7703"), "1");
}

// Payment conditions: one instalment without instalment rows; the look-up's
// code becomes the condition's key.
TEST_F(RepresentanteTest, PaymentConditionsCountOneInstalmentWithoutRows)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    resposta = ModalResult::Yes;
    f->Listas->AdicinarTodasCondicoes->Click();
    QStringList parcelas;
    DataSet *q = f->Listas->Q_Condicao_Pagamento;
    for (q->First(); !q->Eof(); q->Next())
        parcelas << q->FieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).AsString() + ":" +
                        q->FieldByName(QStringLiteral("QTDE_PARCELAS")).AsString();
    // Read as code and number of instalments: 306090 has three, while a condition without
    // instalment rows still counts as 1 and not 0.
    EXPECT_EQ(parcelas.join(u','), "1:1,30:1,306090:3");
}

// Order numbering: "Adiciona" off once a row is posted (written at once),
// on again after a delete and after a page change.
TEST_F(RepresentanteTest, OrderNumberingAddButtonStates)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    ListasRepresentante *l = f->Listas;
    EXPECT_TRUE(l->b_adiciona_pedidos->Enabled());
    // This list has no editor window. The button starts an insert in the query itself, and the
    // test fills in that row.
    l->b_adiciona_pedidos->Click();
    ASSERT_EQ(l->Q_Numeracao_Pedidos->State(), DataSetState::Insert);
    l->Q_Numeracao_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_GRUPO")).SetAsInteger(2);
    l->Q_Numeracao_Pedidos->FieldByName(QStringLiteral("VALOR_LIMITE")).SetAsInteger(1000);
    // The post alone has to write the row, as the query below finds it without a save of the
    // window.
    l->Q_Numeracao_Pedidos->Post();
    EXPECT_FALSE(l->b_adiciona_pedidos->Enabled());
    EXPECT_EQ(valor("SELECT string_agg(sequencial_grupo::text, ',' ORDER BY sequencial_grupo) FROM kavro_ven.pedido_controle_numero "
                    "WHERE codigo_representante = 7703"),
              "1,2");
    // The page change brings the button back although the new row is still there.
    f->PageControl1Change(f->PageControl1);
    EXPECT_TRUE(l->b_adiciona_pedidos->Enabled());
    // Turned off by hand, so that the check after the deletion shows the deletion turning it on
    // and not the page change before.
    l->b_adiciona_pedidos->SetEnabled(false);
    resposta = ModalResult::Yes;
    l->b_exclui_pedidos->Click();
    EXPECT_TRUE(l->b_adiciona_pedidos->Enabled());
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.pedido_controle_numero WHERE codigo_representante = 7703"), "1");
}

// A substitute must be an agent of type 'P' (its period may end before it
// starts); a payee must be a supplier.
TEST_F(RepresentanteTest, SubstituteAndPayeeRules)
{
    TF_Entidade2_Representante *f = abre(Gerente);
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_Representante_Detalhe_Suplente *>(w);
        e->MainTable->FieldByName(QStringLiteral("CODIGO_SUPLENTE")).SetAsInteger(Vendedor);
        // The salesman is refused on leaving the edit and again at the save, so the save does not
        // rely on the edit having been left.
        EXPECT_THROW(e->DBEdit1Exit(e->DBEdit1), Abort);
        EXPECT_THROW(e->Grava(), Abort);
        e->MainTable->FieldByName(QStringLiteral("CODIGO_SUPLENTE")).SetAsInteger(7706);
        e->DBEdit1Exit(e->DBEdit1);
        // The phone number shows that leaving the edit filled in the substitute's data.
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("FONE")).AsString(), "(11) 3333-0006");
        e->MainTable->FieldByName(QStringLiteral("DATA_INICIAL")).SetAsDateTime(DateTime::fromDate(2026, 3, 10));
        e->MainTable->FieldByName(QStringLiteral("DATA_FINAL")).SetAsDateTime(DateTime::fromDate(2026, 3, 1));
        e->Grava();
        return ModalResult::OK;
    };
    mensagens.clear();
    f->Listas->SpeedButton12->Click();
    EXPECT_EQ(mensagens.value(0), QStringLiteral("Suplente Inválido !"));
    EXPECT_EQ(valor("SELECT string_agg(codigo_suplente::text, ',') FROM kavro_fin.suplente WHERE codigo_representante = 7701"),
              "7706");
    // The window's own list must have been read again, so that the new substitute is shown.
    EXPECT_EQ(f->Listas->Q_Suplente->RecordCount(), 1);

    janela = [&](Form *w) {
        auto *e = static_cast<TF_CriterioPagamentoComissao *>(w);
        DataSet *q = e->MainTable;
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        q->FieldByName(QStringLiteral("PERCENTUAL_PAGAMENTO")).SetAsInteger(100);
        q->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsInteger(SemAgente);
        // Leaving the edit lets an entity through that is no supplier; the save is what refuses
        // it.
        e->DBEdit2Exit(e->DBEdit2);
        mensagens.clear();
        EXPECT_THROW(e->Grava(), Abort);
        EXPECT_EQ(mensagens.value(0), QStringLiteral("Entidade não cadastrada como Fornecedor!"));
        // Entity 7051 is a supplier, and the other values of the pending row are kept for the
        // second save.
        q->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsInteger(7051);
        e->DBEdit2Exit(e->DBEdit2);
        e->Grava();
        return ModalResult::OK;
    };
    f->Listas->b_AddPagamentoComissao->Click();
    // A single row shows that the refused attempt left nothing behind.
    EXPECT_EQ(valor("SELECT string_agg(id_entidade || ':' || percentual_pagamento::int, ',') "
                    "FROM kavro_fin.criterio_pagamento_comissao WHERE codigo_representante = 7701"),
              "7051:100");
    EXPECT_EQ(f->Q_PagamentoComissao->RecordCount(), 1);
    EXPECT_TRUE(db->InTransaction()); // the window goes on in a new transaction
}

// Every look-up of the window, its lists and the dialog runs for an agent
// and offers what the agent may still take.
TEST_F(RepresentanteTest, LookUpStatementsRunAndOfferWhatTheAgentLacks)
{
    namespace L = RepresentanteListasSQL;
    namespace R = RepresentanteSQL;
    // The %1 in a statement takes the agent. Some also have a %2, which is the line being edited
    // or the chosen sector.
    const struct {
        const char *sql;
        const char *oferecidos; // the first column's values, or empty to only run it
    } casos[] = {
        {L::PesquisaCategorias, "7262,7401,7402"}, // active ones Valter lacks
        {L::PesquisaLinhas, "CORTES BOVINOS,EMBUTIDOS"}, // %2 7281: its own line is free
        {L::PesquisaCondicoes, "1,306090"},
        {L::PesquisaSetores, ""},
        {L::PesquisaRegioes, "GRANDE SÃO PAULO"}, // sector 7701 (%2): 7151, as 7201 is linked
        {L::PesquisaEspecies, ""},
        {L::PesquisaCotas, "C-QT,C-VL"},
        {L::PesquisaEspeciesTitulo, ""}, {L::PesquisaEntidades, ""}, {L::PesquisaEmpresas, ""},
        {R::PesquisaTipoComissao, ""}, {R::PesquisaTipoComissaoEquipe, ""}, {R::PesquisaTipoFechamento, ""},
        {R::PesquisaConta, ""}, {R::PesquisaObjetoCusto, ""}, {R::PesquisaGerente, ""},
        {R::RegioesDoAgente, "7201,7703"}, {R::SetoresDoAgente, "7701,7702"},
        {R::OutrosAgentes, "7251,7252,7704"}, {R::ClientesSemVinculo, "7201,7713,7714"},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf8(c.sql);
        const QString sql = texto.contains(QStringLiteral("%2"))
                                ? texto.arg(7703).arg(c.sql == L::PesquisaLinhas ? 7281 : 7701)
                                : texto.arg(7703);
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(sql);
        // For the cases with an empty list of values this is the whole test: a statement that no
        // longer fits the tables throws here.
        ASSERT_NO_THROW(q.Open()) << c.sql;
        QStringList valores;
        for (q.First(); !q.Eof(); q.Next())
            valores << q.Fields(0).AsString();
        // Sorted as text, so the comparison does not depend on the order a statement returns, and
        // the expected values have to be written in text order as well.
        valores.sort();
        if (*c.oferecidos) {
            EXPECT_EQ(valores.join(u','), QString::fromUtf8(c.oferecidos)) << c.sql;
        }
    }
    Query suplentes(QStringLiteral("Data_Base"));
    suplentes.SQL.SetText(QString::fromUtf8(L::PesquisaSuplentes).arg(7701));
    // This statement takes its search word as a bound parameter, so it cannot go through the loop
    // above.
    suplentes.ParamByName(QStringLiteral("WordSearch")).SetAsString(QStringLiteral("PA"));
    suplentes.Open();
    ASSERT_EQ(suplentes.RecordCount(), 1);
    EXPECT_EQ(suplentes.Fields(0).AsString(), "7706");
}

// Deleting the agent's last region lets the window close under the
// company's region rule.
TEST_F(RepresentanteTest, DeletingTheLastRegionLetsTheWindowClose)
{
    TF_Entidade2_Representante *f = abre(Representante);
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 1 WHERE codigo_empresa = 1"));
    ListasRepresentante *l = f->Listas;
    resposta = ModalResult::Yes;
    f->PageControl1->SetActivePage(f->TabPreferencias);
    f->PageControl3->SetActivePage(f->TabRegioes);
    // Deleting the last region of a sector takes the sector out of this list, which is what ends
    // the loop.
    while (f->Q_Setor->RecordCount() > 0) {
        f->Q_Setor->First();
        // The regions shown belong to the current sector, so they are opened again after the move
        // to the first one.
        l->AbreRegioes();
        // Also keeps the loop from running on for ever: a sector without regions would give the
        // button nothing to delete.
        ASSERT_FALSE(l->Q_Regiao_Venda->IsEmpty());
        l->b_exclui_reg_venda->Click();
    }
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.regiao_representante WHERE codigo_representante = 7704"), "0");
    // Set by the deletions themselves; this flag is what lifts the region rule at closing.
    EXPECT_TRUE(f->Excluiu_Regiao_Representante);
    EXPECT_TRUE(f->Close()); // saved (Yes) with no region, but one was deleted here
}

// Single adds through their look-ups: only what the agent lacks (price
// tables not cancelled); the chosen row is written with the agent's code;
// the team takes any agent not yet a member.
TEST_F(RepresentanteTest, SingleAddsThroughTheirLookUps)
{
    TF_Entidade2_Representante *f = abre(Representante);
    ListasRepresentante *l = f->Listas;
    QStringList oferta;
    Variant escolha;
    // Plays the look-up window: it notes the codes on offer, then takes the row named by escolha,
    // or cancels when that is not offered. Both variables are captured by reference, so the test
    // sets escolha before a click and reads oferta after it.
    janela = [&](Form *w) {
        auto *p = qobject_cast<TF_PesquisaGlobal2_Class *>(w);
        EXPECT_NE(p, nullptr);
        if (!p)
            return ModalResult::Cancel;
        oferta.clear();
        Query *q = p->Query;
        for (q->First(); !q->Eof(); q->Next())
            oferta << q->Fields(1).AsString();
        // The offer is searched by its second column, so escolha holds what is shown there and not
        // the key that gets stored.
        if (!q->Locate(q->Fields(1).FieldName(), escolha)) {
            p->B_Cancela->Click();
            return ModalResult::Cancel;
        }
        p->B_OK->Click();
        return ModalResult::OK;
    };
    escolha = Variant(20); // "TABELA SUL" is cancelled: not offered
    l->b_adiciona_tab_preco->Click();
    EXPECT_FALSE(oferta.contains(QStringLiteral("20")));
    EXPECT_TRUE(oferta.contains(QStringLiteral("10")));
    escolha = Variant(10);
    l->b_adiciona_tab_preco->Click();
    EXPECT_EQ(valor("SELECT string_agg(sequencial_tabela_preco::text, ',') FROM kavro_ven.tabela_preco_representante "
                    "WHERE codigo_representante = 7704"),
              "7151");
    EXPECT_EQ(l->Q_Tabela_Preco->RecordCount(), 1);
    // The choice is still table 10, which is linked by now. The look-up is cancelled this time,
    // and the count must stay at 1.
    l->b_adiciona_tab_preco->Click(); // no longer offered
    EXPECT_FALSE(oferta.contains(QStringLiteral("10")));
    EXPECT_EQ(l->Q_Tabela_Preco->RecordCount(), 1);

    // Chosen by its description; the row that is stored carries the key 7722.
    escolha = Variant(QStringLiteral("30 DIAS"));
    l->b_adiciona_cond_pgto->Click();
    EXPECT_EQ(valor("SELECT string_agg(sequencial_condicao_pagamento::text, ',') FROM kavro_ven.condicao_pagamento_repres "
                    "WHERE codigo_representante = 7704"),
              "7722");

    // The team: "Fantasia" first, the code is the result.
    escolha = Variant(QStringLiteral("VALTER"));
    // Replaces the function above because the team's look-up is searched by its first column, and
    // a missing name is a failure here.
    janela = [&](Form *w) {
        auto *p = static_cast<TF_PesquisaGlobal2_Class *>(w);
        Query *q = p->Query;
        EXPECT_TRUE(q->Locate(q->Fields(0).FieldName(), escolha));
        p->B_OK->Click();
        return ModalResult::OK;
    };
    f->SpeedButton1->Click();
    EXPECT_EQ(valor("SELECT string_agg(codigo_vendedor::text, ',') FROM kavro_fin.agente_vendedor WHERE codigo_representante = 7704"),
              "7703");
    // The list shows the name that goes with the stored code, so it was read again after the
    // addition.
    EXPECT_EQ(f->Q_AgenteVendedor->FieldByName(QStringLiteral("NOME VENDEDOR")).AsString(), "VALTER");
    resposta = ModalResult::Yes;
    f->SpeedButton2->Click();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.agente_vendedor WHERE codigo_representante = 7704"), "0");
}

// Quotas ("OUTR" only): the grid's menu adds through the look-up (its
// sequential the result) and deletes.
TEST_F(RepresentanteTest, QuotasAreAddedAndDeletedThroughTheGridsMenu)
{
    abre(Vendedor)->Free();
    // Set before the window is created, so that the quotas query is already open when it is shown.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_fis.empresa SET ramo_atividade = 'OUTR' WHERE codigo_empresa = 1"));
    auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    ASSERT_TRUE(f->Listas->Q_Cota->Active());
    auto *menu = f->findChild<PopupMenu *>(QStringLiteral("PopupCotas"));
    ASSERT_NE(menu, nullptr);
    janela = [&](Form *w) {
        auto *p = static_cast<TF_PesquisaGlobal2_Class *>(w);
        Query *q = p->Query;
        EXPECT_TRUE(q->Locate(q->Fields(0).FieldName(), Variant(QStringLiteral("C-VL"))));
        p->B_OK->Click();
        return ModalResult::OK;
    };
    // Item 0 of the menu adds a quota and item 1 deletes the current one.
    menu->Items().at(0)->Click();
    EXPECT_EQ(valor("SELECT string_agg(id_cota_venda::text, ',') FROM kavro_ven.cota_venda_representante "
                    "WHERE codigo_representante = 7703"),
              "7722");
    ASSERT_EQ(f->Listas->Q_Cota->RecordCount(), 1);
    // The list shows the flag as a word, so the text is compared and not a number.
    EXPECT_EQ(f->Listas->Q_Cota->FieldByName(QStringLiteral("VOLUME_GERAL")).AsString(), "Sim");
    resposta = ModalResult::Yes;
    menu->Items().at(1)->Click();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.cota_venda_representante WHERE codigo_representante = 7703"), "0");
    f->Free();
}

// The grouping is written at once and committed; the company's grouping
// rule then lets the window close.
TEST_F(RepresentanteTest, GroupingIsWrittenAndCommittedAtOnce)
{
    TF_Entidade2_Representante *f = abre(Representante);
    EXPECT_EQ(f->rgTipoAgente->ItemIndex(), 0); // no row: "Atacado" shown
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET agrupamento_agente = 1 WHERE codigo_empresa = 1"));
    // Pending when the radio button is clicked, so the commit that follows has to deal with it.
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    f->rgTipoAgente->findChildren<QRadioButton *>().at(1)->click();
    // The commit ended the transaction the windows were working in. A new one has to be open, and
    // the agent's row back in edit, for the work to go on.
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(f->qryRepresentante->State(), DataSetState::Edit);
    EXPECT_TRUE(f->Close());
    // Committed: a rollback of what follows keeps it.
    db->Rollback();
    EXPECT_EQ(valor("SELECT tipo_agrupamento FROM kavro_ven.agrupamento_agente WHERE codigo_representante = 7704"), "1");
    // The pending discount survived the rollback too, so it was stored along with the grouping.
    EXPECT_EQ(valor("SELECT desconto_promocional FROM kavro_fin.representante WHERE id_entidade = 7704"), "1");
}

// Categories: an inactive one is refused by the list (the routine's
// message), a default one shows "Sim"; deleting from an empty list warns.
TEST_F(RepresentanteTest, CategoryEditorChecksTheCategory)
{
    TF_Entidade2_Representante *f = abre(Representante);
    ListasRepresentante *l = f->Listas;
    mensagens.clear();
    // This agent has no categories at the start, so the button finds nothing to delete.
    l->b_exclui_cat_pedido->Click();
    EXPECT_EQ(mensagens.value(0), QStringLiteral("Não existe nenhum registro para ser excluído!"));
    janela = [&](Form *w) {
        auto *e = static_cast<TF_Entidade2_RepresentanteCateg *>(w);
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7263);
        mensagens.clear();
        // Any kind of exception will do here; what counts is the message shown, checked next.
        EXPECT_ANY_THROW(e->Grava());
        EXPECT_EQ(mensagens.value(0), QStringLiteral("Atenção! Esta categoria está desativada!"));
        // The same editor goes on with an active category, so a refusal must leave the row open to
        // correction.
        e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7262);
        e->dbSequencialCategExit(e->dbSequencialCateg);
        // The editor's PADRAO becomes the stored column DEFAULT, which gives "7262:1" in the last
        // query and "Sim" in the list.
        e->MainTable->FieldByName(QStringLiteral("PADRAO")).SetAsInteger(1);
        e->Grava();
        return ModalResult::OK;
    };
    l->b_adiciona_cat_pedido->Click();
    ASSERT_EQ(l->Q_Categoria_Pedido->RecordCount(), 1);
    EXPECT_EQ(l->Q_Categoria_Pedido->FieldByName(QStringLiteral("DESCRICAO_DEFAULT")).AsString(), "Sim");
    EXPECT_TRUE(db->InTransaction());
    db->Rollback(); // the editor's save committed
    EXPECT_EQ(valor("SELECT sequencial_categoria_pedido || ':' || \"DEFAULT\" "
                    "FROM kavro_ven.categoria_pedido_representante WHERE codigo_representante = 7704"),
              "7262:1");
}

} // namespace
