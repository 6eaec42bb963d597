#pragma once

#include "testsupport/StandInServer.h"

#include <QString>

#include <atomic>

// The stand-in trip-monitoring service (Trafegus REST, under
// "/ws_rest/public/api") on 127.0.0.1, for the demo and the tests that run
// the trip-monitoring window on the demo's shipments. It takes a request
// only with the account's Basic credentials and its "X-App-Trafegus"
// header, else answers 401. It knows every vehicle, driver, assistant and
// carrier it is asked for (a code made of the record's initial and its key),
// registers one under a new code, inserts a trip under a new number
// ({"cod_viagem": "9001"} ...) and takes every status change of a trip it
// inserted (201). Port 0 is a free port.
class StandInTrafegus
{
public:
    struct Conta {
        QString usuario, senha, app;
    };

    explicit StandInTrafegus(Conta conta, quint16 port = 0);

    quint16 port() const { return server_.port(); }
    // "http://127.0.0.1:<port>/ws_rest/public/api": the API's address.
    QString url() const;
    StandInServer &server() { return server_; }

private:
    StandInReply responde(const StandInRequest &request);

    Conta conta_;
    std::atomic<int> ultimaViagem_{0}, ultimoCadastro_{0};
    StandInServer server_;
};
