/*
 * Checks the purchase return rules against hand-worked figures. Valor_TotalDevolucao only returns
 * a rounded total, while RecalculaImpostosDevolucao writes bases and values back into the line it
 * is given, using the facts passed with it. VerificaSituacaoDevolucao also edits the line, but
 * starts from its stored ValorTotal and returns the state of the edit boxes. Because lines are
 * changed in place, the cases start from a fresh line.
 */
#include "purchases/taxrules/DevolucaoItem.h"

#include <gtest/gtest.h>

using namespace taxrules;

namespace {

// A return line of 1,000.00 with ICMS at 12 % (taxed), 10 % promotional
// discount and 20.00 of insurance.
LinhaDevolucao Linha()
{
    LinhaDevolucao L;
    L.CodigoUnidadeMedida = QStringLiteral("UN");
    L.Quantidade = 1;
    L.ValorUnitario = 1000;
    L.DescontoPromocional = 10;
    L.ValorSeguro = 20;
    L.AliquotaIcmsNfe = 12;
    L.CodigoTipoTributacaoIcms = 1;
    return L;
}

} // namespace

// Ties go to the even cent: 0.125 gives 0.12 and 0.375 gives 0.38. Both are exact in binary, so
// they are true ties and not representation noise.
TEST(DevolucaoItem, TotalEmCentavosMetadeParaPar)
{
    LinhaDevolucao L;
    L.Quantidade = 1;
    L.ValorUnitario = 0.125;
    EXPECT_DOUBLE_EQ(Valor_TotalDevolucao(L, QStringLiteral("SOAP")), 0.12);
    L.ValorUnitario = 0.375;
    EXPECT_DOUBLE_EQ(Valor_TotalDevolucao(L, QStringLiteral("SOAP")), 0.38);
    L.CodigoUnidadeMedida = QStringLiteral("KG");
    L.Peso = 3;
    EXPECT_DOUBLE_EQ(Valor_TotalDevolucao(L, QStringLiteral("FRIG")), 1.12); // by weight: 1.125
    EXPECT_DOUBLE_EQ(Valor_TotalDevolucao(L, QStringLiteral("SOAP")), 0.38); // by quantity elsewhere
}

TEST(DevolucaoItem, RecalculoDosImpostosDaLinha)
{
    const FatosDevolucao Fatos;
    auto L = Linha();
    RecalculaImpostosDevolucao(L, Fatos, {});
    // 1000 less 10 % is 900, plus 20 of insurance is 920; 12 % of that is 110.40.
    EXPECT_DOUBLE_EQ(L.BaseCalculoIcms, 920);
    EXPECT_NEAR(L.ValorIcmsNfe, 110.4, 1e-9);
    EXPECT_DOUBLE_EQ(L.BaseIcmsIsentasOutras, 920);

    L = Linha();
    L.ReducaoBaseIcms = 20;
    RecalculaImpostosDevolucao(L, Fatos, {});
    // The reduction leaves the insurance whole: 20 % of 900 is 180, and 920 - 180 = 740. Reducing
    // all of 920 would give 736.
    EXPECT_DOUBLE_EQ(L.BaseCalculoIcms, 740);
    EXPECT_NEAR(L.ValorIcmsNfe, 88.8, 1e-9);

    L = Linha();
    L.CodigoTipoTributacaoIpi = 1;
    L.AliquotaIpiNfe = 10;
    RecalculaImpostosDevolucao(L, Fatos, {});
    EXPECT_DOUBLE_EQ(L.BaseCalculoIpi, 920);
    EXPECT_NEAR(L.ValorIpiNfe, 92, 1e-9);

    // A valid Suframa registration leaves the stored IPI as it was.
    L = Linha();
    L.CodigoTipoTributacaoIpi = 1;
    L.AliquotaIpiNfe = 10;
    // Markers far from the 920 and 92 a recalculation would write, so any overwrite shows.
    L.BaseCalculoIpi = 1;
    L.ValorIpiNfe = 2;
    FatosDevolucao Suframa;
    Suframa.SuframaValido = Suframa.SuframaValidoNaLinha = true;
    RecalculaImpostosDevolucao(L, Suframa, {});
    EXPECT_EQ(L.BaseCalculoIpi, 1);
    EXPECT_EQ(L.ValorIpiNfe, 2);

    L = Linha();
    L.CodigoTipoTributacaoIcms = 2;
    L.ValorUnitario = 500;
    L.DescontoPromocional = 0;
    L.ValorSeguro = 0;
    L.AliquotaDescontoIcmsIsento = 7;
    RecalculaImpostosDevolucao(L, Fatos, {});
    EXPECT_DOUBLE_EQ(L.ValorDescontoIcmsIsento, 35);
    EXPECT_EQ(L.ValorIcmsNfe, 0);
}

