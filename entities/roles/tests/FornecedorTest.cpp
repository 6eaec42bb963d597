/*
 * Drives the supplier window, its detail windows and two rule functions against the demo data, as
 * a user would: columns are written, the click and exit handlers are called directly, and the
 * results are read back from the data sets and by SQL. The tests share state of the fixture:
 * mensagens collects what was shown, resposta and motivos supply the answers, and janela is the
 * callback that plays the part of the user in a window opened by the code under test. That
 * callback must be set before the command that opens the window. Changes made through execAdmin
 * outlive a test, so desfaz or the test itself has to put them back.
 */
#include "entities/roles/RegrasFornecedor.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"
#include "entities/roles/ContasEmpresaFornecedor.h"
#include "entities/roles/FornecimentoFornecedor.h"
#include "entities/roles/JanelasFornecimento.h"
#include "entities/roles/U_Entidade2_FornecedorArmazemDetalhe.h"
#include "entities/roles/U_Entidade2_Fornecedor_ContasBancarias.h"
#include "entities/roles/U_Entidade2_Fornecedor_Ocorrencia.h"
#include "entities/roles/tests/JanelaPapelTest.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>

namespace {

// Demo: Paulista Grãos (supplier 7051, paid by deposit); Armazéns do Vale
// (7151) has no supplier row; the carrier 7054 is an inactive entity.
constexpr int Paulista = 7051;
constexpr int SemFornecedor = 7151;
constexpr int Inativa = 7054;
// The id_tipo_entidade of the role link that the first save of a supplier must create once.
constexpr int TipoFornecedor = 103;

// Adds to the role window fixture the search windows the supplier window relies on, the clean-up
// of committed rows, and short helpers to write a column, save, and read back. campo reads the
// window's own row, which may not be saved yet, while gravado reads the table.
class FornecedorTest : public JanelaPapelTest<TF_Entidade2_Fornecedor>
{
protected:
    void SetUp() override
    {
        JanelaPapelTest::SetUp();
        // The search windows live in global pointers that the windows under test use, so they must
        // exist before a test opens anything.
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    }
    void desfaz() override
    {
        // An empty registration takes the supplier window out of the role again, so what this
        // fixture's tests registered does not reach others.
        RegistraJanelaPapel(PapelEntidade::Fornecedor, {});
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal->Free();
        TF_PesquisaGlobal = nullptr;
        TF_PesquisaGlobal5 = nullptr;
        // What the bank-account window's own saves committed.
        testsupport::execAdmin("DELETE FROM kavro_fin.conta_corrente_entidade WHERE id_conta_corrente_entidade NOT IN (1, 2, 7621, 7622)");
        // The test of new suppliers sets this code to 5860 as well; left there, the tax default of
        // later tests would change.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55");
        // Row 7621 is the demo occurrence; what remains beside it was added by a test.
        testsupport::execAdmin("DELETE FROM kavro_mat.ocorrencia_fornecedor WHERE id_ocorrencia_fornecedor <> 7621");
        testsupport::execAdmin("DELETE FROM kavro_mat.armazem WHERE id_armazem <> 7621");
        // The warehouse test starts by expecting its page to be hidden, which holds for this value
        // but not for the 'Agri' that the tests put in.
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'Agronegócio' WHERE codigo_empresa = 1");
    }
    // The supplier's windows ask some questions on information boxes.
    bool pergunta(const ModalRequest &r) const override { return r.buttons & mbYes; }
    // The supplier window keeps itself in F_Entidade2_Fornecedor; a test
    // may open another one after abre.
    Form *aberta() override { return F_Entidade2_Fornecedor; }

    // Writes one column as the bound control would. Edit is called only when the row is not being
    // edited yet, so several writes in a row build up one pending change; on an empty table the
    // same call leads to the Insert state.
    static void escreve(TF_Entidade2_Fornecedor *f, const char *coluna, const QString &v)
    {
        if (!f->Editando())
            f->qryFornecedor->Edit();
        f->qryFornecedor->FieldByName(QLatin1String(coluna)).SetAsString(v);
    }
    static QString campo(TF_Entidade2_Fornecedor *f, const char *coluna)
    {
        return f->qryFornecedor->FieldByName(QLatin1String(coluna)).AsString();
    }
    // Saves; the last message shown when refused (empty when saved).
    QString grava(TF_Entidade2_Fornecedor *f)
    {
        // Cleared first, so that a message from an earlier step cannot be taken for this save's
        // refusal.
        mensagens.clear();
        try {
            f->GravaDados();
            return {};
        } catch (const Abort &) {
            // With no message the index is -1, which is out of range, so value gives the "(sem
            // mensagem)" text. A silent refusal therefore differs from a successful save, which
            // gives an empty string. Exceptions other than Abort are not caught and fail the test.
            return mensagens.value(mensagens.size() - 1, QStringLiteral("(sem mensagem)"));
        }
    }
    // The first argument goes into the SELECT as it is, so callers may pass an expression such as
    // coalesce(chave_pix, '') as well as a column name.
    QString gravado(const QString &coluna, int entidade = Paulista)
    {
        return valor(QStringLiteral("SELECT %1 FROM kavro_mat.fornecedor WHERE id_entidade = %2").arg(coluna).arg(entidade));
    }
};

TEST(RegrasFornecedor, PixKeyForms)
{
    // Type 03 takes 11 or 14 digits, so 12 digits are refused, and so is a 10-digit key padded
    // with spaces to 12 characters. Type 01 takes "+55" and 11 more digits; one digit less is
    // refused. For type 02 an "@" is enough, and type 04 accepts both texts tried here.
    const struct {
        const char *tipo, *chave;
        const char *recusa; // start of the message, or none
    } casos[] = {
        {"03", "12345678909", nullptr},       {"03", "12345678000190", nullptr},
        {"03", "123456789012", "Padrão tipo chave CPF/CNPJ"}, {"03", " 1234567890 ", "Padrão tipo chave CPF/CNPJ"},
        {"01", "+5511987654321", nullptr},    {"01", "+551198765432", "Padrão tipo chave Telefone"},
        {"02", "compras@aurora.com.br", nullptr}, {"02", "@", nullptr},
        {"02", "compras.aurora.com.br", "Padrão tipo chave E-mail"},
        {"04", "x", nullptr},                 {"04", "3f1c-99aa-chave-aleatoria", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.chave);
        const auto recusa = RecusaChavePix(QLatin1String(c.tipo), QString::fromUtf8(c.chave));
        // This already fails the case when only one side has a refusal; the text is compared just
        // when both have one.
        EXPECT_EQ(recusa.has_value(), c.recusa != nullptr);
        if (recusa && c.recusa)
            EXPECT_TRUE(recusa->startsWith(QString::fromUtf8(c.recusa))) << recusa->toStdString();
    }
}

TEST(RegrasFornecedor, ReceivingFormsClearTheModelsTheyDoNotUse)
{
    // True means that the model is cleared. Form "0" keeps the file model, "1" and "4" keep the
    // label model, and the empty form, "2" and "3" keep neither.
    const struct {
        const char *forma;
        bool arquivo, etiqueta;
    } casos[] = {{"", true, true}, {"0", false, true}, {"1", true, false}, {"2", true, true}, {"3", true, true}, {"4", true, false}};
    for (const auto &c : casos) {
        const ModelosRecepcao m = ModelosNaoUsados(QLatin1String(c.forma));
        EXPECT_EQ(m.LimpaArquivo, c.arquivo) << c.forma;
        EXPECT_EQ(m.LimpaEtiqueta, c.etiqueta) << c.forma;
    }
    // A null string stands for a supplier with no form chosen yet, and still has a description.
    EXPECT_EQ(DescricaoFormaRecepcao(QString()), "Sem Regra Definida");
    EXPECT_EQ(DescricaoFormaRecepcao(QStringLiteral("4")), "Gerar Etiquetas Automaticamente usando dados do arquivo");
}

TEST_F(FornecedorTest, ANewSupplierTakesTheDefaultsTheEntitysCodeAndOneRoleLink)
{
    // Both passes use the same entity, so the second one also relies on fecha having left no
    // supplier row behind. Only SUJEITO_RETENCAO_IVA depends on the country: "1" for 5860 and "0"
    // for 55.
    for (const int pais : {55, 5860}) {
        SCOPED_TRACE(pais);
        // The code is changed before the window is opened, so the window's defaults are worked out
        // with it.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = " + std::to_string(pais));
        TF_Entidade2_Fornecedor *f = abre(SemFornecedor);
        EXPECT_EQ(f->Caption(), "Fornecedor");
        EXPECT_TRUE(f->qryFornecedor->IsEmpty());
        EXPECT_FALSE(f->B_Grava->Enabled());
        // This first write is what starts the new row: the table goes from empty to Insert, the
        // defaults are filled in and the save button comes on.
        escreve(f, "NOME_VENDEDOR", QStringLiteral("CARLOS"));
        EXPECT_EQ(f->qryFornecedor->State(), DataSetState::Insert);
        EXPECT_TRUE(f->B_Grava->Enabled());
        EXPECT_EQ(campo(f, "CONTA"), "2.1.76.01");
        EXPECT_EQ(campo(f, "DESCRICAO_CONTA"), "FORNECEDORES NACIONAIS");
        EXPECT_EQ(campo(f, "SUJEITO_RETENCAO_IVA"), pais == 5860 ? "1" : "0");
        EXPECT_EQ(grava(f), QString());
        // A new supplier takes the entity's own id, 7151, as its code.
        EXPECT_EQ(gravado("codigo_fornecedor", SemFornecedor), "7151");
        // The columns are joined into one string, so a single comparison covers them all. In SQL a
        // null part would make the whole result null, so the match also shows that each of them
        // was filled. The closing 762 is the code of account 2.1.76.01.
        EXPECT_EQ(gravado("razao_social || '|' || cgc || '|' || forma_lancamento || tipo_fornecedor || situacao || "
                          "forma_envio_cotacao || forma_calculo_difal || balanco_atual || codigo_conta_contabil",
                          SemFornecedor),
                  "ARMAZÉNS DO VALE LTDA|44.555.666/0001-81|BMAWUB762");
        EXPECT_EQ(gravado("sujeito_retencao_iva", SemFornecedor), pais == 5860 ? "1" : "0");
        // A second save adds no second link.
        escreve(f, "NOME_VENDEDOR", QStringLiteral("CARLOS ALBERTO"));
        EXPECT_EQ(grava(f), QString());
        // Two saves have run by now, so a count of 1 shows that the link was created by the first
        // and not repeated by the second.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = %1 "
                                       "AND id_tipo_entidade = %2")
                            .arg(SemFornecedor)
                            .arg(TipoFornecedor)),
                  "1");
        EXPECT_EQ(gravado("nome_vendedor", SemFornecedor), "CARLOS ALBERTO");
        fecha();
    }
}

