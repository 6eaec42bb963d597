#pragma once

#include "banking/MovimentoRegras.h"
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QList>

class TF_Movimento_Bancario_Detalhe_Novo;

// "Movimento de Contas": the movements of one current account on one day with
// the account's balances of the day. Another window may create it hidden,
// open Q_VerificaPermissao, Q_Movimento_Bancario and Q_Saldo itself and show
// only the movement editor read-only (consulta).
class TF_Movimento_Bancario_Novo : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Movimento_Bancario_Novo(QWidget *Owner = nullptr);

    ComboBox *ComboEmpresa;
    Edit *Edit2; // the account number
    SpeedButton *B_PesquisaConta;
    Label *L_NomeConta, *L_CodigoBanco, *L_NomeBanco, *L_CodigoAgencia, *L_NomeAgencia;
    Edit *E_Data;
    CheckBox *CB_Demonstrativos;
    DBCurrencyEdit *DB_SaldoAnterior, *DB_Debito, *DB_Credito, *DB_SaldoAtual, *DB_SaldoSemCheque, *DB_SaldoBanco;
    SpeedButton *B_Transferencia;
    DBGrid *DBGrid1;

    Query *Q_VerificaPermissao;
    Query *Q_Movimento_Bancario;
    UpdateSQL Upd_Movimento_Bancario;
    Query *Q_Saldo;
    TF_Movimento_Bancario_Detalhe_Novo *F_Detalhe = nullptr;

    Variant seq_conta;
    Variant old_seq_conta;
    bool PesquisarConta = false;
    bool v_conta_duplicada = false;
    Variant indice_conta;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;

    Variant Empresa() const;
    PermissaoMovimento Permissao();
    // Leaving the account: resolves the typed number and refreshes for a new account.
    void Edit2Exit(QObject *Sender);
    void B_PesquisaContaClick(QObject *Sender);
    // Balance and movements of the account on the day.
    void b_executaClick(QObject *Sender);
    void AplicaBotoes();
    void B_TransferenciaClick(QObject *Sender);
    void ReabreSaldo();

private:
    void limpaConta(bool desabilitaTransferencia);
    void mostraConta(const Variant &chave);
    QList<Variant> empresas_;
    QString ultimaData_;
};

extern TF_Movimento_Bancario_Novo *F_Movimento_Bancario_Novo;

// "Detalhes Movimento de Contas": one movement of the list's query.
class TF_Movimento_Bancario_Detalhe_Novo : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Movimento_Bancario_Detalhe_Novo(QWidget *Owner = nullptr);

    // 1: only shows the movement (no field rule runs at show).
    int consulta = 0;
    int plano_contas_unificado = 0;
    QString CodigoHistorico;

    DBEdit *DBEdit4; // historic
    DBEdit *DBEdit1; // species
    DBEdit *DBEdit_Tipo;
    DBEdit *DBEdit_Documento;
    DBEdit *DBEdit3; // commitment or accounting account
    Label *L_Empenho;
    DBEdit *DBEdit6; // cost object
    DBEdit *DBEdit_Complemento;
    DBEdit *DBEdit_Nominal;
    DBCurrencyEdit *DBEdit_Valor;
    DBDateEdit *DBEdit_Vencimento;
    DBEdit *DBEdit_Cambio;
    // "Conta Contábil" (outside the unified chart): the ledger account of the
    // commitment and cost object.
    Panel *Panel_ContaContabil;
    Label *L_Conta, *L_DescricaoConta;
    // The commitment's account read by the last verifica_conta_contabil.
    ContaContabil Q_ContaContabil;

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void DBEdit4Exit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
    void DBEdit6Exit(QObject *Sender);
    // The look-up of a code edit (its button, or F3 while the button is
    // enabled): the chosen code goes into the movement and the exit runs.
    void Pesquisa(DBEdit *Campo);
    // Under the unified chart: the commitment's account for the list's
    // company, applied to the movement's cost object (filled and locked for
    // an account with exactly one, cleared and locked for one without cost
    // centre, open otherwise).
    ContaContabil verifica_conta_contabil(const QString &codigo_empenho);
    // The list's company (the movement's own without a list).
    Variant Empresa() const;

private:
    void habilita(QWidget *w, bool on);
    void reabreContaContabil();
    bool unificado() const { return plano_contas_unificado != 0; }
    // Whether the cost object may be changed by the opening's and the
    // historic's rules; the account can only lock it further.
    bool objetoLiberado_ = false;
};

extern TF_Movimento_Bancario_Detalhe_Novo *F_Movimento_Bancario_Detalhe_Novo;
