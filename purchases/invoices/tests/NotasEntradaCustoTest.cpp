// Who may change or delete a line of an invoice's financial distribution,
// when a line may be added, and the close refusal of a distribution that
// does not match the invoice total.
#include "purchases/invoices/NotasEntradaCusto.h"

#include <gtest/gtest.h>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Both message arrays are indexed by the matrix's op: 0 is the change text, 1 the deletion text.
// Swapping the entries would make the test expect the wrong verb.
const char *const SemDireito[] = {"Usuário não possui permissão para alterar a Distribuição Financeira !",
                                  "Usuário não possui permissão para excluir a Distribuição Financeira !"};
const char *const Aprovados[] = {
    "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !",
    "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !"};

// Three users, each operation, payables in each state, and the blocking
// payable first or last in the invoice's payables list: the answer never
// depends on where that list stands.
TEST(NotasEntradaCusto, MatrizDePermissoes)
{
    struct Usuario {
        const char *nome;
        DireitosDistribuicao direitos;
    };
    // The two numbers are the delete right, then the right to change approved payables, so {true,
    // 1, 0} may delete but is stopped by an approved payable.
    const Usuario usuarios[] = {{"ANA: exclui, não altera aprovados", {true, 1, 0}},
                                {"BRUNO: exclui e altera aprovados", {true, 1, 1}},
                                {"CARLA: sem direito", {true, 0, 0}},
                                {"sem funcionário", {false, 0, 0}}};
    // Neither of these two payables blocks, so they can fill out every list without affecting the
    // result. The second shares its "A" with the blocking "aprovado" state and differs only in "P"
    // against "M", which shows that both fields count.
    const TituloDaDistribuicao aberto{QStringLiteral("N"), QStringLiteral("M")};
    const TituloDaDistribuicao carregado{QStringLiteral("A"), QStringLiteral("P")};
    const struct {
        const char *nome;
        TituloDaDistribuicao titulo;
        bool bloqueia;
    } estados[] = {{"aprovado", {QStringLiteral("A"), QStringLiteral("M")}, true},
                   {"vistado", {QStringLiteral("V"), QStringLiteral("N")}, true},
                   {"em aberto", aberto, false},
                   {"aprovado de origem P", carregado, false}};
    for (const Usuario &u : usuarios)
        for (const auto &e : estados)
            for (const bool primeiro : {true, false})
                for (const bool aprovacao : {true, false})
                    for (int op = 0; op < 2; ++op) {
                        // The loops run 4 x 4 x 2 x 2 x 2 = 128 combinations through the same
                        // assertions, so only this trace tells which one failed.
                        SCOPED_TRACE(std::string(u.nome) + " / " + e.nome + (primeiro ? " / primeiro" : " / último") +
                                     (aprovacao ? " / aprovação" : " / sem aprovação") + (op ? " / exclui" : " / altera"));
                        const std::vector<TituloDaDistribuicao> titulos =
                            primeiro ? std::vector{e.titulo, aberto, carregado} : std::vector{aberto, carregado, e.titulo};
                        const auto r = RecusaDistribuicao(op ? OperacaoDistribuicao::Exclui : OperacaoDistribuicao::Modifica,
                                                          u.direitos, aprovacao, titulos);
                        // The order of the branches matters: without the delete right even a
                        // change is refused, and with the general text, whatever the payables'
                        // state. CARLA changing an invoice with an approved payable gets
                        // SemDireito[0], not Aprovados[0].
                        if (u.direitos.PermiteExcluirDistribFin == 0)
                            EXPECT_EQ(r.value_or(QString()), S(SemDireito[op]));
                        else if (aprovacao && e.bloqueia && u.direitos.Existe && u.direitos.AlterarDistribuicao == 0)
                            EXPECT_EQ(r.value_or(QString()), S(Aprovados[op]));
                        else
                            EXPECT_FALSE(r) << r->toStdString();
                    }
}

TEST(NotasEntradaCusto, NovaLinha)
{
    const QDate entrada(2026, 12, 10);
    // A cost system date one day after the entry refuses the line; the same day passes, and a null
    // date sets no limit.
    EXPECT_EQ(RecusaNovaDistribuicao(QDate(2026, 12, 11), entrada, 100, 0).value_or(QString()),
              S("Data de Entrada menor que a Data do Sistema de Custo!!!"));
    EXPECT_FALSE(RecusaNovaDistribuicao(entrada, entrada, 100, 0));
    EXPECT_FALSE(RecusaNovaDistribuicao(QDate(), entrada, 100, 0));
    // The third argument acts as the balance left and the fourth as the amount already
    // distributed: a balance of 0 refuses only once something is distributed, here 1000.
    EXPECT_EQ(RecusaNovaDistribuicao(QDate(), entrada, 0, 1000).value_or(QString()),
              S("Não há mais Saldo a ser Distribuído!!!"));
    EXPECT_FALSE(RecusaNovaDistribuicao(QDate(), entrada, 0, 0)); // a zero invoice opens a line of 0
    EXPECT_FALSE(RecusaNovaDistribuicao(QDate(), entrada, -50, 1050)); // over-distributed: still open
}

TEST(NotasEntradaCusto, DivergenciaDoRateio)
{
    // The text is compared whole, including the line break before "valor" and the amounts with a
    // dot for thousands and a comma for decimals.
    EXPECT_EQ(DivergenciaRateio(900, 1000).value_or(QString()),
              S("O total do rateio custo ( 900,00 ) não confere com o \nvalor da nota ( 1.000,00 ) !"));
    EXPECT_FALSE(DivergenciaRateio(1000, 1000));
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so an exact comparison would report a
    // divergence here.
    EXPECT_FALSE(DivergenciaRateio(0.1 + 0.2, 0.3));
    EXPECT_TRUE(DivergenciaRateio(0, 1250));
}

} // namespace
