#pragma once

#include "payments/remittance/LeiauteRemessa.h"

#include <QString>

// Unibanco accounts payable (bank 409): 320-position header "0", one detail
// record per item chosen by its payment form ("2", or "1" for a title of the
// bank's own collection) and a trailer "9".
const LeiauteRemessa &LeiauteUnibanco();

// The control value of a detail record (positions 263-280): the payee's bank
// data and the amount, each read as a number, added and multiplied by the
// operation type; the last 18 digits, zero-filled. Throws EConvertError when
// a part is not a number.
QString ValorControleUnibanco(const QString &dadosFavorecido, const QString &valor, const QString &tipoOperacao);
