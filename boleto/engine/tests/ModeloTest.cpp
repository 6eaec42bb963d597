/*
 * Pins down how the title, its parts and the title list store and copy their values. Codes and
 * address fields are fitted to a width when they are set, and Assign copies a title or an account
 * but leaves some fields out. TbolTituloList builds on both ideas: Add stores a copy with the same
 * omissions, while Insert takes over the object it is given. One helper fills a title with values
 * that differ from the initial ones, so that a skipped field can be told from a copied one.
 */
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace
{

TEST(TbolBanco, CodigoIsFittedToThreeDigitsAndZeroClearsIt)
{
    // The digit agrees with modulo 11 and weights 2, 3, 4 from the right: 237 gives 14 + 9 + 8 =
    // 31, remainder 9, digit 2. A code of zeros counts as no code, and then the digit is empty as
    // well.
    struct Caso {
        const char *nome;
        const char *escrito;
        const char *guardado;
        const char *digito;
    } casos[] = {
        {"one_digit", "7", "007", "8"},
        {"trimmed", " 33 ", "033", "7"},
        {"rightmost_three", "1237", "237", "2"},
        {"itau", "341", "341", "7"},
        {"zeros_clear", "000", "", ""},
        {"zero_clears", "0", "", ""},
        {"empty_clears", "", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TbolBanco banco;
        // A code is set first so that the clearing rows prove the old one is removed; a new object
        // could simply have been empty from the start.
        banco.SetCodigo(QStringLiteral("999"));
        banco.SetCodigo(QString::fromUtf8(c.escrito));
        EXPECT_EQ(banco.Codigo(), QString::fromUtf8(c.guardado));
        EXPECT_EQ(banco.Digito(), QString::fromUtf8(c.digito));
    }
}

TEST(TbolBanco, NomeComesFromThePluginOrFailsNamingTheCode)
{
    TbolBanco banco;
    banco.SetCodigo(QStringLiteral("341"));
    EXPECT_EQ(banco.Nome(), QStringLiteral("Banco Itaú S.A."));
    banco.SetCodigo(QStringLiteral("212"));
    // The leading blank belongs to the name the plugin gives and must come through untrimmed.
    EXPECT_EQ(banco.Nome(), QStringLiteral(" Banco Original S/A"));

    // Nome pads the code in its message, so an empty code is reported as 000 although Codigo
    // returns an empty text. The wording differs from the one CodigoBarra uses for a missing bank.
    struct Caso {
        const char *nome;
        const char *codigo;
        const char *mensagem;
    } casos[] = {
        {"empty_is_000", "", "O banco 000 não está disponível"},
        {"unknown", "999", "O banco 999 não está disponível"},
        {"short_code_is_fitted", "41", "O banco 041 não está disponível"},
        {"no_plugin_for_229", "229", "O banco 229 não está disponível"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.SetCodigo(QString::fromUtf8(c.codigo));
        try {
            // The result is of no interest here: the call must throw, and the line after it fails
            // the row if it does not.
            banco.Nome();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(TbolTitulo, StartsWithTheProductsInitialValues)
{
    // Other code may rely on these values without setting them. A title with a zero due date, for
    // instance, is refused by CodigoBarra until a date is given.
    TbolTitulo t;
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_TRUE(t.DataVencimento.isZero());
    EXPECT_EQ(t.ValorDocumento, Currency());
    TbolCobranca cobranca;
    // A new collection is a CNAB400 return, so a caller that wants a remittance or CNAB240 has to
    // say so.
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
}

TEST(TbolEndereco, EstadoAndCepKeepTheirWidths)
{
    TbolEndereco e;
    // Excess characters are cut from the right without an error. The CEP holds eight characters,
    // which is just enough for the digits alone: with the hyphen, 01310-100 loses its last digit.
    e.Estado = QStringLiteral("SPX");
    e.CEP = QStringLiteral("01310-100");
    EXPECT_EQ(e.Estado.texto(), QStringLiteral("SP"));
    EXPECT_EQ(e.CEP.texto(), QStringLiteral("01310-10"));
}

// Shared by the tests of Assign and Add. Values are chosen to differ from those of a new title,
// such as 0 for CobrancaRegistrada, which starts at 1; otherwise a field that was not copied would
// go unnoticed.
void preencher(TbolTitulo &t)
{
    t.TipoOcorrencia = toRemessaBaixar;
    t.NossoNumero = QStringLiteral("12345678");
    t.Carteira = QStringLiteral("109");
    t.DataVencimento = DateTime::fromDate(2024, 5, 10);
    t.DataDocumento = DateTime::fromDate(2024, 4, 1);
    t.ValorDocumento = Currency::fromCents(123456);
    t.ValorMoraJuros = Currency::fromCents(12);
    t.Instrucoes = QStringList{QStringLiteral("NÃO RECEBER APÓS 30 DIAS")};
    t.Parcela = QStringLiteral("2");
    t.CobrancaRegistrada = 0;
    t.DataJuliana = QStringLiteral("1314");
    t.ChaveASBACE = QStringLiteral("1234");
    // A reference, so the lines below write into the title's own account and not into a copy.
    TbolContaBancaria &c = t.Cedente.ContaBancaria;
    c.Banco.SetCodigo(QStringLiteral("341"));
    c.CodigoAgencia = QStringLiteral("0057");
    c.NumeroConta = QStringLiteral("12345");
    c.UsoBanco = QStringLiteral("CIP");
    c.BancoCorrespondente = QStringLiteral("422");
    c.CIP = QStringLiteral("130");
    c.ImprimirDigitoBoleto = 1;
    t.Cedente.CodigoCedente = QStringLiteral("54321");
    t.Cedente.CodigoEmpresaBanco = QStringLiteral("777");
    t.Cedente.IdentificacaoEmpresa = QStringLiteral("X1");
    t.Cedente.Cedente7posicoes = true;
    t.Sacado.Nome = QStringLiteral("JOSÉ DA SILVA");
    t.Sacado.Endereco.Estado = QStringLiteral("MG");
}

TEST(TbolTitulo, AssignCopiesAllButTheJulianDateAndTheAsbaceKey)
{
    TbolTitulo origem;
    preencher(origem);
    TbolTitulo copia;
    copia.Assign(origem);

    // Taken from each level of the title, down to the bank inside the account and the address
    // inside the payer, to show that the copy goes into the nested objects.
    EXPECT_EQ(copia.TipoOcorrencia, toRemessaBaixar);
    EXPECT_EQ(copia.NossoNumero, origem.NossoNumero);
    EXPECT_EQ(copia.DataVencimento, origem.DataVencimento);
    EXPECT_EQ(copia.ValorMoraJuros, origem.ValorMoraJuros);
    EXPECT_EQ(copia.Instrucoes, origem.Instrucoes);
    EXPECT_EQ(copia.Parcela, QStringLiteral("2"));
    EXPECT_EQ(copia.CobrancaRegistrada, 0);
    EXPECT_EQ(copia.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("341"));
    EXPECT_EQ(copia.Cedente.ContaBancaria.UsoBanco, QStringLiteral("CIP"));
    EXPECT_EQ(copia.Cedente.CodigoCedente, QStringLiteral("54321"));
    EXPECT_TRUE(copia.Cedente.Cedente7posicoes);
    EXPECT_EQ(copia.Sacado.Nome, origem.Sacado.Nome);
    EXPECT_EQ(copia.Sacado.Endereco.Estado.texto(), QStringLiteral("MG"));

    // These four were filled in the source and stay empty in the copy. Code that needs them after
    // Assign must set them on the copy itself.
    EXPECT_TRUE(copia.DataJuliana.isEmpty());
    EXPECT_TRUE(copia.ChaveASBACE.isEmpty());
    EXPECT_TRUE(copia.Cedente.CodigoEmpresaBanco.isEmpty());
    EXPECT_TRUE(copia.Cedente.IdentificacaoEmpresa.isEmpty());
}

TEST(TbolContaBancaria, AssignLeavesCorrespondentCipAndDisplaySettings)
{
    TbolContaBancaria origem;
    origem.Banco.SetCodigo(QStringLiteral("237"));
    origem.CodigoAgencia = QStringLiteral("1234");
    origem.NumeroConta = QStringLiteral("98765");
    origem.BancoCorrespondente = QStringLiteral("422");
    origem.CIP = QStringLiteral("130");
    origem.ImprimirDigitoBoleto = 1;
    origem.NossoNumeroRegraPadrao = 1;

    TbolContaBancaria destino;
    // The target has values of its own here, which shows that Assign keeps them: it neither copies
    // 422 and 130 nor clears the fields.
    destino.BancoCorrespondente = QStringLiteral("320");
    destino.CIP = QStringLiteral("999");
    destino.Assign(origem);

    EXPECT_EQ(destino.Banco.Codigo(), QStringLiteral("237"));
    EXPECT_EQ(destino.CodigoAgencia, QStringLiteral("1234"));
    EXPECT_EQ(destino.NumeroConta, QStringLiteral("98765"));
    EXPECT_EQ(destino.BancoCorrespondente, QStringLiteral("320"));
    EXPECT_EQ(destino.CIP, QStringLiteral("999"));
    // Both flags are 1 in the source, so a 0 here means they were left alone.
    EXPECT_EQ(destino.ImprimirDigitoBoleto, 0);
    EXPECT_EQ(destino.NossoNumeroRegraPadrao, 0);
}

TEST(TbolTituloList, AddKeepsACopyThatOutlivesTheSource)
{
    // The inner block destroys the source before the list is read, so an element that still
    // pointed to it would be caught. The returned number is the index of the new element.
    TbolTituloList lista;
    {
        TbolTitulo origem;
        preencher(origem);
        EXPECT_EQ(lista.Add(origem), 0);
    }
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista[0].NossoNumero, QStringLiteral("12345678"));
    // Add leaves out the same fields as Assign, so a Julian date has to be set on the element in
    // the list, after the call.
    EXPECT_TRUE(lista[0].DataJuliana.isEmpty());
    EXPECT_TRUE(lista[0].ChaveASBACE.isEmpty());
}

TEST(TbolTituloList, OwnsInsertedTitlesAndChecksIndexes)
{
    TbolTituloList lista;
    auto proprio = std::make_unique<TbolTitulo>();
    // The address is taken before std::move empties the unique_ptr. The list owns the title from
    // then on, and this pointer serves to find it.
    TbolTitulo *ponteiro = proprio.get();
    lista.Insert(0, std::move(proprio));
    lista.Add(*ponteiro);
    lista.Add(*ponteiro);
    EXPECT_EQ(lista.IndexOf(ponteiro), 0);

    EXPECT_EQ(lista.FindInstanceOf<TbolTitulo>(true, 0), 0);
    EXPECT_EQ(lista.FindInstanceOf<TbolTitulo>(false, 2), 2);
    // A start index beyond the end means "not found" and gives -1, unlike GetItem, which throws
    // for a bad index.
    EXPECT_EQ(lista.FindInstanceOf<TbolTitulo>(true, 5), -1);

    EXPECT_THROW(lista.GetItem(3), Exception);
    EXPECT_THROW(lista.GetItem(-1), Exception);
    // With three elements, index 4 would leave a gap. The count checked below shows that the
    // refused calls add nothing.
    EXPECT_THROW(lista.Insert(4, std::make_unique<TbolTitulo>()), Exception);
    EXPECT_THROW(lista.SetItem(3, std::make_unique<TbolTitulo>()), Exception);
    EXPECT_EQ(lista.Count(), 3);

    EXPECT_EQ(lista.Remove(ponteiro), 0);
    // The two copies are still in the list, yet the result is -1: titles are matched by address,
    // not by content.
    EXPECT_EQ(lista.Remove(ponteiro), -1);
    EXPECT_EQ(lista.Count(), 2);
}

TEST(TbolTitulo, ModuloHsbcAddsDecimalTexts)
{
    TbolTitulo t;
    // The texts use a decimal comma and may differ in their number of decimals: 1,5 + 2 + 0,25 =
    // 3,75. A text that is no number must throw, not count as zero.
    EXPECT_EQ(t.ModuloHsbc(QStringLiteral("1,5"), QStringLiteral("2"), QStringLiteral("0,25")),
              QStringLiteral("3,75"));
    EXPECT_THROW(t.ModuloHsbc(QStringLiteral("1,5"), QStringLiteral("x"), QStringLiteral("0")),
                 EConvertError);
}

} // namespace
