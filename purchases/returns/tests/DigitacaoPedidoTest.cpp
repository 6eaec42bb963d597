#include "purchases/returns/U_DevolucaoDigitacaoPedido.h"
#include "purchases/returns/U_DevolucaoExportacaoProdutosManual.h"
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"
#include "purchases/returns/tests/U_DevolucaoMercadoria.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <functional>
#include <utility>

namespace {

using E = TF_DevolucaoDigitacaoPedido;

// A re-invoicing (kind 1) walked to the new-order page, the return recorded;
// the entry and the manual quantities are driven from the modal hook.
class DigitacaoPedidoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window) {
                if (janela)
                    janela(r.window);
                return ModalResult::OK;
            }
            mensagens << r.text;
            return (r.buttons & mbYesNo) == mbYesNo ? resposta : ModalResult::OK;
        });
        devolucao.DevolveItem(9161, 25, 10, 4, QStringLiteral("U"), 12.5, QStringLiteral("KG"));
        devolucao.DevolveItem(9162, 8, 5);
        devolucao.dados.Tipo = 1;
        devolucao.v_PlacaVeiculo = QStringLiteral("ABC1D23");
        devolucao.v_NumeroLacre = QStringLiteral("L-77");
        devolucao.v_SequencialTransportadora = 0;
        F = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(nullptr);
        F_DevolucaoMercadoriaAssistente = F;
        F->Show();
        F->CurrencyEdit1->SetText(QStringLiteral("1"));
        F->CurrencyEdit1Exit(F->CurrencyEdit1);
        F->SpeedButton14->Click();
        F->B_GerarPedido->Click();
        F->SpeedButton2->Click();
        mensagens.clear();
    }
    void TearDown() override
    {
        if (F)
            std::exchange(F, nullptr)->Free();
        F_DevolucaoMercadoriaAssistente = nullptr;
        hook_.reset();
        testsupport::execAdmin(
            "DELETE FROM kavro_fin.historico_bloqueio_cliente WHERE id_historico_bloqueio = 91690; "
            "DELETE FROM kavro_ven.devolucao_pedido_item WHERE sequencial_pedido = 9160; "
            "DELETE FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160; "
            "UPDATE kavro_ven.item_pedido SET quantidade_devolvida = NULL, desconto = 0, id_motivo_devolucao = NULL, "
            "tipo_devolucao = NULL WHERE numero_pedido = 9160");
        DataBaseTest::TearDown();
    }
    // The new order's header as the clerk types it.
    static void cabecalho(E &e)
    {
        const std::pair<const char *, int> valores[] = {
            {"CODIGO_CLIENTE", 9160},          {"CODIGO_REPRESENTANTE", 9160},        {"SEQUENCIAL_CATEGORIA_PEDIDO", 7261},
            {"NUMERO_TABELA", 916},            {"CODIGO_CONDICAO_PAGAMENTO", 30},     {"ID_ESPECIE_COBRANCA", 9160},
            {"CODIGO_ENTIDADE_CLIENTE", 9160}, {"CODIGO_ENTIDADE_REPRESENTANTE", 9161}, {"SEQUENCIAL_REGIAO_VENDA", 9160}};
        for (const auto &[coluna, valor] : valores)
            e.MainTable->FieldByName(QLatin1String(coluna)).SetAsInteger(valor);
    }
    // Runs the entry on a new order; Passos drives it while it is shown.
    void digita(const std::function<void(E &)> &Passos)
    {
        bool aberta = false;
        janela = [&](Form *w) {
            auto *e = qobject_cast<E *>(w);
            ASSERT_NE(e, nullptr);
            aberta = true;
            Passos(*e);
        };
        F->b_Pedido->Click();
        janela = nullptr;
        EXPECT_TRUE(aberta);
    }
    QString pedido() const { return QString::number(F->pedido, 'f', 0); }
    QString itens() { return valor("SELECT count(*) FROM kavro_ven.item_pedido WHERE numero_pedido = " + pedido()); }
    QString ligacoes()
    {
        return valor("SELECT count(*) FROM kavro_ven.devolucao_pedido_refaturado WHERE sequencial_pedido = " + pedido());
    }

    TF_DevolucaoMercadoria devolucao;
    TF_DevolucaoMercadoriaAssistente *F = nullptr;
    std::function<void(Form *)> janela;
    ModalResult resposta = ModalResult::Yes;
    std::unique_ptr<ScopedModalHook> hook_;
};

