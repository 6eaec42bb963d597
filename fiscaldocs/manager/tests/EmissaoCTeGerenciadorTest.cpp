#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "fiscaldocs/cte/TipoCTe.h"
#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"

#include "platform/types/Exception.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/SessoesParalelas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBlock>

#include <memory>

#include <gtest/gtest.h>

// The CT-e row of the manager against the stand-in gateway, on the demo
// CT-e of db/838 (1: 3.00; 838002 and 838003: 4.00; 838004 typed by hand):
// the entry, the batch against the one-by-one send, the situations a result
// sets, the resolve, the status, the mode and the e-mail.

namespace {

class EmissaoCTeTeste : public GerenciadorCTeTeste
{
public:
    // For the lifecycle's table (CenarioCTe).
    void executaSql(const QString &sql) { executa(sql); }
    QString cteDe(int id, const QString &coluna) { return cte(id, coluna); }
    void naJanelaDe(int id, const std::function<void(TF_eDoc &)> &acao) { naJanela({id}, {id}, acao); }
};

TEST_F(EmissaoCTeTeste, EntradaListaOsFechadosEMarcaOsQuePodemSair)
{
    executa(u"UPDATE kavro_fis.cte SET fechado = 0 WHERE id_cte = 838003"_qs);
    QList<int> marcados;
    int linhas = 0;
    naJanela({1, 838002, 838003, 838004}, {1}, [&](TF_eDoc &w) {
        linhas = w.Q_Cte->RecordCount();
        EXPECT_TRUE(w.btnEnvia->isVisible());
        EXPECT_TRUE(w.btnResolve->isVisible());
        EXPECT_EQ(w.LblDanfeDacte->Caption(), u"DACTE"_qs);
        EXPECT_EQ(w.comboModo->count(), 4);
        EXPECT_EQ(w.comboModo->itemText(3), u"SVC-SP"_qs);
        w.Q_Cte->Close();
        w.Q_Cte->Open();
        for (w.Q_Cte->First(); !w.Q_Cte->Eof(); w.Q_Cte->Next())
            if (w.Q_Cte->FieldByName(u"sel"_qs).AsInteger() == 1)
                marcados << w.Q_Cte->FieldByName(u"id_cte"_qs).AsInteger();
    });
    EXPECT_EQ(linhas, 3); // 838003 is not closed
    EXPECT_EQ(marcados, (QList<int>{1, 838002})); // 838004 is typed by hand
    // The selection buttons act on the CT-e grid.
    QList<int> todos, nenhum;
    naJanela({1, 838002, 838004}, {1}, [&](TF_eDoc &w) {
        const auto ticados = [&w] {
            QList<int> r;
            for (w.Q_Cte->First(); !w.Q_Cte->Eof(); w.Q_Cte->Next())
                if (w.Q_Cte->FieldByName(u"sel"_qs).AsInteger() == 1)
                    r << w.Q_Cte->FieldByName(u"id_cte"_qs).AsInteger();
            return r;
        };
        w.b_SelecionarTodos->Click();
        todos = ticados();
        w.b_DesmarcarTodos->Click();
        nenhum = ticados();
    });
    EXPECT_EQ(todos, (QList<int>{1, 838002, 838004}));
    EXPECT_TRUE(nenhum.isEmpty());
    // No CT-e to manage: the warning, no window.
    mensagens.clear();
    ExcluiClausulaIn(15);
    InsereClausulaIn(15, Variant(838003));
    TF_eDoc *w = novaJanela();
    bool mostrou = false;
    janela = [&](Form *) {
        mostrou = true;
        return ModalResult::Cancel;
    };
    w->gerenciarCTe();
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(mensagens, QStringList{u"Nenhum documento eletrônico (Próprio) a ser gerenciado"_qs});
}

// The company's layout decides: a batch with its header, or for "4.00" one
// post per CT-e in the grid's order, each consulted by its key. Anything but
// authorised stays in processing: a send never discards.
TEST_F(EmissaoCTeTeste, LoteContraUmAUm)
{
    struct Caso {
        const char *versao;
        int envios;
        const char *esperada838002;
    };
    const Caso casos[] = {{"3.00", 1, "D"}, {"4.00", 3, "D"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao);
        executa(u"UPDATE kavro_nfe.parametros SET versao_cte_modal = '%1' WHERE codigo_empresa = 1"_qs.arg(QString::fromLatin1(c.versao)));
        executa(u"UPDATE kavro_fis.cte SET situacao = 'D', arquivo_cte = NULL WHERE id_cte IN (1, 838002, 838003)"_qs);
        gateway.clearRequests();
        gateway.roteiro(chave(838002), roteiro(u"REJEITADA"_qs, u"539"_qs, u"Rejeicao: Falha no Schema XML"_qs));
        QStringList log;
        naJanela({1, 838002, 838003}, {1, 838002, 838003}, [&](TF_eDoc &w) {
            w.btnEnvia->Click();
            log = linhasDoLog(*w.RichProgresso);
        });
        const auto envios = pedidos("envia");
        ASSERT_EQ(envios.size(), c.envios) << log.join(u'\n').toStdString();
        EXPECT_EQ(cte(1), u"A"_qs) << log.join(u'\n').toStdString();
        EXPECT_EQ(cte(838003), u"A"_qs);
        EXPECT_FALSE(cte(1, u"numero_protocolo"_qs).isEmpty());
        EXPECT_TRUE(cte(1, u"arquivo_cte"_qs).contains(chave(1))) << cte(1, u"arquivo_cte"_qs).toStdString() << log.join(u'\n').toStdString();
        EXPECT_EQ(cte(1, u"usuario_transmissao"_qs), valor(u"SELECT upper(current_user)"_qs));
        // A rejection read in a send: the gateway's copy discarded, the CT-e
        // back in typing for the clerk to mend and send again.
        EXPECT_EQ(cte(838002), QString::fromLatin1(c.esperada838002));
        EXPECT_EQ(descartadas(), QStringList{chave(838002)});
        if (c.envios == 1) {
            const QString texto = envios[0].value(u"arquivo"_qs);
            const QStringList linhas = texto.split(u"\r\n"_qs);
            EXPECT_EQ(linhas.value(0), u"incluirenviCTe"_qs);
            EXPECT_TRUE(linhas.value(1).startsWith(u"idLote="_qs));
            EXPECT_EQ(linhas.value(2), u"versao=3.00"_qs);
            EXPECT_EQ(linhas.value(3), u"salvarenviCTe"_qs);
            EXPECT_EQ(linhas.value(4), u"Formato=tx2"_qs);
            EXPECT_EQ(texto.count(u"\r\nincluirCTe\r\n"_qs), 3);
            EXPECT_TRUE(log.contains(u"CTe 3801 adicionado ao lote.|#000000"_qs)) << log.join(u'\n').toStdString();
            EXPECT_TRUE(log.contains(u"CTe: 3802 : Resultado: 539  Rejeicao: Falha no Schema XML|#ff0000"_qs))
                << log.join(u'\n').toStdString();
        } else {
            QStringList ordem;
            for (const auto &e : envios) {
                EXPECT_TRUE(e.value(u"arquivo"_qs).startsWith(u"Formato=tx2\r\nincluirCTe\r\n"_qs));
                EXPECT_EQ(e.value(u"arquivo"_qs).count(u"\r\nincluirCTe\r\n"_qs), 1);
                ordem << e.value(u"arquivo"_qs).section(u"nCT_12="_qs, 1).section(u"\r\n"_qs, 0, 0);
            }
            EXPECT_EQ(ordem, (QStringList{u"3801"_qs, u"3802"_qs, u"3803"_qs}));
            EXPECT_EQ(pedidos("consulta").size(), 3 + 0 /* no batch consult */);
            EXPECT_TRUE(log.contains(u"CTe 3802 aguardando retorno da SEFAZ|#000000"_qs)) << log.join(u'\n').toStdString();
        }
    }
}

// A send that stops before its post (the second CT-e held by another
// session, or its text failing) gives back to editing every CT-e it took
// and did not post, and the grid shows their situation. One by one
// ("4.00"), the first CT-e is posted and read before the second fails.
TEST_F(EmissaoCTeTeste, EnvioQueParaAntesDoPostDevolveOsCTe)
{
    struct Caso {
        const char *nome;
        const char *versao;
        bool emOutraSessao; // else the second's text fails (no access key)
        int envios;
        const char *esperadaPrimeiro;
    };
    const Caso casos[] = {{"lote, o segundo em outra sessão", "3.00", true, 0, "D"},
                          {"lote, o texto do segundo falha", "3.00", false, 0, "D"},
                          {"um a um, o texto do segundo falha", "4.00", false, 1, "A"}};
    const QString chaveSegundo = chave(838002);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(u"UPDATE kavro_nfe.parametros SET versao_cte_modal = '%1' WHERE codigo_empresa = 1"_qs.arg(QString::fromLatin1(c.versao)));
        executa(u"UPDATE kavro_fis.cte SET situacao = 'D', chave_acesso = '%1' WHERE id_cte = 838002"_qs.arg(chaveSegundo));
        executa(u"UPDATE kavro_fis.cte SET situacao = 'D' WHERE id_cte = 1"_qs);
        std::unique_ptr<testsupport::SessaoParalela> outra;
        if (c.emOutraSessao) {
            outra = std::make_unique<testsupport::SessaoParalela>();
            outra->exec(u"SELECT pg_advisory_lock(hashtext('kavro_fis.cte'), 838002)"_qs);
        } else {
            executa(u"UPDATE kavro_fis.cte SET chave_acesso = NULL WHERE id_cte = 838002"_qs);
        }
        gateway.clearRequests();
        QStringList log;
        QMap<int, QString> naGrade;
        naJanela({1, 838002}, {1, 838002}, [&](TF_eDoc &w) {
            w.btnEnvia->Click();
            log = linhasDoLog(*w.RichProgresso);
            for (w.Q_Cte->First(); !w.Q_Cte->Eof(); w.Q_Cte->Next())
                naGrade.insert(w.Q_Cte->FieldByName(u"id_cte"_qs).AsInteger(), w.Q_Cte->FieldByName(u"situacao"_qs).AsString());
        });
        const QString falha = c.emOutraSessao ? u"Outro usuário está enviando, resolvendo ou cancelando o documento CTe 3802"_qs
                                              : u"Atenção! A Chave de acesso não foi gerada corretamente!"_qs;
        EXPECT_TRUE(log.join(u'\n').contains(falha)) << log.join(u'\n').toStdString();
        EXPECT_EQ(pedidos("envia").size(), c.envios) << log.join(u'\n').toStdString();
        EXPECT_EQ(cte(1), QString::fromLatin1(c.esperadaPrimeiro));
        EXPECT_EQ(naGrade.value(1), QString::fromLatin1(c.esperadaPrimeiro));
        EXPECT_EQ(cte(838002), u"D"_qs);
        EXPECT_EQ(naGrade.value(838002), u"D"_qs);
    }
}

