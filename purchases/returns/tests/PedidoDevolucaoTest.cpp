/*
 * Exercises the order query of the returns wizard against a test database: reading an existing
 * order, the defaults of a new one, and the checks that run when it is posted. The fixture opens
 * the form on order 9160 and answers its message boxes through a modal hook that also collects
 * their texts. The posting tests share one path: novo() fills a row, the test may alter columns or
 * database rows, and grava() posts it and returns what was shown. The row is then discarded with
 * Cancel or CancelUpdates, so the next attempt does not meet it.
 */
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"
#include "purchases/returns/tests/U_DevolucaoMercadoria.h"

#include "platform/db/Database.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <utility>

namespace {

class PedidoDevolucaoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the form and the clean-up SQL both
        // work inside the environment it provides.
        DataBaseTest::SetUp();
        // Installed before the form exists, so a box raised while the form is created or its query
        // opened is already answered and recorded.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            mensagens << r.text;
            // Both the Yes and the No bit must be present for a box to count as a question and get
            // resposta; a plain warning gets OK.
            return (r.buttons & mbYesNo) == mbYesNo ? resposta : ModalResult::OK;
        });
        F = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(nullptr);
        // Code that reaches the form through this global must see the same instance the tests
        // drive.
        F_DevolucaoMercadoriaAssistente = F;
        F->Q_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetAsInteger(9160);
        F->Q_Pedido->Open();
    }
    void TearDown() override
    {
        // F is already null while the form is being destroyed, and the hook is still installed, so
        // a box raised during destruction would not block the run.
        std::exchange(F, nullptr)->Free();
        F_DevolucaoMercadoriaAssistente = nullptr;
        hook_.reset();
        // Keys from 916000 up are the generated ones, so this removes the occurrence rows of new
        // orders and leaves those of lower-numbered orders. The numbering switch goes back to 0
        // because one test turns it on.
        testsupport::execAdmin("DELETE FROM kavro_ven.ocorrencia_pedido WHERE sequencial_pedido >= 916000; "
                               "UPDATE kavro.config_kavro SET controla_numeracao_pedido = 0");
        DataBaseTest::TearDown();
    }
    // A new order for the returned goods, filled as the order entry does.
    void novo()
    {
        // The key and the defaults are not among the values below: they are in the row after
        // Insert without novo() setting them, which is what the defaults test relies on.
        F->Q_Pedido->Insert();
        // A combination that passes the checks as it stands (the "a valid order" case posts it
        // unaltered), so a refusal in another case comes from what that case changes.
        const std::pair<const char *, int> valores[] = {
            {"CODIGO_CLIENTE", 9160},     {"CODIGO_REPRESENTANTE", 9160},          {"SEQUENCIAL_CATEGORIA_PEDIDO", 7261},
            {"NUMERO_TABELA", 916},       {"CODIGO_CONDICAO_PAGAMENTO", 30},       {"ID_ESPECIE_COBRANCA", 9160},
            {"CODIGO_ENTIDADE_CLIENTE", 9160}, {"CODIGO_ENTIDADE_REPRESENTANTE", 9161}};
        for (const auto &[coluna, valor] : valores)
            campo(coluna).SetAsInteger(valor);
    }
    Field &campo(const char *c) { return F->Q_Pedido->FieldByName(QLatin1String(c)); }
    // Posts the row: the message shown ("" none), the row left in insert on a refusal.
    QString grava()
    {
        // Cleared on each call, so the result holds the messages of this post alone, even when the
        // same row is posted again.
        mensagens.clear();
        try {
            // Only Abort is swallowed; another exception, such as a database error, escapes and
            // fails the test.
            F->Q_Pedido->Post();
        } catch (const Abort &) {
            // A refused check: the row stays in insert.
        }
        // Several messages are joined with a bar, so comparing with a single text also proves that
        // no second box appeared.
        return mensagens.join(u'|');
    }

    TDevolucaoMercadoria *contrato() { return &devolucao; }
    // Its constructor points F_DevolucaoMercadoria at itself; being a member, it is in place
    // before SetUp creates the form and outlives the form's release in TearDown.
    TF_DevolucaoMercadoria devolucao;
    TF_DevolucaoMercadoriaAssistente *F = nullptr;
    // Yes by default, so a test that does not set it goes on past a question, whose text still
    // shows up in the result of grava().
    ModalResult resposta = ModalResult::Yes;
    std::unique_ptr<ScopedModalHook> hook_;
};

