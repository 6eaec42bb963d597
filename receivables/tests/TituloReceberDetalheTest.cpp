// The receivable detail window: origin options, the field locks by case,
// the field rules (fine and late interest, commitment, the collecting
// account with its correspondent and a number used twice), saving in return
// mode, the refresh of a title changed on the server, instalments and the
// instruction dialogs.
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "receivables/TituloReceberDetalheRegras.h"
#include "receivables/TituloReceberDetalheSQL.h"
#include "receivables/U_GerarParcelasContasReceber.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "foundation/forms/U_Controles.h"
#include "platform/types/Exception.h"
#include "receivables/tests/ListaTituloReceberTest.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/WindowPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

using namespace TituloReceberDetalhe;

// Decodes the literal as UTF-8, so accented captions and messages compare with the window's text
// character by character. It takes a plain pointer, which lets the tables below keep their strings
// as const char * and convert them at the moment of the call.
QString S(const char *t) { return QString::fromUtf8(t); }

// --- Rules without the window --------------------------------------------------------------

TEST(TituloReceberDetalheRegras, OriginOptionsAndWhichANewTitleMayTake)
{
    // Labels and values are parallel lists: the position in one is the position in the other. With
    // the flag set, "Mensalidades" goes in before "Conversão", so "Conversão" moves from index 5
    // to 6 and its stored value O has to move with it.
    const OpcoesOrigem seis = Origens(false);
    const OpcoesOrigem sete = Origens(true);
    EXPECT_EQ(seis.Rotulos, (QStringList{S("Diversos"), S("Previsões"), S("Faturamento"), S("Contrato"),
                                         S("Adiantamento"), S("Conversão")}));
    ASSERT_EQ(sete.Rotulos.size(), 7);
    EXPECT_EQ(sete.Rotulos[5], S("Mensalidades"));
    EXPECT_EQ(sete.Rotulos[6], S("Conversão"));
    EXPECT_EQ(sete.Valores[6], S("O"));
    // The answer has one flag per option, in the order of the values passed in. The first two open
    // up when the title is new and its origin is D. A new title with origin F, or a stored title
    // with origin D, gets six false flags.
    EXPECT_EQ(OrigensHabilitadas(seis.Valores, true, S("D")),
              (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(OrigensHabilitadas(seis.Valores, true, S("F")), std::vector<bool>(6, false));
    EXPECT_EQ(OrigensHabilitadas(seis.Valores, false, S("D")), std::vector<bool>(6, false));
}

TEST(TituloReceberDetalheRegras, LocksByOriginStateAndRight)
{
    using G = Grupo;
    // Builds the state of one title and returns its locks. The last two arguments default to a
    // title that is not manual and has no approval state, so a row of the table names them only
    // where they decide the case.
    const auto caso = [](bool inserindo, const char *origem, bool direito, bool manual = false,
                         const char *situacao = "") {
        SituacaoTitulo s;
        s.Inserindo = inserindo;
        s.Origem = S(origem);
        s.AlterarTitulo = direito;
        s.Manual = manual;
        s.SituacaoAprovacao = S(situacao);
        return BloqueiosDoTitulo(s);
    };
    // The lock map need not name each group. A missing group is reported as -1, which keeps "leave
    // the control as it is" apart from 0, locked, and 1, open.
    const auto estado = [](const Bloqueios &b, G g) {
        const auto it = b.find(g);
        return it == b.end() ? -1 : int(it->second); // -1: keeps its state
    };
    // The rows come in pairs worth comparing. A contract title follows the user's right: open with
    // it, locked without it. An invoice locks number, customer, value and currency even with the
    // right, and a manual title that was sent (N) or refused (R) does too, while a pending one (P)
    // stays open.
    const struct {
        const char *nome;
        Bloqueios b;
        std::vector<std::pair<G, int>> esperado;
    } casos[] = {
        {"new", caso(true, "D", false),
         {{G::Cliente, 1}, {G::Valor, 1}, {G::Moeda, 1}, {G::Numero, 1}, {G::Datas, 1}, {G::Empresa, 1}}},
        {"invoice", caso(false, "F", true),
         {{G::Numero, 0}, {G::Cliente, 0}, {G::Valor, 0}, {G::Moeda, 0}, {G::Banco, 1}, {G::Empresa, 1},
          {G::Especie, -1}, {G::Multa, -1}}},
        {"forecast", caso(false, "P", false),
         {{G::Cliente, 0}, {G::Valor, 1}, {G::Numero, 1}, {G::Especie, 1}}},
        {"contract with right", caso(false, "T", true),
         {{G::Cliente, 1}, {G::Valor, 1}, {G::Moeda, 1}, {G::Especie, 1}}},
        {"contract without right", caso(false, "T", false),
         {{G::Cliente, 0}, {G::Valor, 0}, {G::Moeda, 0}, {G::Datas, 0}, {G::Especie, -1}}},
        {"manual pending", caso(false, "D", true, true, "P"), {{G::Cliente, 1}, {G::Valor, 1}}},
        {"manual sent, with right", caso(false, "D", true, true, "N"),
         {{G::Cliente, 0}, {G::Valor, 0}, {G::Moeda, 0}, {G::Numero, 0}, {G::Banco, 1}}},
        {"manual refused", caso(false, "D", true, true, "R"), {{G::Cliente, 0}, {G::Datas, 0}}},
    };
    // Just the groups listed in a row are checked, so a group added to the rules goes untested
    // until a row names it. The case name and the group number are printed because the loop has
    // one source line for the whole table.
    for (const auto &c : casos)
        for (const auto &[g, e] : c.esperado)
            EXPECT_EQ(estado(c.b, g), e) << c.nome << " group " << int(g);
    // Replication locks the company by itself. The title is neither marked as new nor given the
    // change right here, so the other fields keep the defaults of SituacaoTitulo.
    SituacaoTitulo replicado;
    replicado.Origem = S("T");
    replicado.Replicacao = true;
    EXPECT_EQ(estado(BloqueiosDoTitulo(replicado), G::Empresa), 0);
}

TEST(TituloReceberDetalheRegras, FineAndLateInterestFromTheSpeciesRates)
{
    const Currency mil = Currency::fromDouble(1000);
    // The two methods are chosen separately, the first for late interest and the second for the
    // fine, and the name is matched without regard to case. On 1000 with rates 2 and 10, METODO_C
    // gives interest of 2, the same number as the rate, and a fine of 100, ten percent of the
    // value.
    const MoraMulta c = CalculaMoraMulta(mil, 2, 10, S("METODO_C"), S("metodo_c"));
    EXPECT_EQ(c.MoraDiaria, Currency::fromDouble(2));
    EXPECT_EQ(c.Multa, Currency::fromDouble(100));
    // Another method, or an empty one, turns the results round: interest becomes 20, two percent
    // of 1000, and the fine becomes 10, the same number as its rate. Swapping the two branches in
    // either calculation would show here.
    const MoraMulta outro = CalculaMoraMulta(mil, 2, 10, S("METODO_A"), QString());
    EXPECT_EQ(outro.MoraDiaria, Currency::fromDouble(20));
    EXPECT_EQ(outro.Multa, Currency::fromDouble(10));
    // With both rates at zero the two results test false, even though the title has a value and
    // both methods are METODO_C.
    const MoraMulta nada = CalculaMoraMulta(mil, 0, 0, S("METODO_C"), S("METODO_C"));
    EXPECT_FALSE(nada.MoraDiaria);
    EXPECT_FALSE(nada.Multa);
}

TEST(TituloReceberDetalheRegras, TitleNumberSplitIntoPrefixAndCounter)
{
    // The counter is the first number for a new instalment, one above the number found: 123-1
    // gives 2. Without a separator the prefix is empty and the whole number counts on, 5000 to
    // 5001. A part that is not a number, as in NF12-A, starts at 1, while an empty part, as in
    // 88-, gives 2. The slash and the hyphen both split, whichever one is passed in: 9-4 with "/"
    // still gives prefix 9 and counter 5.
    const struct {
        const char *numero, *separador, *prefixo;
        qint64 contador;
    } casos[] = {
        {"123-1", "-", "123", 2}, {"5000", "-", "", 5001}, {"NF12-A", "-", "NF12", 1}, {"77/3-X", "-", "77", 4},
        {"88-", "-", "88", 2},    {"9/4", "/", "9", 5},     {"9-4", "/", "9", 5},
    };
    for (const auto &c : casos) {
        const NumeroDividido d = DivideNumero(S(c.numero), S(c.separador));
        EXPECT_EQ(d.Prefixo, S(c.prefixo)) << c.numero;
        EXPECT_EQ(PrimeiroContador(d.Parcela), c.contador) << c.numero;
    }
}

// --- With the database --------------------------------------------------------------------

TEST_F(TituloReceberDetalheTest, OpeningLocksTheFieldsByOriginStateAndTheUsersRight)
{
    using G = Grupo;
    struct Visto {
        bool cliente, valor, moeda, banco;
        int origensLivres;
    };
    // Opens a stored title and copies the lock state out while the window is on it; the
    // expectations run on the copy after mostra returns. The origin options are counted, not
    // named, since a stored title is expected to have none free.
    const auto olha = [&](double chave) {
        Visto v{};
        mostra(chave, [&] {
            v = {detalhe->GrupoLigado(G::Cliente), detalhe->GrupoLigado(G::Valor), detalhe->GrupoLigado(G::Moeda),
                 detalhe->GrupoLigado(G::Banco), 0};
            for (int i = 0; i < detalhe->AdrockDBRadioGroup1->Items().size(); ++i)
                v.origensLivres += detalhe->AdrockDBRadioGroup1->ItemEnabled(i) ? 1 : 0;
        });
        return v;
    };
    // 6454: a contract title. ANA has no ALTERAR_TITULO right, then has it.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_titulo = '0' WHERE username = 'ANA'");
    Visto v = olha(6454);
    EXPECT_FALSE(v.cliente);
    EXPECT_FALSE(v.valor);
    EXPECT_EQ(v.origensLivres, 0);
    // The right changes between two openings within one session. The second opening must see the
    // new value, so a right remembered from the first one would fail here.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_titulo = '1' WHERE username = 'ANA'");
    v = olha(6454);
    EXPECT_TRUE(v.cliente);
    EXPECT_TRUE(v.valor);
    EXPECT_TRUE(v.moeda);
    // With receipts the currency stays locked, whatever the right.
    testsupport::execAdmin("INSERT INTO kavro_fin.recebimento_titulo VALUES (630001, 6454, '2026-12-10', 100)");
    // One receipt is enough to hold the currency, while the value stays open under the same right.
    // This separates the receipt's lock from the one that depends on the right.
    v = olha(6454);
    EXPECT_TRUE(v.valor);
    EXPECT_FALSE(v.moeda);
    testsupport::execAdmin("DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_recebimento_titulo = 630001");
    // A manual title already sent for approval keeps its commercial fields.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'N' WHERE sequencial_titulo_receber = 6451");
    // ANA still has the change right at this point, so the locked customer and value come from the
    // approval state N alone. The bank group stays open, and returning the state to P opens the
    // customer again.
    v = olha(6451);
    EXPECT_FALSE(v.cliente);
    EXPECT_FALSE(v.valor);
    EXPECT_TRUE(v.banco);
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'P' WHERE sequencial_titulo_receber = 6451");
    v = olha(6451);
    EXPECT_TRUE(v.cliente);
    // Takes the right away again. The plain show test further down expects ANA to be without it
    // when it opens the contract title.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_titulo = '0' WHERE username = 'ANA'");

    // A new title offers "Diversos" and "Previsões" only.
    abre(-1);
    // Starts at -1, a count the loop cannot give, so a window that never opened is told apart from
    // one with no free option.
    int livres = -1;
    bool clienteNovo = false;
    // The hook is asked about each form about to be shown modally, so it first checks which form
    // it has. Returning Cancel ends the modal call, which is what lets the Click below come back.
    janela = [&](Form *f) {
        if (f == detalhe) {
            livres = 0;
            for (int i = 0; i < detalhe->AdrockDBRadioGroup1->Items().size(); ++i)
                livres += detalhe->AdrockDBRadioGroup1->ItemEnabled(i) ? 1 : 0;
            clienteNovo = detalhe->GrupoLigado(G::Cliente);
            EXPECT_TRUE(detalhe->AdrockDBRadioGroup1->ItemEnabled(0));
            EXPECT_TRUE(detalhe->AdrockDBRadioGroup1->ItemEnabled(1));
        }
        return ModalResult::Cancel;
    };
    lista->B_Novo->Click();
    // The hook holds references to locals of this test and must not outlive them, so it is cleared
    // as soon as the click returns.
    janela = nullptr;
    EXPECT_EQ(livres, 2);
    EXPECT_TRUE(clienteNovo);
    EXPECT_EQ(detalhe->PageControl1->count(), 12);
    EXPECT_EQ(detalhe->Caption(), S("Detalhes do Título a Receber"));
}

TEST_F(TituloReceberDetalheTest, ABoletoSpeciesGivesBankFineAndLateInterestAndTheCustomerIsItsOwnAssignor)
{
    // With both methods at METODO_C and the rates 2 and 10, the window has to reach the same
    // figures as the rule test above: 2 and 100 on a value of 1000.
    testsupport::execAdmin("INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco,"
                           " percentual_mora_diaria, multa) VALUES (630, 'Boleto Bradesco', 'CO', 237, 2, 10)"
                           " ON CONFLICT DO NOTHING;"
                           "UPDATE kavro.config_kavro SET calculo_mora = 'METODO_C', calculo_multa = 'METODO_C'");
    abre(-1);
    janela = [&](Form *f) {
        if (f != detalhe)
            return ModalResult::Cancel;
        EXPECT_EQ(detalhe->AdrockDBRadioGroup1->ItemIndex(), 0);
        // Writing the field from code does not leave the control, so the exit handler is called by
        // hand. It brings the bank code and name from the species and locks the bank group, since
        // the species now decides the bank.
        campo("ID_ESPECIE_COBRANCA").SetAsInteger(630);
        detalhe->EspecieCobrancaExit();
        EXPECT_EQ(campo("CODIGO_BANCO").AsInteger(), 237);
        EXPECT_EQ(campo("NOME_BANCO").AsString(), S("Banco Bradesco S.A."));
        EXPECT_FALSE(detalhe->GrupoLigado(Grupo::Banco));
        // The species comes first and the value second, because the amounts need both the rates
        // and the value. Once they are worked out, both groups are locked against typing.
        campo("VALOR").SetAsCurrency(Currency::fromDouble(1000));
        detalhe->ValorExit();
        EXPECT_EQ(campo("MORA_DIARIA").AsCurrency(), Currency::fromDouble(2));
        EXPECT_EQ(campo("MULTA").AsCurrency(), Currency::fromDouble(100));
        EXPECT_FALSE(detalhe->GrupoLigado(Grupo::Mora));
        EXPECT_FALSE(detalhe->GrupoLigado(Grupo::Multa));

        campo("CODIGO_CLIENTE").SetAsInteger(6451);
        // The assignor is emptied first, so the 6451 found in it afterwards can only have been put
        // there by ClienteExit, together with the company name.
        campo("CODIGO_CEDENTE").Clear();
        detalhe->ClienteExit();
        EXPECT_EQ(campo("CODIGO_CEDENTE").AsInteger(), 6451);
        EXPECT_EQ(campo("RAZAO_SOCIAL_CEDENTE").AsString(), S("Comercial Horizonte Ltda"));
        // Customer 6452 is inactive. The handler shows its message and then throws Abort, which
        // stops the exit from the field. The list is cleared just before, so exactly one message
        // is expected, including the space at its end.
        campo("CODIGO_CLIENTE").SetAsInteger(6452);
        mensagens.clear();
        EXPECT_THROW(detalhe->ClienteExit(), Abort);
        EXPECT_EQ(mensagens, QStringList{S("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o "
                                           "Cadastro de Entidades! ")});
        return ModalResult::Cancel;
    };
    lista->B_Novo->Click();
    janela = nullptr;
    // The configuration row is shared with the other tests, so the two methods go back to null.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_mora = NULL, calculo_multa = NULL");
}

TEST_F(TituloReceberDetalheTest, ANewTitleInDollarsTakesTheIssueDaysQuotationAndShowsTheForeignPanels)
{
    // The dollar (3) is quoted 5.4123 from 01/12 and 5.3987 from 15/12.
    abre(-1);
    QString cambio, hoje, convertido, legenda, semCotacao;
    bool paineis = false, paineisReais = true;
    janela = [&](Form *f) {
        if (f != detalhe)
            return ModalResult::Cancel;
        // Currency and issue date are set before ValorExit, because that handler looks up the
        // quotation by both. 10/12 falls between the two quotations, so the exchange value is the
        // one that began on 01/12, 5.4123.
        campo("CODIGO_INDICE").SetAsInteger(3);
        campo("DATA_EMISSAO").SetAsDateTime(DateTime::fromDate(2026, 12, 10));
        campo("VALOR").SetAsCurrency(Currency::fromDouble(100));
        detalhe->ValorExit();
        cambio = QString::number(campo("VALOR_CAMBIO").AsFloat(), 'f', 4);
        hoje = QString::number(campo("COTACAO_HOJE").AsFloat(), 'f', 4);
        convertido = QString::number(campo("VALOR_CONVERTIDO").AsFloat(), 'f', 2);
        // isHidden gives the panel's own state. isVisible would also be false when a parent, such
        // as a tab page not in front, is not showing, and would make this check depend on the
        // selected tab.
        paineis = !detalhe->pnlCotacao->isHidden() && !detalhe->pnlMoedaEstrangeira->isHidden();
        legenda = detalhe->lblMoedaEstrangeira->text();
        // Issued before the first quotation: no exchange value (0), and
        // today's quotation is the day before's.
        campo("DATA_EMISSAO").SetAsDateTime(DateTime::fromDate(2026, 11, 20));
        detalhe->ValorExit();
        semCotacao = QString::number(campo("VALOR_CAMBIO").AsFloat(), 'f', 4) + u'|' +
                     QString::number(campo("COTACAO_HOJE").AsFloat(), 'f', 4);
        // Going back to currency 1 in the same opening must take the foreign panels away again.
        // The test joins the two with "or", so a single panel left showing is enough to fail it.
        campo("CODIGO_INDICE").SetAsInteger(1);
        detalhe->ValorExit();
        paineisReais = !detalhe->pnlCotacao->isHidden() || !detalhe->pnlMoedaEstrangeira->isHidden();
        return ModalResult::Cancel;
    };
    lista->B_Novo->Click();
    janela = nullptr;
    EXPECT_EQ(cambio, S("5.4123"));
    EXPECT_EQ(hoje, S("5.4123"));
    // 100 times 5.3987 gives 539.87. The exchange value of the issue day would give 541.23, so
    // this figure tells which quotation was used.
    EXPECT_EQ(convertido, S("539.87")); // today's quotation
    EXPECT_TRUE(paineis);
    EXPECT_EQ(legenda, S("US$"));
    EXPECT_EQ(semCotacao, S("0.0000|5.3987"));
    EXPECT_FALSE(paineisReais);
}

TEST_F(TituloReceberDetalheTest, GravaSavesInOneTransactionAndCloses)
{
    abre(6452);
    // Starts as true, the opposite of what is expected, so the test also fails when the hook never
    // reaches the save button.
    bool aberta = true;
    janela = [&](Form *f) {
        if (f == detalhe) {
            campo("OBSERVACAO").SetAsString(S("Cobrar na visita"));
            detalhe->B_Grava->Click();
            aberta = detalhe->isVisible();
        }
        return ModalResult::Cancel;
    };
    mensagens.clear();
    lista->B_Altera->Click();
    janela = nullptr;
    EXPECT_FALSE(aberta);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(S("|")).toStdString();
    EXPECT_EQ(armazenado("observacao", 6452), S("Cobrar na visita"));
    // The stored text alone would not prove a finished save. The transaction must also be closed
    // and the cached updates emptied, or the next save from the list would send the same change
    // again.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_FALSE(q().UpdatesPending());
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET observacao = NULL WHERE sequencial_titulo_receber = 6452");
}

TEST_F(TituloReceberDetalheTest, GerarParcelasNeedsAValueAndWithoutInstalmentsStaysOnTheTitleThenReloadsTheList)
{
    abre(6457);
    double chaveDepois = 0;
    DataSetState estadoDepois = DataSetState::Browse;
    int gerou = 0;
    QStringList vistas;
    janela = [&](Form *f) {
        if (f == detalhe) {
            // The value is written to the field and not typed, so the edit is reloaded to show it
            // before each click.
            campo("VALOR").Clear();
            detalhe->DBEdit_Valor->Reload();
            mensagens.clear();
            detalhe->b_parcela->Click();
            // Copied before the second click, so the list holds just the refusal for the missing
            // value and nothing that a later step might add.
            vistas = mensagens;
            campo("VALOR").SetAsCurrency(Currency::fromDouble(990));
            detalhe->DBEdit_Valor->Reload();
            detalhe->b_parcela->Click(); // the generator is left without making anything
            chaveDepois = campo("CHAVE").AsFloat();
            estadoDepois = q().State();
            // The flag is 1 although the generator was left without making anything. Opening the
            // generator with a valid value is enough to make the list search again on closing.
            gerou = detalhe->gerou_parcela;
            detalhe->B_Sair->Click();
        }
        return ModalResult::Cancel;
    };
    // Ticked beforehand so that a change can be seen: the new search must clear this box, tick
    // CheckBox1 and set CHAVE to 0. With that key the list is no longer held to title 6457, hence
    // more than one row.
    lista->CheckBox2->SetChecked(true);
    lista->B_Altera->Click();
    janela = nullptr;
    EXPECT_EQ(vistas, QStringList{S("Valor deve ser digitado !")});
    EXPECT_EQ(chaveDepois, 6457);
    EXPECT_EQ(estadoDepois, DataSetState::Edit);
    EXPECT_EQ(gerou, 1);
    // Closing after "Gerar Parcelas" searches the list again: open titles of every company.
    EXPECT_TRUE(lista->CheckBox1->Checked());
    EXPECT_FALSE(lista->CheckBox2->Checked());
    EXPECT_EQ(q().ParamByName(S("CHAVE")).AsInteger(), 0);
    EXPECT_GT(q().RecordCount(), 1);
}

TEST_F(TituloReceberDetalheTest, UnderTheUnifiedChartTheLedgerAccountDecidesTheCostObject)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 1");
    // Starts as "?" so that a callback that never ran is told apart from a cleared cost object,
    // which is written as "<nulo>". That word also keeps a null field distinct from an empty
    // string.
    QString objeto, depois = S("?");
    bool escolhe = true, negociacao = false, caption = false;
    mostra(6451, [&] {
        // 3.5.01 has one cost object: it is filled and locked.
        objeto = campo("CODIGO_OBJETO_CUSTO").AsString();
        escolhe = detalhe->b_objeto_custo->isEnabled();
        caption = detalhe->lbl_Empenho && detalhe->lbl_Empenho->text() == S("Conta Contábil");
        negociacao = detalhe->PageControl1->isTabVisible(detalhe->PageControl1->indexOf(detalhe->TabSheet4));
        // 3.5.02 takes no cost object: it is cleared.
        campo("CODIGO_EMPENHO").SetAsString(S("3.5.02"));
        detalhe->verifica_conta_contabil(S("3.5.02"));
        depois = campo("CODIGO_OBJETO_CUSTO").IsNull() ? S("<nulo>") : campo("CODIGO_OBJETO_CUSTO").AsString();
    });
    // Switched back before the expectations, since the setting applies to the whole database and
    // the second opening below runs with the separate commitment chart.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 0");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(S("|")).toStdString();
    EXPECT_EQ(objeto, S("100"));
    EXPECT_FALSE(escolhe);
    EXPECT_TRUE(caption);
    EXPECT_EQ(depois, S("<nulo>"));
    EXPECT_TRUE(negociacao); // 6451 was negotiated in borderô 6451
    // The same window now shows a title without a borderô. The tab must be hidden again, so its
    // visibility has to be decided at each opening and not left over from 6451.
    mostra(6452, [&] {
        negociacao = detalhe->PageControl1->isTabVisible(detalhe->PageControl1->indexOf(detalhe->TabSheet4));
    });
    EXPECT_FALSE(negociacao);
}

TEST_F(TituloReceberDetalheTest, TheWindowShowsTheTitleWithItsNamesBesideTheCodes)
{
    QImage figura;
    QRect cliente, valor, vazio;
    mostra(6451, [&] {
        // The picture and the measurements are taken while the window is still open, because
        // finding a field in the picture needs the geometry of the live widget. The customer's
        // name is found by its object name, so renaming that widget breaks the lookup.
        figura = testsupport::windowPicture(detalhe, QStringLiteral(VALTRINO_TEST_OUT),
                                            QStringLiteral("TF_Titulo_Receber_Novo_Detalhe"));
        cliente = testsupport::inkInField(figura, detalhe,
                                          detalhe->findChild<QWidget *>(QStringLiteral("DBEdit_Cliente_Descricao")));
        valor = testsupport::inkInField(figura, detalhe, detalhe->DBEdit_Valor);
        vazio = testsupport::inkInField(figura, detalhe, detalhe->DBEdit_Emitente);
    });
    // The limits are loose because the width of text depends on the font. They tell a long name, a
    // short amount and an empty field apart without fixing exact pixels.
    EXPECT_GT(cliente.width(), 100); // "Comercial Horizonte Ltda"
    EXPECT_GT(valor.width(), 20);    // "1.500,00"
    EXPECT_LT(vazio.width(), 3);     // no issuer
}

TEST_F(TituloReceberDetalheTest, TheProfitAndLossIndexConvertsTheStoredOpenValue)
{
    // IPCA at 1.25 from the day before the due date; a later quote does not count.
    testsupport::execAdmin("INSERT INTO kavro_fin.cotacao_indice VALUES (2, DATE '2027-01-14', 1.25),"
                           " (2, DATE '2027-01-16', 9) ON CONFLICT DO NOTHING");
    // The expected figure comes from the same database function that gives the open value: 1500
    // times 1.25 is 1875.00. The literal checked at the end keeps the test from passing when both
    // sides are zero. The later quotation of 9 would give 13500.00.
    const QString esperado = QString::number(valor(S("SELECT kavro_fin.pkg_titulo_receber__valor_aberto(6451)")).toDouble() * 1.25,
                                             'f', 2);
    QString calculado;
    mostra(6451, [&] {
        campo("CODIGO_INDICE_LUCRO_PERDA").SetAsInteger(2);
        detalhe->IndiceLucroPerdaExit();
        calculado = QString::number(campo("VALOR_LUCRO_PERDA").AsCurrency().toDouble(), 'f', 2);
    });
    // Deletes by index and by the two dates, so other quotations of index 2 stay in place.
    testsupport::execAdmin("DELETE FROM kavro_fin.cotacao_indice WHERE codigo_indice = 2 AND data IN"
                           " (DATE '2027-01-14', DATE '2027-01-16')");
    EXPECT_EQ(calculado, esperado);
    EXPECT_EQ(esperado, S("1875.00"));
}

TEST_F(TituloReceberDetalheTest, APlainShowKeepsTheRowInBrowseAndLocksAsForAChange)
{
    abre(6454);
    // Both locals start with the opposite of the expected result, so a window that was not shown
    // fails the test.
    DataSetState estado = DataSetState::Insert;
    bool cliente = true;
    janela = [&](Form *f) {
        if (f == detalhe) {
            estado = q().State();
            cliente = detalhe->GrupoLigado(Grupo::Cliente);
        }
        return ModalResult::Cancel;
    };
    // A plain show goes through ConsultaRegistro and not through the list's change button. The row
    // must stay in browse with nothing pending, yet the locks are worked out just as they are for
    // a change.
    detalhe->ConsultaRegistro(&q());
    janela = nullptr;
    EXPECT_EQ(estado, DataSetState::Browse);
    EXPECT_FALSE(cliente); // a contract title, ANA without the change right
    EXPECT_FALSE(q().UpdatesPending());
}

TEST_F(TituloReceberDetalheTest, CommitmentChecksRefuseWithTheirMessages)
{
    // The last argument says whether the unified chart is in use and picks the wording, "Empenho"
    // or "Conta Contábil", for the same refusal.
    EXPECT_EQ(ChecaEmpenho(S("999.999"), Variant(1), false), S("Empenho Desativado!!"));
    EXPECT_EQ(ChecaEmpenho(S("999.999"), Variant(1), true), S("Conta Contábil Desativada!!"));
    EXPECT_EQ(ChecaEmpenho(S("501"), Variant(1), false), S("Empenho Desativado!!"));
    EXPECT_EQ(ChecaEmpenho(S("502"), Variant(1), false), S("Empenho não ativado para Financeiro!!"));
    // An account that is not at the lowest level takes no entries, and the message names it. An
    // accepted code returns an empty result, as 3.5.01 does in both modes.
    EXPECT_EQ(ChecaEmpenho(S("3.5.90"), Variant(1), true),
              S("Não pode haver lançamentos para conta 3.5.90 porque ela não é do Ultimo Nível"));
    EXPECT_FALSE(ChecaEmpenho(S("3.5.01"), Variant(1), true));
    EXPECT_FALSE(ChecaEmpenho(S("3.5.01"), Variant(1), false));
}

TEST_F(TituloReceberDetalheTest, AnAccountOfACorrespondentBankMovesTheTitleOnceAndASecondCheckKeepsIt)
{
    abre(6451);
    q().Edit();
    campo("CODIGO_BANCO").SetAsInteger(630);
    campo("SEQUENCIAL_CONTA_CORRENTE").SetAsInteger(6301);
    campo("NUMERO_CONTA").SetAsString(S("63010"));
    EstadoConta e;
    // Account 6301 of bank 630 works through a correspondent. The check moves the title to account
    // 6302 of bank 237 and keeps the typed account in the correspondent fields. An empty result
    // means there was no refusal.
    ASSERT_FALSE(ValidaContaCorrente(q(), e));
    // Joins the nine fields the move touches into one string, so a second check that alters a
    // single one of them shows up in one comparison.
    const auto fotografia = [&] {
        QStringList r;
        for (const char *c : {"SEQUENCIAL_CONTA_CORRENTE", "CODIGO_BANCO", "NUMERO_CONTA", "NOME_CONTA_CORRENTE",
                              "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES",
                              "NOME_BANCO_CORRESPONDENTE", "NOME_CONTA_CORRES"})
            r << campo(c).AsString();
        return r.join(QLatin1Char('|'));
    };
    const QString movido = fotografia();
    EXPECT_EQ(movido, S("6302|237|63020|BRADESCO VALE|6301|630|63010|Cooperativa de Crédito Vale|VALE COBRANCA"));
    EXPECT_EQ(e.old_conta.toInt(), 6302);
    EXPECT_EQ(e.old_banco.toInt(), 237);
    // The state object now remembers 6302 and 237, the account after the move. Were the check to
    // take the moved account as a new entry, the correspondent fields would lose the account that
    // was typed.
    ASSERT_FALSE(ValidaContaCorrente(q(), e));
    EXPECT_EQ(fotografia(), movido);
    // Checked again by a window that did not see the first check.
    EstadoConta novo;
    ASSERT_FALSE(ValidaContaCorrente(q(), novo));
    EXPECT_EQ(fotografia(), movido);

    // An account of another bank is refused and its key cleared.
    campo("CODIGO_BANCO").SetAsInteger(237);
    campo("SEQUENCIAL_CONTA_CORRENTE").SetAsInteger(6301);
    const std::optional<Recusa> r = ValidaContaCorrente(q(), novo);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Mensagem, S("Conta corrente inválida ou não pertence ao banco informado!"));
    EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
    EXPECT_TRUE(novo.PesquisarConta);
    q().Cancel();
}

