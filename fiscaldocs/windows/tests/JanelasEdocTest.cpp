/*
 * Drives the registry, events, number-disabling and correction-letter windows against a local
 * gateway and a test database, comparing what was sent, what was stored and what the clerk was
 * told. JanelasEdocTest writes the gateway's address and credentials into company 1's parameters
 * before a test runs, so the windows reach it by their normal path. The inherited `janela`
 * callback plays the clerk in modal windows, `mensagens` holds the boxes shown and `valor` reads
 * one value back by SQL. CartaCorrecaoTest adds an open letters window, and CenarioCarta adapts
 * that window to the shared lifecycle cases. The kind of disabling is static state, so tests that
 * change it set it back to 0.
 */
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/windows/JanelasEdoc.h"
#include "fiscaldocs/windows/U_CartaCorrecaoEletronica.h"
#include "fiscaldocs/windows/U_Consultar_Eventos_NFe.h"
#include "fiscaldocs/windows/U_Inutilizacao_eDoc.h"
#include "fiscaldocs/windows/U_SEFAZ.h"

#include "entities/core/U_Entidade2_Detalhe.h"
#include "integrations/WS_CEP.h"
#include "integrations/tests/RespostasCep.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/ui/RichEdit.h"
#include "platform/types/Exception.h"
#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInGateway.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Grupo = u"grupo-janelas"_qs;
const QString Usuario = u"usuario.janelas"_qs;
// The & and = would split a form or cookie that carried the password unencoded. It must not hold a
// single quote, since apontaGateway pastes it into SQL text.
const QString Senha = u"Senha&Do=Teste"_qs;
// An NF-e access key of 44 digits: state 35, year and month 2612, the issuer's CNPJ
// 11222333000181, model 55, series 001, number 000004721, emission type 1, code 00004721 and the
// check digit 8.
const QString Chave842001 = u"35261211222333000181550010000047211000047218"_qs;

// A registry answer of one registration laid out from the registry's tags.
QString Cadastro(const char *cStat, const QString &blocos)
{
    // Both values go in with one arg call, so a percent sign inside the blocks is not taken for
    // another place marker. The CNPJ in the envelope is fixed, even when a test registers the
    // answer under another CNPJ.
    return uR"(<?xml version="1.0" encoding="UTF-8"?><retConsCad versao="2.00" xmlns="http://www.portalfiscal.inf.br/nfe"><infCons><verAplic>SP_NFE_PL009</verAplic><cStat>%1</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-12-18T10:00:00-03:00</dhCons><cUF>35</cUF>%2</infCons></retConsCad>)"_qs
        .arg(QLatin1String(cStat), blocos);
}
// One infCad block. The name and address are pasted as raw XML, so a caller has to escape them
// itself ("&amp;amp;" would be wrong, one level is enough). cSit "1" is an enabled registration
// and "0" one that is not.
QString Bloco(const char *ie, const char *cSit, const QString &nome, const QString &ender)
{
    return u"<infCad><IE>%1</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>%2</cSit><indCredNFe>1</indCredNFe>"
           "<xNome>%3</xNome><xFant>PAULISTA</xFant><xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO</xRegApur>"
           "<CNAE>4623108</CNAE><dIniAtiv>2001-03-02</dIniAtiv>%4</infCad>"_qs
        .arg(QLatin1String(ie), QLatin1String(cSit), nome, ender);
}
// The registry test expects street and complement joined as "AV PAULISTA, CJ 12", without the
// number 1000, and the postal code 01310100 shown as 01310-100.
const QString Endereco = u"<ender><xLgr>AV PAULISTA</xLgr><nro>1000</nro><xCpl>CJ 12</xCpl><xBairro>BELA VISTA</xBairro>"
                         "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>01310100</CEP></ender>"_qs;
// Leaves out xMun, so the city's name can come only from looking up cMun 3509502.
const QString EnderecoSemMunicipio = u"<ender><xLgr>R BARAO DE JAGUARA</xLgr><nro>77</nro><xBairro>CENTRO</xBairro>"
                                     "<cMun>3509502</cMun><CEP>13015001</CEP></ender>"_qs;

// GoogleTest builds a new fixture for each test, so both servers start without requests from the
// test before. The database and the process environment outlive the fixture, which is why TearDown
// has to restore them.
class JanelasEdocTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first because apontaGateway runs its update on the `db` connection.
        DataBaseTest::SetUp();
        apontaGateway(u"127.0.0.1"_qs, gateway.port());
        qputenv(CONFIG_CEP_SERVIDOR, cep.url().toUtf8());
        qputenv(CONFIG_CEP_HASH_AUT, "hash-de-teste");
        qputenv(CONFIG_CEP_INFO, "info-de-teste");
        // An empty result list is the default postal code answer, the same reply a test later uses
        // for an unknown code. A test that needs an address replaces it with another `on` for the
        // same path.
        cep.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {})));
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process. The CA file is unset here although
        // one test sets it, so that a test stopped by a failed ASSERT does not pass it on to the
        // next.
        qunsetenv(CONFIG_CEP_SERVIDOR);
        qunsetenv(CONFIG_CEP_HASH_AUT);
        qunsetenv(CONFIG_CEP_INFO);
        qunsetenv("VALTRINO_CA_FILE");
        RegistraJanelaSEFAZ(nullptr);
        // The clock offset and the cached registry answers would change the outcome of later
        // tests: a cached answer younger than a day would serve in place of the gateway's. Postal
        // codes are deleted before the cities they refer to by codigo_cidade, and the rows up to 8
        // stay.
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '0';"
                               "DELETE FROM kavro.cache_cadastro;"
                               "DELETE FROM kavro_fin.cep WHERE codigo_cidade > 8; DELETE FROM kavro_fin.cidade WHERE id_cidade > 8");
        // A test that stops on a failed ASSERT between StartTransaction and its own Rollback
        // leaves the transaction open; it is closed before the base takes down its part.
        if (db->InTransaction())
            db->Rollback();
        DataBaseTest::TearDown();
    }

    // Runs on the test's own connection, so inside db->StartTransaction the change is seen by the
    // windows using that connection and goes away with Rollback.
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    void apontaGateway(const QString &host, quint16 porta)
    {
        // The edoc_ and the xml_ columns get the same values, so a window reaches the test's
        // gateway whichever set it reads. The host may be a bare address or carry a scheme, as the
        // HTTPS test does. Group, user and password go in with a single arg call, so a percent
        // sign in one of them could not be replaced by the next.
        executa(u"UPDATE kavro_nfe.parametros SET edoc_host = '%1', edoc_porta = %2, edoc_grupo = '%3', edoc_usuario = '%4',"
                " edoc_senha = '%5', xml_host = '%1', xml_porta = %2, xml_grupo = '%3', xml_usuario = '%4', xml_senha = '%5',"
                " edoc_delimitador = '|' WHERE codigo_empresa = 1"_qs
                    .arg(host)
                    .arg(porta)
                    .arg(Grupo, Usuario, Senha));
    }
    // Counts the requests whose path ends in `operacao`. The path is lowered before the
    // comparison, so the argument has to be written in lower case.
    int pedidos(const QByteArray &operacao)
    {
        int n = 0;
        for (const StandInRequest &r : gateway.requests())
            n += r.path.toLower().endsWith(operacao);
        return n;
    }

    // Accepts the same three credentials that apontaGateway stores, so a test gets a refusal by
    // changing the stored ones.
    StandInGateway gateway{{Grupo, Usuario, Senha}};
    StandInServer cep;
};

