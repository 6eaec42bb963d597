// The JSON model as the boleto-registration service's requests and replies
// need it: the wire quirks it keeps, its grammar and its errors.
#include "boleto/plugboleto/uJSON.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The constructor parses the text at once, so a malformed text throws here, inside the calling
// test. The caller owns the tree, and pointers taken from it with opt last no longer than the
// returned unique_ptr.
std::unique_ptr<TJSONObject> Objeto(const QString &texto)
{
    return std::make_unique<TJSONObject>(texto);
}

// Same contract as Objeto, for a text that begins with a bracket. A test that puts the result into
// another container calls release() on it first.
std::unique_ptr<TJSONArray> Lista(const QString &texto)
{
    return std::make_unique<TJSONArray>(texto);
}

// Only the product's Exception and what derives from it is caught; anything else still ends the
// test. A step that throws nothing gives the marker text, which equals none of the expected
// messages, so a missing error fails the comparison.
QString MensagemDe(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<nenhum erro>");
}

} // namespace

TEST(JsonTest, DoublesAreWrittenAsQuotedTextsWithTwoDecimals)
{
    TJSONObject o;
    // All three values go under one key. Each put replaces the last, so every expected text holds
    // a single entry.
    o.put(QStringLiteral("valor"), 12.5);
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"valor":"12.50"})"));
    // Seven integer digits show that neither an exponent nor a thousands separator is written, and
    // that .891 is cut to two decimals, .89.
    o.put(QStringLiteral("valor"), 1234567.891);
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"valor":"1234567.89"})"));
    o.put(QStringLiteral("valor"), -3.0);
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"valor":"-3.00"})"));

    // Read back, a double is written as text and its clone holds that text.
    auto lido = Objeto(QStringLiteral(R"({"a":1.5})"));
    // The number 1.5 goes in without quotes and comes out as the text "1.50": a round trip keeps
    // the value but not its JSON type.
    EXPECT_EQ(lido->toString(), QStringLiteral(R"({"a":"1.50"})"));
    std::unique_ptr<TZAbstractObject> copia(lido->Clone());
    // The pointer leads into the clone, so copia has to stay alive for as long as it is used.
    auto *a = dynamic_cast<TJSONObject *>(copia.get())->opt(QStringLiteral("a"));
    // An assertion that stops the test, because the next line goes through the pointer.
    ASSERT_NE(dynamic_cast<_String *>(a), nullptr);
    EXPECT_EQ(a->toString(), QStringLiteral("1.50"));
}

TEST(JsonTest, KeysKeepTheirOrderAndMatchWithoutCase)
{
    TJSONObject o;
    // put returns the object itself, which is what allows the chain. The order of the three calls
    // is the order toString and keys() must give; sorted, alfa would come first.
    o.put(QStringLiteral("Zeta"), 1)->put(QStringLiteral("alfa"), QStringLiteral("x"))->put(QStringLiteral("Meio"), true);
    o.put(QStringLiteral("ZETA"), 2); // replaces in place; the stored key stays
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"Zeta":2,"alfa":"x","Meio":true})"));
    EXPECT_EQ(o.getString(QStringLiteral("ALFA")), QStringLiteral("x"));
    EXPECT_TRUE(o.getBoolean(QStringLiteral("meio")));
    EXPECT_EQ(o.keys(), (QStringList{"Zeta", "alfa", "Meio"}));

    // A parsed object keeps a key twice; every look-up finds the first.
    auto dupla = Objeto(QStringLiteral(R"({"A":1,"a":2})"));
    EXPECT_EQ(dupla->length(), 2);
    EXPECT_EQ(dupla->getInt(QStringLiteral("a")), 1);
    // Both stored keys are written, but each value is looked up by its key. The second entry
    // therefore shows the first one's 1 instead of the 2 it was parsed with.
    EXPECT_EQ(dupla->toString(), QStringLiteral(R"({"A":1,"a":1})"));

    // remove takes the entry out and hands its value to the caller, who has to free it. The value
    // is the 2 put under ZETA, still stored under the key Zeta.
    std::unique_ptr<TZAbstractObject> removido(o.remove(QStringLiteral("zeta")));
    EXPECT_EQ(removido->toString(), QStringLiteral("2"));
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"alfa":"x","Meio":true})"));
}

