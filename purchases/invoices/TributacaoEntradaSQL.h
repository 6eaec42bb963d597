#pragma once

// The statements of an invoice's tax lines (KAVRO_MAT.TRIBUTACAO_ENTRADA): the
// tax summary and the other taxes of the record window's "Impostos" tab, the
// checks of an other-tax line and its window's reads and look-ups, and the
// tax package's routines the record window runs.

#include "foundation/RegistroSQL.h"

namespace TributacaoEntradaSQL {

// The summary lines (:sequencial_nota_entrada, :frete): ICMS to ISS, or ICMS
// to COFINS on a freight document, whose ISS is an other tax.
extern const char *const Resumo;
// The summary's only statement: the observation of a line.
const TabelaGravada &TabelaResumo();

// The other taxes (:sequencial_nota_entrada, :codigo_pais, :frete).
extern const char *const OutrosImpostos;
const TabelaGravada &TabelaOutrosImpostos();

// The country code of the invoice's company (:CODIGO_EMPRESA -> CODIGO_PAIS).
extern const char *const PaisDaEmpresa;

// The checks before an other-tax line is stored.
extern const char *const TipoImpostoPermitido;   // :CODIGO_PAIS, :CODIGO_TIPO_IMPOSTO, :SEQUENCIAL_CATEGORIA_ENTRADA, :FRETE
extern const char *const RetencaoPermitida;      // :CODIGO_RETENCAO, :CODIGO_TIPO_IMPOSTO -> ID_TIPO_RETENCAO_IRRF, DESCRICAO

// The other-tax window.
extern const char *const TipoImposto;            // :CODIGO_TIPO_IMPOSTO, :SEQUENCIAL_CATEGORIA_ENTRADA
extern const char *const NaturezaDosItens;       // :CODIGO_NATUREZA_OPERACAO, :SEQUENCIAL_NOTA_ENTRADA -> NOME
// Look-ups: the numbers of the invoice (%1 country code, %2 category; %1
// invoice; %1 tax type) written into the text.
extern const char *const PesquisaTipoImposto;
extern const char *const PesquisaNatureza;
extern const char *const PesquisaRetencao;

// The tax package.
extern const char *const GeraTribGadoAvulsa;     // :p_sequencial_nota_entrada, :p_codigo_empresa

} // namespace TributacaoEntradaSQL

// The other item kinds of an invoice (:sequencial_nota_entrada) and their
// modify statements: lines are only changed here, never added or deleted.
namespace OutrosItensSQL {

// Free-description (service or summary) lines.
extern const char *const ItensDescricao;
const TabelaGravada &TabelaItemDescricao();
// Livestock-species lines.
extern const char *const ItensEspecie;
const TabelaGravada &TabelaItemEspecie();
// The lines of the customer return the invoice answers.
extern const char *const ItensDevolucao;
const TabelaGravada &TabelaItemDevolucao();

// A fiscal classification by its number (:CODIGO -> DESCRICAO, ID_CLASSIFICACAO_FISCAL).
extern const char *const ClassificacaoFiscal;

// The sales product of a code (:CODIGO_PRODUTO -> SEQUENCIAL_PRODUTO).
extern const char *const SequencialProduto;

// The customer-return window: a sales product by its code (:CODIGO_PRODUTO),
// and the PIS/COFINS parameter rows of an operation for the company, the
// customer and the line's classification (:codigo_empresa,
// :sequencial_natureza_operacao, :codigo_cliente, :id_classificacao_fiscal ->
// CODIGO_TIPO_IMPOSTO, 3 PIS or 4 COFINS).
extern const char *const ProdutoDevolucao;
// The look-ups the item windows share: units, ICMS CSTs by description,
// credit bases, PIS/COFINS CSTs of entry.
extern const char *const PesquisaUnidade;
extern const char *const PesquisaCstIcms;
extern const char *const PesquisaBaseCredito;
extern const char *const PesquisaCstPisCofins;
extern const char *const AliquotaPisCofins;

} // namespace OutrosItensSQL
