/*
 * Prints and previews the manager's fiscal documents, through the gateway or as local conference
 * reports. The two button handlers enter imprimeFacade and previewFacade, which send the imported
 * view to gerenciarDocumentoImportado and otherwise call the function registered for the active
 * tab's document type. Documents the gateway takes are printed there or fetched as PDFs, which are
 * merged into one file. In the note routines and the CT-e preview, the ids of others go into
 * IN-lists, emptied at the start of a run and filled before the conference report is built.
 * Reports leave through SaidaRelatorio, and scope guards turn the buttons back on.
 */
#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/manager/RelatorioConferenciaCTe.h"
#include "fiscaldocs/manager/RelatorioConferenciaNFe.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace U_eDoc {

namespace {

// IN-list that receives the ids of notes and of non-manual CT-e for the conference reports. Both
// kinds share it, so each routine that fills it empties it first.
constexpr int ChaveConferencia = 5;
// IN-list for CT-e flagged as manual, kept apart because they get a report of their own.
constexpr int ChaveCTeManual = 25;
const QString NenhumParaImprimir = QStringLiteral("Nenhum Documento Selecionado para ser Impresso!");

using Campos = QList<QPair<QString, QString>>;

// Trimming lets the comparisons with codes such as "A" or "C" hold for a value padded with blanks.
QString texto(const DataSet &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

// Empty or non-numeric text gives 0, so a flag without a value reads as off.
int inteiro(const DataSet &q, const char *campo)
{
    return texto(q, campo).toInt();
}

// A document the gateway prints: authorised (or the letters given), or
// issued in a contingency form.
bool gatewayImprime(const DataSet &q, const char *situacao, const char *forma, const QStringList &situacoes)
{
    // Either condition is enough. With the letters {"A"}, situation "A" in form 1 passes, "C" in
    // form 1 does not, and "C" in form 5 does. An empty form reads as 0, which differs from 1, and
    // so passes too.
    return situacoes.contains(texto(q, situacao)) || inteiro(q, forma) != 1;
}

QString textoNaoImpressos(const QStringList &numeros)
{
    return QStringLiteral("Os Documentos ") + numeros.join(QStringLiteral(", "))
           + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");
}

QString mensagemDe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The NF-e's PDF request, or the NFS-e's by its town, RPS number and series.
Campos pedidoNota(const DataSet &q, bool nfse, const QString &cidade)
{
    // The access key goes in both kinds of request. Callers append the fields that tell a PDF
    // download from a print, so this list holds just what identifies the note.
    const QString chave = texto(q, "chave_acesso");
    if (!nfse)
        return {{QStringLiteral("ChaveNota"), chave}};
    return {{QStringLiteral("NomeCidade"), cidade},
            {QStringLiteral("NumRPS"), texto(q, "numero_documento")},
            {QStringLiteral("SerieRPS"), texto(q, "serie")},
            {QStringLiteral("ChaveNota"), chave}};
}

QString tipoNota(bool nfse)
{
    return nfse ? QStringLiteral("nfse") : QStringLiteral("nfe");
}

} // namespace

// The default way out for a report: straight to print, or into a preview window owned by dono.
void TF_eDoc::SaidaPadraoRelatorio(QWidget *dono, Report &relatorio, bool imprimir)
{
    if (imprimir)
        relatorio.print();
    else
        TF_Preview::Mostra(dono, &relatorio);
}

// Returns a reference to one function shared by the whole program, so assigning to the result
// replaces the output of the conference reports from then on. It starts as SaidaPadraoRelatorio,
// set on the first call.
std::function<void(QWidget *dono, Report &relatorio, bool imprimir)> &TF_eDoc::SaidaRelatorio()
{
    static std::function<void(QWidget *, Report &, bool)> saida = SaidaPadraoRelatorio;
    return saida;
}

void TF_eDoc::gerenciarDocumentoImportadoComo(const QString &tipo)
{
    // gerenciarDocumentoImportado takes no argument and reads its action from vTipo, so this must
    // be set before the call.
    vTipo = tipo;
    try {
        // Failures stop here and do not reach the button's handler. An Abort is swallowed without
        // a message because the refusals that raise it below have already written their reason in
        // the log; other errors are logged in red.
        gerenciarDocumentoImportado();
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        exibirLog(mensagemDe(e), clRed);
    }
}

QString TF_eDoc::impressoraGateway() const
{
    // An empty name is returned when the option is unticked, nothing is selected (index -1) or the
    // first entry is selected (index 0). A printer name is given from index 1 on.
    if (!CheckUtilizaImpressaoEdoc->isChecked() || ComboBoxImpressoras->ItemIndex() <= 0)
        return {};
    return ComboBoxImpressoras->currentText();
}

void TF_eDoc::baixarPdfGateway(const QString &tipo, const QList<QPair<QString, QString>> &consulta, const QString &nome,
                               QStringList &arquivos)
{
    // The file name is added last, after the answer has been accepted and the PDF written. If
    // either step throws, the list stays as it was, so it names just files that were stored and
    // can be merged.
    arquivos << GravaArquivoPrivado(nome + QStringLiteral(".pdf"), ExigeAceito(BaixaPdfEdoc(cliente, tipo, consulta)).arquivo);
}

QString TF_eDoc::mesclarPdfs(const QStringList &arquivos, const QString &prefixo)
{
    // The name is the prefix followed by a 14-digit stamp: day, month, four-digit year, hour,
    // minute and second. This keeps the merged file apart from the single PDFs, which are named by
    // access key or number.
    return MesclaArquivosPDF(arquivos, prefixo + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"))
                                           + QStringLiteral(".pdf"));
}

void TF_eDoc::abrirPdf(const QString &arquivo)
{
    // A failure to open is told in a box and not thrown, so the caller carries on, for instance to
    // the conference report.
    if (!AbreArquivo(arquivo, this))
        Dialogs::MessageDlg(MensagemFalhaAbertura(arquivo), MsgDlgType::Warning, mbOK);
}

std::unique_ptr<TRelatorioConferenciaNFe> TF_eDoc::novoRelatorio(bool nfse)
{
    return std::make_unique<TRelatorioConferenciaNFe>(nfse ? QStringLiteral("Conferência de NFS-e") : QStringLiteral("Conferência de NF-e"));
}

void TF_eDoc::btnImprimeClick(QObject *) { imprimeFacade(); }
void TF_eDoc::btnPreviewClick(QObject *) { previewFacade(); }

// --- Print ---------------------------------------------------------------------------

void TF_eDoc::imprimeFacade()
{
    // The imported view has its own row and actions, so it is handled before the tabs are looked
    // at.
    if (visaoImportada()) {
        gerenciarDocumentoImportadoComo(QStringLiteral("Imprimir"));
        return;
    }
    // The NFS-e tab has no branch here and falls to the NFe entry; imprimirNotas looks at the tab
    // itself to tell the two apart.
    const TipoDocumentoEdoc &tipo = abaMDFeAtiva() ? TipoDocumento(QStringLiteral("MDFe"))
                                    : abaCTeAtiva() ? TipoDocumento(QStringLiteral("CTe"))
                                                    : TipoDocumento(QStringLiteral("NFe"));
    // A type may have no print function registered. The test also comes before the buttons are
    // turned off, so this return needs no clean-up.
    if (!tipo.imprimir)
        return;
    habilitarBotoes(false, false);
    // The guard turns the buttons back on when the print ends by an exception as well. Nothing is
    // caught here, unlike in previewFacade, so an Abort or error goes on to the caller.
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    tipo.imprimir(*this);
}

void TF_eDoc::mensagemImpressao(const QStringList &naoImpressos, int impressos, int recusados)
{
    // Documents left out take precedence over the success message. With 12 and 15 left out and 3
    // printed, one warning names both and adds that the others were printed; with 0 printed, that
    // addition is dropped.
    if (!naoImpressos.isEmpty()) {
        Dialogs::MessageDlg(impressos > 0 ? textoNaoImpressos(naoImpressos) + u'\r'
                                                + QStringLiteral("OS outros Documentos Selecionados foram impressos!")
                                          : textoNaoImpressos(naoImpressos),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    // A refused print was told in red in the log: "all printed" never follows it.
    if (recusados == 0 && impressos > 0)
        Dialogs::MessageDlg(QStringLiteral("Documentos impressos na impressora padrão!"), MsgDlgType::Information, mbOK);
}

// Shared print loop of CT-e and MDF-e. The caller gives the column names, the accepted situation
// letters and a function that builds the request from an access key, since these are what differ
// between the two.
void TF_eDoc::imprimirNaImpressoraDoGateway(Query &selecionados, const char *situacao, const QStringList &situacoes,
                                            const char *numero, const QString &tipo,
                                            const std::function<QList<QPair<QString, QString>>(const QString &chave)> &campos)
{
    if (selecionados.IsEmpty()) {
        Dialogs::MessageDlg(NenhumParaImprimir, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    QStringList naoImpressos;
    int impressos = 0;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        if (!gatewayImprime(selecionados, situacao, "forma_emissao", situacoes)) {
            naoImpressos << texto(selecionados, numero);
            continue;
        }
        // An exception from the request is not caught, so it ends the run before the remaining
        // documents and before the summary. That is why the summary below is given 0 refusals.
        ExigeAceito(ImprimeNoGateway(cliente, tipo, campos(texto(selecionados, "chave_acesso"))));
        ++impressos;
    }
    mensagemImpressao(naoImpressos, impressos, 0);
}

void TF_eDoc::imprimirCTe()
{
    // Authorised and cancelled CT-e are both accepted. The printer field is sent empty here, so
    // the choice in the manager's printer box has no effect on a CT-e.
    imprimirNaImpressoraDoGateway(selecionarCTe(), "situacao", {QStringLiteral("A"), QStringLiteral("C")}, "numero_documento",
                                  QStringLiteral("cte"), [](const QString &chave) {
                                      return Campos{{QStringLiteral("ChaveNota"), chave},
                                                    {QStringLiteral("Url"), QStringLiteral("2")},
                                                    {QStringLiteral("Impressora"), QString()},
                                                    {QStringLiteral("ModoImpressao"), QStringLiteral("impressora")},
                                                    {QStringLiteral("quantidade"), QStringLiteral("1")}};
                                  });
}

void TF_eDoc::imprimirMDFe()
{
    // The printer is read once, so the whole run uses the same one. The function below captures it
    // by reference, which holds because the loop calls it before this method returns.
    const QString impressora = impressoraGateway();
    imprimirNaImpressoraDoGateway(selecionarMDFe(), "situacao_mdfe", {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("C")},
                                  "numero_mdfe", QStringLiteral("mdfe"), [&impressora](const QString &chave) {
                                      return Campos{{QStringLiteral("ChaveNota"), chave},
                                                    {QStringLiteral("Impressora"), impressora},
                                                    {QStringLiteral("ModoImpressao"), QStringLiteral("Impressora")},
                                                    {QStringLiteral("quantidade"), QStringLiteral("1")},
                                                    {QStringLiteral("Url"), QStringLiteral("0")}};
                                  });
}

void TF_eDoc::imprimirNotas()
{
    // Ids left by an earlier preview or print would otherwise join this run's conference report.
    ExcluiClausulaIn(ChaveConferencia);
    const bool nfse = abaVisivel(TabSheetNFSe);
    Query &selecionadas = selecionarNFe();
    if (selecionadas.IsEmpty()) {
        Dialogs::MessageDlg(NenhumParaImprimir, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    configurarUnidadeTributada();
    const QString cidade = nfse ? cidadeNFSe() : QString();
    const QString impressora = impressoraGateway();
    // The PDF setting is read from the first selected note and applies to the whole run, whatever
    // the later notes carry.
    selecionadas.First();
    const bool porPdf = inteiro(selecionadas, "imprime_documento_pdf") != 0;
    QStringList naoImpressos, arquivos;
    int impressos = 0, recusados = 0;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        const QString numero = texto(selecionadas, "numero_documento");
        const bool pelaGateway = gatewayImprime(selecionadas, "situacao", "forma_emissao", {QStringLiteral("A")});
        if (!pelaGateway) {
            // Notes the gateway does not take are sorted here. When printing by PDF they all go to
            // the conference list; otherwise that takes situation "C" with nfe_tarja_cancelada
            // equal to 1. The rest, such as a form 1 note in another situation, are named in the
            // final warning.
            if (porPdf || (texto(selecionadas, "situacao") == QStringLiteral("C") && inteiro(selecionadas, "nfe_tarja_cancelada") == 1)) {
                InsereClausulaIn(ChaveConferencia, selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
                if (!porPdf)
                    ++impressos;
            } else {
                naoImpressos << numero;
            }
            continue;
        }
        // Each refusal is told and the other documents go on.
        try {
            if (porPdf) {
                // In PDF mode the note is fetched now and printed after the loop in one merged
                // file; otherwise the gateway prints it at once.
                Campos campos = pedidoNota(selecionadas, nfse, cidade);
                campos << qMakePair(QStringLiteral("url"), QStringLiteral("1"));
                if (!nfse)
                    campos << qMakePair(QStringLiteral("ModoImpressao"), QStringLiteral("PDF"));
                // The file is named by the number for an NFS-e and by the access key for an NF-e.
                baixarPdfGateway(tipoNota(nfse), campos, nfse ? numero : texto(selecionadas, "chave_acesso"), arquivos);
            } else {
                Campos campos = pedidoNota(selecionadas, nfse, cidade);
                campos << qMakePair(QStringLiteral("Impressora"), impressora)
                       << qMakePair(QStringLiteral("ModoImpressao"), QStringLiteral("Impressora"))
                       << qMakePair(QStringLiteral("quantidade"), QStringLiteral("1")) << qMakePair(QStringLiteral("Url"), QStringLiteral("0"));
                ExigeAceito(ImprimeNoGateway(cliente, tipoNota(nfse), campos));
            }
            // Reached when nothing above has thrown, so a refused note adds to recusados alone.
            ++impressos;
        } catch (const std::exception &e) {
            ++recusados;
            exibirLog(QStringLiteral("Documento ") + numero + QStringLiteral(" não impresso: ") + mensagemDe(e), clRed);
        }
    }
    if (!arquivos.isEmpty()) {
        const QString mesclado = mesclarPdfs(arquivos, QStringLiteral("Danfe"));
        if (!ImprimeArquivo(mesclado, this)) {
            exibirLog(QStringLiteral("Não foi possível imprimir o arquivo ") + QFileInfo(mesclado).fileName(), clRed);
            // In PDF mode impressos has counted downloads, none of which reached paper if the
            // merged file fails to print, so they all become refusals. With 3 downloaded and 1
            // refused this gives 4 refusals and 0 printed, and the success message stays away.
            recusados += impressos;
            impressos = 0;
        }
    }
    mensagemImpressao(naoImpressos, impressos, recusados);

    // The band "Cancelado" prints on the NF-e conference report, also from
    // the NFS-e tab.
    selecionadas.Last();
    if (texto(selecionadas, "situacao") == QStringLiteral("C") && inteiro(selecionadas, "nfe_tarja_cancelada") == 1) {
        std::unique_ptr<TRelatorioConferenciaNFe> relatorio = novoRelatorio(false);
        if (!relatorio->Q_DanfeConferencia->IsEmpty()) {
            habilitarBotoes(false, false);
            relatorio->Tarja(QStringLiteral("Documento"), QStringLiteral(" "), QStringLiteral("Cancelado"));
            // The last argument asks for a print; the previews below pass false. The report is
            // still owned here, so it lives until the output returns.
            SaidaRelatorio()(this, *relatorio, true);
        }
    }
}

// --- Preview -------------------------------------------------------------------------

void TF_eDoc::previewFacade()
{
    // As in the print, the imported view is handled first and reports its own errors.
    if (visaoImportada()) {
        gerenciarDocumentoImportadoComo(QStringLiteral("Visualizar"));
        return;
    }
    // The NFS-e has an entry of its own here, although previewNFSe runs the same code as
    // previewNFe, which checks the tab.
    const TipoDocumentoEdoc &tipo = abaCTeAtiva() ? TipoDocumento(QStringLiteral("CTe"))
                                    : abaMDFeAtiva() ? TipoDocumento(QStringLiteral("MDFe"))
                                    : abaNFSeAtiva() ? TipoDocumento(QStringLiteral("NFSe"))
                                                     : TipoDocumento(QStringLiteral("NFe"));
    if (!tipo.visualizar)
        return;
    // Errors end in the log and do not reach the button's handler. Abort is caught first so that
    // it reads as a cancelled operation, including when nothing was selected.
    try {
        tipo.visualizar(*this);
    } catch (const Abort &) {
        exibirLog(QStringLiteral("Operação cancelada."), clRed);
    } catch (const std::exception &e) {
        exibirLog(mensagemDe(e), clRed);
    }
}

void TF_eDoc::previewNFe()
{
    ExcluiClausulaIn(ChaveConferencia);
    const bool nfse = abaVisivel(TabSheetNFSe);
    habilitarBotoes(false, false);
    {
        // This guard covers the download part. It ends with the inner block, so the buttons are
        // back on before the conference report is examined, and the early return or Abort there
        // leaves them enabled.
        const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
        Query &selecionadas = selecionarNFe();
        if (selecionadas.IsEmpty()) {
            Dialogs::MessageDlg(NenhumParaImprimir, MsgDlgType::Warning, mbOK);
            throw Abort();
        }
        if (!nfse) {
            configurarUnidadeTributada();
            exibirLog(QStringLiteral("Buscando documentos eletrônicos..."), clBlack);
        }
        const QString cidade = nfse ? cidadeNFSe() : QString();
        QStringList sDanfes;
        for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
            const QString numero = texto(selecionadas, "numero_documento");
            if (!gatewayImprime(selecionadas, "situacao", "forma_emissao", {QStringLiteral("A")})) {
                // A note the gateway does not take has no PDF to fetch; its id goes to the
                // conference list and the note is left to the report after the downloads.
                InsereClausulaIn(ChaveConferencia, selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
                continue;
            }
            // A document whose PDF cannot be had is told; the others go on.
            try {
                Campos campos = pedidoNota(selecionadas, nfse, cidade);
                campos << qMakePair(QStringLiteral("url"), QStringLiteral("1"));
                if (!nfse) {
                    exibirLog(QStringLiteral("Realizando download da NF-e ") + numero + QStringLiteral(" ..."), clBlack);
                    campos << qMakePair(QStringLiteral("ModoImpressao"), QStringLiteral("PDF"));
                }
                baixarPdfGateway(tipoNota(nfse), campos, nfse ? numero : texto(selecionadas, "chave_acesso"), sDanfes);
            } catch (const std::exception &e) {
                exibirLog(QStringLiteral("Documento ") + numero + QStringLiteral(": ") + mensagemDe(e), clRed);
            }
            // Handling pending events between downloads lets the log lines appear while the loop
            // is still running.
            if (!nfse)
                Application::ProcessMessages();
        }
        // With no PDF obtained there is nothing to merge. A failed merge is logged, and the
        // conference report is still tried.
        if (!sDanfes.isEmpty()) {
            try {
                if (!nfse)
                    exibirLog(QStringLiteral("Donwload realizado com sucesso, abrindo arquivo ..."), clBlack);
                abrirPdf(mesclarPdfs(sDanfes, QStringLiteral("Danfe")));
            } catch (const std::exception &e) {
                exibirLog(mensagemDe(e), clRed);
            }
        }
    }

    // Built after the loop because the loop is what fills the conference list. An empty dataset
    // means no report is due and the preview ends with the downloads.
    std::unique_ptr<TRelatorioConferenciaNFe> relatorio = novoRelatorio(nfse);
    if (relatorio->Q_DanfeConferencia->IsEmpty())
        return;
    // The permission is the last selected note's; the situation is that
    // note's for NF-e, and the conference dataset's current note's for NFS-e.
    Query &selecionadas = *Q_NFeSelecionada;
    selecionadas.Last();
    const bool cancelada = texto(nfse ? *relatorio->Q_DanfeConferencia : selecionadas, "situacao") == QStringLiteral("C");
    // A cancelled note may be viewed when nfe_tarja_cancelada is not 0. With "C" and 0 the preview
    // stops with the warning; with "C" and 1 it goes on. An empty setting reads as 0 and so
    // refuses.
    if (inteiro(selecionadas, "nfe_tarja_cancelada") == 0 && cancelada) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    habilitarBotoes(false, false);
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    // The band applies to the NF-e report alone: "Cancelado" for a cancelled note, the conference
    // wording for the others.
    if (!nfse) {
        if (cancelada)
            relatorio->Tarja(QStringLiteral("Documento"), QStringLiteral(" "), QStringLiteral("Cancelado"));
        else
            relatorio->Tarja(QStringLiteral("Documento"), QStringLiteral("para"), QStringLiteral("Conferência"));
    }
    SaidaRelatorio()(this, *relatorio, false);
}

void TF_eDoc::previewNFSe() { previewNFe(); }

void TF_eDoc::previewCTe()
{
    // Both lists are emptied because one selection may mix manual and other CT-e, and either list
    // may hold ids from before.
    ExcluiClausulaIn(ChaveConferencia);
    ExcluiClausulaIn(ChaveCTeManual);
    vContadorPaginaDacte = 0;
    habilitarBotoes(false, false);
    bool normais = false, manuais = false;
    {
        const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
        Query &selecionados = selecionarCTe();
        if (selecionados.IsEmpty()) {
            Dialogs::MessageDlg(NenhumParaImprimir, MsgDlgType::Warning, mbOK);
            throw Abort();
        }
        QStringList sDactes;
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
            const QString situacao = texto(selecionados, "situacao");
            // The situation letters match those of imprimirCTe, but the form test is narrower:
            // just form 5 passes, not each form other than 1. A CT-e outside "A" and "C" with form
            // 1 goes to a conference report.
            if (situacao == QStringLiteral("A") || situacao == QStringLiteral("C") || inteiro(selecionados, "forma_emissao") == 5) {
                const QString chave = texto(selecionados, "chave_acesso");
                try {
                    baixarPdfGateway(QStringLiteral("cte"),
                                     {{QStringLiteral("ChaveNota"), chave}, {QStringLiteral("url"), QStringLiteral("1")}}, chave, sDactes);
                } catch (const std::exception &e) {
                    // A failed download is logged with the CT-e's number and the loop goes on.
                    // That CT-e does not fall back to a conference report, since the continue
                    // below still applies.
                    exibirLog(QStringLiteral("Documento ") + texto(selecionados, "numero_documento") + QStringLiteral(": ") + mensagemDe(e),
                              clRed);
                }
                continue;
            }
            const bool manual = inteiro(selecionados, "documento_manual") != 0;
            // The id and the flag must go together: the flag decides below whether the report for
            // that list is built at all.
            InsereClausulaIn(manual ? ChaveCTeManual : ChaveConferencia, selecionados.FieldByName(QStringLiteral("id_cte")).Value());
            (manual ? manuais : normais) = true;
        }
        if (!sDactes.isEmpty()) {
            try {
                abrirPdf(mesclarPdfs(sDactes, QStringLiteral("Dactes")));
            } catch (const std::exception &e) {
                exibirLog(mensagemDe(e), clRed);
            }
        }
    }
    // The page counter starts again from zero before the reports, which receive it when they are
    // built.
    vContadorPaginaDacte = 0;
    // Up to two previews follow, the non-manual CT-e first and then the manual ones. With just
    // manual ids collected, the first pass is skipped and a single preview appears.
    for (const bool manual : {false, true}) {
        if (!(manual ? manuais : normais))
            continue;
        TRelatorioConferenciaCTe relatorio(manual, vContadorPaginaDacte);
        if (relatorio.Q_DacteConferencia->IsEmpty())
            continue;
        habilitarBotoes(false, false);
        // The guard belongs to one pass of the loop, so the buttons come back after each report,
        // and also if showing it throws.
        const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
        SaidaRelatorio()(this, relatorio, false);
    }
}

// --- Imported documents ----------------------------------------------------------------

void TF_eDoc::gerenciarDocumentoImportado()
{
    // The log is cleared first, so the lines it shows belong to this action.
    RichProgresso->clear();
    Query &doc = *Q_NotasDestinadas;
    // Upper case lets "nfe" and "NFE" match alike. The values come from the current row of
    // Q_NotasDestinadas, so one document is handled per call.
    const QString especie = texto(doc, "especie").toUpper();
    const QString chave = texto(doc, "chave_acesso_nfe");
    if (vTipo == QStringLiteral("Visualizar") || vTipo == QStringLiteral("Imprimir")) {
        // Other kinds are left without a message. The test covers viewing and printing; an export
        // does not look at the kind.
        if (especie != QStringLiteral("NFE") && especie != QStringLiteral("CTE"))
            return;
        const bool cte = especie == QStringLiteral("CTE");
        exibirLog(QStringLiteral("Buscando documento eletrônico..."), clBlack);
        exibirLog((cte ? QStringLiteral("Realizando download da CT-e ") : QStringLiteral("Realizando download da NF-e "))
                      + texto(doc, "nota_entrada") + QStringLiteral(" ..."),
                  clBlack);
        const QString tipo = cte ? QStringLiteral("cte") : QStringLiteral("nfe");
        if (vTipo == QStringLiteral("Visualizar")) {
            Campos campos{{QStringLiteral("ChaveNota"), chave}, {QStringLiteral("url"), QStringLiteral("1")}};
            if (!cte)
                campos << qMakePair(QStringLiteral("ModoImpressao"), QStringLiteral("PDF"));
            // Only the gateway's address is fetched, and only a PDF opened:
            // anything else is told in red and nothing opens.
            const RespostaServicoEdoc pdf = BaixaPdfEdoc(cliente, tipo, campos);
            // The reason is logged before the Abort, because gerenciarDocumentoImportadoComo
            // swallows that Abort without a word.
            if (!pdf.aceito()) {
                exibirLog(pdf.falha(), clRed);
                throw Abort();
            }
            // A list of one file is passed through the same merge as the other previews, which
            // gives it the prefixed and stamped name before it is opened.
            QStringList arquivos{GravaArquivoPrivado(chave + QStringLiteral(".pdf"), pdf.arquivo)};
            exibirLog(QStringLiteral("Donwload realizado com sucesso, abrindo arquivo ..."), clGreen);
            abrirPdf(mesclarPdfs(arquivos, cte ? QStringLiteral("Dactes") : QStringLiteral("Danfe")));
            return;
        }
        // The requests carry the same fields as imprimirCTe for a CT-e and as imprimirNotas for an
        // NF-e, so the CT-e again goes with an empty printer name.
        const Campos campos = cte ? Campos{{QStringLiteral("ChaveNota"), chave},
                                           {QStringLiteral("Url"), QStringLiteral("2")},
                                           {QStringLiteral("Impressora"), QString()},
                                           {QStringLiteral("ModoImpressao"), QStringLiteral("impressora")},
                                           {QStringLiteral("quantidade"), QStringLiteral("1")}}
                                  : Campos{{QStringLiteral("ChaveNota"), chave},
                                           {QStringLiteral("Impressora"), impressoraGateway()},
                                           {QStringLiteral("ModoImpressao"), QStringLiteral("Impressora")},
                                           {QStringLiteral("quantidade"), QStringLiteral("1")},
                                           {QStringLiteral("Url"), QStringLiteral("0")}};
        // "Printed" only on the gateway's own "OK".
        const RespostaServicoEdoc impresso = ImprimeNoGateway(cliente, tipo, campos);
        if (!impresso.aceito()) {
            exibirLog(impresso.falha(), clRed);
            throw Abort();
        }
        Dialogs::MessageDlg(QStringLiteral("Documento impresso na impressora padrão!"), MsgDlgType::Information, mbOK);
        return;
    }
    // From here on the action is an export; another value of vTipo does nothing.
    if (vTipo != QStringLiteral("Exportar"))
        return;
    Query Q_XMLMDeExportados(QStringLiteral("Data_Base"));
    // Rows whose XML is still null are filtered out, so a document that is known but has no
    // content yet gives the same "not available" message as one with no row. The key is bound as a
    // parameter and not joined into the text.
    Q_XMLMDeExportados.SQL->SetText(QStringLiteral(
        "SELECT chave, arquivo_zip_nome, arquivo_xml FROM kavro_fis.mde_xmlnfe WHERE chave = :chave AND arquivo_xml IS NOT NULL"));
    Q_XMLMDeExportados.ParamByName(QStringLiteral("chave")).SetAsString(chave);
    Q_XMLMDeExportados.Open();
    if (Q_XMLMDeExportados.IsEmpty()) {
        exibirLog(QStringLiteral("Documento eletrônico ainda não disponibilizado pela Sefaz..."), clRed);
        return;
    }
    // The stored name is data: only its base name names the file.
    const QString nome = QFileInfo(texto(Q_XMLMDeExportados, "arquivo_zip_nome")).fileName() + QStringLiteral(".xml");
    const QString escolhido = Dialogs::SaveFileName(QStringLiteral("Salvar XML"), QStringLiteral("Xml Files (.xml)|.xml"),
                                                    QStringLiteral("xml"), {}, nome);
    // An empty answer means the dialog was cancelled, and nothing has been written by then.
    if (escolhido.isEmpty())
        return;
    // Just the folder of the chosen path is used; the name stays the stored one. Choosing "x.xml"
    // in a folder for a stored name "abc" writes "abc.xml" in that folder.
    QFile arquivo(QDir(QFileInfo(escolhido).absolutePath()).filePath(nome));
    // The tests run in order and stop at the first failure. The flush is tested too because write
    // may only fill the buffer, and a full disk would then show up at the flush.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(Q_XMLMDeExportados.FieldByName(QStringLiteral("arquivo_xml")).AsString().toUtf8()) < 0 || !arquivo.flush())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo.fileName());
    arquivo.close();
    exibirLog(QStringLiteral("Documento eletrônico salvo na pasta selecionada..."), clGreen);
}

} // namespace U_eDoc
