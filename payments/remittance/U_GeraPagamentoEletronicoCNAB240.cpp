/*
 * Writes a CNAB 240 remittance in the standard FEBRABAN layout, taking from the bank's parameters
 * what differs between banks, such as layout version and density. The free functions each produce
 * one line from a ContextoRegistro and a Cnab240 table; shared helpers fill the parts common to
 * several records. The class exposes them through its overrides, and segmentos chooses the writers
 * by payment form. The lote header also depends on the form, which settles its layout version.
 * Blank version or density parameters are reported by validaItemLeiaute, since the file header
 * copies them as they are.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/SegmentosCnab240.h"
#include "platform/types/Format.h"

using namespace Cnab240;

namespace {

QString HeaderArquivoFebraban(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HeaderArquivo, c);
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
    // The agreement goes in as the parameter gives it, with no zero filling; the lote header takes
    // only its first nine characters.
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs));
    r.set("NOME_BANCO", c.parametro_(u"BANCO"_qs));
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    r.set("VERSAO_LAYOUT", c.parametro_(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs));
    r.set("DENSIDADE", c.parametro_(u"DENSIDADE_GRAVACAO_PAGFOR"_qs));
    // The mark is written only when the payment is flagged with 1; otherwise the reserved field
    // keeps what Registro left in it.
    if (c.pagamento->inteiro(u"REMESSA_PIX"_qs) == 1)
        r.set("RESERVADO_BANCO", u"PIX"_qs);
    return r.toLine();
}

// Tells which lotes carry the payment indicator "01" in their header. It has no part in choosing
// segments, which is done by the separate lists in segmentos.
bool FormaCredito(const QString &m)
{
    return FormaEm(m, {u"01", u"02", u"03", u"05", u"41", u"43", u"44", u"45", u"47"});
}

QString HeaderLoteFebraban(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HeaderLote, c);
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    // "045" is the starting value, and the chain overrides it in order: slips, then bills and
    // tributes, then bank 41. Because the bank comes last, form 30 at bank 41 still gets "040",
    // while form 01 there gets the version from the parameters and at another bank "045".
    QString versao = u"045"_qs;
    if (FormaEm(m, {u"30", u"31"}))
        versao = u"040"_qs;
    else if (FormaEm(m, {u"11", u"16", u"17", u"18", u"21", u"22", u"23", u"24"}))
        versao = u"012"_qs;
    else if (c.parametro->inteiro(u"CODIGO_BANCO"_qs) == 41)
        versao = c.parametro_(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs);
    r.set("VERSAO_LAYOUT", versao);
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs).left(9));
    // For slips, bills and tributes the field is not set at all.
    if (FormaCredito(m))
        r.set("INDICATIVO_FORMA_PAGAMENTO", u"01"_qs);
    return r.toLine();
}

// One credit line per item: clearing code, payee's account, reference, date and gross amount. The
// account comes from ContaFavorecido, the reference from TipoReferenciaItem, which segments J, O
// and N use too, so an item is identified alike whichever segment carries it.
QString SegmentoAFebraban(const ContextoRegistro &c)
{
    FixedRecord r = Registro(SegmentoA, c);
    r.set("CAMARA", c.item_(u"CODIGO_COMPENSACAO"_qs));
    ContaFavorecido(r, c);
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", TipoReferenciaItem(c));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("COMPLEMENTO_TIPO_SERVICO", c.item_(u"COMP_TIPO_SERVICO"_qs));
    r.set("FINALIDADE_TED", c.item_(u"FINALIDADE_DOC"_qs));
    // Only the two transfer forms 41 and 43 state the complementary purpose, worked out by
    // FinalidadeConta; a plain credit leaves it unset.
    if (FormaEm(c.modalidade(), {u"41", u"43"}))
        r.set("FINALIDADE_COMPLEMENTAR", FinalidadeConta(c));
    return r.toLine();
}

QString SegmentoBFebraban(const ContextoRegistro &c)
{
    return SegmentoBTitulo(SegmentoB, c).toLine();
}

QString SegmentoJFebraban(const ContextoRegistro &c)
{
    return SegmentoJTitulo(SegmentoJ, c, TipoReferenciaItem(c)).toLine();
}

QString SegmentoJ52Febraban(const ContextoRegistro &c)
{
    return SegmentoJ52Titulo(SegmentoJ52, c).toLine();
}

QString SegmentoOFebraban(const ContextoRegistro &c)
{
    return SegmentoOConta(SegmentoO, c, TipoReferenciaItem(c), true).toLine();
}

// Both values are cut before they are set: the seal to nine characters and its digit to two.
// Longer input loses its right-hand end without a message.
QString SegmentoWFebraban(const ContextoRegistro &c)
{
    FixedRecord r = Registro(SegmentoW, c);
    r.set("LACRE", c.item_(u"NUMERO_LACRE_CONECT_SOCIAL"_qs).left(9));
    r.set("DV_LACRE", c.item_(u"DIGITO_LACRE_CONECT_SOCIAL"_qs).left(2));
    return r.toLine();
}

// DARF (form 16), GPS (17) and DARF Simples (18): the tribute's complement as
// the family writes it, the interest with the other entities' amount.
template <const auto &Tabela>
QString SegmentoNFebraban(const ContextoRegistro &c)
{
    // The table is a template argument, so each instance is a plain function taking only a
    // context, the shape that segmentos has to return. A table passed this way must have static
    // storage duration, which the namespace-level tables do.
    return SegmentoNTributo(Tabela, c, TipoReferenciaItem(c)).toLine();
}

QString TrailerLoteFebraban(const ContextoRegistro &c)
{
    return TrailerLoteDe(TrailerLote, c);
}

QString TrailerArquivoFebraban(const ContextoRegistro &c)
{
    return TrailerArquivoDe(TrailerArquivo, c);
}

class GeraPagamentoEletronicoCNAB240 final : public GeradorCnab240RegraB
{
public:
    QString nome() const override { return u"FEBRABAN CNAB 240"_qs; }

protected:
    // Gathers every objection instead of stopping at the first. A form 01 item with neither bank
    // nor account therefore brings two messages, and further ones if the title number or the
    // parameters fail as well.
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &parametro) const override
    {
        QStringList achados;
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        const QString bancoFornecedor = item.texto(u"CODIGO_BANCO_FORNECEDOR"_qs);
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43", u"30", u"31"}) && bancoFornecedor.trimmed().isEmpty())
            achados << u"Código banco fornecedor incorreto!"_qs;
        // Form 02 needs only the agency and its digit; the forms in the next test need the account
        // and its digit too.
        if (m == u"02"_qs && AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"DIGITO_AGENCIA_FORNECEDOR"}))
            achados << u"Verifique a Agencia e dígito da Agência!"_qs;
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43"})
            && AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"DIGITO_AGENCIA_FORNECEDOR", u"CONTA_CORRENTE",
                                 u"DIGITO_CONTA_CORRENTE"}))
            achados << u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
        if (m == u"31"_qs) {
            // The default of -1 turns an empty or non-numeric bank into one that cannot equal 237,
            // so the carteira is demanded only of that bank's slips. The bar code check after it
            // applies to form 31 whatever the bank.
            if (StrToIntDef(bancoFornecedor.trimmed(), -1) == 237 && AlgumVazio(item, {u"CARTEIRA"}))
                achados << u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
            AchadosCodigoBarras(item, achados);
        }
        // Runs for all forms, unlike the checks above.
        AchadoNumeroTitulo(item, achados);
        // These two belong to the bank's record and not to the item, so one blank parameter is
        // reported again for each item checked.
        if (AlgumVazio(parametro, {u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR", u"DENSIDADE_GRAVACAO_PAGFOR"}))
            achados << u"Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão preenchidos "
                       u"corretamente no Cadastro do Banco "_qs
                           + parametro.texto(u"CODIGO_BANCO"_qs);
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoFebraban(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteFebraban(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteFebraban(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoFebraban(c); }

    // The order of each list is the order of the segments: A then B, J then J-52, O then W. A form
    // without an entry returns an empty list and so has no segment writer.
    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &item) const override
    {
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43"}))
            return {SegmentoAFebraban, SegmentoBFebraban};
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJFebraban, SegmentoJ52Febraban};
        if (m == u"11"_qs) {
            if (item.inteiro(u"PAGAMENTO_FGTS"_qs) == 1)
                return {SegmentoOFebraban, SegmentoWFebraban};
            return {SegmentoOFebraban};
        }
        // Each tribute form names its own table through the template argument; a further tribute
        // needs a table and a branch here, and its form in the "012" list of the lote header.
        if (m == u"16"_qs)
            return {SegmentoNFebraban<SegmentoN_DARF>};
        if (m == u"17"_qs)
            return {SegmentoNFebraban<SegmentoN_GPS>};
        if (m == u"18"_qs)
            return {SegmentoNFebraban<SegmentoN_DARFSimples>};
        return {};
    }
};

} // namespace

const LeiauteRemessa &LeiauteCNAB240()
{
    // Created on first use and never replaced; the caller borrows the reference for as long as the
    // program runs.
    static const GeraPagamentoEletronicoCNAB240 leiaute;
    return leiaute;
}
