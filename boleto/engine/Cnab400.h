#pragma once

// Private to the engine: the FEBRABAN CNAB 400 collection layout as banks 341
// and 653 write and read it, and the writer and reader that bank 104's CNAB
// 400 variant shares with them (its tables are edits of these).

#include "boleto/engine/bolArquivos.h"

namespace Cnab400
{

// Remittance header (sample: "01REMESSA01COBRANCA       0057001234 5 ...").
inline constexpr auto Header = MakeRecord("Header de remessa CNAB 400", 400, {
    RecordField::constant("IDENTIFICACAO", 1, "01REMESSA01"),
    RecordField::constant("SERVICO", 12, 15, "COBRANCA"),
    RecordField::num("AGENCIA", 27, 4).keepLast(),
    RecordField::constant("ZEROS_CONTA", 31, "00"),
    RecordField::num("CONTA", 33, 5).keepLast(),
    RecordField::textAsIs("DIGITO_CONTA", 38, 1),
    RecordField::blank("BRANCOS_39", 39, 8),
    RecordField::textAsIs("NOME_CEDENTE", 47, 30),
    RecordField::num("BANCO", 77, 3).keepLast(),
    RecordField::textAsIs("NOME_BANCO", 80, 15),
    RecordField::date("DATA_ARQUIVO", 95, DateForm::DDMMYY),
    RecordField::blank("BRANCOS_101", 101, 294),
    RecordField::constant("SEQUENCIA", 395, "000001"),
});

// Remittance detail, one per title.
inline constexpr auto Detalhe = MakeRecord("Detalhe de remessa CNAB 400", 400, {
    RecordField::constant("TIPO_REGISTRO", 1, "1"),
    RecordField::num("TIPO_INSCRICAO", 2, 2),
    RecordField::num("CPF_CNPJ", 4, 14).keepLast(),
    RecordField::num("AGENCIA", 18, 4).keepLast(),
    RecordField::constant("ZEROS_CONTA", 22, "00"),
    RecordField::num("CONTA", 24, 5).keepLast(),
    RecordField::textAsIs("DIGITO_CONTA", 29, 1),
    RecordField::blank("BRANCOS_30", 30, 8),
    RecordField::textAsIs("SEU_NUMERO", 38, 25),
    RecordField::num("NOSSO_NUMERO", 63, 8).keepLast(),
    RecordField::zeros("ZEROS_71", 71, 13),
    RecordField::num("CARTEIRA", 84, 3).keepLast(),
    RecordField::blank("BRANCOS_87", 87, 21),
    RecordField::constant("CODIGO_CARTEIRA", 108, "I"),
    RecordField::num("OCORRENCIA", 109, 2),
    RecordField::textAsIs("NUMERO_DOCUMENTO", 111, 10),
    RecordField::date("VENCIMENTO", 121, DateForm::DDMMYY),
    RecordField::amount("VALOR", 127, 13),
    RecordField::num("BANCO", 140, 3).keepLast(),
    RecordField::zeros("AGENCIA_COBRADORA", 143, 5),
    RecordField::num("ESPECIE", 148, 2),
    RecordField::textAsIs("ACEITE", 150, 1),
    RecordField::date("DATA_DOCUMENTO", 151, DateForm::DDMMYY),
    RecordField::blank("BRANCOS_157", 157, 4),
    RecordField::amount("MORA", 161, 13),
    RecordField::date("DATA_DESCONTO", 174, DateForm::DDMMYY),
    RecordField::amount("DESCONTO", 180, 13),
    RecordField::amount("IOF", 193, 13),
    RecordField::amount("ABATIMENTO", 206, 13),
    RecordField::num("TIPO_INSCRICAO_SACADO", 219, 2),
    RecordField::num("CPF_CNPJ_SACADO", 221, 14).keepLast(),
    RecordField::textAsIs("NOME_SACADO", 235, 30),
    RecordField::blank("BRANCOS_265", 265, 10),
    RecordField::textAsIs("ENDERECO", 275, 40),
    RecordField::textAsIs("BAIRRO", 315, 12),
    RecordField::textAsIs("CEP", 327, 8),
    RecordField::textAsIs("CIDADE", 335, 15),
    RecordField::textAsIs("ESTADO", 350, 2).rightAligned(),
    RecordField::blank("BRANCOS_352", 352, 43),
    RecordField::num("SEQUENCIA", 395, 6),
});

inline constexpr auto Trailer = MakeRecord("Trailer de remessa CNAB 400", 400, {
    RecordField::constant("TIPO_REGISTRO", 1, "9"),
    RecordField::blank("BRANCOS", 2, 393),
    RecordField::num("SEQUENCIA", 395, 6),
});

// Return header: what the reader takes from it.
inline constexpr auto HeaderRetorno = MakeReadRecord("Header de retorno CNAB 400", 400, {
    RecordField::textAsIs("IDENTIFICACAO", 1, 19),
    RecordField::textAsIs("NOME_CEDENTE", 47, 30),
    RecordField::textAsIs("BANCO", 77, 3),
    RecordField::date("DATA_ARQUIVO", 95, DateForm::DDMMYY),
    RecordField::num("NUMERO_ARQUIVO", 109, 5),
});

// Return detail (first character "1").
inline constexpr auto DetalheRetorno = MakeReadRecord("Detalhe de retorno CNAB 400", 400, {
    RecordField::textAsIs("TIPO_INSCRICAO", 2, 2),
    RecordField::textAsIs("CPF_CNPJ", 4, 14),
    RecordField::textAsIs("AGENCIA", 18, 4),
    RecordField::textAsIs("CONTA", 24, 5),
    RecordField::textAsIs("DIGITO_CONTA", 29, 1),
    RecordField::textAsIs("SEU_NUMERO", 38, 25),
    RecordField::textAsIs("NOSSO_NUMERO", 63, 8),
    RecordField::textAsIs("CARTEIRA", 83, 3),
    RecordField::num("OCORRENCIA", 109, 2),
    RecordField::amount("VALOR", 153, 13),
    RecordField::textAsIs("ESPECIE", 174, 2),
    RecordField::amount("DESPESA_COBRANCA", 176, 13),
    RecordField::amount("IOF", 215, 13),
    RecordField::amount("ABATIMENTO", 228, 13),
    RecordField::amount("DESCONTO", 241, 13),
    RecordField::amount("MORA", 267, 13),
    RecordField::amount("OUTROS_CREDITOS", 280, 13),
    RecordField::date("DATA_CREDITO", 296, DateForm::DDMMYY),
    RecordField::textAsIs("NOME_SACADO", 325, 30),
});

} // namespace Cnab400

