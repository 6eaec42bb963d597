/*
 * Builds the common window of record lists: a toolbar, a context menu that clicks the same
 * buttons, and two descendants with different ways to filter and sort. On showing, a list reads
 * the user's rights, opens MainTable and sets its buttons from them. TF_EntryGrid2 keeps the
 * statement found at show time as the base for its filters and remembers the last criterion, order
 * and extra condition as text. TF_EntryGrid5 keeps its criteria in a memory table instead and
 * switches its buttons again whenever the rows change. Filtering and title clicks end by rewriting
 * or reopening the query, so MainTable, or MainTableFiltro in TF_EntryGrid2, must be set before
 * the window is shown.
 */
#include "foundation/forms/U_EntryGrid.h"

#include "foundation/forms/Direitos.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/U_KAVRO.h"
#include "foundation/TextoSQL.h"
#include "foundation/reports/U_Listagem.h"
#include "foundation/lookups/C_FiltroGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QRegularExpression>

#include <utility>

namespace {

// The click goes through a member pointer on w, so a virtual handler reaches the descendant's
// override even though the button is wired in the base constructor.
SpeedButton *botao(TF_EntryGridBase *w, const QString &name, const QString &caption, const QString &hint,
                   void (TF_EntryGridBase::*handler)(QObject *))
{
    SpeedButton *b = w->AddButton(name, caption, hint);
    b->OnClick = [w, handler](QObject *s) { (w->*handler)(s); };
    return b;
}

// The item holds no logic of its own: it clicks b, so menu, shortcut and toolbar share one
// handler. The button must therefore exist before its item, which fixes the order in the
// constructor.
MenuItem *item(PopupMenu *menu, const QString &name, const QString &caption, const QKeySequence &key, SpeedButton *b)
{
    return menu->Add(name, caption, key, [b](QObject *) { b->Click(); });
}

// A column name given by the window's own code, checked before it reaches SQL.
void verificaNomeColuna(const Query &q, const QString &nome)
{
    // The name is concatenated into the statement because a column cannot be a bound parameter. It
    // must look like a plain identifier and also be a field of the query: "ID_BANCO" passes the
    // pattern, while "1D" or "A B" is refused before the field lookup.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!identificador.match(nome).hasMatch() || !q.FindField(nome))
        throw Exception(QStringLiteral("Coluna inválida para atualização: %1").arg(nome));
}

} // namespace

