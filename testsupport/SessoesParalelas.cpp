/*
 * Runs SQL on separate libpq connections so that a test can make two transactions compete. A
 * session opens its connection on construction, owns it until destruction, and turns :name
 * parameters into the numbered ones the server takes; a refused statement is copied into an
 * exception before its result is freed. The concurrent runner gives each callable a thread, holds
 * both at a barrier and hands back the exception texts by position. libpq lets one connection
 * serve one thread at a time, so each callable needs a session of its own.
 */
#include "testsupport/SessoesParalelas.h"

#include "testsupport/TestDatabase.h"

#include <QRegularExpression>

#include <libpq-fe.h>

#include <barrier>
#include <thread>
#include <vector>

namespace testsupport {

SessaoParalela::SessaoParalela(const std::string &usuario)
{
    conexao_ = PQconnectdb(connectionString(usuario, usuario.empty() ? std::string() : demoPassword()).c_str());
    if (PQstatus(conexao_) != CONNECTION_OK) {
        // The text belongs to the connection, so it is copied before PQfinish. The connection must
        // be finished here because the destructor doesn't run for an object whose constructor
        // throws.
        const std::string motivo = PQerrorMessage(conexao_);
        PQfinish(conexao_);
        throw std::runtime_error("sessão paralela: " + motivo);
    }
}

SessaoParalela::~SessaoParalela()
{
    PQfinish(conexao_);
}

QStringList SessaoParalela::exec(const QString &sql, const QMap<QString, QString> &parametros)
{
    // :name -> $n, one number per name, in order of first appearance.
    static const QRegularExpression nome(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList nomes;
    QString texto;
    qsizetype desde = 0;
    for (auto it = nome.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Names are compared in lower case and repeats share a number: "a = :x or b = :Y or c =
        // :X" becomes "a = $1 or b = $2 or c = $1".
        const QString n = m.captured(1).toLower();
        if (!nomes.contains(n))
            nomes << n;
        texto += sql.mid(desde, m.capturedStart() - desde) + u'$' + QString::number(nomes.indexOf(n) + 1);
        desde = m.capturedEnd();
    }
    texto += sql.mid(desde);
    QMap<QString, QString> valores;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        valores.insert(it.key().toLower(), it.value());
    // dados owns the UTF-8 bytes that ponteiros points into, so it is filled first and must
    // outlive the call.
    std::vector<QByteArray> dados;
    std::vector<const char *> ponteiros;
    for (const QString &n : nomes)
        dados.push_back(valores.contains(n) ? valores.value(n).toUtf8() : QByteArray());
    for (qsizetype i = 0; i < nomes.size(); ++i)
        ponteiros.push_back(valores.contains(nomes[i]) ? dados[size_t(i)].constData() : nullptr);
    // Without parameters several statements may go at once.
    PGresult *r = nomes.isEmpty() ? PQexec(conexao_, texto.toUtf8().constData())
                                  : PQexecParams(conexao_, texto.toUtf8().constData(), int(ponteiros.size()), nullptr,
                                                 ponteiros.data(), nullptr, nullptr, 0);
    const ExecStatusType estado = PQresultStatus(r);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
        const auto campo = [&](int c) {
            const char *v = PQresultErrorField(r, c);
            return v ? QString::fromUtf8(v) : QString();
        };
        // libpq frees these fields with the result, so they are copied before PQclear.
        ErroSessao erro(campo(PG_DIAG_MESSAGE_PRIMARY), campo(PG_DIAG_SQLSTATE), campo(PG_DIAG_CONSTRAINT_NAME));
        PQclear(r);
        if (PQtransactionStatus(conexao_) == PQTRANS_INERROR)
            PQclear(PQexec(conexao_, "ROLLBACK"));
        throw erro;
    }
    QStringList linhas;
    for (int l = 0; l < PQntuples(r); ++l) {
        QStringList colunas;
        for (int c = 0; c < PQnfields(r); ++c)
            colunas << QString::fromUtf8(PQgetvalue(r, l, c));
        linhas << colunas.join(u'|');
    }
    PQclear(r);
    return linhas;
}

QString SessaoParalela::valor(const QString &sql, const QMap<QString, QString> &parametros)
{
    const QStringList linhas = exec(sql, parametros);
    return linhas.isEmpty() ? QString() : linhas.first();
}

QStringList AoMesmoTempo(const std::function<void()> &primeiro, const std::function<void()> &segundo)
{
    std::barrier partida(2);
    QStringList resultados(2);
    std::vector<std::thread> clerks;
    const std::function<void()> *lados[] = {&primeiro, &segundo};
    for (int i = 0; i < 2; ++i)
        clerks.emplace_back([&, i] {
            partida.arrive_and_wait();
            try {
                (*lados[i])();
            } catch (const std::exception &e) {
                resultados[i] = QString::fromUtf8(e.what());
                // An empty entry means the callable ended normally, so an exception without text
                // is given back as "?".
                if (resultados[i].isEmpty())
                    resultados[i] = QStringLiteral("?");
            }
        });
    for (std::thread &t : clerks)
        t.join();
    return resultados;
}

} // namespace testsupport
