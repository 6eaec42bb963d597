// The cost apportionment of a payable without its windows: who may change
// it, the checks of a line in their order (with and without the unified
// chart), the apportionment rule, the warning after a deletion, the
// regeneration of an invoice's lines inside the caller's transaction, and
// the instalments (numbers, due dates, copied lines, stops).
#include "payables/CustoTituloPagarRegras.h"
#include "platform/db/Database.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::execAdmin;

// Every test works on real rows in a database it shares with the others, so isolation depends on
// limpa running before and after each one. Fixture rows use fixed keys from 96000 up and title
// numbers starting with "PC-". A new test that leaves this key range, or changes a table limpa
// does not touch, has to undo its own changes.
class CustoTituloPagarTest : public testsupport::DataBaseTest
{
protected:
    // Cleaning before the test as well as after it matters because a run that died midway leaves
    // rows behind, and the inserts with fixed keys would then collide with them.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        limpa();
    }
    void TearDown() override
    {
        limpa();
        DataBaseTest::TearDown();
    }
    static void limpa()
    {
        // Two conditions are needed: the key range covers the titles the tests insert themselves,
        // while the "PC-" prefix catches the instalments, whose keys are assigned during
        // GeraParcelas. A source title numbered without that prefix would leave its instalments in
        // the table.
        execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 96000 AND 96099"
                  " OR numero_titulo LIKE 'PC-%'");
        // Rows that point at invoice 96001 go first, the titles above and then its cost rows, and
        // the invoice itself goes last.
        execAdmin("DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 96001");
        execAdmin("DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 96001");
        execAdmin("DELETE FROM kavro_fin.parametros_empenho WHERE id_parametros_empenho = 96001");
        execAdmin("UPDATE kavro_fin.parametros SET dias_minimo_vencimento = NULL WHERE codigo_empresa = 1");
        // There is no WHERE, so the settings are reset for the whole table. Tests start with no
        // calculation method, no invoice apportionment date and payment approval switched off, and
        // each one turns on just what it needs.
        execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = NULL, data_sistema_custo_ne = NULL,"
                  " aprovacao_pagamento = 0");
        // Some tests delete this pair to leave account 4.1.01 with a single cost object. Putting
        // it back here restores the two objects the other tests expect, and ON CONFLICT makes the
        // insert harmless when the pair was never removed.
        execAdmin("INSERT INTO kavro_fis.conta_contabil_objeto_custo VALUES (1004, 101) ON CONFLICT DO NOTHING");
    }
    // A stored title of company 1, supplier 10, species DUP.
    static void titulo(int chave, const char *numero, double valor, const char *extra = "")
    {
        // The statement is built by joining text, so numero must not contain a quote. The dates
        // give a term of 30 days, and 'N' and 'D' are the defaults for situation and origin that
        // extra can override.
        execAdmin("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
                  " codigo_fornecedor, numero_titulo, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
                  " data_vencimento_original, data_vencimento, valor, situacao_aprovacao) VALUES (" +
                  std::to_string(chave) + ", 1, 1, 10, '" + numero + "', 'D', 6, 1, DATE '2027-01-01', DATE '2027-01-31',"
                  " DATE '2027-01-31', " + std::to_string(valor) + ", 'N')");
        // The text in extra is a raw SET list applied over the row just inserted, for instance
        // "sequencial_nota_entrada = 96001, origem = 'M'". String values in it need their own SQL
        // quotes.
        if (*extra)
            execAdmin(std::string("UPDATE kavro_fin.titulo_pagar SET ") + extra +
                      " WHERE sequencial_titulo_pagar = " + std::to_string(chave));
    }
    // The commitment is quoted here but the cost object is pasted in as it comes, so it must be a
    // number or the word NULL. The history id is fixed at 1, which is the "/1" seen at the end of
    // each line that linhas returns.
    static void linha(int id, int chave, const char *empenho, const char *objeto, double valor)
    {
        execAdmin("INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
                  " codigo_empenho, codigo_objeto_custo, valor, origem, id_historico) VALUES (" +
                  std::to_string(id) + ", " + std::to_string(chave) + ", '" + empenho + "', " + objeto + ", " +
                  std::to_string(valor) + ", NULL, 1)");
    }
    // Flattens a title's lines into one string in key order, such as "500:100=600.00/1
    // 500:101=300.00/1", so that one comparison covers their number, order and amounts. A missing
    // object or history shows as a dash. A null commitment or amount would make the whole piece
    // null, and string_agg would drop that line silently.
    QString linhas(qint64 chave)
    {
        return valor(QStringLiteral("SELECT string_agg(codigo_empenho || ':' || coalesce(codigo_objeto_custo::text, '-')"
                                    " || '=' || valor::text || '/' || coalesce(id_historico::text, '-'), ' '"
                                    " ORDER BY sequencial_custo_titulo_pagar)"
                                    " FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = %1")
                         .arg(chave));
    }
    // A title as the checks read it: company 1, 30 days of term, open.
    static TituloCusto tituloCusto()
    {
        // This is built in memory and stores nothing. Settlement date and invoice stay unset, so a
        // test that needs them fills them in. The 30 days between issue and due date are what the
        // minimum terms of 35, 40 and 45 in the tests are measured against.
        TituloCusto t;
        t.Chave = 96000;
        t.Empresa = 1;
        t.EmpresaLocal = 1;
        t.Fornecedor = 10;
        t.Origem = QStringLiteral("D");
        t.Numero = QStringLiteral("PC-CHECA");
        t.Emissao = QDate(2027, 1, 1);
        t.Vencimento = QDate(2027, 1, 31);
        t.Valor = 100;
        return t;
    }
};

