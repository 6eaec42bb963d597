/*
 * Drives the producer window against the test database: a test opens the entity window, puts the
 * producer window over it, writes fields, calls a save or a button handler and reads the outcome
 * back with SQL. One modal hook answers the windows, file dialogs and message boxes on the way,
 * fed from the fixture's janela, arquivos and resposta, while the message texts pile up in
 * mensagens. The two windows share one transaction, which fecha rolls back. Changes made through
 * execAdmin lie outside it, so they have to be undone by a statement in the test or in TearDown.
 */
#include "entities/roles/JanelasPapeis.h"
#include "entities/roles/U_Entidade2_Pecuarista.h"
#include "entities/roles/U_EntidadePecuaristaDocumentos.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QFile>

namespace {

// Demo: the customer 7201 is a producer (7761, db/776) with a card in force,
// a certificate sent by the NicePlanet service and a lawsuit (db/825);
// Paulista Grãos (7051, 'J') has no producer row; 7054 is inactive.
constexpr int Produtor = 7201;
constexpr int SemProdutor = 7051;
constexpr int Inativa = 7054;

// Fixture for the producer window. Its helpers turn a refused save or post into the text of the
// message shown, because the Abort they catch is not asked for any text. For that to work
// mensagens has to be cleared just before the action, so that its last entry belongs to it.
class PecuaristaTest : public testsupport::DataBaseTest
{
protected:
    // The base set-up comes first and its TearDown last, so the database is at hand both when the
    // windows are built and when the committed rows are cleaned away.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The look-up form lives in a global pointer. TearDown frees it and sets the pointer back
        // to null, so that a later test does not find a dangling one.
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        InstalaJanelasPapeis();
        // The function captures this, so it must not outlive the fixture's members; TearDown
        // therefore drops the hook before anything else.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Window:
                // A window that opens while janela is empty is cancelled, so a dialog the test did
                // not expect cannot hold up the run.
                return janela ? janela(r.window) : ModalResult::Cancel;
            case ModalRequest::Kind::OpenFile:
                // An empty queue plays a user who cancels the file dialog. An answered request
                // uses up one path, so a test queues one entry for each dialog it wants accepted.
                if (arquivos.isEmpty())
                    return ModalResult::Cancel;
                r.value = arquivos.takeFirst();
                return ModalResult::OK;
            default:
                // The text is recorded before the answer is given. Resposta goes only to boxes
                // that have a Yes button; a plain notice gets OK whatever resposta holds.
                mensagens << r.text;
                return (r.buttons & mbYes) ? resposta : ModalResult::OK;
            }
        });
    }
    void TearDown() override
    {
        hook_.reset();
        // The windows go before the clean-up statements: fecha ends the open transaction, whose
        // locks could otherwise keep those statements waiting.
        fecha();
        RegistraAtualizacaoDocumentoPecuarista(nullptr);
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        // What the card window's saves committed, and the configuration.
        testsupport::execAdmin("DELETE FROM kavro_pec.pecuarista_assinatura WHERE id_pecuarista_assinatura <> 8241");
        // Adding a card ends the one in force by filling its data_vigencia. With the other cards
        // deleted above, clearing the column puts card 8241 in force again.
        testsupport::execAdmin("UPDATE kavro_pec.pecuarista_assinatura SET data_vigencia = NULL");
        testsupport::execAdmin("DELETE FROM kavro_pec.pecuarista_documentos WHERE id_pecuarista_documentos <> 8241");
        // Tests change this configuration row outside the window's transaction. Resetting it here,
        // and not at the end of those tests, also covers a test that stopped at a failed
        // assertion.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55, lotes_abate_manual_reservados = 0,"
                               " valida_ruc_registro_exterior = 0, validar_cnpj_cpf = 1");
        DataBaseTest::TearDown();
    }

    // The entity window on the entity (its transaction open) and the
    // producer window over it; TearDown rolls back what was not committed.
    TF_Entidade2_Pecuarista *abre(int entidade)
    {
        // Drops the windows of an earlier call, so a test can call abre in a loop and get fresh
        // ones each round.
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        auto *f = Form::CreateForm<TF_Entidade2_Pecuarista>(nullptr);
        f->Show();
        // Whatever the opening showed is forgotten, so that a test sees the messages of its own
        // action alone.
        mensagens.clear();
        return f;
    }
    void fecha()
    {
        // The upper window is freed before the one it was opened over. Since fecha runs again from
        // TearDown after a test has called it, it relies on both globals being null once their
        // windows are freed.
        if (F_Entidade2_Pecuarista)
            F_Entidade2_Pecuarista->Free();
        if (F_Entidade2_Detalhe) {
            // Work left uncommitted ends here, before the window that owns it is freed. The check
            // avoids a rollback when no transaction is open.
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    static void escreve(TF_Entidade2_Pecuarista *f, const char *coluna, const Variant &v)
    {
        // Several calls build up one change: the first starts the edit, the later ones write into
        // the same pending row, and a new row still in insert is left in that state.
        if (!f->Editando())
            f->Q_Pecuarista->Edit();
        f->Q_Pecuarista->FieldByName(QLatin1String(coluna)).SetValue(v);
    }
    // Saves; the last message shown when refused (empty when saved).
    QString grava(TF_Entidade2_Pecuarista *f)
    {
        mensagens.clear();
        try {
            // A refusal leaves GravaDados as Abort, after its message has passed through the hook.
            // Any other exception is not caught here and fails the test.
            f->GravaDados();
            return {};
        } catch (const Abort &) {
            // The row goes back into edit after a refusal, so the caller could correct it and save
            // again.
            f->Q_Pecuarista->Edit();
            // The index is -1 when no message was shown, and value() then returns the fallback.
            // This keeps a silent refusal apart from a successful save, which returns an empty
            // text.
            return mensagens.value(mensagens.size() - 1, QStringLiteral("(sem mensagem)"));
        }
    }
    // A new document of the list, posted; the refusal's message or empty.
    QString documento(TF_Entidade2_Pecuarista *f, int tipo, const QString &emissao, const QString &resultado = u"N"_qs)
    {
        // Works on the list's own query, so the checks tied to its post run without the documents
        // window being opened.
        Query *q = f->Q_Documentos;
        q->Append();
        q->FieldByName(u"DESCRICAO"_qs).SetAsString(u"CND"_qs);
        q->FieldByName(u"TIPO"_qs).SetAsInteger(tipo);
        // Without a text the column stays null and StrToDateTime is not called, which lets a test
        // reach the check for a missing date.
        if (!emissao.isEmpty())
            q->FieldByName(u"DATA_EMISSAO_CERTIDAO"_qs).SetAsDateTime(StrToDateTime(emissao));
        q->FieldByName(u"RESULTADO"_qs).SetAsString(resultado);
        mensagens.clear();
        try {
            q->Post();
            return {};
        } catch (const Abort &) {
            // The refused row is thrown away, so the next call appends to the same list as before.
            q->Cancel();
            return mensagens.value(mensagens.size() - 1);
        }
    }
    // Writes the bytes under the private directory and returns the full path, to be queued in
    // arquivos or attached to a document. The local QFile closes as the function returns, so the
    // content is on disk before the caller uses the path.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = RetornaDiretorioPrivado() + nome;
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }

    // Plays the user in a window opened modally. It stays in force until a test replaces it.
    std::function<ModalResult(Form *)> janela;
    // Yes by default, so saves and deletions go ahead unless a test sets No beforehand.
    ModalResult resposta = ModalResult::Yes;
    QStringList mensagens;
    // Paths for the coming file dialogs, taken from the front.
    QStringList arquivos;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

// Needs no window: the person type and a configuration go in, a label and a mask come out. Abroad
// the masks come from the Exterior fields, while the configured name replaces the label for 'J'
// alone. An 'E' gets the same fixed label and no mask in either country.
TEST(PecuaristaRegrasTest, TheDocumentsLabelAndMask)
{
    ConfigDocumentoPecuarista brasil;
    brasil.MascaraCnpj = u"cnpj"_qs;
    brasil.MascaraCpf = u"cpf"_qs;
    brasil.NomenclaturaRegistroExterior = u"RUC"_qs;
    brasil.ExteriorMascaraJuridica = u"ruc"_qs;
    brasil.ExteriorMascaraFisica = u"ci"_qs;
    // Starts as a copy of the Brazilian case, so the country code is the one difference and every
    // changed result in the table comes from it.
    ConfigDocumentoPecuarista paraguai = brasil;
    paraguai.CodigoPaisEmpresa = 5860;
    // Here just the name is missing: the label falls back to CNPJ, but the mask stays the foreign
    // one, "ruc".
    ConfigDocumentoPecuarista semNome = paraguai;
    semNome.NomenclaturaRegistroExterior.clear();
    const struct {
        const char *nome;
        QChar tipo;
        // The rows refer to the configurations above without copying them, so those must be
        // complete before the table is built.
        const ConfigDocumentoPecuarista &config;
        const char *rotulo, *mascara;
    } casos[] = {
        {"jurídica no Brasil", u'J', brasil, "CNPJ", "cnpj"},
        {"física no Brasil", u'F', brasil, "CPF", "cpf"},
        {"exterior no Brasil", u'E', brasil, "NºDocumento", ""},
        {"jurídica fora", u'J', paraguai, "RUC", "ruc"},
        {"jurídica fora sem nome", u'J', semNome, "CNPJ", "ruc"},
        {"física fora sem nome", u'F', paraguai, "CPF", "ci"},
        {"exterior fora", u'E', paraguai, "NºDocumento", ""},
    };
    for (const auto &c : casos) {
        const DocumentoPecuarista d = LayoutDocumentoPecuarista(c.tipo, c.config);
        EXPECT_EQ(d.Rotulo, QString::fromUtf8(c.rotulo)) << c.nome;
        EXPECT_EQ(d.Mascara, QString::fromUtf8(c.mascara)) << c.nome;
    }
}

// An entity without a producer row: a new row with the defaults; "Não"
// stores nothing, not even the role link.
TEST_F(PecuaristaTest, ANewProducerAndNoOnClose)
{
    // Counts the entity's links of type 105, the producer role. It is read before the window opens
    // and after it closes, so a link written on the way would show.
    const QString links = u"SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7051"
                          " AND id_tipo_entidade = 105"_qs;
    ASSERT_EQ(valor(links), u"0"_qs);
    TF_Entidade2_Pecuarista *f = abre(SemProdutor);
    // No row is found for the entity, so the window begins an insert. The fields checked next are
    // either taken from the entity, like the document, or set as new-row defaults.
    EXPECT_EQ(f->Q_Pecuarista->State(), DataSetState::Insert);
    const auto campo = [&](const char *c) { return f->Q_Pecuarista->FieldByName(QLatin1String(c)).AsString(); };
    EXPECT_EQ(campo("ID_ENTIDADE"), u"7051"_qs);
    EXPECT_EQ(campo("CPF_CNPJ"), u"11.222.333/0001-81"_qs);
    EXPECT_EQ(campo("TIPO_PESSOA"), u"J"_qs);
    EXPECT_EQ(campo("INCIDENCIA_FUNRURAL"), u"R"_qs);
    EXPECT_EQ(campo("PREVIDENCIA_CONTRIBUICAO"), u"1"_qs);
    EXPECT_EQ(campo("NR_LOTE_INICIAL"), u"0"_qs);
    EXPECT_EQ(f->lblCpfCnpj->text(), u"CNPJ"_qs);
    // The batches are not reserved in the default configuration, so the group is hidden; it is the
    // panel around it that is switched.
    EXPECT_FALSE(f->gbLotes->parentWidget()->isVisibleTo(f));

    // The insert is still pending, so Close asks. With No it has to drop the row, and the question
    // must be the single message.
    resposta = ModalResult::No;
    f->Close();
    EXPECT_EQ(mensagens, QStringList{u"Deseja gravar os dados?"_qs});
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pec.pecuarista WHERE id_entidade = 7051"_qs), u"0"_qs);
    EXPECT_EQ(valor(links), u"0"_qs);
}

// The producer's checks before its row is stored: the RUC digit abroad,
// the CNPJ in Brazil, the reserved batches; each skipped when it does not apply.
TEST_F(PecuaristaTest, TheChecksOfTheProducerRow)
{
    // The messages are compared whole, so the trailing spaces in these texts count.
    const QString ruc = u"Dígito Verificador do RUC inválido! "_qs;
    // The valid number in the table is 11.222.333/0001-81. Its first twelve digits, weighted 5 to
    // 2 and then 9 to 2, give 102; 102 mod 11 = 3 and 11 - 3 = 8. With that 8 added and the
    // weights starting at 6, the sum is 120; 120 mod 11 = 10 and 11 - 10 = 1. The same number
    // ending in 82 therefore has to fail.
    const QString cnpj = u"CNPJ Inválido!"_qs;
    const QString inicial = u"Atenção! O campo Lote Inicial deve conter valor maior que Zero. "_qs;
    const QString final_ = u"Atenção! O campo Lote Final deve conter valor maior que Zero. "_qs;
    // One case sets four configuration columns, then the producer's own columns. An empty mensagem
    // means the save must go through.
    struct Caso {
        const char *nome;
        int pais, validaRuc, validaCnpj, lotes;
        const char *tipoPessoa, *documento;
        int possuiCnpj;
        const char *cnpj;
        Variant loteInicial, loteFinal;
        QString mensagem;
    } casos[] = {
        // 80000519-8: 8*9+0+0+0+0+5*4+1*3+9*2 = 113, 113 mod 11 = 3, 11 - 3 = 8.
        {"RUC certo", 5860, 1, 1, 0, "J", "80000519-8", 0, "", 0, 0, {}},
        {"RUC errado", 5860, 1, 1, 0, "J", "80000519-7", 0, "", 0, 0, ruc},
        {"RUC de pessoa física não é verificado", 5860, 1, 1, 0, "F", "80000519-7", 0, "", 0, 0, {}},
        {"RUC sem verificação configurada", 5860, 0, 1, 0, "J", "80000519-7", 0, "", 0, 0, {}},
        {"RUC não se verifica no Brasil", 55, 1, 0, 0, "J", "80000519-7", 0, "", 0, 0, {}},
        {"CNPJ inválido", 55, 0, 1, 0, "J", "", 1, "11.222.333/0001-82", 0, 0, cnpj},
        {"CNPJ de noves", 55, 0, 1, 0, "J", "", 1, "99.999.999/9999-99", 0, 0, cnpj},
        {"CNPJ válido", 55, 0, 1, 0, "J", "", 1, "11.222.333/0001-81", 0, 0, {}},
        {"CNPJ sem uso na contra nota", 55, 0, 1, 0, "J", "", 0, "11.222.333/0001-82", 0, 0, {}},
        {"CNPJ sem verificação configurada", 55, 0, 0, 0, "J", "", 1, "11.222.333/0001-82", 0, 0, {}},
        {"lotes 5 a 5", 55, 0, 0, 1, "J", "", 0, "", 5, 5, {}},
        {"lote inicial 0", 55, 0, 0, 1, "J", "", 0, "", 0, 5, inicial},
        {"lote inicial vazio", 55, 0, 0, 1, "J", "", 0, "", Variant(), 5, inicial},
        {"lote final vazio", 55, 0, 0, 1, "J", "", 0, "", 5, Variant(), final_},
        {"lote final menor", 55, 0, 0, 1, "J", "", 0, "", 6, 5,
         u"Atenção! O campo Lote Final não pode ser menor que o Lote Inicial. "_qs},
        {"lotes não reservados", 55, 0, 0, 0, "J", "", 0, "", 0, 0, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The configuration is changed before abre, because the batch group must already follow it
        // when the window opens.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro.config_kavro SET codigo_pais_empresa = %1, valida_ruc_registro_exterior = %2,"
                                              " validar_cnpj_cpf = %3, lotes_abate_manual_reservados = %4")
                                   .arg(c.pais)
                                   .arg(c.validaRuc)
                                   .arg(c.validaCnpj)
                                   .arg(c.lotes)
                                   .toStdString());
        TF_Entidade2_Pecuarista *f = abre(Produtor);
        EXPECT_EQ(f->gbLotes->parentWidget()->isVisibleTo(f), c.lotes == 1);
        if (*c.documento)
            escreve(f, "CPF_CNPJ", QString::fromUtf8(c.documento));
        escreve(f, "TIPO_PESSOA", QString::fromUtf8(c.tipoPessoa));
        // The CNPJ is checked when this flag and validar_cnpj_cpf are both 1: the number ending in
        // 82 passes as soon as either is 0.
        escreve(f, "POSSUI_CNPJ", c.possuiCnpj);
        escreve(f, "CNPJ", QString::fromUtf8(c.cnpj));
        // An empty start or end is refused just like 0. Equal ends are accepted, so 5 to 5 is a
        // range of one batch, while 6 to 5 is refused.
        escreve(f, "NR_LOTE_INICIAL", c.loteInicial);
        escreve(f, "NR_LOTE_FINAL", c.loteFinal);
        EXPECT_EQ(grava(f), c.mensagem);
        // The saved row is rolled back with the window's transaction, so the next case starts from
        // the stored producer again.
        fecha();
    }
}