TEST_F(FornecedorTest, PaymentFormsAndPixKeysAtTheSave)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    EXPECT_EQ(campo(f, "CONTA_CORRENTE_FORNECEDOR"), "998877");
    // The bank's name is read from its table rather than written out, so the check holds whatever
    // the demo data calls bank 237.
    EXPECT_EQ(campo(f, "DESCRICAO_BANCO"), valor(QStringLiteral("SELECT nome FROM kavro_fin.banco WHERE codigo_banco = 237")));
    // Form D needs a branch, B needs nothing more, and P needs a key type, then a key, then a key
    // that fits its type. A null recusa means that the save must go through.
    const struct {
        const char *forma, *agencia, *tipo, *chave;
        const char *recusa;
    } casos[] = {
        {"D", "", "", "", "Atenção! É obrigatório informar a Agência! Por favor, verifique!!"},
        {"D", "1234", "", "", nullptr},
        {"B", "", "", "", nullptr},
        {"P", "", "", "", "Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!"},
        {"P", "", "03", "", "Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!"},
        {"P", "", "03", "123456789012", "Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!"},
        {"P", "", "01", "+551199887766", "Padrão tipo chave Telefone está incorreto! Por favor, verifique!"},
        {"P", "", "01", "+5511998877665", nullptr},
        {"P", "", "04", "a", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " " + c.tipo + " " + c.chave);
        // All four columns are written in each case, so nothing from the case before can decide
        // the result.
        escreve(f, "FORMA_LANCAMENTO", QLatin1String(c.forma));
        escreve(f, "CODIGO_AGENCIA", QLatin1String(c.agencia));
        escreve(f, "TIPO_CHAVE", QLatin1String(c.tipo));
        escreve(f, "CHAVE_PIX", QLatin1String(c.chave));
        EXPECT_EQ(grava(f), c.recusa ? QString::fromUtf8(c.recusa) : QString());
        if (c.recusa) {
            // A refused save leaves the row in edit with its values, so the user can correct it,
            // and the next case goes on from that same pending row.
            EXPECT_EQ(f->qryFornecedor->State(), DataSetState::Edit);
        } else {
            EXPECT_EQ(gravado("forma_lancamento"), QLatin1String(c.forma));
            // The coalesce makes a key stored as null equal to the empty text of the cases without
            // a key.
            EXPECT_EQ(gravado("coalesce(chave_pix, '')"), QLatin1String(c.chave));
        }
    }
    // A refused check moved to its page.
    escreve(f, "FORMA_LANCAMENTO", QStringLiteral("D"));
    escreve(f, "CODIGO_AGENCIA", QString());
    // Another page is chosen first, so ending on TabInformacoes can only come from the refused
    // save.
    f->PageControl1->SetActivePage(f->TabFiscal);
    grava(f);
    EXPECT_EQ(f->PageControl1->ActivePage(), f->TabInformacoes);
}

TEST_F(FornecedorTest, TheAccountMustBeAnActiveLastLevelAccount)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    // The codigo column is what the table must hold after an accepted save; null there means the
    // save is refused and the table is not looked at. The empty account comes last on purpose: 762
    // has just been stored, so the case shows that blanking the account blanks its code too.
    const struct {
        const char *conta;
        const char *recusa;
        const char *codigo;
    } casos[] = {
        {"2.1.76", "Conta Contábil não cadastrada!", nullptr}, // a parent account only
        {"9.9.99", "Conta Contábil não cadastrada!", nullptr},
        {"2.1.76.02", "Conta Contábil informada está desativada!", nullptr},
        {"2.1.76.01", nullptr, "762"},
        {"", nullptr, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conta);
        escreve(f, "CONTA", QLatin1String(c.conta));
        EXPECT_EQ(grava(f), c.recusa ? QString::fromUtf8(c.recusa) : QString());
        if (c.codigo)
            EXPECT_EQ(gravado("coalesce(codigo_conta_contabil::text, '')"), QLatin1String(c.codigo));
    }
}

