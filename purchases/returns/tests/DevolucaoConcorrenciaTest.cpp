// Two returns wizards on one sales order at the same moment, each on a
// session of its own with the calls the wizard sends (the return recorded,
// then each returned item applied to the order), released together: what is
// returned never passes what was sold.

#include "purchases/returns/ProcessoDevolucao.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

// The wizard's update of the returned order 9160 (invoice 91601), in the
// returns process's transaction: product 9161 (50 sold) and 9162 (30 sold).
void Devolve(SessaoParalela &s, const QString &quantidade9161, const QString &quantidade9162)
{
    s.exec(QStringLiteral("BEGIN"));
    const QString id = s.valor(QString::fromUtf8(ProcessoDevolucao::IncluiDevolucao),
                               {{"P_SEQUENCIAL_PEDIDO", "9160"},
                                {"P_SEQUENCIAL_NOTA_SAIDA", "91601"},
                                {"P_CODIGO_MOTIVO_DEVOLUCAO", "1"},
                                {"P_TIPO_DEVOLUCAO", "D"}});
    const QPair<const char *, QString> itens[] = {{"9161", quantidade9161}, {"9162", quantidade9162}};
    for (const auto &[produto, quantidade] : itens)
        s.exec(QString::fromUtf8(ProcessoDevolucao::AtualizaPedido), {{"ID_DEVOLUCAO_PEDIDO", id},
                                                                      {"SEQUENCIAL_PEDIDO", "9160"},
                                                                      {"CODIGO_MOTIVO_DEVOLUCAO", "1"},
                                                                      {"SEQUENCIAL_PRODUTO", QLatin1String(produto)},
                                                                      {"TIPO_DEVOLUCAO", "D"},
                                                                      {"DESCONTO", "0"},
                                                                      {"QUANTIDADE_DEVOLVIDA", quantidade}});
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
            "tipo_devolucao = NULL WHERE numero_pedido = 9160"));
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

} // namespace
