#pragma once

// The two roundings of the entry-invoice computations.
//
// Tax bases and values of an invoice item are held unrounded (plain doubles, in
// the order each formula gives them); only the steps that name a rounding round,
// always to cents or to four places, and they round the value's decimal text,
// never its binary approximation: 0.125 is a half, and so is 1.005, although
// the double nearest to 1.005 lies a little below it.
//
// - Redonda: the server's numeric ROUND, halves away from zero. It rests on the
//   mode Currency::toCents() uses for the bank files (RoundMode::HalfAwayFromZero).
// - RedondaValores: the client's rounding, halves to the even neighbour. It rests
//   on the mode of Currency's own conversions (RoundMode::HalfEven).
//
// Both take 0 to 4 places, the range of Currency, which holds the rounded result.

#include "platform/types/Currency.h"

namespace taxrules {

// The value's shortest decimal text (the text that reads back as the same double)
// rounded to Casas places (0..4) with Modo.
Currency ArredondaDecimal(double Valor, int Casas, Currency::RoundMode Modo);

// Rounded on the server's rule: halves away from zero (ROUND of a numeric).
double Redonda(double Valor, int CasasDecimais);

// Rounded on the client's rule: halves to even.
double RedondaValores(double Valor, int Casas);

} // namespace taxrules
