// Trafegus trip sending: the shipment's vehicle, driver, first delivery
// assistant and carrier are looked up (and inserted when Trafegus does not
// know them), then the trip is inserted and made effective; a trip can be
// cancelled. The shipment's state follows: 1 inserted, 2 effective, 3
// cancelled.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/ConsoleIntegracao.h"
#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <functional>

// One row per shipment that is not cancelled and has an outgoing invoice and
// a carrier (company 0: any company).
extern const char *const SqlInserirViagemTrafegus;
// The shipment row is joined only to its carrier and the company's parameters; invoices are
// reached through subqueries, so several invoices cannot multiply the row. viag_ttra_codigo is '2'
// as soon as one invoice has uf_dest different from uf, else '1'; a null on either side of that
// comparison does not count as different. A null situacao passes the 'C' test because it is read
// as a blank.
const char *const SqlInserirViagemTrafegus = R"(SELECT r.sequencial_romaneio AS viag_codigo_externo,
       CASE WHEN EXISTS (SELECT 1
                           FROM kavro_mat.nota_saida n
                          WHERE n.sequencial_romaneio = r.sequencial_romaneio
                            AND n.uf_dest <> n.uf)
            THEN '2' ELSE '1' END AS viag_ttra_codigo,
       par.codigo_pgr_padrao AS viag_pgpg_codigo,
       t.cgc AS documento_transportador,
       t.razao_social,
       t.id_entidade,
       round((SELECT COALESCE(sum(COALESCE(n.valor_total, 0)), 0)
                FROM kavro_mat.nota_saida n
               WHERE n.sequencial_romaneio = r.sequencial_romaneio), 2) AS viag_valor_carga
  FROM kavro_ven.romaneio r
  JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
  LEFT JOIN kavro_ven.parametros par ON par.codigo_empresa = r.codigo_empresa
 WHERE r.sequencial_romaneio = :sequencial_romaneio
   AND (CAST(:codigo_empresa AS numeric) = 0 OR r.codigo_empresa = :codigo_empresa)
   AND COALESCE(r.situacao, ' ') <> 'C'
   AND EXISTS (SELECT 1 FROM kavro_mat.nota_saida n WHERE n.sequencial_romaneio = r.sequencial_romaneio))";

namespace {

// Inner join on the vehicle: a shipment without one gives no row, and MontaJsonViagemTrafegus then
// sends an empty "veiculos" array.
const char *const SqlVeiculoTrafegus = R"(SELECT e.numero_placa AS placa,
       e.uf_placa
  FROM kavro_ven.romaneio r
  JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio)";

// The entity is a left join, so a driver with no entity row still gives a row, with cpf_moto null.
// A shipment without a driver gives no row at all.
const char *const SqlMotoristaTrafegus = R"(SELECT f.nome AS motorista_nome,
       ent.cpf_cnpj AS cpf_moto
  FROM kavro_ven.romaneio r
  JOIN kavro_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = f.id_entidade
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio)";

// The company with the coordinates of the customer row that carries its CNPJ
// (a row with coordinates first, when several carry it).
const char *const SqlOrigemEmpresaTrafegus = R"(SELECT e.nome_fantasia,
       e.endereco,
       e.cep,
       e.numero,
       e.bairro,
       e.cidade,
       e.uf,
       c.latitude AS refe_latitude,
       c.longitude AS refe_longitude,
       c.codigo_cliente
  FROM kavro_ven.romaneio r
  JOIN kavro_fis.empresa e ON e.codigo_empresa = r.codigo_empresa
  LEFT JOIN kavro_fin.cliente c ON c.cgc = e.cnpj
 WHERE r.codigo_empresa = :codigo_empresa
   AND r.sequencial_romaneio = :sequencial_romaneio
 ORDER BY c.latitude IS NULL, c.codigo_cliente
 LIMIT 1)";

// One stop per delivery place of the shipment's orders: the order's
// delivery place when it has one, else its customer (the customer the goods
// are sent to, else the order's), with that place's address and city; the
// name and document are the customer's. Texts cut as Trafegus takes them:
// Ç, Ã, Õ as C, A, O; address and number within 50 characters.
const char *const SqlLocaisEntrega = R"(WITH locais AS (
    SELECT COALESCE(p.codigo_cliente_remessa, p.codigo_cliente) AS codigo_cliente,
           le.sequencial_local_entrega,
           min(p.ordem_carregamento) AS ordem,
           min(p.numero_pedido) AS primeiro_pedido
      FROM kavro_ven.pedido p
      JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio
      LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = p.sequencial_local_entrega
     WHERE r.codigo_empresa = :codigo_empresa
       AND r.sequencial_romaneio = :sequencial_romaneio
     GROUP BY COALESCE(p.codigo_cliente_remessa, p.codigo_cliente), le.sequencial_local_entrega),
lugares AS (
    SELECT l.ordem, l.primeiro_pedido, c.codigo_cliente, c.nome_fantasia, c.cgc,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.endereco ELSE le.endereco END AS endereco,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.numero ELSE le.numero END AS numero,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.cidade ELSE le.cidade END AS cidade,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.bairro ELSE le.bairro END AS bairro,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.uf ELSE le.uf END AS uf,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.cep ELSE le.cep END AS cep,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.latitude ELSE le.latitude END AS latitude,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.longitude ELSE le.longitude END AS longitude,
           CASE WHEN le.sequencial_local_entrega IS NULL THEN c.id_cidade ELSE le.codigo_cidade END AS id_cidade
      FROM locais l
      JOIN kavro_fin.cliente c ON c.codigo_cliente = l.codigo_cliente
      LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = l.sequencial_local_entrega)
SELECT t.codigo_cliente,
       substr(translate(t.nome_fantasia, 'ÇÃÕ', 'CAO'), 1, 30) AS nome_fantasia,
       CASE WHEN (length(trim(t.endereco)) + length(',' || trim(COALESCE(t.numero, '')))) > 50
            THEN substr(translate(trim(t.endereco), 'ÇÃÕ', 'CAO'), 1, 49 - length(trim(COALESCE(t.numero, ''))))
            ELSE translate(trim(t.endereco), 'ÇÃÕ', 'CAO') END
           || ',' || trim(COALESCE(t.numero, '')) AS endereco,
       t.numero,
       substr(t.cidade, 1, 30) AS municipio,
       substr(t.bairro, 1, 30) AS bairro,
       t.uf AS estado,
       kavro.so_numero(t.cep) AS cep,
       substr(t.latitude, 1, 10) AS latitude,
       substr(t.longitude, 1, 10) AS longitude,
       substr(replace(replace(replace(t.cgc, '.', ''), '/', ''), '-', ''), 1, 14) AS cnpj,
       cid.codigo_municipio_ibge
  FROM lugares t
  LEFT JOIN kavro_fin.cidade cid ON cid.id_cidade = t.id_cidade
)";

