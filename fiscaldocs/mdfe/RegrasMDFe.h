#pragma once

#include <QString>

// The MDF-e rules without database or network, tested as tables.

// The MDF-e service's status text read as the MDF-e tab shows it: the
// environment (before "MODOATUAL"), the mode (6 characters when its first 10
// hold "NORMAL" in any case, else 12) and the authority's service text
// (after "NORMAL=" and its 4-character code, up to "[Estatística]"), each
// with "|" and ";" as blanks, trimmed. Only a mode that reads exactly
// "Normal" selects the normal entry (0); any other (also "NORMAL") the
// contingency entry (1).
struct StatusMDFe {
    QString ambiente;
    QString modo;
    int entradaModo = 1;
    QString sefaz;
};
StatusMDFe LeStatusMDFe(const QString &resposta);
