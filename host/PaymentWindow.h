#pragma once

#include "host/HostExports.h"
#include "host_api/TF_Enviar_Pagamento_Banco.h"
#include "host_api/TF_Enviar_Pagamento_Banco_Senha.h"

struct pg_conn;

// The host's payment window for one batch: its row of KAVRO_FIN.V_PAGAMENTO_ELETRONICO
// (Q_Pagamento), its account's electronic-payment parameters (Q_Parametro)
// and the item statement (SQLArquivo).
class HostPaymentWindow : public TF_Enviar_Pagamento_Banco
{
public:
    // Throws Exception when the batch does not exist.
    HostPaymentWindow(pg_conn *connection, const QString &sequencialPagamento);
    RegistroDados Q_Pagamento() const override { return pagamento_; }
    // The batch's situation and file name as the clerk expects them (as the
    // list showed them, which may be older than the row read here; on the
    // command line a batch not yet sent, or one sent in the file --reenvio
    // names): the library refuses a batch whose stored sending differs, one
    // another clerk sent meanwhile.
    void ComoListado(const QString &situacao, const QString &nomeArquivo);
    RegistroDados Q_Parametro() const override { return parametro_; }
    QString SQLArquivo() const override;

private:
    RegistroDados pagamento_;
    RegistroDados parametro_;
};

// The carrier window of a host without a screen: it keeps the run's messages
// and findings to print them, and cancels the file dialog.
class HostPaymentCarrier : public TF_Enviar_Pagamento_Banco_Senha
{
public:
    QString OpenDialog1(const QString &proposto) override;
    bool CheckCPF1(const QString &cpf) override;
    bool CheckCGC1(const QString &cnpj) override;
    bool TomaMensagens() const override { return true; }
    void Mensagem(const QString &texto) override;
    bool Inconsistencias(const QStringList &linhas) override;

    QStringList mensagens;
    QStringList inconsistencias;
};

// Runner of the payment-file exports: sends the batch given by --lote (one
// not yet sent; with --reenvio NOME again, the one sent in NOME) and,
// by the carrier's Resultado, returns the run's messages with the file's
// path, or throws with the failures (or Abort, after printing the findings).
QString runPaymentFileExport(const HostExportCall &call);

#include <QDialog>

class QComboBox;
class QTableWidget;

// The host's payment window on screen: the electronic-payment batches of the
// chosen situation that the export's layout writes (the batches of its bank;
// for the generic FEBRABAN CNAB 240, of every bank set to CNAB 240);
// "Enviar" sends the selected one (its number is then SequencialPagamento()).
class HostPaymentDialog : public QDialog
{
    Q_OBJECT
public:
    HostPaymentDialog(pg_conn *connection, const QString &exportName, QWidget *parent = nullptr);
    QString SequencialPagamento() const;
    // The selected batch's situation and file name as the list shows them.
    QString SituacaoListada() const;
    QString NomeArquivoListado() const;
    QTableWidget *Grade() const { return grade_; }
    QComboBox *Situacao() const { return situacao_; }
    void Atualiza();

private:
    pg_conn *connection_;
    int banco_; // the export's bank, 0 the generic CNAB 240, -1 any
    QComboBox *situacao_;
    QTableWidget *grade_;
};

// The carrier window of a host with a screen: the file dialog asks the user;
// messages and the findings report are left to the library.
class HostPaymentCarrierScreen : public HostPaymentCarrier
{
public:
    QString OpenDialog1(const QString &proposto) override;
    bool TomaMensagens() const override { return false; }
    bool Inconsistencias(const QStringList &) override { return false; }
};