// Amounts go as Trafegus reads them, with a decimal point.
const char *const SqlConhecimentos = R"(SELECT DISTINCT cte.numero_documento,
       to_char(cte.valor_prestacao_servico_total, 'FM999999999990.00') AS valor_prestacao_servico_total,
       cte.id_cte
  FROM kavro_mat.nota_saida n
  JOIN kavro_fis.v_pedido_viagem_cte pv ON pv.sequencial_nota_saida = n.sequencial_nota_saida
  JOIN kavro_fis.cte cte ON cte.id_cte = pv.id_cte
 WHERE cte.situacao = 'A'
   AND n.codigo_empresa = :codigo_empresa
   AND n.sequencial_romaneio = :sequencial_romaneio
)";

// Run once per transport document by ConhecimentosTrafegus, with the document's id_cte. The amount
// leaves the database as text: the literal point in the to_char mask does not follow the locale,
// FM drops the padding, and the 0 before the point keeps a leading digit, so 1234.5 becomes
// "1234.50" and 0.5 becomes "0.50".
const char *const SqlNFeConhecimentos = R"(SELECT nf.numero_documento AS vnfi_numero,
       n.numero_pedido AS vnfi_pedido,
       to_char(nf.valor_total, 'FM999999999990.00') AS vnfi_valor
  FROM kavro_mat.nota_saida n
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = n.sequencial_nota_saida
  JOIN kavro_fis.v_pedido_viagem_cte pv ON pv.sequencial_nota_saida = n.sequencial_nota_saida
 WHERE n.codigo_empresa = :codigo_empresa
   AND n.sequencial_romaneio = :sequencial_romaneio
   AND pv.id_cte = :id_cte
 ORDER BY nf.numero_documento)";

// The order of the shipment loaded first.
const char *const SqlPrimeiroPedido = R"((SELECT p.numero_pedido
                   FROM kavro_ven.pedido p
                  WHERE p.sequencial_romaneio = :sequencial_romaneio
                  ORDER BY p.ordem_carregamento, p.numero_pedido
                  LIMIT 1))";

// Reads the row the query stands on. Transportador and MontaJsonViagemTrafegus test IsEmpty first
// where the query may have returned nothing.
QString Campo(const Query &q, const char *coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// For statements whose only parameters are the company and the shipment; both names must occur in
// the text. Parameters are bound by name, so a statement that uses :sequencial_romaneio again, as
// SqlPrimeiroPedido does, needs no extra call. A statement with a further parameter has to be
// bound by hand, as AbreConsultaCliente does.
void AbreConsulta(Query &q, const QString &sql, int empresa, double romaneio)
{
    q.SQL->SetText(sql);
    q.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
    q.ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(romaneio);
    q.Open();
}

// The place fields of the current row of a place query, in Trafegus' order.
Json LocalTrafegus(const Query &q)
{
    Json local = Json::object();
    // Each pair is the Trafegus field and the column that fills it. A null column marks a field
    // with no source here: it is still sent, as an empty text, so that each place carries the same
    // set of keys.
    const std::pair<const char *, const char *> pares[] = {
        {"vloc_descricao", "nome_fantasia"}, {"logradouro", "endereco"},           {"complemento", nullptr},
        {"cep", "cep"},                      {"numero", "numero"},                 {"bairro", "bairro"},
        {"cida_descricao_ibge", "codigo_municipio_ibge"}, {"sigla_estado", "estado"}, {"pais", nullptr},
        {"refe_latitude", "latitude"},       {"refe_longitude", "longitude"},
    };
    for (const auto &[nome, coluna] : pares)
        local[nome] = JsonString(coluna ? Campo(q, coluna) : QString());
    return local;
}

// The "conhecimentos" of the transport documents of a query, each with the
// invoices it covers.
Json ConhecimentosTrafegus(Query &conhecimentos, int empresa, double romaneio)
{
    Json lista = Json::array();
    // The caller has already opened the query; First puts it on the first row whatever was read
    // before, and the loop leaves it at the end.
    for (conhecimentos.First(); !conhecimentos.Eof(); conhecimentos.Next()) {
        Json cte = Json::object();
        cte["vlco_numero"] = JsonString(Campo(conhecimentos, "numero_documento"));
        cte["vlco_valor"] = JsonString(Campo(conhecimentos, "valor_prestacao_servico_total"));
        // The outer query is still being walked, so the invoices need a query of their own, made
        // anew for each document.
        Query notas(QStringLiteral("Data_Base"));
        notas.SQL->SetText(QString::fromUtf8(SqlNFeConhecimentos));
        notas.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
        notas.ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(romaneio);
        // Invoices are picked by shipment and document, not by customer or stop, so a document
        // lists the same invoices wherever in the trip it appears.
        notas.ParamByName(QStringLiteral("id_cte")).SetAsFloat(conhecimentos.FieldByName(QStringLiteral("id_cte")).AsFloat());
        notas.Open();
        Json nfs = Json::array();
        for (; !notas.Eof(); notas.Next()) {
            Json nf = Json::object();
            for (const char *par : {"vnfi_numero", "vnfi_pedido", "vnfi_valor"})
                nf[par] = JsonString(Campo(notas, par));
            nfs.push_back(nf);
        }
        // Set even when no invoice matched: the document then carries an empty array rather than
        // lacking the key.
        cte["notas_fiscais"] = nfs;
        lista.push_back(cte);
    }
    return lista;
}

// Opens the transport documents of one customer's invoices in the shipment. Delivery places are
// not part of the condition, so two stops of the same customer get the same documents.
void AbreConsultaCliente(Query &q, int empresa, double romaneio, double cliente)
{
    // SqlConhecimentos ends inside its WHERE clause, after a line break, so that callers can
    // append a further AND and their own ORDER BY. Adding an ORDER BY or a semicolon to the
    // constant would break this text and the one for the destination.
    q.SQL->SetText(QString::fromUtf8(SqlConhecimentos) + QStringLiteral("   AND n.codigo_cliente = :codigo_cliente\n ORDER BY cte.id_cte"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
    q.ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(romaneio);
    q.ParamByName(QStringLiteral("codigo_cliente")).SetAsFloat(cliente);
    q.Open();
}

// Works for any statement that takes :codigo and :chave, which is why the two UPDATE texts below
// name their parameters alike although their keys differ. A key that matches no row updates
// nothing, and the row count is not looked at here.
void GravaCodigo(const char *sql, const QString &codigo, double chave)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(sql));
    q.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    q.ExecSQL();
}

// The key is the equipment code, which Veiculo takes from the codigo_veiculo column of the
// shipment's row.
const char *const SqlGravaVeiculo =
    "UPDATE kavro_fro.equipamento SET id_integracao_trafegus = :codigo WHERE codigo_equipamento = :chave";
// Shared by the driver and the assistant: both codes go to id_motorista_trafegus, and the row is
// found by id_entidade, not by the employee's code.
const char *const SqlGravaPessoa =
    "UPDATE kavro_rh.funcionario SET id_motorista_trafegus = :codigo WHERE id_entidade = :chave";

// The JSON text of the reply's top-level array `nome` (empty when none).
QString ArrayDaResposta(const QString &resposta, const char *nome)
{
    // The tests go from outside in: the key may be asked for only on an object, and the const json
    // may be indexed only with a key that exists. A reply that is no JSON object, lacks the key or
    // holds something other than an array there gives an empty text.
    const Json json = JsonDoTextoOuNada(resposta);
    if (!json.is_object() || !json.contains(nome) || !json[nome].is_array())
        return {};
    return JsonTexto(json[nome]);
}

} // namespace

