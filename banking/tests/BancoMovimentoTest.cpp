// Banks and bank movements: the bank's defaults and save rules, the default
// bar-code type, the statement mapping's historics, the agencies of the
// accounts, the balances of a day over a small set of movements, the rules
// of the movement list and editor, and the manual transfer, whose rate and
// movements are stored together or not at all.
#include "banking/BancoRegras.h"
#include "banking/MovimentoRegras.h"
#include "banking/SaldoConta.h"
#include "banking/TransferenciaManual.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

// Shared ground for the rule tests. Rows are prepared with direct statements, then the rule
// functions are called on a dataset in edit or insert state, with no window between. The tests
// that write to the tables delete or restore those rows themselves, because the others count on
// the demo's exact figures.
class BancoTest : public testsupport::DataBaseTest
{
protected:
    // An empty cached dataset over a table's columns, ready for a new row.
    std::unique_ptr<Query> novaLinha(const QString &tabela)
    {
        // The condition 1 = 0 brings the columns and no rows. The dataset is left in insert state
        // with cached updates, and the tests hand that row to the rule functions without applying
        // it. The table name is put into the text because SQL does not take a table name as a
        // parameter. The caller owns the dataset.
        auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
        q->SQL.SetText(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela));
        q->SetCachedUpdates(true);
        q->Open();
        q->Insert();
        return q;
    }
    // Runs a statement straight on the connection, past the rule functions, so what refuses it is
    // the database itself.
    void executa(const QString &sql) { db->ExecuteDirect(sql); }
    // The movement list of account 6720 on a day of December 2026 (cached
    // updates, as the window keeps it); `chave` 0 lists every movement.
    static void abreMovimentos(Query &m, int dia, int chave = 0)
    {
        // Closing first lets a test call this again on the same dataset with other parameters, as
        // the cheque test does: first the day, then one movement by its key.
        m.Close();
        m.SQL.SetText(QString::fromUtf8(MovimentoSQL::Movimentos));
        m.ParamByName(QStringLiteral("seq_conta")).SetAsInteger(6720);
        m.ParamByName(QStringLiteral("data")).SetAsDateTime(DateTime::fromDate(2026, 12, dia));
        // With 0 a movement of species DEV is left out, with 1 it is listed;
        // ConsultaDeUmMovimentoEDemonstrativos checks both.
        m.ParamByName(QStringLiteral("especie")).SetAsInteger(0);
        m.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
        m.SetCachedUpdates(true);
        m.Open();
    }
};

// --- The bank ---------------------------------------------------------------------------------

TEST_F(BancoTest, NovoBancoTemOsPadroesEGravaNumeroInicialNuncaAbaixoDeUm)
{
    auto b = novaLinha(QStringLiteral("KAVRO_FIN.BANCO"));
    PadroesNovoBanco(*b);
    // The lambda's deduced return type drops the reference, so each call gives a copy of the
    // Field. Writes through that copy still have to reach the row: the case "7" below depends on
    // it.
    auto f = [&b](const char *c) { return b->FieldByName(QString::fromLatin1(c)); };
    EXPECT_EQ(f("BANCO_CORRESPONDENTE").AsInteger(), 0);
    EXPECT_EQ(f("TIPO_NUMERACAO_BOLETO").AsString(), u"B");
    EXPECT_EQ(f("NUMERO_DOCUMENTO_BOLETO").AsString(), u"T");
    EXPECT_EQ(f("COLUNA_VALOR").AsInteger(), 0);
    EXPECT_EQ(f("LINHA_EXTENSO2").AsInteger(), 0);
    EXPECT_EQ(f("COLUNA_ANO_CHEQUE3").AsInteger(), 0);
    // IsNull is asked because AsInteger gives 0 for a null as well, and these two must be empty,
    // unlike the columns above that start at a real 0.
    EXPECT_TRUE(f("LINHA_VENCIMENTO").IsNull());
    EXPECT_TRUE(f("COLUNA_VENCIMENTO").IsNull());
    EXPECT_EQ(f("QUANTIDADE_CHEQUES").AsInteger(), 0);
    EXPECT_EQ(f("ANO_QUANTIDADE_CASAS").AsInteger(), 4);
    EXPECT_EQ(f("DESCRICAO_VENCIMENTO").AsString(), u"BOM PARA ");
    EXPECT_EQ(f("LEIAUTE_PAGFOR").AsString(), u"CNAB 240");
    EXPECT_EQ(f("NUMERO_INICIAL_REMESSA_PAGFOR").AsInteger(), 1);

    struct Caso {
        const char *digitado; // nullptr: emptied
        int gravado;
    };
    // The cases share one row, and each writes its own value before the rule runs. Anything below
    // 1, and an emptied field, becomes 1; 7 is above the floor and stays 7.
    for (const Caso &c : {Caso{"0", 1}, Caso{"-5", 1}, Caso{nullptr, 1}, Caso{"7", 7}}) {
        if (c.digitado)
            f("NUMERO_INICIAL_REMESSA_PAGFOR").SetAsString(QString::fromLatin1(c.digitado));
        else
            f("NUMERO_INICIAL_REMESSA_PAGFOR").Clear();
        AntesGravarBanco(*b);
        EXPECT_EQ(f("NUMERO_INICIAL_REMESSA_PAGFOR").AsInteger(), c.gravado) << (c.digitado ? c.digitado : "null");
    }
}

