/*
 * Shows and edits one existing item of a purchase invoice. The constructor builds controls and
 * handlers, FormShow loads the item's state, and field exits recompute amounts on the item row
 * through rule functions, writing the results back to that row. Header data comes from the invoice
 * window's live dataset, so that window must exist while this one is in use. Old and new value
 * pairs, the quantity read at showing and the last converted quantity are shared between the
 * handlers. Saving runs in one transaction, and closing is refused while the cost split or the
 * batch total disagrees with the item.
 */
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "purchases/invoices/ItemEntradaRegras.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemObjetoCustoDetalhe.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemTributos.h"
#include "purchases/taxrules/ArredondamentoFiscal.h"
#include "purchases/taxrules/DifalItem.h"
#include "purchases/taxrules/ValoresItemEntrada.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

#include <memory>

TF_NotasEntradaDetalheItem *F_NotasEntradaDetalheItem = nullptr;

using namespace Construtores;
using namespace ItemEntradaRegras;

namespace {

// Source literals are UTF-8, so a text with accents has to pass through here. Read as Latin-1, the
// two bytes of an accented letter would show as two characters.
QString S(const char *t) { return QString::fromUtf8(t); }

// FormShow paints a field with CorJanela when it can be typed in and with CorMenu when it is
// locked.
const QColor CorJanela(255, 255, 255); // clWindow
const QColor CorMenu(240, 240, 240);   // clMenu

// Changes only the Base role, the background of text entry widgets, on a copy of the widget's
// palette. The other colours stay as they were.
void pinta(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// A box that only shows its field.
DBEdit *mostra(Panel *pai, const char *nome, const char *rotulo, const char *coluna)
{
    DBEdit *e = Campo(pai, QString::fromLatin1(nome), S(rotulo), QString::fromLatin1(coluna));
    e->SetReadOnly(true);
    // Read-only alone would still let the Tab key stop here. Without a focus policy the field is
    // skipped by both keyboard and mouse.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Prepares a named query but does not open it. The caller has to bind its parameters first, and
// the methods that reopen it bind them again when the item changes.
Query *consulta(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

// Keeps a null column apart from a number, so that VerificaLote can tell a quantity nobody typed
// from a quantity of 0.
std::optional<double> opcional(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// The invoice's states and whether it is a freight invoice, as the CFOP rules read them.

void erro(const QString &texto) { Dialogs::MessageDlg(texto, MsgDlgType::Error, mbOK); }

// The column look-up (word search, default column and operator 1), with the
// cell colours given for while it runs; null when nothing is chosen or the
// installation has no look-up dialog.
Variant pesquisa5(const QString &Sql, int Resultado,
                  std::function<CellColors(int, DBGridColumn *, bool)> Cores = nullptr)
{
    if (!TF_PesquisaGlobal5)
        return Variant();
    DBGrid *grade = TF_PesquisaGlobal5->DBGrid1;
    grade->OnCellColors = std::move(Cores);
    // The grid belongs to the look-up window, which other look-ups share. The destructor takes the
    // colour handler off on the way out, also when Open throws, so the next look-up does not
    // inherit colours meant for this one.
    struct Limpa {
        DBGrid *grade;
        ~Limpa() { grade->OnCellColors = nullptr; }
    } limpa{grade};
    // The result is computed before limpa is destroyed, so the colours stay in force for as long
    // as the dialog is open.
    return TF_PesquisaGlobal5->Open(Sql, Resultado, 1, 1, pgWordSearch);
}

// The invoices of a chain of complementary invoices as the database gives
// them: the next one forward, the previous one backward, and the product's
// row on an invoice.
class CadeiaDoBanco : public taxrules::CadeiaNotasEntrada
{
public:
    // The product is fixed for the life of the object. Whatever invoice the cost rules walk to,
    // Item looks for this same product there.
    explicit CadeiaDoBanco(const Variant &Material) : material_(Material) {}

    std::optional<taxrules::NotaCadeia> Complementar(const taxrules::NotaCadeia &N) override
    {
        return vizinha(true, N);
    }
    std::optional<taxrules::NotaCadeia> Origem(const taxrules::NotaCadeia &N) override { return vizinha(false, N); }
    // Returns the product's row on the given invoice, or nothing when the product is not on it. If
    // the product appears more than once, the row with the lowest SEQUENCIAL_ITEM_ENTRADA is used,
    // because the query orders by it and only the first record is read.
    std::optional<taxrules::LinhaCustoItem> Item(qint64 Nota) override
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(ItemDaNota));
        q.ParamByName(QStringLiteral("sequencial_nota_entrada")).SetAsFloat(double(Nota));
        q.ParamByName(QStringLiteral("codigo_material")).SetValue(material_);
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        return LinhaCusto(q);
    }

    // Builds the cost input from the dataset's current record. It serves both the rows read by
    // Item and the item being edited, so both must carry the same column names, including the ones
    // ending in _NOTA. Valor_Unitario copies those into the item before it calls this.
    static taxrules::LinhaCustoItem LinhaCusto(const DataSet &d)
    {
        const auto v = [&d](const char *c) { return d.FieldByName(QString::fromLatin1(c)).AsFloat(); };
        // The credit flags are read as numbers and cut to whole ones, so 1 stays 1 and 0 stays 0.
        const auto i = [&d](const char *c) { return int(d.FieldByName(QString::fromLatin1(c)).AsFloat()); };
        taxrules::LinhaCustoItem L;
        L.QuantidadeUnd = v("QUANTIDADE_UND");
        L.ValorMercadoria = v("VALOR_MERCADORIA");
        L.PercentualDesconto = v("PERCENTUAL_DESCONTO");
        L.ValorDesconto = v("VALOR_DESCONTO");
        L.PercentualAcrescimo = v("PERCENTUAL_ACRESCIMO");
        L.ValorAcrescimo = v("VALOR_ACRESCIMO");
        L.Ipi = v("IPI");
        L.ValorIpi = v("VALOR_IPI");
        L.Icms = v("ICMS");
        L.ReducaoIcms = v("REDUCAO_ICMS");
        L.ValorPisNfe = v("VALOR_PIS_NFE");
        L.ValorCofinsNfe = v("VALOR_COFINS_NFE");
        L.ValorIcmsSt = v("VALOR_ICMS_ST");
        L.ValorDiferencialAliquota = v("VALOR_DIFERENCIAL_ALIQUOTA");
        L.CreditaIpi = i("CREDITA_IPI");
        L.CreditaIcms = i("CREDITA_ICMS");
        L.CreditaPis = i("CREDITA_PIS");
        L.CreditaCofins = i("CREDITA_COFINS");
        L.CreditaDiferencialAliquota = i("CREDITA_DIFERENCIAL_ALIQUOTA");
        // The last four values are totals of the invoice, not of the item. They are what lets a
        // cost rule spread header discounts, extra expenses and freight over the row.
        L.TotalProdutosNota = v("TOTAL_PRODUTOS_NOTA");
        L.DescontosNota = v("DESCONTOS_NOTA");
        L.DespesasAcessoriasNota = v("DESPESAS_ACESSORIAS_NOTA");
        L.FreteNota = v("FRETE_NOTA");
        return L;
    }

private:
    // The header amounts get aliases ending in _NOTA so that they cannot be confused with item
    // columns brought in by I.*. LinhaCusto reads them under these aliases, so renaming one here
    // means renaming it there and in Valor_Unitario.
    static constexpr const char *ItemDaNota = R"(SELECT /*PRG# 6775*/ N.CODIGO_INDICE, N.DATA_EMISSAO, N.CODIGO_EMPRESA,
       N.TOTAL_PRODUTOS TOTAL_PRODUTOS_NOTA,
       N.DESCONTOS DESCONTOS_NOTA,
       N.DESPESAS_ACESSORIAS DESPESAS_ACESSORIAS_NOTA,
       N.FRETE FRETE_NOTA,
       I.*
  FROM KAVRO_MAT.ITEM_ENTRADA I
  JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
 WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND I.CODIGO_MATERIAL = :codigo_material
 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA)";

    // Takes one step along the chain, forward or backward. Only the SQL text differs by direction,
    // so both texts must accept the same four parameters. An empty result means the chain ends
    // here.
    std::optional<taxrules::NotaCadeia> vizinha(bool Complementar, const taxrules::NotaCadeia &N)
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(ItemEntradaSQL::NotaVizinha(Complementar));
        q.ParamByName(QStringLiteral("empresa")).SetAsFloat(double(N.CodigoEmpresa));
        q.ParamByName(QStringLiteral("sequencial_nota_entrada")).SetAsFloat(double(N.SequencialNotaEntrada));
        q.ParamByName(QStringLiteral("devolucao")).SetAsInteger(N.Devolucao);
        q.ParamByName(QStringLiteral("cli_for")).SetAsFloat(double(N.CodigoCliFor));
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        // The values are given by position: invoice, company, client or supplier, return flag.
        // Valor_Unitario builds its starting invoice in the same order, and a swap of two of the
        // integers would compile without complaint.
        return taxrules::NotaCadeia{q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsLargeInt(),
                                    q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsLargeInt(),
                                    q.FieldByName(QStringLiteral("COD_CLI_FOR")).AsLargeInt(),
                                    int(q.FieldByName(QStringLiteral("DEVOLUCAO")).AsFloat())};
    }

    Variant material_;
};

} // namespace

// Combines two sources. The client's or supplier's state comes from the invoice row passed in,
// while the company's state and the freight flag come from a query by invoice number. If that
// query finds nothing, those two keep the defaults of EstadosNota. The CFOP look-up and the CFOP
// check both use this, so they judge from the same data.
EstadosNota estadosDa(const DataSet &n)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::EstadoEmpresaEFrete));
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    q.Open();
    EstadosNota e;
    e.UfCliFor = n.FieldByName(QStringLiteral("UF_CLIENTE_FORNECEDOR")).AsString();
    if (!q.IsEmpty()) {
        e.Frete = q.FieldByName(QStringLiteral("EH_FRETE")).AsFloat() == 1;
        e.UfEmpresa = q.FieldByName(QStringLiteral("UF_EMPRESA")).AsString();
    }
    return e;
}

