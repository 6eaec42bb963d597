#include "fiscaldocs/manager/GanchosEdoc.h"
#include "fiscaldocs/manager/GanchosEdocSQL.h"
#include "boleto/plugboleto/PlugBoleto.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

// The manager's hooks on the database: Duzevare Rod, the boleto run's plan,
// the monitoring candidates, the Trafegus run and the reclassification
// webhook (against a stand-in receiver).

namespace {

// The manager as the hooks see it: its log.
class GerenciadorDeTeste : public ::TF_eDoc
{
public:
    // The three visibility answers are false and gerenciarNFe does nothing, so the hooks run with
    // no window behind them and the log is what the tests observe.
    bool Showing() const override { return false; }
    bool TabSheetNFeVisivel() const override { return false; }
    bool TabSheetNFSeVisivel() const override { return false; }
    void exibirLog(const QString &texto, int cor) override
    {
        // The colour becomes a text prefix so that one string comparison covers both: 0 gives no
        // prefix, 0x0000FF gives "vermelho: " and any other value gives "verde: ". A black line
        // "X" is stored as "X", a red one as "vermelho: X".
        linhas << (cor == 0 ? u""_qs : cor == 0x0000FF ? u"vermelho: "_qs : u"verde: "_qs) + texto;
    }
    int gerenciarNFe(double) override { return 0; }
    QStringList linhas;
};

// Common ground of the database tests: it swaps the global manager for the recording one, empties
// the IN-lists and offers helpers to run SQL and select notes.
class GanchosTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The previous manager is kept because F_eDoc is global; TearDown must put it back, or it
        // would point at a destroyed fixture member.
        anterior = F_eDoc;
        F_eDoc = &gerenciador;
        // Entries left under these keys would join the selections of the next test. In the tests
        // below, 1 and 7 hold note ids, 9 invoice numbers and 14 shipping lists.
        for (int chave : {1, 7, 9, 10, 13, 14})
            ExcluiClausulaIn(chave);
    }
    void TearDown() override
    {
        F_eDoc = anterior;
        DataBaseTest::TearDown();
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    // The notes of the selection (IN-list 1), as the manager reads them.
    std::unique_ptr<Query> seleciona(const QList<int> &ids)
    {
        // Emptied first, so that the selection is exactly the given ids and not added to an
        // earlier one. The list stays filled after the return, and a test can call this for that
        // effect alone.
        ExcluiClausulaIn(1);
        for (int id : ids)
            InsereClausulaIn(1, Variant(double(id)));
        auto q = std::make_unique<Query>(*db);
        // The ascending order matters: some hooks decide by the first note, and here that is the
        // one with the lowest id, in whatever order the ids were given.
        q->SQL->SetText(u"SELECT id_nota_fiscal, situacao, codigo_empresa FROM kavro_nfe.nota_fiscal"
                        " WHERE id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)"
                        " ORDER BY id_nota_fiscal"_qs);
        q->Open();
        return q;
    }
    QString chamadas(const QString &rotina)
    {
        // Counts the service calls recorded in the database for one routine, which shows whether a
        // hook reached the service without looking at its log. Callers compare with text such as
        // "1", since the value is read as a string.
        return valor(u"SELECT count(*) FROM kavro_ven.supplier_pay_chamada WHERE rotina = '%1'"_qs.arg(rotina));
    }

    GerenciadorDeTeste gerenciador;
    ::TF_eDoc *anterior = nullptr;
    GanchosEdoc ganchos;
};

// A Duzevare Rod customer (credit-analysis form 2) with one order and note
// 94001 in the situation and emission form of the case.
class DuzevareRodTeste : public GanchosTeste
{
protected:
    // Builds the chain the hooks follow from note to customer: nota_fiscal 94001, nota_saida
    // 94001, pedido 94001, cliente 9101. ON CONFLICT DO NOTHING lets the setup run again over rows
    // that already exist; nota() then sets the columns that vary.
    void SetUp() override
    {
        GanchosTeste::SetUp();
        executa(u"UPDATE kavro_fin.cliente SET forma_analise_credito = 2 WHERE codigo_cliente = 9101"_qs);
        executa(u"INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, codigo_cliente,"
                " supplier_codigo_transacao) VALUES (94001, 94001, 1, 9101, 'TX-94001') ON CONFLICT DO NOTHING"_qs);
        executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente,"
                " sequencial_pedido) VALUES (94001, 9401, 1, 9101, 94001) ON CONFLICT DO NOTHING"_qs);
        executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, especie,"
                " numero_documento, situacao, forma_emissao) VALUES (94001, 1, 94001, 'NFe', 9401, 'A', 1)"
                " ON CONFLICT DO NOTHING"_qs);
        // Calls recorded by an earlier test would spoil the counts.
        executa(u"DELETE FROM kavro_ven.supplier_pay_chamada"_qs);
        // The refusal is a session setting, which outlives the transaction that set it, so it is
        // emptied here before each test.
        executa(u"SELECT set_config('kavro.supplier_pay_recusa', '', false)"_qs);
    }
    // Puts note 94001 in a known state between cases. Both cancellation dates are cleared too,
    // otherwise a cancellation made earlier would still mark the note. The last argument changes
    // the credit-analysis type itself, not the note.
    void nota(const QString &situacao, int forma, int fsda)
    {
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = '%1', forma_emissao = %2, data_cancelamento = NULL,"
                " supplier_pay_data_cancelada = NULL WHERE id_nota_fiscal = 94001"_qs.arg(situacao).arg(forma));
        executa(u"UPDATE kavro_fin.tipo_analise_credito SET supplier_envio_nfe_fsda = %1 WHERE id_tipo_analise_credito = 2"_qs
                    .arg(fsda));
    }
};

} // namespace

