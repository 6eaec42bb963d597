#include "fiscaldocs/pos/SAT.h"
#include "fiscaldocs/pos/OperacoesNFCe.h"
#include "fiscaldocs/pos/tests/FitaTeste.h"
#include "fiscaldocs/pos/tests/ConexaoPDVTeste.h"
#include "fiscaldocs/pos/tests/RespostasDoPar.h"

#include "platform/types/AccentFolding.h"
#include "platform/types/Exception.h"
#include "testsupport/LinhasTX2.h"
#include "testsupport/StandInSAT.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

// The SAT client against the stand-in SAT (an instance of its own, the
// till's SAT_IP and SAT_PORTA pointed at it), on the demo coupons of
// db/852_edoc_pdv_demo.sql with the SAT of db/854_edoc_sat_demo.sql: the
// text, the checks in order, sending, querying, cancelling, printing, and
// no secret in an error text.

namespace {

const QString Cnpj = u"16716114000172"_qs;
const QString Grupo = u"grupo-sat"_qs;
const QString Usuario = u"caixa.sat"_qs;
// Contains the & and = that separate the cookie's own fields, so the cookie check also shows that
// the value is sent without escaping.
const QString Senha = u"Senha&do=SAT"_qs;
// Must stay equal to the sat_sign_ac that restaura() writes: the tests look for this text in
// messages to see that the signature does not show up there.
const QString Assinatura = u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs;

class SATTeste : public testsupport::ConexaoPDVTeste
{
protected:
    void SetUp() override
    {
        ConexaoPDVTeste::SetUp();
        qputenv(CONFIG_SAT_CNPJ, Cnpj.toUtf8());
        qputenv(CONFIG_SAT_GRUPO, Grupo.toUtf8());
        qputenv(CONFIG_SAT_USUARIO, Usuario.toUtf8());
        qputenv(CONFIG_SAT_SENHA, Senha.toUtf8());
        executa(u"UPDATE kavro_pdv.pdv SET sat_porta = %1 WHERE sequencial_pdv = 1"_qs.arg(sat.port()));
    }
    void TearDown() override
    {
        // The rows go back before the base fixture is torn down, so the SQL runs while that
        // fixture is still up.
        restaura();
        ConexaoPDVTeste::TearDown();
    }
    // The demo rows the tests change, as the demo files have them (the till's port the stand-in's).
    void restaura()
    {
        // The updates run in the order listed. The CASE has no ELSE, so coupon 3 gets 852003 back
        // and coupon 2 gets NULL. The access key is computed again by the database, which replaces
        // any CFe key an issue stored. Tables not listed here, such as cupom_recebimento, have to
        // be put back by the test that changes them.
        for (const char *sql : {
                 "UPDATE kavro_pdv.cupom SET situacao = 'D', numero_documento = CASE id_cupom WHEN 3 THEN 852003 END,"
                 " serie_nfe = NULL, txt2 = NULL, data_autorizacao = NULL, log_operacao_venda = NULL,"
                 " log_operacao_envio = NULL, cancelamento_data = NULL, cancelamento_motivo = NULL,"
                 " cancelamento_user = NULL, situacao_ws_offline = NULL,"
                 " chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17',"
                 " '11222333000181', 65, 1, numero_cupom, tipo_emissao_nfce, senha_chave_acesso) WHERE id_cupom IN (2, 3)",
                 "UPDATE kavro_pdv.pdv SET sat_ip = '127.0.0.1', sat_serie = '900004019',"
                 " sat_versao = '0.08', sat_sign_ac = 'SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT', forma_impressao = 'E'"
                 " WHERE sequencial_pdv = 1",
                 "UPDATE kavro_pdv.parametros SET sat_delimitador = '|', cnpj_software_house = '16716114000172',"
                 " sat_id_modelo_documento = '59', identificacao_ambiente_nfce = 2",
                 "UPDATE kavro_pdv.cliente SET endereco = 'Rua Vergueiro', bairro = 'Vila Mariana', cep = '04101-300'"
                 " WHERE codigo_cliente = 8521",
                 "UPDATE kavro_pdv.cidade SET nome = 'São Paulo' WHERE id_cidade = 1"})
            executa(QString::fromUtf8(sql));
        executa(u"UPDATE kavro_pdv.pdv SET sat_porta = %1 WHERE sequencial_pdv = 1"_qs.arg(sat.port()));
    }