TEST_F(TituloReceberDetalheTest, AnAccountNumberUsedTwiceInTheBankIsPickedOrCleared)
{
    abre(6451);
    // The handlers are called here without opening the window through the list, so the table it
    // works on is set by hand.
    detalhe->MainTable = &q();
    // Plays a clerk typing an account number: bank and number filled, the key empty and the search
    // requested. The row goes into edit only from browse, because the second call finds it still
    // being edited. The given answer is used for the search window, and other forms are cancelled.
    const auto digita = [&](const std::function<ModalResult()> &escolha) {
        if (q().State() == DataSetState::Browse)
            q().Edit();
        campo("CODIGO_BANCO").SetAsInteger(237);
        campo("NUMERO_CONTA").SetAsString(S("63030"));
        campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
        detalhe->PesquisarConta = true;
        mensagens.clear();
        janela = [&](Form *f) { return f == TF_PesquisaGlobal ? escolha() : ModalResult::Cancel; };
        detalhe->ContaExit();
        janela = nullptr;
    };
    int linhas = 0;
    digita([&] {
        linhas = TF_PesquisaGlobal->Query->RecordCount();
        // The row the search stands on when it closes with OK is the one taken, so the test moves
        // to 6304 before answering.
        EXPECT_TRUE(TF_PesquisaGlobal->Query->Locate(S("ID"), Variant(6304)));
        return ModalResult::OK;
    });
    EXPECT_GE(linhas, 2); // the accounts of the bank by name; the clerk picks one
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(S("Existem várias contas correntes com o número informado..")));
    EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 6304);
    EXPECT_EQ(campo("NOME_CONTA_CORRENTE").AsString(), S("BRADESCO AVENIDA"));
    // After a pick the request is switched off, so leaving the field again does not ask a second
    // time.
    EXPECT_FALSE(detalhe->PesquisarConta);

    // Cancelling leaves the number ambiguous. Key, number and name are emptied together, so the
    // title never keeps a number without the account it stands for.
    digita([] { return ModalResult::Cancel; });
    EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
    EXPECT_TRUE(campo("NUMERO_CONTA").IsNull());
    EXPECT_TRUE(campo("NOME_CONTA_CORRENTE").IsNull());

    // A number used once is taken at once.
    q().Edit();
    campo("NUMERO_CONTA").SetAsString(S("63020"));
    detalhe->PesquisarConta = true;
    detalhe->ContaExit();
    EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 6302);
    q().Cancel();
}

