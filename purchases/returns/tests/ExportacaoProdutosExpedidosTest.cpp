#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"
#include "purchases/returns/U_ExportacaoProdutosExpedidos.h"
#include "purchases/returns/tests/U_DevolucaoMercadoria.h"

#include "foundation/ExportacaoProdutosExpedidos.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QItemSelectionModel>

#include <functional>
#include <string>

// The box transfer between two databases: this test's own and a second copy
// of the template (the other site), which the link MASTER is pointed at.
//
// Products (both sites): A 918601, B 918602, the kit 918603 made of A, and
// C 918604 in a group of similar products.
// Here: origin 918610 (items A and B; boxes C1 and C2 of A, C3 of B),
// destination 918620 (item A only), destination 918630 (A and B), origin
// 918670 with the kit (a box of A) and destination 918680 with the kit and
// one box, origin 918690 with the similar product C.
// At the other site: destination 918640 (A and B), origin 918650 (boxes R1 of
// A and R2 of B), destination 918660 (A and B).

namespace {

using TransferenciaCaixas::Lugar;

std::string bancoMaster()
{
    return testsupport::databaseName() + "_master";
}

const char *const Produtos =
    "INSERT INTO kavro_ven.produto (codigo_produto, descricao, sequencial_produto) VALUES"
    "  (918601, 'PRODUTO A', 918601), (918602, 'PRODUTO B', 918602), (918603, 'KIT A', 918603),"
    "  (918604, 'PRODUTO C', 918604);"
    "UPDATE kavro_ven.produto SET romaneio_composicao = 1 WHERE codigo_produto = 918603;"
    "INSERT INTO kavro_ven.composicao (sequencial_produto, sequencial_produto_filho) VALUES (918603, 918601);"
    "INSERT INTO kavro_ven.grupo_produto (id_grupo_produto, sequencial_produto, produto_substituido)"
    "  VALUES (918601, 918604, 918605);";

// Orders (number = key), their items (key, order, product) and boxes (key,
// item, product, number).
std::string pedidos(std::initializer_list<int> numeros)
{
    std::string s;
    for (int n : numeros)
        s += "INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, situacao)"
             " VALUES (" + std::to_string(n) + ", " + std::to_string(n) + ", 9160, 1, 'A');";
    return s;
}
std::string itens(std::initializer_list<std::tuple<int, int, int>> linhas)
{
    std::string s;
    for (auto [item, pedido, produto] : linhas)
        s += "INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, sequencial_item_pedido, sequencial_pedido,"
             " codigo_produto, quantidade) VALUES (" + std::to_string(pedido) + ", " + std::to_string(item % 100) + ", " +
             std::to_string(item) + ", " + std::to_string(pedido) + ", " + std::to_string(produto) + ", 1);";
    return s;
}
std::string caixas(std::initializer_list<std::tuple<int, int, int, const char *>> linhas)
{
    std::string s;
    for (auto [id, item, produto, numero] : linhas)
        s += "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto,"
             " numero_caixa, peso, quantidade, data_producao, codigo_almoxarifado) VALUES (" + std::to_string(id) + ", " +
             std::to_string(item) + ", " + std::to_string(produto) + ", '" + numero + "', 10.5, 1,"
             " TIMESTAMP '2026-12-10 06:00:00', 1);";
    return s;
}

const char *const Limpa =
    "DELETE FROM kavro_ven.item_pedido_lote WHERE sequencial_item_pedido IN"
    "  (SELECT sequencial_item_pedido FROM kavro_ven.item_pedido WHERE numero_pedido BETWEEN 918600 AND 918699);"
    "DELETE FROM kavro_ven.item_pedido WHERE numero_pedido BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.pedido WHERE numero_pedido BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.controle_etiqueta WHERE sequencial_pedido_origem BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.consistencia_item_recepcao WHERE id_consistencia_item_recepcao BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.composicao WHERE sequencial_produto BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.grupo_produto WHERE id_grupo_produto BETWEEN 918600 AND 918699;"
    "DELETE FROM kavro_ven.produto WHERE codigo_produto BETWEEN 918600 AND 918699;"
    "DROP TRIGGER IF EXISTS falha ON kavro_ven.item_pedido_lote;"
    "DROP TRIGGER IF EXISTS falha_no_commit ON kavro_ven.item_pedido_lote;";

class ExportacaoProdutosExpedidos : public testsupport::DataBaseTest
{
protected:
    static void SetUpTestSuite()
    {
        testsupport::execAdminOn("postgres", "DROP DATABASE IF EXISTS " + bancoMaster() + " WITH (FORCE)");
        testsupport::execAdminOn("postgres", "CREATE DATABASE " + bancoMaster() + " TEMPLATE " + testsupport::templateName());
        testsupport::execAdmin("ALTER SERVER master OPTIONS (SET host '" + testsupport::serverHost() + "', SET port '" +
                               testsupport::serverPort() + "', SET dbname '" + bancoMaster() + "')");
        testsupport::execAdminOn(bancoMaster(),
            "CREATE FUNCTION public.recusa_caixa() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN RAISE EXCEPTION 'caixa % recusada no outro banco', NEW.numero_caixa; END $$;");
    }
    static void TearDownTestSuite()
    {
        testsupport::execAdminOn("postgres", "DROP DATABASE IF EXISTS " + bancoMaster() + " WITH (FORCE)");
    }

    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdmin(Limpa);
        testsupport::execAdminOn(bancoMaster(), Limpa);
        testsupport::execAdmin(std::string(Produtos) + pedidos({918610, 918620, 918630, 918670, 918680, 918690}) +
                               itens({{91861001, 918610, 918601}, {91861002, 918610, 918602}, {91862001, 918620, 918601},
                                      {91863001, 918630, 918601}, {91863002, 918630, 918602}, {91867001, 918670, 918603},
                                      {91868001, 918680, 918603}, {91869001, 918690, 918604}}) +
                               caixas({{9186101, 91861001, 918601, "C1"}, {9186102, 91861001, 918601, "C2"},
                                       {9186103, 91861002, 918602, "C3"}, {9186701, 91867001, 918601, "K1"},
                                       {9186801, 91868001, 918601, "K2"}}));
        testsupport::execAdminOn(bancoMaster(),
                                 std::string(Produtos) + pedidos({918640, 918650, 918660}) +
                                     itens({{91864001, 918640, 918601}, {91864002, 918640, 918602},
                                            {91865001, 918650, 918601}, {91865002, 918650, 918602},
                                            {91866001, 918660, 918601}, {91866002, 918660, 918602}}) +
                                     caixas({{9186501, 91865001, 918601, "R1"}, {9186502, 91865002, 918602, "R2"}}));
        // Questions are answered Yes; every message is kept.
        hook = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Message:
                mensagens << r.text;
                return (r.buttons & mbYes) ? ModalResult::Yes : ModalResult::OK;
            case ModalRequest::Kind::Window:
                r.window->Close();
                return ModalResult::Cancel;
            default:
                return ModalResult::Cancel;
            }
        });
        F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    }
    void TearDown() override
    {
        if (F)
            F->Free();
        hook.reset();
        testsupport::execAdmin(Limpa);
        testsupport::execAdminOn(bancoMaster(), Limpa);
        DataBaseTest::TearDown();
    }

    // Runs a handler as the window's event would (a refusal ends silently).
    void evento(const std::function<void()> &h) { Application::RunHandler(F, h); }
    // Opens one side: the order and the product filter (0: all products).
    void lado(bool Destino, int Pedido, int Produto = 0)
    {
        Edit *pedido = Destino ? F->nedtPedDestino : F->nedtPedOrigem;
        Edit *item = Destino ? F->Edt_ItemDestino : F->Edt_ItemOrigem;
        pedido->SetText(QString::number(Pedido));
        evento([&] { Destino ? F->nedtPedDestinoExit(pedido) : F->nedtPedOrigemExit(pedido); });
        item->SetText(QString::number(Produto));
        evento([&] { Destino ? F->Edt_ItemDestinoExit(item) : F->Edt_ItemOrigemExit(item); });
    }
    void abre(int Origem, int Destino)
    {
        lado(false, Origem);
        lado(true, Destino);
    }

    // The box numbers of an order at a site, in order.
    static QString caixasDe(int Pedido, bool Remoto = false)
    {
        return valorAdmin(QStringLiteral("SELECT coalesce(string_agg(l.numero_caixa, ',' ORDER BY l.numero_caixa), '')"
                                         "  FROM %1kavro_ven.item_pedido_lote l"
                                         "  JOIN %1kavro_ven.item_pedido i ON i.sequencial_item_pedido = l.sequencial_item_pedido"
                                         " WHERE i.numero_pedido = %2")
                              .arg(Remoto ? QStringLiteral("master_") : QString())
                              .arg(Pedido));
    }
    static QString etiquetas()
    {
        return valorAdmin(QStringLiteral(
            "SELECT coalesce(string_agg(numero_caixa || ':' || sequencial_pedido_origem || '>' || sequencial_pedido_destino,"
            " ',' ORDER BY numero_caixa), '') FROM kavro_ven.controle_etiqueta"
            " WHERE sequencial_pedido_origem BETWEEN 918600 AND 918699"));
    }

    std::unique_ptr<ScopedModalHook> hook;
    TF_ExportacaoProdutosExpedidos *F = nullptr;
};

