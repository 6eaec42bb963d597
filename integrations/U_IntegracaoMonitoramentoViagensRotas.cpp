// Ravex route import ("Processa Retorno"): the routes Ravex's routing
// service planned for one day become released shipments with their orders
// linked. Each route is imported in a transaction of its own: a route that
// fails (unknown plate, an order that cannot be linked, a refused reply) is
// rolled back whole and ends the run; a route already imported is skipped.
// The resource's pointer moves one day at a time, only past a day whose
// routes were all handled, and never beyond the present.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "foundation/U_KAVRO.h"
#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"

#include <QDateTime>

namespace {

// Used both to read the stored pointer and to write it back, so the two must stay the same. A
// changed format would make obterRotas reject the pointer values already stored.
const QString FormatoPonteiro = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Finds the open connection by the same name the Query objects here are created with, so that
// their statements belong to the transaction started on it. It raises an exception instead of
// returning null, so callers need no check.
Database &Conexao()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados Data_Base não está aberto."));
    return *db;
}

// A number of a reply: a JSON number, or a text read with a decimal point
// whatever the workstation's locale.
double Numero(const Json &valor)
{
    if (valor.is_number())
        return valor.get<double>();
    bool ok = false;
    const double n = JsonValorTexto(valor).trimmed().toDouble(&ok); // QString::toDouble is locale-free
    // "12.5" gives 12.5, but "12,5" is refused, as is an empty text. Raising an exception here
    // ends the import instead of storing a wrong distance or linking a wrong order.
    if (!ok)
        throw Exception(QStringLiteral("Valor numérico inválido: ") + JsonValorTexto(valor));
    return n;
}

// The statements hold accented literals such as 'Veículo não cadastrado.', hence the UTF-8
// conversion. Callers set the text first and then fill the parameters it names.
Query &Sql(Query &q, const char *sql)
{
    q.SQL->SetText(QString::fromUtf8(sql));
    return q;
}

// Tells whether the statement finds a row for this company and order. The statement must name both
// parameters, :codigo_empresa and :sequencial_pedido. It runs on the import's connection, so it
// also sees what the open transaction has already changed.
bool Existe(const char *sql, double empresa, double pedido)
{
    Query q(QStringLiteral("Data_Base"));
    Sql(q, sql);
    q.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(empresa);
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetAsFloat(pedido);
    q.Open();
    return !q.IsEmpty();
}

} // namespace

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick(QObject *)
{
    ExecutaBotao(QStringLiteral("Processa Retorno"), &TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno,
                 false);
}

