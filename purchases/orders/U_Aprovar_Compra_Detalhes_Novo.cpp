/*
 * Runs the window in which a clerk approves or refuses purchase orders and their items. Choosing a
 * company loads the orders; moving through them reopens the items and the supplier, and moving
 * through the items reopens the requests behind them. A decision asks for the password, runs in a
 * transaction together with the values on screen, and then refreshes the row, the items and the
 * buttons. The flag aprovacao_titulo turns the window into a viewer without decisions, and cores_
 * keeps the row colours until something changes them.
 */
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"

#include "purchases/orders/OrdemCompraRegras.h"
#include "purchases/orders/OrdemCompraSQL.h"
#include "purchases/orders/U_Aprovar_Compra_Dialogos.h"
#include "purchases/orders/U_Historico_Consumo_Compras.h"

#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/forms/U_Login_Confirmacao.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>

// Set by the constructor and cleared by the destructor of the window it points to.
TF_Aprovar_Compra_Detalhes_Novo *F_Aprovar_Compra_Detalhes_Novo = nullptr;

namespace {

// The order's amounts in reais and centavos; an item's unit price, discount
// and total with four decimals.
const char *const FormatoOrdem = ",0.00";
const char *const FormatoItem = "##,###,##0.0000";

// The result is dereferenced at once, so "Data_Base" has to be registered before this window does
// any work.
Database &base()
{
    return *Database::FindDatabase(QStringLiteral("Data_Base"));
}

// A closed query counts as one without rows, so a single test protects the field reads that follow
// it.
bool temLinhas(const Query *q)
{
    return q->Active() && !q->IsEmpty();
}

// Releases a window made for one look, however the look ends.
template <class Janela> struct Liberada {
    // A reference to the caller's own pointer, local or global: the destructor sets that variable
    // to null before freeing the window, so no stale pointer is left behind.
    Janela *&janela;
    ~Liberada()
    {
        // A pointer already set to null elsewhere is skipped.
        if (janela)
            std::exchange(janela, nullptr)->Free();
    }
};

} // namespace

