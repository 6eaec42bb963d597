#pragma once

#include "platform/types/Currency.h"

#include <QString>

// The rules of a cheque received in payment, without windows or database.

// A cheque's CMC-7 line as the reader sends it (or as typed), cleaned of the
// reader's separators ("!", ":", "<", ">", "?", "Ç", "ç") and cut:
//
//   34112345<0180001235>702100012345   the reading (separators "<" and ">")
//   341 1234 5018 000123 57 0210 001234 5   after cleaning, 30 characters:
//   bank 1-3, agency 4-7, cheque number 12-17, account 24-29 (the last six of
//   the ten-digit account field 20-29), and the whole line as the bar code.
//
// A shorter line gives what its characters reach (a piece beyond the end is
// empty); the check digits are not checked.
struct LeituraCMC7 {
    QString Banco;
    QString Agencia;
    QString Cheque;
    QString Conta;
    QString CodigoBarra;
};
LeituraCMC7 CortaLeituraCheque(const QString &Lido);

// The number of characters of a cheque's bar code (its clean CMC-7 line).
inline constexpr int TAMANHO_CODIGO_BARRA_CHEQUE = 30;

// A bar code entered while inserting a cheque is empty or has exactly 30
// characters; a cheque being changed keeps whatever it has.
bool CodigoBarraChequeAceito(const QString &CodigoBarra, bool Inserindo);

// The titles' net total and the cheques' total agree when both, written with
// two decimals (",##0.00"), are the same text: differences beyond the cent
// are ignored, as the clerk sees the totals.
bool TotaisRecebimentoIguais(Currency Titulos, Currency Cheques);
