/*
 * Drives the carrier detail window and its freight-card buttons against a test database. A window
 * test prepares committed rows with execAdmin(), opens an entity through abre(), types into
 * dataset fields, calls the handlers or moves the focus a user would, then compares fields,
 * messages and stored rows. Dialogs are answered by a hook: message texts land in the shared list
 * mensagens, and windows go to the shared callback janela. What a window writes stays in its
 * transaction until it is saved; fecha() rolls back the rest. The card tests add a local HTTP
 * server that plays the card service, and one test checks plain value conversions without a
 * window.
 */
#include "entities/roles/CartaoTransportadora.h"
#include "entities/roles/JanelasPapeis.h"
#include "entities/roles/ListasTransportadora.h"
#include "entities/roles/U_Entidade2_Transportadora.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Cliente_CND.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "integrations/WS_PamCard.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <map>

namespace {

// Demo carriers: a legal entity with CT-e and MDF-e on (insurance 740101 of
// insurer 7401 valid until 31/12/2026, series of company 1: CT-e "1" and
// MDF-e "2"), a natural person, and a foreign firm without a carrier row.
constexpr int Juridica = 7401;
constexpr int Fisica = 7402;
constexpr int Estrangeira = 7403;

// Fixture for one carrier window at a time. It owns t_ and the dialog hook, and it fills the two
// global form pointers the window code shares, TF_PesquisaGlobal5 and F_Entidade2_Detalhe. Tests
// that commit rows rely on TearDown() to bring the demo data back, so a new test that commits to
// another table or column must extend that cleanup or restore the values itself.
class TransportadoraTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the global search form is created before any window
        // opens, because the search tests reach the dialog through that global pointer and compare
        // the window passed to janela with it.
        DataBaseTest::SetUp();
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        // A window request goes to janela when a test has set one and is otherwise cancelled, so
        // an unexpected dialog closes without choosing anything. It leaves no entry in mensagens;
        // that list holds message texts alone, in the order shown.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return janela ? janela(r.window) : ModalResult::Cancel;
            mensagens << r.text;
            // Confirmations are answered Yes, so a delete runs through without help from the test,
            // while its question still takes a place in mensagens. This is why some tests read
            // value(1): index 0 holds the message that came before the one they check.
            return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        });
    }
    void TearDown() override
    {
        // The order matters. The hook goes first since its callback uses members of this fixture,
        // then fecha() ends the window and its open transaction, and then the deletes and updates
        // run on the committed state. In the delete list the rows that belong to a carrier go
        // before the carrier row itself, and 7403 loses the row and role link a test may have
        // saved for it.
        hook_.reset();
        fecha();
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        // What the tests committed, and the demo rows back as they were.
        for (const char *t : {"kavro_ven.transportadora_seguro WHERE id_transportadora_seguro <> 740101",
                              "kavro_ven.transportadora_cte WHERE sequencial_transportadora_cte <> 740101",
                              "kavro_ven.transportadora_cnd WHERE id_transportadora_cnd <> 740101",
                              "kavro_ven.rateio_valor_frete_compra", "kavro_ven.transportadora_frete_venda",
                              "kavro_ven.transportadora WHERE sequencial_transportadora NOT IN (7401, 7402, 7404)",
                              "kavro_ven.relacionamento_entidade WHERE id_entidade = 7403"})
            testsupport::execAdmin(std::string("DELETE FROM ") + t);
        // The updates bring back column values in demo rows that still exist; they cannot recreate
        // a row. A test may delete row 740101 inside the window's transaction, as the series test
        // does, but it must not commit that deletion, or later tests would start without the
        // insurance or series they expect.
        testsupport::execAdmin("UPDATE kavro_ven.transportadora_seguro SET data_validade = DATE '2026-12-31' "
                               "WHERE id_transportadora_seguro = 740101");
        testsupport::execAdmin("UPDATE kavro_ven.transportadora_cte SET serie_transporte = '1', serie_mdfe = '2' "
                               "WHERE sequencial_transportadora_cte = 740101");
        // There is no WHERE clause, so the settings go back to 0 and NULL in whatever rows the
        // table has. Tests that need the subcontracting restriction or the payment defaults must
        // therefore set them again, before opening the window.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET cte_valida_cad_subcontratado = 0, cte_empresa_titulo_cf = NULL, "
                               "cte_especie_titulo_cf = NULL, cte_codigo_empenho_cf = NULL, cte_codigo_empenho_ciot = NULL");
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_alterar_dados_seguro = 1 WHERE username = 'ANA'");
        // Carrier 7402 gets its operation natures from one test alone, and the empty values are
        // put back here. Other columns of the demo carriers, such as the subcontracting type or
        // the card holder, are not restored in this method.
        testsupport::execAdmin("UPDATE kavro_ven.transportadora SET natureza_operacao_de = NULL, natureza_operacao_fe = NULL "
                               "WHERE sequencial_transportadora = 7402");
        DataBaseTest::TearDown();
    }

    // Opens the window for an entity. The detail form has to exist and be prepared for the entity
    // first, because the carrier window is created on top of that global form. Calling it again
    // within a test closes the previous window and drops what it had not committed. Messages shown
    // while opening are cleared, so a test starts with an empty list.
    TF_Entidade2_Transportadora *abre(int entidade)
    {
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        t_ = Form::CreateForm<TF_Entidade2_Transportadora>(nullptr);
        t_->Show();
        mensagens.clear();
        return t_;
    }
    // Frees the carrier window before the detail form it was opened from, in the reverse order of
    // abre(). Setting t_ to null lets a second call, such as an explicit fecha() followed by
    // abre(), skip the window that is already gone.
    void fecha()
    {
        if (t_) {
            t_->Free();
            t_ = nullptr;
        }
        if (F_Entidade2_Detalhe) {
            // Rows posted by the window but not saved are dropped here. Without the rollback they
            // would remain visible in the next abre() of the same test, for example a posted
            // payment type or a deleted series row.
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    // The reference belongs to the query of the window now open, so it must be fetched again after
    // abre() and not kept across it.
    Field &campo(const char *coluna) { return t_->QryTransportadora->FieldByName(QLatin1String(coluna)); }
    // Writes the dataset field directly, entering edit mode first when needed. A null QVariant
    // clears the field; any other value goes in as text, so 7401 is set as "7401". No control
    // loses the focus here, which is why tests that want an exit or change check call that handler
    // themselves.
    void digita(const char *coluna, const QVariant &valor)
    {
        if (!t_->Editando())
            t_->QryTransportadora->Edit();
        if (valor.isNull())
            campo(coluna).Clear();
        else
            campo(coluna).SetAsString(valor.toString());
    }
    // Posts the carrier row; the message of the check that refused it, or "" when posted.
    QString posta()
    {
        // The list is emptied first so that index 0 belongs to this very post. A refusal arrives
        // as Abort after its message has been shown. The typed values are still there afterwards,
        // which lets a test go on typing and pile up further errors.
        mensagens.clear();
        try {
            t_->QryTransportadora->Post();
            return QString();
        } catch (const Abort &) {
            // The placeholder keeps a refusal without a message apart from success: an empty
            // string means the row was posted, so a silent Abort must not return one.
            return mensagens.value(0, QStringLiteral("<sem mensagem>"));
        }
    }
    // Meant for count queries. A result that is not a number also converts to 0, so an expected 0
    // is meaningful only when the SQL really yields a count.
    int linhas(const QString &sql) { return valor(sql).toInt(); }

    // Null while no window is open; abre() sets it and fecha() clears it.
    TF_Entidade2_Transportadora *t_ = nullptr;

private:
    // Lives from SetUp() to the first step of TearDown(), so dialogs raised by the constructor
    // calls inside abre() are already covered by it.
    std::unique_ptr<ScopedModalHook> hook_;
};

// Entity 7403 has no carrier row, so the query opens empty and Insert() has to build one: the key
// equals the entity id, the address data comes from the entity, and the switches and the type get
// their defaults. The test then saves the row and checks it through SQL, including that exactly
// one role link of type 104 was written.
TEST_F(TransportadoraTest, NewCarrierTakesTheEntityAndTheDefaultsAndThePlateMaskFollowsTheCountry)
{
    abre(Estrangeira);
    EXPECT_EQ(t_->DBEdit_Placa->EditMask(), QStringLiteral("LLL 000"));
    EXPECT_TRUE(t_->QryTransportadora->IsEmpty());
    t_->QryTransportadora->Insert();
    EXPECT_EQ(campo("SEQUENCIAL_TRANSPORTADORA").AsInteger(), 7403);
    EXPECT_EQ(campo("ID_ENTIDADE").AsInteger(), 7403);
    EXPECT_EQ(campo("RAZAO_SOCIAL").AsString(), QStringLiteral("TRANSPORTES DEL CHACO S.R.L."));
    EXPECT_EQ(campo("CGC").AsString(), QStringLiteral("80098765-1"));
    EXPECT_EQ(campo("CIDADE").AsString(), QStringLiteral("ASUNCIÓN"));
    EXPECT_EQ(campo("TELEFONE").AsString(), QStringLiteral("+595 21 555 200"));
    EXPECT_EQ(campo("TIPO_TRANSPORTADOR").AsString(), QStringLiteral("NS"));
    EXPECT_EQ(campo("FORMA_DESCONTO").AsString(), QStringLiteral("R"));
    EXPECT_EQ(campo("ACEITA_OBS_SUBCONTRATO").AsInteger(), 1);
    for (const char *zero : {"CAPACIDADE_CARGA", "GERA_CTRC", "GERAR_CONHECIMENTO_TRANSPORTE", "SUBCONTRATADO", "MDFE_GERAR",
                             "UTILIZA_SISTEMA_MONITORAMENTO", "UTILIZA_SERIE_TRAN_FORA_ESTADO"}) {
        // Null and 0 are checked apart, because a field left unset could read as 0 and hide a
        // missing default.
        EXPECT_FALSE(campo(zero).IsNull()) << zero;
        EXPECT_EQ(campo(zero).AsInteger(), 0) << zero;
    }
    // Saved: the row and one role link; the monitoring flag is stored.
    campo("UTILIZA_SISTEMA_MONITORAMENTO").SetAsInteger(1);
    EXPECT_TRUE(t_->GravaDados());
    EXPECT_EQ(valor(QStringLiteral("SELECT utiliza_sistema_monitoramento || '|' || tipo_transportador FROM kavro_ven.transportadora "
                                   "WHERE sequencial_transportadora = 7403")),
              QStringLiteral("1|NS"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7403 AND "
                                    "id_tipo_entidade = 104")),
              1);

    abre(Fisica);
    // In the mask "L" stands for a letter, "0" for a digit and "A" for either one. A domestic
    // carrier can thus enter ABC 1234 as well as ABC 1D23, while the foreign mask "LLL 000" above
    // takes three letters and three digits.
    EXPECT_EQ(t_->DBEdit_Placa->EditMask(), QStringLiteral("LLL 0A00"));
}

