// Ravex orders ("Envia Pedidos"): for each order the opener listed, what
// Ravex needs before the order itself is registered, in this order: the
// customer's type as a reference group, the state and city of the delivery
// address, the customer as a reference point, the products; then the order
// and its items. Every id Ravex gives is kept in the row it came from, so a
// later run sends only what is still missing; an order whose items are all
// registered is marked sent ('E') in KAVRO_VEN.PEDIDO_INTEGRACAO.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"

#include <QSet>

// The order with the customer it goes to (the shipping customer when set)
// and its delivery address: the delivery place's when the order has one,
// else the customer's. The state and city ids are read from where they are
// kept: the place when it has a state ("localEntrega"), else the customer.
extern const char *const SqlPedidoRavex;
// The inner join to the customer means an order whose customer row is missing gives no row at all,
// which ReabrePedido turns into an exception. Street, number, district, postal code, state and
// city switch together to the delivery place as soon as that place exists, while latitude and
// longitude fall back one by one: place, then customer, then '0'. A street 'Rua A' with number 10
// comes out as 'Rua A, 10', and as plain 'Rua A' when the number is null.
const char *const SqlPedidoRavex = R"(SELECT pe.sequencial_pedido,
       pe.data_entrega,
       pe.data_emissao,
       pe.valor,
       pe.observacao,
       c.codigo_cliente,
       c.cgc,
       c.inscricao_estadual,
       c.razao_social,
       substr(kavro_ven.pkg_entidade__telefone_entidade(c.id_entidade), 1, 20) AS telefone,
       c.e_mail,
       c.contato,
       CASE WHEN le.sequencial_local_entrega IS NOT NULL
            THEN le.endereco || CASE WHEN le.numero IS NOT NULL THEN ', ' || le.numero ELSE '' END
            ELSE c.endereco || CASE WHEN c.numero IS NOT NULL THEN ', ' || c.numero ELSE '' END END AS endereco,
       COALESCE(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.bairro ELSE c.bairro END, ' ') AS bairro,
       substr(kavro.so_numero(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.cep ELSE c.cep END), 1, 10) AS cep,
       CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.uf ELSE c.uf END AS uf,
       CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.cidade ELSE c.cidade END AS cidade,
       COALESCE(le.latitude, c.latitude, '0') AS latitude,
       COALESCE(le.longitude, c.longitude, '0') AS longitude,
       CASE WHEN le.uf IS NOT NULL THEN le.id_cidade_ravex ELSE c.id_cidade_ravex END AS id_cidade_ravex,
       CASE WHEN le.uf IS NOT NULL THEN le.id_uf_ravex ELSE c.id_uf_ravex END AS id_uf_ravex,
       CASE WHEN le.uf IS NOT NULL THEN 'localEntrega' ELSE 'cliente' END AS identificauf,
       pe.sequencial_local_entrega,
       tc.id_integracao_ravex AS gruporeferenciaid,
       c.id_integracao_ravex AS pontoreferenciaid,
       pe.id_integracao_ravex AS ped_integracao_ravex
  FROM kavro_ven.pedido pe
  JOIN kavro_fin.cliente c ON c.codigo_cliente = COALESCE(pe.codigo_cliente_remessa, pe.codigo_cliente)
  LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = pe.sequencial_local_entrega
  LEFT JOIN kavro_ven.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
 WHERE pe.codigo_empresa = :codigo_empresa
   AND pe.sequencial_pedido = :sequencial_pedido)";

extern const char *const SqlValidaClienteRavex;
// The left join keeps a customer that has no type, so the customer's own code and Ravex id can
// still be read; the type columns are then null.
const char *const SqlValidaClienteRavex = R"(SELECT c.codigo_cliente,
       c.sequencial_tipo_cliente,
       c.id_integracao_ravex AS cliente_integracao_ravex,
       tc.id_integracao_ravex AS tipo_cliente_integracao_ravex,
       tc.descricao AS descricao_tipo_cliente
  FROM kavro_fin.cliente c
  LEFT JOIN kavro_ven.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
 WHERE c.codigo_cliente = :codigo_cliente)";

