/*
 * Runs the notification routines against a test database: address checks, record validation,
 * placeholder replacement, size texts, queuing with attachments and storing new entity addresses.
 * Tests that need a record start from one that passes validation and change the part they are
 * about. The fixture seeds two entities whose numbers match the record keys and offers a temporary
 * directory for attachment files. A scoped hook answers the dialogs and collects their texts,
 * while table contents are read back as one string per query.
 */
#include "foundation/reports/tests/ConsultaTeste.h"
#include "foundation/reports/U_Notificacoes.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DatabaseParams.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a record that passes validarListaDeEmail as it stands. The default key 9101 and the other
// key used here, 9102, are both entities the fixture inserts.
std::shared_ptr<TNotificacoes> notificacaoValida(const QString &chave = QStringLiteral("9101"))
{
    auto n = std::make_shared<TNotificacoes>();
    n->chave = chave;
    n->nome = QStringLiteral("Cliente Teste");
    n->tabela = QStringLiteral("KAVRO_FIN.TITULO_RECEBER");
    n->remetente = QStringLiteral("financeiro@quorvane.com.br");
    n->destinatario = QStringLiteral("contato@cliente.com.br");
    n->assunto = QStringLiteral("Boleto <NUMERO_TITULO>");
    n->mensagem = QStringLiteral("Prezado <NOME>, segue o boleto.");
    n->idProcesso = 1;
    n->codigoEmpresa = 1;
    n->Entidade->idEntidade = chave.toDouble();
    return n;
}

class NotificacoesTest : public FilaNotificacaoTeste
{
protected:
    // The script first clears entities 9101 and 9102, addresses before the entities they belong
    // to, so it can run again over rows an earlier test left. The one stored address is in mixed
    // case; the address-storing test depends on that to show that duplicates are found whatever
    // the case.
    NotificacoesTest()
        : FilaNotificacaoTeste(R"(
            DELETE FROM kavro_ven.entidade_email WHERE id_entidade IN (9101, 9102);
            DELETE FROM kavro_ven.entidade WHERE id_entidade IN (9101, 9102);
            INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome) VALUES
                (9101, 501, 'Cliente Teste'), (9102, 502, 'Outro Cliente');
            INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
                (nextval('kavro_ven.sq_entidade_email'), 9101, 'FI', 'Financeiro@Cliente.com.br');
        )")
    {
    }
    void SetUp() override
    {
        FilaNotificacaoTeste::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a directory that could not be created.
        ASSERT_TRUE(dir.isValid());
    }

    // Writes a file into the test's directory and returns its full path. The local QFile closes on
    // return, which flushes the bytes before the routine under test opens the file.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }

    // QTemporaryDir deletes its directory when destroyed, and GoogleTest builds a new fixture for
    // each test, so the boleto.pdf of one test is not seen by another.
    QTemporaryDir dir;
};

