#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>

class DBEdit;
class Query;
class RichEdit;
class SpeedButton;

// "Integração Monitoramento de Viagens": sends one shipment
// (KAVRO_VEN.ROMANEIO) to the trip-monitoring service its company chose in
// KAVRO_VEN.PARAMETROS.layout_integracao ("P" Pathfind, "T" Trafegus, "X"
// Ravex over REST), and later resolves or cancels the trip. The state of the
// trip is the shipment's status_monitoramento:
//
//   state  Pathfind                         Trafegus
//   0      not sent, or release reverted    not sent
//   1      loading confirmed                trip inserted (scheduled)
//   2      release requested                trip made effective
//   3      released                         trip cancelled
//
// How the fiscal document manager drives it, one shipment per window:
//   1. create it with the manager as owner; it is never shown;
//   2. set vCodigoEmpresa and vSequencialRomaneio;
//   3. FormShow(nullptr), then btn_EnviaClick(nullptr);
//   4. read memoRetorno's text and vViagemFaturada.
// While the manager's window (F_eDoc, foundation/U_eDoc.h) is showing every
// progress line goes to the manager's log instead of memoRetorno.
//
// Every exchange goes through the exchange core: the API and resource come
// from the integration console (Q_ParametrosIntegracao: the API's url
// followed directly by the resource's path), Autenticacao sets up the
// client's credentials (Basic with the "X-App-Trafegus" header, or a bearer
// token from the console's token cache), and each exchange leaves one log
// row (GravaLogMonitoramento). The services' operations are in units of
// their own: ..Trafegus.cpp, ..Pathfind.cpp.
class TF_IntegracaoMonitoramentoViagens : public Form
{
    Q_OBJECT
public:
    explicit TF_IntegracaoMonitoramentoViagens(QWidget *Owner = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

    // --- Public fields (set by the caller, or read back after an operation) ---
    int vCodigoEmpresa = 0;
    double vSequencialRomaneio = 0;
    QString vForm; // the calling process; "Faturamento" loads the shipment for layout "X" too
    int vIdApi = 0; // the console API of the company's layout, set by FormShow
    // What a failed exchange leaves for the failure's log row: status (an
    // HTTP status, or 999 for a failure without usable reply), resource,
    // identifier, request and reply.
    int vStatusCode = 0;
    QString vRecurso, vIdentificador, vJsonEnvio, vJsonRetorno;
    QString accessToken;
    QString actionButton; // "Envia", "Resolve", "Cancela" ...
    QString vMsgRetorno;  // "Sucesso" or "Falha" of the last Trafegus exchange
    bool vErro = false;
    bool vViagemFaturada = false; // a Trafegus trip was inserted by the current "Envia"
    // The order, electronic invoice (id_nota_fiscal) and invoice item
    // (id_item_nota) the current Ravex step works on.
    double vSequencialPedido = 0, vSequencialNota = 0, vSequencialItemNota = 0;
    QString vIdRota; // the Ravex route being imported
    // The default freight modality of imported shipments; set by the window
    // that opens this one for the route import ("0" when empty).
    QString vModalidadeFretePadrao;
    double vidRetornoRoteirizador = 0; // the routing "Cancelar Rotas" cancels; set by the opener
    // The equipment "Envia Carga" registers; set by the opener.
    double vCodigoEquipamento = 0;
    // The name "Envia Pedidos" gives a customer type Ravex does not know yet;
    // set by the opener (the type's own description when it sets none).
    QString vDescricaoTipoCliente;
    // The order item, product, customer and customer type the current
    // "Envia Pedidos" step works on.
    double vSequencialItemPedido = 0, vSequencialProduto = 0, vCodigoCliente = 0, vSequencialTipoCliente = 0;
    bool vExisteTransportadora = false; // the carrier look-up found the vehicle's owner at Ravex

    // The workstation's clock of the token cache and the log rows, and the
    // database server's clock of the trip's forecast dates (tests pin both).
    std::function<DateTime()> Relogio = &DateTime::now;
    std::function<DateTime()> RelogioServidor;

    // --- Components ---
    RichEdit *memoRetorno;
    DBEdit *dbRomaneio, *dbCodTransportador, *dbTransportador, *dbPlaca;
    SpeedButton *btn_Envia, *btnCorrige, *btnCancela;
    // Hidden; a window that opens this one for the route import shows them.
    SpeedButton *btnProcessaRetorno, *btnCancelaRota, *btnEnviaCarga, *btnEnviaPedidos;
    Query *Q_Parametros, *Q_Romaneio, *Q_ValidaStatusRomaneio, *Q_ValidaRotaIdRomaneio, *Q_ValidaRotaMonitoramentoPOI,
        *Q_BuscaAjudanteRomaneio, *Q_ParametrosIntegracao, *Q_InserirViagemTrafegus;
    // Ravex invoiced trip: the shipment, its deliveries (one per order), its
    // electronic invoices and the items of one invoice.
    Query *Q_ViagemFaturada, *Q_Entregas, *Q_NotasFiscais, *Q_ItensNotasFiscais;
    Query *Q_Veiculo; // the equipment of "Envia Carga", its fleet type and owner
    // "Envia Pedidos": the order with its customer and delivery address, the
    // customer's and its type's Ravex ids, the order's items with their
    // products, the order's weight per product, and its sent state.
    Query *Q_Pedido, *Q_ValidaClienteRavex, *Q_ItemPedido, *Q_Peso, *Q_PedidoIntegracao;
    HttpClient restClient;

    // --- Window and dispatch ---
    void FormShow(QObject *Sender) override;
    void CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio);
    // The shipment number the clerk typed in "Romaneio:", loaded.
    void romaneioDigitado();
    // Envia, Resolve and Cancela before a shipment is chosen: the red line
    // says so and true.
    bool semRomaneio();
    void btn_EnviaClick(QObject *Sender);
    void btnCorrigeClick(QObject *Sender);
    void btnCancelaClick(QObject *Sender);
    QString OperacaoEnvia(double AIdAPI, const QString &AIntegracao);
    QString OperacaoResolve(double AIdAPI, const QString &AIntegracao);
    QString OperacaoCancela(double AIdAPI, const QString &AIntegracao);
    bool ValidaParametrizacao(double AIdAPI, const QString &AIntegracao);
    // One progress line: black progress, red failure, green success,
    // highlight for what was already done or only informs.
    void exibirLog(const QString &texto, const QColor &cor);
    static QColor CorDestaque();

