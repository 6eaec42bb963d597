#!/usr/bin/env python3
"""Writes the return-file fixtures of this folder.

Each record is laid out field by field from the banks' layout tables: a
field is (first position as the manuals count, text), and the text must fill
exactly the field's place, so every line is checked against the layout as it
is written. The files are committed; run this only to change them on purpose.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "testsupport"))
import golden_files  # noqa: E402


def rec(width, *fields):
    return golden_files.record(width, *fields, full=False)


z = golden_files.number
a = golden_files.text
_write = golden_files.writer(__file__)


def counted240(lines):
    """The CNAB 240 trailers with their counts: a lote trailer (type 5) counts
    the records of its lote, header and trailer included (18-23); the file
    trailer (type 9) counts the lotes (18-23) and the records of the file
    (24-29)."""
    out, start, lotes = [], None, 0
    for i, line in enumerate(lines):
        kind = line[7]
        if kind == "1":
            start, lotes = i, lotes + 1
        elif kind == "5":
            line = line[:17] + z(i - start + 1, 6) + line[23:]
        elif kind == "9":
            line = line[:17] + z(lotes, 6) + z(len(lines), 6) + line[29:]
        out.append(line)
    return out


# Where each bank states a lote's sum (first position, width) and the amount
# each segment adds to it (first position, width); a tribute lote of Itaú
# (segment N) states none here.
LOTE_SUMS = {
    "399": ((27, 15), {"A": (122, 13), "J": (155, 13)}),
    "341": ((24, 18), {"A": (120, 15), "J": (153, 15), "O": (122, 15)}),
}
FEBRABAN_SUMS = ((24, 18), {"A": (120, 15), "J": (153, 15), "O": (108, 15), "N": (96, 15), "I": (113, 15)})


def summed240(lines):
    """The CNAB 240 lote trailers with their lotes' sums (the J-52 complements
    and segment B add nothing); a lote with a segment the bank does not sum
    keeps a blank sum."""
    out, total, known = [], 0, True
    for line in lines:
        kind, segment = line[7], line[13]
        (first, width), amounts = LOTE_SUMS.get(line[0:3], FEBRABAN_SUMS)
        if kind == "1":
            total, known = 0, True
        elif kind == "3" and not (segment == "J" and line[17:19] == "52") and segment != "B":
            if segment in amounts:
                at, size = amounts[segment]
                field = line[at - 1:at - 1 + size].strip()
                total += int(field) if field else 0
            else:
                known = False
        elif kind == "5" and known:
            line = line[:first - 1] + z(total, width) + line[first - 1 + width:]
        out.append(line)
    return out


def write(name, lines, line_end="\r\n"):
    if all(len(line) == 240 for line in lines):
        lines = counted240(summed240(lines))
    _write(name, lines, line_end)


# --- CNAB 240 --------------------------------------------------------------
def header240(bank, remessa_retorno="2", extra=()):
    return rec(240, (1, bank), (4, "0000"), (8, "0"), (18, "2"), (19, "11222333000181"),
               (73, a("VALTRINO ALIMENTOS SAO PAULO", 30)), (143, remessa_retorno), (144, "21122026"), *extra)


def batch240(bank, lot, service, form):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "1"), (9, "C"), (10, service), (12, form))


def trailer_batch(bank, lot):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "5"))


def trailer_file(bank):
    return rec(240, (1, bank), (4, "9999"), (8, "9"))


def occ(*codes):
    return (231, "".join(c.ljust(2) for c in codes).ljust(10))


def seg_a(bank, lot, seq, item, name, payee_bank, agency, agency_dv, account, account_dv,
          due, doc_amount, paid_date, paid_amount, codes, movement="0", item_width=20):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "A"), (15, movement),
               (16, "00"), (18, "000"), (21, payee_bank), (24, agency), (29, agency_dv), (30, account),
               (42, account_dv), (44, a(name, 30)), (74, item.ljust(item_width)), (94, due), (102, "BRL"),
               (105, z(0, 15)), (120, doc_amount), (135, " " * 20), (155, paid_date), (163, paid_amount),
               occ(*codes))


def seg_b(bank, lot, seq):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "B"), (18, "2"),
               (19, "44555666000181"))


def seg_j(bank, lot, seq, barcode, name, due, doc_amount, paid_date, paid_amount, item, codes,
          movement="0"):
    assert len(barcode) == 44
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "J"), (15, movement),
               (16, "00"), (18, barcode), (62, a(name, 30)), (92, due), (100, doc_amount), (115, z(0, 15)),
               (130, z(0, 15)), (145, paid_date), (153, paid_amount), (168, z(0, 15)), (183, item.ljust(20)),
               occ(*codes))


def seg_j52(bank, lot, seq, movement=" "):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "J"), (15, movement),
               (16, "00"), (18, "52"), (20, "2"), (21, "011222333000181"), (37, a("VALTRINO", 40)))


def seg_o(bank, lot, seq, barcode, name, due, paid_date, amount, item, codes):
    assert len(barcode) == 44
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "O"), (15, "0"),
               (16, "00"), (18, barcode), (62, a(name, 30)), (92, due), (100, paid_date), (108, amount),
               (123, item.ljust(20)), occ(*codes))


def seg_n(bank, lot, seq, item, name, date, amount, codes):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "N"), (15, "0"),
               (16, "00"), (18, item.ljust(20)), (38, " " * 20), (58, a(name, 30)), (88, date),
               (96, amount), (111, "0561"), occ(*codes))


def febraban_file(bank, name_suffix, j52_movement):
    b = bank
    return [
        header240(b),
        batch240(b, 1, "20", "01"),
        seg_a(b, 1, 1, z(7601, 20), "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1", z(23456, 12), "7",
              "21122026", z(75000, 15), "21122026", z(75000, 15), ["00"]),
        seg_b(b, 1, 2),
        seg_a(b, 1, 3, z(9999, 20), "FORNECEDOR DESCONHECIDO", "341", "01500", "1", z(1, 12), "1",
              "21122026", z(100, 15), "21122026", z(100, 15), ["00"]),
        trailer_batch(b, 1),
        batch240(b, 2, "20", "31"),
        seg_j(b, 2, 1, "23791166700001000000912345678901234567001230",
              "TRANSPORTES BOA VIAGEM LIMITADA DO BRASIL"[:30], "28122026", z(100000, 15), "28122026",
              z(98000, 15), z(7602, 20), ["BD"]),
        seg_j52(b, 2, 2, j52_movement),
        trailer_batch(b, 2),
        batch240(b, 3, "22", "11"),
        seg_o(b, 3, 1, "35691166700000245670" + "1234" + "0056789" + "0000000000012", "CIA ENERGIA PAULISTA",
              "21122026", "21122026", z(24567, 15), z(7603, 20), ["AG", "BE"]),
        seg_n(b, 3, 2, z(7604, 20), "RECEITA FEDERAL DO BRASIL", "00000000", z(345678, 15), ["00"]),
        trailer_batch(b, 3),
        trailer_file(b),
    ]


write("cnab240_febraban.ret", febraban_file("104", "", " "))
# The same payments from Banco do Brasil, for its own export (which refuses another bank's file).
write("cnab240_brasil.ret", febraban_file("001", "", " "))

# Bradesco CNAB 240: every J with "52" at 18-19 is a complement; the item
# number is read from its digits, so "D" + digits still finds the item.
bradesco = febraban_file("237", "", "0")
bradesco[2] = seg_a("237", 1, 1, "D" + z(7606, 19), "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1",
                    z(23456, 12), "7", "21122026", z(75000, 15), "21122026", z(75000, 15), ["00"])
bradesco[7] = seg_j("237", 2, 1, "23791166700001000000912345678901234567001230", "TRANSPORTES BOA VIAGEM LTDA",
                    "28122026", z(100000, 15), "        ", z(98000, 15), z(7607, 20), ["BD"])
bradesco[11] = seg_o("237", 3, 1, "83660000002456700481000012345678926122026172", "CIA ENERGIA PAULISTA",
                     "21122026", "21122026", z(24567, 15), z(7608, 20), ["00"])
bradesco[12] = seg_n("237", 3, 2, z(9998, 20), "RECEITA FEDERAL DO BRASIL", "21122026", z(345678, 15), ["00"])
write("cnab240_bradesco.ret", bradesco)

# Real: segment A carries the amount at 120-134 and the payment date at 94-101.
def seg_a_real(seq, item, due_and_paid, amount, codes):
    return rec(240, (1, "356"), (4, "0001"), (8, "3"), (9, z(seq, 5)), (14, "A"), (15, "0"), (16, "00"),
               (18, "000"), (21, "356"), (24, "01234"), (29, "5"), (30, z(98765, 12)), (42, "0"),
               (44, a("PEDRO ALVES TRANSPORTES", 30)), (74, item.ljust(20)), (94, due_and_paid), (102, "BRL"),
               (105, z(0, 15)), (120, amount), (135, " " * 20), (155, "00000000"), (163, z(0, 15)),
               occ(*codes))


write("cnab240_real.ret", [
    header240("356"),
    batch240("356", 1, "20", "03"),
    seg_a_real(1, "7609", "21122026", z(12345, 15), ["BD"]),
    seg_a_real(2, "D0000000000000007610", "21122026", z(500, 15), ["00"]),
    seg_j("356", 1, 3, "35691166700001000000912345678901234567001230", "COMERCIAL REPETIDA LTDA",
          "21122026", z(100000, 15), "21122026", z(100000, 15), z(7611, 20), ["00"], movement="0"),
    seg_j52("356", 1, 4, " "),
    trailer_batch("356", 1),
    trailer_file("356"),
])

# --- Itaú SISPAG ----------------------------------------------------------
def itau_o(seq, barcode, name, due, paid_date, amount, item, codes):
    return rec(240, (1, "341"), (4, "0002"), (8, "3"), (9, z(seq, 5)), (14, "O"), (15, "000"),
               (18, barcode), (62, "    "), (66, a(name, 30)), (96, due), (104, "REA"), (107, z(0, 15)),
               (122, amount), (137, paid_date), (145, z(0, 15)), (160, " " * 15), (175, item.ljust(20)),
               occ(*codes))


def itau_n(seq, item, name, date, doc_amount, paid_amount, codes):
    # SISPAG segment N of a GPS: amounts of 14 digits, the payment date right after.
    return rec(240, (1, "341"), (4, "0003"), (8, "3"), (9, z(seq, 5)), (14, "N"), (15, "000"),
               (18, "01"), (20, "2100"), (24, "112026"), (30, "11222333000181"), (44, doc_amount),
               (58, z(15000, 14)), (72, z(0, 14)), (86, paid_amount), (100, date), (108, " " * 8),
               (166, a(name, 30)), (196, item.ljust(20)), occ(*codes))


itau_payments = [
    header240("341"),
    batch240("341", 1, "20", "01"),
    seg_a("341", 1, 1, "7612", "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1", z(23456, 12), "7",
          "21122026", z(150000, 15), "21122026", z(150000, 15), ["00"], movement="000"[:1]),
    trailer_batch("341", 1),
    batch240("341", 2, "22", "13"),
    itau_o(1, "34191166700000245670" + "1500" + "0023456" + "7000000000001", "CIA ENERGIA PAULISTA", "21122026", "00000000",
           z(24567, 15), "7613", ["BD"]),
    trailer_batch("341", 2),
    batch240("341", 3, "22", "17"),
    itau_n(1, "ABC", "RECEITA FEDERAL DO BRASIL", "21122026", z(100, 14), z(100, 14), ["00"]),
    itau_n(2, "7614", "RECEITA FEDERAL DO BRASIL", "21122026", z(120000, 14), z(135000, 14), ["BD", "HA"]),
    trailer_batch("341", 3),
    trailer_file("341"),
]
write("itau_pagamentos.ret", itau_payments)

itau_schedule = [
    header240("341"),
    batch240("341", 1, "20", "01"),
    seg_a("341", 1, 1, "7612", "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1", z(23456, 12), "7",
          "21122026", z(150000, 15), "21122026", z(150000, 15), ["BD"]),
    seg_a("341", 1, 2, "7615", "MARIA OLIVEIRA", "033", "00101", "1", z(300123, 12), "4",
          "21122026", z(8990, 15), "21122026", z(8990, 15), ["BD"]),
    trailer_batch("341", 1),
    trailer_file("341"),
]
write("itau_agendamento.ret", itau_schedule)
itau_schedule_rejected = list(itau_schedule)
itau_schedule_rejected[3] = seg_a("341", 1, 2, "7615", "MARIA OLIVEIRA", "033", "00101", "1", z(300123, 12), "4",
                                  "21122026", z(8990, 15), "21122026", z(8990, 15), ["AE", "AG"])
write("itau_agendamento_rejeitado.ret", itau_schedule_rejected)

# --- Santander --------------------------------------------------------------
def santander_i(seq, name, amount, date, item, codes):
    return rec(240, (1, "033"), (4, "0002"), (8, "3"), (9, z(seq, 5)), (14, "I"), (15, "0"), (18, "0561"),
               (22, "11222333000"), (33, a(name, 40)), (73, " " * 40), (113, amount), (128, date),
               (136, item.ljust(20)), occ(*codes))


write("santander.ret", [
    header240("033"),
    batch240("033", 1, "20", "03"),
    seg_a("033", 1, 1, z(7616, 20), "MARIA OLIVEIRA", "033", "00101", "1", z(300123, 12), "4",
          "21122026", z(8990, 15), "21122026", z(8990, 15), ["BD", "00"]),
    seg_a("033", 1, 2, z(7617, 20), "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1", z(23456, 12), "7",
          "21122026", z(15000, 15), "21122026", z(15000, 15), ["AG"]),
    trailer_batch("033", 1),
    batch240("033", 2, "22", "16"),
    santander_i(1, "RECEITA FEDERAL DO BRASIL", z(345678, 15), "21122026", z(7618, 20), ["00"]),
    trailer_batch("033", 2),
    batch240("033", 3, "20", "31"),
    seg_j("033", 3, 1, "23791166700001000000912345678901234567001230", "TRANSPORTES BOA VIAGEM LTDA",
          "28122026", z(100000, 15), "28122026", z(99000, 15), z(7619, 20), ["00"]),
    seg_j52("033", 3, 2, " "),
    trailer_batch("033", 3),
    trailer_file("033"),
])
write("santander_sem_pagamento.ret", [
    header240("033"),
    batch240("033", 1, "20", "03"),
    seg_a("033", 1, 1, z(7616, 20), "MARIA OLIVEIRA", "033", "00101", "1", z(300123, 12), "4",
          "21122026", z(8990, 15), "00000000", z(8990, 15), ["BD"]),
    trailer_batch("033", 1),
    trailer_file("033"),
])
write("santander_remessa.ret", [
    header240("033", remessa_retorno="1"),
    batch240("033", 1, "20", "03"),
    seg_a("033", 1, 1, z(7616, 20), "MARIA OLIVEIRA", "033", "00101", "1", z(300123, 12), "4",
          "21122026", z(8990, 15), "21122026", z(8990, 15), ["00"]),
    trailer_batch("033", 1),
    trailer_file("033"),
])

# --- HSBC -------------------------------------------------------------------
def hsbc_header(kind):
    return header240("399", extra=((181, kind),))


def hsbc_a(seq, item, name, date, units, cents, code, lot=1):
    return rec(240, (1, "399"), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "A"), (15, "000"),
               (18, "000"), (21, "399"), (24, "00456"), (29, " "), (30, z(123456, 12)), (42, "8"),
               (44, a(name, 30)), (74, item.ljust(16)), (90, "    "), (94, date), (102, "R$ "), (105, z(0, 17)),
               (122, units), (133, cents), (135, " " * 20), occ(code))


def hsbc_j(seq, item, name, due, paid_date, units, cents, code, lot=2):
    return rec(240, (1, "399"), (4, z(lot, 4)), (8, "3"), (9, z(seq, 5)), (14, "J"), (15, "000"),
               (18, "23791166700001000000912345678901234567001230"), (62, a(name, 30)), (92, due),
               (100, z(0, 15)), (115, z(0, 15)), (130, z(0, 15)), (145, paid_date), (153, "00"),
               (155, units), (166, cents), (168, z(0, 15)), (183, item.ljust(20)), occ(code))


hsbc_lines = [
    hsbc_header("2"),
    rec(240, (1, "399"), (4, "0001"), (8, "1"), (9, "C"), (10, "20"), (12, "01")),
    hsbc_a(1, "7620", "DISTRIBUIDORA AURORA LTDA", "21122026", z(1234, 11), "56", "00"),
    trailer_batch("399", 1),
    rec(240, (1, "399"), (4, "0002"), (8, "1"), (9, "C"), (10, "20"), (12, "31")),
    hsbc_j(1, "7621", "TRANSPORTES BOA VIAGEM LTDA", "28122026", "28122026", z(1000, 11), "00", "BD"),
    trailer_batch("399", 2),
    rec(240, (1, "399"), (4, "0003"), (8, "1"), (9, "C"), (10, "50"), (12, "01")),
    hsbc_a(1, "7901", "VALTRINO ALIMENTOS SAO PAULO", "21122026", z(5000, 11), "00", "00", lot=3),
    trailer_batch("399", 3),
    trailer_file("399"),
]
write("hsbc_pagamentos.ret", hsbc_lines)
hsbc_consistency = list(hsbc_lines)
hsbc_consistency[0] = hsbc_header("1")
write("hsbc_consistencia.ret", hsbc_consistency)
write("hsbc_consistencia_aceita.ret", [
    hsbc_header("1"),
    rec(240, (1, "399"), (4, "0001"), (8, "1"), (9, "C"), (10, "20"), (12, "01")),
    hsbc_a(1, "7620", "DISTRIBUIDORA AURORA LTDA", "21122026", z(1234, 11), "56", "BD"),
    trailer_batch("399", 1),
    trailer_file("399"),
])

# --- Bradesco PagFor (500 positions) ----------------------------------------
def pagfor_header(kind, remittance_mark="1"):
    return rec(500, (1, "0"), (2, z(123456, 8)), (10, "2"), (11, "11222333000181"),
               (26, a("VALTRINO ALIMENTOS SAO PAULO", 40)), (66, "20"), (68, kind), (69, z(1, 5)),
               (74, z(1, 5)), (79, "20261221"), (87, "120000"), (95, " " * 5), (100, " " * 3), (103, "   "),
               (106, remittance_mark))


def pagfor(number_field, cgc, name, bank, agency, agency_dv, account, account_dv, due, doc_units, doc_cents,
           paid_units, paid_cents, doc_type, form, paid_date, codes, title, seq):
    return rec(500, (1, "1"), (2, "2"), (3, cgc), (18, a(name, 30)), (48, a("RUA", 40)), (88, z(0, 8)),
               (96, bank), (99, agency), (104, agency_dv), (105, account), (118, account_dv),
               (120, number_field.ljust(16)), (166, due), (174, "20261201"), (182, "0"), (183, "0"),
               (184, "00000000000"), (195, doc_units), (203, doc_cents), (205, paid_units), (218, paid_cents),
               (250, doc_type), (264, form), (266, paid_date), (279, "".join(c.ljust(2) for c in codes).ljust(10)),
               (416, a(title, 35)), (495, z(seq, 6)))


def pagfor_lines(kind, codes_a, codes_b):
    return [
        pagfor_header(kind),
        pagfor("D" + z(7623, 15), "044555666000181", "DISTRIBUIDORA AURORA LIMITADA DO BRASIL"[:30], "341",
               "01500", "1", z(23456, 13), "7 ", "20261221", z(1500, 8), "00", z(1500, 13), "00", "01", "01",
               "20261221", codes_a, "NF-1001/1", 2),
        pagfor("T" + z(7902, 15), "011222333000181", "VALTRINO ALIMENTOS", "237", "03381", "2", z(12345, 13),
               "6 ", "20261221", z(5000, 8), "00", z(5000, 13), "00", "01", "05", "20261221", codes_b, "TRF", 3),
        pagfor("D" + "BRD000000012345", "077888999000181", "TRANSPORTES BOA VIAGEM LTDA", "237", "03381", "2",
               z(0, 13), "  ", "20261228", z(1000, 8), "00", z(980, 13), "00", "05", "30", "20261228",
               codes_a, "CT-8813", 4),
        pagfor(z(7624, 16), "012345678000195", "CIA ENERGIA PAULISTA", "104", "01234", "0", z(77123, 13),
               "4 ", "20261221", z(245, 8), "67", z(245, 13), "67", "01", "01", "00000000", codes_a,
               "EN-202612", 5),
        pagfor("D" + z(9999, 15), "012345678000195", "NAO ENCONTRADO", "104", "01234", "0", z(1, 13),
               "4 ", "20261221", z(1, 8), "00", z(1, 13), "00", "01", "01", "20261221", codes_a, "X", 6),
        # the records of the file, and 1500.00 + 5000.00 + 980.00 + 245.67 + 1.00 paid
        rec(500, (1, "9"), (2, z(7, 6)), (8, z(772667, 17)), (495, z(7, 6))),
    ]


write("pagfor_pagamentos.ret", pagfor_lines("2", ["BW"], ["HF"]))
write("pagfor_agendamento.ret", pagfor_lines("1", ["BD"], ["HA"]))
scheduling_rejected = pagfor_lines("1", ["BW"], ["HA"])
write("pagfor_agendamento_rejeitado.ret", scheduling_rejected)
remittance = pagfor_lines("2", ["BW"], ["HF"])
remittance[0] = pagfor_header("2", remittance_mark="0")
write("pagfor_remessa.ret", remittance)

# --- Unibanco (records to position 500) ---------------------------------------
def uni_credit(item, movement, settlement, due, codes_ignored=""):
    return rec(500, (1, "1"), (2, "00123"), (165, a("PEDRO ALVES TRANSPORTES", 30)), (195, "1500"),
               (199, "011111"), (205, "2"), (215, "341"), (273, item.rjust(10, "0")), (376, movement),
               (378, settlement), (384, codes_ignored.ljust(2)), (399, due), (405, z(11000, 13)),
               (488, z(11000, 13)))


def uni_account(kind, item, movement, settlement, due, codes):
    return rec(500, (1, "2"), (2, "0912"), (6, "0045678"), (13, "9"), (44, "0237"), (48, "3381"),
               (52, z(12345, 10)), (65, kind), (66, z(230045, 13)), (79, item.rjust(15, "0")),
               (106, a("TRANSPORTES BOA VIAGEM LTDA", 30)), (253, due), (324, "2"), (325, "6"),
               (351, settlement), (376, movement), (384, codes[0].ljust(2)), (386, codes[1].ljust(2)),
               (388, codes[2].ljust(2)), (400, codes[3].ljust(2)), (402, codes[4].ljust(2)))


def uni_barcode(item, movement, settlement, due, codes):
    return rec(500, (1, "2"), (2, "00912"), (44, "0237"), (65, "9"), (66, z(100000, 13)),
               (100, settlement), (106, a("TRANSPORTES BOA VIAGEM LTDA", 30)), (231, item.rjust(15, "0")),
               (253, due), (376, movement), (378, codes[0].ljust(2)), (380, codes[1].ljust(2)), (382, "X"),
               (383, codes[2].ljust(2)), (385, codes[3].ljust(2)), (387, codes[4].ljust(2)))


def uni_tax(tax_kind, item, movement, date, codes):
    return rec(500, (1, "2"), (2, "0912"), (6, "045678"), (12, "9"), (13, a("RECEITA FEDERAL DO BRASIL", 30)),
               (65, "6"), (66, z(345678, 13)), (334, tax_kind), (351, date), (357, item.rjust(11, "0")),
               (376, movement), (384, codes[0].ljust(2)), (386, codes[1].ljust(2)), (388, codes[2].ljust(2)),
               (400, codes[3].ljust(2)), (402, codes[4].ljust(2)))


NO = ["", "", "", "", ""]
write("unibanco.ret", [
    rec(500, (1, "0"), (2, "RETORNO"), (40, "409")),
    uni_credit("7627", "17", "211226", "211226", "AB"),
    uni_account("0", "7628", "52", "211226", "211226", NO),
    uni_account("5", "7628", "52", "211226", "211226", NO),
    uni_barcode("7629", "52", "281226", "281226", ["AB", "", "", "", ""]),
    uni_tax("1", "7630", "52", "261221", NO),
    uni_tax("2", "7630", "52", "000000", NO),
    uni_tax("3", "7630", "10", "261221", NO),
    uni_credit("7627", "10", "211226", "211226"),
    uni_credit("9999", "17", "211226", "211226"),
    rec(500, (1, "9"), (2, z(9, 6))),
])

# --- Safra (400 positions) ----------------------------------------------------
def safra(mark_and_item, kind, occurrence, reasons2="", reasons="", bank_c="", agency_c="", account_c="",
          amount_c=z(0, 13), bank_l="", agency_l="", account_l="", paid_l=z(0, 13), settle_l="000000",
          amount_k=z(0, 13), settle_k="000000", transfer="", due="211226", seq=2, name="FAVORECIDO"):
    fields = [(1, "1"), (2, "02"), (4, "11222333000181"), (18, "0045678"), (38, mark_and_item),
              (63, "44555666000181"), (80, "NF-1001/1 "), (108, kind), (109, occurrence), (147, due),
              (153, amount_c), (296, a(name, 30)), (395, z(seq, 6))]
    if transfer:
        fields.append((121, transfer))
    if reasons2:
        fields.append((166, reasons2))
    if reasons:
        fields.append((169, reasons))
    if kind == "C":
        fields += [(127, bank_c), (346, agency_c), (353, account_c)]
    if kind == "L":
        fields += [(247, bank_l), (250, agency_l), (260, account_l), (218, paid_l), (385, settle_l)]
    if kind == "K":
        fields += [(358, amount_k), (371, settle_k)]
    return rec(400, *[f for f in fields if f[1]])


write("safra.ret", [
    rec(400, (1, "0"), (2, "2"), (3, "RETORNO"), (77, "422")),
    safra("D" + z(7631, 24), "L", "00", bank_l="237", agency_l="0003381", account_l="0000012345",
          amount_c=z(150000, 13), paid_l=z(150000, 13), settle_l="211226", name="DISTRIBUIDORA AURORA LIMITADA"),
    safra("D" + z(7632, 24), "L", "12", reasons2="AG1", reasons="AB1AB2", bank_l="341", agency_l="0001500",
          account_l="0000023456", amount_c=z(11000, 13), paid_l=z(11000, 13), settle_l="211226"),
    safra("D" + z(7633, 24), "C", "00", bank_c="341", agency_c="0001500", account_c="0000023456",
          amount_c=z(12000, 13)),
    safra("D" + z(7634, 24), "K", "11", amount_k=z(100000, 13), settle_k="281226"),
    safra("D" + z(7634, 24), "K", "12", reasons="AB1", amount_k=z(100000, 13), settle_k="281226"),
    safra("D" + z(7634, 24), "K", "00", amount_k="             ", settle_k="281226"),
    safra("D" + z(7634, 24), "A", "00"),
    safra("T" + z(7631, 24), "C", "00", transfer=z(7903, 6), amount_c=z(500000, 13)),
    safra("D" + z(0, 24), "L", "00", settle_l="211226"),
    rec(400, (1, "9"), (395, z(11, 6))),
])
remittance = [
    rec(400, (1, "0"), (2, "1"), (3, "REMESSA"), (77, "422")),
    safra("D" + z(7631, 24), "L", "00", settle_l="211226"),
    rec(400, (1, "9"), (395, z(3, 6))),
]
write("safra_remessa.ret", remittance)

# --- Returns as banks write them ------------------------------------------------
# Items 160, 161, 1601 and 1611 of the table test's look-ups (not demo items).
def batch240_occ(bank, lot, service, form, *codes):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "1"), (9, "C"), (10, service), (12, form), occ(*codes))


def trailer_batch_occ(bank, lot, *codes):
    return rec(240, (1, bank), (4, z(lot, 4)), (8, "5"), occ(*codes))


def paid_a(bank, lot, seq, item, due, paid_date, amount, codes):
    return seg_a(bank, lot, seq, item, "DISTRIBUIDORA AURORA LTDA", "341", "01500", "1", z(23456, 12), "7",
                 due, amount, paid_date, amount, codes)


# Caixa confirms a scheduled item ("BD") with 01010001 as its payment date and
# no amount paid: the payment has not been made.
write("caixa_agendamento_data_ano1.ret", [
    header240("104"),
    batch240("104", 1, "20", "01"),
    paid_a("104", 1, 1, z(160, 20), "28122026", "01010001", z(0, 15), ["BD"]),
    paid_a("104", 1, 2, z(1601, 20), "21122026", "21122026", z(75000, 15), ["00"]),
    trailer_batch("104", 1),
    trailer_file("104"),
])

# Caixa echoes the item number of a rejected payment followed by blanks and a
# digit of its own at 93: the item is 160, never 1601.
write("caixa_numero_seguido_de_digito.ret", [
    header240("104"),
    batch240("104", 1, "20", "01"),
    paid_a("104", 1, 1, "000160" + " " * 13 + "1", "21122026", "21122026", z(0, 15), ["AG"]),
    paid_a("104", 1, 2, z(1601, 20), "21122026", "21122026", z(75000, 15), ["00"]),
    trailer_batch("104", 1),
    trailer_file("104"),
])

# A file Caixa refused whole: its header and every segment B carry "AH".
write("caixa_arquivo_recusado.ret", [
    header240("104", extra=(occ("AH", "AH", "AH", "AH", "AH"),)),
    batch240("104", 1, "20", "01"),
    paid_a("104", 1, 1, z(160, 20), "21122026", "00000000", z(0, 15), []),
    rec(240, (1, "104"), (4, "0001"), (8, "3"), (9, z(2, 5)), (14, "B"), (18, "2"), (19, "44555666000181"),
        occ("AH")),
    paid_a("104", 1, 3, z(1601, 20), "21122026", "00000000", z(0, 15), []),
    rec(240, (1, "104"), (4, "0001"), (8, "3"), (9, z(4, 5)), (14, "B"), (18, "2"), (19, "44555666000181"),
        occ("AH")),
    trailer_batch("104", 1),
    trailer_file("104"),
])

# Bradesco refuses a lote for its layout version ("HL", "TA" in the lote
# header; every detail "HL TA AP" with a due date it never filled), and
# another by its trailer ("HA"); the lote between them was paid.
write("bradesco_lotes_recusados.ret", [
    header240("237"),
    batch240_occ("237", 1, "20", "01", "HL", "TA"),
    paid_a("237", 1, 1, z(160, 20), "00002026", "00000000", z(10000, 15), ["HL", "TA", "AP"]),
    paid_a("237", 1, 2, z(161, 20), "00002026", "00000000", z(20000, 15), ["HL", "TA", "AP"]),
    trailer_batch("237", 1),
    batch240("237", 2, "20", "01"),
    paid_a("237", 2, 1, z(1601, 20), "21122026", "21122026", z(75000, 15), ["00"]),
    trailer_batch("237", 2),
    batch240("237", 3, "20", "03"),
    paid_a("237", 3, 1, z(1611, 20), "21122026", "21122026", z(5000, 15), ["00"]),
    trailer_batch_occ("237", 3, "HA"),
    trailer_file("237"),
])

# Bradesco confirms a scheduling ("BD") with the scheduled date at 94-101 and
# zeros at 155-162; an item number followed by blanks and a digit.
write("bradesco_agendamento.ret", [
    header240("237"),
    batch240("237", 1, "20", "01"),
    paid_a("237", 1, 1, z(160, 20), "28122026", "00000000", z(0, 15), ["BD"]),
    paid_a("237", 1, 2, "161" + " " * 16 + "9", "21122026", "21122026", z(5000, 15), ["00"]),
    trailer_batch("237", 1),
    trailer_file("237"),
])

# Bradesco refuses the file's only lote for its layout version ("HL", "TA"):
# nothing is left to process.
write("bradesco_lote_unico_recusado.ret", [
    header240("237"),
    batch240_occ("237", 1, "20", "01", "HL", "TA"),
    paid_a("237", 1, 1, z(160, 20), "00002026", "00000000", z(10000, 15), ["HL", "TA", "AP"]),
    paid_a("237", 1, 2, z(161, 20), "00002026", "00000000", z(20000, 15), ["HL", "TA", "AP"]),
    trailer_batch("237", 1),
    trailer_file("237"),
])

# A file spliced from two banks' files: Banco do Brasil's file header over a
# lote of Caixa (104) and one of its own.
write("brasil_com_lote_da_caixa.ret", [
    header240("001"),
    batch240("104", 1, "20", "01"),
    paid_a("104", 1, 1, z(160, 20), "21122026", "21122026", z(10000, 15), ["00"]),
    trailer_batch("104", 1),
    batch240("001", 2, "20", "01"),
    paid_a("001", 2, 1, z(1601, 20), "21122026", "21122026", z(75000, 15), ["00"]),
    trailer_batch("001", 2),
    trailer_file("001"),
])