    QStringList texto(int id)
    {
        // A new client for each call, so parameters changed by SQL between two calls show up in
        // the text. GerarTX2Sat leaves the lines in c.NFCe.
        TSAT cliente(id, TTipoConexao::tcDBE);
        TNFCe c;
        c.id_cupom = id;
        cliente.GerarTX2Sat(0, c);
        return c.NFCe;
    }
    // The message the client's creation raises, empty when none.
    QString falhaAoCriar(int id)
    {
        try {
            // Creating the object is enough, as the constructor makes the checks. Only Exception
            // is caught below, so another type would escape and fail the test.
            TSAT cliente(id, TTipoConexao::tcDBE);
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    }
    QList<StandInRequest> pedidos(const QByteArray &fim) const
    {
        // The path is lowercased before it is compared, so fim has to be given in lower case.
        // Matches keep the order of arrival, and the list is empty when there are none.
        QList<StandInRequest> lista;
        for (const StandInRequest &r : sat.server().requests())
            if (r.path.toLower().endsWith(fim))
                lista << r;
        return lista;
    }

    // Googletest builds a new fixture for each test, so the requests received and the coupons
    // known here do not pass from one test to the next.
    StandInSAT sat{{Cnpj, Grupo, Usuario, Senha}};
};

QStringList LeEsperado(const QString &nome)
{
    // VALTRINO_TEST_DATA must be defined at build time as a string literal, because QStringLiteral
    // accepts nothing else.
    return testsupport::LinhasEsperadas(QStringLiteral(VALTRINO_TEST_DATA), nome);
}

// The three lines environment 2 changes.
QStringList EmHomologacao(QStringList linhas, bool homologacao, const QString &cnpjSoftwareHouse,
                          const QString &cnpj, const QString &ie)
{
    // The list is a copy, so the caller's expected text stays intact. Lines are replaced in place,
    // which keeps their order. With homologacao true the fixed numbers are used and the last three
    // arguments are ignored, so callers may pass them empty.
    for (QString &l : linhas) {
        if (l.startsWith(u"CNPJ_B11="_qs))
            l = u"CNPJ_B11="_qs + (homologacao ? u"22222222222222"_qs : cnpjSoftwareHouse);
        else if (l.startsWith(u"CNPJ_C02="_qs))
            l = u"CNPJ_C02="_qs + (homologacao ? u"11111111111111"_qs : cnpj);
        else if (l.startsWith(u"IE_C12="_qs))
            l = u"IE_C12="_qs + (homologacao ? u"111111111111"_qs : ie);
    }
    return linhas;
}

} // namespace

TEST(SATRegras, DobraDeAcentosComoATabelaDoSAT)
{
    // Input and expected text pair up position by position, one character for one character; the
    // closing º and ª each become a full stop.
    const QString acentuadas = u"áçéíóúàèìòùâêîôûãõËÜÁÇÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕËÜºª"_qs;
    EXPECT_EQ(TF_SAT::ReplaceCaracteres(acentuadas), u"aceiouaeiouaeiouaoEUACEIOUAEIOUAEIOUAOEU.."_qs);
    // ñ, Ö and € are not in the table and must come through unchanged.
    EXPECT_EQ(TF_SAT::ReplaceCaracteres(u"Ação Nº 1ª São JOÃO ñ Ö €"_qs), u"Acao N. 1. Sao JOAO ñ Ö €"_qs);
    // Where the shared folding changes a letter too (it keeps Ë and Ü), the tables agree.
    for (const QChar c : acentuadas) {
        // º and ª have a replacement of their own here, and a letter the shared folding leaves
        // alone would give a false mismatch: it returns Ë for Ë where this table gives E.
        if (c == u'º' || c == u'ª' || FoldAccent(c) == c)
            continue;
        EXPECT_EQ(TF_SAT::ReplaceCaracteres(QString(c)), QString(FoldAccent(c))) << QString(c).toStdString();
    }
}

TEST_F(SATTeste, TextosDoConsumidorEDoClienteNosDoisAmbientes)
{
    // The two expected files were written for opposite environments, coupon 2 for homologação and
    // coupon 3 for production. Each is compared as it stands in its own environment and through
    // EmHomologacao in the other, so two files cover four texts.
    const QStringList cartao = LeEsperado(u"sat_2_cartao_homologacao.tx2"_qs);
    const QStringList cliente = LeEsperado(u"sat_3_cliente_producao.tx2"_qs);
    EXPECT_EQ(texto(2), cartao);
    EXPECT_EQ(texto(3), EmHomologacao(cliente, true, {}, {}, {}));
    // restaura() leaves the environment at 2; from here the texts must carry the real numbers
    // instead of the fixed ones.
    executa(u"UPDATE kavro_pdv.parametros SET identificacao_ambiente_nfce = 1"_qs);
    EXPECT_EQ(texto(3), cliente);
    EXPECT_EQ(texto(2), EmHomologacao(cartao, false, u"16716114000172"_qs, u"11222333000181"_qs, u"110042490114"_qs));
    // A till that prints through the front end names no printer.
    executa(u"UPDATE kavro_pdv.pdv SET forma_impressao = 'L' WHERE sequencial_pdv = 1"_qs);
    EXPECT_FALSE(texto(2).contains(u"Impressora=EPSON TM-T20"_qs));
}

TEST_F(SATTeste, VerificacoesNaOrdem)
{
    // Each case empties its value and every later one: the first message is the case's.
    struct Caso {
        const char *sql;
        const char *mensagem;
    };
    // The missing values are a mix of NULL, empty text and a single space, so that all three are
    // seen to be refused. The order of the array is the order of checks expected from the
    // constructor.
    const Caso casos[] = {
        {"UPDATE kavro_pdv.pdv SET sat_porta = NULL WHERE sequencial_pdv = 1",
         "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."},
        {"UPDATE kavro_pdv.parametros SET sat_delimitador = NULL",
         "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na kavro_pdv.parametros "
         "campo sat_delimitador."},
        {"UPDATE kavro_pdv.parametros SET cnpj_software_house = ''", "O CNPJ da Software House não está parametrizado."},
        {"UPDATE kavro_pdv.pdv SET sat_versao = ' '", "A versão do SAT utilizado não está parametrizada."},
        {"UPDATE kavro_pdv.parametros SET sat_id_modelo_documento = NULL",
         "O modelo de documento utilizado para o SAT não está parametrizado."},
        {"UPDATE kavro_pdv.pdv SET sat_sign_ac = NULL", "A assinatura do SAT não está parametrizada."},
        {"UPDATE kavro_pdv.cliente SET cep = NULL",
         "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
        {"UPDATE kavro_pdv.cidade SET nome = ' '",
         "O município do cliente não foi informado. Por favor verifique se o município está informado no cadastro do cliente."},
        {"UPDATE kavro_pdv.cliente SET bairro = NULL",
         "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no cadastro do cliente."},
        {"UPDATE kavro_pdv.cliente SET endereco = ''",
         "O endereço do cliente não foi informado. Por favor verifique se o endereço está informado no cadastro do cliente."},
    };
    const int n = int(std::size(casos));
    // Runs backwards and restores nothing between turns, so at case i the values of i and of all
    // later cases are missing and the message of i has to win. At i = 8, for example, both the
    // district and the street are empty, and the district's message must come first.
    for (int i = n - 1; i >= 0; --i) {
        executa(QString::fromUtf8(casos[i].sql));
        EXPECT_EQ(falhaAoCriar(3), QString::fromUtf8(casos[i].mensagem)) << i;
        // Tried at this turn because only the street and the district are missing so far; the
        // till's settings are emptied in later turns and could stop coupon 2 as well.
        if (i == 8) {
            // The consumer "00000000000" needs no address.
            EXPECT_EQ(falhaAoCriar(2), QString());
        }
    }
    restaura();
    // The district alone.
    executa(u"UPDATE kavro_pdv.cliente SET bairro = '  '"_qs);
    // Two spaces count as a missing district even when all the other values are present, while
    // coupon 2 still passes.
    EXPECT_EQ(falhaAoCriar(3), u"O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no cadastro "
                                "do cliente."_qs);
    EXPECT_EQ(falhaAoCriar(2), QString());
    // The cookie's values are deployment settings.
    qunsetenv(CONFIG_SAT_SENHA);
    // Coupon 2 was accepted just above, so the unset variable is the one thing that can stop it
    // now. The message has to name that variable.
    EXPECT_TRUE(falhaAoCriar(2).contains(QString::fromLatin1(CONFIG_SAT_SENHA)));
    qputenv(CONFIG_SAT_SENHA, Senha.toUtf8());
}

TEST_F(SATTeste, EnvioEmitidoConsultaGuardaEImprime)
{
    TSAT cliente(2, TTipoConexao::tcDBE);
    TNFCe c;
    c.id_cupom = 2;
    const TRetornoManager r = cliente.enviarCFESat(0, c, nullptr);
    const StandInSAT::Cupom noSat = sat.cupom(u"2"_qs);
    EXPECT_EQ(r.situacao, u"A"_qs);
    EXPECT_EQ(r.codigoRetorno, u"100"_qs);
    EXPECT_EQ(r.descricaoRetorno, u"Autorizado o uso da CFe pelo SAT."_qs);
    EXPECT_EQ(r.chaveAcesso, noSat.chave);
    EXPECT_EQ(cliente.chave(), noSat.chave);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    EXPECT_EQ(cupom(2, u"chave_acesso"_qs), noSat.chave);
    // The SAT holds the number as text, which may have leading zeros, while the row holds it
    // without them; toInt() removes them before the comparison.
    EXPECT_EQ(cupom(2, u"numero_documento"_qs), QString::number(noSat.numero.toInt()));
    EXPECT_EQ(cupom(2, u"serie_nfe"_qs), u"900004019"_qs);
    // A fixed moment, so the stored date cannot have come from the machine's clock.
    EXPECT_EQ(cupom(2, u"to_char(data_autorizacao, 'YYYY-MM-DD HH24:MI:SS')"_qs), u"2026-12-17 10:21:45"_qs);
    // The row and the SAT must hold exactly the same text: the generated lines joined by CR LF,
    // with no line end after the last.
    EXPECT_EQ(cupom(2, u"txt2"_qs), c.NFCe.join(u"\r\n"_qs));
    EXPECT_EQ(noSat.texto, c.NFCe.join(u"\r\n"_qs));

    // The text went alone as the body; every request with the cookie.
    const QList<StandInRequest> envios = pedidos("/nfce/envia");
    // An ASSERT, since first() below must not be called on an empty list.
    ASSERT_EQ(envios.size(), 1);
    EXPECT_FALSE(envios.first().body.contains("arquivo="));
    for (const StandInRequest &p : sat.server().requests())
        EXPECT_EQ(QString::fromUtf8(p.header("Cookie")),
                  u"ManagerAPIWeb=cnpj=%1&grupo=%2&usuario=%3&senha=%4;"_qs.arg(Cnpj, Grupo, Usuario, Senha));
    const QList<StandInRequest> impressoes = pedidos("/nfce/imprime");
    ASSERT_EQ(impressoes.size(), 1);
    // With forma_impressao 'E' the SAT prints, so the query names the printer and asks for no
    // address (Url=0). The spaces in the printer's name travel as plus signs.
    EXPECT_EQ(QString::fromUtf8(impressoes.first().query),
              u"ChaveNota="_qs + noSat.chave + u"&Url=0&ModoImpressao=impressora&Impressora=EPSON+TM-T20&quantidade=1"_qs);
}

TEST_F(SATTeste, EnvioNaoEmitidoFalhaSemSegredosNoTexto)
{
    // The scripted refusal repeats the signature and the password, so the assertions below would
    // fail if the SAT's words were passed on unchanged. The code 06010 has to survive, as it tells
    // the clerk what went wrong.
    sat.roteiro(u"2"_qs, {u"06010"_qs, u"Assinatura "_qs + Assinatura + u" do AC invalida para "_qs + Usuario + u"/"_qs + Senha});
    TSAT cliente(2, TTipoConexao::tcDBE);
    TNFCe c;
    c.id_cupom = 2;
    try {
        cliente.enviarCFESat(0, c, nullptr);
        FAIL() << "sent";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r"
                                           "Problema ao Enviar CFe ao SAT: "_qs))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"06010"_qs));
        EXPECT_FALSE(e.message().contains(Assinatura)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(Senha)) << e.message().toStdString();
    }
    // The client alone leaves a refused coupon at D. Moving it to P is the work of TOperacoesNFCe,
    // as the test of the issue with its fita shows.
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"D"_qs);
    // The refusal came in the SAT's own answer, so the client does not go on to query the coupon.
    EXPECT_TRUE(pedidos("/nfce/consultaoffline").isEmpty());
}

