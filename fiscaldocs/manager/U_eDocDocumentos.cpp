// The manager's "Documentos" button: the documents that go with the
// selected fiscal documents. For CT-e the documents window of the selected
// CT-e; for notes the duplicatas and boletos of their invoices through the
// batch boleto window, the return vouchers of the last selected note and the
// delivery stubs still pending.

#include "fiscaldocs/manager/U_eDoc.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "foundation/DestinoMatricial.h"
#include "fiscaldocs/manager/DuplicatasEdoc.h"
#include "fiscaldocs/manager/U_eDocImpressaoDocumentos.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// These keys are also written as literals in the SQL: the financial documents statement filters on
// chave = 7. A number changed here has to change in that text too, or the query reads another
// list.
constexpr int ChaveNotas = 7;
constexpr int ChaveNotasDuplicata = 8;
constexpr int ChaveNotasBoleto = 9;
constexpr int ChaveCTe = 16;
// The company's country whose notes are printed forms: its print buttons
// are the ones the button disables.
constexpr int PaisFormulario = 5860;

QString texto(const DataSet &d, const char *coluna)
{
    return d.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// Closing first makes Open run the statement again, so rows written to an IN-list since the last
// click are taken into account.
void reabre(Query &q)
{
    q.Close();
    q.Open();
}

// One report of the button's queries, previewed owned by the manager: a
// title and one line per row of `colunas` (field, caption, width in mm).
void visualizaConsulta(QWidget *dono, Query &q, const QString &titulo, const QList<std::tuple<QString, QString, double>> &colunas)
{
    // The report and its row source are locals and the report holds only a pointer to the source,
    // so both exist just until Mostra returns.
    TF_Relatorio_Default relatorio;
    relatorio.title = titulo;
    relatorio.QRLabel1->caption = titulo;
    DataSetRowSource linhas(q);
    relatorio.source = &linhas;
    ReportBand *cabecalho = relatorio.addBand(ReportBandType::ColumnHeader, 6, QStringLiteral("ppHeaderBand1"));
    ReportBand *detalhe = relatorio.addBand(ReportBandType::Detail, 5, QStringLiteral("ppDetailBand1"));
    // Left edge of the next column, in mm. Each column moves it by its width plus a 1 mm gap:
    // widths 18, 22 and 60 start at 0, 19 and 42, and the next column at 103. Caption and field
    // share the same edge, which keeps them aligned.
    double esquerda = 0;
    for (const auto &[campo, rotulo, largura] : colunas) {
        cabecalho->addLabel(rotulo, esquerda, 0, largura, 5);
        detalhe->addField(campo, esquerda, 0, largura, 5);
        esquerda += largura + 1;
    }
    // The cast holds because the callback is set on this TF_Relatorio_Default and on no other kind
    // of report.
    relatorio.beforePrint = [](Report &r) { static_cast<TF_Relatorio_Default &>(r).CarregaLogotipo(); };
    TF_Preview::Mostra(dono, &relatorio);
}

} // namespace

// Built on the first call and kept in the manager, which owns it. The configured destination is
// read at that moment, so later calls get the same printer without reading it again.
EscpMatrixPrinter &TF_eDoc::ImpressoraMatricial()
{
    if (!impressoraMatricial_)
        impressoraMatricial_ = std::make_unique<EscpMatrixPrinter>(DestinoMatricialConfigurado());
    return *impressoraMatricial_;
}

// The remittance type decides the route. PM and PA hand the whole job to boletosPlugBoleto, SM
// goes on to the CT-e or note documents, and anything else, blank included, ends the click without
// a message. The MDF-e tab follows the CT-e route.
void TF_eDoc::btnDocumentosClick(QObject *)
{
    const bool cte = abaCTeAtiva() || abaMDFeAtiva();
    // The remittance type is read from the boleto titles of the ticked notes.
    if (!cte)
        selecionarNFe();
    const QString remessa = GanchosEnvioNFe().tipoRemessaBoleto().trimmed();
    if (remessa == QLatin1String("PM") || remessa == QLatin1String("PA")) {
        GanchosEnvioNFe().boletosPlugBoleto();
        return;
    }
    if (remessa != QLatin1String("SM"))
        return;
    // A missing setting counts as not using forms, and so does text that is not a number, since
    // toInt then gives 0.
    const Variant pais = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    const bool formulario = !pais.isNull() && pais.toString().trimmed().toInt() == PaisFormulario;
    const auto habilita = [this, formulario](bool habilitar) {
        if (formulario)
            habilitaControlesImpressao(habilitar, false);
        else
            habilitarBotoes(habilitar, false);
    };
    habilita(false);
    // Set right after the buttons are disabled, so they come back on every way out, including an
    // exception from the documents routines.
    const auto reabilita = qScopeGuard([&] { habilita(true); });
    if (cte)
        documentosCTe();
    else
        documentosNFe();
}

