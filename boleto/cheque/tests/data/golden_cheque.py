"""Lays out by hand the expected printouts of the cheque tests:

  faces_demo_itau.escp    the faces of company 1's five demo cheques numbered
                          121-125 on the Itau form (db/685), amount in words
                          without the figures
  verso_demo_itau.escp    their versos (the cheque without titles takes no slot)
  faces_bradesco.escp     three cheques on the Bradesco form, two to a sheet,
                          with and without the figures before the words
  copias_demo.txt         "Cheque.txt" of the five demo cheques from copy 1:
                          29, 1, 14 titles, a budget commitment, 15 titles

Run it only to change the files on purpose.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "testsupport"))
import golden_files  # noqa: E402

write = golden_files.writer(__file__)

MONTHS = ["Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
          "Novembro", "Dezembro"]
FOLD = {"ã": "a", "á": "a", "â": "a", "ç": "c", "ê": "e", "é": "e", "í": "i", "ó": "o", "ô": "o", "õ": "o",
        "ú": "u", "Ã": "A", "Ç": "C"}


def money(cents, pattern_width=None):
    """###,###,##0.00: thousands with ".", decimals with ","."""
    whole, frac = divmod(cents, 100)
    s = f"{whole:,}".replace(",", ".") + "," + f"{frac:02d}"
    return s.rjust(pattern_width) if pattern_width else s


# The amounts in words, upper-cased a to z only (accented letters keep their case).
WORDS = {
    12643: "CENTO E VINTE E SEIS REAIS E QUARENTA E TRêS CENTAVOS",
    123456: "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS",
    2100: "VINTE E UM REAIS",
    122222: "UM MIL, DUZENTOS E VINTE E DOIS REAIS E VINTE E DOIS CENTAVOS",
    149100: "UM MIL, QUATROCENTOS E NOVENTA E UM REAIS",
    325500: "TRêS MIL, DUZENTOS E CINQUENTA E CINCO REAIS",
    143550: "UM MIL, QUATROCENTOS E TRINTA E CINCO REAIS E CINQUENTA CENTAVOS",
    35000: "TREZENTOS E CINQUENTA REAIS",
}


def scan(w, start, last, limit):
    """A line of the amount in words: (text, p, closed)."""
    text, p, past = "", start, 0
    while p <= last:
        if p <= len(w):
            text += w[p - 1]
            p += 1
            continue
        past += 1
        if past == 1:
            p += 1
            continue
        if p + 1 <= limit:
            text += "*" * (limit - p)
            p = limit + 2
        else:
            p += 1
        return text + ")", p, True
    return text, p, False


def words_lines(cents, with_figures):
    w = WORDS[cents]
    if not with_figures:
        l1, p, closed = scan(w, 1, 55, 55)
        l2 = "(" + "*" * (110 - p + 1) + ")" if closed else scan(w, 56, 110, 110)[0]
        return "(" + l1, l2
    v = money(cents)
    n = len(v)
    l1, p, closed = scan(w, 1, 52 - n, 52 - n)
    l2 = "(" + "*" * (110 - n - p + 1) + ")" if closed else scan(w, 53 - n, 110, 107 - n)[0]
    return "(" + v + ")(" + l1, l2


def fold(s):
    return "".join(FOLD.get(c, c) for c in s)


