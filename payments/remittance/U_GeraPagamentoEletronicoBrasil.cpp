/*
 * Writes the lines of a Banco do Brasil payment remittance, from file header to file trailer. The
 * free functions take a ContextoRegistro, fill one record laid out by a constexpr table and return
 * it as text. The class at the end ties them together: its overrides forward the headers and
 * trailers, and segmentos picks, by payment form, the functions that write an item's lines. Items
 * are screened by validaItemLeiaute, which returns messages and changes nothing. The functions
 * keep no state between calls, so whatever varies from line to line has to arrive in the context.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"

#include "payments/remittance/LeiauteBrasil.h"

using namespace Cnab240;

namespace Brasil {

// The tributes carry the revenue code zero-filled, and DARF its reference
// number as digits.
inline constexpr auto SegmentoN_DARF = SegmentoNDoBanco(Cnab240::SegmentoN_DARF, "Segmento N Banco do Brasil (DARF)", "001")
    .with("CODIGO_RECEITA", RecordField::num("CODIGO_RECEITA", 111, 6))
    .with("NUMERO_REFERENCIA", RecordField::num("NUMERO_REFERENCIA", 143, 17));
// The revenue code takes positions 111 to 116, as in the other tribute tables here; the rest of
// the GPS layout stays as SegmentoNDoBanco gives it.
inline constexpr auto SegmentoN_GPS = SegmentoNDoBanco(Cnab240::SegmentoN_GPS, "Segmento N Banco do Brasil (GPS)", "001")
    .with("CODIGO_RECEITA", RecordField::num("CODIGO_RECEITA", 111, 6));
inline constexpr auto SegmentoN_DARFSimples =
    SegmentoNDoBanco(Cnab240::SegmentoN_DARFSimples, "Segmento N Banco do Brasil (DARF Simples)", "001")
        .with("CODIGO_RECEITA", RecordField::num("CODIGO_RECEITA", 111, 6));
// One table serves the three forms 22, 23 and 24, so a change here reaches all of them through
// segmentos.
inline constexpr auto SegmentoN_GARE = SegmentoNDoBanco(Cnab240::SegmentoN_GARE, "Segmento N Banco do Brasil (GARE-SP)", "001")
    .with("CODIGO_RECEITA", RecordField::num("CODIGO_RECEITA", 111, 6));
inline constexpr auto SegmentoN_DARJ = SegmentoNDoBanco(Cnab240::SegmentoN_DARJ, "Segmento N Banco do Brasil (DARJ)", "001")
    .with("CODIGO_RECEITA", RecordField::num("CODIGO_RECEITA", 111, 6));

// A payment order at the payee's disposal (form 10) names no account.
inline constexpr auto SegmentoA_Ordem = SegmentoA.renamed("Segmento A Banco do Brasil (ordem de pagamento)")
    .replace<6>("BANCO_FAVORECIDO", {RecordField::blank("CONTA_FAVORECIDO", 21, 23)});

// The debit notice number only in the lotes of slips.
inline constexpr auto TrailerLoteSemAviso = TrailerLote.renamed("Trailer de lote Banco do Brasil (créditos)")
    .with("AVISO_DEBITO", RecordField::blank("AVISO_DEBITO", 60, 6));

} // namespace Brasil

namespace {

QString HeaderArquivoBrasil(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Brasil::HeaderArquivo, c);
    Empresa(r, c);
    // The account's check digits are filled by a separate call after the company's data, in both
    // the file and the lote header.
    DigitosContaEmpresa(r, c);
    // The agreement, zero-filled to nine, and the payment product "0126".
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs).left(9).rightJustified(9, u'0') + u"0126"_qs);
    // Date and time come from the same c.agora, so the two fields describe one instant even if the
    // file is written around midnight.
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    return r.toLine();
}

// Repeats the company block of the file header and adds what belongs to the lote: the address, the
// service type and the payment form.
QString HeaderLoteBrasil(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Brasil::HeaderLote, c);
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
    EnderecoEmpresa(r, c);
    // The cut must come with the padding, because rightJustified fills but does not shorten by
    // default. An agreement "12345" becomes "0000123450126"; a longer "1234567890" keeps its first
    // nine digits and becomes "1234567890126". The file header builds the same thirteen
    // characters, and the two should stay alike.
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs).left(9).rightJustified(9, u'0') + u"0126"_qs);
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", c.modalidade());
    return r.toLine();
}

// The clearing house: none for Banco do Brasil's own accounts, the cheque,
// the salary card and savings; a transfer in "018" is a TED from 5,000.00 on
// and a DOC ("700") below.
QString Camara(const ContextoRegistro &c)
{
    // This test comes before the item's own clearing code is read, so a payee at bank 1 gets "000"
    // even when the item says "018". The bank is compared as a number, the payment form as text.
    if (c.item->inteiro(u"CODIGO_BANCO_FORNECEDOR"_qs) == 1 || FormaEm(c.item_(u"MODALIDADE_PAGAMENTO"_qs), {u"02", u"04", u"05"}))
        return u"000"_qs;
    const QString camara = c.item_(u"CODIGO_COMPENSACAO"_qs);
    if (camara == u"018"_qs) {
        const Currency limite = Currency::fromCents(500000);
        // Either amount reaching the limit is enough. With a document value of 4,990.00 and a
        // gross amount of 5,000.00 the result is "018"; with both at 4,999.99 it is "700".
        const bool ted = c.item->valor(u"VALOR_DOCUMENTO"_qs) >= limite || c.item->valor(u"VALOR_BRUTO"_qs) >= limite;
        return ted ? u"018"_qs : u"700"_qs;
    }
    // Any code other than "018" passes through, cut to its first three characters; an empty code
    // stays empty.
    return camara.left(3);
}

// Builds the credit line in one of two layouts. For form 10 the six payee account fields are a
// single blank stretch, positions 21 to 43, so the account may be filled only in the other layout.
QString SegmentoABrasil(const ContextoRegistro &c)
{
    const bool ordem = c.modalidade() == u"10"_qs;
    FixedRecord r = ordem ? Registro(Brasil::SegmentoA_Ordem, c) : Registro(Brasil::SegmentoA, c);
    r.set("CAMARA", Camara(c));
    if (!ordem) {
        ContaFavorecido(r, c);
        // Form 03 goes out with the agency digit empty. This has to follow ContaFavorecido, which
        // fills the payee's account fields and would otherwise have the last word.
        if (c.modalidade() == u"03"_qs)
            r.set("DV_AGENCIA_FAVORECIDO", QString());
    }
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    // The gross amount is what is paid here, and it is also one of the two amounts that Camara
    // compares with its limit.
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    return r.toLine();
}

QString SegmentoBBrasil(const ContextoRegistro &c)
{
    return SegmentoBTitulo(Brasil::SegmentoB, c).toLine();
}

// SegmentoJTitulo hands back a record that is still open, so the bank's nosso número can be added
// before toLine turns it into text.
QString SegmentoJBrasil(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoJTitulo(Brasil::SegmentoJ, c, ReferenciaItem(c));
    r.set("NOSSO_NUMERO", c.item_(u"NOSSO_NUMERO"_qs));
    return r.toLine();
}

// Takes the Cnab240 table as it stands, while segment J before it uses the Brasil one.
QString SegmentoJ52Brasil(const ContextoRegistro &c)
{
    return SegmentoJ52Titulo(Cnab240::SegmentoJ52, c).toLine();
}

QString SegmentoOBrasil(const ContextoRegistro &c)
{
    return SegmentoOConta(Brasil::SegmentoO, c, ReferenciaItem(c), false).toLine();
}

QString SegmentoWBrasil(const ContextoRegistro &c)
{
    return SegmentoWFgts(Brasil::SegmentoW, c);
}

// Common body of the five tribute writers. Their lines differ only in the table, but segmentos
// returns functions that take a context alone, so each wrapper below binds one table.
QString SegmentoNBrasil(const RecordLayout &tabela, const ContextoRegistro &c)
{
    return SegmentoNTributo(tabela, c, ReferenciaItem(c)).toLine();
}

QString SegmentoNDarfBrasil(const ContextoRegistro &c) { return SegmentoNBrasil(Brasil::SegmentoN_DARF, c); }
QString SegmentoNGpsBrasil(const ContextoRegistro &c) { return SegmentoNBrasil(Brasil::SegmentoN_GPS, c); }
QString SegmentoNSimplesBrasil(const ContextoRegistro &c) { return SegmentoNBrasil(Brasil::SegmentoN_DARFSimples, c); }
QString SegmentoNGareBrasil(const ContextoRegistro &c) { return SegmentoNBrasil(Brasil::SegmentoN_GARE, c); }
QString SegmentoNDarjBrasil(const ContextoRegistro &c) { return SegmentoNBrasil(Brasil::SegmentoN_DARJ, c); }

QString TrailerLoteBrasil(const ContextoRegistro &c)
{
    // The form of the lote decides whether the debit notice number has a field: forms 30 and 31
    // keep it, the others get six blanks at position 60. Both branches are converted to
    // RecordLayout so that the conditional has a single type.
    const bool boletos = FormaEm(c.modalidade(), {u"30", u"31"});
    return TrailerLoteDe(boletos ? RecordLayout(Brasil::TrailerLote) : RecordLayout(Brasil::TrailerLoteSemAviso), c);
}

QString TrailerArquivoBrasil(const ContextoRegistro &c)
{
    return TrailerArquivoDe(Brasil::TrailerArquivo, c);
}

class GeraPagamentoEletronicoBrasil final : public GeradorCnab240RegraB
{
public:
    QString nome() const override { return u"Banco do Brasil CNAB 240"_qs; }

protected:
    // An empty list means no objection. Items whose TIPO is not "D" are passed unchecked, and
    // since the tested forms exclude one another an item yields at most one message.
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        if (item.texto(u"TIPO"_qs) != u"D"_qs)
            return achados;
        // Payment form and service type as they are kept, not trimmed.
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        const QString servico = item.texto(u"FINALIDADE_DOC"_qs);
        // The salary card is tied to service "30", whereas form 05 below only rules out "20" and
        // accepts any other service.
        if (m == u"04"_qs && servico != u"30"_qs)
            achados << u"Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"_qs;
        if (m == u"05"_qs && servico == u"20"_qs)
            achados << u"Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"_qs;
        if (FormaEm(m, {u"30", u"31"})) {
            // The free field is looked at only once the service is "98", so a slip with both
            // faults reports the service first.
            if (servico != u"98"_qs)
                achados << u"Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"_qs;
            else if (item.texto(u"CAMPO_LIVRE"_qs).isEmpty())
                achados << u"Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"_qs;
        }
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoBrasil(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteBrasil(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteBrasil(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoBrasil(c); }

    // Maps a payment form to the writers of one item, in the order of the segments: A before B, J
    // before J-52, O before W.
    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &item) const override
    {
        if (FormaEm(m, {u"01", u"02", u"03", u"04", u"05", u"10"}))
            return {SegmentoABrasil, SegmentoBBrasil};
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJBrasil, SegmentoJ52Brasil};
        if (m == u"11"_qs) {
            // Only an item marked as FGTS gets the extra W line; other bills of form 11 have
            // segment O alone.
            if (item.inteiro(u"PAGAMENTO_FGTS"_qs) == 1)
                return {SegmentoOBrasil, SegmentoWBrasil};
            return {SegmentoOBrasil};
        }
        if (m == u"16"_qs)
            return {SegmentoNDarfBrasil};
        if (m == u"17"_qs)
            return {SegmentoNGpsBrasil};
        if (m == u"18"_qs)
            return {SegmentoNSimplesBrasil};
        if (m == u"21"_qs)
            return {SegmentoNDarjBrasil};
        if (FormaEm(m, {u"22", u"23", u"24"}))
            return {SegmentoNGareBrasil};
        // A form not named above gets an empty list, which means no segment lines. A new form must
        // be added here as well as in any check that concerns it.
        return {};
    }
};

} // namespace

const LeiauteRemessa &LeiauteBrasil()
{
    // Built on the first call and kept until the program ends; callers receive a reference and
    // must not delete it. Sharing is possible because the object is const and holds no data of its
    // own.
    static const GeraPagamentoEletronicoBrasil leiaute;
    return leiaute;
}
