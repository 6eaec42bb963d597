// The rural properties: the rules of the property window, and the window
// itself driven from the customer window's "Propriedades Rurais" (postal
// code locally and through the stand-in of the postal-code service,
// distances, documents, close check).

#include "entities/core/PropriedadeRural.h"
#include "entities/core/U_Entidade2_Cliente_Propriedades.h"
#include "entities/core/U_PropriedadeRuralDetalhe.h"
#include "entities/core/U_PropriedadeRuralDetalheDocumentos.h"
#include "entities/core/U_PropriedadeRuralMonitoramento.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "integrations/WS_CEP.h"
#include "integrations/tests/RespostasCep.h"

#include "testsupport/StandInServer.h"
#include "testsupport/WindowPicture.h"

#include "entities/core/tests/ClienteFixture.h"

#include <QFile>
#include <QTest>

using namespace PropriedadeRural;

namespace {

TEST(PropriedadeRuralRegrasTest, TheProducerRegistrationLabel)
{
    // Two rules meet in this table. Outside country 55 a non-empty nomenclatura wins whatever the
    // other two columns hold. Otherwise "Inscrição Estadual" needs tipo "F" together with
    // possuiCnpj 1, and a null possuiCnpj counts like 0. The last row shows country 595 with an
    // empty nomenclatura falling back to that second rule.
    struct Caso {
        int pais;
        const char *nomenclatura, *tipo;
        Variant possuiCnpj;
        const char *rotulo;
    } casos[] = {
        {55, "", "F", Variant(1), "Inscrição Estadual"},
        {55, "", "F", Variant(0), "Inscrição Produtor"},
        {55, "", "F", Variant(), "Inscrição Produtor"},
        {55, "", "J", Variant(1), "Inscrição Produtor"},
        {55, "RUC PRODUTOR", "F", Variant(1), "Inscrição Estadual"}, // the label is only for companies abroad
        {595, "RUC PRODUTOR", "F", Variant(1), "RUC PRODUTOR"},
        {595, "RUC PRODUTOR", "J", Variant(0), "RUC PRODUTOR"},
        {595, "", "F", Variant(1), "Inscrição Estadual"},
    };
    // The labels carry accents, so nomenclatura and rotulo are decoded as UTF-8; tipo is plain
    // ASCII and Latin-1 is enough for it.
    for (const Caso &c : casos)
        EXPECT_EQ(RotuloInscricaoProdutor(c.pais, QString::fromUtf8(c.nomenclatura), QString::fromLatin1(c.tipo), c.possuiCnpj),
                  QString::fromUtf8(c.rotulo))
            << c.pais << " " << c.tipo << " " << c.possuiCnpj.toString().toStdString();
}

TEST(PropriedadeRuralRegrasTest, TheDistancesAndTheirTotal)
{
    // What matters is how many of the two distances are filled in: one alone is refused, none
    // means the row is discarded, both are accepted. A zero counts as filled in, so 0 and 0 pass,
    // while a text of blanks counts as missing.
    struct Caso {
        Variant asfalto, terra;
        ChecagemDistancia checagem;
        double total;
    } casos[] = {
        {Variant(12), Variant(), ChecagemDistancia::Recusa, 12},
        {Variant(), Variant(3.5), ChecagemDistancia::Recusa, 3.5},
        {Variant(), Variant(), ChecagemDistancia::Descarta, 0},
        {Variant(QStringLiteral(" ")), Variant(), ChecagemDistancia::Descarta, 0},
        {Variant(12), Variant(3.5), ChecagemDistancia::Aceita, 15.5},
        {Variant(0), Variant(0), ChecagemDistancia::Aceita, 0},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ChecaDistancia(c.asfalto, c.terra), c.checagem) << c.asfalto.toString().toStdString() << "/"
                                                                   << c.terra.toString().toStdString();
        // The total is defined for refused rows too, because the grid shows it during editing. A
        // missing part adds zero: 12 with nothing gives 12, and 12 with 3.5 gives 15.5.
        EXPECT_DOUBLE_EQ(DistanciaTotal(c.asfalto, c.terra), c.total);
    }
}

