// The rules of the boleto road that need no database: the per-bank fill, the
// instructions and stored lines, the range message, the stored file name.
#include "boleto/emissao/InstrucoesBoleto.h"
#include "boleto/emissao/ModeloBoleto.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/emissao/U_MensagemNossoNumero.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeloBoleto, AcordoDoBancoDoBrasilPeloTamanhoDoNossoNumero)
{
    // Seventeen digits give the first seven as the agreement; the 16 and 18 digit cases give the
    // first six.
    EXPECT_EQ(ConvenioPeloNossoNumero("12345670000000001"), "1234567");  // 17
    EXPECT_EQ(ConvenioPeloNossoNumero("1234560000000001"), "123456");    // 16
    EXPECT_EQ(ConvenioPeloNossoNumero("123456700000000012"), "123456");  // 18
}

TEST(ModeloBoleto, CodigoDoCedentePorBanco)
{
    // The base holds two candidates for the code and its digit, 1234567-8 and 4455-3, and two for
    // the agreement, OP12 and EMP99. The bank decides which ones are used.
    const DadosCedenteConta base{"1234567", "8", "4455", "3", "OP12", "EMP99"};
    // The code is filled with zeros to nine digits, so 1234567 becomes 001234567. Bank 33 keeps
    // seven digits as they are but fills eight to nine. Banks 224 and 707 take OP12 as the
    // agreement, and 707 also takes the 4455-3 pair. An empty code counts as zero and gives nine
    // zeros.
    struct Caso {
        int banco;
        QString codigo;
        CodigosCedente esperado;
    } casos[] = {
        {33, "1234567", {"1234567", "8", "EMP99"}},
        {33, "12345678", {"012345678", "8", "EMP99"}},
        {341, "1234567", {"001234567", "8", "EMP99"}},
        {224, "1234567", {"001234567", "8", "OP12"}},
        {707, "1234567", {"000004455", "3", "OP12"}},
        {237, "", {"000000000", "8", "EMP99"}},
    };
    for (const Caso &c : casos) {
        DadosCedenteConta d = base;
        d.CodigoCedente = c.codigo;
        const CodigosCedente r = CodigosCedentePorBanco(c.banco, d);
        EXPECT_EQ(r.CodigoCedente, c.esperado.CodigoCedente) << c.banco << " " << c.codigo.toStdString();
        EXPECT_EQ(r.DigitoCodigoCedente, c.esperado.DigitoCodigoCedente) << c.banco;
        EXPECT_EQ(r.CodigoConvenio, c.esperado.CodigoConvenio) << c.banco;
    }
    DadosCedenteConta letras = base;
    letras.CodigoCedente = "12A4";
    // A code with a letter cannot be converted to a number, and the error goes up to the caller
    // instead of a wrongly filled code.
    EXPECT_THROW(CodigosCedentePorBanco(341, letras), EConvertError);
}

TEST(ModeloBoleto, BancosDesenhadosComoBradesco)
{
    // Banks 107 and 741 are drawn with the layout of 237. Other banks answer with their own number
    // as plain text, so 1 gives "1" and not "001".
    EXPECT_EQ(CodigoBancoLayout(107), "237");
    EXPECT_EQ(CodigoBancoLayout(741), "237");
    EXPECT_EQ(CodigoBancoLayout(341), "341");
    EXPECT_EQ(CodigoBancoLayout(1), "1");
}

TEST(ModeloBoleto, TabelaDaCarteira)
{
    // An absent impressao stands for a null column, different from a text. Bank 741 gives 19 in
    // both cases. Bank 399 turns 17 into CSB or CNR by registration only while tipo is 0; with
    // tipo 1 the given 17 stays. With no value, the bank and, for 422, the method decide.
    struct Caso {
        std::optional<QString> impressao;
        int banco, registrada, tipo;
        QString metodo, esperado;
    } casos[] = {
        {"17", 741, 1, 0, "", "19"},
        {"17", 399, 1, 0, "", "CSB"},
        {"17", 399, 0, 0, "", "CNR"},
        {"17", 399, 1, 1, "", "17"},
        {"109", 341, 1, 0, "", "109"},
        {std::nullopt, 453, 1, 0, "", "CS-46"},
        {std::nullopt, 422, 1, 0, "METODO_H", "02"},
        {std::nullopt, 422, 1, 0, "METODO_C", "9"},
        {std::nullopt, 399, 1, 0, "", "CSB"},
        {std::nullopt, 399, 0, 1, "", "CNR"},
        {std::nullopt, 741, 1, 0, "", "19"},
        {std::nullopt, 237, 1, 0, "", "9"},
    };
    // The last "9" is the fallback: it comes out for bank 237 and for 422 with METODO_C, which
    // have no rule of their own here.
    for (const Caso &c : casos)
        EXPECT_EQ(CarteiraBoleto({c.impressao, c.banco, c.registrada, c.tipo, c.metodo, "9"}), c.esperado)
            << c.banco << " " << c.impressao.value_or("(nulo)").toStdString();
}