// Each exit of the header with what it says: the check's message, or none
// when the typed code stands.
TEST_F(DigitacaoPedidoTest, TheHeaderExitsSayWhyACodeIsRefused)
{
    digita([this](E &e) {
        cabecalho(e);
        const struct {
            const char *coluna;
            int valor;
            void (E::*saida)();
            const char *mensagem;
            const char *filtro = "";
        } casos[] = {
            {"CODIGO_ENTIDADE_CLIENTE", 9160, &E::DBEdit4Exit, ""},
            {"SEQUENCIAL_CATEGORIA_PEDIDO", 99999, &E::DBEdit3Exit,
             "Essa Categoria não pertence a este Cliente ou Representante!"},
            {"SEQUENCIAL_CATEGORIA_PEDIDO", 7261, &E::DBEdit3Exit, ""},
            {"NUMERO_TABELA", 999, &E::DBEdit5Exit, "Essa Tabela de Preço não pertence a este Representante!"},
            {"NUMERO_TABELA", 916, &E::DBEdit5Exit, ""},
            {"CODIGO_CONDICAO_PAGAMENTO", 999, &E::DBEdit6Exit,
             "Esta Condição de Pagamento não é autorizada para este Cliente!"},
            {"CODIGO_CONDICAO_PAGAMENTO", 30, &E::DBEdit6Exit, ""},
            {"ID_ESPECIE_COBRANCA", 9161, &E::DBEdit11Exit, "Essa Espécie de Pagamento não é desse Representante!"},
            {"ID_ESPECIE_COBRANCA", 9160, &E::DBEdit11Exit, ""},
            {"CODIGO_EQUIPE_VENDA", 917, &E::DBEdit1Exit,
             "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !", "E"},
            {"CODIGO_EQUIPE_VENDA", 916, &E::DBEdit1Exit, "", "E"},
            {"CODIGO_REPRESENTANTE", 9999, &E::DBEdit4Exit, "Esse Cliente não é desse Representante!"},
            {"CODIGO_REPRESENTANTE", 9160, &E::DBEdit4Exit, ""},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.coluna) + " " + std::to_string(c.valor));
            e.vFiltro_digitacao_pedido = QLatin1String(c.filtro);
            e.MainTable->FieldByName(QLatin1String(c.coluna)).SetAsInteger(c.valor);
            mensagens.clear();
            try {
                (e.*c.saida)();
            } catch (const Abort &) {
                // A refusal ends the exit silently.
            }
            EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(e.MainTable->FieldByName(QStringLiteral("NOME_FANTASIA_CLIENTE")).AsString(), QStringLiteral("BOM RETORNO"));
        EXPECT_EQ(e.MainTable->FieldByName(QStringLiteral("DESCRICAO_EQUIPE_VENDA")).AsString(), QString());

        // A customer whose newest block-history row blocks him.
        testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, "
                               "codigo_cliente) VALUES (91690, now(), 'B', 9160)");
        mensagens.clear();
        EXPECT_THROW(e.DBEdit4Exit(), Abort);
        EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"));

        // The agent look-up of a team the user does not have lists nobody, and breaks nothing.
        e.MainTable->FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).SetAsInteger(917);
        e.vFiltro_digitacao_pedido = QStringLiteral("E");
        Query q(*db);
        q.SQL.SetText(e.SqlPesquisa(e.DBEdit1));
        q.Open();
        EXPECT_TRUE(q.IsEmpty());
        e.MainTable->FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).SetAsInteger(916);
        q.Close();
        q.SQL.SetText(e.SqlPesquisa(e.DBEdit1));
        q.Open();
        EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("9161"));
        e.MainTable->FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).Clear();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The customer's exit fills what has a single answer (the only payment
