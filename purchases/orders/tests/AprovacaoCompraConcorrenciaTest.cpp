// Approvers decide one purchase order at the same moment, each on a session
// of his own with the call the approval window sends, released together: two
// approvers of an order that needs two signatures both count, one approver in
// two windows signs once, and an item takes one decision.

#include "purchases/orders/OrdemCompraSQL.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::SessaoParalela;

// The window's step: the procedure in a transaction of its own.
void Decide(SessaoParalela &s, const char *usuario, const char *sql, QMap<QString, QString> parametros)
{
    // The map is taken by value, so the added USUARIO stays out of the caller's map. The name
    // travels as a parameter beside the session's own login, and the two can differ: one test
    // below sends CARLA over DIEGO's session and expects a refusal.
    parametros[QStringLiteral("USUARIO")] = QString::fromLatin1(usuario);
    s.exec(QStringLiteral("BEGIN"));
    // A refusal by the procedure comes out of this call as an ErroSessao, so the COMMIT below is
    // not reached and the caller's catch sees the database's message.
    s.exec(QString::fromUtf8(sql), parametros);
    s.exec(QStringLiteral("COMMIT"));
}

// What an approver's window shows of 3303 once it read the order: its total,
// its foreseen total (its items') and its items.
struct Tela {
    // Kept as the database's text, such as "880.00", because the total and the items go back to
    // the procedure exactly as they were read, with no rounding or formatting in between.
    QString total, previsto, itens;
};
// The row arrives as one text with its columns joined by '|', for example 880.00, then 850.00,
// then the items. QStringList::value gives an empty string for a missing part, so an empty answer
// yields an empty Tela, which AprovaOrdem treats as a caller that names nothing.
Tela LeOrdem(SessaoParalela &s)
{
    const QStringList v = s.valor(QStringLiteral("SELECT o.valor_total, kavro_mat.valor_previsto_ordem_compra(2026, 3303), "
                                                 "kavro_mat.itens_ordem_compra(2026, 3303) "
                                                 "FROM kavro_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 "
                                                 "AND o.numero_ordem_compra = 3303"))
                              .split(QLatin1Char('|'));
    return {v.value(0), v.value(1), v.value(2)};
}

// An approval of 3303 as the window sends it, with the order's total and
// items the window shows (none: a caller that names neither).
void AprovaOrdem(SessaoParalela &s, const char *usuario, const Tela &mostrada = {})
{
    // FLAG 1 approves; RecusaItem sends 0 to refuse. USUARIO is left out here because Decide adds
    // it.
    QMap<QString, QString> p{{"ANO_ORDEM_COMPRA", "2026"}, {"NUMERO_ORDEM_COMPRA", "3303"}, {"FLAG", "1"}, {"EMPRESA", "1"}};
    // The total alone decides whether both values are sent, so a Tela with items but no total
    // sends neither. Tests about who may sign leave it empty; those about what was signed fill it.
    if (!mostrada.total.isEmpty()) {
        p[QStringLiteral("VALOR_TOTAL")] = mostrada.total;
        p[QStringLiteral("ITENS")] = mostrada.itens;
    }
    Decide(s, usuario, OrdemCompraSQL::AprovaOrdem, p);
}

