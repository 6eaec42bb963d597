/*
 * Holds the SQL texts and the table descriptions with which a supplier and its bank accounts,
 * occurrences and warehouses are read and written. A select joins in descriptions for display,
 * while the TabelaGravada beside it lists the key and the columns that go back to the one table it
 * names. Where the select renames a column, the description names the parameter after the alias,
 * so the two must change together. The search texts give their columns quoted headings; some end
 * open so that a condition can be added, others are closed by their own ORDER BY.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the supplier window (marker /*PRG # 4371*/).
namespace FornecedorSQL {

// The supplier row of the entity with the descriptions of its codes. A
// raw-material supplier with an inspection number and no sanitary body
// answers to the federal one ('SIF').
inline const char *const Fornecedor = R"(SELECT /*PRG # 4371*/ F.CODIGO_FORNECEDOR, F.ID_ENTIDADE, F.TIPO_PESSOA, F.CGC,
       F.INSCRICAO_ESTADUAL, F.RAZAO_SOCIAL, F.NOME_FANTASIA, F.CEP, F.ENDERECO, F.NUMERO, F.BAIRRO, F.CIDADE, F.UF,
       F.CAIXA_POSTAL, F.E_MAIL, F.FONE, F.FAX, F.CGC_MATRIZ, F.NOME_VENDEDOR, F.FORMA_LANCAMENTO, F.CODIGO_BANCO,
       F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE AS CONTA_CORRENTE_FORNECEDOR, F.DIGITO_CONTA_CORRENTE,
       F.TIPO_CHAVE, F.CHAVE_PIX, F.ID_LAYOUT_ORDEM_COMPRA, F.ID_TIPO_FORNECEDOR, F.FORMA_ENVIO_COTACAO,
       F.ORGAO_EMISSOR_RG, F.NUMERO_INSCRICAO_INSS, F.CBO, F.SITUACAO, F.TIPO_CONTA, F.SUJEITO_PRAZO_FIXO_VECTO,
       F.TIPO_FORNECEDOR,
       CASE WHEN F.ORGAO_SANITARIO IS NOT NULL THEN F.ORGAO_SANITARIO
            WHEN F.TIPO_FORNECEDOR = 'P' AND TRIM(F.SIF) <> '' THEN 'SIF' END::VARCHAR(10) AS ORGAO_SANITARIO,
       F.SIF, F.FORMA_RECEPCAO_PROD_MAT, F.ID_LAYOUT_ARQUIVO_EXP_REC, F.ID_LAYOUT_ETIQUETA_TERCEIROS,
       F.FORMA_CALCULO_DIFAL, F.SUJEITO_RETENCAO_IVA, F.LIMINAR_EXCLUIR_ICMS_BASE_PIS, F.PREVIDENCIA_SOBRE_RECEITA_BRU,
       F.NATUREZA_ESTABELECIMENTO, F.PRECO_JUSTO, F.QUALIDADE, F.PONTUALIDADE, F.ATENDIMENTO, F.INDICE_DESEMPENHO,
       F.CHEQUE_DEVOLVIDO, F.CHEQUE_ROUBADO, F.PROTESTO, F.ACAO_JUDICIAL, F.PONTUALIDADE_PAGTOS, F.BALANCO_ATUAL,
       F.BALANCO_ULTIMO, F.BALANCO_PENULTIMO, F.CODIGO_CONTA_CONTABIL, F.ID_HISTORICO, F.CODIGO_EMPENHO,
       CC.CONTA, CC.DESCRICAO AS DESCRICAO_CONTA, H.CODIGO_HISTORICO, H.DESCRICAO AS DESCRICAO_HISTORICO,
       E.DESCRICAO AS DESCRICAO_EMPENHO, LOC.DESCRICAO AS LAYOUT_ORDEM_COMPRA, TF.CODIGO_TIPO_FORNECEDOR,
       TF.DESCRICAO, B.NOME AS DESCRICAO_BANCO, LA.DESCRICAO AS DESCRICAO_MODELO_ARQUIVO,
       LE.DESCRICAO AS DESCRICAO_MODELO_ETIQUETA,
       CASE F.FORMA_RECEPCAO_PROD_MAT
            WHEN '0' THEN 'Recepcionar pela Etiqueta do Fornecedor usando dados do arquivo'
            WHEN '1' THEN 'Recepcionar pela Etiqueta do Fornecedor usando dados do codbar'
            WHEN '2' THEN 'Recepcionar com Etiqueta Própria e completar dados'
            WHEN '3' THEN 'Recepcionar com Etiqueta Própria manualmente'
            WHEN '4' THEN 'Gerar Etiquetas Automaticamente usando dados do arquivo'
            ELSE 'Sem Regra Definida' END AS DESC_FORMA_RECEPCAO_PROD_MAT
  FROM KAVRO_MAT.FORNECEDOR F
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = F.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = F.ID_HISTORICO
  LEFT JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = F.CODIGO_EMPENHO
  LEFT JOIN KAVRO_MAT.LAYOUT_ORDEM_COMPRA LOC ON LOC.ID_LAYOUT_ORDEM_COMPRA = F.ID_LAYOUT_ORDEM_COMPRA
  LEFT JOIN KAVRO_MAT.TIPO_FORNECEDOR TF ON TF.ID_TIPO_FORNECEDOR = F.ID_TIPO_FORNECEDOR
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO::TEXT = LTRIM(F.CODIGO_BANCO, '0')
  LEFT JOIN KAVRO_VEN.LAYOUT_ARQUIVO_EXP_REC LA ON LA.ID_LAYOUT_ARQUIVO_EXP_REC = F.ID_LAYOUT_ARQUIVO_EXP_REC
  LEFT JOIN KAVRO_VEN.LAYOUT_ETIQUETA_TERCEIROS LE ON LE.ID_LAYOUT_ETIQUETA_TERCEIROS = F.ID_LAYOUT_ETIQUETA_TERCEIROS
 WHERE F.ID_ENTIDADE = :ID_ENTIDADE)";

