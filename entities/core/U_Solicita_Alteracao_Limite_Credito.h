#pragma once

// Credit-limit change requests (KAVRO_FIN.LIMITE_SOLICITACAO): a request
// asks that a customer's credit limit become a new value; it is filed
// pending ('P') and approved or refused outside these windows, which change
// only its amount and motive.
// - "Solicitação de Limite de Crédito": the list of requests by period and
//   customer (0: all), for users the sales parameters allow to ask for credit.
// - "Detalhes Solicitação de Limite de Crédito": one request, with the
//   customer's credit situation as the database computes it
//   (KAVRO_FIN.PKG_CLIENTE). The customer window's "Solicitar Crédito" makes
//   the list unseen and opens a new request of its customer through
//   DadosCliente.

#include "foundation/RegistroSQL.h"
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/ui/DBControls.h"

// The text of a request's situation ("Pendente" ...) and of its origin
// ("Manual" ...); empty for an unknown code.
QString DescricaoSituacaoSolicitacao(const QString &Situacao);
QString DescricaoOrigemSolicitacao(const QString &Origem);
// Who may use the list: empty when the sales parameters activate the credit
// analysis and the user may ask for credit; otherwise the refusal's text
// (also when the user has no permission row in the company).
QString VerificaPermissaoSolicitacao(bool TemPermissao, int AtivarControle, int SolicitarCredito);

class TF_Solicita_Alteracao_Limite_Credito_Detalhe;

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(QWidget *Owner = nullptr);
    ~TF_Solicita_Alteracao_Limite_Credito() override;

    Query *Q_Solicitacoes; // MainTable
    UpdateSQL UPD_MainTable;
    Query *Q_ValidaUsuario;
    Edit *edtDataInicial;
    Edit *edtDataFinal;
    Edit *edtCliente;
    SpeedButton *B_ClienteSolicitaLimite;
    Label *lbCliente;
    DBGrid *DBGrid1;
    // Made with the list and released with it.
    TF_Solicita_Alteracao_Limite_Credito_Detalhe *Detalhe;

    void FormShow(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void edtClienteExit(QObject *Sender);
    void B_ClienteSolicitaLimiteClick(QObject *Sender);
    // Reopens the requests with the three filters.
    void AbreSolicitacoes();

private:
    void AtualizaRotuloCliente();
};

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TF_Solicita_Alteracao_Limite_Credito *Lista);

    Query *Q_Situacao_Cliente;
    DBEdit *DBE_Codigo;
    SpeedButton *B_ProcuraCliente;
    Label *lbDocumento;
    DBEdit *DBE_CGC;
    Label *lbNome;
    DBEdit *DBE_RazaoSocial;
    DBEdit *DBE_Fantasia;
    DBEdit *DBE_ValorSolicitado;
    DBMemo *DBM_Motivo;
    DBEdit *DBE_Data;
    DBEdit *DBE_Usuario;
    DBEdit *DBE_Origem;
    Panel *gbSituacao;       // "Situação do Cliente"
    Label *lbSituacaoCliente;
    Label *lbTituloRede;
    Label *lbSituacaoSolicitacao; // "Esta Solicitação"
    // Each row of the situation group: the customer's value and the network's.
    struct LinhaSituacao {
        Label *Cliente;
        Label *Rede;
    };
    std::vector<LinhaSituacao> Situacao;

    // A new request of the customer with the origin code, the customer fixed,
    // shown modally.
    void DadosCliente(const QString &AOrigem, const Variant &ACodigoCliente);
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void DBE_CodigoExit(QObject *Sender);
    void B_ProcuraClienteClick(QObject *Sender);
    void ConfiguraTipoPessoa(const QString &TipoPessoa);

private:
    void MostraSituacao();
    TF_Solicita_Alteracao_Limite_Credito *lista_;
    QString origemPendente_;
    Variant clientePendente_;
    bool fixaCliente_ = false;
};

extern TF_Solicita_Alteracao_Limite_Credito *F_Solicita_Alteracao_Limite_Credito;
