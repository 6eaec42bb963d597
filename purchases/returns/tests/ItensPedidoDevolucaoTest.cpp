/*
 * Checks how an order item is validated against the price tables, which prices it keeps, and how
 * returned products are stored as items and split into components. SetUp commits price tables
 * through execAdmin and builds the in-memory sets item and cabecalho; verifica refills the item
 * and hands both to VerificaItem, which answers with a refusal or nothing and also changes the
 * item's fields. The last test works on stored items instead, in a transaction on db that it opens
 * and rolls back itself. What execAdmin writes stays in the database, so TearDown has to undo it.
 */
#include "purchases/returns/ItensPedidoDevolucao.h"

#include "platform/db/MemTable.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <optional>

namespace {

using namespace ItensPedidoDevolucao;

// An item of order 9160 and its header over price table 91650 (number 9165),
// whose base table is 91651: product 9161 has a minimum of 2.00, a
// promotion price of 2.12 and a base price of 2.125; product 9162 is on
// the table but not on the base table; product 9163 on neither.
class ItensPedidoDevolucaoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Product 9161 has a different value in each price column that matters (2.50 table, 2.00
        // minimum, 2.12 promotion), so a result tells which column it came from. Product 9162 has
        // no row under 91651, which is what its refusal rests on.
        testsupport::execAdmin(R"(
            INSERT INTO kavro_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa,
                tabela_preco_base) VALUES (91650, 9165, 'TABELA PROMOCIONAL', 1, 91651), (91651, 9166, 'TABELA BASE', 1, NULL);
            INSERT INTO kavro_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco_tabela, preco_minimo,
                preco_promocao, preco_liberado, peso_minimo_negociado) VALUES
                (91650, 9161, 2.50, 2.00, 2.12, 0, 10), (91650, 9162, 3.00, 2.50, 0, 0, NULL),
                (91651, 9161, 2.125, 2.00, 0, 0, NULL);
            INSERT INTO kavro_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES (91650, 'COMPOSTA', 'O');
            UPDATE kavro.config_kavro SET utiliza_tabela_preco = 1)");
        for (const char *c : {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "VALOR_UNITARIO",
                              "VALOR_UNITARIO_TABELA", "PESO_BRUTO", "PESO_MINIMO_NEGOCIADO", "VALOR_UNITARIO_MINIMO"})
            item.AddField(QLatin1String(c), FieldType::Float);
        // Two characters are enough for both forms of the unit: verifica writes KG or UN, and
        // VerificaItem leaves P or U in the same field.
        item.AddField(QStringLiteral("TIPO_UNIDADE_MEDIDA"), FieldType::String, 2);
        item.AddField(QStringLiteral("CODIGO_PRODUTO"), FieldType::String, 10);
        item.CreateDataSet();
        for (const char *c : {"SEQUENCIAL_TABELA_PRECO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                              "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA", "ID_SECAO_COMERCIAL"})
            cabecalho.AddField(QLatin1String(c), FieldType::Float);
        cabecalho.AddField(QStringLiteral("DATA_EMISSAO"), FieldType::DateTime);
        cabecalho.CreateDataSet();
        cabecalho.Append();
        // The header columns not listed here, ID_ESPECIE_COBRANCA and ID_SECAO_COMERCIAL, are left
        // unset; DATA_EMISSAO is filled separately because it is a date field.
        const std::pair<const char *, int> valores[] = {{"SEQUENCIAL_TABELA_PRECO", 91650}, {"CODIGO_EMPRESA", 1},
                                                        {"CODIGO_CLIENTE", 9160}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", 7722},
                                                        {"SEQUENCIAL_REGIAO_VENDA", 9160}, {"CODIGO_REPRESENTANTE", 9160}};
        for (const auto &[c, v] : valores)
            cabecalho.FieldByName(QLatin1String(c)).SetAsFloat(v);
        cabecalho.FieldByName(QStringLiteral("DATA_EMISSAO")).SetAsDateTime(DateTime::now());
        cabecalho.Post();
    }
    void TearDown() override
    {
        // Rows that refer to others go first: prices before their tables, and the agent's
        // commission type is cleared before the type is deleted. The configuration row is shared
        // with other tests, so both columns changed here are set back.
        testsupport::execAdmin(R"(
            DELETE FROM kavro_ven.item_preco WHERE sequencial_tabela_preco IN (91650, 91651);
            DELETE FROM kavro_ven.tabela_preco WHERE sequencial_tabela_preco IN (91650, 91651);
            UPDATE kavro_fin.representante SET id_tipo_comissao = NULL WHERE codigo_representante = 9160;
            DELETE FROM kavro_fin.tipo_comissao WHERE id_tipo_comissao = 91650;
            UPDATE kavro.config_kavro SET utiliza_tabela_preco = 0, valor_unitario_tabela_preco = NULL)");
        DataBaseTest::TearDown();
    }
    // Checks an item of the product at the price, in the unit shown ("KG"/"UN").
    std::optional<Recusa> verifica(int Produto, double Valor, const RegrasItem &Regras = {}, double Tabela = 9.99,
                                   const char *Unidade = "KG")
    {
        // The item of the previous check is removed, so each call starts from one fresh record and
        // no field carries over from an earlier case.
        if (!item.IsEmpty())
            item.Delete();
        item.Append();
        item.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetAsFloat(9160);
        item.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(Produto);
        item.FieldByName(QStringLiteral("CODIGO_PRODUTO")).SetAsString(QString::number(Produto));
        item.FieldByName(QStringLiteral("QUANTIDADE")).SetAsFloat(10);
        item.FieldByName(QStringLiteral("PESO_BRUTO")).SetAsFloat(0.5);
        item.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(Valor);
        item.FieldByName(QStringLiteral("VALOR_UNITARIO_TABELA")).SetAsFloat(Tabela);
        item.FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).SetAsString(QLatin1String(Unidade));
        // The record is handed over without a Post in verifica, so VerificaItem can still write to
        // its fields; the tests read them afterwards with campo and numero. An empty optional
        // means the item was accepted.
        return VerificaItem(item, cabecalho, Regras);
    }
    QString campo(const char *c) { return item.FieldByName(QLatin1String(c)).AsString(); }
    QString numero(const char *c) { return QString::number(item.FieldByName(QLatin1String(c)).AsFloat()); }

    MemTable item, cabecalho;
};

