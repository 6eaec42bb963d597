#pragma once

#include "payments/remittance/LeiauteRemessa.h"

#include <QString>
#include <QStringList>

// The check of a written remittance file: every record has the length of the
// bank's layout, the file and the first lote open with their headers, the file
// ends with its trailer, the lines agree with the trailer's count and with the
// generator's counters, and the amounts written add up to the batch total.
//
// Returns the failures, each as the message the user is shown (empty when the
// file passes). The bank and layout are CODIGO_BANCO and LEIAUTE_PAGFOR of the
// batch ("CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"). A
// position read as a number that is not one throws EConvertError.
QStringList VerificaArquivoRemessa(const QString &arquivo, int codigoBanco, const QString &leiaute,
                                   const ContadoresRemessa &contadores);

// Record length (and, for Citibank, trailer length) of a bank and layout; 0
// when the layout is not known.
struct TamanhoRegistroRemessa {
    int registro = 0;
    int trailer = 0;
};
TamanhoRegistroRemessa TamanhoRegistro(int codigoBanco, const QString &leiaute);