// Changes of 3303's items another window commits, each in one transaction.
void ApagaEIncluiDeNovo(SessaoParalela &s)
{
    // The item comes back under the same id 915031, so the id cannot show that anything happened.
    // Both statements commit together: 100 x 85.00 gives 8500.00, and with the 30.00 of freight
    // the order goes from 880.00 to 8530.00.
    s.exec(QStringLiteral("BEGIN"));
    s.exec(QStringLiteral("DELETE FROM kavro_mat.item_compra WHERE id_item_compra = 915031"));
    s.exec(QStringLiteral("INSERT INTO kavro_mat.item_compra (id_item_compra, ano_ordem_compra, numero_ordem_compra, "
                          "codigo_material, quantidade, valor_unitario, valor_total, usuario) "
                          "VALUES (915031, 2026, 3303, 75001, 100, 85.00, 8500.00, 'BRUNO')"));
    s.exec(QStringLiteral("COMMIT"));
}
// Quantity and amounts stay as they were, so the order keeps its 880.00 and a comparison of totals
// finds nothing. This is the case that needs the items text in the approval call.
void TrocaMaterial(SessaoParalela &s)
{
    s.exec(QStringLiteral("UPDATE kavro_mat.item_compra SET codigo_material = 75004 WHERE id_item_compra = 915031"));
}
// A second item of 10 x 100.00 beside the untouched first one: the items come to 1850.00 and the
// order to 1880.00. reinicia removes it by deleting every item of 3303 except 915031.
void IncluiItem(SessaoParalela &s)
{
    s.exec(QStringLiteral("INSERT INTO kavro_mat.item_compra (id_item_compra, ano_ordem_compra, numero_ordem_compra, "
                          "codigo_material, quantidade, valor_unitario, valor_total, usuario) "
                          "VALUES (915032, 2026, 3303, 75004, 10, 100.00, 1000.00, 'BRUNO')"));
}

// The quantity dialog's save of 3303's item: 10 -> 100 at 85.00.
void AlteraQuantidade(SessaoParalela &s)
{
    // Unlike the other changes, this one runs the program's own GravaItem statement, so the test
    // also covers how that statement meets an approval in progress.
    s.exec(QStringLiteral("BEGIN"));
    s.exec(QString::fromUtf8(OrdemCompraSQL::GravaItem),
           {{"QUANTIDADE", "100"}, {"VALOR_TOTAL", "8500.00"}, {"OLD_ID_ITEM_COMPRA", "915031"}});
    s.exec(QStringLiteral("COMMIT"));
}

// No VALOR_TOTAL is sent, so the outcome of two such calls turns on the item's present decision
// and not on its amount.
void RecusaItem(SessaoParalela &s, const char *usuario)
{
    Decide(s, usuario, OrdemCompraSQL::AprovaItem,
           {{"ANO_ORDEM", "2026"}, {"NUMERO_ORDEM", "3303"}, {"CODIGO_MATERIAL", "75001"}, {"FLAG", "0"}});
}