// The supplier's own columns; the entity's copies are set at every save.
inline const TabelaGravada TabelaFornecedor{
    "KAVRO_MAT.FORNECEDOR",
    {"ID_ENTIDADE"},
    {{"CODIGO_FORNECEDOR", nullptr, nullptr, true}, {"TIPO_PESSOA"}, {"CGC"}, {"INSCRICAO_ESTADUAL"}, {"RAZAO_SOCIAL"},
     {"NOME_FANTASIA"}, {"CEP"}, {"ENDERECO"}, {"NUMERO"}, {"BAIRRO"}, {"CIDADE"}, {"UF"}, {"CAIXA_POSTAL"},
     {"E_MAIL"}, {"FONE"}, {"FAX"}, {"CGC_MATRIZ"}, {"NOME_VENDEDOR"}, {"FORMA_LANCAMENTO"}, {"CODIGO_BANCO"},
     {"CODIGO_AGENCIA"}, {"DIGITO_AGENCIA"}, {"CONTA_CORRENTE", ":CONTA_CORRENTE_FORNECEDOR"},
     {"DIGITO_CONTA_CORRENTE"}, {"TIPO_CHAVE"}, {"CHAVE_PIX"}, {"ID_LAYOUT_ORDEM_COMPRA"}, {"ID_TIPO_FORNECEDOR"},
     {"FORMA_ENVIO_COTACAO"}, {"ORGAO_EMISSOR_RG"}, {"NUMERO_INSCRICAO_INSS"}, {"CBO"}, {"SITUACAO"}, {"TIPO_CONTA"},
     {"SUJEITO_PRAZO_FIXO_VECTO"}, {"TIPO_FORNECEDOR"}, {"ORGAO_SANITARIO"}, {"SIF"}, {"FORMA_RECEPCAO_PROD_MAT"},
     {"ID_LAYOUT_ARQUIVO_EXP_REC"}, {"ID_LAYOUT_ETIQUETA_TERCEIROS"},
     {"FORMA_CALCULO_DIFAL", "COALESCE(:FORMA_CALCULO_DIFAL, 'U')", ":FORMA_CALCULO_DIFAL"},
     {"SUJEITO_RETENCAO_IVA"}, {"LIMINAR_EXCLUIR_ICMS_BASE_PIS"}, {"PREVIDENCIA_SOBRE_RECEITA_BRU"},
     {"NATUREZA_ESTABELECIMENTO"}, {"PRECO_JUSTO"}, {"QUALIDADE"}, {"PONTUALIDADE"}, {"ATENDIMENTO"},
     {"INDICE_DESEMPENHO"}, {"CHEQUE_DEVOLVIDO"}, {"CHEQUE_ROUBADO"}, {"PROTESTO"}, {"ACAO_JUDICIAL"},
     {"PONTUALIDADE_PAGTOS"}, {"BALANCO_ATUAL"}, {"BALANCO_ULTIMO"}, {"BALANCO_PENULTIMO"}, {"CODIGO_CONTA_CONTABIL"},
     {"ID_HISTORICO"}},
    "/*PRG # 4371*/"};

