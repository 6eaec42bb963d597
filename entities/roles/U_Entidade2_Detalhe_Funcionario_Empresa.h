#pragma once

// The person's employee rows per company: one line per company in which the
// entity has employee rows (the newest code and registration number of each).
// With the payroll in use the entity window shows it before the employee
// window, which it opens for the line's company ("&Altera") or for a new
// company ("&Novo"); "&Exclui" deletes the line's newest employee row.

#include "foundation/forms/U_EntryGrid.h"

class TF_Entidade2_Detalhe_Funcionario_Empresa : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Detalhe_Funcionario_Empresa(QWidget *Owner = nullptr);
    ~TF_Entidade2_Detalhe_Funcionario_Empresa() override;

    Query *Q_Empresas;
    DBGrid *DBGrid1;

    // Opens the list of the entity's rows.
    void Abre(int IdEntidade);
    // The company of the current line (0 without lines).
    double EmpresaAtual() const;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;

private:
    int idEntidade_ = 0;
};

// The list while it exists (the employee window reopens it when it closes).
extern TF_Entidade2_Detalhe_Funcionario_Empresa *F_Entidade2_Detalhe_Funcionario_Empresa;

// The entity window's factory: the list on the entity, or nullptr when the
// entity has no employee row.
Form *CriaListaFuncionariosEmpresa(QWidget *Owner, int IdEntidade);
