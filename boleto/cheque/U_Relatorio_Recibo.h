#pragma once

#include "foundation/forms/C_Print_Form.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"

#include <QStringList>

#include <memory>

class Database;
class Query;
class TF_Impressao_Cheque_Ostrile;

// The payment receipts of chosen cheques, two to an A4 page: gross amount,
// surcharges, discounts and net amount, the amount in words, the titles paid
// and the payee's data above the signature line.
class TF_Recibo_Cheque : public Report
{
public:
    // `movimentos`: the chosen cheques' movements of account `conta`, whose
    // titles belong to company `empresa`.
    TF_Recibo_Cheque(Database &base, const QStringList &movimentos, int conta, int empresa);
    ~TF_Recibo_Cheque() override;

    Query *Q_Recibo;
    ReportBand *QRBand1;

    // Re-opens the query; the report prints nothing without rows.
    void F_Recibo_ChequeBeforePrint();
    // The computed texts of the current receipt.
    void QRBand1BeforePrint();

private:
    std::unique_ptr<DataSetRowSource> linhas_;
    QList<std::pair<ReportLabel *, std::function<QString()>>> calculados_;
};

// "Impressão de Recibos": previews or prints the receipts of the cheques
// selected in the cheque window's list.
class TF_Relatorio_Recibo : public TF_Print_Form
{
    Q_OBJECT
public:
    TF_Relatorio_Recibo(QWidget *Owner, TF_Impressao_Cheque_Ostrile *Cheques);

    void FormShow(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    // The movements of the rows selected in the cheque window's grid.
    QStringList MovimentosSelecionados() const;

private:
    // The print dialog: the printer's name; false when cancelled.
    bool PrintDialog1();
    TF_Impressao_Cheque_Ostrile *cheques_;
};
