// The "Pendentes" list reads the items kept in KAVRO_FIN.APROVACAO_PENDENTE
// by the triggers of the tables the list draws from. Whatever a clerk or a
// routine changes, the list must show what the statement over the branches
// (ListaPorRamos) shows: every row, every column, in the same order, for
// every login, company and supplier. The changes below touch every table
// the list reads and every kind of item; two clerks changing one item at
// the same moment through different tables leave no stale row either.

#include "payables/approval/AprovacaoSQL.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/SessoesParalelas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using AprovacaoSQL::Acao;
using AprovacaoSQL::Filtro;
using testsupport::SessaoParalela;

// The logins of the demo: ANA creates (CARLA's subordinate), BRUNO endorses,
// CARLA and DIEGO approve, ELIAS has no employee row.
const char *const Logins[] = {"ANA", "BRUNO", "CARLA", "DIEGO", "ELIAS"};

// How the window opens a list: company (0 = all) and supplier (0 = any).
struct Abertura {
    int empresa;
    // Zero also switches off the supplier's block of the statement, besides being bound as the
    // value. The key is bound as a 64-bit number.
    qint64 fornecedor;
};
// The four combinations of a given and an open company and supplier. Supplier 10 is the one
// several of the changes below rename or attach titles to.
const Abertura Aberturas[] = {{0, 0}, {1, 0}, {0, 10}, {1, 10}};

// A list as the window reads it: the columns' names and types, then one line
// per row with every field as text (a null apart from an empty text).
QStringList linhas(Database &db, const QString &sql, const Abertura &a)
{
    // The caller chooses the statement and everything else is the same for both, so any difference
    // between two results comes from the statements and not from how they were run.
    Query q(db);
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("FORNECEDOR")).SetAsLargeInt(a.fornecedor);
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(a.empresa);
    // The marked block of the statement takes part when a supplier was given and is left out for
    // supplier 0. This has to be settled before the query opens.
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-E")}, a.fornecedor != 0);
    q.Open();
    QStringList cabecalho;
    // The type is kept next to the name, so a column that holds equal texts but has another data
    // type still counts as a difference.
    for (int c = 0; c < q.FieldCount(); ++c)
        cabecalho << q.Fields(c).FieldName() + u':' + QString::number(int(q.Fields(c).DataType()));
    // Element 0 is the heading and the rows start at 1. diferenca relies on that when it reads the
    // column names, skips the first line and takes 1 from the counts.
    QStringList out{cabecalho.join(u' ')};
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        // Values are quoted and a null is not, so an empty text appears as two quotes and a null
        // as the bare word, and the two cannot be taken for each other.
        for (int c = 0; c < q.FieldCount(); ++c)
            campos << (q.Fields(c).IsNull() ? QStringLiteral("<null>") : u'"' + q.Fields(c).AsString() + u'"');
        out << campos.join(u'|');
    }
    return out;
}

// Where two lists part, empty when they do not: the items (type and key)
// missing from the table, found only in it, or with other values (the
// columns that differ), at most five; or else the first line out of order.
std::string diferenca(const QStringList &nova, const QStringList &referencia)
{
    // Equal lists leave at once. The work below just explains a difference already known to exist,
    // so whatever it finds the result is not empty.
    if (nova == referencia)
        return {};
    // Headings are compared first because the later steps use one set of column names and
    // positions for both lists. value(0) gives an empty text for an empty list where indexing
    // would fail.
    if (nova.value(0) != referencia.value(0))
        return QStringLiteral("other columns\n  table:    %1\n  branches: %2").arg(nova.value(0), referencia.value(0)).toStdString();
    const QStringList nomes = referencia.value(0).split(u' ');
    // The heading's entries have the form name:type, so the key column is looked up by its name
    // followed by a colon and anything. The position holds for both lists, as their headings are
    // equal by now.
    const qsizetype chave = nomes.indexOf(QRegularExpression(QStringLiteral("CHAVE:.*")));
    const auto porItem = [&](const QStringList &lista) {
        std::map<QString, QStringList> itens;
        // Starts after the heading.
        for (qsizetype i = 1; i < lista.size(); ++i) {
            const QStringList c = lista[i].split(u'|');
            // An item is known by its first column and its key with the quotes taken off, so "T"
            // and "5920" become T5920. If a list held an item twice, the later row would replace
            // the earlier one here; such a list still fails, through the row counts or the line
            // order told at the end.
            itens[QString(c.value(0) + c.value(chave)).remove(u'"')] = c;
        }
        return itens;
    };
    // Sorted maps give the report a fixed order by item, whatever order the lists were in.
    const std::map<QString, QStringList> n = porItem(nova), r = porItem(referencia);
    QStringList diferencas;
    for (const auto &[item, colunas] : r)
        if (!n.count(item))
            diferencas << item + QStringLiteral(" missing from the table");
    for (const auto &[item, colunas] : n)
        if (!r.count(item))
            diferencas << item + QStringLiteral(" only in the table");
    // The totals of every row follow from the rest: they are told once.
    const QStringList totais{QStringLiteral("VALOR_TOTAL"), QStringLiteral("TOTAL_DE_ITENS")};
    // The totals stand in every row, so one wrong value would repeat for each item and crowd out
    // the five differences that are shown. A flag gathers them into one line.
    bool totaisDiferem = false;
    for (const auto &[item, colunas] : r) {
        const auto it = n.find(item);
        // An item found on one side only was reported above and has no columns to compare.
        if (it == n.end())
            continue;
        for (qsizetype c = 0; c < nomes.size(); ++c) {
            // The part before the colon, which is the column's name without its type.
            const QString nome = nomes[c].section(u':', 0, 0);
            if (it->second.value(c) == colunas.value(c))
                continue;
            if (totais.contains(nome))
                totaisDiferem = true;
            else
                diferencas << QStringLiteral("%1 %2: %3 (branches: %4)").arg(item, nome, it->second.value(c), colunas.value(c));
        }
    }
    if (totaisDiferem)
        diferencas << QStringLiteral("the totals differ");
    // The order is examined just when the items and their values agree, since a missing or extra
    // item would shift the lines after it and make the position meaningless.
    if (diferencas.isEmpty())
        for (qsizetype i = 1; i < std::min(nova.size(), referencia.size()); ++i)
            if (nova[i] != referencia[i]) {
                // The index counts from the heading at 0, so it is also the row's number counted
                // from 1.
                diferencas << QStringLiteral("line %1 out of order").arg(i);
                break;
            }
    // Both counts leave out the heading. They tell of a repeated last row too, a case in which no
    // item differs and the common lines are all in order.
    return (QStringLiteral("%1 rows (branches: %2)\n  ").arg(nova.size() - 1).arg(referencia.size() - 1)
            + diferencas.mid(0, 5).join(QStringLiteral("\n  ")))
        .toStdString();
}