// The configuration's default supplier account.
inline const char *const ContaPadrao =
    "select /*PRG # 4371*/ c.codigo_conta_contabil, c.conta, c.descricao, f.codigo_pais_empresa "
    "from kavro_fis.conta_contabil c, kavro.config_kavro f"
    " where c.codigo_conta_contabil = f.conta_contabil_default_fornec ";

// The typed account number among the last-level accounts.
inline const char *const ContaDoNumero =
    "select /*PRG # 4371*/ codigo_conta_contabil, ativa, "
    "kavro_fis.pkg_conta_contabil__possui_filhos(codigo_conta_contabil) possui_filhos from KAVRO_FIS.CONTA_CONTABIL "
    " where Conta = :Conta"
    "   AND kavro_fis.pkg_conta_contabil__possui_filhos(codigo_conta_contabil) = 0 ";

// Turns the type code a user sees into the ID_TIPO_FORNECEDOR that the supplier row stores. An
// unknown code gives no row, so the caller has to test for an empty result before taking the id.
inline const char *const TipoFornecedor =
    "SELECT /*PRG # 4371*/ ID_TIPO_FORNECEDOR FROM KAVRO_MAT.TIPO_FORNECEDOR WHERE CODIGO_TIPO_FORNECEDOR = :CODIGO ";

// The current company's activity branch: warehouses are kept only in agribusiness ("AGRI").
inline const char *const RamoAtividade =
    "SELECT /*PRG # 4371*/ UPPER(E.RAMO_ATIVIDADE) RAMO_ATIVIDADE FROM KAVRO_FIS.EMPRESA E "
    "WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The purchase-block history, oldest first; the newest row is the state.
inline const char *const HistoricoBloqueio =
    "SELECT /*PRG # 4371*/ H.SEQUENCIAL_HISTORICO_BLOQUEIO, H.DATA, H.MOTIVO, H.TIPO, "
    "CASE WHEN H.TIPO = 'B' THEN 'Bloqueado' ELSE 'Desbloqueado' END AS DESCRICAO_TIPO, H.USUARIO "
    "FROM KAVRO_MAT.HISTORICO_BLOQUEIO_FORNECEDOR H WHERE H.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR "
    "ORDER BY H.SEQUENCIAL_HISTORICO_BLOQUEIO";
// Reads the state from the end of the history: with row 7 of type 'B' and a later row 9 of another
// type, only the type of row 9 comes back. A supplier without history gives no row at all, which
// is different from a row whose type is not 'B'.
inline const char *const SituacaoBloqueio =
    "SELECT /*PRG # 4371*/ H.TIPO FROM KAVRO_MAT.HISTORICO_BLOQUEIO_FORNECEDOR H "
    "WHERE H.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR ORDER BY H.SEQUENCIAL_HISTORICO_BLOQUEIO DESC LIMIT 1";
