#pragma once

#include "payables/HistoricoPagamentoRelatorio.h"

// The payable detail window: the one-record editor of a title over the
// payables list's dataset (Q_TituloPagar of TF_Titulo_Pagar, its MainTable;
// every control is bound to the list's DS_TituloPagar). The list creates it
// once and releases it with itself; it creates its sub-windows once and
// releases them with itself.
//
// Above the tabs the header: origin, local company, company, species,
// number, supplier, contract or enrolment, and the key. The tabs, in order:
// "Documento" (dates, currency, value, charges, discounts, exchange closing,
// users, notes), "Distribuição Financeira", "Favorecido", "Modalidade
// Pagamento", "Histórico Pagamento", "Ocorrências", "Anexos", "Nota Entrada"
// (or "Compensação"), "Histórico Cancelamento PagFor", "Conversão",
// "Títulos de Adiantamento" and "Hist. Cancelamento Baixa". Each tab page
// keeps its component name (TabSheet1 ...) so the windows that fill a page
// find it.
//
// Saving: "&Grava" refuses a title without number or species, then saves in
// one transaction (the list's checks run before the post), or, for a return
// title, with a plain post and apply (Gravar). Closing asks to save a changed
// title and keeps a title open whose due period is below the minimum.

#include "foundation/forms/U_DetailGrid.h"
#include "payables/CustoTituloPagarRegras.h"
#include "payables/TituloPagarExibicao.h"
#include "payables/TituloPagarModalidade.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QLabel>

#include <map>
#include <optional>

