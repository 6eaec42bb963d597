/*
 * Checks the document validators and the text scrambler by calling the functions directly, without
 * a database connection. An access key is compared with the data typed on the invoice and yields a
 * text of findings, empty when all agrees. State registrations yield 0 for valid and 1 for
 * invalid, and are checked through a library loaded at run time. E-mail addresses give a plain yes
 * or no. The scrambler is run in both directions with a key that the tests place in the process
 * environment.
 */
#include "foundation/U_KAVRO.h"
#include "foundation/U_KAVRO_p.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// --- Access keys ----------------------------------------------------------------

// SP, January 2024, CNPJ 12.345.678/0001-95, model 55, series 1, number 12345.
const QString chaveValida = u"35240112345678000195550010000123451234567892"_qs;
// Of this date the key carries just year and month, 2401, so the day plays no part in the
// comparison.
const DateTime emissao = DateTime::fromDate(2024, 1, 15);
const QString cnpj = u"12345678000195"_qs;

// The arguments after the key are state, CNPJ, date, model, series, number and an optional second
// CNPJ; here each agrees with the key.
TEST(ValidaChaveAcesso, ChaveQueConfereNaoDaAchados)
{
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 35, cnpj, emissao, 55, 1, 12345, cnpj), QString());
}

TEST(ValidaChaveAcesso, TamanhoErradoDaSoAMensagemDeTamanho)
{
    // The first 43 digits still match the invoice, but a wrong length ends the check before
    // anything else is compared.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida.left(43), 35, cnpj, emissao, 55, 1, 12345),
              u"Chave de Acesso deve possuir 44 dígitos\r\n"_qs);
}

TEST(ValidaChaveAcesso, DigitoErradoDaSoChaveInvalidaSemCabecalho)
{
    QString errada = chaveValida;
    // Index 43 is the last of 44 digits, the modulo 11 check digit. The weighted sum of the other
    // 43 is 702, 702 mod 11 is 9, and 11 - 9 gives 2, so 3 must fail.
    errada[43] = u'3';
    EXPECT_EQ(ValidaChaveAcesso(errada, 35, cnpj, emissao, 55, 1, 12345), u"Chave de Acesso Inválida!\r\n"_qs);
}

TEST(ValidaChaveAcesso, SemCNPJTerminaDepoisDoDigito)
{
    // State, model, series and number all disagree with the key, yet nothing is reported: without
    // a CNPJ the check stops once the digit is confirmed.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 41, QString(), emissao, 1, 2, 3), QString());
}

TEST(ValidaChaveAcesso, AchadosNaOrdemEntreCabecalhoEFecho)
{
    // Every compared field but the CNPJ differs. Month comes before year in the findings, and the
    // order is part of the expected text.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 41, cnpj, DateTime::fromDate(2023, 3, 1), 57, 2, 54321, cnpj),
              u"Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n"
              "   Estado inválido\r\n"
              "   Mês Inválido\r\n"
              "   Ano Inválido\r\n"
              "   Modelo inválido\r\n"
              "   Série inválida\r\n"
              "   Número inválido\r\n"
              "Por Favor Corrija a Informação e Tente Novamente!"_qs);
}

TEST(ValidaChaveAcesso, MesENumeroErradosSaemNessaOrdem)
{
    // The year still matches, so only the month and the number, 99 against 12345, appear between
    // header and closing line.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 35, cnpj, DateTime::fromDate(2024, 2, 1), 55, 1, 99, cnpj),
              u"Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n"
              "   Mês Inválido\r\n"
              "   Número inválido\r\n"
              "Por Favor Corrija a Informação e Tente Novamente!"_qs);
}

