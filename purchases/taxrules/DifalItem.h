#pragma once

// The ICMS rate difference (DIFAL) of an entry-invoice item: whether the DIFAL
// tab applies, the base and value of the ICMS tab's group, and the split of the
// difference between the states on the DIFAL tab.

#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include <QString>

#include <optional>

namespace taxrules {

// HabilitaAbaDifal: the DIFAL tab applies to a CFOP of an entry from another
// state or from abroad (first digit 2 or 3); an empty CFOP hides it.
bool HabilitaAbaDifal(const QString &Cfop);

// AplicaDiferencialAliquota after the method F was chosen: the group's base and
// value, or std::nullopt when the merchandise value is 0 or less (only the
// method is stored then).
struct FatosGrupoDifal {
    double ValorMercadoria = 0;
    double BaseCalculoIcms = 0;
    double DiferencialAliquota = 0;
    double AliquotaEstadoOrigem = 0;
    double AliquotaIcmsInterno = 0;
    bool BaseLiberada = false;      // chkliberadifaliq ticked
    double BaseDiferencialAliquota = 0;
};
std::optional<BaseValorDifal> AplicaDiferencialAliquota(FuncoesDifal &Funcoes, const QString &Forma,
                                                        const FatosGrupoDifal &F);

// The DIFAL tab of the item (empty fields std::nullopt).
struct FatosPartilhaDifal {
    QString Forma;                         // the method chosen by the caller
    double ValorMercadoria = 0;
    double BaseCalculoIcms = 0;            // BI
    std::optional<double> AliquotaInterestadual;   // AI
    std::optional<double> AliquotaIcmsDestino;     // AD
    std::optional<double> AliquotaReducaoDestino;  // RD
    std::optional<double> PercentualPartilha;      // PP
    std::optional<double> PercentualPobreza;       // PF
};

// What CalculaDifalPartilha writes: the two percentages always (an empty share
// as 100, an empty or negative poverty share as 0), the values when computed.
struct ResultadoPartilhaDifal {
    std::optional<MensagemFiscal> Recusa;
    double PercentualPartilha = 100;
    double PercentualPobreza = 0;
    bool GravaValores = false;             // ValorIcmsInicio, ValorIcmsDestino and ValorCombatePobreza
    bool GravaBaseDestino = false;
    double BaseIcmsDestino = 0;
    double ValorIcmsInicio = 0;
    double ValorIcmsDestino = 0;
    double ValorCombatePobreza = 0;
};

// CalculaDifalPartilha. Under a method other than "U" with a poverty share or a
// reduction the destination base is grossed up by 1 / (1 - q); a destination
// rate of 100 or more (q of 1 or more) is refused instead of dividing by zero
// or by a negative number.
ResultadoPartilhaDifal CalculaDifalPartilha(FuncoesDifal &Funcoes, const FatosPartilhaDifal &F);

} // namespace taxrules