// Builds the window without opening a query. The queries come first because combos and grids
// receive them as sources, then the controls, and the handlers last because they use the control
// pointers. FormShow binds and opens the data for the current item.
TF_NotasEntradaDetalheItem::TF_NotasEntradaDetalheItem(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheItem"));
    SetCaption(S("Detalhes Item Entrada - Suprimentos"));
    Q_Unidade = consulta(this, "Q_Unidade", ItemEntradaSQL::Unidades);
    Q_UndEquivalente = consulta(this, "Q_UndEquivalente", ItemEntradaSQL::UnidadesEquivalentes);
    Q_TotalLote = consulta(this, "Q_TotalLote", ItemEntradaSQL::TotalLote);
    Q_LoteValidade = consulta(this, "Q_LoteValidade", ItemEntradaSQL::Lotes);
    // Batch rows are cached on post and written by Upd_LoteValidade when Q_LoteValidadeAfterPost
    // applies them. The commands of that update object are not set here: FormShow chooses them,
    // since they depend on whether the invoice is a returned one.
    Q_LoteValidade->SetCachedUpdates(true);
    Q_LoteValidade->SetUpdateObject(&Upd_LoteValidade);
    Q_Objeto_Custo_Empenho = consulta(this, "Q_Objeto_Custo_Empenho", ItemEntradaSQL::ObjetoCustoEmpenho);
    Q_Objeto_Custo_Empenho->SetCachedUpdates(true);
    Q_Objeto_Custo_Empenho->SetUpdateObject(&UPD_Objeto_Custo_Empenho);
    // These commands are the same for any invoice, so filling them once at construction is enough.
    ComandosDaTabela(ItemEntradaSQL::TabelaObjetoCustoEmpenho()).Aplica(UPD_Objeto_Custo_Empenho);
    Q_Total_Custo = consulta(this, "Q_Total_Custo", ItemEntradaSQL::TotalCusto);

    // The warehouse and the material.
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    DBEdit11 = Codigo(Panel1, QStringLiteral("DBEdit11"), QStringLiteral("Almoxarifado"),
                      QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("NOME_ALMOXARIFADO"));
    b_almoxarifado = BotaoDePesquisa(DBEdit11);
    b_almoxarifado->setObjectName(QStringLiteral("b_almoxarifado"));
    GroupBox3 = Grupo(Panel1, QStringLiteral("Material"));
    GroupBox3->parentWidget()->setObjectName(QStringLiteral("GroupBox3"));
    pnlCodigoMaterial = new Panel(GroupBox3, QStringLiteral("pnlCodigoMaterial"));
    DBEdit1 = Codigo(pnlCodigoMaterial, QStringLiteral("DBEdit1"), QStringLiteral("Material"),
                     QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME_MATERIAL"));
    b_fornecedor = BotaoDePesquisa(DBEdit1);
    b_fornecedor->setObjectName(QStringLiteral("b_fornecedor"));
    pnlNotaSaida = new Panel(GroupBox3, QStringLiteral("pnlNotaSaida"));
    edtNotaRemessa = Campo(pnlNotaSaida, QStringLiteral("edtNotaRemessa"), QStringLiteral("Nota Remessa"),
                           QStringLiteral("NOTA_REMESSA"));
    btnNotaRemessa = new SpeedButton(pnlNotaSaida, QStringLiteral("btnNotaRemessa"), QStringLiteral("..."));
    pnlNotaSaida->AddRow(btnNotaRemessa);
    LigaTeclaF3(edtNotaRemessa, btnNotaRemessa);
    pnlFabricante = new Panel(GroupBox3, QStringLiteral("pnlFabricante"));
    // A plain edit with no column behind it. The supplier's code typed here reaches the item only
    // through Edit1Exit.
    Edit1 = new Edit(pnlFabricante, QStringLiteral("Edit1"));
    pnlFabricante->AddRow(S("Código Fabricante"), Edit1);
    CheckBox1 = new CheckBox(GroupBox3, QStringLiteral("CheckBox1"), S("Aplicação Direta"));
    GroupBox3->AddRow(Linha(GroupBox3, {pnlCodigoMaterial, pnlNotaSaida, pnlFabricante, CheckBox1}));

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), QStringLiteral("Entrada"));
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), S("Distribuição Financeira"));
    TabLoteValidade = PageControl1->AddSheet(QStringLiteral("TabLoteValidade"), QStringLiteral("Lote Validade"));

    // "Entrada": quantities, units and values.
    Panel5 = new Panel(TabSheet1, QStringLiteral("Panel5"));
    TabSheet1->AddRow(Panel5);
    DBEdit19 = new DBEdit(Panel5, QStringLiteral("DBEdit19"), nullptr, QStringLiteral("QUANTIDADE_CAIXA"));
    Label_QuantidadeCaixa = new Label(Panel5, QStringLiteral("Label_QuantidadeCaixa"), S("Quantidade Caixas / Peças"));
    Panel5->AddRow(Linha(Panel5, {Label_QuantidadeCaixa, DBEdit19}));
    Q_Unidade->setParent(this);
    DBEdit13 = new DBEdit(Panel5, QStringLiteral("DBEdit13"), nullptr, QStringLiteral("QUANTIDADE_CONVERSAO"));
    DBLookupComboBox1 = new DBLookupComboBox(Panel5, QStringLiteral("DBLookupComboBox1"), nullptr,
                                             QStringLiteral("CODIGO_UNIDADE_MEDIDA"), Q_Unidade,
                                             QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    Panel5->AddRow(Linha(Panel5, {new Label(Panel5, QStringLiteral("Label_QuantidadeCompra"), S("Quantidade Compra")),
                                  DBEdit13, DBLookupComboBox1}));
    DBEdit2 = new DBEdit(Panel5, QStringLiteral("DBEdit2"), nullptr, QStringLiteral("QUANTIDADE_UND"));
    DBLookupComboBox2 = new DBLookupComboBox(Panel5, QStringLiteral("DBLookupComboBox2"), nullptr,
                                             QStringLiteral("UNIDADE_ENTRADA"), Q_UndEquivalente,
                                             QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    Panel5->AddRow(Linha(Panel5, {new Label(Panel5, QStringLiteral("Label_QuantidadeEstoque"), S("Quantidade Estoque")),
                                  DBEdit2, DBLookupComboBox2}));
    DBEdit3 = Campo(Panel5, QStringLiteral("DBEdit3"), S("Valor Unitário"), QStringLiteral("VALOR_UNITARIO_ITEM"));
    DBEdit12 = new DBEdit(Panel5, QStringLiteral("DBEdit12"), nullptr, QStringLiteral("PERCENTUAL_DESCONTO_ITEM"));
    DBEdit17 = new DBEdit(Panel5, QStringLiteral("DBEdit17"), nullptr, QStringLiteral("VALOR_DESCONTO_ITEM"));
    Panel5->AddRow(Linha(Panel5, {new Label(Panel5, QStringLiteral("Label_Desconto"), QStringLiteral("Desconto")),
                                  DBEdit12, DBEdit17}));
    DBEdit14 = Campo(Panel5, QStringLiteral("DBEdit14"), QStringLiteral("Valor Total"), QStringLiteral("VALOR_MERCADORIA"));
    DBEdit15 = Campo(Panel5, QStringLiteral("DBEdit15"), QStringLiteral("Valor IPI"), QStringLiteral("VALOR_IPI"));
    DBEdit16 = Campo(Panel5, QStringLiteral("DBEdit16"), QStringLiteral("Valor Frete"), QStringLiteral("VALOR_FRETE"));

    GroupBox2 = Grupo(TabSheet1, QStringLiteral("Estoque"));
    GroupBox2->parentWidget()->setObjectName(QStringLiteral("GroupBox2"));
    chkCreditaIcms = Caixa(GroupBox2, QStringLiteral("chkCreditaIcms"), QStringLiteral("ICMS(-)"), QStringLiteral("CREDITA_ICMS"));
    chkCreditaIpi = Caixa(GroupBox2, QStringLiteral("chkCreditaIpi"), QStringLiteral("IPI(+)"), QStringLiteral("CREDITA_IPI"));
    chkCreditaPis = Caixa(GroupBox2, QStringLiteral("chkCreditaPis"), QStringLiteral("PIS(-)"), QStringLiteral("CREDITA_PIS"));
    chkCreditaCofins = Caixa(GroupBox2, QStringLiteral("chkCreditaCofins"), QStringLiteral("COFINS(-)"),
                             QStringLiteral("CREDITA_COFINS"));
    chkCreditaIcmsSt = Caixa(GroupBox2, QStringLiteral("chkCreditaIcmsSt"), QStringLiteral("ICMS ST(+)"),
                             QStringLiteral("CREDITA_ICMS_ST"));
    chkCreditaDifal = Caixa(GroupBox2, QStringLiteral("chkCreditaDifal"), QStringLiteral("DIF(+)"),
                            QStringLiteral("CREDITA_DIFERENCIAL_ALIQUOTA"));
    // The row of credit boxes is kept in a member so that FormShow can hide it as a whole when the
    // country uses the value-added tax. LinhaDescontoAcrescimo is kept for the same reason.
    LinhaCreditos = Linha(GroupBox2, {chkCreditaIcms, chkCreditaIpi, chkCreditaPis, chkCreditaCofins, chkCreditaIcmsSt,
                                      chkCreditaDifal});
    GroupBox2->AddRow(LinhaCreditos);
    DBEdit6 = new DBEdit(GroupBox2, QStringLiteral("DBEdit6"), nullptr, QStringLiteral("PERCENTUAL_DESCONTO"));
    DBEdit7 = new DBEdit(GroupBox2, QStringLiteral("DBEdit7"), nullptr, QStringLiteral("VALOR_DESCONTO"));
    DBEdit8 = new DBEdit(GroupBox2, QStringLiteral("DBEdit8"), nullptr, QStringLiteral("PERCENTUAL_ACRESCIMO"));
    DBEdit9 = new DBEdit(GroupBox2, QStringLiteral("DBEdit9"), nullptr, QStringLiteral("VALOR_ACRESCIMO"));
    LinhaDescontoAcrescimo =
        Linha(GroupBox2, {new Label(GroupBox2, QStringLiteral("Label_DescontoEstoque"), QStringLiteral("Desconto")),
                          DBEdit6, DBEdit7,
                          new Label(GroupBox2, QStringLiteral("Label_Acrescimo"), S("Acréscimo")), DBEdit8, DBEdit9});
    GroupBox2->AddRow(LinhaDescontoAcrescimo);
    // The average unit cost is a result: Valor_Unitario writes it, and the user can only look at
    // it.
    DBEdit10 = mostra(GroupBox2, "DBEdit10", "Custo Médio Unitário", "VALOR_UNITARIO");
    DBEdit10->setEnabled(false);

    // "Tributação": the CFOP, the NCM and the tax tabs.
    GroupBox4 = Grupo(TabSheet1, S("Tributação"));
    GroupBox4->parentWidget()->setObjectName(QStringLiteral("GroupBox4"));
    DBEdit22 = Codigo(GroupBox4, QStringLiteral("DBEdit22"), QStringLiteral("CFOP"),
                      QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QStringLiteral("DESCRICAO_NATUREZA_OPERACAO"));
    b_cfop = BotaoDePesquisa(DBEdit22);
    b_cfop->setObjectName(QStringLiteral("b_cfop"));
    DBEdit24 = Campo(GroupBox4, QStringLiteral("DBEdit24"), QStringLiteral("NCM"), QStringLiteral("NCM_ITEM"));
    // The NCM field has no button of its own and is tied to the CFOP button. Its enter and exit
    // handlers are also those of the CFOP field.
    LigaTeclaF3(DBEdit24, b_cfop);
    PageControl2 = new PageControl(GroupBox4, QStringLiteral("PageControl2"));
    GroupBox4->AddRow(PageControl2);
    TabIcms = PageControl2->AddSheet(QStringLiteral("TabIcms"), QStringLiteral("ICMS"));
    TabSheet4 = PageControl2->AddSheet(QStringLiteral("TabSheet4"), QStringLiteral("ICMS ST"));
    TabIpi = PageControl2->AddSheet(QStringLiteral("TabIpi"), QStringLiteral("IPI"));
    TabPisCofins = PageControl2->AddSheet(QStringLiteral("TabPisCofins"), QStringLiteral("PIS/COFINS"));
    TabIss = PageControl2->AddSheet(QStringLiteral("TabIss"), QStringLiteral("ISS"));
    TabIva = PageControl2->AddSheet(QStringLiteral("TabIva"), QStringLiteral("IVA"));
    TabDifal = PageControl2->AddSheet(QStringLiteral("TabDifal"), QStringLiteral("DIFAL"));
    // Tributos holds the tax controls. The lines after it copy some of its pointers into the
    // window's own members, so it has to be created before them.
    Tributos = new TributosItem(this);
    DBEdit20 = Tributos->DBEdit20;
    DBEdit37 = Tributos->DBEdit37;
    DbEdtBaseCalculoAproveitamentoICMSST = Tributos->DbEdtBaseCalculoAproveitamentoICMSST;
    DbEdtAliquotaAproveitamentoICMSST = Tributos->DbEdtAliquotaAproveitamentoICMSST;
    DbEdtValorAproveitamentoICMSST = Tributos->DbEdtValorAproveitamentoICMSST;
    DBLCBFormatoICMSST = Tributos->DBLCBFormatoICMSST;
    chkPautaIcms = Tributos->chkPautaIcms;
    chkPautaIcmsSt = Tributos->chkPautaIcmsSt;

    // "Lote Validade".
    DBGrid2 = new DBGrid(TabLoteValidade, QStringLiteral("DBGrid2"), Q_LoteValidade);
    // The order of this list is relied on elsewhere by index: 4 is the quantity, 5 the validity
    // date, 6 the factory batch number, 7 the document and 8 the reference. DBGrid2ColExit and
    // PageControl1Change use these numbers, and so does any column that VerificaLote asks to
    // select. A column inserted or moved here means changing them too.
    const struct {
        const char *campo, *titulo;
    } lotes[] = {{"ID_LOTE_VALIDADE", "Lote"},        {"CODIGO_PRODUTO", "Produto"},
                 {"DESCRICAO", "Descrição"},          {"DESCRICAO_UNIDADE_MEDIDA", "Unidade"},
                 {"QUANTIDADE", "Quantidade"},        {"DATA_VALIDADE", "Validade"},
                 {"NUMERO_LOTE_FABRICA", "Lote Fábrica"}, {"DOCUMENTO", "Documento"},
                 {"REFERENCIA", "Referência"}};
    for (const auto &c : lotes)
        DBGrid2->AddColumn(QString::fromLatin1(c.campo), S(c.titulo));
    // Locks the first three columns: batch, product and description. It must follow the loop that
    // adds the columns, because it reaches them by index.
    for (int i = 0; i < 3; ++i)
        DBGrid2->Columns().at(i)->ReadOnly = true;
    DBGrid2->SetReadOnly(false);
    TabLoteValidade->AddRow(DBGrid2);
    QWidget *barraLote = Barra(TabLoteValidade);
    b_ModificaLote = Botao(barraLote, QStringLiteral("b_ModificaLote"), QStringLiteral("Modifica"));
    Label_TotalLote = new Label(TabLoteValidade, QStringLiteral("Label_TotalLote"), QString());
    TabLoteValidade->AddRow(S("Total do Lote"), Label_TotalLote);

    // "Distribuição Financeira".
    DBGrid1 = new DBGrid(TabSheet2, QStringLiteral("DBGrid1"), Q_Objeto_Custo_Empenho);
    // FormShow renames the column at index 2, the Empenho code, according to the chart of accounts
    // setting. A column added before it would get that caption instead.
    DBGrid1->AddColumn(QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"));
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), S("Descrição"));
    DBGrid1->AddColumn(QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("Empenho"));
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), S("Descrição"));
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    // Rows are not typed in this grid. They are changed in the detail window that the button or a
    // double click opens.
    DBGrid1->SetReadOnly(true);
    TabSheet2->AddRow(DBGrid1);
    QWidget *barraRateio = Barra(TabSheet2);
    b_modify_obj_custo_empenho = Botao(barraRateio, QStringLiteral("b_modify_obj_custo_empenho"), QStringLiteral("Modifica"));
    Label_Distribuido = new Label(TabSheet2, QStringLiteral("Label_Distribuido"), QString());
    Label_ADistribuir = new Label(TabSheet2, QStringLiteral("Label_ADistribuir"), QString());
    TabSheet2->AddRow(S("Distribuído R$ "), Label_Distribuido);
    TabSheet2->AddRow(S("A Distribuir R$ "), Label_ADistribuir);

    for (DBEdit *codigo : {DBEdit11, DBEdit1, DBEdit22})
        codigo->setMinimumWidth(80);

    // Handlers.
    b_fornecedor->OnClick = [this](QObject *s) { b_fornecedorClick(s); };
    b_almoxarifado->OnClick = [this](QObject *s) { b_almoxarifadoClick(s); };
    b_cfop->OnClick = [this](QObject *s) { b_cfopClick(s); };
    btnNotaRemessa->OnClick = [this](QObject *s) { btnNotaRemessaClick(s); };
    b_ModificaLote->OnClick = [this](QObject *s) { b_ModificaLoteClick(s); };
    b_modify_obj_custo_empenho->OnClick = [this](QObject *s) { b_modify_obj_custo_empenhoClick(s); };
    // A double click runs the button's own handler. That handler tests whether the button is
    // enabled and whether there are rows, so the double click obeys the same limits.
    DBGrid1->OnDblClick = [this](QObject *s) { b_modify_obj_custo_empenhoClick(s); };
    CheckBox1->OnClick = [this](QObject *s) { CheckBox1Click(s); };
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    DBEdit11->OnExit = [this](QObject *s) { DBEdit11Exit(s); };
    DBEdit13->OnExit = [this](QObject *s) { DBEdit13Exit(s); };
    // Leaving the purchase unit counts as leaving the purchase quantity, since both feed the
    // conversion to the stock quantity.
    AoSair(DBLookupComboBox1, [this] { DBEdit13Exit(DBLookupComboBox1); });
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    AoSair(DBLookupComboBox2, [this] { DBLookupComboBox2Exit(DBLookupComboBox2); });
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    // A discount typed as a value needs the same recalculation as a new unit price. The percentage
    // field has its own handler because it also tells Tributos about the change.
    DBEdit17->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    DBEdit12->OnEnter = [this](QObject *s) { DBEdit12Enter(s); };
    DBEdit12->OnExit = [this](QObject *s) { DBEdit12Exit(s); };
    DBEdit14->OnEnter = [this](QObject *s) { DBEdit14Enter(s); };
    DBEdit14->OnExit = [this](QObject *s) { DBEdit14Exit(s); };
    DBEdit19->OnEnter = [this](QObject *s) { DBEdit19Enter(s); };
    DBEdit19->OnExit = [this](QObject *s) { DBEdit19Exit(s); };
    for (DBEdit *e : {DBEdit15, DBEdit16})
        e->OnExit = [this](QObject *s) { DBEdit15Exit(s); };
    // These stock discounts and surcharges affect only the average unit cost, so the goods value
    // and the item total are left alone.
    for (DBEdit *e : {DBEdit6, DBEdit7, DBEdit8, DBEdit9})
        e->OnExit = [this](QObject *) { Valor_Unitario(); };
    // The CFOP and NCM fields share their handlers. Leaving the NCM field therefore runs the whole
    // CFOP check again on the code already on the row.
    for (DBEdit *e : {DBEdit22, DBEdit24}) {
        e->OnEnter = [this](QObject *s) { DBEdit22Enter(s); };
        e->OnExit = [this](QObject *s) { DBEdit22Exit(s); };
    }
    edtNotaRemessa->OnExit = [this](QObject *s) { edtNotaRemessaExit(s); };
    AoMudarColuna(DBGrid2, [this](DBGridColumn *Saiu, DBGridColumn *) { DBGrid2ColExit(Saiu); });
    Q_LoteValidade->BeforePost += [this](DataSet &d) { Q_LoteValidadeBeforePost(d); };
    Q_LoteValidade->AfterPost += [this](DataSet &d) { Q_LoteValidadeAfterPost(d); };
    // "Modifica" with batches to change, never on a returned invoice.
    Q_LoteValidade->AfterOpen += [this](DataSet &d) {
        // F_NotasEntrada is tested before nota() is called, because nota() dereferences that
        // pointer without a test of its own.
        b_ModificaLote->SetEnabled(!d.IsEmpty() && F_NotasEntrada &&
                                   nota().FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("R"));
    };
    // The label is filled when the query opens. That is why the code closes and reopens
    // Q_TotalLote after a batch changes: reopening is what refreshes the total on screen.
    Q_TotalLote->AfterOpen += [this](DataSet &d) {
        d.FieldByName(QStringLiteral("QUANTIDADE")).SetDisplayFormat(QStringLiteral("###,###,##0.000"));
        Label_TotalLote->SetCaption(
            FormatFloat(QStringLiteral("###,###,##0.000"), d.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat()));
    };
    Q_Objeto_Custo_Empenho->AfterOpen += [this](DataSet &d) {
        d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
        d.FieldByName(QStringLiteral("QUANTIDADE_COMBUSTIVEL")).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
        d.FieldByName(QStringLiteral("KM_ATUAL")).SetDisplayFormat(QStringLiteral("##,###,##0"));
        // With no split rows there is nothing to modify, so the button follows the result of each
        // opening.
        b_modify_obj_custo_empenho->SetEnabled(!d.IsEmpty());
    };
    Q_Objeto_Custo_Empenho->BeforePost += [this](DataSet &d) { Q_Objeto_Custo_EmpenhoBeforePost(d); };
    // An empty result blanks both labels instead of showing 0,00, so a missing total does not look
    // like a total of zero.
    Q_Total_Custo->AfterOpen += [this](DataSet &d) {
        const bool vazio = d.IsEmpty();
        for (const char *c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
        const auto texto = [&d, vazio](const char *c) {
            return vazio ? QString() : FormatFloat(QStringLiteral(",0.00"), d.FieldByName(QString::fromLatin1(c)).AsFloat());
        };
        Label_Distribuido->SetCaption(texto("VALOR_DISTRIBUIDO"));
        Label_ADistribuir->SetCaption(texto("A_DISTRIBUIR"));
    };

    // The item is opened on existing rows only: no new command.
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// The detail window for the cost split is created together with this one. Posting a split row
// calls into it, so it must exist before the split can be edited.
void TF_NotasEntradaDetalheItem::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    F_NotasEntradaDetalheItemObjetoCustoDetalhe = Form::CreateForm<TF_NotasEntradaDetalheItemObjetoCustoDetalhe>(this);
}

