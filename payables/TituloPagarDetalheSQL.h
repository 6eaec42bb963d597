#pragma once

// The statements of the payable detail window (TF_Titulo_Pagar_Detalhe): the
// candidates of its look-up buttons (column aliases are the grid titles) and
// the small reads of its header, amounts and closing checks. The title itself
// is read and written through the payables list (TituloPagarSQL.h).

namespace TituloPagarDetalheSQL {

// --- Look-ups --------------------------------------------------------------------------

inline const char *const PesquisaEmpresa = R"(SELECT E.CODIGO_EMPRESA "Código Empresa",
       E.RAZAO_SOCIAL "Razão Social"
  FROM KAVRO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS)
 ORDER BY E.CODIGO_EMPRESA)";

// The species the user may use (parameter :usuario), by description.
inline const char *const PesquisaEspecie = R"(SELECT E.DESCRICAO "Descrição",
       E.CODIGO_ESPECIE "Código"
  FROM KAVRO_FIN.ESPECIE_TITULO E
 WHERE EXISTS (SELECT 1
                 FROM KAVRO_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
                  AND U.USUARIO = UPPER(TRIM(:usuario)))
 ORDER BY E.DESCRICAO)";

inline const char *const PesquisaFornecedor = R"(SELECT F.RAZAO_SOCIAL "Nome",
       F.CODIGO_FORNECEDOR "Código",
       F.CGC "CNPJ",
       F.NOME_FANTASIA "Nome Fantasia"
  FROM KAVRO_MAT.FORNECEDOR F
  JOIN KAVRO_VEN.V_ENTIDADE VE ON VE.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE F.SITUACAO = 'A')";

// Supplier, debt-purchase and advance contracts of the title's supplier
// ("%1", a number of the record) or of none; the supplier of a contract
// without one is its type's.
inline const char *const PesquisaContrato = R"(SELECT X."Empresa", X."Contrato", X."Fornecedor", X."Emissão",
       X."Vencimento", X."Valor"
  FROM (SELECT C.CODIGO_EMPRESA "Empresa",
               C.ID_CONTRATO "Contrato",
               COALESCE(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT) "Fornecedor",
               C.DATA_EMISSAO "Emissão",
               C.DATA_VENCIMENTO "Vencimento",
               C.VALOR "Valor"
          FROM KAVRO_FIN.CONTRATO C
          JOIN KAVRO_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO
         WHERE T.TIPO IN ('FO', 'DP', 'CG')
           AND COALESCE(C.CODIGO_FORNECEDOR, %1) = %1) X
 ORDER BY X."Contrato")";

// Enrolments of the courses of the title's company ("%1").
inline const char *const PesquisaMatricula = R"(SELECT M.ID_MATRICULA "Matricula",
       M.ANO "Ano",
       M.ID_PESSOA "Código",
       COALESCE(P.NOME, M.NOME_ALUNO) "Aluno",
       M.SITUACAO "Situação"
  FROM KAVRO_ACAD.MATRICULA M
  JOIN KAVRO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE
  JOIN KAVRO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO
  LEFT JOIN KAVRO_ACAD.PESSOA P ON P.ID_PESSOA = M.ID_PESSOA
 WHERE C.CODIGO_EMPRESA = %1
 ORDER BY 4, 2)";

// The parties the title's supplier ("%1") pays on behalf of.
inline const char *const PesquisaFavorecido = R"(SELECT F.CODIGO_FORNECEDOR "Código",
       F.RAZAO_SOCIAL "Razão Social",
       CCE.CONTA || '-' || CCE.DIGITO_CONTA "Conta",
       CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA "Agência",
       F.CGC "CNPJ"
  FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE CCE
  JOIN KAVRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO
 WHERE CCE.ID_ENTIDADE = (SELECT F2.ID_ENTIDADE FROM KAVRO_MAT.FORNECEDOR F2 WHERE F2.CODIGO_FORNECEDOR = %1))";

inline const char *const PesquisaIndice = R"(SELECT DESCRICAO "Descricao",
       CODIGO_INDICE "Código"
  FROM KAVRO_FIN.INDICE
 ORDER BY DESCRICAO)";

inline const char *const PesquisaBanco = R"(SELECT NOME "Banco",
       CODIGO_BANCO "Código"
  FROM KAVRO_FIN.BANCO
 WHERE UPPER(NOME) LIKE UPPER(:WordSearch)
 ORDER BY NOME)";

// --- Header -----------------------------------------------------------------------------

inline const char *const LocalCobranca = R"(SELECT P.CODIGO_EMPRESA_LOCAL,
       E.RAZAO_SOCIAL
  FROM KAVRO_FIN.PARAMETRO_LOCAL_COBRANCA P
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL
 WHERE P.CODIGO_EMPRESA = :empresa
   AND UPPER(P.USUARIO) = UPPER(:usuario))";

