/*
 * Checks the text, number, date, check digit, SHA-1 and base 64 functions of Rotinas, with no
 * database. Most groups are tables of cases run through one parameterized test, where nome becomes
 * part of the test name; single tests cover errors and odd input. The check digit functions differ
 * in how they treat letters and remainders 0 and 1, so the expected values of one do not carry
 * over to another.
 */
#include "foundation/Rotinas.h"
#include "foundation/U_KAVRO.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CasoTexto {
    const char *nome;
    // Held as a function so that the call runs inside its own test and not while the table of
    // cases is being built.
    std::function<QString()> chamada;
    QString esperado;
};

class Texto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(Texto, DaOResultadoDoCaso)
{
    EXPECT_EQ(GetParam().chamada(), GetParam().esperado);
}

// CompletaZerosEsquerda counts the blanks before dropping them: four characters of six ask for two
// zeros, hence 0012. RemoveTrecho counts from 1, so 2 and 3 take bcd out of abcdef; a length past
// the end stops there, and a start past the end changes nothing. FormataNumero15Digitos fills up
// but leaves 16 digits as they are.
INSTANTIATE_TEST_SUITE_P(
    Rotinas, Texto,
    ::testing::Values(
        CasoTexto{"ExtraiNumeros", [] { return ExtraiNumeros(u"12.345-6/a9"_qs); }, u"1234569"_qs},
        CasoTexto{"ZerosAteOTamanho", [] { return CompletaZerosEsquerda(u"123"_qs, 6); }, u"000123"_qs},
        CasoTexto{"ZerosNuncaCorta", [] { return CompletaZerosEsquerda(u"1234567"_qs, 6); }, u"1234567"_qs},
        CasoTexto{"ZerosContaOsBrancosAntesDeTirar", [] { return CompletaZerosEsquerda(u"  12"_qs, 6); }, u"0012"_qs},
        CasoTexto{"EspacosAEsquerda", [] { return CompletaEspacosEsquerda(u"ab"_qs, 4); }, u"  ab"_qs},
        CasoTexto{"TiraBrancosDaEsquerda", [] { return RemoveEspacosEsquerda(u"   x"_qs); }, u"x"_qs},
        CasoTexto{"TiraBrancosDaDireitaMantemTab", [] { return RemoveEspacosDireita(u"\tx  "_qs); }, u"\tx"_qs},
        CasoTexto{"TiraBrancosDosDoisLadosMantemOsDeDentro", [] { return RemoveEspacos(u"  a b  "_qs); }, u"a b"_qs},
        CasoTexto{"RepeteCaractereNegativo", [] { return RepeteCaractere(u'x', -2); }, QString()},
        CasoTexto{"RepeteTexto", [] { return RepeteTexto(u"ab"_qs, 3); }, u"ababab"_qs},
        CasoTexto{"GeraEspacos", [] { return GeraEspacos(3); }, u"   "_qs},
        CasoTexto{"SubstituiCaractere", [] { return SubstituiCaractere(u"a-b-c"_qs, u'-', u'/'); }, u"a/b/c"_qs},
        CasoTexto{"RemoveTrechoNoMeio", [] { return RemoveTrecho(u"abcdef"_qs, 2, 3); }, u"aef"_qs},
        CasoTexto{"RemoveTrechoAlemDoFim", [] { return RemoveTrecho(u"abcdef"_qs, 5, 10); }, u"abcd"_qs},
        CasoTexto{"RemoveTrechoForaDoTexto", [] { return RemoveTrecho(u"abc"_qs, 7, 1); }, u"abc"_qs},
        CasoTexto{"RemoveAcentosMantemUTrema", [] { return RemoveAcentos(u"Ação Über"_qs); }, u"Acao Über"_qs},
        CasoTexto{"RemoveAcentosDoProduto", [] { return RemoveAcentos(u"Œœß²\"'"_qs); }, u"RSb2  "_qs},
        CasoTexto{"LimpaLeituraCheque", [] { return LimpaLeituraCheque(u"<23709?:1234>Çç!"_qs); }, u"237091234"_qs},
        CasoTexto{"AjustaNomeArquivo", [] { return AjustaNomeArquivo(u"a\"*/:<>?\\|b"_qs); }, u"a---------b"_qs},
        CasoTexto{"MesMarco", [] { return RetornaNomeMes(3); }, u"Março"_qs},
        CasoTexto{"MesDezembro", [] { return RetornaMesExtenso(12); }, u"Dezembro"_qs},
        CasoTexto{"Formata8Digitos", [] { return FormataNumero8Digitos(u"12.345-6"_qs); }, u"00123456"_qs},
        CasoTexto{"Formata8SemDigitos", [] { return FormataNumero8Digitos(u"abc"_qs); }, u"00000000"_qs},
        CasoTexto{"Formata15Digitos", [] { return FormataNumero15Digitos(u"1.234"_qs); }, u"000000000001234"_qs},
        CasoTexto{"Formata15NaoCortaOsLongos", [] { return FormataNumero15Digitos(u"1234567890123456"_qs); },
                  u"1234567890123456"_qs}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(ConverteTextoValor, LeOFormatoBrasileiroEDevolveOPadraoQuandoNaoENumero)
{
    // The dot groups thousands and the comma marks decimals. The second argument comes back when
    // the text is no number.
    EXPECT_DOUBLE_EQ(ConverteTextoValor(u"1.234,56"_qs, -1), 1234.56);
    EXPECT_DOUBLE_EQ(ConverteTextoValor(u"12"_qs, -1), 12);
    EXPECT_DOUBLE_EQ(ConverteTextoValor(u"doze"_qs, -7.5), -7.5);
}

TEST(DecodificaDataHora, SeparaOsSeteCampos)
{
    const TDataHoraDecodificada d = DecodificaDataHora(DateTime::fromDateTime(2024, 2, 29, 13, 45, 30, 250));
    EXPECT_EQ(d, (TDataHoraDecodificada{2024, 2, 29, 13, 45, 30, 250}));
}

TEST(RetornaCaminhoModulo, DaOArquivoDoProgramaQueContemARotina)
{
    // The expected ending is the name of this test program, so renaming its build target breaks
    // the test.
    EXPECT_TRUE(RetornaCaminhoModulo().endsWith(u"/foundation_rotinas_test"_qs)) << RetornaCaminhoModulo().toStdString();
}

// --- Check digits -------------------------------------------------------------

struct CasoCodigoBarras {
    const char *nome;
    const char *codigo; // the digit at position 5 is the one expected
};

class CodigoBarras : public ::testing::TestWithParam<CasoCodigoBarras> {};

TEST_P(CodigoBarras, CalculaEValidaODigitoGeral)
{
    const QString codigo = QString::fromLatin1(GetParam().codigo);
    EXPECT_EQ(CalculaDigitoCodigoBarras(codigo), codigo.mid(4, 1).toInt());
    EXPECT_TRUE(ValidaCodigoBarras(codigo));
    QString errado = codigo;
    // Moves the digit at index 4 on by one, with 9 going to 0, so the code stays numeric and fails
    // on its check digit alone.
    errado[4] = QChar(u'0' + (codigo[4].unicode() - u'0' + 1) % 10);
    EXPECT_FALSE(ValidaCodigoBarras(errado));
}

// Remainders 0, 1 and 10 all give digit 1 here. For Resto0, the other 43 digits weighted 2 to 9
// from the right add up to 814 = 74 x 11, remainder 0.
INSTANTIATE_TEST_SUITE_P(
    Rotinas, CodigoBarras,
    ::testing::Values(CasoCodigoBarras{"BancoDoBrasil", "00193373700000001000500940144816060680935031"},
                      CasoCodigoBarras{"Resto0", "00191373700000001000500940144816069078666617"},
                      CasoCodigoBarras{"Resto1", "00191373700000001000500940144816060308246281"},
                      CasoCodigoBarras{"Resto10", "00191373700000001000500940144816069482199351"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(CodigoBarras, CalculoCompletaComZerosEContaLetrasComoZero)
{
    // Trimmed, filled with zeros on the right to 44, letters read as 0.
    EXPECT_EQ(CalculaDigitoCodigoBarras(u" 0019 "_qs), CalculaDigitoCodigoBarras(u"0019"_qs.leftJustified(44, u'0')));
    EXPECT_EQ(CalculaDigitoCodigoBarras(u"A0193373700000001000500940144816060680935031"_qs),
              CalculaDigitoCodigoBarras(u"00193373700000001000500940144816060680935031"_qs));
    // Validation is stricter than the calculation: a letter raises an error where the calculation
    // reads 0.
    EXPECT_THROW(ValidaCodigoBarras(u"A0193373700000001000500940144816060680935031"_qs), EConvertError);
}

TEST(LinhaDigitavel, ConfereOsTresCampos)
{
    const QString linha = u"00190500954014481606906809350314337370000000100"_qs;
    EXPECT_TRUE(ValidaLinhaDigitavel(linha));
    // These are the indexes of the check digits that close the three fields. The first field is
    // 001905009: doubling every other digit from the right and adding the digits of each product
    // gives 25, so its check digit is 5.
    for (int posicao : {9, 20, 31}) {
        QString errada = linha;
        errada[posicao] = QChar(u'0' + (linha[posicao].unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(ValidaLinhaDigitavel(errada)) << "campo terminado na posição " << posicao + 1;
    }
    QString geralErrado = linha;
    geralErrado[32] = u'9'; // the general digit is not checked here
    EXPECT_TRUE(ValidaLinhaDigitavel(geralErrado));
    QString comLetra = linha;
    comLetra[3] = u'X';
    // A letter is an error, not just an invalid line, so callers have to be ready for the
    // exception.
    EXPECT_THROW(ValidaLinhaDigitavel(comLetra), EConvertError);
}

struct CasoModulo11 {
    const char *nome;
    const char *numero;
    int pesoMaximo;
    // True asks for the remainder itself, false for the digit made from it.
    bool resto;
    const char *esperado;
};

class Modulo11 : public ::testing::TestWithParam<CasoModulo11> {};

TEST_P(Modulo11, DaODigitoOuOResto)
{
    const auto &c = GetParam();
    EXPECT_EQ(CalculaModulo11(QString::fromLatin1(c.numero), c.pesoMaximo, c.resto), QString::fromLatin1(c.esperado));
}

// Weights start at 2 on the right. 261533 gives 6 + 9 + 20 + 5 + 36 + 14 = 90, remainder 2, digit
// 11 - 2 = 9; remainders 0 and 1 give 0. With a maximum of 7, the seventh digit of 1000000 has
// weight 2 again, where a maximum of 9 would give it 8.
INSTANTIATE_TEST_SUITE_P(
    Rotinas, Modulo11,
    ::testing::Values(CasoModulo11{"Resto0", "191", 9, false, "0"}, CasoModulo11{"Resto1", "6", 9, false, "0"},
                      CasoModulo11{"Resto10", "5", 9, false, "1"}, CasoModulo11{"Resto2", "261533", 9, false, "9"},
                      CasoModulo11{"ZeroComResto", "0", 9, true, "0"}, CasoModulo11{"RestoPedido", "5", 9, true, "10"},
                      // weights 2..7 then 2 again
                      CasoModulo11{"PesoMaximo7", "1000000", 7, true, "2"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(Modulo11, LetraEErroDeConversao)
{
    EXPECT_THROW(CalculaModulo11(u"12a"_qs, 9, false), EConvertError);
}

TEST(DigitoAgenciaConta, RestosZeroEUmDaoZero)
{
    EXPECT_EQ(CalculaDigitoAgenciaConta(u"0"_qs), u"0"_qs);   // resto 0
    EXPECT_EQ(CalculaDigitoAgenciaConta(u"6"_qs), u"0"_qs);   // resto 1
    EXPECT_EQ(CalculaDigitoAgenciaConta(u"5"_qs), u"1"_qs);   // resto 10
    // 4x2 + 3x3 + 2x4 + 1x5 = 30, which leaves 8, and 11 - 8 = 3.
    EXPECT_EQ(CalculaDigitoAgenciaConta(u"1234"_qs), u"3"_qs); // resto 8
}

TEST(DigitoVerificador, PulaOQueNaoEDigitoEOutrosModulosDaoZero)
{
    EXPECT_EQ(CalculaDigitoVerificador(u"1-2"_qs, 10), 5);
    // 2x2 + 1x1 = 5, and 10 - 5 = 5. The hyphen in the line above is skipped without using up a
    // weight.
    EXPECT_EQ(CalculaDigitoVerificador(u"12"_qs, 10), 5);
    EXPECT_EQ(CalculaDigitoVerificador(u"18"_qs, 10), 2); // 8x2 = 16 adds 1 + 6
    EXPECT_EQ(CalculaDigitoVerificador(u"191"_qs, 11), 0);
    EXPECT_EQ(CalculaDigitoVerificador(u"6"_qs, 11), 0);
    EXPECT_EQ(CalculaDigitoVerificador(u"5"_qs, 11), 1);
    EXPECT_EQ(CalculaDigitoVerificador(u"1.9.1"_qs, 11), 0);
    EXPECT_EQ(CalculaDigitoVerificador(u"abc"_qs, 10), 0);
    EXPECT_EQ(CalculaDigitoVerificador(QString(), 11), 0);
    // A modulus other than 10 or 11 gives 0, which cannot be told apart from a real digit 0.
    EXPECT_EQ(CalculaDigitoVerificador(u"123"_qs, 7), 0);
}

// --- SHA-1 ----------------------------------------------------------------------

struct CasoSHA1 {
    const char *nome;
    QString texto;
    const char *hexa;
};

class SHA1 : public ::testing::TestWithParam<CasoSHA1> {};

TEST_P(SHA1, VetoresDaNormaFIPS180)
{
    EXPECT_EQ(ConverteDigestHexa(CalculaSHA1(GetParam().texto)), QString::fromLatin1(GetParam().hexa));
}

// A million bytes fill exactly 15625 blocks of 64, so the padding needs a block of its own.
INSTANTIATE_TEST_SUITE_P(
    Rotinas, SHA1,
    ::testing::Values(
        CasoSHA1{"Vazio", QString(), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        CasoSHA1{"abc", u"abc"_qs, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the padding spills into a second block.
        CasoSHA1{"DoisBlocos", u"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"_qs,
                 "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        CasoSHA1{"UmMilhaoDeA", QString(1000000, u'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(CodificaBase64, AlfabetoComDigitosPrimeiroESemPreenchimento)
{
    // The three bytes of abc split into the 6-bit values 24, 22, 9 and 35. With the digits at 0 to
    // 9 and the capitals from 10, these are O, M, 9 and Z.
    EXPECT_EQ(CodificaBase64(u"abc"_qs), u"OM9Z"_qs);
    EXPECT_EQ(CodificaBase64(u"ab"_qs), u"OM8"_qs);
    EXPECT_EQ(CodificaBase64(u"a"_qs), u"OG"_qs);
    EXPECT_EQ(CodificaBase64(QString()), QString());
    // The chain the fiscal documents use: digest, hexadecimal text, encoding.
    EXPECT_EQ(CodificaBase64(ConverteDigestHexa(CalculaSHA1(u"abc"_qs))).size(), 54);
}

} // namespace
