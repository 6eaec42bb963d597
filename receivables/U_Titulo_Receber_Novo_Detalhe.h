#pragma once

// "Detalhes do Título a Receber": the one-record editor of a receivable over
// the receivables list's dataset (Q_Titulo_Receber of TF_Titulo_Receber_Novo,
// its MainTable). The list creates it once and releases it with itself; the
// window creates its instruction line dialog and the instalment generator
// once and releases them with itself.
//
// Above the tabs the header: key, company, local company, species, number,
// customer with its CNPJ, assignor, issuer, agent, commitment (or ledger
// account), cost object, collection species, bank, account, the origin
// options and the correspondent strip. The tabs, in order: "Documento",
// "Instruções", "Boleto", "Negociação", "Histórico Recebimento",
// "Conversão", "Serasa/PEFIN", "Lucros e Perdas", "Observações",
// "Comentários", "Comissão", "Hist. Cancelamento Baixa"; each keeps its
// component name (TabSheet1 ...) so the windows that fill a page find it.
//
// Which fields a showing locks is the table of TituloReceberDetalheRegras
// (origin, state, the user's ALTERAR_TITULO, a manual title sent for
// approval). "&Grava" saves through the framework (one transaction), or in
// return mode with a plain post and apply; "G&erar Parcelas" saves, runs the
// instalment generator and shows the last instalment made.

#include "boleto/titulo_receber/JanelasTituloReceber.h"
#include "foundation/forms/U_DetailGrid.h"
#include "receivables/TituloReceberBoletoRegras.h"
#include "receivables/TituloReceberDetalheRegras.h"

#include "platform/ui/DBControls.h"

#include <QLabel>

#include <map>
#include <vector>

// What the merchandise-returns wizard shows this window while it runs: it
// sets titulo_devolucao before pressing the list's "Novo", and the window
// then saves and closes without the framework's commit and questions. The
// wizard points AssistenteDevolucaoTituloReceber at itself while it lives.
class TDevolucaoTituloReceber
{
public:
    virtual ~TDevolucaoTituloReceber() = default;
    bool titulo_devolucao = false;
};
extern TDevolucaoTituloReceber *AssistenteDevolucaoTituloReceber;

class TF_GerarParcelasContasReceber;
class TF_Titulo_Receber_Novo_Detalhe_Instrucao;
class TF_Acompanhamento_Titulo_Receber;
class DBGrid;
class CheckBox;
class QRadioButton;

