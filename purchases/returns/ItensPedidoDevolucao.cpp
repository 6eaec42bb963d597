/*
 * Lists, adds, splits and checks the items of an order that re-invoices returned goods.
 * AdicionaItens and DivideComposicao create rows through one shared insert helper, while the grid
 * changes or deletes them through Tabela. Units have two forms: Itens shows "UN" and "KG", the
 * table stores "U" and "P", and VerificaItem turns the first into the second before a row is
 * written. VerificaItem also reads the order's header record, so its price table, customer, agent
 * and payment condition must be filled before an item is checked.
 */
#include "purchases/returns/ItensPedidoDevolucao.h"

#include "purchases/returns/ConsultaDevolucao.h"
#include "purchases/returns/PrecoItemDevolucao.h"

#include "foundation/U_KAVRO.h"

#include "platform/db/Query.h"

namespace ItensPedidoDevolucao {

using ConsultaDevolucao::Consulta;

// The value of an item: for a unit item its quantity in net weight.
#define VALOR_ITEM                                                                                                   \
    "CASE WHEN i.tipo_unidade = 'U' THEN COALESCE(i.quantidade, 0) * COALESCE(pr.peso_liquido, 0) * COALESCE(i.preco_unitario, 0)\n" \
    "     ELSE COALESCE(i.quantidade, 0) * COALESCE(i.preco_unitario, 0) END"

// The order's total is rounded after summing the unrounded items, so it can differ from the sum of
// the shown ones: two items of 1.004 show 1.00 each but total 2.01. A unit item is priced by
// weight: 10 units of 2.5 kg at 4.00 give 100.00. A unit other than U or P shows as null.
const char *const Itens =
    "SELECT i.sequencial_item_pedido, i.codigo_produto sequencial_produto, p.sequencial_pedido,\n"
    "       i.quantidade, i.preco_unitario valor_unitario,\n"
    "       CAST(CASE i.tipo_unidade WHEN 'U' THEN 'UN' WHEN 'P' THEN 'KG' END AS varchar(2)) tipo_unidade_medida,\n"
    "       i.valor_unitario_tabela, i.peso_minimo_negociado, i.valor_unitario_minimo, i.preco_custo,\n"
    "       i.unidade_medida_faturamento, i.quantidade_faturamento, i.valor_unitario_faturamento, i.data_validade,\n"
    "       pr.codigo_produto, pr.descricao nome, pr.sequencial_linha, pr.peso_bruto,\n"
    "       round(" VALOR_ITEM ", 2) valor_total,\n"
    "       round(SUM(" VALOR_ITEM ") OVER (), 2) valor_total_geral\n"
    "  FROM kavro_ven.item_pedido i\n"
    "  JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido\n"
    "  JOIN kavro_mat.produto pr ON pr.codigo_produto = i.codigo_produto\n"
    " WHERE p.sequencial_pedido = :SEQUENCIAL_PEDIDO AND i.sequencial_item_pedido > 0\n"
    " ORDER BY i.sequencial_item";

// Weight items add their quantity, the others their quantity times the net weight: 5 kg plus 3
// units of 2 kg give 11. The left join keeps items without a product row, and the outer COALESCE
// turns the null sum of an order without items into 0.
const char *const Peso =
    "SELECT COALESCE(SUM(CASE WHEN i.tipo_unidade = 'P' THEN COALESCE(i.quantidade, 0)\n"
    "                         ELSE COALESCE(i.quantidade, 0) * COALESCE(pr.peso_liquido, 0) END), 0) peso_bruto\n"
    "  FROM kavro_ven.item_pedido i\n"
    "  JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido\n"
    "  LEFT JOIN kavro_mat.produto pr ON pr.codigo_produto = i.codigo_produto\n"
    " WHERE p.sequencial_pedido = :SEQUENCIAL_PEDIDO";

#undef VALOR_ITEM

const TabelaGravada &Tabela()
{
    // A column with an expression takes its value from a field that has another name in Itens,
    // such as PRECO_UNITARIO from VALOR_UNITARIO. The unit is written just as TIPO_UNIDADE_MEDIDA
    // holds it, so it must already be back to "U" or "P". The object is built on the first call
    // and shared afterwards.
    static const TabelaGravada tabela{"KAVRO_VEN.ITEM_PEDIDO",
                                      {"SEQUENCIAL_ITEM_PEDIDO"},
                                      {{"QUANTIDADE"},
                                       {"PRECO_UNITARIO", ":VALOR_UNITARIO"},
                                       {"VALOR_UNITARIO_TABELA"},
                                       {"PRECO_CUSTO"},
                                       {"TIPO_UNIDADE", ":TIPO_UNIDADE_MEDIDA"},
                                       {"VALOR_UNITARIO_FATURAMENTO"},
                                       {"UNIDADE_MEDIDA_FATURAMENTO"},
                                       {"QUANTIDADE_FATURAMENTO"},
                                       {"PESO_MINIMO_NEGOCIADO"},
                                       {"VALOR_UNITARIO_MINIMO"}}};
    return tabela;
}

namespace {

// One item of the order (by its key), unless UNICO asks for a product the
// order does not hold yet; the item's number follows the order's last one.
const char *const InsereItem = R"(INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, sequencial_item_pedido,
       sequencial_pedido, codigo_produto, quantidade, preco_unitario, tipo_unidade, modo_embarque,
       permite_carregar_producao_dia, expedido, unidade_medida_faturamento, valor_unitario_faturamento,
       quantidade_faturamento, valor_unitario_tabela)
SELECT p.numero_pedido,
       COALESCE((SELECT MAX(x.sequencial_item) FROM kavro_ven.item_pedido x WHERE x.numero_pedido = p.numero_pedido), 0) + 1,
       nextval('kavro_ven.sq_item_pedido'), p.sequencial_pedido, CAST(:PRODUTO AS numeric), :QUANTIDADE, :VALOR_UNITARIO,
       :TIPO_UNIDADE, 'B',
       (SELECT pr.permite_carregar_producao_dia FROM kavro_mat.produto pr WHERE pr.codigo_produto = CAST(:PRODUTO AS numeric)),
       :EXPEDIDO, :UNIDADE_MEDIDA_FATURAMENTO, :VALOR_UNITARIO_FATURAMENTO, :QUANTIDADE_FATURAMENTO,
       :VALOR_UNITARIO_TABELA
  FROM kavro_ven.pedido p
 WHERE p.sequencial_pedido = :PEDIDO
   AND (:UNICO = 0 OR NOT EXISTS (SELECT 1 FROM kavro_ven.item_pedido x
                                   WHERE x.numero_pedido = p.numero_pedido
                                     AND x.codigo_produto = CAST(:PRODUTO AS numeric))))";