// The tests commit from several sessions, so no rollback can undo them; reinicia writes the demo
// state back instead. There is no SetUp: a test that doesn't call reinicia itself starts from what
// the last TearDown left.
class AprovacaoCompraConcorrente : public ::testing::Test
{
protected:
    // GoogleTest runs this after a failed ASSERT too, so a test that stops halfway still hands
    // 3303 on in its demo state.
    void TearDown() override { reinicia(); }
    // 3303 as the demo has it: one item, 10 x 85.00, 880.00 with freight, no decision.
    void reinicia()
    {
        // The order matters. Signatures and the approval go first, because an approved order
        // refuses changes of its items. The insert with ON CONFLICT then covers both an item that
        // was deleted and one that was altered. The total is written after the items, since a
        // change of items moves it.
        admin.exec(QStringLiteral(
            "DELETE FROM kavro_mat.aprovacao_ordem_compra WHERE numero_ordem_compra = 3303;"
            "DELETE FROM kavro_mat.aprovacao_item_compra WHERE id_item_compra IN (915031, 915032);"
            "UPDATE kavro_mat.ordem_compra SET aprovado = NULL WHERE numero_ordem_compra = 3303;"
            "DELETE FROM kavro_mat.item_compra WHERE numero_ordem_compra = 3303 AND id_item_compra <> 915031;"
            "INSERT INTO kavro_mat.item_compra (id_item_compra, ano_ordem_compra, numero_ordem_compra, codigo_material, "
            "quantidade, valor_unitario, valor_total, usuario) VALUES (915031, 2026, 3303, 75001, 10, 85.00, 850.00, 'BRUNO') "
            "ON CONFLICT (id_item_compra) DO UPDATE SET codigo_material = 75001, quantidade = 10, valor_unitario = 85.00, "
            "valor_total = 850.00, aprovado = NULL;"
            "UPDATE kavro_mat.ordem_compra SET valor_total = 880.00 WHERE numero_ordem_compra = 3303;"
            "DELETE FROM kavro_mat.aprovacao_ordem_compra WHERE numero_ordem_compra = 3303;"));
    }
    // Puts the outcome in one text: the order's decision, its signers by name, the item's decision
    // and the number of decision rows for that item. "S CARLA,DIEGO item - 0" is an approved order
    // with two signers and an undecided item. Each COALESCE is needed because joining a NULL with
    // || would make the whole text NULL. The signers appear whatever their situacao, so an
    // annulled signature would be listed as well.
    QString estado()
    {
        return admin.valor(QStringLiteral(
            "SELECT COALESCE(o.aprovado, '-') || ' ' || COALESCE((SELECT string_agg(a.usuario, ',' ORDER BY a.usuario) "
            "FROM kavro_mat.aprovacao_ordem_compra a WHERE a.numero_ordem_compra = 3303), '-') || ' item ' || "
            "COALESCE((SELECT aprovado::text FROM kavro_mat.item_compra WHERE id_item_compra = 915031), '-') || ' ' || "
            "(SELECT count(*) FROM kavro_mat.aprovacao_item_compra WHERE id_item_compra = 915031) "
            "FROM kavro_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3303"));
    }
    // Apart from the sessions that compete, so what it reads is what they have committed.
    SessaoParalela admin{""};
};

// Each transaction could miss the other's uncommitted signature and leave the order pending with
// two signatures stored. The expected "S" shows that the later one counted the earlier.
TEST_F(AprovacaoCompraConcorrente, TwoApproversOfAnOrderThatNeedsTwoBothCount)
{
    // Which call gets ahead is left to chance, so one round proves little. The rounds repeat the
    // race from the same start and demand the same result each time.
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), diego("DIEGO");
        const QStringList erros = testsupport::AoMesmoTempo([&] { AprovaOrdem(carla, "CARLA"); },
                                                            [&] { AprovaOrdem(diego, "DIEGO"); });
        // The list holds one entry per call in the order given, empty for a call that raised no
        // error. Both have to succeed here.
        EXPECT_EQ(erros, QStringList({QString(), QString()}));
        EXPECT_EQ(estado(), QStringLiteral("S CARLA,DIEGO item - 0"));
        // Leaves at the first bad round, so the log names that round instead of repeating the
        // failure up to fifteen times.
        if (HasFailure())
            break;
    }
}

// The opposite of the test above: two sessions again, but one user, so the second call has to be
// refused rather than counted.
TEST_F(AprovacaoCompraConcorrente, OneApproverInTwoWindowsSignsOnce)
{
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela janela1("CARLA"), janela2("CARLA");
        QStringList erros = testsupport::AoMesmoTempo([&] { AprovaOrdem(janela1, "CARLA"); },
                                                      [&] { AprovaOrdem(janela2, "CARLA"); });
        EXPECT_EQ(estado(), QStringLiteral("- CARLA item - 0")) << "one person never passes a two-person rule";
        // Either window may lose the race, so the empty entry of the winner is dropped and
        // whatever remains is the refusal, wherever it stood.
        erros.removeAll(QString());
        // An ASSERT and not an EXPECT, because first() on an empty list is invalid.
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().contains(QStringLiteral("O usuário CARLA já decidiu a ordem de compra 2026/3303")))
            << erros.first().toStdString();
        if (HasFailure())
            break;
    }
}

