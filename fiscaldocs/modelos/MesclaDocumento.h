#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The merge of a word-processor document with one row of data, done in the
// document's own XML: the file is a zip package (ODT or DOCX) and its body
// text lives in one part (ODT "content.xml", DOCX "word/document.xml").
//
// A placeholder is "<<" + a column name + ">>". Within each paragraph the
// text is read across its runs and spans, so a placeholder that the word
// processor split over several runs (a spell-check mark, a change of format
// in the middle) is still found; the value takes the place and format of the
// run where the placeholder starts, and what the other runs held of it goes.
// The paragraph is read once, left to right: every placeholder present in
// the template is replaced once, a value that holds a placeholder (its own
// or another's) is kept as written, and a placeholder whose name is not a
// column stays as it is. Names are matched in upper case. Tabs, line breaks
// and spaces written as elements end a placeholder: none spans them.

enum class FormatoDocumento { ODT, DOCX };

// Column names (upper case) to the row's values as text.
using ValoresLinha = QHash<QString, QString>;

// The part that holds the body text of a format.
QString ParteTextoDocumento(FormatoDocumento Formato);

// The format of a zip package by its parts; throws Exception when it is
// neither an ODT nor a DOCX (or not a zip package at all).
FormatoDocumento FormatoArquivoDocumento(const QString &Arquivo);

// One part of a zip package; throws Exception when the package or the part
// cannot be read.
QByteArray LeParteArquivo(const QString &Arquivo, const QString &Parte);

// The body XML with the placeholders of its paragraphs replaced; throws
// Exception when the text is not XML.
QByteArray MesclaXmlDocumento(const QByteArray &Xml, FormatoDocumento Formato, const ValoresLinha &Valores);

// Merges the file in place: its body part is replaced by the merged XML and
// every other part stays as it was (the ODT "mimetype" first and stored).
void MesclaArquivoDocumento(const QString &Arquivo, const ValoresLinha &Valores);