TEST_F(SATTeste, ConsultaCanceladoGuardaCEMantemAData)
{
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'A', data_autorizacao = TIMESTAMP '2026-12-17 10:22:00' WHERE id_cupom = 2"_qs);
    sat.conhecido({u"2"_qs, u"CFe35261211111111111111599000040190000421234"_qs, u"000042"_qs, u"07000"_qs, {}});
    TSAT cliente(2, TTipoConexao::tcDBE);
    const TRetornoManager r = cliente.ConsultarCFeSAT();
    EXPECT_EQ(r.situacao, u"C"_qs);
    EXPECT_EQ(r.codigoRetorno, u"101"_qs);
    EXPECT_EQ(r.descricaoRetorno, u"Cancelamento Homologado pelo SAT."_qs);
    EXPECT_EQ(r.numero_documento, u"000042"_qs);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"C"_qs);
    // The returned value keeps the SAT's "000042", whereas the row stores 42.
    EXPECT_EQ(cupom(2, u"numero_documento"_qs), u"42"_qs);
    EXPECT_EQ(cupom(2, u"to_char(data_autorizacao, 'YYYY-MM-DD HH24:MI:SS')"_qs), u"2026-12-17 10:22:00"_qs);
    EXPECT_EQ(QString::fromUtf8(pedidos("/nfce/consultaoffline").first().query), u"consulta=sat&filtro=idintegracao=2"_qs);

    TSAT desconhecido(3, TTipoConexao::tcDBE);
    try {
        desconhecido.ConsultarCFeSAT();
        FAIL() << "found";
    } catch (const TRegistroNaoEncontrado &e) {
        EXPECT_EQ(e.message(), u"O Cupom Consultado não foi encontrado no SAT."_qs);
    }
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"D"_qs);
}

