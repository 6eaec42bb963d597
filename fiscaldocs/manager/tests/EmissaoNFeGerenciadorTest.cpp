#include "fiscaldocs/manager/GanchosEdoc.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocContingenciaEPEC.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "platform/types/Exception.h"
#include "platform/ui/RichEdit.h"

#include <QTextBlock>

#include <gtest/gtest.h>

// The NF-e send and resolve of the manager against the stand-in gateway, on
// the notes of shipping list 1 (db/833; each test gives them keys and puts
// them back in editing) and the three EPEC notes 834001-834003 of db/834.

namespace {

using U_eDoc::TF_eDocContingenciaEPEC;

const QString Autorizado = u"Autorizado o uso da NF-e"_qs;

class EmissaoNFeTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        executa(u"UPDATE kavro_nfe.nota_fiscal"
                "   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1,"
                "                          numero_documento, 1, numero_documento),"
                "       situacao = CASE WHEN id_nota_fiscal <= 833102 THEN 'A' ELSE 'D' END, forma_emissao = 1"
                " WHERE id_nota_fiscal BETWEEN 833101 AND 833151"_qs);
    }

    QString nota(int id, const QString &colunas = u"situacao"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %2"_qs.arg(colunas).arg(id));
    }
    QString chave(int id) { return nota(id, u"chave_acesso"_qs); }

    // Shipping list 1 (or another) with only `ids` ticked; `acao` runs while it shows.
    void noRomaneio(const QList<int> &ids, const std::function<void(TF_eDoc &)> &acao, int romaneio = 1)
    {
        TF_eDoc *w = novaJanela();
        listaRomaneio(romaneio);
        janela = [&](Form *f) {
            if (f != w)
                return ModalResult::Cancel;
            marca(*w->Q_Romaneio, ids);
            acao(*w);
            return ModalResult::Cancel;
        };
        w->gerenciarRomaneio();
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }

    static void marca(Query &q, const QList<int> &ids)
    {
        for (q.First(); !q.Eof(); q.Next()) {
            q.Edit();
            q.FieldByName(u"sel"_qs).SetAsInteger(ids.contains(q.FieldByName(u"id_nota_fiscal"_qs).AsInteger()) ? 1 : 0);
            q.Post();
        }
    }

    // The requests of one operation ("envia", "descarta" ...), their form
    // fields (the body's pairs and the query's) by lower-case name.
    QList<QMap<QString, QString>> pedidos(const QByteArray &operacao) const { return pedidosGateway("/nfe/" + operacao); }
    QStringList descartadas() const
    {
        QStringList chaves;
        for (const auto &p : pedidos("descarta"))
            chaves << p.value(u"chavenota"_qs);
        return chaves;
    }
};

