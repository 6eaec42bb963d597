#pragma once

#include "platform/net/Json.h"
#include "platform/types/Exception.h"

#include <memory>
#include <optional>

class DataSet;
class Field;

// Records of any dataset as JSON and JSON back into records, for the
// payloads of the outside services:
//
//     Json dados = *TConverter::New()->ForDataSet(&consulta)->ToJsonObject();
//     TConverter::New()->ForJson(itens)->IntoDataSet(tabela);
//
// A record is an object with one pair per field, in field order, the key
// being the field's name in lower case. Values by field kind:
//
//   text, memo          string ("" for null)
//   integer, large int  number (0 for null)
//   boolean             true / false (false for null)
//   float               number (0 for null)
//   numeric             number (null for null)
//   currency            string with two to four decimals and the workstation's
//                       decimal separator, "1234,50" (null for null)
//   date                "yyyy-mm-dd"        (null for null)
//   time                "hh:nn:ss"          (null for null)
//   date and time       "yyyy-mm-dd hh:nn:ss" (null for null)
//   blob                array of the bytes as numbers ([] for null)
//   nested dataset      by the field's origin text: "JSONObject" its current
//                       record, "JSONArray" all its records (null when it has
//                       none); any other: no pair
//
// A boolean field whose origin text is "Integer" travels as 1 or 0 (0 for
// null). Reading JSON into a nested dataset writes an object into its current
// record, or replaces all its records by an array's.
//
// Reading JSON writes each field whose key is in the object (a JSON null
// clears it; a missing key leaves it as it is), then posts the record. A
// value that does not fit its field fails with
// "Valor [<value>] inválido para o campo [<key>]".
//
// The converters are shared objects: New gives the interface, and the object
// goes with its last reference. Every failure is an EDataSetConverterException.

class EDataSetConverterException : public Exception
{
public:
    using Exception::Exception;
};

// Dataset to JSON.
class IDataSetConverter
{
public:
    virtual ~IDataSetConverter() = default;
    // The source; an owned source is deleted when another one is set and when
    // the converter goes.
    virtual IDataSetConverter &From(DataSet *ADataSet, bool AOwns = false) = 0;
    // The current record as an object; nothing when the dataset is closed or
    // empty. Without a source: "DataSet Uninformed.".
    virtual std::optional<Json> ToJsonObject() = 0;
    // Every record as an array of objects; nothing when the dataset is closed
    // or empty. The dataset is left on the record it was on, also when a
    // conversion fails.
    virtual std::optional<Json> ToJsonArray() = 0;
};

// JSON to a dataset. The source is one object or one array.
class IJSONConverter
{
public:
    virtual ~IJSONConverter() = default;
    virtual IJSONConverter &From(const Json &AJson) = 0;
    // Appends one record per object (an array's elements in order; an element
    // that is an array is walked the same way). Without a source:
    // "JSON Value Uninformed.".
    virtual void IntoDataSet(DataSet &ADataSet) = 0;
    // Writes an object into the current record; an array's n-th object into
    // the n-th record (the current one when the dataset holds one record).
    virtual void IntoCurrentRecord(DataSet &ADataSet) = 0;
};

class IConverter
{
public:
    virtual ~IConverter() = default;
    virtual std::shared_ptr<IDataSetConverter> ForDataSet(DataSet *ADataSet = nullptr, bool AOwns = false) = 0;
    virtual std::shared_ptr<IJSONConverter> ForJson() = 0;
    virtual std::shared_ptr<IJSONConverter> ForJson(const Json &AJson) = 0;
};

class TConverter
{
public:
    static std::shared_ptr<IConverter> New();
};

// The key of a field in the JSON: its name in lower case.
QString ChaveCampoJson(const Field &AField);

// The kind markers of a field, read from its origin text (trimmed, without
// case); any other text is Unknown.
enum class MarcadorBooleano { Unknown, Boolean, Integer };
enum class MarcadorDataSet { Unknown, JSONObject, JSONArray };
MarcadorBooleano MarcadorBooleanoDoCampo(const Field &AField);
MarcadorDataSet MarcadorDataSetDoCampo(const Field &AField);
