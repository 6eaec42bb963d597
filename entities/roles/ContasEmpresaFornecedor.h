#pragma once

// The lists of the supplier's "Contabilidade" page.
//
// "Por Empresa": one ledger account
// per company (KAVRO_FIS.PARAMETRO_FORNECEDOR), edited in its grid, instead of
// the supplier's general account. Rows are added only by "Adiciona", a row
// left without company or account is dropped, and each posted row or
// deletion is written at once into the entity window's transaction.

#include "platform/db/Variant.h"

#include <QObject>

class DBGrid;
class Edit;
class Label;
class DBGridColumn;
class Panel;
class Query;
class SpeedButton;
class TF_Entidade2_Fornecedor;

class ContasEmpresaFornecedor : public QObject
{
    Q_OBJECT
public:
    ContasEmpresaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai);

    Query *Q_ParametroConta;
    DBGrid *DBGrid3;
    SpeedButton *SpeedButton2; // "Adiciona"
    SpeedButton *SpeedButton3; // "Exclui"

    void Abre();
    // Refused while the supplier has a general account.
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Leaving a column of the row being edited: an empty company or account
    // drops the row; a company needs a chart of accounts; the account must be
    // the company's supplier account of the last level, active.
    void DBGrid3ColExit(DBGridColumn *Coluna);
    // F3: the company's or the account's search.
    void DBGrid3F3();

private:
    void BeforePost();
    void Recusa(const QString &Mensagem, int Coluna = -1);
    bool adicionando_ = false;
    TF_Entidade2_Fornecedor &janela_;
};

// "Por Categoria de Entrada": accounts by purchase-invoice category, each
// edited in TF_Entidade2_Fornecedor_Conta_Categoria.
class ContasCategoriaFornecedor : public QObject
{
    Q_OBJECT
public:
    ContasCategoriaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai);

    Query *Q_ContaCategoria;
    DBGrid *DBGrid_ContaCategoria;
    SpeedButton *sbInsCtaCateg, *SpeedButton8, *sbDelCtaCateg; // Adiciona, Modifica, Exclui

    void Abre();
    void sbInsCtaCategClick();
    void SpeedButton8Click();
    void sbDelCtaCategClick();

private:
    void AbreJanela(const Variant &Sequencial, bool Insere);
    TF_Entidade2_Fornecedor &janela_;
};

// "Criar Conta Analítica Automaticamente": shown when the current company's
// accounting parameters create supplier accounts; a last-level account named
// after the supplier is created under the summary account chosen and linked
// to the supplier (KAVRO_FIS.PKG_PARAMETRO_FORNECEDOR), in the entity
// window's transaction. Off once the supplier has an account for the company.
class ContaAnaliticaFornecedor : public QObject
{
    Q_OBJECT
public:
    ContaAnaliticaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai);

    Panel *Grupo;
    Edit *Edt_ContaSintetica;
    SpeedButton *SpB_ContaSintetica;
    Label *Lbl_ContaSintetica;
    SpeedButton *SpB_ConfirmaContaAnalitica; // "Confirma"

    // Entering the page: the group shown or not, and prepared.
    void Entra();
    void PreparaContaAnalitica();
    // The summary account: registered, active, with children, of the
    // parametrised classification type.
    void Edt_ContaSinteticaExit();
    void SpB_ContaSinteticaClick();
    void SpB_ConfirmaContaAnaliticaClick();

private:
    void RecarregaContaFornecedor();
    TF_Entidade2_Fornecedor &janela_;
};
