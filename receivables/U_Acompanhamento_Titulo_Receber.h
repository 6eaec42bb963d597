#pragma once

// "Acompanhamento de Cobrança": one collection comment of a receivable and
// the date of its next follow-up, over the detail window's comment lines
// (its Q_Comentario, which the detail window hands in with the record
// operations). The date is entered only while "Próximo Acompanhamento em"
// is ticked; unticking keeps a date already typed.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Acompanhamento_Titulo_Receber(QWidget *Owner = nullptr);

    DBMemo *DBRichEdit1;                    // "Comentários" (COMENTARIO)
    CheckBox *cbProximoAcompanhamento;      // "Próximo Acompanhamento em"
    DBDateEdit *DBEDATA_PROX_OCORRENCIA;    // DATA_PROX_OCORRENCIA

    void FormShow(QObject *Sender) override;
    void cbProximoAcompanhamentoClick(QObject *Sender);
};

extern TF_Acompanhamento_Titulo_Receber *F_Acompanhamento_Titulo_Receber;
