/*
 * Runs the entry of one occurrence: the user types or searches a type, and leaving the type field
 * sets up the complement box to suit it. DBEdit1Exit is the centre of this: it looks the type up,
 * refuses one the user may not use, then sets the mask, starting value, colour and enabled state,
 * and writes the description. The search button ends in the same handler, so both ways obey the
 * same rules. Text typed in the complement box reaches the row through edtComplementoChange. Both
 * handlers write only while MainTable is out of Browse state.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/TituloPagarOcorrencia.h"
#include "platform/types/EditMask.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QRegularExpression>

TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

using namespace Construtores;

namespace {

// Captions here carry accents, so literals are read as UTF-8; a Latin-1 conversion would garble
// them.
QString S(const char *t) { return QString::fromUtf8(t); }

// Turns the logical colour into the widget's Base colour, taken from the application palette at
// each call. A colour other than Janela and Botao falls to the Window colour.
void Pinta(QWidget *w, ComplementoOcorrencia::Cor cor)
{
    const QPalette app = QApplication::palette();
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor == ComplementoOcorrencia::Cor::Janela ? app.color(QPalette::Base)
                               : cor == ComplementoOcorrencia::Cor::Botao ? app.color(QPalette::Button)
                                                                          : app.color(QPalette::Window));
    w->setPalette(p);
}

} // namespace

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Ocorrencia"));
    SetCaption(S("Detalhes Ocorrências"));
    Panel *p = Client();
    DBDateEdit1 = Campo<DBDateEdit>(p, S("DBDateEdit1"), S("Data"), S("DATA"));
    DBEdit1 = Codigo(p, S("DBEdit1"), S("Ocorrência"), S("ID_OCORRENCIA_PAGAR"), S("DESCRICAO_OCORRENCIA"));
    // Codigo leaves the description box as a child named after the code field. It must be found
    // under that name before the next line renames it.
    DBText1 = p->findChild<DBEdit *>(S("DBEdit1_Descricao"));
    DBText1->setObjectName(S("DBText1"));
    b_ocorrencia = BotaoDePesquisa(DBEdit1);
    b_ocorrencia->setObjectName(S("b_ocorrencia"));
    // A plain Edit and not a data-bound one, because its mask and content depend on the type;
    // edtComplementoChange carries its text to the row.
    edtComplemento = new Edit(p, S("edtComplemento"));
    p->AddRow(S("Complemento"), edtComplemento);
    DBMemo1 = Campo<DBMemo>(p, S("DBMemo1"), S("Observação"), S("OBSERVACAO"));
    LimitaTexto(DBMemo1, 1024);

    b_ocorrencia->OnClick = [this](QObject *s) { b_ocorrenciaClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    connect(edtComplemento, &QLineEdit::textChanged, this, [this] { edtComplementoChange(); });
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject *Sender)
{
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow(Sender);
    DBDateEdit1->setEnabled(false);
    // The window is reused from one occurrence to the next, so the mask, text, disabled state and
    // colour that the last type left behind are undone here.
    edtComplemento->SetEditMask(QString());
    edtComplemento->clear();
    edtComplemento->setEnabled(true);
    Pinta(edtComplemento, ComplementoOcorrencia::Cor::Janela);
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

// Focus moves to the type field first, so another control being edited is left before the
// inherited handler acts.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject *Sender)
{
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(QObject *)
{
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
    if (!TF_PesquisaGlobal)
        return;
    // The search window is a global one, so its query, result field and word search are set again
    // before each Open.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(TituloPagarOcorrenciaSQL::PesquisaTipo));
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant escolhido = TF_PesquisaGlobal->Open();
    // A null result means nothing was chosen, and the row stays as it was, without entering Edit.
    if (escolhido.isNull())
        return;
    // The assignment below needs an editable row; one already in insert or edit keeps its state.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).SetValue(escolhido);
    DBEdit1->Reload();
    // The code was set by program and not by leaving the field, so the exit rules are run by hand.
    // They may throw Abort, which then ends this click too.
    DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    const TipoOcorrencia tipo = LeTipoOcorrencia(MainTable->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).Value());
    Field &complemento = MainTable->FieldByName(QStringLiteral("COMPLEMENTO"));
    if (tipo.Existe) {
        // The field's own mask is removed before the new complement is written to it.
        complemento.SetEditMask(QString());
        if (tipo.Permissao == 0) {
            Dialogs::MessageDlg(MensagemSemPermissaoTipo(RetornaUsuario(), tipo.Descricao), MsgDlgType::Error, mbOK);
            if (DBEdit1->isEnabled() && DBEdit1->isVisible())
                DBEdit1->setFocus();
            // Abort leaves before the complement and description are touched, so a refused type
            // fills neither.
            throw Abort();
        }
        QString numero, numeroBanco;
        // Without an open payable both numbers stay empty, and ComplementoDoTipo works from empty
        // texts.
        if (Titulo && Titulo->Active()) {
            numero = Titulo->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
            numeroBanco = Titulo->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString();
        }
        const ComplementoOcorrencia c = ComplementoDoTipo(tipo, numero, numeroBanco);
        // The mask goes in before the value, since the test below asks whether the box has one.
        if (c.Mascara)
            edtComplemento->SetEditMask(*c.Mascara);
        if (c.Valor) {
            // A masked box is not given the value; it goes to the field alone. Without a mask,
            // SetText may already write the field through edtComplementoChange, and the line after
            // it makes the field hold exactly this value.
            if (edtComplemento->EditMask().isEmpty())
                edtComplemento->SetText(*c.Valor);
            complemento.SetAsString(*c.Valor);
        }
        edtComplemento->setEnabled(c.Habilitado);
        Pinta(edtComplemento, c.Fundo);
    }
    // An unknown type sets the description to null, so the text of an earlier type doesn't stay
    // beside the new code. The complement is left alone in that case.
    MainTable->FieldByName(QStringLiteral("DESCRICAO_OCORRENCIA"))
        .SetValue(tipo.Existe ? Variant(tipo.Descricao) : Variant());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::edtComplementoChange()
{
    // Changes made to the box while the row is only being browsed, such as the clear in FormShow,
    // stop here.
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    QString valor = edtComplemento->Text();
    const QString mascara = edtComplemento->EditMask();
    if (!mascara.isEmpty()) {
        // As typed so far: the typed characters without the mask's literals.
        try {
            valor = ::EditMask(mascara).Value(edtComplemento->EditText());
        } catch (const std::exception &) {
            // Fallback when the mask can't give a value for the text: keep just ASCII letters and
            // digits. A text of "12/0_/____" becomes "120".
            valor.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
        }
    }
    MainTable->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(valor);
}

// Built empty and read-only. Nothing here loads the observation, so whoever opens the viewer has
// to fill mObservacao.
TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget *Owner) : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Ocorrencia"));
    SetCaption(S("Observação"));
    mObservacao = new Memo(Client(), QStringLiteral("mObservacao"));
    mObservacao->SetReadOnly(true);
    Client()->AddRow(mObservacao);
    mObservacao->clear();
}
