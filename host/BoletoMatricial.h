#pragma once

#include "host/HostExports.h"
#include "host_api/ImpressoraMatricial.h"
#include "host_api/TDataSetBoleto.h"
#include "host_api/TF_Faturamento.h"

#include <QList>

#include <memory>

struct pg_conn;

// The host's boleto dataset: the receivable titles of one outgoing invoice
// (NOTA_SAIDA) with the columns the boleto forms read, from the host's own
// statement on its own connection. numero_primeiro_boleto is the next boleto
// number after the highest one given so far.
class HostDataSetBoleto : public TDataSetBoleto
{
public:
    HostDataSetBoleto(pg_conn *connection, const QString &notaSaida);

    bool Active() const override { return active_; }
    void Open() override;
    void First() override { current_ = 0; }
    void Next() override { ++current_; }
    bool Eof() const override { return current_ >= rows_.size(); }
    RegistroDados Registro() const override { return rows_.value(current_); }

    // A host without a screen takes the library's message boxes.
    bool TomaMensagens() const override { return !hostHasScreen(); }
    void Mensagem(const QString &texto) override { messages << texto; }
    QStringList messages;

private:
    pg_conn *connection_;
    QString notaSaida_;
    QList<RegistroDados> rows_;
    qsizetype current_ = 0;
    bool active_ = false;
};

// The host's matrix printer: its destination is the deployment setting
// VALTRINO_IMPRESSORA_MATRICIAL (a CUPS queue taking raw jobs) or else
// VALTRINO_IMPRESSORA_MATRICIAL_PASTA (a folder, one file per job); its form
// starts as the printer's own (80 columns, 66 lines, 10 cpi, 6 lpi). A
// scripted run confirms the set-up dialog as it stands.
class HostImpressoraMatricial : public EscpMatrixPrinter
{
public:
    explicit HostImpressoraMatricial(bool scripted);
    bool setup() override;
    RawJobResult close() override;
    RawJobResult sendRaw(const QByteArray &bytes, const QString &title) override;
    // Where each job of this printer can be read: the folder's file, or the
    // file the queue's file device wrote (arquivo: device), waited for a few
    // seconds; else the queue's request id.
    QStringList jobPlaces() const;

private:
    QString jobPlace(const RawJobResult &job) const;
    bool scripted_;
    QList<RawJobResult> jobs_;
};

class Database;
class QueryHospedeira;
class TExtenso;

// The host's invoicing window of the matrix-printed duplicatas, for one
// outgoing invoice: its duplicata and observation queries on the host's
// session, its base and alternative duplicata statements, the quantity of the
// invoice's shipment, its amount-in-words component and its matrix printer.
// It puts the invoice (key 0) and its titles (key 2) into KAVRO.CLAUSULA_IN.
class HostFaturamento : public TF_Faturamento
{
public:
    HostFaturamento(pg_conn *connection, const QString &notaSaida);
    ~HostFaturamento() override;

    TQueryHospedeiro &Q_Duplicata() override;
    TQueryHospedeiro &Q_Observacao() override;
    QString SQLBaseDuplicata() const override;
    QString SQLDuplicataAlternativa() const override;
    double QuantidadeRomaneio() override;
    QString ValorPorExtenso(double valor) override;
    MatrixPrinter &Impressora() override { return impressora; }

    bool TomaMensagens() const override { return !hostHasScreen(); }
    void Mensagem(const QString &texto) override { messages << texto; }
    QStringList messages;
    HostImpressoraMatricial impressora{!hostHasScreen()};

private:
    pg_conn *connection_;
    QString notaSaida_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<QueryHospedeira> duplicata_, observacao_;
    std::unique_ptr<TExtenso> extenso_;
};

QString runBoletoMatricialExport(const HostExportCall &call);
QString runDuplicataMatricialExport(const HostExportCall &call);
