// edoc-standin --port N: the stand-in document gateway on 127.0.0.1:N, for
// the demo. It accepts the cookie of the account in the settings
// VALTRINO_EDOC_GRUPO, VALTRINO_EDOC_USUARIO and VALTRINO_EDOC_SENHA (the
// demo deployment's, scripts/demo.env) and runs until it is stopped
// (SIGTERM).
#include "testsupport/StandInGateway.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int Uso()
{
    std::fprintf(stderr, "usage: edoc-standin --port N\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args.at(1) != QLatin1String("--port"))
        return Uso();
    bool ok = false;
    const uint porta = args.at(2).toUInt(&ok);
    if (!ok || porta == 0 || porta > 65535)
        return Uso();

    StandInGateway::Conta conta{qEnvironmentVariable("VALTRINO_EDOC_GRUPO"), qEnvironmentVariable("VALTRINO_EDOC_USUARIO"),
                                qEnvironmentVariable("VALTRINO_EDOC_SENHA")};
    if (conta.grupo.isEmpty() || conta.usuario.isEmpty() || conta.senha.isEmpty()) {
        std::fprintf(stderr, "edoc-standin: set VALTRINO_EDOC_GRUPO, VALTRINO_EDOC_USUARIO and VALTRINO_EDOC_SENHA "
                             "(the account the stand-in accepts)\n");
        return 2;
    }
    try {
        StandInGateway gateway(conta, quint16(porta));
        std::printf("edoc-standin: document gateway on http://127.0.0.1:%u/ManagerAPIWeb/\n", unsigned(gateway.port()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "edoc-standin: %s\n", e.what());
        return 1;
    }
}