// --- Taxpayer registry -----------------------------------------------------

TEST_F(JanelasEdocTest, RegistryQueryAndItsOneDayCache)
{
    gateway.setCadastro(u"11222333000181"_qs, u"SP"_qs,
                        Cadastro("111", Bloco("110042490114", "0", u"IRMAOS SOUZA &amp; CIA LTDA"_qs, Endereco)));
    U_SEFAZ::TF_SEFAZ janela;
    // An enabled registration is 0; this one is not ("0"): 1.
    EXPECT_EQ(janela.ConsultaCNPJ(u"11222333000181"_qs, u"SP"_qs, 1), SEFAZ_INATIVO);
    const TXMLCadastro &x = janela.XMLCadastro;
    EXPECT_EQ(x.SituacaoRetorno, "111");
    EXPECT_EQ(x.Nome, "IRMAOS SOUZA & CIA LTDA"); // the entity decoded
    EXPECT_EQ(x.Endereco, "AV PAULISTA, CJ 12");
    EXPECT_EQ(x.Cidade, "SAO PAULO");
    EXPECT_EQ(x.CEP, "01310-100");
    EXPECT_EQ(x.IE, "110042490114");
    // The label is filled from cStat and xMotivo even though ConsultaCNPJ shows no window.
    EXPECT_EQ(janela.LProgresso->Caption(), "Retorno: 111 - Consulta cadastro com uma ocorrencia");
    const StandInRequest pedido = gateway.requests().at(0);
    EXPECT_FALSE(pedido.hasHeader("Cookie"));
    EXPECT_EQ(pedido.header("encode"), "true");
    EXPECT_EQ(pedido.header("grupo"), Grupo.toUtf8());
    // The caller passes bare digits; the request carries the CNPJ with its punctuation, while the
    // cache row below is keyed by the digits.
    EXPECT_EQ(pedido.header("cnpj"), "11.222.333/0001-81");
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.cache_cadastro WHERE cnpj = '11222333000181' AND uf = 'SP'"_qs), "1");

    // Within a day the cached answer serves, without a request.
    gateway.clearRequests();
    EXPECT_EQ(janela.ConsultaCNPJ(u"11222333000181"_qs, u"SP"_qs, 1), SEFAZ_INATIVO);
    EXPECT_EQ(janela.XMLCadastro.Nome, "IRMAOS SOUZA & CIA LTDA");
    // The list was cleared before the second query, so an empty list means the answer came from
    // the cache.
    EXPECT_TRUE(gateway.requests().isEmpty());
    // A day later it asks again; rows of two days before are dropped on the next store.
    testsupport::execAdmin("INSERT INTO kavro.cache_cadastro (cnpj, uf, xml, data) VALUES "
                           "('99', 'RJ', '<cStat>111</cStat>', kavro.sysdate() - interval '3 days');"
                           "UPDATE kavro.cache_cadastro SET data = kavro.sysdate() - interval '25 hours' WHERE cnpj = '11222333000181'");
    EXPECT_EQ(janela.ConsultaCNPJ(u"11222333000181"_qs, u"SP"_qs, 1), SEFAZ_INATIVO);
    EXPECT_EQ(gateway.requests().size(), 1);
    // A single CNPJ in the joined text shows two things: the three-day-old row '99' was dropped,
    // and the new answer replaced the 25-hour-old row instead of standing beside it.
    EXPECT_EQ(valor(u"SELECT string_agg(cnpj, ',') FROM kavro.cache_cadastro"_qs), "11222333000181");

    // A reply over 4000 characters is not kept: the next query asks again.
    QString longo = Cadastro("111", Bloco("110042490114", "1", u"LONGA"_qs, Endereco));
    // The filler goes into an XML comment, which leaves the answer's data unchanged. The comment's
    // marks take 4 + 3 = 7 characters: an answer of 900 would get 4001 - 900 - 7 = 3094 times "x"
    // and end at 4001, one over the limit.
    longo.insert(longo.indexOf(u"</infCons>"_qs), u"<!--"_qs + QString(4001 - longo.size() - 7, u'x') + u"-->"_qs);
    ASSERT_EQ(longo.size(), 4001);
    gateway.setCadastro(u"22333444000155"_qs, u"SP"_qs, longo);
    gateway.clearRequests();
    EXPECT_EQ(janela.ConsultaCNPJ(u"22333444000155"_qs, u"SP"_qs, 1), SEFAZ_ATIVO);
    EXPECT_EQ(janela.ConsultaCNPJ(u"22333444000155"_qs, u"SP"_qs, 1), SEFAZ_ATIVO);
    // Two queries, two requests: the first answer was used but not stored.
    EXPECT_EQ(gateway.requests().size(), 2);

    // No registration, a gateway error and no parameters: -1 with the reason.
    EXPECT_EQ(janela.ConsultaCNPJ(u"33444555000166"_qs, u"SP"_qs, 1), -1);
    // No answer was registered for this CNPJ, so 259 is the gateway's own reply.
    EXPECT_EQ(janela.XMLCadastro.SituacaoRetorno, "259");
    // The stored user no longer matches the gateway's. The next query uses a CNPJ not asked
    // before, so no cached answer can hide the refusal.
    executa(u"UPDATE kavro_nfe.parametros SET edoc_usuario = 'outro' WHERE codigo_empresa = 1"_qs);
    EXPECT_EQ(janela.ConsultaCNPJ(u"44555666000177"_qs, u"SP"_qs, 1), -1);
    EXPECT_EQ(janela.XMLCadastro.MotivoRetorno, "Acesso negado: usuario ou senha invalidos.");
    // The reason is shown to the clerk, so the password must not appear in it.
    EXPECT_FALSE(janela.XMLCadastro.MotivoRetorno.contains(Senha));
    db->StartTransaction();
    executa(u"DELETE FROM kavro_nfe.parametros WHERE codigo_empresa = 1"_qs);
    // This CNPJ has a cached answer less than a day old, and the query still fails: missing
    // parameters stop it before the cache can serve. The deletion is undone by the rollback below.
    EXPECT_EQ(janela.ConsultaCNPJ(u"11222333000181"_qs, u"SP"_qs, 1), -1);
    EXPECT_EQ(janela.XMLCadastro.MotivoRetorno, "Parametros NFE não configurado para a empresa");
    db->Rollback();
}

