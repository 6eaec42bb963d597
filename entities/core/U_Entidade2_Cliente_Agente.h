#pragma once

// "Detalhes Agente": one agent link of the customer, edited through the
// customer window's link list (no dataset of its own). The agent must serve
// the customer's sales region; a blocked agent is told on every exit; the
// days the periodicity does not use are cleared before the save; adding an
// agent whose earlier link was removed brings that link back.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class AgentesVendasCliente;

class TF_Entidade2_Cliente_Agente : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Agente(QWidget *Owner = nullptr);

    // The tab that opens the editor (set by it).
    AgentesVendasCliente *Agentes = nullptr;

    DBEdit *DBEdit1;           // CODIGO_REPRESENTANTE
    SpeedButton *SpeedButton1; // the agent look-up
    DBRadioGroup *rgPeriodicidade;
    DBEdit *DBEdit3;           // ROTA_VISITA
    DBEdit *DBEdit4;           // SEQUENCIA_VISITA
    DBEdit *DBEdit5;           // MEDIA_COMPRA
    DBEdit *DBEdit6;           // LIMITE_PEDIDO
    DBComboBox *cbDiaSemana;
    DBComboBox *cbDiaSemana2;
    DBComboBox *cbDiaMes;

    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;

    void SpeedButton1Click(QObject *Sender);
    // The agent check on leaving the agent, route, sequence, average or limit.
    void VerificaAgente(QObject *Sender);
    // The lists the periodicity uses are shown, the others hidden.
    void AplicaPeriodicidade();
    void ValidaVisita();

private:
    // A new link whose agent had a removed link: that link is active again.
    bool Reativou();
    bool reativado_ = false;
};
