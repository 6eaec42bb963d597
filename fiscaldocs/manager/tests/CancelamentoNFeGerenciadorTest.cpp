#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/RelatorioConferenciaNFe.h"
#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/nfe/OperacoesNFe.h"
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "foundation/ExportacaoProdutosExpedidos.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"

#include "platform/ui/RichEdit.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

// The NF-e cancellation of the manager against the stand-in gateway, on the
// demo notes of db/840 put on a shipping list of the test's own (842): 2
// and 840005 authorised, 840001 authorised with a return-occurrence
// bulletin. Each test puts them back as authorised.

namespace {

using U_eDoc::TF_eDocCancelamento;

// The form fields of the requests whose path ends with `sufixo`, by
// lower-case name.
QList<QMap<QString, QString>> pedidosCancelamento(const StandInGateway &gateway, const QByteArray &sufixo)
{
    // One map per matching request, in the order received, so the list's size is the number of
    // cancellations sent.
    QList<QMap<QString, QString>> lista;
    for (const StandInRequest &r : gateway.requests()) {
        // Only the path is lowered, not the suffix: callers must pass it in lower case or nothing
        // matches.
        if (!r.path.toLower().endsWith(sufixo))
            continue;
        QMap<QString, QString> campos;
        // A field sent twice keeps its last value, since QMap's insert replaces the earlier one.
        for (const auto &[nome, v] : StandInGateway::DecodificaFormulario(r.body))
            campos.insert(nome.toLower(), v);
        lista << campos;
    }
    return lista;
}

// Shared by the NF-e and NFS-e tests. `pressiona` is the core: `pasta` and `observacao` are its
// inputs, set before the call, while `log` and `somenteLeitura` are what it leaves behind. The
// public part exists because CenarioNFe is not derived from the fixture and could not reach the
// protected helpers.
class CancelamentoNFeTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        // Clears every column the tests later compare, so a protocol or justification found
        // afterwards can come only from the test's own cancellation.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL,"
                " xml_cancelamento = NULL, justificativa_cancelamento = NULL, usuario_cancelamento = NULL"
                " WHERE id_nota_fiscal IN (2, 840001, 840005)"_qs);
        // The two tables use different keys for the same note: note 2 is row 840002 of nota_saida,
        // while 840001 and 840005 are the same number in both.
        executa(u"UPDATE kavro_mat.nota_saida SET sequencial_romaneio = 842 WHERE sequencial_nota_saida IN (840001, 840002, 840005)"_qs);
        // `chamadas` counts these rows, so the count has to start at zero.
        executa(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"_qs);
    }
    void TearDown() override
    {
        // The CASE has no ELSE, so 840005 goes back to list 840 and the other two rows get null,
        // that is, no list at all.
        executa(u"UPDATE kavro_mat.nota_saida SET sequencial_romaneio = CASE sequencial_nota_saida WHEN 840005 THEN 840 END"
                " WHERE sequencial_nota_saida IN (840001, 840002, 840005)"_qs);
        GerenciadorEdocTeste::TearDown();
    }

    // `colunas` is pasted in as SQL, so an expression works as well as a column name; coalesce(x,
    // '-') is how the tests tell null from text. It must hold no %1 or %2 of its own, because the
    // second arg would fill that marker instead.
    QString nota(int id, const QString &colunas = u"situacao"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %2"_qs.arg(colunas).arg(id));
    }
    // A count instead of a yes or no, so that a cancellation run twice for one note would show as
    // 2.
    int chamadas(int id)
    {
        return valor(u"SELECT count(*) FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = %1"_qs.arg(id))
            .toInt();
    }

    // Shipping list 842 with only `ids` ticked, "Cancela" pressed; the
    // question answered Yes, the window's justification typed and OK
    // pressed (`justificativas` in turn: a refused one leaves it open).
    QStringList cancela(const QList<int> &ids, const QStringList &justificativas = {u"Cliente desistiu da compra"_qs})
    {
        // The list is passed on as it is: with the default single text, a refused justification is
        // not followed by another try.
        return pressiona(ids, &TF_eDoc::btnCancela, justificativas);
    }

    // Shipping list 842 with only `ids` ticked and `botao` pressed: questions
    // answered Yes (`resposta`), the folder dialog given `pasta`, the
    // cancellation window driven with `justificativas`, the observations
    // window given `observacao` and saved. The message texts.
    QStringList pressiona(const QList<int> &ids, SpeedButton *TF_eDoc::*botao, const QStringList &justificativas = {},
                          ModalResult resposta = ModalResult::Yes)
    {
        // Filled by reference from inside the modal hook, so it also holds the messages shown
        // while a child window was open.
        QStringList avisos;
        TF_eDoc *w = novaJanela();
        listaRomaneio(842);
        // Entered first for the manager's window and again, through the hook below, for each
        // window its button opens; the casts tell them apart. It holds this call's locals by
        // reference, so it may run only until gerenciarRomaneio returns.
        janela = [&](Form *f) {
            if (auto *c = dynamic_cast<TF_eDocCancelamento *>(f)) {
                for (const QString &j : justificativas) {
                    c->MemoJustificativaCancelamento->SetText(j);
                    c->B_Sair->Click();
                    // Leaves the loop once OK was accepted. With a 14-character text followed by a
                    // 15-character one, the first leaves the window visible with result None, so
                    // the second is typed; after that the loop ends.
                    if (!c->isVisible() || c->GetModalResult() != ModalResult::None)
                        break;
                }
                return ModalResult::OK;
            }
            if (auto *o = dynamic_cast<U_eDoc::TF_eDocObservacao *>(f)) {
                // Read before anything is typed, so the test sees the state in which the window
                // opened.
                somenteLeitura = o->DBMemo1->ReadOnly();
                // Qt lets code set the text of a read-only editor, so the check is made here: the
                // test types only where a clerk could.
                if (!somenteLeitura)
                    o->DBMemo1->setPlainText(observacao);
                // Pressed for a read-only note too, which lets the test check that saving then
                // leaves the old text.
                o->B_Grava->Click();
                return ModalResult::OK;
            }
            // A form no test expects is closed with Cancel, so it cannot leave the run waiting for
            // an answer.
            if (f != w)
                return ModalResult::Cancel;
            Query &q = *w->Q_Romaneio;
            // Writes 0 or 1 in every row, so the selection does not depend on which notes the
            // manager ticks when it loads the list.
            for (q.First(); !q.Eof(); q.Next()) {
                q.Edit();
                // The tick is matched by id_nota_fiscal: for note 2 pass 2, not its nota_saida key
                // 840002.
                q.FieldByName(u"sel"_qs).SetAsInteger(ids.contains(q.FieldByName(u"id_nota_fiscal"_qs).AsInteger()) ? 1 : 0);
                q.Post();
            }
            // Must be alive while the button runs, since the questions and child windows appear
            // inside Click. It is removed when this branch returns.
            ScopedModalHook respostas([&](ModalRequest &r) { return RespostaDoTeste(r, janela, pasta, avisos, resposta); });
            (w->*botao)->Click();
            // Lines are added to what `log` already holds, so a test that presses twice clears it
            // in between. They are read here because the box goes away with the window.
            for (QTextBlock b = w->RichProgresso->document()->begin(); b.isValid(); b = b.next())
                log << b.text();
            return ModalResult::Cancel;
        };
        // Blocks until the callback has returned for the main window, so the button has finished
        // its work when this line ends.
        w->gerenciarRomaneio();
        // The global and the fixture's pointer both refer to this window. Clearing them lets a
        // test call the helper again and get a new window.
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
        return avisos;
    }

    // The short suffix would also match the cancellation route of other documents; it is enough
    // here because the tests that use it cancel nothing but NF-e.
    QList<QMap<QString, QString>> cancelamentos() const { return pedidosCancelamento(gateway, "/cancela"); }

    QString chave(int id) { return nota(id, u"chave_acesso"_qs); }
    QStringList log;
    QString pasta;
    QString observacao;
    bool somenteLeitura = false;

public:
    // For the lifecycle's table (CenarioNFe).
    void executaSql(const QString &sql) { executa(sql); }
    QString notaDe(int id, const QString &coluna) { return nota(id, coluna); }
    // A text other than the default one, so the table's test can tell that the typed
    // justification, and not some other text, reached the row.
    void cancelaNota(int id) { cancela({id}, {u"Nota emitida com o preço errado"_qs}); }
    // No justification is passed: if a cancellation window did open, it would be answered without
    // any text.
    void resolveNota(int id) { pressiona({id}, &TF_eDoc::btnResolve); }
    void enviaNota(int id) { pressiona({id}, &TF_eDoc::btnEnvia); }
    // The consult and the discard have no button of their own: the NF-e's
    // operations on a client of the company's gateway parameters.
    void consultaOuDescarta(int id, bool descarta)
    {
        // A client of its own, independent of any window, set up from company 1's gateway
        // parameters. When that fails the ASSERT leaves this helper only, and the caller goes on.
        ClienteEdoc cliente;
        ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
        // Progress goes to the same `log` as the window's lines; the second argument is dropped.
        OperacoesNFe operacoes(cliente, [this](const QString &texto, int) { log << texto; });
        // Number and key are read from the row at call time, so the operation works on what the
        // database holds after `prepara`.
        const OperacoesNFe::NotaLote n{id, nota(id, u"numero_documento"_qs), chave(id), {}};
        if (descarta) {
            operacoes.descarta(n);
            return;
        }
        const DocumentoPedido pedido = PedidoDaNota(n.chave);
        // The consult is an argument, so the gateway is asked first and its reply is then applied
        // to the note under the Consulta operation.
        operacoes.ciclo().aplica(id, n.documento(), pedido, OperacaoEdoc::Consulta, operacoes.ciclo().consulta(pedido));
    }
};

