#pragma once

// The statements of a purchase invoice's product items: the record window's
// item list with its modify statement, the reads of the item's checks, the
// server routines run after an item changed, and the item window's units,
// look-ups, batches, split and CFOP reads.

#include "foundation/RegistroSQL.h"
#include "purchases/taxrules/PisCofinsItem.h"
#include "purchases/taxrules/SituacaoItem.h"
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include "platform/db/Variant.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

class DataSet;
class Query;

namespace ItemEntradaSQL {

// One row of a statement with its binds, read into q; false when it has none.
bool LeLinha(Query &q, const char *Sql, std::initializer_list<std::pair<const char *, Variant>> Binds);
// The row of an IPI or PIS/COFINS CST (SituacaoIpi, SituacaoPisCofins) as the
// tax rules check it; none without a row.
std::optional<taxrules::SituacaoIPIouPisCofins> SituacaoIpiOuPisCofins(const char *Sql, const Variant &Codigo);
// The types of a line's ICMS, IPI and PIS/COFINS CSTs as the recomputations
// read them, in one read; a code without a row counts as type 0.
taxrules::TiposSituacaoItem TiposDasSituacoes(const Variant &Icms, const Variant &Ipi, const Variant &PisCofins);

// The record window's items (:sequencial_nota_entrada), each with its
// electronic-document item.
extern const char *const Itens;
// The item as the list's cached updates write it (modify only).
const TabelaGravada &TabelaItemEntrada();

// What the item's checks before it is stored read.
extern const char *const CfopDoItem;             // :CODIGO_NATUREZA_OPERACAO
extern const char *const BaseCreditoPermitida;   // :CFOP, :CODIGO
extern const char *const TipoCreditoPermitido;   // :CFOP, :CODIGO
extern const char *const SituacaoIcms;           // :CODIGO
extern const char *const SituacaoIpi;            // :CODIGO
extern const char *const SituacaoPisCofins;      // :CODIGO
extern const char *const PessoaFisicaPisCofins;  // :CODIGO_FORNECEDOR, :CODIGO
// A PIS/COFINS CST with its credit facts, its default rates and the
// company's regime (:CODIGO, :CODIGO_EMPRESA), and the default rates of
// such a row by the company's regime.
extern const char *const PadraoPisCofins;
taxrules::AliquotasPisCofins AliquotasPadraoDaLinha(const DataSet &Linha);
extern const char *const QuantidadeConvertida;   // :MATERIAL, :QUANTIDADE, :UNIDADE -> QTDE
extern const char *const TotalLote;              // :SEQUENCIAL_ITEM_ENTRADA -> QUANTIDADE

// After an item changed.
extern const char *const SomaIcmsSt;             // :SEQUENCIAL_NOTA_ENTRADA -> TOTAL
extern const char *const GeraTributacaoItem;     // :sequencial_nota
extern const char *const GeraRateioItens;        // :p_sequencial_nota_entrada
extern const char *const TributacaoManual;       // :SEQUENCIAL_NOTA_ENTRADA -> MAIOR, QTD_ITENS
extern const char *const AtualizarNotaDevolucao; // :id_devolucao_cliente, :sequencial_nota_entrada
extern const char *const GeraTributacaoResumida; // :sequencial_nota_entrada
extern const char *const ValorTotalNota;         // :SEQUENCIAL_NOTA_ENTRADA -> VALOR_TOTAL

// The item window.
extern const char *const Unidades;               // :material
extern const char *const UnidadesEquivalentes;   // :CODIGO_MATERIAL
extern const char *const UnidadeCompra;          // :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL -> RESULT
extern const char *const FatorConversao;         // :cod_material, :unidade -> FATOR_CONVERSAO
extern const char *const TipoMaterial;           // :CODIGO_MATERIAL
extern const char *const Material;               // :CODIGO_MATERIAL
extern const char *const Bloqueado;              // :CODIGO_MATERIAL -> BLOQUEADO
extern const char *const PesquisaMaterial;
extern const char *const PesquisaMaterialFornecedor; // :FORNECEDOR
extern const char *const MaterialDoFornecedor;   // :CODIGO_FORNECEDOR, :CODIGO_MATERIAL_FORNECEDOR
extern const char *const PesquisaAlmoxarifado;   // :empresa
extern const char *const NomeAlmoxarifado;       // :CODIGO_ALMOXARIFADO
extern const char *const FlagsCategoria;         // :SEQUENCIAL_CATEGORIA_ENTRADA

// The average cost's chain of complementary invoices: the next invoice
// forward (one that complements the cursor's) or backward (the one the
// cursor's complements), for the counterpart of the walk (:empresa,
// :sequencial_nota_entrada, :devolucao, :cli_for).
QString NotaVizinha(bool Complementar);

// The CFOP.
extern const char *const EstadoEmpresaEFrete;    // :SEQUENCIAL_NOTA_ENTRADA -> UF_EMPRESA, EH_FRETE
// The CFOP look-up of a scope (TIPO_NATUREZA "DE", "EI" or "FE"; nullptr: every CFOP).
QString PesquisaCfop(const char *TipoNatureza);
extern const char *const ObservacaoImposto;      // :CFOP, :TIPO_IMPOSTO, :CODIGO_EMPRESA
extern const char *const BaseCreditoCfop;        // :codigo_natureza_operacao

// Batches.
extern const char *const Lotes;                  // :SEQUENCIAL_ITEM_ENTRADA
const TabelaGravada &TabelaLote(bool SoValidade);
extern const char *const GeraLoteValidade;       // :sequencial_item, :codigo_material
extern const char *const LoteValidadeCompra;     // :CODIGO_MATERIAL
extern const char *const ApagaLotesVazios;       // :SEQUENCIAL_ITEM_ENTRADA
// The remittance notes a returned item may point to (:FORNECEDOR, :MATERIAL).
QString NotaRemessa();                           // + :NOTA_SAIDA
QString PesquisaNotaRemessa();

// The split over cost objects and commitments.
extern const char *const ObjetoCustoEmpenho;     // :material, :almoxarifado, :sequencial_nota_entrada
const TabelaGravada &TabelaObjetoCustoEmpenho();
extern const char *const TotalCusto;             // :valor_desconto, :material, :nota_entrada
extern const char *const TotalRateio;            // :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL, :CODIGO_ALMOXARIFADO
extern const char *const MaterialCombustivel;    // :CODIGO_MATERIAL, :CODIGO_EMPRESA

} // namespace ItemEntradaSQL
