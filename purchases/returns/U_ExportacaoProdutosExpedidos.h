#pragma once

// "Exportação de Produtos Expedidos" (TF_ExportacaoProdutosExpedidos): moves
// shipped boxes from an origin order to a destination order and back. Each
// side has its order (here or at the other site, the link MASTER), a product
// filter and the list of its boxes; ">" and "<" move the selected boxes,
// ">>" and "<<" all of them. The rules live in TransferenciaCaixas.
//
// Used by the user directly, by the returns wizard (executandoDevolucao) and
// by the NF-e cancellation through the foundation interface
// TExportacaoProdutosExpedidos (SetarPedidoOrigemDestino,
// DesfazerTransferenciaPedidoOrigemDestino, vFinalizadaTransferencia), whose
// factory the library registers (RegistraExportacaoProdutosExpedidosDaBiblioteca).

#include "purchases/returns/TransferenciaCaixas.h"

#include "foundation/ExportacaoProdutosExpedidos.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form, public TExportacaoProdutosExpedidos
{
    Q_OBJECT
public:
    explicit TF_ExportacaoProdutosExpedidos(QWidget *Owner = nullptr);

    bool executandoDevolucao = false;       // driven by the returns wizard
    bool executandoCancelamentoNFe = false; // driven by the NF-e cancellation

    void SetarPedidoOrigemDestino(double AOrigem, double ADestino) override;
    bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino) override;

    // Each side: the order, its customer, the product filter with its
    // description, and the boxes.
    Panel *pnlOrigem, *pnlDestino, *pnlBotoes;
    Edit *nedtPedOrigem, *nedtPedDestino;
    SpeedButton *btnPsqPedOrigem, *btnPsqPedDestino;
    Label *lblPedidoOrigem, *lblPedidoDestino;
    Edit *Edt_ItemOrigem, *Edt_ItemDestino;
    SpeedButton *b_item_origem, *b_item_destino;
    Label *lblItemOrigem, *lblItemDestino;
    Query *Q_Origem, *Q_Destino;
    DBGrid *grdOrigem, *grdDestino;
    SpeedButton *btnOrigemDestino, *btnOrigemDestinoTodos, *btnDestinoOrigem, *btnDestinoOrigemTodos;

    void nedtPedOrigemExit(QObject *Sender);
    void nedtPedDestinoExit(QObject *Sender);
    void btnPsqPedOrigemClick(QObject *Sender);
    void btnPsqPedDestinoClick(QObject *Sender);
    void Edt_ItemOrigemExit(QObject *Sender);
    void Edt_ItemDestinoExit(QObject *Sender);
    void b_item_origemClick(QObject *Sender);
    void b_item_destinoClick(QObject *Sender);
    void btnOrigemDestinoClick(QObject *Sender);
    void btnOrigemDestinoTodosClick(QObject *Sender);
    void btnDestinoOrigemClick(QObject *Sender);
    void btnDestinoOrigemTodosClick(QObject *Sender);

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    // Where each order lives ("LOCAL", "REMOTO"; empty until accepted).
    QString link_PedidoOrigem() const { return TransferenciaCaixas::NomeLugar(lugarOrigem_); }
    QString link_PedidoDestino() const { return TransferenciaCaixas::NomeLugar(lugarDestino_); }
    // The last move: 0 selected boxes, 1 all to the destination, 2 all back.
    int nTodos() const { return nTodos_; }

private:
    struct Lado;
    Lado lado(bool Destino);
    void verificaPedido(bool Destino);
    void verificaItem(bool Destino);
    void pesquisaItem(bool Destino);
    void atualizaBotoes();
    void pergunta(bool Todos);
    void transfereCaixas(bool Volta, bool Todos);
    bool similarComposicao(double Pedido);
    double valor(const Edit *E) const;

    double pedidoOrigemAntigo_ = 0, pedidoDestinoAntigo_ = 0;
    double nSeqItemPedidoOrigem_ = 0, nSeqItemPedidoDestino_ = 0;
    int nTodos_ = 0;
    TransferenciaCaixas::Lugar lugarOrigem_ = TransferenciaCaixas::Lugar::Nenhum;
    TransferenciaCaixas::Lugar lugarDestino_ = TransferenciaCaixas::Lugar::Nenhum;
    bool vSimilarComposicao_ = true;
    bool vDesfazerTransferenciaPedido_ = false;
};

// The window its caller (the returns wizard) created, while it lives.
extern TF_ExportacaoProdutosExpedidos *F_ExportacaoProdutosExpedidos;

// Registers this window as the foundation's box-transfer window.
void RegistraExportacaoProdutosExpedidosDaBiblioteca();
