#pragma once

// "Funcionário": the employee role of an entity. One person (ID_ENTIDADE) has
// one KAVRO_RH.FUNCIONARIO row (TIPO 'PR') per company that employs it; the
// window shows the current one (no dismissal date) first. Besides the
// employment data it keeps the companies, subordinates and cost objects the
// employee works with, digital files, photo and signature, and the user
// rights the row lends to the database user named in USERNAME (tab
// "Permissões", shown to administrators only).
//
// Unlike the other role windows, every save of the row is committed at once
// (with whatever the entity window had written before), and a new
// transaction is opened for what follows.

#include "entities/roles/U_Entidade2_Funcionario_Detalhes.h"
#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

#include <QMap>

#include <functional>

class DBGrid;
class DBImage;
class PageControl;
class TabSheet;
class QGroupBox;

class TF_Entidade2_Funcionario : public TF_Entidade2_Papel, public ListasDoFuncionario
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Funcionario(QWidget *Owner = nullptr);
    ~TF_Entidade2_Funcionario() override;

    Query *Q_Funcionario;
    Query *Q_Empresas;
    Query *Q_Subordinados;
    Query *Q_ObjetoCusto;
    Query *Q_Arquivos;
    Query *Q_Dependentes;

    PageControl *PageControl1;
    TabSheet *TabGeral;
    TabSheet *TabDocumentos;
    TabSheet *TabEmpresas;
    TabSheet *TabSubordinados;
    TabSheet *TabObjetosCusto;
    TabSheet *TabPermissoes;
    TabSheet *TabFolhaPagamento;
    TabSheet *TabManutencao;

    // "Geral"
    DBEdit *DBEdit_Empresa;
    SpeedButton *B_Empresa;
    DBEdit *DBEdit_Codigo;
    DBEdit *DBEdit_RE;
    DBRadioGroup *DBRadioGroup_Situacao;
    DBEdit *DBEdit_UserName;
    SpeedButton *B_UserName;
    DBEdit *DBEdit_ObjetoCusto;
    SpeedButton *B_ObjetoCusto;
    DBEdit *DBEdit_Conta;
    SpeedButton *B_Conta;
    DBEdit *DBEdit_Funcao;
    SpeedButton *B_Funcao;
    DBEdit *DBEdit_Referencia;
    SpeedButton *B_ProximaReferencia;
    DBImage *DBImage_Assinatura;

    // "Documentos"
    DBEdit *DBEdit_OrgaoEmissor;
    DBDateEdit *DBEdit_DataEmissaoRG;
    DBEdit *DBEdit_UFEmissao;
    SpeedButton *B_UFEmissao;
    DBEdit *DBEdit_CNH;
    DBDateEdit *DBEdit_ValidadeCNH;
    DBEdit *DBEdit_Pis;
    DBEdit *DBEdit_Seguradora;
    SpeedButton *B_Seguradora;
    DBEdit *DBEdit_CodigoSeguro;
    DBDateEdit *DBEdit_VigenciaSeguro;
    DBImage *Image_Foto;

    // "Empresas Permitidas", "Subordinados", "Objetos de Custo"
    DBGrid *DBGrid_Empresas;
    SpeedButton *B_AdicionaEmpresa;
    SpeedButton *B_ExcluiEmpresa;
    DBGrid *DBGrid_Subordinados;
    SpeedButton *B_AdicionaSubordinado;
    SpeedButton *B_ExcluiSubordinado;
    DBGrid *DBGrid_ObjetoCusto;
    SpeedButton *B_SelecionarTodos;
    SpeedButton *B_DesmarcarTodos;
    SpeedButton *B_InverterSelecao;

    // "Permissões": one check box per right column of the table, and the
    // controls of their own.
    PageControl *PageControlPermissoes;
    QMap<QString, DBCheckBox *> Marcas;     // by column
    DBRadioGroup *rgAprovacaoPedido;        // "Financeiro", "Comercial", "Ambas"
    DBRadioGroup *rgAprovacaoPedidoAgri;    // "1º Aprovação" ...
    Label *lbAlterarComissao;
    DBRadioGroup *rgModoAlteracaoComissao;
    Label *lbModoAprovacao;
    DBRadioGroup *rgAprovacaoModo;
    Label *lbModoLiberacao;
    DBRadioGroup *rgLiberacaoModo;
    CheckBox *cbPagamentoOrcamento;
    Label *lbModoOrcamento;
    DBRadioGroup *rgAprovacaoOrcamento;
    QGroupBox *gbFormaEntrada;

    // "Folha Pagamento" > "Identificação"
    PageControl *PageControlFolha;
    TabSheet *TabIdentificacao;
    DBEdit *DBEdit_Fpas;
    SpeedButton *B_Fpas;

    // "Folha Pagamento" > "Admissão"
    TabSheet *TabAdmissao;
    DBDateEdit *DBEdit_DataAdmissao;
    DBComboBox *DBComboBox_PrimeiroPeriodo;
    DBEdit *DBEdit_DiasProrrogacao;
    DBCurrencyEdit *DBEdit_SalarioContratual;
    DBDateEdit *DBEdit_DataUltimoExame;

    // "Folha Pagamento" > "Dependentes"
    TabSheet *TabDependentes;
    DBGrid *DBGrid_Dependentes;
    SpeedButton *B_AdicionaDependente;
    SpeedButton *B_ModificaDependente;
    SpeedButton *B_ExcluiDependente;

    // "Folha Pagamento" > "Cálculo"
    TabSheet *TabCalculo;
    DBCheckBox *DBCheckBox_Insalubridade;
    Label *lbPercentualInsalubridade;
    DBCurrencyEdit *DBEdit_PercentualInsalubridade;

    // "Folha Pagamento" > "Demissão": the row's dismissal, every other
    // dismissal of the person, readmission
    TabSheet *TabDemissao;
    Query *Q_Demissoes;
    DBGrid *DBGrid_Demissoes;
    SpeedButton *B_ExibirDetalhes;
    SpeedButton *B_RetornarPrincipal;
    SpeedButton *B_Readmitir;

    // Panel "Copiar os dados do Funcionário" below the payroll sub-tabs
    Edit *Edit_FuncionarioOrigem;
    SpeedButton *B_FuncionarioOrigem;
    Label *lbNomeFuncionarioOrigem;
    SpeedButton *B_CopiarDados;

    // "Folha Pagamento" > "Arquivos Digitais"
    TabSheet *TabArquivos;
    DBGrid *DBGrid_Arquivos;
    SpeedButton *B_AdicionaArquivo;
    SpeedButton *B_ExcluiArquivo;

    // "Manutenção Industrial"
    DBCurrencyEdit *DBEdit_CustoHoraNormal;
    DBCurrencyEdit *DBEdit_CustoHoraExtra;
    DBCurrencyEdit *DBEdit_CustoHoraTerceiro;

    // Public operations of the employee window.
    void AbreQuery(double id_entidade, double codigo_re, double codigo_empresa);
    // The person's rows read without any row shown: the first change inserts one.
    void AbreSemLinha(double id_entidade);
    void AtualizaGridEmpresa(int CSeq) override;
    void AtualizaGridSubordinados(int CSeq) override;
    void AtualizaGridDependente(int CSeq) override;
    void AtualizaGridObjCusto(int CSeq);
    // The other dismissals of the person (the current row's own date excluded).
    void AtualizaGridDemissoes();
    void AtualizaParametros();
    void AtualizaComponente(bool ativa);
    void CarregaFoto();

    // Saves the row (checks, role link) and commits at once.
    bool GravaDados() override;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    void PageControl1Change(QObject *Sender);
    void DBEdit_EmpresaExit(QObject *Sender);
    void DBEdit_UserNameExit(QObject *Sender);
    void DBEdit_PisExit(QObject *Sender);
    void DBEdit_ObjetoCustoExit(QObject *Sender);
    void DBEdit_ContaExit(QObject *Sender);
    void DBEdit_FuncaoExit(QObject *Sender);
    void DBEdit_SeguradoraExit(QObject *Sender);
    void B_ProximaReferenciaClick(QObject *Sender);
    void Image_FotoDblClick(QObject *Sender);
    void DBImage_AssinaturaDblClick(QObject *Sender);
    // "&Adiciona" of a list: the row is stored first (a new one inserted),
    // then the detail window adds a row for this employee.
    void B_AdicionaEmpresaClick(QObject *Sender);
    void B_AdicionaSubordinadoClick(QObject *Sender);
    void B_AdicionaDependenteClick(QObject *Sender);
    void B_ModificaDependenteClick(QObject *Sender);
    void B_ExcluiDependenteClick(QObject *Sender);
    void B_ExcluiEmpresaClick(QObject *Sender);
    void B_ExcluiSubordinadoClick(QObject *Sender);
    // A click on the check column of a cost object allows or withdraws it.
    void MarcaObjetoCusto(int Linha);
    void B_SelecionarTodosClick(QObject *Sender);
    void B_DesmarcarTodosClick(QObject *Sender);
    void B_InverterSelecaoClick(QObject *Sender);
    void B_AdicionaArquivoClick(QObject *Sender);
    void B_ExcluiArquivoClick(QObject *Sender);
    // A click on a digital file opens it with the desktop.
    void AbreArquivoDigital();
    // Leaving the admission date or the first period recomputes the trial
    // contract (and fills an empty exam date); leaving the extension days
    // recomputes the extension alone.
    void DBEdit_DataAdmissaoExit(QObject *Sender);
    void DBComboBox_PrimeiroPeriodoExit(QObject *Sender);
    void DBEdit_DiasProrrogacaoExit(QObject *Sender);
    // The company's FPAS: taken by a row without one when the payroll tab is
    // entered; the edit is open only when the company lets rows personalise it.
    void TabFolhaPagamentoShow();
    void TabIdentificacaoShow();
    // "Exibir Detalhes": the listed dismissal record, read-only, until
    // "&Retornar ao funcionário principal" (or closing).
    void B_ExibirDetalhesClick(QObject *Sender);
    void B_RetornarPrincipalClick(QObject *Sender);
    // "Readmitir Funcionário": a new row of the person in the dismissed row's company.
    void B_ReadmitirClick(QObject *Sender);
    // The copy of another employee's payroll data onto this row (committed).
    void Edit_FuncionarioOrigemExit(QObject *Sender);
    void B_FuncionarioOrigemClick(QObject *Sender);
    void B_CopiarDadosClick(QObject *Sender);
    // A dismissal record of the person is being viewed (read-only).
    bool ExibindoDemissao() const;
    // The percentage shows only for a row with the unhealthiness allowance.
    void DBCheckBox_InsalubridadeClick(QObject *Sender);
    void cbPagamentoOrcamentoClick(QObject *Sender);

    // The session user may grant rights and link logins (KAVRO_ADMIN or KAVRO).
    bool Administrador() const { return administrador_; }

