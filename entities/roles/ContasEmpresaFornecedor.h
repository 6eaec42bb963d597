#pragma once

// The lists of the supplier's "Contabilidade" page.

#include "entities/core/ContasEmpresaPapel.h"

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

// "Por Empresa": the role's account grid (ContasEmpresaPapel) on
// KAVRO_FIS.PARAMETRO_FORNECEDOR, under the supplier page's names.
class ContasEmpresaFornecedor : public ContasEmpresaPapel
{
public:
    ContasEmpresaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai);

    DBGrid *const DBGrid3 = Grade;
    SpeedButton *const SpeedButton2 = Adiciona; // "Adiciona"
    SpeedButton *const SpeedButton3 = Exclui;   // "Exclui"

    void SpeedButton2Click() { AdicionaClick(); }
    void SpeedButton3Click() { ExcluiClick(); }
    void DBGrid3ColExit(DBGridColumn *Coluna) { SaiDaColuna(Coluna); }
    void DBGrid3F3() { TeclaF3(); }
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