// The RUC check digit (base 11, weights 2 to 11 from the right and again
// from 2; a remainder of 0 or 1 gives 0), worked out by hand.
TEST_F(PecuaristaTest, TheRucCheckDigit)
{
    // The eleven-digit number shows the weights wrapping round. From the right, 1*2 + 0*3 + 9*4 +
    // 8*5 + 7*6 + 6*7 + 5*8 + 4*9 + 3*10 + 2*11 = 290; the leading 1 takes weight 2 again, which
    // makes 292, and 11 - 6 = 5.
    const struct {
        const char *numero, *digito;
    } casos[] = {
        {"80000519", "8"},    // 113 mod 11 = 3
        {"80016096", "7"},    // 147 mod 11 = 4
        {"1234567", "9"},     // 112 mod 11 = 2
        {"12345678901", "5"}, // weights 2..11 then 2: 292 mod 11 = 6
        {"6", "0"},           // 12 mod 11 = 1
        {"22", "1"},          // 10 mod 11 = 10
        {"8000051-", "7"},    // the separator is not a digit: 81 mod 11 = 4
    };
    // The database routine is called directly, so the window's conditions, such as country and
    // person type, play no part here.
    for (const auto &c : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT kavro_ven.pkg_entidade__pa_calcular_dv_11_a(kavro.so_numero('%1'))")
                            .arg(QLatin1String(c.numero))),
                  QLatin1String(c.digito))
            << c.numero;
}

