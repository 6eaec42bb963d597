#pragma once

// The statements of the collection instruction batch window. Values are
// binds; the only text added at run time is a column of the title list
// (from its fixed list) and title keys read from the database.
namespace InstrucaoLoteSQL {

// The open titles (Q_Titulo), of a company (0: all) and a local company (0:
// all); the period queries add their condition.
inline const char *const Titulos = R"(SELECT V.SEQUENCIAL_TITULO_RECEBER "Chave",
       V.NUMERO_TITULO "Numero",
       V.CODIGO_EMPRESA "Codigo Empresa",
       V.CODIGO_ESPECIE "Especie",
       V.FAVORECIDO "Favorecido",
       V.DATA_VENCIMENTO "Vencimento",
       V.VALOR "Valor",
       V.CODIGO_CLIENTE "Codigo Cliente",
       V.DATA_EMISSAO "Data Emissão",
       V.ORIGEM "Origem",
       V.CODIGO_BANCO "Codigo Banco",
       V.ABATIMENTO "Abatimento",
       V.NUMERO_TITULO_BANCO "numero_titulo_banco",
       V.SEQUENCIAL_BORDERO "Borderô",
       V.VALOR_ABERTO "VALOR_ABERTO"
  FROM KAVRO_FIN.V_TITULO_RECEBER V
 WHERE V.DATA_BAIXA IS NULL
   AND V.CODIGO_EMPRESA = CASE WHEN :empresa = 0 THEN V.CODIGO_EMPRESA ELSE :empresa END
   AND V.CODIGO_EMPRESA_LOCAL = CASE WHEN :codigo_empresa_local = 0 THEN V.CODIGO_EMPRESA_LOCAL
                                     ELSE :codigo_empresa_local END
   AND KAVRO.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1)";
// Open titles of closed folders (Q_PastasFechadas): tied to an order that
// went in a shipment already closed, of a title species sent to the bank in
// a remittance and a collection species of type CO, with no instruction yet
// of a kind that generates a remittance. The filter species adds
// PorEspecieTitulo.
inline const char *const PastasFechadas = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER "Chave",
       T.NUMERO_TITULO "Numero",
       T.CODIGO_EMPRESA "Codigo Empresa",
       E.CODIGO_ESPECIE "Especie",
       SUBSTR(KAVRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) "Favorecido",
       T.DATA_VENCIMENTO "Vencimento",
       T.VALOR "Valor",
       T.CODIGO_CLIENTE "Codigo Cliente",
       T.DATA_EMISSAO "Data Emissão",
       T.ORIGEM "Origem",
       T.CODIGO_BANCO "Codigo Banco",
       COALESCE(T.ABATIMENTO, 0) "Abatimento",
       T.NUMERO_TITULO_BANCO "numero_titulo_banco",
       T.SEQUENCIAL_BORDERO "Borderô",
       KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) "VALOR_ABERTO"
  FROM KAVRO_FIN.TITULO_RECEBER T
  JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  JOIN KAVRO_FIN.ESPECIE_COBRANCA C ON C.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
 WHERE T.DATA_BAIXA IS NULL
   AND E.REMESSA_BANCARIA = 1
   AND C.TIPO = 'CO'
   AND EXISTS (SELECT 1
                 FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
                 JOIN KAVRO_VEN.ITEM_ROMANEIO IR ON IR.NUMERO_PEDIDO = R.NUMERO_PEDIDO
                 JOIN KAVRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = IR.SEQUENCIAL_ROMANEIO
                WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                  AND RO.DATA_BAIXA IS NOT NULL)
   AND NOT EXISTS (SELECT 1
                     FROM KAVRO_FIN.INSTRUCAO_TITULO I
                     JOIN KAVRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
                    WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                      AND IC.GERA_REMESSA = 1)
   AND T.CODIGO_EMPRESA = CASE WHEN :empresa = 0 THEN T.CODIGO_EMPRESA ELSE :empresa END
   AND T.CODIGO_EMPRESA_LOCAL = CASE WHEN :codigo_empresa_local = 0 THEN T.CODIGO_EMPRESA_LOCAL
                                     ELSE :codigo_empresa_local END
   AND KAVRO.PERMISSAO_EMPRESA(T.CODIGO_EMPRESA) = 1)";
inline const char *const PorEspecieTitulo = " AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE";
// The title species of the closed-folder filter.
inline const char *const EspecieTitulo = "SELECT DESCRICAO FROM KAVRO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :codigo";
inline const char *const PesquisaEspecieTitulo = R"(SELECT DESCRICAO "Descrição", CODIGO_ESPECIE "Código"
  FROM KAVRO_FIN.ESPECIE_TITULO
 ORDER BY DESCRICAO)";