// Both ask for the same decision, so the one that comes second finds the item already refused. The
// message speaks of the item's state and not of the user, unlike the order's refusal above.
TEST_F(AprovacaoCompraConcorrente, AnItemTakesOneRefusal)
{
    for (int rodada = 0; rodada < 15; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), diego("DIEGO");
        QStringList erros = testsupport::AoMesmoTempo([&] { RecusaItem(carla, "CARLA"); }, [&] { RecusaItem(diego, "DIEGO"); });
        // Item decision 0 with one decision row: the loser left no second row, and refusing the
        // item gave the order neither a decision nor a signature.
        EXPECT_EQ(estado(), QStringLiteral("- - item 0 1"));
        erros.removeAll(QString());
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().contains(QStringLiteral("O item 75001 da ordem de compra 2026/3303 já está não aprovado")))
            << erros.first().toStdString();
        if (HasFailure())
            break;
    }
}

// ANA's window shows 3303 at 880.00 (850.00 of items; two signatures
// needed). She presses "Aprovar" while another window changes the order's
// items, the change released with her press or committed a moment before it;
// then CARLA reads the order and signs what she reads. The order ends approved
// only when every signature was given at what its approver's window showed
// and the order still holds: never here, since the order ends other than ANA
// saw it. ANA is either refused (the message names both amounts, or the items)
// or her signature is annulled by the change.
TEST_F(AprovacaoCompraConcorrente, ASignatureStandsForWhatTheApproversWindowShowed)
{
    // total and previsto are the order's amounts after the change, 30.00 of freight apart, as in
    // 8530.00 and 8500.00. alteracao is the middle of the refusal text, with amounts written the
    // Brazilian way.
    const struct {
        const char *caso;
        std::function<void(SessaoParalela &)> mudanca;
        const char *total, *previsto, *alteracao;
    } casos[] = {
        {"o item apagado e incluído de novo a 100 unidades", ApagaEIncluiDeNovo, "8530.00", "8500.00",
         "a tela mostra o total de 880,00, e a ordem tem agora 8.530,00"},
        {"um item novo incluído", IncluiItem, "1880.00", "1850.00",
         "a tela mostra o total de 880,00, e a ordem tem agora 1.880,00"},
        {"a quantidade alterada", AlteraQuantidade, "8530.00", "8500.00",
         "a tela mostra o total de 880,00, e a ordem tem agora 8.530,00"},
        {"o material trocado, o total igual", TrocaMaterial, "880.00", "850.00",
         "os itens que a tela mostra (material, total ou decisão) não são mais os da ordem"},
    };
    for (const auto &c : casos) {
        // With false the change races ANA's press and either may win; with true it is already
        // committed, so a refusal is the one outcome that can pass.
        for (const bool antes : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (antes ? ", gravada antes do clique" : ", ao mesmo tempo"));
            for (int rodada = 0; rodada < 20; ++rodada) {
                SCOPED_TRACE(rodada);
                reinicia();
                SessaoParalela ana("ANA"), compras("BRUNO"), carla("CARLA");
                // Read before the change in both variants. This is what makes her figures outdated
                // when the change gets in first.
                const Tela telaAna = LeOrdem(ana);
                ASSERT_EQ(telaAna.total, QStringLiteral("880.00"));
                QStringList erros;
                // This branch builds the same list as AoMesmoTempo, with ANA's result at index 0
                // and empty for success, so the checks below serve both variants.
                if (antes) {
                    c.mudanca(compras);
                    try {
                        AprovaOrdem(ana, "ANA", telaAna);
                        erros << QString();
                    } catch (const testsupport::ErroSessao &e) {
                        erros << e.mensagem;
                    }
                } else {
                    erros = testsupport::AoMesmoTempo([&] { AprovaOrdem(ana, "ANA", telaAna); },
                                                      [&] { c.mudanca(compras); });
                    // The change has to succeed even when ANA signed first: one signature leaves
                    // the order pending, and a pending order still accepts changes of its items.
                    EXPECT_EQ(erros.value(1), QString());
                }
                const Tela telaCarla = LeOrdem(carla);
                EXPECT_EQ(telaCarla.total, QString::fromLatin1(c.total));
                // CARLA signs figures read after everything was committed, so no refusal is
                // expected and none is caught; an exception here fails the test.
                AprovaOrdem(carla, "CARLA", telaCarla);

                // Adds what estado leaves out: each signature's situacao and the amount it was
                // given for. If ANA signed before the quantity change, the text is "-
                // ANA=AN:850.00,CARLA=S:8500.00", where the amounts are the items' totals without
                // freight.
                const QString assinaturas = admin.valor(QStringLiteral(
                    "SELECT coalesce(o.aprovado, '-') || ' ' || (SELECT string_agg(a.usuario || '=' || a.situacao || ':' || "
                    "a.valor_assinado, ',' ORDER BY a.usuario) FROM kavro_mat.aprovacao_ordem_compra a "
                    "WHERE a.numero_ordem_compra = 3303) FROM kavro_mat.ordem_compra o "
                    "WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3303"));
                const QString carlaAssina = QStringLiteral("CARLA=S:%1").arg(telaCarla.previsto);
                // An empty error means ANA's signature was taken, which is legitimate if it came
                // before the change. It must then read AN, so CARLA's is the one that counts and
                // the order stays undecided.
                if (erros.value(0).isEmpty()) {
                    // ANA signed first, at what she saw; the change annulled it.
                    EXPECT_EQ(assinaturas, QStringLiteral("- ANA=AN:%1,%2").arg(telaAna.previsto, carlaAssina));
                } else {
                    EXPECT_EQ(erros.value(0), QStringLiteral("A ordem de compra 2026/3303 foi alterada: %1. A ordem foi "
                                                             "lida novamente; confira-a antes de decidir.")
                                                  .arg(QString::fromUtf8(c.alteracao)));
                    EXPECT_EQ(assinaturas, QStringLiteral("- %1").arg(carlaAssina));
                }
                EXPECT_EQ(LeOrdem(admin).previsto, QString::fromLatin1(c.previsto));
                // A return and not a break, since three loops are open here; TearDown still
                // restores the order.
                if (HasFailure())
                    return;
            }
        }
    }
}

