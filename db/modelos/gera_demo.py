#!/usr/bin/env python3
"""Writes the demo document models of db/860_edoc_modelos_demo.sql, their
queries and parameters, and the templates from the files of this folder (the
report template text as it stands, the ODT and DOCX packages zipped from their
hand-written XML parts). Run it again after changing a part:
    python3 db/modelos/gera_demo.py
It rewrites only the lines between the file's begin and end marks; the rows
around them (the models' group, the sales parameters' model) are written by
hand in the .sql file itself."""
import base64
import io
import pathlib
import zipfile

AQUI = pathlib.Path(__file__).resolve().parent
SAIDA = AQUI.parent / "860_edoc_modelos_demo.sql"
DATA = (1980, 1, 1, 0, 0, 0)  # fixed stamps: the same parts give the same bytes


def pacote(partes):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for nome, dados, metodo in partes:
            info = zipfile.ZipInfo(nome, DATA)
            info.compress_type = metodo
            z.writestr(info, dados)
    return buf.getvalue()


# The parts every package of one kind shares (the ODT manifest, the DOCX
# content types and relationships) stand once, in pacote_odt/ and
# pacote_docx/; a model's folder holds only its content.xml or document.xml.
def odt(pasta):
    return pacote([("mimetype", b"application/vnd.oasis.opendocument.text", zipfile.ZIP_STORED),
                   ("META-INF/manifest.xml", (AQUI / "pacote_odt" / "manifest.xml").read_bytes(), zipfile.ZIP_DEFLATED),
                   ("content.xml", (AQUI / pasta / "content.xml").read_bytes(), zipfile.ZIP_DEFLATED)])


def docx(pasta):
    return pacote([(nome, arquivo.read_bytes(), zipfile.ZIP_DEFLATED)
                   for nome, arquivo in (("[Content_Types].xml", AQUI / "pacote_docx" / "content_types.xml"),
                                         ("_rels/.rels", AQUI / "pacote_docx" / "rels.xml"),
                                         ("word/document.xml", AQUI / pasta / "document.xml"))])


def bytea(dados):
    if dados.lstrip().startswith(b"{"):  # a report template: kept readable
        return "convert_to($modelo$\n" + dados.decode() + "$modelo$, 'UTF8')"
    texto = base64.b64encode(dados).decode()
    linhas = "\n".join(texto[i:i + 100] for i in range(0, len(texto), 100))
    return f"decode('\n{linhas}', 'base64')"


ROMANEIOS_DA_LISTA = "NS.SEQUENCIAL_ROMANEIO::text IN (SELECT TRIM(C.CARACTER) FROM KAVRO.CLAUSULA_IN C WHERE C.CHAVE = 1)"

MODELOS = [
    (1, "Relação de Notas do Romaneio", "R", None, (AQUI / "relacao_notas.json").read_bytes()),
    (2, "Termo de Compromisso", "D", "termo_compromisso.odt", odt("termo_compromisso")),
    (3, "Declaração de Transporte", "D", "declaracao_transporte.docx", docx("declaracao_transporte")),
]

