#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// How a column of a query result becomes a field of a JSON request to an
// outside web service.

// The JSON kind a value is written as.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One column: the dataset column, the field name the service expects, and the
// kind of the value. An entry with empty names is valid (a field without a
// source column).
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString &Value) { FNomeColunaDataSet = Value; }
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString &Value) { FNomeColunaAPI = Value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo Value) { FTipoDoCampoJSON = Value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An ordered list of item texts, each carrying its mapping entry (or none);
// the list owns the entries. The order is the order of the keys in the JSON
// object built from the list.
class TListaMapeamento
{
public:
    // Adds an item; the list takes the entry (which may be null).
    void AddObject(const QString &Texto, TDeDadosParaJSON *Entrada);
    int Count() const { return int(FTextos.size()); }
    const QString &Strings(int Indice) const { return FTextos.at(Indice); }
    // The entry of an item; null for an item without one.
    TDeDadosParaJSON *Objects(int Indice) const { return FEntradas.at(std::size_t(Indice)).get(); }
    // Position of the first item with this text, or -1.
    int IndexOf(const QString &Texto) const { return int(FTextos.indexOf(Texto)); }

private:
    QStringList FTextos;
    std::vector<std::unique_ptr<TDeDadosParaJSON>> FEntradas;
};

// The boleto-registration field maps, built when the library loads by the
// client that uses them, and released when the library unloads.
extern TListaMapeamento *ListaMapeamentoBoleto;
extern TListaMapeamento *ListaMapeamentoImpressao;
extern TListaMapeamento *ListaMapeamentoCedente;
extern TListaMapeamento *ListaMapeamentoConta;
extern TListaMapeamento *ListaMapeamentoConvenio;

// Releases the five lists that exist (each entry once, then the list) and
// leaves every list variable empty. Runs at unload; safe to call again.
void LiberaListasMapeamento();
