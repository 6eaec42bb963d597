/*
 * Edits one other-tax line of an entry invoice in place, through the dataset that MainTable points
 * to. Leaving a box runs its exit handler, which looks the typed code up, writes the description
 * and related fields into the line, or refuses by showing a message and throwing Abort. The
 * look-up buttons end in the same handlers through pesquisa, so a picked code and a typed one
 * follow one path. The handlers write only while the dataset is in edit or insert state. Category,
 * country and invoice key come from Detalhe, which has to be set before the exits and look-ups
 * that read it run.
 */
#include "purchases/invoices/U_NotasEntradaDetalheOutraTributacao.h"

#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/TributacaoEntradaRegras.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

TF_NotasEntradaDetalheOutraTributacao *F_NotasEntradaDetalheOutraTributacao = nullptr;

using namespace Construtores;
using namespace TributacaoEntradaRegras;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Shows the message, then leaves the calling handler by throwing Abort, so nothing after a recusa
// call runs. Callers rely on that and have no return behind it. Foco may be null, in which case
// the focus is left alone.
[[noreturn]] void recusa(const char *Mensagem, MsgDlgType Tipo, QWidget *Foco)
{
    Dialogs::MessageDlg(S(Mensagem), Tipo, mbOK);
    // A hidden or disabled box is skipped, since it could not take the focus.
    if (Foco && Foco->isEnabled() && Foco->isVisible())
        Foco->setFocus();
    throw Abort();
}

// A number read from a record for the look-ups' text (none: a key no row has).
QString numero(const Variant &v)
{
    // The whole trimmed text must be an integer: " 12 " gives "12", while an empty text or "2.5"
    // gives "NULL". The result is pasted into SQL text rather than bound, so only a plain integer
    // or that word can come out.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("NULL");
}

} // namespace