TEST(PropriedadeRuralRegrasTest, WhenLeavingThePostalCodeLooksItUp)
{
    // This is the code the record held before the edit. Leaving the field with the same code again
    // must not cause a lookup, as the fourth case shows.
    const Variant antigo(QStringLiteral("68550-000"));
    // texto is what the masked edit displays and valor what the field holds. They differ when
    // nothing was typed: the mask still shows its hyphen and blanks or underscores, while the
    // value is empty, and then there is nothing to look up.
    struct Caso {
        bool inserindo;
        const char *texto, *valor;
        bool consulta;
    } casos[] = {
        {true, "     -   ", "", false},   // the empty mask
        {true, "_____-___", "", false},
        {true, "13010-111", "13010-111", true},
        {false, "68550-000", "68550-000", false}, // unchanged
        {false, "13010-111", "13010-111", true},
        {false, "     -   ", "", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ConsultaCepAoSair(c.inserindo, QString::fromLatin1(c.texto), Variant(QString::fromLatin1(c.valor)), antigo),
                  c.consulta)
            << c.inserindo << " " << c.texto;
    // The ADEPARA number belongs to the state "PA". An empty state, as before a postal code is
    // known, hides it as well.
    EXPECT_TRUE(MostraAdepara(QStringLiteral("PA")));
    EXPECT_FALSE(MostraAdepara(QStringLiteral("SP")));
    EXPECT_FALSE(MostraAdepara(QString()));
}

// Puts the shared tables back after each window test. Rows hanging from a property go before the
// property, and postal codes before their cities. The script keeps ids 7761 and 7762 but cannot
// bring them back: a test that deletes one of these rows, or changes a column not reset here, has
// to repair it itself. A postal code outside 99999 is removed through its city's id, which must
// lie between 9 and 7000.
const char *const Restaura =
    "DELETE FROM kavro_pec.propriedade_rural_documentos WHERE id_propriedade_rural_doctos NOT IN (7761, 7762);"
    "UPDATE kavro_pec.propriedade_rural_documentos SET excluido = 0;"
    "DELETE FROM kavro_pec.propriedade_rural_distancia WHERE id_propriedade_rural_distancia NOT IN (7761, 7762);"
    "DELETE FROM kavro_pec.historico_bloqueio_propriedade WHERE sequencial_historico_bloqueio NOT IN (7761, 7762);"
    "DELETE FROM kavro_pec.propriedade_rural WHERE id_propriedade_rural NOT IN (7761, 7762);"
    "UPDATE kavro_pec.propriedade_rural SET cep = '68550-000', numero_adepara = NULL, endereco = 'RODOVIA PA 287' "
    " WHERE id_propriedade_rural = 7761;"
    "DELETE FROM kavro_fin.cep WHERE codigo_cidade BETWEEN 9 AND 7000 OR cep LIKE '99999-%';"
    "DELETE FROM kavro_fin.cidade WHERE id_cidade BETWEEN 9 AND 7000;"
    "UPDATE kavro.config_kavro SET utiliza_webservice_cep = 0;"
    "DELETE FROM kavro_pec.ordem_compra_monitoramento;"
    "UPDATE kavro_pec.pecuarista SET id_integracao = '5501' WHERE id_pecuarista = 7761;"
    "UPDATE kavro_mat.integracao_api SET url = 'https://127.0.0.1:8443/api/' WHERE id_integracao_api = 823;"
    "UPDATE kavro_fis.empresa SET ramo_atividade = 'Agronegócio' WHERE codigo_empresa = 1;";

class PropriedadeRuralTest : public ClienteTest
{
protected:
    void SetUp() override
    {
        ClienteTest::SetUp();
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'AGRI' WHERE codigo_empresa = 1");
        qputenv(CONFIG_CEP_SERVIDOR, servidor.url().toUtf8());
        qputenv(CONFIG_CEP_HASH_AUT, "hash-de-teste");
        qputenv(CONFIG_CEP_INFO, "info-de-teste");
    }
    void TearDown() override
    {
        ClienteTest::TearDown();
        // Environment variables belong to the whole process. Left set, they would point later
        // tests at a server that disappears with this fixture.
        for (const char *v : {CONFIG_CEP_SERVIDOR, CONFIG_CEP_HASH_AUT, CONFIG_CEP_INFO})
            qunsetenv(v);
        testsupport::execAdmin(Restaura);
    }
    static PropriedadesCliente *aba(TF_Entidade2_Cliente *c) { return c->findChild<PropriedadesCliente *>(); }
    // Gives the field of the property window's current row, so a test can read or write a column
    // without going through its edit control. Column names have to be ASCII because they are
    // wrapped as Latin-1.
    static Field &linha(TF_PropriedadeRuralDetalhe *p, const char *coluna)
    {
        return p->MainTable->FieldByName(QLatin1String(coluna));
    }
    // Returns void because GoogleTest's ASSERT macros need that. A failed Locate leaves this
    // helper alone: the failure is recorded and the caller carries on with whatever row is
    // current.
    static void vaiPara(Query *q, int id)
    {
        ASSERT_TRUE(q->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), Variant(id)));
    }
    // The customer 7201's tab, with the property window of `id` (0: a new one) driven by `a`.
    void propriedade(int id, const std::function<void(TF_PropriedadeRuralDetalhe *)> &a)
    {
        // The outer lambda runs while the customer window is open and the inner one while the
        // property window is. Control returns from the Click below once the property window has
        // been answered.
        detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
            PropriedadesCliente *t = aba(c);
            // Has to be set before the click, since the child window asks for its answer during
            // the click. The window's type decides who answers: the property window runs the test
            // body, other forms fall through to janelaDocumento.
            janelaFilha = [&](Form *f) {
                if (auto *p = dynamic_cast<TF_PropriedadeRuralDetalhe *>(f)) {
                    a(p);
                    return ModalResult::Cancel;
                }
                // With no callback set the dialog is cancelled, so a test that expects no dialog
                // can leave janelaDocumento empty.
                return janelaDocumento ? janelaDocumento(f) : ModalResult::Cancel;
            };
            if (id == 0) {
                t->b_add_propriedade->Click();
            } else {
                // The change button works on the tab's current row, so the query is moved to the
                // property first.
                vaiPara(t->Q_Propriedade, id);
                t->b_mod_propriedade->Click();
            }
            // The callback refers to variables of this call by reference. It is cleared so that a
            // window opened later cannot run it after they are gone.
            janelaFilha = {};
            return ModalResult::Cancel;
        });
    }
    // Leaves the postal code as a user would (the text typed reaches the field first).
    static bool saiDoCep(TF_PropriedadeRuralDetalhe *p, const QString &cep)
    {
        // A field can be written once its dataset is being edited. An existing property opens in
        // browse state, whereas a new one is already in insert state and must stay there.
        if (p->MainTable->State() == DataSetState::Browse)
            p->MainTable->Edit();
        linha(p, "CEP").SetAsString(cep);
        try {
            // The exit handler is called directly rather than by moving the focus. It signals a
            // refusal by throwing Abort, which becomes false here. A mere warning does not throw,
            // so a caller expecting one has to look at mensagens as well.
            p->edtCepExit();
        } catch (const Abort &) {
            return false;
        }
        return true;
    }

    StandInServer servidor;
    // Answers any window opened from the property window that is not itself a property window,
    // which includes the monitoring request dialog as well as the document window. Tests replace
    // it between clicks to give each dialog its own script.
    std::function<ModalResult(Form *)> janelaDocumento;
};

