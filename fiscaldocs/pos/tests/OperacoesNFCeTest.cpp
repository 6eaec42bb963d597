/*
 * Drives TOperacoesNFCe from end to end and judges the result from three sides: the coupon's row,
 * the requests the gateway received and the lines left on the fita. The fixture writes the
 * gateway's port and login into the company's parameters before the operations load them, and
 * TearDown puts the shared coupons back. A test scripts the gateway first, by key with roteiro and
 * respostaDeConsulta or for the next request to a path with falhaNaProxima, and then runs the
 * operation. The last tests walk tables of operation against reply, with a new gateway for each
 * case.
 */
#include "fiscaldocs/pos/OperacoesNFCe.h"
#include "fiscaldocs/pos/OperacoesNFCeSQL.h"
#include "fiscaldocs/pos/tests/ConexaoPDVTeste.h"
#include "fiscaldocs/pos/tests/FitaTeste.h"

#include "platform/types/Exception.h"
#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"
#include "fiscaldocs/pos/tests/RespostasDoPar.h"
#include "testsupport/StandInGateway.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

// The point-of-sale operations against the stand-in gateway, on the demo
// coupons of db/852_edoc_pdv_demo.sql over a point-of-sale connection of
// the test's own: sending (authorised, refused before any request, errors
// and the result, the re-consult of a missing date, "ignorarmodo"), the
// re-send of unknown coupons, cancellation (C commits, anything else rolls
// back, the cash closing), disabling, e-mail, XML, printing, the status and
// mode, and the tills' emission type with its log.

namespace {

// These three go both into the parameters row and into the gateway's own login, so the two sides
// agree. SetUp places them between apostrophes in an SQL text, so a value with an apostrophe would
// break that statement.
const QString Grupo = u"grupo-pdv"_qs;
const QString Usuario = u"caixa.pdv"_qs;
const QString Senha = u"Senha&do=PDV"_qs;

class OperacoesNFCeTeste : public testsupport::ConexaoPDVTeste
{
protected:
    // The row is updated before setarParametrosEDocNFCe is called, because that call is what makes
    // the operations take up the gateway's address; a test that changes the row later has to call
    // it again.
    void SetUp() override
    {
        ConexaoPDVTeste::SetUp();
        // The port takes %1 first; the three texts then fill %2 to %4 in a single pass, so a
        // percent sign inside one of them would not be read as another place to fill.
        executa(u"UPDATE kavro_pdv.parametros SET edoc_host = '127.0.0.1', edoc_porta = %1, edoc_grupo = '%2',"
                " edoc_usuario = '%3', edoc_senha = '%4' WHERE codigo_empresa = 1"_qs
                    .arg(gateway.port())
                    .arg(Grupo, Usuario, Senha));
        ops = std::make_unique<TOperacoesNFCe>();
        // The two hooks stand in for the desktop: they record the path and report success, so a
        // test can see what would have been opened or printed without a viewer or a printer.
        ops->abreArquivo = [this](const QString &a) { abertos << a; return true; };
        ops->imprimeArquivo = [this](const QString &a) { impressos << a; return true; };
        ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 1, TOrigemEnvio_Log::oePDV);
    }
    // The coupons are shared by the tests, so their state is put back here while the database is
    // still open. Coupon 4 returns to emission type 9, which is the type written in its key, and
    // the others to 1. The access key is not restored: a test that changes it must put it back
    // itself, as ReenvioDeCupomDesconhecido does.
    void TearDown() override
    {
        ops.reset();
        for (const char *sql : {
                 "UPDATE kavro_pdv.cupom SET situacao = 'D', numero_protocolo = NULL, data_autorizacao = NULL, txt2 = NULL,"
                 " xml_sefaz = NULL, retorno_sefaz = NULL, log_operacao_venda = NULL, log_operacao_envio = NULL,"
                 " cancelamento_data = NULL, cancelamento_motivo = NULL, cancelamento_user = NULL,"
                 " cancelamento_protocolo = NULL, situacao_ws_offline = NULL, situacao_cupom_ignorado = 'N',"
                 " tipo_emissao_nfce = CASE id_cupom WHEN 4 THEN 9 ELSE 1 END",
                 "DELETE FROM kavro_pdv.fechamento",
                 "DELETE FROM kavro_pdv.pdv_log_tipo_emissao",
                 "UPDATE kavro_pdv.pdv SET tipo_emissao = 1, contingencia_data = NULL, contingencia_motivo = NULL"})
            executa(QString::fromUtf8(sql));
        ConexaoPDVTeste::TearDown();
    }

    // Emission type 1 with no reason, the form that asks for no contingency.
    FormaEmissaoPDV normal() const { return {1, u"Normal"_qs, QString()}; }
    QString chave(int id) { return cupom(id, u"chave_acesso"_qs); }
    // The requests of one operation of a kind ("nfce/envia").
    int pedidos(const QByteArray &fim) const
    {
        // The path is lowered before the comparison, so the ending must be given in lower case.
        // "nfe/consulta" does not match a request to "nfce/consulta", since the letters before the
        // slash differ, and the two kinds are counted apart.
        int n = 0;
        for (const StandInRequest &r : gateway.requests())
            n += r.path.toLower().endsWith(fim) ? 1 : 0;
        return n;
    }
    QList<StandInRequest> todos(const QByteArray &fim) const
    {
        QList<StandInRequest> lista;
        for (const StandInRequest &r : gateway.requests())
            if (r.path.toLower().endsWith(fim))
                lista << r;
        return lista;
    }
    // Operations of their own on a gateway of the cell's own (a table's cell).
    std::unique_ptr<TOperacoesNFCe> operacoesNoGateway(const StandInGateway &g)
    {
        // The gateway's port goes into the one parameters row the fixture also uses, and has to be
        // there before setarParametrosEDocNFCe below. The caller keeps the gateway alive for as
        // long as it uses the operations returned.
        executa(u"UPDATE kavro_pdv.parametros SET edoc_porta = %1 WHERE codigo_empresa = 1"_qs.arg(g.port()));
        auto op = std::make_unique<TOperacoesNFCe>();
        op->abreArquivo = [](const QString &) { return true; };
        op->imprimeArquivo = [](const QString &) { return true; };
        op->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 1, TOrigemEnvio_Log::oePDV);
        return op;
    }
    void autoriza(int id)
    {
        // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes
        // on. The helper also adds a send to the gateway's requests, which counts taken later
        // include unless they are cleared.
        ASSERT_TRUE(ops->EnviarNFCe(id, nullptr, normal(), TTipoEnvioNFCe::teNFCE));
        ASSERT_EQ(cupom(id, u"situacao"_qs), u"A"_qs);
    }

    // Built with the fixture, before SetUp runs, so its port is already known when the parameters
    // are written.
    StandInGateway gateway{{Grupo, Usuario, Senha}};
    std::unique_ptr<TOperacoesNFCe> ops;
    FitaTeste fita;
    QStringList abertos, impressos;
};

