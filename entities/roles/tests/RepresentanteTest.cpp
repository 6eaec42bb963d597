#include "entities/roles/JanelasPapeis.h"
#include "entities/roles/U_Entidade2_Representante.h"
#include "entities/roles/U_Entidade2_Representante_Adiciona_Cliente.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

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

class RepresentanteTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        InstalaJanelasPapeis();
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Window:
                return janela ? janela(r.window) : ModalResult::Cancel;
            case ModalRequest::Kind::Input:
                return ModalResult::Cancel;
            default:
                mensagens << r.text;
                return r.type == MsgDlgType::Confirmation ? resposta : ModalResult::OK;
            }
        });
    }
    void TearDown() override
    {
        hook_.reset();
        fecha();
        TF_PesquisaGlobal->Free();
        TF_PesquisaGlobal = nullptr;
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        RegistraJanelaPapel(PapelEntidade::Representante, {});
        // What the add-customers dialog and the grouping committed.
        testsupport::execAdmin("DELETE FROM kavro_fin.cliente_representante WHERE id_cliente_representante >= 100000");
        testsupport::execAdmin("DELETE FROM kavro_fin.historico_bloqueio_cliente WHERE id_historico_bloqueio >= 779000");
        testsupport::execAdmin("DELETE FROM kavro_ven.agrupamento_agente WHERE id_agrupamento_agente >= 100000");
        testsupport::execAdmin("UPDATE kavro_ven.agrupamento_agente SET tipo_agrupamento = 0 WHERE id_agrupamento_agente = 7701");
        DataBaseTest::TearDown();
    }

    // The entity window on the entity (its transaction open) and the agent
    // window over it; nothing is committed here, fecha rolls back.
    TF_Entidade2_Representante *abre(int entidade)
    {
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        mensagens.clear();
        return f;
    }
    void fecha()
    {
        if (F_Entidade2_Representante)
            F_Entidade2_Representante->Free();
        if (F_Entidade2_Detalhe) {
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    static void escreve(TF_Entidade2_Representante *f, const char *coluna, const Variant &v)
    {
        if (!f->Editando())
            f->qryRepresentante->Edit();
        if (v.isNull())
            f->qryRepresentante->FieldByName(QLatin1String(coluna)).Clear();
        else
            f->qryRepresentante->FieldByName(QLatin1String(coluna)).SetValue(v);
    }
    static QString campo(TF_Entidade2_Representante *f, const char *coluna)
    {
        return f->qryRepresentante->FieldByName(QLatin1String(coluna)).AsString();
    }
    // Saves; the last message shown when refused (empty when saved).
    QString grava(TF_Entidade2_Representante *f)
    {
        mensagens.clear();
        try {
            f->GravaDados();
            return {};
        } catch (const Abort &) {
            return mensagens.value(mensagens.size() - 1, QStringLiteral("(sem mensagem)"));
        }
    }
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
        q->First();
        return l.join(u',');
    }
    static void marca(TF_Entidade2_Representante *f, int cliente)
    {
        DataSet *q = f->Q_Cliente_Representante;
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_CLIENTE"), cliente));
        q->Edit();
        q->FieldByName(QStringLiteral("SELECAO")).SetAsInteger(1);
        q->Post();
    }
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
        janela = [&](Form *w) {
            auto *d = qobject_cast<TF_Entidade2_Representante_Adiciona_Cliente *>(w);
            EXPECT_NE(d, nullptr);
            if (!d)
                return ModalResult::Cancel;
            d->FormShow(d);
            escolhe(d);
            d->B_OK->Click();
            return ModalResult::OK;
        };
        f->b_add_cliente->Click();
        janela = {};
    }

    ModalResult resposta = ModalResult::Yes;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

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
    EXPECT_EQ(RecusaPercentualPagamento({10000, 10000, 10000}), QString()); // 60 + 40, and 100 of another company
    EXPECT_EQ(RecusaPercentualPagamento({}), QString());
    EXPECT_EQ(RecusaPercentualPagamento({9000, 9000}), QStringLiteral("O Percentual Pagamento não pode ser menor que 100%"));
    EXPECT_EQ(RecusaPercentualPagamento({10000, 10001}), QStringLiteral("O Percentual Pagamento não pode ser maior que 100%"));
}

