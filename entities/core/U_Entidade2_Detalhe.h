#pragma once

// "Entidade Detalhe": the one writer of an entity (KAVRO_VEN.ENTIDADE), its
// e-mail and phone rows. Every opener follows the same protocol, and the
// role windows reach the entity through the global instance:
//
//     F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(this);
//     F_Entidade2_Detalhe->PreparaDetalhe(idEntidade, false);   // 0, true: a new entity
//     F_Entidade2_Detalhe->situacao = "A";                      // "N" for a new one
//     F_Entidade2_Detalhe->ShowModal();
//     F_Entidade2_Detalhe->Free();
//
//     // in a role window, when it saves its role row:
//     TEntidade e;
//     F_Entidade2_Detalhe->PegaDadosEntidade(e);
//
// PreparaDetalhe starts a transaction on Data_Base; the window keeps it open
// while the entity is edited (the role windows, the phone and e-mail lists
// write inside it) and commits it when it saves with "Novo", when a role
// window was used, and at close. A failed commit rolls everything back and
// says so.

#include "entities/core/PapeisEntidade.h"
#include "entities/core/RegrasEntidade.h"

#include "foundation/ConsultaSefaz.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QSet>

#include <functional>
#include <optional>
#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;
class UsoJanelaCEP;

// The kinds of a taxpayer-registry query.
enum class TTipoConsulta { Cadastro, Consulta, Pesquisa, ConsultaParcial };

// The producer role's own save of a changed document: writes Novo into the
// producer row of the entity in the global entity window when that row still
// holds Antigo, and saves it. The producer window's unit registers it; while
// none is registered the entity's document change leaves the producer row
// alone.
using AtualizacaoDocumentoPecuarista = std::function<void(const QString &Antigo, const QString &Novo)>;
void RegistraAtualizacaoDocumentoPecuarista(AtualizacaoDocumentoPecuarista Atualizacao);

// The message of the taxpayer-registry buttons on an installation without the registry window.
inline const char *const SEFAZ_INDISPONIVEL = "A consulta de dados na SEFAZ não está disponível nesta instalação.";

