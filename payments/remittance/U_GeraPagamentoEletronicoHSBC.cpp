/*
 * Writes an HSBC CNAB 240 payment remittance. The tables at the top reshape the shared Cnab240
 * records, and the free functions fill them from a ContextoRegistro, one line each. Two small
 * rules run through everything: Boleto separates slips from credits, and ValorEscrito gives the
 * amount an item is written with. The class reports that same amount to its base through
 * valorEscrito, so changing the rule in one place changes both. Its segmentos picks J for slips,
 * A, B and D for form 34, and A with B for the rest.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/SegmentosCnab240.h"

using namespace Cnab240;

// HSBC's departures from the FEBRABAN tables (HSBC CNAB 240 payments, layout
// 020): the company's code at the bank in place of the agreement, the account
// with its check digit's leading characters, amounts in 13 positions.
namespace HSBC {

// Each replacement covers exactly the stretch it removes: 6 + 14 positions stand for the agreement
// from 33 to 52, and 3 + 3 + 14 for the bank's reserve from 172 to 191. Bank, version and density
// are fixed in the table, so no function sets them. The account digit is marked mustFit because it
// has a single position.
inline constexpr auto HeaderArquivo = Cnab240::HeaderArquivo.renamed("Header de arquivo HSBC")
    .withFixed("BANCO", "399")
    .replace("CONVENIO", {RecordField::num("CODIGO_EMPRESA", 33, 6), RecordField::blank("BRANCOS_39", 39, 14)})
    .with("DV_AGENCIA", RecordField::blank("DV_AGENCIA", 58, 1))
    .with("DV_CONTA", RecordField::text("DV_CONTA", 71, 1).mustFit())
    .with("DV_AGENCIA_CONTA", RecordField::blank("DV_AGENCIA_CONTA", 72, 1))
    .withFixed("VERSAO_LAYOUT", "020")
    .withFixed("DENSIDADE", "01600")
    .replace("RESERVADO_BANCO", {RecordField::constant("CPG", 172, "CPG"), RecordField::constant("Y2K", 175, "Y2K"),
                                 RecordField::blank("BRANCOS_178", 178, 14)});

// The number in replace<2> is how many fields of the shared table give way, here two starting at
// CONVENIO. If that table gains or loses a field there, the count must change with it. The second
// replacement fills 223 to 240, the end of the record.
inline constexpr auto HeaderLote = Cnab240::HeaderLote.renamed("Header de lote HSBC")
    .withFixed("BANCO", "399")
    .withFixed("VERSAO_LAYOUT", "020")
    .replace<2>("CONVENIO", {RecordField::num("CODIGO_EMPRESA", 33, 6), RecordField::blank("BRANCOS_39", 39, 14)})
    .with("DV_AGENCIA", RecordField::blank("DV_AGENCIA", 58, 1))
    .with("DV_AGENCIA_CONTA", RecordField::blank("DV_AGENCIA_CONTA", 72, 1))
    .replace<3>("INDICATIVO_FORMA_PAGAMENTO", {RecordField::constant("INDICATIVO", 223, "N"), RecordField::blank("BRANCOS_224", 224, 17)});

// The amount shrinks to 13 positions at 122 to 134, followed by the indicator at 135 and blanks up
// to 229; the fields after that stay as in the shared table. The reference loses four of its
// positions to blanks and is marked mustFit, since a shortened reference might no longer identify
// the payment.
inline constexpr auto SegmentoA = Cnab240::SegmentoA.renamed("Segmento A HSBC")
    .withFixed("BANCO", "399")
    .with("CAMARA", RecordField::text("CAMARA", 18, 3))
    .with("DV_AGENCIA_FAVORECIDO", RecordField::blank("DV_AGENCIA_FAVORECIDO", 29, 1))
    .with("DV_AGENCIA_CONTA_FAVORECIDO", RecordField::blank("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1))
    .replace("SEU_NUMERO", {RecordField::text("SEU_NUMERO", 74, 16).mustFit(), RecordField::blank("BRANCOS_90", 90, 4)})
    .withFixed("TIPO_MOEDA", "R$ ")
    .replace<10>("QUANTIDADE_MOEDA", {RecordField::blank("BRANCOS_105", 105, 17), RecordField::amount("VALOR_PAGAMENTO", 122, 13),
                                      RecordField::constant("INDICADOR", 135, "N"), RecordField::blank("BRANCOS_136", 136, 94)});

// The postcode is text here, so its first five characters are written as given. Everything from
// position 128 to 240 is blank, which is why SegmentoBHSBC sets no dates or amounts.
inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B HSBC")
    .withFixed("BANCO", "399")
    .with("CEP", RecordField::text("CEP", 118, 5))
    .replace<10>("DATA_VENCIMENTO", {RecordField::blank("BRANCOS_128", 128, 113)});

// Segment D: the federal tribute paid with segments A and B (form 34).
inline constexpr auto SegmentoD = MakeRecord("Segmento D HSBC", 240, {
    RecordField::constant("BANCO", 1, "399"),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "D"),
    RecordField::blank("BRANCOS_15", 15, 25),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 40, 14),
    RecordField::num("CODIGO_PAGAMENTO", 54, 4),
    RecordField::num("COMPETENCIA", 58, 6),
    RecordField::amount("VALOR_TRIBUTO", 64, 15),
    RecordField::zeros("ZEROS_79", 79, 15),
    RecordField::amount("VALOR_ENCARGOS", 94, 15),
    RecordField::blank("BRANCOS_109", 109, 132),
});

// Segment J: amounts in 13 positions behind two blanks, the company's number
// written as given, and the rest blank but for the indicator at 225.
inline constexpr auto SegmentoJ = Cnab240::SegmentoJ.renamed("Segmento J HSBC")
    .withFixed("BANCO", "399")
    .replace<3>("VALOR_TITULO", {RecordField::blank("BRANCOS_100", 100, 2), RecordField::amount("VALOR_TITULO", 102, 13),
                                 RecordField::blank("BRANCOS_115", 115, 2), RecordField::amount("DESCONTO_ABATIMENTO", 117, 13),
                                 RecordField::blank("BRANCOS_130", 130, 2), RecordField::amount("MORA_MULTA", 132, 13)})
    .replace<7>("VALOR_PAGAMENTO", {RecordField::blank("BRANCOS_153", 153, 2), RecordField::amount("VALOR_DOCUMENTO", 155, 13),
                                    RecordField::blank("BRANCOS_168", 168, 2), RecordField::zeros("ZEROS_170", 170, 13),
                                    RecordField::text("SEU_NUMERO", 183, 20), RecordField::blank("BRANCOS_203", 203, 22),
                                    RecordField::constant("INDICADOR", 225, "N"), RecordField::blank("BRANCOS_226", 226, 15)});

// Three blanks come before the sum, which occupies 27 to 41, and the rest of the record is blank.
// The slip variant below starts from this table, so a change here reaches both.
inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote HSBC")
    .withFixed("BANCO", "399")
    .replace<5>("SOMA_VALORES", {RecordField::blank("BRANCOS_24", 24, 3), RecordField::amount("SOMA_VALORES", 27, 15),
                                 RecordField::blank("BRANCOS_42", 42, 199)});

// The lote of slips adds a zero currency quantity.
inline constexpr auto TrailerLoteBoletos = TrailerLote.renamed("Trailer de lote HSBC (títulos)")
    .replace("BRANCOS_42", {RecordField::blank("BRANCOS_42", 42, 1), RecordField::zeros("ZEROS_43", 43, 15),
                            RecordField::blank("BRANCOS_58", 58, 183)});

// The two count fields of the file stay as inherited; only the tail from position 30 is blanked.
inline constexpr auto TrailerArquivo = Cnab240::TrailerArquivo.renamed("Trailer de arquivo HSBC")
    .withFixed("BANCO", "399")
    .replace<2>("CONTAS_CONCILIACAO", {RecordField::blank("BRANCOS_30", 30, 211)});

} // namespace HSBC

namespace {

// The one definition of a slip, shared by the amount, the lote header, the lote trailer, the
// checks and the choice of segments. A new slip form added here is taken up by all of them.
bool Boleto(const QString &m)
{
    return FormaEm(m, {u"30", u"31"});
}

// A registration as HSBC writes it: 14 of the 15 digits of its number.
QString Inscricao(const QString &documento)
{
    // Takes fifteen digits and skips the first, so a 14-digit CNPJ comes out whole.
    return FormataNumero15Digitos(documento).mid(1, 14);
}

// What a credit carries (the amount paid less the charges) and what a slip
// carries (its nominal value).
Currency ValorEscrito(const QString &m, const RegistroDados &item, const AjusteTitulo &ajuste)
{
    // A credit with a gross amount of 1,050.00 and charges of 50.00 is written as 1,000.00; a slip
    // ignores both figures and takes its nominal value.
    return Boleto(m) ? ajuste.valorNominal : item.valor(u"VALOR_BRUTO"_qs) - ajuste.encargos;
}

// Fills the company fields that the two headers have in common. The account digit is left to the
// callers, because the file header passes it whole and the lote header cuts it to one character.
void EmpresaHSBC(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("NUMERO_INSCRICAO", Inscricao(c.parametro_(u"CNPJ_EMPRESA"_qs)));
    r.set("CODIGO_EMPRESA", c.parametro_(u"IDENTIFICACAO_EMPRESA"_qs));
    r.set("AGENCIA", c.parametro_(u"CODIGO_AGENCIA"_qs));
    r.set("CONTA", c.parametro_(u"NUMERO_CONTA_HSBC"_qs));
    r.set("NOME_EMPRESA", c.parametro_(u"RAZAO_SOCIAL_EMPRESA"_qs));
}

QString HeaderArquivoHSBC(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HSBC::HeaderArquivo, c);
    // In CNAB the type "2" means that the registration that follows is a CNPJ.
    r.set("TIPO_INSCRICAO", u"2"_qs);
    EmpresaHSBC(r, c);
    // Passed uncut, because the field is marked mustFit and is meant to hold the digit exactly.
    r.set("DV_CONTA", c.parametro_(u"DIGITO_CONTA_HSBC"_qs));
    r.set("NOME_BANCO", c.parametro_(u"BANCO"_qs));
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    return r.toLine();
}

QString HeaderLoteHSBC(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HSBC::HeaderLote, c);
    r.set("TIPO_INSCRICAO", u"2"_qs);
    EmpresaHSBC(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    r.set("DV_CONTA", c.parametro_(u"DIGITO_CONTA_HSBC"_qs).left(1));
    // A lote of slips always declares service "01", whatever service the lote itself has; other
    // lotes keep their own.
    r.set("TIPO_SERVICO", Boleto(m) ? u"01"_qs : c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    return r.toLine();
}

// The payee's account: none for an administrative credit (02) or a tribute
// (34), the salary cheque's fixed "111111111111-1" (07), no agency for
// savings (05), the cheque and the tributes.
QString SegmentoAHSBC(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HSBC::SegmentoA, c);
    const QString m = c.modalidade();
    r.set("CAMARA", c.item_(u"CODIGO_COMPENSACAO"_qs));
    r.set("BANCO_FAVORECIDO", c.item_(u"CODIGO_BANCO_FORNECEDOR"_qs));
    // An empty agency is set for forms 05, 07 and 34. This is independent of the account rules
    // below: savings, for instance, has no agency but does have an account.
    r.set("AGENCIA_FAVORECIDO", FormaEm(m, {u"05", u"07", u"34"}) ? QString() : c.item_(u"CODIGO_AGENCIA_FORNECEDOR"_qs));
    if (FormaEm(m, {u"02", u"34"})) {
        // CONTA_FAVORECIDO is not set for these two forms; only the digit gets an explicit zero.
        r.set("DV_CONTA_FAVORECIDO", u"0"_qs);
    } else if (m == u"07"_qs) {
        r.set("CONTA_FAVORECIDO", u"111111111111"_qs);
        r.set("DV_CONTA_FAVORECIDO", u"1"_qs);
    } else {
        r.set("CONTA_FAVORECIDO", c.item_(u"CONTA_CORRENTE_HSBC"_qs));
        // Trimmed before the cut, since a leading space would otherwise be taken as the digit.
        r.set("DV_CONTA_FAVORECIDO", c.item_(u"DIGITO_CONTA_CORRENTE_HSBC"_qs).trimmed().left(1));
    }
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    // The date is the item's own due date, while the slip segment takes its payment date from
    // DataPagamentoLote.
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    // Goes through ValorEscrito so that the line agrees with the amount the class reports for the
    // same item.
    r.set("VALOR_PAGAMENTO", ValorEscrito(m, *c.item, *c.ajuste));
    return r.toLine();
}

// The payee's registration as the headers and segment D carry the company's
// and the taxpayer's; the payee's postcode as kept, five digits, a hyphen and
// three digits.
QString SegmentoBHSBC(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HSBC::SegmentoB, c);
    // Favorecido fills the payee's data first; the registration is then set again in the bank's
    // own form, so these two steps cannot be swapped.
    Favorecido(r, c);
    r.set("INSCRICAO_FAVORECIDO", Inscricao(c.item_(u"CNPJ_FAVORECIDO"_qs)));
    const QString cep = c.item_(u"CEP_FORNECEDOR"_qs);
    // With "01234-567" the first part is "01234" and the suffix, read from index 6, is "567". The
    // character at index 5 is skipped as the hyphen, so the code relies on the postcode being kept
    // with one.
    r.set("CEP", cep.left(5));
    r.set("COMPLEMENTO_CEP", cep.mid(6, 3));
    return r.toLine();
}

// Follows A and B for form 34 and describes the tribute: taxpayer, payment code, period and the
// amount split into principal and charges.
QString SegmentoDHSBC(const ContextoRegistro &c)
{
    FixedRecord r = Registro(HSBC::SegmentoD, c);
    r.set("INSCRICAO_CONTRIBUINTE", Inscricao(c.item_(u"CNPJ_FAVORECIDO"_qs)));
    r.set("CODIGO_PAGAMENTO", c.item_(u"CODIGO_PARAMETRO_PAG_INSS"_qs));
    const DateTime vencimento = c.item->data(u"DATA_VENCIMENTO_ORIGINAL"_qs);
    // The period is the month in two digits followed by the year, so a due date in March 2024
    // gives "032024". A zero date leaves the field empty instead of writing a meaningless month.
    r.set("COMPETENCIA", vencimento.isZero() ? QString() : u"%1%2"_qs.arg(vencimento.month(), 2, 10, QChar(u'0')).arg(vencimento.year()));
    // Form 34 is not a slip, so this is the gross amount less the charges, and the next field
    // holds the charges themselves. A gross amount of 1,050.00 with charges of 50.00 is written as
    // 1,000.00 and 50.00, which add up to it again.
    r.set("VALOR_TRIBUTO", ValorEscrito(c.modalidade(), *c.item, *c.ajuste));
    r.set("VALOR_ENCARGOS", c.ajuste->encargos);
    return r.toLine();
}

// The slip's bar code from its parts as kept; the discounts, or else the
// charges, beside the nominal value.
QString SegmentoJHSBC(const ContextoRegistro &c)
{
    // Writes the only segment of a slip, so whatever the bank needs to pay it has to be on this
    // line.
    FixedRecord r = Registro(HSBC::SegmentoJ, c);
    const AjusteTitulo &a = *c.ajuste;
    r.set("CODIGO_BARRAS", CodigoBarras(*c.item, false));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_ORIGINAL"_qs));
    r.set("VALOR_TITULO", a.valorNominal);
    // Only one of the two is written, and discounts win. With discounts of 10.00 and charges of
    // 5.00 the line shows the 10.00 alone; with neither, both fields stay unset.
    if (a.descontos > Currency())
        r.set("DESCONTO_ABATIMENTO", a.descontos);
    else if (a.encargos > Currency())
        r.set("MORA_MULTA", a.encargos);
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    // The document value is read from the item and may differ from the nominal value of the
    // adjustment written above.
    r.set("VALOR_DOCUMENTO", c.item->valor(u"VALOR_DOCUMENTO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    return r.toLine();
}

QString TrailerLoteHSBC(const ContextoRegistro &c)
{
    // Both tables put the sum at the same place; they differ in the zero quantity at 43 to 57 that
    // slips add. The conversion to RecordLayout gives the conditional one common type.
    return TrailerLoteDe(Boleto(c.modalidade()) ? RecordLayout(HSBC::TrailerLoteBoletos) : RecordLayout(HSBC::TrailerLote), c);
}

QString TrailerArquivoHSBC(const ContextoRegistro &c)
{
    return TrailerArquivoDe(HSBC::TrailerArquivo, c);
}

// Offers the line writers above to the base class and adds the bank's checks. The checks and the
// writers rely on each other: a form whose account is left out of segment A is not asked for one
// either.
class GeraPagamentoEletronicoHSBC final : public GeradorCnab240RegraA
{
public:
    GeraPagamentoEletronicoHSBC() : GeradorCnab240RegraA(false) {}
    QString nome() const override { return u"HSBC CNAB 240"_qs; }

protected:
    // The nosso número is required of HSBC's own slips (forms 30 and 31 with
    // the payee's bank 399), whose free field carries it. A slip's bar code
    // is written from its parts as kept, so a missing part is refused here.
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        // Messages pile up, so an item may collect several; an empty list lets it through.
        QStringList achados;
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        const bool hsbc = item.inteiro(u"CODIGO_BANCO_FORNECEDOR"_qs) == 399;
        const QString contaCompleta =
            u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
        // Tested for emptiness alone, so a check digit of "0" counts as present, as it is a
        // legitimate digit.
        const bool semDigito = item.texto(u"DIGITO_CONTA_CORRENTE"_qs).isEmpty();
        if (FormaEm(m, {u"01", u"02", u"03", u"05", u"07", u"30", u"31", u"34"}) && AlgumVazio(item, {u"CODIGO_BANCO_FORNECEDOR"}))
            achados << u"Código banco fornecedor incorreto!"_qs;
        // For forms 01, 30 and 31 the full account is demanded only when the payee banks at HSBC
        // itself. Form 03 below needs it whatever the bank.
        if (FormaEm(m, {u"01", u"30", u"31"}) && hsbc
            && (item.texto(u"CODIGO_AGENCIA_FORNECEDOR"_qs).isEmpty() || AlgumVazio(item, {u"CONTA_CORRENTE"}) || semDigito))
            achados << contaCompleta;
        if (m == u"02"_qs && AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR"}))
            achados << u"Verifique a Agencia e dígito da Agência!"_qs;
        if (m == u"03"_qs && (AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"CONTA_CORRENTE"}) || semDigito))
            achados << contaCompleta;
        if (Boleto(m)) {
            if (hsbc && AlgumVazio(item, {u"CARTEIRA"}))
                achados << u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"_qs;
            if (hsbc && AlgumVazio(item, {u"NOSSO_NUMERO"}))
                achados << u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
            // The free field of a bank slip's bar code has 25 positions, so a longer one could not
            // fit; the three parts are also needed because SegmentoJHSBC assembles the code from
            // them.
            if (AlgumVazio(item, {u"DIGITO_CODIGO_BARRA", u"FATOR_VENCIMENTO", u"CAMPO_LIVRE"})
                || item.texto(u"CAMPO_LIVRE"_qs).size() > 25)
                achados << u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs;
        }
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoHSBC(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteHSBC(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteHSBC(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoHSBC(c); }

    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &) const override
    {
        // Slips go out with segment J alone. The last return is a catch-all: a form not named here
        // still gets A and B, so an unsupported form is not stopped at this point.
        if (Boleto(m))
            return {SegmentoJHSBC};
        if (m == u"34"_qs)
            return {SegmentoAHSBC, SegmentoBHSBC, SegmentoDHSBC};
        return {SegmentoAHSBC, SegmentoBHSBC};
    }

    // Must give the same figure as the lines do, which is why it calls the shared function and
    // adds no rule of its own.
    Currency valorEscrito(const QString &m, const RegistroDados &item, const AjusteTitulo &ajuste) const override
    {
        return ValorEscrito(m, item, ajuste);
    }

    bool numeraPorItem() const override { return true; }
};

} // namespace

const LeiauteRemessa &LeiauteHSBC()
{
    // One const object for the whole run, created when first asked for; the returned reference
    // stays valid after the call.
    static const GeraPagamentoEletronicoHSBC leiaute;
    return leiaute;
}
