#pragma once

#include "host_api/TQueryHospedeiro.h"

#include <memory>

class Database;
class Query;

// A query of the platform as a host window's query component: what a host
// (or a test standing for it) hands to a library through TQueryHospedeiro.
// Rows come out as the database's text (numbers with '.', dates yyyy-mm-dd).
class QueryHospedeira : public TQueryHospedeiro
{
public:
    explicit QueryHospedeira(Database &database);
    ~QueryHospedeira() override;

    QString SQL() const override;
    void SetSQL(const QString &sql) override;
    void SetParametro(const QString &nome, const QString &valor) override;
    void Open() override;
    void Close() override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    RegistroDados Registro() const override;

private:
    std::unique_ptr<Query> query_;
};