TEST_F(FornecedorTest, SanitaryBodyAndReceivingModels)
{
    // A raw-material supplier with an inspection number stored without a
    // body shows and writes back 'SIF'.
    abre(Paulista)->Free();
    // The update below runs on the test's own connection, so it must be inside a transaction or it
    // would stay in the demo data. The assertion stops the test before that can happen.
    ASSERT_TRUE(db->InTransaction()); // rolled back by TearDown
    db->ExecuteDirect(QStringLiteral("UPDATE kavro_mat.fornecedor SET tipo_fornecedor = 'P', sif = '1234', "
                                     "orgao_sanitario = NULL WHERE codigo_fornecedor = 7051"));
    // A second window is created because the row was changed after the first one had read it.
    auto *f = Form::CreateForm<TF_Entidade2_Fornecedor>(nullptr);
    f->Show();
    EXPECT_EQ(campo(f, "ORGAO_SANITARIO"), "SIF");
    EXPECT_TRUE(f->DBEdit_SIF->isEnabled());
    // Some other column has to change for the save to write the row; the body shown as 'SIF' then
    // goes into the table with it, although nobody typed it.
    escreve(f, "NOME_VENDEDOR", QStringLiteral("X"));
    EXPECT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("orgao_sanitario"), "SIF");
    // No body for a raw-material supplier with a number: refused on its page.
    escreve(f, "ORGAO_SANITARIO", QString());
    EXPECT_EQ(grava(f), "Atenção! Órgão Sanitário deve ser informado! Por favor, verifique!!");
    EXPECT_EQ(f->PageControl1->ActivePage(), f->TabRecebimento);
    // The number cleared: the body goes with it.
    escreve(f, "ORGAO_SANITARIO", QStringLiteral("SIE"));
    // The body is filled in when the number is cleared, so the null read back shows that the save
    // removed it.
    escreve(f, "SIF", QString());
    EXPECT_EQ(grava(f), QString());
    EXPECT_EQ(gravado("coalesce(orgao_sanitario, 'nulo')"), "nulo");
    // A material supplier: the sanitary fields are off.
    escreve(f, "TIPO_FORNECEDOR", QStringLiteral("M"));
    // Writing the column does not click the radio group, so its handler is called by hand to
    // switch the sanitary fields.
    f->rgTipoFornecedorClick(nullptr);
    EXPECT_FALSE(f->DBEdit_SIF->isEnabled());

    // Receiving forms: '0' needs the file model, '1' the label model.
    escreve(f, "FORMA_RECEPCAO_PROD_MAT", QStringLiteral("0"));
    EXPECT_EQ(grava(f), "Campo Modelo Arquivo é obrigatório preenchimento!\r\nFoi selecionada a Forma Recepção "
                        "Produtos/Materiais \"Recepcionar pela Etiqueta do Fornecedor usando dados do arquivo\"!");
    escreve(f, "ID_LAYOUT_ARQUIVO_EXP_REC", QStringLiteral("7612"));
    EXPECT_THROW(f->DBEdit_ModeloArquivoExit(nullptr), Abort); // inactive
    // The refused exit also empties the field, so an unusable model cannot stay in the row and be
    // saved later.
    EXPECT_TRUE(f->qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC")).IsNull());
    escreve(f, "ID_LAYOUT_ARQUIVO_EXP_REC", QStringLiteral("7613"));
    EXPECT_THROW(f->DBEdit_ModeloArquivoExit(nullptr), Abort); // not a receiving layout
    // Both bad models end in the same Abort; the message is what tells that 7613 was refused for
    // its kind and not for being inactive.
    EXPECT_TRUE(mensagens.last().contains(QStringLiteral("não é do Tipo \"Recepção\"")));
    escreve(f, "ID_LAYOUT_ARQUIVO_EXP_REC", QStringLiteral("7611"));
    f->DBEdit_ModeloArquivoExit(nullptr);
    EXPECT_EQ(campo(f, "DESCRICAO_MODELO_ARQUIVO"), "RECEPÇÃO ARQUIVO GRÃOS");
    // A label model is put in just so that the change handler has something to clear. The file
    // model from the step above must survive the same call.
    escreve(f, "ID_LAYOUT_ETIQUETA_TERCEIROS", QStringLiteral("7611"));
    f->cbFormaRecepcaoChange(nullptr); // '0' keeps the file model, clears the label
    EXPECT_EQ(campo(f, "ID_LAYOUT_ARQUIVO_EXP_REC"), "7611");
    EXPECT_TRUE(f->qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ETIQUETA_TERCEIROS")).IsNull());
    EXPECT_EQ(grava(f), QString());
    escreve(f, "FORMA_RECEPCAO_PROD_MAT", QStringLiteral("4"));
    f->cbFormaRecepcaoChange(nullptr); // '4' clears the file model chosen before
    // The id and the description shown beside it must go together, or the window would name a
    // model that the row no longer has.
    EXPECT_TRUE(f->qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC")).IsNull());
    EXPECT_TRUE(campo(f, "DESCRICAO_MODELO_ARQUIVO").isEmpty());
}

TEST_F(FornecedorTest, BlockingAndUnblockingAddHistoryRows)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    EXPECT_EQ(f->b_bloquear->Caption(), "&Bloquear Compra");
    // No reason has been queued in motivos yet, so the question for it counts as cancelled: the
    // history stays empty and the caption does not change.
    f->b_bloquearClick(nullptr); // cancelled: nothing
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_mat.historico_bloqueio_fornecedor WHERE codigo_fornecedor = 7051")), "0");
    // One answer for each of the next two clicks: the block gets a text, the unblock an empty one.
    // The empty answer still goes through, unlike the cancelled question above.
    motivos << QStringLiteral("Atraso nas entregas") << QString();
    f->b_bloquearClick(nullptr);
    EXPECT_EQ(f->b_bloquear->Caption(), "Des&bloquear Compra");
    EXPECT_EQ(gravado("bloqueado"), "1");
    // The same button blocks and unblocks, depending on the supplier's present state; its caption
    // follows that state.
    f->b_bloquearClick(nullptr);
    EXPECT_EQ(f->b_bloquear->Caption(), "&Bloquear Compra");
    // Each history row becomes type, reason, "has a user" and "has a date", in order of entry. The
    // coalesce matters for the D row: a null reason would turn its whole text into null, and
    // string_agg would leave the row out.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(tipo || ':' || coalesce(motivo, '') || ':' || "
                                   "(usuario <> '')::text || ':' || (data IS NOT NULL)::text, ',' "
                                   "ORDER BY sequencial_historico_bloqueio) "
                                   "FROM kavro_mat.historico_bloqueio_fornecedor WHERE codigo_fornecedor = 7051")),
              "B:Atraso nas entregas:true:true,D::true:true");
    // The history list in the window has to be read again after each change, which the count of 2
    // shows without reopening the window.
    EXPECT_EQ(f->Q_HistoricoBloqueio->RecordCount(), 2);
    EXPECT_EQ(gravado("bloqueado"), "0");
}

TEST_F(FornecedorTest, ReadOnlyForAnInactiveEntityAndInTheViewingMode)
{
    TF_Entidade2_Fornecedor *f = abre(Inativa);
    // A field counts as locked when it is disabled or read-only, so the check does not depend on
    // which of the two the window uses.
    EXPECT_FALSE(f->DBEdit_Vendedor->isEnabled() && !f->DBEdit_Vendedor->ReadOnly());
    EXPECT_FALSE(f->b_bloquear->Enabled());
    EXPECT_TRUE(f->B_Sair->Enabled());
    f->Free();
    // Opening and freeing the window leaves the entity window on an active supplier, so the locks
    // seen next come from the viewing mode and not from the entity.
    abre(Paulista)->Free();
    auto *v = Form::CreateForm<TF_Entidade2_Fornecedor>(nullptr);
    // The flag has to be set between creating and showing, which is why the window is built by
    // hand here instead of with abre.
    v->SomenteConsulta = true;
    v->Show();
    EXPECT_FALSE(v->DBEdit_Vendedor->isEnabled() && !v->DBEdit_Vendedor->ReadOnly());
    EXPECT_FALSE(v->b_bloquear->Enabled());
    EXPECT_FALSE(v->DBEdit_SIF->isEnabled());
}

TEST_F(FornecedorTest, EntityWindowOpensTheSupplierWindowAndPicture)
{
    // The supplier window is freed, but the entity window stays on Paulista; its own button has to
    // open a new supplier window below.
    abre(Paulista)->Free();
    bool aberta = false;
    janela = [&](Form *w) {
        auto *f = qobject_cast<TF_Entidade2_Fornecedor *>(w);
        // The flag is checked after the click, since the checks inside the callback would pass
        // unnoticed if no window were opened at all.
        aberta = f != nullptr;
        if (f) {
            // This supplier is a company with a CNPJ, so the panel for natural persons must be
            // hidden.
            EXPECT_EQ(f->pnlPessoaFisica->isVisibleTo(f), false);
            const QImage figura = testsupport::windowPicture(f, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("fornecedor"));
            EXPECT_FALSE(figura.isNull());
        }
        return ModalResult::Cancel;
    };
    // The edit button works on the role marked in the entity window, so the role is marked first.
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Fornecedor);
    F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
    EXPECT_TRUE(aberta);
}