    // --- Exchange core ---
    bool Autenticacao(double AIdAPI, const QString &ARecurso);
    double Sequence(const QString &ANome_Sequence);
    // The company's layout ("P", "T", "X"; empty without a parameter row).
    QString Layout() const;
    // The shipment number as the log rows' key ("8001").
    QString TextoRomaneio() const;

    // --- Trafegus ---
    bool BuscarVeiculoTrafegus(double AIdAPI, const QString &ARecurso);
    bool EnviarVeiculoTrafegus(double AIdAPI, const QString &ARecurso);
    bool BuscarMotorista(double AIdAPI, const QString &ARecurso);
    bool EnviarMotorista(double AIdAPI, const QString &ARecurso);
    bool BuscarAjudante(double AIdAPI, const QString &ARecurso);
    bool EnviarAjudante(double AIdAPI, const QString &ARecurso);
    bool BuscarTransportador(double AIdAPI, const QString &ARecurso);
    bool EnviarTransportador(double AIdAPI, const QString &ARecurso);
    bool InserirViagem(double AIdAPI, const QString &ARecurso);
    bool AtualizarViagem(double AIdAPI, const QString &ARecurso);
    bool CancelarViagem(double AIdAPI, const QString &ARecurso);
    // Updates of a record Trafegus knows (PUT, log operation ALTERAÇÃO): the
    // vehicle by its plate, the driver by his Trafegus code, the first
    // assistant by the CPF; the code of the reply is stored. No flow of the
    // window runs them; a failure ends them with a silent abort.
    bool AtualizarVeiculo(double AIdAPI, const QString &ARecurso);
    bool AtualizarMotorista(double AIdAPI, const QString &ARecurso);
    bool AtualizarAjudante(double AIdAPI, const QString &ARecurso);
    // The trip insertion's body, indented (built from the shipment's queries).
    QString MontaJsonViagemTrafegus();

    // --- Pathfind ---
    bool ConfirmarCarregamento(double AIdAPI, const QString &ARecurso);
    bool LiberarViagem(double AIdAPI, const QString &ARecurso);
    bool ConsultarLiberacaoViagem(double AIdAPI, const QString &ARecurso);
    bool ReverterLiberacaoViagem(double AIdAPI, const QString &ARecurso);

    // --- Ravex invoiced trip ---
    bool localizarViagemFaturadaIdentificador(double AIdAPI, const QString &ARecurso);
    bool enviarViagemFaturada(double AIdAPI, const QString &ARecurso);
    bool localizarEntrega(double AIdAPI, const QString &ARecurso);
    bool enviarEntrega(double AIdAPI, const QString &ARecurso);
    bool enviarNotasFiscais(double AIdAPI, const QString &ARecurso);
    bool enviarItensNotasFiscais(double AIdAPI, const QString &ARecurso);
    bool cancelarViagemFaturada(double AIdAPI, const QString &ARecurso);
    // Reopens the working queries of a Ravex process ("MonitoramentoRavex",
    // "EnviaPedidoRavex"); any other process does nothing.
    void openQuerys(const QString &vProcesso);
    // "Envia" of layout "X": the trip, its deliveries, invoices and items,
    // each registered once.
    void EnviaViagemFaturadaRavex(double AIdAPI);

