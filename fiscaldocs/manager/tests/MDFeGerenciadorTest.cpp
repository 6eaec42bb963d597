#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"

#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "fiscaldocs/mdfe/tests/CopiaTabelasMDFe.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/WindowPicture.h"

#include <QDate>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// The MDF-e row of the manager against the stand-in gateway, on the demo
// MDF-e of db/846 (1, 846002 and 846003 in typing, 846004 authorised,
// 846005 closed): the send and the reading of its reply, the emission
// modes, the resolve, closing, cancellation, driver inclusion, e-mail,
// preview, XML export and observations.

namespace {

class MDFeGerenciadorTeste : public GerenciadorComCopiaTeste<CopiaTabelasMDFe>
{
protected:
    QString mdfe(int id, const QString &colunas = u"situacao_mdfe"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_fis.mdfe WHERE id_mdfe = %2"_qs.arg(colunas).arg(id));
    }
    QString chave(int id) { return mdfe(id, u"chave_acesso"_qs); }

    // The window opened for `ids` (IN-list 16) with only `marcados` ticked;
    // `acao` runs while it shows. Questions are answered Yes, the folder
    // asked for is `pasta`, other windows go to `outraJanela`; the log is
    // kept in `log` and the boxes' texts in `mensagens`.
    void naJanela(const QList<int> &ids, const QList<int> &marcados, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(
            16, ids, &TF_eDoc::Q_MDFe, u"id_mdfe"_qs, marcados, &TF_eDoc::gerenciarMDFe,
            [&](TF_eDoc &w) {
                ScopedModalHook respostas([&](ModalRequest &r) { return RespostaDoTeste(r, janela, pasta, mensagens); });
                acao(w);
                log = linhasDoLog(*w.RichProgresso);
            },
            outraJanela);
    }

    QList<QMap<QString, QString>> pedidos(const QByteArray &operacao) const { return pedidosGateway("/mdfe/" + operacao); }
    QString textoDoLog() const { return log.join(u'\n'); }
    // Every MDF-e request went under the issuer's account (the entry's),
    // also those after a consult.
    void naContaDoEmitente() const
    {
        for (const StandInRequest &r : gateway.requests())
            if (r.path.contains("/mdfe/"))
                EXPECT_TRUE(r.header("Cookie").startsWith("ManagerAPIWeb=cnpj=45987654000110&")) << r.path.toStdString();
    }

    // The cancellation window: the justification typed and OK.
    static ModalResult JustificaCancelamento(Form *f)
    {
        if (auto *c = dynamic_cast<U_eDoc::TF_eDocCancelamento *>(f)) {
            c->MemoJustificativaCancelamento->SetText(u"Viagem cancelada pelo contratante"_qs);
            c->B_Sair->Click();
            return ModalResult::OK;
        }
        return ModalResult::Cancel;
    }