TEST_F(FornecedorTest, BankAccountsOfTheEntityAndOfAFavouredSupplier)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    // Active accounts first, the inactive one in italics.
    DataSet *contas = f->Q_ContaCorrenteEntidade;
    ASSERT_EQ(contas->RecordCount(), 2);
    EXPECT_EQ(f->DBGrid4->Model()->data(f->DBGrid4->Model()->index(0, 0)).toString(), "237");
    // No font means that the row keeps the grid's own; only the inactive account in the second row
    // gets one, in italics.
    EXPECT_FALSE(f->DBGrid4->OnRowFont(0).has_value());
    ASSERT_TRUE(f->DBGrid4->OnRowFont(1).has_value());
    EXPECT_TRUE(f->DBGrid4->OnRowFont(1)->italic());

    // The callback adds what it sees to this list, and the list is compared in one piece after the
    // click returns.
    QStringList vistos;
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_ContasBancarias *>(w);
        if (!j)
            return ModalResult::Cancel;
        DataSet *q = j->MainTable;
        auto v = [q](const char *c) { return q->FieldByName(QLatin1String(c)).AsString(); };
        // The first entry records what a new account starts with: the entity's own document,
        // person type and name, active, account type 1, not a third party's, and the label CNPJ.
        vistos << v("CNPJ_CPF_FAVORECIDO") + u'|' + v("TIPO_PESSOA_FAVORECIDO") + u'|' + v("NOME") + u'|' + v("ATIVA") +
                      u'|' + v("TIPO_CONTA") + u'|' + v("BENEFICIARIO_TERCEIRO") + u'|' + j->lbDocumento->Caption();
        // Marking the account as a third party's opens the favoured supplier field and locks the
        // name, which from then on comes from that supplier. The handler is called by hand because
        // setting the column does not click the box.
        q->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).SetAsInteger(1);
        j->chkTerceiroClick(nullptr);
        EXPECT_TRUE(j->edtFavorecido->isEnabled());
        EXPECT_TRUE(j->DBEdit_Nome->isReadOnly());
        mensagens.clear();
        EXPECT_THROW(j->Grava(), Abort);
        vistos << mensagens;
        // An inactive supplier cannot be favoured: its data and the bank data are cleared.
        q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsInteger(20);
        mensagens.clear();
        // Supplier 20 is the inactive case. Checking CODIGO_BANCO afterwards shows that a refused
        // party leaves no bank data from before in the row.
        EXPECT_THROW(j->edtFavorecidoExit(nullptr), Abort);
        vistos << mensagens;
        EXPECT_TRUE(q->FieldByName(QStringLiteral("CODIGO_BANCO")).IsNull());
        // An active one gives its name, document and main account.
        q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsInteger(7051);
        j->edtFavorecidoExit(nullptr);
        vistos << v("NOME") + u'|' + v("CNPJ_CPF_FAVORECIDO") + u'|' + v("CODIGO_BANCO") + u'|' + v("NOME_BANCO") + u'|' +
                      v("AGENCIA") + u'-' + v("DIGITO_AGENCIA") + u'|' + v("CONTA") + u'-' + v("DIGITO_CONTA");
        mensagens.clear();
        // An Abort is not allowed to escape here, because its message would then be lost. A good
        // save shows no message and adds nothing to vistos, which is why four entries are expected
        // although the messages are appended three times.
        try {
            j->Grava();
        } catch (const Abort &) {
        }
        vistos << mensagens;
        return ModalResult::OK;
    };
    f->SpeedButton4Click(nullptr);
    // No favoured party counts as party 0, which the entity's own accounts already have.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("11.222.333/0001-81|J|COMERCIAL PAULISTA DE GRÃOS LTDA|1|1|0|CNPJ"),
                                   QStringLiteral("Atenção! Favorecido já cadastrado para essa Entidade."),
                                   QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"),
                                   QStringLiteral("COMERCIAL PAULISTA DE GRÃOS LTDA|11.222.333/0001-81|237|") +
                                       valor(QStringLiteral("SELECT nome FROM kavro_fin.banco WHERE codigo_banco = 237")) +
                                       QStringLiteral("|1234-5|998877-1")}));
    // The entity is its own favoured party here, 7051 on both sides. This is a different pair from
    // the accounts with no favoured party, so the save is accepted.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.conta_corrente_entidade WHERE id_entidade = 7051 "
                                   "AND id_entidade_favorecido = 7051 AND beneficiario_terceiro = 1 AND conta_corrente = '998877'")),
              "1");
    // Two demo accounts and the new one; the list is expected to be up to date as soon as the
    // window closes.
    EXPECT_EQ(contas->RecordCount(), 3);

    // The same favoured party twice for one entity is refused.
    vistos.clear();
    // The earlier callback has stored 7051 as favoured party, so choosing it again must now be
    // refused, and the count stays at 3.
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_ContasBancarias *>(w);
        j->MainTable->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).SetAsInteger(1);
        j->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsInteger(7051);
        j->edtFavorecidoExit(nullptr);
        mensagens.clear();
        EXPECT_THROW(j->Grava(), Abort);
        vistos << mensagens;
        // The person type switches the document's label.
        j->MainTable->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).SetAsString(QStringLiteral("F"));
        // Called directly after the person type changes, it must turn the label from CNPJ to CPF.
        j->setarMascara();
        vistos << j->lbDocumento->Caption();
        return ModalResult::Cancel;
    };
    f->SpeedButton4Click(nullptr);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Atenção! Favorecido já cadastrado para essa Entidade."), QStringLiteral("CPF")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.conta_corrente_entidade WHERE id_entidade = 7051")), "3");
}

TEST_F(FornecedorTest, BankAccountDeleteAsksAndStoresTheDeletionAtOnce)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    // The inactive account is the one deleted, and the test needs the list to stand on it because
    // the command works on the current row.
    ASSERT_TRUE(f->Q_ContaCorrenteEntidade->Locate(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE"), Variant(7622)));
    const QString contas = QStringLiteral("SELECT count(*) FROM kavro_fin.conta_corrente_entidade WHERE id_entidade = 7051");
    resposta = ModalResult::No;
    f->SpeedButton7Click(nullptr);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir registro?")});
    // Answering No must leave both the table and the row alone; the second click, with Yes, is
    // then made on the same row.
    EXPECT_EQ(valor(contas), "2");
    resposta = ModalResult::Yes;
    f->SpeedButton7Click(nullptr);
    EXPECT_EQ(valor(contas), "1");
    // The window's list is checked besides the table, as it must drop the row without being
    // reopened.
    EXPECT_EQ(f->Q_ContaCorrenteEntidade->RecordCount(), 1);
    // Row 7622 belongs to the demo data and its deletion was stored at once. The general clean-up
    // only removes extra accounts and would not bring it back, so the test inserts it again.
    testsupport::execAdmin("INSERT INTO kavro_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, tipo_pessoa, cnpj_cpf, "
                           "codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta, ativa, tipo_conta, nome, "
                           "beneficiario_terceiro) VALUES (7622, 7051, 'J', '11.222.333/0001-81', '341', '0777', '1', '445566', '2', 0, 2, "
                           "'COMERCIAL PAULISTA DE GRÃOS LTDA', 0)");
}

// An account stored without a known bank (a favoured supplier without bank
// data, a mistyped code) stays listed, where it can be corrected or deleted.
TEST_F(FornecedorTest, AnAccountWithoutAKnownBankIsListed)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    // One account has no bank code and the other has 9998, a code with no bank behind it. Both are
    // written straight to the table while the window is already open.
    testsupport::execAdmin("INSERT INTO kavro_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, tipo_pessoa, cnpj_cpf, "
                           "codigo_banco, codigo_agencia, conta_corrente, ativa, tipo_conta, nome, beneficiario_terceiro) VALUES "
                           "(7623, 7051, 'J', '11.222.333/0001-81', NULL, '0100', '1', 1, 1, 'SEM BANCO', 0), "
                           "(7624, 7051, 'J', '11.222.333/0001-81', '9998', '0100', '2', 1, 1, 'BANCO ERRADO', 0)");
    // The rows were added behind the window's back, so the list must be read again before it can
    // show them.
    f->AbreContasBancarias();
    // Two demo accounts plus these two. A query that demanded a matching bank would give 2 here.
    EXPECT_EQ(f->Q_ContaCorrenteEntidade->RecordCount(), 4);
    for (int id : {7623, 7624}) {
        ASSERT_TRUE(f->Q_ContaCorrenteEntidade->Locate(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE"), Variant(id))) << id;
        // The bank's name comes from the bank table, so for these rows it is null while the
        // account itself is still listed.
        EXPECT_TRUE(f->Q_ContaCorrenteEntidade->FieldByName(QStringLiteral("NOME_BANCO")).IsNull()) << id;
    }
}

TEST_F(FornecedorTest, OccurrencesAreDatedAndSignedAndATakenDownOneKeepsItsText)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabOcorrencia)));
    Query *o = f->Q_Ocorrencia;
    ASSERT_EQ(o->RecordCount(), 1);
    QStringList vistos;
    // The same callback serves the new occurrence and the old one. Both are recorded, but only a
    // row in the Insert state is filled in and saved.
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_Ocorrencia *>(w);
        EXPECT_NE(j, nullptr);
        DataSet *q = j->MainTable;
        vistos << q->FieldByName(QStringLiteral("USUARIO")).AsString() + u'|'
                      + q->FieldByName(QStringLiteral("DATA_CRIACAO")).AsDateTime().toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                      + u'|' + q->FieldByName(QStringLiteral("USUARIO_LEITURA")).AsString() + u'|'
                      + (j->dbmHistorico->isEnabled() ? QStringLiteral("editável") : QStringLiteral("fixo"));
        if (q->State() == DataSetState::Insert) {
            // The key is already there before the save, and above the demo row's 7621, so it
            // cannot clash with it.
            EXPECT_GT(q->FieldByName(QStringLiteral("ID_OCORRENCIA_FORNECEDOR")).AsInteger(), 7621);
            q->FieldByName(QStringLiteral("HISTORICO")).SetAsString(QStringLiteral("Nota fiscal sem pedido."));
            j->Grava();
        }
        return ModalResult::OK;
    };
    f->SpeedButton1Click(nullptr);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The dash stands for a null reader: a new occurrence is signed with the current user and
    // today's date, but nobody has taken it down yet.
    EXPECT_EQ(valor(QStringLiteral("SELECT usuario || '|' || data_criacao || '|' || coalesce(usuario_leitura, '-') || '|' || historico "
                                   "FROM kavro_mat.ocorrencia_fornecedor WHERE codigo_fornecedor = 7051 AND id_ocorrencia_fornecedor <> 7621")),
              RetornaUsuario() + u'|' + hoje + QStringLiteral("|-|Nota fiscal sem pedido."));
    // Newest first: the taken-down one is now second; opened, its text is fixed.
    ASSERT_EQ(o->RecordCount(), 2);
    o->Last();
    f->b_modifica_ocorrenciaClick(nullptr);
    // The new one was editable with no reader; the demo one, already read by BRUNO, opens with its
    // text fixed although it was opened with the modify command.
    EXPECT_EQ(vistos, (QStringList{RetornaUsuario() + u'|' + hoje + QStringLiteral(" 00:00||editável"),
                                   QStringLiteral("ANA|2026-10-05 00:00|BRUNO|fixo")}));
    // Deleting asks; No keeps it, Yes deletes it at once.
    const QString ocorrencias = QStringLiteral("SELECT count(*) FROM kavro_mat.ocorrencia_fornecedor WHERE codigo_fornecedor = 7051");
    resposta = ModalResult::No;
    mensagens.clear();
    f->SpeedButton5Click(nullptr);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(valor(ocorrencias), "2");
    // The row just added is listed first, so this makes Yes delete that one. The demo occurrence
    // has to survive, since the clean-up does not put it back.
    o->First();
    resposta = ModalResult::Yes;
    f->SpeedButton5Click(nullptr);
    EXPECT_EQ(valor(ocorrencias), "1");
}

