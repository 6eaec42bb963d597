#pragma once

#include "payments/remittance/LeiauteRemessa.h"

// Santander CNAB 240 (bank 033): file header "060" with the Santander
// agreement, lote headers "031", "030" or "010", segments A and B, I for the
// OCT, J and J-52, N followed by B for the tributes, O; a ".TXT" file.
const LeiauteRemessa &LeiauteSantander();
