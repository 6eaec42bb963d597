#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/TiposEdoc.h"
#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/OperacoesNFe.h"
#include "foundation/U_eDoc.h"
#include "foundation/forms/U_Global_Form.h"

#include <QImage>
#include <QMap>
#include <QPageSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class DBGrid;
class EscpMatrixPrinter;
class Query;
class LoteEdocReservado;
class TipoCTe;
class TipoMDFe;
class TravaDocumentosEdoc;
class Report;
class RichEdit;
class TF_eDocImpressaoBoleto;
class TRelatorioCartaFrete;
class TRelatorioAbastecimentoViagem;
class TRelatorioConferenciaNFe;
class TRelatorioConferenciaCTe;

// The document manager window "Gerenciador e-Doc". The class keeps the
// product's name TF_eDoc; it is scoped by its unit, since the interface that
// the other windows see (foundation/U_eDoc.h) has that name in the global
// namespace. A caller creates it into F_eDoc, calls one entry, which shows it
// modally, and frees it:
//
//     U_eDoc::TF_eDoc *janela = Form::CreateForm<U_eDoc::TF_eDoc>(nullptr);
//     F_eDoc = janela;
//     janela->gerenciarRomaneio();   // the shipping lists stand in IN-list 14
//     F_eDoc = nullptr;
//     janela->Free();
namespace U_eDoc {

// The log's colours of plain progress lines and of a step that went well
// (clRed: foundation/U_eDoc.h).
inline constexpr int clBlack = 0;
inline constexpr int clGreen = 0x008000;

// The window's IN-lists (kavro.clausula_in) that its statements read: the
// ticked documents, the titles of the ticked NFS-e, the shipping lists.
inline constexpr int ChaveDocumentos = 1;
inline constexpr int ChaveTitulosNFSe = 10;
inline constexpr int ChaveRomaneios = 14;

class TF_eDoc;

// A paper form of the printer: the job's page of that name and size. Nothing
// is registered in a printer driver; the print job carries the size.
struct FormularioPersonalizado {
    QString nome;
    int larguraCm = 0;
    int alturaCm = 0;
    QPageSize pagina() const;
};
// The pre-printed note's form: "Custom", 18 by 18 cm.
FormularioPersonalizado FormularioNotaImpressa();

// A failure's text for the log: none for the silent Abort, whose raiser has
// told the clerk already.
QString mensagemParaLog(const std::exception &e);

// One kind of document of the manager: the test of its tab and its
// operations. An operation left empty is not available yet: its button stays
// hidden on that kind's tab and the action does nothing.
struct TipoDocumentoEdoc {
    QString nome;
    std::function<bool(const TF_eDoc &)> abaAtiva;
    std::function<void(TF_eDoc &)> enviar;
    std::function<void(TF_eDoc &)> resolver;
    std::function<void(TF_eDoc &)> atualizarStatus;
    std::function<void(TF_eDoc &)> alterarModo;
    std::function<void(TF_eDoc &)> inutilizar;
    std::function<void(TF_eDoc &)> exportarXml;
    std::function<void(TF_eDoc &)> reenviarEmail;
    std::function<void(TF_eDoc &)> cancelar;
    // "Imprime" and "Preview" of the kind's selection.
    std::function<void(TF_eDoc &)> imprimir;
    std::function<void(TF_eDoc &)> visualizar;
    // The gateway's folder of the kind's mode ("nfe", "mdfe"); empty: the
    // kind reads its mode itself (CT-e).
    QString pastaModo;
};

// One column of the tab-change map: what the buttons and the print label
// become when a tab is activated (the other tabs change nothing).
struct AbaBotoes {
    bool btnComprovante, btnDocumentos, btnTermoCompromisso, btnEncerra, btnPreview, btnExporta, btnInutiliza,
        BtnCertificados;
    QString LblDanfeDacte;
};
// The trip, shipping-list and MDF-e columns of the map.
const AbaBotoes &BotoesAbaViagem();
const AbaBotoes &BotoesAbaRomaneio();
const AbaBotoes &BotoesAbaMDFe();

// A grid of notes on its panel: the tick column "sel" the only one the
// clerk edits, values as "#,0.00".
DBGrid *gradeDeNotas(Panel *aba, const QString &nome, Query *notas, const QList<QPair<QString, QString>> &colunas);

// The manager a satellite window was created with as its owner; any other
// owner is refused.
TF_eDoc &GerenciadorDono(QWidget *Owner);

// True when the shipping list's orders hold a reclassification to report.
bool RomaneioPossuiReclassificacao(double sequencial_romaneio);

// The rows in the order the actions test them: MDF-e, CT-e, NFS-e, NF-e (the
// NF-e row's tab test always holds). Each kind's code fills its row.
std::vector<TipoDocumentoEdoc> &TiposDocumentoEdoc();
TipoDocumentoEdoc &TipoDocumento(const QString &nome);

class TF_eDoc : public TF_Single_Form5, public ::TF_eDoc
{
public:
    explicit TF_eDoc(QWidget *Owner = nullptr);
    ~TF_eDoc() override;

    // --- The interface the other windows see --------------------------------
    bool Showing() const override { return isVisible(); }
    bool TabSheetNFeVisivel() const override;
    bool TabSheetNFSeVisivel() const override;
    void exibirLog(const QString &texto, int cor) override;
    RichEdit *logProgresso() override { return RichProgresso; }
    int gerenciarNFe(double id_nota_fiscal) override { return gerenciarNFe(int(id_nota_fiscal)).id_nota; }

    // --- Entries -------------------------------------------------------------
    TNFe gerenciarNFe(int id_nota_fiscal);
    void gerenciarOrdemCompra(int id_ordem_compra);
    // The shipping lists stand in IN-list 14; it is cleared at the end.
    void gerenciarRomaneio();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // The print preference is written and the log cleared.
    void FormClose(QObject *Sender, CloseAction &Action) override;

    // --- The user's print preference ------------------------------------------------
    // Ticked: the printer list shown and filled from the company's
    // impressoras_edoc, the preferred printer chosen (else the first);
    // unticked: the list cleared and hidden.
    void CheckUtilizaImpressaoEdocClick(QObject *Sender);
    // The printer chosen becomes the preferred one.
    void ComboBoxImpressorasCloseUp(QObject *Sender);
    // Written at close: a user without a row gets one.
    void salvarPreferenciasImpressao();
    Variant vIdEntidadeUsuario;
    QString vImpressoraPreferida;