// One connection per login, opened as the window's.
class Janelas
{
public:
    // The five connections stay open for the life of the object, so lists can be compared after
    // each change without connecting again. Since they are separate from the sessions that write,
    // they see what has been committed and nothing else.
    Janelas()
    {
        for (const char *login : Logins) {
            auto db = std::make_unique<Database>();
            db->SetParams(testsupport::databaseParams(login));
            db->Open();
            dbs_.emplace(login, std::move(db));
        }
    }
    // The branches' "Pendentes" of every login and opening, by "LOGIN empresa fornecedor".
    std::map<std::string, QStringList> referencia()
    {
        // Five logins with four openings each make twenty lists. They come from the statement over
        // the source tables, so they do not depend on the triggers under test.
        std::map<std::string, QStringList> out;
        for (const char *login : Logins)
            for (const Abertura &a : Aberturas)
                out[nome(login, a)] = linhas(*dbs_.at(login), AprovacaoSQL::ListaPorRamos(Filtro::Pendentes), a);
        return out;
    }
    // The table's "Pendentes" against the branches' for every login and
    // opening (the first opening that differs is reported); the branches' lists are
    // given back.
    std::map<std::string, QStringList> comparaTodas()
    {
        // The branches' lists are all read before the table's, so no change may be in progress
        // while this runs; the callers finish their writing first.
        std::map<std::string, QStringList> ref = referencia();
        for (const char *login : Logins)
            for (const Abertura &a : Aberturas) {
                const QStringList nova = linhas(*dbs_.at(login), AprovacaoSQL::Lista(Filtro::Pendentes), a);
                const std::string d = diferenca(nova, ref[nome(login, a)]);
                if (!d.empty()) {
                    // Adds a failure without leaving the function, which has a value to return and
                    // so cannot use a fatal assertion. The caller has to ask HasFailure to know
                    // how the comparison went.
                    ADD_FAILURE() << "\"Pendentes\" of " << nome(login, a) << ", " << d;
                    // One difference usually shows in several logins' lists, so the first is
                    // enough.
                    return ref;
                }
            }
        return ref;
    }

private:
    // Names a list both as a map key and in the failure text, for example "ANA empresa 1
    // fornecedor 10".
    static std::string nome(const char *login, const Abertura &a)
    {
        return std::string(login) + " empresa " + std::to_string(a.empresa) + " fornecedor " + std::to_string(a.fornecedor);
    }
    // Keyed by the same login names that the constructor goes through, so the lookups with at find
    // their connection.
    std::map<std::string, std::unique_ptr<Database>> dbs_;
};

// One change: a short text run by a login ("" = the administrator), and
// whether it changes what some list shows (so the case does show a fault
// of the table when its trigger misses it).
struct Mudanca {
    // Shown as the trace of a failure, so it should tell the change without the statement.
    std::string nome;
    std::string login;
    // May hold several statements separated by semicolons, as long as it has no parameters to
    // bind.
    QString sql;
    // Values by parameter name, all as text. Changes written by the administrator leave it empty.
    QMap<QString, QString> parametros;
    bool alteraLista = true;
};

Mudanca admin(const char *nome, const char *sql, bool alteraLista = true)
{
    // The statement is read as UTF-8 because several of them carry accented descriptions.
    return {nome, "", QString::fromUtf8(sql), {}, alteraLista};
}

// An action of the approval package, as the window calls it.
Mudanca pacote(const char *login, Acao acao, QChar tipo, int chave)
{
    // Used for the change's name alone; an action other than endorsing or approving is worded as a
    // refusal.
    const char *verbo = acao == Acao::Vistar ? "endorses" : acao == Acao::Aprovar ? "approves" : "refuses";
    // BRUNO, endorsing, T and 5920 give the name "BRUNO endorses T5920". The key's parameter is
    // named after the type of item, so the type decides both the call and the name its key is
    // bound under.
    return {std::string(login) + ' ' + verbo + ' ' + QString(tipo).toStdString() + std::to_string(chave), login,
            AprovacaoSQL::ChamadaPacote(acao, tipo), {{AprovacaoSQL::ParametroChave(tipo), QString::number(chave)}}};
}

// A redirect, as the window writes it for a pending item.
Mudanca redireciona(const char *login, QChar tipo, int chave, const char *para)
{
    // Besides the new user and the key, the statement receives the state the item had when it was
    // read. N is the state the pending items are written with, so a redirect is tried here on
    // items that are still pending.
    return {std::string(login) + " redirects " + QString(tipo).toStdString() + std::to_string(chave) + " to " + para, login,
            AprovacaoSQL::Redirecionamento(tipo),
            {{QStringLiteral("USUARIO"), QString::fromLatin1(para)},
             {AprovacaoSQL::ParametroChave(tipo), QString::number(chave)},
             {QStringLiteral("SITUACAO_LIDA"), QStringLiteral("N")}}};
}

