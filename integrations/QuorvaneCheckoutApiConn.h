#pragma once

#include "integrations/ConsoleIntegracao.h"
#include "platform/db/Database.h"
#include "platform/net/Json.h"

#include <QString>

// The checkout connection: the REST transport of the card payment links.
//
// One object serves one card-payment operation. Its database session is its
// own, opened at creation with the library's connection parameters and the
// library's session set-up (role, NLS, company), and closed when the object
// goes; every statement of the operation runs on it, each committed as it
// runs. It finds the API by its id in the integration console, sends one
// JSON request with Basic credentials or the API's bearer token, logs the
// exchange on the resource, and never lets a failure escape.
//
// The service's certificate is checked against the CA file of the setting
// VALTRINO_CA_FILE, else the system's store.

enum class TAutenticacao { BASIC, OAUTH2 };

class TQuorvaneCheckoutConn
{
public:
    // Without the library's database: "Não foi possível conectar ao banco de dados.".
    TQuorvaneCheckoutConn();
    ~TQuorvaneCheckoutConn();
    TQuorvaneCheckoutConn(const TQuorvaneCheckoutConn &) = delete;
    TQuorvaneCheckoutConn &operator=(const TQuorvaneCheckoutConn &) = delete;

    Database FDConnection;

    // One request to the API AIdAPI (its id as text):
    //  - address: the API's url, "/", AServico, and "/" and AParametro when
    //    AParametro is not empty;
    //  - method by the letter AOperacao ("I" POST, "U" PUT, "G" GET,
    //    "D" DELETE, any other PATCH); AJson is the body of POST, PUT and
    //    PATCH ("application/json"); GET and DELETE carry no body;
    //  - BASIC sends the API's user and password, OAUTH2 the API's token as
    //    it is stored now; a 30 s time-out.
    // Returns "OK", or the text of the console's error object: "URL API não
    // informado." for an API without url (status 500), "Erro ao executar "
    // and the reply's body for a status of 300 or more, "Erro ao executar "
    // alone when no reply came (AStatusCode then keeps its value). Never
    // raises. AJsonRetorno receives the reply's body, AStatusCode its status.
    //
    // With AVerificaVigencia, a 404 with an empty body for a link whose
    // authorisation is no longer valid (ADataVigente false) is the payment's
    // expiry: AJsonRetorno receives the expired-payment reply and the call
    // succeeds.
    //
    // The exchange is logged on the resource ARecurso of the API (under the
    // identifier of the letter AMetodoLog and the key Aid_integracao) when
    // such a resource is registered; older open rows are left as they are;
    // the resource's pointer always moves. A failure of the log does not
    // reach the caller.
    QString RequestJson(const QString &AIdAPI, const QString &AOperacao, const QString &AServico,
                        const QString &ARecurso, const QString &Aid_integracao, const Json &AJson,
                        const QString &AParametro, int &AStatusCode, QString &AJsonRetorno,
                        const QString &AMetodoLog, TAutenticacao AAutenticacao, bool AVerificaVigencia = false,
                        bool ADataVigente = false);

    // The console's look-ups with the API chosen by its id (an id that is not
    // an integer raises EConvertError).
    bool RecursoHabilitado(const QString &AIdAPI, const QString &ANomeRecurso);
    QString RetornaNomeServico(const QString &AIdAPI, const QString &ANomeRecurso);

    // The next value of the sequence on this connection's session.
    double RetornaProximoSequencial(const QString &Sequence);

private:
    // The reply that stands for a payment whose link expired at the acquirer:
    // one order, price "0", status "EXPIRED", dated now (UTC).
    static Json RetornaJsonPagamentoExpirado();

    void GravaLogIntegracao(double AIdApi, const QString &ARecurso, OperacaoIntegracao AOperacaoLog, int AStatusCode,
                            const QString &AChave, const QString &AEnvio, const QString &ARetorno,
                            const QStringList &ACredenciais);
};