TEST(ValidaChaveAcesso, CNPJDiferenteSoContaComSegundoCNPJEForaDasSeries890a899)
{
    const QString outro = u"98765432000198"_qs;
    const QString cnpjInvalido = u"Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n"
                                 "   CNPJ/CPF inválido\r\n"
                                 "Por Favor Corrija a Informação e Tente Novamente!"_qs;
    // The first CNPJ differs from the key's, but with an empty second one the difference is not
    // reported.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 35, outro, emissao, 55, 1, 12345, QString()), QString());
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 35, outro, emissao, 55, 1, 12345, outro), cnpjInvalido);
    // The key's CNPJ matches the second one: not reported.
    EXPECT_EQ(ValidaChaveAcesso(chaveValida, 35, outro, emissao, 55, 1, 12345, cnpj), QString());
    // Series 890 replaces 001 in the key, which changes the check digit too: the weighted sum
    // rises from 702 to 791, 791 mod 11 is 10, and 11 - 10 gives 1. With the old digit the test
    // would stop at an invalid key and miss the series rule.
    const QString serie890 = u"35240112345678000195558900000123451234567891"_qs;
    // Same mismatch as the reported case above; the series alone suppresses it.
    EXPECT_EQ(ValidaChaveAcesso(serie890, 35, outro, emissao, 55, 890, 12345, outro), QString());
}

// --- State registrations ---------------------------------------------------------

struct CasoInscricao {
    const char *uf;
    const char *inscricao;
    int posicaoDigito = -1; // position of the check digit to change; -1 is the last digit
};

class InscricaoEstadual : public ::testing::TestWithParam<CasoInscricao> {};

// A real registration of the state is valid; the same number with its last
// check digit changed is not.
TEST_P(InscricaoEstadual, ValidaEComDigitoTrocadoInvalida)
{
    const QString uf = QString::fromLatin1(GetParam().uf);
    const QString inscricao = QString::fromLatin1(GetParam().inscricao);
    EXPECT_EQ(ValidaInscricaoEstadual(inscricao, uf), 0);
    QString trocada = inscricao;
    // Most numbers end in their check digit. The SP number beginning with P has it at index 11,
    // the 3 before "/002", so changing the final 2 would not test it.
    qsizetype ultimo = GetParam().posicaoDigito >= 0 ? GetParam().posicaoDigito : trocada.size() - 1;
    // Steps left over separators to the nearest digit; the number must therefore contain a digit
    // at or before the chosen position.
    while (!trocada[ultimo].isDigit())
        --ultimo;
    // Adds one and wraps 9 to 0, so the result is a digit that surely differs from the original.
    trocada[ultimo] = QChar(u'0' + (trocada[ultimo].unicode() - u'0' + 1) % 10);
    EXPECT_EQ(ValidaInscricaoEstadual(trocada, uf), 1) << trocada.toStdString();
}

