#pragma once

#include "libs/host_api.h"

class LeiauteRemessa;

// A payment-file export: the batch of the host's payment window sent in the
// layout's file, in the library's database session (Data_Base), with the
// carrier window's dialog, validators and counters.
void GeraPagamentoEletronicoHost(const LeiauteRemessa &leiaute, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha);

// The generators behind the exports.
void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoBradescoCNAB240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoCNAB240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoCitiBank(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha);