// condition, the default species of the customer's own species, the
// customer's price table, which then cannot be changed), lets a customer
// unblocked after a block pass, and the agent's discount flags decide the
// discounts shown.
TEST_F(DigitacaoPedidoTest, TheCustomerBringsWhatHasASingleAnswer)
{
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.especie_cobranca_cliente (id_especie_cobranca_cliente, codigo_cliente, id_especie_cobranca,
            padrao) VALUES (91690, 9160, 9160, 1), (91691, 9160, 9161, 0);
        INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente) VALUES
            (91690, now() - interval '2 days', 'B', 9160), (91691, now() - interval '1 day', 'D', 9160);
        UPDATE kavro_fin.cliente SET sequencial_tabela_preco = 9160, permitir_desconto_especial = 1 WHERE codigo_cliente = 9160;
        UPDATE kavro_fin.representante SET desconto_promocional = 1, desconto_concedido = 0, desconto_especial = 2
         WHERE codigo_representante = 9160)");
    digita([this](E &e) {
        for (const auto &[coluna, valor] : {std::pair{"CODIGO_REPRESENTANTE", 9160}, {"CODIGO_ENTIDADE_REPRESENTANTE", 9161},
                                            {"DESCONTO_DUPLICATA", 3}, {"DESCONTO_ESPECIAL", 4}})
            e.MainTable->FieldByName(QLatin1String(coluna)).SetAsInteger(valor);
        e.MainTable->FieldByName(QStringLiteral("CODIGO_ENTIDADE_CLIENTE")).SetAsInteger(9160);
        mensagens.clear();
        e.DBEdit4Exit();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        const auto texto = [&e](const char *c) { return e.MainTable->FieldByName(QLatin1String(c)).AsString(); };
        EXPECT_EQ(QStringList({texto("CODIGO_CLIENTE"), texto("CODIGO_CONDICAO_PAGAMENTO"), texto("ID_ESPECIE_COBRANCA"),
                               texto("DESCRICAO_ESPECIE_COBRANCA"), texto("NUMERO_TABELA"), texto("DESCRICAO_TABELA_PRECO")})
                      .join(u'/'),
                  QStringLiteral("9160/30/9160/CARTEIRA DEVOLUÇÃO/916/TABELA LITORAL"));
        EXPECT_EQ(e.especie_pagamento_cliente, 1);
        EXPECT_FALSE(e.B_TabelaPreco->isEnabled());
        // Promotional only: the special flag is 2, not 1.
        EXPECT_TRUE(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabDescontos)));
        EXPECT_FALSE(e.DBDescontoPromocional->isHidden());
        EXPECT_TRUE(e.DBDescontoFinanceiro->isHidden());
        EXPECT_TRUE(e.DBDescontoEspecial->isHidden());
        EXPECT_EQ(texto("DESCONTO_DUPLICATA") + "/" + texto("DESCONTO_ESPECIAL"), QStringLiteral("0/0"));

        // No flag set: the tab goes and the discounts keep their values.
        testsupport::execAdmin("UPDATE kavro_fin.representante SET desconto_promocional = 0 WHERE codigo_representante = 9160");
        e.MainTable->FieldByName(QStringLiteral("DESCONTO_PROMOCIONAL")).SetAsInteger(5);
        e.Visualiza_Descontos();
        EXPECT_FALSE(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabDescontos)));
        EXPECT_EQ(texto("DESCONTO_PROMOCIONAL"), QStringLiteral("5"));
    });
    testsupport::execAdmin(R"(
        DELETE FROM kavro_fin.especie_cobranca_cliente WHERE id_especie_cobranca_cliente IN (91690, 91691);
        DELETE FROM kavro_fin.historico_bloqueio_cliente WHERE id_historico_bloqueio IN (91690, 91691);
        UPDATE kavro_fin.cliente SET sequencial_tabela_preco = NULL, permitir_desconto_especial = 0 WHERE codigo_cliente = 9160;
        UPDATE kavro_fin.representante SET desconto_promocional = 0, desconto_concedido = 0, desconto_especial = 0
         WHERE codigo_representante = 9160)");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Orders entered by sales team: a user who is an agent of type "R" gets