    // --- Selection and buttons ------------------------------------------------
    DataSet *documentoAtual() const;
    Query &selecionarNFe();
    void selecionarOrdemCompra();
    void selecionarRomaneio();
    DBGrid *gridAtiva(DBGrid *grid) const;
    void habilitarBotoes(bool habilitar, bool manterExtras);
    void remarcarSelecionados(DataSet &processados);
    // The rows of these ids (`id_nota_fiscal`) ticked again in the reopened list.
    void remarcarSelecionados(const QList<Variant> &ids);
    // `lista` (a query) reopened and the rows of `processados` (of `ids`)
    // ticked again, found by `chave`; an error is logged in black.
    void remarcarEm(DataSet *lista, DataSet &processados, const QString &chave);
    void remarcarEm(DataSet *lista, const QList<Variant> &ids, const QString &chave);
    // The refusal of a selection by its documents' situations: the numbers
    // (column `numero`) of the rows whose situation (column `situacao`) does
    // not begin with a letter of `permitidas`, joined with "," between
    // `inicio` and `fim`; no row at all: `vazio`. Each a warning and Abort.
    struct RecusaPorSituacao {
        QString situacao, numero, permitidas, inicio, fim, vazio;
    };
    void verificaSelecaoPorSituacao(Query &selecionados, const RecusaPorSituacao &recusa);

    void b_SelecionarTodosClick(QObject *Sender);
    void b_DesmarcarTodosClick(QObject *Sender);
    void b_InverterSelecaoClick(QObject *Sender);
    void btnEnviaClick(QObject *Sender);
    void btnResolveClick(QObject *Sender);
    void btnCancelaClick(QObject *Sender);
    void btnReenviaClick(QObject *Sender);
    void btnExportaClick(QObject *Sender);
    void btnInutilizaClick(QObject *Sender);
    void btnAtualizaStatusClick(QObject *Sender);
    void DBText4Click(QObject *Sender);
    void CopiarChaveAcesso1Click(QObject *Sender);

    // --- Dispatch ---------------------------------------------------------------
    bool abaMDFeAtiva() const;
    bool abaCTeAtiva() const;
    bool abaNFSeAtiva() const;
    const TipoDocumentoEdoc &tipoAtivo() const;
    void enviarFacade();
    void resolverFacade();
    void atualizarStatusFacade();
    void alterarModoFacade();
    void inutilizarFacade();
    void exportarXmlFacade();
    void reenviarEmailFacade();
    void cancelarFacade();
    void carregarModoGerenciador();
    // The gateway-failure panel in place of the progress log and the
    // gateway's group, or back: the text laid out as FormataFalhaComunicacao
    // says; while it shows, the operation buttons are disabled (all but
    // Observações, Documentos, Termo Compromisso and Comprovantes), enabled
    // again when it hides (only when the panel changes).
    void exibirFalhaComunicacao(bool mostrar, const QString &texto);
    // True, with the notice in the panel, when a gateway reply reports an
    // expired certificate; else the panel hides.
    bool verificarCertificadoVencido(const QString &resposta);
    void carregarModosNFe();
    void marcarModoDesabilitado(int indice);

    // --- NF-e emission mode and the gateway's status ------------------------------
    TFormaEmissao formaEmissaoSelecionada() const;
    QString motivoContingencia() const;
    void carregarMotivosContingencia(const QString &motivos);
    void atualizarStatusNFe();
    // Fills the labels and the mode list from the status reply; the mode text.
    QString validarStatus(const QString &resposta);
    void alterarModoNFe(const QString &descricao);
    void validarModo(const QString &resposta);
    void TrataIndicadoresContingencia(const TFormaEmissao &forma);
    void comboModoChange(QObject *Sender);
    void comboModoCloseUp(QObject *Sender);
    void TimerStandByTimer(QObject *Sender);

    // --- Gateway services of the manager --------------------------------------------
    // The certificate's expiry for "nfe", "cte", "mdfe" or "nfse": the date
    // and the banner of the days left.
    void VerificaVencimentoCertificado(const QString &tipo);
    // "NORMAL" or "CONTINGENCIA" (FS-DA: the environment label, the FS-DA entry).
    QString retornaModoCTe();
    // NumeroAutomatico of the kind's configuration ("NFCE", "NFE", "MDFE",
    // "CTE"); empty for another kind, with no request.
    QString retornaNumeroAutomatico(const QString &tipo);
    // Tells the gateway whether DANFE prints the taxable unit of the
    // selected notes (IN-list 1).
    void configurarUnidadeTributada();
    void HabilitarControleContingenciaEPEC(bool Habilitar);
    static QString GetNomeDiretorioTemp();
    // One line of KAVRO.LOG_KAVRO (the user, now, the three texts); a failure
    // is ignored, and the caller's pending work is never committed by it.
    static void Registra_Log_Retorno(const QString &form, const QString &action, const QString &obs);

    // --- NF-e issuing ------------------------------------------------------------
    // The selection for a send ("E") or resolve ("R"): each refusal shown as
    // a warning; true when none.
    bool verificaSelecaoEnvio(const QString &operacao);
    // The send action over the selected notes: one batch, the hooks, the
    // notes ticked again; every error ends in the log in red.
    void enviarNFe(Query &selecionadas);
    // One batch of the selected notes through the NF-e's operations
    // (OperacoesNFe.h); the result of the last note.
    TRetornoManager enviarLoteNFe(Query &selecionadas);
    // The note's TX2 block into nota.NFe, its key into nota.chave_acesso.
    void montarTX2NFe(TNFe &nota);
    void aplicarFormaEmissaoNFe(TNFe &nota);
    // The gateway printer the TX2 text names: the user's preferred one when
    // the preference uses the gateway's printing, unless it is 1 while the
    // printer list's first entry is chosen; else empty.
    QString impressoraEdoc() const;
    // The NF-e's operations on this window's client and log, in the
    // selected emission mode.
    std::unique_ptr<OperacoesNFe> operacoesNFe();
    // The TX2 block of a note re-sent alone (an EPEC note outside the mode).
    void preparaReenvioNFe(OperacoesNFe::NotaLote &nota);
    // The authorised XML: the result's own, else fetched by key; a fetch the
    // gateway refuses keeps the stored XML and is logged in red.
    void gravarXMLNFe(const TRetornoManager &retorno);
    // The resolve action over `notas` (id_nota_fiscal, chave_acesso);
    // `aCadaNota` is told each note before it is resolved.
    void resolverNFeFacade(DataSet &notas, const std::function<void(DataSet &)> &aCadaNota = {});
    // Holds the document (of any kind) in `trava`: false, told in red and in
    // a warning, when another session sends, resolves or cancels it.
    bool tomarDocumento(TravaDocumentosEdoc &trava, int id, const QString &documento);
    // The same for a resolve, then false, told in black, when `situacao`
    // (read under the hold) is no longer P.
    bool tomarParaResolver(TravaDocumentosEdoc &trava, int id, const QString &documento, const std::function<QString()> &situacao);
    // The shipping-list grid to a spreadsheet (nothing when the list is empty).
    void btnExportaRomaneioExcelClick(QObject *Sender);
    // The EPEC documents window, only in the Normal mode.
    void btnContingenciaClick(QObject *Sender);
    // The commitment term of the ticked notes' shipping lists: the document
    // model of the company's sales parameters, printed through the
    // document-model window with the lists one per line.
    void btnTermoCompromissoClick(QObject *Sender);
    // Asks, then sends the trips of the selection's shipping lists to the
    // monitoring service (the send's own hook).
    void BtnMonitoramentoClick(QObject *Sender);

