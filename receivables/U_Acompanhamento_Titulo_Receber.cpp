/*
 * Builds the window for one collection comment and ties its follow-up date field to a check box.
 * The box itself is bound to no column: opening the window derives the tick from the record, and
 * the click handler turns the tick into an enabled or greyed field.
 */
#include "receivables/U_Acompanhamento_Titulo_Receber.h"

#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include <QApplication>

TF_Acompanhamento_Titulo_Receber *F_Acompanhamento_Titulo_Receber = nullptr;

using namespace Construtores;

namespace {
QString S(const char *t) { return QString::fromUtf8(t); }
} // namespace

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Acompanhamento_Titulo_Receber"));
    SetCaption(S("Acompanhamento de Cobrança"));
    Panel *p = Client();
    DBRichEdit1 = Campo<DBMemo>(p, S("DBRichEdit1"), S("Comentários"), S("COMENTARIO"));
    LimitaTexto(DBRichEdit1, 4000);
    cbProximoAcompanhamento = new CheckBox(p, QStringLiteral("cbProximoAcompanhamento"), S("Próximo Acompanhamento em"));
    DBEDATA_PROX_OCORRENCIA = new DBDateEdit(p, QStringLiteral("DBEDATA_PROX_OCORRENCIA"), nullptr, S("DATA_PROX_OCORRENCIA"));
    p->AddRow(Linha(p, {cbProximoAcompanhamento, DBEDATA_PROX_OCORRENCIA}));
    cbProximoAcompanhamento->OnClick = [this](QObject *s) { cbProximoAcompanhamentoClick(s); };
}

void TF_Acompanhamento_Titulo_Receber::FormShow(QObject *Sender)
{
    FirstTabField = DBRichEdit1;
    TF_DetailGrid5::FormShow(Sender);
    // Ticked when the record already has a follow-up date; a null date or a missing MainTable
    // leaves it clear.
    cbProximoAcompanhamento->SetChecked(MainTable && !MainTable->FieldByName(S("DATA_PROX_OCORRENCIA")).IsNull());
    // Called directly so that the date field matches the box from the start, without relying on
    // SetChecked to fire OnClick.
    cbProximoAcompanhamentoClick(cbProximoAcompanhamento);
}

void TF_Acompanhamento_Titulo_Receber::cbProximoAcompanhamentoClick(QObject *)
{
    const bool liga = cbProximoAcompanhamento->Checked();
    DBEDATA_PROX_OCORRENCIA->setEnabled(liga);
    // The colour comes from the application palette, not the field's own, so ticking again
    // restores the normal background after greying.
    QPalette p = DBEDATA_PROX_OCORRENCIA->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(liga ? QPalette::Base : QPalette::Button));
    DBEDATA_PROX_OCORRENCIA->setPalette(p);
}