// The NF-e in the lifecycle's table on note 2: the send, resolve and
// cancellation through the manager's buttons, the consult and the discard
// through the NF-e's operations.
class CenarioNFe : public ciclo_edoc::CenarioCiclo
{
public:
    using Acao = ciclo_edoc::Acao;
    // Keeps a reference to the fixture, which therefore has to outlive the scenario; the test
    // creates it as a local with *this.
    explicit CenarioNFe(CancelamentoNFeTeste &t) : t_(t) {}
    QString nome() const override { return u"NFe"_qs; }
    QString pasta() const override { return u"nfe"_qs; }
    // Five actions; `executa` must have a branch for each one listed here.
    bool tem(Acao acao) const override
    {
        return acao == Acao::Envio || acao == Acao::Consulta || acao == Acao::Resolve || acao == Acao::Descarte
               || acao == Acao::Cancelamento;
    }
    // Puts note 2 in the situation the action starts from: D for a send, A for a cancellation, P
    // for a consult, resolve or discard. It returns the id the case then works on.
    int prepara(Acao acao, ciclo_edoc::Guardado guardado, StandInGateway &gateway) override
    {
        const QString situacao = acao == Acao::Envio ? u"D"_qs : acao == Acao::Cancelamento ? u"A"_qs : u"P"_qs;
        t_.executaSql(u"UPDATE kavro_nfe.nota_fiscal SET situacao = '%1', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL,"
                      " xml_cancelamento = NULL, justificativa_cancelamento = NULL, usuario_cancelamento = NULL"
                      " WHERE id_nota_fiscal = 2"_qs
                          .arg(situacao));
        // The cases run in a loop within one test, where SetUp does not run again, so calls
        // recorded by the case before are removed here.
        t_.executaSql(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"_qs);
        // A send starts with nothing stored at the gateway even when the case asks for an
        // authorised document. For the other actions the document is stored under note 2's real
        // key.
        if (guardado == ciclo_edoc::Guardado::Autorizado && acao != Acao::Envio)
            gateway.guardaDocumentoAutorizado(u"nfe"_qs, chave(2));
        return 2;
    }
    QString chave(int id) override { return t_.notaDe(id, u"chave_acesso"_qs); }
    QString situacao(int id) override { return t_.notaDe(id, u"situacao"_qs); }
    void executa(Acao acao, int id) override
    {
        switch (acao) {
        case Acao::Envio:
            return t_.enviaNota(id);
        case Acao::Resolve:
            return t_.resolveNota(id);
        case Acao::Consulta:
        // Both share one helper, which takes a flag to choose the discard.
        case Acao::Descarte:
            return t_.consultaOuDescarta(id, acao == Acao::Descarte);
        // Stands for Cancelamento, the one action of `tem` without a label of its own.
        default:
            return t_.cancelaNota(id);
        }
    }

private:
    CancelamentoNFeTeste &t_;
};

// Runs the whole common table for the NF-e. The shared check compares the outcome of a case; the
// lines after it add what is special to a cancellation, the clerk's text and user.
TEST_F(CancelamentoNFeTeste, CicloContraCadaRespostaDoGateway)
{
    CenarioNFe cenario(*this);
    for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns()) {
        // A new gateway per case, so a stored document or a scripted fault of one case cannot
        // reach the next. It listens on its own port, hence the redirection on the next line.
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        ciclo_edoc::ConfereCaso(cenario, g, caso);
        // Cancelled: with the clerk's justification and user; in P after a
        // cancellation: still kept for the resolve.
        if (caso.acao == ciclo_edoc::Acao::Cancelamento && (cenario.situacao(2) == u"C"_qs || cenario.situacao(2) == u"P"_qs)) {
            // Required for P as well as for C: a later resolve has no window to ask in, so the
            // text must already be in the row.
            EXPECT_EQ(nota(2, u"justificativa_cancelamento"_qs), u"Nota emitida com o preço errado"_qs) << caso.nome().toStdString();
            EXPECT_EQ(nota(2, u"usuario_cancelamento"_qs), u"ANA"_qs) << caso.nome().toStdString();
        }
        // The opposite rule: a note that went back to A keeps no trace of the attempt, and
        // coalesce turns the expected null into '-'.
        if (caso.acao == ciclo_edoc::Acao::Cancelamento && cenario.situacao(2) == u"A"_qs)
            EXPECT_EQ(nota(2, u"coalesce(justificativa_cancelamento, '-')"_qs), u"-"_qs) << caso.nome().toStdString();
    }
    // The last case's gateway is gone once the loop ends, so the settings would otherwise name a
    // closed port.
    apontaGateway(gateway.port());
}