// One row per item whose product exists, in the order's item order.
extern const char *const SqlItemPedidoRavex;
// Each row carries three Ravex ids, those of the order, the product and the item, and a null one
// tells EnviaPedidoRavex what is still to be sent. They are as old as the last opening of the
// query, so it has to be opened again before ids stored in the meantime can be used. The filter is
// on sequencial_pedido, but items are tied to the order by numero_pedido.
const char *const SqlItemPedidoRavex = R"(SELECT i.quantidade,
       i.preco_unitario AS valor_unitario,
       i.sequencial_item_pedido,
       i.id_integracao_ravex AS item_integracao_ravex,
       pe.id_integracao_ravex AS ped_integracao_ravex,
       p.id_integracao_ravex AS prod_integracao_ravex,
       p.codigo_produto,
       p.sequencial_produto,
       p.descricao,
       p.unidade_medida_indea,
       p.peso_bruto,
       p.peso_liquido,
       p.preco_venda,
       count(*) OVER () AS total_registro
  FROM kavro_ven.item_pedido i
  JOIN kavro_ven.pedido pe ON pe.numero_pedido = i.numero_pedido
  JOIN kavro_ven.produto p ON p.codigo_produto = i.codigo_produto
 WHERE pe.codigo_empresa = :codigo_empresa
   AND pe.sequencial_pedido = :sequencial_pedido
 ORDER BY i.sequencial_item)";

// The order's gross weight per product: the weighed quantity of a shipped
// item (the quantity when none was weighed), else the units times the
// average stock weight, else the quantity itself.
extern const char *const SqlPesoPedidoRavex;
// The branches are tried in order, so a shipped item uses its weighed quantity even when it is
// sold by unit. Shipped, quantity 10 and weighed 0 gives 10, because NULLIF turns the zero into
// null; not shipped, 5 units at an average of 2.5 gives 12.50. A shipped item with modo_embarque
// 'b' skips the first branch and is treated like one not shipped. The left join keeps items
// without a product, so their weight counts too. The result is text with a decimal point, which
// enviarPedido parses.
const char *const SqlPesoPedidoRavex = R"(SELECT p.codigo_produto,
       to_char(COALESCE(sum(CASE WHEN i.expedido = 1 AND COALESCE(i.modo_embarque, ' ') <> 'b'
                                 THEN COALESCE(NULLIF(i.quantidade_peso, 0), i.quantidade)
                                 WHEN lower(i.tipo_unidade) = 'u'
                                 THEN i.quantidade * COALESCE(p.peso_medio_estoque, p.peso_liquido, 0)
                                 ELSE i.quantidade END), 0), 'FM9999999999990.00') AS peso_bruto,
       0 AS volume
  FROM kavro_ven.item_pedido i
  JOIN kavro_ven.pedido pe ON pe.numero_pedido = i.numero_pedido
  LEFT JOIN kavro_ven.produto p ON p.codigo_produto = i.codigo_produto
 WHERE pe.codigo_empresa = :codigo_empresa
   AND pe.sequencial_pedido = :sequencial_pedido
 GROUP BY p.codigo_produto
 ORDER BY p.codigo_produto)";

extern const char *const SqlPedidoIntegracao;
// The ordering makes the row with the lowest id the first one, and that is the row
// EnviaPedidoRavex examines and updates.
const char *const SqlPedidoIntegracao = R"(SELECT id_pedido_integracao,
       situacao_integracao
  FROM kavro_ven.pedido_integracao
 WHERE sequencial_pedido = :sequencial_pedido
 ORDER BY id_pedido_integracao)";

namespace {

// The orders the opener listed under key 1 of the IN-list, of the company.
const char *const SqlPedidosSelecionados = R"(SELECT pe.sequencial_pedido
  FROM kavro_ven.pedido pe
 WHERE EXISTS (SELECT 1 FROM kavro.clausula_in WHERE chave = 1 AND numero = pe.sequencial_pedido)
   AND pe.codigo_empresa = :codigo_empresa
 ORDER BY pe.sequencial_pedido)";

// Ids are held as doubles. With 15 significant digits an id such as 1234567 prints as "1234567";
// Qt's default of 6 digits would give "1.23457e+06", which is useless in a message or a log key.
QString TextoId(double id)
{
    return QString::number(id, 'g', 15);
}

// A null column becomes JSON null rather than an empty string, and numeric columns are sent as
// strings as well.
Json Texto(const Field &f)
{
    return f.IsNull() ? Json(nullptr) : JsonString(f.AsString());
}

// For money values: as Texto, but the text goes through ValorComPonto first. Null is tested before
// the conversion, so a missing value stays JSON null.
Json Valor(const Field &f)
{
    return f.IsNull() ? Json(nullptr) : JsonString(ValorComPonto(f.AsString()));
}

// The null test comes first so that a missing date is sent as JSON null and is not converted into
// some default date.
Json Data(const Field &f)
{
    return f.IsNull() ? Json(nullptr) : JsonString(DataHoraUtcRavex(f.AsDateTime()));
}