TEST_F(FornecedorTest, WarehousesOnlyInAgribusinessWithTheirAddressFromThePostalCodeAndARegisteredUnit)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabArmazem)));
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'Agri' WHERE codigo_empresa = 1");
    // The supplier is opened again after the line of business has changed, so that the new window
    // decides on the page with the new value.
    f = abre(Paulista);
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabArmazem)));
    ASSERT_EQ(f->qryArmazem->RecordCount(), 1);

    QStringList vistos;
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_FornecedorArmazemDetalhe *>(w);
        EXPECT_NE(j, nullptr);
        DataSet *q = j->MainTable;
        const auto v = [q](const char *c) { return q->FieldByName(QLatin1String(c)).AsString(); };
        // The supplier is fixed by the window the warehouse was opened from, so its code and
        // search button are off and its code and name are filled in.
        EXPECT_FALSE(j->dbdtCODIGO_FORNECEDOR->isEnabled());
        EXPECT_FALSE(j->bFornecedor->isEnabled());
        vistos << v("CODIGO_FORNECEDOR") + u'|' + v("RAZAO_SOCIAL");
        q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("SILO NORTE"));
        q->FieldByName(QStringLiteral("BAIRRO")).SetAsString(QStringLiteral("DISTRITO INDUSTRIAL"));
        // The cases run one after another on the same row. An unknown or empty postal code must
        // clear the street, city and state left by the one before, while the district typed
        // earlier stays in all four cases because these codes bring none. The last code decides
        // what is stored: CAMPINAS.
        const struct {
            const char *cep;
            const char *endereco;
        } ceps[] = {{"01310-100", "AVENIDA PAULISTA|SÃO PAULO|SP|DISTRITO INDUSTRIAL"}, {"99999-999", "|||DISTRITO INDUSTRIAL"},
                    {"", "|||DISTRITO INDUSTRIAL"}, {"13010-111", "RUA BARÃO DE JAGUARA|CAMPINAS|SP|DISTRITO INDUSTRIAL"}};
        for (const auto &c : ceps) {
            q->FieldByName(QStringLiteral("CEP")).SetAsString(QLatin1String(c.cep));
            j->dbdtCEPExit();
            EXPECT_EQ(v("ENDERECO") + u'|' + v("CIDADE") + u'|' + v("ESTADO") + u'|' + v("BAIRRO"), QString::fromUtf8(c.endereco)) << c.cep;
        }
        // The unknown unit is wiped when the field is left, so vistos gets an empty text for
        // "XYZ"; "TN" is registered and stays.
        for (const char *unidade : {"XYZ", "TN"}) {
            q->FieldByName(QStringLiteral("UNIDADE_MEDIDA")).SetAsString(QLatin1String(unidade));
            j->dbdtUnidadeExit();
            vistos << v("UNIDADE_MEDIDA");
        }
        q->FieldByName(QStringLiteral("CAPACIDADE_ARMAZENAMENTO")).SetAsFloat(2500.5);
        j->Grava();
        return ModalResult::OK;
    };
    f->btnAddArmazemClick(nullptr);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("7051|COMERCIAL PAULISTA DE GRÃOS LTDA"), QString(), QStringLiteral("TN")}));
    // The capacity comes back as 2500.500 for the 2500.5 entered, because the column returns three
    // decimals.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome || '|' || cidade || '|' || unidade_medida || '|' || capacidade_armazenamento FROM kavro_mat.armazem "
                                   "WHERE codigo_fornecedor = 7051 AND id_armazem <> 7621")),
              QStringLiteral("SILO NORTE|CAMPINAS|TN|2500.500"));
    EXPECT_EQ(f->qryArmazem->RecordCount(), 2);
}

TEST_F(FornecedorTest, AListCommandStoresANewSupplierFirst)
{
    // Each list's "Adiciona" stores a supplier being created before its window opens.
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'AGRI' WHERE codigo_empresa = 1");
    // Pointers to the two handlers let the same steps run for both lists; lista only labels a
    // failure.
    const struct {
        void (TF_Entidade2_Fornecedor::*adiciona)(QObject *);
        const char *lista;
    } listas[] = {{&TF_Entidade2_Fornecedor::SpeedButton1Click, "ocorrência"}, {&TF_Entidade2_Fornecedor::btnAddArmazemClick, "armazém"}};
    for (const auto &l : listas) {
        TF_Entidade2_Fornecedor *f = abre(SemFornecedor);
        QString codigo;
        // The code is read from the new detail row and the window is then cancelled. A filled code
        // shows that the supplier had been stored before the window opened.
        janela = [&](Form *w) {
            codigo = qobject_cast<TF_DetailGridBase *>(w)->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsString();
            return ModalResult::Cancel;
        };
        (f->*l.adiciona)(nullptr);
        EXPECT_EQ(codigo, QStringLiteral("7151")) << l.lista;
        // Cancelling the detail window does not take the supplier back: it stays stored, and its
        // table is out of edit.
        EXPECT_EQ(gravado("codigo_fornecedor", SemFornecedor), "7151") << l.lista;
        EXPECT_EQ(f->qryFornecedor->State(), DataSetState::Browse);
    }

    TF_Entidade2_Fornecedor *f = abre(SemFornecedor);
    // Counts the openings, since a supplier stored without the window ever appearing would
    // otherwise pass unseen.
    int vezes = 0;
    janela = [&](Form *) {
        ++vezes;
        return ModalResult::Cancel;
    };
    f->SpeedButton4Click(nullptr);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(gravado("codigo_fornecedor", SemFornecedor), "7151");
    EXPECT_EQ(f->qryFornecedor->State(), DataSetState::Browse);
    // The entity has no account yet: another beneficiary's account needs its favoured party.
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_ContasBancarias *>(w);
        // A bank is filled in so that the favoured party is what the save stops at. Paulista got
        // another message for the same gap, because its own accounts already count as party 0;
        // this entity has none.
        j->MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsString(QStringLiteral("237"));
        j->MainTable->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).SetAsInteger(1);
        mensagens.clear();
        EXPECT_THROW(j->Grava(), Abort);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Atenção! É Necessário informar o Favorecido!")});
        return ModalResult::Cancel;
    };
    f->SpeedButton4Click(nullptr);
    // The supplier stored here is permanent and desfaz leaves these two tables alone. Other tests
    // need 7151 to be an entity without a supplier row, so the link and the supplier are removed
    // here.
    testsupport::execAdmin("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7151");
    testsupport::execAdmin("DELETE FROM kavro_mat.fornecedor WHERE id_entidade = 7151");
}

// --- Fornecimento: families, groups and materials ------------------------------------------------

