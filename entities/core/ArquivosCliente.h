#pragma once

// Files the customer's records keep in the database (an occurrence's
// attachment, the customer's attachments): read from disk to be stored, and
// written back to be opened as a document.

#include "platform/db/Variant.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The whole file; a file that cannot be read throws with its name.
QByteArray LeArquivoCliente(const QString &Caminho);
// The content as text for a text column: the file's text when it is UTF-8
// without NUL bytes, otherwise empty (the bytes column keeps the file).
QString TextoDoArquivo(const QByteArray &Conteudo);
// Runs one statement that stores a file, inside the open transaction or in
// one of its own (committed, or rolled back on error).
void GravaArquivoCliente(const char *Sql, const std::vector<std::pair<const char *, Variant>> &Binds);
// Writes the stored content under the base of its stored name into the
// private folder and opens it as a document; a name that is a program or a
// launcher is written but never opened (the refusal is an error).
void AbreArquivoCliente(const QString &NomeArmazenado, const QByteArray &Conteudo);
