/*
 * Keeps the employee's rights in one constant table, each entry giving a database column, its
 * new-row value and, where it has them, its tab, caption and kind of control. The lookups and the
 * tab list are read from that table, so an entry added there reaches them without further code.
 * AplicaDireitosNovaLinha fills a new record from it, while LimpaDireitosDependentes resets rights
 * whose governing right is off and fills two columns left blank. The last three functions work
 * only from their arguments and supply a flag, list items and a caption.
 */
#include "entities/roles/DireitosFuncionario.h"

#include "platform/db/DataSet.h"
#include "platform/types/Exception.h"

namespace {

// Captions are the window's own, trailing blanks included.
const std::vector<DireitoFuncionario> Direitos = {
    {.Coluna = "APROVACAO_PEDIDO", .Aba = "Vendas", .NovaLinha = "0", .Controle = ControleDireito::Proprio},
    {.Coluna = "MODO_ALTERACAO_COMISSAO", .Aba = "Vendas", .NovaLinha = "2", .Controle = ControleDireito::Proprio},
    {.Coluna = "VISUALIZAR_REGIOES", .Aba = "Vendas", .Legenda = "Visualizar todas as Regiões de venda",
     .NovaLinha = "0"},
    {.Coluna = "LIBERAR_VENDA", .Aba = "Vendas", .Legenda = "Permite Liberar Venda", .NovaLinha = "0"},
    {.Coluna = "LIBERAR_DESCONTO", .Aba = "Vendas", .Legenda = "Permite Liberar Desconto", .NovaLinha = "0"},
    {.Coluna = "VISUALIZAR_PEDIDOS", .Aba = "Vendas",
     .Legenda = "Permite Visualizar Pedidos de todas Regiões de Venda", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_PEDIDOS", .Aba = "Vendas", .Legenda = "Permite Alterar os Pedidos enviados para a Expedição",
     .NovaLinha = "0"},
    {.Coluna = "DESBLOQUEIO_TABELA_PRECO", .Aba = "Vendas", .Legenda = "Permite Desbloquear Tabela Preço",
     .NovaLinha = "0"},
    {.Coluna = "CANCELAR_PEDIDO", .Aba = "Vendas", .Legenda = "Permite Cancelar Pedidos/Notas", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_REGIAO_VENDA", .Aba = "Vendas", .Legenda = "Permite Alterar Região de Venda",
     .NovaLinha = "0"},
    {.Coluna = "OBSERVACAO_SIGILOSA", .Aba = "Vendas", .Legenda = "Permite ver Observação de Sigilo no Pedido",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_VISUALIZAR_COMISSAO", .Aba = "Vendas", .Legenda = "Permite Visualizar Comissão",
     .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_FRETE_PEDIDO", .Aba = "Vendas", .Legenda = "Permite Visualizar Tipo Frete Pedido",
     .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_PERC_LIMITE_PEDIDO", .Aba = "Vendas",
     .Legenda = "Permite Visualizar Percentual do Limite do Pedido", .NovaLinha = "0"},
    {.Coluna = "ALTERA_PEDIDO_APROVADO", .Aba = "Vendas", .Legenda = "Permite Alterar Pedido Aprovado",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_DESATIVAR_VALIDACAO", .Aba = "Vendas",
     .Legenda = "Permitir Desativar Validação da Ordem Venda", .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_PEDIDOS_USUARIO", .Aba = "Vendas", .Legenda = "Visualizar Pedidos somente do Usuário",
     .NovaLinha = "1"},
    {.Coluna = "LIBERA_PEDIDO_SEM_SINTEGRA", .Aba = "Vendas",
     .Legenda = "Permitir Liberar Pedidos Sem Consulta de Sintegra ", .NovaLinha = "0"},
    {.Coluna = "PERMITE_INCLUIR_AGENTE", .Aba = "Vendas",
     .Legenda = "Permite Alterar / Incluir Agentes de Vendas nos Clientes", .NovaLinha = "1"},
    {.Coluna = "PERMITE_CLIENTE_DEV_ROMANEIO", .Aba = "Vendas",
     .Legenda = "Permite incluir Cliente Inadimplente na montagem de Romaneio", .NovaLinha = "0"},
    {.Coluna = "LIBERA_CARREGAMENTO_DIVERGENTE", .Aba = "Vendas",
     .Legenda = "Permite Liberar Carregamento com Peso Divergente", .NovaLinha = "0"},
    {.Coluna = "PERMITE_LIBERAR_CARGA_EXP", .Aba = "Vendas",
     .Legenda = "Permite Liberar Carregamento com Carga Superior a Capacidade do Veículo", .NovaLinha = "0"},
    {.Coluna = "PERMITE_PREC_FORA_FX_LIBERACAO", .Aba = "Vendas",
     .Legenda = "Permite Liberar Preços Fora da Faixa de Liberação (Sujeito a Aprovação do Pedido)", .NovaLinha = "0"},
    {.Coluna = "PERMITE_LIBERAR_PRECO_VENDA", .Aba = "Vendas", .Legenda = "Permite Liberar Preço de Venda",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_REABRIR_PEDIDO", .Aba = "Vendas", .Legenda = "Permite Reabrir Pedido", .NovaLinha = "1"},
    {.Coluna = "PERMITE_GERAR_ROM_TELA_PEDIDO", .Aba = "Vendas",
     .Legenda = "Permite gerar Romaneio através das telas de Digitação de Pedido", .NovaLinha = "1"},
    {.Coluna = "PERMITE_DESATIVAR_COTA", .Aba = "Vendas", .Legenda = "Permite Desativar Cota de Faturamento",
     .NovaLinha = "0"},
    {.Coluna = "VERIFICA_ESTOQUE", .Aba = "Vendas",
     .Legenda = "Validar Disponibilidade de Estoque na Digitação do Pedido", .NovaLinha = "0"},
    {.Coluna = "VISUALIZAR_TITULO_PAGAR", .Aba = "Financeiro", .Legenda = "Visualizar Todos Títulos a Pagar",
     .NovaLinha = "0"},
    {.Coluna = "VISUALIZAR_TITULO_RECEBER", .Aba = "Financeiro", .Legenda = "Visualizar Todos Títulos a Receber",
     .NovaLinha = "0"},
    {.Coluna = "ALTERAR_TITULO", .Aba = "Financeiro", .Legenda = "Alterar Títulos", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_PARAMETRO_FINANCEIRO", .Aba = "Financeiro", .Legenda = "Alterar Parâmetros Financeiros",
     .NovaLinha = "0"},
    {.Coluna = "APROVACAO_PAGAMENTO", .Aba = "Financeiro", .Legenda = "Permite aprovar Títulos a Pagar",
     .NovaLinha = "0"},
    {.Coluna = "APROVACAO_MODO", .Aba = "Financeiro", .NovaLinha = "N", .Controle = ControleDireito::Proprio},
    {.Coluna = "LIBERA_TITULO_APROVACAO", .Aba = "Financeiro",
     .Legenda = "Cancelar Visto e Aprovação de Títulos a Pagar, Instruções e Movimentos Bancários ", .NovaLinha = "0"},
    {.Coluna = "LIBERAR_BLOQUEIOS", .Aba = "Financeiro", .Legenda = "Permite Liberar Bloqueios", .NovaLinha = "0"},
    {.Coluna = "LIBERACAO_MODO", .Aba = "Financeiro", .NovaLinha = "N", .Controle = ControleDireito::Proprio},
    {.Coluna = "ALTERAR_MOVIMENTO_BANCARIO", .Aba = "Financeiro",
     .Legenda = "Permite Alterar Vencimento de Movimentação Bancária de Pagamentos", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_DATA_BASE_LIQUIDACAO", .Aba = "Financeiro",
     .Legenda = "Permite Alterar Data Base na Liquidação de Títulos", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_DISTRIBUICAO", .Aba = "Financeiro",
     .Legenda = "Permite Alterar Distribuição em Títulos Vistados e Aprovados", .NovaLinha = "0"},
    {.Coluna = "PERMITE_DESFAZER_REMESSA_BANC", .Aba = "Financeiro", .Legenda = "Permite Desfazer Remessa Bancária",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_EXCLUIR_INSTRUCOES", .Aba = "Financeiro",
     .Legenda = "Permite Excluir Instruções de Títulos a Receber", .NovaLinha = "0"},
    {.Coluna = "PERMITE_EXCLUIR_OCORRENCIA", .Aba = "Financeiro",
     .Legenda = "Permite Excluir Ocorrências de Títulos a Pagar", .NovaLinha = "0"},
    {.Coluna = "PERMITE_EXCLUIR_DISTRIB_FIN", .Aba = "Financeiro",
     .Legenda = "Permite Alterar / Excluir Distribuição Financeira de Títulos a Pagar", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_CONTA_BANCARIO", .Aba = "Financeiro",
     .Legenda = "Permite Alterar Conta Contábil/Objeto Custo de Movimentação Bancária", .NovaLinha = "0"},
    {.Coluna = "CANCELAR_LIQUIDACAO", .Aba = "Financeiro",
     .Legenda = "Permite Cancelar Liquidação/Devolução Títulos e Cheques", .NovaLinha = "0"},
    {.Coluna = "AJUSTAR_LIMITE_CLIENTE", .Aba = "Financeiro",
     .Legenda = "Permite Alterar Parâmetros Crédito/Bloqueio", .NovaLinha = "0", .Caixa = " Perfil Cliente "},
    {.Coluna = "PERM_AJUSTAR_LIMITE_CONGELADO", .Aba = "Financeiro",
     .Legenda = "Permite Ajustar Limite de Crédito Congelado", .NovaLinha = "0", .Caixa = " Perfil Cliente "},
    {.Coluna = "PERMITE_BLOQ_MANUAL_CLIENTE", .Aba = "Financeiro",
     .Legenda = "Permite Bloquear/Desbloquear Clientes Manualmente", .NovaLinha = "0", .Caixa = " Perfil Cliente "},
    {.Coluna = "LIBERAR_EXPEDICAO", .Aba = "Estoque", .Legenda = "Liberar Expedição", .NovaLinha = "0"},
    {.Coluna = "EXCLUIR_REQUISICAO", .Aba = "Estoque", .Legenda = "Excluir Requisições Atendidas", .NovaLinha = "0"},
    {.Coluna = "PERMITE_EXPEDICAO_MANUAL", .Aba = "Estoque", .Legenda = "Permite Expedição Manual", .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_PESO_CONTA_CORRENTE", .Aba = "Estoque",
     .Legenda = "Permite Visualizar o Peso do Conta Corrente Produto", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_CONTA_CORRENTE", .Aba = "Estoque",
     .Legenda = "Permite Alteração no Conta Corrente Produto", .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_CRITERIO_EXPEDICAO", .Aba = "Estoque", .Legenda = "Visualiza Critério Expedição",
     .NovaLinha = "0"},
    {.Coluna = "ALTERAR_EMPENHO_SOLICIT_COMPRA", .Aba = "Estoque",
     .Legenda = "Permite Alterar Empenho na Solicitação Compra", .NovaLinha = "0"},
    {.Coluna = "PERMITE_PRORROGAR_ENTR_VENC", .Aba = "Estoque",
     .Legenda = "Permite Prorrogar Entrega / Vencimento de Ordens de Compra já Aprovadas", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_REQUISICAO", .Aba = "Estoque",
     .Legenda = "Permite Alterar Conta Contábil/Objeto Custo de Requisições Atendidas", .NovaLinha = "0"},
    {.Coluna = "REQ_TODOS_PROD_ALMOXARIFADO", .Aba = "Estoque",
     .Legenda = "Permite Requisitar Todos  os  Produtos de um Almoxarifado numa Única Operação", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ESTORNO_EXPEDICAO", .Aba = "Estoque", .Legenda = "Permite Efetuar Estorno na Expedição",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_REABRIR_REQ_PRODUTO", .Aba = "Estoque", .Legenda = "Permite Reabrir Requisição de Produtos",
     .NovaLinha = "1"},
    {.Coluna = "PERMITE_ESTORNO_FECH_EXPEDICAO", .Aba = "Estoque",
     .Legenda = "Permitir Estornar Fechamento da Expedição", .NovaLinha = "0"},
    {.Coluna = "CODBAR_MANUAL_EXPEDICAO", .Aba = "Estoque", .Legenda = "Permite Código Barras Manual - Expedição",
     .NovaLinha = "0"},
    {.Coluna = "CODBAR_MANUAL_DEV_FISICA", .Aba = "Estoque",
     .Legenda = "Permite Código Barras Manual - Recepção Física de Devolução", .NovaLinha = "0"},
    {.Coluna = "LIBERAR_REQUISICAO_BLOQUEADA", .Aba = "Estoque",
     .Legenda = "Liberar requisições bloqueadas por erro de Leitura de Código de Barras na Saída de Materiais",
     .NovaLinha = "0"},
    {.Coluna = "IMPRIMIR_ETIQUETA_DESOSSA", .Aba = "Produção", .Legenda = "Imprimir Etiqueta Desossa ",
     .NovaLinha = "0"},
    {.Coluna = "IMPRIMIR_ETIQUETA_MIUDOS", .Aba = "Produção", .Legenda = "Imprimir Etiqueta Miúdos ",
     .NovaLinha = "0"},
    {.Coluna = "IMPRIMIR_ETIQUETA_TENDAL", .Aba = "Produção", .Legenda = "Imprimir Etiqueta Tendal", .NovaLinha = "0"},
    {.Coluna = "UTILIZA_PESO_PADRAO", .Aba = "Produção", .Legenda = "Utiliza Peso Padrão", .NovaLinha = "0"},
    {.Coluna = "ENCERRAR_ORDEM_PRODUCAO", .Aba = "Produção", .Legenda = "Permite Encerrrar Ordem Produção",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_TARA_PRODUTO", .Aba = "Produção",
     .Legenda = "Permite Alterar Taras dos Produtos no Cadastro", .NovaLinha = "0"},
    {.Coluna = "PERMITE_PESAGEM_DESOSSA_MANUAL", .Aba = "Produção", .Legenda = "Permite Pesagem Desossa Manual",
     .NovaLinha = "0"},
    {.Coluna = "PESAGEM_DESOSSA_LEITOR", .Aba = "Produção", .Legenda = "Leitor/Balança", .NovaLinha = "0",
     .Caixa = "Forma de Entrada"},
    {.Coluna = "PESAGEM_DESOSSA_MANUAL", .Aba = "Produção", .Legenda = "Manual", .NovaLinha = "0",
     .Caixa = "Forma de Entrada"},
    {.Coluna = "IMPRIMIR_ETIQUETA_EMBUTIDOS", .Aba = "Produção", .Legenda = "Imprimir Etiqueta Embutidos",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_PESAGEM_QUARTEIO_MAN", .Aba = "Produção", .Legenda = "Permite Pesagem Quarteio Manual",
     .NovaLinha = "0"},
    {.Coluna = "IMPRIMIR_ETIQ_INDUSTRIALIZADO", .Aba = "Produção", .Legenda = "Imprimir Etiqueta Industrializados",
     .NovaLinha = "0"},
    {.Coluna = "PERMITIR_PESAGEM_DESOSSA_AUT", .Aba = "Produção", .Legenda = "Permitir Pesagem Desossa Automática",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_REIMPRESSAO_ETIQUETAS", .Aba = "Produção", .Legenda = "Permite Reimpressão de Etiquetas",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_IMP_ETQ_MAN_BRINCO", .Aba = "Produção",
     .Legenda = "Permite Imprimir Etiquetas no Consulta Rastreabilidade ", .NovaLinha = "0"},
    {.Coluna = "PESAGEM_PRODUTO_MANUAL", .Aba = "Produção", .Legenda = "Permite Pesagem Produto Manual",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_DATA_IMPRESSA", .Aba = "Produção",
     .Legenda = "Permite Alterar Data Impressão Etiqueta", .NovaLinha = "1"},
    {.Coluna = "PERMITE_ALTERAR_LOTE_IMP_EQTA", .Aba = "Produção",
     .Legenda = "Permite Alterar Lote Impressão Etiqueta", .NovaLinha = "0"},
    {.Coluna = "SOLICITA_SENHA_ALTERA_LOTE", .Aba = "Produção",
     .Legenda = "Solicita Senha na Alteração do Lote Impressão Etiqueta", .NovaLinha = "0"},
    {.Coluna = "PERMITE_IMPRESSAO_2_VIA", .Aba = "Produção", .Legenda = "Permite Impressão 2a via Etiquetas",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_MONTAR_PALLET_MISTO", .Aba = "Produção", .Legenda = "Permite Montar Pallet Misto",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_DIGIT_MANUAL_CRACHA", .Aba = "Produção",
     .Legenda = "Permite digitação manual de Crachá na Classificação Final Abate", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ENDERECAMENTO_MANUAL", .Aba = "Produção",
     .Legenda = "Permite digitação manual da caixa na Tela de Endereçamento de Caixa", .NovaLinha = "0"},
    {.Coluna = "PERMITE_REORGANIZAR_SEQ_ABATE", .Aba = "Produção",
     .Legenda = "Permite Reorganizar / Desfazer Sequência de Abate na Consulta de Rastreabilidade", .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_BENS_PATRIMONIAIS", .Aba = "Patrimônio", .Legenda = "Visualiza Bens ", .NovaLinha = "0",
     .Dica = "Visualiza os Bens que não estão configurados como Equipamento ou Veículo"},
    {.Coluna = "VISUALIZA_BENS_EQUIPAMENTOS", .Aba = "Patrimônio", .Legenda = "Visualiza Equipamentos",
     .NovaLinha = "0", .Dica = "Visualiza os Bens que estão configurados como Equipamento"},
    {.Coluna = "VISUALIZA_BENS_VEICULOS", .Aba = "Patrimônio", .Legenda = "Visualiza Veículos", .NovaLinha = "0",
     .Dica = "Visualiza os Bens que estão configurados como Veículo"},
    {.Coluna = "PERMITE_CANCELAR_CALCULO_RH", .Aba = "Folha Pagamento",
     .Legenda = "Permite Cancelar Cálculos Folha Pagamento", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_PARAMETROS_NFE", .Aba = "NFe", .Legenda = "Permite Alterar Parâmetros NFe",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_OPERACAO_EMISSOR_NFE", .Aba = "NFe", .Legenda = "Permite Operacões Emissor Nfe",
     .NovaLinha = "0"},
    {.Coluna = "MODO_EMISSAO_DOCUMENTO_EDOC", .Aba = "NFe", .Legenda = "Visualizar Documentos Antes de Imprimir",
     .NovaLinha = "I", .Marcado = "V", .Desmarcado = "I"},
    {.Coluna = "ALTERAR_NOTA_SAIDA", .Aba = "NFe", .Legenda = "Alterar Notas Saída", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_VALOR_NOTA", .Aba = "NFe", .Legenda = "Alterar Valores de Notas", .NovaLinha = "0"},
    {.Coluna = "CTE_PERMITIR_FATURAR", .Aba = "CTe", .Legenda = "Permite Faturar CTe", .NovaLinha = "1"},
    {.Coluna = "PERMISSAO_ORDEM_COMPRA_GADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Visualizar Lote Abate na Ordem de Compra", .NovaLinha = "0"},
    {.Coluna = "LIBERAR_ACERTO", .Aba = "Matéria-Prima", .Legenda = "Liberar Acerto", .NovaLinha = "0"},
    {.Coluna = "IMPRIMIR_PESAGEM_CARCACA", .Aba = "Matéria-Prima", .Legenda = "Imprimir Pesagem de Carcaça",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_LIBERAR_PES_CARCACA", .Aba = "Matéria-Prima", .Legenda = "Permite Liberar Pesagem Carcaça",
     .NovaLinha = "0"},
    {.Coluna = "VISUALIZA_RASTREABILIDADE", .Aba = "Matéria-Prima",
     .Legenda = "Permite Consultar Dados da Rastreabilidade", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_PRECOS_LOTE", .Aba = "Matéria-Prima", .Legenda = "Permite alterar Preços do Lote",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ACOMPANHAR_PESO_ABATE", .Aba = "Matéria-Prima", .Legenda = "Permite Acompanhar peso Abate",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_BLOQUEAR_PROPRIEDADE", .Aba = "Matéria-Prima",
     .Legenda = "Permite Bloquear / Desbloquear Propriedade Rural", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_PROGRAMA_BONUS", .Aba = "Matéria-Prima",
     .Legenda = "Permite Alterar Bônus Fidelidade/Qualidade", .NovaLinha = "0"},
    {.Coluna = "PERMITE_PESOMANUAL_RECEBIMENTO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Pesagem Manual no Recebimento de Animais", .NovaLinha = "0"},
    {.Coluna = "PERMITE_RECEPCIONAR_ESPECIE", .Aba = "Matéria-Prima",
     .Legenda = "Permite Recepcionar Espécie não Negociada na Ordem de Compra", .NovaLinha = "0"},
    {.Coluna = "ALTERAR_VALOR_NEGOCIADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Alterar Preço e Prazo Negociado na Ordem de Compra de Animais", .NovaLinha = "0"},
    {.Coluna = "CANCELAR_ORDEM_COMPRA_GADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Cancelar Ordem Compra de Animais", .NovaLinha = "1"},
    {.Coluna = "ALTERA_TAB_DESCONTO_GADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite alterar Tabela de Desconto Negociada na Compra de Animais", .NovaLinha = "0"},
    {.Coluna = "PERMITE_BAIXA_CARCACA_MANUAL", .Aba = "Matéria-Prima",
     .Legenda = "Permite dar Baixa Manualmente nas Carcaças que não Foram Pesadas no Quarteio", .NovaLinha = "0"},
    {.Coluna = "PERMITE_DESFAZER_FRETE_GADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Desfazer Fechamento de Frete de Compra de Matéria-Prima", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_KM_NEGOCIADO", .Aba = "Matéria-Prima",
     .Legenda = "Permite Alterar KM Negociado no Fechamento de Frete", .NovaLinha = "1"},
    {.Coluna = "PERMITE_DESATIVAR_PISTOLA_AUT", .Aba = "Matéria-Prima",
     .Legenda = "Permite Desativar Pistola Serial para Tipificação de Carcaças", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ENCER_LOTE_ACOMP_ABATE", .Aba = "Matéria-Prima",
     .Legenda = "Permite Encerrar Lote no acompanhamento da Pesagem Abate", .NovaLinha = "0"},
    {.Coluna = "PERMITE_PESAGEM_FETO_MANUAL", .Aba = "Matéria-Prima",
     .Legenda = "Permite Registrar ou Excluir Pesagem de Feto Manualmente", .NovaLinha = "0"},
    {.Coluna = "APROVACAO_ORCAMENTO", .Aba = "Outros", .NovaLinha = "N", .Controle = ControleDireito::Proprio},
    {.Coluna = "PESO_MANUAL", .Aba = "Outros", .Legenda = "Permite pesagem manual na Recepção de Produtos",
     .NovaLinha = "0"},
    {.Coluna = "OBRIGA_NUMERO_CAIXA_RECEPCAO", .Aba = "Outros", .Legenda = "Obrigatório digitação do número da caixa",
     .NovaLinha = "0"},
    {.Coluna = "ALTERAR_LANCAMENTO_CONTABIL", .Aba = "Outros", .Legenda = "Alterar Lançamentos Contábeis",
     .NovaLinha = "0"},
    {.Coluna = "IMPRIME_RECEPCAO_PRODUTO", .Aba = "Outros", .Legenda = "Imprime Recepção de Produtos",
     .NovaLinha = "0"},
    {.Coluna = "LIBERAR_REQUISICAO_EPI", .Aba = "Outros",
     .Legenda = "Requisitar Materiais que não atingiram a Durabilidade", .NovaLinha = "0"},
    {.Coluna = "ENCERRAR_ITEM_EXPEDICAO", .Aba = "Outros", .Legenda = "Permite Encerrar Item na Expedição Produtos",
     .NovaLinha = "0"},
    {.Coluna = "PERMITIR_PESAGEM_RECEPCAO_AUT", .Aba = "Outros",
     .Legenda = "Permitir Pesagem Automática na Recepção de Produtos", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ESTORNAR_RECEPCAO", .Aba = "Outros",
     .Legenda = "Permite Estornar Pesagem/Leitura na Recepção de Produtos ", .NovaLinha = "0"},
    {.Coluna = "PERMITE_EFETIVAR_PRE_CAD_ENTID", .Aba = "Outros",
     .Legenda = "Permite Efetivar Pré Cadastro de Entidade", .NovaLinha = "0"},
    {.Coluna = "PERMITE_AJUSTE_TOLERANCIA", .Aba = "Outros",
     .Legenda = "Permite efetuar ajustes no Fechamento da Recepção de Devolução para valores acima da tolerância",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ENCERRAR_ROMANEIO_EXP", .Aba = "Outros",
     .Legenda = "Permite Encerrar Romaneio na Expedição Produtos", .NovaLinha = "0"},
    {.Coluna = "PERMITE_INF_QTDE_GANCHOS_ROMAN", .Aba = "Outros",
     .Legenda = "Permite Informar Quantidade de Ganchos no Romaneio", .NovaLinha = "1"},
    {.Coluna = "PERMITE_INF_QTDE_PALLET_ROMAN", .Aba = "Outros",
     .Legenda = "Permite Informar Quantidade de Pallet no Romaneio", .NovaLinha = "1"},
    {.Coluna = "PERMITE_BLOQUEAR_ENTIDADE", .Aba = "Outros", .Legenda = "Permite Inativar Entidade", .NovaLinha = "0"},
    {.Coluna = "PERMITE_DESBLOQUEAR_ENTIDADE", .Aba = "Outros", .Legenda = "Permite Ativar Entidade",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_DESFAZER_DEV_PEDIDO", .Aba = "Outros", .Legenda = "Permite Desfazer Devolução",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_FECHAMENTO_FRETE_VENDA", .Aba = "Outros", .Legenda = "Permite Fechamento Frete Vendas",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_TABELA_PAUTA", .Aba = "Outros", .Legenda = "Permite Alterar Tabela de Pauta",
     .NovaLinha = "0"},
    {.Coluna = "ALTERAR_VALOR_DEV_NF_SAIDA", .Aba = "Outros",
     .Legenda = "Permitir Alterar Valores Devolução Notas Saída", .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_ROM_INTEGRADO", .Aba = "Outros", .Legenda = "Permite alterar Romaneio já Integrado",
     .NovaLinha = "0"},
    {.Coluna = "PERMITE_ALTERAR_DADOS_SEGURO", .Aba = "Outros",
     .Legenda = "Permite Editar Dados do Seguro no Cadastro de Transportadora", .NovaLinha = "0",
     .Dica = "Este campo indica se o usuario tem permissão para editar dados do Seguro no cadastro da Transportadora"},
    {.Coluna = "ALTERA_BALANCAO", .NovaLinha = "0", .Controle = ControleDireito::SemControle},
    {.Coluna = "PERMITE_ESTORNAR_PRODUCAO", .NovaLinha = "0", .Controle = ControleDireito::SemControle},
    {.Coluna = "ESTORNAR_PRODUCAO_LEITOR", .NovaLinha = "0", .Controle = ControleDireito::SemControle},
    {.Coluna = "ESTORNAR_PRODUCAO_MANUAL", .NovaLinha = "0", .Controle = ControleDireito::SemControle},
    {.Coluna = "CTE_PERMITIR_LANCAR_DESCONTO", .NovaLinha = "0", .Controle = ControleDireito::SemControle},
};

// Writes go through text because the values are mixed: most rights hold digits such as "0" or "1",
// while APROVACAO_MODO and LIBERACAO_MODO hold letters. One helper can then write any column of
// the table.
void poe(DataSet &q, const char *coluna, const QString &valor)
{
    // Column names are plain ASCII, so QLatin1String is enough here. Captions and tab names carry
    // accents and need fromUtf8 instead.
    q.FieldByName(QLatin1String(coluna)).SetAsString(valor);
}

// Reads a numeric flag with null counted as 0, so a right that was never filled in behaves as one
// that is switched off. Use it for digit columns only; the mode columns hold letters such as "N"
// and are read as text.
int inteiro(DataSet &q, const char *coluna)
{
    const Field &f = q.FieldByName(QLatin1String(coluna));
    // The null test comes first so that the result for an empty column is fixed here and does not
    // depend on how the field converts null.
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

// Gives the whole table, including entries marked SemControle, which have no tab or caption. Code
// that builds controls from it has to look at Controle before using Aba or Legenda.
const std::vector<DireitoFuncionario> &DireitosFuncionario()
{
    // Returned by reference to an object that lives as long as the program, so callers may keep
    // pointers to its entries. The vector is filled during static initialization, so do not call
    // this from another file's static initializer.
    return Direitos;
}

// Derives the tab names from the table, each one once, in the order of first appearance. The order
// of the entries therefore decides the order of the tabs: "Vendas" comes first and "Outros" last,
// ten in all.
QStringList AbasDireitos()
{
    QStringList abas;
    // The last five entries, from ALTERA_BALANCAO on, set no Aba, and the null test stops them
    // from adding a nameless tab. The contains test drops repeats, so the entries of a tab need
    // not stand together: one placed further down still belongs to the tab already listed.
    for (const DireitoFuncionario &d : Direitos)
        if (d.Aba && !abas.contains(QString::fromUtf8(d.Aba)))
            abas << QString::fromUtf8(d.Aba);
    return abas;
}

// Finds the entry for a column name, ignoring case, so "peso_manual" and "PESO_MANUAL" give the
// same entry. The returned reference points into the table and stays valid for the life of the
// program. An unknown or empty name throws, so no caller has to test for a missing result.
const DireitoFuncionario &DireitoDaColuna(const QString &Coluna)
{
    // A linear search that stops at the first match. Column names must stay unique in the table,
    // otherwise a second entry with the same name could never be reached from here.
    for (const DireitoFuncionario &d : Direitos)
        if (Coluna.compare(QLatin1String(d.Coluna), Qt::CaseInsensitive) == 0)
            return d;
    // The message carries the name as it was passed in, which makes a misspelled column easy to
    // trace. A default entry returned here would hide the mistake and tie a control to the wrong
    // right.
    throw Exception(QStringLiteral("Direito desconhecido: %1").arg(Coluna));
}

// Gives a new employee row its starting rights. It overwrites whatever the columns hold, so it
// belongs on a row just inserted; on an existing one it would reset the rights already granted.
void AplicaDireitosNovaLinha(DataSet &Funcionario)
{
    // Runs over every entry, whatever its Controle, so columns without a control on the window
    // also get a value instead of staying null. Not all start at "0": MODO_ALTERACAO_COMISSAO gets
    // "2", PERMITE_REABRIR_PEDIDO "1", and MODO_EMISSAO_DOCUMENTO_EDOC "I", the same as its
    // Desmarcado value.
    for (const DireitoFuncionario &d : Direitos)
        poe(Funcionario, d.Coluna, QString::fromUtf8(d.NovaLinha));
}

// Brings dependent rights into line with the rights that govern them, changing the record in
// place. No block reads a column that another block writes, so their order is free; if a dependent
// right ever governs a third one, its block must come before that one's. On a row fresh from
// AplicaDireitosNovaLinha, with PagamentoOrcamento false, it writes back the same values. It only
// takes rights away and never switches a dependent one on, apart from the fallback for
// CANCELAR_ORDEM_COMPRA_GADO.
void LimpaDireitosDependentes(DataSet &Funcionario, bool PagamentoOrcamento)
{
    DataSet &q = Funcionario;
    // The reader and manual variants mean something only while reversing production is allowed at
    // all. With the main right at 0 or null both go to "0", so a later re-enabling starts with
    // neither chosen. All three columns are SemControle in the table.
    if (inteiro(q, "PERMITE_ESTORNAR_PRODUCAO") == 0) {
        poe(q, "ESTORNAR_PRODUCAO_LEITOR", QStringLiteral("0"));
        poe(q, "ESTORNAR_PRODUCAO_MANUAL", QStringLiteral("0"));
    }
    // Here the governing right is the one to change or delete the financial distribution. Without
    // it, the narrower right over titles already checked and approved is withdrawn too.
    if (inteiro(q, "PERMITE_EXCLUIR_DISTRIB_FIN") == 0)
        poe(q, "ALTERAR_DISTRIBUICAO", QStringLiteral("0"));
    // The box number is demanded only together with manual weighing. For example, PESO_MANUAL 0
    // with OBRIGA_NUMERO_CAIXA_RECEPCAO 1 ends as 0 and 0, while 1 and 1 is left alone.
    if (inteiro(q, "PESO_MANUAL") == 0)
        poe(q, "OBRIGA_NUMERO_CAIXA_RECEPCAO", QStringLiteral("0"));
    // This column holds a letter, so it is reset to "N", its new-row value, and not to "0".
    if (inteiro(q, "APROVACAO_PAGAMENTO") == 0)
        poe(q, "APROVACAO_MODO", QStringLiteral("N"));
    // The one rule driven by the argument and not by a column of the record. When the argument is
    // true nothing is written, so the mode already in APROVACAO_ORCAMENTO stands and the caller
    // must have put the wanted one there. APROVACAO_PAGAMENTO plays no part in this.
    if (!PagamentoOrcamento)
        poe(q, "APROVACAO_ORCAMENTO", QStringLiteral("N"));
    // The password request qualifies the right to change the lot when printing labels, so it is
    // dropped when that right is off.
    if (inteiro(q, "PERMITE_ALTERAR_LOTE_IMP_EQTA") == 0)
        poe(q, "SOLICITA_SENHA_ALTERA_LOTE", QStringLiteral("0"));
    // Only a null is replaced, and the value comes from CANCELAR_OC_GADO, a column outside the
    // table that the dataset must therefore also supply. With CANCELAR_OC_GADO at 1 the right
    // becomes "1"; with both columns null it becomes "0". An explicit 0 is kept, and a new row
    // already has "1" from its NovaLinha, so neither reaches the fallback.
    if (q.FieldByName(QStringLiteral("CANCELAR_ORDEM_COMPRA_GADO")).IsNull())
        poe(q, "CANCELAR_ORDEM_COMPRA_GADO", QString::number(inteiro(q, "CANCELAR_OC_GADO")));
    // Looks only at the column's own text: null, empty or all blanks becomes "N", and any other
    // mode is kept. Unlike APROVACAO_MODO, it is not reset by a governing right.
    if (q.FieldByName(QStringLiteral("LIBERACAO_MODO")).AsString().trimmed().isEmpty())
        poe(q, "LIBERACAO_MODO", QStringLiteral("N"));
}

// Turns the stored budget approval mode into a yes or no. It matches what LimpaDireitosDependentes
// writes: the "N" stored for a false PagamentoOrcamento reads back as false here.
bool PagamentoOrcamentoMarcado(const Variant &AprovacaoOrcamento)
{
    // Trimming makes a value padded with blanks, such as "N ", count as plain "N".
    const QString modo = AprovacaoOrcamento.toString().trimmed();
    // Any text other than "N" counts as marked, so a new mode letter needs no change here. The
    // comparison is case-sensitive: a lower-case "n" would count as marked.
    return !modo.isEmpty() && modo != QLatin1String("N");
}

// Chooses the captions for order approval by the company's line of business. Both lists have four
// items and begin with "Não", so a position exists in either list and the first one means no
// approval in both. Keep the lists the same length and the items in order when editing a caption.
QStringList ItensAprovacaoPedido(const QString &RamoAtividade)
{
    // Blanks and case are ignored, so " agri " matches as well. The wording here is by approval
    // step, first to third, instead of by department.
    if (RamoAtividade.trimmed().compare(QLatin1String("AGRI"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Não"), QStringLiteral("1º Aprovação"), QStringLiteral("2º Aprovação"),
                QStringLiteral("3º Aprovação")};
    // Also the answer for an empty or unknown line of business.
    return {QStringLiteral("Não"), QStringLiteral("Financeiro"), QStringLiteral("Comercial"), QStringLiteral("Ambas")};
}

// Builds the caption for the right PERMITE_ALTERAR_ROM_INTEGRADO, naming the routing program that
// the export layout stands for. For example, layout 1 gives "Permite alterar Romaneio já Integrado
// no Roteirizador", while null or 7 gives the text without an ending.
QString LegendaRomaneioIntegrado(const Variant &LayoutExportacao)
{
    // The same text as the Legenda of PERMITE_ALTERAR_ROM_INTEGRADO in the table. Change both
    // together, or the caption will differ depending on which of the two is shown.
    const QString base = QStringLiteral("Permite alterar Romaneio já Integrado");
    // Null is mapped to 0, which has no case of its own and so falls to the default. Each ending
    // begins with a blank because base has none at its end.
    switch (LayoutExportacao.isNull() ? 0 : LayoutExportacao.toInt()) {
    case 1:
        return base + QStringLiteral(" no Roteirizador");
    case 2:
        return base + QStringLiteral(" no Roteirizador Visilog");
    case 3:
        return base + QStringLiteral(" no Pathfind");
    // Covers null, 0 and layouts not listed above, so an unknown number still yields a usable
    // caption and not an error.
    default:
        return base;
    }
}
