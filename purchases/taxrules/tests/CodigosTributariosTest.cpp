/*
 * Tests the tax-code rules of an entry-invoice item: the ICMS and PIS/Cofins situations, the
 * release of values for editing, the item's whole sequence of checks, the natural-person rule and
 * the choice of the DIFAL calculation method. The functions under test take plain facts and return
 * a result, so each test fills in facts, calls once and compares. Validation results carry
 * acceptance and an optional message, and those of the tax situations also the state of the boxes
 * and an optional release. The constants below are shared by several tests and stay unchanged;
 * tests that need variants work on copies.
 */
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace taxrules;

namespace {

const SituacaoICMS Tributado{1, 0};
const SituacaoICMS Isento{4, 0};
const SituacaoIPIouPisCofins EntradaTributada{QStringLiteral("E"), 1, 0};
// Rate first, then value; both are above zero so that the checks made on saving let them through.
const CaixasValor Preenchidas{12.0, 120.0};

} // namespace

TEST(SituacaoTributariaICMS, CaixaDeAliquotaPorTipoTransferenciaERegimeEspecial)
{
    // Neighbouring rows differ in few inputs, to show which one decides. The two CST 040 rows with
    // transfer 0 differ in AoGravar alone: saving leaves the box open. The last two differ in the
    // CST alone: in a transfer, 090 opens the box and permits the release even on the exempt line.
    struct Caso {
        const char *Nome;
        SituacaoICMS Linha;
        QString Cst;
        bool AoGravar;
        int Transferencia;
        EstadoCaixa Aliquota;
        bool LiberacaoPermitida;
    } Casos[] = {
        {"tributado_abre", Tributado, QStringLiteral("000"), false, 0, EstadoCaixa::Aberta, true},
        {"isento_fecha_em_nota_comum", Isento, QStringLiteral("040"), false, 0, EstadoCaixa::Fechada, false},
        {"isento_ao_gravar_fica_aberta", Isento, QStringLiteral("040"), true, 0, EstadoCaixa::Aberta, false},
        {"isento_em_transferencia_fecha", Isento, QStringLiteral("040"), false, 1, EstadoCaixa::Fechada, false},
        {"090_em_transferencia_abre_e_libera", Isento, QStringLiteral("090"), false, 1, EstadoCaixa::Aberta, true},
    };
    for (const auto &C : Casos) {
        SCOPED_TRACE(C.Nome);
        // The release box goes in ticked, so the checks below also show that the tick is withdrawn
        // when the line does not permit a release.
        auto R = ValidaSituacaoTributariaICMS(C.Linha, C.Cst, C.AoGravar, Preenchidas, true, C.Transferencia, 0);
        EXPECT_TRUE(R.Aceita);
        EXPECT_EQ(R.Caixas, C.Aliquota);
        // ASSERT ends the test here, since the next lines dereference the optional.
        ASSERT_TRUE(R.Liberacao);
        EXPECT_EQ(R.Liberacao->MarcadorHabilitado, C.LiberacaoPermitida);
        EXPECT_EQ(R.Liberacao->Liberada, C.LiberacaoPermitida); // the box was ticked
    }
}

TEST(SituacaoTributariaICMS, AoGravarAliquotaAntesDoValorEValorZeroSoSemDiferimento)
{
    // Rate and value are both 0, so receiving the rate's message proves that the rate is checked
    // first.
    auto Sem = ValidaSituacaoTributariaICMS(Tributado, QStringLiteral("000"), true, {0.0, 0.0}, {}, 0, 0);
    EXPECT_FALSE(Sem.Aceita);
    EXPECT_EQ(Sem.Mensagem->Texto, QStringLiteral("A alíquota de ICMS deve ser maior que zero. Por favor verifique!"));
    EXPECT_EQ(Sem.Caixas, EstadoCaixa::Inalterada);

    // With the rate filled, an empty value gets the message for a value that is not above zero.
    auto Valor = ValidaSituacaoTributariaICMS(Tributado, QStringLiteral("000"), true, {12.0, std::nullopt}, {}, 0, 0);
    EXPECT_EQ(Valor.Mensagem->Texto, QStringLiteral("O valor de ICMS deve ser maior que zero. Por favor verifique!"));

    // The second field set to 1 marks deferral, which lets a value of 0 through on save while the
    // rate is still given.
    auto Diferido = ValidaSituacaoTributariaICMS(SituacaoICMS{1, 1}, QStringLiteral("051"), true, {12.0, 0.0}, {}, 0, 0);
    EXPECT_TRUE(Diferido.Aceita);
    EXPECT_FALSE(Diferido.Liberacao); // no release box on save
}