    std::function<ModalResult(Form *)> outraJanela;
    QString pasta;
    QStringList log;

public:
    // For the lifecycle's table (CenarioMDFe).
    void executaSql(const QString &sql) { executa(sql); }
    QString mdfeDe(int id, const QString &coluna) { return mdfe(id, coluna); }
    void naJanelaDe(const QList<int> &ids, const std::function<void(TF_eDoc &)> &acao) { naJanela(ids, ids, acao); }
};

TEST_F(MDFeGerenciadorTeste, EntradaListaOsFechados)
{
    executa(u"UPDATE kavro_fis.mdfe SET situacao_fechamento = NULL WHERE id_mdfe = 846003"_qs);
    int linhas = 0;
    naJanela({1, 846002, 846003}, {}, [&](TF_eDoc &w) {
        linhas = w.Q_MDFe->RecordCount();
        EXPECT_EQ(w.LblDanfeDacte->Caption(), u"DAMDFE"_qs);
        EXPECT_EQ(w.comboModo->count(), 2);
        EXPECT_EQ(w.comboModo->itemText(1), u"Contingência"_qs);
        EXPECT_TRUE(w.abaMDFeAtiva());
        EXPECT_FALSE(w.btnInserirCondutor->isVisible());
        EXPECT_FALSE(w.btnInutiliza->isVisible());
        EXPECT_TRUE(w.btnEncerra->isVisible());
        // The status reply's mode: only "Normal" is the normal entry.
        w.lerStatusMDFe(u"AMBIENTE=2 - Homologação|MODOATUAL=NORMAL|NORMAL=107|Serviço em Operação;[Estatística]"_qs);
        EXPECT_EQ(w.comboModo->ItemIndex(), 1);
        EXPECT_TRUE(w.GroupBoxMotivoContingencia->isVisibleTo(&w));
        w.lerStatusMDFe(u"AMBIENTE=2 - Homologação|MODOATUAL=Normal|NORMAL=107|Serviço em Operação;[Estatística]"_qs);
        EXPECT_EQ(w.comboModo->ItemIndex(), 0);
        EXPECT_EQ(w.lblSefaz->Caption(), u"Serviço em Operação"_qs);
        // The picture of the tab (build/test-output/gerenciador_edoc_mdfe.png), its grid drawn.
        const QImage retrato = testsupport::windowPicture(&w, QStringLiteral(VALTRINO_TEST_OUT), u"gerenciador_edoc_mdfe"_qs);
        EXPECT_FALSE(testsupport::inkInField(retrato, &w, w.cxGridDBTVMDFe).isEmpty());
    });
    EXPECT_EQ(linhas, 2);
    mensagens.clear();
    naJanela({846003}, {}, [](TF_eDoc &) { ADD_FAILURE() << "a janela abriu"; });
    EXPECT_EQ(mensagens, QStringList{u"Nenhum documento eletrônico (Próprio) a ser gerenciado"_qs});
}

// One batch of two MDF-e, its reply read line by line (the key in the
// second field), each consulted by its key without cstat and applied.
TEST_F(MDFeGerenciadorTeste, EnvioEmLoteAutorizado)
{
    naJanela({1, 846002}, {1, 846002}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    const auto envios = pedidos("envia");
    ASSERT_EQ(envios.size(), 1) << textoDoLog().toStdString();
    const QString texto = envios[0].value(u"arquivo"_qs);
    EXPECT_TRUE(texto.startsWith(u"Formato=tx2\r\nincluirenviMDFe\r\nidLote="_qs));
    EXPECT_EQ(texto.count(u"\r\nincluirenviMDFe\r\n"_qs), 2);
    for (int id : {1, 846002}) {
        EXPECT_EQ(mdfe(id), u"A"_qs) << textoDoLog().toStdString();
        EXPECT_FALSE(mdfe(id, u"numero_protocolo"_qs).isEmpty());
        EXPECT_TRUE(mdfe(id, u"arquivo_mdfe"_qs).startsWith(u"<mdfeProc"_qs)) << mdfe(id, u"arquivo_mdfe"_qs).toStdString();
        EXPECT_EQ(mdfe(id, u"usuario_transmissao"_qs), valor(u"SELECT upper(current_user)"_qs));
        // Normal mode leaves no contingency.
        EXPECT_EQ(mdfe(id, u"forma_emissao || COALESCE(contingencia_data::text, '-') || COALESCE(contingencia_justificativa, '-')"_qs),
                  u"1--"_qs);
    }
    for (const auto &c : pedidos("consulta").mid(0, 2))
        EXPECT_FALSE(c.value(u"campos"_qs).contains(u"cstat"_qs));
    EXPECT_TRUE(log.contains(u"MDFe 101 adicionado ao lote.|#000000"_qs)) << textoDoLog().toStdString();
    EXPECT_TRUE(log.contains(u"MDFe: 102 : Resultado:   Autorizado o uso do MDF-e|#008000"_qs)) << textoDoLog().toStdString();
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.log_kavro WHERE observacao LIKE 'Retorno MDFE - 101 - %'"_qs), u"1"_qs);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.log_kavro WHERE observacao LIKE 'Consulta MDFE - 101 - %'"_qs), u"1"_qs);
    naContaDoEmitente();
}

// A batch that stops before it is posted (the second MDF-e held by another
// session, or its text failing) gives both back to typing, posts nothing,
// and the grid shows their situation.
TEST_F(MDFeGerenciadorTeste, LoteQueParaAntesDoEnvioDevolveOsMDFe)
{
    const QString chaveSegundo = chave(846002);
    for (const bool emOutraSessao : {true, false}) {
        SCOPED_TRACE(emOutraSessao ? "o segundo em outra sessão" : "o texto do segundo falha");
        executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'D', chave_acesso = '%1' WHERE id_mdfe = 846002"_qs.arg(chaveSegundo));
        executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'D' WHERE id_mdfe = 1"_qs);
        std::unique_ptr<testsupport::SessaoParalela> outra;
        if (emOutraSessao) {
            outra = std::make_unique<testsupport::SessaoParalela>();
            outra->exec(u"SELECT pg_advisory_lock(hashtext('kavro_fis.mdfe'), 846002)"_qs);
        } else {
            executa(u"UPDATE kavro_fis.mdfe SET chave_acesso = NULL WHERE id_mdfe = 846002"_qs);
        }
        gateway.clearRequests();
        QMap<int, QString> naGrade;
        naJanela({1, 846002}, {1, 846002}, [&](TF_eDoc &w) {
            w.btnEnvia->Click();
            for (w.Q_MDFe->First(); !w.Q_MDFe->Eof(); w.Q_MDFe->Next())
                naGrade.insert(w.Q_MDFe->FieldByName(u"id_mdfe"_qs).AsInteger(), w.Q_MDFe->FieldByName(u"situacao_mdfe"_qs).AsString());
        });
        // The first was taken before the second failed.
        EXPECT_TRUE(log.contains(u"MDFe 101 adicionado ao lote.|#000000"_qs)) << textoDoLog().toStdString();
        const QString falha = emOutraSessao ? u"Outro usuário está enviando, resolvendo ou cancelando o documento MDFe 102"_qs
                                            : u"Atenção! A Chave de acesso não foi gerada corretamente!"_qs;
        EXPECT_TRUE(textoDoLog().contains(falha)) << textoDoLog().toStdString();
        EXPECT_TRUE(pedidos("envia").isEmpty());
        for (int id : {1, 846002}) {
            EXPECT_EQ(mdfe(id), u"D"_qs) << id;
            EXPECT_EQ(naGrade.value(id), u"D"_qs) << id;
        }
    }
}

