#pragma once

// The carrier window's lists of its electronic transport documents: cargo
// insurances ("Seguro"), CT-e series per company ("Configuração por
// Empresa"), MDF-e series per company (edited in their grid on the MDF-e
// page) and debt-clearance certificates ("CND", the shared certificate list).
//
// Insurances and CT-e series are edited in record windows whose save commits
// the open transaction (what is saved there stays even when the carrier is
// then left unsaved); deletes and the MDF-e series are written into the open
// transaction at once.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

#include <QObject>

class DBGrid;
class ListaCND;
class TF_Entidade2_Transportadora;

class TF_Entidade2_Transportadora_Seguro : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Transportadora_Seguro(QWidget *Owner = nullptr);
    DBEdit *edtSeguradora;
    DBEdit *edtApolice;
    DBDateEdit *edtDataContrato;
    DBDateEdit *edtDataValidade;
    void FormShow(QObject *Sender) override;
    // The insurer's name from its code; an unknown code is cleared and refused.
    void edtSeguradoraExit();
};

class TF_Entidade2_Transportadora_Serie : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_Entidade2_Transportadora_Serie(TF_Entidade2_Transportadora &Transportadora, QWidget *Owner = nullptr);
    DBEdit *edtEmpresa;
    DBEdit *edtSerie;
    DBEdit *edtSerieForaEstado;
    DBEdit *edtSerieMDFe;
    void FormShow(QObject *Sender) override;

private:
    TF_Entidade2_Transportadora &transportadora_;
};

class ListasTransportadora : public QObject
{
    Q_OBJECT
public:
    explicit ListasTransportadora(TF_Entidade2_Transportadora &Janela);
    ~ListasTransportadora() override;

    Query *qryTransportadora_Seguro;
    Query *qryTransportadora_Serie; // CT-e view
    Query *Q_SerieEmpresa;          // MDF-e view
    DBGrid *grdSeguro, *grdSerie, *grdSerieEmpresa;
    SpeedButton *btnIncluiSeguro, *btnAlteraSeguro, *btnExcluiSeguro;
    SpeedButton *btnIncluiSerie, *btnAlteraSerie, *btnExcluiSerie;
    SpeedButton *btnIncluiEmpresa, *btnExcluiEmpresa;
    TF_Entidade2_Transportadora_Seguro *F_Seguro;
    TF_Entidade2_Transportadora_Serie *F_Serie;
    ListaCND *CND;

    // The database user may change insurances (read at each opening).
    bool PermiteSeguro = false;

    void Abre();
    void HabilitaCTe(bool Habilita);
    void HabilitaMDFe(bool Habilita);
    QWidget *FocoSeriesMDFe() const;
    // Writes the MDF-e view's pending rows (added companies, typed series)
    // and reads the configuration view again (also when the focus leaves the
    // MDF-e grid).
    void AplicaSeriesMDFe();
    // Reads the MDF-e view again, its pending rows written first (also when
    // the focus leaves the configuration grid).
    void ReabreSeriesMDFe();
    // The MDF-e switch: the view opened (or read again) when ticked, its
    // pending rows written and the view closed when unticked.
    void AbreSeriesMDFe();
    void FechaSeriesMDFe();

    void btnIncluiSeguroClick();
    void btnAlteraSeguroClick();
    void btnExcluiSeguroClick();
    void btnIncluiSerieClick();
    void btnAlteraSerieClick();
    void btnExcluiSerieClick();
    void btnIncluiEmpresaClick();
    void btnExcluiEmpresaClick();

private:
    bool ChecaPermissao();
    bool AntesDoFilho();
    void Opera(Query *Q, const std::function<void()> &Operacao);
    void SeguroBeforePost(DataSet &q);
    static void Aplica(Query *Q);
    TF_Entidade2_Transportadora &janela_;
    std::unique_ptr<UpdateSQL> updSeguro_, updSerie_, updSerieEmpresa_;
};
