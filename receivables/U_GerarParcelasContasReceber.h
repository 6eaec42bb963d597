#pragma once

// "Gerar Parcelas Contas Receber": further receivable titles as copies of
// the title open in the detail window, one per instalment, each with its due
// date and instalment number. "Fixo" keeps the original due date for every
// new title; "Projeção Dias" adds "Prazo" days per instalment. The value of
// each is the source's. The detail window creates it once, prepares it
// (Prepara) and shows it modally; it reads v_new_sequencial afterwards.

#include "foundation/forms/U_Global_Form.h"

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Controls.h"

class TF_GerarParcelasContasReceber : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasReceber(QWidget *Owner = nullptr);

    // The key of the last title created (0: none, or the last insert failed)
    // and its number.
    double v_new_sequencial = 0;
    QString v_numero_titulo;

    Edit *Edit1;                   // "Parcelas"
    RadioGroup *AdrockRadioGroup1; // "Fixo", "Projeção Dias"
    Edit *Edit2;                   // "Prazo" (days)
    Label *Label3;                 // the original due date ("Fixo")
    Label *Label7;                 // "Valor Parcela": the title's value
    Label *Label5;                 // total and contract value, hidden here
    Label *Label8;
    Label *Label6;
    Label *DBText1;
    SpeedButton *B_OK;             // "&OK"

    // The title the instalments copy, its first due date and value; one
    // instalment projected by days.
    void Prepara(double Chave, DateTime VencimentoOriginal, Currency Valor);

    void FormShow(QObject *Sender) override;
    void Edit1Exit(QObject *Sender);
    void AdrockRadioGroup1Click(QObject *Sender);
    void B_OKClick(QObject *Sender);

private:
    double origem_ = 0;
};

extern TF_GerarParcelasContasReceber *F_GerarParcelasContasReceber;