const char *const Componentes =
    "SELECT sequencial_produto_filho, quantidade FROM kavro_ven.composicao WHERE sequencial_produto = :PRODUTO";
const char *const ExcluiItem = "DELETE FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = :ITEM";

const char *const ItensDoPedido = R"(SELECT COUNT(*) FROM kavro_ven.item_pedido i
  JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido
 WHERE p.sequencial_pedido = :PEDIDO)";
const char *const ProdutoNaTabela =
    "SELECT COUNT(*) FROM kavro_ven.item_preco WHERE sequencial_tabela_preco = :TABELA AND sequencial_produto = :PRODUTO";
const char *const TipoPreco = R"(SELECT t.tipo_preco, c.condicao_pagamento_vista
  FROM kavro_ven.tabela_preco t CROSS JOIN kavro.config_kavro c
 WHERE t.sequencial_tabela_preco = :TABELA)";
const char *const PrecosDaTabela = R"(SELECT * FROM kavro_ven.pkg_tabela_preco__ppl_tabela_preco(:SEQ_TABELA_PRECO, :SEQ_PRODUTO,
       :CODIGO_EMPRESA, :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, CAST(:DATA AS date), :SEQUENCIAL_LINHA,
       :SEQUENCIAL_REGIAO_VENDA, :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO))";
const char *const TipoComissao = R"(SELECT t.composicao FROM kavro_fin.tipo_comissao t
  JOIN kavro_fin.representante r ON r.id_tipo_comissao = t.id_tipo_comissao
 WHERE r.codigo_representante = :REPRESENTANTE)";
