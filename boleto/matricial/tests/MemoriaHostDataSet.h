#pragma once

#include "boleto/matricial/HostDataSet.h"

#include <QList>

// The host's boleto dataset over rows kept in memory.
class MemoriaHostDataSet : public THostDataSet
{
public:
    explicit MemoriaHostDataSet(QList<QMap<QString, QString>> linhas) : linhas_(std::move(linhas)) {}
    bool Active() const override { return ativo_; }
    void Open() override { ativo_ = true; ++aberturas; }
    void First() override { atual_ = 0; }
    void Next() override { ++atual_; }
    bool Eof() const override { return atual_ >= linhas_.size(); }
    QMap<QString, QString> Registro() const override { return linhas_.value(atual_); }
    int aberturas = 0;

private:
    QList<QMap<QString, QString>> linhas_;
    qsizetype atual_ = 0;
    bool ativo_ = false;
};
