#include "purchases/taxrules/ValoresItemEntrada.h"

#include <gtest/gtest.h>

#include <map>

using namespace taxrules;

TEST(ValoresItem, TotalDoItemUnitarioDerivadoEQuantidadeZero)
{
    ValoresItem V;
    V.QuantidadeConversao = 3;
    V.ValorUnitarioItem = 0.335; // gross 1.005 rounds on the server's rule to 1.01
    V.PercentualDescontoItem = 10;
    EXPECT_DOUBLE_EQ(*Valor_Total_Item(V), 1.01 - 0.101);
    V.ValorUnitarioItem = 0;
    EXPECT_FALSE(Valor_Total_Item(V)); // a zero gross leaves the value as it was

    V.ValorMercadoria = 90;
    V.ValorIpi = 9;
    V.ValorIcmsSt = 1;
    EXPECT_DOUBLE_EQ(Valor_Total(V), 100);
    EXPECT_DOUBLE_EQ(*Valor_Unitario_Item(V), 100.0 / 3); // 90 / 0.9 / 3
    V.QuantidadeConversao = 0;
    EXPECT_DOUBLE_EQ(*Valor_Unitario_Item(V), 0); // no division by a zero quantity
    V.ValorUnitarioItem = 5;
    EXPECT_FALSE(Valor_Unitario_Item(V));
}

namespace {

// A chain of invoices held in memory: each invoice names the one it complements.
class CadeiaMemoria : public CadeiaNotasEntrada
{
public:
    std::map<qint64, qint64> Complementa; // invoice -> the invoice it complements
    std::map<qint64, LinhaCustoItem> Itens;
    int Consultas = 0;

    std::optional<NotaCadeia> Complementar(const NotaCadeia &N) override
    {
        ++Consultas;
        for (auto [Nota, Origem] : Complementa)
            if (Origem == N.SequencialNotaEntrada)
                return NotaCadeia{Nota, 1, 10, 0};
        return std::nullopt;
    }
    std::optional<NotaCadeia> Origem(const NotaCadeia &N) override
    {
        ++Consultas;
        auto It = Complementa.find(N.SequencialNotaEntrada);
        if (It == Complementa.end())
            return std::nullopt;
        return NotaCadeia{It->second, 1, 10, 0};
    }
    std::optional<LinhaCustoItem> Item(qint64 Nota) override
    {
        auto It = Itens.find(Nota);
        if (It == Itens.end())
            return std::nullopt;
        return It->second;
    }
};

LinhaCustoItem ItemSimples()
{
    LinhaCustoItem L;
    L.QuantidadeUnd = 10;
    L.ValorMercadoria = 100;
    L.Ipi = 5;
    L.ValorIpi = 5;
    L.TotalProdutosNota = 100;
    return L;
}

} // namespace

TEST(CustoMedio, NotaSozinhaComESemCreditoDeIpi)
{
    CadeiaMemoria Cadeia;
    LinhaCustoItem L = ItemSimples();
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L), 10.5);
    L.CreditaIpi = 1;
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L), 10.0);
    L.QuantidadeUnd = 0; // divisor 1
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L), 100.0);
}

TEST(CustoMedio, CustoDoItemComRateioDaNotaECreditos)
{
    LinhaCustoItem L;
    L.QuantidadeUnd = 4;
    L.ValorMercadoria = 500;
    L.TotalProdutosNota = 1000; // share 50 %
    L.DescontosNota = 40;
    L.DespesasAcessoriasNota = 20;
    L.FreteNota = 60;
    L.PercentualAcrescimo = 2; // 10
    L.ValorDesconto = 5;
    L.CreditaIcms = 1;
    L.Icms = 12;
    L.ReducaoIcms = 100; // base 0: the full rate on the net value
    L.CreditaPis = 1;
    L.ValorPisNfe = 8;
    L.ValorIcmsSt = 30;
    double Quantidade = 1;
    // net = 500 - 20 - 5 + 10 = 485; ICMS credit 58.2
    EXPECT_NEAR(CustoItemNota(L, Quantidade), 500 - 58.2 - 8 + 10 - 5 - 20 + 10 + 30 + 30, 1e-9);
    EXPECT_DOUBLE_EQ(Quantidade, 5);
}

// A credited rate differential enters the cost as recomputed for the edited
// item, not as it was stored; a credit on another invoice of the chain
// recomputes the edited item's differential too, and costs its own row's.
TEST(CustoMedio, DiferencialCreditadoRecalculadoAntesDeEntrarNoCusto)
{
    CadeiaMemoria Cadeia;
    LinhaCustoItem L = ItemSimples(); // cost 105 over 10
    L.CreditaDiferencialAliquota = 1;
    L.ValorDiferencialAliquota = 0; // stale
    int Recalculos = 0;
    const auto Recalcula = [&Recalculos] {
        ++Recalculos;
        return 15.0;
    };
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L, Recalcula), 12.0);
    EXPECT_EQ(Recalculos, 1);
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L), 10.5) << "nothing to recompute with";

    L.CreditaDiferencialAliquota = 0;
    Recalculos = 0;
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L, Recalcula), 10.5);
    EXPECT_EQ(Recalculos, 0) << "no row credits the differential";

    LinhaCustoItem Complemento;
    Complemento.ValorMercadoria = 20;
    Complemento.TotalProdutosNota = 20;
    Complemento.CreditaDiferencialAliquota = 1;
    Complemento.ValorDiferencialAliquota = 5;
    Cadeia.Complementa = {{2, 1}};
    Cadeia.Itens = {{2, Complemento}};
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, L, Recalcula), 13.0); // (105 + 25) / 10
    EXPECT_EQ(Recalculos, 1);
}

TEST(CustoMedio, CadeiaDeComplementaresContaCadaNotaUmaVezMesmoQuandoVoltaSobreSi)
{
    CadeiaMemoria Cadeia;
    Cadeia.Complementa = {{2, 1}}; // invoice 2 complements invoice 1
    LinhaCustoItem Origem = ItemSimples();
    LinhaCustoItem Complemento;
    Complemento.ValorMercadoria = 20; // a price complement, no quantity
    Complemento.TotalProdutosNota = 20;
    Cadeia.Itens = {{1, Origem}, {2, Complemento}};
    // Opened on either invoice, the unit cost is the same.
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, Origem), 12.5);
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{2, 1, 10, 0}, Complemento), 12.5);

    // Invoice 1 now also names invoice 2: the walk stops at the first repeated invoice.
    Cadeia.Complementa = {{2, 1}, {1, 2}};
    Cadeia.Consultas = 0;
    EXPECT_DOUBLE_EQ(ValorUnitarioMedio(Cadeia, NotaCadeia{1, 1, 10, 0}, Origem), 12.5);
    EXPECT_LT(Cadeia.Consultas, 10);
}
