#pragma once

#include "payments/returns/ReturnReaders.h"

#include <memory>

class Database;
class Query;

// The look-ups of the return readers on the product database: the numbers of
// a whole file (or of a piece of it, LookupsAhead) in one statement per kind
// (items, transfers, tracking codes), so a file of any size costs three
// round trips at most: item and transfer numbers bound as the runs of
// consecutive numbers they make (two arrays: the first and the last of each
// run), tracking codes as one array. Items and transfers whose return was taken ('O' in retorno)
// are never found; a tracking code names its first modality.
class ReturnDatabaseLookups : public ReturnLookups
{
public:
    ReturnDatabaseLookups(Database &database, const ReturnStatements &statements);
    ~ReturnDatabaseLookups() override;

    std::vector<std::optional<ReturnMatch>> find(const std::vector<ReturnKey> &keys) override;

    // The statement texts, as run (for tests and the benchmark): each takes
    // the array :chaves and gives CHAVE (the key as given) and the columns of
    // the match.
    static QString itemStatement(const ReturnStatements &statements);
    static QString transferStatement(const ReturnStatements &statements);
    static QString trackingCodeStatement(const ReturnStatements &statements);

private:
    Database &database_;
    ReturnStatements statements_;
};

// Q_LocalizaPagamento of the host's return window: the electronic-payment item
// that paid a payable-title modality.
class LocalizaPagamento
{
public:
    explicit LocalizaPagamento(Database &database);
    ~LocalizaPagamento();
    std::optional<qint64> operator()(qint64 idTituloPagarModalidade);

private:
    std::unique_ptr<Query> query_;
};

// Runs a registered reader on the host's window with the database look-ups;
// the host may take the reader's message boxes (MensagensHospedeiro). The
// CNAB 240 readers look the numbers up in pieces of `lookupPiece` while they
// read (see ReturnContext; 0: after the file was read).
void ProcessarRetorno(const ReturnReaderEntry &reader, Database &database, TF_Processar_Retorno &janela,
                      std::size_t lookupPiece = LookupPiece);

// The runner of the return exports (the library's export table): the reader
// registered for the export's name reads the return file named in the host's
// window (the argument is the address of the host's variable that holds it),
// with the look-ups on the library's database, Data_Base.
void ProcessarRetornoHost(const char *exportacao, TF_Processar_Retorno **janela);