TEST_F(SATTeste, CancelamentoEImpressaoEmPdf)
{
    const QString chave = u"CFe35261211111111111111599000040190000421234"_qs;
    sat.conhecido({u"2"_qs, chave, u"000042"_qs, u"06000"_qs, {}});
    TSAT cliente(2, TTipoConexao::tcDBE);
    const TRetornoManager cancelado = cliente.CancelarCFESAT(chave, u"Cliente desistiu & saiu"_qs);
    EXPECT_EQ(cancelado.situacao, u"C"_qs);
    EXPECT_EQ(cancelado.descricaoRetorno, u"|Cupom cancelado com sucesso"_qs);
    // The body is compared as a whole after percent decoding: it carries the key and nothing else,
    // so the clerk's reason is not sent to the SAT.
    EXPECT_EQ(QUrl::fromPercentEncoding(pedidos("/nfce/cancela").first().body), u"chavenota="_qs + chave);
    EXPECT_EQ(sat.cupom(u"2"_qs).status, u"07000"_qs);

    // A refused cancellation raises nothing. It comes back with an empty situacao and the SAT's
    // code and words in descricaoRetorno, so a caller has to look at situacao before taking the
    // coupon as cancelled.
    const TRetornoManager recusado = cliente.CancelarCFESAT(u"CFe999"_qs, QString());
    EXPECT_TRUE(recusado.situacao.isEmpty());
    EXPECT_EQ(recusado.descricaoRetorno,
              u"\r Problema ao Cancelar CFe pelo SAT. \r07098: |Cupom não encontrado para cancelamento"_qs);

    executa(u"UPDATE kavro_pdv.pdv SET forma_impressao = 'L' WHERE sequencial_pdv = 1"_qs);
    // A second client, created after the UPDATE, so that it works with the new forma_impressao.
    TSAT pdf(2, TTipoConexao::tcDBE);
    QStringList impressos;
    // Takes the place of the real print, so no printer is needed. It receives the path of a local
    // file and returns whether the print was accepted.
    pdf.imprimeArquivo = [&impressos](const QString &a) { impressos << a; return true; };
    // The return value is the PDF's address at the SAT, while the print hook gets a local copy
    // named after the key.
    EXPECT_EQ(pdf.ImprimirCFE(chave), sat.server().url(u"/sat/pdf/"_qs) + chave + u".pdf"_qs);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos.first().endsWith(chave + u".pdf"_qs));
    // The local copy must still exist after the call and start with a PDF header, which shows that
    // the document's bytes were saved and not an error page.
    QFile arquivo(impressos.first());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().startsWith("%PDF-1.4"));
    EXPECT_TRUE(pedidos("/nfce/imprime").last().query.endsWith("&Url=1&ModoImpressao=PDF"));
}

// The front end's operations of a SAT coupon: issue, re-send and cancel, with the fita.
class OperacoesSATTeste : public SATTeste
{
protected:
    FormaEmissaoPDV normal() const { return {1, u"Normal"_qs, QString()}; }
    TOperacoesNFCe ops;
    FitaTeste fita;
};

