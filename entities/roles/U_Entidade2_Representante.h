#pragma once

// "Agente": the sales agent role of the entity (its one row of
// KAVRO_FIN.REPRESENTANTE): how the agent is paid commission (type, closing,
// team commission of managers and supervisors, the split of the payment
// between payees), how it sells (channels, discounts, order-increase limit,
// grouping), its account and cost object, its team and manager, and the
// customers it serves. Opened by the entity window's "&Detalhe" (role
// frame) or, read-only, by the customer window's "Detalhes".
//
// Every child row refers to the agent's CODIGO_REPRESENTANTE, which the
// first save gives it (the entity's code); a child action stores the agent
// first (GravaPrimeiro).

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

class DBGrid;
class ListasRepresentante;
class PageControl;
class QRadioButton;
class TabSheet;

// The pages "Equipe Vendas" and "Cotas" by the company's line of business.
struct PaginasRamo {
    bool Equipe = false;
    bool Cotas = false;
};
PaginasRamo PaginasPorRamo(const QString &RamoAtividade);

// The refusal of changing the agent type from `Anterior` to `Novo` (empty
// when allowed): only managers and supervisors keep team commission.
QString RecusaTipoAgente(const QString &Novo, bool RecebeComissaoEquipe, const QString &TipoComissaoEquipe);

// The closing check of the commission payment criteria: each company's
// percentages must total exactly 100 (in hundredths); empty when they do.
QString RecusaPercentualPagamento(const QList<qint64> &TotaisEmCentesimos);

class TF_Entidade2_Representante : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante(QWidget *Owner = nullptr);

    Query *qryRepresentante;
    Query *Q_Tipo_Comissao;
    Query *Q_Tipo_Comissao_Variavel;
    Query *Q_HistoricoBloqueio;
    Query *Q_AgenteVendedor;
    Query *Q_PagamentoComissao;
    Query *Q_Setor;
    // The agent's customers (mark column SELECAO; mode "Ativo" or "Excluído").
    Query *Q_Cliente_Representante;

    PageControl *PageControl1;
    TabSheet *TabComissoes;
    TabSheet *TabClientes;
    TabSheet *TabHistoricoBloqueio;
    TabSheet *TabPreferencias;
    TabSheet *TabEquipe;
    TabSheet *TabSuplente;
    PageControl *PageControl2; // "Comissões": the two criteria
    TabSheet *TabCriterioVariavel;
    TabSheet *TabCriterioPagamento;
    PageControl *PageControl3; // "Preferências": the assignment lists
    TabSheet *TabCategoriaPedido;
    TabSheet *TabLinhas;
    TabSheet *TabTabelasPreco;
    TabSheet *TabCondicoesPagamento;
    TabSheet *TabRegioes;
    TabSheet *TabEspeciePagamento;
    TabSheet *TabCotas;

    // "Comissões"
    DBEdit *DBEdit1;      // ID_TIPO_COMISSAO
    SpeedButton *SpeedButton3;
    DBEdit *DBEdit5;      // ID_TIPO_FECHAMENTO_COMISSAO
    SpeedButton *SpeedButton4;
    DBRadioGroup *dbrgTipoAgente;
    Panel *gbComissaoEquipe;
    DBCheckBox *adrRecebe_comissao_equipe;
    DBEdit *DBEdit7;      // ID_TIPO_COMISSAO_EQUIPE
    SpeedButton *btnTipoComissaoEquipe;
    DBRadioGroup *rgBaseCalculo;
    Panel *PnlBaseCalculo;
    DBGrid *DBGrid14;     // payment criteria
    DBCurrencyEdit *DBEdit_PercentualTotal;
    // "Preferências"
    Panel *gbAcrescimo;
    DBEdit *DBEdit_PercentualLimite;
    DBEdit *DBEdit19;     // NUMERO_CONTA
    SpeedButton *b_conta;
    DBEdit *dbObjCusto;
    SpeedButton *b_objCusto;
    Edit *edtSenhaPocket; // written apart when typed, never read back
    RadioGroup *rgTipoAgente; // grouping: "Atacado", "Varejo"
    // "Equipe Vendas"
    DBEdit *dbdtCODIGO_GERENTE;
    SpeedButton *B_gerente;
    Label *lblGerente;
    DBGrid *DBGrid8;
    SpeedButton *SpeedButton1; // add a member
    SpeedButton *SpeedButton2; // remove a member
    // "Clientes"
    QRadioButton *RadioButton1; // "Ativo"
    QRadioButton *RadioButton2; // "Excluído"
    DBGrid *DBGrid3;
    SpeedButton *b_SelecionarTodos;
    SpeedButton *b_DesmarcarTodos;
    SpeedButton *btnInverterTodosImportar;
    SpeedButton *b_add_cliente;
    SpeedButton *b_del_cliente;
    SpeedButton *b_Ativa;

    // The assignment lists of the pages "Preferências", "Suplente" and the
    // payment criteria, with their record windows.
    ListasRepresentante *Listas = nullptr;

    // True once a sales region of the agent was deleted in this window.
    bool Excluiu_Regiao_Representante = false;
    // The commission type as it was when the window was shown.
    int tipoComissaoAnterior = 0;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    bool GravaDados() override;

    // The agent's code (null while the agent has no stored row).
    Variant CodigoRepresentante() const;
    // Before a child row is written: an agent without a row gets one, one
    // being edited or inserted is saved; with Edita it is put into edit again.
    void GravaPrimeiro(bool Edita = true);

    void DBEdit1Exit(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit7Exit(QObject *Sender);
    void DBEdit19Exit(QObject *Sender);
    void dbObjCustoExit(QObject *Sender);
    void dbdtCODIGO_GERENTEExit(QObject *Sender);
    void HabilitaComissaoEquipe(double Value);
    void adrRecebe_comissao_equipeClick(QObject *Sender);
    void rgTipoAgenteClick(QObject *Sender);
    void PageControl1Change(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);

    // The customers page.
    bool ModoExcluido() const;
    void AbreClientes();
    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    // 0 clears every mark, 1 sets every mark, 2 inverts them.
    void MarcaClientes(int Modo);
    void b_add_clienteClick(QObject *Sender);
    void b_del_clienteClick(QObject *Sender);
    void b_AtivaClick(QObject *Sender);

protected:
    void CopiaEntidade() override;

private:
    void qryRepresentanteAfterInsert();
    void qryRepresentanteBeforePost();
    void qryRepresentanteAfterOpen();
    // Empties the pocket password's edit; "(inalterada)" over it when the
    // agent has a row (its stored password stays).
    void mostraSenhaPocket();
    void AbreListas();
    void AbreTipoComissao();
    void MostraGrupoEquipe();
    void BotoesClientes(bool TestaVazia);
    bool Editavel() const;
    void AtualizaGerente();
    // The look-up's chosen value into the row (put into edit), then the exit.
    void Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, const QString &Coluna,
                  void (TF_Entidade2_Representante::*Saida)(QObject *));
    [[noreturn]] void Recusa(const QString &Mensagem, MsgDlgType Tipo, QWidget *Campo);
    bool VerificaFechamento();
    QStringList CodigosMarcados() const;

    QString tipoAgente_;  // the type the row holds (the radio goes back to it)
    bool restaurando_ = false;
    bool gravouNaJanela_ = false;
    QString ramo_;
};

extern TF_Entidade2_Representante *F_Entidade2_Representante;