TEST_F(TituloReceberDetalheTest, ReturnModeSavesWithoutQuestions)
{
    TDevolucaoTituloReceber assistente;
    // Return mode is read through the global assistant, so the flag and the pointer are set before
    // the window opens. With them in place the save must store the note and close without a single
    // message.
    assistente.titulo_devolucao = true;
    AssistenteDevolucaoTituloReceber = &assistente;
    abre(6452);
    janela = [&](Form *f) {
        if (f == detalhe) {
            campo("OBSERVACAO").SetAsString(S("Devolução parcial"));
            detalhe->B_Grava->Click();
            EXPECT_FALSE(detalhe->isVisible());
        }
        return ModalResult::Cancel;
    };
    mensagens.clear();
    lista->B_Altera->Click();
    janela = nullptr;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(S("|")).toStdString();
    EXPECT_EQ(armazenado("observacao", 6452), S("Devolução parcial"));
    EXPECT_FALSE(db->InTransaction());
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET observacao = NULL WHERE sequencial_titulo_receber = 6452");
}

TEST_F(TituloReceberDetalheTest, ARefreshShowsTheServersValuesAsUnchangedAndKeepsTheUpdateStatements)
{
    abre(6457);
    detalhe->MainTable = &q();
    // Kept for the comparison after the refresh, which must leave the list's own update statement
    // as it was. A changed text would spoil later saves from the list.
    const QString modifica = lista->Upd_Titulo_Receber.ModifySQL.Text();
    // The row is put in edit before the server changes it, so the refresh meets a row that already
    // holds the old values, as it does when an instruction alters a title open on the screen.
    q().Edit();
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET data_vencimento = DATE '2027-02-22', valor = 1990"
                           " WHERE sequencial_titulo_receber = 6457");
    detalhe->RecarregaTituloReceber();
    EXPECT_EQ(q().State(), DataSetState::Edit);
    EXPECT_EQ(campo("DATA_VENCIMENTO").AsDateTime().date(), DateTime::fromDate(2027, 2, 22));
    EXPECT_EQ(campo("VALOR").AsCurrency(), Currency::fromDouble(1990));
    // The values read again must count as the original ones. If they counted as the clerk's
    // changes, closing the window would report an altered title and a save would write them back.
    EXPECT_FALSE(VerificaRegistroAlterado(&q()));
    EXPECT_FALSE(q().UpdatesPending());
    EXPECT_EQ(lista->Upd_Titulo_Receber.ModifySQL.Text(), modifica);
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro.clausula_in WHERE chave = 43")), S("0"));
    // A later save writes the re-read values plus the clerk's change.
    campo("OBSERVACAO").SetAsString(S("Depois da instrução"));
    // Post puts the row in the cache, ApplyUpdates sends it and CommitUpdates empties the cache,
    // in that order. The due date must still be 22/02/2027 afterwards, so the save did not bring
    // back the 20/01 the row held before the refresh.
    q().Post();
    q().ApplyUpdates();
    q().CommitUpdates();
    EXPECT_EQ(armazenado("data_vencimento", 6457), S("2027-02-22"));
    EXPECT_EQ(armazenado("observacao", 6457), S("Depois da instrução"));
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET data_vencimento = DATE '2027-01-20', valor = 990,"
                           " observacao = NULL WHERE sequencial_titulo_receber = 6457");

    // A new row never saved: nothing is read, the row stays in insert.
    q().Insert();
    detalhe->RecarregaTituloReceber();
    EXPECT_EQ(q().State(), DataSetState::Insert);
    q().Cancel();
}

