// Two clerks settle one receivable title at the same moment, each on a
// session of its own with the statements its window sends, released
// together: the title ends with exactly one receipt, whichever roads they
// take, and a receipt of a settled title is refused by the database itself.

#include "boleto/recebimento/RecebimentoChequeSQL.h"
#include "receivables/settlement/LiquidacaoSQL.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

constexpr int Rodadas = 20;
const QString Data = QStringLiteral("2026-12-17 09:30:00");

// An open title of 1,500.00 (a copy of demo title 68802 under a key and
// number of its own).
QString NovoTitulo(int chave)
{
    const std::string k = std::to_string(chave);
    testsupport::execAdmin(
        "INSERT INTO kavro_fin.titulo_receber SELECT (jsonb_populate_record(t, jsonb_build_object("
        "'sequencial_titulo_receber', " + k + ", 'numero_titulo', 'RC-74-" + k + "', 'valor', 1500, "
        "'data_baixa', NULL, 'valor_recebido', 0, 'codigo_tipo_baixa', NULL, 'usuario_baixa', NULL))).* "
        "FROM kavro_fin.titulo_receber t WHERE sequencial_titulo_receber = 68802");
    return QString::fromStdString(k);
}

// The title prepared in the clerk's own work rows, as the settlement window
// prepares it, with the write-off type of the road.
void Prepara(SessaoParalela &s, const QString &titulo, const QString &tipoBaixa)
{
    s.exec(QStringLiteral("INSERT INTO KAVRO_FIN.WORK_RECEBIMENTO_LINHAS (SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, "
                          "DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (:titulo, :tipo, :data, 1500, 1500)"),
           {{"titulo", titulo}, {"tipo", tipoBaixa}, {"data", Data}});
}

enum class Resultado { Gravado, Recusado };

// The cheque road (type 21, 'C'): the cheque typed, then the confirmation:
// the work rows' titles locked and checked, the receipt and its link. With
// `semTrava` the window's lock is left out, as it was, and only the
// database stands between the two clerks.
Resultado PorCheque(SessaoParalela &s, const QString &titulo, bool semTrava = false)
{
    Prepara(s, titulo, QStringLiteral("21"));
    s.exec(QStringLiteral("BEGIN"));
    const QString cheque = s.valor(QStringLiteral(
        "INSERT INTO KAVRO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_AGENCIA, "
        "NUMERO_CONTA, NUMERO_CHEQUE, CODIGO_CLIENTE, VALOR) VALUES (NEXTVAL('kavro_fin.sq_cheque_pre'), 1, 341, "
        "'1234', '012345', '000123', 9001, 1500) RETURNING SEQUENCIAL_CHEQUE_PRE"));
    if (!semTrava)
        for (const QString &linha : s.exec(QString::fromUtf8(RecebimentoChequeSQL::TravaTitulosTrabalho)))
            if (!linha.section(u'|', 1).isEmpty()) {
                s.exec(QStringLiteral("ROLLBACK"));
                return Resultado::Recusado;
            }
    const QString id = s.valor(QString::fromUtf8(RecebimentoChequeSQL::Sequence));
    s.exec(QString::fromUtf8(RecebimentoChequeSQL::InsereRecebimento),
           {{"ID_RECEBIMENTO_TITULO_CHEQUE", id}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_TIPO_BAIXA", "21"},
            {"VALOR_BRUTO", "1500"}, {"VALOR_LIQUIDO", "1500"}, {"ACRESCIMO1", "0"}, {"ACRESCIMO2", "0"},
            {"DESCONTO1", "0"}, {"DESCONTO2", "0"}, {"DATA", Data}});
    s.exec(QString::fromUtf8(RecebimentoChequeSQL::InsereLink),
           {{"ID_RECEBIMENTO_TITULO_CHEQUE", id}, {"SEQUENCIAL_CHEQUE_PRE", cheque}});
    s.exec(QStringLiteral("COMMIT"));
    return Resultado::Gravado;
}

// The at-sight road (type 41, 'D'): the open title locked, its payment row.
Resultado AVista(SessaoParalela &s, const QString &titulo)
{
    Prepara(s, titulo, QStringLiteral("41"));
    s.exec(QStringLiteral("BEGIN"));
    if (s.exec(QString::fromUtf8(LiquidacaoSQL::TravaTituloAberto), {{"titulo", titulo}}).isEmpty()) {
        s.exec(QStringLiteral("ROLLBACK"));
        return Resultado::Recusado;
    }
    s.exec(QString::fromUtf8(LiquidacaoSQL::InsereRecebimentoFatura), {{"titulo", titulo}});
    s.exec(QStringLiteral("COMMIT"));
    return Resultado::Gravado;
}

