/*
 * Checks the converter between data sets and JSON in both directions, using in-memory tables.
 * Shared helpers define a table with one field of each kind and fill it with a full and an empty
 * record, whose expected JSON is kept as two constants. The tests then cover currency text, empty
 * and missing sources, the cursor's return, the way back into records, refused values and nested
 * data sets. Most comparisons are on JSON text, so key order and number format count as well.
 */
#include "integrations/DataSetConverter4D.h"

#include "platform/db/MemTable.h"
#include "platform/types/Format.h"

#include <gtest/gtest.h>

namespace {

// One field of every kind the converter knows, with the names in upper case
// as the database reports unquoted columns.
void DefineCampos(MemTable &t)
{
    // The order of definition is the order of the keys in the expected JSON, so a field added here
    // must take the same place in both constants below.
    t.AddField("NOME", FieldType::String, 40);
    t.AddField("OBS", FieldType::Memo);
    t.AddField("QTD", FieldType::Integer);
    t.AddField("GRANDE", FieldType::LargeInt);
    t.AddField("ATIVO", FieldType::Boolean);
    t.AddField("FATOR", FieldType::Float);
    t.AddField("PESO", FieldType::Numeric);
    t.AddField("VALOR", FieldType::Currency);
    t.AddField("DIA", FieldType::Date);
    t.AddField("HORA", FieldType::Time);
    t.AddField("MOMENTO", FieldType::DateTime);
    t.AddField("FOTO", FieldType::Blob);
    // Comes after the last AddField; callers can append records as soon as this returns.
    t.CreateDataSet();
}

// Appends one full record and one where nothing is set. The cursor ends on the empty one, so a
// test that needs the full record must move back first.
void Preenche(MemTable &t)
{
    t.Append();
    t.FieldByName("NOME").SetAsString(u"Boi \"gordo\" ção"_qs);
    t.FieldByName("OBS").SetAsString("linha");
    t.FieldByName("QTD").SetAsInteger(3);
    t.FieldByName("GRANDE").SetAsLargeInt(9000000000LL);
    t.FieldByName("ATIVO").SetAsBoolean(true);
    t.FieldByName("FATOR").SetAsFloat(0.5);
    // Goes in with three decimals and is expected as 238.75: a numeric value becomes a JSON
    // number, without trailing zeros.
    t.FieldByName("PESO").SetValue(Variant::numeric("238.750"));
    t.FieldByName("VALOR").SetAsCurrency(Currency::fromString("1234.5"));
    t.FieldByName("DIA").SetAsDateTime(DateTime::fromDate(2023, 5, 5));
    // 30/12/1899 is day zero of this date type, so the value is a bare time of day and only
    // "08:07:06" is written.
    t.FieldByName("HORA").SetAsDateTime(DateTime::fromDateTime(1899, 12, 30, 8, 7, 6));
    t.FieldByName("MOMENTO").SetAsDateTime(DateTime::fromDateTime(2023, 5, 5, 8, 7, 6));
    // The length is passed explicitly because the content is bytes, not text. They leave as a list
    // of numbers, [1,255].
    t.FieldByName("FOTO").SetAsBytes(QByteArray("\x01\xff", 2));
    t.Post();
    t.Append(); // every field null
    t.Post();
}

QString Texto(const std::optional<Json> &j) { return j ? JsonTexto(*j) : u"<nada>"_qs; }

// Currency is the only number here written as text, with two decimals and the decimal separator in
// force, so this constant expects a comma.
const QString Cheio = QStringLiteral(
    R"({"nome":"Boi \"gordo\" ção","obs":"linha","qtd":3,"grande":9000000000,"ativo":true,"fator":0.5,)"
    R"("peso":238.75,"valor":"1234,50","dia":"2023-05-05","hora":"08:07:06","momento":"2023-05-05 08:07:06",)"
    R"("foto":[1,255]})");
// Nulls do not all become null: texts give "", integers, floats and booleans give 0 or false, and
// a blob gives an empty list. Numeric, currency and date or time fields do give null.
const QString Nulo = QStringLiteral(
    R"({"nome":"","obs":"","qtd":0,"grande":0,"ativo":false,"fator":0,"peso":null,"valor":null,"dia":null,)"
    R"("hora":null,"momento":null,"foto":[]})");

} // namespace

TEST(DataSetConverter4D, CadaTipoDeCampoENulos)
{
    MemTable t;
    DefineCampos(t);
    Preenche(t);
    // The converter keeps working on the table it was given and reads whichever record is current
    // at each call, so one converter serves both records.
    auto conversor = TConverter::New()->ForDataSet(&t);

    t.First();
    EXPECT_EQ(Texto(conversor->ToJsonObject()), Cheio);
    t.Next();
    EXPECT_EQ(Texto(conversor->ToJsonObject()), Nulo);
    // The cursor is on the second record here, yet the list holds both: the array does not start
    // from the current record.
    EXPECT_EQ(Texto(conversor->ToJsonArray()), u'[' + Cheio + u',' + Nulo + u']');
}

