/*
 * Holds one factory for the registry window, replaced by each registration and called for each
 * window wanted.
 */
#include "foundation/ConsultaSefaz.h"
#include "foundation/GanchosRegistrados.h"

namespace {

FabricaJanelaSEFAZ &fabrica()
{
    // Constructed on first use, so it exists even when registration happens during static
    // initialisation.
    static FabricaJanelaSEFAZ f;
    return f;
}

} // namespace

void RegistraJanelaSEFAZ(FabricaJanelaSEFAZ Fabrica)
{
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("JanelaSEFAZ"));
    fabrica() = std::move(Fabrica);
}

std::unique_ptr<TF_SEFAZ> CriaJanelaSEFAZ(QWidget *Owner)
{
    return fabrica() ? fabrica()(Owner) : nullptr;
}
