#pragma once

// "Documentos Pecuarista": one row of the producer window's document list,
// opened with NovoRegistro / AlteraRegistro on that list. Its save posts
// (the list's checks run), applies and commits. "Arquivo" attaches a PDF to
// the row (the row is posted first, so a new document exists before its
// file is written).

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_EntidadePecuaristaDocumentos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_EntidadePecuaristaDocumentos(QWidget *Owner = nullptr);

    Query *Q_Tipos;
    Query *Q_Resultados;
    DBEdit *edtCodigo;
    DBEdit *edtDescricao;
    DBLookupComboBox *cbTipo;
    DBDateEdit *edtDataValidade;
    DBDateEdit *edtDataEmissao;
    DBLookupComboBox *cbResultado;
    DBEdit *edtNomeArquivo;
    SpeedButton *btnArquivo;

    void FormShow(QObject *Sender) override;
    void btnArquivoClick();
    // The file's bytes and base name into the current row.
    void AnexaArquivo(const QString &Caminho);
};
