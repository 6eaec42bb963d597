#pragma once

#include "platform/db/Variant.h"

#include <QString>

class Database;

// The rules of the boleto bar-code configuration, on the library's database.

// The order of a new layout line: one more than the highest order of the
// type's lines of the same kind (TIPO 0 bar code, 1 digitable line); 1 for
// the first.
int ProximaOrdemConfigBoleto(const Variant &IdTipoCodBar, int Tipo);

// Whether the name is a column of KAVRO_FIN.TITULO_PAGAR_MODALIDADE as the
// catalogue spells it (upper case: "codigo_barra_boleto" is not one). A
// failed look-up counts as not a column.
bool NomeCampoModalidadeValido(const QString &NomeCampo);

// Copies a bar-code type with all its lines to another bank, inside the
// transaction open on `Base` (the caller commits or rolls back): the new
// type takes the next key, the destination bank and the origin's
// description, and is never the bank's default; each line keeps its order,
// description, column, position, size and kind. Returns the new type's key,
// or null when the origin type does not exist (nothing copied).
Variant CopiaTipoCodBar(Database &Base, const Variant &IdTipoCodBarOrigem, const Variant &CodigoBancoDestino);
