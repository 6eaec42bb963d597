#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

#include <memory>

class Query;

// "Conferência de NF-e" (Relatorio; RelatorioNFSe with the NFS-e title):
// the notes of IN-list 5 as the clerk checks them before printing their
// documents: the band text of the three labels ("Documento" "para"
// "Conferência", or "Documento" " " "Cancelado"), one block per note
// (number, series, situation, issue, recipient, total), its items and its
// instalments. Each note's items and instalments are read again as the
// note prints.
class TRelatorioConferenciaNFe : public TF_Relatorio_Default
{
public:
    explicit TRelatorioConferenciaNFe(const QString &titulo = QStringLiteral("Conferência de NF-e"));
    // The band text of the three labels.
    void Tarja(const QString &l75, const QString &l76, const QString &l77);
    ~TRelatorioConferenciaNFe() override;

    // Before printing: the company's logo, once.
    void RelatorioBeforePrint();
    // Before each note: its items; before its instalments: them.
    void ppDetailBand2BeforePrint();
    void ppGroupHeaderBand2BeforePrint();

    std::unique_ptr<Query> Q_DanfeConferencia, Q_DanfeConferenciaItem, Q_DanfeConferenciaFatura;
    ReportBand *ppTitleBand1, *ppDetailBand1, *ppDetailBand2, *ppGroupHeaderBand2;
    ReportLabel *ppLabel75, *ppLabel76, *ppLabel77;

private:
    std::unique_ptr<DataSetRowSource> notas_, itens_, faturas_;
};
