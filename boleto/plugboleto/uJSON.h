#pragma once

#include "platform/types/Exception.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The product's own JSON object model, with which the boleto-registration
// client builds its requests and reads the replies: a tokenizer, an ordered
// object, an array, and one value class per JSON kind. Getters come in a
// strict form (`get...`, raises) and a lenient form (`opt...`, falls back to a
// default).
//
// Rules the callers rely on:
//  - a floating-point value is written as a quoted text with two decimals and
//    a point: "12.50", quotes included (the service reads amounts so);
//  - object keys keep their insertion order and match without regard to case;
//    a parsed object may hold a key twice, every look-up finds the first;
//  - texts are written as standard JSON (RFC 8259): only the quote, the
//    backslash and control characters are escaped, every other character
//    (accents, "€") is written as it stands, for a UTF-8 body;
//  - a parse error names the position (1-based) and the text near it.
//
// Ownership: a container owns its values and releases them when destroyed or
// when `put` replaces one; `remove` hands the value back to the caller. The
// three shared values (true, false, null) are never released by anyone.

class TZAbstractObject
{
public:
    virtual ~TZAbstractObject() = default;
    TZAbstractObject() = default;
    TZAbstractObject(const TZAbstractObject &) = delete;
    TZAbstractObject &operator=(const TZAbstractObject &) = delete;

    // True only for this very object (the value classes compare otherwise).
    virtual bool equals(const TZAbstractObject *Value) const;
    // A new copy owned by the caller; raises NotImplmentedFeature where no
    // copy is defined (an array, the null).
    virtual TZAbstractObject *Clone() const;
    virtual QString toString() const;
    virtual QString ClassName() const { return QStringLiteral("TZAbstractObject"); }

    static bool instanceOf(const TZAbstractObject *Value) { return Value != nullptr; }
    qintptr hash() const { return reinterpret_cast<qintptr>(this); }
    // The shared true, false and null.
    virtual bool Compartilhado() const { return false; }
};

// Releases a value unless it is one of the shared instances.
void LiberaValorJSON(TZAbstractObject *Value);

// Errors of this module.
class ClassCastException : public Exception
{
public:
    using Exception::Exception;
};
class NoSuchElementException : public Exception
{
public:
    using Exception::Exception;
};
class NumberFormatException : public Exception
{
public:
    using Exception::Exception;
};
class NullPointerException : public Exception
{
public:
    using Exception::Exception;
};
class NotImplmentedFeature : public Exception
{
public:
    NotImplmentedFeature();
};
class ParseException : public Exception
{
public:
    // The message followed by a line feed, a carriage return,
    // " erro no caracter : " and the position.
    ParseException(const QString &_message, int index);
    int index() const { return index_; }

private:
    int index_;
};

class _Number : public TZAbstractObject
{
public:
    virtual double doubleValue() const = 0;
    virtual int intValue() const = 0;
};

class _Integer : public _Number
{
public:
    explicit _Integer(int i) : fvalue(i) {}
    // Decimal conversion; EConvertError on bad text.
    explicit _Integer(const QString &s);
    TZAbstractObject *Clone() const override { return new _Integer(fvalue); }
    QString toString() const override { return QString::number(fvalue); }
    QString ClassName() const override { return QStringLiteral("_Integer"); }
    double doubleValue() const override { return fvalue; }
    int intValue() const override { return fvalue; }

    // Radix 10: decimal; 16: hexadecimal digits (a leading "$" and "0x" are
    // dropped, 32-bit wrap-around); 8: only "0" (0), anything else raises
    // NotImplmentedFeature; any other radix gives 0.
    static int parseInt(const QString &s, int i);
    static int parseInt(const class _String &s);
    // The character's code in upper-case hexadecimal, at least two digits.
    static QString toHexString(QChar c);

private:
    int fvalue;
};

class _Double : public _Number
{
public:
    explicit _Double(double d) : fvalue(d) {}
    // A text with "." decimals; EConvertError on bad text.
    explicit _Double(const QString &s);
    explicit _Double(const class _String &s);
    TZAbstractObject *Clone() const override { return new _Double(fvalue); }
    // The quoted two-decimal text: "12.50" with its quotes.
    QString toString() const override;
    QString ClassName() const override { return QStringLiteral("_Double"); }
    double doubleValue() const override { return fvalue; }
    int intValue() const override { return int(fvalue); }
    static constexpr double NaN = 0.0;

private:
    double fvalue;
};