void TF_NotasEntradaDetalheItem::FormDestroy(QObject *Sender)
{
    // The global pointer is set to null before the window is freed, so code that tests the pointer
    // during the destruction finds no window instead of a dying one.
    if (F_NotasEntradaDetalheItemObjetoCustoDetalhe)
        std::exchange(F_NotasEntradaDetalheItemObjetoCustoDetalhe, nullptr)->Free();
    TF_DetailGrid2::FormDestroy(Sender);
}

// Gives the live dataset of the invoice window, not a copy. Header changes made there are seen at
// once here, and calling this without that window is not allowed.
DataSet &TF_NotasEntradaDetalheItem::nota() const { return *F_NotasEntrada->Q_Nota_Entrada; }

// True while the item row is being edited or inserted, and false when there is no table. Most exit
// handlers ask this first, so moving through the fields of a row that is only being viewed
// recalculates nothing.
bool TF_NotasEntradaDetalheItem::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// Can be called repeatedly: a row already in edit or insert state is left as it is. MainTable must
// be set, because a missing table also makes editando() false and Edit would then be called on it.
void TF_NotasEntradaDetalheItem::editaItem()
{
    if (!editando())
        MainTable->Edit();
}

double TF_NotasEntradaDetalheItem::valor(const char *Campo) const
{
    return item().FieldByName(QString::fromLatin1(Campo)).AsFloat();
}

