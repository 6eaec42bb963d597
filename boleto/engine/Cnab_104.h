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
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "0000"),
    Field::constant("TIPO_REGISTRO", 8, "0"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("TIPO_INSCRICAO", 18, 1),
    Field::num("CPF_CNPJ", 19, 14).keepLast(),
    Field::num("CODIGO_CEDENTE", 33, 16).keepLast(),
    Field::blank("BRANCOS_49", 49, 4),
    Field::num("AGENCIA", 53, 5).keepLast(),
    Field::num("DIGITO_AGENCIA", 58, 1).keepLast(),
    Field::num("CONTA", 59, 12).keepLast(),
    Field::num("DIGITO_CONTA", 71, 1).keepLast(),
    Field::num("DIGITO_AGENCIA_CONTA", 72, 1),
    Field::textAsIs("NOME_CEDENTE", 73, 30),
    Field::constant("NOME_BANCO", 103, 30, "CAIXA ECONOMICA FEDERAL"),
    Field::blank("BRANCOS_133", 133, 10),
    Field::constant("CODIGO_REMESSA", 143, "1"),
    Field::date("DATA_GERACAO", 144, DateForm::DDMMYYYY),
    Field::date("HORA_GERACAO", 152, DateForm::HHNNSS),
    Field::num("NUMERO_ARQUIVO", 158, 6).keepLast(),
    Field::constant("VERSAO_LAYOUT", 164, "030"),
    Field::zeros("DENSIDADE", 167, 5),
    Field::blank("RESERVADO_BANCO", 172, 20),
    Field::textAsIs("RESERVADO_EMPRESA", 192, 20),
    Field::blank("BRANCOS_212", 212, 29),
});

inline constexpr auto HeaderLote = MakeRecord("Header de lote CNAB 240 Caixa", 240, {
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "0001"),
    Field::constant("TIPO_REGISTRO", 8, "1"),
    Field::constant("OPERACAO", 9, "R"),
    Field::constant("SERVICO", 10, "01"),
    Field::constant("ZEROS_12", 12, "00"),
    Field::constant("VERSAO_LAYOUT", 14, "020"),
    Field::blank("BRANCOS_17", 17, 1),
    Field::num("TIPO_INSCRICAO", 18, 1),
    Field::num("CPF_CNPJ", 19, 15).keepLast(),
    Field::num("CODIGO_CEDENTE", 34, 16).keepLast(),
    Field::blank("BRANCOS_50", 50, 4),
    Field::num("AGENCIA", 54, 5).keepLast(),
    Field::num("DIGITO_AGENCIA", 59, 1).keepLast(),
    Field::num("CONTA", 60, 12).keepLast(),
    Field::num("DIGITO_CONTA", 72, 1).keepLast(),
    Field::num("DIGITO_AGENCIA_CONTA", 73, 1),
    Field::textAsIs("NOME_CEDENTE", 74, 30),
    Field::blank("MENSAGENS", 104, 80),
    Field::num("NUMERO_ARQUIVO", 184, 8).keepLast(),
    Field::date("DATA_GRAVACAO", 192, DateForm::DDMMYYYY),
    Field::blank("BRANCOS_200", 200, 41),
});

inline constexpr auto SegmentoP = MakeRecord("Segmento P CNAB 240 Caixa", 240, {
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "0001"),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "P"),
    Field::blank("BRANCOS_15", 15, 1),
    Field::num("OCORRENCIA", 16, 2),
    Field::num("AGENCIA", 18, 5).keepLast(),
    Field::num("DIGITO_AGENCIA", 23, 1).keepLast(),
    Field::num("CONTA", 24, 12).keepLast(),
    Field::num("DIGITO_CONTA", 36, 1).keepLast(),
    Field::num("DIGITO_AGENCIA_CONTA", 37, 1),
    Field::blank("BRANCOS_38", 38, 9),
    Field::num("NOSSO_NUMERO", 47, 11).keepLast(),
    Field::constant("CARTEIRA", 58, "111"),
    Field::num("EMISSAO_DISTRIBUICAO", 61, 2),
    Field::textAsIs("NUMERO_DOCUMENTO", 63, 11),
    Field::blank("BRANCOS_74", 74, 4),
    Field::date("VENCIMENTO", 78, DateForm::DDMMYYYY),
    Field::amount("VALOR", 86, 15),
    Field::zeros("AGENCIA_COBRADORA", 101, 5),
    Field::blank("BRANCOS_106", 106, 1),
    Field::num("ESPECIE", 107, 2),
    Field::textAsIs("ACEITE", 109, 1),
    Field::date("DATA_EMISSAO", 110, DateForm::DDMMYYYY),
    Field::num("CODIGO_JUROS", 118, 1),
    Field::date("DATA_JUROS", 119, DateForm::DDMMYYYY),
    Field::amount("JUROS", 127, 15),
    Field::num("CODIGO_DESCONTO", 142, 1),
    Field::date("DATA_DESCONTO", 143, DateForm::DDMMYYYY),
    Field::amount("DESCONTO", 151, 15),
    Field::amount("IOF", 166, 15),
    Field::amount("ABATIMENTO", 181, 15),
    Field::textAsIs("USO_EMPRESA", 196, 25),
    Field::num("CODIGO_PROTESTO", 221, 1),
    Field::num("DIAS_PROTESTO", 222, 2).mustFit(),
    Field::num("CODIGO_BAIXA", 224, 1),
    Field::num("DIAS_BAIXA", 225, 3).mustFit(),
    Field::constant("MOEDA", 228, "09"),
    Field::blank("BRANCOS_230", 230, 11),
});

