// "Endereços" of the customer window: coordinates, map addresses, the billing
// postal code (local tables and the outside service) and the delivery places.

#include "entities/core/Coordenadas.h"
#include "entities/core/U_Entidade2_Cliente_Enderecos.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "integrations/WS_CEP.h"
#include "integrations/tests/RespostasCep.h"

#include "platform/ui/DBGrid.h"
#include "testsupport/StandInServer.h"

#include "entities/core/tests/ClienteFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// The filter judges a key by the text already in the edit, so one key can go both ways: '-' passes
// into empty text but not after "1", and '.' passes after "-23" but not after "-23.5", which
// already has a point. The comma is refused, so the decimal mark is the point. The control
// characters 22, 3, 24 and 8 pass, since they put no character of their own into the number.
TEST(CoordenadasTest, TheKeyFilterAndThePasteCheck)
{
    struct Tecla {
        QChar tecla;
        const char *texto;
        bool aceita;
    } teclas[] = {
        {u'-', "", true},     {u'-', "1", false},  {u'.', "-23", true}, {u'.', "-23.5", false},
        {u'7', "-23.5", true}, {u'a', "", false},   {u',', "1", false},  {QChar(22), "1.5", true},
        {QChar(3), "", true}, {QChar(24), "", true}, {QChar(8), "", true}, {u' ', "", false},
    };
    for (const Tecla &t : teclas)
        EXPECT_EQ(AceitaTeclaCoordenada(t.tecla, QString::fromLatin1(t.texto)), t.aceita)
            << int(t.tecla.unicode()) << " into " << t.texto;
    // This check sees a whole text rather than one key. Empty text must pass or an edit could not
    // be cleared, while "1e5" is refused although a number parser would take it.
    const std::pair<const char *, bool> textos[] = {{"-23.5614", true}, {"46.6", true},  {"", true},
                                                    {"--1", false},     {"1.2.3", false}, {"1-2", false},
                                                    {"12a", false},     {" 12", false},   {"1e5", false}};
    for (const auto &[texto, aceito] : textos)
        EXPECT_EQ(CoordenadaDigitavel(QString::fromLatin1(texto)), aceito) << texto;

    // An edit limited so takes typed and pasted text through the same check.
    Edit edit(nullptr, QStringLiteral("latitude"));
    LimitaCoordenada(&edit);
    // Traced key by key: '-', '2', then 'x' refused, '3', '.', '5', the second '.' refused, '6',
    // and the last '-' refused because the text is no longer empty. That leaves "-23.56".
    QTest::keyClicks(&edit, QStringLiteral("-2x3.5.6-"));
    EXPECT_EQ(edit.text(), "-23.56");
    edit.clear();
    // A bad paste is dropped whole. Were it filtered like typed keys, "235" would remain, a
    // different coordinate.
    QApplication::clipboard()->setText(QStringLiteral("23,5; rm -rf"));
    edit.paste();
    EXPECT_EQ(edit.text(), "");
    QApplication::clipboard()->setText(QStringLiteral("-23.5614"));
    edit.paste();
    EXPECT_EQ(edit.text(), "-23.5614");
    // The clipboard text is good by itself, but after the text already there it would give
    // "-23.5614-23.5614". The check therefore has to judge the resulting text and not the pasted
    // piece.
    edit.paste();
    EXPECT_EQ(edit.text(), "-23.5614");
}