// Authentication is tried only when the configuration is valid, and the import only when both
// succeed. The returned text is empty in every case; the outcome is seen in the log.
QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno(double AIdAPI, const QString &)
{
    if (!ValidaParametrizacao(AIdAPI, Layout()) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    obterRotas(AIdAPI, QStringLiteral("obterRotas"));
    return {};
}

// Fetches the routes of one day and imports them one by one. The result true covers two endings:
// the whole day handled and the pointer moved, or a route with an order that cannot be linked,
// which leaves the pointer alone. Other failures leave as Abort. Routes committed before a failure
// stay imported: if the third of three fails, the next run asks for the same day, skips the first
// two by their Ravex id and tries the third again.
bool TF_IntegracaoMonitoramentoViagens::obterRotas(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Localizando Rotas"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // Read now and kept, because obterItensRota prepares another resource before the pointer of
    // this one is written.
    const double idRecurso = CampoRecurso("id_integracao_recurso").toDouble();
    // The pointer is the start of the period to fetch. An unreadable one stops the run before any
    // request is made.
    const QDateTime inicio = QDateTime::fromString(CampoRecurso("datainicial"), FormatoPonteiro);
    if (!inicio.isValid())
        throw Exception(QStringLiteral("'") + CampoRecurso("datainicial") + QStringLiteral("' não é uma data e hora válida"));
    const QDateTime fim = inicio.addDays(1);
    const QString endereco = Recurso() + QStringLiteral("pDataInicial=") + DataHoraUtcRavex(DateTime::fromQDateTime(inicio))
                             + QStringLiteral("&pDataFinal=") + DataHoraUtcRavex(DateTime::fromQDateTime(fim));
    Database &db = Conexao();
    // The check is needed because failures also arrive with no transaction open: while fetching
    // the routes, between two routes, or after RetornaVeiculoPlaca has already rolled back.
    const auto desfaz = [&db] {
        if (db.InTransaction())
            db.Rollback();
    };
    // Rolls back before reporting, so that the record of the failure does not belong to the
    // transaction being undone.
    const auto falha = [&] {
        desfaz();
        Falha(ultimoStatus_, QStringLiteral("obterRotas"), QStringLiteral("{}"),
              QStringLiteral("Atualização de Rotas Pendente"));
        exibirLog(QStringLiteral("Atenção! Falha na Atualização de Rotas"), Qt::red);
    };
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, {});
        const QString resposta = reply.text();
        // A refusal is logged with its reply and then raised, so that it takes the same path as
        // other failures and the pointer stays where it is.
        if (reply.status != 200 || !RespostaContem(resposta, QStringLiteral("success"), QStringLiteral("true"))) {
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, getCamposJsonString(resposta, QStringLiteral("id")),
                                  QStringLiteral("{}"), resposta, QStringLiteral("Rotas Pendente"));
            throw Exception(resposta);
        }
        vStatusCode = 200;
        const Json json = JsonDoTexto(resposta);
        // A reply without "data" counts as a day without routes. The loop is then skipped, but the
        // pointer still advances.
        const Json rotas = json.contains("data") ? json["data"] : Json::array();
        QString identificador = QStringLiteral("Roteirização id: ") + vIdRota + QStringLiteral(" concluída...");
        if (rotas.empty())
            exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), CorDestaque());
        else
            exibirLog(QStringLiteral("Rotas Localizadas"), Qt::black);
        for (const Json &rota : rotas) {
            // Kept in the member because obterItensRota builds its address from it.
            vIdRota = getCamposJsonString(QString::fromStdString(rota.dump()), QStringLiteral("id"));
            // This test is what makes it possible to fetch the same day twice. It comes before the
            // transaction, so skipping a route leaves nothing to undo.
            Query ja(QStringLiteral("Data_Base"));
            Sql(ja, "SELECT 1 FROM kavro_ven.romaneio WHERE id_integracao_ravex = :id");
            ja.ParamByName(QStringLiteral("id")).SetAsString(vIdRota);
            ja.Open();
            if (!ja.IsEmpty()) {
                exibirLog(QStringLiteral("Roteirização id: ") + vIdRota + QStringLiteral(" já importada"), CorDestaque());
                continue;
            }
            exibirLog(QStringLiteral("Iniciando Roteirização"), Qt::black);
            if (!rota.contains("veiculo") || !rota["veiculo"].is_object())
                throw Exception(QStringLiteral("Rota sem veículo"));
            const QString placa = getCamposJsonString(QString::fromStdString(rota["veiculo"].dump()), QStringLiteral("Placa"));
            // The key is compared without regard to case, so the members are walked instead of
            // being looked up by name.
            Json distancia = nullptr;
            for (auto it = rota.begin(); it != rota.end(); ++it)
                if (QString::fromStdString(it.key()).compare(u"distanciaAjustadaemMetros", Qt::CaseInsensitive) == 0)
                    distancia = it.value();
            // Metres become kilometres: 15300 gives 15.3. The value is stored as km_final, which
            // the invoiced trip later sends as its estimated distance.
            const double km = Numero(distancia) / 1000;

            // Starts after the route's fields have been read, so a malformed route fails before
            // anything is written. From here to Commit, the shipment, its import record and its
            // order links succeed or vanish together.
            db.StartTransaction();
            vSequencialRomaneio = RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_ROMANEIO"));
            // Raises Abort for an unknown plate, after rolling back this transaction itself. It is
            // called ahead of the inserts, which need the vehicle code.
            const int veiculo = RetornaVeiculoPlaca(placa, vCodigoEmpresa, vSequencialRomaneio);
            const double idRetorno = RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR"));
            const DateTime agora = RetornaDataHoraServidor();
            // The import record comes first: its id is stored in the shipment and in each order
            // link that follows.
            Query ins(QStringLiteral("Data_Base"));
            Sql(ins, "INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,"
                     " nome_arquivo, situacao) VALUES (:id, :empresa, :agora, 'Retorno Integração RAVEX', 'F')");
            ins.ParamByName(QStringLiteral("id")).SetAsFloat(idRetorno);
            ins.ParamByName(QStringLiteral("empresa")).SetAsInteger(vCodigoEmpresa);
            ins.ParamByName(QStringLiteral("agora")).SetAsDateTime(agora);
            ins.ExecSQL();
            // The shipment has to exist before obterItensRota runs, since the orders are linked to
            // its number. It is created with situation 'A', which the trip queries accept as not
            // cancelled, and with date and departure both set to the same server time.
            Query rom(QStringLiteral("Data_Base"));
            Sql(rom, "INSERT INTO kavro_ven.romaneio (id_integracao_ravex, id_retorno_roteirizador, sequencial_romaneio,"
                     " codigo_empresa, exportacao, tipo_transporte, expedido, liberado, valor_frete, local_expedicao,"
                     " possui_romaneio_transbordo, codigo_modalidade_frete, frete, data, data_saida, km_final, km_inicial,"
                     " vale, sobra, em_expedicao, impresso_faturamento, impresso_estoque, nao_possui_bo, nao_possui_cheque,"
                     " pagar_descarga, pagar_entrega, despesa_adicional_frete, expedicao_palm, usuario_visto, codigo_veiculo,"
                     " valor_pedagio, situacao)"
                     " VALUES (:rota, :retorno, :romaneio, :empresa, 0, 'PR', 0, 1, 0, 'L', 0, :modalidade, 'E', :agora,"
                     " :agora, :km, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :usuario, :veiculo, 0, 'A')");
            rom.ParamByName(QStringLiteral("rota")).SetAsString(vIdRota);
            rom.ParamByName(QStringLiteral("retorno")).SetAsFloat(idRetorno);
            rom.ParamByName(QStringLiteral("romaneio")).SetAsFloat(vSequencialRomaneio);
            rom.ParamByName(QStringLiteral("empresa")).SetAsInteger(vCodigoEmpresa);
            // Without a configured freight mode, "0" is stored rather than an empty text.
            rom.ParamByName(QStringLiteral("modalidade"))
                .SetAsString(vModalidadeFretePadrao.isEmpty() ? QStringLiteral("0") : vModalidadeFretePadrao);
            rom.ParamByName(QStringLiteral("agora")).SetAsDateTime(agora);
            rom.ParamByName(QStringLiteral("km")).SetAsFloat(km);
            rom.ParamByName(QStringLiteral("usuario")).SetAsString(RetornaUsuario());
            rom.ParamByName(QStringLiteral("veiculo")).SetAsInteger(veiculo);
            rom.ExecSQL();

            // The list may still hold the orders of an earlier run that ended on them; without
            // clearing, they would be logged under this route.
            itensPendentes_.clear();
            if (!obterItensRota(AIdAPI, QStringLiteral("obterItensRota"), placa, idRetorno)) {
                // An order that cannot be linked: the route is not imported
                // and the run ends here, the pointer where it was.
                desfaz();
                // Written after the rollback, otherwise these rows would be undone with the route.
                // There is one for each order that was turned down.
                for (const auto &[chave, itens] : itensPendentes_)
                    GravaLogMonitoramento(QStringLiteral("obterItensRota"), 0, AIdAPI, 200, chave, QStringLiteral("{}"),
                                          itens, QStringLiteral("Atualização de Ítens Rotas Pendente"));
                return true;
            }
            // Committing per route keeps the good ones when a later one fails.
            db.Commit();
            identificador = QStringLiteral("Roteirização id: ") + vIdRota + QStringLiteral(" concluída...");
            exibirLog(identificador, Qt::darkGreen);
        }
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, getCamposJsonString(resposta, QStringLiteral("id")),
                              QStringLiteral("{}"), resposta, identificador);
        // Every route of the day is in: the next run asks for the next day,
        // or from the present when the day reaches it.
        const QDateTime agora = Relogio().toQDateTime();
        Query ponteiro(QStringLiteral("Data_Base"));
        Sql(ponteiro, "UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = :ponteiro"
                      " WHERE id_integracao_recurso = :id");
        // Takes the earlier of the period's end and the present. A pointer three days old moves
        // forward by one day. A pointer 20 hours old has its end 4 hours ahead, so the present is
        // stored instead, and routes planned in those 4 hours are still asked for next time.
        ponteiro.ParamByName(QStringLiteral("ponteiro")).SetAsString((fim < agora ? fim : agora).toString(FormatoPonteiro));
        ponteiro.ParamByName(QStringLiteral("id")).SetAsFloat(idRecurso);
        ponteiro.ExecSQL();
        return true;
    } catch (const Abort &) {
        // An Abort is reported and passed on as it is; the handler below does the same for other
        // exceptions but turns them into Abort, so callers see one kind of failure.
        falha();
        throw;
    } catch (const Exception &) {
        falha();
        throw Abort();
    }
}