// An active supplier with its situation ('B' blocked).
inline const char *const Fornecedor = R"(SELECT F.RAZAO_SOCIAL,
       F.CGC,
       F.TIPO_PESSOA,
       F.ID_ENTIDADE,
       KAVRO_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) SITUACAO
  FROM KAVRO_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :fornecedor
   AND F.SITUACAO = 'A')";

// The favoured supplier's account registered by the title's supplier.
inline const char *const Favorecido = R"(SELECT F.ID_ENTIDADE,
       F.RAZAO_SOCIAL,
       F.CGC,
       F.TIPO_PESSOA,
       CCE.CODIGO_BANCO,
       CCE.AGENCIA,
       CCE.DIGITO_AGENCIA,
       CCE.CONTA,
       CCE.DIGITO_CONTA,
       B.NOME,
       CCE.TIPO_PESSOA_FAVORECIDO
  FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE CCE
  JOIN KAVRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO
  JOIN KAVRO_MAT.FORNECEDOR F2 ON F2.ID_ENTIDADE = CCE.ID_ENTIDADE
  JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO::text = LTRIM(CCE.CODIGO_BANCO, '0')
 WHERE F.CODIGO_FORNECEDOR = :favorecido
   AND F2.CODIGO_FORNECEDOR = :fornecedor
 ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE
 LIMIT 1)";

inline const char *const MascaraCNPJ = R"(SELECT MASCARA_CNPJ FROM KAVRO.CONFIG_KAVRO)";
inline const char *const MascaraCPF = R"(SELECT MASCARA_CPF FROM KAVRO.CONFIG_KAVRO)";

// The invoices the title pays, from three sources: the invoice it names
// (when the invoice has no due-date rows), the invoices whose due-date rows
// point to it, and the invoices of the livestock settlement it pays (the
// first two only when it pays no settlement).
inline const char *const NotaEntrada = R"(SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA,
       N.DATA_EMISSAO, N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL,
       N.VALOR_TOTAL VALOR_PAGO, CASE WHEN T.ORIGEM = 'A' THEN T.VALOR ELSE 0 END ADIANTAMENTO,
       SUBSTR(KAVRO_MAT.PKG_ORDEM_COMPRA_ENTREGUE__CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA
  FROM KAVRO_FIN.TITULO_PAGAR T
  JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
  LEFT JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)
   AND NOT EXISTS (SELECT 1 FROM KAVRO_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
       N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO, N.VALOR_TOTAL, V.VALOR_PAGO,
       COALESCE((SELECT SUM(V2.VALOR_PAGO)
                   FROM KAVRO_MAT.VENCIMENTOS_NOTA V2
                   JOIN KAVRO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR AND A.ORIGEM = 'A'
                  WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), 0),
       SUBSTR(KAVRO_MAT.PKG_ORDEM_COMPRA_ENTREGUE__CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250)
  FROM KAVRO_MAT.VENCIMENTOS_NOTA V
  JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA
  LEFT JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND NOT EXISTS (SELECT 1 FROM KAVRO_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR)
UNION
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
       N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO, N.VALOR_TOTAL, N.VALOR_TOTAL,
       COALESCE(A.VALOR_ADIANTAMENTO, 0), A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA, 'DD/MM/YYYY')
  FROM KAVRO_PEC.ACERTO_FORMA_PAGAMENTO F
  JOIN KAVRO_PEC.ACERTO A ON A.ID_ACERTO = F.ID_ACERTO
  JOIN KAVRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO
  JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA
  LEFT JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY 1)";

// Unlinking a title from its invoices (done inside the title's save).
inline const char *const DesvinculaNotaTitulo = R"(UPDATE KAVRO_FIN.TITULO_PAGAR
   SET SEQUENCIAL_NOTA_ENTRADA = NULL
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";
inline const char *const ExcluiVencimentosNota = R"(DELETE FROM KAVRO_MAT.VENCIMENTOS_NOTA
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

// --- Amounts ------------------------------------------------------------------------------

inline const char *const DescricaoIndice = R"(SELECT DESCRICAO FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = :indice)";
inline const char *const CifraIndice = R"(SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = :indice)";
inline const char *const ValorIndice = R"(SELECT KAVRO_FIN.VALOR_INDICE(:indice, CAST(:dia AS date)))";
// "17/12/2026 - 5,412" for the day's quote of an index.
inline const char *const CotacaoDia = R"(SELECT TO_CHAR(CAST(:dia AS date), 'DD/MM/YYYY') || ' - ' ||
       REPLACE(TO_CHAR(KAVRO_FIN.VALOR_INDICE(:indice, CAST(:dia AS date)), 'FM9990.000'), '.', ','))";