protected:
    void CopiaEntidade() override;
    bool AceitaAlteracoes() const override;

private:
    void Q_FuncionarioAfterInsert();
    void Q_FuncionarioBeforePost();
    void Q_FuncionarioAfterOpen();
    void MontaGeral();
    void MontaDocumentos();
    void MontaListas();
    void MontaPermissoes();
    void MontaFolha();
    void LigaRegras();
    // The rules between the right boxes (1 to 11); Clique: run by the user's click.
    bool Marcado(const char *Coluna) const;
    bool PodeAlterar() const;
    bool Habilitavel() const;
    void Define(const char *Coluna, const QString &Valor);
    void RegraModoAprovacao(bool Clique);
    void RegraModoLiberacao(bool Clique);
    void RegraModoOrcamento();
    void RegraComissao();
    void RegraDependente(const char *Mestre, const char *Dependente, bool Desmarca);
    void RegraFormaEntrada();
    void RegraPrecoVenda(bool Clique);
    void RegraCredito();
    // Enabling by the entity's state (show and every tab change).
    void HabilitaPorEntidade();
    void HabilitaExclusoes();
    // USERNAME is read-only unless the session user administers rights.
    void AplicaDireitoUsuario();
    void Recusa(const QString &Mensagem, QWidget *Foco, MsgDlgType Tipo = MsgDlgType::Information);
    void CalculaREDaEmpresa();
    void InsereSeVazio();
    void GravaSeEditando();
    void ConfirmaGravacao();
    bool Demitido() const;
    QString Pesquisa(const QString &Sql, int Resultado, int Padrao);
    SpeedButton *LigaPesquisa(DBEdit *Campo, const char *Nome, std::function<QString()> Sql, int Resultado, int Padrao,
                              void (TF_Entidade2_Funcionario::*Saida)(QObject *));
    int CodigoFuncionario() const;
    void IncluiObjetoCustoFuncionario(const Variant &Objeto);
    void ExcluiObjetoCustoFuncionario(const Variant &Objeto);
    void AbreArquivos();

    void TravaLogin(const QString &Login);
    void LiberaLogin() noexcept;

    bool administrador_ = false;
    QString loginTravado_;
    bool mostrando_ = false;
    // The admission date when its editor was entered (or the row was read):
    // only a new date fills an empty exam date.
    Variant admissaoAnterior_;
    void MontaIdentificacao();
    void MontaAdmissao();
    void MontaCalculo();
    void MontaDemissao();
    void MontaDependentes();
    void MontaCopia();
    void HabilitaDemissao();
    // A new row's registration number by CODIGO_RE_FUNCIONARIO: 'E' the
    // employee's code, 'R' the next of the company (of every row without
    // one), else the next of KAVRO_RH.SQ_CODIGO_RE.
    Variant NumeroRegistro(std::int64_t Codigo, const Variant &Empresa);
    // The company of the company list's current line while that list is
    // showing, else 0 (any company).
    double EmpresaDaListaDeEmpresas() const;
    bool exibindoDemissao_ = false;
    // The readmitted row's code, from the button to the write.
    std::int64_t readmitidoCodigo_ = 0;
    void MostraAdmissao();
};