class TF_Entidade2_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Detalhe(QWidget *Owner = nullptr);
    ~TF_Entidade2_Detalhe() override;

    // --- The contract of the role windows ------------------------------------------------
    void PreparaDetalhe(int IDEnt, bool Insere);
    void PegaDadosEntidade(TEntidade &Entidade) const;
    bool Verifica_Permissao_Manutencao_Agente();
    void ConsultarDadosSefaz(const QString &CNPJ, const QString &UF, double codigoEmpresa, double codigoCliente,
                             TTipoConsulta tipo);
    // Posts and writes the entity (with its copies into the role rows) inside
    // the window's transaction, after the postal-code check; false, with the
    // message shown, when the postal code is not found. Any other failure puts
    // the entity back into editing and goes on as an exception.
    bool AplicaEntidade();
    // Opens the type-id row with the nine role codes, or (the vehicle
    // register's contractor entry) with the contractor's code alone.
    void AbreParametroSetup(bool SomenteTerceiro);
    // Starts the window's transaction when none is open.
    void IniciaTransacao();
    // The postal code through the outside service (TF_CEP.Consulta: 0 found).
    int ConsultaCep(const QString &CEP);
    // Commits the open transaction; a failure rolls it back, says so and ends
    // the action (Abort). The message tells what was lost: everything, or,
    // when a detail window's own save committed part of the work since the
    // window began its transaction, only what came after that save (the
    // role named by Papel, when a role window was used).
    void ConfirmaTransacao(std::optional<PapelEntidade> Papel = std::nullopt);
    // A view ends here: what the window began is rolled back, never committed.
    void DesfazTransacao();
    // The roles the entity holds (a row in the role's table).
    QSet<PapelEntidade> PapeisDaEntidade() const;
    bool PossuiPapel(PapelEntidade Papel) const;
    Query *ConsultaPapel(PapelEntidade Papel) const;
    // The roles the login may register (PERMISSAO_CADASTRO or PERMISSAO_FULL).
    QSet<PapelEntidade> PapeisPermitidos() const { return permitidos_; }
    TConfigEntidade Config() const { return config_; }

    // Credit analysis: a read-only view of the entity, and the first credit request of a customer.
    bool FlagAnaliseCreditoDetalhes() const { return FFlagAnaliseCreditoDetalhes; }
    void SetFlagAnaliseCreditoDetalhes(bool v) { FFlagAnaliseCreditoDetalhes = v; }
    void InsereLimiteCredito(const DataSet &AQuery);
    void DetalhesAnaliseCredito();

    // Public fields.
    QString situacao;                    // "N" new entity, "A" existing
    // The entity is only shown (another module's consultation): nothing can be
    // changed, so its close asks nothing and requires nothing (a customer
    // without a billing e-mail can still be looked at and left).
    bool SomenteConsulta = false;
    double codigoFuncionarioVeiculo = 0;
    bool ativandoDaTelaVeiculos = false;
    bool cadastraEnderecoCliente = false;
    bool alterandoCliente = false;
    QString cidade;                      // city of the last postal code looked up
    QString endereco;                    // the address without dots and blanks

    // --- Datasets -------------------------------------------------------------------------------
    Query *qryEntidade;
    UpdateSQL usqlEntidade;
    Query *Q_ConfigKavro;
    Query *Q_Parametro_Setup;
    Query *Q_Proprietario;
    Query *qrySetupEntidade;
    Query *qryCliente;
    Query *qryRepresentante;
    Query *qryFornecedor;
    Query *qryTransportadora;
    Query *qryPecuarista;
    Query *qryAssessorPecuario;
    Query *qryFuncionario;
    Query *qry_Cooperado;
    Query *qryTerceiro;
    Query *Q_Email;
    UpdateSQL Upd_Email;
    Query *Q_TipoEmail;
    Query *Q_Telefones;
    UpdateSQL Upd_Telefones;

    // --- Controls -------------------------------------------------------------------------------
    PageControl *PageControl1;
    TabSheet *tsDados;
    TabSheet *tsEmail;
    TabSheet *tsTelefones;
    DBRadioGroup *dbrgFormaJuridica;
    DBEdit *dbeCodigo;
    QLabel *lbCPF_CNPJ;
    DBEdit *dbeCPF_CNPJ;
    SpeedButton *sbPesquisaCPF_CNPJ;
    Label *lbRG_IE;
    DBEdit *dbeRG_IE;
    Label *lbNumeroRG;
    DBEdit *dbeNumeroRG;
    DBEdit *dbeInscricaoMunicipal;
    QLabel *lbRazaoSocial;
    DBEdit *dbeRazaoSocial;
    DBEdit *dbeFantasia;
    DBEdit *dbeCEP;
    SpeedButton *sbPesquisaCEP;
    SpeedButton *sbCadastroCep;
    DBEdit *dbeEndereco;
    DBEdit *dbeNumero;
    QLabel *lbComplemento;
    DBEdit *dbeComplemento;
    DBEdit *dbeBairro;
    DBEdit *dbeCidade;
    DBEdit *dbeUF;
    DBEdit *DBEPais;
    SpeedButton *b_pais;
    DBEdit *dbeDescricaoPais;
    DBEdit *dbeEmail;
    QLabel *lbTelefone;
    DBEdit *dbeTelefone;
    Label *lbFAX;
    DBEdit *dbeFAX;
    Label *lbCelular;
    DBEdit *DBEdit1; // cell phone
    DBEdit *dbeContato;
    DBEdit *dbeCodigoAntigo;
    DBMemo *dbmObservacao;
    QGroupBox *gbDadosAdicionais;
    Panel *pnlEmpresa;
    SpeedButton *SpeedButton1; // "Obter dados na SEFAZ e atualizar"
    DBCheckBox *cbSimplesNacional;
    Panel *pnlNascimento;
    DBDateEdit *dbeDataNascimento;
    DBCheckBox *cbNaoContribuinte;
    DBCheckBox *cbParteRelacionada;
    DBCheckBox *cbDocumentoTemporario;
    Panel *pnlRegimeEspecial;
    DBCheckBox *cbRegimeEspecial;
    Label *lbInativa; // "ENTIDADE INATIVADA"
    Label *lbAguardeSefaz;
    QGroupBox *gbTiposEntidade;
    std::vector<std::pair<PapelEntidade, CheckBox *>> cbTipos;
    // The role to act on (rbCliente, rbFornecedor ...) and its two commands.
    std::vector<std::pair<PapelEntidade, QRadioButton *>> rbTipos;
    SpeedButton *bbEditTipoEntidade; // "&Detalhe"
    SpeedButton *bbDelTipoEntidade;  // "&Excluir"
    Query *qryLocalizaEnderecoClientes;
    SpeedButton *B_Historico;
    SpeedButton *B_Bloquear;
    DBGrid *grdEmail;
    SpeedButton *SpeedButton24; // "&Adiciona" e-mail
    SpeedButton *SpeedButton25; // "E&xclui" e-mail
    DBGrid *grdTelefones;
    SpeedButton *B_Adiciona;
    SpeedButton *B_Exclui;

    // --- Handlers ----------------------------------------------------------------------------
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    // The change history, shown modally (created with this window, freed with it).
    void B_HistoricoClick(QObject *Sender);
    void B_BloquearClick(QObject *Sender);
    void dbrgFormaJuridicaClick(QObject *Sender);
    void dbrgFormaJuridicaExit(QObject *Sender);
    void dbeCPF_CNPJExit(QObject *Sender);
    void dbeRG_IEExit(QObject *Sender);
    void dbeRazaoSocialExit(QObject *Sender);
    void dbeTelefoneExit(QObject *Sender);
    void dbeFAXExit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void dbeCEPExit(QObject *Sender);
    void sbPesquisaCEPClick(QObject *Sender);
    void sbCadastroCepClick(QObject *Sender);
    void b_paisClick(QObject *Sender);
    void DBEPaisExit(QObject *Sender);
    void sbPesquisaCPF_CNPJClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton24Click(QObject *Sender);
    void SpeedButton25Click(QObject *Sender);
    void B_AdicionaClick(QObject *Sender);
    // Role links: the radios (one handler for the nine), "&Detalhe", "&Excluir".
    void rbAssessorPecuarioClick(QObject *Sender);
    void bbEditTipoEntidadeClick(QObject *Sender);
    void bbDelTipoEntidadeClick(QObject *Sender);
    // The role whose radio is checked (none).
    std::optional<PapelEntidade> PapelMarcado() const;
    void MarcaPapel(PapelEntidade Papel);
    void B_ExcluiClick(QObject *Sender);
    // Typing in the registration edits ignores "," "-" "." and the decimal separator.
    void FormKeyPress(QObject *Sender, QChar &Key) override;

    // The document check of the entity row (may mark it temporary).
    bool ValidaCPF_CNPJ();
    // The phone rule on a text; refuses with its message and focus.
    void ValidaTelefone(int Modo, const QString &Texto, QChar Tipo);
    // The rule of a billing e-mail for a customer; refuses with its message.
    void VerificaEmailFaturamento();

