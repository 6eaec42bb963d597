/*
 * Runs the modal look-up dialogs: a SELECT is opened in a read-only grid, the user narrows or
 * sorts it, and the picked row yields one column, or null after cancel. One dialog passes the
 * typed text as a bound parameter; the column-based ones write a condition between the marker
 * lines of the query's own SQL and open it again. The column lists come from the fields of the
 * open query, so these dialogs open it before they fill their boxes. The result is read while the
 * query is still open and the query is closed afterwards, also when an exception passes through.
 */
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/lookups/ParametrosConsulta.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TF_PesquisaGlobal_Class *TF_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2_Class *TF_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5_Class *TF_PesquisaGlobal5 = nullptr;

namespace {

// `pai` must already have a layout, since the button is added to it here. Buttons with the same
// parent exclude each other in Qt, so the ones made on one panel form a group without a
// QButtonGroup.
QRadioButton *radio(QWidget *pai, const QString &nome, const QString &legenda, const QString &dica = {})
{
    auto *r = new QRadioButton(legenda, pai);
    r->setObjectName(nome);
    r->setToolTip(dica);
    pai->layout()->addWidget(r);
    return r;
}

// Installs the row layout at once, because radio() and the constructors add their controls through
// the panel's layout().
Panel *painelLinha(QWidget *pai, const QString &nome)
{
    auto *p = new Panel(pai, nome);
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(4, 2, 4, 2);
    return p;
}

bool campoTexto(const Field &f)
{
    return f.DataType() == FieldType::String || f.DataType() == FieldType::Memo;
}

// The position of a name in the list is the field's index in the dataset; AplicaCondicao uses the
// one as the other.
QStringList nomesCampos(const DataSet &d)
{
    QStringList r;
    for (int i = 0; i < d.FieldCount(); ++i)
        r << d.Fields(i).FieldName();
    return r;
}

} // namespace

// --- TF_PesquisaJanela ------------------------------------------------------------

TF_PesquisaJanela::TF_PesquisaJanela(QWidget *Owner) : Form(Owner)
{
    SetCaption(QStringLiteral("Pesquisa "));
    Panel_ToolBar = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_OK = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = [this](QObject *s) { B_CancelaClick(s); };
    B_Tabela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();

    // The member Query hides the class of the same name inside this class, hence the leading `::`
    // for the type.
    Query = new ::Query(QStringLiteral("Data_Base"), this);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Query);
    DBGrid1->SetReadOnly(true);
    // Double click, Enter and Esc all go through the buttons, so the virtual B_OKClick and
    // B_CancelaClick run whichever way the user chooses.
    DBGrid1->OnDblClick = [this](QObject *) { B_OK->Click(); };

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    Pesquisar1 = PopupMenu1->Add(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3),
                                 [this](QObject *) {
                                     // Read at the moment of the key press, so a derived
                                     // constructor may set the button later. F3 does nothing while
                                     // the button is hidden, as in a dialog opened without its
                                     // search panel.
                                     if (BotaoPesquisa && BotaoPesquisa->isVisible())
                                         BotaoPesquisa->Click();
                                 });
    OK1 = PopupMenu1->Add(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                          [this](QObject *) { B_OK->Click(); });
    Cancela1 = PopupMenu1->Add(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                               [this](QObject *) { B_Cancela->Click(); });
    resize(560, 380);
}

void TF_PesquisaJanela::B_OKClick(QObject *)
{
    SetModalResult(ModalResult::OK);
}

void TF_PesquisaJanela::B_CancelaClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