// A reading applied to the CT-e by the lifecycle's rules, with the CT-e's
// own steps: A with the XML, G (the ERP side with 'G'), C found by a
// consult (the cancellation XML, 'C' to the ERP side), P, and a refusal
// discarded at the gateway before it is back in typing.
TEST_F(EmissaoCTeTeste, SituacaoDoRetorno)
{
    naJanela({1, 838002, 838003}, {1, 838002, 838003}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        w.cliente.validaException(w.cliente.PostCampos(u"/ManagerAPIWeb/cte/cancela"_qs, {{u"ChaveNota"_qs, chave(838003)}}));
        struct Caso {
            int id;
            const char *situacao;
            ClasseResposta classe;
            const char *esperada;
            bool descartada;
        };
        const Caso casos[] = {{1, "A", ClasseResposta::Aceito, "A", false},
                              {838002, "G", ClasseResposta::Aceito, "G", false},
                              {838003, "C", ClasseResposta::Aceito, "C", false},
                              {1, "P", ClasseResposta::Pendente, "P", false},
                              {1, "D", ClasseResposta::Recusado, "D", true}};
        TipoCTe tipo = w.tipoCTe();
        CicloEdoc ciclo = w.cicloEdoc(tipo);
        for (const Caso &c : casos) {
            LeituraEdoc l;
            l.classe = c.classe;
            l.retorno.chaveAcesso = chave(c.id);
            l.retorno.situacao = QString::fromLatin1(c.situacao);
            l.retorno.protocolo = u"135260000000777"_qs;
            l.retorno.dataAutorizacao = u"17/12/2026 15:00:00"_qs;
            gateway.clearRequests();
            ciclo.aplica(c.id, u"CTe"_qs, DocumentoPedido{chave(c.id)}, OperacaoEdoc::Consulta, l);
            EXPECT_EQ(cte(c.id), QString::fromLatin1(c.esperada)) << c.id << c.situacao;
            EXPECT_EQ(descartadas().contains(chave(c.id)), c.descartada) << c.id << c.situacao;
        }
    });
    EXPECT_EQ(valor(u"SELECT string_agg(id_cte || ':' || split_part(argumentos, '|', 2), ',' ORDER BY id_chamada_pacote_cte)"
                    " FROM kavro_fis.chamada_pacote_cte"_qs),
              u"838002:G,838003:C"_qs);
    EXPECT_TRUE(cte(838003, u"xml_cancelamento"_qs).startsWith(u"<procEventoCTe><chCTe>"_qs + chave(838003)));
    EXPECT_TRUE(cte(838003, u"xml_cancelamento"_qs).endsWith(u"</procEventoCTe>"_qs));
    EXPECT_FALSE(cte(838003, u"data_cancelamento"_qs).isEmpty());
    EXPECT_EQ(cte(1, u"forma_emissao"_qs), u"1"_qs);
}

