#pragma once

#include "payments/remittance/AjusteTitulo.h"
#include "payments/remittance/CodigoBarrasRemessa.h"
#include "payments/remittance/LeiauteRemessa.h"
#include "platform/types/FixedRecord.h"

// The CNAB 240 family: the FEBRABAN record tables, which every CNAB 240 bank
// layout edits for its departures; the segment writers the layouts share; and
// the writing every CNAB 240 layout does (file header, per lote a lote header,
// the items' detail segments and a lote trailer, file trailer; record
// numbering inside the lote; lote and file counts).

// What a record is written from: the batch (the host's Q_Pagamento row), the
// account parameters (Q_Parametro), the lote, the item with its worked-out
// amounts, and the running counts for headers and trailers.
struct ContextoRegistro {
    const RegistroDados *pagamento = nullptr;
    const RegistroDados *parametro = nullptr;
    const LoteRemessa *lote = nullptr;
    const RegistroDados *item = nullptr;
    const AjusteTitulo *ajuste = nullptr;
    DateTime agora;             // the workstation's clock when the file is written
    int sequenciaLote = 0;      // number of the detail record inside its lote
    int registrosLote = 0;      // records of the lote, its header and trailer included
    int registrosArquivo = 0;   // records of the file, its trailer included
    Currency somaLote;          // what the lote's items carry
    Currency somaEncargosLote;  // charges of the lote's tribute items
    Currency somaDescontosLote; // discounts of the lote's vehicle-tax items

    QString item_(const QString &coluna) const { return item->texto(coluna); }
    QString parametro_(const QString &coluna) const { return parametro->texto(coluna); }
    QString modalidade() const { return lote->modalidadePagamento; }
};

