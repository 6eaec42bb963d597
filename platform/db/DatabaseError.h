#pragma once

#include "platform/types/Exception.h"

#include <QString>

// Misuse of a dataset or a database (a field that does not exist, a dataset not
// in edit mode, a parameter without a value ...). The message is the Portuguese
// text the user sees.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// An error the database server (or the connection to it) reported. message() is
// the server's own primary message, which the error window hands to the server's
// translation routine; the rest is the technical detail the error window offers
// under "Copiar informações técnicas".
class EDBEngineError : public EDatabaseError
{
public:
    struct Details
    {
        QString sqlState;       // five-character SQLSTATE ("23505"; "08006" for a lost connection)
        QString detail;         // the server's DETAIL line, if any
        QString hint;           // the server's HINT line, if any
        QString constraintName; // the violated constraint, if any
        QString tableName;      // schema-less table name, if the server gave one
        QString columnName;     // column name, if the server gave one
        QString statement;      // the SQL text that was sent (never the parameter values)
    };

    EDBEngineError(const QString &message, Details details)
        : EDatabaseError(message), details_(std::move(details))
    {
    }

    const QString &sqlState() const { return details_.sqlState; }
    const QString &constraintName() const { return details_.constraintName; }
    const Details &details() const { return details_; }
    // Everything above on separate lines, for the technical text of the error window.
    QString technicalText() const;

private:
    Details details_;
};
