#pragma once

#include "payments/remittance/AjusteTitulo.h"
#include "payments/remittance/LeiauteRemessa.h"

#include <initializer_list>

// The layouts without lotes (Citibank, Safra, Bradesco PagFor, Unibanco): one
// detail record per item in the item query's order, between the layout's own
// header and trailer. A batch without items gets no file.
class GeradorSemLotes : public LeiauteRemessa
{
public:
    bool geraArquivoSemItens() const final { return false; }
    QStringList validaValores(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const final;
    int capacidadeItens(FonteItensRemessa &itens) const final;

protected:
    // The most items one file numbers: header, details and trailer share one
    // sequence whose width the layout's table gives.
    virtual int maximoItens() const = 0;
    // The item's charges and discounts (rule A unless the layout departs).
    virtual AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const;
    // The findings on the amounts the item's record would carry.
    virtual QStringList valoresDoItem(const RegistroDados &item, const AjusteTitulo &ajuste) const = 0;
};

// The findings of the amounts given as (name, value, digits) in order.
struct ValorCampo {
    const char16_t *campo;
    Currency valor;
    int digitos;
};
QStringList AchadosValores(std::initializer_list<ValorCampo> valores);