// A new agent: the radios show its defaults without a row; the first tick
// makes the row with the new-row values; the save gives it the entity's
// code, its data and one role link, a second save no second link.
TEST_F(RepresentanteTest, NewAgentTakesItsDefaultsOnTheFirstTickAndTheEntitysCode)
{
    TF_Entidade2_Representante *f = abre(SemAgente);
    EXPECT_TRUE(f->qryRepresentante->IsEmpty());
    EXPECT_EQ(f->dbrgTipoAgente->ItemIndex(), 3); // "Representante"
    EXPECT_FALSE(f->B_Grava->Enabled());
    f->findChild<DBCheckBox *>(QStringLiteral("cbVendaBalcao"))->click();
    ASSERT_EQ(f->qryRepresentante->State(), DataSetState::Insert);
    EXPECT_TRUE(f->B_Grava->Enabled());
    for (const auto &[coluna, esperado] : {std::pair{"BLOQUEIO_AUTOMATICO", "1"}, {"VERIFICA_LIMITE_CREDITO", "1"},
                                           {"PERCENTUAL_LIMITE_PEDIDO", "20"}, {"BASE_COMISSAO_SUPERVISOR", "C"},
                                           {"TIPO_AGENTE", "R"}, {"VENDA_PADRAO", "BA"}, {"VENDA_BALCAO", "1"},
                                           {"RECEBE_COMISSAO_EQUIPE", "0"}})
        EXPECT_EQ(campo(f, coluna), QLatin1String(esperado)) << coluna;
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("codigo_representante", SemAgente), "7711");
    EXPECT_EQ(gravado("razao_social || '|' || tipo_pessoa || '|' || cgc_cpf", SemAgente),
              "NOVO AGENTE SEM CADASTRO|F|777.711.013-64");
    EXPECT_EQ(gravado("percentual_limite_pedido::int || '|' || bloqueio_automatico || base_comissao_supervisor", SemAgente),
              "20|1C");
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
    auto escolhe = [&](int indice) {
        mensagens.clear();
        f->dbrgTipoAgente->findChildren<QRadioButton *>().at(indice)->click();
    };
    escolhe(2); // "Vendedor"
    EXPECT_TRUE(mensagens.value(0).contains(QStringLiteral("\"Recebe Comissão por Equipe\" estiver marcado")));
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "G");
    EXPECT_EQ(f->dbrgTipoAgente->ItemIndex(), 0);
    // The tick cleared by hand, the team type still there: the second message.
    f->qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).SetAsInteger(0);
    escolhe(2);
    EXPECT_TRUE(mensagens.value(0).contains(QStringLiteral("\"Tipo Comissão\" do grupo")));
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "G");
    // Unticking drops the team type at once; then the type changes and the group goes.
    f->qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).SetAsInteger(1);
    f->adrRecebe_comissao_equipe->Reload();
    f->adrRecebe_comissao_equipe->click();
    EXPECT_TRUE(f->qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE")).IsNull());
    EXPECT_FALSE(f->DBEdit7->isEnabled());
    escolhe(2);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(campo(f, "TIPO_AGENTE"), "V");
    EXPECT_TRUE(grupo->isHidden());
    EXPECT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("tipo_agente || recebe_comissao_equipe || coalesce(id_tipo_comissao_equipe::text, '-')", Gerente), "V0-");
}

// Team commission needs a type, of method 'S'; a team type needs the tick.
TEST_F(RepresentanteTest, TeamCommissionTypeMustUseTheStandardMethod)
{
    TF_Entidade2_Representante *f = abre(Supervisor);
    escreve(f, "RECEBE_COMISSAO_EQUIPE", 1);
    EXPECT_EQ(grava(f), QStringLiteral("É necessário informar o Tipo de Comissão referente a Comissão por Equipe!"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 7702); // method 'R'
    f->DBEdit7Exit(f->DBEdit7);
    EXPECT_EQ(campo(f, "DESCRICAO_TIPO_COMISSAO_EQUIPE"), "REPASSE EQUIPE");
    EXPECT_TRUE(grava(f).startsWith(QStringLiteral("O Tipo Comissão por Equipe informado não é do Tipo Método Apuração Padrão!")));
    EXPECT_EQ(f->qryRepresentante->State(), DataSetState::Edit);
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 7703); // method 'S'
    EXPECT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("recebe_comissao_equipe || '|' || id_tipo_comissao_equipe", Supervisor), "1|7703");
    escreve(f, "RECEBE_COMISSAO_EQUIPE", 0);
    EXPECT_EQ(grava(f), QStringLiteral("É necessário marcar o parâmetro \"Recebe Comissão por Equipe\" quando o \"Tipo "
                                       "Comissão\" for informado!"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", 99999);
    mensagens.clear();
    EXPECT_THROW(f->DBEdit7Exit(f->DBEdit7), Abort);
    EXPECT_EQ(mensagens.value(0), QStringLiteral("Tipo de Comissão não Cadastrado !"));
}

// The manager must be a supervisor or manager (the agent itself may be its own).
TEST_F(RepresentanteTest, ManagerMustBeASupervisorOrManager)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    const QString recusa = QStringLiteral("ATENÇÃO: O Gerente deve ser um Agente do Tipo \"Supervisor\" ou \"Gerente\"");
    const struct {
        Variant gerente;
        QString esperado;
        const char *nome;
    } casos[] = {{Representante, recusa, ""}, {Vendedor, recusa, ""}, {Supervisor, {}, "SUELI PRADO"},
                 {Gerente, {}, "GERALDO NUNES"}, {Variant(), {}, ""}};
    for (const auto &c : casos) {
        escreve(f, "CODIGO_GERENTE", c.gerente);
        f->dbdtCODIGO_GERENTEExit(f->dbdtCODIGO_GERENTE);
        EXPECT_EQ(f->lblGerente->Caption(), QString::fromUtf8(c.nome)) << c.gerente.toString().toStdString();
        EXPECT_EQ(grava(f), c.esperado) << c.gerente.toString().toStdString();
    }
}

