// Check-digit rules of the state registrations of the 27 units of the
// federation, as the states publish them (SINTEGRA "conferência de
// inscrições estaduais"). Each state is one function over the registration's
// digits; one weighted-sum routine serves them all.
#include "foundation/DllInscE32/DllInscE32.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using Digitos = std::string; // only '0'..'9'

int d(const Digitos &s, std::size_t i) { return s[i] - '0'; }

// Sum of the first weights.size() digits of s starting at 'inicio', each
// multiplied by its weight.
int soma(const Digitos &s, std::initializer_list<int> pesos, std::size_t inicio = 0)
{
    int total = 0;
    std::size_t i = inicio;
    for (int p : pesos)
        total += d(s, i++) * p;
    return total;
}

// Weights n, n-1, ..., 2 over the first n-1 digits.
int somaDecrescente(const Digitos &s, int pesoInicial, std::size_t inicio = 0)
{
    int total = 0;
    for (int p = pesoInicial; p >= 2; --p)
        total += d(s, inicio++) * p;
    return total;
}

// The usual mapping: remainder 0 or 1 gives 0, otherwise 11 - remainder.
int mod11(int total) { const int r = total % 11; return r < 2 ? 0 : 11 - r; }
// 11 - remainder, where 10 and 11 become 0 (the same as mod11 except r = 1 gives 0 too).
int mod11Zero(int total) { const int dig = 11 - total % 11; return dig >= 10 ? 0 : dig; }

bool prefixo(const Digitos &s, std::initializer_list<const char *> ps)
{
    for (const char *p : ps)
        if (s.compare(0, std::strlen(p), p) == 0)
            return true;
    return false;
}

// Weights 9..2 over 8 digits, the 9th is the check digit: the rule that most
// states share, with the state's own remainder mapping.
template <typename Mapa>
bool nove(const Digitos &s, Mapa mapa)
{
    return s.size() == 9 && mapa(somaDecrescente(s, 9)) == d(s, 8);
}

