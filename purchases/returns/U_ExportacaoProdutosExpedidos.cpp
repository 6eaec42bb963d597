/*
 * Moves shipped boxes between an origin and a destination order, in both directions. On each side
 * verificaPedido accepts the order and records the place its items are in, verificaItem uses that
 * place to open the box list for one product or all, and transfereCaixas hands the selected rows
 * to TransferenciaCaixas and reopens both lists. For an NF-e cancellation SetarPedidoOrigemDestino
 * fills the fields and shows the window, FormShow moves everything itself unless the order must go
 * item by item, and FormClose leaves the outcome in vFinalizadaTransferencia. Refused input ends
 * the running handler with Abort, so later steps rely on the earlier checks having passed.
 */
#include "purchases/returns/U_ExportacaoProdutosExpedidos.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

using TransferenciaCaixas::Lugar;

TF_ExportacaoProdutosExpedidos *F_ExportacaoProdutosExpedidos = nullptr;

namespace {

// No WHERE here, because an NF-e cancellation must be able to pick an invoiced origin;
// btnPsqPedOrigemClick appends SemFaturados in the other cases.
const char *const PedidosOrigem = R"(SELECT p.sequencial_pedido "Pedido", p.numero_pedido "Nr. Pedido",
       p.data_emissao "Data Emissão", c.razao_social "Cliente"
  FROM kavro_ven.pedido p
  JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente)";
const char *const PedidosDestino = R"(SELECT p.sequencial_pedido "Pedido", p.data_emissao "Data Emissão",
       c.razao_social "Cliente"
  FROM kavro_ven.pedido p
  JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 WHERE coalesce(p.situacao, ' ') <> 'F')";
// The coalesce keeps orders with no situation: NULL <> 'F' is not true in SQL, so a bare
// comparison would drop them. The leading line break separates the clause from the query it is
// appended to.
const char *const SemFaturados = "\n WHERE coalesce(p.situacao, ' ') <> 'F'";
// The products of an order's items; :PEDIDO is the order's number.
const char *const ProdutosPedido = R"(SELECT pr.codigo_produto "Produto", pr.descricao "Descrição"
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :PEDIDO)";

const char *const PerguntaSelecionadas =
    "Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido origem/destino ?";
const char *const PerguntaTodas =
    "Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?";

// Shows the message, then moves the focus, then throws, so nothing after a call to it runs.
// Callers count on that: they read a look-up result right after the refusal without an else
// branch.
[[noreturn]] void recusa(const QString &Mensagem, QWidget *Foco = nullptr)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    if (Foco)
        Foco->setFocus();
    throw Abort();
}

} // namespace

// One side of the window, so that the same code serves origin and destination. The last three
// members are references to the form's own fields: assigning to them through a local Lado changes
// the form, and they must not outlive it.
struct TF_ExportacaoProdutosExpedidos::Lado {
    bool destino;
    Edit *pedido;
    Label *cliente;
    Edit *item;
    Label *descricao;
    SpeedButton *pesquisaItem;
    Query *caixas;
    DBGrid *grade;
    double &antigo;
    double &seqItem;
    Lugar &lugar;
};