TEST_F(PedidoDevolucaoTest, TheReturnedOrderIsReadWithItsDescriptions)
{
    // An assertion that stops the test, since the field reads below mean nothing without the row.
    ASSERT_EQ(F->Q_Pedido->RecordCount(), 1);
    const char *const colunas[] = {"RAZAO_SOCIAL_CLIENTE", "CODIGO_ENTIDADE_REPRESENTANTE", "NUMERO_TABELA",
                                   "CODIGO_CONDICAO_PAGAMENTO", "VALOR_TOTAL", "PESO", "QUANTIA_ITENS", "NOTA_SAIDA",
                                   "SITUACAO_PEDIDO", "CONDICAO_PEDIDO", "TOTAL_PEDIDO"};
    QStringList lidos;
    for (const char *c : colunas)
        lidos << campo(c).AsString();
    // One joined text shows all differing columns in a single failure. AsString gives the total
    // with a decimal comma, 360,5.
    EXPECT_EQ(lidos.join(u'/'), "MERCEARIA BOM RETORNO LTDA/9161/916/30/360,5/31/2/1/C/FATURADO/1");
}

// A new order takes its key from the order sequence and its defaults; with
// numbered orders the occurrence row is written at once.
TEST_F(PedidoDevolucaoTest, ANewOrderTakesItsKeyAndDefaults)
{
    // Must be on before novo(), because the occurrence row is written on insert, not on post.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET controla_numeracao_pedido = 1");
    novo();
    const double chave = campo("SEQUENCIAL_PEDIDO").AsFloat();
    // The lower bound tells a key drawn from the sequence from the fixed order 9160, and it is the
    // same bound TearDown deletes by.
    EXPECT_GE(chave, 916000);
    EXPECT_EQ(F->pedido, chave);
    QStringList padroes;
    for (const char *c : {"NUMERO_PEDIDO", "CODIGO_EMPRESA", "USUARIO_DIGITACAO", "MERCADO", "SITUACAO",
                          "PERCENTUAL_FATURAMENTO", "ORDEM_CARREGAMENTO"})
        padroes << campo(c).AsString();
    // The order number defaults to the key itself; format 'f' with no decimals prints it in full,
    // without an exponent.
    EXPECT_EQ(padroes.join(u'/'), QString::number(chave, 'f', 0) + "/1/ANA/I/A/0/0");
    EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime().toQDate(), QDate::currentDate());
    // Reads as one row, company 1, status 0. The order has not been posted at this point, so the
    // row can only come from the insert.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '/' || min(codigo_empresa) || '/' || min(status_pedido) FROM "
                                   "kavro_ven.ocorrencia_pedido WHERE sequencial_pedido = %1")
                        .arg(chave, 0, 'f', 0)),
              "1/1/0");
    F->Q_Pedido->Cancel();
}

