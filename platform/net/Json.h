#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// JSON of the outside-service clients. Keys keep the order in which they were
// added (a peer may read a document as a sequence of pairs) and numbers are
// written without the locale, with the shortest text that reads back the same.
using Json = nlohmann::ordered_json;

// The compact text of a document, as sent in a request body or kept in a log.
QString JsonTexto(const Json &json);

// Reads a document from text. A text that is not JSON raises Exception
// ("Conteúdo JSON inválido: ..." with the parser's position).
Json JsonDoTexto(const QString &texto);
// The same without raising: a discarded value when the text is not JSON.
Json JsonDoTextoOuNada(const QString &texto);

// A JSON string from a product text.
inline Json JsonString(const QString &texto) { return Json(texto.toStdString()); }

// The text of one value as a reader of pairs takes it: a string without its
// quotes, any other value as its JSON text ("12", "true", "null", "{...}").
QString JsonValorTexto(const Json &valor);

// A JSON number written from a text as it stands ("12" stays 12, "1.50"
// stays 1.5). A text that is not a JSON number raises Exception.
Json JsonNumeroDoTexto(const QString &texto);