    // --- Cancellation -------------------------------------------------------------
    // The cancellation window's answers (also on leaving it, confirmation false).
    void dadosCancelamento(const QString &justificativa, const QString &motivo, int reimprime, int id_recepcao_produto,
                           int sequencial_pedido_destino, bool cancelamento_nota);
    bool abaRomaneioVisivel() const;
    // The sales parameter UTILIZA_NFE of the company is 1.
    bool utilizaNFe() const;
    // The company's sales parameters are read and say it prints its notes
    // on pre-printed forms.
    bool notasEmFormulario() const;
    // The NF-e row's cancel action: the check, the question, the window and
    // the cancellation of each note; errors in red after the ticks.
    void cancelarNFeFacade();
    // Warns and aborts when the selection cannot be cancelled; a note with a
    // return-occurrence bulletin is told and passed over.
    void verificaSelecaoCancelamento(Query &selecionadas);
    // The cancellation window (its reprint flag `imprime`) over the
    // selection: `habilitar(false)` first, then gerenciaCancelamento; errors
    // in red after the ticks.
    void executaCancelamento(Query &selecionadas, int imprime, const std::function<void(bool)> &habilitar);
    // Shows the cancellation window and cancels each note it confirmed.
    void gerenciaCancelamento(Query &selecionadas);
    // One note through the NF-e's lifecycle: P only from A with the
    // clerk's justification, user and moment kept, the gateway's
    // cancellation, C (the database cancellation, protocol, date and XML in
    // one block) when the gateway did it, A when it refused and its consult
    // says A, else P for Resolve.
    void cancelarNFe(const QString &chave, int idNota);
    // The server's clock as the gateway writes dates ("dd/MM/yyyy HH:mm:ss").
    static QString agoraNoServidor();
    // The cancellation's error box and the message raised.
    [[noreturn]] void falhaNoCancelamentoNFe(const QString &mensagem);
    // On the NFS-e tab, an authorised invoice (held by this session) through
    // the NFS-e's lifecycle: P only from A with the clerk's justification
    // kept, the gateway's cancellation, C with the cancellation window's data
    // when the gateway holds it cancelled, A when it refused and its consult
    // says A, else P for Resolve. `naoAutorizada`: the refusal of an invoice
    // another clerk took first.
    void cancelarNFSe(int idNota, const NotaCancelamento &nota, const QString &naoAutorizada);
    // The selection's current row as the database cancellation reads it.
    LinhaCancelamento linhaCancelamento() const;
    // The CT-e twin: the check, the question, the window, the status refresh,
    // one cancellation per CT-e, the rows ticked again.
    void cancelarCTeFacade();
    void verificaSelecaoCancelamentoCTe(Query &selecionados);
    void gerenciaCancelamentoCTe(Query &selecionados);
    // One CT-e: the refusals (situation, MDF-e, a received receivable), P
    // only from A, then in one transaction the database cancellation and,
    // unless its category is issued outside the system, the gateway's:
    // "101"/"135" commit C with protocol and justification at once, then
    // the consult's date and the XML; another code or an error reply rolls
    // back and the CT-e is back in A; no reply or an HTTP error leaves it
    // P, for the resolve.
    void cancelarCTe(int idCte);
    [[noreturn]] void falhaNoCancelamentoCTe(const QString &mensagem);
    // The documents' lifecycle for a kind, through this window's client,
    // its steps and outcomes written to the progress log.
    CicloEdoc cicloEdoc(TipoEdoc &tipo);

    DadosCancelamento vDadosCancelamento;
    bool vVariosDocumentosComLeitor = false;

