#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// FEBRABAN CNAB 240 for any bank that takes the standard layout: credits and
// transfers (segments A and B), bar-coded slips (J and J-52), bills and
// tributes with a bar code (O, with W for FGTS) and tributes without one (N).
const LeiauteRemessa &LeiauteCNAB240();
