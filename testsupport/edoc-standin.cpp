// edoc-standin --port N: the stand-in document gateway on 127.0.0.1:N, for
// the demo. It accepts the cookie of the account in the settings
// VALTRINO_EDOC_GRUPO, VALTRINO_EDOC_USUARIO and VALTRINO_EDOC_SENHA (the
// demo deployment's, scripts/demo.env) and runs until it is stopped
// (SIGTERM). With --sat-port M it also stands in for the tills' SAT
// (StandInSAT) on 127.0.0.1:M, accepting the cookie of the settings
// VALTRINO_SAT_CNPJ, VALTRINO_SAT_GRUPO, VALTRINO_SAT_USUARIO and
// VALTRINO_SAT_SENHA.
#include "testsupport/StandInGateway.h"
#include "testsupport/StandInSAT.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

int Uso()
{
    std::fprintf(stderr, "usage: edoc-standin --port N [--sat-port M]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() != 3 && args.size() != 5) || args.at(1) != QLatin1String("--port"))
        return Uso();
    bool ok = false;
    const uint porta = args.at(2).toUInt(&ok);
    if (!ok || porta == 0 || porta > 65535)
        return Uso();
    uint portaSat = 0;
    if (args.size() == 5) {
        portaSat = args.at(4).toUInt(&ok);
        if (args.at(3) != QLatin1String("--sat-port") || !ok || portaSat == 0 || portaSat > 65535)
            return Uso();
    }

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
        std::unique_ptr<StandInSAT> sat;
        if (portaSat) {
            const StandInSAT::Conta contaSat{qEnvironmentVariable("VALTRINO_SAT_CNPJ"), qEnvironmentVariable("VALTRINO_SAT_GRUPO"),
                                             qEnvironmentVariable("VALTRINO_SAT_USUARIO"), qEnvironmentVariable("VALTRINO_SAT_SENHA")};
            if (contaSat.cnpj.isEmpty() || contaSat.grupo.isEmpty() || contaSat.usuario.isEmpty() || contaSat.senha.isEmpty()) {
                std::fprintf(stderr, "edoc-standin: set VALTRINO_SAT_CNPJ, VALTRINO_SAT_GRUPO, VALTRINO_SAT_USUARIO and "
                                     "VALTRINO_SAT_SENHA (the SAT account the stand-in accepts)\n");
                return 2;
            }
            sat = std::make_unique<StandInSAT>(contaSat, quint16(portaSat));
            std::printf("edoc-standin: SAT on http://127.0.0.1:%u/ManagerAPIWeb/nfce/\n", unsigned(sat->port()));
        }
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "edoc-standin: %s\n", e.what());
        return 1;
    }
}
