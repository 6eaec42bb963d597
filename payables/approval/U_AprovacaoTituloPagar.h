#pragma once

#include "foundation/forms/U_Global_Form.h"
#include "payables/approval/AprovacaoRegras.h"
#include "payables/approval/AprovacaoSQL.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QList>
#include <QTimer>

// The financial approval window ("Aprovação Financeiro"): the payables, bank
// movements, collection instructions and payable occurrences that wait for the
// current database user's endorsement or approval, or that were endorsed,
// approved or refused, with the actions on the selected rows (each confirmed
// by the user's password). The host opens it through ex_aprovacaotitulopagar.
class TF_AprovacaoTituloPagar : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagar(QWidget *Owner = nullptr);

    // The statements behind the four filters (the list copies one at each refresh).
    QString Q_Backup, Q_Visto, Q_Aprovacao, Q_NaoAprovados;
    Query *Q_Titulo;
    Query *Q_Empresa;
    Query *Q_Permissao;
    Query *Q_Parametros;
    Query *Q_Custo_Titulo_Pagar;
    Query *Q_Aprovar;

    ComboBox *DBLookupComboBox1;      // company, "<Todas>" = 0
    RadioGroup *AdrockRadioGroup1;    // "Pendentes", "Vistados", "Aprovados", "Não Aprovados"
    Label *Label_Em;
    Edit *AdrockDateTimeEdit1;        // start of the period ("Aprovados")
    Edit *AdrockDateTimeEdit2;        // end of the period
    Edit *ndtFornecedor;
    SpeedButton *B_Fornecedor;
    Label *lbFornecedor;
    SpeedButton *SpeedButton1;        // hidden: the refresh
    QTimer *Timer1;
    DBGrid *cxGridDBTableView1;
    DBMemo *DBMemo_Observacao;
    DBGrid *cxGridCusto;
    Label *Label_Redirecionado;
    Label *DBText_Redirecionado;

    SpeedButton *b_vistar;
    SpeedButton *b_Aprovar;
    SpeedButton *SpeedButton3;        // "Não A&provar"
    SpeedButton *b_redirecionar;
    SpeedButton *b_ordem_compra;
    SpeedButton *b_nota_fiscal;
    SpeedButton *b_detalhes_titulo;   // "Detalhes &Título Pagar", captioned by the row's kind
    SpeedButton *b_detalhes;
    SpeedButton *b_historico;
    SpeedButton *b_seleciona;

    PopupMenu *PopupMenu1;
    MenuItem *Vistar1, *Aprovar1, *NoAprovar1, *Redirecionar1, *OrdemCompra1, *NotaFiscal1, *TituloPagar1,
        *TituloReceber1, *Detalhes1, *SelecionaTodos1, *MovimentoBancario1, *Ocorrencias1, *HistoricoCancelamento1;

    // The current user's rights, read at show.
    DireitosAprovacao Direitos;
    // True while the list query opens: the focused-row handler does nothing then.
    bool vAbrindoQuery = false;

    void FormShow(QObject *Sender) override;
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;

    void DBLookupComboBox1CloseUp(QObject *Sender);
    void AdrockRadioGroup1Click(QObject *Sender);
    void TestaAdrockRadio();
    void AdrockDateTimeEdit1Exit(QObject *Sender);
    void AdrockDateTimeEdit2Exit(QObject *Sender);
    void ndtFornecedorExit(QObject *Sender);
    void B_FornecedorClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    void cxGridDBTableView1FocusedRecordChanged();
    void b_selecionaClick(QObject *Sender);
    void b_vistarClick(QObject *Sender);
    void b_AprovarClick(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void NoAprovar1Click(QObject *Sender);
    void b_redirecionarClick(QObject *Sender);
    void AprovarTitulo(double Chave);
    void AprovarMovimento(double Chave);
    void AprovarInstrucao(double Chave);
    void AprovarOcorrencia(double Chave);

    // The read-only views of the focused item.
    Query *Q_Pedido;               // the sales order of a receivable
    Query *Q_ContaCorrenteAgente;  // that order's agent current-account rows
    // By the details button's caption: the payable, the instruction's return or
    // receivable, the bank movement, or the occurrence's payable on "Ocorrências".
    void btnDetalhesClick(QObject *Sender);
    // The receivables window, read-only, on the focused row's receivable.
    void ChamaTelaTituloReceber();
    // The return behind an instruction whose order has agent current-account rows.
    void MostraDetalheDevolucao();
    // "&Nota Fiscal": the origin titles of a converted payable.
    void b_NotaClick(QObject *Sender);
    // The signed purchase orders the focused payable's invoice delivered,
    // in the purchase-order approval window as a viewer.
    void b_OrdemCompraClick(QObject *Sender);
    // "&Detalhes": the dates of creation, endorsement and approval of the payable.
    void SpeedButton2Click(QObject *Sender);
    // "&Histórico Cancelamento": the cancelled endorsements and approvals of the item.
    void SpeedButton4Click(QObject *Sender);

    // The filter chosen (AprovacaoSQL::Filtro order) and the company chosen (0 = all).
    AprovacaoSQL::Filtro FiltroAtual() const;
    int EmpresaEscolhida() const;
    // Chooses a filter as a click on its button would (nothing when already chosen).
    void SelecionaFiltro(AprovacaoSQL::Filtro filtro);
    // The row `linha` (0-based) of the list as the rules read it, without moving the list.
    LinhaAprovacao LinhaDaLista(int linha) const;

private:
    void preencheEmpresas();
    void aplicaEstado(const EstadoAcoes &e);
    void abreCusto(double titulo);
    bool confirmaSenha();
    // The frame every action shares: timer off and the selection taken before
    // the password dialog, the per-row step, the list refreshed however it ends.
    void executaAcao(const QString &semSelecao, const std::function<void(const QList<LinhaAprovacao> &, const LinhaAprovacao &)> &passo);
    void executaPacote(AprovacaoSQL::Acao acao, const LinhaAprovacao &linha);
    LinhaAprovacao linhaFocada() const;
    // The payables list opened hidden on one title; false (and the list
    // released) when the title is not among those the user may see.
    bool abreTituloPagar(double chave);
    void mostraTituloPagar(bool ocorrencia);
    void mostraMovimento(const LinhaAprovacao &linha);
    QList<int> empresas_;
    QList<LinhaAprovacao> selecionadas() const;
};

extern TF_AprovacaoTituloPagar *F_AprovacaoTituloPagar;