// An approved order takes no change of its items, from the window's
// statement (no row found) or from any other writer (the trigger).
TEST_F(AprovacaoCompraConcorrente, AnApprovedOrderRefusesAnItemChange)
{
    // The two signatures name no total or items, because this test needs the approval just as its
    // starting point.
    SessaoParalela carla("CARLA"), diego("DIEGO"), compras("ANA");
    AprovaOrdem(carla, "CARLA");
    AprovaOrdem(diego, "DIEGO");
    EXPECT_EQ(estado(), QStringLiteral("S CARLA,DIEGO item - 0"));
    // RETURNING 1 would give a row for an updated item. The empty list shows that the window's
    // statement matched nothing, quietly and without an exception, while the plain statements
    // below raise one.
    EXPECT_EQ(compras.exec(QString::fromUtf8(OrdemCompraSQL::GravaItem) + QStringLiteral(" RETURNING 1"),
                           {{"QUANTIDADE", "1000"}, {"VALOR_TOTAL", "85000.00"}, {"OLD_ID_ITEM_COMPRA", "915031"}}),
              QStringList());
    // One statement for each way to alter an approved order's items: new amounts, an added item, a
    // deletion, another material, an item decision, and a move to order 3304.
    const char *const mudancas[] = {
        "UPDATE kavro_mat.item_compra SET quantidade = 1000, valor_total = 85000 WHERE id_item_compra = 915031",
        "INSERT INTO kavro_mat.item_compra (id_item_compra, ano_ordem_compra, numero_ordem_compra, codigo_material, "
        "quantidade, valor_unitario, valor_total) VALUES (915032, 2026, 3303, 75004, 850, 100.00, 85000.00)",
        "DELETE FROM kavro_mat.item_compra WHERE id_item_compra = 915031",
        "UPDATE kavro_mat.item_compra SET codigo_material = 75004 WHERE id_item_compra = 915031",
        "UPDATE kavro_mat.item_compra SET aprovado = 0 WHERE id_item_compra = 915031",
        "UPDATE kavro_mat.item_compra SET numero_ordem_compra = 3304 WHERE id_item_compra = 915031",
    };
    for (const char *sql : mudancas) {
        SCOPED_TRACE(sql);
        try {
            compras.exec(QString::fromUtf8(sql));
            // Reached when the statement went through. ADD_FAILURE doesn't leave the loop, so the
            // remaining statements are still tried.
            ADD_FAILURE() << "an approved order's items changed";
        } catch (const testsupport::ErroSessao &e) {
            EXPECT_TRUE(e.mensagem.contains(QStringLiteral("A ordem de compra 2026/3303 já foi aprovada: os seus itens não "
                                                           "podem mais ser incluídos, alterados ou excluídos.")))
                << e.what();
        }
    }
    // Nothing may have slipped in beside the refusals: one item, its old material, quantity and
    // amount, and no decision.
    EXPECT_EQ(admin.valor(QStringLiteral("SELECT string_agg(id_item_compra || ' ' || codigo_material || ' ' || quantidade "
                                         "|| ' ' || valor_total || ' ' || coalesce(aprovado::text, '-'), ',') "
                                         "FROM kavro_mat.item_compra WHERE numero_ordem_compra = 3303")),
              QStringLiteral("915031 75001 10.0000 850.00 -"));
    EXPECT_EQ(LeOrdem(admin).total, QStringLiteral("880.00"));
}

