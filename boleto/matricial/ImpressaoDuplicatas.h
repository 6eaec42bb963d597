#pragma once

#include "boleto/matricial/LeiauteMatricial.h"

class TF_Faturamento;

// The duplicatas of the host's invoicing window on pre-printed forms.
//
// Gallowmark: a text of fixed-column lines with the printer's control codes
// (36 lines per duplicata, condensed), written as "Dup.txt" in a private
// temporary folder and sent as one raw job to the window's matrix printer.
// The duplicatas come from the window's base statement for the invoices of
// KAVRO.CLAUSULA_IN key 0 (or, when none is found and the current shipment has
// a quantity, from its alternative statement).
//
// Dorlevita: one document per title of KAVRO.CLAUSULA_IN key 2 (not written
// off), with its observation rows, on the window's matrix printer; the special
// conditions are asked once per window.
//
// Both mark a printed duplicata issued (situacao_duplicata 'G' -> 'I') in the
// same transaction as its print job, committed only when the printer accepted
// the job: a refused job leaves the titles as they were. A cancelled set-up
// dialog (Dorlevita) prints nothing, marks nothing and says so.

extern const Leiaute LeiauteDuplicataGallowmark;
extern const Leiaute LeiauteDuplicataDorlevita;
// One observation row of a Dorlevita duplicata (line 1 = the row's line).
extern const Leiaute LeiauteObservacaoDorlevita;

void ImprimeDuplicataGallowmark(TF_Faturamento &janela);
void ImprimeDuplicataDorlevita(TF_Faturamento &janela);

// The runner of the two exports (the host's window variable).
void ImprimeDuplicataMatricialHost(const char *exportacao, TF_Faturamento **janela);

// The digits of the text as a number, zero-filled and shown as a CNPJ
// (99.999.999/9999-99) or a CPF (999.999.999-99); a text without digits is an
// EConvertError.
QString FormataCNPJ(const QString &texto);
QString FormataCPF(const QString &texto);
// Upper case by the ASCII rule: only a to z change.
QString MaiusculasAscii(const QString &texto);
