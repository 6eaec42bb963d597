/*
 * Drives one shipment's trip at the monitoring service chosen by the company's layout letter ("P",
 * "T" or "X"): a window with a header, operation buttons and a coloured log. FormShow reads the
 * parameters that Layout and vIdApi depend on, then CarregaDadosRomaneio opens the shipment
 * queries. A click goes through semRomaneio and ExecutaBotao to one Operacao method, which
 * validates, authenticates and then runs the steps of the layout. These methods share vErro,
 * vRecurso, vJsonEnvio and vIdentificador, which ExecutaBotao clears before each operation and
 * writes to the monitoring log when an exception reaches it.
 */
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "integrations/ConsoleIntegracao.h"
#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/RichEdit.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include <vector>

namespace {

// Each layout has its own API id column. A null in the column of the company's layout makes
// ValidaParametrizacao refuse the operation, and layout "T" needs codigo_pgr_padrao as well.
const char *const SqlParametros = R"(select p.layout_integracao, p.id_api_carga_pathfind, p.id_api_carga_trafegus,
       p.codigo_pgr_padrao, p.id_api_ravex, p.id_empresa_ravex, p.id_embarcador_ravex
  from kavro_ven.parametros p
 where p.codigo_empresa = :codigo_empresa)";

// One row per order of the shipment, in loading order; the steps read the
// first row.
const char *const SqlRomaneio = R"(SELECT COALESCE(r.id_viagem_trafegus, '0') AS id_viagem_trafegus,
       COALESCE(p.rota_monitoramento_id, '0') AS rota_monitoramento_id,
       lpad(p.sequencial_pedido::text, 15, '0') AS sequencial_pedido,
       COALESCE(r.status_monitoramento, '0') AS status_monitoramento,
       r.sequencial_romaneio,
       CASE WHEN p.rota_monitoramento_id IS NULL THEN 1 ELSE 0 END AS rota_monitoramento_pendente,
       r.codigo_veiculo,
       r.codigo_motorista,
       replace(e.numero_placa, ' ', '') AS placa_veiculo,
       e.tipo_rodado,
       ent.cpf_cnpj AS cpf_cnpj_motorista,
       f.nome,
       f.id_entidade AS id_entidade_motorista,
       f.id_motorista_trafegus,
       r.polyline_roteirizador
  FROM kavro_ven.romaneio r
  JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio
  JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo
  LEFT JOIN kavro_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = f.id_entidade
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio
 ORDER BY p.ordem_carregamento, p.numero_pedido)";

// Read again at the start of every operation, so the decision uses the state stored now and not
// the one loaded with the header. A null state comes back as "0", the same as a trip that was not
// sent.
const char *const SqlValidaStatusRomaneio = R"(select coalesce(r.status_monitoramento, '0') status_monitoramento
  from kavro_ven.romaneio r
 where r.codigo_empresa = :codigo_empresa
   and r.sequencial_romaneio = :sequencial_romaneio)";

// Orders of the shipment still without a route id. A single row is enough to refuse layout "P",
// and the first in loading order is the one named in the message.
const char *const SqlValidaRotaIdRomaneio = R"(SELECT p.rota_monitoramento_id,
       p.sequencial_pedido
  FROM kavro_ven.pedido p
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio
   AND p.rota_monitoramento_id IS NULL
 ORDER BY p.ordem_carregamento, p.numero_pedido)";

// Orders sharing the same POI and route id collapse into one row. The sort therefore needs min():
// a pair whose orders load at positions 5 and 2 is placed at 2.
const char *const SqlValidaRotaMonitoramentoPOI = R"(SELECT p.rota_monitoramento_poi,
       p.rota_monitoramento_id
  FROM kavro_ven.pedido p
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio
   AND p.rota_monitoramento_poi IS NOT NULL
 GROUP BY p.rota_monitoramento_poi, p.rota_monitoramento_id
 ORDER BY min(p.ordem_carregamento), p.rota_monitoramento_poi)";

