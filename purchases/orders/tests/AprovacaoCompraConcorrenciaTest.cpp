// Approvers decide one purchase order at the same moment, each on a session
// of his own with the call the approval window sends, released together: two
// approvers of an order that needs two signatures both count, one approver in
// two windows signs once, and an item takes one decision.

#include "purchases/orders/OrdemCompraSQL.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

// The window's step: the procedure in a transaction of its own.
void Decide(SessaoParalela &s, const char *usuario, const char *sql, QMap<QString, QString> parametros)
{
    parametros[QStringLiteral("USUARIO")] = QString::fromLatin1(usuario);
    s.exec(QStringLiteral("BEGIN"));
    s.exec(QString::fromUtf8(sql), parametros);
    s.exec(QStringLiteral("COMMIT"));
}

void AprovaOrdem(SessaoParalela &s, const char *usuario)
{
    Decide(s, usuario, OrdemCompraSQL::AprovaOrdem,
           {{"ANO_ORDEM_COMPRA", "2026"}, {"NUMERO_ORDEM_COMPRA", "3303"}, {"FLAG", "1"}, {"EMPRESA", "1"}});
}

// The quantity dialog's save of 3303's item: 10 -> 100 at 85.00.
void AlteraQuantidade(SessaoParalela &s)
{
    s.exec(QStringLiteral("BEGIN"));
    s.exec(QString::fromUtf8(OrdemCompraSQL::GravaItem),
           {{"QUANTIDADE", "100"}, {"VALOR_TOTAL", "8500.00"}, {"OLD_ID_ITEM_COMPRA", "915031"}});
    s.exec(QStringLiteral("COMMIT"));
}

void RecusaItem(SessaoParalela &s, const char *usuario)
{
    Decide(s, usuario, OrdemCompraSQL::AprovaItem,
           {{"ANO_ORDEM", "2026"}, {"NUMERO_ORDEM", "3303"}, {"CODIGO_MATERIAL", "75001"}, {"FLAG", "0"}});
}

class AprovacaoCompraConcorrente : public ::testing::Test
{
protected:
    void TearDown() override { reinicia(); }
    void reinicia()
    {
        admin.exec(QStringLiteral("DELETE FROM kavro_mat.aprovacao_ordem_compra WHERE numero_ordem_compra = 3303;"
                                  "DELETE FROM kavro_mat.aprovacao_item_compra WHERE id_item_compra = 915031;"
                                  "UPDATE kavro_mat.ordem_compra SET aprovado = NULL WHERE numero_ordem_compra = 3303;"
                                  "UPDATE kavro_mat.item_compra SET aprovado = NULL, quantidade = 10, valor_total = 850 "
                                  "WHERE id_item_compra = 915031;"
                                  "DELETE FROM kavro_mat.aprovacao_ordem_compra WHERE numero_ordem_compra = 3303;"));
    }
    QString estado()
    {
        return admin.valor(QStringLiteral(
            "SELECT COALESCE(o.aprovado, '-') || ' ' || COALESCE((SELECT string_agg(a.usuario, ',' ORDER BY a.usuario) "
            "FROM kavro_mat.aprovacao_ordem_compra a WHERE a.numero_ordem_compra = 3303), '-') || ' item ' || "
            "COALESCE((SELECT aprovado::text FROM kavro_mat.item_compra WHERE id_item_compra = 915031), '-') || ' ' || "
            "(SELECT count(*) FROM kavro_mat.aprovacao_item_compra WHERE id_item_compra = 915031) "
            "FROM kavro_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3303"));
    }
    SessaoParalela admin{""};
};

TEST_F(AprovacaoCompraConcorrente, TwoApproversOfAnOrderThatNeedsTwoBothCount)
{
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), diego("DIEGO");
        const QStringList erros = testsupport::AoMesmoTempo([&] { AprovaOrdem(carla, "CARLA"); },
                                                            [&] { AprovaOrdem(diego, "DIEGO"); });
        EXPECT_EQ(erros, QStringList({QString(), QString()}));
        EXPECT_EQ(estado(), QStringLiteral("S CARLA,DIEGO item - 0"));
        if (HasFailure())
            break;
    }
}

TEST_F(AprovacaoCompraConcorrente, OneApproverInTwoWindowsSignsOnce)
{
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela janela1("CARLA"), janela2("CARLA");
        QStringList erros = testsupport::AoMesmoTempo([&] { AprovaOrdem(janela1, "CARLA"); },
                                                      [&] { AprovaOrdem(janela2, "CARLA"); });
        EXPECT_EQ(estado(), QStringLiteral("- CARLA item - 0")) << "one person never passes a two-person rule";
        erros.removeAll(QString());
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().contains(QStringLiteral("O usuário CARLA já decidiu a ordem de compra 2026/3303")))
            << erros.first().toStdString();
        if (HasFailure())
            break;
    }
}

