#pragma once

#include "platform/db/Query.h"

#include <memory>

// A report's dataset on Data_Base with its statement, not yet open.
inline std::unique_ptr<Query> ConsultaRelatorio(const char *sql)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}
