#pragma once

// The rules of the box transfer (TF_ExportacaoProdutosExpedidos) that need no
// window: where an order lives, its items and products, the box lists, the
// destination item of a box and the move of a set of boxes with its label
// records.
//
// An order lives here ("LOCAL") or at the other site ("REMOTO"), the database
// the link MASTER reaches. A statement is written once, for this database;
// PeloMaster gives the same statement through the link, and TextoMaster is
// the one place where a name marked "@MASTER" becomes the other site's
// foreign table or routine (schema "master_" + its schema):
//
//     kavro_ven.item_pedido_lote@MASTER           master_kavro_ven.item_pedido_lote
//     kavro.pkg_rpl__enable_replication_mode@MASTER()   master_kavro.pkg_rpl__enable_replication_mode()
//
// A move is all or nothing on both databases: the other site's writes run in
// the link's transaction, which the server commits when this database's
// transaction commits (after every local step succeeded) and rolls back with
// it. Inside a caller's transaction (the returns process) a move runs behind a
// savepoint and commits nothing.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Query;

namespace TransferenciaCaixas {

enum class Lugar { Nenhum, Local, Remoto };

// "LOCAL", "REMOTO", or empty for an order not accepted yet.
QString NomeLugar(Lugar L);

// Names marked "@MASTER" become the other site's objects.
QString TextoMaster(const QString &Sql);
// The same statement read at the other site: every name of the product's
// schemas marked "@MASTER".
QString PeloMaster(const QString &Sql);
// The statement for an order's place, ready for a query (TextoMaster applied).
QString NoLugar(const QString &Sql, Lugar L);

// The order field's look-up: the customer of the order, here first, then at
// the other site. Orders in one of the situations given are not found.
struct PedidoAchado {
    Lugar lugar = Lugar::Nenhum;
    QString cliente;
};
std::optional<PedidoAchado> ProcuraPedido(double Pedido, const QStringList &SituacoesExcluidas);

// The product filter's look-up in the order's place: the first item of the
// order with the product (code 0: any item; the destination also finds an
// order without items) and the product's description.
struct ItemAchado {
    double item = 0;
    QString descricao;
};
std::optional<ItemAchado> ProcuraItem(double Pedido, double CodigoProduto, bool Destino, Lugar L);

// The order has an item whose product is composite (shipped by its
// composition), or similar (in a group of products that replace others).
bool PossuiComposto(double Pedido, Lugar L);
bool PossuiSimilar(double Pedido, Lugar L);
// The product codes of an order's items, in item order.
std::vector<double> ProdutosDoPedido(double Pedido, Lugar L);

// The box list of an order (parameters sequencial_pedido, codigo_produto).
QString SqlCaixas(Lugar L);
// Prepares a box list for an order and a product code (0: all).
void PreparaCaixas(Query &Q, Lugar L, double Pedido, double CodigoProduto);

// The destination order's item for a box's product: the product itself, or
// a product made of it (two levels of composition); 0 when none. ItemFiltro
// other than 0 allows only that item.
double ItemDestino(double ProdutoExpedido, double Pedido, double ItemFiltro, Lugar L);

// A box of a list, as the move needs it.
struct Caixa {
    double id = 0;            // id_item_pedido_lote
    double item = 0;          // sequencial_item_pedido
    QString numeroCaixa;
    QString produto;          // "00000000 - description", for the message
    double produtoExpedido = 0;
};

struct Transferencia {
    double pedidoOrigem = 0;  // where the boxes are
    double pedidoDestino = 0; // where they go
    Lugar lugarOrigem = Lugar::Local;
    Lugar lugarDestino = Lugar::Local;
    double itemDestino = 0;   // the target side's item filter; 0 any item
    bool executandoDevolucao = false;
    bool executandoCancelamentoNFe = false;
    std::vector<Caixa> caixas;
};

struct Resultado {
    QStringList movidas;         // numbers of the boxes moved
    QString naoTransferidos;     // the message of the products left out; empty when none
};

// Moves the boxes (each to the destination item of its product; a box whose
// product the destination order lacks stays), refreshes the items touched and
// records each box moved in kavro_ven.controle_etiqueta (a move back deletes
// the record). Throws with nothing done; a failed commit of a move that wrote
// at the other site names the boxes to check there.
Resultado TransfereCaixas(const Transferencia &T);

// "Não é possível prosseguir ... de todos os Pedidos de Destino"
QString MensagemRestaramItens();

} // namespace TransferenciaCaixas
