#pragma once

#include "boleto/plugboleto/uJSON.h"
#include "foundation/UDeDadosParaJSON.h"

class DataSet;

// The field maps of the boleto-registration requests and the rule that
// turns one row of a titles dataset into one JSON object through a map.

// Builds the five lists of UDeDadosParaJSON (boleto inclusion, print
// request, cedente, account, agreement), each only when it is not there yet.
// The libraries call it at load; the client calls it before it reads a list,
// so a caller outside a library finds them too.
void CriaListasMapeamento();

// The inclusion request reads texts in the workstation's form; the print
// request sends typed numbers.
enum class VarianteMapeamento { Inclusao, Impressao };

// The current row of `Dados` through `Lista`, one key per entry in list order
// (an entry of a later position with the same field name replaces the value).
// Owned by the caller. A money column whose text is no number raises
// EConvertError.
TJSONObject *LinhaParaJSON(const DataSet &Dados, const TListaMapeamento &Lista, VarianteMapeamento Variante);
