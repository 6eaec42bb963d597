#pragma once

// "Liquidação de Títulos": the settlement of open receivable titles. The
// user picks the companies, a base date and a search criterion, lists the
// open titles, enters a write-off type and presses "&Baixar"; the window
// prepares one work row per title in the session's work rows
// (KAVRO_FIN.WORK_RECEBIMENTO: each session sees only its own, so two
// sessions of one login never mix their settlements) and hands them on by
// the type's letter:
//  - D, F, N: the current title alone, confirmed in the line window
//    (TF_Recebimento_Titulo_Banco_Detalhe); a confirmed line (saved with
//    "&Grava", or saved by answering Yes when leaving) writes one payment
//    row in KAVRO_FIN.RECEBIMENTO_FATURA;
//  - C: the selected titles, paid with pre-dated cheques in
//    TF_Recebimento_Titulo_Cheque, which registers them in Q_Cheque_Pre;
//  - B, V: the selected titles, settled by one bank movement or converted
//    into new titles in the window registered for the letter
//    (RegistraJanelaLiquidacao).
//
// Normal use: create it into F_Recebimento_Titulo, ShowModal, Free.
// Return mode (the merchandise-returns wizard), before showing:
//   devolucao := true; devolucao_integral := full return;
//   Q_Local takes the text of Q_Empresa, both selectors key 0;
//   base date today, criterion "Cliente" (ComboBox1Change), Edit2 the
//   customer and Label2 its name; the selectors, base date, criterion,
//   customer, month and look-up button disabled;
// and AssistenteDevolucaoLiquidacao points at the wizard, which gives the
// search's SQL text. The window then searches at once, uses the current
// title's local company, and leaves every commit of the work rows and of the
// payment row to the caller.

#include "boleto/recebimento/JanelaRecebimentoTitulo.h"
#include "foundation/forms/U_Global_Form.h"
#include "receivables/settlement/LiquidacaoRegras.h"

#include "platform/db/Query.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <functional>
#include <utility>

class DBGrid;
class DBGridColumn;
class Edit;
class TF_Recebimento_Titulo;

// What the merchandise-returns wizard gives the settlement in return mode:
// the text of its title query, with the parameters codigo, empresa, local,
// mes and data_base.
class TDevolucaoLiquidacao
{
public:
    virtual ~TDevolucaoLiquidacao() = default;
    virtual QString SqlTitulosDevolucao() const = 0;
};
extern TDevolucaoLiquidacao *AssistenteDevolucaoLiquidacao;

// What a several-title settlement hands to the window of its letter: the
// prepared rows are Q_Recebimento_Titulo(); their net total, and the
// document proposed for a bank movement (the only title's number, or
// "DIVERSOS").
struct EntregaLiquidacao
{
    Currency Total;
    QString Documento;
};
using JanelaDeLiquidacao = std::function<void(TF_Recebimento_Titulo &Liquidacao, const EntregaLiquidacao &Entrega)>;
// The bank settlement ('B') and the conversion ('V') register their windows
// here; a letter without a window says so and settles nothing.
void RegistraJanelaLiquidacao(QChar Letra, JanelaDeLiquidacao Janela);

// A window of the settlement made into its global instance (the windows it
// opens reach it there); the global is cleared and the window released by
// LiberaDoGlobal, or when a JanelaNoGlobal goes out of scope.
template <class Janela>
void LiberaDoGlobal(Janela *&Propria, Janela *&Global)
{
    if (!Propria)
        return;
    if (Global == Propria)
        Global = nullptr;
    std::exchange(Propria, nullptr)->Free();
}

template <class Janela>
class JanelaNoGlobal
{
public:
    template <class... Argumentos>
    JanelaNoGlobal(Janela *&Global, QWidget *Dono, Argumentos &&...Args)
        : global_(Global), janela_(Form::CreateForm<Janela>(Dono, std::forward<Argumentos>(Args)...))
    {
        global_ = janela_;
    }
    ~JanelaNoGlobal() { LiberaDoGlobal(janela_, global_); }
    JanelaNoGlobal(const JanelaNoGlobal &) = delete;
    JanelaNoGlobal &operator=(const JanelaNoGlobal &) = delete;
    Janela *operator->() const { return janela_; }

private:
    Janela *&global_;
    Janela *janela_;
};

// Writes what a bank settlement or a conversion makes of the work rows: in a
// transaction of its own (committed), or after a savepoint inside a
// caller's open one (return mode: the caller's work stays when this fails).
// The work rows' titles are locked first; one settled meanwhile by someone
// else refuses the whole with a message ending in NadaGravado. A failure
// writes nothing; a settlement written is told (InformaLiquidacaoGravada).
void GravaLiquidacao(const QString &NadaGravado, const std::function<void()> &Grava);

// The clerk's word that a settlement was written, on every path (line,
// bank, cheque, conversion; normal and return mode alike):
// "Liquidação realizada com sucesso!".
void InformaLiquidacaoGravada();

class TF_Recebimento_Titulo : public TF_Single_Form, public JanelaRecebimentoTitulo
{
    Q_OBJECT
public:
    explicit TF_Recebimento_Titulo(QWidget *Owner = nullptr);
    ~TF_Recebimento_Titulo() override;

    bool devolucao = false;
    bool devolucao_integral = false;
    QString v_tipo_baixa;
    int permite_cancelar = 0;
    int v_total_cheques_inserido_ = 0;
    QString clausula_in_titulo;
    DateTime v_data_base;

    Query *Q_Local;
    Query *Q_Empresa;
    Query *Q_Titulo_Aberto;
    Query *DS_Recebimento_Titulo; // the work rows (Q_Recebimento_Titulo)
    Query *DS_Cheque_Pre;         // the cheque staging (Q_Cheque_Pre)
    UpdateSQL Upd_Recebimento_Titulo;
    UpdateSQL Upd_Cheque_Pre;