const char *const ValorTabela = R"(SELECT kavro_ven.pkg_tabela_preco__valor_unitario_tabela(:TABELA, :PRODUTO, :LINHA,
       :CONDICAO, :CLIENTE, :REGIAO))";

Variant coluna(DataSet &d, const char *nome)
{
    Field *f = d.FindField(QLatin1String(nome));
    return f ? f->Value() : Variant();
}

// Runs InsereItem once and adds the number of rows it created to Inseridos. An unknown order, or
// UNICO = 1 with a product already held, creates none and adds 0. Valores must name PRODUTO,
// QUANTIDADE, VALOR_UNITARIO and TIPO_UNIDADE, which get no default here.
void insere(Database &Base, double Pedido, const std::initializer_list<std::pair<const char *, Variant>> &Valores,
            int &Inseridos)
{
    Query q(Base);
    q.SQL.SetText(QString::fromUtf8(InsereItem));
    q.ParamByName(QStringLiteral("PEDIDO")).SetValue(Variant(Pedido));
    // The defaults come first so that the pairs in Valores can overwrite them: AdicionaItens sends
    // UNICO = 1, while DivideComposicao leaves it at 0 and so accepts repeated products.
    q.ParamByName(QStringLiteral("UNICO")).SetValue(Variant(0));
    for (const char *nome : {"VALOR_UNITARIO_TABELA", "UNIDADE_MEDIDA_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO",
                             "QUANTIDADE_FATURAMENTO", "EXPEDIDO"})
        q.ParamByName(QLatin1String(nome)).SetValue(Variant());
    for (const auto &[nome, valor] : Valores)
        q.ParamByName(QLatin1String(nome)).SetValue(valor);
    q.ExecSQL();
    Inseridos += q.RowsAffected();
}

} // namespace

// Walks the returned list from its start and leaves it at its end. Each insert runs before the
// next row is tried, so a product listed twice, say with 5 and then 3, is added once with 5 and
// its second row is skipped.
int AdicionaItens(Database &Base, double Pedido, DataSet &D, bool Refaturamento)
{
    int inseridos = 0;
    for (D.First(); !D.Eof(); D.Next()) {
        const QString unidade = coluna(D, "TIPO_UNIDADE_MEDIDA").toString();
        const Variant faturamento = coluna(D, "UNIDADE_MEDIDA_FATURAMENTO");
        // The unit is compared in its stored form, "U", not the grid's "UN": a unit item with 4
        // boxes and a QUANTIDADE of 48 is added with quantity 4.
        insere(Base, Pedido,
               {{"UNICO", Variant(1)},
                {"PRODUTO", coluna(D, "SEQUENCIAL_PRODUTO")},
                {"QUANTIDADE", unidade == QLatin1String("U") ? coluna(D, "QUANTIDADE_CAIXAS") : coluna(D, "QUANTIDADE")},
                {"VALOR_UNITARIO", faturamento.isNull() ? Variant(0) : coluna(D, "VALOR_UNITARIO")},
                {"TIPO_UNIDADE", Variant(unidade)},
                {"EXPEDIDO", Variant(1)},
                {"UNIDADE_MEDIDA_FATURAMENTO", faturamento},
                {"VALOR_UNITARIO_FATURAMENTO", coluna(D, "VALOR_UNITARIO_FATURAMENTO")},
                {"QUANTIDADE_FATURAMENTO", coluna(D, "QUANTIDADE_FATURAMENTO")},
                {"VALOR_UNITARIO_TABELA", Refaturamento ? coluna(D, "VALOR_UNITARIO_TABELA") : Variant()}},
               inseridos);
    }
    return inseridos;
}

