/*
 * Maintains the certificates of one owner row, over whichever table, key, owner column and
 * sequence a TabelaCND names. ListaCND builds the query, the grid with its buttons and menu, and
 * one record window; buttons, menu entries and double click all end in the same three click
 * methods, which run their work through Opera. The query's events fill in a new row and refuse an
 * incomplete one before it is posted. CNDCliente, at the end, ties the list to the customer window
 * by supplying the customer's code and the customer's save as callbacks.
 */
#include "entities/core/U_Entidade2_Cliente_CND.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;

// ListaCND keeps a reference to this description, so it has to outlive the list; the
// function-local static does.
const TabelaCND &TabelaCNDCliente()
{
    // PerguntaExclui is left out and stays null, so btnExcluiCNDClick takes the branch without a
    // question of its own.
    static const TabelaCND t{"KAVRO_FIN.CLIENTE_CND", "ID_CLIENTE_CND", "CODIGO_CLIENTE", "KAVRO_FIN.SQ_CLIENTE_CND"};
    return t;
}

namespace {

// The table's statements: the modify and the delete find the row by every
// column as it was read.
ComandosRegistro comandos(const TabelaCND &t)
{
    const QString tabela = QLatin1String(t.Tabela);
    const QString chave = QLatin1String(t.Chave);
    const QString dono = QLatin1String(t.Dono);
    // The two names are replaced in one call and each appears twice. For the customer the first
    // condition reads ID_CLIENTE_CND = :OLD_ID_CLIENTE_CND.
    const QString onde = QStringLiteral("\n WHERE %1 = :OLD_%1\n   AND %2 = :OLD_%2\n   AND NUMERO = :OLD_NUMERO"
                                        "\n   AND PROTOCOLO = :OLD_PROTOCOLO\n   AND DATA_VALIDADE = :OLD_DATA_VALIDADE")
                             .arg(chave, dono);
    ComandosRegistro c;
    c.Insere = QStringLiteral("INSERT INTO %1\n       (%2, %3, NUMERO, PROTOCOLO, DATA_VALIDADE)\nVALUES (:%2, :%3, "
                              ":NUMERO, :PROTOCOLO, :DATA_VALIDADE)")
                   .arg(tabela, chave, dono);
    // SET takes the new values and WHERE the ones read. With NUMERO changed from 10 to 11, the
    // statement writes 11 and looks for the row that still holds 10.
    c.Altera = QStringLiteral("UPDATE %1\n   SET %2 = :%2,\n       %3 = :%3,\n       NUMERO = :NUMERO,\n       PROTOCOLO = "
                              ":PROTOCOLO,\n       DATA_VALIDADE = :DATA_VALIDADE")
                   .arg(tabela, chave, dono)
               + onde;
    c.Exclui = QStringLiteral("DELETE FROM %1").arg(tabela) + onde;
    return c;
}

} // namespace

// --- The record window -------------------------------------------------------------------------