TEST_F(BancoTest, NumeracaoDoBoletoEIspb)
{
    // An empty or blank type falls back to B, the same letter a new bank starts with; a letter
    // already chosen is kept.
    EXPECT_EQ(TipoNumeracaoBoleto(QString()), u"B");
    EXPECT_EQ(TipoNumeracaoBoleto(QStringLiteral(" ")), u"B");
    EXPECT_EQ(TipoNumeracaoBoleto(QStringLiteral("C")), u"C");
    // The backspace is in the accepted set because it reaches the filter as a character too;
    // refusing it would leave the user unable to erase a digit.
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_TRUE(TeclaAceitaISPB(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ -.,/"))
        EXPECT_FALSE(TeclaAceitaISPB(c)) << int(c.unicode());
    // The database keeps to the same rule whatever writes the row.
    EXPECT_ANY_THROW(executa(QStringLiteral("UPDATE KAVRO_FIN.BANCO SET CODIGO_ISPB = '12A45678' WHERE CODIGO_BANCO = 341")));
    // Only digits here, but nine of them; the statement above has the right length and one letter.
    // Each breaks one half of the rule, so neither half can be lost unnoticed.
    EXPECT_ANY_THROW(executa(QStringLiteral("UPDATE KAVRO_FIN.BANCO SET CODIGO_ISPB = '123456789' WHERE CODIGO_BANCO = 341")));
}

TEST_F(BancoTest, UmSoTipoDeCodigoDeBarrasPadraoPorBanco)
{
    // Bank 422 gets one default type and one ordinary type. The query orders by id, so the first
    // record is the default and Next reaches the other.
    executa(QStringLiteral("INSERT INTO KAVRO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
                           "VALUES (99001, 422, 'Padrão', 1), (99002, 422, 'Outro', 0)"));
    Query t(QStringLiteral("Data_Base"));
    t.SQL.SetText(QStringLiteral("SELECT * FROM KAVRO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR IN (99001, 99002) "
                                 "ORDER BY ID_TIPO_CODBAR"));
    t.SetCachedUpdates(true);
    t.Open();
    // The default itself, marked again: accepted.
    t.Edit();
    // The second argument says whether the type is being marked as default. The search for an
    // existing default must skip the row being saved, or the default could not be saved again.
    EXPECT_NO_THROW(AntesGravarTipoCodBar(t, true));
    t.Cancel();
    // A second type marked default: refused with the message.
    t.Next();
    t.Edit();
    // A try block instead of EXPECT_THROW, since the text and the title of the refusal are checked
    // too. ADD_FAILURE does not throw; it records that the call returned when it had to refuse.
    // The same pattern serves the other refusals in these tests.
    try {
        AntesGravarTipoCodBar(t, true);
        ADD_FAILURE() << "second default accepted";
    } catch (const RecusaBanco &r) {
        EXPECT_EQ(r.message(),
                  u"Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.");
        EXPECT_EQ(r.Titulo, u".:: Informação ::.");
    }
    // The refusal hangs on the mark and not on the row: the same record passes once it is saved as
    // an ordinary type, and its column reads 0.
    EXPECT_NO_THROW(AntesGravarTipoCodBar(t, false));
    EXPECT_EQ(t.FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).AsInteger(), 0);
    t.Cancel();
    executa(QStringLiteral("DELETE FROM KAVRO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR IN (99001, 99002)"));

    // A new type of a bank starts as not the default.
    auto n = novaLinha(QStringLiteral("KAVRO_FIN.TIPO_CODBAR"));
    PadroesNovoTipoCodBar(*n, 341);
    EXPECT_EQ(n->FieldByName(QStringLiteral("CODIGO_BANCO")).AsInteger(), 341);
    EXPECT_EQ(n->FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).AsInteger(), 0);
    // The defaults also give the id, so the new row has a key before any save.
    EXPECT_GT(n->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsFloat(), 0);
}

TEST_F(BancoTest, ExtratoAceitaSoHistoricoDaDirecaoDaLinha)
{
    // 10 is a credit historic, 14 a debit one.
    EXPECT_EQ(HistoricoExtrato(QStringLiteral("10"), 'C'), u"Depósito");
    EXPECT_EQ(HistoricoExtrato(QStringLiteral("14"), 'D'), u"Tarifa bancária");
    EXPECT_EQ(HistoricoExtrato(QString(), 'C'), QString());
    struct Caso {
        const char *codigo;
        char tipo;
        const char *mensagem;
    };
    // The first two codes exist but run against the line's direction, so the message names the
    // direction the line needs. "abc" is not a number and must give the same message as the
    // unknown 9999, not a conversion error.
    for (const Caso &c : {Caso{"14", 'C', "Histórico Bancário não é do tipo 'Crédito'."},
                          Caso{"10", 'D', "Histórico Bancário não é do tipo 'Débito'."},
                          Caso{"9999", 'C', "Histórico Bancário Inexistente."},
                          Caso{"abc", 'D', "Histórico Bancário Inexistente."}}) {
        try {
            HistoricoExtrato(QString::fromLatin1(c.codigo), c.tipo);
            ADD_FAILURE() << c.codigo;
        } catch (const RecusaBanco &r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.mensagem)) << c.codigo;
        }
    }
    auto h = novaLinha(QStringLiteral("KAVRO_FIN.HISTORICO_CONCILIACAO_EXTRATO"));
    PadroesNovoHistoricoExtrato(*h, 341);
    EXPECT_EQ(h->FieldByName(QStringLiteral("ATUALIZA_EXTRATO")).AsInteger(), 1);
    EXPECT_EQ(h->FieldByName(QStringLiteral("FORMA_BUSCA_HIST_BANCARIO")).AsInteger(), 0);
    // The defaults alone are not enough to save: HISTORICO_CORRESPONDENTE is still empty. Filling
    // that one field makes the same row acceptable.
    EXPECT_THROW(AntesGravarHistoricoExtrato(*h), RecusaBanco);
    h->FieldByName(QStringLiteral("HISTORICO_CORRESPONDENTE")).SetAsString(QStringLiteral("TAR PACOTE"));
    EXPECT_NO_THROW(AntesGravarHistoricoExtrato(*h));
}

