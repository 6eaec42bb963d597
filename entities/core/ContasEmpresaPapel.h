#pragma once

// "Por Empresa" of a role's "Contabilidade" page (customer, supplier): one
// ledger account per company (KAVRO_FIS.PARAMETRO_<role>), edited in its
// grid, instead of the role's general account. Rows are added only by
// "Adiciona" and only while the role's row has no general account; a row
// left without company or account is dropped; the company needs a chart of
// accounts and the account must be the company's account of the role, of
// the last level, active. Each posted row or deletion is written at once
// into the entity window's transaction, behind a savepoint.

#include "entities/core/ContasPapel.h"

#include "platform/db/Variant.h"

#include <QObject>
#include <QString>

#include <functional>

class DBGrid;
class DBGridColumn;
class Form;
class Panel;
class Query;
class SpeedButton;

// What differs between the roles' grids: the role's chart, its parameters'
// table, and the names and texts of its page.
struct GradeContasDoPapel {
    const ContasPapel::PlanoPapel &Plano;
    const char *Tabela;        // KAVRO_FIS.PARAMETRO_CLIENTE
    const char *Chave;         // ID_PARAMETRO_CLIENTE
    const char *Sequencia;     // KAVRO_FIS.SQ_PARAMETRO_CLIENTE
    const char *ColunaDoPapel; // CODIGO_CLIENTE
    const char *NomeGrade;     // the grid's and the buttons' component names
    const char *NomeAdiciona;
    const char *NomeExclui;
    const char *LegendaExclui;  // "Exclui" / "Excluir"
    const char *PerguntaExclui; // the delete question
};

// What the grid asks of the role's window.
struct LigacoesContasEmpresa {
    // The role row's code (null while it is not stored).
    std::function<Variant()> Codigo;
    // The general account typed on the role's row.
    std::function<QString()> ContaGeral;
    // The role's row stored before the first row of the grid (false: stop).
    std::function<bool()> GravaPrimeiro;
    // Before the account's look-up, with the row's company (0: none); may be empty.
    std::function<void(double)> AntesDaPesquisaConta;
};

class ContasEmpresaPapel : public QObject
{
    Q_OBJECT
public:
    ContasEmpresaPapel(Form &Janela, Panel *Pai, const GradeContasDoPapel &Papel, LigacoesContasEmpresa Ligacoes);

    Query *Q_ParametroConta;
    DBGrid *Grade;
    SpeedButton *Adiciona;
    SpeedButton *Exclui;

    // Reads the role row's accounts.
    void Abre();
    // Refused while the role's row has a general account.
    void AdicionaClick();
    void ExcluiClick();
    // Leaving a column of the row being edited: an empty company or account
    // drops the row; a company needs a chart of accounts; the account must be
    // the company's account of the role, of the last level, active.
    void SaiDaColuna(DBGridColumn *Coluna);
    // F3: the company's or the account's look-up.
    void TeclaF3();

private:
    void BeforePost();
    void Grava(const char *Ponto);
    [[noreturn]] void Recusa(const QString &Mensagem, int Coluna = -1);
    const GradeContasDoPapel &papel_;
    LigacoesContasEmpresa ligacoes_;
    bool adicionando_ = false;
};
