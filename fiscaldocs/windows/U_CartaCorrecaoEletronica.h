#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/nfe/TipoNFe.h"
#include "foundation/U_eDoc.h"
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

class RichEdit;

namespace U_CartaCorrecaoEletronica {

class TF_CartaCorrecaoEletronicaDetalhe;

// "Carta de Correção Eletrônica ": the correction letters (CC-e) of one
// authorised NF-e. "&Novo" opens the entry dialog, whose OK sends the
// letter as an NF-e event through the gateway (nfe/envia with
// DOCUMENTO=CCE); an authorised letter is stored in KAVRO_NFE.NOTA_FISCAL_CCE
// and e-mailed to the recipient's "FA" addresses (nfe/email). "Im&prime",
// "&Reenviar Email" and "Pre&view" act on the letter under the cursor.
// Scoped by its unit: TF_CartaCorrecaoEletronica in the global namespace is
// the interface the purchase list sees (foundation/U_eDoc.h).
class TF_CartaCorrecaoEletronica : public TF_EntryGrid5, public ::TF_CartaCorrecaoEletronica
{
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronica(QWidget *Owner = nullptr);
    ~TF_CartaCorrecaoEletronica() override;

    // Refuses an invoice that is not authorised ("Somente é possível gerar
    // carta de correção eletrônica para NFe Autorizada!", then Abort);
    // otherwise shows the list modally. qtdeCCe: the invoice's letters.
    void gerenciarCCE(double id_nota_fiscal, int &qtdeCCe) override;
    // gerenciarCCE up to the showing: the invoice, the labels, the list and
    // the next event number; false for an invoice that is not authorised.
    bool abre(double id_nota_fiscal);

    // Sends the letter typed in the entry dialog; stores it when authorised.
    void enviarCCE(QObject *Sender = nullptr);
    // E-mails the current letter to the recipient's "FA" addresses.
    void EnviarXMLCCeDestinatario(bool reenviandoEmail);
    QString getcStat() const { return cStat_; }
    bool getcStatusEmail() const { return statusEmail_; }
    QString protocolo() const { return protocolo_; }
    int idEvento() const { return idEvento_; }
    int quantidadeCCe() const;

    // Removes what the authority does not take (RegrasJanelasEdoc.h).
    static QString removeCaracteresEnter(const QString &texto);
    void exibirLog(const QString &texto, int cor);
    // The letters' buttons follow the current row.
    void Atualiza_Tela();

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void btnReenviarEmailClick(QObject *Sender);
    void btnPreviewClick(QObject *Sender);
    void btnImprimeClick(QObject *Sender);
    // The PDF of the invoice's letter (the gateway's address, downloaded into
    // the private temporary folder); its path.
    QString baixaPDF();
    // The gateway prints the letter on `impressora` (empty: its default).
    void imprimeNoGerenciador(const QString &impressora);

    Query *Q_NFe;
    Query *Q_UsuarioPreferencias;
    Label *lblCodigo, *lblData, *lblNota;
    SpeedButton *btnImprime, *btnReenviarEmail, *btnPreview;
    TF_CartaCorrecaoEletronicaDetalhe *detalhe() const { return detalhe_; }
    ClienteEdoc &cliente() { return cliente_; }

private:
    void setarParametrosCookie();
    // The lifecycle over the window's client and the NF-e kind, its lines
    // in "Progresso da Operação".
    CicloEdoc ciclo();
    void consultarNFeManagerEdoc();
    void reabreLista(const Variant &localiza);
    QString chave() const;

    ClienteEdoc cliente_{QStringLiteral("Carta de Correção Eletrônica ")};
    TipoNFe tipo_;
    TF_CartaCorrecaoEletronicaDetalhe *detalhe_ = nullptr;
    int idEvento_ = 1;
    double idNota_ = 0;
    QString cStat_;
    QString motivoConsulta_;
    QString protocolo_;
    bool statusEmail_ = false;
};

// "Carta de Correcao Eletrônica Detalhe": the correction typed, its
// transmission followed in "Progresso da Operação".
class TF_CartaCorrecaoEletronicaDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronicaDetalhe(TF_CartaCorrecaoEletronica *lista);

    void habilitarControles(bool habilitar);
    void limparFormulario();
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;

    Memo *MemoCorrecao;
    RichEdit *RichProgresso;

private:
    TF_CartaCorrecaoEletronica *lista_;
};

// "Carta de Correção Eletrônica - Impressão": the gateway's printer chosen
// from the company's list, or the PDF to the system's default printer.
class TF_CartaCorrecaoEletronicaImpressao : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronicaImpressao(TF_CartaCorrecaoEletronica *lista);

    void FormShow(QObject *Sender) override;
    void cbUtilizarGerenciadorClick();
    void btnImprimeClick(QObject *Sender);

    CheckBox *cbUtilizarGerenciador; // "Utilizar Gerenciador eDoc"
    ComboBox *cmbImpressora;
    SpeedButton *btnImprime;

private:
    TF_CartaCorrecaoEletronica *lista_;
};

} // namespace U_CartaCorrecaoEletronica

extern U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronica *F_CartaCorrecaoEletronica;
extern U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronicaDetalhe *F_CartaCorrecaoEletronicaDetalhe;
extern U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronicaImpressao *F_CartaCorrecaoEletronicaImpressao;
