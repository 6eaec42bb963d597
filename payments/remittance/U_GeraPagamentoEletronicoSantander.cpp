/*
 * Builds Santander's CNAB 240 remittance by adapting the common tables and filling them record by
 * record. Small predicates group the payment forms, and segmentos uses them to choose which
 * segment functions write an item; the lote header uses the credit group again to choose its
 * version. Each function creates a record from its table, lets shared helpers fill the common
 * parts and then sets Santander's own values. The class hands these functions to the base
 * generator, together with its item checks and the amount counted for each item.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"

#include "payments/remittance/SegmentosCnab240.h"

using namespace Cnab240;

// Santander's departures from the FEBRABAN tables (Santander CNAB 240
// payments, file layout 060): the agreement and the company's code at the
// bank in place of the bank's references, the OCT segment I.
namespace Santander {

// The agreement becomes a digits-only field over positions 33 to 52. The joint agency and account
// digit is blank, so EmpresaSantander sets just the two separate digits.
inline constexpr auto HeaderArquivo = Cnab240::HeaderArquivo.renamed("Header de arquivo Santander")
    .withFixed("BANCO", "033")
    .with("CONVENIO", RecordField::num("CONVENIO", 33, 20))
    .with("DV_AGENCIA_CONTA", RecordField::blank("DV_AGENCIA_CONTA", 72, 1))
    .withFixed("NOME_BANCO", "Banco Santander")
    .withFixed("VERSAO_LAYOUT", "060")
    .withFixed("DENSIDADE", "00000");

// Two fields become one here, so the agreement has the same name, place and width as in the file
// header and EmpresaSantander can fill either record.
inline constexpr auto HeaderLote = Cnab240::HeaderLote.renamed("Header de lote Santander")
    .withFixed("BANCO", "033")
    .replace<2>("CONVENIO", {RecordField::num("CONVENIO", 33, 20)})
    .with("DV_AGENCIA_CONTA", RecordField::blank("DV_AGENCIA_CONTA", 72, 1))
    .with("NUMERO", RecordField::zeros("NUMERO", 173, 5));

// The real value takes 163 to 177 and the free text 178 to 217; the blank that replaces four
// fields then covers 218 to 229. These must move together, since each starts where the one before
// it ends.
inline constexpr auto SegmentoA = Cnab240::SegmentoA.renamed("Segmento A Santander")
    .withFixed("BANCO", "033")
    .with("DV_AGENCIA_FAVORECIDO", RecordField::blank("DV_AGENCIA_FAVORECIDO", 29, 1))
    .with("NOSSO_NUMERO", RecordField::text("NOSSO_NUMERO", 135, 20).mustFit())
    .with("VALOR_REAL", RecordField::amount("VALOR_REAL", 163, 15))
    .with("OUTRAS_INFORMACOES", RecordField::textAsIs("OUTRAS_INFORMACOES", 178, 40))
    .replace<4>("COMPLEMENTO_TIPO_SERVICO", {RecordField::blank("BRANCOS_218", 218, 12)});

// The end of the segment is redrawn: the hour at 211 to 214, blanks to 225, the constants at 226
// and 230, and blanks from 231 to 240. The postal code becomes a single field of eight digits.
inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B Santander")
    .withFixed("BANCO", "033")
    .replace<2>("CEP", {RecordField::num("CEP", 118, 8)})
    .with("VALOR_MULTA", RecordField::amount("VALOR_MULTA", 196, 15))
    .replace("CODIGO_DOCUMENTO_FAVORECIDO", {RecordField::date("HORA", 211, DateForm::HHNN), RecordField::blank("BRANCOS_215", 215, 11)})
    .replace<3>("AVISO", {RecordField::constant("CODIGO_0183", 226, "0183"), RecordField::constant("AVISO", 230, "0"),
                          RecordField::blank("BRANCOS_231", 231, 10)});

// Segment I: an identified OCT, credited through the company's code at the
// bank.
inline constexpr auto SegmentoI = MakeRecord("Segmento I Santander", 240, {
    RecordField::constant("BANCO", 1, "033"),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "I"),
    RecordField::constant("TIPO_MOVIMENTO", 15, "0"),
    RecordField::constant("CODIGO_INSTRUCAO", 16, "00"),
    RecordField::blank("BRANCOS_18", 18, 15),
    RecordField::text("NOME_EMPRESA", 33, 40),
    RecordField::constant("IDENTIFICACAO_OCT", 73, 40, "OCT identificada"),
    RecordField::amount("VALOR", 113, 15),
    RecordField::date("DATA_PAGAMENTO", 128),
    RecordField::text("SEU_NUMERO", 136, 20),
    RecordField::num("CODIGO_EMPRESA", 156, 20),
    RecordField::num("CONVENIO", 176, 9),
    RecordField::blank("BRANCOS_185", 185, 46),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

// Two fields change their name as well as their format: QUANTIDADE_MOEDA becomes VALOR_NOMINAL and
// NOSSO_NUMERO becomes CODIGO_EMPRESA. Code that fills the record must use the new names. Discount
// and interest are drawn as zeros, so they are not set for this segment.
inline constexpr auto SegmentoJ = Cnab240::SegmentoJ.renamed("Segmento J Santander")
    .withFixed("BANCO", "033")
    .with("NOME_BENEFICIARIO", RecordField::textAsIs("NOME_BENEFICIARIO", 62, 30))
    .with("DESCONTO_ABATIMENTO", RecordField::zeros("DESCONTO_ABATIMENTO", 115, 15))
    .with("MORA_MULTA", RecordField::zeros("MORA_MULTA", 130, 15))
    .with("QUANTIDADE_MOEDA", RecordField::amount("VALOR_NOMINAL", 168, 15))
    .with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 183, 20))
    .with("NOSSO_NUMERO", RecordField::num("CODIGO_EMPRESA", 203, 20))
    .with("CODIGO_MOEDA", RecordField::blank("CODIGO_MOEDA", 223, 2));

// As in segment J, the place of NOSSO_NUMERO is now called CODIGO_EMPRESA and has to be set under
// that name.
inline constexpr auto SegmentoO = Cnab240::SegmentoO.renamed("Segmento O Santander")
    .withFixed("BANCO", "033")
    .with("NOME_CONCESSIONARIA", RecordField::textAsIs("NOME_CONCESSIONARIA", 62, 30))
    .with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 123, 20))
    .with("NOSSO_NUMERO", RecordField::num("CODIGO_EMPRESA", 143, 20));

// Segment N with the company's code at the bank as the bank's reference.
template <class Tabela>
consteval auto SegmentoNSantander(const Tabela &tabela, std::string_view nome)
{
    // The three fields run without a gap from 18 to 87 (20, 20 and 30 positions), before the
    // tribute's own complement. Every table passed in must already have these field names for the
    // replacements to apply.
    return tabela.renamed(nome)
        .withFixed("BANCO", "033")
        .with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 18, 20))
        .with("NOSSO_NUMERO", RecordField::num("CODIGO_EMPRESA", 38, 20))
        .with("NOME_CONTRIBUINTE", RecordField::textAsIs("NOME_CONTRIBUINTE", 58, 30));
}

inline constexpr auto SegmentoN_GPS = SegmentoNSantander(Cnab240::SegmentoN_GPS, "Segmento N Santander (GPS)");
// DARF and DARF Simples are dated by the payment date.
inline constexpr auto SegmentoN_DARF = SegmentoNSantander(Cnab240::SegmentoN_DARF, "Segmento N Santander (DARF)")
    .with("PERIODO_APURACAO", RecordField::date("DATA_APURACAO", 135))
    .with("NUMERO_REFERENCIA", RecordField::num("NUMERO_REFERENCIA", 143, 17))
    .with("VALOR_MULTA", RecordField::zeros("VALOR_MULTA", 175, 15));
// The new name DATA_APURACAO matters: the function that fills segment N looks for it to know
// whether the record takes this date.
inline constexpr auto SegmentoN_DARFSimples =
    SegmentoNSantander(Cnab240::SegmentoN_DARFSimples, "Segmento N Santander (DARF Simples)")
        .with("PERIODO_APURACAO", RecordField::date("DATA_APURACAO", 135));
inline constexpr auto SegmentoN_GARE = SegmentoNSantander(Cnab240::SegmentoN_GARE, "Segmento N Santander (GARE)");
// The blank at 164 is divided into 12 digits, up to 175, and a shorter blank up to 230, so the
// fields after it do not move.
inline constexpr auto SegmentoN_Veiculo = SegmentoNSantander(Cnab240::SegmentoN_Veiculo, "Segmento N Santander (IPVA/DPVAT)")
    .replace("BRANCOS_164", {RecordField::num("NOVO_RENAVAM", 164, 12), RecordField::blank("BRANCOS_176", 176, 55)});

inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote Santander").withFixed("BANCO", "033");
// Two fields give way to one blank of 211 positions, from 30 to the end of the record at 240.
inline constexpr auto TrailerArquivo = Cnab240::TrailerArquivo.renamed("Trailer de arquivo Santander")
    .withFixed("BANCO", "033")
    .replace<2>("CONTAS_CONCILIACAO", {RecordField::blank("BRANCOS_30", 30, 211)});

} // namespace Santander

namespace {

bool Credito(const QString &m)
{
    // This list decides both the segments of an item and the version in its lote header, so a form
    // added here changes the two at once.
    return FormaEm(m, {u"01", u"03", u"05", u"10", u"20"});
}

bool FormaTributo(const QString &m)
{
    // SegmentoNSantander relies on this list: after testing for 16, 17, 18 and 22 to 24 it treats
    // what remains as a vehicle tribute, which is true only for 25, 26 and 27. A new form here
    // needs its own table choice there.
    return FormaEm(m, {u"16", u"17", u"18", u"22", u"23", u"24", u"25", u"26", u"27"});
}

QString CodigoEmpresa(const ContextoRegistro &c)
{
    // The single source of the bank's code for the company, used by segments I, J, O and N.
    return c.parametro_(u"IDENTIFICACAO_EMPRESA"_qs);
}

// The company's registration, agreement, agency and account; a missing check
// digit is written "0".
void EmpresaSantander(FixedRecord &r, const ContextoRegistro &c)
{
    // The shared helper runs first so that the agreement and the digits set below it are the
    // values that remain.
    Empresa(r, c);
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_SANTANDER"_qs));
    r.set("DV_AGENCIA", c.parametro_(u"DIGITO_AGENCIA"_qs).left(1).rightJustified(1, u'0'));
    r.set("DV_CONTA", c.parametro_(u"DIGITO_CONTA"_qs).left(1).rightJustified(1, u'0'));
}

QString HeaderArquivoSantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::HeaderArquivo, c);
    EmpresaSantander(r, c);
    // One instant supplies the date and the time, so the pair cannot straddle midnight.
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    return r.toLine();
}

QString HeaderLoteSantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::HeaderLote, c);
    EmpresaSantander(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    // Credits are tested first, then 35, 30 and 31; whatever is left takes "010". So "01" gives
    // "031", "30" gives "030", and "11" or "17" gives "010".
    r.set("VERSAO_LAYOUT", Credito(m) ? u"031"_qs : FormaEm(m, {u"35", u"30", u"31"}) ? u"030"_qs : u"010"_qs);
    return r.toLine();
}

QString SegmentoASantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::SegmentoA, c);
    // The gross value is written twice, as the payment and as the real value, so the segment shows
    // no difference between them.
    const Currency valor = c.item->valor(u"VALOR_BRUTO"_qs);
    r.set("CAMARA", c.item_(u"CODIGO_COMPENSACAO"_qs));
    ContaFavorecido(r, c);
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_PAGAMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_PAGAMENTO", valor);
    // Zeros are added on the left up to the field's 20 positions: "12345" becomes 15 zeros and
    // "12345", and an empty number becomes 20 zeros. rightJustified does not cut a longer one.
    r.set("NOSSO_NUMERO", c.item_(u"NOSSO_NUMERO"_qs).rightJustified(20, u'0'));
    r.set("VALOR_REAL", valor);
    r.set("OUTRAS_INFORMACOES", c.item_(u"OBSERVACAO_PAGFOR"_qs));
    return r.toLine();
}

QString SegmentoBSantander(const ContextoRegistro &c)
{
    // Used after segment A for credits and after segment N for tributes, so it may only read
    // values that both kinds of item have.
    FixedRecord r = Registro(Santander::SegmentoB, c);
    EnderecoFavorecido(r, c);
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    // The nominal value comes from the adjustment, while the rebate, discount, interest and fine
    // below are the item's own columns, each written separately.
    r.set("VALOR_DOCUMENTO", c.ajuste->valorNominal);
    r.set("VALOR_ABATIMENTO", c.item->valor(u"ABATIMENTO"_qs));
    r.set("VALOR_DESCONTO", c.item->valor(u"DESCONTO"_qs));
    r.set("VALOR_MORA", c.item->valor(u"VALOR_MORA"_qs));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    // The table's HHNN format keeps only the hour and minute of this instant.
    r.set("HORA", c.agora);
    return r.toLine();
}

// The OCT carries the company's agreement: its last nine digits, the
// company's own code at the bank within the Santander agreement.
QString SegmentoISantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::SegmentoI, c);
    r.set("NOME_EMPRESA", c.parametro_(u"RAZAO_SOCIAL_EMPRESA"_qs));
    r.set("VALOR", c.ajuste->valorNominal);
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("CODIGO_EMPRESA", CodigoEmpresa(c));
    // The digits are taken first so that punctuation does not count among the nine. An agreement
    // of 00331234004567890123 gives "567890123", which fills the nine positions of the field.
    r.set("CONVENIO", Digitos(c.parametro_(u"CODIGO_CONVENIO_SANTANDER"_qs), 20).right(9));
    return r.toLine();
}

QString SegmentoJSantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::SegmentoJ, c);
    // A bar code has 44 positions, the limit applied here; segment O does the same.
    r.set("CODIGO_BARRAS", c.item_(u"CODIGO_BARRA_BOLETO"_qs).left(44));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_TITULO", c.ajuste->valorNominal);
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_PAGAMENTO_SEM_FORMATO"_qs));
    // What is paid, next to the nominal value in VALOR_TITULO and VALOR_NOMINAL. With nominal
    // 100.00 and gross 95.00 the segment shows 100.00 twice and 95.00 once, and the 5.00 between
    // them is not itemised, since the table holds zeros there.
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_NOMINAL", c.ajuste->valorNominal);
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("CODIGO_EMPRESA", CodigoEmpresa(c));
    return r.toLine();
}

QString SegmentoJ52Santander(const ContextoRegistro &c)
{
    // The common table is used as it is, and the helper returns a record that is turned into a
    // line here.
    return SegmentoJ52Titulo(Cnab240::SegmentoJ52, c).toLine();
}

QString SegmentoOSantander(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Santander::SegmentoO, c);
    r.set("CODIGO_BARRAS", c.item_(u"CODIGO_BARRA_BOLETO"_qs).left(44));
    r.set("NOME_CONCESSIONARIA", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    // The bill is dated by the lote, whereas segments A and J take the payment date from the item.
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("CODIGO_EMPRESA", CodigoEmpresa(c));
    return r.toLine();
}

// Segment N with the amount paid; the tribute's complement by form.
QString SegmentoNSantander(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    // The wrapping in RecordLayout gives all branches one type. The last branch has no test of its
    // own and depends on segmentos calling this function just for the forms in FormaTributo.
    const RecordLayout tabela = m == u"16"_qs   ? RecordLayout(Santander::SegmentoN_DARF)
                                : m == u"17"_qs ? RecordLayout(Santander::SegmentoN_GPS)
                                : m == u"18"_qs ? RecordLayout(Santander::SegmentoN_DARFSimples)
                                : FormaEm(m, {u"22", u"23", u"24"}) ? RecordLayout(Santander::SegmentoN_GARE)
                                                                    : RecordLayout(Santander::SegmentoN_Veiculo);
    FixedRecord r = Registro(tabela, c);
    const RegistroDados &item = *c.item;
    const Currency valor = item.valor(u"VALOR_BRUTO"_qs);
    const Currency encargos = c.ajuste->encargos;
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("CODIGO_EMPRESA", CodigoEmpresa(c));
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_TOTAL", valor);
    // DARF's interest and GPS's other entities are the item's charges.
    const bool encargosComoJuros = m == u"16"_qs;
    // The values go by position: amount, fine, interest, charges, nominal. With interest 3.00 and
    // charges 5.00, form 16 passes 5.00 as interest and the other forms pass 3.00. DARF's own
    // table draws the fine as zeros, so the fine in the list does not show in that record.
    Tributo(r, c, {valor, item.valor(u"MULTA"_qs), encargosComoJuros ? encargos : item.valor(u"VALOR_MORA"_qs), encargos,
                   c.ajuste->valorNominal});
    // Only the DARF and DARF Simples tables have this field. Asking the layout, not the form,
    // keeps the condition right if another table gains it.
    if (r.layout().find("DATA_APURACAO"))
        r.set("DATA_APURACAO", DataPagamentoLote(c));
    // Set after the shared tribute helper so that this value prevails for forms 26 and 27; form 25
    // uses the same table but does not get it.
    if (FormaEm(m, {u"26", u"27"}))
        r.set("OPCAO_PAGAMENTO", u"5"_qs);
    return r.toLine();
}

QString TrailerLoteSantander(const ContextoRegistro &c)
{
    return TrailerLoteDe(Santander::TrailerLote, c);
}

QString TrailerArquivoSantander(const ContextoRegistro &c)
{
    return TrailerArquivoDe(Santander::TrailerArquivo, c);
}

class GeraPagamentoEletronicoSantander final : public GeradorCnab240RegraA
{
public:
    // Without a rebate the daily discount applies only while today is before
    // the due date.
    GeraPagamentoEletronicoSantander() : GeradorCnab240RegraA(true) {}
    QString nome() const override { return u"Santander CNAB 240"_qs; }
    QString extensao() const override { return u".TXT"_qs; }
    QString mensagemArquivoGerado(const QString &arquivo) const override
    {
        return u"Arquivo "_qs + arquivo + u" gerado!"_qs;
    }

protected:
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        // Only items of type "D" are checked; the others return with no finding.
        if (item.texto(u"TIPO"_qs) != u"D"_qs)
            return achados;
        // Trimmed first, so a modality made only of spaces counts as missing.
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed();
        if (m.isEmpty())
            achados << u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs;
        // An empty modality matches none of these forms, so an item gets at most one of the two
        // messages.
        if (FormaEm(m, {u"13", u"19", u"28"}) && AlgumVazio(item, {u"LINHA_DIGITAVEL_BOLETO"}))
            achados << u"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"_qs;
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoSantander(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteSantander(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteSantander(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoSantander(c); }

    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &) const override
    {
        // The groups do not overlap, so the order of the tests does not affect the result. The
        // order inside each list does, because it is the order of the records: J before J-52, and
        // N before its B.
        if (Credito(m))
            return {SegmentoASantander, SegmentoBSantander};
        if (m == u"35"_qs)
            return {SegmentoISantander};
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJSantander, SegmentoJ52Santander};
        if (FormaTributo(m))
            return {SegmentoNSantander, SegmentoBSantander};
        if (m == u"11"_qs)
            return {SegmentoOSantander};
        // An empty list marks a form this layout cannot write. There is no default pair of
        // segments, so a new form has to be added explicitly.
        return {};
    }

    Currency valorEscrito(const QString &, const RegistroDados &item, const AjusteTitulo &) const override
    {
        // The gross value is what segments A, J, O and N write as paid, so the amount counted for
        // those items matches their records.
        return item.valor(u"VALOR_BRUTO"_qs);
    }

};

} // namespace

const LeiauteRemessa &LeiauteSantander()
{
    // Created at the first call and alive until the program ends; being const and without fields
    // of its own here, it can serve successive runs.
    static const GeraPagamentoEletronicoSantander leiaute;
    return leiaute;
}
