#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Bradesco CNAB 240 (bank 237, Multipag): file header "089" with the PIX mark,
// lote headers "045", "040" or "012", segments A and B (with the PIX forms
// followed by J and J-52), J and J-52 for slips, O with W for FGTS, and N for
// the federal and state tributes.
const LeiauteRemessa &LeiauteBradescoCNAB240();
