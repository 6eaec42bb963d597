/*
 * Lets the user choose which documents to view or print for the CT-e of one list, and runs the
 * whole batch from one click. FormShow opens ppQ_Reports and ticks a box for the kinds it finds;
 * B_ImprimeClick and B_VisualizaClick then share one routine that walks the same rows again.
 * Contracts and declarations go through produzModelo, which outputs a report model at once or adds
 * a prepared file to Documentos, and those files are printed or opened after the loop. Freight
 * letters and fuel orders are handed to the manager last. Software must be set by FormShow before
 * a model is produced.
 */
#include "fiscaldocs/manager/U_eDocImpressaoDocumentos.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocImpressaoDocumentosSQL.h"
#include "fiscaldocs/modelos/U_ImprimeDocumento.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QPrinterInfo>
#include <QVBoxLayout>

TF_eDocImpressaoDocumentos *F_eDocImpressaoDocumentos = nullptr;

namespace {

// The CT-e whose model is being produced.
constexpr int ChaveCTeDoModelo = 17;

const QString Advertencia = QStringLiteral(".:: Advertência ::.");
const QString NenhumSoftware = QStringLiteral("Não existe nenhum Software necessário para visualizar o documento!\r"
                                              "Verifique a instalação do Microsoft Office ou OpenOffice");

QString texto(const Query &q, const char *coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The cast answers null both when F_eDoc is null and when it holds another kind of object, so the
// two cases end in the same exception and the returned reference is valid.
U_eDoc::TF_eDoc &gerenciador()
{
    auto *g = dynamic_cast<U_eDoc::TF_eDoc *>(F_eDoc);
    if (!g)
        throw Exception(QStringLiteral("Esta janela pertence ao Gerenciador e-Doc."));
    return *g;
}

} // namespace

TF_eDocImpressaoDocumentos::TF_eDocImpressaoDocumentos(QWidget *Owner) : TF_Print_Form(Owner, 5)
{
    setObjectName(QStringLiteral("F_eDocImpressaoDocumentos"));
    SetCaption(QStringLiteral("Impressão de Documentos"));
    auto *coluna = new QVBoxLayout(Client());
    chkContrato = new CheckBox(Client(), QStringLiteral("chkContrato"), QStringLiteral("Contrato Prestação Serviço"));
    chkDeclaracao = new CheckBox(Client(), QStringLiteral("chkDeclaracao"), QStringLiteral("Declaração"));
    chkCartaFrete = new CheckBox(Client(), QStringLiteral("chkCartaFrete"), QStringLiteral("Carta Frete"));
    chkAbastecimento = new CheckBox(Client(), QStringLiteral("chkAbastecimento"), QStringLiteral("Abastecimento Viagem"));
    for (CheckBox *c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento})
        coluna->addWidget(c);
    coluna->addStretch();

    ppQ_Reports = new Query(QStringLiteral("Data_Base"), this);
    ppQ_Reports->setObjectName(QStringLiteral("ppQ_Reports"));
    ppQ_Reports->SQL.SetText(QString::fromUtf8(U_eDocImpressaoDocumentosSQL::Documentos));
    // The document-model routines, on a window of their own that never shows.
    modelos_ = Form::CreateForm<TF_ImprimeDocumento>(this);
    resize(360, 220);
}

TF_eDocImpressaoDocumentos::~TF_eDocImpressaoDocumentos()
{
    // The global is cleared only while it still points at this window; if a newer one has been
    // stored there, destroying the old window must not wipe it.
    if (F_eDocImpressaoDocumentos == this)
        F_eDocImpressaoDocumentos = nullptr;
}

void TF_eDocImpressaoDocumentos::FormCreate(QObject *Sender)
{
    TF_Print_Form::FormCreate(Sender);
}

void TF_eDocImpressaoDocumentos::FormShow(QObject *Sender)
{
    TF_Print_Form::FormShow(Sender);
    // The query is closed first so that Open runs it again: the window may be shown again after
    // the CT-e list has changed.
    ppQ_Reports->Close();
    ppQ_Reports->Open();
    // The boxes start cleared and disabled, so a kind absent from the new rows does not keep its
    // tick from an earlier show.
    for (CheckBox *c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento}) {
        c->SetChecked(false);
        c->setEnabled(false);
    }
    // Several rows may share a kind, which just sets the same box again. For rows CO, CO and AB,
    // the contract and fuel boxes end enabled and ticked and the other two stay off.
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next())
        if (CheckBox *c = caixaDoTipo(texto(*ppQ_Reports, "TIPO"))) {
            c->setEnabled(true);
            c->SetChecked(true);
        }
    ppQ_Reports->First();
    Software = modelos_->VerificaSoftware();
}

CheckBox *TF_eDocImpressaoDocumentos::caixaDoTipo(const QString &tipo) const
{
    if (tipo == QLatin1String("CO"))
        return chkContrato;
    if (tipo == QLatin1String("DE"))
        return chkDeclaracao;
    if (tipo == QLatin1String("CA"))
        return chkCartaFrete;
    if (tipo == QLatin1String("AB"))
        return chkAbastecimento;
    // An unknown kind gives null, and FormShow passes over such a row without touching a box.
    return nullptr;
}

QString TF_eDocImpressaoDocumentos::ImpressoraAtual()
{
    return QPrinterInfo::defaultPrinterName();
}