TEST(CoordenadasTest, TheMapAddress)
{
    const QString servidor = QStringLiteral("https://mapas.exemplo.test");
    // The blanks around the latitude must be trimmed before the address is built, and the comma
    // between the two values is expected as %2C.
    const EnderecoMapa bom = MontaEnderecoMapa(servidor, QStringLiteral(" -23.5614 "), QStringLiteral("-46.6559"));
    EXPECT_EQ(bom.Url.toString(QUrl::FullyEncoded),
              "https://mapas.exemplo.test/maps/search/?api=1&query=-23.5614%2C-46.6559");
    EXPECT_TRUE(bom.Mensagem.isEmpty());
    const QString vazio = QStringLiteral("Atenção! Os campos Latitude e Longitude precisam estar informados para que "
                                         "seja possível Visualizar a Localização no Mapa.");
    // The flag vazio tells which of the two refusals is due: the text asking for both fields when
    // one is blank, another text when a value or the server is unusable. "10&x=1" and "10#a" would
    // add a parameter or a fragment to the address, "1e1" and "nan" are forms a number parser may
    // accept, and "-" is what the key filter lets through as the start of a number.
    struct Caso {
        const char *servidor, *lat, *lng;
        bool vazio;
    } recusados[] = {
        {"https://mapas.exemplo.test", "   ", "-46.6", true},
        {"https://mapas.exemplo.test", "-23.5", "", true},
        {"https://mapas.exemplo.test", "-91", "10", false},
        {"https://mapas.exemplo.test", "90.0001", "10", false},
        {"https://mapas.exemplo.test", "10", "180.5", false},
        {"https://mapas.exemplo.test", "10&x=1", "10", false},
        {"https://mapas.exemplo.test", "10#a", "10", false},
        {"https://mapas.exemplo.test", "1e1", "10", false},
        {"https://mapas.exemplo.test", "nan", "10", false},
        {"https://mapas.exemplo.test", "-", ".", false},
        {"file:///etc", "10", "10", false},
        {"", "10", "10", false},
    };
    for (const Caso &c : recusados) {
        const EnderecoMapa e = MontaEnderecoMapa(QString::fromLatin1(c.servidor), QString::fromLatin1(c.lat),
                                                 QString::fromLatin1(c.lng));
        EXPECT_TRUE(e.Url.isEmpty()) << c.lat << "," << c.lng << " " << e.Url.toString().toStdString();
        EXPECT_FALSE(e.Mensagem.isEmpty());
        // Comparing the two flags checks both directions: a blank field must give the text in
        // vazio, and an invalid value must not.
        EXPECT_EQ(e.Mensagem == vazio, c.vazio) << c.lat << "," << c.lng;
    }
    // The limits belong to the range: -90 and 180 pass, while 90.0001 and 180.5 above are refused.
    const EnderecoMapa limites = MontaEnderecoMapa(servidor, QStringLiteral("-90"), QStringLiteral("180"));
    EXPECT_EQ(limites.Url.query(QUrl::FullyEncoded), "api=1&query=-90%2C180");
}


// Points the map and postal code settings at test values through environment variables, which
// TearDown removes so that later tests in the same process don't inherit them. The tests commit
// rows to the database, so TearDown also has to put the tables back.
class ClienteEnderecosTest : public ClienteTest
{
protected:
    void SetUp() override
    {
        ClienteTest::SetUp();
        qputenv(CONFIG_MAPAS_SERVIDOR, "https://mapas.exemplo.test");
        qputenv(CONFIG_CEP_SERVIDOR, servidor.url().toUtf8());
        qputenv(CONFIG_CEP_HASH_AUT, "hash-de-teste");
        qputenv(CONFIG_CEP_INFO, "info-de-teste");
    }
    void TearDown() override
    {
        ClienteTest::TearDown();
        for (const char *v : {CONFIG_MAPAS_SERVIDOR, CONFIG_CEP_SERVIDOR, CONFIG_CEP_HASH_AUT, CONFIG_CEP_INFO})
            qunsetenv(v);
        // Postal codes go before the cities they name through codigo_cidade. The limits 8 and
        // 100000 spare the rows the tests start from; places added through the window are expected
        // above 100000. The contact is reset because the delivery test commits one.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_webservice_cep = 0, aprovacao_limite_credito = 0;"
                               "DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega > 100000;"
                               "DELETE FROM kavro_fin.cep WHERE codigo_cidade > 8; DELETE FROM kavro_fin.cidade WHERE id_cidade > 8;"
                               "DELETE FROM kavro_fin.cep WHERE cep = '99999-000';"
                               "UPDATE kavro_fin.cliente SET contato = NULL, tipo_pessoa = 'J' WHERE codigo_cliente = 7201");
    }
    // The result belongs to the window, so use it just inside the detalhe callback that received
    // the window.
    static EnderecosCliente *enderecos(TF_Entidade2_Cliente *c) { return c->findChild<EnderecosCliente *>(); }

    StandInServer servidor;
    DesktopGravado gravado;
    // Refers into gravado, so it must stay declared after it: members are initialised in the order
    // of declaration.
    QStringList &desktop = gravado.Chamadas;
};