// Builds the boxes in tab order, each code box with its look-up button, and then wires the
// handlers. The field names given here are the ones the exit handlers read and write, so both
// sides have to change together.
TF_NotasEntradaDetalheOutraTributacao::TF_NotasEntradaDetalheOutraTributacao(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheOutraTributacao"));
    SetCaption(S("Detalhes Outros Impostos"));
    Panel *p = Client();
    DBEdit4 = Codigo(p, QStringLiteral("DBEdit4"), S("Imposto"), QStringLiteral("CODIGO_TIPO_IMPOSTO"),
                     QStringLiteral("NOME_IMPOSTO"));
    b_imposto = BotaoDePesquisa(DBEdit4);
    b_imposto->setObjectName(QStringLiteral("b_imposto"));
    DBEdit5 = Codigo(p, QStringLiteral("DBEdit5"), S("Natureza"), QStringLiteral("CODIGO_NATUREZA_OPERACAO"),
                     QStringLiteral("DESCRICAO_NATUREZA_OPERACAO"));
    btnNatureza = BotaoDePesquisa(DBEdit5);
    btnNatureza->setObjectName(QStringLiteral("btnNatureza"));
    // The retention box and its button sit in a panel of their own, so that FormShow and
    // DBEdit4Exit can show or hide them in one step.
    PanelCodigoRetencao = new Panel(p, QStringLiteral("PanelCodigoRetencao"));
    p->AddRow(PanelCodigoRetencao);
    DBEdit6 = Codigo(PanelCodigoRetencao, QStringLiteral("DBEdit6"), S("Código Retenção"), QStringLiteral("CODIGO_RETENCAO"),
                     QStringLiteral("DESCRICAO_CODIGO_RETENCAO"));
    b_CodigoRetencao = BotaoDePesquisa(DBEdit6);
    b_CodigoRetencao->setObjectName(QStringLiteral("b_CodigoRetencao"));
    DBEdit1 = Campo(p, QStringLiteral("DBEdit1"), S("Base Cálculo"), QStringLiteral("BASE_CALCULO"));
    DBEdit2 = Campo(p, QStringLiteral("DBEdit2"), S("Alíquota"), QStringLiteral("ALIQUOTA"));
    DBEdit3 = Campo(p, QStringLiteral("DBEdit3"), S("Valor"), QStringLiteral("IMPOSTO_CREDITADO"));
    DBCheckBox1 = Marca(p, QStringLiteral("DBCheckBox1"), S("Destacado"), QStringLiteral("DESTACADO"));

    DBEdit4->OnExit = [this](QObject *s) { DBEdit4Exit(s); };
    DBEdit5->OnExit = [this](QObject *s) { DBEdit5Exit(s); };
    DBEdit6->OnExit = [this](QObject *s) { DBEdit6Exit(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    b_imposto->OnClick = [this](QObject *s) { b_impostoClick(s); };
    btnNatureza->OnClick = [this](QObject *s) { btnNaturezaClick(s); };
    b_CodigoRetencao->OnClick = [this](QObject *s) { b_CodigoRetencaoClick(s); };
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// True only with a dataset in edit or insert state. The exits test it first, because a line that
// is merely being shown must not be written to.
bool TF_NotasEntradaDetalheOutraTributacao::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// Fits the window to the line being opened. The order matters: HabilitaCampos switches every box
// alike, so the closing of a fixed rate has to come after it or the rate box would be open again.
void TF_NotasEntradaDetalheOutraTributacao::FormShow(QObject *Sender)
{
    // Set ahead of the base handler, so that it is already in place when that one runs.
    FirstTabField = DBEdit5;
    TF_DetailGrid2::FormShow(Sender);
    DataSet &l = linha();
    // On opening, the stored tax type alone decides whether the panel shows. Once the type box is
    // left, DBEdit4Exit decides again from the INCLUIR_DIRF column.
    PanelCodigoRetencao->setVisible(l.FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).AsInteger() == 5);
    // Without a Detalhe the line counts as not coming from a return, and the fields stay open.
    const bool devolucao =
        Detalhe && Detalhe->MainTable->FieldByName(QStringLiteral("DESC_ORIGEM")).AsString() == QLatin1String("DEVOLUCAO");
    HabilitaCampos(!devolucao);
    if (l.State() == DataSetState::Insert) {
        // A new line has no tax type yet, so the box stays hidden until DBEdit4Exit finds a type
        // with RETENCAO_FONTE equal to 1.
        DBCheckBox1->setVisible(false);
    } else {
        DBCheckBox1->setVisible(l.FieldByName(QStringLiteral("RETENCAO_FONTE")).AsInteger() == 1);
        if (l.FieldByName(QStringLiteral("TIPO_ALIQUOTA_IMP_RETENCAO")).AsString() == QLatin1String("F"))
            CoresCaixas::AbreCaixa(DBEdit2, false, CoresCaixas::CorMenu);
    }
}

void TF_NotasEntradaDetalheOutraTributacao::HabilitaCampos(bool Habilita)
{
    // The search goes down through nested panels, so the retention box is reached too. DBEdit
    // boxes go through AbreCaixa, which also takes a colour; the other input controls are just
    // enabled or disabled.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (auto *e = qobject_cast<DBEdit *>(w))
            CoresCaixas::AbreCaixa(e, Habilita, CoresCaixas::CorMenu);
        else if (qobject_cast<Edit *>(w) || qobject_cast<CheckBox *>(w) || qobject_cast<ComboBox *>(w) ||
                 qobject_cast<RadioGroup *>(w) || qobject_cast<SpeedButton *>(w) || qobject_cast<Memo *>(w))
            w->setEnabled(Habilita);
    }
    for (MenuItem *m : findChildren<MenuItem *>())
        m->SetEnabled(Habilita);
    // Comes after both loops, which may have switched these two off; otherwise a line that is only
    // shown could leave the user without the exit button and menu entry.
    B_Sair->SetEnabled(true);
    Sair1->SetEnabled(true);
}

// Looks the tax type up together with the invoice's category and carries its rules into the line:
// name, withholding flag, kind of rate and fixed rate. It then shows or hides the retention panel
// and the "Destacado" box to match.
void TF_NotasEntradaDetalheOutraTributacao::DBEdit4Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(TributacaoEntradaSQL::TipoImposto));
    q.ParamByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).SetValue(l.FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).Value());
    q.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
    q.Open();
    if (q.IsEmpty())
        return; // the check before the line is stored refuses it
    // Holds q by reference and reads its current row, so it is usable only while q is open in this
    // handler.
    const auto valor = [&q](const char *c) -> Field & { return q.FieldByName(QString::fromLatin1(c)); };
    l.FieldByName(QStringLiteral("NOME_IMPOSTO")).SetValue(valor("DESCRICAO").Value());
    // A type open to all categories passes at once; otherwise the category must be linked to it.
    // With PERMITIR_TODAS_CATEGORIAS 0, a POSSUI_CATEGORIA of 0 is refused and one of 2 passes.
    if (valor("PERMITIR_TODAS_CATEGORIAS").AsInteger() == 0 && valor("POSSUI_CATEGORIA").AsInteger() <= 0)
        recusa(ImpostoNaoPermitidoNaCategoria, MsgDlgType::Warning, nullptr);
    l.FieldByName(QStringLiteral("RETENCAO_FONTE")).SetValue(valor("RETENCAO_FONTE").Value());
    l.FieldByName(QStringLiteral("TIPO_ALIQUOTA_IMP_RETENCAO")).SetValue(valor("TIPO_ALIQUOTA_IMP_RETENCAO").Value());
    // A fixed rate replaces whatever ALIQUOTA held and closes the box. The tax value is not
    // computed here; that happens when the base or the rate box is left.
    const bool fixa = valor("TIPO_ALIQUOTA_IMP_RETENCAO").AsString() == QLatin1String("F");
    CoresCaixas::AbreCaixa(DBEdit2, !fixa, CoresCaixas::CorMenu);
    if (fixa)
        l.FieldByName(QStringLiteral("ALIQUOTA")).SetValue(valor("ALIQUOTA_FIXA_IMP_RETENCAO").Value());
    if (valor("INCLUIR_DIRF").AsInteger() != 1) {
        PanelCodigoRetencao->setVisible(false);
        // The code is cleared along with hiding the panel, so that a line changed to such a type
        // does not keep a retention code the user can no longer see.
        l.FieldByName(QStringLiteral("CODIGO_RETENCAO")).Clear();
        DBEdit1->setFocus();
    } else {
        PanelCodigoRetencao->setVisible(true);
        DBEdit6->setFocus();
    }
    if (valor("RETENCAO_FONTE").AsInteger() != 1) {
        DBCheckBox1->setVisible(false);
        return;
    }
    // Visibility is read before the box is shown below: a hidden box means the line had no such
    // choice until now, so it starts at 0. With the box already visible on an edited line, the
    // stored choice is kept.
    if (l.State() == DataSetState::Insert || !DBCheckBox1->isVisible())
        l.FieldByName(QStringLiteral("DESTACADO")).SetAsInteger(0);
    DBCheckBox1->setVisible(true);
}

