/*
 * Loads, applies and stores the user's choice of gateway printing. Loading sets vIdEntidadeUsuario
 * and vImpressoraPreferida, then runs the checkbox handler, which builds the printer list from
 * them and the client's parameters; closing the window writes the state back. Loading must come
 * before closing, because the save writes vIdEntidadeUsuario as it then stands.
 */
#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Query.h"
#include "platform/ui/RichEdit.h"

namespace U_eDoc {

// Read when the window shows: the user's entity, the row (none: a new user),
// the box ticked when the row uses the gateway's printing.
void TF_eDoc::carregarPreferenciasImpressao()
{
    ComboBoxImpressoras->clear();
    vIdEntidadeUsuario = ValorSQL(SqlEntidadeDoUsuario, {});
    Q_UsuarioPreferencias->Close();
    Q_UsuarioPreferencias->Open();
    const bool comLinha = !Q_UsuarioPreferencias->IsEmpty();
    vImpressoraPreferida = comLinha ? Q_UsuarioPreferencias->FieldByName(QStringLiteral("impressora_edoc")).AsString() : QString();
    // toInt gives 0 for blank or non-numeric text, so "1" ticks the box and "" leaves it clear.
    CheckUtilizaImpressaoEdoc->SetChecked(
        comLinha && Q_UsuarioPreferencias->FieldByName(QStringLiteral("utiliza_impressao_edoc")).AsString().trimmed().toInt() != 0);
    // Called directly so the list is built even if the tick did not change; vImpressoraPreferida
    // must be set by now, as the handler looks it up.
    CheckUtilizaImpressaoEdocClick(CheckUtilizaImpressaoEdoc);
}

void TF_eDoc::CheckUtilizaImpressaoEdocClick(QObject *)
{
    ComboBoxImpressoras->clear();
    const bool usa = CheckUtilizaImpressaoEdoc->isChecked();
    ComboBoxImpressoras->setVisible(usa);
    if (!usa)
        return;
    Query &parametros = cliente.Q_Parametros();
    ComboBoxImpressoras->addItems(ImpressorasEdoc(parametros.Active() && !parametros.IsEmpty()
                                                      ? parametros.FieldByName(QStringLiteral("impressoras_edoc")).AsString()
                                                      : QString()));
    // findText gives -1 for a printer no longer offered, and the first entry is then chosen.
    const int preferida = ComboBoxImpressoras->findText(vImpressoraPreferida);
    ComboBoxImpressoras->SetItemIndex(preferida >= 0 ? preferida : 0);
}

void TF_eDoc::ComboBoxImpressorasCloseUp(QObject *)
{
    vImpressoraPreferida = ComboBoxImpressoras->currentText();
}

void TF_eDoc::salvarPreferenciasImpressao()
{
    const bool usa = CheckUtilizaImpressaoEdoc->isChecked();
    if (usa && !ComboBoxImpressoras->currentText().isEmpty())
        vImpressoraPreferida = ComboBoxImpressoras->currentText();
    // With the box clear an empty Variant replaces the stored printer, since the upsert overwrites
    // that column.
    ValorSQL(SqlGravaUsuarioPreferencias, {{"utiliza_impressao_edoc", Variant(usa ? 1 : 0)},
                                           {"impressora", usa && !vImpressoraPreferida.isEmpty() ? Variant(vImpressoraPreferida) : Variant()},
                                           {"id_entidade", vIdEntidadeUsuario}});
}

void TF_eDoc::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Single_Form5::FormClose(Sender, Action);
    salvarPreferenciasImpressao();
    RichProgresso->clear();
}

} // namespace U_eDoc