// Creates the queries first, then their events, then the controls, because the edits and grids
// below take the query pointers as they are built. Nothing is opened here; FormCreate does that.
TF_Aprovar_Compra_Detalhes_Novo::TF_Aprovar_Compra_Detalhes_Novo(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_Aprovar_Compra_Detalhes_Novo"));
    SetCaption(QStringLiteral("Aprovação de Compra"));
    // The dialogs read the window through its global: one at a time.
    F_Aprovar_Compra_Detalhes_Novo = this;

    Q_Empresa = OrdemCompraSQL::Consulta(this, "Q_Empresa", QString::fromUtf8(OrdemCompraSQL::Empresas));
    Q_Parametros = OrdemCompraSQL::Consulta(this, "Q_Parametros", QString::fromUtf8(OrdemCompraSQL::Parametros));
    Q_Ordem_Compra = OrdemCompraSQL::Consulta(this, "Q_Ordem_Compra", OrdemCompraSQL::Ordens(false));
    // With cached updates, the Edit, Post and Delete this window makes on the list change only the
    // rows in memory. The decisions themselves are stored by statements of their own.
    Q_Ordem_Compra->SetCachedUpdates(true);
    // Only the text is kept, not a second query: CarregaOrdens puts it into Q_Ordem_Compra when
    // the minimum applies.
    Q_Ordem_Compra_Minimo = OrdemCompraSQL::Ordens(true);
    Q_Item_Compra = OrdemCompraSQL::Consulta(this, "Q_Item_Compra", QString::fromUtf8(OrdemCompraSQL::Itens));
    Q_Item_Compra->SetCachedUpdates(true);
    // The items come from a query of their own, so the statement that writes a changed item back
    // is given explicitly.
    Upd_ItemCompra.ModifySQL.SetText(QString::fromUtf8(OrdemCompraSQL::GravaItem));
    Q_Item_Compra->SetUpdateObject(&Upd_ItemCompra);
    Q_Solicitacao = OrdemCompraSQL::Consulta(this, "Q_Solicitacao", QString::fromUtf8(OrdemCompraSQL::Solicitacoes));
    Q_Consulta_Fornecedor = OrdemCompraSQL::Consulta(this, "Q_Consulta_Fornecedor", QString::fromUtf8(OrdemCompraSQL::Fornecedor));
    Q_Cores = OrdemCompraSQL::Consulta(this, "Q_Cores", QString::fromUtf8(OrdemCompraSQL::Cores));

    // Scrolling cascades: a new order reopens its items, and a new item reopens its requests. A
    // handler that moves the order cursor therefore also changes the two lower grids and the
    // buttons.
    Q_Ordem_Compra->AfterScroll.Add(this, [this](DataSet &) { Q_Ordem_CompraAfterScroll(); });
    // The colours were read for the previous contents of the list, so a reopened list has to ask
    // for them again.
    Q_Ordem_Compra->AfterOpen.Add(this, [this](DataSet &) { cores_.clear(); });
    Q_Item_Compra->AfterScroll.Add(this, [this](DataSet &) { Q_Item_CompraAfterScroll(); });
    // Runs before an item change is posted; an Abort thrown there keeps the change from being
    // posted.
    Q_Item_Compra->BeforePost.Add(this, [this](DataSet &) { Q_Item_CompraBeforePost(); });

    // Tool bar: the order's decisions and views.
    B_AP_ORDEM = AddButton(QStringLiteral("B_AP_ORDEM"), QStringLiteral("&Aprovar"));
    B_NA_ORDEM = AddButton(QStringLiteral("B_NA_ORDEM"), QStringLiteral("&Não Aprovar"));
    b_cotacao = AddButton(QStringLiteral("b_cotacao"), QStringLiteral("Exibir &Cotação"));
    b_forma_pagamento = AddButton(QStringLiteral("b_forma_pagamento"), QStringLiteral("&Formas Pagamento"));
    b_fornecedor = AddButton(QStringLiteral("b_fornecedor"), QStringLiteral("&Detalhes"));
    SpeedButton1 = AddButton(QStringLiteral("SpeedButton1"), QStringLiteral("Últimas &Compras"));
    b_legenda = AddButton(QStringLiteral("b_legenda"), QStringLiteral("&Legenda"));
    B_AP_ORDEM->OnClick = [this](QObject *s) { B_AP_ORDEMClick(s); };
    B_NA_ORDEM->OnClick = [this](QObject *s) { B_NA_ORDEMClick(s); };
    b_cotacao->OnClick = [this](QObject *s) { b_cotacaoClick(s); };
    b_forma_pagamento->OnClick = [this](QObject *s) { b_forma_pagamentoClick(s); };
    b_fornecedor->OnClick = [this](QObject *s) { b_fornecedorClick(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    b_legenda->OnClick = [this](QObject *s) { b_legendaClick(s); };

    // Company.
    auto *filtro = new QWidget(Client());
    auto *linhaFiltro = new QHBoxLayout(filtro);
    linhaFiltro->setContentsMargins(0, 0, 0, 0);
    combo_empresas = new ComboBox(filtro, QStringLiteral("combo_empresas"));
    combo_empresas->setMinimumWidth(320);
    // The activated signal comes only from a choice made by the user, so the SetItemIndex calls in
    // FormCreate and FormShow do not start a reload through it.
    connect(combo_empresas, &QComboBox::activated, this,
            [this](int) { Application::RunHandler(combo_empresas, [this] { combo_empresasCloseUp(combo_empresas); }); });
    linhaFiltro->addWidget(new Label(filtro, QStringLiteral("Label_Empresa"), QStringLiteral("Empresa")));
    linhaFiltro->addWidget(combo_empresas);
    linhaFiltro->addStretch();
    Client()->AddRow(filtro);

    // The panel over the order grid.
    const auto texto = [this](QWidget *pai, const char *nome, const char *campo, const char *formato = nullptr) -> DBEdit * {
        DBEdit *e;
        // With a format the field gets a currency edit, without one a plain text edit. Both are
        // bound to the current order and are read-only.
        if (formato) {
            auto *valor = new DBCurrencyEdit(pai, QString::fromLatin1(nome), Q_Ordem_Compra, QString::fromLatin1(campo));
            valor->DisplayFormat = QString::fromLatin1(formato);
            e = valor;
        } else {
            e = new DBEdit(pai, QString::fromLatin1(nome), Q_Ordem_Compra, QString::fromLatin1(campo));
        }
        e->SetReadOnly(true);
        return e;
    };
    auto *painel = new QWidget(Client());
    painel->setObjectName(QStringLiteral("Panel_Ordem"));
    auto *grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    DBText2 = texto(painel, "DBText2", "ANO_NUMERO_ORDEM_COMPRA");
    DBText1 = texto(painel, "DBText1", "CODIGO_NOME_FORNECEDOR");
    DBText3 = texto(painel, "DBText3", "VALOR_TOTAL", FormatoOrdem);
    DBText4 = texto(painel, "DBText4", "VALOR_TOTAL_PREVISTO", FormatoOrdem);
    DBText5 = texto(painel, "DBText5", "NOMES");
    DBText7 = texto(painel, "DBText7", "JUSTIFICATIVA_BAIXA");
    DBText8 = texto(painel, "DBText8", "SUBTOTAL", FormatoOrdem);
    DBText9 = texto(painel, "DBText9", "FRETE", FormatoOrdem);
    DBText10 = texto(painel, "DBText10", "IPI", FormatoOrdem);
    DBText11 = texto(painel, "DBText11", "VALOR_DESCONTOS", FormatoOrdem);
    DBText13 = texto(painel, "DBText13", "VALOR_ACRESCIMOS", FormatoOrdem);
    DBText12 = texto(painel, "DBText12", "MOEDA");
    // Three label-and-value pairs a row.
    const std::pair<const char *, DBEdit *> campos[] = {
        {"Ordem de Compra", DBText2}, {"Fornecedor", DBText1},    {"Moeda", DBText12},
        {"Aprovado por", DBText5},    {"Justificativa", DBText7}, {"Total Previsto", DBText4},
        {"Subtotal", DBText8},        {"Frete", DBText9},         {"IPI", DBText10},
        {"Descontos", DBText11},      {"Acréscimos", DBText13},   {"Valor Total", DBText3},
    };
    // Counts the pairs to find their cells: the row is posicao / 3, the label column twice the
    // remainder, and the value sits beside it. Pair 4, "Justificativa", lands in row 1, columns 2
    // and 3.
    int posicao = 0;
    for (const auto &[rotulo, campo] : campos) {
        grade->addWidget(new Label(painel, QString(), QString::fromUtf8(rotulo)), posicao / 3, 2 * (posicao % 3));
        grade->addWidget(campo, posicao / 3, 2 * (posicao % 3) + 1);
        ++posicao;
    }
    Client()->AddRow(painel);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Ordem_Compra);
    DBGrid1->AddColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 80);
    DBGrid1->AddColumn(QStringLiteral("ANO_NUMERO_PROCESSO"), QStringLiteral("Processo"), 110);
    DBGrid1->AddColumn(QStringLiteral("ANO_NUMERO_ORDEM_COMPRA"), QStringLiteral("Ordem Compra"), 110);
    DBGrid1->SetReadOnly(true);
    // The focused selection is written in white, which hides the order's colour while the row is
    // selected. Without focus the selected row shows its own colour again.
    DBGrid1->OnCellColors = [this](int Row, DBGridColumn *, bool Selected) {
        CellColors c;
        if (Selected && DBGrid1->View()->hasFocus())
            c.Text = Qt::white;
        else
            c.Text = CorDaLinha(Row);
        return c;
    };
    DBGrid1->OnTitleClick = [this](DBGridColumn *Column) {
        if (Q_Ordem_Compra->Active())
            OrdenaGridPorColuna(DBGrid1, Column);
    };
    Client()->AddRow(DBGrid1);

    // The items of the current order, with their buttons.
    auto *barraItens = new QWidget(Client());
    auto *linhaItens = new QHBoxLayout(barraItens);
    linhaItens->setContentsMargins(0, 0, 0, 0);
    DBText6 = texto(barraItens, "DBText6", "ANO_NUMERO_ORDEM_COMPRA");
    b1 = new SpeedButton(barraItens, QStringLiteral("b1"), QStringLiteral("Não Aprovar"));
    // This is the approving button: its click runs decideItem(1), while b1 carries the refusal
    // with decideItem(0). The scroll handlers show one or the other, depending on the current
    // item.
    b_NaoAprovarItens = new SpeedButton(barraItens, QStringLiteral("b_NaoAprovarItens"), QStringLiteral("A&provar"));
    b_AlteraQtde = new SpeedButton(barraItens, QStringLiteral("b_AlteraQtde"), QStringLiteral("&Modifica"));
    b1->OnClick = [this](QObject *s) { b1Click(s); };
    b_NaoAprovarItens->OnClick = [this](QObject *s) { b_NaoAprovarItensClick(s); };
    b_AlteraQtde->OnClick = [this](QObject *s) { b_AlteraQtdeClick(s); };
    for (QWidget *w : std::initializer_list<QWidget *>{new Label(barraItens, QStringLiteral("Label_Itens"), QStringLiteral("Itens da Ordem")),
                                                       DBText6, b1, b_NaoAprovarItens, b_AlteraQtde})
        linhaItens->addWidget(w);
    linhaItens->addStretch();
    Client()->AddRow(barraItens);

    DBGrid2 = new DBGrid(Client(), QStringLiteral("DBGrid2"), Q_Item_Compra);
    DBGrid2->AddColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Código"), 70);
    DBGrid2->AddColumn(QStringLiteral("NOME_MATERIAL"), QStringLiteral("Material"), 220);
    DBGrid2->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90);
    DBGrid2->AddColumn(QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("Un."), 40);
    DBGrid2->AddColumn(QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Unitário"), 100)->DisplayFormat =
        QString::fromLatin1(FormatoItem);
    DBGrid2->AddColumn(QStringLiteral("TOTAL_DESCONTO"), QStringLiteral("Desconto"), 100)->DisplayFormat =
        QString::fromLatin1(FormatoItem);
    DBGrid2->AddColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Total"), 100)->DisplayFormat =
        QString::fromLatin1(FormatoItem);
    DBGrid2->AddColumn(QStringLiteral("ESTOQUE_ATUAL"), QStringLiteral("Estoque"), 80);
    DBGrid2->AddColumn(QStringLiteral("NOME_USUARIO"), QStringLiteral("Usuário"), 80);
    DBGrid2->SetReadOnly(true);
    // Gets a row number rather than the current record, so the decision is read through the grid's
    // model and painting does not move the item cursor.
    DBGrid2->OnCellColors = [this](int Row, DBGridColumn *, bool Selected) {
        CellColors c;
        if (Selected && DBGrid2->View()->hasFocus()) {
            c.Text = Qt::white;
            return c;
        }
        // Without the field the value stays null and the row is black.
        const Field *f = Q_Item_Compra->FindField(QStringLiteral("APROVADO"));
        const Variant v = f ? DBGrid2->Model()->ValueAt(Row, *f) : Variant();
        // Null means undecided and stays black; only a stored 0 counts as refused. The null test
        // is needed because a null could otherwise pass for 0.
        c.Text = CorDoItem(!v.isNull() && v.toInt() == 0);
        return c;
    };
    DBGrid2->OnTitleClick = [this](DBGridColumn *Column) {
        if (Q_Item_Compra->Active())
            OrdenaGridPorColuna(DBGrid2, Column);
    };
    Client()->AddRow(DBGrid2);

    // Shows the requests behind the current item; the memo below follows the request selected
    // here.
    DBGrid3 = new DBGrid(Client(), QStringLiteral("DBGrid3"), Q_Solicitacao);
    DBGrid3->AddColumn(QStringLiteral("NUMERO_SOLICITACAO"), QStringLiteral("Solicitação"), 80);
    DBGrid3->AddColumn(QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 160);
    DBGrid3->AddColumn(QStringLiteral("AUTORIZANTE"), QStringLiteral("Autorizante"), 100);
    DBGrid3->AddColumn(QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 80);
    DBGrid3->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("Descrição"), 140);
    DBGrid3->AddColumn(QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("Empenho"), 70);
    DBGrid3->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Descrição"), 140);
    DBGrid3->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 80);
    DBGrid3->SetReadOnly(true);
    Client()->AddRow(DBGrid3);
    RichEdit1 = new DBMemo(Client(), QStringLiteral("RichEdit1"), Q_Solicitacao, QStringLiteral("OBS"));
    RichEdit1->SetReadOnly(true);
    RichEdit1->setMaximumHeight(60);
    Client()->AddRow(RichEdit1);
}

