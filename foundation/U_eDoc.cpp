#include "foundation/U_eDoc.h"

TF_eDoc *F_eDoc = nullptr;

namespace {

template <class Fabrica>
Fabrica &fabrica()
{
    static Fabrica f;
    return f;
}

template <class Fabrica>
auto cria(QWidget *Owner)
{
    const Fabrica &f = fabrica<Fabrica>();
    return f ? f(Owner) : nullptr;
}

} // namespace

void RegistraGerenciadorEDoc(FabricaGerenciadorEDoc Fabrica) { fabrica<FabricaGerenciadorEDoc>() = std::move(Fabrica); }
void RegistraCartaCorrecao(FabricaCartaCorrecao Fabrica) { fabrica<FabricaCartaCorrecao>() = std::move(Fabrica); }
void RegistraEventosNFe(FabricaEventosNFe Fabrica) { fabrica<FabricaEventosNFe>() = std::move(Fabrica); }

std::unique_ptr<TF_eDoc> CriaGerenciadorEDoc(QWidget *Owner) { return cria<FabricaGerenciadorEDoc>(Owner); }
std::unique_ptr<TF_CartaCorrecaoEletronica> CriaCartaCorrecao(QWidget *Owner) { return cria<FabricaCartaCorrecao>(Owner); }
std::unique_ptr<TF_Consultar_Eventos_NFe> CriaEventosNFe(QWidget *Owner) { return cria<FabricaEventosNFe>(Owner); }