// Works in the order read, delete, insert, so a product without components returns before the
// delete. As item numbers follow the highest one left, splitting item 3 of 3 into two components
// gives items 3 and 4, while splitting item 2 gives 4 and 5.
bool DivideComposicao(Database &Base, double Pedido, double SequencialItemPedido, double Produto,
                      const Variant &TipoUnidade)
{
    Query componentes(Base);
    componentes.SQL.SetText(QString::fromUtf8(Componentes));
    componentes.ParamByName(QStringLiteral("PRODUTO")).SetValue(Variant(Produto));
    componentes.Open();
    if (componentes.IsEmpty())
        return false;
    Query exclui(Base);
    exclui.SQL.SetText(QString::fromUtf8(ExcluiItem));
    exclui.ParamByName(QStringLiteral("ITEM")).SetValue(Variant(SequencialItemPedido));
    exclui.ExecSQL();
    // Every component, held or not; the component quantity of the
    // composition is not used: the clerk types it.
    int inseridos = 0;
    for (; !componentes.Eof(); componentes.Next())
        insere(Base, Pedido,
               {{"PRODUTO", componentes.Fields(0).Value()},
                {"QUANTIDADE", Variant(0)},
                {"VALOR_UNITARIO", Variant(0)},
                {"TIPO_UNIDADE", TipoUnidade}},
               inseridos);
    return true;
}

