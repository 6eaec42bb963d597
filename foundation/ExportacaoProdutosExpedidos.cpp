#include "foundation/ExportacaoProdutosExpedidos.h"

namespace {

FabricaExportacaoProdutosExpedidos &fabrica()
{
    static FabricaExportacaoProdutosExpedidos f;
    return f;
}

} // namespace

void RegistraExportacaoProdutosExpedidos(FabricaExportacaoProdutosExpedidos Fabrica)
{
    fabrica() = std::move(Fabrica);
}

std::unique_ptr<TExportacaoProdutosExpedidos> CriaExportacaoProdutosExpedidos(QWidget *Owner)
{
    return fabrica() ? fabrica()(Owner) : nullptr;
}