// Contingency: the reply line holds "999" and "CONTINGÊNCIA", so the key is
// its first field; the MDF-e stays in P, written in green, and keeps the
// server's date and the reason. Without a reason nothing is sent.
TEST_F(MDFeGerenciadorTeste, ContingenciaEMotivo)
{
    gateway.setModo(u"mdfe"_qs, u"CONTINGENCIA"_qs);
    naJanela({846002}, {846002}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_TRUE(mensagens.contains(u"Atenção! Informe o motivo da Contingência para prosseguir! "_qs)) << mensagens.join(u'\n').toStdString();

    const QString agora = valor(u"SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY')"_qs);
    naJanela({846002}, {846002}, [](TF_eDoc &w) {
        w.atualizarStatusMDFe();
        w.ComboBoxMotivoContingencia->SetItemIndex(1);
        w.btnEnvia->Click();
    });
    ASSERT_EQ(pedidos("envia").size(), 1) << textoDoLog().toStdString();
    EXPECT_EQ(mdfe(846002), u"P"_qs) << textoDoLog().toStdString();
    EXPECT_EQ(mdfe(846002, u"forma_emissao || '|' || to_char(contingencia_data, 'DD/MM/YYYY') || '|' || contingencia_justificativa"_qs),
              u"2|"_qs + agora + u"|Serviço da SEFAZ paralisado"_qs);
    EXPECT_TRUE(log.contains(u"MDFe: 102 : Resultado: MDFe emitido em Contingência|#008000"_qs)) << textoDoLog().toStdString();
}

TEST_F(MDFeGerenciadorTeste, EnvioRecusado)
{
    const struct {
        const char *caso;
        std::function<void()> prepara;
        QList<int> marcados;
        const char *mensagem;
    } casos[]{
        {"nenhum", [] {}, {}, "Atenção! Selecione um MDFe para prosseguir! "},
        {"em processamento", [this] { executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'P' WHERE id_mdfe = 846002"_qs); }, {846002},
         "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver caso tenha MDFe em Processamento."},
        // Shipping list 1 has notes in editing.
        {"notas do romaneio", [this] { executa(u"UPDATE kavro_fis.mdfe SET sequencial_romaneio = 1 WHERE id_mdfe = 846003"_qs); },
         {846003},
         "Atenção! Não foi possível transmitir MDFe: Documento 103\rPossui nota(s) em que a situação não está Autorizada, Cancelada "
         "ou Contingência."},
        {"numeração automática",
         [this] {
             executa(u"UPDATE kavro_fis.mdfe SET sequencial_romaneio = NULL WHERE id_mdfe = 846003"_qs);
             gateway.setNumeroAutomatico(u"mdfe"_qs, true);
         },
         {846003}, "automática ativa no ManagerEdoc."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        mensagens.clear();
        naJanela({846002, 846003}, c.marcados, [](TF_eDoc &w) { w.btnEnvia->Click(); });
        EXPECT_TRUE(pedidos("envia").isEmpty());
        EXPECT_TRUE(mensagens.contains(QString::fromUtf8(c.mensagem)) || textoDoLog().contains(QString::fromUtf8(c.mensagem)))
            << mensagens.join(u'\n').toStdString() << textoDoLog().toStdString();
        EXPECT_EQ(mdfe(846003), u"D"_qs);
    }
}

// A resolve of an MDF-e left in P: one the gateway holds is read again and
// applied; one it never received goes back to typing without a discard.
TEST_F(MDFeGerenciadorTeste, Resolve)
{
    executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'P' WHERE id_mdfe IN (846002, 846003)"_qs);
    gateway.guardaDocumentoAutorizado(u"mdfe"_qs, chave(846002));
    naJanela({846002, 846003}, {846002, 846003}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(mdfe(846002), u"A"_qs) << textoDoLog().toStdString();
    EXPECT_EQ(mdfe(846003), u"D"_qs) << textoDoLog().toStdString();
    EXPECT_TRUE(pedidos("descarta").isEmpty());
    EXPECT_TRUE(log.filter(u"EspdManMDFeHandleNotFoundException"_qs).size() == 1) << textoDoLog().toStdString();
    // Each resolve leaves its row in the returns log.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.log_kavro WHERE observacao LIKE 'Resolve MDFE - %'"_qs), u"2"_qs);
    naContaDoEmitente();

    // Still in the gateway's hands, the resolve acted on and answered 504 by
    // a proxy: P, nothing discarded; the next resolve reads the result.
    executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'P' WHERE id_mdfe = 846003"_qs);
    gateway.guardaDocumentoAutorizado(u"mdfe"_qs, chave(846003));
    gateway.respostaDeConsulta(chave(846003), u"|%1|103|Lote recebido com sucesso|ENVIADA|0||||103|1||||"_qs.arg(chave(846003)));
    gateway.falhaNaProxima(u"mdfe/resolve"_qs, Proxy504());
    naJanela({846003}, {846003}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(mdfe(846003), u"P"_qs) << textoDoLog().toStdString();
    EXPECT_TRUE(textoDoLog().contains(u"Erro HTTP 504"_qs)) << textoDoLog().toStdString();
    EXPECT_TRUE(pedidos("descarta").isEmpty());
    gateway.respostaDeConsulta(chave(846003), QString());
    naJanela({846003}, {846003}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(mdfe(846003), u"A"_qs) << textoDoLog().toStdString();
}

// An error reply to the XML fetch keeps the stored XML.
TEST_F(MDFeGerenciadorTeste, XmlRecusadoMantemOGravado)
{
    executa(u"UPDATE kavro_fis.mdfe SET arquivo_mdfe = '<mdfeProc>anterior</mdfeProc>' WHERE id_mdfe = 846004"_qs);
    StandInGateway::Roteiro r;
    r.excecaoXml = u"EspdManMDFeException"_qs;
    r.mensagemExcecaoXml = u"XML indisponível"_qs;
    gateway.roteiro(chave(846004), r);
    gateway.guardaDocumentoAutorizado(u"mdfe"_qs, chave(846004));
    executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'P' WHERE id_mdfe = 846004"_qs);
    naJanela({846004}, {846004}, [this](TF_eDoc &w) { w.consultarMDFe(846004, DocumentoPedido{chave(846004)}, u"104"_qs); });
    EXPECT_EQ(mdfe(846004, u"arquivo_mdfe"_qs), u"<mdfeProc>anterior</mdfeProc>"_qs);
    EXPECT_EQ(mdfe(846004), u"A"_qs);
    EXPECT_EQ(log.filter(u"MDFe 104 : XML não obtido do Manager e-Doc: EspdManMDFeException XML indisponível|#ff0000"_qs).size(), 1)
        << textoDoLog().toStdString();
}

// Closing an MDF-e closed or cancelled warns and sends nothing; the next is
// still closed, with the event's fields and the consult's protocol and date.
TEST_F(MDFeGerenciadorTeste, Encerramento)
{
    executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'C' WHERE id_mdfe = 846002"_qs);
    naJanela({846002, 846004, 846005}, {846002, 846004, 846005}, [](TF_eDoc &w) { w.btnEncerra->Click(); });
    EXPECT_EQ(mensagens.count(u"Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!"_qs), 2)
        << mensagens.join(u'\n').toStdString();
    const auto encerramentos = pedidos("encerra");
    ASSERT_EQ(encerramentos.size(), 1) << textoDoLog().toStdString();
    const QMap<QString, QString> &e = encerramentos[0];
    EXPECT_EQ(e.value(u"chavenota"_qs), chave(846004));
    EXPECT_EQ(e.value(u"numprotocolo"_qs), u"958260000846004"_qs);
    EXPECT_EQ(e.value(u"sequenciaevento"_qs), u"1"_qs);
    EXPECT_EQ(e.value(u"dataencerramento"_qs), valor(u"SELECT to_char(kavro.sysdate(), 'YYYY-MM-DD')"_qs));
    EXPECT_EQ(e.value(u"codufencerramento"_qs), u"35"_qs);
    EXPECT_EQ(e.value(u"codmunicipioencerramento"_qs), u"3550308"_qs);
    EXPECT_TRUE(e.value(u"dhevento"_qs).endsWith(u"-03:00"_qs)) << e.value(u"dhevento"_qs).toStdString();
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || (numero_protocolo_encerramento IS NOT NULL) || '|' || usuario_encerramento"_qs),
              u"E|true|"_qs + valor(u"SELECT upper(current_user)"_qs))
        << textoDoLog().toStdString();
    EXPECT_EQ(mdfe(846002), u"C"_qs);
    naContaDoEmitente();
}

// 135 cancels (protocol, justification, user, C, the message in green); a
// refusal brings the MDF-e back to A with the gateway's text in red; a
// closed MDF-e passes the selection's check and is refused by its own.
TEST_F(MDFeGerenciadorTeste, Cancelamento)
{
    outraJanela = JustificaCancelamento;
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"218"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de cancelamento superior ao previsto na legislacao"_qs;
    gateway.roteiro(chave(846004), recusa);
    naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnCancela->Click(); });
    EXPECT_EQ(pedidos("cancela").size(), 1);
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || COALESCE(numero_protocolo_cancelamento, '-')"_qs), u"A-"_qs);
    EXPECT_TRUE(log.contains(u"Rejeicao: Prazo de cancelamento superior ao previsto na legislacao|#ff0000"_qs)) << textoDoLog().toStdString();

    gateway.roteiro(chave(846004), StandInGateway::Roteiro());
    gateway.clearRequests();
    mensagens.clear();
    naJanela({846004, 846005}, {846004, 846005}, [](TF_eDoc &w) { w.btnCancela->Click(); });
    EXPECT_EQ(mensagens.count(u"Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!"_qs), 1)
        << mensagens.join(u'\n').toStdString();
    ASSERT_EQ(pedidos("cancela").size(), 1) << textoDoLog().toStdString();
    EXPECT_EQ(pedidos("cancela")[0].value(u"justificativa"_qs), u"Viagem cancelada pelo contratante"_qs);
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || (numero_protocolo_cancelamento IS NOT NULL) || '|' || justificativa_cancelamento"
                           " || '|' || usuario_cancelamento"_qs),
              u"C|true|Viagem cancelada pelo contratante|"_qs + valor(u"SELECT upper(current_user)"_qs));
    EXPECT_TRUE(log.contains(u"Evento registrado e vinculado a MDF-e|#008000"_qs)) << textoDoLog().toStdString();
    EXPECT_EQ(mdfe(846005), u"E"_qs);
}

// The gateway cancels and a front proxy answers 504 (plain or with a page
// naming java.net.SocketTimeoutException), 502, 503, an empty or an HTML
// 200, or cuts the connection: never the gateway's refusal; its consult
// says CANCELADA, so the MDF-e ends C with the consult's protocol and the
// clerk's justification. The consult failing too leaves it P for the
// resolve, never back to A.
TEST_F(MDFeGerenciadorTeste, CancelamentoSemRespostaTerminaComoOGatewayGuardaOuEmProcessamento)
{
    outraJanela = JustificaCancelamento;
    using F = StandInGateway::Falha;
    for (const bool consultaFalha : {false, true})
        for (F falha : {F::Proxy504, F::Proxy504Excecao, F::Proxy502, F::Proxy503, F::Vazio200, F::Html200, F::CorteAposPedido}) {
            SCOPED_TRACE(StandInGateway::NomeDaFalha(falha).toStdString() + (consultaFalha ? " e a consulta falha" : ""));
            executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'A', numero_protocolo_cancelamento = NULL,"
                    " justificativa_cancelamento = NULL WHERE id_mdfe = 846004"_qs);
            StandInGateway g{{Grupo, Usuario, Senha}};
            apontaGateway(g.port());
            g.falhaNaProxima(u"mdfe/cancela"_qs, falha);
            if (consultaFalha)
                g.falhaNaProxima(u"mdfe/consulta"_qs, F::Html200);
            naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnCancela->Click(); });
            EXPECT_EQ(g.situacaoDe(chave(846004)), u"CANCELADA"_qs);
            if (consultaFalha) {
                EXPECT_EQ(mdfe(846004, u"situacao_mdfe || COALESCE(numero_protocolo_cancelamento, '-')"_qs), u"P-"_qs);
                EXPECT_TRUE(textoDoLog().contains(u"MDFe 104: o Manager e-Doc não respondeu ao cancelamento"_qs)) << textoDoLog().toStdString();
            } else {
                EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || left(numero_protocolo_cancelamento, 7) || '|' || justificativa_cancelamento"_qs),
                          u"C|1352699|Viagem cancelada pelo contratante"_qs)
                    << textoDoLog().toStdString();
            }
        }
    apontaGateway(gateway.port());
}

