/*
 * Keeps one process-wide hooks object behind a pointer that is never null, because the getter
 * dereferences it unchecked; registering null stores a new empty implementation instead.
 */
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "foundation/GanchosRegistrados.h"

namespace {

std::unique_ptr<GanchosNFe> &ganchosRegistrados()
{
    static std::unique_ptr<GanchosNFe> ganchos = std::make_unique<GanchosNFeVazios>();
    return ganchos;
}

} // namespace

GanchosNFe &GanchosEnvioNFe() { return *ganchosRegistrados(); }

void RegistraGanchosNFe(std::unique_ptr<GanchosNFe> ganchos)
{
    if (ganchos)
        MarcaGanchoRegistrado(QStringLiteral("GanchosNFe"));
    // The old object dies here, so a reference taken earlier from GanchosEnvioNFe must not be kept
    // across a registration.
    ganchosRegistrados() = ganchos ? std::move(ganchos) : std::make_unique<GanchosNFeVazios>();
}
