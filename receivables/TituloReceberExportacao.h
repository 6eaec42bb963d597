#pragma once

// The receivables list's export for spreadsheets: the rows of the list's
// dataset, in its order, as comma-separated text in Windows-1252 with CR LF
// line ends. A header line, then per row fifteen values: company, key,
// species, number, description, customer, commitment, issue, due and
// original due dates as the fields give them, the value, write-off date, the
// value received and the write-off type. Amounts carry two decimals with a
// point ("1234.50"). A value holding a comma, a double quote or a line break
// is quoted (double quotes doubled); every other value is written as it is.

#include <QString>

class DataSet;

namespace TituloReceberExportacao {

// The header line.
QString Cabecalho();
// A value as the file carries it (quoted only when it must be).
QString ValorCSV(const QString &Valor);
// The line of the dataset's current row.
QString Linha(DataSet &Titulos);
// Writes the header and every row from the first (the dataset ends on its
// last row) to Arquivo, created or truncated. A file error is an Exception;
// what was written stays.
void ExportaCSV(DataSet &Titulos, const QString &Arquivo);

} // namespace TituloReceberExportacao
