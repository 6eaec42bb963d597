#!/usr/bin/env python3
"""Writes the two CT-e document models of db/862_edoc_documentos_demo.sql
and their queries, built from the files of this folder (the ODT contract and
the DOCX declaration, zipped from their hand-written XML parts as gera_demo.py
does). Run it again after changing a part:
    python3 db/modelos/gera_demo_documentos.py
It rewrites only the lines between the file's begin and end marks; the demo
rows of the manager's "Documentos" button around them are written by hand in
the .sql file itself."""
from gera_demo import AQUI, docx, modelos_e_consultas, odt, reescreve

SAIDA = AQUI.parent / "862_edoc_documentos_demo.sql"

MODELOS = [
    (8621, "Contrato de Prestação de Serviço de Transporte", "D", "contrato_transporte.odt", odt("contrato_transporte")),
    (8622, "Declaração do Tomador do Serviço", "D", "declaracao_tomador.docx", docx("declaracao_tomador")),
]

CTE_DA_LISTA = "C.ID_CTE IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 17)"

CONSULTAS = [
    (8621, 8621, "Contrato", f"""SELECT C.NUMERO_DOCUMENTO AS CTE, E.RAZAO_SOCIAL AS EMPRESA, S.NOME AS SUBCONTRATADO,
       S.CPF_CNPJ AS DOCUMENTO, C.MUNICIPIO_INICIO || '/' || C.UF_INICIO AS ORIGEM,
       C.MUNICIPIO_FIM || '/' || C.UF_FIM AS DESTINO,
       TRANSLATE(TO_CHAR(COALESCE(CF.TOTAL_SUBCONTRATACAO, 0), 'FM999,999,990.00'), ',.', '.,') AS VALOR,
       TO_CHAR(kavro.sysdate(), 'DD/MM/YYYY') AS DATA
  FROM KAVRO_FIS.CTE C
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA
  LEFT JOIN KAVRO_VEN.ENTIDADE S ON S.ID_ENTIDADE = C.SUBCONTRATADO_ID_ENTIDADE
  LEFT JOIN KAVRO_FIS.CTE_CARTA_FRETE CF ON CF.ID_CTE = C.ID_CTE
 WHERE {CTE_DA_LISTA}"""),
    (8622, 8622, "Declaracao", f"""SELECT C.NUMERO_DOCUMENTO AS CTE, E.RAZAO_SOCIAL AS EMPRESA, T.NOME AS TOMADOR,
       TRANSLATE(TO_CHAR(C.VALOR_PRESTACAO_SERVICO_TOTAL, 'FM999,999,990.00'), ',.', '.,') AS VALOR,
       TO_CHAR(kavro.sysdate(), 'DD/MM/YYYY') AS DATA
  FROM KAVRO_FIS.CTE C
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA
  JOIN KAVRO_VEN.ENTIDADE T ON T.ID_ENTIDADE = CASE C.TOMADOR_PAPEL
           WHEN 0 THEN C.REMETENTE_ID_ENTIDADE WHEN 1 THEN C.EXPEDIDOR_ID_ENTIDADE
           WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN C.DESTINATARIO_ID_ENTIDADE
           ELSE C.TOMADOR_ID_ENTIDADE END
 WHERE {CTE_DA_LISTA}"""),
]


def main():
    reescreve(SAIDA, "gera_demo_documentos.py", modelos_e_consultas(MODELOS, CONSULTAS))


if __name__ == "__main__":
    main()
