/*
 * Runs the modal windows that insert, change, view and delete one record. In the main family an
 * opening method points MainTable at the caller's query, rebinds the controls, prepares the record
 * and shows the window; Grava then posts, applies and commits in one transaction. FormClose asks
 * about unsaved changes. Viewing and a missing update right both switch controls off and record
 * their former state, so the same window can serve the next opening. A simpler window, driven by a
 * mode letter, works on a plain dataset without that transaction, and the last class sets up
 * buttons and menus of its own.
 */
#include "foundation/forms/U_DetailGrid.h"

#include "foundation/forms/Direitos.h"
#include "foundation/forms/U_Controles.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractSpinBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// A null dataset counts as not editing, so CancelaPendente can be called while no table is set.
bool editando(const DataSet *ds)
{
    return ds && (ds->State() == DataSetState::Edit || ds->State() == DataSetState::Insert);
}

// Null is accepted and refused like any control that cannot take focus. isVisible is false while a
// parent is hidden, so a control on a tab page that is not showing is refused as well.
bool podeFocar(QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

Database &bancoDe(Query *q)
{
    // emTransacao calls this before its try block, so without a database the exception leaves the
    // record as it is and `desfaz` does not run.
    Database *db = q->GetDatabase();
    if (!db)
        throw Exception(QStringLiteral("Banco de dados da consulta não encontrado"));
    return *db;
}

// Runs `trabalho` in the database's transaction (started here unless one is
// active) and commits whatever transaction is active at its end. On failure
// `desfaz` restores the records and the error goes on. A transaction started
// here is rolled back; one the caller already had open (a parent window's
// work, stored by the save-first rule but not yet committed) only loses what
// `trabalho` did: the work goes back to a savepoint taken before it, so a
// refused record never silently discards the parent's rows.
void emTransacao(Query *q, const std::function<void()> &trabalho, const std::function<void()> &desfaz)
{
    static const QString ponto = QStringLiteral("grava_detalhe");
    Database &db = bancoDe(q);
    // Read before anything is started: further down InTransaction is true in both cases and can no
    // longer tell the caller's transaction from one begun here.
    const bool doChamador = db.InTransaction();
    if (doChamador)
        db.ExecuteDirect(QStringLiteral("SAVEPOINT ") + ponto);
    else
        db.StartTransaction();
    try {
        trabalho();
        // The work may have ended the transaction itself, for instance in an OnCommit hook, so the
        // state is asked again. A savepoint is no transaction of its own: this commit also stores
        // what the caller had pending.
        if (db.InTransaction())
            db.Commit();
    } catch (...) {
        if (db.InTransaction()) {
            // Stays false when the transaction was started here or when the savepoint no longer
            // exists, and then the whole transaction is rolled back. Once true, the caller's
            // transaction stays open with its earlier work in it.
            bool voltouAoPonto = false;
            if (doChamador) {
                try {
                    db.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT ") + ponto);
                    voltouAoPonto = true;
                } catch (const std::exception &) {
                    // The savepoint went with a commit inside the work: nothing of the caller's is left to keep.
                }
            }
            if (!voltouAoPonto) {
                try {
                    db.Rollback();
                } catch (const std::exception &) {
                    // The connection is gone: the first error is the one to show.
                }
            }
        }
        // The records are restored after the database has been rolled back. A std::exception from
        // `desfaz` is swallowed, so the bare throw below passes on the error that made the work
        // fail.
        try {
            desfaz();
        } catch (const std::exception &) {
        }
        throw;
    }
}

} // namespace

