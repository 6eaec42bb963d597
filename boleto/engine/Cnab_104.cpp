// Caixa Econômica Federal (104): the only bank with both collection layouts.
// The collection's LayoutArquivo chooses the remittance (CNAB 240 in one batch
// with segments P and Q, or the bank's CNAB 400 variant); a return is read by
// the length of its first line (CNAB 240 segments T and U, or CNAB 400).
#include "boleto/engine/Cnab_104.h"

namespace
{

using namespace Caixa;

// Routes each operation to one of two layouts and holds what this bank adds to them.
// TbolArquivoCaixa is the entry: writing follows ACobranca.LayoutArquivo, while reading sets that
// field from what it finds. CNAB 240 is done by two free functions that build or walk the whole
// file themselves. CNAB 400 runs in the base class TbolCnab400, which calls back into
// TbolCnab400Caixa for the bank's own fields. In both, a remittance goes line by line into Remessa
// and a return title by title into ACobranca.Titulos, and refusals are exceptions.
const char *const Codigo104 = "104";
const char *const Nome104 = "Caixa Econ. Federal";

// ---------------------------------------------------------------------------

QString NaoPertence(const TbolTitulo &ATitulo)
{
    // All three values go in through a single arg() call, so a percent sign inside NossoNumero is
    // not taken for a placeholder.
    return QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
        .arg(ATitulo.NossoNumero, QLatin1StringView(Codigo104), QString::fromUtf8(Nome104));
}

// Agency, account, their digits and the bank's check digit over both, at the
// positions of the record at hand (file header, batch header, segment P).
void PreencherConta(TbolRegistro &ARegistro, const TbolContaBancaria &AConta)
{
    // The digit covers agency and account as one text, the agency formatted to 5 and the account
    // to 12, in that order. Changing a width or the order changes the digit, even when the fields
    // written below stay the same.
    const QString digito =
        DigitoModulo11(FormatarTexto(AConta.CodigoAgencia, 5) + FormatarTexto(AConta.NumeroConta, 12), 9);
    ARegistro.n("AGENCIA", AConta.CodigoAgencia)
        .n("DIGITO_AGENCIA", AConta.DigitoAgencia)
        .n("CONTA", AConta.NumeroConta)
        .n("DIGITO_CONTA", AConta.DigitoConta)
        .n("DIGITO_AGENCIA_CONTA", digito);
}

// For the assignor, any type other than person or company is 3; InscricaoSacado gives 9 for the
// payer in the same case, so the two cannot be merged.
int InscricaoCedente(TTipoInscricao ATipo)
{
    return ATipo == tiPessoaFisica ? 1 : ATipo == tiPessoaJuridica ? 2 : 3;
}

// Used for segment Q only; the file and batch headers take InscricaoCedente.
int InscricaoSacado(TTipoInscricao ATipo)
{
    return ATipo == tiPessoaFisica ? 1 : ATipo == tiPessoaJuridica ? 2 : 9;
}

void PreencherCedente(TbolRegistro &ARegistro, const TbolCedente &ACedente)
{
    // Serves the file header and the batch header, so both records name the assignor and the
    // account with the same values and a field added here goes into both.
    ARegistro.set("TIPO_INSCRICAO", InscricaoCedente(ACedente.TipoInscricao))
        .n("CPF_CNPJ", ACedente.NumeroCPFCGC)
        .n("CODIGO_CEDENTE", ACedente.CodigoCedente)
        .x("NOME_CEDENTE", ACedente.Nome);
    PreencherConta(ARegistro, ACedente.ContaBancaria);
}

// Writes the file header, the batch header, segments P and Q for each title, then the two
// trailers: 2n + 4 lines, or 10 for three titles. Both headers come from the first title; the
// segments use each title's own account. An exception in the loop leaves the lines made so far in
// Remessa, so the list counts only after a normal return.
void GerarRemessaCNAB240(TbolCobranca &ACobranca, QStringList &Remessa)
{
    Remessa.clear();
    if (ACobranca.Titulos.Count() == 0)
        throw Exception(QStringLiteral("Não há títulos para gerar remessa"));
    const TbolTitulo &primeiro = ACobranca.Titulos[0];
    // Checked before the headers because they are built from this title; the loop then checks
    // every title, this one included.
    if (CodigoBancoTitulo(primeiro) != QLatin1StringView(Codigo104))
        throw Exception(NaoPertence(primeiro));

    TbolRegistro header(HeaderArquivo);
    PreencherCedente(header, primeiro.Cedente);
    // Date and hour both come from DataArquivo, so it has to carry the time of day as well as the
    // date.
    header.set("DATA_GERACAO", ACobranca.DataArquivo)
        .set("HORA_GERACAO", ACobranca.DataArquivo)
        .set("NUMERO_ARQUIVO", ACobranca.NumeroArquivo)
        .x("RESERVADO_EMPRESA",
           ACobranca.TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString());
    Remessa.append(header.toLine());

    TbolRegistro lote(HeaderLote);
    PreencherCedente(lote, primeiro.Cedente);
    lote.set("NUMERO_ARQUIVO", ACobranca.NumeroArquivo).set("DATA_GRAVACAO", ACobranca.DataArquivo);
    Remessa.append(lote.toLine());

    for (int i = 0; i < ACobranca.Titulos.Count(); ++i) {
        const TbolTitulo &t = ACobranca.Titulos[i];
        if (CodigoBancoTitulo(t) != QLatin1StringView(Codigo104))
            throw Exception(NaoPertence(t));
        // Two occurrences share code 31, so the file does not tell a waiver of interest from a
        // change of the payer's name or address by this code. The value goes into both P and Q of
        // the title.
        const std::optional<int> ocorrencia = Codigo<TTipoOcorrencia, int>(
            {
                {toRemessaRegistrar, 1},
                {toRemessaBaixar, 2},
                {toRemessaConcederAbatimento, 4},
                {toRemessaCancelarAbatimento, 5},
                {toRemessaAlterarVencimento, 6},
                {toRemessaConcederDesconto, 7},
                {toRemessaCancelarDesconto, 8},
                {toRemessaProtestar, 9},
                {toRemessaCancelarInstrucaoProtesto, 10},
                {toRemessaDispensarJuros, 31},
                {toRemessaAlterarNomeEnderecoSacado, 31},
            },
            t.TipoOcorrencia);
        // OcorrenciaInvalida must not return here, because the optional is dereferenced for both
        // segments.
        if (!ocorrencia)
            OcorrenciaInvalida(t);
        // Unlike the document kind below, who issues the slip has no fallback: a value outside
        // these four stops the whole remittance.
        const std::optional<int> emissao = Codigo<TEmissaoBoleto, int>(
            {{ebBancoEmite, 11}, {ebClienteEmite, 22}, {ebBancoReemite, 41}, {ebBancoNaoReemite, 52}},
            t.EmissaoBoleto);
        if (!emissao)
            throw Exception(
                QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso número: "
                               "%1 / Seu número: %2")
                    .arg(t.NossoNumero, t.SeuNumero));
        // These numbers belong to this layout alone: edDuplicataMercantil is 2 here and 1 in the
        // Itaú table. A kind without an entry goes out as 99.
        const int especie = Codigo<TEspecieDocumento, int>(
                                {
                                    {edCheque, 1},
                                    {edDuplicataMercantil, 2},
                                    {edDuplicataMercantialIndicacao, 3},
                                    {edDuplicataServico, 4},
                                    {edDuplicataServicoIndicacao, 5},
                                    {edDuplicataRural, 6},
                                    {edLetraCambio, 7},
                                    {edNotaCreditoComercial, 8},
                                    {edNotaCreditoExportacao, 9},
                                    {edNotaCreditoIndustrial, 10},
                                    {edNotaCreditoRural, 11},
                                    {edNotaPromissoria, 12},
                                    {edNotaPromissoriaRural, 13},
                                    {edTriplicataMercantil, 14},
                                    {edTriplicataServico, 15},
                                    {edNotaSeguro, 16},
                                    {edRecibo, 17},
                                    {edFatura, 18},
                                    {edNotaDebito, 19},
                                    {edApoliceSeguro, 20},
                                    {edMensalidadeEscolar, 21},
                                    {edParcelaConsorcio, 22},
                                },
                                t.EspecieDocumento)
                                .value_or(99);

        TbolRegistro p(SegmentoP);
        PreencherConta(p, t.Cedente.ContaBancaria);
        // Numbers run inside the batch and leave the headers out: the first title has 1 for P and
        // 2 for Q, the second 3 and 4. SeuNumero is used twice, formatted to 11 for
        // NUMERO_DOCUMENTO and again in USO_EMPRESA.
        p.set("NUMERO_REGISTRO", 2 * i + 1)
            .set("OCORRENCIA", *ocorrencia)
            .n("NOSSO_NUMERO", t.NossoNumero)
            .set("EMISSAO_DISTRIBUICAO", *emissao)
            .set("NUMERO_DOCUMENTO", FormatarTexto(t.SeuNumero, 11))
            .set("VENCIMENTO", t.DataVencimento)
            .set("VALOR", t.ValorDocumento)
            .set("ESPECIE", especie)
            .set("ACEITE", t.AceiteDocumento == adSim ? "A" : "N")
            .set("DATA_EMISSAO", t.DataDocumento)
            .set("IOF", t.ValorIOF)
            .set("ABATIMENTO", t.ValorAbatimento)
            .x("USO_EMPRESA", t.SeuNumero);
        // Interest and discount: code 1 with date and amount, or 4 (no
        // interest) and 0 (no discount) with zeros.
        if (t.ValorMoraJuros > Currency()) {
            p.set("CODIGO_JUROS", 1).set("DATA_JUROS", t.DataMoraJuros).set("JUROS", t.ValorMoraJuros);
        } else {
            p.set("CODIGO_JUROS", 4);
        }
        // Only an amount above zero counts as a discount; a discount date with a zero amount is
        // not written.
        if (t.ValorDesconto > Currency()) {
            p.set("CODIGO_DESCONTO", 1).set("DATA_DESCONTO", t.DataDesconto).set("DESCONTO", t.ValorDesconto);
        } else {
            p.set("CODIGO_DESCONTO", 0);
        }
        // Protest (1 with days, 3 without) and write-off (1 with days, 2 without).
        if (t.DataProtesto > t.DataVencimento) {
            // The comparison is strict, so a protest date on the due date itself, or before it, is
            // written as no protest. Days are worked out only in this branch, where the date is
            // known to be later.
            p.set("CODIGO_PROTESTO", 1)
                .set("DIAS_PROTESTO", DiasAposVencimento(t, t.DataProtesto, 2, QStringLiteral("protesto")));
        } else {
            p.set("CODIGO_PROTESTO", 3);
        }
        // The same strict rule as for protest: a write-off date that is not after the due date
        // gives code 2.
        if (t.DataBaixa > t.DataVencimento) {
            p.set("CODIGO_BAIXA", 1)
                .set("DIAS_BAIXA", DiasAposVencimento(t, t.DataBaixa, 3, QStringLiteral("baixa")));
        } else {
            p.set("CODIGO_BAIXA", 2);
        }
        Remessa.append(p.toLine());

        TbolRegistro q(SegmentoQ);
        // Has to follow its P directly, with the next number: the title at i = 1 has P as 3 and Q
        // as 4.
        q.set("NUMERO_REGISTRO", 2 * i + 2)
            .set("OCORRENCIA", *ocorrencia)
            .set("TIPO_INSCRICAO", InscricaoSacado(t.Sacado.TipoInscricao))
            .n("CPF_CNPJ", t.Sacado.NumeroCPFCGC)
            .x("NOME", t.Sacado.Nome)
            .endereco(t.Sacado.Endereco);
        Remessa.append(q.toLine());
    }

