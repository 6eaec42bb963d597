#pragma once

#include "payments/remittance/RemessaDados.h"

// A title's charges and discounts on the payment date, and the nominal value
// the bank is told (the amount paid, less the charges, plus the discounts).
struct AjusteTitulo {
    Currency encargos;
    Currency descontos;
    Currency valorNominal;
};

// Rule A (Itaú, HSBC, Real, Santander, Citibank, Safra, Unibanco, PagFor):
// the expenses, or the fine and the interest of a late title, as charges; the
// rebate, the fixed discount valid on the payment date and the daily discount
// up to the due date as discounts. Itaú takes the daily discount of a title
// without rebate only while today is before the due date
// (diarioSoAntesDoVencimento).
AjusteTitulo AjusteRegraA(const RegistroDados &item, DateTime dataPagamento, DateTime hoje,
                          bool diarioSoAntesDoVencimento);

// Rule B (FEBRABAN, Banco do Brasil, Bradesco CNAB 240): every charge and
// every discount that applies on the payment date.
AjusteTitulo AjusteRegraB(const RegistroDados &item, DateTime dataPagamento, DateTime hoje);

// The daily discount from today up to the due date: never negative, so a
// batch sent after the due date gets no daily discount instead of a charge.
Currency DescontoDiario(Currency descontoDiario, DateTime vencimento, DateTime hoje);