// A mixed selection: the note with the bulletin is left out with a message, and the other two
// still go through in the same run.
TEST_F(CancelamentoNFeTeste, TresNotasUmaComBoletimAsOutrasDuasCanceladasUmaVezCada)
{
    const QStringList avisos = cancela({2, 840001, 840005});
    EXPECT_TRUE(avisos.contains(u"Nota fiscal [00008401] \r\ncontem Ocorrencia de Devolução não podendo ser cancelada!"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(u"Deseja realmente Cancelar esta(s) NFe(s)?"_qs));
    EXPECT_EQ(nota(840001), u"A"_qs);
    // Neither the package nor, as the request count below shows, the gateway was called for this
    // note.
    EXPECT_EQ(chamadas(840001), 0);
    for (int id : {2, 840005}) {
        EXPECT_EQ(nota(id), u"C"_qs) << id;
        EXPECT_EQ(chamadas(id), 1) << id;
        // Only the beginning of the protocol is compared; the test does not depend on the digits
        // that follow.
        EXPECT_TRUE(nota(id, u"numero_protocolo_cancelamento"_qs).startsWith(u"1352699"_qs)) << id;
        // In Qt a null string equals an empty one, so this fails for a null date as well as for an
        // empty text.
        EXPECT_NE(nota(id, u"data_cancelamento"_qs), QString()) << id;
        EXPECT_TRUE(nota(id, u"xml_cancelamento"_qs).startsWith(u"<procCancNFe"_qs)) << id;
        EXPECT_TRUE(nota(id, u"xml_cancelamento"_qs).endsWith(u"</procCancNFe>"_qs)) << id;
        EXPECT_EQ(nota(id, u"justificativa_cancelamento"_qs), u"Cliente desistiu da compra"_qs);
        EXPECT_EQ(nota(id, u"usuario_cancelamento"_qs), u"ANA"_qs) << id;
    }
    EXPECT_EQ(nota(840001, u"coalesce(usuario_cancelamento, '-')"_qs), u"-"_qs);
    // Two requests for three ticked notes: the one with the bulletin was stopped before anything
    // was sent.
    EXPECT_EQ(cancelamentos().size(), 2);
    EXPECT_TRUE(log.contains(u"Evento registrado e vinculado a NF-e"_qs)) << log.join(u'\n').toStdString();
}

// Two kinds of refusal, a reply with a rejection code and a reply that reports an exception. Both
// must end in A without a package call, but the second also brings a message box that points to
// the red line.
TEST_F(CancelamentoNFeTeste, RecusadoPeloGatewayANotaVoltaParaAutorizadaENadaFicaNoBanco)
{
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"501"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de Cancelamento Superior ao Previsto na Legislacao"_qs;
    // Scripts are kept by access key, so this one affects note 2 alone.
    gateway.roteiro(chave(2), recusa);
    cancela({2});
    EXPECT_EQ(nota(2), u"A"_qs);
    // The refused cancellation must not reach the ERP's package, whose work a later refusal could
    // not take back by itself.
    EXPECT_EQ(chamadas(2), 0);
    EXPECT_EQ(nota(2, u"coalesce(numero_protocolo_cancelamento, '-')"_qs), u"-"_qs);
    EXPECT_TRUE(log.contains(u"Rejeicao: Prazo de Cancelamento Superior ao Previsto na Legislacao"_qs)) << log.join(u'\n').toStdString();

    // An error reply: the same, and the red line.
    StandInGateway::Roteiro erro;
    erro.excecaoCancelamento = u"EspdManCancelamentoException"_qs;
    erro.mensagemExcecaoCancelamento = u"Falha na SEFAZ"_qs;
    gateway.roteiro(chave(2), erro);
    // Otherwise the first refusal's lines would still be there when the second one's are searched.
    log.clear();
    const QStringList avisos = cancela({2});
    EXPECT_EQ(nota(2), u"A"_qs);
    EXPECT_EQ(chamadas(2), 0);
    EXPECT_TRUE(avisos.contains(u"Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em vermelho no "
                                "campo \"Progresso\" !"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(u"Falha na SEFAZ"_qs)) << log.join(u'\n').toStdString();
}

// A reply the manager cannot read for sure: the gateway's consult decides
// (it cancelled: C at once), else the note stays in P and the resolve then
// brings the gateway's situation; an accepted cancellation is never put
// back to A.
TEST_F(CancelamentoNFeTeste, DesfechosIncertosFicamEmProcessamentoENuncaVoltamParaAutorizada)
{
    // The gateway's consult line for an authorised note, with the fields separated by bars and the
    // key in front. The case that uses it puts a protocol before the key.
    const QString linhaAutorizada = chave(2) + u"|100|Autorizado o uso da NF-e|AUTORIZADA|0||||8402|1|"_qs;
    // One row per uncertain outcome. `prepara` scripts a gateway that already exists, so it can
    // queue faults, scripts or consult answers in any mix.
    struct Caso {
        const char *nome;
        std::function<void(StandInGateway &)> prepara;
        QString situacao;    // after the cancellation
        QString noLog;       // a text of the red lines
        QString aposResolve; // after a resolve ("" : no resolve)
    };
    const Caso casos[] = {
        {"504 depois de cancelar", [](StandInGateway &g) { g.falhaNaProxima(u"nfe/cancela"_qs, Proxy504()); },
         u"C"_qs, QString(), {}},
        {"conexão cortada depois de cancelar",
         [](StandInGateway &g) { g.falhaNaProxima(u"nfe/cancela"_qs, Corte()); }, u"C"_qs, QString(), {}},
        {"504 depois de cancelar e a consulta falha",
         [](StandInGateway &g) {
             // With both replies lost nothing can decide, so the note has to wait in P. Each fault
             // is used up by one request, which is why the resolve afterwards gets a true answer
             // and ends in C.
             g.falhaNaProxima(u"nfe/cancela"_qs, Proxy504());
             g.falhaNaProxima(u"nfe/consulta"_qs, Proxy504());
         },
         u"P"_qs, u"Erro HTTP 504"_qs, u"C"_qs},
        {"aceito com um protocolo que não cabe",
         [](StandInGateway &g) {
             // The accepting reply carries a protocol of 50 sevens. The check below expects one
             // that starts with 1352699, so the long one must not be what is stored.
             g.falhaNaProxima(u"nfe/cancela"_qs, StandInReply::text(200, QByteArray(50, '7') + "|135|Evento registrado e vinculado a NF-e"));
         },
         u"C"_qs, QString(), {}},
        {"aceito e a consulta ainda diz autorizada",
         [&](StandInGateway &g) { g.respostaDeConsulta(chave(2), u"135260000000001|"_qs + linhaAutorizada); }, u"C"_qs,
         u"cuja consulta ainda diz \"A\""_qs, {}},
        {"aceito e a consulta falha", [](StandInGateway &g) { g.falhaNaProxima(u"nfe/consulta"_qs, Proxy504()); },
         u"C"_qs, u"a data do cancelamento não foi obtida do Manager e-Doc"_qs, {}},
        // A duplicate event may stand: not a refusal.
        {"duplicidade de evento e a consulta diz recebida",
         [&](StandInGateway &g) {
             // The code alone looks like a refusal, and the consult says neither authorised nor
             // cancelled but received. With no proof either way, the note stays in P.
             StandInGateway::Roteiro r;
             r.cstatCancelamento = u"573"_qs;
             r.motivoCancelamento = u"Rejeicao: Duplicidade de evento"_qs;
             g.roteiro(chave(2), r);
             g.respostaDeConsulta(chave(2), u"|"_qs + chave(2) + u"|103|Lote recebido|RECEBIDA|0||||8402|1|"_qs);
         },
         u"P"_qs, u"não respondeu ao cancelamento (Rejeicao: Duplicidade de evento"_qs, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp ran once for the whole test, so the loop itself has to bring the note back to A
        // before each case.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL,"
                " xml_cancelamento = NULL WHERE id_nota_fiscal = 2"_qs);
        executa(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"_qs);
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        // Between pointing the settings at the new gateway and pressing the button: the faults
        // apply to the next request, so nothing may ask the gateway in between.
        c.prepara(g);
        log.clear();
        cancela({2});
        EXPECT_EQ(nota(2), c.situacao);
        // An empty `noLog` is contained in any text, so the cases that leave it out do not check
        // the log.
        EXPECT_TRUE(log.join(u'\n').contains(c.noLog)) << log.join(u'\n').toStdString();
        if (c.situacao == u"C"_qs) {
            // Holds for each way of reaching C, including the case whose consult failed: even
            // there the row must have a protocol and a date, and the package one call.
            EXPECT_TRUE(nota(2, u"numero_protocolo_cancelamento"_qs).startsWith(u"1352699"_qs));
            EXPECT_NE(nota(2, u"data_cancelamento"_qs), QString());
            EXPECT_EQ(chamadas(2), 1);
        }
        // While the outcome is open the ERP has not been told; the call belongs to the moment the
        // note becomes C.
        if (c.situacao == u"P"_qs) {
            EXPECT_EQ(chamadas(2), 0);
        }
        if (!c.aposResolve.isEmpty()) {
            // Opens a second window on the same gateway, as a clerk would do later.
            pressiona({2}, &TF_eDoc::btnResolve);
            EXPECT_EQ(nota(2), c.aposResolve);
            EXPECT_TRUE(nota(2, u"numero_protocolo_cancelamento"_qs).startsWith(u"1352699"_qs));
            EXPECT_TRUE(nota(2, u"xml_cancelamento"_qs).startsWith(u"<procCancNFe"_qs));
            // Exactly one call in total: the cancellation that failed to conclude left none and
            // the resolve made one.
            EXPECT_EQ(chamadas(2), 1);
        }
    }
    apontaGateway(gateway.port());
}

// The gateway cancels and a proxy answers 504 with a page naming an
// exception: the note stays P with the clerk's justification kept, and the
// resolve (another window, nothing typed) records the cancellation with it;
// its green line names the note.
TEST_F(CancelamentoNFeTeste, CancelamentoIncertoResolvidoGuardaAJustificativaDigitada)
{
    const QString digitada = u"Nota emitida com o preço errado"_qs;
    // The next cancellation is carried out at the gateway but answered by the proxy's page; the
    // failing consult on the next line removes the second source of truth.
    gateway.falhaNaProxima(u"nfe/cancela"_qs, StandInGateway::Falha::Proxy504Excecao);
    gateway.falhaNaProxima(u"nfe/consulta"_qs, StandInGateway::Falha::Proxy504);
    cancela({2}, {digitada});
    // The rest of the test is about resolving a note in P, so it stops here when the note ended
    // otherwise.
    ASSERT_EQ(nota(2), u"P"_qs);
    EXPECT_EQ(nota(2, u"justificativa_cancelamento"_qs), digitada);
    // Shows that P stands for a lost reply and not for a cancellation that never happened.
    EXPECT_EQ(gateway.situacaoDe(chave(2)), u"CANCELADA"_qs);

    log.clear();
    pressiona({2}, &TF_eDoc::btnResolve);
    EXPECT_EQ(nota(2), u"C"_qs);
    EXPECT_EQ(chamadas(2), 1);
    // The package gets the justification too. The resolve's window was given none, so the text
    // must have come from the note's row.
    EXPECT_TRUE(valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = 2"_qs)
                    .contains(digitada));
    EXPECT_EQ(nota(2, u"justificativa_cancelamento"_qs), digitada);
    const QString numero = nota(2, u"numero_documento"_qs);
    EXPECT_TRUE(log.join(u'\n').contains(u"NFe: "_qs + numero + u" : "_qs)) << log.join(u'\n').toStdString();
}

// A refused cancellation whose consult answers another key's line: the note
// stays P (the line is never applied to it), never C nor A on that line.
TEST_F(CancelamentoNFeTeste, RecusaComConsultaDeOutraChaveFicaEmProcessamento)
{
    // The same refusal that elsewhere brings the note back to A. The one difference is whose line
    // the consult returns, which shows that the way back to A needs a consult about this very key.
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"501"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"_qs;
    gateway.roteiro(chave(2), recusa);
    gateway.falhaNaProxima(u"nfe/consulta"_qs, StandInGateway::Falha::OutraChave);
    cancela({2});
    EXPECT_EQ(nota(2), u"P"_qs);
    EXPECT_EQ(chamadas(2), 0);
    // The progress must say why the note stayed in P, or the clerk would see a refusal with no
    // result.
    EXPECT_TRUE(log.join(u'\n').contains(u"de outra chave"_qs)) << log.join(u'\n').toStdString();
}

// The database fails after the gateway accepted: the note stays P with the
// message naming the protocol, and the resolve writes it cancelled.
TEST_F(CancelamentoNFeTeste, AceitoEAGravacaoFalhaFicaEmProcessamento)
{
    // The trigger raises for situacao 'C' alone, so the earlier step to P is still written and
    // just the final one fails.
    testsupport::execAdmin(R"(
CREATE FUNCTION kavro_nfe.teste_recusa_cancelada() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.situacao = 'C' THEN
        RAISE EXCEPTION 'gravação recusada pelo teste';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER teste_recusa_cancelada BEFORE UPDATE ON kavro_nfe.nota_fiscal
    FOR EACH ROW EXECUTE FUNCTION kavro_nfe.teste_recusa_cancelada())");
    const QStringList avisos = cancela({2});
    // Removed before the checks and, above all, before the resolve, which has to be able to write
    // the C that was refused.
    testsupport::execAdmin("DROP TRIGGER teste_recusa_cancelada ON kavro_nfe.nota_fiscal;"
                           " DROP FUNCTION kavro_nfe.teste_recusa_cancelada()");
    EXPECT_EQ(nota(2), u"P"_qs);
    // The package call is not kept when the note's own update fails: both are there after the
    // resolve or neither is.
    EXPECT_EQ(chamadas(2), 0);
    // The gateway has already accepted, so the protocol must reach the clerk even though it could
    // not be stored.
    EXPECT_TRUE(log.join(u'\n').contains(u"o Manager e-Doc aceitou o cancelamento (protocolo 1352699"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(u"gravação recusada pelo teste"_qs)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(u"Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em vermelho no "
                                "campo \"Progresso\" !"_qs));
    pressiona({2}, &TF_eDoc::btnResolve);
    EXPECT_EQ(nota(2), u"C"_qs);
    EXPECT_EQ(chamadas(2), 1);
}

TEST_F(CancelamentoNFeTeste, JustificativaDe14Recusada15AceitaEEnviadaComoTexto)
{
    // 5 letters, a space, "&CNPJ=" and 3 digits make 15 characters; the version with two digits
    // has 14. The & and = are there on purpose: sent unencoded, they would start a new form field.
    const QString quinze = u"Preço &CNPJ=999"_qs;
    ASSERT_EQ(quinze.size(), 15);
    const QStringList avisos = cancela({2}, {u"Preço &CNPJ=99"_qs, quinze});
    // Shown once for two attempts, so the text of 14 was refused and the one of 15 was accepted.
    EXPECT_EQ(avisos.count(u"A justificativa deve conter mais de 15 caracteres!"_qs), 1) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(nota(2), u"C"_qs);
    const auto pedidos = cancelamentos();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].value(u"chavenota"_qs), chave(2));
    EXPECT_EQ(pedidos[0].value(u"justificativa"_qs), quinze);
    // Still the company's own number: the "&CNPJ=999" inside the justification was not taken as a
    // field.
    EXPECT_EQ(pedidos[0].value(u"cnpj"_qs), u"11222333000181"_qs);
    EXPECT_EQ(pedidos[0].value(u"grupo"_qs), Grupo);
}

TEST_F(CancelamentoNFeTeste, JanelaDeixadaComSairNaoCancela)
{
    // Builds its own callback because `pressiona` confirms the cancellation window, and this test
    // has to leave it by the other button.
    TF_eDoc *w = novaJanela();
    listaRomaneio(842);
    janela = [&](Form *f) {
        if (auto *c = dynamic_cast<TF_eDocCancelamento *>(f)) {
            // Long enough to be accepted, so the button used to leave is the one reason nothing is
            // cancelled.
            c->MemoJustificativaCancelamento->SetText(u"Justificativa suficiente"_qs);
            c->SpeedButton3->Click();
            return ModalResult::Cancel;
        }
        if (f != w)
            return ModalResult::Cancel;
        // Sends child windows back to the callback, answers Yes to confirmations and OK to the
        // rest, so the question before the window does not end the run early.
        ScopedModalHook sim([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return janela(r.window);
            return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        });
        w->btnCancela->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    // Read from the window itself, which is why this test does not free it first.
    EXPECT_FALSE(w->vDadosCancelamento.confirmado);
    EXPECT_EQ(nota(2), u"A"_qs);
    EXPECT_TRUE(cancelamentos().isEmpty());
}

// On the NFS-e tab an accepted reply cancels the note whatever the consult
// still says; a refused one is decided by the consult by its integration id.
TEST_F(CancelamentoNFeTeste, NFSeCanceladaPeloAceiteOuPelaConsulta)
{
    // The refused pass comes first and ends in A, the accepted one ends in C. In both the consult
    // goes on saying the note is not cancelled, so the difference comes from the reply to the
    // cancellation.
    for (const bool cancela : {false, true}) {
        TF_eDoc *w = novaJanela();
        // The window is not opened through the shipping list here, so the client has to be
        // configured by hand before it can send anything.
        w->cliente.configurarParametrosEdoc(1);
        w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetNFSe), true);
        w->PageControl1->SetActivePage(w->TabSheetNFSe);
        // The calls below are the same for NF-e and NFS-e; the active tab makes this an NFS-e, and
        // without it the test would check the wrong document.
        ASSERT_TRUE(w->abaNFSeAtiva());
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 2"_qs);
        StandInGateway::Roteiro r;
        r.nfseNaoCancelaNaConsulta = true;
        // Refused with a code while the gateway holds it authorised.
        if (!cancela) {
            r.cstatCancelamento = u"539"_qs;
            r.motivoCancelamento = u"Rejeicao: NFS-e com pendencias na prefeitura"_qs;
        }
        // Scripts and stored documents of an NFS-e go by the integration id, here "2", and not by
        // the access key.
        gateway.roteiro(u"2"_qs, r);
        gateway.guardaDocumentoAutorizado(u"nfse"_qs, u"2"_qs);
        // Takes the place of the cancellation window: it hands over justification, motive D, no
        // reception or destination and the confirmation.
        w->dadosCancelamento(u"Serviço não prestado"_qs, u"D"_qs, 0, 0, 0, true);
        w->cancelarNFe(chave(2), 2);
        EXPECT_EQ(nota(2), cancela ? u"C"_qs : u"A"_qs) << cancela;
        // For the NFS-e no cancellation XML is stored, whether it was cancelled or not.
        EXPECT_EQ(nota(2, u"coalesce(xml_cancelamento, '-')"_qs), u"-"_qs);
        QStringList linhas;
        for (QTextBlock b = w->RichProgresso->document()->begin(); b.isValid(); b = b.next())
            linhas << b.text();
        // The success line must appear in the accepted pass and be absent from the refused one.
        EXPECT_EQ(linhas.contains(u"Cancelamento de NFSe feito com sucesso!"_qs), cancela) << linhas.join(u'\n').toStdString();
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
    bool consultou = false;
    for (const StandInRequest &r : gateway.requests())
        consultou |= r.path.toLower().endsWith("/nfse/consulta") && r.query.contains("idintegracao%3D2");
    EXPECT_TRUE(consultou);
}

// The gateway cancels the NFS-e, the connection is cut and its consult
// answers an empty body: P, never A (with the consult's answer the
// lifecycle's table ends it C).
TEST_F(CancelamentoNFeTeste, NFSeSemRespostaFicaEmProcessamento)
{
    TF_eDoc *w = novaJanela();
    w->cliente.configurarParametrosEdoc(1);
    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetNFSe), true);
    w->PageControl1->SetActivePage(w->TabSheetNFSe);
    // Set by hand for the same reason as the client: no list was opened that would have filled it.
    w->Q_ParametrosVendas->ParamByName(u"codigo_empresa"_qs).SetAsInteger(1);
    gateway.guardaDocumentoAutorizado(u"nfse"_qs, u"2"_qs);
    // Two faults in a row, the cut for the cancellation and an empty reply for the consult, so
    // nothing is left to tell the outcome.
    gateway.falhaNaProxima(u"nfse/cancela"_qs, Corte());
    gateway.falhaNaProxima(u"nfse/consulta"_qs, StandInGateway::Falha::Vazio200);
    w->dadosCancelamento(u"Serviço não prestado"_qs, u"D"_qs, 0, 0, 0, true);
    // Called directly and not by a button, so the exception comes out to the test, which also has
    // to fail when none is raised.
    try {
        w->cancelarNFe(chave(2), 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"NFSe 8402: o Manager e-Doc não respondeu ao cancelamento"_qs)) << e.message().toStdString();
    }
    // P is already in the database when the exception arrives, so an interrupted run leaves the
    // note where a resolve can pick it up.
    EXPECT_EQ(nota(2), u"P"_qs);
    EXPECT_EQ(chamadas(2), 0);
}