// The gateway refuses the cancellation of an MDF-e its consult says is
// cancelled already: the MDF-e ends cancelled, as the gateway holds it, with
// the clerk's justification; never back to A.
TEST_F(MDFeGerenciadorTeste, CancelamentoRecusadoComConsultaCanceladaTerminaCancelado)
{
    outraJanela = JustificaCancelamento;
    StandInGateway::Roteiro recusa;
    recusa.excecaoCancelamento = u"EspdManCancelamentoException"_qs;
    recusa.mensagemExcecaoCancelamento = u"Documento não está autorizado: CANCELADA"_qs;
    gateway.roteiro(chave(846004), recusa);
    gateway.respostaDeConsulta(chave(846004), u"958260000846004|"_qs + chave(846004)
                                                  + u"|135|Evento registrado e vinculado a MDF-e|CANCELADA|0||28/12/2026 10:00:00||104|1|"
                                                    "135269900000001||"_qs);
    naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnCancela->Click(); });
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || numero_protocolo_cancelamento || '|' || justificativa_cancelamento"_qs),
              u"C|135269900000001|Viagem cancelada pelo contratante"_qs)
        << textoDoLog().toStdString();
    gateway.respostaDeConsulta(chave(846004), QString());
}

// The MDF-e in the lifecycle's table: each operation the manager's buttons
// start, against each fault of the stand-in, ends as the gateway holds the
// MDF-e or in processing, and never posts it twice.
class CenarioMDFe : public ciclo_edoc::CenarioCiclo
{
public:
    using Acao = ciclo_edoc::Acao;
    explicit CenarioMDFe(MDFeGerenciadorTeste &t) : t_(t) {}
    QString nome() const override { return u"MDFe"_qs; }
    QString pasta() const override { return u"mdfe"_qs; }
    bool tem(Acao acao) const override { return ciclo_edoc::DoDocumento(acao); }
    int prepara(Acao acao, ciclo_edoc::Guardado guardado, StandInGateway &gateway) override
    {
        const int id = acao == Acao::Envio ? 846002 : 846004;
        const bool emProcessamento = acao == Acao::Resolve || acao == Acao::Consulta || acao == Acao::Descarte;
        const char *situacao = acao == Acao::Envio ? "D" : emProcessamento ? "P" : "A";
        t_.executaSql(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = '%1', numero_protocolo_cancelamento = NULL,"
                      " justificativa_cancelamento = NULL, usuario_cancelamento = NULL, data_cancelamento = NULL,"
                      " numero_protocolo_encerramento = NULL, usuario_encerramento = NULL, data_encerramento = NULL"
                      " WHERE id_mdfe = %2"_qs.arg(QLatin1String(situacao)).arg(id));
        if (guardado == ciclo_edoc::Guardado::Autorizado && acao != Acao::Envio)
            gateway.guardaDocumentoAutorizado(u"mdfe"_qs, chave(id));
        return id;
    }
    QString chave(int id) override { return t_.mdfeDe(id, u"chave_acesso"_qs); }
    QString situacao(int id) override { return t_.mdfeDe(id, u"situacao_mdfe"_qs); }
    void executa(Acao acao, int id) override
    {
        t_.naJanelaDe({id}, [this, acao, id](TF_eDoc &w) {
            switch (acao) {
            case Acao::Envio:
                w.btnEnvia->Click();
                break;
            case Acao::Resolve:
                w.btnResolve->Click();
                break;
            case Acao::Cancelamento:
                w.btnCancela->Click();
                break;
            case Acao::Encerramento:
                w.btnEncerra->Click();
                break;
            case Acao::Condutor:
                w.pesquisarCondutor = [] { return u"846001"_qs; };
                // A failed inclusion raises to the host's error box; the
                // MDF-e's situation is what the table reads.
                try {
                    w.btnInserirCondutorClick(nullptr);
                } catch (const std::exception &) {
                }
                break;
            case Acao::Consulta:
                w.consultarMDFe(id, DocumentoPedido{chave(id)}, u"104"_qs);
                break;
            case Acao::Descarte:
                w.descartarMDFe(id, DocumentoPedido{chave(id)}, u"104"_qs);
                break;
            case Acao::Inutilizacao:
            case Acao::CartaCorrecao:
                break;
            }
        });
    }

private:
    MDFeGerenciadorTeste &t_;
};