TEST_F(DuzevareRodTeste, NotasFaturadasPelaSituacaoEFormaDeEmissao)
{
    // An authorised note ("A") is invoiced in each combination listed. A note in processing ("P")
    // is invoiced only with emission form 5 and the type's flag at 1: {"P", 5, 0} and {"P", 1, 1}
    // each lack one of the two.
    const struct {
        const char *situacao;
        int forma, fsda;
        bool fatura;
    } casos[] = {
        {"A", 1, 0, true},  {"A", 5, 0, true},  {"A", 5, 1, true}, {"P", 5, 1, true},
        {"P", 5, 0, false}, {"P", 1, 1, false}, {"D", 1, 0, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + " " + std::to_string(c.forma) + " fsda " + std::to_string(c.fsda));
        // The counts below expect exactly one call, so the records of the previous case must go
        // first.
        executa(u"DELETE FROM kavro_ven.supplier_pay_chamada"_qs);
        gerenciador.linhas.clear();
        nota(QString::fromLatin1(c.situacao), c.forma, c.fsda);
        auto notas = seleciona({94001});
        ganchos.faturamentoEBoletos(*notas);
        // Invoicing and boleto request go together: either both routines are called once or
        // neither is.
        EXPECT_EQ(chamadas(u"enviarfaturamento"_qs), c.fatura ? u"1"_qs : u"0"_qs);
        EXPECT_EQ(chamadas(u"solicitarboletos"_qs), c.fatura ? u"1"_qs : u"0"_qs);
        if (c.fatura) {
            EXPECT_EQ(gerenciador.linhas,
                      (QStringList{u"Duzevare Rod - Enviando Faturamento ...NFe 9401"_qs, u"verde: Duzevare Rod - Faturamento OK"_qs,
                                   u"Duzevare Rod - Solicitando Boletos ...NFe 9401"_qs, u"verde: Duzevare Rod - Boletos Ok"_qs}));
        }
        // The pre-authorisation is checked whatever the note's situation.
        ganchos.antesDoEnvioRomaneio(*notas);
        // Still 1 for "P" and "D" notes that were not invoiced above. The records were cleared
        // once in this round, so the single call comes from the hook just run.
        EXPECT_EQ(chamadas(u"revalidarpreautorizacao"_qs), u"1"_qs);
    }
}

TEST_F(DuzevareRodTeste, RecusasDoServico)
{
    nota(u"A"_qs, 1, 0);
    // The setting holds the number of the note to refuse; the other orders would pass. The third
    // argument, false, keeps it for the whole session, so it covers both hooks called below.
    executa(u"SELECT set_config('kavro.supplier_pay_recusa', '94001', false)"_qs);
    auto notas = seleciona({94001});
    // The pre-authorisation's refusal stops the send.
    try {
        // This refusal leaves the hook as an exception, which is how the caller learns that it
        // must not send. Reaching the next line means no refusal came, and that alone fails the
        // test.
        ganchos.antesDoEnvioRomaneio(*notas);
        ADD_FAILURE() << "sem recusa";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(u"Duzevare Rod recusou a nota 94001"_qs)) << e.message().toStdString();
    }
    // The invoicing's refusal puts the note back in processing; the boleto
    // request's is only told.
    gerenciador.linhas.clear();
    // Here the refusal does not leave the hook: it returns normally, and the note's situation and
    // the red line carry the result.
    ganchos.faturamentoEBoletos(*notas);
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 94001"_qs), u"P"_qs);
    // Just the announcement and the refusal. A run that goes through logs four lines, so two show
    // that no boleto request was announced. The assertion also guards the index used next.
    ASSERT_EQ(gerenciador.linhas.size(), 2);
    EXPECT_TRUE(gerenciador.linhas[1].startsWith(u"vermelho: "_qs)) << gerenciador.linhas[1].toStdString();
    // The refused call leaves no row behind, so the count stays at zero although the routine was
    // attempted.
    EXPECT_EQ(chamadas(u"enviarfaturamento"_qs), u"0"_qs);
}

TEST_F(DuzevareRodTeste, CancelamentoPedidoUmaVez)
{
    nota(u"C"_qs, 1, 0);
    // nota() has just cleared this date, so it is set again to make the note a cancelled one whose
    // cancellation the service has not yet been told of.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET data_cancelamento = kavro.sysdate() WHERE id_nota_fiscal = 94001"_qs);
    ganchos.cancelamentoNota(94001);
    // The repeat must do nothing: one recorded call and one pair of log lines for the two runs. A
    // hook that did not remember the first request would ask the service twice.
    ganchos.cancelamentoNota(94001);
    EXPECT_EQ(chamadas(u"cancelarfaturamento"_qs), u"1"_qs);
    EXPECT_EQ(gerenciador.linhas,
              (QStringList{u"Duzevare Rod - Solicitando Cancelamento ..."_qs, u"verde: Duzevare Rod - Cancelamento Ok"_qs}));
    // The request must not move the note out of "C", unlike a refused invoicing, which sets "P".
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 94001"_qs), u"C"_qs);
}

