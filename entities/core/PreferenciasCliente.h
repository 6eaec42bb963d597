#pragma once

// Rules of the customer's preference switches and activities, without the
// window: the final-consumer flag by the customer's activities, the allowed
// weekdays as the customer row stores them, the key filter of the allowed
// days of the month, and the point-of-sale export queue of a customer.

#include "platform/db/Variant.h"

#include <QString>

#include <array>

// A customer with activities of which none is a resale activity is a final
// consumer (1); any resale activity, or no activity at all, makes it none (0).
int ConsumidorFinalPelasAtividades(int Atividades, int AtividadesRevenda);

// The allowed weekdays (Sunday first) as stored: a semicolon followed by the
// positions of the checked days separated by commas (";1,3,5"); empty when
// none is checked.
using DiasSemana = std::array<bool, 7>;
QString TextoDiasSemana(const DiasSemana &Dias);
// The weekdays of a stored text (positions outside 0..6 ignored).
DiasSemana DiasSemanaDoTexto(const QString &Texto);

// The key filter of the allowed days of the month: backspace, Enter, comma
// and the digits reach the edit.
bool AceitaTeclaDiasPermitidos(QChar Tecla);
// Whole text (typed or pasted) as the key filter would let it be typed.
bool DiasPermitidosDigitaveis(const QString &Texto);

// The point-of-sale module's export entries of the customer (KAVRO_FIN.CLIENTE
// rows of its export queue): whether one not cancelled was integrated there,
// and cancelling (date and user of the database) every one not yet cancelled.
bool ClienteIntegradoPDV(const Variant &CodigoCliente);
void CancelaExportacoesPDV(const Variant &CodigoCliente);
