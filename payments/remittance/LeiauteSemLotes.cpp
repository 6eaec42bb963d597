/*
 * Checks amounts by passing each item through the overridable ajuste and giving its result to
 * valoresDoItem, and limits batch size by the layout's maximoItens.
 */
#include "payments/remittance/LeiauteSemLotes.h"

#include <algorithm>

QStringList GeradorSemLotes::validaValores(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return valoresDoItem(item, ajuste(item, dataPagamento, hoje));
}

int GeradorSemLotes::capacidadeItens(FonteItensRemessa &itens) const
{
    // A batch that fits returns its own size. The limit must not be negative, as the unsigned
    // conversion would make it huge.
    return int(std::min<std::size_t>(maximoItens(), itens.itens().size()));
}

AjusteTitulo GeradorSemLotes::ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return AjusteRegraA(item, dataPagamento, hoje, false);
}

QStringList AchadosValores(std::initializer_list<ValorCampo> valores)
{
    QStringList achados;
    for (const ValorCampo &v : valores) {
        const QString achado = AchadoValor(QString::fromUtf16(v.campo), v.valor, v.digitos);
        if (!achado.isEmpty())
            achados << achado;
    }
    return achados;
}