TEST_F(NotificacoesTest, AddressRules)
{
    struct Caso {
        const char *endereco;
        bool valido;
    };
    // The rows show the rules: at least 8 characters, exactly one @, a dot, no dot at either end
    // or beside the @, no accented letter and no semicolon. As the semicolon also separates
    // recipients in a record, a recipient list has to be split before its parts are checked.
    const Caso casos[] = {
        {"contato@cliente.com.br", true},
        {"a@b.c.de", true},         // exactly 8 characters
        {"a@b.cde", false},         // 7 characters
        {"semarroba.com.br", false},
        {"dois@@cliente.com", false},
        {"um@dois@cliente.com", false},
        {"contato@clientecombr", false},
        {".contato@cliente.com", false},
        {"contato@cliente.com.", false},
        {"contato@.cliente.com", false},
        {"contato.@cliente.com", false},
        {"joão@cliente.com.br", false},
        {"conceição@cliente.com", false},
        {"contato;x@cliente.com", false},
        {"con tato@cliente.com", true}, // a blank is not among the refused characters
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(EmailValido(QString::fromUtf8(caso.endereco)), caso.valido) << caso.endereco;
}

TEST_F(NotificacoesTest, ValidationStopsAtTheFirstFailureWithItsMessage)
{
    struct Caso {
        const char *nome;
        std::function<void(TNotificacoes &)> altera;
        const char *mensagem; // empty: passes
    };
    // The message, sender and subject rows each break the next rule as well, so the one expected
    // text proves the order message, sender, subject, recipient. In the last row the empty part
    // after the final semicolon counts as an invalid address.
    const Caso casos[] = {
        {"valid", [](TNotificacoes &) {}, ""},
        {"two addresses", [](TNotificacoes &n) { n.destinatario = QStringLiteral("a@cliente.com;b@cliente.com"); }, ""},
        {"message first", [](TNotificacoes &n) { n.mensagem = QStringLiteral("  "); n.remetente.clear(); },
         "É Necessário Informar uma Mensagem para a Entidade: 9101 - Cliente Teste!"},
        {"sender", [](TNotificacoes &n) { n.remetente = QStringLiteral(" "); n.assunto.clear(); },
         "É Necessário Informar o Remetente para a Entidade: 9101 - Cliente Teste!"},
        {"subject", [](TNotificacoes &n) { n.assunto.clear(); n.destinatario.clear(); },
         "É Necessário Informar o Assunto para a Entidade: 9101 - Cliente Teste!"},
        {"recipient", [](TNotificacoes &n) { n.destinatario = QStringLiteral("   "); },
         "É Necessário informar o Email para a Entidade: 9101 - Cliente Teste!"},
        {"trailing separator", [](TNotificacoes &n) { n.destinatario = QStringLiteral("a@cliente.com;b@cliente.com;"); },
         "Email Inválido para a Entidade: 9101 - Cliente Teste!"},
    };
    for (const Caso &caso : casos) {
        // Declared before the hook, which writes to it by reference: locals are destroyed in
        // reverse order, so the list outlives the hook.
        QStringList avisos;
        ScopedModalHook hook([&](ModalRequest &pedido) {
            EXPECT_EQ(pedido.type, MsgDlgType::Warning);
            avisos << pedido.text;
            return ModalResult::OK;
        });
        // A new record for each row keeps one row's change out of the next.
        auto n = notificacaoValida();
        caso.altera(*n);
        const bool esperado = QString::fromUtf8(caso.mensagem).isEmpty();
        EXPECT_EQ(validarListaDeEmail({n}), esperado) << caso.nome;
        // Comparing the whole list also catches a second warning, or a warning for a record that
        // passes.
        EXPECT_EQ(avisos, esperado ? QStringList() : QStringList{QString::fromUtf8(caso.mensagem)}) << caso.nome;
    }

    // Records are checked in order: only the first failing one is reported.
    QStringList avisos;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        avisos << pedido.text;
        return ModalResult::OK;
    });
    auto boa = notificacaoValida();
    auto ruim = notificacaoValida(QStringLiteral("9102"));
    ruim->nome = QStringLiteral("Outro Cliente");
    ruim->assunto.clear();
    // This record lacks its message, a rule checked before the subject, yet the expected text is
    // about the subject of 9102: the order of the records outranks the order of the rules.
    auto pior = notificacaoValida();
    pior->mensagem.clear();
    EXPECT_FALSE(validarListaDeEmail({boa, ruim, pior}));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("É Necessário Informar o Assunto para a Entidade: 9102 - Outro Cliente!")});
}

TEST_F(NotificacoesTest, PlaceholdersAreReplacedIgnoringCaseInListOrder)
{
    // Each tag works on the result of the one before. <nome> first becomes "<CIDADE> Ltda", and
    // the later <Cidade> tag turns that into "Uberaba Ltda"; with the last two tags swapped,
    // <CIDADE> would stay in the text.
    const QList<TTag> tags = {{QStringLiteral("<numero_titulo>"), QStringLiteral("123/1")},
                              {QStringLiteral("<NOME>"), QStringLiteral("<CIDADE> Ltda")},
                              {QStringLiteral("<Cidade>"), QStringLiteral("Uberaba")}};
    EXPECT_EQ(SubstituiVariavelMensagem(tags, QStringLiteral("Boleto <NUMERO_TITULO> de <nome>, título <Numero_Titulo>")),
              QStringLiteral("Boleto 123/1 de Uberaba Ltda, título 123/1"));
    // Without tags the text comes back unchanged, unknown placeholder included.
    EXPECT_EQ(SubstituiVariavelMensagem({}, QStringLiteral("sem <TAG>")), QStringLiteral("sem <TAG>"));
}