void TF_eDoc::documentosCTe()
{
    // Emptied before it is filled, otherwise CT-e of an earlier click would be listed with the
    // current ones.
    ExcluiClausulaIn(ChaveCTe);
    try {
        Query &selecionados = selecionarCTe();
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
            InsereClausulaIn(ChaveCTe, Variant(selecionados.FieldByName(QStringLiteral("id_cte")).AsInteger()));
    } catch (const std::exception &) {
        // The window opens with the CT-e written so far.
    }
    F_eDocImpressaoDocumentos = Form::CreateForm<TF_eDocImpressaoDocumentos>(nullptr);
    {
        // The inner block ends before geraNotaEntradaCartaFrete runs, so by then the window is
        // freed and the global pointer is null again. An exception from ShowModal passes through
        // the same cleanup.
        const auto libera = qScopeGuard([] {
            F_eDocImpressaoDocumentos->Free();
            F_eDocImpressaoDocumentos = nullptr;
        });
        F_eDocImpressaoDocumentos->ShowModal();
    }
    geraNotaEntradaCartaFrete();
}

void TF_eDoc::documentosNFe()
{
    {
        // The three lists are emptied however duplicatasEBoletos ends. If it throws, as it does
        // for a duplicata layout that is not approved, the pending stubs below are skipped as
        // well. The stubs statement reads list 14, so this cleanup does not touch its input.
        const auto limpa = qScopeGuard([] {
            for (int chave : {ChaveNotas, ChaveNotasDuplicata, ChaveNotasBoleto})
                ExcluiClausulaIn(chave);
        });
        duplicatasEBoletos();
    }
    try {
        reabre(*Q_Relatorio);
        if (!Q_Relatorio->IsEmpty())
            visualizaConsulta(this, *Q_Relatorio, QStringLiteral("Canhotos de Notas Fiscais Pendentes"),
                              {{QStringLiteral("nota_saida"), QStringLiteral("Nota"), 18},
                               {QStringLiteral("data_saida"), QStringLiteral("Saída"), 22},
                               {QStringLiteral("razao_social"), QStringLiteral("Cliente"), 60},
                               {QStringLiteral("representante"), QStringLiteral("Representante"), 45},
                               {QStringLiteral("valor_total_nota"), QStringLiteral("Valor"), 25}});
    } catch (const std::exception &) {
        // The pending stubs are a reminder: their failure stops nothing.
    }
}