// --- Showing --------------------------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::FormShow(QObject *Sender)
{
    // The part before the base FormShow sets locks, the first field to receive focus and the
    // starting values. The part after it opens the queries that depend on the item and adjusts
    // tabs to the category, the origin of the invoice and the country.
    DataSet &i = item();
    DataSet &n = nota();
    // A showing for a returned invoice disables this tab further down. It is enabled again here
    // before being made active, so that state does not carry over to the next showing.
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet1), true);
    PageControl1->SetActivePage(TabSheet1);

    DBEdit1->setEnabled(true);
    // The warehouse can be changed only on a row being inserted. An existing item gets a read-only
    // field, the locked colour and a disabled button together.
    if (i.State() != DataSetState::Insert) {
        DBEdit11->SetReadOnly(true);
        pinta(DBEdit11, CorMenu);
        b_almoxarifado->SetEnabled(false);
    }
    // Unless compra_grade is 1, the material stays editable and the focus starts at a quantity.
    // With compra_grade at 1, an existing row has its material locked in the same way as the
    // warehouse, and the focus starts at the warehouse field.
    if (RetornaConfiguracao(QStringLiteral("compra_grade")).toDouble() != 1) {
        DBEdit1->SetReadOnly(false);
        pinta(DBEdit1, CorJanela);
        b_fornecedor->SetEnabled(true);
        FirstTabField = DBEdit19->isVisible() ? static_cast<QWidget *>(DBEdit19) : DBEdit13;
    } else if (i.State() != DataSetState::Insert) {
        DBEdit1->SetReadOnly(true);
        pinta(DBEdit1, CorMenu);
        b_fornecedor->SetEnabled(false);
        FirstTabField = DBEdit11;
    }

    // Two columns have nearly the same name. The one with underscores is filled from the one
    // without them, but only when it is blank and the other holds a rate above zero, so a rate
    // already on the row is kept.
    Field &origem = i.FieldByName(QStringLiteral("ALIQUOTA_ESTADO_ORIGEM"));
    if (origem.AsString().trimmed().isEmpty() && valor("ALIQUOTAESTADOORIGEM") > 0)
        origem.SetValue(i.FieldByName(QStringLiteral("ALIQUOTAESTADOORIGEM")).Value());
    // Old and new values start equal. Each enter handler then refreshes the old value and each
    // exit handler the new one, so a difference means the user changed something during that visit
    // to the field.
    valor_total_Old = valor_total_New = valor("VALOR_MERCADORIA");
    desconto_Old = desconto_New = valor("PERCENTUAL_DESCONTO_ITEM");
    qtde_caixas_Old = qtde_caixas_New = valor("QUANTIDADE_CAIXA");
    // Uses -1 when the item has no tax situation code, which keeps that case apart from a real
    // tributation type of 0.
    V_CodigoTipoTributacao = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString().trimmed().isEmpty()
                                 ? -1
                                 : int(valor("CODIGO_TIPO_TRIBUTACAO"));

    TF_DetailGrid2::FormShow(Sender);
    // Items come from the purchase process: the new command stays off.
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);

    // An item without a utilisation gets "C". A value already present is not touched.
    if (i.FieldByName(QStringLiteral("UTILIZACAO")).IsNull())
        i.FieldByName(QStringLiteral("UTILIZACAO")).SetAsString(QStringLiteral("C"));
    AbreUnidades();
    // Rounded to 4 decimals because later comparisons round the typed quantity the same way. A
    // stored 12.34567 is kept as 12.3457. Without the rounding, such a quantity would look changed
    // when nobody had touched it.
    Qtde_Old = taxrules::Redonda(valor("QUANTIDADE_CONVERSAO"), 4);
    // No conversion has run yet for this item. Resetting it keeps the converted quantity of the
    // item shown before from reaching DBEdit2Exit.
    Qtde_Conv = 0;

    AbreRateio();
    LoteValidadeCompra = 0;
    Query categoria(QStringLiteral("Data_Base"));
    categoria.SQL.SetText(S(ItemEntradaSQL::FlagsCategoria));
    categoria.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .SetValue(n.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
    categoria.Open();
    // A category that is not found counts as having neither of the two flags read from it.
    const bool objetoCusto = !categoria.IsEmpty() &&
                             categoria.FieldByName(QStringLiteral("OBJETO_CUSTO_ITEM_NOTA_ENTRADA")).AsFloat() != 0;
    // The split tab is offered when the category asks for cost objects or when the item is marked
    // for direct application.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), objetoCusto || CheckBox1->Checked());
    AbreLotes();
    const bool caixas = !categoria.IsEmpty() &&
                        categoria.FieldByName(QStringLiteral("UTILIZA_QUANTIDADE_CAIXA")).AsFloat() == 1;
    Label_QuantidadeCaixa->setVisible(caixas);
    DBEdit19->setVisible(caixas);
    const bool direta = valor("APLICACAO_DIRETA") == 1;
    // The box is not bound to a column, so it is brought in line with APLICACAO_DIRETA by hand,
    // and the handler is called directly to adjust the split tab.
    if (CheckBox1->Checked() != direta) {
        CheckBox1->SetChecked(direta);
        CheckBox1Click(CheckBox1);
    }

    // Origin "R" marks a returned invoice. Its header panel, entry tab and split tab are disabled,
    // which leaves the batch tab as the one still open to the user.
    const bool devolvida = n.FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("R");
    Panel1->setEnabled(!devolvida);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet1), !devolvida);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet2), !devolvida);
    plano_contas_unificado = int(RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toDouble());
    // The same column shows an accounting account when the unified chart of accounts is on, and an
    // Empenho otherwise. RefreshLayout then makes the grid take up the new caption.
    DBGrid1->Columns().at(2)->Caption = plano_contas_unificado == 1 ? S("Conta Contábil") : QStringLiteral("Empenho");
    DBGrid1->RefreshLayout();
    // Decides how batches are written for this invoice. It has to run before a batch is posted,
    // because the post applies these commands at once.
    ComandosDaTabela(ItemEntradaSQL::TabelaLote(devolvida)).Aplica(Upd_LoteValidade);

    Query *config = F_NotasEntrada->Q_ConfigKavro;
    // The country can be compared only when the configuration query is open and has a row.
    // Otherwise the window keeps the ordinary tax tabs.
    const bool iva = config->Active() && !config->IsEmpty() &&
                     config->FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).AsInteger() == PaisIVA;
    // Only the edits: the buttons, boxes and combos of these panels are switched off.
    for (QWidget *painel : {static_cast<QWidget *>(GroupBox3), static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel5)})
        HabilitaControles(painel, false);

    // Country mode: the value-added tax alone, without credits nor stock discounts.
    LinhaCreditos->setVisible(!iva);
    LinhaDescontoAcrescimo->setVisible(!iva);
    // With two of its rows hidden the group needs less room, so the height drops from 166 to 45.
    // It is set in both cases because the window may be shown again in the other mode.
    GroupBox2->parentWidget()->setFixedHeight(iva ? 45 : 166);
    for (TabSheet *aba : {TabIcms, TabSheet4, TabIpi, TabPisCofins, TabIss})
        PageControl2->setTabVisible(PageControl2->indexOf(aba), !iva);
    PageControl2->setTabVisible(PageControl2->indexOf(TabIva), iva);
    // Chosen after the tabs are shown or hidden, so that the active page is one that is visible in
    // the current mode.
    PageControl2->SetActivePage(iva ? TabIva : TabIcms);
    HabilitaAbaDifal();
    PosicionaNotaRemessa();
    // The price-list marks go with the categories that ask for an occurrence report.
    const bool boletim = F_NotasEntradaDetalhe && F_NotasEntradaDetalhe->MainTable &&
                         F_NotasEntradaDetalhe->MainTable->FieldByName(QStringLiteral("SOLICITAR_BOLETIM_OCORRENCIA")).AsInteger() == 1;
    for (DBCheckBox *pauta : {chkPautaIcms, chkPautaIcmsSt})
        pauta->setVisible(boletim);
    // Called last, when the row, the queries and the visible tabs are already settled for this
    // item.
    Tributos->AoMostrar();
}

// Reopens both unit lists for the item's material. The lists belong to one material, so this must
// run again whenever the material changes, and alteraUnidade does so. Each query is closed first
// so that the new parameter takes effect when it opens.
void TF_NotasEntradaDetalheItem::AbreUnidades()
{
    const Variant material = item().FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value();
    Q_Unidade->Close();
    Q_Unidade->ParamByName(QStringLiteral("material")).SetValue(material);
    Q_Unidade->Open();
    Q_UndEquivalente->Close();
    Q_UndEquivalente->ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(material);
    Q_UndEquivalente->Open();
}

// The DIFAL tab depends only on the CFOP on the row. FormShow calls this for the stored code and
// DBEdit22Exit for the typed one.
void TF_NotasEntradaDetalheItem::HabilitaAbaDifal()
{
    const bool difal = taxrules::HabilitaAbaDifal(item().FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsString());
    PageControl2->setTabVisible(PageControl2->indexOf(TabDifal), difal);
    PageControl2->setTabEnabled(PageControl2->indexOf(TabDifal), difal);
}

void TF_NotasEntradaDetalheItem::PosicionaNotaRemessa()
{
    pnlNotaSaida->setVisible(F_NotasEntradaDetalhe && F_NotasEntradaDetalhe->vRealizaApontamentoRetornoNotaRemessa == 1);
}

void TF_NotasEntradaDetalheItem::CheckBox1Click(QObject *)
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), CheckBox1->Checked());
}

// --- Values ---------------------------------------------------------------------------------------

namespace {

// Takes a snapshot of the row for the rule functions. The values go by position, and since they
// are all doubles, a swapped pair would still compile. Each calculation takes a new snapshot, so
// it sees what the previous one wrote to the row.
taxrules::ValoresItem valoresDe(const DataSet &i)
{
    const auto v = [&i](const char *c) { return i.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    return {v("QUANTIDADE_CONVERSAO"), v("VALOR_UNITARIO_ITEM"), v("PERCENTUAL_DESCONTO_ITEM"),
            v("VALOR_DESCONTO_ITEM"),  v("VALOR_MERCADORIA"),    v("VALOR_IPI"),
            v("VALOR_ICMS_ST")};
}

} // namespace

// When the rule returns nothing, the row keeps its goods value and is not even put into edit
// state.
void TF_NotasEntradaDetalheItem::Valor_Total_Item()
{
    if (const std::optional<double> m = taxrules::Valor_Total_Item(valoresDe(item()))) {
        editaItem();
        item().FieldByName(QStringLiteral("VALOR_MERCADORIA")).SetAsFloat(*m);
    }
}

// Writes VALOR_TOTAL on every call and so leaves the row in edit state, even if the amount is the
// same. When the goods value also has to change, Valor_Total_Item must run first, because this
// reads VALOR_MERCADORIA from the row.
void TF_NotasEntradaDetalheItem::Valor_Total()
{
    editaItem();
    item().FieldByName(QStringLiteral("VALOR_TOTAL")).SetAsFloat(taxrules::Valor_Total(valoresDe(item())));
}

// The reverse of Valor_Total_Item: it derives the unit price from the total. It is meant for the
// moment when the user has typed the total, and running it elsewhere would replace a typed price.
void TF_NotasEntradaDetalheItem::Valor_Unitario_Item()
{
    if (const std::optional<double> u = taxrules::Valor_Unitario_Item(valoresDe(item()))) {
        editaItem();
        item().FieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).SetAsFloat(*u);
    }
}

