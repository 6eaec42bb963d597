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
    Field::num("BANCO", 1, 3),
    Field::constant("LOTE", 4, "0000"),
    Field::constant("TIPO_REGISTRO", 8, "0"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("TIPO_INSCRICAO", 18, 1),
    Field::num("NUMERO_INSCRICAO", 19, 14),
    Field::text("CONVENIO", 33, 20).mustFit(),
    Field::num("AGENCIA", 53, 5),
    Field::text("DV_AGENCIA", 58, 1),
    Field::num("CONTA", 59, 12),
    Field::text("DV_CONTA", 71, 1),
    Field::text("DV_AGENCIA_CONTA", 72, 1),
    Field::text("NOME_EMPRESA", 73, 30),
    Field::text("NOME_BANCO", 103, 30),
    Field::blank("BRANCOS_133", 133, 10),
    Field::constant("CODIGO_REMESSA", 143, "1"),
    Field::date("DATA_GERACAO", 144),
    Field::date("HORA_GERACAO", 152, DateForm::HHNNSS),
    Field::num("NSA", 158, 6),
    Field::num("VERSAO_LAYOUT", 164, 3),
    Field::num("DENSIDADE", 167, 5),
    Field::text("RESERVADO_BANCO", 172, 20),
    Field::blank("RESERVADO_EMPRESA", 192, 20),
    Field::blank("BRANCOS_212", 212, 29),
});

inline constexpr auto HeaderLote = MakeRecord("Header de lote", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "1"),
    Field::constant("TIPO_OPERACAO", 9, "C"),
    Field::num("TIPO_SERVICO", 10, 2),
    Field::num("FORMA_LANCAMENTO", 12, 2),
    Field::num("VERSAO_LAYOUT", 14, 3),
    Field::blank("BRANCOS_17", 17, 1),
    Field::num("TIPO_INSCRICAO", 18, 1),
    Field::num("NUMERO_INSCRICAO", 19, 14),
    Field::num("CONVENIO", 33, 9),
    Field::blank("BRANCOS_42", 42, 11),
    Field::num("AGENCIA", 53, 5),
    Field::text("DV_AGENCIA", 58, 1),
    Field::num("CONTA", 59, 12),
    Field::text("DV_CONTA", 71, 1),
    Field::text("DV_AGENCIA_CONTA", 72, 1),
    Field::text("NOME_EMPRESA", 73, 30),
    Field::blank("MENSAGEM", 103, 40),
    Field::text("LOGRADOURO", 143, 30),
    Field::blank("NUMERO", 173, 5),
    Field::blank("COMPLEMENTO", 178, 15),
    Field::text("CIDADE", 193, 20),
    Field::num("CEP", 213, 5),
    Field::num("COMPLEMENTO_CEP", 218, 3),
    Field::text("UF", 221, 2),
    Field::text("INDICATIVO_FORMA_PAGAMENTO", 223, 2),
    Field::blank("BRANCOS_225", 225, 6),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoA = MakeRecord("Segmento A", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "A"),
    Field::constant("TIPO_MOVIMENTO", 15, "0"),
    Field::constant("CODIGO_INSTRUCAO", 16, "00"),
    Field::num("CAMARA", 18, 3),
    Field::num("BANCO_FAVORECIDO", 21, 3),
    Field::num("AGENCIA_FAVORECIDO", 24, 5),
    Field::text("DV_AGENCIA_FAVORECIDO", 29, 1),
    Field::num("CONTA_FAVORECIDO", 30, 12),
    Field::text("DV_CONTA_FAVORECIDO", 42, 1),
    Field::text("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1),
    Field::text("NOME_FAVORECIDO", 44, 30),
    Field::text("SEU_NUMERO", 74, 20).mustFit(),
    Field::date("DATA_PAGAMENTO", 94),
    Field::constant("TIPO_MOEDA", 102, "BRL"),
    Field::zeros("QUANTIDADE_MOEDA", 105, 15),
    Field::amount("VALOR_PAGAMENTO", 120, 15),
    Field::blank("NOSSO_NUMERO", 135, 20),
    Field::zeros("DATA_REAL", 155, 8),
    Field::zeros("VALOR_REAL", 163, 15),
    Field::blank("OUTRAS_INFORMACOES", 178, 40),
    Field::num("COMPLEMENTO_TIPO_SERVICO", 218, 2),
    Field::num("FINALIDADE_TED", 220, 5),
    Field::text("FINALIDADE_COMPLEMENTAR", 225, 2),
    Field::blank("BRANCOS_227", 227, 3),
    Field::constant("AVISO", 230, "0"),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoB = MakeRecord("Segmento B", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "B"),
    Field::blank("BRANCOS_15", 15, 3),
    Field::num("TIPO_INSCRICAO_FAVORECIDO", 18, 1),
    Field::num("INSCRICAO_FAVORECIDO", 19, 14),
    Field::text("LOGRADOURO", 33, 30),
    Field::blank("NUMERO", 63, 5),
    Field::blank("COMPLEMENTO", 68, 15),
    Field::text("BAIRRO", 83, 15),
    Field::text("CIDADE", 98, 20),
    Field::num("CEP", 118, 5),
    Field::text("COMPLEMENTO_CEP", 123, 3),
    Field::text("UF", 126, 2),
    Field::date("DATA_VENCIMENTO", 128),
    Field::amount("VALOR_DOCUMENTO", 136, 15),
    Field::amount("VALOR_ABATIMENTO", 151, 15),
    Field::amount("VALOR_DESCONTO", 166, 15),
    Field::amount("VALOR_MORA", 181, 15),
    Field::zeros("VALOR_MULTA", 196, 15),
    Field::blank("CODIGO_DOCUMENTO_FAVORECIDO", 211, 15),
    Field::constant("AVISO", 226, "0"),
    Field::constant("CODIGO_UG", 227, "000000"),
    Field::blank("BRANCOS_233", 233, 8),
});