TEST_F(BancoTest, TodaContaConcordaComSuaAgencia)
{
    // The left join keeps an account that has no agency row, and IS DISTINCT FROM counts it,
    // because null against a code is a difference. With a plain <> the comparison would be null
    // and that account would slip through.
    EXPECT_EQ(valor(QStringLiteral(R"(SELECT COUNT(*) FROM KAVRO_FIN.CONTA_CORRENTE C
  LEFT JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
 WHERE A.CODIGO_BANCO IS DISTINCT FROM C.CODIGO_BANCO OR A.CODIGO_AGENCIA IS DISTINCT FROM C.CODIGO_AGENCIA)")),
              u"0");
    // Zero disagreements would also be the answer for an empty table, so there must be accounts to
    // compare.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KAVRO_FIN.CONTA_CORRENTE")) != u"0", true);
}

// --- Balance of a day -------------------------------------------------------------------------

// Account 6720 of the demo: on the 1st a deposit of 1000, a fee of 100, the
// pre-dated cheque 501 (200, due on the 10th), cheque 502 (50, reconciled on
// the 3rd) and cheque 504 (70, due on the 2nd); nothing on the 2nd; on the
// 3rd cheque 503 (80, reversed that day) and a fee of 20.
TEST_F(BancoTest, SaldosDoDiaComChequesPreDatadosEstornadosEConciliados)
{
    // `forma` is the value put into FORMA_SALDO_SEM_CHEQUE_PRE before the day is read. `atual` is
    // the previous balance less debits plus credits: on the 1st 0 - 420 + 1000 = 580, where 420 is
    // the fee of 100 and the cheques of 200, 50 and 70.
    struct Caso {
        int dia;
        const char *forma;
        double anterior, debito, credito, atual, semPre, banco;
    };
    // On the 1st `semPre` adds the pre-dated cheques back, 580 + 200 + 70 = 850, and `banco` also
    // the unreconciled 50, giving 900. On the 2nd 'V' drops cheque 504, due that day: 580 + 200 =
    // 780, while 'C' keeps 850. On the 3rd the reversed cheque of 80 comes back too: `banco` is
    // 480 + 200 + 70 + 80 = 830, and 'V' without the 70 gives 760.
    const Caso casos[] = {
        {1, "V", 0, 420, 1000, 580, 850, 900},
        {1, "C", 0, 420, 1000, 580, 850, 900},
        // No totals on the 2nd: debit and credit 0, the balance carried.
        {2, "V", 580, 0, 0, 580, 780, 900},
        {2, "C", 580, 0, 0, 580, 850, 900},
        // Cheque 502 clears on the 3rd; 504 is past due ('V' leaves it out).
        {3, "V", 580, 100, 0, 480, 760, 830},
        {3, "C", 580, 100, 0, 480, 830, 830},
    };
    // Kept so that the company's setting can be put back after the loop has overwritten it.
    const QString forma = valor(QStringLiteral("SELECT FORMA_SALDO_SEM_CHEQUE_PRE FROM KAVRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1"));
    for (const Caso &c : casos) {
        executa(QStringLiteral("UPDATE KAVRO_FIN.PARAMETROS SET FORMA_SALDO_SEM_CHEQUE_PRE = '%1' WHERE CODIGO_EMPRESA = 1")
                    .arg(QString::fromLatin1(c.forma)));
        // LeSaldoDia takes only the account and the day, so the form reaches it through the row
        // updated just above. It has to read the setting on each call; a value remembered from the
        // first case would fail the 'C' case of the 2nd.
        const SaldoDia s = LeSaldoDia(6720, DateTime::fromDate(2026, 12, c.dia));
        const QString quem = QStringLiteral("dia %1 forma %2").arg(c.dia).arg(QString::fromLatin1(c.forma));
        EXPECT_EQ(s.Anterior, Currency::fromDouble(c.anterior)) << quem.toStdString();
        EXPECT_EQ(s.Debito, Currency::fromDouble(c.debito)) << quem.toStdString();
        EXPECT_EQ(s.Credito, Currency::fromDouble(c.credito)) << quem.toStdString();
        EXPECT_EQ(s.Atual, Currency::fromDouble(c.atual)) << quem.toStdString();
        EXPECT_EQ(s.SemChequePre, Currency::fromDouble(c.semPre)) << quem.toStdString();
        EXPECT_EQ(s.Banco, Currency::fromDouble(c.banco)) << quem.toStdString();
    }
    // The marker "<nenhuma linha>" and an empty text both go back as NULL; any other value goes
    // back in quotes. Without the test for the marker, its text would be written as if it were a
    // setting.
    executa(QStringLiteral("UPDATE KAVRO_FIN.PARAMETROS SET FORMA_SALDO_SEM_CHEQUE_PRE = %1 WHERE CODIGO_EMPRESA = 1")
                .arg(forma == u"<nenhuma linha>" || forma.isEmpty() ? QStringLiteral("NULL") : u'\'' + forma + u'\''));
}

// --- Movement rules ---------------------------------------------------------------------------

TEST_F(BancoTest, BotoesDaLinhaPelaOrigemETransferencia)
{
    // The first four values describe the movement, the next two are the user's rights, and the
    // last two are the buttons expected.
    struct Caso {
        const char *origem;
        bool transferencia, contrapartida, vencimento, alterarMovimento, alterarConta;
        bool altera, exclui;
    };
    // Deleting is open in the first row only: a manual movement that is neither a transfer nor a
    // contra-entry. Origin P needs both conditions to be changed, a due date and the movement
    // right, so the rows with just one of them stay closed.
    const Caso casos[] = {
        {"B", false, false, false, false, false, true, true},
        {"B", false, true, false, false, false, true, false},   // a contra-entry is never deleted
        {"B", true, false, false, false, false, false, false},  // transfer: only with the account right
        {"B", true, false, false, false, true, true, false},
        {"O", false, false, false, false, false, true, false},
        {"R", false, false, false, false, false, false, false},
        {"R", false, false, false, false, true, true, false},
        {"P", false, false, true, false, false, false, false},
        {"P", false, false, true, true, false, true, false},    // a due date with the movement right
        {"P", false, false, false, true, false, false, false},
    };
    for (const Caso &c : casos) {
        // Both structures are filled by position. The flags are plain booleans, so two of them
        // swapped would still compile and test another rule.
        const BotoesLinha b = BotoesMovimento({QString::fromLatin1(c.origem), c.transferencia, c.contrapartida, c.vencimento},
                                              {c.alterarMovimento, c.alterarConta});
        EXPECT_EQ(b.Altera, c.altera) << c.origem << c.transferencia << c.contrapartida << c.alterarConta;
        EXPECT_EQ(b.Exclui, c.exclui) << c.origem << c.transferencia << c.contrapartida;
    }
}

TEST_F(BancoTest, CamposDoEditorPorOrigemEDireito)
{
    // The movement right comes first and the account right second; empty braces leave both false.
    const PermissaoMovimento nenhum{}, conta{false, true}, movimento{true, false};
    // New: everything but the payee, which only a cheque keeps.
    ControlesMovimento c = ControlesDetalhe(true, {}, QStringLiteral("DB"), nenhum);
    EXPECT_TRUE(c.Historico && c.Especie && c.Documento && c.Empenho && c.ObjetoCusto && c.Valor);
    EXPECT_FALSE(c.Nominal);
    // Written in lower case on purpose: the cheque is recognised whatever the case of the species
    // code.
    EXPECT_TRUE(ControlesDetalhe(true, {}, QStringLiteral("che"), nenhum).Nominal);
    // A manual movement changed: no historic or species; the account with the right only.
    c = ControlesDetalhe(false, {QStringLiteral("B")}, QStringLiteral("CHE"), nenhum);
    EXPECT_FALSE(c.Historico || c.Especie || c.Empenho || c.ObjetoCusto);
    EXPECT_TRUE(c.Documento && c.Complemento && c.Valor && c.Nominal);
    // A transfer changes only commitment and cost object, and only with the right.
    c = ControlesDetalhe(false, {QStringLiteral("B"), true}, QStringLiteral("DB"), nenhum);
    EXPECT_FALSE(c.Documento || c.Complemento || c.Valor || c.Nominal || c.Empenho || c.ObjetoCusto || c.Historico);
    // The account right opens exactly the two cost fields; the document, complement, value and
    // payee of a transfer stay closed with it as well.
    c = ControlesDetalhe(false, {QStringLiteral("B"), true}, QStringLiteral("DB"), conta);
    EXPECT_TRUE(c.Empenho && c.ObjetoCusto);
    EXPECT_FALSE(c.Documento || c.Complemento || c.Valor || c.Nominal);
    // A payment's movement: the due date with the movement right and a due date.
    c = ControlesDetalhe(false, {QStringLiteral("P"), false, false, true}, QStringLiteral("CHE"), movimento);
    EXPECT_TRUE(c.DataVencimento);
    EXPECT_FALSE(c.Documento || c.Valor || c.Nominal || c.Historico);
    // The same right on a line without a due date leaves the field closed, so both conditions are
    // needed.
    EXPECT_FALSE(ControlesDetalhe(false, {QStringLiteral("P"), false, false, false}, QStringLiteral("CHE"), movimento)
                     .DataVencimento);
}

TEST_F(BancoTest, HistoricoPreencheSeusPadroesEChecagensAntesDeGravar)
{
    Query m(QStringLiteral("Data_Base"));
    abreMovimentos(m, 1);
    // The deposit, the fee and the cheques 501, 502 and 504. The deposit comes first, so the
    // current record is a credit.
    EXPECT_EQ(m.RecordCount(), 5);
    EXPECT_EQ(m.FieldByName(QStringLiteral("TIPO")).AsString(), u"Crédito");
    EXPECT_EQ(m.FieldByName(QStringLiteral("NOME_BANCO")).AsString(), valor(QStringLiteral("SELECT NOME FROM KAVRO_FIN.BANCO WHERE CODIGO_BANCO = 341")));

    m.Insert();
    PadroesNovoMovimento(m, {6720, 1, DateTime::fromDate(2026, 12, 1), 1});
    EXPECT_EQ(m.FieldByName(QStringLiteral("ORIGEM")).AsString(), u"B");
    EXPECT_EQ(m.FieldByName(QStringLiteral("SITUACAO")).AsString(), u"L");
    EXPECT_EQ(m.FieldByName(QStringLiteral("TC_VALOR")).AsFloat(), 1.0);
    // Carries the last historic applied from one call to the next. It starts empty, so the first
    // call fills the defaults; the second finds the same historic and leaves the row alone.
    QString aplicado;
    m.FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(16);
    // A payee is typed while the historic is the one of a cheque, so that there is something to
    // clear when historic 14 brings the species DB.
    m.FieldByName(QStringLiteral("NOMINAL")).SetAsString(QStringLiteral("Fulano"));
    HistoricoMovimento h = AplicaHistorico(m, aplicado);
    EXPECT_EQ(m.FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString(), u"CHE");
    EXPECT_EQ(m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString(), u"500");
    // Historic 16 fixes its species, so that field is locked, but it only proposes its commitment,
    // which the user may change.
    EXPECT_FALSE(h.AlteraEspecie);
    EXPECT_TRUE(h.AlteraEmpenho);
    // The same historic again changes nothing the user typed since.
    m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QStringLiteral("4.1.01"));
    AplicaHistorico(m, aplicado);
    EXPECT_EQ(m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString(), u"4.1.01");
    // Another historic of a species other than the cheque clears the payee.
    m.FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(14);
    AplicaHistorico(m, aplicado);
    EXPECT_EQ(m.FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString(), u"DB");
    EXPECT_TRUE(m.FieldByName(QStringLiteral("NOMINAL")).IsNull());

    // Checks before the post. A movement without a registered historic or
    // species would vanish from the list, which shows it by both.
    m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QStringLiteral("500"));
    for (const auto &[coluna, invalido, mensagem] :
         {std::tuple{"CODIGO_HISTORICO", "", "Informe um histórico bancário cadastrado!"},
          std::tuple{"CODIGO_HISTORICO", "999", "Informe um histórico bancário cadastrado!"},
          std::tuple{"CODIGO_ESPECIE_MOVIMENTO", "", "Informe uma espécie de movimento cadastrada!"},
          std::tuple{"CODIGO_ESPECIE_MOVIMENTO", "XYZ", "Informe uma espécie de movimento cadastrada!"}}) {
        Field &f = m.FieldByName(QString::fromLatin1(coluna));
        // The good value is put back after each case. Otherwise the second case would be refused
        // for what the first had left behind.
        const Variant antes = f.Value();
        // An empty text in the table means the field is emptied, which is another case than a code
        // that does not exist.
        if (*invalido)
            f.SetAsString(QString::fromLatin1(invalido));
        else
            f.Clear();
        try {
            AntesGravarMovimento(m, {});
            ADD_FAILURE() << coluna << " '" << invalido << "' accepted";
        } catch (const RecusaBanco &r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(mensagem));
            EXPECT_EQ(r.Campo, QString::fromLatin1(coluna));
        }
        f.SetValue(antes);
    }
    // The control: with each value restored, the same row is accepted.
    EXPECT_NO_THROW(AntesGravarMovimento(m, {}));
    // Historic 14 now demands a cost object and the row has none. The requirement is read from the
    // table at the check itself, so switching it on takes effect at once. It is switched off again
    // before the next case.
    executa(QStringLiteral("UPDATE KAVRO_FIN.HISTORICO_BANCARIO SET OBJETO_CUSTO_OBRIGATORIO = 1 WHERE CODIGO_HISTORICO_BANCARIO = 14"));
    EXPECT_THROW(AntesGravarMovimento(m, {}), RecusaBanco);
    executa(QStringLiteral("UPDATE KAVRO_FIN.HISTORICO_BANCARIO SET OBJETO_CUSTO_OBRIGATORIO = 0 WHERE CODIGO_HISTORICO_BANCARIO = 14"));
    // Cost object 100 has no link to commitment 500, so it is refused with its field named. The
    // EMPENHO_CONTA row inserted further down is that link, and with it the same movement passes.
    m.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetAsInteger(100);
    try {
        AntesGravarMovimento(m, {});
        ADD_FAILURE() << "cost object outside the commitment accepted";
    } catch (const RecusaBanco &r) {
        EXPECT_EQ(r.message(), u"Objeto de Custo não cadastrado ou não pertence ao empenho informado !");
        EXPECT_EQ(r.Campo, u"CODIGO_OBJETO_CUSTO");
    }
    // No column list, so the values follow the table's order: commitment, then cost object.
    executa(QStringLiteral("INSERT INTO KAVRO_GER.EMPENHO_CONTA VALUES ('500', 100)"));
    EXPECT_NO_THROW(AntesGravarMovimento(m, {}));
    executa(QStringLiteral("DELETE FROM KAVRO_GER.EMPENHO_CONTA WHERE CODIGO_EMPENHO = '500' AND CODIGO_OBJETO_CUSTO = 100"));
    // Both fields are emptied so that the missing account is what the unified chart refuses. The
    // earlier calls pass an empty context, which leaves that chart off.
    m.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Clear();
    m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).Clear();
    try {
        ContextoMovimento unificado;
        unificado.PlanoUnificado = true;
        unificado.Empresa = 1;
        AntesGravarMovimento(m, unificado);
        ADD_FAILURE() << "no accounting account accepted under the unified chart";
    } catch (const RecusaBanco &r) {
        EXPECT_EQ(r.message(), u"ATENÇÃO: É necessário informar a conta contábil !");
    }
    m.Cancel();

    // A contra-entry cannot be deleted.
    m.First();
    EXPECT_NO_THROW(AntesExcluirMovimento(m));
    m.Edit();
    // The link is set in the dataset only and then cancelled. The check has to read the current
    // record for this to be refused, and the demo row stays as it was.
    m.FieldByName(QStringLiteral("ID_MOVIMENTO_CONTRAPARTIDA")).SetAsInteger(6722);
    EXPECT_THROW(AntesExcluirMovimento(m), RecusaBanco);
    m.Cancel();
}

