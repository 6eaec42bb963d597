// Two clerks at once on one title, each on a session of its own with the
// statements the instruction window sends when it confirms: the same
// instruction is held pending once, and a title settled while a clerk
// confirms gets no instruction.

#include "receivables/instrucoes/InstrucaoLoteSQL.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testsupport::SessaoParalela;

const char *const Titulo = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64700, 'Cliente das Instruções ao Mesmo Tempo')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, origem, multa, mora_diaria) VALUES
    (64701, 1, 1, 64700, 'IC-1', 1, DATE '2026-10-01', DATE '2099-01-10', 500.00, 'D', 0, 0);
INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, visivel_titulo_receber,
    gera_remessa) VALUES (64701, 'Pedido de baixa', 'N', 1, 1))";
const char *const Limpa = R"(
DELETE FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber = 64701;
DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64701;
DELETE FROM kavro_fin.instrucao_cobranca WHERE codigo_instrucao_cobranca = 64701)";

// The window's confirmation of one line: the title read again under its
// lock, its pending line of the instruction looked for, the row inserted.
// False when the window refuses it.
bool Confirma(SessaoParalela &s)
{
    const QMap<QString, QString> linha{{"titulo", "64701"}, {"instrucao", "64701"}};
    s.exec(QStringLiteral("BEGIN"));
    const QStringList titulo = s.exec(QString::fromUtf8(InstrucaoLoteSQL::TituloTravado), linha);
    if (titulo.isEmpty() || !titulo[0].endsWith(u'|') || !s.valor(QString::fromUtf8(InstrucaoLoteSQL::InstrucaoPendente), linha).isEmpty()) {
        s.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    const QString chave = s.valor(QStringLiteral("SELECT nextval('kavro_fin.sq_instrucao_titulo')"));
    s.exec(QString::fromUtf8(InstrucaoLoteSQL::InsereInstrucao),
           {{"chave", chave}, {"instrucao", "64701"}, {"titulo", "64701"}, {"data", "2026-12-20"}, {"complemento", "."}});
    s.exec(QStringLiteral("COMMIT"));
    return true;
}

class InstrucaoConcorrente : public ::testing::Test
{
protected:
    void SetUp() override
    {
        admin.exec(QString::fromUtf8(Limpa));
        admin.exec(QString::fromUtf8(Titulo));
    }
    void TearDown() override { admin.exec(QString::fromUtf8(Limpa)); }
    QString instrucoes() { return admin.valor(QStringLiteral("SELECT count(*) FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber = 64701")); }
    SessaoParalela admin{""};
};

TEST_F(InstrucaoConcorrente, TwoClerksConfirmingOneInstructionStoreItOnce)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        admin.exec(QStringLiteral("DELETE FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber = 64701"));
        SessaoParalela a, b;
        bool confirmouA = false, confirmouB = false;
        const QStringList erros = testsupport::AoMesmoTempo([&] { confirmouA = Confirma(a); },
                                                            [&] { confirmouB = Confirma(b); });
        EXPECT_EQ(instrucoes(), "1");
        // The second is refused by the window's check or, past it, by the
        // database's rule.
        int confirmados = int(confirmouA) + int(confirmouB);
        for (const QString &e : erros) {
            EXPECT_TRUE(e.isEmpty() || e.contains(QStringLiteral("instrucao_titulo_pendente"))) << e.toStdString();
            if (!e.isEmpty())
                --confirmados;
        }
        EXPECT_EQ(confirmados, 1);
    }
}

// The settlement holds the title's lock from its write to its commit; the
// clerk who confirms meanwhile waits for it and then finds the title settled.
TEST_F(InstrucaoConcorrente, ATitleSettledWhileAClerkConfirmsGetsNoInstruction)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        admin.exec(QStringLiteral("UPDATE kavro_fin.titulo_receber SET data_baixa = NULL WHERE sequencial_titulo_receber = 64701"));
        SessaoParalela a, b;
        bool confirmou = true;
        // The clerk starts only once the settlement holds the title, however
        // slowly the machine schedules the two.
        std::atomic<bool> liquidando{false};
        const QStringList erros = testsupport::AoMesmoTempo(
            [&] {
                {
                    // Set on the way out, a failed write too, so the clerk never waits for ever.
                    struct Avisa
                    {
                        std::atomic<bool> &feito;
                        ~Avisa() { feito = true; }
                    } avisa{liquidando};
                    a.exec(QStringLiteral("BEGIN"));
                    a.exec(QStringLiteral("UPDATE kavro_fin.titulo_receber SET data_baixa = DATE '2026-12-20' "
                                          "WHERE sequencial_titulo_receber = 64701"));
                }
                a.exec(QStringLiteral("SELECT pg_sleep(0.2)"));
                a.exec(QStringLiteral("COMMIT"));
            },
            [&] {
                while (!liquidando)
                    std::this_thread::yield();
                confirmou = Confirma(b);
            });
        EXPECT_EQ(erros, (QStringList{QString(), QString()}));
        EXPECT_FALSE(confirmou);
        EXPECT_EQ(instrucoes(), "0");
    }
}

} // namespace
