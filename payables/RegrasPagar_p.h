#pragma once

// The statement helpers that the payables rules (TituloPagarRegras,
// TituloPagarDetalheRegras, CustoTituloPagarRegras) share. Private to
// payables/: only their .cpp files include it.

#include "platform/db/Query.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace RegrasPagar {

// Named binds of a statement.
using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// A statement on Data_Base, opened with its binds.
inline std::unique_ptr<Query> abre(const char *sql, Binds binds)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q->ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q->Open();
    return q;
}

// The first column of the first row of a statement on Data_Base; null without rows.
inline Variant valor(const char *sql, Binds binds)
{
    const auto q = abre(sql, binds);
    return q->IsEmpty() ? Variant() : q->Fields(0).Value();
}

inline Field &campo(const DataSet &T, const char *nome) { return T.FieldByName(QString::fromLatin1(nome)); }

} // namespace RegrasPagar
