/*
 * Runs the remittance's statements on the host's connection and returns what they find as detached
 * text records. A query method opens its own Query, binds keys that arrive as text and copies rows
 * through RegistroAtual, so no result depends on an open cursor. Numbering depends on order:
 * comNumeracaoExclusiva opens a transaction, takes the payment date's lock, runs the caller's body
 * and commits, which frees the lock. envioGravado, envioAssentado and envioAposFalha read the same
 * batch row, but differ in how they deal with another session that may still be writing it.
 */
#include "payments/remittance/RemessaBanco.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

// Statements of the run (program 7863).
const char *const SqlNovaExecucao = R"(SELECT /*PRG #7863*/ NEXTVAL('KAVRO_FIN.SEQ_EXECUCAO_REMESSA') AS EXECUCAO)";

// ID_LOG is not among the inserted columns, yet SqlLog sorts by it, so the order of the findings
// rests on the value the table gives it.
const char *const SqlGravaLog = R"(INSERT /*PRG #7863*/ INTO KAVRO_FIN.LOG_REMESSA_PAGFOR
       (ID_EXECUCAO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, OBSERVACAO, ID_ITEM_PAGAMENTO_TRANSF)
VALUES (:EXECUCAO, :SEQUENCIAL, :CODIGO, :MENSAGEM, :TRANSFERENCIA))";

// The batch's titles and suppliers are read in one statement each, the keys
// bound as one list.
const char *const SqlTitulosLiquidados = R"(SELECT /*PRG #7863*/ SEQUENCIAL_TITULO_PAGAR
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = ANY (STRING_TO_ARRAY(:sequenciais, ',')::NUMERIC[])
   AND DATA_BAIXA IS NOT NULL)";

// The list '10,25' becomes the array {10,25}. An empty list becomes an empty array and matches no
// row, while a key that is not a number makes the cast, and so the whole statement, fail.
const char *const SqlTiposPessoa = R"(SELECT /*PRG #7863*/ CODIGO_FORNECEDOR,
       TIPO_PESSOA
  FROM KAVRO_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = ANY (STRING_TO_ARRAY(:codigos, ',')::NUMERIC[]))";

const char *const SqlValidarCnpjCpf = R"(SELECT /*PRG #7863*/ VALIDAR_CNPJ_CPF FROM KAVRO.CONFIG_KAVRO)";

// The left joins keep a finding even when its title or transfer item has no matching row. The
// title's own number wins, and DOCUMENTO of the transfer item stands in when there is none.
const char *const SqlLog = R"(SELECT /*PRG #7863*/ L.SEQUENCIAL_TITULO_PAGAR,
       COALESCE(T.NUMERO_TITULO, X.DOCUMENTO) AS NUMERO_TITULO,
       L.CODIGO_FORNECEDOR,
       F.RAZAO_SOCIAL,
       L.OBSERVACAO
  FROM KAVRO_FIN.LOG_REMESSA_PAGFOR L
  LEFT JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR
  LEFT JOIN KAVRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA X ON X.ID_ITEM_PAGAMENTO_TRANSF = L.ID_ITEM_PAGAMENTO_TRANSF
  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
 WHERE L.ID_EXECUCAO = :EXECUCAO
 ORDER BY L.ID_LOG)";

const char *const SqlRemessa = R"(SELECT /*PRG #7863*/ KAVRO_FIN.NUMERO_REMESSA_PAGAMENTO(:data) AS REMESSA)";

// The remittance numbers of a payment date are taken over every batch of that
// date, whatever its company or account: one lock per date (the program's
// number and the date as yyyymmdd), held until the transaction ends.
const char *const SqlNumeracaoExclusiva = R"(SELECT /*PRG #7863*/ PG_ADVISORY_XACT_LOCK(7863, :dia))";

// The same lock without waiting: false while another session holds it.
const char *const SqlNumeracaoLivre = R"(SELECT /*PRG #7863*/ PG_TRY_ADVISORY_XACT_LOCK(7863, :dia) AS LIVRE)";

// How long the question after a failed commit waits for the date's lock: the
// failed run's server session ends its transaction as soon as it learns that
// its client is gone.
const char *const SqlEsperaLimitada = R"(SET /*PRG #7863*/ LOCAL LOCK_TIMEOUT = '20s')";

// DATA_PAGAMENTO is here for envioAssentado, which derives the lock's key from it; EnvioDe uses
// the other three columns.
const char *const SqlEnvio = R"(SELECT /*PRG #7863*/ SITUACAO,
       NOME_ARQUIVO,
       ARQUIVO_REMESSA,
       DATA_PAGAMENTO
  FROM KAVRO_FIN.PAGAMENTO_ELETRONICO
 WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento)";