// The box may stay ticked only with a calculation method that is a debit and generates titles. The
// accepted method 7401 stands last in the table, so the three refused cases each start from an
// unticked box, and a refusal that failed to untick it would show up at once.
TEST_F(TransportadoraTest, FreightBillAtClosingNeedsADebitMethodThatGeneratesTitles)
{
    abre(Fisica);
    const auto marca = [&](const QVariant &metodo) {
        digita("ID_CALCULO_FRETE_COMPRA", metodo);
        mensagens.clear();
        // In Qt setChecked() changes the box without emitting clicked(), so the click handler is
        // called by hand. The method is typed before it, because the handler decides by the method
        // in the row, and the list is cleared in between to leave just the handler's message.
        t_->DBCheckBox_GeraCTRC->setChecked(true);
        t_->DBCheckBox_GeraCTRCClick();
        return campo("GERA_CTRC").AsInteger();
    };
    const QString credito = QStringLiteral("O método de cálculo tem que estar configurado para espécie de comissão de operação "
                                           "\"Débito\" e \"Gerar Título\"!");
    struct Caso {
        QVariant metodo;
        int gera;
        QString mensagem;
    } casos[] = {{QVariant(), 0, QStringLiteral("Defina um método de cálculo!")},
                 {7402, 0, credito},   // a credit
                 {7403, 0, credito},   // a debit without titles
                 {7401, 1, QString()}};
    // For a refused method, say the credit 7402, the field goes back to 0, the box is unticked
    // again and the fields of the freight bill stay disabled. With 7401 the field becomes 1 and
    // the same widgets open. Field, box and widgets must agree after each case.
    for (const Caso &c : casos) {
        EXPECT_EQ(marca(c.metodo), c.gera) << c.metodo.toString().toStdString();
        EXPECT_EQ(mensagens.value(0), c.mensagem);
        EXPECT_EQ(t_->DBCheckBox_GeraCTRC->isChecked(), c.gera == 1);
        for (QWidget *w : t_->CamposCTRC)
            EXPECT_EQ(w->isEnabled(), c.gera == 1) << w->objectName().toStdString();
    }
}

// With the setting on, a natural person may hold "CC" or "CI" and a legal entity "CF"; another
// choice is replaced and explained in a message. The replacement for a natural person depends on
// the stored type: with nothing stored "CA" becomes "CC", but with "CI" stored it returns to "CI".
// With the setting off the same choices pass unchanged and without a message.
TEST_F(TransportadoraTest, SubcontractingTypeIsCoercedByPersonTypeWhenConfigured)
{
    const QString fisica = QStringLiteral("Para Transportadora do tipo Fisica só é permitido selecionar os Tipos Subcontratação - "
                                          "Conta Corrente e CIOT Manual.");
    const QString juridica =
        QStringLiteral("Para Transportadora do tipo Juridica só é permitido selecionar o Tipo Subcontratação - Carta Frete.");
    struct Caso {
        int entidade;
        bool valida;
        const char *guardado; // the stored type
        const char *escolha;
        const char *resultado;
        QString mensagem;
    } casos[] = {
        {Juridica, true, nullptr, "CC", "CF", juridica},   {Juridica, true, nullptr, "CA", "CF", juridica},
        {Juridica, true, nullptr, "CF", "CF", QString()},  {Fisica, true, nullptr, "CA", "CC", fisica},
        {Fisica, true, "CI", "CA", "CI", fisica},          {Fisica, true, nullptr, "CF", "CC", fisica},
        {Fisica, true, nullptr, "CI", "CI", QString()},    {Fisica, true, nullptr, "CC", "CC", QString()},
        {Juridica, false, nullptr, "CC", "CC", QString()}, {Fisica, false, nullptr, "CA", "CA", QString()},
    };
    for (const Caso &c : casos) {
        // The assertions are shared by the ten rows of the table, so the trace names entity,
        // setting, stored type and choice in a failure. A null stored type prints as an empty
        // text.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.entidade).arg(c.valida).arg(QLatin1String(c.guardado)).arg(QLatin1String(c.escolha)).toStdString());
        // The setting and the stored type are committed before abre(), so the window loads them as
        // its starting state. Typing the stored type with digita() would not do: the case with
        // "CI" is about what the table held before the user chose.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro.config_kavro SET cte_valida_cad_subcontratado = %1").arg(c.valida ? 1 : 0).toStdString());
        // The type is quoted when there is one and written as the bare word NULL otherwise, since
        // '' would store an empty text and not a missing type.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_ven.transportadora SET subcontratado = 1, tipo_subcontratacao = %1 "
                                              "WHERE sequencial_transportadora = %2")
                                   .arg(c.guardado ? QStringLiteral("'%1'").arg(QLatin1String(c.guardado)) : QStringLiteral("NULL"))
                                   .arg(c.entidade)
                                   .toStdString());
        abre(c.entidade);
        digita("TIPO_SUBCONTRATACAO", QString::fromLatin1(c.escolha));
        t_->TipoSubcontratacaoChange();
        EXPECT_EQ(campo("TIPO_SUBCONTRATACAO").AsString(), QLatin1String(c.resultado));
        EXPECT_EQ(mensagens.value(0), c.mensagem);
    }
    // TearDown() does not restore these two columns, so the test does it. The checks above do not
    // stop the test on failure, so this line is reached even when a case fails.
    testsupport::execAdmin("UPDATE kavro_ven.transportadora SET subcontratado = 0, tipo_subcontratacao = NULL "
                           "WHERE sequencial_transportadora IN (7401, 7402)");
}

// The first half lets the window choose the type itself: ticking the subcontracting box for a
// legal entity with no type gives "CF", which brings the company, species and account configured
// here. The second half shows the opposite direction, where choosing "CC" empties those fields and
// locks the company again.
TEST_F(TransportadoraTest, CartaFreteTakesTheConfiguredPaymentDataAndContaCorrenteClearsIt)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET cte_valida_cad_subcontratado = 1, cte_empresa_titulo_cf = 1, "
                           "cte_especie_titulo_cf = 7401, cte_codigo_empenho_cf = '4.2.01'");
    abre(Juridica);
    digita("SUBCONTRATADO", 1);
    t_->DBCheckBox_SubcontratadoClick(); // an empty type of a legal entity: "Carta Frete"
    EXPECT_EQ(campo("TIPO_SUBCONTRATACAO").AsString(), QStringLiteral("CF"));
    EXPECT_EQ(campo("EMPRESA_LOCAL_PAGAR").AsInteger(), 1);
    // A title species appears under two values: the user sees the code "CF" in CODIGO_ESPECIE,
    // while ESPECIE_TITULO_PAGAR holds its id 7401. The id is checked after the post, which is the
    // point at which the two must agree.
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), QStringLiteral("CF"));
    EXPECT_EQ(campo("DESCRICAO_ESPECIE_TITULO").AsString(), QStringLiteral("Carta frete"));
    EXPECT_EQ(campo("CODIGO_EMPENHO_PAGAR").AsString(), QStringLiteral("4.2.01"));
    EXPECT_EQ(campo("DESCRICAO_EMPENHO").AsString(), QStringLiteral("Fretes carta frete"));
    EXPECT_FALSE(t_->DBEdit_EmpresaLocal->isReadOnly());
    EXPECT_EQ(posta(), QString());
    EXPECT_EQ(campo("ESPECIE_TITULO_PAGAR").AsInteger(), 7401);

    // Without the restriction, "Conta Corrente" clears the payment fields.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET cte_valida_cad_subcontratado = 0");
    // Opening again rolls back the row posted in the first half, so the carrier starts once more
    // from its stored state, this time with the restriction off.
    abre(Juridica);
    digita("SUBCONTRATADO", 1);
    // The change handler is not called for "CF", so the company and the species are typed by hand.
    // They then give the "CC" step something to clear; without them the null checks would pass on
    // an untouched row.
    digita("TIPO_SUBCONTRATACAO", QStringLiteral("CF"));
    digita("EMPRESA_LOCAL_PAGAR", 1);
    digita("CODIGO_ESPECIE", QStringLiteral("CF"));
    digita("TIPO_SUBCONTRATACAO", QStringLiteral("CC"));
    t_->TipoSubcontratacaoChange();
    EXPECT_TRUE(campo("EMPRESA_LOCAL_PAGAR").IsNull());
    EXPECT_TRUE(campo("CODIGO_ESPECIE").AsString().isEmpty());
    EXPECT_TRUE(t_->DBEdit_EmpresaLocal->isReadOnly());
    // The test asks isHidden() and not isVisible(), because in Qt a widget on a tab page that is
    // not in front is invisible without having been hidden. Here the question is whether the
    // window itself hid the group, which it does for "CC" and undoes for "CA".
    EXPECT_TRUE(t_->GrupoCartao->parentWidget()->isHidden());
    digita("TIPO_SUBCONTRATACAO", QStringLiteral("CA"));
    t_->TipoSubcontratacaoChange();
    EXPECT_FALSE(t_->GrupoCartao->parentWidget()->isHidden());
}

// CT-e and MDF-e share one RNTRC number, so switching off one of them must not erase it while the
// other still needs it. Switching off CT-e clears its own series and keeps 01234567; switching off
// MDF-e as well leaves no user of the number and clears it. The second window checks the opposite
// order, with MDF-e off and CT-e still on.
TEST_F(TransportadoraTest, TheDocumentSwitchesKeepTheRNTRCTheOtherOneNeeds)
{
    abre(Juridica); // CT-e and MDF-e on, RNTRC 01234567
    EXPECT_TRUE(t_->chkGerarCTe->isChecked());
    EXPECT_TRUE(t_->chkGerarMDFe->isChecked());
    t_->chkGerarCTe->setChecked(false);
    t_->chkGerarCTeClick();
    EXPECT_EQ(campo("GERAR_CONHECIMENTO_TRANSPORTE").AsInteger(), 0);
    EXPECT_TRUE(campo("SERIE_TRANSPORTE").IsNull());
    EXPECT_EQ(campo("RNTRC").AsString(), QStringLiteral("01234567"));
    EXPECT_FALSE(t_->DBEdit_Serie->isEnabled());
    EXPECT_FALSE(t_->Listas->btnIncluiSeguro->isEnabled());
    t_->chkGerarMDFe->setChecked(false);
    t_->chkGerarMDFeClick();
    EXPECT_TRUE(campo("RNTRC").IsNull()); // neither document now

    // The changes above were not saved, so the reopened carrier has both documents on again and
    // RNTRC 01234567 back.
    abre(Juridica);
    t_->chkGerarMDFe->setChecked(false);
    t_->chkGerarMDFeClick();
    EXPECT_EQ(campo("RNTRC").AsString(), QStringLiteral("01234567")); // CT-e still on
    EXPECT_EQ(campo("GERA_MDFE_AUTOMATICO").AsInteger(), 0);
    EXPECT_FALSE(t_->Listas->btnIncluiEmpresa->isEnabled());

    // Right after a post the switches do nothing until the row is edited again.
    EXPECT_EQ(posta(), QString());
    // The post has ended the edit. The box is unticked on screen, yet the field must still read 1,
    // which shows that the handler looks at the dataset's state and does not open an edit by
    // itself.
    t_->chkGerarCTe->setChecked(false);
    t_->chkGerarCTeClick();
    EXPECT_EQ(campo("GERAR_CONHECIMENTO_TRANSPORTE").AsInteger(), 1);
}