TF_Entidade2_Cliente_CND::TF_Entidade2_Cliente_CND(const TabelaCND &Tabela, QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Cliente_CND"));
    SetCaption(QStringLiteral("Certidão de Negatividade de Débitos"));
    Panel *p = Client();
    // The key column differs by role, hence the bound name comes from Tabela. The field is
    // disabled because the key is drawn from the sequence in qryCNDAfterInsert.
    edtCodigo = Campo(p, QStringLiteral("edtCodigo"), QStringLiteral("Código"), QLatin1String(Tabela.Chave));
    edtCodigo->setEnabled(false);
    edtNome = Campo(p, QStringLiteral("edtNome"), QStringLiteral("Número"), QStringLiteral("NUMERO"));
    edtProtocolo = Campo(p, QStringLiteral("edtProtocolo"), QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO"));
    edtDataValidade = Campo<DBDateEdit>(p, QStringLiteral("edtDataValidade"), QStringLiteral("Data Validade"),
                                        QStringLiteral("DATA_VALIDADE"));
    // edtCodigo is disabled and cannot take the focus, so tabbing begins at the number.
    FirstTabField = edtNome;
}

// --- The list ----------------------------------------------------------------------------------

ListaCND::ListaCND(Panel *Pai, Form &Janela, const TabelaCND &Tabela, std::function<Variant()> Dono,
                   std::function<bool()> AntesDoFilho)
    : QObject(&Janela), janela_(Janela), tabela_(Tabela), dono_(std::move(Dono)), antesDoFilho_(std::move(AntesDoFilho)),
      upd_(std::make_unique<UpdateSQL>())
{
    setObjectName(QStringLiteral("ListaCND"));
    qryCND = new Query(QStringLiteral("Data_Base"), this);
    qryCND->setObjectName(QStringLiteral("qryCND"));
    // The latest validity comes first; certificates with the same date are ordered by descending
    // key, which keeps the order stable.
    qryCND->SQL.SetText(QStringLiteral("SELECT %1, %2, NUMERO, PROTOCOLO, DATA_VALIDADE\n  FROM %3\n WHERE %2 = :DONO\n "
                                       "ORDER BY DATA_VALIDADE DESC, %1 DESC")
                            .arg(QLatin1String(Tabela.Chave), QLatin1String(Tabela.Dono), QLatin1String(Tabela.Tabela)));
    // With cached updates a post stays in memory until it is applied, and these statements are
    // what applies it. That is why Opera also has to look for pending updates.
    comandos(Tabela).Aplica(*upd_);
    qryCND->SetUpdateObject(upd_.get());
    qryCND->SetCachedUpdates(true);
    qryCND->AfterInsert += [this](DataSet &q) { qryCNDAfterInsert(q); };
    qryCND->BeforePost += [this](DataSet &q) { qryCNDBeforePost(q); };

    grdCND = new DBGrid(Pai, QStringLiteral("grdCND"), qryCND);
    grdCND->AddColumn(QStringLiteral("NUMERO"), QStringLiteral("Número"), 160);
    grdCND->AddColumn(QStringLiteral("PROTOCOLO"), QStringLiteral("Protocolo"), 160);
    grdCND->AddColumn(QStringLiteral("DATA_VALIDADE"), QStringLiteral("Validade"), 100);
    // Rows are changed through the record window, not in the grid.
    grdCND->SetReadOnly(true);
    Pai->AddRow(grdCND);
    QWidget *barra = Barra(Pai);
    btnIncluirCND = Botao(barra, QStringLiteral("btnIncluirCND"), QStringLiteral("Inclui"), QStringLiteral("Inclui CND"));
    btnAlterarCND = Botao(barra, QStringLiteral("btnAlterarCND"), QStringLiteral("Altera"), QStringLiteral("Altera CND"));
    btnExcluiCND = Botao(barra, QStringLiteral("btnExcluiCND"), QStringLiteral("Exclui"), QStringLiteral("Exclui CND"));
    btnIncluirCND->OnClick = [this](QObject *) { btnIncluirCNDClick(); };
    btnAlterarCND->OnClick = [this](QObject *) { btnAlterarCNDClick(); };
    btnExcluiCND->OnClick = [this](QObject *) { btnExcluiCNDClick(); };
    auto *menu = new PopupMenu(&Janela, QStringLiteral("PopupMenu_grdCND"));
    menu->Add(QStringLiteral("Adiciona_grdCND"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
              [this](QObject *) { btnIncluirCNDClick(); });
    menu->Add(QStringLiteral("Modifica_grdCND"), QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return),
              [this](QObject *) { btnAlterarCNDClick(); });
    menu->Add(QStringLiteral("Exclui_grdCND"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *) { btnExcluiCNDClick(); });
    MenuDaGrade(&Janela, menu, grdCND);
    // The menu and buttons rely on the check inside btnAlterarCNDClick; a double click on an empty
    // grid stops here, before Opera would save the owner.
    grdCND->OnDblClick = [this](QObject *) {
        if (qryCND->Active() && !qryCND->IsEmpty())
            btnAlterarCNDClick();
    };
    Detalhe = new TF_Entidade2_Cliente_CND(Tabela, &Janela);
}

ListaCND::~ListaCND() = default;

// The owner is asked for at each opening, so the list follows the record the window shows at that
// moment.
void ListaCND::Abre()
{
    qryCND->Close();
    qryCND->ParamByName(QStringLiteral("DONO")).SetValue(dono_());
    qryCND->Open();
}

// Only the buttons follow Editavel; the grid stays enabled so that the certificates can still be
// browsed.
void ListaCND::Habilita(bool Editavel)
{
    grdCND->setEnabled(true);
    grdCND->SetReadOnly(true);
    for (SpeedButton *b : {btnIncluirCND, btnAlterarCND, btnExcluiCND})
        b->setEnabled(Editavel);
}

// Runs as soon as the row is inserted. The sequence number is spent even when the user then
// cancels, so gaps in the keys are normal.
void ListaCND::qryCNDAfterInsert(DataSet &q)
{
    q.FieldByName(QLatin1String(tabela_.Chave)).SetValue(RetornaProximoSequencial(QLatin1String(tabela_.Sequencia)));
    q.FieldByName(QLatin1String(tabela_.Dono)).SetValue(dono_());
    // Thirty days from the server's date, not the workstation's: 10 March proposes 9 April.
    q.FieldByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(RetornaDataHoraServidor().date() + 30);
}

void ListaCND::qryCNDBeforePost(DataSet &q)
{
    // Shows the message, moves to the field when it can take the focus, and leaves by exception,
    // so the first failed check ends the validation.
    const auto recusa = [](const char *mensagem, QWidget *campo) {
        Dialogs::MessageDlg(QString::fromUtf8(mensagem), MsgDlgType::Warning, mbOK);
        if (campo && !campo->hasFocus() && campo->isEnabled() && campo->isVisible())
            FocaControle(campo);
        // The user has already been told, and Opera swallows Abort without a second message.
        throw Abort();
    };
    // Trimmed, so a number made of blanks counts as missing.
    if (q.FieldByName(QStringLiteral("NUMERO")).AsString().trimmed().isEmpty())
        recusa("ATENÇÃO! É necessário informar o Número da CND, por favor verifique.", Detalhe->edtNome);
    if (q.FieldByName(QStringLiteral("PROTOCOLO")).AsString().trimmed().isEmpty())
        recusa("ATENÇÃO! É necessário informar o Número da Protocolo, por favor verifique.", Detalhe->edtProtocolo);
    const Field &validade = q.FieldByName(QStringLiteral("DATA_VALIDADE"));
    // Only absence is refused: null, or a value not later than an empty DateTime. A date already
    // past is accepted.
    if (validade.IsNull() || validade.AsDateTime() <= DateTime())
        recusa("ATENÇÃO! É necessário informar a Data de Validade, por favor verifique.", Detalhe->edtDataValidade);
}

// The save-first rule, then the operation; its errors are shown and what it
// left unsaved is dropped.
void ListaCND::Opera(const std::function<void()> &Operacao)
{
    // A refused or failed save of the owner ends the operation before the list is touched.
    if (!antesDoFilho_())
        return;
    // The save may have changed the owner's code, for instance on a new record, so the query is
    // reopened when its parameter no longer matches.
    if (!qryCND->Active() || qryCND->ParamByName(QStringLiteral("DONO")).Value() != dono_())
        Abre();
    try {
        Operacao();
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        Application::HandleException(&janela_, e);
    }
    // Two different leftovers: a row still being edited is cancelled first, then a row that was
    // posted but not applied. After a failed write the state may be browse while the update is
    // still pending.
    if (qryCND->State() == DataSetState::Edit || qryCND->State() == DataSetState::Insert)
        qryCND->Cancel();
    if (qryCND->UpdatesPending())
        qryCND->CancelUpdates();
}

void ListaCND::btnIncluirCNDClick()
{
    // The menu shortcuts call this directly, so the button's state is tested here too.
    if (btnIncluirCND->isEnabled())
        Opera([this] { Detalhe->NovoRegistro(qryCND); });
}

void ListaCND::btnAlterarCNDClick()
{
    if (btnAlterarCND->isEnabled())
        Opera([this] {
            // Tested inside the operation because Opera may have reopened the query for another
            // owner.
            if (!qryCND->IsEmpty())
                Detalhe->AlteraRegistro(qryCND);
        });
}

void ListaCND::btnExcluiCNDClick()
{
    if (btnExcluiCND->isEnabled())
        Opera([this] {
            if (qryCND->IsEmpty())
                return;
            if (!tabela_.PerguntaExclui) {
                Detalhe->ExcluiRegistro(qryCND);
                return;
            }
            // A role with its own question asks it here and hands the answer Yes on with the
            // delete.
            if (Dialogs::MessageBox(QString::fromUtf8(tabela_.PerguntaExclui), QStringLiteral("Mensagem"), MsgDlgType::Confirmation,
                                    mbYesNo)
                == ModalResult::Yes)
                Detalhe->ExcluiRegistro(qryCND, false, ModalResult::Yes);
        });
}

// --- The customer's tab ------------------------------------------------------------------------

namespace {

class CNDCliente : public ParteCliente
{
public:
    explicit CNDCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
    {
        setObjectName(QStringLiteral("CNDCliente"));
        // Both callbacks are evaluated when the list needs them, so they see the customer current
        // at that time, not the one at construction.
        lista = new ListaCND(Janela.Aba(AbaCliente::CND), Janela, TabelaCNDCliente(), [this] { return CodigoCliente(); },
                             [this] { return GravaAntesDoFilho(); });
    }
    void Abre() override { lista->Abre(); }
    void Habilita(bool Editavel) override { lista->Habilita(Editavel); }
    ListaCND *lista;
};

} // namespace

void CriaCNDCliente(TF_Entidade2_Cliente &Janela)
{
    new CNDCliente(Janela);
}