    PageControl *PageControl1;
    TabSheet *TabSheet1; // "Títulos Pendentes"
    ComboBox *DBLookupComboBox1; // "&Local"
    ComboBox *DBLookupComboBox3; // "&Empresa"
    Edit *DataBase;
    ComboBox *ComboBox1; // criterion
    Edit *Edit1;         // key
    Edit *Edit4;         // title number or bank number
    Edit *Edit2;         // customer or representative
    SpeedButton *b_cliente;
    Label *Label2;
    Label *LabelMes;
    Edit *Edit_Mes;
    Label *LabelPeriodo;
    Edit *DateEdit1;
    Edit *DateEdit2;
    SpeedButton *b_executa;
    SpeedButton *b_detalhes;
    DBGrid *DBGrid3;
    Edit *Edit3; // write-off type
    SpeedButton *b_tipobaixa;
    Label *Label4;
    SpeedButton *b_baixar;

    // "Títulos Liquidados" (U_Recebimento_Titulo_Liquidados.cpp): the acts
    // of a period (Q_Baixa), the lines of the current one (Q_Linhas), undo,
    // taking one title out of a bank movement, the accounts of a line, the
    // promissory notes of a conversion.
    TabSheet *TabSheet2;
    Edit *AdrockDateTimeEdit1, *AdrockDateTimeEdit2; // period
    ComboBox *DBLookupComboBox2;                     // write-off type, "<Todos>" 0
    SpeedButton *SpeedButton1;                       // search
    DBGrid *DBGrid1;                                 // "Movimento"
    SpeedButton *b_cancelar;                         // "C&ancelar": undo the act
    SpeedButton *B_Imprime;                          // "Im&prime"
    Label *LabelQuantidade, *LabelValorTotal;
    DBGrid *DBGrid2;                                 // "Detalhes do Movimento"
    SpeedButton *SpeedButton2;                       // "Ca&ncelar": one title out of a movement
    SpeedButton *b_modifica;                         // "&Modifica": the line's accounts
    Query *Q_Tipo_Baixa;
    Query *Q_Baixa;
    Query *Q_Linhas;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;

    void PageControl1Change(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void b_cancelarClick(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    // The kind of the current act (none without acts).
    AtoLiquidacao AtoAtual() const;

    // The write-off type.
    void b_tipobaixaClick(QObject *Sender);
    void Edit3Exit(QObject *Sender);
    void b_baixarClick(QObject *Sender);

    // The open-title search.
    void ComboBox1Change(QObject *Sender);
    void Edit1Exit(QObject *Sender);
    void Edit4Exit(QObject *Sender);
    void Edit2Exit(QObject *Sender);
    void b_clienteClick(QObject *Sender);
    void Edit_MesExit(QObject *Sender);
    void b_executaClick(QObject *Sender);
    void DataBaseEnter(QObject *Sender);
    void DataBaseExit(QObject *Sender);
    void DBLookupComboBox1CloseUp(QObject *Sender);
    void b_detalhesClick(QObject *Sender);
    // The refresh of the open-title list after a settlement.
    void Reativa_Sql(QObject *Sender);

    // The company of the Local and Empresa selectors (0: all companies).
    int EmpresaSelecionada(ComboBox *Seletor) const;
    void SelecionaLocal(int Codigo);
    void SelecionaEmpresa(int Codigo);
    // The company the settlement books in: the Local company, or in return
    // mode the current open title's local company.
    Variant EmpresaLiquidacao() const;
    DateTime DataBaseInformada() const;

    // JanelaRecebimentoTitulo
    Query &Q_Recebimento_Titulo() override { return *DS_Recebimento_Titulo; }
    Query &Q_Cheque_Pre() override { return *DS_Cheque_Pre; }
    QString TipoBaixa() const override;
    int EmpresaLocal() const override;
    int v_total_cheques_inserido() const override { return v_total_cheques_inserido_; }
    // The cheque receiving's confirmation refreshes the open-title list.
    void b_executaClick() override { Reativa_Sql(nullptr); }
    void LiquidacaoGravada() override { InformaLiquidacaoGravada(); }
    Form *CriaDetalheTitulo(Form *Dono) override;
    void AlteraTitulo(Form *Detalhe) override;
    void ExcluiTitulo(Form *Detalhe) override;

private:
    void montaLiquidados();
    void baixaAberta();
    void baixaMudou();
    void executaNaTransacao(const std::function<void()> &Trabalho);
    void titulosUmAUm(Edit *Editor, const char *Condicao, const Variant &Valor, const char *Mensagem);
    void abreTitulos(const QStringList &Condicoes, const std::function<void(Query &)> &Parametros);
    void liquidaTituloAtual(const ParametrosLiquidacao &Parametros);
    void liquidaSelecionados(const ParametrosLiquidacao &Parametros);
    void preparaLinha(const ParametrosLiquidacao &Parametros);
    void reabreTrabalho(const QString &Linha);
    bool gravaRecebimentoFatura(const Variant &Titulo);
    // The line window on the current work row (the date editable or not,
    // only the accounts editable or every allowed field); its Tag.
    int editaLinha(bool DataLiberada, bool SomenteContas);
    void trabalhoAntesDeGravar(DataSet &Linha);
    void chequeAposIncluir(DataSet &Cheque);
    void chequeAntesDeGravar(DataSet &Cheque);
    QList<Bookmark> selecionados() const;
    void selecionaAtual();
    void limpaSelecao();
    int codigoTipoBaixa() const;

    QString sql_anterior, sql_anterior_titulo, sql_anterior_cheque;
};

extern TF_Recebimento_Titulo *F_Recebimento_Titulo;
