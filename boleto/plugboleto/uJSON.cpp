/*
 * Reads lenient JSON text into a tree of heap values, lets callers query and edit that tree, and
 * writes it back as text. The tokener walks the source with a one-based index and one-step
 * backtracking; its nextValue builds nested objects and arrays, whose constructors call the same
 * tokener again. Containers hold raw pointers and release them through LiberaValorJSON, which
 * spares the shared instances, and a container whose owner_ is false merely borrows its values.
 * The get methods raise on a missing or unsuitable value, whereas the opt methods return nullptr
 * or the caller's default. Text output goes through valueToString, which calls back into the
 * containers for nested values.
 */
#include "boleto/plugboleto/uJSON.h"

#include "platform/types/Format.h"

#include <cmath>
#include <memory>

namespace {

const QString RotinaNaoImplementada = QStringLiteral("Rotina Não Implementada");

// Numbers are read with "." decimals and no thousands separator.
FormatSettings LeituraNumeros()
{
    FormatSettings fs = DefaultFormatSettings();
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    return fs;
}

double TextoParaDouble(const QString &texto)
{
    return StrToFloat(texto, LeituraNumeros());
}

// Reports failure through the result instead of raising, which lets nextValue and OptDouble try a
// text that may not be a number.
bool TextoParaDouble(const QString &texto, double &valor)
{
    return TryStrToFloat(texto, valor, LeituraNumeros());
}

// Quotes a key for error messages with the same escaping as the JSON output.
QString Chave(const QString &key)
{
    return TJSONObject::quote(key);
}

// Rounds to the nearest integer, halves to the even neighbour.
int ArredondaPar(double v)
{
    // nearbyint follows the current rounding mode, whose default gives 2 for 2.5 and 4 for 3.5.
    return int(std::nearbyint(v));
}

// Accepts the shared false instance, compared by address, or the text "false" in any case. A null
// pointer matches neither test, so callers may pass a missing value.
bool EhBooleanoFalso(const TZAbstractObject *o)
{
    return o == _Boolean::_FALSE() ||
           (dynamic_cast<const _String *>(o) && static_cast<const _String *>(o)->equalsIgnoreCase(QStringLiteral("false")));
}

bool EhBooleanoVerdadeiro(const TZAbstractObject *o)
{
    return o == _Boolean::_TRUE() ||
           (dynamic_cast<const _String *>(o) && static_cast<const _String *>(o)->equalsIgnoreCase(QStringLiteral("true")));
}

// Recognises a JSON null by its type. A null pointer, meaning nothing is stored, gives false, so
// callers that treat both alike test the pointer separately.
bool EhNulo(const TZAbstractObject *o)
{
    return dynamic_cast<const _Null *>(o) != nullptr;
}

// The lenient conversions shared by the object and the array.
double OptDouble(const TZAbstractObject *o, double defaultValue)
{
    if (!o)
        return defaultValue;
    if (auto n = dynamic_cast<const _Number *>(o))
        return n->doubleValue();
    double v;
    // Text that does not parse yields the default, unlike getDouble, which raises for it.
    return TextoParaDouble(o->toString(), v) ? v : defaultValue;
}

int OptInt(const TZAbstractObject *o, int defaultValue)
{
    // Both a missing value and the shared JSON null fall back to the default.
    if (!o || o == TJSONObject::NULL_())
        return defaultValue;
    if (auto n = dynamic_cast<const _Number *>(o))
        return n->intValue();
    int v;
    // Text must be a whole integer here: "12.7" gives the default, while getInt on an object would
    // round it to 13.
    return TryStrToInt(o->toString(), v) ? v : defaultValue;
}

// A missing value, a number or any other text than true and false ends at the default.
bool OptBoolean(const TZAbstractObject *o, bool defaultValue)
{
    if (EhBooleanoFalso(o))
        return false;
    if (EhBooleanoVerdadeiro(o))
        return true;
    return defaultValue;
}

// After a member or an element: true when the container ends there (a
// separator just before its end included), false when another one follows.
bool FimDoConteiner(JSONTokener &x, QChar fim, const QString &erro)
{
    const QChar c = x.nextClean();
    if (c == u',' || c == u';') {
        // Looks one token past the separator, so "[1,]" ends after one element.
        if (x.nextClean() == fim)
            return true;
        // The character just read starts the next member or element and must be read again by the
        // caller. This also works at the end of the text, since next() moves one step further
        // there.
        x.back();
        return false;
    }
    if (c == fim)
        return true;
    throw x.syntaxError(erro);
}

QString Brancos(int n)
{
    // A negative count gives an empty string.
    return QString(qMax(0, n), u' ');
}

} // namespace

// The shared instances live as long as the module.
struct ValoresCompartilhados {
    _Boolean verdadeiro{true};
    _Boolean falso{false};
    _Null nulo;
    ValoresCompartilhados()
    {
        // The flag makes LiberaValorJSON leave these members alone; deleting them would corrupt
        // storage that was never allocated with new.
        verdadeiro.shared_ = true;
        falso.shared_ = true;
    }
    // The local static is built on first use, so the values exist whenever a parse or a put first
    // asks for one.
    static ValoresCompartilhados &instancia()
    {
        static ValoresCompartilhados valores;
        return valores;
    }
};