TEST_F(MDFeGerenciadorTeste, CicloContraCadaRespostaDoGateway)
{
    outraJanela = JustificaCancelamento;
    CenarioMDFe cenario(*this);
    for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns()) {
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        ciclo_edoc::ConfereCaso(cenario, g, caso);
    }
    apontaGateway(gateway.port());
}

// Each inclusion sends the MDF-e's next sequence; a code of no employee is
// told in red and nothing is sent; an MDF-e not authorised is refused.
TEST_F(MDFeGerenciadorTeste, InclusaoDeCondutor)
{
    QStringList codigos{u"846002"_qs, u"846001"_qs, u"999"_qs};
    naJanela({846004}, {846004}, [&](TF_eDoc &w) {
        w.pesquisarCondutor = [&codigos] { return codigos.takeFirst(); };
        for (int i = 0; i < 3; ++i)
            w.btnInserirCondutorClick(nullptr);
    });
    const auto inclusoes = pedidos("inccond");
    ASSERT_EQ(inclusoes.size(), 2) << textoDoLog().toStdString();
    EXPECT_EQ(inclusoes[0].value(u"sequenciaevento"_qs), u"1"_qs);
    EXPECT_EQ(inclusoes[1].value(u"sequenciaevento"_qs), u"2"_qs);
    EXPECT_EQ(inclusoes[0].value(u"documento"_qs), u"ICO"_qs);
    EXPECT_EQ(inclusoes[0].value(u"nomecondutor"_qs), u"ROBERTO DIAS FONTES"_qs);
    EXPECT_EQ(inclusoes[0].value(u"cpfcondutor"_qs), u"84600245636"_qs);
    EXPECT_EQ(inclusoes[1].value(u"numprotocolo"_qs), u"958260000846004"_qs);
    EXPECT_EQ(valor(u"SELECT string_agg(nome || ':' || cpf || ':' || sequencia_evento, ',' ORDER BY sequencia_evento)"
                    " FROM kavro_fis.mdfe_motorista WHERE id_mdfe = 846004 AND sequencia_evento IS NOT NULL"_qs),
              u"ROBERTO DIAS FONTES:84600245636:1,CARLOS ALBERTO MOTTA:84600112326:2"_qs);
    EXPECT_TRUE(log.contains(u"Condutor 999 não localizado...|#ff0000"_qs)) << textoDoLog().toStdString();

    gateway.clearRequests();
    naJanela({846005}, {846005}, [](TF_eDoc &w) {
        w.pesquisarCondutor = [] { return u"846001"_qs; };
        w.btnInserirCondutorClick(nullptr);
    });
    EXPECT_TRUE(pedidos("inccond").isEmpty());
    EXPECT_TRUE(mensagens.contains(u"Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!"_qs));
}

