/*
 * Answers the return readers' questions about item, transfer and tracking-code keys with at most
 * one SQL statement per kind, and starts a reader with those look-ups behind it.
 * ProcessarRetornoHost checks the window, the reader and the database, then ProcessarRetorno
 * builds the look-ups and the context and calls the reader's function. The reader's keys arrive in
 * find(), which sorts them by kind, binds them as arrays, and puts the rows back in the order of
 * the keys. LocalizaPagamento stands apart: it holds one prepared query that is run again for each
 * modality asked about.
 */
#include "payments/returns/ReturnDatabase.h"

#include "foundation/MensagensPeloHospedeiro.h"
#include "payments/returns/ReturnRecord.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QHash>

#include <algorithm>

namespace {

// The tag comment goes after the first keyword, as in every statement of the readers.
QString select(const ReturnStatements &statements)
{
    // The tag is a Latin-1 literal from the reader's ReturnStatements. The text returned ends
    // without a blank, so each caller's continuation must start with one.
    const QString tag = QString::fromLatin1(statements.tag);
    return tag.isEmpty() ? QStringLiteral("SELECT") : QStringLiteral("SELECT ") + tag;
}

// Keeps a database null apart from the number 0: a null column leaves the match's field empty
// instead of naming record 0.
std::optional<qint64> largeInt(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<qint64>(f.AsLargeInt());
}

} // namespace

// The database is held by reference and must outlive this object; the statements are copied,
// though the tag inside stays a pointer to the caller's text.
ReturnDatabaseLookups::ReturnDatabaseLookups(Database &database, const ReturnStatements &statements)
    : database_(database), statements_(statements)
{
}

ReturnDatabaseLookups::~ReturnDatabaseLookups() = default;

// Item and transfer numbers are integers (find() passes no other key), sent
// as runs of consecutive numbers: the items a return file names are mostly a
// batch's, numbered one after the other, so the server reads each run as one
// range of the primary key's index instead of probing it once per number.
QString ReturnDatabaseLookups::itemStatement(const ReturnStatements &statements)
{
    // The title column is added only when the reader asks for it, and find() reads it under the
    // same flag, so the two must change together. The test for null in the last line is needed
    // because in SQL a null retorno compared with 'O' is not true, and items with no return yet
    // would be left out.
    return select(statements) + QStringLiteral(R"( I.sequencial_item_pagamento AS CHAVE,)") +
           (statements.itemSelectsTitle ? QStringLiteral(R"(
       I.sequencial_titulo_pagar,
       I.id_titulo_pagar_modalidade)")
                                        : QStringLiteral(R"(
       I.id_titulo_pagar_modalidade)")) +
           QStringLiteral(R"(
  FROM UNNEST(:primeiros::numeric[], :ultimos::numeric[]) AS R (primeiro, ultimo)
  JOIN KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO I
    ON I.sequencial_item_pagamento BETWEEN R.primeiro AND R.ultimo
 WHERE I.retorno <> 'O' OR I.retorno IS NULL)");
}

QString ReturnDatabaseLookups::transferStatement(const ReturnStatements &statements)
{
    // The key is selected twice, once as CHAVE to pair the row with its number and once as the
    // value of the match, so a transfer that is found answers with its own number.
    return select(statements) + QStringLiteral(R"( T.id_item_pagamento_transf AS CHAVE,
       T.id_item_pagamento_transf
  FROM UNNEST(:primeiros::numeric[], :ultimos::numeric[]) AS R (primeiro, ultimo)
  JOIN KAVRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T
    ON T.id_item_pagamento_transf BETWEEN R.primeiro AND R.ultimo
 WHERE T.retorno <> 'O' OR T.retorno IS NULL)");
}

QString ReturnDatabaseLookups::trackingCodeStatement(const ReturnStatements &statements)
{
    // DISTINCT ON keeps the first row of each code in the ORDER BY, which must therefore begin
    // with the code. The second sort column decides which row that is: a code with modalities 7
    // and 3 answers 3.
    return select(statements) + QStringLiteral(R"( DISTINCT ON (M.codigo_rastreamento)
       M.codigo_rastreamento AS CHAVE,
       M.id_titulo_pagar_modalidade
  FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
 WHERE M.codigo_rastreamento = ANY (:chaves)
 ORDER BY M.codigo_rastreamento, M.id_titulo_pagar_modalidade)");
}

namespace {

// An item or transfer number as the integer it writes; none when it is not
// an integer (as decimal text without leading zeros) or has more than 18
// digits: the keys are numeric(10,0), so such a number names none.
std::optional<qint64> keyNumber(const QString &value)
{
    // The sign is not counted as a digit, so "-5" has one digit and "-" alone has none and is
    // refused below.
    const qsizetype digits = value.size() - (value.startsWith(u'-') ? 1 : 0);
    // Comparing with IntegerText refuses every other spelling of a number: "007" gives "7" and
    // "+5" gives "5", which differ from the key, and "12a" gives none. Eighteen digits always fit
    // in a qint64, so the conversion below cannot overflow.
    if (digits < 1 || digits > 18 || IntegerText(value) != value)
        return std::nullopt;
    return value.toLongLong();
}

// The numbers (sorted, each once) as runs of consecutive numbers, as the two
// array texts the statements bind: first and last number of each run.
std::pair<QString, QString> runs(const std::vector<qint64> &numbers)
{
    QString first = QStringLiteral("{"), last = QStringLiteral("{");
    // Each turn takes one whole run from i to j and goes on after it. The numbers 4, 5, 6, 9 give
    // first "{4,9}" and last "{6,9}": the run 4 to 6, then 9 alone as a run of one. Both texts get
    // one entry per run, so they stay equally long and UNNEST pairs them by position.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (i > 0) {
            first += u',';
            last += u',';
        }
        first += QString::number(numbers[i]);
        last += QString::number(numbers[j]);
        i = j + 1;
    }
    return {first + u'}', last + u'}'};
}