// A new property from the customer's tab: its code and tenure, the unknown
// collection point, the distance rules, the save refused without distance.
TEST_F(PropriedadeRuralTest, ANewPropertyWithItsDistances)
{
    // Taken before the window opens. The count afterwards must be one higher, although the
    // property is written by the posting of its distance and then saved again by the button.
    const int antes = conta(QStringLiteral("SELECT count(*) FROM kavro_pec.propriedade_rural"));
    // Lives outside the lambda because the key is given when the window opens but is still needed
    // for the queries after it has closed.
    QString id;
    propriedade(0, [&](TF_PropriedadeRuralDetalhe *p) {
        id = linha(p, "ID_PROPRIEDADE_RURAL").AsString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_EQ(linha(p, "CODIGO_PROPRIEDADE_RURAL").AsString(), id);
        EXPECT_EQ(linha(p, "TIPO_POSSE").AsString(), "P");
        EXPECT_EQ(linha(p, "PECUARISTA").AsString(), valor(QStringLiteral("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 7201")));
        EXPECT_EQ(p->lblInscricaoProdutor->text(), "Inscrição Produtor"); // 7201 is a company
        EXPECT_EQ(p->PageControl1->ActivePage(), p->tsDadosGerais);
        linha(p, "DESCRICAO").SetAsString(QStringLiteral("FAZENDA NOVA"));
        // An unknown collection point does not block the save. The check after closing finds the
        // stored reference null and reads it as "sem posto".
        linha(p, "CODIGO_POSTO_COLETA").SetAsString(QStringLiteral("99")); // no such collection point

        // No distance yet: the save is refused and the window stays.
        mensagens.clear();
        p->B_Grava->Click();
        EXPECT_EQ(mensagens, QStringList{"É necessário informar a distância da propriedade rural"});
        EXPECT_TRUE(p->isVisible());

        // A new distance row left empty disappears.
        Query *d = p->Q_Propriedade_Rural_Distancia;
        p->btnIncluiDistancia->Click();
        EXPECT_FALSE(p->grdDistancia->ReadOnly());
        // Posting this untouched row takes the discard path of the distance rule: Abort is thrown
        // and the dataset drops back to browse with no row. The half-filled row further down
        // throws too, but stays in insert state so the user can complete it.
        EXPECT_EQ(d->State(), DataSetState::Insert);
        EXPECT_THROW(d->Post(), Abort);
        EXPECT_EQ(d->State(), DataSetState::Browse);
        EXPECT_TRUE(d->IsEmpty());

        // Asphalt only: the total shows while editing, the row is refused.
        mensagens.clear();
        p->btnIncluiDistancia->Click();
        d->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        // Moving the selected column stands in for the user tabbing through the grid. The company
        // name is expected after leaving the company code, and the running total after moving on
        // from the asphalt column.
        p->grdDistancia->SetSelectedIndex(0);
        p->grdDistancia->SetSelectedIndex(2);
        EXPECT_FALSE(d->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().isEmpty());
        d->FieldByName(QStringLiteral("DISTANCIA_ASFALTO")).SetAsFloat(12);
        p->grdDistancia->SetSelectedIndex(3);
        EXPECT_EQ(d->FieldByName(QStringLiteral("DISTANCIA_TOTAL")).AsFloat(), 12);
        EXPECT_THROW(d->Post(), Abort);
        EXPECT_EQ(mensagens, QStringList{"Informe a distância corretamente! "});
        EXPECT_EQ(d->State(), DataSetState::Insert);

        // Both distances: the property is stored first, then its distance.
        d->FieldByName(QStringLiteral("DISTANCIA_TERRA")).SetAsFloat(3);
        d->Post();
        // The save button has not succeeded yet at this point, so a stored distance shows that
        // posting the row wrote its parent property too. That is also why the second click on the
        // button finds a distance and closes the window.
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_pec.propriedade_rural_distancia WHERE id_propriedade_rural = ")
                        + id),
                  1);
        mensagens.clear();
        p->B_Grava->Click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        EXPECT_FALSE(p->isVisible());
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_pec.propriedade_rural")), antes + 1);
    // In SQL, joining a null with || makes the whole text null, so coalesce turns a missing
    // collection point into a word that can be compared.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_propriedade_rural || '|' || tipo_posse || '|' || descricao || '|' || "
                                   "coalesce(id_posto_coleta::text, 'sem posto') FROM kavro_pec.propriedade_rural "
                                   "WHERE id_propriedade_rural = ")
                    + id),
              id + QStringLiteral("|P|FAZENDA NOVA|sem posto"));
    // The tab lists it with its total distance.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        Query *q = aba(c)->Q_Propriedade;
        vaiPara(q, id.toInt());
        // The sum of the stored parts, 12 of asphalt and 3 of dirt road.
        EXPECT_EQ(q->FieldByName(QStringLiteral("DISTANCIA_TOTAL")).AsFloat(), 15);
        return ModalResult::Cancel;
    });
}