// A person's document has 11 digits (CPF), a company's 14 (CNPJ).
QString TipoPessoa(const QString &documento)
{
    // Counting digits instead of characters lets the document be stored with or without its
    // punctuation: "12.345.678/0001-00" has 18 characters but 14 digits.
    qsizetype digitos = 0;
    for (QChar c : documento)
        digitos += c.isDigit() ? 1 : 0;
    // Any count other than 14 gives "F", an empty or incomplete document included.
    return digitos == 14 ? QStringLiteral("J") : QStringLiteral("F");
}

} // namespace

// Posts one registration and hands back the Ravex id in id. There are three ways out: accepted
// gives true; refused goes to FalhouRavex, or returns a plain false when recusaFalha is false; an
// exception goes to FalhouRavex whatever recusaFalha says. Callers may use id only after true.
bool TF_IntegracaoMonitoramentoViagens::RegistraRavex(const QString &endereco, const QString &corpo,
                                                      const FalhaRavex &falha, QString &id, bool recusaFalha)
{
    try {
        if (TrocaRavex(HttpMethod::Post, endereco, corpo, id))
            return true;
        // A refusal is an answer from TrocaRavex without an exception. With recusaFalha set it
        // drops out of the try block and is reported by the same call as an exception.
        if (!recusaFalha)
            return false;
    } catch (const Exception &) {
    }
    return FalhouRavex(falha, corpo);
}

// Loads the current order and then its customer, and sets the two keys that the later updates of
// customer and customer type use. vSequencialPedido and vCodigoEmpresa must be set beforehand.
void TF_IntegracaoMonitoramentoViagens::ReabrePedido()
{
    // Closing and opening again makes the query read the tables anew, so ids stored by an earlier
    // step show up in its row.
    Q_Pedido->Close();
    Q_Pedido->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    Q_Pedido->ParamByName(QStringLiteral("sequencial_pedido")).SetAsFloat(vSequencialPedido);
    Q_Pedido->Open();
    // This has to stop here, because the customer query below takes its parameter from the order's
    // row.
    if (Q_Pedido->IsEmpty())
        throw Exception(QStringLiteral("Pedido ") + TextoId(vSequencialPedido) + QStringLiteral(" não encontrado"));
    Q_ValidaClienteRavex->Close();
    // The code comes from the order query, so it is the shipping customer's when the order has
    // one, and the type and ids checked later belong to that same customer.
    Q_ValidaClienteRavex->ParamByName(QStringLiteral("codigo_cliente"))
        .SetAsFloat(Q_Pedido->FieldByName(QStringLiteral("codigo_cliente")).AsFloat());
    Q_ValidaClienteRavex->Open();
    // GravaIdIntegracao gets these as row keys: vCodigoCliente for the reference point,
    // vSequencialTipoCliente for the reference group.
    vCodigoCliente = Q_ValidaClienteRavex->FieldByName(QStringLiteral("codigo_cliente")).AsFloat();
    vSequencialTipoCliente = Q_ValidaClienteRavex->FieldByName(QStringLiteral("sequencial_tipo_cliente")).AsFloat();
}

