#pragma once

#include "host_api/TF_Processar_Retorno.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// What a look-up found. Item look-up: the payable title and its modality (each
// may be null in the item row); transfer look-up: the transfer's key;
// tracking-code look-up: the modality.
struct ReturnMatch {
    std::optional<qint64> sequencialTituloPagar;
    std::optional<qint64> idTituloPagarModalidade;
    std::optional<qint64> idItemPagamentoTransf;
};

// One number a return file names: an electronic-payment item, a transfer
// between the company's accounts, or the bank's tracking code of a payment.
struct ReturnKey {
    enum class Kind { Item, Transfer, TrackingCode };
    Kind kind;
    QString value; // item and transfer numbers: decimal text without leading zeros
};

// The look-ups of the payments a return file names, all of a file at once.
// Items and transfers whose return was already taken ('O' in retorno) are
// never found.
class ReturnLookups
{
public:
    virtual ~ReturnLookups() = default;
    // One answer per key, in the keys' order; none is no match.
    virtual std::vector<std::optional<ReturnMatch>> find(const std::vector<ReturnKey> &keys) = 0;
};

// Look-ups answered one key at a time (tests, look-ups kept in memory).
class ReturnLookupsByKey : public ReturnLookups
{
public:
    std::vector<std::optional<ReturnMatch>> find(const std::vector<ReturnKey> &keys) override;
    virtual std::optional<ReturnMatch> item(const QString &sequencial) = 0;
    virtual std::optional<ReturnMatch> transfer(const QString &sequencial) = 0;
    virtual std::optional<ReturnMatch> trackingCode(const QString &codigoRastreamento) = 0;
};

// How many numbers a reading that looks its numbers up while it reads
// (LookupsAhead) hands to one look-up.
inline constexpr std::size_t LookupPiece = 16384;

// What a reading works on: the host's window and the look-ups, and how the
// CNAB 240 readings look up: while reading, in pieces of `lookupPiece`
// numbers, or (0) all at once after the file was read and checked. Both
// give the same rows, findings and messages.
struct ReturnContext {
    TF_Processar_Retorno &janela;
    ReturnLookups &lookups;
    std::size_t lookupPiece = LookupPiece;
};
