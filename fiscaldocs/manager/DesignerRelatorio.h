#pragma once

#include "platform/report/ReportTemplate.h"
#include "platform/ui/Form.h"

#include <functional>

class CheckBox;
class Edit;
class QTreeWidget;
class Report;
class ReportBand;
class ReportItem;
class SpeedButton;

namespace U_eDoc {

// A layout file the clerk picks: read whole (false when the clerk cancels
// the choice), or written in one go (nothing when cancelled). A file that
// cannot be opened or written ends in the product's message with its name.
bool LeArquivoLayout(QByteArray &texto);
void GravaArquivoLayout(const QByteArray &texto);

// "Gerador de Relatórios": the layout editor of a stored template. It lists
// the report's bands and, below each, its items; the clerk picks one and
// changes its text (a label's caption, a field's column), position and size
// (millimetres) and font, then "&Aplicar". New labels and fields go into the
// chosen band, an item can be removed, the layout previewed (with the
// datasets it was given: no rows while designing), saved (OnSalvar), read
// from or written to a file. It is no drawing canvas: the places are typed.
//
// Closing after a change asks "Deseja salvar as alterações?": Yes saves and
// closes, No closes without saving, Cancel keeps the editor open.
class TF_DesignerRelatorio : public Form
{
    Q_OBJECT
public:
    TF_DesignerRelatorio(QWidget *Owner, Report &relatorio, const ReportDatasets &datasets);

    // Writes the report's template where it is kept; raises on failure.
    std::function<void()> OnSalvar;

    bool Modificado() const { return modificado_; }
    // Selects band `banda` (its own line when `item` is -1, else its item).
    void Seleciona(int banda, int item = -1);
    // The selected band and item (item null when the band's line is chosen).
    ReportBand *BandaSelecionada() const;
    ReportItem *ItemSelecionado() const;

    void FormClose(QObject *Sender, CloseAction &Action) override;
    // The question on a changed layout; Action None keeps the editor open.
    void DesignerClose(CloseAction &Action);

    void B_AplicarClick(QObject *Sender);
    void B_NovoTextoClick(QObject *Sender);
    void B_NovoCampoClick(QObject *Sender);
    void B_ExcluirItemClick(QObject *Sender);
    void B_VisualizarClick(QObject *Sender);
    void B_SalvarClick(QObject *Sender);
    void B_AbrirArquivoClick(QObject *Sender);
    void B_SalvarArquivoClick(QObject *Sender);

    QTreeWidget *ArvoreRelatorio;
    Edit *edtTexto, *edtEsquerda, *edtTopo, *edtLargura, *edtAltura, *edtFonte, *edtTamanhoFonte;
    CheckBox *chkNegrito;
    SpeedButton *B_Aplicar, *B_NovoTexto, *B_NovoCampo, *B_ExcluirItem, *B_Visualizar, *B_Salvar, *B_AbrirArquivo,
        *B_SalvarArquivo, *B_Fechar;

private:
    void preencheArvore();
    // A new item made by `cria` in the chosen band, then chosen.
    void novoItem(const std::function<void(ReportBand &)> &cria);
    void mostraSelecao();
    void salva();

    Report &relatorio_;
    ReportDatasets datasets_;
    bool modificado_ = false;
};

} // namespace U_eDoc
