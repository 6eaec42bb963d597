#pragma once

// The detail window of the financial parameters: one row of the list's query
// (KAVRO_FIN.PARAMETROS) with the grids of its child registers.

#include "finparams/ParametroFinanceiroRegras.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class QRadioButton;
class TF_ParametroFinanceiroDetalheEmpenho;
class TF_ParametroFechamentoFreteComissao;
class TF_ParametroDuplicataFactoring;

// The form-only class: layout and components.
class TCF_ParametroFinanceiroDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_ParametroFinanceiroDetalhe(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Empresa;
    DBEdit *DBEdit_RazaoSocial;
    PageControl *PageControl1;
    TabSheet *TabSheet3;          // "Geral"
    TabSheet *TabCobranca;        // "Cobrança" (hidden tab)
    TabSheet *TabLiquidacao;      // "Liquidação Títulos"
    TabSheet *TabVencimentos;     // "Vencimentos"
    TabSheet *TabInstrucoes;      // "Instruções"
    TabSheet *TabFluxoCaixa;      // "Fluxo de Caixa"
    PageControl *PageControlGeral;
    PageControl *PageControlLiquidacao;
    PageControl *PageControlAcordos;

    // "Período de Consulta do Histórico"
    QRadioButton *RadioButton1; // "Desde"
    QRadioButton *RadioButton2; // "Anterior à"
    QRadioButton *RadioButton3; // "Até"
    QRadioButton *RadioButton4; // "Após"
    DBDateEdit *DBEdit_DataInicioHistorico;
    DBEdit *DBEdit_DiaInicioHistorico;
    DBDateEdit *DBEdit_DataFimHistorico;
    DBEdit *DBEdit_DiaFimHistorico;

    DBCheckBox *DBCheckBox56; // "Solicitar motivo de alteração do Limite de Crédito"
    DBEdit *DBEdit49;         // "Prazo de avaliação do crédito"
    DBEdit *detSeparadorReceber;
    DBEdit *detFormatoReceber;
    DBCheckBox *ckbAlterarVencimentoTituloPDV;
    DBEdit *DBEdit_InstrucaoVencimento;
    DBEdit *DBEdit_InstrucaoVctoOriginal;
    DBCheckBox *ckbObrigatorioAprovacaoTituloReceberManual;
    DBEdit *DBEdit_AutoTextoReprova;
    DBCheckBox *chkRetirada;
    DBEdit *DBEdit_InstrucaoRetirada;
    DBCheckBox *ckbUtilizaControleVencimentoDiasFixos;
    DBEdit *DBEdit_OcorrenciaDiasFixos;
    DBCheckBox *cbNessecitaAprovacaoWorkFlowPag;
    DBCheckBox *cbNessecitaAprovacaoWorkFlowRec;
    DBEdit *DBEdit_AutoTextoPagar;
    DBEdit *DBEdit_AutoTextoReceber;
    DBMemo *DBMemo_FiltroEspecie;
    SpeedButton *btnAdicionaEspecieFiltro, *btnLimpaEspecieFiltro;
    DBCheckBox *DBCheckBox_EspecieCobranca;
    DBCheckBox *DBCheckBox_JurosMora;
    Label *Label_Empenho;
    // The web service's password: typed to replace the stored one, never read back.
    Edit *edtSenhaWebService;

    // Child registers.
    Query *Q_Parametros_Empenho;
    DBGrid *DBGrid1;
    SpeedButton *SpeedButton15, *SpeedButton16, *SpeeButton17;
    Query *Q_DiaVectoFixo;
    DBGrid *gridDiasVectoFixo;
    SpeedButton *btnInserirDiaVencimento, *btnExcluirDiaVencimento;
    Query *Qr_UsuariosAutorizaVencimento;
    DBGrid *DBGrd_UsuariosAutorizaVencimento;
    SpeedButton *SpBInserirUsuarioVencimento, *btnExcluiUsuarioRecep;
    Query *Q_FechamentoFreteComissao;
    DBGrid *DBGrid_Fechamento;
    SpeedButton *b_addFreteCom, *b_modFreteCom, *b_excFreteCom;
    Query *Q_ExcecaoFechamento;
    DBGrid *DBGrid2;
    SpeedButton *btnAdicionarExcecao, *btnAlterarExcecao, *btnExcluirExcecao, *btnCopiar;
    Query *Q_DuplicataFactoring;
    DBGrid *DBGrid_Factoring;
    SpeedButton *btn_ExcecoesFactoring, *btn_alterarexcecoesFactoring, *btn_excluirFactoring;
    // Context menus of the child grids: the commitments use the base's
    // PopupMenu2 (Adiciona1, Modifica1, Exclui1).
    PopupMenu *PopupMenuDias;
    MenuItem *AdicionaDia, *ModificaDia, *ExcluiDia;
    PopupMenu *PopupMenuFechamento;
    MenuItem *Adiciona2, *Modifica2, *Exclui2;

};

