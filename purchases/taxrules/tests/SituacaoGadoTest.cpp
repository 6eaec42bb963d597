#include "purchases/taxrules/SituacaoGado.h"

#include <gtest/gtest.h>

using namespace taxrules;

namespace {

TiposSituacaoItem tipos(int Icms, int Reducao, int Diferimento, int Ipi, int PisCofins)
{
    TiposSituacaoItem T;
    T.TipoIcms = Icms;
    T.TipoReducao = Reducao;
    T.Diferimento = Diferimento;
    T.TipoIpi = Ipi;
    T.TipoPisCofins = PisCofins;
    return T;
}

CamposSituacaoEspecie linha(double Total)
{
    CamposSituacaoEspecie C;
    C.ValorTotal = Total;
    return C;
}

} // namespace

// The ICMS of a line of 10000 at 12 %: whatever was stored, the opening
// recomputes reduction, base and value; a deferral the CST allows takes its
// share of the value, one it does not allow is cleared first.
TEST(VerificaSituacaoEspecie, IcmsComEsemDiferimento)
{
    const struct {
        const char *caso;
        int reducao, diferimento;
        double reducaoLida, diferido, base, valor, diferidoFinal;
    } casos[] = {
        {"tributado, sem redução: a redução lida vira 0", 0, 0, 10, 0, 10000, 1200, 0},
        {"diferimento de 25 % permitido", 0, 1, 0, 25, 10000, 900, 25},
        {"diferimento não permitido pelo CST: zerado", 0, 0, 0, 25, 10000, 1200, 0},
        {"redução de 20 % permitida", 1, 0, 20, 0, 8000, 960, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        CamposSituacaoEspecie C = linha(10000);
        C.AliquotaIcms = 12;
        C.ReducaoBaseIcms = c.reducaoLida;
        C.IcmsDiferido = c.diferido;
        C.BaseCalculoIcms = 5;
        C.ValorIcmsNfe = 7;
        const auto R = VerificaSituacaoEspecie(tipos(1, c.reducao, c.diferimento, 1, 1), C, {});
        EXPECT_DOUBLE_EQ(*R.Campos.BaseCalculoIcms, c.base);
        EXPECT_DOUBLE_EQ(R.Campos.ValorIcmsNfe, c.valor);
        EXPECT_DOUBLE_EQ(R.Campos.IcmsDiferido, c.diferidoFinal);
        EXPECT_EQ(R.Caixas.Diferido, c.diferimento == 1 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada);
        EXPECT_EQ(R.Caixas.ReducaoIcms, c.reducao ? EstadoCaixa::Aberta : EstadoCaixa::Fechada);
        EXPECT_EQ(R.Caixas.AliquotaIcms, EstadoCaixa::Aberta);
    }
}

// A new taxed ICMS CST over a filled base asks first: No keeps base and
// value, Yes recomputes them with the same formula.
TEST(VerificaSituacaoEspecie, PerguntaDoCstDeIcms)
{
    CamposSituacaoEspecie C = linha(10000);
    C.AliquotaIcms = 12;
    C.BaseCalculoIcms = 10000;
    C.ValorIcmsNfe = 500;
    const FlagsSituacaoEspecie cst{true, false, true, true, true};
    const TiposSituacaoItem T = tipos(1, 0, 0, 1, 1);
    EXPECT_TRUE(PerguntaReprocessarEspecie(T, C, cst));
    EXPECT_FALSE(PerguntaReprocessarEspecie(T, C, {}));
    EXPECT_DOUBLE_EQ(VerificaSituacaoEspecie(T, C, cst, false).Campos.ValorIcmsNfe, 500);
    EXPECT_DOUBLE_EQ(VerificaSituacaoEspecie(T, C, cst, true).Campos.ValorIcmsNfe, 1200);
    C.BaseCalculoIcms.reset();
    EXPECT_FALSE(PerguntaReprocessarEspecie(T, C, cst)) << "an empty base is recomputed without asking";
}

// An ICMS CST not taxed: rate, reduction and value 0; the base becomes the
// total only when it was empty or the caller forces it.
TEST(VerificaSituacaoEspecie, IcmsNaoTributado)
{
    CamposSituacaoEspecie C = linha(1000);
    C.AliquotaIcms = 12;
    C.ReducaoBaseIcms = 10;
    C.ValorIcmsNfe = 120;
    C.BaseCalculoIcms = 900;
    FlagsSituacaoEspecie F;
    F.atualiza = false;
    auto R = VerificaSituacaoEspecie(tipos(3, 0, 0, 1, 1), C, F);
    EXPECT_DOUBLE_EQ(*R.Campos.BaseCalculoIcms, 900);
    EXPECT_DOUBLE_EQ(R.Campos.AliquotaIcms, 0);
    EXPECT_DOUBLE_EQ(R.Campos.ReducaoBaseIcms, 0);
    EXPECT_DOUBLE_EQ(R.Campos.ValorIcmsNfe, 0);
    EXPECT_EQ(R.Caixas.AliquotaIcms, EstadoCaixa::Fechada);
    EXPECT_EQ(R.Caixas.BaseIcms, EstadoCaixa::Inalterada);
    C.BaseCalculoIcms.reset();
    EXPECT_DOUBLE_EQ(*VerificaSituacaoEspecie(tipos(3, 0, 0, 1, 1), C, F).Campos.BaseCalculoIcms, 1000);
}

// IPI: taxed, base the total and value by the rate; not taxed, the stored
// IPI value joins the base (1000 + 50 = 1050) and the value becomes 0.
TEST(VerificaSituacaoEspecie, Ipi)
{
    CamposSituacaoEspecie C = linha(1000);
    C.AliquotaIpi = 5;
    C.ValorIpiNfe = 50;
    auto R = VerificaSituacaoEspecie(tipos(1, 0, 0, 0, 1), C, {});
    EXPECT_DOUBLE_EQ(R.Campos.BaseCalculoIpi, 1050);
    EXPECT_DOUBLE_EQ(R.Campos.ValorIpiNfe, 0);
    EXPECT_DOUBLE_EQ(R.Campos.AliquotaIpi, 0);
    EXPECT_EQ(R.Caixas.Ipi, EstadoCaixa::Fechada);
    R = VerificaSituacaoEspecie(tipos(1, 0, 0, 1, 1), C, {});
    EXPECT_DOUBLE_EQ(R.Campos.BaseCalculoIpi, 1000);
    EXPECT_DOUBLE_EQ(R.Campos.ValorIpiNfe, 50);
    EXPECT_EQ(R.Caixas.Ipi, EstadoCaixa::Aberta);
}

// PIS/COFINS: type 1 computes both values on the one base (the total); type
// 3 counts as not taxed here: rates, presumed credit and values become 0.
TEST(VerificaSituacaoEspecie, PisCofins)
{
    for (int tipo : {1, 3, 0}) {
        SCOPED_TRACE(tipo);
        CamposSituacaoEspecie C = linha(1000);
        C.BaseCalculoPis = 700;
        C.AliquotaPis = 1.65;
        C.AliquotaCofins = 7.6;
        C.CredPresumido = 2;
        const auto R = VerificaSituacaoEspecie(tipos(1, 0, 0, 1, tipo), C, {});
        EXPECT_DOUBLE_EQ(R.Campos.BaseCalculoPis, 1000);
        EXPECT_DOUBLE_EQ(R.Campos.ValorPis, tipo == 1 ? 16.5 : 0);
        EXPECT_DOUBLE_EQ(R.Campos.ValorCofins, tipo == 1 ? 76 : 0);
        EXPECT_DOUBLE_EQ(R.Campos.CredPresumido, tipo == 1 ? 2 : 0);
        EXPECT_EQ(R.Caixas.PisCofins, tipo == 1 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada);
    }
}