inline const char *const PorVencimento = "\n   AND V.DATA_VENCIMENTO BETWEEN :data_inicial AND :data_final";
inline const char *const PorEmissao = "\n   AND V.DATA_EMISSAO BETWEEN :data_inicial AND :data_final";

// The pending lines: no row of its own, filled by the window.
inline const char *const Pendentes = R"(SELECT CAST(NULL AS numeric(10)) SEQUENCIAL_TITULO_RECEBER,
       CAST(NULL AS varchar(30)) NUMERO_TITULO,
       CAST(NULL AS varchar(30)) NUMERO_TITULO_BANCO,
       CAST(NULL AS date) DATA_VENCIMENTO,
       CAST(NULL AS numeric(15,2)) VALOR,
       CAST(NULL AS varchar(60)) FAVORECIDO,
       CAST(NULL AS numeric(6)) CODIGO_INSTRUCAO_COBRANCA,
       CAST(NULL AS date) DATA,
       CAST(NULL AS varchar(30)) USUARIO,
       CAST(NULL AS varchar(30)) COMPLEMENTO,
       CAST(NULL AS varchar(60)) DESCRICAO_INSTRUCAO,
       CAST(NULL AS numeric(10)) ID_ESPECIE_COBRANCA,
       CAST(NULL AS varchar(1024)) OBSERVACAO,
       CAST(NULL AS numeric(10)) SEQUENCIAL_CONTA_CORRENTE
 WHERE FALSE)";

inline const char *const Empresas = R"(SELECT CODIGO_EMPRESA,
       '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM KAVRO_FIS.EMPRESA
 WHERE KAVRO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION
SELECT 0, '(0) ' || '<Todas> '
 ORDER BY 2)";

inline const char *const Parametro =
    "SELECT CODIGO_INSTRUCAO_COBRANCA FROM KAVRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa";
inline const char *const ParametrosDevolucao = R"(SELECT codigo_instrucao_parcial, codigo_instrucao_integral,
       instrucao_parcial_deposito, instrucao_integral_deposito, classificacao_sem_envio, classificacao_com_envio,
       devolucao_outra_venda_c_envio, devolucao_outra_venda_s_envio
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :empresa)";

inline const char *const Instrucao = R"(SELECT DESCRICAO, CAMPO_MODIFICACAO, COMPLEMENTO, TIPO_COMPLEMENTO,
       KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMITIDA
  FROM KAVRO_FIN.INSTRUCAO_COBRANCA
 WHERE CODIGO_INSTRUCAO_COBRANCA = :codigo)";
// The instructions the user may use, up to the company's limit (0: none).
inline const char *const PesquisaInstrucao = R"(SELECT UPPER(DESCRICAO) "Descrição",
       CODIGO_INSTRUCAO_COBRANCA "Código"
  FROM KAVRO_FIN.INSTRUCAO_COBRANCA
 WHERE UPPER(DESCRICAO) LIKE UPPER(:wordsearch)
   AND KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1
   AND (COALESCE(:limite, 0) = 0 OR CODIGO_INSTRUCAO_COBRANCA <= :limite)
 ORDER BY 1)";

inline const char *const EspecieCobranca = R"(SELECT DESCRICAO, TIPO, COALESCE(COBRANCA_ELETRONICA, 0) COBRANCA_ELETRONICA
  FROM KAVRO_FIN.ESPECIE_COBRANCA
 WHERE ID_ESPECIE_COBRANCA = :especie)";
inline const char *const EspecieExiste = "SELECT 1 FROM KAVRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :especie";
inline const char *const BancoEspecie =
    "SELECT CODIGO_BANCO FROM KAVRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :especie";
inline const char *const PesquisaEspecie = R"(SELECT ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
  FROM KAVRO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO LIKE :wordsearch
 ORDER BY DESCRICAO)";
inline const char *const PesquisaEmpresa = R"(SELECT CODIGO_EMPRESA "Código", RAZAO_SOCIAL "Empresa"
  FROM KAVRO_FIS.EMPRESA
 WHERE RAZAO_SOCIAL LIKE :wordsearch
 ORDER BY RAZAO_SOCIAL)";