// himself as the new order's agent and cannot change it; a team that is not
// the user's is refused when the header is saved, and nothing is added.
TEST_F(DigitacaoPedidoTest, AnAgentTypingByTeamAndATeamThatIsNotTheUsers)
{
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET id_entidade = 9161 WHERE codigo_funcionario = 5101; "
                           "UPDATE kavro_ven.parametros SET filtro_digitacao_pedido = 'E' WHERE codigo_empresa = 1");
    digita([this](E &e) {
        const auto texto = [&e](const char *c) { return e.MainTable->FieldByName(QLatin1String(c)).AsString(); };
        EXPECT_EQ(texto("CODIGO_ENTIDADE_REPRESENTANTE") + "/" + texto("CODIGO_REPRESENTANTE") + "/" +
                      texto("NOME_FANTASIA_REPRESENTANTE"),
                  QStringLiteral("9161/9160/JOÃO PEREIRA"));
        EXPECT_TRUE(e.DBEdit1->ReadOnly());
        EXPECT_FALSE(e.b_representante->isEnabled());
        EXPECT_FALSE(e.Panel_Equipe->isHidden());
        EXPECT_TRUE(e.Panel_Regiao->isHidden());

        cabecalho(e);
        e.MainTable->FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).SetAsInteger(917);
        mensagens.clear();
        e.b_adiciona->Click();
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("O usuário \"")) &&
                    mensagens[0].contains(QStringLiteral("na Equipe de Venda informada ou a equipe de venda não existe.")))
            << mensagens[0].toStdString();
        EXPECT_EQ(itens(), QStringLiteral("0"));
        EXPECT_EQ(ligacoes(), QStringLiteral("0"));
        EXPECT_TRUE(e.b_adiciona->isEnabled());
        EXPECT_EQ(e.MainTable->State(), DataSetState::Insert);
    });
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET id_entidade = NULL WHERE codigo_funcionario = 5101; "
                           "UPDATE kavro_ven.parametros SET filtro_digitacao_pedido = NULL WHERE codigo_empresa = 1");
}