namespace Cnab240 {

constexpr int Largura = 240;

// FEBRABAN CNAB 240 tables. Field names are the ones the segment writers and
// the banks' edits use; fillers that a bank redraws carry their first position.
inline constexpr auto HeaderArquivo = MakeRecord("Header de arquivo", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::constant("LOTE", 4, "0000"),
    RecordField::constant("TIPO_REGISTRO", 8, "0"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("TIPO_INSCRICAO", 18, 1),
    RecordField::num("NUMERO_INSCRICAO", 19, 14),
    RecordField::text("CONVENIO", 33, 20).mustFit(),
    RecordField::num("AGENCIA", 53, 5),
    RecordField::text("DV_AGENCIA", 58, 1),
    RecordField::num("CONTA", 59, 12),
    RecordField::text("DV_CONTA", 71, 1),
    RecordField::text("DV_AGENCIA_CONTA", 72, 1),
    RecordField::text("NOME_EMPRESA", 73, 30),
    RecordField::text("NOME_BANCO", 103, 30),
    RecordField::blank("BRANCOS_133", 133, 10),
    RecordField::constant("CODIGO_REMESSA", 143, "1"),
    RecordField::date("DATA_GERACAO", 144),
    RecordField::date("HORA_GERACAO", 152, DateForm::HHNNSS),
    RecordField::num("NSA", 158, 6),
    RecordField::num("VERSAO_LAYOUT", 164, 3),
    RecordField::num("DENSIDADE", 167, 5),
    RecordField::text("RESERVADO_BANCO", 172, 20),
    RecordField::blank("RESERVADO_EMPRESA", 192, 20),
    RecordField::blank("BRANCOS_212", 212, 29),
});

inline constexpr auto HeaderLote = MakeRecord("Header de lote", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "1"),
    RecordField::constant("TIPO_OPERACAO", 9, "C"),
    RecordField::num("TIPO_SERVICO", 10, 2),
    RecordField::num("FORMA_LANCAMENTO", 12, 2),
    RecordField::num("VERSAO_LAYOUT", 14, 3),
    RecordField::blank("BRANCOS_17", 17, 1),
    RecordField::num("TIPO_INSCRICAO", 18, 1),
    RecordField::num("NUMERO_INSCRICAO", 19, 14),
    RecordField::num("CONVENIO", 33, 9),
    RecordField::blank("BRANCOS_42", 42, 11),
    RecordField::num("AGENCIA", 53, 5),
    RecordField::text("DV_AGENCIA", 58, 1),
    RecordField::num("CONTA", 59, 12),
    RecordField::text("DV_CONTA", 71, 1),
    RecordField::text("DV_AGENCIA_CONTA", 72, 1),
    RecordField::text("NOME_EMPRESA", 73, 30),
    RecordField::blank("MENSAGEM", 103, 40),
    RecordField::text("LOGRADOURO", 143, 30),
    RecordField::blank("NUMERO", 173, 5),
    RecordField::blank("COMPLEMENTO", 178, 15),
    RecordField::text("CIDADE", 193, 20),
    RecordField::num("CEP", 213, 5),
    RecordField::num("COMPLEMENTO_CEP", 218, 3),
    RecordField::text("UF", 221, 2),
    RecordField::text("INDICATIVO_FORMA_PAGAMENTO", 223, 2),
    RecordField::blank("BRANCOS_225", 225, 6),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoA = MakeRecord("Segmento A", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "A"),
    RecordField::constant("TIPO_MOVIMENTO", 15, "0"),
    RecordField::constant("CODIGO_INSTRUCAO", 16, "00"),
    RecordField::num("CAMARA", 18, 3),
    RecordField::num("BANCO_FAVORECIDO", 21, 3),
    RecordField::num("AGENCIA_FAVORECIDO", 24, 5),
    RecordField::text("DV_AGENCIA_FAVORECIDO", 29, 1),
    RecordField::num("CONTA_FAVORECIDO", 30, 12),
    RecordField::text("DV_CONTA_FAVORECIDO", 42, 1),
    RecordField::text("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1),
    RecordField::text("NOME_FAVORECIDO", 44, 30),
    RecordField::text("SEU_NUMERO", 74, 20).mustFit(),
    RecordField::date("DATA_PAGAMENTO", 94),
    RecordField::constant("TIPO_MOEDA", 102, "BRL"),
    RecordField::zeros("QUANTIDADE_MOEDA", 105, 15),
    RecordField::amount("VALOR_PAGAMENTO", 120, 15),
    RecordField::blank("NOSSO_NUMERO", 135, 20),
    RecordField::zeros("DATA_REAL", 155, 8),
    RecordField::zeros("VALOR_REAL", 163, 15),
    RecordField::blank("OUTRAS_INFORMACOES", 178, 40),
    RecordField::num("COMPLEMENTO_TIPO_SERVICO", 218, 2),
    RecordField::num("FINALIDADE_TED", 220, 5),
    RecordField::text("FINALIDADE_COMPLEMENTAR", 225, 2),
    RecordField::blank("BRANCOS_227", 227, 3),
    RecordField::constant("AVISO", 230, "0"),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoB = MakeRecord("Segmento B", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "B"),
    RecordField::blank("BRANCOS_15", 15, 3),
    RecordField::num("TIPO_INSCRICAO_FAVORECIDO", 18, 1),
    RecordField::num("INSCRICAO_FAVORECIDO", 19, 14),
    RecordField::text("LOGRADOURO", 33, 30),
    RecordField::blank("NUMERO", 63, 5),
    RecordField::blank("COMPLEMENTO", 68, 15),
    RecordField::text("BAIRRO", 83, 15),
    RecordField::text("CIDADE", 98, 20),
    RecordField::num("CEP", 118, 5),
    RecordField::text("COMPLEMENTO_CEP", 123, 3),
    RecordField::text("UF", 126, 2),
    RecordField::date("DATA_VENCIMENTO", 128),
    RecordField::amount("VALOR_DOCUMENTO", 136, 15),
    RecordField::amount("VALOR_ABATIMENTO", 151, 15),
    RecordField::amount("VALOR_DESCONTO", 166, 15),
    RecordField::amount("VALOR_MORA", 181, 15),
    RecordField::zeros("VALOR_MULTA", 196, 15),
    RecordField::blank("CODIGO_DOCUMENTO_FAVORECIDO", 211, 15),
    RecordField::constant("AVISO", 226, "0"),
    RecordField::constant("CODIGO_UG", 227, "000000"),
    RecordField::blank("BRANCOS_233", 233, 8),
});

