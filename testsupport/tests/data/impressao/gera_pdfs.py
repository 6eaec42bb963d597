#!/usr/bin/env python3
"""Writes the small one-page PDFs the stand-in gateway serves for its print
addresses: each object laid out by hand, the cross-reference table with the
byte offsets counted here. Run it from this folder."""


def pdf(texto: str) -> bytes:
    conteudo = ("BT /F1 18 Tf 72 760 Td (" + texto + ") Tj ET").encode("latin-1")
    objetos = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Length " + str(len(conteudo)).encode() + b" >>\nstream\n" + conteudo + b"\nendstream",
    ]
    saida = bytearray(b"%PDF-1.4\n")
    posicoes = []
    for numero, corpo in enumerate(objetos, start=1):
        posicoes.append(len(saida))
        saida += str(numero).encode() + b" 0 obj\n" + corpo + b"\nendobj\n"
    xref = len(saida)
    saida += b"xref\n0 " + str(len(objetos) + 1).encode() + b"\n0000000000 65535 f \n"
    for p in posicoes:
        saida += b"%010d 00000 n \n" % p
    saida += b"trailer\n<< /Size " + str(len(objetos) + 1).encode() + b" /Root 1 0 R >>\nstartxref\n"
    saida += str(xref).encode() + b"\n%%EOF\n"
    return bytes(saida)


for nome, texto in (("danfe.pdf", "DANFE - documento auxiliar"), ("dacte.pdf", "DACTE - documento auxiliar")):
    with open(nome, "wb") as f:
        f.write(pdf(texto))
