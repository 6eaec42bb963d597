#pragma once

// "Título a Receber Detalhe - Boleto Complementar" ("... - Boleto
// Substituto" for a substitute): turns the current receivable title into a
// new title with a boleto of its own, complementary (v_origem_processo "C")
// or substitute ("S"). The clerk confirms or changes
// the commitment, collection species, bank, account, due date and the value
// basis; the receivables package makes the new title through the conversion
// tables. The window can undo it while no boleto of the new title is stored,
// shows the new title (details) and issues or reprints its boleto (print).
//
// The receivables detail window creates it, sets v_origem_processo, shows it
// modally and releases it; every run starts with nothing generated.

#include "foundation/forms/U_Global_Form.h"
#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"

#include <memory>

class Edit;
class Label;
class Query;
class RadioGroup;
class TConsultasPlugBoleto;

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(QWidget *Owner = nullptr);
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() override;

    Label *txtCliente;
    Edit *edtTitulo;
    Edit *edtContaContabil;
    Edit *edtEspecieCobranca;
    Edit *edtBanco;
    Edit *edtContaCorrente;
    SpeedButton *btnContaContabil;
    SpeedButton *btnEspecieCobranca;
    SpeedButton *btnBanco;
    SpeedButton *btnContaCorrente;
    Label *txtDescricaoContaContabil;
    Label *txtDescricaoEspecieCobranca;
    Label *txtDescricaoBanco;
    Label *txtDescricaoContaCorrente;
    Edit *edtDataVencimento;
    RadioGroup *cxRadioGroupValor; // "Aberto" (VA), "Atualizado" (VT)
    Label *txtValor;
    SpeedButton *B_Gravar;

    Query *Q_NumeroTitulo;
    Query *Q_LocalizaTitulo;
    Query *Q_TituloReceberGerado; // DS_TituloReceberGerado
    Query *Q_VerificaBoleto;
    std::unique_ptr<TConsultasPlugBoleto> PlugBoleto;

    QString v_origem_processo; // "C" or "S", set by the caller
    QString v_numero_titulo;
    double v_sequencial_conta_corrente = 0;
    double NewCodBanco = 0;
    double OldCodBanco = 0;

    // The current-account look-up of the chosen bank; the chosen row's
    // column (1-based), null when cancelled.
    Variant pesquisaContaCorrente(int colunaRetorno);
    // TIPO_REMESSA of the title's current account.
    QString TipoParametrizacao(double ATituloReceber);
    void fechaQueriesPlugBoleto();

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravarClick(QObject *Sender);
    void b_imprimeClick(QObject *Sender);
    void b_detalheClick(QObject *Sender);
    void cxRadioGroupValorClick(QObject *Sender);
    void btnContaContabilClick(QObject *Sender);
    void btnEspecieCobrancaClick(QObject *Sender);
    void btnBancoClick(QObject *Sender);
    void btnContaCorrenteClick(QObject *Sender);
    void edtContaContabilExit(QObject *Sender);
    void edtEspecieCobrancaExit(QObject *Sender);
    void edtBancoExit(QObject *Sender);
    void edtContaCorrenteExit(QObject *Sender);
    void edtBancoEnter(QObject *Sender);
    void edtContaCorrenteEnter(QObject *Sender) { edtBancoEnter(Sender); }

    // The proposed number of the new title (see the unit).
    QString CalculaNumeroTituloComplementar(double SequencialTitulo);
    // The due date typed; zero when empty or not a date.
    DateTime DataVencimento() const;
    // The key of the generated title; 0 when none.
    double TituloGerado() const;

private:
    void LimpaContaCorrente();
    void AbreGerado();
    void EstadoGerado(bool gerado);
    // The account-number condition shared by the save check, the editor's
    // exit and the look-up (restricted to the local company and its branches
    // when nUtilizaEmpresaLocal is 1); binds BANCO, EMPRESA_LOCAL.
    QString CondicaoContas() const;
    void Recusa(const QString &Mensagem, QWidget *Foco);
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;

// The read-only view of the generated title ("Detalhes Título Receber").
class TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(QWidget *Owner = nullptr);
    void FormShow(QObject *Sender) override;
    QList<Label *> Valores; // one per caption, in order
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza *F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza;
