// The export table of libvaltrino.so. DBSync and LibExit come from
// ExportacoesComuns.cpp; every other export is one row below (kind, name, the
// host's menu text, runner). A payment-file export's layout is found by the
// export's name in the remittance layouts (LeiautesRemessa), a return export's
// reader in the return readers (ReturnReaderRegistry), a window of the ERP's
// other modules its row in JanelasDoHospedeiro.cpp.
#include "libs/valtrino/ExportacoesComuns.h"

#include "payments/remittance/ExportacaoRemessa.h"
#include "payments/returns/ReturnDatabase.h"
#include "boleto/matricial/ImpressaoBoletos.h"
#include "boleto/matricial/ImpressaoDuplicatas.h"
#include "boleto/cheque/U_Impressao_Cheque_Ostrile.h"
#include "foundation/shell/U_Biblioteca.h"
#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"
#include "fiscaldocs/manager/ExportacoesEdoc.h"
#include "fiscaldocs/pos/ExportacaoPDV.h"
#include "purchases/returns/U_ExportacaoProdutosExpedidos.h"
#include "entities/roles/JanelasPapeis.h"
#include "libs/valtrino/JanelasDoHospedeiro.h"
#include "fiscaldocs/windows/JanelasEdoc.h"

// clang-format off
#define EXPORTACOES_VALTRINO(EXPORTACAO) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_cnab240, "Pagamento eletrônico FEBRABAN CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_itau, "Pagamento eletrônico Itaú SISPAG", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_hsbc, "Pagamento eletrônico HSBC CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_santander, "Pagamento eletrônico Santander CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_real, "Pagamento eletrônico Banco Real CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_bradesco, "Pagamento eletrônico Bradesco PagFor", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_safra, "Pagamento eletrônico Safra", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_citibank, "Pagamento eletrônico Citibank", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_unibanco, "Pagamento eletrônico Unibanco", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_bradescocnab240, "Pagamento eletrônico Bradesco CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(ArquivoPagamento, ex_gera_pagamento_eletronico_brasil, "Pagamento eletrônico Banco do Brasil CNAB 240", GeraPagamentoEletronicoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_bradesco, "Retorno de pagamentos Bradesco (PagFor)", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_bradescocnab240, "Retorno de pagamentos Bradesco CNAB 240", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_brasil, "Retorno de pagamentos Banco do Brasil", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_cnab240, "Retorno de pagamentos CNAB 240 (FEBRABAN)", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_hsbc, "Retorno de pagamentos HSBC", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_itau, "Retorno de pagamentos Itaú (SISPAG)", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_real, "Retorno de pagamentos Banco Real", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_safra, "Retorno de pagamentos Safra", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_santander, "Retorno de pagamentos Santander", ProcessarRetornoHost) \
    EXPORTACAO(RetornoPagamento, ex_processar_retorno_unibanco, "Retorno de pagamentos Unibanco", ProcessarRetornoHost) \
    EXPORTACAO(BoletoMatricial, ex_impressao_boleto_menqarv, "Boletos matriciais Menqarv", ImprimeBoletoMatricialHost) \
    EXPORTACAO(BoletoMatricial, ex_imprime_boletos_nota_saida_banco_do_brasil, "Boletos matriciais Banco do Brasil", ImprimeBoletoMatricialHost) \
    EXPORTACAO(BoletoMatricial, ex_imprime_boletos_nota_saida_bradesco, "Boletos matriciais Bradesco", ImprimeBoletoMatricialHost) \
    EXPORTACAO(BoletoMatricial, ex_imprime_boletos_nota_saida_vestrumal, "Boletos matriciais Vestrumal", ImprimeBoletoMatricialHost) \
    EXPORTACAO(BoletoMatricial, ex_imprime_boletos_nota_saida_real, "Boletos matriciais Banco Real", ImprimeBoletoMatricialHost) \
    EXPORTACAO(DuplicataMatricial, ex_impressao_duplicata_gallowmark, "Duplicatas matriciais Gallowmark", ImprimeDuplicataMatricialHost) \
    EXPORTACAO(DuplicataMatricial, ex_impressao_duplicata_dorlevita, "Duplicatas matriciais Dorlevita", ImprimeDuplicataMatricialHost) \
    EXPORTACAO(Janela, ex_aprovacaotitulopagar, "Aprovação Financeiro", F_AprovacaoTituloPagar) \
    EXPORTACAO(Janela, ex_impressao_cheque_ostrile, "Impressão dos Cheques", F_Impressao_Cheque_Ostrile) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_nfe, "Gerenciador e-Doc: uma NF-e", ExecutaGerenciadorEdoc) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_ordem_compra, "Gerenciador e-Doc: notas de uma ordem de compra de gado", ExecutaGerenciadorEdoc) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_romaneio, "Gerenciador e-Doc: notas de romaneios", ExecutaGerenciadorEdoc) \
    EXPORTACAO(JanelaRegistro, ex_janela_titulo_pagar, "Títulos a Pagar", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_titulo_receber, "Títulos a Receber", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_banco, "Bancos", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_movimento_bancario, "Movimento de Contas", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_transferencia_bancaria, "Transferência Bancária", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_recebimento_titulo, "Liquidação de Títulos a Receber", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_entidade, "Entidades", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_instrucao_titulo, "Instruções de Cobrança", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_monitoramento_viagens, "Monitoramento de Viagens", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_layout_nota_fiscal, "Layout Nota Fiscal", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_nota_entrada, "Notas Fiscais de Entrada", AbreJanelaDoHospedeiro) \
    EXPORTACAO(JanelaRegistro, ex_janela_aprovacao_compra, "Aprovação de Compra", AbreJanelaDoHospedeiro) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_cte, "Gerenciador e-Doc: CT-e", ExecutaGerenciadorEdoc) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_nfse, "Gerenciador e-Doc: NFS-e", ExecutaGerenciadorEdoc) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_mdfe, "Gerenciador e-Doc: MDF-e", ExecutaGerenciadorEdoc) \
    EXPORTACAO(GerenciadorEdoc, ex_edoc_viagem, "Gerenciador e-Doc: CT-e de viagens", ExecutaGerenciadorEdoc) \
    EXPORTACAO(PontoVenda, ex_pdv_nfce, "Ponto de venda: NFC-e de um cupom", CriaOperacoesPontoVenda) \
    EXPORTACAO(PontoVenda, ex_pdv_sat, "Ponto de venda: CF-e SAT de um cupom", CriaOperacoesPontoVenda)
