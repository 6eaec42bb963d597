/*
 * Collects hook names without duplicates in a function-local static list, ready even during static
 * initialisation.
 */
#include "foundation/GanchosRegistrados.h"

namespace {

QStringList &registrados()
{
    static QStringList lista;
    return lista;
}

} // namespace

void MarcaGanchoRegistrado(const QString &Nome)
{
    if (!registrados().contains(Nome))
        registrados() << Nome;
}

QStringList GanchosRegistrados() { return registrados(); }
