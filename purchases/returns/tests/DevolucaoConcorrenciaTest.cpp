// Two returns wizards on one sales order at the same moment, each on a
// session of its own with the calls the wizard sends (the return recorded,
// then each returned item applied to the order), released together: what is
// returned never passes what was sold.

#include "purchases/returns/ProcessoDevolucao.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

// The wizard's calls on the returned order 9160 (invoice 91601): the return
// recorded, then one returned product applied (9161: 50 sold, 9162: 30 sold).
QString IncluiDevolucao(SessaoParalela &s)
{
    return s.valor(QString::fromUtf8(ProcessoDevolucao::IncluiDevolucao), {{"P_SEQUENCIAL_PEDIDO", "9160"},
                                                                           {"P_SEQUENCIAL_NOTA_SAIDA", "91601"},
                                                                           {"P_CODIGO_MOTIVO_DEVOLUCAO", "1"},
                                                                           {"P_TIPO_DEVOLUCAO", "D"}});
}
void AplicaItem(SessaoParalela &s, const QString &id, const char *produto, const QString &quantidade)
{
    s.exec(QString::fromUtf8(ProcessoDevolucao::AtualizaPedido), {{"ID_DEVOLUCAO_PEDIDO", id},
                                                                  {"SEQUENCIAL_PEDIDO", "9160"},
                                                                  {"CODIGO_MOTIVO_DEVOLUCAO", "1"},
                                                                  {"SEQUENCIAL_PRODUTO", QLatin1String(produto)},
                                                                  {"TIPO_DEVOLUCAO", "D"},
                                                                  {"DESCONTO", "0"},
                                                                  {"QUANTIDADE_DEVOLVIDA", quantidade}});
}

// One return in the returns process's transaction; a product without a
// quantity is not returned.
void Devolve(SessaoParalela &s, const QString &quantidade9161, const QString &quantidade9162 = QString())
{
    s.exec(QStringLiteral("BEGIN"));
    const QString id = IncluiDevolucao(s);
    if (!quantidade9161.isEmpty())
        AplicaItem(s, id, "9161", quantidade9161);
    if (!quantidade9162.isEmpty())
        AplicaItem(s, id, "9162", quantidade9162);
    s.exec(QStringLiteral("COMMIT"));
}

class DevolucaoConcorrente : public ::testing::Test
{
protected:
    void TearDown() override { reinicia(); }
    void reinicia()
    {
        admin.exec(QStringLiteral(
            "DELETE FROM kavro_ven.devolucao_pedido_item WHERE sequencial_pedido = 9160;"
            "DELETE FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160;"
            "UPDATE kavro_ven.item_pedido SET quantidade_devolvida = NULL, desconto = 0, id_motivo_devolucao = NULL, "
            "tipo_devolucao = NULL WHERE numero_pedido = 9160;"
            "UPDATE kavro_ven.item_pedido SET quantidade = 50 WHERE numero_pedido = 9160 AND codigo_produto = 9161"));
    }
    // Returns recorded | returned of each product, as stored.
    QString estado()
    {
        return admin.valor(QStringLiteral(
            "SELECT (SELECT count(*) FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160) || ' | ' || "
            "string_agg(codigo_produto || ':' || coalesce(quantidade_devolvida, 0), ' ' ORDER BY codigo_produto) "
            "FROM kavro_ven.item_pedido WHERE numero_pedido = 9160"));
    }
    SessaoParalela admin{""};
};

// 30 + 30 of 50 sold, and 20 + 20 of 30: the second return waits for the
// first, reads what it returned and is refused whole, with the clerk's message.
TEST_F(DevolucaoConcorrente, TwoReturnsAtOnceNeverReturnMoreThanWasSold)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela janela1, janela2;
        QStringList erros = testsupport::AoMesmoTempo([&] { Devolve(janela1, "30", "20"); },
                                                      [&] { Devolve(janela2, "30", "20"); });
        EXPECT_EQ(estado(), QStringLiteral("1 | 9161:30.000 9162:20.000"));
        erros.removeAll(QString());
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().contains(QStringLiteral(
            "Quantidade a devolver maior que o saldo do item 9161 (QUEIJO MINAS 500G) do pedido 9160: a devolver 30,000, "
            "saldo 20,000.")))
            << erros.first().toStdString();
        if (HasFailure())
            break;
    }
}

// Two returns that fit together both stand.
TEST_F(DevolucaoConcorrente, TwoReturnsThatFitBothStand)
{
    for (int rodada = 0; rodada < 5; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela janela1, janela2;
        const QStringList erros = testsupport::AoMesmoTempo([&] { Devolve(janela1, "25", "10"); },
                                                            [&] { Devolve(janela2, "25", "20"); });
        EXPECT_EQ(erros, QStringList({QString(), QString()}));
        EXPECT_EQ(estado(), QStringLiteral("2 | 9161:50.000 9162:30.000"));
        if (HasFailure())
            break;
    }
}