// The global is cleared only while it still points here, because a window created later has
// already put itself in its place.
TF_Aprovar_Compra_Detalhes_Novo::~TF_Aprovar_Compra_Detalhes_Novo()
{
    if (F_Aprovar_Compra_Detalhes_Novo == this)
        F_Aprovar_Compra_Detalhes_Novo = nullptr;
}

// Prepares what the window needs for its whole life: the item window, the company list, the
// minimum setting and a first list of orders. FormShow relies on empresas_ and utilizaMinimo_
// being filled here.
void TF_Aprovar_Compra_Detalhes_Novo::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // Viewer mode has to be switched on after this point, since creation always starts with it
    // off.
    aprovacao_titulo = false;
    // Created once and used again for each quantity change; FormDestroy frees it.
    F_Aprovar_Compra_Detalhe_Novo_Item = Form::CreateForm<TF_Aprovar_Compra_Detalhe_Novo_Item>(this);
    Q_Empresa->Open();
    // empresas_ runs parallel to the entries of the combo: entry i belongs to the company code
    // empresas_[i]. Both are filled from the same loop, and a change to one has to be made to the
    // other.
    empresas_.clear();
    QStringList nomes;
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        empresas_ << Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
        nomes << Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
    }
    {
        // Clearing and refilling moves the combo's index; its signals are held back until the list
        // is complete.
        const QSignalBlocker bloqueio(combo_empresas);
        combo_empresas->clear();
        combo_empresas->addItems(nomes);
    }
    const int empresa = RetornaEmpresa().toInt();
    // A company missing from the list gives index -1, which leaves the combo without a choice and
    // makes EmpresaEscolhida return 0.
    combo_empresas->SetItemIndex(int(empresas_.indexOf(empresa)));
    // Read once, for the user's own company, whatever company is chosen later.
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(empresa);
    Q_Parametros->Open();
    // No parameter row means no minimum.
    utilizaMinimo_ = Q_Parametros->IsEmpty() ? 0 : Q_Parametros->FieldByName(QStringLiteral("UTILIZA_ALCADA_MINIMO")).AsInteger();
    // Without a chosen company nothing is loaded at this point.
    if (EmpresaEscolhida() != 0)
        CarregaOrdens(EmpresaEscolhida());
}

