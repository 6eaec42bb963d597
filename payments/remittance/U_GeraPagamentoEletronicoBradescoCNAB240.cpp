/*
 * Checks items and writes Bradesco's payment remittance in 240-position records. The tables in
 * namespace Bradesco are derived from the shared Cnab240 ones, and a small function per record
 * fills its table from a ContextoRegistro. The class hands these functions to the generator it
 * inherits from: headers and trailers through overrides, detail records through segmentos, which
 * picks a list of functions by payment form. The form also decides the lote version, the clearing
 * house and the table variant, so the helpers Pix, Credito and FormaTributo must agree with all of
 * these places.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"

#include "payments/remittance/SegmentosCnab240.h"

using namespace Cnab240;

// Bradesco's Multipag CNAB 240 (file layout 089, lotes 045, 040 and 012): the
// FEBRABAN tables with the bank's name and codes, and the PIX forms 45 (key)
// and 47 (QR code), written as A, B, J and J-52.
namespace Bradesco {

// The Cnab240:: prefix is needed where the new table has the same name: a C++ variable is already
// in scope in its own initializer, so the bare name would refer to the table being defined.
inline constexpr auto HeaderArquivo = Cnab240::HeaderArquivo.renamed("Header de arquivo Bradesco")
    .withFixed("BANCO", "237")
    .withFixed("NOME_BANCO", "BANCO BRADESCO")
    .withFixed("VERSAO_LAYOUT", "089")
    .withFixed("DENSIDADE", "01600");

// The agreement number becomes a single field over positions 33 to 52, in place of two fields of
// the shared table.
inline constexpr auto HeaderLote = Cnab240::HeaderLote.renamed("Header de lote Bradesco")
    .withFixed("BANCO", "237")
    .replace<2>("CONVENIO", {RecordField::text("CONVENIO", 33, 20)})
    .withFixed("INDICATIVO_FORMA_PAGAMENTO", "01");

// The three replaced fields stay adjacent: 178 to 217, 218 to 219 and 220 to 224. Further down,
// the bare name SegmentoA means this table, so the PIX variant inherits the bank code and these
// fields.
inline constexpr auto SegmentoA = Cnab240::SegmentoA.renamed("Segmento A Bradesco")
    .withFixed("BANCO", "237")
    .with("OUTRAS_INFORMACOES", RecordField::textAsIs("INFORMACAO_PIX", 178, 40).mustFit())
    .with("COMPLEMENTO_TIPO_SERVICO", RecordField::text("FINALIDADE_DOC", 218, 2))
    .with("FINALIDADE_TED", RecordField::text("FINALIDADE_TED", 220, 5));

// A PIX payment names no bank account.
inline constexpr auto SegmentoAPix = SegmentoA.renamed("Segmento A Bradesco (PIX)")
    .replace<6>("BANCO_FAVORECIDO", {RecordField::blank("CONTA_FAVORECIDO", 21, 23)});

// The blank covers 227 to 240, the end of the record. The PIX variants derive from this table and
// keep it.
inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B Bradesco")
    .withFixed("BANCO", "237")
    .replace<2>("CODIGO_UG", {RecordField::blank("BRANCOS_227", 227, 14)});

// PIX: the key's kind, the payment's information and the key in place of the
// address and the title's amounts.
inline constexpr auto SegmentoBPix = SegmentoB.renamed("Segmento B Bradesco (PIX)")
    .with("BRANCOS_15", RecordField::textAsIs("TIPO_CHAVE", 15, 3).mustFit())
    .replace<7>("NUMERO", {RecordField::textAsIs("INFORMACAO_PIX", 63, 65).mustFit()})
    .replace<8>("DATA_VENCIMENTO", {RecordField::textAsIs("CHAVE_PIX", 128, 99).mustFit()});

// The QR code takes the place of the street, positions 33 to 62, right before INFORMACAO_PIX at
// 63. This table therefore has no LOGRADOURO, and SegmentoBPixBradesco sets one field or the
// other.
inline constexpr auto SegmentoBPixQrCode = SegmentoBPix.renamed("Segmento B Bradesco (PIX QR code)")
    .with("LOGRADOURO", RecordField::textAsIs("PIX_QRCODE", 33, 30).mustFit());

inline constexpr auto SegmentoJ = Cnab240::SegmentoJ.renamed("Segmento J Bradesco").withFixed("BANCO", "237");
// PIX has no bar code, so its 44 positions, 18 to 61, are zeros.
inline constexpr auto SegmentoJPix = SegmentoJ.renamed("Segmento J Bradesco (PIX)")
    .with("CODIGO_BARRAS", RecordField::zeros("CODIGO_BARRAS", 18, 44));

// CODIGO_MOVIMENTO is made a field to be filled in because its value depends on the payment form;
// see SegmentoJ52Bradesco.
inline constexpr auto SegmentoJ52 = Cnab240::SegmentoJ52.renamed("Segmento J-52 Bradesco")
    .withFixed("BANCO", "237")
    .with("CODIGO_MOVIMENTO", RecordField::num("CODIGO_MOVIMENTO", 16, 2));

// The blank fills 132 to 240, where the other J-52 records hold the drawer, so Sacador can't be
// used with this table.
inline constexpr auto SegmentoJ52PixChave = SegmentoJ52.renamed("Segmento J-52 Bradesco (PIX)")
    .replace<4>("TIPO_INSCRICAO_SACADOR", {RecordField::blank("BRANCOS_132", 132, 109)});

// The drawer's positions hold the QR code from 132 to 210 and the key from 211 to 240, which
// together fill the record to its end.
inline constexpr auto SegmentoJ52PixQrCode = SegmentoJ52.renamed("Segmento J-52 Bradesco (PIX QR code)")
    .replace<4>("TIPO_INSCRICAO_SACADOR", {RecordField::textAsIs("PIX_QRCODE", 132, 79).mustFit(),
                                           RecordField::textAsIs("CHAVE_PIX", 211, 30).mustFit()});

inline constexpr auto SegmentoO = Cnab240::SegmentoO.renamed("Segmento O Bradesco").withFixed("BANCO", "237");
// Built from the shared FGTS variant of segment W; segmentos uses it for form 11 items marked as
// FGTS.
inline constexpr auto SegmentoW = SegmentoW_FGTS.renamed("Segmento W Bradesco").withFixed("BANCO", "237");
inline constexpr auto SegmentoN_DARF = Cnab240::SegmentoN_DARF.renamed("Segmento N Bradesco (DARF)").withFixed("BANCO", "237");
inline constexpr auto SegmentoN_GPS = Cnab240::SegmentoN_GPS.renamed("Segmento N Bradesco (GPS)").withFixed("BANCO", "237");
inline constexpr auto SegmentoN_DARFSimples =
    Cnab240::SegmentoN_DARFSimples.renamed("Segmento N Bradesco (DARF Simples)").withFixed("BANCO", "237");
inline constexpr auto SegmentoN_DARJ = Cnab240::SegmentoN_DARJ.renamed("Segmento N Bradesco (DARJ)").withFixed("BANCO", "237");
inline constexpr auto SegmentoN_GARE = Cnab240::SegmentoN_GARE.renamed("Segmento N Bradesco (GARE-SP)").withFixed("BANCO", "237");
inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote Bradesco").withFixed("BANCO", "237");
inline constexpr auto TrailerArquivo = Cnab240::TrailerArquivo.renamed("Trailer de arquivo Bradesco").withFixed("BANCO", "237");

} // namespace Bradesco

namespace {

// Decides the A, B, J and J-52 tables, the clearing house and the lote version, so a new PIX form
// added here changes all of them.
bool Pix(const QString &forma)
{
    return FormaEm(forma, {u"45", u"47"});
}

// Used for the lote version and for the choice of segments, which keeps the two in step. A new
// transfer form also needs its clearing house in Camara and its purpose fields in
// SegmentoABradesco.
bool Credito(const QString &forma)
{
    return FormaEm(forma, {u"01", u"02", u"03", u"05", u"41", u"43", u"44"});
}

// segmentos tests this after 16, 17, 18 and 21 have been handled, so there it stands for 22, 23
// and 24.
bool FormaTributo(const QString &forma)
{
    return FormaEm(forma, {u"16", u"17", u"18", u"21", u"22", u"23", u"24"});
}

// The company data common to the file header and the lote header, with the account's digits added
// after the shared fields.
void EmpresaBradesco(FixedRecord &r, const ContextoRegistro &c)
{
    Empresa(r, c);
    DigitosContaEmpresa(r, c);
}

QString HeaderArquivoBradesco(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Bradesco::HeaderArquivo, c);
    EmpresaBradesco(r, c);
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs));
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    // The file header is marked when the payment as a whole is flagged as a PIX remittance; the
    // flag is read from the payment, not worked out from the items' forms.
    if (c.pagamento->inteiro(u"REMESSA_PIX"_qs) == 1)
        r.set("RESERVADO_BANCO", u"PIX"_qs);
    return r.toLine();
}

QString HeaderLoteBradesco(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Bradesco::HeaderLote, c);
    EmpresaBradesco(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    // The lote header takes the first nine characters of the agreement number, while the file
    // header takes it whole.
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs).left(9));
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    // Credits and PIX use 045 and the slips 30 and 31 use 040. What remains, form 11 and the
    // taxes, uses 012.
    r.set("VERSAO_LAYOUT", Credito(m) || Pix(m) ? u"045"_qs : FormaEm(m, {u"30", u"31"}) ? u"040"_qs : u"012"_qs);
    return r.toLine();
}

// The clearing house of a credit: Bradesco's own accounts none, a DOC "700",
// a TED "018", PIX "009".
QString Camara(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    // The order of the tests matters. PIX comes first, so a PIX payment to a supplier at bank 237
    // still gets "009". The bank comes next, so a form 03 or 41 payment to a Bradesco account gets
    // "000" and not "700" or "018".
    if (Pix(m))
        return u"009"_qs;
    if (c.item->inteiro(u"CODIGO_BANCO_FORNECEDOR"_qs) == 237)
        return u"000"_qs;
    if (m == u"03"_qs)
        return u"700"_qs;
    // Forms 01, 02 and 05 end here with "000", even when the supplier's bank isn't 237.
    return FormaEm(m, {u"41", u"43", u"44"}) ? u"018"_qs : u"000"_qs;
}

QString SegmentoABradesco(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    FixedRecord r = Pix(m) ? Registro(Bradesco::SegmentoAPix, c) : Registro(Bradesco::SegmentoA, c);
    r.set("CAMARA", Camara(c));
    // The PIX table has a blank in place of the bank account fields, so the account is filled in
    // for the other forms alone.
    if (!Pix(m))
        ContaFavorecido(r, c);
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", TipoReferenciaItem(c));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    if (Pix(m))
        r.set("INFORMACAO_PIX", c.item_(u"INFORMACAO_PIX"_qs));
    // One column feeds two fields of different width. A purpose of "1" is written as "01" for form
    // 03 and as "00001" for 41, 43 and 44.
    const QString finalidade = c.item_(u"FINALIDADE_DOC"_qs);
    if (m == u"03"_qs)
        r.set("FINALIDADE_DOC", finalidade.rightJustified(2, u'0'));
    if (FormaEm(m, {u"41", u"43", u"44"}))
        r.set("FINALIDADE_TED", finalidade.rightJustified(5, u'0'));
    if (FormaEm(m, {u"03", u"41", u"43", u"44"}))
        r.set("FINALIDADE_COMPLEMENTAR", FinalidadeConta(c));
    return r.toLine();
}

QString SegmentoBBradesco(const ContextoRegistro &c)
{
    return SegmentoBTitulo(Bradesco::SegmentoB, c).toLine();
}

QString SegmentoBPixBradesco(const ContextoRegistro &c)
{
    // Form 47 carries a QR code and form 45 an address in the same positions. The table chosen
    // here must match the field set further down, since each table has just one of the two.
    const bool qrCode = c.modalidade() == u"47"_qs;
    FixedRecord r = qrCode ? Registro(Bradesco::SegmentoBPixQrCode, c) : Registro(Bradesco::SegmentoBPix, c);
    r.set("TIPO_CHAVE", c.item_(u"TIPO_CHAVE"_qs));
    r.set("TIPO_INSCRICAO_FAVORECIDO", TipoPessoa(c.item_(u"TIPO_PESSOA_FAVORECIDO"_qs)));
    r.set("INSCRICAO_FAVORECIDO", Digitos(c.item_(u"CNPJ_FAVORECIDO"_qs), 14));
    if (qrCode)
        r.set("PIX_QRCODE", c.item_(u"PIX_QRCODE"_qs));
    else
        r.set("LOGRADOURO", c.item_(u"ENDERECO_FORNECEDOR"_qs));
    r.set("INFORMACAO_PIX", c.item_(u"INFORMACAO_PIX"_qs));
    r.set("CHAVE_PIX", c.item_(u"CHAVE_PIX"_qs));
    return r.toLine();
}

QString SegmentoJBradesco(const ContextoRegistro &c)
{
    // Both branches are converted to RecordLayout so that the conditional yields one type,
    // whatever the types of the two tables.
    const RecordLayout tabela = Pix(c.modalidade()) ? RecordLayout(Bradesco::SegmentoJPix) : RecordLayout(Bradesco::SegmentoJ);
    return SegmentoJTitulo(tabela, c, TipoReferenciaItem(c)).toLine();
}

QString SegmentoJ52Bradesco(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    // The three tables differ from position 132 on: blank for a PIX key, QR code and key for form
    // 47, and the drawer for slips. The branches below follow the same split.
    FixedRecord r = m == u"45"_qs   ? Registro(Bradesco::SegmentoJ52PixChave, c)
                    : m == u"47"_qs ? Registro(Bradesco::SegmentoJ52PixQrCode, c)
                                    : Registro(Bradesco::SegmentoJ52, c);
    r.set("CODIGO_MOVIMENTO", Pix(m) ? u"01"_qs : u"00"_qs);
    PagadorBeneficiario(r, c);
    // Form 45 goes through neither branch, because its table is blank from 132 on.
    if (m == u"47"_qs) {
        r.set("PIX_QRCODE", c.item_(u"PIX_QRCODE"_qs));
        r.set("CHAVE_PIX", c.item_(u"CHAVE_PIX"_qs));
    } else if (!Pix(m)) {
        Sacador(r, c);
    }
    return r.toLine();
}

QString SegmentoOBradesco(const ContextoRegistro &c)
{
    return SegmentoOConta(Bradesco::SegmentoO, c, TipoReferenciaItem(c), true).toLine();
}

QString SegmentoWBradesco(const ContextoRegistro &c)
{
    return SegmentoWFgts(Bradesco::SegmentoW, c);
}

// The five tax segments differ in their table alone, so the filling is shared and the table is
// passed in.
QString SegmentoNBradesco(const RecordLayout &tabela, const ContextoRegistro &c)
{
    return SegmentoNTributo(tabela, c, TipoReferenciaItem(c)).toLine();
}

// These wrappers fix the table, because the functions that segmentos returns take the context as
// their one argument.
QString SegmentoNDarfBradesco(const ContextoRegistro &c) { return SegmentoNBradesco(Bradesco::SegmentoN_DARF, c); }
QString SegmentoNGpsBradesco(const ContextoRegistro &c) { return SegmentoNBradesco(Bradesco::SegmentoN_GPS, c); }
QString SegmentoNSimplesBradesco(const ContextoRegistro &c) { return SegmentoNBradesco(Bradesco::SegmentoN_DARFSimples, c); }
QString SegmentoNDarjBradesco(const ContextoRegistro &c) { return SegmentoNBradesco(Bradesco::SegmentoN_DARJ, c); }
QString SegmentoNGareBradesco(const ContextoRegistro &c) { return SegmentoNBradesco(Bradesco::SegmentoN_GARE, c); }

QString TrailerLoteBradesco(const ContextoRegistro &c)
{
    return TrailerLoteDe(Bradesco::TrailerLote, c);
}

QString TrailerArquivoBradesco(const ContextoRegistro &c)
{
    return TrailerArquivoDe(Bradesco::TrailerArquivo, c);
}

class GeraPagamentoEletronicoBradescoCNAB240 final : public GeradorCnab240RegraB
{
public:
    QString nome() const override { return u"Bradesco CNAB 240"_qs; }
    // Checked as the 240-position file it is, whatever Bradesco layout the
    // bank's row names (the same bank also takes PagFor's 500 positions).
    QString leiauteVerificado(const RegistroDados &) const override { return u"CNAB 240"_qs; }

protected:
    // Collects every problem instead of stopping at the first. The shared helpers for the title
    // number and the bar code append to the same list.
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        const bool bradesco = item.inteiro(u"CODIGO_BANCO_FORNECEDOR"_qs) == 237;
        const QString contaCompleta =
            u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
        if (FormaEm(m, {u"03", u"41", u"43", u"44", u"31"}) && AlgumVazio(item, {u"CODIGO_BANCO_FORNECEDOR"}))
            achados << u"Código banco fornecedor incorreto!"_qs;
        // A lambda, so the columns are read only when the form needs a full account: 01 and 05,
        // and 31 when the supplier's bank is 237.
        const auto contaVazia = [&] {
            return AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"DIGITO_AGENCIA_FORNECEDOR", u"CONTA_CORRENTE",
                                     u"DIGITO_CONTA_CORRENTE"});
        };
        if (m == u"31"_qs && bradesco && contaVazia())
            achados << contaCompleta;
        if (m == u"02"_qs && AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"DIGITO_AGENCIA_FORNECEDOR"}))
            achados << u"Verifique a Agencia e dígito da Agência!"_qs;
        if (FormaEm(m, {u"01", u"05"}) && contaVazia())
            achados << contaCompleta;
        // Transfers need the branch, the account and its digit, but not the branch digit, which is
        // why contaVazia isn't used here.
        if (FormaEm(m, {u"03", u"41", u"43", u"44"})
            && AlgumVazio(item, {u"CODIGO_AGENCIA_FORNECEDOR", u"CONTA_CORRENTE", u"DIGITO_CONTA_CORRENTE"}))
            achados << u"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_qs;
        // Portfolio and bank number are required for Bradesco's own slips. Slips of other banks
        // are checked through the bar code below.
        if (m == u"31"_qs && bradesco) {
            if (AlgumVazio(item, {u"CARTEIRA"}))
                achados << u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
            if (AlgumVazio(item, {u"NOSSO_NUMERO"}))
                achados << u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
        }
        AchadoNumeroTitulo(item, achados);
        if (m == u"31"_qs)
            AchadosCodigoBarras(item, achados);
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoBradesco(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteBradesco(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteBradesco(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoBradesco(c); }

    // Savings credits (05) are written as the other credits, A and B in a
    // lote of version 045.
    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &item) const override
    {
        // Chooses the record functions for one item. Credito and Pix share no form, so the order
        // of these two tests doesn't matter.
        if (Credito(m))
            return {SegmentoABradesco, SegmentoBBradesco};
        // One PIX payment takes four segments. Each of these functions looks at the form again to
        // pick the table for a key or a QR code.
        if (Pix(m))
            return {SegmentoABradesco, SegmentoBPixBradesco, SegmentoJBradesco, SegmentoJ52Bradesco};
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJBradesco, SegmentoJ52Bradesco};
        if (m == u"11"_qs) {
            // The FGTS flag belongs to the item, so items of the same form 11 can differ in
            // whether segment W follows.
            if (item.inteiro(u"PAGAMENTO_FGTS"_qs) == 1)
                return {SegmentoOBradesco, SegmentoWBradesco};
            return {SegmentoOBradesco};
        }
        if (m == u"16"_qs)
            return {SegmentoNDarfBradesco};
        if (m == u"17"_qs)
            return {SegmentoNGpsBradesco};
        if (m == u"18"_qs)
            return {SegmentoNSimplesBradesco};
        if (m == u"21"_qs)
            return {SegmentoNDarjBradesco};
        // Has to stay after the tests for 16, 17, 18 and 21: FormaTributo accepts those too, and
        // would turn them into GARE records.
        if (FormaTributo(m))
            return {SegmentoNGareBradesco};
        // A form that isn't listed above yields no detail segments.
        return {};
    }
};

} // namespace

const LeiauteRemessa &LeiauteBradescoCNAB240()
{
    // Created on the first call and kept until the program ends. Callers share this one constant
    // object and don't own it.
    static const GeraPagamentoEletronicoBradescoCNAB240 leiaute;
    return leiaute;
}
