/*
 * Tests the ICMS relief of an item, the DIFAL split between states, the PIS/Cofins bases and
 * rates, and the DIEF settings. The helpers Beneficio and Partilha build facts for an ordinary
 * case, and each test changes the few fields it is about. The DIFAL base and value come through
 * the FuncoesDifal interface, replaced here by plain arithmetic so that expected numbers can be
 * worked out by hand. Several results carry Grava flags apart from the values, because writing an
 * empty value and leaving a field alone are different outcomes.
 */
#include "purchases/taxrules/DesoneracaoItem.h"
#include "purchases/taxrules/DiefItem.h"
#include "purchases/taxrules/DifalItem.h"
#include "purchases/taxrules/PisCofinsItem.h"

#include <gtest/gtest.h>

using namespace taxrules;

TEST(DesoneracaoICMS, ValorDevidoEDesoneradoEmCentavos)
{
    // The full tax is 1000 x 12 % = 120. A relief of 50 % splits it into 60 due and 60 relieved;
    // with 0 % all of it stays due.
    auto Metade = CalculaDesoneracaoICMS(1000, 12, 50);
    EXPECT_DOUBLE_EQ(Metade.ValorIcms, 60.00);
    EXPECT_DOUBLE_EQ(Metade.ValorDesonerado, 60.00);
    auto Nenhuma = CalculaDesoneracaoICMS(1000, 12, 0);
    EXPECT_DOUBLE_EQ(Nenhuma.ValorIcms, 120.00);
    EXPECT_DOUBLE_EQ(Nenhuma.ValorDesonerado, 0.00);
}

namespace {

// Facts that pass the benefit checks. The base (1000) and the merchandise value (900) differ on
// purpose, so a result shows which of them a method starts from.
FatosDesoneracao Beneficio(const char *Metodo)
{
    FatosDesoneracao F;
    F.CalculoFaturamento = QString::fromLatin1(Metodo);
    F.AliquotaDesoneracao = 10;
    F.BaseCalculoIcms = 1000;
    F.ValorMercadoria = 900;
    F.ExigeBeneficioFiscalIcms = 1;
    F.PossuiBeneficioIcms = true;
    F.PossuiResolucaoIcmsSefaz = 1;
    F.DataEntrada = QDate(2026, 12, 10);
    F.AjusteCategoria = QStringLiteral("MG020001");
    return F;
}

} // namespace

TEST(RecalculaDesoneracao, PreludiosFormulasERecusa)
{
    auto Suframa = Beneficio("METODO_M");
    Suframa.Suframa = QStringLiteral("200123456");
    Suframa.DataValidadeSuframa = QDate(2027, 1, 31);
    auto R = RecalculaDesoneracao(Suframa);
    EXPECT_DOUBLE_EQ(R.ValorDesoneracao, 100); // simple: 10 % of 1000
    EXPECT_EQ(R.Motivo, MotivoSuframa);
    EXPECT_FALSE(R.GravaAjuste);

    // The public body gives its own reason, but once a Suframa number is present as well, the
    // Suframa reason takes its place.
    auto Publico = Beneficio("METODO_M");
    Publico.OrgaoPublico = 1;
    EXPECT_EQ(RecalculaDesoneracao(Publico).Motivo, MotivoOrgaoPublico);
    Publico.Suframa = QStringLiteral("200123456");
    Publico.DataValidadeSuframa = QDate(2020, 1, 1); // expired
    EXPECT_EQ(RecalculaDesoneracao(Publico).Motivo, MotivoSuframa);

    auto PorDentro = Beneficio("METODO_E");
    PorDentro.CodigoTipoTributacao = 2;
    R = RecalculaDesoneracao(PorDentro);
    // The 900 is read as the value after 10 % relief, so the full value is 1000 and the relief
    // 100. EXPECT_NEAR is used because 0.9 has no exact binary form.
    EXPECT_NEAR(R.ValorDesoneracao, 100, 1e-9); // 900 / 0.9 x 0.1
    EXPECT_EQ(R.Motivo, MotivoBeneficio);
    EXPECT_EQ(R.CodAjuste, QStringLiteral("MG020001"));

    auto Reduzida = Beneficio("METODO_E");
    Reduzida.CodigoTipoTributacao = 1;
    Reduzida.CodigoTipoReducao = 1;
    Reduzida.ReducaoIcms = 20;
    // 20 equals 20 % of the 100 reached in the case before.
    EXPECT_NEAR(RecalculaDesoneracao(Reduzida).ValorDesoneracao, 20, 1e-9);
    Reduzida.ReducaoIcms = 0; // reduction type without a reduction: cleared
    // Starts from a value other than 0, so that the clearing can be seen. The three flags are then
    // set with empty contents: clearing counts as a write.
    Reduzida.ValorDesoneracao = 15;
    R = RecalculaDesoneracao(Reduzida);
    EXPECT_TRUE(R.GravaValor && R.GravaMotivo && R.GravaAjuste);
    EXPECT_EQ(R.ValorDesoneracao, 0);
    EXPECT_FALSE(R.Motivo);

    auto Mantida = Beneficio("METODO_E");
    Mantida.CodigoTipoTributacao = 2;
    // Without the resolution flag nothing is written, so the item keeps what it had.
    Mantida.PossuiResolucaoIcmsSefaz = 0;
    R = RecalculaDesoneracao(Mantida);
    EXPECT_FALSE(R.GravaValor || R.GravaMotivo || R.GravaAjuste);

    auto Desconhecido = Beneficio("METODO_X");
    R = RecalculaDesoneracao(Desconhecido);
    EXPECT_FALSE(R.GravaValor || R.GravaMotivo || R.GravaAjuste || R.Recusa);

    // Grossing up with 100 % would divide by 1 - 1 = 0, so the result is a refusal and no value is
    // written.
    auto Cem = Beneficio("METODO_E");
    Cem.AliquotaDesoneracao = 100;
    R = RecalculaDesoneracao(Cem);
    ASSERT_TRUE(R.Recusa);
    EXPECT_FALSE(R.GravaValor);
}

