#pragma once

// A statement of the returns process on the library's database (Data_Base)
// run with its binds (name, value), its first row kept.

#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

namespace ConsultaDevolucao {

struct Consulta {
    Query q{QStringLiteral("Data_Base")};
    Consulta(const char *Sql, std::initializer_list<std::pair<const char *, Variant>> Binds)
    {
        q.SQL.SetText(QString::fromUtf8(Sql));
        for (const auto &[nome, valor] : Binds)
            q.ParamByName(QLatin1String(nome)).SetValue(valor);
        q.Open();
    }
    bool vazia() const { return q.IsEmpty(); }
    double numero(int coluna = 0) { return q.IsEmpty() ? 0 : q.Fields(coluna).AsFloat(); }
    Variant valor(const char *coluna) { return q.IsEmpty() ? Variant() : q.FieldByName(QLatin1String(coluna)).Value(); }
};

} // namespace ConsultaDevolucao
