// The gateway group of the document manager: the NF-e emission mode, the
// gateway's status, the contingency reasons, the EPEC alert and the small
// gateway services the document kinds share (certificate expiry, automatic
// numbering, taxable unit, the EPEC control timer).
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "foundation/forms/U_Erro.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "integrations/LogProgressoEDoc.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QDir>

namespace U_eDoc {

namespace {

// Compared by exact text with the descricao of the selected emission form and, for EPEC, with the
// mode returned by validarStatus, so both spellings must stay identical to what those sources
// give.
const QString ModoFSDA = QStringLiteral("FS-DA");
const QString ModoEPEC = QStringLiteral("EPEC");

// Null, blank and non-integer text all read as 0. A flag stored as " 1 " gives 1, but "1.0" gives
// 0, because toInt accepts whole-number text only. The callers rely on 0 meaning "off" or "not
// configured".
int inteiroDe(const Field &f)
{
    return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
}

} // namespace

// Both the index and the text of the combo go into the lookup. Entries that marcarModoDesabilitado
// has reworded reach it with their changed text.
TFormaEmissao TF_eDoc::formaEmissaoSelecionada() const
{
    return FormaEmissaoDaEntrada(comboModo->ItemIndex(), comboModo->Text());
}

QString TF_eDoc::motivoContingencia() const { return ComboBoxMotivoContingencia->Text(); }

void TF_eDoc::carregarMotivosContingencia(const QString &motivos)
{
    ComboBoxMotivoContingencia->clear();
    ComboBoxMotivoContingencia->addItems(MotivosContingencia(motivos));
    // No reason is preselected after loading, so the first of the list is not taken for the
    // clerk's own choice.
    ComboBoxMotivoContingencia->SetItemIndex(-1);
}

// Asks the gateway for its NF-e status and brings the panel into line with it. The disabled button
// doubles as a guard: a call made while it is disabled returns at once, and so does one made with
// FS-DA or EPEC selected. alterarModoNFe also comes here after a failure, under the same early
// returns.
void TF_eDoc::atualizarStatusNFe()
{
    const Variant pais = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    // For this one country code the gateway is not consulted at all, and the panel keeps what it
    // shows.
    if (!pais.isNull() && pais.toString().toInt() == CodigoPaisAvisoFalha)
        return;
    const QString descricao = formaEmissaoSelecionada().descricao;
    if (!btnAtualizaStatus->Enabled() || descricao == ModoFSDA || descricao == ModoEPEC)
        return;
    try {
        btnAtualizaStatus->SetEnabled(false);
        exibirLog(QStringLiteral("Consultando Status do Serviço..."), clBlack);
        const RespostaServicoEdoc resposta = StatusEdoc(cliente, QStringLiteral("nfe"));
        // The gateway's own text only: a page or no reply leaves the panel.
        if (!resposta.texto.isEmpty() && verificarCertificadoVencido(resposta.texto))
            return;
        carregarModosNFe();
        // The reply must be accepted before it is interpreted. validarStatus then updates the
        // screen and hands back the gateway's own mode, and that mode, not the combo, decides
        // whether the periodic refresh goes on.
        if (validarStatus(ExigeAceito(resposta).texto) != ModoEPEC) {
            TimerAtualizaStatus->start();
        } else {
            TimerAtualizaStatus->stop();
        }
        RichProgresso->clear();
    } catch (const Abort &) {
        // Abort is passed on with its type intact. Falling into the next handler would turn a
        // silent stop into an ordinary error with a message.
        throw;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

// Copies a status reply onto the panel and returns the mode exactly as the gateway reported it,
// even when the combo has no entry for it.
QString TF_eDoc::validarStatus(const QString &resposta)
{
    const StatusGateway status = LeStatusGateway(resposta);
    lblAmbiente->SetCaption(status.ambiente);
    const int entrada = EntradaDoModo(status.modo);
    // A negative entry means the reported mode is not in the list. The combo then keeps its
    // selection, and the visibility of the reasons below follows that older selection.
    if (entrada >= 0)
        comboModo->SetItemIndex(entrada);
    // Index 0 is the normal mode. Any other index, including -1 for no selection, shows the
    // contingency reasons.
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
    lblScan->SetCaption(status.contingencia);
    lblSefaz->SetCaption(status.normal);
    return status.modo;
}

// Requests the mode change and reports the outcome on both the log and a dialog. Errors are
// handled here and not passed to the caller, except one raised by the status refresh at the end,
// which runs inside the handler and so escapes it.
void TF_eDoc::alterarModoNFe(const QString &descricao)
{
    try {
        RichProgresso->clear();
        exibirLog(QStringLiteral("Solicitando alteração de modo ..."), clBlack);
        const RespostaServicoEdoc resposta = AlteraModoEdoc(cliente, QStringLiteral("nfe"), ModoDoGateway(descricao));
        exibirLog(QStringLiteral("recuperando retorno ..."), clBlack);
        // ExigeAceito comes before the success message and before the reasons are shown or hidden,
        // so a refused change touches neither.
        validarModo(ExigeAceito(resposta).texto);
        GroupBoxMotivoContingencia->setVisible(descricao.toUpper() != QStringLiteral("NORMAL"));
        Dialogs::MessageDlg(TextoModoAlterado(descricao), MsgDlgType::Information, mbOK);
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        exibirLog(mensagem, clRed);
        Dialogs::MessageDlg(QStringLiteral("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\n") + mensagem,
                            MsgDlgType::Error, mbOK);
        // After a failed change the combo may hold a mode the gateway never took, so the status is
        // asked again once the clerk has closed the message.
        atualizarStatusNFe();
    }
}

void TF_eDoc::validarModo(const QString &resposta)
{
    // Logs only what follows the first delimiter. Were the delimiter a comma, "a,b,c" would log
    // "b,c"; a reply without the delimiter logs an empty line.
    const int inicio = resposta.indexOf(cliente.delimitador());
    exibirLog((inicio < 0 ? QString() : resposta.mid(inicio + cliente.delimitador().size())).trimmed(), clBlack);
}

void TF_eDoc::TrataIndicadoresContingencia(const TFormaEmissao &forma)
{
    // Without the gateway's parameters (printed-form mode) there is no alert.
    Query &parametros = cliente.Q_Parametros();
    // The alert belongs to emission form 1 with the EPEC control switched on. In the other cases
    // the method returns before touching the panel, which stays as it was.
    if (forma.codigo != 1 || !parametros.Active() || parametros.IsEmpty()
        || inteiroDe(parametros.FieldByName(QStringLiteral("ativa_controle_epec"))) != 1)
        return;
    const qlonglong pendentes =
        ValorSQL(SqlQtdEpecPendentes, {{"codigo_empresa", parametros.FieldByName(QStringLiteral("codigo_empresa")).Value()}})
            .toString()
            .toLongLong();
    lblTextoDocumentosPendentes->SetCaption(TextoDocumentosPendentes(pendentes));
    // The caption is written even for a count of 0, but the panel is visible and enabled only from
    // 1 pending document upwards.
    pnlAlerta->setVisible(pendentes > 0);
    pnlAlerta->setEnabled(pendentes > 0);
}

// Sends the combo back when a disabled entry is picked. tagModo_ holds the last enabled index:
// with 0 remembered, picking a disabled 1 returns to 0, while picking an enabled 2 makes 2 the new
// fallback. When FS-DA is permitted nothing is tracked.
void TF_eDoc::comboModoChange(QObject *)
{
    if (vPermiteContigenciaFSDA || comboModo->ItemIndex() < 0)
        return;
    if (comboModo->ItemDisabled(comboModo->ItemIndex()))
        comboModo->SetItemIndex(tagModo_);
    else
        tagModo_ = comboModo->ItemIndex();
}

void TF_eDoc::comboModoCloseUp(QObject *)
{
    // Index 1 is treated as FS-DA on the tabs other than MDF-e. The combo goes back to 0 before
    // the warning, and Abort keeps the confirmation below from being asked.
    if (!vPermiteContigenciaFSDA && comboModo->ItemIndex() == 1 && !abaMDFeAtiva()) {
        comboModo->SetItemIndex(0);
        Dialogs::MessageDlg(QStringLiteral("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais."), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The request to the gateway starts only from this confirmation; closing the list alone does
    // not send it.
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"), MsgDlgType::Confirmation, mbYesNo)
        == ModalResult::Yes)
        alterarModoFacade();
}

void TF_eDoc::TimerStandByTimer(QObject *) { TrataIndicadoresContingencia(formaEmissaoSelecionada()); }

void TF_eDoc::marcarModoDesabilitado(int indice)
{
    // An entry already disabled is skipped, because a second pass would apply
    // TextoModoDesabilitado to text that has already been through it.
    if (vPermiteContigenciaFSDA || indice < 0 || indice >= comboModo->count() || comboModo->ItemDisabled(indice))
        return;
    comboModo->SetItemDisabled(indice, true);
    comboModo->setItemText(indice, TextoModoDesabilitado(comboModo->itemText(indice)));
}

// Shows the expiry date of the certificate and, when it is near enough, a red warning. Failures
// other than Abort end in a dialog, so the caller carries on without an expiry date.
void TF_eDoc::VerificaVencimentoCertificado(const QString &tipo)
{
    lblInfoCertificado->SetCaption(QString());
    try {
        Query &parametros = cliente.Q_Parametros();
        if (!parametros.Active() || parametros.IsEmpty())
            throw Exception(QStringLiteral("Parâmetros do eDoc não encontrados."));
        auto valor = [&parametros](const char *campo) {
            return ClienteEdoc::ValorUrl(parametros.FieldByName(QString::fromLatin1(campo)).AsString());
        };
        QString caminho = QStringLiteral("/ManagerAPIWeb/") + tipo + QStringLiteral("/modo?GETVENCIMENTOCERTIFICADO");
        // The NFS-e consult carries the city besides the group and the CNPJ that the other kinds
        // send.
        if (tipo == QStringLiteral("nfse"))
            caminho += QStringLiteral("&nomecidade=") + valor("cidade");
        caminho += QStringLiteral("&Grupo=") + valor("grupo") + QStringLiteral("&CNPJ=") + valor("cnpj");
        const RespostaServicoEdoc lido = ConsultaTextoEdoc(cliente, caminho, {}, QStringLiteral("Consulta do vencimento do certificado"));
        // An empty reply is tested before ExigeAceito, so it becomes a plain notice on the label
        // instead of the error dialog.
        if (lido.vazio) {
            lblInfoCertificado->SetCaption(QStringLiteral("Data de Validade do Certificado não encontrada!"));
            return;
        }
        const QString resposta = ExigeAceito(lido).texto.trimmed();
        lblInfoDataCertificado->SetCaption(resposta);
        // The days left are worked out by the database from the date text of the reply. A null
        // result counts as 0 days.
        const Variant dias = ValorSQL(SqlDiasVencimentoCertificado, {{"vencimento", Variant(resposta)}});
        // TextoVencimentoCertificado compares the days with the configured notice period. An empty
        // text means there is nothing to announce, and the date then keeps its current style.
        const QString banner = TextoVencimentoCertificado(dias.isNull() ? 0 : dias.toString().toInt(),
                                                          inteiroDe(parametros.FieldByName(QStringLiteral("qtd_dias_notificacao"))));
        if (!banner.isEmpty()) {
            lblInfoCertificado->SetCaption(banner);
            lblInfoDataCertificado->setStyleSheet(QStringLiteral("color: red;"));
        }
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Não foi possível localizar o certificado digital. Favor verifique o cadastro no Manager eDoc!\r")
                                + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
    }
}

// Returns "CONTINGENCIA" only when the configuration has MODOOPERACAO=FSDA, in upper or lower
// case. On the "NORMAL" path the labels and the combo are not touched, so a caller that needs them
// reset must do it.
QString TF_eDoc::retornaModoCTe()
{
    const QString resposta =
        ExigeAceito(ConsultaTextoEdoc(cliente, QStringLiteral("/ManagerAPIWeb/cte/modo?getconfig"), {}, QStringLiteral("Consulta do modo"))).texto;
    if (!resposta.toUpper().contains(QStringLiteral("MODOOPERACAO=FSDA")))
        return QStringLiteral("NORMAL");
    const int ambiente = resposta.indexOf(QStringLiteral("AMBIENTE="), 0, Qt::CaseInsensitive);
    // The offset 9 is the length of "AMBIENTE=", so "AMBIENTE=2" yields "2" and shows Homologação.
    // Only one character is read.
    const QString primeiro = ambiente < 0 ? QString() : resposta.mid(ambiente + 9, 1);
    lblAmbiente->SetCaption(primeiro == QStringLiteral("2") ? QStringLiteral("Homologação") : QStringLiteral("Produção"));
    comboModo->SetItemIndex(1);
    GroupBoxMotivoContingencia->show();
    return QStringLiteral("CONTINGENCIA");
}

// Returns the raw NumeroAutomatico value of the kind's configuration. enviarLoteNFe compares it
// with "1", so the empty text given for a kind without a folder does not count as automatic
// numbering.
QString TF_eDoc::retornaNumeroAutomatico(const QString &tipo)
{
    const QString pasta = PastaNumeroAutomatico(tipo);
    if (pasta.isEmpty())
        return QString();
    // A reply that is not the gateway's tells nothing of the numbering: the
    // send stops rather than take it for "not automatic".
    return ValorDaConfiguracao(ExigeAceito(ConsultaTextoEdoc(cliente, QStringLiteral("/ManagerAPIWeb/") + pasta
                                                                          + QStringLiteral("/modo?GetConfig=1"),
                                                             {}, QStringLiteral("Consulta da numeração")))
                                   .texto,
                               QStringLiteral("NumeroAutomatico"));
}

void TF_eDoc::configurarUnidadeTributada()
{
    // Only the exact text "1" counts as different; FlagUnidadeTributada then combines that with
    // the installation's name to choose the value sent to the gateway.
    const bool diferente = ValorSQL(SqlUnidadeTributadaDiferente, {}).toString() == QStringLiteral("1");
    ExigeAceito(ConfirmaEdoc(cliente, QStringLiteral("/ManagerAPIWeb/nfe/modo"),
                             {{QStringLiteral("ImprimirUnidadeTributada"), FlagUnidadeTributada(diferente, RetornaNomeInstalacao())}},
                             QStringLiteral("Configuração da unidade tributada")));
}

void TF_eDoc::HabilitarControleContingenciaEPEC(bool Habilitar)
{
    // Without the gateway's parameters (printed-form mode) there is no control.
    Query &parametros = cliente.Q_Parametros();
    if (!parametros.Active() || parametros.IsEmpty() || inteiroDe(parametros.FieldByName(QStringLiteral("ativa_controle_epec"))) != 1) {
        TimerStandBy->stop();
        return;
    }
    const int minutos = inteiroDe(parametros.FieldByName(QStringLiteral("controle_epec_intervalo")));
    // A missing, blank or non-numeric interval also arrives here as 0. The check comes before
    // Habilitar is looked at, so a caller that is switching the control off can receive the Abort
    // too.
    if (minutos == 0) {
        TimerStandBy->stop();
        Dialogs::MessageDlg(QStringLiteral("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor Verique!"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The parameter is in minutes and the timer in milliseconds: 5 gives 300000.
    TimerStandBy->setInterval(minutos * 60000);
    if (Habilitar)
        TimerStandBy->start();
    else
        TimerStandBy->stop();
}

QString TF_eDoc::GetNomeDiretorioTemp()
{
    const QString temp = QDir::tempPath();
    // The separator is appended here so that callers can add a file name directly; an empty
    // temporary path stays empty instead of turning into the root.
    return temp.isEmpty() ? QString() : QDir::toNativeSeparators(temp + u'/');
}

void TF_eDoc::Registra_Log_Retorno(const QString &form, const QString &action, const QString &obs)
{
    try {
        // The statement runs through ValorSQL for its effect alone; the value it returns is
        // dropped.
        ValorSQL(SqlRegistraLogRetorno, {{"form", Variant(form)}, {"action", Variant(action)}, {"obs", Variant(obs)}});
    } catch (const std::exception &) {
        // The audit line is not worth the caller's failure.
    }
}

} // namespace U_eDoc
