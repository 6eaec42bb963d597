#pragma once

#include "payments/remittance/RemessaDados.h"

namespace Cnab240 {

// The due-date factor of a bar code: days from 07/10/1997 while at most 9999
// (21/02/2025); from 22/02/2025 it restarts at 1000 every 9000 days.
int FatorVencimento(DateTime vencimento);
// A slip's bar code rebuilt from the item's parts (bank, check digit, factor,
// face value, free field). With calculaSemValor a slip without face value is
// built from the due date and the amount paid, with its check digit worked
// out again.
QString CodigoBarras(const RegistroDados &item, bool calculaSemValor);

} // namespace Cnab240