// A new card ends the one in force at the server's time of the addition;
// the card's file is stored and the addition is committed.
TEST_F(PecuaristaTest, ANewSignatureCardReplacesTheOneInForce)
{
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    // With one card at the start, the two counted after the addition can be just the old one and
    // the new one.
    ASSERT_EQ(f->Q_Cartoes->RecordCount(), 1);
    // The hook hands this path to the dialog that the button opens, and the queue is empty again
    // afterwards.
    arquivos << arquivo(u"novo-cartao.pdf"_qs, "%PDF-1.4 novo");
    f->btnIncluirCartaoAssinaturaClick();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(f->Q_Cartoes->RecordCount(), 2);
    // The old card must end at exactly the moment the new one was added, so both values have to
    // come from one reading of the time. The inner query also needs a single card in force: a
    // second one would make the statement fail.
    EXPECT_EQ(valor(u"SELECT (data_vigencia = (SELECT data_inclusao FROM kavro_pec.pecuarista_assinatura"
                    " WHERE id_pecuarista = 7761 AND data_vigencia IS NULL))::text"
                    " FROM kavro_pec.pecuarista_assinatura WHERE id_pecuarista_assinatura = 8241"_qs),
              u"true"_qs);
    // The bytes are turned back into text, so the name, the content and the user are compared in
    // one string.
    EXPECT_EQ(valor(u"SELECT cartao_assinatura_nome || ' ' || convert_from(cartao_assinatura_arquivo, 'UTF8') || ' '"
                    " || usuario FROM kavro_pec.pecuarista_assinatura WHERE data_vigencia IS NULL"_qs),
              u"novo-cartao.pdf %PDF-1.4 novo ANA"_qs);

    // Cancelling the file dialog changes nothing.
    f->btnIncluirCartaoAssinaturaClick();
    // The first addition used up the queued path, so the hook cancelled this second dialog and the
    // count stays at two.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pec.pecuarista_assinatura"_qs), u"2"_qs);
}

