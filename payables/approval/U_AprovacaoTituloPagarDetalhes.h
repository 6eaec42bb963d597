#pragma once

// The small read-only windows the approval window opens on the focused item:
// the dates of a payable's approval steps, the cancelled endorsements and
// approvals of an item, and the origin titles of a converted payable.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

// "Detalhe": creation, endorsement and approval dates of a payable. The
// caller opens Q_Detalhe with SEQUENCIAL = the payable and shows it.
class TF_Detalhe_Aprovacao_Titulo_Pagar : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Detalhe_Aprovacao_Titulo_Pagar(QWidget *Owner = nullptr);

    Query *Q_Detalhe;
    Label *DBText1; // "Criação"
    Label *DBText2; // "Visto": the latest endorsement date (hint: every date)
    Label *DBText3; // "Aprovação": the latest approval date (hint: every date)

private:
    void Q_DetalheAfterOpen();
};

extern TF_Detalhe_Aprovacao_Titulo_Pagar *F_Detalhe_Aprovacao_Titulo_Pagar;

// "Histórico Cancelamento de Visto e Aprovação" of one item. The caller binds
// the key of the item's kind, 0 for the other three, and opens Q_Ocorrencia.
class TF_AprovacaoTituloPagarOcorrencia : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarOcorrencia(QWidget *Owner = nullptr);

    Query *Q_Ocorrencia;
    DBGrid *cxGrid1DBTableView1;

    // Binds the parameters for an item of kind `tipo` ('T', 'M', 'I', 'O').
    void VinculaItem(const QString &tipo, double chave);
};

// "Aprovação Financeiro - Títulos Origem": the origin titles of the
// conversions whose destination is the payable bound to Q_TItulos.
class TF_AprovacaoTituloPagarTitulosConvertido : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarTitulosConvertido(QWidget *Owner = nullptr);

    Query *Q_TItulos;
    DBGrid *cxGrid1DBTableView1;
    // "&Nota Fiscal": the purchase invoice of the origin title. The purchase
    // invoice windows are not part of these libraries yet, so it stays disabled.
    SpeedButton *B_NotaFiscal;
};