    // --- Note actions: XML export, e-mail, observations, undo of an invoicing ---------
    // The check of `acao` over the selection from its current row: the
    // warning and Abort when a note fails or there is none.
    void verificaSelecaoAcao(AcaoNFe acao, Query &selecionadas);
    void verificaSelecaoExportaXml(Query &selecionadas) { verificaSelecaoAcao(AcaoNFe::ExportaXml, selecionadas); }
    void verificaSelecaoReenviarEmail(Query &selecionadas) { verificaSelecaoAcao(AcaoNFe::ReenviarEmail, selecionadas); }
    void verificaSelecaoAutorizada(Query &selecionadas) { verificaSelecaoAcao(AcaoNFe::Autorizada, selecionadas); }
    void verificaSelecaoObservacoes(Query &selecionadas);
    void verificaSelecaoFaturamento(Query &selecionadas);
    // The NF-e row's export: the check, the question, the folder, the export.
    void exportarXmlNFeFacade();
    void gerenciaExportacao(Query &selecionadas, const QString &pasta);
    // NF-e: the gateway's XML as key + ".xml"; NFS-e: the file of the
    // address the gateway answers, as number + ".xml".
    void exportarXmlNFe(const QString &chave, const QString &pasta, int idNota);
    // The question, the folder and `exportar` (given the folder), then the
    // green lines; the export of each kind.
    void exportarXmlSelecao(const std::function<void(const QString &pasta)> &exportar);
    // Runs `exportar`; a failure shows "Problemas ao exportar XML!\r" + the
    // message in an error box, enables the buttons and raises the same text.
    void exportandoXml(const std::function<void()> &exportar, bool manterExtras);
    // "Recuperando XML", then the gateway's XML of the kind `tipo` ("nfe",
    // "cte", "mdfe": BaixaXmlEdoc with `consulta`) into pasta/<chave>.xml,
    // written only from the gateway's own XML, as exportandoXml.
    void exportarXmlDocumento(const QString &tipo, const QList<QPair<QString, QString>> &consulta, const QString &pasta,
                              const QString &chave, bool manterExtras = false);
    // The NF-e row's e-mail: the check, the question, one request per "FA"
    // address of each recipient.
    void reenviarEmailNFeFacade();
    void gerenciaReenvioemails(Query &selecionadas);
    void reenviarEmailNFe(const QString &chave, const QString &nome, const QString &numero, double idEntidade);
    // "Observações" of the purchase-order and shipping-list tabs.
    void observacoes();
    // The observations window over Q_Observacoes opened for a note, an MDF-e
    // or a CT-e (the other ids null), owned by the manager.
    void mostraObservacoes(const Variant &idNota, const Variant &idMdfe, const Variant &idCte = Variant());
    // "Desfazer Faturamento" of the shipping-list tab.
    void btnDesfazerClick(QObject *Sender);
    // The retained ICMS-ST control rows of an outgoing invoice (created with
    // the first undo); before it opens, its invoice is that of the current
    // row of the shipping-list tab, so each undone row reads its own.
    Query *Q_VerificaControle = nullptr;
    void Q_VerificaControleBeforeOpen(DataSet &);
    // "Certificados": only authorised notes (or issued in a contingency
    // form); then the certificate / transit-guide window, once per selected
    // note, each shown modally and released.
    void BtnCertificadosClick(QObject *Sender);

    Query *Q_Observacoes;

    // --- CT-e issuing -------------------------------------------------------------
    // The CT-e stand in IN-list 15 (the caller fills it); only the closed ones are listed.
    void gerenciarCTe();
    Query &selecionarCTe();
    void carregarModosCTe();
    // An entry's gateway: the company's parameters with the documents' CNPJ,
    // the certificate's expiry of `certificado` ("nfe", "cte", "mdfe") and the
    // contingency reasons.
    void prepararGateway(int empresa, const Variant &cnpj, const QString &certificado);
    TFormaEmissao formaEmissaoCTe() const;
    // The selection for a send ("E") or resolve ("R"); each refusal a warning.
    bool validarSelecaoCTe(const QString &operacao);
    void enviarCTeFacade(Query &selecionados);
    // One batch, or for layout "4.00" one post per CT-e in the grid's order,
    // through the documents' lifecycle (TipoCTe); each CT-e's end logged.
    void enviarCTe(Query &selecionados);
    // The lifecycle's CT-e kind in the emission mode chosen.
    TipoCTe tipoCTe() const;
    // A CT-e in processing consulted and its answer applied by the
    // lifecycle's rules (a refusal discarded at the gateway before D).
    DesfechoCicloEdoc consultarCTe(int idCte, const QString &chave, const QString &numero);
    void resolverCTeFacade(Query &selecionados);
    DesfechoCicloEdoc resolverCTe(int idCte, const QString &chave, const QString &numero);
    // The gateway asked to forget the CT-e: D on its "done" or its not-found
    // ("não foi encontrad"), else P.
    DesfechoCicloEdoc descartarCTe(int idCte, const QString &chave, const QString &numero);
    void consultarStatusCTe();
    void validarStatusCTe(const QString &resposta);
    void alterarModoCTe(const QString &descricao);
    // The result line of a CT-e's end (none for P: the lifecycle told it).
    void exibirRetornoCTe(const DesfechoCicloEdoc &desfecho, const QString &numero);
    void reselecionarCTe(DataSet &selecionados);
    void aplicarFormaEmissaoCTe(TCTe &cte);
    // --- Cargo insurance of CT-e ---------------------------------------------------
    // Both "Averbar Seguro" buttons (stand-alone CT-e and trip tab): refused
    // while the gateway is out of control, else the marked CT-e registered.
    void btnAverbarSeguroClick(QObject *Sender);
    // After a send, resolve or cancel and from the buttons: the service
    // status, the registration (or its cancellation) of `ctes`, then of the
    // cancelled CT-e whose cancellation is still pending; the processed CT-e
    // ticked again. An error is logged in red, never raised.
    void averbarSeguroCTe(Query &ctes);
    // Each CT-e of `ctes` in order: a cancelled one has its registration
    // cancelled, an authorised one is registered (others are not sent); the
    // outcome written to its insurance row and logged.
    void processarAverbacaoCTe(Query &ctes);
    // IN-list 1 refilled with the pending cancellations; the selected-CT-e
    // query reopened on them.
    Query &selecionarCTeAverbacaoPendente();
    void reenviarEmailCTe();
    // The authorised XML of one CT-e into pasta/<key>.xml; a failure in a box and raised.
    void exportarXmlCTe(const QString &chave, const QString &pasta);
    bool verificaSelecaoExportaXMLCTe(Query &selecionados);
    bool verificaSelecaoReenviarEmailCTe(Query &selecionados);
    void gerenciaReenvioEmailsCte(Query &selecionados);
    void enviarEmailCTe(const QString &chave, const QString &nome, const QString &numero, int idEntidade);
    // Fills the CT-e row of the dispatch.
    static void preencherTipoCTe(TipoDocumentoEdoc &tipo);
    // Sends one e-mail request per "FA" address of the recipient entity
    // (EnviaEmailEdoc of the kind `tipo`: "nfe", "nfse" ...), its fields from `campos` (given the address; empty values
    // leave their line out); the reply logged in green (without its "OK,"
    // when `semOK`), `semEmail` + name + ", nota :" + number in red when the
    // recipient has no address. An error, or a reply that is not the
    // gateway's "OK", enables the buttons again, is logged in red and skips
    // the remaining addresses.
    void enviarEmailsDestinatario(const QString &tipo, const QString &nome, const QString &numero, double idEntidade,
                                  const std::function<QList<QPair<QString, QString>>(const QString &email)> &campos, bool semOK,
                                  const QString &semEmail);
    // The same over the addresses `enderecos` gives (read after the two
    // set-up lines); `sucesso` makes the green line of a reply; no address
    // writes `semEmail` in red (nothing when it is empty).
    void enviarEmails(const QString &tipo, const std::function<QStringList()> &enderecos,
                      const std::function<QList<QPair<QString, QString>>(const QString &email)> &campos,
                      const std::function<QString(const QString &resposta, const QString &email)> &sucesso, const QString &semEmail);
    // GET ServerURL/ManagerAPIWeb/<pasta>/status while "Atualiza" is enabled:
    // the button off, an expired certificate in the failure panel, else
    // `ler` with the reply, the log cleared and the button's timer started.
    void consultarStatusGateway(const QString &pasta, const std::function<void(const QString &resposta)> &ler);