TEST(SituacaoTributariaPisCofins, TiposFechamAbremOuRecusamEmSilencio)
{
    // Type 2 and the zero-rate flag both close the boxes, the flag even on type 1, which otherwise
    // is taxed. Type 0 is refused with no message, so a caller cannot take a missing message as
    // acceptance; an exit operation is refused with one.
    struct Caso {
        const char *Nome;
        SituacaoIPIouPisCofins Linha;
        bool Aceita;
        EstadoCaixa Caixas;
        bool ComMensagem;
    } Casos[] = {
        {"tipo_2_fecha", {QStringLiteral("E"), 2, 0}, true, EstadoCaixa::Fechada, false},
        {"aliquota_zero_fecha", {QStringLiteral("E"), 1, 1}, true, EstadoCaixa::Fechada, false},
        {"tipo_3_abre", {QStringLiteral("E"), 3, 0}, true, EstadoCaixa::Aberta, false},
        {"tipo_vazio_recusa_sem_mensagem", {QStringLiteral("E"), 0, 0}, false, EstadoCaixa::Inalterada, false},
        {"saida_recusa", {QStringLiteral("S"), 1, 0}, false, EstadoCaixa::Inalterada, true},
    };
    for (const auto &C : Casos) {
        SCOPED_TRACE(C.Nome);
        auto R = ValidaSituacaoTributariaPisCofins(C.Linha, false, {}, {}, false, true);
        EXPECT_EQ(R.Aceita, C.Aceita);
        EXPECT_EQ(R.Caixas, C.Caixas);
        EXPECT_EQ(R.Mensagem.has_value(), C.ComMensagem);
        // Release follows the type (1 or 3), also after a refusal.
        ASSERT_TRUE(R.LiberacaoCofins);
        EXPECT_EQ(R.LiberacaoCofins->MarcadorHabilitado, C.Linha.CodigoTipoTributacao == 1 || C.Linha.CodigoTipoTributacao == 3);
    }
}

TEST(LiberacaoDeValores, IssPrecisaDeBaseEAliquotaESemMarcadorNadaMuda)
{
    // Without a tick state the result is empty, which differs from a state with everything off.
    EXPECT_FALSE(LiberaValorISS(100.0, 5.0, std::nullopt));
    EXPECT_EQ(*LiberaValorISS(100.0, 5.0, true), (EstadoLiberacao{true, true, true}));
    // A missing base switches all three flags off although the tick is on; the plain false on the
    // next line keeps the first flag on.
    EXPECT_EQ(*LiberaValorISS(std::nullopt, 5.0, true), (EstadoLiberacao{false, false, false}));
    EXPECT_EQ(*AtualizaLiberacaoCampo(false), (EstadoLiberacao{true, false, false}));
}