// clang-format on

VALTRINO_TABELA_EXPORTACOES(EXPORTACOES_VALTRINO)

// The boleto-registration field maps exist from the library's load on.
[[maybe_unused]] static const bool ListasMapeamentoCriadas = (CriaListasMapeamento(), true);
// The purchase invoices open the document manager through its interface.
[[maybe_unused]] static const bool GerenciadorEdocRegistrado = (RegistraGerenciadorEdocDaBiblioteca(), true);
// The NF-e cancellation moves shipped boxes through the returns' box transfer.
[[maybe_unused]] static const bool TransferenciaCaixasRegistrada = (RegistraExportacaoProdutosExpedidosDaBiblioteca(), true);
// The entity window opens its role windows (customer, supplier ...) through
// the registry the roles fill.
[[maybe_unused]] static const bool JanelasPapeisInstaladas = (InstalaJanelasPapeis(), true);
// The entity window's taxpayer-registry query and the purchase list's NF-e
// events, through their interfaces.
[[maybe_unused]] static const bool JanelasEdocRegistradas = (RegistraJanelasEdocDaBiblioteca(), true);
// The returns wizard creates the return's payable through the payables
// detail window.
[[maybe_unused]] static const bool TituloPagarDevolucaoRegistrado =
    (RegistraTituloPagarDevolucao(GeraTituloPagarDaDevolucao), true);