class _Boolean : public TZAbstractObject
{
public:
    // A new instance, not one of the shared ones (so the boolean getters,
    // which know the shared ones only, do not read it as a boolean).
    explicit _Boolean(bool b) : fvalue(b) {}
    TZAbstractObject *Clone() const override { return new _Boolean(fvalue); }
    QString toString() const override { return fvalue ? QStringLiteral("true") : QStringLiteral("false"); }
    QString ClassName() const override { return QStringLiteral("_Boolean"); }
    bool boolValue() const { return fvalue; }

    static _Boolean *valueOf(bool b) { return b ? _TRUE() : _FALSE(); }
    static _Boolean *_TRUE();
    static _Boolean *_FALSE();

private:
    friend struct ValoresCompartilhados;
    bool Compartilhado() const override { return shared_; }
    bool fvalue;
    bool shared_ = false;
};

class _String : public TZAbstractObject
{
public:
    explicit _String(const QString &s) : fvalue(s) {}
    bool equals(const TZAbstractObject *Value) const override;
    TZAbstractObject *Clone() const override { return new _String(fvalue); }
    QString toString() const override { return fvalue; }
    QString ClassName() const override { return QStringLiteral("_String"); }
    bool equalsIgnoreCase(const QString &s) const;

private:
    QString fvalue;
};

// The JSON null (named with an underscore: NULL is a C macro).
class _Null : public TZAbstractObject
{
public:
    bool equals(const TZAbstractObject *Value) const override;
    QString toString() const override { return QStringLiteral("null"); }
    QString ClassName() const override { return QStringLiteral("NULL"); }

private:
    friend struct ValoresCompartilhados;
    _Null() = default;
    bool Compartilhado() const override { return true; }
};

class TJSONObject;
class TJSONArray;

class JSONTokener : public TZAbstractObject
{
public:
    explicit JSONTokener(const QString &s) : mySource(s) {}
    QString ClassName() const override { return QStringLiteral("JSONTokener"); }

    void back();
    bool more() const;
    QChar next();
    // Reads one character, which must be c.
    QChar next(QChar c);
    // The next n characters.
    QString next(int n);
    QChar nextClean();
    QString nextString(QChar quote);
    QString nextTo(QChar d);
    QChar nextTo(const QString &delimiters);
    // The next value, owned by the caller.
    TZAbstractObject *nextValue();
    QChar skipTo(QChar to);
    void skipPast(const QString &to);
    ParseException syntaxError(const QString &_message) const;
    QString toString() const override;
    int position() const { return myIndex; }

    static QString unescape(const QString &s);
    static int dehexchar(QChar c);

private:
    int myIndex = 1;
    QString mySource;
};

class TJSONObject : public TZAbstractObject
{
public:
    TJSONObject() = default;
    // Clones of the values of jo under the names of sa that jo holds.
    TJSONObject(const TJSONObject &jo, const QStringList &sa);
    explicit TJSONObject(JSONTokener &x);
    explicit TJSONObject(const QString &s);
    // Takes the keys and values of the list, in order.
    explicit TJSONObject(const QList<QPair<QString, TZAbstractObject *>> &map);
    ~TJSONObject() override;

    QString ClassName() const override { return QStringLiteral("TJSONObject"); }
    TZAbstractObject *Clone() const override;
    QString toString() const override;
    QString toString(int indentFactor) const { return toString(indentFactor, 0); }
    QString toString(int indentFactor, int indent) const;

