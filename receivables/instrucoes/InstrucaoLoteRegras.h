#pragma once

// The rules of the collection instruction batch window that need no window:
// the late interest and fine of a title moved to a collection species, the
// instruction and the complement proposed for a merchandise return, and the
// complement as shown and as stored.

#include "platform/db/Variant.h"
#include "platform/types/Currency.h"

#include <QString>

// The daily interest and the fine a title of `Valor` takes from a
// collection species (its percentage of daily interest and its fine), by
// the settings CALCULO_MORA and CALCULO_MULTA: for the interest "METODO_C"
// keeps the percentage itself and any other method takes that percentage
// of the value; for the fine it is the other way round.
struct MoraMulta
{
    Currency MoraDiaria, Multa;
};
MoraMulta CalculaMoraMulta(Currency Valor, Currency PercentualMora, Currency MultaEspecie, const QString &CalculoMora,
                           const QString &CalculoMulta);

// Two decimals, the third deciding (12.345 -> 12.35, 12.344 -> 12.34).
Currency Truncar(double Valor);

// What the merchandise return says of itself (its window's members).
struct DadosDevolucao
{
    int Tipo = -1;        // 0 "Devolução" ... 8 "Devolução com Abatimento Outra Venda"
    int Abrangencia = -1; // 0 "Parcial", 1 "Integral", -1 none chosen
    bool QuebraPeso = false;
    bool Agrupado = false; // a grouped order
    QString Composicao;    // "O": settled against another sale
    Currency TotalDesconto, TotalDesconto2, TotalValorIcmsSt, TotalGeral;
    double DescontoSobrepreco = 0;
};

// The instruction codes of the company's financial parameters for returns.
struct InstrucoesDevolucao
{
    Variant ClassificacaoSemEnvio, ClassificacaoComEnvio;
    Variant ParcialDeposito, Parcial;
    Variant IntegralDeposito, Integral;
    Variant OutraVendaSemEnvio, OutraVendaComEnvio;
};
// The instruction proposed for the return when the collection species is
// chosen (with or without electronic collection); Atual when no rule applies.
Variant InstrucaoDaDevolucao(const DadosDevolucao &Devolucao, const InstrucoesDevolucao &Codigos,
                             bool CobrancaEletronica, const Variant &Atual);

// The complement proposed for a title of the return: an amount, with two
// decimals or in its shortest exact form.
struct ComplementoProposto
{
    Currency Valor;
    bool DuasCasas = false;
};
ComplementoProposto ComplementoDaDevolucao(const DadosDevolucao &Devolucao, Currency ValorAberto, Currency Abatimento,
                                           Currency ValorTitulo);
// As the clerk sees it: "1.118,00", "90", "12,35".
QString ComplementoMostrado(const ComplementoProposto &Complemento);
// As stored, whatever the workstation: a Brazilian amount ("1.118,00",
// "90", "12,5") becomes canonical decimal text ("1118.00", "90", "12.5");
// any other text is kept.
QString ComplementoGravado(const QString &Mostrado);

// Whether closing the window checks the return's instructions against its
// total: a full return (kind 0 or 1, "Integral") of an order not grouped and
// not settled against another sale.
bool ConfereAoFechar(const DadosDevolucao &Devolucao);