// Covers the two child grids of the freight pages. In the purchase split the two percentages of a
// row are added and may reach 100 but not pass it: 60 + 50 = 110 is refused, 100 + 0 = 100 is
// stored. In the sales grid a row without a calculation method is thrown away silently.
TEST_F(TransportadoraTest, SplitRowsAreLimitedToAHundredPercentAndEmptySalesFreightRowsDisappear)
{
    abre(Fisica);
    Query *r = t_->Q_Rateio_Frete_Compra;
    // Adds one split row and returns the first message, or an empty text when none was shown. A
    // refused row is still being inserted after the Abort, so it is cancelled; otherwise it would
    // be carried into the next call's Append().
    const auto rateio = [&](double p1, double p2) {
        r->Append();
        r->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        r->FieldByName(QStringLiteral("PERCENTUAL1")).SetAsFloat(p1);
        r->FieldByName(QStringLiteral("PERCENTUAL2")).SetAsFloat(p2);
        r->FieldByName(QStringLiteral("CODIGO_ESPECIE1")).SetAsString(QStringLiteral("DM"));
        mensagens.clear();
        try {
            r->Post();
        } catch (const Abort &) {
            r->Cancel();
        }
        return mensagens.value(0);
    };
    EXPECT_EQ(rateio(60, 50), QStringLiteral("Atenção! O percentual não pode ultrapassar 100%"));
    EXPECT_EQ(rateio(100, 0), QString());
    // The casts to int make the percentages print as plain 100 and 0. The row was typed with the
    // species code "DM", and the stored value is the species id, here 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT percentual1::int || '|' || percentual2::int || '|' || especie1 FROM "
                                   "kavro_ven.rateio_valor_frete_compra WHERE sequencial_transportadora = 7402")),
              QStringLiteral("100|0|1"));

    Query *v = t_->Q_Transportadora_Frete_Venda;
    v->Append();
    v->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    mensagens.clear();
    // The row has a company but no method, so it counts as empty: the call returns the dataset to
    // browsing, leaves no row behind and says nothing. A maintainer who adds a message or an error
    // here changes what happens when a user just leaves a blank line.
    t_->PostaFreteVenda(); // no method
    EXPECT_EQ(v->State(), DataSetState::Browse);
    EXPECT_TRUE(v->IsEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
    v->Append();
    v->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    v->FieldByName(QStringLiteral("ID_CALCULO_FRETE")).SetAsInteger(7401);
    // With method 7401 the same call keeps the row. The description is filled along the way from
    // the method's id; the test did not type it.
    t_->PostaFreteVenda();
    EXPECT_EQ(v->FieldByName(QStringLiteral("DESCRICAO_CALCULO")).AsString(), QStringLiteral("POR TONELADA"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_frete_venda WHERE sequencial_transportadora = 7402")), 1);
}

// Fixes the order of the checks made before the carrier is posted. Read from the bottom up, the
// order is: account level, CT-e series, tax situation, local company, manager, category,
// subcontracting type. A refused post keeps the typed values, so the earlier errors are still
// present when the next step adds one, and a changed message reveals a changed order.
TEST_F(TransportadoraTest, BeforePostTheFirstFailingRuleSpeaks)
{
    // Each step breaks one more rule, from the last to the first: the first one's message wins.
    abre(Juridica);
    digita("SUBCONTRATADO", 1);
    digita("TIPO_SUBCONTRATACAO", QVariant());
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO: É necessário informar o Tipo de Subcontratação."));
    digita("SEQUENCIAL_CATEGORIA_PEDIDO", QVariant());
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO: É necessário informar o campo \"Categoria\" na aba Manifesto de Documentos Fiscais!"));
    digita("CODIGO_GERENTE", 7401); // a legal entity
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO! Gerente não localizado, por favor verifique!"));
    // Typing "CF" repairs the missing type but asks for a local company, which is empty. The
    // manager 7401 is still wrong and the category still missing, so this message proves that the
    // company is checked before both.
    digita("TIPO_SUBCONTRATACAO", QStringLiteral("CF"));
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO! É necessário informar a \"Empresa Local\" na aba Frete Venda, por favor verifique."));
    digita("SITUACAO_TRIBUTARIA_PIS_COFINS", QStringLiteral("50"));
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO: Situação Tributária inválida! Selecione uma Situação Tributária de Saída!"));
    // A series of "0" is treated as no series at all, hence the message about a missing value
    // although the field is filled.
    digita("SERIE_TRANSPORTE", QStringLiteral("0"));
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO: É necessário informar o campo \"Série\" na aba Conhecimento de Transporte!"));
    testsupport::execAdmin("INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) VALUES "
                           "(740001, '7.4', 'Grupo de fretes'), (740002, '7.4.1', 'Fretes') ON CONFLICT DO NOTHING");
    // Account 7.4 becomes a parent once 7.4.1 points to it, and an account with a child is not of
    // the last level. The link is set by its own UPDATE, so it is right even when the rows were
    // left over from an earlier run and the INSERT skipped them.
    testsupport::execAdmin("UPDATE kavro_fis.conta_contabil SET conta_pai = 740001 WHERE codigo_conta_contabil = 740002");
    digita("NUMERO_CONTA", QStringLiteral("7.4"));
    EXPECT_EQ(posta(), QStringLiteral("A conta contábil não é do último nível !"));
    // The two accounts exist for this test alone and TearDown() does not know them.
    testsupport::execAdmin("DELETE FROM kavro_fis.conta_contabil WHERE codigo_conta_contabil IN (740001, 740002)");
}

// MDF-e requires a series stored for the carrier. With the demo series emptied a plain post is
// refused. The save button behaves differently: it first writes what is still being typed in the
// series grid, so a series entered a moment ago already counts when the rule is checked.
TEST_F(TransportadoraTest, MDFeNeedsAStoredSeriesAndTheSaveAppliesTheTypedOnesFirst)
{
    testsupport::execAdmin("UPDATE kavro_ven.transportadora_cte SET serie_mdfe = NULL WHERE sequencial_transportadora_cte = 740101");
    abre(Juridica);
    // The capacity has nothing to do with the series. Typing it puts the carrier row into edit
    // mode, so that Post() has a change to store and runs its checks; its value 95 later proves
    // that the carrier row was saved too.
    digita("CAPACIDADE_M3", 95);
    EXPECT_EQ(posta(), QStringLiteral("ATENÇÃO! É necessário informar o Número de Série na aba Manifesto de Documentos Fiscais!"));

    // A company added and its series typed in the grid, not yet written: the save writes them first.
    abre(Juridica);
    digita("CAPACIDADE_M3", 95);
    QStringList oferecidas;
    // Plays the user in the search window: it notes the companies offered, picks company 3 and
    // presses OK. The query is read inside the callback because this is the moment when the search
    // is open and filled. Like the other search callbacks here, it returns None after pressing the
    // button, whereas callbacks that save a sub-window return OK themselves.
    janela = [&](Form *w) {
        EXPECT_EQ(w, TF_PesquisaGlobal5);
        Query *q = TF_PesquisaGlobal5->Query;
        for (q->First(); !q->Eof(); q->Next())
            oferecidas << q->Fields(0).AsString();
        EXPECT_TRUE(q->Locate(QStringLiteral("Código Empresa"), Variant(3)));
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    t_->Listas->btnIncluiEmpresaClick();
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("1"))); // company 1 has its row already
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("3")));
    Query *m = t_->Listas->Q_SerieEmpresa;
    // The typed series is left unposted on purpose; posting it here would hide whether the save
    // does so. Company 1 still has no series, so one company with a series, here company 3 with
    // "5", is enough for the carrier to pass the check.
    m->Edit();
    m->FieldByName(QStringLiteral("SERIE_MDFE")).SetAsString(QStringLiteral("5"));
    t_->B_GravaClick(t_->B_Grava);
    EXPECT_EQ(t_->GetModalResult(), ModalResult::OK);
    // The result "5|-" shows that the new row carries the MDF-e series and no CT-e series: a row
    // added on the MDF-e page leaves the other document's column null.
    EXPECT_EQ(valor(QStringLiteral("SELECT serie_mdfe || '|' || coalesce(serie_transporte, '-') FROM kavro_ven.transportadora_cte "
                                   "WHERE sequencial_transportadora = 7401 AND codigo_empresa = 3")),
              QStringLiteral("5|-"));
    EXPECT_EQ(valor(QStringLiteral("SELECT capacidade_m3::int FROM kavro_ven.transportadora WHERE sequencial_transportadora = 7401")),
              QStringLiteral("95"));
}

// Switching MDF-e off closes the series query, which would lose a series still being typed unless
// it is posted first. The test leaves such an edit open, flips the switch and finds "9" in the
// table. Switching it on again must reopen the query with the same single row and enable the
// button that deletes a company.
TEST_F(TransportadoraTest, TheMDFeSwitchOpensItsSeriesOrWritesAndClosesThem)
{
    abre(Juridica);
    Query *m = t_->Listas->Q_SerieEmpresa;
    ASSERT_TRUE(m->Active());
    m->Edit();
    m->FieldByName(QStringLiteral("SERIE_MDFE")).SetAsString(QStringLiteral("9"));
    t_->chkGerarMDFe->SetChecked(false);
    t_->chkGerarMDFeClick();
    EXPECT_FALSE(m->Active());
    // The issuer type belongs to MDF-e, so it is emptied together with the series view.
    EXPECT_TRUE(campo("TIPO_EMITENTE").IsNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT serie_mdfe FROM kavro_ven.transportadora_cte WHERE sequencial_transportadora_cte = 740101")),
              QStringLiteral("9")); // the typed series was written, not dropped
    t_->chkGerarMDFe->SetChecked(true);
    t_->chkGerarMDFeClick();
    ASSERT_TRUE(m->Active());
    EXPECT_EQ(m->RecordCount(), 1);
    EXPECT_TRUE(t_->Listas->btnExcluiEmpresa->isEnabled());
}

