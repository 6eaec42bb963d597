// Two clerks on the same notes at once: valtrino-host runs as one clerk's
// program of its own on the test's database, the manager window of this
// process is the other, both against the same stand-in gateway.
//
//  - one clerk sends a note while the other resolves it: the resolve does
//    not act on it and tells that clerk it is being sent;
//  - two batches over the same two notes in opposite order, aligned by a
//    row lock so that each has taken its first note before it asks for the
//    second: no note is left in processing with nothing sent, none is sent
//    twice (20 rounds).
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "fiscaldocs/manager/U_eDocSQL.h"
#include "testsupport/HostProcess.h"
#include "testsupport/SessoesParalelas.h"

#include <QDeadlineTimer>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Two notes of the demo shipping list 1 on a shipping list of their own.
constexpr int NotaX = 833121;
constexpr int NotaY = 833122;
constexpr int Romaneio = 833990;

class EdocSessoesTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_nfe.nota_fiscal SET situacao = 'D', forma_emissao = 1,"
                                              " chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181',"
                                              " 55, 1, numero_documento, 1, numero_documento)"
                                              " WHERE id_nota_fiscal IN (%1, %2)")
                                   .arg(NotaX)
                                   .arg(NotaY)
                                   .toStdString());
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.nota_saida SET sequencial_romaneio = %1 WHERE sequencial_nota_saida IN"
                                              " (SELECT sequencial_nota_saida FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal IN (%2, %3))")
                                   .arg(Romaneio)
                                   .arg(NotaX)
                                   .arg(NotaY)
                                   .toStdString());
    }

    QString nota(int id, const QString &coluna = u"situacao"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %2"_qs.arg(coluna).arg(id));
    }

    // The other clerk: valtrino-host on the manager's `entrada` for `id`,
    // pressing `botoes`.
    static testsupport::HostRun outroEscriturario(const QString &entrada, int id, const QString &botoes)
    {
        return testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                    {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"),
                                     testsupport::hostServer(), QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--edoc"),
                                     entrada, QStringLiteral("--id"), QString::number(id), QStringLiteral("--clica"), botoes});
    }

    // This clerk: the shipping list with `ids` ticked; `acao` while it shows.
    void naJanela(const QList<int> &ids, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(14, {Romaneio}, &TF_eDoc::Q_Romaneio, u"id_nota_fiscal"_qs, ids, &TF_eDoc::gerenciarRomaneio, [&](TF_eDoc &w) {
            ScopedModalHook respostas([&](ModalRequest &r) { return RespostaDoTeste(r, janela, QString(), mensagens); });
            acao(w);
            log = linhasDoLog(*w.RichProgresso);
        });
    }

    // The keys the gateway received in `envia` requests.
    QStringList chavesEnviadas() const
    {
        QStringList chaves;
        for (const StandInRequest &r : gateway.requests()) {
            if (!r.path.toLower().endsWith("/nfe/envia"))
                continue;
            const QString arquivo = StandInGateway::DecodificaFormulario(r.body).value(0).second;
            for (const QString &linha : arquivo.split(u"\r\n"_qs))
                if (linha.startsWith(u"ID_A03="_qs, Qt::CaseInsensitive))
                    chaves << linha.mid(10);
        }
        return chaves;
    }

    QStringList log;
};

