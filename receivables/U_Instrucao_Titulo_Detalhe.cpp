/*
 * Edits the complement, date and observation of one pending instruction row through controls bound
 * straight to that row's dataset. The owner calls Vincula before showing the window; FormShow then
 * stamps the server's date, and B_OKClick checks the complement against the type the database
 * gives for the instruction code. A complement that passes closes the window with ModalResult::OK;
 * one that is refused leaves it open with the focus back on the field.
 */
#include "receivables/U_Instrucao_Titulo_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "receivables/TituloReceberDetalheRegras.h"
#include "receivables/TituloReceberDetalheSQL.h"

TF_Instrucao_Titulo_Detalhe *F_Instrucao_Titulo_Detalhe = nullptr;

using namespace Construtores;

namespace {
QString S(const char *t) { return QString::fromUtf8(t); }
} // namespace

TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Instrucao_Titulo_Detalhe"));
    SetCaption(S("Detalhes Instrução"));
    Panel *p = Client();
    DBEdit1 = Campo(p, S("DBEdit1"), S("Complemento"), S("COMPLEMENTO"));
    AdrockDBDateTimeEdit1 = Campo<DBDateEdit>(p, S("AdrockDBDateTimeEdit1"), S("Data"), S("DATA"));
    DBMemo1 = Campo<DBMemo>(p, S("DBMemo1"), S("Observação"), S("OBSERVACAO"));
    LimitaTexto(DBMemo1, 1024);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->Add(QStringLiteral("OK1"), S("&OK"), QKeySequence(Qt::Key_Insert), [this](QObject *) {
        if (B_OK->isEnabled())
            B_OK->Click();
    });
    PopupMenu1->Add(QStringLiteral("Cancela1"), S("&Cancela"), QKeySequence(Qt::Key_Escape), [this](QObject *) {
        if (B_Cancela->isEnabled())
            B_Cancela->Click();
    });
}

void TF_Instrucao_Titulo_Detalhe::Vincula(DataSet *Linha)
{
    linha_ = Linha;
    // Each control keeps the field name it got in the constructor, so only the dataset changes and
    // the window can be bound again to another row.
    for (DataControl *c : std::initializer_list<DataControl *>{DBEdit1, AdrockDBDateTimeEdit1, DBMemo1})
        c->DataLink().Bind(Linha, c->DataField());
}

void TF_Instrucao_Titulo_Detalhe::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
    // A field can be assigned only while its row is being edited or inserted, so a row in any
    // other state keeps its date.
    if (linha_ && (linha_->State() == DataSetState::Edit || linha_->State() == DataSetState::Insert))
        linha_->FieldByName(S("DATA")).SetAsDateTime(RetornaDataHoraServidor().date());
    AdrockDBDateTimeEdit1->setEnabled(false);
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick(QObject *)
{
    // The Insert shortcut can arrive with the focus still in the edit, so the typed text is
    // committed before the row's field is read below.
    DBEdit1->CommitText();
    const Variant tipo = ValorSQL(TituloReceberDetalheSQL::TipoComplemento,
                                  {{"codigo_instrucao_cobranca", Variant(StrToFloat(CodigoInstrucao.trimmed()))}});
    // A number is read as typed; a date as the line holds it.
    const QString texto = tipo.toString() == QLatin1String("D") && linha_
                              ? linha_->FieldByName(S("COMPLEMENTO")).AsString()
                              : DBEdit1->Text();
    if (const std::optional<QString> m = TituloReceberDetalhe::ChecaComplemento(tipo.toString(), texto)) {
        Dialogs::MessageDlg(*m, MsgDlgType::Error, mbOK);
        DBEdit1->setFocus();
        return;
    }
    if (TitulosSelecionados > 1 && linha_)
        linha_->FieldByName(S("COMPLEMENTO")).SetAsString(DBEdit1->Text());
    SetModalResult(ModalResult::OK);
}