// The increment is done inside the statement, so no other session can slip in between a read and a
// write of the counter. A null counter counts as 0 and becomes 1.
const char *const SqlContador = R"(UPDATE /*PRG #7863*/ KAVRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO
   SET SEQUENCIAL_PAGA_ELETRONICO = COALESCE(SEQUENCIAL_PAGA_ELETRONICO, 0) + 1
 WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL)";

const char *const SqlNomeArquivo = R"(UPDATE /*PRG #7863*/ KAVRO_FIN.PAGAMENTO_ELETRONICO
   SET NOME_ARQUIVO = :nome_arquivo_puro,
       ARQUIVO_REMESSA = :arquivo
 WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento)";

const char *const SqlSituacao = R"(UPDATE /*PRG #7863*/ KAVRO_FIN.PAGAMENTO_ELETRONICO
   SET SITUACAO = 'E'
 WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento)";

const char *const SqlPagamento = R"(SELECT /*PRG #7863*/ P.*
  FROM KAVRO_FIN.V_PAGAMENTO_ELETRONICO P
 WHERE P.SEQUENCIAL_PAGAMENTO = :sequencial_pagamento)";

const char *const SqlParametro = R"(SELECT /*PRG #7863*/ P.*
  FROM KAVRO_FIN.V_PARAMETRO_REMESSA_PAGAMENTO P
 WHERE P.SEQUENCIAL_CONTA_CORRENTE = :sequencial)";

void Texto(Query &q, const char *sql)
{
    q.SQL.SetText(QString::fromUtf8(sql));
}

// The key of a payment date's lock: the date as yyyymmdd.
int ChaveDoDia(DateTime dataPagamento)
{
    // For 5 March 2024 the sum is 20240000 + 300 + 5 = 20240305. The time of day is dropped, so
    // all batches of one date meet on the same key.
    const QDate dia = dataPagamento.toQDate();
    return dia.year() * 10000 + dia.month() * 100 + dia.day();
}

// Waits until the date's lock is free. It must be called inside an open transaction, because the
// lock belongs to the transaction and would otherwise be gone as soon as the statement ends.
void TravaDia(Database &base, DateTime dataPagamento)
{
    Query q(base);
    Texto(q, SqlNumeracaoExclusiva);
    q.ParamByName(u"dia"_qs).SetAsInteger(ChaveDoDia(dataPagamento));
    q.Open();
}

// The batch's row; none when it is gone.
std::optional<RegistroDados> LinhaDoEnvio(Database &base, const QString &sequencialPagamento)
{
    Query q(base);
    Texto(q, SqlEnvio);
    q.ParamByName(u"sequencial_pagamento"_qs).SetAsFloat(sequencialPagamento.toDouble());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return RegistroAtual(q);
}

// A missing batch becomes a default EnvioGravado, so the callers get a value to compare and not an
// error.
EnvioGravado EnvioDe(const std::optional<RegistroDados> &linha)
{
    if (!linha)
        return {};
    return {linha->texto(u"SITUACAO"_qs), linha->texto(u"NOME_ARQUIVO"_qs), linha->texto(u"ARQUIVO_REMESSA"_qs)};
}

// Rewinds and reads to the end, so the query is left at Eof and the returned rows stay valid after
// it is destroyed.
std::vector<RegistroDados> Linhas(Query &q)
{
    std::vector<RegistroDados> linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas.push_back(RegistroAtual(q));
    return linhas;
}

} // namespace

RegistroDados RegistroAtual(const DataSet &dados)
{
    RegistroDados r;
    for (int i = 0; i < dados.FieldCount(); ++i) {
        const Field &f = dados.Fields(i);
        // Skipping the column keeps a null apart from an empty text, which the default branch does
        // store; the grouping into lotes asks isNull of FINALIDADE_DOC.
        if (f.IsNull())
            continue;
        switch (f.DataType()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            r.set(f.FieldName(), QString::number(f.AsLargeInt()));
            break;
        // A key held in a NUMERIC column also takes this path, so its text is the one Currency
        // produces. Sets and hashes keyed by such text match only when the caller's keys are
        // written the same way.
        case FieldType::Float:
        case FieldType::Numeric:
        case FieldType::Currency:
            r.set(f.FieldName(), f.AsCurrency().toString());
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            r.set(f.FieldName(), f.AsDateTime().toQDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
            break;
        default:
            r.set(f.FieldName(), f.AsString());
        }
    }
    return r;
}

// No statement runs here; the first call that needs rows runs it. The connection is kept by
// reference and must outlive this object, while the batch's row is needed only during
// construction.
FonteItensBanco::FonteItensBanco(Database &base, QString sqlArquivo, const RegistroDados &pagamento)
    : base_(base), sqlArquivo_(std::move(sqlArquivo)),
      sequencialPagamento_(pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs)),
      dataPagamento_(pagamento.data(u"DATA_PAGAMENTO"_qs))
{
}

