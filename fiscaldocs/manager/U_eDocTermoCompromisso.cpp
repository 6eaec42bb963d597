// The commitment term of the shipping-list tab: the document model named by
// the company's sales parameters, printed for the shipping lists of the
// ticked notes through the document-model window, without showing it.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/U_eDocSQL.h"
#include "fiscaldocs/modelos/U_ImprimeDocumento.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace U_eDoc {

void TF_eDoc::btnTermoCompromissoClick(QObject *)
{
    // Opened on first use, for the current document's company, or for company 0 when there is no
    // current document.
    if (!Q_ParametrosVendas->Active()) {
        const DataSet *doc = documentoAtual();
        Q_ParametrosVendas->ParamByName(QStringLiteral("codigo_empresa"))
            .SetAsInteger(doc ? doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt() : 0);
        Q_ParametrosVendas->Open();
    }
    // This pointer into Q_ParametrosVendas is read again when printing, so the query must stay
    // open until then.
    const Field *modelo = Q_ParametrosVendas->FindField(QStringLiteral("id_documento_termo_compromisso"));
    if (Q_ParametrosVendas->IsEmpty() || !modelo || modelo->IsNull()) {
        Dialogs::MessageDlg(QStringLiteral("É necessário parametrizar o documento referente ao Termo de Compromisso nos "
                                           "Parâmetros Comerciais aba Faturamento. Verifique!"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The query below takes its notes from an IN-list, so the old entries go first,
    // selecionarRomaneio() follows, and only then is the query opened.
    ExcluiClausulaIn(ChaveDocumentos);
    selecionarRomaneio();
    Query romaneios(QStringLiteral("Data_Base"));
    romaneios.SQL.SetText(QString::fromUtf8(SqlRomaneiosSelecionados));
    romaneios.Open();
    QStringList lista;
    for (romaneios.First(); !romaneios.Eof(); romaneios.Next())
        lista << romaneios.Fields(0).AsString();
    // Notes without a shipping list are filtered out by the statement, so ticked notes can still
    // give an empty list; nothing is printed then.
    if (lista.isEmpty())
        return;

    F_ImprimeDocumento = Form::CreateForm<TF_ImprimeDocumento>(nullptr);
    // Releases the window and clears the global pointer on return and also when printing throws.
    const auto libera = qScopeGuard([] {
        F_ImprimeDocumento->Release();
        F_ImprimeDocumento = nullptr;
    });
    Param parametro(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    // Lists 101 and 102 travel as one parameter, "101" and "102" on separate lines, so one call
    // covers both.
    parametro.SetAsString(lista.join(QStringLiteral("\r\n")));
    F_ImprimeDocumento->ImprimeDocumentoSemTela(modelo->AsFloat(), {parametro}, F_ImprimeDocumento->B_Visualiza);
}

} // namespace U_eDoc
