#!/usr/bin/env python3
"""Writes the demo document models of db/860_edoc_modelos_demo.sql with their
templates from the files of this folder (the report template text as it
stands, the ODT and DOCX packages zipped from their hand-written XML parts).
Run it again after changing a part:
    python3 db/modelos/gera_demo.py
It rewrites only the lines between the file's begin and end marks; the rows
around them (the models' group, queries and parameters, the sales parameters'
model) are written by hand in the .sql file itself."""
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


MODELOS = [
    (1, "Relação de Notas do Romaneio", "R", None, (AQUI / "relacao_notas.json").read_bytes()),
    (2, "Termo de Compromisso", "D", "termo_compromisso.odt", odt("termo_compromisso")),
    (3, "Declaração de Transporte", "D", "declaracao_transporte.docx", docx("declaracao_transporte")),
]


def texto(v):
    return "NULL" if v is None else "'" + str(v).replace("'", "''") + "'"


def modelos(lista):
    """The INSERTs of the models, in folder 1."""
    return [f"""INSERT INTO kavro.modelo_documento (id_modelo_documento, descricao, tipo, nome_arquivo, modelo,
    id_grupo_documento_pasta)
VALUES ({id_}, {texto(desc)}, '{tipo}', {texto(arquivo)}, {bytea(modelo)}, 1)
ON CONFLICT DO NOTHING;
""" for id_, desc, tipo, arquivo, modelo in lista]


def reescreve(saida, gerador, sql):
    """Writes the statements SQL between the begin and end marks of the file
    SAIDA, keeping the hand-written rows before and after them as they stand."""
    inicio = f"-- Written by db/modelos/{gerador} from here to its end mark: do not edit by hand.\n"
    fim = f"-- End of what db/modelos/{gerador} writes.\n"
    atual = saida.read_text()
    if atual.count(inicio) != 1 or atual.count(fim) != 1 or atual.index(inicio) > atual.index(fim):
        raise SystemExit(f"{saida}: wants one line {inicio.strip()!r} and, after it, one line {fim.strip()!r}")
    antes, resto = atual.split(inicio)
    _, depois = resto.split(fim)
    saida.write_text(antes + inicio + "\n" + "\n".join(sql) + "\n" + fim + depois)


def main():
    reescreve(SAIDA, "gera_demo.py", modelos(MODELOS))


if __name__ == "__main__":
    main()