// What the server found for the numbers of one kind, by number.
using Found = std::vector<std::pair<qint64, ReturnMatch>>;

} // namespace

// Works in three steps: the keys are shared out by kind, each kind that has keys is asked for in
// one statement, and the answers are laid out by walking the keys again. The result has one entry
// for each key at the key's own index, so a repeated key gets its answer each time and a key not
// found gets an empty one.
std::vector<std::optional<ReturnMatch>> ReturnDatabaseLookups::find(const std::vector<ReturnKey> &keys)
{
    // Items and transfers by number; tracking codes by their text.
    std::vector<qint64> numbers[2];
    // Remembers the number read from each key, so the last loop need not convert it again;
    // tracking codes and keys that are no number stay empty.
    std::vector<std::optional<qint64>> numberOf(keys.size());
    QStringList codes;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const ReturnKey &key = keys[k];
        if (key.kind == ReturnKey::Kind::TrackingCode) {
            codes << key.value;
        } else if ((numberOf[k] = keyNumber(key.value))) {
            // The kind is used as an index into arrays of two, here and in found, so Item and
            // Transfer must keep the enum values 0 and 1.
            numbers[int(key.kind)].push_back(*numberOf[k]);
        }
    }

    Found found[2];
    for (const ReturnKey::Kind kind : {ReturnKey::Kind::Item, ReturnKey::Kind::Transfer}) {
        std::vector<qint64> &n = numbers[int(kind)];
        // A kind without keys costs no round trip, and its empty list in found is not consulted
        // for a number.
        if (n.empty())
            continue;
        std::sort(n.begin(), n.end());
        // unique() drops only neighbouring repeats, so the sort has to come first. runs() needs
        // each number once: 5, 5 would make two runs of 5, and the join would return that row
        // twice.
        n.erase(std::unique(n.begin(), n.end()), n.end());
        const auto [first, last] = runs(n);
        Query q(database_);
        q.SQL->SetText(kind == ReturnKey::Kind::Item ? itemStatement(statements_) : transferStatement(statements_));
        q.ParamByName(QStringLiteral("primeiros")).SetAsString(first);
        q.ParamByName(QStringLiteral("ultimos")).SetAsString(last);
        q.Open();
        const Field &chave = q.FieldByName(QStringLiteral("CHAVE"));
        // The title column exists in the result only if itemStatement() selected it, so it is
        // looked for under the same condition; a null pointer leaves the match's title empty.
        const Field *titulo = kind == ReturnKey::Kind::Item && statements_.itemSelectsTitle
                                  ? &q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
                                  : nullptr;
        const Field &valor = q.FieldByName(kind == ReturnKey::Kind::Item ? QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")
                                                                          : QStringLiteral("ID_ITEM_PAGAMENTO_TRANSF"));
        Found &f = found[int(kind)];
        f.reserve(std::size_t(q.RecordCount()));
        for (q.First(); !q.Eof(); q.Next()) {
            ReturnMatch match;
            if (kind == ReturnKey::Kind::Item) {
                if (titulo)
                    match.sequencialTituloPagar = largeInt(*titulo);
                match.idTituloPagarModalidade = largeInt(valor);
            } else {
                match.idItemPagamentoTransf = largeInt(valor);
            }
            f.emplace_back(chave.AsLargeInt(), match);
        }
        const auto byNumber = [](const auto &a, const auto &b) { return a.first < b.first; };
        // The statements have no ORDER BY, so the server may return rows in any order, while the
        // binary search below needs them by number. Rows that already come in order are spared the
        // sort.
        if (!std::is_sorted(f.begin(), f.end(), byNumber))
            std::sort(f.begin(), f.end(), byNumber);
    }

    QHash<QString, ReturnMatch> byCode;
    if (!codes.isEmpty()) {
        Query q(database_);
        q.SQL->SetText(trackingCodeStatement(statements_));
        // Codes are sent as they came, repeats included: ANY tests whether a row's code is in the
        // array, so a repeat adds no row.
        q.ParamByName(QStringLiteral("chaves")).SetAsStrings(codes);
        q.Open();
        const Field &chave = q.FieldByName(QStringLiteral("CHAVE"));
        const Field &modalidade = q.FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"));
        for (q.First(); !q.Eof(); q.Next()) {
            ReturnMatch match;
            match.idTituloPagarModalidade = largeInt(modalidade);
            // The statement gives one row per code, so no insert replaces an earlier one.
            byCode.insert(chave.AsString(), match);
        }
    }

    std::vector<std::optional<ReturnMatch>> matches;
    matches.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const ReturnKey &key = keys[k];
        if (key.kind == ReturnKey::Kind::TrackingCode) {
            // The text must match exactly: a code stored with other blanks or letter case than the
            // key's is not found here.
            const auto it = byCode.constFind(key.value);
            matches.push_back(it == byCode.constEnd() ? std::nullopt : std::optional<ReturnMatch>(*it));
        } else if (!numberOf[k]) {
            matches.push_back(std::nullopt);
        } else {
            const Found &f = found[int(key.kind)];
            const qint64 number = *numberOf[k];
            // lower_bound stops at the first number that is not smaller, which may be a larger
            // one: looking for 11 among 10 and 12 stops at 12. Hence the test for equality below.
            const auto it = std::lower_bound(f.begin(), f.end(), number,
                                             [](const auto &a, qint64 n) { return a.first < n; });
            matches.push_back(it != f.end() && it->first == number ? std::optional<ReturnMatch>(it->second)
                                                                   : std::nullopt);
        }
    }
    return matches;
}