// --- Permission --------------------------------------------------------------------------------

TEST_F(CustoTituloPagarTest, PermissaoPeloFuncionarioEPelaAprovacao)
{
    // The preparo statement of a case stays in force for the cases after it, apart from the
    // deletion permission, which the loop restores. The order of the table is therefore part of
    // the test.
    struct Caso {
        const char *preparo;
        AcaoDistribuicao acao;
        const char *situacao, *origem;
        const char *mensagem; // "" when allowed
    };
    // From the third case the user's alterar_distribuicao is 0, and from the fourth payment
    // approval is on. The fourth is refused under both. The fifth passes under the same settings
    // with origin 'P', the sixth because the title is in situation 'N', and the last because the
    // flag is now 1. Moving a row changes what it proves.
    const Caso casos[] = {
        {"", AcaoDistribuicao::Adicionar, "N", "D", ""},
        {"UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 0 WHERE username = 'ANA'",
         AcaoDistribuicao::Excluir, "N", "D", "Usuário não possui permissão para excluir a Distribuição Financeira !"},
        // Approved, payment approval off: allowed.
        {"UPDATE kavro_rh.funcionario SET alterar_distribuicao = 0 WHERE username = 'ANA'",
         AcaoDistribuicao::Alterar, "A", "D", ""},
        {"UPDATE kavro.config_kavro SET aprovacao_pagamento = 1", AcaoDistribuicao::Alterar, "A", "D",
         "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
        {"", AcaoDistribuicao::Adicionar, "V", "P", ""},
        {"", AcaoDistribuicao::Adicionar, "N", "D", ""},
        {"UPDATE kavro_rh.funcionario SET alterar_distribuicao = 1 WHERE username = 'ANA'",
         AcaoDistribuicao::Adicionar, "V", "D", ""},
    };
    for (const Caso &c : casos) {
        if (*c.preparo)
            execAdmin(c.preparo);
        const auto r = PermissaoDistribuicao(c.acao, QString::fromLatin1(c.situacao), QString::fromLatin1(c.origem));
        // An allowed action returns no refusal, which becomes a null QString. Qt treats null and
        // empty strings as equal, so the "" in the table matches it.
        EXPECT_EQ(r ? r->Mensagem : QString(), QString::fromUtf8(c.mensagem)) << c.preparo << " " << c.situacao;
        if (r)
            EXPECT_EQ(r->Tipo, MsgDlgType::Information);
        // Restored on every pass because the deletion case would otherwise carry over, and limpa
        // does not touch the employee table.
        execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE username = 'ANA'");
    }
    // The cases leave this flag at 1, and limpa would not reset it for the next test. The loop
    // uses EXPECT and not ASSERT, so a failed case still reaches this line.
    execAdmin("UPDATE kavro_rh.funcionario SET alterar_distribuicao = NULL WHERE username = 'ANA'");
}

// --- The checks of a line, in order -------------------------------------------------------------

TEST_F(CustoTituloPagarTest, ChecagensDaLinhaNaOrdemComESemPlanoUnificado)
{
    // The name is printed when a case fails, since several share the same commitment and object.
    // Cases that give no tipo expect a Warning.
    struct Caso {
        const char *nome;
        const char *preparo;
        bool unificado;
        const char *empenho;
        int objeto; // 0: none
        const char *mensagem; // "" when stored
        MsgDlgType tipo = MsgDlgType::Warning;
    };
    const char *metodoC = "UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_C'";
    // The title used here has 30 days between issue and due date, so a minimum of 40 refuses it.
    const char *prazoLocal = "UPDATE kavro_fin.parametros SET dias_minimo_vencimento = 40 WHERE codigo_empresa = 1";
    // The key 96001 is the one limpa deletes, so this minimum term for commitment 503 does not
    // reach the following case.
    const char *prazoEmpenho = "INSERT INTO kavro_fin.parametros_empenho VALUES (96001, 1, '503', 45)";
    // Leaves account 1004, whose code is 4.1.01, with object 100 alone. The case that uses it
    // offers 101 and expects the refusal for accounts tied to a single object. The last case
    // offers the same line with both objects in place and is accepted.
    const char *umObjeto = "DELETE FROM kavro_fis.conta_contabil_objeto_custo"
                           " WHERE codigo_conta_contabil = 1004 AND codigo_objeto_custo = 101";
    // The first check that fails decides the message, so each line is built to pass everything
    // before the check it aims at. Commitment 503 with object 102 shows this: normally it stops at
    // the user's objects, but under METODO_C the same line gets a different message from a later
    // check.
    const Caso casos[] = {
        {"empenho sem objeto do usuário", "", false, "502", 0,
         "Empenho Inexistente ou não permitido para o usuário!"},
        {"objeto de outro funcionário", "", false, "503", 102,
         "Objeto Custo Inexistente ou não permitido para o usuário!"},
        {"METODO_C salta as duas primeiras", metodoC, false, "503", 102,
         "Objeto Custo não cadastrado ou não permitido para o usuário!"},
        {"METODO_C: par inexistente", metodoC, false, "502", 0,
         "Empenho não cadastrado ou não permitido para o objeto de custo!"},
        {"grupo de receitas", "", false, "509", 100,
         "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
         MsgDlgType::Error},
        {"prazo mínimo da empresa", prazoLocal, false, "503", 100, "O prazo de vencimento deve ser maior que 40 dias!",
         MsgDlgType::Information},
        {"prazo do empenho substitui o da empresa", prazoEmpenho, false, "503", 100,
         "O prazo de vencimento deve ser maior que 45 dias!", MsgDlgType::Information},
        {"linha válida", "", false, "503", 100, ""},
        {"linha válida sem objeto", "", false, "503", 0, ""},
        {"unificado: objeto fora do usuário", "", true, "4.1.01", 102,
         "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no "
         "Plano de Contas Unificado, aba Objeto Custo!"},
        {"unificado: conta de um só objeto, outro objeto", umObjeto, true, "4.1.01", 101,
         "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", MsgDlgType::Error},
        {"unificado: empenho sem conta", "", true, "503", 0,
         "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de "
         "Plano de Contas! ",
         MsgDlgType::Error},
        {"unificado: conta com dois objetos", "", true, "4.1.01", 101, ""},
    };
    for (const Caso &c : casos) {
        // Each case starts from clean settings, unlike the permission table, so these rows can be
        // reordered or added to freely.
        limpa();
        if (*c.preparo)
            execAdmin(c.preparo);
        LinhaCusto l;
        l.Empenho = QString::fromUtf8(c.empenho);
        // Zero in the table means that the line has no cost object, which the check must receive
        // as a null Variant and not as an object numbered 0.
        l.ObjetoCusto = c.objeto ? Variant(c.objeto) : Variant();
        l.CodigoHistorico = 10;
        // The line is changed by the check as well as judged: on acceptance the typed history code
        // 10 has been resolved to id 1 in l.IdHistorico. Callers should store the line after the
        // check, not a copy taken before it.
        const auto r = ChecaLinhaCusto(l, tituloCusto(), c.unificado);
        EXPECT_EQ(r ? r->Mensagem : QString(), QString::fromUtf8(c.mensagem)) << c.nome;
        if (r)
            EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
        else
            EXPECT_EQ(l.IdHistorico.toInt(), 1) << c.nome;
    }
}

// What the cost line window accepts as typed, with and without the unified chart.
TEST_F(CustoTituloPagarTest, EmpenhoEObjetoDigitados)
{
    const QString empenhoRecusado = QString::fromUtf8(
        "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não ser "
        "um empenho financeiro! Verifique no cadastro de empenho!");
    const QString contaRecusada = QString::fromUtf8(
        "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível para o "
        "módulo financeiro! Verifique o cadastro de Conta Contábil!");
    // Reduces an optional refusal to its text, where an empty string means the typed value was
    // accepted.
    auto m = [](const std::optional<Recusa> &r) { return r ? r->Mensagem : QString(); };
    EXPECT_EQ(m(RecusaEmpenhoDigitado(QStringLiteral("503"), 1, false)), QString());
    EXPECT_EQ(m(RecusaEmpenhoDigitado(QStringLiteral("509"), 1, false)), empenhoRecusado); // revenue group
    EXPECT_EQ(m(RecusaEmpenhoDigitado(QStringLiteral("502"), 1, false)), empenhoRecusado); // no object of the user
    EXPECT_EQ(m(RecusaEmpenhoDigitado(QStringLiteral("4.1.01"), 1, true)), QString());
    // Under the unified chart the typed code is looked up as an account, so 503, a valid
    // commitment above, is refused here with the account's message.
    EXPECT_EQ(m(RecusaEmpenhoDigitado(QStringLiteral("503"), 1, true)), contaRecusada);

    const QString objetoEmpenho = QString::fromUtf8(
        "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
        "não pertencer a este empenho! Verifique no cadastro de empenho!");
    const QString objetoConta = QString::fromUtf8(
        "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
        "não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!");
    EXPECT_EQ(m(RecusaObjetoDigitado(QStringLiteral("503"), 101, 1, false)), QString());
    EXPECT_EQ(m(RecusaObjetoDigitado(QStringLiteral("503"), 102, 1, false)), objetoEmpenho); // not the user's
    EXPECT_EQ(m(RecusaObjetoDigitado(QStringLiteral("503"), 103, 1, false)), objetoEmpenho); // inactive
    EXPECT_EQ(m(RecusaObjetoDigitado(QStringLiteral("4.1.01"), 101, 1, true)), QString());
    // Object 103 is refused in both modes, but the wording differs: it sends the user to the
    // account register here and to the commitment register above.
    EXPECT_EQ(m(RecusaObjetoDigitado(QStringLiteral("4.1.01"), 103, 1, true)), objetoConta);
}

// The look-ups of the cost line window offer what the checks accept.
TEST_F(CustoTituloPagarTest, PesquisasDaLinhaDeCusto)
{
    // Runs one look-up as the search window would and returns the chosen column as a
    // comma-separated list. The statements differ in which column holds the code, hence the coluna
    // argument.
    const auto codigos = [this](const char *sql, int coluna, const char *empenho) {
        Query q(*db);
        q.SQL.SetText(QString::fromUtf8(sql));
        q.ParamByName(QStringLiteral("wordsearch")).SetAsString(QStringLiteral("%"));
        // The look-ups do not all take the same parameters, so company and commitment are bound
        // just where the statement declares them.
        if (q.FindParam(QStringLiteral("empresa")))
            q.ParamByName(QStringLiteral("empresa")).SetAsInteger(1);
        if (q.FindParam(QStringLiteral("empenho")))
            q.ParamByName(QStringLiteral("empenho")).SetAsString(QString::fromLatin1(empenho));
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(coluna).AsString();
        // Sorting makes the comparison independent of the order the statement returns. It is a
        // text sort, so codes of different lengths would not come out in numeric order.
        r.sort();
        return r.join(u',');
    };
    // Commitments 502 and 509 are absent here, matching their refusal when typed. If a rule
    // changes in the check but not in the look-up, the window would offer codes it then rejects,
    // and this test is meant to catch that.
    EXPECT_EQ(codigos(CustoTituloPagarSQL::PesquisaEmpenho, 1, ""), QStringLiteral("4.1.01,503"));
    EXPECT_EQ(codigos(CustoTituloPagarSQL::PesquisaConta, 1, ""), QStringLiteral("3.5.02,4.1.01,4.1.09"));
    // Objects 102 and 103 are left out, the same two that RecusaObjetoDigitado refuses for
    // commitment 503.
    EXPECT_EQ(codigos(CustoTituloPagarSQL::PesquisaObjeto, 1, "503"), QStringLiteral("100,101"));
    EXPECT_EQ(codigos(CustoTituloPagarSQL::PesquisaObjetoConta, 1, "4.1.01"), QStringLiteral("100,101"));
    EXPECT_EQ(codigos(CustoTituloPagarSQL::PesquisaHistorico, 0, ""), QStringLiteral("10,20"));
}

// A settled title is exempt from the company's minimum term but not from the
// commitment's own.
TEST_F(CustoTituloPagarTest, PrazoMinimoDeTituloLiquidado)
{
    execAdmin("UPDATE kavro_fin.parametros SET dias_minimo_vencimento = 40 WHERE codigo_empresa = 1");
    TituloCusto t = tituloCusto();
    // With a settlement date the 30-day title passes the company minimum of 40 that would
    // otherwise refuse it.
    t.Baixa = QDate(2027, 1, 20);
    LinhaCusto l;
    l.Empenho = QStringLiteral("503");
    l.ObjetoCusto = 100;
    EXPECT_FALSE(ChecaLinhaCusto(l, t, false));
    // The company's 40 is still configured, yet the message must quote 35, which shows that the
    // refusal comes from the commitment's own minimum.
    execAdmin("INSERT INTO kavro_fin.parametros_empenho VALUES (96001, 1, '503', 35)");
    const auto r = ChecaLinhaCusto(l, t, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Mensagem, QStringLiteral("O prazo de vencimento deve ser maior que 35 dias!"));
}

// An account that takes no cost object loses the line's; an empty history
// code leaves none.
TEST_F(CustoTituloPagarTest, ContaSemCentroDeCustoLimpaOObjeto)
{
    // CodigoHistorico is left unset on purpose, so the accepted line must end with a null history
    // id. The object 100 is set so that its removal can be seen.
    LinhaCusto l;
    l.Empenho = QStringLiteral("4.1.09");
    l.ObjetoCusto = 100;
    EXPECT_FALSE(ChecaLinhaCusto(l, tituloCusto(), true));
    EXPECT_TRUE(l.ObjetoCusto.isNull());
    EXPECT_TRUE(l.IdHistorico.isNull());
    EXPECT_EQ(LeContaContabil(QStringLiteral("4.1.01"), 1).PossuiObjetoCusto, 2);
    // ObjetoUnico is filled just when the account has a single object. With 100 and 101 both
    // linked there is nothing to pick, so it stays null.
    EXPECT_TRUE(LeContaContabil(QStringLiteral("4.1.01"), 1).ObjetoUnico.isNull());
    execAdmin("DELETE FROM kavro_fis.conta_contabil_objeto_custo WHERE codigo_conta_contabil = 1004"
              " AND codigo_objeto_custo = 101");
    // The account is read again after the deletion because the earlier results describe the
    // two-object state. Now PossuiObjetoCusto goes from 2 to 1 and the remaining object, 100, is
    // reported.
    const ContaContabil c = LeContaContabil(QStringLiteral("4.1.01"), 1);
    EXPECT_EQ(c.PossuiObjetoCusto, 1);
    EXPECT_EQ(c.ObjetoUnico.toInt(), 100);
    EXPECT_EQ(c.Conta + QStringLiteral(" - ") + c.Descricao, QStringLiteral("4.1.01 - Juros pagos"));
}

// An invoice booked on or after the date the system apportions invoices:
// amounts change, lines are neither added nor moved.
TEST_F(CustoTituloPagarTest, LinhasDeNotaSoMudamDeValor)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada, origem,"
              " valor_total) VALUES (96001, 1, DATE '2027-01-10', 'M', 1000)");
    TituloCusto t = tituloCusto();
    t.NotaEntrada = 96001;
    t.Origem = QStringLiteral("M");
    LinhaCusto l;
    l.Empenho = QStringLiteral("503");
    l.ObjetoCusto = 100;
    EXPECT_FALSE(CustoDaNotaEntrada(t)); // no date configured
    EXPECT_FALSE(ChecaLinhaCusto(l, t, false));
    // The configured date equals the invoice's entry date of 10 January, which pins the lower
    // limit as inclusive. Further down, moving it to 11 January leaves the same invoice outside
    // the rule.
    execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = DATE '2027-01-10'");
    EXPECT_TRUE(CustoDaNotaEntrada(t));
    const auto nova = ChecaLinhaCusto(l, t, false);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->Mensagem, QString::fromUtf8(MensagemCustoDaNota));
    // A stored line is compared with the commitment and object it was saved with. Both match here,
    // so the check accepts it, which leaves room for a new amount.
    l.Nova = false;
    l.EmpenhoArmazenado = QStringLiteral("503");
    l.ObjetoArmazenado = 100;
    EXPECT_FALSE(ChecaLinhaCusto(l, t, false));
    // The line now says object 100 but was stored with 101, which counts as moving it and is
    // refused.
    l.ObjetoArmazenado = 101;
    EXPECT_TRUE(ChecaLinhaCusto(l, t, false));
    execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = DATE '2027-01-11'");
    EXPECT_FALSE(CustoDaNotaEntrada(t));
}

