#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Citibank (bank 745): one 600-position payment record "PAY" per item and a
// 100-position trailer "TRL"; no header, no lotes.
const LeiauteRemessa &LeiauteCitiBank();