LocalizaPagamento::LocalizaPagamento(Database &database) : query_(std::make_unique<Query>(database))
{
    // The text is set and prepared once here, and each call only binds a new value. The order
    // makes the answer definite when several items share a modality: the lowest item number comes
    // first.
    query_->SQL->SetText(QStringLiteral(R"(SELECT sequencial_item_pagamento
  FROM KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO
 WHERE id_titulo_pagar_modalidade = :id_titulo_pagar_modalidade
 ORDER BY sequencial_item_pagamento)"));
    query_->Prepare();
}

LocalizaPagamento::~LocalizaPagamento() = default;

std::optional<qint64> LocalizaPagamento::operator()(qint64 idTituloPagarModalidade)
{
    // The query is still open from the previous call, so it is closed before the parameter changes
    // and opened again to run with the new value.
    query_->Close();
    query_->ParamByName(QStringLiteral("id_titulo_pagar_modalidade")).SetAsLargeInt(idTituloPagarModalidade);
    query_->Open();
    if (query_->IsEmpty())
        return std::nullopt;
    // Only the first row is read; further items of the same modality are ignored.
    return largeInt(query_->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")));
}

void ProcessarRetorno(const ReturnReaderEntry &reader, Database &database, TF_Processar_Retorno &janela,
                      std::size_t lookupPiece)
{
    // Held for the whole reading and, being declared first, destroyed last, also when the reader
    // throws.
    const MensagensPeloHospedeiro mensagens(janela);
    ReturnDatabaseLookups lookups(database, reader.statements);
    ReturnContext context{janela, lookups, lookupPiece};
    reader.read(context);
}

void ProcessarRetornoHost(const char *exportacao, TF_Processar_Retorno **janela)
{
    // Both levels are tested: the address of the host's variable, and the window that the variable
    // holds.
    if (!janela || !*janela)
        throw Exception(QStringLiteral("A janela de retorno do sistema não foi informada."));
    const ReturnReaderEntry *reader = FindReturnReader(QString::fromLatin1(exportacao));
    if (!reader)
        throw Exception(QStringLiteral("Nenhum leitor de retorno para a exportação %1.").arg(QString::fromLatin1(exportacao)));
    // The database is found by name at each call, so nothing here keeps a connection between
    // readings.
    Database *database = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!database)
        throw Exception(QStringLiteral("O banco de dados Data_Base não está disponível."));
    ProcessarRetorno(*reader, *database, **janela);
}
