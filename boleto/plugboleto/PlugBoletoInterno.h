#pragma once

// What the PlugBoleto units share and nobody else needs.

#include <QString>

class Param;

namespace PlugBoletoInterno {

inline const QString BaseDados = QStringLiteral("Data_Base");

// An empty text is stored as null, as the product's database has always
// kept an empty text.
void TextoOuNulo(Param &Parametro, const QString &Texto);

// The pause that gives the service time to render a print batch.
void Espera(int milissegundos);

} // namespace PlugBoletoInterno
