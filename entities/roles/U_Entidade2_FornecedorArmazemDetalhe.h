#pragma once

// "Armazém Detalhe": one storage site of the supplier, edited over the
// supplier window's warehouse list: address filled from the local postal
// codes, a registered unit of measure, capacity and notes. A warehouse always
// belongs to the window's supplier.

#include "foundation/forms/U_DetailGrid.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_FornecedorArmazemDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_FornecedorArmazemDetalhe(QWidget *Owner = nullptr);

    DBEdit *dbdtCODIGO_FORNECEDOR;
    SpeedButton *bFornecedor;
    DBEdit *dbdtNome;
    DBEdit *dbdtCEP;
    SpeedButton *bCEP;
    SpeedButton *bCadRegiao; // "Cadastrar Cep"
    DBEdit *dbdtEndereco;
    DBEdit *dbdtBairro;
    DBEdit *dbdtCidade;
    DBEdit *dbdtEstado;
    DBEdit *dbdtUnidade;
    SpeedButton *bUnidade;
    SpeedButton *bCadUnidade;

    void FormShow(QObject *Sender) override;
    // The supplier's name beside its code.
    void dbdtCODIGO_FORNECEDORExit();
    // The postal-code search: a chosen code is written and its exit runs.
    void bCEPClick();
    // Street, city and state of a registered postal code; cleared otherwise.
    void dbdtCEPExit();
    // The postal-code register; nothing is read back.
    void bCadRegiaoClick();
    void bUnidadeClick();
    // An unregistered unit of measure is emptied, without a message.
    void dbdtUnidadeExit();
    // The units-of-measure register; nothing is read back.
    void bCadUnidadeClick();

private:
    bool editando() const;
    // A look-up into the field: focus on it, the chosen value written (the
    // row put into edit), then the field's exit.
    void Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, int Padrao, pgStyle Estilo,
                  void (TF_Entidade2_FornecedorArmazemDetalhe::*Saida)());
};