// The boleto run of the demo invoices 6951 (titles 69011-69013 at Itaú,
// account 6941) and 6952.
TEST_F(GanchosTeste, PlanoDosBoletos)
{
    // Note ids are the invoice number followed by 1: note 69511 belongs to invoice 6951. Note
    // 69531 is left in "P" to serve as the one that is not authorised.
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao) VALUES"
            " (69511, 1, 6951, 'A'), (69521, 1, 6952, 'A'), (69531, 1, 6953, 'P') ON CONFLICT DO NOTHING"_qs);
    // A species of type 'CA' for the duplicata case, where the invoice must stay out of the boleto
    // list.
    executa(u"INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (94, 'DUPLICATA', 'CA')"
            " ON CONFLICT DO NOTHING"_qs);
    // Each row gives the change made first, the notes selected, and the expected plan; chave9 is
    // the expected content of IN-list 9, joined by commas. "PM" and "PA" still fill that list but
    // do not generate boletos here, as they take the PlugBoleto route. A duplicata leaves the list
    // empty yet keeps the company, while an unauthorised note leaves company 0 and the default
    // "SM".
    const struct {
        const char *caso;
        QString preparo;
        QList<int> notas;
        bool gera;
        QString tipo, empresa, chave9;
    } casos[] = {
        {"SM", u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = 'SM' WHERE sequencial_conta_corrente = 6941"_qs,
         {69511}, true, u"SM"_qs, u"1"_qs, u"6951"_qs},
        {"nenhum tipo", u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = NULL WHERE sequencial_conta_corrente = 6941"_qs,
         {69511}, true, u"SM"_qs, u"1"_qs, u"6951"_qs},
        {"PM", u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = 'PM' WHERE sequencial_conta_corrente = 6941"_qs,
         {69511}, false, u"PM"_qs, u"1"_qs, u"6951"_qs},
        {"PA", u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = 'PA' WHERE sequencial_conta_corrente = 6941"_qs,
         {69511}, false, u"PA"_qs, u"1"_qs, u"6951"_qs},
        {"só duplicata", u"UPDATE kavro_mat.nota_saida SET id_especie_cobranca = 94 WHERE sequencial_nota_saida = 6951"_qs,
         {69511}, false, u"SM"_qs, u"1"_qs, QString()},
        {"nota não autorizada", QString(), {69531}, false, u"SM"_qs, u"0"_qs, QString()},
        {"várias notas: a empresa da menor", u"UPDATE kavro_mat.nota_saida SET codigo_empresa = 2 WHERE sequencial_nota_saida = 6951"_qs,
         {69511, 69521}, true, u"SM"_qs, u"2"_qs, u"6951,6952"_qs},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The changes touch shared demo rows, such as account 6941, so each case is rolled back
        // before the next one starts.
        db->StartTransaction();
        // The unauthorised note needs no change, and an empty text is not a statement to run.
        if (!c.preparo.isEmpty())
            executa(c.preparo);
        auto notas = seleciona(c.notas);
        const ganchos::PlanoBoletos plano = ganchos::PlanejaBoletos(*notas);
        EXPECT_EQ(plano.geraBoletos, c.gera);
        EXPECT_EQ(plano.tipoRemessa, c.tipo);
        // In the last case invoice 6951 is moved to company 2 while 6952 is not. The plan must
        // answer 2, the company of the lower note 69511, though both invoices enter the list.
        EXPECT_EQ(QString::number(plano.empresa), c.empresa);
        // string_agg over no rows gives NULL; coalesce turns it into an empty text, which Qt
        // compares as equal to the null QString of the cases without invoices.
        EXPECT_EQ(valor(u"SELECT coalesce(string_agg(numero::text, ',' ORDER BY numero), '') FROM kavro.clausula_in"
                        " WHERE chave = 9"_qs),
                  c.chave9);
        db->Rollback();
    }
    // The titles of the invoices: 6951's are open, an invoice without any
    // counts as settled.
    db->StartTransaction();
    ExcluiClausulaIn(9);
    // 94999 is an invoice number with no titles. The list must hold something other than 6951
    // first, to show that having no titles is not taken as being open.
    InsereClausulaIn(9, Variant(94999.0));
    EXPECT_TRUE(ganchos::TitulosBaixados());
    // Added beside 94999, so one invoice with open titles is enough to make the whole list
    // unsettled.
    InsereClausulaIn(9, Variant(6951.0));
    EXPECT_FALSE(ganchos::TitulosBaixados());
    // All three titles of 6951 are settled at once, which turns the answer round with the list
    // unchanged.
    executa(u"UPDATE kavro_fin.titulo_receber SET data_baixa = DATE '2026-12-17' WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs);
    EXPECT_TRUE(ganchos::TitulosBaixados());
    db->Rollback();
    // The first note decides whether the run is a re-send.
    db->StartTransaction();
    // Both notes are selected, but the order of the query puts 69511 first.
    auto notas = seleciona({69511, 69521});
    EXPECT_EQ(ganchos::OperacaoAposEnvio(*notas), opEnviar);
    // A digitable line on a single title of the first note is enough to turn opEnviar into
    // opReenviar; titles 69012 and 69013 are left as they were.
    executa(u"UPDATE kavro_fin.titulo_receber SET linha_digitavel_boleto = '34191.09008 00000.000000 00000.000000 1 00000000070000'"
            " WHERE sequencial_titulo_receber = 69011"_qs);
    EXPECT_EQ(ganchos::OperacaoAposEnvio(*notas), opReenviar);
    db->Rollback();
}