// The instalments of a settled title numbered 123-1, due 10/01/2027.
class ParcelasTest : public TituloReceberDetalheTest
{
protected:
    // The three sources are settled and carry a user, a bank number and a borderô, so the tests
    // can see that new instalments take none of these. They are keyed 630101 to 630103 and
    // numbered 123-1, 5000 and NF12-A, one for each way of counting on.
    void SetUp() override
    {
        TituloReceberDetalheTest::SetUp();
        testsupport::execAdmin(R"(DELETE FROM kavro.clausula_in_linhas WHERE chave = 33;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, origem, manual, codigo_empenho, codigo_indice, data_emissao,
    data_vencimento_original, data_vencimento, valor, data_baixa, valor_recebido, usuario_baixa, numero_titulo_banco,
    sequencial_bordero, situacao_aprovacao)
SELECT 630100 + n, 1, 1, 6451, CASE n WHEN 1 THEN '123-1' WHEN 2 THEN '5000' ELSE 'NF12-A' END, 1, 'T', 0, '3.5.01', 1,
       DATE '2026-12-01', DATE '2027-01-10', DATE '2027-01-10', 400, DATE '2026-12-15', 400, 'BRUNO', '0000630', 6451, 'A'
  FROM generate_series(1, 3) n
ON CONFLICT DO NOTHING)");
    }
    // Removes the sources and the instalments numbered from 123 before the base class takes down
    // what it set up.
    void TearDown() override
    {
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 630101 AND 630103"
                               " OR numero_titulo LIKE '123-0%' OR numero_titulo LIKE '-%'");
        TituloReceberDetalheTest::TearDown();
    }

    // The instalments made from a source: number, due date, write-off date,
    // received, user, bank number, borderô.
    QStringList parcelas()
    {
        Query r(*db);
        r.SQL.SetText(S(R"(SELECT numero_titulo || ' ' || to_char(data_vencimento, 'DD/MM/YYYY') || ' ' ||
       to_char(data_vencimento_original, 'DD/MM/YYYY') || ' ' || COALESCE(data_baixa::text, '-') || ' ' ||
       COALESCE(valor_recebido, 0) || ' ' || COALESCE(usuario_baixa, '-') || ' ' || COALESCE(numero_titulo_banco, '-') ||
       ' ' || COALESCE(sequencial_bordero::text, '-') || ' ' || valor
  FROM kavro_fin.titulo_receber
 WHERE sequencial_titulo_receber IN (SELECT numero FROM kavro.clausula_in WHERE chave = 33)
 ORDER BY sequencial_titulo_receber)"));
        r.Open();
        QStringList l;
        for (r.First(); !r.Eof(); r.Next())
            l << r.Fields(0).AsString();
        return l;
    }
};