    // --- MDF-e issuing and follow-up ---------------------------------------------------
    // The MDF-e stand in IN-list 16 (the caller fills it); only the closed ones are listed.
    void gerenciarMDFe();
    // The ticked MDF-e into IN-list 1; Q_MDFeSelecionado reopened.
    Query &selecionarMDFe();
    void carregarModosMDFe();
    // Entry 1: (2, "CONTINGENCIA"); any other: (1, "NORMAL").
    TFormaEmissao modoEmissaoMDFe() const;
    // The selection for a send ("E") or resolve ("R"); each refusal a warning.
    bool verificarSelecaoMDFe(const QString &operacao);
    void enviarMDFe(Query &selecionados);
    // One batch (SQ_MDFE_NUMERO_LOTE) through the documents' lifecycle
    // (TipoMDFe): posted once, each MDF-e then consulted by its key and its
    // end logged.
    void enviarLoteMDFe(Query &selecionados);
    void gravarFormaEmissaoMDFe(TMDFe &mdfe, const QString &motivo);
    // The lifecycle's MDF-e kind in the emission mode chosen, and the
    // document a reply about a row of Q_MDFeSelecionado must be about.
    TipoMDFe tipoMDFe() const;
    static DocumentoPedido pedidoMDFe(const DataSet &mdfe);
    // An MDF-e consulted and its answer applied by the lifecycle's rules.
    DesfechoCicloEdoc consultarMDFe(int id, const DocumentoPedido &pedido, const QString &numero);
    // The gateway asked to forget the MDF-e: D on its "done" or its not-found, else P.
    DesfechoCicloEdoc descartarMDFe(int id, const DocumentoPedido &pedido, const QString &numero);
    // The result line of an MDF-e's end (none for P: the lifecycle told it).
    void exibirResultadoMDFe(const DesfechoCicloEdoc &desfecho, const QString &numero);
    void resolverMDFe(Query &selecionados);
    DesfechoCicloEdoc resolverUmMDFe(int id, const DocumentoPedido &pedido, const QString &numero);
    void atualizarStatusMDFe();
    void lerStatusMDFe(const QString &resposta);
    void alterarModoMDFe(const QString &modo);
    void remarcarMDFe(DataSet &processados);
    void btnEncerraClick(QObject *Sender);
    void encerrarFacade();
    void encerrarListaMDFe(Query &selecionados);
    // One MDF-e closed: only from A (else a warning, and the next follows).
    void encerrarUmMDFe(int id);
    void verificarCancelamentoMDFe(Query &selecionados);
    void cancelarMDFeFacade();
    void cancelarListaMDFe(Query &selecionados);
    // One MDF-e: P only from A, the gateway's cancellation; 135 writes C,
    // anything else brings it back to A and raises the gateway's message.
    void cancelarUmMDFe(int id);
    void btnInserirCondutorClick(QObject *Sender);
    void incluirCondutorMDFe();
    // The driver's employee code chosen in the look-up; empty: none. A test
    // may replace it.
    std::function<QString()> pesquisarCondutor;
    void verificaSelecaoReenviarEmailMDFe(Query &selecionados);
    void reenviarEmailMDFeFacade();
    void gerenciaReenvioEmailsMDFe(Query &selecionados);
    void enviarEmailMDFe(const QString &chave, int id, const QString &numero);
    void verificarObservacaoMDFe(Query &selecionados);
    void btnObservacaoMDFeClick(QObject *Sender);
    // The DAMDFE of the printable selected MDF-e merged into one PDF and
    // opened (abrirPreviewMDFe; a test may replace it).
    void previewMDFe();
    std::function<void(const QString &arquivo)> abrirPreviewMDFe;
    void verificaSelecaoExportaXMLMDFe(Query &selecionados);
    void exportarXmlMDFeFacade();
    void exportarXMLMDFe(const QString &chave, const QString &pasta);
    // The MDF-e tab beside a shipping list or a trip: shown with the list's
    // trip text when they have MDF-e.
    void verificarMDFeViagem(double sequencialRomaneio, double idViagem);
    void habilitaEdocViagem(double sequencialRomaneio, double idViagem);
    // The trip grid's current trip changed (its scroll handler): the MDF-e
    // looked up again only for another trip, and not on a shipping list.
    void viagemSelecionadaMudou(double idViagem);
    static void preencherTipoMDFe(TipoDocumentoEdoc &tipo);

    Query *Q_MDFe, *Q_MDFeSelecionado;
    DBGrid *cxGridDBTVMDFe;
    // The text after the second delimiter of the last cancellation reply.
    QString ultimaMensagemCancelamentoMDFe;
    double v_sequencial_viagem_selecionada = 0;

    // --- Freight letters of the selected CT-e ---------------------------------------
    // The letters of the marked CT-e (p_imprimir: printed, else previewed):
    // a CT-e neither authorised nor in contingency is skipped with its
    // warning; new letters are logged as issued and print with value (one
    // another clerk issued meanwhile is not: it joins the reprint); the
    // letters issued before go to the reprint. The buttons are enabled again
    // in every case.
    void imprimeCartaFrete(bool p_imprimir);
    // One row of the letter's issue log (database user, server time), committed.
    void registrarEmissaoCartaFrete(const Variant &sequencialCartaFrete);
    // The letters issued before: a user of PARAMETROS_USUARIO_2VIA is asked
    // (No: nothing; draft: "Sem Valor"; else logged copies with value);
    // any other user gets "Sem Valor" copies at once. A draft is not logged.
    void reimprimirCartasFrete(bool p_imprimir);
    void imprimirCartaFreteImpressa(bool p_imprimir);
    // The carrier (the letter's issuer entity) prints its letters without header.
    bool verificarCabecalhoCartaFrete(const QVariant &idEmitente);
    // The inbound note of each letter the last print handled: each new
    // letter's CT-e, and a letter issued before only when it has none.
    void geraNotaEntradaCartaFrete();
    // The letter report, made on first use.
    TRelatorioCartaFrete &ppCartaFrete();
    // Where a letter report goes: the default printer, or the preview owned
    // by the window. Tests put a capture in its place.
    static std::function<void(QWidget *dono, Report &relatorio, bool imprimir)> &SaidaCartaFrete();