// One number per cheque of an account, compared as a number: a cheque typed
// as "0121" where cheque 121 exists is refused with the product's message
// before the post, and by the database's key when a window does not check.
TEST_F(BancoTest, NumeroDeChequeDigitadoComZerosEhOMesmoCheque)
{
    // Cheque 121 sits on the 2nd, a day on which the demo has no movements, and is written
    // directly so that it exists before the window's rules are asked.
    executa(QStringLiteral("INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
                           "SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, DATA, VALOR, CODIGO_ESPECIE_MOVIMENTO, CODIGO_HISTORICO) "
                           "VALUES (69121, 1, 6720, '121', DATE '2026-12-02', 10, 'CHE', 16)"));
    Query m(QStringLiteral("Data_Base"));
    abreMovimentos(m, 2);
    m.Insert();
    PadroesNovoMovimento(m, {6720, 1, DateTime::fromDate(2026, 12, 2), 1});
    // Historic 16 brings the species CHE; the number rules tested here are those of a cheque.
    m.FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(16);
    QString aplicado;
    AplicaHistorico(m, aplicado);
    // With a commitment filled in, the document is the one thing left to refuse.
    m.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QStringLiteral("500"));
    // Each spelling of a number: cheque 121 again, or no cheque number at
    // all (a sign, point, exponent, letter or other blank would make another
    // document beside cheque 121); the window tells first, the database's
    // rule holds for a statement of its own.
    const QString duplicado = u"ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"_qs;
    const QString algarismos = u"ATENÇÃO: O nº do cheque deve conter apenas algarismos !"_qs;
    // Each spelling has two answers: the message of the check before the post and the constraint
    // the database names. Spaces around the number are ignored, so " 121 " is the same cheque,
    // while a tab is not, so "121\t" is refused as not being digits. The messages are references
    // to the two strings above, which must live as long as the table.
    const struct {
        const char *numero;
        const QString &mensagem;
        const char *restricao;
    } recusados[] = {
        {"0121", duplicado, "movimento_bancario_numero_cheque"},
        {" 121 ", duplicado, "movimento_bancario_numero_cheque"},
        {"000121", duplicado, "movimento_bancario_numero_cheque"},
        {"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x91", duplicado, "movimento_bancario_numero_cheque"}, // full-width
        {"121.0", algarismos, "movimento_bancario_documento_cheque"},
        {"+121", algarismos, "movimento_bancario_documento_cheque"},
        {"-121", algarismos, "movimento_bancario_documento_cheque"},
        {"121\t", algarismos, "movimento_bancario_documento_cheque"},
        {"121e0", algarismos, "movimento_bancario_documento_cheque"},
        {"1,21", algarismos, "movimento_bancario_documento_cheque"},
        {"A121", algarismos, "movimento_bancario_documento_cheque"},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.numero);
        // Read as UTF-8 because the full-width digits take several bytes each; as Latin-1 they
        // would become other characters.
        m.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QString::fromUtf8(c.numero));
        try {
            AntesGravarMovimento(m, {});
            ADD_FAILURE() << "accepted";
        } catch (const RecusaBanco &r) {
            EXPECT_EQ(r.message(), c.mensagem);
            EXPECT_EQ(r.Campo, u"DOCUMENTO");
        }
        // The same text goes straight to the table, past AntesGravarMovimento. It is bound as a
        // parameter, so blanks and the tab arrive as typed. Each insert must fail, which is why
        // the id 69122 can serve in every case.
        try {
            Query i(QStringLiteral("Data_Base"));
            i.SQL.SetText(QStringLiteral("INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
                                         "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, DATA, VALOR, "
                                         "CODIGO_ESPECIE_MOVIMENTO, CODIGO_HISTORICO) VALUES (69122, 1, 6720, :documento, "
                                         "DATE '2026-12-02', 10, 'CHE', 16)"));
            i.ParamByName(QStringLiteral("documento")).SetAsString(QString::fromUtf8(c.numero));
            i.ExecSQL();
            ADD_FAILURE() << "the database took it";
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.constraintName(), QString::fromLatin1(c.restricao));
        }
    }
    // 1210 and 0122 contain or resemble 121 but are other numbers, so the comparison is neither by
    // prefix nor by digits in common. A lone dash is accepted, although "-121" is not.
    for (const char *numero : {"1210", "0122", "-"}) {
        SCOPED_TRACE(numero);
        m.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QString::fromLatin1(numero));
        EXPECT_NO_THROW(AntesGravarMovimento(m, {}));
    }
    m.Cancel();
    // The cheque itself, saved again, is no duplicate of itself.
    abreMovimentos(m, 2, 69121);
    ASSERT_EQ(m.RecordCount(), 1);
    // The search for a duplicate must leave out the record's own id, or no saved cheque could be
    // changed.
    EXPECT_NO_THROW(AntesGravarMovimento(m, {}));
    try {
        executa(QStringLiteral("INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
                               "SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, DATA, VALOR, CODIGO_ESPECIE_MOVIMENTO, "
                               "CODIGO_HISTORICO) VALUES (69122, 1, 6720, '0121', DATE '2026-12-02', 10, 'CHE', 16)"));
        ADD_FAILURE() << "the database took a second cheque 121";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.constraintName(), u"movimento_bancario_numero_cheque");
    }
    // Only 69121 has to go: each insert with 69122 was refused.
    m.Close();
    executa(QStringLiteral("DELETE FROM KAVRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 69121"));
}

