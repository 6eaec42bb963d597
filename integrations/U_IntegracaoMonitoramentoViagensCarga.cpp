// Ravex cargo ("Envia Carga"): the fleet type of one piece of equipment is
// registered as a vehicle type, its owner looked up by CNPJ/CPF, and the
// vehicle registered when Ravex does not know the owner. Ravex's ids are
// kept in the fleet type, owner and equipment rows.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"

#include <QUrl>

// The vehicle's weight is its fleet type's capacity in kg, its volume the
// capacity in m³.
extern const char *const SqlVeiculoRavex;
// The left joins keep the equipment row even when it has no fleet type or owner; their columns
// then come back null, and OperacaoEnviaCarga tests for that. tara_tipo is the heaviest tare among
// all equipment of the same type, while tara is this vehicle's own. A tipo_rodado of '02' or '05'
// becomes 2 and everything else, null included, becomes 3; the result is sent as "eixos". The
// preceding extern declaration gives this constant external linkage, which a namespace-scope const
// would otherwise not have.
const char *const SqlVeiculoRavex = R"(SELECT e.codigo_equipamento,
       e.id_integracao_ravex AS equipamentoid,
       e.numero_patrimonio AS frota,
       e.numero_placa AS placa,
       e.tara_kg AS tara,
       (SELECT max(o.tara_kg) FROM kavro_fro.equipamento o WHERE o.codigo_tipo = t.codigo_tipo) AS tara_tipo,
       CASE WHEN e.tipo_rodado IN ('02', '05') THEN 2 ELSE 3 END AS tipo_rodado,
       t.codigo_tipo,
       t.descricao AS nome_tipo,
       t.capacidade_kg AS peso,
       t.capacidade_m3 AS cubagem,
       t.id_integracao_ravex AS tipoveiculoid,
       pr.id_proprietario AS codigo_proprietario,
       pr.cnpj_cpf,
       pr.descricao AS nome,
       pr.id_integracao_ravex AS transportadorid
  FROM kavro_fro.equipamento e
  LEFT JOIN kavro_fro.tipo_frota t ON t.codigo_tipo = e.codigo_tipo
  LEFT JOIN kavro_fro.proprietario pr ON pr.id_proprietario = e.id_proprietario
 WHERE e.codigo_equipamento = :codigo_equipamento)";

namespace {

// A null column goes out as JSON null, so an unfilled weight or tare is not sent as a text value.
Json Valor(const Field &f)
{
    return f.IsNull() ? Json(nullptr) : JsonString(ValorComPonto(f.AsString()));
}

} // namespace