// The item window's global is set to null before the window is freed, so nothing can reach it
// through the global while it is being destroyed.
void TF_Aprovar_Compra_Detalhes_Novo::FormDestroy(QObject *Sender)
{
    if (F_Aprovar_Compra_Detalhe_Novo_Item) {
        std::exchange(F_Aprovar_Compra_Detalhe_Novo_Item, nullptr)->Free();
    }
    TF_Single_Form::FormDestroy(Sender);
}

// Goes back to the user's own company on each showing and reads the orders again. The items,
// supplier and buttons are then set explicitly, because viewer mode skips the reload and would
// otherwise keep their earlier state.
void TF_Aprovar_Compra_Detalhes_Novo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    aprova_item = 0;
    combo_empresas->SetItemIndex(int(empresas_.indexOf(RetornaEmpresa().toInt())));
    // In viewer mode the list was supplied by the caller, and a reload would replace it.
    if (!aprovacao_titulo)
        CarregaOrdens(EmpresaEscolhida());
    abreItens();
    abreFornecedor();
    habilitaBotoesOrdem();
}

// Translates the combo's position into a company code, with 0 when nothing is chosen. The order
// query treats 0 as no company filter: it then lists the orders of every company the user has
// permission for.
int TF_Aprovar_Compra_Detalhes_Novo::EmpresaEscolhida() const
{
    const int i = combo_empresas->ItemIndex();
    return i >= 0 && i < empresas_.size() ? empresas_[i] : 0;
}

// Reads the order list again for one company. The text is chosen before the parameter is set, so
// that the value belongs to the statement about to be opened.
void TF_Aprovar_Compra_Detalhes_Novo::CarregaOrdens(int Empresa)
{
    Q_Ordem_Compra->Close();
    // The caller's list of viewer mode keeps its own text.
    if (utilizaMinimo_ == 1 && !aprovacao_titulo)
        Q_Ordem_Compra->SQL.SetText(Q_Ordem_Compra_Minimo);
    Q_Ordem_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(Empresa);
    Q_Ordem_Compra->Open();
}

void TF_Aprovar_Compra_Detalhes_Novo::habilitaBotoesOrdem()
{
    // Viewer mode shows orders already signed, delivered by an invoice: no
    // decision and no quantity change is taken from there, however the list
    // changes; as in every window opened to look, their buttons are hidden.
    const bool liga = temLinhas(Q_Ordem_Compra) && !aprovacao_titulo;
    // b1 is enabled here together with the others, and Q_Ordem_CompraAfterScroll then narrows it
    // by the first item.
    for (SpeedButton *b : {B_AP_ORDEM, B_NA_ORDEM, b1, b_AlteraQtde})
        b->SetEnabled(liga);
    // b1 is left out because its visibility depends on the current item's decision, which the
    // scroll handlers follow.
    for (SpeedButton *b : {B_AP_ORDEM, B_NA_ORDEM, b_AlteraQtde})
        b->SetVisible(!aprovacao_titulo);
    // Looking at the quotation changes nothing, so it stays available in viewer mode too.
    b_cotacao->SetEnabled(temLinhas(Q_Ordem_Compra));
}

// Reopens the items for the current order. The close comes before the test, so an empty order list
// also empties the items grid instead of leaving the last order's items in it.
void TF_Aprovar_Compra_Detalhes_Novo::abreItens()
{
    Q_Item_Compra->Close();
    if (!temLinhas(Q_Ordem_Compra))
        return;
    Q_Item_Compra->ParamByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .SetAsInteger(Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger());
    Q_Item_Compra->ParamByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .SetAsLargeInt(Q_Ordem_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt());
    Q_Item_Compra->Open();
}

// Reads the supplier of the current order. The button is disabled first and comes back only when a
// supplier was found, so every early way out leaves it off.
void TF_Aprovar_Compra_Detalhes_Novo::abreFornecedor()
{
    Q_Consulta_Fornecedor->Close();
    b_fornecedor->SetEnabled(false);
    if (!temLinhas(Q_Ordem_Compra))
        return;
    Q_Consulta_Fornecedor->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .SetAsLargeInt(Q_Ordem_Compra->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsLargeInt());
    Q_Consulta_Fornecedor->Open();
    b_fornecedor->SetEnabled(!Q_Consulta_Fornecedor->IsEmpty());
}

// Reloads the list when the choice calls for it. Picking the company of the current row again
// reads nothing, unless aprova_item is 1, which is how decideItem forces a reload without a change
// of company.
void TF_Aprovar_Compra_Detalhes_Novo::combo_empresasCloseUp(QObject *)
{
    HourglassCursor cursor;
    if (temLinhas(Q_Ordem_Compra)) {
        if (EmpresaEscolhida() != Q_Ordem_Compra->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() || aprova_item == 1) {
            CarregaOrdens(EmpresaEscolhida());
            habilitaBotoesOrdem();
        }
    } else {
        // Without rows there is no company to compare with, so the list is read in any case.
        CarregaOrdens(EmpresaEscolhida());
    }
}

// Brings everything that hangs on the current order up to date. habilitaBotoesOrdem sets the
// buttons by the order alone; the lines after it adjust them by its items, so they have to stay
// behind that call.
void TF_Aprovar_Compra_Detalhes_Novo::Q_Ordem_CompraAfterScroll()
{
    abreItens();
    abreFornecedor();
    habilitaBotoesOrdem();
    // An order without items has nothing to quote and nothing to refuse.
    if (!temLinhas(Q_Item_Compra)) {
        b_cotacao->SetEnabled(false);
        b1->SetEnabled(false);
        return;
    }
    b_cotacao->SetEnabled(true);
    // Compared as text, so a null decision reads as empty and an undecided item is not mistaken
    // for a refused one.
    const bool recusado = Q_Item_Compra->FieldByName(QStringLiteral("APROVADO")).AsString() == QLatin1String("0");
    b1->SetVisible(!recusado && !aprovacao_titulo);
    b1->SetEnabled(!recusado && !aprovacao_titulo);
}

