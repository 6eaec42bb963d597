// The export table of libvaltrino.so. DBSync and LibExit come from
// ExportacoesComuns.cpp; each export below is a thin entry point that passes
// its arguments unchanged to its routine, and exists once that routine works.
#include "libs/valtrino/ExportacoesComuns.h"