CONSULTAS = [
    (1, 1, "Notas", f"""SELECT NS.SEQUENCIAL_ROMANEIO, NS.NOTA_SAIDA, NS.DATA_EMISSAO, NS.PESO_BRUTO, NS.VALOR_TOTAL
  FROM KAVRO_MAT.NOTA_SAIDA NS
 WHERE {ROMANEIOS_DA_LISTA}
 ORDER BY NS.SEQUENCIAL_ROMANEIO, NS.NOTA_SAIDA"""),
    (2, 2, "Termo", f"""SELECT NS.SEQUENCIAL_ROMANEIO AS ROMANEIO, E.RAZAO_SOCIAL AS EMPRESA, COUNT(*) AS NOTAS,
       TRANSLATE(TO_CHAR(SUM(NS.PESO_BRUTO), 'FM999,999,990.00'), ',.', '.,') AS PESO,
       TO_CHAR(kavro.sysdate(), 'DD/MM/YYYY') AS DATA
  FROM KAVRO_MAT.NOTA_SAIDA NS
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
 WHERE {ROMANEIOS_DA_LISTA}
 GROUP BY NS.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL
 ORDER BY NS.SEQUENCIAL_ROMANEIO"""),
    (3, 3, "Declaracao", """SELECT NS.SEQUENCIAL_ROMANEIO AS ROMANEIO, E.RAZAO_SOCIAL AS EMPRESA, COUNT(*) AS NOTAS,
       TRANSLATE(TO_CHAR(SUM(NS.VALOR_TOTAL), 'FM999,999,990.00'), ',.', '.,') AS VALOR,
       TO_CHAR(kavro.sysdate(), 'DD/MM/YYYY') AS DATA
  FROM KAVRO_MAT.NOTA_SAIDA NS
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
 WHERE NS.SEQUENCIAL_ROMANEIO = :ROMANEIO
 GROUP BY NS.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL"""),
]

PARAMETROS = [
    (1, "SEQUENCIAL_ROMANEIO", "Romaneios", "Lista de Valores", None, 120, 1),
    (2, "SEQUENCIAL_ROMANEIO", "Romaneios", "Lista de Valores", None, 120, 1),
    (3, "ROMANEIO", "Romaneio", "Numérico", "1", 80, 1),
]


def texto(v):
    return "NULL" if v is None else "'" + str(v).replace("'", "''") + "'"


def modelos_e_consultas(modelos, consultas):
    """The INSERTs of the models (in folder 1) and of their queries."""
    sql = []
    for id_, desc, tipo, arquivo, modelo in modelos:
        sql.append(f"""INSERT INTO kavro.modelo_documento (id_modelo_documento, descricao, tipo, nome_arquivo, modelo,
    id_grupo_documento_pasta)
VALUES ({id_}, {texto(desc)}, '{tipo}', {texto(arquivo)}, {bytea(modelo)}, 1)
ON CONFLICT DO NOTHING;
""")
    for id_, modelo, nome, comando in consultas:
        sql.append(f"""INSERT INTO kavro.modelo_documento_query (id_modelo_documento_query, id_modelo_documento, nome, comando_sql)
VALUES ({id_}, {modelo}, {texto(nome)}, {texto(comando)})
ON CONFLICT DO NOTHING;
""")
    return sql


def parametros(lista):
    """The INSERT of the models' parameters, a row each."""
    linhas = ",\n".join(f"    ({modelo}, {texto(nome)}, {texto(label)}, {texto(tipo)}, {texto(padrao)}, "
                        f"{tamanho}, {ordem})"
                        for modelo, nome, label, tipo, padrao, tamanho, ordem in lista)
    return [f"""INSERT INTO kavro.modelo_documento_parametro (id_modelo_documento, nome, label, tipo, valor_default,
    tamanho, ordem) VALUES
{linhas}
ON CONFLICT DO NOTHING;
"""]


def reescreve(saida, gerador, sql):
    """Writes the statements SQL between the begin and end marks of the file
    SAIDA, keeping the hand-written rows before and after them as they stand."""
    inicio = f"-- Written by db/modelos/{gerador} from here to its end mark: do not edit by hand.\n"
    fim = f"-- End of what db/modelos/{gerador} writes.\n"
    texto = saida.read_text()
    if texto.count(inicio) != 1 or texto.count(fim) != 1 or texto.index(inicio) > texto.index(fim):
        raise SystemExit(f"{saida}: wants one line {inicio.strip()!r} and, after it, one line {fim.strip()!r}")
    antes, resto = texto.split(inicio)
    _, depois = resto.split(fim)
    saida.write_text(antes + inicio + "\n" + "\n".join(sql) + fim + depois)


def main():
    reescreve(SAIDA, "gera_demo.py", modelos_e_consultas(MODELOS, CONSULTAS) + parametros(PARAMETROS))


if __name__ == "__main__":
    main()