class Escp:
    """ESC/P in the notation of testsupport/EscPNotation.h, 10 characters per inch."""

    def __init__(self, lines, lpi):
        self.out = ["{ESC}@" + ("{ESC}0" if lpi == 8 else "{ESC}2") + "{ESC}C{%d}{ESC}P{DC2}" % lines]
        self.pages = [[]]

    def put(self, line, column, text):
        self.pages[-1].append((line, column, text))

    def new_page(self):
        self.pages.append([])

    def text(self):
        for page in self.pages:
            last = max(line for line, _, _ in page)
            for line in range(1, last + 1):
                pieces = sorted((c, t) for l, c, t in page if l == line)
                row = ""
                for column, text in pieces:
                    pos = (column - 1) * 6
                    row += "{ESC}${%d}{%d}" % (pos % 256, pos // 256) + fold(text)
                self.out.append(row + "{CR}{LF}")
            self.out.append("{FF}")
        return self.out


def faces(form, cheques):
    doc = Escp(form["lines"], form["lpi"])
    k = 0
    for i, (cents, payee, day, month, with_figures) in enumerate(cheques):
        if i > 0 and k == 0:
            doc.new_page()
        off = k * form["width"]
        l1, l2 = words_lines(cents, with_figures)
        doc.put(form["valor"][0], form["valor"][1] + off, "(" + money(cents) + ")")
        doc.put(form["ext1"][0], form["ext1"][1] + off, l1)
        doc.put(form["ext2"][0], form["ext2"][1] + off, l2)
        doc.put(form["nominal"][0], form["nominal"][1] + off, payee + "*" * max(55 - len(payee), 0))
        doc.put(form["data"][0], form["data"][1] + off, "São Paulo, %02d    %s" % (day, MONTHS[month - 1]))
        doc.put(form["ano"][0], form["ano"][1] + off, "2026")
        k = (k + 1) % form["per_sheet"]
    return doc.text()


ITAU = dict(lines=22, lpi=6, width=80, per_sheet=1, valor=(2, 58), ext1=(5, 12), ext2=(7, 3), nominal=(9, 6),
            data=(11, 35), ano=(11, 68))
BRADESCO = dict(lines=30, lpi=8, width=85, per_sheet=2, valor=(3, 62), ext1=(7, 14), ext2=(9, 4), nominal=(12, 8),
                data=(15, 40), ano=(15, 74))

# The demo cheques in print order: documento "-" ties, so payee, then movement.
ENERGIA = "Companhia de Energia Paulista"
AURORA = "Distribuidora Aurora Ltda"
OFICINA = "Oficina Mecânica Central"
BOA_VIAGEM = "Transportes Boa Viagem Ltda"
DEMO = [  # movement, cents, payee, day, first title, titles, base cents, supplier
    (68104, 143550, ENERGIA, 16, 68161, 29, 3550, ENERGIA),
    (68101, 122222, AURORA, 15, 68111, 1, 123456, AURORA),
    (68102, 149100, AURORA, 15, 68121, 14, 10000, AURORA),
    (68105, 35000, OFICINA, 17, None, 0, 0, None),
    (68103, 325500, BOA_VIAGEM, 16, 68141, 15, 21000, BOA_VIAGEM),
]

write("faces_demo_itau.escp", faces(ITAU, [(c, p, d, 12, False) for _, c, p, d, *_ in DEMO]), "\n")
write("faces_bradesco.escp", faces(BRADESCO, [
    (12643, AURORA, 15, 12, False),      # 53 characters: closed on the first line
    (123456, BOA_VIAGEM, 16, 12, True),  # figures first, words over two lines
    (2100, OFICINA, 17, 3, True),        # figures first, closed on the first line; a second sheet
]), "\n")


def titles(first, count):
    """(number, bank number) of a demo cheque's titles: every third from the
    second carries the bank's number."""
    return [("NF%d" % (first + i), "1090%d" % (first + i) if i % 3 == 1 else ".") for i in range(count)]


verso = Escp(ITAU["lines"], ITAU["lpi"])
slot = 0
for movement, cents, payee, day, first, count, base, supplier in DEMO:
    if not count:
        continue
    if slot:
        verso.new_page()
    slot += 1
    text = ", ".join("DUP-" + (bank if bank != "." else number) for number, bank in titles(first, count))
    verso.put(5, 5, "Este cheque destina-se ao pagamento de: ")
    verso.put(5, 46, text[:20])
    for i in range(5):
        if len(text) > 20 + 60 * i:
            verso.put(6 + i, 5, text[20 + 60 * i:80 + 60 * i])
write("verso_demo_itau.escp", verso.text(), "\n")

# "Cheque.txt": 34-line parts (35 between two continuations), 14 titles each.
BANK = "Banco Itaú S.A."
lines = []
copy = 0
for n, (movement, cents, payee, day, first, count, base, supplier) in enumerate(DEMO):
    copy += 1
    number = str(121 + n)
    date = "%02d/12/2026" % day
    bank_line = " " * 12 + BANK[:40]
    agency_line = " " * 12 + "0912" + " " * 44 + date
    payee_line = " " * 29 + payee[:45]
    equal_line = " " * 5 + "=" * 69
    words = WORDS[cents]
    lines += [" " * 46 + "Copia: %d/1" % copy, bank_line, agency_line, "", "",
              " " * 8 + number.rjust(10) + " " * 30 + money(cents), "",
              " " * 7 + words[:65], " " * 7 + words[65:165], "", payee_line, equal_line]
    if count:
        rows = []
        for i, (title, _) in enumerate(titles(first, count)):
            net = base + 100 * i if movement != 68101 else 122222
            rows.append(("DUP", title.ljust(10), supplier.ljust(40), net))
    else:
        rows = [("-", " -        ", "Manutenção de frota".ljust(38), 35000)]
    part = 1
    in_part = 0
    for i, (species, title, name, net) in enumerate(rows):
        if i and i % 14 == 0:
            part += 1
            lines += ["", "", "", "", "       CONTINUA NA PROXIMA COPIA", "", "", ""]
            lines += ["       CONTINUACAO DA COPIA ANTERIOR         Copia: %d/%d" % (copy, part), bank_line,
                      agency_line] + [""] * 8 + [payee_line, equal_line]
            in_part = 0
        lines.append("   " + species.rjust(5) + " " + title.rjust(8) + " " + name + " " + money(net).rjust(12))
        in_part += 1
    lines += [""] * ((22 if len(rows) < 15 else 21) - in_part)
write("copias_demo.txt", lines)
