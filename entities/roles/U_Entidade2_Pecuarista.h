#pragma once

// "Entidade Pecuarista": the livestock-producer role of the entity, one row
// of KAVRO_PEC.PECUARISTA (the cattle seller's tax data: the document used
// for the producer, a CNPJ for counter-invoices, Funrural withholding, the
// social-security acquisition indicator, reserved slaughter batches), and its
// lists: signature cards, documents (some fed by the NicePlanet service, read
// only here and deleted logically) and REINF lawsuits.
//
// The row is in edit (or insert, with its defaults) from creation on, so the
// entity window can also drive the window unseen when the entity's CPF/CNPJ
// changes (AtualizaDocumentoPecuarista, registered by the role registry):
// the producer's document follows when it still held the old one, and the
// save runs with the producer's checks.
//
// Child actions store the producer row first (post and apply, without the
// role link). A signature card's addition and deletion commit the entity
// window's transaction, as the documents window's save does; the rest is
// committed by the entity window after this window closes.

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class QLabel;
class TF_EntidadePecuaristaDocumentos;

class TF_Entidade2_Pecuarista : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Pecuarista(QWidget *Owner = nullptr);
    ~TF_Entidade2_Pecuarista() override;

    Query *Q_Pecuarista;
    Query *Q_IndicadorAquisicao;
    Query *Q_Cartoes;
    Query *Q_Documentos;
    Query *Q_Processos;
    TF_EntidadePecuaristaDocumentos *F_Documentos;

    PageControl *PageControl1;
    TabSheet *tsDados;
    TabSheet *tsCartaoAssinatura;
    TabSheet *tsDocumentos;
    TabSheet *tsProcessos;
    // "Dados"
    QLabel *lblCpfCnpj;
    DBEdit *edtCpfCnpj;
    DBEdit *edtCnpj;
    DBCheckBox *chkPossuiCnpj;
    DBCheckBox *chkUtilizaCnpjSefaz;
    DBCheckBox *DBCheckBox1; // "Destaca Funrural"
    DBRadioGroup *cxDBRGpFunrural;
    DBEdit *edtAliquotaFunrural;
    DBRadioGroup *rgTipoPessoa;
    DBLookupComboBox *cbPrevidencia;
    Panel *gbLotes;
    DBEdit *edtLoteInicial;
    DBEdit *edtLoteFinal;
    // "Cartão Assinatura"
    DBGrid *grdCartoes;
    SpeedButton *btnIncluirCartaoAssinatura;
    SpeedButton *btnExcluiCartaoAssinatura;
    SpeedButton *btnArquivo;
    // "Documentos"
    DBGrid *grdDocumentos;
    SpeedButton *btnInserirDocumento;
    SpeedButton *btnAlterarDocumentos;
    SpeedButton *btnExcluirDocumento;
    // "Processos de Suspensão Contribuição"
    DBGrid *grdProcessos;
    SpeedButton *SpeedButton1; // add
    SpeedButton *SpeedButton2; // delete

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;

    // The incidence and rate follow "Destaca Funrural" and the incidence chosen.
    void habilitaFunrural(bool status);

    void btnIncluirCartaoAssinaturaClick();
    void btnExcluiCartaoAssinaturaClick();
    void btnArquivoClick();
    void btnInserirDocumentoClick();
    void btnAlterarDocumentosClick();
    void btnExcluirDocumentoClick();
    // The service's file of the current document: downloaded and opened.
    void grdDocumentosDBTableView1Column5PropertiesChange();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // The producer row posted and applied (not the role link) and put back
    // in edit: a child row refers to it.
    void GuardaPecuarista();

protected:
    void CopiaEntidade() override {}

private:
    void Q_PecuaristaAfterInsert();
    void Q_PecuaristaBeforePost();
    void Q_DocumentosBeforePost();
    void Q_ProcessosBeforePost();
    void AplicaDocumento();
    void ReabreListas();
    // A change of a child list written at once into the open transaction
    // (behind a savepoint: a failure undoes only it), the list read again.
    void AlteraLista(Query *Lista, const std::function<void()> &Trabalho);
    bool Alteravel() const;
};

extern TF_Entidade2_Pecuarista *F_Entidade2_Pecuarista;

// The label and edit mask of the producer's document for the entity's
// person type ('J', 'F', 'E') and the company's country (55 Brazil).
struct DocumentoPecuarista {
    QString Rotulo;
    QString Mascara; // empty: none
};
struct ConfigDocumentoPecuarista {
    int CodigoPaisEmpresa = 55;
    QString MascaraCnpj, MascaraCpf;
    QString NomenclaturaRegistroExterior, ExteriorNomenclaturaFisica;
    QString ExteriorMascaraJuridica, ExteriorMascaraFisica;
};
DocumentoPecuarista LayoutDocumentoPecuarista(QChar TipoEntidade, const ConfigDocumentoPecuarista &Config);

// The entity window's hidden save of a changed CPF/CNPJ: the producer row
// takes the new document when it held the old one, and is saved.
void AtualizaDocumentoPecuarista(const QString &Antigo, const QString &Novo);
