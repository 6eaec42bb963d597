#pragma once

#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

// "Histórico de alterações Efetuadas...": the column-level audit rows of the
// entity and customer tables (KAVRO.PARAMETRO_LOG) for customer keys, by
// period and table. The entity window creates it with itself and frees it
// with itself, so the filter survives between showings.
class TF_Historico_Entidade : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Historico_Entidade(QWidget *Owner = nullptr);

    Query *MainTableHistorico;
    DBGrid *DBGrid1;
    ComboBox *cboTabela;
    Edit *dtAlteracaoInicial;
    Edit *dtAlteracaoFinal;
    SpeedButton *b_executa;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // Checks the two dates and lists the changes of the period and table.
    void b_executaClick(QObject *Sender);
    void dtAlteracaoFinalExit(QObject *Sender);
};

// The registry tables whose changes the history lists, in the order of the table filter.
const QStringList &TabelasHistoricoEntidade();
// The table filter's first item: every table.
inline const char *const TODAS_TABELAS = "<<TODAS>>";

extern TF_Historico_Entidade *F_Historico_Entidade;