// Demo: Paulista Grãos serves family 7501 (GRÃOS) group 75011 (MILHO) and
// supplies material 75001 of it; 75002 and 75003 are the group's other
// materials; 75012 (SOJA) has one material; 75013 is inactive; 75021
// (FERTILIZANTES, family 7502) has none.
class FornecimentoTest : public FornecedorTest
{
protected:
    // Shortens access to the part of the supplier window that handles groups and materials.
    FornecimentoFornecedor *lista(TF_Entidade2_Fornecedor *f) { return f->Fornecimento; }
    int materiais() { return valor(QStringLiteral("SELECT count(*) FROM kavro_mat.material_fornecedor WHERE codigo_fornecedor = 7051")).toInt(); }
    QString grupos()
    {
        // Limited to families 7501 and 7502, because including every family also links groups of
        // other demo families. The fixed order makes the text comparable.
        return valor(QStringLiteral("SELECT string_agg(codigo_grupo::text, ',' ORDER BY codigo_grupo) FROM kavro_mat.grupo_fornecedor "
                                    "WHERE codigo_fornecedor = 7051 AND codigo_familia IN (7501, 7502)"));
    }
};

TEST_F(FornecimentoTest, AFamilyGroupWithMaterialsStaysAndIncludingAllLinksEveryMissingMaterialOrNone)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    FornecimentoFornecedor *l = lista(f);
    ASSERT_EQ(l->qryGrupoFornecedor->RecordCount(), 1);
    ASSERT_EQ(l->qryFornecimento->RecordCount(), 1);
    // The only group still has material 75001, so it may not be deleted: the message tells so, and
    // no question is asked.
    l->sbDelGrupoFornecedorClick();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("É necessario excluir os materiais! ")});
    EXPECT_EQ(grupos(), QStringLiteral("75011"));

    // A failing material undoes the whole insert and names itself.
    testsupport::execAdmin("CREATE OR REPLACE FUNCTION kavro_mat.recusa_75003() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF NEW.codigo_material = 75003 THEN RAISE EXCEPTION 'material bloqueado'; END IF; RETURN NEW; END $$;"
                           "CREATE TRIGGER recusa_75003 BEFORE INSERT ON kavro_mat.material_fornecedor FOR EACH ROW "
                           "EXECUTE FUNCTION kavro_mat.recusa_75003()");
    mensagens.clear();
    // The group lacks 75002 and 75003, and only 75003 is rejected by the trigger.
    l->sbInsMaterialFornecedorClick();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[0], QStringLiteral("Deseja incluir todos os materiais pertencentes a família GRÃOS e grupo MILHO ?"));
    EXPECT_TRUE(mensagens[1].startsWith(QStringLiteral("Não foi possível incluir o material 75003 - MILHO MOÍDO; nenhum material"))) << mensagens[1].toStdString();
    // The count is still 1, so 75002, which the trigger lets through, was not kept either.
    EXPECT_EQ(materiais(), 1);
    EXPECT_EQ(l->qryFornecimento->RecordCount(), 1);
    // The window is closed before the trigger is dropped: PostgreSQL needs an exclusive lock on
    // the table for that and would wait for a transaction still using it.
    fecha();
    testsupport::execAdmin("DROP TRIGGER recusa_75003 ON kavro_mat.material_fornecedor; DROP FUNCTION kavro_mat.recusa_75003()");

    // Yes links every missing material with its own code and unit.
    f = abre(Paulista);
    // The old pointer belonged to the window closed above, so it has to be fetched again.
    l = lista(f);
    l->sbInsMaterialFornecedorClick();
    // 75001 keeps the supplier code MG-01 it had before, while the two new links get the
    // material's own number as supplier code and the material's unit, CX or TN.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_material || '/' || codigo_material_fornecedor || '/' || codigo_unidade_medida, "
                                   "',' ORDER BY codigo_material) FROM kavro_mat.material_fornecedor WHERE codigo_fornecedor = 7051")),
              QStringLiteral("75001/MG-01/TN,75002/75002/CX,75003/75003/TN"));
    EXPECT_EQ(l->qryFornecimento->RecordCount(), 3);
    mensagens.clear();
    // With nothing left to add, the command tells so without asking its question first.
    l->sbInsMaterialFornecedorClick();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Todos os materiais desta família/grupo já foram adicionados")});

    // Deleting needs chosen rows; the chosen ones go in one statement.
    mensagens.clear();
    // The question comes before the check for chosen rows, so both messages appear although
    // nothing can be deleted.
    l->DBGrid5->View()->clearSelection();
    l->sbDelMaterialFornecedorClick();
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Deseja excluir o(s) registro(s)?"),
                                      QStringLiteral("ATENÇÃO: É necessário selecionar o(s) materiais(es) !")}));
    // Rows 0 and 2 are 75001 and 75003. Leaving out the middle one shows that the chosen rows are
    // deleted and not a range.
    for (int linha : {0, 2})
        l->DBGrid5->View()->selectionModel()->select(l->DBGrid5->Model()->index(linha, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    l->sbDelMaterialFornecedorClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_material::text, ',') FROM kavro_mat.material_fornecedor WHERE codigo_fornecedor = 7051")),
              QStringLiteral("75002"));
    EXPECT_EQ(l->qryFornecimento->RecordCount(), 1);
}

TEST_F(FornecimentoTest, TheAddGroupsDialogAsksForEveryFamilyOrEveryGroupAndLinksOnlyActiveGroups)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    FornecimentoFornecedor *l = lista(f);
    // Zero means all: "7502" with "0" takes every group of that family, and "0" with "0" every
    // family. The cases add up, so each expected list includes the groups of the cases before, and
    // the last one adds nothing within the two families that grupos looks at.
    const struct {
        const char *familia, *grupo;
        QString pergunta;
        QString grupos;
    } casos[] = {
        {"7501", "75012", QString(), QStringLiteral("75011,75012")},
        {"7502", "0", QStringLiteral("Deseja incluir todos os registros da familia \"INSUMOS\" ?"), QStringLiteral("75011,75012,75021")},
        {"0", "0", QStringLiteral("Deseja incluir todas as familias e grupos ?"), QStringLiteral("75011,75012,75021")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.familia) + "/" + c.grupo);
        janela = [&](Form *w) {
            auto *d = qobject_cast<TF_Entidade2_Fornecedor_Grupo_Adiciona *>(w);
            EXPECT_NE(d, nullptr);
            // Setting the text by code does not leave the field, so the change and exit handlers
            // are called in the order in which typing would cause them.
            d->neditFamilia->setText(QLatin1String(c.familia));
            d->neditFamiliaChange();
            d->neditFamiliaExit();
            // With all families chosen a single group makes no sense, so the group field is off
            // for family "0" only.
            EXPECT_EQ(d->neditGrupo->isEnabled(), QLatin1String(c.familia) != QLatin1String("0"));
            d->neditGrupo->setText(QLatin1String(c.grupo));
            d->neditGrupoExit();
            mensagens.clear();
            d->SpeedButton2Click(d->SpeedButton2);
            // A single group is added without a question; the wider choices must ask first.
            EXPECT_EQ(mensagens, c.pergunta.isEmpty() ? QStringList() : QStringList{c.pergunta});
            return ModalResult::OK;
        };
        l->sbAdicionaTodosGrupoFornecedorClick();
        EXPECT_EQ(grupos(), c.grupos); // the inactive 75013 never
    }
    // The search: a row whose chosen column begins with the text (any case); a code column takes digits only.
    l->cbPesqFornecimento->setCurrentIndex(3);
    // Qt sends activated only when the user picks an item, not for setCurrentIndex, so the test
    // sends it itself to make the search change its column.
    emit l->cbPesqFornecimento->activated(3);
    EXPECT_EQ(l->edtPesqFornecimento->validator(), nullptr);
    // Typing is enough to search: the list moves to FERTILIZANTES for "fert" with no button
    // pressed.
    l->edtPesqFornecimento->setText(QStringLiteral("fert"));
    EXPECT_EQ(l->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).AsInteger(), 75021);
    l->cbPesqFornecimento->setCurrentIndex(2);
    emit l->cbPesqFornecimento->activated(2);
    // An assertion and not an expectation, because the validator is used right below and a null
    // one would crash the test.
    ASSERT_NE(l->edtPesqFornecimento->validator(), nullptr);
    // The validator takes both arguments by reference and may change them, so they must be
    // variables.
    QString letras = QStringLiteral("75a");
    int pos = 0;
    EXPECT_EQ(l->edtPesqFornecimento->validator()->validate(letras, pos), QValidator::Invalid);
    l->edtPesqFornecimento->setText(QStringLiteral("75012"));
    EXPECT_EQ(l->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).AsInteger(), 75012);
    // The customers' demo families came in too, one link each.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_mat.grupo_fornecedor WHERE codigo_fornecedor = 7051 AND codigo_familia = 7271")),
              QStringLiteral("2"));
    // The list has no family filter, so it is compared with the supplier's full count and not with
    // the three groups above.
    EXPECT_EQ(l->qryGrupoFornecedor->RecordCount(), valor(QStringLiteral("SELECT count(*) FROM kavro_mat.grupo_fornecedor WHERE codigo_fornecedor = 7051")).toInt());

    // A group without registered materials cannot take any.
    ASSERT_TRUE(l->qryGrupoFornecedor->Locate(QStringLiteral("CODIGO_GRUPO"), Variant(75021)));
    mensagens.clear();
    // The group has been linked but has no registered materials, so the command stops at this
    // message without asking anything.
    l->sbInsMaterialFornecedorClick();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não existe materiais cadastrados pertencentes a família INSUMOS e grupo FERTILIZANTES")});
}