TF_EntryGridBase::TF_EntryGridBase(QWidget *Owner) : TF_Global_Form(Owner)
{
    B_Novo = botao(this, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"),
                   &TF_EntryGridBase::B_NovoClick);
    B_Altera = botao(this, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                     QStringLiteral("Altera o registro corrente"), &TF_EntryGridBase::B_AlteraClick);
    B_Exclui = botao(this, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                     QStringLiteral("Exclui o registro corrente"), &TF_EntryGridBase::B_ExcluiClick);
    B_Filtro = botao(this, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"),
                     &TF_EntryGridBase::B_FiltroClick);
    B_Print = botao(this, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                    QStringLiteral("Imprime relatório de conferência"), &TF_EntryGridBase::B_PrintClick);
    B_Sair = AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->OnClick = [this](QObject *s) { B_SairClick(s); };

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    Novo1 = item(PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = item(PopupMenu1, QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                   QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = item(PopupMenu1, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                   QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    Filtro1 = item(PopupMenu1, QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                   B_Filtro);
    Imprime1 = item(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                    QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    Sair1 = item(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    // Esc closes the list too, as it closes its record windows (a key of
    // its own: the context menu keeps showing Alt+F4).
    auto *teclas = new PopupMenu(this, QStringLiteral("TeclasLista"));
    teclas->Add(QStringLiteral("Sair2"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape), [this](QObject *) {
        // A window that hides or disables B_Sair is not closed by Esc either.
        if (B_Sair->isEnabled() && B_Sair->isVisible())
            B_Sair->Click();
    });
    RegisterMenu(teclas);
}

void TF_EntryGridBase::FormCreate(QObject *Sender)
{
    TF_Global_Form::FormCreate(Sender);
    // Set only after the inherited creation has finished, so the flag never announces a half-built
    // list.
    FormularioListaCriado = true;
}

void TF_EntryGridBase::FormDestroy(QObject *Sender)
{
    TF_Global_Form::FormDestroy(Sender);
    if (MainTable)
        MainTable->Close();
}

void TF_EntryGridBase::B_SairClick(QObject *)
{
    Close();
}

// Empty defaults: a list that offers the operation supplies its own handler, and a click on one it
// leaves alone does nothing.
void TF_EntryGridBase::B_NovoClick(QObject *) {}
void TF_EntryGridBase::B_AlteraClick(QObject *) {}
void TF_EntryGridBase::B_ExcluiClick(QObject *) {}
void TF_EntryGridBase::B_FiltroClick(QObject *) {}

// Prints the rows of Grid under a title made of the text from Listagem() followed by the window
// caption. Without a grid there is nothing to list and the click is ignored.
void TF_EntryGridBase::B_PrintClick(QObject *)
{
    if (!Grid)
        return;
    const auto [geracao, titulo] = Listagem();
    ImprimeListagemGrade(geracao, titulo + Caption(), *Grid);
}

// The flags are negative: true means the right is missing. They are a copy taken at show time, so
// a right changed while the list is open counts only from the next reading.
void TF_EntryGridBase::LeDireitos()
{
    const DireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// Copies the button states to the menu items, so it has to run after every change to the buttons.
// Novo, Altera, Exclui and Imprime are covered; Filtro and Sair are not touched.
void TF_EntryGridBase::SincronizaMenu()
{
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

TF_EntryGrid2::TF_EntryGrid2(QWidget *Owner) : TF_EntryGridBase(Owner)
{
    // Nothing in this class switches printing on again, so a list that prints must enable B_Print
    // itself.
    B_Print->SetEnabled(false);
    Permissoes1 = PopupMenu1->Add(QStringLiteral("Permissoes1"), QStringLiteral("Permissões"));
    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControlNoGridStep;
}

void TF_EntryGrid2::FormShow(QObject *Sender)
{
    TF_EntryGridBase::FormShow(Sender);
    // A window may filter a query other than the one it opens; when it names none, both are the
    // same.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // This text is the base of every filter and of AtualizaValueFields, so it is taken here,
    // before the dialog can rewrite the statement.
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
    Application::ProcessMessages();
    LeDireitos();
    B_Novo->SetEnabled(!NO_Insert);
    // Without the update right the record still opens, read-only.
    B_Altera->SetCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    if (MainTable)
        MainTable->Open();
}

void TF_EntryGrid2::B_FiltroClick(QObject *Sender)
{
    TF_EntryGridBase::B_FiltroClick(Sender);
    // Passes the last hidden condition along, so a filter chosen by the user narrows the rows
    // within it instead of dropping it.
    filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao)
{
    // Applies the condition through the same dialog code but with Oculto set, which also makes the
    // condition the one later filters keep.
    filtra(true, Condicao);
}

// Maps upper-case field names to the captions of the grids that show Dados: a column on "Nome"
// titled " Cliente " gives NOME -> "Cliente". Blank captions and columns without a field are left
// out, and when two columns share a field the one visited last wins.
QHash<QString, QString> LegendasDasColunas(const QWidget *Janela, const DataSet *Dados)
{
    QHash<QString, QString> legendas;
    for (const DBGrid *grade : Janela->findChildren<DBGrid *>()) {
        if (grade->GetDataSet() != Dados)
            continue;
        for (const DBGridColumn *coluna : grade->Columns()) {
            const QString legenda = coluna->Caption.trimmed();
            if (!legenda.isEmpty() && !coluna->FieldName.isEmpty())
                legendas.insert(coluna->FieldName.toUpper(), legenda);
        }
    }
    return legendas;
}

TF_EntryGridBase::LegendasFiltro TF_EntryGridBase::LegendasDoFiltro(const DataSet *Dados)
{
    LegendasFiltro l;
    l.Legendas = LegendasDasColunas(this, Dados);
    // Comes after the grid captions, so the window's own preparation finds them already in place.
    PreparaFiltro(l);
    return l;
}

void AcrescentaLegendasDoDetalhe(TF_EntryGridBase::LegendasFiltro &Filtro, const QWidget *Detalhe)
{
    QHash<QString, QString> legendas = LegendasDosControles(Detalhe);
    // Inserting the list's captions second lets them replace the detail's for the same field, so
    // the filter uses the words the user sees in the grid.
    legendas.insert(Filtro.Legendas);
    Filtro.Legendas = legendas;
    Filtro.SomenteColunasComLegenda = true;
}

void TF_EntryGrid2::filtra(bool Oculto, const QString &CondicaoExtra)
{
    if (!MainTableFiltro)
        return;
    const QString atual = MainTableFiltro->SQL.Text();
    auto *dialogo = Form::CreateForm<TF_FiltroGlobal_Class>(this);
    QString novo, memo, ordem, extra;
    ParametrosSalvos parametros;
    try {
        // Each run starts from the initial statement, not the current one, so a new criterion
        // replaces the previous one instead of piling up on it. The previous criterion and order
        // are handed over separately as the dialog's starting values.
        dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        const LegendasFiltro legendas = LegendasDoFiltro(MainTableFiltro);
        dialogo->Legendas = legendas.Legendas;
        dialogo->SomenteColunasComLegenda = legendas.SomenteColunasComLegenda;
        dialogo->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
        dialogo->CONDICAO_EXTRA = CondicaoExtra;
        dialogo->SetOrdemCommaText(ULTIMO_ORDER_BY_Filtro);
        novo = dialogo->Filtro(MainTableFiltro, Oculto);
        // Everything needed later is taken out of the dialog here, because it is freed before the
        // query is changed. The exchange leaves the dialog with an empty set of values.
        parametros = std::exchange(dialogo->ParametersValues, {});
        memo = dialogo->MemoWhere->Text();
        ordem = dialogo->OrdemCommaText();
        extra = dialogo->CONDICAO_EXTRA;
    } catch (...) {
        dialogo->Free();
        throw;
    }
    dialogo->Free();
    if (novo.compare(atual, Qt::CaseInsensitive) == 0)
        return;
    ULTIMO_CRITERIO_Filtro = memo;
    ULTIMO_ORDER_BY_Filtro = ordem;
    // Only a hidden run may change the remembered condition; a run with the dialog shown merely
    // received it.
    if (Oculto)
        ULTIMA_CONDICAO_EXTRA = extra;
    HourglassCursor cursor;
    MainTableFiltro->SQL.SetText(novo);
    // The values belong to the parameters of the new text, so they go in after SetText and before
    // Open.
    RestauraParametros(*MainTableFiltro, parametros);
    // The clerk's condition stays in the list's statement: every later run
    // of it keeps the time limit.
    LimitaCondicaoLivre(*MainTableFiltro, !CondicaoFiltro(memo, extra).isEmpty());
    MainTableFiltro->Open();
}

void OrdenaGridPorColuna(DBGrid *, DBGridColumn *Column)
{
    HourglassCursor cursor;
    const auto [q, nome] = ColunaDoTitulo(Column);
    if (!q)
        return;
    q->SQL.Assign(OrdenaTextoPorColuna(q->SQL.Text(), nome));
    q->Open();
    // The function receives no window, so it finds the list through the query's owner. Remembering
    // the column there makes the next filter start with the order now on screen; a query that is
    // not the list's filtered one leaves it alone.
    if (auto *lista = qobject_cast<TF_EntryGrid2 *>(q->parent()); lista && lista->MainTableFiltro == q)
        lista->ULTIMO_ORDER_BY_Filtro = NomeEntreAspas(nome);
}

void TF_EntryGrid2::OnCliqueTitulo(DBGridColumn *Column)
{
    HourglassCursor cursor;
    const auto [q, nome] = ColunaDoTitulo(Column);
    if (!q)
        return;
    const QString texto = q->SQL.Text();
    // The new direction is worked out from the statement itself, so the text must be read before
    // it is replaced. The remembered order below keeps the column name only, without the
    // direction.
    q->SQL.Assign(OrdenaTextoPorColuna(texto, nome, DirecaoAlternada(texto, nome)));
    q->Open();
    if (q == MainTableFiltro)
        ULTIMO_ORDER_BY_Filtro = NomeEntreAspas(nome);
}

// Refreshes the current row on screen from the database without reopening the list, which would
// lose the user's place. It reads the row by its key, then writes the values into MainTable's
// cache through an update that changes nothing in the database. It needs an open table with a
// current row, and FormShow must have run, since SQL_INICIAL_Filtro is filled there.
void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return;
    verificaNomeColuna(*MainTable, pChaveUnica);
    // The current row is rewritten in the cache only: a statement made of a
    // comment accepts the change without writing to the database.
    UpdateSQL semAtualizacao;
    semAtualizacao.ModifySQL.Add(QStringLiteral("/* somente a linha da tela */"));
    UpdateSQL *original = MainTable->UpdateObject();

    Query atual(QStringLiteral("Data_Base"));
    // Wrapping the initial statement lets the key condition be added whatever WHERE it already
    // has. The user's filter is not part of it, so a row that no longer meets the filter is still
    // found.
    atual.SQL.Add(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" ) X"));
    atual.SQL.Add(QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    // The key condition comes last, so the inner parameters keep their positions: with one inner
    // parameter, index 0 takes type and value from MainTable's parameter 0 and index 1 is the key.
    // This relies on MainTable's statement starting with the same parameters in the same order.
    for (int i = 0; i < atual.ParamCount(); ++i) {
        Param &p = atual.Params(i);
        if (p.Name().compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0)
            p.SetValue(MainTable->FieldByName(pChaveUnica).Value());
        else if (i < MainTable->ParamCount()) {
            p.SetDataType(MainTable->Params(i).DataType());
            p.SetValue(MainTable->Params(i).Value());
        }
    }
    atual.Open();
    // The row is gone or no longer belongs to the list: the screen keeps its old values.
    if (atual.IsEmpty())
        return;
    MainTable->SetUpdateObject(&semAtualizacao);
    try {
        MainTable->Edit();
        // Fields are paired by position, not by name, so both statements must return their columns
        // in the same order. The shorter one sets the limit: with 5 fields against 4, only indexes
        // 0 to 3 are written.
        for (int i = 0; i < MainTable->FieldCount() && i < atual.FieldCount(); ++i)
            MainTable->Fields(i).SetValue(atual.Fields(i).Value());
        MainTable->Post();
        MainTable->ApplyUpdates();
        MainTable->CommitUpdates();
    } catch (...) {
        // semAtualizacao is a local object, so the original must be back before the exception
        // leaves, or MainTable would keep pointing at a destroyed one.
        MainTable->SetUpdateObject(original);
        throw;
    }
    MainTable->SetUpdateObject(original);
}

TF_EntryGrid5::TF_EntryGrid5(QWidget *Owner) : TF_EntryGridBase(Owner)
{
    // The criteria table gets its structure here because FormShow opens it and the filter copies
    // rows into and out of it.
    Q_Criterio_Filtro2 = new MemTable(this);
    TF_FiltroGlobal2_Class::CriaTabelaCriterios(*Q_Criterio_Filtro2);
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    B_Localiza = ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                     QStringLiteral("Localiza um registro"), B_Filtro);
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    B_Pesquisa_Principal = ToolBar1->AddButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                               QStringLiteral("Localiza um registro"), B_Filtro);
    B_Pesquisa_Principal->hide();
    EnterKeyRule = EnterRule::NextControl; // acts only where a descendant turns KeyPreview on

    siLang_F_EntryGrid5 = new TranslationTable(this, QStringLiteral("siLang_F_EntryGrid5"));
    struct Legenda {
        const char *componente, *pt, *es, *en;
    };
    // Captions are matched by component name. A button and its menu item have separate rows, so a
    // changed text has to be changed in both.
    static const Legenda legendas[] = {
        {"B_Novo", "&Novo", "&Nuevo", "&New"},         {"Novo1", "&Novo", "&Nuevo", "&New"},
        {"B_Altera", "&Altera", "&Edita", "&Edit"},    {"Altera1", "&Altera", "&Edita", "&Edit"},
        {"B_Exclui", "&Exclui", "&Borra", "&Delete"},  {"Exclui1", "&Exclui", "&Borra", "&Delete"},
        {"B_Filtro", "&Filtro", "&Filtro", "&Filter"}, {"Filtro1", "&Filtro", "&Filtro", "&Filter"},
        {"B_Localiza", "&Localiza", "En&contra", "&Find"},
        {"B_Print", "&Imprime", "&Imprime", "&Print"}, {"Imprime1", "&Imprime", "&Imprime", "&Print"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},        {"Sair1", "&Sair", "&Salir", "E&xit"},
    };
    for (const Legenda &l : legendas)
        siLang_F_EntryGrid5->AddCaption(QString::fromUtf8(l.componente), QString::fromUtf8(l.pt),
                                        QString::fromUtf8(l.es), QString::fromUtf8(l.en));
    siLang_F_EntryGrid5->AddString(QStringLiteral("IDS_0"), QStringLiteral("Listagem "), QStringLiteral("Listado"),
                                   QStringLiteral("Report"));
    // Comes last, when all the captions and strings are registered.
    siLang_F_EntryGrid5->Apply();
}

// A descendant calls this before adding its own query handlers, so that they find the buttons
// already updated. Null leaves the list without a table, and the row buttons then stay off.
void TF_EntryGrid5::SetMainTable(Query *Query)
{
    MainTable = Query;
    if (!Query)
        return;
    // The buttons follow the rows; the window's own handlers are added after these.
    auto ativa = [this](DataSet &) { Ativa_Desativa_Botoes(); };
    Query->AfterOpen.Add(this, ativa);
    Query->AfterPost.Add(this, ativa);
    Query->AfterDelete.Add(this, ativa);
}

void TF_EntryGrid5::FormShow(QObject *Sender)
{
    TF_EntryGridBase::FormShow(Sender);
    Q_Criterio_Filtro2->Close();
    Q_Criterio_Filtro2->Open();
    Application::ProcessMessages();
    LeDireitos();
    if (MainTable)
        MainTable->Open();
    // Without a MainTable no query event ever sets the buttons, so this call gives them their
    // first state from the rights just read.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_EntryGridBase::FormClose(Sender, Action);
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::B_FiltroClick(QObject *Sender)
{
    TF_EntryGridBase::B_FiltroClick(Sender);
    if (!MainTable)
        return;
    auto *F_FiltroGlobal2 = Form::CreateForm<TF_FiltroGlobal2_Class>(this);
    try {
        const LegendasFiltro legendas = LegendasDoFiltro(MainTable);
        F_FiltroGlobal2->Legendas = legendas.Legendas;
        F_FiltroGlobal2->SomenteColunasComLegenda = legendas.SomenteColunasComLegenda;
        // The dialog works on a copy of the criteria. They are copied back only after OK, so a
        // cancelled dialog leaves the list's last accepted criteria as they were.
        CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
        F_FiltroGlobal2->Filtro(MainTable);
        if (F_FiltroGlobal2->OK)
            CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    } catch (...) {
        F_FiltroGlobal2->Free();
        throw;
    }
    F_FiltroGlobal2->Free();
}

void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    DefocusControl();
}

void TF_EntryGrid5::CliqueTitulo(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column, RegraMarcadorWhere::Ausente);
}

void TF_EntryGrid5::CliqueTituloCxGrid(DBGrid *pGrid, DBGridColumn *)
{
    // The sort follows the grid's focused column; the column passed in is ignored.
    DBGridColumn *coluna = pGrid ? pGrid->FocusedColumn() : nullptr;
    if (!coluna)
        return;
    // The arrow on the title holds the state: no arrow sorts ascending, an ascending arrow turns
    // to descending, and a descending one goes back to ascending.
    const bool desc = pGrid->ShowsSort(coluna, Qt::AscendingOrder);
    OrdenaPorTitulo(coluna, RegraMarcadorWhere::Ausente, desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // Set after the sort, so if that throws, the old arrow stays and the next click tries the same
    // direction again.
    pGrid->SetSortIndicator(coluna, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Novo depends on the right alone, the other buttons on a current row as well. With rows but no
// delete right, Altera and Imprime are on and Exclui is off; with an empty table all three are
// off. Altera ignores NO_Update because the record window opens read-only without that right.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->SetEnabled(!NO_Insert);
    const bool temLinha = MainTable && MainTable->Active() && !MainTable->IsEmpty();
    // A button the window has hidden keeps the state it was given, and SincronizaMenu then passes
    // that state on to its menu item.
    if (B_Altera->Visible())
        B_Altera->SetEnabled(temLinha);
    if (B_Exclui->Visible())
        B_Exclui->SetEnabled(temLinha && !NO_Delete);
    if (B_Print->Visible())
        B_Print->SetEnabled(temLinha);
    SincronizaMenu();
}