// Accepts an operation code only if the query finds it for this invoice, and then copies its name
// into the line. An empty code passes here without a message.
void TF_NotasEntradaDetalheOutraTributacao::DBEdit5Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    const Field &cfop = l.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    if (cfop.IsNull())
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(TributacaoEntradaSQL::NaturezaDosItens));
    q.ParamByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).SetValue(cfop.Value());
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    q.Open();
    if (q.IsEmpty())
        recusa(NaturezaNaoPertenceAosItens, MsgDlgType::Error, DBEdit5);
    l.FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO")).SetValue(q.FieldByName(QStringLiteral("NOME")).Value());
}

// Stricter than the operation code: null, zero and negative codes are refused before any query.
// The query then needs the code and the line's tax type together, so the type has to be filled in
// first.
void TF_NotasEntradaDetalheOutraTributacao::DBEdit6Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    const Field &codigo = l.FieldByName(QStringLiteral("CODIGO_RETENCAO"));
    if (codigo.IsNull() || codigo.AsFloat() <= 0)
        recusa(RetencaoNaoLocalizada, MsgDlgType::Warning, nullptr);
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(TributacaoEntradaSQL::RetencaoPermitida));
    q.ParamByName(QStringLiteral("CODIGO_RETENCAO")).SetValue(codigo.Value());
    q.ParamByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).SetValue(l.FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).Value());
    q.Open();
    if (q.IsEmpty())
        recusa(RetencaoNaoPermitida, MsgDlgType::Warning, nullptr);
    l.FieldByName(QStringLiteral("DESCRICAO_CODIGO_RETENCAO")).SetValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
}