TEST_F(PecuaristaTest, TheCardViewOpensOnlyDocuments)
{
    QStringList abertos;
    // The desktop opener is replaced by one that notes its arguments, so no viewer starts on the
    // machine running the tests. The previous one is kept and put back at the end.
    const ExecutorDesktop antigo = DefineExecutorDesktop([&](const QString &, const QStringList &a) {
        abertos << a;
        return true;
    });
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    f->btnArquivoClick();
    // The list collects arguments, not calls, so a size of 1 means a single opening with the path
    // as its one argument.
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos.at(0).endsWith(u"/cartao-assinatura.pdf"_qs));
    EXPECT_TRUE(abertos.at(0).startsWith(RetornaDiretorioPrivado()));

    // A card stored under a path and as a script: written by its base name, never opened.
    testsupport::execAdmin("UPDATE kavro_pec.pecuarista_assinatura SET cartao_assinatura_nome = '../../bin/cartao.sh'"
                           " WHERE id_pecuarista_assinatura = 8241");
    abertos.clear();
    EXPECT_THROW(f->btnArquivoClick(), Exception);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(QFile::exists(RetornaDiretorioPrivado() + u"cartao.sh"_qs));
    // The name was changed outside the window's transaction, and TearDown does not reset this
    // column, so the test restores it itself.
    testsupport::execAdmin("UPDATE kavro_pec.pecuarista_assinatura SET cartao_assinatura_nome = 'cartao-assinatura.pdf'"
                           " WHERE id_pecuarista_assinatura = 8241");
    DefineExecutorDesktop(antigo);
}

