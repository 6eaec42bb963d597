#pragma once

#include "payments/returns/ReturnRow.h"

#include <QString>

#include <optional>

// The host's payment-return window as the return readers see it. The window
// belongs to the host program (valtrino-host implements it); the readers use
// only these members of it.
class TF_Processar_Retorno
{
public:
    virtual ~TF_Processar_Retorno() = default;

    // Edit2: the path of the return file the user picked.
    virtual QString arquivoRetorno() const = 0;

    // Q_Retorno, the result dataset: emptied, one row posted per payment
    // found, and positioned on its first row at the end.
    virtual void esvaziaRetorno() = 0;
    virtual void gravaRetorno(const ReturnRow &row) = 0;
    virtual void primeiroRetorno() = 0;

    // Label8, the caption line of the window.
    virtual void setLegenda(const QString &caption) = 0;

    // TipoConfirmacao: 0 payment confirmation, 1 scheduling confirmation
    // (file-consistency confirmation for HSBC).
    virtual int tipoConfirmacao() const = 0;
    virtual void setTipoConfirmacao(int tipo) = 0;

    // b_processa, the "&Processa Retorno" button.
    virtual void setProcessaHabilitado(bool enabled) = 0;

    // Q_LocalizaPagamento: the sequencial_item_pagamento of the electronic
    // payment item that paid a payable-title modality, or none.
    virtual std::optional<qint64> localizaPagamento(qint64 idTituloPagarModalidade) = 0;
};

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
