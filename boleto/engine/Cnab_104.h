/*
 * Describes, as compile-time tables, where each value stands in the lines of the bank's files: a
 * field has a name, a first column counted from 1, and a width or a fixed text. The 240-column
 * tables made with MakeRecord cover columns 1 to 240 without a gap, so a changed width means
 * moving the fields after it. Those made with MakeReadRecord list just the columns to be read and
 * skip the rest. The CNAB 400 tables take the ones in Cnab400 and swap fields by name, so they
 * depend on the family's field names. Counts and sequence numbers are fields to fill, not results.
 */
#pragma once

// Private to the engine: the record tables of Caixa Econômica Federal (104),
// CNAB 240 (one batch, segments P and Q; return segments T and U) and its
// CNAB 400 variant as edits of the family tables.

#include "boleto/engine/Cnab400.h"

namespace Caixa
{

// ---------------------------------------------------------------------------
// CNAB 240 remittance (one batch, number 0001)

inline constexpr auto HeaderArquivo = MakeRecord("Header de arquivo CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "0000"),
    RecordField::constant("TIPO_REGISTRO", 8, "0"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("TIPO_INSCRICAO", 18, 1),
    RecordField::num("CPF_CNPJ", 19, 14).keepLast(),
    RecordField::num("CODIGO_CEDENTE", 33, 16).keepLast(),
    RecordField::blank("BRANCOS_49", 49, 4),
    RecordField::num("AGENCIA", 53, 5).keepLast(),
    RecordField::num("DIGITO_AGENCIA", 58, 1).keepLast(),
    RecordField::num("CONTA", 59, 12).keepLast(),
    RecordField::num("DIGITO_CONTA", 71, 1).keepLast(),
    RecordField::num("DIGITO_AGENCIA_CONTA", 72, 1),
    RecordField::textAsIs("NOME_CEDENTE", 73, 30),
    RecordField::constant("NOME_BANCO", 103, 30, "CAIXA ECONOMICA FEDERAL"),
    RecordField::blank("BRANCOS_133", 133, 10),
    RecordField::constant("CODIGO_REMESSA", 143, "1"),
    RecordField::date("DATA_GERACAO", 144, DateForm::DDMMYYYY),
    RecordField::date("HORA_GERACAO", 152, DateForm::HHNNSS),
    RecordField::num("NUMERO_ARQUIVO", 158, 6).keepLast(),
    RecordField::constant("VERSAO_LAYOUT", 164, "030"),
    RecordField::zeros("DENSIDADE", 167, 5),
    RecordField::blank("RESERVADO_BANCO", 172, 20),
    RecordField::textAsIs("RESERVADO_EMPRESA", 192, 20),
    RecordField::blank("BRANCOS_212", 212, 29),
});

// Close to the file header, but not column for column. CPF_CNPJ takes 15 columns here against 14
// there, so CODIGO_CEDENTE starts at 34 instead of 33, and the fields up to NOME_CEDENTE sit one
// column further right. NUMERO_ARQUIVO is 8 wide here and 6 there, so positions can't be copied
// from one table to the other.
inline constexpr auto HeaderLote = MakeRecord("Header de lote CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "0001"),
    RecordField::constant("TIPO_REGISTRO", 8, "1"),
    RecordField::constant("OPERACAO", 9, "R"),
    RecordField::constant("SERVICO", 10, "01"),
    RecordField::constant("ZEROS_12", 12, "00"),
    RecordField::constant("VERSAO_LAYOUT", 14, "020"),
    RecordField::blank("BRANCOS_17", 17, 1),
    RecordField::num("TIPO_INSCRICAO", 18, 1),
    RecordField::num("CPF_CNPJ", 19, 15).keepLast(),
    RecordField::num("CODIGO_CEDENTE", 34, 16).keepLast(),
    RecordField::blank("BRANCOS_50", 50, 4),
    RecordField::num("AGENCIA", 54, 5).keepLast(),
    RecordField::num("DIGITO_AGENCIA", 59, 1).keepLast(),
    RecordField::num("CONTA", 60, 12).keepLast(),
    RecordField::num("DIGITO_CONTA", 72, 1).keepLast(),
    RecordField::num("DIGITO_AGENCIA_CONTA", 73, 1),
    RecordField::textAsIs("NOME_CEDENTE", 74, 30),
    RecordField::blank("MENSAGENS", 104, 80),
    RecordField::num("NUMERO_ARQUIVO", 184, 8).keepLast(),
    RecordField::date("DATA_GRAVACAO", 192, DateForm::DDMMYYYY),
    RecordField::blank("BRANCOS_200", 200, 41),
});