// One batch of six notes, each scripted in the stand-in, and a seventh
// document of another station in the same batch.
TEST_F(EmissaoNFeTeste, LoteRoteirizadoPorChave)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17',"
            " '11222333000181', 55, 1, numero_documento, 4, numero_documento), forma_emissao = 4 WHERE id_nota_fiscal = 833108"_qs);
    // The note the gateway discards goes out in FS-DA (form 5) and must come
    // back in the normal form.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17',"
            " '11222333000181', 55, 1, numero_documento, 5, numero_documento), forma_emissao = 5 WHERE id_nota_fiscal = 833105"_qs);
    ASSERT_EQ(nota(833105, u"forma_emissao"_qs), u"5"_qs);
    struct Caso {
        int id;
        QString situacao;
        QString motivo;
        QString esperada;
        bool descartada;
    };
    const Caso casos[] = {
        {833103, u"AUTORIZADA"_qs, Autorizado, u"A"_qs, false},
        {833104, u"REJEITADA"_qs, u"Rejeicao: Duplicidade de NF-e"_qs, u"P"_qs, false},
        {833105, u"REJEITADA"_qs, u"Rejeicao: Falha no Schema XML"_qs, u"D"_qs, true},
        {833106, u"REJEITADA"_qs, u"Rejeicao: NF-e ja esta AUTORIZADO o uso"_qs, u"P"_qs, false},
        {833107, u"DENEGADA"_qs, u"Uso Denegado: Irregularidade fiscal do emitente"_qs, u"G"_qs, false},
        // In EPEC (form 4 at key position 35): discarded, sent again alone,
        // still P, and not sent a third time.
        {833108, u"REJEITADA"_qs, u"Rejeicao: Aguardando o evento prévio"_qs, u"P"_qs, true},
    };
    QList<int> ids;
    for (const Caso &c : casos) {
        StandInGateway::Roteiro r;
        r.situacao = c.situacao;
        r.cstat = c.situacao == u"AUTORIZADA"_qs ? u"100"_qs : u"204"_qs;
        r.motivo = c.motivo;
        gateway.roteiro(chave(c.id), r);
        ids << c.id;
    }
    const QString alheia = valor(u"SELECT kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, 990001, 1, 990001)"_qs);
    gateway.documentoAlheioNoProximoLote(alheia);
    const QString antes = valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE situacao <> 'D' OR arquivo_nfe IS NOT NULL"_qs);
    QStringList log;
    noRomaneio(ids, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });

    for (const Caso &c : casos) {
        EXPECT_EQ(nota(c.id), c.esperada) << c.id;
        EXPECT_EQ(descartadas().contains(chave(c.id)), c.descartada) << c.id;
    }
    EXPECT_EQ(nota(833105, u"forma_emissao"_qs), u"1"_qs);
    // The authorised note: protocol, date and the XML of its result.
    EXPECT_FALSE(nota(833103, u"numero_protocolo"_qs).isEmpty());
    EXPECT_FALSE(nota(833103, u"data_autorizacao"_qs).isEmpty());
    EXPECT_TRUE(nota(833103, u"arquivo_nfe"_qs).contains(chave(833103)));
    EXPECT_EQ(nota(833103, u"usuario_transmissao"_qs), valor(u"SELECT upper(current_user)"_qs));
    // One batch, one number; the EPEC note once more alone, outside the mode.
    const auto envios = pedidos("envia");
    ASSERT_EQ(envios.size(), 2) << log.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    const QString lote = envios[0].value(u"arquivo"_qs).section(u"\r\n"_qs, 0, 0);
    EXPECT_TRUE(lote.startsWith(u"NumLote="_qs)) << lote.toStdString();
    EXPECT_EQ(envios[0].value(u"arquivo"_qs).section(u"\r\n"_qs, 1, 1), u"Formato=tx2"_qs);
    EXPECT_EQ(envios[0].value(u"arquivo"_qs).count(u"\r\nINCLUIR\r\n"_qs), 6);
    const QString reenvio = envios[1].value(u"arquivo"_qs);
    EXPECT_TRUE(reenvio.endsWith(u"SALVAR\r\nignorarmodo=true"_qs)) << reenvio.toStdString();
    EXPECT_EQ(reenvio.count(u"\r\nINCLUIR\r\n"_qs), 1);
    EXPECT_TRUE(reenvio.contains(chave(833108)));
    EXPECT_NE(reenvio.section(u"\r\n"_qs, 0, 0), lote);
    // The other station's document changed nothing here.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE chave_acesso = '"_qs + alheia + u"'"_qs), u"0"_qs);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE situacao <> 'D' OR arquivo_nfe IS NOT NULL"_qs).toInt(),
              antes.toInt() + 5);
    // The log: each note added, then its result; the authorised one in green.
    EXPECT_TRUE(log.contains(u"Montando lote de envio NFe...|#000000"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(u"NFe "_qs + nota(833103, u"numero_documento"_qs) + u" adicionado ao lote.|#000000"_qs));
    EXPECT_TRUE(log.contains(u"NFe: "_qs + nota(833103, u"numero_documento"_qs) + u" : "_qs + Autorizado + u"|#008000"_qs))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// With the library's hooks, a shipping list's send ends with its carrier's
// message and the customer's expedition file (demo list 8561: note 856101
// sent, 856102 already authorised).
TEST_F(EmissaoNFeTeste, EnvioDoRomaneioAvisaTransportadoraEEnviaArquivoDoCliente)
{
    RegistraGanchosEdoc();
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 856101"_qs);
    StandInGateway::Roteiro r;
    r.situacao = u"AUTORIZADA"_qs;
    r.cstat = u"100"_qs;
    r.motivo = Autorizado;
    gateway.roteiro(chave(856101), r);
    QStringList log;
    noRomaneio({856101}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    }, 8561);
    RegistraGanchosNFe(nullptr);

    EXPECT_EQ(nota(856101), u"A"_qs);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.notificacao WHERE id_processo_notificacao = 3 AND chave = '856101'"_qs),
              u"1"_qs);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.notificacao n JOIN kavro.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"
                    " WHERE n.id_processo_notificacao = 7 AND n.chave = '856101'"_qs),
              u"1"_qs);
    EXPECT_TRUE(log.contains(u"E-mail do Romaneio (8561) enviado para Transportadora (8561).|#000000"_qs))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(u"Envio de email com o Layout da Expedição finalizado.|#000000"_qs));
    EXPECT_TRUE(log.filter(u"|#ff0000"_qs).isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

TEST_F(EmissaoNFeTeste, CinquentaEUmaRecusadasCinquentaNumLote)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal IN (833101, 833102)"_qs);
    QList<int> todas;
    for (int id = 833101; id <= 833151; ++id)
        todas << id;
    noRomaneio(todas, [&](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Envio não permitido, selecione no máximo 50 NFe´s"_qs});
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal BETWEEN 833101 AND 833151 AND situacao = 'D'"_qs),
              u"51"_qs);

    mensagens.clear();
    todas.removeLast();
    noRomaneio(todas, [&](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    const auto envios = pedidos("envia");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].value(u"arquivo"_qs).count(u"NumLote="_qs), 1);
    EXPECT_EQ(envios[0].value(u"arquivo"_qs).count(u"\r\nINCLUIR\r\n"_qs), 50);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal BETWEEN 833101 AND 833150 AND situacao = 'A'"_qs),
              u"50"_qs);
    EXPECT_EQ(nota(833151), u"D"_qs);
}