// The CNAB 400 collection files of one bank: header, one detail per title and
// trailer written from these tables (or the bank's edits of them); the return
// read line by line between its header and its trailer.
class TbolCnab400 : public TbolArquivoCobranca
{
public:
    struct Tabelas {
        RecordLayout Header;
        RecordLayout Detalhe;
        RecordLayout HeaderRetorno;
        RecordLayout DetalheRetorno;
    };

    TbolCnab400(const char *ACodigo, const char *ANome, const Tabelas &ATabelas)
        : codigo_(ACodigo), nome_(ANome), tabelas_(ATabelas)
    {
    }

    bool GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const override;
    bool LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const override;

    QString CodigoBanco() const { return QString::fromLatin1(codigo_); }
    QString NomeBanco() const { return QString::fromUtf8(nome_); }

protected:
    // What the bank writes beyond the fields both layouts share.
    virtual void PreencherHeader(TbolRegistro &AHeader, const TbolCobranca &ACobranca,
                                 const TbolTitulo &ATitulo) const = 0;
    virtual void PreencherDetalhe(TbolRegistro &ADetalhe, const TbolTitulo &ATitulo) const = 0;
    // What the bank reads beyond the fields both layouts share.
    virtual void LerDetalhe(const FixedRecord &ADetalhe, TbolTitulo &ATitulo) const = 0;
    // Checks of the first line before it is read as a header; the file name
    // followed by AMensagemNaoRetorno is the refusal of another kind of file.
    virtual void VerificarPrimeiraLinha(TbolCobranca &ACobranca, const QString &ALinha) const;
    virtual QString MensagemNaoRetorno() const;

private:
    const char *codigo_;
    const char *nome_;
    Tabelas tabelas_;
};
