#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "fiscaldocs/manager/CartaFrete.h"
#include "fiscaldocs/manager/U_eDocCartaFreteSQL.h"
#include "foundation/reports/U_Preview.h"
#include "platform/ui/Controls.h"
#include "testsupport/SessoesParalelas.h"

#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

// The freight letters of the demo trip 1 (db/844): CT-e 844001 (3841) with
// letter 844001 (total 1000.00, other discounts 20.00; INSS 11.00, SEST/SENAT
// 2.50, advance 300.00, toll 50.00, IRRF 0, insurance 10.00) and CT-e 844002
// (3842) with letter 844002, whose subcontractor is the companies' own fleet.
// The letter report goes to a capture in place of the printer and preview.

namespace {

// One report handed out: its letters, whether it was printed, and its pages'
// texts as prepared.
struct Saida {
    QList<qlonglong> cartas;
    bool imprimir = false;
    bool semValor = false;
    QList<QStringList> paginas;
};

class CartaFreteTeste : public GerenciadorCTeTeste
{
protected:
    void SetUp() override
    {
        GerenciadorCTeTeste::SetUp();
        executa(u"CREATE TEMP TABLE copia_parametros_vendas AS"
                " SELECT codigo_empresa, sequencial_transportadora, retirar_cabecalho_carta_frete FROM kavro_ven.parametros"_qs);
        executa(u"UPDATE kavro_fis.cte SET situacao = 'A' WHERE id_cte IN (844001, 844002)"_qs);
        anterior = TF_eDoc::SaidaCartaFrete();
        TF_eDoc::SaidaCartaFrete() = [this](QWidget *, Report &relatorio, bool imprimir) {
            auto &r = static_cast<TRelatorioCartaFrete &>(relatorio);
            Saida s;
            s.imprimir = imprimir;
            s.semValor = r.semValorVisivel();
            r.prepare();
            for (const ReportPreparedPage &p : r.pages())
                s.paginas << p.texts();
            for (r.source->first(); !r.source->eof(); r.source->next())
                s.cartas << r.source->value(u"SEQUENCIAL_CARTA_FRETE"_qs).toLongLong();
            saidas << s;
        };
    }
    void TearDown() override
    {
        TF_eDoc::SaidaCartaFrete() = anterior;
        executa(u"DELETE FROM kavro_fis.parametros_usuario_2via"_qs);
        executa(u"DELETE FROM kavro_mat.nota_entrada WHERE sequencial_carta_frete IS NOT NULL"_qs);
        executa(u"UPDATE kavro_fis.cte_viagem_pedido SET registro_ciot = NULL WHERE id_cte_viagem_pedido = 844002"_qs);
        executa(u"UPDATE kavro_ven.parametros p SET retirar_cabecalho_carta_frete = c.retirar_cabecalho_carta_frete,"
                " sequencial_transportadora = c.sequencial_transportadora"
                " FROM copia_parametros_vendas c WHERE c.codigo_empresa = p.codigo_empresa"_qs);
        executa(u"DROP TABLE copia_parametros_vendas"_qs);
        GerenciadorCTeTeste::TearDown();
    }
    // Letter 844002 paid to a partner carrier, so that both CT-e have a letter.
    void subcontrataParceira()
    {
        executa(u"UPDATE kavro_fis.cte SET subcontratado_id_entidade = 844001 WHERE id_cte = 844002"_qs);
    }
    void registra(int carta)
    {
        executa(u"INSERT INTO kavro_fis.cte_carta_frete_emissao VALUES (nextval('kavro_fis.sq_cte_carta_frete_emissao'), %1,"
                " 'OUTRO', kavro.sysdate())"_qs
                    .arg(carta));
    }
    int emissoes(int carta)
    {
        return valor(u"SELECT count(*) FROM kavro_fis.cte_carta_frete_emissao WHERE id_cte_carta_frete = %1"_qs.arg(carta)).toInt();
    }
    void listaUsuario() { executa(u"INSERT INTO kavro_fis.parametros_usuario_2via (usuario) VALUES (upper(current_user))"_qs); }