// The changes, in order: each starts from what the ones before it left.
// Demo items: titles 5920-5934, movements 6701-6705, instructions 6411-6413,
// occurrences 5941-5944; the test's own keys are 77xx.
std::vector<Mudanca> mudancas()
{
    // The order carries meaning. Title 7701 is not listed until its cost line arrives; payment
    // 77001 is added to it, moved to 5932, changed to 40.00 and deleted; the payment dated five
    // days ahead changes the lists once the clock moves ten days. Two approvals are asked for
    // before the package calls, so one approval alone leaves an item pending. Four entries are
    // marked as changing nothing, each preparing a later one that does. Moving or dropping an
    // entry can therefore upset the expectation of another far below.
    return {
        admin("a new title without cost lines",
              "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
              " codigo_fornecedor, numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice,"
              " data_emissao, data_vencimento_original, data_vencimento, valor, multa, mora_diaria, observacao,"
              " usuario_criacao, situacao_aprovacao)"
              " VALUES (7701, 1, 1, 10, 'AP-7701', '.', 'D', 6, 1, CAST(kavro.sysdate() AS date) - 20,"
              " CAST(kavro.sysdate() AS date) - 3, CAST(kavro.sysdate() AS date) - 3, 900.00, 10.00, 1.50, 'Pneus',"
              " 'ANA', 'N')",
              false),
        admin("a cost line added", "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar,"
                                   " sequencial_titulo_pagar, codigo_empenho, valor) VALUES (77010, 7701, '503', 900.00)"),
        admin("a second commitment among a title's cost lines",
              "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
              " codigo_empenho, valor) VALUES (77011, 7701, '4.1.01', 50.00)"),
        admin("a cost line moved to a title that had none",
              "UPDATE kavro_fin.custo_titulo_pagar SET sequencial_titulo_pagar = 5925 WHERE sequencial_custo_titulo_pagar = 77011"),
        admin("a title's only cost line removed", "DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_custo_titulo_pagar = 77011"),
        pacote("BRUNO", Acao::Vistar, u'T', 5920),
        admin("two approvals needed in company 1",
              "UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = 2 WHERE codigo_empresa = 1", false),
        pacote("DIEGO", Acao::Aprovar, u'T', 5928),
        pacote("DIEGO", Acao::Aprovar, u'M', 6701),
        pacote("CARLA", Acao::Aprovar, u'I', 6411),
        pacote("DIEGO", Acao::Aprovar, u'O', 5941),
        pacote("CARLA", Acao::Aprovar, u'M', 6701),
        pacote("DIEGO", Acao::NaoAprovar, u'O', 5944),
        pacote("CARLA", Acao::NaoAprovar, u'M', 6704),
        pacote("BRUNO", Acao::Vistar, u'I', 6413),
        redireciona("CARLA", u'T', 5933, "DIEGO"),
        redireciona("ANA", u'T', 7701, "BRUNO"),
        redireciona("CARLA", u'I', 6411, "DIEGO"),
        redireciona("CARLA", u'O', 5941, "BRUNO"),
        admin("a payment dated today",
              "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, data_pagamento,"
              " valor_pago) VALUES (77001, 7701, CAST(kavro.sysdate() AS date), 100.00)"),
        admin("a payment dated in five days",
              "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, data_pagamento,"
              " valor_pago) VALUES (77002, 5934, CAST(kavro.sysdate() AS date) + 5, 600.00)",
              false),
        admin("a payment moved to another title",
              "UPDATE kavro_fin.pagamento_titulo SET sequencial_titulo_pagar = 5932 WHERE sequencial_pagamento_titulo = 77001"),
        admin("a payment's value and day",
              "UPDATE kavro_fin.pagamento_titulo SET valor_pago = 40.00, data_pagamento = CAST(kavro.sysdate() AS date) - 1"
              " WHERE sequencial_pagamento_titulo = 77001"),
        admin("a payment deleted", "DELETE FROM kavro_fin.pagamento_titulo WHERE sequencial_pagamento_titulo = 77001"),
        admin("the server's clock ten days on (the future payment is paid, interest grows)",
              "UPDATE kavro.relogio_servidor SET deslocamento = interval '10 days'"),
        admin("a title's value, fine and daily interest",
              "UPDATE kavro_fin.titulo_pagar SET valor = 950.00, multa = 20.00, mora_diaria = 2.00, despesas = 5.00"
              " WHERE sequencial_titulo_pagar = 7701"),
        admin("a title's due day and note",
              "UPDATE kavro_fin.titulo_pagar SET data_vencimento = DATE '2027-02-01', observacao = 'Revisado'"
              " WHERE sequencial_titulo_pagar = 5933"),
        admin("a title with a pending occurrence moved to company 2 and another supplier",
              "UPDATE kavro_fin.titulo_pagar SET codigo_empresa = 2, codigo_fornecedor = 11 WHERE sequencial_titulo_pagar = 5920"),
        admin("a supplier's name", "UPDATE kavro_mat.fornecedor SET razao_social = 'Distribuidora Aurora S.A.' WHERE codigo_fornecedor = 10"),
        admin("a commitment's description", "UPDATE kavro_ger.empenho SET descricao = 'Frota: manutenção' WHERE codigo_empenho = '500'"),
        admin("a species code", "UPDATE kavro_fin.especie_titulo SET codigo_especie = 'DPL' WHERE sequencial_especie_titulo = 6"),
        admin("an entry note reopened", "UPDATE kavro_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 9402"),
        admin("entry notes closed, with another book day and company",
              "UPDATE kavro_mat.nota_entrada SET situacao = 'F', data_livro = DATE '2026-12-09', codigo_empresa = 2"
              " WHERE sequencial_nota_entrada IN (9401, 9402)"),
        admin("a purchase order delivered", "INSERT INTO kavro_mat.ordem_compra_entregue (id_ordem_compra_entregue,"
                                            " sequencial_nota_entrada, numero_ordem_compra, ano_ordem_compra) VALUES (7751, 9402, 3303, 2026)"),
        admin("a delivered order moved to another note",
              "UPDATE kavro_mat.ordem_compra_entregue SET sequencial_nota_entrada = 9401 WHERE id_ordem_compra_entregue = 7751"),
        admin("a new movement, instruction and occurrence",
              "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,"
              " documento, data, valor, codigo_especie_movimento, nominal, complemento, codigo_empenho, codigo_historico,"
              " usuario_criacao, situacao_aprovacao) VALUES (7721, 1, 1, 'TED-7721', CAST(kavro.sysdate() AS date), 220.00, 'DB',"
              " 'Serralheria Norte', 'Portão', '503', 13, 'ANA', 'N');"
              "INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca,"
              " data, complemento, observacao, usuario_criacao, situacao_aprovacao) VALUES (7731, 6401, 6, kavro.sysdate(), '7%',"
              " 'Renegociação', 'ANA', 'N');"
              "INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,"
              " complemento, data, usuario, observacao, situacao_aprovacao) VALUES (7711, 7701, 5, '1%', kavro.sysdate(), 'ANA',"
              " 'Abatimento', 'N')"),
        admin("items whose species, bank history and instruction code are not registered yet",
              "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
              " codigo_fornecedor, numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice,"
              " data_emissao, data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao)"
              " VALUES (7702, 1, 1, 7771, 'AP-7702', '.', 'D', 77, 1, DATE '2026-12-15', DATE '2027-01-25',"
              " DATE '2027-01-25', 480.00, 'ANA', 'N');"
              "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,"
              " valor) VALUES (77020, 7702, '7790', 480.00);"
              "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,"
              " documento, data, valor, codigo_especie_movimento, nominal, complemento, codigo_empenho, codigo_historico,"
              " usuario_criacao, situacao_aprovacao) VALUES (7722, 1, 1, 'TED-7722', DATE '2026-12-15', 75.00, 'DB',"
              " 'Chaveiro', NULL, '7790', 77, 'ANA', 'N');"
              "INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca,"
              " data, complemento, usuario_criacao, situacao_aprovacao) VALUES (7732, 6401, 77, DATE '2026-12-15', '30 dias',"
              " 'ANA', 'N')",
              false),
        admin("the species, bank history, instruction code, commitment and supplier registered",
              "INSERT INTO kavro_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (77, 'REC', 'Recibo');"
              "INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, descricao, solicita_aprovacao) VALUES"
              " (77, 'Serviços', 1);"
              "INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, necessita_aprovacao) VALUES"
              " (77, 'Prorrogação', 1);"
              "INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo) VALUES ('7790', 'Segurança predial', 1);"
              "INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (7771, 'Chaves & Cia')"),
        admin("the commitment, supplier and species removed again",
              "DELETE FROM kavro_ger.empenho WHERE codigo_empenho = '7790';"
              "DELETE FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 7771;"
              "DELETE FROM kavro_fin.especie_titulo WHERE sequencial_especie_titulo = 77"),
        admin("occurrences of approval on a title, a movement and an instruction",
              "INSERT INTO kavro_fin.ocorrencia_aprovacao_pagamento (id_ocorrencia_aprovacao, sequencial_titulo_pagar,"
              " sequencial_movimento_bancario, sequencial_instrucao_receber, usuario, data, descricao) VALUES"
              " (7741, 5920, NULL, NULL, 'CARLA', kavro.sysdate(), 'Conferir desconto'),"
              " (7742, NULL, 7721, NULL, 'CARLA', kavro.sysdate(), 'Conferir favorecido'),"
              " (7743, NULL, NULL, 6411, 'CARLA', kavro.sysdate(), 'Conferir prazo')"),
        admin("an occurrence of approval moved and one deleted",
              "UPDATE kavro_fin.ocorrencia_aprovacao_pagamento SET sequencial_titulo_pagar = 5933 WHERE id_ocorrencia_aprovacao = 7741;"
              "DELETE FROM kavro_fin.ocorrencia_aprovacao_pagamento WHERE id_ocorrencia_aprovacao = 7743"),
        admin("a conversion whose destination is a pending title",
              "INSERT INTO kavro_fin.item_conversao_pagar (id_item_conversao_pagar, id_conversao_pagar, sequencial_titulo_origem,"
              " sequencial_titulo_destino) VALUES (7761, 77, 5932, NULL), (7762, 77, NULL, 7701)"),
        admin("a conversion's origin removed", "DELETE FROM kavro_fin.item_conversao_pagar WHERE id_item_conversao_pagar = 7761"),
        admin("an instruction code now needs approval",
              "UPDATE kavro_fin.instrucao_cobranca SET necessita_aprovacao = 1, descricao = 'Protestar' WHERE codigo_instrucao_cobranca = 1"),
        admin("an occurrence type now needs approval and is renamed",
              "UPDATE kavro_fin.ocorrencia_pagar SET necessita_aprovacao = 1, descricao = 'Cobrança de nota' WHERE id_ocorrencia_pagar = 4"),
        admin("a receivable's number and company",
              "UPDATE kavro_fin.titulo_receber SET numero_titulo = 'DM-6401A', codigo_empresa = 2 WHERE sequencial_titulo_receber = 6401"),
        admin("a credit movement turned into a debit of another value",
              "UPDATE kavro_fin.movimento_bancario SET codigo_especie_movimento = 'DB', valor = 310.00, nominal = 'Depósito devolvido'"
              " WHERE sequencial_movimento_bancario = 6702"),
        admin("a bank history now asks for approval",
              "UPDATE kavro_fin.historico_bancario SET solicita_aprovacao = 1 WHERE codigo_historico_bancario = 14"),
        admin("a bank history no longer asks for approval",
              "UPDATE kavro_fin.historico_bancario SET solicita_aprovacao = 0 WHERE codigo_historico_bancario = 13"),
        admin("the bank history asks again", "UPDATE kavro_fin.historico_bancario SET solicita_aprovacao = 1 WHERE codigo_historico_bancario = 13"),
        admin("a title settled (its occurrences leave too)",
              "UPDATE kavro_fin.titulo_pagar SET data_baixa = CAST(kavro.sysdate() AS date) WHERE sequencial_titulo_pagar = 5920"),
        admin("the settlement undone", "UPDATE kavro_fin.titulo_pagar SET data_baixa = NULL WHERE sequencial_titulo_pagar = 5920"),
        admin("an approval row deleted",
              "DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE sequencial_titulo_pagar = 5928 AND tipo = 'A'"),
        admin("items set back to pending",
              "UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'N' WHERE sequencial_titulo_pagar = 5922;"
              "UPDATE kavro_fin.movimento_bancario SET situacao_aprovacao = 'N' WHERE sequencial_movimento_bancario = 6701"),
        admin("an occurrence moved to another title",
              "UPDATE kavro_fin.historico_ocorrencia SET sequencial_titulo_pagar = 5933 WHERE id_historico_ocorrencia = 5941"),
        admin("an occurrence and a movement deleted",
              "DELETE FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 5943;"
              "DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 6704"),
        admin("a title deleted with its cost lines, approvals and occurrence",
              "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7701"),
        admin("an instruction deleted", "DELETE FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo = 7731"),
        admin("company 1's books closed",
              "INSERT INTO kavro_fis.fechamento_contabil (codigo_empresa, data_fechamento) VALUES (1, DATE '2026-12-05')"
              " ON CONFLICT (codigo_empresa) DO UPDATE SET data_fechamento = EXCLUDED.data_fechamento"),
        admin("a superior no longer approves for his subordinate",
              "UPDATE kavro_rh.funcionario_subordinado SET aprovacao_titulo = 0 WHERE codigo_funcionario = 9303 AND codigo_subordinado = 5101"),
        admin("one statement changing many titles",
              "UPDATE kavro_fin.titulo_pagar SET observacao = COALESCE(observacao, '') || ' (revisto)' WHERE codigo_empresa = 1"),
    };
}