// Positions 18-61 of segment J: the slip's bar code as it is put together from
// its parts or read, written as it stands, left to right. A free field that
// came short (or a code read short) leaves its blank at the end; a numeric
// field would drop it and shift the whole code behind a leading zero, which
// names another bank. Every bank's segment J keeps this field.
inline constexpr auto CodigoBarrasSegmentoJ = RecordField::text("CODIGO_BARRAS", 18, 44).mustFit();

inline constexpr auto SegmentoJ = MakeRecord("Segmento J", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "J"),
    RecordField::constant("TIPO_MOVIMENTO", 15, "0"),
    RecordField::constant("CODIGO_INSTRUCAO", 16, "00"),
    CodigoBarrasSegmentoJ,
    RecordField::text("NOME_BENEFICIARIO", 62, 30),
    RecordField::date("DATA_VENCIMENTO", 92),
    RecordField::amount("VALOR_TITULO", 100, 15),
    RecordField::amount("DESCONTO_ABATIMENTO", 115, 15),
    RecordField::amount("MORA_MULTA", 130, 15),
    RecordField::date("DATA_PAGAMENTO", 145),
    RecordField::amount("VALOR_PAGAMENTO", 153, 15),
    RecordField::zeros("QUANTIDADE_MOEDA", 168, 15),
    RecordField::text("SEU_NUMERO", 183, 20).mustFit(),
    RecordField::blank("NOSSO_NUMERO", 203, 20),
    RecordField::num("CODIGO_MOEDA", 223, 2),
    RecordField::blank("BRANCOS_225", 225, 6),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoJ52 = MakeRecord("Segmento J-52", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "J"),
    RecordField::blank("BRANCOS_15", 15, 1),
    RecordField::constant("CODIGO_MOVIMENTO", 16, "00"),
    RecordField::constant("REGISTRO_OPCIONAL", 18, "52"),
    RecordField::num("TIPO_INSCRICAO_PAGADOR", 20, 1),
    RecordField::num("INSCRICAO_PAGADOR", 21, 15),
    RecordField::text("NOME_PAGADOR", 36, 40),
    RecordField::num("TIPO_INSCRICAO_BENEFICIARIO", 76, 1),
    RecordField::num("INSCRICAO_BENEFICIARIO", 77, 15),
    RecordField::text("NOME_BENEFICIARIO", 92, 40),
    RecordField::num("TIPO_INSCRICAO_SACADOR", 132, 1),
    RecordField::num("INSCRICAO_SACADOR", 133, 15),
    RecordField::text("NOME_SACADOR", 148, 40),
    RecordField::blank("BRANCOS_188", 188, 53),
});

