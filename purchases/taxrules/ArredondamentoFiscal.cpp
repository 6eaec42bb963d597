/*
 * Rounds a double by working on its decimal digits as text. The magnitude is split into kept
 * digits and a remainder, the remainder decides whether to add one unit, and sign and point are
 * put back before the text becomes a Currency. The two public roundings differ only in how they
 * treat an exact half.
 */
#include "purchases/taxrules/ArredondamentoFiscal.h"

#include "platform/types/Exception.h"

#include <charconv>
#include <cmath>
#include <string>

namespace taxrules {

Currency ArredondaDecimal(double Valor, int Casas, Currency::RoundMode Modo)
{
    if (!std::isfinite(Valor))
        throw Exception(QStringLiteral("Valor inválido para arredondamento."));
    // Places outside 0 to 4 are clamped silently: 6 rounds to 4, -1 to whole units.
    if (Casas < 0)
        Casas = 0;
    if (Casas > 4)
        Casas = 4;

    // Fixed notation needs up to 309 digits for the largest double and 326 characters for 5e-324.
    char buffer[400];
    auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(Valor), std::chars_format::fixed);
    if (erro != std::errc())
        throw Exception(QStringLiteral("Valor inválido para arredondamento."));
    std::string texto(buffer, fim);

    std::string inteiros = texto;
    std::string decimais;
    if (auto ponto = texto.find('.'); ponto != std::string::npos) {
        inteiros = texto.substr(0, ponto);
        decimais = texto.substr(ponto + 1);
    }
    std::string mantidos = decimais.substr(0, std::min<std::size_t>(decimais.size(), std::size_t(Casas)));
    // Pads short fractions: 3.5 at two places keeps "50".
    mantidos.resize(std::size_t(Casas), '0');
    std::string resto = decimais.size() > std::size_t(Casas) ? decimais.substr(std::size_t(Casas)) : std::string();

    // The kept digits as a count of units of the last kept place.
    std::string digitos = inteiros + mantidos;
    bool sobe = false;
    if (!resto.empty() && resto[0] != '0') {
        bool alemDaMetade = resto[0] > '5' || resto.find_first_not_of('0', 1) != std::string::npos;
        // Tested before alemDaMetade, which is also true for a remainder such as "49" because of
        // the 9.
        if (resto[0] < '5')
            sobe = false;
        else if (alemDaMetade)
            sobe = true;
        else if (Modo == Currency::RoundMode::HalfAwayFromZero)
            sobe = true;
        else
            sobe = (digitos.back() - '0') % 2 == 1;
    }
    if (sobe) {
        // Carries through trailing nines: 9.995 at two places is "999", becomes "000", gains a
        // leading 1 and reads 10.00.
        int i = int(digitos.size()) - 1;
        while (i >= 0 && digitos[std::size_t(i)] == '9')
            digitos[std::size_t(i--)] = '0';
        if (i < 0)
            digitos.insert(digitos.begin(), '1');
        else
            ++digitos[std::size_t(i)];
    }
    QString resultado = QString::fromStdString(digitos);
    if (Casas > 0)
        resultado.insert(resultado.size() - Casas, u'.');
    if (Valor < 0)
        resultado.prepend(u'-');
    return Currency::fromString(resultado);
}

double Redonda(double Valor, int CasasDecimais)
{
    return ArredondaDecimal(Valor, CasasDecimais, Currency::RoundMode::HalfAwayFromZero).toDouble();
}

double RedondaValores(double Valor, int Casas)
{
    return ArredondaDecimal(Valor, Casas, Currency::RoundMode::HalfEven).toDouble();
}

} // namespace taxrules