// Recomputes the tax value from rate and base after the base changes. DBEdit2Exit passes the same
// two values in the same order, but to a different rule function.
void TF_NotasEntradaDetalheOutraTributacao::DBEdit1Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    l.FieldByName(QStringLiteral("IMPOSTO_CREDITADO"))
        .SetAsFloat(ImpostoPelaBase(l.FieldByName(QStringLiteral("ALIQUOTA")).AsFloat(),
                                    l.FieldByName(QStringLiteral("BASE_CALCULO")).AsFloat()));
}

void TF_NotasEntradaDetalheOutraTributacao::DBEdit2Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    l.FieldByName(QStringLiteral("IMPOSTO_CREDITADO"))
        .SetAsFloat(ImpostoPelaAliquota(l.FieldByName(QStringLiteral("ALIQUOTA")).AsFloat(),
                                        l.FieldByName(QStringLiteral("BASE_CALCULO")).AsFloat()));
    // Changes only how the value is shown, not the number stored in the field.
    l.FieldByName(QStringLiteral("IMPOSTO_CREDITADO")).SetDisplayFormat(QStringLiteral("###,###,##0.00"));
}

// Common end of the three look-ups. A null choice leaves the line untouched, as does a dataset
// that is not being edited.
void TF_NotasEntradaDetalheOutraTributacao::pesquisa(DBEdit *Campo, const char *Coluna, const Variant &Escolhido)
{
    if (Escolhido.isNull() || !editando())
        return;
    linha().FieldByName(QString::fromLatin1(Coluna)).SetValue(Escolhido);
    // Writing the field from code does not count as leaving the box, so its handler is called by
    // hand. That fills in the description and may refuse the chosen code by throwing Abort.
    if (Campo->OnExit)
        Campo->OnExit(Campo);
}

void TF_NotasEntradaDetalheOutraTributacao::b_impostoClick(QObject *)
{
    DBEdit4->setFocus();
    // Both values go in with one arg call, which fills the lowest-numbered placeholder with the
    // country and the next with the category. Their order has to match the SQL text.
    const QString sql = S(TributacaoEntradaSQL::PesquisaTipoImposto)
                            .arg(numero(Detalhe->codigo_pais),
                                 numero(Detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value()));
    pesquisa(DBEdit4, "CODIGO_TIPO_IMPOSTO", PesquisaSQL(sql, 1, false));
}

void TF_NotasEntradaDetalheOutraTributacao::btnNaturezaClick(QObject *)
{
    DBEdit5->setFocus();
    const QString sql = S(TributacaoEntradaSQL::PesquisaNatureza)
                            .arg(numero(Detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()));
    // Without the search window the result is a null Variant, which pesquisa takes as nothing
    // chosen.
    pesquisa(DBEdit5, "CODIGO_NATUREZA_OPERACAO",
             TF_PesquisaGlobal2 ? TF_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch) : Variant());
}

void TF_NotasEntradaDetalheOutraTributacao::b_CodigoRetencaoClick(QObject *)
{
    DBEdit6->setFocus();
    // The list depends on the line's tax type. While that is empty, numero puts NULL into the
    // text.
    const QString sql = S(TributacaoEntradaSQL::PesquisaRetencao)
                            .arg(numero(linha().FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).Value()));
    pesquisa(DBEdit6, "CODIGO_RETENCAO", PesquisaSQL(sql, 1, false));
}
