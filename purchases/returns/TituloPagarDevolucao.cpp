/*
 * Holds one opener that another module registers and hands each request for a new payable to it,
 * raising when none is held.
 */
#include "purchases/returns/TituloPagarDevolucao.h"
#include "foundation/GanchosRegistrados.h"

#include "platform/types/Exception.h"

#include <utility>

namespace {

AbreTituloPagarDevolucao &abridor()
{
    // Built on first use, so a registration made while libraries load finds it ready.
    static AbreTituloPagarDevolucao a;
    return a;
}

} // namespace

void RegistraTituloPagarDevolucao(AbreTituloPagarDevolucao Abre)
{
    if (Abre)
        MarcaGanchoRegistrado(QStringLiteral("TituloPagarDevolucao"));
    abridor() = std::move(Abre);
}

qint64 GeraTituloPagarDevolucao(QWidget *Dono, const DadosTituloPagarDevolucao &Dados)
{
    if (!abridor())
        throw Exception(QStringLiteral("O cadastro de títulos a pagar não está disponível nesta instalação."));
    return abridor()(Dono, Dados);
}