class TF_ParametroFinanceiroDetalhe : public TCF_ParametroFinanceiroDetalhe
{
    Q_OBJECT
public:
    explicit TF_ParametroFinanceiroDetalhe(QWidget *Owner = nullptr);

    int plano_contas_unificado = 0;
    bool PesquisarConta = false;
    bool PesquisarContaAcPagar = false;

    TF_ParametroFinanceiroDetalheEmpenho *F_ParametroFinanceiroDetalheEmpenho = nullptr;
    TF_ParametroFechamentoFreteComissao *F_ParametroFechamentoFreteComissao = nullptr;
    TF_ParametroDuplicataFactoring *F_ParametroDuplicataFactoring = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void TabSheet3Show(QObject *Sender);
    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    void RadioButton3Click(QObject *Sender);
    void RadioButton4Click(QObject *Sender);
    void ckbAlterarVencimentoTituloPDVClick(QObject *Sender);
    void ckbObrigatorioAprovacaoTituloReceberManualClick(QObject *Sender);
    void DBCheckBox56Click(QObject *Sender);
    void chkRetiradaClick(QObject *Sender);
    void ckbUtilizaControleVencimentoDiasFixosPropertiesChange(QObject *Sender);

    void habilitaInstrucaoPDV(bool status);
    void habilitaControleVencimentoDiasFixos(bool status);
    void habilitaAutoTextoPagar(bool status);
    void habilitaAutoTextoReceber(bool status);
    bool existeAutoTexto(int processo, int autoTexto);

    // What the save rules need from this window.
    ContextoRegrasParametro ContextoRegras();
    // Shows a refusal, brings its page forward and focuses its field.
    void ExibeRecusa(const RecusaParametro &Recusa);

    // Child registers.
    void SpeedButton15Click(QObject *Sender);
    void SpeedButton16Click(QObject *Sender);
    void SpeeButton17Click(QObject *Sender);
    // Writes the days typed for a new company, with its row (inside the save).
    void GravaDiasPendentes();
    void btnInserirDiaVencimentoClick(QObject *Sender);
    void btnExcluirDiaVencimentoClick(QObject *Sender);
    void SpBInserirUsuarioVencimentoClick(QObject *Sender);
    void btnExcluiUsuarioRecepClick(QObject *Sender);
    // Adds an authorising user: at once for a stored row; for a row being
    // inserted, kept until the row itself is saved (same transaction).
    void AdicionaUsuarioAutoriza(const QString &Usuario);
    void b_addFreteComClick(QObject *Sender);
    void b_modFreteComClick(QObject *Sender);
    void b_excFreteComClick(QObject *Sender);
    // The menu of the general closing periods presses the matching button when it is enabled.
    void Adiciona2Click(QObject *Sender);
    void Modifica2Click(QObject *Sender);
    void Exclui2Click(QObject *Sender);
    void btnAdicionarExcecaoClick(QObject *Sender);
    void btnAlterarExcecaoClick(QObject *Sender);
    void btnExcluirExcecaoClick(QObject *Sender);
    void btnCopiarClick(QObject *Sender);
    void copiarExcecao(const Variant &IdEntidade);
    void btn_ExcecoesFactoringClick(QObject *Sender);
    void btn_alterarexcecoesFactoringClick(QObject *Sender);
    void btn_excluirFactoringClick(QObject *Sender);

    // The search button of a look-up field (nullptr when it has none).
    SpeedButton *BotaoPesquisa(DBEdit *Campo) const;
    // Leaving a look-up field: the description follows the code.
    void SaiDoCampo(DBEdit *Campo);
    void PesquisaCampo(DBEdit *Campo);
    // The current accounts of the commercial agreements, typed by number.
    void SaiDaContaCorrente(DBEdit *Campo, bool &Pesquisar);
    void PesquisaContaCorrente(DBEdit *Campo, bool &Pesquisar);

private:
    void ligaPesquisas();
    void abreFilhos();
    void reabreUsuarios();
    void reabreFactoring();
    // A child line refers to a stored row: a row being edited is saved first.
    void gravaLinhaAntes();
    void escolheHistorico(bool inicio, bool porData);
    void gravaComRecusa(const std::function<void()> &acao);
    QWidget *controleDaColuna(const QString &coluna) const;
};

extern TF_ParametroFinanceiroDetalhe *F_ParametroFinanceiroDetalhe;
