#include "payments/returns/ReturnDatabase.h"

#include "foundation/MensagensPeloHospedeiro.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <libpq-fe.h>

namespace {

// The tag comment goes after the first keyword, as in every statement of the readers.
QString select(const ReturnStatements &statements)
{
    const QString tag = QString::fromLatin1(statements.tag);
    return tag.isEmpty() ? QStringLiteral("SELECT") : QStringLiteral("SELECT ") + tag;
}

std::optional<qint64> largeInt(Query &query, const char *field)
{
    const Field &f = query.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? std::nullopt : std::optional<qint64>(f.AsLargeInt());
}

} // namespace

ReturnDatabaseLookups::ReturnDatabaseLookups(Database &database, const ReturnStatements &statements)
    : database_(database), statements_(statements)
{
}

ReturnDatabaseLookups::~ReturnDatabaseLookups() = default;

QString ReturnDatabaseLookups::itemStatement(const ReturnStatements &statements)
{
    return select(statements) + (statements.itemSelectsTitle ? QStringLiteral(R"(
       sequencial_titulo_pagar,
       id_titulo_pagar_modalidade)")
                                                               : QStringLiteral(R"(
       id_titulo_pagar_modalidade)")) +
           QStringLiteral(R"(
  FROM KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO
 WHERE sequencial_item_pagamento = :sequencial
   AND (retorno <> 'O' OR retorno IS NULL)
 LIMIT 1)");
}

QString ReturnDatabaseLookups::transferStatement(const ReturnStatements &statements)
{
    return select(statements) + QStringLiteral(R"(
       id_item_pagamento_transf
  FROM KAVRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA
 WHERE id_item_pagamento_transf = :sequencial
   AND (retorno <> 'O' OR retorno IS NULL)
 LIMIT 1)");
}

QString ReturnDatabaseLookups::trackingCodeStatement(const ReturnStatements &statements)
{
    return select(statements) + QStringLiteral(R"(
       id_titulo_pagar_modalidade
  FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE
 WHERE codigo_rastreamento = :codigo_rastreamento
 ORDER BY id_titulo_pagar_modalidade
 LIMIT 1)");
}

Query &ReturnDatabaseLookups::prepared(std::unique_ptr<Query> &query, const QString &text)
{
    if (!query) {
        query = std::make_unique<Query>(database_);
        query->SQL->SetText(text);
        query->Prepare();
    }
    query->Close();
    return *query;
}

bool ReturnDatabaseLookups::found(Query &query, const QString &parameter, const QString &value)
{
    try {
        query.ParamByName(parameter).SetAsString(value);
        query.Open();
        return !query.IsEmpty();
    } catch (const EDatabaseError &) {
        pg_conn *conn = database_.Handle();
        if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) == PQTRANS_INERROR)
            throw;
        return false;
    }
}

std::optional<ReturnMatch> ReturnDatabaseLookups::item(const QString &sequencial)
{
    Query &q = prepared(item_, itemStatement(statements_));
    if (!found(q, QStringLiteral("sequencial"), sequencial))
        return std::nullopt;
    ReturnMatch match;
    if (statements_.itemSelectsTitle)
        match.sequencialTituloPagar = largeInt(q, "SEQUENCIAL_TITULO_PAGAR");
    match.idTituloPagarModalidade = largeInt(q, "ID_TITULO_PAGAR_MODALIDADE");
    return match;
}

std::optional<ReturnMatch> ReturnDatabaseLookups::transfer(const QString &sequencial)
{
    Query &q = prepared(transfer_, transferStatement(statements_));
    if (!found(q, QStringLiteral("sequencial"), sequencial))
        return std::nullopt;
    ReturnMatch match;
    match.idItemPagamentoTransf = largeInt(q, "ID_ITEM_PAGAMENTO_TRANSF");
    return match;
}

std::optional<ReturnMatch> ReturnDatabaseLookups::trackingCode(const QString &codigoRastreamento)
{
    Query &q = prepared(tracking_, trackingCodeStatement(statements_));
    if (!found(q, QStringLiteral("codigo_rastreamento"), codigoRastreamento))
        return std::nullopt;
    ReturnMatch match;
    match.idTituloPagarModalidade = largeInt(q, "ID_TITULO_PAGAR_MODALIDADE");
    return match;
}

LocalizaPagamento::LocalizaPagamento(Database &database) : query_(std::make_unique<Query>(database))
{
    query_->SQL->SetText(QStringLiteral(R"(SELECT sequencial_item_pagamento
  FROM KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO
 WHERE id_titulo_pagar_modalidade = :id_titulo_pagar_modalidade
 ORDER BY sequencial_item_pagamento)"));
    query_->Prepare();
}

LocalizaPagamento::~LocalizaPagamento() = default;

std::optional<qint64> LocalizaPagamento::operator()(qint64 idTituloPagarModalidade)
{
    query_->Close();
    query_->ParamByName(QStringLiteral("id_titulo_pagar_modalidade")).SetAsLargeInt(idTituloPagarModalidade);
    query_->Open();
    if (query_->IsEmpty())
        return std::nullopt;
    return largeInt(*query_, "SEQUENCIAL_ITEM_PAGAMENTO");
}

void ProcessarRetorno(const ReturnReaderEntry &reader, Database &database, TF_Processar_Retorno &janela)
{
    const MensagensPeloHospedeiro mensagens(janela);
    ReturnDatabaseLookups lookups(database, reader.statements);
    ReturnContext context{janela, lookups};
    reader.read(context);
}

void ProcessarRetornoHost(const char *exportacao, TF_Processar_Retorno **janela)
{
    if (!janela || !*janela)
        throw Exception(QStringLiteral("A janela de retorno do sistema não foi informada."));
    const ReturnReaderEntry *reader = FindReturnReader(QString::fromLatin1(exportacao));
    if (!reader)
        throw Exception(QStringLiteral("Nenhum leitor de retorno para a exportação %1.").arg(QString::fromLatin1(exportacao)));
    Database *database = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!database)
        throw Exception(QStringLiteral("O banco de dados Data_Base não está disponível."));
    ProcessarRetorno(*reader, *database, **janela);
}
