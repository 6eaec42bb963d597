/*
 * Strips a CPF or CNPJ to its digits, rejects a wrong length or a single repeated digit, then
 * recomputes both check digits, the second over the body plus the first.
 */
#include "payments/remittance/ValidaDocumento.h"

#include "foundation/Rotinas.h"
#include "platform/types/CheckDigit.h"

namespace {

bool TodosIguais(const QString &digitos)
{
    // front() needs at least one digit; both callers test the length first.
    return digitos.count(digitos.front()) == digitos.size();
}

// Both digits of a document: modulo 11 with the given weights from the right,
// remainders 0 and 1 giving 0.
bool Confere(const QString &digitos, int corpo, const CheckDigit &primeiro, const CheckDigit &segundo)
{
    return primeiro.digit(QStringView(digitos).left(corpo)) == digitos.mid(corpo, 1)
           && segundo.digit(QStringView(digitos).left(corpo + 1)) == digitos.mid(corpo + 1, 1);
}

} // namespace

bool CpfValido(const QString &cpf)
{
    const QString d = ExtraiNumeros(cpf);
    if (d.size() != 11 || TodosIguais(d))
        return false;
    // For 123456789 the weighted sum is 210, remainder 1, digit 0; with that 0 appended it is 255,
    // remainder 2, digit 9.
    static const CheckDigit primeiro({2, 3, 4, 5, 6, 7, 8, 9, 10}, 11);
    static const CheckDigit segundo({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11);
    return Confere(d, 9, primeiro, segundo);
}

bool CnpjValido(const QString &cnpj)
{
    const QString d = ExtraiNumeros(cnpj);
    if (d.size() != 14 || TodosIguais(d))
        return false;
    static const CheckDigit digito = CheckDigit::modulo11(9);
    return Confere(d, 12, digito, digito);
}