// Reopens the requests for the current item and swaps the item buttons. The requests are found by
// material and by the process of the order, hence the need for rows in both queries.
void TF_Aprovar_Compra_Detalhes_Novo::Q_Item_CompraAfterScroll()
{
    Q_Solicitacao->Close();
    if (!temLinhas(Q_Item_Compra) || !temLinhas(Q_Ordem_Compra))
        return;
    // These values also outlive the query's closing: SpeedButton1Click reads MATERIAL and ANO back
    // from the parameters.
    Q_Solicitacao->ParamByName(QStringLiteral("MATERIAL"))
        .SetAsLargeInt(Q_Item_Compra->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsLargeInt());
    Q_Solicitacao->ParamByName(QStringLiteral("ANO"))
        .SetAsInteger(Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_PROCESSO")).AsInteger());
    Q_Solicitacao->ParamByName(QStringLiteral("NUMERO"))
        .SetAsLargeInt(Q_Ordem_Compra->FieldByName(QStringLiteral("NUMERO_PROCESSO")).AsLargeInt());
    Q_Solicitacao->Open();
    const bool recusado = Q_Item_Compra->FieldByName(QStringLiteral("APROVADO")).AsString() == QLatin1String("0");
    // The two buttons exclude each other: a refused item offers only approval, any other item only
    // refusal. Viewer mode hides both.
    b1->SetVisible(!recusado && !aprovacao_titulo);
    b_NaoAprovarItens->SetVisible(recusado && !aprovacao_titulo);
    b_NaoAprovarItens->SetEnabled(recusado && !aprovacao_titulo);
}

void TF_Aprovar_Compra_Detalhes_Novo::Q_Item_CompraBeforePost()
{
    // Signatures stand for an amount: a decided order takes no change, and a
    // change annuls the signatures a pending order holds (the database holds
    // both rules; the clerk reads them first here).
    Query ordem(base());
    ordem.SQL.SetText(QString::fromUtf8(OrdemCompraSQL::AssinaturasOrdem));
    ordem.ParamByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .SetAsInteger(Q_Item_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger());
    ordem.ParamByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .SetAsLargeInt(Q_Item_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt());
    // Read from the database at the moment of posting, since the row on screen may be older than
    // the latest signature.
    ordem.Open();
    const QString numero = Q_Item_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsString() + QLatin1Char('/') +
                           Q_Item_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsString();
    // Empty means the order is still open. Any stored decision stops the change; S is worded as
    // approved and every other value as refused.
    const QString decisao = ordem.FieldByName(QStringLiteral("APROVADO")).AsString();
    if (!decisao.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("A ordem de compra %1 já foi %2: a quantidade dos seus itens não pode mais ser "
                                           "alterada.")
                                .arg(numero, decisao == QLatin1String("S") ? QStringLiteral("aprovada")
                                                                           : QStringLiteral("reprovada")),
                            MsgDlgType::Error, mbOK);
        // The clerk has already read the reason, so Abort only has to stop the post.
        throw Abort();
    }
    // The question is asked only when there are signatures to lose, and anything but Yes cancels
    // the post.
    if (ordem.FieldByName(QStringLiteral("ASSINATURAS")).AsInteger() > 0 &&
        Dialogs::MessageDlg(QStringLiteral("A ordem de compra %1 já foi assinada por %2. Alterar o item desfaz essas "
                                           "assinaturas e a ordem volta a aguardar todos os aprovadores. Deseja "
                                           "continuar?")
                                .arg(numero, ordem.FieldByName(QStringLiteral("NOMES")).AsString()),
                            MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        throw Abort();
    // A changed quantity takes the list price: the item's discount goes.
    const Currency quantidade = Q_Item_Compra->FieldByName(QStringLiteral("QUANTIDADE")).AsCurrency();
    const Currency unitario = Q_Item_Compra->FieldByName(QStringLiteral("VALOR_UNITARIO")).AsCurrency();
    // The total is rounded to cents while unit prices carry four decimals: 3 x 1.2345 is 3.7035
    // and gives 3.70.
    const Currency total = (quantidade * unitario).round(2, Currency::RoundMode::HalfAwayFromZero);
    Q_Item_Compra->FieldByName(QStringLiteral("VALOR_TOTAL")).SetAsCurrency(total);
    // What rounding took away is kept as the discount, so that total plus discount equals quantity
    // times price: 0.0035 for 3.7035. It turns negative when the total was rounded up: 3.7065
    // gives 3.71 and -0.0035.
    Q_Item_Compra->FieldByName(QStringLiteral("TOTAL_DESCONTO")).SetAsCurrency(quantidade * unitario - total);
}

// Either fills Usuario and returns true or throws; it never returns false. That is why the callers
// ignore the result and simply go on to the decision.
bool TF_Aprovar_Compra_Detalhes_Novo::confirmaSenha(QString &Usuario)
{
    const std::optional<QString> usuario = ConfirmaSenhaUsuarioAtual(this);
    if (!usuario) {
        b_cotacao->SetEnabled(false);
        throw Exception(QStringLiteral("Usuário não permitido a usar este programa"));
    }
    Usuario = *usuario;
    return true;
}

// Only ever switches the button on, and only for orders of type PC; for other types it keeps the
// state the earlier steps gave it.
void TF_Aprovar_Compra_Detalhes_Novo::habilitaCotacaoDeProcesso()
{
    if (Q_Ordem_Compra->FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("PC"))
        b_cotacao->SetEnabled(true);
}

// Runs a decision as one transaction: the commit is reached only when the statement succeeded.
// After a failure the order on screen is compared with the stored one, and the original exception
// goes on to the caller.
void TF_Aprovar_Compra_Detalhes_Novo::executaDecisao(Query &Procedimento)
{
    try {
        ScopedTransaction transacao(base());
        Procedimento.Open();
        transacao.Commit();
    } catch (...) {
        // By now the transaction object has been destroyed, so this reading takes place outside
        // the failed transaction.
        leOrdemSeAlterada();
        throw;
    }
}

// Describes the items on screen as one text, each as id, material, total and decision parted by
// colons, the items parted by commas. It goes along with an order's decision and is compared with
// the ITENS column of the stored order, so both sides have to keep the same format.
QString TF_Aprovar_Compra_Detalhes_Novo::itensMostrados() const
{
    // Read through the grid's model: the items are not scrolled (a scroll
    // reopens the requests and moves the buttons).
    QStringList itens;
    if (!Q_Item_Compra->Active())
        return {};
    const Field &id = Q_Item_Compra->FieldByName(QStringLiteral("ID_ITEM_COMPRA"));
    const Field &material = Q_Item_Compra->FieldByName(QStringLiteral("CODIGO_MATERIAL"));
    const Field &total = Q_Item_Compra->FieldByName(QStringLiteral("VALOR_TOTAL"));
    const Field &decisao = Q_Item_Compra->FieldByName(QStringLiteral("APROVADO"));
    for (int linha = 0; linha < Q_Item_Compra->RecordCount(); ++linha) {
        const Variant d = DBGrid2->Model()->ValueAt(linha, decisao);
        // A null total is written like a zero amount.
        const Variant t = DBGrid2->Model()->ValueAt(linha, total);
        // The dash keeps an undecided item apart from a refused one, which is written as 0.
        itens << QStringLiteral("%1:%2:%3:%4")
                     .arg(DBGrid2->Model()->ValueAt(linha, id).toInt64())
                     .arg(DBGrid2->Model()->ValueAt(linha, material).toInt64())
                     .arg((t.isNull() ? Currency() : t.toCurrency()).toString(),
                          d.isNull() ? QStringLiteral("-") : QString::number(d.toInt64()));
    }
    return itens.join(QLatin1Char(','));
}

// Follows a failed decision: if the stored total or items differ from those on screen, the row,
// colours and items are refreshed, so the clerk sees the current state before deciding again. When
// nothing differs the screen is left alone, which also keeps the item cursor in place.
void TF_Aprovar_Compra_Detalhes_Novo::leOrdemSeAlterada()
{
    if (!temLinhas(Q_Ordem_Compra))
        return;
    try {
        Query atual(base());
        abreValoresOrdem(atual);
        if (atual.IsEmpty() || (atual.FieldByName(QStringLiteral("VALOR_TOTAL")).AsCurrency() ==
                                    Q_Ordem_Compra->FieldByName(QStringLiteral("VALOR_TOTAL")).AsCurrency() &&
                                atual.FieldByName(QStringLiteral("ITENS")).AsString() == itensMostrados()))
            return;
        AtualizaValoresOrdem();
        cores_.clear();
        abreItens();
    } catch (const std::exception &) {
        // The refusal itself is what the clerk reads; a failed reading leaves the list as it was.
    }
}

// Approves (1) or refuses (0) the current order. The password comes first, then the decision in
// its transaction, and only after that is the list adjusted; an exception at either step leaves
// before the list is marked.
void TF_Aprovar_Compra_Detalhes_Novo::decideOrdem(int Flag)
{
    if (aprovacao_titulo || !temLinhas(Q_Ordem_Compra))
        return;
    QString usuario;
    confirmaSenha(usuario);
    // Kept in variables because the same key is needed again after the decision, to ask for the
    // order's new state.
    const int ano = Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger();
    const qint64 numero = Q_Ordem_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt();
    {
        Query p(base());
        p.SQL.SetText(QString::fromUtf8(OrdemCompraSQL::AprovaOrdem));
        p.ParamByName(QStringLiteral("ANO_ORDEM_COMPRA")).SetAsInteger(ano);
        p.ParamByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).SetAsLargeInt(numero);
        p.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);
        p.ParamByName(QStringLiteral("FLAG")).SetAsInteger(Flag);
        p.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Q_Ordem_Compra->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
        // The total and the items go along as the clerk saw them, so the decision is tied to the
        // values on screen and not just to the order's number.
        p.ParamByName(QStringLiteral("VALOR_TOTAL"))
            .SetAsCurrency(Q_Ordem_Compra->FieldByName(QStringLiteral("VALOR_TOTAL")).AsCurrency());
        p.ParamByName(QStringLiteral("ITENS")).SetAsString(itensMostrados());
        executaDecisao(p);
    }
    // The decision changes what the colours are derived from; the next painting asks for them
    // again.
    cores_.clear();
    habilitaCotacaoDeProcesso();
    if (Flag != 1)
        return; // a refused order leaves the list at the next reload
    // One approval need not complete the order, so the stored state is read to tell a finished
    // order from one still waiting for other signatures.
    Query situacao(base());
    situacao.SQL.SetText(QString::fromUtf8(OrdemCompraSQL::SituacaoOrdem));
    situacao.ParamByName(QStringLiteral("ANO_ORDEM_COMPRA")).SetAsInteger(ano);
    situacao.ParamByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).SetAsLargeInt(numero);
    situacao.Open();
    if (situacao.FieldByName(QStringLiteral("APROVADO")).AsString() == QLatin1String("S")) {
        // A fully approved order leaves the list at once. The deletion concerns only the cached
        // row, not the stored order.
        Q_Ordem_Compra->Delete();
        return;
    }
    const QString nomes = Q_Ordem_Compra->FieldByName(QStringLiteral("NOMES")).AsString();
    Q_Ordem_Compra->Edit();
    // Adds this user to the names already there: an empty field becomes "A", and a second approver
    // makes it "A; B".
    Q_Ordem_Compra->FieldByName(QStringLiteral("NOMES")).SetAsString(nomes.isEmpty() ? usuario : nomes + QStringLiteral("; ") + usuario);
    // Set in the row on screen; AtualizaValoresOrdem later replaces it with the stored value.
    Q_Ordem_Compra->FieldByName(QStringLiteral("APROVADO")).SetAsString(QStringLiteral("PA"));
    Q_Ordem_Compra->Post();
}