// The gateway holds the send's reply while the other clerk presses Resolve.
TEST_F(EdocSessoesTeste, ResolveDeUmaNotaQueOutroEnviaAvisaENadaFaz)
{
    gateway.seguraRequisicoes(u"nfe/envia"_qs, 8000);
    testsupport::HostRun envio;
    std::thread outro([&] { envio = outroEscriturario(u"nfe"_qs, NotaX, u"btnEnvia"_qs); });
    // Until the other clerk's batch reached the gateway.
    const QDeadlineTimer prazo(60000);
    bool chegou = false;
    while (!chegou && !prazo.hasExpired()) {
        for (const StandInRequest &r : gateway.requests())
            chegou = chegou || r.path.toLower().endsWith("/nfe/envia");
        QThread::msleep(50);
    }
    ASSERT_TRUE(chegou);
    ASSERT_EQ(nota(NotaX), u"P"_qs);
    naJanela({NotaX}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    outro.join();
    EXPECT_EQ(envio.exitCode, 0) << envio.err.toStdString();

    const QString aviso = u"Atenção! Outro usuário está enviando, resolvendo ou cancelando o documento NFe %1. Aguarde o retorno do "
                          "Manager e-Doc e consulte o documento novamente."_qs.arg(nota(NotaX, u"numero_documento"_qs));
    EXPECT_TRUE(mensagens.contains(aviso)) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(aviso + u"|#ff0000"_qs)) << log.join(u'\n').toStdString();
    for (const StandInRequest &r : gateway.requests()) {
        EXPECT_FALSE(r.path.toLower().endsWith("/nfe/resolve")) << r.path.toStdString();
        EXPECT_FALSE(r.path.toLower().endsWith("/nfe/descarta")) << r.path.toStdString();
    }
    EXPECT_EQ(nota(NotaX), u"A"_qs) << envio.out.toStdString();
}

// The other clerk's batch takes X then Y, this clerk's Y then X; a row lock
// of a third session holds both first reservations until both wait on it.
TEST_F(EdocSessoesTeste, LotesCruzadosNaoDeixamNotaPresa)
{
    const QString chaveX = nota(NotaX, u"chave_acesso"_qs);
    const QString chaveY = nota(NotaY, u"chave_acesso"_qs);
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal IN (%1, %2)")
                                   .arg(NotaX)
                                   .arg(NotaY)
                                   .toStdString());
        gateway.clearRequests();
        testsupport::SessaoParalela trava("");
        trava.exec(u"BEGIN"_qs);
        trava.exec(u"SELECT id_nota_fiscal FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal IN (%1, %2) FOR UPDATE"_qs.arg(NotaX).arg(NotaY));
        testsupport::HostRun envio;
        std::thread outro([&] { envio = outroEscriturario(u"romaneio"_qs, Romaneio, u"btnEnvia"_qs); });
        // Both batches wait on the lock: it goes.
        std::thread liberador([&] {
            testsupport::SessaoParalela vigia("");
            const QDeadlineTimer prazo(60000);
            while (!prazo.hasExpired()
                   && vigia.valor(u"SELECT count(DISTINCT pid) FROM pg_locks WHERE NOT granted"_qs).toInt() < 2)
                QThread::msleep(20);
            trava.exec(u"COMMIT"_qs);
        });
        naJanela({NotaX, NotaY}, [&](TF_eDoc &w) {
            Query invertida(*db);
            QString sql = QString::fromUtf8(U_eDoc::SqlNFeSelecionada);
            sql.replace(u"ORDER BY nf.data_criacao, nf.serie, nf.especie, nf.numero_documento"_qs,
                        u"ORDER BY nf.data_criacao DESC, nf.numero_documento DESC"_qs);
            invertida.SQL->SetText(sql);
            ExcluiClausulaIn(1);
            InsereClausulaIn(1, Variant(NotaX));
            InsereClausulaIn(1, Variant(NotaY));
            invertida.Open();
            ASSERT_EQ(invertida.FieldByName(u"id_nota_fiscal"_qs).AsInteger(), NotaY);
            try {
                w.enviarLoteNFe(invertida);
            } catch (const std::exception &) {
                // Refused: told through the log by the send's caller.
            }
        });
        liberador.join();
        outro.join();
        EXPECT_EQ(envio.exitCode, 0) << envio.err.toStdString();
        const QStringList enviadas = chavesEnviadas();
        for (const auto &[id, chave] : {std::pair{NotaX, chaveX}, std::pair{NotaY, chaveY}}) {
            const QString situacao = nota(id);
            EXPECT_LE(enviadas.count(chave), 1) << id;
            // Sent once and authorised, or given back to editing unsent.
            EXPECT_EQ(situacao, enviadas.contains(chave) ? u"A"_qs : u"D"_qs) << id << envio.out.toStdString();
        }
        if (HasFailure())
            break;
    }
}

} // namespace
