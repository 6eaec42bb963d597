/*
 * Runs the look-up that can return several rows: the caller fills parametrosPesquisa and calls
 * Open, which gives the texts of one column, or no list after cancel or a failed opening. In
 * multiple mode the ticks are cached edits in the SEL column, collected by a walk over the rows
 * after OK. An activity column, when the result has one, adds a filter and colours the rows.
 * Showing the window already runs a search, and each search is rebuilt from the caller's
 * statement, so parametrosPesquisa must stay filled until Open has read its result; it is then
 * reset for the next caller.
 */
#include "foundation/lookups/C_PesquisaGlobal5Report.h"

#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QRadioButton>
#include <QTableView>

TF_PesquisaGlobal5Report_Class *TF_PesquisaGlobal5Report = nullptr;

namespace {

// Tick column of the multiple mode: 1 is ticked, 0 is not.
const QString SEL = QStringLiteral("SEL");

} // namespace

TF_PesquisaGlobal5Report_Class::TF_PesquisaGlobal5Report_Class(QWidget *Owner)
    : TF_PesquisaColunas(Owner, {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                 "=", "<", "<=", ">", ">=", "<>"})
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal5Report"));
    B_Localiza = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                                    QStringLiteral("Localiza um registro"));
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    B_Localiza->SetEnabled(false);
    BotaoPesquisa = B_Localiza;
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &t) { B_Localiza->SetEnabled(!t.isEmpty()); });

    pnlAtivo = new Panel(Panel1, QStringLiteral("pnlAtivo"));
    auto *la = new QHBoxLayout(pnlAtivo);
    la->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new CheckBox(pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
    chkInativos = new CheckBox(pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
    chkAtivos->SetChecked(true);
    la->addWidget(chkAtivos);
    la->addWidget(chkInativos);
    Panel1->layout()->addWidget(pnlAtivo);
    // Attached after the initial SetChecked, so building the window cannot start a search. From
    // then on a click on either box searches at once.
    chkAtivos->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    chkInativos->OnClick = [this](QObject *s) { B_LocalizaClick(s); };

    pnlMultiplasSelecao = new Panel(Client(), QStringLiteral("pnlMultiplasSelecao"));
    auto *lm = new QHBoxLayout(pnlMultiplasSelecao);
    lm->setContentsMargins(4, 2, 4, 2);
    auto botao = [this, lm](const QString &nome, const QString &legenda, const QString &dica,
                            void (TF_PesquisaGlobal5Report_Class::*h)(QObject *)) {
        auto *b = new SpeedButton(pnlMultiplasSelecao, nome, legenda, dica);
        // The member pointer is captured by value because the handler outlives this constructor.
        b->OnClick = [this, h](QObject *s) { (this->*h)(s); };
        lm->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botao(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Todos"),
                              QStringLiteral("Selecionar Todos"), &TF_PesquisaGlobal5Report_Class::b_SelecionarTodosClick);
    b_DesmarcarTodos = botao(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Nenhum"),
                             QStringLiteral("Desmarcar Todos"), &TF_PesquisaGlobal5Report_Class::b_DesmarcarTodosClick);
    b_InverterSelecao = botao(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter"),
                              QStringLiteral("Inverter Seleção"), &TF_PesquisaGlobal5Report_Class::b_InverterSelecaoClick);
    lm->addStretch();
    Client()->AddRow(pnlMultiplasSelecao);
    DBGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Replaces the base's double click, which only presses OK: in multiple mode the row has to be
    // ticked first.
    DBGrid1->OnDblClick = [this](QObject *s) { cxGrid1DBTableView1DblClick(s); };
    // Lets eventFilter see the space bar before the view handles it.
    DBGrid1->View()->installEventFilter(this);
    // The selected row in white on dark blue; inactive rows in red.
    QPalette cores = DBGrid1->View()->palette();
    cores.setColor(QPalette::Highlight, QColor(10, 36, 106));
    cores.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->View()->setPalette(cores);
    DBGrid1->OnRowTextColor = [this](int linha) {
        const Field *ativo = campoAtivo_.isEmpty() ? nullptr : Query->FindField(campoAtivo_);
        if (!ativo || !pnlAtivo->isVisibleTo(this))
            return QColor(Qt::black);
        // Only the text "1" counts as active, so a row with 0 is red. Without a visible activity
        // panel the rows stay black.
        return DBGrid1->Model()->ValueAt(linha, *ativo).toString() == QLatin1String("1") ? QColor(Qt::black)
                                                                                         : QColor(Qt::red);
    };
    // Ticks live in the cache; the query never writes.
    Query->SetCachedUpdates(true);
    LimpaParametros();
}

// The application object frees it at the unload: the reference goes with it.
TF_PesquisaGlobal5Report_Class::~TF_PesquisaGlobal5Report_Class()
{
    // Another instance being destroyed must not clear the reference to the one still in use.
    if (TF_PesquisaGlobal5Report == this)
        TF_PesquisaGlobal5Report = nullptr;
}

void TF_PesquisaGlobal5Report_Class::LimpaParametros()
{
    // A fresh object puts every option back to its default, so nothing one caller set reaches the
    // next.
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report_Class::MontaConsulta()
{
    // Opens the statement without a condition from the user, because Open needs the result's
    // fields to set up the panel and the column list.
    Query->Close();
    Query->SQL.Assign(EnvolvePesquisaRelatorio(parametrosPesquisa.Sql));
    Query->Open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report_Class::Open()
{
    // Stays without a value after cancel or failure. OK with nothing ticked gives an empty list
    // instead, so callers can tell the two apart, except that a lone row counts as picked.
    std::optional<QStringList> lista;
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla);
        // Only a guess from the text, and INATIVO matches as well. The name is confirmed below by
        // FindField: if the result has no ATIVO column, campoAtivo_ stays empty and the panel is
        // hidden.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        MontaConsulta();

        // The activity filter only on a column of the result.
        campoAtivo_.clear();
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty())
            if (Field *f = Query->FindField(parametrosPesquisa.nomeCampoAtivo.trimmed())) {
                campoAtivo_ = NomeColunaServidor(*f);
                f->SetVisible(false);
            }
        pnlAtivo->setVisible(!campoAtivo_.isEmpty());
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->SetEnabled(true);

        QStringList excluidas;
        if (!campoAtivo_.isEmpty())
            excluidas << parametrosPesquisa.nomeCampoAtivo.trimmed();
        if (multipla)
            excluidas << SEL;
        if (Field *sel = Query->FindField(SEL)) {
            // In single mode the tick column has no use and is hidden; in multiple mode it shows
            // without a title.
            sel->SetVisible(multipla);
            sel->SetDisplayLabel(QString());
        }
        // Comes after the visibility changes above, so the layout takes them into account.
        DBGrid1->RefreshLayout();
        PreencheColunas(excluidas);
        // Many columns: each as wide as its content; a few share the width.
        // SEL is still counted here: only the activity column has left.
        const bool comSel = multipla && Query->FindField(SEL);
        // Three searchable columns plus SEL make 4, so each fits its content; three without SEL
        // stay at 3 and share the width.
        const bool ajusta = ComboBox1->count() + (comSel ? 1 : 0) > 3;
        DBGrid1->View()->horizontalHeader()->setSectionResizeMode(ajusta ? QHeaderView::ResizeToContents
                                                                         : QHeaderView::Stretch);
        // Counts the entries left after the exclusions, not the columns of the statement. A text
        // that is no number becomes 0 and so index -1.
        SelecionaPadroes(parametrosPesquisa.DefaultField.toInt(), parametrosPesquisa.DefaultOperator.toInt());
        Tag = 1;

        if (ShowModal() == ModalResult::OK) {
            QStringList r;
            // Single mode subtracts 1, multiple mode uses the number as it is, which fits a result
            // with SEL in front: ResultField 1 reads Fields(0) in the first and Fields(1) in the
            // second.
            const int coluna = parametrosPesquisa.ResultField.toInt();
            if (multipla) {
                Query->CheckBrowseMode();
                Query->First();
                // A lone row is taken even without a tick, because TrataLinhasEncontradas presses
                // OK by itself when a search finds just one.
                if (Query->RecordCount() == 1) {
                    r << Query->Fields(coluna).AsString();
                } else {
                    for (; !Query->Eof(); Query->Next())
                        if (Query->FieldByName(SEL).AsInteger() == 1)
                            r << Query->Fields(coluna).AsString();
                }
            } else if (!Query->IsEmpty()) {
                // OK on an empty grid picks no row: no text rather than a blank one.
                r << Query->Fields(coluna - 1).AsString();
            }
            lista = r;
        }
        LimpaParametros();
        Query->Close();
    } catch (const std::exception &) {
        // An opening that fails is not shown: the caller gets no list.
        LimpaParametros();
        Query->Close();
    }
    return lista;
}

void TF_PesquisaGlobal5Report_Class::FormShow(QObject *Sender)
{
    TF_PesquisaColunas::FormShow(Sender);
    FocoInicial(Tag);
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
    // Has to come last: with several rows it leaves through Abort, and with one it presses OK
    // while the window is opening. Whatever text the search box holds takes part in this first
    // search.
    B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report_Class::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_PesquisaColunas::FormClose(Sender, Action);
    // After OK the parameters are kept, since Open still reads ResultField once the window has
    // closed.
    if (GetModalResult() != ModalResult::OK)
        LimpaParametros();
}

void TF_PesquisaGlobal5Report_Class::B_LocalizaClick(QObject *)
{
    // Neither box ticked would ask for no rows at all, so the grid keeps what it shows and the
    // user is told to choose.
    if (pnlAtivo->isVisibleTo(this) && !chkAtivos->Checked() && !chkInativos->Checked()) {
        Dialogs::MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                            MsgDlgType::Information, mbOK);
        return;
    }
    {
        HourglassCursor cursor;
        // Every search starts again from the caller's statement: ticks go.
        AplicaCondicao(EnvolvePesquisaRelatorio(parametrosPesquisa.Sql));
        if (pnlAtivo->isVisibleTo(this)) {
            // The filter is added after the last line, so it relies on the wrapped statement
            // ending inside its WHERE clause. Only "Ativos" adds "= 1", only "Inativos" adds "=
            // 0", and both together add an empty line, which filters nothing.
            const QString ativo = NomeOrdemInformado(campoAtivo_);
            if (chkAtivos->Checked() && !chkInativos->Checked())
                Query->SQL.Add(QStringLiteral(" AND ") + ativo + QStringLiteral(" = 1 "));
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                Query->SQL.Add(QStringLiteral(" AND ") + ativo + QStringLiteral(" = 0 "));
            else
                Query->SQL.Add(QString());
        }
        Query->Open();
    }
    // Outside the block above, so the hourglass is gone before the dialog closes or Abort is
    // thrown.
    TrataLinhasEncontradas(Query->RecordCount());
}