inline const char *const NomeBanco = R"(SELECT NOME FROM KAVRO_FIN.BANCO WHERE CODIGO_BANCO = :banco)";

// The exchange of a new title: a contract title keeps the rate it carries.
inline const char *const Cotacao = R"(SELECT CASE WHEN CAST(:ORIGEM AS varchar) = 'T' THEN CAST(:VALOR_CAMBIO AS numeric)
            ELSE KAVRO_FIN.VALOR_INDICE(:CODIGO_INDICE, CAST(:HOJE AS date)) END VALOR_CAMBIO,
       KAVRO_FIN.VALOR_INDICE(:CODIGO_INDICE, CAST(:HOJE AS date)) COTACAO_HOJE)";

// The updated value of the stored title today (none for a title not stored).
inline const char *const ValorAtualizado = R"(SELECT KAVRO_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(:SEQUENCIAL_TITULO_PAGAR,
       CAST(KAVRO.SYSDATE() AS date)) VALOR_ATUALIZADO)";

// --- Closing --------------------------------------------------------------------------------

// The minimum due period of the local company and the title's days from
// emission to due date.
inline const char *const PrazoVencimentoLocal = R"(SELECT COALESCE(P.DIAS_MINIMO_VENCIMENTO, 0) MINIMO,
       CAST(:vencimento AS date) - CAST(:emissao AS date) DIAS
  FROM KAVRO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = :empresa_local)";

// The smallest minimum due period of the commitments of the title's cost
// lines in the company's parameters; -1 when none has one.
inline const char *const PrazoVencimentoEmpenho = R"(SELECT COALESCE(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1)
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
  JOIN KAVRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = :empresa
  JOIN KAVRO_FIN.PARAMETROS_EMPENHO PE ON PE.ID_PARAMETRO = P.ID_PARAMETRO
                                      AND PE.CODIGO_EMPENHO = C.CODIGO_EMPENHO
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :chave)";

// The title is the destination of a conversion.
inline const char *const Conversao = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.ITEM_CONVERSAO_PAGAR
 WHERE SEQUENCIAL_TITULO_DESTINO = :chave)";

// --- Showing ---------------------------------------------------------------------------

inline const char *const PedidoCheque = R"(SELECT PEDIDO_CHEQUE
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

inline const char *const AlteraDistribuicao = R"(SELECT ALTERAR_DISTRIBUICAO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = TRIM(USER))";

// The stored origin of a title carried over from the earlier system, and its
// approval situation.
inline const char *const TituloMetodoC = R"(SELECT NUMERO_RECNO_DATAFLEX,
       SITUACAO_APROVACAO
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

// The currency context of the payment summary (Q_ConfigKavro of the detail
// window, and the symbols its showing appends): national, foreign 1 and the
// paying currencies of the title's first two payments in another currency
// (MOEDA_INTERNACIONAL1/2, both may be the same), with their symbols.
inline const char *const ResumoMoedas = R"(WITH PAGAS AS (
     SELECT P.MOEDA_PAGAMENTO,
            ROW_NUMBER() OVER (ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO) ORDEM
       FROM KAVRO_FIN.PAGAMENTO_TITULO P, KAVRO.CONFIG_KAVRO C
      WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
        AND P.MOEDA_PAGAMENTO IS NOT NULL
        AND P.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL)
SELECT C.MOEDA_NACIONAL,
       C.MOEDA_ESTRANGEIRA1,
       (SELECT I.CIFRA FROM KAVRO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA,
       (SELECT I.CIFRA FROM KAVRO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,
       (SELECT PAGAS.MOEDA_PAGAMENTO FROM PAGAS WHERE PAGAS.ORDEM = 1) MOEDA_INTERNACIONAL1,
       (SELECT PAGAS.MOEDA_PAGAMENTO FROM PAGAS WHERE PAGAS.ORDEM = 2) MOEDA_INTERNACIONAL2,
       (SELECT I.CIFRA FROM KAVRO_FIN.INDICE I, PAGAS
         WHERE I.CODIGO_INDICE = PAGAS.MOEDA_PAGAMENTO AND PAGAS.ORDEM = 1) CIFRA_INTERNACIONAL1,
       (SELECT I.CIFRA FROM KAVRO_FIN.INDICE I, PAGAS
         WHERE I.CODIGO_INDICE = PAGAS.MOEDA_PAGAMENTO AND PAGAS.ORDEM = 2) CIFRA_INTERNACIONAL2,
       COALESCE(C.CONTA_MOEDA_INTERNACIONAL, 0) CONTA_MOEDA_INTERNACIONAL
  FROM KAVRO.CONFIG_KAVRO C
 LIMIT 1)";

} // namespace TituloPagarDetalheSQL