// Has no connection of its own: the tests open a session for each login they need. What the tests
// write is committed, which is why they use separate ranges of keys.
class AprovacaoPendentes : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The server's clock and the number of approvals in company 1 influence what every list
        // shows, so both return to their starting values even when a test stops halfway.
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '0';"
                               "UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = 1 WHERE codigo_empresa = 1");
    }
};

TEST_F(AprovacaoPendentes, TheTableListsWhatTheBranchesListAfterEveryChange)
{
    Janelas janelas;
    std::map<std::string, QStringList> antes;
    {
        // The lists must agree before anything is changed, and this result is also what the first
        // change is measured against.
        SCOPED_TRACE("the demo as loaded");
        antes = janelas.comparaTodas();
    }
    // A difference in the loaded data would come back after every change and be blamed on each of
    // them.
    if (HasFailure())
        return;
    SessaoParalela administrador("");
    // One session per login, opened at its first change and used again for its later ones.
    std::map<std::string, std::unique_ptr<SessaoParalela>> sessoes;
    for (const Mudanca &m : mudancas()) {
        SCOPED_TRACE(m.nome);
        SessaoParalela *s = &administrador;
        if (!m.login.empty()) {
            // A reference into the map, so the session created below is stored there. A login seen
            // for the first time gives an empty pointer.
            auto &sessao = sessoes[m.login];
            if (!sessao)
                sessao = std::make_unique<SessaoParalela>(m.login);
            s = sessao.get();
        }
        try {
            // No BEGIN is sent, so the change is committed by the time exec returns and the
            // comparing connections can see it.
            s->exec(m.sql, m.parametros);
        } catch (const testsupport::ErroSessao &e) {
            // A refused change leaves a state the later ones do not expect, so the test ends here.
            FAIL() << "the change was refused: " << e.what();
        }
        const std::map<std::string, QStringList> depois = janelas.comparaTodas();
        // Compares the branches' lists before and after the change. An entry that was meant to
        // alter them but did not would let a silent trigger pass unnoticed, so that is a failure
        // of its own.
        EXPECT_EQ(depois != antes, m.alteraLista) << "the change should " << (m.alteraLista ? "" : "not ")
                                                  << "change what the lists show";
        // The next change is measured from here and not from the loaded data.
        antes = depois;
        // The comparison reports without stopping, so its outcome has to be asked for.
        if (HasFailure())
            break; // what follows starts from this change's state
    }
}

