// The NFS-e row of the manager: the entry for service invoices, their
// selection, the batch send with its reply handling (the verification key
// window for each RPS, the gateway's resolve and consult), the resolve with
// its two consults, the discard at the gateway, the status refresh and the
// e-mail re-sending.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/U_eDocNFSeSQL.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfse/RetornoNFSe.h"
#include "fiscaldocs/nfse/TX2NFSe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace U_eDoc {

namespace {

// The town the gateway's NFS-e module is told in its resolve and discard
// requests, whatever the company's city.
const QString CidadeResolve = QStringLiteral("TorvelaSP");
const QString CidadeDescarte = QStringLiteral("Torvela");

QList<QPair<QString, QString>> consultaNFSe(const QString &visao, const QString &filtro)
{
    return {{QStringLiteral("Campos"), QString::fromLatin1(CamposConsultaNFSe)}, {visao, QStringLiteral("TspdNFSe")},
            {QStringLiteral("Filtro"), filtro}};
}

// The reply's lines as sent; only the trailing empty ones dropped, since a
// line that starts with the delimiter ends the reading.
QStringList linhasDoEnvio(const QString &resposta)
{
    QStringList linhas = resposta.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

// A consult answered with nothing at all (a front proxy's empty 200) tells
// neither that the gateway holds the invoice nor that it does not.
QString TextoConsultaVazia(const QString &numero)
{
    return QStringLiteral("NFSe ") + numero
           + QStringLiteral(": a consulta ao Manager e-Doc voltou vazia, sem dizer a situação da nota; ela continua em "
                            "processamento. Resolva-a novamente mais tarde.");
}

QString cnpjEmpresa(ClienteEdoc &cliente)
{
    Query &p = cliente.Q_Parametros();
    return p.Active() && !p.IsEmpty() ? p.FieldByName(QStringLiteral("cnpj")).AsString() : QString();
}

} // namespace

QString TF_eDoc::cidadeNFSe()
{
    Query &p = cliente.Q_Parametros();
    return p.Active() && !p.IsEmpty() && p.FindField(QStringLiteral("cidade")) ? p.FieldByName(QStringLiteral("cidade")).AsString()
                                                                              : QString();
}

void TF_eDoc::gerenciarNFSe(int id_nota_fiscal)
{
    mostraSomente(TabSheetNFSe);
    btnExportaRomaneioExcel->SetVisible(false);
    btnComprovante->SetVisible(false);
    Q_NFSe->Close();
    Q_NFSe->ParamByName(QStringLiteral("chave")).SetAsInteger(id_nota_fiscal);
    Q_NFSe->Open();
    Panel4->show();
    if (Q_NFSe->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), MsgDlgType::Warning, mbOK);
        return;
    }
    abreParametros(Q_NFSe->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    cliente.setAba(AbaEdoc::NFSe);
    escolheModo(600, QStringLiteral("nfse"));
    ShowModal();
}