// The database cancellation: an empty justification takes the default, and
// no reception or destination anywhere binds both as null.
TEST_F(CancelamentoNFeTeste, CancelamentoNoBancoJustificativaPadraoEBindsNulos)
{
    DadosCancelamento dados;
    dados.reimprime = 1;
    dados.motivo = u"D"_qs;
    // The test owns the transaction: it reads the recorded call inside it and rolls back, so note
    // 2 is unchanged for the second half.
    db->StartTransaction();
    cancelarNFeBanco(2, DateTime::fromDateTime(2026, 12, 18, 9, 30, 0), dados, LinhaCancelamento());
    const QString argumentos =
        valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = 2"_qs);
    db->Rollback();
    // The default is written back into the caller's data, not just sent to the package.
    EXPECT_EQ(dados.justificativa, u"Erro na Digitação da Nota Fiscal"_qs);
    // Argument order: reprint flag, justification, date, motive, reception, destination, user. A
    // zero reception or destination arrives as null.
    EXPECT_EQ(argumentos, u"1|Erro na Digitação da Nota Fiscal|18/12/2026 09:30:00|D|null|null|ANA"_qs);
    // Row values 5 and 9 compete with reception 3 of the general data; the row's win, so the call
    // ends in 5|9.
    LinhaCancelamento linha{5, 9, true};
    dados.id_recepcao_produto = 3;
    db->StartTransaction();
    cancelarNFeBanco(2, DateTime::fromDateTime(2026, 12, 18, 9, 30, 0), dados, linha);
    const QString porLinha =
        valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = 2"_qs);
    db->Rollback();
    EXPECT_TRUE(porLinha.endsWith(u"|D|5|9|ANA"_qs)) << porLinha.toStdString();
}

