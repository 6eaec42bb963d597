# Helpers for laying out expected CNAB 240 lines by hand: each line is given as
# (first position, text) pairs, checked to follow each other up to 240.
def L(*fields):
    pos = 1; out = ''
    for first, text in fields:
        assert first == pos, (first, pos, text)
        out += text; pos += len(text)
    assert len(out) == 240, (len(out), out)
    return out
B = lambda n: ' ' * n
Z = lambda n: '0' * n
def X(s, n): assert len(s) <= n, s; return s + ' ' * (n - len(s))
def N(s, n): s = str(s); assert len(s) <= n and s.isdigit(), s; return '0' * (n - len(s)) + s
def grava(caminho, linhas):
    open(caminho, 'wb').write(''.join(l + '\r\n' for l in linhas).encode('cp1252'))
EMP = 'VALTRINO ALIMENTOS SAO PAULO L'
EMP40 = X('VALTRINO ALIMENTOS SAO PAULO LTDA', 40)
CNPJ = '11222333000181'