// Certificates (type 1) of one producer: one per emission day; a deleted
// one does not count; other types need their validity.
TEST_F(PecuaristaTest, TheDocumentChecks)
{
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    const QString mesmoDia = u"Não é possível inserir este documento, pois já existe outro documento com a mesma data "
                             "de emissão certidão! "_qs;
    // The demo certificate was emitted on 15/01/2026 10:00.
    EXPECT_EQ(documento(f, 1, u"15/01/2026 16:45:00"_qs), mesmoDia);
    // Each refused call cancels its row, so the following ones meet an unchanged list and get the
    // message of their own fault.
    EXPECT_EQ(documento(f, 1, u""_qs), u"Informe a Data de Emissão Certidão! "_qs);
    EXPECT_EQ(documento(f, 1, u"16/01/2026 08:00:00"_qs, u""_qs), u"Informe o Resultado! "_qs);
    EXPECT_EQ(documento(f, 2, u""_qs), u"Informe a Data de Validade! "_qs);
    // An empty result means the post was accepted: a null QString compares equal to an empty one.
    EXPECT_EQ(documento(f, 1, u"16/01/2026 08:00:00"_qs), QString());
    // The demo certificate and the one of the 16th; the four refused documents left no row.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pec.pecuarista_documentos WHERE id_pecuarista = 7761"_qs), u"2"_qs);
    // Deleted logically, the service's certificate no longer blocks its day.
    testsupport::execAdmin("UPDATE kavro_pec.pecuarista_documentos SET excluido = 1 WHERE id_pecuarista_documentos = 8241");
    EXPECT_EQ(documento(f, 1, u"15/01/2026 16:45:00"_qs), QString());
    // Restored by hand, since TearDown deletes the other documents but leaves the columns of 8241
    // as they are.
    testsupport::execAdmin("UPDATE kavro_pec.pecuarista_documentos SET excluido = 0 WHERE id_pecuarista_documentos = 8241");
}

