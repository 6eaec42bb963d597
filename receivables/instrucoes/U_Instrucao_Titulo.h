#pragma once

// "Instruções": one collection instruction applied to many open receivables.
// The clerk picks the instruction (and, for one that changes the collection
// species, the species, the local company and the collecting account),
// searches open titles, adds pending lines for the chosen titles (the
// complement in TF_Instrucao_Titulo_Detalhe) and confirms: one
// KAVRO_FIN.INSTRUCAO_TITULO row per line and, for a species change onto a
// species that charges them, the title's new fine and interest, all in one
// transaction.
//
// Return mode (the merchandise-returns wizard): the creator sets devolucao,
// gives Q_Titulo the return's title query, opens it, disables the search
// controls and fills the instruction; DevolucaoMercadoria points at the
// return window while this window runs. The instruction is proposed by the
// return's kind, the complement computed from its totals, each confirmed
// line related to the return (key 5 of the key list), and a full return's
// instructions are checked against its total on close.

#include "foundation/forms/U_Global_Form.h"
#include "receivables/instrucoes/InstrucaoLoteRegras.h"

#include "platform/db/Query.h"

class CheckBox;
class ComboBox;
class DBGrid;
class Edit;
class Label;
class QRadioButton;
class TF_Instrucao_Titulo_Detalhe;

// The merchandise-return window (F_DevolucaoMercadoria) as the returns
// process reads and writes it: the instruction window in return mode, the
// returns wizard and its order record. The window itself belongs to the
// product, not to these libraries; it points F_DevolucaoMercadoria at itself
// while the returns wizard is open, and keeps or undoes the process's work by
// v_Concluido.
class TDevolucaoMercadoria
{
public:
    virtual ~TDevolucaoMercadoria() = default;
    // Return kind (0-8), extent (0 "Parcial", 1 "Integral"), weight break
    // ("Quebra de Peso") and the totals of the returned items.
    virtual DadosDevolucao Dados() const = 0;
    virtual Variant SequencialPedido() const { return Variant(v_SequencialPedido); }
    virtual Variant IdDevolucaoPedido() const { return Variant(v_IdDevolucaoPedido); }
    virtual Variant CodigoInstrucaoIntegral() const = 0;

    // The company of the return (its company look-up's key).
    virtual double EmpresaDevolucao() const = 0;
    // The company's row of KAVRO_FIN.PARAMETROS, open (the instruction codes
    // codigo_instrucao_parcial, codigo_instrucao_integral, codigo_bonificacao,
    // classificacao_sem_envio, devolucao_outra_venda_s_envio).
    virtual DataSet &Q_Parametros() = 0;
    // The statement listing the open receivables of an order (parameter SEQUENCIAL_PEDIDO).
    virtual QString SqlInstrucaoTitulo() const = 0;
    // The returned items, open: SEQUENCIAL_PRODUTO, DESCONTO (value),
    // QUANTIDADE; the return order entry also reads QUANTIDADE_CAIXAS,
    // TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO, UNIDADE_MEDIDA_FATURAMENTO,
    // VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO and
    // VALOR_UNITARIO_TABELA (a column the list lacks reads as null).
    virtual DataSet &Q_WorkItemPedido() = 0;
    // Takes the current row out of the returned items.
    virtual void RetiraItemDevolvido() = 0;

    double v_SequencialPedido = 0;     // the returned order
    double v_SequencialNotaSaida = 0;  // the sales invoice returned
    double v_PedidoAgrupado = 0;       // 1: invoiced through a grouping order
    double v_CodigoCliente = 0;
    double v_SequencialTransportadora = 0;
    QString v_PlacaVeiculo, v_NumeroLacre;
    double v_CodigoFornecedor = 0;     // the supplier the customer is paid as
    double v_ValorDesconto = 0;        // the value of a payable for the discount
    double v_IdDevolucaoPedido = 0;    // written when the returned order is updated
    bool v_Concluido = false;          // true: keep the work; false: undo it
    int v_AssistenteAtivo = 0;         // 1 while the returns wizard is shown
};
extern TDevolucaoMercadoria *F_DevolucaoMercadoria;

