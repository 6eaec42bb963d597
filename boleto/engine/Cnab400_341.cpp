// CNAB 400 collection files of Itaú (341) and Indusval (653): the same layout,
// told apart only by the bank code they check and the name they quote.
#include "boleto/engine/Cnab400.h"

namespace
{

// Adds to the shared CNAB 400 files the fields and code tables of this layout. One class serves
// both banks: the constructor takes code and name, and the two functions at the end each hand out
// one object of it. The base class drives it, calling the Preencher methods on records whose
// shared fields are filled and LerDetalhe once for each detail line. An occurrence without a code
// is refused in writing, while a document kind without one goes out as 99.
class TbolCnab400Itau final : public TbolCnab400
{
public:
    // The base class keeps these two pointers, not copies of the text, so pass strings that live
    // as long as the object, such as literals.
    TbolCnab400Itau(const char *ACodigo, const char *ANome)
        : TbolCnab400(ACodigo, ANome,
                      {Cnab400::Header, Cnab400::Detalhe, Cnab400::HeaderRetorno, Cnab400::DetalheRetorno})
    {
    }

protected:
    void PreencherHeader(TbolRegistro &AHeader, const TbolCobranca &,
                         const TbolTitulo &ATitulo) const override
    {
        AHeader.x("NOME_BANCO", ATitulo.Cedente.ContaBancaria.Banco.Nome());
    }

    void PreencherDetalhe(TbolRegistro &d, const TbolTitulo &t) const override
    {
        const std::optional<int> ocorrencia = Codigo<TTipoOcorrencia, int>(
            {
                {toRemessaRegistrar, 1},
                {toRemessaBaixar, 2},
                {toRemessaConcederAbatimento, 4},
                {toRemessaCancelarAbatimento, 5},
                {toRemessaAlterarVencimento, 6},
                {toRemessaAlterarNumeroControle, 8},
                {toRemessaProtestar, 9},
                {toRemessaCancelarInstrucaoProtesto, 18},
                {toRemessaDispensarJuros, 47},
            },
            t.TipoOcorrencia);
        // The value is dereferenced further down, so OcorrenciaInvalida must not return for an
        // occurrence that is not in the table.
        if (!ocorrencia)
            OcorrenciaInvalida(t);
        // Some kinds share a number, so the way back is not exact: edDuplicataServicoIndicacao
        // goes out as 8, and LerDetalhe reads 8 as edDuplicataServico.
        const int especie = Codigo<TEspecieDocumento, int>(
                                {
                                    {edDuplicataMercantil, 1},
                                    {edDuplicataMercantialIndicacao, 1},
                                    {edNotaPromissoria, 2},
                                    {edNotaPromissoriaRural, 2},
                                    {edNotaSeguro, 3},
                                    {edMensalidadeEscolar, 4},
                                    {edRecibo, 5},
                                    {edContrato, 6},
                                    {edCosseguros, 7},
                                    {edDuplicataServico, 8},
                                    {edDuplicataServicoIndicacao, 8},
                                    {edLetraCambio, 9},
                                    {edNotaDebito, 13},
                                },
                                t.EspecieDocumento)
                                .value_or(99);
        d.set("OCORRENCIA", *ocorrencia)
            .x("NUMERO_DOCUMENTO", t.NumeroDocumento)
            .set("ESPECIE", especie)
            .set("ACEITE", t.AceiteDocumento == adSim ? "A" : "N")
            .set("MORA", t.ValorMoraJuros)
            .set("DATA_DESCONTO", t.DataDesconto)
            .set("DESCONTO", t.ValorDesconto)
            .set("IOF", t.ValorIOF)
            .set("ABATIMENTO", t.ValorAbatimento);
    }

    void LerDetalhe(const FixedRecord &d, TbolTitulo &t) const override
    {
        TbolCedente &c = t.Cedente;
        // The return detail table has no assignor code, so the account takes its place; LerRetorno
        // has to set the account before this call.
        c.CodigoCedente = c.ContaBancaria.NumeroConta;
        c.DigitoCodigoCedente = c.ContaBancaria.DigitoConta;
        t.Sacado.TipoInscricao = tiOutro;
        // Each entry is first code, last code and result, both ends included: 16 and 17 both
        // become toRetornoComandoRecusado. The tariff ranges stop short of codes with another
        // meaning, such as 32, 34 and 35, so widening one would make it overlap them.
        t.TipoOcorrencia = OcorrenciaLida(
            {
                {2, 2, toRetornoRegistroConfirmado},
                {3, 3, toRetornoRegistroRecusado},
                {6, 6, toRetornoLiquidado},
                {8, 8, toRetornoLiquidado},
                {9, 9, toRetornoBaixado},
                {11, 11, toRetornoTituloEmSer},
                {12, 12, toRetornoAbatimentoConcedido},
                {13, 13, toRetornoAbatimentoCancelado},
                {14, 14, toRetornoVencimentoAlterado},
                {16, 17, toRetornoComandoRecusado},
                {19, 19, toRetornoRecebimentoInstrucaoProtestar},
                {20, 20, toRetornoRecebimentoInstrucaoSustarProtesto},
                {23, 23, toRetornoEncaminhadoACartorio},
                {32, 32, toRetornoProtestado},
                {34, 34, toRetornoDespesasProtesto},
                {45, 45, toRetornoDespesasProtesto},
                {35, 35, toRetornoDespesasSustacaoProtesto},
                {46, 46, toRetornoDespesasSustacaoProtesto},
                {26, 30, toRetornoDebitoTarifas},
                {33, 33, toRetornoDebitoTarifas},
                {36, 44, toRetornoDebitoTarifas},
                {48, 48, toRetornoDebitoTarifas},
                {51, 56, toRetornoDebitoTarifas},
            },
            d.number("OCORRENCIA"));
        // A blank kind is "other"; any text that is not a number is the
        // field's conversion error.
        t.EspecieDocumento = edOutros;
        if (!d.text("ESPECIE").isEmpty()) {
            const std::optional<TEspecieDocumento> e = Codigo<std::int64_t, TEspecieDocumento>(
                {
                    {1, edDuplicataMercantil},
                    {2, edNotaPromissoria},
                    {3, edNotaSeguro},
                    {4, edMensalidadeEscolar},
                    {5, edRecibo},
                    {6, edContrato},
                    {7, edCosseguros},
                    {8, edDuplicataServico},
                    {9, edLetraCambio},
                    {13, edNotaDebito},
                },
                NumeroAparado(d, "ESPECIE"));
            // A number outside the table, such as the 99 written for kinds without a code, ends as
            // edOutros.
            t.EspecieDocumento = e.value_or(edOutros);
        }
    }
};

} // namespace

const TbolArquivoCobranca &ArquivoCobrancaItau()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TbolCnab400Itau arquivo("341", "Banco Itaú S.A.");
    return arquivo;
}

const TbolArquivoCobranca &ArquivoCobrancaIndusval()
{
    // Differs from the Itaú object in code and name only: a change to the class changes the files
    // of both banks.
    static const TbolCnab400Itau arquivo("653", "Banco Indusval S. A. - Voiter");
    return arquivo;
}
