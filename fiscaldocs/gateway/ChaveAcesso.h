#pragma once

#include <QString>

// The 44-digit access key of NF-e (model 55), NFC-e (65), CT-e (57) and
// MDF-e (58):
//
//   positions  1-2  cUF     the issuer's state code (IBGE)
//              3-6  AAMM    year and month of issue
//              7-20 CNPJ    the issuer's CNPJ (a CPF with three leading zeros)
//             21-22 mod     the model
//             23-25 serie   the series
//             26-34 nNF     the number
//             35    tpEmis  the emission form
//             36-43 cNF     the numeric code
//             44    cDV     DigitoChaveAcesso() (foundation/U_KAVRO.h) of 1-43
//
// The database composes the same key in kavro_nfe.gera_chave_acesso.
struct PartesChaveAcesso {
    int cUF = 0;
    int ano = 0; // four digits; the key keeps the last two
    int mes = 0;
    QString cnpj; // digits only; punctuation is dropped
    int modelo = 55;
    int serie = 0;
    int numero = 0;
    int tpEmis = 1;
    int cNF = 0;
};

// The key of those parts; a part out of its range (state code not of two
// digits, month, CNPJ of more than 14 digits, model, series above 999,
// number 0 or above 999,999,999, emission form 1-9, code above 99,999,999)
// raises an Exception naming it.
QString MontaChaveAcesso(const PartesChaveAcesso &partes);

// True when the text is 44 digits whose last is the check digit of the rest.
bool ChaveAcessoConfere(const QString &chave);