TEST_F(ParcelasTest, ProjectedAndFixedInstalmentsStartOpenAndStopAtAUsedNumber)
{
    // Each due date lies 30 days after the one before: 10/01 gives 09/02, and 09/02 gives 11/03,
    // as February 2027 has 28 days. The source 123-1 counts on to 2 and 3, written with three
    // digits.
    PedidoParcelas p;
    p.Origem = 630101;
    p.Quantidade = 2;
    p.Projecao = true;
    p.Prazo = 30;
    ResultadoParcelas r = GeraParcelas(p);
    EXPECT_FALSE(r.Duplicado);
    EXPECT_EQ(r.UltimoNumero, S("123-003"));
    EXPECT_GT(r.UltimoSequencial, 0);
    EXPECT_EQ(parcelas(), (QStringList{S("123-002 09/02/2027 09/02/2027 - 0.00 - - - 400.00"),
                                       S("123-003 11/03/2027 11/03/2027 - 0.00 - - - 400.00")}));
    // The source keeps its value and settlement.
    EXPECT_EQ(armazenado("valor", 630101), S("400.00"));
    EXPECT_EQ(armazenado("data_baixa", 630101), S("2026-12-15"));

    // The same again: the first number is taken; nothing more is made.
    r = GeraParcelas(p);
    ASSERT_TRUE(r.Duplicado);
    EXPECT_EQ(*r.Duplicado, S("Operação não permitida! Já existe um título a receber com este mesmo número, cliente, "
                              "data emissão, espécie e empresa!"));
    // A refused run reports no last key, so a caller must look at Duplicado before using
    // UltimoSequencial.
    EXPECT_EQ(r.UltimoSequencial, 0);
    EXPECT_EQ(parcelas().size(), 2);

    // "Fixo": one date for all, consecutive numbers; the counters of 5000 and NF12-A.
    p.Projecao = false;
    p.Quantidade = 3;
    p.Origem = 630103;
    r = GeraParcelas(p);
    // The first two rows still belong to the projected run, so the comparison starts after them.
    // NF12-A has no number to count on, hence 001 to 003, each due on the source's own date.
    EXPECT_EQ(parcelas().mid(2), (QStringList{S("NF12-001 10/01/2027 10/01/2027 - 0.00 - - - 400.00"),
                                              S("NF12-002 10/01/2027 10/01/2027 - 0.00 - - - 400.00"),
                                              S("NF12-003 10/01/2027 10/01/2027 - 0.00 - - - 400.00")}));
    p.Quantidade = 1;
    p.Origem = 630102;
    r = GeraParcelas(p);
    // 5000 has no prefix: the new title is numbered by the counter 5001 alone, not cut to the format.
    EXPECT_EQ(r.UltimoNumero, S("5001"));
    p.Quantidade = 0;
    r = GeraParcelas(p);
    EXPECT_EQ(r.UltimoSequencial, 0);
    // Two projected, three fixed and one from 5000 make six; the run with quantity zero adds none.
    EXPECT_EQ(parcelas().size(), 6);
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_receber WHERE numero_titulo LIKE 'NF12-0%'");
}