void TF_Aprovar_Compra_Detalhes_Novo::B_AP_ORDEMClick(QObject *)
{
    decideOrdem(1);
}

void TF_Aprovar_Compra_Detalhes_Novo::B_NA_ORDEMClick(QObject *)
{
    decideOrdem(0);
}

// Approves (1) or refuses (0) the current item. It follows the steps of decideOrdem, but the item
// is named by order and material, and only its own total goes along. Afterwards the order's row
// and items are read again, as the decision affects them too.
void TF_Aprovar_Compra_Detalhes_Novo::decideItem(int Flag)
{
    if (aprovacao_titulo || !temLinhas(Q_Item_Compra))
        return;
    QString usuario;
    // Throws when the password is not confirmed, so nothing below runs without a user.
    confirmaSenha(usuario);
    {
        Query p(base());
        p.SQL.SetText(QString::fromUtf8(OrdemCompraSQL::AprovaItem));
        p.ParamByName(QStringLiteral("ANO_ORDEM")).SetAsInteger(Q_Item_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger());
        p.ParamByName(QStringLiteral("NUMERO_ORDEM"))
            .SetAsLargeInt(Q_Item_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt());
        p.ParamByName(QStringLiteral("CODIGO_MATERIAL"))
            .SetAsLargeInt(Q_Item_Compra->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsLargeInt());
        p.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);
        p.ParamByName(QStringLiteral("FLAG")).SetAsInteger(Flag);
        p.ParamByName(QStringLiteral("VALOR_TOTAL"))
            .SetAsCurrency(Q_Item_Compra->FieldByName(QStringLiteral("VALOR_TOTAL")).AsCurrency());
        executaDecisao(p);
    }
    cores_.clear();
    // An item's decision annuls the order's signatures: the row shows them as stored.
    AtualizaValoresOrdem();
    // The buttons follow the order's first item from here on.
    abreItens();
    // Taken after abreItens, so this is the first item of the reopened list and not necessarily
    // the one just decided.
    const bool primeiroRecusado =
        temLinhas(Q_Item_Compra) && Q_Item_Compra->FieldByName(QStringLiteral("APROVADO")).AsString() == QLatin1String("0");
    if (Flag == 0)
        b1->SetVisible(!primeiroRecusado);
    else
        b_NaoAprovarItens->SetVisible(primeiroRecusado);
    habilitaCotacaoDeProcesso();
    // The full reload below is only for an approval after which the first item's CONTADOR is 1; in
    // all other cases the refreshed row and items are enough.
    if (Flag != 1 || !temLinhas(Q_Item_Compra) || Q_Item_Compra->FieldByName(QStringLiteral("CONTADOR")).AsInteger() != 1)
        return;
    // Every decided item has one decision: the list is read again and the
    // order found back.
    const QString ordem = Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_NUMERO_ORDEM_COMPRA")).AsString();
    aprova_item = 1;
    // Puts the flag back to 0 even when the reload throws. Left at 1, it would make every later
    // choice of the same company read the list again.
    struct Volta {
        int &flag;
        ~Volta() { flag = 0; }
    } volta{aprova_item};
    // The company has not changed, so without aprova_item at 1 this call would find nothing to do.
    combo_empresasCloseUp(combo_empresas);
    // The reload loses the position; the order is found again by its combined year and number,
    // taken before the list was closed.
    Q_Ordem_Compra->Locate(QStringLiteral("ANO_NUMERO_ORDEM_COMPRA"), Variant(ordem));
}

