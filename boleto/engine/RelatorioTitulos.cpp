// The collection as a text listing: the file's heading, then one block per
// title with only the values it holds. The same texts serve a collection about
// to be sent as a remittance and one read from a return.
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Format.h"

namespace
{

// Gives the listing's wording for an occurrence, whether an order sent to the bank or an answer
// from it.
QString TextoOcorrencia(TTipoOcorrencia AOcorrencia)
{
    switch (AOcorrencia) {
    case toRemessaRegistrar:
        return QStringLiteral("Registrar o título no banco");
    case toRemessaBaixar:
        return QStringLiteral("Baixar o título no banco");
    case toRemessaDebitarEmConta:
        return QStringLiteral("Debitar em conta");
    case toRemessaConcederAbatimento:
        return QStringLiteral("Conceder abatimento");
    case toRemessaCancelarAbatimento:
        return QStringLiteral("Cancelar abatimento");
    case toRemessaConcederDesconto:
        return QStringLiteral("Conceder desconto");
    case toRemessaCancelarDesconto:
        return QStringLiteral("Cancelar desconto");
    case toRemessaAlterarVencimento:
        return QStringLiteral("Alterar vencimento");
    case toRemessaProtestar:
        return QStringLiteral("Protestar o título");
    case toRemessaCancelarInstrucaoProtesto:
        return QStringLiteral("Cancelar instrução de protesto");
    case toRemessaDispensarJuros:
        return QStringLiteral("Dispensar juros");
    case toRemessaAlterarNomeEnderecoSacado:
        return QStringLiteral("Alterar nome e endereço do sacado");
    case toRemessaOutrasOcorrencias:
        return QStringLiteral("Outras ocorrências de remessa");
    case toRetornoRegistroConfirmado:
        return QStringLiteral("Registro do título foi confirmado");
    case toRetornoRegistroRecusado:
        return QStringLiteral("Registro do título foi recusado");
    case toRetornoComandoRecusado:
        return QStringLiteral("Comando recusado");
    case toRetornoLiquidado:
        return QStringLiteral("O título foi liquidado");
    case toRetornoBaixado:
        return QStringLiteral("O título foi baixado");
    case toRetornoRecebimentoInstrucaoBaixar:
        return QStringLiteral("Recebimento de instrução para baixar título");
    case toRetornoBaixaOuLiquidacaoEstornada:
        return QStringLiteral("Baixa / liquidação estornada");
    case toRetornoTituloEmSer:
        return QStringLiteral("Título em ser");
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
        return QStringLiteral("Recebimento de instrução para conceder abatimento");
    case toRetornoAbatimentoConcedido:
        return QStringLiteral("Abatimento concedido");
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
        return QStringLiteral("Recebimento de instrução para cancelar abatimento");
    case toRetornoAbatimentoCancelado:
        return QStringLiteral("Abatimento cancelado");
    case toRetornoRecebimentoInstrucaoConcederDesconto:
        return QStringLiteral("Recebimento de instrução para conceder desconto");
    case toRetornoDescontoConcedido:
        return QStringLiteral("Desconto concedido");
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
        return QStringLiteral("Recebimento de instrução para cancelar desconto");
    case toRetornoDescontoCancelado:
        return QStringLiteral("Desconto cancelado");
    case toRetornoRecebimentoInstrucaoAlterarDados:
        return QStringLiteral("Recebimento de instrução para alterar dados");
    case toRetornoDadosAlterados:
        return QStringLiteral("Dados alterados");
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
        return QStringLiteral("Recebimento de instrução para alterar vencimento");
    case toRetornoVencimentoAlterado:
        return QStringLiteral("Vencimento alterado");
    case toRetornoRecebimentoInstrucaoProtestar:
        return QStringLiteral("Recebimento de instrução para protestar título");
    case toRetornoProtestado:
        return QStringLiteral("Título protestado");
    case toRetornoRecebimentoInstrucaoSustarProtesto:
        return QStringLiteral("Recebimento de instrução para sustar protesto");
    case toRetornoProtestoSustado:
        return QStringLiteral("Protesto sustado");
    case toRetornoDebitoEmConta:
        return QStringLiteral("Debitado em conta");
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
        return QStringLiteral("Recebimento de instrução para alterar nome do sacado");
    case toRetornoNomeSacadoAlterado:
        return QStringLiteral("Nome do sacado alterado");
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
        return QStringLiteral("Recebimento instrução para alterar endereço do sacado");
    case toRetornoEnderecoSacadoAlterado:
        return QStringLiteral("Endereço do sacado alterado");
    case toRetornoEncaminhadoACartorio:
        return QStringLiteral("Título encaminhado para cartório");
    case toRetornoRetiradoDeCartorio:
        return QStringLiteral("Título retirado do cartório");
    case toRetornoRecebimentoInstrucaoDispensarJuros:
        return QStringLiteral("Recebimento de instrucão para dispensar juros");
    case toRetornoJurosDispensados:
        return QStringLiteral("Juros dispensados");
    case toRetornoManutencaoTituloVencido:
        return QStringLiteral("Manutenção de título vencido");
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
        return QStringLiteral("Recebimento de instrução para alterar tipo de cobrança");
    case toRetornoTipoCobrancaAlterado:
        return QStringLiteral("Tipo de cobrança alterado");
    case toRetornoDespesasProtesto:
        return QStringLiteral("Despesas com protesto");
    case toRetornoDespesasSustacaoProtesto:
        return QStringLiteral("Despesas com sustação de protesto");
    case toRetornoProtestoOuSustacaoEstornado:
        return QStringLiteral("Protesto ou sustação estornado");
    case toRetornoDebitoTarifas:
        return QStringLiteral("Débito de tarifas");
    case toRetornoOutrasOcorrencias:
        return QStringLiteral("Outra ocorrência de retorno");
    // Takes in values without a case of their own, so the line is never left empty. Because of
    // this default, compilers don't usually warn when a new occurrence lacks its text: add the
    // case by hand.
    default:
        return QStringLiteral("Outra ocorrência não identificada");
    }
}

// Blanks count as empty, so a value made up of padding prints no line. Callers also pass several
// fields joined together, and then one filled field is enough.
bool Preenchido(const QString &ATexto)
{
    return !ATexto.trimmed().isEmpty();
}

// The pattern keeps one digit before the decimal sign and two after it, so half a unit shows as
// zero and fifty hundredths.
QString Valor(Currency AValor)
{
    return FormatCurr(QStringLiteral("#,##0.00"), AValor);
}

// The lines of a person: name and registration, address, bank account. The
// postal code has eight digits: a mask of seven places would drop the last.
void Pessoa(QStringList &ALinhas, const TbolPessoa &APessoa)
{
    // There is no default: a registration type outside these three adds no name line, but the
    // address and account lines below are still considered.
    switch (APessoa.TipoInscricao) {
    case tiPessoaFisica:
        ALinhas << QStringLiteral(" Nome / CPF      : ") + APessoa.Nome + QStringLiteral(" / ") +
                       AplicarMascara(APessoa.NumeroCPFCGC,
                                      QStringLiteral("!###\\.###\\.###\\.###\\-##;0; "));
        break;
    // The number is passed as bare digits and the mask adds the signs, each marked as literal by a
    // backslash: 11222333444455 becomes 11.222.333/4444-55.
    case tiPessoaJuridica:
        ALinhas << QStringLiteral(" Nome / CNPJ     : ") + APessoa.Nome + QStringLiteral(" / ") +
                       AplicarMascara(APessoa.NumeroCPFCGC,
                                      QStringLiteral("!##\\.###\\.###\\/####\\-##;0; "));
        break;
    // The form of such a registration is not known, so the number goes out without a mask.
    case tiOutro:
        ALinhas << QStringLiteral(" Nome / Inscrição: ") + APessoa.Nome + QStringLiteral(" / ") +
                       APessoa.NumeroCPFCGC;
        break;
    }
    const TbolEndereco &e = APessoa.Endereco;
    // One filled part is enough to print the whole line. The separators are fixed, so with just
    // the city filled the dashes around the empty parts remain.
    if (Preenchido(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.texto() + e.CEP.texto()))
        ALinhas << QStringLiteral(" Endereço        : ") + e.Rua + u' ' + e.Numero + u' ' + e.Complemento +
                       QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade +
                       QStringLiteral(" - ") + e.Estado.texto() + QStringLiteral(" - ") +
                       AplicarMascara(e.CEP.texto(), QStringLiteral("#####\\-###;0; "));
    const TbolContaBancaria &c = APessoa.ContaBancaria;
    // The bank code alone decides: a branch or account number held without it is not listed. Both
    // are trimmed so that padding doesn't split the line.
    if (Preenchido(c.Banco.Codigo()))
        ALinhas << QStringLiteral(" Banco/Ag./Conta : ") + c.Banco.Codigo() + u'-' + c.Banco.Digito() +
                       QStringLiteral(" - ") + c.Banco.Nome() + QStringLiteral(" / ") +
                       c.CodigoAgencia.trimmed() + QStringLiteral(" / ") + c.NumeroConta.trimmed() + u'-' +
                       c.DigitoConta.trimmed();
}

// Appends the block of one title to the caller's list, in a fixed order: occurrence and numbers,
// dates and amounts, then the two persons and the instructions.
void Titulo(QStringList &ALinhas, const TbolTitulo &t)
{
    // The condition governs the output, not the work: AValor is already computed when linha is
    // called, so a costly or conditional value needs its own if around the call. Labels are plain
    // char literals with accents, hence fromUtf8.
    auto linha = [&](bool ACondicao, const char *ARotulo, const QString &AValor) {
        if (ACondicao)
            ALinhas << QString::fromUtf8(ARotulo) + AValor;
    };
    // A zero date means not set, and its line is left out.
    auto data = [&](const char *ARotulo, const DateTime &AData) {
        linha(!AData.isZero(), ARotulo, DateToStr(AData));
    };
    // Prints amounts above zero, so zero and negative ones leave no line. Unlike the function
    // Valor, which formats whatever it gets, this lambda also decides whether to print; the names
    // differ just in the first letter.
    auto valor = [&](const char *ARotulo, Currency AValor) {
        linha(AValor > Currency(), ARotulo, Valor(AValor));
    };

    // The empty entry parts this block from the heading or from the title before it.
    ALinhas << QString() << QStringLiteral("Tipo ocorrência  : ") + TextoOcorrencia(t.TipoOcorrencia);
    linha(Preenchido(t.MotivoRejeicaoComando), "Motivo rejeição  : ", t.MotivoRejeicaoComando);
    linha(Preenchido(t.SeuNumero), "Seu número       : ", t.SeuNumero);
    // An if, and not a condition passed to linha, so that the check digit is calculated just for a
    // number that is filled. Even then it is added only when the account's ImprimirDigitoBoleto is
    // 1.
    if (Preenchido(t.NossoNumero))
        linha(true, "Nosso número     : ",
              t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1
                  ? t.NossoNumero + u'-' + t.CalcularDigitoNossoNumero()
                  : t.NossoNumero);
    linha(Preenchido(t.Carteira), "Carteira         : ", t.Carteira);
    linha(Preenchido(t.NumeroDocumento), "Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    // Printed even when zero, unlike the amounts that go through valor.
    linha(true, "Valor documento  : ", Valor(t.ValorDocumento));
    valor("Despesa cobrança : ", t.ValorDespesaCobranca);
    // Date and amount of the rebate are tested apart, so either can appear without the other.
    data("Abatimento até   : ", t.DataAbatimento);
    valor("Valor abatimento : ", t.ValorAbatimento);
    // The amount rules here: a discount date without an amount prints nothing. With a date the
    // amount is labelled as per day, without one as a plain discount.
    if (t.ValorDesconto > Currency()) {
        if (!t.DataDesconto.isZero()) {
            data("Desconto até     : ", t.DataDesconto);
            valor("Vr. desconto/dia : ", t.ValorDesconto);
        } else {
            valor("Valor desconto   : ", t.ValorDesconto);
        }
    }
    // Same scheme as the discount: the date is shown just beside an amount above zero, and its
    // presence picks the label.
    if (t.ValorMoraJuros > Currency()) {
        if (!t.DataMoraJuros.isZero()) {
            data("Juros a partir de: ", t.DataMoraJuros);
            valor("Valor juros/dia  : ", t.ValorMoraJuros);
        } else {
            valor("Valor mora/juros : ", t.ValorMoraJuros);
        }
    }
    valor("Outros acréscimos: ", t.ValorOutrosCreditos);
    valor("Valor IOF        : ", t.ValorIOF);
    // Depends on the credit date and not on the result, so a zero or negative credit is shown too.
    // A title of 100.00 with 2.50 of collection cost, 5.00 of discount and 1.20 of interest gives
    // 93.70. ValorIOF takes no part in the sum, while ValorOutrasDespesas lowers it without having
    // a line of its own.
    linha(!t.DataCredito.isZero(), "Valor do crédito : ",
          Valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto +
                t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);

    // This heading and the one for the payer are printed even if Pessoa finds nothing to add below
    // them.
    ALinhas << QStringLiteral("CEDENTE");
    Pessoa(ALinhas, t.Cedente);
    // Either part is enough for the line, and the hyphen is printed even when the digit is empty.
    linha(Preenchido(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente), " Código cedente  : ",
          t.Cedente.CodigoCedente.trimmed() + u'-' + t.Cedente.DigitoCodigoCedente.trimmed());
    ALinhas << QStringLiteral("SACADO");
    Pessoa(ALinhas, t.Sacado);
    // The instructions go in as a single entry with line breaks inside, so an entry of the list
    // may span several lines: don't count entries as lines. The join also lets one test tell
    // whether they are all blank.
    const QString instrucoes = t.Instrucoes.join(u'\n');
    if (Preenchido(instrucoes))
        ALinhas << QStringLiteral("<INSTRUÇÕES>     :") << instrucoes;
    // Closes the block with a rule of 80 hyphens, as wide as the rules of the heading.
    ALinhas << QString() << QString(80, u'-');
}

} // namespace

// Builds the listing in memory and returns it; saving or showing it is left to the caller. With no
// titles the result is the heading alone.
QStringList TbolCobranca::GerarRelatorio() const
{
    // Both arrays are indexed by the value of an enumeration, so their order must follow its
    // declaration. A new layout or movement needs its text in the matching slot, since an index
    // past the end reads outside the array.
    static const char *const layouts[] = {"CNAB240", "CNAB400", "Outro"};
    static const char *const movimentos[] = {"Remessa", "Retorno", "Remessa - Teste", "Retorno - Teste",
                                             "Outro"};
    QStringList linhas;
    linhas << QString(80, u'=') << QString();
    linhas << QStringLiteral("Nome do arquivo  : ") + NomeArquivo;
    linhas << QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo);
    // Printed without the zero test that the dates of a title go through.
    linhas << QStringLiteral("Data do arquivo  : ") + DateTimeToStr(DataArquivo);
    // QLatin1StringView takes one byte per character, so the texts in both arrays must stay free
    // of accents unless this is changed to a UTF-8 conversion, as linha does for its labels.
    linhas << QStringLiteral("Layout do arquivo: ") + QLatin1StringView(layouts[LayoutArquivo]);
    linhas << QStringLiteral("Tipo de movimento: ") + QLatin1StringView(movimentos[TipoMovimento]);
    linhas << QString() << QString(80, u'=');
    // Blocks follow the order of the collection, and each closes with its own rule, so nothing is
    // added between them or after the last.
    for (int i = 0; i < Titulos.Count(); ++i)
        Titulo(linhas, Titulos[i]);
    return linhas;
}
