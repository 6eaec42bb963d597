/*
 * Ties each return file to the reader that takes it and to the window text it must leave, and
 * explains a mismatch between two such texts. The parameterized tests run over this one table,
 * both with the readers called in process on the database and with the host started as a program,
 * so a new row adds a case to each. They compare the whole text first and call the difference
 * helper only to word the failure.
 */
#pragma once

#include "payments/returns/ReturnReaders.h"

#include <QString>
#include <QStringList>

#include <string>

// The return files of tests/data with the window each leaves behind
// (<name>.expected: caption, TipoConfirmacao, button, result table), written by
// hand from the layout tables for the demo payments (db/360_*).
struct FixtureCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    // Also the key to the registry: the tests find the reader's entry by comparing this pointer,
    // so the reader must be registered.
    void (*reader)(ReturnContext &);
    const char *fixture;
    const char *expected;
    // Set in the window before the reading; a reader that leaves TipoConfirmacao alone shows this
    // same number in the expected text.
    int initialTipo;
};

// Each return file in, the window's rows, caption, TipoConfirmacao and button out.
inline const FixtureCase Fixtures[] = {
    {"Febraban", ProcessarRetornoCNAB240, "cnab240_febraban.ret", "cnab240_febraban.expected", 1},
    {"BancoDoBrasil", ProcessarRetornoBrasil, "cnab240_brasil.ret", "cnab240_brasil.expected", 1},
    {"BradescoCnab240", ProcessarRetornoBradescoCNAB240, "cnab240_bradesco.ret", "cnab240_bradesco.expected", 1},
    {"Real", ProcessarRetornoREAL, "cnab240_real.ret", "cnab240_real.expected", 1},
    {"ItauPaymentThenScheduling", ProcessarRetornoItau, "itau_pagamentos.ret", "itau_pagamentos.expected", 1},
    {"ItauSchedulingOnly", ProcessarRetornoItau, "itau_agendamento.ret", "itau_agendamento.expected", 0},
    {"ItauSchedulingRejected", ProcessarRetornoItau, "itau_agendamento_rejeitado.ret",
     "itau_agendamento_rejeitado.expected", 0},
    {"Santander", ProcessarRetornoSantander, "santander.ret", "santander.expected", 1},
    {"SantanderWithoutPayment", ProcessarRetornoSantander, "santander_sem_pagamento.ret",
     "santander_sem_pagamento.expected", 0},
    {"HsbcPayments", ProcessarRetornoHSBC, "hsbc_pagamentos.ret", "hsbc_pagamentos.expected", 0},
    {"HsbcConsistency", ProcessarRetornoHSBC, "hsbc_consistencia.ret", "hsbc_consistencia.expected", 0},
    {"HsbcConsistencyAccepted", ProcessarRetornoHSBC, "hsbc_consistencia_aceita.ret",
     "hsbc_consistencia_aceita.expected", 0},
    {"PagForPayments", ProcessarRetornoBradesco, "pagfor_pagamentos.ret", "pagfor_pagamentos.expected", 0},
    {"PagForScheduling", ProcessarRetornoBradesco, "pagfor_agendamento.ret", "pagfor_agendamento.expected", 0},
    {"PagForSchedulingRejected", ProcessarRetornoBradesco, "pagfor_agendamento_rejeitado.ret",
     "pagfor_agendamento_rejeitado.expected", 0},
    {"Unibanco", ProcessarRetornoUnibanco, "unibanco.ret", "unibanco.expected", 0},
    {"Safra", ProcessarRetornoSafra, "safra.ret", "safra.expected", 0},
};


// First differing line of two texts, for a readable failure.
inline std::string firstDifference(const QString &expected, const QString &actual)
{
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    // Runs to the longer text: value() gives an empty string past the end, so a missing line shows
    // as an empty one.
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString el = e.value(i), al = a.value(i);
        if (el == al)
            continue;
        // Stays empty when the lines differ only by empty fields at the end, such as "a" and "a|".
        QString where;
        const QStringList ef = el.split(QLatin1Char('|')), af = al.split(QLatin1Char('|'));
        const QStringList names = ReturnRow::columnNames();
        // For "3|OK" and "3|REJEITADO" the loop stops at c = 1 and names the second column.
        for (qsizetype c = 0; c < std::max(ef.size(), af.size()); ++c)
            if (ef.value(c) != af.value(c)) {
                where = QStringLiteral(" column %1: expected \"%2\", got \"%3\"")
                            .arg(names.value(c), ef.value(c), af.value(c));
                break;
            }
        // The three texts go in one arg() call, so a "%4" inside a row is not taken for a
        // placeholder.
        return QStringLiteral("line %1%2\n  expected: %3\n  actual:   %4")
            .arg(i + 1)
            .arg(where, el, al)
            .toStdString();
    }
    return {};
}