// A fresh pending title of ANA's, company 1, supplier 10, with one cost line
// and a pending occurrence of the same key.
void novoTitulo(SessaoParalela &admin, int titulo)
{
    admin.exec(QStringLiteral(
                   "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
                   " codigo_fornecedor, numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice,"
                   " data_emissao, data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao)"
                   " VALUES (%1, 1, 1, 10, 'AP-%1', '.', 'D', 6, 1, DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20',"
                   " 700.00, 'ANA', 'N');"
                   "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
                   " codigo_empenho, valor) VALUES (%1 * 10, %1, '500', 700.00);"
                   "INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar,"
                   " id_ocorrencia_pagar, complemento, data, usuario, situacao_aprovacao) VALUES (%1, %1, 5, '2%',"
                   " DATE '2026-12-12', 'ANA', 'N')")
                   .arg(titulo));
}

// One clerk's step: a statement in a transaction of its own, as the windows commit.
void passo(SessaoParalela &s, const QString &sql, const QMap<QString, QString> &parametros = {})
{
    // The locks taken by the statement and its triggers are held until COMMIT, so two steps run
    // together can really meet. If the statement fails, the exception leaves before COMMIT and the
    // caller reports it.
    s.exec(QStringLiteral("BEGIN"));
    s.exec(sql, parametros);
    s.exec(QStringLiteral("COMMIT"));
}

QMap<QString, QString> chave(int titulo)
{
    // For titles alone, as the parameter name is asked for type T; the steps on occurrences build
    // their own map.
    return {{AprovacaoSQL::ParametroChave(u'T'), QString::number(titulo)}};
}