TEST(ModeloBoleto, LocalDePagamento)
{
    // The configured text comes first, then the bank's own sentence, and the last argument only
    // when there is neither.
    EXPECT_EQ(LocalPagamentoBoleto(QString("NO BANCO"), 341, "Campinas"), "NO BANCO");
    EXPECT_EQ(LocalPagamentoBoleto(std::nullopt, 341, "Campinas"), "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
    EXPECT_EQ(LocalPagamentoBoleto(std::nullopt, 237, "Campinas"), "Campinas");
}

TEST(ModeloBoleto, Valores)
{
    const DateTime dataDesconto = DateTime::fromDate(2027, 1, 10);
    // In cents: a title of 1.000,00 with 20,00 of discount and 0,50 of daily interest, which the
    // first call passes on unchanged.
    ValoresTitulo v{"", "", 0, Currency::fromCents(100000), dataDesconto, Currency::fromCents(2000), Currency::fromCents(50)};

    TbolTitulo t;
    AplicaValores(t, v);
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(100000));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(2000));
    EXPECT_EQ(t.DataDesconto, dataDesconto);
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(50));

    // METODO_C: the daily interest is a percentage: 1.000,00 x 0,5 % = 5,00;
    // the discount becomes an abatement.
    TbolTitulo c;
    v.MetodoFaturamento = "METODO_C";
    v.CalculoMora = "METODO_C";
    AplicaValores(c, v);
    EXPECT_EQ(c.ValorMoraJuros, Currency::fromCents(500));
    EXPECT_EQ(c.ValorAbatimento, Currency::fromCents(2000));
    EXPECT_EQ(c.ValorDesconto, Currency());
    // METODO_C leaves the abatement without a date, while METODO_E below gives it the date of the
    // discount.
    EXPECT_TRUE(c.DataAbatimento.isZero());

    TbolTitulo e;
    v.MetodoFaturamento = "METODO_E";
    AplicaValores(e, v);
    EXPECT_EQ(e.DataAbatimento, dataDesconto);

    // Option 2 sets only the value: the rest is what the previous title left.
    v.OpcaoValor = 2;
    v.Valor = Currency::fromCents(123456);
    // Applied to t, which still holds the first call's values, and not to a new title; otherwise
    // the kept discount and interest could not be seen.
    AplicaValores(t, v);
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(2000));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(50));
}

TEST(ModeloBoleto, DocumentoDoAvalista)
{
    // A text without digits gives fifteen zeros, one more than the fourteen digits of a formatted
    // number. Punctuation is dropped and eleven digits are filled on the left, so 123.456.789-01
    // becomes 00012345678901.
    EXPECT_EQ(FormataDocumentoAvalista("sem número"), "000000000000000");
    EXPECT_EQ(FormataDocumentoAvalista(""), "000000000000000");
    EXPECT_EQ(FormataDocumentoAvalista("123.456.789-01"), "00012345678901");
    EXPECT_EQ(FormataDocumentoAvalista("11.222.333/0001-81"), "11222333000181");
}

ValoresObservacao Valores()
{
    // One set of raw values for the observation tests, which change single members of their own
    // copy. Members given as QString(...) can be absent, which means that the value could not be
    // read.
    ValoresObservacao v;
    v.NumeroNota = QString("5101");
    v.NumeroPedido = QString("880");
    v.CodigoCliente = QString("9101");
    v.CodigoAgente = QString("77");
    v.DescontoAbatimento = 1234.5;
    v.ValorMulta = 30;
    v.DiasProtesto = "5";
    v.Multa = 2;
    v.MoraDiaria = 0.5;
    v.PercentualMoraDiaria = 0.033;
    v.ValorDesconto = 20;
    v.Desconto = 2;
    v.DataDesconto = DateTime::fromDate(2027, 1, 20);
    v.DataProtesto = "20/01/2027";
    return v;
}