// A change of state is a new row; older rows stay as history. The sequence number, date and user
// are not named here, so they are left to the table's own defaults or triggers. SituacaoBloqueio
// finds the new row only if its sequence number is higher than those before it.
inline const char *const InsereBloqueio =
    "INSERT /*PRG # 4371*/ INTO KAVRO_MAT.HISTORICO_BLOQUEIO_FORNECEDOR (MOTIVO, TIPO, CODIGO_FORNECEDOR) "
    "VALUES (:MOTIVO, :TIPO, :CODIGO_FORNECEDOR)";

// The Fornecedor query can also produce the code 'SIF' by itself, as a literal, without consulting
// this view.
inline const char *const OrgaosSanitarios = "SELECT /*PRG # 4371*/ CODIGO FROM KAVRO_MAT.V_ORGAO_SANITARIO ORDER BY CODIGO";

// Look-ups of the coded fields.
inline const char *const PesquisaBanco =
    R"(SELECT /*PRG # 4371*/ Nome "Nome", Codigo_Banco "Código" FROM KAVRO_FIN.BANCO )";
// The "Código" offered here is the layout's id itself, the same value the supplier row keeps in
// ID_LAYOUT_ORDEM_COMPRA, so no translation is needed. The text has no WHERE and ends in a blank,
// so a clause can follow it directly.
inline const char *const PesquisaLayoutOrdemCompra =
    R"(SELECT /*PRG # 4371*/ Descricao "Descrição", Id_LayOut_Ordem_Compra "Código" FROM KAVRO_MAT.LAYOUT_ORDEM_COMPRA )";
// Unlike the layout search, this one offers CODIGO_TIPO_FORNECEDOR and not the id. The chosen code
// has to go through the TipoFornecedor statement before it can be stored in the supplier row.
inline const char *const PesquisaTipoFornecedor =
    R"(SELECT /*PRG # 4371*/ Descricao "Descrição", Codigo_Tipo_Fornecedor "Código" FROM KAVRO_MAT.TIPO_FORNECEDOR )";
// Only active layouts meant for reception can be chosen. The Fornecedor query joins the same table
// without these two tests, so a supplier keeps showing the description of a layout that was
// switched off after it was chosen. A further condition must start with AND, as the WHERE is
// already here.
inline const char *const PesquisaModeloArquivo =
    R"(SELECT /*PRG # 4371*/ id_layout_arquivo_exp_rec "Código", descricao "Descrição" FROM kavro_ven.layout_arquivo_exp_rec
 WHERE recepcao = 1 AND ativo = 1 )";
// Filters by active only; this table is not tested for reception as the file layouts are. Here too
// a further condition has to start with AND.
inline const char *const PesquisaModeloEtiqueta =
    R"(SELECT /*PRG # 4371*/ id_layout_etiqueta_terceiros "Código", descricao "Descrição", leituras "Leituras"
  FROM kavro_ven.layout_etiqueta_terceiros WHERE ativo = 1 )";

} // namespace FornecedorSQL

namespace FornecedorSQL {

// The entity's bank accounts, active first and newest first, with the
// favoured supplier of another beneficiary's account.
inline const char *const ContasBancarias = R"(SELECT /*PRG # 4371*/ CCE.ID_CONTA_CORRENTE_ENTIDADE, CCE.ID_ENTIDADE,
       CCE.CODIGO_BANCO, B.NOME AS NOME_BANCO, CCE.CODIGO_AGENCIA AS AGENCIA, CCE.DIGITO_AGENCIA,
       CCE.CONTA_CORRENTE AS CONTA, CCE.DIGITO_CONTA, CCE.TIPO_CONTA, CCE.ATIVA, CCE.NOME,
       CCE.CNPJ_CPF AS CNPJ_CPF_FAVORECIDO, CCE.TIPO_PESSOA AS TIPO_PESSOA_FAVORECIDO, CCE.BENEFICIARIO_TERCEIRO,
       CCE.ID_ENTIDADE_FAVORECIDO,
       CASE WHEN CCE.ATIVA = 1 THEN 'Sim' ELSE 'Não' END::VARCHAR(3) AS DESCRICAO_ATIVA,
       CASE WHEN CCE.TIPO_CONTA = 1 THEN 'Corrente' ELSE 'Poupança' END::VARCHAR(10) AS DESCRICAO_TIPO_CONTA,
       F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL AS RAZAO_FAVORECIDO
  FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE CCE
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO::TEXT = LTRIM(CCE.CODIGO_BANCO, '0')
  LEFT JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO
  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE CCE.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY CCE.ATIVA DESC, CCE.ID_CONTA_CORRENTE_ENTIDADE DESC)";

