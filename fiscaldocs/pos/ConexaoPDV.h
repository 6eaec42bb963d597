#pragma once

#include "fiscaldocs/nfe/ConsultasNFe.h"

#include <QString>

#include <memory>

struct pg_conn;
class Database;

// The point-of-sale connection: the front end's own PGconn, adopted (never
// opened, never closed) by a second Database under the alias
// "DBXConnection", which the coupon statements name. One at a time: the
// alias is registered while the object lives.
class ConexaoPDV
{
public:
    explicit ConexaoPDV(pg_conn *conexao);
    ~ConexaoPDV();
    ConexaoPDV(const ConexaoPDV &) = delete;
    ConexaoPDV &operator=(const ConexaoPDV &) = delete;

    Database &db() { return *db_; }

private:
    std::unique_ptr<Database> db_;
};

// The alias of the point-of-sale connection.
inline const QString BaseDadosPDV = QStringLiteral("DBXConnection");
// The alias of the library's main database.
inline const QString BaseDadosPrincipal = QStringLiteral("Data_Base");

// The technical note's date of force (consultarVigenciaNotaTecnica of
// fiscaldocs/nfe/ConsultasNFe.h) read on the point-of-sale connection.
inline DateTime consultarVigenciaNotaTecnicaPDV(const QString &codigo, int empresa, const QString &modelo, double versao,
                                                const QString &ambiente)
{
    return consultarVigenciaNotaTecnicaNaBase(BaseDadosPDV, codigo, empresa, modelo, versao, ambiente);
}