// The customer's credit position: the limits, what he owes (receivables and
// pre-dated cheques still standing) and the orders pending in the return's
// company, the order being typed left out.
TEST_F(DigitacaoPedidoTest, TheCustomersCreditPosition)
{
    testsupport::execAdmin(R"(
        UPDATE kavro_fin.cliente SET limite_credito = 5000, limite_pedido = 1000 WHERE codigo_cliente = 9160;
        INSERT INTO kavro_fin.cheque_pre (sequencial_cheque_pre, codigo_cliente, valor, vencimento, data_devolucao) VALUES
            (91690, 9160, 250, CURRENT_DATE + 10, NULL), (91691, 9160, 80, CURRENT_DATE - 10, CURRENT_DATE - 5),
            (91692, 9160, 999, CURRENT_DATE - 10, NULL);
        INSERT INTO kavro_fin.cliente_pedido_pendente (codigo_cliente, valor, codigo_empresa, sequencial_pedido) VALUES
            (9160, 300, 1, NULL), (9160, 200, 2, NULL), (9160, 100, 1, 9163))");
    EXPECT_EQ(valor("SELECT concat_ws('/', kavro_fin.pkg_cliente__pedidos_pendentes(9160, 0, 0), "
                    "kavro_fin.pkg_cliente__pedidos_pendentes(9160, 1, 0), kavro_fin.pkg_cliente__pedidos_pendentes(9160, 1, 9163))"),
              QStringLiteral("600.00/400.00/300.00"));
    digita([this](E &e) {
        cabecalho(e);
        e.DBEdit4Exit();
        EXPECT_EQ(QStringList({e.L_Situacao->Caption(), e.L_LimitePedido->Caption(), e.L_LimiteCredito->Caption(),
                               e.L_Debito->Caption(), e.L_Saldo->Caption()})
                      .join(u'/'),
                  // Owed: the grouping order 9171's receivable (875.00) and the cheques (330.00).
                  QStringLiteral("ATIVO DEVOLUÇÃO/1.000,00/5.000,00/1.205,00/3.395,00"));
    });
    testsupport::execAdmin(R"(
        UPDATE kavro_fin.cliente SET limite_credito = NULL, limite_pedido = NULL WHERE codigo_cliente = 9160;
        DELETE FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre IN (91690, 91691, 91692);
        DELETE FROM kavro_fin.cliente_pedido_pendente WHERE codigo_cliente = 9160)");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Adding the returned items again after a delete brings back only what is
// missing and keeps one link to the return; closing with a zero price asks
// once, and Yes leaves no order, item or link.
TEST_F(DigitacaoPedidoTest, ItemsAddedTwiceKeepOneLinkAndAZeroPriceCloseLeavesNothing)
{
    digita([this](E &e) {
        cabecalho(e);
        e.b_adiciona->Click();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(itens(), QStringLiteral("2"));
        EXPECT_EQ(ligacoes(), QStringLiteral("1"));
        EXPECT_FALSE(e.b_adiciona->isEnabled());
        // The unit item takes its boxes; the item without billing unit a zero price.
        EXPECT_EQ(valor("SELECT string_agg(codigo_produto || ':' || quantidade::float8 || ':' || tipo_unidade || ':' || "
                        "preco_unitario::float8, ' ' ORDER BY codigo_produto) FROM kavro_ven.item_pedido "
                        "WHERE numero_pedido = " + pedido()),
                  QStringLiteral("9161:4:U:12.5 9162:5:P:0"));
        e.SpeedButton4->Click();
        EXPECT_EQ(itens(), QStringLiteral("1"));
        EXPECT_TRUE(e.b_adiciona->isEnabled());
        e.b_adiciona->Click();
        EXPECT_EQ(itens(), QStringLiteral("2"));
        EXPECT_EQ(ligacoes(), QStringLiteral("1"));

        resposta = ModalResult::No;
        mensagens.clear();
        e.Close();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(mensagens.count(QStringLiteral("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido "
                                                 "será excluído. Deseja continuar?")),
                  1);
        EXPECT_EQ(itens(), QStringLiteral("2"));
        resposta = ModalResult::Yes;
        e.Close();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(itens(), QStringLiteral("0"));
    EXPECT_EQ(ligacoes(), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido = " + pedido()), QStringLiteral("0"));
}

// A saved order: its item prices checked against the table, the shipment
// made for the orders saved, the shipped quantities typed by hand; all of it
// in the returns process's transaction, so another session sees none of it
// and a cancelled return leaves nothing.
TEST_F(DigitacaoPedidoTest, ASavedOrderShipsAndStandsOnlyWithTheReturn)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_tabela_preco = 1");
    digita([this](E &e) {
        cabecalho(e);
        e.b_adiciona->Click();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        // Below the table's minimum (7.00 for 9162): refused with the value shown.
        DataSet &itens = *e.Q_Item_Pedido;
        ASSERT_TRUE(itens.Locate(QStringLiteral("CODIGO_PRODUTO"), Variant(9162)));
        if (itens.State() != DataSetState::Edit)
            itens.Edit();
        itens.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(6.99);
        mensagens.clear();
        EXPECT_THROW(itens.Post(), Abort);
        EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("Valor unitário não pode ser menor que 7,00 !"));
        itens.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(7.5);
        itens.Post();
        EXPECT_EQ(valor("SELECT preco_unitario::float8 || '/' || tipo_unidade FROM kavro_ven.item_pedido "
                        "WHERE codigo_produto = 9162 AND numero_pedido = " + pedido()),
                  QStringLiteral("7.5/P"));
        e.Memo1->setPlainText(QStringLiteral("Entregar pela manhã"));
        e.B_Grava->Click();
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_tabela_preco = 0");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const QString romaneio = valor("SELECT r.placa_veiculo || '/' || r.numero_lacre || '/' || r.observacoes || '/' || "
                                   "r.liberado FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r "
                                   "ON r.sequencial_romaneio = p.sequencial_romaneio WHERE p.sequencial_pedido = " + pedido());
    EXPECT_EQ(romaneio, QStringLiteral("ABC1D23/L-77/Entregar pela manhã/1"));
    EXPECT_EQ(valorAdmin("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido = " + pedido()), QStringLiteral("0"));

    // The shipped quantities, typed by hand for the order saved.
    F->SpeedButton15->Click();
    janela = [this](Form *w) {
        auto *m = qobject_cast<TF_DevolucaoExportacaoProdutosManual *>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->EditPedido->Text(), pedido());
        EXPECT_EQ(m->Label4->Caption(), QStringLiteral("MERCEARIA BOM RETORNO LTDA"));
        DataSet &q = *m->Q_Item_Pedido;
        ASSERT_EQ(q.RecordCount(), 2);
        q.First();
        q.Edit();
        q.FieldByName(QStringLiteral("quantidade_expedido")).SetAsFloat(12);
        q.FieldByName(QStringLiteral("quantidade_peso")).SetAsFloat(250.5);
        m->Close(); // the row being edited is saved
    };
    F->b_ExpManual->Click();
    janela = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT concat_ws('/', quantidade_expedido::float8, quantidade_peso::float8, "
                    "quantidade_faturar::float8) FROM kavro_ven.item_pedido WHERE codigo_produto = 9161 "
                    "AND numero_pedido = " + pedido()),
              QStringLiteral("12/250.5/12"));

    // A cancelled return leaves none of it.
    F->SpeedButton32->Click();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido = " + pedido()), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.romaneio WHERE observacoes = 'Entregar pela manhã'"),
              QStringLiteral("0"));
}