// The e-mail goes to each billing address of the documents' recipients and
// the issuer; an MDF-e in typing is refused with its number.
TEST_F(MDFeGerenciadorTeste, Email)
{
    naJanela({846003, 846004}, {846003, 846004}, [](TF_eDoc &w) { w.btnReenvia->Click(); });
    EXPECT_TRUE(pedidos("email").isEmpty());
    EXPECT_TRUE(mensagens.contains(u"Para a(s) mdfe(s) 103 selecionada(s) não é permitido envio de email! Somente é permitido enviar "
                                   "e-mail de MDFes Autorizadas ou Canceladas! "_qs))
        << mensagens.join(u'\n').toStdString();

    naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnReenvia->Click(); });
    QStringList corpos;
    for (const StandInRequest &r : gateway.requests())
        if (r.path.endsWith("/mdfe/email"))
            corpos << QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(r.body).replace('+', ' ')));
    ASSERT_EQ(corpos.size(), 1) << textoDoLog().toStdString();
    const QString &corpo = corpos[0];
    EXPECT_TRUE(corpo.contains(u"EmailDestinatario=nfe@bompreco.com.br\r\nChaveNota="_qs + chave(846004)
                               + u"\r\nAssunto=Envio de Manifesto Eletrônico de Documentos Fiscais\r\nTexto=Segue em anexo o XML e o PDF do "
                                 "Manifesto Eletrônico de Documentos Fiscais\r\nAnexaPDF=1\r\n"_qs))
        << corpo.toStdString();
    EXPECT_TRUE(log.contains(u"OK,Email enviado com sucesso! MDFe: 104 ! Destinatário :nfe@bompreco.com.br|#008000"_qs))
        << textoDoLog().toStdString();

    // No billing address among its recipients: nothing sent, only the set-up lines.
    executa(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = 'A' WHERE id_mdfe = 846003"_qs);
    gateway.clearRequests();
    naJanela({846003}, {846003}, [](TF_eDoc &w) { w.btnReenvia->Click(); });
    EXPECT_TRUE(pedidos("email").isEmpty());
    EXPECT_EQ(log, (QStringList{u"Configurando envio de email...|#000000"_qs, u"Carregando parâmetros...|#000000"_qs}));
}

