#pragma once

#include "platform/types/CheckDigit.h"

#include <QString>

// CPF and CNPJ checks of a payee's document (punctuation allowed): the number
// of digits, not all alike, and both check digits (modulo 11, remainders 0 and
// 1 giving 0). Header-only: the stand-in host's carrier window uses them too.
namespace valida_documento_detalhe {

inline QString Digitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

inline bool Confere(const QString &d, int corpo, const CheckDigit &primeiro, const CheckDigit &segundo)
{
    if (d.count(d.front()) == d.size())
        return false;
    return primeiro.digit(QStringView(d).left(corpo)) == d.mid(corpo, 1)
           && segundo.digit(QStringView(d).left(corpo + 1)) == d.mid(corpo + 1, 1);
}

} // namespace valida_documento_detalhe

inline bool CpfValido(const QString &cpf)
{
    using namespace valida_documento_detalhe;
    const QString d = Digitos(cpf);
    static const CheckDigit primeiro({2, 3, 4, 5, 6, 7, 8, 9, 10}, 11);
    static const CheckDigit segundo({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11);
    return d.size() == 11 && Confere(d, 9, primeiro, segundo);
}

inline bool CnpjValido(const QString &cnpj)
{
    using namespace valida_documento_detalhe;
    const QString d = Digitos(cnpj);
    static const CheckDigit digito = CheckDigit::modulo11(9);
    return d.size() == 14 && Confere(d, 12, digito, digito);
}
