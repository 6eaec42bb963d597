#pragma once

#include "platform/types/DateTime.h"

#include <QString>

// Look-ups of one NF-e that the issuing, its TX2 text and the manager share.
// Every statement runs on Data_Base; database errors reach the caller.

// The date and time from which version `versao` of technical note `codigo`
// is in force for the company, document model and environment letter
// (kavro_pdv.datavigencianotatecnica). A null date is the zero date, which
// every caller reads as "not in force".
DateTime consultarVigenciaNotaTecnica(const QString &codigo, int empresa, const QString &modelo, double versao,
                                       const QString &ambiente);
// The same look-up on the connection of another database alias (the
// point-of-sale connection's for the NFC-e text).
DateTime consultarVigenciaNotaTecnicaNaBase(const QString &base, const QString &codigo, int empresa, const QString &modelo,
                                            double versao, const QString &ambiente);

// The environment letter of the status label's caption ("2 - Homologação"
// gives "2", "Produção" gives "P"): its first character in upper case, "P"
// when the caption is empty.
QString LetraAmbiente(const QString &rotuloAmbiente);

// The company of the note; 0 when there is no such note.
int empresaNotaFiscal(int idNotaFiscal);

// The code of the note's document model (KAVRO_FIS.MODELO_DOCUMENTO_EFD),
// "55" when it has none.
QString modeloDocumentoNota(int idNotaFiscal);

// The note's TIPO_DOCUMENTO (1 outgoing, 0 inbound); 0 when there is no such note.
int tipoDocumentoNota(int idNotaFiscal);

// An inbound note from a purchase invoice (origin "ES") whose category does
// not update the stock must name a reversal movement type in its category:
// otherwise raises "Atenção! Operação não permitida! ..." with the category.
// Logs the check in the manager's progress log.
void validarCategoriaNotaEntrada(int idNotaFiscal);
