#pragma once

#include "boleto/cheque/ChequeImpressao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Database;
class MatrixPrinter;

// The print list of a cheque window and what it does to the bank movements.
//
// The list lives in the session's temporary table work_cheque, each window's
// rows under a list number of its own: two windows of one user (in one
// session or in two) never see or drop each other's rows, and the rows go
// with the session when a window could not clean up.
//
// A row is a cheque movement (KAVRO_FIN.MOVIMENTO_BANCARIO of species 'CHE')
// with its number ("-" until numbered), payee and amount; imprime = 1 while it
// is listed, 0 once printed in this window.

struct ChequeListado {
    std::int64_t movimento = 0;
    int conta = 0;
    int empresa = 0;
    QString documento;          // the list's number
    QString documentoMovimento; // the movement's document when it was listed
    QString nominal;
    Currency valor;
    DateTime data;
};

class ListaCheques
{
public:
    // Makes the session's table when it is missing and takes a new list number.
    explicit ListaCheques(Database &base);
    // Drops this list's rows (errors are left to Encerra).
    ~ListaCheques();
    ListaCheques(const ListaCheques &) = delete;
    ListaCheques &operator=(const ListaCheques &) = delete;

    int Numero() const { return numero_; }
    Database &Base() const { return base_; }

    // Every unprinted cheque of every account.
    void PreencheNaoImpressos();
    // Removes this list's rows; an error is raised.
    void Encerra();

    enum class Adicao { Adicionado, Relistado, JaExiste };
    // Adds a movement (listed again when it was printed in this window).
    Adicao Adiciona(std::int64_t movimento);

    // The listed rows of an account to print with numbers primeiro..ultimo:
    // in the order documento, nominal, movement, then at most
    // ultimo - primeiro + 1 of them.
    QList<ChequeListado> Seleciona(int conta, std::int64_t primeiro, std::int64_t ultimo) const;
    // Gives the rows the numbers primeiro, primeiro + 1 ... in their order.
    void Numera(const QList<ChequeListado> &cheques, std::int64_t primeiro);
    // Takes the rows off the list (kept as printed in this window).
    void Retira(const QList<ChequeListado> &cheques);

    // The first number proposed for an account: the greatest numeric document
    // of its printed cheques plus 1 (1 without any); documents that are not
    // numbers are passed over.
    static std::int64_t PropostaPrimeiroNumero(Database &base, int conta);

    // The numbers primeiro..primeiro + n - 1 that `cheques` (n of them) would
    // take and another cheque of the account already holds.
    static QStringList NumerosOcupados(Database &base, int conta, const QList<ChequeListado> &cheques,
                                       std::int64_t primeiro);

private:
    Database &base_;
    int numero_ = 0;
};

// The stop of a number another cheque of the account holds (the same as a
// bank movement's document taken in its account and species).
QString MensagemNumeroOcupado(const QStringList &numeros);

// The bank's form (KAVRO_FIN.BANCO); an Exception when the bank has none.
LeiauteCheque LeLeiauteCheque(Database &base, int codigoBanco);

// Prints the faces of the cheques numbered from `primeiro` and writes each
// number and payee to its movement, all or nothing: the movements are
// updated in a transaction that is committed only once the printer accepted
// the job. A movement printed meanwhile in another window (its document no
// longer what was listed), or a number another window gave meanwhile to
// another cheque of the account, stops the run before anything is printed. A
// cancelled set-up dialog prints and writes nothing and ends with Abort.
void ImprimeFacesCheques(Database &base, MatrixPrinter &impressora, const LeiauteCheque &leiaute,
                         const QList<ChequeListado> &cheques, std::int64_t primeiro);

// A cheque's copy as the database has it (bank, date, number, payee and the
// titles it paid, or its budget commitment); the caller sets the agency and
// the amount. No titles: the cheque gives no copy.
CopiaCheque LeCopiaCheque(Database &base, std::int64_t movimento, int codigoBanco);
// The titles named on a cheque's verso.
QList<TituloVerso> TitulosVerso(Database &base, std::int64_t movimento);
