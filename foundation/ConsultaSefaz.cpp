#include "foundation/ConsultaSefaz.h"

namespace {

FabricaJanelaSEFAZ &fabrica()
{
    static FabricaJanelaSEFAZ f;
    return f;
}

} // namespace

void RegistraJanelaSEFAZ(FabricaJanelaSEFAZ Fabrica)
{
    fabrica() = std::move(Fabrica);
}

std::unique_ptr<TF_SEFAZ> CriaJanelaSEFAZ(QWidget *Owner)
{
    return fabrica() ? fabrica()(Owner) : nullptr;
}