    TZAbstractObject *opt(const QString &key) const;
    TZAbstractObject *get(const QString &key) const;
    bool getBoolean(const QString &key) const;
    double getDouble(const QString &key) const;
    int getInt(const QString &key) const;
    TJSONArray *getJSONArray(const QString &key) const;
    TJSONObject *getJSONObject(const QString &key) const;
    QString getString(const QString &key) const;
    bool has(const QString &key) const;
    bool isNull(const QString &key) const;
    QStringList keys() const;
    int length() const { return int(myHashMap.size()); }
    // The keys as texts; nullptr when the object is empty. Owned by the caller.
    TJSONArray *names() const;
    bool optBoolean(const QString &key, bool defaultValue = false) const;
    double optDouble(const QString &key, double defaultValue = _Double::NaN) const;
    int optInt(const QString &key, int defaultValue = 0) const;
    TJSONArray *optJSONArray(const QString &key) const;
    TJSONObject *optJSONObject(const QString &key) const;
    QString optString(const QString &key, const QString &defaultValue = {}) const;

    TJSONObject *put(const QString &key, bool value);
    TJSONObject *put(const QString &key, double value);
    TJSONObject *put(const QString &key, int value);
    TJSONObject *put(const QString &key, const QString &value);
    TJSONObject *put(const QString &key, const char *value) { return put(key, QString::fromUtf8(value)); }
    // Takes the value; nullptr removes the key.
    TJSONObject *put(const QString &key, TZAbstractObject *value);
    TJSONObject *putOpt(const QString &key, TZAbstractObject *value);
    TJSONObject *accumulate(const QString &key, TZAbstractObject *value);
    // The value handed back to the caller, unreleased.
    TZAbstractObject *remove(const QString &key);
    // The values of the names, still owned by this object.
    TJSONArray *toJSONArray(const TJSONArray *names) const;
    void clean();
    void assignTo(TJSONObject &json) const;

    static TZAbstractObject *NULL_();
    static QString quote(const QString &s);
    static QString numberToString(const _Number *n);
    static QString valueToString(const TZAbstractObject *value);
    static QString valueToString(const TZAbstractObject *value, int indentFactor, int indent);

private:
    friend class TJSONArray;
    int indice(const QString &key) const;
    void parse(JSONTokener &x);
    void leMembros(JSONTokener &x);
    std::vector<std::pair<QString, TZAbstractObject *>> myHashMap;
    bool owner_ = true;
};

class TJSONArray : public TZAbstractObject
{
public:
    TJSONArray() = default;
    // Takes the values of the list, in order.
    explicit TJSONArray(const QList<TZAbstractObject *> &collection);
    explicit TJSONArray(JSONTokener &x);
    explicit TJSONArray(const QString &s);
    ~TJSONArray() override;

    QString ClassName() const override { return QStringLiteral("TJSONArray"); }
    QString toString() const override;
    QString toString(int indentFactor) const { return toString(indentFactor, 0); }
    QString toString(int indentFactor, int indent) const;

    TZAbstractObject *opt(int index) const;
    TZAbstractObject *get(int index) const;
    bool getBoolean(int index) const;
    double getDouble(int index) const;
    int getInt(int index) const;
    TJSONArray *getJSONArray(int index) const;
    TJSONObject *getJSONObject(int index) const;
    QString getString(int index) const;
    bool isNull(int index) const;
    QString join(const QString &separator) const;
    int length() const { return int(myArrayList.size()); }
    bool optBoolean(int index, bool defaultValue = false) const;
    double optDouble(int index, double defaultValue = _Double::NaN) const;
    int optInt(int index, int defaultValue = 0) const;
    TJSONArray *optJSONArray(int index) const;
    TJSONObject *optJSONObject(int index) const;
    QString optString(int index, const QString &defaultValue = {}) const;

    TJSONArray *put(bool value);
    TJSONArray *put(double value);
    TJSONArray *put(int value);
    TJSONArray *put(const QString &value);
    TJSONArray *put(const char *value) { return put(QString::fromUtf8(value)); }
    TJSONArray *put(TZAbstractObject *value);
    TJSONArray *put(int index, TZAbstractObject *value);
    // Values of this array under the names, still owned by this array.
    TJSONObject *toJSONObject(const TJSONArray *names) const;
    // The element references; the elements stay owned by the array.
    QList<TZAbstractObject *> toList() const { return myArrayList; }

private:
    friend class TJSONObject;
    void parse(JSONTokener &x);
    void leElementos(JSONTokener &x);
    void LiberaElementos();
    QList<TZAbstractObject *> myArrayList;
    bool owner_ = true;
};
