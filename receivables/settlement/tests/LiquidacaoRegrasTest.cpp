/*
 * Checks the settlement rules against tables of inputs and expected results, with money written as
 * decimal text. The sample title from titulo() is adjusted where a test needs it, combined with a
 * set of parameters and passed to PreparaLinhaTrabalho, whose working line is then compared field
 * by field. The remaining tests call the smaller rules directly: type letter to form of
 * settlement, gross to net and back, missing account, and keys to act and buttons. Each test
 * builds its own inputs, so nothing is shared and the order of running does not matter.
 */
#include "receivables/settlement/LiquidacaoRegras.h"

#include <gtest/gtest.h>

namespace {

// Takes amounts as text so that expected values never pass through a binary floating-point
// literal. Percentages go through it too.
Currency c(const char *texto)
{
    return Currency::fromString(QString::fromLatin1(texto));
}

TEST(LiquidacaoRegras, LetraDoTipoDizComoLiquida)
{
    // "J" and an empty letter must both come out as Recusada, so a missing type never falls into
    // one of the accepted forms.
    const struct {
        const char *letra;
        FormaLiquidacao forma;
    } casos[] = {{"D", FormaLiquidacao::TituloAtual},  {"F", FormaLiquidacao::TituloAtual},
                 {"N", FormaLiquidacao::TituloAtual},  {"B", FormaLiquidacao::Selecionados},
                 {"C", FormaLiquidacao::Selecionados}, {"V", FormaLiquidacao::Selecionados},
                 {"J", FormaLiquidacao::Recusada},     {"", FormaLiquidacao::Recusada}};
    for (const auto &caso : casos)
        EXPECT_EQ(FormaDoTipoBaixa(QString::fromLatin1(caso.letra)), caso.forma) << caso.letra;
}

// A title open at 1,000.00 (1,030.00 updated), fine 20.00, interest 10.00,
// rebate 5.00, 2% discount until 10/12/2026.
TituloAberto titulo(int diasAtraso)
{
    TituloAberto t;
    t.Sequencial = Variant(99);
    t.ValorAberto = c("1000.00");
    t.ValorAtualizado = c("1030.00");
    t.ValorMulta = c("20.00");
    t.ValorMora = c("10.00");
    t.Abatimento = c("5.00");
    // Holds the percentage itself, not a fraction: 1000.00 * 2 / 100 gives the 20.00 expected
    // below. It applies to the open value; on the updated 1030.00 it would give 20.60.
    t.DescontoPercentual = c("2");
    t.DiasAtraso = diasAtraso;
    t.DataDesconto = DateTime::fromDate(2026, 12, 10);
    return t;
}

TEST(LiquidacaoRegras, LinhaPreparadaPelasMarcasDosParametros)
{
    using P = ParametrosLiquidacao;
    const struct {
        const char *caso;
        int atraso;
        DateTime base;
        // A plain function pointer is enough because the lambdas capture nothing. Each one
        // switches flags on in a fresh P, and the last case, which sets none, relies on all of
        // them starting false.
        void (*marca)(P &);
        const char *a1, *a2, *d1, *d2;
    } casos[] = {
        {"sem atraso nao ha acrescimo", 0, DateTime::fromDate(2026, 12, 20),
         [](P &p) { p.Acrescimo1Multa = p.Acrescimo1Mora = p.Acrescimo2Multa = p.Acrescimo2Mora = true; }, "0", "0",
         "0", "0"},
        {"multa e mora no acrescimo 1", 3, DateTime::fromDate(2026, 12, 20),
         [](P &p) { p.Acrescimo1Multa = p.Acrescimo1Mora = true; }, "30.00", "0", "0", "0"},
        {"a multa em dois acrescimos soma duas vezes", 3, DateTime::fromDate(2026, 12, 20),
         [](P &p) { p.Acrescimo1Multa = p.Acrescimo2Multa = true; }, "20.00", "20.00", "0", "0"},
        {"mora no acrescimo 2", 3, DateTime::fromDate(2026, 12, 20), [](P &p) { p.Acrescimo2Mora = true; }, "0",
         "10.00", "0", "0"},
        {"desconto no proprio dia do desconto", 0, DateTime::fromDate(2026, 12, 10),
         [](P &p) { p.Desconto1DescontoAte = true; }, "0", "0", "20.00", "0"},
        {"um dia depois so o abatimento", 0, DateTime::fromDate(2026, 12, 11),
         [](P &p) { p.Desconto1DescontoAte = p.Desconto1Abatimento = true; }, "0", "0", "5.00", "0"},
        {"desconto e abatimento nos dois descontos", 0, DateTime::fromDate(2026, 12, 1),
         [](P &p) { p.Desconto1DescontoAte = p.Desconto2DescontoAte = p.Desconto1Abatimento = p.Desconto2Abatimento = true; },
         "0", "0", "25.00", "25.00"},
        {"marcas desligadas", 5, DateTime::fromDate(2026, 12, 1), [](P &) {}, "0", "0", "0", "0"},
    };
    for (const auto &caso : casos) {
        P p;
        p.ContaAcrescimo1 = QStringLiteral("3.1.01");
        p.ContaDesconto1 = QStringLiteral("4.1.02");
        caso.marca(p);
        // The half day added to the base must not survive into Data, which is compared with the
        // bare date. It also proves that the discount limit counts whole days: the case on
        // 10/12/2026 still gets its 20.00.
        const LinhaTrabalho l = PreparaLinhaTrabalho(titulo(caso.atraso), p, 41, caso.base + 0.5, false);
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(l.Acrescimo1, c(caso.a1));
        EXPECT_EQ(l.Acrescimo2, c(caso.a2));
        EXPECT_EQ(l.Desconto1, c(caso.d1));
        EXPECT_EQ(l.Desconto2, c(caso.d2));
        // Gross is the open value and net the updated one, whatever the charges.
        EXPECT_EQ(l.Bruto, c("1000.00"));
        EXPECT_EQ(l.Liquido, c("1030.00"));
        // The accounts are copied from the parameters even in cases where the matching amount is
        // zero.
        EXPECT_EQ(l.ContaAcrescimo1, QStringLiteral("3.1.01"));
        EXPECT_EQ(l.ContaDesconto1, QStringLiteral("4.1.02"));
        EXPECT_EQ(l.TipoBaixa, 41);
        EXPECT_EQ(l.Data, caso.base);
    }
}

TEST(LiquidacaoRegras, TituloSemDataDeDescontoNuncaTemDescontoPercentual)
{
    TituloAberto t = titulo(0);
    // Without a discount date the percentage is dropped even for a base date as early as 2000. The
    // rebate does not depend on a date, so its 5.00 remains.
    t.DataDesconto = DateTime();
    ParametrosLiquidacao p;
    p.Desconto1DescontoAte = p.Desconto1Abatimento = true;
    EXPECT_EQ(PreparaLinhaTrabalho(t, p, 41, DateTime::fromDate(2000, 1, 1), false).Desconto1, c("5.00"));
}

TEST(LiquidacaoRegras, DescontoArredondadoAoCentavo)
{
    TituloAberto t = titulo(0);
    t.ValorAberto = c("100.10");
    // Rounding to the cent gives 2.50. The raw value lies below the midpoint 2.505, so this case
    // does not settle how an exact half is rounded.
    t.DescontoPercentual = c("2.5"); // 2.5025
    t.Abatimento = Currency();
    ParametrosLiquidacao p;
    p.Desconto2DescontoAte = true;
    EXPECT_EQ(PreparaLinhaTrabalho(t, p, 41, DateTime::fromDate(2026, 12, 1), false).Desconto2, c("2.50"));
}

TEST(LiquidacaoRegras, DevolucaoIntegralPreparaZerosSemContas)
{
    ParametrosLiquidacao p;
    p.ContaAcrescimo1 = QStringLiteral("3.1.01");
    p.Acrescimo1Multa = p.Desconto1Abatimento = true;
    // With these flags and 4 days late, the line would carry a 20.00 fine and a 5.00 rebate; the
    // final true overrides both and clears the account as well. The title key is still kept, so
    // the line can be traced to its title.
    const LinhaTrabalho l = PreparaLinhaTrabalho(titulo(4), p, 41, DateTime::fromDate(2026, 12, 20), true);
    for (Currency v : {l.Bruto, l.Liquido, l.Acrescimo1, l.Acrescimo2, l.Desconto1, l.Desconto2})
        EXPECT_EQ(v, Currency());
    EXPECT_TRUE(l.ContaAcrescimo1.isEmpty());
    EXPECT_EQ(l.Titulo.toInt(), 99);
}

TEST(LiquidacaoRegras, BrutoELiquidoUmDoOutro)
{
    // The order is gross, net, additions 1 and 2, discounts 1 and 2. Net is 100.00 + 2.00 + 0.50 -
    // 1.00 = 101.50, and the way back reverses the signs.
    ValoresLinha v{c("100.00"), Currency(), c("2.00"), c("0.50"), c("1.00"), Currency()};
    EXPECT_EQ(LiquidoDoBruto(v), c("101.50"));
    v.Liquido = c("101.50");
    v.Bruto = Currency();
    EXPECT_EQ(BrutoDoLiquido(v), c("100.00"));
}

TEST(LiquidacaoRegras, ValorSemContaNaOrdemDasContas)
{
    const QString conta = QStringLiteral("3.1.01");
    // An amount as small as 0.01 already requires its account. Where two are missing, as with
    // addition 2 and discount 1, only the first in order is reported; an empty message means
    // nothing is missing.
    const struct {
        ValoresLinha valores;
        const char *mensagem;
    } casos[] = {
        {{c("100"), c("100"), Currency(), Currency(), Currency(), Currency()}, ""},
        {{c("100"), c("100"), c("0.01"), Currency(), Currency(), Currency()}, "Falta Conta Acréscimo 1 !"},
        {{c("100"), c("100"), Currency(), c("1"), c("1"), Currency()}, "Falta Conta Acréscimo 2 !"},
        {{c("100"), c("100"), Currency(), Currency(), c("1"), c("1")}, "Falta Conta Desconto 1 !"},
        {{c("100"), c("100"), Currency(), Currency(), Currency(), c("1")}, "Falta Conta Desconto 2 !"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(ContaQueFalta(caso.valores, {}, {}, {}, {}), QString::fromUtf8(caso.mensagem));
    // Uses the 0.01 case by its position in the table, so keep it second when adding rows.
    EXPECT_EQ(ContaQueFalta(casos[1].valores, conta, {}, {}, {}), QString());
}

TEST(LiquidacaoRegras, AtoDaBaixaPelasChavesEBotoesDeCadaAto)
{
    // An invoice key with a title key is Fatura, while an invoice key alone is Conversao, the only
    // act here that prints.
    const struct {
        qint64 fatura, titulo, movimento, cheque;
        AtoLiquidacao ato;
        bool modifica, retira, retiraSemDireito, imprime;
    } casos[] = {
        {81, 6451, 0, 0, AtoLiquidacao::Fatura, true, false, false, false},
        {0, 0, 900123, 0, AtoLiquidacao::Movimento, true, true, false, false},
        {0, 0, 0, 5501, AtoLiquidacao::Cheque, true, false, false, false},
        {700004, 0, 0, 0, AtoLiquidacao::Conversao, false, false, false, true},
        {0, 0, 0, 0, AtoLiquidacao::Nenhum, false, false, false, false},
    };
    for (const auto &c : casos) {
        const AtoLiquidacao ato = AtoDaBaixa(c.fatura, c.titulo, c.movimento, c.cheque);
        EXPECT_EQ(ato, c.ato) << c.fatura << ' ' << c.titulo << ' ' << c.movimento << ' ' << c.cheque;
        // Asks for the buttons with and without the right, since removing a title needs both the
        // Movimento act and the right.
        const BotoesAto com = BotoesDoAto(ato, true), sem = BotoesDoAto(ato, false);
        EXPECT_EQ(com.Modifica, c.modifica);
        EXPECT_EQ(com.RetiraTitulo, c.retira);
        EXPECT_EQ(sem.RetiraTitulo, c.retiraSemDireito);
        EXPECT_EQ(com.Imprime, c.imprime);
    }
}

} // namespace