TEST(RecalculaDesoneracao, PortaoSemBeneficioLimpaSoUmValorPositivo)
{
    auto F = Beneficio("METODO_E");
    F.PossuiBeneficioIcms = false;
    EXPECT_FALSE(RecalculaDesoneracao(F).GravaMotivo);
    // The same facts with a stored value of 50: now there is something to clear, and value, reason
    // and adjustment code are all written.
    F.ValorDesoneracao = 50;
    auto R = RecalculaDesoneracao(F);
    EXPECT_TRUE(R.GravaValor && R.GravaMotivo && R.GravaAjuste);
    EXPECT_TRUE(R.CodAjuste.isEmpty());
}

namespace {

// The server's DIFAL functions as the tests need them: the base is the
// merchandise value, the value the differential on it.
class FuncoesDifalSimples : public FuncoesDifal
{
public:
    double CalculaBaseDifal(const QString &, double ValorMercadoria, double, double, double, int, double) override
    {
        return ValorMercadoria;
    }
    double CalculaValorDifal(const QString &, double, double Base, double Diferencial, double, double) override
    {
        return Base * Diferencial / 100;
    }
};

// A merchandise value of 1000 with rates of 12 % and 18 % leaves a differential of 6 points, and
// the whole share goes to the destination.
FatosPartilhaDifal Partilha(const char *Forma)
{
    FatosPartilhaDifal F;
    F.Forma = QString::fromLatin1(Forma);
    F.ValorMercadoria = 1000;
    F.BaseCalculoIcms = 1000;
    F.AliquotaInterestadual = 12;
    F.AliquotaIcmsDestino = 18;
    F.PercentualPartilha = 100;
    return F;
}

} // namespace

