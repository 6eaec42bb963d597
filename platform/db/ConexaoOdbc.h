#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// A connection to an ODBC data source (unixODBC), for the few tables of
// outside products that are reached only that way. Each statement is
// committed by the data source (autocommit). Parameters are "?" marks bound
// in order: a QString as text, a QDate as a date; nothing is ever spliced
// into the statement's text. Errors raise an Exception with the driver's
// diagnostics, never the connection text (it may hold a password).
class ConexaoOdbc
{
public:
    // `conexao`: an ODBC connection text such as "DSN=EdocNFSe".
    explicit ConexaoOdbc(const QString &conexao);
    ~ConexaoOdbc();
    ConexaoOdbc(const ConexaoOdbc &) = delete;
    ConexaoOdbc &operator=(const ConexaoOdbc &) = delete;

    // Runs one statement; the rows it changed.
    long long Executa(const QString &sql, const QList<QVariant> &parametros = {});

private:
    struct Handles;
    std::unique_ptr<Handles> h_;
};
