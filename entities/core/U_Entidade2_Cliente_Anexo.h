#pragma once

// "Anexos": the files attached to the customer (KAVRO_FIN.ANEXO_CLIENTE, the
// content stored in the row), opened from the customer window's "&Anexar
// Arquivo". The record window "Detalhe Anexo" keeps the comment and attaches
// the file; a second file replaces the first; "&Abrir" opens a stored file
// as a document.

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/RegistroSQL.h"
#include "foundation/forms/U_EntryGrid.h"

namespace AnexoClienteSQL {
// The customer's attachments without their content (parameter CODIGO_CLIENTE).
extern const char *const Anexos;
const TabelaGravada &TabelaAnexo();
} // namespace AnexoClienteSQL

class TF_Entidade2_Cliente_Anexo : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Anexo(QWidget *Owner = nullptr);

    Query *Q_Anexo;
    UpdateSQL UPD_MainTable;
    DBGrid *DBGrid1;
    SpeedButton *B_Abrir; // "&Abrir"

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_AbrirClick(QObject *Sender);

private:
    void Opera(QObject *Sender);
};

class TF_Entidade2_Cliente_Anexo_Detalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Anexo_Detalhe(QWidget *Owner = nullptr);

    DBMemo *memObservacao;
    DBEdit *edtNomeAnexo;
    SpeedButton *btnAnexarArquivo; // "&Anexar Arquivo"

    void FormClose(QObject *Sender, CloseAction &Action) override;
    void btnAnexarArquivoClick(QObject *Sender);
};

extern TF_Entidade2_Cliente_Anexo *F_Entidade2_Cliente_Anexo;
