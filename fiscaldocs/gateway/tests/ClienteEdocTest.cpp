/*
 * Checks what the gateway client sends, by reading the requests the local server recorded, and
 * what it lets a person read, by collecting message boxes and log lines. Before each fixture test,
 * SetUp writes the server's port and the test account to company 1's row and installs a fake
 * manager that keeps the log. A client must load its parameters with configurarParametrosEdoc
 * before it makes a request, and load them again after a test changes the row. Other tests compare
 * the key built in the database with the program's, and follow a note's text and numbering through
 * the tables.
 */
#include "fiscaldocs/gateway/ChaveAcesso.h"
#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/TX2.h"

#include "foundation/U_eDoc.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInGateway.h"
#include "testsupport/TestDatabase.h"

#include <QUrl>

#include <gtest/gtest.h>

// The gateway client against the stand-in gateway on 127.0.0.1, with the
// gateway parameters of demo company 1 (db/830_edoc_gateway.sql) pointed at
// it and an account of the test's own.

namespace {

const QString Grupo = u"grupo-teste"_qs;
const QString Usuario = u"usuario.teste"_qs;
// The & and = are there on purpose: they are the separators of the cookie and of form bodies, so a
// wrong encoding or an incomplete mask shows up.
const QString Senha = u"S3nha&Secreta=42"_qs;
const QString CnpjEmpresa = u"11222333000181"_qs;

// The manager as the client writes to it.
class GerenciadorFalso : public TF_eDoc
{
public:
    QStringList log;
    bool Showing() const override { return true; }
    bool TabSheetNFeVisivel() const override { return true; }
    bool TabSheetNFSeVisivel() const override { return false; }
    // The colour goes in front of the text, so a test can compare both in one string, such as "255
    // NFe: 703 : ...".
    void exibirLog(const QString &texto, int cor) override { log << QString::number(cor) + u' ' + texto; }
    int gerenciarNFe(double) override { return 0; }
};

// Two notes with different numbers get different keys. The model is left at the struct's default.
PartesChaveAcesso Nota(int numero, int tpEmis = 1)
{
    PartesChaveAcesso p;
    p.cUF = 35;
    p.ano = 2026;
    p.mes = 12;
    p.cnpj = CnpjEmpresa;
    p.serie = 1;
    p.numero = numero;
    p.tpEmis = tpEmis;
    // The remainder keeps the code at eight digits for any positive number: 701 gives 10000701 and
    // 999999999 gives 10999999.
    p.cNF = 10000000 + numero % 1000000;
    return p;
}

// Builds a lot: two header lines, then one INCLUIR to SALVAR block for each key. The additional
// information carries &, =, + and % so that a body sent without encoding would break apart.
QStringList TX2(const QStringList &chaves, const QString &lote)
{
    QStringList linhas{u"NumLote="_qs + lote, u"Formato=tx2"_qs};
    // The number is read back from the key, where it takes nine digits after state (2), year and
    // month (4), CNPJ (14), model (2) and series (3), hence position 25. "000000701" becomes 701,
    // and the block cannot disagree with its key.
    for (const QString &chave : chaves)
        linhas << u"INCLUIR"_qs << u"ID_A03=NFe"_qs + chave << u"serie_B07=1"_qs
               << u"nNF_B08="_qs + QString::number(chave.mid(25, 9).toInt()) << u"infCpl_Z03=Pedido 4501 a=1&b=2 + 3%"_qs
               << u"SALVAR"_qs;
    return linhas;
}

class ClienteEdocTeste : public testsupport::DataBaseTest
{
protected:
    // The base goes first because the update needs the open database. The gateway is a member, so
    // it is already listening and its port can be written to the row.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        apontaParaOGateway();
        F_eDoc = &gerenciador;
    }
    // The global pointer is cleared before the fixture goes away, as the manager it points to is a
    // member and dies with it.
    void TearDown() override
    {
        F_eDoc = nullptr;
        DataBaseTest::TearDown();
    }

    // Company 1's parameters at the stand-in with the test's account.
    void apontaParaOGateway()
    {
        // Only the edoc_ columns are written. A test that changes an xml_ column has to put it
        // back itself.
        executa(u"UPDATE kavro_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = :porta, edoc_grupo = :grupo,"
                " edoc_usuario = :usuario, edoc_senha = :senha, edoc_delimitador = '|' WHERE codigo_empresa = 1"_qs,
                {{u"porta"_qs, QString::number(gateway.port())}, {u"grupo"_qs, Grupo}, {u"usuario"_qs, Usuario}, {u"senha"_qs, Senha}});
    }

    // Values are bound as text under their names; column names that vary are placed in the SQL by
    // the caller, since a parameter cannot stand for one.
    void executa(const QString &sql, const QList<QPair<QString, QString>> &binds = {})
    {
        Query q(*db);
        q.SQL->SetText(sql);
        for (const auto &[nome, v] : binds)
            q.ParamByName(nome).SetAsString(v);
        q.ExecSQL();
    }