// "Número ADEPARA" follows the state of the postal code and takes digits
// only; an unchanged postal code is not looked up again.
TEST_F(PropriedadeRuralTest, TheAdeparaNumberAndAnUnchangedPostalCode)
{
    // The service is switched on so that an unwanted lookup would leave a trace: the empty request
    // log below shows that the unchanged code caused none.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_webservice_cep = 1");
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        EXPECT_TRUE(p->edtNumeroAdepara->isVisible()); // "PA"
        EXPECT_TRUE(p->lblNumeroAdepara->isVisible());
        p->edtNumeroAdepara->setFocus();
        // Real key events are sent so that the edit's own filtering takes part. From "12a-3B4" the
        // letters and the hyphen are dropped, leaving 1234.
        QTest::keyClicks(p->edtNumeroAdepara, QStringLiteral("12a-3B4"));
        EXPECT_EQ(p->edtNumeroAdepara->text(), "1234");
        EXPECT_TRUE(saiDoCep(p, QStringLiteral("68550-000")));
        EXPECT_TRUE(servidor.requests().isEmpty());

        // Switched while the window is open. The next exit already uses the local tables, so the
        // setting is read at the lookup and not once at opening.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_webservice_cep = 0");
        EXPECT_TRUE(saiDoCep(p, QStringLiteral("13010-111")));
        EXPECT_EQ(linha(p, "CIDADE").AsString(), "CAMPINAS");
        EXPECT_EQ(linha(p, "ENDERECO").AsString(), "RUA BARÃO DE JAGUARA");
        // The new code belongs to Campinas in "SP", so the number's edit disappears as soon as the
        // state changes.
        EXPECT_FALSE(p->edtNumeroAdepara->isVisible());
        // Throws away the edits before the window closes; with changes pending, closing would ask
        // whether to save them.
        p->MainTable->Cancel();
    });
}

// Closing is refused while the postal code is not in the system's own
// table, with the local tables and with the service; a code the service has
// just registered closes (the exit and the close read the city by one key).
TEST_F(PropriedadeRuralTest, ClosingWithAPostalCodeTheSystemDoesNotKnow)
{
    // Locally: warned on leaving it, refused at the close.
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        mensagens.clear();
        // With the local tables an unknown code brings a warning and the exit goes through, hence
        // true. The refusal comes at the close, with a different message.
        EXPECT_TRUE(saiDoCep(p, QStringLiteral("99999-001")));
        EXPECT_EQ(mensagens, QStringList{"CEP Inválido!!"});
        mensagens.clear();
        p->B_Sair->Click();
        EXPECT_EQ(mensagens, QStringList{"CEP não encontrado!"});
        EXPECT_TRUE(p->isVisible());
        p->MainTable->Cancel();
    });
    // A code whose city's code differs from its id is valid: the exit reads the city by its id.
    testsupport::execAdmin("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf) VALUES (901, 5901, 'ALTAMIRA', 'PA');"
                           "INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade) VALUES ('99999-002', 'RUA UM', 901)");
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        mensagens.clear();
        // The postal code's codigo_cidade holds 901, the city's id, while the city's own codigo is
        // 5901. A lookup by codigo would miss ALTAMIRA and warn, so the empty message list and the
        // city name together pin down the key used.
        EXPECT_TRUE(saiDoCep(p, QStringLiteral("99999-002")));
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        EXPECT_EQ(linha(p, "CIDADE").AsString(), "ALTAMIRA");
        EXPECT_TRUE(p->edtNumeroAdepara->isVisible());
        p->MainTable->Cancel();
    });

    // Through the service: a code it does not know is refused on leaving and at the close.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_webservice_cep = 1");
    // The leading :: is required: the fixture has a member called resposta, used further down,
    // which would hide the function that builds the service's answer. An empty item list is how
    // the service says it does not know the code.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, ::resposta("ConsultaCep", {})));
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        mensagens.clear();
        // Unlike the local lookup, the service's "not found" aborts the exit, so the helper gives
        // false. The close repeats the check and refuses again.
        EXPECT_FALSE(saiDoCep(p, QStringLiteral("99999-003")));
        EXPECT_EQ(mensagens, QStringList{"CEP não encontrado!"});
        mensagens.clear();
        p->B_Sair->Click();
        EXPECT_EQ(mensagens, QStringList{"CEP não encontrado!"});
        EXPECT_TRUE(p->isVisible());
        p->MainTable->Cancel();
    });
    // A new code the service knows: registered with its new city, and the window closes.
    const Item Xinguara{"1508126", "68555000", "AVENIDA XINGU", "PA", "XINGUARA", "CENTRO"};
    // Takes the place of the empty answer for the same path. The service writes the code as
    // 68555000, without the hyphen, and it has to end up in the table as 68555-000.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, ::resposta("ConsultaCep", {Xinguara})));
    // The answer given to the question whether to save. With No the window closes without storing
    // the property's edit, yet the new postal code must remain, as the final count shows: its
    // registration does not depend on the property being saved.
    resposta = ModalResult::No;
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        mensagens.clear();
        EXPECT_TRUE(saiDoCep(p, QStringLiteral("68555-000")));
        EXPECT_EQ(linha(p, "CIDADE").AsString(), "XINGUARA");
        EXPECT_EQ(linha(p, "BAIRRO").AsString(), "CENTRO");
        p->B_Sair->Click();
        EXPECT_EQ(mensagens, QStringList{"Dados alterados. Deseja gravar o registro?"});
        EXPECT_FALSE(p->isVisible());
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cep WHERE cep = '68555-000'")), 1);
}

