/*
 * Decides whether an owner's typed document is refused, how the owners' shares add up against 100
 * percent, and whether two documents carry the same digits.
 */
#include "entities/core/ProprietariosCliente.h"

#include "foundation/U_KAVRO.h"

#include <cmath>

namespace ProprietariosCliente {

namespace {

QString digitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

QString RecusaDocumento(const QString &Texto)
{
    const qsizetype n = Texto.size();
    if (n == 12 || n == 13)
        return QStringLiteral("CNPJ inválido !");
    if (n < 11)
        return QStringLiteral("CPF inválido !");
    // Length is tested before check digits, so ValidaCPF sees only 11-character texts.
    if (n == 11 && !ValidaCPF(Texto))
        return QStringLiteral("CPF inválido !");
    if (n == 14 && !ValidaCNPJ(Texto))
        return QStringLiteral("CNPJ inválido !");
    return {};
}

Participacao TotalParticipacao(double SomaGravada, double Anterior, double Digitada)
{
    // Shares carry two decimals: compared in hundredths, so 60 + 40 is 100.
    const long long total = std::llround((SomaGravada - Anterior + Digitada) * 100);
    // With 100 stored, an owner going from 40 to 30 gives 9000 hundredths: Abaixo.
    if (total < 10000)
        return Participacao::Abaixo;
    return total == 10000 ? Participacao::Completa : Participacao::Excede;
}

bool MesmoDocumento(const QString &A, const QString &B)
{
    const QString a = digitos(A);
    // Two texts without digits do not match, so blank documents are not duplicates.
    return !a.isEmpty() && a == digitos(B);
}

} // namespace ProprietariosCliente
