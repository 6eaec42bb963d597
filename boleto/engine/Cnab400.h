#pragma once

// Private to the engine: the FEBRABAN CNAB 400 collection layout as banks 341
// and 653 write and read it, and the writer and reader that bank 104's CNAB
// 400 variant shares with them (its tables are edits of these).

#include "boleto/engine/bolArquivos.h"

namespace Cnab400
{

// Remittance header (sample: "01REMESSA01COBRANCA       0057001234 5 ...").
inline constexpr auto Header = MakeRecord("Header de remessa CNAB 400", 400, {
    Field::constant("IDENTIFICACAO", 1, "01REMESSA01"),
    Field::constant("SERVICO", 12, 15, "COBRANCA"),
    Field::num("AGENCIA", 27, 4).keepLast(),
    Field::constant("ZEROS_CONTA", 31, "00"),
    Field::num("CONTA", 33, 5).keepLast(),
    Field::textAsIs("DIGITO_CONTA", 38, 1),
    Field::blank("BRANCOS_39", 39, 8),
    Field::textAsIs("NOME_CEDENTE", 47, 30),
    Field::num("BANCO", 77, 3).keepLast(),
    Field::textAsIs("NOME_BANCO", 80, 15),
    Field::date("DATA_ARQUIVO", 95, DateForm::DDMMYY),
    Field::blank("BRANCOS_101", 101, 294),
    Field::constant("SEQUENCIA", 395, "000001"),
});

// Remittance detail, one per title.
inline constexpr auto Detalhe = MakeRecord("Detalhe de remessa CNAB 400", 400, {
    Field::constant("TIPO_REGISTRO", 1, "1"),
    Field::num("TIPO_INSCRICAO", 2, 2),
    Field::num("CPF_CNPJ", 4, 14).keepLast(),
    Field::num("AGENCIA", 18, 4).keepLast(),
    Field::constant("ZEROS_CONTA", 22, "00"),
    Field::num("CONTA", 24, 5).keepLast(),
    Field::textAsIs("DIGITO_CONTA", 29, 1),
    Field::blank("BRANCOS_30", 30, 8),
    Field::textAsIs("SEU_NUMERO", 38, 25),
    Field::num("NOSSO_NUMERO", 63, 8).keepLast(),
    Field::zeros("ZEROS_71", 71, 13),
    Field::num("CARTEIRA", 84, 3).keepLast(),
    Field::blank("BRANCOS_87", 87, 21),
    Field::constant("CODIGO_CARTEIRA", 108, "I"),
    Field::num("OCORRENCIA", 109, 2),
    Field::textAsIs("NUMERO_DOCUMENTO", 111, 10),
    Field::date("VENCIMENTO", 121, DateForm::DDMMYY),
    Field::amount("VALOR", 127, 13),
    Field::num("BANCO", 140, 3).keepLast(),
    Field::zeros("AGENCIA_COBRADORA", 143, 5),
    Field::num("ESPECIE", 148, 2),
    Field::textAsIs("ACEITE", 150, 1),
    Field::date("DATA_DOCUMENTO", 151, DateForm::DDMMYY),
    Field::blank("BRANCOS_157", 157, 4),
    Field::amount("MORA", 161, 13),
    Field::date("DATA_DESCONTO", 174, DateForm::DDMMYY),
    Field::amount("DESCONTO", 180, 13),
    Field::amount("IOF", 193, 13),
    Field::amount("ABATIMENTO", 206, 13),
    Field::num("TIPO_INSCRICAO_SACADO", 219, 2),
    Field::num("CPF_CNPJ_SACADO", 221, 14).keepLast(),
    Field::textAsIs("NOME_SACADO", 235, 30),
    Field::blank("BRANCOS_265", 265, 10),
    Field::textAsIs("ENDERECO", 275, 40),
    Field::textAsIs("BAIRRO", 315, 12),
    Field::textAsIs("CEP", 327, 8),
    Field::textAsIs("CIDADE", 335, 15),
    Field::textAsIs("ESTADO", 350, 2).rightAligned(),
    Field::blank("BRANCOS_352", 352, 43),
    Field::num("SEQUENCIA", 395, 6),
});

inline constexpr auto Trailer = MakeRecord("Trailer de remessa CNAB 400", 400, {
    Field::constant("TIPO_REGISTRO", 1, "9"),
    Field::blank("BRANCOS", 2, 393),
    Field::num("SEQUENCIA", 395, 6),
});

// Return header: what the reader takes from it.
inline constexpr auto HeaderRetorno = MakeReadRecord("Header de retorno CNAB 400", 400, {
    Field::textAsIs("IDENTIFICACAO", 1, 19),
    Field::textAsIs("NOME_CEDENTE", 47, 30),
    Field::textAsIs("BANCO", 77, 3),
    Field::date("DATA_ARQUIVO", 95, DateForm::DDMMYY),
    Field::num("NUMERO_ARQUIVO", 109, 5),
});

// Return detail (first character "1").
inline constexpr auto DetalheRetorno = MakeReadRecord("Detalhe de retorno CNAB 400", 400, {
    Field::textAsIs("TIPO_INSCRICAO", 2, 2),
    Field::textAsIs("CPF_CNPJ", 4, 14),
    Field::textAsIs("AGENCIA", 18, 4),
    Field::textAsIs("CONTA", 24, 5),
    Field::textAsIs("DIGITO_CONTA", 29, 1),
    Field::textAsIs("SEU_NUMERO", 38, 25),
    Field::textAsIs("NOSSO_NUMERO", 63, 8),
    Field::textAsIs("CARTEIRA", 83, 3),
    Field::num("OCORRENCIA", 109, 2),
    Field::amount("VALOR", 153, 13),
    Field::textAsIs("ESPECIE", 174, 2),
    Field::amount("DESPESA_COBRANCA", 176, 13),
    Field::amount("IOF", 215, 13),
    Field::amount("ABATIMENTO", 228, 13),
    Field::amount("DESCONTO", 241, 13),
    Field::amount("MORA", 267, 13),
    Field::amount("OUTROS_CREDITOS", 280, 13),
    Field::date("DATA_CREDITO", 296, DateForm::DDMMYY),
    Field::textAsIs("NOME_SACADO", 325, 30),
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