// What tells the look-up and insertion of one Trafegus record apart.
struct TF_IntegracaoMonitoramentoViagens::CadastroTrafegus {
    QString documento;            // appended to the look-up's address
    QString chave;                // key of the log rows
    // Texts that identify the exchange in its log rows, one for the look-up and one for the
    // insertion.
    QString identificadorBusca, identificadorEnvio;
    // Black lines shown as each exchange begins, before its resource is prepared.
    QString aberturaBusca, aberturaEnvio;
    // The first two are the outcomes of the look-up, the third the success of the insertion.
    // naoEncontrado is shown just before the insertion starts.
    QString encontrado, naoEncontrado, enviado;
    QColor corEncontrado, corNaoEncontrado;
    QString envioFalhaBusca;       // request text of a failed look-up's row
    QString falhaBusca, falhaEnvio; // red lines of a failed exchange, before the reply or error
    // Resource name that BuscaCadastroTrafegus hands to the insertion, together with the same API
    // id it was called with.
    QString recursoEnvio;
    QString envelope;              // {"<envelope>":[<objeto>]}
    // The record itself. The insertion wraps it in the envelope's array; the update sends it bare.
    Json objeto;
    // Has no default value, so each function that builds a record must set it before the record
    // reaches the insertion.
    const char *codigoEnvio;       // the code pair of the insertion's reply
    // May be left empty, as the carrier's is; the exchanges test it before calling. It is run
    // after a look-up that found the record as well as after an insertion.
    std::function<void(const QString &)> grava; // stores the code Trafegus gave
    // The assistant's exchanges are logged for every reply and leave vErro
    // and vMsgRetorno alone.
    bool ajudante = false;
    // The insertion's refusal is shown as the reply's "error" array (else
    // the "error" value).
    bool erroEmArray = false;
    // A missing resource on the look-up is raised as an error, not aborted.
    bool recursoLevanta = false;
    // The look-up's result is the insertion's (else true).
    bool resultadoDoEnvio = false;
    // Same as chave except for the vehicle, whose refusal row is keyed with "Romaneio: " in front
    // of the shipment number.
    QString chaveFalhaEnvio;       // key of the insertion's refusal row
    // The update (PUT of `objeto` to the resource's address + `sufixoAtualiza`),
    // which no flow of the window runs: its opening line, log identifier,
    // the reply's code pair and the red line of a failure.
    QString aberturaAtualiza, sufixoAtualiza, identificadorAtualiza, falhaAtualiza;
    // Only the assistant's record replaces this default.
    const char *codigoAtualiza = "codigo";
};

// Builds the vehicle's record from the row Q_Romaneio stands on, so that query must be open on the
// shipment. The plate identifies the vehicle in the look-up's address, in the inserted object and
// in the update's address, while its log rows are keyed by the shipment.
TF_IntegracaoMonitoramentoViagens::CadastroTrafegus TF_IntegracaoMonitoramentoViagens::Veiculo() const
{
    const QString placa = Campo(*Q_Romaneio, "placa_veiculo");
    const double veiculo = Q_Romaneio->FieldByName(QStringLiteral("codigo_veiculo")).AsFloat();
    CadastroTrafegus c;
    c.documento = placa;
    c.chave = TextoRomaneio();
    c.identificadorBusca = QStringLiteral("BuscarVeiculo Placa: ") + placa;
    c.identificadorEnvio = QStringLiteral("EnviarVeiculo Placa: ") + placa;
    c.aberturaBusca = QStringLiteral("Buscando veículo");
    c.aberturaEnvio = QStringLiteral("Enviando veículo");
    c.encontrado = QStringLiteral("Veículo encontrado, iniciando atualização do veículo");
    c.enviado = QStringLiteral("Veículo enviado com sucesso!");
    c.corEncontrado = Qt::darkGreen;
    c.naoEncontrado = QStringLiteral("Veículo não encontrado, iniciando inclusão do veículo");
    c.corNaoEncontrado = Qt::black;
    c.falhaBusca = QStringLiteral("Atenção! Falha na Busca de Veículo - ");
    c.falhaEnvio = QStringLiteral("Atenção! Falha no Envio de Veículo - ");
    c.recursoEnvio = QStringLiteral("EnviarVeiculo");
    c.envelope = QStringLiteral("veiculo");
    c.objeto = Json::object();
    c.objeto["placa"] = JsonString(placa);
    c.objeto["tipo_veiculo"] = JsonString(TipoVeiculoTrafegus(Campo(*Q_Romaneio, "tipo_rodado")));
    c.codigoEnvio = "codigo_veiculo";
    // The key is captured by value because the function runs after the exchange, when Veiculo has
    // returned. Capturing it also ties the code to the vehicle read now, whatever row the query is
    // on by then.
    c.grava = [veiculo](const QString &codigo) { GravaCodigo(SqlGravaVeiculo, codigo, veiculo); };
    c.erroEmArray = true;
    c.resultadoDoEnvio = true;
    c.aberturaAtualiza = QStringLiteral("Atualizando veículo");
    c.sufixoAtualiza = placa;
    c.identificadorAtualiza = QStringLiteral("AtualizarVeiculo Placa: ") + placa;
    c.falhaAtualiza = QStringLiteral("Atenção! Falha na Busca de Veículo - ");
    c.chaveFalhaEnvio = QStringLiteral("Romaneio: ") + TextoRomaneio();
    return c;
}