// Each pair of places moves every box to the destination and back: the
// boxes land on the destination's item of their product (a copy with a key
// of the receiving site when the site changes), and the move back restores
// the origin and leaves no label record.
TEST_F(ExportacaoProdutosExpedidos, EachPairOfPlacesMovesAndMovesBack)
{
    const struct {
        const char *nome;
        int origem, destino;
        bool origemRemota, destinoRemoto;
        QString caixas;
    } casos[] = {
        {"local > local", 918610, 918630, false, false, QStringLiteral("C1,C2,C3")},
        {"local > remoto", 918610, 918640, false, true, QStringLiteral("C1,C2,C3")},
        {"remoto > local", 918650, 918630, true, false, QStringLiteral("R1,R2")},
        {"remoto > remoto", 918650, 918660, true, true, QStringLiteral("R1,R2")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        abre(c.origem, c.destino);
        EXPECT_EQ(F->link_PedidoOrigem(), c.origemRemota ? "REMOTO" : "LOCAL");
        EXPECT_EQ(F->link_PedidoDestino(), c.destinoRemoto ? "REMOTO" : "LOCAL");
        ASSERT_TRUE(F->btnOrigemDestinoTodos->Enabled());
        F->btnOrigemDestinoTodos->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(caixasDe(c.origem, c.origemRemota), "");
        EXPECT_EQ(caixasDe(c.destino, c.destinoRemoto), c.caixas);
        EXPECT_EQ(F->Q_Destino->RecordCount(), c.caixas.count(u',') + 1);
        // Each box on the destination's item of its product; the items shipped.
        const QString prefixo = c.destinoRemoto ? QStringLiteral("master_") : QString();
        EXPECT_EQ(valorAdmin(QStringLiteral("SELECT count(*) FROM %1kavro_ven.item_pedido_lote l JOIN %1kavro_ven.item_pedido i"
                                            " ON i.sequencial_item_pedido = l.sequencial_item_pedido JOIN %1kavro_ven.produto p"
                                            " ON p.codigo_produto = i.codigo_produto WHERE i.numero_pedido = %2"
                                            " AND p.sequencial_produto <> l.sequencial_produto")
                                 .arg(prefixo)
                                 .arg(c.destino)),
                  "0");
        EXPECT_EQ(valorAdmin(QStringLiteral("SELECT string_agg(expedido::text, ',' ORDER BY sequencial_item) FROM"
                                            " %1kavro_ven.item_pedido WHERE numero_pedido = %2")
                                 .arg(prefixo)
                                 .arg(c.destino)),
                  "1,1");
        if (c.origemRemota != c.destinoRemoto) {
            EXPECT_EQ(valorAdmin(QStringLiteral("SELECT count(*) FROM %1kavro_ven.item_pedido_lote l JOIN"
                                                " %1kavro_ven.item_pedido i ON i.sequencial_item_pedido = l.sequencial_item_pedido"
                                                " WHERE i.numero_pedido = %2 AND l.id_item_pedido_lote >= 918000"
                                                " AND l.id_item_pedido_lote < 9186000 AND l.liberado = 1"
                                                " AND l.usuario_criacao = 'ANA'")
                                     .arg(prefixo)
                                     .arg(c.destino)),
                      QString::number(c.caixas.count(u',') + 1));
        }
        EXPECT_EQ(etiquetas().count(QStringLiteral(">%1").arg(c.destino)), c.caixas.count(u',') + 1) << etiquetas().toStdString();

        ASSERT_TRUE(F->btnDestinoOrigemTodos->Enabled());
        F->btnDestinoOrigemTodos->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(caixasDe(c.origem, c.origemRemota), c.caixas);
        EXPECT_EQ(caixasDe(c.destino, c.destinoRemoto), "");
        EXPECT_EQ(etiquetas(), "");
        // The replication mode is off again after a move between sites.
        if (c.origemRemota != c.destinoRemoto) {
            EXPECT_EQ(valor(QStringLiteral("SELECT current_setting('kavro.modo_replicacao', true)")), "0");
        }
        F->Free();
        F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    }
}

// Moving only the selected boxes records each one; a product the destination
// lacks stays and is named, and the boxes that did move are recorded all the
// same (so moving them back finds and removes their records). A box that
// stays keeps its receipt consistency.
TEST_F(ExportacaoProdutosExpedidos, LabelRecordsFollowTheBoxesActuallyMoved)
{
    testsupport::execAdmin(
        "UPDATE kavro_ven.categoria_pedido SET gera_consistencia_entrada = 1 WHERE sequencial_categoria_pedido = 7261;"
        "UPDATE kavro_ven.pedido SET sequencial_categoria_pedido = 7261 WHERE numero_pedido = 918610;"
        "INSERT INTO kavro_ven.consistencia_item_recepcao (id_consistencia_item_recepcao, numero_caixa, sequencial_pedido)"
        "  VALUES (918601, 'C3', 918610);");
    abre(918610, 918630);
    // One selected box.
    F->grdOrigem->View()->selectRow(1);
    F->btnOrigemDestino->Click();
    EXPECT_EQ(F->nTodos(), 0);
    EXPECT_EQ(caixasDe(918630), "C2");
    EXPECT_EQ(etiquetas(), "C2:918610>918630");

    // All boxes to an order without product B: C3 stays and is named.
    F->Free();
    F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    mensagens.clear();
    abre(918610, 918620);
    F->btnOrigemDestinoTodos->Click();
    EXPECT_EQ(caixasDe(918610), "C3");
    EXPECT_EQ(caixasDe(918620), "C1");
    ASSERT_EQ(mensagens.size(), 2) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(mensagens[1], QStringLiteral("Os seguintes produtos não estão cadastrados no pedido destino e não puderam "
                                           "ser transferidos.\r00918602 - PRODUTO B"));
    EXPECT_EQ(etiquetas(), "C1:918610>918620,C2:918610>918630");
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT sequencial_pedido FROM kavro_ven.consistencia_item_recepcao"
                                        " WHERE id_consistencia_item_recepcao = 918601")),
              "918610");

    // Back: the record of C1 goes.
    F->btnDestinoOrigemTodos->Click();
    EXPECT_EQ(caixasDe(918610), "C1,C3");
    EXPECT_EQ(etiquetas(), "C2:918610>918630");
}

