// The export table of libvaltrino_2.so: the financial parameters of a
// company. DBSync and LibExit come from the shell every product library
// shares (libs/valtrino/ExportacoesComuns.cpp); the rows are as in
// libs/valtrino/valtrino.cpp.
#include "libs/valtrino/ExportacoesComuns.h"

#include "boleto/plugboleto/MapeamentoPlugBoleto.h"
#include "finparams/U_ParametroFinanceiro.h"
#include "foundation/shell/U_Biblioteca.h"

#define EXPORTACOES_VALTRINO_2(EXPORTACAO) \
    EXPORTACAO(Janela, Ex_ParametroFinanceiro, "Parâmetros Financeiros", F_ParametroFinanceiro)

VALTRINO_TABELA_EXPORTACOES(EXPORTACOES_VALTRINO_2)

// The boleto-registration field maps this library shares with libvaltrino.so
// exist from its load on.
[[maybe_unused]] static const bool ListasMapeamentoCriadas = (CriaListasMapeamento(), true);
