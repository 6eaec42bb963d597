#pragma once

#include <QString>

#include <functional>

class Database;
class MatrixPrinter;

// What every matrix printout shares around its print job.

// The library's database (alias Data_Base); an Exception when it is not open.
Database &BaseMatricial();

// The printer set-up dialog of a document that is open. Cancelled: the
// document is dropped, the user is told that nothing was printed or marked
// (`oQueNaoMudou` says what), and the run ends with Abort.
void ConfirmaImpressora(MatrixPrinter &impressora, const QString &oQueNaoMudou);

// Marks what was printed and sends the job, all or nothing: `marca` runs in a
// transaction, then `envia` sends the job; the transaction is committed only
// when the job was accepted. A refused job rolls the marks back and raises
// the printer's reason followed by `oQueNaoMudou`.
void MarcaAoImprimir(const std::function<void(Database &)> &marca, const std::function<void()> &envia,
                     const QString &oQueNaoMudou);