// Builds the driver's record from the current row of Q_Romaneio. Log rows are keyed by the
// driver's entity, and the shipment appears in the identifiers instead. Look-up and insertion use
// the CPF, while the update uses the code stored earlier from Trafegus.
TF_IntegracaoMonitoramentoViagens::CadastroTrafegus TF_IntegracaoMonitoramentoViagens::Motorista() const
{
    const double entidade = Q_Romaneio->FieldByName(QStringLiteral("id_entidade_motorista")).AsFloat();
    const QString romaneio = TextoRomaneio();
    CadastroTrafegus c;
    c.documento = Campo(*Q_Romaneio, "cpf_cnpj_motorista");
    c.chave = Campo(*Q_Romaneio, "id_entidade_motorista");
    c.identificadorBusca = QStringLiteral("BuscarMotorista Romaneio: ") + romaneio;
    c.identificadorEnvio = QStringLiteral("EnviarMotorista Romaneio: ") + romaneio;
    c.aberturaBusca = QStringLiteral("Buscando motorista");
    c.aberturaEnvio = QStringLiteral("Enviando Motorista");
    c.encontrado = QStringLiteral("Motorista encontrado, iniciando atualização do motorista");
    c.enviado = QStringLiteral("Motorista enviado com sucesso!");
    c.corEncontrado = Qt::darkGreen;
    c.naoEncontrado = QStringLiteral("Motorista não encontrado, iniciando inclusão do motorista");
    c.corNaoEncontrado = Qt::black;
    c.falhaBusca = QStringLiteral("Atenção! Falha na Busca de Motorista - ");
    c.falhaEnvio = QStringLiteral("Atenção! Falha no Envio do Motorista - ");
    c.recursoEnvio = QStringLiteral("EnviarMotorista");
    c.envelope = QStringLiteral("motorista");
    c.objeto = Json::object();
    c.objeto["cpf_motorista"] = JsonString(c.documento);
    c.objeto["nome"] = JsonString(Campo(*Q_Romaneio, "nome"));
    c.codigoEnvio = "codigo_motorista";
    c.grava = [entidade](const QString &codigo) { GravaCodigo(SqlGravaPessoa, codigo, entidade); };
    c.erroEmArray = true;
    // Without a configured resource for the look-up, the driver's flow raises an exception
    // carrying the text that names the resource; the other records end with an Abort.
    c.recursoLevanta = true;
    c.chaveFalhaEnvio = c.chave;
    c.aberturaAtualiza = QStringLiteral("Atualizando motorista");
    // Empty until a look-up or insertion has stored a code; AtualizaCadastroTrafegus then sends
    // nothing and ends as a failure.
    c.sufixoAtualiza = Campo(*Q_Romaneio, "id_motorista_trafegus");
    c.identificadorAtualiza = QStringLiteral("AtualizarMotorista Romaneio: ") + romaneio;
    c.falhaAtualiza = QStringLiteral("Atenção! Falha na Atualização do Motorista - ");
    return c;
}

// Reads the row Q_BuscaAjudanteRomaneio stands on, so the caller must have that query open on the
// wanted assistant. It follows the driver's record in shape, but takes its code from another reply
// field and is updated by document instead of by stored code.
TF_IntegracaoMonitoramentoViagens::CadastroTrafegus TF_IntegracaoMonitoramentoViagens::Ajudante() const
{
    const Query &a = *Q_BuscaAjudanteRomaneio;
    const double entidade = a.FieldByName(QStringLiteral("id_entidade_entregador")).AsFloat();
    const QString romaneio = TextoRomaneio();
    CadastroTrafegus c;
    c.documento = Campo(a, "cpf_cnpj_entregador");
    c.chave = Campo(a, "id_entidade_entregador");
    c.identificadorBusca = QStringLiteral("BuscarAjudante Romaneio:") + romaneio;
    c.identificadorEnvio = QStringLiteral("EnviarAjudante Romaneio: ") + romaneio;
    c.aberturaBusca = QStringLiteral("Buscando Ajudante");
    c.aberturaEnvio = QStringLiteral("Enviando ajudante");
    c.encontrado = QStringLiteral("Ajudante encontrado, iniciando atualização do ajudante");
    c.enviado = QStringLiteral("Ajudante enviado com sucesso!");
    c.envioFalhaBusca = QStringLiteral("{}");
    c.corEncontrado = Qt::black;
    c.naoEncontrado = QStringLiteral("Ajudante não encontrado, iniciando inclusão do ajudante");
    c.corNaoEncontrado = Qt::darkGreen;
    c.falhaBusca = QStringLiteral("Atenção! Falha na Busca do Ajudante - ");
    c.falhaEnvio = QStringLiteral("Atenção! Falha no Envio do Ajudante - ");
    c.recursoEnvio = QStringLiteral("EnviarAjudante");
    c.envelope = QStringLiteral("ajudante");
    c.objeto = Json::object();
    c.objeto["cpf_ajudante"] = JsonString(c.documento);
    c.objeto["nome"] = JsonString(Campo(a, "entregador_nome"));
    c.codigoEnvio = "codigo_embarcador";
    c.grava = [entidade](const QString &codigo) { GravaCodigo(SqlGravaPessoa, codigo, entidade); };
    // With this set, a refused or failed assistant exchange does not touch vErro or vMsgRetorno,
    // so the outcome left there by the records handled before it stays readable.
    c.ajudante = true;
    c.chaveFalhaEnvio = c.chave;
    // The update sends the assistant's own name (never the driver's).
    c.aberturaAtualiza = QStringLiteral("Atualizando judante");
    c.sufixoAtualiza = c.documento;
    c.identificadorAtualiza = QStringLiteral("AtualizarAjudante Romaneio: ") + romaneio;
    c.falhaAtualiza = QStringLiteral("Atenção! Falha na Atualização do Ajudante - ");
    c.codigoAtualiza = "codigo_embarcador";
    return c;
}

