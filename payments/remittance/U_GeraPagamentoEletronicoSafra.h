#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Safra supplier payments (bank 422): 400-position header, one detail record
// per item in its credit, cheque or slip form, and a trailer.
const LeiauteRemessa &LeiauteSafra();