// Another clerk stores the first instalment after this clerk's duplicate
// check and before its insert: the database keeps the instalment once, and
// this clerk reads the same duplicate stop, with nothing written.
TEST_F(ParcelasTest, AnInstalmentStoredByAnotherClerkAfterTheCheckEndsWithTheDuplicateStop)
{
    testsupport::SessaoParalela outro;
    outro.exec(S("BEGIN"));
    // Uses the generator's own insert statement, so both clerks write the same kind of row. The
    // key 630199 is given by hand, which lets the last check tell whose instalment remained.
    outro.exec(QString::fromUtf8(TituloReceberDetalheSQL::InsereParcela),
               {{"novo", "630199"}, {"origem", "630101"}, {"vencimento", "2027-02-09"}, {"numero", "123-002"}});
    // Still uncommitted while this clerk checks: the check sees nothing, the
    // insert waits for the other clerk, who commits a moment later.
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outro.exec(S("COMMIT"));
    });
    PedidoParcelas p;
    p.Origem = 630101;
    p.Quantidade = 2;
    p.Projecao = true;
    p.Prazo = 30;
    const ResultadoParcelas r = GeraParcelas(p);
    // Joined before the first ASSERT, which leaves the test on failure: destroying a thread that
    // was not joined ends the whole program.
    confirma.join();
    ASSERT_TRUE(r.Duplicado);
    EXPECT_EQ(*r.Duplicado, S("Operação não permitida! Já existe um título a receber com este mesmo número, cliente, "
                              "data emissão, espécie e empresa!"));
    EXPECT_EQ(r.UltimoSequencial, 0);
    EXPECT_FALSE(db->InTransaction());
    // The search covers every number beginning with 123-0, so it also proves that the second
    // instalment, 123-003, was not stored.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber::text, ',') FROM kavro_fin.titulo_receber "
                    "WHERE numero_titulo LIKE '123-0%'"),
              S("630199"));
}

