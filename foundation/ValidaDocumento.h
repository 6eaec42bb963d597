#pragma once

#include "foundation/U_KAVRO.h"

#include <QString>

// CPF and CNPJ checks of a payee's document (punctuation allowed): both check
// digits (ValidaCPF, ValidaCNPJ) and not all digits alike.
namespace valida_documento_detalhe {

inline bool DigitosIguais(const QString &texto)
{
    QChar primeiro;
    for (QChar c : texto) {
        if (!c.isDigit())
            continue;
        if (primeiro.isNull())
            primeiro = c;
        else if (c != primeiro)
            return false;
    }
    return true;
}

} // namespace valida_documento_detalhe

inline bool CpfValido(const QString &cpf)
{
    return ValidaCPF(cpf) && !valida_documento_detalhe::DigitosIguais(cpf);
}

inline bool CnpjValido(const QString &cnpj)
{
    return ValidaCNPJ(cnpj) && !valida_documento_detalhe::DigitosIguais(cnpj);
}
