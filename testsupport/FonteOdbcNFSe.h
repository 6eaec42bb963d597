#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace testsupport {

// The gateway's NFS-e table "TspdNFSe" in a database of its own on the
// private cluster (the binary's database name + "_tspdnfse", the demo RPS
// 101-103 and 201-203 rejected) and the ODBC data source EdocNFSe on it, as
// ./run sets up the demo's: made by scripts/odbc-nfse.sh in a temporary
// folder of the test, the data source's password in a pgpass file there.
// The user's ~/.odbc.ini and the system's ODBC files are never read nor
// touched. The database is dropped when the object goes.
class FonteOdbcNFSe
{
public:
    // Throws std::runtime_error with the script's output when it fails.
    FonteOdbcNFSe();
    ~FonteOdbcNFSe();
    FonteOdbcNFSe(const FonteOdbcNFSe &) = delete;
    FonteOdbcNFSe &operator=(const FonteOdbcNFSe &) = delete;

    const std::string &banco() const { return banco_; }
    // The variables that make a process read the data source (ODBCSYSINI,
    // ODBCINI, PGPASSFILE), for a program the test starts.
    const QMap<QString, QString> &ambiente() const { return ambiente_; }
    // The same set in this process, for a window tested in it: before the
    // process's first ODBC connection, since the driver manager reads its
    // files once and keeps what it read.
    void aplicaNoProcesso() const;
    // The table's row of `rps`: situacao|nprotocolo|dtautorizacao as a
    // date|nnota|codverificacao, the empty ones left out.
    std::string linha(const std::string &rps) const;

private:
    QTemporaryDir pasta_;
    std::string banco_;
    QMap<QString, QString> ambiente_;
};

} // namespace testsupport
