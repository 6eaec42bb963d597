#pragma once

// "Detalhes Transportadora": the carrier role of the entity (one row of
// KAVRO_VEN.TRANSPORTADORA): vehicle and manager, purchase freight (with
// its split between title species per company), sales freight (per company,
// subcontracting and its payment data), CT-e and MDF-e data, and whether the
// carrier's trips go to the monitoring service. Opened by the entity
// window's "&Detalhe" (role frame).

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

class DBGrid;
class DBGridColumn;
class CartaoTransportadora;
class ListasTransportadora;

class TF_Entidade2_Transportadora : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Transportadora(QWidget *Owner = nullptr);
    ~TF_Entidade2_Transportadora() override;

    Query *QryTransportadora;
    Query *Q_Rateio_Frete_Compra;
    Query *Q_Transportadora_Frete_Venda;
    Query *Q_Config;

    Label *lbTransportadora;
    PageControl *PageControl1;
    TabSheet *TabFreteCompra, *TabFreteVenda, *TabConhecimento, *TabManifesto, *TabMonitoramento;
    PageControl *PageControlFreteVenda;
    TabSheet *TabFrete, *TabSubcontratacao;
    PageControl *PageControlConhecimento;
    TabSheet *TabCTeGeral, *TabSeguro, *TabCND;
    Panel *TabCTeEmpresa; // "Configuração por Empresa"

    DBEdit *DBEdit_Placa;
    DBEdit *DBEdit_Gerente;
    DBEdit *DBEdit_NumeroConta;
    // Purchase freight.
    DBEdit *DBEdit_CalculoCompra;
    DBCheckBox *DBCheckBox_GeraCTRC; // "Gerar CTRC no Fechamento do Frete"
    QList<QWidget *> CamposCTRC;      // species, series, category, both natures
    DBGrid *DBGrid_Rateio;
    SpeedButton *SB_AdicionaRateio, *SB_ExcluiRateio;
    // Sales freight.
    DBGrid *DBGrid_FreteVenda;
    SpeedButton *SB_AdicionaFreteVenda, *SB_ModificaFreteVenda, *SB_ExcluiFreteVenda;
    Label *lbStatusGrade; // what F3 searches in the sales-freight grid's column
    DBCheckBox *DBCheckBox_Email;
    DBEdit *DBEdit_AutoTexto;
    DBCheckBox *DBCheckBox_DescontarTaxa;
    QList<QWidget *> CamposTaxa;
    DBCheckBox *DBCheckBox_Subcontratado;
    DBRadioGroup *DBRadioGroup_TipoSubcontratacao;
    DBEdit *DBEdit_EmpresaLocal;
    DBEdit *DBEdit_EspecieTitulo;
    DBEdit *DBEdit_Empenho;
    DBEdit *DBEdit_Banco;
    Panel *GrupoCartao; // "Cartão": shown for "CIOT Automático" only
    // CT-e.
    CheckBox *chkGerarCTe;        // "Gerar Conhecimento de Transporte"
    CheckBox *chkSerieForaEstado; // out-of-state series
    DBEdit *DBEdit_Serie;
    DBEdit *DBEdit_SerieForaEstado;
    DBEdit *DBEdit_SituacaoPisCofins;
    DBEdit *DBEdit_AliquotaPis;
    DBEdit *DBEdit_AliquotaCofins;
    DBEdit *DBEdit_RNTRC;
    // MDF-e.
    CheckBox *chkGerarMDFe; // "Gerar Manifesto Eletrônico de Documentos Fiscais"
    DBRadioGroup *DBRadioGroup_TipoEmitente;
    DBComboBox *DBComboBox_TipoTransportador;
    DBEdit *DBEdit_CategoriaPedido;
    DBCheckBox *DBCheckBox_MDFeAutomatico;
    DBEdit *DBEdit_RNTRC_MDFe;
    DBCheckBox *DBCheckBox_Monitoramento;

    // The freight card and its PamCard exchanges ("Cartão").
    CartaoTransportadora *Cartao = nullptr;
    // The insurance, series and certificate lists of the CT-e and MDF-e pages.
    ListasTransportadora *Listas = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    // The plate's edit mask by the entity's country.
    static QString MascaraPlaca(int CodigoPais);
    // The carrier's key: the entity's code.
    Variant CodigoTransportadora() const;
    QString TipoPessoa() const;

    void DBCheckBox_GeraCTRCClick();
    void DBCheckBox_EmailClick();
    void DBCheckBox_DescontarTaxaClick();
    void DBCheckBox_SubcontratadoClick();
    void TipoSubcontratacaoChange();
    void chkGerarCTeClick();
    void chkSerieForaEstadoClick();
    void chkGerarMDFeClick();
    void TipoEmitenteClick();
    void DBEdit_EmpenhoExit();
    void DBEdit_EmpresaLocalExit();
    void DBEdit_EspecieTituloExit();
    void DBEdit_SituacaoPisCofinsExit();
    void DBEdit_CategoriaPedidoExit();
    void DBEdit_CalculoCompraExit();
    void DBEdit_AutoTextoExit();
    void DBEdit_GerenteExit();
    void DBEdit_BancoExit();
    // The split grid: a row added (the carrier stored first when new) or
    // deleted; F3 in a species column; leaving a column.
    void SB_AdicionaRateioClick();
    void SB_ExcluiRateioClick();
    void DBGrid_RateioF3();
    void DBGrid_RateioColExit(DBGridColumn *Coluna);
    // The sales-freight grid: add, change, delete; F3 and the status label by
    // column; a typed code's name filled when its column is left.
    void SB_AdicionaFreteVendaClick();
    void SB_ModificaFreteVendaClick();
    void SB_ExcluiFreteVendaClick();
    void DBGrid_FreteVendaF3();
    void DBGrid_FreteVendaColEnter(DBGridColumn *Coluna);
    void DBGrid_FreteVendaColExit(DBGridColumn *Coluna);
    // Posts a sales-freight row; one without company or method is dropped.
    void PostaFreteVenda();

private:
    void QryTransportadoraAfterInsert();
    void QryTransportadoraBeforePost();
    void RateioBeforePost(DataSet &q);
    void FreteVendaBeforePost(DataSet &q);
    void HabilitaCampos(const QList<QWidget *> &Campos, bool Habilita);
    void HabilitaCTe(bool Habilita);
    void HabilitaMDFe(bool Habilita);
    void HabilitaPagamento(bool Habilita);
    // The grid's row put into edit (an empty grid gets a new row).
    static void EditaLinha(Query *Q);
    void PreencheDoConfig(const char *Empresa, const char *Especie);
    void Recusa(const QString &Mensagem, QWidget *Campo);
    void SaidaCodigo(const char *Codigo, const char *Descricao, Variant (*Busca)(const Variant &), const char *Mensagem, DBEdit *Campo);
    Field &F(const char *Coluna) const;

    bool eventos_ = false; // the CT-e, out-of-state and MDF-e switches act only while set
};