// --- Totals and the rule ---------------------------------------------------------------------------

TEST_F(CustoTituloPagarTest, RateioComparadoComDuasCasasEAvisoDoQueFalta)
{
    // A difference of 0.004 disappears when both sides are rounded to two decimals, while 99.99
    // against 100.00 remains a cent apart and is reported.
    EXPECT_FALSE(ConfereRateio(100.0, 100.004));
    EXPECT_FALSE(ConfereRateio(1234.5, 1234.5));
    // The text is compared exactly, including the line break inside it and the Brazilian number
    // format with a comma for decimals and a point for thousands.
    EXPECT_EQ(ConfereRateio(100.0, 99.99).value_or(QString()),
              QStringLiteral("O total do rateio custo ( 99,99 ) não confere com o \r\nvalor do título ( 100,00 ) !"));
    EXPECT_EQ(ConfereRateio(1234.5, 0).value_or(QString()),
              QStringLiteral("O total do rateio custo ( 0,00 ) não confere com o \r\nvalor do título ( 1.234,50 ) !"));

    titulo(96000, "PC-TOTAL", 420.5);
    EXPECT_FALSE(ADistribuir(96000)); // no stored line: no totals
    // Without totals the warning falls back on the title's value passed as second argument, so the
    // full 420,5 is reported as still to be distributed.
    EXPECT_EQ(AvisoFaltaDistribuir(ADistribuir(96000), 420.5).value_or(QString()),
              QStringLiteral("Atenção! Faltam 420,5 a serem distribuídos na apuração dos custos!!!"));
    linha(96001, 96000, "500", "100", 300);
    // 420.5 less the stored 300 leaves 120.5. The -1 makes a missing result fail the comparison
    // instead of throwing.
    EXPECT_DOUBLE_EQ(ADistribuir(96000).value_or(-1), 120.5);
    EXPECT_DOUBLE_EQ(SomaCustosArmazenados(96000), 300);
    // The lines now add up to 500 for a title of 420.5, so the remainder is negative.
    linha(96002, 96000, "500", "101", 200);
    EXPECT_FALSE(AvisoFaltaDistribuir(ADistribuir(96000), 420.5)); // over-distributed: no warning

    execAdmin("UPDATE kavro_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 1 WHERE codigo_especie = 'DUP'");
    EXPECT_TRUE(RateioObrigatorio(QStringLiteral("DUP")));
    EXPECT_FALSE(RateioObrigatorio(QStringLiteral("TIT")));
    // The species table is outside limpa, so the rule has to be switched off here or later tests
    // would find the apportionment mandatory.
    execAdmin("UPDATE kavro_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 0");
}