// Every movement the day's balance counts is listed: over every account and
// day of the demo, the movements the list shows add up to the balance's
// debits and credits. A movement without its historic, which the list could
// not show, is refused by the database with the product's message.
TEST_F(BancoTest, CadaMovimentoQueOSaldoContaEstaNaLista)
{
    // One row per account and day that has totals; the loop uses it both as the list of days to
    // visit and as the figures to match.
    Query dias(QStringLiteral("Data_Base"));
    dias.SQL.SetText(QStringLiteral("SELECT sequencial_conta_corrente, data, valor_debito, valor_credito "
                                    "FROM kavro_fin.saldo_conta ORDER BY 1, 2"));
    dias.Open();
    // With no rows the loop would pass without comparing anything.
    ASSERT_FALSE(dias.IsEmpty());
    Query m(QStringLiteral("Data_Base"));
    m.SQL.SetText(QString::fromUtf8(MovimentoSQL::Movimentos));
    for (; !dias.Eof(); dias.Next()) {
        const QString dia = dias.Fields(0).AsString() + QStringLiteral(" ") + dias.Fields(1).AsString();
        SCOPED_TRACE(dia.toStdString());
        // The statement is set once before the loop; closing lets the next account and day be
        // bound to the same dataset.
        m.Close();
        m.ParamByName(QStringLiteral("seq_conta")).SetValue(dias.Fields(0).Value());
        m.ParamByName(QStringLiteral("data")).SetAsDateTime(dias.Fields(1).AsDateTime());
        // With 1 the species left out of the list at 0 are added as well, as a balance over every
        // movement needs.
        m.ParamByName(QStringLiteral("especie")).SetAsInteger(1);
        m.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
        m.Open();
        // Both start at zero for each day. The conditional below picks which of the two gets the
        // value: "Débito" adds to the debits, any other type to the credits.
        Currency debito, credito;
        for (m.First(); !m.Eof(); m.Next())
            (m.FieldByName(QStringLiteral("TIPO")).AsString() == u"Débito" ? debito : credito) +=
                m.FieldByName(QStringLiteral("VALOR")).AsCurrency();
        // Taken by position in the SELECT above: 2 is valor_debito, 3 is valor_credito.
        EXPECT_EQ(debito, dias.Fields(2).AsCurrency());
        EXPECT_EQ(credito, dias.Fields(3).AsCurrency());
    }
    try {
        executa(QStringLiteral("INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
                               "SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, DATA, VALOR, CODIGO_ESPECIE_MOVIMENTO) "
                               "VALUES (69130, 1, 1, '130', DATE '2026-12-16', 10, 'CHE')"));
        ADD_FAILURE() << "the database took a movement without historic";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.constraintName(), u"movimento_bancario_historico");
        // The database's own message goes through TraduzMensagemErro, which must recognise the
        // constraint in it and give the product's sentence. The row was refused, so there is
        // nothing to delete.
        EXPECT_EQ(TraduzMensagemErro(e.message()), u"O histórico do movimento bancário não foi informado.");
    }
}

