#pragma once

// The fixture of the receivables tests: the server's day is 17/12/2026 (for
// the status blocks and the due dates of the demo titles) and the
// receivables list is created as the windows that open a title create it.

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <functional>
#include <utility>

class ListaTituloReceberTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The server's day is 17/12/2026 for the status blocks.
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = TIMESTAMP '2026-12-17 10:00:00'"
                               " - date_trunc('second', clock_timestamp() AT TIME ZONE 'America/Sao_Paulo')");
        F_Titulo_Receber_Novo = lista = Form::CreateForm<TF_Titulo_Receber_Novo>(nullptr);
    }
    void TearDown() override
    {
        if (lista)
            std::exchange(lista, nullptr)->Free();
        F_Titulo_Receber_Novo = nullptr;
        DataBaseTest::TearDown();
    }

    Query &q() { return *lista->Q_Titulo_Receber; }
    Field &campo(const char *nome) { return q().FieldByName(QString::fromLatin1(nome)); }

    // The list opened as another window opens it (0: no title).
    void abre(double chave, const char *aberto = "S", const char *liquidado = "S", const char *vencido = "S")
    {
        q().Close();
        q().ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        q().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
        q().ParamByName(QStringLiteral("ABERTO")).SetAsString(QString::fromLatin1(aberto));
        q().ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(QString::fromLatin1(liquidado));
        q().ParamByName(QStringLiteral("VENCIDO")).SetAsString(QString::fromLatin1(vencido));
        q().Open();
    }

    QString armazenado(const char *coluna, double chave)
    {
        return valor(QStringLiteral("SELECT COALESCE(%1::text, '<nulo>') FROM kavro_fin.titulo_receber"
                                    " WHERE sequencial_titulo_receber = %2")
                         .arg(QString::fromLatin1(coluna))
                         .arg(chave, 0, 'f', 0));
    }

    TF_Titulo_Receber_Novo *lista = nullptr;
};

// The detail window over the list, with the look-up window the field rules use.
class TituloReceberDetalheTest : public ListaTituloReceberTest
{
protected:
    void SetUp() override
    {
        ListaTituloReceberTest::SetUp();
        detalhe = F_Titulo_Receber_Novo_Detalhe;
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    }
    void TearDown() override
    {
        std::exchange(TF_PesquisaGlobal, nullptr)->Free();
        AssistenteDevolucaoTituloReceber = nullptr;
        ListaTituloReceberTest::TearDown();
    }

    // Opens the title through the list's "Altera"; `olha` runs while the
    // detail window shows it, then the window is left without saving.
    void mostra(double chave, const std::function<void()> &olha)
    {
        abre(chave);
        janela = [&](Form *f) {
            if (f == detalhe)
                olha();
            return ModalResult::Cancel;
        };
        lista->B_Altera->Click();
        janela = nullptr;
        if (q().State() != DataSetState::Browse)
            q().Cancel();
        q().CancelUpdates();
    }

    TF_Titulo_Receber_Novo_Detalhe *detalhe = nullptr;
};
