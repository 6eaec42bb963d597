#pragma once

// Reports the boxes of meat of a shipment's orders to SafeTrace: for each
// order whose customer's group takes part, the order's XML is built, stored
// (KAVRO_VEN.SAFETRACE per shipment, KAVRO_VEN.SAFETRACE_PEDIDO per order)
// and sent. Everything runs on the shared connection, inside the caller's
// transaction.
//
// A missing parameter raises its message and writes nothing. A refusal (a
// reply holding "falha" in any case, an empty reply, nothing stored to send,
// a failed exchange) or any failure of an order stops the run: the
// shipment's row becomes 'P', a notification is queued for the company's
// recipient, and "Falha no envio do XML. Erro: " with the reason is raised.

#include "integrations/WSIntegracaoSafeTrace.h"

#include <QString>

class RichEdit;

// XML: the caller's text (the manager passes it empty: every order is
// rebuilt). Grava: store each order's XML before sending it.
void EnviaRomaneioSafeTrace(QString &XML, bool Grava, double Empresa, double Romaneio);

// The record of one order of the shipment (its boxes).
romaneio MontaRomaneioSafeTrace(double Romaneio, double Pedido);

// The same coloured progress line as ExibirLogMonitoramento.
void ExibirLogSafeTrace(RichEdit &Log, const QString &Texto, int Cor);
