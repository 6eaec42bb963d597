// The export table of libvaltrino_2.so: the financial parameters of a
// company. DBSync and LibExit come from the shell every product library
// shares (libs/valtrino/ExportacoesComuns.cpp).
#include "libs/valtrino/ExportacoesComuns.h"

#include "finparams/U_ParametroFinanceiro.h"
#include "foundation/shell/U_Biblioteca.h"

VALTRINO_EXPORT void Ex_ParametroFinanceiro(void *, bool Modal)
{
    ExecutaExportacaoJanela(F_ParametroFinanceiro, Modal);
}