    // Every text the user or a caller could read: boxes, log lines.
    QString tudoQueSeLe() const { return mensagens.join(u'\n') + u'\n' + gerenciador.log.join(u'\n'); }

    StandInGateway gateway{{Grupo, Usuario, Senha}};
    GerenciadorFalso gerenciador;
};

TEST_F(ClienteEdocTeste, CookieEEnderecoDosParametros)
{
    ClienteEdoc cliente;
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    EXPECT_EQ(cliente.ServerURL(), u"http://127.0.0.1:%1"_qs.arg(gateway.port()));
    EXPECT_EQ(cliente.delimitador(), u"|"_qs);
    const QString status = cliente.Get(u"/ManagerAPIWeb/nfe/status"_qs);
    EXPECT_TRUE(status.contains(u"MODOATUAL=NORMAL"_qs)) << status.toStdString();
    const StandInRequest r = gateway.requests().last();
    // Exactly one line, values as stored.
    EXPECT_EQ(r.header("Cookie"), "ManagerAPIWeb=cnpj=11222333000181&grupo=grupo-teste&usuario=usuario.teste&senha=S3nha&Secreta=42;");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.header("Content-Language"), "pt-br");
    // The raw header lines are counted, in any letter case, because comparing one header value
    // would not reveal a second cookie sent beside it.
    int cookies = 0;
    for (const QByteArray &linha : r.headerLines)
        cookies += linha.toLower().startsWith("cookie:") ? 1 : 0;
    EXPECT_EQ(cookies, 1);

    // A CNPJ given (a carrier's, a satellite window's) takes the company's place.
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1, Variant(u"99888777000166"_qs)));
    // The same client is configured again, so this also shows that the new cookie replaces the
    // earlier one. The CNPJ changes and the group stays the company's.
    cliente.Get(u"/ManagerAPIWeb/nfe/status"_qs);
    EXPECT_TRUE(gateway.requests().last().header("Cookie").startsWith("ManagerAPIWeb=cnpj=99888777000166&grupo="));
    // An empty one is none.
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1, Variant(QString())));
    cliente.Get(u"/ManagerAPIWeb/nfe/status"_qs);
    EXPECT_TRUE(gateway.requests().last().header("Cookie").startsWith("ManagerAPIWeb=cnpj=11222333000181&grupo="));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();

    // The login itself does not read the passwords' columns.
    for (const char *coluna : {"edoc_senha", "xml_senha"}) {
        // A plain SELECT on either column must be refused even to the session the tests run in.
        // Each column gets its own query, so that one refusal cannot hide that the other is
        // readable.
        Query direto(*db);
        direto.SQL->SetText(u"SELECT %1 FROM kavro_nfe.parametros"_qs.arg(QLatin1String(coluna)));
        EXPECT_THROW(direto.Open(), std::exception) << coluna;
    }
}

// A company the session's login does not work in (kavro.usuario_empresa)
// gets none of its gateway passwords: the parameters fail with the
// database's refusal and no request is made; the till's password function
// refuses the same.
TEST_F(ClienteEdocTeste, SenhasDoGatewaySoParaEmpresaDaSessao)
{
    const QString login = valor(u"SELECT session_user"_qs);
    // From here the login works in company 2 alone, while the parameters asked for belong to
    // company 1.
    testsupport::soEmpresas(login.toStdString(), "2");
    ClienteEdoc cliente;
    EXPECT_FALSE(cliente.configurarParametrosEdoc(1));
    EXPECT_TRUE(mensagens.join(u'\n').contains(u"não trabalha na empresa 1"_qs)) << mensagens.join(u'\n').toStdString();
    EXPECT_FALSE(mensagens.join(u'\n').contains(Senha));
    // An empty address shows that the refused configuration left nothing behind that a later
    // request could use.
    EXPECT_TRUE(cliente.ServerURL().isEmpty());
    for (const QString &sql : {u"SELECT edoc_senha FROM kavro_nfe.senhas_gateway(1)"_qs, u"SELECT kavro_pdv.senha_gateway(1)"_qs}) {
        Query q(*db);
        q.SQL->SetText(sql);
        // The exception is caught by hand because its text matters: any other database error, such
        // as a missing function, would also throw.
        try {
            q.Open();
            ADD_FAILURE() << sql.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"não trabalha na empresa 1"_qs)) << e.what();
        }
    }
    // The same client succeeds once the login may work in company 1, so an earlier failure does
    // not stick to it.
    testsupport::soEmpresas(login.toStdString(), "1, 2");
    mensagens.clear();
    EXPECT_TRUE(cliente.configurarParametrosEdoc(1)) << mensagens.join(u'\n').toStdString();
    // The restriction is lifted at the end, since a login kept to some companies could make other
    // tests fail for a reason they do not show.
    testsupport::todasEmpresas(login.toStdString());
}

