/*
 * Builds ready-made title collections for a given bank code, so that tests needing the same input
 * share one source. PreencherCobranca sets the file's date and number, fills one or two titles
 * through the assignor and payer helpers, and adds them to the caller's collection. The bank code
 * picks the variant: 653 gets a single title of its own, 104 its own numbers, dates and
 * occurrences, and other codes the remaining values. Fields left unassigned keep the defaults of
 * TbolTitulo, so those defaults belong to the sample too.
 */
#pragma once

// The sample collections of the collection-file tests: the same titles the
// golden files of tests/data were laid out for by hand.

#include "boleto/engine/bolCobranca.h"

namespace Amostras
{

// Takes day, month, year, the reverse of DateTime::fromDate: Data(10, 5, 2024) is 10 May 2024. All
// three are plain ints, so a swapped call still compiles.
inline DateTime Data(int d, int m, int a)
{
    return DateTime::fromDate(a, m, d);
}

inline void PreencherCedente(TbolCedente &c, QStringView ABanco)
{
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = QStringLiteral("12345678000195");
    c.Nome = QStringLiteral("Comércio São João Ltda");
    TbolContaBancaria &conta = c.ContaBancaria;
    conta.Banco.SetCodigo(ABanco.toString());
    // The branches leave different fields unset: 341 has no agency digit, 653 has neither agency
    // digit nor assignor code, and the last branch, which also serves 104, has no assignor digit.
    if (ABanco == u"341") {
        conta.CodigoAgencia = QStringLiteral("0057");
        conta.NumeroConta = QStringLiteral("12345");
        conta.DigitoConta = QStringLiteral("7");
        c.CodigoCedente = QStringLiteral("12345");
        c.DigitoCodigoCedente = QStringLiteral("7");
    } else if (ABanco == u"653") {
        conta.CodigoAgencia = QStringLiteral("1234");
        conta.NumeroConta = QStringLiteral("98765");
        conta.DigitoConta = QStringLiteral("0");
    } else {
        conta.CodigoAgencia = QStringLiteral("1234");
        conta.DigitoAgencia = QStringLiteral("5");
        conta.NumeroConta = QStringLiteral("123456");
        conta.DigitoConta = QStringLiteral("1");
        c.CodigoCedente = QStringLiteral("123456");
    }
}

// A natural person whose address does not fit 40 characters.
inline void Jose(TbolPessoa &s)
{
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = QStringLiteral("12345678909");
    s.Nome = QStringLiteral("José da Silva Araújo");
    s.Endereco.Rua = QStringLiteral("Rua das Acácias");
    s.Endereco.Numero = QStringLiteral("123");
    // Street, number and this complement make 15 + 3 + 25 = 43 characters before any separator; a
    // complement a few letters shorter would lose the overlong case.
    s.Endereco.Complemento = QStringLiteral("Apto 45 Bloco B Torre Sul");
    s.Endereco.Bairro = QStringLiteral("Jardim Paulistano");
    s.Endereco.CEP = QStringLiteral("01452000");
    s.Endereco.Cidade = QStringLiteral("São Paulo");
    s.Endereco.Estado = QStringLiteral("SP");
}

inline void Padaria(TbolPessoa &s, TTipoInscricao ATipo)
{
    s.TipoInscricao = ATipo;
    s.NumeroCPFCGC = QStringLiteral("98765432000110");
    s.Nome = QStringLiteral("Padaria Pão Quente ME");
    s.Endereco.Rua = QStringLiteral("Av. Brasil");
    s.Endereco.Numero = QStringLiteral("1500");
    s.Endereco.Bairro = QStringLiteral("Centro");
    s.Endereco.CEP = QStringLiteral("2004001");
    s.Endereco.Cidade = QStringLiteral("Rio de Janeiro");
    s.Endereco.Estado = QStringLiteral("RJ");
}

// The first ATitulos titles of the bank's sample collection, file 27 of
// 15/03/2024 14:30:05.
inline void PreencherCobranca(TbolCobranca &ACobranca, QStringView ABanco, int ATitulos)
{
    ACobranca.DataArquivo = DateTime::fromDateTime(2024, 3, 15, 14, 30, 5);
    ACobranca.NumeroArquivo = 27;
    const bool caixa = ABanco == u"104";

    TbolTitulo t;
    PreencherCedente(t.Cedente, ABanco);
    t.DataDocumento = Data(15, 3, 2024);
    if (ABanco == u"653") {
        t.TipoOcorrencia = toRemessaBaixar;
        t.SeuNumero = t.NumeroDocumento = QStringLiteral("77");
        t.NossoNumero = QStringLiteral("777");
        t.Carteira = QStringLiteral("1");
        t.EspecieDocumento = edNotaPromissoria;
        t.DataVencimento = Data(1, 7, 2024);
        t.ValorDocumento = Currency::fromCents(50000);
        t.Sacado.TipoInscricao = tiOutro;
        t.Sacado.Nome = QStringLiteral("Maria D'Ávila");
        t.Sacado.Endereco.Rua = QStringLiteral("Rua 7");
        ACobranca.Titulos.Add(t);
        // The 653 sample ends here whatever ATitulos says, so a caller asking for two titles still
        // gets one.
        return;
    }

    t.SeuNumero = QStringLiteral("PED-1001");
    t.NossoNumero = caixa ? QStringLiteral("1234567890") : QStringLiteral("12345678");
    t.Carteira = caixa ? QStringLiteral("14") : QStringLiteral("109");
    t.NumeroDocumento = QStringLiteral("NF1001-1");
    t.DataVencimento = Data(10, 5, 2024);
    t.ValorDocumento = Currency::fromCents(123456);
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    // For 104 the dates lie around the due date of 10 May: discount on 5 May, interest on 11 May,
    // protest on 20 May.
    t.ValorMoraJuros = Currency::fromCents(caixa ? 50 : 41);
    t.DataMoraJuros = caixa ? Data(11, 5, 2024) : DateTime();
    t.ValorDesconto = Currency::fromCents(caixa ? 1000 : 1234);
    t.DataDesconto = caixa ? Data(5, 5, 2024) : Data(30, 4, 2024);
    t.DataProtesto = caixa ? Data(20, 5, 2024) : DateTime();
    t.Instrucoes = {QStringLiteral("AB"), QStringLiteral("CD")};
    Jose(t.Sacado);
    ACobranca.Titulos.Add(t);
    // The first title is already added, so an ATitulos of 0 or less also yields one title, and
    // anything above 2 yields two.
    if (ATitulos < 2)
        return;

    TbolTitulo u;
    // A separate title instead of a reused t, so the interest, discount, protest date and
    // acceptance set above do not carry over.
    PreencherCedente(u.Cedente, ABanco);
    u.DataDocumento = Data(15, 3, 2024);
    u.TipoOcorrencia = caixa ? toRemessaAlterarNomeEnderecoSacado : toRemessaProtestar;
    u.SeuNumero = QStringLiteral("PED-1002");
    u.NossoNumero = caixa ? QStringLiteral("555") : QStringLiteral("87654321");
    u.Carteira = caixa ? QStringLiteral("14") : QStringLiteral("109");
    u.NumeroDocumento = QStringLiteral("NF1002");
    u.DataVencimento = Data(20, 6, 2024);
    u.ValorDocumento = Currency::fromCents(9990);
    u.EspecieDocumento = caixa ? edRecibo : edFatura;
    u.EmissaoBoleto = ebBancoEmite;
    u.ValorIOF = Currency::fromCents(38);
    u.ValorAbatimento = Currency::fromCents(500);
    // 120 days after the due date of 20 June 2024.
    u.DataBaixa = caixa ? Data(18, 10, 2024) : DateTime();
    u.Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento")};
    Padaria(u.Sacado, caixa ? tiOutro : tiPessoaJuridica);
    ACobranca.Titulos.Add(u);
}

} // namespace Amostras