// The invoice's lines are computed inside the caller's transaction: undone
// with it, nothing committed on the way.
TEST_F(CustoTituloPagarTest, RegeneracaoDaNotaDentroDaTransacaoDoChamador)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada, origem,"
              " valor_total) VALUES (96001, 1, DATE '2027-01-01', 'M', 900)");
    // The invoice is split 600 to 300, two thirds and one third, and the title's 100 should be
    // divided in the same proportion.
    execAdmin("INSERT INTO kavro_mat.nota_entrada_custo VALUES (96001, '500', 100, 600), (96001, '500', 101, 300)");
    titulo(96000, "PC-NOTA", 100, "sequencial_nota_entrada = 96001, origem = 'M'");
    linha(96001, 96000, "500", "100", 100);
    TituloCusto t = tituloCusto();
    t.NotaEntrada = 96001;
    EXPECT_FALSE(RegeneraCustoDaNota(t, true, true)); // no date configured
    execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = DATE '2027-01-01'");
    // With the date configured and both flags false the lines are due to be regenerated; setting
    // the first flag alone is enough to prevent it.
    EXPECT_TRUE(RegeneraCustoDaNota(t, false, false));
    EXPECT_FALSE(RegeneraCustoDaNota(t, true, false));
    // One day before the configured date is enough to rule the title out. Just the issue date
    // changes between this call and the accepted one, so that is the date being tested here.
    t.Emissao = QDate(2026, 12, 31);
    EXPECT_FALSE(RegeneraCustoDaNota(t, false, false));

    // Taken before the transaction starts, as the state the rollback has to bring back.
    const QString antes = linhas(96000);
    // The caller opens the transaction and GeraCustoDaNota must work inside it. If it committed on
    // its own, the rollback below would have nothing to undo and the final comparison would fail.
    db->StartTransaction();
    GeraCustoDaNota(96001, 96000, QDate(2027, 1, 31));
    // The title's 100 becomes 100 x 600 / 900 = 66.67 and 100 x 300 / 900 = 33.33, marked with
    // origin 'A'. The earlier line of 100 no longer appears, so the generated lines replace the
    // stored ones instead of adding to them.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_objeto_custo || '=' || valor || origem, ' ' ORDER BY"
                                   " codigo_objeto_custo) FROM kavro_fin.custo_titulo_pagar"
                                   " WHERE sequencial_titulo_pagar = 96000")),
              QStringLiteral("100=66.67A 101=33.33A"));
    db->Rollback();
    EXPECT_EQ(linhas(96000), antes);
}