TEST(InstrucoesBoleto, OsOnzeMarcadores)
{
    const QString texto = "NF <numero nota> PED <numero pedido> CLI <codigo cliente>/<codigo agente> ABAT <valor abatimento> "
                          "VM <valor_multa> DP <dias protesto> M <valor multa> <multa> <percentual multa> "
                          "MORA <valor mora diaria> <percentual mora diaria> DESC <valor desconto> <percentual desconto> "
                          "<data desconto> PROT <data protesto> <numero nota>";
    // <numero nota> stands twice in the text to show that repeated placeholders are replaced too.
    // Amounts and percentages get two decimals and Brazilian separators: 1234.5 becomes 1.234,50
    // and 0.033 becomes 0,03.
    const ObservacaoSubstituida r = SubstituiVariaveisObservacao(texto, Valores());
    EXPECT_EQ(r.Texto, "NF 5101 PED 880 CLI 9101/77 ABAT 1.234,50 VM 30,00 DP 5 M 30,00 2,00 2,00 MORA 0,50 0,03 "
                       "DESC 20,00 2,00 20/01/2027 PROT 20/01/2027 5101");
    EXPECT_TRUE(r.TinhaValorAbatimento);
    EXPECT_FALSE(SubstituiVariaveisObservacao("sem marcadores", Valores()).TinhaValorAbatimento);

    // A value that could not be read leaves its placeholder; the rest go on.
    ValoresObservacao falha = Valores();
    falha.NumeroNota.reset();
    // 31 February is no date, so the text counts as unreadable and its placeholder stays, as for
    // the absent invoice number.
    falha.DataProtesto = "31/02/2027";
    EXPECT_EQ(SubstituiVariaveisObservacao("<numero nota> <numero pedido> <data protesto>", falha).Texto,
              "<numero nota> 880 <data protesto>");
}

TEST(InstrucoesBoleto, FrasesDasVariaveisPadrao)
{
    ValoresObservacao v = Valores();
    // With this option the placeholders for the protest days and the abatement become whole
    // sentences instead of bare values. The square brackets in the texts show exactly what was put
    // in, including the blank before "Conceder".
    v.GerarObsPadraoVariaveis = 1;
    v.DiasProtesto = "0";
    EXPECT_EQ(SubstituiVariaveisObservacao("[<dias protesto>]", v).Texto, "[]");
    v.DiasProtesto = "15";
    EXPECT_EQ(SubstituiVariaveisObservacao("[<dias protesto>]", v).Texto, "[Sujeito a Protesto após 15 dias do Vencimento]");
    EXPECT_EQ(SubstituiVariaveisObservacao("[<valor abatimento>]", v).Texto,
              "[ Conceder Abatimento de R$1.234,50 sobre o Valor do Título]");
    // OpcaoValor 1 leaves out the abatement sentence even though there is an amount.
    v.OpcaoValor = 1;
    EXPECT_EQ(SubstituiVariaveisObservacao("[<valor abatimento>]", v).Texto, "[]");
    v.OpcaoValor = 0;
    v.DescontoAbatimento = 0;
    const ObservacaoSubstituida zero = SubstituiVariaveisObservacao("[<valor abatimento>]", v);
    EXPECT_EQ(zero.Texto, "[]");
    // The flag tells that the placeholder stood in the text, not that an amount was written: it is
    // true with an abatement of 0 too.
    EXPECT_TRUE(zero.TinhaValorAbatimento);
}

TEST(InstrucoesBoleto, LinhasArmazenadas)
{
    ValoresObservacao v = Valores();
    const QString texto =
        SubstituiVariaveisObservacao("Cobrar juros.Protestar em <dias protesto> dias. Nao aceitar cheque", v).Texto;
    const LinhasInstrucao linhas = LinhasInstrucaoArmazenadas(texto, {"ignorada"});
    EXPECT_EQ(linhas[0], "Cobrar juros.");
    EXPECT_EQ(linhas[1], "Protestar em 5 dias.");
    for (std::size_t i = 2; i < 8; ++i)
        EXPECT_EQ(linhas[i], "") << i;

    // A long sentence is cut at 70; line breaks go.
    const LinhasInstrucao longa = LinhasInstrucaoArmazenadas(QString(80, u'x') + ".\r\nFim.", {});
    // The 80 characters are cut to 70 and the rest is not carried over: the next line is already
    // the following sentence.
    EXPECT_EQ(longa[0], QString(70, u'x'));
    EXPECT_EQ(longa[1], "Fim.");

    // Without observation: the first eight instructions, 70 characters each.
    QStringList instrucoes;
    for (int i = 1; i <= 9; ++i)
        instrucoes << QString("Instrução %1 ").arg(i) + QString(70, u'-');
    // An observation of blanks counts as none. Each of the nine instructions has 82 characters, so
    // both limits are reached: the ninth is left out and the others are cut.
    const LinhasInstrucao lista = LinhasInstrucaoArmazenadas("  ", instrucoes);
    EXPECT_EQ(lista[0], instrucoes[0].left(70));
    EXPECT_EQ(lista[7], instrucoes[7].left(70));
}

