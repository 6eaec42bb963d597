#pragma once

// "CNAE" of the customer window's "Preferências": the customer's economic
// activities. Adding or removing one stores the customer first (nothing
// typed is lost), writes the activity at once, recomputes the final-consumer
// flag when the configuration ATUALIZA_CONSUMIDOR_FINAL asks for it, and
// reads the customer row again.

#include "entities/core/U_Entidade2_Cliente.h"

class CNAECliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit CNAECliente(TF_Entidade2_Cliente &Janela);

    Query *Q_CNAECliente;
    DBGrid *CXG_CNAE;
    SpeedButton *B_AddCNAE;
    SpeedButton *B_ExcluiCNAE;

    void B_AddCNAEClick(QObject *Sender);
    void B_ExcluiCNAEClick(QObject *Sender);
    // The flag by the customer's activities, written to its row.
    void AtualizaConsumidorFinal();

    void Abre() override;

private:
    // After a change of the activities: the list, the flag and the customer row again.
    void Atualiza();
};
