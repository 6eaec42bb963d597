#pragma once

#include <QByteArray>
#include <QString>

#include <map>

class Report;
class ReportRowSource;

// A report's layout as a template text: the page, the bands and their items
// (positions in millimetres), each field naming its dataset and column, as
// JSON. It is a plain serialisation of the `Report` model: what the engine
// builds in code, a template can hold, and nothing more. Run-time hooks
// (printWhen, beforePrint, onPrint) and groups are code and are not kept.
//
// {"title": "...", "page": {"width": 180, "height": 180, "orientation": "portrait",
//                           "margins": [l, t, r, b]},
//  "font": {"family": "Courier New", "size": 9, "bold": false, "italic": false},
//  "dataset": "RBpp_ItemNota",              // the rows of the detail band
//  "bands": [{"type": "PageHeader", "height": 60, "name": "...", "dataset": "...",
//             "items": [{"kind": "label", "left": 10, "top": 5, "width": 40, "height": 5,
//                        "caption": "...", "font": {...}, "alignment": "right"},
//                       {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "numero_documento",
//                        "format": "#,##0.00", ...},
//                       {"kind": "memo", "lines": ["..."]},
//                       {"kind": "system", "data": "PageNumber", "prefix": "Pág. "},
//                       {"kind": "shape", "shape": "Rectangle", "penWidth": 0.2, "dotted": true},
//                       {"kind": "image", "png": "<base64>"},
//                       {"kind": "barcode", "elements": [1, 1, 2]}]}]}

// Datasets a template's fields and bands refer to by name.
using ReportDatasets = std::map<QString, ReportRowSource *>;

// Builds the bands and items of `report` from a template text. A text that is
// not a template, or that names an unknown band type, item kind or dataset,
// raises an Exception naming what it could not read; the report is then left
// without bands.
void readReportTemplate(Report &report, const QByteArray &text, const ReportDatasets &datasets);

// The template text of `report`; its row sources are written by the names
// they have in `datasets` (a source not named there is written without one).
QByteArray writeReportTemplate(const Report &report, const ReportDatasets &datasets);
