# The short names the scripts that lay out the expected remittance files use
# for the shared helpers (testsupport/golden_files.py), and the company's
# texts. Every script writes its files beside itself, whatever the folder it
# is run from:
#     python3 payments/remittance/tests/data/golden_itau.py
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "testsupport"))
import golden_files  # noqa: E402

registro = golden_files.record
def L(*fields): return registro(240, *fields)
B = golden_files.blanks
Z = golden_files.zeros
X = golden_files.text
N = golden_files.number
grava = golden_files.writer(__file__)
EMP = 'VALTRINO ALIMENTOS SAO PAULO L'
EMP40 = X('VALTRINO ALIMENTOS SAO PAULO LTDA', 40)
CNPJ = '11222333000181'