// An item decision stands for the item's amount the window shows too.
TEST_F(AprovacaoCompraConcorrente, AnItemDecisionOnAChangedItemIsRefused)
{
    // AlteraQuantidade commits before CARLA decides, so this is no race. She sends the 850.00 of
    // her window while the item already holds 8500.00.
    SessaoParalela carla("CARLA"), compras("BRUNO");
    AlteraQuantidade(compras);
    try {
        Decide(carla, "CARLA", OrdemCompraSQL::AprovaItem,
               {{"ANO_ORDEM", "2026"}, {"NUMERO_ORDEM", "3303"}, {"CODIGO_MATERIAL", "75001"}, {"FLAG", "0"},
                {"VALOR_TOTAL", "850.00"}});
        FAIL() << "an item decided at an amount it no longer holds";
    } catch (const testsupport::ErroSessao &e) {
        EXPECT_EQ(e.mensagem, QStringLiteral("O item 75001 da ordem de compra 2026/3303 foi alterado: a tela mostra o total "
                                             "de 850,00, e o item tem agora 8.500,00. A ordem foi lida novamente; "
                                             "confira-a antes de decidir."));
    }
    // The refusal stored nothing: no decision on the item and no row counted for it.
    EXPECT_EQ(estado(), QStringLiteral("- - item - 0"));
}

TEST_F(AprovacaoCompraConcorrente, TheProcedureSignsOnlyForTheSessionsUserUpToHisLimit)
{
    // The session belongs to DIEGO while USUARIO says CARLA. Since the parameter comes from the
    // caller, the procedure has to compare it with the session's user.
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
        // Now the name matches the session, so the first rule is met and the limit is what
        // refuses. Decide is called directly because AprovaOrdem is tied to order 3303.
        Decide(diego, "DIEGO", OrdemCompraSQL::AprovaOrdem,
               {{"ANO_ORDEM_COMPRA", "2026"}, {"NUMERO_ORDEM_COMPRA", "3308"}, {"FLAG", "1"}, {"EMPRESA", "1"}});
        FAIL() << "signed beyond the limit";
    } catch (const testsupport::ErroSessao &e) {
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("A ordem de compra 2026/3308 passa do limite de aprovação do usuário DIEGO")))
            << e.what();
    }
}

} // namespace
