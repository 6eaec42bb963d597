#pragma once

#include "platform/matrix/RawPrintJob.h"

// The matrix printer the deployment names for the library's own matrix
// windows: the setting VALTRINO_IMPRESSORA_MATRICIAL (a CUPS queue taking raw
// jobs), else VALTRINO_IMPRESSORA_MATRICIAL_PASTA (a folder, one file per
// job); none when neither is set (the set-up dialog then asks).
MatrixDestination DestinoMatricialConfigurado();