// The homologation check of a boleto run over the titles of note 69511
// (species 69 at Itaú's account 6941, not homologated), a boleto invoice
// (IN-list 9); the same note as a duplicata invoice (not in the list) is
// not checked at all.
TEST_F(GanchosTeste, HomologacaoDosBoletos)
{
    // Note 94040 has no nota_saida, so no title can be reached from it. It stands for a run with
    // nothing to check.
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao) VALUES"
            " (69511, 1, 6951, 'A'), (94040, 1, NULL, 'A') ON CONFLICT DO NOTHING"_qs);
    db->StartTransaction();
    ExcluiClausulaIn(7);
    InsereClausulaIn(7, Variant(94040.0));
    // False with no message: having nothing to generate is not reported as an error. The message
    // count is therefore checked beside each result, because false alone does not tell the reasons
    // apart.
    EXPECT_FALSE(ganchos::VerificarHomologacaoBoletos()) << "no titles";
    EXPECT_TRUE(mensagens.isEmpty());
    ExcluiClausulaIn(7);
    InsereClausulaIn(7, Variant(69511.0));
    // List 7 names the note and list 9 the invoices billed by boleto. With 9 empty, the titles of
    // 69511 are left out and the result equals that of a note without titles.
    ExcluiClausulaIn(9);
    EXPECT_FALSE(ganchos::VerificarHomologacaoBoletos()) << "a duplicata invoice";
    EXPECT_TRUE(mensagens.isEmpty());
    // With the invoice in both lists its titles are finally checked, and now the refusal comes
    // with one message naming the account and the species.
    InsereClausulaIn(9, Variant(6951.0));
    EXPECT_FALSE(ganchos::VerificarHomologacaoBoletos());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(u"conta 13579-2, espécie de cobrança 00069"_qs)) << mensagens[0].toStdString();
    // A supplier authorisation passes without asking.
    executa(u"UPDATE kavro_fin.titulo_receber SET supplier_codigo_autorizacao = 'AUT-1'"
            " WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs);
    EXPECT_TRUE(ganchos::VerificarHomologacaoBoletos());
    // Still the one message from before: the authorised titles add none, although the species is
    // not yet homologated.
    EXPECT_EQ(mensagens.size(), 1);
    // Taken away again so that the next success can rest only on the homologation row for account
    // 6941 and species 69.
    executa(u"UPDATE kavro_fin.titulo_receber SET supplier_codigo_autorizacao = NULL"
            " WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs);
    executa(u"INSERT INTO kavro_fin.homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca, homologado)"
            " VALUES (6941, 69, 1)"_qs);
    EXPECT_TRUE(ganchos::VerificarHomologacaoBoletos());
    db->Rollback();
}

// PlugBoleto ("PM"): the first title decides for all whether nosso números
// are made before the registration (which, without the service's settings
// here, ends the run with its error).
TEST_F(GanchosTeste, PlugBoletoNossoNumeroPeloPrimeiroTitulo)
{
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao) VALUES"
            " (69511, 1, 6951, 'A') ON CONFLICT DO NOTHING"_qs);
    // Counts the titles that still lack a number. Both NULL and the placeholder '.' mean none, and
    // coalesce folds them into one test.
    const QString semNumero = u"SELECT count(*) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber"
                              " IN (69011, 69012, 69013) AND coalesce(numero_titulo_banco, '.') = '.'"_qs;
    // The numbering commits on its own: no transaction of the test around it.
    executa(u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = 'PM' WHERE sequencial_conta_corrente = 6941"_qs);
    // All three titles start unnumbered, the first among them, which is what makes the run number
    // them.
    executa(u"UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = '.' WHERE sequencial_titulo_receber"
            " IN (69011, 69012, 69013)"_qs);
    auto notas = seleciona({69511});
    try {
        // The run numbers the titles, then fails on the missing service address. The error is
        // expected; the message check makes sure it is that one and not a failure before the
        // numbering.
        ganchos.boletosNotasAutorizadas(*notas);
        ADD_FAILURE() << "sem as configurações do serviço";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(u"PlugBoletoUrlApi"_qs)) << e.message().toStdString();
    }
    // Zero unnumbered titles after the exception shows that the numbers were stored before the
    // service was needed and were not undone by its failure.
    EXPECT_EQ(valor(semNumero), u"0"_qs);
    EXPECT_EQ(gerenciador.linhas.value(0), u"Incluindo Boletos no PlugBoleto. Por Favor, Aguarde..."_qs);
    // The first title numbered: the others go as they are.
    executa(u"UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = NULL WHERE sequencial_titulo_receber"
            " IN (69012, 69013)"_qs);
    EXPECT_THROW(ganchos.boletosNotasAutorizadas(*notas), std::exception);
    // The two stay unnumbered: the first title has a number, so the run makes none for the rest
    // and goes straight to the registration, which fails again.
    EXPECT_EQ(valor(semNumero), u"2"_qs);
    // No transaction surrounds this test, so the account's type has to be put back by a statement
    // of its own.
    executa(u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = NULL WHERE sequencial_conta_corrente = 6941"_qs);
}