private:
    // The role whose window the entity is being saved for ("&Detalhe"):
    // the post's checks count it as held.
    std::optional<PapelEntidade> papelSendoDado_;
    void MontaDados();
    void MontaEmail();
    void MontaTelefones();
    void LigaEventos();
    void AbreConsultasPapeis(bool Abre);
    void CarregaPermissoesTipos();
    void MarcaTiposEntidade();
    void HabilitaTiposEntidade();
    bool RecusaDetalhe(PapelEntidade Papel);
    void AbreJanelaPapel(PapelEntidade Papel);
    void AbreFuncionario();
    bool ConfirmaEnderecoCliente();
    void AplicaLayoutTipoPessoa();
    void HabilitaTelaAtiva(bool Ativa);
    void AtualizaGrava();
    void AplicaMascaras();
    void AntesDeGravar();
    void GravaEntidade();
    void CopiaParaPapeis();
    void PostaEmailPendente();
    void AplicaLista(Query *Lista);
    void VerificaDocumentoDuplicado();
    bool VerificaCEPCadastrado(const QString &CEP);
    void PreencheEnderecoDoServico();
    void Recusa(const TRecusa &r);
    QWidget *ControleDoCampo(const QString &Campo) const;
    bool Editando() const;
    QChar Tipo() const;
    QString Texto(const char *Coluna) const;
    Query *NovaConsulta(const QString &Nome, const QString &Sql);

    TConfigEntidade config_;
    QString MASK_CPF;
    QString MASK_CNPJ;
    QString cnpj;
    bool FFlagAnaliseCreditoDetalhes = false;
    QSet<PapelEntidade> permitidos_;
    std::unique_ptr<UsoJanelaCEP> cep_;
    std::unique_ptr<TF_SEFAZ> sefaz_;
    QString documentoAntesDaEdicao_;
    qint64 transacao_ = 0; // the server's id of the transaction the window began
};

// The server's id of the open transaction (0 outside one): two equal ids are
// one transaction, so a commit in between shows as a change.
qint64 IdTransacaoAtual();

// The entity window in use (null when none).
extern TF_Entidade2_Detalhe *F_Entidade2_Detalhe;
