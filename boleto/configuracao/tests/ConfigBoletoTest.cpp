/*
 * Exercises the configuration rules directly and the windows through their controls, against a
 * test database holding type 68801 of bank 341 with five lines and type 68802 with none. Modal
 * windows are driven from a callback that runs while each is shown: it types, clicks and records
 * values, and the checks after the modal call compare these and the stored rows with what is
 * expected. The work is committed, so TearDown removes the rows by key, counting on new keys being
 * above 68900.
 */
#include "boleto/configuracao/ConfigBoleto.h"
#include "boleto/configuracao/U_Config_Boleto.h"
#include "boleto/configuracao/U_Copia_Config_Boleto.h"
#include "boleto/configuracao/U_TipoCodBar.h"

#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

namespace {

class ConfigBoletoTest : public testsupport::DataBaseTest
{
protected:
    void TearDown() override
    {
        // The fixture types 68801 and 68802 lie below the limit and stay; lines are deleted before
        // the types they refer to.
        testsupport::execAdmin("DELETE FROM kavro_fin.config_boleto WHERE sequencial_config_boleto > 68900");
        testsupport::execAdmin("DELETE FROM kavro_fin.tipo_codbar WHERE id_tipo_codbar > 68900");
        DataBaseTest::TearDown();
    }

    // A window shown again over its owner is made the active one, as the
    // user's click would, so its fields take the focus.
    static void ativa(Form *w)
    {
        // Activation may take effect only after events are processed, so they are pumped until it
        // does; after 100 rounds the loop gives up instead of hanging the test.
        for (int i = 0; i < 100 && !w->isActiveWindow(); ++i) {
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // Replaces the field's text by key presses and then moves the focus to proximo, since the exit
    // handlers run on leaving the field. Deleting first keeps text from an earlier show, such as
    // 999 before 237, from mixing with the new one.
    static void digita(QLineEdit *e, const QString &texto, QWidget *proximo)
    {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        proximo->setFocus(Qt::TabFocusReason);
    }
};

TEST_F(ConfigBoletoTest, OrderOfANewLineFollowsTheLinesOfItsTypeAndKind)
{
    EXPECT_EQ(ProximaOrdemConfigBoleto(Variant(68801), 0), 5); // bar-code lines 1 to 4
    EXPECT_EQ(ProximaOrdemConfigBoleto(Variant(68801), 1), 2); // one digitable-line line
    EXPECT_EQ(ProximaOrdemConfigBoleto(Variant(68802), 0), 1); // a type without lines
}

TEST_F(ConfigBoletoTest, FieldNamesAreColumnsOfThePaymentModalityAsTheCatalogueSpellsThem)
{
    // The entry with quotes would change the condition if it were pasted into the statement; bound
    // to :COLUMN_NAME it is one long name that no column has.
    const struct {
        const char *nome;
        bool valido;
    } casos[] = {
        {"CODIGO_BARRA_BOLETO", true},
        {"NOSSO_NUMERO", true},
        {"codigo_barra_boleto", false}, // only the upper-case name is in the catalogue
        {"NAO_EXISTE", false},
        {"SEQUENCIAL_TITULO_PAGAR' OR '1'='1", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeCampoModalidadeValido(QString::fromUtf8(c.nome)), c.valido) << c.nome;
}

TEST_F(ConfigBoletoTest, ACopyToTheSameBankIsASecondTypeThatIsNeverTheDefault)
{
    db->StartTransaction();
    const Variant novo = CopiaTipoCodBar(*db, Variant(68801), Variant(341));
    db->Commit();
    ASSERT_FALSE(novo.isNull());
    const QString id = novo.toString();
    // The trailing 0 is CODIGO_BARRA_PADRAO, which the copy writes as a constant whatever the
    // origin has.
    EXPECT_EQ(valor("SELECT codigo_banco || ' ' || descricao || ' ' || codigo_barra_padrao FROM kavro_fin.tipo_codbar "
                    "WHERE id_tipo_codbar = " + id),
              "341 Boleto bancário 0");
    // Every line, with its order, column, position, size and kind, on the destination bank.
    const QString linhas = "SELECT string_agg(ordem || ':' || nome_campo || ':' || posicao || ':' || tamanho || ':' || "
                           "tipo, ',' ORDER BY tipo, ordem) FROM kavro_fin.config_boleto WHERE id_tipo_codbar = ";
    // Each type's lines are folded into one text in the same order, so a missing, extra or altered
    // line shows up as a difference.
    EXPECT_EQ(valor(linhas + id), valor(linhas + "68801"));
    // Five is the four bar-code lines and the one digitable line of type 68801.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.config_boleto WHERE id_tipo_codbar = " + id +
                    " AND codigo_banco = 341"),
              "5");
    // A type that does not exist copies nothing.
    db->StartTransaction();
    EXPECT_TRUE(CopiaTipoCodBar(*db, Variant(1), Variant(237)).isNull());
    db->Commit();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.tipo_codbar WHERE codigo_banco = 237 AND id_tipo_codbar > 68900"), "0");
}

// The bank detail window's types of bank 341, as it drives the type window.
class TiposDoBanco : public Query
{
public:
    TiposDoBanco() : Query(QStringLiteral("Data_Base"))
    {
        SQL.SetText(QStringLiteral("SELECT id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao "
                                   "FROM kavro_fin.tipo_codbar WHERE codigo_banco = 341 ORDER BY id_tipo_codbar"));
        ComandosDaTabela(TabelaGravada{"KAVRO_FIN.TIPO_CODBAR",
                                       {"ID_TIPO_CODBAR"},
                                       {{"CODIGO_BANCO"}, {"DESCRICAO"}, {"CODIGO_BARRA_PADRAO"}}})
            .Aplica(upd);
        SetUpdateObject(&upd);
        SetCachedUpdates(true);
        // A new type gets its key on insertion, so the window can look for its lines by that key
        // before the type is saved.
        OnNewRecord += [](DataSet &d) {
            d.FieldByName(QStringLiteral("ID_TIPO_CODBAR"))
                .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TIPO_CODBAR")));
            d.FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(341);
            d.FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).SetAsInteger(0);
        };
        Open();
    }
    UpdateSQL upd;
};

TEST_F(ConfigBoletoTest, ALineAddedToANewTypeGetsOrderOneAndTheGridComesBackToTheCurrentLine)
{
    TiposDoBanco tipos;
    auto *F = Form::CreateForm<TF_TipoCodBar>(nullptr);
    TF_Config_Boleto *L = F->F_Config_Boleto;
    QStringList ordens;
    int linhasNaGrade = -1;
    // The callback is entered again for the line window while the type window's click is still
    // running, so the test on w separates the two levels.
    janela = [&](Form *w) {
        if (w == L) {
            ativa(L);
            ordens << L->DBEdit1->Text();
            // A lower-case name is refused on saving; the window stays open.
            digita(L->DBEdit2, QStringLiteral("nosso_numero"), L->DBEdit4);
            // Grava is called directly so that its Abort can be caught here; the line stays in
            // insertion, which the filled description below depends on.
            EXPECT_THROW(L->Grava(), Abort);
            digita(L->DBEdit2, QStringLiteral("NOSSO_NUMERO"), L->DBEdit4);
            // A valid name becomes the empty description of a new line.
            EXPECT_EQ(L->DBEdit3->Text(), "NOSSO_NUMERO");
            digita(L->DBEdit4, QStringLiteral("23"), L->DBEdit5);
            digita(L->DBEdit5, QStringLiteral("8"), L->DBEdit1);
            L->B_Grava->Click();
            return ModalResult::None;
        }
        EXPECT_EQ(w, F);
        digita(F->DBEdit_Descricao, QStringLiteral("Boleto de outro layout"), F->Chk_Padrao);
        F->bt_Adiciona->Click();
        F->bt_Adiciona->Click();
        linhasNaGrade = F->Q_Config_Boleto->RecordCount();
        // The first line is made current; adding another brings the grid back to it.
        F->Q_Config_Boleto->First();
        // The key identifies the line across the reopening that follows the third addition.
        const QString primeira = F->Q_Config_Boleto->FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO")).AsString();
        F->bt_Adiciona->Click();
        EXPECT_EQ(F->Q_Config_Boleto->FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO")).AsString(), primeira);
        F->B_Grava->Click();
        return ModalResult::None;
    };
    F->NovoRegistro(&tipos);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Each of the three lines gives two messages, one on leaving the field with the lower-case
    // name and one from the refused save: 3 x 2 = 6.
    EXPECT_EQ(mensagens.count(QStringLiteral("Nome de Campo Inválido!")), 6) << mensagens.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(linhasNaGrade, 2);
    // The last item is the bank code, where '-' stands for null: a line added in the window is
    // given no bank, unlike a copied one.
    EXPECT_EQ(valor("SELECT string_agg(c.ordem || ':' || c.nome_campo || ':' || c.descricao || ':' || c.posicao || "
                    "':' || c.tamanho || ':' || c.tipo || ':' || COALESCE(c.codigo_banco::text, '-'), ',' ORDER BY "
                    "c.ordem) FROM kavro_fin.config_boleto c JOIN kavro_fin.tipo_codbar t USING (id_tipo_codbar) "
                    "WHERE t.descricao = 'Boleto de outro layout'"),
              "1:NOSSO_NUMERO:NOSSO_NUMERO:23:8:0:-,2:NOSSO_NUMERO:NOSSO_NUMERO:23:8:0:-,"
              "3:NOSSO_NUMERO:NOSSO_NUMERO:23:8:0:-");
    F->Free();
}

TEST_F(ConfigBoletoTest, TheCopyWindowRefusesAnUnknownBankAndCopiesToAKnownOne)
{
    auto *C = Form::CreateForm<TF_Copia_Config_Boleto>(nullptr);
    C->codigoBancoOrigem = 341;
    C->idTipoCodBarOrigem = 68801;
    QString destino;
    QString nomeMostrado;
    janela = [&](Form *w) {
        EXPECT_EQ(w, C);
        digita(C->edtBanco, destino, C->b_banco);
        C->edtBancoExit(C->edtBanco);
        nomeMostrado = C->L_NomeBancoDestino->Caption();
        C->B_OK->Click();
        return ModalResult::None;
    };
    destino = QStringLiteral("999");
    C->ShowModal();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], "Banco Destino informado (999) não encontrado !\nInforme um Banco válido!");
    // Abort ended the handler, yet the window is closed, because the base's OK ran during the
    // unwinding.
    EXPECT_FALSE(C->Visible());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.tipo_codbar WHERE id_tipo_codbar > 68900"), "0");

