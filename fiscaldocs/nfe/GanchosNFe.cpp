#include "fiscaldocs/nfe/GanchosNFe.h"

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
    ganchosRegistrados() = ganchos ? std::move(ganchos) : std::make_unique<GanchosNFeVazios>();
}