QString Admin(const QString &sql)
{
    SessaoParalela admin("");
    return admin.valor(sql);
}

// Receipts of the title, received value and whether it is settled.
QString Estado(const QString &titulo)
{
    return Admin(QStringLiteral("SELECT (SELECT count(*) FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber = %1)"
                                " + (SELECT count(*) FROM kavro_fin.recebimento_titulo_cheque WHERE sequencial_titulo_receber = %1)"
                                " || ' ' || valor_recebido || ' ' || (data_baixa IS NOT NULL)"
                                "  FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = %1")
                     .arg(titulo));
}

struct Estrada {
    const char *nome;
    int primeiraChave; // the rounds' titles take the keys after it
    Resultado (*primeiro)(SessaoParalela &, const QString &);
    Resultado (*segundo)(SessaoParalela &, const QString &);
};

Resultado ChequeSemTrava(SessaoParalela &s, const QString &titulo)
{
    return PorCheque(s, titulo, true);
}
Resultado Cheque(SessaoParalela &s, const QString &titulo)
{
    return PorCheque(s, titulo);
}

class LiquidacaoConcorrente : public ::testing::TestWithParam<Estrada>
{
};

TEST_P(LiquidacaoConcorrente, OneTitleGetsExactlyOneReceipt)
{
    const Estrada &e = GetParam();
    int chave = e.primeiraChave;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        const QString titulo = NovoTitulo(++chave);
        SessaoParalela a, b;
        Resultado ra = Resultado::Recusado, rb = Resultado::Recusado;
        const QStringList erros = testsupport::AoMesmoTempo([&] { ra = e.primeiro(a, titulo); },
                                                            [&] { rb = e.segundo(b, titulo); });
        EXPECT_EQ(Estado(titulo), QStringLiteral("1 1500.00 true"));
        // The loser is told by its window, or (without the window's lock) by
        // the database in the product's words.
        int gravados = 0;
        for (int i = 0; i < 2; ++i) {
            const Resultado r = i == 0 ? ra : rb;
            if (erros[i].isEmpty()) {
                gravados += r == Resultado::Gravado;
                continue;
            }
            EXPECT_EQ(erros[i], QStringLiteral("Título(s) já liquidado(s) por outro usuário: RC-74-%1. "
                                               "Nenhum recebimento foi gravado.")
                                    .arg(titulo));
        }
        EXPECT_EQ(gravados, 1) << erros.join(u'\n').toStdString();
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Estradas, LiquidacaoConcorrente,
                         ::testing::Values(Estrada{"ChequeContraCheque", 74100, &Cheque, &Cheque},
                                           Estrada{"ChequeContraAVista", 74200, &Cheque, &AVista},
                                           Estrada{"SoOBancoDeDados", 74300, &ChequeSemTrava, &ChequeSemTrava}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Whatever writes it, a receipt of a settled title is refused: the payment
// row, a bank movement's receipt row and a cheque receipt alike.
TEST(LiquidacaoNoBancoDeDados, AReceiptOfASettledTitleIsRefusedInTheProductsWords)
{
    const QString titulo = NovoTitulo(74999);
    SessaoParalela s;
    EXPECT_EQ(AVista(s, titulo), Resultado::Gravado);
    const QString esperado =
        QStringLiteral("Título(s) já liquidado(s) por outro usuário: RC-74-74999. Nenhum recebimento foi gravado.");
    const QStringList tentativas{
        QStringLiteral("INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, codigo_tipo_baixa, "
                       "valor_liquido, data) VALUES (:t, 41, 10, :d)"),
        QStringLiteral("INSERT INTO kavro_fin.recebimento_titulo (sequencial_titulo_receber, sequencial_movimento_bancario, "
                       "valor_liquido, data) SELECT :t, min(sequencial_movimento_bancario), 10, :d "
                       "FROM kavro_fin.movimento_bancario"),
        QStringLiteral("INSERT INTO kavro_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, "
                       "sequencial_titulo_receber, valor_liquido, data) VALUES (nextval('kavro_fin.sq_recebimento_titulo_cheque'), "
                       ":t, 10, :d)")};
    for (const QString &sql : tentativas) {
        SCOPED_TRACE(sql.toStdString());
        try {
            s.exec(sql, {{"t", titulo}, {"d", Data}});
            ADD_FAILURE() << "gravado";
        } catch (const testsupport::ErroSessao &e) {
            EXPECT_EQ(e.estado, QStringLiteral("P0001"));
            EXPECT_EQ(e.mensagem, esperado);
        }
    }
    EXPECT_EQ(Estado(titulo), QStringLiteral("1 1500.00 true"));
}

} // namespace