// The titles of an invoice go to PlugBoleto only when the service cannot
// hold them yet: a registered title and one whose inclusion had no answer
// are not posted again; the third is, and is registered.
TEST_F(GanchosTeste, PlugBoletoSoEnviaOTituloQueOServicoNaoTem)
{
    // Two servers because the settings hold one address for the API and another for the download.
    // Only the batch route gets a reply below.
    StandInServer api, download;
    // The hook takes its PlugBoleto settings from the environment. The two waits are set to 0 so
    // that the test does not sleep between the service's steps.
    const std::pair<const char *, QByteArray> configuracoes[] = {
        {CONFIG_PLUGBOLETO_URL_API, api.url().toUtf8()},
        {CONFIG_PLUGBOLETO_URL_DOWNLOAD, download.url().toUtf8()},
        {CONFIG_PLUGBOLETO_CNPJ_SH, "11222333000181"},
        {CONFIG_PLUGBOLETO_TOKEN_SH, "0123456789abcdef0123456789abcdef"},
        {CONFIG_PLUGBOLETO_CNPJ_CEDENTE, "44555666000172"},
        {CONFIG_PLUGBOLETO_ESPERA_CONSULTA, "0"},
        {CONFIG_PLUGBOLETO_ESPERA_IMPRESSAO, "0"},
    };
    // Inside this loop "valor" is the setting's text and hides the fixture's helper of the same
    // name.
    for (const auto &[nome, valor] : configuracoes)
        qputenv(nome, valor);
    // The answer holds one accepted title, Gn13, since one title is all that should arrive.
    api.on("POST", "/api/v1/boletos/lote",
           StandInReply::json(200, R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":"Gn13",)"
                                   R"("situacao":"SALVO"}],"_falha":[]}})"));
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao) VALUES"
            " (69511, 1, 6951, 'A') ON CONFLICT DO NOTHING"_qs);
    executa(u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = 'PM' WHERE sequencial_conta_corrente = 6941"_qs);
    // The CASEs have no ELSE, so they give NULL to the other titles: 69011 is already registered
    // as Gn11, 69012 is marked as sent without an answer, and 69013 has neither mark. All three
    // get a number, such as 00000069013, so the run has none to make.
    executa(u"UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = lpad(sequencial_titulo_receber::text, 11, '0'),"
            " id_integracao_plugboleto = CASE sequencial_titulo_receber WHEN 69011 THEN 'Gn11' END,"
            " inclusao_plugboleto_incerta_em = CASE sequencial_titulo_receber WHEN 69012 THEN TIMESTAMP '2026-12-01 10:30' END,"
            " inclusao_plugboleto_incerta_usuario = CASE sequencial_titulo_receber WHEN 69012 THEN 'OUTRA' END"
            " WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs);
    auto notas = seleciona({69511});
    // Any exception is accepted because the steps after the registration have no reply prepared. A
    // run that stopped too early is still caught: the post count and the stored ids below would
    // not match.
    try {
        ganchos.boletosNotasAutorizadas(*notas);
    } catch (const std::exception &) {
        // The fetch and the print after the registration are not served here.
    }
    // Only posts to the batch route are counted, as the run may ask the same server for other
    // things. Each comparison adds 1 or 0.
    int posts = 0;
    for (const StandInRequest &r : api.requests())
        posts += r.method == "POST" && r.path == "/api/v1/boletos/lote";
    EXPECT_EQ(posts, 1);
    // Each title is written as number=integration id/uncertain mark. 69012 must keep its mark and
    // stay without an id: its fate at the service is unknown, and posting it again could register
    // it twice.
    EXPECT_EQ(valor(u"SELECT string_agg(sequencial_titulo_receber || '=' || COALESCE(id_integracao_plugboleto, '-') || '/' ||"
                    " (inclusao_plugboleto_incerta_em IS NOT NULL), ' ' ORDER BY 1) FROM kavro_fin.titulo_receber"
                    " WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs),
              u"69011=Gn11/false 69012=-/true 69013=Gn13/false"_qs);
    // These rows were changed outside a transaction and serve other tests, so their marks, numbers
    // and ids are cleared by hand.
    executa(u"UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = NULL, id_integracao_plugboleto = NULL,"
            " inclusao_plugboleto_incerta_em = NULL, inclusao_plugboleto_incerta_usuario = NULL"
            " WHERE sequencial_titulo_receber IN (69011, 69012, 69013)"_qs);
    executa(u"UPDATE kavro_fin.conta_corrente SET tipo_remessa = NULL WHERE sequencial_conta_corrente = 6941"_qs);
    for (const auto &[nome, valor] : configuracoes)
        qunsetenv(nome);
}

// The shipping lists of the selection as monitoring candidates: a
// transshipment under its master's number with its own counts.
TEST_F(GanchosTeste, CandidatosDoMonitoramento)
{
    executa(u"INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (94010, 1), (94011, 1)"
            " ON CONFLICT DO NOTHING"_qs);
    // List 94010 becomes a transshipment under master 94011, with no status yet. The note selected
    // below belongs to 94010, but the candidate must appear under the master's number.
    executa(u"UPDATE kavro_ven.romaneio SET transbordo_carga = 1, sequencial_romaneio_mestre = 94011, status_monitoramento = NULL"
            " WHERE sequencial_romaneio = 94010"_qs);
    // The rows tell the ways of counting apart. List 94010 has one issued invoice ('I') and one
    // without situation, so its own counts are 1 pending and 1 approved. The master's own would be
    // 0 and 1, and both lists together 1 and 2.
    executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_romaneio, situacao) VALUES"
            " (94010, 1, 94010, 'I'), (94011, 1, 94010, NULL), (94012, 1, 94011, 'I') ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao) VALUES"
            " (94010, 1, 94010, 'A') ON CONFLICT DO NOTHING"_qs);
    // Called only to fill IN-list 1, from which the candidates' query takes its selection; the
    // returned query is dropped.
    seleciona({94010});
    const auto listas = AbreSQL(GanchosEdocSQL::RomaneiosMonitoramento, {});
    ASSERT_EQ(listas->RecordCount(), 1);
    EXPECT_EQ(listas->FieldByName(u"sequencial_romaneio"_qs).AsString(), u"94011"_qs);
    EXPECT_EQ(listas->FieldByName(u"possui_nota_pendentes"_qs).AsInteger(), 1);
    EXPECT_EQ(listas->FieldByName(u"possui_nota_aprovadas"_qs).AsInteger(), 1);
    // The column was set to NULL above, so the query itself gives "P" for a list that has no
    // status.
    EXPECT_EQ(listas->FieldByName(u"status_monitoramento"_qs).AsString(), u"P"_qs);
}