TEST_F(BancoTest, ConsultaDeUmMovimentoEDemonstrativos)
{
    // A movement of species DEV on the 5th, alone on that day, so the counts below depend on
    // `especie` and nothing else.
    executa(QStringLiteral("INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
                           "SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, VALOR) "
                           "VALUES (99100, 1, 6720, '2026-12-05', 10, 'DEV', 10)"));
    Query m(QStringLiteral("Data_Base"));
    m.SQL.SetText(QString::fromUtf8(MovimentoSQL::Movimentos));
    // Reopens the list with the three values a case varies and gives the number of rows.
    auto abre = [&m](int especie, int chave, int dia) {
        m.Close();
        m.ParamByName(QStringLiteral("seq_conta")).SetAsInteger(6720);
        m.ParamByName(QStringLiteral("data")).SetAsDateTime(DateTime::fromDate(2026, 12, dia));
        m.ParamByName(QStringLiteral("especie")).SetAsInteger(especie);
        m.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
        m.Open();
        return m.RecordCount();
    };
    EXPECT_EQ(abre(0, 0, 5), 0);
    EXPECT_EQ(abre(1, 0, 5), 1);
    // The 1st has five movements; the key 6723 leaves one, the cheque with document 501.
    EXPECT_EQ(abre(1, 6723, 1), 1);
    EXPECT_EQ(m.FieldByName(QStringLiteral("DOCUMENTO")).AsString(), u"501");
    executa(QStringLiteral("DELETE FROM KAVRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 99100"));
}

TEST_F(BancoTest, EmpenhoDoMovimentoAtivoEFinanceiro)
{
    EXPECT_EQ(EmpenhoMovimento(QStringLiteral("500")), u"Manutenção de frota");
    // A null commitment is no error: it gives an empty description.
    EXPECT_EQ(EmpenhoMovimento(Variant()), QString());
    struct Caso {
        const char *empenho, *mensagem;
    };
    // 501 is switched off and 502 is not enabled for this module. Each reason has its own message,
    // and both refusals name the same field.
    for (const Caso &c : {Caso{"501", "Empenho Desativado!!"}, Caso{"502", "Empenho não ativado para Financeiro!!"}}) {
        try {
            EmpenhoMovimento(QString::fromLatin1(c.empenho));
            ADD_FAILURE() << c.empenho;
        } catch (const RecusaBanco &r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(r.Campo, u"CODIGO_EMPENHO");
        }
    }
    // Outside the unified chart a cost object must belong to the commitment.
    EXPECT_THROW(ObjetoCustoMovimento(100, QStringLiteral("500")), RecusaBanco);
    // 4.1.01 is linked to cost object 100 and 500 is not, which is the difference from the refusal
    // above. With a null commitment there is no link to check, and the description comes back.
    EXPECT_EQ(ObjetoCustoMovimento(100, QStringLiteral("4.1.01")), u"Orçamento administrativo");
    EXPECT_EQ(ObjetoCustoMovimento(100, Variant()), u"Orçamento administrativo");

    // The "Conta Contábil" panel: the account the commitment's link to the
    // cost object names; a link without one; no link.
    const ContaContabil c = ContaDoEmpenhoObjeto(QStringLiteral("4.1.01"), 100, 1);
    EXPECT_EQ(c.Conta + u'|' + c.Descricao, u"4.1.01|Juros pagos");
    // The link to 101 names no account, so the panel gets a sentence to show in place of a
    // description. With no link at all, on the next line, Existe is false.
    EXPECT_EQ(ContaDoEmpenhoObjeto(QStringLiteral("4.1.01"), 101, 1).Descricao, u"Conta Contábil não cadastrada");
    EXPECT_FALSE(ContaDoEmpenhoObjeto(QStringLiteral("500"), 100, 1).Existe);
}

