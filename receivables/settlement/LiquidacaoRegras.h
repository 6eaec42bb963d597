#pragma once

// The rules of the settlement of receivable titles that need no window: how
// a write-off type's letter settles, the settlement parameters of a company,
// the work row prepared from an open title, the line's gross and net
// amounts, and the accounts a line must carry.

#include "platform/db/Variant.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QString>

#include <optional>

class DataSet;

// How a write-off type settles, by its letter (TIPO of KAVRO_FIN.TIPO_BAIXA):
// D "A Vista", F "Desconto Folha" and N "Cancelamento" settle the current
// title alone through the line window; B "Banco", C "Cheque Pré-Datado" and
// V "Conversão" settle the selected titles; any other letter is refused.
enum class FormaLiquidacao { Recusada, TituloAtual, Selecionados };
FormaLiquidacao FormaDoTipoBaixa(const QString &Letra);

// The settlement parameters of a company (its KAVRO_FIN.PARAMETROS row): the
// account numbers proposed for the two surcharges and two discounts, and the
// flags that say which charges they take.
struct ParametrosLiquidacao
{
    QString ContaAcrescimo1, ContaAcrescimo2, ContaDesconto1, ContaDesconto2;
    bool Acrescimo1Multa = false, Acrescimo1Mora = false;
    bool Acrescimo2Multa = false, Acrescimo2Mora = false;
    bool Desconto1DescontoAte = false, Desconto1Abatimento = false;
    bool Desconto2DescontoAte = false, Desconto2Abatimento = false;
};
// None when the company has no parameters row.
std::optional<ParametrosLiquidacao> LeParametrosLiquidacao(const Variant &Empresa);

// What the preparation reads of an open title (a row of the open-title list
// at the base date).
struct TituloAberto
{
    Variant Sequencial;
    Currency ValorAberto, ValorAtualizado, ValorMulta, ValorMora, Abatimento;
    Currency DescontoPercentual; // DESCONTO: percentage of the gross amount
    int DiasAtraso = 0;
    DateTime DataDesconto;       // zero: no discount date
};
TituloAberto LeTituloAberto(const DataSet &Linha);

// One settlement line (a work row) as prepared.
struct LinhaTrabalho
{
    Variant Titulo;
    int TipoBaixa = 0;
    DateTime Data;
    Currency Bruto, Liquido, Acrescimo1, Acrescimo2, Desconto1, Desconto2;
    QString ContaAcrescimo1, ContaAcrescimo2, ContaDesconto1, ContaDesconto2; // account numbers
};

// The work row of an open title at the base date: gross = open value, net =
// updated value, the parameters' accounts; surcharges only for an overdue
// title (each flag on adds its charge, so two flags add twice); the
// percentage discount while the base date is not past the discount date; the
// rebate whatever the date. Amounts are kept to the cent (half away from
// zero). A full return (Integral) prepares every amount 0 and no accounts.
// The net amount is not recomputed from the charges here.
LinhaTrabalho PreparaLinhaTrabalho(const TituloAberto &Titulo, const ParametrosLiquidacao &Parametros, int TipoBaixa,
                                   DateTime DataBase, bool Integral);

// The amounts of a line; the line window recomputes one from the other.
struct ValoresLinha
{
    Currency Bruto, Liquido, Acrescimo1, Acrescimo2, Desconto1, Desconto2;
};
// Net = gross + surcharges - discounts.
Currency LiquidoDoBruto(const ValoresLinha &Valores);
// Gross = net - surcharges + discounts.
Currency BrutoDoLiquido(const ValoresLinha &Valores);

// The first amount above 0 whose account is empty, in the order surcharge 1,
// surcharge 2, discount 1, discount 2, as its message ("Falta Conta
// Acréscimo 1 !" ...); empty when every such amount has its account.
QString ContaQueFalta(const ValoresLinha &Valores, const QString &ContaAcrescimo1, const QString &ContaAcrescimo2,
                      const QString &ContaDesconto1, const QString &ContaDesconto2);

// A settlement act of the settled list, told by its key columns: a title
// key (TITULO) is a payment of one title, a movement key a bank movement, a
// cheque key a pre-dated cheque; a payment key (SEQUENCIAL_RECEBIMENTO_FATURA)
// with the other three 0 is a conversion (the key is the conversion's).
enum class AtoLiquidacao { Nenhum, Fatura, Movimento, Cheque, Conversao };
AtoLiquidacao AtoDaBaixa(qint64 RecebimentoFatura, qint64 Titulo, qint64 Movimento, qint64 Cheque);

// What the settled list lets the user do with the current act: correct the
// accounts of a line ("&Modifica"), take one title out ("Ca&ncelar", bank
// movements of a user who may undo), print the promissory notes
// ("Im&prime", conversions).
struct BotoesAto
{
    bool Modifica = false, RetiraTitulo = false, Imprime = false;
};
BotoesAto BotoesDoAto(AtoLiquidacao Ato, bool PermiteCancelar);
