#pragma once

#include "boleto/cheque/ListaCheques.h"
#include "foundation/forms/U_Global_Form.h"
#include "platform/db/Variant.h"

#include <functional>

#include <memory>

class DBCurrencyEdit;
class DBGrid;
class Edit;
class EscpMatrixPrinter;
class Query;
class SpinEdit;
class UpdateSQL;
class TF_Impressao_Cheque_Modifica_Ostrile;

// "Impressão dos Cheques": the company's outgoing cheques of an account
// (movements of species 'CHE' still numbered "-"), numbered from a range and
// printed at the positions of the account's bank on its continuous form,
// with their verso, copies, list of issued cheques and receipts.
//
// The print list is the window's own (ListaCheques): it starts with every
// unprinted cheque; the user adds, re-adds (reprints), renames the payee of
// and drops entries. Printing numbers the listed rows in the order shown and
// writes each number and payee to its movement once the printer took the
// faces; printed rows leave the list.
//
// The matrix printer is the window's own: the setting
// VALTRINO_IMPRESSORA_MATRICIAL names a CUPS queue taking raw jobs, else
// VALTRINO_IMPRESSORA_MATRICIAL_PASTA a folder; its set-up dialog may change it.
class TF_Impressao_Cheque_Ostrile : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Impressao_Cheque_Ostrile(QWidget *Owner = nullptr);
    ~TF_Impressao_Cheque_Ostrile() override;

    SpinEdit *AdrockSpinEdit1; // bank code
    SpeedButton *b_conta;
    Edit *Edit2;
    Edit *Edit1; // agency code
    SpeedButton *SpeedButton3;
    Edit *Edit3;
    Edit *AdrockSpinEdit2; // account number (kept as text: leading zeros count)
    SpeedButton *SpeedButton4;
    Edit *Edit4;
    SpeedButton *b_executa;
    SpinEdit *AdrockSpinEdit3; // first cheque number
    SpinEdit *AdrockSpinEdit4; // last cheque number
    DBGrid *DBGrid1;
    DBCurrencyEdit *DBEdit1; // total of the listed rows
    SpeedButton *b_adiciona;
    SpeedButton *b_modifica;
    SpeedButton *b_exclui;
    SpeedButton *B_Print;
    SpeedButton *b_verso;
    SpeedButton *SpeedButton1;
    SpeedButton *b_relacao;
    SpeedButton *SpeedButton2;
    SpeedButton *B_selecionar;

    Query *Q_Work_Cheque;
    Query *Q_Total;
    EscpMatrixPrinter *RDprint1;

    // The chosen account (0 when none) and the movements last numbered.
    int seq_conta = 0;
    QString clausula_in_movimento;

    ListaCheques &Lista() { return *lista_; }
    QString Agencia() const { return agencia_; }
    int CodigoBanco() const;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;

    void AdrockSpinEdit1Exit(QObject *Sender);
    void Edit1Exit(QObject *Sender);
    void AdrockSpinEdit2Exit(QObject *Sender);
    void b_contaClick(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void b_executaClick(QObject *Sender);
    void b_adicionaClick(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void b_excluiClick(QObject *Sender);
    void B_PrintClick(QObject *Sender);
    void b_versoClick(QObject *Sender);
    void Impressao_Verso();
    void SpeedButton1Click(QObject *Sender);
    void b_relacaoClick(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void B_selecionarClick(QObject *Sender);
    void DBGrid1DblClick(QObject *Sender);

private:
    // The account's listed rows again, the buttons and the total.
    void AbreLista();
    QList<SpeedButton *> BotoesDeAcao() const;
    // Checks the number range; the rows to print (ordered, then limited).
    QList<ChequeListado> ChequesDaFaixa();
    // The chosen account's next free number as "Inicial", "Final" open.
    void PropoeNumeros();
    // "Relação Cheques Emitidos" of the given cheques.
    void RelacaoCheques(const QList<ChequeListado> &cheques);
    // The shared look-up over `sql`: the chosen row's first column, null when cancelled.
    Variant Pesquisa(const char *sql, const std::function<void(Query &)> &parametros);

    std::unique_ptr<ListaCheques> lista_;
    std::unique_ptr<UpdateSQL> atualizaLista_;
    QString agencia_;
    TF_Impressao_Cheque_Modifica_Ostrile *F_Modifica = nullptr;
    int contaProposta_ = 0; // the account whose next number "Inicial" was given
};

extern TF_Impressao_Cheque_Ostrile *F_Impressao_Cheque_Ostrile;