// Picks the controls and state of one side. The values follow the declaration order of Lado, where
// several neighbours share a type, so a swapped pair would still compile.
TF_ExportacaoProdutosExpedidos::Lado TF_ExportacaoProdutosExpedidos::lado(bool Destino)
{
    if (Destino)
        return {true, nedtPedDestino, lblPedidoDestino, Edt_ItemDestino, lblItemDestino, b_item_destino, Q_Destino,
                grdDestino, pedidoDestinoAntigo_, nSeqItemPedidoDestino_, lugarDestino_};
    return {false, nedtPedOrigem, lblPedidoOrigem, Edt_ItemOrigem, lblItemOrigem, b_item_origem, Q_Origem,
            grdOrigem, pedidoOrigemAntigo_, nSeqItemPedidoOrigem_, lugarOrigem_};
}

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(QWidget *Owner) : TF_Single_Form(Owner)
{
    using T = TF_ExportacaoProdutosExpedidos;
    setObjectName(QStringLiteral("F_ExportacaoProdutosExpedidos"));
    SetCaption(QStringLiteral("Exportação de Produtos Expedidos"));
    setWindowState(windowState() | Qt::WindowMaximized);
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));

    auto *corpo = new QWidget(Client());
    auto *linha = new QHBoxLayout(corpo);
    Client()->AddRow(corpo);

    const auto ligar = [this](SpeedButton *b, void (T::*h)(QObject *)) { b->OnClick = [this, h](QObject *s) { (this->*h)(s); }; };
    // Whole numbers from 0 to 9999999999, typed without an exponent. The look-ups and the SQL text
    // built from these fields expect a number with no decimals.
    const auto numero = [](QWidget *pai, const char *nome) {
        auto *e = new Edit(pai, QString::fromLatin1(nome));
        auto *v = new QDoubleValidator(0, 9999999999.0, 0, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        e->setMaximumWidth(110);
        return e;
    };
    // One side: order, product filter and boxes.
    const auto monta = [&](bool destino) {
        auto *painel = new Panel(corpo, QLatin1String(destino ? "pnlDestino" : "pnlOrigem"));
        auto *v = new QVBoxLayout(painel);
        auto *lp = new QHBoxLayout;
        v->addWidget(new Label(painel, QString(), QLatin1String(destino ? "Pedido Destino" : "Pedido Origem")));
        Edit *pedido = numero(painel, destino ? "nedtPedDestino" : "nedtPedOrigem");
        auto *psq = new SpeedButton(painel, QLatin1String(destino ? "btnPsqPedDestino" : "btnPsqPedOrigem"),
                                    QStringLiteral("..."));
        auto *cliente = new Label(painel, QLatin1String(destino ? "lblPedidoDestino" : "lblPedidoOrigem"), QString());
        lp->addWidget(pedido);
        lp->addWidget(psq);
        lp->addWidget(cliente, 1);
        v->addLayout(lp);
        auto *li = new QHBoxLayout;
        v->addWidget(new Label(painel, QString(), QStringLiteral("Produto")));
        Edit *item = numero(painel, destino ? "Edt_ItemDestino" : "Edt_ItemOrigem");
        auto *psqItem = new SpeedButton(painel, QLatin1String(destino ? "b_item_destino" : "b_item_origem"),
                                        QStringLiteral("..."));
        auto *descricao = new Label(painel, QLatin1String(destino ? "lblItemDestino" : "lblItemOrigem"), QString());
        li->addWidget(item);
        li->addWidget(psqItem);
        li->addWidget(descricao, 1);
        v->addLayout(li);
        auto *caixas = new Query(base, this);
        caixas->setObjectName(QLatin1String(destino ? "Q_Destino" : "Q_Origem"));
        auto *grade = new DBGrid(painel, QLatin1String(destino ? "grdDestino" : "grdOrigem"), caixas);
        grade->AddColumn(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Número Caixa"), 110);
        grade->AddColumn(QStringLiteral("PRODUTO"), QStringLiteral("Produto"), 280);
        grade->AddColumn(QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"), 90, QStringLiteral("dd/mm/yyyy"));
        grade->AddColumn(QStringLiteral("PESO"), QStringLiteral("Peso"), 80, QStringLiteral("##,###,##0.0"));
        grade->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), 60);
        grade->AddColumn(QStringLiteral("CODIGO_SIF"), QStringLiteral("SIF"), 60);
        grade->AddColumn(QStringLiteral("ID_ITEM_PEDIDO_LOTE"), QStringLiteral("Seq Item Lote"), 90);
        grade->SetReadOnly(true);
        grade->SetMultiSelect(true);
        v->addWidget(grade, 1);
        Construtores::LigaTeclaF3(pedido, psq);
        // Both lists get the same handler, since a button depends on the state of the two sides.
        // It reads Q_Origem, Q_Destino and the four buttons, so no list may be opened before the
        // constructor has assigned them all.
        Construtores::LigaTeclaF3(item, psqItem);
        // The buttons follow every open and scroll of either list.
        caixas->AfterOpen += [this](DataSet &) { atualizaBotoes(); };
        caixas->AfterClose += [this](DataSet &) { atualizaBotoes(); };
        caixas->AfterScroll += [this](DataSet &) { atualizaBotoes(); };
        return std::tuple{painel, pedido, psq, cliente, item, psqItem, descricao, caixas, grade};
    };
    // The std::tie list must keep the order of the tuple monta returns; many of its pointers have
    // the same type, so the compiler would not notice an exchange. The origin, the buttons and the
    // destination are built in this order to stand left to right.
    std::tie(pnlOrigem, nedtPedOrigem, btnPsqPedOrigem, lblPedidoOrigem, Edt_ItemOrigem, b_item_origem, lblItemOrigem,
             Q_Origem, grdOrigem) = monta(false);
    linha->addWidget(pnlOrigem, 1);
    pnlBotoes = new Panel(corpo, QStringLiteral("pnlBotoes"));
    auto *vb = new QVBoxLayout(pnlBotoes);
    vb->addStretch();
    const auto botao = [&](const char *nome, const char *rotulo, void (T::*h)(QObject *)) {
        auto *b = new SpeedButton(pnlBotoes, QLatin1String(nome), QString::fromLatin1(rotulo));
        ligar(b, h);
        vb->addWidget(b);
        return b;
    };
    btnOrigemDestino = botao("btnOrigemDestino", ">", &T::btnOrigemDestinoClick);
    btnOrigemDestinoTodos = botao("btnOrigemDestinoTodos", ">>", &T::btnOrigemDestinoTodosClick);
    btnDestinoOrigem = botao("btnDestinoOrigem", "<", &T::btnDestinoOrigemClick);
    btnDestinoOrigemTodos = botao("btnDestinoOrigemTodos", "<<", &T::btnDestinoOrigemTodosClick);
    vb->addStretch();
    linha->addWidget(pnlBotoes);
    std::tie(pnlDestino, nedtPedDestino, btnPsqPedDestino, lblPedidoDestino, Edt_ItemDestino, b_item_destino,
             lblItemDestino, Q_Destino, grdDestino) = monta(true);
    linha->addWidget(pnlDestino, 1);

    ligar(btnPsqPedOrigem, &T::btnPsqPedOrigemClick);
    ligar(btnPsqPedDestino, &T::btnPsqPedDestinoClick);
    ligar(b_item_origem, &T::b_item_origemClick);
    ligar(b_item_destino, &T::b_item_destinoClick);
    // The checks run when the focus leaves a field. The search buttons fill a field by code, so
    // their handlers call the same check themselves.
    Construtores::AoSair(nedtPedOrigem, [this] { nedtPedOrigemExit(nedtPedOrigem); });
    Construtores::AoSair(nedtPedDestino, [this] { nedtPedDestinoExit(nedtPedDestino); });
    Construtores::AoSair(Edt_ItemOrigem, [this] { Edt_ItemOrigemExit(Edt_ItemOrigem); });
    Construtores::AoSair(Edt_ItemDestino, [this] { Edt_ItemDestinoExit(Edt_ItemDestino); });
    atualizaBotoes();
}

