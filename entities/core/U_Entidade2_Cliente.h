#pragma once

// "Entidade Cliente": the customer role of the entity that the entity window
// holds (KAVRO_FIN.CLIENTE, one row per entity), opened by that window's
// "&Detalhe" into the global F_Entidade2_Cliente.
//
// The frame every customer tab stands on:
// - the customer row (qryCliente, cached updates, statements from
//   ClienteSQL::TabelaCliente), shown in edit from the start: an entity
//   without customer row gets a new row with its defaults;
// - the tabs (Aba(AbaCliente)), shown or hidden at show by the
//   configuration and the company's line of business, and the inner pages
//   of "Preferências" (PaginaPreferencias); a tab adds its controls to its
//   sheet and its datasets to the window;
// - the look-up fields (CampoPesquisa, one row of PesquisasCliente each);
// - the grid shortcuts of a list tab (AtalhosGrade);
// - the save GravaCliente, which every tab calls before it writes a child
//   row of a customer still being edited (the save-first rule): true once
//   the customer row is stored;
// - the close: "Deseja gravar os dados?" while the row is being edited, then
//   the owner and sales-agent requirement of the registration type.
//
// The window writes into the transaction the entity window keeps open and
// never commits: the entity window commits after the customer window closes.

#include "entities/core/PapeisEntidade.h"
#include "entities/core/PesquisasCliente.h"
#include "entities/core/RegrasCliente.h"

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <functional>
#include <map>

class Label;
class TF_Entidade2_Cliente;

// A tab's own part of the customer window: its controls, lists and handlers,
// made once with the window (each in its own source file, listed in
// PartesCliente.h). The window tells it when the customer row was shown,
// when it decided whether the user may change it, and when a tab is entered.
class ParteCliente : public QObject
{
    Q_OBJECT
public:
    explicit ParteCliente(TF_Entidade2_Cliente &Janela);
    // The customer row is shown: open the tab's lists.
    virtual void Abre() {}
    // Whether the window may be changed was decided (after its controls were set).
    virtual void Habilita(bool Editavel) { (void)Editavel; }
    // A tab or an inner page of "Preferências" was entered.
    virtual void Entra(TabSheet *Aba) { (void)Aba; }
    TF_Entidade2_Cliente &Janela() const { return janela; }

protected:
    TF_Entidade2_Cliente &janela;
    // The customer row's code (null while the customer is not stored yet).
    Variant CodigoCliente() const;
    // Opens a list of the customer's rows (its parameter CODIGO_CLIENTE).
    void AbreLista(Query *Lista) const;
    // The save-first rule before a child row is written: the customer is
    // stored first, and what the entity and customer windows stored is
    // committed, so a refused child row never takes their work with it.
    // False when the customer could not be stored (the tab stops).
    bool GravaAntesDoFilho() const;
    // The same for a list of the tab, opened again when the customer just got its code.
    bool GravaAntesDoFilho(Query *Lista) const;
    // Runs a record window's operation on a list of the tab: its errors are
    // shown (never lost) and what it left unsaved is dropped, so the list
    // shows the stored rows.
    void OperaFilho(Query *Lista, const std::function<void()> &Operacao) const;
    // Writes what the list has pending at once, in the entity window's
    // transaction behind a savepoint: a refused write is shown and the list's
    // change dropped (false).
    bool GravaLista(Query *Lista) const;
    // Deletes the list's current row and writes the deletion at once (GravaLista).
    bool ExcluiDaLista(Query *Lista) const;
    // The same after the question (Yes/No); false when nothing was deleted.
    bool ExcluiDaLista(Query *Lista, const QString &Pergunta) const;
};

