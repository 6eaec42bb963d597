#pragma once

// "Fornecedor Ocorrência": one dated note about the supplier, edited over the
// supplier window's occurrence list. Once taken down ("Baixado", filled
// outside this window) its text can no longer be changed.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Fornecedor_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_Ocorrencia(QWidget *Owner = nullptr);

    DBEdit *dbdtNumero;
    DBEdit *dbdtUsuario;
    DBEdit *dbdtData;
    DBMemo *dbmHistorico;
    DBEdit *dbdtUsuarioLeitura;
    DBEdit *dbdtDataLeitura;

    void FormShow(QObject *Sender) override;
};
