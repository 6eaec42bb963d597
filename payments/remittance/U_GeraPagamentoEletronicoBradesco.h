#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Bradesco PagFor (bank 237, "CNAB 500"): a header, one 500-position
// transaction record per item whatever its payment form, and a trailer.
const LeiauteRemessa &LeiauteBradescoPagFor();
