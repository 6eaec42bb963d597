#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <variant>

// One value of a field or a parameter, with null: what a column of the database
// can hold. Product code reads it through the conversions below, which follow the
// original platform's rules so that texts come out as the product always wrote
// them:
//   - numbers as text use the decimal comma and no thousands separator
//     ("1234,5"; whole numbers "1234"; floats with 15 significant digits);
//   - dates as text are "dd/mm/yyyy", date and time "dd/mm/yyyy hh:nn:ss" (a
//     date without time of day shows the date only, a time alone "hh:nn:ss");
//   - booleans as text are "True" / "False";
//   - null converts to 0, "", false, the zero date and empty bytes.
// A text that cannot be read as the asked type throws EConvertError.
//
// `Numeric` keeps a database numeric exactly, as its decimal text ("12.345678"),
// so that a value read from a numeric column and written back loses nothing.
class Variant
{
public:
    enum class Type { Null, Integer, Float, Numeric, Currency, String, DateTime, Boolean, Bytes };

    Variant() = default; // null
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Variant(T v) : v_(std::int64_t(v))
    {
    }
    Variant(double v) : v_(v) {}
    Variant(::Currency v) : v_(v) {}
    Variant(const QString &v) : v_(v) {}
    Variant(QString &&v) : v_(std::move(v)) {}
    Variant(const char *v) : v_(QString::fromUtf8(v)) {}
    Variant(::DateTime v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(const QByteArray &v) : v_(v) {}

    // An exact decimal in the database's text form: optional '-', digits, optional
    // '.' and decimals (also "NaN"). The text is not checked here.
    static Variant numeric(const QString &text);

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    // The text or the bytes held, without a copy; nullptr for a value of
    // another kind.
    const QString *stringValue() const { return std::get_if<QString>(&v_); }
    const QByteArray *bytesValue() const { return std::get_if<QByteArray>(&v_); }

    QString toString() const;
    std::int64_t toInt64() const; // floats and decimals round half to even
    int toInt() const;            // the same, checked to fit 32 bits
    double toDouble() const;
    ::Currency toCurrency() const; // exact up to four decimals
    ::DateTime toDateTime() const;
    bool toBool() const;
    QByteArray toBytes() const; // text as UTF-8

    // Same type and same value (null equals null).
    friend bool operator==(const Variant &a, const Variant &b) { return a.v_ == b.v_; }

    // The decimal text of a numeric value ('.' separator) for numbers, used when
    // the value is sent to the database.
    QString toDatabaseNumber() const;

private:
    struct NumericText
    {
        QString text;
        friend bool operator==(const NumericText &, const NumericText &) = default;
    };
    std::variant<std::monostate, std::int64_t, double, NumericText, ::Currency, QString, ::DateTime, bool, QByteArray> v_;
};
