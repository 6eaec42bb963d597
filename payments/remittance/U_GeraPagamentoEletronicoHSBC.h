#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// HSBC CNAB 240 (bank 399): file and lote headers "020" with the marks "CPG"
// and "Y2K", segments A and B (with D for the federal tributes) and J; every
// record of an item carries the item's number.
const LeiauteRemessa &LeiauteHSBC();
