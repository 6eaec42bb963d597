#pragma once

// The files attached to a payable (KAVRO_FIN.TITULO_PAGAR_ANEXOS) and to a
// purchase invoice (KAVRO_MAT.NOTA_ENTRADA_ANEXOS), without widgets: the
// statements of the detail window's attachment list, storing a file's bytes
// exactly as read, and opening a stored file as a document.

#include "foundation/RegistroSQL.h"
#include "platform/db/Variant.h"

#include <QString>

namespace TituloPagarAnexosSQL {

// The title's attachments without their content (parameter SEQUENCIAL_TITULO_PAGAR).
extern const char *const Lista;
// The list's insert, modify and delete (the content is written apart).
const TabelaGravada &Tabela();
// The attachments of an invoice and of the payables tied to it (parameter
// SEQUENCIAL_NOTA_ENTRADA): TIPO 'N' invoice, 'T' title.
extern const char *const NotaEntradaAnexos;

} // namespace TituloPagarAnexosSQL

// Whose attachment a stored file is.
enum class DonoAnexo { Titulo, NotaEntrada };

// The whole file at `Arquivo` becomes the content of the title's attachment
// `Id` (inside the caller's transaction). A file that cannot be read throws.
void GravaConteudoAnexo(const Variant &Id, const QString &Arquivo);

// Writes the stored content under the base of its stored name into the
// private folder (replacing a file of that name) and hands it to the desktop
// as a document. Returns the written path when it was opened, and an empty
// text when the file is not a document the desktop may open (a launcher, a
// program): it is written but never run.
QString AbreAnexo(DonoAnexo Dono, const Variant &Id);
