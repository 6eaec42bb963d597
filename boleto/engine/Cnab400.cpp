// The CNAB 400 collection files shared by banks 341, 653 and 104: what every
// header and detail carries the same way; the banks fill the rest.
#include "boleto/engine/Cnab400.h"

namespace
{

// Writes and reads the 400-character collection file for a bank whose tables and extra fields come
// from a derived class. GerarRemessa fills the shared fields of a record, hands it to the bank's
// Preencher method and only then turns it into a line. LerRetorno goes the other way: it checks
// the header first, then makes one title of each detail line, with LerDetalhe as the last step.
// Results go into Remessa or ACobranca, and a refused file or title is an exception.
int CodigoInscricao(TTipoInscricao ATipo)
{
    return ATipo == tiPessoaFisica ? 1 : ATipo == tiPessoaJuridica ? 2 : 3;
}

// The same 19 characters that IDENTIFICACAO covers in Cnab400::HeaderRetorno, compared whole with
// the raw text, so a remittance, which starts with 01REMESSA, is refused.
const QString Identificacao = QStringLiteral("02RETORNO01COBRANCA");

} // namespace

// The header takes assignor and account from the first title alone; each detail carries those of
// its own title. The bank check runs inside the loop, so when a title is refused Remessa already
// holds the header and the details before it: use the list only after a normal return.
bool TbolCnab400::GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const
{
    Remessa.clear();
    const TbolTitulo &primeiro = ACobranca.Titulos[0];
    const TbolContaBancaria &contaPrimeiro = primeiro.Cedente.ContaBancaria;
    TbolRegistro header(tabelas_.Header);
    header.n("AGENCIA", contaPrimeiro.CodigoAgencia)
        .n("CONTA", contaPrimeiro.NumeroConta)
        .x("DIGITO_CONTA", contaPrimeiro.DigitoConta)
        .x("NOME_CEDENTE", primeiro.Cedente.Nome)
        .n("BANCO", contaPrimeiro.Banco.Codigo())
        .set("DATA_ARQUIVO", ACobranca.DataArquivo);
    PreencherHeader(header, ACobranca, primeiro);
    Remessa.append(header.toLine());

    for (int i = 0; i < ACobranca.Titulos.Count(); ++i) {
        const TbolTitulo &t = ACobranca.Titulos[i];
        if (CodigoBancoTitulo(t) != CodigoBanco())
            throw Exception(
                QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(CodigoBanco(), NomeBanco()));
        const TbolCedente &c = t.Cedente;
        TbolRegistro d(tabelas_.Detalhe);
        d.set("TIPO_INSCRICAO", CodigoInscricao(c.TipoInscricao))
            .n("CPF_CNPJ", c.NumeroCPFCGC)
            .n("AGENCIA", c.ContaBancaria.CodigoAgencia)
            .n("CONTA", c.ContaBancaria.NumeroConta)
            .x("DIGITO_CONTA", c.ContaBancaria.DigitoConta)
            .x("SEU_NUMERO", t.SeuNumero)
            .n("NOSSO_NUMERO", t.NossoNumero)
            .n("CARTEIRA", t.Carteira)
            .set("VENCIMENTO", t.DataVencimento)
            .set("VALOR", t.ValorDocumento)
            .n("BANCO", c.ContaBancaria.Banco.Codigo())
            .set("DATA_DOCUMENTO", t.DataDocumento)
            .set("TIPO_INSCRICAO_SACADO", CodigoInscricao(t.Sacado.TipoInscricao))
            .n("CPF_CNPJ_SACADO", t.Sacado.NumeroCPFCGC)
            .x("NOME_SACADO", t.Sacado.Nome)
            .endereco(t.Sacado.Endereco)
            .set("SEQUENCIA", i + 2);
        PreencherDetalhe(d, t);
        Remessa.append(d.toLine());
    }

    TbolRegistro trailer(Cnab400::Trailer);
    trailer.set("SEQUENCIA", ACobranca.Titulos.Count() + 2);
    Remessa.append(trailer.toLine());
    return true;
}

void TbolCnab400::VerificarPrimeiraLinha(TbolCobranca &, const QString &) const {}

// Starts with a blank because LerRetorno puts the file name directly before it.
QString TbolCnab400::MensagemNaoRetorno() const
{
    return QStringLiteral(" não é um arquivo de retorno de cobrança");
}

bool TbolCnab400::LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const
{
    ACobranca.Titulos.Clear();
    if (Retorno.isEmpty())
        throw Exception(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    VerificarPrimeiraLinha(ACobranca, Retorno[0]);

    const FixedRecord header = LerRegistro(tabelas_.HeaderRetorno, ACobranca, Retorno, 0);
    if (header.raw("IDENTIFICACAO") != Identificacao)
        throw Exception(ACobranca.NomeArquivo + MensagemNaoRetorno());
    if (header.raw("BANCO") != CodigoBanco())
        throw Exception(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                            .arg(CodigoBanco(), NomeBanco()));
    const QString nomeCedente = header.text("NOME_CEDENTE");
    ACobranca.DataArquivo = header.date("DATA_ARQUIVO");
    ACobranca.NumeroArquivo = int(NumeroAparado(header, "NUMERO_ARQUIVO"));

    // The last line is the trailer and is not read.
    for (int i = 1; i < Retorno.size() - 1; ++i) {
        // A line that starts with anything but 1, or is empty, makes no title and no error.
        if (!Retorno[i].startsWith(u'1'))
            continue;
        const FixedRecord d = LerRegistro(tabelas_.DetalheRetorno, ACobranca, Retorno, i);
        TbolTitulo t;
        TbolCedente &c = t.Cedente;
        c.ContaBancaria.Banco.SetCodigo(CodigoBanco());
        c.Nome = nomeCedente;
        c.TipoInscricao = TipoInscricaoLido(d.raw("TIPO_INSCRICAO"));
        c.NumeroCPFCGC = d.raw("CPF_CNPJ");
        c.ContaBancaria.CodigoAgencia = d.raw("AGENCIA");
        c.ContaBancaria.NumeroConta = d.raw("CONTA");
        c.ContaBancaria.DigitoConta = d.raw("DIGITO_CONTA");
        t.SeuNumero = d.raw("SEU_NUMERO");
        t.NossoNumero = d.raw("NOSSO_NUMERO");
        t.Carteira = d.raw("CARTEIRA");
        t.ValorDocumento = d.amount("VALOR");
        t.ValorDespesaCobranca = d.amount("DESPESA_COBRANCA");
        t.ValorIOF = d.amount("IOF");
        t.ValorAbatimento = d.amount("ABATIMENTO");
        t.ValorDesconto = d.amount("DESCONTO");
        t.ValorMoraJuros = d.amount("MORA");
        t.ValorOutrosCreditos = ValorAparado(d, "OUTROS_CREDITOS");
        t.DataCredito = d.date("DATA_CREDITO");
        t.Sacado.Nome = d.raw("NOME_SACADO");
        // Must stay after the shared fields, since a bank may build on them: the Itaú class copies
        // the account just read into the assignor code.
        LerDetalhe(d, t);
        ACobranca.Titulos.Add(t);
    }
    return true;
}