// --- Instalments ------------------------------------------------------------------------------------

TEST_F(CustoTituloPagarTest, NumerosDasParcelas)
{
    struct Caso {
        const char *origem;
        int i;
        const char *numero;
    };
    // The results share one pattern: the text before the first dash or slash, a dash, the next
    // part plus i, then a slash and whatever is left. So "1-2-3-4" gives "1-3/3-4" and "NF/7/B"
    // gives "NF-8/B". A part that is not a number counts as 0 ("123-A" gives "123-1"), an empty
    // one as 1 ("123-" gives "123-2"), and with no separator the prefix is empty, hence "-124".
    const Caso casos[] = {
        {"123-1/3", 1, "123-2/3"}, {"123-1/3", 2, "123-3/3"}, {"123-1", 1, "123-2"}, {"123-1", 3, "123-4"},
        {"123-A", 1, "123-1"},     {"123-A", 2, "123-2"},     {"123", 1, "-124"},    {"123", 2, "-125"},
        {"123-", 1, "123-2"},      {"NF/7/B", 1, "NF-8/B"},   {"1-2-3-4", 1, "1-3/3-4"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NumeroParcela(QString::fromLatin1(c.origem), c.i), QString::fromLatin1(c.numero))
            << c.origem << " " << c.i;
}

TEST_F(CustoTituloPagarTest, MesesSomadosPeloServidor)
{
    struct Caso {
        QDate base;
        int meses;
        std::optional<int> dia;
        QDate esperado;
    };
    // The last day of a month stays the last day: 28 February plus one month is 31 March, where
    // plain PostgreSQL interval arithmetic would give 28 March. A fixed day replaces the base's
    // day and is cut to the month's length, so 10 January plus one month with day 31 gives 28
    // February, and with two months 31 March. The fixed day also wins over a month-end base, as 31
    // January with day 5 gives 5 February.
    const Caso casos[] = {
        {QDate(2027, 1, 31), 1, {}, QDate(2027, 2, 28)},  {QDate(2027, 1, 31), 2, {}, QDate(2027, 3, 31)},
        {QDate(2027, 1, 31), 3, {}, QDate(2027, 4, 30)},  {QDate(2028, 1, 31), 1, {}, QDate(2028, 2, 29)},
        {QDate(2027, 2, 28), 1, {}, QDate(2027, 3, 31)},  {QDate(2027, 1, 15), 1, {}, QDate(2027, 2, 15)},
        {QDate(2027, 1, 10), 1, 31, QDate(2027, 2, 28)},  {QDate(2027, 1, 10), 2, 31, QDate(2027, 3, 31)},
        {QDate(2027, 1, 31), 1, 5, QDate(2027, 2, 5)},    {QDate(2027, 11, 30), 2, {}, QDate(2028, 1, 31)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SomaMeses(c.base, c.meses, c.dia), c.esperado) << c.base.toString().toStdString() << "+" << c.meses;
}

TEST_F(CustoTituloPagarTest, ParcelasCopiamOTituloEAsLinhas)
{
    // The lines add up to 1000 for a title of 900 on purpose, so that the copy has an excess to
    // deal with.
    titulo(96000, "PC-1/4", 900);
    linha(96001, 96000, "500", "100", 600);
    linha(96002, 96000, "500", "101", 400);
    PedidoParcelas p;
    p.Origem = 96000;
    p.Quantidade = 3;
    p.Modo = ModoVencimento::ProjecaoDias;
    // Each due date is the base plus 30 days per instalment: 31 January gives 2 March, 1 April and
    // 1 May 2027.
    p.Base = QDate(2027, 1, 31);
    p.Prazo = 30;
    int rateios = 0;
    // Stands in for the caller's apportionment rule. Returning nothing lets the run go on, and the
    // counter shows it is asked once per instalment.
    p.Rateio = [&rateios]() -> std::optional<Recusa> {
        ++rateios;
        return std::nullopt;
    };
    const ResultadoParcelas r = GeraParcelas(p);
    EXPECT_FALSE(r.Parada);
    // ASSERT stops the test here if instalments are missing, because the keys in Criados are
    // indexed below.
    ASSERT_EQ(r.Criados.size(), 3);
    EXPECT_EQ(rateios, 3);
    // The original due date must equal the new due date, not the source title's, and numbering
    // continues from 1/4 to 2/4, 3/4 and 4/4.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero_titulo || ' ' || to_char(data_vencimento, 'DD/MM/YYYY')"
                                   " || ' ' || to_char(data_vencimento_original, 'DD/MM') || ' ' || valor || ' ' || origem"
                                   " || ' ' || codigo_fornecedor || ' ' || usuario_criacao, '; '"
                                   " ORDER BY sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar"
                                   " WHERE numero_titulo LIKE 'PC-%' AND sequencial_titulo_pagar <> 96000")),
              QStringLiteral("PC-2/4 02/03/2027 02/03 900.00 D 10 ANA; PC-3/4 01/04/2027 01/04 900.00 D 10 ANA; "
                             "PC-4/4 01/05/2027 01/05 900.00 D 10 ANA"));
    // The last line read takes the excess (1000 of lines for 900); no observation.
    EXPECT_EQ(linhas(r.Criados[0]), QStringLiteral("500:100=600.00/1 500:101=300.00/1"));

    // A shortfall goes to the last line too; a title that has lines keeps them.
    titulo(96010, "PC-ALVO", 1200);
    // The first line keeps its 600 and the last takes whatever is left of 1200, so the source's
    // 400 becomes 600.
    CopiaCustoTituloPagar(1200, 96010, 96000);
    EXPECT_EQ(linhas(96010), QStringLiteral("500:100=600.00/1 500:101=600.00/1"));
    // The target already has lines, so this call with another value must leave them exactly as
    // they are.
    CopiaCustoTituloPagar(50, 96010, 96000);
    EXPECT_EQ(linhas(96010), QStringLiteral("500:100=600.00/1 500:101=600.00/1"));
}