// Runs the method's rules on a new title each time, so instructions do not pile up from one check
// to the next. The optional pointer also returns the document kind.
QStringList Instrucoes(const DadosMetodoFaturamento &d, TEspecieDocumento *especie = nullptr)
{
    TbolTitulo t;
    AdicionaInstrucoesMetodo(t, d);
    if (especie)
        *especie = t.EspecieDocumento;
    return t.Instrucoes;
}

TEST(InstrucoesBoleto, FrasesDoMetodoDeFaturamento)
{
    DadosMetodoFaturamento d;
    d.Metodo = "METODO_E";
    d.CodigoBanco = 341;
    d.Multa = "2";
    d.Valor = Currency::fromCents(100000);
    TEspecieDocumento especie = edRecibo;
    // At bank 341 METODO_E writes the fine, the payment order notice and a protest after 3 days,
    // and sets the document kind to invoice.
    EXPECT_EQ(Instrucoes(d, &especie),
              (QStringList{"Apos o vencimento cobrar 2%", "***Ordem de pagamento nao quita o boleto***",
                           "Sujeito a protesto apos 03 dias do vencimento"}));
    EXPECT_EQ(especie, edFatura);
    d.ObservacaoAdicionada = true;
    // An observation already on the title takes the place of these sentences.
    EXPECT_TRUE(Instrucoes(d).isEmpty());
    d.ObservacaoAdicionada = false;
    d.CodigoBanco = 1;
    EXPECT_TRUE(Instrucoes(d, &especie).isEmpty());
    // Bank 1 gets no sentence, but the document kind is still set.
    EXPECT_EQ(especie, edFatura);
    d.CodigoBanco = 453;
    d.OpcaoValor = 2;
    // Bank 453 protests after 5 days instead of 3. With OpcaoValor 2 the two closing sentences
    // about the updated value appear, and the fine and the payment order notice do not.
    EXPECT_EQ(Instrucoes(d), (QStringList{"Sujeito a protesto apos 05 dias do vencimento",
                                          "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.",
                                          "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."}));
    d.OpcaoValor = 0;
    d.CodigoBanco = 341;
    d.BancoCorrespondente = "320";
    // Correspondent bank 320 silences the sentences that bank 341 would otherwise get.
    EXPECT_TRUE(Instrucoes(d).isEmpty());

    DadosMetodoFaturamento b;
    b.Metodo = "METODO_B";
    b.EmpresaLocal = 1;
    b.Valor = Currency::fromCents(30000);
    b.CgcCedente = "11.222.333/0001-81";
    b.CodigoClienteRepresentante = "9101/77";
    b.NotaSaida = "5101";
    // Up to 300,00 the protest comes after 20 days; one cent more, 300,01, makes it 5. The blank
    // entries are real lines of the list, so the indexes and the size checked below count them.
    EXPECT_EQ(Instrucoes(b), (QStringList{"  ", "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO", "  ",
                                          "C.N.P.J./CEDENTE - 11.222.333/0001-81", "  ", "  ", "  ",
                                          "(9101/77) (NF: 5101)"}));
    b.Valor = Currency::fromCents(30001);
    b.ObservacaoAdicionada = true;
    EXPECT_EQ(Instrucoes(b)[1], "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO");
    // With an observation on the title two of the eight lines are left out, but the protest
    // sentence stays.
    EXPECT_EQ(Instrucoes(b).size(), 6);
    b.EmpresaLocal = 2;
    // The METODO_B sentences are written for EmpresaLocal 1 and not for 2.
    EXPECT_TRUE(Instrucoes(b).isEmpty());

    DadosMetodoFaturamento h;
    h.Metodo = "METODO_H";
    h.CodigoBanco = 107;
    h.MultaNumero = 0.01;
    h.Valor = Currency::fromCents(250000);
    // The daily charge is the fine's number times the value: 0.01 x 2.500,00 = 25,00. Bank 107
    // adds the sentence about the pledged credit.
    EXPECT_EQ(Instrucoes(h), (QStringList{"Após o vencimento cobrar R$25,00 diários, referentes a mora.",
                                          "Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto."}));
}