// Each row of the table types a code, leaves the field and compares the message with the name
// shown. Tax situation "50" and "99" are both refused but with different messages: the first is
// not an outgoing situation, the second is not registered. A category that is refused and one that
// is left empty both show "<Nenhuma>", and the message alone tells them apart.
TEST_F(TransportadoraTest, SituationAndCategoryExitsAcceptOnlyWhatTheDocumentsUse)
{
    abre(Juridica);
    struct Caso {
        const char *coluna;
        QVariant valor;
        QString mensagem;
        QString descricao;
    } casos[] = {
        {"SITUACAO_TRIBUTARIA_PIS_COFINS", QStringLiteral("01"), QString(), QStringLiteral("Operação Tributável com Alíquota Básica")},
        {"SITUACAO_TRIBUTARIA_PIS_COFINS", QStringLiteral("50"),
         QStringLiteral("ATENÇÃO: Situação Tributária inválida! Selecione uma Situação Tributária de Saída!"), QString()},
        {"SITUACAO_TRIBUTARIA_PIS_COFINS", QStringLiteral("99"), QStringLiteral("ATENÇÃO: Situação Tributária não cadastrada!"), QString()},
        {"SEQUENCIAL_CATEGORIA_PEDIDO", 7401, QString(), QStringLiteral("VENDA COM MDF-E")},
        {"SEQUENCIAL_CATEGORIA_PEDIDO", 7402, QStringLiteral("Categoria inválida ou não cadastrada."), QStringLiteral("<Nenhuma>")},
        {"SEQUENCIAL_CATEGORIA_PEDIDO", QVariant(), QString(), QStringLiteral("<Nenhuma>")},
    };
    for (const Caso &c : casos) {
        digita(c.coluna, c.valor);
        mensagens.clear();
        const bool situacao = QLatin1String(c.coluna) == QLatin1String("SITUACAO_TRIBUTARIA_PIS_COFINS");
        // A handler that refuses may end in Abort. It is swallowed because this test judges by
        // message and description, and the loop must go on to the next row.
        try {
            situacao ? t_->DBEdit_SituacaoPisCofinsExit() : t_->DBEdit_CategoriaPedidoExit();
        } catch (const Abort &) {
        }
        EXPECT_EQ(mensagens.value(0), c.mensagem) << c.valor.toString().toStdString();
        EXPECT_EQ(campo(situacao ? "DESCRICAO_SITUACAO_PIS_COFINS" : "DESCRICAO_CATEGORIA_PEDIDO").AsString(), c.descricao);
    }
}

// The typed code and the stored manager are separate fields. An empty CODIGO_GERENTE passes the
// post and leaves ID_ENTIDADE_GERENTE at 7402, so clearing the code does not remove the manager. A
// valid code such as 7052 does replace the id when the row is posted.
TEST_F(TransportadoraTest, AClearedManagerCodeKeepsTheStoredManager)
{
    abre(Juridica); // manager 7402
    EXPECT_EQ(campo("NOME_GERENTE").AsString(), QStringLiteral("JOSÉ CARLOS DE OLIVEIRA"));
    digita("CODIGO_GERENTE", QVariant());
    EXPECT_EQ(posta(), QString());
    EXPECT_EQ(campo("ID_ENTIDADE_GERENTE").AsInteger(), 7402);
    digita("CODIGO_GERENTE", 7052); // a natural person of the demo
    EXPECT_EQ(posta(), QString());
    EXPECT_EQ(campo("ID_ENTIDADE_GERENTE").AsInteger(), 7052);
}

// The right to change insurances is enforced twice: at the three buttons, before a window opens,
// and again when the insurance row is posted. The second check covers changes that reach the
// dataset by another way than the buttons, which is what the direct Edit() and Post() at the end
// do.
TEST_F(TransportadoraTest, InsurancesNeedTheUsersRight)
{
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_alterar_dados_seguro = 0 WHERE username = 'ANA'");
    abre(Juridica);
    ListasTransportadora *l = t_->Listas;
    const QString semPermissao = QStringLiteral("Atenção! Usuário sem permissão para editar dados do seguro!");
    // Counts the windows opened. The callback would answer OK, so a button that showed the message
    // but opened its window anyway would be noticed here.
    int abertas = 0;
    janela = [&](Form *) {
        ++abertas;
        return ModalResult::OK;
    };
    for (SpeedButton *b : {l->btnIncluiSeguro, l->btnAlteraSeguro, l->btnExcluiSeguro}) {
        mensagens.clear();
        b->Click();
        // Comparing the entire list demands exactly one message, so for the delete button no
        // question may come before the refusal.
        EXPECT_EQ(mensagens, QStringList{semPermissao}) << b->objectName().toStdString();
    }
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_seguro WHERE sequencial_transportadora = 7401")), 1);
    // The sub-window's own save asks again.
    l->qryTransportadora_Seguro->Edit();
    l->qryTransportadora_Seguro->FieldByName(QStringLiteral("NUMERO_APOLICE")).SetAsString(QStringLiteral("OUTRA"));
    mensagens.clear();
    EXPECT_THROW(l->qryTransportadora_Seguro->Post(), Abort);
    EXPECT_EQ(mensagens, QStringList{semPermissao});
}

// A new policy is refused when the same insurer already has one whose validity is the same day or
// later. The stored policy of insurer 7401 runs until 2026-12-31, so 2026-06-30 and 2026-12-31 are
// refused and 2027-12-31 is accepted. For insurer 7402 there is nothing to compare with, and
// 2026-06-30 passes.
TEST_F(TransportadoraTest, InsuranceValidityMayNotOverlapAStoredOneOfTheSameInsurer)
{
    abre(Juridica);
    ListasTransportadora *l = t_->Listas;
    QString proposta;
    // Adds a policy of the insurer valid until the date; the message that refused it, or "".
    const auto inclui = [&](int seguradora, const QString &validade) {
        QString recusa;
        // The callback holds references to this call's locals. That works because the click below
        // runs it before the call returns; later code has to assign a new callback before another
        // window opens, as the second half of the test does.
        janela = [&](Form *f) {
            auto *d = dynamic_cast<TF_Entidade2_Transportadora_Seguro *>(f);
            EXPECT_TRUE(d);
            Query *q = d->MainTable;
            // The two dates are read before the test overwrites them, so proposta holds what the
            // window suggested for a new policy. Both must be today's date.
            proposta = q->FieldByName(QStringLiteral("DATA_CONTRATO")).AsDateTime().toQDate().toString(Qt::ISODate) + u'|'
                       + q->FieldByName(QStringLiteral("DATA_VALIDADE")).AsDateTime().toQDate().toString(Qt::ISODate);
            q->FieldByName(QStringLiteral("ID_SEGURADORA")).SetAsInteger(seguradora);
            // The insurer was set in the dataset and not typed, so the exit handler that belongs
            // to its editor is called by hand before saving.
            d->edtSeguradoraExit();
            q->FieldByName(QStringLiteral("NUMERO_APOLICE")).SetAsString(QStringLiteral("AP-") + validade);
            q->FieldByName(QStringLiteral("DATA_CONTRATO")).SetAsDateTime(DateTime::fromDate(2026, 1, 1));
            q->FieldByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(DateTime::fromQDate(QDate::fromString(validade, Qt::ISODate)));
            mensagens.clear();
            try {
                d->Grava();
            } catch (const Abort &) {
                // The refusal is kept for the caller and the window is closed with Cancel, so that
                // the click returns normally and the refused policy is not kept.
                recusa = mensagens.value(0, QStringLiteral("<sem mensagem>"));
                return ModalResult::Cancel;
            }
            return ModalResult::OK;
        };
        l->btnIncluiSeguro->Click();
        return recusa;
    };
    const QString posterior = QStringLiteral("Atenção! Já possui um seguro cadastrado com a data de validade posterior a esta! ");
    EXPECT_EQ(inclui(7401, QStringLiteral("2026-06-30")), posterior);
    // Today is asked from the database and not from the local clock, in the same ISO form the
    // window's dates were turned into.
    EXPECT_EQ(proposta, valor(QStringLiteral("SELECT to_char(current_date, 'YYYY-MM-DD') || '|' || to_char(current_date, 'YYYY-MM-DD')")));
    EXPECT_EQ(inclui(7401, QStringLiteral("2026-12-31")), posterior); // the same day counts
    EXPECT_EQ(inclui(7402, QStringLiteral("2026-06-30")), QString()); // another insurer
    EXPECT_EQ(inclui(7401, QStringLiteral("2027-12-31")), QString());
    // The contract date is 2026-01-01, so a validity of 2025-12-31 breaks two rules: it lies
    // before the contract, and later policies of the insurer are stored. The message shows that
    // the order of the dates is checked first.
    EXPECT_EQ(inclui(7401, QStringLiteral("2025-12-31")),
              QStringLiteral("ATENÇÃO! A Data do Contrato não pode ser maior que a Data de Validade, por favor verifique."));
    // Three rows remain: the demo policy, the one of insurer 7402 and the one valid until
    // 2027-12-31. The three refused attempts left nothing.
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_seguro WHERE sequencial_transportadora = 7401")), 3);

    // Shortening a stored policy is not refused by the policy itself: only the
    // insurer's policy valid until 2027 makes the change of that one overlap.
    testsupport::execAdmin("DELETE FROM kavro_ven.transportadora_seguro WHERE id_transportadora_seguro <> 740101");
    abre(Juridica);
    l = t_->Listas;
    ASSERT_TRUE(l->qryTransportadora_Seguro->Locate(QStringLiteral("ID_TRANSPORTADORA_SEGURO"), Variant(740101)));
    janela = [&](Form *f) {
        auto *d = dynamic_cast<TF_Entidade2_Transportadora_Seguro *>(f);
        // The stored validity 2026-12-31 is later than the new 2026-06-30, so a check that
        // compared the policy with its own stored row would refuse the change. The row being
        // edited has to be left out of the comparison.
        d->MainTable->FieldByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(DateTime::fromDate(2026, 6, 30));
        mensagens.clear();
        d->Grava();
        return ModalResult::OK;
    };
    l->btnAlteraSeguro->Click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT data_validade::text FROM kavro_ven.transportadora_seguro WHERE id_transportadora_seguro = 740101")),
              QStringLiteral("2026-06-30"));
}

// The CT-e series and the MDF-e series of a company share one row, while each page has its own
// delete button. Deleting on one page may therefore only empty that page's column while the other
// series exists; the row goes when the other side is empty. Starting from "1" and "2", deleting
// the CT-e series leaves "-|2", and deleting the company then removes the row.
TEST_F(TransportadoraTest, SeriesDeletedOnOneSideStayForTheOtherAsBlanks)
{
    abre(Juridica); // company 1: CT-e "1", MDF-e "2"
    ListasTransportadora *l = t_->Listas;
    l->btnExcluiSerieClick();
    // The notice is the second message. The one before it was answered by the hook, and the click
    // goes on to modify the row after both.
    EXPECT_EQ(mensagens.value(1), QStringLiteral("Atenção as Séries da empresa 1 serão apenas modificadas para vazia, e não poderão ser "
                                                 "excluídas,pois existe série MDFe configurada para esta mesma empresa na aba "
                                                 "\"Manifesto de Documentos Fiscais\""));
    EXPECT_EQ(valor(QStringLiteral("SELECT coalesce(serie_transporte, '-') || '|' || serie_mdfe FROM kavro_ven.transportadora_cte "
                                   "WHERE sequencial_transportadora_cte = 740101")),
              QStringLiteral("-|2"));
    // Now without CT-e series, "Excluir Empresa" deletes the row.
    ASSERT_EQ(l->Q_SerieEmpresa->RecordCount(), 1);
    // The MDF-e series "2" is still set, but it is this page's own series and does not protect the
    // row. The window must also still list the row after the first delete, which the record count
    // just before makes sure of.
    l->btnExcluiEmpresaClick();
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_cte WHERE sequencial_transportadora = 7401")), 0);

    // The other way round: "Excluir Empresa" on a row with a CT-e series only empties the MDF-e series.
    fecha(); // what the window wrote is not committed: dropped
    // Runs after fecha(), when the rollback has brought back the row deleted above; only then is
    // there a committed state with both series for the reversed case.
    testsupport::execAdmin("UPDATE kavro_ven.transportadora_cte SET serie_mdfe = '2' WHERE sequencial_transportadora_cte = 740101");
    abre(Juridica);
    l = t_->Listas;
    l->btnExcluiEmpresaClick();
    EXPECT_EQ(mensagens.value(1), QStringLiteral("Atenção a Série MDFe da empresa 1 será apenas modificada para vazia, e não poderá ser "
                                                 "excluída pois existe série configurada para esta mesma empresa na aba "
                                                 "\"Conhecimento de Transporte\""));
    EXPECT_EQ(valor(QStringLiteral("SELECT serie_transporte || '|' || coalesce(serie_mdfe, '-') FROM kavro_ven.transportadora_cte "
                                   "WHERE sequencial_transportadora_cte = 740101")),
              QStringLiteral("1|-"));
}