// ResultField counts from 1, so 2 reads Fields(1). The value is taken before the query is closed
// because ValorColuna gives null on a closed query; an exception closes it too and goes on to the
// caller.
Variant TF_PesquisaJanela::ExecutaPesquisa(int ResultField)
{
    Variant r;
    try {
        if (ShowModal() == ModalResult::OK)
            r = ValorColuna(ResultField - 1);
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return r;
}

Variant TF_PesquisaJanela::ValorColuna(int coluna) const
{
    // OK on an empty grid therefore gives the same null as cancel. The index itself is not checked
    // here.
    if (!Query->Active() || Query->IsEmpty())
        return {};
    return Query->Fields(coluna).Value();
}

// --- TF_PesquisaGlobal ----------------------------------------------------------------

TF_PesquisaGlobal_Class::TF_PesquisaGlobal_Class(QWidget *Owner) : TF_PesquisaJanela(Owner)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal"));
    Panel1 = painelLinha(Client(), QStringLiteral("Panel1"));
    Label1 = new Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
    Panel1->layout()->addWidget(Label1);
    RadioButton1 = radio(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = radio(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = radio(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                         QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    Word_Search = new Edit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->SetText(QStringLiteral("%"));
    Panel1->layout()->addWidget(Word_Search);
    B_Pesquisa = new SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    Panel1->layout()->addWidget(B_Pesquisa);
    BotaoPesquisa = B_Pesquisa;
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    // Bound to the search panel, so that Enter there starts the search, while the Enter of
    // PopupMenu1 stands for OK.
    RegisterMenu(PopupMenu2, Panel1);
    Localizar1 = PopupMenu2->Add(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                                 QKeySequence(Qt::Key_Return), [this](QObject *) {
                                     B_Pesquisa->Click();
                                     DBGrid1->View()->setFocus();
                                 });
    Client()->AddRow(Panel1);
    Client()->AddRow(DBGrid1);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
}

void TF_PesquisaGlobal_Class::defineParametro()
{
    // Mode 2 is "starts with", 3 is "ends with" and 1, the fallback, is "contains". A statement
    // without :WordSearch has no such parameter and is left as it is.
    const int modo = RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 3 : 1;
    if (Param *p = Query->FindParam(QStringLiteral("WordSearch")))
        p->SetAsString(PadraoPesquisa(modo, Word_Search->Text()));
}

// The caller only writes the SQL; the query is opened here, on each showing. The box is emptied
// before defineParametro, so the first run uses the pattern for an empty text and not the one of
// the previous use.
void TF_PesquisaGlobal_Class::FormShow(QObject *Sender)
{
    TF_PesquisaJanela::FormShow(Sender);
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText(QString());
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        defineParametro();
    }
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal_Class::B_PesquisaClick(QObject *)
{
    HourglassCursor cursor;
    // The parameter must be set before the query is opened again, or the run would still use the
    // previous text.
    defineParametro();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal_Class::DBGrid1TitleClick(DBGridColumn *Column)
{
    AlternaOrdemGrid(DBGrid1, Column);
}

// Does the work of ExecutaPesquisa and also keeps the whole row in Results. ResultField and
// WordSearch have to be set before the call, since FormShow reads WordSearch as the window
// appears.
Variant TF_PesquisaGlobal_Class::Open()
{
    Variant r;
    try {
        if (ShowModal() == ModalResult::OK) {
            r = ValorColuna(ResultField - 1);
            // Emptied only after OK: a cancelled run leaves the previous pick readable through
            // GetResults.
            Results.clear();
            for (int i = 0; i < Query->FieldCount(); ++i)
                Results << Query->Fields(i).Value();
        }
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return r;
}

// Counts from 1 like ResultField: index 1 gives Results[0]. Index 0, or one past the last column,
// gives null instead of reading outside the list.
Variant TF_PesquisaGlobal_Class::GetResults(int index) const
{
    return index >= 1 && index <= Results.size() ? Results[index - 1] : Variant();
}

// --- TF_PesquisaColunas --------------------------------------------------------------

TF_PesquisaColunas::TF_PesquisaColunas(QWidget *Owner, const QStringList &operadores, bool menuNoPainel)
    : TF_PesquisaJanela(Owner)
{
    Panel1 = painelLinha(Client(), QStringLiteral("Panel1"));
    ComboBox1 = new ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ComboBox(Panel1, QStringLiteral("ComboBox2"), operadores);
    Word_Search = new Edit(Panel1, QStringLiteral("Word_Search"));
    Panel1->layout()->addWidget(ComboBox1);
    Panel1->layout()->addWidget(ComboBox2);
    Panel1->layout()->addWidget(Word_Search);
    RadioMaiuscula = radio(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    // The cast gives both branches of the conditional one type; Panel and Edit pointers have no
    // implicit common one.
    RegisterMenu(PopupMenu2, menuNoPainel ? static_cast<QWidget *>(Panel1) : Word_Search);
    Localizar1 = PopupMenu2->Add(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                                 QKeySequence(Qt::Key_Return), [this](QObject *) {
                                     // The button belongs to the derived dialog and is set after
                                     // this constructor has run, so it is looked up when the menu
                                     // item is used.
                                     if (BotaoPesquisa)
                                         BotaoPesquisa->Click();
                                     DBGrid1->View()->setFocus();
                                 });
    Client()->AddRow(Panel1);
    Client()->AddRow(DBGrid1);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
}

// Needs the query's fields, so it comes after the opening. Leaving out columns shifts the entries
// against the field indexes, which is why a search later finds its column by name and not by the
// box's index.
void TF_PesquisaColunas::PreencheColunas(const QStringList &excluidas)
{
    ComboBox1->clear();
    for (const QString &nome : nomesCampos(*Query))
        if (ColunaDaLista(excluidas, nome) < 0)
            ComboBox1->addItem(nome);
}

// Both numbers count from 1 and refer to the boxes as filled at this moment. Operator 1 selects
// item 0, which is "Contendo" in TF_PesquisaGlobal2 but "Iniciado" in TF_PesquisaGlobal5, because
// each passes its own operator order.
void TF_PesquisaColunas::SelecionaPadroes(int DefaultField, int DefaultOperator)
{
    ComboBox1->SetItemIndex(DefaultField - 1);
    ComboBox2->SetItemIndex(DefaultOperator - 1);
}

void TF_PesquisaColunas::AplicaCondicao(const QStringList &base)
{
    // The column must be one of the result's; it is written as the server names it.
    const int i = ColunaDaLista(nomesCampos(*Query), ComboBox1->Text());
    // An empty box, or a text that is no column of the result, ends here, before the SQL has been
    // touched.
    if (i < 0)
        throw Exception(QStringLiteral("Selecione um campo disponível!"));
    const Field &campo = Query->Fields(i);
    const ModoCaixa modo = RadioMaiuscula->isChecked()   ? ModoCaixa::Maiusculas
                           : RadioMinuscula->isChecked() ? ModoCaixa::Minusculas
                                                         : ModoCaixa::Identico;
    // Name and type are taken from the field before the statement is replaced, and text columns
    // are told apart from the others for the way the value is compared.
    const QString linha = CondicaoPesquisa(NomeColunaServidor(campo), campoTexto(campo), modo, ComboBox2->Text(),
                                           Word_Search->Text());
    // The new condition takes the place of the one between the markers, so repeated searches do
    // not pile up.
    Query->SQL.Assign(SubstituiCondicao(base, linha));
}

int TF_PesquisaColunas::Pesquisa()
{
    HourglassCursor cursor;
    // Starts from the query's current lines, which include a sort set by a title click. The query
    // must still hold its fields here, because the column is checked against them.
    AplicaCondicao(Query->SQL.Lines());
    Query->Open();
    return Query->RecordCount();
}

void TF_PesquisaColunas::FocoInicial(int Tag)
{
    if (Tag == 1) {
        Word_Search->setFocus();
        // Selected so that typing replaces a text left in the box by an earlier use of the dialog.
        Word_Search->selectAll();
    } else {
        DBGrid1->View()->setFocus();
    }
}

// With no row found the dialog simply stays open on an empty grid. With several, Abort leaves the
// calling handler as well, so this has to be the last step of a search and nothing placed after it
// would run.
void TF_PesquisaColunas::TrataLinhasEncontradas(int linhas)
{
    if (linhas == 1) {
        B_OK->Click();
    } else if (linhas > 1) {
        Query->First();
        throw Abort();
    }
}

void TF_PesquisaColunas::DBGrid1TitleClick(DBGridColumn *Column)
{
    HourglassCursor cursor;
    Field *campo = Column ? Column->GetField() : nullptr;
    if (!campo)
        return;
    // Works on the current lines too, so a condition set by the last search is part of the text
    // being sorted.
    Query->SQL.Assign(OrdenaPorMarcadores(Query->SQL.Lines(), NomeColunaServidor(*campo), RegraMarcadorWhere::Nunca));
    Query->Open();
}

// --- TF_PesquisaGlobal2 ----------------------------------------------------------------

TF_PesquisaGlobal2_Class::TF_PesquisaGlobal2_Class(QWidget *Owner)
    : TF_PesquisaColunas(Owner, {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                 "=", "<", "<=", ">", ">=", "<>"},
                         true)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal2"));
    B_Pesquisa = new SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    Panel1->layout()->addWidget(B_Pesquisa);
    BotaoPesquisa = B_Pesquisa;
    // Enter in the grid picks the row.
    PopupMenu *grade = new PopupMenu(this, QStringLiteral("PopupMenuGrade"));
    // The grid gets its own Enter because the search menu is registered for the whole panel in
    // this dialog (the `true` passed to the base).
    RegisterMenu(grade, DBGrid1);
    grade->Add(QStringLiteral("OKGrade1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
               [this](QObject *) { B_OK->Click(); });
}

// The query is opened before PreencheColunas, which reads its fields. With pgSingle the panel, its
// button and F3 are switched off and the boxes are left unfilled, as nothing will read them.
Variant TF_PesquisaGlobal2_Class::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       pgStyle Style)
{
    Query->Close();
    // The wrapping supplies the marker lines that later searches and title sorts write between.
    Query->SQL.Assign(EnvolvePesquisa(SQL));
    Query->Open();
    const bool pesquisa = Style == pgWordSearch;
    B_Pesquisa->setVisible(pesquisa);
    Panel1->setVisible(pesquisa);
    Pesquisar1->SetEnabled(pesquisa);
    if (pesquisa) {
        PreencheColunas({});
        SelecionaPadroes(DefaultField, DefaultOperator);
    }
    return ExecutaPesquisa(ResultField);
}

void TF_PesquisaGlobal2_Class::FormShow(QObject *Sender)
{
    TF_PesquisaColunas::FormShow(Sender);
    // isVisibleTo asks whether the box would show once the form does, so the answer does not
    // depend on the form being on the screen yet.
    if (Word_Search->isVisibleTo(this))
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2_Class::B_PesquisaClick(QObject *)
{
    // The number of rows is not used: even a single hit stays in the grid until the user picks it,
    // unlike in TF_PesquisaGlobal5.
    Pesquisa();
}

// --- TF_PesquisaGlobal5 ----------------------------------------------------------------

TF_PesquisaGlobal5_Class::TF_PesquisaGlobal5_Class(QWidget *Owner)
    : TF_PesquisaColunas(Owner, {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                 "=", "<", "<=", ">", ">=", "<>"})
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal5"));
    B_Localiza = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                                    QStringLiteral("Localiza um registro"));
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    B_Localiza->SetEnabled(false);
    BotaoPesquisa = B_Localiza;
    Pesquisar1->SetCaption(QStringLiteral("&Localizar"));
    Localizar1->SetCaption(QStringLiteral("Localizar"));
    // The button starts disabled and follows the box, so an empty text offers no search.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &t) { B_Localiza->SetEnabled(!t.isEmpty()); });
    // ROWID columns are neither shown nor offered for searching.
    Query->AfterOpen += [](DataSet &d) {
        // Tied to the opening itself, so it also covers the reopenings made by a search or a title
        // sort. A result without ROWID is left alone.
        if (Field *f = d.FindField(QStringLiteral("ROWID")))
            f->SetVisible(false);
    };
}

Variant TF_PesquisaGlobal5_Class::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       pgStyle Style, const QString &OrderField)
{
    Query->Close();
    Query->SQL.Assign(EnvolvePesquisa(SQL, OrderField));
    Query->Open();
    DBGrid1->RefreshLayout();
    const bool pesquisa = Style == pgWordSearch;
    B_Localiza->setVisible(pesquisa);
    Panel1->setVisible(pesquisa);
    Pesquisar1->SetEnabled(pesquisa);
    // Set before the dialog is shown, because FormShow passes it to FocoInicial.
    Tag = pesquisa ? 1 : 0;
    if (pesquisa) {
        PreencheColunas({});
        SelecionaPadroes(DefaultField, DefaultOperator);
        // Removed only after the defaults are set, so DefaultField still counts ROWID. With ROWID,
        // CODIGO, NOME and DefaultField 3, NOME is selected at index 2 and stays selected at index
        // 1 afterwards. The match ignores case.
        const int rowid = ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString);
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);
    }
    return ExecutaPesquisa(ResultField);
}

void TF_PesquisaGlobal5_Class::FormShow(QObject *Sender)
{
    TF_PesquisaColunas::FormShow(Sender);
    FocoInicial(Tag);
}

void TF_PesquisaGlobal5_Class::B_LocalizaClick(QObject *)
{
    TrataLinhasEncontradas(Pesquisa());
}

// --- AlternaOrdemGrid --------------------------------------------------------------------

void AlternaOrdemGrid(DBGrid *Grid, DBGridColumn *Column)
{
    HourglassCursor cursor;
    // A grid over another kind of dataset, such as a memory table, gives null here and the click
    // has no effect.
    auto *q = Grid ? dynamic_cast<::Query *>(Grid->GetDataSet()) : nullptr;
    Field *campo = Column ? Column->GetField() : nullptr;
    if (!q || !campo)
        return;
    const QString texto = q->SQL.Text();
    // Taken before the text changes and put back after each SetText, so the reopened statement
    // runs with the values the list had.
    const ParametrosSalvos parametros = SalvaParametros(*q);
    q->SQL.SetText(AlternaOrdemTexto(texto, NomeColunaServidor(*campo)));
    RestauraParametros(*q, parametros);
    try {
        q->Close();
        q->Open();
    } catch (const std::exception &) {
        // The old text and its values are restored and opened before Abort, so the grid shows its
        // former rows and the caller's handler stops without a second message.
        Dialogs::MessageDlg(QStringLiteral("Erro no filtro!"), MsgDlgType::Error, mbOK);
        q->SQL.SetText(texto);
        RestauraParametros(*q, parametros);
        q->Close();
        q->Open();
        throw Abort();
    }
}