// The left joins keep the shipment's row when the carrier, the driver or a helper is missing.
// possui_entregador looks at the shipment's two helper codes, so one filled code gives 1, and
// OperacaoEnvia then adds the BuscarAjudante step.
const char *const SqlBuscaAjudanteRomaneio = R"(SELECT t.razao_social,
       m.nome AS motorista_nome,
       a1.id_entidade AS id_entidade_entregador,
       e1.cpf_cnpj AS cpf_cnpj_entregador,
       a1.nome AS entregador_nome,
       a2.id_entidade AS id_entidade_entregador2,
       e2.cpf_cnpj AS cpf_cnpj_entregador2,
       a2.nome AS entregador_nome2,
       substr(kavro_fro.descricao_equipamento(r.codigo_veiculo), 1, 100) AS veiculo_descricao,
       CASE WHEN r.codigo_entregador IS NULL AND r.codigo_entregador2 IS NULL THEN 0 ELSE 1 END AS possui_entregador
  FROM kavro_ven.romaneio r
  LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
  LEFT JOIN kavro_rh.funcionario m ON m.codigo_funcionario = r.codigo_motorista
  LEFT JOIN kavro_rh.funcionario a1 ON a1.codigo_funcionario = r.codigo_entregador
  LEFT JOIN kavro_ven.entidade e1 ON e1.id_entidade = a1.id_entidade
  LEFT JOIN kavro_rh.funcionario a2 ON a2.codigo_funcionario = r.codigo_entregador2
  LEFT JOIN kavro_ven.entidade e2 ON e2.id_entidade = a2.id_entidade
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio)";

const QString MensagemApi = QStringLiteral("Atenção, API para comunicação com sistema de monitoramento não parametrizada. "
                                           "Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");

// Sets the SQL text and leaves the query unopened, because the parameters are known only later.
// Callers bind them and open it, mostly through AbreRomaneio.
Query *NovaConsulta(QObject *owner, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), owner);
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}

// Usable with any query whose parameters are codigo_empresa and sequencial_romaneio. It closes the
// query first so that opening it runs again with the new values. The shipment number travels as a
// double, which is exact for whole numbers of up to 15 digits.
void AbreRomaneio(Query *q, int empresa, double romaneio)
{
    q->Close();
    q->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
    q->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(romaneio);
    q->Open();
}

} // namespace

// The Trafegus trip query lives in the Trafegus unit.
extern const char *const SqlInserirViagemTrafegus;
// The Ravex invoiced trip's queries live in the Ravex unit.
extern const char *const SqlViagemFaturada, *const SqlEntregas, *const SqlNotasFiscais, *const SqlItensNotasFiscais,
    *const SqlVeiculoRavex;
// The Ravex order registration's queries live in the orders unit.
extern const char *const SqlPedidoRavex, *const SqlValidaClienteRavex, *const SqlItemPedidoRavex, *const SqlPesoPedidoRavex,
    *const SqlPedidoIntegracao;