void TF_PesquisaGlobal5Report_Class::cxGrid1DBTableView1DblClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        // Sets the tick rather than toggling it, so a row already ticked stays in the result. Rows
        // ticked earlier are returned along with it.
        Query->FieldByName(SEL).SetAsInteger(1);
        Query->Post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report_Class::marca(Marca m)
{
    if (!Query->Active() || Query->IsEmpty() || !Query->FindField(SEL))
        return;
    // The walk moves the current row; the bookmark brings the user back to it, and the controls
    // are off meanwhile so the grid does not follow each step.
    const Bookmark atual = Query->GetBookmark();
    Query->DisableControls();
    try {
        for (Query->First(); !Query->Eof(); Query->Next()) {
            Field &sel = Query->FieldByName(SEL);
            // The inversion treats any non-zero value as ticked: 1, 0, 1 becomes 0, 1, 0. The
            // value is worked out before Edit.
            const int valor = m == Marca::Todos ? 1 : m == Marca::Nenhum ? 0 : (sel.AsInteger() != 0 ? 0 : 1);
            Query->Edit();
            sel.SetAsInteger(valor);
            Query->Post();
        }
    } catch (...) {
        // The controls must come back on this path too, or the grid would stay frozen after the
        // error.
        Query->EnableControls();
        throw;
    }
    Query->EnableControls();
    Query->GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report_Class::b_SelecionarTodosClick(QObject *)
{
    marca(Marca::Todos);
}

void TF_PesquisaGlobal5Report_Class::b_DesmarcarTodosClick(QObject *)
{
    marca(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report_Class::b_InverterSelecaoClick(QObject *)
{
    marca(Marca::Inverte);
}

// Does nothing in single mode, where no tick is read, so the space bar cannot change a row there.
void TF_PesquisaGlobal5Report_Class::AlternaMarcaLinha()
{
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !Query->Active() || Query->IsEmpty())
        return;
    Field &sel = Query->FieldByName(SEL);
    Query->Edit();
    sel.SetAsInteger(sel.AsInteger() != 0 ? 0 : 1);
    Query->Post();
}

bool TF_PesquisaGlobal5Report_Class::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->View() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // RunHandler carries the call because this runs from a Qt event and not from a control's
        // own handler. Returning true keeps the space from the view, in single mode as well.
        Application::RunHandler(DBGrid1, [this] { AlternaMarcaLinha(); });
        return true;
    }
    return TF_PesquisaColunas::eventFilter(watched, event);
}
