#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/report/ReportTemplate.h"

#include <memory>
#include <vector>

class DBEdit;
class DBGrid;
class DataSetRowSource;
class Report;

namespace U_eDoc {

class TF_DesignerRelatorio;
class TF_LayoutNotaFiscalDetalhe;

// "Layout Nota Fiscal": the stored layouts on which notes print on
// pre-printed forms (KAVRO_FIS.LAYOUT_NOTA_FISCAL), by code and description;
// double-click changes. The search and print buttons of the base are hidden.
class TF_LayoutNotaFiscal : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_LayoutNotaFiscal(QWidget *Owner = nullptr);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void MainTableAfterInsert(DataSet &DataSet);

    Query *Q_Layouts;
    UpdateSQL UPD_MainTable;
    DBGrid *DBGrid1;
    TF_LayoutNotaFiscalDetalhe *Detalhe = nullptr;
};

// "Detalhes Layout Nota Fiscal": a layout's description, and its template
// (the report engine's template text). "A&brir Arquivo" saves the row and
// opens the layout editor (TF_DesignerRelatorio, "Gerador de Relatórios",
// which also reads and writes template files) on the stored template
// over the datasets a note layout prints from: the manager's note and item
// print queries and the IVA retention receipt (Q_Imprime_Comprovante_Retencao),
// by the names "RBpp_NotaFiscal", "RBpp_ItemNota" and
// "RBpp_Imprime_Comprovante_Retencao" (no rows while designing). The editor
// runs inside a database transaction (started when none is open), committed
// when it closes, saved or not; a save writes the template and commits at
// once.
class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_LayoutNotaFiscalDetalhe(QWidget *Owner = nullptr);
    ~TF_LayoutNotaFiscalDetalhe() override;

    void B_AbrirArquivoClick(QObject *Sender);

    // The editor on the layout `idLayout`: LoadReport, the editor shown
    // modally in its transaction, committed at its end.
    void DesignReport(int idLayout);
    // A fresh report and datasets, then the stored template (none: an
    // empty report).
    void LoadReport(int idLayout);
    void NewReport();
    void AtualizaQuerysReport();
    void DestroiFonteDados();

    DBEdit *DBEditCodigo;
    DBEdit *DBEditDescricao;
    SpeedButton *B_AbrirArquivo;
    Query *Q_NotaFiscal, *Q_ItemNota, *Q_Imprime_Comprovante_Retencao;
    std::unique_ptr<Report> CurrentReport;
    // The editor while it shows (tests drive it from the modal hook).
    TF_DesignerRelatorio *RB_Designer = nullptr;

private:
    // Saves a pending edit of the row and refuses an empty description; the
    // layout's id.
    int layoutGravado();
    std::vector<std::unique_ptr<DataSetRowSource>> fontes_;
    ReportDatasets datasets_;
};

// The template stored in the layout of that id (by its key: two layouts may
// share a description); a text that is not a template is refused with its
// reason and nothing is written.
void GravarModeloLayoutNotaFiscal(int idLayout, const QByteArray &modelo);
QByteArray ModeloLayoutNotaFiscal(int idLayout);

} // namespace U_eDoc

// The list's global instance while the host shows it.
extern U_eDoc::TF_LayoutNotaFiscal *F_LayoutNotaFiscal;
