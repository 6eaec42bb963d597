/*
 * Builds two windows over the same instruction dataset: an editor for one line and a viewer for
 * its observation. In the editor, leaving the code field drives the rest: the code is looked up,
 * refused if unknown or not permitted to the user, and otherwise decides the description and how
 * the complement may be filled. The search button writes a code and then runs that same handler,
 * so both ways of choosing a kind obey one set of rules. The state left on the complement field
 * matters beyond this window, because the detail window tests it before posting the line.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/types/Exception.h"
#include "receivables/TituloReceberDetalheRegras.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <QApplication>

TF_Titulo_Receber_Novo_Detalhe_Instrucao *F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The detail window's instruction lines, which these windows edit and show.
Query *LinhasDeInstrucao()
{
    // Null while no detail window exists, so the result depends on the detail window having been
    // created first.
    return F_Titulo_Receber_Novo_Detalhe ? F_Titulo_Receber_Novo_Detalhe->Q_Instrucao : nullptr;
}

// Changes the background of this widget alone, using the application's own palette: Base gives the
// normal field look and Button the grey of a field that takes no input.
void Pinta(QWidget *w, QPalette::ColorRole Papel)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(Papel));
    w->setPalette(p);
}

} // namespace

TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"));
    SetCaption(S("Detalhes Instrução"));
    Panel *p = Client();
    AdrockDBDateTimeEdit1 = Campo<DBDateEdit>(p, S("AdrockDBDateTimeEdit1"), S("Data"), S("DATA"));
    DBEdit1 = Codigo(p, S("DBEdit1"), S("Instrução"), S("CODIGO_INSTRUCAO_COBRANCA"), S("DESCRICAO"));
    // Codigo names the description field after the code field, adding "_Descricao". It has to be
    // found under that name before the next line renames it, so the first argument of Codigo and
    // this lookup must change together.
    DBText3 = p->findChild<DBEdit *>(QStringLiteral("DBEdit1_Descricao"));
    DBText3->setObjectName(QStringLiteral("DBText3"));
    b_instrucao = BotaoDePesquisa(DBEdit1);
    b_instrucao->setObjectName(QStringLiteral("b_instrucao"));
    DBEdit2 = Campo(p, S("DBEdit2"), S("Complemento"), S("COMPLEMENTO"));
    DBMemo1 = Campo<DBMemo>(p, S("DBMemo1"), S("Observação"), S("OBSERVACAO"));
    LimitaTexto(DBMemo1, 1024);
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    b_instrucao->OnClick = [this](QObject *s) { b_instrucaoClick(s); };
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow(QObject *Sender)
{
    // Assigned before the base handler runs, so that the base class already has it when it
    // prepares the window.
    FirstTabField = AdrockDBDateTimeEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // Only a line being inserted may have its date, code and complement filled in. For an existing
    // line these are disabled, which also keeps the code's exit handler from rewriting a stored
    // complement.
    const bool novaLinha = MainTable && MainTable->State() == DataSetState::Insert;
    for (QWidget *w : std::initializer_list<QWidget *>{AdrockDBDateTimeEdit1, DBEdit1, DBEdit2, DBText3, b_instrucao})
        w->setEnabled(novaLinha);
    DataSet *titulo = F_Titulo_Receber_Novo_Detalhe ? F_Titulo_Receber_Novo_Detalhe->MainTable : nullptr;
    if (titulo && titulo->State() == DataSetState::Insert) {
        // While the title itself is new, the line gets the server's day without a time, replacing
        // the full timestamp given on insertion: a line begun at 14:35 keeps only the day.
        if (novaLinha)
            MainTable->FieldByName(S("DATA")).SetAsDateTime(RetornaDataHoraServidor().date());
        AdrockDBDateTimeEdit1->setEnabled(false);
    } else if (titulo && titulo->State() == DataSetState::Edit) {
        // The date is locked while the title is being edited too, so it stays editable only when
        // the title is in neither of these states.
        AdrockDBDateTimeEdit1->setEnabled(false);
    }
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
}

// Append triggers the detail window's AfterInsert handler, which fills in the line's key, title,
// user and dates.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo() { MainTable->Append(); }

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick(QObject *Sender)
{
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit(QObject *)
{
    if (!MainTable)
        return;
    Field &codigo = MainTable->FieldByName(S("CODIGO_INSTRUCAO_COBRANCA"));
    Field &complemento = MainTable->FieldByName(S("COMPLEMENTO"));
    // A blank code is let through here so the user can leave the field; posting is what refuses
    // it. The complement is cleared because it belonged to the previous kind.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty()) {
        complemento.Clear();
        return;
    }
    const std::optional<TituloReceberDetalhe::TipoInstrucao> tipo = TituloReceberDetalhe::LeTipoInstrucao(codigo.Value());
    if (!tipo) {
        Dialogs::MessageDlg(S("A instrução de cobrança informada não é válida."), MsgDlgType::Error, mbOK);
        DBEdit1->setFocus();
        // Abort stops whatever was under way when the field was left, such as a save, so an
        // unknown code goes no further.
        throw Abort();
    }
    if (!tipo->Permitida) {
        Dialogs::MessageDlg(S("Operação não permitida! Usuário: \"") + RetornaUsuario().trimmed() +
                                S("\", não tem permissão na instrução de cobrança: \"") + tipo->Descricao +
                                S("\".  Por favor, verifique"),
                            MsgDlgType::Information, mbOK);
        throw Abort();
    }
    // The mask of a previously chosen kind is removed first; otherwise a free-text complement
    // would inherit the date mask.
    DBEdit2->SetEditMask(QString());
    if (tipo->TemComplemento) {
        DBEdit2->setEnabled(true);
        Pinta(DBEdit2, QPalette::Base);
        DBEdit2->SetReadOnly(false);
        if (tipo->TipoComplemento == QLatin1String("D")) {
            DBEdit2->SetEditMask(QStringLiteral("99/99/0000"));
        } else if (tipo->TipoComplemento == QLatin1String("V")) {
            // For type "V" the user types nothing: a dot fills the complement and the field is
            // read-only, though still enabled. A kind without a complement also gets the dot, but
            // with the field disabled and grey.
            complemento.SetAsString(QStringLiteral("."));
            DBEdit2->SetReadOnly(true);
        }
    } else {
        complemento.SetAsString(QStringLiteral("."));
        DBEdit2->setEnabled(false);
        Pinta(DBEdit2, QPalette::Button);
    }
    MainTable->FieldByName(S("DESCRICAO")).SetAsString(tipo->Descricao);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick(QObject *)
{
    DBEdit1->setFocus();
    if (!TF_PesquisaGlobal || !MainTable)
        return;
    // The search window and its query are shared, so the query is closed before its text is
    // replaced.
    Query &q = *TF_PesquisaGlobal->Query;
    q.Close();
    q.SQL.SetText(TituloReceberDetalhe::PesquisaInstrucao());
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant codigo = TF_PesquisaGlobal->Open();
    // Nothing was chosen: the line keeps its current code.
    if (codigo.isNull())
        return;
    MainTable->FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).SetValue(codigo);
    // Assigning the field from code does not make the edit lose focus, so the exit handler is
    // called by hand to validate the code and set up the complement.
    DBEdit1Exit(DBEdit1);
}

// --- Observation viewer ------------------------------------------------------------------------

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Observacao_Instrucao"));
    SetCaption(S("Observação Instrução"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    B_OK->SetCaption(S("&Sair"));
    B_Cancela->setVisible(false);
    // Bound to the dataset itself, so the memo follows its current line; no text is passed to this
    // window.
    DBMemo1 = new DBMemo(Client(), QStringLiteral("DBMemo1"), LinhasDeInstrucao(), S("OBSERVACAO"));
    LimitaTexto(DBMemo1, 1024);
    Client()->AddRow(DBMemo1);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // The bar depends on length alone, counted once the base handler has run: 500 characters hide
    // it, 501 show it.
    DBMemo1->setVerticalScrollBarPolicy(DBMemo1->Text().size() < 501 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::B_OKClick(QObject *) { Close(); }