inline constexpr auto SegmentoJ = MakeRecord("Segmento J", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "J"),
    Field::constant("TIPO_MOVIMENTO", 15, "0"),
    Field::constant("CODIGO_INSTRUCAO", 16, "00"),
    Field::num("CODIGO_BARRAS", 18, 44),
    Field::text("NOME_BENEFICIARIO", 62, 30),
    Field::date("DATA_VENCIMENTO", 92),
    Field::amount("VALOR_TITULO", 100, 15),
    Field::amount("DESCONTO_ABATIMENTO", 115, 15),
    Field::amount("MORA_MULTA", 130, 15),
    Field::date("DATA_PAGAMENTO", 145),
    Field::amount("VALOR_PAGAMENTO", 153, 15),
    Field::zeros("QUANTIDADE_MOEDA", 168, 15),
    Field::text("SEU_NUMERO", 183, 20).mustFit(),
    Field::blank("NOSSO_NUMERO", 203, 20),
    Field::num("CODIGO_MOEDA", 223, 2),
    Field::blank("BRANCOS_225", 225, 6),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoJ52 = MakeRecord("Segmento J-52", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "J"),
    Field::blank("BRANCOS_15", 15, 1),
    Field::constant("CODIGO_MOVIMENTO", 16, "00"),
    Field::constant("REGISTRO_OPCIONAL", 18, "52"),
    Field::num("TIPO_INSCRICAO_PAGADOR", 20, 1),
    Field::num("INSCRICAO_PAGADOR", 21, 15),
    Field::text("NOME_PAGADOR", 36, 40),
    Field::num("TIPO_INSCRICAO_BENEFICIARIO", 76, 1),
    Field::num("INSCRICAO_BENEFICIARIO", 77, 15),
    Field::text("NOME_BENEFICIARIO", 92, 40),
    Field::num("TIPO_INSCRICAO_SACADOR", 132, 1),
    Field::num("INSCRICAO_SACADOR", 133, 15),
    Field::text("NOME_SACADOR", 148, 40),
    Field::blank("BRANCOS_188", 188, 53),
});

inline constexpr auto SegmentoO = MakeRecord("Segmento O", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "O"),
    Field::constant("TIPO_MOVIMENTO", 15, "0"),
    Field::constant("CODIGO_INSTRUCAO", 16, "00"),
    Field::text("CODIGO_BARRAS", 18, 44),
    Field::text("NOME_CONCESSIONARIA", 62, 30),
    Field::date("DATA_VENCIMENTO", 92),
    Field::date("DATA_PAGAMENTO", 100),
    Field::amount("VALOR_PAGAMENTO", 108, 15),
    Field::text("SEU_NUMERO", 123, 20).mustFit(),
    Field::text("NOSSO_NUMERO", 143, 20),
    Field::blank("BRANCOS_163", 163, 68),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoW = MakeRecord("Segmento W", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "W"),
    Field::constant("SEQUENCIAL_COMPLEMENTAR", 15, "1"),
    Field::constant("USO_INFORMACOES", 16, "1"),
    Field::blank("INFORMACAO_1", 17, 80),
    Field::blank("INFORMACAO_2", 97, 80),
    Field::constant("IDENTIFICADOR_TRIBUTO", 177, "01"),
    Field::num("LACRE", 179, 9),
    Field::num("DV_LACRE", 188, 2),
    Field::blank("BRANCOS_190", 190, 39),
    Field::blank("BRANCOS_229", 229, 2),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto SegmentoN = MakeRecord("Segmento N", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "3"),
    Field::num("NUMERO_REGISTRO", 9, 5),
    Field::constant("SEGMENTO", 14, "N"),
    Field::constant("TIPO_MOVIMENTO", 15, "0"),
    Field::constant("CODIGO_INSTRUCAO", 16, "00"),
    Field::text("SEU_NUMERO", 18, 20).mustFit(),
    Field::blank("NOSSO_NUMERO", 38, 20),
    Field::text("NOME_CONTRIBUINTE", 58, 30),
    Field::date("DATA_PAGAMENTO", 88),
    Field::amount("VALOR_TOTAL", 96, 15),
    Field::blank("INFORMACOES_TRIBUTO", 111, 120),
    Field::blank("OCORRENCIAS", 231, 10),
});

