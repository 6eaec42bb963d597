#pragma once

#include "payments/remittance/U_RemessaPagamento.h"

#include <optional>

class Database;
class DataSet;

// The run's database side in the host's session: the host's item statement,
// the lote and remittance-number queries, the findings log, the batch update.

// The current row of a dataset as the run reads it: numbers as the database's
// text, dates as yyyy-mm-dd; null columns left out.
RegistroDados RegistroAtual(const DataSet &dados);

// The items of a batch through the host's statement (Q_Arquivo). The
// statement is run once per run: a lote's items and the lotes themselves
// (Q_Lote) are taken from those rows, the same rows the statement gives with
// the lote's conditions appended.
class FonteItensBanco : public FonteItensRemessa
{
public:
    FonteItensBanco(Database &base, QString sqlArquivo, const RegistroDados &pagamento);
    std::vector<RegistroDados> itens() override;
    std::vector<RegistroDados> itensDoLote(const LoteRemessa &lote) override;
    std::vector<LoteRemessa> lotes() override;

private:
    FonteItensMemoria &lidos();

    Database &base_;
    std::optional<FonteItensMemoria> lidos_;
    QString sqlArquivo_;
    QString sequencialPagamento_;
    DateTime dataPagamento_;
};

class BaseRemessaBanco : public BaseRemessa
{
public:
    explicit BaseRemessaBanco(Database &base) : base_(base) {}
    qint64 novaExecucao() override;
    void gravaLog(qint64 execucao, const QString &mensagem, const QString &sequencialTitulo,
                  const QString &codigoFornecedor, const QString &itemTransferencia = {}) override;
    QSet<QString> titulosLiquidados(const QStringList &sequenciaisTitulo) override;
    QHash<QString, QString> tiposPessoa(const QStringList &codigosFornecedor) override;
    int validarCnpjCpf() override;
    std::vector<RegistroDados> logDaExecucao(qint64 execucao) override;
    int numeroRemessa(DateTime dataPagamento) override;
    void comNumeracaoExclusiva(DateTime dataPagamento, const std::function<void()> &corpo) override;
    void marcaEnviado(const QString &sequencialPagamento, const QString &sequencialContaCorrente,
                      const QString &nomeArquivo, const QString &arquivo) override;
    EnvioGravado envioGravado(const QString &sequencialPagamento) override;
    std::optional<EnvioGravado> envioAssentado(const QString &sequencialPagamento) override;
    // Asks on a connection opened like the run's (Database::OpenLike).
    std::optional<EnvioGravado> envioAposFalha(const QString &sequencialPagamento, DateTime dataPagamento) override;

private:
    Database &base_;
};

// The batch (Q_Pagamento) and its account's parameters (Q_Parametro) by the
// batch's key; the parameters are empty when the account has none.
RegistroDados PagamentoEletronico(Database &base, const QString &sequencialPagamento);
std::optional<RegistroDados> ParametroPagamento(Database &base, const QString &sequencialContaCorrente);
