#pragma once

// "Contatos" and "Seções" of the customer window: two lists edited in their
// grids. "Adiciona" stores the customer first and appends a row; a blank
// row is not followed by another; a row is checked when it is posted (the
// contact's name, birthday and telephone, the section's section and price
// table of the company) and written at once when it is left. Every refusal
// is a silent stop: the row stays in editing.

#include "entities/core/U_Entidade2_Cliente.h"

class ContatosCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit ContatosCliente(TF_Entidade2_Cliente &Janela);

    // "Contatos".
    Query *qryContatoCliente;
    DBGrid *DBGrid16;
    SpeedButton *SpeedButton27; // Adiciona
    SpeedButton *SpeedButton28; // Modifica
    SpeedButton *SpeedButton29; // Exclui
    // "Seções".
    Query *Q_Secao;
    DBGrid *DBGrid17;
    SpeedButton *b_add_secao;
    SpeedButton *b_del_secao;

    void SpeedButton27Click(QObject *Sender);
    void SpeedButton28Click(QObject *Sender);
    void SpeedButton29Click(QObject *Sender);
    void b_add_secaoClick(QObject *Sender);
    void b_del_secaoClick(QObject *Sender);
    // Leaving a cell of the sections' grid (its column).
    void DBGrid17ColExit(DBGridColumn *Coluna);
    // F3 in the sections' grid: the section's or the price table's look-up.
    void DBGrid17F3();

    void Abre() override;
    void Habilita(bool Editavel) override;

private:
    void qryContatoClienteBeforeInsert();
    void qryContatoClienteBeforePost();
    void Q_SecaoBeforeInsert();
    void Q_SecaoBeforePost();
};
