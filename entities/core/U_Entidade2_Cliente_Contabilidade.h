#pragma once

// "Contabilidade" of the customer window: the customer's own ledger account,
// the automatic analytic account created under a summary account, the
// accounts by company (edited in their grid) and by outgoing order category
// (edited in TF_Entidade2ClienteContaCategoria). ContasCliente.h holds the
// checks.

#include "entities/core/ContasEmpresaPapel.h"
#include "entities/core/U_Entidade2_Cliente.h"

class TF_Entidade2ClienteContaCategoria;

class ContabilidadeCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit ContabilidadeCliente(TF_Entidade2_Cliente &Janela);

    // The customer's account.
    DBEdit *DBEdit2; // CONTA
    SpeedButton *b_conta_contabil;
    // "Criar Conta Analítica Automaticamente".
    Panel *PnlContaAnalitica;
    Edit *Edt_ContaSintetica;
    SpeedButton *SpB_ContaSintetica;
    Label *Lbl_ContaAnalitica;
    SpeedButton *SpB_ConfirmaContaAnalitica;
    // "Por Empresa": the role's account grid under the customer page's names.
    ContasEmpresaPapel *ContasEmpresa;
    Query *Q_ParametroConta;
    DBGrid *DBGrid15;
    SpeedButton *SpeedButton21; // Adiciona
    SpeedButton *SpeedButton22; // Excluir
    // "Por Categoria de Saída".
    Query *Q_CategoriaSaida;
    DBGrid *DBGrid18;
    SpeedButton *SpeedButton23; // Adiciona
    SpeedButton *SpeedButton19; // Modifica
    SpeedButton *Sb_ExcluiContaCategoria;
    TF_Entidade2ClienteContaCategoria *Editor;

    void b_conta_contabilClick(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void SpB_ContaSinteticaClick(QObject *Sender);
    void Edt_ContaSinteticaExit(QObject *Sender);
    void SpB_ConfirmaContaAnaliticaClick(QObject *Sender);
    void AtualizaPainelContaAnalitica();
    void AtualizaContaContabilCliente();

    void SpeedButton21Click(QObject *) { ContasEmpresa->AdicionaClick(); }
    void SpeedButton22Click(QObject *) { ContasEmpresa->ExcluiClick(); }
    // Leaving a cell of the company grid (its column) while the row is edited.
    void DBGrid15ColExit(DBGridColumn *Coluna) { ContasEmpresa->SaiDaColuna(Coluna); }
    // F3 in the company grid: the company's or the account's look-up.
    void DBGrid15F3() { ContasEmpresa->TeclaF3(); }

    void SpeedButton23Click(QObject *Sender);
    void SpeedButton19Click(QObject *Sender);
    void Sb_ExcluiContaCategoriaClick(QObject *Sender);

    void Abre() override;
    void Entra(TabSheet *Aba) override;
    void Habilita(bool Editavel) override;

private:
    double Empresa() const;
    void VerificaContasAnaliticasUsuario(double Empresa);
    void CategoriaSaidaBeforePost();
    void AtualizaBotoes();
};
