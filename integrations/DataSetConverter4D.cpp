/*
 * Converts dataset records to JSON values and back. On the way out, RegistroJson walks a record's
 * fields and gets each value from ValorCampo, or from ValorAninhado for a nested dataset, which
 * builds a fresh converter for the inner one and so recurses. On the way in, Acrescenta opens a
 * new record per object and GravaRegistro fills and posts it through EscreveCampo, with
 * EscreveAninhado leading back into the same pair. Both directions take keys from ChaveCampoJson
 * and the nested form from MarcadorDataSetDoCampo. The converter classes hold only their source,
 * which must be set before a conversion is asked for.
 */
#include "integrations/DataSetConverter4D.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/types/Format.h"

#include <QDate>

#include <cmath>

namespace {

// --- Values to JSON -------------------------------------------------------------

QString DataJson(DateTime d) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), d); }
QString HoraJson(DateTime d) { return FormatDateTime(QStringLiteral("hh:nn:ss"), d); }
QString DataHoraJson(DateTime d) { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), d); }

// A number as the original platform wrote it: a whole value without
// decimals (250, not 250.0), any other with the shortest exact text.
Json NumeroJson(double d)
{
    // The finite test keeps NaN and infinities away from the integer cast. The limit lies just
    // below 2^53, up to which a double holds every whole number exactly, so 250.0 becomes 250
    // while 2.5 and 1e16 stay doubles.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
        return Json(std::int64_t(d));
    return Json(d);
}

// An exact numeric: whole values read from their text, so large ids keep
// every digit.
Json NumeroExato(const Variant &valor)
{
    bool inteiro = false;
    // An id such as 9007199254740993 would lose its last digit as a double. Text with a decimal
    // part fails the integer read and takes the double path: 12.50 gives 12.5.
    const qlonglong n = valor.toDatabaseNumber().toLongLong(&inteiro);
    return inteiro ? Json(std::int64_t(n)) : NumeroJson(valor.toDouble());
}

// A nested dataset's records as its marker asks: its current record, or
// all of them; nothing (no pair) for any other marker; null when it has no
// records or no dataset is set.
std::optional<Json> ValorAninhado(const Field &campo)
{
    const MarcadorDataSet marcador = MarcadorDataSetDoCampo(campo);
    // The two empty results differ: nullopt makes RegistroJson leave the key out, while a null
    // Json writes the key with null.
    if (marcador == MarcadorDataSet::Unknown)
        return std::nullopt;
    DataSet *aninhado = campo.NestedDataSet();
    if (!aninhado)
        return Json();
    // Ownership is left at its default of false, so the temporary converter does not delete the
    // dataset, which stays with its field.
    const auto conversor = TConverter::New()->ForDataSet(aninhado);
    return (marcador == MarcadorDataSet::JSONObject ? conversor->ToJsonObject() : conversor->ToJsonArray()).value_or(Json());
}

// Null is settled per kind: text, integers, booleans and floats get a neutral value, while
// numeric, currency, date and time kinds give a JSON null. A kind without a case here ends in the
// exception below the switch.
Json ValorCampo(const Field &campo)
{
    const bool nulo = campo.IsNull();
    switch (campo.DataType()) {
    case FieldType::String:
    case FieldType::Memo:
        return JsonString(nulo ? QString() : campo.AsString());
    case FieldType::Integer:
    case FieldType::LargeInt:
        return Json(nulo ? std::int64_t(0) : campo.AsLargeInt());
    case FieldType::Boolean:
        if (MarcadorBooleanoDoCampo(campo) == MarcadorBooleano::Integer)
            return Json(!nulo && campo.AsBoolean() ? 1 : 0);
        return Json(!nulo && campo.AsBoolean());
    case FieldType::Float:
        return NumeroJson(nulo ? 0.0 : campo.AsFloat());
    case FieldType::Numeric:
        return nulo ? Json() : NumeroExato(campo.Value());
    case FieldType::Currency:
        return nulo ? Json() : JsonString(FormatCurr(QStringLiteral("0.00##"), campo.AsCurrency()));
    case FieldType::Date:
        return nulo ? Json() : JsonString(DataJson(campo.AsDateTime()));
    case FieldType::Time:
        return nulo ? Json() : JsonString(HoraJson(campo.AsDateTime()));
    case FieldType::DateTime:
        return nulo ? Json() : JsonString(DataHoraJson(campo.AsDateTime()));
    case FieldType::Blob: {
        Json bytes = Json::array();
        // Plain char may be signed; the cast makes byte 0xFF come out as 255 and not as -1.
        for (const char c : campo.AsBytes())
            bytes.push_back(int(static_cast<unsigned char>(c)));
        return bytes;
    }
    case FieldType::DataSet: // written by RegistroJson
    case FieldType::Unknown:
        break;
    }
    throw EDataSetConverterException(QStringLiteral("Cannot find type for field \"%1\"").arg(ChaveCampoJson(campo)));
}