// Recomputes the average unit cost, taking the chain of complementary invoices into account.
// Unlike the other calculations it does not start an edit: on a row that is only being viewed it
// returns without doing anything. A caller that needs the cost refreshed must have the row in edit
// state first.
void TF_NotasEntradaDetalheItem::Valor_Unitario()
{
    if (!MainTable || !MainTable->Active() || !editando())
        return;
    DataSet &i = item();
    DataSet &n = nota();
    const double devolucao =
        RetornaValorCampo(QStringLiteral("Kavro_Mat.Categoria_Nota_Entrada"), QStringLiteral("Devolucao"),
                          QStringLiteral("Sequencial_Categoria_Entrada"), QString(),
                          n.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value())
            .toDouble();
    // The invoice being edited is the starting point of the chain. Its partner is the client when
    // the category is a return and the supplier otherwise, and that code is what the neighbour
    // queries search by.
    const taxrules::NotaCadeia editada{
        n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsLargeInt(),
        n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsLargeInt(),
        n.FieldByName(devolucao != 0 ? QStringLiteral("CODIGO_CLIENTE") : QStringLiteral("CODIGO_FORNECEDOR")).AsLargeInt(),
        int(devolucao)};
    // Pairs of item column and header column. They put the current header amounts on the item
    // under the names LinhaCusto reads, so this copy has to come before LinhaCusto(i). Otherwise
    // the cost would be computed with the header totals of an earlier moment.
    const std::pair<const char *, const char *> copias[] = {{"CODIGO_EMPRESA", "CODIGO_EMPRESA"},
                                                           {"TOTAL_PRODUTOS_NOTA", "TOTAL_PRODUTOS"},
                                                           {"DESCONTOS_NOTA", "DESCONTOS"},
                                                           {"DESPESAS_ACESSORIAS_NOTA", "DESPESAS_ACESSORIAS"},
                                                           {"FRETE_NOTA", "FRETE"}};
    for (const auto &[doItem, daNota] : copias)
        i.FieldByName(QString::fromLatin1(doItem)).SetValue(n.FieldByName(QString::fromLatin1(daNota)).Value());
    CadeiaDoBanco cadeia(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    // A credited differential enters the cost as recomputed now.
    const auto diferencial = [this, &i] {
        Tributos->AplicaDiferencialAliquota();
        return i.FieldByName(QStringLiteral("VALOR_DIFERENCIAL_ALIQUOTA")).AsFloat();
    };
    i.FieldByName(QStringLiteral("VALOR_UNITARIO"))
        .SetAsFloat(taxrules::ValorUnitarioMedio(cadeia, editada, CadeiaDoBanco::LinhaCusto(i), diferencial));
}

// Keeps the order the amounts depend on: goods value, then item total, then unit cost. The flags
// leave out the last two steps, and the quantity handlers use that to skip VALOR_TOTAL. The cost
// still needs the row in edit state.
void TF_NotasEntradaDetalheItem::recalculaValores(bool Total, bool Unitario)
{
    Valor_Total_Item();
    if (Total)
        Valor_Total();
    if (Unitario)
        Valor_Unitario();
}

// --- Quantities and units ----------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::ConverteQuantidade()
{
    // Turns the purchase quantity into the stock quantity with the factor for this material and
    // unit, and remembers the result in Qtde_Conv for DBEdit2Exit.
    DataSet &i = item();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::FatorConversao));
    q.ParamByName(QStringLiteral("cod_material")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    q.ParamByName(QStringLiteral("unidade")).SetValue(i.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).Value());
    const double compra = valor("QUANTIDADE_CONVERSAO");
    // A zero or unchanged quantity leaves the stock quantity as it is. With 10 stored in Qtde_Old,
    // a typed 10.00004 rounds to 10.0000 and counts as unchanged, while 10.001 goes on to the
    // query.
    if (compra == 0 || taxrules::Redonda(compra, 4) == Qtde_Old)
        return; // the factor is read only for a changed quantity
    q.Open();
    // The namespace has to be written out, because inside the class the bare name means this
    // method. When no factor is found, 1 is passed.
    const std::optional<double> convertida =
        ItemEntradaRegras::ConverteQuantidade(compra, Qtde_Old, q.IsEmpty() ? 1 : q.Fields(0).AsFloat());
    if (!convertida)
        return;
    Qtde_Conv = *convertida;
    editaItem();
    i.FieldByName(QStringLiteral("QUANTIDADE_UND")).SetAsFloat(Qtde_Conv);
}

// The conversion comes first because the unit cost depends on the stock quantity it writes.
// VALOR_TOTAL is left out of the recalculation that follows.
void TF_NotasEntradaDetalheItem::DBEdit13Exit(QObject *)
{
    if (!editando())
        return;
    ConverteQuantidade();
    recalculaValores(false, true);
}

// Checks a stock quantity typed by hand against the last conversion, refuses one that the rules do
// not accept for the material's type, and then recomputes the goods value and the cost.
void TF_NotasEntradaDetalheItem::DBEdit2Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &i = item();
    // A converted quantity with a fraction gives way to the one typed. If Qtde_Conv is 2.5 and the
    // user types 3, it becomes 3. If Qtde_Conv is 144 it is kept.
    if (Qtde_Conv - std::trunc(Qtde_Conv) > 0)
        Qtde_Conv = valor("QUANTIDADE_UND");
    // Applies when the purchase quantity differs from the one loaded and the stock quantity has
    // been made equal to it. The converted quantity is then put back: with a purchase of 12 and
    // 144 in Qtde_Conv, typing 12 as stock turns into 144 again.
    if (taxrules::Redonda(valor("QUANTIDADE_CONVERSAO"), 4) != Qtde_Old &&
        valor("QUANTIDADE_UND") == valor("QUANTIDADE_CONVERSAO")) {
        i.FieldByName(QStringLiteral("QUANTIDADE_UND")).SetAsFloat(Qtde_Conv);
        Valor_Unitario();
    }
    QString tipo;
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(ItemEntradaSQL::TipoMaterial));
        q.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
        q.Open();
        tipo = q.IsEmpty() ? QString() : q.Fields(0).AsString();
    } catch (const std::exception &) {
        // The type is only a hint for the refusal below: an error leaves it empty.
    }
    // The focus goes to the purchase quantity, from which the stock quantity is derived. Abort
    // then leaves the handler before the recalculation below can use the refused quantity.
    if (!QuantidadeEstoqueAceita(valor("QUANTIDADE_UND"), tipo)) {
        erro(S(QuantidadeEstoqueZero));
        DBEdit13->setFocus();
        throw Abort();
    }
    recalculaValores(false, true);
}

// Converts the stock quantity to the unit just chosen and stores it in QUANTIDADE. If the query
// gives no row, the purchase quantity is used instead.
void TF_NotasEntradaDetalheItem::DBLookupComboBox2Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &i = item();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::QuantidadeConvertida));
    q.ParamByName(QStringLiteral("MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    q.ParamByName(QStringLiteral("QUANTIDADE")).SetValue(i.FieldByName(QStringLiteral("QUANTIDADE_UND")).Value());
    q.ParamByName(QStringLiteral("UNIDADE")).SetValue(i.FieldByName(QStringLiteral("UNIDADE_ENTRADA")).Value());
    q.Open();
    i.FieldByName(QStringLiteral("QUANTIDADE"))
        .SetValue(q.IsEmpty() ? i.FieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).Value() : q.Fields(0).Value());
    Valor_Total_Item();
}

void TF_NotasEntradaDetalheItem::DBEdit3Exit(QObject *)
{
    if (editando())
        recalculaValores(true, true);
}

// Runs on entering the field, because after the edit the previous percentage is no longer on the
// row.
void TF_NotasEntradaDetalheItem::DBEdit12Enter(QObject *) { desconto_Old = valor("PERCENTUAL_DESCONTO_ITEM"); }

// The amounts are recomputed before Tributos is told about the change, so the taxes work from a
// row that already has the new discount applied.
void TF_NotasEntradaDetalheItem::DBEdit12Exit(QObject *)
{
    if (!editando())
        return;
    recalculaValores(true, true);
    desconto_New = valor("PERCENTUAL_DESCONTO_ITEM");
    Tributos->AtualizaAoMudar(desconto_Old, desconto_New, true, false);
}

void TF_NotasEntradaDetalheItem::DBEdit14Enter(QObject *) { valor_total_Old = valor("VALOR_MERCADORIA"); }

// Here the user has typed the goods value itself, so Valor_Total_Item is not called: it would
// write over the typed amount. The item total and the cost are updated from it, then the unit
// price is worked back from it, and the taxes are told last.
void TF_NotasEntradaDetalheItem::DBEdit14Exit(QObject *)
{
    if (!editando())
        return;
    Valor_Total();
    Valor_Unitario();
    Valor_Unitario_Item();
    valor_total_New = valor("VALOR_MERCADORIA");
    Tributos->AtualizaAoMudar(valor_total_Old, valor_total_New, true, true);
}

void TF_NotasEntradaDetalheItem::DBEdit19Enter(QObject *) { qtde_caixas_Old = valor("QUANTIDADE_CAIXA"); }

// Tributos hears about a changed number of boxes only if there was a number above zero before. The
// PIS and COFINS credit is derived again in either case.
void TF_NotasEntradaDetalheItem::DBEdit19Exit(QObject *)
{
    qtde_caixas_New = valor("QUANTIDADE_CAIXA");
    if (qtde_caixas_Old > 0)
        Tributos->AtualizaAoMudar(qtde_caixas_Old, qtde_caixas_New, false, false);
    Tributos->RederivaCreditoPisCofins();
}

// Used for the IPI and the freight. Neither changes the goods value, so only the item total and
// the unit cost are renewed.
void TF_NotasEntradaDetalheItem::DBEdit15Exit(QObject *)
{
    if (!editando())
        return;
    Valor_Total();
    Valor_Unitario();
}

// --- Material, supplier's code and warehouse ------------------------------------------------------

void TF_NotasEntradaDetalheItem::alteraUnidade()
{
    // Suggests the unit from the purchase linked to this invoice and material. It is called after
    // the material has been set, since both the suggestion and the unit lists are looked up by it.
    DataSet &i = item();
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(ItemEntradaSQL::UnidadeCompra));
        q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        q.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
        q.Open();
        i.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).SetValue(q.Fields(0).Value());
    } catch (const std::exception &) {
        // The purchase unit is a suggestion: without it the unit stays as it was.
    }
    // Placed outside the try block, so the unit lists follow the new material even when the
    // suggestion could not be read.
    AbreUnidades();
}

