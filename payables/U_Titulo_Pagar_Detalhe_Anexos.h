#pragma once

// One attachment of the payable shown in the detail window: the file (chosen
// with the file button or F3; only its name is shown) and its description.
// It edits the current row of the detail window's attachment list; the
// detail window stores the chosen file's bytes when the row is posted. The
// detail window creates it once and releases it with itself.

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QWidget *Owner = nullptr);

    // Full path of the file chosen since the window was shown (empty: none).
    QString arquivoAnexado;
    DBEdit *edtArquivo;    // "Arquivo" (NOME_ARQUIVO), not typed
    SpeedButton *B_Anexo;  // the file button
    DBMemo *edmDescricao;  // "Descrição" (DESCRICAO, 250 characters)

    void FormShow(QObject *Sender) override;
    void B_AnexoClick(QObject *Sender);
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;

    // The window over a row of `Anexos` a return title already put in insert
    // or edit: "&Grava" only posts the row (no transaction).
    void MostraDevolucao(Query *Anexos);

private:
    bool devolucao_ = false;
};

extern TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos;

// The attachments of a purchase invoice and of the payables tied to it; a
// click on a file name opens it as a document.
class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *Owner = nullptr);

    // Parameter SEQUENCIAL_NOTA_ENTRADA.
    Query *Q_NotaEntradaAnexos;
    DBGrid *DBGrid1;

    // A click on a cell (0-based column): the file name's column opens the file.
    void DBGrid1CellClick(int Coluna);
};

extern TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;

// Opens a stored attachment; a file the desktop may not open (a launcher, a
// program) is reported and never run.
void AbreAnexoDaLinha(bool NotaEntrada, const Variant &Id, const QString &NomeArquivo);
