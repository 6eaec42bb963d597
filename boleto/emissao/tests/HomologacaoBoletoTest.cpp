// The boleto homologation control: the key as a rule, and each state move of
// a pair on the test database through the batch boleto window (the demo
// accounts 6971-6973 and titles 69701-69704 of db/697_homologacao_boleto_demo.sql).
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/emissao/U_HomologacaoBoleto.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

namespace {

// --- The key as a rule ------------------------------------------------------------------

EntradaChaveHomologacao EntradaDeTeste()
{
    // The lambda stands in for the column reader: it gives back the column's name in brackets, so
    // a key position fed from a column shows which one it came from without a database. The fixed
    // texts after it land on positions 42 to 44, the piped text with its six values spreads over
    // 47 to 52, and the last "0" is position 53.
    return {[](const QString &coluna) { return u'[' + coluna + u']'; },
            QStringLiteral("1"),
            QStringLiteral("Observação do banco"),
            QStringLiteral("01"),
            QStringLiteral("4027|1|0912|3|46802|5"),
            QStringLiteral("0")};
}

TEST(ChaveHomologacao, CadaPosicaoComSuaOrigemERotulo)
{
    // The key is one text joined with "|". Its 58 values hold 57 separators, and 57 is the number
    // the count divergences further down report.
    const QStringList chave = MontaChaveHomologacao(EntradaDeTeste()).split(u'|');
    // Fatal on purpose: the table below indexes up to chave[57], which a shorter list would not
    // have.
    ASSERT_EQ(chave.size(), 58);
    // posicao counts from 1, as the recorded divergences do, so the list index is posicao - 1.
    // Positions 45 and 51 share the label "Conta Correspondente": the first is the account's
    // sequence, the second its number, and only the values in a report tell them apart.
    const struct {
        int posicao;
        const char *valor;
        const char *rotulo;
    } casos[] = {
        {1, "[NUMERO_DOCUMENTO_BOLETO]", "Número Documento"},
        {5, "[NAO_EMITE_BOLETO_FATURAMENTO]", "Não Imprimir/Enviar Boleto no Faturamento"},
        {20, "[CODIGO_CEDENTE_FORMATADO]", "Código Cedente Formatado"},
        {41, "[NOME_BENEFICIARIO]", "Nome Beneficiário"},
        {42, "1", "Imprime Comprovante Entrega"},
        {43, "Observação do banco", "Observação"},
        {44, "01", "Posto Agência"},
        {45, "[SEQ_CONTA_CORRESPONDENTE]", "Conta Correspondente"},
        {46, "[BANCO_CORRESPONDENTE]", "Banco Correspondente"},
        {47, "4027", "Agencia Default"},
        {48, "1", "Dígito Agência Default"},
        {49, "0912", "Agência Correspondente"},
        {50, "3", "Dígito Agência Correspondente"},
        {51, "46802", "Conta Correspondente"},
        {52, "5", "Dígito Conta Correspondente"},
        {53, "0", "Desconto Abatimento Boleto"},
        {54, "[NOSSO_NUMERO_INI]", "Início Faixa"},
        {58, "[FLAG_MENSAGEM]", "Exibir Aviso de Término da Faixa"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(chave[c.posicao - 1], QString::fromUtf8(c.valor)) << c.posicao;
        // The label a change of that position records.
        QStringList mudada = chave;
        // Appending one character changes a single position and keeps the number of values, so the
        // comparison goes position by position instead of stopping at the count.
        mudada[c.posicao - 1] += u'*';
        const QList<DivergenciaHomologacao> d = DivergenciasChaveHomologacao(chave, mudada);
        ASSERT_EQ(d.size(), 1) << c.posicao;
        // The order inside a divergence is position, label, old value, new value; the stored key
        // is the first argument and supplies the old one.
        EXPECT_EQ(d[0], (DivergenciaHomologacao{c.posicao, QString::fromUtf8(c.rotulo), chave[c.posicao - 1],
                                                mudada[c.posicao - 1]}));
    }
}

TEST(ChaveHomologacao, DivergenciasPorPosicaoEPelaQuantidade)
{
    const QStringList guardada = MontaChaveHomologacao(EntradaDeTeste()).split(u'|');
    // Equal keys give an empty list, which is what lets an approved pair through.
    EXPECT_TRUE(DivergenciasChaveHomologacao(guardada, guardada).isEmpty());

    // Exact texts: a change of case is a change.
    EntradaChaveHomologacao e = EntradaDeTeste();
    e.ObservacaoBoleto = QStringLiteral("observação do banco");
    e.PostoAgencia = QStringLiteral("02");
    // Two changed positions give two entries in position order, and the equal ones between them
    // add nothing.
    EXPECT_EQ(DivergenciasChaveHomologacao(guardada, MontaChaveHomologacao(e).split(u'|')),
              (QList<DivergenciaHomologacao>{{43, "Observação", "Observação do banco", "observação do banco"},
                                             {44, "Posto Agência", "01", "02"}}));

    // A value holding the separator shifts the positions: a count divergence.
    e = EntradaDeTeste();
    e.ObservacaoBoleto = QStringLiteral("Juros | multa");
    // The extra "|" makes 59 values, so 58 is reported against 57. Position 0 means the whole key:
    // once the counts differ, no single position is compared, since each value after the extra
    // separator would be set against the wrong neighbour.
    EXPECT_EQ(DivergenciasChaveHomologacao(guardada, MontaChaveHomologacao(e).split(u'|')),
              (QList<DivergenciaHomologacao>{{0, RotuloQuantidadeChaveHomologacao, "57", "58"}}));
    // No stored key at all.
    EXPECT_EQ(DivergenciasChaveHomologacao({}, guardada),
              (QList<DivergenciaHomologacao>{{0, RotuloQuantidadeChaveHomologacao, "-1", "57"}}));
}

// --- The control on the database -----------------------------------------------------------

QString TextoPdf(const QString &caminho)
{
    // Needs the pdftotext program on the path; the final "-" sends the text to standard output. If
    // the program cannot start, the result is an empty text and the caller's check for a title
    // fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compared as whole texts with the exception message and with the message boxes, so a change of
// wording in the window must be made here too.
const QString ChaveInvalida =
    QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!");
const QString EmHomologacao = QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!");

// Each test gets restored demo rows and a new window. The tests change the configuration with
// Executa, issue boletos with Gera or Recusa, and then read the outcome from three places: the
// stored rows, this session's divergences and the messages collected in mensagens.
class Homologacao : public testsupport::DataBaseTest
{
protected:
    // Runs once for the suite. The folder is a static local so that it outlives the tests that
    // write temporary files there; it is removed when the process ends.
    static void SetUpTestSuite()
    {
        static QTemporaryDir pasta;
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    }
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Replaces the launcher of desktop programs with one that only reports success, so that
        // issuing a boleto opens no viewer. The previous one is kept for TearDown.
        anterior_ = DefineExecutorDesktop([](const QString &, const QStringList &) { return true; });
        // The demo key has to be read before RestauraDemo, which writes this same value back into
        // account 6973. It is static because the test framework makes a new fixture object for
        // each test, and a later read could pick up a key that a test had changed.
        if (chaveDemo_.isEmpty())
            chaveDemo_ = valor("SELECT chave_boleto FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6973");
        RestauraDemo();
        janela_ = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
        // With this flag a refusal reaches the caller as an exception, which Recusa turns into
        // text. Tests of the other callers switch it off.
        janela_->ImpressaoBoletoPelaTelaTituloReceber = true;
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped before creating the window.
        if (janela_)
            janela_->Free();
        DefineExecutorDesktop(anterior_);
        // Restored after the test as well as before it, so that the last test leaves the demo rows
        // as other suites expect them.
        RestauraDemo();
        DataBaseTest::TearDown();
    }
    // The homologation demo as db/697 leaves it.
    void RestauraDemo()
    {
        // Account 6972 goes back to a row with no key and no state, 6973 to approved with the demo
        // key in place of %1, and 6974 disappears, since only the correspondent account test
        // creates it. The CASE on the titles has no ELSE, so 69701 to 69703 get a null
        // correspondent account and only 69704 keeps 6973. The history and divergence tables are
        // emptied whole, which is why tests can count their rows without a filter.
        testsupport::execAdmin(QStringLiteral(R"SQL(
            DELETE FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber BETWEEN 69701 AND 69704;
            DELETE FROM kavro_fin.historico_homologacao;
            DELETE FROM kavro_fin.divergencia_homologacao_boleto;
            DELETE FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6974;
            DELETE FROM kavro_fin.conta_corrente WHERE sequencial_conta_corrente = 6974;
            UPDATE kavro_fin.homologacao_boleto
               SET homologado = NULL, chave_boleto = NULL, data_chave_boleto = NULL, usuario_chave_boleto = NULL,
                   versao_chave_boleto = NULL
             WHERE sequencial_conta_corrente = 6972;
            UPDATE kavro_fin.homologacao_boleto SET homologado = 1, chave_boleto = '%1', versao_chave_boleto = 1
             WHERE sequencial_conta_corrente = 6973;
            UPDATE kavro_fin.conta_corrente
               SET observacao_boleto = 'Não receber após 30 dias do vencimento.', utiliza_cobrebemx = NULL,
                   numero_boleto = 0, numero_conta = CASE sequencial_conta_corrente WHEN 6971 THEN '24680'
                                                    WHEN 6972 THEN '35791' ELSE '46802' END
             WHERE sequencial_conta_corrente IN (6971, 6972, 6973);
            UPDATE kavro_fin.titulo_receber
               SET numero_titulo_banco = NULL, linha_digitavel_boleto = NULL,
                   seq_conta_correspondente = CASE WHEN sequencial_titulo_receber = 69704 THEN 6973 END
             WHERE sequencial_titulo_receber BETWEEN 69701 AND 69704;
            UPDATE kavro_fin.parametros SET caminho_imagens_cobrebemx = NULL WHERE codigo_empresa = 1;
        )SQL").arg(chaveDemo_).toStdString());
    }
    void Executa(const QString &sql) { testsupport::execAdmin(sql.toStdString()); }
    // Issues the titles' boletos (a new one each time) as the window's caller does.
    bool Gera(std::initializer_list<int> titulos)
    {
        // The titles reach the window through the rows under key 10 and not as arguments. Rows
        // left by an earlier call must go first, or those titles would be issued again.
        Query q(*db);
        q.SQL->Add(QStringLiteral("DELETE FROM kavro.clausula_in_linhas WHERE chave = 10"));
        q.ExecSQL();
        for (int t : titulos)
            InsereClausulaIn(10, Variant(t));
        return janela_->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, DateTime::fromDate(2026, 12, 17),
                                    QString(), true, false, false);
    }
    // The message of the run's exception; empty when it ended normally.
    QString Recusa(std::initializer_list<int> titulos)
    {
        // The result of Gera is dropped here, so a test that needs it, or that expects an Abort,
        // calls Gera directly.
        try {
            Gera(titulos);
        } catch (const Exception &e) {
            return e.message();
        }
        return {};
    }
    int Armazenados(int titulo)
    {
        // Each issue adds a row instead of replacing one, so the count tells how many issues went
        // through: 2 after two accepted issues, unchanged after a refusal.
        return valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_receber_boleto "
                                    "WHERE sequencial_titulo_receber = %1").arg(titulo)).toInt();
    }
    // This session's divergences, "label: old -> new" ordered as the report.
    QStringList Divergencias()
    {
        // Reads through db, because the filter on pg_backend_pid() finds only rows written by the
        // same session. The coalesce is needed since joining a null with || makes the whole line
        // null. Entries with the same label come in order of insertion.
        Query q(*db);
        q.SQL->Add(QStringLiteral("SELECT campo_alterado || ': ' || coalesce(valor_antigo, '') || ' -> ' || "
                                  "coalesce(valor_novo, '') FROM kavro_fin.divergencia_homologacao_boleto "
                                  "WHERE sessao = pg_backend_pid() ORDER BY campo_alterado, id_divergencia_homologacao"));
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r;
    }
    // Captures the key of the pair under homologation, then approves it.
    void CapturaEAprova(int titulo, int conta)
    {
        // Clearing both the state and the key puts the pair back under homologation, whatever it
        // was before. The issue that follows then writes a new key, and the last update approves
        // it. This leaves one stored boleto and one history row behind, which the tests include in
        // their counts.
        Executa(QStringLiteral("UPDATE kavro_fin.homologacao_boleto SET homologado = NULL, chave_boleto = NULL "
                               "WHERE sequencial_conta_corrente = %1").arg(conta));
        // A failed ASSERT leaves only this helper; the calling test goes on with a pair that was
        // not approved.
        ASSERT_EQ(Recusa({titulo}), QString());
        Executa(QStringLiteral("UPDATE kavro_fin.homologacao_boleto SET homologado = 1 "
                               "WHERE sequencial_conta_corrente = %1").arg(conta));
        // Drops the homologation warning of the capture, so that the test sees only the messages
        // of its own issues.
        mensagens.clear();
    }

