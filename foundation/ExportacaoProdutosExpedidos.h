#pragma once

// The box-transfer window (TF_ExportacaoProdutosExpedidos), as the NF-e
// cancellation sees it. The window belongs to the merchandise returns, which
// register how to make one; an installation without them has none, and
// CriaExportacaoProdutosExpedidos gives null.
//
//     std::unique_ptr<TExportacaoProdutosExpedidos> t = CriaExportacaoProdutosExpedidos(this);
//     t->SetarPedidoOrigemDestino(origem, destino);      // shows the window modally
//     if (t->vFinalizadaTransferencia) ... "Transferência Concluída"
//
//     if (!t->DesfazerTransferenciaPedidoOrigemDestino(origem, destino)) ... stop the cancellation

#include <functional>
#include <memory>

class QWidget;

class TExportacaoProdutosExpedidos
{
public:
    virtual ~TExportacaoProdutosExpedidos() = default;

    // Set when the window closes after SetarPedidoOrigemDestino: no box is
    // left on the origin order.
    bool vFinalizadaTransferencia = false;

    // Moves every box of the origin order (a cancelled invoice's order) to the
    // destination order: shows the window modally; an origin order without
    // composite or similar products has its boxes moved at once, one with
    // them is moved item by item by the user. Nothing happens unless both
    // orders are given.
    virtual void SetarPedidoOrigemDestino(double AOrigem, double ADestino) = 0;
    // Moves every box of the destination order back to the origin order,
    // without showing the window. True when there is nothing to do (a key 0)
    // or the boxes went back; False, after telling the user, when the origin
    // order has composite or similar products and boxes remain on the
    // destination order.
    virtual bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino) = 0;
};

using FabricaExportacaoProdutosExpedidos =
    std::function<std::unique_ptr<TExportacaoProdutosExpedidos>(QWidget *Owner)>;

// Registers how the window is made (empty: none).
void RegistraExportacaoProdutosExpedidos(FabricaExportacaoProdutosExpedidos Fabrica);
// A new box-transfer window, or null when this installation has none.
std::unique_ptr<TExportacaoProdutosExpedidos> CriaExportacaoProdutosExpedidos(QWidget *Owner);