// Several states appear twice because they accept more than one format, such as RN with nine or
// ten digits and BA with eight or nine.
INSTANTIATE_TEST_SUITE_P(
    Estados, InscricaoEstadual,
    ::testing::Values(
        CasoInscricao{"AC", "01.004.823/001-12"}, CasoInscricao{"AL", "240000048"},
        CasoInscricao{"AP", "030123459"}, CasoInscricao{"AM", "04.145.871-0"},
        CasoInscricao{"BA", "123456-63"}, CasoInscricao{"BA", "1000003-06"},
        CasoInscricao{"CE", "06000001-5"}, CasoInscricao{"DF", "07.300.001.001-09"},
        CasoInscricao{"ES", "082.560.67-6"}, CasoInscricao{"GO", "10.987.654-7"},
        CasoInscricao{"MA", "12000038-5"}, CasoInscricao{"MT", "0013000001-9"},
        CasoInscricao{"MS", "28.312.345-1"}, CasoInscricao{"MG", "062.307.904/0081"},
        CasoInscricao{"PA", "15-999999-5"}, CasoInscricao{"PB", "06000001-5"},
        CasoInscricao{"PR", "123.45678-50"}, CasoInscricao{"PE", "0321418-40"},
        CasoInscricao{"PE", "18.1.001.0000004-9"}, CasoInscricao{"PI", "012345679"},
        CasoInscricao{"RJ", "99.999.99-3"}, CasoInscricao{"RN", "20.040.040-1"},
        CasoInscricao{"RN", "20.0.040.040-0"}, CasoInscricao{"RS", "224/3658792"},
        CasoInscricao{"RO", "0000000062521-3"}, CasoInscricao{"RO", "101.62521-3"},
        CasoInscricao{"RR", "24006628-1"}, CasoInscricao{"SC", "251.040.852"},
        CasoInscricao{"SP", "110.042.490.114"}, CasoInscricao{"SP", "P-01100424.3/002", 11},
        CasoInscricao{"SE", "27123456-3"}, CasoInscricao{"TO", "29.01.022783-6"}),
    [](const auto &info) {
        // Test names may not contain punctuation, so separators are dropped: AC becomes
        // "AC0100482300112". The state in front keeps CE and PB apart, which share the same
        // number.
        std::string nome = info.param.uf;
        for (const char *p = info.param.inscricao; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                nome += *p;
        return nome;
    });

TEST(InscricaoEstadual, IsentoSemCarregarABiblioteca)
{
    // The exemption word is recognised only in capitals; in lower case it is treated as a number
    // and refused.
    EXPECT_EQ(ValidaInscricaoEstadual(u"ISENTO"_qs, u"SP"_qs), 0);
    EXPECT_EQ(ValidaInscricaoEstadual(u"isento"_qs, u"SP"_qs), 1);
}

TEST(InscricaoEstadual, PrefixoTamanhoEEstadoDesconhecido)
{
    EXPECT_EQ(ValidaInscricaoEstadual(u"250000048"_qs, u"AL"_qs), 1); // must begin 24
    // One digit too many after an otherwise valid number.
    EXPECT_EQ(ValidaInscricaoEstadual(u"2400000481"_qs, u"AL"_qs), 1);
    // The number is valid for AL, so the refusal comes from the unknown state.
    EXPECT_EQ(ValidaInscricaoEstadual(u"240000048"_qs, u"XX"_qs), 1);
    EXPECT_EQ(ValidaInscricaoEstadual(QString(), u"SP"_qs), 1);
    EXPECT_EQ(ValidaInscricaoEstadual(u"11004249011A"_qs, u"SP"_qs), 1);
}

TEST(InscricaoEstadual, FalhasDeCargaChegamAoChamador)
{
    try {
        // Calls the loading step with a file name of the test's choice. Both error texts name
        // DllInscE32.Dll regardless of that file name.
        ConsultaBibliotecaInscricao("NaoExiste.so", u"240000048"_qs, u"AL"_qs);
        FAIL() << "sem exceção";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"DllInscE32.Dll Checagem Inscrição Estadual não carregada"_qs);
    }
    try {
        // A library that loads but has no check function.
        ConsultaBibliotecaInscricao("libc.so.6", u"240000048"_qs, u"AL"_qs);
        FAIL() << "sem exceção";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"_qs);
    }
}

// --- E-mail ---------------------------------------------------------------------

struct CasoEmail {
    const char *nome;
    const char *email;
    bool valido;
};

class Email : public ::testing::TestWithParam<CasoEmail> {};