TEST_F(OperacoesSATTeste, EmissaoComSuaFitaEErroQueDeixaEmProcessamento)
{
    EXPECT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    // The whole fita is compared, so the empty first line, the lines with a single space and the
    // two rules of 40 hyphens count as much as the words.
    const QStringList esperadas{QString(), QString(40, u'-'), u"Início do Envio da CFe ao SAT"_qs, u" "_qs,
                                u"   Enviando arquivo..."_qs, u"   Aguardando retorno do SAT..."_qs,
                                u"   Processando retorno do SAT..."_qs, u"   Autorizado o uso da CFe"_qs, u" "_qs,
                                u"Término do Envio da CFe ao SAT"_qs, QString(40, u'-')};
    EXPECT_EQ(fita.textos(), esperadas);
    const FitaTeste::Linha *autorizado = fita.procura(u"   Autorizado o uso da CFe"_qs);
    // procura() gives a null pointer when no line matches, hence the ASSERT before the pointer is
    // used.
    ASSERT_TRUE(autorizado);
    EXPECT_EQ(autorizado->cor, CorLogSucesso);
    EXPECT_TRUE(autorizado->negrito);
    // The lines shown on the fita are kept in the coupon's log too, so what must not appear on one
    // must not appear in the other.
    EXPECT_TRUE(cupom(2, u"log_operacao_venda"_qs).contains(u"Início do Envio da CFe ao SAT"_qs));

    // Not issued: the error in red, the coupon in P, nothing raised; no secret in the fita or the log.
    fita.linhas.clear();
    sat.roteiro(u"3"_qs, {u"06098"_qs, u"SAT em processamento, assinatura "_qs + Assinatura});
    // Called directly instead of through EnviarNFCe, which returns only a bool, to have the SAT's
    // description for the comparison with the fita.
    const TRetornoManager r = ops.EnviarCFeSAT(3, &fita, normal(), TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"P"_qs);
    EXPECT_TRUE(r.descricaoRetorno.startsWith(u"Ocorreu um erro ao enviar o CF-e ao SAT."_qs)) << r.descricaoRetorno.toStdString();
    // Counted from the end, because the closing lines are the same as in a successful issue:
    // result, blank, "Término", rule. In the 11 lines expected above the result is at index 7,
    // which is 11 - 4.
    const FitaTeste::Linha &erro = fita.linhas.at(fita.linhas.size() - 4);
    EXPECT_EQ(erro.texto, u"   "_qs + r.descricaoRetorno);
    EXPECT_EQ(erro.cor, CorLogFalha);
    EXPECT_EQ(fita.linhas.at(fita.linhas.size() - 2).texto, u"Término do Envio da CFe ao SAT"_qs);
    for (const QString &texto : {fita.textos().join(u'\n'), cupom(3, u"log_operacao_venda"_qs), r.descricaoRetorno}) {
        EXPECT_FALSE(texto.contains(Assinatura)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(Senha)) << texto.toStdString();
    }
}

TEST_F(OperacoesSATTeste, ReenvioAtualizaOuEmiteDeNovo)
{
    // Known to the SAT as issued: brought up to date, nothing sent.
    sat.conhecido({u"2"_qs, u"CFe35261211111111111111599000040190000421234"_qs, u"000042"_qs, u"06000"_qs, {}});
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 2"_qs);
    // The re-send asks the SAT first. Status 06000 is enough to move the coupon from P to A, so no
    // second document is made.
    EXPECT_TRUE(ops.ReenviarNFCe(2, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::TeCFE, 0));
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    EXPECT_TRUE(fita.procura(u"Atualização realizada!"_qs));
    EXPECT_TRUE(pedidos("/nfce/envia").isEmpty());

    // Unknown there and in P: back to typing and issued again.
    executa(u"UPDATE kavro_pdv.cupom SET situacao = 'P' WHERE id_cupom = 3"_qs);
    EXPECT_TRUE(ops.ReenviarNFCe(3, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::TeCFE, 0));
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"A"_qs);
    // Counts the whole test: the first re-send sent nothing, so the one request belongs to coupon
    // 3.
    EXPECT_EQ(pedidos("/nfce/envia").size(), 1);
}