// Holds the terms of the title, while the payer goes in SegmentoQ, which repeats columns 1 to 17
// apart from the letter in 14. The fixed "111" fills 58 to 60, so CARTEIRA is not taken from the
// title. The day counts are narrow: DIAS_PROTESTO has room for 99 at most and DIAS_BAIXA for 999.
// They carry mustFit and not keepLast, since 120 days cut to the last two digits would read as 20,
// a plausible but different term.
inline constexpr auto SegmentoP = MakeRecord("Segmento P CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "0001"),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "P"),
    RecordField::blank("BRANCOS_15", 15, 1),
    RecordField::num("OCORRENCIA", 16, 2),
    RecordField::num("AGENCIA", 18, 5).keepLast(),
    RecordField::num("DIGITO_AGENCIA", 23, 1).keepLast(),
    RecordField::num("CONTA", 24, 12).keepLast(),
    RecordField::num("DIGITO_CONTA", 36, 1).keepLast(),
    RecordField::num("DIGITO_AGENCIA_CONTA", 37, 1),
    RecordField::blank("BRANCOS_38", 38, 9),
    RecordField::num("NOSSO_NUMERO", 47, 11).keepLast(),
    RecordField::constant("CARTEIRA", 58, "111"),
    RecordField::num("EMISSAO_DISTRIBUICAO", 61, 2),
    RecordField::textAsIs("NUMERO_DOCUMENTO", 63, 11),
    RecordField::blank("BRANCOS_74", 74, 4),
    RecordField::date("VENCIMENTO", 78, DateForm::DDMMYYYY),
    RecordField::amount("VALOR", 86, 15),
    RecordField::zeros("AGENCIA_COBRADORA", 101, 5),
    RecordField::blank("BRANCOS_106", 106, 1),
    RecordField::num("ESPECIE", 107, 2),
    RecordField::textAsIs("ACEITE", 109, 1),
    RecordField::date("DATA_EMISSAO", 110, DateForm::DDMMYYYY),
    RecordField::num("CODIGO_JUROS", 118, 1),
    RecordField::date("DATA_JUROS", 119, DateForm::DDMMYYYY),
    RecordField::amount("JUROS", 127, 15),
    RecordField::num("CODIGO_DESCONTO", 142, 1),
    RecordField::date("DATA_DESCONTO", 143, DateForm::DDMMYYYY),
    RecordField::amount("DESCONTO", 151, 15),
    RecordField::amount("IOF", 166, 15),
    RecordField::amount("ABATIMENTO", 181, 15),
    RecordField::textAsIs("USO_EMPRESA", 196, 25),
    RecordField::num("CODIGO_PROTESTO", 221, 1),
    RecordField::num("DIAS_PROTESTO", 222, 2).mustFit(),
    RecordField::num("CODIGO_BAIXA", 224, 1),
    RecordField::num("DIAS_BAIXA", 225, 3).mustFit(),
    RecordField::constant("MOEDA", 228, "09"),
    RecordField::blank("BRANCOS_230", 230, 11),
});

// The payer's half of the title begun in SegmentoP. CEP has the eight columns 129 to 136, room for
// the digits alone: written with a hyphen, as in 12345-678, it would need nine. The guarantor's
// columns, 154 to 169, are fixed to zeros, so no guarantor can be sent through this table.
inline constexpr auto SegmentoQ = MakeRecord("Segmento Q CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "0001"),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "Q"),
    RecordField::blank("BRANCOS_15", 15, 1),
    RecordField::num("OCORRENCIA", 16, 2),
    RecordField::num("TIPO_INSCRICAO", 18, 1),
    RecordField::num("CPF_CNPJ", 19, 15).keepLast(),
    RecordField::textAsIs("NOME", 34, 40),
    RecordField::textAsIs("ENDERECO", 74, 40),
    RecordField::textAsIs("BAIRRO", 114, 15),
    RecordField::textAsIs("CEP", 129, 8),
    RecordField::textAsIs("CIDADE", 137, 15),
    RecordField::textAsIs("ESTADO", 152, 2).rightAligned(),
    RecordField::constant("TIPO_INSCRICAO_AVALISTA", 154, "0"),
    RecordField::zeros("CPF_CNPJ_AVALISTA", 155, 15),
    RecordField::blank("BRANCOS_170", 170, 71),
});

