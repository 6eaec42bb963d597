/*
 * Lets a user adjust the shipped quantity and weight of an order's items, one order at a time.
 * Opening the window, the look-up and leaving the order field all lead to EditPedidoExit, which
 * loads that order's items into the grid. Posting a row, whether from the grid, on a change of
 * order or on closing, triggers gravaLinha, which passes the row to ExportacaoManual::GravaItem.
 */
#include "purchases/returns/U_DevolucaoExportacaoProdutosManual.h"

#include "purchases/returns/ExportacaoManual.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

TF_DevolucaoExportacaoProdutosManual *F_DevolucaoExportacaoProdutosManual = nullptr;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The first order posted through the entry, or 0.
QString primeiroPedido()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ExportacaoManual::PedidosLancados));
    q.Open();
    // Returned as text because it goes straight into EditPedido; FormShow compares it with "0" to
    // skip loading.
    return q.IsEmpty() ? QStringLiteral("0") : q.Fields(0).AsString();
}

} // namespace

TF_DevolucaoExportacaoProdutosManual::TF_DevolucaoExportacaoProdutosManual(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_DevolucaoExportacaoProdutosManual"));
    SetCaption(S("Exportação dos Produtos Expedidos - Manual"));

    Q_Item_Pedido = new Query(QStringLiteral("Data_Base"), this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->SQL.SetText(S(ExportacaoManual::ItensPedido));
    // With cached updates a post stays in memory, so the database write depends on the AfterPost
    // handler below.
    Q_Item_Pedido->SetCachedUpdates(true);
    // Rows are only changed here: a row the grid would append goes at once.
    Q_Item_Pedido->BeforeInsert += [](DataSet &) { throw Abort(); };
    Q_Item_Pedido->AfterPost += [this](DataSet &) { gravaLinha(); };

    EditPedido = new Edit(Client(), QStringLiteral("EditPedido"));
    EditPedido->SetText(QStringLiteral("0"));
    b_pedido = new SpeedButton(Client(), QStringLiteral("b_pedido"), QStringLiteral("..."));
    b_pedido->OnClick = [this](QObject *s) { b_pedidoClick(s); };
    Label4 = new Label(Client(), QStringLiteral("Label4"), QStringLiteral("-"));
    Client()->AddRow(S("Pedido"), Construtores::Linha(Client(), {EditPedido, b_pedido, Label4}));
    Construtores::AoSair(EditPedido, [this] { EditPedidoExit(EditPedido); });
    Construtores::LigaTeclaF3(EditPedido, b_pedido);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Item_Pedido);
    DBGridColumn *codigo = DBGrid1->AddColumn(QStringLiteral("codigo_produto"), S("Código"), 70);
    DBGridColumn *produto = DBGrid1->AddColumn(QStringLiteral("descricao"), S("Produto"), 260);
    // Only the two quantity columns stay editable, and they are the only values gravaLinha passes
    // on; a further editable column would need adding there too.
    codigo->ReadOnly = produto->ReadOnly = true;
    DBGrid1->AddColumn(QStringLiteral("quantidade_expedido"), S("Quantidade"), 90, QStringLiteral(",0.00"));
    DBGrid1->AddColumn(QStringLiteral("quantidade_peso"), S("Peso"), 90, QStringLiteral(",0.00"));
    Client()->AddRow(DBGrid1);
    resize(600, 380);
}

void TF_DevolucaoExportacaoProdutosManual::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    EditPedido->SetText(primeiroPedido());
    if (EditPedido->Text() != QLatin1String("0"))
        EditPedidoExit(EditPedido);
}

void TF_DevolucaoExportacaoProdutosManual::b_pedidoClick(QObject *)
{
    EditPedido->setFocus();
    const Variant escolhido = TF_PesquisaGlobal2->Open(S(ExportacaoManual::PedidosLancados), 1, 1, 4, pgWordSearch);
    if (escolhido.isNull())
        return;
    EditPedido->SetText(escolhido.toString());
    // Called directly so the items load at once instead of when the user leaves the field.
    EditPedidoExit(EditPedido);
}

void TF_DevolucaoExportacaoProdutosManual::EditPedidoExit(QObject *)
{
    // Comes before the order number is checked, so the pending row is saved even if the new number
    // is rejected, and before Close, which would discard the edit.
    if (Q_Item_Pedido->State() == DataSetState::Edit)
        Q_Item_Pedido->Post();
    bool ok = false;
    // Blank text or letters clear ok, while "0" parses well and needs its own test; " 12 " is
    // trimmed and loads order 12.
    const double pedido = EditPedido->Text().trimmed().toDouble(&ok);
    if (!ok || pedido == 0)
        return;
    // Doubles as the existence check: Label4 and the grid change only once a row is found, so they
    // keep showing the same order.
    Query cliente(QStringLiteral("Data_Base"));
    cliente.SQL.SetText(S(ExportacaoManual::ClientePedido));
    cliente.ParamByName(QStringLiteral("sequencial_pedido")).SetValue(Variant(pedido));
    cliente.Open();
    // An order that does not exist leaves the previous one on screen.
    if (cliente.IsEmpty())
        return;
    Label4->SetCaption(cliente.Fields(0).AsString());
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("sequencial_pedido")).SetValue(Variant(pedido));
    Q_Item_Pedido->Open();
}

void TF_DevolucaoExportacaoProdutosManual::gravaLinha()
{
    DataSet &d = *Q_Item_Pedido;
    ExportacaoManual::GravaItem(*Database::FindDatabase(QStringLiteral("Data_Base")),
                                d.FieldByName(QStringLiteral("sequencial_item_pedido")).AsFloat(),
                                d.FieldByName(QStringLiteral("quantidade_expedido")).Value(),
                                d.FieldByName(QStringLiteral("quantidade_peso")).Value());
    // Clears the cached change now that GravaItem has written it; if GravaItem throws, this is not
    // reached and the change stays cached.
    d.CommitUpdates();
}

void TF_DevolucaoExportacaoProdutosManual::FormClose(QObject *Sender, CloseAction &Action)
{
    // Saves a row still being edited before the base class closes the form; an exception from the
    // post keeps that close from running.
    if (Q_Item_Pedido->State() == DataSetState::Edit)
        Q_Item_Pedido->Post();
    TF_Single_Form::FormClose(Sender, Action);
}
