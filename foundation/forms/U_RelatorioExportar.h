#pragma once

#include "foundation/forms/U_Global_Form.h"

class DataSet;
class Report;

// The export dialog of the print forms: format (spreadsheet or PDF) and path.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *Owner = nullptr);

    DataSet *Q_Registro = nullptr;
    Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // kept; the file export takes every field

    ComboBox *cxComboFormaExportar;
    Edit *caminho;
    SpeedButton *b_arquivo;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void b_arquivoClick(QObject *Sender);
    void B_LocalizaClick(QObject *Sender) override;
};

extern TF_RelatorioExportar *F_RelatorioExportar;