TEST_F(ClienteEnderecosTest, TheMapButtonsOpenTheirPointOnTheMapService)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EnderecosCliente *e = enderecos(c);
        e->btnMapsPrincipal->Click();
        e->view_LocalEntregaLocalizacao->Click();
        // Cleared after the two good clicks, so that the counts below belong to the billing button
        // alone: 1 for blank coordinates, then 2 once latitude 95 passes the limit of 90.
        mensagens.clear();
        e->btnMapsCobranca->Click(); // no billing coordinates
        EXPECT_EQ(mensagens.size(), 1);
        campo(c, "LATITUDE_COBRANCA").SetAsString(QStringLiteral("95"));
        campo(c, "LONGITUDE_COBRANCA").SetAsString(QStringLiteral("10"));
        e->btnMapsCobranca->Click();
        EXPECT_EQ(mensagens.size(), 2);
        reinicia(c);
        return ModalResult::Cancel;
    });
    // Two entries for four clicks: the refused billing points must not reach the desktop at all.
    EXPECT_EQ(desktop, (QStringList{"xdg-open https://mapas.exemplo.test/maps/search/?api=1&query=-23.5614%2C-46.6559",
                                    "xdg-open https://mapas.exemplo.test/maps/search/?api=1&query=-23.5503%2C-46.6339"}));
    // value() gives an empty string when the message is absent, so a missing one fails the check
    // instead of reading past the list.
    EXPECT_TRUE(mensagens.value(0).startsWith(u"Atenção! Os campos Latitude e Longitude"_qs));
    EXPECT_TRUE(mensagens.value(1).startsWith(u"Atenção! Latitude ou Longitude inválida"_qs));
}