TEST_F(FornecimentoTest, TheWindowsTellDuplicatesAndAChangedMaterialStaysTheSame)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    FornecimentoFornecedor *l = lista(f);
    // The family/group window: its group search needs a family; the same pair twice is told.
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_Grupo *>(w);
        EXPECT_NE(j, nullptr);
        mensagens.clear();
        // No family has been entered yet, so the group search is refused and no search window
        // opens.
        j->sbPesquisaGrupoClick();
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("O código da família não é válido.")});
        j->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetAsInteger(7501);
        j->dbeFamiliaExit();
        j->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetAsInteger(75011);
        j->dbeGrupoExit();
        EXPECT_EQ(j->qryGrupoFornecedor->FieldByName(QStringLiteral("DESCRICAO_GRUPO")).AsString(), QStringLiteral("MILHO"));
        mensagens.clear();
        // The pair 7501 and 75011 is already linked. The refusal leaves the window usable:
        // changing the group to 75012 in the same row is enough for the next save to work.
        EXPECT_FALSE(j->GravaGrupo());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Esta família e este grupo de materiais já estão cadastrados.")});
        j->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetAsInteger(75012);
        EXPECT_TRUE(j->GravaGrupo());
        return ModalResult::OK;
    };
    l->sbInsGrupoFornecedorClick();
    EXPECT_EQ(grupos(), QStringLiteral("75011,75012"));
    EXPECT_EQ(l->qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).AsInteger(), 75012); // the list stands on it

    // The material window: a changed material keeps its material; a second row of one material is told.
    ASSERT_TRUE(l->qryGrupoFornecedor->Locate(QStringLiteral("CODIGO_GRUPO"), Variant(75011)));
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_Material *>(w);
        EXPECT_NE(j, nullptr);
        // In an existing link the material cannot be exchanged, so its field and its search are
        // off and only details such as the description can change.
        EXPECT_FALSE(j->dbeMaterial->isEnabled());
        EXPECT_FALSE(j->sbPesquisaMaterial->isEnabled());
        j->qryFornecimento->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MILHO TIPO 2"));
        EXPECT_TRUE(j->GravaMaterial());
        return ModalResult::OK;
    };
    l->sbEditMaterialFornecedorClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT descricao FROM kavro_mat.material_fornecedor WHERE sequencial_material_fornecedor = 750001")),
              QStringLiteral("MILHO TIPO 2"));
    resposta = ModalResult::No; // not every material: the material window
    janela = [&](Form *w) {
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_Material *>(w);
        EXPECT_TRUE(j->dbeMaterial->isEnabled());
        j->qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetAsInteger(75001);
        j->dbeMaterialExit();
        // Leaving the material field proposes the material's own number as supplier code, 75001,
        // although the stored link of this material uses MG-01.
        EXPECT_EQ(j->qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).AsString(), QStringLiteral("75001"));
        mensagens.clear();
        EXPECT_FALSE(j->GravaMaterial());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Este material já está cadastrado.")});
        // The refused row is given up with the window, so the count below stays at 1.
        return ModalResult::Cancel;
    };
    l->sbInsMaterialFornecedorClick();
    EXPECT_EQ(materiais(), 1);
}

// --- Contabilidade ------------------------------------------------------------------------------

TEST_F(FornecedorTest, TheGeneralAccountIsAnActiveLastLevelSupplierAccountAndItsHistoryIsNamed)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    // The good account comes first, so the empty descriptions after it show that a refused or
    // blank account also removes the name left by the one before.
    const struct {
        const char *conta;
        QString mensagem, descricao;
    } casos[] = {{"2.1.76.01", QString(), QStringLiteral("FORNECEDORES NACIONAIS")},
                 {"2.1.76.02", QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), QString()}, // deactivated
                 {"2.1.76", QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), QString()},    // synthetic
                 {"1.1.01", QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), QString()},    // not a supplier's
                 {"", QString(), QString()}};
    for (const auto &c : casos) {
        escreve(f, "CONTA", QLatin1String(c.conta));
        mensagens.clear();
        try {
            f->dbeContaContabilExit(nullptr);
        } catch (const Abort &) {
        }
        // With no message shown, value gives an empty string, so the accepted cases are compared
        // in the same way as the refused ones.
        EXPECT_EQ(mensagens.value(0), c.mensagem) << c.conta;
        EXPECT_EQ(campo(f, "DESCRICAO_CONTA"), c.descricao) << c.conta;
    }
    // The lowest code is taken from the table, and the description expected below is that of the
    // first row by code, so both refer to the same history whatever the demo data holds.
    escreve(f, "CODIGO_HISTORICO", valor(QStringLiteral("SELECT min(codigo_historico) FROM kavro_fis.historico")));
    f->DBEdit3Exit(nullptr);
    EXPECT_EQ(campo(f, "DESCRICAO_HISTORICO"),
              valor(QStringLiteral("SELECT descricao FROM kavro_fis.historico ORDER BY codigo_historico LIMIT 1")));
}


TEST_F(FornecedorTest, AccountsByCompanyOnlyWithoutAGeneralAccountAndOnlyTheCompanysOwnSupplierAccounts)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    ContasEmpresaFornecedor *c = f->ContasEmpresa;
    Query *q = c->Q_ParametroConta;
    // The account is only pending in the row, not saved, and still blocks the accounts by company:
    // the check looks at what the window shows now.
    escreve(f, "CONTA", QStringLiteral("2.1.76.01")); // a general account
    c->SpeedButton2Click();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Para adicionar as contas por Empresa o campo \"Conta Contábil\" não pode conter informação.")});
    EXPECT_TRUE(q->IsEmpty());
    escreve(f, "CONTA", QString());
    // The grid's own insert never adds a row.
    EXPECT_THROW(q->Append(), Abort);
    EXPECT_TRUE(q->IsEmpty());

    const auto coluna = [&](const char *nome) { return c->DBGrid3->ColumnByField(QLatin1String(nome)); };
    // A row left without company, or without account, is dropped.
    c->SpeedButton2Click();
    ASSERT_EQ(q->State(), DataSetState::Insert);
    // Leaving the company column with no company entered drops the new row and puts the table back
    // to Browse.
    c->DBGrid3ColExit(coluna("CODIGO_EMPRESA"));
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_TRUE(q->IsEmpty());
    c->SpeedButton2Click();
    q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    // With a company but no account, the row is dropped when the account column is left.
    c->DBGrid3ColExit(coluna("CONTA"));
    EXPECT_TRUE(q->IsEmpty());

    // The account table.
    const struct {
        int empresa;
        const char *conta;
        QString mensagem;
    } casos[] = {
        {99, "2.1.76.01", QStringLiteral("Empresa inexistente ou não possui Plano de Contas cadastrado!")},
        {1, "2.1.77.01", QStringLiteral("Conta inexistente ou não cadastrada para esta empresa!")}, // company 2's
        {1, "1.1.01", QStringLiteral("Conta inexistente ou não cadastrada para esta empresa!")},    // not a supplier account
        {1, "2.1.76.02", QStringLiteral("Conta Contábil informada está desativada!")},
        {1, "2.1.76", QStringLiteral("A conta não é do último nível !")},
        {1, "2.1.76.01", QString()},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::to_string(k.empresa) + " " + k.conta);
        // A refused case can leave its row in Insert. That row is then used again, and a new one
        // is asked for only when none is open.
        if (q->State() != DataSetState::Insert)
            c->SpeedButton2Click();
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(k.empresa);
        q->FieldByName(QStringLiteral("CONTA")).SetAsString(QLatin1String(k.conta));
        mensagens.clear();
        try {
            // The columns are left in the order of the grid. An Abort on the company, as for 99,
            // skips the account, so the message compared is the company's.
            c->DBGrid3ColExit(coluna("CODIGO_EMPRESA"));
            c->DBGrid3ColExit(coluna("CONTA"));
        } catch (const Abort &) {
        }
        EXPECT_EQ(mensagens.value(0), k.mensagem);
    }
    // Only the last of the six cases is valid, and leaving its account column stores it at once:
    // company 1 with code 762, the code of 2.1.76.01.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_empresa || '|' || codigo_conta_contabil FROM kavro_fis.parametro_fornecedor "
                                   "WHERE codigo_fornecedor = 7051")),
              QStringLiteral("1|762"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).AsString(), QStringLiteral("FORNECEDORES NACIONAIS"));
    // Deleting asks and writes at once.
    c->SpeedButton3Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fis.parametro_fornecedor WHERE codigo_fornecedor = 7051")), QStringLiteral("0"));
}