inline constexpr auto SegmentoQ = MakeRecord("Segmento Q CNAB 240 Caixa", 240, {
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "0001"),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "Q"),
    Field::blank("BRANCOS_15", 15, 1),
    Field::num("OCORRENCIA", 16, 2),
    Field::num("TIPO_INSCRICAO", 18, 1),
    Field::num("CPF_CNPJ", 19, 15).keepLast(),
    Field::textAsIs("NOME", 34, 40),
    Field::textAsIs("ENDERECO", 74, 40),
    Field::textAsIs("BAIRRO", 114, 15),
    Field::textAsIs("CEP", 129, 8),
    Field::textAsIs("CIDADE", 137, 15),
    Field::textAsIs("ESTADO", 152, 2).rightAligned(),
    Field::constant("TIPO_INSCRICAO_AVALISTA", 154, "0"),
    Field::zeros("CPF_CNPJ_AVALISTA", 155, 15),
    Field::blank("BRANCOS_170", 170, 71),
});

inline constexpr auto TrailerLote = MakeRecord("Trailer de lote CNAB 240 Caixa", 240, {
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "0001"),
    Field::constant("TIPO_REGISTRO", 8, "5"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("QTDE_REGISTROS", 18, 6),
    Field::zeros("ZEROS_24", 24, 6),
    Field::zeros("ZEROS_30", 30, 17),
    Field::blank("BRANCOS_47", 47, 23),
    Field::zeros("ZEROS_70", 70, 6),
    Field::zeros("ZEROS_76", 76, 17),
    Field::blank("BRANCOS_93", 93, 148),
});