// The billing CEP's exit, each case with the configuration it runs under.
TEST_F(ClienteEnderecosTest, TheBillingPostalCodeExit)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade) VALUES ('99999-000', 'RUA SEM CIDADE', 99)");
    // passa is false when the exit throws Abort; rua, cidade and uf are the billing fields
    // afterwards. An unknown code passes with two messages in the local tables but aborts with the
    // service on. SÃO PAULO and SP are the customer's own values, left as they were; with
    // aprovacao 1 they are emptied instead.
    struct Caso {
        const char *nome;
        int servico, aprovacao;
        const char *tipoEntidade; // the entity's legal form for the case
        StandInReply resposta;
        const char *cep;
        bool passa;
        const char *rua, *cidade, *uf;
        QStringList mensagens;
    };
    const Item Maringa{"4115200", "87013000", "AVENIDA BRASIL", "PR", "MARINGÁ", "ZONA 01"};
    Caso casos[] = {
        {"local, found", 0, 0, "J", StandInReply::close(), "13010-111", true, "RUA BARÃO DE JAGUARA", "CAMPINAS", "SP", {}},
        {"local, not registered", 0, 0, "J", StandInReply::close(), "12345-678", true, "", "SÃO PAULO", "SP",
         {u"O CEP 12345-678 não está cadastrado."_qs, u"CEP Inválido!!"_qs}},
        // A code without city is not registered for the save's check either.
        {"local, no city, kept", 0, 0, "J", StandInReply::close(), "99999-000", true, "", "SÃO PAULO", "SP",
         {u"O CEP 99999-000 não está cadastrado."_qs, u"CEP Inválido!!"_qs}},
        {"local, no city, credit approval clears", 0, 1, "J", StandInReply::close(), "99999-000", true, "", "", "",
         {u"O CEP 99999-000 não está cadastrado."_qs, u"CEP Inválido!!"_qs}},
        {"service, found", 1, 0, "J", StandInReply::xml(200, ::resposta("ConsultaCep", {Maringa})), "87013-000", true,
         "AVENIDA BRASIL", "MARINGÁ", "PR", {}},
        {"service, not found", 1, 0, "J", StandInReply::xml(200, ::resposta("ConsultaCep", {})), "87099-000", false, "",
         "SÃO PAULO", "SP", {u"CEP não encontrado!"_qs}},
        {"service, failure", 1, 0, "J", StandInReply::close(), "87013-000", false, "", "SÃO PAULO", "SP",
         {u"Falha na Comunicação!"_qs}},
        {"service, foreign customer", 1, 0, "E", StandInReply::xml(200, ::resposta("ConsultaCep", {})), "ZIP-1234", true,
         "", "SÃO PAULO", "SP", {}},
    };
    for (Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Both settings and the legal form are written for every case before the window opens, so
        // nothing carries over from the case before.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro.config_kavro SET utiliza_webservice_cep = %1, "
                                              "aprovacao_limite_credito = %2; UPDATE kavro_ven.entidade SET tipo_entidade = '%3' "
                                              "WHERE id_entidade = 7201")
                                   .arg(k.servico)
                                   .arg(k.aprovacao)
                                   .arg(QLatin1String(k.tipoEntidade))
                                   .toStdString());
        // Also set for the local cases, where a stray call would meet a closed connection and show
        // up as the message of the failure case.
        servidor.on("POST", ISDMCepCaminho, k.resposta);
        detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
            EnderecosCliente *e = enderecos(c);
            // With the street emptied first, a street found afterwards can come only from the
            // lookup. City and state keep their values, to tell "left alone" from "cleared".
            campo(c, "ENDERECO_COBRANCA").Clear();
            campo(c, "CEP_COBRANCA").SetAsString(QString::fromUtf8(k.cep));
            mensagens.clear();
            bool passou = true;
            // Abort is caught here because it is the expected outcome of some cases, and the field
            // checks below must still run.
            try {
                e->dbeCEPExit();
            } catch (const Abort &) {
                passou = false;
            }
            EXPECT_EQ(passou, k.passa);
            EXPECT_EQ(campo(c, "ENDERECO_COBRANCA").AsString(), QString::fromUtf8(k.rua));
            EXPECT_EQ(campo(c, "CIDADE_COBRANCA").AsString(), QString::fromUtf8(k.cidade));
            EXPECT_EQ(campo(c, "UF_COBRANCA").AsString(), QString::fromUtf8(k.uf));
            EXPECT_EQ(mensagens, k.mensagens);
            // Of the cases above this selects the one the service found; the foreign customer also
            // passes, but nothing was returned for it.
            if (k.servico == 1 && k.passa && QLatin1String(k.tipoEntidade) == QLatin1String("J")) {
                // What the service returned is locked.
                EXPECT_FALSE(e->dbeEndereco->isEnabled());
                EXPECT_FALSE(e->dbeBairro->isEnabled());
            }
            reinicia(c);
            return ModalResult::Cancel;
        });
    }
    // The last case leaves the service on and the legal form at 'E'. The search further down needs
    // the local list, and TearDown does not reset entidade.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET tipo_entidade = 'J' WHERE id_entidade = 7201;"
                           "UPDATE kavro.config_kavro SET utiliza_webservice_cep = 0");
    // A foreign customer's delivery place shows its state registration, without mask.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET tipo_entidade = 'E' WHERE id_entidade = 7201");
    QString rotulo;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // janelaFilha stands in for the user in the child window. The caption is copied out while
        // that window exists, and the hook is emptied afterwards so that no later child window
        // runs it.
        janelaFilha = [&](Form *f) {
            f->Show();
            rotulo = dynamic_cast<TF_Entidade2_Cliente_Local_Entrega *>(f)->Label1->Caption();
            return ModalResult::Cancel;
        };
        enderecos(c)->SpeedButton4->Click();
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET tipo_entidade = 'J' WHERE id_entidade = 7201");
    EXPECT_EQ(rotulo, "Insc. Estadual");
    // F3 in the billing CEP opens one search (the local list here).
    dialogos.clear();
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // keyClick sends a press and a release, so the single dialog also shows that the release
        // does not open a second one.
        QTest::keyClick(enderecos(c)->dbeCEP, Qt::Key_F3);
        reinicia(c);
        return ModalResult::Cancel;
    });
    EXPECT_EQ(dialogos.size(), 1) << dialogos.join(u'|').toStdString();
}