int TF_IntegracaoMonitoramentoViagens::RetornaVeiculoPlaca(const QString &Placa, double CodigoEmpresa,
                                                           double SequencialRomaneio)
{
    // Plates compare without dashes and blanks ("ABC-1D23" is "ABC 1D23").
    Query q(QStringLiteral("Data_Base"));
    // Vehicles without an active flag count as active. If several share a plate, the lowest code
    // is taken, so the choice does not vary between runs. Both sides are normalised in the
    // statement, so the plate can be passed exactly as Ravex wrote it.
    Sql(q, "SELECT e.codigo_equipamento FROM kavro_fro.equipamento e"
           " WHERE COALESCE(e.ativo_inativo, 'A') = 'A'"
           "   AND upper(replace(replace(e.numero_placa, '-', ''), ' ', '')) = upper(replace(replace(:placa, '-', ''), ' ', ''))"
           " ORDER BY e.codigo_equipamento");
    q.ParamByName(QStringLiteral("placa")).SetAsString(Placa);
    q.Open();
    if (!q.IsEmpty())
        return q.Fields(0).AsInteger();
    // The route is not imported; its inconsistency is stored on its own.
    Database &db = Conexao();
    // The rollback has to come before the insert below: within the route's transaction, the
    // inconsistency would be undone along with the route.
    if (db.InTransaction())
        db.Rollback();
    // The shipment number recorded is the one reserved for this route, although no shipment was
    // created with it. The order is 0 because the problem concerns the vehicle and not an order.
    Query ins(QStringLiteral("Data_Base"));
    Sql(ins, "INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio,"
             " descricao_inconsistencia, codigo_empresa, data_importacao, sequencial_pedido, placa)"
             " VALUES (nextval('kavro_ven.sq_retorno_roteirizador_incon'), :romaneio, 'Veículo não cadastrado.',"
             " :empresa, :agora, 0, :placa)");
    ins.ParamByName(QStringLiteral("romaneio")).SetAsFloat(SequencialRomaneio);
    ins.ParamByName(QStringLiteral("empresa")).SetAsFloat(CodigoEmpresa);
    ins.ParamByName(QStringLiteral("agora")).SetAsDateTime(RetornaDataHoraServidor());
    ins.ParamByName(QStringLiteral("placa")).SetAsString(Placa);
    ins.ExecSQL();
    exibirLog(QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"), Qt::red);
    // Ends the whole run, not just this route; obterRotas finds no transaction left to undo and
    // keeps the pointer.
    throw Abort();
}

// Like the two checks after it, this returns true when the order must be turned down, not when it
// is valid. An order number that does not exist at all is reported here too, as not belonging to
// the company.
bool TF_IntegracaoMonitoramentoViagens::ValidaPedidoEmpresa(double CodigoEmpresa, double SequencialPedido)
{
    if (Existe("SELECT 1 FROM kavro_ven.pedido WHERE sequencial_pedido = :sequencial_pedido"
               " AND codigo_empresa = :codigo_empresa", CodigoEmpresa, SequencialPedido))
        return false;
    exibirLog(QStringLiteral("Pedido não é da empresa corrente"), Qt::red);
    return true;
}

// An order counts as linked when the shipment it names exists, whatever that shipment's situation.
// As the check sees the open transaction, an order listed twice in one route is turned down the
// second time, having been linked by the first.
bool TF_IntegracaoMonitoramentoViagens::ValidaPedidoRomaneio(double CodigoEmpresa, double SequencialPedido)
{
    if (!Existe("SELECT 1 FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio"
                " WHERE p.sequencial_pedido = :sequencial_pedido AND p.codigo_empresa = :codigo_empresa",
                CodigoEmpresa, SequencialPedido))
        return false;
    exibirLog(QStringLiteral("Pedido já está vinculado a um romaneio"), Qt::red);
    return true;
}

// Both 'C' and 'R' turn the order down, in either case. A null situation matches neither, so such
// an order passes.
bool TF_IntegracaoMonitoramentoViagens::ValidaPedidoCancelado(double CodigoEmpresa, double SequencialPedido)
{
    if (!Existe("SELECT 1 FROM kavro_ven.pedido WHERE sequencial_pedido = :sequencial_pedido"
                " AND codigo_empresa = :codigo_empresa AND upper(situacao) IN ('C', 'R')",
                CodigoEmpresa, SequencialPedido))
        return false;
    exibirLog(QStringLiteral("Pedido cancelado"), Qt::red);
    return true;
}

// Links the orders of route vIdRota to the shipment vSequencialRomaneio, inside the transaction
// opened by obterRotas, which alone commits or rolls back. It returns false when at least one
// order was turned down, and true when all were linked or the route has no items. A refused reply
// or a malformed item raises Abort instead.
bool TF_IntegracaoMonitoramentoViagens::obterItensRota(double AIdAPI, const QString &ARecurso, const QString &APlaca,
                                                      double idRetornoRoterizador)
{
    exibirLog(QStringLiteral("Localizando Ítens Rotas..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":id_rota"), vIdRota);
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, {});
        const QString resposta = reply.text();
        if (reply.status != 200 || !RespostaContem(resposta, QStringLiteral("success"), QStringLiteral("true")))
            throw Exception(resposta);
        vStatusCode = 200;
        const QString chave = getCamposJsonString(resposta, QStringLiteral("id"));
        const Json json = JsonDoTexto(resposta);
        const Json itens = json.contains("data") ? json["data"] : Json::array();
        bool todos = true;
        // Declared outside the loop, so an item without a loading order takes the last one seen:
        // 5, missing, 7 are stored as 5, 5, 7, and 0 is used until a first value appears.
        double ordem = 0;
        for (const Json &item : itens) {
            if (!item.is_object() || !item.contains("pedido"))
                throw Exception(QStringLiteral("Item de rota sem pedido"));
            const Json &pedido = item["pedido"];
            // A missing number becomes a JSON null and is left for Numero to judge, rather than
            // being read as order 0.
            const double sequencial = Numero(pedido.value("numero", Json(nullptr)));
            if (pedido.contains("ordemCarregamento") && !pedido["ordemCarregamento"].is_null())
                ordem = Numero(pedido["ordemCarregamento"]);
            // Evaluation stops at the first check that applies, so an order is logged with one
            // reason. The company check goes first, since the other two find nothing for an order
            // of another company and would let it pass.
            if (ValidaPedidoEmpresa(vCodigoEmpresa, sequencial) || ValidaPedidoRomaneio(vCodigoEmpresa, sequencial)
                || ValidaPedidoCancelado(vCodigoEmpresa, sequencial)) {
                // Its pending row is written once the route is rolled back.
                todos = false;
                // The loop goes on after a rejected order, so one run reports all the orders that
                // stand in the way of the route. Links made for the good ones are undone by the
                // caller.
                itensPendentes_.append({chave, resposta});
                continue;
            }
            // Keeps what the route planned, with plate and loading order, next to the import
            // record. The link the rest of the program's queries follow is the shipment number set
            // in the order below.
            Query link(QStringLiteral("Data_Base"));
            Sql(link, "INSERT INTO kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido,"
                      " id_retorno_roteirizador, codigo_empresa, placa, ordem_carregamento, sequencial_pedido)"
                      " VALUES (nextval('kavro_ven.sq_retorno_roteirizador_pedido'), :retorno, :empresa, :placa, :ordem,"
                      " :pedido)");
            link.ParamByName(QStringLiteral("retorno")).SetAsFloat(idRetornoRoterizador);
            link.ParamByName(QStringLiteral("empresa")).SetAsInteger(vCodigoEmpresa);
            link.ParamByName(QStringLiteral("placa")).SetAsString(APlaca);
            link.ParamByName(QStringLiteral("ordem")).SetAsFloat(ordem);
            link.ParamByName(QStringLiteral("pedido")).SetAsFloat(sequencial);
            link.ExecSQL();
            Query upd(QStringLiteral("Data_Base"));
            Sql(upd, "UPDATE kavro_ven.pedido SET sequencial_romaneio = :romaneio, usuario_inclusao_romaneio = :usuario,"
                     " data_inclusao_romaneio = :agora WHERE sequencial_pedido = :pedido");
            upd.ParamByName(QStringLiteral("romaneio")).SetAsFloat(vSequencialRomaneio);
            upd.ParamByName(QStringLiteral("usuario")).SetAsString(RetornaUsuario());
            upd.ParamByName(QStringLiteral("agora")).SetAsDateTime(RetornaDataHoraServidor());
            upd.ParamByName(QStringLiteral("pedido")).SetAsFloat(sequencial);
            upd.ExecSQL();
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, chave, QStringLiteral("{}"), resposta,
                                  QStringLiteral("Atualização de Ítens Rotas Concluído"));
        }
        return todos;
    } catch (const Abort &) {
        throw;
    } catch (const Exception &) {
        // Reports the failure of the items here, then raises Abort, on which obterRotas rolls the
        // route back and leaves the pointer unmoved.
        Falha(ultimoStatus_, QStringLiteral("obterRotas"), QStringLiteral("{}"),
              QStringLiteral("Atualização de Ítens Rotas Pendente"));
        exibirLog(QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ") + UltimaResposta()
                      + QStringLiteral(", verifique no console de integração"),
                  Qt::red);
        throw Abort();
    }
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick(QObject *)
{
    ExecutaBotao(QStringLiteral("Cancelar Rotas"), &TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas,
                 false);
}

// Follows the same gate as the import: valid configuration first, then authentication, and only
// then the request. The returned text is empty whatever happens.
QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas(double AIdAPI, const QString &)
{
    if (!ValidaParametrizacao(AIdAPI, Layout()) || !Autenticacao(vIdApi, QStringLiteral("Authenticate")))
        return {};
    cancelarRota(AIdAPI, QStringLiteral("cancelarRota"));
    return {};
}

// Cancels a route at Ravex in two requests, first the route and then its orders, both addressed by
// vidRetornoRoteirizador. A refusal or an exception is reported and leaves as Abort, so a normal
// return means both were accepted.
bool TF_IntegracaoMonitoramentoViagens::cancelarRota(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Cancelando Rota..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // Formatted with 15 digits because the id is a double; the default precision would turn a long
    // id into exponent notation.
    const QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":roteiro_integracao_ravex"),
                                                 QString::number(vidRetornoRoteirizador, 'g', 15));
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Put, endereco, JsonBody(QStringLiteral("{}")));
        const QString resposta = reply.text();
        if (reply.status != 200 || !RespostaContem(resposta, QStringLiteral("success"), QStringLiteral("true")))
            throw Exception(resposta);
        vStatusCode = 200;
        // Runs only after the route's cancellation was accepted. If it fails, the success row
        // below is not written, even though the route itself is already cancelled at Ravex.
        cancelarPedido(AIdAPI, QStringLiteral("cancelarPedido"));
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString(), QStringLiteral("{}"), resposta,
                              getCamposJsonString(resposta, QStringLiteral("data")));
        return true;
    } catch (const Exception &) {
        Falha(ultimoStatus_, QStringLiteral("cancelarRota"), QStringLiteral("{}"),
              QStringLiteral("Cancelamento da Roteirização Pendente"));
        exibirLog(QStringLiteral("Atenção! Falha no Cancelamento da Roteirização - ") + UltimaResposta()
                      + QStringLiteral(", verifique no console de integração"),
                  Qt::red);
        throw Abort();
    }
}