// The account number: unknown, inactive, synthetic refused; a last-level
// account gives its key; no number, no account.
TEST_F(RepresentanteTest, AccountNumberMustBeAnActiveLastLevelAccount)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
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
        if (c.codigo)
            EXPECT_EQ(gravado("coalesce(codigo_conta_contabil::text, '<null>')", Vendedor), QLatin1String(c.codigo)) << c.numero;
    }
}

// Changing the commission type stamps date and user at every save of the
// window while it differs from the one shown; a new window stamps nothing.
TEST_F(RepresentanteTest, CommissionTypeChangeStampsDateAndUser)
{
    TF_Entidade2_Representante *f = abre(Representante);
    EXPECT_EQ(f->tipoComissaoAnterior, 7704);
    escreve(f, "ID_TIPO_COMISSAO", 7701);
    f->DBEdit1Exit(f->DBEdit1);
    EXPECT_EQ(campo(f, "DESCRICAO_TIPO_COMISSAO"), QStringLiteral("PADRÃO 3%"));
    EXPECT_EQ(f->Q_Tipo_Comissao->FieldByName(QStringLiteral("FATURAMENTO")).AsInteger(), 50);
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("usuario_altera_tipo_comissao || '|' || (data_alteracao_tipo_comissao IS NOT NULL)", Representante),
              "ANA|true");
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_fin.representante SET usuario_altera_tipo_comissao = NULL, "
                                     "data_alteracao_tipo_comissao = NULL WHERE id_entidade = 7704"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    escreve(f, "USUARIO_ALTERA_TIPO_COMISSAO", Variant());
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("coalesce(usuario_altera_tipo_comissao, '-')", Representante), "ANA");
    // Reopened on the stored type: a save without a type change stamps nothing.
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_fin.representante SET usuario_altera_tipo_comissao = NULL "
                                     "WHERE id_entidade = 7704"));
    f->Free();
    f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    EXPECT_EQ(f->tipoComissaoAnterior, 7701);
    escreve(f, "DESCONTO_PROMOCIONAL", 0);
    ASSERT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("coalesce(usuario_altera_tipo_comissao, '-')", Representante), "-");
}

// Closing: each company's payment percentages must total 100.
TEST_F(RepresentanteTest, PaymentCriteriaMustTotalOneHundredPerCompanyToClose)
{
    const struct {
        const char *preparo;
        bool fecha;
        const char *mensagem;
    } casos[] = {
        {"INSERT INTO kavro_fin.criterio_pagamento_comissao VALUES (7790, 7703, NULL, 100, 7703, 2)", true, nullptr},
        {"UPDATE kavro_fin.criterio_pagamento_comissao SET percentual_pagamento = 30 WHERE id_criterio_pagamento_comissao = 7702",
         false, "O Percentual Pagamento não pode ser menor que 100%"},
        {"UPDATE kavro_fin.criterio_pagamento_comissao SET percentual_pagamento = 50 WHERE id_criterio_pagamento_comissao = 7702",
         false, "O Percentual Pagamento não pode ser maior que 100%"},
        {"DELETE FROM kavro_fin.criterio_pagamento_comissao WHERE codigo_representante = 7703", true, nullptr},
    };
    for (const auto &c : casos) {
        abre(Vendedor)->Free();
        db->ExecuteDirect(QString::fromUtf8(c.preparo));
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        mensagens.clear();
        EXPECT_EQ(f->Close(), c.fecha) << c.preparo;
        EXPECT_EQ(mensagens.value(0), c.mensagem ? QString::fromUtf8(c.mensagem) : QString()) << c.preparo;
        f->Free();
    }
}