// A document of the service cannot be changed and is only marked deleted;
// another document is deleted.
TEST_F(PecuaristaTest, DocumentsOfTheServiceAreReadOnlyAndDeletedLogically)
{
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    ASSERT_EQ(f->Q_Documentos->RecordCount(), 1);
    bool abriu = false;
    // Notes whether the edit window was opened at all: the refusal has to come first.
    janela = [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    };
    EXPECT_THROW(f->btnAlterarDocumentosClick(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Já foi integrado a NicePlanet"_qs});
    EXPECT_FALSE(abriu);

    f->btnExcluirDocumentoClick();
    // The list leaves out rows marked as deleted, though the row is still stored, as the next
    // query shows.
    EXPECT_EQ(f->Q_Documentos->RecordCount(), 0);
    EXPECT_EQ(valor(u"SELECT excluido FROM kavro_pec.pecuarista_documentos WHERE id_pecuarista_documentos = 8241"_qs),
              u"1"_qs);

    // Type 3 goes through without any date, where type 2 was refused for its validity. It gives
    // the test a document that did not come from the service.
    ASSERT_EQ(documento(f, 3, u""_qs), QString());
    // The button deletes the current row, so the list has to stand on the new document.
    f->Q_Documentos->Last();
    f->btnExcluirDocumentoClick();
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pec.pecuarista_documentos WHERE id_pecuarista = 7761"_qs), u"1"_qs);
}

// The documents window: a new document of a new producer stores the
// producer first; the attached PDF goes into the row.
TEST_F(PecuaristaTest, TheDocumentsWindowStoresTheProducerFirst)
{
    TF_Entidade2_Pecuarista *f = abre(SemProdutor);
    const QString pdf = arquivo(u"licenca.pdf"_qs, "%PDF-1.4 licenca");
    // Plays the clerk in the documents window. The save is clicked in here, before OK is returned,
    // because the window's row is within reach while this function runs.
    janela = [&](Form *w) {
        auto *d = dynamic_cast<TF_EntidadePecuaristaDocumentos *>(w);
        EXPECT_NE(d, nullptr);
        d->MainTable->FieldByName(u"DESCRICAO"_qs).SetAsString(u"LICENÇA"_qs);
        d->MainTable->FieldByName(u"TIPO"_qs).SetAsInteger(2);
        // Type 2 is refused without a validity date, so it must be set before the save.
        d->MainTable->FieldByName(u"DATA_VALIDADE"_qs).SetAsDateTime(DateTime::fromDate(2027, 6, 30));
        d->AnexaArquivo(pdf);
        d->B_GravaClick(nullptr);
        return ModalResult::OK;
    };
    f->btnInserirDocumentoClick();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    // The join goes through the producer's entity, which shows that the document carries the key
    // of a producer row that did not exist when the window opened.
    EXPECT_EQ(valor(u"SELECT d.nome_arquivo || ' ' || convert_from(d.arquivo, 'UTF8') FROM kavro_pec.pecuarista_documentos d"
                    " JOIN kavro_pec.pecuarista p ON p.id_pecuarista = d.id_pecuarista WHERE p.id_entidade = 7051"_qs),
              u"licenca.pdf %PDF-1.4 licenca"_qs);
    EXPECT_EQ(f->Q_Documentos->RecordCount(), 1);
    // The producer was stored, not its role link.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7051"
                    " AND id_tipo_entidade = 105"_qs),
              u"0"_qs);
    // These rows outlive the rollback in TearDown. The documents go first, as they refer to the
    // producer.
    testsupport::execAdmin("DELETE FROM kavro_pec.pecuarista_documentos WHERE id_pecuarista IN"
                           " (SELECT id_pecuarista FROM kavro_pec.pecuarista WHERE id_entidade = 7051)");
    testsupport::execAdmin("DELETE FROM kavro_pec.pecuarista WHERE id_entidade = 7051");
}