// Under the unified chart the commitment is a ledger account: the account
// decides the cost object (cleared without cost centre) and the post checks
// the account's apportionment table and that the account is visible to the
// company (its own or a branch's last-level account).
TEST_F(BancoTest, PlanoUnificadoAContaDecideOObjetoEAsChecagens)
{
    // `objetoGravado` is what the row holds after the check, which may itself change the field:
    // with 4.1.09 the 100 goes in and none is left. A refusal does not always clear it, as 102
    // stays in the row while the 100 given with account 500 is removed.
    struct Caso {
        const char *empenho;
        int objeto; // 0: none
        const char *mensagem; // nullptr: accepted
        int objetoGravado;    // 0: none
    };
    const Caso casos[] = {
        // 4.1.01 takes the cost objects 100 and 101.
        {"4.1.01", 101, nullptr, 101},
        {"4.1.01", 102, "Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !", 102},
        {"4.1.01", 0, "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", 0},
        // 4.1.09, an account of the branch 3, has no cost centre.
        {"4.1.09", 100, nullptr, 0},
        // 500 is no ledger account.
        {"500", 100,
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
         "configurá-la no cadastro de Plano de Contas! ",
         0},
    };
    // The company is 1, so the accepted 4.1.09 is the case of an account seen through its branch
    // 3.
    ContextoMovimento c;
    c.PlanoUnificado = true;
    c.Empresa = 1;
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.empenho) + " " + std::to_string(k.objeto));
        // A fresh row for each case, because the check can change the cost object. The fields are
        // set by hand to a plain manual movement, with historic 14 and its species, so that only
        // the account and the cost object can be refused.
        auto m = novaLinha(QStringLiteral("KAVRO_FIN.MOVIMENTO_BANCARIO"));
        m->FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("B"));
        m->FieldByName(QStringLiteral("TRANSFERENCIA")).SetAsInteger(0);
        m->FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(14);
        m->FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).SetAsString(QStringLiteral("DB"));
        m->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QString::fromLatin1(k.empenho));
        // With 0 the field is left null instead of receiving a zero.
        if (k.objeto)
            m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetAsInteger(k.objeto);
        // Stays empty when nothing is thrown, so one comparison covers both the accepted and the
        // refused cases.
        QString mensagem;
        try {
            AntesGravarMovimento(*m, c);
        } catch (const RecusaBanco &r) {
            mensagem = r.message();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(k.mensagem ? k.mensagem : ""));
        EXPECT_EQ(m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsInteger(), k.objetoGravado);
    }

    // An account with exactly one cost object gives it and locks it.
    executa(QStringLiteral("DELETE FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = 1004 "
                           "AND CODIGO_OBJETO_CUSTO = 101"));
    auto m = novaLinha(QStringLiteral("KAVRO_FIN.MOVIMENTO_BANCARIO"));
    // Starts as true, so the false expected below has to come from the call.
    bool aberto = true;
    VerificaContaMovimento(*m, QStringLiteral("4.1.01"), 1, &aberto);
    // Put back before the results are compared, because the second call needs both cost objects
    // again: with two to choose from, the field is open.
    executa(QStringLiteral("INSERT INTO KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (1004, 101)"));
    EXPECT_EQ(m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsInteger(), 100);
    EXPECT_FALSE(aberto);
    VerificaContaMovimento(*m, QStringLiteral("4.1.01"), 1, &aberto);
    EXPECT_TRUE(aberto);

    // The look-ups: only visible accounts; only the account's cost objects.
    auto codigos = [](const QString &sql) {
        // The pattern % matches any text, so the look-up returns all it offers. The codes are
        // sorted here so that the comparison does not depend on the order of the query.
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(sql);
        q.ParamByName(QStringLiteral("WordSearch")).SetAsString(QStringLiteral("%"));
        q.Open();
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.Fields(0).AsString();
        l.sort();
        return l;
    };
    const QStringList contas = codigos(MovimentoSQL::PesquisaEmpenho(true, 1));
    // Account 4.1.09 belongs to branch 3 and is still offered to company 1.
    EXPECT_TRUE(contas.contains(u"4.1.01") && contas.contains(u"4.1.09")) << contas.join(u',').toStdString();
    EXPECT_FALSE(contas.contains(u"500") || contas.contains(u"3.5.90")) << contas.join(u',').toStdString();
    // The flag changes what the look-up searches: outside the unified chart the commitment 500 is
    // offered, while under it 500 is left out as no ledger account.
    EXPECT_TRUE(codigos(MovimentoSQL::PesquisaEmpenho(false, 1)).contains(u"500"));
    const ContaContabil conta = LeContaContabil(QStringLiteral("4.1.01"), 1);
    EXPECT_EQ(codigos(MovimentoSQL::PesquisaObjetoCusto(QStringLiteral("4.1.01"), &conta)),
              QStringList({QStringLiteral("100"), QStringLiteral("101")}));
}

// --- Manual transfer --------------------------------------------------------------------------

class TransferenciaTest : public BancoTest
{
protected:
    // From the movement account 6720 (reais) to the dollar account 6722 on the 4th.
    DadosTransferencia dados(double cotacao = 5.5)
    {
        // A transfer that is accepted as it stands, so that each test changes only the field it is
        // about. An account carries its number and its sequence key; the movements are stored
        // under the key, here 6720 and 6722.
        DadosTransferencia t;
        t.Data = DateTime::fromDate(2026, 12, 4);
        t.ContaLista = {QStringLiteral("67200"), 6720, 1};
        t.OutraConta = {QStringLiteral("67220"), 6722, 1};
        t.Historico = 15;
        t.Valor = Currency::fromDouble(250);
        t.Documento = QStringLiteral("TRF-1");
        t.Complemento = QStringLiteral("Reserva em dólar");
        t.Cotacao = cotacao;
        return t;
    }
    // The rate stored for index 3. The day is put after a fixed 0 in the date, so only 1 to 9 fit.
    // The value comes back as a number and shows a decimal comma, "5,5", unlike the point in
    // movimentos(), whose text is built in SQL.
    QString taxa(int dia = 4)
    {
        return valor(QStringLiteral("SELECT VALOR FROM KAVRO_FIN.MOVIMENTO_INDICE WHERE CODIGO_INDICE = 3 "
                                    "AND DATA = '2026-12-0%1'").arg(dia));
    }
    // The day's transfer movements in one line, as account:species:value:rate. Sorting by species
    // puts the credit CR before the debit DB. Without rows string_agg gives null, which the tests
    // compare with an empty text.
    QString movimentos(const char *extra = "")
    {
        return valor(QStringLiteral("SELECT string_agg(SEQUENCIAL_CONTA_CORRENTE || ':' || CODIGO_ESPECIE_MOVIMENTO || ':' "
                                    "|| VALOR || ':' || TC_VALOR, ',' ORDER BY CODIGO_ESPECIE_MOVIMENTO) "
                                    "FROM KAVRO_FIN.MOVIMENTO_BANCARIO WHERE DATA = '2026-12-04' AND TRANSFERENCIA = 1 %1")
                         .arg(QString::fromLatin1(extra)));
    }
    // Puts back the rate of 5.05 that the tests compare with as "5,05", and removes all movements
    // of the 4th. The base's TearDown comes last because these statements still need the
    // connection.
    void TearDown() override
    {
        executa(QStringLiteral("DELETE FROM KAVRO_FIN.TRANSFERENCIA_BANCARIA"));
        executa(QStringLiteral("DELETE FROM KAVRO_FIN.MOVIMENTO_BANCARIO WHERE DATA = '2026-12-04'"));
        executa(QStringLiteral("UPDATE KAVRO_FIN.MOVIMENTO_INDICE SET VALOR = 5.05 WHERE CODIGO_INDICE = 3 AND DATA = '2026-12-04'"));
        BancoTest::TearDown();
    }
};

