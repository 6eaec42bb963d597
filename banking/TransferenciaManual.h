#pragma once

// A manual transfer between the account open in the movement list and
// another account, possibly of another company and currency, without the
// dialog: the accounts' currency indices and the transfer itself. The
// transfer is checked first and written in one transaction: the day's rate
// of the destination currency and the two movements are stored together or
// not at all.

#include "banking/BancoRegras.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QString>

class Database;

struct ContaTransferencia {
    QString Numero;
    Variant Sequencial; // SEQUENCIAL_CONTA_CORRENTE; null or 0 when not known
    Variant Empresa;
};

// CODIGO_INDICE of the account with that number in that company (and that
// key when known); null when there is none.
Variant IndiceConta(const ContaTransferencia &conta);

struct DadosTransferencia {
    DateTime Data;
    // "Receber Transferência": the other account sends to the list's account.
    bool Receber = false;
    ContaTransferencia ContaLista;
    ContaTransferencia OutraConta;
    Variant Historico;
    Currency Valor;
    QString Complemento;
    QString Documento;
    // The rate shown for the destination currency; 0 or less sends 1.
    double Cotacao = 0;
};

// The rate the transfer sends.
double CotacaoEnviada(double cotacao);

// Checks the transfer (amount above zero, both accounts registered and
// different, a transfer historic) and runs it on `base` in one transaction:
// when the two accounts' indices differ, the destination index's rate of the
// day in KAVRO_FIN.MOVIMENTO_INDICE, then the database's transfer procedure.
// A refusal is a RecusaBanco raised before anything is written; a database
// failure rolls everything back and goes on to the caller.
void ExecutaTransferencia(Database &base, const DadosTransferencia &T);
// The same checks alone, so the window refuses a transfer before it asks.
void VerificaTransferencia(Database &base, const DadosTransferencia &T);
