#pragma once

// The instalments of a payable: new titles copied from the title shown in
// the detail window, each with its number, due date and value and a copy of
// the title's cost lines. The due dates stay on one date ("Data Fixa"), add
// whole months to the base date ("Dia Fixo", on the typed day when one is
// given) or add the days of "Prazo" to the previous instalment ("Projeção
// Dias"). With "Previsão" the new titles are forecasts of the chosen local
// company and issue date. The detail window creates it once and releases it
// with itself.

#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/Controls.h"

#include <QDate>

class TF_Titulo_Pagar_Detalhe;

class TF_GerarParcelasContasPagar : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasPagar(QWidget *Owner = nullptr);

    // The key of the last title made (0: none).
    qint64 v_new_sequencial = 0;
    // The number of the title being made.
    QString v_numero_titulo;

    Edit *Edit1;                    // "Parcelas"
    RadioGroup *AdrockRadioGroup1;  // "Data Fixa", "Dia Fixo", "Projeção Dias"
    Edit *cxDateEdit1;              // the base date (dd/mm/yyyy)
    Edit *edtDiaFixo;               // the day of "Dia Fixo"
    Edit *Edit2;                    // "Prazo" (days)
    Label *Label7;                  // "Valor Parcela"
    RadioGroup *cxRadioGroup1;      // "Manter  Origem", "Previsão"
    Panel *Panel2;                  // "Local" and "Emissão", with "Previsão"
    Edit *EditEmpresaLocal;
    SpeedButton *B_Local;
    Label *Label10;                 // the local company's name
    Edit *cxDateEdit2;              // "Emissão" (dd/mm/yyyy)
    SpeedButton *B_OK;              // "&OK"

    // The detail window whose title is copied.
    TF_Titulo_Pagar_Detalhe *Detalhe = nullptr;

    void FormShow(QObject *Sender) override;
    void Edit1Exit(QObject *Sender);
    void AdrockRadioGroup1Click(QObject *Sender);
    void cxRadioGroup1Click(QObject *Sender);
    void B_LocalClick(QObject *Sender);
    void EditEmpresaLocalExit(QObject *Sender);
    void B_OKClick(QObject *Sender);
    void CopiaCustoTituloPagar(double Valor, double NovoSequencial, double Sequencial);

private:
    QString valorParcela() const;
};

extern TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar;
