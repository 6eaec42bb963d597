#pragma once

// The small windows that add or change one child row of an employee (or
// contractor) row: a dependant ("Detalhes do Dependente"), a company the
// employee may work in ("Detalhes Empresa") and a subordinate
// ("Subordinado"). One family: each opens its own query for the employee
// code it is prepared with, saves into the transaction open on the
// connection (GravaDetalhe: nothing is committed here; the role window's
// next commit makes it permanent), refreshes its opener's list and asks
// "Deseja gravar os dados?" when closed with changes.
//
// The opener sets Entidade ("Funcionario" or "Terceiro"); the window
// refreshes the lists of the window registered under that name.

#include "foundation/RegistroSQL.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class DBGrid;
class Label;
class TabSheet;

// What a role window with employee child lists offers its detail windows.
class ListasDoFuncionario
{
public:
    virtual ~ListasDoFuncionario() = default;
    virtual void AtualizaGridDependente(int CSeq) = 0;
    virtual void AtualizaGridEmpresa(int CSeq) = 0;
    virtual void AtualizaGridSubordinados(int) {}
};

// The window holding the lists of "Funcionario" or "Terceiro" while it lives
// (nullptr removes it).
void RegistraListasFuncionario(const QString &Entidade, ListasDoFuncionario *Janela);
ListasDoFuncionario *ListasFuncionario(const QString &Entidade);

// The person's dependants on the sheet: the read-only grid of the list
// (code, name, CPF).
DBGrid *GradeDependentes(TabSheet *Aba, Query *Dependentes);
// The dependant window of the person's row, opened by the "Funcionario" or
// "Terceiro" window: a new dependant, or the dependant Dependente (not 0).
void MostraDependente(const QString &Entidade, int CodigoFuncionario, int Dependente);

// Creates a detail window, prepares it, shows it modally and releases it.
template <class Janela, class Prepara>
void MostraDetalheFuncionario(Prepara &&Preparo)
{
    auto *janela = Form::CreateForm<Janela>(nullptr);
    struct Libera {
        Janela *j;
        ~Libera() { j->Free(); }
    } libera{janela};
    Preparo(janela);
    janela->ShowModal();
}

class TF_Entidade2_Funcionario_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // "Funcionario" (the employee window) or "Terceiro" (the contractor window).
    QString Entidade = QStringLiteral("Funcionario");
    Query *Q_Detalhe = nullptr;

    // Saves the row into the open transaction and refreshes the opener's
    // list; true on success. A refused write leaves the row in edit state.
    bool GravaDetalhe();
    int CodigoFuncionario() const { return codigoFuncionario_; }

    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

protected:
    TF_Entidade2_Funcionario_Detalhe(QWidget *Owner, const QString &Nome, const QString &Titulo, const char *Sql,
                                     const TabelaGravada &Tabela);
    bool Editando() const;
    // Before the write: a key that each save takes from a sequence.
    virtual void AntesDeAplicar() {}
    // A refused write: the company and subordinate windows tell a duplicate
    // (or the database's message) and end silently; others let it go on.
    virtual void RecusaGravacao(const std::exception &) { throw; }
    // The opener's list, on the saved row's key.
    virtual void AtualizaDono(ListasDoFuncionario &Dono) = 0;
    // "&Novo": a new row for the kept employee code.
    virtual void NovoDetalhe() = 0;
    // Closing by "&Sair": the company and subordinate windows end as cancelled.
    virtual bool SairCancela() const { return true; }
    // Shows the database's message, or Duplicado when it names Restricao; ends silently.
    void RecusaDuplicado(const std::exception &Erro, const char *Restricao, const QString &Duplicado);

    int codigoFuncionario_ = 0;
};

class TF_Entidade2_Funcionario_Dependente : public TF_Entidade2_Funcionario_Detalhe
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Funcionario_Dependente(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Nome;
    DBRadioGroup *rgGrauParentesco;
    DBDateEdit *DBEdit_FrequenciaEscolar;
    DBDateEdit *DBEdit_UltimaVacinacao;

    // A new dependant of the employee (CSeq is not used).
    void PreparaDetalhe(int CFunc, int CSeq, bool Insere);
    // The dependant CDependente of the employee, in edit state with Edita.
    void PreparaDetalheAltera(int CFunc, int CDependente, int CSeq, bool Edita);
    // School attendance and vaccination dates are kept only for a child.
    void RegraParentesco();
    void FormShow(QObject *Sender) override;

protected:
    void AtualizaDono(ListasDoFuncionario &Dono) override;
    void NovoDetalhe() override;
    bool SairCancela() const override { return false; }

private:
    void abre(int CFunc, const Variant &CDependente);
};

class TF_Entidade2_Funcionario_Empresa : public TF_Entidade2_Funcionario_Detalhe
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Funcionario_Empresa(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Empresa;
    Label *lbRazaoSocial;

    void PreparaDetalhe(int CFunc, int CSeq, bool Insere);
    void DBEdit_EmpresaExit(QObject *Sender);

protected:
    void AntesDeAplicar() override;
    void RecusaGravacao(const std::exception &Erro) override;
    void AtualizaDono(ListasDoFuncionario &Dono) override;
    void NovoDetalhe() override;

private:
    int sequencia_ = 0;
};

class TF_Entidade2_Funcionario_Subordinado : public TF_Entidade2_Funcionario_Detalhe
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Funcionario_Subordinado(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Subordinado;
    Label *lbNomeSubordinado;

    void PreparaDetalhe(int CFunc, bool Insere);
    void DBEdit_SubordinadoExit(QObject *Sender);
    void FormShow(QObject *Sender) override;

protected:
    void AntesDeAplicar() override;
    void RecusaGravacao(const std::exception &Erro) override;
    void AtualizaDono(ListasDoFuncionario &Dono) override;
    void NovoDetalhe() override;
};
