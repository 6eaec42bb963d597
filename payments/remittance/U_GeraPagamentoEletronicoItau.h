#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Itaú SISPAG (CNAB 240, bank 341): file header version "080", lote headers
// "040", segments A, B, J, J-52, O and N by payment form.
const LeiauteRemessa &LeiauteItau();