// The release point used by both containers. It accepts nullptr, which arrays store for empty
// positions, and skips shared values, so callers need not test for either.
void LiberaValorJSON(TZAbstractObject *Value)
{
    if (Value && !Value->Compartilhado())
        delete Value;
}

// --- Root, errors and values --------------------------------------------------------

bool TZAbstractObject::equals(const TZAbstractObject *Value) const
{
    // Identity is the default meaning of equality; _String and _Null replace it with their own.
    return Value == this;
}

// A type that does not override this raises when it is copied.
TZAbstractObject *TZAbstractObject::Clone() const
{
    throw NotImplmentedFeature();
}

// Fallback text made of the class name and the object's address in hexadecimal.
QString TZAbstractObject::toString() const
{
    return QStringLiteral("%1 <%2>").arg(ClassName()).arg(quintptr(this), 0, 16);
}

NotImplmentedFeature::NotImplmentedFeature() : Exception(RotinaNaoImplementada) {}

// Appends the position to the message and also keeps it in index_ as a number.
ParseException::ParseException(const QString &_message, int index)
    : Exception(_message + QStringLiteral("\n\r erro no caracter : ") + QString::number(index)), index_(index)
{
}

_Integer::_Integer(const QString &s) : fvalue(StrToInt(s)) {}

// Base 10 converts strictly and base 16 is decoded here. Base 8 accepts just "0", and any other
// base returns 0 without raising.
int _Integer::parseInt(const QString &s, int i)
{
    switch (i) {
    case 10:
        return StrToInt(s);
    case 16: {
        QString h = s.toUpper();
        // A "$" or a "0X" prefix is dropped; the upper-casing above makes "0x" match as well.
        if (h.startsWith(u'$'))
            h.remove(0, 1);
        if (h.size() > 1 && h.at(1) == u'X')
            h.remove(0, 2);
        if (h.isEmpty())
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
        // Unsigned arithmetic wraps without undefined behaviour, so "FFFFFFFF" reaches 4294967295
        // and is returned as -1.
        quint32 v = 0;
        for (QChar c : h) {
            const int d = JSONTokener::dehexchar(c);
            if (d < 0)
                throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
            v = v * 16u + quint32(d);
        }
        return int(v);
    }
    case 8:
        if (s == QStringLiteral("0"))
            return 0;
        // nextValue relies on this exception: it catches it and reads a text such as "012" as
        // decimal 12.
        throw NotImplmentedFeature();
    default:
        return 0;
    }
}

int _Integer::parseInt(const _String &s)
{
    return parseInt(s.toString(), 10);
}

// Pads to at least two digits but does not cut longer codes: a line feed gives "0A" and the euro
// sign "20AC".
QString _Integer::toHexString(QChar c)
{
    return QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
}

_Double::_Double(const QString &s) : fvalue(TextoParaDouble(s)) {}

_Double::_Double(const _String &s) : fvalue(TextoParaDouble(s.toString())) {}

// Writes two decimals inside quotes, and the quotes are part of the result: 1234.5 gives
// "1234.50". JSON output therefore carries a double as a string, and getString on such a value
// returns the quotes too.
QString _Double::toString() const
{
    QString texto = FormatFloat(QStringLiteral("######0.00"), fvalue);
    // FormatFloat may use a decimal comma from the locale; the text has to carry a point to be
    // read back.
    texto.replace(u',', u'.');
    return u'"' + texto + u'"';
}

// Hands out the shared instance, which the boolean tests compare by address. Callers must not
// delete it.
_Boolean *_Boolean::_TRUE()
{
    return &ValoresCompartilhados::instancia().verdadeiro;
}

_Boolean *_Boolean::_FALSE()
{
    return &ValoresCompartilhados::instancia().falso;
}

// Compares the text exactly, case included, and is false for nullptr or another type.
bool _String::equals(const TZAbstractObject *Value) const
{
    auto s = dynamic_cast<const _String *>(Value);
    return s && s->fvalue == fvalue;
}

bool _String::equalsIgnoreCase(const QString &s) const
{
    return fvalue.toLower() == s.toLower();
}

// Treats nullptr and any _Null instance as equal to null.
bool _Null::equals(const TZAbstractObject *Value) const
{
    return Value == nullptr || EhNulo(Value);
}

// --- Tokener ---------------------------------------------------------------------------

void JSONTokener::back()
{
    // The index is one-based and stops at 1, so stepping back at the start of the text does
    // nothing.
    if (myIndex > 1)
        --myIndex;
}

// Still true once the last character has been read; it turns false after next() has returned the
// end mark.
bool JSONTokener::more() const
{
    return myIndex <= mySource.size() + 1;
}

QChar JSONTokener::next()
{
    if (myIndex <= mySource.size())
        return mySource.at(myIndex++ - 1);
    // Reading the end moves the index one step, once, so a following back() undoes exactly that
    // read. Without it, back() at the end would return to the last real character and loops could
    // read it again.
    if (myIndex == mySource.size() + 1)
        ++myIndex;
    return QChar(0);
}

QChar JSONTokener::next(QChar c)
{
    const QChar n = next();
    if (n != c)
        throw syntaxError(QStringLiteral("Expected ") + c + QStringLiteral(" and instead saw ") + n + u'.');
    return n;
}

