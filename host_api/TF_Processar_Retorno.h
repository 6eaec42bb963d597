#pragma once

#include "host_api/FonteRetornos.h"
#include "host_api/MensagensHospedeiro.h"
#include "host_api/ReturnRow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The host's payment-return window as the return readers see it. The window
// belongs to the host program (valtrino-host implements it); the readers use
// only these members of it.
class TF_Processar_Retorno : public MensagensHospedeiro
{
public:
    // Edit2: the path of the return file the user picked.
    virtual QString arquivoRetorno() const = 0;

    // Q_Retorno, the result dataset: emptied, one row posted per payment
    // found, and positioned on its first row at the end. A reading posts all
    // its rows in one call of gravaRetornos, which makes them from the
    // source (see FonteRetornos), posts them in the items' order and returns
    // how many it posted. A window that holds rows in one go takes each as
    // it is made (a reading of thousands of rows never holds them all
    // twice); one without that gathers them, then posts them one by one. A
    // row that cannot be made (`faz` throws) leaves the dataset without any
    // of the rows.
    virtual void esvaziaRetorno() = 0;
    virtual void gravaRetorno(const ReturnRow &row) = 0;
    virtual std::size_t gravaRetornos(const FonteRetornos &fonte)
    {
        const auto guarda = [](ReturnRow &kept, const ReturnRow &row) { kept = row; };
        RetornosFeitos<ReturnRow, decltype(guarda)> feitos(fonte, guarda);
        std::vector<ReturnRow> rows;
        while (const ReturnRow *row = feitos.proximo())
            rows.push_back(*row);
        for (const ReturnRow &row : rows)
            gravaRetorno(row);
        return rows.size();
    }
    virtual void primeiroRetorno() = 0;

    // Label8, the caption line of the window.
    virtual void setLegenda(const QString &caption) = 0;

    // TipoConfirmacao: 0 payment confirmation, 1 scheduling confirmation
    // (file-consistency confirmation for HSBC).
    virtual int tipoConfirmacao() const = 0;
    virtual void setTipoConfirmacao(int tipo) = 0;

    // b_processa, the "&Processa Retorno" button.
    virtual void setProcessaHabilitado(bool enabled) = 0;

    // How many payment details of the file matched no payment of the
    // company (they have no row); shown with the rows.
    virtual void setDetalhesSemPagamento(int quantidade) = 0;

    // What the reading found that the clerk must read with the rows, one
    // text each: a lote the bank refused, with its codes; a payment number
    // read from the start of a field that holds other digits. Emptied with
    // the result.
    virtual void setAvisos(const QStringList &avisos) = 0;

    // Q_LocalizaPagamento: the sequencial_item_pagamento of the electronic
    // payment item that paid a payable-title modality, or none.
    virtual std::optional<qint64> localizaPagamento(qint64 idTituloPagarModalidade) = 0;
};
