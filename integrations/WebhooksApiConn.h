#pragma once

#include "integrations/ConsoleIntegracao.h"
#include "platform/db/Database.h"
#include "platform/net/Json.h"

#include <QString>

#include <optional>

// The webhook connection: sends a JSON document to a resource of an API of
// the integration console over HTTPS with Basic credentials, checks the
// reply's shape and logs the exchange.
//
// One object serves one call: its database session is its own, opened at
// creation with the library's connection parameters and set-up, and closed
// when the object goes. The console's tables are written on that session;
// the look-ups run on the library's session (Data_Base).
//
// The receiver's certificate is checked against the CA file of the setting
// VALTRINO_CA_FILE, else the system's store.
class TConexao
{
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    Database Conexao;

    // Sends AJson to the path AServico of the API named ANomeApi (any case)
    // with the method of the letter AOperacao ("I" POST, "U" PUT, "D" DELETE;
    // "G" and "P" send nothing), logs it under the letter AMetodoLog and the
    // key Aid_integracao, and returns the reply; with AJsonRetorno "N" it
    // returns "OK" when the reply's "status" is "OK".
    //
    // - an API without url: the error object "URL API não informado.", no
    //   request, no log row;
    // - an HTTP error status: its body (an empty 403 gives the error object
    //   "403 : Permissão negada"), logged with that status; no exception;
    // - a reply without the texts "status" and "message", a status other
    //   than "OK" in mode "N", an unreadable reply or a failed connection:
    //   logged (status 10061 for a refused connection, else 404), then raised
    //   as Exception with the failure's text.
    // AStatusCode receives the HTTP status.
    QString RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                        const QString &Aid_integracao, const Json &AJson, int &AStatusCode,
                        const QString &AMetodoLog, const QString &AJsonRetorno);

    // The log row of one exchange (the resource whose path contains
    // AServico; none found: nothing logged). The new row resolves the open
    // rows of its history; the resource's pointer moves only when it resolved
    // none.
    void GravaLogIntegracao(const QString &AServico, OperacaoIntegracao AOperacaoLog, int AStatusCode,
                            const QString &AChave, const QString &AEnvio, const QString &ARetorno,
                            const std::optional<QString> &AMensagem, const QString &ANomeApi,
                            const QString &APrefixo = {});

private:
    QStringList FCredenciais; // of the API of the current request
};