QString JSONTokener::next(int n)
{
    // Checked before anything is consumed: with the index at 3, two characters need a source of at
    // least 4.
    if (myIndex + n - 1 > mySource.size())
        throw syntaxError(QStringLiteral("Substring bounds error"));
    const QString s = mySource.mid(myIndex - 1, n);
    myIndex += n;
    return s;
}

QChar JSONTokener::nextClean()
{
    for (;;) {
        QChar c = next();
        // Code 0 is left out of this range because it marks the end of the text.
        if (c.unicode() >= 1 && c.unicode() <= 32)
            continue;
        if (c == u'#') {
            do {
                c = next();
            } while (c != u'\n' && c != u'\r' && c != QChar(0));
            if (c == QChar(0))
                return c;
            continue;
        }
        if (c == u'/') {
            const QChar d = next();
            if (d == u'*') {
                for (;;) {
                    const QChar e = next();
                    if (e == QChar(0))
                        throw syntaxError(QStringLiteral("Unclosed comment."));
                    if (e == u'*') {
                        if (next() == u'/')
                            break;
                        back();
                    }
                }
                continue;
            }
            if (d == u'/') {
                QChar e;
                do {
                    e = next();
                } while (e != u'\n' && e != u'\r' && e != QChar(0));
                if (e == QChar(0))
                    return e;
                continue;
            }
            // A lone slash is an ordinary character, so the one read after it goes back.
            back();
            return c;
        }
        return c;
    }
}

// Expects the opening quote to be consumed already and consumes the closing one. The other kind of
// quote is plain content.
QString JSONTokener::nextString(QChar quote)
{
    QString sb;
    for (;;) {
        QChar c = next();
        // A raw line break inside quotes is an error; it has to be written as an escape.
        if (c == QChar(0) || c == u'\n' || c == u'\r')
            throw syntaxError(QStringLiteral("Unterminated string"));
        if (c == u'\\') {
            c = next();
            switch (c.unicode()) {
            case u'b': sb += QChar(8); break;
            case u'f': sb += QChar(12); break;
            case u'n': sb += u'\n'; break;
            case u'r': sb += u'\r'; break;
            case u't': sb += u'\t'; break;
            case u'u': sb += QChar(char16_t(_Integer::parseInt(next(4), 16))); break;
            // An escaped quote, slash or backslash stands for itself, and so does an unknown
            // escape letter.
            default: sb += c;
            }
        } else if (c == quote) {
            return sb;
        } else {
            sb += c;
        }
    }
}

// Reads up to the delimiter or the line end, leaves that character unread and returns the trimmed
// text before it.
QString JSONTokener::nextTo(QChar d)
{
    QString sb;
    for (;;) {
        const QChar c = next();
        if (c == d || c == QChar(0) || c == u'\n' || c == u'\r') {
            if (c != QChar(0))
                back();
            return sb.trimmed();
        }
        sb += c;
    }
}

// Stops at any one of the delimiters, but returns just the first character of the trimmed text, or
// 0 if it is empty.
QChar JSONTokener::nextTo(const QString &delimiters)
{
    QString sb;
    for (;;) {
        const QChar c = next();
        if (delimiters.contains(c) || c == QChar(0) || c == u'\n' || c == u'\r') {
            if (c != QChar(0))
                back();
            sb = sb.trimmed();
            return sb.isEmpty() ? QChar(0) : sb.at(0);
        }
        sb += c;
    }
}