// Positions 111-230 of segment N by tribute.
inline constexpr auto SegmentoN_DARF = SegmentoN.renamed("Segmento N (DARF)").replace("INFORMACOES_TRIBUTO", {
    Field::text("CODIGO_RECEITA", 111, 6),
    Field::num("TIPO_CONTRIBUINTE", 117, 2),
    Field::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    Field::text("CODIGO_TRIBUTO", 133, 2),
    Field::num("PERIODO_APURACAO", 135, 8),
    Field::text("NUMERO_REFERENCIA", 143, 17),
    Field::amount("VALOR_PRINCIPAL", 160, 15),
    Field::amount("VALOR_MULTA", 175, 15),
    Field::amount("JUROS_ENCARGOS", 190, 15),
    Field::date("DATA_VENCIMENTO", 205),
    Field::blank("BRANCOS_213", 213, 18),
});

inline constexpr auto SegmentoN_GPS = SegmentoN.renamed("Segmento N (GPS)").replace("INFORMACOES_TRIBUTO", {
    Field::text("CODIGO_RECEITA", 111, 6),
    Field::num("TIPO_CONTRIBUINTE", 117, 2),
    Field::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    Field::text("CODIGO_TRIBUTO", 133, 2),
    Field::num("COMPETENCIA", 135, 6),
    Field::amount("VALOR_PREVISTO_INSS", 141, 15),
    Field::amount("VALOR_OUTRAS_ENTIDADES", 156, 15),
    Field::zeros("ATUALIZACAO_MONETARIA", 171, 15),
    Field::blank("BRANCOS_186", 186, 45),
});

inline constexpr auto SegmentoN_DARFSimples = SegmentoN.renamed("Segmento N (DARF Simples)").replace("INFORMACOES_TRIBUTO", {
    Field::text("CODIGO_RECEITA", 111, 6),
    Field::num("TIPO_CONTRIBUINTE", 117, 2),
    Field::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    Field::text("CODIGO_TRIBUTO", 133, 2),
    Field::num("PERIODO_APURACAO", 135, 8),
    Field::amount("RECEITA_BRUTA", 143, 15),
    Field::num("PERCENTUAL_RECEITA", 158, 7),
    Field::amount("VALOR_PRINCIPAL", 165, 15),
    Field::amount("VALOR_MULTA", 180, 15),
    Field::amount("JUROS_ENCARGOS", 195, 15),
    Field::blank("BRANCOS_210", 210, 21),
});

inline constexpr auto TrailerLote = MakeRecord("Trailer de lote", Largura, {
    Field::num("BANCO", 1, 3),
    Field::num("LOTE", 4, 4),
    Field::constant("TIPO_REGISTRO", 8, "5"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("QUANTIDADE_REGISTROS", 18, 6),
    Field::amount("SOMA_VALORES", 24, 18),
    Field::zeros("SOMA_MOEDAS", 42, 18),
    Field::zeros("AVISO_DEBITO", 60, 6),
    Field::blank("BRANCOS_66", 66, 165),
    Field::blank("OCORRENCIAS", 231, 10),
});

inline constexpr auto TrailerArquivo = MakeRecord("Trailer de arquivo", Largura, {
    Field::num("BANCO", 1, 3),
    Field::constant("LOTE", 4, "9999"),
    Field::constant("TIPO_REGISTRO", 8, "9"),
    Field::blank("BRANCOS_9", 9, 9),
    Field::num("QUANTIDADE_LOTES", 18, 6),
    Field::num("QUANTIDADE_REGISTROS", 24, 6),
    Field::zeros("CONTAS_CONCILIACAO", 30, 6),
    Field::blank("BRANCOS_36", 36, 205),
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
    void escreve(const DadosRemessa &dados, const SaidaLinha &saida, ContadoresRemessa &contadores) const override;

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