// Checks the row and fills its prices in place through the Field references that the item helper
// returns; the header is only read, and saving is left to the caller. The steps depend on their
// order: the weight in step 5 needs the stored unit from step 1, and step 6 needs the table price
// taken in step 4.
std::optional<Recusa> VerificaItem(DataSet &I, DataSet &C, const RegrasItem &R)
{
    using namespace PrecoItemDevolucao;
    const auto item = [&I](const char *n) -> Field & { return I.FieldByName(QLatin1String(n)); };
    const auto cab = [&C](const char *n) { return C.FieldByName(QLatin1String(n)).Value(); };

    // 1. The unit as stored.
    Field &unidade = item("TIPO_UNIDADE_MEDIDA");
    // Any other text is left alone, so a row already holding "P" or "U" passes unchanged and can
    // be checked a second time.
    if (unidade.AsString() == QLatin1String("KG"))
        unidade.SetAsString(QStringLiteral("P"));
    else if (unidade.AsString() == QLatin1String("UN"))
        unidade.SetAsString(QStringLiteral("U"));
    // 2. The item limit: the order's rows already count the one saved.
    if (R.LimiteItensPedido > 0 &&
        Consulta(ItensDoPedido, {{"PEDIDO", item("SEQUENCIAL_PEDIDO").Value()}}).numero() > R.LimiteItensPedido)
        return Recusa{QStringLiteral("Quantidade de itens maior que a quantidade permitida."), MsgDlgType::Warning};
    // 3. The product on the header's price table.
    const Variant produto = item("SEQUENCIAL_PRODUTO").Value();
    // A null price table in the header matches no row, so it is refused here as well.
    if (Consulta(ProdutoNaTabela, {{"TABELA", cab("SEQUENCIAL_TABELA_PRECO")}, {"PRODUTO", produto}}).numero() == 0)
        return Recusa{QStringLiteral("Este produto não pertence à esta tabela! "), MsgDlgType::Error};
    // 4. The table price before the rules, and the minimum.
    const Variant t0 = item("VALOR_UNITARIO_TABELA").Value();
    // Stays 0 when the price rules are off, and step 7 then passes 0 as the minimum.
    double minimo = 0;
    // 5. The price table's rules.
    if (R.ValidaTabelaPreco) {
        Consulta tipo(TipoPreco, {{"TABELA", cab("SEQUENCIAL_TABELA_PRECO")}});
        const QString tipoPreco = tipo.valor("tipo_preco").toString();
        // For price types CA and CO the condition in condicao_pagamento_vista replaces the order's
        // own in the price query. With 7 configured, 7 is sent; a 0 there, or another price type,
        // leaves the order's condition in force.
        const double vista = tipoPreco == QLatin1String("CA") || tipoPreco == QLatin1String("CO")
                                 ? tipo.valor("condicao_pagamento_vista").toDouble()
                                 : 0;
        const double quantidade = item("QUANTIDADE").AsFloat();
        // The price rules go by gross weight: 10 units of 2.5 kg count as 25, while a weight item
        // counts its quantity as it is.
        const double peso =
            unidade.AsString() == QLatin1String("P") ? quantidade : quantidade * item("PESO_BRUTO").AsFloat();
        Consulta t(PrecosDaTabela, {{"SEQ_TABELA_PRECO", cab("SEQUENCIAL_TABELA_PRECO")},
                                 {"SEQ_PRODUTO", produto},
                                 {"CODIGO_EMPRESA", cab("CODIGO_EMPRESA")},
                                 {"CODIGO_CLIENTE", cab("CODIGO_CLIENTE")},
                                 {"SEQ_CONDICAO_PAGAMENTO", vista != 0 ? Variant(vista) : cab("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                 {"DATA", cab("DATA_EMISSAO")},
                                 {"SEQUENCIAL_LINHA", Variant(R.SequencialLinha)},
                                 {"SEQUENCIAL_REGIAO_VENDA", cab("SEQUENCIAL_REGIAO_VENDA")},
                                 {"CODIGO_REPRESENTANTE", cab("CODIGO_REPRESENTANTE")},
                                 {"SEQ_ESPECIE_COBRANCA", cab("ID_ESPECIE_COBRANCA")},
                                 {"ID_SECAO_COMERCIAL", cab("ID_SECAO_COMERCIAL")},
                                 {"PESO", Variant(peso)}});
        PrecoTabela p;
        p.PRECO_MINIMO = t.valor("preco_minimo").toDouble();
        p.TABELA_PRECO_BASE = t.valor("tabela_preco_base").toDouble();
        if (const Variant base = t.valor("sequencial_produto_base"); !base.isNull())
            p.SEQUENCIAL_PRODUTO_BASE = base.toDouble();
        p.NUMERO_TABELA_BASE = t.valor("numero_tabela_base").toString();
        p.PRECO_BASE = t.valor("preco_base").toDouble();
        p.PRECO_LIBERADO = t.valor("preco_liberado").toDouble();
        p.PRECO_PROMOCAO = t.valor("preco_promocao").toDouble();
        minimo = p.PRECO_MINIMO;
        // Must stay above the three writes below, or a refused row would lose the table price it
        // came with.
        if (auto recusa = RecusaPreco(item("VALOR_UNITARIO").AsFloat(), p, item("CODIGO_PRODUTO").AsString()))
            return Recusa{*recusa, MsgDlgType::Warning};
        item("VALOR_UNITARIO_TABELA").SetAsFloat(p.PRECO_MINIMO);
        item("PESO_MINIMO_NEGOCIADO").SetValue(t.valor("peso_minimo_negociado"));
        item("VALOR_UNITARIO_MINIMO").SetAsFloat(p.PRECO_MINIMO);
    }
    // 6. A re-invoicing keeps the table price the item had (null stays null).
    if (R.Refaturamento) {
        // Takes back only the table price written in step 5; the minimum price and minimum weight
        // stay, and steps 7 and 8 are skipped.
        item("VALOR_UNITARIO_TABELA").SetValue(t0);
        return std::nullopt;
    }
    // 7 and 8. The table price the item keeps.
    RegraTabela regra;
    regra.PrecoMinimo = minimo;
    // When the query finds no commission type for the agent, Composicao keeps the default it has
    // in RegraTabela.
    Consulta comissao(TipoComissao, {{"REPRESENTANTE", cab("CODIGO_REPRESENTANTE")}});
    if (!comissao.vazia())
        regra.Composicao = comissao.q.Fields(0).AsString();
    regra.ConfiguracaoTabela = RetornaConfiguracao(QStringLiteral("VALOR_UNITARIO_TABELA_PRECO")).toString();
    // The price query is handed over as a function, so it runs only if ValorUnitarioTabela calls
    // it. It uses the order's own payment condition, even where step 5 used the configured one.
    const auto tabela = ValorUnitarioTabela(regra, [&] {
        return Consulta(ValorTabela, {{"TABELA", cab("SEQUENCIAL_TABELA_PRECO")},
                                      {"PRODUTO", produto},
                                      {"LINHA", Variant(R.SequencialLinha)},
                                      {"CONDICAO", cab("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                      {"CLIENTE", cab("CODIGO_CLIENTE")},
                                      {"REGIAO", cab("SEQUENCIAL_REGIAO_VENDA")}})
            .numero();
    });
    // Without a value the row keeps what it has: the minimum from step 5, or the price it came
    // with when the rules are off.
    if (tabela)
        item("VALOR_UNITARIO_TABELA").SetAsFloat(*tabela);
    return std::nullopt;
}

} // namespace ItensPedidoDevolucao