// The checks of the order fields, the product filters and the moves: each
// refusal shows its message and changes nothing.
TEST_F(ExportacaoProdutosExpedidos, RefusalsShowTheirMessages)
{
    const struct {
        const char *nome;
        std::function<void()> acao;
        QString mensagem;
    } casos[] = {
        {"origem inexistente", [this] { lado(false, 918699); }, QStringLiteral("Pedido Inexistente ou já Faturado!")},
        {"origem faturada",
         [this] {
             testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'F' WHERE numero_pedido = 918610");
             lado(false, 918610);
         },
         QStringLiteral("Pedido Inexistente ou já Faturado!")},
        {"destino cancelado",
         [this] {
             testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'C' WHERE numero_pedido = 918630");
             abre(918610, 918630);
         },
         QStringLiteral("Pedido Inexistente, Cancelado ou já Faturado!")},
        {"destino igual à origem", [this] { abre(918610, 918610); },
         QStringLiteral("Pedido de Origem e Destino iguais, verifique!")},
        {"os dois vazios", [this] { evento([&] { F->nedtPedDestinoExit(F->nedtPedDestino); }); },
         QStringLiteral("Pedido de Origem e Destino iguais, verifique!")},
        {"origem com produto composto", [this] { lado(false, 918670); },
         QStringLiteral("O Pedido Origem possui itens com produto composto! É necessário transferir item a item!")},
        {"origem com produto similar", [this] { lado(false, 918690); },
         QStringLiteral("O Pedido Origem possui itens com produto similar! É necessário transferir item a item!")},
        {"produto fora do pedido", [this] { lado(false, 918610, 918603); }, QStringLiteral("Item Pedido inexistente!")},
        {"item de destino não escolhido",
         [this] {
             lado(false, 918610, 918601);
             lado(true, 918630);
             F->btnOrigemDestinoTodos->Click();
         },
         QStringLiteral("Selecione o item de destino!")},
        {"nenhuma caixa selecionada",
         [this] {
             abre(918610, 918630);
             F->grdOrigem->View()->clearSelection();
             F->btnOrigemDestino->Click();
         },
         QStringLiteral("Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !")},
        {"lista vazia",
         [this] {
             abre(918630, 918610);
             evento([&] { F->btnOrigemDestinoTodosClick(nullptr); });
         },
         QStringLiteral("Nenhum Registro encontrado para transferir !")},
        {"origem faturada depois de aberta",
         [this] {
             abre(918610, 918630);
             testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'F' WHERE numero_pedido = 918610");
             F->btnOrigemDestinoTodos->Click();
         },
         QStringLiteral("Não é permitido exportar caixas de Pedidos já Faturados!")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        c.acao();
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens.last(), c.mensagem);
        EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
        EXPECT_EQ(etiquetas(), "");
        testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'A' WHERE numero_pedido BETWEEN 918600 AND 918699");
        F->Free();
        F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A failure at the other site, while writing or at its commit, leaves both
// sites as they were; the failed commit names the boxes to check there.
TEST_F(ExportacaoProdutosExpedidos, AFailureAtTheOtherSiteLeavesBothSitesUnchanged)
{
    const struct {
        const char *nome;
        std::string gatilho;
        bool noCommit;
    } casos[] = {
        {"ao gravar",
         "CREATE TRIGGER falha BEFORE INSERT ON kavro_ven.item_pedido_lote FOR EACH ROW"
         " WHEN (NEW.numero_caixa = 'C2') EXECUTE FUNCTION public.recusa_caixa()",
         false},
        {"no commit",
         "CREATE CONSTRAINT TRIGGER falha_no_commit AFTER INSERT ON kavro_ven.item_pedido_lote"
         " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.numero_caixa = 'C3') EXECUTE FUNCTION public.recusa_caixa()",
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        erros.clear();
        testsupport::execAdminOn(bancoMaster(), c.gatilho);
        abre(918610, 918640);
        F->btnOrigemDestinoTodos->Click();
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(u"recusada no outro banco"_qs)) << erros[0].toStdString();
        EXPECT_EQ(erros[0].contains(u"Confira no banco MASTER as caixas: C1, C2, C3."_qs), c.noCommit)
            << erros[0].toStdString();
        EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
        EXPECT_EQ(caixasDe(918640, true), "");
        EXPECT_EQ(etiquetas(), "");
        EXPECT_EQ(F->Q_Origem->RecordCount(), 3);
        testsupport::execAdminOn(bancoMaster(), Limpa);
        testsupport::execAdminOn(bancoMaster(),
                                 std::string(Produtos) + pedidos({918640}) +
                                     itens({{91864001, 918640, 918601}, {91864002, 918640, 918602}}));
        F->Free();
        F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    }
}

// A box another clerk moved after the lists were read stops the move, here
// and at the other site: nothing moves twice, nothing half moves.
TEST_F(ExportacaoProdutosExpedidos, ABoxMovedMeanwhileStopsTheMove)
{
    for (int destino : {918630, 918640}) {
        SCOPED_TRACE(destino);
        erros.clear();
        abre(918610, destino);
        testsupport::execAdmin("UPDATE kavro_ven.item_pedido_lote SET sequencial_item_pedido = 91862001"
                               " WHERE numero_caixa = 'C2'");
        F->btnOrigemDestinoTodos->Click();
        ASSERT_EQ(erros.size(), 1);
        EXPECT_EQ(erros[0], QStringLiteral("A caixa C2 não está mais no pedido 918610: as listas foram atualizadas e "
                                           "nenhuma caixa foi transferida."));
        EXPECT_EQ(caixasDe(918610), "C1,C3");
        EXPECT_EQ(caixasDe(destino, destino == 918640), "");
        EXPECT_EQ(etiquetas(), "");
        EXPECT_EQ(F->Q_Origem->RecordCount(), 2);
        testsupport::execAdmin("UPDATE kavro_ven.item_pedido_lote SET sequencial_item_pedido = 91861001"
                               " WHERE numero_caixa = 'C2'");
        F->Free();
        F = Form::CreateForm<TF_ExportacaoProdutosExpedidos>(nullptr);
    }
}

// Inside the returns process's transaction a move commits nothing: the
// process's rollback takes the boxes back, at both sites.
TEST_F(ExportacaoProdutosExpedidos, InsideTheReturnsProcessAMoveCommitsNothing)
{
    F->executandoDevolucao = true;
    abre(918610, 918640);
    db->StartTransaction();
    F->btnOrigemDestinoTodos->Click();
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM master_kavro_ven.item_pedido_lote WHERE numero_caixa LIKE 'C%'")), "3");
    EXPECT_EQ(caixasDe(918640, true), "");
    db->Rollback();
    EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
    EXPECT_EQ(caixasDe(918640, true), "");
}

// The returns wizard's "Exportação dos Produtos Expedidos" on an integral
// re-invoicing moves every box of the returned order to the new order inside
// the wizard's transaction: another session sees nothing until the wizard
// finishes, and a cancelled return leaves the boxes where they were.
TEST_F(ExportacaoProdutosExpedidos, TheReturnsWizardMovesTheReturnedOrdersBoxes)
{
    TF_DevolucaoMercadoria devolucao;
    devolucao.v_SequencialPedido = 918610;
    devolucao.dados.Tipo = 1;
    devolucao.dados.Abrangencia = 1;
    auto *assistente = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(nullptr);
    assistente->pedido = 918630;
    mensagens.clear();
    assistente->SpeedButton22->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first(), QStringLiteral("Deseja exportar todas as caixas do pedido origem (918610) para o pedido "
                                                "destino (918630) gerado?"));
    EXPECT_EQ(F_ExportacaoProdutosExpedidos, nullptr);
    // Seen by the wizard's own session only.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_ven.item_pedido_lote WHERE sequencial_item_pedido IN "
                                   "(91863001, 91863002)")),
              "3");
    EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
    assistente->Free();
    EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
    EXPECT_EQ(caixasDe(918630), "");
}

