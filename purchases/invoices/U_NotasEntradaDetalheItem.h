#pragma once

// "Detalhes Item Entrada - Suprimentos": one product item of a purchase
// invoice, edited in place on the record window's current row of
// Q_Item_Entrada (the record window opens it with AlteraRegistro; there is
// no item dataset here). The record window owns the row's checks before it
// is stored; this window sets up what the user may touch, recomputes the
// item's values and average cost (purchases/taxrules), converts quantities,
// validates the CFOP, and keeps the item's batches and its split over cost
// objects, which it stores line by line.
//
//     F_NotasEntradaDetalheItem->AlteraRegistro(Q_Item_Entrada);
//
// The tax tabs and their rules live in TributosItem
// (U_NotasEntradaDetalheItemTributos), made with the window.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class TF_NotasEntradaDetalheItemObjetoCustoDetalhe;
class TributosItem;

class TF_NotasEntradaDetalheItem : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheItem(QWidget *Owner = nullptr);

    // Window state kept between events.
    double Qtde_Conv = 0;
    double Qtde_Old = 0;
    double valor_total_Old = 0, valor_total_New = 0;
    double desconto_Old = 0, desconto_New = 0;
    double qtde_caixas_Old = 0, qtde_caixas_New = 0;
    double Cfop_Old = 0;
    int V_CodigoTipoTributacao = -1;
    int LoteValidadeCompra = 0;
    int plano_contas_unificado = 0;

    Query *Q_Unidade;
    Query *Q_UndEquivalente;
    Query *Q_LoteValidade;
    UpdateSQL Upd_LoteValidade;
    Query *Q_TotalLote;
    Query *Q_Objeto_Custo_Empenho;
    UpdateSQL UPD_Objeto_Custo_Empenho;
    Query *Q_Total_Custo;

    Panel *Panel1;
    DBEdit *DBEdit11;            // CODIGO_ALMOXARIFADO
    SpeedButton *b_almoxarifado;
    Panel *GroupBox3;            // "Material"
    Panel *pnlCodigoMaterial;
    DBEdit *DBEdit1;             // CODIGO_MATERIAL
    SpeedButton *b_fornecedor;
    Panel *pnlFabricante;
    Edit *Edit1;                 // the supplier's product code
    Panel *pnlNotaSaida;
    DBEdit *edtNotaRemessa;      // NOTA_REMESSA
    SpeedButton *btnNotaRemessa;
    CheckBox *CheckBox1;         // "Aplicação Direta"

    PageControl *PageControl1;
    TabSheet *TabSheet1;         // "Entrada"
    TabSheet *TabSheet2;         // "Distribuição Financeira"
    TabSheet *TabLoteValidade;   // "Lote Validade"
    Panel *Panel5;
    Label *Label_QuantidadeCaixa;
    DBEdit *DBEdit19;            // QUANTIDADE_CAIXA
    DBEdit *DBEdit13;            // QUANTIDADE_CONVERSAO
    DBLookupComboBox *DBLookupComboBox1; // CODIGO_UNIDADE_MEDIDA
    DBEdit *DBEdit2;             // QUANTIDADE_UND
    DBLookupComboBox *DBLookupComboBox2; // UNIDADE_ENTRADA
    DBEdit *DBEdit3;             // VALOR_UNITARIO_ITEM
    DBEdit *DBEdit12;            // PERCENTUAL_DESCONTO_ITEM
    DBEdit *DBEdit17;            // VALOR_DESCONTO_ITEM
    DBEdit *DBEdit14;            // VALOR_MERCADORIA
    DBEdit *DBEdit15;            // VALOR_IPI
    DBEdit *DBEdit16;            // VALOR_FRETE
    Panel *GroupBox2;            // "Estoque"
    QWidget *LinhaCreditos;      // the credit check boxes
    DBCheckBox *chkCreditaIcms, *chkCreditaIpi, *chkCreditaPis, *chkCreditaCofins, *chkCreditaIcmsSt,
        *chkCreditaDifal;
    QWidget *LinhaDescontoAcrescimo;
    DBEdit *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9; // stock discount and surcharge
    DBEdit *DBEdit10;            // VALOR_UNITARIO
    Panel *GroupBox4;            // "Tributação"
    DBEdit *DBEdit22;            // CODIGO_NATUREZA_OPERACAO
    SpeedButton *b_cfop;
    DBEdit *DBEdit24;            // NCM_ITEM
    PageControl *PageControl2;
    TabSheet *TabIcms, *TabSheet4, *TabIpi, *TabPisCofins, *TabIss, *TabIva, *TabDifal;
    // The tax tabs' boxes, switches and recomputation (U_NotasEntradaDetalheItemTributos).
    TributosItem *Tributos = nullptr;
    // Boxes of the tax tabs that the record window's checks focus.
    DBEdit *DBEdit20, *DBEdit37;
    DBEdit *DbEdtBaseCalculoAproveitamentoICMSST, *DbEdtAliquotaAproveitamentoICMSST,
        *DbEdtValorAproveitamentoICMSST;
    DBLookupComboBox *DBLCBFormatoICMSST;
    DBCheckBox *chkPautaIcms;    // MODALIDADE_ICMS, "Base ICMS Calculada com Pauta"
    DBCheckBox *chkPautaIcmsSt;  // MODALIDADE_ICMS_ST
    DBGrid *DBGrid2;             // batches
    SpeedButton *b_ModificaLote;
    Label *Label_TotalLote;
    DBGrid *DBGrid1;             // split lines
    SpeedButton *b_modify_obj_custo_empenho;
    Label *Label_Distribuido;
    Label *Label_ADistribuir;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    // Saves the item in one transaction: the post (the record window's checks,
    // the row applied and the ICMS ST total read back), then the commit.
    void Grava() override;

    void b_fornecedorClick(QObject *Sender);
    void b_almoxarifadoClick(QObject *Sender);
    void b_cfopClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void Edit1Exit(QObject *Sender);
    void DBEdit11Exit(QObject *Sender);
    void DBEdit13Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void DBLookupComboBox2Exit(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
    void DBEdit12Enter(QObject *Sender);
    void DBEdit12Exit(QObject *Sender);
    void DBEdit14Enter(QObject *Sender);
    void DBEdit14Exit(QObject *Sender);
    void DBEdit19Enter(QObject *Sender);
    void DBEdit19Exit(QObject *Sender);
    void DBEdit15Exit(QObject *Sender);
    void DBEdit22Enter(QObject *Sender);
    void DBEdit22Exit(QObject *Sender);
    void CheckBox1Click(QObject *Sender);
    void PageControl1Change(QObject *Sender);
    void edtNotaRemessaExit(QObject *Sender);
    void btnNotaRemessaClick(QObject *Sender);
    void b_ModificaLoteClick(QObject *Sender);
    void b_modify_obj_custo_empenhoClick(QObject *Sender);

    // Leaving a batch column: the last visible one stores the batch (or drops
    // one without product), the quantity and expiry store a complete batch.
    void DBGrid2ColExit(DBGridColumn *Column);
    void Q_LoteValidadeBeforePost(DataSet &DataSet);
    void Q_LoteValidadeAfterPost(DataSet &DataSet);
    void Q_Objeto_Custo_EmpenhoBeforePost(DataSet &DataSet);

    // The value routines (purchases/taxrules) on the item record.
    void Valor_Total_Item();
    void Valor_Total();
    void Valor_Unitario_Item();
    void Valor_Unitario();
    // The stock quantity the purchase quantity converts to (only when the
    // rounded purchase quantity changed since the show).
    void ConverteQuantidade();
    // Reopens the two unit lists for the item's material.
    void AbreUnidades();
    // The batch tab at show and the batches' total against the item's
    // stock quantity at close.
    bool UsaLotes() const;
    void AbreLotes();
    void VerificaLotes(CloseAction &Action);
    // The remittance-note panel beside the material code.
    void PosicionaNotaRemessa();
    // The split lines must add up to the item's value (close check).
    bool Verifica_Rateio();
    void AbreRateio();
    // The DIFAL tab: shown for a CFOP from outside the state or abroad.
    void HabilitaAbaDifal();

    // The item record and the invoice header.
    DataSet &item() const { return *MainTable; }
    DataSet &nota() const;

private:
    bool editando() const;
    void editaItem();
    double valor(const char *Campo) const;
    void recalculaValores(bool Total, bool Unitario);
    void alteraUnidade();
    void abreLoteValidade();
};

extern TF_NotasEntradaDetalheItem *F_NotasEntradaDetalheItem;