// The boleto windows reach it through TDetalheTituloReceberBoleto
// (JanelaDetalheTituloReceber while it lives).
class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2, public TDetalheTituloReceberBoleto
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe(QWidget *Owner = nullptr);

    // Batch boleto run in progress (the boleto actions set it; the
    // interface holds vMostrouTelaImpressaoBoleto and vErroHomologacao).
    bool ImpressaoBoletoPelaTelaTituloReceber = false;

    // --- Tool bar ----------------------------------------------------------------------------
    SpeedButton *b_parcela;          // "G&erar Parcelas"
    SpeedButton *B_EnviarAprovacao;  // "Enviar Aprovação"
    Panel *pnlSituacaoAprovacao;     // the approval strip
    Label *Label36;                  // "Aprovação" or "Reprovação"
    DBEdit *DBText_DESCRICAO_SITUACAO;

    // --- Header --------------------------------------------------------------------------------
    Panel *Panel1;
    DBEdit *DBText_Chave;            // "Chave" (CHAVE)
    DBEdit *DBEdit_Empresa;          // "Empresa" (CODIGO_EMPRESA)
    SpeedButton *b_empresa;
    DBEdit *DBEdit_EmpresaLocal;     // "Local" (CODIGO_EMPRESA_LOCAL)
    SpeedButton *b_Local;
    DBEdit *DBEdit_Especie;          // "Espécie" (CODIGO_ESPECIE)
    SpeedButton *B_Especie;
    DBEdit *DBEdit_Numero;           // "Número" (NUMERO_TITULO)
    DBEdit *DBEdit_Cliente;          // "Cliente" (CODIGO_CLIENTE)
    SpeedButton *b_cliente;
    Label *lbl_CNPJ;                 // the customer's CGC
    DBEdit *DBEdit_Cedente;          // "Cedente" (CODIGO_CEDENTE)
    SpeedButton *btnCedente;
    DBEdit *DBEdit_Emitente;         // "Emitente" (CODIGO_CLIENTE_EMITENTE)
    SpeedButton *b_emitente;
    DBEdit *DBEdit_Representante;    // "Agente" (CODIGO_REPRESENTANTE)
    SpeedButton *b_representante;
    QLabel *lbl_Empenho = nullptr;   // "Empenho" or "Conta Contábil"
    DBEdit *DBEdit_Empenho;          // CODIGO_EMPENHO
    SpeedButton *b_empenho;
    QLabel *lbl_ObjetoCusto = nullptr;
    DBEdit *DBEdit_ObjetoCusto;      // "Objeto Custo" (CODIGO_OBJETO_CUSTO)
    SpeedButton *b_objeto_custo;
    DBEdit *DBEdit_ObjetoCusto_Descricao;
    DBEdit *DBEdit_EspecieCobranca;  // "Espécie Cobrança" (ID_ESPECIE_COBRANCA)
    SpeedButton *b_Especie_Cobranca;
    DBEdit *DBEdit_Banco;            // "Banco" (CODIGO_BANCO)
    SpeedButton *b_banco;
    QLabel *lbl_Conta = nullptr;     // "Conta Corrente"
    DBEdit *DBEdit_Conta;            // NUMERO_CONTA
    SpeedButton *b_conta_corrente;
    DBEdit *DBEdit_Conta_Descricao;  // NOME_CONTA_CORRENTE
    DBRadioGroup *AdrockDBRadioGroup1; // "Origem" (ORIGEM)
    Label *lbl_DocumentoOrigem;      // "Documento Origem", with the invoice the title was born from
    Label *DBText_DocumentoOrigem;
    Panel *Panel8;                   // the correspondent bank and account (read-only)
    Panel *GroupBoxUsuarios;         // "Usuários"

    // --- Tabs ----------------------------------------------------------------------------------
    PageControl *PageControl1;
    TabSheet *TabSheet1;     // "Documento"
    TabSheet *TabSheet5;     // "Instruções"
    TabSheet *TabBoleto;     // "Boleto"
    TabSheet *TabSheet4;     // "Negociação"
    TabSheet *TabSheet2;     // "Histórico Recebimento"
    TabSheet *TabConversao;  // "Conversão"
    TabSheet *TabSerasa;     // "Serasa/PEFIN"
    TabSheet *TabSheet7;     // "Lucros e Perdas"
    TabSheet *TabSheet3;     // "Observações"
    TabSheet *TabSheet6;     // "Comentários"
    TabSheet *TabSheet8;     // "Comissão"
    TabSheet *TabSheet9;     // "Hist. Cancelamento Baixa"

    // --- "Documento" ---------------------------------------------------------------------------
    QLabel *lbl_Emissao = nullptr;       // "Emissão" or "Movimento"
    DBDateEdit *DBEdit_DataEmissao;      // DATA_EMISSAO
    DBDateEdit *DBEdit_VencimentoOriginal; // "Vencimento Original"
    DBDateEdit *DBEdit_Vencimento;       // "Vencimento"
    DBCurrencyEdit *DBEdit_Valor;        // "Valor"
    DBCurrencyEdit *DBEdit_Multa;        // "Multa"
    DBCurrencyEdit *DBEdit_Mora;         // "Mora Diária"
    DBCurrencyEdit *DBEdit_Desconto;     // "Desconto"
    DBDateEdit *DBEdit_DataDesconto;     // "%  até"
    DBCurrencyEdit *DBEdit_Abatimento;   // "Abatimento" (shown only)
    DBCurrencyEdit *DBEdit_Despesas;     // "Despesas"
    DBEdit *DBEdit_NumeroBanco;          // "Nº Título Banco" (always disabled)
    DBEdit *DBEdit_NumeroCorrespondente; // "Nº Título Banco Correspondente"
    DBEdit *DBEdit_Moeda;                // "Moeda" (CODIGO_INDICE)
    SpeedButton *b_indice;
    DBCurrencyEdit *DBEdit_ValorAtualizado; // "Valor Atualizado"
    Label *lbl_CotacaoDia;               // "Cotação Dia"
    DBEdit *DBText_CotacaoDia;           // COTACAO_DIA
    DBEdit *DBText_CotacaoEmissao;       // "Cotação Dia Emissão"
    Panel *pnlFechamentoCambio;          // "Fechamento Câmbio"
    DBDateEdit *DBEdit_DataFechamento;
    DBCurrencyEdit *DBEdit_ValorFechamento;
    DBEdit *DBEdit_NotaSaida;            // "Nota Saída", "Espécie", "Série" (read-only)
    DBEdit *DBEdit_EspecieNota;
    DBEdit *DBEdit_SerieNota;
    DBDateEdit *DBEdit_DataBaixaPerda;   // "Data Baixa Perda"
    DBMemo *DBMemo_Observacao;           // "Observação" (1024 characters)
    std::vector<DBEdit *> CifrasMoedaNacional; // CIFRA_MOEDA_NACIONAL beside the values

    // --- "Instruções" (U_Titulo_Receber_Novo_Detalhe_Instrucoes.cpp) -----------------------------
    DBGrid *DBGrid2;
    SpeedButton *b_del_instrucao;    // "Exclui"
    SpeedButton *b_add_instrucao;    // "Adiciona"
    SpeedButton *b_mod_Instrucao;    // "Modifica"
    PopupMenu *PopupMenuInstrucao;
    MenuItem *AdicionaInstrucao1;
    MenuItem *ExcluiInstrucao1;
    // Set by a caller that opens the window to look only (the payables
    // approval): instruction lines are never deleted, whatever line is focused.
    bool SemExclusaoInstrucao = false;

    // --- "Observações" and "Comentários" (U_Titulo_Receber_Novo_Detalhe_Abas.cpp) --------------
    DBGrid *DBGrid_Observacao;
    SpeedButton *b_add_observacao, *b_mod_observacao, *b_del_observacao;
    DBGrid *DBGrid_Comentario;
    SpeedButton *b_add_comentario, *b_mod_comentario, *b_del_comentario;
    // The "Boleto" tab's buttons ("Visualiza", "Envia", "Atualizar", "Substituir", "Complementar")
    // and the title's stored boletos, newest first (U_Titulo_Receber_Novo_Detalhe_Boletos.cpp).
    Panel *PanelBoleto;
    std::vector<SpeedButton *> BotoesBoleto;
    SpeedButton *btnVisualizaBoleto, *btnEnvia, *btnNovoBoleto, *btnSubstituirBoleto, *btnComplementar;
    DBGrid *DBGrid_Boleto;
    // "Negociação" (U_Titulo_Receber_Novo_Detalhe_Negociacao.cpp): the borderô
    // and "Título retornado para a Carteira de Cobrança".
    Panel *PanelBordero;
    QRadioButton *rbBanco, *rbFactoring;
    CheckBox *cbRetornadoCarteira;
    // "Conversão": the conversions the title took part in, their origin
    // titles and the destination titles of the current conversion.
    DBGrid *DBGrid_Origem, *DBGrid_Destino;
    // "Serasa/PEFIN": the titles of the title's notice and the notice's boleto.
    DBGrid *DBGrid_OrigemSerasa, *DBGrid_BoletoSerasa;
    SpeedButton *btnVisualizaBoletoSerasa; // "Visualiza"

    // --- "Lucros e Perdas" -------------------------------------------------------------------
    DBEdit *DBEdit_IndiceLucroPerda;         // "Índice" (CODIGO_INDICE_LUCRO_PERDA)
    DBCurrencyEdit *DBEdit_ValorLucroPerda;  // VALOR_LUCRO_PERDA

    // --- Datasets ------------------------------------------------------------------------------
    // The financial parameters of the company shown (parameter codigo_empresa).
    Query *Q_Parametro;
    // The document the title was born from (parameter chave).
    Query *Q_DocumentoOrigem;
    // The title's instruction lines (parameter sequencial); the line dialog edits them.
    Query *Q_Instrucao;
    DataSet *DSQ_Instrucao_Titulo;
    UpdateSQL UpdateInstrucao;
    // The borderô of the title (parameters sequencial_bordero, chave) and
    // the conversions (parameter chave; origins by IN-list 50; destinations
    // of one conversion, parameter conversao).
    Query *Q_Bordero;
    Query *Q_Conversao;
    Query *Q_Origem;
    Query *Q_Destino;
    // The PEFIN notice of the title (parameter chave, both).
    Query *Q_OrigemSerasa;
    Query *Q_BoletoSerasa;
    // Observation lines (parameter SEQUENCIAL) and comments (parameter chave).
    Query *Q_Observacao;
    UpdateSQL UpdateObservacao;
    Query *Q_Comentario;
    UpdateSQL UpdateComentario;
    // The title's receipts (parameter chave), in "Histórico Recebimento".
    Query *Q_Historico;
    DBGrid *DBGrid_Historico;
    // (U_Titulo_Receber_Novo_Detalhe_Resumo.cpp) The currencies of the
    // configuration and of the title's receipts (parameter chave), and the
    // net received per currency (parameters chave, moeda1, moeda2), under
    // the history: national panel, quotation panel and foreign panel with
    // its two "Liquidado" rows.
    Query *Q_ConfigKavro;
    Query *Q_Resumo;
    Panel *pnlMoedaNacional, *pnlCotacao, *pnlMoedaEstrangeira;
    Label *lblMoedaNacional, *lblMoedaEstrangeira, *lblLiquidado1, *lblLiquidado2;
    DBEdit *DBText_Liquidado1, *DBText_Liquidado2;
    // "Comissão": the agents' commission lines of the title (parameter
    // chave) and the titles its commission went to through a conversion,
    // listed in a panel that takes the tab when there are any.
    Query *Q_Comissao;
    Query *Q_Comissao_Transferida;
    DBGrid *DBGrid_Comissao;
    Panel *pnlComissaoTransferida;
    Label *lblComissaoTransferida;
    // "Hist. Cancelamento Baixa": the title's cancelled write-offs (parameter chave).
    Query *Q_HistCancelamentoBaixa;
    DBGrid *DBGrid_HistCancelamento;
    // The title's stored boletos (parameter chave).
    Query *qryTituloReceberBoleto;

    // --- Owned windows ---------------------------------------------------------------------------
    TF_Titulo_Receber_Novo_Detalhe_Instrucao *F_Instrucao = nullptr;
    TF_GerarParcelasContasReceber *F_Parcelas = nullptr;
    TF_Acompanhamento_Titulo_Receber *F_Acompanhamento = nullptr;

    // KAVRO.CONFIG_KAVRO.PLANO_CONTAS_UNIFICADO and UTILIZA_EMPRESA_LOCAL are
    // the interface's plano_contas_unificado and nUtilizaEmpresaLocal.
    // Bank code and account key last validated, and now present.
    Variant old_banco, old_conta, new_banco, new_conta;
    // 1 after instalments were generated / after an instruction left a title
    // without updated value (the closing step reloads the list).
    int gerou_parcela = 0;
    int gerou_abatimento_integral = 0;
    // Late-interest and fine rates of the collection species.
    double mora = 0;
    double multa = 0;
    // The account number was typed and is resolved on leaving it.
    bool PesquisarConta = false;
    double NewCodBanco = 0, OldCodBanco = 0;
    // The search text handed to the list after instalments were generated.
    QString numero;

    // --- For the boleto windows ---------------------------------------------------------------
    DataSet &TituloDetalhe() override { return titulo(); }
    Variant DescontoAbatimentoBoleto(double CodigoEmpresa) override;
    void ReabreBoletosTitulo() override;

    // --- Opening, saving, closing -----------------------------------------------------------------
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void Grava() override;
    void B_NovoClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void b_parcelaClick(QObject *Sender);
    // Re-reads the title from the database into the list's row without
    // writing it (the instruction dialog's commit hook).
    void AtualizaTituloReceber();
    void RecarregaTituloReceber();

    // --- Field rules ---------------------------------------------------------------------------------
    // The collecting-account check of the title being posted (the list's posting calls it).
    void ValidaContaCorrente();
    // The cost-object rule of the ledger account of a commitment (a ledger
    // account number under the unified chart).
    void verifica_conta_contabil(const QString &codigo_empenho) override;
    // The account look-up of the title's bank; the chosen column or null.
    Variant pesquisaContaCorrente(int colunaRetorno);
    // The account's name into the row; false when there is no such account.
    bool BuscarDadosConta(double sequencial_conta_corrente);
    void ClienteExit();
    void CedenteExit();
    void EmitenteExit();
    void RepresentanteExit();
    void EmpresaExit();
    void EmpresaLocalExit();
    void EspecieExit();
    void EmpenhoExit();
    void ObjetoCustoExit();
    void b_objeto_custoClick();
    void EspecieCobrancaExit();
    void BancoEnter();
    void BancoExit();
    void ContaChange();
    void ContaExit();
    void b_conta_correnteClick();
    void MoedaExit();
    void ValorExit();
    // The open value of the stored title by the profit-and-loss index at its due date.
    void IndiceLucroPerdaExit();
    void DescontoEnter();
    void DescontoExit();
    void VencimentoOriginalExit();
    void OrigemChange();

    // --- "Instruções" ---------------------------------------------------------------------------
    // Whether the title has an instruction whose kind modifies the field of
    // the code (T the discount, L the local company, V the value ...).
    bool PossuiInstrucaoAlteracao(const QString &Campo) const;
    void HabilitaEmpresaLocal(bool Habilita);
    void HabilitaDesconto(bool Habilita);
    // Local company and discount free unless an instruction changed them.
    void AplicaTravasDeInstrucao();
    void AbreInstrucoes();
    void b_add_instrucaoClick(QObject *Sender);
    void b_mod_InstrucaoClick(QObject *Sender);
    void b_del_instrucaoClick(QObject *Sender);
    void DBGrid2DblClick(QObject *Sender);
    // The buttons of the current line.
    void Q_InstrucaoAfterScroll(DataSet &D);
    void Q_InstrucaoAfterInsert(DataSet &D);
    void Q_InstrucaoBeforePost(DataSet &D);
    void Q_InstrucaoAfterPost(DataSet &D);
    void Q_InstrucaoBeforeDelete(DataSet &D);
    // The national-currency symbols beside the values of a foreign-currency title.
    void MostraCifrasMoedaNacional();

    // --- Other tabs ------------------------------------------------------------------------------
    void PageControl1Change(QObject *Sender);
    void b_add_observacaoClick(QObject *Sender);
    void b_mod_observacaoClick(QObject *Sender);
    void b_del_observacaoClick(QObject *Sender);
    void b_add_comentarioClick(QObject *Sender);
    void b_mod_comentarioClick(QObject *Sender);
    void b_del_comentarioClick(QObject *Sender);
    void AbreComentarios();
    // The borderô's data and whether it went to a bank or a factoring company.
    void AbreBordero();
    // Reopens the conversions, lists them under IN-list 50 and reopens the
    // origin and destination titles.
    void AbreConversoes();
    // Reopens the PEFIN notice's titles and boleto; "Visualiza" only with a boleto.
    void AbreSerasa();
    // The currencies and the net received per currency reopened.
    void AbreResumo();
    // The history's panels and captions by the currencies (opening step),
    // and the captions put back (closing step).
    void MostraPaineisMoeda();
    // The quotation and foreign-currency panels as the title's currency asks
    // (shown under the currency's symbol for one other than the national).
    void MostraPaineisCotacao();
    void RestauraLegendasMoeda();
    // The summary shows something received (national or either foreign row).
    bool ResumoMostraRecebido() const;
    void AbreComissaoTransferida();
    void RecolheComissaoTransferida();

    // --- Boleto actions (U_Titulo_Receber_Novo_Detalhe_Boletos.cpp) ----------------------------------
    // "Visualiza": the newest stored boleto opened (none: the offer to generate one).
    void btnVisualizaBoletoClick(QObject *Sender);
    // "Envia": the newest stored boleto attached to a notification of the customer's entity.
    void btnEnviaClick(QObject *Sender);
    // "Atualizar": the print-options window for the title, or (while the list
    // runs its batch, ImpressaoBoletoPelaTelaTituloReceber) the new boletos of
    // the list's ticked titles without one.
    void btnNovoBoletoClick(QObject *Sender);
    void btnComplementarClick(QObject *Sender);
    void btnSubstituirBoletoClick(QObject *Sender);
    // The boleto of the title's PEFIN notice item.
    void btnVisualizaBoletoSerasaClick(QObject *Sender);
    // A title linked to an invoice that is not authorised: in a batch an
    // Exception with the message, else an error box and the silent abort.
    void VerificaSituacaoNota(const Variant &Chave);
    // The account a title's boleto is homologated for: the correspondent's when filled.
    static double ContaDoBoleto(DataSet &Titulo);

    // --- Approval hand-off (U_Titulo_Receber_Novo_Detalhe_Aprovacao.cpp) --------------------------
    void ConfiguraBotaoAprovacao();
    void AtualizaCorSituacao();
    // The approval state of the title as the database has it now, shown in
    // the row, the strip and the button.
    void releSituacaoAprovacao();
    void mostraSituacaoAprovacao(const QString &Situacao, const Variant &Usuario, const Variant &Data);
    // True: every field as for a new title; false: the locks of a title sent or decided.
    void HabilitaCamposTitulo(bool Habilita);
    void B_EnviarAprovacaoClick(QObject *Sender);

    // --- Used by the list and the windows that open a title ---------------------------------------------
    // Origin options a title allows: a new title other than an invoice's
    // takes "Diversos" or "Previsões"; a stored one keeps its origin.
    void HabilitaOpcoesOrigem(const QString &Origem);
    // Reopens Q_Parametro for the company of the record.
    void AbreParametros(const Variant &Empresa);
    // The company of a saved title stays when the data is replicated.
    void BloqueiaEmpresa();
    // The issue date of a title accepted within the allowed window is kept.
    void BloqueiaDataEmissao();
    // Return mode: the merchandise-returns wizard opened the title.
    bool ModoDevolucao() const;
    // Whether a group of fields takes input (tests and the approval hand-off).
    bool GrupoLigado(TituloReceberDetalhe::Grupo Grupo) const;
    void LigaGrupo(TituloReceberDetalhe::Grupo Grupo, bool Liga);

