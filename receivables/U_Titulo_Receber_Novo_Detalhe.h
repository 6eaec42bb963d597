#pragma once

// The receivable detail window: the one-record editor of a title over the
// receivables list's dataset (Q_Titulo_Receber of TF_Titulo_Receber_Novo,
// its MainTable). The list creates it once and releases it with itself. This
// holds what the list, its posting rules and the windows that open a title
// through the list reach: the instalment button, the origin group, the
// company, local-company and issue-date editors, the instruction-delete
// button and the financial parameters of the title's company.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe(QWidget *Owner = nullptr);

    SpeedButton *b_parcela;              // "G&erar Parcelas"
    SpeedButton *b_del_instrucao;        // deletes the current instruction
    DBRadioGroup *AdrockDBRadioGroup1;   // origin (ORIGEM)
    DBEdit *DBEdit_Empresa;              // "Empresa" (CODIGO_EMPRESA)
    SpeedButton *b_Empresa;
    DBEdit *DBEdit_EmpresaLocal;         // "Local" (CODIGO_EMPRESA_LOCAL)
    Label *L_EmpresaLocal;               // the local company's name
    DBEdit *DBEdit_DataEmissao;          // "Emissão" (DATA_EMISSAO)
    DBEdit *DBEdit_ObjetoCusto;          // "Objeto de Custo" (CODIGO_OBJETO_CUSTO)
    // The financial parameters of the company shown (parameter CODIGO_EMPRESA).
    Query *Q_Parametro;

    // KAVRO.CONFIG_KAVRO.PLANO_CONTAS_UNIFICADO, read at creation.
    int plano_contas_unificado = 0;
    // Bank and account of the title as last saved.
    Variant old_banco, old_conta;

    // The origin items a title allows: Faturamento, Contrato, Adiantamento and
    // Conversão are never chosen here; an invoice-born title shown in this
    // window keeps its origin (Diversos, Previsões and Mensalidades off too).
    void HabilitaOpcoesOrigem(const QString &Origem, bool Mostrando);
    // Exit of the local-company editor: fills the local company's name.
    void EmpresaLocalExit();
    // Reopens Q_Parametro for the company of the record.
    void AbreParametros(const Variant &Empresa);
    // The collecting-account checks of the title being posted.
    void ValidaContaCorrente();
    // The company of a saved title stays when the data is replicated.
    void BloqueiaEmpresa();
    // The issue date of a title accepted within the allowed window is kept.
    void BloqueiaDataEmissao();
};

extern TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe;
