/*
 * Goes from plain checks on strings to their effects on the network and the desktop. The first
 * test calls the two rules directly, the second downloads from a local HTTPS server, and the third
 * swaps the desktop launcher for a recorder. The last two change settings of the whole process,
 * the CA file and the launcher, and put them back at their end.
 */
#include "integrations/ArquivosNicePlanet.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"
#include "testsupport/StandInServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// The files the NicePlanet service returns: the address rule, the download
// into the private folder (HTTPS stand-in with the test CA) and which files
// are opened.

namespace {

TEST(NicePlanetArquivos, SoEnderecosDoServicoSaoSeguidos)
{
    // The host of this address is the reference. It has to match whole and in any case, so a
    // longer name that merely begins with it is refused, as are a user and password in the
    // address, schemes other than http and https, and relative or empty addresses.
    const QString api = u"https://api.niceplanet.test/v2/"_qs;
    const struct {
        const char *endereco;
        bool aceito;
    } casos[] = {
        {"https://api.niceplanet.test/files/r.pdf", true},
        {"http://API.NICEPLANET.TEST/files/r.pdf", true},
        {"https://outro.test/files/r.pdf", false},
        {"https://api.niceplanet.test.outro.test/r.pdf", false},
        {"https://user:pw@api.niceplanet.test/r.pdf", false},
        {"file:///etc/passwd", false},
        {"ftp://api.niceplanet.test/r.pdf", false},
        {"/files/r.pdf", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EnderecoDoServico(QString::fromUtf8(c.endereco), api), c.aceito) << c.endereco;

    // The extension decides, in any case; a name without one is refused.
    EXPECT_TRUE(DocumentoAbrivel(u"certidao.PDF"_qs));
    EXPECT_TRUE(DocumentoAbrivel(u"cartao.jpeg"_qs));
    EXPECT_FALSE(DocumentoAbrivel(u"cartao.doc"_qs));
    EXPECT_FALSE(DocumentoAbrivel(u"instala.sh"_qs));
    EXPECT_FALSE(DocumentoAbrivel(u"relatorio"_qs));
}

TEST(NicePlanetArquivos, DownloadVaiParaAPastaPrivadaPeloNomeBase)
{
    qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
    StandInServer servidor{StandInServer::testCertificate()};
    servidor.on("GET", "/relatorios/7788.pdf", StandInReply::text(200, "%PDF-1.4 relatorio", "application/pdf"));
    const QString api = servidor.url(u"/niceplanet/"_qs);

    // The suggested name climbs out of the folder on purpose: of "../../x/r.pdf" just "r.pdf" may
    // remain.
    const QString caminho = BaixaArquivoNicePlanet(servidor.url(u"/relatorios/7788.pdf"_qs), api, u"../../x/r.pdf"_qs);
    EXPECT_EQ(QFileInfo(caminho).fileName(), u"r.pdf"_qs);
    EXPECT_TRUE(caminho.startsWith(RetornaDiretorioPrivado()));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 relatorio"));

    // Without a name, the address's own base name.
    EXPECT_EQ(QFileInfo(BaixaArquivoNicePlanet(servidor.url(u"/relatorios/7788.pdf"_qs), api, {})).fileName(),
              u"7788.pdf"_qs);
    // Another host is never asked.
    servidor.clearRequests();
    EXPECT_THROW(BaixaArquivoNicePlanet(u"https://outro.test/relatorios/7788.pdf"_qs, api, u"r.pdf"_qs), Exception);
    EXPECT_TRUE(servidor.requests().isEmpty());
    qunsetenv("VALTRINO_CA_FILE");
}

TEST(NicePlanetArquivos, SoPdfEImagensSaoAbertos)
{
    QStringList abertos;
    // The recorder reports success without starting a program. It holds a reference to abertos, so
    // the former launcher is put back before the test ends.
    const ExecutorDesktop antigo = DefineExecutorDesktop([&](const QString &, const QStringList &a) {
        abertos << a;
        return true;
    });
    const QString pdf = GravaArquivoPrivado(u"certidao.pdf"_qs, "%PDF-1.4");
    const QString script = GravaArquivoPrivado(u"certidao.sh"_qs, "#!/bin/sh");
    EXPECT_NO_THROW(AbreDocumentoNicePlanet(pdf));
    EXPECT_THROW(AbreDocumentoNicePlanet(script), Exception);
    // Comparing the whole list also shows that the refused script never reached the launcher.
    EXPECT_EQ(abertos, QStringList{QFileInfo(pdf).absoluteFilePath()});
    DefineExecutorDesktop(antigo);
}

} // namespace