TEST_F(JanelasEdocTest, SeveralRegistrationsAndTheCityTable)
{
    U_SEFAZ::TF_SEFAZ janela;
    // The customer with the same CNPJ (7051) holds 110.042.490.114: its
    // registration decides even when it is not enabled.
    gateway.setCadastro(u"11222333000181"_qs, u"SP"_qs,
                        Cadastro("112", Bloco("110000000001", "0", u"A"_qs, Endereco) + Bloco("110042490114", "0", u"B"_qs, Endereco)
                                            + Bloco("110000000003", "1", u"C"_qs, Endereco)));
    // The customer's number is held with dots and the answer's without, so the match has to be
    // made on the digits. B is chosen although C is enabled. The registry test stored an answer
    // for this same CNPJ and state, and it is TearDown's clearing of the cache that lets this one
    // be asked.
    EXPECT_EQ(janela.ConsultaCNPJ(u"11222333000181"_qs, u"SP"_qs, 1), SEFAZ_INATIVO);
    EXPECT_EQ(janela.XMLCadastro.Nome, "B");
    // Without a customer of that CNPJ the first enabled block is taken.
    gateway.setCadastro(u"66777888000199"_qs, u"SP"_qs,
                        Cadastro("112", Bloco("110000000001", "0", u"A"_qs, Endereco) + Bloco("110000000003", "1", u"C"_qs, Endereco)
                                            + Bloco("110000000004", "1", u"D"_qs, Endereco)));
    EXPECT_EQ(janela.ConsultaCNPJ(u"66777888000199"_qs, u"SP"_qs, 1), SEFAZ_ATIVO);
    EXPECT_EQ(janela.XMLCadastro.Nome, "C");
    EXPECT_EQ(janela.XMLCadastro.CEP, "01310-100");
    // None enabled: the last block, 1.
    gateway.setCadastro(u"55666777000188"_qs, u"SP"_qs,
                        Cadastro("112", Bloco("1", "0", u"X"_qs, Endereco) + Bloco("2", "0", u"Y"_qs, EnderecoSemMunicipio)));
    // Choosing the last block, Y, also brings in the address without xMun, so this one query
    // serves the city check below.
    EXPECT_EQ(janela.ConsultaCNPJ(u"55666777000188"_qs, u"SP"_qs, 1), SEFAZ_INATIVO);
    EXPECT_EQ(janela.XMLCadastro.Nome, "Y");
    // No xMun: the city of cMun in the state from the city table.
    EXPECT_EQ(janela.XMLCadastro.Cidade, "CAMPINAS");
}

TEST_F(JanelasEdocTest, TheWindowPostalCodeAndClosingWithoutQuery)
{
    gateway.setCadastro(u"11222333000181"_qs, u"SP"_qs, Cadastro("111", Bloco("110042490114", "0", u"IRMAOS SOUZA"_qs, Endereco)));
    // The local window hides the fixture's callback of the same name, which is therefore written
    // this->janela in this test.
    U_SEFAZ::TF_SEFAZ janela;
    // Closed without "Prosseguir": no registration.
    this->janela = [](Form *) { return ModalResult::Cancel; };
    EXPECT_EQ(janela.ConsultaNovoCNPJ(u"11222333000181"_qs, 1), -1);
    EXPECT_TRUE(gateway.requests().isEmpty());

    // The registration is not enabled, but the postal code was found: 0; the
    // postal code's address chosen.
    const Item paulista{"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SÃO PAULO", "BELA VISTA"};
    cep.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {paulista})));
    QString rotulo;
    // Plays the clerk: state, query, second address, confirm. It stays set for the next showing as
    // well, so it also checks that Panel1 is hidden again when the window opens a second time.
    this->janela = [&](Form *f) {
        auto *s = qobject_cast<U_SEFAZ::TF_SEFAZ *>(f);
        if (!s)
            return ModalResult::Cancel;
        EXPECT_EQ(s->edDocumento->text(), "11222333000181");
        // isVisibleTo looks at the panel's own hidden state up to the window, so the check does
        // not depend on the window being on the screen.
        EXPECT_FALSE(s->Panel1->isVisibleTo(s));
        s->cmbUF->SetItemIndex(s->cmbUF->findText(u"SP"_qs));
        s->cxButton1->Click();
        // Read directly after the click, which works because the click handler finishes both the
        // registry query and the postal code lookup before it returns.
        rotulo = s->LProgresso->Caption();
        EXPECT_TRUE(s->Panel1->isVisibleTo(s));
        s->R_endereco2->setChecked(true);
        s->b_confirmar->Click();
        return ModalResult::None;
    };
    EXPECT_EQ(janela.ConsultaNovoCNPJ(u"11222333000181"_qs, 1), SEFAZ_ATIVO);
    EXPECT_EQ(rotulo, "Escolha o endereço e clique em \"Confirmar\".");
    EXPECT_EQ(janela.XMLCadastro.Endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(janela.XMLCadastro.Cidade, "SÃO PAULO");
    // The postal code's address has no house number, so the registry's 1000 must not stay beside
    // the other street.
    EXPECT_EQ(janela.XMLCadastro.Numero, "");

    // A postal code the service does not know: 3, the registry's address stays.
    cep.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {})));
    // The callback still ticks the second address and confirms. With no address found for the
    // postal code, that choice must not blank out the registry's.
    EXPECT_EQ(janela.ConsultaNovoCNPJ(u"11222333000181"_qs, 1), SEFAZ_CEP_NAO_ENCONTRADO);
    EXPECT_EQ(rotulo, "CEP não encontrado!");
    EXPECT_EQ(janela.XMLCadastro.Endereco, "AV PAULISTA, CJ 12");
}

TEST_F(JanelasEdocTest, EntityWindowSefazButtonAndBasicAuthenticationOverHttps)
{
    // A second gateway with the same credentials, serving TLS with the test certificate. The
    // fixture's plain one keeps running but is no longer named in the parameters.
    StandInGateway https({Grupo, Usuario, Senha}, StandInServer::testCertificate());
    https.setCadastro(u"11222333000181"_qs, u"SP"_qs,
                      Cadastro("111", Bloco("110042490114", "1", u"COMERCIAL PAULISTA &amp; GRÃOS LTDA"_qs, Endereco)));
    apontaGateway(u"https://localhost"_qs, https.port());
    // Set before the button is pressed, since the client needs this CA file to accept the test
    // certificate.
    qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
    // The entity window knows the registry query by its interface alone; the registration supplies
    // the window that implements it. TearDown registers null again.
    RegistraJanelasEdocDaBiblioteca();

    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(7051, false);
    F_Entidade2_Detalhe->situacao = u"A"_qs;
    // Cancels any modal window the button leads to; the checks below need just the request and the
    // fields filled from the answer.
    this->janela = [](Form *) { return ModalResult::Cancel; };
    F_Entidade2_Detalhe->SpeedButton1Click(F_Entidade2_Detalhe->SpeedButton1);
    // An ASSERT, because the next line reads the first request.
    ASSERT_EQ(https.requests().size(), 1);
    const StandInRequest pedido = https.requests().at(0);
    // Basic authentication is the Base64 of "user:password". The password's & and = have to arrive
    // unchanged inside it.
    EXPECT_EQ(pedido.header("Authorization"), "Basic " + (Usuario + u':' + Senha).toUtf8().toBase64());
    EXPECT_FALSE(pedido.hasHeader("Cookie"));
    // The slash of the CNPJ has to be sent as %2F in the query.
    EXPECT_TRUE(pedido.query.contains("CNPJConsCad=11.222.333%2F0001-81&UF=SP"));
    EXPECT_EQ(F_Entidade2_Detalhe->qryEntidade->FieldByName(u"CODIGO_CNAE"_qs).AsString(), "4623108");
    EXPECT_EQ(F_Entidade2_Detalhe->qryEntidade->FieldByName(u"SIMPLES_NACIONAL"_qs).AsInteger(), 0);
    F_Entidade2_Detalhe->Free();
}

// --- Events ----------------------------------------------------------------

