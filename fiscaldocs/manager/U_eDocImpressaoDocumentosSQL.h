#pragma once

#include "fiscaldocs/modelos/ModeloDocumentoSQL.h"

// The statements of the documents window of the selected CT-e.
namespace U_eDocImpressaoDocumentosSQL {

// The CT-e of IN-list 16 the contract, declaration and freight letter serve:
// a normal or substitute CT-e.
#define VALTRINO_CTE_DA_LISTA                                                           \
    "\n  FROM KAVRO_FIS.CTE C"                                                           \
    "\n WHERE C.ID_CTE IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 16)"       \
    "\n   AND COALESCE(C.TIPO_CTE, 0) IN (0, 3)"

// The model may be used by the connection's login (the model-window's rule).
#define VALTRINO_MODELO_PERMITIDO \
    "\n   AND M.ID_MODELO_DOCUMENTO IN (SELECT MODELO.ID_MODELO_DOCUMENTO" VALTRINO_MODELO_ACESSO ")"

// The subcontracted carrier is not one of the companies.
#define VALTRINO_SUBCONTRATADO_DE_FORA "\n   AND kavro_fis.subcontratado_frota_propria(C.SUBCONTRATADO_ID_ENTIDADE) = 0"

// The model's file name with "-" and the CT-e's id before its extension.
#define VALTRINO_ARQUIVO_DO_CTE "REGEXP_REPLACE(M.NOME_ARQUIVO, '(\\.[^./]*)?$', '-' || C.ID_CTE::text || '\\1')"

#define VALTRINO_COLUNAS_MODELO(tipo)                                                                  \
    "SELECT M.ID_MODELO_DOCUMENTO, '" tipo "' AS TIPO, " VALTRINO_ARQUIVO_DO_CTE " AS NOME_ARQUIVO,"     \
    " M.MODELO, M.TIPO AS TIPO_DOCUMENTO, C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO"

#define VALTRINO_COLUNAS_SEM_MODELO(tipo)                                                               \
    "SELECT 0 AS ID_MODELO_DOCUMENTO, '" tipo "' AS TIPO, NULL AS NOME_ARQUIVO, NULL::bytea AS MODELO,"   \
    " NULL AS TIPO_DOCUMENTO, C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO"

// ppQ_Reports: the documents of the selected CT-e, by CT-e and kind:
// "AB" the trip's fuel orders, "CA" the freight letter, "CO" the contract of
// a subcontracted trip, "DE" the declaration for the CT-e's payer.
inline constexpr const char *Documentos =
    "SELECT * FROM (\n"
    VALTRINO_COLUNAS_MODELO("CO")
    "\n  FROM KAVRO_FIS.CTE C"
    "\n  JOIN KAVRO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = C.CODIGO_EMPRESA"
    "\n  JOIN KAVRO.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = PV.ID_MODELO_DOCUMENTO_CONTRATO"
    "\n WHERE C.ID_CTE IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 16)"
    "\n   AND COALESCE(C.TIPO_CTE, 0) IN (0, 3)"
    "\n   AND EXISTS (SELECT 1"
    "\n                 FROM KAVRO_FIS.V_PEDIDO_VIAGEM_CTE PVC"
    "\n                 JOIN KAVRO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = PVC.ID_CTE_VIAGEM"
    "\n                WHERE PVC.ID_CTE = C.ID_CTE"
    "\n                  AND COALESCE(V.SUBCONTRATACAO, 0) = 1)"
    VALTRINO_MODELO_PERMITIDO VALTRINO_SUBCONTRATADO_DE_FORA
    "\nUNION ALL\n"
    VALTRINO_COLUNAS_MODELO("DE")
    "\n  FROM KAVRO_FIS.CTE C"
    "\n  JOIN KAVRO_VEN.DOCUMENTOS_TRANSPORTADORA DT"
    "\n    ON DT.CODIGO_EMPRESA = C.CODIGO_EMPRESA"
    "\n   AND DT.ID_ENTIDADE = CASE C.TOMADOR_PAPEL"
    "\n                          WHEN 0 THEN C.REMETENTE_ID_ENTIDADE"
    "\n                          WHEN 1 THEN C.EXPEDIDOR_ID_ENTIDADE"
    "\n                          WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE"
    "\n                          WHEN 3 THEN C.DESTINATARIO_ID_ENTIDADE"
    "\n                          WHEN 4 THEN C.TOMADOR_ID_ENTIDADE"
    "\n                        END"
    "\n  JOIN KAVRO.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = DT.ID_MODELO_DOCUMENTO"
    "\n WHERE C.ID_CTE IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 16)"
    "\n   AND COALESCE(C.TIPO_CTE, 0) IN (0, 3)"
    "\n   AND NOT EXISTS (SELECT 1 FROM KAVRO_FIS.CTE S WHERE S.ID_CTE_SUBSTITUIDO = C.ID_CTE)"
    VALTRINO_MODELO_PERMITIDO
    "\nUNION ALL\n"
    VALTRINO_COLUNAS_SEM_MODELO("CA") VALTRINO_CTE_DA_LISTA
    "\n   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CTE_CARTA_FRETE CF WHERE CF.ID_CTE = C.ID_CTE)"
    VALTRINO_SUBCONTRATADO_DE_FORA
    "\nUNION ALL\n"
    VALTRINO_COLUNAS_SEM_MODELO("AB")
    "\n  FROM KAVRO_FIS.CTE C"
    "\n WHERE C.ID_CTE IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 16)"
    "\n   AND EXISTS (SELECT 1"
    "\n                 FROM KAVRO_FIS.V_PEDIDO_VIAGEM_CTE PVC"
    "\n                 JOIN KAVRO_FIS.CTE_VIAGEM_ABASTECIMENTO A ON A.ID_CTE_VIAGEM = PVC.ID_CTE_VIAGEM"
    "\n                WHERE PVC.ID_CTE = C.ID_CTE)"
    "\n) DOCUMENTOS\n ORDER BY ID_CTE, TIPO\n";

#undef VALTRINO_CTE_DA_LISTA
#undef VALTRINO_MODELO_PERMITIDO
#undef VALTRINO_SUBCONTRATADO_DE_FORA
#undef VALTRINO_ARQUIVO_DO_CTE
#undef VALTRINO_COLUNAS_MODELO
#undef VALTRINO_COLUNAS_SEM_MODELO

} // namespace U_eDocImpressaoDocumentosSQL