// The certificate list is a shared component that here works on the carrier's own table. Adding
// opens a detail window whose validity is preset to 30 days from today; deleting asks one question
// and takes effect in the table without a further save.
TEST_F(TransportadoraTest, CertificatesAreTheSharedListOverTheCarriersTable)
{
    abre(Juridica);
    ListaCND *cnd = t_->Listas->CND;
    EXPECT_EQ(cnd->qryCND->RecordCount(), 1);
    QString proposta;
    janela = [&](Form *f) {
        auto *d = dynamic_cast<TF_DetailGrid5 *>(f);
        proposta = d->MainTable->FieldByName(QStringLiteral("DATA_VALIDADE")).AsDateTime().toQDate().toString(Qt::ISODate);
        d->MainTable->FieldByName(QStringLiteral("NUMERO")).SetAsString(QStringLiteral("CND-7401-2027"));
        d->MainTable->FieldByName(QStringLiteral("PROTOCOLO")).SetAsString(QStringLiteral("PR-2"));
        // Saves from inside the callback, while the window is still open, and then closes it with
        // OK. The number and the protocol are the values this test supplies; the validity is left
        // as proposed.
        d->Grava();
        return ModalResult::OK;
    };
    cnd->btnIncluirCND->Click();
    EXPECT_EQ(proposta, valor(QStringLiteral("SELECT to_char(current_date + 30, 'YYYY-MM-DD')")));
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_cnd WHERE sequencial_transportadora = 7401 AND "
                                    "numero = 'CND-7401-2027'")),
              1);

    // Deleting asks the carrier's own question and deletes at once.
    mensagens.clear();
    cnd->btnExcluiCNDClick();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir o CND?")});
    // One demo certificate plus the one added makes two, and the delete takes one away. The count
    // does not say which one went.
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_cnd WHERE sequencial_transportadora = 7401")), 1);
}

// Runs the exit handlers of the code fields through one table. A known code fills the name, an
// empty one clears it quietly. An unknown code differs by field: for the notification text and the
// manager it is refused with a message, while for the purchase calculation 7499 simply leaves the
// description empty.
TEST_F(TransportadoraTest, CodeFieldsFillTheirNamesWhenLeftOrRefuseAnUnknownCode)
{
    abre(Juridica);
    using Saida = void (TF_Entidade2_Transportadora::*)();
    struct Caso {
        // A pointer to the window's handler, so that each row of the table names the exit it
        // tests; the loop calls it on the window opened once for the whole table.
        Saida saida;
        const char *coluna;
        QVariant valor;
        const char *nome;
        QString mensagem;
        QString mostrado;
    } casos[] = {
        {&TF_Entidade2_Transportadora::DBEdit_AutoTextoExit, "ID_AUTO_TEXTO", 741, "NOME_AUTO_TEXTO", QString(), QStringLiteral("Aviso de coleta")},
        // A text of another notification process is not the carrier's.
        {&TF_Entidade2_Transportadora::DBEdit_AutoTextoExit, "ID_AUTO_TEXTO", 1, "NOME_AUTO_TEXTO",
         QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique."), QString()},
        {&TF_Entidade2_Transportadora::DBEdit_AutoTextoExit, "ID_AUTO_TEXTO", QVariant(), "NOME_AUTO_TEXTO", QString(), QString()},
        {&TF_Entidade2_Transportadora::DBEdit_GerenteExit, "CODIGO_GERENTE", 7052, "NOME_GERENTE", QString(),
         QStringLiteral("MARCOS ANTÔNIO PEREIRA")},
        {&TF_Entidade2_Transportadora::DBEdit_GerenteExit, "CODIGO_GERENTE", 7401, "NOME_GERENTE", // a legal entity
         QStringLiteral("ATENÇÃO! Gerente não localizado, por favor verifique!"), QString()},
        {&TF_Entidade2_Transportadora::DBEdit_GerenteExit, "CODIGO_GERENTE", QVariant(), "NOME_GERENTE", QString(), QString()},
        {&TF_Entidade2_Transportadora::DBEdit_BancoExit, "CODIGO_BANCO", 237, "NOME_BANCO", QString(), QStringLiteral("Banco Bradesco S.A.")},
        {&TF_Entidade2_Transportadora::DBEdit_CalculoCompraExit, "ID_CALCULO_FRETE_COMPRA", 7401, "DESCRICAO_CALCULO_COMPRA", QString(),
         QStringLiteral("POR TONELADA")},
        {&TF_Entidade2_Transportadora::DBEdit_CalculoCompraExit, "ID_CALCULO_FRETE_COMPRA", 7499, "DESCRICAO_CALCULO_COMPRA", QString(),
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.valor.toString().toStdString());
        digita(c.coluna, c.valor);
        // The name is filled with a stale text before leaving the field. A handler that did
        // nothing would leave "antigo" behind, so the empty results in the table prove that the
        // name was really cleared.
        campo(c.nome).SetAsString(QStringLiteral("antigo"));
        mensagens.clear();
        bool recusado = false;
        try {
            (t_->*c.saida)();
        } catch (const Abort &) {
            recusado = true;
        }
        EXPECT_EQ(mensagens.value(0), c.mensagem);
        // Message and Abort belong together: an exit that shows a message must also abort, and one
        // that is silent must return normally.
        EXPECT_EQ(recusado, !c.mensagem.isEmpty());
        EXPECT_EQ(campo(c.nome).AsString(), c.mostrado);
    }
    // The purchase-invoice category: its description, empty for an unknown one.
    auto *categoria = static_cast<DBEdit *>(t_->CamposCTRC[2]);
    // The editor is taken by its place in CamposCTRC and cast without a check, so index 2 has to
    // stay the purchase category. Whoever reorders that list must change this index as well.
    for (const auto &[codigo, descricao] : {std::pair{7521, "COMPRA DE GRÃOS"}, {7599, ""}}) {
        digita("SEQUENCIAL_CATEGORIA_ENTRADA", codigo);
        categoria->OnExit(categoria);
        EXPECT_EQ(campo("DESCRICAO_CATEGORIA_ENTRADA").AsString(), QString::fromUtf8(descricao)) << codigo;
    }
}

// The two natures, one for purchases inside the state and one for those outside it, are given to
// carrier 7402 in the table first, since the demo row has none. The test follows them through
// loading, searching, an unknown code and the freight bill box, which enables both fields together
// with their search buttons.
TEST_F(TransportadoraTest, OperationNaturesAreSearchedByNameShowTheirNamesAndFollowTheFreightBillBox)
{
    testsupport::execAdmin("UPDATE kavro_ven.transportadora SET natureza_operacao_de = 1352, natureza_operacao_fe = 2352 "
                           "WHERE sequencial_transportadora = 7402");
    abre(Fisica);
    EXPECT_EQ(campo("NOME_NATUREZA_DE").AsString(), QStringLiteral("AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL"));
    EXPECT_EQ(campo("NOME_NATUREZA_FE").AsString(),
              QStringLiteral("AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL - FORA DO ESTADO"));
    struct Natureza {
        const char *edit, *coluna, *nome;
        int escolhida;
        QString nomeEscolhida;
    } naturezas[] = {
        {"DBEdit_NaturezaDE", "NATUREZA_OPERACAO_DE", "NOME_NATUREZA_DE", 1353,
         QStringLiteral("AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL")},
        {"DBEdit_NaturezaFE", "NATUREZA_OPERACAO_FE", "NOME_NATUREZA_FE", 2353,
         QStringLiteral("AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL - FORA DO ESTADO")},
    };
    // The editors are found by object name. The search button is looked up under the same parent
    // by the editor's name plus "_Pesquisa", for example "DBEdit_NaturezaDE_Pesquisa", so renaming
    // an editor or moving its button to another parent breaks the lookup.
    const auto edit = [&](const Natureza &n) { return t_->findChild<DBEdit *>(QLatin1String(n.edit)); };
    const auto botao = [&](const Natureza &n) {
        return edit(n)->parentWidget()->findChild<SpeedButton *>(QLatin1String(n.edit) + QStringLiteral("_Pesquisa"));
    };
    // "Gerar CTRC no Fechamento do Frete" unticked: both natures and their searches are greyed.
    for (const Natureza &n : naturezas) {
        // Stops the test when a widget is missing, because the lines after it use both pointers
        // without a check.
        ASSERT_TRUE(edit(n) && botao(n)) << n.edit;
        EXPECT_FALSE(edit(n)->isEnabled()) << n.edit;
        EXPECT_FALSE(botao(n)->isEnabled()) << n.edit;
    }
    // A method that generates titles must be in the row before the box is ticked. Without it the
    // box would be refused and the fields would remain disabled.
    digita("ID_CALCULO_FRETE_COMPRA", 7401);
    t_->DBCheckBox_GeraCTRC->setChecked(true);
    t_->DBCheckBox_GeraCTRCClick();
    for (const Natureza &n : naturezas) {
        SCOPED_TRACE(n.edit);
        EXPECT_TRUE(edit(n)->isEnabled());
        EXPECT_TRUE(botao(n)->isEnabled());
        // The search lists name and code; the chosen code is stored and its name shown.
        janela = [&](Form *w) {
            EXPECT_EQ(w, TF_PesquisaGlobal5);
            Query *q = TF_PesquisaGlobal5->Query;
            EXPECT_EQ(q->Fields(1).FieldName(), QStringLiteral("Nome"));
            EXPECT_TRUE(q->Locate(QStringLiteral("Código"), Variant(n.escolhida)));
            TF_PesquisaGlobal5->B_OK->Click();
            return ModalResult::None;
        };
        botao(n)->Click();
        EXPECT_EQ(campo(n.coluna).AsInteger(), n.escolhida);
        EXPECT_EQ(campo(n.nome).AsString(), n.nomeEscolhida);
        // An unknown code typed and left: no name, no message.
        digita(n.coluna, 9999);
        // An unknown nature is handled leniently: 9999 stays typed, the name becomes empty and no
        // message appears. The name found by the search just before makes sure there was something
        // to clear.
        mensagens.clear();
        edit(n)->OnExit(edit(n));
        EXPECT_EQ(campo(n.nome).AsString(), QString());
        EXPECT_TRUE(mensagens.isEmpty());
    }
    t_->DBCheckBox_GeraCTRC->setChecked(false);
    t_->DBCheckBox_GeraCTRCClick();
    for (const Natureza &n : naturezas) {
        EXPECT_FALSE(edit(n)->isEnabled()) << n.edit;
        EXPECT_FALSE(botao(n)->isEnabled()) << n.edit;
    }
}

// Follows one split row from the first key to its deletion. Typing starts the row, F3 works in a
// species column, and the row is written when the second species column is left, without a save
// button. The deletion at the end is checked in the table too.
TEST_F(TransportadoraTest, SplitGridTakesTypingSpeciesSearchesAndStoresTheRowWhenItsLastSpeciesIsLeft)
{
    abre(Fisica);
    // Qt delivers focus changes and key strokes to the active window, so the window is made active
    // before the test sets the focus and types.
    QApplication::setActiveWindow(t_);
    Query *r = t_->Q_Rateio_Frete_Compra;
    ASSERT_TRUE(r->IsEmpty());
    // A character typed in the empty grid starts a row with the defaults.
    t_->DBGrid_Rateio->View()->setFocus();
    QTest::keyClick(t_->DBGrid_Rateio->View(), Qt::Key_1);
    ASSERT_EQ(r->State(), DataSetState::Insert);
    // The first percentage starts at 100, so a row with one species needs no percentage typed to
    // cover the whole freight.
    EXPECT_EQ(r->FieldByName(QStringLiteral("PERCENTUAL1")).AsFloat(), 100);
    r->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    // F3 in a species column picks the species; the column shows its code.
    janela = [&](Form *w) {
        EXPECT_EQ(w, TF_PesquisaGlobal5);
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(QStringLiteral("Sigla"), Variant(QStringLiteral("CF"))));
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    // F3 acts by the selected column. Index 2 is the first species: picking "CF" stores its id
    // 7401 and shows its code. On index 1 the same key does nothing, which the still empty second
    // species confirms.
    t_->DBGrid_Rateio->SetSelectedIndex(2);
    t_->DBGrid_RateioF3();
    EXPECT_EQ(r->FieldByName(QStringLiteral("ESPECIE1")).AsInteger(), 7401);
    EXPECT_EQ(r->FieldByName(QStringLiteral("CODIGO_ESPECIE1")).AsString(), QStringLiteral("CF"));
    t_->DBGrid_Rateio->SetSelectedIndex(1);
    t_->DBGrid_RateioF3(); // not a species column
    EXPECT_EQ(r->FieldByName(QStringLiteral("ESPECIE2")).IsNull(), true);
    // Leaving the second species column stores the row.
    t_->DBGrid_Rateio->SetSelectedIndex(4);
    EXPECT_EQ(r->State(), DataSetState::Insert);
    t_->DBGrid_Rateio->SetSelectedIndex(0);
    EXPECT_EQ(r->State(), DataSetState::Browse);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_empresa || '|' || especie1 FROM kavro_ven.rateio_valor_frete_compra "
                                   "WHERE sequencial_transportadora = 7402")),
              QStringLiteral("1|7401"));
    t_->SB_ExcluiRateio->Click();
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.rateio_valor_frete_compra WHERE sequencial_transportadora = 7402")), 0);
}