inline constexpr auto SegmentoO = MakeRecord("Segmento O", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "O"),
    RecordField::constant("TIPO_MOVIMENTO", 15, "0"),
    RecordField::constant("CODIGO_INSTRUCAO", 16, "00"),
    RecordField::text("CODIGO_BARRAS", 18, 44),
    RecordField::text("NOME_CONCESSIONARIA", 62, 30),
    RecordField::date("DATA_VENCIMENTO", 92),
    RecordField::date("DATA_PAGAMENTO", 100),
    RecordField::amount("VALOR_PAGAMENTO", 108, 15),
    RecordField::text("SEU_NUMERO", 123, 20).mustFit(),
    RecordField::text("NOSSO_NUMERO", 143, 20),
    RecordField::blank("BRANCOS_163", 163, 68),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoW = MakeRecord("Segmento W", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "W"),
    RecordField::constant("SEQUENCIAL_COMPLEMENTAR", 15, "1"),
    RecordField::constant("USO_INFORMACOES", 16, "1"),
    RecordField::blank("INFORMACAO_1", 17, 80),
    RecordField::blank("INFORMACAO_2", 97, 80),
    RecordField::constant("IDENTIFICADOR_TRIBUTO", 177, "01"),
    RecordField::num("LACRE", 179, 9),
    RecordField::num("DV_LACRE", 188, 2),
    RecordField::blank("BRANCOS_190", 190, 39),
    RecordField::blank("BRANCOS_229", 229, 2),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoN = MakeRecord("Segmento N", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "3"),
    RecordField::num("NUMERO_REGISTRO", 9, 5),
    RecordField::constant("SEGMENTO", 14, "N"),
    RecordField::constant("TIPO_MOVIMENTO", 15, "0"),
    RecordField::constant("CODIGO_INSTRUCAO", 16, "00"),
    RecordField::text("SEU_NUMERO", 18, 20).mustFit(),
    RecordField::blank("NOSSO_NUMERO", 38, 20),
    RecordField::text("NOME_CONTRIBUINTE", 58, 30),
    RecordField::date("DATA_PAGAMENTO", 88),
    RecordField::amount("VALOR_TOTAL", 96, 15),
    RecordField::blank("INFORMACOES_TRIBUTO", 111, 120),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

// Positions 111-230 of segment N by tribute.
inline constexpr auto SegmentoN_DARF = SegmentoN.renamed("Segmento N (DARF)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::text("CODIGO_TRIBUTO", 133, 2),
    RecordField::num("PERIODO_APURACAO", 135, 8),
    RecordField::text("NUMERO_REFERENCIA", 143, 17),
    RecordField::amount("VALOR_PRINCIPAL", 160, 15),
    RecordField::amount("VALOR_MULTA", 175, 15),
    RecordField::amount("JUROS_ENCARGOS", 190, 15),
    RecordField::date("DATA_VENCIMENTO", 205),
    RecordField::blank("BRANCOS_213", 213, 18),
});

inline constexpr auto SegmentoN_GPS = SegmentoN.renamed("Segmento N (GPS)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::text("CODIGO_TRIBUTO", 133, 2),
    RecordField::num("COMPETENCIA", 135, 6),
    RecordField::amount("VALOR_PREVISTO_INSS", 141, 15),
    RecordField::amount("VALOR_OUTRAS_ENTIDADES", 156, 15),
    RecordField::zeros("ATUALIZACAO_MONETARIA", 171, 15),
    RecordField::blank("BRANCOS_186", 186, 45),
});

inline constexpr auto SegmentoN_DARFSimples = SegmentoN.renamed("Segmento N (DARF Simples)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::text("CODIGO_TRIBUTO", 133, 2),
    RecordField::num("PERIODO_APURACAO", 135, 8),
    RecordField::amount("RECEITA_BRUTA", 143, 15),
    RecordField::num("PERCENTUAL_RECEITA", 158, 7),
    RecordField::amount("VALOR_PRINCIPAL", 165, 15),
    RecordField::amount("VALOR_MULTA", 180, 15),
    RecordField::amount("JUROS_ENCARGOS", 195, 15),
    RecordField::blank("BRANCOS_210", 210, 21),
});

