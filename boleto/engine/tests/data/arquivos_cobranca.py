#!/usr/bin/env python3
"""Writes the collection-file fixtures of the boleto engine tests.

Remittances (*.rem) are the files the engine must write for the sample
collections of ArquivosCobrancaTest.cpp, laid out by hand from the banks'
layout tables: every field is (first position, text), every position of a
remittance line is written by exactly one field, and the text of a field is
the final text (already folded, padded and cut by hand). Returns (*.ret) are
bank files with settled, rejected and informative lines, all-zero dates
among them; positions not named are blanks.

The files are committed; run this only to change them on purpose.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "testsupport"))
import golden_files  # noqa: E402


def rem(width, *fields):
    return golden_files.record(width, *fields, full=True)


def ret(width, *fields):
    return golden_files.record(width, *fields, full=False)


b = golden_files.blanks
z = golden_files.zeros
write = golden_files.writer(__file__)


def m11(digits, base=9):
    """Modulo 11 from the right, weights 2..base; 11 - r, 10 and 11 give 0."""
    s, w = 0, 2
    for ch in reversed(digits):
        s += int(ch) * w
        w = 2 if w == base else w + 1
    d = 11 - s % 11
    return "0" if d > 9 else str(d)


# --- CNAB 400 of bank 341: two titles ------------------------------------
# Assignor: agency 0057, account 12345-7, CNPJ 12.345.678/0001-95,
# "Comércio São João Ltda"; file date 15/03/2024.
itau = [
    rem(400,
        (1, "01REMESSA01"), (12, "COBRANCA       "), (27, "0057"), (31, "00"), (33, "12345"), (38, "7"),
        (39, b(8)), (47, "COMERCIO SAO JOAO LTDA        "), (77, "341"), (80, "BANCO ITAU S.A."),
        (95, "150324"), (101, b(294)), (395, "000001")),
    # Registration, duplicata mercantil accepted, interest 0,41 a day,
    # discount 12,34 until 30/04/2024; address longer than 40 characters.
    rem(400,
        (1, "1"), (2, "02"), (4, "12345678000195"), (18, "0057"), (22, "00"), (24, "12345"), (29, "7"),
        (30, b(8)), (38, "PED-1001                 "), (63, "12345678"), (71, z(13)), (84, "109"),
        (87, b(21)), (108, "I"), (109, "01"), (111, "NF1001-1  "), (121, "100524"), (127, "0000000123456"),
        (140, "341"), (143, z(5)), (148, "01"), (150, "A"), (151, "150324"), (157, b(4)),
        (161, "0000000000041"), (174, "300424"), (180, "0000000001234"), (193, "0000000000000"),
        (206, "0000000000000"), (219, "01"), (221, "00012345678909"),
        (235, "JOSE DA SILVA ARAUJO          "), (265, b(10)),
        (275, "RUA DAS ACACIAS 123 APTO 45 BLOCO B TORR"), (315, "JARDIM PAULIS"[:12]),
        (327, "01452000"), (335, "SAO PAULO      "), (350, "SP"), (352, b(43)), (395, "000002")),
    # Protest instruction, an invoice (kind 99), no discount date, IOF and
    # rebate; the CEP of seven digits is zero-filled on the right.
    rem(400,
        (1, "1"), (2, "02"), (4, "12345678000195"), (18, "0057"), (22, "00"), (24, "12345"), (29, "7"),
        (30, b(8)), (38, "PED-1002                 "), (63, "87654321"), (71, z(13)), (84, "109"),
        (87, b(21)), (108, "I"), (109, "09"), (111, "NF1002    "), (121, "200624"), (127, "0000000009990"),
        (140, "341"), (143, z(5)), (148, "99"), (150, "N"), (151, "150324"), (157, b(4)),
        (161, "0000000000000"), (174, "000000"), (180, "0000000000000"), (193, "0000000000038"),
        (206, "0000000000500"), (219, "02"), (221, "98765432000110"),
        (235, "PADARIA PAO QUENTE ME         "), (265, b(10)),
        (275, "AV. BRASIL 1500                         "), (315, "CENTRO      "),
        (327, "20040010"), (335, "RIO DE JANEIRO "), (350, "RJ"), (352, b(43)), (395, "000003")),
    rem(400, (1, "9"), (2, b(393)), (395, "000004")),
]
write("remessa_341.rem", itau)

# --- CNAB 400 of bank 653: one title --------------------------------------
# The header carries the first 15 characters of the bank's folded name.
indusval = [
    rem(400,
        (1, "01REMESSA01"), (12, "COBRANCA       "), (27, "1234"), (31, "00"), (33, "98765"), (38, "0"),
        (39, b(8)), (47, "COMERCIO SAO JOAO LTDA        "), (77, "653"), (80, "BANCO INDUSVAL "),
        (95, "150324"), (101, b(294)), (395, "000001")),
    rem(400,
        (1, "1"), (2, "02"), (4, "12345678000195"), (18, "1234"), (22, "00"), (24, "98765"), (29, "0"),
        (30, b(8)), (38, "77                       "), (63, "00000777"), (71, z(13)), (84, "001"),
        (87, b(21)), (108, "I"), (109, "02"), (111, "77        "), (121, "010724"), (127, "0000000050000"),
        (140, "653"), (143, z(5)), (148, "02"), (150, "N"), (151, "150324"), (157, b(4)),
        (161, "0000000000000"), (174, "000000"), (180, "0000000000000"), (193, "0000000000000"),
        (206, "0000000000000"), (219, "03"), (221, "00000000000000"),
        (235, "MARIA D'AVILA                 "), (265, b(10)),
        (275, "RUA 7                                   "), (315, "            "),
        (327, "00000000"), (335, "                "[:15]), (350, "  "), (352, b(43)), (395, "000002")),
    rem(400, (1, "9"), (2, b(393)), (395, "000003")),
]
write("remessa_653.rem", indusval)

# --- CNAB 400 of bank 104: two titles -------------------------------------
# Agency 1234, account 123456-1; file number 27. The nosso-número digit is
# modulo 11 over the number in 17 digits.
nn1, nn2 = "1234567890", "555"
caixa400 = [
    rem(400,
        (1, "01REMESSA01"), (12, "COBRANCA       "), (27, "1234"), (31, "00000123456"), (42, "1"),
        (43, b(4)), (47, "COMERCIO SAO JOAO LTDA        "), (77, "104"), (80, "C ECON FEDERAL "),
        (95, "150324"), (101, b(289)), (390, "00027"), (395, "000001")),
    # Two instruction lines AB and CD: two blanks between them.
    rem(400,
        (1, "1"), (2, "02"), (4, "12345678000195"), (18, "1234"), (22, "00000123456"), (33, "1"),
        (34, b(2)), (36, "00"), (38, "PED-1001                 "), (63, nn1), (73, m11(nn1.rjust(17, "0"))),
        (74, b(3)), (77, "AB  CD" + b(24)), (107, "14"), (109, "01"), (111, "PED-1001  "),
        (121, "100524"), (127, "0000000123456"), (140, "104"), (143, z(5)), (148, "09"), (150, "N"),
        (151, "150324"), (157, b(4)), (161, z(58)), (219, "01"), (221, "00012345678909"),
        (235, "JOSE DA SILVA ARAUJO                    "),
        (275, "RUA DAS ACACIAS 123 APTO 45 BLOCO B TORR"), (315, "JARDIM PAULIS"[:12]),
        (327, "01452000"), (335, "SAO PAULO      "), (350, "SP"), (352, z(16)), (368, b(22)),
        (390, "0000"), (394, "1"), (395, "000002")),
    # A long instruction is cut to 30; the occurrence asked for is not
    # looked at (always 01).
    rem(400,
        (1, "1"), (2, "02"), (4, "12345678000195"), (18, "1234"), (22, "00000123456"), (33, "1"),
        (34, b(2)), (36, "00"), (38, "PED-1002                 "), (63, nn2.rjust(10, "0")),
        (73, m11(nn2.rjust(17, "0"))), (74, b(3)), (77, "NAO RECEBER APOS 30 DIAS DO VE"), (107, "14"),
        (109, "01"), (111, "PED-1002  "), (121, "200624"), (127, "0000000009990"), (140, "104"),
        (143, z(5)), (148, "09"), (150, "N"), (151, "150324"), (157, b(4)), (161, z(58)), (219, "03"),
        (221, "98765432000110"), (235, "PADARIA PAO QUENTE ME                   "),
        (275, "AV. BRASIL 1500                         "), (315, "CENTRO      "),
        (327, "20040010"), (335, "RIO DE JANEIRO "), (350, "RJ"), (352, z(16)), (368, b(22)),
        (390, "0000"), (394, "1"), (395, "000003")),
    rem(400, (1, "9"), (2, b(393)), (395, "000004")),
]
write("remessa_104_cnab400.rem", caixa400)

# --- CNAB 240 of bank 104: two titles, test file --------------------------
# Agency 01234-5, account 000000123456-1, assignor code 123456, file 27 of
# 15/03/2024 14:30:05. Account check digit: modulo 11 over agency (5) and
# account (12).
dv = m11("01234" + "000000123456")
cnpj = "12345678000195"
caixa240 = [
    rem(240,
        (1, "104"), (4, "0000"), (8, "0"), (9, b(9)), (18, "2"), (19, cnpj), (33, "0000000000123456"),
        (49, b(4)), (53, "01234"), (58, "5"), (59, "000000123456"), (71, "1"), (72, dv),
        (73, "COMERCIO SAO JOAO LTDA        "), (103, "CAIXA ECONOMICA FEDERAL       "), (133, b(10)),
        (143, "1"), (144, "15032024"), (152, "143005"), (158, "000027"), (164, "030"), (167, z(5)),
        (172, b(20)), (192, "REMESSA-TESTE       "), (212, b(29))),
    rem(240,
        (1, "104"), (4, "0001"), (8, "1"), (9, "R"), (10, "01"), (12, "00"), (14, "020"), (17, " "),
        (18, "2"), (19, "0" + cnpj), (34, "0000000000123456"), (50, b(4)), (54, "01234"), (59, "5"),
        (60, "000000123456"), (72, "1"), (73, dv), (74, "COMERCIO SAO JOAO LTDA        "), (104, b(80)),
        (184, "00000027"), (192, "15032024"), (200, b(41))),
    # Interest 0,50 a day from 11/05/2024, discount 10,00 until 05/05/2024,
    # protest 10 days after the due date, no write-off.
    rem(240,
        (1, "104"), (4, "0001"), (8, "3"), (9, "00001"), (14, "P"), (15, " "), (16, "01"), (18, "01234"),
        (23, "5"), (24, "000000123456"), (36, "1"), (37, dv), (38, b(9)), (47, "01234567890"),
        (58, "111"), (61, "22"), (63, "PED-1001".rjust(11, "0")), (74, b(4)), (78, "10052024"),
        (86, "000000000123456"), (101, z(5)), (106, " "), (107, "02"), (109, "A"), (110, "15032024"),
        (118, "1"), (119, "11052024"), (127, "000000000000050"), (142, "1"), (143, "05052024"),
        (151, "000000000001000"), (166, z(15)), (181, z(15)), (196, "PED-1001                 "),
        (221, "1"), (222, "10"), (224, "2"), (225, "000"), (228, "09"), (230, b(11))),
    rem(240,
        (1, "104"), (4, "0001"), (8, "3"), (9, "00002"), (14, "Q"), (15, " "), (16, "01"), (18, "1"),
        (19, "000012345678909"), (34, "JOSE DA SILVA ARAUJO                    "),
        (74, "RUA DAS ACACIAS 123 APTO 45 BLOCO B TORR"), (114, "JARDIM PAULISTA"),
        (129, "01452000"), (137, "SAO PAULO      "), (152, "SP"), (154, "0"), (155, z(15)), (170, b(71))),
    # Name and address change (31), bank issues (11), no interest, no
    # discount, no protest, write-off 120 days after the due date.
    rem(240,
        (1, "104"), (4, "0001"), (8, "3"), (9, "00003"), (14, "P"), (15, " "), (16, "31"), (18, "01234"),
        (23, "5"), (24, "000000123456"), (36, "1"), (37, dv), (38, b(9)), (47, "00000000555"),
        (58, "111"), (61, "11"), (63, "000PED-1002"), (74, b(4)), (78, "20062024"),
        (86, "000000000009990"), (101, z(5)), (106, " "), (107, "17"), (109, "N"), (110, "15032024"),
        (118, "4"), (119, z(8)), (127, z(15)), (142, "0"), (143, z(8)), (151, z(15)), (166, "000000000000038"),
        (181, "000000000000500"), (196, "PED-1002                 "), (221, "3"), (222, "00"), (224, "1"),
        (225, "120"), (228, "09"), (230, b(11))),
    rem(240,
        (1, "104"), (4, "0001"), (8, "3"), (9, "00004"), (14, "Q"), (15, " "), (16, "31"), (18, "9"),
        (19, "098765432000110"), (34, "PADARIA PAO QUENTE ME                   "),
        (74, "AV. BRASIL 1500                         "), (114, "CENTRO         "),
        (129, "20040010"), (137, "RIO DE JANEIRO "), (152, "RJ"), (154, "0"), (155, z(15)), (170, b(71))),
    rem(240,
        (1, "104"), (4, "0001"), (8, "5"), (9, b(9)), (18, "000006"), (24, z(6)), (30, z(17)), (47, b(23)),
        (70, z(6)), (76, z(17)), (93, b(148))),
    rem(240, (1, "104"), (4, "9999"), (8, "9"), (9, b(9)), (18, "000001"), (24, "000008"), (30, b(211))),
]
write("remessa_104_cnab240.rem", caixa240)

# --- Return of bank 341 -----------------------------------------------------
# Settled (06) with its credit date, refused (03) with an all-zero credit
# date, a line of another type (7) that is passed over, a fee debit (28).
def det341(seq, occ, nn, seu, valor, especie, despesa, desconto, mora, outros, credito, nome):
    return ret(400,
               (1, "1"), (2, "02"), (4, "12345678000195"), (18, "0057"), (22, "00"), (24, "12345"), (29, "7"),
               (38, seu.ljust(25)), (63, nn), (83, "109"), (109, occ), (111, "180324"), (153, valor),
               (174, especie), (176, despesa), (215, z(13)), (228, z(13)), (241, desconto), (254, z(13)),
               (267, mora), (280, outros), (296, credito), (325, nome.ljust(30)), (395, seq))


write("retorno_341.ret", [
    ret(400, (1, "02RETORNO01COBRANCA"), (27, "0057"), (31, "00"), (33, "12345"), (38, "7"),
        (47, "COMERCIO SAO JOAO LTDA".ljust(30)), (77, "341"), (80, "BANCO ITAU S.A."), (95, "180324"),
        (101, "01600"), (106, "BPI"), (109, "00042"), (395, "000001")),
    det341("000002", "06", "12345678", "PED-1001", "0000000123456", "01", "0000000000250", "0000000001234",
           "0000000000041", "          150", "190324", "JOSE DA SILVA ARAUJO"),
    det341("000003", "03", "87654321", "PED-1002", "0000000009990", "  ", z(13), z(13), z(13), z(13), "000000",
           "PADARIA PAO QUENTE ME"),
    ret(400, (1, "7"), (2, "02"), (395, "000004")),
    det341("000005", "28", "00000777", "77", z(13), "99", "0000000000190", z(13), z(13), z(13), "000000",
           "MARIA D AVILA"),
    ret(400, (1, "9"), (2, "201"), (5, "341"), (395, "000006")),
])

# --- Return of bank 104, CNAB 240 -------------------------------------------
def seg_t(seq, occ, nn, seu, venc, valor, tipo, doc, nome, tarifa, motivo):
    return ret(240, (1, "104"), (4, "0001"), (8, "3"), (9, seq), (14, "T"), (16, occ), (18, "01234"), (23, "5"),
               (24, "000000123456"), (47, nn), (57, "14"), (59, seu), (74, venc), (82, valor), (97, "104"),
               (131, "09"), (133, tipo), (134, doc), (149, nome.ljust(40)), (199, tarifa), (214, motivo))


def seg_u(seq, occ, juros, desconto, abatimento, iof, pago, outras, outros, ocorrencia, credito):
    return ret(240, (1, "104"), (4, "0001"), (8, "3"), (9, seq), (14, "U"), (16, occ), (18, juros),
               (33, desconto), (48, abatimento), (63, iof), (78, pago), (93, pago), (108, outras), (123, outros),
               (138, ocorrencia), (146, credito))


write("retorno_104_cnab240.ret", [
    ret(240, (1, "104"), (4, "0000"), (8, "0"), (18, "2"), (19, cnpj), (33, "0000000000123456"), (53, "01234"),
        (58, "5"), (59, "000000123456"), (71, "1"), (72, dv), (73, "COMERCIO SAO JOAO LTDA".ljust(30)),
        (103, "CAIXA ECONOMICA FEDERAL"), (143, "2"), (144, "18032024"), (152, "061500"), (158, "000031"),
        (164, "050")),
    ret(240, (1, "104"), (4, "0001"), (8, "1"), (9, "T01"), (12, "00"), (14, "030"), (18, "2"),
        (19, "0" + cnpj), (184, "00000031"), (192, "18032024")),
    # Settled: interest, discount, other credits with blanks before the
    # digits, credit date 19/03/2024.
    seg_t("00001", "06", "1234567890", "00000001001", "10052024", "000000000123456", "1", "000012345678909",
          "JOSE DA SILVA ARAUJO", "000000000000250", b(10)),
    seg_u("00002", "06", "000000000000041", "000000000001234", z(15), z(15), "000000000122513", z(15),
          "            150", "18032024", "19032024"),
    # Refused registration: its reason, and all-zero dates in segment U.
    seg_t("00003", "03", "0000000555", "00000001002", "20062024", "000000000009990", "2", "098765432000110",
          "PADARIA PAO QUENTE ME", "000000000000000", "A1B2      "),
    seg_u("00004", "03", z(15), z(15), z(15), z(15), z(15), z(15), z(15), "00000000", "00000000"),
    # A fee debit with no segment U: the batch trailer follows.
    seg_t("00005", "28", "0000000777", "00000000077", "00000000", "000000000000000", "1", "000000000000000",
          "MARIA D AVILA", "000000000000190", b(10)),
    ret(240, (1, "104"), (4, "0001"), (8, "5"), (18, "000007")),
    ret(240, (1, "104"), (4, "9999"), (8, "9"), (18, "000001"), (24, "000009")),
])

# --- Return of bank 104, CNAB 400 -------------------------------------------
def det104(seq, occ, nn, seu, valor, despesa, credito, nome):
    return ret(400, (1, "1"), (2, "02"), (4, "12345678000195"), (18, "1234"), (22, "00000123456"), (33, "1"),
               (38, seu.ljust(25)), (63, nn), (80, occ), (107, "14"), (153, valor), (176, despesa),
               (215, z(13)), (228, z(13)), (241, z(13)), (267, z(13)), (280, z(13)), (294, credito),
               (325, nome.ljust(30)), (395, seq))


write("retorno_104_cnab400.ret", [
    ret(400, (1, "02RETORNO01COBRANCA"), (27, "1234"), (47, "COMERCIO SAO JOAO LTDA".ljust(30)), (77, "104"),
        (80, "C ECON FEDERAL"), (95, "180324"), (390, "00031"), (395, "000001")),
    det104("000002", "021", "1234567890", "PED-1001", "0000000123456", "0000000000250", "190324",
           "JOSE DA SILVA ARAUJO"),
    det104("000003", "099", "0000000555", "PED-1002", "0000000009990", z(13), "000000", "PADARIA PAO QUENTE ME"),
    ret(400, (1, "9"), (395, "000004")),
])
