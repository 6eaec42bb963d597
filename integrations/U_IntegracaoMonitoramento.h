#pragma once

// Sending a shipment (KAVRO_VEN.ROMANEIO) as one trip to the Ravex
// monitoring service over SOAP (company layout "R"), cancelling a trip sent
// before, and the coloured progress lines of the fiscal document manager.
//
// Both operations answer a code (-1 unless the service replied, then the
// reply's Id: positive = accepted) and a message; they raise nothing. A
// company without parameters, with monitoring off or with another layout
// gets -1 and an empty message. With Grava set the shipment's monitoring
// columns are written on the shared connection, inside the caller's
// transaction. The XML copies never carry the service password.

#include "integrations/WSIntegracaoRavex.h"

#include <QString>

class RichEdit;

void EnviaViagemMonitoramento(QString &XMLEnvio, QString &XMLRetorno, int &Codigo, double Empresa, double Romaneio,
                              bool Grava, QString &Mensagem);
void CancelaViagemMonitoramento(int IdViagem, const QString &Identificador, const QString &CNPJ, double Empresa,
                                QString &XMLRetorno, int &Codigo, bool Grava, QString &Mensagem);

// The trip of a shipment: deliveries (one per delivery place, or per
// customer for orders without one), their issued invoices and items. A
// shipment that does not exist is an Exception.
Viagem MontaViagem(double Romaneio);

// Appends Texto to the log in Cor (a TColor, 0x00BBGGRR), bold unless black,
// and lets the window show it at once.
void ExibirLogMonitoramento(RichEdit &Log, const QString &Texto, int Cor);
