#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/types/Currency.h"

#include <QStringList>

#include <memory>

class Database;
class Query;

// "Relação Cheques Emitidos": the titles each cheque paid (or the cheque
// itself when it paid none), grouped by supplier with a total per supplier
// and a final total. Letter paper, font size 8, no page footer.
class TF_Rel_Cheque_Emitido : public TF_Relatorio_Default
{
public:
    // `movimentos`: the keys of the cheques' bank movements.
    TF_Rel_Cheque_Emitido(Database &base, const QStringList &movimentos, const QString &nomeBanco);
    ~TF_Rel_Cheque_Emitido() override;

    Query *Q_Relatorio;
    ReportBand *ColumnHeaderBand1;
    ReportBand *GroupHeaderBand1;
    ReportBand *DetailBand1;
    ReportBand *GroupFooterBand1;
    ReportBand *SummaryBand1;

    // Shows the list in the preview window.
    static void Visualiza(Database &base, const QStringList &movimentos, const QString &nomeBanco);

private:
    std::unique_ptr<DataSetRowSource> linhas_;
    Currency totalGrupo_, totalGeral_;
};
