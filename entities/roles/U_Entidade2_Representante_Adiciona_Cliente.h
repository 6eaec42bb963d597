#pragma once

// "Adiciona Cliente": links customers to the sales agent that the agent
// window (F_Entidade2_Representante) shows: every eligible customer of the
// agent's regions ("Todos"), of one of its regions or sectors, the customers
// of another agent that shares a region with it, or one customer. Eligible:
// in one of the agent's regions, not blocked, not linked to the agent yet
// (a removed link counts). The links are committed by the dialog.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Variant.h"

class Edit;
class Label;
class QRadioButton;
class SpeedButton;

class TF_Entidade2_Representante_Adiciona_Cliente : public TDetail_Form
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante_Adiciona_Cliente(QWidget *Owner = nullptr);

    QRadioButton *RadioButton1; // "Região de Venda"
    QRadioButton *RadioButton2; // "Setor de Entrega"
    QRadioButton *RadioButton3; // "Agente"
    QRadioButton *RadioButton4; // "Todos"
    QRadioButton *RadioButton5; // "Cliente"
    Edit *NumEdit1;
    Edit *NumEdit2;
    Edit *NumEdit3;
    Edit *NumEdit4;
    SpeedButton *SpeedButton1;
    SpeedButton *SpeedButton2;
    SpeedButton *SpeedButton3;
    SpeedButton *SpeedButton4;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;

    void FormShow(QObject *Sender) override;
    void AtivaCampos();
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void NumEdit2Exit(QObject *Sender);
    void NumEdit3Exit(QObject *Sender);
    void NumEdit4Exit(QObject *Sender);
    void B_OKClick(QObject *Sender) override;

private:
    // An option with an edit: its controls, its look-up and its messages.
    struct Opcao {
        QRadioButton *Radio;
        Edit *Campo;
        SpeedButton *Botao;
        Label *Nome;
        const char *Pesquisa;  // the look-up (%1 the agent's code)
        const char *Invalido;  // the exit check's refusal
        const char *Vazio;     // OK with the edit at 0
    };
    Opcao opcoes_[4];
    Variant agente() const;
    static qint64 numero(const Edit *e);
    void pesquisa(int Indice);
    void verifica(int Indice);
};

extern TF_Entidade2_Representante_Adiciona_Cliente *F_Entidade2_Representante_Adiciona_Cliente;