    Query *Q_CartaFrete, *Q_CartaFreteImpressa;

    // --- Printing and previews through the gateway -----------------------------------
    // "Imprime": the imported document's print; else by the tab showing
    // (MDF-e, CT-e, else the notes); the buttons enabled again at the end.
    void btnImprimeClick(QObject *Sender);
    void imprimeFacade();
    // "Preview": the imported document's; else CT-e, MDF-e, NFS-e or NF-e;
    // an error (an abort after a warning too) logged in red.
    void btnPreviewClick(QObject *Sender);
    void previewFacade();
    // The notes of the NF-e (or NFS-e) tab: on the gateway's printer (a
    // refusal logged in red and counted as not printed), or through one
    // merged PDF on the default printer when the first row's
    // imprime_documento_pdf says so; cancelled notes with the band go to
    // the conference report.
    void imprimirNotas();
    // The CT-e (A, C or not in normal form) and the MDF-e (E, A, C or not in
    // normal form) on the gateway's printer; a refusal ends the run with its
    // error.
    void imprimirCTe();
    void imprimirMDFe();
    // The selection's documents whose `situacao` is one of `situacoes` or
    // whose form is not normal printed on the gateway's printer
    // (ImprimeNoGateway of the kind `tipo`) with the fields of each key, the
    // others' `numero` listed; the outcome box.
    void imprimirNaImpressoraDoGateway(Query &selecionados, const char *situacao, const QStringList &situacoes, const char *numero,
                                       const QString &tipo,
                                       const std::function<QList<QPair<QString, QString>>(const QString &chave)> &campos);
    // The outcome box of a print run: `naoImpressos` the numbers held back,
    // `impressos` the documents printed, `recusados` those the gateway refused.
    void mensagemImpressao(const QStringList &naoImpressos, int impressos, int recusados);
    // The authorised (or contingency) notes' gateway PDFs merged and opened;
    // the others in the conference report.
    void previewNFe();
    void previewNFSe();
    // The gateway's DACTE for A, C or FS-DA; the others in the conference
    // DACTE (typed by hand: ppRCT).
    void previewCTe();
    // The imported document's print, preview or XML export by `vTipo`
    // ("Imprimir", "Visualizar", "Exportar").
    void gerenciarDocumentoImportado();
    // The same with `vTipo` set to `tipo`; an error logged in red.
    void gerenciarDocumentoImportadoComo(const QString &tipo);
    // The gateway printer of the user's preference: the list's text when
    // "Utilizar Gerenciador eDoc" is ticked and an entry past the first
    // ("Impressora Padrão eDoc") is chosen; else empty.
    QString impressoraGateway() const;
    // The PDF of one document of the kind `tipo` (BaixaPdfEdoc with the
    // query `consulta`): its file goes into the private temporary folder as
    // `nome` + ".pdf" and its path into `arquivos`. An error reply, a reply
    // that is not an address or a file that is not a PDF raises, and nothing
    // is written.
    void baixarPdfGateway(const QString &tipo, const QList<QPair<QString, QString>> &consulta, const QString &nome,
                          QStringList &arquivos);
    // The files merged as `prefixo` + ddmmyyyyhhmmss + ".pdf" in the
    // temporary folder; its path.
    static QString mesclarPdfs(const QStringList &arquivos, const QString &prefixo);
    // A preview's PDF opened on the desktop; when nothing opens it (no PDF
    // viewer installed) the clerk is told so in a box, with the file's path.
    void abrirPdf(const QString &arquivo);
    // The conference reports, made on each use over IN-lists 5 and 25.
    std::unique_ptr<TRelatorioConferenciaNFe> novoRelatorio(bool nfse);
    // Where a conference report goes: the default printer, or the preview
    // owned by the window. Tests put a capture in its place.
    static std::function<void(QWidget *dono, Report &relatorio, bool imprimir)> &SaidaRelatorio();
    // The default printer, or the system's preview owned by `dono`.
    static void SaidaPadraoRelatorio(QWidget *dono, Report &relatorio, bool imprimir);
    // The page counter of the two CT-e conference reports.
    int vContadorPaginaDacte = 0;
    QString vTipo;

    // --- Delivery receipts and the stub list -------------------------------------------
    // "Comprovantes": the selected notes, those held back (not A, C or G, in
    // normal form, of a category with fiscal value) named afterwards; the
    // parameter window; the receipts and the stub list of the others. A
    // failure is logged in red.
    void btnComprovanteClick(QObject *Sender);
    // The delivery receipts of IN-list 1, `linhas` items a page, on the
    // screen or the printer; each receipt's order into IN-list 13.
    void imprimeComprovante(int linhas, bool Visualiza);
    // The stub list of `documentos` (IN-list 13) on the screen or the printer.
    void imprimirCanhotos(bool Visualiza, const QList<Variant> &documentos);

    // --- NFS-e issuing ------------------------------------------------------------
    // The entry for service invoices: their ids stand in IN-list `chave`.
    void gerenciarNFSe(int id_nota_fiscal);
    // The ticked NFS-e into IN-list 1 (their receivables into 10); the
    // selected-documents query reopened.
    Query &selecionarNFSe();
    void enviarNFSe(Query &selecionadas);
    // One batch: each invoice refused when another of the company uses
    // its RPS number, held and set to P (given back to D when the batch
    // stops before it is posted), its RPS in the layout of the company's
    // city; the post and its reply are the NFS-e's lifecycle's
    // (fiscaldocs/nfse/CicloNFSe.h).
    void enviarLoteNFSe(Query &selecionadas);
    void recusarRpsEmUso(int idNota);
    void resolverNFSe(Query &selecionadas);
    void resolverListaNFSe(Query &selecionadas);
    void atualizarStatusNFSe();
    void verificaSelecaoReenviarEmailNFSe(Query &selecionadas);
    void gerenciaReenvioemailsNFSe(Query &selecionadas);
    void enviarEmailNFSe(int idNota, const QString &nome, const QString &numero, double idEntidade);
    // The company's city of the gateway parameters.
    QString cidadeNFSe();
    // Opens the verification key window for an RPS number (the send opens it
    // for each reply line it handles); a test may replace it.
    std::function<void(const QString &rps)> abrirChaveNFSe;

