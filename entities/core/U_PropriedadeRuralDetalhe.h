#pragma once

// "Detalhes das Propriedades Rurais": one rural property of a livestock
// producer, the current row of its opener's property list
// (PropriedadeRuralSQL::Propriedades, written through TabelaPropriedade),
// opened with NovoRegistro / AlteraRegistro / ExcluiRegistro:
//
//     F_Propriedade = Form::CreateForm<TF_PropriedadeRuralDetalhe>(this);  // once, owned by the opener
//     F_Propriedade->NovoRegistro(Q_Propriedade);   // key and entity set by the list's AfterInsert
//
// Pages: general data with the postal code (the system's tables or the
// outside service by UTILIZA_WEBSERVICE_CEP), complementary data, the
// production system, the distances to the companies (written at once), the
// documents (DocumentosPropriedade), the block history (read-only) and the
// monitoring requests to the livestock-compliance service (MonitoramentoPropriedade). The
// save commits the shared transaction, as every record window's does.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class DocumentosPropriedade;
class MonitoramentoPropriedade;
class QLabel;
class TF_CEP;

// The layout of the window's first fields (the producer, the name and the
// producer registration of the general page) on the record-window base.
class TCF_PropriedadeRuralDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_PropriedadeRuralDetalhe(QWidget *Owner = nullptr);

    PageControl *PageControl1;
    TabSheet *tsDadosGerais;
    Panel *pnlDadosGerais;
    DBEdit *edtPecuarista;
    DBEdit *edtNome;
    QLabel *lblInscricaoProdutor;
    DBEdit *edtInscricaoProdutor;
};

class TF_PropriedadeRuralDetalhe : public TCF_PropriedadeRuralDetalhe
{
    Q_OBJECT
public:
    explicit TF_PropriedadeRuralDetalhe(QWidget *Owner = nullptr);

    // Companions, owned by the window.
    TF_CEP *CEP;
    DocumentosPropriedade *Documentos;
    MonitoramentoPropriedade *Monitoramento;

    // "Dados Gerais"
    DBEdit *edtCep;
    SpeedButton *btnPesquisaCep;
    SpeedButton *btnCadastrarCep;
    DBEdit *edtEndereco;
    DBEdit *edtNumero;
    DBEdit *edtBairro;
    DBEdit *edtCidade;
    DBEdit *edtUF;
    DBEdit *edtTelefone;
    DBEdit *edtAliquotaFunrural;
    DBCheckBox *chkHabilitadoUE;
    DBEdit *edtCnpjPropriedade;
    QLabel *lblNumeroAdepara;
    DBEdit *edtNumeroAdepara;
    DBEdit *edtCaepf;
    // "Dados Complementares"
    TabSheet *tsDadosComplementares;
    DBEdit *edtNirf;
    // "Caracterização do Sistema Produtivo"
    TabSheet *tsSistemaProdutivo;
    PageControl *pcSistemaProdutivo;
    TabSheet *tsInfraEstrutura;
    DBRadioGroup *rgDestinoAnimalMorto;
    DBMemo *memDestinoMortoOutros;
    // "Distância"
    TabSheet *tsDistancia;
    Query *Q_Propriedade_Rural_Distancia;
    DBGrid *grdDistancia;
    SpeedButton *btnIncluiDistancia;
    SpeedButton *btnExcluiDistancia;
    // "Histórico Bloqueio"
    TabSheet *tsHistoricoBloqueio;
    Query *Q_HistoricoBloqueio;
    DBGrid *grdHistoricoBloqueio;
    // "Documentos", "Histórico Monitoramento"
    TabSheet *tsDocumentos;
    TabSheet *tsHistoricoMonitoramento;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;

    // The postal code's exit, its search (button and F3) and "Cadastrar Cep".
    void edtCepExit();
    void btnPesquisaCepClick();
    void btnCadastrarCepClick();
    // "Inclui a Distancia da Propriedade" and "Exclui a Distancia da Propriedade".
    void btnIncluiDistanciaClick();
    void btnExcluiDistanciaClick();

    // The property's key (the lists hang on it).
    Variant IdPropriedade() const;
    // Before a document window runs: a new property is stored (its documents
    // refer to it), a changed one posted into its opener's list; the row is
    // put back in edit.
    void GuardaPropriedade();

private:
    void MontaDadosGerais();
    void MontaDadosComplementares();
    void MontaSistemaProdutivo();
    void MontaDistancias();
    void MontaHistoricoBloqueio();
    void AplicaRotuloInscricao();
    void AplicaAdepara();
    void MostraDestinoOutros();
    void PageControl1Change();
    void PreencheDoServico();
    void PesquisaEmpresaDistancia();
    void ColunaDistanciaSaiu(DBGridColumn *Coluna);
    void DistanciaBeforePost();
    void GravaDistancias();
    // Save and "&Novo": the distances are posted and at least one is required.
    void ExigeDistancia();
    bool Editando() const;
    Field &CampoDaLinha(const char *Nome) const;
};