// The NF-e cancellation, through the foundation's interface: all boxes of the
// cancelled invoice's order go to the new order and the outcome is read;
// the undo brings them back. An origin with a composite product is moved by
// the user: left as it is, the outcome is False, and the undo refuses while
// the destination keeps boxes.
TEST_F(ExportacaoProdutosExpedidos, TheNfeCancellationMovesAndUndoes)
{
    RegistraExportacaoProdutosExpedidosDaBiblioteca();
    testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'F' WHERE numero_pedido IN (918610, 918670)");
    {
        std::unique_ptr<TExportacaoProdutosExpedidos> t = CriaExportacaoProdutosExpedidos(nullptr);
        ASSERT_TRUE(t);
        t->SetarPedidoOrigemDestino(918610, 918640);
        EXPECT_TRUE(t->vFinalizadaTransferencia);
        EXPECT_EQ(caixasDe(918610), "");
        EXPECT_EQ(caixasDe(918640, true), "C1,C2,C3");
    }
    {
        std::unique_ptr<TExportacaoProdutosExpedidos> t = CriaExportacaoProdutosExpedidos(nullptr);
        EXPECT_TRUE(t->DesfazerTransferenciaPedidoOrigemDestino(918610, 918640));
        EXPECT_EQ(caixasDe(918610), "C1,C2,C3");
        EXPECT_EQ(caixasDe(918640, true), "");
        EXPECT_EQ(etiquetas(), "");
        EXPECT_TRUE(t->DesfazerTransferenciaPedidoOrigemDestino(0, 918640));
    }
    {
        std::unique_ptr<TExportacaoProdutosExpedidos> t = CriaExportacaoProdutosExpedidos(nullptr);
        t->SetarPedidoOrigemDestino(918670, 918680);
        EXPECT_FALSE(t->vFinalizadaTransferencia);
        EXPECT_EQ(caixasDe(918670), "K1");
    }
    {
        mensagens.clear();
        std::unique_ptr<TExportacaoProdutosExpedidos> t = CriaExportacaoProdutosExpedidos(nullptr);
        EXPECT_FALSE(t->DesfazerTransferenciaPedidoOrigemDestino(918670, 918680));
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens.last(), TransferenciaCaixas::MensagemRestaramItens());
        EXPECT_EQ(caixasDe(918680), "K2");
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    RegistraExportacaoProdutosExpedidos(nullptr);
}

} // namespace
