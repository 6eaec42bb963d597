/*
 * Runs Redonda and RedondaValores over one table of values, so each row shows where the two
 * rounding rules agree and where they part.
 */
#include "purchases/taxrules/ArredondamentoFiscal.h"

#include <gtest/gtest.h>

using namespace taxrules;

namespace {

struct CasoArredondamento {
    const char *Nome;
    double Valor;
    int Casas;
    double Servidor;  // Redonda: halves away from zero
    double Cliente;   // RedondaValores: halves to even
};

// 0.125, 2.125 and 0.375 are exact in binary and so are true halves. 0.375 gives 0.38 under both
// rules because 8 is already even.
const CasoArredondamento Casos[] = {
    {"um_oitavo", 0.125, 2, 0.13, 0.12},
    {"dois_e_um_oitavo", 2.125, 2, 2.13, 2.12},
    {"tres_oitavos", 0.375, 2, 0.38, 0.38},
    {"negativo_meio", -0.125, 2, -0.13, -0.12},
    // 1.005 is a half on its decimal text, though the nearest double lies below it.
    {"meio_decimal_abaixo_em_binario", 1.005, 2, 1.01, 1.0},
    {"alem_da_metade_depois_da_quarta_casa", 0.12500001, 2, 0.13, 0.13},
    {"aquem_da_metade_depois_da_quarta_casa", 1234.5749999, 2, 1234.57, 1234.57},
    {"vai_um_em_cadeia", 9.995, 2, 10.0, 10.0},
    {"quatro_casas", 1.23455, 4, 1.2346, 1.2346},
    {"quatro_casas_par", 1.23445, 4, 1.2345, 1.2344},
    {"inteiro", 2.5, 0, 3.0, 2.0},
};

class Arredondamento : public ::testing::TestWithParam<CasoArredondamento>
{
};

} // namespace

TEST_P(Arredondamento, ServidorMetadeParaLongeDoZeroClienteMetadeParaPar)
{
    const auto &C = GetParam();
    EXPECT_DOUBLE_EQ(Redonda(C.Valor, C.Casas), C.Servidor);
    EXPECT_DOUBLE_EQ(RedondaValores(C.Valor, C.Casas), C.Cliente);
}

// Nome becomes part of the test's name, so it must be unique in the table and hold just ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Arredondamento, ::testing::ValuesIn(Casos),
                         [](const auto &Info) { return std::string(Info.param.Nome); });