// An empty field or text that is not a number gives 0, which the rest of the form reads as no
// order or, in the product field, as all products.
double TF_ExportacaoProdutosExpedidos::valor(const Edit *E) const
{
    return E->Text().trimmed().toDouble();
}

// --- Orders --------------------------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::verificaPedido(bool Destino)
{
    // An unchanged order is not looked up again. A different one first closes the side's list and
    // clears its place, so a refused number leaves no boxes of the previous order on screen.
    Lado s = lado(Destino);
    const double pedido = valor(s.pedido);
    if (pedido == 0) {
        s.cliente->SetCaption(QStringLiteral("-"));
    } else if (pedido != s.antigo) {
        s.caixas->Close();
        s.lugar = Lugar::Nenhum;
        QStringList excluidas;
        // A destination may be neither invoiced (F) nor cancelled (C). An origin is refused only
        // when invoiced, and during an NF-e cancellation not even then, because the order being
        // undone is itself invoiced.
        if (Destino)
            excluidas = {QStringLiteral("F"), QStringLiteral("C")};
        else if (!executandoCancelamentoNFe)
            excluidas = {QStringLiteral("F")};
        const auto achado = TransferenciaCaixas::ProcuraPedido(pedido, excluidas);
        if (!achado) {
            s.cliente->SetCaption(QString());
            recusa(Destino ? QStringLiteral("Pedido Inexistente, Cancelado ou já Faturado!")
                           : QStringLiteral("Pedido Inexistente ou já Faturado!"),
                   !Destino || isVisible() ? s.pedido : nullptr);
        }
        s.cliente->SetCaption(achado->cliente);
        s.lugar = achado->lugar;
    }
    // Compared even when the destination did not change, as the origin may have been retyped
    // since.
    if (Destino && valor(nedtPedOrigem) == pedido)
        recusa(QStringLiteral("Pedido de Origem e Destino iguais, verifique!"), nedtPedDestino);
    // Reached only when no check refused, so a refused number is not remembered as accepted and is
    // looked up again on the next exit.
    s.antigo = pedido;
}

void TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit(QObject *)
{
    verificaPedido(false);
}

void TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit(QObject *)
{
    verificaPedido(true);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick(QObject *)
{
    if (isVisible())
        nedtPedOrigem->setFocus();
    const QString sql = QString::fromUtf8(PedidosOrigem) +
                        (executandoCancelamentoNFe ? QString() : QString::fromUtf8(SemFaturados));
    const Variant escolhido = TF_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    if (escolhido.isNull())
        return;
    nedtPedOrigem->SetText(escolhido.toString());
    nedtPedOrigemExit(nedtPedOrigem);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick(QObject *)
{
    if (isVisible())
        nedtPedDestino->setFocus();
    const Variant escolhido = TF_PesquisaGlobal2->Open(QString::fromUtf8(PedidosDestino), 1, 1, 4, pgWordSearch);
    if (escolhido.isNull())
        return;
    // The choice passes the same check as a typed number. That check is stricter than the list,
    // which filters out situation F but not C.
    nedtPedDestino->SetText(escolhido.toString());
    nedtPedDestinoExit(nedtPedDestino);
}

// --- Product filters -----------------------------------------------------------------------------

bool TF_ExportacaoProdutosExpedidos::similarComposicao(double Pedido)
{
    // Tells whether the order has to be moved item by item. It reads the origin's place, so
    // verificaPedido(false) must have run for that order first.
    return TransferenciaCaixas::PossuiComposto(Pedido, lugarOrigem_) ||
           TransferenciaCaixas::PossuiSimilar(Pedido, lugarOrigem_);
}

void TF_ExportacaoProdutosExpedidos::verificaItem(bool Destino)
{
    Lado s = lado(Destino);
    const double pedido = valor(s.pedido);
    if (pedido == 0)
        return;
    const double codigo = valor(s.item);
    // The order's place is where its items are; an order typed but not yet
    // accepted is looked up as the order field does.
    if (s.lugar == Lugar::Nenhum)
        verificaPedido(Destino);
    const auto achado = TransferenciaCaixas::ProcuraItem(pedido, codigo, Destino, s.lugar);
    if (!achado) {
        s.descricao->SetCaption(QString());
        recusa(QStringLiteral("Item Pedido inexistente!"), s.item);
    }
    if (codigo != 0) {
        s.descricao->SetCaption(achado->descricao);
        s.seqItem = achado->item;
    } else {
        if (!Destino) {
            const auto recusaItemAItem = [&](const char *texto) {
                s.descricao->SetCaption(QString());
                recusa(QString::fromUtf8(texto), s.item);
            };
            if (TransferenciaCaixas::PossuiComposto(pedido, s.lugar))
                recusaItemAItem("O Pedido Origem possui itens com produto composto! É necessário transferir item a item!");
            if (TransferenciaCaixas::PossuiSimilar(pedido, s.lugar))
                recusaItemAItem("O Pedido Origem possui itens com produto similar! É necessário transferir item a item!");
        }
        s.descricao->SetCaption(QStringLiteral("<Todos>"));
        s.seqItem = 0;
    }
    // Opened only after every check, so a refused product does not bring up a new list. The same
    // code goes to the query: 0 lists the boxes of the whole order, another value those of that
    // product.
    TransferenciaCaixas::PreparaCaixas(*s.caixas, s.lugar, pedido, codigo);
    s.caixas->Open();
    if (!Destino && isVisible())
        nedtPedDestino->setFocus();
}

void TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit(QObject *)
{
    verificaItem(false);
}

void TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit(QObject *)
{
    verificaItem(true);
}

void TF_ExportacaoProdutosExpedidos::pesquisaItem(bool Destino)
{
    Lado s = lado(Destino);
    const double pedido = valor(s.pedido);
    if (pedido == 0)
        return;
    if (isVisible())
        s.item->setFocus();
    // The search receives finished SQL text, so the order number is written into it instead of
    // being bound. The query is first adapted to the place found by verificaPedido.
    QString sql = TransferenciaCaixas::NoLugar(QString::fromUtf8(ProdutosPedido), s.lugar);
    // The order number comes from a whole-number field.
    sql.replace(QStringLiteral(":PEDIDO"), QString::number(pedido, 'f', 0));
    const Variant escolhido = TF_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    if (escolhido.isNull())
        return;
    s.item->SetText(escolhido.toString());
    verificaItem(Destino);
}

void TF_ExportacaoProdutosExpedidos::b_item_origemClick(QObject *)
{
    pesquisaItem(false);
}

void TF_ExportacaoProdutosExpedidos::b_item_destinoClick(QObject *)
{
    pesquisaItem(true);
}

// --- Moves ---------------------------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::atualizaBotoes()
{
    // A move needs both lists open but only its source filled. With 5 boxes in the origin and an
    // open, empty destination, > and >> are enabled while < and << are not.
    const bool origem = Q_Origem->Active(), destino = Q_Destino->Active();
    const bool paraDestino = origem && !Q_Origem->IsEmpty() && destino;
    const bool paraOrigem = destino && !Q_Destino->IsEmpty() && origem;
    btnOrigemDestino->SetEnabled(paraDestino);
    btnOrigemDestinoTodos->SetEnabled(paraDestino);
    btnDestinoOrigem->SetEnabled(paraOrigem);
    btnDestinoOrigemTodos->SetEnabled(paraOrigem);
}

// Returns only when the move may go on; any answer but Yes throws, so the callers' next line, the
// transfer, is not reached. Moving everything during an NF-e cancellation asks nothing, since
// FormShow starts it without the user. Moving selected boxes asks even then.
void TF_ExportacaoProdutosExpedidos::pergunta(bool Todos)
{
    if (Todos && executandoCancelamentoNFe)
        return;
    if (Dialogs::MessageBox(QString::fromUtf8(Todos ? PerguntaTodas : PerguntaSelecionadas),
                            QStringLiteral(".:: Confirmação ::."), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        throw Abort();
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick(QObject *)
{
    nTodos_ = 0;
    pergunta(false);
    transfereCaixas(false, false);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick(QObject *)
{
    nTodos_ = 1;
    pergunta(true);
    transfereCaixas(false, true);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick(QObject *)
{
    nTodos_ = 0;
    pergunta(false);
    transfereCaixas(true, false);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick(QObject *)
{
    nTodos_ = 2;
    pergunta(true);
    transfereCaixas(true, true);
}

// Moves the selected boxes, or all of them, from one side to the other. Volta swaps the roles:
// false takes from the origin, true from the destination. Every refusal comes before
// TransferenciaCaixas is called, so a refused move changes no data.
void TF_ExportacaoProdutosExpedidos::transfereCaixas(bool Volta, bool Todos)
{
    Lado fonte = lado(Volta), alvo = lado(!Volta);
    const double pedidoFonte = valor(fonte.pedido), pedidoAlvo = valor(alvo.pedido);
    // When undoing, an empty source means there is nothing to bring back and is accepted quietly;
    // in the other cases the user is told.
    if (!fonte.caixas->Active() || fonte.caixas->IsEmpty()) {
        if (vDesfazerTransferenciaPedido_)
            return;
        recusa(QStringLiteral("Nenhum Registro encontrado para transferir !"));
    }
    // A single product chosen on the origin needs its counterpart on the destination, whichever
    // way the boxes go. With both at 0 the whole orders are meant and the check passes.
    if (nSeqItemPedidoOrigem_ != 0 && nSeqItemPedidoDestino_ == 0)
        recusa(QStringLiteral("Selecione o item de destino!"));
    // Selecting every row lets both kinds of move share the code below, which reads nothing but
    // the selection.
    if (Todos)
        fonte.grade->View()->selectAll();
    const QList<Bookmark> selecionadas = fonte.grade->SelectedRows();
    if (selecionadas.isEmpty())
        recusa(QStringLiteral("Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !"));
    if (pedidoFonte == 0)
        recusa(QStringLiteral("É necessário selecionar o pedido onde se encontram as etiquetas !"));
    if (pedidoAlvo == 0)
        recusa(QStringLiteral("É necessário selecionar o pedido para onde serão movidas as etiquetas !"));
    // Applies to whichever order gives the boxes. Returns and NF-e cancellations are exempt, as
    // they work on orders already invoiced.
    if (!executandoDevolucao && !executandoCancelamentoNFe &&
        RetornaValorCampo(QStringLiteral("KAVRO_VEN.PEDIDO"), QStringLiteral("SITUACAO"),
                          QStringLiteral("SEQUENCIAL_PEDIDO"), QString(), Variant(pedidoFonte))
                .toString() == QLatin1String("F"))
        recusa(QStringLiteral("Não é permitido exportar caixas de Pedidos já Faturados!"));

    TransferenciaCaixas::Transferencia t;
    t.pedidoOrigem = pedidoFonte;
    t.pedidoDestino = pedidoAlvo;
    t.lugarOrigem = fonte.lugar;
    t.lugarDestino = alvo.lugar;
    // The item on the receiving side: going back, that is the origin's. It is 0 when that side
    // shows all products.
    t.itemDestino = Volta ? nSeqItemPedidoOrigem_ : nSeqItemPedidoDestino_;
    t.executandoDevolucao = executandoDevolucao;
    t.executandoCancelamentoNFe = executandoCancelamentoNFe;
    // The rows are copied before the transfer because the lists are closed and reopened
    // afterwards. Two of the fields read, SEQUENCIAL_ITEM_PEDIDO and PRODUTO_EXPEDIDO, have no
    // grid column, yet the box query must return them.
    for (const Bookmark &b : selecionadas) {
        fonte.caixas->GotoBookmark(b);
        t.caixas.push_back({fonte.caixas->FieldByName(QStringLiteral("ID_ITEM_PEDIDO_LOTE")).AsFloat(),
                            fonte.caixas->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).AsFloat(),
                            fonte.caixas->FieldByName(QStringLiteral("NUMERO_CAIXA")).AsString(),
                            fonte.caixas->FieldByName(QStringLiteral("PRODUTO")).AsString(),
                            fonte.caixas->FieldByName(QStringLiteral("PRODUTO_EXPEDIDO")).AsFloat()});
    }
    const auto reabre = [this] {
        for (Query *q : {Q_Origem, Q_Destino}) {
            // A list not prepared yet has no SQL to open. This happens in the automatic transfer
            // of FormShow, which runs before the destination's list is set up.
            if (q->SQL.Text().isEmpty())
                continue;
            q->Close();
            q->Open();
        }
    };
    fonte.grade->setEnabled(false);
    TransferenciaCaixas::Resultado r;
    try {
        r = TransferenciaCaixas::TransfereCaixas(t);
    } catch (...) {
        // A failed transfer must not leave the grid disabled or the lists out of date; the error
        // then goes on to the caller.
        fonte.grade->setEnabled(true);
        reabre();
        throw;
    }
    fonte.grade->setEnabled(true);
    // The transfer can end normally with boxes left behind. They are reported as information, and
    // the lists are reopened just the same to show where each box now is.
    if (!r.naoTransferidos.isEmpty())
        Dialogs::MessageDlg(r.naoTransferidos, MsgDlgType::Information, mbOK);
    reabre();
}

// --- Show, close and the NF-e cancellation -------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    for (SpeedButton *b : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->SetEnabled(false);
    // Orders filled in before the window opened are checked here, which also sets their places,
    // and then locked. The transfer below depends on the destination's place being known by now.
    for (bool destino : {false, true}) {
        Lado s = lado(destino);
        if (valor(s.pedido) != 0) {
            verificaPedido(destino);
            s.pedido->setEnabled(false);
        }
    }
    // A normal opening ends here, and so does an undo, which calls this method for the checks
    // above and then moves the boxes itself.
    if (!executandoCancelamentoNFe || vDesfazerTransferenciaPedido_)
        return;
    if (!vSimilarComposicao_) {
        Edt_ItemOrigem->SetText(QStringLiteral("0"));
        verificaItem(false);
        btnOrigemDestinoTodos->SetEnabled(true);
        // With no boxes in the origin the transfer would refuse and throw, and the rest of this
        // method would be skipped.
        if (!Q_Origem->IsEmpty())
            btnOrigemDestinoTodosClick(btnOrigemDestinoTodos);
        Edt_ItemDestino->SetText(QStringLiteral("0"));
        verificaItem(true);
    }
    // After the automatic transfer the window only shows the result, so its controls are locked.
    // They stay usable when the user has to move item by item, except for the two order searches,
    // because the orders are fixed by the cancellation.
    const bool itemAItem = vSimilarComposicao_;
    for (QWidget *w : std::initializer_list<QWidget *>{nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino,
                                                       b_item_origem, b_item_destino, pnlOrigem, pnlDestino, pnlBotoes,
                                                       btnDestinoOrigemTodos, btnDestinoOrigem, btnOrigemDestinoTodos})
        w->setEnabled(itemAItem);
    btnPsqPedOrigem->setEnabled(false);
    btnPsqPedDestino->setEnabled(false);
}

// Works out whether the cancellation emptied the origin order, reading the boxes anew instead of
// trusting the list on screen, which may be filtered to one product. Outside an NF-e cancellation
// the result stays false.
void TF_ExportacaoProdutosExpedidos::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Single_Form::FormClose(Sender, Action);
    vFinalizadaTransferencia = false;
    const double origem = valor(nedtPedOrigem);
    if (!executandoCancelamentoNFe || origem == 0)
        return;
    if (similarComposicao(origem)) {
        // Every product of the origin order must have no box left.
        const std::vector<double> produtos = TransferenciaCaixas::ProdutosDoPedido(origem, lugarOrigem_);
        // An order for which no products are found does not count as finished. One product with
        // boxes left is enough for false: of three products, if only the second still has some,
        // the value goes true, false, false.
        bool vazio = !produtos.empty();
        for (double produto : produtos) {
            TransferenciaCaixas::PreparaCaixas(*Q_Origem, lugarOrigem_, origem, produto);
            Q_Origem->Open();
            vazio = vazio && Q_Origem->IsEmpty();
        }
        vFinalizadaTransferencia = vazio;
    } else {
        TransferenciaCaixas::PreparaCaixas(*Q_Origem, lugarOrigem_, origem, 0);
        Q_Origem->Open();
        vFinalizadaTransferencia = Q_Origem->IsEmpty();
    }
}

void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0)
        return;
    // Set before verificaPedido, which would otherwise refuse an invoiced origin.
    executandoCancelamentoNFe = true;
    // Format 'f' with no decimals writes all the digits. The default format keeps six, so 1234567
    // would become 1.23457e+06.
    nedtPedOrigem->SetText(QString::number(AOrigem, 'f', 0));
    nedtPedDestino->SetText(QString::number(ADestino, 'f', 0));
    Edt_ItemOrigem->SetText(QStringLiteral("0"));
    Edt_ItemDestino->SetText(QStringLiteral("0"));
    verificaPedido(false);
    // Must come after verificaPedido, which finds the origin's place, and before ShowModal,
    // because FormShow chooses between the automatic and the item-by-item way from this flag.
    vSimilarComposicao_ = similarComposicao(AOrigem);
    if (!vDesfazerTransferenciaPedido_)
        ShowModal();
}

// Brings the boxes back from the destination to the origin without showing the window modally.
// False means that an item-by-item order still has boxes in the destination; a missing order
// number leaves nothing to undo and gives true. Other failures leave as exceptions, not as false.
bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0)
        return true;
    // Set before the call below, which would otherwise show the window, and before FormShow, which
    // would otherwise move the boxes to the destination once more.
    vDesfazerTransferenciaPedido_ = true;
    executandoCancelamentoNFe = true;
    SetarPedidoOrigemDestino(AOrigem, ADestino);
    for (Edit *e : {nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino})
        e->setEnabled(true);
    // Called directly because the window is not shown. It checks the destination order and so sets
    // lugarDestino_, which both ways below need.
    FormShow(this);
    if (vSimilarComposicao_) {
        // Item-by-item orders are moved back by the user: none may be left.
        TransferenciaCaixas::PreparaCaixas(*Q_Destino, lugarDestino_, ADestino, 0);
        Q_Destino->Open();
        if (!Q_Destino->IsEmpty()) {
            Dialogs::MessageDlg(TransferenciaCaixas::MensagemRestaramItens(), MsgDlgType::Error, mbOK);
            return false;
        }
        return true;
    }
    // Both product fields hold 0 here, so these calls open the complete lists and set both stored
    // items to 0, as a transfer of the whole order requires. An empty destination is accepted and
    // the result is still true.
    verificaItem(false);
    verificaItem(true);
    nTodos_ = 2;
    transfereCaixas(true, true);
    return true;
}

// Hands the returns code a way to create this window through its interface alone. It has to run
// before the first window is asked for. The caller owns the result through the unique_ptr, even
// when an Owner is given.
void RegistraExportacaoProdutosExpedidosDaBiblioteca()
{
    RegistraExportacaoProdutosExpedidos([](QWidget *Owner) -> std::unique_ptr<TExportacaoProdutosExpedidos> {
        return std::unique_ptr<TExportacaoProdutosExpedidos>(Form::CreateForm<TF_ExportacaoProdutosExpedidos>(Owner));
    });
}
