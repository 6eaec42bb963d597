// The cargo-insurance registration run of the manager's CT-e: the two
// "Averbar Seguro" buttons and the step that follows every CT-e send,
// resolve and cancellation. The insurer's service and the writing of its
// reply are fiscaldocs/cte/AverbacaoSeguro.h.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/cte/AverbacaoSeguro.h"
#include "fiscaldocs/manager/U_eDocCTeSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

namespace U_eDoc {

namespace {

QList<Variant> idsDe(Query &ctes)
{
    QList<Variant> ids;
    if (!ctes.Active())
        return ids;
    for (ctes.First(); !ctes.Eof(); ctes.Next())
        ids << ctes.FieldByName(QStringLiteral("id_cte")).Value();
    return ids;
}

} // namespace

void TF_eDoc::btnAverbarSeguroClick(QObject *)
{
    if (FSemControle) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem Controle."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    try {
        RichProgresso->clear();
        exibirLog(QStringLiteral("Iniciando processo de Averbação Seguro CTe..."), clBlack);
        averbarSeguroCTe(selecionarCTe());
    } catch (const std::exception &) {
        // averbarSeguroCTe logs its own failures; nothing else is told.
    }
}

void TF_eDoc::averbarSeguroCTe(Query &ctes)
{
    // The CT-e processed, ticked again at the end: those given and the
    // pending cancellations (the selected-CT-e query ends on the latter).
    QList<Variant> processados;
    try {
        // The CT-e as they stand now: a send applies its results after the
        // selection was last read.
        if (ctes.Active()) {
            ctes.Close();
            ctes.Open();
        }
        processados = idsDe(ctes);
        if (!processados.isEmpty())
            consultarStatusCTe();
        processarAverbacaoCTe(ctes);
        Query &pendentes = selecionarCTeAverbacaoPendente();
        for (const Variant &id : idsDe(pendentes))
            if (!processados.contains(id))
                processados << id;
        processarAverbacaoCTe(pendentes);
        remarcarSelecionados(processados);
    } catch (const std::exception &e) {
        remarcarSelecionados(processados);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

Query &TF_eDoc::selecionarCTeAverbacaoPendente()
{
    ExcluiClausulaIn(ChaveDocumentos);
    Q_CtePendenteAverbacaoSeguro->Close();
    Q_CtePendenteAverbacaoSeguro->Open();
    for (Q_CtePendenteAverbacaoSeguro->First(); !Q_CtePendenteAverbacaoSeguro->Eof(); Q_CtePendenteAverbacaoSeguro->Next())
        InsereClausulaIn(ChaveDocumentos, Q_CtePendenteAverbacaoSeguro->FieldByName(QStringLiteral("id_cte")).Value());
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    return *Q_CTeSelecionado;
}

void TF_eDoc::processarAverbacaoCTe(Query &ctes)
{
    for (ctes.First(); !ctes.Eof(); ctes.Next()) {
        const QString situacao = ctes.FieldByName(QStringLiteral("situacao")).AsString();
        // Only an authorised CT-e is registered: a rejected, denied or
        // unsent one has nothing the insurer may cover.
        const bool cancelamento = situacao == QStringLiteral("C");
        if (!cancelamento && situacao != QStringLiteral("A"))
            continue;
        const QString rotulo = cancelamento ? QStringLiteral("Cancelamento Averbação") : QStringLiteral("Averbado");
        const int idCte = ctes.FieldByName(QStringLiteral("id_cte")).AsInteger();
        const TXMLAverbacao retorno = AverbarCTe(cancelamento, idCte);
        switch (retorno.tipoRetorno) {
        case TTipoRetorno::trAverbado:
            exibirLog(QString(), clGreen);
            gravarRetornoAverbacao(retorno, cancelamento, idCte);
            exibirLog(QStringLiteral("Averbação Seguro. CTe ") + retorno.NumDoc + u' ' + rotulo
                          + QStringLiteral(" com Sucesso! Protocolo Averbação: ") + retorno.ProtocoloAverbacao,
                      clGreen);
            break;
        case TTipoRetorno::trErroAverbacao:
            exibirLog(QString(), clRed);
            gravarRetornoAverbacao(retorno, cancelamento, idCte);
            exibirLog(QStringLiteral("Averbação Seguro. CTe ") + ctes.FieldByName(QStringLiteral("numero_documento")).AsString()
                          + QStringLiteral(". Erro: ") + retorno.CodigoErro + QStringLiteral(" | ") + retorno.DescCompletaErro,
                      clRed);
            break;
        case TTipoRetorno::trTeste:
            exibirLog(QString(), clGreen);
            gravarRetornoAverbacao(retorno, cancelamento, idCte);
            exibirLog(QStringLiteral("Averbação Seguro. CTe ") + retorno.NumDoc
                          + QStringLiteral(" Averbado com Sucesso! Protocolo Averbação: ") + retorno.ProtocoloAverbacao,
                      clGreen);
            break;
        case TTipoRetorno::trNaoUtilizaWebService:
        case TTipoRetorno::trNaoPossuiSeguradora:
            break;
        }
    }
}

} // namespace U_eDoc
