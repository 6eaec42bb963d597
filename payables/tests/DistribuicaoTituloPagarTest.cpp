// The tab "Distribuição Financeira" of the payable detail window and its cost
// line window: a title without stored lines, a line added, refused and
// deleted through the windows, and the invoice's lines regenerated inside the
// title's save (a save that fails leaves the lines as they were).
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/tests/DetalheTituloPagarTeste.h"

#include <gtest/gtest.h>

namespace {

using testsupport::execAdmin;

// Acts on the payable detail window as a user would and reads the result back from the database as
// text. Each test hands edita() a callback for the detail window and often a second for the
// windows it opens; both run while the window is shown, so what they see is copied to locals and
// checked after edita() returns. Cost lines are compared through linhas(), while messages and
// errors gather in the fixture's lists and must be cleared before a second showing in the same
// test. TearDown removes the lines of titles 5905 and 96100, along with the invoice and the
// trigger that one test adds.
QString S(const char *t) { return QString::fromUtf8(t); }

class DistribuicaoTituloPagarTest : public TituloPagarDetalheTest
{
protected:
    void TearDown() override
    {
        // Rows that carry another row's key go first: cost lines before their title, title 96100
        // before invoice 96101. Title 5905 is not created here, so only its lines are removed.
        execAdmin("DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar IN (5905, 96100)");
        execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 96100");
        execAdmin("DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 96101");
        execAdmin("DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 96101");
        execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = NULL");
        // Left in place, the trigger would go on refusing any update to 300 in later tests. One
        // test creates it, hence IF EXISTS; its function stays, which CREATE OR REPLACE allows
        // for.
        execAdmin("DROP TRIGGER IF EXISTS recusa_valor_300 ON kavro_fin.titulo_pagar");
        TituloPagarDetalheTest::TearDown();
    }

    TF_Titulo_Pagar_Detalhe_Custo *custo() const { return F_Titulo_Pagar_Detalhe_Custo; }

    // The cost line window driven as a user: commitment and cost object
    // typed, then "&Grava"; a refused save is cancelled.
    std::function<ModalResult(Form *)> digitaLinha(const char *empenho, int objeto)
    {
        // The callback runs after digitaLinha has returned, so it keeps copies of its arguments.
        // The pointer must stay valid until then, as the string literals passed here do.
        return [this, empenho, objeto](Form *w) {
            if (w != custo())
                return ModalResult::Cancel;
            // Both are read before anything is typed, so they show what the window itself proposes
            // for a new line.
            valorProposto = custo()->MainTable->FieldByName(S("VALOR")).AsString();
            aDistribuir = custo()->lblADistribuir->Caption();
            custo()->MainTable->FieldByName(S("CODIGO_EMPENHO")).SetAsString(S(empenho));
            custo()->MainTable->FieldByName(S("CODIGO_OBJETO_CUSTO")).SetAsInteger(objeto);
            custo()->B_Grava->Click();
            // A window still visible after "&Grava" has refused the line. Cancelling drops the
            // half-typed record before control goes back to the detail window.
            if (custo()->isVisible())
                custo()->Cancela();
            // The window has already been closed through its own commands, so no result is chosen
            // for it here.
            return ModalResult::None;
        };
    }

    QString linhas(int chave)
    {
        // Each line reads commitment:object=value plus origin, as in "503:100=300.00A", ordered by
        // cost object. A null origin adds nothing, and a title without lines gives an empty string
        // because string_agg over no rows is null. A null in another column would make that whole
        // entry null and drop it from the list.
        return valor(QStringLiteral("SELECT COALESCE(string_agg(codigo_empenho || ':' || codigo_objeto_custo || '='"
                                    " || valor || coalesce(origem, ''), ' ' ORDER BY codigo_objeto_custo), '')"
                                    " FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = %1")
                         .arg(chave));
    }

