#pragma once

// "Documentos" of the rural property window: the property's documents (PDF
// files stored in KAVRO_PEC.PROPRIEDADE_RURAL_DOCUMENTOS with a type and
// subtype of the livestock-compliance service), added and changed in
// "Documentos Propriedade Rural". A document sent to the service
// (ID_INTEGRACAO) is read-only and only marked deleted (EXCLUIDO 1); one
// never sent is deleted.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class TF_PropriedadeRuralDetalhe;

// "Documentos Propriedade Rural": one document, the current row of the page's list.
class TF_PropriedadeRuralDetalheDocumentos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_PropriedadeRuralDetalheDocumentos(QWidget *Owner = nullptr);

    Query *Q_Tipo;
    Query *Q_SubTipo;
    Panel *pnlDocumento;
    DBEdit *edtCodigo;
    DBEdit *edtDescricao;
    DBLookupComboBox *cbTipo;
    DBLookupComboBox *cbSubTipo;
    DBEdit *edtNumero;
    DBDateEdit *edtDataValidade;
    DBEdit *edtArquivo;
    SpeedButton *btnArquivo;

    void FormShow(QObject *Sender) override;
    // Attaches a PDF file to the document (a new one is stored first).
    void btnArquivoClick();
    // The type changed: the subtypes of the new type, the lowest chosen (0 when none).
    void TipoMudou();

private:
    void AbreSubtipos();
    Variant tipoAnterior_;
};

// The page: its list, grid and buttons, made by the property window.
class DocumentosPropriedade : public QObject
{
    Q_OBJECT
public:
    DocumentosPropriedade(TF_PropriedadeRuralDetalhe &Janela, Panel *Pagina);

    Query *Q_Documentos;
    DBGrid *grdDocumentos;
    SpeedButton *btnIncluirArquivo;
    SpeedButton *btnAlteraItem;
    SpeedButton *btnExcluirArquivo;
    TF_PropriedadeRuralDetalheDocumentos *Detalhe;

    // Opens the property's documents.
    void Abre();
    void btnIncluirArquivoClick();
    void btnAlteraItemClick();
    void btnExcluirArquivoClick();
    // A click on the file's name opens the stored file; on the service's link, the link.
    void CelulaClicada(DBGridColumn *Coluna);

private:
    bool ReleDocumento();
    TF_PropriedadeRuralDetalhe &janela_;
};
