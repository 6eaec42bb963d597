#pragma once

// The export table of a product library. A library lists its exports once,
//
//     #define EXPORTACOES_VALTRINO(EXPORTACAO) (one row a line, each ending in a backslash)
//         EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_itau,
//                    "Pagamento eletrônico Itaú SISPAG", GeraPagamentoEletronicoHost)
//         ...
//     VALTRINO_TABELA_EXPORTACOES(EXPORTACOES_VALTRINO)
//
// one row per export: its kind (TipoExportacao, host_api/Exportacoes.h), its
// name, the host's menu text and its runner. From that list come the extern "C"
// entry points, each with its kind's signature, and the table the host reads
// through TabelaExportacoes. The runner of each kind:
//   Janela            the window's variable (F_ParametroFinanceiro), shown by
//                     ExecutaExportacaoJanela;
//   ArquivoPagamento  a routine (const char *export, janela **, carrier *);
//   RetornoPagamento  a routine (const char *export, janela **).
//   BoletoMatricial   a routine (const char *export, dataset **, printer **).
//   DuplicataMatricial a routine (const char *export, janela **).
//   GerenciadorEdoc   a routine (const char *export, ids, quantidade, resultado *).
//   JanelaRegistro    a routine (const char *export, empresa, chave, modo, modal).
//   PontoVenda        a routine (const char *export, conexão do ponto de venda, operacoes **).
// A new kind of export adds its value to TipoExportacao, its host objects to
// host_api/, a VALTRINO_ENTRADA_<kind> macro below and the host's runner.

#include "host_api/Exportacoes.h"

#include <iterator>

// Marks a function of a product library's export table: C linkage, the
// product's name, visible to the host (everything else in the library is
// hidden).
#define VALTRINO_EXPORT extern "C" __attribute__((visibility("default")))

#define VALTRINO_ENTRADA_Janela(nome, janela) \
    VALTRINO_EXPORT void nome(void *, bool Modal) { ExecutaExportacaoJanela(janela, Modal); }

#define VALTRINO_ENTRADA_ArquivoPagamento(nome, executa)                                            \
    VALTRINO_EXPORT void nome(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) \
    {                                                                                                \
        executa(#nome, janela, senha);                                                               \
    }

#define VALTRINO_ENTRADA_RetornoPagamento(nome, executa) \
    VALTRINO_EXPORT void nome(TF_Processar_Retorno **janela) { executa(#nome, janela); }

#define VALTRINO_ENTRADA_BoletoMatricial(nome, executa) \
    VALTRINO_EXPORT void nome(TDataSetBoleto **dados, MatrixPrinter **impressora) { executa(#nome, dados, impressora); }
#define VALTRINO_ENTRADA_DuplicataMatricial(nome, executa) \
    VALTRINO_EXPORT void nome(TF_Faturamento **janela) { executa(#nome, janela); }
#define VALTRINO_ENTRADA_GerenciadorEdoc(nome, executa)                                                  \
    VALTRINO_EXPORT void nome(const double *ids, int quantidade, ResultadoGerenciadorEdoc *resultado) \
    {                                                                                                 \
        executa(#nome, ids, quantidade, resultado);                                                   \
    }
#define VALTRINO_ENTRADA_JanelaRegistro(nome, executa)                                           \
    VALTRINO_EXPORT void nome(int empresa, const char *chave, const char *modo, bool modal) \
    {                                                                                          \
        executa(#nome, empresa, chave, modo, modal);                                           \
    }
#define VALTRINO_ENTRADA_PontoVenda(nome, executa) \
    VALTRINO_EXPORT void nome(pg_conn *conexao, OperacoesNFCe **operacoes) { executa(#nome, conexao, operacoes); }
#define VALTRINO_ENTRADA(tipo, nome, descricao, executa) VALTRINO_ENTRADA_##tipo(nome, executa)
#define VALTRINO_LINHA_TABELA(tipo, nome, descricao, executa) ExportacaoBiblioteca{#nome, TipoExportacao::tipo, descricao},

#define VALTRINO_TABELA_EXPORTACOES(LISTA)                                             \
    LISTA(VALTRINO_ENTRADA)                                                            \
    VALTRINO_EXPORT const ExportacaoBiblioteca *TabelaExportacoes(int *quantidade)     \
    {                                                                                  \
        static const ExportacaoBiblioteca tabela[] = {LISTA(VALTRINO_LINHA_TABELA)};   \
        *quantidade = int(std::size(tabela));                                          \
        return tabela;                                                                 \
    }