// The XML of the selected authorised notes saved as key + ".xml" in the
// folder chosen; a denied note refuses the whole export naming it.
TEST_F(CancelamentoNFeTeste, ExportaXmlDasNotasAutorizadas)
{
    QTemporaryDir dir;
    // The folder dialog is answered with this path, so it must be set before the button is
    // pressed.
    pasta = dir.path();
    // The manager fetches the XML from the gateway, which therefore has to hold both documents
    // first.
    for (int id : {2, 840005})
        gateway.guardaDocumentoAutorizado(u"nfe"_qs, chave(id));
    pressiona({2, 840005}, &TF_eDoc::btnExporta);
    for (int id : {2, 840005}) {
        QFile f(QDir(pasta).filePath(chave(id) + u".xml"_qs));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << id;
        EXPECT_TRUE(f.readAll().contains(chave(id).toUtf8())) << id;
    }
    EXPECT_TRUE(log.contains(u"Xml gerado com Sucesso no caminho: "_qs + pasta)) << log.join(u'\n').toStdString();

    // One ticked note that may not be exported is enough to stop the other, still authorised one
    // as well.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = 840005"_qs);
    // A second folder, so that finding it empty proves the refused run wrote nothing; the first
    // one still holds two files.
    QTemporaryDir outra;
    pasta = outra.path();
    const QStringList avisos = pressiona({2, 840005}, &TF_eDoc::btnExporta);
    EXPECT_TRUE(avisos.contains(u"A(s) nota(s) 8405 selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de "
                                "notas fiscais Autorizadas ou Canceladas! "_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(pasta).isEmpty());
}

// NFS-e: the address the gateway answers is downloaded as number + ".xml".
TEST_F(CancelamentoNFeTeste, ExportaXmlNFSePeloEnderecoDoGateway)
{
    QTemporaryDir dir;
    TF_eDoc *w = novaJanela();
    w->cliente.configurarParametrosEdoc(1);
    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetNFSe), true);
    w->PageControl1->SetActivePage(w->TabSheetNFSe);
    // The same call as for an NF-e, with the NFS-e tab active. The file is then named by number,
    // 8402, and not by the key passed here.
    w->exportarXmlNFe(chave(2), dir.path(), 2);
    QFile f(QDir(dir.path()).filePath(u"8402.xml"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse><Numero>8402</Numero><Discriminacao>Serviço de análise"
              "</Discriminacao></CompNfse>"_qs);
    // The export's parameters are one text of name=value lines, which the decoder returns as the
    // name of its first pair. It is split at the line breaks and then at the first =, so a value
    // may hold further ones.
    QMap<QString, QString> campos;
    for (const StandInRequest &r : gateway.requests())
        if (r.path.toLower().endsWith("/nfse/exportaxml"))
            for (const QString &linha : StandInGateway::DecodificaFormulario(r.body).value(0).first.split(u"\r\n"_qs, Qt::SkipEmptyParts))
                campos.insert(linha.section(u'=', 0, 0), linha.section(u'=', 1));
    // First and last number are equal, so the range asked for is this single note.
    EXPECT_EQ(campos.value(u"NInicial"_qs), u"8402"_qs);
    EXPECT_EQ(campos.value(u"NFinal"_qs), u"8402"_qs);
    EXPECT_EQ(campos.value(u"DtInicial"_qs), u"16/12/2026"_qs);
    EXPECT_EQ(campos.value(u"Tipo"_qs), u"EMISSAO"_qs);
    EXPECT_EQ(campos.value(u"CNPJ"_qs), u"11222333000181"_qs);
}

// One request per "FA" address, "OK," removed from the logged reply; a
// recipient without such an address gets the red line and no request.
TEST_F(CancelamentoNFeTeste, ReenviaEmailSoParaEnderecosDeFaturamento)
{
    // Without the boletos' e-mail, whose question would clear the log.
    executa(u"UPDATE kavro_fin.parametros SET enviar_email_boleto = 0 WHERE codigo_empresa = 1"_qs);
    // Gives the second note a recipient without an invoicing address; the first keeps one that has
    // it, so a single run shows both outcomes.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET id_entidade_dest = 6451 WHERE id_nota_fiscal = 840005"_qs);
    pressiona({2, 840005}, &TF_eDoc::btnReenvia);
    // Put back before the checks, because a failing ASSERT would leave the test early.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET id_entidade_dest = 7051 WHERE id_nota_fiscal = 840005"_qs);
    QStringList destinatarios;
    for (const StandInRequest &r : gateway.requests())
        if (r.path.toLower().endsWith("/nfe/email"))
            destinatarios << StandInGateway::DecodificaFormulario(r.body).value(0).first;
    // One request for two notes: the missing address stopped its own note and not the other.
    ASSERT_EQ(destinatarios.size(), 1);
    EXPECT_TRUE(destinatarios[0].startsWith(u"EmailDestinatario=faturamento@paulistagraos.com.br\r\nChaveNota="_qs + chave(2) + u"\r\n"_qs))
        << destinatarios[0].toStdString();
    EXPECT_TRUE(destinatarios[0].contains(u"\r\nAssunto=NOTA FISCAL ELETRÔNICA : 8402\r\n"_qs));
    EXPECT_FALSE(destinatarios[0].contains(u"EmailCC"_qs));
    // The names come from the database, so the expected lines follow the demo data instead of
    // repeating it.
    const QString nome = valor(u"SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 7051"_qs);
    EXPECT_TRUE(log.contains(u"Email enviado com sucesso! Nota: 8402 ! Destinatário :"_qs + nome)) << log.join(u'\n').toStdString();
    const QString semEmail = valor(u"SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 6451"_qs);
    EXPECT_TRUE(log.contains(u"Não  existe email cadastrado para destinatário: "_qs + semEmail + u", nota :8405"_qs))
        << log.join(u'\n').toStdString();
}

// A company that e-mails its boletos is asked about them also when the
// clerk declines the notes' e-mail.
TEST_F(CancelamentoNFeTeste, ReenvioPerguntaDosBoletosMesmoSemONFe)
{
    executa(u"UPDATE kavro_fin.parametros SET enviar_email_boleto = 1 WHERE codigo_empresa = 1"_qs);
    const QStringList avisos = pressiona({2}, &TF_eDoc::btnReenvia, {}, ModalResult::No);
    // Compares the whole list, so it also proves the order of the questions and that no other
    // message was shown.
    EXPECT_EQ(avisos, (QStringList{u"Deseja reenviar o email da nota Fiscal eletrônica?"_qs,
                                   u"Deseja reenviar o email dos boletos das nota Fiscal eletrônica?"_qs}));
    for (const StandInRequest &r : gateway.requests())
        EXPECT_FALSE(r.path.toLower().endsWith("/nfe/email"));
}

// Undo of an invoicing: an authorised note without a billed order refuses
// the whole selection before anything changes; notes in editing go.
TEST_F(CancelamentoNFeTeste, DesfazerFaturamento)
{
    executa(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'desfazer_faturamento'"_qs);
    // Note 840005 is in editing and may be undone; note 2 stays authorised without a billed order
    // and is the one that blocks.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 840005"_qs);
    const QStringList avisos = pressiona({2, 840005}, &TF_eDoc::btnDesfazer);
    EXPECT_TRUE(avisos.contains(u"Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!"_qs))
        << avisos.join(u'\n').toStdString();
    // The refusal comes before the question, so the clerk is never asked to confirm something that
    // will not be done.
    EXPECT_FALSE(avisos.contains(u"Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?"_qs));
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'desfazer_faturamento'"_qs), u"0"_qs);

    // With a billed order the authorised note is acceptable too, and the same selection now
    // passes.
    executa(u"UPDATE kavro_mat.nota_saida SET sequencial_pedido_faturado = 840002 WHERE sequencial_nota_saida = 840002"_qs);
    const QStringList aceitos = pressiona({2, 840005}, &TF_eDoc::btnDesfazer);
    executa(u"UPDATE kavro_mat.nota_saida SET sequencial_pedido_faturado = NULL WHERE sequencial_nota_saida = 840002"_qs);
    EXPECT_TRUE(aceitos.contains(u"Processamento Concluído!"_qs)) << aceitos.join(u'\n').toStdString();
    // Joined in a fixed order, so one comparison proves two calls, each with the shipping list and
    // the nota_saida key: 842|840002 for note 2 and 842|840005.
    EXPECT_EQ(valor(u"SELECT string_agg(argumentos, ',' ORDER BY argumentos) FROM kavro_nfe.chamada_pacote_nfe"
                    " WHERE rotina = 'desfazer_faturamento'"_qs),
              u"842|840002,842|840005"_qs);
}

// Observations: one note written at once; several answered No change
// nothing; a cancelled note is read-only.
TEST_F(CancelamentoNFeTeste, Observacoes)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal IN (2, 840005)"_qs);
    // A known starting text in both rows, so a row that was left alone can be told from one that
    // was emptied.
    executa(u"UPDATE kavro_mat.nota_saida SET observacoes_corpo = 'antes' WHERE sequencial_nota_saida IN (840002, 840005)"_qs);
    observacao = u"Entregar pela manhã\nportão 2"_qs;
    QStringList avisos = pressiona({2}, &TF_eDoc::btnObservacoesRomaneio);
    // The editor's single \n is stored as \r\n.
    EXPECT_EQ(valor(u"SELECT observacoes_corpo FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 840002"_qs),
              u"Entregar pela manhã\r\nportão 2"_qs);
    // A single note is written without any question.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    observacao = u"Para as duas"_qs;
    avisos = pressiona({2, 840005}, &TF_eDoc::btnObservacoesRomaneio, {}, ModalResult::No);
    EXPECT_TRUE(avisos.contains(u"Atenção! Existe mais de uma NFe selecionada. Esta observação será aplicada em todas NFe´s "
                                "selecionadas.\rCofirma a operação?"_qs))
        << avisos.join(u'\n').toStdString();
    // After the No, the first row still has the text of the step before and the second its
    // starting one.
    EXPECT_EQ(valor(u"SELECT string_agg(observacoes_corpo, '|' ORDER BY sequencial_nota_saida) FROM kavro_mat.nota_saida"
                    " WHERE sequencial_nota_saida IN (840002, 840005)"_qs),
              u"Entregar pela manhã\r\nportão 2|antes"_qs);

    avisos = pressiona({2, 840005}, &TF_eDoc::btnObservacoesRomaneio);
    EXPECT_EQ(valor(u"SELECT string_agg(observacoes_corpo, '|' ORDER BY sequencial_nota_saida) FROM kavro_mat.nota_saida"
                    " WHERE sequencial_nota_saida IN (840002, 840005)"_qs),
              u"Para as duas|Para as duas"_qs);

    // The note is cancelled directly in the table, since only its situation matters for how the
    // window opens.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'C' WHERE id_nota_fiscal = 2"_qs);
    observacao = u"não vai"_qs;
    pressiona({2}, &TF_eDoc::btnObservacoesRomaneio);
    EXPECT_TRUE(somenteLeitura);
    EXPECT_EQ(valor(u"SELECT observacoes_corpo FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 840002"_qs), u"Para as duas"_qs);
    // These rows belong to the shared demo data, and TearDown does not reset this column.
    executa(u"UPDATE kavro_mat.nota_saida SET observacoes_corpo = NULL WHERE sequencial_nota_saida IN (840002, 840005)"_qs);
}