TEST(CodigosTributariosDoItem, PrimeiraRecusaNaOrdemDoItemEhAMostrada)
{
    // A complete item that passes the whole sequence. It has to be accepted before the steps below
    // run, or their refusals would prove nothing about the field each one breaks.
    FatosCodigosItem Valido;
    Valido.OperacaoCfop = QStringLiteral("E");
    Valido.Cfop = 1102;
    Valido.IcmsDiferido = 0.0;
    Valido.DescricaoBaseCredito = QStringLiteral("Aquisição de bens para revenda");
    Valido.DescricaoTipoCredito = QStringLiteral("Alíquota básica");
    Valido.CstIcms = QStringLiteral("000");
    Valido.LinhaIcms = Tributado;
    Valido.Icms = Preenchidas;
    Valido.LinhaIpi = EntradaTributada;
    Valido.Ipi = {10.0, 100.0};
    Valido.LinhaPisCofins = EntradaTributada;
    Valido.Pis = {1.65, 16.5};
    Valido.Cofins = {7.6, 76.0};
    Valido.CstPisCofins = QStringLiteral("50");
    // Type F with flag 0 would be refused, but the rule is switched off on the next line; the
    // first step only has to switch it on.
    Valido.PessoaFisica = PessoaFisicaPisCofins{QStringLiteral("F"), 0};
    Valido.RegraPessoaFisica = false;
    EXPECT_TRUE(ValidaCodigosTributariosItem(Valido).Aceita);

    // Each row breaks one more check, from the end of the sequence to its start,
    // so each message shows that its check runs before the ones after it.
    struct Passo {
        // Changes the record in place, so a step can rely on what earlier steps left there.
        std::function<void(FatosCodigosItem &)> Quebra;
        // Compared as a whole: the \r in the first text and the trailing spaces in others are part
        // of what is expected.
        QString Mensagem;
    } Passos[] = {
        {[](auto &F) { F.RegraPessoaFisica = true; },
         QStringLiteral("Situação Tributária 50 de Pis/Cofins não permitida para pessoa física!\rVerifique o parâmetro "
                        "\"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação Tributária de Pis/Cofins.")},
        {[](auto &F) { F.Cofins.Valor = 0.0; },
         QStringLiteral("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!")},
        {[](auto &F) { F.LinhaIpi->Operacao = QStringLiteral("S"); },
         QStringLiteral("Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor verifique!")},
        {[](auto &F) { F.LinhaIcms.reset(); },
         QStringLiteral("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!")},
        {[](auto &F) { F.DescricaoTipoCredito.reset(); },
         QStringLiteral("Tipo de Crédito não permitido para o CFOP 1102! ")},
        {[](auto &F) { F.DescricaoBaseCredito.reset(); },
         QStringLiteral("Base de Crédito não permitido para o CFOP 1102! ")},
        {[](auto &F) { F.IcmsDiferido = 100.5; },
         QStringLiteral("Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!")},
        {[](auto &F) { F.OperacaoCfop = QStringLiteral("S"); },
         QStringLiteral("O CFOP informado não é de Entrada! Por favor, verifique! ")},
        {[](auto &F) { F.OperacaoCfop.reset(); },
         QStringLiteral("É necessário informar um CFOP válido! Por favor verifique!")},
    };
    // One record goes through all the steps and keeps the earlier faults. When the ICMS line is
    // removed, for instance, the IPI operation, the Cofins value and the person rule are already
    // wrong, yet the ICMS message must come out. A fresh copy for each step would not show the
    // order.
    FatosCodigosItem F = Valido;
    for (const auto &P : Passos) {
        P.Quebra(F);
        auto R = ValidaCodigosTributariosItem(F);
        EXPECT_FALSE(R.Aceita);
        ASSERT_TRUE(R.Mensagem);
        EXPECT_EQ(R.Mensagem->Texto, P.Mensagem);
    }
}

TEST(PisCofinsPessoaFisica, SoPessoaFisicaComCstNaoPermitidaEhRecusada)
{
    // No person data, a person type of J, or flag 1 are each enough to pass with the same CST 50;
    // only the last call, F with flag 0, is refused.
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica(std::nullopt, QStringLiteral("50")).Aceita);
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica(PessoaFisicaPisCofins{QStringLiteral("J"), 0}, QStringLiteral("50")).Aceita);
    EXPECT_TRUE(ValidaPisCofinsPessoaFisica(PessoaFisicaPisCofins{QStringLiteral("F"), 1}, QStringLiteral("50")).Aceita);
    auto R = ValidaPisCofinsPessoaFisica(PessoaFisicaPisCofins{QStringLiteral("F"), 0}, QStringLiteral("50"));
    EXPECT_FALSE(R.Aceita);
    EXPECT_EQ(R.Mensagem->Tipo, TipoMensagem::Aviso);
    EXPECT_EQ(R.Mensagem->Titulo, QStringLiteral("..:: Atenção ::.."));
}