inline constexpr auto TrailerLote = MakeRecord("Trailer de lote", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::num("LOTE", 4, 4),
    RecordField::constant("TIPO_REGISTRO", 8, "5"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("QUANTIDADE_REGISTROS", 18, 6),
    RecordField::amount("SOMA_VALORES", 24, 18),
    RecordField::zeros("SOMA_MOEDAS", 42, 18),
    RecordField::zeros("AVISO_DEBITO", 60, 6),
    RecordField::blank("BRANCOS_66", 66, 165),
    RecordField::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto TrailerArquivo = MakeRecord("Trailer de arquivo", Largura, {
    RecordField::num("BANCO", 1, 3),
    RecordField::constant("LOTE", 4, "9999"),
    RecordField::constant("TIPO_REGISTRO", 8, "9"),
    RecordField::blank("BRANCOS_9", 9, 9),
    RecordField::num("QUANTIDADE_LOTES", 18, 6),
    RecordField::num("QUANTIDADE_REGISTROS", 24, 6),
    RecordField::zeros("CONTAS_CONCILIACAO", 30, 6),
    RecordField::blank("BRANCOS_36", 36, 205),
});

// Segment writers shared by the CNAB 240 layouts: each fills the fields of one
// group that the bank's table keeps under the FEBRABAN names.

// Bank (unless the bank's table fixes it), lote and, in detail segments, the
// record number.
void Abertura(FixedRecord &r, const ContextoRegistro &c);
// The company: kind and number of its registration, agency, account, name.
void Empresa(FixedRecord &r, const ContextoRegistro &c);
// The company's address in a lote header.
void EnderecoEmpresa(FixedRecord &r, const ContextoRegistro &c);
// The payee's registration and address in a segment B.
void Favorecido(FixedRecord &r, const ContextoRegistro &c);
// Payer and beneficiary of a segment J-52 (positions 20-131).
void PagadorBeneficiario(FixedRecord &r, const ContextoRegistro &c);
// Drawer of a segment J-52 (positions 132-187).
void Sacador(FixedRecord &r, const ContextoRegistro &c);

// The digits of a text, the first n of them.
QString Digitos(const QString &texto, int primeiros);
// "1" for a natural person ("F"), else "2".
QString TipoPessoa(const QString &tipo);
} // namespace Cnab240

// The writing of a CNAB 240 file; each bank's layout gives its records, the
// segments of each payment form and its amounts.
class GeradorCnab240 : public LeiauteRemessa
{
public:
    QStringList validaItem(const RegistroDados &item, const RegistroDados &parametro) const final;
    int capacidadeItens(FonteItensRemessa &itens) const final;
    void escreve(const DadosRemessa &dados, const SaidaLinha &saida, ContadoresRemessa &contadores) const override;

    // A lote as the file carries it: a lote of the batch (one service type
    // and payment form) whole, or the part of it its record numbers (five
    // positions, 99,999 a lote) can hold; the next part is a lote of its own
    // with the same header. The lotes are numbered in the file's order.
    struct LoteEscrito {
        LoteRemessa lote;
        std::vector<RegistroDados> itens;
        int registros = 0; // its header, detail records and trailer
    };
    std::vector<LoteEscrito> lotesEscritos(FonteItensRemessa &itens) const;

protected:
    // A record of the file: its text, written from the context.
    using Segmento = QString (*)(const ContextoRegistro &);

    virtual QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &parametro) const = 0;
    virtual QString headerArquivo(const ContextoRegistro &c) const = 0;
    virtual QString headerLote(const ContextoRegistro &c) const = 0;
    virtual QString trailerLote(const ContextoRegistro &c) const = 0;
    virtual QString trailerArquivo(const ContextoRegistro &c) const = 0;
    // The records of one item of a lote of that payment form; none when the
    // layout cannot write the form.
    virtual std::vector<Segmento> segmentos(const QString &modalidade, const RegistroDados &item) const = 0;
    virtual AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const = 0;
    // What the item adds to its lote's sum.
    virtual Currency valorEscrito(const QString &modalidade, const RegistroDados &item,
                                  const AjusteTitulo &ajuste) const = 0;
    // The lote's other sums (tributes).
    virtual void acumulaLote(ContextoRegistro &, const AjusteTitulo &) const {}
    // Whether the amounts written are counted for the file check.
    virtual bool somaValores() const = 0;
    // Whether all records of one item carry the item's number (positions 9-13)
    // instead of a number per record.
    virtual bool numeraPorItem() const { return false; }
};
