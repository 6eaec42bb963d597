#include "payments/returns/ReturnDatabase.h"

#include "foundation/MensagensPeloHospedeiro.h"
#include "payments/returns/ReturnRecord.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QHash>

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

// Item and transfer numbers are integers (find() passes no other key) and are
// compared as numbers, so the primary keys' indexes serve the look-up.
QString ReturnDatabaseLookups::itemStatement(const ReturnStatements &statements)
{
    return select(statements) + QStringLiteral(R"( I.sequencial_item_pagamento::text AS CHAVE,)") +
           (statements.itemSelectsTitle ? QStringLiteral(R"(
       I.sequencial_titulo_pagar,
       I.id_titulo_pagar_modalidade)")
                                        : QStringLiteral(R"(
       I.id_titulo_pagar_modalidade)")) +
           QStringLiteral(R"(
  FROM KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO I
 WHERE I.sequencial_item_pagamento = ANY (:chaves::numeric[])
   AND (I.retorno <> 'O' OR I.retorno IS NULL))");
}

QString ReturnDatabaseLookups::transferStatement(const ReturnStatements &statements)
{
    return select(statements) + QStringLiteral(R"( T.id_item_pagamento_transf::text AS CHAVE,
       T.id_item_pagamento_transf
  FROM KAVRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T
 WHERE T.id_item_pagamento_transf = ANY (:chaves::numeric[])
   AND (T.retorno <> 'O' OR T.retorno IS NULL))");
}

QString ReturnDatabaseLookups::trackingCodeStatement(const ReturnStatements &statements)
{
    return select(statements) + QStringLiteral(R"( DISTINCT ON (M.codigo_rastreamento)
       M.codigo_rastreamento AS CHAVE,
       M.id_titulo_pagar_modalidade
  FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
 WHERE M.codigo_rastreamento = ANY (:chaves)
 ORDER BY M.codigo_rastreamento, M.id_titulo_pagar_modalidade)");
}

std::vector<std::optional<ReturnMatch>> ReturnDatabaseLookups::find(const std::vector<ReturnKey> &keys)
{
    struct Kind {
        ReturnKey::Kind kind;
        QString statement;
        QStringList values;
        QHash<QString, ReturnMatch> found;
    };
    Kind kinds[] = {{ReturnKey::Kind::Item, itemStatement(statements_), {}, {}},
                    {ReturnKey::Kind::Transfer, transferStatement(statements_), {}, {}},
                    {ReturnKey::Kind::TrackingCode, trackingCodeStatement(statements_), {}, {}}};
    for (const ReturnKey &key : keys) {
        // A number that is not an integer names no item or transfer.
        if (key.kind != ReturnKey::Kind::TrackingCode && IntegerText(key.value) != key.value)
            continue;
        kinds[int(key.kind)].values << key.value;
    }

    for (Kind &k : kinds) {
        if (k.values.isEmpty())
            continue;
        Query q(database_);
        q.SQL->SetText(k.statement);
        q.ParamByName(QStringLiteral("chaves")).SetAsStrings(k.values);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            ReturnMatch match;
            switch (k.kind) {
            case ReturnKey::Kind::Item:
                if (statements_.itemSelectsTitle)
                    match.sequencialTituloPagar = largeInt(q, "SEQUENCIAL_TITULO_PAGAR");
                match.idTituloPagarModalidade = largeInt(q, "ID_TITULO_PAGAR_MODALIDADE");
                break;
            case ReturnKey::Kind::Transfer:
                match.idItemPagamentoTransf = largeInt(q, "ID_ITEM_PAGAMENTO_TRANSF");
                break;
            case ReturnKey::Kind::TrackingCode:
                match.idTituloPagarModalidade = largeInt(q, "ID_TITULO_PAGAR_MODALIDADE");
                break;
            }
            k.found.insert(q.FieldByName(QStringLiteral("CHAVE")).AsString(), match);
        }
    }

    std::vector<std::optional<ReturnMatch>> matches;
    matches.reserve(keys.size());
    for (const ReturnKey &key : keys) {
        const QHash<QString, ReturnMatch> &found = kinds[int(key.kind)].found;
        const auto it = found.constFind(key.value);
        matches.push_back(it == found.constEnd() ? std::nullopt : std::optional<ReturnMatch>(*it));
    }
    return matches;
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