// The service receives standard UTF-8 JSON: accents and the euro sign as they
// stand, and a user's literal backslash-u text unchanged.
TEST(JsonTest, TextsAreWrittenAsStandardJsonAndReadBackUnchanged)
{
    // In this ordinary literal the doubled backslash is one character, so the text holds a
    // backslash followed by u0041, which must not turn into the letter A. The closing tag is there
    // for the slash, which is written escaped after a less-than sign.
    const QString texto = QStringLiteral("São Paulo, SP – 10% € ç \\u0041 \"aspas\"\t</fim>");
    TJSONObject o;
    o.put(QStringLiteral("SacadoEnderecoCidade"), texto);
    // The expected text is a raw string: its two backslashes are the one typed backslash, escaped,
    // and its \t is two characters standing for the tab.
    EXPECT_EQ(o.toString(),
              QStringLiteral(R"({"SacadoEnderecoCidade":"São Paulo, SP – 10% € ç \\u0041 \"aspas\"\t<\/fim>"})"));
    EXPECT_EQ(Objeto(o.toString())->getString(QStringLiteral("SacadoEnderecoCidade")), texto);
    EXPECT_EQ(TJSONObject::quote(QString(QChar(1))), QStringLiteral("\"\\u0001\""));

    // Escapes of a reply are read, surrogate pairs included.
    EXPECT_EQ(Objeto(QStringLiteral(R"({"m":"S\u00e3o \u20AC \ud83d\ude00 \/ \\ \""})"))->getString(QStringLiteral("m")),
              QStringLiteral("São € 😀 / \\ \""));
}

