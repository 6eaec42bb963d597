#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <QStringList>

class Label;
class MatrixDocument;
class Memo;
class SpeedButton;
class ToolBarStrip;

// The preview of a matrix document: its pages as the form shows them, one at
// a time, in a fixed-width font. Nothing is sent to the printer.
//
//     VisualizaDocumentoMatricial(*printer.document(), "Certificado Sanitário");
class TF_VisualizaMatricial : public Form
{
    Q_OBJECT
public:
    TF_VisualizaMatricial(QWidget *Owner, const MatrixDocument &documento, const QString &titulo);

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_Anterior;
    SpeedButton *B_Proxima;
    SpeedButton *B_Fechar;
    Label *L_Pagina;
    Memo *M_Pagina;

    int PaginaAtual() const { return atual_; }
    int Paginas() const { return int(paginas_.size()); }
    // The text of a page (1-based), as shown.
    QString TextoPagina(int pagina) const;
    void MostraPagina(int pagina);

private:
    QList<QStringList> paginas_;
    int atual_ = 1;
};

// Shows the document's preview modally and releases it.
void VisualizaDocumentoMatricial(const MatrixDocument &documento, const QString &titulo);