// Reads Q_InserirViagemTrafegus, which BuscarTransportador opens beforehand. When the shipment has
// no row there, the document and the name are left empty instead of being read from a missing row.
TF_IntegracaoMonitoramentoViagens::CadastroTrafegus TF_IntegracaoMonitoramentoViagens::Transportador() const
{
    const Query &t = *Q_InserirViagemTrafegus;
    const QString documento = t.IsEmpty() ? QString() : Campo(t, "documento_transportador");
    const QString razao = t.IsEmpty() ? QString() : Campo(t, "razao_social");
    const QString romaneio = TextoRomaneio();
    CadastroTrafegus c;
    c.documento = documento;
    c.chave = documento;
    c.identificadorBusca = QStringLiteral("BuscarTransportador Romaneio: ") + romaneio;
    c.identificadorEnvio = QStringLiteral("EnviarTransportador Romaneio: ") + romaneio;
    c.aberturaBusca = QStringLiteral("Buscando Transportador");
    c.aberturaEnvio = QStringLiteral("Enviando Transportador");
    c.encontrado = QStringLiteral("Transportador encontrado");
    c.enviado = QStringLiteral("Transportador enviado com sucesso!");
    c.envioFalhaBusca = QStringLiteral("{}");
    c.corEncontrado = Qt::darkGreen;
    c.naoEncontrado = QStringLiteral("Transportador não encontrado, iniciando inclusão do transportador");
    c.corNaoEncontrado = Qt::darkGreen;
    c.falhaBusca = QStringLiteral("Atenção! Falha na Busca do Transportador - ");
    c.falhaEnvio = QStringLiteral("Atenção! Falha no Envio do Transportador - ");
    c.recursoEnvio = QStringLiteral("EnviarTransportador");
    c.envelope = QStringLiteral("transportador");
    c.objeto = Json::object();
    c.objeto["documento_transportador"] = JsonString(documento);
    c.objeto["tipo_pessoa"] = "pjur";
    // The same company name fills both name fields, since the query gives only razao_social.
    c.objeto["nome"] = JsonString(razao);
    c.objeto["razao_social"] = JsonString(razao);
    // No storing function is set for the carrier, so this code only tells success from refusal and
    // is not kept. The update fields are left empty too, as there is no carrier update.
    c.codigoEnvio = "codigo_transportador";
    c.chaveFalhaEnvio = c.chave;
    return c;
}

// Looks the record up with a GET and takes a non-empty "codigo" in the reply as "known": the code
// is stored and the method returns true. A reply without a code leads straight to the insertion. A
// failed exchange is logged, shown in red and thrown on, so no insertion follows a look-up whose
// answer is unknown.
bool TF_IntegracaoMonitoramentoViagens::BuscaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI,
                                                              const QString &ARecurso)
{
    exibirLog(c.aberturaBusca, Qt::black);
    // Has to run before Recurso() is read below, as it is what sets up the address for this API id
    // and resource name.
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        if (c.recursoLevanta)
            throw Exception(TextoRecursoNaoParametrizado(AIdAPI, ARecurso));
        throw Abort();
    }
    // The document is one path segment: "/" or "?" in it cannot change the address.
    const QString endereco = Recurso() + EncodeUrlComponent(c.documento);
    // Declared outside the try because it decides what the block reports, while the not-found path
    // continues after the block.
    QString codigo;
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, {});
        // Runs before vStatusCode is set: if it throws, the catch block below reports the failure
        // and vStatusCode keeps its earlier value.
        ValidaStatusResposta(reply.status);
        vStatusCode = reply.status;
        if (!c.ajudante)
            vMsgRetorno.clear();
        else
            GravaLogMonitoramento(ARecurso, 2, AIdAPI, reply.status, c.chave, endereco, reply.text(),
                                  c.identificadorBusca);
        // An empty code is the only sign of "not found" used here; the status takes no part in
        // that choice.
        codigo = getCamposJsonString(reply.text(), QStringLiteral("codigo"));
        if (!codigo.isEmpty()) {
            exibirLog(c.encontrado, c.corEncontrado);
            // Vehicle, driver and carrier get a look-up row only when found, the assistant got one
            // above for any reply. When one of the first three is not found, the first row written
            // is the insertion's.
            if (!c.ajudante) {
                vMsgRetorno = QStringLiteral("Sucesso");
                GravaLogMonitoramento(ARecurso, 2, AIdAPI, reply.status, c.chave, endereco, reply.text(),
                                      c.identificadorBusca);
            }
            // Stored on each successful look-up, not just the first, so a code that changed at
            // Trafegus replaces the one kept here. It runs inside the try, so an exception while
            // storing is reported as a failed look-up.
            if (c.grava)
                c.grava(codigo);
            return true;
        }
    } catch (const Exception &) {
        Falha(ultimoStatus_, ARecurso, c.envioFalhaBusca, c.identificadorBusca);
        if (!c.ajudante)
            vMsgRetorno = QStringLiteral("Falha");
        exibirLog(c.falhaBusca + UltimaResposta(), Qt::red);
        // The original exception goes on to the caller, unlike in the insertion, which replaces it
        // with an Abort.
        throw;
    }
    // Reached only when the exchange worked and gave no code. The insertion is called outside the
    // try on purpose: inside it, a failed insertion could be logged and shown a second time as a
    // failed look-up.
    exibirLog(c.naoEncontrado, c.corNaoEncontrado);
    // The insertion prepares its own resource, so from here on Recurso() gives the insertion's
    // address and no longer the look-up's.
    const bool enviado = EnviaCadastroTrafegus(c, AIdAPI, c.recursoEnvio);
    return c.resultadoDoEnvio ? enviado : true;
}

// Posts the record and stores the code Trafegus gives it. There are three ends: a code means
// success; a reply without one is a refusal, shown and logged, and still returns true; an
// exception is logged and becomes an Abort. Callers therefore learn of a refusal from vErro, which
// the assistant's record does not set, and not from the result.
bool TF_IntegracaoMonitoramentoViagens::EnviaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI,
                                                              const QString &ARecurso)
{
    exibirLog(c.aberturaEnvio, Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Json envelope = Json::object();
    // The object goes as the only element of an array under the envelope's name. For plate ABC1D23
    // the body is {"veiculo":[{"placa":"ABC1D23","tipo_veiculo":"..."}]}.
    envelope[c.envelope.toStdString()] = Json::array({c.objeto});
    const QString corpo = JsonTexto(envelope);
    // Vehicle and driver refusals carry "error" as an array, whose JSON text is shown whole; for
    // the others it is read as a single value. The same choice serves the refusal below and the
    // catch block.
    const auto erro = [&](const QString &resposta) {
        return c.erroEmArray ? ArrayDaResposta(resposta, "error") : getCamposJsonString(resposta, QStringLiteral("error"));
    };
    try {
        if (!c.ajudante)
            vMsgRetorno.clear();
        // The status is not checked here, unlike in the look-up: a reply of any status that comes
        // back is read for a code, and without one it is handled as a refusal with its error text.
        const HttpReply reply = EnviaRequisicao(HttpMethod::Post, Recurso(), JsonBody(corpo));
        vStatusCode = reply.status;
        // Written before the code is looked for, so a refused assistant leaves two rows: this one
        // with the real status and the refusal row further down.
        if (c.ajudante)
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, c.chave, corpo, reply.text(), c.identificadorEnvio);
        const QString codigo = getCamposJsonString(reply.text(), QString::fromLatin1(c.codigoEnvio));
        if (!codigo.isEmpty()) {
            if (c.grava)
                c.grava(codigo);
            if (!c.ajudante) {
                vMsgRetorno = QStringLiteral("Sucesso");
                GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, c.chave, corpo, reply.text(),
                                      c.identificadorEnvio);
            }
            exibirLog(c.enviado, Qt::darkGreen);
            return true;
        }
        exibirLog(QStringLiteral("Falha! ") + erro(reply.text()), Qt::red);
        if (!c.ajudante) {
            vErro = true;
            vMsgRetorno = QStringLiteral("Falha");
        }
        // The row carries StatusFalhaMonitoramento in place of the reply's own status, because a
        // refusal is recognised by the missing code and may come with any status.
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, StatusFalhaMonitoramento, c.chaveFalhaEnvio, corpo,
                              reply.text(), c.identificadorEnvio);
        return true;
    } catch (const Exception &) {
        Falha(ultimoStatus_, ARecurso, corpo, c.identificadorEnvio);
        if (!c.ajudante)
            vMsgRetorno = QStringLiteral("Falha");
        exibirLog(c.falhaEnvio + erro(UltimaResposta()), Qt::red);
        // The failure has been logged and shown by now, so the flow is ended without passing the
        // original exception on.
        throw Abort();
    }
}