void TF_Aprovar_Compra_Detalhes_Novo::b1Click(QObject *)
{
    decideItem(0);
}

void TF_Aprovar_Compra_Detalhes_Novo::b_NaoAprovarItensClick(QObject *)
{
    decideItem(1);
}

// Hands the open item query itself to the item window, so a change posted on it passes through
// Q_Item_CompraBeforePost with its checks and the new total.
void TF_Aprovar_Compra_Detalhes_Novo::b_AlteraQtdeClick(QObject *)
{
    if (!temLinhas(Q_Item_Compra) || aprovacao_titulo)
        return;
    F_Aprovar_Compra_Detalhe_Novo_Item->AlteraRegistro(Q_Item_Compra);
}

// Reads the stored amounts, signatures and items of the current order into the caller's query. It
// does not test for a row itself: both callers do so first.
void TF_Aprovar_Compra_Detalhes_Novo::abreValoresOrdem(Query &Valores)
{
    Valores.SQL.SetText(QString::fromUtf8(OrdemCompraSQL::ValoresOrdem));
    Valores.ParamByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .SetAsInteger(Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger());
    Valores.ParamByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .SetAsLargeInt(Q_Ordem_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt());
    Valores.Open();
}

// Copies the stored amounts and signatures into the current row without reopening the list, so the
// order keeps its place and the cursor does not move.
void TF_Aprovar_Compra_Detalhes_Novo::AtualizaValoresOrdem()
{
    if (!temLinhas(Q_Ordem_Compra))
        return;
    Query valores(base());
    abreValoresOrdem(valores);
    // An order no longer found keeps its row as it is.
    if (valores.IsEmpty())
        return;
    Q_Ordem_Compra->Edit();
    // The names serve both queries, so a column added here has to exist in the list and in the
    // stored values alike.
    for (const char *campo : {"SUBTOTAL", "FRETE", "IPI", "VALOR_ACRESCIMOS", "VALOR_DESCONTOS", "VALOR_TOTAL"})
        Q_Ordem_Compra->FieldByName(QString::fromLatin1(campo))
            .SetAsCurrency(valores.FieldByName(QString::fromLatin1(campo)).AsCurrency());
    // A change annulled the signatures: the row shows the order pending again.
    for (const char *campo : {"APROVADO", "NOMES"})
        Q_Ordem_Compra->FieldByName(QString::fromLatin1(campo))
            .SetAsString(valores.FieldByName(QString::fromLatin1(campo)).AsString());
    Q_Ordem_Compra->Post();
}

void TF_Aprovar_Compra_Detalhes_Novo::b_cotacaoClick(QObject *)
{
    auto *janela = Form::CreateForm<TF_Cotacao_Novo>(this);
    // Frees the window when the method ends, also when ShowModal throws.
    Liberada<TF_Cotacao_Novo> libera{janela};
    janela->ShowModal();
}

// Shows the payment terms of the current order. The query is filled for that order before the
// window appears, since the modal call returns only when it is closed.
void TF_Aprovar_Compra_Detalhes_Novo::b_forma_pagamentoClick(QObject *)
{
    if (!temLinhas(Q_Ordem_Compra))
        return;
    auto *janela = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Pagamento>(this);
    Liberada<TF_Aprovar_Compra_Detalhes_Pagamento> libera{janela};
    janela->Q_Pagamento->Close();
    janela->Q_Pagamento->ParamByName(QStringLiteral("ano_ordem"))
        .SetAsInteger(Q_Ordem_Compra->FieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).AsInteger());
    janela->Q_Pagamento->ParamByName(QStringLiteral("numero_ordem"))
        .SetAsLargeInt(Q_Ordem_Compra->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsLargeInt());
    janela->Q_Pagamento->Open();
    janela->ShowModal();
}

void TF_Aprovar_Compra_Detalhes_Novo::b_legendaClick(QObject *)
{
    auto *janela = Form::CreateForm<TF_Aprovar_Compra_Legenda>(this);
    Liberada<TF_Aprovar_Compra_Legenda> libera{janela};
    janela->ShowModal();
}