TEST_F(ClienteEnderecosTest, DeliveryPlacesAreAddedChangedAndDeletedAtOnce)
{
    int sequencial = 0;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EnderecosCliente *e = enderecos(c);
        EXPECT_EQ(e->qryLocalEntrega->RecordCount(), 1);
        janelaFilha = [&](Form *f) {
            auto *local = dynamic_cast<TF_Entidade2_Cliente_Local_Entrega *>(f);
            // An ASSERT would return without a value, which this lambda cannot do, hence the check
            // followed by an explicit return.
            EXPECT_TRUE(local);
            if (!local)
                return ModalResult::Cancel;
            f->Show();
            EXPECT_EQ(local->Label1->Caption(), "CNPJ");
            // Setting the field moves no focus, so the exit is called by hand. It fills in the
            // street, city and state that the stored row is checked for below; the test itself
            // gives just the code and the number.
            local->MainTable->FieldByName(QStringLiteral("CEP")).SetAsString(QStringLiteral("80010-010"));
            local->dbeCEPExit();
            local->MainTable->FieldByName(QStringLiteral("NUMERO")).SetAsString(QStringLiteral("55"));
            local->B_GravaClick(local->B_Grava);
            return ModalResult::OK;
        };
        e->SpeedButton2->Click();
        EXPECT_TRUE(c->Editando()); // the customer goes on being edited
        // Relies on the list standing on the new row after the save. The key is kept for the
        // checks and the deletion that follow.
        sequencial = e->qryLocalEntrega->FieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).AsInteger();
        EXPECT_EQ(e->qryLocalEntrega->RecordCount(), 2);
        // A place the database refuses (a key in use): the error is shown, nothing is stored.
        janelaFilha = [&](Form *f) {
            auto *local = dynamic_cast<TF_Entidade2_Cliente_Local_Entrega *>(f);
            local->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).SetAsInteger(7211);
            local->B_GravaClick(local->B_Grava);
            return ModalResult::OK;
        };
        // The customer's change made before the place was stored and
        // committed with it: the place's failure did not take it back.
        campo(c, "CONTATO").SetAsString(QStringLiteral("CONTATO ANTES DO LOCAL"));
        e->SpeedButton2->Click();
        EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
        erros.clear();
        EXPECT_EQ(e->qryLocalEntrega->RecordCount(), 2);
        // The refused insert must leave no transaction open, or later work on this connection
        // would fall into it.
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(valor(QStringLiteral("SELECT contato FROM kavro_fin.cliente WHERE codigo_cliente = 7201")),
                  "CONTATO ANTES DO LOCAL");
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    // Stops the test here, since the queries below mean nothing without a real key. The same limit
    // lets TearDown find the row.
    ASSERT_GT(sequencial, 100000);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_local || '|' || endereco || '|' || numero || '|' || cidade || '|' || uf "
                                   "FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = %1")
                        .arg(sequencial)),
              QString::number(sequencial) + u"|PRAÇA TIRADENTES|55|CURITIBA|PR"_qs);

    // Deleting: the question, then the row is gone; an empty list only warns.
    resposta = ModalResult::Yes;
    // This customer has no delivery places, so even with Yes as the prepared answer just the
    // warning may appear.
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        EnderecosCliente *e = enderecos(c);
        mensagens.clear();
        titulos.clear();
        e->SpeedButton5->Click();
        EXPECT_EQ(mensagens, QStringList{u"Não existe nenhum registro para ser excluído!"_qs});
        EXPECT_EQ(titulos, QStringList{u".:: Advertência ::."_qs});
        return ModalResult::Cancel;
    });
    resposta = ModalResult::No;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EnderecosCliente *e = enderecos(c);
        // The deletion takes the current row, so the list must first stand on the added place or
        // the customer's original one would go.
        EXPECT_TRUE(e->qryLocalEntrega->Locate(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), sequencial));
        // Yes holds for this click alone; other questions, such as those on closing, get No.
        resposta = ModalResult::Yes;
        e->SpeedButton5->Click();
        resposta = ModalResult::No;
        EXPECT_EQ(e->qryLocalEntrega->RecordCount(), 1);
        return ModalResult::Cancel;
    });
    // The window was closed with Cancel, yet the row is gone: a deletion does not wait for the
    // customer to be saved.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = %1")
                        .arg(sequencial)),
              "0");
}

} // namespace