// The header of the events window: the emission mode, the issuer's CNPJ and
// the digitable line of the invoice's boleto (the line the boleto run stored
// on its first title), the cancellation's protocol and user; no row while
// the configuration names no country.
TEST_F(JanelasEdocTest, EventsHeaderWithModeAndDigitableLine)
{
    db->StartTransaction();
    // Declared before the window's guard and so run after it: the window is freed first, then the
    // changes of the whole test are rolled back.
    const auto desfaz = qScopeGuard([this] { db->Rollback(); });
    executa(u"UPDATE kavro_nfe.nota_fiscal SET sequencial_nota_saida = 6951 WHERE id_nota_fiscal = 842001"_qs);
    auto *janela = Form::CreateForm<U_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe>(nullptr);
    const auto libera = qScopeGuard([janela] { janela->Free(); });
    // Looks the field up again at each call, so it gives the values of the latest `abre`.
    const auto campo = [janela](const char *nome) { return janela->Q_NFe->FieldByName(QString::fromLatin1(nome)).AsString(); };
    janela->abre(842001);
    EXPECT_TRUE(campo("linha_digitavel").isEmpty()) << "no boleto yet";
    EXPECT_EQ(campo("modo"), valor(u"SELECT kavro_nfe.descricao_forma_emissao(1)"_qs));
    EXPECT_EQ(campo("cnpj_emit"), u"11222333000181"_qs);
    const QString linha = u"34191.09008 00000.000000 00000.000000 1 00000000070000"_qs;
    executa(u"UPDATE kavro_fin.titulo_receber SET linha_digitavel_boleto = '%1' WHERE sequencial_titulo_receber = 69012"_qs.arg(linha));
    // The title with the lower number gets a line of blanks. It has to be passed over as if empty,
    // so that the line of 69012 is the one shown.
    executa(u"UPDATE kavro_fin.titulo_receber SET linha_digitavel_boleto = '  ' WHERE sequencial_titulo_receber = 69011"_qs);
    janela->abre(842001);
    EXPECT_EQ(campo("linha_digitavel"), linha);
    EXPECT_TRUE(janela->lblNota->Caption().contains(u"Modo: "_qs + campo("modo")));

    // A cancelled note: its "Cancelamento" line names the protocol and the user.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_protocolo_cancelamento = '135230000000003',"
            " data_cancelamento = TIMESTAMP '2023-07-16 09:00:00', usuario_cancelamento = 'BRUNO' WHERE id_nota_fiscal = 842001"_qs);
    janela->abre(842001);
    EXPECT_TRUE(janela->lblNota->Caption().contains(u"Cancelamento: 135230000000003 - 16/07/2023 09:00:00   Usuário: BRUNO"_qs))
        << janela->lblNota->Caption().toStdString();

    executa(u"UPDATE kavro.config_kavro SET codigo_pais_empresa = NULL"_qs);
    janela->abre(842001);
    EXPECT_TRUE(janela->Q_NFe->IsEmpty());
    // Setting the country again brings the row back, which shows that the country alone had
    // emptied the header.
    executa(u"UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860"_qs);
    janela->abre(842001);
    EXPECT_FALSE(janela->Q_NFe->IsEmpty());
}

TEST_F(JanelasEdocTest, EventsFetchedOnceWithTheirDatesAndXml)
{
    // Records are separated by an empty line and fields by "|", the delimiter apontaGateway
    // stores. The three records differ on purpose: the first wraps its XML in CDATA, the second
    // has no protocol and the third has a slash in its type.
    gateway.setEventos(Chave842001, u"101|2023-07-14T10:22:05-03:00|Autorizacao|135230000000001|AUTORIZADA|Autorizado o uso da NF-e|"
                                    "<![CDATA[<procEventoNFe><a/></procEventoNFe>]]>\r\n\r\n"
                                    "102|2023-07-15T08:00:00-03:00|Carta de Correcao||REGISTRADO|Evento registrado|<b/>\r\n\r\n"
                                    "103|2023-07-16T09:00:00-03:00|Cancelamento/Outro|135230000000003|CANCELADA|Cancelamento homologado|<c/>"_qs);
    auto *janela = Form::CreateForm<U_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe>(nullptr);
    janela->abre(842001);
    EXPECT_TRUE(janela->Q_Eventos->IsEmpty());
    // Searched twice: the second answer holds the same three events and must not add them again.
    for (int vez = 0; vez < 2; ++vez)
        janela->btnLocalizarClick(janela->btnLocalizar);
    // The coalesce keeps event 102 in the text: a null protocol would make its whole concatenation
    // null, and string_agg skips nulls. The expected text for 101 also shows that the CDATA
    // wrapper is gone from the stored XML.
    EXPECT_EQ(valor(u"SELECT string_agg(handle_edoc || '/' || to_char(data_hora, 'DD/MM/YYYY') || '/' || coalesce(protocolo, '') || '/' "
                    "|| situacao || '/' || xml, ';' ORDER BY handle_edoc) FROM kavro_nfe.nota_fiscal_eventos WHERE id_nota_fiscal = 842001"_qs),
              "101/14/07/2023/135230000000001/AUTORIZADA/<procEventoNFe><a/></procEventoNFe>;"
              "102/15/07/2023//REGISTRADO/<b/>;103/16/07/2023/135230000000003/CANCELADA/<c/>");
    EXPECT_EQ(janela->Q_Eventos->RecordCount(), 3);
    const StandInRequest pedido = gateway.requests().last();
    // The event list signs in through the cookie, where the registry query sends none.
    EXPECT_TRUE(pedido.header("Cookie").contains("grupo=" + Grupo.toUtf8()));
    EXPECT_TRUE(pedido.query.contains("Visao=TspdVWEventos"));

    // Nothing ticked: nothing written, nothing asked. Then all: one file each.
    QTemporaryDir pasta;
    mensagens.clear();
    EXPECT_EQ(janela->baixarXML(pasta.path()), 0);
    EXPECT_TRUE(mensagens.isEmpty());
    // Mode 1 and then mode 2 twice has to end with all three ticked, as the three files show. That
    // fits mode 2 inverting the ticks: all, none, all.
    janela->selecionar(1);
    janela->selecionar(2);
    janela->selecionar(2);
    EXPECT_EQ(janela->baixarXML(pasta.path()), 3);
    EXPECT_EQ(mensagens, QStringList{u"Arquivos salvos na pasta selecionada. Deseja abrir a pasta?"_qs});
    // Sorted by name, so "Cancelamento-Outro" comes before "Carta de Correcao" although the event
    // is the later one. The indexes below rely on that order.
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 3);
    // The gateway's type names the file, never a folder.
    EXPECT_TRUE(arquivos.at(0).startsWith(Chave842001 + u"_Autorizacao_"_qs));
    EXPECT_TRUE(arquivos.at(1).startsWith(Chave842001 + u"_Cancelamento-Outro_"_qs));

    // No events at the gateway: the message, the list as it was.
    mensagens.clear();
    gateway.setEventos(Chave842001, u"Nenhum registro encontrado"_qs);
    EXPECT_THROW(janela->btnLocalizarClick(janela->btnLocalizar), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Nenhum registro encontrado."_qs});
    janela->Free();
}

// --- Number disabling ------------------------------------------------------