    std::function<void(QWidget *, Report &, bool)> anterior;
    QList<Saida> saidas;
};


// SALDO_RECEBER as the letter's values give it (the other discounts are not
// subtracted, a letter without advance still has its balance); the own
// fleet's letter is never listed.
TEST_F(CartaFreteTeste, SaldoAReceberEFrotaPropria)
{
    QStringList linhas;
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) {
        w.selecionarCTe();
        ExcluiClausulaIn(6);
        for (int id : {844001, 844002})
            InsereClausulaIn(6, Variant(id));
        const auto le = [&] {
            w.Q_CartaFrete->Close();
            w.Q_CartaFrete->Open();
            QStringList r;
            for (w.Q_CartaFrete->First(); !w.Q_CartaFrete->Eof(); w.Q_CartaFrete->Next())
                r << w.Q_CartaFrete->FieldByName(u"sequencial_carta_frete"_qs).AsString() + u'|'
                         + w.Q_CartaFrete->FieldByName(u"numero_carta_frete"_qs).AsString() + u'|'
                         + QString::number(w.Q_CartaFrete->FieldByName(u"saldo_receber"_qs).AsFloat(), 'f', 2);
            return r.join(u';');
        };
        linhas << le();
        executa(u"UPDATE kavro_fis.cte_carta_frete SET outros_descontos = 999 WHERE sequencial_carta_frete = 844001"_qs);
        executa(u"UPDATE kavro_fis.cte SET subcontratado_adiantamento = NULL WHERE id_cte = 844001"_qs);
        linhas << le();
        subcontrataParceira();
        linhas << le();
    });
    EXPECT_EQ(linhas, (QStringList{u"844001|0000000013841|626.50"_qs, u"844001|0000000013841|926.50"_qs,
                                   u"844001|0000000013841|926.50;844002|0000000013842|500.00"_qs}));
}

// Letters of two CT-e, one printed before, by a user not allowed to choose:
// the new letter gets one issue row and prints with value; the other prints
// at once as "Sem Valor" copies and gets no row. A listed user is asked:
// No prints nothing; Yes with "Modo Rascunho." a draft without rows; Yes
// without it copies with value, each logged.
TEST_F(CartaFreteTeste, PrimeiraImpressaoEReimpressao)
{
    subcontrataParceira();
    registra(844002);
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) { w.imprimeCartaFrete(false); });
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_EQ(saidas[0].cartas, QList<qlonglong>{844001});
    EXPECT_FALSE(saidas[0].semValor);
    EXPECT_FALSE(saidas[0].imprimir);
    EXPECT_EQ(saidas[1].cartas, QList<qlonglong>{844002});
    EXPECT_TRUE(saidas[1].semValor);
    EXPECT_EQ(emissoes(844001), 1);
    EXPECT_EQ(emissoes(844002), 1);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fis.cte_carta_frete_emissao"
                    " WHERE id_cte_carta_frete = 844001 AND usuario = upper(current_user) AND data IS NOT NULL"_qs),
              u"1"_qs);

    listaUsuario();
    const struct {
        ModalResult resposta;
        bool rascunho;
        int saidas;
        bool semValor;
        int emissoes; // of each letter afterwards
    } casos[]{
        {ModalResult::No, true, 0, false, 1},
        {ModalResult::Yes, true, 1, true, 1},
        {ModalResult::Yes, false, 1, false, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.resposta) * 10 + c.rascunho);
        saidas.clear();
        QString pergunta, titulo;
        naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) {
            ScopedModalHook responde([&](ModalRequest &r) {
                auto *f = dynamic_cast<TF_ReimpressaoCartaFrete *>(r.window);
                if (!f)
                    return ModalResult::OK;
                titulo = f->Caption();
                pergunta = f->lblMensagem->Caption();
                EXPECT_TRUE(f->chkRascunho->Checked());
                f->chkRascunho->SetChecked(c.rascunho);
                return c.resposta;
            });
            w.imprimeCartaFrete(true);
        });
        EXPECT_EQ(titulo, u"Reimpressão de Carta frete"_qs);
        EXPECT_EQ(pergunta, u"Carta Frete  Nº [13841, 13842] já impressa.\nDeseja reimprimir?"_qs);
        ASSERT_EQ(saidas.size(), c.saidas);
        if (c.saidas) {
            EXPECT_EQ(saidas[0].cartas, (QList<qlonglong>{844001, 844002}));
            EXPECT_EQ(saidas[0].semValor, c.semValor);
            EXPECT_TRUE(saidas[0].imprimir);
        }
        EXPECT_EQ(emissoes(844001), c.emissoes);
        EXPECT_EQ(emissoes(844002), c.emissoes);
    }
}

