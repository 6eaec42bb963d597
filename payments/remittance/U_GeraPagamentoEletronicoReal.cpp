/*
 * Builds Banco Real's CNAB 240 remittance, from record tables fixed at compile time to finished
 * text lines. Each table starts from a shared one and changes just the fields where Real differs;
 * each record function then fills one table from the context it receives and returns the line. The
 * class at the end plugs these functions into the base generator: its overrides supply the headers
 * and trailers, while segmentos picks the list of segment functions for an item from its payment
 * form. The functions keep no state between calls, so a record depends on its context alone.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"

#include "payments/remittance/LeiauteBrasil.h"
#include "platform/types/Format.h"

using namespace Cnab240;

// Banco Real's departures from Banco do Brasil's tables (ABN AMRO Real
// Pagamentos CNAB 240, file layout 040).
namespace Real {

// The one blank field starts at 212 and is 29 wide, so it ends at 240 and closes the record in
// place of three separate fields.
inline constexpr auto HeaderArquivo = Brasil::HeaderArquivo.renamed("Header de arquivo Real")
    .withFixed("BANCO", "356")
    .withFixed("NOME_BANCO", "ABN AMRO REAL S.A.")
    .withFixed("VERSAO_LAYOUT", "040")
    .replace<3>("BRANCOS_212", {RecordField::blank("BRANCOS_212", 212, 29)});

// The version is a plain number field here, not a constant, because HeaderLoteReal chooses its
// value for each lote.
inline constexpr auto HeaderLote = Brasil::HeaderLote.renamed("Header de lote Real")
    .withFixed("BANCO", "356")
    .with("VERSAO_LAYOUT", RecordField::num("VERSAO_LAYOUT", 14, 3));

inline constexpr auto SegmentoA = Brasil::SegmentoA.renamed("Segmento A Real").withFixed("BANCO", "356");

// The title's amounts without due date and value.
inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B Real")
    .withFixed("BANCO", "356")
    .with("DATA_VENCIMENTO", RecordField::zeros("DATA_VENCIMENTO", 128, 8))
    .with("VALOR_DOCUMENTO", RecordField::zeros("VALOR_DOCUMENTO", 136, 15))
    .with("VALOR_MULTA", RecordField::amount("VALOR_MULTA", 196, 15))
    .replace<2>("CODIGO_UG", {RecordField::blank("BRANCOS_227", 227, 14)});

inline constexpr auto SegmentoJ = Brasil::SegmentoJ.renamed("Segmento J Real")
    .withFixed("BANCO", "356")
    .with("CODIGO_MOEDA", RecordField::blank("CODIGO_MOEDA", 223, 2));

inline constexpr auto SegmentoO = Brasil::SegmentoO.renamed("Segmento O Real").withFixed("BANCO", "356");
inline constexpr auto SegmentoW = Brasil::SegmentoW.renamed("Segmento W Real").withFixed("BANCO", "356");

// The tributes keep the revenue code blank-filled; DARF's reference is digits.
inline constexpr auto SegmentoN_DARF = Brasil::SegmentoNDoBanco(Cnab240::SegmentoN_DARF, "Segmento N Real (DARF)", "356")
    .with("NUMERO_REFERENCIA", RecordField::num("NUMERO_REFERENCIA", 143, 17));
inline constexpr auto SegmentoN_GPS = Brasil::SegmentoNDoBanco(Cnab240::SegmentoN_GPS, "Segmento N Real (GPS)", "356");
inline constexpr auto SegmentoN_DARFSimples =
    Brasil::SegmentoNDoBanco(Cnab240::SegmentoN_DARFSimples, "Segmento N Real (DARF Simples)", "356");
inline constexpr auto SegmentoN_GARE = Brasil::SegmentoNDoBanco(Cnab240::SegmentoN_GARE, "Segmento N Real (GARE-SP)", "356");
inline constexpr auto SegmentoN_Veiculo =
    Brasil::SegmentoNDoBanco(Cnab240::SegmentoN_Veiculo, "Segmento N Real (IPVA/DPVAT)", "356");

inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote Real").withFixed("BANCO", "356");
inline constexpr auto TrailerArquivo = Brasil::TrailerArquivo.renamed("Trailer de arquivo Real").withFixed("BANCO", "356");

} // namespace Real

namespace {

// The company as the bank knows it: agency (4), account (7) and "PG".
QString IdentificacaoEmpresa(const ContextoRegistro &c)
{
    // left() comes before rightJustified() because padding does not shorten a long text. Agency
    // "123" and account "45678" give "0123", "0045678" and "PG", so "01230045678PG"; the result
    // has 13 characters whatever the lengths, and empty parameters become zeros.
    return c.parametro_(u"CODIGO_AGENCIA"_qs).left(4).rightJustified(4, u'0')
           + c.parametro_(u"NUMERO_CONTA"_qs).left(7).rightJustified(7, u'0') + u"PG"_qs;
}

QString HeaderArquivoReal(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Real::HeaderArquivo, c);
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
    // Set after the shared company helpers, so the agency and account form is the value that stays
    // in the record.
    r.set("CONVENIO", IdentificacaoEmpresa(c));
    // Date and time both come from c.agora, so they describe the same instant even when a run
    // crosses midnight.
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    return r.toLine();
}

QString HeaderLoteReal(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Real::HeaderLote, c);
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    // A form that is empty or not a number becomes -1, which falls outside each range tested below
    // and so takes version "030".
    const int forma = StrToIntDef(m.trimmed(), -1);
    r.set("CONVENIO", IdentificacaoEmpresa(c));
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    // Forms 11, 16 to 20 and 22 to 27 take "010", the others "030": form "17" gives "010", while
    // "01" and "30" give "030". A form added to segmentos as a bill or tribute needs its number in
    // these ranges too.
    r.set("VERSAO_LAYOUT", forma == 11 || (forma >= 16 && forma <= 20) || (forma >= 22 && forma <= 27) ? u"010"_qs : u"030"_qs);
    return r.toLine();
}

QString SegmentoAReal(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Real::SegmentoA, c);
    r.set("CAMARA", c.item_(u"CODIGO_COMPENSACAO"_qs).left(3));
    ContaFavorecido(r, c);
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    // This is the figure valorEscrito reports for the item, so the two have to change together.
    r.set("VALOR_PAGAMENTO", c.ajuste->valorNominal);
    return r.toLine();
}

QString SegmentoBReal(const ContextoRegistro &c)
{
    // The due date and the document value are not set because Real's table draws both as zeros.
    // The discount is the one worked out by the adjustment, while rebate, interest and fine are
    // read straight from the item.
    FixedRecord r = Registro(Real::SegmentoB, c);
    EnderecoFavorecido(r, c);
    r.set("VALOR_ABATIMENTO", c.item->valor(u"ABATIMENTO"_qs));
    r.set("VALOR_DESCONTO", c.ajuste->descontos);
    r.set("VALOR_MORA", c.item->valor(u"VALOR_MORA"_qs));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    return r.toLine();
}

QString SegmentoJReal(const ContextoRegistro &c)
{
    // The shared builder fills the common title fields first; the two values set afterwards are
    // Real's own and must stay after it to prevail.
    FixedRecord r = SegmentoJTitulo(Real::SegmentoJ, c, ReferenciaItem(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_DOCUMENTO"_qs));
    r.set("NOSSO_NUMERO", c.item_(u"NOSSO_NUMERO"_qs));
    return r.toLine();
}

QString SegmentoOReal(const ContextoRegistro &c)
{
    // Real pays the bill's nominal value.
    FixedRecord r = SegmentoOConta(Real::SegmentoO, c, ReferenciaItem(c), false);
    r.set("VALOR_PAGAMENTO", c.ajuste->valorNominal);
    return r.toLine();
}

QString SegmentoWReal(const ContextoRegistro &c)
{
    return SegmentoWFgts(Real::SegmentoW, c);
}

// Segment N carries the nominal value; the interest is the interest alone and
// GPS's other entities are the item's charges.
QString SegmentoNReal(const RecordLayout &tabela, const ContextoRegistro &c)
{
    // One body serves the five tribute tables; the caller's choice of table decides which
    // complement fields exist in the record.
    FixedRecord r = Registro(tabela, c);
    const Currency nominal = c.ajuste->valorNominal;
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_TOTAL", nominal);
    // The list is read by position: amount, fine, interest, charges, nominal. All five are
    // Currency, so two swapped entries would still compile and put the amounts in the wrong
    // fields. The nominal value fills both the first and the last place.
    Tributo(r, c, {nominal, c.item->valor(u"MULTA"_qs), c.item->valor(u"VALOR_MORA"_qs), c.ajuste->encargos, nominal});
    return r.toLine();
}

// These wrappers fix the table, which leaves functions that take just the context, the shape
// segmentos has to return.
QString SegmentoNDarfReal(const ContextoRegistro &c) { return SegmentoNReal(Real::SegmentoN_DARF, c); }
QString SegmentoNGpsReal(const ContextoRegistro &c) { return SegmentoNReal(Real::SegmentoN_GPS, c); }
QString SegmentoNSimplesReal(const ContextoRegistro &c) { return SegmentoNReal(Real::SegmentoN_DARFSimples, c); }
QString SegmentoNGareReal(const ContextoRegistro &c) { return SegmentoNReal(Real::SegmentoN_GARE, c); }
QString SegmentoNVeiculoReal(const ContextoRegistro &c) { return SegmentoNReal(Real::SegmentoN_Veiculo, c); }

QString TrailerLoteReal(const ContextoRegistro &c)
{
    return TrailerLoteDe(Real::TrailerLote, c);
}

QString TrailerArquivoReal(const ContextoRegistro &c)
{
    return TrailerArquivoDe(Real::TrailerArquivo, c);
}

// The run's findings are kept under the run's own key, so an earlier run's
// rows (of this or another layout) neither cancel this run nor are removed by
// it: nothing is left to empty before the validation.
class GeraPagamentoEletronicoReal final : public GeradorCnab240RegraA
{
public:
    GeraPagamentoEletronicoReal() : GeradorCnab240RegraA(false) {}
    QString nome() const override { return u"Banco Real CNAB 240"_qs; }

protected:
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        // An empty list means the item has no finding. The second row is not consulted.
        if (AlgumVazio(item, {u"MODALIDADE_PAGAMENTO"}))
            return {u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs};
        return {};
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoReal(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteReal(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteReal(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoReal(c); }

    // Form 19 has no tribute complement in this layout: its items are refused
    // as a form the layout cannot write.
    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &item) const override
    {
        // The codes are compared as text, so "30" matches and a differently padded code does not.
        // The functions in a returned list stand in record order.
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJReal};
        if (m == u"11"_qs) {
            // Segment W accompanies the bill only when the item is marked as FGTS with the value
            // 1; it is listed after O, the segment it complements.
            if (item.inteiro(u"PAGAMENTO_FGTS"_qs) == 1)
                return {SegmentoOReal, SegmentoWReal};
            return {SegmentoOReal};
        }
        if (m == u"16"_qs)
            return {SegmentoNDarfReal};
        if (m == u"17"_qs)
            return {SegmentoNGpsReal};
        if (m == u"18"_qs)
            return {SegmentoNSimplesReal};
        if (FormaEm(m, {u"22", u"23", u"24"}))
            return {SegmentoNGareReal};
        if (FormaEm(m, {u"25", u"26", u"27"}))
            return {SegmentoNVeiculoReal};
        // This test has to come before the last return, which would otherwise give form 19 the
        // segments A and B.
        if (m == u"19"_qs)
            return {};
        // The default for a form not named above, so a new form that needs other segments must be
        // tested before this point.
        return {SegmentoAReal, SegmentoBReal};
    }

    Currency valorEscrito(const QString &, const RegistroDados &, const AjusteTitulo &ajuste) const override
    {
        // The form and the item make no difference here: the nominal value counts for each item.
        return ajuste.valorNominal;
    }

};

} // namespace

const LeiauteRemessa &LeiauteReal()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The object is const and has no fields of its own here, so runs can share it.
    static const GeraPagamentoEletronicoReal leiaute;
    return leiaute;
}