// The NF-e's and the NFS-e's disabling as rows of the lifecycle's one table
// (fiscaldocs/gateway/tests/TabelaCicloEdoc.h), through the window: a
// range is recorded only when the gateway accepted it, with its protocol;
// its refusal is told as the gateway wrote it; any reply that does not tell
// the outcome records nothing and says the range may stand disabled.
TEST_F(JanelasEdocTest, DisablingOfEachKindInTheLifecyclesTable)
{
    using U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc;
    for (int tipo : {0, 1}) {
        // The kind is a static value of the class and is set before the window is created, which
        // then works for that kind.
        TF_Inutilizacao_eDoc::setarTipoInutilizacao(tipo);
        auto *janela = Form::CreateForm<TF_Inutilizacao_eDoc>(nullptr);
        janela->Show();
        // Both kinds are stored in the same table, so each gets a series of its own to keep the
        // lookups and the final deletion apart.
        const QString serie = tipo == 0 ? u"7"_qs : u"8"_qs;
        // The three functions are what the shared table needs from a window: fill in a range for a
        // number, send it and name the outcome, and read back the protocol recorded for that
        // number.
        ciclo_edoc::CenarioFaixa cenario(
            tipo == 0 ? u"Inutilização NFe"_qs : u"Inutilização NFSe"_qs, tipo == 0 ? u"nfe"_qs : u"nfse"_qs, serie,
            {[janela, serie](int numero) {
                 for (Edit *e : {janela->DBEdit1, janela->DBEdit2, janela->DBEdit3, janela->DBEdit4})
                     e->clear();
                 // Typed as key events because the window starts its row at the first keystroke;
                 // the other fields can then be set directly.
                 QTest::keyClicks(janela->DBEdit1, serie);
                 janela->DBEdit2->setText(QString::number(numero));
                 janela->DBEdit3->setText(QString::number(numero));
                 janela->DBEdit4->setText(u"Numero saltado pelo faturamento"_qs);
             },
             [this, janela] {
                 mensagens.clear();
                 // A refusal shows its box and then throws Abort. The outcome is read from the
                 // box, so the exception is dropped here; another kind of exception still fails
                 // the test.
                 try {
                     janela->inutiliza();
                 } catch (const Abort &) {
                 }
                 return ciclo_edoc::FimDaCaixaDeInutilizacao(mensagens, u"Faixa "_qs);
             },
             [this, serie](int numero) {
                 // Without a row the text is empty, which stands for "nothing recorded". A range
                 // recorded twice would show as two protocols with a comma.
                 return valor(u"SELECT string_agg(numero_protocolo, ',') FROM kavro_mat.inutilizacao_nfe"
                              " WHERE serie = '%1' AND numero_inicial = %2"_qs.arg(serie).arg(numero));
             }});
        for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns())
            ciclo_edoc::ConfereCaso(cenario, gateway, caso);
        janela->Free();
    }
    // The static kind goes back to NF-e for the tests that follow. The ranges were stored outside
    // a transaction, so they are deleted by their two series.
    TF_Inutilizacao_eDoc::setarTipoInutilizacao(0);
    testsupport::execAdmin("DELETE FROM kavro_mat.inutilizacao_nfe WHERE serie IN ('7', '8')");
}