class TF_Entidade2_Cliente : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente(QWidget *Owner = nullptr);

    // --- The contract of the tabs ----------------------------------------------------------
    // Stores the customer row at once (with its role link on the first save);
    // true when it is stored. A refusal shows its message and leaves the row
    // in edit (false). A later step that fails (the taxpayer-registry query,
    // the billing postal code) is shown as a warning and the result stays true.
    bool GravaCliente();
    // The save-first rule of a tab about to write a child row: a customer row
    // being edited or inserted is stored first; true when the tab may go on.
    bool GravaAntesDoFilho() { return !Editando() || GravaCliente(); }
    // The billing postal-code check of the save.
    bool ValidaCEP(const QString &CEP);
    // The head-office CNPJ check of the save.
    bool ValidaCNPJMatriz();
    // Whether the user may change the sales region (or the row is new); sets the region's controls.
    bool VerificaAlteracaoRegiaoVenda();
    // Locks the situation of an entity that already holds the customer role with its row.
    void HabilitaSituacaoCliente(const Variant &IdEntidade);
    // The head-office CNPJ is editable only for a legal person.
    void PreparaDetalhe(QChar FormaJuridica, const QString &CNPJ);
    // Fills the receiving-hours combo with the hours in use.
    void P_HorarioRecebimento();
    // The shipping file layout is usable only while its e-mail box is checked.
    void HabilitaLayoutExpedicao();

    TabSheet *Aba(AbaCliente Aba) const;
    TabSheet *PaginaPreferencias(const QString &Nome) const;
    // A look-up field of the member as a row of the panel: the code edit, the
    // search button after it (F3 in the edit presses it) and the description.
    DBEdit *CampoPesquisa(Panel *Pai, const PesquisaCliente &Membro);
    DBEdit *EditPesquisa(const QString &Coluna) const;
    SpeedButton *BotaoPesquisa(const QString &Coluna) const;
    // The search of a member (its button's click) and its exit check.
    void PesquisaCampo(const PesquisaCliente &Membro);
    void SaiDoCampo(const PesquisaCliente &Membro);
    // The pop-up menu of a list tab's grid: "Adiciona" (Insert), "Modifica"
    // (Enter) and "Exclui" (Ctrl+Del) press the tab's buttons, as does a
    // double click "Modifica"; each does nothing while its button is
    // disabled (a double click unchecked when DuploCliqueConfere is false:
    // the button's handler refuses by itself).
    PopupMenu *AtalhosGrade(DBGrid *Grade, SpeedButton *Adiciona, SpeedButton *Modifica, SpeedButton *Exclui,
                            bool DuploCliqueConfere = true);
    // The window's controls are editable (entity active, record of this register).
    bool Editavel() const { return editavel_; }
    bool Editando() const;

    // May the point-of-sale export of the stored customer be turned off? Not
    // once it was integrated there (the box takes the focus, a warning says
    // so); otherwise its queued entries are cancelled at once and it may.
    bool PermiteDesabilitarECF();
    // The customer row read again from the database and put in edit (what
    // was not stored is dropped).
    void RecarregaCliente();

    // The customer's type imposes its standard price table (set when the row
    // is shown and when the type is left; the price-table page reads it).
    bool V_UtilizaTabelaPrecoPadrao = false;
    bool SolicitouAlteracaoCredito() const { return FSolicitouAlteracaoCredito; }
    QString GuardaValorCredito() const { return FGuardaValorCredito; }
    QString MASK_CPF;
    QString MASK_CNPJ;
    double old_percentual = 0;
    QString cidade;
    QString situacao;

    // --- Datasets ----------------------------------------------------------------------------
    Query *qryCliente;
    UpdateSQL upd_Cliente;
    Query *qryMatriz;
    Query *qryFilial;
    Query *Q_Bloqueio;
    Query *Q_ValidaPanel;
    Query *Q_ParametrosVenda;

    // --- Controls ----------------------------------------------------------------------------
    PageControl *PageControl1;
    PageControl *PgCtrl_Preferencias;
    Label *Label5;          // the document's caption (CNPJ, CPF ...)
    DBEdit *DBEdit5;        // CGC
    DBEdit *DBEdit6;        // INSCRICAO_ESTADUAL
    Label *lbInscMunicipal;
    DBEdit *DBEdit21;       // INSCRICAO_MUNICIPAL
    DBEdit *dbeCNPJMatriz;
    DBEdit *dbeRegiaoVenda;
    SpeedButton *sbPesquisaRegiao;
    SpeedButton *sbCadastroRegiao;
    DBEdit *DBESITUACAO;
    SpeedButton *sbPesquisaSituacao;
    SpeedButton *SpeedButton18;
    DBEdit *DBEdit19;       // delivery sector
    SpeedButton *b_Setor;
    SpeedButton *b_Cad_Setor;
    DBEdit *DBESEQUENCIAENTREGA;
    DBEdit *edtRota;
    SpeedButton *btnRota;
    DBEdit *DBEdit20;       // registration type
    SpeedButton *b_tipo_cadastro;
    DBEdit *DBEdit22;       // CODIGO_EAN
    DBEdit *dbeContato;
    DBEdit *dbeCargoContato;
    DBEdit *dbeSuframa;
    DBDateEdit *cxDBDateEdit1;
    DBCheckBox *DBCkbOrgaoPublico;
    DBCheckBox *DBCkbTaxaAdicional;
    DBCheckBox *DBCkbTelemarketing;
    DBCheckBox *DBCkbConsumidorFinal;
    DBEdit *DBETIPOTAB;
    SpeedButton *b_tipo_tabela;
    SpeedButton *b_cad_tipo_tabela;
    DBEdit *dbeTipoFaturamento;
    DBEdit *edtArquivoExportarFaturamento;
    DBEdit *DBE_LayoutEtiqueta;
    DBEdit *DBEditFormaAnaliseCredito;
    SpeedButton *b_formaAnaliseCredito;
    DBCheckBox *DBCHK_enviaemail;
    DBEdit *DBEdit_LayoutExpedicao;
    SpeedButton *btn_LayoutExpedicao;
    DBComboBox *cbHorarioRecebimento;
    DBCheckBox *cbExportarParaModuloPDV;
    Label *lbMatriz;        // the head office's name
    Label *lbCNPJMatriz;    // and its CNPJ
    DBGrid *dbgRede;
    DBGrid *dbgBloqueio;

    // --- Handlers ----------------------------------------------------------------------------
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void PageControl1Change(QObject *Sender);
    void b_cad_tipo_tabelaClick(QObject *Sender);

private:
    enum class ResultadoGravacao { NaoGravado, Gravado, GravadoComAviso };
    ResultadoGravacao GravaRegistro();
    void MontaDadosPessoais();
    void MontaPreferencias();
    void MontaRede();
    void MontaBloqueios();
    void qryClienteAfterOpen();
    void qryClienteAfterInsert();
    void qryClienteBeforePost();
    void dsClienteDataChange();
    void MostraAbas();
    void HabilitaJanela();
    void AplicaDocumento();
    void AbreRede();
    bool VerificaProprietarioAgente();
    void MostraRecusa(const RecusaCliente &Recusa);
    TEntidade CopiaEntidade();
    bool AceitaCepCobranca();
    Variant IdEntidade() const;
    double Empresa() const;

    std::map<AbaCliente, TabSheet *> abas_;
    friend class ParteCliente;
    std::vector<ParteCliente *> partes_;
    bool editavel_ = true;
    bool clienteGravado_ = false; // the row exists in the database (read at create or stored since)
    bool FSolicitouAlteracaoCredito = false;
    QString FGuardaValorCredito;
};

// The customer window in use (null when none).
extern TF_Entidade2_Cliente *F_Entidade2_Cliente;