namespace {

// Builds a rule whose states and category agree with Chave(), so only the three numeric columns
// decide whether it matches and how it ranks. A 0 leaves the column unset, and it then matches any
// item. No validity dates are set.
RegraDifal Regra(qint64 Natureza, qint64 Enquadramento, qint64 Classificacao, const char *Forma)
{
    RegraDifal R;
    R.UfOrigem = QStringLiteral("SP");
    R.UfDestino = QStringLiteral("MG");
    R.SequencialCategoriaEntrada = 7;
    R.NaturezaEstabelecimento = Natureza;
    R.EnquadramentoEstabelecimento = Enquadramento;
    R.IdClassificacaoFiscal = Classificacao;
    R.DifalFormaCalculo = QString::fromLatin1(Forma);
    return R;
}

// The item the rules are matched against: nature 1, classification 40, framing 2, entered on 10
// December 2026.
ChaveFormaDifal Chave()
{
    ChaveFormaDifal C;
    C.Cst = QStringLiteral("000");
    C.UfOrigem = QStringLiteral("SP");
    C.UfDestino = QStringLiteral("MG");
    C.DataEntrada = QDate(2026, 12, 10);
    C.Cfop = 2102;
    C.IdClassificacaoFiscal = 40;
    C.Enquadramento = 2;
    C.Natureza = 1;
    C.SequencialCategoriaEntrada = 7;
    return C;
}

} // namespace

TEST(FormaCalculoDifal, RegrasPorOrdemDepoisExcecaoDoProdutoDepoisFornecedor)
{
    FatosFormaDifal F;
    // Both this flag and the start date below are filled, so the rules take part until a case
    // switches them off.
    F.AtivaNotaEntradaUnificada = 1;
    F.InicioImpostoEntradaAuto = QStringLiteral("01/01/2026");
    F.ExcecaoProduto = std::optional<QString>(QStringLiteral("P"));
    // Two optionals are nested here: the outer one tells whether the supplier is known, the inner
    // one whether it has a method. The last two cases depend on that difference.
    F.Fornecedor = std::optional<QString>(QStringLiteral("F"));

    // Nature 9 rules out the last entry, as the key has 1. Of the three that match, the one
    // setting both framing and classification wins over nature alone and over the empty rule,
    // though it stands third in the list.
    F.Regras = {Regra(0, 0, 0, "7"), Regra(1, 0, 0, "4"), Regra(0, 2, 40, "3"), Regra(9, 0, 0, "X")};
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QStringLiteral("3"));

    // Order 7 loses to any rule that sets a column, still beats the exception and the supplier.
    F.Regras = {Regra(0, 0, 0, "7")};
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QStringLiteral("7"));

    // An item without classification matches rules of any classification.
    auto SemClassificacao = Chave();
    SemClassificacao.IdClassificacaoFiscal = 0;
    F.Regras = {Regra(0, 0, 55, "5")};
    EXPECT_EQ(RetornaFormaCalculoDifal(SemClassificacao, F), QStringLiteral("5"));

    // Out of its validity, or with the automatic entry taxes off, no rule counts.
    F.Regras = {Regra(1, 2, 40, "0")};
    F.Regras[0].DataFinal = QDate(2026, 12, 9);
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QStringLiteral("P"));
    // The rule is made valid again so that the next result depends on the start date alone; a text
    // of spaces counts as not set.
    F.Regras[0].DataFinal.reset();
    F.InicioImpostoEntradaAuto = QStringLiteral("  ");
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QStringLiteral("P"));

    // The start date is still blank, so with the exception gone the supplier alone decides.
    F.ExcecaoProduto.reset();
    F.Fornecedor = std::optional<QString>(); // a supplier without a method
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QString());
    F.Fornecedor.reset(); // an unknown supplier
    EXPECT_EQ(RetornaFormaCalculoDifal(Chave(), F), QStringLiteral("U"));
}
