#pragma once

// Record tables and field writers that several CNAB 240 bank layouts share
// beyond the FEBRABAN ones of LeiauteCnab240.h: the FGTS complement of segment
// W, the state tributes of segment N (GARE-SP, DARJ, vehicle taxes) and the
// writers that fill a table's fields by their FEBRABAN names. A bank's unit
// edits these tables and calls these writers; what it fills differently stays
// in the unit.

#include "payments/remittance/LeiauteCnab240.h"

#include <initializer_list>

namespace Cnab240 {

// Segment W with the FGTS guide's identification (revenue code, taxpayer,
// FGTS identifier, Conectividade Social seal), as Banco do Brasil, Real and
// Bradesco write it.
inline constexpr auto SegmentoW_FGTS = SegmentoW.renamed("Segmento W (FGTS)").replace<4>("LACRE", {
    RecordField::textAsIs("CODIGO_RECEITA", 179, 6),
    RecordField::textAsIs("TIPO_CONTRIBUINTE", 185, 2),
    RecordField::textAsIs("INSCRICAO_CONTRIBUINTE", 187, 14),
    RecordField::textAsIs("IDENTIFICADOR_FGTS", 201, 16),
    RecordField::num("LACRE", 217, 9),
    RecordField::num("DV_LACRE", 226, 2),
    RecordField::blank("BRANCOS_228", 228, 3),
});

// Positions 111-230 of segment N for the state tributes.
inline constexpr auto SegmentoN_GARE = SegmentoN.renamed("Segmento N (GARE-SP)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::num("CODIGO_TRIBUTO", 133, 2),
    RecordField::date("DATA_VENCIMENTO", 135),
    RecordField::num("INSCRICAO_ESTADUAL", 143, 12),
    RecordField::num("DIVIDA_ATIVA", 155, 13),
    RecordField::num("PERIODO_REFERENCIA", 168, 6),
    RecordField::num("PARCELA_NOTIFICACAO", 174, 13),
    RecordField::amount("VALOR_RECEITA", 187, 15),
    RecordField::amount("JUROS_ENCARGOS", 202, 14),
    RecordField::amount("VALOR_MULTA", 216, 14),
    RecordField::blank("BRANCOS_230", 230, 1),
});

inline constexpr auto SegmentoN_DARJ = SegmentoN.renamed("Segmento N (DARJ)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::num("INSCRICAO_ESTADUAL", 133, 8),
    RecordField::num("DOCUMENTO_ORIGEM", 141, 16),
    RecordField::amount("VALOR_PRINCIPAL", 157, 15),
    RecordField::zeros("ATUALIZACAO_MONETARIA", 172, 15),
    RecordField::amount("JUROS_ENCARGOS", 187, 15),
    RecordField::amount("VALOR_MULTA", 202, 15),
    RecordField::date("DATA_VENCIMENTO", 217),
    RecordField::num("PERIODO_PARCELA", 225, 6),
});

// IPVA (25), vehicle licensing (26) and DPVAT (27).
inline constexpr auto SegmentoN_Veiculo = SegmentoN.renamed("Segmento N (IPVA/DPVAT)").replace("INFORMACOES_TRIBUTO", {
    RecordField::text("CODIGO_RECEITA", 111, 6),
    RecordField::num("TIPO_CONTRIBUINTE", 117, 2),
    RecordField::num("INSCRICAO_CONTRIBUINTE", 119, 14),
    RecordField::num("CODIGO_TRIBUTO", 133, 2),
    RecordField::num("ANO_BASE", 135, 4),
    RecordField::num("RENAVAM", 139, 9),
    RecordField::text("UF", 148, 2),
    RecordField::num("MUNICIPIO", 150, 5),
    RecordField::text("PLACA", 155, 7).mustFit(),
    RecordField::text("OPCAO_PAGAMENTO", 162, 1),
    RecordField::text("LICENCIAMENTO", 163, 1),
    RecordField::blank("BRANCOS_164", 164, 67),
});

// A payment form among the listed ones (the name the CNAB 240 units use).
inline constexpr auto &FormaEm = ModalidadeEm;

// The amounts a tribute's complement carries; each layout says which of the
// item's amounts go where.
struct ValoresTributo {
    Currency principal; // principal, INSS or revenue value
    Currency multa;
    Currency juros;     // interest and charges
    Currency outras;    // other entities (GPS)
    Currency base;      // what the DARF Simples percentage is taken of
};

// The record of a table with bank, lote and record number filled.
FixedRecord Registro(const RecordLayout &tabela, const ContextoRegistro &c);