bool AC(const Digitos &s)
{
    return s.size() == 13 && prefixo(s, {"01"}) &&
           mod11Zero(soma(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 11) &&
           mod11Zero(soma(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 12);
}

bool AL(const Digitos &s)
{
    // 24, then the kind of firm: 0 normal, 3 rural producer, 5 substitute,
    // 7 street micro-firm, 8 micro-firm.
    return s.size() == 9 && prefixo(s, {"24"}) && std::strchr("03578", s[2]) &&
           nove(s, [](int t) { const int r = (t * 10) % 11; return r == 10 ? 0 : r; });
}

bool AP(const Digitos &s)
{
    if (s.size() != 9 || !prefixo(s, {"03"}))
        return false;
    const long numero = std::stol(s.substr(0, 8));
    int p = 0, dd = 0;
    if (numero <= 3017000) {
        p = 5;
    } else if (numero <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dig = 11 - (p + somaDecrescente(s, 9)) % 11;
    if (dig == 10)
        dig = 0;
    else if (dig == 11)
        dig = dd;
    return dig == d(s, 8);
}

bool AM(const Digitos &s)
{
    return nove(s, [](int t) { return t < 11 ? 11 - t : mod11(t); });
}

// Bahia: modulo 10 or 11 chosen by the first digit (8 digits) or the second
// (9 digits); the last check digit is computed first and enters the other.
bool BA(const Digitos &s)
{
    if (s.size() != 8 && s.size() != 9)
        return false;
    const std::size_t base = s.size() - 2;
    const char seletor = s.size() == 8 ? s[0] : s[1];
    const bool modulo10 = std::strchr("0123458", seletor) != nullptr;
    auto digito = [&](int total) {
        if (modulo10) {
            const int r = total % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return mod11(total);
    };
    const int d2 = digito(somaDecrescente(s, int(base) + 1));
    if (d2 != d(s, base + 1))
        return false;
    const int d1 = digito(somaDecrescente(s, int(base) + 2) - d(s, base) * 2 + d2 * 2);
    return d1 == d(s, base);
}

bool CE(const Digitos &s) { return nove(s, mod11Zero); }

bool DF(const Digitos &s)
{
    return s.size() == 13 && prefixo(s, {"07", "08"}) &&
           mod11Zero(soma(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 11) &&
           mod11Zero(soma(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 12);
}

bool ES(const Digitos &s) { return nove(s, mod11); }

bool GO(const Digitos &s)
{
    if (s.size() != 9 || !prefixo(s, {"10", "11", "15", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}))
        return false;
    const long numero = std::stol(s.substr(0, 8));
    // This registration was issued with either digit.
    if (numero == 11094402)
        return s[8] == '0' || s[8] == '1';
    const int r = somaDecrescente(s, 9) % 11;
    int dig;
    if (r == 0)
        dig = 0;
    else if (r == 1)
        dig = (numero >= 10103105 && numero <= 10119997) ? 1 : 0;
    else
        dig = 11 - r;
    return dig == d(s, 8);
}

bool MA(const Digitos &s) { return prefixo(s, {"12"}) && nove(s, mod11); }

bool MT(const Digitos &s)
{
    if (s.empty() || s.size() > 11)
        return false;
    const Digitos t = std::string(11 - s.size(), '0') + s;
    return mod11(soma(t, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(t, 10);
}

bool MS(const Digitos &s)
{
    return prefixo(s, {"28", "50"}) && nove(s, [](int t) {
               const int r = t % 11;
               if (r == 0)
                   return 0;
               return 11 - r > 9 ? 0 : 11 - r;
           });
}

// Minas Gerais: the first digit is a modulo-10 sum of the digits of the
// products, over the number with a 0 put after the 3-digit municipality code.
bool MG(const Digitos &s)
{
    if (s.size() != 13)
        return false;
    const Digitos comZero = s.substr(0, 3) + "0" + s.substr(3, 8);
    int total = 0;
    for (std::size_t i = 0; i < comZero.size(); ++i) {
        const int produto = d(comZero, i) * (i % 2 == 0 ? 1 : 2);
        total += produto / 10 + produto % 10;
    }
    const int d1 = (10 - total % 10) % 10;
    if (d1 != d(s, 11))
        return false;
    return mod11(soma(s, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 12);
}

bool PA(const Digitos &s) { return prefixo(s, {"15"}) && nove(s, mod11); }
bool PB(const Digitos &s) { return nove(s, mod11Zero); }

bool PR(const Digitos &s)
{
    return s.size() == 10 && mod11(soma(s, {3, 2, 7, 6, 5, 4, 3, 2})) == d(s, 8) &&
           mod11(soma(s, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == d(s, 9);
}

// Pernambuco: the current 9-digit form with two check digits, and the former
// 14-digit form (eFisco) still found on old records.
bool PE(const Digitos &s)
{
    if (s.size() == 9)
        return mod11(somaDecrescente(s, 8)) == d(s, 7) && mod11(somaDecrescente(s, 9)) == d(s, 8);
    if (s.size() == 14) {
        int dig = 11 - soma(s, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (dig > 9)
            dig -= 10;
        return dig == d(s, 13);
    }
    return false;
}

bool PI(const Digitos &s) { return nove(s, mod11Zero); }

bool RJ(const Digitos &s)
{
    return s.size() == 8 && mod11(soma(s, {2, 7, 6, 5, 4, 3, 2})) == d(s, 7);
}

bool RN(const Digitos &s)
{
    if ((s.size() != 9 && s.size() != 10) || !prefixo(s, {"20"}))
        return false;
    const std::size_t n = s.size() - 1;
    const int r = (somaDecrescente(s, int(n) + 1) * 10) % 11;
    return (r == 10 ? 0 : r) == d(s, n);
}

bool RS(const Digitos &s)
{
    return s.size() == 10 && mod11Zero(soma(s, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 9);
}

// Rondônia: the current 14-digit form, and the former 9-digit form whose
// digit covers only the five digits of the firm after the municipality code.
bool RO(const Digitos &s)
{
    auto digito = [](int total) {
        const int dig = 11 - total % 11;
        return dig >= 10 ? dig - 10 : dig;
    };
    if (s.size() == 14)
        return digito(soma(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d(s, 13);
    if (s.size() == 9)
        return digito(somaDecrescente(s, 6, 3)) == d(s, 8);
    return false;
}

bool RR(const Digitos &s)
{
    return s.size() == 9 && prefixo(s, {"24"}) && soma(s, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == d(s, 8);
}

bool SC(const Digitos &s) { return nove(s, mod11); }

// São Paulo: the 12-digit form of industry and trade, with check digits at
// positions 9 and 12 (each the last digit of the remainder).
bool SP(const Digitos &s)
{
    return s.size() == 12 && soma(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == d(s, 8) &&
           soma(s, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == d(s, 11);
}

// São Paulo rural producer: P, 8 digits, the check digit, 3 digits.
bool SPProdutorRural(const Digitos &s)
{
    return s.size() == 12 && soma(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == d(s, 8);
}

bool SE(const Digitos &s) { return nove(s, mod11Zero); }

// Tocantins: 9 digits, or the former 11 with a kind code (01, 02, 03, 99) at
// positions 3-4 that the check digit does not cover.
bool TO(const Digitos &s)
{
    if (s.size() == 9)
        return nove(s, mod11);
    if (s.size() == 11 && prefixo(s.substr(2), {"01", "02", "03", "99"}))
        return nove(s.substr(0, 2) + s.substr(4), mod11);
    return false;
}

struct Regra {
    const char *uf;
    bool (*valida)(const Digitos &);
};

const Regra regras[] = {
    {"AC", AC}, {"AL", AL}, {"AP", AP}, {"AM", AM}, {"BA", BA}, {"CE", CE}, {"DF", DF},
    {"ES", ES}, {"GO", GO}, {"MA", MA}, {"MT", MT}, {"MS", MS}, {"MG", MG}, {"PA", PA},
    {"PB", PB}, {"PR", PR}, {"PE", PE}, {"PI", PI}, {"RJ", RJ}, {"RN", RN}, {"RS", RS},
    {"RO", RO}, {"RR", RR}, {"SC", SC}, {"SP", SP}, {"SE", SE}, {"TO", TO},
};

} // namespace

extern "C" __attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char *Inscricao, const char *UF)
{
    if (!Inscricao || !UF)
        return 1;
    std::string uf;
    for (const char *p = UF; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            uf += char(std::toupper(static_cast<unsigned char>(*p)));

    // Punctuation typed with the number (dots, hyphens, slashes, blanks) is
    // ignored; any other character makes the registration invalid, except the
    // leading P of a São Paulo rural producer.
    std::string texto = Inscricao;
    bool produtorRural = false;
    std::size_t inicio = texto.find_first_not_of(' ');
    if (uf == "SP" && inicio != std::string::npos && (texto[inicio] == 'P' || texto[inicio] == 'p')) {
        produtorRural = true;
        ++inicio;
    }
    Digitos digitos;
    for (std::size_t i = inicio == std::string::npos ? texto.size() : inicio; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9')
            digitos += c;
        else if (!std::strchr(" .-/", c))
            return 1;
    }
    if (digitos.empty())
        return 1;
    if (produtorRural)
        return SPProdutorRural(digitos) ? 0 : 1;
    for (const Regra &r : regras)
        if (uf == r.uf)
            return r.valida(digitos) ? 0 : 1;
    return 1;
}