    TF_eDocImpressaoBoleto &w() { return *janela_; }

private:
    ExecutorDesktop anterior_;
    TF_eDocImpressaoBoleto *janela_ = nullptr;
    static inline QString chaveDemo_;
};

TEST_F(Homologacao, ParSemLinhaNaoEVerificado)
{
    // A pair with no homologation row is issued as usual and leaves no trace of the control: no
    // history, no divergence, no warning.
    EXPECT_EQ(Recusa({69701}), QString());
    EXPECT_EQ(Armazenados(69701), 1);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao"), "0");
    EXPECT_TRUE(Divergencias().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_FALSE(w().VDivergenciaHomologacao);
}

TEST_F(Homologacao, EmHomologacaoCadaBoletoGravaAChave)
{
    EXPECT_EQ(Recusa({69702}), QString());
    // The warning is shown but does not hold the boleto back: it is stored all the same.
    EXPECT_EQ(mensagens, QStringList{EmHomologacao});
    EXPECT_EQ(Armazenados(69702), 1);
    // concat_ws skips nulls, so a column left empty would shorten the text and fail the
    // comparison. The issue moved homologado from null to 0 and filled in version 1, the session's
    // user and the date.
    EXPECT_EQ(valor("SELECT concat_ws('/', homologado, versao_chave_boleto, usuario_chave_boleto, "
                    "data_chave_boleto IS NOT NULL) FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6972"),
              "0/1/ANA/t");
    // The stored key is the configuration's key, scrambled.
    const QString guardada = valor("SELECT chave_boleto FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6972");
    // "D" turns the scrambled text back into the piped one.
    const QStringList chave = EmbaralhaTexto(QStringLiteral("D"), guardada, QString()).split(u'|');
    ASSERT_EQ(chave.size(), 58);
    // Index 42 is position 43 of the key; 24 and 25 below are positions 25 and 26, the account's
    // sequence and number.
    EXPECT_EQ(chave[42], "Não receber após 30 dias do vencimento.");
    EXPECT_EQ(chave[24], "6972");
    EXPECT_EQ(chave[25], "35791");
    EXPECT_EQ(valor("SELECT concat_ws('/', sequencial_conta_corrente, id_especie_cobranca, tipo, "
                    "sequencial_titulo_receber, usuario) FROM kavro_fin.historico_homologacao"),
              "6972/69/B/69702/ANA");
    // The join matches only if the history row and the key carry the same moment. Two separate
    // readings of the clock would make the count 0.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao h JOIN kavro_fin.homologacao_boleto b "
                    "ON b.sequencial_conta_corrente = h.sequencial_conta_corrente AND b.data_chave_boleto = h.data"),
              "1");

    // Every issue while under homologation writes the key again (homologado 0 stays).
    EXPECT_EQ(Recusa({69702}), QString());
    // The second issue adds its own history row, while the state that the first one set to 0
    // stays.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao WHERE sequencial_conta_corrente = 6972"), "2");
    EXPECT_EQ(valor("SELECT homologado FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6972"), "0");
}

