#pragma once

#include "host_api/TF_Enviar_Pagamento_Banco.h"
#include "host_api/TF_Enviar_Pagamento_Banco_Senha.h"

#include <QString>

class LeiauteRemessa;

// A payment-file export: the batch of the host's payment window sent in the
// layout's file, in the library's database session (Data_Base), with the
// carrier window's dialog, validators and counters. The carrier's Resultado
// says how the run ended; a host that takes the messages gets them through
// the carrier.
void GeraPagamentoEletronicoHost(const LeiauteRemessa &leiaute, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha);

// The runner of the payment-file exports (the library's export table): the
// layout registered for the export's name (LeiautesRemessa).
void GeraPagamentoEletronicoHost(const char *exportacao, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha);