// Creates the queries before the header fields, since those fields are bound to Q_Romaneio as they
// are built. No query is opened here: the company and shipment are first used in FormShow.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("F_IntegracaoMonitoramentoViagens"));
    SetCaption(QStringLiteral("Integração Monitoramento de Viagens"));
    resize(720, 480);

    Q_Parametros = NovaConsulta(this, SqlParametros);
    Q_Romaneio = NovaConsulta(this, SqlRomaneio);
    Q_ValidaStatusRomaneio = NovaConsulta(this, SqlValidaStatusRomaneio);
    Q_ValidaRotaIdRomaneio = NovaConsulta(this, SqlValidaRotaIdRomaneio);
    Q_ValidaRotaMonitoramentoPOI = NovaConsulta(this, SqlValidaRotaMonitoramentoPOI);
    Q_BuscaAjudanteRomaneio = NovaConsulta(this, SqlBuscaAjudanteRomaneio);
    // Created without SQL, unlike its neighbours. ExecutaBotao checks that it is active and has a
    // row before taking nome_recurso from it.
    Q_ParametrosIntegracao = new Query(QStringLiteral("Data_Base"), this);
    Q_InserirViagemTrafegus = NovaConsulta(this, SqlInserirViagemTrafegus);
    Q_ViagemFaturada = NovaConsulta(this, SqlViagemFaturada);
    Q_Entregas = NovaConsulta(this, SqlEntregas);
    Q_NotasFiscais = NovaConsulta(this, SqlNotasFiscais);
    Q_ItensNotasFiscais = NovaConsulta(this, SqlItensNotasFiscais);
    Q_Veiculo = NovaConsulta(this, SqlVeiculoRavex);
    Q_Pedido = NovaConsulta(this, SqlPedidoRavex);
    Q_ValidaClienteRavex = NovaConsulta(this, SqlValidaClienteRavex);
    Q_ItemPedido = NovaConsulta(this, SqlItemPedidoRavex);
    Q_Peso = NovaConsulta(this, SqlPesoPedidoRavex);
    Q_PedidoIntegracao = NovaConsulta(this, SqlPedidoIntegracao);
    RelogioServidor = &RetornaDataHoraServidor;

    auto *cabecalho = new QHBoxLayout;
    // An empty coluna gives an edit bound to no query, as the typed shipment number needs. An
    // empty rotulo adds no label, so the carrier's name sits right after its code under one label.
    // Fields start read-only, and dbRomaneio is unlocked afterwards.
    const auto campo = [&](const QString &nome, const QString &rotulo, const QString &coluna, int largura) {
        auto *edit = new DBEdit(Client(), nome, coluna.isEmpty() ? nullptr : Q_Romaneio, coluna);
        edit->setReadOnly(true);
        edit->setFixedWidth(largura);
        if (!rotulo.isEmpty())
            cabecalho->addWidget(new Label(Client(), QStringLiteral("lb_") + nome, rotulo));
        cabecalho->addWidget(edit);
        return edit;
    };
    // The shipment is typed (a number; Enter or leaving loads it); the other
    // header fields show what it loaded.
    dbRomaneio = campo(QStringLiteral("dbRomaneio"), QStringLiteral("Romaneio:"), QString(), 80);
    dbRomaneio->setReadOnly(false);
    // TextoRomaneio prints with the same 15 digits, so a typed number converts to double and back
    // to text unchanged.
    dbRomaneio->SetNumerico(15);
    // Enter and leaving the field both end in romaneioDigitado. Pressing Enter and then leaving
    // does not load twice, because an unchanged number is ignored there.
    dbRomaneio->OnExit = [this](QObject *) { romaneioDigitado(); };
    connect(dbRomaneio, &QLineEdit::returnPressed, this, [this] { Application::RunHandler(dbRomaneio, [this] { romaneioDigitado(); }); });
    dbCodTransportador = campo(QStringLiteral("dbCodTransportador"), QStringLiteral("Transportador:"),
                               QStringLiteral("id_entidade_motorista"), 70);
    dbTransportador = campo(QStringLiteral("dbTransportador"), QString(), QStringLiteral("nome"), 220);
    dbPlaca = campo(QStringLiteral("dbPlaca"), QStringLiteral("Placa:"), QStringLiteral("placa_veiculo"), 90);
    cabecalho->addStretch();

    auto *operacoes = new QGroupBox(QStringLiteral("Operações"), Client());
    operacoes->setObjectName(QStringLiteral("gbOperacoes"));
    auto *botoes = new QHBoxLayout(operacoes);
    btn_Envia = new SpeedButton(operacoes, QStringLiteral("btn_Envia"), QStringLiteral("Envia"));
    btnCorrige = new SpeedButton(operacoes, QStringLiteral("btnCorrige"), QStringLiteral("Resolve"));
    btnCancela = new SpeedButton(operacoes, QStringLiteral("btnCancela"), QStringLiteral("Cancela"));
    btnProcessaRetorno = new SpeedButton(operacoes, QStringLiteral("btnProcessaRetorno"), QStringLiteral("Processa Retorno"));
    btnCancelaRota = new SpeedButton(operacoes, QStringLiteral("btnCancelaRota"), QStringLiteral("Cancelar Rotas"));
    btnEnviaCarga = new SpeedButton(operacoes, QStringLiteral("btnEnviaCarga"), QStringLiteral("Envia Carga"));
    btnEnviaPedidos = new SpeedButton(operacoes, QStringLiteral("btnEnviaPedidos"), QStringLiteral("Envia Pedidos"));
    // The order of this list is the order on screen, which differs from the order of creation
    // above.
    for (SpeedButton *b :
         {btn_Envia, btnCorrige, btnCancela, btnEnviaCarga, btnEnviaPedidos, btnProcessaRetorno, btnCancelaRota})
        botoes->addWidget(b);
    // Hidden buttons take no room in the row, so Envia, Resolve and Cancela stand together. The
    // hidden ones still get their handlers below, so making one visible is enough to use it.
    for (SpeedButton *b : {btnEnviaCarga, btnEnviaPedidos, btnProcessaRetorno, btnCancelaRota})
        b->setVisible(false);
    btnEnviaCarga->OnClick = [this](QObject *s) { btnEnviaCargaClick(s); };
    btnEnviaPedidos->OnClick = [this](QObject *s) { btnEnviaPedidosClick(s); };
    btnProcessaRetorno->OnClick = [this](QObject *s) { btnProcessaRetornoClick(s); };
    btnCancelaRota->OnClick = [this](QObject *s) { btnCancelaRotaClick(s); };
    botoes->addStretch();
    btn_Envia->OnClick = [this](QObject *s) { btn_EnviaClick(s); };
    btnCorrige->OnClick = [this](QObject *s) { btnCorrigeClick(s); };
    btnCancela->OnClick = [this](QObject *s) { btnCancelaClick(s); };

    // Esc closes the window, as every window of the product.
    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(menu);
    menu->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape), [this](QObject *) { Close(); });

    memoRetorno = new RichEdit(Client(), QStringLiteral("memoRetorno"));
    memoRetorno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(Client());
    layout->addLayout(cabecalho);
    layout->addWidget(operacoes);
    layout->addWidget(memoRetorno, 1);
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() = default;