// "&Novo" saves the order and starts another for the same return; the
// shipment made on close takes every order saved through the entry.
TEST_F(DigitacaoPedidoTest, TheOrdersOfOneReturnShipTogether)
{
    QStringList pedidos;
    digita([&](E &e) {
        for (int i = 0; i < 2; ++i) {
            cabecalho(e);
            e.b_adiciona->Click();
            ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
            DataSet &itens = *e.Q_Item_Pedido;
            for (itens.First(); !itens.Eof(); itens.Next()) {
                if (itens.State() != DataSetState::Edit)
                    itens.Edit();
                itens.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(9);
                itens.Post();
                ASSERT_TRUE(itens.Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"),
                                         itens.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).Value()));
            }
            pedidos << pedido();
            if (i == 0) {
                e.B_Novo->Click();
                EXPECT_TRUE(e.b_adiciona->isEnabled());
                EXPECT_EQ(e.MainTable->State(), DataSetState::Insert);
                EXPECT_NE(pedido(), pedidos[0]);
            }
        }
        e.B_Grava->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(valor("SELECT count(DISTINCT sequencial_romaneio) || '/' || count(sequencial_romaneio) FROM kavro_ven.pedido "
                    "WHERE sequencial_pedido IN (" + pedidos.join(u',') + ")"),
              QStringLiteral("1/2"));
    EXPECT_EQ(valor("SELECT string_agg(preco_unitario::float8::text, ' ') FROM kavro_ven.item_pedido i "
                    "JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido WHERE p.sequencial_pedido IN (" +
                    pedidos.join(u',') + ")"),
              QStringLiteral("9 9 9 9"));
}

// The payables approval's view of an order: only "&Sair" accepts input,
// the order's items show, and closing removes nothing, not even an order
// with a zero price (the entry's close would have removed it).
TEST_F(DigitacaoPedidoTest, AnOrderShownReadOnlyChangesNothing)
{
    // In the return's transaction (which holds the order's items): undone with it.
    Query zera(*db);
    zera.SQL.SetText(QStringLiteral("UPDATE kavro_ven.item_pedido SET preco_unitario = 0 WHERE numero_pedido = 9160 "
                                    "AND sequencial_item = 2"));
    zera.ExecSQL();
    bool aberta = false;
    janela = [&](Form *w) {
        auto *e = qobject_cast<E *>(w);
        ASSERT_NE(e, nullptr);
        aberta = true;
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("NOME_FANTASIA_CLIENTE")).AsString(), QStringLiteral("BOM RETORNO"));
        EXPECT_EQ(e->Q_Item_Pedido->RecordCount(), 2);
        for (QWidget *c : std::initializer_list<QWidget *>{e->DBEdit4, e->DBEdit1, e->DBEdit5})
            EXPECT_TRUE(!c->isEnabled() || static_cast<DBEdit *>(c)->ReadOnly()) << c->objectName().toStdString();
        for (SpeedButton *b : {e->b_adiciona, e->b_Composicao, e->SpeedButton4, e->b_Cliente})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(e->B_Sair->isEnabled());
        // The item list is read-only, not dead: the clerk moves along its lines
        // and columns, and nothing goes into edit.
        EXPECT_TRUE(e->DBGrid1->isEnabled());
        EXPECT_TRUE(e->DBGrid1->ReadOnly());
        e->Q_Item_Pedido->Next();
        EXPECT_EQ(e->Q_Item_Pedido->RecNo(), 2);
        e->DBGrid1->SetSelectedIndex(5);
        e->DBGrid1->SetSelectedIndex(3);
        EXPECT_EQ(e->Q_Item_Pedido->State(), DataSetState::Browse);
        e->Close();
    };
    MostraPedidoDevolucaoSoLeitura(nullptr, 9160);
    janela = nullptr;
    EXPECT_TRUE(aberta);
    EXPECT_EQ(F_DevolucaoDigitacaoPedido, nullptr);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.item_pedido WHERE numero_pedido = 9160"), QStringLiteral("2"));
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido = 9160"), QStringLiteral("1"));
}

} // namespace