TEST_F(OperacoesNFCeTeste, EnvioAutorizadoComSuaFitaEOQueGuarda)
{
    EXPECT_TRUE(ops->EnviarNFCe(1, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
    EXPECT_FALSE(cupom(1, u"numero_protocolo"_qs).isEmpty());
    // The condition is turned into 0 or 1 so that a null test can be compared as text like the
    // other columns.
    EXPECT_EQ(cupom(1, u"(data_autorizacao IS NOT NULL)::int"_qs), u"1"_qs);
    EXPECT_TRUE(cupom(1, u"xml_sefaz"_qs).startsWith(u"<nfeProc"_qs));
    EXPECT_TRUE(cupom(1, u"retorno_sefaz"_qs).contains(u"<![CDATA["_qs));
    EXPECT_TRUE(cupom(1, u"txt2"_qs).startsWith(u"Formato=tx2\r\nNumLote="_qs));
    // The line that tells the gateway to ignore its mode belongs to a contingency key sent in the
    // normal form, and coupon 1 is not such a case; coupon 4 covers it further on.
    EXPECT_FALSE(cupom(1, u"txt2"_qs).contains(u"ignorarmodo"_qs));
    // The stored log is the fita as it stood before its last line.
    EXPECT_TRUE(cupom(1, u"log_operacao_venda"_qs).contains(u"Término do Envio da NFCe a SEFAZ"_qs));

    // The whole sequence is compared, blank lines and separators included, so a line added, lost
    // or moved in the send's log fails here even when the coupon ends well.
    const QStringList esperadas{QString(), SeparadorFita, u"Início do Envio da NFCe a SEFAZ"_qs, u" "_qs,
                                u"   Enviando arquivo..."_qs, u"   Aguardando retorno da SEFAZ..."_qs,
                                u"   Processando retorno da SEFAZ..."_qs, u"   Autorizado o uso da NFCe"_qs, u" "_qs,
                                u"Término do Envio da NFCe a SEFAZ"_qs, SeparadorFita};
    EXPECT_EQ(fita.textos(), esperadas);
    const FitaTeste::Linha *autorizado = fita.procura(u"   Autorizado o uso da NFCe"_qs);
    ASSERT_TRUE(autorizado);
    EXPECT_EQ(autorizado->cor, CorLogSucesso);
    EXPECT_TRUE(autorizado->negrito);
    // The bold of the success line must not carry over to the closing separator.
    EXPECT_FALSE(fita.linhas.last().negrito);

    // The consult asks for the NFC-e's fields by key; a first print at a till
    // that prints through the gateway makes no request.
    const QList<StandInRequest> consultas = todos("nfce/consulta");
    // The assertion guards the first() below, which must not be called on an empty list.
    ASSERT_FALSE(consultas.isEmpty());
    QMap<QString, QString> c;
    for (const auto &[nome, valor] : StandInGateway::DecodificaFormulario(consultas.first().query))
        c.insert(nome, valor);
    EXPECT_EQ(c.value(u"Campos"_qs), CamposConsultaNFCe);
    EXPECT_EQ(c.value(u"Visao"_qs), u"TspdNFCe"_qs);
    EXPECT_EQ(c.value(u"Filtro"_qs), u"chave="_qs + chave(1));
    EXPECT_EQ(pedidos("nfce/imprime"), 0);
    // The password never reaches the fita.
    for (const QString &t : fita.textos())
        EXPECT_FALSE(t.contains(Senha));
}

// Both refusals are decided from what the till already knows. Coupon 2 is in P, so only typing is
// missing; coupon 3 is in typing, so the reason for its contingency is what stops it. The fita
// stays empty because the messages go to the message box.
TEST_F(OperacoesNFCeTeste, EnvioRecusadoAntesDeQualquerPedido)
{
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 2"_qs);
    gateway.clearRequests();
    EXPECT_FALSE(ops->EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    // The reason is two blanks, which counts as none.
    EXPECT_FALSE(ops->EnviarNFCe(3, &fita, {9, u"Contingencia Offline"_qs, u"  "_qs}, TTipoEnvioNFCe::teNFCE));
    EXPECT_TRUE(gateway.requests().isEmpty());
    // The list is compared whole and in order, so a third message or a swapped pair fails as well.
    EXPECT_EQ(mensagens, (QStringList{u"Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso "
                                      "tenha NFCe em Processamento."_qs,
                                      u"Atenção! Informe o motivo da Contingência para prosseguir! "_qs}));
    EXPECT_TRUE(fita.linhas.isEmpty());
}

// The result of a send that went wrong depends on the form and on the text of the error. In
// contingency an error without "Exception" still returns true, while one that carries it returns
// false and, for the stand-by, also sets exceptionStandBy.
TEST_F(OperacoesNFCeTeste, AposUmErroFalsoSoQuandoAMensagemTemException)
{
    const FormaEmissaoPDV offline{9, u"Contingencia Offline"_qs, u"Sem internet"_qs};
    // An error without "Exception" in a contingency form: the coupon counts as issued.
    gateway.setNumeroAutomatico(u"nfce"_qs, true);
    // With automatic numbering on at the gateway the send stops before the post, hence no request
    // to envia, yet the contingency form makes it return true.
    EXPECT_TRUE(ops->EnviarNFCe(3, &fita, offline, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(pedidos("nfce/envia"), 0);
    EXPECT_TRUE(fita.procura(u"   Atenção! Operação não permitida!\r    O ducumento NFC-e está com numeração\r      automática "
                             "ativa no ManagerEdoc."_qs));
    // Switched off again, or the next send would meet the same refusal and not reach the stand-by
    // scripted for coupon 2.
    gateway.setNumeroAutomatico(u"nfce"_qs, false);

    // The gateway's stand-by: "Exception" in the message, False even in contingency.
    StandInGateway::Roteiro espera;
    espera.excecao = u"EspdManNFCeStandByException"_qs;
    espera.mensagemExcecao = u"O Manager está em espera"_qs;
    // The script is bound to the key of coupon 2, so only that document meets the exception.
    gateway.roteiro(chave(2), espera);
    EXPECT_FALSE(ops->EnviarNFCe(2, &fita, offline, TTipoEnvioNFCe::teNFCE));
    EXPECT_TRUE(ops->exceptionStandBy());
    const FitaTeste::Linha *erro = fita.procura(u"   EspdManNFCeStandByException O Manager está em espera"_qs);
    ASSERT_TRUE(erro);
    EXPECT_EQ(erro->cor, CorLogFalha);
}

// The gateway authorises but gives no date. The send's own consult is the first request and the
// question for the missing date is the second, so the count is 2; since the second brings none
// either, the column stays null and the coupon is still in A.
TEST_F(OperacoesNFCeTeste, DataDeAutorizacaoVaziaConsultadaDeNovoEGuardadaNula)
{
    StandInGateway::Roteiro semData;
    semData.semDataAutorizacao = true;
    semData.cstat = u"150"_qs;
    gateway.roteiro(chave(1), semData);
    gateway.clearRequests();
    EXPECT_TRUE(ops->EnviarNFCe(1, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
    EXPECT_EQ(cupom(1, u"(data_autorizacao IS NULL)::int"_qs), u"1"_qs);
    EXPECT_EQ(pedidos("nfce/consulta"), 2);
    // This consult comes after the count above because it would add a request of its own.
    EXPECT_EQ(ops->ConsultarNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE).descricaoRetorno,
              u"Autorizado o uso da NFCe, Autorização Fora Do Prazo"_qs);
}

TEST_F(OperacoesNFCeTeste, ChaveDeContingenciaIgnoraOModoSoForaDela)
{
    // In an access key the emission type follows 34 digits: state 2, year and month 4, CNPJ 14,
    // model 2, series 3 and number 9. Index 34 is therefore the type, and coupon 4 carries 9, the
    // offline contingency.
    ASSERT_EQ(chave(4).mid(34, 1), u"9"_qs);
    EXPECT_TRUE(ops->EnviarNFCe(4, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    // A key of type 9 sent in the normal form does not match the gateway's mode, so the
    // instruction to ignore the mode is put after SALVAR. The row's emission type follows the form
    // used, 1, and not the key.
    EXPECT_TRUE(cupom(4, u"txt2"_qs).endsWith(u"SALVAR\r\nignorarmodo=true"_qs));
    EXPECT_EQ(cupom(4, u"tipo_emissao_nfce"_qs), u"1"_qs);

    // Only a coupon in typing may be sent, so the authorised one is put back to D before the
    // second half, where form and key agree and the instruction is left out.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'D' WHERE id_cupom = 4"_qs);
    EXPECT_TRUE(ops->EnviarNFCe(4, &fita, {9, u"Contingencia Offline"_qs, u"Sem internet"_qs}, TTipoEnvioNFCe::teNFCE));
    EXPECT_FALSE(cupom(4, u"txt2"_qs).contains(u"ignorarmodo"_qs));
}

// Two replies with the same REJEITADA situation end differently. The plain rejection returns the
// coupon to typing so it can be corrected, while the description of a duplicate says that the
// document may already be registered, so the coupon waits in P.
TEST_F(OperacoesNFCeTeste, RejeicaoVoltaADigitacaoEDuplicidadeFicaEmProcessamento)
{
    StandInGateway::Roteiro rejeitada{u"REJEITADA"_qs, u"702"_qs, u"Rejeicao: NFC-e com data-hora de emissao atrasada"_qs};
    gateway.roteiro(chave(2), rejeitada);
    EXPECT_FALSE(ops->EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"D"_qs);
    EXPECT_FALSE(gateway.temDocumento(chave(2))); // discarded at the gateway

    StandInGateway::Roteiro duplicidade{u"REJEITADA"_qs, u"204"_qs, u"Rejeicao: Duplicidade de NF-e"_qs};
    gateway.roteiro(chave(3), duplicidade);
    EXPECT_FALSE(ops->EnviarNFCe(3, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"P"_qs);
}

TEST_F(OperacoesNFCeTeste, ReenvioDeCupomDesconhecido)
{
    // Without a key: False and no request.
    executa(u"UPDATE kavro_pdv.cupom SET chave_acesso = NULL WHERE id_cupom = 2"_qs);
    // Cleared so that the check for no request at all speaks of this re-send alone.
    gateway.clearRequests();
    EXPECT_FALSE(ops->ReenviarNFCe(2, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_TRUE(gateway.requests().isEmpty());
    // The key is built again from its parts, since TearDown does not restore it: state 35, model
    // 65, series 1, number 1202, emission type 1. The steps that follow need a coupon with a key.
    executa(u"UPDATE kavro_pdv.cupom SET chave_acesso = (SELECT kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17',"
            " '11222333000181', 65, 1, 1202, 1, 52170002)) WHERE id_cupom = 2"_qs);

    // In processing and unknown: back to typing and sent again.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 2"_qs);
    // The gateway holds no such document, so a new send cannot make a second one, and the coupon
    // ends authorised by it.
    EXPECT_TRUE(ops->ReenviarNFCe(2, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);

    // To be annulled and unknown: not transmitted.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'I' WHERE id_cupom = 3"_qs);
    EXPECT_FALSE(ops->ReenviarNFCe(3, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"B"_qs);
    EXPECT_TRUE(fita.procura(u"Documento Não encontrado. Cupom foi ANULADA"_qs));

    // Authorised at the gateway, in typing here: brought up to date.
    autoriza(1);
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P', data_autorizacao = NULL WHERE id_cupom = 1"_qs);
    EXPECT_TRUE(ops->ReenviarNFCe(1, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
}

// A send cut after it reached the gateway leaves the coupon in processing;
// the re-send whose consult then tells nothing (200 with an empty body) never
// posts the coupon again: it asks the gateway's resolve, and the coupon ends
// as the gateway holds it (A), or stays in P when the resolve tells nothing
// either.
TEST_F(OperacoesNFCeTeste, ReenvioAposEnvioCortadoComConsultaVaziaNaoPostaDeNovo)
{
    // In resolveFalha lies the difference between the two cases: with the resolve answering, the
    // coupon takes the gateway's A; with it failing too, nothing is known and P remains.
    struct Caso {
        const char *nome;
        int id;
        bool resolveFalha;
        QString situacao;
    };
    const Caso casos[] = {
        {"resolve responde", 2, false, u"A"_qs},
        {"resolve sem resposta", 3, true, u"P"_qs},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The last argument makes the gateway act before the connection is closed, so the document
        // exists there while the till has seen no answer.
        gateway.falhaNaProxima(u"nfce/envia"_qs, StandInReply::close(), true);
        EXPECT_FALSE(ops->EnviarNFCe(caso.id, &fita, normal(), TTipoEnvioNFCe::teNFCE));
        // These two assertions fix the starting point: the coupon in P here and the document
        // present there. Without both, the rest would not be testing a cut send.
        ASSERT_EQ(cupom(caso.id, u"situacao"_qs), u"P"_qs);
        ASSERT_TRUE(gateway.temDocumento(chave(caso.id)));
        // Lines of the send are dropped, as the search for the authorised line below must see only
        // what the re-send wrote.
        fita.linhas.clear();
        gateway.clearRequests();
        // The first consult answers an empty body; with the resolve failing,
        // every consult after it answers a body of one line break.
        gateway.falhaNaProxima(u"nfce/consulta"_qs, StandInReply::text(200, ""), true);
        if (caso.resolveFalha) {
            gateway.falhaNaProxima(u"nfce/resolve"_qs, StandInReply::text(504, "Gateway Time-out"), true);
            gateway.respostaDeConsulta(chave(caso.id), u"\r\n"_qs);
        }
        const bool emitido = ops->ReenviarNFCe(caso.id, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0);
        // Neither a post nor a discard is allowed. A post could issue the coupon twice, and a
        // discard could remove a document that the gateway has already authorised.
        EXPECT_EQ(pedidos("nfce/envia"), 0);
        EXPECT_EQ(pedidos("nfce/descarta"), 0);
        EXPECT_EQ(cupom(caso.id, u"situacao"_qs), caso.situacao);
        EXPECT_EQ(emitido, caso.situacao == u"A"_qs);
        // The re-send brings the row up to date without writing the success line of a send, even
        // in the case that ends in A.
        EXPECT_EQ(fita.procura(u"   Autorizado o uso da NFCe"_qs), nullptr);
        gateway.respostaDeConsulta(chave(caso.id), QString());
    }
}

// Both coupons start authorised, then take the refusal and the confirmation in turn. The refused
// one must come out with its earlier values, which shows that the marking made before the request
// was undone.
TEST_F(OperacoesNFCeTeste, CancelamentoConfirmadoGravaERecusadoVoltaAtras)
{
    autoriza(1);
    autoriza(2);
    // A refusal: the coupon stays authorised with its old reason and date.
    executa(u"UPDATE kavro_pdv.cupom SET cancelamento_motivo = 'anterior' WHERE id_cupom = 2"_qs);
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"501"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"_qs;
    gateway.roteiro(chave(2), recusa);
    ops->CancelarNFCe(2, chave(2), u"Cliente desistiu da compra"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"anterior"_qs);
    EXPECT_EQ(cupom(2, u"(cancelamento_data IS NULL)::int"_qs), u"1"_qs);
    EXPECT_TRUE(fita.procura(u"   Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"_qs));

    // Confirmed: C with its protocol; the justification travels encoded, whole.
    const QString justificativa = u"Troca & devolução: CNPJ=1 + 2"_qs;
    // The text holds '&', '=' and '+', which have a meaning in a form body. If it were sent
    // unencoded it would be split into other fields or lose its plus sign.
    ops->CancelarNFCe(1, chave(1), justificativa, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"C"_qs);
    EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), justificativa);
    EXPECT_EQ(cupom(1, u"cancelamento_user"_qs), u"ANA"_qs);
    EXPECT_EQ(cupom(1, u"situacao_ws_offline"_qs), u"P"_qs);
    EXPECT_FALSE(cupom(1, u"cancelamento_protocolo"_qs).isEmpty());
    EXPECT_TRUE(fita.procura(u"   Evento Registrado e Vinculado a NFCe!"_qs));
    const QList<StandInRequest> cancelamentos = todos("nfce/cancela");
    // The refused request of coupon 2 was the first and this one the second, so last() is the
    // confirmed cancellation.
    ASSERT_EQ(cancelamentos.size(), 2);
    QMap<QString, QString> campos;
    for (const auto &[nome, v] : StandInGateway::DecodificaFormulario(cancelamentos.last().body))
        campos.insert(nome, v);
    // The whole map is compared, so a field too many fails as well as one missing.
    EXPECT_EQ(campos, (QMap<QString, QString>{{u"ChaveNota"_qs, chave(1)}, {u"Justificativa"_qs, justificativa},
                                              {u"CNPJ"_qs, u"11222333000181"_qs}, {u"Grupo"_qs, Grupo}}));

    // Not authorised: refused; after the till's closing: the error box and Abort.
    ops->CancelarNFCe(3, chave(3), u"x"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(mensagens.last(), u"Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na situação "
                                "\"Autorizada\"!"_qs);
    // The closing is dated one day ahead and the coupon's creation is set to now, so the coupon
    // falls before a closing already made and its cancellation is blocked.
    executa(u"INSERT INTO kavro_pdv.fechamento VALUES (1, 1, kavro.sysdate() + interval '1 day')"_qs);
    executa(u"UPDATE kavro_pdv.cupom SET criacao_data = kavro.sysdate() WHERE id_cupom = 2"_qs);
    EXPECT_THROW(ops->CancelarNFCe(2, chave(2), u"x"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE), Abort);
    EXPECT_EQ(mensagens.last(), u"Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado."_qs);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    // Leaving through Abort must also close the transaction the cancellation opened, or the till's
    // next work would run inside it.
    EXPECT_FALSE(sessaoPDV->InTransaction());
}

// A cancellation the gateway may have made is never undone here: behind a
// proxy that answers 504 or cuts after the gateway acted, the consult finds
// it cancelled and the coupon is C with the gateway's protocol; when the
// request never reached the gateway the consult says authorised, and the
// coupon waits in P (the marking undone) for the re-send, which finds it
// authorised. A gateway nobody listens at tells nothing either: P.
TEST_F(OperacoesNFCeTeste, CancelamentoSemRespostaNuncaVoltaParaAutorizada)
{
    // In age is told whether the gateway acts before its answer is lost. With it true the later
    // consult finds the document cancelled and the end is C; with it false the document is still
    // authorised there and the coupon waits in P.
    struct Caso {
        const char *nome;
        StandInReply resposta;
        bool age;
        QString situacao;
    };
    const Caso casos[] = {
        {"504 depois de cancelar", StandInReply::text(504, "Gateway Time-out"), true, u"C"_qs},
        {"corte depois de cancelar", StandInReply::close(), true, u"C"_qs},
        {"504 antes do gateway", StandInReply::text(504, "Gateway Time-out"), false, u"P"_qs},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each round needs a coupon that can be sent, so it goes back to typing without the reason
        // and protocol of the round before.
        executa(u"UPDATE kavro_pdv.cupom SET situacao = 'D', cancelamento_motivo = NULL, cancelamento_protocolo = NULL"
                " WHERE id_cupom = 1"_qs);
        autoriza(1);
        fita.linhas.clear();
        // Scripted after the authorisation and for the cancel path alone, so the consult that
        // follows the lost answer works normally.
        gateway.falhaNaProxima(u"nfce/cancela"_qs, caso.resposta, caso.age);
        ops->CancelarNFCe(1, chave(1), u"Cliente desistiu"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
        EXPECT_EQ(cupom(1, u"situacao"_qs), caso.situacao);
        // Whichever way it ends, the outcome is committed and no transaction stays open on the
        // till's connection.
        EXPECT_FALSE(sessaoPDV->InTransaction());
        if (caso.situacao == u"C"_qs) {
            EXPECT_FALSE(cupom(1, u"cancelamento_protocolo"_qs).isEmpty());
            EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
            EXPECT_TRUE(fita.procura(u"   Evento Registrado e Vinculado a NFCe!"_qs));
        } else {
            // The clerk's reason waits with the coupon until the gateway tells.
            EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
            const FitaTeste::Linha *aviso = fita.procura(
                u"   O cancelamento não foi confirmado: o cupom ficou em Processamento até ser consultado novamente."_qs);
            ASSERT_TRUE(aviso);
            EXPECT_EQ(aviso->cor, CorLogFalha);
            // The re-send asks the gateway, finds the document authorised and returns true; the
            // coupon goes from P back to A without a new issue.
            EXPECT_TRUE(ops->ReenviarNFCe(1, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
            EXPECT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
            // Back at A: no cancellation stays on the coupon.
            EXPECT_EQ(cupom(1, u"(cancelamento_motivo IS NULL AND cancelamento_data IS NULL AND cancelamento_user IS NULL)::int"_qs),
                      u"1"_qs);
        }
    }

    // Nothing listens at the gateway's port: nothing tells, P for the re-send.
    autoriza(2);
    // The new port has no effect until the parameters are loaded again by the next call. The
    // authorisation above had to come first, as it needs the working gateway.
    executa(u"UPDATE kavro_pdv.parametros SET edoc_porta = 1 WHERE codigo_empresa = 1"_qs);
    ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 1, TOrigemEnvio_Log::oePDV);
    ops->CancelarNFCe(2, chave(2), u"x"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"P"_qs);
    EXPECT_FALSE(sessaoPDV->InTransaction());
}

// A cancellation the gateway made while neither its answer nor the consult
// after it came through: the coupon waits in P with the clerk's reason, user
// and date, and whichever route later finds it cancelled (the re-send, the
// resolve) writes the whole cancellation: those three as typed, the web
// service's mark and the receipts to be sent again.
TEST_F(OperacoesNFCeTeste, CancelamentoIncertoTerminaComOQueOCaixaDigitou)
{
    // Switched on for this test, whose receipts must be marked to be sent again; the last two
    // statements put the payment form and the receipts back.
    executa(u"UPDATE kavro_pdv.forma_pagamento SET ativo = 1 WHERE id_forma_pagamento = 4"_qs);
    for (const char *rota : {"reenvio", "resolve"}) {
        SCOPED_TRACE(rota);
        executa(u"UPDATE kavro_pdv.cupom SET situacao = 'D', cancelamento_motivo = NULL, cancelamento_user = NULL,"
                " cancelamento_data = NULL, cancelamento_protocolo = NULL, situacao_ws_offline = NULL WHERE id_cupom = 1"_qs);
        // The receipts start as already sent, so the 0 read at the end can only come from the
        // cancellation being written.
        executa(u"UPDATE kavro_pdv.cupom_recebimento SET recebimento_enviado = 1 WHERE id_cupom = 1"_qs);
        autoriza(1);
        // Two failures are queued, one for each path. The cancel acts and loses its answer, and
        // the consult that would have cleared the doubt fails too, so the till ends knowing
        // nothing.
        gateway.falhaNaProxima(u"nfce/cancela"_qs, StandInReply::text(504, "Gateway Time-out"), true);
        gateway.falhaNaProxima(u"nfce/consulta"_qs, StandInReply::text(503, "Service Unavailable"), true);
        ops->CancelarNFCe(1, chave(1), u"Nota emitida com o preço errado"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
        ASSERT_EQ(cupom(1, u"situacao"_qs), u"P"_qs);
        EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), u"Nota emitida com o preço errado"_qs);
        EXPECT_EQ(cupom(1, u"cancelamento_user"_qs), u"ANA"_qs);
        // The date is kept as text at this point so that the final one can be compared to the
        // second. A date taken from the gateway or from the moment of the re-send would differ
        // from what the clerk's cancellation stored.
        const QString digitada = cupom(1, u"to_char(cancelamento_data, 'DD/MM/YYYY HH24:MI:SS')"_qs);
        EXPECT_FALSE(digitada.isEmpty());
        // The mark for the web service is still absent: it belongs to a cancellation that is
        // certain, and the coupon is only in P.
        EXPECT_EQ(cupom(1, u"situacao_ws_offline"_qs), QString());

        // The route is a plain C string, so both sides are wrapped to compare their text and not
        // their addresses.
        if (QLatin1String(rota) == QLatin1String("reenvio"))
            EXPECT_FALSE(ops->ReenviarNFCe(1, &fita, normal(), u"JOAO"_qs, TTipoEnvioNFCe::teNFCE, 0));
        else
            ops->ResolverNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
        EXPECT_EQ(cupom(1, u"situacao"_qs), u"C"_qs);
        EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), u"Nota emitida com o preço errado"_qs);
        EXPECT_EQ(cupom(1, u"cancelamento_user"_qs), u"ANA"_qs);
        EXPECT_EQ(cupom(1, u"to_char(cancelamento_data, 'DD/MM/YYYY HH24:MI:SS')"_qs), digitada);
        EXPECT_EQ(cupom(1, u"situacao_ws_offline"_qs), u"P"_qs);
        EXPECT_EQ(valor(u"SELECT string_agg(recebimento_enviado::text, ',') FROM kavro_pdv.cupom_recebimento WHERE id_cupom = 1"_qs),
                  u"0"_qs);
        // The one post is that of the authorisation at the start of the round; neither route adds
        // another. The requests are then cleared so that the second round can expect 1 again.
        EXPECT_EQ(pedidos("nfce/envia"), 1);
        gateway.clearRequests();
    }
    executa(u"UPDATE kavro_pdv.forma_pagamento SET ativo = 0 WHERE id_forma_pagamento = 4"_qs);
    executa(u"UPDATE kavro_pdv.cupom_recebimento SET recebimento_enviado = 1"_qs);
}

// Inside the front end's own transaction a refusal undoes only the
// marking (the front end's work and transaction go on) and an accepted
// cancellation is committed at once.
TEST_F(OperacoesNFCeTeste, CancelamentoNaTransacaoDoCaixa)
{
    autoriza(1);
    autoriza(2);
    StandInGateway::Roteiro recusa;
    recusa.cstatCancelamento = u"501"_qs;
    recusa.motivoCancelamento = u"Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"_qs;
    gateway.roteiro(chave(2), recusa);
    // Runs on the till's own session, inside its open transaction, so it sees changes not yet
    // committed; cupom() reads through the other session and sees only committed ones. The query
    // is opened for a value, so an UPDATE passed here needs a RETURNING clause.
    const auto noCaixa = [this](const QString &sql) {
        Query q(*sessaoPDV);
        q.SQL->SetText(sql);
        q.Open();
        return q.Fields(0).AsString();
    };
    sessaoPDV->StartTransaction();
    // This stands for the front end's own unfinished work, which has to survive the refused
    // cancellation.
    noCaixa(u"UPDATE kavro_pdv.cupom SET email = 'caixa@exemplo.com.br' WHERE id_cupom = 2 RETURNING email"_qs);
    ops->CancelarNFCe(2, chave(2), u"Cliente desistiu"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    // An assertion and not an expectation, because the commit below makes sense only while the
    // transaction is still open.
    ASSERT_TRUE(sessaoPDV->InTransaction());
    // Situation and reason are read as one text: "A-" means authorised with a null reason, so the
    // marking has already been undone inside the transaction.
    EXPECT_EQ(noCaixa(u"SELECT situacao || coalesce(cancelamento_motivo, '-') FROM kavro_pdv.cupom WHERE id_cupom = 2"_qs),
              u"A-"_qs);
    sessaoPDV->Commit();
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    // The address read from the other session proves that the front end's change was committed and
    // had not been rolled back with the marking.
    EXPECT_EQ(cupom(2, u"email"_qs), u"caixa@exemplo.com.br"_qs);

    sessaoPDV->StartTransaction();
    ops->CancelarNFCe(1, chave(1), u"Cliente desistiu"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
    // The accepted cancellation closes the transaction that the front end had opened, so the code
    // after it cannot roll back what the gateway has already done.
    EXPECT_FALSE(sessaoPDV->InTransaction());
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"C"_qs);
}

// A resolve never reopens a coupon the gateway may hold: a resolve that
// times out behind the proxy, or a consult that still says RECEBIDA, leave
// it in P with nothing discarded; only the gateway's handle-not-found puts
// it back to typing. While another till holds the coupon (it is sending
// it), the resolve and the re-send leave it alone and say so.
TEST_F(OperacoesNFCeTeste, ResolveSoVoltaADigitacaoQuandoOGatewayNaoTemODocumento)
{
    // The document is held at the gateway as received, neither authorised nor refused, and the
    // same script is reused below with an exception added for the resolve.
    StandInGateway::Roteiro recebida;
    recebida.situacao = u"RECEBIDA"_qs;
    recebida.cstat = u"103"_qs;
    recebida.motivo = u"Lote recebido com sucesso"_qs;
    gateway.roteiro(chave(1), recebida);
    ops->EnviarNFCe(1, nullptr, normal(), TTipoEnvioNFCe::teNFCE);
    // The situation is set by hand so that the resolve starts from P whatever the send above left.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 1"_qs);

    gateway.falhaNaProxima(u"nfce/resolve"_qs, StandInReply::text(504, "Gateway Time-out"));
    ops->ResolverNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"P"_qs);
    // The second call gets through, as the failure was meant for one request. The document still
    // reads RECEBIDA, so the coupon does not move.
    ops->ResolverNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"P"_qs);
    EXPECT_EQ(pedidos("nfce/resolve"), 2);
    EXPECT_EQ(pedidos("nfce/descarta"), 0);

    // From here on the gateway itself says that it has no such document. That answer, unlike a
    // time-out, is certain, and it lets the coupon return to typing.
    recebida.excecaoResolve = u"EspdManNFCeHandleNotFoundException"_qs;
    recebida.mensagemExcecaoResolve = u"Documento não encontrado."_qs;
    gateway.roteiro(chave(1), recebida);
    ops->ResolverNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"D"_qs);
    EXPECT_EQ(pedidos("nfce/descarta"), 0);

    // Another till's session takes the coupon's lock, as its send does.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 1"_qs);
    // Uses the other session, since a lock taken on the till's own connection would not stand in
    // its way.
    const auto outroCaixa = [this](const char *sql) {
        Query q(*db);
        q.SQL->SetText(QString::fromUtf8(sql));
        q.ParamByName(u"id_cupom"_qs).SetAsString(u"1"_qs);
        q.Open();
        return q.Fields(0).AsString();
    };
    // The value 1 says that the lock was obtained; without it the checks below would prove
    // nothing.
    ASSERT_EQ(outroCaixa(OperacoesNFCeSQL::TravaCupom), u"1"_qs);
    gateway.clearRequests();
    fita.linhas.clear();
    ops->ResolverNFCe(1, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
    // The resolve tells it on the fita and the re-send in a message. Both stop before asking the
    // gateway, so there is no request and P is kept.
    EXPECT_TRUE(fita.procura(u"   "_qs + CupomEmEnvioNoutroCaixa));
    EXPECT_FALSE(ops->ReenviarNFCe(1, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(mensagens.last(), CupomEmEnvioNoutroCaixa);
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"P"_qs);
    // Released by the session that took it, so the coupon is free again.
    outroCaixa(OperacoesNFCeSQL::LiberaCupom);
}

TEST_F(OperacoesNFCeTeste, InutilizacaoComESemExibirAExcecao)
{
    // With the fifth argument false the answer comes back for the caller to read; with it true,
    // below, the same answer is raised as an exception.
    const TRetornoManager r = ops->InutilizarNFCe(u"1"_qs, u"1300"_qs, u"1310"_qs, u"Falha & salto"_qs, false,
                                                  TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(r.codigoRetorno, u"102"_qs);
    EXPECT_EQ(r.descricaoRetorno, u"Inutilizacao de numero homologado"_qs);
    const auto pedido = gateway.inutilizacoes().last();
    // The year travels with two digits.
    EXPECT_EQ(pedido.value(u"ano"_qs).size(), 2);
    EXPECT_EQ(pedido.value(u"justificativa"_qs), u"Falha & salto"_qs);
    EXPECT_EQ(pedido.value(u"nfini"_qs), u"1300"_qs);
    try {
        ops->InutilizarNFCe(u"1"_qs, u"1300"_qs, u"1310"_qs, u"Falha"_qs, true, TTipoEnvioNFCe::teNFCE);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Inutilizacao de numero homologado"_qs);
    }
    // With the same flag set, this answer is returned and nothing is raised.
    gateway.setRespostaInutilizacao(u"135|103|Lote recebido"_qs);
    EXPECT_NO_THROW(ops->InutilizarNFCe(u"1"_qs, u"1"_qs, u"2"_qs, QString(), true, TTipoEnvioNFCe::teNFCE));
    // An empty justification is left out of the request, instead of being sent as an empty field.
    EXPECT_FALSE(gateway.inutilizacoes().last().contains(u"justificativa"_qs));
}

// The tape says "E-mail enviado para" only on the gateway's "OK": its
// refusal, a proxy's page, an empty or HTML body or a cut is written as it is
// and raised.
TEST_F(OperacoesNFCeTeste, EmailSoEnviadoNaRespostaDoGateway)
{
    autoriza(1);
    const QString emails = u"ana@example.com.br"_qs;
    // Each entry pairs a name for the trace with the action that scripts one failure. The actions
    // run inside the loop, one per round, so a failure is used up by the send it was meant for.
    const std::pair<const char *, std::function<void()>> falhas[] = {
        {"o erro do gateway",
         [&] { gateway.falhaNaProxima(u"nfce/email"_qs, StandInReply::text(200, "EXCEPTION|EspdManEmailException|Caixa postal cheia")); }},
        {"504 com página de exceção", [&] { gateway.falhaNaProxima(u"nfce/email"_qs, StandInGateway::Falha::Proxy504Excecao); }},
        {"200 vazio", [&] { gateway.falhaNaProxima(u"nfce/email"_qs, StandInGateway::Falha::Vazio200); }},
        {"200 HTML", [&] { gateway.falhaNaProxima(u"nfce/email"_qs, StandInGateway::Falha::Html200); }},
        {"corte", [&] { gateway.falhaNaProxima(u"nfce/email"_qs, StandInGateway::Falha::CorteAposPedido); }},
    };
    for (const auto &[nome, falha] : falhas) {
        SCOPED_TRACE(nome);
        // A new fita for each case, so a success line could only come from the send being tested.
        FitaTeste fitaDoCaso;
        falha();
        // The exception and the missing line are checked together: the caller must learn of the
        // failure, and the tape must not claim that the message was sent.
        EXPECT_THROW(ops->EnviarEmailNFCe(1, emails, chave(1), &fitaDoCaso, TTipoEnvioNFCe::teNFCE), Exception);
        EXPECT_FALSE(fitaDoCaso.procura(u"   E-mail enviado para: "_qs + emails)) << fitaDoCaso.textos().join(u'\n').toStdString();
    }
}

TEST_F(OperacoesNFCeTeste, EmailXmlEImpressao)
{
    autoriza(1);
    const QString emails = u"ana@example.com.br;joao+nfce@example.com.br"_qs;
    ops->EnviarEmailNFCe(1, emails, chave(1), &fita, TTipoEnvioNFCe::teNFCE);
    const QList<StandInRequest> envios = todos("nfce/email");
    ASSERT_EQ(envios.size(), 1);
    // One encoded text: its "=" signs and line breaks travel encoded.
    EXPECT_FALSE(envios.first().body.contains('='));
    // The plus signs that stand for blanks are turned back before the percent decoding. In the
    // other order, the plus of joao+nfce, sent as %2B, would be decoded first and then become a
    // blank.
    EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray(envios.first().body).replace('+', ' ')),
              u"EmailDestinatario="_qs + emails + u"\r\nChaveNota="_qs + chave(1) + u"\r\n"_qs);
    EXPECT_TRUE(fita.procura(u"   E-mail enviado para: "_qs + emails));

    // The XML without its wrapper, the question answered No.
    ops->RecuperarXMLNFCe(chave(1), &fita, 1, TTipoEnvioNFCe::teNFCE);
    // The path is taken from the fita because the operation does not return it. The text before it
    // is 26 characters long, 3 blanks and 23 of wording, so mid(26) starts at the path.
    QString caminho;
    for (const QString &t : fita.textos())
        if (t.startsWith(u"   Arquivo xml gerado em: "_qs))
            caminho = t.mid(26);
    QFile xml(caminho);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().startsWith("<nfeProc"));
    // Nothing was opened, because the question about opening the file was answered No.
    EXPECT_TRUE(abertos.isEmpty());

    // Reprint at till 1 (print form E, its printer named) and at till 2 (L: the PDF printed here).
    ops->ImprimirNFCe(chave(1), &fita);
    // Till 1 prints through the gateway, so the proof is the request, with the printer's name and
    // the second-copy text.
    const QList<StandInRequest> impressoes = todos("nfce/imprime");
    ASSERT_EQ(impressoes.size(), 1);
    QMap<QString, QString> q;
    for (const auto &[nome, valor] : StandInGateway::DecodificaFormulario(impressoes.first().query))
        q.insert(nome, valor);
    EXPECT_EQ(q.value(u"Impressora"_qs), u"EPSON TM-T20"_qs);
    EXPECT_EQ(q.value(u"TextoLivre"_qs), u"SEGUNDA VIA"_qs);
    // The till is part of the loaded parameters, so changing from 1 to 2 means loading them again.
    // Till 2 prints by itself, and the proof is the file handed to the hook.
    ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 2, TOrigemEnvio_Log::oePDV);
    ops->ImprimirNFCe(chave(1), &fita);
    ASSERT_EQ(impressos.size(), 1);
    QFile pdf(impressos.first());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// A PDF the print queue refuses is told: the reprint raises it, and after an
// authorisation at a till that prints here the fita says it in red while
// the coupon stays issued.
TEST_F(OperacoesNFCeTeste, ImpressaoRecusadaEDita)
{
    // Replaces the fixture's hook, so that a print queue that refuses the file can be tried. Till
    // 2 is chosen because it prints here and not at the gateway.
    ops->imprimeArquivo = [](const QString &) { return false; };
    ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 2, TOrigemEnvio_Log::oePDV);
    // The send still returns true: the coupon was authorised before the print, and a paper that
    // fails does not undo it.
    EXPECT_TRUE(ops->EnviarNFCe(1, &fita, normal(), TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
    const QString mensagem = u"Não foi possível enviar o documento "_qs + chave(1) + u".pdf para a impressora padrão."_qs;
    const FitaTeste::Linha *falha = fita.procura(u"   "_qs + mensagem);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->cor, CorLogFalha);
    // The same refusal has two outcomes: after a send it is a line on the fita, while in a
    // reprint, whose only purpose is the paper, it is an exception.
    try {
        ops->ImprimirNFCe(chave(1), &fita);
        ADD_FAILURE() << "the refused reprint was not told";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), mensagem);
    }
}

// Walks through the till settings in one test: the gateway's status, its mode, the list of
// reasons, the tills' emission type and its log.
TEST_F(OperacoesNFCeTeste, StatusModoETiposDeEmissaoDosPDVs)
{
    const TStatusNFCe status = ops->ConsultarStatusNFCe(&fita);
    EXPECT_EQ(status.Ambiente, u"2 - Homologação"_qs);
    EXPECT_EQ(status.SitSefaz, u"Serviço em Operação"_qs);
    EXPECT_TRUE(ops->verificarManagerAtivoNFCe());
    // Type 9 puts the gateway in OFFLINE and type 1 brings it back to NORMAL. The way back is
    // tested too, since a mode left behind would affect later sends.
    ops->SetarModoManagerNFCe(u"9"_qs);
    EXPECT_EQ(gateway.modo(u"nfce"_qs), u"OFFLINE"_qs);
    ops->SetarModoManagerNFCe(u"1"_qs);
    EXPECT_EQ(gateway.modo(u"nfce"_qs), u"NORMAL"_qs);
    // The list starts with an entry to show that the reasons are added after what is there, and do
    // not replace it.
    QStringList motivos{u"Outro"_qs};
    ops->CarregarMotivosContingenciaNFCe(motivos);
    EXPECT_EQ(motivos, (QStringList{u"Outro"_qs, u"Falha na comunicação com a SEFAZ"_qs, u"Sem acesso à internet"_qs,
                                    u"Falta de energia elétrica"_qs}));

    // Tills 1 and 2 take type 9 and the contingency's date; till 3 is left at type 1 without a
    // date, as the "3:1:-" shows.
    ops->AtualizarTipoEmissaoPDVs(u"9"_qs, TTipoConexao::tcDBE, 1, u"Sem internet"_qs, DateTime::fromDateTime(2026, 12, 17, 11, 5, 0));
    EXPECT_EQ(valor(u"SELECT string_agg(sequencial_pdv || ':' || tipo_emissao || ':' || COALESCE(to_char(contingencia_data,"
                    " 'DD/MM/YYYY HH24:MI'), '-'), ',' ORDER BY sequencial_pdv) FROM kavro_pdv.pdv"_qs),
              u"1:9:17/12/2026 11:05,2:9:17/12/2026 11:05,3:1:-"_qs);
    // Going back to type 1 with an empty date clears the contingency date from the tills.
    ops->AtualizarTipoEmissaoPDVs(u"1"_qs, TTipoConexao::tcDBE, 1, QString(), DateTime());
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pdv.pdv WHERE contingencia_data IS NOT NULL"_qs), u"0"_qs);

    // Till 1, which made the change, logs the 300 characters as given. Till 2 logs them behind a
    // text of 43 characters that names the till, 343 in all, and that is cut to 256, which leaves
    // 213 of the original.
    const QString longo = QString(300, u'x');
    ops->InserirLogTipoEmissao(1, 9, 7, 1, longo, u"ANA"_qs, u"OFFLINE"_qs, TTipoConexao::tcDBE);
    EXPECT_EQ(valor(u"SELECT string_agg(sequencial_pdv || ':' || length(motivo), ',' ORDER BY sequencial_pdv)"
                    " FROM kavro_pdv.pdv_log_tipo_emissao"_qs),
              u"1:300,2:256"_qs);
    EXPECT_TRUE(valor(u"SELECT motivo FROM kavro_pdv.pdv_log_tipo_emissao WHERE sequencial_pdv = 2"_qs)
                    .startsWith(u"Tipo Emissão Alterado pelo PDV:  1 Motivo: xxx"_qs));
}

} // namespace

namespace {

// The same coupon operations with the kind TeNFE. The folder, the view, the field list and the
// wording on the fita must all follow the kind, and nothing may be posted to the NFC-e's folder.
TEST_F(OperacoesNFCeTeste, NFeDoCupomSemCstatNaConsulta)
{
    EXPECT_TRUE(ops->EnviarNFCe(3, &fita, normal(), TTipoEnvioNFCe::TeNFE));
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"A"_qs);
    EXPECT_TRUE(cupom(3, u"txt2"_qs).contains(u"ID_A03=NFE"_qs));
    EXPECT_TRUE(fita.procura(u"   Autorizado o uso da NFe"_qs));
    EXPECT_TRUE(fita.procura(u"Término do Envio da NFe a SEFAZ"_qs));
    const QList<StandInRequest> consultas = todos("nfe/consulta");
    ASSERT_FALSE(consultas.isEmpty());
    QMap<QString, QString> c;
    for (const auto &[nome, valor] : StandInGateway::DecodificaFormulario(consultas.first().query))
        c.insert(nome, valor);
    EXPECT_EQ(c.value(u"Campos"_qs), CamposConsultaNFeCupom);
    EXPECT_EQ(c.value(u"Visao"_qs), u"TspdNFe"_qs);
    EXPECT_EQ(pedidos("nfce/envia"), 0);
    // The NF-e's DANFE: its PDF fetched and opened.
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos.first().endsWith(chave(3) + u".pdf"_qs));
    // No line may be in the colour of failure, so a step that failed without changing the coupon
    // would still be noticed.
    for (const FitaTeste::Linha &l : fita.linhas)
        EXPECT_NE(l.cor, CorLogFalha) << l.texto.toStdString();
}

// With this origin the lines of the log gather on the fita, and the coupon is written only when
// the text "Gravar" arrives.
TEST_F(OperacoesNFCeTeste, LogDoGerenciadorSoAoGravarJuntoAoGuardado)
{
    // A log is already stored, so the test can tell adding to it from writing over it.
    executa(u"UPDATE kavro_pdv.cupom SET log_operacao_venda = '<p>Venda aberta</p>' WHERE id_cupom = 2"_qs);
    ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 1, TOrigemEnvio_Log::oeGerenciadoreDOC);
    ops->RegistrarLogNFCe(u"Consultando"_qs, &fita, 2);
    EXPECT_EQ(cupom(2, u"log_operacao_venda"_qs), u"<p>Venda aberta</p>"_qs);
    EXPECT_EQ(fita.textos(), QStringList{u"   Consultando"_qs});
    // "Gravar" works as a command here: it stores what the fita holds and adds no line, which is
    // why the fita still has one line at the end.
    ops->RegistrarLogNFCe(u"Gravar"_qs, &fita, 2);
    const QString guardado = cupom(2, u"log_operacao_venda"_qs);
    EXPECT_TRUE(guardado.contains(u"Venda aberta"_qs)) << guardado.toStdString();
    EXPECT_TRUE(guardado.contains(u"Consultando"_qs)) << guardado.toStdString();
    EXPECT_EQ(fita.linhas.size(), 1);

    // Without a fita, the till's line goes to LOG_OPERACAO_ENVIO.
    ops->setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 1, TOrigemEnvio_Log::oePDV);
    ops->RegistrarLogNFCe(u"Cupom reenviado"_qs, nullptr, 2);
    EXPECT_EQ(cupom(2, u"log_operacao_envio"_qs), u"Cupom reenviado"_qs);
}

} // namespace

// --- The NFC-e's lifecycle as a table ---------------------------------------------------------

namespace {

using testsupport::RespostaPar;

// The operations that form one side of the table; RespostaPar supplies the replies of the other
// side.
enum class OperacaoNFCe { Envio, Consulta, Cancelamento, Resolve, Inutilizacao };

// Gives the name shown in the trace of a failing cell, so the cell can be found in the table.
const char *NomeOperacao(OperacaoNFCe o)
{
    switch (o) {
    case OperacaoNFCe::Envio: return "envio";
    case OperacaoNFCe::Consulta: return "consulta (reenvio)";
    case OperacaoNFCe::Cancelamento: return "cancelamento";
    case OperacaoNFCe::Resolve: return "resolve";
    case OperacaoNFCe::Inutilizacao: return "inutilização";
    }
    return "?";
}

// The gateway's situation of a document as the coupon's letter ("-": it holds none).
QString LetraNoGateway(const StandInGateway &g, const QString &chave)
{
    // The letter is obtained with SituacaoRetornoNFCe, the same reading the coupon's kind uses, so
    // the two sides can be compared directly.
    for (const StandInGateway::Documento &d : g.documentos())
        if (d.chave == chave)
            return SituacaoRetornoNFCe(d.situacao, d.motivo);
    return u"-"_qs;
}

// A consult line of the coupon's fields (CamposConsultaNFCe).
QString LinhaConsulta(const QString &chave, const QString &situacao, const QString &cstat, const QString &motivo,
                      const QString &protocolo = u"135260000000123"_qs, const QString &dataAutorizacao = u"17/12/2026 10:16:02"_qs,
                      const QString &protocoloCancelamento = {}, const QString &dataCancelamento = {})
{
    // The order of these 13 fields has to follow CamposConsultaNFCe, not the order of the
    // parameters: a field out of place would be read as another one. The cancellation's date comes
    // before the authorisation's, and its protocol is the twelfth.
    return QStringList{protocolo, chave, cstat, motivo, situacao, u"0"_qs, QString(), dataCancelamento, dataAutorizacao,
                       u"1201"_qs, u"1"_qs, protocoloCancelamento, QString()}
        .join(u'|');
}

// Every operation of the coupon's NFC-e against every kind of reply, each
// cell with its own stand-in gateway and the end state it names: the
// coupon's situation, or for a disabling the code it reports ("erro": it
// raised). Besides, in every cell the coupon ends as the gateway holds it
// or in P, and it is posted only when the gateway holds none.
TEST_F(OperacoesNFCeTeste, CicloDoCupomPorOperacaoERespostaDoGateway)
{
    using O = OperacaoNFCe;
    using R = RespostaPar;
    // One expected end for one pair of operation and reply; fim holds a situation letter, or a
    // code or "erro" for a disabling.
    struct Celula {
        O operacao;
        R resposta;
        const char *fim;
    };
    // Take Http504 across the operations: a send ends in P, as its answer is lost; a re-send ends
    // in A, as the resolve after the failed consult settles it; a cancellation ends in C, as the
    // gateway acted and the consult tells so; a resolve stays in P. Replies about another key, or
    // with a field or date that cannot be stored, end in P for each of these four.
    const Celula celulas[] = {
        {O::Envio, R::Aceita, "A"}, {O::Envio, R::Recusada, "D"}, {O::Envio, R::NaoMantida, "P"},
        {O::Envio, R::Recebida, "P"}, {O::Envio, R::Registrada, "P"}, {O::Envio, R::Pendente, "P"},
        {O::Envio, R::EmProcessamento, "P"}, {O::Envio, R::Enviada, "P"}, {O::Envio, R::Http504, "P"},
        {O::Envio, R::Http504Excecao, "P"}, {O::Envio, R::Http502, "P"}, {O::Envio, R::Http503, "P"},
        {O::Envio, R::Vazia200, "P"}, {O::Envio, R::Html200, "P"}, {O::Envio, R::Corte, "P"},
        {O::Envio, R::OutraChave, "P"}, {O::Envio, R::OutraEmpresa, "P"}, {O::Envio, R::CampoLongo, "P"},
        {O::Envio, R::DataInexistente, "P"},

        {O::Consulta, R::Aceita, "A"}, {O::Consulta, R::Recusada, "D"}, {O::Consulta, R::NaoMantida, "A"},
        {O::Consulta, R::Recebida, "P"}, {O::Consulta, R::Registrada, "P"}, {O::Consulta, R::Pendente, "P"},
        {O::Consulta, R::EmProcessamento, "P"}, {O::Consulta, R::Enviada, "P"}, {O::Consulta, R::Http504, "A"},
        {O::Consulta, R::Http504Excecao, "A"}, {O::Consulta, R::Http502, "A"}, {O::Consulta, R::Http503, "A"},
        {O::Consulta, R::Vazia200, "A"}, {O::Consulta, R::Html200, "A"}, {O::Consulta, R::Corte, "A"},
        {O::Consulta, R::OutraChave, "P"}, {O::Consulta, R::OutraEmpresa, "P"}, {O::Consulta, R::CampoLongo, "P"},
        {O::Consulta, R::DataInexistente, "P"},

        {O::Cancelamento, R::Aceita, "C"}, {O::Cancelamento, R::Recusada, "A"}, {O::Cancelamento, R::NaoMantida, "A"},
        {O::Cancelamento, R::Recebida, "P"}, {O::Cancelamento, R::Registrada, "P"}, {O::Cancelamento, R::Pendente, "P"},
        {O::Cancelamento, R::EmProcessamento, "P"}, {O::Cancelamento, R::Enviada, "P"},
        {O::Cancelamento, R::Http504, "C"}, {O::Cancelamento, R::Http504Excecao, "C"}, {O::Cancelamento, R::Http502, "C"},
        {O::Cancelamento, R::Http503, "C"}, {O::Cancelamento, R::Vazia200, "C"}, {O::Cancelamento, R::Html200, "C"},
        {O::Cancelamento, R::Corte, "C"}, {O::Cancelamento, R::OutraChave, "P"}, {O::Cancelamento, R::OutraEmpresa, "P"},
        {O::Cancelamento, R::CampoLongo, "P"}, {O::Cancelamento, R::DataInexistente, "P"},

        {O::Resolve, R::Aceita, "A"}, {O::Resolve, R::Recusada, "P"}, {O::Resolve, R::NaoMantida, "D"},
        {O::Resolve, R::Recebida, "P"}, {O::Resolve, R::Registrada, "P"}, {O::Resolve, R::Pendente, "P"},
        {O::Resolve, R::EmProcessamento, "P"}, {O::Resolve, R::Enviada, "P"}, {O::Resolve, R::Http504, "P"},
        {O::Resolve, R::Http504Excecao, "P"}, {O::Resolve, R::Http502, "P"}, {O::Resolve, R::Http503, "P"},
        {O::Resolve, R::Vazia200, "P"}, {O::Resolve, R::Html200, "P"}, {O::Resolve, R::Corte, "P"},
        {O::Resolve, R::OutraChave, "P"}, {O::Resolve, R::OutraEmpresa, "P"}, {O::Resolve, R::CampoLongo, "P"},
        {O::Resolve, R::DataInexistente, "P"},

        // A disabling stores nothing on a coupon and asks no consult: only
        // the replies a disabling can get. A reply that tells nothing is an
        // error for the caller, never a parsed answer.
        {O::Inutilizacao, R::Aceita, "102"}, {O::Inutilizacao, R::Recusada, "241"}, {O::Inutilizacao, R::Http504, "erro"},
        {O::Inutilizacao, R::Http504Excecao, "erro"}, {O::Inutilizacao, R::Http502, "erro"},
        {O::Inutilizacao, R::Http503, "erro"}, {O::Inutilizacao, R::Vazia200, "erro"}, {O::Inutilizacao, R::Html200, "erro"},
        {O::Inutilizacao, R::Corte, "erro"},
    };
    const QString chaveCupom = chave(1);
    const QString outraChave = chave(2);
    // A key with another CNPJ, in contrast to outraChave, which belongs to another coupon of the
    // same company.
    const QString chaveOutraEmpresa = u"35261299888777000166650010000012011521700016"_qs;
    for (const Celula &c : celulas) {
        SCOPED_TRACE(std::string(NomeOperacao(c.operacao)) + " x " + testsupport::NomeResposta(c.resposta));
        executa(u"UPDATE kavro_pdv.cupom SET situacao = 'D', numero_protocolo = NULL, data_autorizacao = NULL,"
                " cancelamento_data = NULL, cancelamento_motivo = NULL, cancelamento_user = NULL,"
                " cancelamento_protocolo = NULL, situacao_ws_offline = NULL WHERE id_cupom = 1"_qs);
        // A new gateway for each cell, so documents, scripts and queued failures of one cell
        // cannot reach the next. It is declared before the operations that talk to it, and so
        // outlives them.
        StandInGateway g{{Grupo, Usuario, Senha}};
        const std::unique_ptr<TOperacoesNFCe> operacoes = operacoesNoGateway(g);
        TOperacoesNFCe &op = *operacoes;
        const auto envia = [&] { op.EnviarNFCe(1, nullptr, normal(), TTipoEnvioNFCe::teNFCE); };
        // NaoMantida is the one reply that needs the gateway to be without the document, which
        // changes how the consult and resolve cells are prepared.
        const bool semDocumento = c.resposta == R::NaoMantida;

        // The coupon as the operation finds it.
        switch (c.operacao) {
        case O::Envio:
        case O::Inutilizacao:
            break;
        case O::Consulta:
            // A send cut after the gateway took it (or, for a document the
            // gateway does not hold, before): P.
            g.falhaNaProxima(u"nfce/envia"_qs, StandInReply::close(), !semDocumento);
            envia();
            break;
        case O::Cancelamento:
            envia();
            ASSERT_EQ(cupom(1, u"situacao"_qs), u"A"_qs);
            break;
        case O::Resolve: {
            // A received document that is not yet authorised leaves the coupon in P, which is
            // where a resolve starts.
            StandInGateway::Roteiro recebida;
            recebida.situacao = u"RECEBIDA"_qs;
            recebida.cstat = u"103"_qs;
            recebida.motivo = u"Lote recebido com sucesso"_qs;
            g.roteiro(chaveCupom, recebida);
            // For the reply without a document the send is cut before the gateway acts, so there
            // is nothing for the resolve to find.
            if (semDocumento)
                g.falhaNaProxima(u"nfce/envia"_qs, StandInReply::close(), false);
            envia();
            // What the resolve makes of it at the gateway.
            g.roteiro(chaveCupom, StandInGateway::Roteiro());
            break;
        }
        }
        // Checks the starting point: a cancellation needs A, a re-send or a resolve needs P. A
        // wrong start would make the end of the cell meaningless.
        if (c.operacao != O::Envio && c.operacao != O::Inutilizacao) {
            ASSERT_EQ(cupom(1, u"situacao"_qs), c.operacao == O::Cancelamento ? u"A"_qs : u"P"_qs);
        }
        // Taken before the operation runs, because it decides how many posts are allowed at the
        // end; the requests of the preparation are cleared for the same count.
        const bool gatewayTinha = g.temDocumento(chaveCupom);
        g.clearRequests();

        // The reply.
        const QString caminho = c.operacao == O::Envio          ? u"nfce/envia"_qs
                                : c.operacao == O::Consulta     ? u"nfce/consulta"_qs
                                : c.operacao == O::Cancelamento ? u"nfce/cancela"_qs
                                : c.operacao == O::Resolve      ? u"nfce/resolve"_qs
                                                                : u"nfce/inutiliza"_qs;
        // Fixes what the consult answers for the coupon's key. A cancellation that got its own
        // answer would not depend on the consult, so that answer is replaced by a 504 to make the
        // fixed line decide.
        const auto linhaFixa = [&](const QString &linha) {
            g.respostaDeConsulta(chaveCupom, linha);
            // A cancellation's own answer is lost after the gateway acted.
            if (c.operacao == O::Cancelamento)
                g.falhaNaProxima(caminho, StandInReply::text(504, "Gateway Time-out"), true);
        };
        const bool cancelamento = c.operacao == O::Cancelamento;
        // The replies with a wrong key, field or date otherwise read as a full success of the
        // operation, authorised with 100 or cancelled with 135. Code that overlooked the one wrong
        // part would store A or C, and the expected P would fail.
        const QString situacaoTentadora = cancelamento ? u"CANCELADA"_qs : u"AUTORIZADA"_qs;
        const QString cstatTentador = cancelamento ? u"135"_qs : u"100"_qs;
        const QString dataCanc = cancelamento ? u"17/12/2026 11:00:00"_qs : QString();
        const QString protCanc = cancelamento ? u"135260000000999"_qs : QString();
        // Failures of the transport are the same for each operation, so they are served on the
        // operation's own path, after the gateway has acted. The other replies need a script that
        // fits the operation.
        if (const std::optional<StandInReply> transporte = testsupport::RespostaDeTransporte(c.resposta)) {
            g.falhaNaProxima(caminho, *transporte, true);
        } else {
            switch (c.resposta) {
            case R::Aceita:
                break;
            case R::Recusada:
                // A refusal comes from a different place in each operation: the send's script, the
                // consult's line, the code of the cancellation, an exception of the resolve or the
                // answer to the disabling.
                if (c.operacao == O::Envio) {
                    g.roteiro(chaveCupom, {u"REJEITADA"_qs, u"702"_qs, u"Rejeicao: NFC-e com data-hora de emissao atrasada"_qs});
                } else if (c.operacao == O::Consulta) {
                    g.respostaDeConsulta(chaveCupom, LinhaConsulta(chaveCupom, u"REJEITADA"_qs, u"702"_qs,
                                                                   u"Rejeicao: NFC-e com data-hora de emissao atrasada"_qs));
                } else if (cancelamento) {
                    StandInGateway::Roteiro recusa;
                    recusa.cstatCancelamento = u"501"_qs;
                    recusa.motivoCancelamento = u"Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"_qs;
                    g.roteiro(chaveCupom, recusa);
                } else if (c.operacao == O::Resolve) {
                    StandInGateway::Roteiro recusa;
                    recusa.excecaoResolve = u"EspdManNFCeException"_qs;
                    recusa.mensagemExcecaoResolve = u"Nao foi possivel resolver o documento."_qs;
                    g.roteiro(chaveCupom, recusa);
                } else {
                    g.setRespostaInutilizacao(u"0|241|REJEICAO, Rejeicao: Um numero da faixa ja foi utilizado"_qs);
                }
                break;
            case R::NaoMantida:
                // The consult or the cancellation told so; the resolve and the
                // re-send meet a gateway that holds none.
                if (c.operacao == O::Envio || cancelamento)
                    g.falhaNaProxima(caminho == u"nfce/envia"_qs ? u"nfce/consulta"_qs : caminho,
                                     StandInReply::text(200, "EXCEPTION|EspdManNFCeHandleNotFoundException|Documento não encontrado."),
                                     !cancelamento);
                break;
            case R::Recebida:
                linhaFixa(LinhaConsulta(chaveCupom, u"RECEBIDA"_qs, u"103"_qs, u"Lote recebido com sucesso"_qs, QString(), QString()));
                break;
            case R::Registrada:
                linhaFixa(LinhaConsulta(chaveCupom, u"REGISTRADA"_qs, u"999"_qs, u"Documento registrado"_qs, QString(), QString()));
                break;
            case R::Pendente:
                linhaFixa(LinhaConsulta(chaveCupom, u"PENDENTE"_qs, QString(), u"Aguardando retorno"_qs, QString(), QString()));
                break;
            case R::EmProcessamento:
                linhaFixa(LinhaConsulta(chaveCupom, u"EM PROCESSAMENTO"_qs, u"105"_qs, u"Lote em processamento"_qs, QString(),
                                        QString()));
                break;
            case R::Enviada:
                linhaFixa(LinhaConsulta(chaveCupom, u"ENVIADA"_qs, QString(), u"Documento enviado"_qs, QString(), QString()));
                break;
            case R::OutraChave:
            case R::OutraEmpresa:
                linhaFixa(LinhaConsulta(c.resposta == R::OutraChave ? outraChave : chaveOutraEmpresa, situacaoTentadora,
                                        cstatTentador, u"Autorizado o uso da NFC-e"_qs, u"135260000000123"_qs,
                                        u"17/12/2026 10:16:02"_qs, protCanc, dataCanc));
                break;
            // The field is 25 digits long against the limit of 20 that TipoNFCe::limites gives for
            // a protocol. In a cancellation the long one is the cancellation's protocol and the
            // authorisation's stays normal, so the check meets the field being stored.
            case R::CampoLongo:
                linhaFixa(LinhaConsulta(chaveCupom, situacaoTentadora, cstatTentador, u"Autorizado o uso da NFC-e"_qs,
                                        cancelamento ? u"135260000000123"_qs : QString(25, u'7'), u"17/12/2026 10:16:02"_qs,
                                        cancelamento ? QString(25, u'7') : QString(), dataCanc));
                break;
            // The 31st of February has the form of a date but does not exist. As with the long
            // field, it is placed in the date that the operation would store.
            case R::DataInexistente:
                linhaFixa(LinhaConsulta(chaveCupom, situacaoTentadora, cstatTentador, u"Autorizado o uso da NFC-e"_qs,
                                        u"135260000000123"_qs, cancelamento ? u"17/12/2026 10:16:02"_qs : u"31/02/2026 10:16:02"_qs,
                                        protCanc, cancelamento ? u"31/02/2026 11:00:00"_qs : QString()));
                break;
            // The transport replies do not reach this switch; they were dealt with above.
            default:
                break;
            }
        }

        // The operation, and its end.
        QString fim;
        switch (c.operacao) {
        case O::Envio:
            envia();
            break;
        case O::Consulta:
            try {
                op.ReenviarNFCe(1, nullptr, normal(), u"ANA"_qs, TTipoEnvioNFCe::teNFCE, 0);
            } catch (const std::exception &) {
                // Told to the caller; the coupon's end is what counts.
            }
            break;
        case O::Cancelamento:
            try {
                // A cancellation may end in Abort after its message; the cell is judged by the
                // coupon's situation, so it is let go here.
                op.CancelarNFCe(1, chaveCupom, u"Cliente desistiu"_qs, nullptr, u"ANA"_qs, TTipoEnvioNFCe::teNFCE);
            } catch (const Abort &) {
            }
            break;
        case O::Resolve:
            op.ResolverNFCe(1, chaveCupom, nullptr, TTipoEnvioNFCe::teNFCE);
            break;
        case O::Inutilizacao:
            try {
                // The flag is false, so an answer of the gateway returns its code, be it 102 or
                // 241; an exception can then only mean that the reply told nothing usable.
                fim = op.InutilizarNFCe(u"1"_qs, u"1300"_qs, u"1310"_qs, u"Falha"_qs, false, TTipoEnvioNFCe::teNFCE).codigoRetorno;
            } catch (const std::exception &) {
                fim = u"erro"_qs;
            }
            EXPECT_EQ(fim, QString::fromUtf8(c.fim));
            // A disabling touches no coupon, so the checks on the row and on the posts below do
            // not apply to it.
            continue;
        }
        fim = cupom(1, u"situacao"_qs);
        EXPECT_EQ(fim, QString::fromUtf8(c.fim));
        const QString noGateway = LetraNoGateway(g, chaveCupom);
        // This holds apart from the cell's own expected end. P is allowed at any time because it
        // claims nothing; a coupon in D is allowed beside a gateway without the document; but an A
        // beside a gateway that answers "-" fails.
        EXPECT_TRUE(fim == u"P"_qs || fim == noGateway || (noGateway == u"-"_qs && fim == u"D"_qs))
            << "the coupon " << fim.toStdString() << ", the gateway " << noGateway.toStdString();
        int posts = 0;
        for (const StandInRequest &r : g.requests())
            posts += r.path.toLower().endsWith("nfce/envia") ? 1 : 0;
        // If the gateway held the document beforehand no post is allowed, and otherwise one at
        // most, so a cell that sends twice fails even with the right final letter.
        EXPECT_LE(posts, gatewayTinha ? 0 : 1);
        if (fim == u"A"_qs) {
            QString protocolo;
            for (const StandInGateway::Documento &d : g.documentos())
                if (d.chave == chaveCupom)
                    protocolo = d.protocolo;
            // The stored protocol must be the one of the gateway's document, so an A with a number
            // from another reply is caught.
            EXPECT_EQ(cupom(1, u"numero_protocolo"_qs), protocolo);
        }
        if (fim == u"C"_qs) {
            // The reason is the one typed, also when the cancellation was learned from the consult
            // and not from its own answer.
            EXPECT_EQ(cupom(1, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
            EXPECT_EQ(cupom(1, u"situacao_ws_offline"_qs), u"P"_qs);
        }
    }
}

} // namespace

// --- The coupon's kinds in the lifecycle's one table -------------------------------------------

namespace {

using namespace ciclo_edoc;

// The NFC-e and the coupon's NF-e as rows of the table every kind answers
// (fiscaldocs/gateway/tests/TabelaCicloEdoc.h), through the till's own
// operations. The till has no consult that stores (its re-send resolves,
// CicloDoCupomPorOperacaoERespostaDoGateway) nor a discard that moves the
// coupon.
class CenarioCupom : public CenarioCiclo
{
public:
    // `sql` runs a statement on the test's database, `coluna` reads a column of a coupon.
    CenarioCupom(std::function<void(const QString &)> sql, std::function<QString(int, const QString &)> coluna,
                 TOperacoesNFCe &ops, TTipoEnvioNFCe tipo, int id)
        : sql_(std::move(sql)), coluna_(std::move(coluna)), ops_(ops), tipo_(tipo), id_(id)
    {
    }
    QString nome() const override { return EspecieNFCe(tipo_) + QStringLiteral(" do cupom"); }
    QString pasta() const override { return PastaNFCe(tipo_); }
    bool tem(Acao acao) const override
    {
        // Limits the shared table to the actions a till can perform and whose end can be read from
        // the coupon's row.
        return acao == Acao::Envio || acao == Acao::Resolve || acao == Acao::Cancelamento;
    }
    // Brings the coupon and the gateway to the start that the action needs and returns the row to
    // act on. A send starts in typing. A resolve starts in P, with the document placed at the
    // gateway only when the case asks for an authorised one. A cancellation starts from a real
    // send, so both sides hold the same authorisation.
    int prepara(Acao acao, Guardado guardado, StandInGateway &gateway) override
    {
        executa(u"UPDATE kavro_pdv.cupom SET situacao = 'D', numero_protocolo = NULL, data_autorizacao = NULL,"
                " cancelamento_data = NULL, cancelamento_motivo = NULL, cancelamento_user = NULL,"
                " cancelamento_protocolo = NULL, situacao_ws_offline = NULL WHERE id_cupom = %1"_qs.arg(id_));
        if (acao == Acao::Resolve) {
            if (guardado == Guardado::Autorizado)
                gateway.guardaDocumentoAutorizado(pasta(), chave(id_));
            executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = %1"_qs.arg(id_));
        } else if (acao == Acao::Cancelamento) {
            ops_.EnviarNFCe(id_, nullptr, {1, u"Normal"_qs, QString()}, tipo_);
        }
        return id_;
    }
    QString chave(int id) override { return coluna_(id, u"chave_acesso"_qs); }
    QString situacao(int id) override { return coluna_(id, u"situacao"_qs); }
    // Errors are not returned from here: the table judges the action by the situation it reads
    // afterwards, so the Abort of a cancellation is swallowed.
    void executa(Acao acao, int id) override
    {
        switch (acao) {
        case Acao::Envio:
            ops_.EnviarNFCe(id, nullptr, {1, u"Normal"_qs, QString()}, tipo_);
            break;
        case Acao::Resolve:
            ops_.ResolverNFCe(id, chave(id), nullptr, tipo_);
            break;
        case Acao::Cancelamento:
            try {
                ops_.CancelarNFCe(id, chave(id), u"Cliente desistiu"_qs, nullptr, u"ANA"_qs, tipo_);
            } catch (const Abort &) {
            }
            break;
        default:
            break;
        }
    }

private:
    // Shares its name with the action's method above; the argument decides which one is called.
    void executa(const QString &sql) { sql_(sql); }

    // The database is reached through these two functions because the fixture's own helpers are
    // protected and this class is not part of it.
    std::function<void(const QString &)> sql_;
    std::function<QString(int, const QString &)> coluna_;
    // A reference, so the operations must live as long as the scenario does.
    TOperacoesNFCe &ops_;
    TTipoEnvioNFCe tipo_;
    int id_;
};

TEST_F(OperacoesNFCeTeste, OsTiposDoCupomNaTabelaDoCiclo)
{
    // Each kind has its own coupon, 1 for the NFC-e and 3 for the NF-e, and runs through the
    // complete list of common cases.
    for (const auto &[tipo, id] : {std::pair{TTipoEnvioNFCe::teNFCE, 1}, std::pair{TTipoEnvioNFCe::TeNFE, 3}}) {
        for (const CasoCiclo &caso : CasosComuns()) {
            // Gateway, operations and scenario are new for each case and declared in the order of
            // their dependence, so they are destroyed in the reverse one.
            StandInGateway g{{Grupo, Usuario, Senha}};
            const std::unique_ptr<TOperacoesNFCe> op = operacoesNoGateway(g);
            CenarioCupom cenario([this](const QString &sql) { executa(sql); },
                                 [this](int cupomId, const QString &coluna) { return cupom(cupomId, coluna); }, *op, tipo, id);
            ConfereCaso(cenario, g, caso);
        }
    }
    // The till's disabling (an NFC-e or an NF-e range): the caller reads
    // the gateway's answer, or an error when the reply tells nothing.
    for (const TTipoEnvioNFCe tipo : {TTipoEnvioNFCe::teNFCE, TTipoEnvioNFCe::TeNFE}) {
        for (const CasoCiclo &caso : CasosComuns()) {
            StandInGateway g{{Grupo, Usuario, Senha}};
            const std::unique_ptr<TOperacoesNFCe> op = operacoesNoGateway(g);
            // Shared by two functions: the first one given to the scenario sets it and inutiliza
            // reads it later. It serves as both first and last number, so each disabling covers a
            // single number.
            int numero = 0;
            const auto inutiliza = [&]() -> QString {
                try {
                    const TRetornoManager r = op->InutilizarNFCe(u"7"_qs, QString::number(numero), QString::number(numero),
                                                                 u"Falha na emissao"_qs, false, tipo);
                    // Puts the disabling's answer into the letters the table expects: 102 becomes
                    // I, and another code D.
                    return r.codigoRetorno == u"102"_qs ? u"I"_qs : u"D"_qs;
                } catch (const Exception &e) {
                    // An uncertain disabling has no row to read, so it is known by its message.
                    // The text is cut at its first parenthesis to leave out the part that varies,
                    // and a message starting with the rest counts as P. Another error keeps its
                    // text, so a failing case shows what was raised.
                    return e.message().startsWith(TextoInutilizacaoIncerta(QString()).section(u'(', 0, 0)) ? u"P"_qs
                                                                                                            : u"erro: "_qs + e.message();
                }
            };
            // A disabling works on a range of numbers and not on a coupon, so it enters the table
            // through CenarioFaixa, with series 7 and the functions that set the number and run
            // the request.
            CenarioFaixa cenario(u"Inutilização "_qs + EspecieNFCe(tipo), PastaNFCe(tipo), u"7"_qs,
                                 {[&numero](int n) { numero = n; }, inutiliza, {}});
            ConfereCaso(cenario, g, caso);
        }
    }
}

} // namespace
