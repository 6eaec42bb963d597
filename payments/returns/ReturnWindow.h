#pragma once

#include "host_api/TF_Processar_Retorno.h"

#include <QString>

#include <optional>

// What a look-up found. Item look-up: the payable title and its modality (each
// may be null in the item row); transfer look-up: the transfer's key;
// tracking-code look-up: the modality.
struct ReturnMatch {
    std::optional<qint64> sequencialTituloPagar;
    std::optional<qint64> idTituloPagarModalidade;
    std::optional<qint64> idItemPagamentoTransf;
};

// The look-ups of the payment items a return file names. Items and transfers
// whose return was already taken ('O' in retorno) are never found. A look-up
// that fails is no match. Numbers are decimal texts without leading zeros.
class ReturnLookups
{
public:
    virtual ~ReturnLookups() = default;
    virtual std::optional<ReturnMatch> item(const QString &sequencial) = 0;
    virtual std::optional<ReturnMatch> transfer(const QString &sequencial) = 0;
    virtual std::optional<ReturnMatch> trackingCode(const QString &codigoRastreamento) = 0;
};

// What a reading works on: the host's window and the look-ups.
struct ReturnContext {
    TF_Processar_Retorno &janela;
    ReturnLookups &lookups;
};
