#pragma once

// The payable detail window: the one-record editor of a title over the
// payables list's dataset (Q_TituloPagar of TF_Titulo_Pagar, its MainTable).
// The list creates it once and releases it with itself. This holds what the
// list and its record rules reach: the editing mode, the instalment button,
// the origin choice, the company field, the cost lines and the totals.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe(QWidget *Owner = nullptr);

    // True when the title is opened for editing; false when an approved or
    // endorsed title of a company that forbids changing it is only consulted.
    bool AtivaOuDesativa = true;

    SpeedButton *b_parcela;      // "G&erar Parcelas"
    DBRadioGroup *RG_Origem;     // origin of the title (ORIGEM)
    DBEdit *DBEdit20;            // "Empresa" (CODIGO_EMPRESA)
    SpeedButton *b_Empresa;
    // The cost-apportionment lines of the title (parameter SEQUENCIAL_TITULO_PAGAR).
    Query *Q_Custo_Titulo_Pagar;
    // The advance compensation totals of the title (parameter CHAVE).
    Query *Q_Total;

    // Runs after each save that reached the database (the list keeps the key).
    std::function<void()> AposGravar;
    void Grava() override;

    // The title's cost lines, read again for the list's current title.
    void AbreCustos();
    // The title has cost-apportionment lines.
    bool PossuiCustos();
    // Regenerates the cost lines of a title that comes from a purchase
    // invoice (the apportionment's rules).
    void GeraCustoTituloPagar();

    // The origin options as the title allows: a conversion keeps its origin,
    // no other title may become one; payroll and advance are never chosen here.
    void HabilitaOpcoesOrigem(const QString &Origem);
    // The company of a saved title stays when the data is replicated.
    void BloqueiaEmpresa();
    // Brings the editor of a column forward, when this window has one that
    // can take the focus.
    void FocaCampo(const QString &Coluna);
    // Locks the editor of a column (read-only, button-face colour).
    void BloqueiaCampo(const QString &Coluna);
    // Shows the current title without entering editing.
    void MostraConsulta();

private:
    DataControl *editor(const QString &Coluna);
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