// The CT-e twin: CT-e 840101 (authorised), 840102 (a receivable received),
// 840103 (a category issued outside the system) of db/840.
class CancelamentoCTeTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        executa(u"UPDATE kavro_fis.cte SET situacao = 'A', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL,"
                " xml_cancelamento = NULL, justificativa_cancelamento = NULL WHERE id_cte IN (840101, 840102, 840103)"_qs);
        // Removes all recorded routines of these CT-e, not just cancellations.
        executa(u"DELETE FROM kavro_fis.chamada_pacote_cte WHERE id_cte IN (840101, 840102, 840103)"_qs);
    }

    QString cte(int id, const QString &colunas = u"situacao"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_fis.cte WHERE id_cte = %2"_qs.arg(colunas).arg(id));
    }
    int chamadas(int id)
    {
        return valor(u"SELECT count(*) FROM kavro_fis.chamada_pacote_cte WHERE rotina = 'cancelar_cte' AND id_cte = %1"_qs.arg(id)).toInt();
    }

    // The CT-e tab on `id` ticked, "Cancela", Yes, the justification and OK.
    QStringList cancela(int id)
    {
        QStringList avisos;
        // The CT-e tab takes its documents from IN-list 15. It is emptied first, so ids left by an
        // earlier call are not cancelled along with this one.
        ExcluiClausulaIn(15);
        InsereClausulaIn(15, Variant(id));
        TF_eDoc *w = novaJanela();
        janela = [&](Form *f) {
            if (auto *c = dynamic_cast<TF_eDocCancelamento *>(f)) {
                c->MemoJustificativaCancelamento->SetText(u"Frete lançado em duplicidade"_qs);
                // Pressed once: the fixed justification is longer than the 15 characters required.
                c->B_Sair->Click();
                return ModalResult::OK;
            }
            if (f != w)
                return ModalResult::Cancel;
            // Ticks every row, which is right because the list was filled with this one id.
            for (w->Q_Cte->First(); !w->Q_Cte->Eof(); w->Q_Cte->Next()) {
                w->Q_Cte->Edit();
                w->Q_Cte->FieldByName(u"sel"_qs).SetAsInteger(1);
                w->Q_Cte->Post();
            }
            ScopedModalHook respostas([&](ModalRequest &r) {
                if (r.kind == ModalRequest::Kind::Window)
                    return janela(r.window);
                avisos << r.text;
                // The buttons are a set of flags: a box that offers Yes is a question and gets
                // Yes, any other is a notice and gets OK.
                return (r.buttons & mbYes) ? ModalResult::Yes : ModalResult::OK;
            });
            w->btnCancela->Click();
            for (QTextBlock b = w->RichProgresso->document()->begin(); b.isValid(); b = b.next())
                log << b.text();
            return ModalResult::Cancel;
        };
        w->gerenciarCTe();
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
        return avisos;
    }

    // Names the document in the suffix, so a cancellation sent to another route would not be
    // counted.
    QList<QMap<QString, QString>> cancelamentos() const { return pedidosCancelamento(gateway, "/cte/cancela"); }

    QStringList log;

public:
    // For the lifecycle's table (CenarioCTe).
    void executaSql(const QString &sql) { executa(sql); }
    QString cteDe(int id, const QString &coluna) { return cte(id, coluna); }
    void cancelaCTe(int id) { cancela(id); }
};

// The CT-e's cancellation in the lifecycle's table: each fault of the
// stand-in, through the manager's button, ends as the gateway holds the
// CT-e or in processing.
class CenarioCTe : public ciclo_edoc::CenarioCiclo
{
public:
    explicit CenarioCTe(CancelamentoCTeTeste &t) : t_(t) {}
    QString nome() const override { return u"CTe"_qs; }
    QString pasta() const override { return u"cte"_qs; }
    bool tem(ciclo_edoc::Acao acao) const override { return acao == ciclo_edoc::Acao::Cancelamento; }
    // The action is not looked at, since `tem` admits cancellation alone and the CT-e therefore
    // starts as A in each case.
    int prepara(ciclo_edoc::Acao, ciclo_edoc::Guardado guardado, StandInGateway &gateway) override
    {
        t_.executaSql(u"UPDATE kavro_fis.cte SET situacao = 'A', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL,"
                      " xml_cancelamento = NULL, justificativa_cancelamento = NULL, usuario_cancelamento = NULL WHERE id_cte = 840101"_qs);
        // Stored under the key from the CT-e's own row, so the manager's request finds it.
        if (guardado == ciclo_edoc::Guardado::Autorizado)
            gateway.guardaDocumentoAutorizado(u"cte"_qs, chave(840101));
        return 840101;
    }
    QString chave(int id) override { return t_.cteDe(id, u"chave_acesso"_qs); }
    QString situacao(int id) override { return t_.cteDe(id, u"situacao"_qs); }
    void executa(ciclo_edoc::Acao, int id) override { t_.cancelaCTe(id); }

private:
    CancelamentoCTeTeste &t_;
};

TEST_F(CancelamentoCTeTeste, CicloContraCadaRespostaDoGateway)
{
    CenarioCTe cenario(*this);
    for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns()) {
        // The common table also holds sends, consults and other actions, which this scenario
        // cannot carry out.
        if (caso.acao != ciclo_edoc::Acao::Cancelamento)
            continue;
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        ciclo_edoc::ConfereCaso(cenario, g, caso);
        // Cancelled: with the clerk's justification and the ERP's cancellation once.
        if (cenario.situacao(840101) == u"C"_qs) {
            EXPECT_EQ(cte(840101, u"justificativa_cancelamento"_qs), u"Frete lançado em duplicidade"_qs) << caso.nome().toStdString();
            EXPECT_EQ(chamadas(840101), 1) << caso.nome().toStdString();
        }
        // `prepara` resets the CT-e but not its recorded calls; without this the next cancelled
        // case would count 2.
        executa(u"DELETE FROM kavro_fis.chamada_pacote_cte WHERE id_cte = 840101"_qs);
    }
    apontaGateway(gateway.port());
}

TEST_F(CancelamentoCTeTeste, Aceito135)
{
    cancela(840101);
    EXPECT_EQ(cte(840101), u"C"_qs);
    EXPECT_EQ(chamadas(840101), 1);
    EXPECT_TRUE(cte(840101, u"numero_protocolo_cancelamento"_qs).startsWith(u"1352699"_qs));
    EXPECT_EQ(cte(840101, u"justificativa_cancelamento"_qs), u"Frete lançado em duplicidade"_qs);
    // The CT-e's XML is checked for its event element, where the NF-e's is checked for
    // procCancNFe.
    EXPECT_TRUE(cte(840101, u"xml_cancelamento"_qs).contains(u"procEventoCTe"_qs));
    const auto pedidos = cancelamentos();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].value(u"chavenota"_qs), cte(840101, u"chave_acesso"_qs));
    EXPECT_EQ(pedidos[0].value(u"justificativa"_qs), u"Frete lançado em duplicidade"_qs);
    // The CT-e request carries the time zone as well as the fields it shares with the NF-e's.
    EXPECT_EQ(pedidos[0].value(u"fuso"_qs), u"-03:00"_qs);
    EXPECT_EQ(pedidos[0].value(u"cnpj"_qs), u"45987654000110"_qs);
}

TEST_F(CancelamentoCTeTeste, OutroCodigoDesfeitoEAutorizado)
{
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"220"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao"_qs;
    gateway.roteiro(cte(840101, u"chave_acesso"_qs), recusa);
    cancela(840101);
    // A rejection code with a consult that still says authorised: the CT-e returns to A without a
    // protocol or a package call.
    EXPECT_EQ(cte(840101), u"A"_qs);
    EXPECT_EQ(chamadas(840101), 0);
    EXPECT_EQ(cte(840101, u"coalesce(numero_protocolo_cancelamento, '-')"_qs), u"-"_qs);
    EXPECT_TRUE(log.contains(u"Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao"_qs)) << log.join(u'\n').toStdString();
}