    mensagens.clear();
    destino = QStringLiteral("237");
    C->ShowModal();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(nomeMostrado, "Banco Bradesco S.A.");
    // The expected text is the origin's description, the default flag 0 and the five lines counted
    // on bank 237.
    EXPECT_EQ(valor("SELECT descricao || ' ' || codigo_barra_padrao || ' ' || (SELECT COUNT(*) FROM "
                    "kavro_fin.config_boleto c WHERE c.id_tipo_codbar = t.id_tipo_codbar AND c.codigo_banco = 237) "
                    "FROM kavro_fin.tipo_codbar t WHERE codigo_banco = 237 AND t.id_tipo_codbar > 68900"),
              "Boleto bancário 0 5");
    // Neither path may leave a transaction open: the unknown bank stops before one starts, and the
    // copy ends in a commit.
    EXPECT_FALSE(db->InTransaction());
    C->Free();
}

TEST_F(ConfigBoletoTest, DeletingALineAsksFirstAndPutsTheTypeBackIntoEditing)
{
    // Key 68950 lies above the limit TearDown deletes from, and type 68802 has no other line.
    testsupport::execAdmin("INSERT INTO kavro_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, ordem, "
                           "descricao, nome_campo, posicao, tamanho, tipo) VALUES (68950, 68802, 1, 'Valor', "
                           "'VALOR_DOCUMENTO', 10, 10, 0)");
    TiposDoBanco tipos;
    // The window edits the current row, so the type that owns the line is made current first.
    ASSERT_TRUE(tipos.Locate(QStringLiteral("ID_TIPO_CODBAR"), Variant(68802)));
    auto *F = Form::CreateForm<TF_TipoCodBar>(nullptr);
    QStringList perguntas;
    int linhasAntes = -1, linhasDepois = -1;
    DataSetState estado = DataSetState::Inactive;
    // The hook receives both the type window and the question raised inside it; the question is of
    // the Message kind and is answered Yes.
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            perguntas << r.text;
            return ModalResult::Yes;
        }
        linhasAntes = F->Q_Config_Boleto->RecordCount();
        F->bt_Excluir->Click();
        linhasDepois = F->Q_Config_Boleto->RecordCount();
        // Read while the window is still open, before Cancel is returned.
        estado = F->MainTable->State();
        return ModalResult::Cancel;
    });
    F->AlteraRegistro(&tipos);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(perguntas.value(0), "Deseja excluir registro?");
    EXPECT_EQ(linhasAntes, 1);
    EXPECT_EQ(linhasDepois, 0);
    EXPECT_EQ(estado, DataSetState::Edit);
    // The window was left with Cancel, so the missing row shows that the deletion was written by
    // itself, without the type being saved.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.config_boleto WHERE sequencial_config_boleto = 68950"), "0");
    F->Free();
}

} // namespace
