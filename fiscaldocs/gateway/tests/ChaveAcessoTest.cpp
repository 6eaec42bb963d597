#include "fiscaldocs/gateway/ChaveAcesso.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace {

// SP (35), January 2024, CNPJ 11.222.333/0001-81, NF-e (55), series 1,
// number 12345, normal emission, code 12345678.
PartesChaveAcesso NotaDeSaoPaulo(int cNF = 12345678)
{
    PartesChaveAcesso p;
    p.cUF = 35;
    p.ano = 2024;
    p.mes = 1;
    p.cnpj = u"11.222.333/0001-81"_qs;
    p.modelo = 55;
    p.serie = 1;
    p.numero = 12345;
    p.tpEmis = 1;
    p.cNF = cNF;
    return p;
}

TEST(ChaveAcesso, UmaChaveFeitaAMao)
{
    // 3524011122233300018155001000012345112345678, digit x weight from the
    // right: 8x2 7x3 6x4 5x5 4x6 3x7 2x8 1x9 | 1x2 5x3 4x4 3x5 2x6 1x7 0x8 0x9 |
    // 0x2 0x3 1x4 0x5 0x6 5x7 5x8 1x9 | 8x2 1x3 0x4 0x5 0x6 3x7 3x8 3x9 |
    // 2x2 2x3 2x4 1x5 1x6 1x7 0x8 4x9 | 2x2 5x3 3x4 = 505; 505 mod 11 = 10;
    // 11 - 10 = 1.
    const QString chave = MontaChaveAcesso(NotaDeSaoPaulo());
    EXPECT_EQ(chave, u"35240111222333000181550010000123451123456781"_qs);
    EXPECT_TRUE(ChaveAcessoConfere(chave));
    // The foundation's check of a typed key agrees.
    EXPECT_EQ(ValidaChaveAcesso(chave, 35, u"11222333000181"_qs, DateTime::fromDate(2024, 1, 10), 55, 1, 12345), QString());
}

TEST(ChaveAcesso, RestoZeroOuUmDaZero)
{
    // Sums 507 (remainder 1) and 506 (remainder 0).
    EXPECT_EQ(MontaChaveAcesso(NotaDeSaoPaulo(12345679)).right(1), u"0"_qs);
    EXPECT_EQ(MontaChaveAcesso(NotaDeSaoPaulo(12345687)).right(1), u"0"_qs);
}

TEST(ChaveAcesso, ConferenciaRecusaChaveAlterada)
{
    const QString chave = MontaChaveAcesso(NotaDeSaoPaulo());
    QString trocada = chave;
    trocada[30] = u'9';
    EXPECT_FALSE(ChaveAcessoConfere(trocada));
    EXPECT_FALSE(ChaveAcessoConfere(chave.left(43)));
    EXPECT_FALSE(ChaveAcessoConfere(chave.left(43) + u'X'));
    EXPECT_FALSE(ChaveAcessoConfere(u"NFe"_qs + chave.left(41)));
}

TEST(ChaveAcesso, ParteForaDaFaixa)
{
    const auto com = [](auto altera) {
        PartesChaveAcesso p = NotaDeSaoPaulo();
        altera(p);
        return p;
    };
    EXPECT_THROW(MontaChaveAcesso(com([](auto &p) { p.mes = 13; })), Exception);
    EXPECT_THROW(MontaChaveAcesso(com([](auto &p) { p.numero = 0; })), Exception);
    EXPECT_THROW(MontaChaveAcesso(com([](auto &p) { p.serie = 1000; })), Exception);
    EXPECT_THROW(MontaChaveAcesso(com([](auto &p) { p.cNF = 100000000; })), Exception);
    EXPECT_THROW(MontaChaveAcesso(com([](auto &p) { p.cnpj = u"112223330001810"_qs; })), Exception);
    // A CPF takes three leading zeros.
    const QString cpf = MontaChaveAcesso(com([](auto &p) { p.cnpj = u"123.456.789-09"_qs; }));
    EXPECT_EQ(cpf.mid(6, 14), u"00012345678909"_qs);
    EXPECT_TRUE(ChaveAcessoConfere(cpf));
}

} // namespace