class TF_Titulo_Pagar;
class TF_Titulo_Pagar_Detalhe_Custo;
class TF_Titulo_Pagar_Detalhe_Modalidade;
class TF_GerarParcelasContasPagar;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class TF_Titulo_Pagar_Detalhe_Anexos;

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe(QWidget *Owner = nullptr);

    // True when the title is opened for editing; false when an approved or
    // endorsed title of a company that forbids changing it is only consulted.
    bool AtivaOuDesativa = true;
    // True while the window shows a title for the approval window.
    bool aprovacao = false;
    // The occurrence (ID_HISTORICO_OCORRENCIA) made current in "Ocorrências"
    // each time the occurrences are read; null leaves the first one current.
    Variant ocorrenciaEmFoco;
    // The payables list that created this window (its dataset is MainTable).
    TF_Titulo_Pagar *Lista = nullptr;
    // The user may change the cost apportionment of an endorsed or approved
    // title (read at each showing from the employee's row).
    bool altera_distribuicao = true;

    // --- Tool bar and header -----------------------------------------------------------
    SpeedButton *b_parcela;      // "G&erar Parcelas"
    Panel *Panel1;
    DBRadioGroup *RG_Origem;     // "Origem" (ORIGEM)
    DBEdit *DBEdit13;            // "Local" (CODIGO_EMPRESA_LOCAL)
    SpeedButton *B_Local;
    DBEdit *DBEdit20;            // "Empresa" (CODIGO_EMPRESA)
    SpeedButton *b_Empresa;
    DBEdit *DBEdit15;            // "Espécie" (CODIGO_ESPECIE)
    SpeedButton *B_Especie;
    DBEdit *DBEdit1;             // "Número" (NUMERO_TITULO)
    DBEdit *DBEdit2;             // "Fornecedor" (CODIGO_FORNECEDOR)
    SpeedButton *b_Fornecedor;
    DBEdit *DBEdit5;             // "CNPJ" (CGC_FORNECEDOR)
    Label *Label40;              // "Contrato"
    DBEdit *DBEdit18;            // ID_CONTRATO
    SpeedButton *B_Contrato;
    Label *lblDocumento;         // "Documento"
    DBEdit *dbdtDocumento;       // DOCUMENTO (the enrolment of an academic title)
    SpeedButton *b_Matricula;
    DBEdit *DBText1;             // "Chave" (SEQUENCIAL_TITULO_PAGAR)
    Label *Label32;              // "Emissão", shown with the invoice tab

    // --- Tabs ------------------------------------------------------------------------------
    PageControl *PageControl1;
    TabSheet *TabSheet1;                    // "Documento"
    TabSheet *TabSheet2;                    // "Distribuição Financeira"
    TabSheet *tbFavorecido;                 // "Favorecido"
    TabSheet *TabSheet4;                    // "Modalidade Pagamento"
    TabSheet *TabSheet3;                    // "Histórico Pagamento"
    TabSheet *TabSheet5;                    // "Ocorrências"
    TabSheet *tabAnexos;                    // "Anexos"
    TabSheet *TabSheet6;                    // "Nota Entrada" / "Compensação"
    TabSheet *TabSheet7;                    // "Histórico Cancelamento PagFor"
    TabSheet *tbs_Conversao;                // "Conversão"
    TabSheet *tabTitulosAdiantamento;       // "Títulos de Adiantamento"
    TabSheet *tbHistoricoCancelamentoBaixa; // "Hist. Cancelamento Baixa"

    // --- "Documento" -----------------------------------------------------------------------
    DBDateEdit *DBDateEdit1;     // "Emissão" (DATA_EMISSAO)
    QLabel *Label6 = nullptr;    // its caption ("Movimento" under the billing method METODO_C)
    DBDateEdit *DBDateEdit2;     // "Vencimento Original"
    DBDateEdit *DBDateEdit3;     // "Vencimento"
    DBEdit *DBEdit4;             // "Moeda" (CODIGO_INDICE)
    SpeedButton *b_indice;
    DBEdit *DBText5;             // DESCRICAO_INDICE
    DBCurrencyEdit *DBEdit7;     // "Valor"
    DBCurrencyEdit *dbMultaPerc; // "Multa" % (JUROS_MULTA)
    DBCurrencyEdit *DBEdit8;     // MULTA
    DBCurrencyEdit *dbMoraPerc;  // "Mora Diária" % (JUROS_MORA)
    DBCurrencyEdit *DBEdit9;     // MORA_DIARIA
    DBCurrencyEdit *DBEdit12;    // "Valor Juros"
    DBCurrencyEdit *dbEdtTaxaBoleto;    // "Taxa de Boleto"
    DBCurrencyEdit *AdrockDBCalcEdit4;  // "Desconto"
    DBComboBox *DBComboBox1;     // "%" or "$" (DESC_TIPO_DESCONTO)
    DBDateEdit *DBDateEdit4;     // "Até" (DATA_DESCONTO)
    DBCurrencyEdit *DBEdit16;    // "Desconto Diário"
    DBEdit *DBEdit10;            // "Banco Portador" (CODIGO_BANCO)
    SpeedButton *b_Banco;
    DBEdit *DBText6;             // NOME_BANCO
    DBEdit *DBEdit11;            // "Nº Título Banco"
    DBCurrencyEdit *DBEdit14;    // "Despesas"
    DBEdit *DBText26;            // "Abatimento"
    DBEdit *DBText7;             // "Valor Atualizado"
    Label *Label45;              // "Cotação Dia"
    DBEdit *DBText28;            // COTACAO_DIA
    Panel *pnlFechamentoCambio;  // "Fechamento Câmbio"
    DBDateEdit *cxDBDateEdit1;   // DATA_FECHAMENTO_CAMBIO
    DBCurrencyEdit *DBEdit3;     // VALOR_FECHAMENTO_CAMBIO
    Panel *GroupBox4;            // "Usuários"
    PageControl *pgcObservacao;
    TabSheet *tbsObservacaoPagar;
    TabSheet *tbsObservacaoPagamentoEletronico;
    DBMemo *edmObservacao;       // OBSERVACAO (1024 characters)
    DBMemo *edmObservacaoPagEletronico; // OBSERVACAO_PAGFOR (40 characters)

    // --- "Favorecido" ----------------------------------------------------------------------
    DBEdit *edtFavorecido;       // CODIGO_FAVORECIDO
    SpeedButton *btnFavorecido;
    Label *lblCNPJ;              // "CNPJ" or "CPF"
    DBEdit *DBTextCNPJ;          // CGC_FAVORECIDO

    // --- "Histórico Pagamento": the currency columns of the summary ------------------------
    Panel *pLegenda;
    Panel *pMoedaNacional;
    Panel *pCotacao;
    Panel *pMoedaEstrangeira;
    Label *lbMoedaNacional;      // "Moeda Nacional"
    Label *lbMoedaEstrangeira;   // the foreign currency's symbol
    // The summary (Panel3): one line per amount, with its value in the
    // national column and, where it has one, in the quotation and foreign
    // columns. Each foreign liquidated line (caption and value) shows or
    // hides as a whole; "Em Aberto" follows right below the last line shown.
    Panel *Panel3;
    Label *LbNacional;           // "Liquidado": VALOR_LIQUIDADO_N
    Label *LbEstrangeira1;       // "Liquidado": VALOR_LIQUIDADO1_E (DBText27)
    Label *LbEstrangeira2;       // "Liquidado": VALOR_LIQUIDADO2_E (DBText15)
    Label *Label42;              // "Em Aberto": DBText11
    Label *DBText27, *DBText15, *DBText11;
    // The other values: title VALOR_TITULO, VALOR_ATUALIZADO (national),
    // VALOR_CAMBIO, COTACAO_HOJE (quotation), VALOR_TOTAL,
    // VALOR_ATUALIZADO_DOLAR, VALOR_LIQUIDO_DOLAR (foreign).
    Label *lbValorTitulo, *lbValorAtualizado, *lbLiquidadoNacional;
    Label *lbValorCambio, *lbCotacaoHoje;
    Label *lbValorTotal, *lbAtualizadoDolar, *lbLiquidoDolar;
    // Fills the summary's values from the title, the history and Q_Resumo.
    void MostraResumo();
    DBGrid *DBGridBaixa;         // the history rows, a reversing row in red
    SpeedButton *b_imprimir;     // "Im&prime": the printed history (only with rows)
    PopupMenu *PopupMenuBaixa;
    MenuItem *MenuItem6;         // "Imprime"
    // "Conversão": the conversion the title took part in (both sides) and the
    // current destination row's header; "Títulos de Adiantamento": the
    // advances that paid the title with their total.
    Query *Q_ConversaoOrigem;
    Query *Q_ConversaoDestino;
    DBGrid *dbg_Origem, *dbg_Destino;
    Label *lbConversao, *lbDataConversao, *lbValorConversao;
    Query *Q_TitulosAdiantamento;
    DBGrid *dbgTitulosAdiantamento;
    Label *lbTotalPago;
    // The currency context of the summary (parameter
    // sequencial_titulo_pagar): CONTA_MOEDA_INTERNACIONAL and the paying
    // currencies of the title's first two foreign payments.
    Query *Q_ConfigKavro;
    // Liquidated sums of the title (VALOR_LIQUIDADO_N, VALOR_LIQUIDADO1_E,
    // VALOR_LIQUIDADO2_E; parameters sequencial, moeda_internacional1 and 2
    // from Q_ConfigKavro).
    Query *Q_Resumo;
    // The title's exchange quotation (VALOR_CAMBIO, COTACAO_HOJE; parameters
    // ORIGEM, VALOR_CAMBIO, CODIGO_INDICE, HOJE bound from the title when it opens).
    Query *Q_Cotacao;
    // "Histórico Cancelamento PagFor": the cancelled electronic-payment
    // sendings (parameter sequencial_titulo_pagar); the tab shows only with rows.
    Query *Q_HistoricoCancelamentoPagFor;
    DBGrid *dbgHistoricoCancelamentoPagFor;
    // "Hist. Cancelamento Baixa": the cancelled settlements (parameter sequencial_titulo).
    Query *Q_HistoricoCancelamento;
    DBGrid *dbgHistoricoCancelamento;

    // --- "Ocorrências" ----------------------------------------------------------------------
    DBGrid *DBGrid4;                // the title's occurrences (read-only)
    SpeedButton *b_add_ocorrencia;  // "Adiciona"
    SpeedButton *b_del_ocorrencia;  // "Exclui"
    PopupMenu *PopupMenuOcorrencia;
    MenuItem *Adiciona2;            // Ins
    MenuItem *Exclui2;              // Ctrl+Del
    // The title's occurrences (parameter sequencial_titulo_pagar), cached.
    Query *Q_HistoricoOcorrencia;
    UpdateSQL UpdateOcorrencia;

    // --- "Anexos" ---------------------------------------------------------------------------
    DBGrid *cxGridAnexos;           // "Descrição", "Arquivo" (a click on the name opens the file)
    SpeedButton *B_AdicionaAnexos;  // "&Adiciona"
    SpeedButton *B_ModificaAnexos;  // "&Modifica"
    SpeedButton *B_ExcluiAnexos;    // "E&xclui   "
    PopupMenu *PopupMenuAnexos;
    // The title's attachments without their content (parameter
    // SEQUENCIAL_TITULO_PAGAR), cached; the content is written apart.
    Query *Q_TituloPagarAnexos;
    UpdateSQL UpdateAnexos;
    // "Nota Entrada": the attachments of the current invoice.
    SpeedButton *B_AnexosNotaEntrada; // " &Anexos"

    // --- Datasets of the tabs --------------------------------------------------------------
    // The cost-apportionment lines of the title (parameter SEQUENCIAL_TITULO_PAGAR).
    Query *Q_Custo_Titulo_Pagar;
    // The advance compensation totals of the title (parameter CHAVE), shown
    // in p_Total ("Valor Título", "Compensado", "Ressarcido", "Saldo").
    Query *Q_Total;
    Panel *p_Total;
    Label *lbTotalAdiantamento, *lbTotalCompensado, *lbTotalRessarcido, *lbSaldo;
    void Q_TotalAfterOpen(DataSet &DataSet);
    // The payment history of the title (parameters sequencial, HOJE); its
    // text is kept in sql_baixa at each showing.
    Query *Q_Baixa;
    // The invoices linked to the title (parameter chave).
    Query *Q_NotaEntrada;
    // The payment modalities of the title (parameter SEQUENCIAL_TITULO_PAGAR),
    // cached; the modality window edits its current row.
    Query *Q_Titulo_Modalidade;

    // --- "Modalidade Pagamento" -------------------------------------------------------------
    DBGrid *DBGrid2;              // the rows: bank, form of posting, value, payee and account
    SpeedButton *SpeedButton1;    // "Ad&iciona"
    SpeedButton *SpeedButton2;    // "&Modifica" (also a double click on the grid)
    SpeedButton *SpeedButton3;    // "Excl&ui"
    PopupMenu *PopupMenuModalidade;
    UpdateSQL Upd_Titulo_Modalidade;
    // The title's total for modalities and what write-offs settled of it
    // (parameter SEQUENCIAL_TITULO_PAGAR); no row without stored rows.
    Query *Q_Total_Modalidade;
    // The title's purchase invoice is closed: its modalities are only shown.
    bool v_nota_entrada_fechado = false;
    // Lays out the tab and wires the rows' dataset.
    void MontaModalidades();
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void Q_Titulo_ModalidadeAfterOpen(DataSet &Linha);
    void Q_Titulo_ModalidadeAfterInsert(DataSet &Linha);
    void Q_Titulo_ModalidadeBeforePost(DataSet &Linha);
    // Reads the title's rows again (and with them the wallet value).
    void AbreModalidades();
    // Q_Total_Modalidade read again for the title.
    ::TotalModalidade AbreTotalModalidade();
    // The wallet value the rows call for, kept until a save the user starts
    // writes it into the title (none: the title keeps its own).
    std::optional<double> ValorCarteiraPendente() const { return valorCarteira_; }

    // --- "Distribuição Financeira" -------------------------------------------------------------
    DBGrid *DBGrid1;             // the lines: "Valor", "Objeto Custo", "Empenho" (or "Conta Contábil")
    SpeedButton *b_adiciona;     // "A&diciona"
    SpeedButton *b_modifica;     // "M&odifica" (also a double click on the grid)
    SpeedButton *b_exclui;       // "E&xclui"
    Label *lblValorTitulo;       // "Valor Título"
    Label *lblDistribuido;       // "Distribuído"
    Label *lblADistribuir;       // "A Distribuir"
    // "Tabela" (unified chart only): an apportionment table applied to the title.
    Panel *PanelTabela;
    Edit *Edit2;                 // the table's key
    SpeedButton *SpeedButton4;   // look-up
    SpeedButton *SpeedButton5;   // apply
    Label *lblTabela;            // the table's description
    void SpeedButton4Click(QObject *Sender);
    void Edit2Exit(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    // The totals of the stored lines (parameter SEQUENCIAL_TITULO_PAGAR); no
    // row while the title has no stored line.
    Query *Q_Total_Custo;
    UpdateSQL Upd_Custo_Titulo_Pagar;
    // Lays out the tab and wires the lines' dataset.
    void MontaDistribuicao();
    // The tab "Histórico Pagamento": history grid, legend, print, summary panels.
    void MontaHistorico();
    void Q_BaixaAfterOpen(DataSet &DataSet);
    void b_imprimirClick(QObject *Sender);
    // The tabs "Conversão" and "Títulos de Adiantamento"; reopened (and shown
    // only with rows) each time the window is shown.
    void MontaVinculos();
    void AbreVinculos();
    // The printed history of the title as "Im&prime" shows it.
    std::unique_ptr<TR_Historico_Pagamento> CriaRelatorioHistorico();
    // The user may take the action (0 add, 1 change, 2 delete) on the lines;
    // aborts with the message otherwise.
    bool VerificaPermissaoDistribuicao(int Acao);
    void b_adicionaClick(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void b_excluiClick(QObject *Sender);
    void Q_Custo_Titulo_PagarAfterInsert(DataSet &Linha);
    void Q_Custo_Titulo_PagarBeforePost(DataSet &Linha);
    void Q_Custo_Titulo_PagarBeforeDelete();
    // Reads the totals again and shows them ("A Distribuir": the title's
    // value while it has no stored line).
    void AbreTotalCusto();
    // The "Tabela" panel (Panel12) and the third column's title by the chart of accounts.
    void AjustaPlanoContas();
    // The apportionment rule's refusal, none when it holds or does not apply.
    std::optional<Recusa> RecusaRateio();
    // "G&erar Parcelas": the instalments dialog over the title, then the
    // window goes on with the last title made.
    void b_parcelaClick(QObject *Sender);
    // A title being changed (and not settled) is saved before instalments.
    void SalvaTituloAntesDasParcelas();

    // --- Sub-windows, created once ----------------------------------------------------------
    TF_Titulo_Pagar_Detalhe_Custo *F_Custo = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade *F_Modalidade = nullptr;
    TF_GerarParcelasContasPagar *F_Parcelas = nullptr;
    TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Ocorrencia = nullptr;
    TF_Titulo_Pagar_Detalhe_Anexos *F_Anexos = nullptr;

    // Runs after each save that reached the database (the list keeps the key).
    std::function<void()> AposGravar;

    // --- The frame -------------------------------------------------------------------------
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void PageControl1Change(QObject *Sender);
    void Grava() override;
    // The save of a return title: post, apply, commit the cache, back to edit.
    void Gravar(Query *Tabela);
    // Re-reads the stored title into the list's record (after occurrences).
    void RecarregaTitulo();
    void AjustaPaineisMoeda(bool Estrangeira);

    // --- Header and origins -----------------------------------------------------------------
    void b_EmpresaClick(QObject *Sender);
    void DBEdit20Exit(QObject *Sender);
    void B_LocalClick(QObject *Sender);
    void DBEdit13Exit(QObject *Sender);
    void B_EspecieClick(QObject *Sender);
    void DBEdit15Exit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void b_FornecedorClick(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void RG_OrigemEnter(QObject *Sender);
    void RG_OrigemClick(QObject *Sender);
    void RG_OrigemChange(QObject *Sender);
    void RG_OrigemExit(QObject *Sender);
    void B_ContratoClick(QObject *Sender);
    void DBEdit18Exit(QObject *Sender);
    void b_MatriculaClick(QObject *Sender);
    void edtFavorecidoExit(QObject *Sender);
    void btnFavorecidoClick(QObject *Sender);
    void AplicaLocalCobrancaUsuario();

    // --- Amounts -----------------------------------------------------------------------------
    void DBDateEdit2Exit(QObject *Sender);
    void DBDateEdit3Exit(QObject *Sender);
    void b_indiceClick(QObject *Sender);
    void DBEdit4Exit(QObject *Sender);
    void DBEdit7Exit(QObject *Sender);
    void dbMultaPercExit(QObject *Sender);
    void DBEdit8Exit(QObject *Sender);
    void dbMoraPercExit(QObject *Sender);
    void DBEdit9Exit(QObject *Sender);
    void DBEdit12Exit(QObject *Sender);
    void AdrockDBCalcEdit4Exit(QObject *Sender);
    void DBComboBox1Exit(QObject *Sender);
    void DBEdit16Exit(QObject *Sender);
    void dbEdtTaxaBoletoExit(QObject *Sender);
    void b_BancoClick(QObject *Sender);
    void DBEdit10Exit(QObject *Sender);
    void Calcula_Valor_Liquido();
    double RetornaValorLiquido();
    // Total paid on the title outside any payment modality.
    double TotalPagoSemModalidade();
    void ExibeFechamentoCambio();

    // --- Occurrences -------------------------------------------------------------------------
    void b_add_ocorrenciaClick(QObject *Sender);
    void b_del_ocorrenciaClick(QObject *Sender);
    // A click on a cell of the occurrence grid (0-based column).
    void DBGrid4CellClick(int Coluna);
    void Q_HistoricoOcorrenciaAfterInsert(DataSet &DataSet);
    void Q_HistoricoOcorrenciaBeforePost(DataSet &DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(DataSet &DataSet);
    void AbreOcorrencias();

    // --- Attachments -------------------------------------------------------------------------
    void tabAnexosShow();
    void B_AdicionaAnexosClick(QObject *Sender);
    void B_ModificaAnexosClick(QObject *Sender);
    void B_ExcluiAnexosClick(QObject *Sender);
    void cxGridAnexosDBTVDblClick(QObject *Sender);
    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
    void Q_TituloPagarAnexosAfterOpen(DataSet &DataSet);
    void Q_TituloPagarAnexosAfterInsert(DataSet &DataSet);
    void Q_TituloPagarAnexosBeforePost(DataSet &DataSet);
    void Q_TituloPagarAnexosAfterPost(DataSet &DataSet);
    void B_AnexosNotaEntradaClick(QObject *Sender);
    // The invoices of the title; "&Vencimentos": the payables of the chosen one.
    // The tab holds the invoice group, and for an advance ("Compensação")
    // also the write-off group and the totals below it.
    QWidget *gbNotaEntrada;
    QWidget *gbTipoBaixa;
    DBGrid *dbg_NotaEntrada;
    void MontaNotasEntrada();
    Query *Q_TipoBaixa;     // titles settled with the title (an advance)
    DBGrid *dbg_TipoBaixa;
    SpeedButton *SpeedButton6;
    void SpeedButton6Click(QObject *Sender);
    PopupMenu *PopupMenuNotaEntrada;
    MenuItem *Vencimentos1; // "&Vencimentos" of the invoice grid: presses the button
    // The invoice tab laid out for an advance or for any other title.
    void LeiauteCompensacao(bool Adiantamento);
    void AbreAnexos();

    // --- Showing rules ---------------------------------------------------------------------
    // The controls of each group the showing switches (the tabs of later
    // windows add theirs). Menu items and
    // widgets alike.
    std::map<GrupoControle, QList<QObject *>> ControlesDoGrupo;
    // Applies one case's table of groups.
    void AplicaCaso(CasoExibicao Caso);
    // Every control of the group is usable (enabled, and an edit or memo
    // takes typing; for AbaNotaEntrada: the tab is shown).
    bool GrupoLigado(GrupoControle Grupo) const;
    // The controls as the opening mode allows (nothing in the approval view).
    void AtivaDesativaControle();
    // A forecast being changed may become an ordinary expense.
    void habilita_origem_previsao();
    // The emission date as the list's rule allows.
    void HabilitaDataEmissao();

    // --- What the list and the other tabs reach ------------------------------------------------
    // The title's cost lines, read again for the list's current title.
    void AbreCustos();
    // The title has cost-apportionment lines.
    bool PossuiCustos();
    // Regenerates the title's cost lines (the apportionment's rules).
    void GeraCustoTituloPagar();
    // Checks the title's cost apportionment (the apportionment's rules).
    void Verifica_Rateio();
    // The origin options as the title allows: a conversion keeps its origin,
    // no other title may become one; payroll and advance are never chosen here.
    void HabilitaOpcoesOrigem(const QString &Origem);
    // The company of a saved title stays when the data is replicated.
    void BloqueiaEmpresa();
    // Brings the editor of a column forward, when this window has one that
    // can take the focus.
    void FocaCampo(const QString &Coluna);
    // Locks the editor of a column (read-only, button-face colour).
    void BloqueiaCampo(const QString &Coluna);
    // Shows the current title without entering editing.
    void MostraConsulta();
    // The value of the origin option chosen in the group ("" for none).
    QString OrigemEscolhida() const;
    // The title's invoices are unlinked when it is saved (the origin moved
    // away from invoices with the user's consent).
    bool DesvinculaNotasAoGravar() const { return !desvincularNotas_.isNull(); }

private:
    std::optional<double> valorCarteira_;
    // The wallet value into the title being saved, with its net value.
    void aplicaValorCarteira();
    // The payment history as the showing reads it (no filter).
    void abreBaixa();
    // Q_ConfigKavro, then Q_Resumo with its currencies.
    void abreResumo();
    void abreCotacao();
    void abreCancelamentosPagFor();
    void abreHistoricoCancelamento();
    // Reopens a query with one parameter bound to the title's key.
    void abrePorTitulo(Query *Q, const QString &Parametro);
    // A query of the window on the library's database.
    Query *consulta(const char *Nome, const QString &Sql);
    // Saves the title before a modality row is added or changed.
    void gravaAntesDaModalidade();
    // The modality window over a new row or the current one; afterwards the
    // title back in edit (unless its invoice is closed) and the rows read again.
    void abreJanelaModalidade(bool Nova);
    QString sql_baixa;
    int oldOrigem = -1;
    int gerou_parcela = 0;
    int plano_contas_unificado = 0;
    // The key of the title whose invoices the next save unlinks (null: none).
    Variant desvincularNotas_;

    DataSet &titulo() const;
    bool editando() const;
    // The title comes from the merchandise-returns wizard.
    bool devolucao() const;
    // Sets a column of the title, which enters editing when it browses.
    void defineCampo(const char *Coluna, const Variant &Valor);
    DataControl *editor(const QString &Coluna);
    void ValidaEmpresaPermitida(const Variant &Empresa, QWidget *Campo);
    // A look-up through TF_PesquisaGlobal5; null when cancelled.
    Variant pesquisa(QWidget *Campo, const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao);
    // A chosen value (none: cancelled) into the column, then the field's exit handler.
    void escolhe(const Variant &Valor, const char *Coluna, QObject *Campo,
                 void (TF_Titulo_Pagar_Detalhe::*Saida)(QObject *));
    // A look-up through TF_PesquisaGlobal (result column 2); null when cancelled.
    Variant pesquisaSimples(QWidget *Campo, const char *Sql, bool PorPalavra);
    void mostraNotaEntrada(bool Visivel);
    // Switches one group's controls.
    void ligaGrupo(GrupoControle Grupo, bool Liga);
    // The company as data replication allows (never editable under it).
    void empresaPorReplicacao();
    // The currency captions of "Histórico Pagamento" (its symbols appended once).
    void resumoMoedas();
    // Reopens the tabs' datasets for the title.
    void abreDadosDasAbas();
    // The white or grey of the header and document edits by their state.
    void pintaPorEstado();
    void ajustaDocumentoFavorecido(const QString &TipoPessoa);
    // The discount date (and the type, when it comes next) follow whether
    // the title has a discount; `Proximo` takes the focus when it has one.
    void ajustaDesconto(bool Desconto, QWidget *Proximo);
    bool confereDataDesconto();
    void desvinculaNotasPendentes();
    void reabreNotaEntrada();
    // The invoice's lines wait for the title's save to be regenerated in it.
    bool regeneraCustos_ = false;
    DBGridColumn *colunaEmpenho_ = nullptr;
    void regeneraCustosPendentes();
    // The list searched again for every open title (after instalments).
    void repesquisaLista();
    // Saves the title before its occurrences change: an edited title not yet
    // settled, and (`Inserido`) a title being inserted; back in edit after.
    void gravaAntesDosFilhos(bool Inserido);
    // After an occurrence changed: the title read again, in edit.
    void recarregaDepoisDosFilhos();
    // A title being inserted is saved before its first attachment.
    void gravaTituloNovo();
    // The bytes of the file chosen in the attachment window into its row.
    void gravaConteudoEscolhido();
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