TF_DetailGridBase::TF_DetailGridBase(QWidget *Owner, Geracao geracao) : TF_Global_Form(Owner), geracao_(geracao)
{
    const bool g5 = geracao == Geracao::G5;
    B_Novo = AddButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                       g5 ? QStringLiteral("Gravar e inserir um registro") : QStringLiteral("Grava e insere um novo registro"));
    B_Grava = AddButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                        g5 ? QStringLiteral("Gravar e fechar a tela") : QStringLiteral("Grava e fecha a tela"));
    B_Sair = AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                       g5 ? QStringLiteral("Fechar a janela") : QStringLiteral("Fechar a tela"));
    B_Novo->OnClick = [this](QObject *s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject *s) { B_SairClick(s); };

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    // The menu items press the buttons instead of calling the handlers, so a shortcut and its
    // button share one path, including an OnClick that was replaced later.
    Novo1 = PopupMenu1->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                            [this](QObject *) { B_Novo->Click(); });
    Grava1 = PopupMenu1->Add(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                             [this](QObject *) { B_Grava->Click(); });
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject *) { B_Sair->Click(); });
    // The child grids' menu: a descendant registers it for its grid
    // (RegisterMenu(PopupMenu2, grid)) and gives the items their handlers.
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->Add(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->Add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                g5 ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = PopupMenu2->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControlMemoKeeps;
}

void TF_DetailGridBase::FormCreate(QObject *Sender)
{
    TF_Global_Form::FormCreate(Sender);
    // Empty defaults; a descendant's own hooks (set in its constructor) stay.
    if (!OnCommit)
        OnCommit = [](int) {};
    if (!OnCancel)
        OnCancel = [] {};
    // Only G5 falls back on the control that is active at creation, and only when no first field
    // was named. A G2 window without a FirstTabField gets no focus from FormShow below.
    if (geracao_ == Geracao::G5 && !FirstTabField)
        FirstTabField = ActiveControl();
}

void TF_DetailGridBase::FormShow(QObject *Sender)
{
    TF_Global_Form::FormShow(Sender);
    if (podeFocar(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGridBase::FormActivate(QObject *Sender)
{
    TF_Global_Form::FormActivate(Sender);
    // Both switches wait for activation because the opening methods only set flags before
    // ShowModal. TornaSomenteLeitura clears its flag and so runs once per opening; Visualizacao
    // stays true for the whole view, so its branch runs again on each activation.
    if (SaveObjectsNow)
        TornaSomenteLeitura();
    if (Visualizacao)
        AplicaVisualizacao();
}

void TF_DetailGridBase::AplicaVisualizacao()
{
    // Without this, a second pass would record the hidden and read-only states as the ones to go
    // back to, and the window would stay locked after the view.
    DesfazVisualizacao(); // a second activation of the same view
    // Each change records how to undo it: the window serves the next opening
    // (a change after a view) as it was.
    auto guarda = [this](QObject *o, std::function<void()> desfaz) {
        // The QPointer turns null when its object is destroyed, so an undo step for a control
        // deleted during the view is skipped instead of reaching freed memory.
        desfazVisualizacao_.push_back([o = QPointer<QObject>(o), desfaz = std::move(desfaz)] {
            if (o)
                desfaz();
        });
    };
    for (SpeedButton *b : {B_Novo, B_Grava}) {
        guarda(b, [b, v = b->Visible()] { b->SetVisible(v); });
        b->SetVisible(false);
    }
    for (MenuItem *m : {Novo1, Grava1, Adiciona1, Modifica1, Exclui1}) {
        guarda(m, [m, e = m->Enabled(), v = m->Visible()] {
            m->SetEnabled(e);
            m->SetVisible(v);
        });
        m->SetEnabled(false);
        m->SetVisible(false);
    }
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->window() != this || SoLeitura(w))
            continue; // a window of its own that this one owns, or a control that only reads
        const bool dados = dynamic_cast<DataControl *>(w) || qobject_cast<DBGrid *>(w);
        // The edit classes are tested before `dados`, so plain edits are locked along with
        // data-aware ones. Read-only leaves them enabled, and their text can still be selected and
        // copied.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            guarda(e, [e, r = e->isReadOnly()] { e->setReadOnly(r); });
            e->setReadOnly(true);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            guarda(m, [m, r = m->isReadOnly()] { m->setReadOnly(r); });
            m->setReadOnly(true);
        } else if (auto *n = qobject_cast<QAbstractSpinBox *>(w)) {
            guarda(n, [n, r = n->isReadOnly()] { n->setReadOnly(r); });
            n->setReadOnly(true);
        } else if (!dados) {
            // From here on only data controls and grids are touched; a panel, a label or a plain
            // check box keeps its state.
            continue;
        } else if (auto *g = qobject_cast<DBGrid *>(w)) {
            guarda(g, [g, r = g->ReadOnly()] { g->SetReadOnly(r); });
            g->SetReadOnly(true);
        } else if (auto *c = dynamic_cast<DataChoiceControl *>(w)) {
            // A choice control gets both the ReadOnly flag and the disabled state, so both former
            // values are kept and put back together.
            guarda(w, [c, w, r = c->ReadOnly, e = w->isEnabled()] {
                c->ReadOnly = r;
                w->setEnabled(e);
            });
            c->ReadOnly = true;
            w->setEnabled(false);
        }
    }
    // Every button but "Sair" may write ("Gerar Parcelas", "Inativar", a
    // child grid's "Adiciona" ...): a view does not show it, unless the
    // window marked it as one that only reads (a history, a preview).
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        // isHidden is true only for a button that was itself hidden, not for one on a tab page
        // that is not showing, so buttons on the other pages are caught too. As hidden ones are
        // passed over, the undo step can simply show the button again.
        if (b->window() != this || b == B_Sair || b->isHidden() || SoLeitura(b))
            continue;
        // Check boxes and radio buttons are QAbstractButtons as well; they are neither of these
        // two classes and stay on the screen.
        if (!qobject_cast<SpeedButton *>(b) && !qobject_cast<QPushButton *>(b))
            continue;
        guarda(b, [b] { b->setVisible(true); });
        b->setVisible(false);
    }
    ToolBar1->Relayout();
}