Query &TF_eDoc::selecionarNFSe()
{
    ExcluiClausulaIn(ChaveDocumentos);
    ExcluiClausulaIn(ChaveTitulosNFSe);
    for (Q_NFSe->First(); !Q_NFSe->Eof(); Q_NFSe->Next()) {
        if (Q_NFSe->FieldByName(QStringLiteral("sel")).AsString().trimmed() != QStringLiteral("1"))
            continue;
        InsereClausulaIn(ChaveDocumentos, Q_NFSe->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        const Field &titulo = Q_NFSe->FieldByName(QStringLiteral("sequencial_titulo_receber"));
        if (!titulo.IsNull())
            InsereClausulaIn(ChaveTitulosNFSe, titulo.Value());
    }
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return *Q_NFeSelecionada;
}

void TF_eDoc::enviarNFSe(Query &selecionadas)
{
    try {
        if (!verificaSelecaoEnvio(QStringLiteral("E")))
            return;
        if (!selecionadas.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->clear();
        enviarLoteNFSe(selecionadas);
        exibirLog(QString(), clBlack);
        GanchosEnvioNFe().boletosNotasAutorizadas(selecionadas);
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        // The grid reads each invoice's situation again.
        remarcarSelecionados(selecionadas);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

void TF_eDoc::enviarLoteNFSe(Query &selecionadas)
{
    exibirLog(QStringLiteral("Montando lote de envio NFSe..."), clBlack);
    const QString cidade = cidadeNFSe();
    QStringList lote = CabecalhoLoteNFSe(cidade);
    // A batch that stops before it is posted gives them back to editing.
    LoteEdocReservado reservadas(ReservaEnvioNFe);
    // The invoices of this batch and their numbers: a reply naming any other
    // is applied to nothing.
    QMap<int, QString> doLote;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        TNFe nota;
        nota.id_nota = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
        const QString numero = selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
        recusarRpsEmUso(nota.id_nota);
        reservadas.reservar(nota.id_nota, QStringLiteral("NFSe ") + numero);
        atualizarNumeracaoNFe(selecionadas, documentoAtual());
        gerarNFSe(nota);
        lote << nota.NFe;
        doLote.insert(nota.id_nota, numero);
        exibirLog(QStringLiteral("NFSe ") + numero + QStringLiteral(" adicionada ao lote."), clBlack);
    }
    exibirLog(QStringLiteral("Enviando Lote...aguardando retorno..."), clBlack);
    reservadas.enviados();
    const QString resposta = cliente.PostArquivo(QStringLiteral("/ManagerAPIWeb/nfse/envia"), lote);
    for (QString linha : linhasDoEnvio(resposta)) {
        try {
            if (const auto rps = RpsDaExcecaoJaExiste(linha)) {
                linha = consultarNFSePorRps(rps->numero, rps->serie);
            } else {
                const QString handle = HandleDaLinha(linha, cliente.delimitador());
                if (handle.isEmpty())
                    break;
                cliente.validaException(linha);
                if (abrirChaveNFSe)
                    abrirChaveNFSe(selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString());
                cliente.PostCampos(QStringLiteral("/ManagerAPIWeb/nfse/resolve"),
                                   {{QStringLiteral("NomeCidade"), CidadeResolve}, {QStringLiteral("Handle"), handle}});
                const int enviada = linha.section(cliente.delimitador(), 1, 1).trimmed().toInt();
                linha = consultarNFSePorHandle(handle);
                if (linha.trimmed().isEmpty() && doLote.contains(enviada)) {
                    exibirLog(TextoConsultaVazia(doLote.value(enviada)), clRed);
                    continue;
                }
            }
            cliente.validaException(linha);
            const TRetornoManager retorno = lerRetornoNFSe(linha);
            if (!doLote.contains(int(retorno.id_documento))) {
                exibirLog(RetornoNFSeForaDoLote(retorno), clRed);
                continue;
            }
            aplicarRetornoNFSe(retorno);
            cliente.exibirRetorno(retorno, QStringLiteral("NFS-e"));
        } catch (const std::exception &e) {
            exibirLog(mensagemParaLog(e), clRed);
            remarcarSelecionados(selecionadas);
        }
    }
}

void TF_eDoc::recusarRpsEmUso(int idNota)
{
    const auto outra = AbreSQL(U_eDocNFSeSQL::RpsEmUso, {{"id_nota", Variant(idNota)}});
    if (outra->IsEmpty())
        return;
    throw Exception(QStringLiteral("Atenção! O RPS %1 da série %2 já é usado por outra nota fiscal da empresa (id %3): o Manager e-Doc "
                                   "guarda um RPS por número. Corrija a numeração da nota antes de enviá-la.")
                        .arg(outra->FieldByName(QStringLiteral("numero_documento")).AsString(),
                             outra->FieldByName(QStringLiteral("serie")).AsString(),
                             outra->FieldByName(QStringLiteral("id_nota_fiscal")).AsString()));
}

QString TF_eDoc::RetornoNFSeForaDoLote(const TRetornoManager &retorno)
{
    return QStringLiteral("NFS-e: o retorno do Manager e-Doc é de um documento que não está neste envio (código de integração \"%1\", "
                          "RPS %2 série %3); nada foi gravado.")
        .arg(retorno.id_documento == 0 ? QString() : QString::number(qint64(retorno.id_documento)), retorno.numero_documento,
             retorno.serie_documento);
}

void TF_eDoc::gerarNFSe(TNFe &rNFe)
{
    ::gerarNFSe(rNFe, cidadeNFSe(), impressoraEdoc());
}

TRetornoManager TF_eDoc::lerRetornoNFSe(const QString &linha)
{
    // The first line of a consult; an empty one is no document.
    const QString primeira = linha.section(QRegularExpression(QStringLiteral("\r\n|\n")), 0, 0);
    return LeRetornoNFSe(primeira, CamposDaConsulta(QString::fromLatin1(CamposConsultaNFSe)), cliente.delimitador());
}

void TF_eDoc::aplicarRetornoNFSe(const TRetornoManager &retorno)
{
    const int id = int(retorno.id_documento);
    const QString &s = retorno.situacao;
    if (s == QStringLiteral("A")) {
        setarSituacaoNFeAutorizada(id, retorno.dataAutorizacao, retorno.protocolo);
    } else if (s == QStringLiteral("G")) {
        setarSituacaoNFeDenegada(id);
    } else if (s == QStringLiteral("C")) {
        setarSituacaoNFeCancelada(id, retorno.chaveAcesso, retorno.protocoloCancelamento, retorno.dataCancelamento, true);
    } else if (s == QStringLiteral("P")) {
        setarSituacaoNFeProcessamento(id);
    } else if (s == QStringLiteral("D")) {
        descartarNFSe(id);
        setarSituacaoNFeDigitacao(id);
    }
}

QString TF_eDoc::consultarHandleNFSe(int idNota)
{
    const QString resposta =
        cliente.Get(QStringLiteral("/ManagerAPIWeb/nfse/consulta"),
                    {{QStringLiteral("limite"), QStringLiteral("1")}, {QStringLiteral("Campos"), QStringLiteral("handle")},
                     {QStringLiteral("Visao"), QStringLiteral("TspdNFSe")},
                     {QStringLiteral("Filtro"), QStringLiteral("cnpj=") + cnpjEmpresa(cliente) + QStringLiteral(" and idintegracao=")
                                                    + QString::number(idNota)}});
    if (!NFSeEncontrada(resposta))
        throw Exception(QStringLiteral("NFSe não encontrada no Manager e-Doc! CNPJ ") + cnpjEmpresa(cliente)
                        + QStringLiteral("Código Integração: ") + QString::number(idNota));
    cliente.validaException(resposta);
    return resposta.trimmed();
}

void TF_eDoc::descartarNFSe(int idNota)
{
    try {
        const QString handle = consultarHandleNFSe(idNota);
        cliente.validaException(cliente.PostCampos(QStringLiteral("/ManagerAPIWeb/nfse/descarta"),
                                                   {{QStringLiteral("NomeCidade"), CidadeDescarte}, {QStringLiteral("handle"), handle}}));
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao descartar NFse do Manager e-Doc!") + QString::fromUtf8(e.what()));
    }
}

QString TF_eDoc::consultarNFSePorHandle(const QString &handle)
{
    return cliente.Get(QStringLiteral("/ManagerAPIWeb/nfse/consulta"), consultaNFSe(QStringLiteral("visao"), QStringLiteral("handle=") + handle));
}

QString TF_eDoc::consultarNFSePorIntegracao(int idNota)
{
    return cliente.Get(QStringLiteral("/ManagerAPIWeb/nfse/consulta"),
                       consultaNFSe(QStringLiteral("visao"), QStringLiteral("idintegracao=") + QString::number(idNota)));
}

QString TF_eDoc::consultarNFSePorRps(const QString &numero, const QString &serie)
{
    return cliente.Get(QStringLiteral("/ManagerAPIWeb/nfse/consulta"),
                       consultaNFSe(QStringLiteral("Visao"), QStringLiteral("cnpj=") + cnpjEmpresa(cliente) + QStringLiteral(" and nrps=")
                                                                 + numero + QStringLiteral(" and serie=") + serie));
}

void TF_eDoc::resolverNFSe(Query &selecionadas)
{
    try {
        if (!verificaSelecaoEnvio(QStringLiteral("R")))
            return;
        if (!selecionadas.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->clear();
        resolverListaNFSe(selecionadas);
        exibirLog(QString(), clBlack);
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        exibirLog(mensagemParaLog(e), clRed);
    }
}

void TF_eDoc::resolverListaNFSe(Query &selecionadas)
{
    exibirLog(QStringLiteral("Resolvendo..."), clBlack);
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        try {
            const int id = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
            const QString documento = QStringLiteral("NFSe ") + selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
            exibirLog(documento, clBlack);
            TravaDocumentosEdoc trava(TabelaNotaFiscal);
            if (!tomarParaResolver(trava, id, documento, [id] { return situacaoNFe(id); }))
                continue;
            exibirLog(QStringLiteral("Consultando primeira tentativa..."), clBlack);
            QString resposta = consultarNFSePorIntegracao(id);
            cliente.validaException(resposta);
            // Back to editing only when both consults say the gateway holds
            // no such NFS-e; an empty reply says nothing of it.
            bool naoMantida = NFSeNaoMantida(resposta);
            if (!NFSeEncontrada(resposta)) {
                exibirLog(QStringLiteral("  NFSe não localizada..."), clBlack);
                exibirLog(QStringLiteral("Consultando segunda tentativa......"), clBlack);
                const QString segunda = consultarNFSePorRps(selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                                            selecionadas.FieldByName(QStringLiteral("serie")).AsString());
                cliente.validaException(segunda);
                naoMantida = naoMantida && NFSeNaoMantida(segunda);
                if (NFSeEncontrada(segunda) || naoMantida)
                    resposta = segunda;
            }
            if (NFSeEncontrada(resposta)) {
                exibirLog(QStringLiteral("Resolvendo NFSe..."), clBlack);
                TRetornoManager retorno = lerRetornoNFSe(resposta);
                // Found by its RPS, a document kept without an integration id
                // is still this invoice; one of another id is not.
                if (retorno.id_documento == 0)
                    retorno.id_documento = id;
                if (int(retorno.id_documento) != id) {
                    exibirLog(RetornoNFSeForaDoLote(retorno), clRed);
                    continue;
                }
                aplicarRetornoNFSe(retorno);
                cliente.exibirRetorno(retorno, QStringLiteral("NFS-e"));
            } else if (naoMantida) {
                setarSituacaoNFeDigitacao(id);
                exibirLog(QStringLiteral("  NFSe não localizada, envie-a novamente..."), clBlack);
            } else {
                exibirLog(TextoConsultaVazia(selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString()), clRed);
            }
        } catch (const std::exception &e) {
            exibirLog(mensagemParaLog(e), clRed);
            remarcarSelecionados(selecionadas);
        }
    }
}

void TF_eDoc::atualizarStatusNFSe()
{
    if (!btnAtualizaStatus->isEnabled())
        return;
    btnAtualizaStatus->SetEnabled(false);
    verificarCertificadoVencido(QString());
    comboModo->SetItemIndex(0);
    comboModo->setEnabled(false);
    GroupBoxMotivoContingencia->hide();
    TimerAtualizaStatus->stop();
    // The environment and the services as the gateway's NFS-e status tells
    // them, as for the other documents (a fixed "Produção" would hide a
    // homologation gateway); the service issues in its normal mode only.
    const QString resposta = cliente.Get(QStringLiteral("/ManagerAPIWeb/nfse/status"));
    cliente.validaException(resposta);
    const StatusGateway status = LeStatusGateway(resposta);
    lblAmbiente->SetCaption(status.ambiente);
    lblSefaz->SetCaption(status.normal.isEmpty() ? QStringLiteral("-") : status.normal);
    lblScan->SetCaption(status.contingencia.isEmpty() ? QStringLiteral("-") : status.contingencia);
}

void TF_eDoc::verificaSelecaoReenviarEmailNFSe(Query &selecionadas)
{
    int linhas = 0;
    QStringList numeros;
    for (; !selecionadas.Eof(); selecionadas.Next()) {
        ++linhas;
        const QString situacao = selecionadas.FieldByName(QStringLiteral("situacao")).AsString();
        if (!situacao.startsWith(u'A') && !situacao.startsWith(u'C'))
            numeros << selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
    }
    if (!numeros.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Para a(s) NFSe(s) ") + numeros.join(u',')
                                + QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                                 "NFSes Autorizadas ou Canceladas! "),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    if (linhas == 0) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Selecione uma NFS-e para prosseguir! "), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

void TF_eDoc::gerenciaReenvioemailsNFSe(Query &selecionadas)
{
    verificaSelecaoReenviarEmailNFSe(selecionadas);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja reenviar o email da NFS-e?"), MsgDlgType::Confirmation, mbYes | mbNo)
        != ModalResult::Yes)
        return;
    RichProgresso->clear();
    habilitarBotoes(false, false);
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        enviarEmailNFSe(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger(),
                        selecionadas.FieldByName(QStringLiteral("nome_dest")).AsString(),
                        selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                        selecionadas.FieldByName(QStringLiteral("id_entidade_dest")).AsFloat());
}

void TF_eDoc::enviarEmailNFSe(int idNota, const QString &nome, const QString &numero, double idEntidade)
{
    const QString assunto = QStringLiteral("Envio de Nota de Serviço Eletronica - ") + numero;
    const QString texto = QStringLiteral("Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: ") + numero;
    enviarEmailsDestinatario(
        QStringLiteral("/ManagerAPIWeb/nfse/email"), nome, numero, idEntidade,
        [&](const QString &email) -> QList<QPair<QString, QString>> {
            return {{QStringLiteral("EmailTomador"), email},
                    {QStringLiteral("Handle"), consultarHandleNFSe(idNota)},
                    {QStringLiteral("CNPJ"), cnpjEmpresa(cliente)},
                    {QStringLiteral("NomeCidade"), cidadeNFSe()},
                    {QStringLiteral("EmailCCo"), QString()},
                    {QStringLiteral("EmailCC"), QString()},
                    {QStringLiteral("Assunto"), assunto},
                    {QStringLiteral("Texto"), texto}};
        },
        false, QStringLiteral("Não existe email cadastrado para destinatário: "));
}

} // namespace U_eDoc