    Query *Q_NFSe;
    DBGrid *cxGridNFSe;

    // --- Trips: the trip tab, the shipping list's trip, the tab change -------------
    // The trips stand in IN-list 14 (the caller fills it, and it is not
    // cleared): their CT-e on the trip tab, the only tab left visible; the
    // warning and no window without one.
    void gerenciarViagem();
    // The CT-e list and grid of the CT-e kind: the trip tab's while it shows,
    // else the CT-e tab's.
    Query &listaCTe() const;
    DBGrid *gradeCTe() const;
    // After the trip list opens (either text): the values as "#,0.00".
    void Q_ViagemAfterOpen(DataSet &DataSet);
    // The trip of a shipping list with CT-e fills the trip tab; a list
    // without any changes nothing.
    void localizarViagemRomaneio(int sequencial_romaneio);
    // The trip list takes the shipping-list text for good, is opened for the
    // list and its tab shown when it has rows (never hidden here).
    void habilitaEdoc_Nfe_Cte(int sequencial_romaneio);
    // The shipping-list grid moved to another list: its trip and its MDF-e.
    void Q_RomaneioAfterScroll(DataSet &DataSet);
    // Buttons, print label, gateway parameters and mode of the tab that has
    // become active (trip, shipping list, MDF-e; the others change nothing).
    void PageControl1Change(QObject *Sender);
    void aplicarBotoesAba(const AbaBotoes &botoes);
    void mostraBotoesDaAba(TabSheet *aba);
    // "Desfazer Manifestação": each ticked CT-e of the trip list undone in its
    // own committed block; the first failure stops the run (earlier ones stay
    // undone), ticks the selection again and is raised.
    void btnDesfazerFaturamentoCTeClick(QObject *Sender);
    // One CT-e: by its shipping lists (trip 0) when the trip list was filled
    // for a shipping list, else by its trip.
    void desfazerFaturamentoCTe(int idViagem, int idCte);
    // "Observações" of the trip tab: the first selected CT-e's, written to
    // every selected one; only CT-e in editing.
    void btnObservacoesViagemClick(QObject *Sender);
    void verificaSelecaoObservacoesCTe(Query &selecionados);
    // The fuel orders of the trips of the selected CT-e: printed (true) or
    // previewed; "Não foi Encontrado Dados para a Impressão!" when none.
    void previewAbastecimentoViagem(bool p_imprimir);
    void ppRViagemAbastecimentoBeforePrint();

    int v_id_viagem_romaneio = 0;
    int v_sequencial_romaneio_viagem = 0;
    Query *Q_Viagem, *Q_ViagemCteNfe, *Q_VerificaFat_NFe_CTe, *Q_CTE_Viagem_Abastecimento;
    DBGrid *cxGridDBTViagem;
    std::unique_ptr<TRelatorioAbastecimentoViagem> ppRViagemAbastecimento;

    // --- Checks and handlers ------------------------------------------------------
    void validarDataFaturamentoRomaneio();
    bool romaneioPossuiReclassificacao(double sequencial_romaneio);
    void verificarControleDataFaturamento(const QString &dataFaturamento, const QString &dataSaida, double empresa);
    // The tick of the trip or stand-alone CT-e grid changed: the buttons by
    // the species of the last ticked CT-e (`selecionado`: that CT-e's row, or
    // null when none is ticked).
    void ajustarBotoesPorCTe(const DataSet *selecionado);
    // Loads the company's logo into a report image once (tag 0 -> 1).
    static void carregarLogotipoUmaVez(int &tag, bool visivel, QImage &imagem);
    // A logo image of a report band: its tag (0 until loaded), whether it
    // prints, its picture.
    struct LogoRelatorio {
        int Tag = 0;
        bool Visible = true;
        QImage Picture;
    };
    // Before the freight letter's copies print (ppDetailBand7BeforePrint):
    // the company's logo into the three copies, read once for the window's
    // life and only while the first copy's logo prints; a failure leaves
    // them empty.
    static void carregarLogotiposCartaFrete(LogoRelatorio &ppLogoEmpresa, LogoRelatorio &ppLogoEmpresa1,
                                            LogoRelatorio &ppLogoEmpresa2);

    // --- Notes on pre-printed forms (a company that does not issue NF-e) ---------------
    void btnImprimeNotaClick(QObject *Sender);
    // The checks before printing: a selection, at most 50 notes, all in editing.
    bool validarSelecaoImpressao(Query &selecionadas);
    // The first note's number confirmed, then each selected note in the
    // query's order on its category's layout, marked printed ('A'); a note
    // whose category has no layout stops the run there (earlier notes stay
    // printed). The grid is ticked again in every case.
    void imprimirNotas(Query &selecionadas);
    void imprimirNota(int idNota, const QString &impressora);
    // 'D' -> 'A' inside the caller's transaction; a note no longer in
    // editing is an error.
    void marcarNotaImpressa(int idNota);
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
    void BtnCancelaIntegralClick(QObject *Sender);
    void BtnCancelaFormularioClick(QObject *Sender);
    // The cancellation of the selected printed notes; `pImprime` 1: the note
    // is to be printed again ("Formulário"), 0: cancelled entirely.
    void cancelarImpressao(int pImprime);
    // One printed note ('A') cancelled in the database with the held answers
    // of the cancellation window.
    void cancelarNotaImpressa(int idNota);
    // Where a note's report, and every report the manager prints, goes: the
    // printer by name (empty: the default one). Tests put a file in its place.
    static std::function<void(Report &, const QString &impressora)> &SaidaImpressaoNota();

    // --- The Documents button ---------------------------------------------------------
    // Both "Documentos" buttons: with a PlugBoleto remittance type its boleto
    // run; otherwise, the print buttons disabled until the end, the documents
    // window of the selected CT-e (CT-e, trip and MDF-e tabs) or the
    // documents of the selected notes.
    void btnDocumentosClick(QObject *Sender);
    // IN-list 16 with the selected CT-e, the CT-e documents window, then the
    // freight letters' inbound notes.
    void documentosCTe();
    // The duplicatas and boletos of the selected notes' invoices (IN-lists 7,
    // 8, 9, cleared at the end), the return vouchers of the last selected
    // note and the delivery stubs still pending.
    void documentosNFe();
    void duplicatasEBoletos();
    // The duplicatas of the invoices of IN-list 8 by the configured layout.
    void imprimirDuplicatas(TF_eDocImpressaoBoleto &boletos);
    // The matrix printer of the duplicata layouts (the deployment's printer
    // until it is given another destination).
    EscpMatrixPrinter &ImpressoraMatricial();

