#pragma once

// Short statements of the rules without windows: a statement on the
// library's database (Data_Base) opened with its named binds, and its first
// value.
//
//     const Variant ativo = ValorSQL("SELECT ATIVO FROM KAVRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :codigo",
//                                    {{"codigo", codigo}});

#include "platform/db/Query.h"

#include <initializer_list>
#include <memory>
#include <utility>

using BindsSQL = std::initializer_list<std::pair<const char *, Variant>>;

inline std::unique_ptr<Query> AbreSQL(const QString &Sql, BindsSQL Binds)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(Sql);
    for (const auto &[nome, v] : Binds)
        q->ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q->Open();
    return q;
}

inline std::unique_ptr<Query> AbreSQL(const char *Sql, BindsSQL Binds) { return AbreSQL(QString::fromUtf8(Sql), Binds); }

// The first column of the first row; null without rows.
inline Variant ValorSQL(const char *Sql, BindsSQL Binds)
{
    const auto q = AbreSQL(Sql, Binds);
    return q->IsEmpty() ? Variant() : q->Fields(0).Value();
}