// Each pass empties one column and restores the row afterwards, so exactly one parameter is
// missing at a time. Comparing the whole message list also proves that a single box appeared.
TEST_F(ClienteEdocTeste, ParametroFaltanteNaOrdem)
{
    const QString prefixo = u"Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\r\n"_qs;
    const std::pair<const char *, QString> casos[] = {
        {"edoc_host", u"Atenção! Host não configurado!"_qs},
        {"edoc_porta", u"Atenção! Porta não configurada!"_qs},
        {"edoc_grupo", u"Atenção! Grupo não configurado!"_qs},
        {"edoc_usuario", u"Atenção! Usuario não configurado!"_qs},
        {"edoc_senha", u"Atenção! Senha não configurada!"_qs},
        {"edoc_delimitador", u"Atenção! Delimitador não configurado!"_qs},
    };
    // The message names the setting to fill in, of the gateway the window reads.
    const auto preencha = [](const char *coluna, int empresa) {
        // For edoc_host and company 2 this gives "Preencha KAVRO_NFE.PARAMETROS.EDOC_HOST da
        // empresa 2.", after a line break.
        return u"\r\nPreencha KAVRO_NFE.PARAMETROS.%1 da empresa %2."_qs.arg(QString::fromLatin1(coluna).toUpper()).arg(empresa);
    };
    for (const auto &[coluna, mensagem] : casos) {
        mensagens.clear();
        executa(u"UPDATE kavro_nfe.parametros SET %1 = NULL WHERE codigo_empresa = 1"_qs.arg(QLatin1String(coluna)));
        // A new client for each column, so no value loaded in the previous pass can fill the gap.
        ClienteEdoc cliente;
        EXPECT_FALSE(cliente.configurarParametrosEdoc(1)) << coluna;
        EXPECT_EQ(mensagens, QStringList{prefixo + mensagem + preencha(coluna, 1)}) << coluna;
        EXPECT_TRUE(cliente.ServerURL().isEmpty());
        apontaParaOGateway();
    }
    mensagens.clear();
    // The edoc_ columns are complete at this point. The failure therefore shows that
    // ColunasEdoc::Xml reads the other set, and the message has to name xml_host.
    executa(u"UPDATE kavro_nfe.parametros SET xml_host = NULL WHERE codigo_empresa = 1"_qs);
    ClienteEdoc eventos;
    EXPECT_FALSE(eventos.configurarParametrosEdoc(1, Variant(), ColunasEdoc::Xml));
    EXPECT_EQ(mensagens, QStringList{prefixo + u"Atenção! Host não configurado!"_qs + preencha("xml_host", 1)});
    executa(u"UPDATE kavro_nfe.parametros SET xml_host = '127.0.0.1' WHERE codigo_empresa = 1"_qs);

    // A company without a parameter row: the host, once; no cookie goes out.
    mensagens.clear();
    ClienteEdoc semParametros;
    // With no row every parameter is missing, yet one box appears and it names the host, which is
    // the first one checked.
    EXPECT_FALSE(semParametros.configurarParametrosEdoc(2));
    EXPECT_EQ(mensagens, QStringList{prefixo + u"Atenção! Host não configurado!"_qs + preencha("edoc_host", 2)});

    // A client configured before and then not: the old cookie is gone.
    ClienteEdoc reconfigurado;
    ASSERT_TRUE(reconfigurado.configurarParametrosEdoc(1));
    EXPECT_FALSE(reconfigurado.configurarParametrosEdoc(2));
    EXPECT_TRUE(reconfigurado.ServerURL().isEmpty());
    // The call must throw instead of going out with company 1's address and account, which this
    // client held a moment ago.
    EXPECT_THROW(reconfigurado.Get(u"/ManagerAPIWeb/nfe/status"_qs), Exception);
    EXPECT_FALSE(tudoQueSeLe().contains(Senha));
}