// Four columns take their value from parameters named after the aliases of ContasBancarias:
// AGENCIA, CONTA, CNPJ_CPF_FAVORECIDO and TIPO_PESSOA_FAVORECIDO. Renaming an alias there without
// changing it here breaks the link between the grid's field and the stored column. The bank's
// name, the favoured supplier's code and name and the two DESCRICAO columns are left out because
// joins and CASE expressions produce them at each read.
inline const TabelaGravada TabelaContasBancarias{
    "KAVRO_FIN.CONTA_CORRENTE_ENTIDADE",
    {"ID_CONTA_CORRENTE_ENTIDADE"},
    {{"ID_ENTIDADE"}, {"CODIGO_BANCO"}, {"CODIGO_AGENCIA", ":AGENCIA"}, {"DIGITO_AGENCIA"}, {"CONTA_CORRENTE", ":CONTA"},
     {"DIGITO_CONTA"}, {"TIPO_CONTA"}, {"ATIVA"}, {"NOME"}, {"CNPJ_CPF", ":CNPJ_CPF_FAVORECIDO"},
     {"TIPO_PESSOA", ":TIPO_PESSOA_FAVORECIDO"}, {"BENEFICIARIO_TERCEIRO"}, {"ID_ENTIDADE_FAVORECIDO"}},
    "/*PRG # 4371*/"};

// Another account of the entity for the same favoured party (none counts as 0).
inline const char *const FavorecidoRepetido =
    "SELECT /*PRG # 4371*/ 1 FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE "
    "WHERE COALESCE(ID_ENTIDADE_FAVORECIDO, 0) = COALESCE(:ID_ENTIDADE_FAVORECIDO, 0) AND ID_ENTIDADE = :ID_ENTIDADE";

// Picks the mask by the person type: 'J' gives the CNPJ mask and 'F' the CPF mask. The CASE has no
// ELSE, so any other type, or null, gives a row with a null mask, not an empty result.
inline const char *const MascaraTipoPessoa =
    "SELECT /*PRG#8382*/ CASE :TIPO_ENTIDADE WHEN 'J' THEN C.MASCARA_CNPJ WHEN 'F' THEN C.MASCARA_CPF END MASCARA "
    "FROM KAVRO.CONFIG_KAVRO C";

// Only suppliers in situation 'A' are offered. The search gives CODIGO_FORNECEDOR, while the
// account stores the entity in ID_ENTIDADE_FAVORECIDO, so the choice must be translated;
// ContasBancarias goes the opposite way, from the entity to its supplier. The closing ORDER BY
// leaves no room to append a condition.
inline const char *const PesquisaFavorecido =
    R"(SELECT /*PRG # 4371*/ CODIGO_FORNECEDOR "Código", RAZAO_SOCIAL "Razão Social" FROM KAVRO_MAT.FORNECEDOR
 WHERE SITUACAO = 'A' ORDER BY CODIGO_FORNECEDOR)";
// The bank joins compare this code as text with the stored code stripped of leading zeros: an
// account holding '001' becomes '1' and finds bank 1. A code made only of zeros becomes an empty
// text and finds no bank, but the account still appears because the join is a LEFT JOIN.
inline const char *const PesquisaBancoConta =
    R"(SELECT /*PRG # 4371*/ CODIGO_BANCO "Código", NOME "Descrição" FROM KAVRO_FIN.BANCO ORDER BY CODIGO_BANCO)";

// Occurrences: dated notes about the supplier, newest first.
inline const char *const Ocorrencias = R"(SELECT /*PRG # 4371*/ O.*
  FROM KAVRO_MAT.OCORRENCIA_FORNECEDOR O
 WHERE O.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
 ORDER BY O.DATA_CRIACAO DESC, O.ID_OCORRENCIA_FORNECEDOR DESC)";

