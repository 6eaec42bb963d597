// Notes of a company that does not issue NF-e, printed on pre-printed forms:
// the print run on the layouts stored by category, the number confirmation,
// and the cancellation of a printed note.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/manager/U_eDocImpressaoSQL.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/manager/U_eDocValidaNumeroNota.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// The warning in validarSelecaoImpressao spells out this number in its text, so both have to
// change together.
constexpr int LimiteNotasImpressao = 50;

// For statements whose one parameter is :id_nota_fiscal. The caller owns the returned query and
// must keep it alive while its fields or a row source over it are in use.
std::unique_ptr<Query> abreNaBase(const char *sql, int idNota)
{
    return AbreSQL(sql, {{"id_nota_fiscal", Variant(idNota)}});
}

} // namespace

FormularioPersonalizado FormularioNotaImpressa()
{
    // "Custom", 18 by 18 cm: the pre-printed note's paper.
    return {QStringLiteral("Custom"), 18, 18};
}

QPageSize FormularioPersonalizado::pagina() const
{
    // QPageSize gets millimetres, so 18 cm becomes 180. ExactMatch keeps Qt from replacing the
    // form with a standard size that is merely close.
    return QPageSize(QSizeF(larguraCm * 10.0, alturaCm * 10.0), QPageSize::Millimeter, nome, QPageSize::ExactMatch);
}

// Returns a reference to a single static function, so assigning to it changes the output of every
// manager in the process. It runs inside the transaction of imprimirNota: a replacement that
// throws keeps the note from being committed as printed.
std::function<void(Report &, const QString &)> &TF_eDoc::SaidaImpressaoNota()
{
    static std::function<void(Report &, const QString &)> saida = [](Report &relatorio, const QString &impressora) {
        relatorio.print(impressora);
    };
    return saida;
}

void TF_eDoc::btnImprimeNotaClick(QObject *)
{
    imprimirNotas(selecionarNFe());
}

// Exactly 50 notes pass and 51 are refused at once. An empty selection does not return early, so
// the situation check still runs and a second warning may follow the first.
bool TF_eDoc::validarSelecaoImpressao(Query &selecionadas)
{
    bool resultado = true;
    if (selecionadas.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "), MsgDlgType::Warning, mbOK);
        resultado = false;
    }
    if (selecionadas.RecordCount() > LimiteNotasImpressao) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 Notas"), MsgDlgType::Warning, mbOK);
        return false;
    }
    // This statement lists the offending notes, so a single row is enough to refuse the run. It
    // receives no parameters and nothing from `selecionadas`.
    if (!AbreSQL(SqlNotasForaDeDigitacao, {})->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é permitido imprimir Notas em Digitação!"), MsgDlgType::Warning, mbOK);
        resultado = false;
    }
    return resultado;
}

void TF_eDoc::imprimirNotas(Query &selecionadas)
{
    // The ticks are restored on every way out: refusal, a cancelled confirmation, a failed print
    // or success.
    const auto remarca = qScopeGuard([&] { remarcarSelecionados(selecionadas); });
    if (!validarSelecaoImpressao(selecionadas))
        throw Abort();
    selecionadas.First();
    auto *confirmacao = Form::CreateForm<TF_eDocValidaNumeroNota>(this);
    const auto libera = qScopeGuard([confirmacao] { confirmacao->Free(); });
    // Only the number of the first selected note is offered for confirmation, whatever the size of
    // the batch.
    confirmacao->v_numero_nota = selecionadas.FieldByName(QStringLiteral("numero_documento")).AsFloat();
    if (confirmacao->ShowModal() != ModalResult::OK)
        return;
    const QString impressora = ValorSQL(SqlImpressoraUsuario, {}).toString().trimmed();
    // The ids first: a printed note's situation reopens nothing under the walk.
    QList<int> notas;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        notas << selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
    // Each note has its own transaction. If the third of five throws, the first two stay printed,
    // the third stays in editing and the last two are not tried.
    for (int idNota : notas)
        imprimirNota(idNota, impressora);
}

