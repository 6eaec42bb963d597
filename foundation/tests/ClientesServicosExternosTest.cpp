#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "testsupport/StandInServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The deployment's CA file decides whom the clients trust: the HTTPS stand-in
// is accepted with the test CA as the setting and refused without it (the
// system's store does not hold the test CA).
TEST(ClientesServicosExternos, ConfiamNaCaDaImplantacao)
{
    StandInServer servidor(StandInServer::testCertificate());
    servidor.on("POST", "/soap", StandInReply::xml(200, "<Envelope><Body><OkResponse/></Body></Envelope>"));
    const SoapOperation operacao{QStringLiteral("Ok"), QStringLiteral("urn:teste"), QString()};

    setenv(CONFIG_ARQUIVO_CA, StandInServer::testCaFile().toLocal8Bit().constData(), 1);
    EXPECT_EQ(NovoClienteHttp().post(servidor.url(QStringLiteral("/soap")), {}).status, 200);
    EXPECT_EQ(XmlLocalName(NovoClienteSoap(servidor.url(QStringLiteral("/soap"))).call(operacao, {}).result), QStringLiteral("OkResponse"));

    unsetenv(CONFIG_ARQUIVO_CA);
    try {
        NovoClienteHttp().post(servidor.url(QStringLiteral("/soap")), {});
        ADD_FAILURE() << "the test CA was trusted without the setting";
    } catch (const HttpTransportError &e) {
        EXPECT_EQ(e.kind(), HttpTransportError::Kind::Tls);
    }
}