TEST_F(FornecedorTest, CategoryAccountsCheckTheCategoryAndTheAccountOfTheCompanyAndToldDuplicates)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    ContasCategoriaFornecedor *l = f->ContasCategoria;
    // The last two cases are the same on purpose: the first is stored, so the second must be
    // refused as a duplicate. The ones before it each fail in one respect: the category, an empty
    // account, another company's account, a deactivated one and a summary one.
    const struct {
        QVariant empresa;
        int categoria;
        const char *conta;
        QString mensagem;
    } casos[] = {
        {QVariant(), 7523, "2.1.76.01", QStringLiteral("A categoria informada não está ativa!")},
        {QVariant(), 7521, "", QStringLiteral("A conta contábil deve ser informada!")},
        {QVariant(), 7521, "2.1.77.01", QStringLiteral("Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!")},
        {QVariant(), 7521, "2.1.76.02", QStringLiteral("Conta Contábil informada está desativada!!")},
        {QVariant(), 7521, "2.1.76", QStringLiteral("Conta Contábil informada não é de último nível!!")},
        {QVariant(), 7521, "2.1.76.01", QString()}, // no company: the current company's account, stored without company
        {QVariant(), 7521, "2.1.76.01", QStringLiteral("Esta Categoria de Entrada e esta Conta Contábil já estão cadastradas.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.categoria) + " " + c.conta);
        janela = [&](Form *w) {
            auto *j = qobject_cast<TF_Entidade2_Fornecedor_Conta_Categoria *>(w);
            EXPECT_NE(j, nullptr);
            Query *q = j->qryContaCategoria;
            q->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).SetAsInteger(c.categoria);
            q->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QLatin1String(c.conta));
            mensagens.clear();
            // The result must be true exactly when no message is expected. The window is cancelled
            // in each case, yet the accepted row remains, because this call has already stored it.
            const bool gravou = j->GravaContaCategoria();
            EXPECT_EQ(gravou, c.mensagem.isEmpty());
            EXPECT_EQ(mensagens.value(0), c.mensagem);
            return ModalResult::Cancel;
        };
        l->sbInsCtaCategClick();
    }
    // The dash shows that the row was stored without a company, although the account was looked up
    // in the current company's plan.
    EXPECT_EQ(valor(QStringLiteral("SELECT sequencial_categoria_entrada || '|' || codigo_conta_contabil || '|' || coalesce(codigo_empresa::text, '-') "
                                   "FROM kavro_mat.conta_categoria WHERE codigo_fornecedor = 7051")),
              QStringLiteral("7521|762|-"));
    ASSERT_EQ(l->Q_ContaCategoria->RecordCount(), 1);
    EXPECT_EQ(l->Q_ContaCategoria->FieldByName(QStringLiteral("DESCRICAO_CATEGORIA_ENTRADA")).AsString(), QStringLiteral("COMPRA DE GRÃOS"));

    // The account's search offers the current company's supplier accounts; its exit names them or refuses.
    QStringList oferecidas;
    // Two windows pass through this callback, one inside the other: the category window opens
    // first, and pressing its search button calls the callback again for the search window, which
    // is told apart by its global pointer.
    janela = [&](Form *w) {
        if (w == TF_PesquisaGlobal5) {
            Query *q = TF_PesquisaGlobal5->Query;
            for (q->First(); !q->Eof(); q->Next())
                oferecidas << q->Fields(0).AsString();
            EXPECT_TRUE(q->Locate(QStringLiteral("Conta Contábil"), Variant(QStringLiteral("2.1.76.01"))));
            // The row found above is accepted with the window's own button, so the callback
            // returns no result of its own.
            TF_PesquisaGlobal5->B_OK->Click();
            return ModalResult::None;
        }
        auto *j = qobject_cast<TF_Entidade2_Fornecedor_Conta_Categoria *>(w);
        // The search button is found by its object name, so renaming it in the window would give a
        // null pointer here.
        j->findChild<SpeedButton *>(QStringLiteral("dbeConta_Pesquisa"))->Click();
        EXPECT_EQ(j->qryContaCategoria->FieldByName(QStringLiteral("DESCRICAO_CONTA")).AsString(), QStringLiteral("FORNECEDORES NACIONAIS"));
        j->qryContaCategoria->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(QStringLiteral("2.1.77.01"));
        mensagens.clear();
        EXPECT_THROW(j->dbeContaExit(), Abort);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não foi localizado conta contábil para empresa, ou não existe no Quorvane!")});
        return ModalResult::Cancel;
    };
    l->sbInsCtaCategClick();
    // A single entry shows that the search leaves out the deactivated, the summary and the other
    // company's accounts that the cases above used.
    EXPECT_EQ(oferecidas, QStringList{QStringLiteral("2.1.76.01")});
    mensagens.clear();
    l->sbDelCtaCategClick();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir esta linha?")});
    EXPECT_TRUE(l->Q_ContaCategoria->IsEmpty());
}

TEST_F(FornecedorTest, TheAutomaticAnalyticAccountNeedsASummaryAccountOfTheParametrisedTypeAndThenTurnsOff)
{
    TF_Entidade2_Fornecedor *f = abre(Paulista);
    ContaAnaliticaFornecedor *a = f->ContaAnalitica;
    // The group is on the accounting page, so that page is made active before the group is looked
    // at.
    f->PageControl1->SetActivePage(f->TabContabilidade);
    ASSERT_FALSE(a->Grupo->parentWidget()->isHidden());
    EXPECT_TRUE(a->SpB_ConfirmaContaAnalitica->isEnabled());
    // In turn: an unknown number, an account that is not a summary one, a summary account of the
    // wrong type, and a good one. The good one comes last because its number stays in the field
    // and is what the confirmation below works with.
    const struct {
        const char *conta;
        QString mensagem, descricao;
    } casos[] = {
        {"999", QStringLiteral("Atenção! Conta não cadastrada."), QString()},
        {"214000001", QStringLiteral("Atenção! A conta não é Sintética."), QString()},
        {"11300", QStringLiteral("Atenção! O Tipo da Conta Sintética Informada \"Ativo\" não é o mesmo tipo de conta parametrizado em "
                                 "Parâmetros Contábil, Aba Contas Contábeis/Conta Analítica Automática/Fornecedor \"Passivo\"."),
         QString()},
        {"21400", QString(), QStringLiteral("FORNECEDORES NACIONAIS")},
    };
    for (const auto &c : casos) {
        a->Edt_ContaSintetica->setText(QLatin1String(c.conta));
        mensagens.clear();
        try {
            a->Edt_ContaSinteticaExit();
        } catch (const Abort &) {
        }
        EXPECT_EQ(mensagens.value(0), c.mensagem) << c.conta;
        // The label is empty after each refusal and names the account only once it is accepted.
        EXPECT_EQ(a->Lbl_ContaSintetica->Caption(), c.descricao) << c.conta;
    }
    mensagens.clear();
    // Confirming asks first, then creates the account and links it to the supplier.
    a->SpB_ConfirmaContaAnaliticaClick();
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Deseja incluir Conta Contábil Automaticamente?"),
                                      QStringLiteral("Processo realizado com sucesso.")}));
    // The new account takes the number after the existing 214000001 and the supplier's own name;
    // the join shows that the supplier row already points to it.
    EXPECT_EQ(valor(QStringLiteral("SELECT c.conta || '|' || c.descricao FROM kavro_mat.fornecedor f JOIN kavro_fis.conta_contabil c "
                                   "ON c.codigo_conta_contabil = f.codigo_conta_contabil WHERE f.codigo_fornecedor = 7051")),
              QStringLiteral("214000002|COMERCIAL PAULISTA DE GRÃOS LTDA"));
    // The window's row must show the new number as well, not only the table.
    EXPECT_EQ(campo(f, "CONTA"), QStringLiteral("214000002"));
    // The supplier has its account for the company now: the group is off.
    EXPECT_FALSE(a->SpB_ConfirmaContaAnalitica->isEnabled());
    // Number and button are both off now, so a second account cannot be created by confirming
    // again.
    EXPECT_FALSE(a->Edt_ContaSintetica->isEnabled());
}

} // namespace
