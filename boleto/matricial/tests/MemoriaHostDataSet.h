/*
 * Stands in for a database-backed boleto dataset with a list of rows and an index, which First
 * resets and Next advances. Open activates it and counts the call, but leaves the index where it
 * was.
 */
#pragma once

#include "host_api/TDataSetBoleto.h"

#include <QList>
#include <QMap>

// The host's boleto dataset over rows kept in memory.
class MemoriaHostDataSet : public TDataSetBoleto
{
public:
    explicit MemoriaHostDataSet(QList<QMap<QString, QString>> linhas) : linhas_(std::move(linhas)) {}
    bool Active() const override { return ativo_; }
    void Open() override { ativo_ = true; ++aberturas; }
    void First() override { atual_ = 0; }
    void Next() override { ++atual_; }
    bool Eof() const override { return atual_ >= linhas_.size(); }
    RegistroDados Registro() const override
    {
        RegistroDados r;
        // Past the last row this gives an empty map, hence a record without fields.
        const QMap<QString, QString> linha = linhas_.value(atual_);
        for (auto i = linha.begin(); i != linha.end(); ++i)
            r.set(i.key(), i.value());
        return r;
    }
    int aberturas = 0;

private:
    QList<QMap<QString, QString>> linhas_;
    qsizetype atual_ = 0;
    bool ativo_ = false;
};
