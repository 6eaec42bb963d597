/*
 * Prints delivery receipts, their traceability summary and the stub list for the documents
 * selected in the manager. The click handler splits the selection into printable and held-back
 * notes, asks what to print, and hands the choice to the two print methods. They pass data to the
 * report queries through shared IN-lists: one for the notes of the receipts, and list 13, which
 * holds order numbers during the receipts and note ids during the stubs. That double use makes the
 * order of clearing, filling and printing matter.
 */
#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/RelatorioComprovante.h"
#include "fiscaldocs/manager/U_eDocComprovanteSQL.h"
#include "fiscaldocs/manager/U_eDoc_Impressao_Comprovantes.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// Must stay equal to the 13 written into the ComprovanteRastreabilidade and Canhotos statements,
// which read this list by number.
constexpr int ChaveComprovantes = 13;

} // namespace

void TF_eDoc::btnComprovanteClick(QObject *)
{
    try {
        Query &selecionadas = selecionarNFe();
        if (selecionadas.IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para Impressão do Comprovante!"), MsgDlgType::Warning,
                                mbOK);
            return;
        }
        // Read while the IN-list still holds the whole selection, since it is rewritten further
        // down. With notes 10, 11 and 12 selected and 11 held back, 10 and 12 go to print and 11
        // goes to the warning.
        const auto retidas = AbreSQL(U_eDocComprovanteSQL::Retidas, {});
        QStringList numeros;
        QList<Variant> idsRetidos;
        for (retidas->First(); !retidas->Eof(); retidas->Next()) {
            numeros << retidas->FieldByName(QStringLiteral("numero_documento")).AsString();
            idsRetidos << retidas->FieldByName(QStringLiteral("id_nota_fiscal")).Value();
        }
        QList<Variant> imprimir;
        for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
            const Variant id = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
            if (!idsRetidos.contains(id))
                imprimir << id;
        }

        // Orders left from an earlier print would otherwise join this run's traceability summary.
        ExcluiClausulaIn(ChaveComprovantes);
        auto *parametros = Form::CreateForm<TF_eDoc_Impressao_Comprovantes>(this);
        // Frees the dialog on every way out, exceptions included, yet late enough for its check
        // boxes and vVisualiza to be read below.
        const auto libera = qScopeGuard([parametros] { parametros->Free(); });
        // With every note held back nothing is printed even after OK, but the warning below still
        // appears.
        if (parametros->ShowModal() == ModalResult::OK && !imprimir.isEmpty()) {
            // Only the documents not held back are printed.
            ExcluiClausulaIn(ChaveDocumentos);
            for (const Variant &id : imprimir)
                InsereClausulaIn(ChaveDocumentos, id);
            if (parametros->CheckComprovante->isChecked())
                imprimeComprovante(13, parametros->vVisualiza);
            if (parametros->CheckCanhotos->isChecked())
                imprimirCanhotos(parametros->vVisualiza, imprimir);
        }
        if (!numeros.isEmpty())
            Dialogs::MessageDlg(QStringLiteral("Os Documentos ") + numeros.join(QStringLiteral(", "))
                                    + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!")
                                    + u'\r' + QStringLiteral("OS outros Documentos Selecionados foram impressos!"),
                                MsgDlgType::Warning, mbOK);
    } catch (const std::exception &e) {
        // No box: the failure is told in the log.
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

// Takes its notes from the IN-list the caller filled, not from a parameter. Visualiza is negated
// for each output call, so true there means no preview.
void TF_eDoc::imprimeComprovante(int linhas, bool Visualiza)
{
    // The report hands back order numbers through this callback, which feeds the traceability
    // query. A note without an order gives null and adds nothing.
    TRelatorioComprovante ppComprovante(linhas, [](const Variant &pedido) {
        if (!pedido.isNull())
            InsereClausulaIn(ChaveComprovantes, pedido);
    });
    // Empty when no note has both an output note and lines; the traceability summary is then
    // skipped too.
    if (ppComprovante.Q_ComprovanteQuebra->IsEmpty())
        return;
    SaidaRelatorio()(this, ppComprovante, !Visualiza);
    // The traceability summary of the printed orders, on pages of its own.
    if (ppComprovante.Q_ComprovanteRastreabilidade->Active() && !ppComprovante.Q_ComprovanteRastreabilidade->IsEmpty()) {
        // Works on the query that belongs to ppComprovante, so the receipt report must stay alive
        // until this one is done.
        TRelatorioRastreabilidade rastreabilidade(*ppComprovante.Q_ComprovanteRastreabilidade);
        SaidaRelatorio()(this, rastreabilidade, !Visualiza);
    }
}

void TF_eDoc::imprimirCanhotos(bool Visualiza, const QList<Variant> &documentos)
{
    // The list may still hold order numbers from the receipts. Left in, an order number equal to
    // some note's id would bring that note's stub along.
    ExcluiClausulaIn(ChaveComprovantes);
    for (const Variant &id : documentos)
        InsereClausulaIn(ChaveComprovantes, id);
    TRelatorioCanhotos ppCanhotos;
    // Can be empty even with documents given, as the statement keeps just the NF-e of companies
    // the user may see.
    if (ppCanhotos.Q_Canhotos->IsEmpty())
        return;
    SaidaRelatorio()(this, ppCanhotos, !Visualiza);
}

} // namespace U_eDoc