// What is selected decides: nothing, the warning and a silent end; a CT-e
// not authorised in normal form, its warning and no letter; in a
// contingency form, its letter. The buttons are enabled again in every case.
TEST_F(CartaFreteTeste, SelecaoESituacao)
{
    naJanela({844001}, {}, [&](TF_eDoc &w) {
        EXPECT_THROW(w.imprimeCartaFrete(false), Abort);
        EXPECT_TRUE(w.btnEnvia->Enabled());
    });
    EXPECT_EQ(mensagens, QStringList{u"Nenhum Documento Selecionado para ser Impresso!"_qs});

    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 844001"_qs);
    mensagens.clear();
    naJanela({844001}, {844001}, [&](TF_eDoc &w) { w.imprimeCartaFrete(false); });
    EXPECT_EQ(mensagens, QStringList{u"O CT-e 3841 Não esta com situação Autorizada! Por favor Verifique."_qs});
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_EQ(emissoes(844001), 0);

    executa(u"UPDATE kavro_fis.cte SET forma_emissao = 5 WHERE id_cte = 844001"_qs);
    mensagens.clear();
    naJanela({844001}, {844001}, [&](TF_eDoc &w) { w.imprimeCartaFrete(false); });
    EXPECT_TRUE(mensagens.isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(emissoes(844001), 1);
}

// Another clerk issues a new letter while this one prints it (here while
// the warning of another CT-e is open): the letter is not issued again with
// value; it goes to the reprint, as "Sem Valor" for a user not listed.
TEST_F(CartaFreteTeste, EmitidaPorOutroNoMeioTempo)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 844002"_qs);
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) {
        ScopedModalHook outro([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message)
                registra(844001);
            return ModalResult::OK;
        });
        w.imprimeCartaFrete(false);
    });
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].cartas, QList<qlonglong>{844001});
    EXPECT_TRUE(saidas[0].semValor);
    EXPECT_EQ(valor(u"SELECT string_agg(usuario, ',') FROM kavro_fis.cte_carta_frete_emissao WHERE id_cte_carta_frete = 844001"_qs),
              u"OUTRO"_qs);
}

// Two clerks record the first issue of the same new letter at the same
// moment, each in its own transaction: the letter's lock gives the issue
// with value to exactly one of them, the other reads 0 (issued meanwhile).
TEST_F(CartaFreteTeste, DuasPrimeirasEmissoesAoMesmoTempo)
{
    const QString sql = QString::fromUtf8(SqlRegistraEmissaoCartaFrete);
    const QMap<QString, QString> carta{{u"sequencial_carta_frete"_qs, u"844001"_qs}, {u"primeira"_qs, u"1"_qs}};
    for (int rodada = 0; rodada < 10; ++rodada) {
        SCOPED_TRACE(rodada);
        executa(u"DELETE FROM kavro_fis.cte_carta_frete_emissao WHERE id_cte_carta_frete = 844001"_qs);
        testsupport::SessaoParalela a, b;
        QString ra, rb;
        auto clerk = [&](testsupport::SessaoParalela &s, QString &r) {
            s.exec(u"BEGIN"_qs);
            r = s.valor(sql, carta);
            QThread::msleep(30); // the other clerk's call arrives while this one is still open
            s.exec(u"COMMIT"_qs);
        };
        const QStringList erros = testsupport::AoMesmoTempo([&] { clerk(a, ra); }, [&] { clerk(b, rb); });
        EXPECT_EQ(erros, (QStringList{QString(), QString()}));
        EXPECT_EQ(QStringList({ra, rb}).join(u','), ra == u"1"_qs ? u"1,0"_qs : u"0,1"_qs);
        EXPECT_EQ(emissoes(844001), 1);
        if (HasFailure())
            break;
    }
    executa(u"DELETE FROM kavro_fis.cte_carta_frete_emissao WHERE id_cte_carta_frete = 844001"_qs);
}

// The inbound note of a letter is made once: by its first print, never again
// by a reprint or a second run.
TEST_F(CartaFreteTeste, NotaDeEntradaUmaVez)
{
    const auto notas = [this] {
        return valor(u"SELECT count(*) FROM kavro_mat.nota_entrada WHERE sequencial_carta_frete = 844001"_qs).toInt();
    };
    const auto chamadas = [this] {
        return valor(u"SELECT count(*) FROM kavro_fis.chamada_pacote_cte WHERE rotina = 'gerar_nota_entrada_carta_frete'"_qs)
            .toInt();
    };
    naJanela({844001}, {844001}, [&](TF_eDoc &w) {
        w.geraNotaEntradaCartaFrete(); // no letter printed yet: nothing
        EXPECT_EQ(chamadas(), 0);
        w.imprimeCartaFrete(false);
        w.geraNotaEntradaCartaFrete();
        EXPECT_EQ(notas(), 1);
        EXPECT_EQ(chamadas(), 1);
        w.imprimeCartaFrete(false); // the reprint of the same letter
        w.geraNotaEntradaCartaFrete();
    });
    EXPECT_EQ(notas(), 1);
    EXPECT_EQ(chamadas(), 1);
    EXPECT_EQ(valor(u"SELECT id_entidade || '|' || situacao FROM kavro_mat.nota_entrada WHERE sequencial_carta_frete = 844001"_qs),
              u"844001|D"_qs);
}