TEST_F(Homologacao, AprovadaSemMudancaGeraMudadaRecusa)
{
    CapturaEAprova(69702, 6972);
    // The approved key equals the one built now, so the boleto goes out without the homologation
    // warning. With the one from the capture it makes two stored rows.
    EXPECT_EQ(Recusa({69702}), QString());
    EXPECT_TRUE(Divergencias().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(Armazenados(69702), 2);
    // Approved: the key is left alone and no history is added.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao"), "1");

    // Changes one value that enters the key, at position 43, without touching the approved row
    // itself.
    Executa("UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Não receber após 15 dias do vencimento.' "
            "WHERE sequencial_conta_corrente = 6972");
    EXPECT_EQ(Recusa({69702}), ChaveInvalida);
    EXPECT_TRUE(w().VDivergenciaHomologacao);
    // Still 2: a refused issue leaves no stored boleto.
    EXPECT_EQ(Armazenados(69702), 2);
    EXPECT_EQ(Divergencias(), QStringList{"Observação: Não receber após 30 dias do vencimento. -> "
                                          "Não receber após 15 dias do vencimento."});
    EXPECT_EQ(valor("SELECT concat_ws('/', sequencial_conta_corrente, id_especie_cobranca, sequencial_titulo_receber) "
                    "FROM kavro_fin.divergencia_homologacao_boleto"),
              "6972/69/69702");
}

// A character the scrambler cannot keep (beyond Latin-1) is not taken for a change.
TEST_F(Homologacao, TextoForaDoLatin1NaoDiverge)
{
    // The dash and the euro sign lie above U+00FF. They are set before the capture so that the
    // stored key has been through the scrambler with them, while the key built at the next issue
    // starts from the original text.
    Executa("UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Juros – após o vencimento €' "
            "WHERE sequencial_conta_corrente = 6972");
    CapturaEAprova(69702, 6972);
    EXPECT_EQ(Recusa({69702}), QString());
    EXPECT_TRUE(Divergencias().isEmpty());
}

TEST_F(Homologacao, ContaCorrespondenteDecideOParEPosicoes45e51)
{
    // 69704 is on 6971 (no row) with the correspondent 6973: 6973's row is the one checked.
    CapturaEAprova(69704, 6973);
    EXPECT_EQ(valor("SELECT concat_ws('/', sequencial_conta_corrente, sequencial_titulo_receber) "
                    "FROM kavro_fin.historico_homologacao"),
              "6973/69704");
    EXPECT_EQ(Recusa({69704}), QString());

    // The correspondent account's number: position 51.
    Executa("UPDATE kavro_fin.conta_corrente SET numero_conta = '46803' WHERE sequencial_conta_corrente = 6973");
    EXPECT_EQ(Recusa({69704}), ChaveInvalida);
    EXPECT_EQ(Divergencias(), QStringList{"Conta Correspondente: 46802 -> 46803"});
    // Put back so that the next refusal has one cause only.
    Executa("UPDATE kavro_fin.conta_corrente SET numero_conta = '46802' WHERE sequencial_conta_corrente = 6973");

    // Another correspondent account, the same in every other value, approved
    // with the same key: only its key differs (position 45).
    Executa("CREATE TEMP TABLE copia AS SELECT * FROM kavro_fin.conta_corrente WHERE sequencial_conta_corrente = 6973;"
            "UPDATE copia SET sequencial_conta_corrente = 6974;"
            "INSERT INTO kavro_fin.conta_corrente SELECT * FROM copia;"
            "INSERT INTO kavro_fin.homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca, homologado, "
            "       chave_boleto, versao_chave_boleto) "
            "SELECT 6974, id_especie_cobranca, 1, chave_boleto, 1 FROM kavro_fin.homologacao_boleto "
            " WHERE sequencial_conta_corrente = 6973;"
            "UPDATE kavro_fin.titulo_receber SET seq_conta_correspondente = 6974 WHERE sequencial_titulo_receber = 69704");
    // The copy has the same number, 46802, so position 51 agrees and position 45 alone reports,
    // under the same label as before.
    EXPECT_EQ(Recusa({69704}), ChaveInvalida);
    EXPECT_EQ(Divergencias(), QStringList{"Conta Correspondente: 6973 -> 6974"});
}

TEST_F(Homologacao, VersaoDoisNaoMontaChave)
{
    Executa("UPDATE kavro_fin.homologacao_boleto SET versao_chave_boleto = 2 WHERE sequencial_conta_corrente = 6972");
    // With version 2 the issue still sets the state to 0 and adds a history row, but chave_boleto
    // stays null.
    EXPECT_EQ(Recusa({69702}), QString());
    EXPECT_EQ(valor("SELECT concat_ws('/', homologado, versao_chave_boleto, chave_boleto IS NULL) "
                    "FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6972"),
              "0/2/t");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao"), "1");

    // Approved with version 2: nothing is compared.
    Executa("UPDATE kavro_fin.homologacao_boleto SET homologado = 1 WHERE sequencial_conta_corrente = 6972;"
            "UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Outra' WHERE sequencial_conta_corrente = 6972");
    // The changed observation would refuse a version 1 pair. Here the approved row has no key, and
    // that does not count as a divergence either.
    EXPECT_EQ(Recusa({69702}), QString());
    EXPECT_TRUE(Divergencias().isEmpty());
}

// A stored key that cannot be read back is a count divergence, never a crash.
TEST_F(Homologacao, ChaveIlegivelEDivergenciaDeQuantidade)
{
    // Scrambled with another word, so reading it back does not give a|b|c. The number of values
    // that comes out is not fixed by the test, hence the empty antigo in the table.
    const QString deOutraInstalacao = EmbaralhaTexto(QStringLiteral("E"), QStringLiteral("a|b|c"), QStringLiteral("OUTRA"));
    // The second text is not hexadecimal and reads back as no key at all, which is reported as -1.
    const struct {
        QString guardada;
        QString antigo;
    } casos[] = {{deOutraInstalacao, QString()}, {QStringLiteral("ZZ-não-é-hexa"), QStringLiteral("-1")}};
    for (const auto &c : casos) {
        Executa(QStringLiteral("UPDATE kavro_fin.homologacao_boleto SET chave_boleto = '%1' "
                               "WHERE sequencial_conta_corrente = 6973").arg(c.guardada));
        // Both cases run in one test and share the message list, which must hold only the current
        // case's message at the end.
        mensagens.clear();
        EXPECT_EQ(Recusa({69703}), ChaveInvalida);
        const QStringList d = Divergencias();
        ASSERT_EQ(d.size(), 1) << c.guardada.toStdString();
        // For the first case this checks only the label and the colon; the old count is compared
        // only for the second.
        EXPECT_TRUE(d[0].startsWith(RotuloQuantidadeChaveHomologacao + QStringLiteral(": ") + c.antigo));
        // The new side is built from the current configuration and stays complete, with its 57
        // separators.
        EXPECT_TRUE(d[0].endsWith(" -> 57"));
        // A count divergence shows a message of its own, besides the refusal that arrives as an
        // exception.
        EXPECT_EQ(mensagens, QStringList{"Houve Alteração na quantidade de registro que compõem a chave de homologação!"});
    }
}

// The demo's approved pair carries the key of the demo configuration.
TEST_F(Homologacao, ParAprovadoDoDemoSemDivergencia)
{
    EXPECT_EQ(Recusa({69703}), QString());
    // When the demo configuration and the key in the script have drifted apart, the test fails
    // with a usable answer: it captures a fresh key for 6973 and prints it, ready to go into the
    // script.
    if (!Divergencias().isEmpty()) {
        CapturaEAprova(69703, 6973);
        ADD_FAILURE() << "The demo key of account 6973 (db/697_homologacao_boleto_demo.sql) no longer matches the "
                         "demo configuration: "
                      << Divergencias().join(u'\n').toStdString() << "\nA key of the current one: "
                      << valor("SELECT chave_boleto FROM kavro_fin.homologacao_boleto "
                               "WHERE sequencial_conta_corrente = 6973").toStdString();
    }
}

// Other callers: the refusal is an error box and the divergence report, and
// the run goes on with the next title.
TEST_F(Homologacao, RecusaSemATelaDeTitulosMostraORelatorio)
{
    Executa("UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Mudou' WHERE sequencial_conta_corrente = 6973");
    w().ImpressaoBoletoPelaTelaTituloReceber = false;
    QStringList relatorio;
    const QString pdf = QStringLiteral(VALTRINO_TEST_OUT "/divergencia_homologacao.pdf");
    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    QFile::remove(pdf);
    // The handler runs while the preview is open, the only time the report exists. Whatever the
    // test needs from it has to be taken here, because both global pointers are null again
    // afterwards.
    janela = [&](Form *f) {
        EXPECT_EQ(f, F_Preview);
        EXPECT_NE(F_Rel_DivergenciaHomologacao, nullptr);
        TR_DivergenciaHomologacao *r = F_Rel_DivergenciaHomologacao->ppR_DivergenciaHomologacao;
        // Fixed before prepare() so that the printed moment can be compared as a text below.
        r->setPrintDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
        r->prepare();
        r->exportPdf(pdf);
        relatorio = r->page(0).texts();
        return ModalResult::OK;
    };
    // The run returns true although 69703 was refused: the refusal shows its box and report, and
    // 69701 is still issued and stored.
    EXPECT_TRUE(Gera({69703, 69701}));
    EXPECT_EQ(mensagens, QStringList{ChaveInvalida});
    EXPECT_TRUE(w().VDivergenciaHomologacao);
    EXPECT_EQ(Armazenados(69703), 0);
    EXPECT_EQ(Armazenados(69701), 1);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(F_Rel_DivergenciaHomologacao, nullptr);
    // contains on a string list compares whole entries, so each label and each value must be a
    // text of its own on the first page.
    for (const char *texto : {"Divergências Homologação Boleto", "Empresa:", "(01)Valtrino Alimentos São Paulo Ltda",
                              "Banco:", "341 - Banco Itaú S.A.", "Agência:", "0912 - Paulista", "Conta Corrente:",
                              "46802-5 - Itaú cobrança homologada", "Espécie Cobrança:", "69 - COBRANÇA BANCÁRIA",
                              "Campo Alterado", "Valor Antigo", "Valor Novo", "Observação",
                              "Não receber após 30 dias do vencimento.", "Mudou", "QUORVANE Software", "Usuário:",
                              "ANA", "17/12/2026 10:30:00"})
        EXPECT_TRUE(relatorio.contains(QString::fromUtf8(texto))) << texto;
    // Read back from the exported file, which also shows that the accents survive the export.
    EXPECT_TRUE(TextoPdf(pdf).contains("Divergências Homologação Boleto"));
}

// Two clerks checking at once: each session sees and empties only its own rows.
TEST_F(Homologacao, DuasSessoesGuardamSuasDivergencias)
{
    Executa("UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Mudou' WHERE sequencial_conta_corrente = 6973");
    EXPECT_EQ(Recusa({69703}), ChaveInvalida);
    ASSERT_EQ(Divergencias().size(), 1);

    // The second clerk's session, as the library's database, checks a pair
    // without divergence and then one with.
    db->SetDatabaseName(QStringLiteral("Data_Base_Primeira"));
    // Declared outside the block because it is needed after the second connection has been closed
    // at the closing brace.
    int pidOutra = 0;
    {
        Database outra(QStringLiteral("Data_Base"));
        outra.SetParams(testsupport::databaseParams("BRUNO"));
        outra.Open();
        pidOutra = outra.sessionPid();
        TF_eDocImpressaoBoleto *segunda = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
        segunda->ImpressaoBoletoPelaTelaTituloReceber = true;
        InsereClausulaIn(10, Variant(69701));
        EXPECT_TRUE(segunda->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, DateTime::fromDate(2026, 12, 17),
                                         QString(), true, false, false));
        // False although the first session's row is in the table. The emptying on the next line
        // must not remove that row either, which is checked after the name is given back.
        EXPECT_FALSE(ExisteDivergenciaHomologacao());
        ExcluiDivergenciasHomologacao();
        InsereDivergenciaHomologacao(QStringLiteral("Carteira"), QStringLiteral("1"), QStringLiteral("2"));
        EXPECT_TRUE(ExisteDivergenciaHomologacao());
        // Freed while the connection it worked on is still open.
        segunda->Free();
    }
    db->SetDatabaseName(QStringLiteral("Data_Base"));
    EXPECT_TRUE(ExisteDivergenciaHomologacao());
    EXPECT_EQ(Divergencias(), QStringList{"Observação: Não receber após 30 dias do vencimento. -> Mudou"});
    // The ended session's rows go with the next check's emptying.
    for (int i = 0; i < 100 && valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pidOutra)) != u"0"; ++i)
        QThread::msleep(50);
    // One row of the first session and one of the session that ended.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.divergencia_homologacao_boleto"), "2");
    // Removes the rows of this session and those of sessions that no longer exist, so both go.
    ExcluiDivergenciasHomologacao();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.divergencia_homologacao_boleto"), "0");
}

