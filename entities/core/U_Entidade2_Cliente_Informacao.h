#pragma once

// "Cliente Informações": one value of an information type that a supplier
// keeps about the customer, edited through the customer window's
// information list (no dataset of its own). Supplier and type are chosen
// only for a new row; a restricted type takes only its listed values.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Cliente_Informacao : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Informacao(QWidget *Owner = nullptr);

    DBEdit *DBEdit1;  // CODIGO_FORNECEDOR
    SpeedButton *sbFornecedor;
    DBEdit *DBEdit2;  // ID_TIPO_INFORMACAO
    SpeedButton *sbTipoInformacao;
    DBEdit *DBEdit3;  // VALOR
    SpeedButton *sbValor;

    void FormShow(QObject *Sender) override;
    void sbFornecedorClick(QObject *Sender);
    void sbTipoInformacaoClick(QObject *Sender);
    void sbValorClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
};

// The value check of a restricted information type: true when the type
// takes any value or the value is one of its values.
bool ValorInformacaoAceito(const Variant &TipoInformacao, const QString &Valor);