// Ocorrencias reads O.*, so a column added to the table reaches the dataset by itself, but it is
// written only once it is listed here. The reader's name and date are columns apart from the
// author's, so marking a note as read need not touch who wrote it or when.
inline const TabelaGravada TabelaOcorrencias{
    "KAVRO_MAT.OCORRENCIA_FORNECEDOR",
    {"ID_OCORRENCIA_FORNECEDOR"},
    {{"CODIGO_FORNECEDOR", nullptr, nullptr, true}, {"USUARIO"}, {"DATA_CRIACAO"}, {"USUARIO_LEITURA"}, {"DATA_LEITURA"},
     {"HISTORICO"}},
    "/*PRG # 4371*/"};

// Warehouses, with the supplier's name.
inline const char *const Armazens = R"(SELECT /*PRG # 4371*/ A.ID_ARMAZEM, A.CODIGO_FORNECEDOR, A.NOME, A.CEP, A.ENDERECO,
       A.BAIRRO, A.CIDADE, A.ESTADO, A.FONE, A.UNIDADE_MEDIDA, A.CAPACIDADE_ARMAZENAMENTO, A.OBSERVACAO, F.RAZAO_SOCIAL
  FROM KAVRO_MAT.ARMAZEM A
  JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR
 WHERE A.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
 ORDER BY A.ID_ARMAZEM)";

// RAZAO_SOCIAL is read by Armazens but left out here, because it belongs to the supplier's table.
// The other columns have the same name in the select and in the table, so none needs a parameter
// of its own.
inline const TabelaGravada TabelaArmazens{
    "KAVRO_MAT.ARMAZEM",
    {"ID_ARMAZEM"},
    {{"CODIGO_FORNECEDOR"}, {"NOME"}, {"CEP"}, {"ENDERECO"}, {"BAIRRO"}, {"CIDADE"}, {"ESTADO"}, {"FONE"}, {"UNIDADE_MEDIDA"},
     {"CAPACIDADE_ARMAZENAMENTO"}, {"OBSERVACAO"}},
    "/*PRG # 4371*/"};

// The local postal codes with their cities.
inline const char *const PesquisaCEP = R"(SELECT /*PRG # 4371*/ CEP.CEP "CEP", CEP.LOGRADOURO "Logradouro", C.DESCRICAO "Cidade",
       C.UF "Estado"
  FROM KAVRO_FIN.CEP CEP
  JOIN KAVRO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE)";

// This text ends without a blank, so a clause appended to it must bring its own.
inline const char *const PesquisaUnidadeMedida =
    R"(SELECT /*PRG # 4371*/ DESCRICAO "Descrição", CODIGO_UNIDADE_MEDIDA "Código" FROM KAVRO_MAT.UNIDADE_MEDIDA)";

// The accounts a supplier may take: active, of the last level, enabled for suppliers.
inline const char *const ContaDeFornecedor = R"( C.ATIVA = 1
   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0
   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_FORNECEDOR X WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL))";
// Not a complete statement: it stops at WHERE and needs a condition such as ContaDeFornecedor,
// which begins with a blank and uses the same alias C. Joined, they read "WHERE C.ATIVA = 1 AND
// ...". Another condition can follow with AND, and any condition used here must keep the alias C.
inline const char *const PesquisaContaFornecedor = R"(SELECT DISTINCT /*PRG # 4371*/ C.CONTA "Conta", C.DESCRICAO "Descrição",
       C.CLASSIFICACAO "Classificação"
  FROM KAVRO_FIS.CONTA_CONTABIL C
 WHERE)";
// As with the supplier type, the code shown is not the key: the supplier row stores ID_HISTORICO,
// while this search offers CODIGO_HISTORICO.
inline const char *const PesquisaHistorico =
    R"(SELECT /*PRG # 4371*/ Descricao "Descrição", Codigo_Historico "Código" FROM KAVRO_FIS.HISTORICO )";

} // namespace FornecedorSQL
