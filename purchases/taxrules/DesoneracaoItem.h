#pragma once

// The ICMS relief (desoneração) of an entry-invoice item: the relief value with
// its reason and adjustment code, recomputed by the billing method, and which of
// the relief boxes are open.

#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include <QDate>
#include <QString>

#include <optional>

namespace taxrules {

// Relief reasons written to MOTIVO_DESONERACAO_ICMS.
enum MotivoDesoneracao { MotivoSuframa = 7, MotivoOrgaoPublico = 8, MotivoBeneficio = 9 };

struct FatosDesoneracao {
    // Configuration calculo_faturamento: "METODO_M", "METODO_E", "METODO_H",
    // "METODO_O" or "METODO_P"; anything else recomputes nothing.
    QString CalculoFaturamento;
    // The item.
    double AliquotaDesoneracao = 0; // A, percent
    double BaseCalculoIcms = 0;     // B
    double ValorMercadoria = 0;     // V
    double ReducaoIcms = 0;         // Rd
    double ValorDesoneracao = 0;    // the current relief value
    QString CodAjusteItem;          // COD_AJUSTE_ICMS_DESONERADO
    int PossuiResolucaoIcmsSefaz = 0;
    // The adjustment code of the invoice's state and category (finalidade 'ID'), when there is one.
    QString AjusteCategoria;
    // The invoice.
    QString Suframa;
    std::optional<QDate> DataValidadeSuframa;
    QDate DataEntrada;
    int OrgaoPublico = 0;
    int ExigeBeneficioFiscalIcms = 0;
    // The company has an ICMS benefit for the item's CST (kavro_fis.empresa_beneficio_icms).
    bool PossuiBeneficioIcms = false;
    // The item's last tax-code run.
    int CodigoTipoTributacao = 0;
    int Diferimento = 0;
    int CodigoTipoReducao = 0;
};

// What to write into the item. LIBERA_VALOR_DESONERACAO always becomes 0.
struct ResultadoDesoneracao {
    std::optional<MensagemFiscal> Recusa; // nothing is written when set
    bool GravaValor = false;
    double ValorDesoneracao = 0;
    bool GravaMotivo = false;
    std::optional<int> Motivo; // std::nullopt writes null
    bool GravaAjuste = false;
    QString CodAjuste; // empty writes null
};

// A relief rate of 100 or more is refused with the product's message: the
// gross-up formulas divide by 1 - rate / 100, the split by the rate.
std::optional<MensagemFiscal> RecusaAliquotaDesoneracao(double Aliquota);

// RecalculaDesoneracao. A relief rate of 100 or more is refused: the gross-up
// formulas divide by 1 - rate / 100.
ResultadoDesoneracao RecalculaDesoneracao(const FatosDesoneracao &F);

// HabilitaDesoneracao: which of the rate and value boxes are open, and whether
// their fields are set to 0.
struct EstadoDesoneracao {
    bool AliquotaHabilitada = false;
    bool ValorHabilitado = false;
    bool ZeraCampos = false;
};
EstadoDesoneracao HabilitaDesoneracao(int SolicitarBoletimOcorrencia, bool PossuiMotivo, int ExigeBeneficioFiscalIcms,
                                      bool ValorLiberado, int RegimeEspecial);

} // namespace taxrules