// Opens the items and the weights of the current order afresh, both from their first row. It must
// not be called inside a loop over Q_ItemPedido, since that would send the loop back to the start;
// enviarPedido calls it, but outside such a loop.
void TF_IntegracaoMonitoramentoViagens::ReabreItensPedido()
{
    for (Query *q : {Q_ItemPedido, Q_Peso}) {
        q->Close();
        q->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
        q->ParamByName(QStringLiteral("sequencial_pedido")).SetAsFloat(vSequencialPedido);
        q->Open();
    }
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick(QObject *)
{
    ExecutaBotao(QStringLiteral("Envia Pedido"), &TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido, false);
}

// Sends the listed orders one after another and returns an empty text on every path; the outcome
// is seen in the log and in the database.
QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido(double AIdAPI, const QString &)
{
    // An error left over from an earlier run would make ObtemLocalidade return before asking Ravex
    // for a state or city.
    vErro = false;
    // The parameters are checked before the log-in, and a failed check means no log-in is tried.
    if (!ValidaParametrizacao(AIdAPI, Layout()) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    // Only Ravex over REST registers orders.
    if (Layout() != u"X")
        return {};
    Query selecao(QStringLiteral("Data_Base"));
    selecao.SQL->SetText(QString::fromUtf8(SqlPedidosSelecionados));
    selecao.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    selecao.Open();
    // The ids are copied to a list first, so the sending loop does not depend on the selection's
    // cursor or on what the sending changes.
    QList<double> pedidos;
    for (; !selecao.Eof(); selecao.Next())
        pedidos << selecao.FieldByName(QStringLiteral("sequencial_pedido")).AsFloat();
    for (double pedido : pedidos) {
        // This member tells the queries and send methods which order they work on, so it must be
        // set before EnviaPedidoRavex runs.
        vSequencialPedido = pedido;
        // The first order that fails ends the run: with 10, 11 and 12 listed and 11 failing, 10
        // stays sent and 12 is not tried.
        if (!EnviaPedidoRavex(AIdAPI))
            break;
    }
    return {};
}

// Brings one order to Ravex step by step, and a step whose id is already stored is skipped. If the
// third of five new products fails, the method returns false and the next run starts at that third
// product, because the first two have their ids by then. The order of the steps matters, as later
// bodies and addresses contain ids from earlier ones. A step can also leave by an exception.
bool TF_IntegracaoMonitoramentoViagens::EnviaPedidoRavex(double AIdAPI)
{
    const QString pedido = TextoId(vSequencialPedido);
    exibirLog(QStringLiteral("Integrando Pedido ") + pedido + QStringLiteral("..."), Qt::black);
    // Tests a column of the query's current row, so in the item loops below the answer changes
    // with the cursor.
    const auto nulo = [](Query *q, const char *coluna) { return q->FieldByName(QString::fromLatin1(coluna)).IsNull(); };
    openQuerys(QStringLiteral("EnviaPedidoRavex"));

    if (nulo(Q_ValidaClienteRavex, "tipo_cliente_integracao_ravex")) {
        if (!enviarGrupoReferencia(AIdAPI, QStringLiteral("enviarGrupoReferencia")))
            return false;
        // The group's new id is needed in the reference point's body, which is built from the
        // order query, so the rows are read again.
        openQuerys(QStringLiteral("EnviaPedidoRavex"));
    }

    // A stored city id settles both look-ups, and the state is then not checked. Without one the
    // state comes first, because the city's address contains the state's Ravex id.
    if (nulo(Q_Pedido, "id_cidade_ravex")) {
        if (nulo(Q_Pedido, "id_uf_ravex")) {
            if (!ObterEstado(AIdAPI, QStringLiteral("obterEstado")))
                return false;
            // ObterCidade takes id_uf_ravex from the order's row, which was read before the
            // state's id was stored.
            openQuerys(QStringLiteral("EnviaPedidoRavex"));
        }
        // True here does not prove that a city was found: a look-up without a match also returns
        // true, and the order goes on with the city id still null.
        if (!ObterCidade(AIdAPI, QStringLiteral("obterCidade")))
            return false;
    } else {
        exibirLog(QStringLiteral("Cidade e Estado já parametrizados..."), Qt::black);
    }

    if (nulo(Q_ValidaClienteRavex, "cliente_integracao_ravex")) {
        // The reference point's body includes the group and city ids, and the city's may have been
        // stored just above.
        openQuerys(QStringLiteral("EnviaPedidoRavex"));
        if (!enviarPontoReferencia(AIdAPI, QStringLiteral("enviarPontoReferencia")))
            return false;
    }

    // A product ordered in several items is registered once.
    ReabreItensPedido();
    // The rows in memory do not change when a product gets its id. With items of products A, B, A
    // the third row still shows a null id for A, and this set is what keeps A from being posted
    // again.
    QSet<double> produtosEnviados;
    for (Query *i = Q_ItemPedido; !i->Eof(); i->Next()) {
        // enviarProdutos uses this member as the key for storing the id and takes the rest from
        // the cursor's row, so both must point to the same product.
        vSequencialProduto = i->FieldByName(QStringLiteral("sequencial_produto")).AsFloat();
        if (!nulo(i, "prod_integracao_ravex") || produtosEnviados.contains(vSequencialProduto))
            continue;
        if (!enviarProdutos(AIdAPI, QStringLiteral("enviarProdutos")))
            return false;
        produtosEnviados.insert(vSequencialProduto);
    }

    // The order's body contains the customer's reference point id, which may have been stored only
    // a few steps above.
    openQuerys(QStringLiteral("EnviaPedidoRavex"));
    if (nulo(Q_Pedido, "ped_integracao_ravex") && !enviarPedido(AIdAPI, QStringLiteral("enviarPedido")))
        return false;

    // The item rows must be read again after the products and the order are registered: each item
    // is posted with the product's id and to an address containing the order's id. It also puts
    // the cursor back on the first row after the product loop.
    ReabreItensPedido();
    for (Query *i = Q_ItemPedido; !i->Eof(); i->Next()) {
        // Key under which enviarItensPedido stores the item's id, set before the test so that it
        // matches the cursor's row.
        vSequencialItemPedido = i->FieldByName(QStringLiteral("sequencial_item_pedido")).AsFloat();
        if (nulo(i, "item_integracao_ravex") && !enviarItensPedido(AIdAPI, QStringLiteral("enviarItensPedido")))
            return false;
    }

    // Reached only when no item failed, so the order is not marked sent while items are missing.
    // With no row one is inserted, a first row in another state is changed to 'E', and a first row
    // already at 'E' is left alone.
    Q_PedidoIntegracao->Close();
    Q_PedidoIntegracao->ParamByName(QStringLiteral("sequencial_pedido")).SetAsFloat(vSequencialPedido);
    Q_PedidoIntegracao->Open();
    Query grava(QStringLiteral("Data_Base"));
    if (Q_PedidoIntegracao->IsEmpty()) {
        grava.SQL->SetText(QStringLiteral(
            "INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,"
            " situacao_integracao, nome_arquivo)"
            " VALUES (nextval('kavro_ven.sq_pedido_integracao'), :sequencial_pedido, 'F', 'E', 'API')"));
        grava.ParamByName(QStringLiteral("sequencial_pedido")).SetAsFloat(vSequencialPedido);
        grava.ExecSQL();
    } else if (Q_PedidoIntegracao->FieldByName(QStringLiteral("situacao_integracao")).AsString() != u"E") {
        grava.SQL->SetText(QStringLiteral("UPDATE kavro_ven.pedido_integracao SET situacao_integracao = 'E'"
                                          " WHERE id_pedido_integracao = :id"));
        grava.ParamByName(QStringLiteral("id"))
            .SetAsFloat(Q_PedidoIntegracao->FieldByName(QStringLiteral("id_pedido_integracao")).AsFloat());
        grava.ExecSQL();
    }
    exibirLog(QStringLiteral("Pedido ") + pedido + QStringLiteral(" integrado com sucesso..."), Qt::darkGreen);
    exibirLog(QString(36, u'.'), Qt::black);
    return true;
}

// Registers the customer's type and stores the id on the type's row, so other customers of that
// type find it there. Its normal end is true, so anything that is to stop the order has to leave
// as an exception.
bool TF_IntegracaoMonitoramentoViagens::enviarGrupoReferencia(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Tipo de Cliente..."), Qt::black);
    // Recurso() is used for the request that follows, so without a prepared resource the operation
    // is broken off by exception, not by returning false.
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // A description held in vDescricaoTipoCliente wins over the one in the database, which serves
    // when that member is empty.
    const QString nome =
        vDescricaoTipoCliente.isEmpty()
            ? Q_ValidaClienteRavex->FieldByName(QStringLiteral("descricao_tipo_cliente")).AsString()
            : vDescricaoTipoCliente;
    Json o = Json::object();
    o["nome"] = JsonString(nome);
    const QString corpo = JsonTexto(o);
    const QString resposta =
        EnviaCadastroRavex(QStringLiteral("enviarGrupoReferencia"), corpo, QStringLiteral("Envio de Grupo de Referência Pendente"),
                           QStringLiteral("Atenção! Falha no Envio do Grupo de Referência - "));
    // The new id is in the "data" field of the answer; the key is the type that ReabrePedido read
    // for this customer.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_ven.tipo_cliente SET id_integracao_ravex = :id"
                                " WHERE sequencial_tipo_cliente = :chave"),
                 getCamposJsonString(resposta, QStringLiteral("data")), vSequencialTipoCliente);
    exibirLog(QStringLiteral("Tipo de Cliente enviado com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200,
                          Q_ValidaClienteRavex->FieldByName(QStringLiteral("tipo_cliente_integracao_ravex")).AsString(),
                          corpo, resposta, QStringLiteral("Confirmação de Envio do Grupo de Referência Concluído"));
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::ObterEstado(double AIdAPI, const QString &ARecurso)
{
    return ObtemLocalidade(AIdAPI, ARecurso, true);
}

bool TF_IntegracaoMonitoramentoViagens::ObterCidade(double AIdAPI, const QString &ARecurso)
{
    return ObtemLocalidade(AIdAPI, ARecurso, false);
}

// Looks up the state or the city by GET and stores its Ravex id. False means the resource could
// not be prepared or the request threw; both also set vErro and stop the order. True means found,
// not found, or nothing asked because vErro was already set, so a caller that needs the id must
// look at the column.
bool TF_IntegracaoMonitoramentoViagens::ObtemLocalidade(double AIdAPI, const QString &ARecurso, bool estado)
{
    // The texts of the state look-up and of the city look-up.
    struct Textos {
        // coluna becomes part of the SQL text below, so it has to be a fixed column name and not a
        // value from data or input.
        const char *naoEncontrada, *recursoFalha, *identificadorFalha, *linhaFalha, *encontrada, *identificador, *coluna;
    };
    static const Textos textosEstado{"Estado não encontrada", "ObterEstado", "Localiza ObterEstado Pendente",
                                     "Atenção! Falha no ObterEstado - ", "Estado encontrado com sucesso...",
                                     "ObterEstado", "id_uf_ravex"};
    static const Textos textosCidade{"Cidade não encontrada", "BuscarEstado", "Localiza Entrega Pendente",
                                     "Atenção! Falha no Localiza Entrega - ", "Cidade encontrado com sucesso...",
                                     "ObterCidade", "id_cidade_ravex"};
    const Textos &t = estado ? textosEstado : textosCidade;
    const auto texto = [](const char *c) { return QString::fromUtf8(c); };

    if (estado)
        exibirLog(QStringLiteral("Buscando Estado..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        vErro = true;
        return false;
    }
    // With an error already flagged no request is made and no id is written.
    if (vErro)
        return true;
    if (!estado)
        exibirLog(QStringLiteral("Buscando Cidade..."), Qt::black);
    const auto campo = [this](const char *coluna) { return Q_Pedido->FieldByName(QString::fromLatin1(coluna)); };
    QString endereco = Recurso();
    if (estado) {
        // The state is looked up by its abbreviation from the delivery address, within a fixed
        // country.
        endereco = SubstituiNoEndereco(endereco, QStringLiteral(":sigla"), campo("uf").AsString());
        endereco = SubstituiNoEndereco(endereco, QStringLiteral(":pais"), QStringLiteral("Brasil"));
    } else {
        // Here the state's id stored by the earlier look-up narrows the search, so that cities of
        // the same name in different states are told apart.
        endereco = SubstituiNoEndereco(endereco, QStringLiteral(":estadoId"), campo("id_uf_ravex").AsString());
        endereco = SubstituiNoEndereco(endereco, QStringLiteral(":nome"), campo("cidade").AsString());
    }
    const QString envio = QStringLiteral("{}");
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, JsonBody(envio));
        // Status 200 alone is not enough: the body must also say that success is true. Otherwise
        // the row keeps its null id, and a later run asks again.
        if (reply.status != 200 || !RespostaContem(reply.text(), QStringLiteral("success"), QStringLiteral("true"))) {
            exibirLog(texto(t.naoEncontrada), CorDestaque());
            return true;
        }
    } catch (const Exception &) {
        Falha(ultimoStatus_, texto(t.recursoFalha), envio, texto(t.identificadorFalha));
        exibirLog(texto(t.linhaFalha) + UltimaResposta() + QStringLiteral(", verifique no console de integração"), Qt::red);
        vErro = true;
        return false;
    }
    vStatusCode = 200;
    // The id goes where the address came from: the delivery place that has a
    // state, else the customer.
    const bool local = campo("identificauf").AsString() == u"localEntrega" && !campo("sequencial_local_entrega").IsNull();
    // %1 is replaced by the column name before the query runs, while :id and :chave stay as
    // parameters. For a state found for a delivery place this gives "UPDATE
    // kavro_fin.local_entrega SET id_uf_ravex = :id" with the place's key.
    const QString sql = local ? QStringLiteral("UPDATE kavro_fin.local_entrega SET %1 = :id WHERE sequencial_local_entrega = :chave")
                              : QStringLiteral("UPDATE kavro_fin.cliente SET %1 = :id WHERE codigo_cliente = :chave");
    // The key is chosen by the same flag as the table. The two must agree, or the id would land on
    // an unrelated row that happens to have that number.
    GravaIdIntegracao(sql.arg(texto(t.coluna)), getCamposJsonString(UltimaResposta(), QStringLiteral("id")),
                      campo(local ? "sequencial_local_entrega" : "codigo_cliente").AsFloat());
    exibirLog(texto(t.encontrada), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoId(vSequencialPedido), envio, UltimaResposta(),
                          texto(t.identificador));
    return true;
}

// Builds the body shared by registering and changing a reference point, all from the order's
// current row. That row must have been read after the group and city ids were stored, or they go
// out as null.
Json TF_IntegracaoMonitoramentoViagens::PontoReferencia() const
{
    Query *p = Q_Pedido;
    const auto c = [p](const char *coluna) { return p->FieldByName(QString::fromLatin1(coluna)); };
    Json o = Json::object();
    o["codigo"] = Texto(c("codigo_cliente"));
    // Derived from the number of digits in the document, not from a column of its own.
    o["tipoPessoa"] = JsonString(TipoPessoa(c("cgc").AsString()));
    o["cnPjCpf"] = Texto(c("cgc"));
    o["numeroIdentificacao"] = Texto(c("inscricao_estadual"));
    o["nome"] = Texto(c("razao_social"));
    o["telefone"] = Texto(c("telefone"));
    o["email"] = Texto(c("e_mail"));
    o["contato"] = Texto(c("contato"));
    o["endereco"] = Texto(c("endereco"));
    o["complemento"] = "";
    o["bairro"] = Texto(c("bairro"));
    o["cep"] = Texto(c("cep"));
    o["latitude"] = Texto(c("latitude"));
    o["longitude"] = Texto(c("longitude"));
    o["grupoReferenciaId"] = Texto(c("gruporeferenciaid"));
    o["cidadeId"] = Texto(c("id_cidade_ravex"));
    return o;
}

// Registers the customer as a reference point. The id is stored on the customer, not on the
// delivery place, even when the address sent is the place's.
bool TF_IntegracaoMonitoramentoViagens::enviarPontoReferencia(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Ponto de Referencia..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString corpo = JsonTexto(PontoReferencia());
    const QString resposta =
        EnviaCadastroRavex(QStringLiteral("enviarPontoReferencia"), corpo, QStringLiteral("Envio de Ponto de Referência Pendente"),
                           QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - "));
    const QString id = getCamposJsonString(resposta, QStringLiteral("data"));
    // vCodigoCliente is the customer ReabrePedido loaded, the same one the body describes. Once
    // stored, the id makes later orders of this customer skip this step.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_fin.cliente SET id_integracao_ravex = :id WHERE codigo_cliente = :chave"), id,
                 vCodigoCliente);
    exibirLog(QStringLiteral("Ponto de Referência enviado com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, id, corpo, resposta, QStringLiteral("Envio de Ponto de Referência Concluído"));
    return true;
}

// Sends the customer's present data to a reference point that already exists, by PUT. The order's
// row must hold pontoreferenciaid, since that id completes the address.
bool TF_IntegracaoMonitoramentoViagens::alterarPontoReferencia(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Alterando Ponto de Referência..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Json o = PontoReferencia();
    // The shared body includes the city, which is left out of a change.
    o.erase("cidadeId");
    const QString corpo = JsonTexto(o);
    // The id is appended by way of a placeholder: a resource ending in "/" with id 77 ends in
    // "/77".
    const QString endereco =
        SubstituiNoEndereco(Recurso() + QStringLiteral(":id"), QStringLiteral(":id"),
                            Q_Pedido->FieldByName(QStringLiteral("pontoreferenciaid")).AsString());
    const QString resposta =
        EnviaCadastroRavex(QStringLiteral("alterarPontoReferencia"), corpo, QStringLiteral("Alteração de Ponto de Referência Pendente"),
                           QStringLiteral("Atenção! Falha na Alteração do Ponto de Referência - "), HttpMethod::Put, endereco);
    // The answer to a change is read from "id", whereas the answer to a registration is read from
    // "data".
    const QString id = getCamposJsonString(resposta, QStringLiteral("id"));
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_fin.cliente SET id_integracao_ravex = :id WHERE codigo_cliente = :chave"), id,
                 vCodigoCliente);
    exibirLog(QStringLiteral("Ponto de Referência alterado com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, id, corpo, resposta, QStringLiteral("Update de Ponto de Referência Concluído"));
    return true;
}

// Registers the product of the item row under the cursor. The caller positions Q_ItemPedido and
// sets vSequencialProduto first; this method moves neither.
bool TF_IntegracaoMonitoramentoViagens::enviarProdutos(double AIdAPI, const QString &ARecurso)
{
    const QString produto = TextoId(vSequencialProduto);
    exibirLog(QStringLiteral("Enviando Produto: ") + produto, Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *i = Q_ItemPedido;
    const auto c = [i](const char *coluna) { return i->FieldByName(QString::fromLatin1(coluna)); };
    Json o = Json::object();
    o["codigo"] = Texto(c("codigo_produto"));
    o["descricao"] = Texto(c("descricao"));
    o["unidade"] = Texto(c("unidade_medida_indea"));
    o["pesoLiquido"] = Texto(c("peso_liquido"));
    o["pesoBruto"] = Texto(c("peso_bruto"));
    const QString corpo = JsonTexto(o);
    QString id;
    if (!RegistraRavex(Recurso(), corpo,
                       {"enviarProdutos", "Envio de Produto Pendente",
                        "Atenção! Falha no Envio do Produto - %1, verifique no console de integração", false},
                       id))
        return false;
    // Stored right after the product is accepted, so a failure at a later product does not cause
    // this one to be sent again.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_ven.produto SET id_integracao_ravex = :id WHERE sequencial_produto = :chave"),
                 id, vSequencialProduto);
    exibirLog(QStringLiteral("Produto: ") + produto + QStringLiteral(" enviado com sucesso!"), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, produto, corpo, UltimaResposta(), QStringLiteral("Envio de Produto Concluído"));
    return true;
}

// Registers the order itself, without items. It needs the customer's reference point id in the
// order's row, and it reopens the item queries, so a caller's position in Q_ItemPedido is lost.
bool TF_IntegracaoMonitoramentoViagens::enviarPedido(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Pedido"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    ReabreItensPedido();
    // The order weighs what all its products weigh.
    double peso = 0;
    for (Query *p = Q_Peso; !p->Eof(); p->Next())
        peso += p->FieldByName(QStringLiteral("peso_bruto")).AsString().toDouble();
    // Two fixed decimals turn 15.5 into "15.50"; an order without weights gives "0.00". The same
    // text serves as gross and net weight.
    const QString textoPeso = QString::number(peso, 'f', 2);
    Query *p = Q_Pedido;
    const auto c = [p](const char *coluna) { return p->FieldByName(QString::fromLatin1(coluna)); };
    Json o = Json::object();
    o["numero"] = Texto(c("sequencial_pedido"));
    o["estimativaEntrega"] = Data(c("data_entrega"));
    o["dataPedido"] = Data(c("data_emissao"));
    o["pesoBruto"] = JsonString(textoPeso);
    o["pesoLiquido"] = JsonString(textoPeso);
    o["valorPedido"] = Valor(c("valor"));
    o["observacoes"] = Texto(c("observacao"));
    // The unit comes from the integration's parameters, not from the order.
    o["unidadeId"] = Texto(Q_Parametros->FieldByName(QStringLiteral("id_empresa_ravex")));
    o["pontoReferenciaId"] = Texto(c("pontoreferenciaid"));
    const QString corpo = JsonTexto(o);
    QString id;
    if (!RegistraRavex(Recurso(), corpo,
                       {"enviarPedido", "Envio de Pedido Pendente",
                        "Atenção! Falha no Envio do Pedido - %1, verique no console de integração", false},
                       id))
        return false;
    // From here on the order is skipped by later runs, which send just its missing items, and the
    // reopened item rows carry this id.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_ven.pedido SET id_integracao_ravex = :id WHERE sequencial_pedido = :chave"), id,
                 vSequencialPedido);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, id, corpo, UltimaResposta(),
                          QStringLiteral("Confirmação de Envio do Pedido Concluído"));
    return true;
}

// Registers the item under the cursor within an order that Ravex already has. The row must have
// been read after the order and product ids were stored.
bool TF_IntegracaoMonitoramentoViagens::enviarItensPedido(double AIdAPI, const QString &ARecurso)
{
    const QString item = TextoId(vSequencialItemPedido);
    exibirLog(QStringLiteral("Enviando Item: ") + item, Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *i = Q_ItemPedido;
    const auto c = [i](const char *coluna) { return i->FieldByName(QString::fromLatin1(coluna)); };
    // The order is named in the address and not in the body, using the id from the item's own row.
    const QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":id_pedido"), c("ped_integracao_ravex").AsString());
    Json o = Json::object();
    o["quantidade"] = Texto(c("quantidade"));
    o["valorUnitario"] = Valor(c("valor_unitario"));
    o["produtoId"] = Texto(c("prod_integracao_ravex"));
    const QString corpo = JsonTexto(o);
    QString id;
    // A refusal ends the operation without a line of its own.
    if (!RegistraRavex(endereco, corpo,
                       {"enviarItensPedido", "Envio de Itens do Pedido Pendente",
                        "Atenção! Falha no Envio de Itens do Pedido - %1, verifique no console de integração", false},
                       id, false))
        return false;
    // Each item's id is stored before the next one is posted: if the third item fails, the first
    // two are not sent again.
    GravaIdIntegracao(QStringLiteral("UPDATE kavro_ven.item_pedido SET id_integracao_ravex = :id WHERE sequencial_item_pedido = :chave"),
                 id, vSequencialItemPedido);
    exibirLog(QStringLiteral("Itens do Pedido: ") + item + QStringLiteral(" enviado com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, item, corpo, UltimaResposta(),
                          QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído"));
    return true;
}