// An XML the gateway refuses to give keeps the stored one and is told in red.
TEST_F(EmissaoCTeTeste, XMLRecusadoMantemOArmazenado)
{
    executa(u"UPDATE kavro_fis.cte SET arquivo_cte = '<cteProc>anterior</cteProc>' WHERE id_cte = 1"_qs);
    // The gateway holds no such CT-e: its fetch is an error reply.
    QStringList log;
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        LeituraEdoc l;
        l.classe = ClasseResposta::Aceito;
        l.retorno.chaveAcesso = chave(1);
        l.retorno.situacao = u"A"_qs;
        l.retorno.protocolo = u"135260000000777"_qs;
        TipoCTe tipo = w.tipoCTe();
        w.cicloEdoc(tipo).aplica(1, u"CTe 3801"_qs, DocumentoPedido{chave(1)}, OperacaoEdoc::Consulta, l);
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_EQ(cte(1, u"arquivo_cte"_qs), u"<cteProc>anterior</cteProc>"_qs);
    EXPECT_EQ(cte(1), u"A"_qs);
    EXPECT_TRUE(log.contains(u"CTe 3801 : XML não obtido do Manager e-Doc: EspdManCTeHandleNotFoundException Documento não encontrado.|#ff0000"_qs))
        << log.join(u'\n').toStdString();
}