TEST_F(ClienteEdocTeste, CadaValorCodificadoEDecodificadoDeVolta)
{
    struct Caso {
        QString valor;
        QString codificado;
    };
    // The encoding is that of HTML forms with a few differences to keep: a space becomes +, ~ is
    // encoded, and !, $, ', ( and ) stay as they are. Letters outside ASCII go as UTF-8 bytes, so
    // ç becomes %C3%A7.
    const Caso casos[] = {
        {u"dois nomes"_qs, u"dois+nomes"_qs},
        {u"x&CNPJ=1"_qs, u"x%26CNPJ%3D1"_qs},
        {u"a=b"_qs, u"a%3Db"_qs},
        {u"1+1"_qs, u"1%2B1"_qs},
        {u"100%"_qs, u"100%25"_qs},
        {u"~til"_qs, u"%7Etil"_qs},
        {u"Serviço"_qs, u"Servi%C3%A7o"_qs},
        {u"linha1\r\nlinha2"_qs, u"linha1%0D%0Alinha2"_qs},
        {u"fiscal@cliente.com.br!$'()*-._"_qs, u"fiscal@cliente.com.br!$'()*-._"_qs},
        {u"/?#;,:"_qs, u"%2F%3F%23%3B%2C%3A"_qs},
    };
    ClienteEdoc cliente;
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    for (const Caso &c : casos) {
        EXPECT_EQ(ClienteEdoc::ValorUrl(c.valor), c.codificado) << c.valor.toStdString();
        // The second field guards the first: a value such as "x&CNPJ=1" sent raw would arrive as
        // an extra CNPJ pair, and the count of two would fail. The reply does not matter here,
        // just the recorded request.
        cliente.PostCampos(u"/ManagerAPIWeb/nfe/resolve"_qs, {{u"Justificativa"_qs, c.valor}, {u"CNPJ"_qs, CnpjEmpresa}});
        const StandInRequest r = gateway.requests().last();
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
        const QList<QPair<QString, QString>> pares = StandInGateway::DecodificaFormulario(r.body);
        // This stops the test when the count is wrong, as the lines below read both positions.
        ASSERT_EQ(pares.size(), 2) << c.valor.toStdString();
        EXPECT_EQ(pares.at(0), (QPair<QString, QString>{u"Justificativa"_qs, c.valor}));
        EXPECT_EQ(pares.at(1).second, CnpjEmpresa);
    }
    // Query values go through the same encoder.
    cliente.Get(u"/ManagerAPIWeb/nfe/consulta"_qs, {{u"Campos"_qs, u"chave,situacao"_qs}, {u"Filtro"_qs, u"lote=7 and serie=1"_qs}});
    EXPECT_EQ(gateway.requests().last().query, "Campos=chave%2Csituacao&Filtro=lote%3D7+and+serie%3D1");
}

TEST_F(ClienteEdocTeste, LoteEnviadoConsultadoELido)
{
    const QString autorizada = MontaChaveAcesso(Nota(701));
    const QString duplicada = MontaChaveAcesso(Nota(702));
    const QString rejeitada = MontaChaveAcesso(Nota(703));
    gateway.roteiro(duplicada, {u"REJEITADA"_qs, u"204"_qs, u"Rejeicao: Duplicidade de NF-e [nRec:351000012345]"_qs, {}, {}});
    gateway.roteiro(rejeitada, {u"REJEITADA"_qs, u"539"_qs, u"Rejeicao: CNPJ do destinatario invalido"_qs, {}, {}});

    ClienteEdoc cliente;
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    const QString envio = cliente.PostArquivo(u"/ManagerAPIWeb/nfe/envia"_qs, TX2({autorizada, duplicada, rejeitada}, u"501"_qs));
    cliente.validaException(envio);
    // The text reached the gateway whole: "&", "=", "+" and "%" did not split it.
    const QList<QPair<QString, QString>> corpo = StandInGateway::DecodificaFormulario(gateway.requests().last().body);
    ASSERT_EQ(corpo.size(), 1);
    EXPECT_EQ(corpo.at(0).first, u"arquivo"_qs);
    // The decoded body must equal the text as TextoTX2 joins it, line ends included.
    EXPECT_EQ(corpo.at(0).second, TextoTX2(TX2({autorizada, duplicada, rejeitada}, u"501"_qs)));

    const QString campos =
        u"nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario"_qs;
    const QString resposta = cliente.Get(u"/ManagerAPIWeb/nfe/consulta"_qs,
                                         {{u"Campos"_qs, campos}, {u"Visao"_qs, u"TspdNFe"_qs}, {u"Filtro"_qs, u"lote=501"_qs}});
    // One line for each document. The split holds because the XML in the last column has no line
    // break of its own.
    const QStringList linhas = resposta.split(u"\r\n"_qs);
    ASSERT_EQ(linhas.size(), 3);
    // Results are kept by key, so the test does not depend on the order in which the gateway lists
    // the lot.
    QMap<QString, TRetornoManager> porChave;
    for (const QString &linha : linhas) {
        // The key is the second of the fields asked for, hence section 1. The line goes in already
        // read, together with its field list, so each value is matched to its name.
        const TRetornoManager r = cliente.processarRetornoManager(8300, linha.section(u'|', 1, 1), false, u"Normal"_qs, linha,
                                                                  CamposDaConsulta(campos));
        porChave.insert(r.chaveAcesso, r);
        cliente.exibirRetorno(r, u"NFe"_qs);
    }
    EXPECT_EQ(porChave[autorizada].situacao, u"A"_qs);
    EXPECT_EQ(porChave[autorizada].descricaoSituacao, u"Autorizada"_qs);
    EXPECT_EQ(porChave[autorizada].numero_documento, u"701"_qs);
    EXPECT_TRUE(porChave[autorizada].xmlDestinatario.startsWith(u"<nfeProc"_qs));
    // Both ends of the XML are checked, since a value cut short in the last column would still
    // begin correctly.
    EXPECT_TRUE(porChave[autorizada].xmlDestinatario.endsWith(u"</nfeProc>"_qs));
    // The two rejections end differently. A duplicate (204) says the number is already known to
    // the tax authority, so the note stays P until that is cleared up, while 539 sends it back to
    // D to be corrected.
    EXPECT_EQ(porChave[duplicada].situacao, u"P"_qs);
    EXPECT_EQ(porChave[rejeitada].situacao, u"D"_qs);
    EXPECT_EQ(porChave[rejeitada].descricaoSituacao, u"Digitação"_qs);
    // The number in front is the colour the fake manager puts there; the authorization and the
    // rejection use different ones. The authorized line omits the code and the rejected one shows
    // it.
    EXPECT_TRUE(gerenciador.log.contains(u"32768 NFe: 701 : Autorizado o uso da NF-e"_qs)) << gerenciador.log.join(u'\n').toStdString();
    EXPECT_TRUE(gerenciador.log.contains(u"255 NFe: 703 : Código 539  Rejeicao: CNPJ do destinatario invalido"_qs));

    // Consulted again by its key (no cstat asked in the list's place).
    const TRetornoManager denovo = cliente.processarRetornoManager(8300, autorizada, true, u"Normal"_qs, QString(), {});
    // With no line given, the client has to ask the gateway itself; the last check of this test
    // looks at that request, which is limited to one document. The id is not in the reply and
    // comes back as it was passed in.
    EXPECT_EQ(denovo.situacao, u"A"_qs);
    EXPECT_EQ(denovo.codigoRetorno, u"100"_qs);
    EXPECT_EQ(denovo.xmlDestinatario, QString());
    EXPECT_EQ(denovo.id_documento, 8300);
    EXPECT_TRUE(gateway.requests().last().query.startsWith("limite=1&Campos=nprotenvio%2Cchave%2Ccstat%2Cmotivo"));
}