// Completes the row after a material code is typed or chosen. It does nothing for an empty code,
// for a row not being edited, or when VerificaRegistroAlterado reports no change, so passing
// through the field keeps the units already chosen.
void TF_NotasEntradaDetalheItem::DBEdit1Exit(QObject *)
{
    DataSet &i = item();
    if (!editando() || i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsString().isEmpty() ||
        !VerificaRegistroAlterado(&i))
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::Material));
    q.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    q.Open();
    // With no material found, the three fields are emptied instead of keeping the name, unit and
    // fiscal classification of the previous material beside the new code.
    const auto copia = [&](const char *campo, const char *coluna) {
        i.FieldByName(QString::fromLatin1(campo))
            .SetValue(q.IsEmpty() ? Variant() : q.FieldByName(QString::fromLatin1(coluna)).Value());
    };
    copia("NOME_MATERIAL", "NOME");
    copia("UNIDADE_ENTRADA", "CODIGO_UNIDADE_MEDIDA");
    copia("ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL");
    alteraUnidade();
    // The focus moves on only when the entry tab is in front, because the quantity fields are on
    // that tab.
    if (PageControl1->ActivePage() == TabSheet1)
        (DBEdit19->isVisible() ? static_cast<QWidget *>(DBEdit19) : DBEdit13)->setFocus();
}

// Finds the material by the code the invoice's supplier uses for it. Since Edit1 is not bound to
// the row, the code is also copied into CODIGO_MATERIAL_FORNECEDOR here.
void TF_NotasEntradaDetalheItem::Edit1Exit(QObject *)
{
    const QString codigo = Edit1->Text();
    if (codigo.isEmpty() || !editando())
        return;
    DataSet &i = item();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::MaterialDoFornecedor));
    q.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q.ParamByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).SetAsString(codigo);
    q.Open();
    if (!q.IsEmpty()) {
        // If the material field is read-only, the row keeps its material, but the supplier's code
        // is still recorded against it further down.
        if (!i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).ReadOnly()) {
            i.FieldByName(QStringLiteral("NOME_MATERIAL")).SetValue(q.FieldByName(QStringLiteral("NOME")).Value());
            i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(q.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
        }
        (DBEdit19->isVisible() ? static_cast<QWidget *>(DBEdit19) : DBEdit13)->setFocus();
    } else {
        erro(S("Código Material Fornecedor não Cadastrado !"));
        DBEdit1->setFocus();
    }
    i.FieldByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).SetAsString(codigo);
    // Reads the unit of whatever material is now on the row, the one just found or the one that
    // was there before, and then renews the unit suggestion and lists for it.
    i.FieldByName(QStringLiteral("UNIDADE_ENTRADA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.MATERIAL"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                    QStringLiteral("CODIGO_MATERIAL"), QString(),
                                    i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value()));
    alteraUnidade();
}

void TF_NotasEntradaDetalheItem::b_fornecedorClick(QObject *)
{
    DBEdit1->setFocus();
    const double fornecedor = nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsFloat();
    // The supplier's own list of materials is used only when the setting asks for it and the
    // invoice has a supplier. In the other cases the general list opens.
    const bool doFornecedor =
        RetornaConfiguracao(QStringLiteral("utiliza_material_fornecedor")).toDouble() == 1 && fornecedor != 0;
    QString sql = S(doFornecedor ? ItemEntradaSQL::PesquisaMaterialFornecedor : ItemEntradaSQL::PesquisaMaterial);
    // The dialog binds nothing of ours: the supplier goes in as the number read from the invoice.
    sql.replace(QStringLiteral(":FORNECEDOR"), QString::number(qint64(fornecedor)));
    // A blocked product's row is drawn in red (a selected one in white); each
    // product is asked once while the look-up runs, not at every cell drawn.
    auto bloqueados = std::make_shared<QHash<QString, bool>>();
    // The handler keeps its own share of the cache, so copies of the function all use the same
    // answers. The cache lasts for one opening of the look-up, and a product blocked later shows
    // in red the next time.
    const Variant escolhido = pesquisa5(sql, 2, [bloqueados](int Linha, DBGridColumn *, bool Selecionada) {
        CellColors c;
        DBGrid *g = TF_PesquisaGlobal5->DBGrid1;
        // White is used only while the grid has the focus. Without it the selected row goes
        // through the same check as the others and can be red.
        if (Selecionada && g->hasFocus()) {
            c.Text = Qt::white;
            return c;
        }
        // The code is found by the column title "Código", so both material look-ups must return a
        // column with exactly that name. Without it the rows simply get no colour.
        Field *codigo = g->GetDataSet() ? g->GetDataSet()->FindField(S("Código")) : nullptr;
        if (!codigo)
            return c;
        // Takes the value from the row being drawn, which is usually not the dataset's current
        // record.
        const Variant material = g->Model()->ValueAt(Linha, *codigo);
        auto achado = bloqueados->find(material.toString());
        if (achado == bloqueados->end()) {
            Query b(QStringLiteral("Data_Base"));
            b.SQL.SetText(S(ItemEntradaSQL::Bloqueado));
            b.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(material);
            b.Open();
            // The insertion returns the position of the new entry, so achado points to a valid
            // answer whether it was cached or has just been read.
            achado = bloqueados->insert(material.toString(), b.Fields(0).AsString() == QLatin1String("B"));
        }
        if (*achado)
            c.Text = Qt::red;
        return c;
    });
    if (escolhido.isNull())
        return;
    Field &material = item().FieldByName(QStringLiteral("CODIGO_MATERIAL"));
    if (!material.ReadOnly()) {
        editaItem();
        material.SetValue(escolhido);
    }
    // The exit handler is called directly, so that the name, units and classification are filled
    // for a material chosen from the list just as for a typed one.
    DBEdit1Exit(DBEdit1);
}

void TF_NotasEntradaDetalheItem::b_almoxarifadoClick(QObject *)
{
    DBEdit11->setFocus();
    const Variant empresa = nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    // This look-up can bind parameters, so the company goes in through the callback and not into
    // the text. The variable is captured by reference, which is fine because the callback is only
    // needed during this call.
    const Variant escolhido = PesquisaSQL(S(ItemEntradaSQL::PesquisaAlmoxarifado), 2, false,
                                          [&empresa](Query &q) { q.ParamByName(QStringLiteral("empresa")).SetValue(empresa); });
    if (escolhido.isNull())
        return;
    editaItem();
    item().FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).SetValue(escolhido);
    DBEdit11Exit(DBEdit11);
}

// Fills the warehouse name for the code on the row. An empty or zero code is left without a check.
void TF_NotasEntradaDetalheItem::DBEdit11Exit(QObject *)
{
    DataSet &i = item();
    Field &codigo = i.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    if (!editando() || codigo.IsNull() || codigo.AsFloat() == 0)
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::NomeAlmoxarifado));
    q.ParamByName(QStringLiteral("CODIGO_ALMOXARIFADO")).SetValue(codigo.Value());
    q.Open();
    if (q.IsEmpty()) {
        erro(S("Almoxarifado não cadastrado ou inativo no Sistema !"));
        // The code is cleared together with the name, so a refused warehouse cannot stay on the
        // row. Abort then stops whatever was going to follow the exit.
        codigo.Clear();
        i.FieldByName(QStringLiteral("NOME_ALMOXARIFADO")).Clear();
        throw Abort();
    }
    i.FieldByName(QStringLiteral("NOME_ALMOXARIFADO")).SetValue(q.Fields(0).Value());
}

// --- CFOP -----------------------------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::DBEdit22Enter(QObject *) { Cfop_Old = valor("CODIGO_NATUREZA_OPERACAO"); }

// Offers only the CFOPs whose scope suits the invoice. The scope is worked out from the freight
// flag and the two states, the same data DBEdit22Exit uses to accept or refuse a typed code.
void TF_NotasEntradaDetalheItem::b_cfopClick(QObject *)
{
    // If the field did not have the focus, gaining it runs DBEdit22Enter, which notes the current
    // CFOP in Cfop_Old. This must happen before the chosen code is written, or the change would go
    // unnoticed in DBEdit22Exit.
    DBEdit22->setFocus();
    const EstadosNota e = estadosDa(nota());
    const Variant escolhido =
        pesquisa5(ItemEntradaSQL::PesquisaCfop(TipoNaturezaDaLista(EscopoDaPesquisaCfop(e.Frete, e.UfEmpresa, e.UfCliFor))), 2);
    if (escolhido.isNull())
        return;
    editaItem();
    item().FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).SetValue(escolhido);
    DBEdit22Exit(DBEdit22);
}

