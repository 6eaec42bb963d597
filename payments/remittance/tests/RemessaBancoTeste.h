#pragma once

// The run over the demo database, for every layout's tests: the fixture that
// sends a demo batch through the host's statements into a folder of its own,
// and the parameterised suites of the demo files and of the findings.

#include "LeitorCnab240.h"
#include "RemessaTeste.h"

#include "host/PaymentWindowSql.h"
#include "payments/remittance/RemessaBanco.h"
#include "foundation/ValidaDocumento.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace teste_remessa {

inline const DateTime Agora = DateTime::fromDateTime(2026, 12, 17, 10, 30, 0);

// A batch sent with the layout through the host's item statement, as the
// payment window sends it; Pagamento and Parametro keep the batch's rows.
inline ResultadoRemessa EnviaLote(Database &db, const LeiauteRemessa &leiaute, const QString &lote, TelaGravada &tela,
                                  RegistroDados &pagamento, std::optional<RegistroDados> &parametro)
{
    pagamento = PagamentoEletronico(db, lote);
    parametro = ParametroPagamento(db, pagamento.texto(u"SEQUENCIAL_CONTA_CORRENTE"_qs));
    FonteItensBanco itens(db, QString::fromUtf8(SQLArquivoPagamento), pagamento);
    BaseRemessaBanco base(db);
    const PedidoRemessa pedido{leiaute, pagamento, parametro ? &*parametro : nullptr, itens, base, tela,
                               CpfValido, CnpjValido, Agora};
    return GeraPagamentoEletronico(pedido);
}

class GeraPagamentoEletronicoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        testsupport::execAdmin(
            "UPDATE kavro_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL, arquivo_remessa = NULL;"
            "UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
            pasta.path().toStdString() + "/';"
            "UPDATE kavro_fin.parametro_pagamento_eletronico SET sequencial_paga_eletronico = 40"
            " WHERE sequencial_conta_corrente = 1;"
            "UPDATE kavro_fin.parametro_pagamento_eletronico SET sequencial_paga_eletronico = 3"
            " WHERE sequencial_conta_corrente = 4;"
            "UPDATE kavro.config_kavro SET validar_cnpj_cpf = 1;"
            "DELETE FROM kavro_fin.log_remessa_pagfor;");
        db.SetParams(testsupport::databaseParams("ANA"));
        db.Open();
    }

    ResultadoRemessa envia(const LeiauteRemessa &leiaute, const QString &lote)
    {
        return EnviaLote(db, leiaute, lote, tela, pagamento, parametro);
    }

    QString valor(const QString &sql)
    {
        Query q(db);
        q.SQL.SetText(sql);
        q.Open();
        return q.IsEmpty() || q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString();
    }

    // The remittance file counter of every account's payment parameters.
    std::map<int, std::int64_t> contadores()
    {
        Query q(db);
        q.SQL.SetText(u"SELECT sequencial_conta_corrente, COALESCE(sequencial_paga_eletronico, 0)"
                      " FROM kavro_fin.parametro_pagamento_eletronico"_qs);
        q.Open();
        std::map<int, std::int64_t> r;
        for (q.First(); !q.Eof(); q.Next())
            r[q.Fields(0).AsInteger()] = q.Fields(1).AsLargeInt();
        return r;
    }

    // The counters as a run on the account's batch leaves them: one more on
    // that account, the others untouched.
    static std::map<int, std::int64_t> umArquivoAMais(std::map<int, std::int64_t> antes, int conta)
    {
        ++antes[conta];
        return antes;
    }

    // The findings the log keeps, as "title: message".
    QStringList achados()
    {
        Query q(db);
        q.SQL.SetText(u"SELECT sequencial_titulo_pagar || ': ' || observacao FROM kavro_fin.log_remessa_pagfor ORDER BY id_log"_qs);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r;
    }

    QTemporaryDir pasta;
    Database db{"Data_Base"};
    TelaGravada tela;
    RegistroDados pagamento;
    std::optional<RegistroDados> parametro;
};

struct LoteDemo {
    const char *nome;
    const LeiauteRemessa &(*leiaute)();
    const char *lote;
    const char *esperado;
    leitor::Banco banco;
};

class LotesDemo : public GeraPagamentoEletronicoTest, public ::testing::WithParamInterface<LoteDemo>
{
};

// Every finding of the validation, with its exact text, in the run's own log
// rows; the run is cancelled with the report and no file is written.
struct LoteComAchados {
    const char *nome;
    const LeiauteRemessa &(*leiaute)();
    const char *lote;
    QStringList achados;
};

class Achados : public GeraPagamentoEletronicoTest, public ::testing::WithParamInterface<LoteComAchados>
{
};

} // namespace teste_remessa
