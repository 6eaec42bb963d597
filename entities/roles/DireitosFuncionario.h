#pragma once

// The user rights of an employee row (KAVRO_RH.FUNCIONARIO): windows all over
// the system read the row whose USERNAME is the session's database user and
// allow or refuse actions by these columns. The employee window grants them
// on its tab "Permissões"; the rules here need no window.

#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

class DataSet;

enum class ControleDireito {
    Marca,       // a check box of the sub-tab: Marcado allowed, Desmarcado not
    Proprio,     // a control of its own that the window lays out (radio groups, modes)
    SemControle  // written with the row, not shown
};

struct DireitoFuncionario {
    const char *Coluna;
    const char *Aba = nullptr;      // sub-tab of "Permissões"
    const char *Legenda = nullptr;  // the check box's caption, trailing blanks included
    const char *NovaLinha = "0";    // the value of a new employee row
    const char *Marcado = "1";
    const char *Desmarcado = "0";
    const char *Caixa = nullptr;    // the titled box around it, if any
    ControleDireito Controle = ControleDireito::Marca;
    const char *Dica = nullptr;
};

// Every right column, sub-tab by sub-tab in the window's order.
const std::vector<DireitoFuncionario> &DireitosFuncionario();
// The sub-tabs of "Permissões" in order ("Folha Pagamento" is hidden).
QStringList AbasDireitos();
// The right of a column (upper case); throws for an unknown column.
const DireitoFuncionario &DireitoDaColuna(const QString &Coluna);

// A new employee row: every right takes its new-row value.
void AplicaDireitosNovaLinha(DataSet &Funcionario);

// Before the row is posted, in this order: the reversal modes without the
// reversal right, the approved-distribution right without the distribution
// right, the typed box number without manual weighing, the payment-approval
// mode 'N' without the approval right, the budget mode 'N' when "Pagamento
// Orçamento" is not ticked, the label batch password without the batch right,
// and an empty cancel-cattle-orders right back to its stored value
// (CANCELAR_OC_GADO, null read as 0). LIBERACAO_MODO only goes from empty to 'N'.
void LimpaDireitosDependentes(DataSet &Funcionario, bool PagamentoOrcamento);

// "Pagamento Orçamento" is ticked for a budget mode other than 'N' or empty.
bool PagamentoOrcamentoMarcado(const Variant &AprovacaoOrcamento);

// The items of the order-approval group by the company's line of business:
// "AGRI" the agribusiness levels, any other the standard ones (same values 0 to 3).
QStringList ItensAprovacaoPedido(const QString &RamoAtividade);

// The caption of PERMITE_ALTERAR_ROM_INTEGRADO by the company's export layout
// (KAVRO_VEN.PARAMETROS.LAYOUT_EXPORTACAO_DADOS, null read as 0).
QString LegendaRomaneioIntegrado(const Variant &LayoutExportacao);
