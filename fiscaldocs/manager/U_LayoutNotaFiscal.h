#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

class DBEdit;
class DBGrid;

namespace U_eDoc {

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
// (the report engine's template text). There is no report designer here:
// "A&brir Arquivo" loads a template file into the layout being edited and
// "&Salvar Arquivo" writes its stored template to a file.
class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_LayoutNotaFiscalDetalhe(QWidget *Owner = nullptr);

    void B_AbrirArquivoClick(QObject *Sender);
    void B_SalvarArquivoClick(QObject *Sender);

    DBEdit *DBEditCodigo;
    DBEdit *DBEditDescricao;
    SpeedButton *B_AbrirArquivo;
    SpeedButton *B_SalvarArquivo;

private:
    // Saves a pending edit of the row and refuses an empty description; the
    // layout's id.
    int layoutGravado();
};

// The template stored in the layout of that id (by its key: two layouts may
// share a description); a text that is not a template is refused with its
// reason and nothing is written.
void GravarModeloLayoutNotaFiscal(int idLayout, const QByteArray &modelo);
QByteArray ModeloLayoutNotaFiscal(int idLayout);

} // namespace U_eDoc

// The list's global instance while the host shows it.
extern U_eDoc::TF_LayoutNotaFiscal *F_LayoutNotaFiscal;