// A quantity to return is above zero: a return of -50 (or of nothing) is
// refused whole, before and after a full return, so what is returned never
// goes below zero nor is returned twice.
TEST_F(DevolucaoConcorrente, AReturnOfNothingOrOfANegativeQuantityIsRefused)
{
    SessaoParalela janela;
    for (const char *devolvido : {"", "50"}) {
        SCOPED_TRACE(devolvido);
        reinicia();
        if (*devolvido)
            Devolve(janela, QString::fromLatin1(devolvido));
        const QString antes = estado();
        for (const char *quantidade : {"-50", "0"}) {
            try {
                Devolve(janela, QString::fromLatin1(quantidade));
                ADD_FAILURE() << "a return of " << quantidade << " was applied";
            } catch (const testsupport::ErroSessao &e) {
                EXPECT_EQ(e.mensagem,
                          QStringLiteral("A quantidade a devolver do produto 9161 (QUEIJO MINAS 500G) do pedido 9160 deve "
                                         "ser maior que zero: a devolver %1.")
                              .arg(QString::fromLatin1(quantidade[0] == '-' ? "-50,000" : "0,000")));
            }
            EXPECT_EQ(estado(), antes);
        }
        try {
            admin.exec(QStringLiteral("UPDATE kavro_ven.item_pedido SET quantidade_devolvida = -50 "
                                      "WHERE numero_pedido = 9160 AND codigo_produto = 9161"));
            ADD_FAILURE() << "a negative returned quantity was stored";
        } catch (const testsupport::ErroSessao &e) {
            EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("A quantidade devolvida do produto 9161 do pedido 9160 não "
                                                             "pode ser negativa")))
                << e.what();
        }
    }
}

// A full return of 9161 (50) while another window lowers the order item's
// quantity 50 -> 25: whichever comes first stands, and the other is refused
// with its message; the item never holds more returned than its quantity.
// Each window has begun its transaction (the return recorded) before both are
// released, so either may reach the item first.
TEST_F(DevolucaoConcorrente, AnItemsQuantityNeverGoesBelowWhatWasReturned)
{
    const QString reduz = QStringLiteral("UPDATE kavro_ven.item_pedido SET quantidade = 25 "
                                         "WHERE numero_pedido = 9160 AND codigo_produto = 9161");
    const QString recusa = QStringLiteral("A quantidade do produto 9161 do pedido 9160 não pode ser menor que a quantidade "
                                          "já devolvida: quantidade 25,000, devolvida 50,000.");
    {
        // One after the other: the item returned in full keeps its quantity.
        SessaoParalela pedido;
        Devolve(pedido, QStringLiteral("50"));
        try {
            pedido.exec(reduz);
            ADD_FAILURE() << "an item's quantity went below what was returned";
        } catch (const testsupport::ErroSessao &e) {
            EXPECT_EQ(e.mensagem, recusa);
        }
    }
    int devolvidas = 0;
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela devolucao, pedido;
        devolucao.exec(QStringLiteral("BEGIN"));
        const QString id = IncluiDevolucao(devolucao);
        pedido.exec(QStringLiteral("BEGIN"));
        const QStringList erros = testsupport::AoMesmoTempo(
            [&] {
                AplicaItem(devolucao, id, "9161", QStringLiteral("50"));
                devolucao.exec(QStringLiteral("COMMIT"));
            },
            [&] {
                pedido.exec(reduz);
                pedido.exec(QStringLiteral("COMMIT"));
            });
        const QString item = admin.valor(QStringLiteral(
            "SELECT quantidade || ' ' || coalesce(quantidade_devolvida, 0) FROM kavro_ven.item_pedido "
            "WHERE numero_pedido = 9160 AND codigo_produto = 9161"));
        if (erros.value(0).isEmpty()) {
            ++devolvidas;
            EXPECT_EQ(item, QStringLiteral("50.000 50.000"));
            EXPECT_EQ(erros.value(1), recusa);
        } else {
            EXPECT_EQ(item, QStringLiteral("25.000 0"));
            EXPECT_EQ(erros.value(0), QStringLiteral("Quantidade a devolver maior que o saldo do item 9161 (QUEIJO MINAS "
                                                     "500G) do pedido 9160: a devolver 50,000, saldo 25,000."));
            EXPECT_EQ(erros.value(1), QString());
        }
        if (HasFailure())
            break;
    }
    RecordProperty("devolvidas", devolvidas);
}

} // namespace
