#pragma once

// The price rules of an item of the order that re-invoices returned goods:
// the refusal of a unit price below what the price table allows, and the
// table price the item keeps.

#include <QString>

#include <functional>
#include <optional>

namespace PrecoItemDevolucao {

// x rounded to cents, halves to even (2.125 gives 2.12, 2.135 gives 2.14).
double r(double x);

// The first row of the price table function for the item.
struct PrecoTabela {
    double PRECO_MINIMO = 0;
    double TABELA_PRECO_BASE = 0;                  // 0: no base table
    std::optional<double> SEQUENCIAL_PRODUTO_BASE; // null: the product is not on the base table
    QString NUMERO_TABELA_BASE;
    double PRECO_BASE = 0;
    double PRECO_LIBERADO = 0;
    double PRECO_PROMOCAO = 0;
    double PESO_MINIMO_NEGOCIADO = 0;
};

// The warning that refuses a typed unit price, or none when the price
// stands. CodigoProduto names the product in the base-table warning.
std::optional<QString> RecusaPreco(double ValorUnitario, const PrecoTabela &Preco,
                                   const QString &CodigoProduto);

// What the item's VALOR_UNITARIO_TABELA becomes once the price stands.
struct RegraTabela {
    bool Refaturamento = false;        // return kind 1
    double TabelaAnterior = 0;         // the item's table price before the rules (T0)
    double PrecoMinimo = 0;            // the table minimum (0 when the table rules did not run)
    std::optional<QString> Composicao; // the agent's commission composition (none: no row)
    QString ConfiguracaoTabela;        // configuration valor_unitario_tabela_preco
};
// ValorTabela gives the price package's table price (called only when the
// configuration says "T"); nullopt: the column keeps the value it has.
std::optional<double> ValorUnitarioTabela(const RegraTabela &Regra, const std::function<double()> &ValorTabela);

} // namespace PrecoItemDevolucao
