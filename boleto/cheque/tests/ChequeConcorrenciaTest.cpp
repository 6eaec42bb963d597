// Two clerks number different unprinted cheques of one account at the same
// moment, each on a session of its own with the statements the cheque
// window sends: a number is never held by two cheques of the account; the
// one who comes second is refused by the database (the window tells it as
// the number taken) and prints nothing.

#include "boleto/cheque/ChequeSQL.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

// The window's print of one cheque: the account's next number proposed and
// checked free, then written to the movement in the print's transaction.
bool Numera(SessaoParalela &s, const QString &movimento)
{
    const QString numero = s.valor(QString::fromUtf8(ChequeSQL::PropostaPrimeiroNumero), {{"conta", "1"}});
    if (!s.exec(QString::fromUtf8(ChequeSQL::NumerosOcupados),
                {{"conta", "1"}, {"primeiro", numero}, {"ultimo", numero}, {"proprios", movimento}})
             .isEmpty())
        return false;
    s.exec(QStringLiteral("BEGIN"));
    s.exec(QString::fromUtf8(ChequeSQL::GravaNumeroNominal),
           {{"documento", numero}, {"nominal", "Distribuidora Aurora Ltda"}, {"movimento", movimento}, {"anterior", "-"}});
    s.exec(QStringLiteral("COMMIT"));
    return true;
}

TEST(ChequeConcorrente, TwoClerksNeverGiveOneNumberToTwoChequesOfAnAccount)
{
    SessaoParalela admin("");
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        admin.exec(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET documento = '-' "
                                  "WHERE sequencial_movimento_bancario IN (68101, 68102)"));
        SessaoParalela a, b;
        bool numerouA = false, numerouB = false;
        QStringList erros;
        try {
            erros = testsupport::AoMesmoTempo([&] { numerouA = Numera(a, QStringLiteral("68101")); },
                                              [&] { numerouB = Numera(b, QStringLiteral("68102")); });
        } catch (...) {
            FAIL();
        }
        const QStringList numeros = admin.exec(QStringLiteral(
            "SELECT documento FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (68101, 68102) "
            "ORDER BY sequencial_movimento_bancario"));
        const QStringList repetidos = admin.exec(QStringLiteral(
            "SELECT BTRIM(documento) FROM kavro_fin.movimento_bancario WHERE sequencial_conta_corrente = 1 "
            "AND codigo_especie_movimento = 'CHE' AND documento <> '-' GROUP BY 1 HAVING count(*) > 1"));
        EXPECT_EQ(repetidos, QStringList());
        EXPECT_TRUE(numeros.contains(QStringLiteral("121"))) << numeros.join(u' ').toStdString();
        // Each clerk has its number, or was stopped: by the window's check,
        // or by the database on the one-number-per-cheque key.
        for (const QString &e : erros)
            EXPECT_TRUE(e.isEmpty() || e.contains(QStringLiteral("movimento_bancario_numero_cheque"))) << e.toStdString();
        EXPECT_EQ(numeros[0] != QStringLiteral("-"), numerouA && erros[0].isEmpty());
        EXPECT_EQ(numeros[1] != QStringLiteral("-"), numerouB && erros[1].isEmpty());
        if (HasFailure())
            break;
    }
    admin.exec(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET documento = '-' "
                              "WHERE sequencial_movimento_bancario IN (68101, 68102)"));
}

} // namespace
