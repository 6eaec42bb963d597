#!/usr/bin/env python3
"""Writes the two CT-e document models of db/862_edoc_documentos_demo.sql,
built from the files of this folder (the ODT contract and the DOCX
declaration, zipped from their hand-written XML parts as gera_demo.py does).
Run it again after changing a part:
    python3 db/modelos/gera_demo_documentos.py
It rewrites only the lines between the file's begin and end marks; the rows
around them (the models' queries, the demo rows of the manager's "Documentos"
button) are written by hand in the .sql file itself."""
from gera_demo import AQUI, docx, modelos, odt, reescreve

SAIDA = AQUI.parent / "862_edoc_documentos_demo.sql"

MODELOS = [
    (8621, "Contrato de Prestação de Serviço de Transporte", "D", "contrato_transporte.odt", odt("contrato_transporte")),
    (8622, "Declaração do Tomador do Serviço", "D", "declaracao_tomador.docx", docx("declaracao_tomador")),
]


def main():
    reescreve(SAIDA, "gera_demo_documentos.py", modelos(MODELOS))


if __name__ == "__main__":
    main()