// Documents: the type defaults, a file attached to a new document, the file
// opened again, sent documents read-only and only marked deleted.
TEST_F(PropriedadeRuralTest, TheDocumentsOfAProperty)
{
    // Records the requests to open a file on the desktop, so the test can check which path would
    // have been opened.
    DesktopGravado gravado;
    const QString pdf = QDir::temp().filePath(QStringLiteral("matricula.pdf"));
    // The length is passed because the zero byte in the middle would otherwise end the text. The
    // 24 bytes are 23 characters plus the literal's closing zero. Such content reveals any step
    // that treats the file as text and cuts it short.
    const QByteArray conteudo("%PDF-1.4\n\0binario\n%%EOF", 24);
    {
        // The inner block matters: the file is closed, and so fully written, when f goes out of
        // scope, before the window reads it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // The fixture's answer for the file choice made when btnArquivo is clicked.
    arquivos = {pdf};
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        DocumentosPropriedade *d = p->Documentos;
        EXPECT_EQ(d->Q_Documentos->RecordCount(), 2);
        QString novo;
        janelaDocumento = [&](Form *f) {
            auto *w = dynamic_cast<TF_PropriedadeRuralDetalheDocumentos *>(f);
            Field &tipo = w->MainTable->FieldByName(QStringLiteral("TIPO"));
            Field &subtipo = w->MainTable->FieldByName(QStringLiteral("SUB_TIPO"));
            EXPECT_EQ(tipo.AsInteger(), 1); // the lowest type
            EXPECT_TRUE(subtipo.IsNull());
            tipo.SetAsInteger(2);
            // The type is set on the field and not picked in the combo, so the reaction to a
            // changed type is called by hand. It replaces the empty subtype with 21.
            w->TipoMudou();
            EXPECT_EQ(subtipo.AsInteger(), 21); // the new type's lowest subtype
            w->MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MATRÍCULA"));
            novo = w->MainTable->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS")).AsString();
            // The file of a new document: the document is stored first.
            w->btnArquivo->Click();
            // This runs before B_Grava, so the row can only come from the file button. On binary
            // data length counts bytes, and 24 shows that the content was not cut at its zero
            // byte.
            EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_pec.propriedade_rural_documentos WHERE "
                                           "id_propriedade_rural_doctos = %1 AND nome_arquivo = 'matricula.pdf' AND "
                                           "length(arquivo) = %2")
                                .arg(novo)
                                .arg(conteudo.size())),
                      1);
            w->B_Grava->Click();
            return ModalResult::OK;
        };
        d->btnIncluirArquivo->Click();
        ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(novo.toInt())));
        EXPECT_EQ(d->Q_Documentos->FieldByName(QStringLiteral("DESCRICAO_SUBTIPO")).AsString(), "21 - LICENÇA PRÉVIA");

        // The stored file opens from the list, written under its base name.
        d->grdDocumentos->ClickCell(d->Q_Documentos->RecNo() - 1, d->grdDocumentos->ColumnByField(QStringLiteral("NOME_ARQUIVO")));
        ASSERT_EQ(gravado.Chamadas.size(), 1);
        // A recorded call is a word, a space and the path. Taking everything after the first space
        // keeps a path that has spaces of its own in one piece.
        const QString aberto = gravado.Chamadas.at(0).section(u' ', 1);
        EXPECT_TRUE(aberto.endsWith(QStringLiteral("/matricula.pdf"))) << aberto.toStdString();
        QFile f(aberto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), conteudo);

        // A sent document opens read-only.
        janelaDocumento = [&](Form *f) {
            // Type, subtype, description and file are all locked once the document has been sent;
            // row 7762 is the seeded document in that state.
            auto *w = dynamic_cast<TF_PropriedadeRuralDetalheDocumentos *>(f);
            EXPECT_TRUE(w->edtDescricao->ReadOnly());
            EXPECT_FALSE(w->cbTipo->isEnabled());
            EXPECT_FALSE(w->cbSubTipo->isEnabled());
            EXPECT_FALSE(w->btnArquivo->isEnabled());
            return ModalResult::Cancel;
        };
        ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(7762)));
        d->btnAlteraItem->Click();
        // One never sent opens editable.
        janelaDocumento = [&](Form *f) {
            auto *w = dynamic_cast<TF_PropriedadeRuralDetalheDocumentos *>(f);
            EXPECT_FALSE(w->edtDescricao->ReadOnly());
            EXPECT_TRUE(w->btnArquivo->isEnabled());
            return ModalResult::Cancel;
        };
        ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(7761)));
        d->btnAlteraItem->Click();
        janelaDocumento = {};

        // Deleting: the sent one is kept, marked deleted; the other is removed.
        for (int doc : {7762, 7761}) {
            // The delete button acts on the current row, so the list is positioned again for each
            // document.
            ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(doc)));
            d->btnExcluirArquivo->Click();
        }
        // Two seeded documents and the new one made three. Both seeded ones leave the list,
        // although 7762 still exists in the table with its deleted mark.
        EXPECT_EQ(d->Q_Documentos->RecordCount(), 1);
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT excluido FROM kavro_pec.propriedade_rural_documentos WHERE "
                                   "id_propriedade_rural_doctos = 7762"))
                  .toInt(),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_pec.propriedade_rural_documentos WHERE "
                                   "id_propriedade_rural_doctos = 7761")),
              0);
    // The cleanup script keeps row 7761 but cannot recreate it, so the deleted document is
    // inserted again with its original key for the tests that follow.
    testsupport::execAdmin("INSERT INTO kavro_pec.propriedade_rural_documentos (id_propriedade_rural_doctos, "
                           "id_propriedade_rural, descricao, tipo, sub_tipo, numero, data_validade, nome_arquivo, arquivo, "
                           "id_integracao, excluido) VALUES (7761, 7761, 'RECIBO DO CAR', 1, 11, 'PA-0001', "
                           "'2027-12-31', 'recibo-car.pdf', convert_to('%PDF-1.4 recibo', 'UTF8'), 0, 0)");
}

