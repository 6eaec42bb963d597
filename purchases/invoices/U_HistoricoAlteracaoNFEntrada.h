#pragma once

// "Histórico de alterações Efetuadas...": the recorded changes of one
// purchase invoice's fields, read-only. The caller sets the invoice and
// shows it modally.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

class TF_HistoricoAlteracaoNFEntrada : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_HistoricoAlteracaoNFEntrada(QWidget *Owner = nullptr);

    double SequencialNota() const { return FSequencialNota; }
    void SetSequencialNota(double Valor) { FSequencialNota = Valor; }

    Query *Q_Historico;
    DBGrid *DBGrid1;

    void FormShow(QObject *Sender) override;

private:
    double FSequencialNota = 0;
};