// The accounts of the species' bank of the local company (or a company it
// is a branch of), by number and key when given.
inline const char *const ContasDaEspecie = R"(SELECT C.NUMERO_CONTA "Número", C.NOME "Descrição", C.CODIGO_BANCO "Banco",
       B.NOME "Nome Banco", C.CODIGO_AGENCIA "Agência", A.NOME "Nome Agência", C.SEQUENCIAL_CONTA_CORRENTE "Chave"
  FROM KAVRO_FIN.CONTA_CORRENTE C
  LEFT JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO
 WHERE C.CODIGO_BANCO = :banco
   AND (C.CODIGO_EMPRESA = :local
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))
   AND (COALESCE(:numero, '') = '' OR C.NUMERO_CONTA = :numero)
   AND (COALESCE(:chave, 0) = 0 OR C.SEQUENCIAL_CONTA_CORRENTE = :chave)
 ORDER BY C.CODIGO_BANCO, C.NUMERO_CONTA)";
inline const char *const ContaCorrente = R"(SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.CODIGO_BANCO, C.NOME,
       B.NOME NOME_BANCO, C.CODIGO_AGENCIA, A.NOME NOME_AGENCIA
  FROM KAVRO_FIN.CONTA_CORRENTE C
  LEFT JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO
 WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta)";

// The line's title under its row lock (the settlements take it too): its
// number and whether it was settled or cancelled since it was listed.
inline const char *const TituloTravado = R"(SELECT T.NUMERO_TITULO, T.DATA_BAIXA
  FROM KAVRO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :titulo
   FOR UPDATE)";
// After the lock, in a statement of its own (so it sees what a clerk who held
// the lock committed): the title's pending line of the instruction, if any.
inline const char *const InstrucaoPendente =
    "SELECT KAVRO_FIN.INSTRUCAO_TITULO_PENDENTE(CAST(:titulo AS numeric), CAST(:instrucao AS numeric)) FROM DUAL";
inline const char *const InsereInstrucao = R"(INSERT INTO KAVRO_FIN.INSTRUCAO_TITULO
       (ID_INSTRUCAO_TITULO, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO,
        OBSERVACAO, SEQ_CONTA_CORRENTE)
VALUES (:chave, :instrucao, :titulo, :data, KAVRO.UID(), :complemento, :observacao, :conta))";

// The species a line moves its title to, and the title (still open).
inline const char *const EspecieETitulo = R"(SELECT E.TIPO, E.CODIGO_BANCO BANCO_ESPECIE, E.PERCENTUAL_MORA_DIARIA, E.MULTA,
       V.ORIGEM, V.CODIGO_BANCO BANCO_TITULO, V.VALOR
  FROM KAVRO_FIN.ESPECIE_COBRANCA E, KAVRO_FIN.V_TITULO_RECEBER V
 WHERE E.ID_ESPECIE_COBRANCA = :especie
   AND V.SEQUENCIAL_TITULO_RECEBER = :titulo
   AND V.DATA_BAIXA IS NULL)";
inline const char *const AtualizaMoraMulta = R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET MULTA = :multa, MORA_DIARIA = :mora
 WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)";

// Return mode.
inline const char *const RelacionaInstrucao =
    "SELECT KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO__RELACIONA_INSTRUCAO(:id_devolucao_pedido, :sequencial_instrucao_receber)";
inline const char *const ForaDaChave5 =
    "AND T.SEQUENCIAL_TITULO_RECEBER NOT IN(SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 5)";
// The complements of the full-return instruction on the order's titles, as
// numbers (a complement that is no number counts 0).
inline const char *const SomaComplementos = R"(SELECT COALESCE(SUM(CASE WHEN I.COMPLEMENTO ~ '^-?[0-9]+(\.[0-9]+)?$'
                         THEN CAST(I.COMPLEMENTO AS numeric) ELSE 0 END), 0) VALOR
  FROM KAVRO_FIN.INSTRUCAO_TITULO I
 WHERE I.CODIGO_INSTRUCAO_COBRANCA = :instrucao
   AND I.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER
                                         FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
                                        WHERE R.SEQUENCIAL_PEDIDO = :pedido))";
// The instructions this return created on the titles it instructed (key 5)
// and their relation to it.
inline const char *const ApagaInstrucoesDaDevolucao = R"(WITH APAGADAS AS (
    DELETE FROM KAVRO_FIN.INSTRUCAO_TITULO I
     USING KAVRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO D
     WHERE D.ID_DEVOLUCAO_PEDIDO = :devolucao
       AND D.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER
       AND I.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 5)
    RETURNING I.SEQUENCIAL_INSTRUCAO_RECEBER)
DELETE FROM KAVRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO D
 USING APAGADAS A
 WHERE D.ID_DEVOLUCAO_PEDIDO = :devolucao
   AND D.SEQUENCIAL_INSTRUCAO_RECEBER = A.SEQUENCIAL_INSTRUCAO_RECEBER)";

} // namespace InstrucaoLoteSQL