inline constexpr auto TrailerArquivo = MakeRecord("Trailer de arquivo CNAB 240 Caixa", 240, {
    Field::constant("BANCO", 1, "104"),
    Field::constant("LOTE", 4, "9999"),
    Field::constant("TIPO_REGISTRO", 8, "9"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("QTDE_LOTES", 18, 6),
    Field::num("QTDE_REGISTROS", 24, 6),
    Field::blank("BRANCOS_30", 30, 211),
});

// ---------------------------------------------------------------------------
// CNAB 240 return

inline constexpr auto HeaderArquivoRetorno = MakeReadRecord("Header de retorno CNAB 240 Caixa", 240, {
    Field::textAsIs("BANCO", 1, 3),
    Field::textAsIs("TIPO_REGISTRO", 8, 1),
    Field::textAsIs("TIPO_INSCRICAO", 18, 1),
    Field::textAsIs("CPF_CNPJ", 19, 14),
    Field::textAsIs("CODIGO_CEDENTE", 33, 16),
    Field::textAsIs("AGENCIA", 53, 5),
    Field::textAsIs("DIGITO_AGENCIA", 58, 1),
    Field::textAsIs("CONTA", 59, 12),
    Field::textAsIs("DIGITO_CONTA", 71, 1),
    Field::textAsIs("NOME_CEDENTE", 73, 30),
    Field::textAsIs("CODIGO_RETORNO", 143, 1),
});

inline constexpr auto HeaderLoteRetorno = MakeReadRecord("Header de lote de retorno CNAB 240 Caixa", 240, {
    Field::textAsIs("OPERACAO_SERVICO", 9, 3),
    Field::num("NUMERO_ARQUIVO", 184, 8),
    Field::date("DATA_GRAVACAO", 192, DateForm::DDMMYYYY),
});

inline constexpr auto SegmentoT = MakeReadRecord("Segmento T CNAB 240 Caixa", 240, {
    Field::textAsIs("SEGMENTO", 14, 1),
    Field::num("OCORRENCIA", 16, 2),
    Field::textAsIs("NOSSO_NUMERO", 47, 10),
    Field::textAsIs("SEU_NUMERO", 59, 11),
    Field::date("VENCIMENTO", 74, DateForm::DDMMYYYY),
    Field::amount("VALOR", 82, 15),
    Field::textAsIs("TIPO_INSCRICAO_SACADO", 133, 1),
    Field::textAsIs("CPF_CNPJ_SACADO", 134, 15),
    Field::textAsIs("NOME_SACADO", 149, 40),
    Field::amount("TARIFA", 199, 15),
    Field::textAsIs("MOTIVO", 214, 10),
});

inline constexpr auto SegmentoU = MakeReadRecord("Segmento U CNAB 240 Caixa", 240, {
    Field::textAsIs("SEGMENTO", 14, 1),
    Field::amount("JUROS", 18, 15),
    Field::amount("DESCONTO", 33, 15),
    Field::amount("ABATIMENTO", 48, 15),
    Field::amount("IOF", 63, 15),
    Field::amount("OUTRAS_DESPESAS", 108, 15),
    Field::amount("OUTROS_CREDITOS", 123, 15),
    Field::date("DATA_CREDITO", 146, DateForm::DDMMYYYY),
});

// ---------------------------------------------------------------------------
// CNAB 400: the family layout with the bank's departures

inline constexpr auto Header400 = Cnab400::Header.renamed("Header de remessa CNAB 400 Caixa")
    .replace<4>("ZEROS_CONTA", {
        Field::num("CONTA", 31, 11).keepLast(),
        Field::textAsIs("DIGITO_CONTA", 42, 1),
        Field::blank("BRANCOS_43", 43, 4),
    })
    .withFixed("NOME_BANCO", "C ECON FEDERAL")
    .replace("BRANCOS_101", {
        Field::blank("BRANCOS_101", 101, 289),
        Field::num("NUMERO_ARQUIVO", 390, 5).keepLast(),
    });

inline constexpr auto Detalhe400 = Cnab400::Detalhe.renamed("Detalhe de remessa CNAB 400 Caixa")
    .replace<4>("ZEROS_CONTA", {
        Field::num("CONTA", 22, 11).keepLast(),
        Field::textAsIs("DIGITO_CONTA", 33, 1),
        Field::blank("BRANCOS_34", 34, 2),
        Field::constant("ZEROS_36", 36, "00"),
    })
    .replace<6>("NOSSO_NUMERO", {
        Field::num("NOSSO_NUMERO", 63, 10).keepLast(),
        Field::num("DIGITO_NOSSO_NUMERO", 73, 1),
        Field::blank("BRANCOS_74", 74, 3),
        Field::textAsIs("INSTRUCOES", 77, 30),
        Field::num("CARTEIRA", 107, 2).keepLast(),
        Field::constant("OCORRENCIA", 109, "01"),
    })
    .withFixed("ESPECIE", "09")
    .withFixed("ACEITE", "N")
    .replace<5>("MORA", {Field::zeros("ZEROS_161", 161, 58)})
    .replace<2>("NOME_SACADO", {Field::textAsIs("NOME_SACADO", 235, 40)})
    .replace("BRANCOS_352", {
        Field::zeros("ZEROS_352", 352, 16),
        Field::blank("BRANCOS_368", 368, 22),
        Field::constant("ZEROS_390", 390, "0000"),
        Field::constant("USO_BANCO", 394, "1"),
    });

inline constexpr auto HeaderRetorno400 = Cnab400::HeaderRetorno.renamed("Header de retorno CNAB 400 Caixa")
    .with("NUMERO_ARQUIVO", Field::num("NUMERO_ARQUIVO", 390, 5));

inline constexpr auto DetalheRetorno400 = Cnab400::DetalheRetorno.renamed("Detalhe de retorno CNAB 400 Caixa")
    .with("CONTA", Field::textAsIs("CONTA", 22, 11))
    .with("DIGITO_CONTA", Field::textAsIs("DIGITO_CONTA", 33, 1))
    .with("NOSSO_NUMERO", Field::textAsIs("NOSSO_NUMERO", 63, 10))
    .with("OCORRENCIA", Field::num("OCORRENCIA", 80, 3))
    .with("CARTEIRA", Field::textAsIs("CARTEIRA", 107, 2))
    .with("DATA_CREDITO", Field::date("DATA_CREDITO", 294, DateForm::DDMMYY));

} // namespace Caixa