// A Trafegus list whose trip the monitoring window could not insert: "Erro: "
// and the window's log; a list already inserted (1) is not sent again.
TEST_F(GanchosTeste, TrafegusSemViagemInserida)
{
    // Layout 'T' leads to the Trafegus run; the monitoring test further down uses 'R' for the
    // other service.
    executa(u"UPDATE kavro_ven.parametros SET utiliza_monitoramento_viagem = 1, layout_integracao = 'T',"
            " id_api_carga_trafegus = NULL WHERE codigo_empresa = 1"_qs);
    executa(u"INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (94020, 1), (94021, 1)"
            " ON CONFLICT DO NOTHING"_qs);
    // No ELSE again: 94020 gets NULL and can be sent, 94021 gets '1', already inserted.
    executa(u"UPDATE kavro_ven.romaneio SET status_monitoramento = CASE sequencial_romaneio WHEN 94021 THEN '1' END"
            " WHERE sequencial_romaneio IN (94020, 94021)"_qs);
    executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_romaneio, situacao) VALUES"
            " (94020, 1, 94020, 'I'), (94021, 1, 94021, 'I') ON CONFLICT DO NOTHING"_qs);
    // This run takes its shipping lists from IN-list 14 and not from a query of notes. Both are
    // offered, so leaving 94021 out is the hook's own decision.
    InsereClausulaIn(14, Variant(94020.0));
    InsereClausulaIn(14, Variant(94021.0));
    ganchos.integrarMonitoramentoViagem();
    // The three lines are read by index below, so the test must stop here when there are fewer.
    // The whole log is printed to show how far the run came.
    ASSERT_GE(gerenciador.linhas.size(), 3) << gerenciador.linhas.join(u'\n').toStdString();
    EXPECT_EQ(gerenciador.linhas[0], u"Iniciando Integração Trafegus"_qs);
    EXPECT_EQ(gerenciador.linhas[1], u" "_qs);
    // Only the prefix is fixed, because what follows is the window's own log.
    EXPECT_TRUE(gerenciador.linhas[2].startsWith(u"vermelho: Erro: "_qs)) << gerenciador.linhas[2].toStdString();
    // The blank line opens the work on a list; a second one would mean that 94021 had been taken
    // up too.
    EXPECT_EQ(gerenciador.linhas.count(u" "_qs), 1);
}

// The reclassification of shipment 4501 goes to the receiver only when the
// shipment's orders hold a reclassification.
TEST_F(GanchosTeste, WebhookSoComReclassificacao)
{
    // The receiver is reached over HTTPS, so the server needs the test certificate and the client
    // must be given its CA file before the first request.
    StandInServer servidor{StandInServer::testCertificate()};
    qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
    Query url(*db);
    url.SQL->SetText(u"UPDATE kavro_mat.integracao_api SET url = :url WHERE id_integracao_api = 780"_qs);
    // The port is chosen when the server starts, so the address can only be stored at run time.
    url.ParamByName(u"url"_qs).SetAsString(u"https://127.0.0.1:%1/"_qs.arg(servidor.port()));
    url.ExecSQL();
    servidor.on("POST", "/webhooks/reclassificacao", StandInReply::json(200, R"({"status":"OK","message":"recebido"})"));

    // The receiver is already reachable and would answer OK, so an empty request list shows that
    // the hook chose not to send, not that a send failed.
    ganchos.reclassificacaoRomaneio(4501, u"D"_qs);
    EXPECT_TRUE(servidor.requests().isEmpty());

    // The shipment's first order item: its entry account's product is a
    // material of an EFD item type, and a batch of it was shipped.
    executa(u"INSERT INTO kavro_fis.tipo_item_efd (id_tipo_item_efd, descricao) VALUES (94, 'MERCADORIA') ON CONFLICT DO NOTHING"_qs);
    // The rows below join up step by step: material 94501 to product 94501, product to entry
    // account 94501, account to order item 450111, and item to the shipped batch 4501101. The hook
    // finds a reclassification only once the chain is whole.
    executa(u"INSERT INTO kavro_mat.material (codigo_material, id_tipo_item_efd) VALUES (94501, 94) ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_ven.produto (codigo_produto, sequencial_produto, codigo_material) VALUES (94501, 94501, 94501)"
            " ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_ven.conta_corrente_produto (sequencial_conta_corrente, sequencial_produto) VALUES (94501, 94501)"
            " ON CONFLICT DO NOTHING"_qs);
    // The demo rows are found by their order number; the sequential keys the chain joins on are
    // given to them here.
    executa(u"UPDATE kavro_ven.pedido SET sequencial_pedido = 45011 WHERE numero_pedido = 45011"_qs);
    executa(u"UPDATE kavro_ven.item_pedido SET sequencial_item_pedido = 450111, sequencial_pedido = 45011,"
            " seq_conta_corrente_entrada = 94501 WHERE numero_pedido = 45011 AND sequencial_item = 1"_qs);
    executa(u"UPDATE kavro_ven.item_pedido_lote SET sequencial_item_pedido = 450111, sequencial_produto = 94501"
            " WHERE id_item_pedido_lote = 4501101"_qs);
    ganchos.reclassificacaoRomaneio(4501, u"D"_qs);
    // The same call as before, now with one request. The assertion must hold before lastRequest()
    // is read.
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_TRUE(servidor.lastRequest().body.contains(R"("id_integracao":4501)")) << servidor.lastRequest().body.toStdString();

    // A refusal of the receiver stops the undo with the webhook's message.
    servidor.on("POST", "/webhooks/reclassificacao", StandInReply::json(200, R"({"status":"ERRO","message":"recusado"})"));
    EXPECT_THROW(ganchos.reclassificacaoRomaneio(4501, u"D"_qs), Exception);
    qunsetenv("VALTRINO_CA_FILE");
}

