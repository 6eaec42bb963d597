/*
 * Holds one replaceable factory for each kind of fiscal document window: the Registra... routines
 * store it, and the matching Cria... routines call whatever is stored at that moment.
 */
#include "foundation/U_eDoc.h"
#include "foundation/GanchosRegistrados.h"

TF_eDoc *F_eDoc = nullptr;

namespace {

template <class Fabrica>
Fabrica &fabrica()
{
    // Being local, each slot is made on first use, so a registration during start-up does not
    // depend on initialisation order.
    static Fabrica f;
    return f;
}

template <class Fabrica>
auto cria(QWidget *Owner)
{
    const Fabrica &f = fabrica<Fabrica>();
    // Calling an empty std::function would throw, hence the test.
    return f ? f(Owner) : nullptr;
}

} // namespace

void RegistraGerenciadorEDoc(FabricaGerenciadorEDoc Fabrica)
{
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("GerenciadorEDoc"));
    fabrica<FabricaGerenciadorEDoc>() = std::move(Fabrica);
}
void RegistraCartaCorrecao(FabricaCartaCorrecao Fabrica)
{
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("CartaCorrecao"));
    fabrica<FabricaCartaCorrecao>() = std::move(Fabrica);
}
void RegistraEventosNFe(FabricaEventosNFe Fabrica)
{
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("EventosNFe"));
    fabrica<FabricaEventosNFe>() = std::move(Fabrica);
}

std::unique_ptr<TF_eDoc> CriaGerenciadorEDoc(QWidget *Owner) { return cria<FabricaGerenciadorEDoc>(Owner); }
std::unique_ptr<TF_CartaCorrecaoEletronica> CriaCartaCorrecao(QWidget *Owner) { return cria<FabricaCartaCorrecao>(Owner); }
std::unique_ptr<TF_Consultar_Eventos_NFe> CriaEventosNFe(QWidget *Owner) { return cria<FabricaEventosNFe>(Owner); }