void MarcaSoLeitura(QWidget *Controle)
{
    // The mark is a dynamic property on the widget itself, so it needs no list and goes away with
    // the control. AplicaVisualizacao reads it at activation, so it has to be set before the view
    // opens.
    Controle->setProperty("valtrinoSoLeitura", true);
}

bool SoLeitura(const QWidget *Controle)
{
    // A control that was never marked has no such property, which reads as false: it is treated as
    // one that may write.
    return Controle->property("valtrinoSoLeitura").toBool();
}

void TF_DetailGridBase::DesfazVisualizacao()
{
    // Undone from the newest step to the oldest, so that an object recorded twice ends in its
    // earliest state. Clearing the list makes a second call do nothing, which AplicaVisualizacao
    // relies on at a first activation.
    for (auto it = desfazVisualizacao_.rbegin(); it != desfazVisualizacao_.rend(); ++it)
        (*it)();
    desfazVisualizacao_.clear();
}

void TF_DetailGridBase::LeDireitos()
{
    // The flags are assigned only after the read succeeded; if it throws, the window keeps the
    // rights of the previous opening.
    const DireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGridBase::CancelaPendente()
{
    if (editando(MainTable))
        MainTable->Cancel();
}

void TF_DetailGridBase::VinculaControles(Query *anterior)
{
    // The controls of this window only: a small window it owns (a child that
    // is a window of its own) binds its controls to its own dataset.
    const std::function<void(QWidget *)> vincula = [&](QWidget *pai) {
        // Walks direct children and recurses by hand, because stopping at a child that is a window
        // must also leave out everything below it; findChildren would go through.
        for (QObject *o : pai->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow())
                continue;
            auto *c = dynamic_cast<DataControl *>(w);
            // Only controls bound to nothing or to the previous table move to the new one. With
            // MainTable going from A to B, a control on A is rebound to B under the same field
            // name, while a lookup on C keeps C. MainTable must therefore be replaced before the
            // call and the old table passed in.
            if (c && (!c->GetDataSet() || c->GetDataSet() == anterior) && c->GetDataSet() != MainTable)
                c->DataLink().Bind(MainTable, c->DataField());
            vincula(w);
        }
    };
    vincula(this);
}

