#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The checks of a CT-e before it goes into a batch and the reading of a
// paused authority service. Both answer true or false and write their
// findings as log lines; neither raises (a query error reaches the caller).

// A log line: its text and colour (RetornoManager.h's CorLog*).
using LogCTe = std::function<void(const QString &texto, int cor)>;

// True for an empty text or a state code of the list (the 27 states and
// "FN"), found at the start of one of its two-letter codes in any case:
// "RS" passes, "PM" (across "SP" and "MG") and "EX" do not.
bool ufValida(const QString &uf);

// The line "SEFAZ: Serviço paralizado Momentaneamente" or "... sem
// Previsão" when the reply reports the CT-e service paused: "108"
// (momentarily) or "109" (without forecast) together with "PARALISADO" in
// any case; empty otherwise.
QString servicoParalisado(const QString &resposta);

// The vehicle and ICMS findings of one CT-e (its number for the lines), each
// a red line "ERRO TAG CTe <number>..." after one empty red line; a CT-e
// without vehicles gets a black line and may still be sent. True when it may
// be sent.
bool validarDadosCTe(const QString &numero, int idCte, const LogCTe &log);
