#pragma once

// What the certificate tests share: the matrix output they read jobs back
// from, and a layout routine registered for one test.

#include "fiscaldocs/manager/CertificadoSanitario.h"

#include "platform/matrix/RawPrintJob.h"
#include "testsupport/CupsFileQueue.h"

#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

// A private CUPS file queue when the machine has one, else a folder; the
// bytes of a job either way.
class SaidaMatricial
{
public:
    SaidaMatricial()
    {
        QString motivo;
        cups_ = CupsFileQueue::start(QStringLiteral("certificados"), &motivo);
        if (cups_)
            std::cout << "[ impressão ] por lp numa fila CUPS em arquivo" << std::endl;
        else
            std::cout << "[ impressão ] sem fila CUPS (" << motivo.toStdString() << "): saída em pasta" << std::endl;
    }
    MatrixDestination destino() const
    {
        return cups_ ? MatrixDestination::queue(cups_->queue()) : MatrixDestination::folder(pasta_.path());
    }
    QByteArray bytes(const RawJobResult &job) const
    {
        if (cups_)
            return cups_->waitForJob(job.jobId);
        QFile f(job.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir pasta_;
    std::unique_ptr<CupsFileQueue> cups_;
};

// A routine registered for one test and removed after it.
struct RotinaDeTeste {
    RotinaDeTeste(const QString &nome, RotinaImpressaoInspecao rotina) : nome(nome)
    {
        RegistraRotinaImpressaoInspecao(nome, std::move(rotina));
    }
    ~RotinaDeTeste() { RemoveRotinaImpressaoInspecao(nome); }
    QString nome;
};