TEST(InstrucoesBoleto, FrasesDaImpressaoDireta)
{
    DadosMetodoFaturamento e;
    e.Metodo = "METODO_E";
    e.Multa = "2";
    e.ImpressaoDireta = true;
    // Printed directly, the protest comes before the payment order notice, and bank 1 gets the
    // sentences that it does not get otherwise.
    for (int banco : {341, 1}) {
        e.CodigoBanco = banco;
        EXPECT_EQ(Instrucoes(e), (QStringList{"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 03 dias do vencimento",
                                              "***Ordem de pagamento nao quita o boleto***"}))
            << banco;
    }
    e.CodigoBanco = 453;
    e.OpcaoValor = 2;
    // Here the fine is written for bank 453 even with OpcaoValor 2, and the two closing sentences
    // are not.
    EXPECT_EQ(Instrucoes(e), (QStringList{"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 05 dias do vencimento"}));

    DadosMetodoFaturamento b;
    b.Metodo = "METODO_B";
    b.EmpresaLocal = 1;
    b.ObservacaoAdicionada = true;
    b.CgcCedente = "11.222.333/0001-81";
    b.ImpressaoDireta = true;
    // Direct printing with an observation leaves out the protest sentence. An empty client and
    // invoice keep their brackets, giving "() (NF: )".
    EXPECT_EQ(Instrucoes(b), (QStringList{"  ", "  ", "C.N.P.J./CEDENTE - 11.222.333/0001-81", "  ", "() (NF: )"}));
}

TEST(InstrucoesBoleto, EspecieDaCarteira)
{
    TbolTitulo t;
    // Blanks around the code are ignored. The same title goes through the three calls, so the last
    // one shows that an unknown code leaves the kind as it was.
    AplicaEspecieBoleto(t, " DM ");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    AplicaEspecieBoleto(t, "DMI");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantialIndicacao);
    AplicaEspecieBoleto(t, "NP");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantialIndicacao);
}

TEST(FaixaNossoNumero, Mensagens)
{
    FaixaNossoNumero f;
    f.TipoNumeracao = "B";
    f.NomeBanco = "Banco Itaú S.A.";
    f.NomeConta = "13579-2(Itaú cobrança)";
    f.NumeroBoleto = 999;
    f.NossoNumeroFim = QString("1000");
    // NumeroBoleto is the last number used, so the next one is 999 + 1 = 1000. That equals the
    // limit, and the range is reported as used up.
    EXPECT_EQ(MensagemFaixaNossoNumero(f).value_or("-"),
              "A faixa de nosso-número acabou!\rNosso-Número:  Atual  -> 1000 Limite -> 1000\r"
              "Entre em contato com o Banco Banco Itaú S.A., para obter uma nova faixa.");
    f.TipoNumeracao = "C";
    // Type C names the account in the message, where type B speaks of the range alone.
    EXPECT_TRUE(MensagemFaixaNossoNumero(f).value_or("-").startsWith(
        "A faixa de nosso-número da conta corrente 13579-2(Itaú cobrança) acabou!\r"));

    f.TipoNumeracao = "B";
    f.NumeroBoleto = 900;
    f.QuantidadeRestaMsg = 100;
    f.FlagMensagem = 1;
    // After 900 the next number is 901, with the limit at 1000. A margin of 100 brings the warning
    // and one of 99 does not, so this pair of checks fixes the exact boundary.
    EXPECT_EQ(MensagemFaixaNossoNumero(f).value_or("-"),
              "A faixa de nosso-número atual está acabando!!\rNosso-Número:  Atual  -> 901 Limite -> 1000\r"
              "Entre em contato com o Banco Banco Itaú S.A., para obter uma nova faixa.");
    f.QuantidadeRestaMsg = 99;
    EXPECT_FALSE(MensagemFaixaNossoNumero(f));
    f.QuantidadeRestaMsg = 100;
    f.FlagMensagem = 0;
    // The flag silences only the early warning.
    EXPECT_FALSE(MensagemFaixaNossoNumero(f));
    f.NumeroBoleto = 999; // used up: told whatever the flag says
    EXPECT_TRUE(MensagemFaixaNossoNumero(f));
    f.NossoNumeroFim.reset();
    // Without an upper limit there is nothing to compare with, so no message comes even at 999.
    EXPECT_FALSE(MensagemFaixaNossoNumero(f));
}

TEST(BoletosArmazenados, NomeDoArquivoSemNome)
{
    // The name is "Tit", the title number, then day, month, year, hour, minute and second with no
    // separators: 12345, 16122026, 090507. The parts of the time keep their leading zeros.
    EXPECT_EQ(NomeArquivoBoleto(12345, DateTime::fromDateTime(2026, 12, 16, 9, 5, 7)), "Tit1234516122026090507.pdf");
}

} // namespace