// With the company's region rule, an agent saved in the window must have a
// sector with a region to close, unless a region was deleted meanwhile; an
// agent left unchanged is not checked (a page change enables no save).
TEST_F(RepresentanteTest, RegionRuleAtClosing)
{
    TF_Entidade2_Representante *f = abre(Filial);
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 1 WHERE codigo_empresa = 1"));
    f->PageControl1->SetActivePage(f->TabPreferencias);
    f->PageControl1Change(f->PageControl1);
    EXPECT_FALSE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->Close());
    f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
    f->Show();
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    f->PageControl1Change(f->PageControl1);
    EXPECT_TRUE(f->B_Grava->Enabled());
    mensagens.clear();
    resposta = ModalResult::Yes;
    EXPECT_FALSE(f->Close());
    EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("Deseja gravar os dados?|É necessário o Agente possuir um Setor/Região de Venda!!!"));
    EXPECT_EQ(gravado("desconto_promocional", Filial), "1");
    f->Excluiu_Regiao_Representante = true;
    EXPECT_TRUE(f->Close());
    // An agent with a region closes.
    f = abre(Vendedor);
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 1, agrupamento_agente = 1 "
                                     "WHERE codigo_empresa = 1"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    EXPECT_TRUE(f->Close());
    // The grouping rule: an agent without grouping stays open.
    f = abre(Representante);
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_ven.parametros SET regiao_venda_agente = 0, agrupamento_agente = 1 "
                                     "WHERE codigo_empresa = 1"));
    escreve(f, "DESCONTO_PROMOCIONAL", 1);
    mensagens.clear();
    EXPECT_FALSE(f->Close());
    EXPECT_EQ(mensagens.value(1), QStringLiteral("É necessário definir o Tipo do Agente (Atacado ou Varejo)!!!"));
}

// The pages by the company's line of business; the order-increase limit
// only for users allowed to see it, kept and saved either way.
TEST_F(RepresentanteTest, PagesAndTheOrderIncreaseLimitFollowTheCompanyAndTheUser)
{
    const struct {
        const char *ramo;
        bool equipe, cotas;
    } casos[] = {{"AGRI", true, false}, {"OUTR", false, true}, {"Agronegócio", false, false}};
    for (const auto &c : casos) {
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
        abre(SemAgente)->Free();
        db->ExecuteDirect(QStringLiteral("UPDATE kavro_rh.funcionario SET visualiza_perc_limite_pedido = %1 WHERE username = 'ANA'")
                              .arg(ve));
        auto *f = Form::CreateForm<TF_Entidade2_Representante>(nullptr);
        f->Show();
        EXPECT_EQ(f->gbAcrescimo->parentWidget()->isHidden(), ve != 1);
        escreve(f, "DESCONTO_PROMOCIONAL", 1);
        ASSERT_EQ(grava(f), QString());
        EXPECT_EQ(gravado("percentual_limite_pedido::int", SemAgente), "20");
        f->Free();
    }
}