// Lawsuits: one link per lawsuit, none with another's validity.
TEST_F(PecuaristaTest, LawsuitLinks)
{
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    ASSERT_EQ(f->Q_Processos->RecordCount(), 1);
    // Posts a link straight into the list's query and returns the first message, or nothing when
    // it was accepted. The key is 90000 plus the lawsuit, so 8242 gives 98242 and the calls do not
    // collide.
    const auto adiciona = [&](int processo) {
        f->Q_Processos->Append();
        f->Q_Processos->FieldByName(u"ID_PECUARISTA_PROC_JUDICIAL"_qs).SetAsInteger(90000 + processo);
        f->Q_Processos->FieldByName(u"ID_PECUARISTA"_qs).SetAsInteger(7761);
        f->Q_Processos->FieldByName(u"ID_REINF_PROCESSO"_qs).SetAsInteger(processo);
        mensagens.clear();
        try {
            f->Q_Processos->Post();
            return QString();
        } catch (const Abort &) {
            f->Q_Processos->Cancel();
            return mensagens.value(0);
        }
    };
    // Lawsuit 8242 is another one with the validity of the linked 8241, which is then tried
    // itself; 8243 clashes with neither.
    EXPECT_EQ(adiciona(8242), u"Operação Não Permitida. Já Existe Um Processo com a mesma Validade!"_qs);
    EXPECT_EQ(adiciona(8241), u"Operação Não Permitida. Esse mesmo processo já foi adicionado!"_qs);
    EXPECT_EQ(adiciona(8243), QString());
}

// An inactive entity: every editable control off, only "&Sair".
TEST_F(PecuaristaTest, AnInactiveEntityIsReadOnly)
{
    TF_Entidade2_Pecuarista *f = abre(Inativa);
    EXPECT_TRUE(f->B_Sair->isEnabled());
    EXPECT_FALSE(f->B_Grava->isEnabled());
    // The document edit is made read-only, while the boxes and buttons below are disabled.
    EXPECT_TRUE(f->edtCpfCnpj->isReadOnly());
    EXPECT_FALSE(f->DBCheckBox1->isEnabled());
    EXPECT_FALSE(f->cxDBRGpFunrural->isEnabled());
    EXPECT_FALSE(f->btnIncluirCartaoAssinatura->isEnabled());
    EXPECT_FALSE(f->SpeedButton1->isEnabled());
}

