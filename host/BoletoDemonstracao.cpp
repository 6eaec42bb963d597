/*
 * Builds one sample title in memory, with fixed account, payer and amounts, and has the boleto
 * engine turn it into a PDF. Only the beneficiary's name and today's date change from one call to
 * the next, and the string returned is whatever the engine's GerarPDF answers.
 */
#include "host/BoletoDemonstracao.h"

#include "boleto/engine/bolCobranca.h"

QString GerarBoletoDemonstracao(const QString &ABeneficiario)
{
    TbolTitulo t;
    // A reference into the title, not a copy: the account fields set through it below land in t
    // itself, which is what GerarPDF reads.
    TbolContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(QStringLiteral("341"));
    conta.CodigoAgencia = QStringLiteral("0057");
    conta.NumeroConta = QStringLiteral("12345");
    conta.DigitoConta = QStringLiteral("7");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    t.Cedente.Nome = ABeneficiario;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.LinhaDigitavelRecibPagador = QStringLiteral("1");
    t.Sacado.Nome = QStringLiteral("Cooperativa Agrícola Serra Azul");
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Endereco.Rua = QStringLiteral("Rodovia PR-317");
    t.Sacado.Endereco.Numero = QStringLiteral("km 12");
    t.Sacado.Endereco.Bairro = QStringLiteral("Zona Rural");
    t.Sacado.Endereco.Cidade = QStringLiteral("Toledo");
    t.Sacado.Endereco.Estado = QStringLiteral("PR");
    t.Sacado.Endereco.CEP = QStringLiteral("85900000");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("00004521");
    t.NumeroDocumento = QStringLiteral("4521-1");
    t.DataDocumento = DateTime::today();
    t.DataVencimento = DateTime::today() + 10;
    // Amounts go in as whole cents, which avoids binary rounding: 125000 is 1250.00 and 42 is
    // 0.42.
    t.ValorDocumento = Currency::fromCents(125000);
    t.ValorMoraJuros = Currency::fromCents(42);
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento")};
    QStringList instrucoes;
    return t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), instrucoes);
}