TEST_F(AprovacaoPendentes, TwoClerksChangingOneTitleThroughDifferentTablesLeaveNoStaleRow)
{
    // Each pair: what the first clerk does to title X (or to its occurrence X) and what the second does at the
    // same moment.
    struct Par {
        // Wording for the trace of a failing round.
        const char *nome;
        const char *primeiro;
        // A step receives its clerk's session and the round's key, so the same step can be given
        // to different clerks in different pairs.
        std::function<void(SessaoParalela &, int)> a;
        const char *segundo;
        std::function<void(SessaoParalela &, int)> b;
    };
    const auto paga = [](SessaoParalela &s, int x) {
        // 250.00 of a title of 700.00, so the title stays open and its row has to show what was
        // paid.
        passo(s, QStringLiteral("INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,"
                                " data_pagamento, valor_pago) VALUES (%1, %1, CAST(kavro.sysdate() AS date), 250.00)")
                     .arg(x));
    };
    const auto custo = [](SessaoParalela &s, int x) {
        // The round's key times ten plus one, for example 78001, next to the 78000 that novoTitulo
        // has already used.
        passo(s, QStringLiteral("INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
                                " codigo_empenho, valor) VALUES (%1 * 10 + 1, %1, '503', 10.00)")
                     .arg(x));
    };
    const auto nota = [](SessaoParalela &s, int x) {
        passo(s, QStringLiteral("INSERT INTO kavro_fin.ocorrencia_aprovacao_pagamento (id_ocorrencia_aprovacao,"
                                " sequencial_titulo_pagar, usuario, data, descricao) VALUES (%1, %1, 'DIEGO', kavro.sysdate(), 'Ver')")
                     .arg(x));
    };
    // The round's number is part of the name, so each run writes a new value and the list has
    // something to show for it.
    const auto fornecedor = [](SessaoParalela &s, int x) {
        passo(s, QStringLiteral("UPDATE kavro_mat.fornecedor SET razao_social = 'Distribuidora Aurora %1' WHERE codigo_fornecedor = 10")
                     .arg(x));
    };
    const auto empenho = [](SessaoParalela &s, int x) {
        passo(s, QStringLiteral("UPDATE kavro_ger.empenho SET descricao = 'Manutenção %1' WHERE codigo_empenho = '500'").arg(x));
    };
    const auto aprova = [](SessaoParalela &s, int x) { passo(s, AprovacaoSQL::ChamadaPacote(Acao::Aprovar, u'T'), chave(x)); };
    // The key is both the title's and the occurrence's, since novoTitulo gives them the same
    // number.
    const auto aprovaOcorrencia = [](SessaoParalela &s, int x) {
        passo(s, AprovacaoSQL::ChamadaPacote(Acao::Aprovar, u'O'), {{AprovacaoSQL::ParametroChave(u'O'), QString::number(x)}});
    };
    // Settling the title must also remove its pending occurrence from the list, which is what
    // makes it a rival of the occurrence's own approval.
    const auto baixa = [](SessaoParalela &s, int x) {
        passo(s, QStringLiteral("UPDATE kavro_fin.titulo_pagar SET data_baixa = CAST(kavro.sysdate() AS date)"
                                " WHERE sequencial_titulo_pagar = %1")
                     .arg(x));
    };
    const auto vista = [](SessaoParalela &s, int x) { passo(s, AprovacaoSQL::ChamadaPacote(Acao::Vistar, u'T'), chave(x)); };
    const auto redireciona = [](SessaoParalela &s, int x) {
        // Begins with the title's key and adds the new user and the state that was read, the three
        // values the redirect needs.
        QMap<QString, QString> p = chave(x);
        p.insert(QStringLiteral("USUARIO"), QStringLiteral("DIEGO"));
        p.insert(QStringLiteral("SITUACAO_LIDA"), QStringLiteral("N"));
        passo(s, AprovacaoSQL::Redirecionamento(u'T'), p);
    };
    const Par pares[] = {
        {"payment and approval", "ANA", paga, "CARLA", aprova},
        {"cost line and endorsement", "ANA", custo, "BRUNO", vista},
        {"payment and redirect", "ANA", paga, "CARLA", redireciona},
        {"occurrence of approval and approval", "DIEGO", nota, "CARLA", aprova},
        {"payment and cost line", "ANA", paga, "BRUNO", custo},
        {"approval of the title's occurrence and the title settled", "CARLA", aprovaOcorrencia, "ANA", baixa},
        {"occurrence of approval on the title and approval of its occurrence", "DIEGO", nota, "CARLA", aprovaOcorrencia},
        // Both rewrite many items, this title among them.
        {"supplier's name and commitment's description", "ANA", fornecedor, "BRUNO", empenho},
    };
    SessaoParalela admin("");
    // With two approvals asked for, CARLA's single one leaves the title in the list. Its row then
    // has to show both her approval and the other clerk's change; were one enough, the row would
    // leave and hide a stale value.
    admin.exec(QStringLiteral("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = 2 WHERE codigo_empresa = 1"));
    Janelas janelas;
    // Eight pairs in 24 rounds, so each pair meets three times. Repeating matters because the
    // moment at which the two steps meet varies from run to run.
    for (int rodada = 0; rodada < 24; ++rodada) {
        // The remainder goes round the table: pair 0 is used in rounds 0, 8 and 16.
        const Par &par = pares[rodada % std::size(pares)];
        // Keys 7800 to 7823, one new title for each round, so a round does not depend on what an
        // earlier one did to its title.
        const int x = 7800 + rodada;
        SCOPED_TRACE(std::string(par.nome) + ", round " + std::to_string(rodada));
        // Written and committed before the two clerks start, so both find the title.
        novoTitulo(admin, x);
        SessaoParalela primeiro(par.primeiro), segundo(par.segundo);
        // Comes back when both steps are through, with the texts of any errors, so the comparison
        // below reads committed data.
        const QStringList erros = testsupport::AoMesmoTempo([&] { par.a(primeiro, x); }, [&] { par.b(segundo, x); });
        // Compared with an empty text so that a failure prints what the database said.
        for (const QString &erro : erros)
            EXPECT_EQ(erro.toStdString(), "") << "no refused step, duplicate key or deadlock";
        janelas.comparaTodas();
        if (HasFailure())
            break;
    }
}

