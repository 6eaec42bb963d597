/*
 * Stores the JSON field maps as item texts with owned entries, and frees the global lists when a
 * static object is destroyed.
 */
#include "foundation/UDeDadosParaJSON.h"

TListaMapeamento *ListaMapeamentoBoleto = nullptr;
TListaMapeamento *ListaMapeamentoImpressao = nullptr;
TListaMapeamento *ListaMapeamentoCedente = nullptr;
TListaMapeamento *ListaMapeamentoConta = nullptr;
TListaMapeamento *ListaMapeamentoConvenio = nullptr;

void TListaMapeamento::AddObject(const QString &Texto, TDeDadosParaJSON *Entrada)
{
    // Both containers grow together, even for a null entry, because Strings and Objects are read
    // with the same index.
    FTextos.append(Texto);
    FEntradas.emplace_back(Entrada);
}

void LiberaListasMapeamento()
{
    // Addresses are taken so that the global variables themselves become null.
    for (TListaMapeamento **lista : {&ListaMapeamentoBoleto, &ListaMapeamentoImpressao, &ListaMapeamentoCedente,
                                     &ListaMapeamentoConta, &ListaMapeamentoConvenio}) {
        delete *lista;
        *lista = nullptr;
    }
}

namespace {
// The unit's finalization: the lists go when the library is unloaded.
struct Finalizacao {
    ~Finalizacao() { LiberaListasMapeamento(); }
} finalizacao;
} // namespace