Json RegistroJson(const DataSet &dataSet)
{
    Json objeto = Json::object();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const Field &campo = dataSet.Fields(i);
        // Keys are in lower case, so two fields whose names differ only in case share one pair and
        // the later field's value stays.
        const std::string chave = ChaveCampoJson(campo).toStdString();
        if (campo.DataType() != FieldType::DataSet)
            objeto[chave] = ValorCampo(campo);
        else if (const std::optional<Json> aninhado = ValorAninhado(campo))
            objeto[chave] = *aninhado;
    }
    return objeto;
}

// --- JSON to values -------------------------------------------------------------

// Two digits of a fixed-position text, counted from 1 as the forms state them.
int Parte(const QString &texto, int inicio, int tamanho)
{
    // Only the digits at the given place are read; separators are not compared, so "2024/03/15"
    // reads like "2024-03-15". A text too short for the position gives an empty piece, which
    // raises.
    bool ok = false;
    const int n = texto.mid(inicio - 1, tamanho).toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é uma data ou hora válida").arg(texto));
    return n;
}

// In "2024-03-15" the year starts at 1, the month at 6 and the day at 9. Text after position 10 is
// ignored, so a date field also takes a date with a time behind it.
DateTime DataDoJson(const QString &t) { return DateTime::fromDate(Parte(t, 1, 4), Parte(t, 6, 2), Parte(t, 9, 2)); }
DateTime HoraDoJson(const QString &t, int inicio)
{
    // 1899-12-30 is day zero of the date scale, so the value is only the fraction of the day and
    // can be added to a date.
    return DateTime::fromDateTime(1899, 12, 30, Parte(t, inicio, 2), Parte(t, inicio + 3, 2), Parte(t, inicio + 6, 2));
}

double NumeroDoJson(const Json &valor)
{
    // Only a JSON number passes: a quoted "12.5" is refused, not parsed.
    if (!valor.is_number())
        throw EConvertError(QStringLiteral("não é um número"));
    return valor.get<double>();
}

// Declared ahead because EscreveAninhado calls both and they reach it again through EscreveCampo.
void GravaRegistro(DataSet &dataSet, const Json &objeto);
void Acrescenta(DataSet &dataSet, const Json &valor);

// The nested records of a DataSet field from its value: an object into the
// current record (the first one when there is none), an array in place of
// every record; a field of another marker is left as it is.
void EscreveAninhado(const Field &campo, const Json &valor)
{
    const MarcadorDataSet marcador = MarcadorDataSetDoCampo(campo);
    DataSet *aninhado = campo.NestedDataSet();
    if (marcador == MarcadorDataSet::Unknown || !aninhado)
        return;
    if (marcador == MarcadorDataSet::JSONObject) {
        if (!valor.is_object())
            throw EConvertError(QStringLiteral("não é um objeto"));
        // GravaRegistro needs a record already in edit or insert state, so an empty dataset gets
        // its first record here.
        if (aninhado->IsEmpty())
            aninhado->Append();
        else
            aninhado->Edit();
        GravaRegistro(*aninhado, valor);
        return;
    }
    // Checked before the deletion loop, so a value of the wrong shape leaves the nested records in
    // place.
    if (!valor.is_array())
        throw EConvertError(QStringLiteral("não é uma lista"));
    while (!aninhado->IsEmpty()) {
        aninhado->First();
        aninhado->Delete();
    }
    Acrescenta(*aninhado, valor);
}