FonteItensMemoria &FonteItensBanco::lidos()
{
    // A batch without items is remembered too, so the statement is not repeated for it. If the
    // query throws, lidos_ stays empty and the next call tries again. Later changes in the
    // database are seen only by a new object.
    if (!lidos_) {
        Query q(base_);
        q.SQL.SetText(sqlArquivo_);
        q.ParamByName(u"SEQUENCIAL_PAGAMENTO"_qs).SetAsFloat(sequencialPagamento_.toDouble());
        q.ParamByName(u"DATA_PAGAMENTO"_qs).SetAsDate(dataPagamento_);
        q.Open();
        lidos_.emplace(Linhas(q));
    }
    return *lidos_;
}

std::vector<RegistroDados> FonteItensBanco::itens()
{
    return lidos().itens();
}

std::vector<RegistroDados> FonteItensBanco::itensDoLote(const LoteRemessa &lote)
{
    return lidos().itensDoLote(lote);
}

std::vector<LoteRemessa> FonteItensBanco::lotes()
{
    return lidos().lotes();
}

// NEXTVAL gives concurrent runs different numbers and is not undone by a rollback, so the numbers
// may have gaps.
qint64 BaseRemessaBanco::novaExecucao()
{
    Query q(base_);
    Texto(q, SqlNovaExecucao);
    q.Open();
    return q.FieldByName(u"EXECUCAO"_qs).AsLargeInt();
}

void BaseRemessaBanco::gravaLog(qint64 execucao, const QString &mensagem, const QString &sequencialTitulo,
                                const QString &codigoFornecedor, const QString &itemTransferencia)
{
    Query q(base_);
    Texto(q, SqlGravaLog);
    q.ParamByName(u"EXECUCAO"_qs).SetAsLargeInt(execucao);
    // The title's key is bound directly, so an empty one is stored as 0, whereas the two keys
    // below become null.
    q.ParamByName(u"SEQUENCIAL"_qs).SetAsFloat(sequencialTitulo.toDouble());
    // An empty key is stored as null.
    const auto chave = [&q](const QString &parametro, const QString &valor) {
        if (valor.isEmpty())
            q.ParamByName(parametro).SetAsFloat(0).Clear();
        else
            q.ParamByName(parametro).SetAsFloat(valor.toDouble());
    };
    chave(u"CODIGO"_qs, codigoFornecedor);
    chave(u"TRANSFERENCIA"_qs, itemTransferencia);
    q.ParamByName(u"MENSAGEM"_qs).SetAsString(mensagem);
    q.ExecSQL();
}

// The answer is given by presence: a key is in the set when its title has a DATA_BAIXA. An open
// title and a key without a row are both simply absent.
QSet<QString> BaseRemessaBanco::titulosLiquidados(const QStringList &sequenciaisTitulo)
{
    Query q(base_);
    Texto(q, SqlTitulosLiquidados);
    q.ParamByName(u"sequenciais"_qs).SetAsString(sequenciaisTitulo.join(u','));
    q.Open();
    QSet<QString> liquidados;
    for (const RegistroDados &r : Linhas(q))
        liquidados.insert(r.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs));
    return liquidados;
}

// A supplier without a row has no entry in the result, so callers must allow for a missing key.
QHash<QString, QString> BaseRemessaBanco::tiposPessoa(const QStringList &codigosFornecedor)
{
    Query q(base_);
    Texto(q, SqlTiposPessoa);
    q.ParamByName(u"codigos"_qs).SetAsString(codigosFornecedor.join(u','));
    q.Open();
    QHash<QString, QString> tipos;
    for (const RegistroDados &r : Linhas(q))
        tipos.insert(r.texto(u"CODIGO_FORNECEDOR"_qs), r.texto(u"TIPO_PESSOA"_qs));
    return tipos;
}

int BaseRemessaBanco::validarCnpjCpf()
{
    Query q(base_);
    Texto(q, SqlValidarCnpjCpf);
    q.Open();
    // A configuration table without rows and a null setting both count as 0.
    if (q.IsEmpty() || q.FieldByName(u"VALIDAR_CNPJ_CPF"_qs).IsNull())
        return 0;
    return q.FieldByName(u"VALIDAR_CNPJ_CPF"_qs).AsInteger();
}

std::vector<RegistroDados> BaseRemessaBanco::logDaExecucao(qint64 execucao)
{
    Query q(base_);
    Texto(q, SqlLog);
    q.ParamByName(u"EXECUCAO"_qs).SetAsLargeInt(execucao);
    q.Open();
    return Linhas(q);
}

// Nothing here reserves the number. Call it from the body given to comNumeracaoExclusiva for the
// same date, or two batches of that date could read the same one.
int BaseRemessaBanco::numeroRemessa(DateTime dataPagamento)
{
    Query q(base_);
    Texto(q, SqlRemessa);
    q.ParamByName(u"data"_qs).SetAsDate(dataPagamento);
    q.Open();
    return q.FieldByName(u"REMESSA"_qs).AsInteger();
}