    // --- Ravex route import ---
    // "Processa Retorno": the routes of the day from the route resource's
    // pointer, each imported in its own transaction as a released shipment.
    QString OperacaoRoteirizadorRetorno(double AIdAPI, const QString &AIntegracao);
    void btnProcessaRetornoClick(QObject *Sender);
    bool obterRotas(double AIdAPI, const QString &ARecurso);
    bool obterItensRota(double AIdAPI, const QString &ARecurso, const QString &APlaca, double idRetornoRoterizador);
    // "Cancelar Rotas": the routing, then its orders, cancelled at Ravex
    // (nothing changes in the database but the log rows).
    QString OperacaoRoteirizadorCancelaRotas(double AIdAPI, const QString &AIntegracao);
    void btnCancelaRotaClick(QObject *Sender);
    bool cancelarRota(double AIdAPI, const QString &ARecurso);
    bool cancelarPedido(double AIdAPI, const QString &ARecurso);

    // --- Ravex cargo ---
    // "Envia Carga": the equipment's fleet type, its owner looked up, and
    // the vehicle, sent only when Ravex does not know its owner.
    QString OperacaoEnviaCarga(double AIdAPI, const QString &AIntegracao);
    void btnEnviaCargaClick(QObject *Sender);
    bool enviarTipoVeiculo(double AIdAPI, const QString &ARecurso);
    bool localizarTransportadora(double AIdAPI, const QString &ARecurso);
    bool enviarVeiculoRavex(double AIdAPI, const QString &ARecurso);
    // Sends the registered vehicle of vCodigoEquipamento again (type, fleet
    // number, weight, volume, tare); no button calls it.
    bool alterarVeiculoRavex(double AIdAPI, const QString &ARecurso);