void TF_DetailGridBase::NovoRegistro(Query *MTable)
{
    LeDireitos(); // the list keeps "&Novo" off without the insert right
    // Gives back the buttons, menu items and grids that an earlier opening without the update
    // right switched off.
    RestauraObjetos();
    Query *anterior = MainTable;
    MainTable = MTable;
    VinculaControles(anterior);
    SaveObjectsNow = false;
    // The record enters the insert state before the window shows, so the show handlers already
    // find a new record to fill.
    Novo();
    ShowModal();
    // ShowModal has returned, so a record still in edit or insert state was not saved and is
    // dropped. This covers the closings for which FormClose asks nothing.
    CancelaPendente();
}

void TF_DetailGridBase::AlteraRegistro(Query *MTable)
{
    Query *anterior = MainTable;
    MainTable = MTable;
    VinculaControles(anterior);
    LeDireitos();
    // An earlier read-only opening left the show handler switched off; it is brought back before
    // this window shows.
    if (!OnShowAssigned && haveSaved_)
        OnShowAssigned = showHandlerSaved_;
    // Only a request: the objects are switched off in FormActivate. The record still enters the
    // edit state below, and without the update right FormClose skips the save question, so
    // CancelaPendente discards what was typed.
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    CancelaPendente();
}

void TF_DetailGridBase::ConsultaRegistro(Query *MTable)
{
    Query *anterior = MainTable;
    MainTable = MTable;
    VinculaControles(anterior);
    SpeedButton *botoes[] = {B_Grava, B_Novo};
    MenuItem *itens[] = {Grava1, Novo1};
    // The order matters, as the restoring lines below read these values by index: 0 and 1 are the
    // buttons B_Grava and B_Novo, 2 and 3 their menu items.
    const bool antes[] = {B_Grava->Enabled(), B_Novo->Enabled(), Grava1->Enabled(), Novo1->Enabled()};
    for (SpeedButton *b : botoes)
        b->SetEnabled(false);
    for (MenuItem *i : itens)
        i->SetEnabled(false);
    MostraVisualizacao();
    const bool g5 = geracao_ == Geracao::G5;
    // G5 puts back the state found on entry, while G2 turns all four on whatever they were. With
    // B_Novo disabled before the view, G5 leaves it disabled and G2 enables it.
    B_Grava->SetEnabled(!g5 || antes[0]);
    B_Novo->SetEnabled(!g5 || antes[1]);
    Grava1->SetEnabled(!g5 || antes[2]);
    Novo1->SetEnabled(!g5 || antes[3]);
}

ModalResult TF_DetailGridBase::MostraVisualizacao()
{
    // Restores in its destructor, so the window is also unlocked when ShowModal throws.
    // std::exchange sets the flag before the window opens and keeps the former value, so a view
    // started inside another leaves the outer one marked as a view.
    struct Restaura {
        TF_DetailGridBase *janela;
        bool antes;
        ~Restaura()
        {
            janela->DesfazVisualizacao();
            janela->Visualizacao = antes;
        }
    } restaura{this, std::exchange(Visualizacao, true)};
    return ShowModal();
}

void TF_DetailGridBase::Novo()
{
    MainTable->Insert();
}