// A reply of status 200 is the update's success (its code, when it gives
// one, stored); any other status, or no reply, ends it with its red line
// and a silent abort. A record Trafegus has no code for is not sent.
bool TF_IntegracaoMonitoramentoViagens::AtualizaCadastroTrafegus(const CadastroTrafegus &c, double AIdAPI,
                                                                 const QString &ARecurso)
{
    exibirLog(c.aberturaAtualiza, Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // Sent without the envelope that the insertion puts around the same object.
    const QString corpo = JsonTexto(c.objeto);
    // With no suffix the PUT would go to the bare resource address, which names no record. Blanks
    // alone count as no suffix.
    const bool envia = !c.sufixoAtualiza.trimmed().isEmpty();
    bool aceita = false;
    if (envia) {
        try {
            vMsgRetorno.clear();
            const HttpReply reply =
                EnviaRequisicao(HttpMethod::Put, Recurso() + EncodeUrlComponent(c.sufixoAtualiza), JsonBody(corpo));
            vStatusCode = reply.status;
            // Only 200 counts: a 201 or 204 ends as a failure here, although the exchange itself
            // went through.
            aceita = reply.status == 200;
            // The code is read from any reply but stored only from an accepted one, so a refusal
            // cannot overwrite the code kept so far. An accepted reply without a code leaves the
            // stored one as it is.
            const QString codigo = getCamposJsonString(reply.text(), QString::fromLatin1(c.codigoAtualiza));
            if (aceita && !codigo.isEmpty() && c.grava)
                c.grava(codigo);
            vMsgRetorno = aceita ? QStringLiteral("Sucesso") : QStringLiteral("Falha");
            // Logged for any reply, accepted or not; one that is not accepted goes through Falha
            // as well. The second argument is 1 here, where the look-ups pass 2 and the insertions
            // 0.
            GravaLogMonitoramento(ARecurso, 1, AIdAPI, reply.status, c.chave, corpo, reply.text(), c.identificadorAtualiza);
        } catch (const Exception &) {
            // The exception is dropped on purpose: no reply, a refused reply and a record that was
            // not sent all share the failure ending below.
            aceita = false;
        }
    }
    if (aceita)
        return true;
    // When nothing was sent, ultimoStatus_ and UltimaResposta() would still describe some earlier
    // exchange, so status 0 and an empty text are used instead.
    Falha(envia ? ultimoStatus_ : 0, ARecurso, corpo, c.identificadorAtualiza);
    vMsgRetorno = QStringLiteral("Falha");
    exibirLog(c.falhaAtualiza + (envia ? UltimaResposta() : QString()), Qt::red);
    throw Abort();
}

// The update, look-up and insertion methods from here on build their record afresh at each call,
// so they use whatever row the underlying query is on at that moment.
bool TF_IntegracaoMonitoramentoViagens::AtualizarVeiculo(double AIdAPI, const QString &ARecurso)
{
    return AtualizaCadastroTrafegus(Veiculo(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::AtualizarMotorista(double AIdAPI, const QString &ARecurso)
{
    return AtualizaCadastroTrafegus(Motorista(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::AtualizarAjudante(double AIdAPI, const QString &ARecurso)
{
    return AtualizaCadastroTrafegus(Ajudante(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::BuscarVeiculoTrafegus(double AIdAPI, const QString &ARecurso)
{
    return BuscaCadastroTrafegus(Veiculo(), AIdAPI, ARecurso);
}

// The insertion alone, without a look-up first. BuscarVeiculoTrafegus reaches the same insertion
// by itself when the vehicle is not found, so calling both would send the vehicle twice.
bool TF_IntegracaoMonitoramentoViagens::EnviarVeiculoTrafegus(double AIdAPI, const QString &ARecurso)
{
    return EnviaCadastroTrafegus(Veiculo(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::BuscarMotorista(double AIdAPI, const QString &ARecurso)
{
    return BuscaCadastroTrafegus(Motorista(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::EnviarMotorista(double AIdAPI, const QString &ARecurso)
{
    return EnviaCadastroTrafegus(Motorista(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::BuscarAjudante(double AIdAPI, const QString &ARecurso)
{
    return BuscaCadastroTrafegus(Ajudante(), AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::EnviarAjudante(double AIdAPI, const QString &ARecurso)
{
    return EnviaCadastroTrafegus(Ajudante(), AIdAPI, ARecurso);
}

// The carrier is the one record whose look-up opens its own query. It must do so before
// Transportador() is evaluated, since that function reads the document and name from the open row.
bool TF_IntegracaoMonitoramentoViagens::BuscarTransportador(double AIdAPI, const QString &ARecurso)
{
    Q_InserirViagemTrafegus->Close();
    Q_InserirViagemTrafegus->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    Q_InserirViagemTrafegus->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(vSequencialRomaneio);
    Q_InserirViagemTrafegus->Open();
    return BuscaCadastroTrafegus(Transportador(), AIdAPI, ARecurso);
}

// Does not open the query itself: it relies on Q_InserirViagemTrafegus being left open on the
// current shipment, as BuscarTransportador leaves it.
bool TF_IntegracaoMonitoramentoViagens::EnviarTransportador(double AIdAPI, const QString &ARecurso)
{
    return EnviaCadastroTrafegus(Transportador(), AIdAPI, ARecurso);
}

// Builds the request text of the trip: header, vehicles, drivers, forecast times, route, origin,
// stops and destination, each read by its own query for the current shipment. It sends nothing.
// InserirViagem posts the text it returns and writes that same text to the log.
QString TF_IntegracaoMonitoramentoViagens::MontaJsonViagemTrafegus()
{
    const int empresa = vCodigoEmpresa;
    const double romaneio = vSequencialRomaneio;
    Query *trip = Q_InserirViagemTrafegus;
    // Closed and opened again even if the carrier's look-up has just used it, so that the trip is
    // built from current data and from this shipment's parameters.
    trip->Close();
    trip->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
    trip->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(romaneio);
    trip->Open();

    Json viagem = Json::object();
    // A shipment that is cancelled, has no carrier or has no outgoing invoice gives no row. The
    // request then carries an empty trip, {"viagem":[{}]}, and the queries below are skipped.
    if (!trip->IsEmpty()) {
        viagem["viag_codigo_externo"] = JsonString(Campo(*trip, "viag_codigo_externo"));
        viagem["viag_ttra_codigo"] = JsonString(Campo(*trip, "viag_ttra_codigo"));
        viagem["viag_pgpg_codigo"] = JsonString(Campo(*trip, "viag_pgpg_codigo"));
        viagem["documento_transportador"] = JsonString(Campo(*trip, "documento_transportador"));
        // The amount's text as the workstation writes it, with a point for Trafegus.
        viagem["viag_valor_carga"] =
            JsonString(ValorComPonto(FloatToStr(trip->FieldByName(QStringLiteral("viag_valor_carga")).AsFloat())));

        Query veiculos(QStringLiteral("Data_Base"));
        AbreConsulta(veiculos, QString::fromUtf8(SqlVeiculoTrafegus), empresa, romaneio);
        Json listaVeiculos = Json::array();
        // The double braces make a one-key object for each row, so the array holds {"placa": ...}
        // elements and not bare plates.
        for (; !veiculos.Eof(); veiculos.Next())
            listaVeiculos.push_back(Json{{"placa", JsonString(Campo(veiculos, "placa"))}});
        viagem["veiculos"] = listaVeiculos;

        Query motoristas(QStringLiteral("Data_Base"));
        AbreConsulta(motoristas, QString::fromUtf8(SqlMotoristaTrafegus), empresa, romaneio);
        Json listaMotoristas = Json::array();
        for (; !motoristas.Eof(); motoristas.Next())
            listaMotoristas.push_back(Json{{"cpf_moto", JsonString(Campo(motoristas, "cpf_moto"))}});
        viagem["motoristas"] = listaMotoristas;

        // The clock is read once so that both forecasts count from the same instant.
        const DateTime agora = Relogio();
        // The date counts in days, so 600.0 / 86400.0 is 600 seconds, ten minutes. At 08:00 the
        // start is forecast for 08:10 and the end, one whole day later, for 08:00 the next day.
        viagem["viag_previsao_inicio"] = JsonString(DataHoraIso8601(agora + 600.0 / 86400.0));
        viagem["viag_previsao_fim"] = JsonString(DataHoraIso8601(agora + 1.0));
        // The route comes from Q_Romaneio and not from the trip query, so it depends on that query
        // being open on the same shipment. It is sent as an empty text when there is no row.
        viagem["coordenadas"] = JsonString(Q_Romaneio->IsEmpty() ? QString() : Campo(*Q_Romaneio, "polyline_roteirizador"));

        Query origem(QStringLiteral("Data_Base"));
        AbreConsulta(origem, QString::fromUtf8(SqlOrigemEmpresaTrafegus), empresa, romaneio);
        Json o = Json::object();
        // LocalTrafegus cannot be used for the origin because the column names differ: here
        // cida_descricao_ibge takes the city's name, while the stops fill it with the municipality
        // code.
        const std::pair<const char *, const char *> paresOrigem[] = {
            {"vloc_descricao", "nome_fantasia"}, {"logradouro", "endereco"},   {"complemento", nullptr},
            {"cep", "cep"},                      {"numero", "numero"},         {"bairro", "bairro"},
            {"cida_descricao_ibge", "cidade"},   {"sigla_estado", "uf"},       {"pais", nullptr},
            {"refe_latitude", "refe_latitude"},  {"refe_longitude", "refe_longitude"},
        };
        // With no origin row, each key is still sent with an empty text. The null column is tested
        // first, since Campo needs a real name.
        for (const auto &[nome, coluna] : paresOrigem)
            o[nome] = JsonString(coluna && !origem.IsEmpty() ? Campo(origem, coluna) : QString());
        viagem["origem"] = o;

        Query locais(QStringLiteral("Data_Base"));
        // Stops whose state is 'EX' are left out. The COALESCE keeps those with no state at all,
        // because a null compared with 'EX' would drop them too. The condition can be appended
        // because SqlLocaisEntrega ends right after its joins.
        AbreConsulta(locais,
                     QString::fromUtf8(SqlLocaisEntrega)
                         + QStringLiteral(" WHERE COALESCE(t.uf, '') <> 'EX'\n ORDER BY t.ordem, t.primeiro_pedido"),
                     empresa, romaneio);
        Json listaLocais = Json::array();
        for (; !locais.Eof(); locais.Next()) {
            // The address arrives already shortened by the query. With a number of 4 characters, a
            // long street is cut to 49 - 4 = 45 characters; the comma and the number bring it back
            // to 45 + 1 + 4 = 50.
            Json local = LocalTrafegus(locais);
            Query conhecimentos(QStringLiteral("Data_Base"));
            AbreConsultaCliente(conhecimentos, empresa, romaneio, locais.FieldByName(QStringLiteral("codigo_cliente")).AsFloat());
            // The key is left out altogether for a stop without authorised documents, rather than
            // sent as an empty array.
            if (!conhecimentos.IsEmpty())
                local["conhecimentos"] = ConhecimentosTrafegus(conhecimentos, empresa, romaneio);
            listaLocais.push_back(local);
        }
        viagem["locais"] = listaLocais;

        Query destino(QStringLiteral("Data_Base"));
        // The destination is the first place in loading order, taken without the 'EX' condition of
        // the stops. It can therefore be a place that is missing from "locais".
        AbreConsulta(destino, QString::fromUtf8(SqlLocaisEntrega) + QStringLiteral(" ORDER BY t.ordem, t.primeiro_pedido\n LIMIT 1"),
                     empresa, romaneio);
        Json d = destino.IsEmpty() ? Json::object() : LocalTrafegus(destino);
        Query conhecimentoDestino(QStringLiteral("Data_Base"));
        // The destination's documents are chosen by order, not by customer: at most one, the
        // lowest id_cte among the invoices of the order loaded first. SqlPrimeiroPedido brings its
        // own parentheses, so it can stand directly after the equals sign.
        AbreConsulta(conhecimentoDestino,
                     QString::fromUtf8(SqlConhecimentos) + QStringLiteral("   AND n.numero_pedido = ")
                         + QString::fromUtf8(SqlPrimeiroPedido) + QStringLiteral("\n ORDER BY cte.id_cte\n LIMIT 1"),
                     empresa, romaneio);
        if (!conhecimentoDestino.IsEmpty())
            d["conhecimentos"] = ConhecimentosTrafegus(conhecimentoDestino, empresa, romaneio);
        viagem["destino"] = d;
    }
    // The trip goes as the single element of an array, the same shape the record insertions use.
    Json corpo = Json::object();
    corpo["viagem"] = Json::array({viagem});
    return QString::fromStdString(corpo.dump(4));
}

// Posts the trip and, when the reply holds "cod_viagem", records state 1 with that code. A reply
// without it is a refusal: vErro is set and the method still returns true, so the result alone
// does not tell that the trip was inserted. An exception is logged, shown and thrown on.
bool TF_IntegracaoMonitoramentoViagens::InserirViagem(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Viagem"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = Recurso();
    // Built before the try, so an exception while reading the trip's data goes straight to the
    // caller and is not logged as a failed exchange.
    const QString corpo = MontaJsonViagemTrafegus();
    const QString identificador = QStringLiteral("InserirViagem Romaneio: ") + TextoRomaneio();
    // Lives outside the try because the catch block shows it too. It is empty there when the
    // failure came before the reply was read, and holds the reply's "mensagem" array when a later
    // step failed.
    QString mensagem;
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Post, endereco, JsonBody(corpo));
        ValidaStatusResposta(reply.status);
        mensagem = ArrayDaResposta(reply.text(), "mensagem");
        const QString viagem = getCamposJsonString(reply.text(), QStringLiteral("cod_viagem"));
        if (!viagem.isEmpty()) {
            vStatusCode = reply.status;
            // The state is written before success is shown or logged, so if storing it throws, the
            // flow ends in the catch block and not as a success.
            GravaStatusMonitoramento(1, viagem);
            exibirLog(QStringLiteral("Viagem enviado com sucesso!"), Qt::darkGreen);
            vMsgRetorno = QStringLiteral("Sucesso");
            // Set only once Trafegus has given a trip code; a refusal or a failure leaves it
            // untouched.
            vViagemFaturada = true;
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, TextoRomaneio(), corpo, reply.text(), identificador);
            return true;
        }
        exibirLog(mensagem, Qt::red);
        vErro = true;
        vMsgRetorno = QStringLiteral("Falha");
        // As with the records, the refusal is logged under StatusFalhaMonitoramento and not under
        // the status Trafegus answered with.
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, StatusFalhaMonitoramento, TextoRomaneio(), corpo, reply.text(),
                              identificador);
        return true;
    } catch (const Exception &) {
        Falha(ultimoStatus_, ARecurso, corpo, identificador);
        vMsgRetorno = QStringLiteral("Falha");
        exibirLog(QStringLiteral("Atenção! Falha no Envio de Viagem - ") + mensagem, Qt::red);
        throw;
    }
}

// Makes the trip effective or cancels it, by the same PUT with a different body. The trip must
// have been inserted before, since its stored code is part of the address. The two uses differ on
// failure: a failed cancellation returns false so that the caller can go on, while a failed change
// to effective ends with an Abort.
bool TF_IntegracaoMonitoramentoViagens::MudaStatusViagemTrafegus(double AIdAPI, const QString &ARecurso, bool efetiva)
{
    exibirLog(efetiva ? QStringLiteral("Efetivando Viagem") : QStringLiteral("CancelarViagem"), Qt::black);
    // Opened again so that id_viagem_trafegus is the value now in the database: an opening made
    // before the trip was inserted would not show its code.
    Q_Romaneio->Close();
    Q_Romaneio->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    Q_Romaneio->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(vSequencialRomaneio);
    Q_Romaneio->Open();
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // The configured address holds the marker :id_viagem, which is replaced by the trip's code.
    const QString endereco =
        SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem"), Campo(*Q_Romaneio, "id_viagem_trafegus"));
    // These are the numbers of the request, not the shipment's own states: 1 in the body goes with
    // state 2 stored below, and 2 in the body with state 3.
    const QString corpo = efetiva ? QStringLiteral(" {\"status_viagem\": {\"id_novo_status\": 1}}")
                                  : QStringLiteral(" {\"status_viagem\": {\"id_novo_status\": 2}}");
    // The log rows carry this empty object as their request text, not the body that was sent.
    const QString envio = QStringLiteral("{}");
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Put, endereco, JsonBody(corpo));
        // Only 201 counts as done. With any other status GravaStatusMonitoramento is not called,
        // so the shipment keeps its earlier state.
        if (reply.status == 201) {
            vStatusCode = 201;
            GravaStatusMonitoramento(efetiva ? 2 : 3);
            exibirLog(efetiva ? QStringLiteral("Viagem Efetivada com sucesso!") : QStringLiteral("Viagem Cancelada com sucesso!"),
                      Qt::darkGreen);
            // A cancellation leaves vMsgRetorno alone, on success and on failure alike; only the
            // change to effective reports through it.
            if (efetiva)
                vMsgRetorno = QStringLiteral("Sucesso");
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, 201, TextoRomaneio(), envio, reply.text(),
                                  efetiva ? QStringLiteral("Efetivando viagem") : QStringLiteral("Cancelamento viagem"));
            return true;
        }
        exibirLog(reply.text(), Qt::red);
        if (efetiva) {
            vMsgRetorno = QStringLiteral("Falha");
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, TextoRomaneio(), envio, reply.text(),
                                  QStringLiteral("Efetivando viagem"));
        }
        return true;
    } catch (const Exception &) {
        Falha(ultimoStatus_, ARecurso, envio,
              efetiva ? QStringLiteral("Efetivando viagem Pendente") : QStringLiteral("Cancelamento viagem Pendente"));
        // The only path that returns false. The red line points the user to the integration
        // console, and no exception leaves the method.
        if (!efetiva) {
            exibirLog(QStringLiteral("Atenção! Falha no cancelamento da viagem - ") + UltimaResposta()
                          + QStringLiteral(", verique no console de integração"),
                      Qt::red);
            return false;
        }
        vMsgRetorno = QStringLiteral("Falha");
        exibirLog(QStringLiteral("Atenção! Falha na efetivação da viagem - ") + UltimaResposta(), Qt::red);
        throw Abort();
    }
}

// Despite its general name, this makes the trip effective; no trip data is sent again.
bool TF_IntegracaoMonitoramentoViagens::AtualizarViagem(double AIdAPI, const QString &ARecurso)
{
    return MudaStatusViagemTrafegus(AIdAPI, ARecurso, true);
}

// Returns false only when the exchange failed with an exception; a reply other than 201 is shown
// in red and still gives true.
bool TF_IntegracaoMonitoramentoViagens::CancelarViagem(double AIdAPI, const QString &ARecurso)
{
    return MudaStatusViagemTrafegus(AIdAPI, ARecurso, false);
}
