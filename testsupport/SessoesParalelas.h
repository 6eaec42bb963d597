#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <string>

struct pg_conn;

// Two clerks at once: a test plays each clerk in a thread of its own, on a
// database session of its own, with the statements the clerk's window sends
// (the product's texts, with their :name parameters), and releases both
// together behind a barrier.
namespace testsupport {

// A refusal of the server: its message, SQLSTATE and violated constraint.
struct ErroSessao : std::runtime_error
{
    ErroSessao(const QString &mensagem, QString estado, QString restricao)
        : std::runtime_error(mensagem.toStdString()), mensagem(mensagem), estado(std::move(estado)),
          restricao(std::move(restricao))
    {
    }
    QString mensagem, estado, restricao;
};

// A session of one login (the administrator when empty) in the test's
// database, in autocommit until a statement opens a transaction.
class SessaoParalela
{
public:
    explicit SessaoParalela(const std::string &usuario = "ANA");
    ~SessaoParalela();
    SessaoParalela(const SessaoParalela &) = delete;
    SessaoParalela &operator=(const SessaoParalela &) = delete;

    // Runs one statement, each :name bound as text (an absent name as null;
    // "::type" casts are left alone; a text without parameters may hold
    // several statements). Every row comes back, its columns
    // joined by '|' (a null as empty); a refusal is an ErroSessao, and the session stays usable (an
    // open transaction is then rolled back).
    QStringList exec(const QString &sql, const QMap<QString, QString> &parametros = {});
    // The first row, empty when none.
    QString valor(const QString &sql, const QMap<QString, QString> &parametros = {});

private:
    pg_conn *conexao_ = nullptr;
};

// Runs the two clerks at once (each in its own thread, released together)
// and waits for both. What a clerk throws is caught and given back as its
// text (empty when it ended normally).
QStringList AoMesmoTempo(const std::function<void()> &primeiro, const std::function<void()> &segundo);

} // namespace testsupport
