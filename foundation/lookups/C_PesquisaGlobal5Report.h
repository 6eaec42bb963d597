#pragma once

#include "foundation/lookups/C_PesquisaGlobal.h"

#include <optional>

// The settings of one use of the multi-select look-up; reset after every
// Open, so a caller fills them before each call.
struct TParametrosPesquisa {
    // The caller's SELECT; with multiple selection its first column is a
    // numeric SEL (0 or 1).
    QString Sql;
    // 1-based column to return, counted over the caller's columns after SEL.
    Variant ResultField = 1;
    Variant DefaultField = 2;
    Variant DefaultOperator = 3;
    // The activity column (1 active, 0 inactive); empty: ATIVO when the
    // statement mentions it.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The look-up of report parameters: the search of TF_PesquisaGlobal5, an
// active/inactive filter and, with multiple selection, a tick per row.
// Ticking never writes to the database: the rows are edited in the query's
// cache only.
class TF_PesquisaGlobal5Report_Class : public TF_PesquisaColunas
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report_Class(QWidget *Owner = nullptr);
    ~TF_PesquisaGlobal5Report_Class() override;

    TParametrosPesquisa parametrosPesquisa;
    int Tag = 0;

    SpeedButton *B_Localiza;
    Panel *pnlAtivo;
    CheckBox *chkAtivos;
    CheckBox *chkInativos;
    Panel *pnlMultiplasSelecao;
    SpeedButton *b_SelecionarTodos;
    SpeedButton *b_DesmarcarTodos;
    SpeedButton *b_InverterSelecao;

    // The chosen texts; none when cancelled or when the opening failed. With
    // multiple selection: every ticked row, or the one row when the result
    // has exactly one.
    std::optional<QStringList> Open();
    void MontaConsulta();
    void LimpaParametros();

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    virtual void B_LocalizaClick(QObject *Sender);
    void cxGrid1DBTableView1DblClick(QObject *Sender);
    void b_SelecionarTodosClick(QObject *Sender);
    void b_DesmarcarTodosClick(QObject *Sender);
    void b_InverterSelecaoClick(QObject *Sender);
    // Space on the grid ticks or clears the current row.
    void AlternaMarcaLinha();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void marca(Marca m);
    // The activity column as the server names it; empty when there is none.
    QString campoAtivo_;
};

extern TF_PesquisaGlobal5Report_Class *TF_PesquisaGlobal5Report;
