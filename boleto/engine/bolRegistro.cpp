// The one list of bank plug-ins. Adding a bank is its unit in bancos/ and its
// code here; nothing registers itself, so static linking cannot drop a bank.

#include "boleto/engine/bolCobranca.h"

#include <array>

// clang-format off
#define BOL_BANCOS(X) \
    X(707) X(237) X(001) X(004) X(275) X(356) X(033) X(341) X(453) X(422) X(399) X(479) X(409) X(347) \
    X(653) X(745) X(748) X(756) X(104) X(246) X(212) X(643) X(224) X(021) X(604) X(329) X(457) X(094)
// clang-format on

#define BOL_DECLARAR(Codigo) const TbolBancoPlugin &bolBanco##Codigo();
BOL_BANCOS(BOL_DECLARAR)
#undef BOL_DECLARAR

namespace
{

struct Registro {
    const char *Codigo;
    const char *ClassName;
    const TbolBancoPlugin &(*Instancia)();
};

#define BOL_ENTRADA(Codigo) {#Codigo, "TbolBanco" #Codigo, &bolBanco##Codigo},
constexpr Registro Lista[] = {BOL_BANCOS(BOL_ENTRADA)};
#undef BOL_ENTRADA

struct Tabela {
    std::array<TbolBancoRegistro, std::size(Lista)> registros;
    std::array<const TbolBancoPlugin *, 1000> porCodigo{};

    Tabela()
    {
        for (size_t i = 0; i < std::size(Lista); ++i) {
            const TbolBancoPlugin *p = &Lista[i].Instancia();
            registros[i] = {Lista[i].Codigo, Lista[i].ClassName, p};
            porCodigo[size_t(std::atoi(Lista[i].Codigo))] = p;
        }
    }
};

const Tabela &tabela()
{
    static const Tabela t;
    return t;
}

} // namespace

std::span<const TbolBancoRegistro> BancosRegistrados()
{
    return tabela().registros;
}

const TbolBancoPlugin *FindBanco(QStringView ACodigo)
{
    // Fitted as the account's code is: rightmost three, zero-filled on the left.
    const qsizetype n = ACodigo.size();
    int codigo = 0;
    for (qsizetype i = n > 3 ? n - 3 : 0; i < n; ++i) {
        const QChar c = ACodigo[i];
        if (c < u'0' || c > u'9')
            return nullptr;
        codigo = codigo * 10 + (c.unicode() - u'0');
    }
    return tabela().porCodigo[size_t(codigo)];
}

const TbolBancoPlugin *FindBancoClass(QStringView AClassName)
{
    for (const TbolBancoRegistro &r : tabela().registros)
        if (AClassName == QLatin1StringView(r.ClassName))
            return r.Plugin;
    return nullptr;
}