// The viewing mode (the customer window's "Detalhes" sets it by name):
// read-only for an active entity, closing asks and checks nothing.
TEST_F(RepresentanteTest, ViewingModeIsReadOnly)
{
    abre(Vendedor)->Free();
    Form *w = JanelaDoPapel(PapelEntidade::Representante)(nullptr);
    w->setProperty("SomenteConsulta", true);
    w->Show();
    auto *f = qobject_cast<TF_Entidade2_Representante *>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DBEdit1->ReadOnly());
    EXPECT_FALSE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->adrRecebe_comissao_equipe->isEnabled());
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
    EXPECT_EQ(f->DBGrid3->OnRowTextColor(0), QColor(Qt::red));
    EXPECT_FALSE(f->DBGrid3->OnRowTextColor(1).isValid());
    EXPECT_TRUE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->b_Ativa->Enabled());
    marca(f, 7716);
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
    resposta = ModalResult::No;
    f->b_del_cliente->Click();
    EXPECT_EQ(clientes(f), "7711,7716");
    resposta = ModalResult::Yes;
    f->b_del_cliente->Click();
    EXPECT_EQ(clientes(f), "7716");
    EXPECT_EQ(valor(QStringLiteral("SELECT usuario_exclusao || '|' || (data_exclusao::date = current_date) "
                                   "FROM kavro_fin.cliente_representante WHERE id_cliente_representante = 7702")),
              "ANA|true");
    f->RadioButton2->click();
    EXPECT_EQ(clientes(f), "7712,7711");
    EXPECT_FALSE(f->b_add_cliente->Enabled());
    EXPECT_FALSE(f->b_del_cliente->Enabled());
    EXPECT_TRUE(f->b_Ativa->Enabled());
    marca(f, 7711);
    f->b_Ativa->Click();
    EXPECT_EQ(clientes(f), "7712");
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
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_rh.funcionario SET permite_incluir_agente = 0 WHERE username = 'ANA'"));
    bool abriu = false;
    janela = [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    };
    marca(f, 7711);
    for (SpeedButton *b : {f->b_add_cliente, f->b_del_cliente}) {
        mensagens.clear();
        b->Click();
        EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("Usuário sem Permissão para efetuar manutenção dos Agentes")));
    }
    EXPECT_FALSE(abriu);
    EXPECT_EQ(clientes(f), "7711,7716");
}

// "Todos": every unblocked customer of the agent's regions without a link
// (an excluded link counts); a second run links nobody more; a customer
// blocked ('B') is left out until a later release ('D').
TEST_F(RepresentanteTest, AddAllLinksEligibleCustomersOnce)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, tipo, codigo_cliente) "
                           "VALUES (779001, 'B', 7714)");
    adiciona(f, [](auto *) {});
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7716");
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, tipo, codigo_cliente) "
                           "VALUES (779002, 'D', 7714)");
    adiciona(f, [](auto *) {});
    EXPECT_EQ(vinculos(Vendedor), "7201,7711,7714,7716");
    EXPECT_EQ(vinculos(Vendedor, false), "7712"); // excluded, not linked again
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
        d->RadioButton3->click();
        d->NumEdit3->SetText(QStringLiteral("7703"));
        d->NumEdit3Exit(d->NumEdit3);
        EXPECT_EQ(d->Label3->Caption(), "VALTER COSTA");
    });
    EXPECT_EQ(vinculos(Representante), "7711,7712,7715,7716");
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
        adiciona(f, [&](TF_Entidade2_Representante_Adiciona_Cliente *d) {
            d->RadioButton5->click();
            d->NumEdit4->SetText(QLatin1String(c.codigo));
        });
        EXPECT_EQ(mensagens.value(0), QString::fromUtf8(c.mensagem)) << c.codigo;
        EXPECT_EQ(vinculos(Vendedor), "7711,7716") << c.codigo;
    }
    adiciona(f, [&](TF_Entidade2_Representante_Adiciona_Cliente *d) {
        d->RadioButton5->click();
        d->NumEdit4->SetText(QStringLiteral("7714"));
        d->NumEdit4Exit(d->NumEdit4);
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("MERCADINHO SÃO JOSÉ LTDA"));
    });
    EXPECT_EQ(vinculos(Vendedor), "7711,7714,7716");
}

// The pocket password stays in the masked edit: no list or look-up reads
// it, and no message of a refused save shows it.
TEST_F(RepresentanteTest, PocketPasswordNeverLeavesItsMaskedEdit)
{
    TF_Entidade2_Representante *f = abre(Vendedor);
    EXPECT_EQ(f->DBEdit_SenhaPocket->echoMode(), QLineEdit::Password);
    for (Query *q : f->findChildren<Query *>())
        if (q != f->qryRepresentante)
            EXPECT_FALSE(q->SQL.Text().contains(QStringLiteral("SENHA"), Qt::CaseInsensitive)) << q->objectName().toStdString();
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
    // A database refusal of the save does not carry it either.
    escreve(f, "SENHA_POCKET", QStringLiteral("v4lt3r-muito-longa-para-a-coluna-x"));
    escreve(f, "ID_TIPO_COMISSAO_EQUIPE", Variant());
    try {
        f->GravaDados();
        ADD_FAILURE() << "saved a password longer than its column";
    } catch (const std::exception &e) {
        todas << QString::fromUtf8(e.what());
    }
    for (const QString &m : todas)
        EXPECT_FALSE(m.contains(QStringLiteral("v4lt3r"))) << m.toStdString();
    EXPECT_GE(todas.size(), 4);
}

} // namespace
