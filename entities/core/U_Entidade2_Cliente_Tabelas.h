#pragma once

// "Tabela Preço" and "Categoria Pedido" of the customer window's
// "Preferências": the price tables the customer buys with (the first one
// added is the default; a second default is refused; a customer whose type
// imposes its standard tables neither adds nor deletes here) and the order
// categories allowed for it (edited in TF_Entidade2_ClienteCateg, which
// refuses an inactive category).

#include "entities/core/U_Entidade2_Cliente.h"

class TabelasPrecoCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit TabelasPrecoCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_TabelaPreco;
    DBGrid *cxGridTabelaPreco;
    SpeedButton *btnAdicionaTabelaPreco;
    SpeedButton *btnExcluiTabelaPreco;
    Query *Q_Categoria_Pedido_Cliente;
    DBGrid *DBGrid14;
    SpeedButton *B_AdicionaCategoria;
    SpeedButton *B_ModificaCategoria;
    SpeedButton *B_ExcluiCategoria;

    void btnAdicionaTabelaPrecoClick(QObject *Sender);
    void btnExcluiTabelaPrecoClick(QObject *Sender);
    void B_AdicionaCategoriaClick(QObject *Sender);
    void B_ModificaCategoriaClick(QObject *Sender);
    void B_ExcluiCategoriaClick(QObject *Sender);

    void Abre() override;
    void Entra(TabSheet *Pagina) override;

private:
    void Q_TabelaPrecoBeforePost();
    void Q_Categoria_Pedido_ClienteBeforePost();
    // The type imposes its tables: the warning naming it (true).
    bool TabelasImpostas() const;
    // Runs an operation of a category window made for it and released after it.
    void OperaCategoria(const std::function<void(class TF_Entidade2_ClienteCateg &)> &Operacao);
};