TEST_F(JanelasEdocTest, DisablingChecksAcceptanceRefusalAndTheServersYear)
{
    using U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc;
    TF_Inutilizacao_eDoc::setarTipoInutilizacao(0);
    auto *janela = Form::CreateForm<TF_Inutilizacao_eDoc>(nullptr);
    janela->Show();
    EXPECT_EQ(janela->B_Grava->Caption(), "&Inutilizar");
    EXPECT_EQ(janela->Q_Inutilizacoes->RecordCount(), 2); // NF-e lists the NFS-e series too

    // A check refuses before anything is sent.
    janela->DBEdit2->setText(u"10"_qs);
    // The final number is still empty, so the check stops the range 10 to nothing; the count below
    // confirms that no request left.
    EXPECT_THROW(janela->inutiliza(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"O Campo faixa final deve ser preenchido!"_qs});
    EXPECT_EQ(pedidos("/inutiliza"), 0);

    // The row starts at the first keystroke; the operation chosen later is not its own.
    QTest::keyClicks(janela->DBEdit1, u"1"_qs);
    janela->cmbOperacao->SetItemIndex(0);
    janela->DBEdit3->setText(u"12"_qs);
    janela->DBEdit4->setText(u"Falha & salto de numeração"_qs);
    // Moves only the server's clock. If this machine is in 2026, the year sent has to be 31, from
    // 2031 % 100; 26 would mean that the local clock was used.
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '5 years'");
    const QString ano = QString::number(QDate::currentDate().addYears(5).year() % 100);
    mensagens.clear();
    janela->inutiliza();
    const auto campos = StandInGateway::DecodificaFormulario(gateway.requests().last().body);
    // Compared as a list of pairs and not as a map, so the order of the fields and a repeated
    // field count too. The & in the reason has to survive the encoding.
    EXPECT_EQ(campos, (QList<QPair<QString, QString>>{{u"Grupo"_qs, Grupo}, {u"CNPJ"_qs, u"11222333000181"_qs}, {u"Ano"_qs, ano},
                                                       {u"Serie"_qs, u"1"_qs}, {u"NFIni"_qs, u"10"_qs}, {u"NFFin"_qs, u"12"_qs},
                                                       {u"Justificativa"_qs, u"Falha & salto de numeração"_qs}}));
    EXPECT_TRUE(gateway.requests().last().path.endsWith("/nfe/inutiliza"));
    EXPECT_EQ(mensagens, QStringList{u"Faixa 10 a 12 da serie 1 inutilizada"_qs});
    // The rows above 842002 leave out the demo's. The 1 after the reason is the operation the row
    // took at the first keystroke, although index 0 was chosen afterwards.
    EXPECT_EQ(valor(u"SELECT serie || '/' || numero_inicial || '/' || numero_final || '/' || motivo || '/' || indicador_operacao "
                    "|| '/' || usuario_criacao || '/' || numero_protocolo FROM kavro_mat.inutilizacao_nfe WHERE codigo_empresa = 1 "
                    "AND id_inutilizacao_nfe > 842002"_qs),
              u"1/10/12/Falha & salto de numeração/1/ANA/"_qs + TF_Inutilizacao_eDoc::protocolo());
    EXPECT_TRUE(TF_Inutilizacao_eDoc::protocolo().startsWith(u"1352600880"_qs));
    EXPECT_EQ(janela->Q_Inutilizacoes->RecordCount(), 3);
    // An accepted range clears the field for the next one; the refused range below keeps its "2".
    EXPECT_EQ(janela->DBEdit1->text(), "");

    // A refused range: the message after the reply's second comma, nothing kept, the row stays typed.
    gateway.recusaInutilizacao(u"2"_qs);
    QTest::keyClicks(janela->DBEdit1, u"2"_qs);
    janela->DBEdit2->setText(u"5"_qs);
    janela->DBEdit3->setText(u"5"_qs);
    janela->DBEdit4->setText(u"Numero saltado pelo faturamento"_qs);
    mensagens.clear();
    EXPECT_THROW(janela->inutiliza(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Problemas ao inutilizar faixa de numeração!\r Serie 2 faixa 5-5"_qs});
    // Still the two demo rows and the accepted range.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_mat.inutilizacao_nfe"_qs), "3");
    EXPECT_EQ(janela->DBEdit1->text(), "2");
    janela->Free();

    // NFS-e: only the company's NFS-e series is listed, and its own path.
    TF_Inutilizacao_eDoc::setarTipoInutilizacao(1);
    janela = Form::CreateForm<TF_Inutilizacao_eDoc>(nullptr);
    janela->Show();
    // The same table now lists one row, since the NF-e range and the other demo row are not of the
    // NFS-e series.
    EXPECT_EQ(janela->Q_Inutilizacoes->RecordCount(), 1);
    EXPECT_EQ(janela->Q_Inutilizacoes->FieldByName(u"serie"_qs).AsString(), "900");
    QTest::keyClicks(janela->DBEdit1, u"900"_qs);
    janela->DBEdit2->setText(u"130"_qs);
    janela->DBEdit3->setText(u"131"_qs);
    janela->DBEdit4->setText(u"Notas de servico puladas"_qs);
    janela->inutiliza();
    EXPECT_TRUE(gateway.requests().last().path.endsWith("/nfse/inutiliza"));
    EXPECT_EQ(janela->Q_Inutilizacoes->RecordCount(), 2);
    janela->Free();
    TF_Inutilizacao_eDoc::setarTipoInutilizacao(0);
}

} // namespace

// --- Correction letters ----------------------------------------------------

namespace {

using U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronica;

// The pairs of a form body decoded once, by name.
QMap<QString, QString> Formulario(const QByteArray &corpo)
{
    // A name that occurs twice keeps its last value, so a test that cares about repeats or order
    // compares the decoded list itself.
    QMap<QString, QString> m;
    for (const auto &[nome, valor] : StandInGateway::DecodificaFormulario(corpo))
        m.insert(nome, valor);
    return m;
}

QList<StandInRequest> Pedidos(const StandInGateway &g, const QByteArray &caminho)
{
    // Gives copies in the order of arrival. Paths are lowered before comparing, so `caminho` has
    // to be in lower case.
    QList<StandInRequest> r;
    for (const StandInRequest &p : g.requests())
        if (p.path.toLower().endsWith(caminho))
            r << p;
    return r;
}

// Keeps one letters window for the test, created after the gateway and its parameters are ready. A
// test chooses the invoice with `abre` before it sends anything.
class CartaCorrecaoTest : public JanelasEdocTest
{
protected:
    void SetUp() override
    {
        JanelasEdocTest::SetUp();
        // Without an authorised note at the gateway a letter stops before "/nfe/envia", as the
        // demo note's test shows.
        gateway.guardaDocumentoAutorizado(u"nfe"_qs, Chave842001);
        lista = Form::CreateForm<TF_CartaCorrecaoEletronica>(nullptr);
        // The global is set by hand because the test creates the window itself.
        F_CartaCorrecaoEletronica = lista;
    }
    void TearDown() override
    {
        // The window is freed while the connection is still there; the base TearDown comes last.
        // The deletions are limited to the letters of 842001 and the test's mail domain, so the
        // demo letter of 842002 stays.
        lista->Free();
        testsupport::execAdmin("DELETE FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal = 842001;"
                               "DELETE FROM kavro_ven.entidade_email WHERE email LIKE '%@cce.teste'");
        JanelasEdocTest::TearDown();
    }
    void envia(const QString &texto)
    {
        // Clears the text and progress of the attempt before, so the last progress line belongs to
        // this one.
        lista->detalhe()->limparFormulario();
        lista->detalhe()->MemoCorrecao->setPlainText(texto);
        lista->enviarCCE();
    }
    TF_CartaCorrecaoEletronica *lista = nullptr;
};

TEST_F(CartaCorrecaoTest, AnInvoiceWithoutLettersAndOneNotAuthorised)
{
    ASSERT_TRUE(lista->abre(842001));
    lista->FormShow(lista);
    EXPECT_EQ(lista->MainTable->RecordCount(), 1); // the invoice's row, no letter in it
    EXPECT_EQ(lista->quantidadeCCe(), 0);
    EXPECT_EQ(lista->idEvento(), 1);
    for (SpeedButton *b : {lista->btnImprime, lista->btnReenviarEmail, lista->btnPreview})
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();

    // The demo letter of 842002: the buttons on, the next number 2; never
    // mailed, so drawn red.
    ASSERT_TRUE(lista->abre(842002));
    // Calls the grid's colour handler directly for the first row, so nothing has to be painted.
    EXPECT_EQ(lista->Grid->OnCellColors(0, nullptr, false).Text, QColor(Qt::red));
    EXPECT_TRUE(lista->btnPreview->Enabled());
    EXPECT_EQ(lista->idEvento(), 2);

    // An invoice in editing is refused before any window shows.
    mensagens.clear();
    // A value no count can have: finding it unchanged shows that the refusal came before the count
    // was set.
    int quantidade = -1;
    EXPECT_THROW(lista->gerenciarCCE(1, quantidade), Abort);
    EXPECT_EQ(quantidade, -1);
    EXPECT_EQ(mensagens, QStringList{u"Somente é possível gerar carta de correção eletrônica para NFe Autorizada!"_qs});
}

TEST_F(CartaCorrecaoTest, SentEncodedWithSequenceOneThenTwoAfterADuplicate)
{
    ASSERT_TRUE(lista->abre(842001));
    // Makes the gateway refuse number 1 for this key with 573, as when the authority already holds
    // a letter of that number which the database does not know.
    gateway.recusaCartaCorrecao(Chave842001, 1, u"573"_qs);
    mensagens.clear();
    envia(u"Peso bruto\ncorreto: 1.250 & valor=10+2%, D'Ávila"_qs);
    auto eventos = Pedidos(gateway, "/nfe/envia");
    ASSERT_EQ(eventos.size(), 1);
    QMap<QString, QString> f = Formulario(eventos.at(0).body);
    EXPECT_EQ(f.value(u"SeqEvento"_qs), "1");
    // The line break became two spaces and the apostrophe was dropped ("D'Ávila" to "DÁvila"),
    // while &, =, + and % arrive as typed once the form is decoded.
    EXPECT_EQ(f.value(u"correcao"_qs), "Peso bruto  correto: 1.250 & valor=10+2%, DÁvila");
    EXPECT_EQ(f.value(u"DOCUMENTO"_qs), "CCE");
    EXPECT_EQ(f.value(u"orgao"_qs), "35");
    EXPECT_EQ(f.value(u"fuso"_qs), "-03:00");
    EXPECT_EQ(f.value(u"lote"_qs), "0");
    // The same text also travels inside `arquivo`, one field to a line. A line break left in the
    // text would cut the correction there, which is why it is replaced.
    EXPECT_TRUE(f.value(u"arquivo"_qs).contains(u"\r\ncorrecao=Peso bruto  correto: 1.250 & valor=10+2%, DÁvila\r\n"_qs));
    // The time carries no offset, because the offset goes in its own field, `fuso`.
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"_qs).match(f.value(u"dhEvento"_qs)).hasMatch());
    // Refused: nothing stored, the red line and the box.
    EXPECT_EQ(lista->getcStat(), "573");
    EXPECT_EQ(lista->quantidadeCCe(), 0);
    EXPECT_EQ(mensagens.last(), u"Ocorreu um erro durante a transmissão da CCe.\rVerifique a mensagem destacada em vermelho no "
                                "campo \"Progresso da Operação\" !"_qs);
    EXPECT_TRUE(lista->detalhe()->RichProgresso->Lines().last().contains(u"Falha no envio, CCe não registrada."_qs));
    EXPECT_TRUE(lista->detalhe()->B_Grava->Enabled());

    // The next attempt takes number 2, is registered and mailed.
    envia(u"Peso bruto correto: 1.250 kg"_qs);
    eventos = Pedidos(gateway, "/nfe/envia");
    ASSERT_EQ(eventos.size(), 2);
    // No letter is stored yet, so the 2 cannot come from counting rows; it has to come from the
    // number refused before.
    EXPECT_EQ(Formulario(eventos.at(1).body).value(u"SeqEvento"_qs), "2");
    EXPECT_EQ(lista->getcStat(), "AUTORIZADA");
    EXPECT_TRUE(lista->getcStatusEmail());
    EXPECT_EQ(valor(u"SELECT sequencial_evento || '/' || texto_correcao || '/' || numero_protocolo || '/' || usuario_ultimo_email "
                    "FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal = 842001"_qs),
              u"2/Peso bruto correto: 1.250 kg/"_qs + lista->protocolo() + u"/ANA"_qs);
    EXPECT_TRUE(lista->protocolo().startsWith(u"1352600990"_qs));
    // One mail for two attempts: the refused letter was not mailed.
    EXPECT_EQ(Pedidos(gateway, "/nfe/email").size(), 1);
    EXPECT_EQ(lista->quantidadeCCe(), 1);
    EXPECT_TRUE(lista->btnReenviarEmail->Enabled());
}

// The demo's customer-return NF-e (purchase invoice 1109) carries its access
// key and takes a letter. An empty text is refused before anything reaches
// the gateway; a note the gateway does not hold is told in the red line.
TEST_F(CartaCorrecaoTest, DemoNoteTakesALetterAndAnEmptyTextNeverReachesTheGateway)
{
    const QString chave = valor(u"SELECT chave_acesso FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 91119"_qs);
    ASSERT_EQ(chave.size(), 44);
    // An empty result means the key agrees with each part given: state 35, the issuer, December
    // 2026, model 55, series 2 and number 1109.
    EXPECT_TRUE(ValidaChaveAcesso(chave, 35, u"11222333000181"_qs, DateTime::fromDate(2026, 12, 10), 55, 2, 1109).isEmpty());
    ASSERT_TRUE(lista->abre(91119));
    EXPECT_TRUE(lista->B_Print->isHidden()) << "one \"Imprime\": the letter's";
    gateway.clearRequests();
    mensagens.clear();
    lista->detalhe()->limparFormulario();
    // Spaces, a line break and a tab count as no text.
    lista->detalhe()->MemoCorrecao->setPlainText(u"  \n \t"_qs);
    EXPECT_THROW(lista->enviarCCE(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Informe o texto da correção!"_qs});
    EXPECT_TRUE(gateway.requests().isEmpty());

    envia(u"Endereço de entrega: Rua das Flores, 100"_qs);
    EXPECT_NE(lista->getcStat(), "AUTORIZADA");
    EXPECT_EQ(lista->detalhe()->RichProgresso->Lines().last(),
              u"A NFe de chave "_qs + chave + u" não está autorizada no Gerenciador eDoc. (resposta vazia do Manager e-Doc)"_qs);
    // The lookup of the note fails first, so the letter itself is never sent.
    EXPECT_TRUE(Pedidos(gateway, "/nfe/envia").isEmpty());

    // The same text goes through once the gateway holds the note, so the refusal above was due to
    // the missing note.
    gateway.guardaDocumentoAutorizado(u"nfe"_qs, chave);
    envia(u"Endereço de entrega: Rua das Flores, 100"_qs);
    EXPECT_EQ(lista->getcStat(), "AUTORIZADA");
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal = 91119"_qs), u"2"_qs);
}

TEST_F(CartaCorrecaoTest, ReSentToThreeAddressesNamingTheLast)
{
    // Two addresses added to the one the demo customer already has, which makes three mails.
    testsupport::execAdmin("INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES "
                           "(8420001, 7051, 'FA', 'compras@cce.teste'), (8420002, 7051, 'FA', 'fiscal@cce.teste')");
    ASSERT_TRUE(lista->abre(842002));
    mensagens.clear();
    lista->EnviarXMLCCeDestinatario(true);
    const auto emails = Pedidos(gateway, "/nfe/email");
    ASSERT_EQ(emails.size(), 3);
    QStringList destinos;
    for (const StandInRequest &e : emails) {
        // The whole text encoded once more: one field holding the lines,
        // each value encoded in its line.
        const auto campos = StandInGateway::DecodificaFormulario(e.body);
        // The separators between name and value are encoded too, so one decoding gives a single
        // pair whose name is the whole text.
        ASSERT_EQ(campos.size(), 1);
        const QStringList linhas = campos.at(0).first.split(u"\r\n"_qs);
        EXPECT_EQ(linhas.at(0), "DOCUMENTO=CCE");
        EXPECT_EQ(linhas.at(2), u"ChaveNota=35261211222333000181550010000047221000047223"_qs);
        EXPECT_EQ(linhas.at(3), "Assunto=Envio+de+Nota+Fiscal+Eletr%C3%B4nica");
        // The second line is the address. Its value is still encoded after the first decoding, and
        // this second one restores the "@".
        destinos << QString::fromUtf8(QByteArray::fromPercentEncoding(linhas.at(1).section(u'=', 1).toUtf8()));
    }
    EXPECT_EQ(destinos, (QStringList{u"faturamento@paulistagraos.com.br"_qs, u"compras@cce.teste"_qs, u"fiscal@cce.teste"_qs}));
    // Three mails, one box, and it names just the last address.
    EXPECT_EQ(mensagens, QStringList{u"XML da Carta de Correção Eletrônica enviado com sucesso para o Destinatário da NFe!\r"
                                     "Enviada para: fiscal@cce.teste"_qs});
    EXPECT_EQ(valor(u"SELECT usuario_ultimo_email FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal_cce = 842001"_qs), "ANA");
}

TEST_F(CartaCorrecaoTest, PreviewDownloadsThePdfAndTheGatewayPrintsOnItsDefault)
{
    // The names have to be trimmed and the empty entries dropped: this text gives two printers,
    // PADRAO and HP-FISCAL.
    executa(u"UPDATE kavro_nfe.parametros SET impressoras_edoc = ' PADRAO ; HP-FISCAL;;' WHERE codigo_empresa = 1"_qs);
    // The user's own preferences are removed first, so the row inserted is the one the window
    // finds.
    testsupport::execAdmin("DELETE FROM kavro.usuario_preferencias WHERE usuario = 'ANA';"
                           "INSERT INTO kavro.usuario_preferencias (id_usuario_preferencias, usuario, utiliza_impressao_edoc, impressora_edoc) "
                           "VALUES (842001, 'ANA', 1, 'HP-FISCAL')");
    ASSERT_TRUE(lista->abre(842002));
    lista->FormShow(lista);
    QFile pdf(lista->baixaPDF());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(pdf.fileName().endsWith(u"35261211222333000181550010000047221000047223.pdf"_qs));

    auto *impressao = new U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronicaImpressao(lista);
    impressao->FormShow(impressao);
    EXPECT_TRUE(impressao->cbUtilizarGerenciador->Checked());
    EXPECT_EQ(impressao->cmbImpressora->count(), 2);
    EXPECT_EQ(impressao->cmbImpressora->Text(), "HP-FISCAL"); // the user's printer
    // Chooses PADRAO instead of the user's printer. The request then has to leave "Impressora"
    // empty, which makes the gateway use its default.
    impressao->cmbImpressora->SetItemIndex(0);
    gateway.clearRequests();
    impressao->btnImprimeClick(impressao);
    const StandInRequest pedido = gateway.requests().last();
    EXPECT_TRUE(pedido.query.contains("&Impressora=&ModoImpressao=Impressora&quantidade=1&Url=0")) << pedido.query.toStdString();
    EXPECT_EQ(mensagens.last(), "Documento impresso na impressora padrão!");
    impressao->Free();
    testsupport::execAdmin("DELETE FROM kavro.usuario_preferencias WHERE id_usuario_preferencias = 842001");
}

// The NF-e's correction letter as rows of the lifecycle's one table
// (fiscaldocs/gateway/tests/TabelaCicloEdoc.h), through the window: the
// "document" of a cell is the letter (A recorded with the gateway's
// protocol, D refused or never sent, P nothing recorded and the clerk told
// it may stand); the note stays authorised whatever the reply.
class CenarioCarta : public ciclo_edoc::CenarioCiclo
{
public:
    // Holds references to the fixture's window and messages, so the scenario must not outlive the
    // test. The SQL reader comes in as a function because it belongs to the fixture.
    CenarioCarta(TF_CartaCorrecaoEletronica &lista, QStringList &mensagens, std::function<QString(const QString &)> valor)
        : lista_(lista), mensagens_(mensagens), valor_(std::move(valor))
    {
    }
    QString nome() const override { return u"CCe da NFe"_qs; }
    QString pasta() const override { return u"nfe"_qs; }
    bool tem(ciclo_edoc::Acao acao) const override { return acao == ciclo_edoc::Acao::CartaCorrecao; }
    // The invoice is the same in all cells; what changes is the number returned here, from 1
    // upwards. It also keeps the gateway, so it has to run before `executa` and `noGateway`.
    int prepara(ciclo_edoc::Acao, ciclo_edoc::Guardado, StandInGateway &gateway) override
    {
        gateway_ = &gateway;
        return ++celula_;
    }
    QString chave(int) override { return Chave842001; }
    void executa(ciclo_edoc::Acao, int id) override
    {
        mensagens_.clear();
        lista_.detalhe()->limparFormulario();
        // The cell number goes into the text, which is how `situacao` finds the letter of this
        // cell among those of the same invoice.
        lista_.detalhe()->MemoCorrecao->setPlainText(u"Peso bruto correto: 1.250 kg (celula %1)"_qs.arg(id));
        lista_.enviarCCE();
        // Zero means that no letter reached the gateway. Otherwise the last request found gives
        // the number under which the gateway keeps the protocol.
        sequencia_ = 0;
        for (const StandInRequest &r : Pedidos(*gateway_, "/nfe/envia"))
            sequencia_ = Formulario(r.body).value(u"SeqEvento"_qs).toInt();
    }
    QString situacao(int id) override
    {
        // A note that left the state "A" is reported at once, whatever happened to the letter.
        if (const QString nota = valor_(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 842001"_qs); nota != u"A"_qs)
            return u"nota "_qs + nota;
        // QString::arg leaves "%%" as it is, and LIKE reads two wildcards like one. For cell 3 the
        // text has to end in "(celula 3)", and the brackets keep cell 3 apart from cell 13.
        const QString gravada = valor_(u"SELECT string_agg(numero_protocolo, ',') FROM kavro_nfe.nota_fiscal_cce"
                                       " WHERE id_nota_fiscal = 842001 AND texto_correcao LIKE '%%(celula %1)'"_qs.arg(id));
        const QString caixa = mensagens_.join(u" / "_qs);
        // A recorded letter counts as "A" only with the gateway's own protocol for its number and
        // the window's state "AUTORIZADA". Anything else is returned as text, so the failed
        // comparison shows the protocol found.
        if (!gravada.isEmpty())
            return gravada == protocolo() && lista_.getcStat() == u"AUTORIZADA"_qs ? u"A"_qs : u"gravada "_qs + gravada;
        // Tested before the refusal, since both messages begin with "Problemas ao enviar CCe!" and
        // the shorter test below would take this one for "D".
        if (caixa.startsWith(u"Problemas ao enviar CCe!\rO Manager e-Doc não disse se a CCe foi registrada ("_qs))
            return u"P"_qs;
        if (caixa.startsWith(u"Problemas ao enviar CCe!\r"_qs) || caixa.startsWith(u"Ocorreu um erro durante a transmissão da CCe."_qs))
            return u"D"_qs;
        // A box not foreseen is returned whole, to be read in the failure message.
        return u"caixa: "_qs + caixa;
    }
    // A letter exists at the gateway exactly when a protocol is found for the number sent.
    QString noGateway(int, const StandInGateway &) override { return protocolo().isEmpty() ? QString() : u"A"_qs; }

private:
    QString protocolo() const { return sequencia_ == 0 ? QString() : gateway_->protocoloDaCarta(Chave842001, sequencia_); }

    TF_CartaCorrecaoEletronica &lista_;
    QStringList &mensagens_;
    std::function<QString(const QString &)> valor_;
    StandInGateway *gateway_ = nullptr;
    int celula_ = 0;
    int sequencia_ = 0;
};

// The authority holds a letter whose record then fails (a text longer than
// its column): the red line names the gateway's protocol, nothing is stored.
TEST_F(CartaCorrecaoTest, ARegisteredLetterThatCannotBeStoredNamesItsProtocol)
{
    ASSERT_TRUE(lista->abre(842001));
    mensagens.clear();
    envia(QString(1001, u'x'));
    // Asked of the gateway directly: a protocol there and no stored letter below make up the case
    // tested.
    const QString protocolo = gateway.protocoloDaCarta(Chave842001, 1);
    ASSERT_FALSE(protocolo.isEmpty());
    EXPECT_EQ(lista->quantidadeCCe(), 0);
    EXPECT_TRUE(lista->detalhe()->RichProgresso->Lines().last().startsWith(
        u"A CCe foi registrada no Manager e-Doc (protocolo "_qs + protocolo + u"), mas não foi gravada: "_qs))
        << lista->detalhe()->RichProgresso->Lines().last().toStdString();
    EXPECT_EQ(mensagens.last(), u"Ocorreu um erro durante a transmissão da CCe.\rVerifique a mensagem destacada em vermelho no "
                                "campo \"Progresso da Operação\" !"_qs);
}

TEST_F(CartaCorrecaoTest, LettersInTheLifecyclesTable)
{
    // Opened once for all cases; `executa` clears the form before each letter.
    ASSERT_TRUE(lista->abre(842001));
    CenarioCarta cenario(*lista, mensagens, [this](const QString &sql) { return valor(sql); });
    for (const ciclo_edoc::CasoCiclo &caso : ciclo_edoc::CasosComuns())
        ciclo_edoc::ConfereCaso(cenario, gateway, caso);
}

} // namespace

// --- The manager's "Inutiliza" ----------------------------------------------

namespace {

// Notes the kind in force whenever the disabling window is shown, and checks that the window shown
// is the one the global points to. Cancelling closes it, so the manager goes on to release it.
TEST_F(JanelasEdocTest, TheManagersDisablingOpensTheWindowOfTheTabsKind)
{
    auto *gerenciador = Form::CreateForm<U_eDoc::TF_eDoc>(nullptr);
    QList<double> tipos;
    this->janela = [&](Form *f) {
        if (qobject_cast<U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc *>(f) && f == F_Inutilizacao_eDoc)
            tipos << U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc::tipoInutilizacao();
        return ModalResult::Cancel;
    };
    // Only the NF-e tab, as the NF-e entry shows it.
    auto *abas = gerenciador->PageControl1;
    // The other tabs are hidden, so the manager can take the kind from the NF-e tab alone.
    for (int i = 0; i < abas->count(); ++i)
        abas->setTabVisible(i, abas->widget(i) == gerenciador->TabSheetNFe);
    abas->SetActivePage(gerenciador->TabSheetNFe);
    gerenciador->inutilizarFacade();
    // Both tabs are visible now, so it is the active page that has to decide the kind.
    abas->setTabVisible(abas->indexOf(gerenciador->TabSheetNFSe), true);
    abas->SetActivePage(gerenciador->TabSheetNFSe);
    gerenciador->inutilizarFacade();
    EXPECT_EQ(tipos, (QList<double>{0, 1}));
    EXPECT_EQ(F_Inutilizacao_eDoc, nullptr); // released after each showing
    gerenciador->Free();
    // The last showing left the static kind at 1.
    U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc::setarTipoInutilizacao(0);
}

} // namespace