void TF_DetailGridBase::Altera()
{
    // Does nothing unless the record is in browse state. As the undo step of Grava it matters
    // where Post succeeded and a later step failed: the record is then back in browse and is
    // reopened for editing. If Post itself failed, the record is still being edited and stays so.
    if (MainTable && MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
}

void TF_DetailGridBase::Cancela()
{
    // The open edit is dropped first, then the changes already posted to the cache. MainTable must
    // be set here, as only the first of the two steps accepts null.
    CancelaPendente();
    MainTable->CancelUpdates();
    if (OnCancel)
        OnCancel(); // what the window keeps beside the record goes too
}

void TF_DetailGridBase::Grava()
{
    // G2 runs the pending exit handler here, on every save. G5 does it in the button handlers and
    // in FormClose, before they get this far, so the handler does not run twice.
    if (geracao_ == Geracao::G2)
        ExecutaOnExit();
    emTransacao(
        MainTable,
        [this] {
            // Post moves the edited record into the cache, ApplyUpdates sends the cache to the
            // database, and the hook comes last but still inside the transaction: an exception
            // from OnCommit undoes the record too. The hook gets 0 for a save and 1 for a delete.
            MainTable->Post();
            MainTable->ApplyUpdates();
            if (OnCommit)
                OnCommit(0);
        },
        [this] { Altera(); });
    // Reached only when the transaction went through. After a failure the exception skips this
    // line, so the cached changes are still there for another try.
    MainTable->CommitUpdates();
}

void TF_DetailGridBase::ExcluiRegistroBase(Query *MTable, bool Pergunta, ModalResult Retorno)
{
    // When a question is asked, its answer replaces Retorno; otherwise Retorno is the caller's
    // answer. Passing false and Yes deletes without asking, and false with No does nothing.
    if (Pergunta)
        Retorno = Dialogs::MessageDlg(TextoExcluir(), MsgDlgType::Confirmation, mbYesNo);
    if (Retorno != ModalResult::Yes)
        return;
    Query *anterior = MainTable;
    MainTable = MTable;
    VinculaControles(anterior);
    // Unlike a save, a failed delete is undone with Cancela, which drops the cached deletion and
    // calls OnCancel, instead of reopening the record for editing.
    emTransacao(
        MainTable,
        [this] {
            MainTable->Delete();
            MainTable->ApplyUpdates();
            if (OnCommit)
                OnCommit(1);
        },
        [this] { Cancela(); });
    MainTable->CommitUpdates();
}

void TF_DetailGridBase::B_NovoClick(QObject *)
{
    if (geracao_ == Geracao::G5)
        ExecutaOnExit();
    // An exception from the save leaves here, so no new record is started over one that was
    // refused. DoShow afterwards gives the new record the same show handling as a fresh opening.
    Grava();
    Novo();
    DoShow();
}

void TF_DetailGridBase::B_GravaClick(QObject *)
{
    if (geracao_ == Geracao::G5)
        ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGridBase::B_SairClick(QObject *)
{
    Close();
}

void TF_DetailGridBase::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Global_Form::FormClose(Sender, Action);
    if (MainTable && Visualizacao) {
        // A view saves nothing: what a show handler wrote goes.
        CancelaPendente();
        return;
    }
    // Without the update right there is no question; the method that opened the window cancels the
    // pending record after ShowModal.
    if (!MainTable || NO_Update)
        return;
    // Text still being typed has to reach its field first, or the comparison with the old values
    // below would miss it and the window would close without asking.
    if (geracao_ == Geracao::G5 && editando(MainTable))
        ExecutaOnExit();
    // Changes can sit in the cache or still in the current record, so both are checked. A new
    // record that holds nothing but its defaults counts as unchanged and closes without a
    // question.
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || VerificaRegistroAlterado(MainTable)))
        return;
    switch (Dialogs::MessageDlg(TextoGravar(), MsgDlgType::Confirmation, mbYesNoCancel)) {
    case ModalResult::Yes:
        Grava(); // a failure keeps the window open
        break;
    case ModalResult::No:
        Cancela();
        break;
    // Any answer other than yes or no keeps the window open with the record as it is.
    default:
        Action = CloseAction::None;
        break;
    }
}