// Two clerks generate the instalments of one title at the same moment: the
// instalment is stored once, the other clerk is stopped.
TEST_F(ParcelasTest, TwoClerksGeneratingOneInstalmentStoreItOnce)
{
    // GeraParcelas' statements for one instalment, from its duplicate check.
    const auto gera = [](testsupport::SessaoParalela &s) {
        const QMap<QString, QString> numero{{"origem", "630101"}, {"numero", "123-002"}};
        if (s.valor(QString::fromUtf8(TituloReceberDetalheSQL::NumeroDuplicado), numero).toInt() > 0)
            return false;
        const QString novo = s.valor(S("SELECT nextval('kavro_fin.sq_titulo_receber')"));
        s.exec(S("BEGIN"));
        s.exec(QString::fromUtf8(TituloReceberDetalheSQL::InsereParcela),
               {{"novo", novo}, {"origem", "630101"}, {"vencimento", "2027-02-09"}, {"numero", "123-002"}});
        s.exec(S("COMMIT"));
        return true;
    };
    // Which clerk wins, and whether the loser is stopped by the check or by the index, changes
    // from run to run. Twenty rounds give both paths a chance, and each starts without the number
    // and with two fresh sessions.
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_receber WHERE numero_titulo = '123-002'");
        testsupport::SessaoParalela a, b;
        bool gravouA = false, gravouB = false;
        const QStringList erros = testsupport::AoMesmoTempo([&] { gravouA = gera(a); }, [&] { gravouB = gera(b); });
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE numero_titulo = '123-002'"), S("1"));
        // A clerk counts as the winner only with a commit and no error, and the sum must be one.
        // Both at 1 would mean a double store, both at 0 that the instalment was lost.
        EXPECT_EQ(int(gravouA && erros[0].isEmpty()) + int(gravouB && erros[1].isEmpty()), 1);
        for (const QString &e : erros)
            EXPECT_TRUE(e.isEmpty() || e.contains(S("titulo_receber_numero_unico"))) << e.toStdString();
        if (HasFailure())
            break;
    }
}

TEST_F(ParcelasTest, TheGeneratorWindowAsksThenReportsAndZeroMakesNothing)
{
    abre(630101);
    TF_GerarParcelasContasReceber *g = detalhe->F_Parcelas;
    // Prepara fills the labels in Brazilian format and sets the starting answers: one instalment
    // and the second option of the group.
    g->Prepara(630101, DateTime::fromDate(2027, 1, 10), Currency::fromDouble(400));
    EXPECT_EQ(g->Label3->Caption(), S("10/01/2027"));
    EXPECT_EQ(g->Label7->Caption(), S("400,00"));
    EXPECT_EQ(g->Edit1->Text(), S("1"));
    EXPECT_EQ(g->AdrockRadioGroup1->ItemIndex(), 1);
    g->Edit1->SetText(S("0"));
    QStringList vistas;
    {
        // Answers Yes to the question beginning with "Confirma" and OK to the rest, noting each
        // text in order. The hook ends with its block, so the next block can put in one with
        // another answer.
        ScopedModalHook sim([&](ModalRequest &r) {
            vistas << r.text;
            return r.kind == ModalRequest::Kind::Message && r.text.startsWith(S("Confirma")) ? ModalResult::Yes
                                                                                             : ModalResult::OK;
        });
        g->B_OKClick(g->B_OK);
    }
    EXPECT_EQ(vistas, (QStringList{S("Confirma a criação das parcelas?"), S("Parcelas geradas com sucesso !")}));
    EXPECT_EQ(g->v_new_sequencial, 0);
    EXPECT_TRUE(parcelas().isEmpty());
    // Answered No: nothing is made and nothing more shown.
    g->Edit1->SetText(S("2"));
    vistas.clear();
    {
        ScopedModalHook nao([&](ModalRequest &r) {
            vistas << r.text;
            return ModalResult::No;
        });
        g->B_OKClick(g->B_OK);
    }
    EXPECT_EQ(vistas.size(), 1);
    EXPECT_TRUE(parcelas().isEmpty());
    // "Parcelas" left empty is asked for.
    g->Edit1->SetText(QString());
    mensagens.clear();
    g->Edit1Exit(g->Edit1);
    EXPECT_EQ(mensagens, QStringList{S("Digite a quantidade de parcelas !")});
}