// The gateway cancels and a front proxy answers 504 (plain or with a page
// naming java.net.SocketTimeoutException), an empty or an HTML 200, or
// cuts the connection: never the gateway's refusal; its consult says
// CANCELADA, so the CT-e ends C with the ERP's cancellation once. The consult
// failing too leaves it P (never A), told with the NF-e's progress lines.
// Accepted and the follow-up consult fails: C with its protocol.
TEST_F(CancelamentoCTeTeste, DesfechosIncertosTerminamComoOGatewayGuardaOuEmProcessamento)
{
    // `operacao` names the request whose next reply is replaced by `falha`; `consultaFalha` breaks
    // the follow-up consult too. `protocolo` tells whether a cancellation protocol must be in the
    // row at the end.
    struct Caso {
        const char *operacao;
        StandInReply falha;
        bool consultaFalha;
        QString situacao;
        QString noLog;
        bool protocolo;
    };
    // When the acceptance is lost and the consult decides, the CT-e is C without a protocol. In
    // the last case the acceptance arrived and just the consult failed, so the protocol is there.
    const Caso casos[] = {
        {"cte/cancela", Proxy504(), false, u"C"_qs, u"Evento registrado e vinculado a NF-e"_qs, false},
        {"cte/cancela", Corte(), false, u"C"_qs, u"Evento registrado e vinculado a NF-e"_qs, false},
        {"cte/cancela",
         StandInReply::text(504, "<html><body>504 Gateway Time-out<pre>java.net.SocketTimeoutException: Read timed out</pre></body></html>",
                            "text/html"),
         false, u"C"_qs, u"Evento registrado e vinculado a NF-e"_qs, false},
        {"cte/cancela", StandInReply::text(200, ""), false, u"C"_qs, u"Evento registrado e vinculado a NF-e"_qs, false},
        {"cte/cancela", StandInReply::text(200, "<!DOCTYPE html><html><body>Portal</body></html>", "text/html"), false, u"C"_qs,
         u"Evento registrado e vinculado a NF-e"_qs, false},
        {"cte/cancela", Proxy504(), true, u"P"_qs, u"CTe 8411: o Manager e-Doc não respondeu ao cancelamento (Erro HTTP 504"_qs, false},
        {"cte/cancela", Corte(), true, u"P"_qs, u"não respondeu ao cancelamento"_qs, false},
        {"cte/consulta", Proxy504(), false, u"C"_qs, u"não foram obtidos do Manager e-Doc"_qs, true},
    };
    for (const Caso &c : casos) {
        // The operation alone does not tell the cases apart, so the trace adds the HTTP status and
        // the failing consult.
        SCOPED_TRACE(c.operacao + std::to_string(c.falha.status) + (c.consultaFalha ? " e a consulta falha" : ""));
        executa(u"UPDATE kavro_fis.cte SET situacao = 'A', numero_protocolo_cancelamento = NULL WHERE id_cte = 840101"_qs);
        executa(u"DELETE FROM kavro_fis.chamada_pacote_cte WHERE id_cte = 840101"_qs);
        StandInGateway g{{Grupo, Usuario, Senha}};
        apontaGateway(g.port());
        g.falhaNaProxima(QString::fromLatin1(c.operacao), c.falha);
        // An empty reply with status 200: a success by its status, yet it must not be read as an
        // answer.
        if (c.consultaFalha)
            g.falhaNaProxima(u"cte/consulta"_qs, StandInGateway::Falha::Vazio200);
        log.clear();
        cancela(840101);
        // True in each case, also for those that end in P: the faults change the reply and not
        // what the gateway did.
        EXPECT_EQ(g.situacaoDe(cte(840101, u"chave_acesso"_qs)), u"CANCELADA"_qs);
        EXPECT_EQ(cte(840101), c.situacao);
        EXPECT_EQ(chamadas(840101), c.situacao == u"C"_qs ? 1 : 0);
        // The cast turns the boolean into 1 or 0, which can be compared as text.
        EXPECT_EQ(cte(840101, u"(numero_protocolo_cancelamento IS NOT NULL)::int"_qs), c.protocolo ? u"1"_qs : u"0"_qs);
        if (c.situacao == u"C"_qs)
            EXPECT_EQ(cte(840101, u"justificativa_cancelamento"_qs), u"Frete lançado em duplicidade"_qs);
        const QString texto = log.join(u'\n');
        EXPECT_TRUE(texto.contains(c.noLog)) << texto.toStdString();
        // The three steps appear whatever the outcome, since each case got as far as sending the
        // request.
        for (const QString &passo : {u"Configurando Cancelamento..."_qs, u"Carregando dados Cancelamento..."_qs, u"Recebendo Retorno..."_qs})
            EXPECT_TRUE(log.contains(passo)) << texto.toStdString();
    }
    apontaGateway(gateway.port());
}