// The printable MDF-e (authorised, or in contingency) are merged into one
// PDF that is opened; the others are told.
TEST_F(MDFeGerenciadorTeste, PreviewMesclado)
{
    executa(u"UPDATE kavro_fis.mdfe SET forma_emissao = 2 WHERE id_mdfe = 846003"_qs);
    QString aberto;
    naJanela({846002, 846003, 846004}, {846002, 846003, 846004}, [&](TF_eDoc &w) {
        EXPECT_TRUE(w.btnPreview->isVisible());
        w.abrirPreviewMDFe = [&aberto](const QString &arquivo) { aberto = arquivo; };
        w.btnPreview->Click();
    });
    EXPECT_EQ(mensagens, QStringList{u"Os Documentos 102 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!\r"
                                     "OS outros Documentos Selecionados foram impressos!"_qs});
    ASSERT_FALSE(aberto.isEmpty());
    EXPECT_TRUE(QFileInfo(aberto).fileName().startsWith(u"MDFe"_qs));
    QFile pdf(aberto);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << aberto.toStdString();
    const QByteArray conteudo = pdf.readAll();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    EXPECT_EQ(conteudo.count("/Type /Page") - conteudo.count("/Type /Pages"), 2) << conteudo.toStdString();
    EXPECT_EQ(pedidos("imprime").size(), 2);
    QFile::remove(aberto);
}

