#pragma once

// "Detalhes Nota Entrada": one purchase invoice, over the current row of the
// list's query (F_NotasEntrada->Q_Nota_Entrada), which the list creates once
// with itself and hands over with AlteraRegistro (edit) or ConsultaRegistro
// (the approval's viewer). Its show rebuilds the tabs and panels from the
// header row: the item tab by origin, then the category's rules
// (MostraFolders, see DecideAbas in NotasEntradaRegras.h). "&Grava" saves
// the header through the list's cached update and writes the audit line of
// a number change in the same transaction.
//
// The items, taxes, financial distribution and document fields of the
// other tabs are each in a unit of their own (U_NotasEntradaDetalhe*.cpp).

#include "foundation/forms/U_DetailGrid.h"
#include "purchases/invoices/NotasEntradaCusto.h"
#include "purchases/invoices/NotasEntradaGravacao.h"
#include "purchases/invoices/NotasEntradaRegras.h"
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <functional>

class TF_NotasEntrada;

// The states of an invoice (the company's, the sender's from the list) and
// whether its category is a freight document.
struct EstadosNota {
    bool Frete = false;
    QString UfEmpresa, UfCliFor;
};
EstadosNota estadosDa(const DataSet &Nota);

class TF_NotasEntradaDetalheCusto;