TEST_F(NotificacoesTest, FileSizeTexts)
{
    struct Caso {
        std::int64_t bytes;
        const char *texto;
    };
    // A unit starts only above its threshold: 1024 stays in bytes, while 1536 / 1024 gives 1,5 Kb.
    // Whole results carry no decimals. The LL suffix is needed because 3 * 1073741824 = 3221225472
    // does not fit a 32-bit int.
    const Caso casos[] = {
        {1536, "1,5 Kb"}, {-1, "-1 bytes"}, {512, "512 bytes"}, {1024, "1024 bytes"},
        {3LL * 1073741824, "3 Gb"}, {5 * 1048576 + 524288, "5,5 Mb"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(FormataTamanhoArquivo(caso.bytes), QString::fromUtf8(caso.texto)) << caso.bytes;
    EXPECT_EQ(getTamanhoArquivoFormatado(arquivo(QStringLiteral("a.txt"), QByteArray(1536, 'x'))), QStringLiteral("1,5 Kb"));
    // A missing file counts as size -1 and raises no error, so callers get "-1 bytes" as text.
    EXPECT_EQ(getTamanhoArquivoFormatado(dir.filePath(QStringLiteral("falta.txt"))), QStringLiteral("-1 bytes"));
}

TEST_F(NotificacoesTest, QueuesRowsWithSubstitutedTextsAndTheEntitysAttachments)
{
    auto n = notificacaoValida();
    n->Entidade->adicionarTag(QStringLiteral("<numero_titulo>"), QStringLiteral("4711"));
    n->Entidade->adicionarTag(QStringLiteral("<NOME>"), QStringLiteral("Cliente Teste"));
    // The tag is registered with an empty value, yet the queued message lists file names:
    // notificar fills it with the attachments that go to this entity, joined by "; ".
    n->Entidade->adicionarTag(QStringLiteral("<lista_anexo>"), QString());
    n->mensagem = QStringLiteral("Prezado <NOME>, anexos: <LISTA_ANEXO>");
    // The last value is the entity an attachment is for. 0 goes to every entity, so the record for
    // 9101 takes boleto.pdf and nota.xml and leaves out outro.pdf, which is for 9102.
    auto todos = std::make_shared<TAnexo>(TAnexo{QStringLiteral("boleto.pdf"),
                                                 arquivo(QStringLiteral("boleto.pdf"), "%PDF-boleto"), {}, 0});
    auto outro = std::make_shared<TAnexo>(TAnexo{QStringLiteral("outro.pdf"),
                                                 arquivo(QStringLiteral("outro.pdf"), "%PDF-outro"), {}, 9102});
    auto deste = std::make_shared<TAnexo>(TAnexo{QStringLiteral("nota.xml"),
                                                 arquivo(QStringLiteral("nota.xml"), "<nfe/>"), {}, 9101});
    n->ListaAnexos = {todos, outro, deste};

    QStringList mensagens;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        mensagens << pedido.text;
        return ModalResult::OK;
    });
    EXPECT_TRUE(notificar({n}));
    EXPECT_TRUE(mensagens.isEmpty());
    // In SQL, || with a null operand gives null, so a single column left null would spoil the
    // whole string and fail the comparison.
    EXPECT_EQ(consulta(QStringLiteral(
                  "SELECT assunto || '|' || mensagem || '|' || tipo || '|' || enviado || '|' || usuario_criacao"
                  " || '|' || destinatario || '|' || tabela || '|' || chave || '|' || codigo_empresa"
                  " || '|' || id_processo_notificacao FROM kavro.notificacao")),
              QStringLiteral("Boleto 4711|Prezado Cliente Teste, anexos: boleto.pdf; nota.xml|E|0|ANA|"
                             "contato@cliente.com.br|KAVRO_FIN.TITULO_RECEBER|9101|1|1"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT string_agg(nome_arquivo || '=' || convert_from(anexo, 'UTF8'), ',' "
                                      "ORDER BY id_notificacao_anexo) FROM kavro.notificacao_anexo a "
                                      "JOIN kavro.notificacao n USING (id_notificacao)")),
              QStringLiteral("boleto.pdf=%PDF-boleto,nota.xml=<nfe/>"));
    // An empty list also gives false, so false alone does not tell a caller that an attachment
    // failed.
    EXPECT_FALSE(notificar({}));
}