// Checks the CFOP and then fills what depends on it, in this order: description, PIS and COFINS
// credit flags, DIEF operation, credit base and credit type. The first refusals come before these
// are filled. The last one, for a missing credit base or type, comes after the description, flags
// and DIEF operation have been set.
void TF_NotasEntradaDetalheItem::DBEdit22Exit(QObject *)
{
    // Whatever the outcome, the DIFAL tab follows the CFOP typed.
    struct AbaDifal {
        // A destructor is used because the method leaves by return and by Abort in several places,
        // and the tab has to be updated on each of them.
        TF_NotasEntradaDetalheItem *janela;
        ~AbaDifal() { janela->HabilitaAbaDifal(); }
    } abaDifal{this};
    if (!editando())
        return;
    DataSet &i = item();
    DataSet &n = nota();
    Field &cfop = i.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    // Without a CFOP there is nothing to validate: both credit flags go to "0" and the other CFOP
    // fields are left alone.
    if (cfop.IsNull()) {
        i.FieldByName(QStringLiteral("CREDITA_PIS")).SetAsString(QStringLiteral("0"));
        i.FieldByName(QStringLiteral("CREDITA_COFINS")).SetAsString(QStringLiteral("0"));
        return;
    }
    Query c(QStringLiteral("Data_Base"));
    c.SQL.SetText(S(ItemEntradaSQL::CfopDoItem));
    c.ParamByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).SetValue(cfop.Value());
    c.Open();
    // A code that is not found and a code with no OPERACAO look the same to the rule: both arrive
    // as an empty value.
    const taxrules::ResultadoValidacao valida = taxrules::ValidaCFOPEntrada(
        c.IsEmpty() || c.FieldByName(QStringLiteral("OPERACAO")).IsNull()
            ? std::optional<QString>()
            : std::optional<QString>(c.FieldByName(QStringLiteral("OPERACAO")).AsString()));
    // The entry check comes first: an unknown code is refused by it, and the
    // previous CFOP's description goes with it.
    if (!valida.Aceita) {
        if (valida.Mensagem)
            Dialogs::MessageBox(valida.Mensagem->Texto, valida.Mensagem->Titulo,
                                valida.Mensagem->Tipo == taxrules::TipoMensagem::Erro ? MsgDlgType::Error
                                                                                      : MsgDlgType::Warning,
                                mbOK);
        i.FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO")).Clear();
        throw Abort();
    }
    // Covers a code that has no record although the entry rule accepted it. The lines below read
    // columns of this record, so an empty result must not get past this point.
    if (c.IsEmpty()) {
        erro(S("CFOP inexistente !"));
        DBEdit22->setFocus();
        throw Abort();
    }
    // The company's state, the supplier's state and the freight flag are compared with the CFOP's
    // TIPO_NATUREZA. A refusal comes with its own text, shows it and returns the focus to the
    // field.
    const EstadosNota e = estadosDa(n);
    if (const std::optional<QString> recusa = RecusaEscopoCfop(e.Frete, e.UfEmpresa, e.UfCliFor,
                                                               c.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString())) {
        erro(*recusa);
        DBEdit22->setFocus();
        throw Abort();
    }
    i.FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO")).SetValue(c.FieldByName(QStringLiteral("NOME")).Value());
    // Runs the same query twice, with tax type 3 for PIS and 4 for COFINS. If the first gives 2
    // and the second 0, CREDITA_PIS becomes "1" and CREDITA_COFINS becomes "0".
    for (const auto &[campo, tipo] : {std::pair{"CREDITA_PIS", 3}, std::pair{"CREDITA_COFINS", 4}}) {
        bool observacao = false;
        try {
            Query o(QStringLiteral("Data_Base"));
            o.SQL.SetText(S(ItemEntradaSQL::ObservacaoImposto));
            o.ParamByName(QStringLiteral("CFOP")).SetValue(cfop.Value());
            o.ParamByName(QStringLiteral("TIPO_IMPOSTO")).SetAsInteger(tipo);
            o.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
            o.Open();
            observacao = o.Fields(0).AsFloat() > 0;
        } catch (const std::exception &) {
            // A failing query counts as no observation.
        }
        i.FieldByName(QString::fromLatin1(campo)).SetAsString(observacao ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The DIEF list for the new CFOP, then its default operation.
    Tributos->configurarDief(c.FieldByName(QStringLiteral("OPERACAO")).AsString(),
                             c.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString(), valor("VALOR_ICMS_ST"));
    // Keeps a column that was never filled apart from an operation numbered 0, so that the rule
    // can tell the two apart.
    const auto inteiro = [&c](const char *coluna) {
        const Field &f = c.FieldByName(QString::fromLatin1(coluna));
        return f.IsNull() ? std::optional<int>() : std::optional<int>(int(f.AsFloat()));
    };
    // The rule picks between the two DIEF columns of the CFOP from the ICMS ST amounts on the
    // item. When it gives nothing the field is cleared, so the operation of the previous CFOP does
    // not remain.
    const std::optional<int> dief = OperacaoStDief(valor("VALOR_ICMS_ST"), valor("VALOR_ICMS_ST_RETIDO"),
                                                   inteiro("OPERACAO_ST_DIEF"), inteiro("OPERACAO_ST_DIEF_SEM"));
    Field &operacaoDief = i.FieldByName(QStringLiteral("OPERACAO_ST_DIEF"));
    if (dief)
        operacaoDief.SetAsInteger(*dief);
    else
        operacaoDief.Clear();

    Query b(QStringLiteral("Data_Base"));
    b.SQL.SetText(S(ItemEntradaSQL::BaseCreditoCfop));
    b.ParamByName(QStringLiteral("codigo_natureza_operacao")).SetValue(cfop.Value());
    b.Open();
    // The order counts: each code is followed directly by its description, and the loop further
    // down relies on that by reading positions par and par + 1.
    const char *const credito[] = {"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO", "CODIGO_TIPO_CREDITO",
                                   "DESCRICAO_TIPO_CREDITO"};
    // The CFOP must have both a credit base and a credit type. If either is missing, all four
    // fields are cleared, so that no half-filled pair or leftover of another CFOP stays, and the
    // exit is refused.
    if (b.IsEmpty() || b.FieldByName(QStringLiteral("CODIGO_BASE_CREDITO")).IsNull() ||
        b.FieldByName(QStringLiteral("CODIGO_TIPO_CREDITO")).IsNull()) {
        for (const char *campo : credito)
            i.FieldByName(QString::fromLatin1(campo)).Clear();
        erro(S("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza de Operação, "
               "para o CFOP ") +
             cfop.AsString() + S("! Por favor, verifique!"));
        throw Abort();
    }
    // Compared with the code noted when the field was entered. With 1102 on entry and 2102 now,
    // the defaults below replace the old ones. With 1102 both times, codes already on the item are
    // kept, also those changed by hand, and only empty ones are filled.
    const bool mudou = cfop.AsFloat() != Cfop_Old;
    // The first pass handles the credit base at positions 0 and 1, the second the credit type at
    // positions 2 and 3. Each pair is decided separately, so one may be filled while the other is
    // kept.
    for (int par = 0; par < 4; par += 2) {
        Field &codigo = i.FieldByName(QString::fromLatin1(credito[par]));
        if (mudou || codigo.IsNull()) {
            codigo.SetValue(b.FieldByName(QString::fromLatin1(credito[par])).Value());
            i.FieldByName(QString::fromLatin1(credito[par + 1]))
                .SetValue(b.FieldByName(QString::fromLatin1(credito[par + 1])).Value());
        }
    }
}

// --- Batches --------------------------------------------------------------------------------------

bool TF_NotasEntradaDetalheItem::UsaLotes() const
{
    // The one place that decides whether the item works with batches, from the item's own flag and
    // the invoice's transfer and situation. The tab, the creation of batches and the check at
    // closing all ask here and so agree.
    DataSet &n = nota();
    return ItemEntradaRegras::UsaLotes(item().FieldByName(QStringLiteral("UTILIZA_LOTE_VALIDADE")).AsString(),
                                       n.FieldByName(QStringLiteral("TRANSFERENCIA")).AsFloat(),
                                       n.FieldByName(QStringLiteral("SITUACAO")).AsString());
}

// Both queries are closed before the decision, so an item without batches does not go on holding
// the rows and total of the item shown before.
void TF_NotasEntradaDetalheItem::AbreLotes()
{
    Q_LoteValidade->Close();
    Q_TotalLote->Close();
    const bool lotes = UsaLotes();
    PageControl1->setTabVisible(PageControl1->indexOf(TabLoteValidade), lotes);
    if (!lotes)
        return;
    abreLoteValidade();
    Q_TotalLote->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .SetValue(item().FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).Value());
    Q_TotalLote->Open();
}

// Also serves to read the list again: closing and reopening brings in rows that another statement
// has just created in the database.
void TF_NotasEntradaDetalheItem::abreLoteValidade()
{
    Q_LoteValidade->Close();
    Q_LoteValidade->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .SetValue(item().FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).Value());
    Q_LoteValidade->Open();
}

// Acts only when the batch tab comes to the front. An item that uses batches but has none gets
// them generated at this point, and the columns are then fitted to the material.
void TF_NotasEntradaDetalheItem::PageControl1Change(QObject *)
{
    if (PageControl1->ActivePage() != TabLoteValidade)
        return;
    DataSet &i = item();
    if (UsaLotes()) {
        DBGrid2->setEnabled(true);
        abreLoteValidade();
        // GeraLoteValidade runs only for an empty list, so returning to the tab does not generate
        // batches again. It writes through the database, not through the grid's query, and that is
        // why the list and the total are both read again afterwards.
        if (Q_LoteValidade->IsEmpty()) {
            Query g(QStringLiteral("Data_Base"));
            g.SQL.SetText(S(ItemEntradaSQL::GeraLoteValidade));
            g.ParamByName(QStringLiteral("sequencial_item")).SetValue(i.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).Value());
            g.ParamByName(QStringLiteral("codigo_material")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
            g.Open();
            abreLoteValidade();
            Q_TotalLote->Close();
            Q_TotalLote->Open();
            if (!Q_LoteValidade->IsEmpty()) {
                DBGrid2->setFocus();
                DBGrid2->SetSelectedIndex(0);
            }
        }
    }
    Query f(QStringLiteral("Data_Base"));
    f.SQL.SetText(S(ItemEntradaSQL::LoteValidadeCompra));
    f.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    f.Open();
    // Stays 0 when the material gives no row. DBGrid2ColExit also reads this value to know which
    // column is the last one.
    LoteValidadeCompra = f.IsEmpty() ? 0 : int(f.Fields(0).AsFloat());
    // Document and reference are shown only when the flag is 1. The columns stay in the list while
    // hidden, so the indexes of the others do not move.
    for (int c : {7, 8})
        DBGrid2->Columns().at(c)->Visible = LoteValidadeCompra == 1;
    DBGrid2->RefreshLayout();
}

void TF_NotasEntradaDetalheItem::b_ModificaLoteClick(QObject *)
{
    if (Q_LoteValidade->Active() && !Q_LoteValidade->IsEmpty())
        Q_LoteValidade->Edit();
}

// Stores a batch as the user moves through the grid, without a separate save. Leaving the last
// visible column ends the row, and leaving the quantity or the date may already post it.
void TF_NotasEntradaDetalheItem::DBGrid2ColExit(DBGridColumn *Column)
{
    Query &l = *Q_LoteValidade;
    if (!Column || !l.Active() || l.IsEmpty())
        return;
    const int coluna = int(DBGrid2->Columns().indexOf(Column));
    // A local value about the batch query. It hides the method of the same name, which speaks of
    // the item row.
    const bool editando = l.State() == DataSetState::Edit || l.State() == DataSetState::Insert;
    // The last visible column is 8 when document and reference are shown and 6, the factory batch
    // number, when they are not.
    if (coluna == (LoteValidadeCompra == 1 ? 8 : 6)) {
        // A row without a product is not a real batch, so it is removed instead of being posted.
        if (l.FieldByName(QStringLiteral("CODIGO_PRODUTO")).IsNull()) {
            l.Delete();
            return;
        }
        if (editando)
            l.Post();
        DBGrid2->SetSelectedIndex(0);
        return;
    }
    const auto preenchido = [&l](const char *c) { return !l.FieldByName(QString::fromLatin1(c)).IsNull(); };
    // Leaving the quantity or the validity date posts the row early if date, quantity and factory
    // batch number are all filled. Otherwise the row stays open for the user to go on.
    if ((coluna == 4 || coluna == 5) && editando && preenchido("DATA_VALIDADE") && preenchido("QUANTIDADE") &&
        preenchido("NUMERO_LOTE_FABRICA"))
        l.Post();
}

void TF_NotasEntradaDetalheItem::Q_LoteValidadeBeforePost(DataSet &L)
{
    const Field &quantidade = L.FieldByName(QStringLiteral("QUANTIDADE"));
    const Field &validade = L.FieldByName(QStringLiteral("DATA_VALIDADE"));
    // Hides the method item() within this function: here it is the column that ties the batch to
    // its invoice item.
    const Field &item = L.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"));
    const Lote lote{opcional(quantidade),
                    validade.IsNull() ? std::nullopt : std::optional<QDate>(validade.AsDateTime().toQDate()),
                    L.FieldByName(QStringLiteral("NUMERO_LOTE_FABRICA")).AsString(),
                    item.IsNull() ? std::nullopt : std::optional<qint64>(item.AsLargeInt())};
    // The date to compare with comes from the server, so the clock of the workstation does not
    // decide whether a batch is accepted.
    const std::optional<RecusaLote> recusa = VerificaLote(lote, RetornaDataHoraServidor().toQDateTime());
    if (!recusa)
        return;
    erro(recusa->Mensagem);
    // A negative column means the refusal does not belong to one field. Otherwise the cursor goes
    // to the column to correct, and Abort then keeps the row from being posted.
    if (recusa->Coluna >= 0)
        DBGrid2->SetSelectedIndex(recusa->Coluna);
    throw Abort();
}

void TF_NotasEntradaDetalheItem::Q_LoteValidadeAfterPost(DataSet &L)
{
    // A posted row without a product is taken out again. Abort ends the handler here, so nothing
    // is applied and the totals are not read for it.
    if (L.FieldByName(QStringLiteral("CODIGO_PRODUTO")).IsNull()) {
        L.Delete();
        throw Abort();
    }
    // A batch is stored at once, apart from the item's save.
    Q_LoteValidade->ApplyUpdates();
    // Applying sends the cached row to the database, and committing then empties the cache. Left
    // out, the same change would still be pending at the next batch.
    Q_LoteValidade->CommitUpdates();
    Q_TotalLote->Close();
    Q_TotalLote->Open();
    // The batch is already stored when this is checked, because the total comes from the database.
    // With a stock quantity of 100 and batches of 60 and 50, the total of 110 brings up the
    // message.
    if (Q_TotalLote->Fields(0).AsFloat() > valor("QUANTIDADE_UND")) {
        erro(S(LoteMaiorQueNota));
        throw Abort();
    }
}

