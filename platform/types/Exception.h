#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The product's error: carries the Portuguese text the user sees. what() gives
// the same text in UTF-8 for logs and for code that only knows std::exception.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The silent cancellation: unwinds to the caller's entry point, and nobody shows
// a message for it.
class Abort : public Exception
{
public:
    Abort();
};

// Text that a conversion (number, amount, date) could not read.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