    TbolRegistro trailerLote(TrailerLote);
    // Remessa.size() still includes the file header, which is not part of the batch, and does not
    // yet include this trailer, so the two cancel out. One title: four lines so far, and the batch
    // is its header, P, Q and trailer, also four.
    trailerLote.set("QTDE_REGISTROS", Remessa.size());
    Remessa.append(trailerLote.toLine());
    TbolRegistro trailer(TrailerArquivo);
    // Here the whole file counts, with the line about to be added: for one title, five lines plus
    // this one make 6. Both counts depend on being taken just before their own append.
    trailer.set("QTDE_LOTES", 1).set("QTDE_REGISTROS", Remessa.size() + 1);
    Remessa.append(trailer.toLine());
}

// Checks the file header, then the batch header, and only then walks the segments. Number and date
// of the file come from the batch header, while the assignor comes from the file header. Titles
// are added one by one, so an exception on a later line leaves the earlier ones in the list.
void LerRetornoCNAB240(TbolCobranca &ACobranca, const QStringList &Retorno)
{
    ACobranca.Titulos.Clear();
    if (Retorno.isEmpty())
        throw Exception(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    if (Retorno[0].size() != 240) {
        // Set before the throw, so the caller finds the layout marked as unknown after the
        // refusal.
        ACobranca.LayoutArquivo = laOutro;
        throw Exception(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes")
                            .arg(Retorno[0].size()));
    }
    ACobranca.LayoutArquivo = laCNAB240;

    const FixedRecord header = LerRegistro(HeaderArquivoRetorno, ACobranca, Retorno, 0);
    if (header.raw("CODIGO_RETORNO") != u"2")
        throw Exception(ACobranca.NomeArquivo +
                        QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (header.raw("BANCO") != QLatin1StringView(Codigo104))
        throw Exception(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                            .arg(QLatin1StringView(Codigo104), QString::fromUtf8(Nome104)));
    if (header.raw("TIPO_REGISTRO") != u"0")
        throw Exception(QStringLiteral(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));

    // The assignor as the file header gives it, copied into every title.
    TbolCedente cedente;
    cedente.ContaBancaria.Banco.SetCodigo(header.raw("BANCO"));
    cedente.TipoInscricao = TipoInscricaoLido(header.raw("TIPO_INSCRICAO"));
    cedente.NumeroCPFCGC = header.raw("CPF_CNPJ");
    cedente.CodigoCedente = header.raw("CODIGO_CEDENTE");
    cedente.ContaBancaria.CodigoAgencia = header.raw("AGENCIA");
    cedente.ContaBancaria.DigitoAgencia = header.raw("DIGITO_AGENCIA");
    cedente.ContaBancaria.NumeroConta = header.raw("CONTA");
    cedente.ContaBancaria.DigitoConta = header.raw("DIGITO_CONTA");
    cedente.Nome = header.text("NOME_CEDENTE");

    const FixedRecord lote = LerRegistro(HeaderLoteRetorno, ACobranca, Retorno, Retorno.size() > 1 ? 1 : 0);
    if (Retorno.size() < 2 || lote.raw("OPERACAO_SERVICO") != u"T01")
        throw Exception(QStringLiteral("Este não é um lote de retorno de cobrança"));
    ACobranca.NumeroArquivo = int(NumeroAparado(lote, "NUMERO_ARQUIVO"));
    ACobranca.DataArquivo = lote.date("DATA_GRAVACAO");

    // Between the batch header and the two trailers: each segment T opens a
    // title, which the segment U right after it completes. A T without its U
    // keeps no value of the title before; any other segment is passed over.
    const int fim = int(Retorno.size()) - 2;
    // The segment letter is column 14, index 13. A line too short to have one gives a blank, which
    // matches neither T nor U and so is skipped.
    auto segmento = [&](int i) { return Retorno[i].size() >= 14 ? Retorno[i][13] : QChar(u' '); };
    // The loop has no step of its own; each branch must advance i. In a file of seven lines fim is
    // 5: a T at 2 and its U at 3 make one title, a T at 4 makes the next and i reaches 5.
    for (int i = 2; i < fim;) {
        if (segmento(i) != u'T') {
            ++i;
            continue;
        }
        const FixedRecord tr = LerRegistro(SegmentoT, ACobranca, Retorno, i++);
        TbolTitulo t;
        t.Cedente.Assign(cedente);
        // These codes hold for CNAB 240 only: 2 is a confirmed registration here but a write-off
        // in the CNAB 400 table of this same bank. Keep the two tables apart.
        t.TipoOcorrencia = OcorrenciaLida(
            {
                {2, 2, toRetornoRegistroConfirmado},
                {3, 3, toRetornoRegistroRecusado},
                {30, 30, toRetornoRegistroRecusado},
                {6, 6, toRetornoLiquidado},
                {17, 17, toRetornoLiquidado},
                {9, 9, toRetornoBaixado},
                {12, 12, toRetornoRecebimentoInstrucaoConcederAbatimento},
                {13, 13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
                {14, 14, toRetornoRecebimentoInstrucaoAlterarVencimento},
                {19, 19, toRetornoRecebimentoInstrucaoProtestar},
                {20, 20, toRetornoRecebimentoInstrucaoSustarProtesto},
                {23, 23, toRetornoEncaminhadoACartorio},
                {24, 24, toRetornoRetiradoDeCartorio},
                {25, 25, toRetornoProtestado},
                {26, 26, toRetornoComandoRecusado},
                {27, 27, toRetornoRecebimentoInstrucaoAlterarDados},
                {28, 28, toRetornoDebitoTarifas},
                {36, 36, toRetornoRecebimentoInstrucaoConcederDesconto},
                {37, 37, toRetornoRecebimentoInstrucaoCancelarDesconto},
                {43, 43, toRetornoProtestoOuSustacaoEstornado},
                {44, 44, toRetornoBaixaOuLiquidacaoEstornada},
                {45, 45, toRetornoDadosAlterados},
            },
            tr.number("OCORRENCIA"));
        t.NossoNumero = tr.raw("NOSSO_NUMERO");
        t.SeuNumero = tr.raw("SEU_NUMERO");
        t.DataVencimento = tr.date("VENCIMENTO");
        t.ValorDocumento = tr.amount("VALOR");
        t.Sacado.TipoInscricao = TipoInscricaoLido(tr.raw("TIPO_INSCRICAO_SACADO"));
        t.Sacado.NumeroCPFCGC = tr.raw("CPF_CNPJ_SACADO");
        t.Sacado.Nome = tr.text("NOME_SACADO");
        t.ValorDespesaCobranca = tr.amount("TARIFA");
        t.MotivoRejeicaoComando = tr.raw("MOTIVO");
        // i already points past the T. The bound comes first so that a T on the last segment line
        // does not take the batch trailer for its U; without a U the title is still added, with
        // the fields of T alone.
        if (i < fim && segmento(i) == u'U') {
            const FixedRecord u = LerRegistro(SegmentoU, ACobranca, Retorno, i++);
            t.ValorMoraJuros = u.amount("JUROS");
            t.ValorDesconto = u.amount("DESCONTO");
            t.ValorAbatimento = u.amount("ABATIMENTO");
            t.ValorIOF = u.amount("IOF");
            t.ValorOutrasDespesas = ValorAparado(u, "OUTRAS_DESPESAS");
            t.ValorOutrosCreditos = ValorAparado(u, "OUTROS_CREDITOS");
            t.DataCredito = u.date("DATA_CREDITO");
        }
        ACobranca.Titulos.Add(t);
    }
}

// CNAB 400 of this bank: account in eleven positions, nosso número with its
// digit, the instructions, and a three-digit occurrence.
class TbolCnab400Caixa final : public TbolCnab400
{
public:
    // The four tables have the same type, so the compiler does not notice a swap: keep header,
    // detail, return header, return detail, as Tabelas declares them.
    TbolCnab400Caixa()
        : TbolCnab400(Codigo104, Nome104, {Header400, Detalhe400, HeaderRetorno400, DetalheRetorno400})
    {
    }

protected:
    void PreencherHeader(TbolRegistro &AHeader, const TbolCobranca &ACobranca,
                         const TbolTitulo &) const override
    {
        AHeader.set("NUMERO_ARQUIVO", ACobranca.NumeroArquivo);
    }

    void PreencherDetalhe(TbolRegistro &d, const TbolTitulo &t) const override
    {
        // The instruction lines as one text: two blanks where each line ended.
        QString instrucoes = t.Instrucoes.join(QStringLiteral("  "));
        // A line break inside an instruction would split the record, so each CR and LF becomes a
        // blank. The lines "A" and "B\r\nC" end as "A  B  C".
        instrucoes.replace(u'\r', u' ').replace(u'\n', u' ');
        // The check digit is computed from the title rather than taken from a stored field.
        // NUMERO_DOCUMENTO gets SeuNumero here, whereas the Itaú class writes t.NumeroDocumento.
        d.n("DIGITO_NOSSO_NUMERO", t.CalcularDigitoNossoNumero())
            .x("INSTRUCOES", instrucoes)
            .x("NUMERO_DOCUMENTO", t.SeuNumero);
    }

    void LerDetalhe(const FixedRecord &d, TbolTitulo &t) const override
    {
        // Keeps the code as it was read, because the table below merges several: 6 to 12 and 30
        // all become toRetornoDadosAlterados, and only this text still tells them apart.
        t.MotivoRejeicaoComando = d.raw("OCORRENCIA");
        t.TipoOcorrencia = OcorrenciaLida(
            {
                {1, 1, toRetornoRegistroConfirmado},
                {2, 2, toRetornoBaixado},
                {23, 24, toRetornoBaixado},
                {3, 3, toRetornoAbatimentoConcedido},
                {4, 4, toRetornoAbatimentoCancelado},
                {5, 5, toRetornoVencimentoAlterado},
                {6, 12, toRetornoDadosAlterados},
                {30, 30, toRetornoDadosAlterados},
                {20, 20, toRetornoTituloEmSer},
                {21, 22, toRetornoLiquidado},
                {25, 25, toRetornoProtestado},
                {26, 26, toRetornoEncaminhadoACartorio},
                {27, 27, toRetornoProtestoSustado},
                {28, 29, toRetornoProtestoOuSustacaoEstornado},
                {31, 32, toRetornoDebitoTarifas},
                {33, 33, toRetornoBaixaOuLiquidacaoEstornada},
                {99, 99, toRetornoRegistroRecusado},
            },
            d.number("OCORRENCIA"));
    }

    // Runs before the base class reads the header, so a wrong length is reported as such and not
    // as a header that fails to match. It records the outcome in LayoutArquivo either way.
    void VerificarPrimeiraLinha(TbolCobranca &ACobranca, const QString &ALinha) const override
    {
        if (ALinha.size() != 400) {
            ACobranca.LayoutArquivo = laOutro;
            throw Exception(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes")
                                .arg(ALinha.size()));
        }
        ACobranca.LayoutArquivo = laCNAB400;
    }

    QString MensagemNaoRetorno() const override
    {
        return QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400");
    }
};

// One shared object, built when a CNAB 400 file is first written or read; its methods are const
// and keep nothing of a file between calls.
const TbolCnab400Caixa &Cnab400Caixa()
{
    static const TbolCnab400Caixa arquivo;
    return arquivo;
}

// The bank's published operations only choose the layout.
class TbolArquivoCaixa final : public TbolArquivoCobranca
{
public:
    bool GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const override
    {
        // There is no default, so a layout value added later without a case reaches the same end
        // as laOutro: list emptied and false returned.
        switch (ACobranca.LayoutArquivo) {
        case laCNAB240:
            GerarRemessaCNAB240(ACobranca, Remessa);
            // The function returns nothing and reports every refusal by exception, so coming back
            // means the file is complete.
            return true;
        case laCNAB400:
            return Cnab400Caixa().GerarRemessa(ACobranca, Remessa);
        case laOutro:
            break;
        }
        // No layout chosen: no file (an empty one would be saved otherwise).
        Remessa.clear();
        return false;
    }

    bool LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const override
    {
        // Cleared before any check, so a refused file never leaves the titles of an earlier
        // reading behind.
        ACobranca.Titulos.Clear();
        if (Retorno.isEmpty())
            throw Exception(QStringLiteral("O retorno está vazio. Não há dados para processar"));
        // Only the first line decides the layout, by exact length: 240 or 400 characters, and 241
        // is refused.
        const qsizetype tamanho = Retorno[0].size();
        if (tamanho == 240) {
            ACobranca.LayoutArquivo = laCNAB240;
            LerRetornoCNAB240(ACobranca, Retorno);
        } else if (tamanho == 400) {
            ACobranca.LayoutArquivo = laCNAB400;
            Cnab400Caixa().LerRetorno(ACobranca, Retorno);
        } else {
            // Recorded before the throw, as in the two readers, so LayoutArquivo does not keep the
            // value of an earlier file.
            ACobranca.LayoutArquivo = laOutro;
            throw Exception(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
        }
        return true;
    }
};

} // namespace

const TbolArquivoCobranca &ArquivoCobrancaCaixa()
{
    // The one object this bank hands out; it has no fields, so sharing it between callers carries
    // nothing from one file to the next.
    static const TbolArquivoCaixa arquivo;
    return arquivo;
}
