#pragma once

// "Preferências por Linha de Produto" and "Modelo Etiqueta" of the customer
// window's "Preferências": the customer's preferences per product line (the
// oldest production it accepts and the refused inspection (SIF) codes,
// edited in TF_Entidade2_ClienteLinha) and the label layouts printed for it,
// linked from a look-up of the active label layouts it has not yet.

#include "entities/core/U_Entidade2_Cliente.h"

class LinhasEtiquetasCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit LinhasEtiquetasCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Cliente_Linha;
    Query *Q_RestricaoSIFCliente;
    DBGrid *DBGrid_Linha;
    SpeedButton *B_Adiciona_linha;
    SpeedButton *b_modifica_linha;
    SpeedButton *B_Exclui_Linha;
    Query *Q_Modelo_Etiqueta;
    DBGrid *DBGrid_Etiqueta;
    SpeedButton *B_AdicionaEtiqueta;
    SpeedButton *B_ExcluiEtiqueta;

    void B_Adiciona_linhaClick(QObject *Sender);
    void b_modifica_linhaClick(QObject *Sender);
    void B_Exclui_LinhaClick(QObject *Sender);
    void B_AdicionaEtiquetaClick(QObject *Sender);
    void B_ExcluiEtiquetaClick(QObject *Sender);

    void Abre() override;

private:
    // The product-line editor made for one operation, its errors shown, the list reopened.
    void OperaLinha(bool Nova);
};
