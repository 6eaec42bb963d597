// Two hosts at the same moment, released together as the remittance test
// does. They print the matrix boletos of two invoices into one folder
// queue: every title gets a boleto number no other title has, and each
// host's job is a file of its own (none replaced, no temporary file left).
// Two tills issue one coupon: one CF-e, one NFC-e post.
#include "PontoVendaDeTeste.h"

#include "testsupport/HostProcess.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Invoice 4712 beside the demo invoice 4711: two titles of its own, copies
// of 68001 and 68002.
void SegundaNota()
{
    // The ids are fixed, so this runs once, before the rounds. jsonb_populate_record overrides
    // only the two named columns and takes all others from the source row: 68001 becomes 68011,
    // and its number keeps just the last character of the old one after '4712-'. The last insert
    // ties both copies to invoice row 6802.
    testsupport::execAdmin(R"(
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, sequencial_romaneio)
SELECT 6802, 4712, codigo_empresa, codigo_cliente, data_emissao, data_saida, sequencial_romaneio
  FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 6801;
INSERT INTO kavro_fin.titulo_receber
SELECT (jsonb_populate_record(t, jsonb_build_object('sequencial_titulo_receber', t.sequencial_titulo_receber + 10,
                                                    'numero_titulo', '4712-' || right(t.numero_titulo, 1)))).*
  FROM kavro_fin.titulo_receber t WHERE sequencial_titulo_receber IN (68001, 68002);
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_nota_saida)
VALUES (68211, 68011, 6802), (68212, 68012, 6802))");
}