// A current account as the window shows it (contaCorrenteSelecionada).
class TContaCorrente
{
public:
    void carregaDados(const Variant &SequencialContaCorrente);
    void limpaDados();
    double getSequencialContaCorrente() const { return sequencialContaCorrente; }
    QString numero() const { return numeroConta; }
    QString descricao() const { return descricaoConta; }
    QString banco() const;
    QString agencia() const;

private:
    double sequencialContaCorrente = 0, codigoBanco = 0;
    QString numeroConta, descricaoConta, nomeBanco, codigoAgencia, nomeAgencia;
};

class TF_Instrucao_Titulo : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo(QWidget *Owner = nullptr);
    ~TF_Instrucao_Titulo() override;

    bool devolucao = false;
    double valor_total = 0;
    QString sql_anterior_titulo, sql_apos_pesquisa, filtro_pesquisar_incluir;
    TContaCorrente contaCorrenteSelecionada;

    Query *Q_Titulo;
    Query *Q_Titulo_Vencimento;
    Query *Q_Titulo_Emissao;
    Query *Q_PastasFechadas;
    Query *Q_Instrucao; // the pending lines (never written as such)
    Query *Q_Empresa;
    Query *Q_Parametro;
    Query *Q_Parametros_Financeiro;

    Edit *Edit_Instrucao;
    SpeedButton *b_instrucao;
    Label *Label_Instrucao;
    Edit *Edit_Especie;
    SpeedButton *b_especie;
    Label *Label_Especie;
    Panel *PanelConta; // local company and account
    Edit *Edit_Local;
    SpeedButton *b_local;
    Label *Label_Local;
    Edit *Edit_Conta;
    SpeedButton *b_conta;
    Label *Label_Conta, *Label_Banco, *Label_Agencia;
    ComboBox *DBLookupComboBox1; // company, "<Todas>" 0
    ComboBox *ComboBox1;         // search field
    ComboBox *ComboBox2;         // operator
    Edit *Edit_Pesquisa;
    SpeedButton *B_Pesquisa;   // "Pesquisar"
    SpeedButton *SpeedButton2; // "Pesquisar e &Incluir"
    CheckBox *CheckBox_Periodo;
    Edit *DateEdit1, *DateEdit2;
    QRadioButton *RadioVencimento, *RadioEmissao;
    CheckBox *CheckBox_PastasFechadas; // "Todos os Títulos de Pastas Fechadas"
    CheckBox *CheckBox_EspecieTitulo;  // filter by one title species
    Edit *Edit_EspecieTitulo;
    SpeedButton *b_especie_titulo;
    Label *Label_EspecieTitulo;
    DBGrid *DBGrid1; // titles
    SpeedButton *b_seleciona;
    SpeedButton *b_adiciona;
    DBGrid *DBGrid2; // pending lines
    SpeedButton *b_remove;
    SpeedButton *b_confirmar;
    Label *Label_Total;
    TF_Instrucao_Titulo_Detalhe *F_Detalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    void Edit_InstrucaoExit(QObject *Sender);
    void b_instrucaoClick(QObject *Sender);
    void Edit_EspecieExit(QObject *Sender);
    void b_especieClick(QObject *Sender);
    void ValidaEmpresaLocal(QObject *Sender);
    void b_localClick(QObject *Sender);
    void Edit_EspecieTituloExit(QObject *Sender);
    void b_especie_tituloClick(QObject *Sender);
    bool SelecionaContaCorrente(bool DoBotao);
    void B_PesquisaClick(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void b_selecionaClick(QObject *Sender);
    void b_adicionaClick(QObject *Sender);
    void b_removeClick(QObject *Sender);
    void b_confirmarClick(QObject *Sender);
    void Atualiza_Dados();

    // The company chosen in the selector (0: all).
    int EmpresaSelecionada() const;

private:
    Query *consultaEscolhida() const;
    QString textoConsultaEscolhida() const;
    bool filtraEspecieTitulo() const;
    void mostraFiltros();
    QString condicaoPesquisa(QString &Valor) const;
    void reconstroiLista();
    void parametrosLista(Query &Q);
    void adicionaLinhas();
    void preparaComplemento(bool Especie, const QString &Tipo, bool TemComplemento);
    void preencheLinha(bool Especie);
    void atualizaTotais();
    void confirmaDevolucao();
    void confirmaNormal();
    void insereInstrucao(Query &Linha, Variant &Chave);
    bool contaVisivel() const;
    QString chavesPendentes() const;
};

extern TF_Instrucao_Titulo *F_Instrucao_Titulo;