class TF_NotasEntradaDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalhe(QWidget *Owner = nullptr);

    TF_NotasEntrada *Lista = nullptr;

    qint64 numero_antigo = 0;
    QString Usuario;
    QString Log_Kavro;
    bool alterou_tributacao = false;
    bool v_AlterouQuery = false;
    bool v_ConfirmaAlteracao = false;
    double new_descontos = 0;
    double old_descontos = 0;
    double vnotaTransferenciaICMS = 0;
    double V_PossuiRegimeEspecial = 0;
    int plano_contas_unificado = 0;
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    QString nome_categoria;
    // What the last show or category change decided.
    AbasNota Abas;

    Query *Q_Parametros;
    Query *Q_ModalidadeFrete;
    Query *Q_UF;
    Query *Q_UF_Destino;
    Query *Q_TipoLigacao;
    Query *Q_GrupoTensao;

    Panel *Panel1;
    Label *Label1;
    DBEdit *DBEdit1;          // the sender's tax number
    SpeedButton *b_fornecedor;
    DBEdit *DBText1;          // the sender's name
    DBEdit *DBEdit4;          // NOTA_ENTRADA
    Label *Label_Documento;
    DBEdit *DBEdit25;         // DOCUMENTO
    Label *Label_Complemento;
    DBEdit *DBEdit30;         // NUMERO_COMPLEMENTO
    DBEdit *DBEdit5;          // company
    SpeedButton *b_empresa;
    DBEdit *DBEdit28;         // category
    SpeedButton *b_categoria;
    DBEdit *DBEdit32;         // rural property
    SpeedButton *SpeedButton5;
    DBEdit *DBEdit_ChaveAcessoNFe;
    Panel *PnlControleTimbrado;
    DBEdit *DBEdit_Situacao;  // DESCRICAO_SITUACAO
    DBEdit *DBEdit_Senha;     // SEQUENCIAL_NOTA_ENTRADA

    PageControl *PageControl1;
    TabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *TabSheet8,
        *TabSheet9, *TabSheet10;
    DBDateEdit *DBDateEdit5;  // emission
    DBDateEdit *DBDateEdit3;  // entry
    DBEdit *DBEdtModeloDocumento; // CODIGO_MODELO_DOCUMENTO
    SpeedButton *B_ModeloDocumento;
    Panel *pnlNotaEnergiaEletrica;
    DBLookupComboBox *DBLookupTipoLigacao;  // CODIGO_TIPO_LIGACAO
    DBLookupComboBox *DBLookupGrupoTensao;  // CODIGO_GRUPO_TENSAO
    DBEdit *DBEdit44;         // SERIE
    Panel *GroupBox2;         // complement
    Panel *PnlTransportadora;
    DBLookupComboBox *DBLookupComboBox3; // freight modality (TIPO_FRETE)
    QWidget *LinhaTransportadora;        // carrier, plate and plate state
    DBEdit *DBEdit_Transportadora;
    DBEdit *DBEdit_Placa;
    DBLookupComboBox *DBLookupComboBox2; // plate state
    QWidget *LinhaModalidadeTransporte;  // label, box, button, description
    DBEdit *DBEdit_ModalidadeTransporte;
    Panel *PnlComplemento;
    QWidget *LinhaOrdemCompraGado;       // Label57, DBEdit51, SpeedButton9
    Label *Label57;
    DBEdit *DBEdit51;
    SpeedButton *SpeedButton9;
    Panel *Panel3;            // values
    DBEdit *DBEdit37;         // TOTAL_PRODUTOS
    DBEdit *DBEdit42;         // VALOR_TOTAL
    DBEdit *DBEdit48;         // SUBSTITUICAO_ICMS
    Panel *pnlEmpenho;
    Label *Label52;
    DBEdit *DBEdit46;         // CODIGO_EMPENHO
    DBEdit *DBEdit47;         // CODIGO_OBJETO_CUSTO
    QWidget *LinhaUFDestino;
    DBLookupComboBox *DBLookupComboBox1; // UF_DESTINO
    Panel *GrIcmsIpi;
    Panel *GrOutrosImpostos;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    // The framework's save, with the audit line of a number change.
    void Grava() override;
    void B_NovoClick(QObject *Sender) override;
    void PageControl1Change(QObject *Sender);
    void b_fornecedorClick(QObject *Sender);
    void b_empresaClick(QObject *Sender);
    void b_categoriaClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit28Exit(QObject *Sender);
    void B_ModeloDocumentoClick(QObject *Sender);
    void DBEdtModeloDocumentoExit(QObject *Sender);
    void DBEdit_TransportadoraExit(QObject *Sender);

    void MostraFolders();
    void Valida_UF_Destino();
    // True while the list serves the financial approval as a viewer.
    bool Visualizador() const;

    // The access key box is open for an electronic document model of an
    // invoice the company does not print (IMPRIME_NOTA 0).
    void ExibeChaveAcesso();
    // After a refused save: the "Dados" tab when asked, and the box of the
    // field concerned.
    void MostraCampo(FocoCabecalho Foco, bool AbaDados);

    // The model's energy panel: shown for an energy bill's model, whose
    // connection type and voltage group default to the company's
    // parameters; any other model has none.
    void ExibeDadosEnergiaEletrica();
    // Hands the database whether the invoice is a supply note (at show, and
    // false when the window goes).
    void SetarNotaSuprimento(bool Suprimento);
    // The user's right to change invoice values (ALTERAR_VALOR_NOTA).
    bool usuario_autorizado_alterar_notas() const;
    // An item's NCM: refused with a message and a silent abort unless it
    // begins with "99" or is the number of a fiscal classification.
    void validaNcm(const QString &Ncm);

    // While the "Financeiro" tab is shown, whatever tab is active: a
    // distribution that does not add up to the invoice total keeps the
    // window open on that tab (Action None).
    void VerificaTotalRateioCusto(CloseAction &Action);

    // Under the unified chart of accounts: the account behind the
    // commitment decides the header's cost object (foundation/ContaContabil):
    // its only object written and the box locked, a choice left open, or the
    // object cleared and the box locked.
    void verifica_conta_contabil(const QString &Empenho);

    // --- Tax lines, the tab "Impostos" (U_NotasEntradaDetalheImpostos.cpp) ---
    // The tax summary (Q_Grid_Tributacao, written by the tax package; only a
    // line's observation changes, in F_NotasEntradaDetalheTributacao) and the
    // other taxes (Q_Outra_Tributacao, added, changed and deleted in
    // F_NotasEntradaDetalheOutraTributacao, each stored at once).
    Query *Q_Grid_Tributacao = nullptr;
    UpdateSQL UPD_grid_Tributacao;
    Query *Q_Outra_Tributacao = nullptr;
    UpdateSQL Upd_Outra_Tributacao;
    DBGrid *DBGrid4 = nullptr;            // summary
    DBGrid *DBGrid5 = nullptr;            // other taxes
    SpeedButton *b_update_tributacao = nullptr;
    SpeedButton *b_adiciona_outros_impostos = nullptr;
    SpeedButton *b_modifica_outros_impostos = nullptr;
    SpeedButton *b_del_tributacao = nullptr;
    PopupMenu *PopupMenuTributacao = nullptr;
    MenuItem *Modificar1 = nullptr;
    PopupMenu *PopupMenuOutrosImpostos = nullptr;
    MenuItem *Adiciona5 = nullptr, *Modifica5 = nullptr, *Exclui5 = nullptr;
    // The country code of the invoice's company (55 Brazil), the other
    // taxes' parameter.
    Variant codigo_pais;

    void b_update_tributacaoClick(QObject *Sender);
    // "A&diciona" opens a new line, "Modifica" the current one.
    void b_adiciona_outros_impostosClick(QObject *Sender);
    void b_del_tributacaoClick(QObject *Sender);
    // In the financial approval's viewer every button of the tab is off.
    void HabilitaDesabilitaTributacao();
    // The summary (the invoice and its freight flag) and the other taxes
    // (with the company's country code) read again.
    void AbreTributacao();
    void AbreOutrosImpostos();
    // The invoice is a freight document (the category's flag).
    int EhFrete() const;

    // --- The other item kinds (U_NotasEntradaDetalheOutrosItens.cpp) ---
    // Free-description, livestock-species and customer-return lines, each
    // changed in its item window over the list (MainTable); the checks run
    // when a line is posted inside that window's save, and a posted species
    // or return line reaches its table in that same transaction, before the
    // tax package reads it.
    Query *Q_ItemNotaServico = nullptr;
    UpdateSQL Upd_ItemNota;
    Query *Q_ItemEspecieNota = nullptr;
    UpdateSQL Upd_ItemEspecieNota;
    Query *Q_Item_Devolucao = nullptr;
    UpdateSQL Upd_Item_Devolucao;
    DBGrid *DBGrid1 = nullptr;            // free-description lines
    DBGrid *DBGrid2 = nullptr;            // species lines
    DBGrid *DBGrid8 = nullptr;            // customer-return lines
    SpeedButton *SpeedButton2 = nullptr;  // "Modifica" of the free-description tab
    SpeedButton *SpeedButton3 = nullptr;  // "Modifica" of the species tab
    MenuItem *Modifica6 = nullptr;
    SpeedButton *b_modifica_item_devolucao = nullptr; // "Modifica" of the customer-return tab
    MenuItem *MenuItem4 = nullptr;
    // Opens the free-description window on the current line, its description
    // off and its commit hook set (nothing on an empty list).
    void SpeedButton2Click(QObject *Sender);
    // Opens the species window on the current line (nothing on an empty list).
    void SpeedButton3Click(QObject *Sender);
    // The product tab shown: the open item list moves to its second row and
    // back to the first, so its scroll handlers run for the first row.
    void TabSheet2Show();
    // Opens the customer-return window on the current line (nothing on an
    // empty list); once it closes, the invoice's values are recomputed.
    void b_modifica_item_devolucaoClick(QObject *Sender);
    // The three lists read again for the invoice.
    void AbreOutrosItens();
    // The free-description window's commit hook: the summary of its lines
    // (gera_trib_gado_avulsa) inside the save, then the summary list reread.
    void GeraTributacaoItemDescricao();
    void Q_ItemNotaServicoBeforePost(DataSet &Linha);
    void Q_ItemEspecieNotaBeforePost(DataSet &Linha);
    void Q_ItemEspecieNotaAfterPost(DataSet &Linha);
    void Q_Item_DevolucaoBeforePost(DataSet &Linha);
    void Q_Item_DevolucaoAfterPost(DataSet &Linha);
    // The refusal shown before a species line without a CFOP is posted
    // focuses this box (the species window's operation code, once built).
    QWidget *CaixaNaturezaEspecie = nullptr;

    // --- Other header fields (U_NotasEntradaDetalheCampos.cpp) ---
    // Letterhead, rural property, livestock order, carrier, transport
    // modality with the vehicle plate, currency, the freight's cities, the
    // memos' Tab key, the entry date's enabling by the due dates and items,
    // and the freight and insurance of a customer return.
    DBEdit *DBETimbrado;                  // NUMERO_TIMBRADO
    SpeedButton *SpeedButton10;           // carrier look-up
    SpeedButton *b_modalidade;            // transport modality look-up
    QList<QWidget *> PlacaVeiculo;        // label, plate and plate state
    DBEdit *DBEdit50;                     // CODIGO_INDICE ("Moeda")
    SpeedButton *SpeedButton8;
    DBEdit *DBEdit19;                     // ORIGEM_FRETE
    SpeedButton *btnCidadeOrigem;
    DBEdit *DBEdit22;                     // DESTINO_FRETE
    SpeedButton *btnCidadeDestino;
    DBMemo *DBMemo_Observacoes;           // "O&bservação"
    DBMemo *DBMemo_ObservacaoLivro;       // "Observação &Livro Fiscal"
    Query *Q_Vencimentos_Nota;            // the payable keys of the invoice

    void DBETimbradoExit(QObject *Sender);
    void DBEdit32Exit(QObject *Sender);
    void DBEdit17Exit(QObject *Sender);   // transport modality
    void DBEdit50Exit(QObject *Sender);
    void DBEdit19Exit(QObject *Sender);
    void DBEdit22Exit(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton9Click(QObject *Sender);
    void SpeedButton10Click(QObject *Sender);
    void b_modalidadeClick(QObject *Sender);
    void SpeedButton8Click(QObject *Sender);
    void btnCidadeOrigemClick(QObject *Sender);
    void btnCidadeDestinoClick(QObject *Sender);
    // Shows or hides the vehicle plate and its state.
    void ExibePlacaVeiculo(bool Exibe);
    // The due dates of the invoice (re)read; the entry date box follows.
    void AbreVencimentos();
    // Not a customer return nor an authorised NF-e: the entry date may change
    // only while the invoice has no due date and no item with a material.
    void HabilitaDataEntrada();
    // A customer return's freight and insurance from its return notes' lines:
    // the invoice's freight saved (the server sees it before anything reads
    // it) and, when either is above 0, both written to the return, in one
    // transaction.
    void AtualizaValorNota();

    // --- Financial distribution (U_NotasEntradaDetalheDistribuicao.cpp) ---
    // The header's commitment and cost object, and the "Financeiro" tab:
    // the invoice's distribution lines (Q_DistribuicaoCusto, cached, each
    // stored by the line window's save), their totals, the three actions,
    // the allocation table.
    DBEdit *DBEdit_DescricaoEmpenho;      // DESCRICAO_EMPENHO
    DBEdit *DBEdit_DescricaoObjetoCusto;  // DESCRICAO_OBJETO_CUSTO
    SpeedButton *SpeedButton6;            // the commitment's look-up
    SpeedButton *SpeedButton7;            // the cost object's look-up
    Query *Q_DistribuicaoCusto;
    Query *Q_Total_Custo;
    DBGrid *DBGrid9;
    Label *lblValorNota, *lblDistribuido, *lblADistribuir;
    SpeedButton *b_AdicionaCusto, *b_ModificaCusto, *b_ExcluiCusto;
    PopupMenu *PopupMenuCusto;
    MenuItem *MenuItem6, *MenuItem7, *MenuItem8;
    Panel *PnlTabela;                     // "Tabela"
    Edit *Edit2;                          // allocation table id
    Label *lblTabela;                     // beside the box: the table's description
    SpeedButton *SpeedButton11, *SpeedButton12;
    QString SQL;                          // the last allocation-table look-up
    Variant Result;
    TF_NotasEntradaDetalheCusto *F_Custo = nullptr;

    void DBEdit46Exit(QObject *Sender);
    void DBEdit47Exit(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);
    void b_AdicionaCustoClick(QObject *Sender);
    void b_ModificaCustoClick(QObject *Sender);
    void b_ExcluiCustoClick(QObject *Sender);
    void SpeedButton11Click(QObject *Sender);
    void SpeedButton12Click(QObject *Sender);
    // The distribution lines of the invoice, and the tab's layout by chart.
    void AbreDistribuicao();
    // The stored lines' totals, shown here and in the line window.
    void AbreTotalCusto();
    double ValorDistribuido() const;
    double ADistribuir() const;

    // --- Product items (U_NotasEntradaDetalheItens.cpp) -------------------------------------
    // Q_Item_Entrada on "Itens" (DBGrid3) and, for services, DBGrid10; an item
    // is changed in the item window (F_NotasEntradaDetalheItem), whose save
    // posts the row here: the checks before it is stored, then the row
    // applied inside the save's transaction and the ICMS ST total read back.
    // After the window closes, a changed item saves the header and
    // regenerates the item taxes in one transaction.
    Query *Q_Item_Entrada = nullptr;
    UpdateSQL Upd_Item_Entrada;
    DBGrid *DBGrid3 = nullptr;
    DBGrid *DBGrid10 = nullptr;
    SpeedButton *b_modifica_item = nullptr;
    SpeedButton *SpeedButton1 = nullptr;
    PopupMenu *PopupMenuItens = nullptr;
    MenuItem *Modifica3 = nullptr;

    void b_modifica_itemClick(QObject *Sender);
    void Q_Item_EntradaAfterOpen(DataSet &DataSet);
    void Q_Item_EntradaBeforePost(DataSet &DataSet);
    void Q_Item_EntradaAfterPost(DataSet &DataSet);
    void Q_Item_EntradaAfterScroll(DataSet &DataSet);
    // The invoice's ICMS ST total from the stored items.
    void SOMAICMSST();
    // The invoice discount left with another value (new_descontos): the
    // header's values spread over the items, asked first when an item's
    // taxes were changed by hand ("No" puts the discount back).
    void Valor_Total();
    // The header saved and the items' share of its values regenerated.
    void rateioValor();
    // Saves the header with a server routine run in the same transaction.
    void GravaNotaCom(const std::function<void()> &Rotina);
    // A customer return's invoice after one of its items changed: the header
    // and the return's values saved, then the return's invoice and the tax
    // summary brought up to date in one transaction, the list reopened on the
    // invoice with its stored total.
    void CalculaValores();
    void FormDestroy(QObject *Sender) override;

private:
    void MontaCampos();
    // A look-up whose choice goes into a column, then the box's exit.
    void pesquisaCampo(DBEdit *Campo, const QString &Coluna, const Variant &Escolhido);
    void MontaDistribuicao();
    void Q_DistribuicaoCustoAfterInsert(DataSet &Linha);
    void Q_DistribuicaoCustoBeforePost(DataSet &Linha);
    // Saves the invoice when it is being edited, and edits it again.
    void gravaNotaAntesDaDistribuicao();
    // Stops with the message when the entry is before the cost system's date.
    void verificaDataSistemaCusto();
    DBGridColumn *colunaEmpenho_ = nullptr;
    QList<DBGridColumn *> colunasConta_;

    void criaItens();
    void abreItens();
    void criaImpostos();
    void criaOutrosItens();
    // Display formats of a list's fields, by format.
    static void formatos(DataSet &d,
                         const std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>> &Lista);
    // The tax codes of a product or customer-return line as the library
    // checks them (the columns that differ between the two are named), and
    // the first refusal shown with a silent end of the post.
    struct CamposCodigos {
        const char *CstIcms, *AliquotaIcms, *AliquotaIpi;
    };
    taxrules::FatosCodigosItem fatosCodigos(DataSet &Linha, const CamposCodigos &Nomes);
    void aplicaCodigosTributarios(const taxrules::FatosCodigosItem &Fatos);
    void Q_Grid_TributacaoBeforePost(DataSet &Linha);
    void Q_Outra_TributacaoAfterInsert(DataSet &Linha);
    void Q_Outra_TributacaoBeforePost(DataSet &Linha);
    bool outrosImpostosVisiveis() const;
    std::function<void()> rotinaNaGravacao_;
    DataSet &nota() const;
    bool editando() const;
    void editaNota();
    void vinculaRemetente(bool Cliente);
    void aplicaAbas(const AbasNota &a);
    void abreModalidadeFrete();
    void pesquisa(DBEdit *Campo, const QString &Coluna, const Variant &Escolhido);
    QString auditoria_;
};

extern TF_NotasEntradaDetalhe *F_NotasEntradaDetalhe;