TEST(DataSetConverter4D, MoedaComOSeparadorDaEstacao)
{
    MemTable t;
    t.AddField("VALOR", FieldType::Currency);
    t.CreateDataSet();
    // At least two decimals are written, so -7 becomes "-7,00", and the separator is the one set
    // at the moment of conversion.
    const struct {
        const char *valor;
        QChar separador;
        const char *json;
    } casos[] = {
        {"1234.5", u',', R"({"valor":"1234,50"})"},
        {"1234.5", u'.', R"({"valor":"1234.50"})"},
        {"0.12345", u',', R"({"valor":"0,1234"})"}, // four decimals at most (half to even)
        {"-7", u',', R"({"valor":"-7,00"})"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        // Leaves one record per case, so the object always comes from the value just appended.
        t.EmptyTable();
        t.Append();
        t.FieldByName("VALOR").SetAsCurrency(Currency::fromString(QString::fromLatin1(c.valor)));
        t.Post();
        // This is a reference to shared settings, not a copy. The old separator is put back before
        // the comparison, so that other tests still find the one they expect.
        FormatSettings &fs = DefaultFormatSettings();
        const QChar antes = fs.DecimalSeparator;
        fs.DecimalSeparator = c.separador;
        const QString json = Texto(TConverter::New()->ForDataSet(&t)->ToJsonObject());
        fs.DecimalSeparator = antes;
        EXPECT_EQ(json, QString::fromUtf8(c.json));
    }
}

TEST(DataSetConverter4D, SemRegistrosNadaSemFonteErro)
{
    MemTable t;
    DefineCampos(t);
    auto conversor = TConverter::New()->ForDataSet(&t);
    // No records gives no value at all, for the array as well, rather than an empty list. The same
    // holds once the table is closed.
    EXPECT_FALSE(conversor->ToJsonObject());
    EXPECT_FALSE(conversor->ToJsonArray());
    t.Close();
    EXPECT_FALSE(conversor->ToJsonArray());

    // Building a converter without a source is accepted; the error comes only when a conversion is
    // asked for.
    auto semFonte = TConverter::New()->ForDataSet();
    try {
        semFonte->ToJsonObject();
        // Reached only if nothing was thrown. Without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), u"DataSet Uninformed."_qs);
    }
    try {
        TConverter::New()->ForJson()->IntoDataSet(t);
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), u"JSON Value Uninformed."_qs);
    }
}

TEST(DataSetConverter4D, ListaVoltaAoRegistroEmQueEstava)
{
    MemTable t;
    t.AddField("N", FieldType::Integer);
    t.CreateDataSet();
    for (int i = 1; i <= 5; ++i) {
        t.Append();
        t.FieldByName("N").SetAsInteger(i);
        t.Post();
    }
    // Starts in the middle, so that a cursor left at either end would be noticed. The list must
    // still begin at record 1.
    t.SetRecNo(3);
    EXPECT_EQ(Texto(TConverter::New()->ForDataSet(&t)->ToJsonArray()), u"[{\"n\":1},{\"n\":2},{\"n\":3},{\"n\":4},{\"n\":5}]"_qs);
    EXPECT_EQ(t.RecNo(), 3);

    // Also when a field cannot be converted.
    MemTable u;
    u.AddField("N", FieldType::Integer);
    // A field of unknown type stops the conversion midway, and the cursor must be put back even
    // when leaving through the exception.
    u.AddField("ESTRANHO", FieldType::Unknown);
    u.CreateDataSet();
    for (int i = 1; i <= 4; ++i) {
        u.Append();
        u.FieldByName("N").SetAsInteger(i);
        u.Post();
    }
    u.SetRecNo(2);
    try {
        TConverter::New()->ForDataSet(&u)->ToJsonArray();
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), u"Cannot find type for field \"estranho\""_qs);
    }
    EXPECT_EQ(u.RecNo(), 2);
}