TEST_F(Homologacao, CobreBemXRecusadoComAsMensagensDoComponente)
{
    Executa("UPDATE kavro_fin.conta_corrente SET utiliza_cobrebemx = 1 WHERE sequencial_conta_corrente = 6972");
    const QString semPasta = QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro!");
    const QString indisponivel = QStringLiteral("Impressão por CobreBemX não disponível nesta plataforma");
    // With no image folder in the parameters the title is refused before the homologation control
    // runs: 6972 is under homologation, yet its warning is not among the messages.
    EXPECT_EQ(Recusa({69702}), semPasta);
    w().ImpressaoBoletoPelaTelaTituloReceber = false;
    // From other callers this refusal stops the whole run with Abort, unlike a key divergence,
    // after which the next title is taken.
    EXPECT_THROW(Gera({69702}), Abort);
    // The box shows the text with a blank at the end, while the exception above carries it without
    // one.
    EXPECT_EQ(mensagens, QStringList{semPasta + u' '});

    Executa("UPDATE kavro_fin.parametros SET caminho_imagens_cobrebemx = '/opt/cobrebemx' WHERE codigo_empresa = 1");
    mensagens.clear();
    // 69701 comes first and is issued; the run stops at 69702, and the Abort does not undo the
    // boleto already stored.
    EXPECT_THROW(Gera({69701, 69702}), Abort);
    EXPECT_EQ(mensagens, QStringList{indisponivel});
    w().ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_EQ(Recusa({69702}), indisponivel);
    // A nosso número that reads as zero is refused before; "0000001" passes.
    Executa("UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = '0000000' WHERE sequencial_titulo_receber = 69702");
    // The number is checked before the component's availability, so a zero one hides the other
    // message. The last digit alone makes the next case pass this check.
    EXPECT_EQ(Recusa({69702}), "Nosso Número em branco ou Inválido (0000000)");
    Executa("UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = '0000001' WHERE sequencial_titulo_receber = 69702");
    EXPECT_EQ(Recusa({69702}), indisponivel);
    // Nothing of the refused title is stored (nor its key written); the title before it is.
    EXPECT_EQ(Armazenados(69702), 0);
    EXPECT_EQ(Armazenados(69701), 1);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_homologacao"), "0");
}

} // namespace
