#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Banco Real CNAB 240 (bank 356), the near twin of Banco do Brasil's: file
// header "040" identifying the company by agency and account, lote headers
// "010" or "030", segments A and B, J (without J-52), O with W for FGTS, and
// N for the federal, state and vehicle tributes; amounts by adjustment rule A.
const LeiauteRemessa &LeiauteReal();
