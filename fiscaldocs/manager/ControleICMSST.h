#pragma once

#include <QString>

class Database;

// The retained ICMS-ST control when the invoicing of a shipping list is
// undone: each use of an inbound note's material by the outgoing invoice
// gives its units back to the other invoices' rows, then the invoice's own
// rows go.
//
// Both run on the caller's transaction, with no commit of their own: the undo
// commits them together with everything else it reverses, and a failing undo
// rolls them back, so the control rows never disagree with the invoices.

// For each control row of the outgoing invoice with a matching inbound item:
// the available units of the inbound note's material are the item's
// QUANTIDADE minus the units used by the other outgoing invoices; when above
// 0 they are written into the first of those invoices' rows. Nothing is
// written without such a row.
void restaurarControleICMSST(Database &sessao, const QString &sequencialNotaSaida);

// Deletes every control row of the outgoing invoice.
void excluirControleICMSST(Database &sessao, double sequencialNotaSaida);