// Data, layout and template are all loaded before the transaction starts, so a note with a missing
// or unreadable layout fails without its situation being touched.
void TF_eDoc::imprimirNota(int idNota, const QString &impressora)
{
    const auto nota = abreNaBase(SqlImpressaoNotaFiscal, idNota);
    const auto itens = abreNaBase(SqlImpressaoItemNota, idNota);
    // A reference into `nota`, valid only while that query lives. Null, zero and negative ids all
    // count as a category without a layout.
    const Field &idLayout = nota->FieldByName(QStringLiteral("id_layout_nota_fiscal"));
    if (idLayout.IsNull() || idLayout.AsInteger() <= 0) {
        Dialogs::MessageDlg(QStringLiteral("Layout não cadastrado na Categoria ")
                                + nota->FieldByName(QStringLiteral("desc_categoria")).AsString()
                                + QStringLiteral("! Por favor, verifique!"),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    const auto layout = AbreSQL(SqlLayoutNotaFiscalPorId, {{"id_layout_nota_fiscal", Variant(idLayout.AsInteger())}});
    if (layout->IsEmpty() || layout->FieldByName(QStringLiteral("layout")).IsNull())
        throw Exception(QStringLiteral("O layout %1 da categoria %2 não tem modelo gravado.")
                            .arg(idLayout.AsString(), nota->FieldByName(QStringLiteral("desc_categoria")).AsString()));

    // The report reads its rows through these sources while it prints, so they and the two queries
    // must outlive the output call below. The template is given them by name, so the names passed
    // here must stay as the stored layouts use them.
    DataSetRowSource fonteNota(*nota);
    DataSetRowSource fonteItens(*itens);
    Report relatorio;
    readReportTemplate(relatorio, layout->FieldByName(QStringLiteral("layout")).AsBytes(),
                       {{QStringLiteral("RBpp_NotaFiscal"), &fonteNota}, {QStringLiteral("RBpp_ItemNota"), &fonteItens}});
    relatorio.title = layout->FieldByName(QStringLiteral("descricao")).AsString();
    // Set after the template is read, so that the form's paper and orientation replace whatever
    // the stored layout brought.
    relatorio.pageSize = FormularioNotaImpressa().pagina();
    relatorio.orientation = QPageLayout::Portrait;

    // The note moves to printed only from editing, in the transaction that
    // ends after the job was handed to the printer: a job that fails leaves
    // the note in editing, and two clerks never print one note twice.
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction transacao(base);
    marcarNotaImpressa(idNota);
    SaidaImpressaoNota()(relatorio, impressora);
    transacao.Commit();
}

// Adds the clerk's message to the cause and throws again. The exception leaves imprimirNota before
// the output call, so a note that could not be marked is not sent to the printer.
void TF_eDoc::marcarNotaImpressa(int idNota)
{
    try {
        marcarNFeImpressa(idNota);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao setar a situação da Nota para Impressa! \r") + QString::fromUtf8(e.what()));
    }
}

// The second flag wins over the first for two buttons: with (false, true) the cancel buttons go
// off while documents and receipt stay on. The form cancel button also needs the TabSheetRomaneio
// page to be active, so enabling it from another page leaves it off.
void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException)
{
    BtnCancelaIntegral->SetEnabled(habilitar);
    btnDocumentosPy->SetEnabled(habilitar);
    btnComprovantePy->SetEnabled(habilitar);
    BtnCancelaFormulario->SetEnabled(habilitar && PageControl1->ActivePage() == TabSheetRomaneio);
    if (habilitarCasoException) {
        btnDocumentosPy->SetEnabled(true);
        btnComprovantePy->SetEnabled(true);
    }
}

void TF_eDoc::BtnCancelaIntegralClick(QObject *)
{
    cancelarImpressao(0);
}

void TF_eDoc::BtnCancelaFormularioClick(QObject *)
{
    cancelarImpressao(1);
}

void TF_eDoc::cancelarImpressao(int pImprime)
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoCancelamento(selecionadas);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) Nota(s)?"), MsgDlgType::Confirmation, mbYes | mbNo)
        != ModalResult::Yes)
        return;
    // Created only after the clerk confirms, so answering No leaves the buttons as they were. From
    // here on they are enabled again even if the cancellation throws.
    const auto reabilita = qScopeGuard([this] { habilitaControlesImpressao(true, false); });
    executaCancelamento(selecionadas, pImprime, [this](bool habilitar) { habilitaControlesImpressao(habilitar, false); });
    // The group takes the height of its two lines.
    if (vDadosCancelamento.confirmado && abaVisivel(TabSheetNFe))
        GroupCancelamento->show();
}

// Only situation "A" goes on. Any other gives a warning and returns normally, and an unconfirmed
// cancellation returns silently, so a caller cannot take a plain return as proof that the note was
// cancelled.
void TF_eDoc::cancelarNotaImpressa(int idNota)
{
    const NotaCancelamento nota = consultarNotaCancelamento(idNota);
    if (nota.situacao != QStringLiteral("A")) {
        Dialogs::MessageDlg(
            QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Impressa\"!"),
            MsgDlgType::Warning, mbOK);
        return;
    }
    if (!vDadosCancelamento.confirmado)
        return;
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    try {
        OwnTransaction transacao(base);
        cancelarNFeBanco(idNota, nota.dataCancelamento, vDadosCancelamento, linhaCancelamento());
        transacao.Commit();
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        const Variant pais = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
        // The same country number as PaisFormulario in U_eDocDocumentos.cpp, which is local to
        // that file, so the two must be kept equal by hand.
        if (!pais.isNull() && pais.toString().toInt() == 5860)
            Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da Nota.\rVerifique a mensagem destacada em "
                                               "vermelho no campo \"Progresso\" !"),
                                MsgDlgType::Error, mbOK);
        // The transaction object is already destroyed when this handler runs, so the rollback is
        // done only if the database still reports an open transaction. The error text was copied
        // beforehand and is thrown on to the caller.
        if (base.InTransaction())
            base.Rollback();
        throw Exception(mensagem);
    }
}

} // namespace U_eDoc
