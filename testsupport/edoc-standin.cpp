// edoc-standin --port N: the stand-in document gateway on 127.0.0.1:N, for
// the demo. It accepts the cookie of the account in the settings
// VALTRINO_EDOC_GRUPO, VALTRINO_EDOC_USUARIO and VALTRINO_EDOC_SENHA (the
// demo deployment's, scripts/demo.env) and runs until it is stopped
// (SIGTERM). With --sat-port M it also stands in for the tills' SAT
// (StandInSAT) on 127.0.0.1:M, accepting the cookie of the settings
// VALTRINO_SAT_CNPJ, VALTRINO_SAT_GRUPO, VALTRINO_SAT_USUARIO and
// VALTRINO_SAT_SENHA. With --autorizadas F it holds, from the start, the
// documents the file lists as authorised, one "tipo chave" a line (the
// demo's authorised NF-e, which it consults and takes events of). With
// --trafegus-port P it also stands in for the trip-monitoring service
// (StandInTrafegus) on 127.0.0.1:P, accepting the account of the settings
// VALTRINO_TRAFEGUS_USUARIO and VALTRINO_TRAFEGUS_SENHA with the application
// header of VALTRINO_TRAFEGUS_APP (the setting the library sends).
#include "testsupport/StandInGateway.h"
#include "testsupport/StandInSAT.h"
#include "testsupport/StandInTrafegus.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

int Uso()
{
    std::fprintf(stderr, "usage: edoc-standin --port N [--sat-port M] [--trafegus-port P] [--autorizadas FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QMap<QString, QString> opcoes;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2)
        opcoes.insert(args.at(i), args.at(i + 1));
    const QStringList conhecidas{QStringLiteral("--port"), QStringLiteral("--sat-port"), QStringLiteral("--trafegus-port"),
                                 QStringLiteral("--autorizadas")};
    if (args.size() % 2 == 0 || !opcoes.contains(QStringLiteral("--port")))
        return Uso();
    for (const QString &o : opcoes.keys())
        if (!conhecidas.contains(o))
            return Uso();
    const auto porta_ = [&opcoes](const char *nome) -> int {
        bool ok = false;
        const uint p = opcoes.value(QString::fromLatin1(nome)).toUInt(&ok);
        return ok && p > 0 && p <= 65535 ? int(p) : -1;
    };
    const int porta = porta_("--port");
    const int portaSat = opcoes.contains(QStringLiteral("--sat-port")) ? porta_("--sat-port") : 0;
    const int portaTrafegus = opcoes.contains(QStringLiteral("--trafegus-port")) ? porta_("--trafegus-port") : 0;
    if (porta < 0 || portaSat < 0 || portaTrafegus < 0)
        return Uso();
    QList<QPair<QString, QString>> autorizadas;
    if (opcoes.contains(QStringLiteral("--autorizadas"))) {
        QFile lista(opcoes.value(QStringLiteral("--autorizadas")));
        if (!lista.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "edoc-standin: cannot read %s\n", qPrintable(lista.fileName()));
            return 2;
        }
        for (const QString &linha : QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList partes = linha.simplified().split(u' ');
            if (partes.size() == 2)
                autorizadas.append({partes.at(0), partes.at(1)});
        }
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
        for (const auto &[tipo, chave] : autorizadas)
            gateway.guardaDocumentoAutorizado(tipo, chave);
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
        std::unique_ptr<StandInTrafegus> trafegus;
        if (portaTrafegus) {
            const StandInTrafegus::Conta contaTrafegus{qEnvironmentVariable("VALTRINO_TRAFEGUS_USUARIO"),
                                                       qEnvironmentVariable("VALTRINO_TRAFEGUS_SENHA"),
                                                       qEnvironmentVariable("VALTRINO_TRAFEGUS_APP")};
            if (contaTrafegus.usuario.isEmpty() || contaTrafegus.senha.isEmpty() || contaTrafegus.app.isEmpty()) {
                std::fprintf(stderr, "edoc-standin: set VALTRINO_TRAFEGUS_USUARIO, VALTRINO_TRAFEGUS_SENHA and "
                                     "VALTRINO_TRAFEGUS_APP (the trip-monitoring account the stand-in accepts)\n");
                return 2;
            }
            trafegus = std::make_unique<StandInTrafegus>(contaTrafegus, quint16(portaTrafegus));
            std::printf("edoc-standin: trip monitoring on %s\n", qPrintable(trafegus->url()));
        }
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "edoc-standin: %s\n", e.what());
        return 1;
    }
}
