#pragma once

// The customer's credit:
// - the credit-limit panel of "Dados pessoais": the limit in force, the
//   adjusted limit (typed for a new customer; the save files it as the
//   initial request), the situation of the newest request and "Solicitar
//   Crédito", which opens a new request of the customer (origin 'ES');
// - the tab "Crédito": the customer's credit-limit requests (only a pending
//   one may be deleted; "Adiciona" waits while the newest is pending) and the
//   documents for the credit analysis (deleted only while not handed in;
//   "Registrar" records the delivery);
// - the two line windows of the tab: "Solicitação de Crédito" (with the
//   rural-credit simulator for companies of line "AGRI") and "Cliente -
//   Documento Crédito" (due date = now + the type's delivery days).

#include "entities/core/U_Entidade2_Cliente.h"

class TF_Entidade2_Cliente_Solicitacao_Credito;
class TF_Entidade2_Cliente_Documento_Credito;

class CreditoCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit CreditoCliente(TF_Entidade2_Cliente &Janela);

    // The panel of "Dados pessoais".
    Panel *panLimiteCredito;
    DBEdit *DBE_LimiteVigencia; // LIMITE_CREDITO
    DBEdit *DBE_LimiteCliente;  // LIMITE_CREDITO_AJUSTADO
    DBEdit *DBT_Situacao;       // INFO_SITUACAO
    SpeedButton *B_SolicitarCredito;
    // The requests.
    Query *Q_Limite;
    DBGrid *DBGrid_Limite;
    SpeedButton *b_adiciona_solicitacao;
    SpeedButton *b_modifica_solicitacao;
    SpeedButton *b_exclui_solicitacao;
    // The documents.
    Query *Q_Documentacao;
    DBGrid *DBGrid_Documentacao;
    SpeedButton *b_Adiciona_Documento;
    SpeedButton *b_Exclui_Documento;
    SpeedButton *b_Registrar;
    TF_Entidade2_Cliente_Solicitacao_Credito *Solicitacao;
    TF_Entidade2_Cliente_Documento_Credito *Documento;

    void B_SolicitarCreditoClick(QObject *Sender);
    void b_adiciona_solicitacaoClick(QObject *Sender);
    void b_modifica_solicitacaoClick(QObject *Sender);
    void b_exclui_solicitacaoClick(QObject *Sender);
    void b_Adiciona_DocumentoClick(QObject *Sender);
    void b_Exclui_DocumentoClick(QObject *Sender);
    void b_RegistrarClick(QObject *Sender);

    void Abre() override;
    void Habilita(bool Editavel) override;

private:
    void Q_LimiteBeforePost();
    void AtualizaBotoes();
    int aprovacaoLimiteCredito() const;
};

class TF_Entidade2_Cliente_Solicitacao_Credito : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Solicitacao_Credito(QWidget *Owner = nullptr);

    DBMemo *DBM_Observacao;  // OBSERVACAO
    DBEdit *DBE_Data;        // DATA
    DBEdit *DBE_Usuario;     // USUARIO
    DBEdit *DBE_Valor;       // VALOR_SOLICITADO
    DBEdit *DBE_Situacao;    // CODIGO_SITUACAO
    SpeedButton *sbSituacao;
    Label *lbSituacao;
    SpeedButton *B_Simulador;

    void FormShow(QObject *Sender) override;
    void sbSituacaoClick(QObject *Sender);
    void DBE_SituacaoExit(QObject *Sender);
    void B_SimuladorClick(QObject *Sender);
};

class TF_Entidade2_Cliente_Documento_Credito : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Documento_Credito(QWidget *Owner = nullptr);

    DBEdit *DBE_Documento; // ID_TIPO_CADASTRO_DOCUMENTO
    SpeedButton *sbDocumento;

    void FormShow(QObject *Sender) override;
    void sbDocumentoClick(QObject *Sender);
    void DBE_DocumentoExit(QObject *Sender);
    // A new document is due the type's delivery days after now.
    void Grava() override;
};