// The letter report into PDF pages: one page per letter, each with its three
// copies; a letter with CIOT prints as a contract, the other as a freight
// letter, each by its own CIOT; the carrier without header hides the header
// of the letter and only the title of the contract.
TEST_F(CartaFreteTeste, RelatorioEmPaginasPDF)
{
    subcontrataParceira();
    executa(u"UPDATE kavro_fis.cte_viagem_pedido SET registro_ciot = '123456789012' WHERE id_cte_viagem_pedido = 844002"_qs);
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) {
        w.imprimeCartaFrete(false);
        ASSERT_EQ(saidas.size(), 1);
        TRelatorioCartaFrete &r = w.ppCartaFrete();
        const QString pdf = QStringLiteral(VALTRINO_TEST_OUT "/carta_frete.pdf");
        QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
        r.exportPdf(pdf);
        QProcess info;
        info.start(u"pdfinfo"_qs, {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(u"Pages:\\s+2\n"_qs)));
        QProcess texto;
        texto.start(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
        ASSERT_TRUE(texto.waitForFinished(30000));
        const QStringList paginas = QString::fromUtf8(texto.readAllStandardOutput()).split(u'\f');
        ASSERT_GE(paginas.size(), 2);
        EXPECT_EQ(paginas[0].count(u"CARTA FRETE"_qs), 3);
        EXPECT_EQ(paginas[0].count(u"626,50"_qs), 3);
        EXPECT_EQ(paginas[1].count(u"CONTRATO DE TRANSPORTES"_qs), 3);
        EXPECT_EQ(paginas[1].count(u"REGISTRO NO CIOT: 123456789012"_qs), 3);
        EXPECT_EQ(paginas[1].count(u"RODOVIÁRIO DE BENS"_qs), 1);
        for (const QString &p : paginas.mid(0, 2)) {
            for (const QString &via : {u"ADIANTAMENTO DE FRETE"_qs, u"MOTORISTA"_qs, u"RODOVIARIO DE BENS"_qs})
                EXPECT_TRUE(p.contains(via)) << via.toStdString();
            EXPECT_EQ(p.count(u"Valtrino Transportes Ltda"_qs), 3);
            EXPECT_FALSE(p.contains(u"Sem Valor"_qs));
        }
    });
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].paginas.size(), 2);

    // Without header for the issuing carrier.
    executa(u"UPDATE kavro_ven.parametros SET sequencial_transportadora = 838001, retirar_cabecalho_carta_frete = 1"_qs);
    executa(u"DELETE FROM kavro_fis.cte_carta_frete_emissao"_qs);
    saidas.clear();
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) { w.imprimeCartaFrete(false); });
    ASSERT_EQ(saidas.size(), 1);
    ASSERT_EQ(saidas[0].paginas.size(), 2);
    const QString carta = saidas[0].paginas[0].join(u'\n'), contrato = saidas[0].paginas[1].join(u'\n');
    EXPECT_FALSE(carta.contains(u"Valtrino Transportes Ltda"_qs));
    EXPECT_FALSE(carta.contains(u"CARTA FRETE"_qs));
    EXPECT_FALSE(carta.contains(u"ADIANTAMENTO DE FRETE"_qs));
    EXPECT_EQ(contrato.count(u"Valtrino Transportes Ltda"_qs), 3);
    EXPECT_FALSE(contrato.contains(u"CONTRATO DE TRANSPORTES"_qs));

    // The preview: the system's preview window owned by the manager, on the
    // letter report, released afterwards.
    TF_eDoc::SaidaCartaFrete() = anterior;
    int paginasNaPrevia = 0;
    naJanela({844001, 844002}, {844001, 844002}, [&](TF_eDoc &w) {
        ScopedModalHook previa([&](ModalRequest &r) {
            if (auto *p = dynamic_cast<TF_Preview *>(r.window)) {
                EXPECT_EQ(p->parentWidget(), &w);
                EXPECT_EQ(p->ppViewer1->report(), &w.ppCartaFrete());
                paginasNaPrevia = w.ppCartaFrete().pageCount();
            }
            return ModalResult::Cancel;
        });
        w.imprimeCartaFrete(false);
    });
    EXPECT_EQ(paginasNaPrevia, 2);
}

} // namespace