// The checks before a post, in their order, with their messages.
TEST_F(PedidoDevolucaoTest, TheChecksBeforeAPostRefuseWithTheirMessages)
{
    // prepara runs on the filled row just before the post; desfaz is the SQL that takes back a
    // change made in the database, null when the case touches only the form.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        const char *mensagem;
        const char *desfaz = nullptr;
    };
    const Caso casos[] = {
        {"a valid order", [] {}, ""},
        {"blocked customer", [] {}, "Não é possível realizar esta operação com um Cliente Bloqueado!",
         "DELETE FROM kavro_fin.historico_bloqueio_cliente WHERE id_historico_bloqueio = 91601"},
        {"another agent's customer", [&] { campo("CODIGO_REPRESENTANTE").SetAsInteger(6451); },
         "Esse Cliente não é desse Representante!"},
        {"no region", [] {},
         " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
         "região \r na tela de seleção de pedidos.",
         "UPDATE kavro_fin.cliente SET sequencial_regiao_venda = 9160 WHERE codigo_cliente = 9160"},
        {"a team not the user's", [&] {
             // The team is checked here with the filter set to "E"; the filter is put back at the
             // start of the next case.
             F->DigitacaoPedido.vFiltro_digitacao_pedido = QStringLiteral("E");
             campo("CODIGO_EQUIPE_VENDA").SetAsInteger(917);
         },
         "O usuário \"ANA\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe de "
         "venda não existe.\r\rInforme uma Equipe de Venda válida!"},
        {"a category not the agent's", [&] { campo("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(7401); },
         "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
        {"a price table not the agent's", [&] {
             // The case turns this flag on together with the foreign table number 10; the other
             // cases post with the default setting.
             F->DigitacaoPedido.B_TabelaPreco_Enabled = true;
             campo("NUMERO_TABELA").SetAsInteger(10);
         },
         "Essa Tabela de Preço não pertence a este Representante!"},
        {"a condition not for the situation", [&] { campo("CODIGO_CONDICAO_PAGAMENTO").SetAsInteger(1); },
         "Esta Condição de Pagamento não é autorizada para este Cliente!"},
        {"a species not the agent's", [&] { campo("ID_ESPECIE_COBRANCA").SetAsInteger(9161); },
         "Essa Espécie de Pagamento não é desse Representante!"},
        {"an agent outside the region", [&] {
             F->DigitacaoPedido.vFiltro_digitacao_pedido = QStringLiteral("R");
             campo("SEQUENCIAL_REGIAO_VENDA").SetAsInteger(7201);
         },
         "Este não é um agente válido! "},
        {"a customer not the agent's", [&] { campo("CODIGO_ENTIDADE_CLIENTE").SetAsInteger(6453); },
         "Este Cliente não pertence ao Agente informado! "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases change the filter and the price table flag, so each starts from default
        // settings instead of inheriting the previous one's.
        F->DigitacaoPedido = {};
        // Database changes are made before novo(), so the customer is already blocked, or without
        // a region, when its code enters the row.
        if (std::string(c.nome) == "blocked customer")
            testsupport::execAdmin("INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, "
                                   "tipo, codigo_cliente) VALUES (91601, now(), 'B', 9160)");
        if (std::string(c.nome) == "no region")
            testsupport::execAdmin("UPDATE kavro_fin.cliente SET sequencial_regiao_venda = NULL WHERE codigo_cliente = 9160");
        novo();
        c.prepara();
        EXPECT_EQ(grava(), QString::fromUtf8(c.mensagem));
        // An empty expected message means the post went through and the row is in browse; with a
        // message, the refusal must leave it in insert for the user to correct.
        EXPECT_EQ(F->Q_Pedido->State(), *c.mensagem ? DataSetState::Insert : DataSetState::Browse);
        // A row still in insert is dropped with Cancel; one already posted has left that state and
        // needs CancelUpdates.
        if (F->Q_Pedido->State() == DataSetState::Insert)
            F->Q_Pedido->Cancel();
        else
            F->Q_Pedido->CancelUpdates();
        // Undone before the next case, which would otherwise be refused for the blocked customer
        // or the missing region instead of its own reason.
        if (c.desfaz)
            testsupport::execAdmin(c.desfaz);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// What the checks fill or clear: the region from the customer, the only team
// of the user, a team outside team mode, a section the customer has none of.
TEST_F(PedidoDevolucaoTest, TheChecksFillTheRegionTheTeamAndClearWhatDoesNotApply)
{
    // In this mode the team is filled in although novo() gives none: the row ends with team id
    // 9160 and code 916.
    F->DigitacaoPedido.vFiltro_digitacao_pedido = QStringLiteral("E");
    novo();
    // Set on purpose to a section that must vanish; it is the empty place between the two slashes
    // after 916 in the expected text.
    campo("ID_SECAO_COMERCIAL").SetAsInteger(9160);
    EXPECT_EQ(grava(), "");
    EXPECT_EQ(campo("SEQUENCIAL_REGIAO_VENDA").AsString() + u'/' + campo("ID_EQUIPE_VENDA").AsString() + u'/' +
                  campo("CODIGO_EQUIPE_VENDA").AsString() + u'/' + campo("ID_SECAO_COMERCIAL").AsString() + u'/' +
                  campo("SEQUENCIAL_TABELA_PRECO").AsString() + u'/' + campo("SEQUENCIAL_CONDICAO_PAGAMENTO").AsString() +
                  u'/' + campo("FORMA_PEDIDO").AsString(),
              "9160/9160/916//9160/7722/BA");
    F->Q_Pedido->CancelUpdates();

    // The same order outside team mode: a team given by hand, 9161, must come out null while the
    // post still succeeds without a message.
    F->DigitacaoPedido.vFiltro_digitacao_pedido = QStringLiteral("R");
    novo();
    campo("ID_EQUIPE_VENDA").SetAsInteger(9161);
    EXPECT_EQ(grava(), "");
    EXPECT_TRUE(campo("ID_EQUIPE_VENDA").IsNull());
    F->Q_Pedido->CancelUpdates();
}

// Another order of the customer today: the question; No leaves the row in insert.
TEST_F(PedidoDevolucaoTest, AnOrderOfTheCustomerTodayAsksFirst)
{
    // The date comes from the database's own clock function, so the row falls on the server's
    // current day.
    testsupport::execAdmin("INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, "
                           "data_emissao) VALUES (9164, 9164, 9160, 1, kavro.sysdate())");
    resposta = ModalResult::No;
    novo();
    EXPECT_EQ(grava(), "Já existe pedido para este Cliente nesta mesma data! Deseja continuar?");
    EXPECT_EQ(F->Q_Pedido->State(), DataSetState::Insert);
    // The same row is posted a second time without novo(), which shows that answering No lost
    // nothing the user had typed.
    resposta = ModalResult::Yes;
    grava();
    EXPECT_EQ(F->Q_Pedido->State(), DataSetState::Browse);
    F->Q_Pedido->CancelUpdates();
    // Removed here because TearDown does not touch the order table.
    testsupport::execAdmin("DELETE FROM kavro_ven.pedido WHERE numero_pedido = 9164");
}

} // namespace
