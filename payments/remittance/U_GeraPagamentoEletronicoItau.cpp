/*
 * Builds the fixed-width lines of an Itaú CNAB 240 remittance. The tables in namespace Itau are
 * derived at compile time from the shared Cnab240 ones by swapping fields for others over the same
 * columns. One function per record takes a ContextoRegistro, fills the matching table and returns
 * the finished line. The generator class at the end ties them together: segmentos() picks the
 * segment functions by payment form, and acumulaLote() adds to sums kept in the context, which the
 * lot trailer reads later. The payment form drives nearly all choices, so a new form has to be
 * added to several lists that must agree.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/SegmentosCnab240.h"

#include <cmath>

using namespace Cnab240;

namespace {

// SISPAG's departures from the FEBRABAN tables (Itaú's SISPAG manual, CNAB 240
// version 080 of the file and 040 of the lotes).
namespace Itau {

// In replace<n>, n counts the consecutive shared fields taken out, starting with the named one;
// the new fields must cover exactly the same columns. Here six fields from NSA on give way to 9 +
// 5 + 69 = 83 columns, which run from 158 to the end of the record at 240.
inline constexpr auto HeaderArquivo = Cnab240::HeaderArquivo.renamed("Header de arquivo Itaú")
    .withFixed("BANCO", "341")
    .replace("BRANCOS_9", {RecordField::blank("BRANCOS_9", 9, 6), RecordField::constant("VERSAO_ARQUIVO", 15, "080")})
    .with("CONVENIO", RecordField::blank("BRANCOS_33", 33, 20))
    .with("DV_AGENCIA", RecordField::blank("BRANCOS_58", 58, 1))
    .with("DV_CONTA", RecordField::blank("BRANCOS_71", 71, 1))
    .with("DV_AGENCIA_CONTA", RecordField::num("DAC", 72, 1))
    .withFixed("NOME_BANCO", "BANCO ITAU SA")
    .replace<6>("NSA", {RecordField::zeros("ZEROS_158", 158, 9), RecordField::zeros("DENSIDADE", 167, 5),
                        RecordField::blank("BRANCOS_172", 172, 69)});

// As in the file header, the account's check digit moves to DAC at position 72 and the separate
// digit columns 58 and 71 go blank. The message is blanked as 30 + 10 columns, 103 to 142, and the
// address number becomes constant zeros, so it is not taken from the company's data.
inline constexpr auto HeaderLote = Cnab240::HeaderLote.renamed("Header de lote Itaú")
    .withFixed("BANCO", "341")
    .withFixed("VERSAO_LAYOUT", "040")
    .with("CONVENIO", RecordField::blank("BRANCOS_33", 33, 9))
    .with("DV_AGENCIA", RecordField::blank("BRANCOS_58", 58, 1))
    .with("DV_CONTA", RecordField::blank("BRANCOS_71", 71, 1))
    .with("DV_AGENCIA_CONTA", RecordField::num("DAC", 72, 1))
    .replace("MENSAGEM", {RecordField::blank("BRANCOS_103", 103, 30), RecordField::blank("BRANCOS_133", 133, 10)})
    .with("NUMERO", RecordField::zeros("NUMERO", 173, 5))
    .replace<2>("INDICATIVO_FORMA_PAGAMENTO", {RecordField::blank("BRANCOS_223", 223, 8)});

// The payee's bank, agency, account and digits, six fields in the shared table, become one
// 23-column text at 21 to 43, because its inner layout depends on the bank; ContaFavorecidoItau
// composes it. The ISPB and its form code take the first 10 of the 15 columns of the currency
// quantity, and the payee's registration goes to 204 to 217.
inline constexpr auto SegmentoA = Cnab240::SegmentoA.renamed("Segmento A Itaú")
    .withFixed("BANCO", "341")
    .replace<6>("BANCO_FAVORECIDO", {RecordField::textAsIs("CONTA_FAVORECIDO", 21, 23).mustFit()})
    .withFixed("TIPO_MOEDA", "009")
    .replace("QUANTIDADE_MOEDA", {RecordField::num("ISPB", 105, 8), RecordField::num("FORMA_ISPB", 113, 2),
                                  RecordField::zeros("ZEROS_115", 115, 5)})
    .replace("NOSSO_NUMERO", {RecordField::blank("BRANCOS_135", 135, 15), RecordField::blank("BRANCOS_150", 150, 5)})
    .replace("OUTRAS_INFORMACOES", {RecordField::blank("BRANCOS_178", 178, 18), RecordField::blank("BRANCOS_196", 196, 2),
                                    RecordField::zeros("ZEROS_198", 198, 6), RecordField::num("INSCRICAO_FAVORECIDO", 204, 14)})
    .replace<4>("COMPLEMENTO_TIPO_SERVICO", {RecordField::blank("BRANCOS_218", 218, 12)});

// Columns 128 to 227 serve two purposes, an e-mail or a PIX key, and SegmentoBItau decides which
// by the payment form. The key's type sits apart from it at 15 to 17, in columns that are blank in
// the shared table.
inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B Itaú")
    .withFixed("BANCO", "341")
    .with("BRANCOS_15", RecordField::text("TIPO_CHAVE", 15, 3))
    .replace<2>("CEP", {RecordField::num("CEP", 118, 8)})
    .replace<10>("DATA_VENCIMENTO", {RecordField::text("EMAIL_CHAVE_PIX", 128, 100).mustFit(),
                                     RecordField::blank("BRANCOS_228", 228, 3), RecordField::blank("OCORRENCIAS", 231, 10)});

// Segment B after a tribute: no payee registration; GARE's telephone, charges
// and fee.
inline constexpr auto SegmentoBTributo = SegmentoB.renamed("Segmento B Itaú (tributos)")
    .replace<3>("TIPO_CHAVE", {RecordField::blank("BRANCOS_15", 15, 18)})
    .replace<3>("EMAIL_CHAVE_PIX", {RecordField::text("TELEFONE", 128, 11), RecordField::text("ENCARGOS", 139, 14),
                                    RecordField::text("HONORARIOS", 153, 14), RecordField::blank("BRANCOS_167", 167, 74)});

// Four fields from NOSSO_NUMERO on become blanks: 13 + 15 + 10 columns, 203 to 240.
inline constexpr auto SegmentoJ = Cnab240::SegmentoJ.renamed("Segmento J Itaú")
    .withFixed("BANCO", "341")
    .replace<4>("NOSSO_NUMERO", {RecordField::blank("BRANCOS_203", 203, 13), RecordField::blank("BRANCOS_216", 216, 15),
                                 RecordField::blank("OCORRENCIAS", 231, 10)});

// The blank at 15 and the field after it merge into one constant of three zeros, so the movement
// code is not set per item.
inline constexpr auto SegmentoJ52 = Cnab240::SegmentoJ52.renamed("Segmento J-52 Itaú")
    .withFixed("BANCO", "341")
    .replace<2>("BRANCOS_15", {RecordField::constant("CODIGO_MOVIMENTO", 15, "000")});

// The guarantor's four fields make room for the QR code's text, 77 columns from 132, and the PIX
// key, 32 columns from 209, ending at 240. Both are mustFit, since a shortened code or key would
// no longer identify the payment.
inline constexpr auto SegmentoJ52Pix = SegmentoJ52.renamed("Segmento J-52 PIX Itaú")
    .replace<4>("TIPO_INSCRICAO_SACADOR", {RecordField::textAsIs("PIX_QRCODE", 132, 77).mustFit(),
                                           RecordField::textAsIs("CHAVE_PIX", 209, 32).mustFit()});

// There is no barcode here: the bill is identified by its typed line of 48 columns at 18. The
// twelve fields span 18 to 230, the same stretch as the eight shared fields they replace.
inline constexpr auto SegmentoO = Cnab240::SegmentoO.renamed("Segmento O Itaú")
    .withFixed("BANCO", "341")
    .replace<8>("CODIGO_BARRAS", {
        RecordField::text("LINHA_DIGITAVEL", 18, 48),
        RecordField::textAsIs("NOME_CONTRIBUINTE", 66, 30),
        RecordField::date("DATA_VENCIMENTO", 96),
        RecordField::constant("TIPO_MOEDA", 104, "REA"),
        RecordField::amount("VALOR_PREVISTO", 107, 15),
        RecordField::amount("VALOR_PAGAMENTO", 122, 15),
        RecordField::date("DATA_PAGAMENTO", 137),
        RecordField::zeros("ZEROS_145", 145, 15),
        RecordField::blank("BRANCOS_160", 160, 15),
        RecordField::text("SEU_NUMERO", 175, 20).mustFit(),
        RecordField::blank("BRANCOS_195", 195, 21),
        RecordField::blank("BRANCOS_216", 216, 15),
    });

// Segment N: positions 18-165 by tribute, then the taxpayer's name and the
// company's number of the payment.
inline constexpr auto SegmentoN = Cnab240::SegmentoN.renamed("Segmento N Itaú")
    .withFixed("BANCO", "341")
    .replace<6>("SEU_NUMERO", {
        RecordField::blank("DADOS_TRIBUTO", 18, 148),
        RecordField::text("NOME_CONTRIBUINTE", 166, 30),
        RecordField::text("SEU_NUMERO", 196, 20).mustFit(),
        RecordField::blank("BRANCOS_216", 216, 15),
    });

// The block must fill DADOS_TRIBUTO exactly, 148 columns from 18 to 165; the last blank starts at
// 116 and is 50 wide, so it ends at 165. The same sum has to hold for the other tribute tables
// below. The monetary correction is a constant zero field and cannot be set.
inline constexpr auto SegmentoN_GPS = SegmentoN.renamed("Segmento N Itaú (GPS)").replace("DADOS_TRIBUTO", {
    RecordField::constant("TRIBUTO", 18, "01"),
    RecordField::num("CODIGO_PAGAMENTO", 20, 4),
    RecordField::num("COMPETENCIA", 24, 6),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 30, 14),
    RecordField::amount("VALOR_INSS", 44, 14),
    RecordField::amount("VALOR_OUTRAS_ENTIDADES", 58, 14),
    RecordField::zeros("ATUALIZACAO_MONETARIA", 72, 14),
    RecordField::amount("VALOR_ARRECADADO", 86, 14),
    RecordField::date("DATA_ARRECADACAO", 100),
    RecordField::blank("BRANCOS_108", 108, 8),
    RecordField::blank("BRANCOS_116", 116, 50),
});

// TRIBUTO is a settable field rather than a constant because the DARF Simples table is derived
// from this one and carries another code there.
inline constexpr auto SegmentoN_DARF = SegmentoN.renamed("Segmento N Itaú (DARF)").replace("DADOS_TRIBUTO", {
    RecordField::num("TRIBUTO", 18, 2),
    RecordField::text("CODIGO_RECEITA", 20, 4),
    RecordField::num("TIPO_CONTRIBUINTE", 24, 1),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 25, 14),
    RecordField::num("PERIODO_APURACAO", 39, 8),
    RecordField::num("NUMERO_REFERENCIA", 47, 17),
    RecordField::amount("VALOR_PRINCIPAL", 64, 14),
    RecordField::amount("VALOR_MULTA", 78, 14),
    RecordField::amount("VALOR_JUROS", 92, 14),
    RecordField::amount("VALOR_TOTAL", 106, 14),
    RecordField::date("DATA_VENCIMENTO", 120),
    RecordField::date("DATA_PAGAMENTO", 128),
    RecordField::blank("BRANCOS_136", 136, 30),
});

// The 17 columns of the reference number, 47 to 63, are split into gross revenue (9), percentage
// (4) and blanks (4). All other positions stay those of DARF, which lets SegmentoNDarfComum fill
// both tables by field name.
inline constexpr auto SegmentoN_DARFSimples = SegmentoN_DARF.renamed("Segmento N Itaú (DARF Simples)")
    .replace("NUMERO_REFERENCIA", {RecordField::amount("RECEITA_BRUTA", 47, 9), RecordField::num("PERCENTUAL", 56, 4),
                                   RecordField::blank("BRANCOS_60", 60, 4)});

// Charges and fee have no column here; SegmentoBTributoItau writes them in the segment B that
// follows.
inline constexpr auto SegmentoN_GARE = SegmentoN.renamed("Segmento N Itaú (GARE)").replace("DADOS_TRIBUTO", {
    RecordField::constant("TRIBUTO", 18, "05"),
    RecordField::text("CODIGO_RECEITA", 20, 4),
    RecordField::num("TIPO_CONTRIBUINTE", 24, 1),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 25, 14),
    RecordField::num("INSCRICAO_ESTADUAL", 39, 12),
    RecordField::num("DIVIDA_ATIVA", 51, 13),
    RecordField::num("PERIODO_REFERENCIA", 64, 6),
    RecordField::num("PARCELA_NOTIFICACAO", 70, 13),
    RecordField::amount("VALOR_RECEITA", 83, 14),
    RecordField::amount("VALOR_JUROS", 97, 14),
    RecordField::amount("VALOR_MULTA", 111, 14),
    RecordField::amount("VALOR_TOTAL", 125, 14),
    RecordField::date("DATA_VENCIMENTO", 139),
    RecordField::date("DATA_PAGAMENTO", 147),
    RecordField::blank("BRANCOS_155", 155, 11),
});

// One table serves forms 25 and 27, so TRIBUTO is left open and SegmentoNIpvaItau sets it. PLACA
// is a numeric field, which is why the plate's letters are dropped before it is set.
inline constexpr auto SegmentoN_IPVA = SegmentoN.renamed("Segmento N Itaú (IPVA/DPVAT)").replace("DADOS_TRIBUTO", {
    RecordField::num("TRIBUTO", 18, 2),
    RecordField::blank("BRANCOS_20", 20, 4),
    RecordField::num("TIPO_CONTRIBUINTE", 24, 1),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 25, 14),
    RecordField::num("ANO_BASE", 39, 4),
    RecordField::num("RENAVAM", 43, 9),
    RecordField::text("UF", 52, 2),
    RecordField::num("MUNICIPIO", 54, 5),
    RecordField::num("PLACA", 59, 7),
    RecordField::text("OPCAO_PAGAMENTO", 66, 1),
    RecordField::amount("VALOR_RECEITA", 67, 14),
    RecordField::amount("VALOR_DESCONTO", 81, 14),
    RecordField::amount("VALOR_PAGAMENTO", 95, 14),
    RecordField::date("DATA_VENCIMENTO", 109),
    RecordField::date("DATA_PAGAMENTO", 117),
    RecordField::blank("BRANCOS_125", 125, 41),
});

// The currency sum is fixed at zeros, and the blanks at 60 take in the two fields that follow it,
// up to 230.
inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote Itaú")
    .withFixed("BANCO", "341")
    .replace<3>("SOMA_MOEDAS", {RecordField::zeros("SOMA_MOEDAS", 42, 18), RecordField::blank("BRANCOS_60", 60, 171)});

// Starts again from the shared trailer, not from the one above, because there SOMA_MOEDAS has
// already become zeros. The second sum is 15 columns wide, 42 to 56.
inline constexpr auto TrailerLoteO = Cnab240::TrailerLote.renamed("Trailer de lote Itaú (segmento O)")
    .withFixed("BANCO", "341")
    .replace<3>("SOMA_MOEDAS", {RecordField::amount("SOMA_VALORES_O", 42, 15), RecordField::blank("BRANCOS_57", 57, 174)});

// Four consecutive sums of 14 columns each, starting at 24, 38, 52 and 66, replace the single wide
// total. What the second one holds depends on the tribute; TrailerLoteItau chooses it.
inline constexpr auto TrailerLoteTributo = Cnab240::TrailerLote.renamed("Trailer de lote Itaú (tributos)")
    .withFixed("BANCO", "341")
    .replace<4>("SOMA_VALORES", {
        RecordField::amount("SOMA_VALORES", 24, 14),
        RecordField::amount("SOMA_OUTRAS", 38, 14),
        RecordField::amount("SOMA_ENCARGOS", 52, 14),
        RecordField::amount("SOMA_TOTAL", 66, 14),
        RecordField::blank("BRANCOS_80", 80, 151),
    });

// The count of accounts for reconciliation is not written: columns 30 to 240 are blank.
inline constexpr auto TrailerArquivo = Cnab240::TrailerArquivo.renamed("Trailer de arquivo Itaú")
    .withFixed("BANCO", "341")
    .replace<2>("CONTAS_CONCILIACAO", {RecordField::blank("BRANCOS_30", 30, 211)});

} // namespace Itau

// An amount in cents, zero-filled to n digits, for fields that hold either an
// amount or blanks.
QString Centavos(Currency valor, int n)
{
    // A minus sign would end up inside the zero padding: -1.50 in 14 digits would read
    // 0000000000-150. Negative values are therefore refused before any text is made.
    if (valor < Currency())
        throw Exception(u"Valor negativo não pode ser gravado: %1"_qs.arg(valor.toString()));
    // 12.34 with n = 14 gives 00000000001234. The padding never cuts, so a value with more than n
    // digits comes back longer than n.
    return QString::number(valor.toCents()).rightJustified(n, u'0');
}

// This list decides two things at once: that an item gets segments A and B, and that its value is
// VALOR_BRUTO instead of the nominal value. Form 47 belongs here for its value, although
// segmentos() gives it a longer set of records.
bool FormaSegmentoA(const QString &m)
{
    return FormaEm(m, {u"01", u"02", u"03", u"05", u"06", u"07", u"10", u"41", u"43", u"60", u"45", u"47"});
}

// Decides the tribute trailer and whether charges are summed for the lot. A tribute added here
// also needs its own branch in segmentos(), which tests the forms one by one.
bool FormaTributo(const QString &m)
{
    return FormaEm(m, {u"16", u"17", u"18", u"22", u"25", u"27"});
}

// What an item's records carry as its value: the amount paid on a credit,
// the nominal value on a slip, a bill or a tribute.
Currency ValorEscrito(const QString &m, const RegistroDados &item, const AjusteTitulo &ajuste)
{
    // Segment J and the generator's valorEscrito() both come through here, so the value in the
    // record and the one reported to the base class cannot drift apart. Form 47 has a segment J
    // too, yet takes the gross value because it is in the segment A list.
    return FormaSegmentoA(m) ? item.valor(u"VALOR_BRUTO"_qs) : ajuste.valorNominal;
}

// Shared by both headers. DAC is one column wide, so no more than the first character of
// DIGITO_CONTA is used.
void EmpresaItau(FixedRecord &r, const ContextoRegistro &c)
{
    Empresa(r, c);
    r.set("DAC", c.parametro_(u"DIGITO_CONTA"_qs).left(1));
}

// Date and time both come from c.agora, one stored instant, so the two fields cannot fall on
// different sides of midnight.
QString HeaderArquivoItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::HeaderArquivo, c);
    EmpresaItau(r, c);
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    return r.toLine();
}

// Needs c.lote to be set. The payment form is written once for the whole lot, so the items of a
// lot must share it; the trailer also picks its table by that form.
QString HeaderLoteItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::HeaderLote, c);
    EmpresaItau(r, c);
    EnderecoEmpresa(r, c);
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", c.modalidade());
    return r.toLine();
}

// The payee's bank account (positions 21-43). Itaú's own accounts are written
// as agency, seven zeros and a five-digit account; a cheque or a payment
// order carries no account.
QString ContaFavorecidoItau(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    // A payment by PIX key has no account, so the field is 23 blanks. This returns before the bank
    // is looked at, as the numeric check below does not apply.
    if (m == u"45"_qs)
        return QString(23, u' ');
    const QString banco = c.item_(u"CODIGO_BANCO_FORNECEDOR"_qs);
    const QString agencia = c.item_(u"CODIGO_AGENCIA_FORNECEDOR"_qs);
    const QString conta = c.item_(u"CONTA_CORRENTE"_qs);
    const QString digito = c.item_(u"DIGITO_CONTA_CORRENTE"_qs).trimmed();
    QString texto = banco.rightJustified(3, u'0');
    if (banco.trimmed().toInt() == 341) {
        // Agency 1234, account 56789 and digit 0 give "341" + "0" + "1234" + " 0000000" + "56789"
        // + " 0", which is 3 + 1 + 4 + 8 + 5 + 2 = 23 columns. The spaces are part of the layout.
        // The account is padded but not cut, so one longer than five digits overruns the field,
        // which is marked mustFit.
        texto += u"0"_qs + agencia.left(4).rightJustified(4, u'0') + u" 0000000"_qs;
        if (FormaEm(m, {u"02", u"10"}))
            texto += u"00000 0"_qs;
        else
            texto += conta.rightJustified(5, u'0') + u" "_qs + digito.left(1).leftJustified(1, u' ');
    } else {
        // Other banks get a five-digit agency and a twelve-digit account: bank 001, agency 1234,
        // account 56789 and digit 0 give "001" + "01234" + " " + "000000056789" + " 0", again 23
        // columns.
        texto += agencia.left(5).rightJustified(5, u'0') + u" "_qs + conta.left(12).rightJustified(12, u'0');
        // The digit has two columns. A single character goes in the second, a missing one leaves
        // both blank, and a longer one keeps its first two characters.
        texto += digito.size() < 2 ? u" "_qs + digito.left(1).leftJustified(1, u' ') : digito.left(2);
    }
    // The first three columns must be digits. A short code such as 33 has already been padded to
    // 033 by now, while a letter or a space among them stops the file.
    if (ExtraiNumeros(texto.left(3)) != texto.left(3))
        throw Exception(u"Banco do favorecido inválido: '%1'"_qs.arg(banco));
    return texto;
}

QString SegmentoAItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::SegmentoA, c);
    const QString m = c.modalidade();
    // Both PIX forms carry the payee's ISPB and form code 04, but the clearing code 009 is for
    // form 45 alone; form 47 is written with 000 like the others.
    const bool pix = FormaEm(m, {u"45", u"47"});
    r.set("CAMARA", m == u"45"_qs ? u"009"_qs : u"000"_qs);
    r.set("CONTA_FAVORECIDO", ContaFavorecidoItau(c));
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_PAGAMENTO_SEM_FORMATO"_qs));
    r.set("ISPB", pix ? c.item_(u"CODIGO_ISPB"_qs) : QString());
    r.set("FORMA_ISPB", pix ? u"04"_qs : u"00"_qs);
    // Takes VALOR_BRUTO directly, which is what ValorEscrito returns for the forms that have a
    // segment A.
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("INSCRICAO_FAVORECIDO", Digitos(c.item_(u"CNPJ_FAVORECIDO"_qs), 14));
    return r.toLine();
}

// The payee's address of both forms of segment B.
FixedRecord SegmentoBComum(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    EnderecoFavorecido(r, c);
    return r;
}

// Form 45 puts the key and its type here; the rest put the supplier's e-mail in the same columns
// and leave the type unset. The e-mail is cut to the field's 100 columns beforehand because the
// field is mustFit, while an overlong key must reach that check uncut.
QString SegmentoBItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoBComum(Itau::SegmentoB, c);
    if (c.modalidade() == u"45"_qs) {
        r.set("TIPO_CHAVE", c.item_(u"TIPO_CHAVE"_qs));
        r.set("EMAIL_CHAVE_PIX", c.item_(u"CHAVE_PIX"_qs)); // whole: a cut key pays someone else
    } else {
        r.set("EMAIL_CHAVE_PIX", c.item_(u"EMAIL_FORNECEDOR"_qs).left(100));
    }
    return r.toLine();
}

// Form 22 alone fills the telephone, charges and fee; the other tributes carry just the address.
// The two amounts are text fields so that they can stay blank there, hence Centavos, which
// supplies the leading zeros a text field would not.
QString SegmentoBTributoItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoBComum(Itau::SegmentoBTributo, c);
    if (c.modalidade() == u"22"_qs) {
        r.set("TELEFONE", Digitos(c.item_(u"FONE_FORNECEDOR"_qs), 11));
        r.set("ENCARGOS", Centavos(c.ajuste->encargos, 14));
        r.set("HONORARIOS", Centavos(c.item->valor(u"VALOR_HONORARIO"_qs), 14));
    }
    return r.toLine();
}

QString SegmentoJItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::SegmentoJ, c);
    const QString m = c.modalidade();
    const Currency valor = ValorEscrito(m, *c.item, *c.ajuste);
    // A payment by QR code has no slip, so the barcode's 44 columns are zeros and the code itself
    // follows in the J-52 PIX record.
    r.set("CODIGO_BARRAS", m == u"47"_qs ? QString(44, u'0') : CodigoBarras(*c.item, false));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_TITULO", valor);
    r.set("DESCONTO_ABATIMENTO", c.ajuste->descontos);
    // Fine and late interest share one field, so they are added; both come from the item, while
    // the discount comes from the computed adjustment.
    r.set("MORA_MULTA", c.item->valor(u"MULTA"_qs) + c.item->valor(u"VALOR_MORA"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    // The same amount is written as the slip's value and as the value paid; the discount and the
    // fine above do not alter it.
    r.set("VALOR_PAGAMENTO", valor);
    r.set("SEU_NUMERO", ReferenciaItem(c));
    return r.toLine();
}

QString SegmentoJ52Itau(const ContextoRegistro &c)
{
    return SegmentoJ52Titulo(Itau::SegmentoJ52, c).toLine();
}

// Used for form 47, in place of the ordinary J-52. PagadorBeneficiario fills the payer and the
// payee; the guarantor's columns hold the QR code and the key.
QString SegmentoJ52PixItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::SegmentoJ52Pix, c);
    PagadorBeneficiario(r, c);
    r.set("PIX_QRCODE", c.item_(u"PIX_QRCODE"_qs));
    r.set("CHAVE_PIX", c.item_(u"CHAVE_PIX"_qs));
    return r.toLine();
}

// Expected and paid value are both the nominal value. The typed line is the bill's sole
// identification in the record, which is why validaItemLeiaute reports an item without one.
QString SegmentoOItau(const ContextoRegistro &c)
{
    FixedRecord r = Registro(Itau::SegmentoO, c);
    r.set("LINHA_DIGITAVEL", c.item_(u"LINHA_DIGITAVEL_BOLETO"_qs));
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_PREVISTO", c.ajuste->valorNominal);
    r.set("VALOR_PAGAMENTO", c.ajuste->valorNominal);
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    return r.toLine();
}

// The fields of segment N every tribute fills.
FixedRecord SegmentoNItau(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    r.set("INSCRICAO_CONTRIBUINTE", Digitos(c.item_(u"ID_CONTRIBUINTE"_qs), 14));
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("SEU_NUMERO", ReferenciaItem(c));
    return r;
}

// The principal goes to VALOR_INSS, the charges to VALOR_OUTRAS_ENTIDADES and the nominal value to
// the amount collected. The code and the period are cut to the 4 and 6 columns they have.
QString SegmentoNGpsItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNItau(Itau::SegmentoN_GPS, c);
    r.set("CODIGO_PAGAMENTO", c.item_(u"CODIGO_PARAMETRO_PAG_INSS"_qs).left(4));
    r.set("COMPETENCIA", c.item_(u"EXERCICIO"_qs).left(6));
    r.set("VALOR_INSS", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_OUTRAS_ENTIDADES", c.ajuste->encargos);
    r.set("VALOR_ARRECADADO", c.ajuste->valorNominal);
    r.set("DATA_ARRECADACAO", DataPagamentoLote(c));
    return r.toLine();
}

// DARF (form 16) and DARF Simples (form 18).
FixedRecord SegmentoNDarfComum(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNItau(tabela, c);
    r.set("CODIGO_RECEITA", c.item_(u"CODIGO_RECEITA_TRIBUTO"_qs).left(4));
    r.set("TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(1));
    r.set("PERIODO_APURACAO", c.item_(u"EXERCICIO"_qs).left(8));
    r.set("VALOR_PRINCIPAL", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_TOTAL", c.ajuste->valorNominal);
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    return r;
}

QString SegmentoNDarfItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNDarfComum(Itau::SegmentoN_DARF, c);
    r.set("TRIBUTO", u"02"_qs);
    r.set("NUMERO_REFERENCIA", c.item_(u"NUMERO_REFERENCIA_TRIBUTO"_qs).left(17));
    // The charges go in as a single sum under interest, unlike DARF Simples, which writes fine and
    // interest separately from the item.
    r.set("VALOR_JUROS", c.ajuste->encargos);
    return r.toLine();
}

QString SegmentoNDarfSimplesItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNDarfComum(Itau::SegmentoN_DARFSimples, c);
    const Currency receita = c.item->valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs);
    // Checked before the division below: zero revenue has no percentage, and a negative one would
    // give a meaningless figure.
    if (receita <= Currency())
        throw Exception(u"DARF Simples sem a receita bruta acumulada: o percentual não pode ser calculado!"_qs);
    r.set("TRIBUTO", u"03"_qs);
    r.set("RECEITA_BRUTA", receita);
    // The percentage is written in hundredths of a percent, hence the factor 10000: 150.00 due on
    // revenue of 10000.00 is 0.015, written as 150 and meaning 1.50%. It is rounded to a whole
    // number first, and format 'f' with no decimals keeps out any point or exponent.
    r.set("PERCENTUAL", QString::number(std::nearbyint(c.ajuste->valorNominal / receita * 10000), 'f', 0));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    r.set("VALOR_JUROS", c.item->valor(u"VALOR_MORA"_qs));
    return r.toLine();
}

// Interest and fine are taken one by one from the item, and the total is the nominal value. The
// identifying numbers are reduced to digits at the width of their columns: 12 for the state
// registration, 13 for the active debt and for the instalment.
QString SegmentoNGareItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNItau(Itau::SegmentoN_GARE, c);
    r.set("CODIGO_RECEITA", c.item_(u"CODIGO_RECEITA_TRIBUTO"_qs).left(4));
    r.set("TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(1));
    r.set("INSCRICAO_ESTADUAL", Digitos(c.item_(u"INSCRICAO_ESTADUAL_TRIBUTO"_qs), 12));
    r.set("DIVIDA_ATIVA", Digitos(c.item_(u"CODIGO_DIVIDA_ATIVA"_qs), 13));
    r.set("PERIODO_REFERENCIA", c.item_(u"EXERCICIO"_qs).left(6));
    r.set("PARCELA_NOTIFICACAO", Digitos(c.item_(u"NUMERO_PARCELA_NOTIFICACAO"_qs), 13));
    r.set("VALOR_RECEITA", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_JUROS", c.item->valor(u"VALOR_MORA"_qs));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    r.set("VALOR_TOTAL", c.ajuste->valorNominal);
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    return r.toLine();
}

QString SegmentoNIpvaItau(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNItau(Itau::SegmentoN_IPVA, c);
    // The two forms sharing this table are told apart here: 25 is written as 07 and 27 as 08.
    r.set("TRIBUTO", c.modalidade() == u"25"_qs ? u"07"_qs : u"08"_qs);
    r.set("TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(1));
    r.set("ANO_BASE", c.item_(u"EXERCICIO"_qs).left(4));
    r.set("RENAVAM", Digitos(c.item_(u"RENAVAM"_qs), 9));
    r.set("UF", c.item_(u"UNIDADE_FEDERATIVA"_qs));
    r.set("MUNICIPIO", Digitos(c.item_(u"CODIGO_MUNICIPIO"_qs), 5));
    // Only the plate's digits: ABC1234 is written 0001234.
    r.set("PLACA", Digitos(c.item_(u"PLACA"_qs), 7));
    // The payment option is the first character of the instalment number; this tribute has no
    // field of its own for it in the item.
    r.set("OPCAO_PAGAMENTO", c.item_(u"NUMERO_PARCELA_NOTIFICACAO"_qs).left(1));
    r.set("VALOR_RECEITA", c.ajuste->valorNominal);
    r.set("VALOR_DESCONTO", c.ajuste->descontos);
    r.set("VALOR_PAGAMENTO", c.ajuste->valorNominal);
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    return r.toLine();
}

QString TrailerLoteItau(const ContextoRegistro &c)
{
    const QString m = c.modalidade();
    // The three trailers differ in their columns from 24 or 42 on, so the form has to choose the
    // table before anything is set. The sums read here must already be complete, which means the
    // trailer can be built only after the lot's last item has been accumulated.
    if (FormaTributo(m)) {
        FixedRecord r = TrailerLoteRegistro(Itau::TrailerLoteTributo, c);
        // The second sum changes with the tribute: the discounts for forms 25 and 27, the lot's
        // total for 17, and zero for the remaining ones.
        r.set("SOMA_OUTRAS", FormaEm(m, {u"25", u"27"}) ? c.somaDescontosLote : m == u"17"_qs ? c.somaLote : Currency());
        r.set("SOMA_ENCARGOS", c.somaEncargosLote);
        r.set("SOMA_TOTAL", c.somaLote);
        return r.toLine();
    }
    // The same three forms get segment O in segmentos() and the typed-line check in
    // validaItemLeiaute; the three lists have to change together.
    if (FormaEm(m, {u"13", u"19", u"28"})) {
        FixedRecord r = TrailerLoteRegistro(Itau::TrailerLoteO, c);
        r.set("SOMA_VALORES_O", c.somaLote);
        return r.toLine();
    }
    return TrailerLoteDe(Itau::TrailerLote, c);
}

QString TrailerArquivoItau(const ContextoRegistro &c)
{
    return TrailerArquivoDe(Itau::TrailerArquivo, c);
}

// Rule A, the daily discount only before the due date.
class GeraPagamentoEletronicoItau final : public GeradorCnab240RegraA
{
public:
    GeraPagamentoEletronicoItau() : GeradorCnab240RegraA(true) {}
    QString nome() const override { return u"Itaú SISPAG"_qs; }

protected:
    // Returns messages instead of throwing, so one pass can report several problems; an empty list
    // means nothing was found. Items whose TIPO is not D are passed over. The form is trimmed here
    // before it is compared.
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed();
        if (item.texto(u"TIPO"_qs) != u"D"_qs)
            return achados;
        if (m.isEmpty())
            achados << u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs;
        if (FormaEm(m, {u"13", u"19", u"28"}) && item.texto(u"LINHA_DIGITAVEL_BOLETO"_qs).trimmed().isEmpty())
            achados << u"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"_qs;
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoItau(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteItau(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteItau(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoItau(c); }

    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &) const override
    {
        // Must come before the FormaSegmentoA test: 47 is in that list as well and would otherwise
        // get just A and B, losing the J records with the QR code.
        if (m == u"47"_qs)
            return {SegmentoAItau, SegmentoBItau, SegmentoJItau, SegmentoJ52PixItau};
        if (FormaSegmentoA(m))
            return {SegmentoAItau, SegmentoBItau};
        // Segment B comes last here, after J-52, and carries the payee's address and e-mail as it
        // does behind segment A.
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJItau, SegmentoJ52Itau, SegmentoBItau};
        if (FormaEm(m, {u"13", u"19", u"28"}))
            return {SegmentoOItau};
        if (m == u"17"_qs)
            return {SegmentoNGpsItau, SegmentoBTributoItau};
        if (m == u"16"_qs)
            return {SegmentoNDarfItau, SegmentoBTributoItau};
        if (m == u"18"_qs)
            return {SegmentoNDarfSimplesItau, SegmentoBTributoItau};
        if (m == u"22"_qs)
            return {SegmentoNGareItau, SegmentoBTributoItau};
        if (FormaEm(m, {u"25", u"27"}))
            return {SegmentoNIpvaItau, SegmentoBTributoItau};
        // A form matched by no branch, an empty one included, yields no segments.
        return {};
    }

    Currency valorEscrito(const QString &m, const RegistroDados &item, const AjusteTitulo &ajuste) const override
    {
        return ValorEscrito(m, item, ajuste);
    }

    // Gathers what the tribute trailer needs besides somaLote. The sums live in the context, not
    // in the generator, which stays const. For lots that are not tributes nothing is added, as
    // their trailers do not read these sums.
    void acumulaLote(ContextoRegistro &c, const AjusteTitulo &ajuste) const override
    {
        const QString m = c.modalidade();
        if (FormaTributo(m))
            c.somaEncargosLote += ajuste.encargos;
        if (m == u"25"_qs)
            c.somaDescontosLote += ajuste.descontos;
    }
};

} // namespace

// The generator is created on the first call and lives until the program ends, so callers may keep
// the reference and must not delete it. C++ guarantees that this initialisation runs once even
// with several threads.
const LeiauteRemessa &LeiauteItau()
{
    static const GeraPagamentoEletronicoItau leiaute;
    return leiaute;
}
