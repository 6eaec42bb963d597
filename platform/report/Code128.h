#pragma once

#include <QString>
#include <QVector>

// Code 128 (ISO/IEC 15417) as the element widths of a ReportBarcode: bar,
// space, bar ... in modules, from the start character to the stop
// character (quiet zones are the item's margins). A text of digits goes in
// code set C, two digits per character (an odd last digit after CODE B);
// any other text in code set B. A character outside the printable ASCII
// range (32 to 126) cannot be encoded and gives an empty result.
QVector<int> Code128(const QString &texto);
