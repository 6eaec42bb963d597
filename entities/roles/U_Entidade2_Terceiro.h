#pragma once

// "Terceiro": the contractor role of an entity, a person who works for a
// company without being its employee. A contractor is a row of the employee
// table with TIPO 'TR', so this window is a reduced twin of the employee
// window: the same row, statements (without the columns a contractor never
// writes), defaults, checks, look-ups, dependant and company-link windows.
// Of its own it keeps personal and commercial references, the person's
// pictures and shows the transport-block history of the entity.
//
// As in the employee window, every save of the row is committed at once.

#include "entities/roles/U_Entidade2_Funcionario_Detalhes.h"
#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

class DBGrid;
class DBImage;
class PageControl;
class TabSheet;
class TF_Entidade2_Funcionario_Referencias;

class TF_Entidade2_Terceiro : public TF_Entidade2_Papel, public ListasDoFuncionario
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Terceiro(QWidget *Owner = nullptr);
    ~TF_Entidade2_Terceiro() override;

    Query *qryFuncionario;
    Query *qryFuncDependente;
    Query *qryEmpresas;
    Query *qryReferencias;
    Query *qryHistorico;
    Query *Q_Fotos;

    PageControl *PageControl3;
    TabSheet *TabDadosPessoais;
    TabSheet *TabDocumentos;
    TabSheet *TabIdentificacao;
    TabSheet *TabDependentes;
    TabSheet *TabFotos;
    TabSheet *TabReferencias;
    TabSheet *TabHistoricoBloqueio;

    DBEdit *dbeEmpresa;
    SpeedButton *sbPesquisaEmpresa;
    DBEdit *DBEditReferencia;
    SpeedButton *SpeedButton2;          // the next free numeric reference
    DBCheckBox *DBCheckBox56;           // "Possui Deficiência"
    DBComboBox *cbTipoDeficiencia;
    DBEdit *DBEdit28;                   // PIS
    DBImage *imgFoto;                   // the row's photo (double click chooses it)
    DBImage *DBImage_Assinatura;

    DBGrid *DBGrid_Dependentes;
    SpeedButton *B_AdicionaDependente;
    SpeedButton *B_ModificaDependente;
    SpeedButton *B_ExcluiDependente;
    DBGrid *DBGrid_Fotos;
    DBImage *imgFotos;
    SpeedButton *B_AdicionaArquivo;
    SpeedButton *B_ExcluiArquivo;
    DBGrid *DBGrid3;                    // references
    SpeedButton *btnAdicionarReferencias;
    SpeedButton *btnAlterarReferencias;
    SpeedButton *btnExcluirReferencias;
    DBGrid *DBGrid_Historico;
    PopupMenu *PopupEmpresas;

    TF_Entidade2_Funcionario_Referencias *F_Referencias = nullptr;

    void AbreQuery(double id_entidade, double codigo_re, double codigo_empresa);
    void AtualizaParametros();
    void AtualizaGridEmpresa(int CSeq) override;
    void AtualizaGridDependente(int CSeq) override;
    void CarregaFoto();

    bool GravaDados() override;
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    void PageControl3Change(QObject *Sender);
    // The lowest numeric reference no row uses.
    void SpeedButton2Click(QObject *Sender);
    void DBEdit28Exit(QObject *Sender);
    void DBCheckBox56Click(QObject *Sender);
    void B_AdicionaDependenteClick(QObject *Sender);
    void B_ModificaDependenteClick(QObject *Sender);
    void B_ExcluiDependenteClick(QObject *Sender);
    void btnAdicionarReferenciasClick(QObject *Sender);
    void btnAlterarReferenciasClick(QObject *Sender);
    void btnExcluirReferenciasClick(QObject *Sender);
    void B_AdicionaArquivoClick(QObject *Sender);
    void B_ExcluiArquivoClick(QObject *Sender);
    void imgFotosDblClick(QObject *Sender);
    void sbAddEmpresaClick(QObject *Sender);
    void sbExcEmpresaClick(QObject *Sender);

    // The entity is a natural person registered as a vehicle owner with a
    // stored row in the employee table.
    bool ProprietarioVeiculo() const;

protected:
    void CopiaEntidade() override;
    bool AceitaAlteracoes() const override;

private:
    void MontaDadosPessoais();
    void MontaDocumentos();
    void MontaIdentificacao();
    void MontaListas();
    void qryFuncionarioAfterInsert();
    void qryFuncionarioBeforePost();
    void Recusa(const QString &Mensagem, QWidget *Foco, MsgDlgType Tipo = MsgDlgType::Information);
    void CopiaFpasDaEmpresa();
    void AbreFotos();
    int CodigoFuncionario() const;
    bool Demitido() const;
    void InsereSeVazio();
    void GravaSeEditando();
};
