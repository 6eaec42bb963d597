#include "purchases/returns/ExportacaoManual.h"
#include "purchases/returns/U_DevolucaoExportacaoProdutosManual.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

namespace {

class ExportacaoManualTest : public testsupport::DataBaseTest
{
protected:
    void TearDown() override
    {
        if (db && db->InTransaction())
            db->Rollback();
        testsupport::execAdmin("UPDATE kavro_ven.item_pedido SET quantidade_expedido = NULL, quantidade_peso = NULL, "
                               "quantidade_faturar = NULL WHERE numero_pedido = 9160");
        DataBaseTest::TearDown();
    }
    QString item() { return valor(QStringLiteral("SELECT sequencial_item_pedido FROM kavro_ven.item_pedido "
                                                 "WHERE numero_pedido = 9160 AND codigo_produto = 9161")); }
    static QString gravado(const QString &item)
    {
        return valorAdmin(QStringLiteral("SELECT concat_ws('/', quantidade_expedido, quantidade_peso, quantidade_faturar) "
                                         "FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = ") + item);
    }
};

// The typed quantity and weight reach the item, the quantity to invoice is
// the shipped quantity, and another session sees them only once the returns
// process that holds the transaction finishes.
TEST_F(ExportacaoManualTest, TheTypedQuantitiesStandWithTheReturnsProcess)
{
    const QString chave = item();
    db->StartTransaction();
    ExportacaoManual::GravaItem(*db, chave.toDouble(), Variant(12), Variant(250.5));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('/', quantidade_expedido, quantidade_peso, quantidade_faturar) "
                                   "FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = ") + chave),
              QStringLiteral("12.000/250.500/12.000"));
    EXPECT_EQ(gravado(chave), QString());
    db->Commit();
    EXPECT_EQ(gravado(chave), QStringLiteral("12.000/250.500/12.000"));

    // A cancelled process leaves nothing.
    db->StartTransaction();
    ExportacaoManual::GravaItem(*db, chave.toDouble(), Variant(3), Variant(1));
    db->Rollback();
    EXPECT_EQ(gravado(chave), QStringLiteral("12.000/250.500/12.000"));
}

// The orders offered are those posted through the entry (key 0 of the IN
// list of this session), and an order's items come by product code.
TEST_F(ExportacaoManualTest, TheOrdersPostedAndTheirItems)
{
    Query pedidos(*db);
    pedidos.SQL.SetText(QString::fromUtf8(ExportacaoManual::PedidosLancados));
    pedidos.Open();
    EXPECT_TRUE(pedidos.IsEmpty());
    pedidos.Close();

    Query lista(*db);
    lista.SQL.SetText(QStringLiteral("INSERT INTO kavro.clausula_in (chave, numero) VALUES (0, 9163), (0, 9160), (1, 9999)"));
    lista.ExecSQL();
    pedidos.Open();
    EXPECT_EQ(pedidos.Fields(0).AsString(), QStringLiteral("9160"));
    EXPECT_EQ(pedidos.RecordCount(), 2);
    pedidos.Close();

    Query itens(*db);
    itens.SQL.SetText(QString::fromUtf8(ExportacaoManual::ItensPedido));
    itens.ParamByName(QStringLiteral("sequencial_pedido")).SetAsInteger(9160);
    itens.Open();
    QStringList produtos;
    for (; !itens.Eof(); itens.Next())
        produtos << itens.FieldByName(QStringLiteral("codigo_produto")).AsString();
    EXPECT_EQ(produtos, QStringList({QStringLiteral("9161"), QStringLiteral("9162")}));

    lista.SQL.SetText(QStringLiteral("DELETE FROM kavro.clausula_in"));
    lista.ExecSQL();
}

// The window opens on the first order posted (0 and no items without one);
// an order number that does not exist leaves the previous order on screen.
TEST_F(ExportacaoManualTest, TheWindowShowsTheOrdersPosted)
{
    const auto abre = [] {
        auto *w = Form::CreateForm<TF_DevolucaoExportacaoProdutosManual>(nullptr);
        w->Show();
        return w;
    };
    TF_DevolucaoExportacaoProdutosManual *w = abre();
    EXPECT_EQ(w->EditPedido->Text(), QStringLiteral("0"));
    EXPECT_EQ(w->Label4->Caption(), QStringLiteral("-"));
    EXPECT_FALSE(w->Q_Item_Pedido->Active() && !w->Q_Item_Pedido->IsEmpty());
    w->Free();

    Query lista(*db);
    lista.SQL.SetText(QStringLiteral("INSERT INTO kavro.clausula_in (chave, numero) VALUES (0, 9160)"));
    lista.ExecSQL();
    w = abre();
    EXPECT_EQ(w->EditPedido->Text(), QStringLiteral("9160"));
    EXPECT_EQ(w->Label4->Caption(), QStringLiteral("MERCEARIA BOM RETORNO LTDA"));
    EXPECT_EQ(w->Q_Item_Pedido->RecordCount(), 2);
    w->EditPedido->SetText(QStringLiteral("99999"));
    w->EditPedidoExit(w->EditPedido);
    EXPECT_EQ(w->Label4->Caption(), QStringLiteral("MERCEARIA BOM RETORNO LTDA"));
    EXPECT_EQ(w->Q_Item_Pedido->RecordCount(), 2);
    w->Free();
    lista.SQL.SetText(QStringLiteral("DELETE FROM kavro.clausula_in"));
    lista.ExecSQL();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
