#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Controls.h"

// "Transferência Bancária": moves an amount between the movement list's
// account and another one, possibly of another company and currency. The
// list calls SetDados, shows it modally and frees it.
class TF_Transferencia_Manual : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Transferencia_Manual(QWidget *Owner = nullptr);

    RadioGroup *RG_Operacao;
    Edit *E_Empresa;
    SpeedButton *B_PesquisaEmpresa;
    Label *L_Empresa;
    Edit *E_Conta;
    SpeedButton *B_PesquisaConta;
    Label *L_Conta;
    Label *L_Indice, *L_Cambio;
    Edit *E_Cotacao;
    Label *L_Banco, *L_Agencia;
    Edit *E_Historico;
    SpeedButton *B_PesquisaHistorico;
    Label *L_Historico;
    Edit *E_Documento;
    Edit *E_Complemento;
    Edit *E_Valor;

    DateTime DataMovimento;
    QString NumeroContaMovimento;
    Variant SeqContaMovimento;
    Variant EmpresaMovimento;
    Variant sequencial_conta_corrente = 0;
    bool PesquisarConta = false;
    bool v_conta_duplicada = false;

    void SetDados(const QString &p_NumeroContaMovimento, const Variant &p_SeqContaMovimento,
                  DateTime p_DataMovimento, const Variant &p_Empresa);
    // The exchange row: shown only when the two accounts' currencies differ,
    // with the destination currency's rate of the day.
    void AtualizaCambio();
    void E_ContaExit(QObject *Sender);
    void B_PesquisaContaClick(QObject *Sender);
    void E_EmpresaExit(QObject *Sender);
    void E_HistoricoExit(QObject *Sender);
    // The company and transfer-historic look-ups (buttons, or F3).
    void B_PesquisaEmpresaClick(QObject *Sender);
    void B_PesquisaHistoricoClick(QObject *Sender);
    // Asks, then runs the transfer: the amount, the accounts and the historic
    // are checked first, and the rate and the movements are stored together.
    void B_OKClick(QObject *Sender) override;

private:
    Variant empresaDigitada() const;
    void mostraConta(const Variant &chave, bool comEspaco);
    void limpaConta();
};

extern TF_Transferencia_Manual *F_Transferencia_Manual;