TEST_F(ClienteEdocTeste, FalhasSemSegredos)
{
    ClienteEdoc cliente;
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));

    // The gateway's own error, even one that quotes the account.
    const QString chave = MontaChaveAcesso(Nota(710));
    // The scripted error quotes the user and the password inside the gateway's own text, so the
    // client cannot rely on the reply being harmless.
    gateway.roteiro(chave, {u"AUTORIZADA"_qs, u"100"_qs, u"x"_qs, u"EspdManNFeException"_qs,
                            u"Falha no certificado do grupo; usuário "_qs + Usuario + u" senha="_qs + Senha});
    const QString envio = cliente.PostArquivo(u"/ManagerAPIWeb/nfe/envia"_qs, TX2({chave}, u"502"_qs));
    // This variant answers with a bool for the same text that makes validaException throw.
    EXPECT_TRUE(cliente.validaExceptionSemRetornarExcecao(envio));
    try {
        cliente.validaException(envio);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"EspdManNFeException Falha no certificado do grupo"_qs)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(Senha));
        EXPECT_FALSE(e.message().contains(Usuario));
        // The message is also logged, so that the checks at the end of the test cover the log and
        // not just the exception.
        cliente.exibirLog(e.message(), CorLogFalha);
    }

    // The account echoed in the forms it travels in: %-encoded (hex digits
    // of either case), in base64 and as Basic credentials.
    const QString base64 = QString::fromLatin1(Senha.toUtf8().toBase64());
    // Basic credentials are the base64 of user, colon and password together. That differs from the
    // base64 of the password alone, so masking one would not mask the other.
    const QString basic = QString::fromLatin1((Usuario + u':' + Senha).toUtf8().toBase64());
    // The user name has no character that needs percent-encoding, so the last form equals the
    // plain name.
    const QStringList formas{u"S3nha%26Secreta%3D42"_qs, u"S3nha%26Secreta%3d42"_qs, base64, basic,
                             QString::fromLatin1(QUrl::toPercentEncoding(Usuario))};
    try {
        cliente.validaException(u"EXCEPTION|EspdManCookieException|Cookie recusado: senha="_qs + formas.join(u" ; "_qs));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"EspdManCookieException Cookie recusado: senha=***"_qs)) << e.message().toStdString();
        for (const QString &forma : formas)
            EXPECT_FALSE(e.message().contains(forma)) << forma.toStdString() << " " << e.message().toStdString();
        // The start of the password is looked for as well, which catches a mask that stops at the
        // & and leaves a piece behind.
        EXPECT_FALSE(e.message().contains(u"S3nha"_qs)) << e.message().toStdString();
    }

    // A reply line that cannot be read.
    try {
        // Three values arrive for five requested fields, so the situation is absent and the line
        // cannot be interpreted.
        cliente.lerRetornoManager(u"1|"_qs + chave + u"|100"_qs, 1, CamposDaConsulta(u"nprotenvio,chave,cstat,motivo,situacao"_qs));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r\n"_qs));
    }

    // Nothing listens on the port: host, port and path only.
    StandInServer *fechado = new StandInServer;
    // The port comes from a server that really listened and was then closed, which makes it very
    // likely that nothing answers there and the connection is refused at once.
    const quint16 porta = fechado->port();
    delete fechado;
    executa(u"UPDATE kavro_nfe.parametros SET edoc_porta = :porta WHERE codigo_empresa = 1"_qs, {{u"porta"_qs, QString::number(porta)}});
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    try {
        cliente.Get(u"/ManagerAPIWeb/nfe/consulta"_qs, {{u"Filtro"_qs, u"chave="_qs + chave}});
        ADD_FAILURE() << "no exception";
    } catch (const HttpTransportError &e) {
        EXPECT_EQ(e.kind(), HttpTransportError::Kind::ConnectionRefused);
        EXPECT_TRUE(e.message().contains(u"127.0.0.1:%1/ManagerAPIWeb/nfe/consulta"_qs.arg(porta))) << e.message().toStdString();
        // The key was in the query, so its absence shows that the message stops at the path.
        EXPECT_FALSE(e.message().contains(chave));
        EXPECT_FALSE(e.message().contains(Senha));
        EXPECT_FALSE(e.detail().contains(Senha));
        cliente.exibirLog(e.message(), CorLogFalha);
    }

    // A wrong password: the gateway's refusal, without the password.
    executa(u"UPDATE kavro_nfe.parametros SET edoc_porta = :porta, edoc_senha = 'outra-Senha-9' WHERE codigo_empresa = 1"_qs,
            {{u"porta"_qs, QString::number(gateway.port())}});
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    try {
        cliente.validaException(cliente.Get(u"/ManagerAPIWeb/nfe/status"_qs));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"EspdManCookieException "_qs)) << e.message().toStdString();
        // The password now in force is put into a log text by the test itself. The masking must
        // therefore happen inside exibirLog and follow the latest configuration.
        cliente.exibirLog(u"Falha com a senha outra-Senha-9 e o cookie "_qs + u"ManagerAPIWeb=cnpj="_qs + CnpjEmpresa, CorLogFalha);
    }
    // These checks run over everything logged since the start, including the failures recorded
    // while the first password was in use.
    EXPECT_FALSE(gerenciador.log.join(u'\n').contains(u"outra-Senha-9"_qs));
    EXPECT_FALSE(tudoQueSeLe().contains(Senha));
    EXPECT_FALSE(tudoQueSeLe().contains(Usuario));
}