    // Set by the callback of digitaLinha at each showing; they stay empty if the cost line window
    // never opens.
    QString valorProposto, aDistribuir;
};

TEST_F(DistribuicaoTituloPagarTest, LinhaNovaTomaOValorDoTituloEExcluirAUltimaAvisa)
{
    QString distribuirAntes;
    edita(
        5905,
        [&] {
            distribuirAntes = detalhe()->lblADistribuir->Caption();
            // The cost line window opens inside this click: the modal hook passes it to `janela`,
            // which hands every window but the detail one to the digitaLinha callback.
            detalhe()->b_adiciona->Click();
        },
        digitaLinha("503", 100));
    EXPECT_EQ(distribuirAntes, S("2.500,00"));
    // The field gives the bare number, while the captions carry the separators: 2500 against
    // 2.500,00.
    EXPECT_EQ(valorProposto, S("2500"));
    EXPECT_EQ(aDistribuir, S("2.500,00"));
    EXPECT_EQ(linhas(5905), S("503:100=2500.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    // A refused line is not stored: the message of the check.
    novaLista();
    mensagens.clear();
    // Only the commitment differs from the accepted line, 502 instead of 503, so the refusal comes
    // from that check.
    edita(5905, [&] { detalhe()->b_adiciona->Click(); }, digitaLinha("502", 100));
    EXPECT_TRUE(mensagens.contains(S("Empenho Inexistente ou não permitido para o usuário!"))) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(linhas(5905), S("503:100=2500.00"));

    // Deleting the last line warns with the title's whole value.
    novaLista();
    mensagens.clear();
    // One answer is enough. The question takes the Yes; the warning after it takes none from the
    // list, whichever buttons it has.
    perguntas = {ModalResult::Yes};
    edita(5905, [&] { detalhe()->b_exclui->Click(); });
    EXPECT_EQ(linhas(5905), QString());
    // The whole list is compared, so the order counts and a further message would fail. With no
    // line left, 2500 less 0 is missing.
    EXPECT_EQ(mensagens, (QStringList{S("Deseja excluir registro?"),
                                      S("Atenção! Faltam 2500 a serem distribuídos na apuração dos custos!!!")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Without the right to change apportionments nothing opens.
TEST_F(DistribuicaoTituloPagarTest, SemPermissaoNadaAbre)
{
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 0 WHERE username = 'ANA'");
    bool abriu = false;
    // Any window other than the detail one sets the flag, not just the cost line window.
    edita(5905, [&] { detalhe()->b_adiciona->Click(); }, [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    });
    // The right is given back here because this class's TearDown does not touch the employee's
    // row.
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE username = 'ANA'");
    EXPECT_FALSE(abriu);
    EXPECT_EQ(mensagens, QStringList{S("Usuário não possui permissão para adicionar a Distribuição Financeira !")});
}

// The invoice's lines follow a new value inside the title's save: a save
// that fails at its commit leaves the stored lines as they were; a save
// that succeeds stores the new ones.
TEST_F(DistribuicaoTituloPagarTest, RegeneracaoDentroDoGravarDoTitulo)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada, origem,"
              " valor_total) VALUES (96101, 1, DATE '2026-12-01', 'M', 900)");
    // The invoice's 900 is split 600 and 300, two thirds and one third. The title starts with a
    // single line for its whole 100, so regenerated lines cannot be mistaken for the old one.
    execAdmin("INSERT INTO kavro_mat.nota_entrada_custo VALUES (96101, '503', 100, 600), (96101, '503', 101, 300)");
    execAdmin("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
              " codigo_fornecedor, numero_titulo, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
              " data_vencimento_original, data_vencimento, valor, situacao_aprovacao, sequencial_nota_entrada,"
              " usuario_criacao) VALUES (96100, 1, 1, 10, 'NF-96101/1', 'D', 6, 1, DATE '2026-12-05', DATE '2027-01-30',"
              " DATE '2027-01-30', 100, 'N', 96101, 'ANA')");
    execAdmin("INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
              " codigo_empenho, codigo_objeto_custo, valor) VALUES (96100, 96100, '503', 100, 100)");
    execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = DATE '2026-12-01'");
    // The database refuses the value 300 when the save commits.
    execAdmin("CREATE OR REPLACE FUNCTION kavro_fin.recusa_valor_300() RETURNS trigger LANGUAGE plpgsql AS $$"
              " BEGIN IF NEW.valor = 300 THEN RAISE EXCEPTION 'valor recusado'; END IF; RETURN NEW; END $$");
    // Deferred, the trigger fires at the commit, after the statements of the save have run. An
    // immediate one would stop the save at the title's UPDATE and prove nothing about lines
    // already rewritten in the same transaction.
    execAdmin("CREATE CONSTRAINT TRIGGER recusa_valor_300 AFTER UPDATE ON kavro_fin.titulo_pagar"
              " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION kavro_fin.recusa_valor_300()");

    const auto salvaCom = [&](double valor) {
        edita(96100, [&] {
            campo("VALOR").SetAsFloat(valor);
            detalhe()->B_Grava->Click();
            // After a failed save the window still holds the new value. It is cancelled here
            // because edita() closes the window on the understanding that nothing is left to save.
            if (detalhe()->isVisible())
                detalhe()->Cancela();
        });
    };
    salvaCom(300);
    EXPECT_FALSE(erros.isEmpty());
    // Line and title both still show 100: the rollback took them together.
    EXPECT_EQ(linhas(96100), S("503:100=100.00"));
    EXPECT_EQ(titulo(96100, "valor"), S("100.00"));

    erros.clear();
    novaLista();
    salvaCom(450);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(titulo(96100, "valor"), S("450.00"));
    // 450 x 600/900 = 300 and 450 x 300/900 = 150. The A is the origin stored with regenerated
    // lines; the line it replaced had none.
    EXPECT_EQ(linhas(96100), S("503:100=300.00A 503:101=150.00A"));
}

} // namespace

namespace {

// "G&erar Parcelas": two instalments 30 days apart, each with the title's
// lines; the window goes on with the last one. A number already used stops
// the run with the warning and the window stays on the title.
TEST_F(DistribuicaoTituloPagarTest, ParcelasPelaJanela)
{
    // The instalments get keys the test does not choose, so they are found and removed by number,
    // here and at the end.
    execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE numero_titulo LIKE 'PC-%'");
    execAdmin("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
              " codigo_fornecedor, numero_titulo, origem, sequencial_especie_titulo, codigo_indice, data_emissao,"
              " data_vencimento_original, data_vencimento, valor, situacao_aprovacao, usuario_criacao)"
              " VALUES (96100, 1, 1, 10, 'PC-1/2', 'D', 6, 1, DATE '2026-12-05', DATE '2027-01-31',"
              " DATE '2027-01-31', 250, 'N', 'ANA')");
    execAdmin("INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
              " codigo_empenho, codigo_objeto_custo, valor) VALUES (96100, 96100, '503', 100, 250)");
    const auto gera = [&](const char *quantidade) {
        return [this, quantidade](Form *w) {
            auto *d = F_GerarParcelasContasPagar;
            if (w != d)
                return ModalResult::Cancel;
            // These two are what the window offers on opening, before the test changes anything:
            // the third option and the title's own due date.
            EXPECT_EQ(d->AdrockRadioGroup1->ItemIndex(), 2);
            EXPECT_EQ(d->cxDateEdit1->Text(), S("31/01/2027"));
            d->Edit1->SetText(S(quantidade));
            // Replaces whatever answers were left, so the confirmation raised by the click gets
            // the Yes and any later question is cancelled.
            perguntas = {ModalResult::Yes};
            d->B_OK->Click();
            return ModalResult::OK;
        };
    };
    double chaveMostrada = 0;
    edita(96100, [&] {
        detalhe()->b_parcela->Click();
        // Read after the run and before edita() closes the window, to see which title it has moved
        // to.
        chaveMostrada = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    }, gera("2"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.contains(S("Parcelas geradas com sucesso !")));
    // The step is 30 days, not a month: 31/01 + 30 days is 02/03 and 30 more is 01/04. Each
    // instalment keeps the full 250, and only the first part of the number advances.
    EXPECT_EQ(valor(S("SELECT string_agg(numero_titulo || ' ' || data_vencimento || ' ' || valor, '; '"
                      " ORDER BY sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar"
                      " WHERE numero_titulo LIKE 'PC-%' AND sequencial_titulo_pagar <> 96100")),
              S("PC-2/2 2027-03-02 250.00; PC-3/2 2027-04-01 250.00"));
    // The key is held as a double; going through qint64 prints it in full, where QString::number
    // on a double would keep six significant digits.
    EXPECT_EQ(valor(S("SELECT sequencial_titulo_pagar FROM kavro_fin.titulo_pagar WHERE numero_titulo = 'PC-3/2'")),
              QString::number(qint64(chaveMostrada)));
    // The pattern also matches the source title PC-1/2, which is left out by its key. One line of
    // 250 for each of the two instalments makes 2.
    EXPECT_EQ(valor(S("SELECT COUNT(*) FROM kavro_fin.custo_titulo_pagar c JOIN kavro_fin.titulo_pagar t"
                      " ON t.sequencial_titulo_pagar = c.sequencial_titulo_pagar WHERE t.numero_titulo LIKE 'PC-_/2' AND t.sequencial_titulo_pagar <> 96100"
                      " AND c.valor = 250")),
              S("2"));

    novaLista();
    mensagens.clear();
    // The source is again PC-1/2, so its first instalment would be PC-2/2, which the run above has
    // stored.
    edita(96100, [&] {
        detalhe()->b_parcela->Click();
        chaveMostrada = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    }, gera("1"));
    EXPECT_EQ(chaveMostrada, 96100);
    EXPECT_TRUE(mensagens.contains(S("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                     "fornecedor, espécie e empresa!")))
        << mensagens.join(u'\n').toStdString();
    execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE numero_titulo LIKE 'PC-%'");
}

} // namespace

namespace {

// Unified chart: an apportionment table fills the lines after the question.
TEST_F(DistribuicaoTituloPagarTest, TabelaDeRateioComPlanoUnificado)
{
    execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 1");
    bool visivel = false;
    QString descricao;
    perguntas = {ModalResult::Yes};
    edita(5905, [&] {
        // Asked relative to the tab sheet, so the answer holds even when another tab is in front.
        visivel = detalhe()->PanelTabela->isVisibleTo(detalhe()->TabSheet2);
        detalhe()->Edit2->SetText(S("1"));
        // Setting the text moves no focus, so the exit handler that looks up the table's
        // description is called by hand.
        detalhe()->Edit2Exit(detalhe()->Edit2);
        descricao = detalhe()->lblTabela->Caption();
        detalhe()->SpeedButton5->Click();
    });
    // Put back here, since this class's TearDown does not reset this setting.
    execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 0");
    EXPECT_TRUE(visivel);
    EXPECT_EQ(descricao, S("Administração e manutenção"));
    EXPECT_TRUE(mensagens.contains(S("Deseja incluir a Distribuição Financeira com base na Tabela Administração e manutenção?")))
        << mensagens.join(u'\n').toStdString();
    // 1500 and 1000 share out the title's 2500 as 60 and 40 per cent. The T marks lines from a
    // table, as A marks those from an invoice.
    EXPECT_EQ(linhas(5905), S("500:100=1500.00T 500:101=1000.00T"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