void TF_eDocImpressaoDocumentos::B_ImprimeClick(QObject *Sender)
{
    // Sender is passed on unchanged because the shared routine recognises a print by comparing it
    // with B_Imprime.
    B_VisualizaClick(Sender);
}

void TF_eDocImpressaoDocumentos::B_VisualizaClick(QObject *Sender)
{
    // A call from anything other than B_Imprime is a view.
    const bool imprime = Sender == B_Imprime;
    if (!chkContrato->Checked() && !chkDeclaracao->Checked() && !chkCartaFrete->Checked() && !chkAbastecimento->Checked()) {
        Dialogs::MessageDlg(QStringLiteral("É Necessário Informar um Tipo de Documento!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // Every CT-e of the list in normal emission must be authorised, whatever is ticked.
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next())
        if (texto(*ppQ_Reports, "SITUACAO") != QLatin1String("A") && ppQ_Reports->FieldByName(QStringLiteral("FORMA_EMISSAO")).AsInteger() == 1) {
            Dialogs::MessageDlg(QStringLiteral("O CT-e ") + texto(*ppQ_Reports, "NUMERO_DOCUMENTO") +
                                    QStringLiteral(" Não esta com situação Autorizada! Por favor Verifique."),
                                MsgDlgType::Warning, mbOK);
            throw Abort();
        }

    if (chkContrato->Checked() || chkDeclaracao->Checked()) {
        // The count and file list belong to one run; without this reset a second click would
        // output the first run's files again.
        cont = 0;
        Documentos.clear();
        // The destructor closes the office session however this block ends, an Abort included. It
        // runs after the prepared files have been printed or opened, and before the manager's
        // documents start.
        struct Fecha {
            TF_ImprimeDocumento *modelos;
            ~Fecha() { modelos->FechaOffice(); }
        } fecha{modelos_};
        QString tipoDocumento;
        for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next()) {
            const QString tipo = texto(*ppQ_Reports, "TIPO");
            // A row is used when its kind is one of these two and its box is ticked. With just the
            // declaration ticked, CO rows are skipped, as are CA and AB rows, which the manager
            // handles below.
            if (!((tipo == QLatin1String("CO") && chkContrato->Checked()) ||
                  (tipo == QLatin1String("DE") && chkDeclaracao->Checked())))
                continue;
            try {
                // List 17 is emptied before the row's id goes in, so it holds one CT-e at a time.
                // For CT-e 10 and then 11, the second pass must leave 11 alone in the list.
                ExcluiClausulaIn(ChaveCTeDoModelo);
                InsereClausulaIn(ChaveCTeDoModelo, Variant(ppQ_Reports->FieldByName(QStringLiteral("ID_CTE")).AsFloat()));
                ++cont;
                tipoDocumento = texto(*ppQ_Reports, "TIPO_DOCUMENTO");
            } catch (const Abort &) {
                throw;
            } catch (const std::exception &) {
                Dialogs::MessageBox(QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!"), Advertencia,
                                    MsgDlgType::Error, mbOK);
            }
            produzModelo(imprime, tipoDocumento);
        }
        // Files are output together once the loop ends, in row order. Report models have already
        // gone out inside the loop and are not in Documentos.
        if (imprime) {
            // A failed print was told by its own box: no "Processo Concluído!".
            if (!Documentos.isEmpty() && !modelos_->ImprimeDocumentos(Documentos, ImpressoraAtual()))
                throw Abort();
        } else
            for (const QString &documento : std::as_const(Documentos))
                AbreArquivo(documento, this);
    }
    if (chkCartaFrete->Checked())
        gerenciador().imprimeCartaFrete(imprime);
    if (chkAbastecimento->Checked())
        gerenciador().previewAbastecimentoViagem(imprime);
    Dialogs::MessageBox(QStringLiteral("Processo Concluído!"), QStringLiteral(".:: Aviso ::."), MsgDlgType::Information, mbOK);
}

// One contract or declaration of the current row: a report model on the
// preview or the printer at once; a word-processor model prepared into the
// run's documents.
void TF_eDocImpressaoDocumentos::produzModelo(bool imprime, const QString &tipoDocumento)
{
    const double modelo = ppQ_Reports->FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).AsFloat();
    // Releases the model's queries on each way out of this method: the returns, the normal end and
    // an exception.
    struct Libera {
        TF_ImprimeDocumento *modelos;
        double modelo;
        ~Libera() { modelos->LiberaConsultas(modelo); }
    } libera{modelos_, modelo};
    // "R" marks a report model, which needs no office software, so this branch comes before the
    // Software test and leaves Documentos untouched.
    if (tipoDocumento == QLatin1String("R")) {
        try {
            if (imprime)
                modelos_->ImprimeRelatorio(modelo, ImpressoraAtual());
            else
                modelos_->VisualizaRelatorio(modelo);
        } catch (const Abort &) {
            // Abort is passed on so that it stops the whole run; another Exception is told in a
            // box and the caller goes on to the next row.
            throw;
        } catch (const Exception &) {
            Dialogs::MessageBox(QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!"), Advertencia,
                                MsgDlgType::Error, mbOK);
        }
        return;
    }
    if (Software == QLatin1String("NENHUM")) {
        Dialogs::MessageBox(NenhumSoftware, Advertencia, MsgDlgType::Error, mbOK);
        return;
    }
    // The file is just queued here. If the preparation throws, nothing is added to the list.
    Documentos << modelos_->PreparaDocumentoNaSessao(modelo, texto(*ppQ_Reports, "NOME_ARQUIVO"));
}
