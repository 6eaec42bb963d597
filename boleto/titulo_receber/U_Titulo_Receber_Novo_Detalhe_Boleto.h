#pragma once

// "Impressão Boleto": views, prints or e-mails the boleto of one receivable
// title, with the value it carries (original, open or updated), a base date
// and a justification. The window builds no boleto itself: a title whose
// account registers boletos with the PlugBoleto service ("PM", "PA") is
// numbered when needed, registered, fetched and opened or printed through
// the service's client; every other title goes to the batch boleto window,
// which generates, stores, prints or e-mails it, or reprints the stored one.
//
// The receivables windows create it into F_Titulo_Receber_Novo_Detalhe_Boleto,
// set ImpressaoBoletoPelaTelaTituloReceber for a batch, call
// setSequencialTitulo and habilitaOpcaoValorDocumento (or
// HabilitaDesabilitaComponentes), show it modally, read getNovoBoletoGerado
// and release it. In a batch the window closes itself after one action and an
// error goes to the title's inconsistencies instead of a message box.

#include "foundation/forms/C_Print_Form.h"
#include "platform/types/DateTime.h"

#include <memory>

class Edit;
class Memo;
class Query;
class RadioGroup;
class TConsultasPlugBoleto;

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget *Owner = nullptr);
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto() override;

    Edit *edtDataBase;      // "Data Base", dd/mm/yyyy
    Memo *mmJustificativa;  // "Justificativa"
    RadioGroup *rdgValorDocumento; // "Valor Documento": original, open, updated
    QWidget *ToolButton1;   // separator before B_Sair

    Query *qryParametrosFinanceiro;
    std::unique_ptr<TConsultasPlugBoleto> PlugBoleto;

    double SequencialTitulo = 0;
    bool NovoBoletoGerado = false;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    QString FSQLPlugBoleto;

    void setSequencialTitulo(double vSequencialTitulo);
    bool getNovoBoletoGerado() const { return NovoBoletoGerado; }
    // True: base date cleared and read-only, value option 0 and locked
    // (callers pass the sales parameter DESCONTO_ABATIMENTO_BOLETO = 1).
    void habilitaOpcaoValorDocumento(bool habilitar);
    // As habilitaOpcaoValorDocumento with !habilitar, and the justification
    // enabled with it.
    void HabilitaDesabilitaComponentes(bool habilitar);

    // The base date typed; zero when empty or not a date.
    DateTime DataBase() const;
    void SetDataBase(const DateTime &Data);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    void B_EnviaClick(QObject *Sender);
    void rdgValorDocumentoClick(QObject *Sender);

private:
    void EstadoDataBase(bool somenteLeitura);
    // View (true) or print: the steps both share.
    void ExecutaAcao(bool Visualizar);
    void GeraOuReimprime(bool Visualizar);
    void ViaPlugBoleto(bool Visualizar);
    DateTime VencimentoOriginal();
    bool EmLote() const { return ImpressaoBoletoPelaTelaTituloReceber; }
    void Notifica(const QString &MensagemFalha);
    void EmpacotaBarra();
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto *F_Titulo_Receber_Novo_Detalhe_Boleto;