TEST(JsonTest, GrammarAcceptsTheLenientForms)
{
    struct Caso {
        const char *nome;
        QString entrada;
        QString saida;
    };
    // The output shows how each form was read. A separator before the closing bracket adds no
    // element, so [,] holds one null, not two. 0x1F is 1*16+15 = 31, but 012 stays decimal 12.
    // 2147483648 is one above the largest 32-bit integer, so it becomes a double and is written as
    // quoted text. -abc and 12abc are no numbers and stay texts.
    const Caso casos[] = {
        {"elided element", QStringLiteral("[1,,2]"), QStringLiteral("[1,null,2]")},
        {"separator before end", QStringLiteral("[1,2,]"), QStringLiteral("[1,2]")},
        {"lone separator", QStringLiteral("[,]"), QStringLiteral("[null]")},
        {"comments and blanks", QStringLiteral("[ 1 /* um */, # dois\n 2 // tres\n ]"), QStringLiteral("[1,2]")},
        {"bare tokens", QStringLiteral("[0x1F,012,0,2147483648,1e3,-abc,12abc,TRUE,Null]"),
         QStringLiteral(R"([31,12,0,"2147483648.00","1000.00","-abc","12abc",true,null])")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Lista(c.entrada)->toString(), c.saida) << c.nome;

    EXPECT_EQ(Objeto(QStringLiteral("{\"a\":1,}"))->toString(), QStringLiteral(R"({"a":1})"));
    // Keys need no quotes, => and = stand for the colon, and a semicolon separates entries as a
    // comma does.
    EXPECT_EQ(Objeto(QStringLiteral("{a=>1; b=2}"))->keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(Objeto(QStringLiteral("{'x':'y'}"))->getString(QStringLiteral("x")), QStringLiteral("y"));
    // The parser accepts a quoted empty key, while put and opt refuse a QString() key with an
    // error.
    EXPECT_EQ(Objeto(QStringLiteral(R"({"":1})"))->length(), 1);

    auto valores = Lista(QStringLiteral("[true,null,\"t\"]"));
    // Pointers are compared, not values: the parser must give the shared instances, because
    // getBoolean recognises only those.
    EXPECT_EQ(valores->opt(0), _Boolean::_TRUE());
    EXPECT_EQ(valores->opt(1), TJSONObject::NULL_());
    EXPECT_TRUE(valores->isNull(1));
    // An index past the end counts as null, whereas get with such an index throws.
    EXPECT_TRUE(valores->isNull(7));
}

TEST(JsonTest, ParseErrorsNameThePosition)
{
    struct Caso {
        QString entrada;
        QString inicio;
        int posicao;
    };
    const Caso casos[] = {
        {QStringLiteral("{"), QStringLiteral("A TJSONObject must end with \"}\" at character 3 of {"), 3},
        {QStringLiteral("{\"a\":["), QStringLiteral("Missing value. at character 7 of"), 7},
        {QStringLiteral(R"({"a" 1})"), QStringLiteral("Expected a \":\" after a key at character 7 of"), 7},
        {QStringLiteral(R"({"a":"\u0041)"), QStringLiteral("Unterminated string"), 14},
        {QStringLiteral(R"({"a":"\u00)"), QStringLiteral("Substring bounds error"), 9},
        {QStringLiteral("x"), QStringLiteral("A TJSONObject must begin with \"{\""), 2},
    };
    for (const Caso &c : casos) {
        try {
            // The constructor has to throw; the next line runs only when the text was accepted.
            TJSONObject o(c.entrada);
            ADD_FAILURE() << qPrintable(c.entrada);
        } catch (const ParseException &e) {
            // Only the beginning is compared, since the source text and the Portuguese ending
            // follow it.
            EXPECT_TRUE(e.message().startsWith(c.inicio)) << qPrintable(e.message());
            EXPECT_EQ(e.index(), c.posicao) << qPrintable(c.entrada);
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("\n\r erro no caracter : ") + QString::number(c.posicao)));
            EXPECT_TRUE(e.message().contains(QStringLiteral(" próximo a : ")));
        }
    }
    try {
        TJSONArray a(QStringLiteral("["));
        ADD_FAILURE();
    } catch (const ParseException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Missing value. at character 2 of ["))) << qPrintable(e.message());
    }
    // A bad escape is the platform's conversion error.
    EXPECT_THROW(TJSONObject(QStringLiteral(R"({"a":"\uZZZZ"})")), EConvertError);
}

TEST(JsonTest, StrictAndLenientGetters)
{
    auto o = Objeto(QStringLiteral(R"({"meio":"2.5","sete":"2.7","n":null,"t":"TRUE","s":"abc","i":7})"));
    // The same two texts are read through an object and through an array. 2.5 gives 2 either way;
    // only 2.7 tells them apart, as the object rounds it to 3 and the array cuts it to 2.
    auto a = Lista(QStringLiteral(R"(["2.5","2.7"])"));
    EXPECT_EQ(o->getInt(QStringLiteral("meio")), 2); // halves to even
    EXPECT_EQ(o->getInt(QStringLiteral("sete")), 3);
    EXPECT_EQ(a->getInt(0), 2); // truncation
    EXPECT_EQ(a->getInt(1), 2);
    EXPECT_TRUE(o->getBoolean(QStringLiteral("t")));
    EXPECT_TRUE(o->isNull(QStringLiteral("n")));
    EXPECT_TRUE(o->isNull(QStringLiteral("falta")));
    // The opt getters fall back to the given default for a null as well as for a text that does
    // not convert, where the get forms throw.
    EXPECT_EQ(o->optInt(QStringLiteral("n"), 9), 9);
    EXPECT_EQ(o->optInt(QStringLiteral("s"), 9), 9);
    EXPECT_EQ(o->optInt(QStringLiteral("i")), 7);
    EXPECT_EQ(o->optDouble(QStringLiteral("s"), 1.5), 1.5);
    EXPECT_EQ(o->optDouble(QStringLiteral("sete")), 2.7);
    EXPECT_EQ(o->optString(QStringLiteral("falta"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(o->optBoolean(QStringLiteral("s")));

    // A boolean not made through the shared instances is not read as one.
    TJSONObject b;
    // The cast picks the overload that takes a value object.
    b.put(QStringLiteral("criado"), static_cast<TZAbstractObject *>(new _Boolean(true)));
    b.put(QStringLiteral("compartilhado"), true);
    EXPECT_TRUE(b.getBoolean(QStringLiteral("compartilhado")));
    EXPECT_TRUE(MensagemDe([&] { b.getBoolean(QStringLiteral("criado")); })
                    .endsWith(QStringLiteral("] is not a Boolean.")));
    // Both booleans are written alike; the difference shows only when they are read.
    EXPECT_EQ(b.toString(), QStringLiteral(R"({"criado":true,"compartilhado":true})"));

    struct Caso {
        const char *nome;
        std::function<void()> passo;
        QString mensagem;
    };
    // The steps run later, inside MensagemDe, and hold o and a by reference. The texts are
    // compared in full because they differ by getter: a missing key is "not found" for an object
    // but "is not a TJSONArray" for an array, and "Null key" has a period only from put.
    const Caso casos[] = {
        {"missing array", [&] { o->getJSONArray(QStringLiteral("falta")); },
         QStringLiteral(R"(TJSONObject["falta"] is not a TJSONArray.)")},
        {"missing object", [&] { o->getJSONObject(QStringLiteral("falta")); },
         QStringLiteral(R"(TJSONObject["falta"] not found.)")},
        {"not a number", [&] { o->getDouble(QStringLiteral("n")); },
         QStringLiteral(R"(TJSONObject["n"] is not a number.)")},
        {"array element kind", [&] { a->getJSONObject(0); },
         QStringLiteral("TJSONArray[0] is not a TJSONObject is _String")},
        {"array index", [&] { a->get(5); }, QStringLiteral("TJSONArray[5] not found.")},
        {"empty key", [&] { o->opt(QString()); }, QStringLiteral("Null key")},
        {"empty key put", [&] { o->put(QString(), 1); }, QStringLiteral("Null key.")},
        {"array clone", [&] { delete a->Clone(); }, QStringLiteral("Rotina Não Implementada")},
        {"octal", [&] { _Integer::parseInt(QStringLiteral("017"), 8); }, QStringLiteral("Rotina Não Implementada")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MensagemDe(c.passo), c.mensagem) << c.nome;
}

TEST(JsonTest, ContainersBuildAndWriteIndented)
{
    TJSONArray a;
    a.put(1)->put(QStringLiteral("b"));
    // Index 4 lies beyond the two elements, so positions 2 and 3 are filled with null.
    a.put(4, static_cast<TZAbstractObject *>(new _Integer(5)));
    EXPECT_EQ(a.toString(), QStringLiteral(R"([1,"b",null,null,5])"));

    TJSONObject o;
    // release() gives the parsed list to the object; a unique_ptr that kept it would free it a
    // second time.
    o.put(QStringLiteral("lista"), static_cast<TZAbstractObject *>(Lista(QStringLiteral("[1,2]")).release()));
    o.put(QStringLiteral("um"), static_cast<TZAbstractObject *>(Objeto(QStringLiteral(R"({"x":1})")).release()));
    // accumulate gathers instead of replacing: three calls under one key end as the list [1,2,3].
    o.accumulate(QStringLiteral("v"), new _Integer(1));
    o.accumulate(QStringLiteral("v"), new _Integer(2));
    o.accumulate(QStringLiteral("v"), new _Integer(3));
    EXPECT_EQ(o.toString(), QStringLiteral(R"({"lista":[1,2],"um":{"x":1},"v":[1,2,3]})"));
    // Lists get one element per line, while an object with a single key stays on its line.
    EXPECT_EQ(o.toString(2), QStringLiteral("{\n  \"lista\": [\n    1,\n    2\n  ],\n  \"um\": {\"x\": 1},\n"
                                            "  \"v\": [\n    1,\n    2,\n    3\n  ]\n}"));

    // Views over another container's values release nothing twice.
    std::unique_ptr<TJSONArray> nomes(o.names());
    // The values come in the order of the names, so pairing the two lists again below rebuilds the
    // same text.
    std::unique_ptr<TJSONArray> valores(o.toJSONArray(nomes.get()));
    EXPECT_EQ(valores->toString(), QStringLiteral(R"([[1,2],{"x":1},[1,2,3]])"));
    std::unique_ptr<TJSONObject> volta(valores->toJSONObject(nomes.get()));
    EXPECT_EQ(volta->toString(), o.toString());

    // A listed key that the source lacks is left out, not written as null.
    TJSONObject parcial(o, {QStringLiteral("um"), QStringLiteral("falta")});
    EXPECT_EQ(parcial.toString(), QStringLiteral(R"({"um":{"x":1}})"));
}

TEST(JsonTest, TokenerHelpers)
{
    // A plus becomes a space and %41 the letter A; %zz has no hexadecimal digits and %4 is too
    // short, so both stay as typed.
    EXPECT_EQ(JSONTokener::unescape(QStringLiteral("a+b%41%zz%4")), QStringLiteral("a bA%zz%4"));
    JSONTokener x(QStringLiteral("abc;def"));
    // nextTo stops in front of the delimiter, which the following next() then returns.
    EXPECT_EQ(x.nextTo(QChar(u';')), QStringLiteral("abc"));
    EXPECT_EQ(x.next(), QChar(u';'));
    // When the character is not found, skipTo returns zero and leaves the position where it was,
    // so d is still next.
    EXPECT_EQ(x.skipTo(QChar(u'z')), QChar(0));
    EXPECT_EQ(x.next(), QChar(u'd'));
    // skipPast moves behind the text it finds, which leaves only the f.
    x.skipPast(QStringLiteral("e"));
    EXPECT_EQ(x.next(), QChar(u'f'));
    // At the end next() gives a zero character instead of throwing.
    EXPECT_EQ(x.next(), QChar(0));
    EXPECT_FALSE(x.more());
    EXPECT_EQ(_Integer::toHexString(QChar(u'\n')), QStringLiteral("0A"));
}
