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

protected:
    // The item's charges and discounts (rule A unless the layout departs).
    virtual AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const;
    // The findings on the amounts the item's record would carry.
    virtual QStringList valoresDoItem(const RegistroDados &item, const AjusteTitulo &ajuste) const = 0;
};

// A column of a row of the host's queries.
QString Coluna(const RegistroDados &registro, const char16_t *coluna);
// Whether a column is empty once trimmed.
bool Vazio(const RegistroDados &registro, const char16_t *coluna);

// Whether the payment form is one of those given.
bool ModalidadeEm(const QString &modalidade, std::initializer_list<const char16_t *> formas);

// The first 10 characters of a title number without its first "-" and then
// its first "/" ("12-345/6" is "123456").
QString NumeroTituloLimpo(const QString &numeroTitulo);

// The findings of the amounts given as (name, value, digits) in order.
struct ValorCampo {
    const char16_t *campo;
    Currency valor;
    int digitos;
};
QStringList AchadosValores(std::initializer_list<ValorCampo> valores);