// Builds the value that starts at the next significant character. The caller owns the result and
// releases it with LiberaValorJSON, because true, false and null come back as shared instances.
TZAbstractObject *JSONTokener::nextValue()
{
    const QChar c = nextClean();
    if (c == u'"' || c == u'\'')
        return new _String(nextString(c));
    if (c == u'[') {
        // The container constructors check their own opening bracket, so it has to be unread
        // first.
        back();
        return new TJSONArray(*this);
    }
    if (c == u'{') {
        back();
        return new TJSONObject(*this);
    }

    // Unquoted text runs until one of these characters or a control character. A space does not
    // stop it, so an unquoted Sao Paulo is one value.
    static const QString paradas = QStringLiteral(",:]}/\\\"[{;=#");
    QString sb;
    QChar b = c;
    while (b.unicode() >= 32 && !paradas.contains(b)) {
        sb += b;
        b = next();
    }
    // The stop character belongs to the caller, which needs it to see the separator or the closing
    // bracket.
    back();
    const QString s = sb.trimmed();
    // Reached when the value starts with a stop character, as in "{a:}", or when the text has
    // ended.
    if (s.isEmpty())
        throw syntaxError(QStringLiteral("Missing value."));
    if (s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return _Boolean::_TRUE();
    if (s.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return _Boolean::_FALSE();
    if (s.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
        return TJSONObject::NULL_();
    // Text that cannot start a number is kept as an unquoted string.
    if (!c.isDigit() && c != u'+' && c != u'-' && c != u'.')
        return new _String(s);

    // "0x1F" is passed on as "1F" and gives 31. A failed conversion is swallowed so that the later
    // attempts can run.
    if (c == u'0' && s.size() >= 3 && (s.at(1) == u'x' || s.at(1) == u'X')) {
        try {
            return new _Integer(_Integer::parseInt(s.mid(2), 16));
        } catch (const Exception &) {
        }
    } else if (c == u'0') {
        // Succeeds for a plain "0"; "007" and "0.5" raise and go on to the decimal attempts below,
        // giving 7 and 0.5.
        try {
            return new _Integer(_Integer::parseInt(s, 8));
        } catch (const Exception &) {
        }
    }
    int i;
    // Integers are tried before doubles, so 10 stays an integer. A number too large for an int,
    // such as 12345678901, becomes a double and is written with two decimals.
    if (TryStrToInt(s, i))
        return new _Integer(i);
    double d;
    if (TextoParaDouble(s, d))
        return new _Double(d);
    // A numeric start is no guarantee: "2024-01-01" ends up here as text.
    return new _String(s);
}

// Stops just before the wanted character, so the next read returns it.
QChar JSONTokener::skipTo(QChar to)
{
    const int inicio = myIndex;
    for (;;) {
        const QChar c = next();
        if (c == QChar(0)) {
            // A failed search leaves the position where it was.
            myIndex = inicio;
            return c;
        }
        if (c == to) {
            back();
            return c;
        }
    }
}

// Moves just after the next occurrence of the text, or to the end if there is none.
void JSONTokener::skipPast(const QString &to)
{
    const int i = mySource.indexOf(to, myIndex - 1);
    // indexOf counts from zero and the index from one: for "--" in "ab--cd" it finds 2, and 2 + 2
    // + 1 = 5 is the position of c.
    myIndex = i < 0 ? mySource.size() + 1 : i + int(to.size()) + 1;
}

// Builds the exception but leaves the throw to the caller. The message carries the whole source
// and the ten characters from the current position.
ParseException JSONTokener::syntaxError(const QString &_message) const
{
    return ParseException(_message + toString() + QStringLiteral(" próximo a : ") + mySource.mid(myIndex - 1, 10),
                          myIndex);
}

QString JSONTokener::toString() const
{
    return QStringLiteral(" at character ") + QString::number(myIndex) + QStringLiteral(" of ") + mySource;
}

// Decodes URL-style text: a plus becomes a space and "%41" becomes A.
QString JSONTokener::unescape(const QString &s)
{
    QString sb;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (c == u'+') {
            c = u' ';
        } else if (c == u'%' && i + 2 < s.size()) {
            // Two characters must follow the percent sign; an incomplete or non-hex sequence is
            // copied unchanged.
            const int d = dehexchar(s.at(i + 1)), e = dehexchar(s.at(i + 2));
            if (d >= 0 && e >= 0) {
                c = QChar(char16_t(d * 16 + e));
                i += 2;
            }
        }
        sb += c;
    }
    return sb;
}

// Returns -1 for a character that is not a hex digit, which callers test before using the value.
int JSONTokener::dehexchar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// --- Object ----------------------------------------------------------------------------

TJSONObject::TJSONObject(const TJSONObject &jo, const QStringList &sa)
{
    // Names absent from the source are skipped, and the values are cloned, so the two objects
    // share no ownership of them.
    for (const QString &nome : sa)
        if (auto v = jo.opt(nome))
            put(nome, v->Clone());
}

TJSONObject::TJSONObject(JSONTokener &x)
{
    parse(x);
}

TJSONObject::TJSONObject(const QString &s)
{
    JSONTokener x(s);
    parse(x);
}

// Stores the pointers as given, without put, so repeated keys remain as separate entries.
TJSONObject::TJSONObject(const QList<QPair<QString, TZAbstractObject *>> &map)
{
    for (const auto &par : map)
        myHashMap.emplace_back(par.first, par.second);
}

TJSONObject::~TJSONObject()
{
    if (owner_)
        clean();
}

// C++ does not run the destructor of an object whose constructor throws, so the values read so far
// have to be released here.
void TJSONObject::parse(JSONTokener &x)
{
    // A constructor that fails releases what it had read.
    try {
        leMembros(x);
    } catch (...) {
        clean();
        throw;
    }
}

void TJSONObject::leMembros(JSONTokener &x)
{
    if (x.nextClean() != u'{')
        throw x.syntaxError(QStringLiteral("A TJSONObject must begin with \"{\""));
    for (;;) {
        QChar c = x.nextClean();
        if (c == QChar(0))
            throw x.syntaxError(QStringLiteral("A TJSONObject must end with \"}\""));
        if (c == u'}')
            return;
        // What was read is the first character of the key, which nextValue needs.
        x.back();
        QString key;
        {
            // A key is parsed like any value, so it may be quoted, unquoted or a number; its text
            // becomes the name.
            TZAbstractObject *k = x.nextValue();
            key = k->toString();
            LiberaValorJSON(k);
        }
        c = x.nextClean();
        // "=" and "=>" are accepted in place of the colon.
        if (c == u'=') {
            if (x.next() != u'>')
                x.back();
        } else if (c != u':') {
            throw x.syntaxError(QStringLiteral("Expected a \":\" after a key"));
        }
        // Appends without looking for the key, so "{a:1,A:2}" keeps two entries and lookups of
        // either spelling find the first.
        myHashMap.emplace_back(key, x.nextValue());
        if (FimDoConteiner(x, u'}', QStringLiteral("Expected a \",\" or \"}\"")))
            return;
    }
}

// Copies by writing and parsing again. A double comes back as a string with two decimals, because
// that is how it is written.
TZAbstractObject *TJSONObject::Clone() const
{
    return new TJSONObject(toString());
}

// A linear search that ignores case and returns the first match, or -1. Entries stay in insertion
// order.
int TJSONObject::indice(const QString &key) const
{
    for (std::size_t i = 0; i < myHashMap.size(); ++i)
        if (myHashMap[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The pointer returned still belongs to the object, so it is valid until the entry is replaced or
// removed. nullptr means the key is absent; a stored JSON null returns its own instance.
TZAbstractObject *TJSONObject::opt(const QString &key) const
{
    if (key.isEmpty())
        throw NullPointerException(QStringLiteral("Null key"));
    const int i = indice(key);
    return i < 0 ? nullptr : myHashMap[std::size_t(i)].second;
}

TZAbstractObject *TJSONObject::get(const QString &key) const
{
    TZAbstractObject *o = opt(key);
    if (!o)
        throw NoSuchElementException(QStringLiteral("TJSONObject[") + Chave(key) + QStringLiteral("] not found."));
    return o;
}

// The texts "true" and "false" count in any case, but a number such as 1 raises.
bool TJSONObject::getBoolean(const QString &key) const
{
    const TZAbstractObject *o = get(key);
    if (EhBooleanoFalso(o))
        return false;
    if (EhBooleanoVerdadeiro(o))
        return true;
    throw ClassCastException(QStringLiteral("TJSONObject[") + Chave(key) + QStringLiteral("] is not a Boolean."));
}

// Text is converted with a decimal point, so "12.5" works; a value that is neither number nor text
// raises.
double TJSONObject::getDouble(const QString &key) const
{
    const TZAbstractObject *o = get(key);
    if (auto n = dynamic_cast<const _Number *>(o))
        return n->doubleValue();
    if (dynamic_cast<const _String *>(o))
        return TextoParaDouble(o->toString());
    throw NumberFormatException(QStringLiteral("TJSONObject[") + Chave(key) + QStringLiteral("] is not a number."));
}

int TJSONObject::getInt(const QString &key) const
{
    if (auto n = dynamic_cast<const _Number *>(get(key)))
        return n->intValue();
    // Reached by text values: "2.5" gives 2 and "3.5" gives 4, where the array version cuts the
    // fraction off.
    return ArredondaPar(getDouble(key));
}

TJSONArray *TJSONObject::getJSONArray(const QString &key) const
{
    // Uses opt, so an absent key and a value of another type raise the same message.
    if (auto a = dynamic_cast<TJSONArray *>(opt(key)))
        return a;
    throw NoSuchElementException(QStringLiteral("TJSONObject[") + Chave(key) + QStringLiteral("] is not a TJSONArray."));
}

TJSONObject *TJSONObject::getJSONObject(const QString &key) const
{
    if (auto o = dynamic_cast<TJSONObject *>(get(key)))
        return o;
    throw NoSuchElementException(QStringLiteral("TJSONObject[") + Chave(key) + QStringLiteral("] is not a TJSONObject."));
}

// Any type is converted to its text, so this does not check that a string was stored.
QString TJSONObject::getString(const QString &key) const
{
    return get(key)->toString();
}

bool TJSONObject::has(const QString &key) const
{
    return indice(key) >= 0;
}

// An absent key and a stored JSON null look the same here; has() tells them apart.
bool TJSONObject::isNull(const QString &key) const
{
    const TZAbstractObject *o = opt(key);
    return !o || EhNulo(o);
}

QStringList TJSONObject::keys() const
{
    QStringList k;
    for (const auto &par : myHashMap)
        k.append(par.first);
    return k;
}

// Returns a new array that the caller must delete, or nullptr for an empty object.
TJSONArray *TJSONObject::names() const
{
    if (myHashMap.empty())
        return nullptr;
    auto *a = new TJSONArray;
    for (const auto &par : myHashMap)
        a->put(par.first);
    return a;
}

bool TJSONObject::optBoolean(const QString &key, bool defaultValue) const
{
    return OptBoolean(opt(key), defaultValue);
}

double TJSONObject::optDouble(const QString &key, double defaultValue) const
{
    return OptDouble(opt(key), defaultValue);
}

int TJSONObject::optInt(const QString &key, int defaultValue) const
{
    return OptInt(opt(key), defaultValue);
}

TJSONArray *TJSONObject::optJSONArray(const QString &key) const
{
    return dynamic_cast<TJSONArray *>(opt(key));
}

TJSONObject *TJSONObject::optJSONObject(const QString &key) const
{
    return dynamic_cast<TJSONObject *>(opt(key));
}

QString TJSONObject::optString(const QString &key, const QString &defaultValue) const
{
    const TZAbstractObject *o = opt(key);
    return o ? o->toString() : defaultValue;
}

TJSONObject *TJSONObject::put(const QString &key, bool value)
{
    // The cast picks the pointer overload, where storing and replacing take place; the other typed
    // overloads do the same.
    return put(key, static_cast<TZAbstractObject *>(_Boolean::valueOf(value)));
}

TJSONObject *TJSONObject::put(const QString &key, double value)
{
    return put(key, static_cast<TZAbstractObject *>(new _Double(value)));
}

TJSONObject *TJSONObject::put(const QString &key, int value)
{
    return put(key, static_cast<TZAbstractObject *>(new _Integer(value)));
}

TJSONObject *TJSONObject::put(const QString &key, const QString &value)
{
    return put(key, static_cast<TZAbstractObject *>(new _String(value)));
}

// Takes ownership of the value. A new key is appended, an existing one keeps its position and
// original spelling while its value is replaced, and a null value removes the entry.
TJSONObject *TJSONObject::put(const QString &key, TZAbstractObject *value)
{
    if (key.isEmpty()) {
        // Ownership has already passed to this method, so the value must be released before
        // raising.
        LiberaValorJSON(value);
        throw NullPointerException(QStringLiteral("Null key."));
    }
    const int i = indice(key);
    if (!value) {
        if (i >= 0) {
            LiberaValorJSON(myHashMap[std::size_t(i)].second);
            myHashMap.erase(myHashMap.begin() + i);
        }
    } else if (i >= 0) {
        TZAbstractObject *&atual = myHashMap[std::size_t(i)].second;
        // Putting back the pointer already stored must not delete it, or the entry would point to
        // freed memory.
        if (atual != value)
            LiberaValorJSON(atual);
        atual = value;
    } else {
        myHashMap.emplace_back(key, value);
    }
    return this;
}

// A null value is ignored here, whereas put would remove the entry.
TJSONObject *TJSONObject::putOpt(const QString &key, TZAbstractObject *value)
{
    if (value)
        put(key, value);
    return this;
}

// Gathers several values under one key: the first is stored as it is, the second turns the entry
// into an array of both, and later ones are appended. An array stored first is extended, not
// nested.
TJSONObject *TJSONObject::accumulate(const QString &key, TZAbstractObject *value)
{
    TZAbstractObject *o = opt(key);
    if (!o)
        return put(key, value);
    if (auto a = dynamic_cast<TJSONArray *>(o)) {
        a->put(value);
        return this;
    }
    auto *a = new TJSONArray;
    // The later put deletes the old value, so the array needs its own copy; a shared value is not
    // deleted and can be reused.
    a->put(o->Compartilhado() ? o : o->Clone());
    a->put(value);
    return put(key, static_cast<TZAbstractObject *>(a));
}

// Detaches the value without deleting it. It then belongs to the caller, who frees it with
// LiberaValorJSON since it may be a shared one.
TZAbstractObject *TJSONObject::remove(const QString &key)
{
    const int i = indice(key);
    if (i < 0)
        return nullptr;
    TZAbstractObject *v = myHashMap[std::size_t(i)].second;
    myHashMap.erase(myHashMap.begin() + i);
    return v;
}

// Returns the values in the order of the given names, with nullptr where a name is absent. The
// caller deletes the array.
TJSONArray *TJSONObject::toJSONArray(const TJSONArray *names) const
{
    if (!names || names->length() == 0)
        return nullptr;
    auto *a = new TJSONArray;
    // The elements still belong to this object, so the array must not free them and must not be
    // used after this object is gone.
    a->owner_ = false;
    for (int i = 0; i < names->length(); ++i)
        a->myArrayList.append(opt(names->getString(i)));
    return a;
}

// Releases the values whatever owner_ says; the destructor makes that test before calling.
void TJSONObject::clean()
{
    for (auto &par : myHashMap)
        LiberaValorJSON(par.second);
    myHashMap.clear();
}

// Merges into the target: equal keys are replaced there and its other entries stay.
void TJSONObject::assignTo(TJSONObject &json) const
{
    // Shared values are passed on as they are, which keeps the boolean tests by address working;
    // the rest are cloned so that each object frees its own.
    for (const auto &par : myHashMap)
        json.put(par.first, par.second->Compartilhado() ? par.second : par.second->Clone());
}

TZAbstractObject *TJSONObject::NULL_()
{
    return &ValoresCompartilhados::instancia().nulo;
}

QString TJSONObject::quote(const QString &s)
{
    QString sb = QStringLiteral("\"");
    QChar antes;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\':
        case u'"': sb += u'\\'; sb += c; break;
        case u'/':
            // A slash is escaped just after "<", so "</b>" is written as "<\/b>" and cannot close
            // an HTML element. nextString turns it back into a plain slash.
            if (antes == u'<')
                sb += u'\\';
            sb += c;
            break;
        case 8: sb += QStringLiteral("\\b"); break;
        case u'\t': sb += QStringLiteral("\\t"); break;
        case u'\n': sb += QStringLiteral("\\n"); break;
        case 12: sb += QStringLiteral("\\f"); break;
        case u'\r': sb += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 32)
                sb += QStringLiteral("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
            else
                sb += c;
        }
        antes = c;
    }
    return sb + u'"';
}

QString TJSONObject::numberToString(const _Number *n)
{
    return n ? n->toString() : QString();
}

// A missing value and a JSON null are both written as null. Numbers, booleans and containers
// supply their own JSON text, and the rest is quoted.
QString TJSONObject::valueToString(const TZAbstractObject *value)
{
    if (!value || EhNulo(value))
        return QStringLiteral("null");
    if (auto n = dynamic_cast<const _Number *>(value))
        return numberToString(n);
    if (dynamic_cast<const _Boolean *>(value) || dynamic_cast<const TJSONObject *>(value) ||
        dynamic_cast<const TJSONArray *>(value))
        return value->toString();
    return quote(value->toString());
}

// Containers receive the indentation and recurse; simple values have no use for it.
QString TJSONObject::valueToString(const TZAbstractObject *value, int indentFactor, int indent)
{
    if (auto o = dynamic_cast<const TJSONObject *>(value))
        return o->toString(indentFactor, indent);
    if (auto a = dynamic_cast<const TJSONArray *>(value))
        return a->toString(indentFactor, indent);
    return valueToString(value);
}

QString TJSONObject::toString() const
{
    QString sb = QStringLiteral("{");
    bool primeiro = true;
    for (const auto &par : myHashMap) {
        if (!primeiro)
            sb += u',';
        primeiro = false;
        // A key present twice writes the first entry's value both times.
        sb += quote(par.first) + u':' + valueToString(opt(par.first));
    }
    return sb + u'}';
}

// Indented form: indent is the column of the closing brace, and members sit indentFactor columns
// deeper. With 2 and 0, members start at column 2 and those of a nested object at column 4.
QString TJSONObject::toString(int indentFactor, int indent) const
{
    if (myHashMap.empty())
        return QStringLiteral("{}");
    // A single member stays on the brace's line, so the current indent is passed on without an
    // increase.
    if (myHashMap.size() == 1)
        return u'{' + quote(myHashMap[0].first) + QStringLiteral(": ") +
               valueToString(myHashMap[0].second, indentFactor, indent) + u'}';
    const int j = indent + indentFactor;
    QString sb = QStringLiteral("{");
    for (std::size_t i = 0; i < myHashMap.size(); ++i) {
        sb += i == 0 ? QStringLiteral("\n") : QStringLiteral(",\n");
        sb += Brancos(j) + quote(myHashMap[i].first) + QStringLiteral(": ") +
              valueToString(opt(myHashMap[i].first), indentFactor, j);
    }
    return sb + u'\n' + Brancos(indent) + u'}';
}

// --- Array -----------------------------------------------------------------------------

TJSONArray::TJSONArray(const QList<TZAbstractObject *> &collection) : myArrayList(collection) {}

TJSONArray::TJSONArray(JSONTokener &x)
{
    parse(x);
}

TJSONArray::TJSONArray(const QString &s)
{
    JSONTokener x(s);
    parse(x);
}

TJSONArray::~TJSONArray()
{
    if (owner_)
        LiberaElementos();
}

void TJSONArray::LiberaElementos()
{
    // An element stored at two positions would be deleted twice, so a pointer may appear once,
    // unless it is shared. as_const keeps the loop from detaching the list.
    for (auto v : std::as_const(myArrayList))
        LiberaValorJSON(v);
    myArrayList.clear();
}

// As in the object, the destructor does not run after a failed constructor, so the elements are
// released before the error goes on.
void TJSONArray::parse(JSONTokener &x)
{
    // A constructor that fails releases what it had read.
    try {
        leElementos(x);
    } catch (...) {
        LiberaElementos();
        throw;
    }
}

// Reads elements up to the closing bracket. Nothing between two commas leaves a nullptr position:
// "[1,,2]" has three elements with the middle one empty.
void TJSONArray::leElementos(JSONTokener &x)
{
    if (x.nextClean() != u'[')
        throw x.syntaxError(QStringLiteral("A TJSONArray must start with \"[\""));
    if (x.nextClean() == u']')
        return;
    x.back();
    for (;;) {
        if (x.nextClean() == u',') {
            // The comma is put back because FimDoConteiner consumes it as the separator after the
            // empty element.
            x.back();
            myArrayList.append(nullptr);
        } else {
            x.back();
            myArrayList.append(x.nextValue());
        }
        if (FimDoConteiner(x, u']', QStringLiteral("Expected a \",\" or \"]\"")))
            return;
    }
}

// An index outside the array and an empty position both give nullptr.
TZAbstractObject *TJSONArray::opt(int index) const
{
    return index < 0 || index >= length() ? nullptr : myArrayList.at(index);
}

// Raises for an empty position just as for an index out of range; a JSON null is returned as a
// value.
TZAbstractObject *TJSONArray::get(int index) const
{
    TZAbstractObject *o = opt(index);
    if (!o)
        throw NoSuchElementException(QStringLiteral("TJSONArray[") + QString::number(index) + QStringLiteral("] not found."));
    return o;
}

bool TJSONArray::getBoolean(int index) const
{
    const TZAbstractObject *o = get(index);
    if (EhBooleanoFalso(o))
        return false;
    if (EhBooleanoVerdadeiro(o))
        return true;
    throw ClassCastException(QStringLiteral("TJSONArray[") + QString::number(index) + QStringLiteral("] not a Boolean."));
}

double TJSONArray::getDouble(int index) const
{
    const TZAbstractObject *o = get(index);
    if (auto n = dynamic_cast<const _Number *>(o))
        return n->doubleValue();
    if (dynamic_cast<const _String *>(o))
        return TextoParaDouble(o->toString());
    throw NumberFormatException(QStringLiteral("TJSONArray[") + QString::number(index) + QStringLiteral("] is not a number."));
}

int TJSONArray::getInt(int index) const
{
    if (auto n = dynamic_cast<const _Number *>(get(index)))
        return n->intValue();
    // Cuts the fraction off, so the text "2.7" gives 2 here and 3 from an object's getInt.
    return int(getDouble(index));
}

TJSONArray *TJSONArray::getJSONArray(int index) const
{
    if (auto a = dynamic_cast<TJSONArray *>(get(index)))
        return a;
    throw NoSuchElementException(QStringLiteral("TJSONArray[") + QString::number(index) + QStringLiteral("] is not a TJSONArray."));
}

TJSONObject *TJSONArray::getJSONObject(int index) const
{
    TZAbstractObject *o = get(index);
    if (auto j = dynamic_cast<TJSONObject *>(o))
        return j;
    // The message names the type that was found.
    throw NoSuchElementException(QStringLiteral("TJSONArray[") + QString::number(index) +
                                 QStringLiteral("] is not a TJSONObject is ") + o->ClassName());
}

QString TJSONArray::getString(int index) const
{
    return get(index)->toString();
}

bool TJSONArray::isNull(int index) const
{
    const TZAbstractObject *o = opt(index);
    return !o || EhNulo(o);
}

// Elements are written as JSON, so strings arrive quoted and empty positions as null.
QString TJSONArray::join(const QString &separator) const
{
    QStringList partes;
    for (auto v : myArrayList)
        partes.append(TJSONObject::valueToString(v));
    return partes.join(separator);
}

bool TJSONArray::optBoolean(int index, bool defaultValue) const
{
    return OptBoolean(opt(index), defaultValue);
}

double TJSONArray::optDouble(int index, double defaultValue) const
{
    return OptDouble(opt(index), defaultValue);
}

int TJSONArray::optInt(int index, int defaultValue) const
{
    return OptInt(opt(index), defaultValue);
}

TJSONArray *TJSONArray::optJSONArray(int index) const
{
    return dynamic_cast<TJSONArray *>(opt(index));
}

TJSONObject *TJSONArray::optJSONObject(int index) const
{
    return dynamic_cast<TJSONObject *>(opt(index));
}

QString TJSONArray::optString(int index, const QString &defaultValue) const
{
    const TZAbstractObject *o = opt(index);
    return o ? o->toString() : defaultValue;
}

TJSONArray *TJSONArray::put(bool value)
{
    return put(static_cast<TZAbstractObject *>(_Boolean::valueOf(value)));
}

TJSONArray *TJSONArray::put(double value)
{
    return put(static_cast<TZAbstractObject *>(new _Double(value)));
}

TJSONArray *TJSONArray::put(int value)
{
    return put(static_cast<TZAbstractObject *>(new _Integer(value)));
}

TJSONArray *TJSONArray::put(const QString &value)
{
    return put(static_cast<TZAbstractObject *>(new _String(value)));
}

// Appends and takes ownership; nullptr is accepted and leaves an empty position.
TJSONArray *TJSONArray::put(TZAbstractObject *value)
{
    myArrayList.append(value);
    return this;
}

// Replaces the element at the index or extends the array up to it. Ownership passes to the array.
TJSONArray *TJSONArray::put(int index, TZAbstractObject *value)
{
    if (index < 0) {
        // The value is already this method's to release, so it is freed before the error.
        LiberaValorJSON(value);
        throw NoSuchElementException(QStringLiteral("TJSONArray[") + QString::number(index) + QStringLiteral("] not found."));
    }
    if (!value)
        throw NullPointerException(QString());
    if (index < length()) {
        // Storing the same pointer again must not delete it.
        if (myArrayList[index] != value)
            LiberaValorJSON(myArrayList[index]);
        myArrayList[index] = value;
    } else {
        // Fills the gap with empty positions: index 5 in an array of two adds three of them, and
        // the value brings the length to 6.
        while (index > length())
            myArrayList.append(nullptr);
        myArrayList.append(value);
    }
    return this;
}

// Pairs the names with the elements by position and returns a new object for the caller to delete,
// or nullptr if either side is empty.
TJSONObject *TJSONArray::toJSONObject(const TJSONArray *names) const
{
    if (!names || names->length() == 0 || length() == 0)
        return nullptr;
    auto *o = new TJSONObject;
    // The object borrows the elements, so it frees none of them and must not be used after this
    // array is gone.
    o->owner_ = false;
    // Surplus names and empty positions are skipped because opt returns nullptr for both; surplus
    // elements have no name and are left out.
    for (int i = 0; i < names->length(); ++i)
        if (auto v = opt(i))
            o->myHashMap.emplace_back(names->getString(i), v);
    return o;
}

QString TJSONArray::toString() const
{
    return u'[' + join(QStringLiteral(",")) + u']';
}

// Follows the object's layout: a single element stays on the bracket's line, while more go one per
// line, indentFactor columns deeper than the closing bracket.
QString TJSONArray::toString(int indentFactor, int indent) const
{
    if (myArrayList.isEmpty())
        return QStringLiteral("[]");
    if (myArrayList.size() == 1)
        return u'[' + TJSONObject::valueToString(myArrayList.at(0), indentFactor, indent) + u']';
    const int j = indent + indentFactor;
    QStringList partes;
    for (auto v : myArrayList)
        partes.append(Brancos(j) + TJSONObject::valueToString(v, indentFactor, j));
    return QStringLiteral("[\n") + partes.join(QStringLiteral(",\n")) + u'\n' + Brancos(indent) + u']';
}
