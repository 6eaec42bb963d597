// The NF-e row of the manager's dispatch: the selection check, the batch
// send and its results, the re-send of an EPEC note outside the mode, the
// resolve and the discard, and the EPEC documents window's button.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocContingenciaEPEC.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "fiscaldocs/nfe/ConsultasNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfe/TX2NFe.h"
#include "foundation/forms/U_Controles.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QRegularExpression>

namespace U_eDoc {

namespace {

// The numbers of the selected notes that are not in `situacao`.
QStringList numerosForaDaSituacao(Query &selecionadas, const QString &situacao)
{
    QStringList numeros;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        if (selecionadas.FieldByName(QStringLiteral("situacao")).AsString() != situacao)
            numeros << selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
    selecionadas.First();
    return numeros;
}

// Inbound (tipo_documento 0) and outgoing (1) notes together.
bool selecaoMisturaEntradaEDevolucao(Query &selecionadas)
{
    bool entrada = false, saida = false;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        const int tipo = selecionadas.FieldByName(QStringLiteral("tipo_documento")).AsInteger();
        entrada |= tipo == 0;
        saida |= tipo == 1;
    }
    selecionadas.First();
    return entrada && saida;
}

QList<QPair<QString, QString>> consultaDoLote(const QString &lote)
{
    return {{QStringLiteral("Campos"), QString::fromLatin1(CamposConsultaLoteNFe)},
            {QStringLiteral("Visao"), QStringLiteral("TspdNFe")},
            {QStringLiteral("Filtro"), QStringLiteral("lote=") + lote}};
}

QStringList linhasDaResposta(const QString &resposta)
{
    QStringList linhas;
    for (const QString &l : resposta.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            linhas << l;
    return linhas;
}

} // namespace

bool TF_eDoc::verificaSelecaoEnvio(const QString &operacao)
{
    Query &selecionadas = *Q_NFeSelecionada;
    const TFormaEmissao forma = formaEmissaoSelecionada();
    const QStringList recusas =
        RecusasSelecaoNFe(operacao, selecionadas.RecordCount(),
                          numerosForaDaSituacao(selecionadas, operacao == QStringLiteral("E") ? QStringLiteral("D") : QStringLiteral("P")),
                          forma.codigo, motivoContingencia());
    for (const QString &recusa : recusas)
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
    return recusas.isEmpty();
}

void TF_eDoc::enviarNFe(Query &selecionadas)
{
    GanchosNFe &ganchos = GanchosEnvioNFe();
    try {
        if (!verificaSelecaoEnvio(QStringLiteral("E")))
            return;
        RichProgresso->clear();
        const bool romaneio = abaMostrando(TabSheetRomaneio);
        if (romaneio)
            ganchos.antesDoEnvioRomaneio(selecionadas);
        enviarLoteNFe(selecionadas);
        if (romaneio)
            ganchos.faturamentoEBoletos(selecionadas);
        exibirLog(QString(), clBlack);
        ganchos.boletosNotasAutorizadas(selecionadas);
        remarcarSelecionados(selecionadas);
        if (utilizaSistemaMonitoramento)
            ganchos.enviarMonitoramento(selecionadas);
        if (utilizaIntegracaoSafeTrace)
            ganchos.enviarSafeTrace(selecionadas);
        ganchos.integrarMonitoramentoViagem();
        if (romaneio)
            ganchos.aposEnvioRomaneio(selecionarNFe());
    } catch (const Abort &) {
        // Whoever stopped the send has told the clerk why.
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        remarcarSelecionados(selecionadas);
        exibirLog(QString(), clRed);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

TRetornoManager TF_eDoc::enviarLoteNFe(Query &selecionadas)
{
    TRetornoManager retorno;
    try {
        if (retornaNumeroAutomatico(QStringLiteral("NFE")) == QStringLiteral("1"))
            throw Exception(TextoNumeracaoAutomatica());
        if (abaMostrando(TabSheetOrdemCompra) && selecaoMisturaEntradaEDevolucao(selecionadas)) {
            Dialogs::MessageDlg(QStringLiteral("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!"),
                                MsgDlgType::Error, mbOK);
            return retorno;
        }
        exibirLog(QStringLiteral("Montando lote de envio NFe..."), clBlack);
        const QString lote = gerarNumeroLote();
        QStringList texto = CabecalhoLoteNFe(lote);
        // A batch that stops before it is posted gives them back to editing.
        LoteEdocReservado reservadas(ReservaEnvioNFe);
        for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
            TNFe nota;
            nota.id_nota = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
            const QString numero = selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
            reservadas.reservar(nota.id_nota, QStringLiteral("NFe ") + numero);
            if (selecionadas.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1)
                aplicarFormaEmissaoNFe(nota);
            validarRegraTransportadora(nota.id_nota);
            atualizarNumeracaoNFe(selecionadas, documentoAtual());
            montarTX2NFe(nota);
            texto << nota.NFe;
            exibirLog(QStringLiteral("NFe ") + numero + QStringLiteral(" adicionado ao lote."), clBlack);
        }
        exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"), clBlack);
        reservadas.enviados();
        cliente.validaException(cliente.PostArquivo(QStringLiteral("/ManagerAPIWeb/nfe/envia"), texto));
        exibirLog(QStringLiteral("Processando retorno..."), clBlack);
        const QString resposta = cliente.Get(QStringLiteral("/ManagerAPIWeb/nfe/consulta"), consultaDoLote(lote));
        cliente.validaException(resposta);
        const QString modo = formaEmissaoSelecionada().descricao;
        const QStringList campos = CamposDaConsulta(QString::fromLatin1(CamposConsultaLoteNFe));
        for (const QString &linha : linhasDaResposta(resposta)) {
            const QString chave = ChaveDaLinhaDoLote(linha);
            if (chave.isEmpty() || !selecionadas.Locate(QStringLiteral("chave_acesso"), Variant(chave)))
                continue;
            retorno = cliente.processarRetornoManager(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat(), chave,
                                                      false, modo, linha, campos);
            setarRetornoNFe(retorno, true);
            cliente.exibirRetorno(retorno, QStringLiteral("NFe"));
        }
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
    return retorno;
}

TRetornoManager TF_eDoc::reenviarNFeIgnorandoModo(const QString &idNota, const QString &chave)
{
    exibirLog(QStringLiteral("Envio NFe..."), clBlack);
    const QString lote = gerarNumeroLote();
    QStringList texto = CabecalhoLoteNFe(lote);
    TNFe nota;
    nota.id_nota = idNota.toInt();
    setarSituacaoNFeProcessamento(nota.id_nota);
    montarTX2NFe(nota);
    texto << nota.NFe << QStringLiteral("ignorarmodo=true");
    exibirLog(QStringLiteral("Enviando NFe...aguardando retorno da SEFAZ"), clBlack);
    cliente.validaException(cliente.PostArquivo(QStringLiteral("/ManagerAPIWeb/nfe/envia"), texto));
    exibirLog(QStringLiteral("Processando retorno..."), clBlack);
    const QString resposta = cliente.Get(QStringLiteral("/ManagerAPIWeb/nfe/consulta"), consultaDoLote(lote));
    cliente.validaException(resposta);
    const QStringList linhas = linhasDaResposta(resposta);
    TRetornoManager retorno = cliente.processarRetornoManager(nota.id_nota, chave, false, formaEmissaoSelecionada().descricao,
                                                              linhas.value(0),
                                                              CamposDaConsulta(QString::fromLatin1(CamposConsultaLoteNFe)));
    setarRetornoNFe(retorno, false);
    cliente.exibirRetorno(retorno, QStringLiteral("NFe"));
    return retorno;
}

void TF_eDoc::aplicarFormaEmissaoNFe(TNFe &nota)
{
    const TFormaEmissao forma = formaEmissaoSelecionada();
    nota.descricaoFormaEmissao = forma.descricao;
    setarFormaEmissaoNFe(nota.id_nota, forma.codigo, motivoContingencia());
}

QString TF_eDoc::impressoraEdoc() const
{
    return impressoraGateway();
}

void TF_eDoc::montarTX2NFe(TNFe &nota)
{
    ContextoTX2NFe contexto;
    contexto.ambiente = lblAmbiente->Caption();
    contexto.impressoraEdoc = impressoraEdoc();
    contexto.cliente = &cliente;
    contexto.setarSituacaoNFeDigitacao = [](int id) { ::setarSituacaoNFeDigitacao(id); };
    ::montarTX2NFe(nota, contexto);
}

void TF_eDoc::setarRetornoNFe(const TRetornoManager &retorno, bool reenviarEPEC)
{
    const int id = int(retorno.id_documento);
    const QString &s = retorno.situacao;
    if (s == QStringLiteral("A")) {
        setarSituacaoNFeAutorizada(id, retorno.dataAutorizacao, retorno.protocolo);
        gravarXMLNFe(retorno);
    } else if (s == QStringLiteral("G")) {
        setarSituacaoNFeDenegada(id);
    } else if (s == QStringLiteral("C")) {
        setarSituacaoNFeCancelada(id, retorno.chaveAcesso, retorno.protocoloCancelamento, retorno.dataCancelamento, true);
    } else if (s == QStringLiteral("P")) {
        setarSituacaoNFeProcessamento(id);
        validarRegraTransportadora(id);
        if (retorno.EPEC && reenviarEPEC) {
            descartarNFe(retorno.chaveAcesso);
            reenviarNFeIgnorandoModo(QString::number(id), retorno.chaveAcesso);
        }
    } else if (s == QStringLiteral("D")) {
        descartarNFe(retorno.chaveAcesso);
        setarSituacaoNFeDigitacao(id);
        setarFormaEmissaoNFe(id, 1, motivoContingencia());
    }
}

void TF_eDoc::gravarXMLNFe(const TRetornoManager &retorno)
{
    const int id = int(retorno.id_documento);
    if (!retorno.xmlDestinatario.isEmpty()) {
        gravarArquivoNFe(id, retorno.xmlDestinatario);
        return;
    }
    // An XML the gateway cannot give now is not a reason to lose the one
    // stored: the authorisation stays, and the failure is told.
    QString xml;
    try {
        xml = cliente.Get(QStringLiteral("/ManagerAPIWeb/nfe/xml"), {{QStringLiteral("ChaveNota"), retorno.chaveAcesso}});
        cliente.validaException(xml);
    } catch (const std::exception &e) {
        exibirLog(QStringLiteral("NFe: ") + retorno.numero_documento + QStringLiteral(" : XML autorizado não obtido do Manager e-Doc: ")
                      + QString::fromUtf8(e.what()),
                  clRed);
        return;
    }
    gravarArquivoNFe(id, xml);
}

void TF_eDoc::resolverNFeFacade(DataSet &notas, const std::function<void(DataSet &)> &aCadaNota)
{
    GanchosNFe &ganchos = GanchosEnvioNFe();
    RichProgresso->clear();
    const TFormaEmissao forma = formaEmissaoSelecionada();
    if (forma.codigo != 1 && forma.codigo != 3) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), MsgDlgType::Warning, mbOK);
        return;
    }
    try {
        if (verificaSelecaoEnvio(QStringLiteral("R"))) {
            for (notas.First(); !notas.Eof(); notas.Next()) {
                if (aCadaNota)
                    aCadaNota(notas);
                const int id = notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
                const QString chave = notas.FieldByName(QStringLiteral("chave_acesso")).AsString().trimmed();
                TravaDocumentosEdoc trava(TabelaNotaFiscal);
                if (!tomarParaResolver(trava, id, QStringLiteral("NFe ") + notas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                       [id] { return situacaoNFe(id); }))
                    continue;
                if (!chave.isEmpty()) {
                    TRetornoManager retorno;
                    resolverNFe(id, chave, retorno);
                } else {
                    exibirLog(QStringLiteral("Resolvendo NFe..."), clBlack);
                    setarSituacaoNFeDigitacao(id);
                    exibirLog(QStringLiteral("NFe Resolvida!!"), clBlack);
                }
                exibirLog(QString(), clBlack);
            }
        }
        remarcarSelecionados(notas);
        ganchos.faturamentoEBoletos(notas);
        for (notas.First(); !notas.Eof(); notas.Next())
            ganchos.cancelamentoNota(notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
    } catch (const std::exception &e) {
        remarcarSelecionados(notas);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

void TF_eDoc::resolverNFe(int idNota, const QString &chave, TRetornoManager &retorno)
{
    try {
        exibirLog(QStringLiteral("Consultando NFe ..."), clBlack);
        retorno = cliente.consultarNFePorChave(chave, idNota);
        if (SituacaoParaResolver(retorno.situacao)) {
            exibirLog(QStringLiteral("Setando parâmetros ..."), clBlack);
            exibirLog(QStringLiteral("Resolvendo NFe..."), clBlack);
            try {
                cliente.validaException(cliente.PostCampos(QStringLiteral("/ManagerAPIWeb/nfe/resolve"),
                                                           {{QStringLiteral("chaveNota"), chave}}));
            } catch (const std::exception &e) {
                // Only the gateway's answer that it holds no such note
                // reopens it; any other failure tells nothing of the note,
                // which may be authorised there: it stays in processing.
                if (GatewayNaoTemODocumento(QString::fromUtf8(e.what())))
                    setarSituacaoNFeDigitacao(idNota);
                throw;
            }
            retorno = cliente.processarRetornoManager(idNota, chave, true, formaEmissaoSelecionada().descricao, QString(),
                                                      CamposDaConsulta(QString::fromLatin1(CamposConsultaLoteNFe)));
        }
        exibirLog(QStringLiteral("Processando retorno..."), clBlack);
        setarRetornoNFe(retorno, true);
        // The note's own number when the gateway's line does not carry it.
        if (retorno.numero_documento.trimmed().isEmpty())
            retorno.numero_documento = consultarNotaCancelamento(idNota).numero;
        cliente.exibirRetorno(retorno, QStringLiteral("NFe"));
    } catch (const std::exception &e) {
        exibirLog(mensagemParaLog(e), clRed);
    }
}

bool TF_eDoc::tomarDocumento(TravaDocumentosEdoc &trava, int id, const QString &documento)
{
    if (trava.tenta(id))
        return true;
    const QString aviso = TextoDocumentoEmUso(documento);
    exibirLog(aviso, clRed);
    Dialogs::MessageDlg(aviso, MsgDlgType::Warning, mbOK);
    return false;
}

bool TF_eDoc::tomarParaResolver(TravaDocumentosEdoc &trava, int id, const QString &documento, const std::function<QString()> &situacao)
{
    if (!tomarDocumento(trava, id, documento))
        return false;
    // The send of another session may have ended between the check of the
    // selection and the hold.
    if (situacao() != QStringLiteral("P")) {
        exibirLog(documento + QStringLiteral(": não está mais em processamento."), clBlack);
        return false;
    }
    return true;
}

void TF_eDoc::descartarNFe(const QString &chave)
{
    try {
        cliente.validaException(cliente.PostCampos(QStringLiteral("/ManagerAPIWeb/nfe/descarta"), {{QStringLiteral("chaveNota"), chave}}));
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao descartar NFe do Manager e-Doc!") + QString::fromUtf8(e.what()));
    }
}

void TF_eDoc::btnExportaRomaneioExcelClick(QObject *)
{
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty())
        ExportaGrid(cxGridRomaneio);
}

void TF_eDoc::btnContingenciaClick(QObject *)
{
    if (formaEmissaoSelecionada().descricao.toUpper() != QStringLiteral("NORMAL")) {
        Dialogs::MessageDlg(QStringLiteral("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    F_eDocContingenciaEPEC = Form::CreateForm<TF_eDocContingenciaEPEC>(this);
    try {
        F_eDocContingenciaEPEC->ShowModal();
    } catch (...) {
        F_eDocContingenciaEPEC->Free();
        F_eDocContingenciaEPEC = nullptr;
        throw;
    }
    F_eDocContingenciaEPEC->Free();
    F_eDocContingenciaEPEC = nullptr;
}

} // namespace U_eDoc
