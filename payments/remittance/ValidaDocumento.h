#pragma once

#include <QString>

// CPF and CNPJ checks of a payee's document (punctuation allowed): the
// number of digits, not all alike, and both check digits.
bool CpfValido(const QString &cpf);
bool CnpjValido(const QString &cnpj);