// Takes the exit handler off the active control, lets the loss of focus write the text to its
// field, then calls the handler directly. An exception from the handler thus reaches the caller
// and stops the save or the close. In a G2 window a control that is not data-aware is left alone.
void TF_DetailGridBase::ExecutaOnExit()
{
    QWidget *c = ActiveControl();
    auto *eventos = dynamic_cast<EditEvents *>(c);
    const bool dataAware = eventos && dynamic_cast<DataControl *>(c);
    NotifyEvent h;
    if (dataAware) {
        h = eventos->OnExit;
        eventos->OnExit = nullptr;
        DefocusControl(); // the text reaches its field without the handler
    } else if (geracao_ == Geracao::G5) {
        DefocusControl();
    }
    // Used on both the normal and the failing path. The handler goes back on the control before
    // the focus does, and the focus returns only if the control can still take it, since the
    // handler may have disabled or hidden it.
    auto devolve = [&] {
        if (dataAware)
            eventos->OnExit = h;
        if ((dataAware || geracao_ == Geracao::G5) && podeFocar(c))
            c->setFocus(Qt::OtherFocusReason);
    };
    try {
        if (h)
            h(c);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

QString TF_DetailGridBase::TextoExcluir() const
{
    return QStringLiteral("Deseja excluir registro?");
}

QString TF_DetailGridBase::TextoGravar() const
{
    return QStringLiteral("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGridBase::TornaSomenteLeitura()
{
    Show(); // to the front
    // A second read-only opening before the next new record would otherwise
    // record the states the first one switched off, and the new record
    // would find every button off for good.
    const bool showSaved = haveSaved_ ? showHandlerSaved_ : OnShowAssigned;
    RestauraObjetos();
    showHandlerSaved_ = showSaved;
    haveSaved_ = true;
    OnShowAssigned = false;
    // Only "&Sair" and its menu item stay active; fields stay editable but
    // nothing can be saved, and the close question is not asked.
    const QList<QObject *> componentes = findChildren<QObject *>();
    for (QObject *o : componentes) {
        // The exact class name is compared, and the static casts rest on it; a descendant that
        // reports a class name of its own is not switched off.
        const QString classe = QString::fromLatin1(o->metaObject()->className());
        if (classe == QLatin1String("SpeedButton") && o != B_Sair) {
            auto *b = static_cast<SpeedButton *>(o);
            savedObjects_.push_back({o, classe, b->Enabled(), false});
            b->SetEnabled(false);
        } else if (classe == QLatin1String("MenuItem") && o != Sair1) {
            auto *m = static_cast<MenuItem *>(o);
            savedObjects_.push_back({o, classe, m->Enabled(), false});
            m->SetEnabled(false);
        } else if (classe == QLatin1String("DBGrid")) {
            auto *g = static_cast<DBGrid *>(o);
            // Each entry keeps the one state that applies to its class: enabled for buttons and
            // menu items, read-only for grids. The other value is a filler that RestauraObjetos
            // does not read.
            savedObjects_.push_back({o, classe, true, g->ReadOnly()});
            g->SetReadOnly(true);
        }
    }
    // Cleared so that the next activation of the same opening does not repeat all this.
    SaveObjectsNow = false;
}

void TF_DetailGridBase::RestauraObjetos()
{
    if (haveSaved_)
        OnShowAssigned = showHandlerSaved_;
    for (const SavedObject &s : savedObjects_) {
        // The object was destroyed since it was recorded, so there is nothing to give back.
        if (!s.objeto)
            continue;
        if (s.classe == QLatin1String("SpeedButton"))
            static_cast<SpeedButton *>(s.objeto.data())->SetEnabled(s.enabled);
        else if (s.classe == QLatin1String("MenuItem"))
            static_cast<MenuItem *>(s.objeto.data())->SetEnabled(s.enabled);
        else if (s.classe == QLatin1String("DBGrid"))
            static_cast<DBGrid *>(s.objeto.data())->SetReadOnly(s.readOnly);
    }
    savedObjects_.clear();
    haveSaved_ = false;
}

TF_DetailGrid2::TF_DetailGrid2(QWidget *Owner) : TF_DetailGridBase(Owner, Geracao::G2) {}

void TF_DetailGrid2::ExcluiRegistro(Query *MTable)
{
    // The question is on, so the Yes passed here is overwritten by the user's answer.
    ExcluiRegistroBase(MTable, true, ModalResult::Yes);
}

TF_DetailGrid5::TF_DetailGrid5(QWidget *Owner) : TF_DetailGridBase(Owner, Geracao::G5)
{
    siLang_F_DetailGrid5 = new TranslationTable(this, QStringLiteral("siLang_F_DetailGrid5"));
    struct Legenda {
        const char *componente, *pt, *es, *en;
    };
    // The names must match the components the base constructor created. B_Grava, Grava1 and
    // Modifica1 have no entry here and so get no translation from this table.
    static const Legenda legendas[] = {
        {"B_Novo", "&Novo", "&Nuevo", "&New"},          {"Novo1", "&Novo", "&Nuevo", "&New"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},         {"Sair1", "&Sair", "&Salir", "E&xit"},
        {"Adiciona1", "&Adiciona", "&Añade", "&Adds"}, {"Exclui1", "&Exclui", "&Borra", "&Delete"},
    };
    for (const Legenda &l : legendas)
        siLang_F_DetailGrid5->AddCaption(QString::fromUtf8(l.componente), QString::fromUtf8(l.pt),
                                         QString::fromUtf8(l.es), QString::fromUtf8(l.en));
    siLang_F_DetailGrid5->AddString(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
                                    QStringLiteral("Desea borrar el registro?"), QStringLiteral("Do you delete record?"));
    siLang_F_DetailGrid5->AddString(QStringLiteral("IDS_1"), QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                    QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?"));
    // Applied last, once all captions and strings are in the table.
    siLang_F_DetailGrid5->Apply();
}

void TF_DetailGrid5::Novo()
{
    TF_DetailGridBase::Novo();
}

void TF_DetailGrid5::Grava()
{
    TF_DetailGridBase::Grava();
}

void TF_DetailGrid5::ExcluiRegistro(Query *MTable, bool Pergunta, ModalResult Retorno)
{
    ExcluiRegistroBase(MTable, Pergunta, Retorno);
}

void TF_DetailGrid5::CliqueTitulo(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column, RegraMarcadorWhere::SemOrderBy);
}

QString TF_DetailGrid5::TextoExcluir() const
{
    return siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_0"));
}

QString TF_DetailGrid5::TextoGravar() const
{
    return siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_1"));
}

TF_Detail_Grid::TF_Detail_Grid(QWidget *Owner) : Form(Owner)
{
    Panel_ToolBar = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_OK = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject *s) { B_CancelaClick(s); };
    SetCaption(QStringLiteral("Inserir o nome"));
    // Leaves a title bar with the system menu and a close button, without minimise or maximise
    // buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControlMemoKeeps;
}

void TF_Detail_Grid::abre(QChar modo, DataSet *tabela)
{
    // Mode and table must be in place before ShowModal, because FormActivate reads both to prepare
    // the record: N inserts, A edits, C only shows.
    operation = modo;
    MainTable = tabela;
    ShowModal();
}

void TF_Detail_Grid::NovoRegistro(DataSet *CurrentTable)
{
    abre(QLatin1Char('N'), CurrentTable);
}

void TF_Detail_Grid::AlteraRegistro(DataSet *CurrentTable)
{
    abre(QLatin1Char('A'), CurrentTable);
}

void TF_Detail_Grid::ConsultaRegistro(DataSet *CurrentTable)
{
    abre(QLatin1Char('C'), CurrentTable);
}

void TF_Detail_Grid::focaPrimeiro()
{
    if (podeFocar(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_Detail_Grid::FormActivate(QObject *Sender)
{
    Form::FormActivate(Sender);
    // Until OK is pressed, closing counts as giving up; this resets what the previous opening left
    // behind.
    press_ok = false;
    if (!MainTable) {
        Dialogs::MessageDlg(QStringLiteral("Procedimento inválido de ativação do formulário."), MsgDlgType::Error, mbOK);
        Close();
        return;
    }
    // Controls switched off by an earlier view come back for the other modes.
    const QList<QWidget *> controles = Client()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Only controls carrying the mark are enabled again, so one that was disabled for another
    // reason stays off.
    for (QWidget *w : controles)
        if (w->property("valtrino_view_disabled").toBool()) {
            w->setEnabled(true);
            w->setProperty("valtrino_view_disabled", false);
        }
    if (operation == QLatin1Char('A')) {
        MainTable->Edit();
        focaPrimeiro();
    } else if (operation == QLatin1Char('N')) {
        MainTable->Insert();
        focaPrimeiro();
    } else if (operation == QLatin1Char('C')) {
        // Labels and other controls that take no focus are left enabled and are not greyed. Those
        // already disabled get no mark, so the next opening does not switch them on.
        for (QWidget *w : controles)
            if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setEnabled(false);
                w->setProperty("valtrino_view_disabled", true);
            }
        B_OK->SetEnabled(true);
    }
}

void TF_Detail_Grid::B_OKClick(QObject *)
{
    // The text being typed reaches its field before the post (the tool-bar
    // button takes no focus from the edit).
    DefocusControl();
    press_ok = true;
    // A view has nothing to post, so OK just closes it.
    if (operation == QLatin1Char('C')) {
        Close();
        return;
    }
    MainTable->Post();
    // Only a Query is refreshed after the post; any other dataset is left as it stands.
    if (auto *q = dynamic_cast<Query *>(MainTable))
        q->Refresh();
    // A change ends with the window closing, while an insert goes straight on to another new
    // record. Entering three records therefore takes three OKs and one close.
    if (operation == QLatin1Char('A')) {
        Close();
    } else {
        MainTable->Insert();
        focaPrimeiro();
    }
}

void TF_Detail_Grid::B_CancelaClick(QObject *)
{
    if (MainTable)
        MainTable->Cancel();
    Close();
}

void TF_Detail_Grid::FormClose(QObject *Sender, CloseAction &Action)
{
    Form::FormClose(Sender, Action);
    // The title bar's close button does not set press_ok, so it takes the same way as the cancel
    // button and drops the open edit.
    if (!press_ok)
        B_CancelaClick(this);
    // The next new row started after an OK is not kept when the window closes.
    else if (editando(MainTable))
        MainTable->Cancel();
}

TCF_DetailGrid7::TCF_DetailGrid7(QWidget *Owner) : TCF_Global_Form7(Owner)
{
    B_Novo = AddButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Gravar e inserir um registro"));
    B_Grava = AddButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"));
    B_Sair = AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Novo->OnClick = [this](QObject *s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject *s) { B_SairClick(s); };
    Detail_PopupMenu = new PopupMenu(this, QStringLiteral("Detail_PopupMenu"));
    RegisterMenu(Detail_PopupMenu);
    // The handlers behind these two items press the buttons, so the shortcuts do the same as a
    // click.
    Novo1 = Detail_PopupMenu->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                  [this](QObject *s) { B_Novo2Click(s); });
    Grava1 = Detail_PopupMenu->Add(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                   [this](QObject *s) { B_Grava2Click(s); });
    Sair1 = Detail_PopupMenu->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    Child_PopupMenu = new PopupMenu(this, QStringLiteral("Child_PopupMenu"));
    // The child menu uses Ctrl with each key, so none of its shortcuts collides with those of the
    // window's own menu, where plain Insert means a new record.
    Adiciona1 = Child_PopupMenu->Add(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = Child_PopupMenu->Add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Return));
    Exclui1 = Child_PopupMenu->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TCF_DetailGrid7::B_NovoClick(QObject *)
{
    DoShow(); // saves nothing
}

void TCF_DetailGrid7::B_Novo2Click(QObject *)
{
    B_Novo->Click();
}

void TCF_DetailGrid7::B_Grava2Click(QObject *)
{
    B_Grava->Click();
}

void TCF_DetailGrid7::B_SairClick(QObject *)
{
    Close();
}
