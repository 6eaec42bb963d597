/*
 * Keeps one factory for the window in a function-local static, built on first use, so registration
 * from another file's static initialiser finds it constructed.
 */
#include "foundation/ExportacaoProdutosExpedidos.h"
#include "foundation/GanchosRegistrados.h"

namespace {

FabricaExportacaoProdutosExpedidos &fabrica()
{
    static FabricaExportacaoProdutosExpedidos f;
    return f;
}

} // namespace

void RegistraExportacaoProdutosExpedidos(FabricaExportacaoProdutosExpedidos Fabrica)
{
    // An empty factory clears the hook and is not marked.
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("ExportacaoProdutosExpedidos"));
    fabrica() = std::move(Fabrica);
}

std::unique_ptr<TExportacaoProdutosExpedidos> CriaExportacaoProdutosExpedidos(QWidget *Owner)
{
    return fabrica() ? fabrica()(Owner) : nullptr;
}
