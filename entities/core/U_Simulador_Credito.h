#pragma once

// "Simulador de Crédito": how much of a crop guarantees a requested credit
// amount on a base date, in the crop's unit, in hectares (by its average
// yield) and in kilograms. The conversion is the database's
// (KAVRO_AGR.PKG_CPR over KAVRO_AGR.CULTURA). The caller hands the amount in
// through `valor` and reads it back after the dialog: "&OK" takes the amount
// typed, cancelling leaves the amount handed in.

#include "foundation/forms/U_Global_Form.h"

#include "platform/types/DateTime.h"
#include "platform/ui/Controls.h"

class TF_Simulador_Credito : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Simulador_Credito(QWidget *Owner = nullptr);

    double valor = 0;

    Edit *edValor;        // "Valor Solicitado"
    Edit *edCultura;      // "Tipo Garantia": the crop's code
    SpeedButton *SpeedButton1;
    Label *lbCultura;
    Edit *edDataBase;     // "Data Base"
    Edit *edQuantidade;   // in the crop's unit (lbUnidade)
    Label *lbUnidade;
    Edit *edQuantidadeHA;
    Edit *edQuantidadeKG;

    void FormShow(QObject *Sender) override;
    void edCulturaExit(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void edDataBaseExit(QObject *Sender);
    void edQuantidadeExit(QObject *Sender);
    void B_OKClick(QObject *Sender) override;

    // The quantity of the crop for the amount and date typed, then the conversion.
    void CalculaQuantidade();
    // Hectares and kilograms of the quantity typed.
    void CalculaConversao();

private:
    double numero(const Edit *E) const;
};