// Returns only on success, so callers read the reply's "data" without checking it again. Any
// failure leaves by Abort, which keeps the caller from storing an id or writing its success log
// row.
QString TF_IntegracaoMonitoramentoViagens::EnviaCadastroRavex(const QString &ARecurso, const QString &corpo,
                                                             const QString &identificador, const QString &linha,
                                                             HttpMethod metodo, const QString &endereco)
{
    try {
        // An empty `endereco` means the address of the resource last prepared, so PreparaRecurso
        // must have run for ARecurso first.
        const HttpReply reply = EnviaRequisicao(metodo, endereco.isEmpty() ? Recurso() : endereco, JsonBody(corpo));
        // Status 200 alone is not enough, since a refusal can arrive with "success" other than
        // "true". Throwing here sends refusals through the same handler as transport errors.
        if (reply.status != 200 || !RespostaContem(reply.text(), QStringLiteral("success"), QStringLiteral("true")))
            throw Exception(reply.text());
        vStatusCode = 200;
        return reply.text();
    } catch (const Exception &) {
        // `reply` is out of scope here, so the status and text come from what the last request
        // left in the object.
        Falha(ultimoStatus_, ARecurso, corpo, identificador);
        exibirLog(linha + UltimaResposta() + QStringLiteral(", verifique no console de integração"), Qt::red);
        throw Abort();
    }
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick(QObject *)
{
    // The two flags select the red client-error texts and leave out the one for 404.
    ExecutaBotao(QStringLiteral("Envia Carga"), &TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga, true, false);
}

void TF_IntegracaoMonitoramentoViagens::ReabreVeiculo()
{
    // Closing first makes the query run again with the current equipment code and pick up ids
    // stored since the last opening.
    Q_Veiculo->Close();
    Q_Veiculo->ParamByName(QStringLiteral("codigo_equipamento")).SetAsFloat(vCodigoEquipamento);
    Q_Veiculo->Open();
    // Raising here lets the steps that follow read the row's fields without testing for an empty
    // result.
    if (Q_Veiculo->IsEmpty())
        throw Exception(QStringLiteral("Equipamento ") + QString::number(vCodigoEquipamento, 'g', 15)
                        + QStringLiteral(" não encontrado"));
}

// Type, owner and vehicle go in this order because the vehicle's body carries the ids of the other
// two. Each step may write an id to the database, hence the reload after it. The steps report
// failure by exception, so their return values are not examined.
QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga(double AIdAPI, const QString &)
{
    vErro = false;
    if (!ValidaParametrizacao(AIdAPI, Layout()) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    ReabreVeiculo();
    // The id belongs to the fleet type, not to the vehicle: once one truck's type is registered,
    // the next truck of that type skips this step.
    if (Q_Veiculo->FieldByName(QStringLiteral("tipoveiculoid")).IsNull())
        enviarTipoVeiculo(AIdAPI, QStringLiteral("enviarTipoVeiculo"));
    // The id just stored is only in the database; the open row still shows it as null until this
    // reload.
    ReabreVeiculo();
    // The look-up is skipped for equipment without an owner document, so a true left by an earlier
    // run would wrongly hold back the vehicle.
    vExisteTransportadora = false;
    if (!Q_Veiculo->FieldByName(QStringLiteral("cnpj_cpf")).IsNull()) {
        localizarTransportadora(AIdAPI, QStringLiteral("localizarTransportadora"));
        if (!vExisteTransportadora)
            exibirLog(QStringLiteral("Transportadora não localizada"), CorDestaque());
    }
    ReabreVeiculo();
    // Both conditions must hold: with the owner found nothing is sent, and with the owner unknown
    // a vehicle that already has a Ravex id is not registered twice.
    if (!vExisteTransportadora && Q_Veiculo->FieldByName(QStringLiteral("equipamentoid")).IsNull())
        enviarVeiculoRavex(AIdAPI, QStringLiteral("enviarVeiculo"));
    return {};
}

bool TF_IntegracaoMonitoramentoViagens::enviarTipoVeiculo(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Tipo Veículo..."), Qt::black);
    // PreparaRecurso has already set the failure fields and shown the red line, so a silent abort
    // is enough.
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *v = Q_Veiculo;
    Json o = Json::object();
    o["nome"] = JsonString(v->FieldByName(QStringLiteral("nome_tipo")).AsString());
    o["peso"] = Valor(v->FieldByName(QStringLiteral("peso")));
    o["cubagem"] = Valor(v->FieldByName(QStringLiteral("cubagem")));
    // The type is sent with the highest tare of its equipment, not the tare of the vehicle being
    // processed.
    o["tara"] = Valor(v->FieldByName(QStringLiteral("tara_tipo")));
    o["descricao"] = "";
    o["ehCavalo"] = false;
    const QString corpo = JsonTexto(o);
    const QString resposta = EnviaCadastroRavex(ARecurso, corpo, QStringLiteral("Envio de Tipo Veículo Pendente"),
                                                QStringLiteral("Atenção! Falha no Envio do Tipo Veículo - "));
    const double tipo = v->FieldByName(QStringLiteral("codigo_tipo")).AsFloat();
    // The reply's "data" is the new type id. Storing it is what makes later runs skip this
    // registration.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = :id WHERE codigo_tipo = :chave"),
            getCamposJsonString(resposta, QStringLiteral("data")), tipo);
    exibirLog(QStringLiteral("Tipo Veículo enviado com sucesso..."), Qt::darkGreen);
    // The log key is the fleet type's code, not a shipment number. Fifteen digits keep large codes
    // whole: 1234567 stays "1234567", where the default of six would give "1.23457e+06".
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString::number(tipo, 'g', 15), corpo, resposta,
                          QStringLiteral("Envio de Tipo Veículo Concluído"));
    return true;
}

// Returns true whether or not the owner is found; the answer is in vExisteTransportadora. Only a
// request that raises an error aborts.
bool TF_IntegracaoMonitoramentoViagens::localizarTransportadora(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Localizando Transportadora..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // The document is appended directly, with no separator added. Encoding turns the slash of a
    // formatted number such as 00.000.000/0001-00 into %2F, so it cannot split the path.
    const QString endereco = Recurso() + QString::fromLatin1(QUrl::toPercentEncoding(
                                             Q_Veiculo->FieldByName(QStringLiteral("cnpj_cpf")).AsString()));
    QString resposta;
    int status = 0;
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, {});
        resposta = reply.text();
        status = reply.status;
    } catch (const Exception &) {
        Falha(ultimoStatus_, ARecurso, QStringLiteral("{}"), QStringLiteral("Consulta de Transportadora Pendente"));
        exibirLog(QStringLiteral("Atenção! Falha na Consulta da Transportadora - ") + UltimaResposta()
                      + QStringLiteral(", verifique no console de integração"),
                  Qt::red);
        throw Abort();
    }
    // Unlike in the registrations, a refusal here is an ordinary answer: a 404 or a "success"
    // other than "true" means the owner is unknown, and the flow goes on to the vehicle. Statuses
    // from 500 up were already raised by EnviaRequisicao.
    if (status != 200 || !RespostaContem(resposta, QStringLiteral("success"), QStringLiteral("true"))) {
        vExisteTransportadora = false;
        return true;
    }
    vStatusCode = 200;
    vExisteTransportadora = true;
    // The look-up's id is read from "id", whereas the registrations read theirs from "data".
    const QString id = getCamposJsonString(resposta, QStringLiteral("id"));
    const double proprietario = Q_Veiculo->FieldByName(QStringLiteral("codigo_proprietario")).AsFloat();
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_fro.proprietario SET id_integracao_ravex = :id WHERE id_proprietario = :chave"), id,
            proprietario);
    exibirLog(QStringLiteral("Atualização Transportadora enviado com sucesso..."), Qt::darkGreen);
    // A GET has no body, so "{}" is logged as the request.
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString::number(proprietario, 'g', 15), QStringLiteral("{}"),
                          resposta, id);
    return true;
}

