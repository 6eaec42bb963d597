/*
 * Checks how an invoice item gets its share of the note's amounts and how its tax situation drives
 * bases, values and edit boxes. PartesDoItem splits freight, expenses and discount, giving the net
 * value the tax bases start from. VerificaSituacaoIcms and VerificaSituacaoDemais then rewrite the
 * item in place, under flags that say what to refresh, and return the box states.
 * PerguntaReprocessar tells beforehand whether the user must be asked, and the answer travels in
 * FatosSituacaoItem. As items are changed in place, some cases copy the item first while others
 * build on the previous call.
 */
#include "purchases/taxrules/SituacaoItem.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

#include <gtest/gtest.h>

using namespace taxrules;

// Freight is divided by products alone, the other amounts by products plus services. For an item
// of 400 the first row gives freight 100 x 400 / 800 = 50 and discount 100 x 400 / 1000 = 40, so
// the net value is 410. A zero divisor yields a zero share instead of a division.
TEST(PartesDoItem, FreteSoSobreProdutosDescontoSobreProdutosEServicos)
{
    const struct {
        const char *caso;
        ValoresNotaRateio nota;
        double mercadoria, desconto, despesas;
    } casos[] = {
        {"frete 100 e desconto 100 sobre 800 + 200", {100, 0, 100, 800, 200}, 400, 40, 50},
        {"despesas sobre produtos e serviços", {0, 100, 0, 800, 200}, 400, 0, 40},
        {"nota sem produtos nem serviços: partes zero", {100, 100, 100, 0, 0}, 400, 0, 0},
        {"serviços sem produtos: o frete não se divide", {100, 0, 100, 0, 200}, 400, 200, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const PartesItem P = PartesDoItem(c.mercadoria, c.nota);
        EXPECT_DOUBLE_EQ(P.Desconto, c.desconto);
        EXPECT_DOUBLE_EQ(P.Despesas, c.despesas);
        EXPECT_DOUBLE_EQ(P.ValorLiquido, c.mercadoria + c.despesas - c.desconto);
    }
}

namespace {

// The base is left empty on purpose: an empty base is computed even when no flag asks for it.
CamposSituacaoItem Item()
{
    CamposSituacaoItem C;
    C.Cst = QStringLiteral("000");
    C.ValorMercadoria = 1000;
    C.ValorTotal = 1000;
    C.Icms = 12;
    return C;
}

TiposSituacaoItem Tributado()
{
    TiposSituacaoItem T;
    T.TipoIcms = 1;
    return T;
}

} // namespace

TEST(VerificaSituacaoIcms, BaseEValor)
{
    FlagsSituacao base;
    base.atualiza_base = base.atualiza_valor_imposto = true;

    // Deferral of 40 % on 1000 at 12 %: 120 x 0.6.
    CamposSituacaoItem C = Item();
    C.IcmsDiferido = 40;
    TiposSituacaoItem T = Tributado();
    T.Diferimento = 1;
    CaixasIcms K = VerificaSituacaoIcms(C, T, base, {});
    EXPECT_DOUBLE_EQ(*C.BaseCalculoIcms, 1000);
    EXPECT_DOUBLE_EQ(C.ValorIcmsNfe, 72);
    EXPECT_EQ(K.Diferido, EstadoCaixa::Aberta);
    EXPECT_EQ(K.Reducao, EstadoCaixa::Fechada);

    // Without deferral the box closes and the deferred part becomes 0.
    T.Diferimento = 0;
    // Runs on the item left by the first call, so the 40 % is still stored and must be cleared
    // before the value is computed; otherwise it would stay at 72.
    K = VerificaSituacaoIcms(C, T, base, {});
    EXPECT_EQ(K.Diferido, EstadoCaixa::Fechada);
    EXPECT_DOUBLE_EQ(C.IcmsDiferido, 0);
    EXPECT_DOUBLE_EQ(C.ValorIcmsNfe, 120);

    // Price list 2.5 x 3 = 7.50 whatever the merchandise value, for an empty base.
    C = Item();
    C.ModalidadeIcms = 1;
    C.ValorUnitarioPauta = 2.5;
    C.QuantidadeConversao = 3;
    // With default flags, only the empty base triggers the computation here.
    VerificaSituacaoIcms(C, Tributado(), FlagsSituacao{}, {});
    EXPECT_DOUBLE_EQ(*C.BaseCalculoIcms, 7.50);

    // A reduction type of 0 closes the reduction and zeroes it; another type opens it.
    C = Item();
    C.ReducaoIcms = 20;
    T = Tributado();
    VerificaSituacaoIcms(C, T, base, {});
    EXPECT_DOUBLE_EQ(C.ReducaoIcms, 0);
    T.TipoReducao = 1;
    C.ReducaoIcms = 20;
    // The call inside the check also rewrites C, which is where the base of 800 (1000 less 20 %)
    // comes from.
    EXPECT_EQ(VerificaSituacaoIcms(C, T, base, {}).Reducao, EstadoCaixa::Aberta);
    EXPECT_DOUBLE_EQ(*C.BaseCalculoIcms, 800);
}

// The automatic base reduces (VALOR_TOTAL + E - D); the question's path the net
// value M on both sides: with IPI in the total they differ.
TEST(VerificaSituacaoIcms, PerguntaUsaOValorLiquidoNosDoisLados)
{
    CamposSituacaoItem C = Item();
    C.ValorTotal = 1100; // 100 of IPI
    C.ReducaoIcms = 10;
    C.BaseCalculoIcms = 500;
    TiposSituacaoItem T = Tributado();
    T.TipoReducao = 1;
    FlagsSituacao F;
    F.pergunta = true;
    F.atualiza_valor_imposto = true;
    // Everything below depends on the question being raised, which takes the flag and an already
    // filled base, so a failure here ends the test.
    ASSERT_TRUE(PerguntaReprocessar(T, C, F));

    FatosSituacaoItem Nao;
    // A copy, because the Yes answer further down must start from the same stored base of 500.
    CamposSituacaoItem Mantida = C;
    VerificaSituacaoIcms(Mantida, T, F, Nao);
    EXPECT_DOUBLE_EQ(*Mantida.BaseCalculoIcms, 500);
    EXPECT_DOUBLE_EQ(Mantida.ValorIcmsNfe, 60); // the value still follows the kept base

    FatosSituacaoItem Sim;
    Sim.RespostaPergunta = true;
    VerificaSituacaoIcms(C, T, F, Sim);
    // Yes reduces the net value: 1000 - 10 % of 1000 = 900.
    EXPECT_DOUBLE_EQ(*C.BaseCalculoIcms, 900);

    CamposSituacaoItem Automatica = Item();
    Automatica.ValorTotal = 1100;
    Automatica.ReducaoIcms = 10;
    FlagsSituacao A;
    A.atualiza_base = true;
    EXPECT_FALSE(PerguntaReprocessar(T, Automatica, A));
    VerificaSituacaoIcms(Automatica, T, A, {});
    // The automatic path takes the 10 % from the total with IPI: 1000 - 110 = 890.
    EXPECT_DOUBLE_EQ(*Automatica.BaseCalculoIcms, 890);
}

// The item's own ICMS base never takes its ICMS ST (the tax of the buyer's
// next sale), neither in the net value nor in the reduction; the IPI in the
// total stays in the reduction. Rows against the supplier's note, to the cent.
TEST(VerificaSituacaoIcms, BaseDoItemSemOIcmsSt)
{
    // In the first row, 33.33 % of 154.08 is 51.354864, leaving 102.725136, or 102.73 to the cent.
    // In the second, the reduction is 10 % of 1100, so the base is 890; counting the ST of 150 as
    // well would give 875. The fourth reduces a net value of 400 + 50 - 40 = 410 by 20 % to 328.
    const struct {
        const char *caso;
        double mercadoria, ipi, st, reducao, aliquota;
        ValoresNotaRateio nota;
        int tipoReducao;
        double base, icms;
    } casos[] = {
        {"CST 70 da nota do fornecedor: vProd 154,08, redução 33,33 %, vICMSST 29,03, 18 %",
         154.08, 0, 29.03, 33.33, 18, {}, 1, 102.73, 18.49},
        {"CST 70 com IPI: a redução leva o IPI, não o ST", 1000, 100, 150, 10, 12, {}, 1, 890.00, 106.80},
        {"CST 20 com IPI, sem ST", 1000, 100, 0, 10, 12, {}, 1, 890.00, 106.80},
        {"CST 70 com desconto e frete da nota (400 de 800 + 200)", 400, 0, 60, 20, 18, {100, 0, 100, 800, 200}, 1,
         328.00, 59.04},
        {"CST 10 sem redução: a base é a mercadoria", 500, 0, 45, 0, 12, {}, 0, 500.00, 60.00},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        CamposSituacaoItem C = Item();
        C.Cst = QStringLiteral("070");
        C.ValorMercadoria = c.mercadoria;
        C.ValorIpi = c.ipi;
        C.ValorIcmsSt = c.st;
        // The total carries the ST, so the function itself has to keep it out of the reduction.
        C.ValorTotal = c.mercadoria + c.ipi + c.st; // as the item window totals it
        C.ReducaoIcms = c.reducao;
        C.Icms = c.aliquota;
        TiposSituacaoItem T = Tributado();
        T.TipoReducao = c.tipoReducao;
        T.SubstituicaoTributaria = c.st > 0 ? 1 : 0;
        FlagsSituacao F;
        F.atualiza_base = F.atualiza_valor_imposto = true;
        FatosSituacaoItem N;
        N.Nota = c.nota;
        VerificaSituacaoIcms(C, T, F, N);
        // Compared after rounding to the cent, as the expected figures are those of a printed
        // note.
        EXPECT_DOUBLE_EQ(Redonda(*C.BaseCalculoIcms, 2), c.base);
        EXPECT_DOUBLE_EQ(Redonda(C.ValorIcmsNfe, 2), c.icms);
    }
}

TEST(VerificaSituacaoIcms, NaoTributadoPorTipoDeNota)
{
    FlagsSituacao F;
    F.atualiza_valor_imposto = true;
    CamposSituacaoItem C = Item();
    C.Cst = QStringLiteral("090");
    C.ValorIcmsNfe = 50;
    C.BaseCalculoIcms = 1000;
    TiposSituacaoItem T; // type 0

    CamposSituacaoItem Comum = C;
    VerificaSituacaoIcms(Comum, T, F, {});
    EXPECT_DOUBLE_EQ(Comum.Icms, 0);
    EXPECT_DOUBLE_EQ(Comum.ValorIcmsNfe, 0);

    FatosSituacaoItem Transferencia;
    Transferencia.NotaExcecao = true;
    // On an exception note with CST 090 this rate replaces the zero that an untaxed item otherwise
    // gets.
    Transferencia.AliquotaGuardada = 7;
    FlagsSituacao SemValor;
    CamposSituacaoItem Excecao = C;
    const CaixasIcms K = VerificaSituacaoIcms(Excecao, T, SemValor, Transferencia);
    EXPECT_TRUE(K.AbreBaseEAliquota);
    EXPECT_DOUBLE_EQ(Excecao.Icms, 7);
    // Without the value flag the stored 50 stays although the rate has changed; the next call,
    // with the flag, gives 7 % of 1000 = 70.
    EXPECT_DOUBLE_EQ(Excecao.ValorIcmsNfe, 50);
    VerificaSituacaoIcms(Excecao, T, F, Transferencia);
    EXPECT_DOUBLE_EQ(Excecao.ValorIcmsNfe, 70);

    // CST 040 gets no exception: even with the same facts, rate and value go to 0.
    C.Cst = QStringLiteral("040");
    VerificaSituacaoIcms(C, T, F, Transferencia);
    EXPECT_DOUBLE_EQ(C.Icms, 0);
    EXPECT_DOUBLE_EQ(C.ValorIcmsNfe, 0);
}

TEST(VerificaSituacaoDemais, IpiStPisCofinsIssEDesoneracao)
{
    CamposSituacaoItem C = Item();
    C.ValorIpi = 50;
    C.Ipi = 10;
    C.FormatoIcmsStRetido = 1;
    C.ValorIcmsSt = 30;
    C.AliquotaPercentualPis = 1.65;
    C.AliquotaPercentualCofins = 7.6;
    C.AliquotaIss = 5;
    FlagsSituacao F;
    F.atualiza_base_ipi = F.atualiza_valor_ipi = true;
    F.atualiza_base_pis_cofins = F.atualiza_valor_pis = F.atualiza_valor_cofins = true;
    F.atualiza_base_iss = F.atualiza_valor_iss = true;
    TiposSituacaoItem T;
    // The other types keep their defaults, so the IPI counts as not taxed while PIS/COFINS is type
    // 3.
    T.TipoPisCofins = 3;

    ResultadoDemais R = VerificaSituacaoDemais(C, T, F, {}, {});
    // A non-taxed IPI: base = VALOR_IPI + M, value 0, rate 0.
    EXPECT_DOUBLE_EQ(C.BaseCalculoIpi, 1050);
    EXPECT_DOUBLE_EQ(C.ValorIpiNfe, 0);
    EXPECT_DOUBLE_EQ(C.Ipi, 0);
    // Format 1 with no retained value: the ST value becomes 0.
    EXPECT_TRUE(R.Caixas.IcmsSt.GrupoSemCredito);
    EXPECT_TRUE(R.Caixas.IcmsSt.RetidoNoValor);
    EXPECT_DOUBLE_EQ(C.ValorIcmsSt, 0);
    // Type 3: values recomputed, credit boxes unticked.
    EXPECT_FALSE(R.Caixas.CreditaPisCofins);
    // Type 3 still yields values here, 1.65 % of 1000 = 16.50, unlike in VerificaSituacaoEspecie,
    // where it zeroes them.
    EXPECT_DOUBLE_EQ(C.ValorPisNfe, 16.5);
    EXPECT_DOUBLE_EQ(C.ValorCofinsNfe, 76);
    EXPECT_DOUBLE_EQ(C.ValorIss, 50);

    // Under the injunction, company deducting ICMS from PIS only: 880 / 1000.
    C.ValorIcmsDestacadoNfe = 120;
    // The injunction and the company setting both name PIS only, so the 120 of ICMS leaves the PIS
    // base and COFINS stays at 1000. The bases follow these facts even with default flags.
    FatosDeducaoPisCofins D;
    D.LiminarExcluirIcmsBasePis = 1;
    D.Empresa.IcmsPis = 1;
    VerificaSituacaoDemais(C, T, FlagsSituacao{}, {}, D);
    EXPECT_DOUBLE_EQ(C.BaseCalculoPis, 880);
    EXPECT_DOUBLE_EQ(C.BaseCalculoCofins, 1000);

    // Relief under the special regime: refused at 100, split below it.
    FlagsSituacao Desonera;
    Desonera.atualiza_valor_desoneracao = true;
    FatosSituacaoItem Regime;
    Regime.DesoneracaoRegimeEspecial = true;
    C.BaseCalculoIcms = 1000;
    C.ValorIcmsNfe = 120;
    C.AliquotaDesoneracao = 100;
    R = VerificaSituacaoDemais(C, T, Desonera, Regime, {});
    // Must stop the test on failure, since the next line dereferences Recusa.
    ASSERT_TRUE(R.Recusa);
    EXPECT_EQ(R.Recusa->Texto, QStringLiteral("A alíquota de desoneração deve ser menor que 100%. Por favor verifique!"));
    // A refusal leaves the ICMS value untouched, so the accepted rate below still starts from 120.
    EXPECT_DOUBLE_EQ(C.ValorIcmsNfe, 120);
    C.AliquotaDesoneracao = 50;
    EXPECT_FALSE(VerificaSituacaoDemais(C, T, Desonera, Regime, {}).Recusa);
    // At 50 % the 120 splits into 60 of ICMS and 60 of relief; the two parts add up to the
    // original value.
    EXPECT_DOUBLE_EQ(C.ValorIcmsNfe, 60);
    EXPECT_DOUBLE_EQ(C.ValorDesoneracao, 60);
}
