#pragma once

// The statements of the purchase-invoice list and its record window: the
// list of closed, cancelled and denied invoices with its computed columns,
// the header's modify statement, and the small reads of the two windows.

#include "foundation/RegistroSQL.h"

#include <QString>

namespace NotasEntradaSQL {

// The list (parameters CODIGO_EMPRESA, 0 all; DATA_INICIAL, DATA_FINAL;
// CHAVE, 0 all; FECHADA, CANCELADA, DENEGADA 'S' or 'N').
QString Lista();
// The header as the list's cached updates write it (modify only).
const TabelaGravada &TabelaNotaEntrada();
// The header's modify statement: it writes only the columns the clerk
// changed (the field's value differs from the one read), so two clerks on one
// invoice keep each other's changes; a column whose value is normalised
// (nulls as 0 or 'N') is also written while it is stored null.
QString AlteraCabecalho();
// Another invoice of the company with the same supplier, number, series and
// model (not cancelled), but the invoice being saved (:SEQUENCIAL_NOTA_ENTRADA),
// compared as the key nota_entrada_documento compares them: the series
// without blanks and leading zeros, an empty model read as the category's
// (:SEQUENCIAL_CATEGORIA_ENTRADA).
extern const char *const MesmoDocumento;

// The filter's companies.
extern const char *const Empresas;
extern const char *const ConfigKavro;
extern const char *const Categoria;            // :SEQUENCIAL_CATEGORIA_ENTRADA
extern const char *const NotaEntradaParametro; // :CODIGO_EMPRESA
extern const char *const SituacaoTelas;        // :SITUACAO
extern const char *const QuantidadeHistorico;  // :SEQUENCIAL_NOTA_ENTRADA
extern const char *const AtualizaNotaEntrada;  // :SEQUENCIAL_NOTA
extern const char *const ValidarNotaImposto;   // :SEQUENCIAL_NOTA
extern const char *const Historico;            // :sequencial_nota_entrada

// The record window.
extern const char *const Parametros;           // :CODIGO_EMPRESA
extern const char *const CategoriaPermitida;   // :SEQUENCIAL_CATEGORIA_ENTRADA
extern const char *const CategoriaFlags;       // :SEQUENCIAL_CATEGORIA_ENTRADA
extern const char *const ModalidadeFrete;      // :TODAS (1: every code)
extern const char *const Estados;
extern const char *const Usuario;
extern const char *const FornecedorPorCGC;     // :cgc
extern const char *const ClientePorCGC;        // :cgc
extern const char *const PesquisaFornecedor;
extern const char *const PesquisaCliente;
extern const char *const PesquisaEmpresa;
extern const char *const PesquisaCategoria;
// What the header's save checks read.
extern const char *const DocumentoGravado;     // :SEQUENCIAL_NOTA_ENTRADA
extern const char *const FlagsCategoriaGravacao; // :SEQUENCIAL_CATEGORIA_ENTRADA
extern const char *const UltimaEmissaoOrdem;   // :SEQUENCIAL_NOTA_ENTRADA
extern const char *const PedidosDevolvidos;    // :SEQUENCIAL_NOTA_ENTRADA
extern const char *const OrgaoSefaz;           // :UF
extern const char *const ModeloEletronico;     // :ID_MODELO_DOCUMENTO_EFD
extern const char *const ModeloPorCodigo;      // :CODIGO
extern const char *const PesquisaModelo;
extern const char *const TiposLigacao;
extern const char *const GruposTensao;
extern const char *const ParametroEnergia;     // :CODIGO_EMPRESA
extern const char *const NcmCadastrado;        // :NCM
extern const char *const AlteraValorNota;
extern const char *const NotaSuprimento;       // :P_NOTA_SUPRIMENTO
extern const char *const TotalCusto;           // :SEQUENCIAL_NOTA_ENTRADA

} // namespace NotasEntradaSQL