// Works in a fixed order: the selected notes fill list 7, the financial documents query turns them
// into invoices, each invoice goes to the duplicata or the boleto list, and only then does the
// batch window open to print from them.
void TF_eDoc::duplicatasEBoletos()
{
    ExcluiClausulaIn(ChaveNotas);
    {
        Query &selecionadas = selecionarNFe();
        for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
            InsereClausulaIn(ChaveNotas, selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
    }
    Query &documentos = *Q_Documentos_Financeiros;
    reabre(documentos);
    documentos.First();
    if (!documentos.IsEmpty()) {
        // One statement serves the whole batch, chosen from the first row, which is the highest
        // invoice because the query sorts descending. The lambda runs the extra count only if the
        // choice asks for it. With no invoices, sql_impressao_duplicata keeps its previous text.
        const SqlDuplicata escolha = EscolheSqlDuplicata(
            RetornaRamoAtividade(documentos.FieldByName(QStringLiteral("codigo_empresa")).AsFloat()),
            documentos.FieldByName(QStringLiteral("marchant")).AsInteger(), texto(documentos, "distribuir"), [&] {
                Q_VerificaMarchant->Close();
                Q_VerificaMarchant->ParamByName(QStringLiteral("sequencial_romaneio"))
                    .SetValue(documentos.FieldByName(QStringLiteral("sequencial_romaneio")).Value());
                Q_VerificaMarchant->Open();
                return Q_VerificaMarchant->FieldByName(QStringLiteral("quantidade")).AsInteger();
            });
        sql_impressao_duplicata = TextoSqlDuplicata(escolha);
    }
    ExcluiClausulaIn(ChaveNotasDuplicata);
    ExcluiClausulaIn(ChaveNotasBoleto);
    bool duplicatas = false;
    bool boletos = false;
    // Each row goes to exactly one list. Rows marked S, N, S put two invoices in list 8 and one in
    // list 9, and set both flags, so both kinds are printed.
    for (documentos.First(); !documentos.Eof(); documentos.Next()) {
        const Variant nota = documentos.FieldByName(QStringLiteral("sequencial_nota_saida")).Value();
        if (texto(documentos, "duplicata") == QLatin1String("S")) {
            InsereClausulaIn(ChaveNotasDuplicata, nota);
            duplicatas = true;
        } else {
            InsereClausulaIn(ChaveNotasBoleto, nota);
            boletos = true;
        }
    }

    F_eDocImpressaoBoleto = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
    {
        const auto libera = qScopeGuard([] {
            F_eDocImpressaoBoleto->Free();
            F_eDocImpressaoBoleto = nullptr;
        });
        TF_eDocImpressaoBoleto &janela = *F_eDocImpressaoBoleto;
        // The walk left the last (lowest) invoice current.
        if (!documentos.IsEmpty())
            janela.Empresa = documentos.FieldByName(QStringLiteral("codigo_empresa")).AsFloat();
        janela.SetEnviaBoletoApenasSeNaoExistir(0);
        // Duplicatas come before boletos and vouchers. The Abort for an unapproved layout
        // therefore stops those two as well, while the guard above still frees the window.
        if (duplicatas)
            imprimirDuplicatas(janela);

        Query &selecionadas = selecionarNFe();
        verificaSelecaoAutorizada(selecionadas);
        // Fixes the row whose id_nota_fiscal goes to the voucher query below. Moving the cursor
        // between here and there would show another note's vouchers.
        selecionadas.Last();
        if (boletos) {
            // Settled titles give a warning in place of the boletos. If they are open but
            // boletosHomologados is false, nothing is shown and the vouchers still follow.
            if (GanchosEnvioNFe().titulosReceberBaixados())
                Dialogs::MessageDlg(QStringLiteral("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser "
                                                   "feito direto no programa de Títulos a Receber."),
                                    MsgDlgType::Warning, mbOK);
            else if (GanchosEnvioNFe().boletosHomologados())
                janela.GerenciarGeracaoBoleto(opVisualizar, true, false);
        }

        // The vouchers of the last selected note.
        QVoucher->Close();
        // The parameter is set while the query is closed, so the Open that follows runs for this
        // note.
        QVoucher->ParamByName(QStringLiteral("ID_NOTAFISCAL")).SetValue(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        QVoucher->Open();
        if (!QVoucher->IsEmpty())
            visualizaConsulta(this, *QVoucher, QStringLiteral("Voucher de Devolução"),
                              {{QStringLiteral("id_boletim_ocorrencia_dev"), QStringLiteral("Boletim"), 18},
                               {QStringLiteral("nota_entrada"), QStringLiteral("Nota Entrada"), 22},
                               {QStringLiteral("data_emissao"), QStringLiteral("Emissão"), 22},
                               {QStringLiteral("cliente"), QStringLiteral("Cliente"), 60},
                               {QStringLiteral("nota_saida"), QStringLiteral("Nota Saída"), 20},
                               {QStringLiteral("valor_total"), QStringLiteral("Valor"), 25}});
    }
}

void TF_eDoc::imprimirDuplicatas(TF_eDocImpressaoBoleto &boletos)
{
    // A missing setting becomes an empty layout name, and the name is put in upper case before it
    // is classified. Only the unapproved case throws; the other three return and let the caller go
    // on with the boletos.
    const Variant configurado = RetornaConfiguracao(QStringLiteral("imprime_duplicata"));
    const QString layout = configurado.isNull() ? QString() : configurado.toString().toUpper();
    switch (TipoLayoutDuplicata(layout)) {
    case LayoutDuplicata::Nenhum:
        return;
    case LayoutDuplicata::Padrao:
        boletos.VisualizaDuplicatas();
        return;
    case LayoutDuplicata::Rotina:
        ExecutaImpressaoDuplicata(layout, *this);
        return;
    case LayoutDuplicata::NaoHomologado:
        Dialogs::MessageDlg(MensagemLayoutNaoHomologado(layout), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

} // namespace U_eDoc