    // --- Ravex orders ---
    // "Envia Pedidos": for each order the opener listed under key 1 of the
    // IN-list (kavro.clausula_in), the customer type, state, city, customer,
    // products, order and items Ravex does not know yet, then the order
    // marked sent ('E') in KAVRO_VEN.PEDIDO_INTEGRACAO.
    QString OperacaoEnviaPedido(double AIdAPI, const QString &AIntegracao);
    void btnEnviaPedidosClick(QObject *Sender);
    bool enviarGrupoReferencia(double AIdAPI, const QString &ARecurso);
    bool ObterEstado(double AIdAPI, const QString &ARecurso);
    bool ObterCidade(double AIdAPI, const QString &ARecurso);
    bool enviarPontoReferencia(double AIdAPI, const QString &ARecurso);
    bool enviarProdutos(double AIdAPI, const QString &ARecurso);
    bool enviarPedido(double AIdAPI, const QString &ARecurso);
    bool enviarItensPedido(double AIdAPI, const QString &ARecurso);
    // Sends the order's customer again as a reference point; no button
    // calls it.
    bool alterarPontoReferencia(double AIdAPI, const QString &ARecurso);

protected:
    // The request skeleton. Reopens the resource query for the API and
    // resource; false (with the failure fields and the red line) when the
    // API has no account or the resource is not registered.
    bool PreparaRecurso(double AIdAPI, const QString &ARecurso);
    // Reopens the resource query (the last resource looked up stays there).
    void AbreRecurso(double AIdAPI, const QString &ARecurso);
    // A column of the resource query's row; empty without a row.
    QString CampoRecurso(const char *coluna) const;
    // The address of the resource (url + path).
    QString Recurso() const;
    static QString TextoRecursoNaoParametrizado(double AIdAPI, const QString &ARecurso);
    // The text of the last reply (empty when none came).
    const QString &UltimaResposta() const { return ultimaResposta_; }
    // Sends one request with a fresh client set up as the authentication
    // left it (30 s, redirects followed, the Trafegus header for layout
    // "T"); a status of 500 or more is raised as an error. A bearer request
    // answered 401 gets a new token and is sent once more.
    HttpReply EnviaRequisicao(HttpMethod metodo, const QString &endereco, const QByteArray &corpo,
                              const QByteArray &tipoConteudo = "application/json");
    // One log row of the exchange (nothing when the resource is not
    // registered for the API). A failed token request leaves the login
    // resource's pointer alone.
    void GravaLogMonitoramento(const QString &ARecurso, int Operacao, double AIdAPI, int Status, const QString &Chave,
                               const QString &JsonEnvio, const QString &JsonRetorno, const QString &Identificador,
                               bool moveponteiro = true);
    // Sets the failure fields of a failed step.
    void Falha(int status, const QString &recurso, const QString &envio, const QString &identificador);
    // Pathfind: the resource's address with the shipment's route, and the
    // failure of a member (fields, red line; a silent abort when asked).
    QString EnderecoRotaPathfind() const;
    bool FalhaPathfind(const QString &ARecurso, const QString &envio, const QString &identificador,
                       const QString &linha, bool aborta);
    // The shipment's state update.
    void GravaStatusMonitoramento(int status, const QString &idViagemTrafegus = {});
    // Keeps the id a service gave a row: `sql` updates the row of :chave
    // with :id (a null id clears it).
    static void GravaIdIntegracao(const QString &sql, const QString &id, double chave);

private:
    // The token request of layouts "P" and "X"; true when a token came.
    bool SolicitaToken(double AIdAPI, const QString &ARecurso);
    QStringList Credenciais() const;
    // The button's work: the action, the dispatcher, and the failure that
    // reaches it shown and logged ("Envia" and "Envia Carga" in red with the
    // client-error texts, "Envia Carga" without the one of 404).
    void ExecutaBotao(const QString &acao, QString (TF_IntegracaoMonitoramentoViagens::*operacao)(double, const QString &),
                      bool envio, bool testa404 = true);
    // The look-up and insertion of one Trafegus record (vehicle, driver,
    // assistant, carrier).
    struct CadastroTrafegus;
    bool BuscaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI, const QString &ARecurso);
    bool EnviaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI, const QString &ARecurso);
    bool AtualizaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI, const QString &ARecurso);
    CadastroTrafegus Veiculo() const;
    CadastroTrafegus Motorista() const;
    CadastroTrafegus Ajudante() const;
    CadastroTrafegus Transportador() const;
    // Makes the Trafegus trip effective, or cancels it.
    bool MudaStatusViagemTrafegus(double AIdAPI, const QString &ARecurso, bool efetiva);

    // Ravex: one exchange whose success is status 200 with "success" "true"
    // (its "data" in `dados`), and the failure of a member: the resource and
    // identifier of the log row, the red line (the reply in place of %1),
    // and whether the flow stops through vErro.
    struct FalhaRavex {
        const char *recurso;
        const char *identificador;
        const char *linha;
        bool erro;
    };
    bool TrocaRavex(HttpMethod metodo, const QString &endereco, const QString &corpo, QString &dados);
    bool FalhouRavex(const FalhaRavex &f, const QString &envio);
    // A Ravex registration (POST) whose failure returns false after its red
    // line; a refusal does the same unless `recusaFalha` is false, when it
    // only returns false.
    bool RegistraRavex(const QString &endereco, const QString &corpo, const FalhaRavex &falha, QString &id,
                       bool recusaFalha = true);
    // Keeps the vehicle's Ravex id from a registration's reply, shows and
    // logs it.
    bool VeiculoRegistradoRavex(double AIdAPI, const QString &ARecurso, const QString &corpo, const QString &resposta);
    bool EnviaItensPendentesRavex(double AIdAPI);
    // A Ravex registration (POST to the resource): the reply of a success,
    // else the failure's fields, red line and a silent abort.
    QString EnviaCadastroRavex(const QString &ARecurso, const QString &corpo, const QString &identificador,
                               const QString &linha, HttpMethod metodo = HttpMethod::Post, const QString &endereco = {});
    // "Envia Pedidos" of one order; false when a step ended the operation.
    bool EnviaPedidoRavex(double AIdAPI);
    // The state or city look-up of the order's delivery address.
    bool ObtemLocalidade(double AIdAPI, const QString &ARecurso, bool estado);
    // The reference-point object of the order's customer.
    Json PontoReferencia() const;
    // Reopens the order's items; the order and its customer's ids (the
    // reload of "EnviaPedidoRavex").
    void ReabreItensPedido();
    void ReabrePedido();
    // Reopens the vehicle query for vCodigoEquipamento (an unknown
    // equipment is refused).
    void ReabreVeiculo();
    // The route import: the equipment of a plate (an unknown plate is
    // recorded and ends the import), and the order checks, each true (after
    // its red line) when the order fails it.
    int RetornaVeiculoPlaca(const QString &Placa, double CodigoEmpresa, double SequencialRomaneio);
    bool ValidaPedidoEmpresa(double CodigoEmpresa, double SequencialPedido);
    bool ValidaPedidoRomaneio(double CodigoEmpresa, double SequencialPedido);
    bool ValidaPedidoCancelado(double CodigoEmpresa, double SequencialPedido);
    void ReabreItensNota(double idNotaFiscal);

    // Key and reply of each order of the route being imported that failed
    // its checks.
    QList<std::pair<QString, QString>> itensPendentes_;

    int ultimoStatus_ = 0; // status of the last reply, 0 when none came
    QString ultimaResposta_;
    // The account of the API as Autenticacao found it, and how requests
    // authenticate: Basic (Trafegus) or the bearer token.
    QString usuarioApi_, senhaApi_;
    bool bearer_ = false;
    bool tokenDoCache_ = false; // the bearer token came from the console's cache
};