// A document saved with the lowest type and no subtype stays on the page,
// where it can be changed and deleted.
TEST_F(PropriedadeRuralTest, ADocumentWithoutSubtypeIsListed)
{
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        DocumentosPropriedade *d = p->Documentos;
        QString novo;
        janelaDocumento = [&](Form *f) {
            auto *w = dynamic_cast<TF_PropriedadeRuralDetalheDocumentos *>(f);
            w->MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("CROQUI"));
            novo = w->MainTable->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS")).AsString();
            w->B_Grava->Click();
            return ModalResult::OK;
        };
        d->btnIncluirArquivo->Click();
        // The two seeded documents plus the new one. A list that demanded a matching subtype would
        // lose the new row and still show two.
        EXPECT_EQ(d->Q_Documentos->RecordCount(), 3);
        ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(novo.toInt())));
        EXPECT_EQ(d->Q_Documentos->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "CROQUI");
        EXPECT_TRUE(d->Q_Documentos->FieldByName(QStringLiteral("SUB_TIPO")).IsNull());
    });
}

// The service may send a document while the property window is open: the
// clerk's list still shows it unsent, yet it opens read-only and a delete keeps
// it, marked deleted.
TEST_F(PropriedadeRuralTest, ADocumentSentMeanwhileIsNeitherChangedNorRemoved)
{
    // The clerk's list has read the document unsent; the service sends it.
    const auto enviadoPeloServico = [](DocumentosPropriedade *d) {
        // The order is the point: the list is read and positioned first and the table changes
        // behind it, so the window's copy is out of date when the button is clicked.
        ASSERT_TRUE(d->Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), Variant(7761)));
        testsupport::execAdmin("UPDATE kavro_pec.propriedade_rural_documentos SET id_integracao = 9901 "
                               "WHERE id_propriedade_rural_doctos = 7761");
    };
    // Starts as false so that the check after the window also fails if the document window never
    // opened.
    bool somenteLeitura = false;
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        enviadoPeloServico(p->Documentos);
        janelaDocumento = [&](Form *f) {
            somenteLeitura = dynamic_cast<TF_PropriedadeRuralDetalheDocumentos *>(f)->edtDescricao->ReadOnly();
            return ModalResult::Cancel;
        };
        p->Documentos->btnAlteraItem->Click();
        janelaDocumento = {};
    });
    EXPECT_TRUE(somenteLeitura);

    // Makes the document unsent again, so the second property window reads it that way before the
    // service's change is repeated.
    testsupport::execAdmin("UPDATE kavro_pec.propriedade_rural_documentos SET id_integracao = 0 WHERE id_propriedade_rural_doctos = 7761");
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        enviadoPeloServico(p->Documentos);
        p->Documentos->btnExcluirArquivo->Click();
    });
    // Both values count: the deleted mark is set, and the service's number 9901 survived the
    // delete instead of being overwritten by the list's older 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT excluido || '/' || id_integracao FROM kavro_pec.propriedade_rural_documentos "
                                   "WHERE id_propriedade_rural_doctos = 7761")),
              QStringLiteral("1/9901"));
    // The marked row still occupies key 7761, so it is removed before the original is inserted.
    // The cleanup script would clear the deleted mark but leave id_integracao at 9901.
    testsupport::execAdmin("DELETE FROM kavro_pec.propriedade_rural_documentos WHERE id_propriedade_rural_doctos = 7761");
    testsupport::execAdmin("INSERT INTO kavro_pec.propriedade_rural_documentos (id_propriedade_rural_doctos, "
                           "id_propriedade_rural, descricao, tipo, sub_tipo, numero, data_validade, nome_arquivo, arquivo, "
                           "id_integracao, excluido) VALUES (7761, 7761, 'RECIBO DO CAR', 1, 11, 'PA-0001', "
                           "'2027-12-31', 'recibo-car.pdf', convert_to('%PDF-1.4 recibo', 'UTF8'), 0, 0)");
}

// The window as the user sees it, with the production system's dead-animal
// destination: "Outros" shows its description.
TEST_F(PropriedadeRuralTest, ThePropertyWindowPicture)
{
    propriedade(7762, [&](TF_PropriedadeRuralDetalhe *p) {
        EXPECT_EQ(p->rgDestinoAnimalMorto->ItemIndex(), 2);
        p->PageControl1->SetActivePage(p->tsSistemaProdutivo);
        // Qt reports a widget on a hidden page as not visible, whatever its own setting. The page
        // holding the memo is therefore brought to the front first, so that the two checks below
        // reflect the chosen destination.
        p->pcSistemaProdutivo->SetActivePage(qobject_cast<TabSheet *>(p->memDestinoMortoOutros->parentWidget()));
        EXPECT_TRUE(p->memDestinoMortoOutros->isVisible());
        p->rgDestinoAnimalMorto->SetItemIndex(0);
        EXPECT_FALSE(p->memDestinoMortoOutros->isVisible());
        // Undoes the switch to the first destination, so the picture shows the property as stored.
        // The general page is then selected before the ADEPARA check, since on a hidden page that
        // check would pass for the wrong reason.
        p->MainTable->Cancel();
        p->PageControl1->SetActivePage(p->tsDadosGerais);
        EXPECT_FALSE(p->edtNumeroAdepara->isVisible()); // "SP"
        EXPECT_EQ(p->edtCidade->text(), "CAMPINAS");
        testsupport::windowPicture(p, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("propriedade-rural"));
    });
}