// Shows the order's supplier read-only by driving the entity windows from code: the search window
// finds the entity, the detail window loads it, and only the supplier window is shown to the user.
void TF_Aprovar_Compra_Detalhes_Novo::b_fornecedorClick(QObject *)
{
    if (!temLinhas(Q_Ordem_Compra))
        return;
    // The entity window begins a transaction when none is open and, never
    // shown, never ends it: this window writes nothing there, so what it
    // began is rolled back once the windows are gone.
    Database &db = base();
    // Remembered before any window exists, so that a transaction already open is left to whoever
    // began it.
    const bool transacaoAntes = db.InTransaction();
    // Declared before the window guards on purpose: locals are destroyed in reverse order, so the
    // rollback comes after the windows have been freed.
    struct Desfaz {
        Database &db;
        bool antes;
        ~Desfaz()
        {
            if (!antes && db.InTransaction())
                db.Rollback();
        }
    } desfaz{db, transacaoAntes};

    F_Entidade2 = Form::CreateForm<TF_Entidade2>(nullptr);
    Liberada<TF_Entidade2> liberaLista{F_Entidade2};
    // Called by hand because the search window is never shown and would otherwise miss this step.
    F_Entidade2->FormShow(nullptr);
    // Both choices go by position, so reordering the entries of these boxes would change what the
    // search looks for.
    F_Entidade2->ComboBox1->SetItemIndex(19);
    F_Entidade2->ComboBox2->SetItemIndex(3);
    F_Entidade2->Word_Search->SetText(Q_Ordem_Compra->FieldByName(QStringLiteral("ID_ENTIDADE")).AsString());
    F_Entidade2->B_Pesquisa->Click();
    // Without a match nothing is shown; the guards still free the search window and end the
    // transaction.
    if (F_Entidade2->qryEntidades->IsEmpty())
        return;
    const int entidade = F_Entidade2->qryEntidades->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();

    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(this);
    Liberada<TF_Entidade2_Detalhe> liberaDetalhe{F_Entidade2_Detalhe};
    // The entity has to be loaded before the supplier window is created and shown.
    F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);

    auto *fornecedor = Form::CreateForm<TF_Entidade2_Fornecedor>(nullptr);
    Liberada<TF_Entidade2_Fornecedor> liberaFornecedor{fornecedor};
    fornecedor->SomenteConsulta = true;
    HabilitaControles(fornecedor, false);
    // Has to follow the general disabling, which would otherwise leave the user without the exit
    // button.
    fornecedor->B_Sair->SetEnabled(true);
    fornecedor->ShowModal();
}

// Opens the consumption history for the current item by filling in the history window's filters
// and pressing its buttons. The guard frees that window afterwards.
void TF_Aprovar_Compra_Detalhes_Novo::SpeedButton1Click(QObject *)
{
    if (!Q_Ordem_Compra->Active() || Q_Ordem_Compra->IsEmpty())
        return;
    auto *janela = Form::CreateForm<TF_Historico_Consumo_Compras>(this);
    Liberada<TF_Historico_Consumo_Compras> libera{janela};
    const DateTime emissao = Q_Ordem_Compra->FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime();
    // Material and year come from the parameters of the request query, as last set by the item
    // scroll, so they are there even when the query found no request.
    const Param &ano = Q_Solicitacao->ParamByName(QStringLiteral("ANO"));
    janela->Edit1->SetText(Q_Solicitacao->ParamByName(QStringLiteral("MATERIAL")).AsString());
    janela->Edit2->SetText(Q_Ordem_Compra->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString());
    // Covers the six months up to the issue date. addMonths stays within the target month: 31
    // August gives the last day of February.
    janela->DateEdit1->SetText(DateToStr(DateTime::fromQDate(emissao.toQDate().addMonths(-6))));
    janela->DateEdit2->SetText(DateToStr(emissao));
    janela->Edit_Ano_Sol_Inicial->SetText(ano.AsString());
    janela->Edit_Ano_Sol_Final->SetText(ano.AsString());
    // The same number is used for both ends of the range, which narrows it to one request; without
    // a request it is 0.
    const QString numero =
        temLinhas(Q_Solicitacao) ? Q_Solicitacao->FieldByName(QStringLiteral("NUMERO_SOLICITACAO")).AsString() : QStringLiteral("0");
    janela->Edit_Numero_Sol_Inicial->SetText(numero);
    janela->Edit_Numero_Sol_Final->SetText(numero);
    // The buttons are pressed in this order, and the last one only when the window's own request
    // query has rows to show.
    janela->SpeedButton2->Click();
    janela->Button1->Click();
    if (temLinhas(janela->Q_Solicitacao))
        janela->B_Visualiza->Click();
}

// Gives the colour of any row of the order grid, not only the current one, and so reads the key
// through the grid's model. The database is asked once per order; later paintings take the answer
// from cores_ until it is cleared.
QColor TF_Aprovar_Compra_Detalhes_Novo::CorDaLinha(int Linha)
{
    const Field *ano = Q_Ordem_Compra->FindField(QStringLiteral("ANO_ORDEM_COMPRA"));
    const Field *numero = Q_Ordem_Compra->FindField(QStringLiteral("NUMERO_ORDEM_COMPRA"));
    if (!ano || !numero)
        return Qt::black;
    const Variant a = DBGrid1->Model()->ValueAt(Linha, *ano);
    const Variant n = DBGrid1->Model()->ValueAt(Linha, *numero);
    // The key is year and number, such as 2/15, and not the row number, so the stored colours stay
    // right when the grid is sorted by another column.
    const QString chave = a.toString() + u'/' + n.toString();
    if (const auto i = cores_.constFind(chave); i != cores_.constEnd())
        return *i;
    Q_Cores->Close();
    Q_Cores->ParamByName(QStringLiteral("p_ano_ordem")).SetAsInteger(a.toInt());
    Q_Cores->ParamByName(QStringLiteral("p_numero_ordem")).SetAsLargeInt(n.toInt64());
    Q_Cores->Open();
    // When no row comes back the defaults stand, and with no approved item CorDaOrdem answers red.
    DadosCores d;
    if (!Q_Cores->IsEmpty()) {
        d.ordemDecidida = !Q_Cores->FieldByName(QStringLiteral("ORDEM")).IsNull();
        d.itensAprovados = Q_Cores->FieldByName(QStringLiteral("ITEM_APROVADO")).AsInteger();
        d.itensNaoAprovados = Q_Cores->FieldByName(QStringLiteral("ITEM_NAO_APROVADO")).AsInteger();
        // Trimmed because a value padded with blanks would not equal S or PE in CorDaOrdem and
        // would end up red.
        d.situacao = Q_Cores->FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
    }
    const QColor cor = CorDaOrdem(d);
    cores_.insert(chave, cor);
    return cor;
}