TEST(DataSetConverter4D, JsonDeVoltaAosRegistros)
{
    MemTable origem;
    DefineCampos(origem);
    Preenche(origem);
    // Currency travels out as text and is read back only from a number.
    const auto semMoeda = [](Json lista) {
        for (Json &registro : lista)
            registro.erase("valor");
        return JsonTexto(lista);
    };
    // Passes through text and back, so what is loaded below is what a receiver of the JSON would
    // parse.
    const Json lista = JsonDoTexto(semMoeda(*TConverter::New()->ForDataSet(&origem)->ToJsonArray()));

    // An array inside the array is walked the same way.
    MemTable destino;
    DefineCampos(destino);
    // The second record sits in an inner array, [first, [second]], and still becomes a record of
    // the same table, giving two in all.
    TConverter::New()->ForJson(Json::array({lista[0], Json::array({lista[1]})}))->IntoDataSet(destino);
    ASSERT_EQ(destino.RecordCount(), 2);
    // The empty record's nulls left as "" and 0 and return as such. Comparing JSON text accepts
    // that, as both forms are written alike.
    EXPECT_EQ(semMoeda(*TConverter::New()->ForDataSet(&destino)->ToJsonArray()), JsonTexto(lista));
    // A currency value given as a number is rounded to four decimals: 12.345678 becomes 12.3457.
    TConverter::New()->ForJson(JsonDoTexto(u"{\"valor\":12.345678}"_qs))->IntoCurrentRecord(destino);
    EXPECT_EQ(destino.FieldByName("VALOR").AsCurrency(), Currency::fromString("12.3457"));

    // Into the current records: a missing key leaves the field, null clears
    // it, a boolean field keeps its value for anything but a JSON boolean.
    const Json mudancas = JsonDoTexto(
        uR"([{"qtd":7,"nome":null,"ativo":"sim"},{"obs":"nova","momento":"2024-02-29 23:59:58","qtd":"x"}])"_qs);
    // Each element goes to one existing record: the first object changes record 1 and the second
    // record 2.
    TConverter::New()->ForJson(mudancas)->IntoCurrentRecord(destino);
    destino.First();
    EXPECT_EQ(destino.FieldByName("QTD").AsInteger(), 7);
    EXPECT_TRUE(destino.FieldByName("NOME").IsNull());
    // The record held true and "sim" is not a JSON boolean, so it stays true.
    EXPECT_TRUE(destino.FieldByName("ATIVO").AsBoolean());
    EXPECT_EQ(destino.FieldByName("OBS").AsString(), u"linha"_qs);
    destino.Next();
    EXPECT_EQ(destino.FieldByName("OBS").AsString(), u"nova"_qs);
    EXPECT_EQ(destino.FieldByName("MOMENTO").AsDateTime(), DateTime::fromDateTime(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(destino.FieldByName("QTD").AsInteger(), 0); // not an integer: 0
}

TEST(DataSetConverter4D, ValorInvalidoParaOCampo)
{
    // The message quotes the value as received and the key in lower case. A list is quoted as JSON
    // text, hence the double brackets around 1,300, where 300 does not fit in a byte. "1,50" is
    // refused although currency is written out in that form.
    const struct {
        const char *json;
        const char *mensagem;
    } casos[] = {
        {R"({"dia":"2023-13-01"})", "Valor [2023-13-01] inválido para o campo [dia]"},
        {R"({"hora":"25:00:00"})", "Valor [25:00:00] inválido para o campo [hora]"},
        {R"({"peso":"dez"})", "Valor [dez] inválido para o campo [peso]"},
        {R"({"valor":"1,50"})", "Valor [1,50] inválido para o campo [valor]"},
        {R"({"foto":[1,300]})", "Valor [[1,300]] inválido para o campo [foto]"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.json);
        // A new table for each case, so that a load that failed halfway cannot affect the next.
        MemTable t;
        DefineCampos(t);
        try {
            TConverter::New()->ForJson(JsonDoTexto(QString::fromUtf8(c.json)))->IntoDataSet(t);
            FAIL();
        } catch (const EDataSetConverterException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(DataSetConverter4D, MarcadoresLidosDaOrigemDoCampo)
{
    MemTable t;
    // Keeps a reference to the field so its origin can be changed for each case. The markers
    // depend on that text alone: a Boolean field also answers for the data set markers.
    Field &f = t.AddField("CAMPO", FieldType::Boolean);
    const struct {
        const char *origem;
        MarcadorBooleano booleano;
        MarcadorDataSet dataSet;
    } casos[] = {
        {"", MarcadorBooleano::Unknown, MarcadorDataSet::Unknown},
        {"Boolean", MarcadorBooleano::Boolean, MarcadorDataSet::Unknown},
        {"  integer ", MarcadorBooleano::Integer, MarcadorDataSet::Unknown},
        {"JSONOBJECT", MarcadorBooleano::Unknown, MarcadorDataSet::JSONObject},
        {"jsonArray", MarcadorBooleano::Unknown, MarcadorDataSet::JSONArray},
        {"PEDIDO.ITENS", MarcadorBooleano::Unknown, MarcadorDataSet::Unknown},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.origem);
        f.SetOrigin(QString::fromLatin1(c.origem));
        EXPECT_EQ(MarcadorBooleanoDoCampo(f), c.booleano);
        EXPECT_EQ(MarcadorDataSetDoCampo(f), c.dataSet);
    }
}

// An order with its customer (one nested record) and items (all nested
// records), a nested field of no marker left out, a boolean as a number;
// and back: the object into the customer's record, the array in place of
// the items.
TEST(DataSetConverter4D, CamposComConjuntoDeDadosAninhado)
{
    // The nested tables are handed over by address further down. They are declared before the
    // order, so they are destroyed after it.
    MemTable cliente;
    cliente.AddField("NOME", FieldType::String, 40);
    cliente.CreateDataSet();
    MemTable itens;
    itens.AddField("PRODUTO", FieldType::String, 20);
    itens.AddField("QTD", FieldType::Integer);
    itens.CreateDataSet();
    for (const auto &[produto, qtd] : {std::pair{"BOI", 3}, std::pair{"VACA", 2}}) {
        itens.Append();
        itens.FieldByName("PRODUTO").SetAsString(QString::fromLatin1(produto));
        itens.FieldByName("QTD").SetAsInteger(qtd);
        itens.Post();
    }
    // Parks the cursor on the second item, so the later check of RecNo shows that writing the
    // nested list put it back.
    itens.Last();

    MemTable pedido;
    pedido.AddField("NUMERO", FieldType::Integer);
    pedido.AddField("URGENTE", FieldType::Boolean).SetOrigin("Integer");
    pedido.AddField("CLIENTE", FieldType::DataSet).SetOrigin("JSONObject");
    pedido.AddField("ITENS", FieldType::DataSet).SetOrigin(" JSONArray ");
    // Has no marker and points to the same items table, so it must not appear in the JSON, nor may
    // an incoming value reach the items through it.
    pedido.AddField("INTERNO", FieldType::DataSet);
    pedido.FieldByName("CLIENTE").SetNestedDataSet(&cliente);
    pedido.FieldByName("ITENS").SetNestedDataSet(&itens);
    pedido.FieldByName("INTERNO").SetNestedDataSet(&itens);
    pedido.CreateDataSet();
    pedido.Append();
    pedido.FieldByName("NUMERO").SetAsInteger(8011);
    pedido.FieldByName("URGENTE").SetAsBoolean(true);
    pedido.Post();

    // No customer record yet: null.
    EXPECT_EQ(Texto(TConverter::New()->ForDataSet(&pedido)->ToJsonObject()),
              uR"({"numero":8011,"urgente":1,"cliente":null,"itens":[{"produto":"BOI","qtd":3},{"produto":"VACA","qtd":2}]})"_qs);
    EXPECT_EQ(itens.RecNo(), 2);
    // A nested field holds a data set and refuses to be written as text.
    EXPECT_THROW(pedido.FieldByName("ITENS").SetAsString("x"), EDatabaseError);

    // Each key tests a rule: 0 is not a boolean, so the field stays true; the array replaces the
    // two old items; and the empty list for the unmarked field is ignored, otherwise it would have
    // emptied the items it shares.
    const Json volta = JsonDoTexto(
        uR"({"urgente":0,"cliente":{"nome":"Frigorífico Sul"},"itens":[{"produto":"NOVILHO","qtd":7}],"interno":[]})"_qs);
    TConverter::New()->ForJson(volta)->IntoCurrentRecord(pedido);
    EXPECT_EQ(Texto(TConverter::New()->ForDataSet(&pedido)->ToJsonObject()),
              uR"({"numero":8011,"urgente":1,"cliente":{"nome":"Frigorífico Sul"},"itens":[{"produto":"NOVILHO","qtd":7}]})"_qs)
        << "a boolean reads only a JSON boolean";
    // The customer table now has a record, so the object overwrites it instead of adding another,
    // and the count stays at 1.
    TConverter::New()->ForJson(JsonDoTexto(uR"({"cliente":{"nome":"Frigorífico Norte"}})"_qs))->IntoCurrentRecord(pedido);
    EXPECT_EQ(cliente.RecordCount(), 1);
    EXPECT_EQ(cliente.FieldByName("NOME").AsString(), u"Frigorífico Norte"_qs);

    try {
        // A field marked as an array refuses a single object. The item count checked afterwards is
        // still 1, so the refusal comes before the old items are removed.
        TConverter::New()->ForJson(JsonDoTexto(uR"({"itens":{"produto":"BOI"}})"_qs))->IntoCurrentRecord(pedido);
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), uR"(Valor [{"produto":"BOI"}] inválido para o campo [itens])"_qs);
    }
    EXPECT_EQ(itens.RecordCount(), 1);
}