// The second half of cancelarRota. A refusal is reported here with the reply's own status and
// text, while an exception from the request is not caught and reaches the handler of cancelarRota.
bool TF_IntegracaoMonitoramentoViagens::cancelarPedido(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Cancelando Pedidos..."), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":roteiro_integracao_ravex"),
                                                 QString::number(vidRetornoRoteirizador, 'g', 15));
    const HttpReply reply = EnviaRequisicao(HttpMethod::Put, endereco, JsonBody(QStringLiteral("{}")));
    const QString resposta = reply.text();
    // As in the other exchanges, both the status and the success field must agree before the
    // cancellation counts as done.
    if (reply.status != 200 || !RespostaContem(resposta, QStringLiteral("success"), QStringLiteral("true"))) {
        Falha(reply.status, QStringLiteral("cancelarPedido"), QStringLiteral("{}"),
              QStringLiteral("Cancelamento da Roteirização Pendente"));
        exibirLog(QStringLiteral("Atenção! Falha na Atualização do Veículo - ") + resposta
                      + QStringLiteral(", verifique no console de integração"),
                  Qt::red);
        throw Abort();
    }
    vStatusCode = 200;
    exibirLog(QStringLiteral("Roteirização Cancelada com sucesso..."), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString(), QStringLiteral("{}"), resposta,
                          getCamposJsonString(resposta, QStringLiteral("data")));
    return true;
}