TEST_F(CustoTituloPagarTest, ParcelasDataFixaPrevisaoERestoDaNota)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada, origem,"
              " valor_total) VALUES (96001, 1, DATE '2027-01-01', 'M', 3000)");
    titulo(96000, "PC-1", 900, "sequencial_nota_entrada = 96001, origem = 'M'");
    PedidoParcelas p;
    p.Origem = 96000;
    p.Quantidade = 2;
    // With a fixed date the instalments all fall due on the base itself, 10 February, without any
    // monthly step.
    p.Modo = ModoVencimento::DataFixa;
    p.Base = QDate(2027, 2, 10);
    // The last instalment takes what the invoice's payables leave: 3000 - 900 - 900.
    auto r = GeraParcelas(p);
    ASSERT_EQ(r.Criados.size(), 2);
    // The query is kept as a template because the same columns are compared for the ordinary run
    // and for the forecast.
    const QString consulta = QStringLiteral("SELECT string_agg(numero_titulo || ' ' || data_vencimento || ' ' || valor"
                                            " || ' ' || origem || ' ' || codigo_empresa_local || ' ' || data_emissao,"
                                            " '; ' ORDER BY sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar"
                                            " WHERE sequencial_titulo_pagar IN (%1, %2)");
    EXPECT_EQ(valor(consulta.arg(r.Criados[0]).arg(r.Criados[1])),
              QStringLiteral("PC-2 2027-02-10 900.00 M 1 2027-01-01; PC-3 2027-02-10 1200.00 M 1 2027-01-01"));

    // A forecast needs its local company and issue date, and takes no remainder.
    execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE numero_titulo IN ('PC-2', 'PC-3')");
    // The instalments of the first run were deleted just before, since their numbers PC-2 and PC-3
    // would otherwise stop this run as repeated.
    p.Previsao = true;
    r = GeraParcelas(p);
    EXPECT_TRUE(r.Criados.isEmpty());
    // The local company is checked before the issue date, so with both missing this message comes
    // first. The trailing spaces are part of the text being compared.
    EXPECT_EQ(r.Parada ? r.Parada->Mensagem : QString(), QStringLiteral("É necessário informar a Empresa Local!  "));
    p.EmpresaLocal = 3;
    r = GeraParcelas(p);
    EXPECT_EQ(r.Parada ? r.Parada->Mensagem : QString(), QStringLiteral("É necessário informar data de Emissão!  "));
    p.Emissao = QDate(2027, 1, 20);
    r = GeraParcelas(p);
    ASSERT_EQ(r.Criados.size(), 2);
    // Both forecast instalments keep the source's 900, where the ordinary run gave the last one
    // 1200. Origin 'P', local company 3 and the issue date come from the request and not from the
    // source title.
    EXPECT_EQ(valor(consulta.arg(r.Criados[0]).arg(r.Criados[1])),
              QStringLiteral("PC-2 2027-02-10 900.00 P 3 2027-01-20; PC-3 2027-02-10 900.00 P 3 2027-01-20"));
}

