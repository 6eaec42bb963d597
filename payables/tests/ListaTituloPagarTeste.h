#pragma once

// The fixture of the tests that work through the payables list: the server's
// day pinned to 17/12/2026, a list (with its detail window) of its own, and
// its dataset opened on one title.

#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <utility>

class ListaTituloPagarTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = TIMESTAMP '2026-12-17 10:00:00'"
                               " - date_trunc('second', clock_timestamp() AT TIME ZONE 'America/Sao_Paulo')");
        novaLista();
    }
    void TearDown() override
    {
        if (lista)
            std::exchange(lista, nullptr)->Free();
        DataBaseTest::TearDown();
    }

    // A new list and detail window (the previous ones released).
    void novaLista()
    {
        if (lista)
            std::exchange(lista, nullptr)->Free();
        lista = Form::CreateForm<TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa->Open();
    }

    Query &q() { return *lista->Q_TituloPagar; }
    Field &campo(const char *nome) { return q().FieldByName(QString::fromLatin1(nome)); }

    // The list opened on one title (none for 0), every status.
    void abre(double chave)
    {
        q().Close();
        q().ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        q().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
        for (const char *f : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q().ParamByName(QString::fromLatin1(f)).SetAsString(QStringLiteral("S"));
        q().Open();
    }

    TF_Titulo_Pagar *lista = nullptr;
};