void BaseRemessaBanco::comNumeracaoExclusiva(DateTime dataPagamento, const std::function<void()> &corpo)
{
    ScopedTransaction transacao(base_);
    // The lock comes before the body so that whatever the body reads already includes the commit
    // of the run it waited for. If the body throws, Commit is not reached.
    TravaDia(base_, dataPagamento);
    corpo();
    transacao.Commit();
}

EnvioGravado BaseRemessaBanco::envioGravado(const QString &sequencialPagamento)
{
    return EnvioDe(LinhaDoEnvio(base_, sequencialPagamento));
}

// An empty optional means that another session holds the date's lock, so the batch's state may
// still change. A batch that is gone gives a default EnvioGravado, which is a settled answer.
std::optional<EnvioGravado> BaseRemessaBanco::envioAssentado(const QString &sequencialPagamento)
{
    const std::optional<RegistroDados> linha = LinhaDoEnvio(base_, sequencialPagamento);
    if (!linha)
        return EnvioGravado();
    Query q(base_);
    Texto(q, SqlNumeracaoLivre);
    // The first reading is needed only to learn the payment date, since the lock's key is made
    // from it.
    q.ParamByName(u"dia"_qs).SetAsInteger(ChaveDoDia(linha->data(u"DATA_PAGAMENTO"_qs)));
    q.Open();
    if (!q.FieldByName(u"LIVRE"_qs).AsBoolean())
        return std::nullopt;
    // Read again now that the lock is held: the first reading may predate a
    // commit that released it.
    return envioGravado(sequencialPagamento);
}

// Settles whether a commit that reported failure took effect after all. It uses a second
// connection, waits there for the date's lock and then reads the row. The caller supplies the
// date, so the lock can be taken before the only reading. An empty optional means the outcome is
// unknown, not that the batch was left unsent.
std::optional<EnvioGravado> BaseRemessaBanco::envioAposFalha(const QString &sequencialPagamento,
                                                            DateTime dataPagamento)
{
    try {
        Database outra;
        outra.OpenLike(base_);
        ScopedTransaction transacao(outra);
        // SET LOCAL lasts until the transaction ends, so it has to come after the transaction
        // opens and before the lock is requested.
        outra.ExecuteDirect(QString::fromUtf8(SqlEsperaLimitada));
        TravaDia(outra, dataPagamento);
        return EnvioDe(LinhaDoEnvio(outra, sequencialPagamento));
    } catch (const Exception &) {
        return std::nullopt;
    }
}

// The three updates open no transaction of their own; they stand or fall together only inside the
// caller's, such as the one of comNumeracaoExclusiva. Repeating the call rewrites the same batch
// values but advances the account's counter again.
void BaseRemessaBanco::marcaEnviado(const QString &sequencialPagamento, const QString &sequencialContaCorrente,
                                    const QString &nomeArquivo, const QString &arquivo)
{
    {
        Query q(base_);
        Texto(q, SqlContador);
        q.ParamByName(u"SEQUENCIAL"_qs).SetAsFloat(sequencialContaCorrente.toDouble());
        q.ExecSQL();
    }
    {
        Query q(base_);
        Texto(q, SqlNomeArquivo);
        q.ParamByName(u"nome_arquivo_puro"_qs).SetAsString(nomeArquivo);
        q.ParamByName(u"arquivo"_qs).SetAsString(arquivo);
        q.ParamByName(u"sequencial_pagamento"_qs).SetAsFloat(sequencialPagamento.toDouble());
        q.ExecSQL();
    }
    {
        Query q(base_);
        Texto(q, SqlSituacao);
        q.ParamByName(u"sequencial_pagamento"_qs).SetAsFloat(sequencialPagamento.toDouble());
        q.ExecSQL();
    }
}

RegistroDados PagamentoEletronico(Database &base, const QString &sequencialPagamento)
{
    Query q(base);
    Texto(q, SqlPagamento);
    q.ParamByName(u"sequencial_pagamento"_qs).SetAsFloat(sequencialPagamento.toDouble());
    q.Open();
    // A batch that is not found stops the run with an exception, whereas ParametroPagamento leaves
    // an account without parameters for its caller to handle.
    if (q.IsEmpty())
        throw Exception(u"Pagamento eletrônico %1 não encontrado!"_qs.arg(sequencialPagamento));
    return RegistroAtual(q);
}

std::optional<RegistroDados> ParametroPagamento(Database &base, const QString &sequencialContaCorrente)
{
    Query q(base);
    Texto(q, SqlParametro);
    q.ParamByName(u"sequencial"_qs).SetAsFloat(sequencialContaCorrente.toDouble());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return RegistroAtual(q);
}
