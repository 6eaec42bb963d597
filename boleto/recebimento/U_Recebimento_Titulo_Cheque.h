#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"

class DBGrid;
class Edit;
class JanelaRecebimentoTitulo;
class Label;
class TF_Recebimento_Titulo_Cheque_Detalhe;

// "Detalhes Recebimento": the titles of a write-off of type "C" paid with
// cheques. The settlement window creates it with itself (as
// JanelaRecebimentoTitulo), sets operacao_cheque ("N" for a new receipt;
// anything else reviews: no adding or deleting, nothing recorded on OK),
// shows it modally and releases it. OK needs the totals equal to the cent,
// records one receipt per title linked to every cheque, commits and runs
// the write-off; Cancel rolls back and removes this run's cheques and title
// rows. Closes only through OK or Cancel.
class TF_Recebimento_Titulo_Cheque : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque(QWidget *Owner, JanelaRecebimentoTitulo *Liquidacao);

    QString operacao;
    QString operacao_cheque;

    Edit *Edit3;
    SpeedButton *b_conta;
    Label *L_NomeConta, *L_CodigoBanco, *L_NomeBanco, *L_CodigoAgencia, *L_NomeAgencia;
    DBGrid *DBGrid1;
    SpeedButton *b_modifica;
    SpeedButton *b_exclui;
    Query Q_Total{QStringLiteral("Data_Base")};
    Label *L_Total;
    DBGrid *DBGrid2;
    SpeedButton *SpeedButton1; // "Adiciona"
    SpeedButton *SpeedButton2; // "Modifica"
    SpeedButton *SpeedButton3; // "Exclui"
    Label *lbTotalCheque;
    TF_Recebimento_Titulo_Cheque_Detalhe *F_Cheque = nullptr;
    Form *F_Titulo = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void b_excluiClick(QObject *Sender);
    void b_contaClick(QObject *Sender);
    // The receiving account: existing, active, of the local company (or its
    // branches) when the configuration says so, and allowed for the
    // write-off type; else "Número de Conta Corrente Inválido !" (only when
    // the user left the field) and a silent Abort.
    void Edit3Exit(QObject *Sender);
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    void Valor_Total_Cheque();
    void Cancelar_Operacao();

private:
    void verificaConta(bool avisa);
    void garanteTransacao();
    void regraAdicionar();
    void reabreTotal();
    JanelaRecebimentoTitulo *liquidacao_;
    bool fechando_ = false;
};

extern TF_Recebimento_Titulo_Cheque *F_Recebimento_Titulo_Cheque;
