#pragma once

// The host's matrix-printer component, which the matrix-printed boletos
// receive beside the boleto dataset: a MatrixPrinter of platform/matrix
// (page set-up, document, set-up dialog, raw job), made and configured by the
// host (its queue or output folder, its form where a layout keeps the host's
// settings). The library drives it only through its virtual members.
#include "platform/matrix/MatrixPrinter.h"