// LOTE has to repeat the "0001" of HeaderLote and the segments, since it ties the lines of the
// batch together. QTDE_REGISTROS is the one value to supply. The zero and blank fields hold the
// remaining columns in place.
inline constexpr auto TrailerLote = MakeRecord("Trailer de lote CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "0001"),
    RecordField::constant("TIPO_REGISTRO", 8, "5"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("QTDE_REGISTROS", 18, 6),
    RecordField::zeros("ZEROS_24", 24, 6),
    RecordField::zeros("ZEROS_30", 30, 17),
    RecordField::blank("BRANCOS_47", 47, 23),
    RecordField::zeros("ZEROS_70", 70, 6),
    RecordField::zeros("ZEROS_76", 76, 17),
    RecordField::blank("BRANCOS_93", 93, 148),
});

// "9999" and type 9 set this line apart from the batch trailer, which has "0001" and type 5. The
// counts differ in place too: column 18 holds the number of batches here but the number of records
// in TrailerLote, and the record count of this line starts at 24.
inline constexpr auto TrailerArquivo = MakeRecord("Trailer de arquivo CNAB 240 Caixa", 240, {
    RecordField::constant("BANCO", 1, "104"),
    RecordField::constant("LOTE", 4, "9999"),
    RecordField::constant("TIPO_REGISTRO", 8, "9"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("QTDE_LOTES", 18, 6),
    RecordField::num("QTDE_REGISTROS", 24, 6),
    RecordField::blank("BRANCOS_30", 30, 211),
});

// ---------------------------------------------------------------------------
// CNAB 240 return

inline constexpr auto HeaderArquivoRetorno = MakeReadRecord("Header de retorno CNAB 240 Caixa", 240, {
    RecordField::textAsIs("BANCO", 1, 3),
    RecordField::textAsIs("TIPO_REGISTRO", 8, 1),
    RecordField::textAsIs("TIPO_INSCRICAO", 18, 1),
    RecordField::textAsIs("CPF_CNPJ", 19, 14),
    RecordField::textAsIs("CODIGO_CEDENTE", 33, 16),
    RecordField::textAsIs("AGENCIA", 53, 5),
    RecordField::textAsIs("DIGITO_AGENCIA", 58, 1),
    RecordField::textAsIs("CONTA", 59, 12),
    RecordField::textAsIs("DIGITO_CONTA", 71, 1),
    RecordField::textAsIs("NOME_CEDENTE", 73, 30),
    RecordField::textAsIs("CODIGO_RETORNO", 143, 1),
});

// OPERACAO_SERVICO reads columns 9 to 11 as one text, joining what HeaderLote writes as two
// fields: "R" and "01" there would come back as "R01". The file number and the date stand in the
// same columns as in HeaderLote.
inline constexpr auto HeaderLoteRetorno = MakeReadRecord("Header de lote de retorno CNAB 240 Caixa", 240, {
    RecordField::textAsIs("OPERACAO_SERVICO", 9, 3),
    RecordField::num("NUMERO_ARQUIVO", 184, 8),
    RecordField::date("DATA_GRAVACAO", 192, DateForm::DDMMYYYY),
});

// NOSSO_NUMERO reads ten characters, 47 to 56, while SegmentoP writes eleven from the same column,
// so column 57 is left out. Compare the two with that in mind. The remittance columns are no guide
// for the other fields: VENCIMENTO is at 74 here and at 78 in SegmentoP, VALOR at 82 and not 86.
inline constexpr auto SegmentoT = MakeReadRecord("Segmento T CNAB 240 Caixa", 240, {
    RecordField::textAsIs("SEGMENTO", 14, 1),
    RecordField::num("OCORRENCIA", 16, 2),
    RecordField::textAsIs("NOSSO_NUMERO", 47, 10),
    RecordField::textAsIs("SEU_NUMERO", 59, 11),
    RecordField::date("VENCIMENTO", 74, DateForm::DDMMYYYY),
    RecordField::amount("VALOR", 82, 15),
    RecordField::textAsIs("TIPO_INSCRICAO_SACADO", 133, 1),
    RecordField::textAsIs("CPF_CNPJ_SACADO", 134, 15),
    RecordField::textAsIs("NOME_SACADO", 149, 40),
    RecordField::amount("TARIFA", 199, 15),
    RecordField::textAsIs("MOTIVO", 214, 10),
});

// Adds amounts and the credit date to a title, but has no field that identifies it. A reader must
// therefore join this line to its segment T by other means, such as their order in the file.
// Columns 78 to 107 and 138 to 145 are not in the table and can't be asked for by name.
inline constexpr auto SegmentoU = MakeReadRecord("Segmento U CNAB 240 Caixa", 240, {
    RecordField::textAsIs("SEGMENTO", 14, 1),
    RecordField::amount("JUROS", 18, 15),
    RecordField::amount("DESCONTO", 33, 15),
    RecordField::amount("ABATIMENTO", 48, 15),
    RecordField::amount("IOF", 63, 15),
    RecordField::amount("OUTRAS_DESPESAS", 108, 15),
    RecordField::amount("OUTROS_CREDITOS", 123, 15),
    RecordField::date("DATA_CREDITO", 146, DateForm::DDMMYYYY),
});

// ---------------------------------------------------------------------------
// CNAB 400: the family layout with the bank's departures

inline constexpr auto Header400 = Cnab400::Header.renamed("Header de remessa CNAB 400 Caixa")
    .replace<4>("ZEROS_CONTA", {
        RecordField::num("CONTA", 31, 11).keepLast(),
        RecordField::textAsIs("DIGITO_CONTA", 42, 1),
        RecordField::blank("BRANCOS_43", 43, 4),
    })
    .withFixed("NOME_BANCO", "C ECON FEDERAL")
    .replace("BRANCOS_101", {
        RecordField::blank("BRANCOS_101", 101, 289),
        RecordField::num("NUMERO_ARQUIVO", 390, 5).keepLast(),
    });

// The number in replace<N> counts the family fields taken out, from the named one on, and not the
// new ones: replace<5>("MORA") puts a single field in place of five. New fields must fill the same
// columns as the old, here 22 to 37, 63 to 110, 161 to 218, 235 to 274 and 352 to 394. With 161 to
// 218 zeroed, interest is not sent, though SegmentoP has fields for it. ESPECIE and ACEITE are
// fixed, so the title's own values don't reach this record.
inline constexpr auto Detalhe400 = Cnab400::Detalhe.renamed("Detalhe de remessa CNAB 400 Caixa")
    .replace<4>("ZEROS_CONTA", {
        RecordField::num("CONTA", 22, 11).keepLast(),
        RecordField::textAsIs("DIGITO_CONTA", 33, 1),
        RecordField::blank("BRANCOS_34", 34, 2),
        RecordField::constant("ZEROS_36", 36, "00"),
    })
    .replace<6>("NOSSO_NUMERO", {
        RecordField::num("NOSSO_NUMERO", 63, 10).keepLast(),
        RecordField::num("DIGITO_NOSSO_NUMERO", 73, 1),
        RecordField::blank("BRANCOS_74", 74, 3),
        RecordField::textAsIs("INSTRUCOES", 77, 30),
        RecordField::num("CARTEIRA", 107, 2).keepLast(),
        RecordField::constant("OCORRENCIA", 109, "01"),
    })
    .withFixed("ESPECIE", "09")
    .withFixed("ACEITE", "N")
    .replace<5>("MORA", {RecordField::zeros("ZEROS_161", 161, 58)})
    .replace<2>("NOME_SACADO", {RecordField::textAsIs("NOME_SACADO", 235, 40)})
    .replace("BRANCOS_352", {
        RecordField::zeros("ZEROS_352", 352, 16),
        RecordField::blank("BRANCOS_368", 368, 22),
        RecordField::constant("ZEROS_390", 390, "0000"),
        RecordField::constant("USO_BANCO", 394, "1"),
    });

// The file number is read from 390 to 394, the same five columns that Header400 writes.
inline constexpr auto HeaderRetorno400 = Cnab400::HeaderRetorno.renamed("Header de retorno CNAB 400 Caixa")
    .with("NUMERO_ARQUIVO", RecordField::num("NUMERO_ARQUIVO", 390, 5));

// Account and digit are read where Detalhe400 writes them, 22 to 32 and 33. OCORRENCIA is not: it
// has three digits at 80 to 82, columns that belong to INSTRUCOES in the remittance, whose own
// code has two digits at 109. The credit date has a two-digit year and so ends at 299.
inline constexpr auto DetalheRetorno400 = Cnab400::DetalheRetorno.renamed("Detalhe de retorno CNAB 400 Caixa")
    .with("CONTA", RecordField::textAsIs("CONTA", 22, 11))
    .with("DIGITO_CONTA", RecordField::textAsIs("DIGITO_CONTA", 33, 1))
    .with("NOSSO_NUMERO", RecordField::textAsIs("NOSSO_NUMERO", 63, 10))
    .with("OCORRENCIA", RecordField::num("OCORRENCIA", 80, 3))
    .with("CARTEIRA", RecordField::textAsIs("CARTEIRA", 107, 2))
    .with("DATA_CREDITO", RecordField::date("DATA_CREDITO", 294, DateForm::DDMMYY));

} // namespace Caixa
