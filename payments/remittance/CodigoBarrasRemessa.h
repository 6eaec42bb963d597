#pragma once

#include "payments/remittance/RemessaDados.h"

namespace Cnab240 {

// A slip's bar code rebuilt from the item's parts (bank, check digit, factor,
// face value, free field). With calculaSemValor a slip without face value is
// built from the due date (the banking federation's factor, restarting at
// 1000 on 22/02/2025) and the amount paid, with its check digit worked out
// again.
QString CodigoBarras(const RegistroDados &item, bool calculaSemValor);

} // namespace Cnab240