TEST_F(NotificacoesTest, AFailingAttachmentQueuesNothingAndReportsFailure)
{
    auto primeira = notificacaoValida();
    primeira->ListaAnexos = {std::make_shared<TAnexo>(
        TAnexo{QStringLiteral("boleto.pdf"), arquivo(QStringLiteral("boleto.pdf"), "%PDF"), {}, 0})};
    auto segunda = notificacaoValida(QStringLiteral("9102"));
    // Only the path is built and the file is not created, which makes reading this attachment
    // fail.
    const QString falta = dir.filePath(QStringLiteral("sumiu.pdf"));
    segunda->ListaAnexos = {std::make_shared<TAnexo>(TAnexo{QStringLiteral("sumiu.pdf"), falta, {}, 0})};

    QList<ModalRequest> mensagens;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        mensagens << pedido;
        return ModalResult::OK;
    });
    // primeira is complete and comes first, so its rows would remain if records were kept one by
    // one. The zero counts below show that the list stands or falls as a whole.
    EXPECT_FALSE(notificar({primeira, segunda}));
    // Fatal on purpose of the index below: mensagens[0] must not be read when no dialog came.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0].type, MsgDlgType::Error);
    EXPECT_EQ(mensagens[0].text,
              QStringLiteral("Erro ao gerar Anexo Notificação. Erro: Não foi possível ler o arquivo ") + falta);
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM kavro.notificacao")), QStringLiteral("0"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM kavro.notificacao_anexo")), QStringLiteral("0"));
    EXPECT_FALSE(db.InTransaction());

    // Inside the caller's transaction: the failure undoes only this call's rows.
    db.StartTransaction();
    // A change made by the caller before the failing call. It must still be there afterwards,
    // which a rollback of the whole transaction would undo.
    Query marca(db);
    marca.SQL->Add(QStringLiteral("UPDATE kavro_ven.entidade SET nome = 'Alterado' WHERE id_entidade = 9101"));
    marca.ExecSQL();
    EXPECT_FALSE(notificar({primeira, segunda}));
    // The same transaction still accepts rows after the failure. The count of 1 below is this
    // call's row; 2 would mean the failed call had left its first record behind.
    EXPECT_TRUE(notificar({primeira}));
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM kavro.notificacao")), QStringLiteral("1"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 9101")),
              QStringLiteral("Alterado"));
    // Takes back the changed name and the queued row, so neither is left in the database.
    db.Rollback();
}

TEST_F(NotificacoesTest, NewAddressesAreStoredOnceInLowerCase)
{
    auto n = notificacaoValida();
    // The first address matches the stored one except for case and is not added. The second loses
    // its leading blank and capitals, and the line break after the last semicolon is ignored,
    // although validation refuses a trailing separator.
    n->destinatario = QStringLiteral("financeiro@cliente.com.br; Novo@Cliente.com.br;\r\n");
    GravaEmailsEntidade({n}, 1);
    GravaEmailsEntidade({n}, 1);
    EXPECT_EQ(consulta(QStringLiteral("SELECT string_agg(tipo_mail || ':' || email, ',' ORDER BY id_entidade_email) "
                                      "FROM kavro_ven.entidade_email WHERE id_entidade = 9101")),
              QStringLiteral("FI:Financeiro@Cliente.com.br,FI:novo@cliente.com.br"));
    // With 3 the addresses go under type PE instead of FI. Duplicates are looked for within a
    // type, so both are stored again and the count is 2.
    GravaEmailsEntidade({n}, 3);
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM kavro_ven.entidade_email WHERE id_entidade = 9101 "
                                      "AND tipo_mail = 'PE'")),
              QStringLiteral("2"));
}

} // namespace