// A number already used stops the run before anything is kept: the
// instalment made before it goes too (no title, no line); the apportionment
// rule stops it the same way.
TEST_F(CustoTituloPagarTest, NumeroRepetidoParaAGeracao)
{
    titulo(96000, "PC-1/3", 100);
    linha(96001, 96000, "500", "100", 100);
    // The run would create 2/3, 3/3 and 4/3, so the collision comes at the second instalment,
    // after the first has been made. That is what lets the test see whether the first is undone.
    titulo(96001, "PC-3/3", 50);
    const QString feitos = QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_pagar WHERE numero_titulo LIKE 'PC-%'");
    const QString linhasFeitas = QStringLiteral("SELECT count(*) FROM kavro_fin.custo_titulo_pagar");
    // This counts the whole table, which may hold lines of other titles, so it is compared with
    // its own earlier value and not with a fixed number.
    const QString linhasAntes = valor(linhasFeitas);
    PedidoParcelas p;
    p.Origem = 96000;
    p.Quantidade = 3;
    p.Modo = ModoVencimento::DiaFixo;
    p.Base = QDate(2027, 1, 31);
    ResultadoParcelas r = GeraParcelas(p);
    EXPECT_TRUE(r.Criados.isEmpty());
    ASSERT_TRUE(r.Parada);
    EXPECT_EQ(r.Parada->Mensagem, QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo "
                                                 "número, fornecedor, espécie e empresa!"));
    EXPECT_EQ(r.Parada->Tipo, MsgDlgType::Warning);
    // Just the source and the blocking title remain, so the instalment 2/3 made before the stop is
    // gone.
    EXPECT_EQ(valor(feitos), QStringLiteral("2"));
    EXPECT_EQ(valor(linhasFeitas), linhasAntes);
    // A stopped run must also close its transaction, or the next work on this connection would end
    // up inside it.
    EXPECT_FALSE(db->InTransaction());

    // Once the number is free the same run makes all three.
    execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 96001");
    r = GeraParcelas(p);
    EXPECT_FALSE(r.Parada);
    EXPECT_EQ(r.Criados.size(), 3);
    // The source title plus three new instalments.
    EXPECT_EQ(valor(feitos), QStringLiteral("4"));

    // The numbers 2/3 to 4/3 are now taken by the previous run, yet the expected message is the
    // callback's. This also fixes the order: the apportionment rule is asked before the number is
    // checked.
    p.Rateio = []() -> std::optional<Recusa> { return Recusa{QStringLiteral("rateio"), MsgDlgType::Error}; };
    r = GeraParcelas(p);
    EXPECT_TRUE(r.Criados.isEmpty());
    EXPECT_EQ(r.Parada ? r.Parada->Mensagem : QString(), QStringLiteral("rateio"));
}

} // namespace
