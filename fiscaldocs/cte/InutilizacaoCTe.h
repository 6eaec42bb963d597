#pragma once

#include <QString>

// The CT-e's own parts of a number disabling (the acceptance of a reply is
// the NF-e window's: fiscaldocs/windows/RegrasJanelasEdoc.h).

// An accepted CT-e reply: trimmed, "|" and ";" as blanks; the protocol is the
// first word, the next word (the status) is dropped, the rest the message.
struct RetornoInutilizacaoCTe {
    QString protocolo;
    QString mensagem;
};
RetornoInutilizacaoCTe LeRetornoInutilizacaoCTe(const QString &resposta);

// The `arquivo` field of a CT-e disabling: the six fields as name=value
// lines, each ended by CR LF.
QString ArquivoInutilizacaoCTe(const QString &ano, const QString &cnpj, const QString &serie, const QString &inicial,
                               const QString &final_, const QString &justificativa);