TEST_F(ClienteEdocTeste, ModoStatusEFiltrosDoGateway)
{
    ClienteEdoc cliente;
    ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    // A bare flag and a name in any case; the automatic numbering of NF-e.
    gateway.setNumeroAutomatico(u"nfe"_qs, true);
    // The query is written into the path here, and passed as a pair in the next call; the gateway
    // must understand both. The flag was set for nfe alone, so cte still answers 0.
    const QString config = cliente.Get(u"/ManagerAPIWeb/NFe/Modo?getconfig"_qs);
    EXPECT_TRUE(config.contains(u"NumeroAutomatico=1"_qs)) << config.toStdString();
    EXPECT_TRUE(cliente.Get(u"/ManagerAPIWeb/cte/modo"_qs, {{u"GetConfig"_qs, u"1"_qs}}).contains(u"NumeroAutomatico=0"_qs));
    cliente.Get(u"/ManagerAPIWeb/nfe/modo"_qs, {{u"Modo"_qs, u"EPEC"_qs}});
    EXPECT_EQ(gateway.modo(u"nfe"_qs), u"EPEC"_qs);

    // An expired certificate in the status text gives the manager's notice.
    gateway.setCertificadoVencido(u"10/12/2026"_qs);
    // The mode set above is still in force and appears in the same text as the certificate's
    // notice, so the notice has to be picked out from among other lines.
    const QString status = cliente.Get(u"/ManagerAPIWeb/nfe/status"_qs);
    EXPECT_TRUE(status.contains(u"MODOATUAL=EPEC"_qs));
    EXPECT_TRUE(AvisoCertificadoVencido(status).startsWith(u"Atenção! Certificado vencido em 10/12/2026"_qs));

    // Filtro pairs joined by " and "; a kind sees only its own documents.
    const QString a = MontaChaveAcesso(Nota(720));
    const QString b = MontaChaveAcesso(Nota(721));
    cliente.validaException(cliente.PostArquivo(u"/ManagerAPIWeb/nfe/envia"_qs, TX2({a, b}, u"503"_qs)));
    // Returns the reply untouched. A single match is then one line without a line end, such as the
    // key followed by "|721", and no match is an empty text, not an error.
    const auto consulta = [&cliente](const QString &pasta, const QString &filtro) {
        return cliente.Get(u"/ManagerAPIWeb/%1/consulta"_qs.arg(pasta), {{u"Campos"_qs, u"chave,nnf"_qs}, {u"Filtro"_qs, filtro}});
    };
    EXPECT_EQ(consulta(u"nfe"_qs, u"lote=503 and nnf=721"_qs), b + u"|721"_qs);
    // The joining word is in capitals this time and must separate the conditions just the same.
    EXPECT_EQ(consulta(u"nfe"_qs, u"lote=503 AND chave="_qs + a), a + u"|720"_qs);
    // The lot exists, but under nfe, so asking the cte folder for it finds nothing.
    EXPECT_EQ(consulta(u"cte"_qs, u"lote=503"_qs), QString());

    // A discarded document is no longer consulted; resolving it is the
    // gateway's "not found".
    cliente.validaException(cliente.PostCampos(u"/ManagerAPIWeb/nfe/descarta"_qs, {{u"chaveNota"_qs, a}}));
    EXPECT_EQ(consulta(u"nfe"_qs, u"chave="_qs + a), QString());
    try {
        cliente.validaException(cliente.PostCampos(u"/ManagerAPIWeb/nfe/resolve"_qs, {{u"chaveNota"_qs, a}}));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"EspdManNFeHandleNotFoundException "_qs)) << e.message().toStdString();
    }
}