TEST_F(OperacoesSATTeste, CancelamentoSoDeAutorizadoComAJustificativaDoCaixa)
{
    // Coupon 2 is still at D here. The refusal reaches the clerk as a message and is decided
    // before anything is asked of the SAT.
    ops.CancelarCFe(2, QString(), u"x"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(mensagens.last(), u"Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!"_qs);
    EXPECT_TRUE(pedidos("/nfce/cancela").isEmpty());

    // An ASSERT, because everything after it needs an authorised coupon.
    ASSERT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    ops.CancelarCFe(2, QString(), u"Cliente desistiu"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"C"_qs);
    EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
    EXPECT_TRUE(fita.procura(u"   Evento Registrado e Vinculado a CFe!"_qs));
    EXPECT_EQ(sat.cupom(u"2"_qs).status, u"07000"_qs);
    // The cancellation must leave no transaction open on the shared session, or later statements
    // would run inside it.
    EXPECT_FALSE(sessaoPDV->InTransaction());

    // Refused by the SAT, whose query says issued: rolled back, still authorised.
    ASSERT_TRUE(ops.EnviarNFCe(3, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    // Changes the key in the row alone. The SAT does not know CFe999 and refuses with 07098, yet
    // its query goes by the integration id, 3, and still reports the coupon as issued.
    executa(u"UPDATE kavro_pdv.cupom SET chave_acesso = 'CFe999' WHERE id_cupom = 3"_qs);
    ops.CancelarCFe(3, QString(), u"De novo"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(cupom(3, u"situacao"_qs), u"A"_qs);
    // The boolean is cast to int so that it reads back as "1" for true.
    EXPECT_EQ(cupom(3, u"(cancelamento_motivo IS NULL)::int"_qs), u"1"_qs);
    EXPECT_TRUE(fita.procura(u"   \r Problema ao Cancelar CFe pelo SAT. \r07098: |Cupom não encontrado para cancelamento"_qs));
}

// One CF-e per coupon: an authorised coupon is never issued again, and the
// CF-e's key and number, once stored, stay whatever the SAT later says.
TEST_F(OperacoesSATTeste, CupomAutorizadoNuncaEEmitidoDeNovo)
{
    ASSERT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    const QString chave = cupom(2, u"chave_acesso"_qs);
    const QString numero = cupom(2, u"numero_documento"_qs);
    // Emptied so that the refusal found below can only come from the second attempt.
    fita.linhas.clear();
    EXPECT_FALSE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(pedidos("/nfce/envia").size(), 1);
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    const FitaTeste::Linha *recusa = fita.procura(u"   Atenção! Somente é permitido enviar CFe em Digitação!\rUtilize o botão "
                                                  "reenviar caso tenha CFe em Processamento."_qs);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->cor, CorLogFalha);

    // The SAT tells another key and number for the same integration id.
    sat.conhecido({u"2"_qs, u"CFe35261211111111111111599000040190000999999"_qs, u"000999"_qs, u"07000"_qs, {}});
    TSAT(2, TTipoConexao::tcDBE).ConsultarCFeSAT();
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"C"_qs);
    EXPECT_EQ(cupom(2, u"chave_acesso"_qs), chave);
    EXPECT_EQ(cupom(2, u"numero_documento"_qs), numero);
}

// A cancellation whose answer was lost (a 504, a cut): the SAT's query
// decides. Cancelled there: C with the clerk's reason; the request never
// reached it: in processing, never authorised, and the re-send finds it
// authorised.
TEST_F(OperacoesSATTeste, CancelamentoSemRespostaConsultaOSAT)
{
    struct Caso {
        const char *nome;
        StandInReply falha;
        bool age;
        QString situacao;
    };
    const Caso casos[] = {
        {"504 depois de cancelar", StandInReply::text(504, "Gateway Time-out"), true, u"C"_qs},
        {"corte depois de cancelar", StandInReply::close(), true, u"C"_qs},
        {"504 antes do SAT", StandInReply::text(504, "Gateway Time-out"), false, u"P"_qs},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each turn needs the coupon back at D to issue it again, and the request list emptied so
        // that the count of one issue holds for that turn alone.
        restaura();
        sat.server().clearRequests();
        ASSERT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
        const QString chave = cupom(2, u"chave_acesso"_qs);
        sat.falhaNaProxima("cancela", caso.falha, caso.age);
        ops.CancelarCFe(2, QString(), u"Cliente desistiu"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
        EXPECT_EQ(cupom(2, u"situacao"_qs), caso.situacao);
        EXPECT_FALSE(sessaoPDV->InTransaction());
        if (caso.situacao == u"C"_qs) {
            EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
            EXPECT_EQ(cupom(2, u"situacao_ws_offline"_qs), u"P"_qs);
        } else {
            // The query made by the re-send finds 06000 and returns the coupon to A. The count at
            // the end of the turn still being 1 shows that it was not issued a second time.
            EXPECT_TRUE(ops.ReenviarNFCe(2, &fita, normal(), u"ANA"_qs, TTipoEnvioNFCe::TeCFE, 0));
            EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
        }
        EXPECT_EQ(cupom(2, u"chave_acesso"_qs), chave);
        EXPECT_EQ(pedidos("/nfce/envia").size(), 1);
    }
}

// An uncertain cancellation (the SAT's answer lost) whose query fails too:
// the coupon waits in P with the clerk's reason, user and date. The re-send
// that then finds it cancelled at the SAT writes the whole cancellation (the
// three as typed, the web service's mark, the receipts to be sent again);
// one that finds it still issued puts it back at A with no cancellation left.
TEST_F(OperacoesSATTeste, CancelamentoIncertoEConsultaQueFalhaTerminamComOQueOCaixaDigitou)
{
    // Payment form 4 is active only for this test. restaura() touches neither this table nor the
    // receipts, so both are reset at the end.
    executa(u"UPDATE kavro_pdv.forma_pagamento SET ativo = 1 WHERE id_forma_pagamento = 4"_qs);
    struct Caso {
        const char *nome;
        bool satCancela;
        QString situacao;
    };
    const Caso casos[] = {
        {"cancelado no SAT", true, u"C"_qs},
        {"o pedido não chegou ao SAT", false, u"A"_qs},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        restaura();
        // Starts from 1, so that a receipt marked to be sent again shows as a change to 0.
        executa(u"UPDATE kavro_pdv.cupom_recebimento SET recebimento_enviado = 1 WHERE id_cupom = 2"_qs);
        ASSERT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
        // Cleared after the issue, so the later check for no issue requests covers the
        // cancellation and the re-send.
        sat.server().clearRequests();
        sat.falhaNaProxima("cancela", StandInReply::text(504, "Gateway Time-out"), caso.satCancela);
        // The failure is set for the next query only. The one made by the cancellation fails,
        // while the one made later by the re-send gets the SAT's real answer.
        sat.falhaNaProxima("consultaoffline", StandInReply::text(502, "Bad Gateway"), true);
        ops.CancelarCFe(2, QString(), u"Cupom emitido com o preço errado"_qs, &fita, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
        ASSERT_EQ(cupom(2, u"situacao"_qs), u"P"_qs);
        EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"Cupom emitido com o preço errado"_qs);
        EXPECT_EQ(cupom(2, u"cancelamento_user"_qs), u"ANA"_qs);
        // The date is not known in advance, so it is read here and compared with itself after the
        // re-send.
        const QString digitada = cupom(2, u"to_char(cancelamento_data, 'DD/MM/YYYY HH24:MI:SS')"_qs);
        EXPECT_FALSE(digitada.isEmpty());
        EXPECT_FALSE(sessaoPDV->InTransaction());

        // Another user re-sends on purpose: the cancellation must keep ANA, who typed it, and not
        // take JOAO.
        EXPECT_TRUE(ops.ReenviarNFCe(2, &fita, normal(), u"JOAO"_qs, TTipoEnvioNFCe::TeCFE, 0));
        EXPECT_EQ(cupom(2, u"situacao"_qs), caso.situacao);
        EXPECT_TRUE(pedidos("/nfce/envia").isEmpty());
        const QString recebimentos =
            valor(u"SELECT string_agg(recebimento_enviado::text, ',') FROM kavro_pdv.cupom_recebimento WHERE id_cupom = 2"_qs);
        if (caso.situacao == u"C"_qs) {
            EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"Cupom emitido com o preço errado"_qs);
            EXPECT_EQ(cupom(2, u"cancelamento_user"_qs), u"ANA"_qs);
            EXPECT_EQ(cupom(2, u"to_char(cancelamento_data, 'DD/MM/YYYY HH24:MI:SS')"_qs), digitada);
            EXPECT_EQ(cupom(2, u"situacao_ws_offline"_qs), u"P"_qs);
            EXPECT_EQ(recebimentos, u"0"_qs);
        } else {
            EXPECT_EQ(cupom(2, u"(cancelamento_motivo IS NULL AND cancelamento_data IS NULL AND cancelamento_user IS NULL"
                               " AND situacao_ws_offline IS NULL)::int"_qs),
                      u"1"_qs);
            EXPECT_EQ(recebimentos, u"1"_qs);
        }
    }
    executa(u"UPDATE kavro_pdv.forma_pagamento SET ativo = 0 WHERE id_forma_pagamento = 4"_qs);
    executa(u"UPDATE kavro_pdv.cupom_recebimento SET recebimento_enviado = 1"_qs);
}

// The CF-e issued at a till that prints its PDF here: a print the queue
// refuses is told in red, and the coupon stays issued.
TEST_F(OperacoesSATTeste, ImpressaoRecusadaNaoDesfazAEmissao)
{
    executa(u"UPDATE kavro_pdv.pdv SET forma_impressao = 'L' WHERE sequencial_pdv = 1"_qs);
    // Answers as a printer queue that refuses the file.
    ops.imprimeArquivo = [](const QString &) { return false; };
    // The return value tells whether the CF-e was issued, not whether it was printed, so it stays
    // true.
    EXPECT_TRUE(ops.EnviarNFCe(2, &fita, normal(), TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
    const FitaTeste::Linha *falha = fita.procura(u"   Não foi possível enviar o documento "_qs + cupom(2, u"chave_acesso"_qs)
                                                 + u".pdf para a impressora padrão."_qs);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->cor, CorLogFalha);
    EXPECT_TRUE(fita.procura(u"   Autorizado o uso da CFe"_qs));
}

// --- The CF-e's lifecycle as a table ----------------------------------------------------------

namespace {

using testsupport::RespostaPar;

enum class OperacaoSAT { Envio, Consulta, Cancelamento };

const char *NomeOperacaoSAT(OperacaoSAT o)
{
    // No default, so a compiler that warns about unhandled enumerators points here when one is
    // added; the "?" covers a value outside the enum.
    switch (o) {
    case OperacaoSAT::Envio: return "envio";
    case OperacaoSAT::Consulta: return "consulta (reenvio)";
    case OperacaoSAT::Cancelamento: return "cancelamento";
    }
    return "?";
}

// Every operation of the coupon's CF-e against every kind of reply the SAT
// can get, each cell with its own stand-in SAT and the coupon's end state it
// names; in every cell the coupon ends as the SAT holds it or in P, and it
// is issued only when the SAT holds none. The SAT answers for the
// integration id asked and has no words for a document in processing, so
// the rows of pending words and of another key's or company's line are the
// gateway's (OperacoesNFCeTest.cpp).
TEST_F(OperacoesSATTeste, CicloDoCupomPorOperacaoERespostaDoSAT)
{
    using O = OperacaoSAT;
    using R = RespostaPar;
    struct Celula {
        O operacao;
        R resposta;
        const char *fim;
    };
    const Celula celulas[] = {
        {O::Envio, R::Aceita, "A"}, {O::Envio, R::Recusada, "P"}, {O::Envio, R::NaoMantida, "P"},
        {O::Envio, R::Http504, "P"}, {O::Envio, R::Http504Excecao, "P"}, {O::Envio, R::Http502, "P"},
        {O::Envio, R::Http503, "P"}, {O::Envio, R::Vazia200, "P"}, {O::Envio, R::Html200, "P"},
        {O::Envio, R::Corte, "P"}, {O::Envio, R::CampoLongo, "P"}, {O::Envio, R::DataInexistente, "P"},

        {O::Consulta, R::Aceita, "A"}, {O::Consulta, R::Recusada, "P"}, {O::Consulta, R::NaoMantida, "A"},
        {O::Consulta, R::Http504, "P"}, {O::Consulta, R::Http504Excecao, "P"}, {O::Consulta, R::Http502, "P"},
        {O::Consulta, R::Http503, "P"}, {O::Consulta, R::Vazia200, "P"}, {O::Consulta, R::Html200, "P"},
        {O::Consulta, R::Corte, "P"}, {O::Consulta, R::CampoLongo, "P"}, {O::Consulta, R::DataInexistente, "P"},

        {O::Cancelamento, R::Aceita, "C"}, {O::Cancelamento, R::Recusada, "A"}, {O::Cancelamento, R::NaoMantida, "A"},
        {O::Cancelamento, R::Http504, "C"}, {O::Cancelamento, R::Http504Excecao, "C"}, {O::Cancelamento, R::Http502, "C"},
        {O::Cancelamento, R::Http503, "C"}, {O::Cancelamento, R::Vazia200, "C"}, {O::Cancelamento, R::Html200, "C"},
        {O::Cancelamento, R::Corte, "C"}, {O::Cancelamento, R::CampoLongo, "P"}, {O::Cancelamento, R::DataInexistente, "P"},
    };
    const QString id = u"2"_qs;
    for (const Celula &c : celulas) {
        SCOPED_TRACE(std::string(NomeOperacaoSAT(c.operacao)) + " x " + testsupport::NomeResposta(c.resposta));
        restaura();
        StandInSAT s{{Cnpj, Grupo, Usuario, Senha}};
        executa(u"UPDATE kavro_pdv.pdv SET sat_porta = %1 WHERE sequencial_pdv = 1"_qs.arg(s.port()));
        TOperacoesNFCe op;
        op.imprimeArquivo = [](const QString &) { return true; };
        const auto envia = [&] { op.EnviarNFCe(2, nullptr, normal(), TTipoEnvioNFCe::TeCFE); };
        // For the query row this decides whether the preparing issue reaches the SAT at all.
        const bool semCupom = c.resposta == R::NaoMantida;
        switch (c.operacao) {
        case O::Envio:
            break;
        case O::Consulta:
            // An issue cut after the SAT took it (before, for a coupon it does not hold): P.
            s.falhaNaProxima("envia", StandInReply::close(), !semCupom);
            envia();
            ASSERT_EQ(cupom(2, u"situacao"_qs), u"P"_qs);
            break;
        case O::Cancelamento:
            envia();
            ASSERT_EQ(cupom(2, u"situacao"_qs), u"A"_qs);
            break;
        }
        // Taken between the preparation and the operation under test; it sets how many issues are
        // allowed at the end. The requests are then cleared so that the preparing issue is not
        // counted.
        const bool satTinha = s.contem(id);
        s.server().clearRequests();

        const QByteArray caminho = c.operacao == O::Envio      ? QByteArrayLiteral("envia")
                                   : c.operacao == O::Consulta ? QByteArrayLiteral("consultaoffline")
                                                               : QByteArrayLiteral("cancela");
        // An issue starts with no coupon at the SAT, so its scripted query answers need a key made
        // up here.
        const QString chave = s.cupom(id).chave.isEmpty() ? u"CFe35261211111111111111599000040190000011234"_qs : s.cupom(id).chave;
        // Fixes what the query will answer. A cancellation asks the query only when its own reply
        // is lost, so a 504 is added for it, with the SAT having cancelled.
        const auto consultaFixa = [&](const QString &resposta) {
            s.respostaDeConsulta(id, resposta);
            if (c.operacao == O::Cancelamento)
                s.falhaNaProxima("cancela", StandInReply::text(504, "Gateway Time-out"), true);
        };
        // The status the SAT would truly hold after the operation, so the only thing wrong with a
        // scripted answer is its overlong key or its date.
        const QString status = c.operacao == O::Cancelamento ? u"07000"_qs : u"06000"_qs;
        if (const std::optional<StandInReply> transporte = testsupport::RespostaDeTransporte(c.resposta)) {
            s.falhaNaProxima(caminho, *transporte, true);
        } else {
            switch (c.resposta) {
            case R::Aceita:
                break;
            case R::Recusada:
                // The refusal takes the form each operation can meet: a scripted status for the
                // issue, a query line with 06098 for the re-send, and 07098 for the cancellation,
                // which the SAT does not carry out.
                if (c.operacao == O::Envio)
                    s.roteiro(id, {u"06098"_qs, u"SAT em processamento"_qs});
                else if (c.operacao == O::Consulta)
                    s.respostaDeConsulta(id, chave + u"|-|06098|-|2026-12-17|10:21:45|000001|-|-|SAT em processamento"_qs);
                else
                    s.falhaNaProxima("cancela", StandInReply::text(200, "0|07098|Cancelamento recusado pelo SAT"), false);
                break;
            case R::NaoMantida:
                // Nothing is set for the query row, since its preparation already left the SAT
                // without the coupon. For the issue it is the query that follows the sending which
                // finds nothing.
                if (c.operacao == O::Envio)
                    s.falhaNaProxima("consultaoffline", StandInReply::text(200, "Nenhum registro foi encontrado"), true);
                else if (c.operacao == O::Cancelamento)
                    s.falhaNaProxima("cancela",
                                     StandInReply::text(200, "EXCEPTION|EspdManNFCeHandleNotFoundException|Cupom não encontrado."),
                                     false);
                break;
            case R::CampoLongo:
                // Five extra digits make the key too long, while the rest of the line is well
                // formed.
                consultaFixa(chave + u"99999|-|"_qs + status + u"|-|2026-12-17|10:21:45|000001|-|-|Cupom"_qs);
                break;
            case R::DataInexistente:
                // 31 February has the right shape but is no date, so a check of the format alone
                // would let it through.
                consultaFixa(chave + u"|-|"_qs + status + u"|-|2026-02-31|10:21:45|000001|-|-|Cupom"_qs);
                break;
            default:
                break;
            }
        }

        switch (c.operacao) {
        case O::Envio:
            envia();
            break;
        case O::Consulta:
            try {
                op.ReenviarNFCe(2, nullptr, normal(), u"ANA"_qs, TTipoEnvioNFCe::TeCFE, 0);
            } catch (const std::exception &) {
                // Told to the caller; the coupon's end is what counts.
            }
            break;
        case O::Cancelamento:
            // Only Abort is expected here; another exception would leave the test and fail it.
            try {
                op.CancelarCFe(2, QString(), u"Cliente desistiu"_qs, nullptr, u"ANA"_qs, TTipoEnvioNFCe::TeCFE);
            } catch (const Abort &) {
            }
            break;
        }
        const QString fim = cupom(2, u"situacao"_qs);
        EXPECT_EQ(fim, QString::fromUtf8(c.fim));
        // Puts the SAT's status in the coupon's own letters so that the two can be compared: 07000
        // is C, 06000 is A, and "-" means that it holds no such coupon.
        const QString noSat = !s.contem(id)                                           ? u"-"_qs
                              : s.cupom(id).status == QLatin1String("07000")          ? u"C"_qs
                              : s.cupom(id).status == QLatin1String("06000")          ? u"A"_qs
                                                                                      : u"?"_qs;
        // The rule for all cells, apart from the end each one names: the coupon agrees with the
        // SAT, waits in P, or is still at D when the SAT holds nothing.
        EXPECT_TRUE(fim == u"P"_qs || fim == noSat || (noSat == u"-"_qs && fim == u"D"_qs))
            << "the coupon " << fim.toStdString() << ", the SAT " << noSat.toStdString();
        int emissoes = 0;
        for (const StandInRequest &r : s.server().requests())
            emissoes += r.path.toLower().endsWith("/nfce/envia") ? 1 : 0;
        // No issue is allowed if the SAT already held the coupon, and at most one if it did not.
        // The re-send of a coupon unknown to the SAT is a cell that uses that one.
        EXPECT_LE(emissoes, satTinha ? 0 : 1);
        if (fim == u"C"_qs) {
            EXPECT_EQ(cupom(2, u"cancelamento_motivo"_qs), u"Cliente desistiu"_qs);
            EXPECT_EQ(cupom(2, u"situacao_ws_offline"_qs), u"P"_qs);
        }
        s.respostaDeConsulta(id, QString());
    }
}

} // namespace