    // The duplicata statement the button chose (the text of one of the four
    // duplicata queries), read by the duplicata print routines.
    QString sql_impressao_duplicata;
    Query *Q_Documentos_Financeiros, *Q_VerificaMarchant, *QVoucher, *Q_Relatorio;

    // --- Public state --------------------------------------------------------------
    QString vDataFaturamento;
    int vParametroDataFaturamento = 0;
    int vCodigoEmpresa = 0;
    bool FSemControle = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;
    bool V_ExistGuiaRecolhimento = false;
    bool vPermiteContigenciaFSDA = false;
    bool utilizaSistemaMonitoramento = false;
    bool utilizaIntegracaoSafeTrace = false;
    int V_QtdeReentradaSelecionado = 0;
    double v_sequencial_romaneio_selecionado = 0;
    ClienteEdoc cliente;

    // --- Components ----------------------------------------------------------------
    PageControl *PageControl1;
    TabSheet *TabSheetNFe, *TabSheetCTe, *TabSheetNFSe, *TabSheetRomaneio, *TabSheetOrdemCompra, *TabSheetViagem,
        *TabSheetMDFe, *TabSheetDFe;
    Panel *Panel1, *Panel4, *Pnl_Impressao, *pnlVerificaCertificado, *GroupBoxEdoc, *GroupBoxMotivoContingencia,
        *pnlAlerta, *pnlFalhaComunicacao, *GroupCancelamento;
    Label *lblAmbiente, *lblSefaz, *lblScan, *lblTextoDocumentosPendentes, *lblInfoCertificado, *lblInfoDataCertificado;
    ComboBox *ComboBoxMotivoContingencia;
    Label *lblFalhaComunicacao, *LblOperacoes, *LblExtras, *LblDanfeDacte;
    SpeedButton *btnEnvia, *btnResolve, *btnCancela, *btnImprime, *btnPreview, *btnReenvia, *btnExporta, *btnInutiliza,
        *btnAtualizaStatus, *btnDocumentos, *btnDocumentosPy, *BtnCertificados, *btnComprovante, *btnComprovantePy,
        *btnEncerra, *BtnMonitoramento, *btnTermoCompromisso, *b_SelecionarTodos, *b_DesmarcarTodos,
        *b_InverterSelecao, *btnExportaRomaneioExcel, *btnObservacoesRomaneio, *btnObservacoesCompraGado,
        *btnDesfazer, *btnImprimeNota, *BtnCancelaIntegral, *BtnCancelaFormulario, *btnAverbarSeguro,
        *btnAverbarSeguroManual, *btnDesfazerFaturamentoCTe, *btnObservacoesViagem, *btnObservacaoMDFe,
        *btnInserirCondutor, *btnContingencia;
    ComboBox *comboModo;
    CheckBox *CheckUtilizaImpressaoEdoc;
    ComboBox *ComboBoxImpressoras;
    RichEdit *RichProgresso;
    // The note's labels (NF-e tab) and the imported note's (" DFe " tab), by
    // the column they show.
    QMap<QString, Label *> rotulosNFe, rotulosDFe;
    Label *DBText4, *DBText18;
    PopupMenu *ppChaveAcesso;
    MenuItem *CopiarChaveAcesso1;
    DBGrid *cxGridRomaneio, *cxGridOrdemCompra;
    QTimer *TimerAtualizaStatus, *TimerStandBy;

    Query *Q_Cte, *Q_CTeSelecionado, *Q_email, *Q_CtePendenteAverbacaoSeguro;
    DBGrid *cxGridDBTCTeAvulso;
    Query *Q_NFe, *Q_NotasDestinadas, *Q_OrdemCompra, *Q_Romaneio, *Q_NFeSelecionada, *Q_ParametrosVendas,
        *Q_UsuarioPreferencias;

private:
    void criarAbaCTe();
    void criarCartaFrete();
    // One row of the letter's issue log, committed; `primeira`: only while
    // the letter has none (false: another clerk issued it meanwhile).
    bool registrarEmissao(const Variant &sequencialCartaFrete, bool primeira);
    std::unique_ptr<TRelatorioCartaFrete> ppCartaFrete_;
    void criarAbaMDFe();
    void criarAbaViagem();
    std::unique_ptr<EscpMatrixPrinter> impressoraMatricial_;
    bool prepararCTe(Query &selecionados, TCTe &cte, LoteEdocReservado &reservados);
    bool verificaSelecaoCTeAutorizadas(Query &selecionados, const QString &inicio, const QString &fim);
    bool visaoImportada() const;
    bool abaVisivel(TabSheet *aba) const;
    bool abaMostrando(TabSheet *aba) const;
    void mostraAba(TabSheet *aba, bool mostrar);
    void mostraSomente(TabSheet *aba);
    void abreParametros(int empresa);
    // `certificado`: the kind whose certificate expiry is shown.
    void escolheModo(int altura, const QString &certificado = QStringLiteral("nfe"));
    void preencheRotulos();
    void ajustaValores(Query &q);
    void mostraBotoesDisponiveis();
    void carregarPreferenciasImpressao();
    void selecionarGrid(DBGrid &grid, Query &q, int modo);
    void verificaControleAntesDe(const QString &operacao);
    void executaHabilitandoAoFim(const std::function<void(TF_eDoc &)> &operacao);
    const TipoDocumentoEdoc &tipoDoModo() const;
    // The selection buttons: 1 all, 0 none, -1 invert.
    void selecionar(int modo);
    bool importadoLigado_ = false;
    // Buttons an entry hides whatever the kind's operations are.
    QList<SpeedButton *> ocultosPelaEntrada_;
    // The clerk clicked another tab: its change runs PageControl1Change.
    bool abaClicada_ = false;
    // The mode list's tag: the entry chosen last that was not disabled.
    int tagModo_ = 0;
};

} // namespace U_eDoc

// The text of the failure panel after a failed mode read.
QString TextoFalhaModoGerenciador(const QString &mensagem);