// The entity window's hidden save after a change of the CPF/CNPJ: the
// producer takes the new document only when it held the old one, with its checks.
TEST_F(PecuaristaTest, TheHiddenSaveFollowsTheEntitysDocument)
{
    // Abre is not used, as it would open the producer window too. The save under test works
    // without one on screen and must leave none behind.
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(Produtor, false);
    const QString antigo = valor(u"SELECT cpf_cnpj FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761"_qs);

    // The first argument is the document held before the change. It does not match the stored one
    // here, so nothing may be written.
    AtualizaDocumentoPecuarista(u"outro"_qs, u"45.723.174/0001-10"_qs);
    EXPECT_EQ(valor(u"SELECT cpf_cnpj FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761"_qs), antigo);

    AtualizaDocumentoPecuarista(antigo, u"45.723.174/0001-10"_qs);
    EXPECT_EQ(valor(u"SELECT cpf_cnpj FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761"_qs), u"45.723.174/0001-10"_qs);
    EXPECT_EQ(F_Entidade2_Pecuarista, nullptr);

    // The producer's checks apply: unreserved batches refuse the save.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET lotes_abate_manual_reservados = 1");
    // The refusal has to reach the caller as Abort, and the number accepted by the previous call
    // must still be there afterwards.
    EXPECT_THROW(AtualizaDocumentoPecuarista(u"45.723.174/0001-10"_qs, u"11.444.777/0001-61"_qs), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Atenção! O campo Lote Inicial deve conter valor maior que Zero. "_qs});
    EXPECT_EQ(valor(u"SELECT cpf_cnpj FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761"_qs), u"45.723.174/0001-10"_qs);
}

// The same through the entity window: a changed CPF of an entity holding the
// producer role reaches the producer row in the entity's save.
TEST_F(PecuaristaTest, TheEntityWindowsSaveUpdatesTheProducer)
{
    // Entity 7052 gets its role link and its producer row first. The row holds the old CPF, since
    // a producer with a different document would not be updated.
    testsupport::execAdmin("INSERT INTO kavro_ven.relacionamento_entidade VALUES (8259, 7052, 105)");
    testsupport::execAdmin("INSERT INTO kavro_pec.pecuarista (id_pecuarista, id_entidade, cpf_cnpj, tipo_pessoa)"
                           " VALUES (8259, 7052, '123.456.789-09', 'F')");
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(7052, false);
    F_Entidade2_Detalhe->qryEntidade->Edit();
    F_Entidade2_Detalhe->qryEntidade->FieldByName(u"CPF_CNPJ"_qs).SetAsString(u"529.982.247-25"_qs);
    // Posting the entity's row is what sets off the producer's update, so no window of the
    // producer is opened here.
    F_Entidade2_Detalhe->qryEntidade->Post();
    EXPECT_EQ(valor(u"SELECT cpf_cnpj FROM kavro_pec.pecuarista WHERE id_pecuarista = 8259"_qs), u"529.982.247-25"_qs)
        << mensagens.join(u'|').toStdString();
    // The windows close first, so their transaction no longer holds the rows deleted next.
    fecha();
    testsupport::execAdmin("DELETE FROM kavro_pec.pecuarista WHERE id_pecuarista = 8259");
    testsupport::execAdmin("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_relacionamento_entidade = 8259");
}

// The service's returned certificate is fetched only from the service's host.
TEST_F(PecuaristaTest, TheReturnedFileComesOnlyFromTheServicesHost)
{
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    // Pointing the service at another host makes the stored address of the certificate a foreign
    // one, so the fetch must end in an Exception.
    testsupport::execAdmin("UPDATE kavro_mat.integracao_api SET url = 'https://niceplanet.test/api/' WHERE id_integracao_api = 823");
    EXPECT_THROW(f->grdDocumentosDBTableView1Column5PropertiesChange(), Exception);
    // TearDown does not touch this row, so the setting is put back here.
    testsupport::execAdmin("UPDATE kavro_mat.integracao_api SET url = 'https://127.0.0.1:8443/api/' WHERE id_integracao_api = 823");
}

// A card that cannot be stored is undone alone: the producer's change made
// before it stays pending in the entity window's transaction.
TEST_F(PecuaristaTest, AFailedCardKeepsTheEntityWindowsWork)
{
    // The constraint makes the database refuse this one file name, which forces a failure in the
    // middle of the addition.
    testsupport::execAdmin("ALTER TABLE kavro_pec.pecuarista_assinatura ADD CONSTRAINT teste_cartao"
                           " CHECK (cartao_assinatura_nome <> 'recusado.pdf')");
    TF_Entidade2_Pecuarista *f = abre(Produtor);
    // The test does not save this change itself. The query below still finds the 7, so the button
    // stores the pending row before it adds the card.
    escreve(f, "NR_LOTE_INICIAL", 7);
    arquivos << arquivo(u"recusado.pdf"_qs, "%PDF-1.4");
    f->btnIncluirCartaoAssinaturaClick();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.at(0).startsWith(u"Problemas ao Incluir o Cartão de Assinatura \r"_qs)) << mensagens.at(0).toStdString();
    EXPECT_TRUE(db->InTransaction());
    // In PostgreSQL a failed statement blocks its transaction until it is rolled back. Reading the
    // 7 through the same transaction works because the addition alone was undone.
    EXPECT_EQ(valor(u"SELECT nr_lote_inicial FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761"_qs), u"7"_qs);
    // Ending the old card is part of the addition, so it has to be undone with it.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_pec.pecuarista_assinatura WHERE data_vigencia IS NULL"_qs), u"1"_qs);
    EXPECT_EQ(f->Q_Cartoes->RecordCount(), 1);
    // Dropping the constraint needs an exclusive lock on the table, which the window's open
    // transaction would hold up.
    fecha();
    testsupport::execAdmin("ALTER TABLE kavro_pec.pecuarista_assinatura DROP CONSTRAINT teste_cartao");
}

} // namespace
