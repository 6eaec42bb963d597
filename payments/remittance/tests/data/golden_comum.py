# Helpers of the scripts that lay out the expected remittance files by hand:
# each record is given as (first position, text) pairs, checked to follow
# each other up to the record's width. Every script writes its files beside
# itself, whatever the folder it is run from:
#     python3 payments/remittance/tests/data/golden_itau.py
import os

PASTA = os.path.dirname(os.path.abspath(__file__))

def registro(largura, *fields):
    pos = 1; out = ''
    for first, text in fields:
        assert first == pos, (first, pos, text)
        out += text; pos += len(text)
    assert len(out) == largura, (len(out), out)
    return out
def L(*fields): return registro(240, *fields)
B = lambda n: ' ' * n
Z = lambda n: '0' * n
def X(s, n): assert len(s) <= n, s; return s + ' ' * (n - len(s))
def N(s, n): s = str(s); assert len(s) <= n and s.isdigit(), s; return '0' * (n - len(s)) + s
def grava(nome, linhas):
    """Writes the lines, CR LF ended, in Windows-1252, as <nome> in this folder."""
    with open(os.path.join(PASTA, nome), 'wb') as f:
        f.write(''.join(l + '\r\n' for l in linhas).encode('cp1252'))
EMP = 'VALTRINO ALIMENTOS SAO PAULO L'
EMP40 = X('VALTRINO ALIMENTOS SAO PAULO LTDA', 40)
CNPJ = '11222333000181'