// A CT-e the gateway never received: HandleNotFound, back to D without a
// discard. A paused service, or the gateway acting and a proxy answering
// 504: the red line, nothing discarded, still P.
TEST_F(EmissaoCTeTeste, ResolveHandleNotFoundEServicoParalisado)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 1"_qs);
    QStringList log;
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        w.btnResolve->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_EQ(cte(1), u"D"_qs);
    EXPECT_TRUE(descartadas().isEmpty());
    EXPECT_EQ(pedidos("resolve").size(), 1);
    EXPECT_EQ(log.filter(u"EspdManCTeHandleNotFoundException Documento não encontrado: "_qs + chave(1) + u"|#ff0000"_qs).size(), 1)
        << log.join(u'\n').toStdString();

    // In the gateway, its send still open there.
    gateway.roteiro(chave(838002), roteiro(u"ENVIADA"_qs, u"103"_qs, u"Lote recebido com sucesso"_qs));
    naJanela({838002}, {838002}, [&](TF_eDoc &w) { w.btnEnvia->Click(); });
    ASSERT_EQ(cte(838002), u"P"_qs);
    StandInGateway::Roteiro paralisado = roteiro(u"ENVIADA"_qs, u"103"_qs, u"Lote recebido com sucesso"_qs);
    paralisado.respostaResolve = u"108|Servico Paralisado Momentaneamente (curto prazo)"_qs;
    gateway.roteiro(chave(838002), paralisado);
    gateway.clearRequests();
    log.clear();
    naJanela({838002}, {838002}, [&](TF_eDoc &w) {
        w.btnResolve->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_EQ(log.filter(u"SEFAZ: Serviço paralizado Momentaneamente"_qs).filter(u"|#ff0000"_qs).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(descartadas().isEmpty());
    EXPECT_EQ(cte(838002), u"P"_qs);

    gateway.roteiro(chave(838002), StandInGateway::Roteiro());
    gateway.falhaNaProxima(u"cte/resolve"_qs, Proxy504());
    gateway.clearRequests();
    log.clear();
    naJanela({838002}, {838002}, [&](TF_eDoc &w) {
        w.btnResolve->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_TRUE(log.join(u'\n').contains(u"Erro HTTP 504"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(descartadas().isEmpty());
    EXPECT_EQ(cte(838002), u"P"_qs);
    // The next resolve reads what the gateway did.
    naJanela({838002}, {838002}, [&](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(cte(838002), u"A"_qs);
}

// Another session holds the CT-e (its send or cancellation under way): the
// resolve tells the clerk and asks the gateway nothing; held no longer, the
// resolve goes on.
TEST_F(EmissaoCTeTeste, ResolveDeCTeQueOutraSessaoTemAvisaENadaFaz)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 1"_qs);
    auto outra = std::make_unique<testsupport::SessaoParalela>();
    outra->exec(u"SELECT pg_advisory_lock(hashtext('kavro_fis.cte'), 1)"_qs);
    QStringList log;
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        w.btnResolve->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    const QString aviso = u"Atenção! Outro usuário está enviando, resolvendo ou cancelando o documento CTe %1. Aguarde o retorno do "
                          "Manager e-Doc e consulte o documento novamente."_qs.arg(cte(1, u"numero_documento"_qs));
    EXPECT_TRUE(mensagens.contains(aviso)) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(aviso + u"|#ff0000"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(pedidos("resolve").isEmpty());
    EXPECT_EQ(cte(1), u"P"_qs);
    outra.reset();
    naJanela({1}, {1}, [&](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(pedidos("resolve").size(), 1);
}

TEST_F(EmissaoCTeTeste, ResolveSoNoModoNormal)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 1"_qs);
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        w.comboModo->SetItemIndex(2);
        w.btnResolve->Click();
    });
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Somente é possível utilizar o Resolve no modo Normal!"_qs});
    EXPECT_TRUE(pedidos("resolve").isEmpty());
    EXPECT_EQ(cte(1), u"P"_qs);
}

// The status fills the labels and the mode; an expired certificate leaves
// the button disabled.
TEST_F(EmissaoCTeTeste, StatusEModo)
{
    gateway.setModo(u"cte"_qs, u"SVCSP"_qs);
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        w.btnAtualizaStatus->SetEnabled(true);
        w.btnAtualizaStatus->Click();
        EXPECT_EQ(w.comboModo->ItemIndex(), 3);
        EXPECT_EQ(w.lblAmbiente->Caption(), u"2 - Homologação"_qs);
        EXPECT_FALSE(w.btnAtualizaStatus->Enabled());
        EXPECT_TRUE(w.TimerAtualizaStatus->isActive());

        mensagens.clear();
        w.alterarModoCTe(u"SVC-RS"_qs);
        EXPECT_EQ(gateway.modo(u"cte"_qs), u"SVCRS"_qs);
        EXPECT_EQ(mensagens, QStringList{u"Modo de Emissão alterado com sucesso para SVC-RS"_qs});

        gateway.setCertificadoVencido(u"10/12/2026"_qs);
        w.btnAtualizaStatus->SetEnabled(true);
        w.btnAtualizaStatus->Click();
        EXPECT_FALSE(w.btnAtualizaStatus->Enabled());
        EXPECT_TRUE(w.lblFalhaComunicacao->Caption().contains(u"CERTIFICADO VENCIDO EM"_qs, Qt::CaseInsensitive))
            << w.lblFalhaComunicacao->Caption().toStdString();
        // A short notice: two empty lines, centred, bold, size 12.
        EXPECT_TRUE(w.lblFalhaComunicacao->Caption().startsWith(u"\r\n\r\nAtenção! "_qs));
        EXPECT_TRUE(w.lblFalhaComunicacao->font().bold());
        EXPECT_EQ(w.lblFalhaComunicacao->font().pointSize(), 12);
        EXPECT_TRUE(w.lblFalhaComunicacao->alignment() & Qt::AlignHCenter);
        EXPECT_FALSE(w.btnEnvia->Enabled());
        EXPECT_FALSE(w.RichProgresso->isVisibleTo(&w));
    });
}

// The e-mail goes to the party of the taker role: role 4, the other taker;
// without addresses, the red line and no post.
TEST_F(EmissaoCTeTeste, EmailDoTomadorPapel4)
{
    naJanela({838002}, {838002}, [&](TF_eDoc &w) { w.btnEnvia->Click(); });
    ASSERT_EQ(cte(838002), u"A"_qs);
    gateway.clearRequests();
    ScopedModalHook sim([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Window)
            return janela(r.window);
        mensagens << r.text;
        return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
    });
    QStringList log;
    naJanela({838002}, {838002}, [&](TF_eDoc &w) {
        w.btnReenvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_TRUE(pedidos("email").isEmpty());
    EXPECT_TRUE(log.contains(u"Não existe email cadastrado para destinatário: Distribuidora Horizonte Ltda, cte :3802|#ff0000"_qs))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{u"Deseja reenviar o email da CTe?"_qs});

    // The XML export: only authorised or cancelled CT-e, one file per key.
    const QString pasta = QDir::temp().filePath(u"cte_exporta_"_qs + QString::number(QCoreApplication::applicationPid()));
    QDir().mkpath(pasta);
    ScopedModalHook pastaEscolhida([&](ModalRequest &r) { return RespostaDoTeste(r, janela, pasta, mensagens); });
    mensagens.clear();
    naJanela({1, 838002}, {1, 838002}, [&](TF_eDoc &w) { w.btnExporta->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"A(s) CTe(s) 3801 selecionada(s) não podem ser exportadas! Somente é permitido exportar XML "
                                     "de CTes Autorizadas ou Canceladas! "_qs});
    mensagens.clear();
    naJanela({838002}, {838002}, [&](TF_eDoc &w) {
        w.btnExporta->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    QFile xml(pasta + u'/' + chave(838002) + u".xml"_qs);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(QString::fromUtf8(xml.readAll()).contains(chave(838002)));
    EXPECT_TRUE(log.contains(u"Xml gerado com Sucesso no caminho: "_qs + pasta + u"|#008000"_qs)) << log.join(u'\n').toStdString();
    QDir(pasta).removeRecursively();
    mensagens.clear();

    executa(u"INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email)"
            " VALUES (838901, 838004, 'FA', 'fiscal@horizonte.com.br')"_qs);
    naJanela({838002}, {838002}, [&](TF_eDoc &w) {
        w.btnReenvia->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    executa(u"DELETE FROM kavro_ven.entidade_email WHERE id_entidade_email = 838901"_qs);
    const QList<StandInRequest> todos = gateway.requests();
    QByteArray corpo;
    for (const StandInRequest &r : todos)
        if (r.path.toLower().endsWith("/cte/email"))
            corpo = r.body;
    const QString texto = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(corpo).replace('+', ' ')));
    EXPECT_TRUE(texto.startsWith(u"EmailDestinatario=fiscal@horizonte.com.br\r\nChaveNota="_qs + chave(838002))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Assunto=Envio de Conhecimento Transporte Eletrônico CT-e: 3802"_qs));
    EXPECT_TRUE(log.contains(u"Email enviado com sucesso! CTe: 3802 ! Destinatário :Distribuidora Horizonte Ltda|#008000"_qs))
        << log.join(u'\n').toStdString();
}

} // namespace

#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"
#include "fiscaldocs/windows/U_Inutilizacao_CTe.h"

namespace {

using U_Inutilizacao_CTe::TF_Inutilizacao_CTe;

// The disabling window on its own: the issuer typed by its entity code, the
// refusals before anything is sent, the request with the issuer's CNPJ in
// the cookie and in `cnpj`, `arquivo` encoded twice on the wire, and the
// accepted range kept with its protocol.
TEST_F(EmissaoCTeTeste, InutilizacaoPeloEmitente)
{
    auto *f = Form::CreateForm<TF_Inutilizacao_CTe>(nullptr);
    F_Inutilizacao_CTe = f;
    f->Show();
    // Company 1 has no issuing carrier of its own CNPJ: none is proposed.
    EXPECT_TRUE(f->idEntidadeEmit.isNull());
    EXPECT_EQ(f->DBLookupComboBox1->currentData().toInt(), 1);
    f->DBEdit1->setText(u"1"_qs);
    f->DBEdit2->setText(u"3810"_qs);
    f->DBEdit3->setText(u"3812"_qs);
    f->DBEdit4->setText(u"Numeração pulada na emissão"_qs);
    EXPECT_THROW(f->inutiliza(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"O Emitente deve ser preenchido!"_qs});
    // A code that is no issuing carrier leaves the issuer empty.
    f->edtEmitente->setText(u"8382"_qs);
    f->edtEmitenteExit();
    EXPECT_TRUE(f->idEntidadeEmit.isNull());
    EXPECT_TRUE(f->lblEmitente->Caption().isEmpty());
    f->edtEmitente->setText(u"8381"_qs);
    f->edtEmitenteExit();
    EXPECT_EQ(f->lblEmitente->Caption(), u"Valtrino Transportes Ltda"_qs);
    mensagens.clear();
    f->inutiliza();
    EXPECT_EQ(mensagens, QStringList{u"Inutilizacao de numero homologado"_qs});
    EXPECT_EQ(valor(u"SELECT serie || '|' || numero_inicial || '|' || numero_final || '|' || motivo || '|' ||"
                    " COALESCE(codigo_empresa::text, 'sem empresa') || '|' || id_entidade_emit || '|' || length(numero_protocolo)"
                    " FROM kavro_fis.cte_inutilizacao"_qs),
              u"1|3810|3812|Numeração pulada na emissão|sem empresa|838001|15"_qs);
    // The request: the issuer's CNPJ, the fields in their order, arquivo twice encoded.
    StandInRequest pedido;
    for (const StandInRequest &r : gateway.requests())
        if (r.path.toLower().endsWith("/cte/inutiliza"))
            pedido = r;
    EXPECT_TRUE(QString::fromUtf8(pedido.header("Cookie")).startsWith(u"ManagerAPIWeb=cnpj=45987654000110&grupo="_qs))
        << pedido.header("Cookie").toStdString();
    const auto campos = StandInGateway::DecodificaFormulario(pedido.body);
    QStringList nomes;
    for (const auto &[nome, v] : campos)
        nomes << nome;
    EXPECT_EQ(nomes, (QStringList{u"Ano"_qs, u"cnpj"_qs, u"Serie"_qs, u"CTIni"_qs, u"CTFin"_qs, u"Justificativa"_qs, u"arquivo"_qs}));
    EXPECT_EQ(campos.value(1).second, u"45987654000110"_qs);
    EXPECT_EQ(campos.value(0).second, valor(u"SELECT to_char(kavro.sysdate(), 'YY')::int::text"_qs));
    const QString arquivo = campos.value(6).second;
    EXPECT_TRUE(arquivo.startsWith(u"Ano%3D"_qs)) << arquivo.toStdString();
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(arquivo.toUtf8().replace('+', ' '))),
              u"Ano="_qs + campos.value(0).second + u"\r\ncnpj=45987654000110\r\nSerie=1\r\nCTIni=3810\r\nCTFin=3812\r\n"
                                                    "Justificativa=Numeração pulada na emissão\r\n"_qs);
    // A fresh row: the typed fields cleared, the issuer needed again.
    EXPECT_TRUE(f->DBEdit2->Text().isEmpty());
    EXPECT_TRUE(f->idEntidadeEmit.isNull());
    EXPECT_EQ(f->Q_Inutilizacoes->RecordCount(), 1);

    // A refused reply: the box, nothing kept.
    gateway.recusaInutilizacao(u"1"_qs);
    f->edtEmitenteExit();
    f->DBEdit1->setText(u"1"_qs);
    f->DBEdit2->setText(u"3801"_qs);
    f->DBEdit3->setText(u"3801"_qs);
    f->DBEdit4->setText(u"Quinze letras."_qs + u"."_qs);
    mensagens.clear();
    f->inutiliza();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(u"Problemas ao inutilizar faixa de numeração!\r"_qs)) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains(u"Serie 1 faixa 3801-3801"_qs)) << mensagens[0].toStdString();
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fis.cte_inutilizacao"_qs), u"1"_qs);
    F_Inutilizacao_CTe = nullptr;
    f->Free();
}

} // namespace

namespace {

// The CT-e's disabling as rows of the lifecycle's one table
// (fiscaldocs/gateway/tests/TabelaCicloEdoc.h), through the window: the
// range recorded only on the gateway's acceptance with its protocol, its
// refusal told, any reply that does not tell the outcome recording nothing
// and saying the range may stand disabled.
TEST_F(EmissaoCTeTeste, InutilizacaoNaTabelaDoCiclo)
{
    auto *f = Form::CreateForm<TF_Inutilizacao_CTe>(nullptr);
    F_Inutilizacao_CTe = f;
    f->Show();
    ciclo_edoc::CenarioFaixa cenario(
        u"Inutilização CTe"_qs, u"cte"_qs, u"7"_qs,
        {[f](int numero) {
             f->edtEmitente->setText(u"8381"_qs);
             f->edtEmitenteExit();
             f->DBEdit1->setText(u"7"_qs);
             f->DBEdit2->setText(QString::number(numero));
             f->DBEdit3->setText(QString::number(numero));
             f->DBEdit4->setText(u"Numeração pulada na emissão"_qs);
         },
         [this, f] {
             mensagens.clear();
             try {
                 f->inutiliza();
             } catch (const Abort &) {
             }
             return ciclo_edoc::FimDaCaixaDeInutilizacao(mensagens, u"Inutilizacao de numero homologado"_qs);
         },
         [this](int numero) {
             return valor(u"SELECT string_agg(numero_protocolo, ',') FROM kavro_fis.cte_inutilizacao"
                          " WHERE serie = '7' AND numero_inicial = %1"_qs.arg(numero));
         }});
    for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns())
        ciclo_edoc::ConfereCaso(cenario, gateway, caso);
    F_Inutilizacao_CTe = nullptr;
    f->Free();
}

// A company with an issuing carrier of its own CNPJ: proposed as issuer, and
// the range kept with the company.
TEST_F(EmissaoCTeTeste, InutilizacaoComOEmitenteDaEmpresa)
{
    executa(u"UPDATE kavro_ven.entidade SET cpf_cnpj = '11.222.333/0001-81' WHERE id_entidade = 838001"_qs);
    auto *f = Form::CreateForm<TF_Inutilizacao_CTe>(nullptr);
    F_Inutilizacao_CTe = f;
    f->Show();
    EXPECT_EQ(f->idEntidadeEmit.toString(), u"838001"_qs);
    EXPECT_EQ(f->edtEmitente->Text(), u"8381"_qs);
    EXPECT_EQ(f->lblEmitente->Caption(), u"Valtrino Transportes Ltda"_qs);
    f->DBEdit1->setText(u"1"_qs);
    f->DBEdit2->setText(u"3820"_qs);
    f->DBEdit3->setText(u"3820"_qs);
    f->DBEdit4->setText(u"Número pulado na emissão"_qs);
    f->inutiliza();
    F_Inutilizacao_CTe = nullptr;
    f->Free();
    executa(u"UPDATE kavro_ven.entidade SET cpf_cnpj = '45.987.654/0001-10' WHERE id_entidade = 838001"_qs);
    EXPECT_EQ(valor(u"SELECT codigo_empresa || '|' || id_entidade_emit FROM kavro_fis.cte_inutilizacao"_qs), u"1|838001"_qs);
    bool cookieDaEmpresa = false;
    for (const StandInRequest &r : gateway.requests())
        cookieDaEmpresa |= r.path.toLower().endsWith("/cte/inutiliza")
                           && r.header("Cookie").startsWith("ManagerAPIWeb=cnpj=11222333000181&");
    EXPECT_TRUE(cookieDaEmpresa);
}

// The CT-e in the lifecycle's table, in both layouts (one batch, and
// "4.00" one by one): each send, consult, resolve and discard the manager
// runs, against each fault of the stand-in, ends as the gateway holds the
// CT-e or in processing, and never posts it twice.
class CenarioCTe : public ciclo_edoc::CenarioCiclo
{
public:
    using Acao = ciclo_edoc::Acao;
    CenarioCTe(EmissaoCTeTeste &t, QString versao) : t_(t), versao_(std::move(versao)) {}
    QString nome() const override { return u"CTe "_qs + versao_; }
    QString pasta() const override { return u"cte"_qs; }
    bool tem(Acao acao) const override
    {
        // The consult, resolve and discard are the same in both layouts.
        return acao == Acao::Envio || (versao_ == u"3.00"_qs && (acao == Acao::Consulta || acao == Acao::Resolve || acao == Acao::Descarte));
    }
    int prepara(Acao acao, ciclo_edoc::Guardado guardado, StandInGateway &gateway) override
    {
        const int id = acao == Acao::Envio ? 838003 : 838002;
        t_.executaSql(u"UPDATE kavro_nfe.parametros SET versao_cte_modal = '%1' WHERE codigo_empresa = 1"_qs.arg(versao_));
        t_.executaSql(u"UPDATE kavro_fis.cte SET situacao = '%1', arquivo_cte = NULL, numero_protocolo = NULL WHERE id_cte = %2"_qs
                          .arg(acao == Acao::Envio ? u"D"_qs : u"P"_qs)
                          .arg(id));
        if (guardado == ciclo_edoc::Guardado::Autorizado && acao != Acao::Envio)
            gateway.guardaDocumentoAutorizado(u"cte"_qs, chave(id));
        return id;
    }
    QString chave(int id) override { return t_.cteDe(id, u"chave_acesso"_qs); }
    QString situacao(int id) override { return t_.cteDe(id, u"situacao"_qs); }
    void executa(Acao acao, int id) override
    {
        const QString numero = t_.cteDe(id, u"numero_documento"_qs);
        const QString chave = this->chave(id);
        t_.naJanelaDe(id, [&](TF_eDoc &w) {
            switch (acao) {
            case Acao::Envio:
                w.btnEnvia->Click();
                break;
            case Acao::Consulta:
                w.consultarCTe(id, chave, numero);
                break;
            case Acao::Resolve:
                w.btnResolve->Click();
                break;
            case Acao::Descarte:
                w.descartarCTe(id, chave, numero);
                break;
            default:
                break;
            }
        });
    }

private:
    EmissaoCTeTeste &t_;
    QString versao_;
};

TEST_F(EmissaoCTeTeste, CicloContraCadaRespostaDoGateway)
{
    for (const QString &versao : {u"3.00"_qs, u"4.00"_qs}) {
        CenarioCTe cenario(*this, versao);
        for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns()) {
            StandInGateway g{{Grupo, Usuario, Senha}};
            apontaGateway(g.port());
            ciclo_edoc::ConfereCaso(cenario, g, caso);
        }
    }
    apontaGateway(gateway.port());
}

} // namespace
