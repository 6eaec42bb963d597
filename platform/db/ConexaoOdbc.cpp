/*
 * Opens one ODBC connection and runs parameterised statements over it. The constructor builds the
 * environment and connection handles in that order and the destructor undoes them in reverse;
 * Executa allocates a statement handle for each call, prepares, binds, executes and returns the
 * row count. Driver failures become exceptions through confere, which adds the text diagnostico
 * reads from the handle involved.
 */
#include "platform/db/ConexaoOdbc.h"

#include "platform/types/Exception.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

// Defined here so that the class header needs no ODBC headers. The connection belongs to the
// environment, so it must be freed first.
struct ConexaoOdbc::Handles {
    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC conexao = SQL_NULL_HDBC;
};

namespace {

// The driver's diagnostic records of a handle, one per line.
QString diagnostico(SQLSMALLINT tipo, SQLHANDLE handle)
{
    QStringList linhas;
    // ODBC numbers diagnostic records from 1; the first call that doesn't succeed marks the end of
    // the list.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLCHAR texto[1024] = {};
        SQLSMALLINT tamanho = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(tipo, handle, i, estado, &nativo, texto, sizeof texto, &tamanho)))
            break;
        linhas << QString::fromUtf8(reinterpret_cast<const char *>(estado)) + QStringLiteral(": ")
                      + QString::fromUtf8(reinterpret_cast<const char *>(texto));
    }
    return linhas.join(u'\n');
}

// The handle must be the one that holds the diagnostics: after a failed allocation that is the
// parent, not the new handle.
void confere(SQLRETURN r, SQLSMALLINT tipo, SQLHANDLE handle, const QString &passo)
{
    if (!SQL_SUCCEEDED(r))
        throw Exception(QStringLiteral("ODBC: ") + passo + QStringLiteral(" falhou.\n") + diagnostico(tipo, handle));
}

} // namespace

ConexaoOdbc::ConexaoOdbc(const QString &conexao) : h_(std::make_unique<Handles>())
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->ambiente)))
        throw Exception(QStringLiteral("ODBC: não foi possível iniciar o gerenciador de drivers."));
    // The version has to be declared before a connection handle is allocated, or the driver
    // manager refuses the allocation.
    SQLSetEnvAttr(h_->ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    confere(SQLAllocHandle(SQL_HANDLE_DBC, h_->ambiente, &h_->conexao), SQL_HANDLE_ENV, h_->ambiente, QStringLiteral("a conexão"));
    QByteArray texto = conexao.toUtf8();
    const SQLRETURN r = SQLDriverConnect(h_->conexao, nullptr, reinterpret_cast<SQLCHAR *>(texto.data()), SQLSMALLINT(texto.size()),
                                         nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // Wiped before the result is looked at, so this copy of the connection text is cleared on
    // success and failure alike.
    texto.fill('\0');
    if (!SQL_SUCCEEDED(r)) {
        // Read before the handles are freed, since the records go with them. The destructor
        // doesn't run for a constructor that throws, so both handles are released here.
        const QString erro = diagnostico(SQL_HANDLE_DBC, h_->conexao);
        SQLFreeHandle(SQL_HANDLE_DBC, h_->conexao);
        SQLFreeHandle(SQL_HANDLE_ENV, h_->ambiente);
        throw Exception(QStringLiteral("ODBC: não foi possível conectar à fonte de dados.\n") + erro);
    }
    SQLSetConnectAttr(h_->conexao, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

ConexaoOdbc::~ConexaoOdbc()
{
    SQLDisconnect(h_->conexao);
    SQLFreeHandle(SQL_HANDLE_DBC, h_->conexao);
    SQLFreeHandle(SQL_HANDLE_ENV, h_->ambiente);
}

long long ConexaoOdbc::Executa(const QString &sql, const QList<QVariant> &parametros)
{
    SQLHSTMT comando = SQL_NULL_HSTMT;
    confere(SQLAllocHandle(SQL_HANDLE_STMT, h_->conexao, &comando), SQL_HANDLE_DBC, h_->conexao, QStringLiteral("o comando"));
    // Frees the statement on each way out, including the exceptions confere throws.
    struct Libera {
        SQLHSTMT c;
        ~Libera() { SQLFreeHandle(SQL_HANDLE_STMT, c); }
    } libera{comando};

    QByteArray texto = sql.toUtf8();
    confere(SQLPrepare(comando, reinterpret_cast<SQLCHAR *>(texto.data()), SQLINTEGER(texto.size())), SQL_HANDLE_STMT, comando,
            QStringLiteral("a preparação do comando"));
    // The values live until the statement has run.
    std::vector<QByteArray> textos(std::size_t(parametros.size()));
    std::vector<SQL_DATE_STRUCT> datas(std::size_t(parametros.size()));
    // Sized once and never grown: the driver keeps the addresses bound below and reads them only
    // in SQLExecute.
    std::vector<SQLLEN> tamanhos(std::size_t(parametros.size()));
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        const auto n = std::size_t(i);
        const QVariant &p = parametros.at(i);
        SQLRETURN r;
        if (p.typeId() == QMetaType::QDate) {
            const QDate d = p.toDate();
            datas[n] = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            tamanhos[n] = sizeof(SQL_DATE_STRUCT);
            r = SQLBindParameter(comando, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &datas[n], 0,
                                 &tamanhos[n]);
        } else {
            textos[n] = p.toString().toUtf8();
            tamanhos[n] = SQLLEN(textos[n].size());
            // An empty text is declared as VARCHAR(1) with length 0, because a column size of 0
            // may be refused.
            r = SQLBindParameter(comando, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                 SQLULEN(std::max<qsizetype>(textos[n].size(), 1)), 0, textos[n].data(), tamanhos[n], &tamanhos[n]);
        }
        confere(r, SQL_HANDLE_STMT, comando, QStringLiteral("o parâmetro %1").arg(i + 1));
    }
    const SQLRETURN r = SQLExecute(comando);
    // SQL_NO_DATA is how an UPDATE or DELETE that touched no row ends; it isn't an error.
    if (r != SQL_NO_DATA)
        confere(r, SQL_HANDLE_STMT, comando, QStringLiteral("a execução do comando"));
    SQLLEN linhas = 0;
    SQLRowCount(comando, &linhas);
    return linhas;
}