TEST_F(ClienteEdocTeste, ChaveDoBancoIgualADoPrograma)
{
    // The numbers sit at both ends of the nine-digit field, 1 and 999999999, and the emission
    // types 4 and 9 differ from the default 1.
    const PartesChaveAcesso casos[] = {Nota(1), Nota(999999999, 4), Nota(12345, 9)};
    for (const PartesChaveAcesso &p : casos) {
        // The month is padded to two digits to form a valid date. The day is arbitrary, because
        // the key holds just the year and the month.
        const QString sql = u"SELECT kavro_nfe.gera_chave_acesso(%1, DATE '%2-%3-15', '%4', %5, %6, %7, %8, %9)"_qs.arg(p.cUF)
                                .arg(p.ano)
                                .arg(p.mes, 2, 10, QLatin1Char('0'))
                                .arg(p.cnpj)
                                .arg(p.modelo)
                                .arg(p.serie)
                                .arg(p.numero)
                                .arg(p.tpEmis)
                                .arg(p.cNF);
        EXPECT_EQ(valor(sql), MontaChaveAcesso(p)) << sql.toStdString();
    }
    // Remainders 0 and 1, a CPF, and the worked key.
    PartesChaveAcesso sp = Nota(12345);
    sp.ano = 2024;
    sp.mes = 1;
    // The weighted sums are 505, 507 and 506, with remainders 10, 1 and 0 modulo 11. The first
    // gives digit 1 (11 - 10), the other two give 0.
    for (int cNF : {12345678, 12345679, 12345687}) {
        sp.cNF = cNF;
        // The database receives the CNPJ with punctuation and the program has it as bare digits,
        // so equal keys also show that the function strips it.
        EXPECT_EQ(valor(u"SELECT kavro_nfe.gera_chave_acesso(35, DATE '2024-01-10', '11.222.333/0001-81', 55, 1, 12345, 1, %1)"_qs.arg(cNF)),
                  MontaChaveAcesso(sp));
    }
    // A key written out in full, because the comparisons above would still pass if both sides made
    // the same mistake.
    EXPECT_EQ(valor(u"SELECT kavro_nfe.gera_chave_acesso(35, DATE '2024-01-10', '11.222.333/0001-81', 55, 1, 12345, 1, 12345678)"_qs),
              u"35240111222333000181550010000123451123456781"_qs);
    sp.cnpj = u"123.456.789-09"_qs;
    // The code is 12345687 because the loop above left that value in sp.cNF; changing the loop's
    // last value means changing it here too.
    EXPECT_EQ(valor(u"SELECT kavro_nfe.gera_chave_acesso(35, DATE '2024-01-10', '123.456.789-09', 55, 1, 12345, 1, 12345687)"_qs),
              MontaChaveAcesso(sp));
}