private:
    DataSet &titulo() const;
    bool editando() const;
    Field &campo(const char *Coluna) const;
    // The company name of a company code field (the code's exit).
    void poeNomeEmpresa(const char *Codigo, const char *Nome);
    // Code field look-ups: the statement, result column, word search and the exit to run.
    void pesquisa(DBEdit *Campo, const QString &Sql, int Resultado, bool PorPalavra, void (TF_Titulo_Receber_Novo_Detalhe::*Saida)());
    // Leaves a refused field: message, focus, silent abort.
    [[noreturn]] void recusa(const TituloReceberDetalhe::Recusa &R, QWidget *Campo);
    void aplicaBloqueios();
    void focaPrimeiro();
    void PostaObservacoes();
    void GravaObservacoes();
    void reabreDadosDasAbas();
    // The title saved without closing when it has unsaved changes (always
    // with Sempre, also in return mode), then left in edit state.
    void salvaAntesDeUmaLinha(bool Sempre);
    // Builds the tabs (one source file each).
    void montaInstrucoes();
    void montaAbas();
    void montaNegociacao();
    void montaAprovacao();
    void montaResumo();
    void montaBoletos();
    // What the boleto actions check of a title.
    bool PossuiRecebimento(const Variant &Chave) const;
    bool ValorBoletoModificado(const Variant &Chave) const;
    QString NotaNaoAutorizadaDoTitulo(const Variant &Chave) const;
    TituloReceberBoleto::SituacaoBoleto SituacaoBoletoDoTitulo();
    // Without a stored boleto: asks to generate one (and does on Yes); true when one exists.
    bool OfereceGerarBoleto();
    void GeraBoletosDoLote();
    void AbreBoletoComplementar(const QString &Origem);
    // After the complementary window: the open value read back and the opening step again.
    void RefazAposComplemento();
    // A grid menu item's handler: clicks the button when it is enabled.
    static NotifyEvent clicaSeLigado(SpeedButton *Botao);

    std::map<TituloReceberDetalhe::Grupo, std::vector<QWidget *>> grupos_;
};

extern TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe;