// Another clerk sent the note after this window checked it: the batch
// stops before it leaves, and the note is left as the other send made it.
TEST_F(EmissaoNFeTeste, NotaJaEnviadaPorOutroNaoSaiDeNovo)
{
    noRomaneio({833120}, [&](TF_eDoc &w) {
        Query &selecionadas = w.selecionarNFe();
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P', usuario_transmissao = 'BRUNO' WHERE id_nota_fiscal = 833120"_qs);
        try {
            w.enviarLoteNFe(selecionadas);
            ADD_FAILURE() << "enviada duas vezes";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().startsWith(u"Atenção! Somente é permitido enviar NFe em Digitação!"_qs)) << e.message().toStdString();
        }
    });
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_EQ(nota(833120, u"situacao || '/' || usuario_transmissao"_qs), u"P/BRUNO"_qs);
}

TEST_F(EmissaoNFeTeste, NumeracaoAutomaticaRecusaOEnvio)
{
    gateway.setNumeroAutomatico(u"nfe"_qs, true);
    QStringList log;
    noRomaneio({833110}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_EQ(nota(833110), u"D"_qs);
    EXPECT_TRUE(log.contains(u"Atenção! Operação não permitida!|#ff0000"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(u"      automática ativa no ManagerEdoc.|#ff0000"_qs)) << log.join(u'\n').toStdString();
}

// Notes first left in processing by a duplicate, then resolved with the
// gateway scripted per key.
TEST_F(EmissaoNFeTeste, ResolveConformeOGateway)
{
    struct Caso {
        int id;
        QString excecao;
        QString mensagem;
        QString situacaoAposResolver;
        QString esperada;
        bool descartada;
    };
    const Caso casos[] = {
        {833111, {}, {}, u"AUTORIZADA"_qs, u"A"_qs, false},
        {833112, u"EspdManNFeHandleNotFoundException"_qs, u"Documento não encontrado"_qs, {}, u"D"_qs, false},
        // A failure that tells nothing of the note leaves it in processing:
        // it may be authorised at the gateway.
        {833113, u"EspdManException"_qs, u"Certificado Vencido em 01/12/2026"_qs, {}, u"P"_qs, false},
        {833114, u"EspdManException"_qs, u"Falha de comunicação com a SEFAZ"_qs, {}, u"P"_qs, false},
        {833115, {}, {}, u"REJEITADA"_qs, u"D"_qs, true},
    };
    QList<int> ids;
    for (const Caso &c : casos) {
        StandInGateway::Roteiro r;
        r.situacao = u"REJEITADA"_qs;
        r.cstat = u"204"_qs;
        r.motivo = u"Rejeicao: Duplicidade de NF-e"_qs;
        gateway.roteiro(chave(c.id), r);
        ids << c.id;
    }
    // A note in processing without a key goes back to editing; one the
    // gateway never received is consulted without a situation, resolved, and
    // set back to editing when the gateway says it does not know it.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P', chave_acesso = NULL WHERE id_nota_fiscal = 833116"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 833119"_qs);
    QStringList log;
    noRomaneio(ids, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        for (const Caso &c : casos) {
            EXPECT_EQ(nota(c.id), u"P"_qs) << c.id;
            StandInGateway::Roteiro r;
            r.situacao = c.situacaoAposResolver.isEmpty() ? u"REJEITADA"_qs : c.situacaoAposResolver;
            r.cstat = r.situacao == u"AUTORIZADA"_qs ? u"100"_qs : u"215"_qs;
            r.motivo = r.situacao == u"AUTORIZADA"_qs ? Autorizado : u"Rejeicao: Falha no Schema XML"_qs;
            r.excecaoResolve = c.excecao;
            r.mensagemExcecaoResolve = c.mensagem;
            gateway.roteiro(chave(c.id), r);
        }
        gateway.clearRequests();
        marca(*w.Q_Romaneio, ids + QList<int>{833116, 833119});
        w.btnResolve->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    for (const Caso &c : casos) {
        EXPECT_EQ(nota(c.id), c.esperada) << c.id;
        EXPECT_EQ(descartadas().contains(chave(c.id)), c.descartada) << c.id;
    }
    EXPECT_EQ(pedidos("resolve").size(), 6);
    EXPECT_EQ(nota(833116), u"D"_qs);
    EXPECT_EQ(nota(833119), u"D"_qs);
    EXPECT_FALSE(descartadas().contains(chave(833119)));
    EXPECT_TRUE(log.contains(u"NFe Resolvida!!|#000000"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(u"EspdManNFeHandleNotFoundException Documento não encontrado|#ff0000"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// The gateway authorises the note on the resolve and a front proxy answers
// 504, or cuts; or its consult keeps saying RECEBIDA: the note stays P and
// nothing is discarded; the next resolve brings the authorisation.
TEST_F(EmissaoNFeTeste, ResolveSemRespostaOuSemSituacaoFicaEmProcessamento)
{
    const QString recebida = u"|%1|103|Lote recebido com sucesso|RECEBIDA|0||||%2|1|"_qs;
    struct Caso {
        const char *nome;
        std::function<void(StandInGateway &, const QString &)> prepara;
        // After the first resolve: P, or A when a consult that told nothing
        // was followed by the gateway's resolve and its consult.
        QString situacao = u"P"_qs;
    };
    const Caso casos[] = {
        {"504 depois de resolver",
         [](StandInGateway &g, const QString &) { g.falhaNaProxima(u"nfe/resolve"_qs, Proxy504()); }},
        {"conexão cortada depois de resolver",
         [](StandInGateway &g, const QString &) { g.falhaNaProxima(u"nfe/resolve"_qs, Corte()); }},
        {"a consulta diz recebida", [&](StandInGateway &g, const QString &k) { g.respostaDeConsulta(k, recebida.arg(k, QString())); }},
        {"a consulta falha", [](StandInGateway &g, const QString &) { g.falhaNaProxima(u"nfe/consulta"_qs, Proxy504()); }, u"A"_qs},
        // Another note's line is never applied to this one.
        {"a consulta responde a linha de outra chave",
         [](StandInGateway &g, const QString &) { g.falhaNaProxima(u"nfe/consulta"_qs, StandInGateway::Falha::OutraChave); }, u"A"_qs},
        {"a consulta responde uma página HTML",
         [](StandInGateway &g, const QString &) { g.falhaNaProxima(u"nfe/consulta"_qs, StandInGateway::Falha::Html200); }, u"A"_qs},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 833118"_qs);
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        // Sent and still received at the gateway: P; the resolve authorises it.
        g.roteiro(chave(833118), {u"RECEBIDA"_qs, u"103"_qs, u"Lote recebido com sucesso"_qs});
        noRomaneio({833118}, [&](TF_eDoc &w) { w.btnEnvia->Click(); });
        ASSERT_EQ(nota(833118), u"P"_qs);
        g.roteiro(chave(833118), StandInGateway::Roteiro());
        c.prepara(g, chave(833118));
        QStringList log;
        noRomaneio({833118}, [&](TF_eDoc &w) {
            w.btnResolve->Click();
            log = linhasDoLog(*w.RichProgresso);
        });
        EXPECT_EQ(nota(833118), c.situacao) << log.join(u'\n').toStdString();
        bool descartou = false;
        for (const StandInRequest &p : g.requests())
            descartou |= p.path.toLower().endsWith("/descarta");
        EXPECT_FALSE(descartou);
        g.respostaDeConsulta(chave(833118), QString());
        noRomaneio({833118}, [&](TF_eDoc &w) { w.btnResolve->Click(); });
        EXPECT_EQ(nota(833118), u"A"_qs);
        EXPECT_TRUE(nota(833118, u"numero_protocolo"_qs).startsWith(u"1352600"_qs));
    }
    apontaGateway(gateway.port());
}

// An authorisation without protocol or date, or with one the note cannot
// hold, keeps the note in P with the reason naming the field.
TEST_F(EmissaoNFeTeste, AutorizadaSemProtocoloOuDataOuComCampoQueNaoCabeFicaEmProcessamento)
{
    struct Caso {
        QString protocolo;
        QString data;
        QString motivo;
    };
    const Caso casos[] = {
        {QString(), u"18/12/2026 10:11:12"_qs, u"autorizada sem protocolo na consulta do Manager e-Doc"_qs},
        {u"135260000012345"_qs, QString(), u"O Manager e-Doc respondeu AUTORIZADA sem a data de autorização"_qs},
        {QString(50, u'7'), u"18/12/2026 10:11:12"_qs, u"tem mais de 20 caracteres"_qs},
        {u"135260000012345"_qs, u"31/02/2026 25:61"_qs, u"a data de autorização \"31/02/2026 25:61\" não é uma data válida"_qs},
    };
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 833120"_qs);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        gateway.respostaDeConsulta(chave(833120), u"%1|%2|100|Autorizado o uso da NF-e|AUTORIZADA|0|||%3|8420|1|"_qs.arg(
                                                      c.protocolo, chave(833120), c.data));
        QStringList log;
        noRomaneio({833120}, [&](TF_eDoc &w) {
            w.btnResolve->Click();
            log = linhasDoLog(*w.RichProgresso);
        });
        EXPECT_EQ(nota(833120), u"P"_qs);
        bool dito = false;
        for (const QString &l : log)
            dito |= l.contains(c.motivo) && l.contains(u"O documento fica em processamento"_qs) && l.endsWith(u"|#ff0000"_qs);
        EXPECT_TRUE(dito) << log.join(u'\n').toStdString();
    }
    gateway.respostaDeConsulta(chave(833120), QString());

    // The same in a batch: authorised with no date.
    StandInGateway::Roteiro semData;
    semData.semDataAutorizacao = true;
    gateway.roteiro(chave(833121), semData);
    QStringList log;
    noRomaneio({833121}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_EQ(nota(833121), u"P"_qs);
    EXPECT_TRUE(log.join(u'\n').contains(u"sem a data de autorização"_qs)) << log.join(u'\n').toStdString();
}

// A batch that stops before it leaves (a note whose text fails) gives every
// note it took back to editing, and the grid shows their situation.
TEST_F(EmissaoNFeTeste, LoteQueParaAntesDeSairDevolveAsNotas)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = NULL WHERE id_nota_fiscal = 833125"_qs);
    QStringList log;
    QMap<int, QString> naGrade;
    noRomaneio({833123, 833124, 833125}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
        for (w.Q_Romaneio->First(); !w.Q_Romaneio->Eof(); w.Q_Romaneio->Next())
            naGrade.insert(w.Q_Romaneio->FieldByName(u"id_nota_fiscal"_qs).AsInteger(),
                           w.Q_Romaneio->FieldByName(u"situacao"_qs).AsString());
    });
    EXPECT_TRUE(log.contains(u"Atenção! A Chave de acesso não foi gerada corretamente!|#ff0000"_qs)) << log.join(u'\n').toStdString();
    for (int id : {833123, 833124, 833125}) {
        EXPECT_EQ(nota(id), u"D"_qs) << id;
        EXPECT_EQ(naGrade.value(id), u"D"_qs) << id;
    }
    EXPECT_TRUE(pedidos("envia").isEmpty());
}

// The gateway takes the batch and a front proxy answers 504, or cuts: the
// notes stay P (never back to editing), and the resolve brings them in.
TEST_F(EmissaoNFeTeste, EnvioSemRespostaFicaEmProcessamento)
{
    for (const StandInReply &falha : {Proxy504(), Corte()}) {
        SCOPED_TRACE(falha.status);
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal IN (833126, 833127)"_qs);
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        g.falhaNaProxima(u"nfe/envia"_qs, falha);
        noRomaneio({833126, 833127}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
        EXPECT_EQ(nota(833126), u"P"_qs);
        EXPECT_EQ(nota(833127), u"P"_qs);
        noRomaneio({833126, 833127}, [](TF_eDoc &w) { w.btnResolve->Click(); });
        EXPECT_EQ(nota(833126), u"A"_qs);
        EXPECT_EQ(nota(833127), u"A"_qs);
    }
    apontaGateway(gateway.port());
}

TEST_F(EmissaoNFeTeste, ResolveSoNoModoNormal)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 833117"_qs);
    noRomaneio({833117}, [&](TF_eDoc &w) {
        w.comboModo->SetItemIndex(3);
        w.btnResolve->Click();
    });
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Somente é possível utilizar o Resolve no modo Normal!"_qs});
    EXPECT_TRUE(pedidos("consulta").isEmpty());
    EXPECT_EQ(nota(833117), u"P"_qs);
}

// An EPEC note left pending is re-sent outside the mode only once the
// gateway confirmed its discard: a discard answered by a proxy's 504 leaves
// it in processing, posted once.
TEST_F(EmissaoNFeTeste, NotaEPECSoReenviadaComODescarteConfirmado)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17',"
            " '11222333000181', 55, 1, numero_documento, 4, numero_documento), forma_emissao = 4 WHERE id_nota_fiscal = 833108"_qs);
    StandInGateway::Roteiro r;
    r.situacao = u"REJEITADA"_qs;
    r.cstat = u"204"_qs;
    r.motivo = u"Rejeicao: Aguardando o evento prévio"_qs;
    gateway.roteiro(chave(833108), r);
    gateway.falhaNaProxima(u"nfe/descarta"_qs, StandInGateway::Falha::Proxy504);
    QStringList log;
    noRomaneio({833108}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_EQ(nota(833108), u"P"_qs);
    EXPECT_EQ(pedidos("envia").size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(u"não descartou a NFe em EPEC"_qs)) << log.join(u'\n').toStdString();
}

// The XML of an authorised note: an error reply keeps the stored one.
TEST_F(EmissaoNFeTeste, XMLRecusadoMantemOArmazenado)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', arquivo_nfe = '<nfeProc>guardado</nfeProc>'"
            " WHERE id_nota_fiscal = 833118"_qs);
    StandInGateway::Roteiro r;
    r.excecaoXml = u"EspdManException"_qs;
    r.mensagemExcecaoXml = u"XML indisponível"_qs;
    gateway.roteiro(chave(833118), r);
    QStringList log;
    noRomaneio({833118}, [&](TF_eDoc &w) {
        w.cliente.PostArquivo(u"/ManagerAPIWeb/nfe/envia"_qs,
                              {u"NumLote=1"_qs, u"INCLUIR"_qs, u"ID_A03=NFe"_qs + chave(833118), u"nNF_B08=5018"_qs, u"SALVAR"_qs});
        TRetornoManager retorno;
        retorno.id_documento = 833118;
        retorno.chaveAcesso = chave(833118);
        retorno.numero_documento = u"5018"_qs;
        w.gravarXMLNFe(retorno);
        EXPECT_EQ(nota(833118, u"arquivo_nfe"_qs), u"<nfeProc>guardado</nfeProc>"_qs);
        // Without the script the gateway's XML is stored.
        gateway.roteiro(chave(833118), {});
        w.gravarXMLNFe(retorno);
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_TRUE(nota(833118, u"arquivo_nfe"_qs).startsWith(u"<nfeProc versao="_qs)) << nota(833118, u"arquivo_nfe"_qs).toStdString();
    EXPECT_TRUE(log.contains(u"NFe 5018 : XML não obtido do Manager e-Doc: EspdManException XML indisponível|#ff0000"_qs))
        << log.join(u'\n').toStdString();
}

TEST_F(EmissaoNFeTeste, OrdemDeCompraRecusaEntradaComDevolucao)
{
    // Demo order 8331 (db/944): inbound note 833201 and return note 833202.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D', chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-15',"
            " '11222333000181', 55, 1, numero_documento, 1, numero_documento) WHERE id_nota_fiscal IN (833201, 833202)"_qs);
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        marca(*w->Q_OrdemCompra, {833201, 833202});
        w->btnEnvia->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarOrdemCompra(8331);
    EXPECT_EQ(mensagens, QStringList{u"Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!"_qs});
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_EQ(nota(833201) + nota(833202), u"DD"_qs);
}

// The EPEC documents window over the three EPEC notes of db/834, which the
// gateway holds in processing; only 834002 is authorised when resolved.
class ContingenciaEPECTeste : public EmissaoNFeTeste
{
protected:
    void SetUp() override
    {
        EmissaoNFeTeste::SetUp();
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal BETWEEN 834001 AND 834003"_qs);
        chamadasAntes = valor(u"SELECT coalesce(max(id_chamada_pacote_nfe), 0) FROM kavro_nfe.chamada_pacote_nfe"_qs);
        // 834002 comes from an outgoing note with two product items.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET origem = 'F', sequencial_nota = 834002 WHERE id_nota_fiscal = 834002"_qs);
        executa(u"INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item) VALUES (834002, 1), (834002, 2)"
                " ON CONFLICT DO NOTHING"_qs);
        for (int id : {834001, 834002, 834003}) {
            StandInGateway::Roteiro r;
            r.situacao = u"REJEITADA"_qs;
            r.cstat = u"204"_qs;
            r.motivo = u"Rejeicao: Duplicidade de NF-e"_qs;
            gateway.roteiro(chave(id), r);
        }
    }

    // The manager on NF-e 833001 with the EPEC window opened from it
    // `aberturas` times; `acao` drives each opening (0, 1 ...).
    void naJanelaEPEC(const std::function<void(TF_eDocContingenciaEPEC &, int)> &acao, int aberturas = 1)
    {
        TF_eDoc *w = novaJanela();
        int vez = 0;
        janela = [&](Form *f) {
            if (auto *epec = dynamic_cast<TF_eDocContingenciaEPEC *>(f)) {
                acao(*epec, vez++);
                return ModalResult::Cancel;
            }
            QStringList chaves;
            for (int id : {834001, 834002, 834003})
                chaves << u"INCLUIR"_qs << u"ID_A03=NFe"_qs + chave(id) << u"nNF_B08="_qs + nota(id, u"numero_documento"_qs)
                       << u"SALVAR"_qs;
            w->cliente.PostArquivo(u"/ManagerAPIWeb/nfe/envia"_qs, QStringList{u"NumLote=7"_qs} + chaves);
            StandInGateway::Roteiro autorizada;
            gateway.roteiro(chave(834002), autorizada);
            gateway.clearRequests();
            for (int i = 0; i < aberturas; ++i)
                w->btnContingencia->Click();
            return ModalResult::Cancel;
        };
        w->gerenciarNFe(833001);
    }

    static QStringList contadores(const TF_eDocContingenciaEPEC &e)
    {
        return {e.lblEnviados->Caption(), e.lblAutorizados->Caption(), e.lblErros->Caption()};
    }
    QStringList consultadas() const
    {
        QStringList chaves;
        for (const auto &p : pedidos("resolve"))
            chaves << p.value(u"chavenota"_qs);
        return chaves;
    }
    // The rebuild calls of the NF-e packages made by the test, in order
    // ("routine:arguments").
    QString regeradas()
    {
        return valor(u"SELECT coalesce(string_agg(rotina || ':' || argumentos, ';' ORDER BY id_chamada_pacote_nfe), '')"
                     " FROM kavro_nfe.chamada_pacote_nfe WHERE rotina IN ('gerar_nfe', 'gerar_item_nfe')"
                     " AND id_chamada_pacote_nfe > "_qs + chamadasAntes);
    }
    QString chamadasAntes;
};

TEST_F(ContingenciaEPECTeste, ResolverSoOsMarcadosERegeraAntes)
{
    QStringList inicio, depois, relocaliza, reaberta, log;
    naJanelaEPEC([&](TF_eDocContingenciaEPEC &e, int vez) {
        if (vez == 1) {
            reaberta = contadores(e);
            EXPECT_FALSE(e.Q_Nota->Locate(u"id_nota_fiscal"_qs, Variant(834002)));
            return;
        }
        inicio = contadores(e);
        EXPECT_EQ(e.Q_Nota->RecordCount(), 3);
        e.b_DesmarcarTodos->Click();
        e.Q_Nota->Locate(u"id_nota_fiscal"_qs, Variant(834002));
        e.Q_Nota->Edit();
        e.Q_Nota->FieldByName(u"sel"_qs).SetAsInteger(1);
        e.Q_Nota->Post();
        e.btnResolver->Click();
        depois = contadores(e);
        log = e.RichProgresso->Lines();
        e.btnLocaliza->Click();
        relocaliza = contadores(e);
    }, 2);
    EXPECT_EQ(inicio, (QStringList{u"Documentos Enviados: 0 / 3"_qs, u"Autorizados: 0"_qs, u"Com Erro: 3"_qs}));
    EXPECT_EQ(depois[0], u"Documentos Enviados: 1 / 3"_qs);
    // Only the ticked note was rebuilt and resolved; the others wait.
    EXPECT_EQ(consultadas(), QStringList{chave(834002)});
    EXPECT_EQ(regeradas(), u"gerar_nfe:834002|F|1;gerar_item_nfe:1|F|1;gerar_item_nfe:2|F|1"_qs);
    EXPECT_EQ(valor(u"SELECT current_setting('kavro.modo_replicacao', true)"_qs), u"0"_qs);
    EXPECT_EQ(nota(834002), u"A"_qs);
    EXPECT_EQ(nota(834001) + nota(834003), u"PP"_qs);
    // The manager's log copied, then the end.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), u"Processo Concluído"_qs);
    EXPECT_TRUE(log.contains(u"NFe: "_qs + nota(834002, u"numero_documento"_qs) + u" : "_qs + Autorizado)) << log.join(u'\n').toStdString();
    // Still listed while the window is open, and counted as authorised.
    EXPECT_EQ(relocaliza, (QStringList{u"Documentos Enviados: 1 / 3"_qs, u"Autorizados: 1"_qs, u"Com Erro: 2"_qs}));
    // Opened again: the authorised note is no longer listed.
    EXPECT_EQ(reaberta, (QStringList{u"Documentos Enviados: 0 / 2"_qs, u"Autorizados: 0"_qs, u"Com Erro: 2"_qs}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

TEST_F(ContingenciaEPECTeste, TransmitirSemMarcadosAvisaENadaResolve)
{
    QStringList log;
    naJanelaEPEC([&](TF_eDocContingenciaEPEC &e, int) {
        e.b_DesmarcarTodos->Click();
        e.btnTransmitir->Click();
        log = e.RichProgresso->Lines();
        // A note ticked and sent without rebuilding.
        e.b_InverterSelecao->Click();
        e.btnTransmitir->Click();
        EXPECT_EQ(e.lblEnviados->Caption(), u"Documentos Enviados: 3 / 3"_qs);
    });
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Selecione uma nota para prosseguir! "_qs});
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), u"Processo Concluído"_qs);
    EXPECT_EQ(consultadas().size(), 3);
    EXPECT_EQ(regeradas(), QString());
    EXPECT_EQ(nota(834002), u"A"_qs);
}

TEST_F(ContingenciaEPECTeste, SoNoModoNormal)
{
    TF_eDoc *w = novaJanela();
    bool abriu = false;
    janela = [&](Form *f) {
        if (dynamic_cast<TF_eDocContingenciaEPEC *>(f)) {
            abriu = true;
            return ModalResult::Cancel;
        }
        w->comboModo->SetItemIndex(3);
        w->btnContingencia->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_FALSE(abriu);
    EXPECT_EQ(mensagens, QStringList{u"A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique"_qs});
}

} // namespace