// Answers an empty string while the parameters are closed or the company has no row. That matches
// none of "P", "T" and "X", so callers need no separate test before comparing.
QString TF_IntegracaoMonitoramentoViagens::Layout() const
{
    if (!Q_Parametros->Active() || Q_Parametros->IsEmpty())
        return {};
    return Q_Parametros->FieldByName(QStringLiteral("layout_integracao")).AsString();
}

// Precision 15 keeps the number free of an exponent: 1234567 gives "1234567", where the default
// precision of 6 would give "1.23457e+06". This text goes both to the header field and to the
// monitoring log.
QString TF_IntegracaoMonitoramentoViagens::TextoRomaneio() const
{
    return QString::number(vSequencialRomaneio, 'g', 15);
}

// Reads the palette at each call, so the colour follows a change of theme while the program runs.
QColor TF_IntegracaoMonitoramentoViagens::CorDestaque()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// The parameters are read again on every show, so a changed layout takes effect when the window is
// reopened. vCodigoEmpresa must be set before that.
void TF_IntegracaoMonitoramentoViagens::FormShow(QObject *Sender)
{
    Form::FormShow(Sender);
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    Q_Parametros->Open();

    const QString layout = Layout();
    const auto id = [this](const char *coluna) { return Q_Parametros->FieldByName(QString::fromLatin1(coluna)).AsInteger(); };
    // Reset first, because a layout other than the three below would otherwise keep the id of an
    // earlier show.
    vIdApi = 0;
    if (layout == u"P")
        vIdApi = id("id_api_carga_pathfind");
    else if (layout == u"T")
        vIdApi = id("id_api_carga_trafegus");
    else if (layout == u"X")
        vIdApi = id("id_api_ravex");

    // Layout "X" loads the shipment on opening only when vForm is "Faturamento". Elsewhere the
    // header waits for a typed number; the other layouts load at once.
    if (layout != u"X" || vForm == u"Faturamento")
        CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

// Empty or non-numeric text converts to 0. After a loaded shipment that counts as a change: the
// queries reopen for number 0, the field is shown empty and semRomaneio then refuses the buttons.
void TF_IntegracaoMonitoramentoViagens::romaneioDigitado()
{
    const double romaneio = dbRomaneio->Text().trimmed().toDouble();
    if (romaneio == vSequencialRomaneio)
        return;
    vSequencialRomaneio = romaneio;
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

// Both arguments are ignored and the fields are used instead, so vCodigoEmpresa and
// vSequencialRomaneio must be assigned before the call.
void TF_IntegracaoMonitoramentoViagens::CarregaDadosRomaneio(double, double)
{
    dbRomaneio->SetText(vSequencialRomaneio > 0 ? TextoRomaneio() : QString());
    AbreRomaneio(Q_Romaneio, vCodigoEmpresa, vSequencialRomaneio);
    const QString layout = Layout();
    // Rebound on each load because the constructor runs before the layout is known. Layout "P"
    // shows the driver's employee code, the others the driver's entity id.
    dbCodTransportador->Bind(Q_Romaneio, layout == u"P" ? QStringLiteral("codigo_motorista")
                                                        : QStringLiteral("id_entidade_motorista"));
    dbCodTransportador->Reload();
    // OperacaoEnvia reads possui_entregador from Q_BuscaAjudanteRomaneio without opening it, so
    // layout "T" depends on this load having run for the current shipment.
    if (layout == u"T") {
        AbreRomaneio(Q_BuscaAjudanteRomaneio, vCodigoEmpresa, vSequencialRomaneio);
        AbreRomaneio(Q_InserirViagemTrafegus, vCodigoEmpresa, vSequencialRomaneio);
    }
}

// Answers false when at least one check failed. It compares actionButton with the exact texts
// "Envia", "Resolve" and "Cancela", so ExecutaBotao has to set it first. Q_ValidaStatusRomaneio
// stays open on return, and OperacaoResolve and OperacaoCancela take the state from it.
bool TF_IntegracaoMonitoramentoViagens::ValidaParametrizacao(double, const QString &AIntegracao)
{
    AbreRomaneio(Q_ValidaStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    const QString S = Q_ValidaStatusRomaneio->IsEmpty()
                          ? QStringLiteral("0")
                          : Q_ValidaStatusRomaneio->FieldByName(QStringLiteral("status_monitoramento")).AsString();
    // A state that is not a digit (the SOAP route's letters) is no state of
    // this window: as a number it is none of 0 to 3.
    bool numero = false;
    const int estado = S.toInt(&numero);
    const bool liberada = numero && estado == 3;

    const QString &acao = actionButton;
    const bool P = AIntegracao == u"P", T = AIntegracao == u"T", X = AIntegracao == u"X";
    const QString romaneio = TextoRomaneio();
    bool ok = true;
    // Records the refusal but does not leave the method, so later checks still run. When two fail,
    // both messages are shown while vRecurso and vIdentificador keep the values of the last one.
    // vJsonEnvio is emptied because nothing was sent.
    const auto falha = [&](const QString &rotulo, const QString &identificador, const QString &mensagem) {
        vStatusCode = StatusFalhaMonitoramento;
        vRecurso = rotulo;
        vJsonEnvio.clear();
        vIdentificador = identificador;
        exibirLog(mensagem, Qt::red);
        vErro = true;
        ok = false;
    };
    // A company without a parameters row counts as having every column null, which also avoids
    // reading a field of an empty query.
    const auto nulo = [this](const char *coluna) {
        return Q_Parametros->IsEmpty() || Q_Parametros->FieldByName(QString::fromLatin1(coluna)).IsNull();
    };
    const QString parametrizacao = QStringLiteral("Parametrização");
    const QString apiNaoEncontrada = QStringLiteral("API não encontrada");
    const QString rotuloP = QStringLiteral("Validação Romaneio Pathfind");
    const QString rotuloT = QStringLiteral("Validação Romaneio Trafegus");

    // Layout "P" can cancel from state 3 alone: with state "2", Cancela is refused here. A missing
    // API id is reported first and hides this check.
    if (P) {
        if (nulo("id_api_carga_pathfind"))
            falha(parametrizacao, apiNaoEncontrada, MensagemApi);
        else if (!liberada && acao == u"Cancela")
            falha(QStringLiteral("Validação Romaneio "), QStringLiteral("Viagem não liberada"),
                  QStringLiteral("Atenção viagem não liberada!"));
    }
    // The parameter checks exclude each other, but the state checks after them are independent. A
    // scheduled trip, state "1", must go on with Resolve and not be sent again; a trip in state
    // "3" is already cancelled.
    if (T) {
        if (nulo("id_api_carga_trafegus"))
            falha(parametrizacao, apiNaoEncontrada, MensagemApi);
        else if (nulo("codigo_pgr_padrao"))
            falha(parametrizacao, QStringLiteral("Código PGR Padrão não encontrada"),
                  QStringLiteral("Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                                 "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento"));
        if (S == u"1" && acao == u"Envia")
            falha(rotuloT, romaneio, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!"));
        if (S == u"3" && acao == u"Cancela")
            falha(rotuloT, romaneio, QStringLiteral("Atenção, Viagem Cancelada"));
    }
    // Layout "X" is checked for its API id and nothing else; none of the state rules in this
    // method apply to it.
    if (X && nulo("id_api_ravex"))
        falha(parametrizacao, apiNaoEncontrada, MensagemApi);
    // State "0" also covers a null state and a shipment that was not found, so Resolve is refused
    // in those cases too.
    if ((P || T) && S == u"0" && acao == u"Resolve")
        falha(P ? rotuloP : rotuloT, romaneio, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"));
    // State "3" closes the trip in both layouts with different meanings: released for "P",
    // cancelled for "T".
    if (S == u"3" && (acao == u"Envia" || acao == u"Resolve")) {
        if (P)
            falha(rotuloP, romaneio, QStringLiteral("Viagem Liberada"));
        if (T)
            falha(rotuloT, romaneio, QStringLiteral("Atenção Viagem Cancelada"));
    }
    if (S == u"2" && acao == u"Envia") {
        if (P)
            falha(rotuloP, romaneio, QStringLiteral("Viagem em Liberação, utilize a opção Resolve"));
        if (T)
            falha(rotuloT, romaneio, QStringLiteral("Atenção Viagem Enviada!"));
    }
    // These order checks do not look at the action, so they also hold for Resolve and Cancela. The
    // POI check waits for ok, so it adds no second message after an earlier refusal. If the second
    // of three orders lacks a route id, that order is named and the POI is not judged.
    if (P) {
        AbreRomaneio(Q_ValidaRotaIdRomaneio, vCodigoEmpresa, vSequencialRomaneio);
        AbreRomaneio(Q_ValidaRotaMonitoramentoPOI, vCodigoEmpresa, vSequencialRomaneio);
        if (!Q_ValidaRotaIdRomaneio->IsEmpty())
            falha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem id de monitoramento"),
                  QStringLiteral("Atenção, pedido ")
                      + Q_ValidaRotaIdRomaneio->FieldByName(QStringLiteral("sequencial_pedido")).AsString()
                      + QStringLiteral(" não possui id de monitoramento informado "));
        else if (ok && Q_ValidaRotaMonitoramentoPOI->IsEmpty())
            falha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem poi de monitoramento"),
                  QStringLiteral("Atenção, pedido ") + QStringLiteral(" não possui poi de monitoramento informado "));
    }
    return ok;
}

// The returned text is empty on every path; the outcome is left in vErro, the log and the shared
// fields. Authentication is attempted only after validation has passed.
QString TF_IntegracaoMonitoramentoViagens::OperacaoEnvia(double AIdAPI, const QString &)
{
    vViagemFaturada = false;
    vErro = false;
    const QString layout = Layout();
    if (!ValidaParametrizacao(AIdAPI, layout) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    // Each step runs while the previous one returned true and no step set vErro.
    using Passo = bool (TF_IntegracaoMonitoramentoViagens::*)(double, const QString &);
    std::vector<std::pair<Passo, const char *>> passos;
    if (layout == u"P") {
        exibirLog(QStringLiteral("Integração Monitoramento de Viagens.."), Qt::black);
        passos = {{&TF_IntegracaoMonitoramentoViagens::ConfirmarCarregamento, "confirmarCarregamento"},
                  {&TF_IntegracaoMonitoramentoViagens::LiberarViagem, "consultarliberacaoViagem"}};
    } else if (layout == u"T") {
        // The lookups come before InserirViagem, and a failed one ends the sequence: if
        // BuscarMotorista returns false, no trip is inserted. With a helper there are six steps,
        // without one five.
        passos = {{&TF_IntegracaoMonitoramentoViagens::BuscarVeiculoTrafegus, "BuscarVeiculo"},
                  {&TF_IntegracaoMonitoramentoViagens::BuscarMotorista, "BuscarMotorista"}};
        if (Q_BuscaAjudanteRomaneio->FieldByName(QStringLiteral("possui_entregador")).AsInteger() == 1)
            passos.push_back({&TF_IntegracaoMonitoramentoViagens::BuscarAjudante, "BuscarAjudante"});
        passos.insert(passos.end(), {{&TF_IntegracaoMonitoramentoViagens::BuscarTransportador, "BuscarTransportador"},
                                     {&TF_IntegracaoMonitoramentoViagens::InserirViagem, "InserirViagem"},
                                     {&TF_IntegracaoMonitoramentoViagens::AtualizarViagem, "AtualizarViagem"}});
    }
    // Layout "X" has one call of its own and leaves passos empty, so the loop below does nothing
    // for it.
    if (layout == u"X")
        EnviaViagemFaturadaRavex(AIdAPI);
    for (const auto &[passo, recurso] : passos)
        if (!(this->*passo)(AIdAPI, QString::fromLatin1(recurso)) || vErro)
            break;
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoResolve(double AIdAPI, const QString &)
{
    const QString layout = Layout();
    if (!ValidaParametrizacao(AIdAPI, layout) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    // The state as it was before the operation: one Resolve runs one step.
    const QString S = Q_ValidaStatusRomaneio->FieldByName(QStringLiteral("status_monitoramento")).AsString();
    // For "P", state "1" asks for the release and "2" queries it; "0" and "3" were already refused
    // by the validation. Layout "T" acts on "1" alone, and layout "X" has no step here.
    if (layout == u"P") {
        if (S == u"1")
            LiberarViagem(AIdAPI, QStringLiteral("liberarViagem"));
        else if (S == u"2")
            ConsultarLiberacaoViagem(AIdAPI, QStringLiteral("consultaliberacaoViagem"));
    } else if (layout == u"T" && S == u"1") {
        AtualizarViagem(AIdAPI, QStringLiteral("AtualizarViagem"));
    }
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoCancela(double AIdAPI, const QString &)
{
    const QString layout = Layout();
    if (!ValidaParametrizacao(AIdAPI, layout) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    const QString S = Q_ValidaStatusRomaneio->FieldByName(QStringLiteral("status_monitoramento")).AsString();
    // No state test is needed for "P", since the validation lets Cancela through only in state 3.
    // For "T", "3" was refused there and "0" falls through with nothing to cancel.
    if (layout == u"P")
        ReverterLiberacaoViagem(AIdAPI, QStringLiteral("reverterliberacaoViagem"));
    else if (layout == u"T" && (S == u"1" || S == u"2"))
        CancelarViagem(AIdAPI, QStringLiteral("cancelarViagem"));
    else if (layout == u"X")
        cancelarViagemFaturada(AIdAPI, QStringLiteral("cancelarViagemFaturada"));
    return {};
}

// Common path of the three buttons. envio selects how a failure is worded and where its resource
// name comes from; testa404 is handed on to MensagemFalhaEnvio. An Exception ends here as a log
// line and a log record, and does not reach the click handler.
void TF_IntegracaoMonitoramentoViagens::ExecutaBotao(
    const QString &acao, QString (TF_IntegracaoMonitoramentoViagens::*operacao)(double, const QString &), bool envio,
    bool testa404)
{
    actionButton = acao;
    // A step refused by an earlier operation does not block this one.
    vErro = false;
    // Emptied so that a failure early in this operation is not logged with the request or reply of
    // the previous one.
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        (this->*operacao)(vIdApi, Layout());
    } catch (const Exception &e) {
        const bool abortado = dynamic_cast<const Abort *>(&e) != nullptr;
        vJsonRetorno = e.message();
        QString recurso = vRecurso;
        // A failed send gets a message built from the last HTTP status and is shown in red. The
        // other operations show the exception's own text in black and take the resource name from
        // Q_ParametrosIntegracao, or leave it empty when that query has no row.
        if (envio) {
            vJsonRetorno = MensagemFalhaEnvio(ultimoStatus_, e.message(), abortado, testa404);
            exibirLog(vJsonRetorno, Qt::red);
        } else {
            exibirLog(e.message(), Qt::black);
            recurso = Q_ParametrosIntegracao->Active() && !Q_ParametrosIntegracao->IsEmpty()
                          ? Q_ParametrosIntegracao->FieldByName(QStringLiteral("nome_recurso")).AsString()
                          : QString();
        }
        // Runs only for an exception. A refusal in ValidaParametrizacao raises nothing, so it does
        // not pass through this call.
        GravaLogMonitoramento(recurso, 0, vIdApi, vStatusCode, TextoRomaneio(), vJsonEnvio, vJsonRetorno,
                              vIdentificador);
    }
}

// True means that no shipment is loaded and the caller must stop. It also tells the user and puts
// the cursor in the field to fill.
bool TF_IntegracaoMonitoramentoViagens::semRomaneio()
{
    if (vSequencialRomaneio > 0)
        return false;
    exibirLog(QStringLiteral("Informe o romaneio!"), Qt::red);
    dbRomaneio->setFocus();
    return true;
}

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick(QObject *)
{
    if (semRomaneio())
        return;
    ExecutaBotao(QStringLiteral("Envia"), &TF_IntegracaoMonitoramentoViagens::OperacaoEnvia, true);
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick(QObject *)
{
    if (semRomaneio())
        return;
    ExecutaBotao(QStringLiteral("Resolve"), &TF_IntegracaoMonitoramentoViagens::OperacaoResolve, false);
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaClick(QObject *)
{
    if (semRomaneio())
        return;
    // Asked before ExecutaBotao, so answering No leaves the shared fields and the log as they
    // were.
    if (Dialogs::MessageDlg(QStringLiteral("Atenção! Confirma o cancelamento?!"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    ExecutaBotao(QStringLiteral("Cancela"), &TF_IntegracaoMonitoramentoViagens::OperacaoCancela, false);
}

// While the fiscal document window is showing, the line goes there and not to this window's memo.
// Its log takes a TColor with red in the low byte, so pure red is 0x000000FF, hence the conversion
// from QColor.
void TF_IntegracaoMonitoramentoViagens::exibirLog(const QString &texto, const QColor &cor)
{
    if (F_eDoc && F_eDoc->Showing()) {
        F_eDoc->exibirLog(texto, TColorDe(cor));
        return;
    }
    memoRetorno->AppendLines({texto}, cor);
    // The operations run inside a click handler, so without this the lines would appear together
    // only after the whole operation had ended.
    Application::ProcessMessages();
}
