#pragma once

// The PIX key of a payment modality, by the position of its key type in the
// key-type choice: 0 telephone ("01"), 1 e-mail ("02"), 2 CPF/CNPJ ("03"),
// 3 random key ("04"), 4 bank data ("05", Banrisul only), -1 none chosen.

#include <QChar>
#include <QString>

// The key editor's length limit: 14 for telephone ("+55" and eleven digits)
// and CPF/CNPJ, 77 for e-mail, 40 otherwise.
int LimiteChavePix(int TipoChave);

// A key pressed in the key editor: telephone and CPF/CNPJ take digits and
// Backspace only. On a telephone key whose text is one digit, the text
// becomes "+55" and that digit before the key goes in.
bool TeclaAceitaChavePix(int TipoChave, QChar Tecla);
bool PrefixaTelefone(int TipoChave, const QString &Texto);

// The check on leaving the key editor: the message for an e-mail without
// '@' or a CPF/CNPJ of neither 11 nor 14 characters; empty when it passes.
QString ChecaChavePix(int TipoChave, const QString &Texto);

// The key as stored: upper case, except e-mail and random keys, which the
// central bank's key directory keeps in lower case and are kept as typed.
QString NormalizaChavePix(int TipoChave, const QString &Texto);