TEST_F(ClienteEdocTeste, NotaNoBanco)
{
    // Clears what a run that stopped halfway may have left, as the insert below would otherwise
    // meet the same id. The e-mail rows tolerate leftovers through ON CONFLICT.
    executa(u"DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 83001"_qs);
    executa(u"INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES"
            " (830001, 9101, 'FA', 'nfe@mercadocentral.com.br'), (830002, 9101, 'FA', 'xml@mercadocentral.com.br'),"
            " (830003, 7054, 'FA', 'cte@transportesgauchos.com.br') ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, situacao,"
            " id_entidade_dest, sequencial_transportadora) VALUES (83001, 1, 4567, '1', 'D', 9101, 1)"_qs);

    TNFe nota;
    nota.id_nota = 83001;
    nota.NFe << u"INCLUIR"_qs;
    // Called between INCLUIR and SALVAR because it appends its lines at the end, and they must
    // fall inside the document's block. The recipient's two addresses are joined by a comma; the
    // carrier's goes to EmailCCo.
    adicionarEmailTX2NFe(nota);
    nota.NFe << u"SALVAR"_qs;
    EXPECT_EQ(nota.NFe, (QStringList{u"INCLUIR"_qs, u"EmailDestinatario=nfe@mercadocentral.com.br,xml@mercadocentral.com.br"_qs,
                                     u"EmailCCo=cte@transportesgauchos.com.br"_qs, u"Assunto=NOTA FISCAL ELETRÔNICA : 4567"_qs,
                                     u"Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica "_qs, u"AnexaPDF=1"_qs,
                                     u"SALVAR"_qs}));
    gravarTX2NFe(nota);
    EXPECT_EQ(valor(u"SELECT arquivo_tx2 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 83001"_qs), TextoTX2(nota.NFe));

    // The number, series and key read back into the selection and the list.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 4568, serie = '2', chave_acesso = :chave"
            " WHERE id_nota_fiscal = 83001"_qs,
            {{u"chave"_qs, MontaChaveAcesso(Nota(4568))}});
    // The number, the series and the key are constants in the SELECT, 0 and an empty text, so
    // whatever they hold later must have been put there by atualizarNumeracaoNFe.
    const auto lista = [this](const char *nome) {
        auto q = std::make_unique<Query>(*db);
        q->setObjectName(QString::fromLatin1(nome));
        q->SQL->SetText(u"SELECT id_nota_fiscal, 0 AS numero_documento, 0 AS serie, ''::varchar(44) AS chave_acesso"
                        " FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal IN (83001, 8001) ORDER BY id_nota_fiscal DESC"_qs);
        // With cached updates the edits stay in the dataset, which lets computed columns be
        // changed without any write to the table.
        q->SetCachedUpdates(true);
        q->Open();
        return q;
    };
    auto selecao = lista("selecao");
    auto documentos = lista("documentos");
    atualizarNumeracaoNFe(*selecao, documentos.get());
    for (Query *q : {selecao.get(), documentos.get()}) {
        // The result has two notes, so the row is located first; otherwise the checks could read
        // note 8001.
        ASSERT_TRUE(q->Locate(u"id_nota_fiscal"_qs, Variant(83001)));
        EXPECT_EQ(q->FieldByName(u"numero_documento"_qs).AsInteger(), 4568);
        EXPECT_EQ(q->FieldByName(u"serie"_qs).AsInteger(), 2);
        // The key was made for series 1 while the row says series 2. Getting this one back shows
        // that it is copied from the table and not built again.
        EXPECT_EQ(q->FieldByName(u"chave_acesso"_qs).AsString(), MontaChaveAcesso(Nota(4568)));
    }
    // Note 8001 was in both lists with number 0, and its stored number must not have been replaced
    // by it.
    EXPECT_EQ(valor(u"SELECT numero_documento FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 8001"_qs), u"70001"_qs);

    // Reached only when no ASSERT stopped the test, which is why the note is also deleted at the
    // start.
    executa(u"DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 83001"_qs);
    executa(u"DELETE FROM kavro_ven.entidade_email WHERE id_entidade_email IN (830001, 830002, 830003)"_qs);
}

TEST(RotinasEdoc, PainelDeFalhaEAvisoDeCertificado)
{
    // The limit lies between 99 and 100 characters: the shorter text is centred in size 12 after
    // two line breaks, the longer one is left as it is in size 8.
    const QString curto(99, u'x');
    EXPECT_EQ(FormataFalhaComunicacao(curto).texto, u"\r\n\r\n"_qs + curto);
    EXPECT_TRUE(FormataFalhaComunicacao(curto).centralizado);
    EXPECT_EQ(FormataFalhaComunicacao(curto).tamanhoFonte, 12);
    const QString longo(100, u'x');
    EXPECT_EQ(FormataFalhaComunicacao(longo).texto, longo);
    EXPECT_EQ(FormataFalhaComunicacao(longo).tamanhoFonte, 8);
    EXPECT_FALSE(FormataFalhaComunicacao(longo).negrito);

    // The notice starts at the matched words and here keeps 43 characters of them, which ends just
    // after "renove " and drops the rest.
    EXPECT_EQ(AvisoCertificadoVencido(u"AMBIENTE=2\r\nMENSAGEM=Certificado vencido em 10/12/2026 - renove o certificado"_qs),
              u"Atenção! Certificado vencido em 10/12/2026 - renove "_qs);
    // The match ignores letter case but the text is quoted as received, and one shorter than the
    // cut is kept whole.
    EXPECT_EQ(AvisoCertificadoVencido(u"x CERTIFICADO VENCIDO EM 1/1"_qs), u"Atenção! CERTIFICADO VENCIDO EM 1/1"_qs);
    EXPECT_EQ(AvisoCertificadoVencido(u"AMBIENTE=2\r\nMODOATUAL=NORMAL"_qs), QString());
}

} // namespace