// Each column of the sales grid announces in the status label what F3 would search, and columns
// without a search show nothing. The test also covers the company search, the description filled
// on leaving the method column, and a delete that asks one question first.
TEST_F(TransportadoraTest, SalesFreightColumnsTellTheirSearchFillTheirNamesAndDeletingAsks)
{
    abre(Fisica);
    DBGrid *g = t_->DBGrid_FreteVenda;
    Query *v = t_->Q_Transportadora_Frete_Venda;
    t_->SB_AdicionaFreteVenda->Click();
    ASSERT_EQ(v->State(), DataSetState::Insert);
    // Columns 2 and 4 both announce the method search and column 1 announces none. The list ends
    // with column 0 on purpose: that selection is still in force when F3 is pressed below, so the
    // company search opens. The trailing blank is part of each caption.
    const std::pair<int, QString> status[] = {{2, QStringLiteral("F3 - Pesquisa Método Cálculo ")},
                                              {1, QString()},
                                              {4, QStringLiteral("F3 - Pesquisa Método Cálculo ")},
                                              {0, QStringLiteral("F3 - Pesquisa Empresa ")}};
    for (const auto &[coluna, texto] : status) {
        g->SetSelectedIndex(coluna);
        EXPECT_EQ(t_->lbStatusGrade->Caption(), texto) << coluna;
    }
    janela = [&](Form *) {
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(QStringLiteral("Código Empresa"), Variant(1)));
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    t_->DBGrid_FreteVendaF3();
    EXPECT_EQ(v->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), 1);
    EXPECT_FALSE(v->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().isEmpty());
    // A typed method's description is filled when its column is left.
    g->SetSelectedIndex(2);
    // Setting the id alone does not fill the description; moving from column 2 to column 3 does.
    v->FieldByName(QStringLiteral("ID_CALCULO_FRETE")).SetAsInteger(7401);
    g->SetSelectedIndex(3);
    EXPECT_EQ(v->FieldByName(QStringLiteral("DESCRICAO_CALCULO")).AsString(), QStringLiteral("POR TONELADA"));
    t_->PostaFreteVenda();
    ASSERT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_frete_venda WHERE sequencial_transportadora = 7402")), 1);
    mensagens.clear();
    t_->SB_ExcluiFreteVenda->Click();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir o registro?")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM kavro_ven.transportadora_frete_venda WHERE sequencial_transportadora = 7402")), 0);
}

// The CT-e page and the MDF-e page show the same table through two queries, and leaving either
// grid writes and reads again. The test guards both directions: a company just added on one page
// must survive the refresh caused by the other, and a series typed on one page must reach the
// table and the other page's view.
TEST_F(TransportadoraTest, LeavingTheSeriesGridsWritesTheMDFeSeriesAndNeverDropsAnAddedCompany)
{
    abre(Juridica);
    QApplication::setActiveWindow(t_);
    ListasTransportadora *l = t_->Listas;
    janela = [&](Form *) {
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(QStringLiteral("Código Empresa"), Variant(3)));
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    // Reads the MDF-e series of one company from the table. "-" means that the row exists with a
    // null series, which differs from a row that was not written.
    const auto serie = [&](int empresa) {
        return valor(QStringLiteral("SELECT coalesce(serie_mdfe, '-') FROM kavro_ven.transportadora_cte "
                                    "WHERE sequencial_transportadora = 7401 AND codigo_empresa = %1")
                         .arg(empresa));
    };
    // A company added on the MDF-e page, not yet written, survives the
    // configuration grid being left (which reads the MDF-e view again).
    t_->PageControl1->SetActivePage(t_->TabManifesto);
    l->btnIncluiEmpresaClick();
    ASSERT_EQ(l->Q_SerieEmpresa->RecordCount(), 2);
    t_->PageControl1->SetActivePage(t_->TabConhecimento);
    QApplication::setActiveWindow(t_); // the search dialog took it
    // The focus goes into the grid and out again because the handler under test runs when the grid
    // loses it. The page was brought to the front first, since Qt does not move the focus to a
    // widget on a page that is not shown.
    l->grdSerie->View()->setFocus();
    t_->DBEdit_Serie->setFocus();
    EXPECT_EQ(l->Q_SerieEmpresa->RecordCount(), 2);
    // Not only the view but also the table has company 3 now, with an empty series: leaving the
    // grid has written the added row before the MDF-e view was read again.
    EXPECT_EQ(serie(3), QStringLiteral("-"));
    // A series typed in the MDF-e grid is written when the focus leaves it.
    t_->PageControl1->SetActivePage(t_->TabManifesto);
    l->grdSerieEmpresa->View()->setFocus();
    ASSERT_TRUE(l->Q_SerieEmpresa->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(3)));
    l->Q_SerieEmpresa->Edit();
    l->Q_SerieEmpresa->FieldByName(QStringLiteral("SERIE_MDFE")).SetAsString(QStringLiteral("7"));
    // Moving to another editor of the same page is enough to post the row; no page change or save
    // is involved.
    t_->DBEdit_RNTRC_MDFe->setFocus();
    EXPECT_EQ(l->Q_SerieEmpresa->State(), DataSetState::Browse);
    EXPECT_EQ(serie(3), QStringLiteral("7"));
    EXPECT_TRUE(l->qryTransportadora_Serie->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(3))); // the configuration view read again
}

// Renders the window into the test output folder under the name "transportadora" so that it can be
// looked at. The picture is not compared with an earlier one; the checks are that it exists, that
// the caption is right and that the insurance list has rows.
TEST_F(TransportadoraTest, WindowPicture)
{
    abre(Juridica);
    t_->PageControl1->SetActivePage(t_->TabConhecimento);
    const QImage figura = testsupport::windowPicture(t_, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("transportadora"));
    EXPECT_FALSE(figura.isNull());
    EXPECT_EQ(t_->Caption(), QStringLiteral("Detalhes Transportadora"));
    EXPECT_GT(t_->Listas->qryTransportadora_Seguro->RecordCount(), 0);
}

// --- The freight card and its PamCard exchanges ------------------------------------------------

TEST(PamCardValores, PhoneRntrcAndResidenceAsTheRegistrationSendsThem)
{
    // Expected parts of a phone number: the area code with a leading zero, three digits in all,
    // and the rest of the digits without punctuation, so "(19) 3233-9090" gives "019" and
    // "32339090". Mobile numbers keep their nine digits. An empty phone gives "0" and an empty
    // number, a result callers have to expect.
    const struct {
        const char *fone, *ddd, *numero;
    } fones[] = {{"(19) 3233-9090", "019", "32339090"},
                 {"(19) 99123-4567", "019", "991234567"},
                 {"(11)98765-4321", "011", "987654321"},
                 {"", "0", ""}};
    for (const auto &f : fones) {
        EXPECT_EQ(PamCard::Ddd(QString::fromUtf8(f.fone)), QLatin1String(f.ddd)) << f.fone;
        EXPECT_EQ(PamCard::Numero(QString::fromUtf8(f.fone)), QLatin1String(f.numero)) << f.fone;
    }
    // The carrier registration number is filled with zeros on the left up to nine digits: seven
    // digits get two zeros, eight get one, and nine stay as they are.
    EXPECT_EQ(PamCard::Rntrc(QStringLiteral("1234567")), QStringLiteral("001234567"));
    EXPECT_EQ(PamCard::Rntrc(QStringLiteral("01234567")), QStringLiteral("001234567"));
    EXPECT_EQ(PamCard::Rntrc(QStringLiteral("123456789")), QStringLiteral("123456789"));
    // The residence date is reduced to month and year; an invalid QDate gives an empty text and
    // not a made-up month.
    EXPECT_EQ(PamCard::ResideDesde(QDate(2019, 3, 15)), QStringLiteral("03/2019"));
    EXPECT_EQ(PamCard::ResideDesde(QDate()), QString());
}

// A carrier paid by "CIOT Automático" with its card (demo 7404, a natural person).
constexpr int ComCartao = 7404;