// Records that the layouts of adjustment rule B (Banco do Brasil, Bradesco)
// fill alike, each under its bank's table; the caller adds its departures.
// Segment B: the payee's address, the due date, the amount paid, the rebate,
// the discounts and the interest.
FixedRecord SegmentoBTitulo(const RecordLayout &tabela, const ContextoRegistro &c);
// Segment J of a slip: its bar code (rebuilt when it has no face value), the
// nominal value, discounts and charges, the amount paid.
FixedRecord SegmentoJTitulo(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia);
// Segment J-52: payer, beneficiary and drawer.
FixedRecord SegmentoJ52Titulo(const RecordLayout &tabela, const ContextoRegistro &c);
// Segment N of a tribute paid with the amount paid; DARJ's interest is the
// interest alone, the others add the other entities.
FixedRecord SegmentoNTributo(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia);

// Segment O of a bill with bar code: the code, the utility's name, the dates
// (the bill's own, or the item's due date and the lote's payment date), the
// amount paid, the reference and the nosso número.
FixedRecord SegmentoOConta(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia,
                           bool datasDoBoleto);

// Segment W with the FGTS guide.
QString SegmentoWFgts(const RecordLayout &tabela, const ContextoRegistro &c);
// The lote trailer (records and sum) and the file trailer (lotes and records).
QString TrailerLoteDe(const RecordLayout &tabela, const ContextoRegistro &c);
// The lote trailer's record, for a layout that adds its own sums.
FixedRecord TrailerLoteRegistro(const RecordLayout &tabela, const ContextoRegistro &c);
QString TrailerArquivoDe(const RecordLayout &tabela, const ContextoRegistro &c);

// The payee's bank, agency and account with their check digits (segment A).
void ContaFavorecido(FixedRecord &r, const ContextoRegistro &c);
// The payee's registration and address with the postcode of
// FormataNumero8Digitos, split 5 + 3 where the table has both parts (segment B).
void EnderecoFavorecido(FixedRecord &r, const ContextoRegistro &c);
// The complement of a tribute (positions 111-230 of segment N): every field
// the table has, from the item and the amounts given. The DARF Simples
// percentage needs the accumulated gross revenue: without it the record
// cannot be written.
void Tributo(FixedRecord &r, const ContextoRegistro &c, const ValoresTributo &v);
// The company's agency digit and its account's one or two digits.
void DigitosContaEmpresa(FixedRecord &r, const ContextoRegistro &c);
// The FGTS guide's fields of segment W.
void ComplementoFgts(FixedRecord &r, const ContextoRegistro &c);
// The item's reference for the bank: its key, or its kind and key.
QString ReferenciaItem(const ContextoRegistro &c);
QString TipoReferenciaItem(const ContextoRegistro &c);
DateTime DataPagamentoLote(const ContextoRegistro &c);
// "PP" for a savings account (account kinds 02 and 12), else "CC".
QString FinalidadeConta(const ContextoRegistro &c);
// Whether the first ten characters of a title number, without their first
// "-" and then their first "/", read as a number (123-4/5 does, 12A does not).
bool NumeroTituloNumerico(const QString &numeroTitulo);
// The finding of a payable title (form 01, document kind 01 or 03) whose
// number does not read as a number.
void AchadoNumeroTitulo(const RegistroDados &item, QStringList &achados);

} // namespace Cnab240

// The layouts of adjustment rule B (Banco do Brasil, Bradesco): no document
// check, the amount paid in the lote sums, no amounts for the file check.
class GeradorCnab240RegraB : public GeradorCnab240
{
public:
    bool validaDocumentos() const override { return false; }
    Currency valorTotalPagamento(const std::vector<RegistroDados> &) const override { return {}; }

protected:
    AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const override;
    Currency valorEscrito(const QString &, const RegistroDados &item, const AjusteTitulo &) const override;
    bool somaValores() const override { return false; }
};

// The layouts of adjustment rule A (HSBC, Real, Santander): the supplier's
// document checked, the amounts written compared with the batch total.
class GeradorCnab240RegraA : public GeradorCnab240
{
public:
    // Whether a title without rebate gets its daily discount only while today
    // is before its due date.
    explicit GeradorCnab240RegraA(bool diarioSoAntesDoVencimento) : diarioSoAntesDoVencimento_(diarioSoAntesDoVencimento) {}
    bool validaDocumentos() const override { return true; }
    Currency valorTotalPagamento(const std::vector<RegistroDados> &itens) const override;

protected:
    AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const override;
    bool somaValores() const override { return true; }

private:
    bool diarioSoAntesDoVencimento_;
};
