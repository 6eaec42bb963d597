#pragma once

// "Títulos a Receber": the receivables list window. It holds the one dataset
// through which every receivable is read and written (Q_Titulo_Receber with
// its update object Upd_Titulo_Receber); the posting rules run in its
// events, so they hold for a title saved from any window.
//
// Shown, it searches and lists the titles. Other windows use it hidden:
//
//   F_Titulo_Receber_Novo = Form::CreateForm<TF_Titulo_Receber_Novo>(this);
//   Query &q = *F_Titulo_Receber_Novo->MainTable;
//   q.Close();
//   q.ParamByName("EMPRESA").SetAsInteger(0);        // 0: every company
//   q.ParamByName("CHAVE").SetAsFloat(chave);        // one title
//   for (auto p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
//       q.ParamByName(p).SetAsString("S");
//   q.Open();
//   F_Titulo_Receber_Novo->B_Altera->Click();         // the detail window, modal
//   std::exchange(F_Titulo_Receber_Novo, nullptr)->Free();

#include "boleto/titulo_receber/JanelasTituloReceber.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/reports/U_Relatorio_Default.h"

#include "platform/report/DataSetRowSource.h"
#include "platform/types/Currency.h"
#include "receivables/TituloReceberConsulta.h"

#include <memory>

class QRadioButton;
class TF_Titulo_Receber_Novo_Detalhe;

// The printed listing "Listagem de Títulos a Receber" over the list's rows.
class TR_Titulo_Receber_Listagem : public TF_Relatorio_Default
{
public:
    explicit TR_Titulo_Receber_Listagem(DataSet &Titulos);

    ReportLabel *L_Abertos, *L_Liquidados, *L_Vencidos; // the status boxes, "[X]" when checked
    ReportLabel *L_Empresa;
    ReportLabel *L_Usuario;
    ReportBand *ColumnHeaderBand1;
    ReportBand *DetailBand1;
    ReportBand *SummaryBand1;

    void MarcaSituacao(bool Abertos, bool Liquidados, bool Vencidos);

private:
    DataSet &titulos_;
    std::unique_ptr<DataSetRowSource> linhas_;
    Currency original_, recebido_, atualizado_;
};

// The boleto windows reach it through TListaTituloReceberBoleto
// (JanelaListaTitulosReceber while it lives), which also holds the choices of
// the last boleto print (ImprimeVisualiza, ImpressaoBoletoDataBase ...).
class TF_Titulo_Receber_Novo : public TF_EntryGrid2, public TListaTituloReceberBoleto
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo(QWidget *Owner = nullptr);

    bool consulta = false;
    bool ConsultaParametrosCobranca = false;
    bool cte = false;
    double id_cte = 0;
    int plano_contas_unificado = 0;
    double id_adiantamento_fornecedor = 0;
    bool AdiantamentoFornecedorDetalhe = false;
    double telaAdiantamentoFornecedor = 0;
    double vSeqPedido = 0;
    double vSeqNotaSaida = 0;
    int BoletosNovos = 0;

    Query *Q_Titulo_Receber;
    UpdateSQL Upd_Titulo_Receber;
    DataSet *DS_Titulo_Receber;
    Query *Q_Empresa;
    ComboBox *DBLookupComboBox1; // company
    CheckBox *CheckBox1;         // "Abertos"
    CheckBox *CheckBox2;         // "Liquidados"
    CheckBox *CheckBox3;         // "Vencidos"
    ComboBox *ComboBox1;         // search field
    ComboBox *ComboBox2;         // search operator
    Edit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    SpeedButton *B_Pesquisa;
    DBGrid *view_TituloReceber;
    SpeedButton *b_SelecionarTodos;
    SpeedButton *b_DesmarcarTodos;
    SpeedButton *b_InverterSelecao;
    SpeedButton *b_Boleto;   // "&Boleto"
    SpeedButton *b_exportar; // "E&xportar"
    PopupMenu *PopupMenuLista; // "Exportar"

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    // F9 runs the search.
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void B_PesquisaClick(QObject *Sender);
    void DBLookupComboBox1Click(QObject *Sender);
    // The status boxes after a click on one of them.
    void CaixaSituacaoClick(CaixaClicada Caixa);
    // The grid's sort changed: the list takes effect at the next opening.
    void view_TituloReceberDataControllerSortingChanged(const QList<ColunaOrdenada> &Colunas);
    // "Gerar" of every row set to 1, to 0 or to its opposite (posted without the rules).
    void b_SelecionarTodosClick(QObject *Sender);
    void b_DesmarcarTodosClick(QObject *Sender);
    void b_InverterSelecaoClick(QObject *Sender);
    // The button of the "Gerado" cell: the current title's inconsistencies.
    void b_GeradoClick();
    // The boletos of the ticked titles: new ones through the detail window's
    // "Atualizar", stored ones printed or viewed again; what fails is recorded
    // per title as an inconsistency; the list is read again at the end.
    void b_BoletoClick(QObject *Sender);
    // The rows "Gerar" ticks, and those of them without a stored boleto.
    int QuantidadeSelecionados();
    int QuantidadeBoletosNovos();
    // The homologation divergence report.
    void MostraDivergenciaHomologacao();
    // The list's rows as a comma-separated file (the chosen name + ".csv").
    void b_exportarClick(QObject *Sender);

    void Q_Titulo_ReceberBeforeOpen(DataSet &DataSet);
    void Q_Titulo_ReceberAfterOpen(DataSet &DataSet);
    void Q_Titulo_ReceberAfterInsert(DataSet &DataSet);
    void Q_Titulo_ReceberAfterEdit(DataSet &DataSet);
    void Q_Titulo_ReceberBeforePost(DataSet &DataSet);
    void Q_Titulo_ReceberAfterPost(DataSet &DataSet);

    bool habilitarDataEmissao(DataSet &DataSet) const;
    // Records why a boleto could not be made for the title.
    void InsereInconsistencia(double sequencial_titulo_receber, const QString &msg) override;
    // The current row of Q_Titulo_Receber, and its company.
    DataSet &TituloAtual() override { return *Q_Titulo_Receber; }
    Variant EmpresaPrincipal() override;
    // Chooses a company of Q_Empresa (0: "<Todas>").
    void SelecionaEmpresa(double Codigo);
    // The list on one title of the company, as another window opens it. A
    // title outside what the user may see is not opened on an empty (new)
    // title: the clerk is told, and the answer is false.
    bool AbreTitulo(int Empresa, qint64 Chave);
    // The listing as the print button previews it (the caller frees it).
    std::unique_ptr<TR_Titulo_Receber_Listagem> CriaListagem();
    // The one-page report of a title ("Título a Receber Manual") with its
    // updated value at Data: previewed, or with GeraArquivo 1 stored as the
    // title's approval attachment.
    void GeraRelatorio(double Chave, const DateTime &Data, int GeraArquivo);

private:
    // The "&Boleto" and "E&xportar" buttons and the grid's pop-up (U_Titulo_Receber_Novo_Boletos.cpp).
    void montaBoletoExportacao();
    void preencheEmpresas();
    FiltroTituloReceber filtro();
    // Sets "check" of every row from its current value.
    void marcaTodos(const std::function<int(int)> &Valor);
    // Links the instalments generated during this window's life to its invoice.
    void RelacionaTitulosGerados();

    QString sql_anterior;
    bool vSelecao = false;
    QString OrdenacaoCxGrid;
};

extern TF_Titulo_Receber_Novo *F_Titulo_Receber_Novo;