// Adds the card service to the carrier fixture: a local server whose address and namespace are
// handed over through environment variables, a tax number for company 1, and helpers that script a
// reply, press a button and read the log. Requests stay on the machine, and the server keeps them
// for inspection.
class CartaoTest : public TransportadoraTest
{
protected:
    void SetUp() override
    {
        TransportadoraTest::SetUp();
        servidor_ = std::make_unique<StandInServer>();
        // The address is looked up when a request is made and not when the window opens; one test
        // depends on this by pointing to a dead address while its window stays open.
        apontaPara(servidor_->url());
        qputenv(CONFIG_PAMCARD_NAMESPACE, "http://webservice.pamcard.teste/");
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET cgc = '01.222.333/0001-81' WHERE codigo_empresa = 1");
    }
    void TearDown() override
    {
        // The carrier window is closed by the base class first, and the service settings are
        // withdrawn after it. The API and resource rows are inserted again because one test
        // deletes them, the API before the resource that refers to it; for the other tests the
        // conflict clause makes both inserts do nothing.
        TransportadoraTest::TearDown();
        qunsetenv(CONFIG_PAMCARD_SERVIDOR);
        qunsetenv(CONFIG_PAMCARD_NAMESPACE);
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET cgc = NULL WHERE codigo_empresa = 1");
        testsupport::execAdmin("DELETE FROM kavro_mat.integracao_log WHERE id_integracao_recurso = 819");
        testsupport::execAdmin("INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome) VALUES (819, 'PamCard') ON CONFLICT DO NOTHING");
        testsupport::execAdmin("INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
                               "frequencia, resolve_automatico) VALUES (819, 819, 'FindCard', 0, 0) ON CONFLICT DO NOTHING");
    }
    static void apontaPara(const QString &url) { qputenv(CONFIG_PAMCARD_SERVIDOR, url.toUtf8()); }
    // Scripts the reply to the next calls as a SOAP envelope with one fields element per pair, in
    // the given order. Keys and values are inserted as they are, so they must not contain
    // characters that XML reserves, such as "<" or "&".
    void responde(const QList<std::pair<QByteArray, QByteArray>> &pares)
    {
        QByteArray campos;
        for (const auto &[chave, valor] : pares)
            campos += "<fields><key>" + chave + "</key><value>" + valor + "</value></fields>";
        servidor_->on("POST", PamCardCaminho,
                      StandInReply::xml(200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                                             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:executeResponse "
                                             "xmlns:ns2=\"http://webservice.pamcard.teste/\"><return>" + campos +
                                             "</return></ns2:executeResponse></soap:Body></soap:Envelope>"));
    }
    // Runs a card button; the messages it showed.
    QStringList clica(SpeedButton *b)
    {
        // Clearing first and returning a copy gives the messages of this one click, so a test can
        // compare the whole list and notice an extra message.
        mensagens.clear();
        b->Click();
        return mensagens;
    }
    // The newest log row of the card exchanges, as "column|column|...".
    QString ultimoLog(const char *colunas = "identificador || '|' || chave || '|' || situacao || '|' || "
                                            "coalesce(mensagem_retorno, '') || '|' || resolve_integracao")
    {
        // The newest row is the one with the highest id. In SQL a null part makes a joined text
        // null as a whole, which is why the default column list wraps the return message in
        // coalesce; a caller that passes its own nullable column should do the same.
        return valor(QStringLiteral("SELECT %1 FROM kavro_mat.integracao_log WHERE id_integracao_recurso = 819 "
                                    "ORDER BY id_integracao_log DESC LIMIT 1").arg(QLatin1String(colunas)));
    }
    int logs() { return linhas(QStringLiteral("SELECT count(*) FROM kavro_mat.integracao_log WHERE id_integracao_recurso = 819")); }
    QString statusGravado(int carrier = ComCartao)
    {
        // "-" stands for a status that was never stored, so it can be told from an empty text.
        return valor(QStringLiteral("SELECT coalesce(status, '-') FROM kavro_ven.transportadora WHERE sequencial_transportadora = %1")
                         .arg(carrier));
    }

    std::unique_ptr<StandInServer> servidor_;
};

// A complete look-up reply has seven pairs. Tests copy this list and change entries by position, 0
// for the code, 1 for the description and 6 for the status text, so new pairs must not be put in
// between.
const QList<std::pair<QByteArray, QByteArray>> ConsultaAtiva{
    {"mensagem.codigo", "0"},          {"mensagem.descricao", "Cartão localizado"},
    {"viagem.cartao.numero", "4111"},  {"viagem.cartao.portador.nome", "ANTONIO"},
    {"viagem.cartao.tipo", "1"},       {"viagem.cartao.status.id", "1"},
    {"viagem.cartao.status.descricao", "ATIVO"}};

// The card group depends on the payment type: the demo carrier 7404 shows it and the legal entity
// 7401 does not. The holder depends on the person type instead: for a natural person it is the
// carrier itself and locked, for a legal entity it can be typed.
TEST_F(CartaoTest, TheCardGroupShowsOnlyForCiotAutomaticoAndItsHolderFollowsThePersonType)
{
    abre(ComCartao);
    CartaoTransportadora *c = t_->Cartao;
    EXPECT_FALSE(t_->GrupoCartao->parentWidget()->isHidden());
    EXPECT_EQ(c->cbTipoCartao->currentText(), QStringLiteral("CARTÃO FRETE"));
    EXPECT_EQ(c->cbOperadoraCelular->currentText(), QStringLiteral("CLARO"));
    // A natural person's holder is the entity itself, filled while editing.
    digita("PORTADOR_NOME", QStringLiteral("OUTRO"));
    // Opening the holder page replaces "OUTRO" with the entity's own name and identity data, since
    // a natural person cannot have another holder. The row is already being edited here because
    // digita() started it.
    c->PageControlCartao->SetActivePage(c->TabPortador);
    EXPECT_FALSE(c->DBEdit_PortadorNome->isEnabled());
    EXPECT_EQ(campo("PORTADOR_NOME").AsString(), QStringLiteral("ANTÔNIO PEREIRA LIMA"));
    EXPECT_EQ(campo("PORTADOR_RG").AsString(), QStringLiteral("21.987.654-3"));
    // A legal entity types its holder.
    abre(Juridica);
    t_->Cartao->PageControlCartao->SetActivePage(t_->Cartao->TabPortador);
    EXPECT_TRUE(t_->Cartao->DBEdit_PortadorNome->isEnabled());
    EXPECT_TRUE(t_->GrupoCartao->parentWidget()->isHidden());
}

// Walks through the conditions that stop a look-up before it reaches the network: a card number on
// the carrier, then the registered API, then its resource. The empty request list and the log
// count of 0 at the end cover the attempts made along the way.
TEST_F(CartaoTest, TheLookUpNeedsACardAndTheRegisteredApiAndResourceBeforeAnyCall)
{
    abre(Fisica); // no card
    EXPECT_EQ(clica(t_->Cartao->SpeedButton2), QStringList{QStringLiteral("Não existe cartão cadastrado. Verifique.")});
    testsupport::execAdmin("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 819");
    abre(ComCartao);
    EXPECT_EQ(clica(t_->Cartao->SpeedButton2),
              QStringList{QStringLiteral("ATENÇÃO! Não foi encontrado nenhum cadastro do recurso referente a consulta de cartão da PamCard.")});
    EXPECT_EQ(clica(t_->Cartao->SpeedButton3),
              QStringList{QStringLiteral("ATENÇÃO! Não foi encontrado nenhum cadastro do recurso referente a consulta de cartão da PamCard.")});
    // The resource is still missing when the API is removed too, yet the message now speaks of the
    // API, so the API is checked first. The resource had to be deleted before it, being the row
    // that refers to the API.
    testsupport::execAdmin("DELETE FROM kavro_mat.integracao_api WHERE id_integracao_api = 819");
    EXPECT_EQ(clica(t_->Cartao->SpeedButton2),
              QStringList{QStringLiteral("ATENÇÃO! Não foi encontrado nenhum cadastro de API referente a PamCard para executar a consulta.")});
    EXPECT_TRUE(servidor_->requests().isEmpty());
    EXPECT_EQ(logs(), 0);
}