// "Histórico Monitoramento": a new request (priority and observation from the
// dialog), the fetch of the pending one with its verdict, a cancelled dialog
// that sends nothing, the failure row, and the button's hint after each.
TEST_F(PropriedadeRuralTest, TheMonitoringRequestsOfAProperty)
{
    testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 823")
                               .arg(servidor.url(QStringLiteral("/api/")))
                               .toStdString());
    servidor.on("POST", "/api/auth/login", StandInReply::json(200, R"({"X-Token":"tok-1"})"));
    servidor.on("POST", "/api/solicitacao",
                StandInReply::json(200, R"({"error":false,"insert_id":4321,"status_solicitacao":"0","status":"ok"})"));
    // A request is answered in two steps: this reply reports the request's own status, and the
    // next one, under monitoramento, carries the verdict. Both use 4321, the insert_id returned
    // when the request was made.
    servidor.on("GET", "/api/solicitacao/consulta/4321",
                StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"2","data_conclusao":"2024-03-06 08:00:00"}])"));
    servidor.on("GET", "/api/monitoramento/4321",
                StandInReply::json(200, R"([{"situacao":"1","id":777,"biomas":"AMAZÔNIA","parecer":"SEM RESTRIÇÕES"}])"));
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        MonitoramentoPropriedade *m = p->Monitoramento;
        Query *q = m->Q_Monitoramento;
        EXPECT_TRUE(q->IsEmpty());
        EXPECT_EQ(m->btnMonitoramento->toolTip(), "Solicitar Monitoramento");
        // Starts as true so that the check for false fails if the dialog was not shown. Inside it,
        // isVisibleTo asks whether the panel would show along with the dialog, independent of the
        // dialog being on screen.
        bool painelVisivel = true;
        janelaDocumento = [&](Form *f) {
            auto *d = dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento *>(f);
            EXPECT_EQ(d->rgPrioridade->ItemIndex(), 0);
            painelVisivel = d->pnlPropriedade->isVisibleTo(d);
            EXPECT_EQ(d->cbPropriedade->Text(), "FAZENDA SANTA RITA");
            d->rgPrioridade->SetItemIndex(1);
            d->memObservacao->setPlainText(QStringLiteral("EMBARQUE NA SEXTA"));
            d->B_Solicitar->Click();
            return ModalResult::OK;
        };
        m->btnMonitoramento->Click();
        EXPECT_FALSE(painelVisivel); // one property only
        // The login comes first and the request second, hence index 1 for the body. The body
        // carries the second priority as "1", the zero-based index chosen in the dialog.
        ASSERT_EQ(servidor.requests().size(), 2);
        EXPECT_EQ(servidor.requests().at(1).body,
                  R"({"pecuarista":"5501","propriedade":"9001","unidade_origem":"12","prioridade":"1","observacoes":"EMBARQUE NA SEXTA"})");
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ID_SOLICITACAO")).AsString(), "4321");
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SOLICITACAO")).AsString(), "Em Aberto");
        EXPECT_EQ(q->FieldByName(QStringLiteral("USUARIO_SOLICITACAO")).AsString(), "ANA");
        EXPECT_FALSE(q->FieldByName(QStringLiteral("DATA_SOLICITACAO")).IsNull());
        // The hint tells what the next click will do. An open request, status "0", is to be
        // fetched; once it is answered with status "2" the button offers a new request again.
        EXPECT_EQ(m->btnMonitoramento->toolTip(), "Consultar Monitoramento");

        // The open request is fetched: its verdict is written into it.
        janelaDocumento = {};
        m->btnMonitoramento->Click();
        // Still one row: the answer updates the open request instead of adding another. The
        // verdict's situacao "1" is displayed as "Liberado".
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).AsString(), "2");
        EXPECT_EQ(q->FieldByName(QStringLiteral("ID_MONITORAMENTO")).AsString(), "777");
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_MONITORAMENTO")).AsString(), "Liberado");
        EXPECT_EQ(q->FieldByName(QStringLiteral("PARECER")).AsString(), "SEM RESTRIÇÕES");
        EXPECT_EQ(m->btnMonitoramento->toolTip(), "Solicitar Monitoramento");

        // Answered: the next click asks for a new one; a cancelled dialog sends nothing.
        const int pedidos = servidor.requests().size();
        janelaDocumento = [&](Form *) { return ModalResult::Cancel; };
        m->btnMonitoramento->Click();
        EXPECT_EQ(servidor.requests().size(), pedidos);
        EXPECT_EQ(q->RecordCount(), 1);

        // A request the service cannot take leaves its failure row.
        testsupport::execAdmin("UPDATE kavro_pec.pecuarista SET id_integracao = NULL WHERE id_pecuarista = 7761");
        janelaDocumento = [&](Form *f) {
            dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento *>(f)->B_Solicitar->Click();
            return ModalResult::OK;
        };
        mensagens.clear();
        m->btnMonitoramento->Click();
        ASSERT_EQ(q->RecordCount(), 2);
        // The failed request is expected as the first row, ahead of the answered one. It is kept
        // in the history with its reason, and the user gets one message as well.
        q->First();
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SOLICITACAO")).AsString(), "Dados Insuficientes");
        EXPECT_TRUE(q->FieldByName(QStringLiteral("MENSAGEM")).AsString().startsWith(u"Vínculo não localizado"));
        EXPECT_EQ(m->btnMonitoramento->toolTip(), "Consultar Monitoramento");
        EXPECT_EQ(mensagens.size(), 1);
        janelaDocumento = {};
    });
    // No rows may be left behind under key 26 once the window has done its work.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro.clausula_in WHERE chave = 26")), 0);
}

