#pragma once

#include <QString>

class DataSet;

// Spreadsheet files (xlsx) written from a dataset, from its first record.
// Both throw Exception when the file cannot be written.

// The report export of the print forms: row 1 holds the display names (written
// with the first record, so an empty dataset gives no header), one row per
// record below; a cell whose text reads as a number is a number, else one that
// reads as a date is a date, else text. Columns widen to their texts. With
// NumeroTotalColunas 0 every field, otherwise the first ones.
void ExportaPlanilhaTextual(DataSet &Dados, const QString &Caminho, int NumeroTotalColunas);

// The spreadsheet file export: the first worksheet "Relatório" (and a second,
// empty one), row 1 the display names, then by field type: floats as numbers,
// integers as integers, dates as dates, anything else as its display text.
void ExportaPlanilhaTipada(DataSet &Dados, const QString &Caminho);
