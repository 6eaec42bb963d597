/*
 * Writes Unibanco's payment file: 320-position lines with one header, one detail per payment item
 * and one trailer, and no lotes. The constexpr tables fix where each field goes, and the generator
 * class reached through LeiauteUnibanco fills them from the item and company columns. validaItem
 * and valoresDoItem report findings on an item, while escreve produces the lines and updates the
 * counters it is handed. For each item, escreve sends form 30 to its own detail record and the
 * other forms to Detalhe2, which picks the form's table and then fills the matching fields.
 * Detalhe2 also stores a control value built from the payee data, the amount and the operation
 * type, so these three must match what the record itself carries.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/LeiauteSemLotes.h"
#include "platform/types/Exception.h"
#include "platform/types/FixedRecord.h"
#include "platform/types/Format.h"

#include <QHash>

#include <cmath>

#include <algorithm>

namespace {

namespace Unibanco {

// The tables here share this width, and their last field, SEQUENCIAL, takes positions 315 to 320.
constexpr int Largura = 320;

// Each field gives its name, its 1-based start and, where needed, its width; a constant without a
// width takes the length of its literal. Fields must follow each other without gap or overlap:
// "REMESSA" starts at 3 and has 7 characters, so the next field starts at 10, and the
// six-character date at 85 is followed by 91.
inline constexpr auto Header = MakeRecord("Header Unibanco", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "0"),
    RecordField::constant("OPERACAO", 2, "1"),
    RecordField::constant("LITERAL_REMESSA", 3, "REMESSA"),
    RecordField::constant("SERVICO", 10, "08"),
    RecordField::constant("LITERAL_SERVICO", 12, "CONTAS A PAGAR"),
    RecordField::num("AGENCIA", 26, 4),
    RecordField::num("CONTA", 30, 6),
    RecordField::textAsIs("DIGITO_CONTA", 36, 1),
    RecordField::text("NOME_EMPRESA", 37, 30),
    RecordField::constant("BANCO", 67, 18, "409UNIBANCO"),
    RecordField::date("DATA_GRAVACAO", 85, DateForm::DDMMYY),
    RecordField::blank("BRANCOS_91", 91, 224),
    RecordField::num("SEQUENCIAL", 315, 6),
});

// The detail "2": what every form shares; each form redraws the stretches
// FAVORECIDO_13, COMPLEMENTO_125, COMPLEMENTO_237, BRANCOS_261 and
// COMPLEMENTO_281.
inline constexpr auto Detalhe = MakeRecord("Detalhe Unibanco", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "2"),
    RecordField::num("AGENCIA", 2, 4),
    RecordField::num("CONTA", 6, 6),
    RecordField::textAsIs("DIGITO_CONTA", 12, 1),
    RecordField::blank("FAVORECIDO_13", 13, 38),
    RecordField::constant("FIXO_51", 51, "40"),
    RecordField::num("TIPO_OPERACAO", 53, 1),
    RecordField::num("FINALIDADE", 54, 1),
    RecordField::amount("VALOR", 55, 13),
    RecordField::num("CHAVE_ITEM", 68, 15),
    RecordField::date("DATA_GRAVACAO", 83, DateForm::DDMMYY),
    RecordField::date("DATA_PAGAMENTO", 89, DateForm::DDMMYY),
    RecordField::text("NOME", 95, 30),
    RecordField::blank("COMPLEMENTO_125", 125, 110),
    RecordField::constant("FIXO_235", 235, "14"),
    RecordField::blank("COMPLEMENTO_237", 237, 11),
    RecordField::zeros("ZEROS_248", 248, 11),
    RecordField::constant("FIXO_259", 259, "01"),
    RecordField::blank("BRANCOS_261", 261, 2),
    RecordField::num("CONTROLE", 263, 18),
    RecordField::blank("COMPLEMENTO_281", 281, 34),
    RecordField::num("SEQUENCIAL", 315, 6),
});

// Forms 01 and 02: "0" in position 261.
inline constexpr auto DetalheCredito = Detalhe.replace(
    "BRANCOS_261", {RecordField::constant("FIXO_261", 261, "0"), RecordField::blank("BRANCOS_262", 262, 1)});

// A replacement has to cover exactly the stretch it removes. Here 13 to 50 is 17 + 3 + 4 + 4 + 10
// = 38 positions, the width of FAVORECIDO_13. The postal code is split in two: its last three
// digits stand at 30 and its first five at 172, repeated at 307.
inline constexpr auto Detalhe01 = DetalheCredito.renamed("Detalhe Unibanco 01")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 17), RecordField::textAsIs("SUFIXO_CEP", 30, 3),
                               RecordField::num("BANCO_FAVORECIDO", 33, 4), RecordField::num("AGENCIA_FAVORECIDO", 37, 4),
                               RecordField::num("CONTA_FAVORECIDO", 41, 10)})
    .replace("COMPLEMENTO_125", {RecordField::text("ENDERECO", 125, 30), RecordField::text("CIDADE", 155, 15),
                                 RecordField::text("UF", 170, 2), RecordField::num("CEP", 172, 5),
                                 RecordField::blank("BRANCOS_177", 177, 20), RecordField::text("NOME_BANCO", 197, 20),
                                 RecordField::zeros("ZEROS_217", 217, 3), RecordField::text("NUMERO_DOCUMENTO", 220, 15)})
    .replace("COMPLEMENTO_281", {RecordField::num("TIPO_FAVORECIDO", 281, 2), RecordField::num("INSCRICAO_FAVORECIDO", 283, 14),
                                 RecordField::blank("BRANCOS_297", 297, 10), RecordField::num("CEP_2", 307, 5),
                                 RecordField::blank("BRANCOS_312", 312, 1), RecordField::text("DIGITO_AGENCIA_FAVORECIDO", 313, 1),
                                 RecordField::text("DIGITO_CONTA_FAVORECIDO", 314, 1)});

// Carries no address, so 13 to 32 and 125 to 219 stay blank. Position 313, which holds the
// agency's check digit in form 01, is blank here, and 307 to 311 take a five-character purpose
// code instead of the postal code.
inline constexpr auto Detalhe02 = DetalheCredito.renamed("Detalhe Unibanco 02")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 20), RecordField::num("BANCO_FAVORECIDO", 33, 4),
                               RecordField::num("AGENCIA_FAVORECIDO", 37, 4), RecordField::num("CONTA_FAVORECIDO", 41, 10)})
    .replace("COMPLEMENTO_125", {RecordField::blank("BRANCOS_125", 125, 95), RecordField::text("NUMERO_DOCUMENTO", 220, 15)})
    .replace("COMPLEMENTO_281", {RecordField::num("TIPO_FAVORECIDO", 281, 2), RecordField::num("INSCRICAO_FAVORECIDO", 283, 14),
                                 RecordField::blank("BRANCOS_297", 297, 10), RecordField::textAsIs("FINALIDADE_DOC", 307, 5),
                                 RecordField::blank("BRANCOS_312", 312, 2), RecordField::text("DIGITO_CONTA_FAVORECIDO", 314, 1)});

// Built on Detalhe and not on DetalheCredito, so positions 261 and 262 stay blank. The item key
// appears twice, at 68 and again in twenty positions at 281.
inline constexpr auto Detalhe03 = Detalhe.renamed("Detalhe Unibanco 03")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 20), RecordField::num("BANCO_FAVORECIDO", 33, 4),
                               RecordField::num("AGENCIA_FAVORECIDO", 37, 4), RecordField::num("CONTA_FAVORECIDO", 41, 10)})
    .replace("COMPLEMENTO_125", {RecordField::blank("BRANCOS_125", 125, 95), RecordField::num("NUMERO_OC", 220, 15)})
    .replace("COMPLEMENTO_237", {RecordField::num("CODIGO_OC", 237, 5), RecordField::date("VENCIMENTO", 242, DateForm::DDMMYY)})
    .replace("COMPLEMENTO_281", {RecordField::num("CHAVE_ITEM_20", 281, 20), RecordField::blank("BRANCOS_301", 301, 13),
                                 RecordField::text("DIGITO_CONTA_FAVORECIDO", 314, 1)});

// The payee's account is fixed zeros, and DadosFavorecido puts the same ten zeros into the control
// value. There are no account check digits either: 297 to 314 is blank.
inline constexpr auto Detalhe04 = Detalhe.renamed("Detalhe Unibanco 04")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 17), RecordField::textAsIs("SUFIXO_CEP", 30, 3),
                               RecordField::num("BANCO_FAVORECIDO", 33, 4), RecordField::num("AGENCIA_FAVORECIDO", 37, 4),
                               RecordField::zeros("ZEROS_41", 41, 10)})
    .replace("COMPLEMENTO_125", {RecordField::text("ENDERECO", 125, 30), RecordField::text("CIDADE", 155, 15),
                                 RecordField::text("UF", 170, 2), RecordField::num("CEP", 172, 5),
                                 RecordField::blank("BRANCOS_177", 177, 43), RecordField::text("NUMERO_DOCUMENTO", 220, 15)})
    .replace("COMPLEMENTO_281", {RecordField::num("TIPO_FAVORECIDO", 281, 2), RecordField::num("INSCRICAO_FAVORECIDO", 283, 14),
                                 RecordField::blank("BRANCOS_297", 297, 18)});

// Tributes (forms 05, 06, 07): the taxpayer in positions 68-124.
inline constexpr auto DetalheTributo = Detalhe.replace(
    "CHAVE_ITEM", {RecordField::num("TIPO_CONTRIBUINTE", 68, 1), RecordField::num("INSCRICAO_CONTRIBUINTE", 69, 14)});

// Shared by forms 05 and 06. Its widths add up to 4 + 8 + 13 + 13 + 13 + 59 = 110, the whole of
// COMPLEMENTO_125, so a change to one field must be made up in the closing blank and affects both
// forms.
inline constexpr RecordField ValoresTributo[] = {
    RecordField::text("CODIGO_RECEITA", 125, 4), RecordField::num("PERIODO", 129, 8),   RecordField::amount("VALOR_2", 137, 13),
    RecordField::amount("MULTA", 150, 13),        RecordField::amount("MORA", 163, 13), RecordField::blank("BRANCOS_176", 176, 59),
};

// Positions 33 to 50 hold the gross revenue (13) and the percentage (5) instead of a payee's
// account. The taxpayer fields have taken over the place of CHAVE_ITEM, so the item key moves to
// the eleven positions at 248.
inline constexpr auto Detalhe05 = DetalheTributo.renamed("Detalhe Unibanco 05")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 20), RecordField::amount("RECEITA_BRUTA", 33, 13),
                               RecordField::num("PERCENTUAL", 46, 5)})
    .replace("COMPLEMENTO_125", ValoresTributo)
    .replace("COMPLEMENTO_237", {RecordField::constant("FIXO_237", 237, "1"), RecordField::blank("BRANCOS_238", 238, 10)})
    .with("ZEROS_248", RecordField::num("CHAVE_ITEM_11", 248, 11));

// The 17-digit reference takes 33 to 49 and position 50 is blank; DadosFavorecido mirrors this
// with the reference followed by one "0". The due date is written in eight characters, YYYYMMDD,
// unlike the six-character dates of the other details.
inline constexpr auto Detalhe06 = DetalheTributo.renamed("Detalhe Unibanco 06")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 20), RecordField::num("REFERENCIA", 33, 17),
                               RecordField::blank("BRANCOS_50", 50, 1)})
    .replace("COMPLEMENTO_125", ValoresTributo)
    .replace("COMPLEMENTO_237", {RecordField::constant("FIXO_237", 237, "1"), RecordField::blank("BRANCOS_238", 238, 2),
                                 RecordField::date("VENCIMENTO", 240, DateForm::YYYYMMDD)})
    .with("ZEROS_248", RecordField::num("CHAVE_ITEM_11", 248, 11));

// PERIODO is six digits here against eight in forms 05 and 06, so the amounts after it start two
// positions earlier, at 135. FAVORECIDO_13 is not replaced and stays blank.
inline constexpr auto Detalhe07 = DetalheTributo.renamed("Detalhe Unibanco 07")
    .replace("COMPLEMENTO_125", {RecordField::text("CODIGO_RECEITA", 125, 4), RecordField::num("PERIODO", 129, 6),
                                 RecordField::amount("VALOR_BRUTO", 135, 13), RecordField::amount("DEDUCOES", 148, 13),
                                 RecordField::amount("ACRESCIMOS", 161, 13), RecordField::blank("BRANCOS_174", 174, 61)})
    .replace("COMPLEMENTO_237", {RecordField::constant("FIXO_237", 237, "2"), RecordField::blank("BRANCOS_238", 238, 10)})
    .with("ZEROS_248", RecordField::num("CHAVE_ITEM_11", 248, 11));

// Positions 125 to 168 are the 44 digits of the boleto bar code in their standard order: bank 3,
// currency 1, check digit 1, due-date factor 4, amount 10 and free field 25. The payee's agency
// and account stand at 281 and 286, outside the stretch that feeds the control value.
inline constexpr auto Detalhe31 = Detalhe.renamed("Detalhe Unibanco 31")
    .replace("FAVORECIDO_13", {RecordField::blank("BRANCOS_13", 13, 20), RecordField::num("BANCO_FAVORECIDO", 33, 4),
                               RecordField::blank("BRANCOS_37", 37, 14)})
    .replace("COMPLEMENTO_125", {RecordField::num("BARRAS_BANCO", 125, 3), RecordField::constant("BARRAS_MOEDA", 128, "9"),
                                 RecordField::num("BARRAS_DIGITO", 129, 1), RecordField::num("BARRAS_FATOR", 130, 4),
                                 RecordField::amount("BARRAS_VALOR", 134, 10), RecordField::text("BARRAS_CAMPO_LIVRE", 144, 25).mustFit(),
                                 RecordField::blank("BRANCOS_169", 169, 28), RecordField::textAsIs("NOSSO_NUMERO", 197, 20),
                                 RecordField::blank("BRANCOS_217", 217, 3), RecordField::text("NUMERO_DOCUMENTO", 220, 15)})
    .replace("COMPLEMENTO_237", {RecordField::blank("BRANCOS_237", 237, 5), RecordField::date("VENCIMENTO", 242, DateForm::DDMMYY)})
    .replace("COMPLEMENTO_281", {RecordField::num("AGENCIA_FAVORECIDO", 281, 5), RecordField::num("CONTA_FAVORECIDO", 286, 15),
                                 RecordField::blank("BRANCOS_301", 301, 14)});

// The detail "1": a title of Unibanco's own collection.
inline constexpr auto Detalhe30 = MakeRecord("Detalhe Unibanco 30", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "1"),
    RecordField::num("AGENCIA", 2, 4),
    RecordField::num("CONTA", 6, 6),
    RecordField::textAsIs("DIGITO_CONTA", 12, 1),
    RecordField::num("AGENCIA_2", 13, 4),
    RecordField::num("CONTA_2", 17, 6),
    RecordField::textAsIs("DIGITO_CONTA_2", 23, 1),
    RecordField::num("AGENCIA_3", 24, 4),
    RecordField::num("CONTA_3", 28, 6),
    RecordField::textAsIs("DIGITO_CONTA_3", 34, 1),
    RecordField::constant("FIXO_35", 35, "01"),
    RecordField::blank("BRANCOS_37", 37, 7),
    RecordField::num("CHAVE_ITEM", 44, 25),
    RecordField::constant("FIXO_69", 69, "1401"),
    RecordField::num("NOSSO_NUMERO", 73, 11),
    RecordField::date("DATA_PAGAMENTO", 84, DateForm::DDMMYY),
    RecordField::amount("VALOR_DOCUMENTO", 90, 13),
    RecordField::amount("MORA", 103, 13),
    RecordField::zeros("ZEROS_116", 116, 13),
    RecordField::amount("DEDUCOES", 129, 13),
    RecordField::amount("VALOR", 142, 13),
    RecordField::amount("ACRESCIMOS", 155, 13),
    RecordField::blank("BRANCOS_168", 168, 147),
    RecordField::num("SEQUENCIAL", 315, 6),
});

// QTDE_PAGAMENTOS counts the items alone, while QTDE_REGISTROS also counts the header and this
// trailer. With three items they are 3 and 5.
inline constexpr auto Trailer = MakeRecord("Trailer Unibanco", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "9"),
    RecordField::num("QTDE_PAGAMENTOS", 2, 6),
    RecordField::amount("VALOR_TOTAL", 8, 13),
    RecordField::num("QTDE_REGISTROS", 21, 6),
    RecordField::blank("BRANCOS_27", 27, 288),
    RecordField::num("SEQUENCIAL", 315, 6),
});

} // namespace Unibanco

// Z(n) of the first n characters.
QString Zeros(const QString &texto, int n)
{
    // Cuts first and pads afterwards, so the result has exactly n characters: with n = 4, "12"
    // gives "0012", "12345" gives "1234" and an empty text gives "0000". Digits are lost at the
    // right end, and characters other than digits are not removed.
    return texto.left(n).rightJustified(n, u'0');
}

// The forms escreve has a record for. A new form needs an entry here, a table, a case in
// TabelaDetalhe and in DadosFavorecido, and its own branch in Detalhe2.
bool FormaConhecida(const QString &m)
{
    // Form 30 is listed although TabelaDetalhe has no case for it, because escreve sends it to
    // Detalhe30 before a table is looked up.
    return ModalidadeEm(m, {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"30", u"31"});
}

// A lone "." counts as not filled in, as do an empty text and one made of spaces.
bool VazioOuPonto(const RegistroDados &item, const char16_t *coluna)
{
    const QString texto = Coluna(item, coluna).trimmed();
    return texto.isEmpty() || texto == u"."_qs;
}

// The payee's account of form 01: a two-character check digit takes the last
// of the ten positions.
QString ContaFavorecido01(const RegistroDados &item)
{
    // With account "12345" and digit "7" the result is "0000012345". With digit "12" it is
    // "000012345" followed by "1", and Detalhe2 then writes the "2" in position 314. Both places
    // test the trimmed length against 2 and must keep doing so together, or a digit would be lost
    // or written twice.
    const QString digito = Coluna(item, u"DIGITO_CONTA_CORRENTE");
    if (digito.trimmed().size() < 2)
        return Zeros(Coluna(item, u"CONTA_CORRENTE"), 10);
    return Zeros(Coluna(item, u"CONTA_CORRENTE"), 9) + Zeros(digito, 1);
}

// The payee's part of the control value, by payment form.
QString DadosFavorecido(const QString &m, const RegistroDados &item)
{
    // The result is meant to have 18 digits, in the order of positions 33 to 50 of the record:
    // bank 4, agency 4, account 10. Bank "409" with agency "123" starts it as "04090123".
    const QString bancoAgencia =
        Zeros(Coluna(item, u"CODIGO_BANCO_FORNECEDOR"), 4) + Zeros(Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR"), 4);
    if (m == u"01"_qs)
        return bancoAgencia + ContaFavorecido01(item);
    if (ModalidadeEm(m, {u"02", u"03"}))
        return bancoAgencia + Zeros(Coluna(item, u"CONTA_CORRENTE"), 10);
    if (m == u"04"_qs)
        return bancoAgencia + QString(10, u'0');
    // Seventeen digits of reference and a "0" for the blank position 50 keep the length at 18.
    if (m == u"06"_qs)
        return Zeros(Coluna(item, u"NUMERO_REFERENCIA_TRIBUTO"), 17) + u"0"_qs;
    // Form 31 writes only the bank in positions 33 to 36, so the agency and account part is zeros
    // even when the item has them. rightJustified pads but does not cut: "341" gives "0341", and a
    // code longer than four characters would lengthen the result.
    if (m == u"31"_qs)
        return Coluna(item, u"CODIGO_BANCO_FORNECEDOR").rightJustified(4, u'0') + QString(14, u'0');
    // Forms 05 and 07 (tributes without a payee's account).
    return QString(18, u'0');
}

// The amount in cents, without a separator: 1500.00 with n = 13 gives "0000000150000". It pads but
// does not cut, so a larger amount comes out longer than n.
QString Cents(Currency valor, int n)
{
    return QString::number(valor.toCents()).rightJustified(n, u'0');
}

// The company's account in positions 2-12 (and again in 13-34 of form 30).
void ContaEmpresa(FixedRecord &r, const RegistroDados &parametro, const char *agencia = "AGENCIA",
                  const char *conta = "CONTA", const char *digito = "DIGITO_CONTA")
{
    r.set(agencia, Zeros(Coluna(parametro, u"CODIGO_AGENCIA"), 4));
    r.set(conta, Zeros(Coluna(parametro, u"NUMERO_CONTA"), 6));
    r.set(digito, Zeros(Coluna(parametro, u"DIGITO_CONTA"), 1));
}

// Writes the type "1" record, which has no control value, payee name or bar code: the title is
// identified by NOSSO_NUMERO. The function shares its name with the layout table, so the table has
// to be written with the Unibanco qualifier.
QString Detalhe30(const DadosRemessa &d, const RegistroDados &item, const AjusteTitulo &aj, int sequencial)
{
    FixedRecord r(Unibanco::Detalhe30);
    ContaEmpresa(r, d.parametro);
    ContaEmpresa(r, d.parametro, "AGENCIA_2", "CONTA_2", "DIGITO_CONTA_2");
    ContaEmpresa(r, d.parametro, "AGENCIA_3", "CONTA_3", "DIGITO_CONTA_3");
    r.set("CHAVE_ITEM", Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed());
    r.set("NOSSO_NUMERO", Coluna(item, u"NOSSO_NUMERO").left(11));
    r.set("DATA_PAGAMENTO", d.pagamento.data(u"DATA_PAGAMENTO"_qs));
    // Four amounts of the title travel separately: the document's own value, then the discounts,
    // the amount to pay and the charges that ajuste worked out for the payment date.
    r.set("VALOR_DOCUMENTO", item.valor(u"VALOR_DOCUMENTO"_qs));
    r.set("MORA", item.valor(u"VALOR_MORA"_qs));
    r.set("DEDUCOES", aj.descontos);
    r.set("VALOR", aj.valorNominal);
    r.set("ACRESCIMOS", aj.encargos);
    r.set("SEQUENCIAL", sequencial);
    return r.toLine();
}

// The payee's address and document of forms 01 and 04.
void EnderecoFavorecido(FixedRecord &r, const RegistroDados &item)
{
    // An eight-digit code is split between two distant fields: "12345678" puts "12345" in CEP and
    // "678" in SUFIXO_CEP.
    const QString cep = FormataNumero8Digitos(Coluna(item, u"CEP_FORNECEDOR"));
    r.set("SUFIXO_CEP", cep.mid(5, 3));
    r.set("ENDERECO", Coluna(item, u"ENDERECO_FORNECEDOR"));
    r.set("CIDADE", Coluna(item, u"CIDADE_FORNECEDOR"));
    r.set("UF", Coluna(item, u"UF_FORNECEDOR"));
    r.set("CEP", cep.left(5));
}

void DocumentoFavorecido(FixedRecord &r, const RegistroDados &item)
{
    // Only the exact value "F" gives "01"; an empty or other value gives "02".
    r.set("TIPO_FAVORECIDO", Coluna(item, u"TIPO_PESSOA_FAVORECIDO") == u"F"_qs ? u"01"_qs : u"02"_qs);
    r.set("INSCRICAO_FAVORECIDO", ExtraiNumeros(Coluna(item, u"CNPJ_FAVORECIDO")).left(14));
}

// Fills the bank and the agency but not the account, because the account differs by form: 01 may
// merge a check digit into it, 02 and 03 take it as it is, and 04 has fixed zeros.
void ContaFavorecido(FixedRecord &r, const RegistroDados &item)
{
    r.set("BANCO_FAVORECIDO", Zeros(Coluna(item, u"CODIGO_BANCO_FORNECEDOR"), 4));
    r.set("AGENCIA_FAVORECIDO", Zeros(Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR"), 4));
}

// The payee's account check digit of position 314.
QString DigitoConta(const RegistroDados &item)
{
    return Coluna(item, u"DIGITO_CONTA_CORRENTE").left(1);
}

// The taxpayer of forms 05, 06 and 07 (positions 69-136).
void Contribuinte(FixedRecord &r, const RegistroDados &item, int periodo)
{
    r.set("INSCRICAO_CONTRIBUINTE", ExtraiNumeros(Coluna(item, u"ID_CONTRIBUINTE")).left(14));
    r.set("NOME", Coluna(item, u"NOME_CONTRIBUINTE"));
    r.set("CODIGO_RECEITA", Coluna(item, u"CODIGO_RECEITA_TRIBUTO").left(4));
    r.set("PERIODO", Coluna(item, u"EXERCICIO").left(periodo));
    r.set("CHAVE_ITEM_11", Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed().left(11));
}

// Maps a form to its table. The layouts are static, so the returned reference stays valid after
// the call and the tables are set up only once.
const RecordLayout &TabelaDetalhe(const QString &m)
{
    static const RecordLayout d01 = Unibanco::Detalhe01, d02 = Unibanco::Detalhe02, d03 = Unibanco::Detalhe03,
                              d04 = Unibanco::Detalhe04, d05 = Unibanco::Detalhe05, d06 = Unibanco::Detalhe06,
                              d07 = Unibanco::Detalhe07, d31 = Unibanco::Detalhe31;
    if (m == u"01"_qs)
        return d01;
    if (m == u"02"_qs)
        return d02;
    if (m == u"03"_qs)
        return d03;
    if (m == u"04"_qs)
        return d04;
    if (m == u"05"_qs)
        return d05;
    if (m == u"06"_qs)
        return d06;
    if (m == u"07"_qs)
        return d07;
    // Form 31, and also whatever matches no case above. Detalhe2 ends in the same fallback, so the
    // table and the fields set on it stay in step.
    return d31;
}

// Sets the fields common to the type "2" forms first, then those of the form's own table. The
// conditions below must select the same form as TabelaDetalhe, since most names in a branch exist
// only in certain tables.
QString Detalhe2(const DadosRemessa &d, const RegistroDados &item, const AjusteTitulo &aj, int sequencial)
{
    const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
    FixedRecord r(TabelaDetalhe(m));
    ContaEmpresa(r, d.parametro);
    // One digit serves both as position 53 and as the multiplier of the control value, so both
    // must come from this variable. An empty column gives "0".
    const QString tipoOperacao = Zeros(Coluna(item, u"CODIGO_COMPENSACAO"), 1);
    r.set("TIPO_OPERACAO", tipoOperacao);
    r.set("FINALIDADE", m == u"03"_qs ? u"0"_qs : Zeros(Coluna(item, u"FINALIDADE_DOC"), 1));
    r.set("VALOR", aj.valorNominal);
    r.set("DATA_GRAVACAO", d.agora);
    r.set("DATA_PAGAMENTO", d.pagamento.data(u"DATA_PAGAMENTO"_qs));
    // Uses the same nominal value as VALOR, in the same 13 digits. ValorControleUnibanco throws
    // EConvertError if a part is not purely digits, for instance an agency typed with a hyphen,
    // and the exception leaves through escreve after earlier lines have already gone to saida.
    r.set("CONTROLE", ValorControleUnibanco(DadosFavorecido(m, item), Cents(aj.valorNominal, 13), tipoOperacao));
    r.set("SEQUENCIAL", sequencial);
    const QString chave = Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed();
    const QString numeroTitulo = Coluna(item, u"NUMERO_TITULO");
    // The tribute tables have no CHAVE_ITEM, and their NOME is the taxpayer's; Contribuinte sets
    // its own versions of both.
    if (!ModalidadeEm(m, {u"05", u"06", u"07"})) {
        r.set("CHAVE_ITEM", chave);
        r.set("NOME", Coluna(item, u"RAZAO_SOCIAL_FAVORECIDO"));
    }
    if (m == u"01"_qs) {
        EnderecoFavorecido(r, item);
        ContaFavorecido(r, item);
        r.set("CONTA_FAVORECIDO", ContaFavorecido01(item));
        r.set("NOME_BANCO", u"AGENCIA "_qs + Coluna(item, u"NOME_BANCO_FORNECEDOR"));
        r.set("NUMERO_DOCUMENTO", numeroTitulo);
        DocumentoFavorecido(r, item);
        r.set("CEP_2", FormataNumero8Digitos(Coluna(item, u"CEP_FORNECEDOR")).left(5));
        r.set("DIGITO_AGENCIA_FAVORECIDO", Coluna(item, u"DIGITO_AGENCIA_FORNECEDOR").left(1));
        const QString digito = Coluna(item, u"DIGITO_CONTA_CORRENTE");
        // The second half of the rule in ContaFavorecido01: the first of two check characters is
        // already in the account's last position, so only the second goes here.
        r.set("DIGITO_CONTA_FAVORECIDO", digito.trimmed().size() < 2 ? digito.left(1) : digito.mid(1, 1));
    } else if (m == u"02"_qs) {
        ContaFavorecido(r, item);
        r.set("CONTA_FAVORECIDO", Zeros(Coluna(item, u"CONTA_CORRENTE"), 10));
        r.set("NUMERO_DOCUMENTO", numeroTitulo);
        DocumentoFavorecido(r, item);
        static const QHash<QString, QString> finalidades = {
            {u"1"_qs, u"00610"_qs}, {u"2"_qs, u"00636"_qs}, {u"3"_qs, u"00617"_qs}, {u"4"_qs, u"00606"_qs}};
        // Purpose "1" becomes "00610" here, while FINALIDADE above keeps the first character, "1".
        // A purpose outside the four keys gives an empty text.
        r.set("FINALIDADE_DOC", finalidades.value(Coluna(item, u"FINALIDADE_DOC")));
        r.set("DIGITO_CONTA_FAVORECIDO", DigitoConta(item));
    } else if (m == u"03"_qs) {
        ContaFavorecido(r, item);
        r.set("CONTA_FAVORECIDO", Zeros(Coluna(item, u"CONTA_CORRENTE"), 10));
        // Keeps the digits only, at most the first fifteen: "12.345-6" gives 123456. validaItem
        // asks for this column in form 03 on items of type "D".
        r.set("NUMERO_OC", ExtraiNumeros(Coluna(item, u"NUMERO_TITULO_BANCO")).left(15));
        // toInt ignores leading zeros, so "0409" and "409" both select 77445; an empty or
        // non-numeric bank counts as 0 and selects 77500.
        r.set("CODIGO_OC", Coluna(item, u"CODIGO_BANCO_FORNECEDOR").trimmed().toInt() == 409 ? 77445 : 77500);
        r.set("VENCIMENTO", item.data(u"DATA_VENCIMENTO_ORIGINAL"_qs));
        r.set("CHAVE_ITEM_20", Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").left(20));
        r.set("DIGITO_CONTA_FAVORECIDO", DigitoConta(item));
    } else if (m == u"04"_qs) {
        EnderecoFavorecido(r, item);
        ContaFavorecido(r, item);
        r.set("NUMERO_DOCUMENTO", numeroTitulo);
        DocumentoFavorecido(r, item);
    } else if (m == u"05"_qs) {
        const Currency receita = item.valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs);
        r.set("TIPO_CONTRIBUINTE", 2);
        r.set("RECEITA_BRUTA", receita);
        // The share of the revenue in hundredths of a percent, without a separator: 150.00 on
        // 10000.00 is 0.015 × 10000 = "150", that is 1.50%. The revenue is the divisor, which is
        // why validaItem reports one that is zero or negative. Format 'f' with no decimals keeps
        // an exponent out of the numeric field.
        r.set("PERCENTUAL", QString::number(std::nearbyint(aj.valorNominal / receita * 10000), 'f', 0));
        Contribuinte(r, item, 8);
        r.set("VALOR_2", aj.valorNominal);
        r.set("MULTA", item.valor(u"MULTA"_qs));
        r.set("MORA", item.valor(u"VALOR_MORA"_qs));
    } else if (m == u"06"_qs) {
        const QString tipo = Coluna(item, u"TIPO_CONTRIBUINTE");
        r.set("REFERENCIA", Zeros(Coluna(item, u"NUMERO_REFERENCIA_TRIBUTO"), 17));
        // The item's codes are the reverse of the record's: "1" is written as 2 and "2" as 1, and
        // other values as 0.
        r.set("TIPO_CONTRIBUINTE", tipo == u"1"_qs ? 2 : tipo == u"2"_qs ? 1 : 0);
        Contribuinte(r, item, 8);
        r.set("VALOR_2", aj.valorNominal);
        r.set("MULTA", item.valor(u"MULTA"_qs));
        r.set("MORA", item.valor(u"VALOR_MORA"_qs));
        r.set("VENCIMENTO", item.data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    } else if (m == u"07"_qs) {
        r.set("TIPO_CONTRIBUINTE", Zeros(Coluna(item, u"TIPO_DOCUMENTO"), 1));
        Contribuinte(r, item, 6);
        r.set("VALOR_BRUTO", item.valor(u"VALOR_BRUTO"_qs));
        r.set("DEDUCOES", aj.descontos);
        r.set("ACRESCIMOS", aj.encargos);
    } else {
        r.set("BANCO_FAVORECIDO", Coluna(item, u"CODIGO_BANCO_FORNECEDOR"));
        r.set("BARRAS_BANCO", Coluna(item, u"CODIGO_BANCO_FORNECEDOR"));
        r.set("BARRAS_DIGITO", Zeros(Coluna(item, u"DIGITO_CODIGO_BARRA"), 1));
        r.set("BARRAS_FATOR", Coluna(item, u"FATOR_VENCIMENTO"));
        // The bar code carries the document's own value, while VALOR carries the amount to pay;
        // the two differ when ajuste applies discounts or charges. This field has ten digits
        // against thirteen in VALOR.
        r.set("BARRAS_VALOR", item.valor(u"VALOR_DOCUMENTO"_qs));
        r.set("BARRAS_CAMPO_LIVRE", Coluna(item, u"CAMPO_LIVRE"));
        r.set("NOSSO_NUMERO", Coluna(item, u"NOSSO_NUMERO").left(20));
        r.set("NUMERO_DOCUMENTO", numeroTitulo);
        r.set("VENCIMENTO", item.data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
        r.set("AGENCIA_FAVORECIDO", Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR").left(5));
        r.set("CONTA_FAVORECIDO", Coluna(item, u"CONTA_CORRENTE").left(15));
    }
    return r.toLine();
}

// Unibanco's generator empties the findings log before it validates. The log
// keeps each run's findings under the run's own key, so this run starts with
// none of its own and another user's rows are left alone.
class GeraPagamentoEletronicoUnibanco final : public GeradorSemLotes
{
public:
    QString nome() const override { return u"Unibanco"_qs; }
    bool validaDocumentos() const override { return true; }

    // Collects the findings and does not stop at the first, so one item can return several. The
    // checks by bank, clearing house and bar code apply only to items of TIPO "D"; the revenue and
    // known-form checks at the end apply whatever the type.
    QStringList validaItem(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
        if (Coluna(item, u"TIPO") == u"D"_qs) {
            const QString descricao = Coluna(item, u"DESCRICAO_MODALIDADE");
            const QString texto409 = u"Para esta modalidade "_qs + descricao + u" o banco do favorecido deve ser 409-Unibanco!"_qs;
            // Compared as a number, so "0409" passes as well as "409"; an empty or non-numeric
            // code becomes 0 and fails.
            const bool banco409 = Coluna(item, u"CODIGO_BANCO_FORNECEDOR").trimmed().toInt() == 409;
            const auto informe = [](const QString &campo) {
                return u"É necessário informar o \""_qs + campo + u"\" na modalidade de pagamento!"_qs;
            };
            if (m == u"02"_qs && !banco409)
                achados << texto409;
            // The same column gives the operation type in Detalhe2, so for form 02 the 5 or 7
            // accepted here also becomes the control value's multiplier.
            const int camara = Coluna(item, u"CODIGO_COMPENSACAO").trimmed().toInt();
            if (m == u"02"_qs && camara != 5 && camara != 7)
                achados << u"Para esta modalidade "_qs + descricao
                               + u" deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!"_qs;
            if (m == u"03"_qs && !banco409)
                achados << texto409;
            if (m == u"03"_qs && VazioOuPonto(item, u"NUMERO_TITULO_BANCO"))
                achados << u"É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!"_qs;
            if (m == u"04"_qs && !banco409)
                achados << texto409;
            if (ModalidadeEm(m, {u"30", u"31"}) && VazioOuPonto(item, u"NOSSO_NUMERO"))
                achados << informe(u"Nosso Número"_qs);
            if (m == u"30"_qs && Coluna(item, u"CAMPO_LIVRE").isEmpty())
                achados << u"É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"_qs;
            if (m == u"30"_qs && Coluna(item, u"CAMPO_LIVRE").startsWith(u'5'))
                achados << u"Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma cobrança sem registro!"_qs;
            if (m == u"31"_qs) {
                if (Vazio(item, u"CODIGO_BANCO_FORNECEDOR"))
                    achados << informe(u"Código Banco Favorecido"_qs);
                if (Vazio(item, u"DIGITO_CODIGO_BARRA"))
                    achados << informe(u"Dígito do Código de Barra"_qs);
                if (Vazio(item, u"FATOR_VENCIMENTO"))
                    achados << informe(u"Fator de Vencimento"_qs);
                if (Vazio(item, u"CAMPO_LIVRE"))
                    achados << informe(u"Campo Livre"_qs);
                if (Vazio(item, u"VALOR_DOCUMENTO"))
                    achados << informe(u"Valor Documento"_qs);
            }
        }
        // The percentage of a form 05 tribute is worked out of the revenue.
        if (m == u"05"_qs && item.valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs) <= Currency())
            achados << u"É necessário informar o \"Valor Receita Bruta Acumulada\" na modalidade de pagamento!"_qs;
        // A blank form passes this test without a finding, so this message is only about a form
        // that is filled in but not listed in FormaConhecida.
        if (!m.trimmed().isEmpty() && !FormaConhecida(m))
            achados << u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(m);
        return achados;
    }

    // Returns zero because escreve works out ValorTotalPagamento itself, from the adjusted value
    // of each item.
    Currency valorTotalPagamento(const std::vector<RegistroDados> &) const override { return {}; }

    // The header is record 1 and the trailer follows the last item, all
    // numbered in six positions; the trailer counts the payments in six.
    int maximoItens() const override
    {
        // With six digits the highest number is 999999. The trailer of n items is record n + 2, so
        // the sequence allows 999997 items, which is lower than the 999999 the payment counter
        // allows.
        return std::min(MaiorNumero(Unibanco::Trailer, "SEQUENCIAL") - 2, MaiorNumero(Unibanco::Trailer, "QTDE_PAGAMENTOS"));
    }

    // Numbers the records without a break: with three items the header is 1, the details 2 to 4
    // and the trailer 5. QtdeDetalhes counts these same five lines, header and trailer included,
    // while QtdeRegistrosControle ends at 2. ValorTotalGerado, QtdeRegistrosGerados and
    // itensEscritos are added to without being reset here, so they must arrive at zero.
    void escreve(const DadosRemessa &d, const SaidaLinha &saida, ContadoresRemessa &cont) const override
    {
        int sequencial = 1;
        FixedRecord h(Unibanco::Header);
        ContaEmpresa(h, d.parametro);
        h.set("NOME_EMPRESA", Coluna(d.parametro, u"RAZAO_SOCIAL_EMPRESA"));
        h.set("DATA_GRAVACAO", d.agora);
        h.set("SEQUENCIAL", sequencial);
        saida(h.toLine());
        cont.QtdeRegistrosControle = 1;
        cont.QtdeDetalhes = 1;

        const DateTime dataPagamento = d.pagamento.data(u"DATA_PAGAMENTO"_qs);
        const std::vector<RegistroDados> itens = d.itens.itens();
        // The planned total is complete before the first detail is written, whereas
        // ValorTotalGerado grows line by line. Both loops call ajuste with the same payment date
        // and the same d.agora, so the two totals rest on equal inputs.
        cont.ValorTotalPagamento = Currency();
        for (const RegistroDados &item : itens)
            cont.ValorTotalPagamento += ajuste(item, dataPagamento, d.agora).valorNominal;
        for (const RegistroDados &item : itens) {
            ++sequencial;
            ++cont.QtdeRegistrosGerados;
            const AjusteTitulo aj = ajuste(item, dataPagamento, d.agora);
            const bool cobranca = Coluna(item, u"MODALIDADE_PAGAMENTO") == u"30"_qs;
            saida(cobranca ? Detalhe30(d, item, aj, sequencial) : Detalhe2(d, item, aj, sequencial));
            cont.ValorTotalGerado += aj.valorNominal;
            ++cont.QtdeDetalhes;
            ++cont.itensEscritos;
        }
        ++sequencial;
        ++cont.QtdeDetalhes;
        ++cont.QtdeRegistrosControle;

        FixedRecord t(Unibanco::Trailer);
        t.set("QTDE_PAGAMENTOS", int(itens.size()));
        // Takes the sum of the lines actually written, not the planned total.
        t.set("VALOR_TOTAL", cont.ValorTotalGerado);
        t.set("QTDE_REGISTROS", sequencial);
        t.set("SEQUENCIAL", sequencial);
        saida(t.toLine());
    }

protected:
    // The number beside each value is the digit width of the field that is to hold it, so it must
    // change together with the tables. Thirteen digits in cents reach 99,999,999,999.99; the ten
    // of the bar code amount in form 31 reach only 99,999,999.99.
    QStringList valoresDoItem(const RegistroDados &item, const AjusteTitulo &aj) const override
    {
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        QStringList achados = AchadosValores({{u"do pagamento", aj.valorNominal, 13}});
        if (m == u"31"_qs)
            achados << AchadosValores({{u"do documento", item.valor(u"VALOR_DOCUMENTO"_qs), 10}});
        if (m == u"30"_qs)
            achados << AchadosValores({{u"do documento", item.valor(u"VALOR_DOCUMENTO"_qs), 13},
                                       {u"dos juros", item.valor(u"VALOR_MORA"_qs), 13},
                                       {u"dos descontos", aj.descontos, 13},
                                       {u"dos acréscimos", aj.encargos, 13}});
        if (ModalidadeEm(m, {u"05", u"06"}))
            achados << AchadosValores({{u"da multa", item.valor(u"MULTA"_qs), 13},
                                       {u"dos juros", item.valor(u"VALOR_MORA"_qs), 13},
                                       {u"da receita bruta", item.valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs), 13}});
        if (m == u"07"_qs)
            achados << AchadosValores({{u"bruto", item.valor(u"VALOR_BRUTO"_qs), 13},
                                       {u"dos descontos", aj.descontos, 13},
                                       {u"dos acréscimos", aj.encargos, 13}});
        return achados;
    }
};

} // namespace

// Bank 0409, agency 0123, account 0000456789 with 1500.00 and type 5: 40901230000456789 + 150000 =
// 40901230000606789, times 5 gives "204506150003033945".
QString ValorControleUnibanco(const QString &dadosFavorecido, const QString &valor, const QString &tipoOperacao)
{
    // (payee data + amount) × operation type: at most 19 digits, so 128 bits
    // hold it exactly.
    const auto numero = [](const QString &texto) {
        const QString t = texto.trimmed();
        // Rejects blanks, signs and separators, so the loop below can subtract '0' from each
        // character without checking it. The limit of 30 digits keeps a parsed number within 128
        // bits.
        if (t.isEmpty() || t.size() > 30 || ExtraiNumeros(t) != t)
            throw EConvertError(u"'%1' não é um número válido para o valor de controle!"_qs.arg(texto));
        unsigned __int128 n = 0;
        for (QChar c : t)
            n = n * 10 + unsigned(c.unicode() - u'0');
        return n;
    };
    unsigned __int128 resultado = (numero(dadosFavorecido) + numero(valor)) * numero(tipoOperacao);
    QString digitos;
    // A do loop, so that a result of zero still yields one "0"; an operation type of 0 therefore
    // ends as eighteen zeros.
    do {
        digitos.prepend(QChar(u'0' + int(resultado % 10)));
        resultado /= 10;
    } while (resultado != 0);
    // Fits the result to the 18 positions of CONTROLE. A 19-digit product loses its leading digit:
    // 1500000000000000000 becomes "500000000000000000". A shorter one is padded with zeros on the
    // left.
    return digitos.right(18).rightJustified(18, u'0');
}

// Returns one shared instance, created on the first call and kept until the program ends; callers
// do not own it. The class declares no data members, and the state of a run travels in the
// arguments of escreve.
const LeiauteRemessa &LeiauteUnibanco()
{
    static const GeraPagamentoEletronicoUnibanco leiaute;
    return leiaute;
}
