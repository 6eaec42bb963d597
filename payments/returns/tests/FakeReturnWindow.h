#pragma once

#include "payments/returns/ReturnReaders.h"
#include "platform/types/Exception.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The host's return window as a test sees it: the file name to read, the rows
// posted, and the caption, TipoConfirmacao and button state left behind.
class FakeReturnWindow : public TF_Processar_Retorno
{
public:
    QString file;
    std::vector<ReturnRow> rows;
    QString caption = QStringLiteral("(inalterado)");
    int tipo = 0;
    std::optional<bool> processa;
    std::optional<int> semPagamento;
    QStringList avisos;
    int emptied = 0;
    bool onFirstRow = false;
    std::map<qint64, qint64> itemsByModality;

    QString arquivoRetorno() const override { return file; }
    void esvaziaRetorno() override
    {
        rows.clear();
        avisos.clear();
        ++emptied;
        onFirstRow = false;
    }
    void gravaRetorno(const ReturnRow &row) override { rows.push_back(row); }
    void primeiroRetorno() override { onFirstRow = true; }
    void setLegenda(const QString &text) override { caption = text; }
    int tipoConfirmacao() const override { return tipo; }
    void setTipoConfirmacao(int value) override { tipo = value; }
    void setProcessaHabilitado(bool enabled) override { processa = enabled; }
    void setDetalhesSemPagamento(int quantidade) override { semPagamento = quantidade; }
    void setAvisos(const QStringList &texts) override { avisos = texts; }
    std::optional<qint64> localizaPagamento(qint64 modalidade) override
    {
        const auto found = itemsByModality.find(modalidade);
        return found == itemsByModality.end() ? std::nullopt : std::optional<qint64>(found->second);
    }

    // The window as the expected files write it: caption, TipoConfirmacao,
    // button, details without payment, each finding ("Aviso: "), then the
    // result table.
    QString text() const
    {
        QStringList lines;
        lines << QStringLiteral("Label8: ") + caption;
        lines << QStringLiteral("TipoConfirmacao: ") + QString::number(tipo);
        lines << QStringLiteral("b_processa: ") +
                     (!processa ? QStringLiteral("inalterado")
                                : *processa ? QStringLiteral("habilitado") : QStringLiteral("desabilitado"));
        lines << QStringLiteral("Sem pagamento: ") +
                     (semPagamento ? QString::number(*semPagamento) : QStringLiteral("inalterado"));
        for (const QString &aviso : avisos)
            lines << QStringLiteral("Aviso: ") + aviso;
        lines << ReturnRow::tableHeader();
        for (const ReturnRow &row : rows)
            lines << row.tableLine();
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
};

// The look-ups over the demo payments the fixtures were written for: items
// 7601-7636 pay titles 5601-5636 by the modality of the same number; 7605 has
// had its return taken; transfers 7901-7903; the modality 5626 carries the
// tracking code "BRD000000012345" and was paid by item 7626.
class DemoLookups : public ReturnLookupsByKey
{
public:
    QStringList calls;
    int failAt = 0; // the look-up of this number (from 1) fails, when not 0

    std::optional<ReturnMatch> item(const QString &sequencial) override
    {
        call(QStringLiteral("item ") + sequencial);
        const qint64 n = sequencial.toLongLong();
        if (n < 7601 || n > 7636 || n == 7605)
            return std::nullopt;
        return ReturnMatch{n - 2000, n - 2000, std::nullopt};
    }
    std::optional<ReturnMatch> transfer(const QString &sequencial) override
    {
        call(QStringLiteral("transfer ") + sequencial);
        const qint64 n = sequencial.toLongLong();
        if (n < 7901 || n > 7903)
            return std::nullopt;
        return ReturnMatch{std::nullopt, std::nullopt, n};
    }
    std::optional<ReturnMatch> trackingCode(const QString &codigo) override
    {
        call(QStringLiteral("tracking ") + codigo);
        if (codigo != QLatin1String("BRD000000012345"))
            return std::nullopt;
        return ReturnMatch{std::nullopt, 5626, std::nullopt};
    }

private:
    void call(const QString &what)
    {
        calls << what;
        if (calls.size() == failAt)
            throw Exception(QStringLiteral("Falha na consulta de %1.").arg(what));
    }
};

inline QString testData(const QString &name)
{
    return QStringLiteral(VALTRINO_TEST_DATA "/") + name;
}

inline QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(cannot read %1)").arg(path);
    return QString::fromUtf8(f.readAll());
}
