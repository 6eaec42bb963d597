#pragma once

// The customer row's own fields that no list or look-up of a tab carries,
// each on the tab it belongs to:
// - "Dados pessoais": the automatic block and its days, the daily late-payment
//   percentage;
// - "Preferências": payment species and exchange type, invoice splitting by
//   item count and by product line, the invoicing and expedition switches,
//   the label model and the production-date limit; its page "Frete": freight
//   charged on sales and the freight modality;
// - "Suframa": the tax switches (RICMS regime, PEPS, tax substitution, the
//   injunction on the PIS/COFINS base);
// - "Observações": the customer's notes.
// They are bound to the customer row like the window's other fields; the
// save's record rules check them (invoice split, freight modality) and the
// database's refusals of payment species and exchange type point to them.

#include "entities/core/U_Entidade2_Cliente.h"

#include <initializer_list>

struct CaixaCampo;

class CamposCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit CamposCliente(TF_Entidade2_Cliente &Janela);

    // "Dados pessoais"
    DBCheckBox *DBCkbBloqueioAutomatico;  // BLOQUEIO_AUTOMATICO
    DBEdit *DBEQuantidadeDiasBloqueio;    // QUANTIDADE_DIAS_BLOQUEIO
    DBEdit *DBEPercentualMoraDiaria;      // PERCENTUAL_MORA_DIARIA
    // "Preferências"
    DBEdit *DBEEspeciePagamento;          // ESPECIE_PAGAMENTO
    DBEdit *DBETipoTroca;                 // TIPO_TROCA
    DBCheckBox *DBCkbQuebraNotaItens;     // QUEBRA_NOTA_ITENS
    DBEdit *DBETotalItensQuebra;          // TOTAL_ITENS_QUEBRA
    DBCheckBox *DBCkbQuebraNotaLinha;     // QUEBRA_NOTA_LINHA
    DBCheckBox *DBCkbDescontoEspecial;    // PERMITIR_DESCONTO_ESPECIAL
    DBCheckBox *DBCkbExigePedidoCompraXML; // EXIGE_INF_PEDIDO_COMPRA_XML
    DBCheckBox *DBCkbExpedirVencido;      // PERMITE_EXPEDIR_PROD_VENCIDO
    DBCheckBox *DBCkbPesoPadraoDanfe;     // IMPRIMIR_PESO_PADRAO_DANFE
    DBCheckBox *DBCkbParametroExportacao; // UTILIZA_PARAMETRO_EXPORTACAO
    DBEdit *DBEModeloRotulo;              // SEQUENCIAL_MODELO_ROTULO
    DBEdit *DBELimiteDataProducao;        // LIMITE_DATA_PRODUCAO
    // page "Frete" of "Preferências"
    DBCheckBox *DBCkbCobrarFreteVenda;    // COBRAR_FRETE_VENDA
    DBComboBox *cbModalidadeFrete;        // CODIGO_MODALIDADE_FRETE
    // "Suframa"
    DBCheckBox *DBCkbRegimeRICMS;         // REGIME_RICMS_DECRETO_49113
    DBCheckBox *DBCkbIsentaPEPS;          // ISENTA_PEPS
    DBCheckBox *DBCkbIsentoST;            // ISENTO_SUBSTITUICAO_TRIBUTARIA
    DBCheckBox *DBCkbLiminarICMSBasePIS;  // LIMINAR_EXCLUIR_ICMS_BASE_PIS
    // "Observações"
    DBMemo *dbmObservacao;                // OBSERVACAO

private:
    // Check boxes of the part, one row of the panel each.
    void marca(Panel *Pai, std::initializer_list<CaixaCampo> Caixas);
};