void EscreveCampo(Field &campo, const Json &valor)
{
    const QString texto = JsonValorTexto(valor);
    switch (campo.DataType()) {
    case FieldType::String:
    case FieldType::Memo:
        campo.SetAsString(texto);
        return;
    case FieldType::Integer:
        // Text that is no integer stores 0 instead of raising; the large integer case below does
        // the same.
        campo.SetAsInteger(StrToIntDef(texto, 0));
        return;
    case FieldType::LargeInt: {
        std::int64_t n = 0;
        campo.SetAsLargeInt(TryStrToInt64(texto, n) ? n : 0);
        return;
    }
    case FieldType::Boolean:
        if (valor.is_boolean())
            campo.SetAsBoolean(valor.get<bool>());
        return;
    case FieldType::Float:
    case FieldType::Numeric:
        campo.SetAsFloat(NumeroDoJson(valor));
        return;
    case FieldType::Currency:
        campo.SetAsCurrency(Currency::fromDouble(NumeroDoJson(valor)));
        return;
    case FieldType::Date:
        campo.SetAsDateTime(DataDoJson(texto));
        return;
    case FieldType::Time:
        campo.SetAsDateTime(HoraDoJson(texto, 1));
        return;
    case FieldType::DateTime:
        // In "2024-03-15 10:30:00" the hour starts at position 12, the minutes at 15 and the
        // seconds at 18. A text with the date alone raises, as nothing stands at 12.
        campo.SetAsDateTime(DataDoJson(texto) + HoraDoJson(texto, 12).value());
        return;
    case FieldType::Blob: {
        if (!valor.is_array())
            throw EConvertError(QStringLiteral("não é uma lista de bytes"));
        // Bytes are gathered apart and stored only after the whole list has passed, so a bad
        // element raises before the field changes.
        QByteArray bytes;
        for (const Json &b : valor) {
            if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
                throw EConvertError(QStringLiteral("não é um byte"));
            bytes.append(char(b.get<int>()));
        }
        campo.SetAsBytes(bytes);
        return;
    }
    case FieldType::DataSet:
        EscreveAninhado(campo, valor);
        return;
    case FieldType::Unknown:
        break;
    }
    throw EDataSetConverterException(QStringLiteral("Cannot find type for field \"%1\"").arg(ChaveCampoJson(campo)));
}

// Writes the object into the record being edited or appended, then posts it.
void GravaRegistro(DataSet &dataSet, const Json &objeto)
{
    // The loop follows the dataset's fields, not the object's keys, so keys without a field are
    // ignored. The lookup is exact: a field NOME is found under "nome" but not under "Nome".
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        Field &campo = dataSet.Fields(i);
        const std::string chave = ChaveCampoJson(campo).toStdString();
        const auto par = objeto.find(chave);
        if (par == objeto.end())
            continue;
        try {
            if (par->is_null()) {
                // A null for a nested dataset changes nothing; its records are neither cleared nor
                // deleted.
                if (campo.DataType() != FieldType::DataSet)
                    campo.Clear();
            } else
                EscreveCampo(campo, *par);
        } catch (const std::exception &) {
            dataSet.Cancel(); // no half-written record stays behind
            throw EDataSetConverterException(QStringLiteral("Valor [%1] inválido para o campo [%2]")
                                                 .arg(JsonValorTexto(*par), ChaveCampoJson(campo)));
        }
    }
    dataSet.Post();
}

void Acrescenta(DataSet &dataSet, const Json &valor)
{
    // Nested arrays are flattened: [[{..}],{..}] appends two records. Elements that are neither
    // array nor object are skipped without an error. Each record is posted before the next one
    // starts, so a failure in the third object comes after two posts.
    if (valor.is_array()) {
        for (const Json &elemento : valor)
            Acrescenta(dataSet, elemento);
    } else if (valor.is_object()) {
        dataSet.Append();
        GravaRegistro(dataSet, valor);
    }
}

// --- The converters -------------------------------------------------------------

class TDataSetConverter final : public IDataSetConverter
{
public:
    ~TDataSetConverter() override { Solta(); }

    IDataSetConverter &From(DataSet *ADataSet, bool AOwns) override
    {
        // Setting the same dataset again must not delete it while it stays in use; then only the
        // ownership flag changes.
        if (ADataSet != FDataSet)
            Solta();
        FDataSet = ADataSet;
        FOwns = AOwns;
        return *this;
    }

    std::optional<Json> ToJsonObject() override
    {
        DataSet &d = Fonte();
        // The active test comes first, so a closed dataset is not asked whether it is empty.
        if (!d.Active() || d.IsEmpty())
            return std::nullopt;
        return RegistroJson(d);
    }

