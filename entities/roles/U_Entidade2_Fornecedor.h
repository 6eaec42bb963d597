#pragma once

// "Fornecedor": the supplier role of the entity (its one row of
// KAVRO_MAT.FORNECEDOR): payment data (form, bank account, PIX key),
// purchasing, receiving of goods (sanitary inspection, receiving form and
// models), fiscal flags, performance indices, the ledger account and the
// purchase block with its history. Opened by the entity window's
// "&Detalhe" (role frame) or, read-only, by the purchase-approval window.

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

#include <functional>

class DBGrid;
class PageControl;
class TabSheet;

class TF_Entidade2_Fornecedor : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor(QWidget *Owner = nullptr);

    Query *qryFornecedor;
    Query *Q_HistoricoBloqueio;
    Query *Q_OrgaoSanitario;
    // The entity's bank accounts (cached; a posted row is stored at once).
    Query *Q_ContaCorrenteEntidade;
    // The accounts by company ("Contabilidade", "Por Empresa").
    class ContasEmpresaFornecedor *ContasEmpresa = nullptr;
    // The accounts by purchase-invoice category ("Por Categoria de Entrada").
    class ContasCategoriaFornecedor *ContasCategoria = nullptr;
    // "Criar Conta Analítica Automaticamente".
    class ContaAnaliticaFornecedor *ContaAnalitica = nullptr;
    // The families, groups and materials supplied ("Fornecimento").
    class FornecimentoFornecedor *Fornecimento = nullptr;
    // A supplied material is being changed (its material stays fixed).
    bool modifica = false;
    // Occurrences and warehouses of the supplier (cached; each record
    // window's save stores its row), read once at creation.
    Query *Q_Ocorrencia;
    Query *qryArmazem;
    // The CNPJ edit mask of the configuration (read at creation).
    QString MascaraCNPJ;

    SpeedButton *b_bloquear;
    PageControl *PageControl1;
    TabSheet *TabInformacoes;
    TabSheet *TabRecebimento;
    TabSheet *TabFiscal;
    TabSheet *TabIndices;
    TabSheet *TabContabilidade;
    TabSheet *TabHistoricoBloqueio;
    TabSheet *TabContasBancarias;
    TabSheet *TabFornecimento;
    TabSheet *TabOcorrencia;
    TabSheet *TabArmazem; // only for an agribusiness company ("AGRI")
    DBGrid *DBGrid_Ocorrencia;
    SpeedButton *SpeedButton1;           // "Adiciona"
    SpeedButton *b_modifica_ocorrencia; // "Modifica"
    SpeedButton *SpeedButton5;           // "Exclui"
    DBGrid *DBGrid_Armazem;
    SpeedButton *btnAddArmazem, *btnModificaArmazem, *btnExcluiArmazem;
    DBGrid *DBGrid4;
    SpeedButton *SpeedButton4; // "&Adiciona"
    SpeedButton *SpeedButton6; // "&Modifica"
    SpeedButton *SpeedButton7; // "&Exclui"

    // "Informações"
    DBEdit *DBEdit_CgcMatriz;
    DBEdit *DBEdit_Vendedor;
    DBRadioGroup *rgFormaPagamento;
    DBEdit *DBEdit_Banco;
    SpeedButton *b_banco;
    DBEdit *DBEdit_Agencia;
    DBEdit *DBEdit_DigitoAgencia;
    DBEdit *DBEdit_Conta;
    DBEdit *DBEdit_DigitoConta;
    DBRadioGroup *rgTipoChave;
    DBMemo *DBMemo_ChavePix;
    DBEdit *DBEdit_LayoutOrdemCompra;
    SpeedButton *b_layoutOrdemCompra;
    DBEdit *DBEdit_TipoFornecedor;
    SpeedButton *b_tipoFornecedor;
    DBRadioGroup *rgFormaEnvioCotacao;
    Panel *pnlPessoaFisica;
    DBEdit *DBEdit_OrgaoEmissorRG;
    DBEdit *DBEdit_InscricaoINSS;
    Panel *gbSEFIP;
    DBEdit *DBEdit_CBO;
    DBRadioGroup *rgSituacao;
    DBRadioGroup *rgTipoConta;
    DBCheckBox *cbPrazoFixo;
    DBRadioGroup *rgTipoFornecedor;
    // "Recebimento"
    DBLookupComboBox *cbOrgaoSanitario;
    DBEdit *DBEdit_SIF;
    DBComboBox *cbFormaRecepcao;
    DBEdit *DBEdit_ModeloArquivo;
    SpeedButton *b_modeloArquivo;
    DBEdit *DBEdit_ModeloEtiqueta;
    SpeedButton *b_modeloEtiqueta;
    // "Fiscal"
    DBCheckBox *cbRetencaoIVA;
    DBCheckBox *cbLiminarICMS;
    DBCheckBox *cbPrevidencia;
    // "Contabilidade"
    DBEdit *DBEdit_Conta_Contabil;
    DBEdit *DBEdit_Historico;
    DBGrid *DBGrid_HistoricoBloqueio;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    bool GravaDados() override;

    // The purchase block: the newest history row's type ('B' blocked).
    QString SituacaoBloqueio() const;
    void b_bloquearClick(QObject *Sender);

    // Before a child list's command: a supplier without a row gets one, a
    // row being edited is stored; false when that failed.
    bool GravaPrimeiro();

    // Leaving the PIX key (also the first step of "&Grava").
    void DBMemo_ChavePixExit(QObject *Sender);
    void rgTipoChaveClick(QObject *Sender);
    void rgTipoFornecedorClick(QObject *Sender);
    void cbFormaRecepcaoChange(QObject *Sender);
    void LimpaModelosRecepcao();
    void DBEdit_BancoExit(QObject *Sender);
    // The general account: only an active last-level supplier account
    // ("Conta não parametrizada, ou não existe no Quorvane"); its history.
    void dbeContaContabilExit(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
    // Supplier accounts the user may take (of every company for 0); tells
    // when there is none.
    void VerificaContasFornecedor(double Empresa);
    void DBEdit_LayoutOrdemCompraExit(QObject *Sender);
    void DBEdit_TipoFornecedorExit(QObject *Sender);
    void DBEdit_ModeloArquivoExit(QObject *Sender);
    void DBEdit_ModeloEtiquetaExit(QObject *Sender);
    void PageControl1Change(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);
    void AbreContasBancarias();
    void SpeedButton1Click(QObject *Sender);
    void b_modifica_ocorrenciaClick(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void btnAddArmazemClick(QObject *Sender);
    void btnModificaArmazemClick(QObject *Sender);
    void btnExcluiArmazemClick(QObject *Sender);

protected:
    void CopiaEntidade() override;

private:
    friend class FiltroChavePix;
    bool Editavel() const;
    int maxChave_ = 77;
    void qryFornecedorAfterInsert();
    void Q_ContaCorrenteEntidadeAfterInsert();
    void Q_ContaCorrenteEntidadeBeforePost();
    // Runs a command of a child list in a record window made for it: the
    // store-first rule first (a failure stops the command before the window
    // exists), the window released also on errors.
    template <class Janela>
    void ComandoLista(const std::function<void(Janela *)> &Comando);
    void Q_OcorrenciaAfterInsert();
    void qryArmazemAfterInsert();
    void qryFornecedorBeforePost();
    void qryFornecedorAfterOpen();
    void AtualizaBloqueio();
    void HabilitaSanitario();
    void HabilitaAgencia();
    // A look-up's chosen value written into the row, then the field's exit.
    void Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, int Padrao, const QString &Coluna,
                  void (TF_Entidade2_Fornecedor::*Saida)(QObject *), const QString &Titulo = {});
    // A refused check: its message, its page and field, then the silent abort.
    [[noreturn]] void Recusa(const QString &Mensagem, TabSheet *Pagina, QWidget *Campo);
};

extern TF_Entidade2_Fornecedor *F_Entidade2_Fornecedor;
