/*
 * Checks the arithmetic and choices behind collection instructions without a window or a database:
 * daily interest and fine, rounding, the complement of a return, the instruction proposed for it
 * and whether closing must check its total. Each test feeds plain values to the rule functions and
 * compares the results with amounts or codes worked out by hand. The complement test chains three
 * functions, since the text shown to the clerk is what gets converted for storage.
 */
#include "receivables/instrucoes/InstrucaoLoteRegras.h"

#include <gtest/gtest.h>

namespace {

Currency c(const char *t)
{
    return Currency::fromString(QString::fromLatin1(t));
}

TEST(InstrucaoLoteRegras, MoraEMultaPelosDoisMetodos)
{
    // The two method names act independently and ignore case. On a 500.00 title with rates 2 and
    // 10, METODO_C keeps the interest at 2 but takes the fine as 10% of 500 = 50; METODO_A or an
    // empty name takes the interest as 2% of 500 = 10 and keeps the fine at 10.
    const struct {
        const char *mora, *multa, *moraDiaria, *multaTitulo;
    } casos[] = {
        {"METODO_C", "METODO_C", "2", "50"},
        {"METODO_A", "METODO_A", "10", "10"},
        {"metodo_c", "", "2", "10"},
        {"", "Metodo_C", "10", "50"},
    };
    for (const auto &k : casos) {
        const MoraMulta m = CalculaMoraMulta(c("500.00"), c("2"), c("10"), QString::fromLatin1(k.mora),
                                             QString::fromLatin1(k.multa));
        EXPECT_EQ(m.MoraDiaria, c(k.moraDiaria)) << k.mora;
        EXPECT_EQ(m.Multa, c(k.multaTitulo)) << k.multa;
    }
}

TEST(InstrucaoLoteRegras, TruncarDecideNaTerceiraCasa)
{
    // Despite the name, the result is rounded at the third decimal: 12.344 gives 12.34, 12.345
    // gives 12.35 and 7.999 carries up to 8.
    const struct {
        double valor;
        const char *esperado;
    } casos[] = {{12.345, "12.35"}, {12.344, "12.34"}, {7.999, "8"}, {0.005, "0.01"}, {100, "100"}, {3.1, "3.1"}};
    for (const auto &k : casos)
        EXPECT_EQ(Truncar(k.valor), c(k.esperado)) << k.valor;
}

TEST(InstrucaoLoteRegras, ComplementoDaDevolucaoMostradoEGravado)
{
    DadosDevolucao integral;
    integral.Tipo = 0;
    integral.Abrangencia = 1;
    integral.TotalDesconto2 = c("100");
    integral.TotalValorIcmsSt = c("18");
    DadosDevolucao agrupado = integral;
    agrupado.Agrupado = true;
    agrupado.TotalDesconto = c("400");
    DadosDevolucao agrupado200 = agrupado;
    agrupado200.TotalDesconto = c("200");
    DadosDevolucao parcial = integral;
    parcial.Abrangencia = 0;
    parcial.TotalGeral = c("73.5");
    DadosDevolucao grande = integral;
    grande.TotalDesconto2 = c("1100");
    DadosDevolucao outraVenda = integral;
    outraVenda.Composicao = QStringLiteral("O");
    outraVenda.DescontoSobrepreco = 12.345;
    // A full return yields 100 + 18 = 118, capped by the open amount, so 90 open gives 90. A
    // grouped one takes TotalDesconto under the same cap: 400 becomes 280, 200 stays.
    const struct {
        const DadosDevolucao *devolucao;
        const char *aberto, *abatimento, *valor, *mostrado, *gravado;
    } casos[] = {
        {&integral, "500", "0", "500", "118,00", "118.00"},
        {&integral, "90", "0", "90", "90", "90"},
        {&grande, "5000", "0", "5000", "1.118,00", "1118.00"},
        {&agrupado, "280", "20", "300", "280", "280"},
        {&agrupado200, "280", "20", "300", "200", "200"},
        {&parcial, "500", "0", "500", "73,5", "73.5"},
        {&outraVenda, "500", "0", "500", "12,35", "12.35"},
    };
    for (const auto &k : casos) {
        const QString mostrado =
            ComplementoMostrado(ComplementoDaDevolucao(*k.devolucao, c(k.aberto), c(k.abatimento), c(k.valor)));
        EXPECT_EQ(mostrado, QString::fromUtf8(k.mostrado));
        EXPECT_EQ(ComplementoGravado(mostrado), QString::fromUtf8(k.gravado));
    }
    // Text that is no amount is kept as typed.
    for (const char *t : {"10/03/2099", "Cartório 2", ".", "1,2,3"})
        EXPECT_EQ(ComplementoGravado(QString::fromUtf8(t)), QString::fromUtf8(t));
}

TEST(InstrucaoLoteRegras, InstrucaoPropostaPeloTipoDaDevolucao)
{
    const InstrucoesDevolucao codigos{Variant(11), Variant(12), Variant(21), Variant(22),
                                      Variant(31), Variant(32), Variant(41), Variant(42)};
    // Weight break outranks the extent: kind 0 with extent 1 gives 11/12 with it and 31/32
    // without. Unmatched combinations keep the fallback, 99.
    const struct {
        int tipo, abrangencia;
        bool quebra;
        int semEnvio, comEnvio;
    } casos[] = {
        {0, 1, true, 11, 12},   {6, 0, false, 11, 12},  {0, 0, false, 21, 22}, {1, 0, false, 21, 22},
        {0, 1, false, 31, 32},  {1, 1, false, 31, 32},  {8, 1, false, 41, 42}, {2, 1, false, 99, 99},
        {0, -1, false, 99, 99},
    };
    for (const auto &k : casos) {
        DadosDevolucao d;
        d.Tipo = k.tipo;
        d.Abrangencia = k.abrangencia;
        d.QuebraPeso = k.quebra;
        EXPECT_EQ(InstrucaoDaDevolucao(d, codigos, false, Variant(99)).toInt(), k.semEnvio) << k.tipo;
        EXPECT_EQ(InstrucaoDaDevolucao(d, codigos, true, Variant(99)).toInt(), k.comEnvio) << k.tipo;
    }
    DadosDevolucao d;
    d.Tipo = 1;
    d.Abrangencia = 1;
    EXPECT_TRUE(ConfereAoFechar(d));
    // Each exclusion is undone before the next, so every false result has a single cause.
    d.Agrupado = true;
    EXPECT_FALSE(ConfereAoFechar(d));
    d.Agrupado = false;
    d.Composicao = QStringLiteral("O");
    EXPECT_FALSE(ConfereAoFechar(d));
    d.Composicao.clear();
    d.Abrangencia = 0;
    EXPECT_FALSE(ConfereAoFechar(d));
}

} // namespace
