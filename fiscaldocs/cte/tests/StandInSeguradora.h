#pragma once

#include "foundation/ConfiguracaoImplantacao.h"
#include "testsupport/StandInServer.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The folder of the hand-written envelopes; a test binary of another folder
// defines it.
#ifndef VALTRINO_CTE_AVERBACAO_DATA
#define VALTRINO_CTE_AVERBACAO_DATA VALTRINO_TEST_DATA "/averbacao"
#endif

// The insurer's cargo-insurance SOAP service on 127.0.0.1: POST /index.soap
// answered with a hand-written file of fiscaldocs/cte/tests/data/averbacao
// (ISO-8859-1). While it lives, the deployment setting of the insurer's host
// points at it.
class StandInSeguradora
{
public:
    StandInSeguradora() { qputenv(CONFIG_HOST_AVERBACAO_ATM, servidor.url().toUtf8()); }
    ~StandInSeguradora() { qunsetenv(CONFIG_HOST_AVERBACAO_ATM); }

    static QByteArray Arquivo(const QString &nome)
    {
        QFile arquivo(QStringLiteral(VALTRINO_CTE_AVERBACAO_DATA "/") + nome);
        if (!arquivo.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "sem o arquivo " << nome.toStdString();
        return arquivo.readAll();
    }

    void responde(const QString &arquivo, int status = 200)
    {
        servidor.on("POST", "/index.soap", StandInReply::text(status, Arquivo(arquivo), "text/xml; charset=ISO-8859-1"));
    }

    StandInServer servidor;
};