// A look-up row (a supplier, a commitment, a bank history, an instruction
// code, an entry note) changed by one clerk while another clerk records an
// item that reads it, either transaction committing first: once both
// committed, the item's row shows the change (the item's rewrite and the
// look-up's trigger lock the look-up row's value, so the later one waits and
// reads what the other committed).
TEST_F(AprovacaoPendentes, AnItemRecordedWhileALookUpItReadsChangesShowsTheChange)
{
    struct Caso {
        const char *nome;
        const char *consulta; // the look-up's change; %1 is the round's key
        const char *item;     // the item recorded meanwhile, key %1
    };
    // Each case runs twice, once in each order. The changes that flip a setting therefore flip it
    // in the first run and put it back in the second, which tries an item both entering and
    // leaving the list's conditions.
    const Caso casos[] = {
        {"a new title while its supplier is renamed",
         "UPDATE kavro_mat.fornecedor SET razao_social = 'Distribuidora Aurora %1' WHERE codigo_fornecedor = 10",
         "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,"
         " numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
         " data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao) VALUES (%1, 1, 1, 10,"
         " 'AP-%1', '.', 'D', 6, 1, DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20', 300.00, 'ANA', 'N');"
         "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,"
         " valor) VALUES (%1, %1, '503', 300.00)"},
        {"a cost line added to a pending title while its commitment is renamed",
         "UPDATE kavro_ger.empenho SET descricao = 'Juros %1' WHERE codigo_empenho = '4.1.01'",
         "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,"
         " numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
         " data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao) VALUES (%1, 1, 1, 11,"
         " 'AP-%1', '.', 'D', 6, 1, DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20', 300.00, 'ANA', 'N');"
         "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,"
         " valor) VALUES (%1, %1, '4.1.01', 300.00)"},
        {"a new debit while its bank history starts or stops asking for approval",
         "UPDATE kavro_fin.historico_bancario SET solicita_aprovacao = 1 - solicita_aprovacao WHERE codigo_historico_bancario = 14",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,"
         " documento, data, valor, codigo_especie_movimento, nominal, codigo_empenho, codigo_historico, usuario_criacao,"
         " situacao_aprovacao) VALUES (%1, 1, 1, 'TAR-%1', DATE '2026-12-16', 9.90, 'DB', 'Banco', '500', 14, 'ANA', 'N')"},
        {"a new instruction while its code starts or stops needing approval",
         "UPDATE kavro_fin.instrucao_cobranca SET necessita_aprovacao = 1 - necessita_aprovacao WHERE codigo_instrucao_cobranca = 2",
         "INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca,"
         " data, usuario_criacao, situacao_aprovacao) VALUES (%1, 6401, 2, DATE '2026-12-16', 'ANA', 'N')"},
        {"a new title of an entry note while the note is closed or reopened",
         "UPDATE kavro_mat.nota_entrada SET situacao = CASE situacao WHEN 'F' THEN 'A' ELSE 'F' END WHERE sequencial_nota_entrada = 9401",
         "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,"
         " numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
         " data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao, sequencial_nota_entrada)"
         " VALUES (%1, 1, 1, 11, 'NF-9401/%1', '.', 'M', 6, 1, DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20',"
         " 300.00, 'ANA', 'N', 9401);"
         "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,"
         " valor) VALUES (%1, %1, '500', 300.00)"},
    };
    SessaoParalela admin("");
    Janelas janelas;
    // Raised before use, so the five cases in two orders take the keys 7901 to 7910.
    int x = 7900;
    for (const Caso &c : casos)
        for (const bool consultaPrimeiro : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (consultaPrimeiro ? ", the look-up changed first" : ", the item recorded first"));
            ++x;
            SessaoParalela registra("ANA"), consulta("BRUNO");
            // The key is put in by replacing text and not with arg, because some of the look-up
            // changes have no place for it and then simply stay as they are.
            const QString item = QString::fromUtf8(c.item).replace(QStringLiteral("%1"), QString::number(x));
            const QString mudanca = QString::fromUtf8(c.consulta).replace(QStringLiteral("%1"), QString::number(x));
            // The roles are settled once here, and the steps below need not know which of the two
            // texts goes first.
            SessaoParalela &primeira = consultaPrimeiro ? consulta : registra;
            SessaoParalela &segunda = consultaPrimeiro ? registra : consulta;
            // The server process of the second session is asked for now, because later that
            // session will be busy or waiting and cannot answer.
            const QString pid = segunda.valor(QStringLiteral("SELECT pg_backend_pid()"));
            primeira.exec(QStringLiteral("BEGIN"));
            // Run but not committed: the locks it takes stay held, and its change stays invisible
            // to the second session until the COMMIT below.
            primeira.exec(consultaPrimeiro ? mudanca : item);
            // Written by the second thread and read by the waiting loop at the same time, hence
            // atomic.
            std::atomic<bool> pronta{false};
            std::string erro;
            // The second step may have to wait for the first transaction, so it runs in its own
            // thread. On this thread it would block the very COMMIT it is waiting for.
            std::thread outra([&] {
                try {
                    passo(segunda, consultaPrimeiro ? item : mudanca);
                } catch (const std::exception &e) {
                    // An exception leaving the thread's function would end the whole program, so
                    // its text is carried out in a variable.
                    erro = e.what();
                }
                // Set after a failure as well, so the loop below does not wait for a step that has
                // already ended.
                pronta = true;
            });
            // The first commits once the second is through, or once the
            // second waits for it.
            for (int i = 0; i < 1000 && !pronta; ++i) {
                // Asked through the administrator's session, the one that is neither waiting nor
                // holding the first transaction. The server reports Lock while a process waits for
                // a row lock or an advisory lock.
                if (admin.valor(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = %1").arg(pid)) ==
                    QLatin1String("Lock"))
                    break;
                // A thousand rounds of 10 milliseconds give about ten seconds. After that the
                // first transaction commits anyway, so the test goes on and does not hang.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            primeira.exec(QStringLiteral("COMMIT"));
            // Joining comes before the error text is read, which the other thread writes without a
            // lock, and before the lists are compared, which needs both transactions to be over.
            outra.join();
            EXPECT_EQ(erro, "");
            janelas.comparaTodas();
        }
}

// Statements over tens of thousands of rows, as an import or a year-end
// change writes them: each one statement, in a transaction of its own. Their
// triggers lock the items and the look-up values by groups (a lock a value
// would exhaust the server's lock table), so each statement holds a few
// thousand locks whatever its size, and the stored list still agrees with
// the items' views.
TEST_F(AprovacaoPendentes, OneStatementOverTensOfThousandsOfRowsKeepsTheListWithinABoundOfLocks)
{
    // The steps run in the order written and build on each other: titles need their suppliers,
    // cost lines their titles, and the two renames the rows inserted before them. Title 81000001
    // goes to supplier 81000002 and title 81010000 to supplier 81000001, as the remainder by
    // 10,000 starts again at 0; 20,000 titles thus give each of the 10,000 suppliers two.
    struct Passo {
        const char *nome;
        const char *sql;
    };
    // Suppliers 81000001-81010000; payable titles 81000001-81020000, two a
    // supplier, pending, each with a cost line; receivable titles
    // 81000001-81050000 of the demo's customer.
    const Passo passos[] = {
        {"10,000 suppliers",
         "INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social)"
         " SELECT 81000000 + g, 'Fornecedor ' || g FROM generate_series(1, 10000) g"},
        {"20,000 payable titles",
         "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
         " codigo_fornecedor, numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice,"
         " data_emissao, data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao)"
         " SELECT 81000000 + g, 1, 1, 81000001 + g % 10000, 'LT-' || g, '.', 'D', 6, 1, DATE '2026-12-10',"
         " DATE '2027-01-20' + g % 30, DATE '2027-01-20' + g % 30, 100 + g * 0.01, 'ANA', 'N'"
         " FROM generate_series(1, 20000) g"},
        {"their 20,000 cost lines",
         "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
         " codigo_empenho, valor) SELECT 81000000 + g, 81000000 + g, '500', 100 + g * 0.01"
         " FROM generate_series(1, 20000) g"},
        {"50,000 receivable titles",
         "INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,"
         " codigo_cliente, numero_titulo, sequencial_especie_titulo, codigo_empenho, codigo_indice, data_emissao,"
         " data_vencimento, valor, codigo_representante)"
         " SELECT 81000000 + g, 1, 1, 6451, 'LR-' || g, 1, '3.5.01', 1, DATE '2026-10-01',"
         " DATE '2026-11-01' + g % 120, 100 + g * 0.13, 6451 FROM generate_series(1, 50000) g"},
        {"the 10,000 suppliers renamed",
         "UPDATE kavro_mat.fornecedor SET razao_social = razao_social || ' Ltda'"
         " WHERE codigo_fornecedor BETWEEN 81000001 AND 81010000"},
        {"the 50,000 receivable titles renumbered",
         "UPDATE kavro_fin.titulo_receber SET numero_titulo = numero_titulo || 'A'"
         " WHERE sequencial_titulo_receber BETWEEN 81000001 AND 81050000"},
    };
    SessaoParalela admin("");
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        try {
            // Opened by hand because the locks are to be counted after the statement and before
            // its transaction ends; locks held for a transaction are released by its COMMIT.
            admin.exec(QStringLiteral("BEGIN"));
            admin.exec(QString::fromUtf8(p.sql));
            // Counts the advisory locks of this very session, so locks held by other connections
            // do not enter.
            const int travas = admin.valor(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid()"
                                                          " AND locktype = 'advisory'"))
                                   .toInt();
            // The smallest statement writes 10,000 rows, so one lock for each row or value would
            // go well past this bound. The check does not stop the test, so the COMMIT below is
            // still sent.
            EXPECT_LE(travas, 4096) << "locks held by the statement";
            admin.exec(QStringLiteral("COMMIT"));
        } catch (const testsupport::ErroSessao &e) {
            // The later steps and the closing checks depend on these rows, so a refused statement
            // ends the test.
            FAIL() << "the statement was refused: " << e.what();
        }
    }
    // The 20,000 titles are pending under their suppliers' new names, as their view shows them.
    EXPECT_EQ(admin.valor(QStringLiteral(
                  "SELECT count(*) FROM kavro_fin.aprovacao_pendente WHERE tipo = 'T' AND chave > 81000000"
                  " AND razao_social_fornecedor LIKE '% Ltda'")),
              QStringLiteral("20000"));
    // The rows of the table that the view does not have, together with the rows of the view that
    // the table does not have. EXCEPT ALL respects repeated rows, so a row stored twice is counted
    // too. Both sides select every column, so they must have the same columns in the same order,
    // and 0 means that the two agree in every value.
    EXPECT_EQ(admin.valor(QStringLiteral(
                  "SELECT count(*) FROM ((SELECT * FROM kavro_fin.aprovacao_pendente WHERE chave > 81000000"
                  "   EXCEPT ALL SELECT * FROM kavro_fin.v_aprovacao_titulo WHERE chave > 81000000 AND situacao_aprovacao = 'N')"
                  " UNION ALL (SELECT * FROM kavro_fin.v_aprovacao_titulo WHERE chave > 81000000 AND situacao_aprovacao = 'N'"
                  "   EXCEPT ALL SELECT * FROM kavro_fin.aprovacao_pendente WHERE chave > 81000000)) d")),
              QStringLiteral("0"));
    // Cost lines go before their titles and titles before their suppliers, so no row is deleted
    // while another of these still refers to it. The bound of 81000000 lies above the keys used by
    // the other tests here.
    admin.exec(QStringLiteral(
        "DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber > 81000000;"
        "DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_custo_titulo_pagar > 81000000;"
        "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar > 81000000;"
        "DELETE FROM kavro_mat.fornecedor WHERE codigo_fornecedor > 81000000"));
}

} // namespace