// The refusals in their order, with the product's texts; prices compared in
// cents rounded half to even (the base price 2.125 is 2.12).
TEST_F(ItensPedidoDevolucaoTest, AnItemIsRefusedWithTheProductsMessage)
{
    RegrasItem regras;
    regras.ValidaTabelaPreco = true;
    RegrasItem limite = regras;
    limite.LimiteItensPedido = 1; // order 9160 holds 2 items
    RegrasItem semTabela; // the table's rules off: only the product on the table counts
    // A null mensagem stands for an accepted item. Each refused case is built to fail for one
    // reason: the limit case uses 2.12, a price accepted without the limit, and the cases at 100
    // are far above any price on the tables, so only the missing table row can refuse them. The
    // last case takes price 0 although the minimum of 9162 is 2.50, because the price rules are
    // off.
    const struct {
        int produto;
        double valor;
        RegrasItem regras;
        const char *mensagem;
    } casos[] = {
        {9161, 2.12, regras, nullptr},
        {9161, 2.11, regras, "Valor unitário não pode ser menor que 2,12 !"},
        {9161, 2.115, regras, nullptr}, // 2.115 is 2.12 in cents, half to even
        {9161, 2.12, limite, "Quantidade de itens maior que a quantidade permitida."},
        {9163, 100, regras, "Este produto não pertence à esta tabela! "},
        {9162, 100, regras, "O Produto 9162 não está informado na Tabela Base 9166 .Verifique!"},
        {9162, 0, semTabela, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.produto) + " " + std::to_string(c.valor));
        const auto r = verifica(c.produto, c.valor, c.regras);
        // No refusal and no expected message both become an empty string, so one comparison covers
        // accepted and refused cases.
        EXPECT_EQ(r ? r->Mensagem : QString(), c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
        EXPECT_EQ(campo("TIPO_UNIDADE_MEDIDA"), QStringLiteral("P")); // stored back, refused or not
    }
    // Refusals come back as return values; none of them may also show up among the reported
    // errors.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// What the item keeps of the table: the minimum with the table's rules; a
// re-invoicing its table price as it was; an agent paid by composition the
// table price of the price package when the configuration says "T".
TEST_F(ItensPedidoDevolucaoTest, TheTablePriceTheItemKeeps)
{
    RegrasItem regras;
    regras.ValidaTabelaPreco = true;
    // The price of 3 is above the floor, so the item is accepted and the test can look at what was
    // stored. The 9.99 passed in as table price gives way to the minimum 2.00, and the negotiated
    // minimum weight of 10 comes from the price row.
    ASSERT_FALSE(verifica(9161, 3, regras, 9.99, "UN"));
    EXPECT_EQ(campo("TIPO_UNIDADE_MEDIDA"), QStringLiteral("U"));
    EXPECT_EQ(numero("VALOR_UNITARIO_TABELA") + "/" + numero("VALOR_UNITARIO_MINIMO") + "/" + numero("PESO_MINIMO_NEGOCIADO"),
              QStringLiteral("2/2/10"));

    RegrasItem refaturamento = regras;
    // With this flag the 9.99 passed in must survive, where the same call without it gave 2.
    refaturamento.Refaturamento = true;
    ASSERT_FALSE(verifica(9161, 3, refaturamento, 9.99));
    EXPECT_EQ(numero("VALOR_UNITARIO_TABELA"), QStringLiteral("9.99"));

    // Agent 9160 is the one in cabecalho, so giving that agent the composition type changes the
    // next check; 2.5 is then the preco_tabela of product 9161 and no longer its minimum.
    testsupport::execAdmin("UPDATE kavro_fin.representante SET id_tipo_comissao = 91650 WHERE codigo_representante = 9160; "
                           "UPDATE kavro.config_kavro SET valor_unitario_tabela_preco = 'T'");
    ASSERT_FALSE(verifica(9161, 3, regras, 9.99));
    EXPECT_EQ(numero("VALOR_UNITARIO_TABELA"), QStringLiteral("2.5"));
    // The agent is still paid by composition here; with M and default rules, neither the 2.5 nor
    // the 9.99 passed in remains.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET valor_unitario_tabela_preco = 'M'");
    ASSERT_FALSE(verifica(9161, 3, RegrasItem{}, 9.99));
    EXPECT_EQ(numero("VALOR_UNITARIO_TABELA"), QStringLiteral("0")); // the table's rules did not run
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The returned products become items of an order once each (a unit item
// counts its boxes, the table price only on a re-invoicing), and an item
// splits into its product's components with nothing typed yet.
TEST_F(ItensPedidoDevolucaoTest, ReturnedProductsAndTheCompositionSplit)
{
    MemTable devolvidos;
    for (const char *c : {"SEQUENCIAL_PRODUTO", "QUANTIDADE", "QUANTIDADE_CAIXAS", "VALOR_UNITARIO", "VALOR_UNITARIO_TABELA"})
        devolvidos.AddField(QLatin1String(c), FieldType::Float);
    devolvidos.AddField(QStringLiteral("TIPO_UNIDADE_MEDIDA"), FieldType::String, 2);
    devolvidos.AddField(QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO"), FieldType::String, 6);
    devolvidos.CreateDataSet();
    // The first line has 2 units in 1 box and the second 5 in 3 boxes, so quantity and box count
    // cannot be confused in the stored item.
    const struct {
        int produto;
        double quantidade, caixas;
        const char *unidade;
        double valor;
        const char *faturamento;
    } linhas[] = {{9164, 2, 1, "U", 30, "KG"}, {9161, 5, 3, "P", 12.5, nullptr}};
    for (const auto &l : linhas) {
        devolvidos.Append();
        devolvidos.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(l.produto);
        devolvidos.FieldByName(QStringLiteral("QUANTIDADE")).SetAsFloat(l.quantidade);
        devolvidos.FieldByName(QStringLiteral("QUANTIDADE_CAIXAS")).SetAsFloat(l.caixas);
        devolvidos.FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).SetAsString(QLatin1String(l.unidade));
        devolvidos.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(l.valor);
        devolvidos.FieldByName(QStringLiteral("VALOR_UNITARIO_TABELA")).SetAsFloat(28);
        // A null faturamento leaves the field unset, so a product without a billing unit is
        // covered as well.
        if (l.faturamento)
            devolvidos.FieldByName(QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO")).SetAsString(QLatin1String(l.faturamento));
        devolvidos.Post();
    }
    // concat_ws leaves out NULL columns, so the number of parts varies: in 9164:1:U:30:B the table
    // price is NULL and B is modo_embarque, while 9161:20:U:12.5 lacks both. The float8 casts drop
    // trailing zeros from the numeric columns.
    const auto itens = [this] {
        return valor("SELECT string_agg(concat_ws(':', codigo_produto, quantidade::float8, tipo_unidade, "
                     "preco_unitario::float8, valor_unitario_tabela::float8, modo_embarque), ' ' "
                     "ORDER BY sequencial_item) FROM kavro_ven.item_pedido WHERE numero_pedido = 9163");
    };
    // The transaction lets the test change order 9163 and still leave it as found, which the last
    // list confirms.
    db->StartTransaction();
    // Order 9163 holds product 9161 already.
    EXPECT_EQ(AdicionaItens(*db, 9163, devolvidos, false), 1);
    // Both products are on the order by now, so the second run adds nothing and does not write the
    // table price of 28 to the existing items either.
    EXPECT_EQ(AdicionaItens(*db, 9163, devolvidos, true), 0);
    EXPECT_EQ(itens(), QStringLiteral("9161:20:U:12.5 9164:1:U:30:B"));
    // The item's key is generated on insert, so it has to be looked up before the split.
    const double bandeja =
        valor("SELECT sequencial_item_pedido FROM kavro_ven.item_pedido WHERE numero_pedido = 9163 AND codigo_produto = 9164")
            .toDouble();
    // This call splits nothing, and the list below still shows the item of product 9161 with its
    // 20 units.
    EXPECT_FALSE(DivideComposicao(*db, 9163, bandeja - 1, 9161, Variant(QStringLiteral("P"))));
    // The item of 9164 is replaced by 9161 and 9162 with quantity and price 0, in the unit P
    // passed in and not the U of the split item. Product 9161 then stands on the order twice: the
    // once-per-product rule of AdicionaItens does not apply to components.
    EXPECT_TRUE(DivideComposicao(*db, 9163, bandeja, 9164, Variant(QStringLiteral("P"))));
    EXPECT_EQ(itens(), QStringLiteral("9161:20:U:12.5 9161:0:P:0:B 9162:0:P:0:B"));
    db->Rollback();
    EXPECT_EQ(itens(), QStringLiteral("9161:20:U:12.5"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
