#pragma once

// The general routines that every window calls: text helpers of the bank
// slips, the text scrambler, document checks, and (U_KAVRO_Sessao.h,
// U_KAVRO_SQL.h) the session context, look-ups, SQL text helpers, IN-lists
// and the audit log.

#include "platform/types/DateTime.h"

#include <QString>

// --- Text and bank slips ------------------------------------------------------

// General check digit (1 to 9) of a 44-position boleto bar code.
int CalculaDigitoCodigoBarras(const QString &CodigoBarras);
QString RetornaNomeMes(int Mes);
// The CMC-7 line of the serial cheque reader without its separators.
QString LimpaLeituraCheque(const QString &Texto);
// A text usable as a file name: reserved characters become hyphens.
QString AjustaNomeArquivo(const QString &Texto);

// --- Text scrambler -------------------------------------------------------------

// Modo "E" scrambles Texto, "D" unscrambles it; any other mode gives an empty
// text. The effective key is Chave followed by the deployment's constant key.
QString EmbaralhaTexto(const QString &Modo, const QString &Texto, const QString &Chave);

// --- Document checks ------------------------------------------------------------

// Findings of an NF-e / CT-e access key against the typed document data;
// empty when the key matches.
QString ValidaChaveAcesso(const QString &Chave, int UF, const QString &CNPJ, DateTime DataEmissao,
                          int Modelo, int Serie, int Numero, const QString &CNPJ2 = QString());
// 0 valid, 1 invalid: the answer of the state-registration check library.
int ValidaInscricaoEstadual(const QString &Inscricao, const QString &UF);
bool ValidaEmail(const QString &Email);
bool ValidaCaracteresEmail(const QString &Texto);