TEST_F(AprovacaoCompraConcorrente, AnItemTakesOneRefusal)
{
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), diego("DIEGO");
        QStringList erros = testsupport::AoMesmoTempo([&] { RecusaItem(carla, "CARLA"); }, [&] { RecusaItem(diego, "DIEGO"); });
        EXPECT_EQ(estado(), QStringLiteral("- - item 0 1"));
        erros.removeAll(QString());
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().contains(QStringLiteral("O item 75001 da ordem de compra 2026/3303 já está não aprovado")))
            << erros.first().toStdString();
        if (HasFailure())
            break;
    }
}

// An approver signs 3303 (880.00, two signatures needed) while another
// window changes its item 10 -> 100; then the second approver signs. The order
// ends approved only when every signature was given at the amount it holds
// (the change came first), else it waits with the second signature alone.
TEST_F(AprovacaoCompraConcorrente, AnOrderIsApprovedOnlyAtAnAmountEveryApproverSigned)
{
    int aprovadas = 0;
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), compras("ANA"), diego("DIEGO");
        const QStringList erros =
            testsupport::AoMesmoTempo([&] { AprovaOrdem(carla, "CARLA"); }, [&] { AlteraQuantidade(compras); });
        EXPECT_EQ(erros, QStringList({QString(), QString()}));
        AprovaOrdem(diego, "DIEGO");
        const QString situacao = admin.valor(QStringLiteral(
            "SELECT coalesce(o.aprovado, '-') || ' ' || o.valor_total || ' ' || "
            "(SELECT string_agg(a.usuario || ':' || a.valor_assinado, ',' ORDER BY a.usuario) "
            "FROM kavro_mat.aprovacao_ordem_compra a WHERE a.numero_ordem_compra = 3303 AND a.situacao = 'S') "
            "FROM kavro_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3303"));
        if (situacao.startsWith(QLatin1Char('S'))) {
            ++aprovadas;
            EXPECT_EQ(situacao, QStringLiteral("S 8530.00 CARLA:8500.00,DIEGO:8500.00"));
        } else {
            EXPECT_EQ(situacao, QStringLiteral("- 8530.00 DIEGO:8500.00"));
            EXPECT_EQ(admin.valor(QStringLiteral("SELECT situacao || ':' || valor_assinado FROM "
                                                 "kavro_mat.aprovacao_ordem_compra WHERE numero_ordem_compra = 3303 "
                                                 "AND usuario = 'CARLA'")),
                      QStringLiteral("AN:850.00"))
                << "the signature given at 850.00 is annulled, kept for the record";
        }
        if (HasFailure())
            break;
    }
    RecordProperty("aprovadas", aprovadas);
}

// An approved order takes no change of its items, from the window's
// statement (no row found) or from any other writer (the trigger).
TEST_F(AprovacaoCompraConcorrente, AnApprovedOrderRefusesAnItemChange)
{
    SessaoParalela carla("CARLA"), diego("DIEGO"), compras("ANA");
    AprovaOrdem(carla, "CARLA");
    AprovaOrdem(diego, "DIEGO");
    EXPECT_EQ(estado(), QStringLiteral("S CARLA,DIEGO item - 0"));
    EXPECT_EQ(compras.exec(QString::fromUtf8(OrdemCompraSQL::GravaItem) + QStringLiteral(" RETURNING 1"),
                           {{"QUANTIDADE", "1000"}, {"VALOR_TOTAL", "85000.00"}, {"OLD_ID_ITEM_COMPRA", "915031"}}),
              QStringList());
    try {
        compras.exec(QStringLiteral("UPDATE kavro_mat.item_compra SET quantidade = 1000, valor_total = 85000 "
                                    "WHERE id_item_compra = 915031"));
        FAIL() << "an approved order's item changed";
    } catch (const testsupport::ErroSessao &e) {
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("A ordem de compra 2026/3303 já foi aprovada: a quantidade e o "
                                                       "valor dos seus itens não podem mais ser alterados.")))
            << e.what();
    }
    EXPECT_EQ(admin.valor(QStringLiteral("SELECT quantidade || ' ' || valor_total FROM kavro_mat.item_compra "
                                         "WHERE id_item_compra = 915031")),
              QStringLiteral("10.0000 850.00"));
}

TEST_F(AprovacaoCompraConcorrente, TheProcedureSignsOnlyForTheSessionsUserUpToHisLimit)
{
    SessaoParalela diego("DIEGO");
    try {
        AprovaOrdem(diego, "CARLA");
        FAIL() << "signed for another user";
    } catch (const testsupport::ErroSessao &e) {
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("O usuário CARLA não é o usuário desta sessão"))) << e.what();
    }
    EXPECT_EQ(estado(), QStringLiteral("- - item - 0"));
    // Nor beyond the user's limit (3308: 60,000.00; DIEGO signs up to 15,000.00).
    try {
        Decide(diego, "DIEGO", OrdemCompraSQL::AprovaOrdem,
               {{"ANO_ORDEM_COMPRA", "2026"}, {"NUMERO_ORDEM_COMPRA", "3308"}, {"FLAG", "1"}, {"EMPRESA", "1"}});
        FAIL() << "signed beyond the limit";
    } catch (const testsupport::ErroSessao &e) {
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("A ordem de compra 2026/3308 passa do limite de aprovação do usuário DIEGO")))
            << e.what();
    }
}

} // namespace