    std::optional<Json> ToJsonArray() override
    {
        DataSet &d = Fonte();
        if (!d.Active() || d.IsEmpty())
            return std::nullopt;
        // Back on the remembered record whatever happens on the way.
        struct Volta {
            DataSet &d;
            Bookmark marca;
            ~Volta()
            {
                // Runs on normal return and during an exception alike; a bookmark that is no
                // longer valid is skipped and the cursor stays where it is.
                if (d.BookmarkValid(marca))
                    d.GotoBookmark(marca);
            }
        } volta{d, d.GetBookmark()};
        Json lista = Json::array();
        for (d.First(); !d.Eof(); d.Next())
            lista.push_back(RegistroJson(d));
        return lista;
    }

private:
    DataSet &Fonte() const
    {
        if (!FDataSet)
            throw EDataSetConverterException(QStringLiteral("DataSet Uninformed."));
        return *FDataSet;
    }
    void Solta()
    {
        // Both members are reset after the delete, so a further call, such as the one from the
        // destructor, finds nothing to release.
        if (FOwns)
            delete FDataSet;
        FDataSet = nullptr;
        FOwns = false;
    }

    DataSet *FDataSet = nullptr;
    bool FOwns = false;
};

class TJSONConverter final : public IJSONConverter
{
public:
    IJSONConverter &From(const Json &AJson) override
    {
        // Scalars and null are refused on entry, so a null FJson can only mean that no source was
        // set, which is what Fonte tests.
        if (!AJson.is_object() && !AJson.is_array())
            throw EDataSetConverterException(QStringLiteral("JSON Value Uninformed."));
        // Stored as a copy, so the caller's value may change or go away before the conversion
        // runs.
        FJson = AJson;
        return *this;
    }

    void IntoDataSet(DataSet &ADataSet) override { Acrescenta(ADataSet, Fonte()); }

    void IntoCurrentRecord(DataSet &ADataSet) override
    {
        const Json &fonte = Fonte();
        if (fonte.is_object()) {
            ADataSet.Edit();
            GravaRegistro(ADataSet, fonte);
            return;
        }
        int posicao = 0;
        for (const Json &elemento : fonte) {
            // Skipped elements count too: in [{..}, 5, {..}] the last object goes to record 3.
            ++posicao;
            if (!elemento.is_object())
                continue;
            // With a single record there is no move, so each object of the array is written over
            // that same record in turn.
            if (ADataSet.RecordCount() > 1)
                ADataSet.SetRecNo(posicao);
            ADataSet.Edit();
            GravaRegistro(ADataSet, elemento);
        }
    }

private:
    const Json &Fonte() const
    {
        if (FJson.is_null())
            throw EDataSetConverterException(QStringLiteral("JSON Value Uninformed."));
        return FJson;
    }
    Json FJson;
};

class TConverterImpl final : public IConverter
{
public:
    std::shared_ptr<IDataSetConverter> ForDataSet(DataSet *ADataSet, bool AOwns) override
    {
        auto c = std::make_shared<TDataSetConverter>();
        c->From(ADataSet, AOwns);
        return c;
    }
    std::shared_ptr<IJSONConverter> ForJson() override { return std::make_shared<TJSONConverter>(); }
    std::shared_ptr<IJSONConverter> ForJson(const Json &AJson) override
    {
        auto c = std::make_shared<TJSONConverter>();
        // Goes through From, so a scalar or null raises here and not at the first write.
        c->From(AJson);
        return c;
    }
};

} // namespace

std::shared_ptr<IConverter> TConverter::New()
{
    return std::make_shared<TConverterImpl>();
}

QString ChaveCampoJson(const Field &AField)
{
    // The same text serves as key in both directions and as the field's name in the error
    // messages.
    return AField.FieldName().toLower();
}

namespace {

// The position of the field's origin text (trimmed, without case) in the
// names, 0 when it is none of them.
int Marcador(const Field &AField, std::initializer_list<const char *> nomes)
{
    const QString origem = AField.Origin().trimmed();
    int i = 0;
    for (const char *nome : nomes) {
        if (origem.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    // Position 0 is "Unknown" in both lists, so no match and an explicit "Unknown" give the same
    // marker.
    return 0;
}

} // namespace

MarcadorBooleano MarcadorBooleanoDoCampo(const Field &AField)
{
    // The position is cast straight to the enum, so the names must stand in the order of its
    // values: " integer " gives 2, which is MarcadorBooleano::Integer.
    return MarcadorBooleano(Marcador(AField, {"Unknown", "Boolean", "Integer"}));
}

MarcadorDataSet MarcadorDataSetDoCampo(const Field &AField)
{
    // The same rule of order holds here: "jsonarray" gives 2, which is MarcadorDataSet::JSONArray.
    return MarcadorDataSet(Marcador(AField, {"Unknown", "JSONObject", "JSONArray"}));
}