// Called when the window closes. It keeps the window open by setting Action to None, and does
// nothing if the closing was already refused or the item uses no batches.
void TF_NotasEntradaDetalheItem::VerificaLotes(CloseAction &Action)
{
    if (Action == CloseAction::None || !UsaLotes())
        return;
    Q_TotalLote->Close();
    Q_TotalLote->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .SetValue(item().FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).Value());
    Q_TotalLote->Open();
    // The totals must be equal, not merely within the limit: for a stock quantity of 100, both 99
    // and 101 are refused. The row is put back into edit state so the user can correct it.
    if (Q_TotalLote->Fields(0).AsFloat() != valor("QUANTIDADE_UND")) {
        erro(S(LoteDivergente));
        editaItem();
        Action = CloseAction::None;
        return;
    }
    if (Q_LoteValidade->Active() &&
        (Q_LoteValidade->State() == DataSetState::Edit || Q_LoteValidade->State() == DataSetState::Insert))
        Q_LoteValidade->Post();
    // Runs only after the total has matched, with the list's pending row already posted.
    Query apaga(QStringLiteral("Data_Base"));
    apaga.SQL.SetText(S(ItemEntradaSQL::ApagaLotesVazios));
    apaga.ParamByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .SetValue(item().FieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).Value());
    apaga.ExecSQL();
}

// --- Remittance note ------------------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::edtNotaRemessaExit(QObject *)
{
    // Turns the typed remittance number into the link stored in SEQUENCIAL_NOTA_SAIDA. An empty
    // number clears the link, so the item does not stay tied to a note the user has removed.
    if (!editando())
        return;
    DataSet &i = item();
    Field &remessa = i.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    const QString numero = i.FieldByName(QStringLiteral("NOTA_REMESSA")).AsString();
    if (numero.isEmpty()) {
        remessa.Clear();
        return;
    }
    // The note must match in supplier, material and number together, so a number that exists only
    // for another supplier or material is not found.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(ItemEntradaSQL::NotaRemessa());
    q.ParamByName(QStringLiteral("FORNECEDOR")).SetValue(nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q.ParamByName(QStringLiteral("MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    q.ParamByName(QStringLiteral("NOTA_SAIDA")).SetAsString(numero);
    q.Open();
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(S("Atenção! Nota Remessa não localizada. Por favor verifique."), MsgDlgType::Information, mbOK);
        // The earlier link is cleared as well, otherwise it would stay on the row beside a number
        // it does not belong to.
        remessa.Clear();
        throw Abort();
    }
    remessa.SetValue(q.Fields(0).Value());
}

void TF_NotasEntradaDetalheItem::btnNotaRemessaClick(QObject *)
{
    if (!btnNotaRemessa->isEnabled())
        return;
    edtNotaRemessa->setFocus();
    QString sql = ItemEntradaSQL::PesquisaNotaRemessa();
    // Numbers read from the records go into the text (the dialog binds none of ours).
    sql.replace(QStringLiteral(":FORNECEDOR"),
                QString::number(qint64(nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsFloat())));
    sql.replace(QStringLiteral(":MATERIAL"),
                QString::number(qint64(item().FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsFloat())));
    const Variant escolhido = pesquisa5(sql, 1);
    if (escolhido.isNull())
        return;
    editaItem();
    item().FieldByName(QStringLiteral("NOTA_REMESSA")).SetValue(escolhido);
    // Called directly so that the chosen number is resolved to its link in the same way as a typed
    // one.
    edtNotaRemessaExit(edtNotaRemessa);
}

// --- The split over cost objects ------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::AbreRateio()
{
    // Reads the split rows and their totals for the current item. The rows are found by invoice,
    // material and warehouse, and the totals also take the item's discount. Opening the two
    // queries also sets the button and the two labels through their after-open handlers.
    DataSet &i = item();
    const Variant notaEntrada = nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value();
    Q_Objeto_Custo_Empenho->Close();
    Q_Objeto_Custo_Empenho->ParamByName(QStringLiteral("material")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    Q_Objeto_Custo_Empenho->ParamByName(QStringLiteral("almoxarifado"))
        .SetValue(i.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).Value());
    Q_Objeto_Custo_Empenho->ParamByName(QStringLiteral("sequencial_nota_entrada")).SetValue(notaEntrada);
    Q_Objeto_Custo_Empenho->Open();
    Q_Total_Custo->Close();
    Q_Total_Custo->ParamByName(QStringLiteral("valor_desconto")).SetValue(i.FieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).Value());
    Q_Total_Custo->ParamByName(QStringLiteral("material")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    Q_Total_Custo->ParamByName(QStringLiteral("nota_entrada")).SetValue(notaEntrada);
    Q_Total_Custo->Open();
}

void TF_NotasEntradaDetalheItem::b_modify_obj_custo_empenhoClick(QObject *)
{
    if (!b_modify_obj_custo_empenho->isEnabled() || Q_Objeto_Custo_Empenho->IsEmpty())
        return;
    F_NotasEntradaDetalheItemObjetoCustoDetalhe->AlteraRegistro(Q_Objeto_Custo_Empenho);
    // Reads everything again after the detail window returns, so the grid and the amounts
    // distributed and still to distribute show what was saved there.
    AbreRateio();
}

// Completes a split row before it is stored. Links that are missing are taken from the current
// item, while those already present are kept.
void TF_NotasEntradaDetalheItem::Q_Objeto_Custo_EmpenhoBeforePost(DataSet &L)
{
    DataSet &i = item();
    Field &chave = L.FieldByName(QStringLiteral("ID_OBJETO_CUSTO_ITEM_ENTRADA"));
    // Only a row without a key takes a number from the sequence. A row being changed keeps its key
    // and still points to the same record.
    if (chave.IsNull() || chave.AsFloat() == 0)
        chave.SetAsFloat(RetornaProximoSequencial(QStringLiteral("kavro_mat.sq_objeto_custo_item_entrada")));
    if (L.FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsString().isEmpty())
        L.FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    if (L.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).AsFloat() == 0)
        L.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).SetValue(i.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).Value());
    if (L.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsFloat() == 0)
        L.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .SetValue(i.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    // Comes last so that the check sees the row with its key and links filled in.
    F_NotasEntradaDetalheItemObjetoCustoDetalhe->VerificaLinha();
}

bool TF_NotasEntradaDetalheItem::Verifica_Rateio()
{
    // An item with no goods value has nothing to distribute and passes without a query.
    if (valor("VALOR_MERCADORIA") == 0)
        return true;
    // Brings VALOR_TOTAL up to date before it is compared. As a side effect the row is in edit
    // state from here on.
    Valor_Total();
    DataSet &n = nota();
    // The amount that should be distributed starts from the item total and takes in the header
    // discount, the freight and the extra expenses. The base for the header discount is products
    // plus services together.
    const double esperado =
        ValorEsperadoRateio(valor("VALOR_TOTAL"), valor("DESCONTO_NOTA"), n.FieldByName(QStringLiteral("DESCONTOS")).AsFloat(),
                            n.FieldByName(QStringLiteral("TOTAL_PRODUTOS")).AsFloat() +
                                n.FieldByName(QStringLiteral("VALOR_SERVICO")).AsFloat(),
                            valor("VALOR_FRETE"), valor("DESPESAS_ACESSORIAS"));
    Query t(QStringLiteral("Data_Base"));
    t.SQL.SetText(S(ItemEntradaSQL::TotalRateio));
    // The keys are taken from the current split row. With no split row, null values are bound to
    // the three parameters.
    const bool linha = Q_Objeto_Custo_Empenho->Active() && !Q_Objeto_Custo_Empenho->IsEmpty();
    for (const char *c : {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO"})
        t.ParamByName(QString::fromLatin1(c))
            .SetValue(linha ? Q_Objeto_Custo_Empenho->FieldByName(QString::fromLatin1(c)).Value() : Variant());
    t.Open();
    // An empty answer means the amounts agree. Otherwise the text says what differs, and false
    // makes FormClose keep the window open.
    if (const std::optional<QString> divergencia =
            DivergenciaRateioItem(t.Fields(0).AsFloat(), esperado, valor("VALOR_TOTAL"))) {
        erro(*divergencia);
        editaItem();
        return false;
    }
    return true;
}

// --- Saving and closing ---------------------------------------------------------------------------

void TF_NotasEntradaDetalheItem::B_GravaClick(QObject *Sender)
{
    // The order matters: Valor_Total puts the row into edit state, and without that Valor_Unitario
    // would return without renewing the cost before the save.
    Valor_Total();
    Valor_Unitario();
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_NotasEntradaDetalheItem::B_NovoClick(QObject *)
{
    // The item window edits the invoice's existing items only: an item has
    // no insert statement here, and a new one would be lost or refused.
}

// Saves the item in one transaction. On failure everything is rolled back, Altera is called and
// the same exception goes on to the caller, so a failed save is not taken for a finished one.
void TF_NotasEntradaDetalheItem::Grava()
{
    // Comes before the transaction starts. Changes made by the exit handling are included in the
    // post, and a refusal there leaves with no transaction open.
    ExecutaOnExit();
    Database *db = MainTable->GetDatabase();
    if (!db)
        throw Exception(S("Banco de dados da consulta não encontrado"));
    // The post stores the row inside this transaction (the record window's
    // after-post applies it before the server reads the invoice's items);
    // the commit, or the rollback, covers all of it.
    ScopedTransaction t(*db);
    try {
        // A row that is not being edited has nothing to post, and the transaction is then
        // committed without it.
        if (editando())
            MainTable->Post();
        t.Commit();
    } catch (...) {
        t.Rollback();
        Altera();
        throw;
    }
    // The cached changes are dropped only after the commit. After a rollback this line is not
    // reached, so they remain pending for another attempt.
    MainTable->CommitUpdates();
}

// Lets the window close only after the cost split and then the batches have been checked. Either
// one can refuse by setting Action to None, and the method then returns before Tributos and the
// base class begin to close. With no item on the table both checks are skipped.
void TF_NotasEntradaDetalheItem::FormClose(QObject *Sender, CloseAction &Action)
{
    if (MainTable && MainTable->Active() && !MainTable->IsEmpty()) {
        Query categoria(QStringLiteral("Data_Base"));
        categoria.SQL.SetText(S(ItemEntradaSQL::FlagsCategoria));
        categoria.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
            .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
        categoria.Open();
        // The split is checked when the category asks for it or when direct application is ticked,
        // even if the user never opened its tab.
        const bool rateio = (!categoria.IsEmpty() &&
                             categoria.FieldByName(QStringLiteral("OBJETO_CUSTO_ITEM_NOTA_ENTRADA")).AsFloat() == 1) ||
                            CheckBox1->Checked();
        if (rateio && !Verifica_Rateio()) {
            Action = CloseAction::None;
            return;
        }
        // Action is passed by reference, so a refusal inside VerificaLotes is seen by the test
        // that follows.
        VerificaLotes(Action);
        if (Action == CloseAction::None)
            return;
    }
    Tributos->AoFechar();
    TF_DetailGrid2::FormClose(Sender, Action);
}
