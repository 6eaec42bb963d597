#pragma once

// The tabs of the customer window built in their own source files. Each maker
// adds its part (ParteCliente) to the window; the window calls them all once,
// when it is created.

class TF_Entidade2_Cliente;

// "Endereços": billing and main address, delivery places, maps.
void CriaEnderecosCliente(TF_Entidade2_Cliente &Janela);
// "Preferências": the collection species and collection instructions pages.
void CriaCobrancaCliente(TF_Entidade2_Cliente &Janela);
// "Ocorrências": the occurrence history with its attached files.
void CriaOcorrenciasCliente(TF_Entidade2_Cliente &Janela);
// "CND": the debt-clearance certificates.
void CriaCNDCliente(TF_Entidade2_Cliente &Janela);
// "&Anexar Arquivo" of "Dados pessoais": the attachments list.
void CriaAnexosCliente(TF_Entidade2_Cliente &Janela);
// "Agentes de Vendas": the agent links and their editor.
void CriaAgentesVendasCliente(TF_Entidade2_Cliente &Janela);
// The owners of "Dados pessoais", "Dependentes" and "Informações".
void CriaPessoasCliente(TF_Entidade2_Cliente &Janela);
// "Contabilidade": the customer's account, the automatic analytic account and
// the accounts by company and by order category.
void CriaContabilidadeCliente(TF_Entidade2_Cliente &Janela);
// "Família/Grupo" (a tab the window never shows): the family and group pairs.
void CriaFamiliaGrupoCliente(TF_Entidade2_Cliente &Janela);
// "Crédito" with the credit-limit panel of "Dados pessoais": requests and documents.
void CriaCreditoCliente(TF_Entidade2_Cliente &Janela);
// "Contatos" and "Seções": lists edited in their grids.
void CriaContatosCliente(TF_Entidade2_Cliente &Janela);
// "Tabela Preço" and "Categoria Pedido" of "Preferências".
void CriaTabelasPrecoCliente(TF_Entidade2_Cliente &Janela);
// "Informações Comerciais": type, size, service type and what they derive.
void CriaInformacoesComerciaisCliente(TF_Entidade2_Cliente &Janela);
// "Preferências por Linha de Produto" and "Modelo Etiqueta" of "Preferências".
void CriaLinhasEtiquetasCliente(TF_Entidade2_Cliente &Janela);
// "CNAE" of "Preferências" with the final-consumer flag.
void CriaCNAECliente(TF_Entidade2_Cliente &Janela);
// The switches of fixed due days, PIS/COFINS, ICMS ST and the PDV export.
void CriaOpcoesCliente(TF_Entidade2_Cliente &Janela);
// "Propriedades Rurais": the entity's rural properties and their window.
void CriaPropriedadesCliente(TF_Entidade2_Cliente &Janela);
// The row's own fields of "Dados pessoais", "Preferências" (and its page
// "Frete"), "Suframa" and "Observações".
void CriaCamposCliente(TF_Entidade2_Cliente &Janela);

inline void CriaPartesCliente(TF_Entidade2_Cliente &Janela)
{
    CriaEnderecosCliente(Janela);
    CriaCobrancaCliente(Janela);
    CriaOcorrenciasCliente(Janela);
    CriaCNDCliente(Janela);
    CriaAnexosCliente(Janela);
    CriaAgentesVendasCliente(Janela);
    CriaPessoasCliente(Janela);
    CriaContabilidadeCliente(Janela);
    CriaFamiliaGrupoCliente(Janela);
    CriaCreditoCliente(Janela);
    CriaContatosCliente(Janela);
    CriaTabelasPrecoCliente(Janela);
    CriaInformacoesComerciaisCliente(Janela);
    CriaLinhasEtiquetasCliente(Janela);
    CriaCNAECliente(Janela);
    CriaOpcoesCliente(Janela);
    CriaPropriedadesCliente(Janela);
    CriaCamposCliente(Janela);
}
