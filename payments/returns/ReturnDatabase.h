#pragma once

#include "payments/returns/ReturnReaders.h"

#include <memory>

class Database;
class Query;

// The look-ups of the return readers on the product database: the numbers of
// a whole file in one statement per kind (items, transfers, tracking codes),
// the numbers bound as one array, so a file of any size costs three round
// trips at most. Items and transfers whose return was taken ('O' in retorno)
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
// the host may take the reader's message boxes (MensagensHospedeiro).
void ProcessarRetorno(const ReturnReaderEntry &reader, Database &database, TF_Processar_Retorno &janela);

// The runner of the return exports (the library's export table): the reader
// registered for the export's name reads the return file named in the host's
// window (the argument is the address of the host's variable that holds it),
// with the look-ups on the library's database, Data_Base.
void ProcessarRetornoHost(const char *exportacao, TF_Processar_Retorno **janela);