namespace {

// Note 94101 of the demo card order 79503 (7953, paid through checkout
// order 9c1e3a4b…, 1.500,00 pre-authorised) against a stand-in of the
// acquirer's checkout API.
class CartaoTeste : public GanchosTeste
{
protected:
    void SetUp() override
    {
        GanchosTeste::SetUp();
        qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
        Query q(*db);
        // The stored token is valid for another day, so the hooks can use it as it is.
        // CapturaAposOEnvio counts a single request, which leaves no room for one that fetches a
        // token.
        q.SQL->SetText(u"UPDATE kavro_mat.integracao_api SET url = :url, token = 'tok-valido',"
                       " validade_token = kavro.sysdate() + interval '1 day' WHERE id_integracao_api = 795"_qs);
        q.ParamByName(u"url"_qs).SetAsString(u"https://127.0.0.1:%1/api/public/"_qs.arg(servidor.port()));
        q.ExecSQL();
        // The checkout species as the manager knows it.
        executa(u"UPDATE kavro_fin.especie_cobranca SET tipo = 'CT' WHERE id_especie_cobranca = 795"_qs);
        executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente,"
                " sequencial_pedido) VALUES (94101, 9411, 1, 9001, 79503) ON CONFLICT DO NOTHING"_qs);
        executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, especie,"
                " numero_documento, situacao, forma_emissao) VALUES (94101, 1, 94101, 'NFe', 9411, 'A', 1)"
                " ON CONFLICT DO NOTHING"_qs);
    }
    void TearDown() override
    {
        // Unset before the base tears down, so that the CA file does not reach the tests that
        // follow.
        qunsetenv("VALTRINO_CA_FILE");
        GanchosTeste::TearDown();
    }
    // Prepares the acquirer's answer for the order with the given payment status and finishing
    // date. The price is in centavos: 150000 is the 1.500,00 of the refusal text. The cart line
    // uses the raw string delimiter j because its text contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    void pagamento(const char *situacao, const char *fim)
    {
        servidor.on("GET", "/api/public/v2/orders/9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6",
                    StandInReply::json(200, QByteArray(R"({"orderNumber":"9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6",)"
                                                       R"j("cart":{"items":[{"name":"Pedido (7953)","unitPrice":150000,"quantity":1}]},)j"
                                                       R"("payment":{"status":")") + situacao +
                                                R"(","authorizationCode":"018420","brand":"Visa",)"
                                                R"("createdDate":"2026-11-01T09:00:00Z","finishedDate":")" + fim +
                                                R"("}})"));
    }

    // Being a member, the server is already listening when SetUp asks for its port.
    StandInServer servidor{StandInServer::testCertificate()};
};

} // namespace

// The newest payment read must be in force, paid or authorised and cover
// the note; otherwise the note goes back to processing with the reason.
TEST_F(CartaoTeste, PreAutorizacaoAntesDoEnvio)
{
    // The expired case asks for 10.00 of 1.500,00 on a paid order, so only the date can refuse it.
    // The creation date is the same in all three replies; it is the finishing date that tells them
    // apart.
    const struct {
        const char *caso, *situacao, *fim;
        const char *valor;
        QString recusa;
    } casos[] = {
        {"valores iguais", "Authorized", "2026-12-17T13:58:40Z", "1500.00", QString()},
        {"um centavo acima", "Authorized", "2026-12-17T13:58:40Z", "1500.01",
         u"vermelho: O Valor da Nota Fiscal (1.500,01) ultrapassa o valor Pré Autorizado no Cartão de Crédito (1.500,00)"_qs},
        {"vencida", "Paid", "2026-11-01T09:00:40Z", "10.00",
         u"vermelho: A Pré Autorização do Cartão de Crédito do Pedido 79503 expirou!"_qs},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A refused case leaves the note in "P", so it is set to "A" again together with the
        // case's value.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', valor_total = %1 WHERE id_nota_fiscal = 94101"_qs
                    .arg(QString::fromLatin1(c.valor)));
        gerenciador.linhas.clear();
        pagamento(c.situacao, c.fim);
        auto notas = seleciona({94101});
        // Unlike the Duzevare Rod refusal, this one raises nothing: the hook returns normally, and
        // the note's situation tells whether it may go on.
        ganchos.antesDoEnvioRomaneio(*notas);
        ASSERT_FALSE(gerenciador.linhas.isEmpty());
        EXPECT_EQ(gerenciador.linhas[0], u"Integração Vendas Cartão - Consultando Pagamento ...NFe 9411"_qs);
        EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 94101"_qs),
                  c.recusa.isEmpty() ? u"A"_qs : u"P"_qs);
        // A passing note logs only the query line, so there is no last line to compare and the
        // expected text is empty. A refused note adds its reason in red.
        EXPECT_EQ(gerenciador.linhas.size() > 1 ? gerenciador.linhas.last() : QString(), c.recusa)
            << gerenciador.linhas.join(u'\n').toStdString();
    }
    // A selection without card-checkout notes asks the acquirer nothing.
    servidor.clearRequests();
    gerenciador.linhas.clear();
    // Changing the species' type from 'CT' to 'CC' is enough to take the same note out of the card
    // checks, with its order and payment untouched.
    executa(u"UPDATE kavro_fin.especie_cobranca SET tipo = 'CC' WHERE id_especie_cobranca = 795"_qs);
    auto notas = seleciona({94101});
    ganchos.antesDoEnvioRomaneio(*notas);
    // The step after the send must stay silent as well; the log and the request list below cover
    // both hooks.
    ganchos.faturamentoEBoletos(*notas);
    EXPECT_TRUE(gerenciador.linhas.isEmpty()) << gerenciador.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(servidor.requests().isEmpty());
}

