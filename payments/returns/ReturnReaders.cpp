/*
 * Ties each export name to the function that reads its return file and to the variations of the
 * look-up statements which that reader needs. The table is built at compile time and not changed
 * afterwards, so the span and the pointers handed out stay valid for the whole run.
 */
#include "payments/returns/ReturnReaders.h"

namespace {

// The flag decides whether the item look-up also selects the payable title. With false, the
// matches of that reader carry only the modality, and their title stays empty.
constexpr ReturnStatements Febraban{"/*PRG #8027*/", true};
constexpr ReturnStatements Real{"/*PRG #7967*/", true};
constexpr ReturnStatements Sispag{"/*PRG# 7327*/", true};
constexpr ReturnStatements Santander{"", true};
constexpr ReturnStatements Hsbc{"/*PRG# 7328*/", true};
constexpr ReturnStatements PagFor{"/*PRG# 7327*/", false};
constexpr ReturnStatements Unibanco{"/*PRG #7973*/", true};
constexpr ReturnStatements Safra{"/*PRG# 7327*/", false};

constexpr ReturnReaderEntry Registry[] = {
    {"ex_processar_retorno_bradesco", "ProcessarRetornoBradesco", ProcessarRetornoBradesco, PagFor},
    {"ex_processar_retorno_bradescocnab240", "ProcessarRetornoBradescoCNAB240",
     ProcessarRetornoBradescoCNAB240, Febraban},
    {"ex_processar_retorno_brasil", "ProcessarRetornoBrasil", ProcessarRetornoBrasil, Febraban},
    {"ex_processar_retorno_cnab240", "ProcessarRetornoCNAB240", ProcessarRetornoCNAB240, Febraban},
    {"ex_processar_retorno_hsbc", "ProcessarRetornoHSBC", ProcessarRetornoHSBC, Hsbc},
    {"ex_processar_retorno_itau", "ProcessarRetornoItau", ProcessarRetornoItau, Sispag},
    {"ex_processar_retorno_real", "ProcessarRetornoREAL", ProcessarRetornoREAL, Real},
    {"ex_processar_retorno_safra", "ProcessarRetornoSafra", ProcessarRetornoSafra, Safra},
    {"ex_processar_retorno_santander", "ProcessarRetornoSantander", ProcessarRetornoSantander, Santander},
    {"ex_processar_retorno_unibanco", "ProcessarRetornoUnibanco", ProcessarRetornoUnibanco, Unibanco},
};

} // namespace

std::span<const ReturnReaderEntry> ReturnReaderRegistry()
{
    return Registry;
}

// Compares the whole name, letter case included, and gives a null pointer when no entry has it;
// the caller must test for that.
const ReturnReaderEntry *FindReturnReader(const QString &exportName)
{
    for (const ReturnReaderEntry &entry : Registry)
        if (exportName == QLatin1String(entry.exportName))
            return &entry;
    return nullptr;
}