// Works on the row ReabreVeiculo left open and does not reload it, so the caller must do that
// after the last id was stored.
bool TF_IntegracaoMonitoramentoViagens::enviarVeiculoRavex(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Veículo"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *v = Q_Veiculo;
    const auto c = [v](const char *coluna) { return v->FieldByName(QString::fromLatin1(coluna)); };
    Json o = Json::object();
    // An owner without a stored Ravex id is sent as null; the registration does not require one.
    o["transportadoraId"] = c("transportadorid").IsNull() ? Json(nullptr) : JsonString(c("transportadorid").AsString());
    o["tipoVeiculoId"] = c("tipoveiculoid").IsNull() ? Json(nullptr) : JsonString(c("tipoveiculoid").AsString());
    o["frota"] = JsonString(c("frota").AsString());
    o["placa"] = JsonString(c("placa").AsString());
    o["peso"] = Valor(c("peso"));
    o["cubagem"] = Valor(c("cubagem"));
    // This is the vehicle's own tare, while weight and volume come from its fleet type.
    o["tara"] = Valor(c("tara"));
    o["eixos"] = JsonString(c("tipo_rodado").AsString());
    o["spot"] = false;
    o["estrangeiro"] = false;
    const QString corpo = JsonTexto(o);
    const QString resposta = EnviaCadastroRavex(ARecurso, corpo, QStringLiteral("Envio de Veículo Pendente"),
                                                QStringLiteral("Atenção! Falha no Envio do Veículo - "));
    return VeiculoRegistradoRavex(AIdAPI, ARecurso, corpo, resposta);
}

// Shared by registration and update. Q_Veiculo must still be on the vehicle that was sent, since
// its code selects the row to update and is the log key.
bool TF_IntegracaoMonitoramentoViagens::VeiculoRegistradoRavex(double AIdAPI, const QString &ARecurso,
                                                               const QString &corpo, const QString &resposta)
{
    const QString id = getCamposJsonString(resposta, QStringLiteral("data"));
    const double equipamento = Q_Veiculo->FieldByName(QStringLiteral("codigo_equipamento")).AsFloat();
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_fro.equipamento SET id_integracao_ravex = :id"
                                     " WHERE codigo_equipamento = :chave"),
                      id, equipamento);
    exibirLog(QStringLiteral("Veículo enviado com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString::number(equipamento, 'g', 15), corpo, resposta, id);
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::alterarVeiculoRavex(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Atualização Veículo..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // The reload makes this method depend only on vCodigoEquipamento, not on an earlier step
    // having opened the row.
    ReabreVeiculo();
    Query *v = Q_Veiculo;
    const auto c = [v](const char *coluna) { return v->FieldByName(QString::fromLatin1(coluna)); };
    // The vehicle is addressed by its own Ravex id and keeps its own type.
    const QString endereco = Recurso() + QString::fromLatin1(QUrl::toPercentEncoding(c("equipamentoid").AsString()));
    Json o = Json::object();
    o["tipoVeiculoId"] = c("tipoveiculoid").IsNull() ? Json(nullptr) : JsonString(c("tipoveiculoid").AsString());
    o["frota"] = JsonString(c("frota").AsString());
    o["peso"] = Valor(c("peso"));
    o["cubagem"] = Valor(c("cubagem"));
    o["tara"] = Valor(c("tara"));
    o["spot"] = true;
    const QString corpo = JsonTexto(o);
    // PUT and the vehicle's own address replace the defaults; success and failure are judged as
    // for a registration.
    const QString resposta =
        EnviaCadastroRavex(ARecurso, corpo, QStringLiteral("Atualização de Veículo Pendente"),
                           QStringLiteral("Atenção! Falha na Atualização do Veículo - "), HttpMethod::Put, endereco);
    return VeiculoRegistradoRavex(AIdAPI, ARecurso, corpo, resposta);
}