TEST_F(TransferenciaTest, EnviaEGravaATaxaDoDestino)
{
    // The list's account sends: 6720 is debited at rate 1 and 6722 credited at 5.5, the same 250
    // on both sides. The rate of the destination's currency is stored for the day, replacing 5.05.
    ExecutaTransferencia(*db, dados());
    EXPECT_EQ(movimentos(), u"6722:CR:250.00:5.500000,6720:DB:250.00:1.000000");
    EXPECT_EQ(taxa(), u"5,5");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KAVRO_FIN.TRANSFERENCIA_BANCARIA")), u"1");
}

TEST_F(TransferenciaTest, ReceberTrocaOrigemEDestino)
{
    // Only the direction changes. The typed rate still goes with the credit, now on 6720, but the
    // stored rate stays at 5.05.
    DadosTransferencia t = dados();
    t.Receber = true;
    ExecutaTransferencia(*db, t);
    // The dollar account sends; the destination is in reais, whose rate is not stored.
    EXPECT_EQ(movimentos(), u"6720:CR:250.00:5.500000,6722:DB:250.00:1.000000");
    EXPECT_EQ(taxa(), u"5,05");
}

TEST_F(TransferenciaTest, TaxaZeroEnviaUmEMesmaMoedaNaoTocaOIndice)
{
    // A rate of zero or less is sent as 1, so no movement is stored with a rate that would wipe
    // out or invert its value. The transfer below, typed with 0, therefore stores 1 as the day's
    // rate.
    EXPECT_EQ(CotacaoEnviada(0), 1.0);
    EXPECT_EQ(CotacaoEnviada(-2), 1.0);
    ExecutaTransferencia(*db, dados(0));
    EXPECT_EQ(taxa(), u"1");
    // Called by hand to start again within the same test: the first transfer's movements go and
    // the rate returns to 5.05. Without this, movimentos() at the end would list four movements.
    // The framework's own TearDown then matches this second SetUp.
    TearDown();
    SetUp();
    // Two accounts in reais: whatever the rate typed, the index rows stay.
    DadosTransferencia t = dados(9.99);
    t.OutraConta = {QStringLiteral("67200"), 6721, 1};
    // The whole index table is taken, not just the 4th, so that a write to another day or index
    // would show too.
    const QString antes = valor(QStringLiteral("SELECT string_agg(CAST(CODIGO_INDICE AS text) || CAST(DATA AS text) || CAST(VALOR AS text), ',') FROM KAVRO_FIN.MOVIMENTO_INDICE"));
    ExecutaTransferencia(*db, t);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(CAST(CODIGO_INDICE AS text) || CAST(DATA AS text) || CAST(VALOR AS text), ',') FROM KAVRO_FIN.MOVIMENTO_INDICE")), antes);
    // The typed 9.99 appears nowhere: between accounts of one currency both movements carry rate
    // 1.
    EXPECT_EQ(movimentos(), u"6721:CR:250.00:1.000000,6720:DB:250.00:1.000000");
}

TEST_F(TransferenciaTest, RecusaAntesDeEscreverEFalhaDesfazATaxa)
{
    // `muda` spoils one thing in an otherwise good transfer, so the message can only come from
    // that.
    struct Caso {
        const char *nome;
        std::function<void(DadosTransferencia &)> muda;
        const char *mensagem;
    };
    // The unknown account changes both number and key, so neither still points to 6722. Historic
    // 14 exists but is the bank fee, an ordinary debit, where the valid transfer uses 15.
    const Caso casos[] = {
        {"valor zero", [](DadosTransferencia &t) { t.Valor = Currency(); }, "Informe um valor maior que zero para a transferência!"},
        {"conta inexistente", [](DadosTransferencia &t) { t.OutraConta.Numero = QStringLiteral("99999"); t.OutraConta.Sequencial = 0; },
         "Conta não encontrada! Por favor, verifique!"},
        {"mesma conta", [](DadosTransferencia &t) { t.OutraConta = t.ContaLista; }, "A conta de destino deve ser outra que a de origem!"},
        {"histórico comum", [](DadosTransferencia &t) { t.Historico = 14; }, "Informe um histórico de transferência!"},
    };
    for (const Caso &c : casos) {
        DadosTransferencia t = dados();
        c.muda(t);
        try {
            ExecutaTransferencia(*db, t);
            ADD_FAILURE() << c.nome;
        } catch (const RecusaBanco &r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.mensagem)) << c.nome;
        }
        // After each refusal the rate is the old one and the day has no transfer movements. The
        // cases run one after another without cleaning, so a write by one would also show in the
        // next.
        EXPECT_EQ(taxa(), u"5,05") << c.nome;
        EXPECT_EQ(movimentos(), QString()) << c.nome;
    }

    // The procedure fails after the rate was written: both are undone.
    testsupport::execAdmin(R"(CREATE FUNCTION kavro_fin.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'falha simulada'; END $$)");
    // Fails on the insert into the transfer table, which lies after the rate has been written;
    // that is the point where a rate stored on its own would be left behind.
    testsupport::execAdmin("CREATE TRIGGER falha BEFORE INSERT ON kavro_fin.transferencia_bancaria "
                           "FOR EACH ROW EXECUTE FUNCTION kavro_fin.falha_teste()");
    EXPECT_ANY_THROW(ExecutaTransferencia(*db, dados()));
    // The trigger goes first, because PostgreSQL does not drop a function that a trigger still
    // uses. Both go before the comparisons, and EXPECT_ANY_THROW lets the test carry on to this
    // point even when it fails.
    testsupport::execAdmin("DROP TRIGGER falha ON kavro_fin.transferencia_bancaria");
    testsupport::execAdmin("DROP FUNCTION kavro_fin.falha_teste()");
    // The failed transfer must have ended its own transaction. Left open, PostgreSQL would refuse
    // the queries that follow on this connection until a rollback.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(taxa(), u"5,05");
    EXPECT_EQ(movimentos(), QString());
}

} // namespace