TEST_P(Email, AceitaOuRecusa)
{
    // Read as UTF-8 so that the accented case reaches the validator as one letter rather than two
    // stray characters.
    EXPECT_EQ(ValidaEmail(QString::fromUtf8(GetParam().email)), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, Email,
    ::testing::Values(CasoEmail{"Branco", "   ", true}, CasoEmail{"LocalDeUmaLetra", "a@b.com", true},
                      CasoEmail{"Comum", "contas.pagar@empresa.com.br", true},
                      CasoEmail{"SemArroba", "empresa.com.br", false}, CasoEmail{"LocalVazio", "@b.com", false},
                      CasoEmail{"DominioCurto", "a@b.c", false}, CasoEmail{"PontoNoFimDoDominio", "a@bcde.", false},
                      CasoEmail{"PontoSeguidoDeUmaLetra", "a@bcd.e", false},
                      CasoEmail{"DuasArrobas", "a@b@c.com", false}, CasoEmail{"Acento", "joão@b.com", false},
                      CasoEmail{"Espaco", "a b@b.com", false}),
    [](const auto &info) { return std::string(info.param.nome); });

// --- Scrambler ------------------------------------------------------------------

class Embaralha : public ::testing::Test {
protected:
    // Set again for each test, because EmbaralhaSemChave removes the variable from the same
    // process.
    void SetUp() override { setenv("VALTRINO_SCRAMBLER_KEY", "k3Y-de-teste_4b!Q9zR7#mW2pX8vL5nT0sG6hJ1cF&dA@", 1); }
};

TEST_F(Embaralha, IdaEVoltaDevolveOTextoEmTodosOsCodigos)
{
    QString todos;
    // Code 0 is left out: the sum is taken modulo 255, where 0 and 255 coincide, and such a result
    // is read back as 255.
    for (int c = 1; c <= 255; ++c)
        todos += QChar(char16_t(c));
    const QString embaralhado = EmbaralhaTexto(u"E"_qs, todos, u"BOLETO"_qs);
    // Two hexadecimal digits for the seed and two for each character: 2 + 2 * 255 = 512.
    EXPECT_EQ(embaralhado.size(), 2 + 2 * todos.size());
    EXPECT_EQ(embaralhado, embaralhado.toUpper());
    EXPECT_EQ(EmbaralhaTexto(u"D"_qs, embaralhado, u"BOLETO"_qs), todos);
    EXPECT_NE(EmbaralhaTexto(u"D"_qs, embaralhado, u"OUTRA"_qs), todos);
    // Scrambled by hand with the seed 5C: stored texts stay readable.
    EXPECT_EQ(EmbaralhaTexto(u"D"_qs, u"5CDD023CF5036CF71A1565F64E43715C"_qs, u"BOLETO"_qs), u"Conta 0123-4 ÁÇ"_qs);
}

// With the seed FF, the code 255 scrambles to (255 + 255) mod 255 = 0, xor 'B' = 42.
TEST_F(Embaralha, Codigo255DepoisDeEstado255VoltaComo255)
{
    // Going back, 42 xor 'B' is 0, and taking off the seed 255 leaves a remainder of 0, which must
    // be read as 255.
    EXPECT_EQ(EmbaralhaTexto(u"D"_qs, u"FF42"_qs, u"BOLETO"_qs), QString(QChar(char16_t(255))));
}

TEST_F(Embaralha, SementeAleatoriaETextoVazio)
{
    QStringList saidas;
    // Two runs could draw the same seed, so eight are made and it is enough that they are not all
    // alike.
    for (int i = 0; i < 8; ++i)
        saidas << EmbaralhaTexto(u"E"_qs, u"CONTA 1234"_qs, u"k"_qs);
    saidas.removeDuplicates();
    EXPECT_GT(saidas.size(), 1);
    // Scrambling an empty text yields the seed alone, and a seed alone is refused when read back,
    // as the next line shows.
    EXPECT_EQ(EmbaralhaTexto(u"E"_qs, QString(), u"k"_qs).size(), 2);
    EXPECT_THROW(EmbaralhaTexto(u"D"_qs, u"A1"_qs, u"k"_qs), EConvertError);
    EXPECT_THROW(EmbaralhaTexto(u"D"_qs, u"A1ZZ"_qs, u"k"_qs), EConvertError);
    EXPECT_THROW(EmbaralhaTexto(u"D"_qs, u"A1 2"_qs, u"k"_qs), EConvertError);
    // The operation letter is case-sensitive: a lower-case "e" gives an empty text and no
    // exception.
    EXPECT_EQ(EmbaralhaTexto(u"e"_qs, u"abc"_qs, u"k"_qs), QString());
}

TEST(EmbaralhaSemChave, FaltaDaConfiguracaoEErroSemValor)
{
    unsetenv("VALTRINO_SCRAMBLER_KEY");
    try {
        EmbaralhaTexto(u"E"_qs, u"abc"_qs, u"k"_qs);
        FAIL() << "sem exceção";
    } catch (const Exception &e) {
        // The error has to name the missing setting so that whoever installs the program can find
        // it.
        EXPECT_TRUE(e.message().contains(u"VALTRINO_SCRAMBLER_KEY"_qs));
    }
}

} // namespace