TEST(DevolucaoItem, SubstituicaoTributariaComMargem)
{
    LinhaDevolucao L;
    L.Quantidade = 1;
    L.ValorUnitario = 1000;
    L.ValorFrete = 50;
    L.MargemLucro = 30;
    L.AliquotaIcmsSt = 18;
    L.AliquotaIcmsNfe = 12;
    L.CodigoTipoTributacaoIcms = 1;
    L.SubstituicaoTributaria = 1;
    RecalculaImpostosDevolucao(L, FatosDevolucao{}, {});
    // The margin covers the freight: (1000 + 50) x 1.30 = 1365. At 18 % that is 245.70, less the
    // line's own ICMS of 120 (12 % of 1000, without freight), leaving 125.70.
    EXPECT_NEAR(L.BaseCalculoIcmsSt, 1365, 1e-9);
    EXPECT_NEAR(L.ValorIcmsSt, 125.7, 1e-9);
}

TEST(DevolucaoItem, PisCofinsPelasLinhasDeParametroEVerificacaoDasSituacoes)
{
    auto L = Linha();
    L.AliquotaPercentualPis = 1.65;
    L.AliquotaPercentualCofins = 7.6;
    FatosDevolucao F;
    // Only PIS deducts the ICMS, so COFINS keeps the full 920. The deduction uses the 110.40
    // computed in the same call, so ICMS has to be worked out before PIS.
    F.DeduzIcmsPis = 1;
    F.TiposParametroPisCofins = {3, 4};
    RecalculaImpostosDevolucao(L, F, {});
    EXPECT_NEAR(L.BaseCalculoPis, 920 - 110.4, 1e-9);
    EXPECT_DOUBLE_EQ(L.BaseCalculoCofins, 920);

    auto Sem = Linha();
    Sem.BaseCalculoPis = 7;
    RecalculaImpostosDevolucao(Sem, FatosDevolucao{}, {}); // no parameter rows: left as they were
    EXPECT_EQ(Sem.BaseCalculoPis, 7);

    auto V = Linha();
    // Differs from the 920 that the line's parts add up to, so the IPI of 50 and the PIS base of
    // 500 prove that the stored total is used.
    V.ValorTotal = 500;
    V.AliquotaIpiNfe = 10;
    V.AliquotaPercentualPis = 1.65;
    V.IcmsDiferido = 30;
    SituacoesDevolucao S;
    S.TipoTributacaoIcms = 4;
    S.TipoTributacaoIpi = 1;
    S.TipoTributacaoPisCofins = 2;
    auto Caixas = VerificaSituacaoDevolucao(V, S, true);
    EXPECT_EQ(Caixas.ReducaoBaseIcms, EstadoCaixa::Fechada);
    EXPECT_EQ(Caixas.IcmsSt, EstadoCaixa::Fechada);
    EXPECT_EQ(Caixas.DiferidoIcms, EstadoCaixa::Fechada);
    EXPECT_EQ(V.IcmsDiferido, 0);
    EXPECT_EQ(V.AliquotaIcmsNfe, 0);
    EXPECT_DOUBLE_EQ(V.ValorIpiNfe, 50);
    EXPECT_EQ(V.AliquotaPercentualPis, 0);
    EXPECT_EQ(V.BaseCalculoPis, 500);
}