// Whether two prints collide depends on timing, so the race is run 20 times. Each round resets
// titles and folder, runs both hosts, then checks the numbers in the database and the files in the
// folder.
TEST(HospedeirosAoMesmoTempo, TwoInvoicesPrintedAtOnceNeverShareABoletoNumberNorAJobFile)
{
    SegundaNota();
    QTemporaryDir pasta;
    testsupport::SessaoParalela admin("");
    const QString titulos = QStringLiteral("68001, 68002, 68003, 68011, 68012");
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        // Clearing the numbers lets the query below, which skips null ones, see only what this
        // round assigned; the reset of situacao does the same for the ':I' check.
        admin.exec(QStringLiteral("UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = 'A' "
                                  "WHERE sequencial_titulo_receber IN (%1)").arg(titulos));
        QDir saida(pasta.path());
        // Hidden files go too: the file count below includes them, so a leftover of an earlier
        // round would fail this one.
        for (const QString &f : saida.entryList(QDir::Files | QDir::Hidden))
            saida.remove(f);
        // Each thread writes only its own element, and both are read only after AoMesmoTempo
        // returns, so no lock is used.
        testsupport::HostRun runs[2];
        const auto imprime = [&](int i, const char *nota) {
            runs[i] = testsupport::runHost(
                QStringLiteral(VALTRINO_HOST_EXE),
                {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"), testsupport::hostServer(),
                 QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--export"),
                 QStringLiteral("ex_imprime_boletos_nota_saida_bradesco"), QStringLiteral("--nota"), QString::fromLatin1(nota)},
                {{QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL_PASTA"), pasta.path()},
                 {QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL"), QString()}});
        };
        testsupport::AoMesmoTempo([&] { imprime(0, "4711"); }, [&] { imprime(1, "4712"); });
        for (const testsupport::HostRun &r : runs)
            EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

        // 68002 of the demo invoice takes no boleto (its form prints the others).
        const QStringList numeros = admin.exec(
            QStringLiteral("SELECT sequencial_titulo_receber || ':' || COALESCE(numero_titulo_banco, '-') || ':' || situacao "
                           "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (%1) "
                           "AND numero_titulo_banco IS NOT NULL ORDER BY 1").arg(titulos));
        QSet<QString> vistos;
        for (const QString &n : numeros) {
            EXPECT_TRUE(n.endsWith(QStringLiteral(":I"))) << n.toStdString();
            vistos.insert(n.section(u':', 1, 1));
        }
        EXPECT_EQ(vistos.size(), numeros.size()) << numeros.join(u' ').toStdString();
        // Without this minimum, a round that printed nothing would pass the comparison above with
        // 0 equal to 0.
        EXPECT_GE(numeros.size(), 3) << numeros.join(u' ').toStdString();
        const QStringList arquivos = saida.entryList(QDir::Files | QDir::Hidden);
        // One file would mean a job was lost or replaced, three that something extra was left
        // behind.
        EXPECT_EQ(arquivos.size(), 2) << arquivos.join(u' ').toStdString();
        for (const QString &a : arquivos)
            EXPECT_TRUE(a.endsWith(QStringLiteral(".prn")) && !a.startsWith(u'.')) << a.toStdString();
        if (HasFailure())
            break;
    }
}

// Two tills (two hosts, each its own point-of-sale session) issue the same
// coupon at once, 20 rounds: the state-checked reservation lets one send,
// the other is told and issues nothing.
struct DoisCaixas {
    const char *documento;  // --pos
    int cupom;
    // SQL run at the start of each round; the tests run it once more at the end.
    const char *restaura;   // the coupon back in typing
};

void DoisCaixasNumCupom(const DoisCaixas &caso, const std::function<int()> &envios, const std::function<void()> &limpa,
                        const QMap<QString, QString> &ambiente)
{
    testsupport::SessaoParalela admin("");
    const QString id = QString::number(caso.cupom);
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        admin.exec(QString::fromUtf8(caso.restaura));
        limpa();
        testsupport::HostRun runs[2];
        const auto emite = [&](int i) {
            runs[i] = testsupport::runHost(
                QStringLiteral(VALTRINO_HOST_EXE),
                {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"), testsupport::hostServer(),
                 QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--pos"), QString::fromLatin1(caso.documento),
                 QStringLiteral("--cupom"), id},
                ambiente);
        };
        testsupport::AoMesmoTempo([&] { emite(0); }, [&] { emite(1); });
        int emitidos = 0;
        for (const testsupport::HostRun &r : runs) {
            // The till that loses must also exit with 0: being refused the coupon is a normal
            // outcome, told apart only by the missing "emitido" line.
            EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
            emitidos += r.out.contains(QStringLiteral(": cupom %1 emitido.").arg(id)) ? 1 : 0;
        }
        EXPECT_EQ(envios(), 1) << runs[0].out.toStdString() << runs[1].out.toStdString();
        EXPECT_EQ(emitidos, 1) << runs[0].out.toStdString() << runs[1].out.toStdString();
        EXPECT_EQ(admin.valor(QStringLiteral("SELECT situacao FROM kavro_pdv.cupom WHERE id_cupom = %1").arg(id)), QStringLiteral("A"));
        if (::testing::Test::HasFailure())
            break;
    }
}

// The path is lowered before the comparison, so `fim` must be given in lower case; /NFCe/Envia
// matches "/nfce/envia".
int Pedidos(const QList<StandInRequest> &pedidos, const QByteArray &fim)
{
    int n = 0;
    for (const StandInRequest &r : pedidos)
        n += r.path.toLower().endsWith(fim) ? 1 : 0;
    return n;
}

TEST(HospedeirosAoMesmoTempo, DoisCaixasNumCupomPostamUmaNFCe)
{
    StandInGateway gateway(pontovenda::ContaGateway());
    pontovenda::ApontaGateway(gateway);
    DoisCaixasNumCupom({"nfce", 1, pontovenda::RestauraCupomNFCe},
                       [&] { return Pedidos(gateway.requests(), "/nfce/envia"); }, [&] { gateway.clearRequests(); }, {});
    // The rounds restore the coupon only at their start, so the last one leaves it issued.
    testsupport::execAdmin(pontovenda::RestauraCupomNFCe);
}

TEST(HospedeirosAoMesmoTempo, DoisCaixasNumCupomEmitemUmCFe)
{
    StandInSAT sat(pontovenda::ContaSAT());
    StandInGateway gateway(pontovenda::ContaGateway());
    pontovenda::ApontaGateway(gateway);
    pontovenda::ApontaSAT(sat.port());
    DoisCaixasNumCupom({"sat", 2, pontovenda::RestauraCupomSAT},
                       [&] { return Pedidos(sat.server().requests(), "/nfce/envia"); }, [&] { sat.server().clearRequests(); },
                       pontovenda::AmbienteSAT());
    testsupport::execAdmin(pontovenda::RestauraCupomSAT);
    pontovenda::ApontaSAT(8098);
}

} // namespace