// "&Novo" stores the property and starts the next one (its own key and
// code, no distances yet); the tab's block command writes the block history.
TEST_F(PropriedadeRuralTest, NovoAndTheBlockCommand)
{
    QString primeiro, segundo;
    propriedade(7762, [&](TF_PropriedadeRuralDetalhe *p) {
        primeiro = linha(p, "ID_PROPRIEDADE_RURAL").AsString();
        linha(p, "NUMERO").SetAsString(QStringLiteral("200"));
        mensagens.clear();
        // The edited number is still pending here, so the button has to store it before starting
        // the next property. Cancelling the new row afterwards must not undo that, which the query
        // for "200" confirms.
        p->B_Novo->Click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        EXPECT_EQ(p->MainTable->State(), DataSetState::Insert);
        segundo = linha(p, "ID_PROPRIEDADE_RURAL").AsString();
        EXPECT_NE(segundo, primeiro);
        EXPECT_EQ(linha(p, "CODIGO_PROPRIEDADE_RURAL").AsString(), segundo);
        EXPECT_TRUE(p->Q_Propriedade_Rural_Distancia->IsEmpty());
        EXPECT_EQ(p->PageControl1->ActivePage(), p->tsDadosGerais);
        p->MainTable->Cancel();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT numero FROM kavro_pec.propriedade_rural WHERE id_propriedade_rural = 7762")), "200");
    // The cleanup script resets columns of property 7761 but not this one of 7762, so the number
    // is restored here.
    testsupport::execAdmin("UPDATE kavro_pec.propriedade_rural SET numero = '100' WHERE id_propriedade_rural = 7762");

    // The reason is typed into the input box.
    ScopedModalHook motivo([&](ModalRequest &r) {
        // This hook answers in place of the fixture's while it is in scope, so it also has to
        // serve the customer window and collect messages. The blanks around the reason are
        // deliberate: the stored text is expected without them.
        if (r.kind == ModalRequest::Kind::Input) {
            r.value = QStringLiteral("  EMBARGO DO IBAMA  ");
            return ModalResult::OK;
        }
        if (auto *c = dynamic_cast<TF_Entidade2_Cliente *>(r.window))
            return acao ? acao(c) : ModalResult::Cancel;
        mensagens << r.text;
        return ModalResult::OK;
    });
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        PropriedadesCliente *t = aba(c);
        vaiPara(t->Q_Propriedade, 7761);
        EXPECT_EQ(t->Q_Propriedade->FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString(), "Desbloqueada");
        t->b_bloqueio_propriedade->Click();
        // The list is read again after blocking, and it must stay on the same property for the
        // next check to look at the right row.
        EXPECT_EQ(t->Q_Propriedade->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).AsInteger(), 7761);
        EXPECT_EQ(t->Q_Propriedade->FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString(), "Bloqueada");
        // The history may hold older entries for this property. Sorting by date and then by
        // sequence, both descending, picks the newest even when two share the same date.
        EXPECT_EQ(valor(QStringLiteral("SELECT motivo || '|' || tipo || '|' || usuario FROM kavro_pec.historico_bloqueio_propriedade "
                                       "WHERE id_propriedade_rural = 7761 ORDER BY data DESC, sequencial_historico_bloqueio DESC LIMIT 1")),
                  "EMBARGO DO IBAMA|B|ANA");
        return ModalResult::Cancel;
    });
}

} // namespace

// "Arquivo Retorno NicePlanet": a click fetches the result's PDF from the
// service's own host into the private folder and opens it there; a link to
// any other host is refused with nothing fetched and nothing opened.
TEST_F(PropriedadeRuralTest, TheMonitoringResultIsFetchedOnlyFromTheService)
{
    testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 823;"
                                          "INSERT INTO kavro_pec.ordem_compra_monitoramento "
                                          " (id_ordem_compra_monitoramento, id_propriedade_rural, id_solicitacao, "
                                          "  situacao_solicitacao, id_monitoramento, situacao_monitoramento, link_pdf_resultado) "
                                          "VALUES (91, 7761, '4321', '2', '777', '1', '%2'),"
                                          "       (92, 7761, '4322', '2', '778', '1', 'https://outro.example/778.pdf')")
                               .arg(servidor.url(QStringLiteral("/api/")), servidor.url(QStringLiteral("/api/pdf/777")))
                               .toStdString());
    servidor.on("GET", "/api/pdf/777", StandInReply::text(200, "%PDF-1.4 resultado", "application/pdf"));
    DesktopGravado gravado;
    propriedade(7761, [&](TF_PropriedadeRuralDetalhe *p) {
        MonitoramentoPropriedade *m = p->Monitoramento;
        Query *q = m->Q_Monitoramento;
        DBGridColumn *link = m->grdMonitoramento->ColumnByField(QStringLiteral("LINK_PDF_RESULTADO"));
        ASSERT_NE(link, nullptr);

        ASSERT_TRUE(q->Locate(QStringLiteral("ID_MONITORAMENTO"), Variant(QStringLiteral("777"))));
        mensagens.clear();
        // The handler is called directly and works on the query's current row: both calls pass 0,
        // and the Locate before each decides which result is opened.
        m->grdMonitoramento->OnCellClick(0, link);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        ASSERT_EQ(gravado.Chamadas.size(), 1);
        // The local name is built from the monitoring id, 777, and not from the link, which ends
        // without an extension.
        EXPECT_TRUE(gravado.Chamadas.at(0).endsWith(QStringLiteral("/Monitoramento_777.pdf"))) << gravado.Chamadas.at(0).toStdString();
        EXPECT_TRUE(gravado.Chamadas.at(0).contains(RetornaDiretorioPrivado()));

        ASSERT_TRUE(q->Locate(QStringLiteral("ID_MONITORAMENTO"), Variant(QStringLiteral("778"))));
        const int pedidos = servidor.requests().size();
        mensagens.clear();
        gravado.Chamadas.clear();
        // Called outside the grid's normal event handling, a refusal may arrive here as an
        // exception instead of a message box. Both forms end up in mensagens, so exactly one entry
        // is expected either way.
        try {
            m->grdMonitoramento->OnCellClick(0, link);
        } catch (const std::exception &e) {
            mensagens << QString::fromUtf8(e.what());
        }
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens.at(0).contains(QStringLiteral("não pertence ao serviço NicePlanet"))) << mensagens.at(0).toStdString();
        EXPECT_TRUE(gravado.Chamadas.isEmpty());
        // An unchanged request count shows that the host is checked before anything is asked of
        // the service, a login included.
        EXPECT_EQ(servidor.requests().size(), pedidos);
    });
}
