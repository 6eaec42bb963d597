#pragma once

#include "host_api/RegistroDados.h"

#include <QString>

// The host's payment window (the payment-file exports read it).
class TF_Enviar_Pagamento_Banco
{
public:
    virtual ~TF_Enviar_Pagamento_Banco() = default;
    // The batch being sent: the current row of Q_Pagamento
    // (KAVRO_FIN.V_PAGAMENTO_ELETRONICO).
    virtual RegistroDados Q_Pagamento() const = 0;
    // The electronic-payment parameters of the batch's account with its
    // company, bank and agency (Q_Parametro); empty when the account has none.
    virtual RegistroDados Q_Parametro() const = 0;
    // The base statement of the item query Q_Arquivo: every item of a batch
    // (parameters SEQUENCIAL_PAGAMENTO and DATA_PAGAMENTO) as the derived table V,
    // so that conditions on its columns can follow it.
    virtual QString SQLArquivo() const = 0;
};