TEST_F(CancelamentoCTeTeste, TituloRecebidoRecusaEForaDoSistemaSoNoBanco)
{
    const QStringList avisos = cancela(840102);
    EXPECT_TRUE(avisos.contains(u"Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor cancele a "
                                "baixa do Titulo se quiser continuar o Cancelamento!"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_EQ(cte(840102), u"A"_qs);
    EXPECT_TRUE(cancelamentos().isEmpty());

    // This one is C with one package call while the gateway, still without any request, never
    // heard of it.
    cancela(840103);
    EXPECT_EQ(cte(840103), u"C"_qs);
    EXPECT_EQ(chamadas(840103), 1);
    EXPECT_TRUE(cancelamentos().isEmpty());
}

// The box-transfer window as a test drives it: each call recorded, the
// outcomes scripted.
class TransferenciaDeTeste : public TExportacaoProdutosExpedidos
{
public:
    // Static because the manager creates the window itself through the registered factory, so a
    // test never holds the object. The values outlive a test and are reset in the fixture's SetUp.
    static inline QStringList chamadas;
    static inline bool finaliza = true;
    static inline bool desfaz = true;
    void SetarPedidoOrigemDestino(double origem, double destino) override
    {
        // Qt prints a double with six significant digits by default, enough for ids such as
        // 840005; a seven-digit id would come out in exponent form.
        chamadas << u"setar %1>%2"_qs.arg(origem).arg(destino);
        // Tells the caller whether all the boxes went; with false the cancellation would still
        // count as waiting for its transfer.
        vFinalizadaTransferencia = finaliza;
    }
    bool DesfazerTransferenciaPedidoOrigemDestino(double origem, double destino) override
    {
        chamadas << u"desfazer %1>%2"_qs.arg(origem).arg(destino);
        return desfaz;
    }
};

// Leaving the destination edit as the window's exit handler runs it (a
// refusal ends in Abort).
void saiDoDestino(TF_eDocCancelamento &c, const QString &pedido)
{
    // Setting the text does not move the focus, so the exit handler has to be called as well.
    c.edtPedidoDestino->SetText(pedido);
    Application::RunHandler(&c, [&c] { c.edtPedidoDestinoExit(c.edtPedidoDestino); });
}

class JanelaCancelamentoTeste : public CancelamentoNFeTeste
{
protected:
    void SetUp() override
    {
        CancelamentoNFeTeste::SetUp();
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal IN (840005, 840006)"_qs);
        // The parent's SetUp has just put 840005 on list 842, so this must run after it.
        executa(u"UPDATE kavro_mat.nota_saida SET sequencial_romaneio = 840 WHERE sequencial_nota_saida IN (840005, 840006)"_qs);
        RegistraExportacaoProdutosExpedidos([](QWidget *) { return std::make_unique<TransferenciaDeTeste>(); });
        TransferenciaDeTeste::chamadas.clear();
        // A test that ended with desfaz at false would otherwise make the next one's way back
        // fail.
        TransferenciaDeTeste::finaliza = TransferenciaDeTeste::desfaz = true;
    }
    void TearDown() override
    {
        RegistraExportacaoProdutosExpedidos({});
        executa(u"UPDATE kavro_ven.parametros SET exige_recepcao_cancelamento = NULL WHERE codigo_empresa = 1"_qs);
        executa(u"UPDATE kavro_ven.recepcao_produto SET data_encerramento = NULL WHERE id_recepcao_produto = 840006"_qs);
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal IN (840005, 840006)"_qs);
        CancelamentoNFeTeste::TearDown();
    }

    // Shipping list 840 with `ids` ticked, "Cancela" and Yes; `passos`
    // drives the cancellation window. The messages.
    QStringList naJanela(const QList<int> &ids, const std::function<void(TF_eDocCancelamento &)> &passos)
    {
        QStringList avisos;
        TF_eDoc *w = novaJanela();
        listaRomaneio(840);
        janela = [&](Form *f) {
            if (auto *c = dynamic_cast<TF_eDocCancelamento *>(f)) {
                // The test's steps press the buttons themselves; the OK returned next does not
                // stand for a confirmation, which is read from `dados`.
                passos(*c);
                return ModalResult::OK;
            }
            if (f != w)
                return ModalResult::Cancel;
            Query &q = *w->Q_Romaneio;
            for (q.First(); !q.Eof(); q.Next()) {
                q.Edit();
                q.FieldByName(u"sel"_qs).SetAsInteger(ids.contains(q.FieldByName(u"id_nota_fiscal"_qs).AsInteger()) ? 1 : 0);
                q.Post();
            }
            ScopedModalHook respostas([&](ModalRequest &r) {
                if (r.kind == ModalRequest::Kind::Window)
                    return janela(r.window);
                avisos << r.text;
                return (r.buttons & mbYes) ? ModalResult::Yes : ModalResult::OK;
            });
            w->btnCancela->Click();
            // Copied before the window is freed, so the tests can compare what the dialog handed
            // over.
            dados = w->vDadosCancelamento;
            return ModalResult::Cancel;
        };
        w->gerenciarRomaneio();
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
        return avisos;
    }

    DadosCancelamento dados;
};

// One invoice with reader items, "Novo Faturamento": its own order refused as
// the destination (it is no approved order), OK refused until the boxes went, then handed over with
// N and the destination; leaving after a transfer moves the boxes back, and
// when they cannot go back the dialog stays.
TEST_F(JanelaCancelamentoTeste, NovoFaturamentoComTransferencia)
{
    const QStringList avisos = naJanela({840005}, [&](TF_eDocCancelamento &c) {
        // With one invoice the destination is typed in a single field, and the grid with a row per
        // invoice stays hidden.
        EXPECT_FALSE(c.pnlMotivoCancelamento->isHidden());
        EXPECT_FALSE(c.pnlPedidoDestino->isHidden());
        EXPECT_TRUE(c.pnlDocumentosItensLeitor->isHidden());
        c.MemoJustificativaCancelamento->SetText(u"Cliente pediu outro faturamento"_qs);
        c.rdbNovoFaturamento->click();
        EXPECT_TRUE(c.edtPedidoDestino->isEnabled());
        EXPECT_FALSE(c.btnTranferenciaExpedicao->isHidden());
        saiDoDestino(c, u"840005"_qs);
        saiDoDestino(c, u"840007"_qs);
        // The destination is accepted but its boxes have not moved, so OK has to leave the window
        // open.
        c.B_Sair->Click();
        EXPECT_TRUE(c.isVisible() || c.GetModalResult() == ModalResult::None);
        c.btnTranferenciaExpedicao->Click();
        EXPECT_TRUE(c.ckbRealizaTransferencia->Checked());
        c.B_Sair->Click();
    });
    // The invoice's own order is no approved order of a shipping list.
    EXPECT_TRUE(avisos.contains(u"Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não "
                                "está na situação de Aprovado! Por favor, verifique!"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(u"ATENÇÃO!\rNão é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem "
                                "transferidos para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição."_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(u"Transferência Concluída"_qs));
    // A single transfer: the refused destination 840005 never got as far as moving boxes.
    EXPECT_EQ(TransferenciaDeTeste::chamadas, QStringList{u"setar 840005>840007"_qs});
    EXPECT_TRUE(dados.confirmado);
    EXPECT_EQ(dados.motivo, u"N"_qs);
    EXPECT_EQ(dados.sequencial_pedido_destino, 840007);
    EXPECT_EQ(nota(840005), u"C"_qs);
    // Motive N carries a destination and no reception: null comes first and 840007 after it.
    EXPECT_TRUE(valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = 840005"_qs)
                    .endsWith(u"|N|null|840007|ANA"_qs));

    // Leaving after a transfer: moved back; refused: the dialog stays.
    TransferenciaDeTeste::chamadas.clear();
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 840005"_qs);
    naJanela({840005}, [&](TF_eDocCancelamento &c) {
        c.rdbNovoFaturamento->click();
        saiDoDestino(c, u"840007"_qs);
        c.btnTranferenciaExpedicao->Click();
        // Makes the way back fail, so leaving would strand the boxes at order 840007; the dialog
        // therefore must not close.
        TransferenciaDeTeste::desfaz = false;
        c.SpeedButton3->Click();
        EXPECT_TRUE(c.GetModalResult() == ModalResult::None) << "the dialog stays open";
        TransferenciaDeTeste::desfaz = true;
        c.SpeedButton3->Click();
    });
    // The failed attempt and the repeated one are both recorded, with the same pair of orders.
    EXPECT_EQ(TransferenciaDeTeste::chamadas,
              (QStringList{u"setar 840005>840007"_qs, u"desfazer 840005>840007"_qs, u"desfazer 840005>840007"_qs}));
    EXPECT_FALSE(dados.confirmado);
    EXPECT_EQ(nota(840005), u"A"_qs);
}

// Two invoices with reader items and the reception required: the grid, OK
// names the first invoice without a reception, an open reception is refused,
// closed ones pass and each invoice takes its own.
TEST_F(JanelaCancelamentoTeste, DesistenciaComGradePorDocumento)
{
    executa(u"UPDATE kavro_ven.parametros SET exige_recepcao_cancelamento = 1 WHERE codigo_empresa = 1"_qs);
    // An open reception is one without a closing date.
    executa(u"UPDATE kavro_ven.recepcao_produto SET data_encerramento = NULL WHERE id_recepcao_produto = 840006"_qs);
    const QStringList avisos = naJanela({840005, 840006}, [&](TF_eDocCancelamento &c) {
        EXPECT_FALSE(c.pnlDocumentosItensLeitor->isHidden());
        EXPECT_TRUE(c.pnlRecepcaoFisica->isHidden());
        c.MemoJustificativaCancelamento->SetText(u"Cliente desistiu das duas notas"_qs);
        // Pressed with both rows empty: the message names 8405, the first, and stops there.
        c.B_Sair->Click();
        Query &q = *dynamic_cast<Query *>(c.cxGrid2Level1NotasFat->GetDataSet());
        q.Locate(u"id_nota_fiscal"_qs, Variant(840006));
        q.Edit();
        q.FieldByName(u"id_recepcao_produto"_qs).SetAsInteger(840006);
        q.Post();
        // Goes through RunHandler because the check refuses this row, and a refusal ends the
        // handler with an exception.
        Application::RunHandler(&c, [&c] { c.destinoDaLinhaAlterado(0); });
    });
    EXPECT_TRUE(avisos.contains(u"ATENÇÃO!\rPara o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física encerrada "
                                "para Documento Nº 8405,\r e a mesma se encontra sem preenchimento! Por favor, verifique!"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(u"Documento Nº 8406, não será possível cancelar a Nota porque a Recepção Física informada não foi "
                                "Encerrado! Por favor, verifique!"_qs))
        << avisos.join(u'\n').toStdString();
    EXPECT_FALSE(dados.confirmado);

    executa(u"UPDATE kavro_ven.recepcao_produto SET data_encerramento = TIMESTAMP '2026-12-17 09:00:00' WHERE id_recepcao_produto = 840006"_qs);
    naJanela({840005, 840006}, [&](TF_eDocCancelamento &c) {
        c.MemoJustificativaCancelamento->SetText(u"Cliente desistiu das duas notas"_qs);
        Query &q = *dynamic_cast<Query *>(c.cxGrid2Level1NotasFat->GetDataSet());
        // Each invoice gets the reception that has its own number, so mixing up two rows would
        // show in the arguments below.
        for (int id : {840005, 840006}) {
            q.Locate(u"id_nota_fiscal"_qs, Variant(id));
            q.Edit();
            q.FieldByName(u"id_recepcao_produto"_qs).SetAsInteger(id);
            q.Post();
        }
        c.B_Sair->Click();
    });
    EXPECT_TRUE(dados.confirmado);
    EXPECT_EQ(dados.motivo, u"D"_qs);
    for (int id : {840005, 840006}) {
        EXPECT_EQ(nota(id), u"C"_qs) << id;
        // Motive D is the reverse of N: the invoice's own reception is filled and the destination
        // is null.
        EXPECT_TRUE(valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = %1"_qs.arg(id))
                        .endsWith(u"|D|%1|null|ANA"_qs.arg(id)))
            << id;
    }
}

// The conference report of IN-list 5: each note with its items and
// instalments (demo note 1: three items, three instalments).
TEST_F(CancelamentoNFeTeste, RelatorioDeConferencia)
{
    ExcluiClausulaIn(5);
    InsereClausulaIn(5, Variant(1));
    InsereClausulaIn(5, Variant(2));
    TRelatorioConferenciaNFe relatorio;
    // A fixed print time, so the pages do not depend on when the test runs.
    relatorio.setPrintDateTime(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    relatorio.prepare();
    QStringList textos;
    for (const ReportPreparedPage &p : relatorio.pages())
        textos << p.texts();
    // Emptied as soon as the pages are made, so the two notes do not stay in the list for whoever
    // reads it next.
    ExcluiClausulaIn(5);
    const QString todos = textos.join(u'\n');
    EXPECT_TRUE(textos.contains(u"Conferência de NF-e"_qs)) << todos.toStdString();
    for (const QString &esperado : {u"Arroz tipo 1 5 kg"_qs, u"Óleo diesel B S10"_qs, u"Queijo parmesão importado"_qs, u"8402"_qs})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString() << '\n' << todos.toStdString();
    // The expected number is counted for note 1 alone, so instalments printed under note 2 would
    // make it fail.
    EXPECT_EQ(textos.count(u"Parcela"_qs), valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal_duplicata WHERE id_nota_fiscal = 1"_qs).toInt());
    // Note 2 has no items of its own: note 1's are not printed again under it.
    EXPECT_EQ(textos.count(u"Arroz tipo 1 5 kg"_qs), 1);
}

// The per-invoice grid under "Novo Faturamento": Enter checks the row's
// destination; a destination changed after its transfer has the transfer
// undone before the new one is checked.
TEST_F(JanelaCancelamentoTeste, GradeDesfazATransferenciaDeUmDestinoTrocado)
{
    const QStringList avisos = naJanela({840005, 840006}, [&](TF_eDocCancelamento &c) {
        c.rdbNovoFaturamento->click();
        EXPECT_FALSE(c.pnlDocumentosItensLeitor->isHidden());
        Query &q = *dynamic_cast<Query *>(c.cxGrid2Level1NotasFat->GetDataSet());
        q.Locate(u"id_nota_fiscal"_qs, Variant(840005));
        q.Edit();
        q.FieldByName(u"sequencial_pedido_destino"_qs).SetAsInteger(840007);
        q.Post();
        Application::RunHandler(&c, [&c] { c.cxGrid2Level1NotasFatEditKeyDown(); });
        // Puts the cursor back on the invoice, because the transfer button and the reads after it
        // work on the current row.
        q.Locate(u"id_nota_fiscal"_qs, Variant(840005));
        c.btnTransferenciaLinha->Click();
        EXPECT_EQ(q.FieldByName(u"finalizada_tranferencia_pedido"_qs).AsInteger(), 1);
        q.Edit();
        // Changing the destination after the boxes went to 840007 leaves the row naming an order
        // that does not have them.
        q.FieldByName(u"sequencial_pedido_destino"_qs).SetAsInteger(840099);
        q.Post();
        // Two steps in a fixed order: the transfer to 840007 is undone, then 840099 is checked and
        // refused. Checking first would end the handler with the boxes still at the old order.
        Application::RunHandler(&c, [&c] { c.cxGrid2Level1NotasFatEditKeyDown(); });
        c.SpeedButton3->Click();
    });
    // Leaving undoes what the row's destination holds now (a destination
    // without boxes has nothing to move back).
    EXPECT_EQ(TransferenciaDeTeste::chamadas,
              (QStringList{u"setar 840005>840007"_qs, u"desfazer 840005>840007"_qs, u"desfazer 840005>840099"_qs}));
    EXPECT_TRUE(avisos.contains(u"Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não "
                                "está na situação de Aprovado! Por favor, verifique!"_qs))
        << avisos.join(u'\n').toStdString();
}

} // namespace