// A successful look-up does three things: shows the service's description, writes a log row and
// stores the card status in the carrier, which is posted at once. The log row ends with 0 when the
// matter is settled and with 1 when it stays open, as after the refusal code in the second half.
TEST_F(CartaoTest, ALookUpLogsTheExchangeAndStoresTheCardsStatus)
{
    abre(ComCartao);
    responde(ConsultaAtiva);
    EXPECT_EQ(clica(t_->Cartao->SpeedButton2), QStringList{QStringLiteral("Cartão localizado")});
    // The request names the company (as stored) and the card; the log key is the CNPJ's digits.
    EXPECT_TRUE(servidor_->lastRequest().body.contains("<context>FindCard</context><fields><key>viagem.contratante.documento.numero</key>"
                                                       "<value>01.222.333/0001-81</value></fields>"));
    // The log key is the company's tax number without punctuation, whereas the request above
    // carries it as stored, with dots and slash.
    EXPECT_EQ(ultimoLog(), QStringLiteral("FindCard|01222333000181|ATIVO|Cartão localizado|0"));
    // The logged time is 00:00 because the log keeps the date without a time of day. The logged
    // request holds one "key = value" line per pair, each closed by a carriage return, with the
    // card number grouped in fours as stored.
    EXPECT_EQ(ultimoLog("to_char(timestamp_log, 'HH24:MI') || '|' || json_envio"),
              QStringLiteral("00:00|viagem.contratante.documento.numero = 01.222.333/0001-81\r"
                             "viagem.cartao.numero = 4111 2222 3333 4444\r"));
    EXPECT_TRUE(ultimoLog("json_retorno").startsWith(QStringLiteral("\rmensagem.codigo - 0\rmensagem.descricao - Cartão localizado")));
    // The status is stored as text and date joined, for example "ATIVO - " and today's date.
    // Whatever follows the date is not compared, hence startsWith().
    EXPECT_TRUE(statusGravado().startsWith(QStringLiteral("ATIVO - ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << statusGravado().toStdString();
    EXPECT_EQ(t_->QryTransportadora->State(), DataSetState::Browse);

    // A refusal code: stored as the service says it, the log row left open.
    auto recusada = ConsultaAtiva;
    // A code other than "0" does not stop the status from being stored: the carrier now reads
    // "BLOQUEADO", because the look-up itself worked and the card's state is its answer.
    recusada[0].second = "12";
    recusada[1].second = "Cartão bloqueado";
    recusada[6].second = "BLOQUEADO";
    responde(recusada);
    clica(t_->Cartao->SpeedButton2);
    EXPECT_EQ(ultimoLog(), QStringLiteral("FindCard|01222333000181|BLOQUEADO|Cartão bloqueado|1"));
    EXPECT_TRUE(statusGravado().startsWith(QStringLiteral("BLOQUEADO - ")));
}

// Four exchanges go wrong in four ways: a SOAP fault, a look-up reply that is too short, a
// registration reply that is too short, and an address where nobody answers. Each leaves one open
// log row, and the carrier's status is the same as before, both in the table and in the window.
TEST_F(CartaoTest, FailedOrShortExchangesAreLoggedOpenAndLeaveTheCarrierRowAlone)
{
    abre(ComCartao);
    const QString antes = statusGravado();
    // A SOAP fault: logged with its text, then the error goes on to the error window.
    servidor_->on("POST", PamCardCaminho,
                  StandInReply::xml(500, "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                         "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Serviço indisponível"
                                         "</faultstring></soap:Fault></soap:Body></soap:Envelope>"));
    // The handler is called directly, so that the exception arrives at this check and does not
    // pass through a button click. The log row must be there although the error travels on, which
    // means it is written before the error is passed along.
    EXPECT_THROW(t_->Cartao->SpeedButton2Click(), SoapFault);
    EXPECT_EQ(ultimoLog(), QStringLiteral("FindCard|01222333000181|Falha na comunicação|Serviço indisponível|1"));
    // A short reply: logged, told, nothing stored.
    responde({{"mensagem.codigo", "0"}, {"mensagem.descricao", "Consulta parcial"}, {"viagem.cartao.numero", "4111"}});
    // Three pairs came instead of seven. The code "0" alone would look like success, so the number
    // of pairs is checked before the reply is used; the status fields would be missing otherwise.
    EXPECT_EQ(clica(t_->Cartao->SpeedButton2),
              QStringList{QStringLiteral("A resposta da PamCard veio incompleta: 3 campo(s) recebido(s), 7 esperado(s).")});
    EXPECT_EQ(ultimoLog(), QStringLiteral("FindCard|01222333000181|Resposta incompleta|Consulta parcial|1"));
    // A registration needs two pairs, code and description. With the code alone the log row has an
    // empty return message, visible as the two bars side by side in the expected text.
    responde({{"mensagem.codigo", "0"}});
    EXPECT_EQ(clica(t_->Cartao->SpeedButton3),
              QStringList{QStringLiteral("A resposta da PamCard veio incompleta: 1 campo(s) recebido(s), 2 esperado(s).")});
    EXPECT_EQ(ultimoLog(), QStringLiteral("InsertCardFreight|01222333000181|Resposta incompleta||1"));
    // Nothing listening at the address.
    QString fechado;
    {
        // The second server exists just long enough to hand out an address. When the block ends it
        // is destroyed, and its address is then one where nothing listens.
        StandInServer outro;
        fechado = outro.url();
    }
    apontaPara(fechado);
    EXPECT_ANY_THROW(t_->Cartao->SpeedButton2Click());
    // The middle of the row is the system's own error text, which differs between machines, so
    // only the beginning and the closing "|1" are compared.
    EXPECT_TRUE(ultimoLog().startsWith(QStringLiteral("FindCard|01222333000181|Falha na comunicação|"))) << ultimoLog().toStdString();
    EXPECT_TRUE(ultimoLog().endsWith(QStringLiteral("|1")));
    EXPECT_EQ(logs(), 4);
    EXPECT_EQ(statusGravado(), antes);
    // The window shows an unset status as an empty text while the SQL helper writes "-", so the
    // placeholder is translated back before comparing.
    EXPECT_EQ(campo("STATUS").AsString(), antes == QStringLiteral("-") ? QString() : antes);
}

// The registration's keys, as the service's table lists them.
const QStringList ChavesInclusao{
    "viagem.contratante.documento.numero", "viagem.cartao.numero", "viagem.cartao.portador.documento.tipo",
    "viagem.cartao.portador.documento.numero", "viagem.cartao.portador.rg", "viagem.cartao.portador.uf.rg",
    "viagem.cartao.portador.rg.emissor.id", "viagem.cartao.portador.rg.emissao.data", "viagem.cartao.portador.rntrc",
    "viagem.cartao.portador.nome", "viagem.cartao.portador.data.nascimento", "viagem.cartao.portador.nacionalidade.id",
    "viagem.cartao.portador.sexo", "viagem.cartao.portador.endereco.logradouro", "viagem.cartao.portador.endereco.numero",
    "viagem.cartao.portador.endereco.complemento", "viagem.cartao.portador.endereco.bairro",
    "viagem.cartao.portador.endereco.cidade", "viagem.cartao.portador.endereco.uf", "viagem.cartao.portador.endereco.pais",
    "viagem.cartao.portador.endereco.cep", "viagem.cartao.portador.endereco.propriedade.tipo.id",
    "viagem.cartao.portador.endereco.reside.desde", "viagem.cartao.portador.telefone.ddd",
    "viagem.cartao.portador.telefone.numero", "viagem.cartao.portador.celular.operadora.id",
    "viagem.cartao.portador.celular.ddd", "viagem.cartao.portador.celular.numero", "viagem.cartao.empresa.nome",
    "viagem.cartao.empresa.cnpj", "viagem.cartao.empresa.rntrc"};

// "key = value" lines of the log's request text, as a map and in order.
QList<std::pair<QString, QString>> paresDoEnvio(const QString &envio)
{
    QList<std::pair<QString, QString>> pares;
    // Each line ends with a carriage return, and the empty piece after the last one is skipped. A
    // line is cut at its first " = ", whose three characters are left out: "a = b = c" gives the
    // key "a" and the value "b = c". A line with nothing after the separator gives an empty value
    // and still counts as a pair.
    for (const QString &linha : envio.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const qsizetype i = linha.indexOf(QStringLiteral(" = "));
        pares.append({linha.left(i), linha.mid(i + 3)});
    }
    return pares;
}

TEST_F(CartaoTest, TheRegistrationSendsTheStoredHolder28PairsForAPersonAnd31ForAFirm)
{
    // The reply is scripted before the click, and the values come from the carrier's stored row.
    // The test reads the pairs back from the log, since pairs with an empty value are listed there
    // too and the full set of keys can be counted.
    responde({{"mensagem.codigo", "0"}, {"mensagem.descricao", "Cartão incluído"}});
    abre(ComCartao);
    clica(t_->Cartao->SpeedButton3);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("\rmensagem.codigo - 0\rmensagem.descricao - Cartão incluído")});
    // The log's situation is worded here by the application, "Inclusão OK" or "Erro de Inclusão",
    // according to the code; for a look-up it is the card status from the reply.
    EXPECT_EQ(ultimoLog(), QStringLiteral("InsertCardFreight|01222333000181|Inclusão OK|Cartão incluído|0"));
    auto pares = paresDoEnvio(ultimoLog("json_envio"));
    QStringList chaves;
    for (const auto &p : pares)
        chaves << p.first;
    // The first 28 keys describe the contract, the card and its holder. The last three of the list
    // name the carrier's firm and are absent for a natural person. Comparing lists checks the
    // order as well as the presence of the keys.
    EXPECT_EQ(chaves, ChavesInclusao.mid(0, 28));
    // The map is for finding values by key; the order was checked on the list before. at() throws
    // for a key that is missing, so a lost pair fails the test and is not taken for an empty
    // value.
    const std::map<QString, QString> valores(pares.begin(), pares.end());
    // The stored data is reshaped on its way out: the card number loses its blanks, the postal
    // code its punctuation, the registration number is filled to nine digits and the residence
    // date becomes "03/2019". The holder's tax number, by contrast, keeps its dots and dash.
    const std::pair<const char *, const char *> esperados[] = {
        {"viagem.cartao.numero", "4111222233334444"},
        {"viagem.cartao.portador.documento.numero", "390.533.447-05"},
        {"viagem.cartao.portador.rntrc", "001234567"},
        {"viagem.cartao.portador.nome", "ANTÔNIO PEREIRA LIMA"},
        {"viagem.cartao.portador.data.nascimento", "14/02/1980"},
        {"viagem.cartao.portador.endereco.numero", "120"},
        {"viagem.cartao.portador.endereco.complemento", "CASA 2, número 120-A"},
        {"viagem.cartao.portador.endereco.cep", "13035500"},
        {"viagem.cartao.portador.endereco.reside.desde", "03/2019"},
        {"viagem.cartao.portador.telefone.ddd", "019"},
        {"viagem.cartao.portador.telefone.numero", "32339090"},
        // No mobile: the phone stands for it.
        {"viagem.cartao.portador.celular.ddd", "019"},
        {"viagem.cartao.portador.celular.numero", "32339090"},
        {"viagem.cartao.portador.celular.operadora.id", "2"}};
    for (const auto &[chave, v] : esperados)
        EXPECT_EQ(valores.at(QString::fromUtf8(chave)), QString::fromUtf8(v)) << chave;
    // Empty values are listed in the log but not sent.
    EXPECT_FALSE(servidor_->lastRequest().body.contains("viagem.cartao.portador.sexo"));

    // A legal entity: the holder typed on "Portador" and the company's pairs; a refusal code.
    testsupport::execAdmin("UPDATE kavro_ven.transportadora SET portador_nome = 'MARIA DA SILVA', portador_cpf = '111.444.777-35' "
                           "WHERE sequencial_transportadora = 7401");
    // Code "3" is a refusal with a complete reply, so it is logged as an error with the service's
    // own description and left open, unlike the short replies of the previous test.
    responde({{"mensagem.codigo", "3"}, {"mensagem.descricao", "Portador já cadastrado"}});
    abre(Juridica);
    clica(t_->Cartao->SpeedButton3);
    EXPECT_EQ(ultimoLog(), QStringLiteral("InsertCardFreight|01222333000181|Erro de Inclusão|Portador já cadastrado|1"));
    pares = paresDoEnvio(ultimoLog("json_envio"));
    chaves.clear();
    for (const auto &p : pares)
        chaves << p.first;
    // For a firm the entire list is sent: the typed holder appears as the person, and the
    // carrier's own name, tax number and registration number follow in the three company pairs.
    EXPECT_EQ(chaves, ChavesInclusao);
    const std::map<QString, QString> firma(pares.begin(), pares.end());
    EXPECT_EQ(firma.at(QStringLiteral("viagem.cartao.portador.nome")), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(firma.at(QStringLiteral("viagem.cartao.portador.documento.numero")), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(firma.at(QStringLiteral("viagem.cartao.empresa.nome")), QStringLiteral("EXPRESSO CAMPINEIRO TRANSPORTES LTDA"));
    EXPECT_EQ(firma.at(QStringLiteral("viagem.cartao.empresa.cnpj")), QStringLiteral("44.555.666/0001-81"));
    EXPECT_EQ(firma.at(QStringLiteral("viagem.cartao.empresa.rntrc")), QStringLiteral("001234567"));
    // The holder columns are not part of the clean-up in TearDown(), so they are emptied here for
    // the tests that follow.
    testsupport::execAdmin("UPDATE kavro_ven.transportadora SET portador_nome = NULL, portador_cpf = NULL WHERE sequencial_transportadora = 7401");

    // Without a stored RNTRC nothing is sent.
    abre(Fisica);
    // The server still remembers the two registrations made above. They are forgotten first, so
    // that the empty list at the end speaks for this carrier alone.
    servidor_->clearRequests();
    EXPECT_EQ(clica(t_->Cartao->SpeedButton3),
              QStringList{QStringLiteral("Verifique o RNTRC está preenchido na aba Conhecimento de Transporte.")});
    EXPECT_TRUE(servidor_->requests().isEmpty());
}

} // namespace