TEST(PartilhaDifal, PorDentroComPobrezaMetodoUEPercentuaisVazios)
{
    FuncoesDifalSimples Funcoes;
    auto Gross = Partilha("D");
    Gross.PercentualPobreza = 2;
    auto R = CalculaDifalPartilha(Funcoes, Gross);
    // 1100 is (1000 - 120) / (1 - 0.18 - 0.02): the poverty rate enters the divisor too. The
    // poverty value of 20 is 2 % of 1000, not of 1100, and a share of 100 % leaves 0 for the
    // origin.
    EXPECT_DOUBLE_EQ(R.BaseIcmsDestino, 1100.00);
    EXPECT_DOUBLE_EQ(R.ValorCombatePobreza, 20.00);
    EXPECT_DOUBLE_EQ(R.ValorIcmsDestino, 80.00);
    EXPECT_DOUBLE_EQ(R.ValorIcmsInicio, 0.00);

    auto U = Partilha("U");
    U.PercentualPartilha.reset(); // taken and stored as 100
    U.PercentualPobreza = -3;     // stored as 0
    R = CalculaDifalPartilha(Funcoes, U);
    EXPECT_EQ(R.PercentualPartilha, 100);
    EXPECT_EQ(R.PercentualPobreza, 0);
    // 1000 x (18 - 12) % = 60, all for the destination because the empty share counts as 100.
    EXPECT_DOUBLE_EQ(R.ValorIcmsDestino, 60.00);
    EXPECT_DOUBLE_EQ(R.ValorIcmsInicio, 0.00);

    auto Zero = Partilha("U");
    Zero.ValorMercadoria = 0; // the tab keeps its values
    EXPECT_FALSE(CalculaDifalPartilha(Funcoes, Zero).GravaValores);

    auto Cem = Partilha("D");
    // 100 % plus 2 % leaves no positive divisor for the gross-up, hence the refusal.
    Cem.AliquotaIcmsDestino = 100;
    Cem.PercentualPobreza = 2;
    R = CalculaDifalPartilha(Funcoes, Cem);
    ASSERT_TRUE(R.Recusa);
    EXPECT_FALSE(R.GravaValores);

    // CFOPs starting with 2 (another state) or 3 (abroad) enable the tab; 1102, inside the state,
    // and an empty code do not.
    EXPECT_TRUE(HabilitaAbaDifal(QStringLiteral("2102")));
    EXPECT_TRUE(HabilitaAbaDifal(QStringLiteral("3102")));
    EXPECT_FALSE(HabilitaAbaDifal(QStringLiteral("1102")));
    EXPECT_FALSE(HabilitaAbaDifal(QString()));
}

TEST(PisCofins, LiminarDeduzIcmsSoDaBaseDoPisPelaEmpresa)
{
    FatosDeducaoPisCofins F;
    F.LiminarExcluirIcmsBasePis = 1;
    F.Empresa.IcmsPis = 1;
    F.Item.IcmsCofins = 1; // not used: the item has no exception
    F.ValorIcmsDestacadoNfe = 120;
    auto Bases = DeduzBasePisCofins(1000, 0, 0, 0, F);
    // 1000 - 120 = 880 for PIS. Cofins stays at 1000 because the company's own flag for it is not
    // set.
    EXPECT_DOUBLE_EQ(Bases->Pis, 880);
    EXPECT_DOUBLE_EQ(Bases->Cofins, 1000);
    // With nothing left to deduct the result is empty, instead of a pair of unchanged bases.
    F.LiminarExcluirIcmsBasePis = 0;
    EXPECT_FALSE(DeduzBasePisCofins(1000, 0, 0, 0, F));

    // Each tax has two rates, PIS first. Without a regime the first of the pair is used, and
    // regime 2 picks the second.
    const AliquotasSituacaoPisCofins S{1.65, 0.65, 7.6, 3.0};
    EXPECT_DOUBLE_EQ(AliquotasPadraoPisCofins(S, std::nullopt).Cofins, 7.6);
    EXPECT_DOUBLE_EQ(AliquotasPadraoPisCofins(S, 2).Pis, 0.65);
    EXPECT_FALSE(CreditaPisCofins(1, 0));
}

TEST(Dief, CodigosPorEscopoDoCfopEValorDeSt)
{
    // In state and interstate entries a value above 0 offers code 1 alone, while 0 offers the
    // higher codes, with 2 added for FE. A negative value offers no code but keeps the list
    // enabled. Scope EI disables the list, and an exit keeps it enabled without a blank row or
    // codes.
    struct Caso {
        const char *Operacao;
        const char *Local;
        double Valor;
        bool Branco;
        std::vector<int> Codigos;
        bool Habilitada;
    } Casos[] = {
        {"E", "DE", 10, true, {1}, true},   {"E", "DE", 0, true, {3, 4, 5}, true},
        {"E", "FE", 10, true, {1}, true},   {"E", "FE", 0, true, {2, 3, 4, 5}, true},
        {"E", "FE", -1, true, {}, true},    {"E", "EI", 0, true, {}, false},
        {"S", "DE", 0, false, {}, true},
    };
    for (const auto &C : Casos) {
        SCOPED_TRACE(std::string(C.Operacao) + C.Local + std::to_string(C.Valor));
        auto D = configurarDief(QString::fromLatin1(C.Operacao), QString::fromLatin1(C.Local), C.Valor);
        EXPECT_EQ(D.LinhaEmBranco, C.Branco);
        EXPECT_EQ(D.Codigos, C.Codigos);
        EXPECT_EQ(D.ListaHabilitada, C.Habilitada);
        // The stored operation is to be cleared exactly when the list is disabled.
        EXPECT_EQ(D.LimpaOperacao, !C.Habilitada);
    }
}