// After the send the transaction is captured; a capture the acquirer
// refuses puts the note back in processing with its reason.
TEST_F(CartaoTeste, CapturaAposOEnvio)
{
    // The status is the number the acquirer returns for the capture; 2 leaves the note authorised
    // and 4 sends it back to "P".
    const struct {
        const char *caso;
        int status;
        QString situacao, ultima;
    } casos[] = {
        {"capturada", 2, u"A"_qs, u"verde: Integração Vendas Cartão - Transação OK"_qs},
        {"expirada", 4, u"P"_qs, u"vermelho: Erro ao capturar a transação: Transação expirada"_qs},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Log, requests and situation are reset so that the counts below belong to this case
        // alone.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 94101"_qs);
        gerenciador.linhas.clear();
        servidor.clearRequests();
        // Both cases answer HTTP 200 with success true and the same return message. Only the
        // status number differs, so the result must be judged by it and not by the success flag.
        servidor.on("PUT", "/api/public/v2/orders/9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6/capture",
                    StandInReply::json(200, QByteArray(R"({"success":true,"status":)") + QByteArray::number(c.status)
                                                + R"(,"returnCode":"6","returnMessage":"Operation Successful"})"));
        auto notas = seleciona({94101});
        ganchos.faturamentoEBoletos(*notas);
        // One request covers the whole step: the capture is sent without first asking for the
        // payment again.
        EXPECT_EQ(servidor.requests().size(), 1);
        EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 94101"_qs), c.situacao);
        ASSERT_EQ(gerenciador.linhas.size(), 2) << gerenciador.linhas.join(u'\n').toStdString();
        EXPECT_EQ(gerenciador.linhas[0], u"Integração Vendas Cartão - Atualizando valor da transação ...NFe 9411"_qs);
        EXPECT_EQ(gerenciador.linhas[1], c.ultima);
    }
}

// The trip of a shipping list whose invoices are all issued goes to the
// monitoring service (layout "R", a stand-in of its SOAP port) once; the
// list's status then leaves it out of the next send, and the cancellation
// after its invoices were cancelled takes it back.
TEST_F(GanchosTeste, ViagemAoMonitoramentoEDepoisCancelada)
{
    StandInServer servidor;
    int id = 4711;
    // Both operations arrive at the same address, so the handler tells them apart by the
    // SOAPAction header and names the response elements after the operation. Each answer carries
    // the id 4711 and the text "Recebida", which the log lines below repeat.
    servidor.on("POST", "/sivirafull/Service.asmx", [&](const StandInRequest &r) {
        const QByteArray operacao = r.header("SOAPAction").contains("CancelarViagem") ? "CancelarViagem" : "ImportarViagem";
        return StandInReply::xml(200, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                                          operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao + "Result><Id>" +
                                          QByteArray::number(id) + "</Id><Mensagem>Recebida</Mensagem>"
                                          "<Identificador>94030</Identificador></" + operacao + "Result></" + operacao +
                                          "Response></soap:Body></soap:Envelope>");
    });
    // The layout 'R' chooses this service, and the server's address is joined in because its port
    // is known only now.
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET utiliza_monitoramento_viagem = 1, layout_integracao = 'R',"
                           " web_service_url = '" + servidor.url(u"/sivirafull/Service.asmx"_qs).toStdString() +
                           "', web_service_usuario = 'frigo', web_service_senha = 'senha-ravex-9403',"
                           " codigo_cancelamento = 'CANC-01' WHERE codigo_empresa = 1");
    // The carrier of the list is marked as using the monitoring system before the trip is offered.
    executa(u"UPDATE kavro_ven.transportadora SET utiliza_sistema_monitoramento = 1 WHERE sequencial_transportadora = 8561"_qs);
    executa(u"INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (94030, 1) ON CONFLICT DO NOTHING"_qs);
    // With the status cleared the candidate reads as "P", the state from which a list can be sent.
    executa(u"UPDATE kavro_ven.romaneio SET sequencial_transportadora = 8561, status_monitoramento = NULL"
            " WHERE sequencial_romaneio = 94030"_qs);
    executa(u"INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio)"
            " VALUES (94030, 94030, 1, 9101, 94030) ON CONFLICT DO NOTHING"_qs);
    // One invoice, issued ('I'), is all the list holds, so nothing is pending and the trip can go.
    executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente,"
            " sequencial_romaneio, sequencial_pedido, situacao, valor_total, peso_bruto)"
            " VALUES (94030, 9430, 1, 9101, 94030, 94030, 'I', 100, 50) ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, situacao)"
            " VALUES (94030, 1, 94030, 'A') ON CONFLICT DO NOTHING"_qs);
    auto notas = seleciona({94030});

    ganchos.enviarMonitoramento(*notas);
    EXPECT_EQ(gerenciador.linhas, (QStringList{QString(), u"Iniciando o envio do XML da Viagem... Romaneio: 94030"_qs,
                                               u"verde: Envio do XML Concluído!"_qs, u"verde: 4711 - Recebida"_qs}));
    // Joining with || gives NULL if either column is NULL, so this one comparison demands both the
    // status "A" and the stored protocol 4711.
    EXPECT_EQ(valor(u"SELECT status_monitoramento || '|' || protocolo_envio_moni FROM kavro_ven.romaneio"
                    " WHERE sequencial_romaneio = 94030"_qs),
              u"A|4711"_qs);
    gerenciador.linhas.clear();
    // The same open query is used again. The list is judged by its stored status, now "A", and not
    // by the notes, which have not changed.
    ganchos.enviarMonitoramento(*notas);
    EXPECT_TRUE(gerenciador.linhas.isEmpty());
    // One request in total after two sends confirms that the silent log was not hiding a second
    // delivery.
    EXPECT_EQ(servidor.requests().size(), 1);

    // Its invoice cancelled, the trip is cancelled at the service.
    executa(u"UPDATE kavro_mat.nota_saida SET situacao = 'C' WHERE sequencial_nota_saida = 94030"_qs);
    ganchos.cancelarViagemMonitoramento(*notas);
    EXPECT_EQ(gerenciador.linhas, (QStringList{QString(), u"Iniciando o cancelamento da Integração da Viagem..."_qs,
                                               u"verde: Integração Viagem Cancelada! 4711 - Recebida"_qs,
                                               u"verde: 4711 - Recebida"_qs}));
    // The status moves from "A" to "C", so the row itself shows that the trip was cancelled at the
    // service.
    EXPECT_EQ(valor(u"SELECT status_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 94030"_qs), u"C"_qs);
}
