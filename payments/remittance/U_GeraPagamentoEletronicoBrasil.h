#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Banco do Brasil CNAB 240 (bank 001): file header "030" with the agreement
// and "0126", lote headers "020", segments A and B, J and J-52, O with W for
// FGTS, and N for the federal and state tributes.
const LeiauteRemessa &LeiauteBrasil();