// --- Instruction dialogs ---------------------------------------------------------------------

TEST_F(TituloReceberDetalheTest, ComplementChecksByKind)
{
    // Kind N refuses negatives but takes zero, and text that is no number throws instead of
    // returning a message. Kind D checks the calendar, so 31/02/2027 is refused and 28/02/2027
    // passes. Kind C takes the text as it is.
    EXPECT_EQ(ChecaComplemento(S("N"), S("-5")), S("Não são permitidos valores negativos!"));
    EXPECT_FALSE(ChecaComplemento(S("N"), S("0")));
    EXPECT_THROW(ChecaComplemento(S("N"), S("cinco")), EConvertError);
    EXPECT_EQ(ChecaComplemento(S("D"), S("31/02/2027")), S("Data inválida. Por favor, verifique!"));
    EXPECT_FALSE(ChecaComplemento(S("D"), S("28/02/2027")));
    EXPECT_FALSE(ChecaComplemento(S("C"), S("qualquer texto")));

    // The dialog stays open on a refusal and answers OK otherwise.
    Query linha(*db);
    // One row of typed nulls stands in for an instruction line. With cached updates the edits stay
    // in the dataset and no table is written.
    linha.SQL.SetText(S("SELECT CAST(NULL AS varchar) COMPLEMENTO, CAST(NULL AS date) DATA, CAST(NULL AS varchar) OBSERVACAO"));
    linha.SetCachedUpdates(true);
    linha.Open();
    linha.Edit();
    auto *d = Form::CreateForm<TF_Instrucao_Titulo_Detalhe>(nullptr);
    d->Vincula(&linha);
    d->CodigoInstrucao = S("631");
    // The result is set to None before each click; otherwise an OK from an earlier call would hide
    // a refusal. The instruction code decides the kind of check: 631 takes a number and 632 a
    // date.
    const auto ok = [&](const char *texto) {
        mensagens.clear();
        d->SetModalResult(ModalResult::None);
        d->DBEdit1->SetText(S(texto));
        d->B_OKClick(d->B_OK);
        return d->GetModalResult() == ModalResult::OK;
    };
    EXPECT_FALSE(ok("-5"));
    EXPECT_EQ(mensagens, QStringList{S("Não são permitidos valores negativos!")});
    EXPECT_TRUE(ok("0"));
    d->CodigoInstrucao = S("632");
    EXPECT_FALSE(ok("31/02/2027"));
    EXPECT_EQ(mensagens, QStringList{S("Data inválida. Por favor, verifique!")});
    d->Free();
}

TEST_F(TituloReceberDetalheTest, LineEditorOffersReceivableKindsAndLetsOnlyTheObservationChangeOnAStoredLine)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber,"
                           " codigo_instrucao_cobranca, data, complemento, observacao) VALUES"
                           " (630201, 6457, 633, '2026-12-16', 'Cartório 2', 'Protestar após o prazo')");
    abre(6457);
    detalhe->MainTable = &q();
    Query &linhas = *detalhe->Q_Instrucao;
    // The query is closed before its parameter changes and opened again to read the lines of title
    // 6457.
    linhas.Close();
    linhas.ParamByName(S("chave")).SetAsInteger(6457);
    linhas.Open();
    linhas.SetCachedUpdates(true);
    TF_Titulo_Receber_Novo_Detalhe_Instrucao *editor = detalhe->F_Instrucao;
    // The three fields that must be locked start as true and the observation as false, so an
    // editor that never opened fails all four checks.
    bool data = true, codigo = true, complemento = true, observacao = false;
    janela = [&](Form *f) {
        if (f == editor) {
            data = editor->AdrockDBDateTimeEdit1->isEnabled();
            codigo = editor->DBEdit1->isEnabled();
            complemento = editor->DBEdit2->isEnabled();
            observacao = editor->DBMemo1->isEnabled() && !editor->DBMemo1->isReadOnly();
        }
        return ModalResult::Cancel;
    };
    editor->AlteraRegistro(&linhas);
    EXPECT_FALSE(data);
    EXPECT_FALSE(codigo);
    EXPECT_FALSE(complemento);
    EXPECT_TRUE(observacao);

    // A new line: a kind not offered for receivables is refused; a date kind masks the complement.
    janela = [&](Form *f) {
        if (f == editor) {
            EXPECT_TRUE(editor->DBEdit1->isEnabled());
            // Each code is followed by the exit handler, which looks the instruction up. 635 is
            // refused with Abort; 632 brings its description and a date mask; 634 needs no
            // complement, so a full stop is filled in and the field becomes read-only.
            linhas.FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).SetAsInteger(635);
            mensagens.clear();
            EXPECT_THROW(editor->DBEdit1Exit(editor->DBEdit1), Abort);
            EXPECT_EQ(mensagens, QStringList{S("A instrução de cobrança informada não é válida.")});
            linhas.FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).SetAsInteger(632);
            editor->DBEdit1Exit(editor->DBEdit1);
            EXPECT_EQ(editor->DBEdit2->EditMask(), S("99/99/0000"));
            EXPECT_EQ(linhas.FieldByName(S("DESCRICAO")).AsString(), S("Prorrogar para a data"));
            linhas.FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).SetAsInteger(634);
            editor->DBEdit1Exit(editor->DBEdit1);
            EXPECT_EQ(linhas.FieldByName(S("COMPLEMENTO")).AsString(), S("."));
            EXPECT_TRUE(editor->DBEdit2->isReadOnly());
        }
        return ModalResult::Cancel;
    };
    editor->NovoRegistro(&linhas);
    janela = nullptr;
    testsupport::execAdmin("DELETE FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo = 630201");
}

TEST_F(TituloReceberDetalheTest, ObservationViewerScrollsBeyondFiveHundredCharacters)
{
    Query &linhas = *detalhe->Q_Instrucao;
    linhas.Close();
    // Two lines with only what the tab's buttons read besides the observation.
    linhas.SQL.SetText(S("SELECT repeat('x', 500) OBSERVACAO, NULL NUMERO_REMESSA, NULL SEQUENCIAL_RETORNO,"
                         " NULL NECESSITA_APROVACAO, NULL SITUACAO_APROVACAO"
                         " UNION ALL SELECT repeat('y', 501), NULL, NULL, NULL, NULL"));
    linhas.Open();
    for (int linha : {1, 2}) {
        linhas.SetRecNo(linha);
        auto *v = Form::CreateForm<TF_Titulo_Receber_Novo_Observacao_Instrucao>(nullptr);
        // Starts with a policy that neither line expects, so a viewer that was not shown fails in
        // both rounds.
        Qt::ScrollBarPolicy politica = Qt::ScrollBarAsNeeded;
        janela = [&](Form *f) {
            if (f == v)
                politica = v->DBMemo1->verticalScrollBarPolicy();
            return ModalResult::OK;
        };
        v->ShowModal();
        // Cleared before the viewer is freed, because the hook compares against that pointer and
        // is built anew for the next line.
        janela = nullptr;
        EXPECT_EQ(politica, linha == 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn) << linha;
        EXPECT_EQ(v->B_OK->Caption(), S("&Sair"));
        v->Free();
    }
}

} // namespace
