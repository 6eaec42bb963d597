/*
 * Edits one line of the invoice's tax summary, where in practice little beyond the remarks is
 * open. The constructor closes the base, rate, value and corresponding-rate boxes, and FormShow
 * closes the radio groups as well when a customer return's line is edited. Leaving the rate box
 * recomputes the tax value in the dataset. Adding lines is blocked throughout: the button and menu
 * entry are hidden and disabled, and the click handler is empty.
 */
#include "purchases/invoices/U_NotasEntradaDetalheTributacao.h"

#include "foundation/forms/Construtores.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/TributacaoEntradaRegras.h"

TF_NotasEntradaDetalheTributacao *F_NotasEntradaDetalheTributacao = nullptr;

using namespace Construtores;

namespace {
QString S(const char *t) { return QString::fromUtf8(t); }
} // namespace

TF_NotasEntradaDetalheTributacao::TF_NotasEntradaDetalheTributacao(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheTributacao"));
    SetCaption(S("Detalhes Tributação"));
    PnlTributacao = new Panel(Client(), QStringLiteral("PnlTributacao"));
    Client()->AddRow(PnlTributacao);
    // Titles and stored values are paired by position, so both lists have to be changed together:
    // the first title stores "1", the fifth "5".
    cxDBRadioGroup2 = new DBRadioGroup(PnlTributacao, QStringLiteral("cxDBRadioGroup2"), S("Tributação"),
                                       {S("Tributado"), S("Isentas"), S("Outras"), S("Difirença"),
                                        S("Substituição Tributária")},
                                       nullptr, QStringLiteral("CODIGO_TIPO_TRIBUTACAO"),
                                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5")});
    // Here the values do not simply count up: "ISS" is the fifth title but stores "11".
    cxDBRadioGroup1 = new DBRadioGroup(PnlTributacao, QStringLiteral("cxDBRadioGroup1"), S("Imposto"),
                                       {S("ICMS"), S("IPI"), S("PIS"), S("COFINS"), S("ISS")}, nullptr,
                                       QStringLiteral("CODIGO_TIPO_IMPOSTO"),
                                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("11")});
    PnlTributacao->AddRow(Linha(PnlTributacao, {cxDBRadioGroup2, cxDBRadioGroup1}));
    DBEdit5 = Campo(PnlTributacao, QStringLiteral("DBEdit5"), S("Base Cálculo"), QStringLiteral("BASE_CALCULO"));
    DBEdit7 = Campo(PnlTributacao, QStringLiteral("DBEdit7"), S("Alíquota"), QStringLiteral("ALIQUOTA"));
    DBEdit6 = Campo(PnlTributacao, QStringLiteral("DBEdit6"), S("Valor Imposto"), QStringLiteral("IMPOSTO_CREDITADO"));
    DBEdit8 = Campo(PnlTributacao, QStringLiteral("DBEdit8"), S("Alíquota Correspondente"),
                    QStringLiteral("ALIQUOTA_ICMS_CORRESP"));
    // Closed for every line, not just for returns; DBMemo1 is created afterwards and stays open.
    for (DBEdit *e : {DBEdit5, DBEdit7, DBEdit6, DBEdit8})
        CoresCaixas::AbreCaixa(e, false, CoresCaixas::CorMenu);
    DBMemo1 = Campo<DBMemo>(PnlTributacao, QStringLiteral("DBMemo1"), S("Observações"), QStringLiteral("OBSERVACOES"));
    DBEdit7->OnExit = [this](QObject *s) { DBEdit7Exit(s); };
    // No statement stores a new summary line.
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// Chooses the first enabled control, in the order of the list, as the first tab stop. If none is
// enabled, FirstTabField stays null. The choice is made before the base handler runs.
void TF_NotasEntradaDetalheTributacao::FormShow(QObject *Sender)
{
    FirstTabField = nullptr;
    for (QWidget *c : std::initializer_list<QWidget *>{DBEdit5, DBEdit7, DBEdit6, DBEdit8, DBMemo1})
        if (c->isEnabled()) {
            FirstTabField = c;
            break;
        }
    TF_DetailGrid5::FormShow(Sender);
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    // Applies only to a line being edited with nota_devolucao set to 1: both radio groups and the
    // four boxes are closed, and the remarks are left as the one field to change.
    if (nota_devolucao == 1 && MainTable && MainTable->State() == DataSetState::Edit) {
        cxDBRadioGroup1->setEnabled(false);
        cxDBRadioGroup2->setEnabled(false);
        for (DBEdit *e : {DBEdit5, DBEdit7, DBEdit6, DBEdit8})
            CoresCaixas::AbreCaixa(e, false, CoresCaixas::CorMenu);
        DBMemo1->setEnabled(true);
    }
}

// Writes only in edit or insert state, since a field of a line that is just shown cannot be set.
// The value comes from the same rule function that the other-taxes window uses when its rate box
// is left.
void TF_NotasEntradaDetalheTributacao::DBEdit7Exit(QObject *)
{
    if (!MainTable || (MainTable->State() != DataSetState::Edit && MainTable->State() != DataSetState::Insert))
        return;
    MainTable->FieldByName(QStringLiteral("IMPOSTO_CREDITADO"))
        .SetAsFloat(TributacaoEntradaRegras::ImpostoPelaAliquota(MainTable->FieldByName(QStringLiteral("ALIQUOTA")).AsFloat(),
                                                                 MainTable->FieldByName(QStringLiteral("BASE_CALCULO")).AsFloat()));
}

// Deliberately empty: it replaces the base action, so that a call reaching it does not start a new
// line.
void TF_NotasEntradaDetalheTributacao::B_NovoClick(QObject *)
{
}