// Printing on the gateway's printer: a closed MDF-e (E) is printed, one in
// typing is told; an error reply ends the run with its error.
TEST_F(MDFeGerenciadorTeste, ImpressaoDoEncerrado)
{
    naJanela({846002, 846005}, {846002, 846005}, [](TF_eDoc &w) {
        EXPECT_TRUE(w.btnImprime->isVisible());
        w.btnImprime->Click();
    });
    EXPECT_EQ(mensagens, QStringList{u"Os Documentos 102 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!\r"
                                     "OS outros Documentos Selecionados foram impressos!"_qs});
    const auto impressoes = pedidos("imprime");
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_EQ(impressoes[0].value(u"chavenota"_qs), chave(846005));
    EXPECT_EQ(impressoes[0].value(u"modoimpressao"_qs), u"Impressora"_qs);
    EXPECT_EQ(impressoes[0].value(u"url"_qs), u"0"_qs);

    mensagens.clear();
    StandInGateway::Roteiro recusa;
    recusa.excecaoImpressao = u"EspdManImpressoraException"_qs;
    recusa.mensagemExcecaoImpressao = u"Impressora offline"_qs;
    gateway.roteiro(chave(846005), recusa);
    naJanela({846005}, {846005}, [](TF_eDoc &w) { w.btnImprime->Click(); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.join(u'\n').contains(u"Impressora offline"_qs)) << erros.join(u'\n').toStdString();
    erros.clear();
}

TEST_F(MDFeGerenciadorTeste, ExportacaoDoXml)
{
    QTemporaryDir destino;
    pasta = destino.path();
    gateway.guardaDocumentoAutorizado(u"mdfe"_qs, chave(846004));
    naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnExporta->Click(); });
    QFile xml(pasta + u'/' + chave(846004) + u".xml"_qs);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << textoDoLog().toStdString();
    EXPECT_TRUE(xml.readAll().startsWith("<mdfeProc"));

    mensagens.clear();
    naJanela({846002}, {846002}, [](TF_eDoc &w) { w.btnExporta->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"O(s) MDFe(s) 102 selecionado(s) não podem ser exportados! Somente é permitido exportar XML de "
                                     "MDFes Autorizados ou Cancelados! "_qs});
}

// The additional information of an MDF-e in typing; an authorised one is refused.
TEST_F(MDFeGerenciadorTeste, Observacoes)
{
    outraJanela = [](Form *f) {
        if (auto *o = dynamic_cast<U_eDoc::TF_eDocObservacao *>(f)) {
            EXPECT_EQ(o->DBMemo1->Lines().join(u' '), u"Entrega agendada. Descarga pela manhã."_qs);
            o->DBMemo1->setPlainText(u"Descarga no pátio 3."_qs);
            o->B_Grava->Click();
            return ModalResult::OK;
        }
        return ModalResult::Cancel;
    };
    naJanela({1}, {1}, [](TF_eDoc &w) { w.btnObservacaoMDFe->Click(); });
    EXPECT_EQ(mdfe(1, u"informacao_complementar"_qs), u"Descarga no pátio 3."_qs);
    naJanela({846004}, {846004}, [](TF_eDoc &w) { w.btnObservacaoMDFe->Click(); });
    EXPECT_TRUE(mensagens.contains(u"Somente é permitido alterar observações de MDFe em digitaçao!"_qs));
}

} // namespace

namespace {

// The MDF-e tab beside a shipping list or a trip: shown, unticked, with the
// MDF-e of the master shipping list and of the trip; the trip grid's scroll
// looks them up again only for another trip.
TEST_F(MDFeGerenciadorTeste, AbaAoLadoDaViagem)
{
    executa(u"UPDATE kavro_fis.mdfe SET sequencial_romaneio = 1 WHERE id_mdfe = 846004"_qs);
    executa(u"UPDATE kavro_fis.mdfe SET id_cte_viagem = 846901 WHERE id_mdfe = 846005"_qs);
    TF_eDoc *w = novaJanela();
    const auto listadas = [w] {
        QList<int> ids;
        for (w->Q_MDFe->First(); !w->Q_MDFe->Eof(); w->Q_MDFe->Next()) {
            ids << w->Q_MDFe->FieldByName(u"id_mdfe"_qs).AsInteger();
            EXPECT_EQ(w->Q_MDFe->FieldByName(u"sel"_qs).AsInteger(), 0);
        }
        return ids;
    };
    const auto abaVisivel = [w] { return w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabSheetMDFe)); };
    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetMDFe), false);
    w->verificarMDFeViagem(999, 0);
    EXPECT_FALSE(abaVisivel());
    w->verificarMDFeViagem(1, 846901);
    EXPECT_TRUE(abaVisivel());
    EXPECT_EQ(listadas(), (QList<int>{846004, 846005}));
    // Beside the shipping list's tab, "Todos" ticks the MDF-e while their tab shows.
    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetRomaneio), true);
    w->PageControl1->SetActivePage(w->TabSheetMDFe);
    w->b_SelecionarTodos->Click();
    int marcados = 0;
    for (w->Q_MDFe->First(); !w->Q_MDFe->Eof(); w->Q_MDFe->Next())
        marcados += w->Q_MDFe->FieldByName(u"sel"_qs).AsInteger();
    EXPECT_EQ(marcados, 2);

    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetRomaneio), false);
    w->viagemSelecionadaMudou(846902);
    w->viagemSelecionadaMudou(846901);
    EXPECT_EQ(listadas(), (QList<int>{846005}));
    executa(u"UPDATE kavro_fis.mdfe SET id_cte_viagem = 846901 WHERE id_mdfe = 846002"_qs);
    w->viagemSelecionadaMudou(846901);
    EXPECT_EQ(listadas(), (QList<int>{846005}));
    w->viagemSelecionadaMudou(846902);
    w->viagemSelecionadaMudou(846901);
    EXPECT_EQ(listadas(), (QList<int>{846002, 846005}));
}

} // namespace
