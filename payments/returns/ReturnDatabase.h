#pragma once

#include "payments/returns/ReturnReaders.h"

#include <memory>

class Database;
class Query;

// The look-ups of the return readers on the product database. Each statement
// is prepared once per reading and runs at most once per detail record; items
// and transfers whose return was taken ('O' in retorno) are never found.
class ReturnDatabaseLookups : public ReturnLookups
{
public:
    ReturnDatabaseLookups(Database &database, const ReturnStatements &statements);
    ~ReturnDatabaseLookups() override;

    std::optional<ReturnMatch> item(const QString &sequencial) override;
    std::optional<ReturnMatch> transfer(const QString &sequencial) override;
    std::optional<ReturnMatch> trackingCode(const QString &codigoRastreamento) override;

    // The statement texts, as run (for tests and the benchmark).
    static QString itemStatement(const ReturnStatements &statements);
    static QString transferStatement(const ReturnStatements &statements);
    static QString trackingCodeStatement(const ReturnStatements &statements);

private:
    Query &prepared(std::unique_ptr<Query> &query, const QString &text);
    // Runs a look-up: a row is a match; a failed look-up is no match, unless
    // the session can no longer answer (connection lost, transaction aborted).
    bool found(Query &query, const QString &parameter, const QString &value);

    Database &database_;
    ReturnStatements statements_;
    std::unique_ptr<Query> item_, transfer_, tracking_;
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
