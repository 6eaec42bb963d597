/*
 * Holds two process-wide registries, a map from role to window factory and a single slot for the
 * employee list. Lookups hand out copies of what was stored, so a factory must be registered
 * before the lookup that needs it.
 */
#include "entities/core/JanelasPapeis.h"
#include "foundation/GanchosRegistrados.h"

#include <QHash>

namespace {

QHash<PapelEntidade, FabricaJanelaPapel> &janelas()
{
    static QHash<PapelEntidade, FabricaJanelaPapel> j;
    return j;
}

} // namespace

void RegistraJanelaPapel(PapelEntidade Papel, FabricaJanelaPapel Fabrica)
{
    if (Fabrica) {
        // The number is the enum position, not the role's code: Cooperado is marked as
        // "JanelaPapel 7" although its code is 9.
        MarcaGanchoRegistrado(QStringLiteral("JanelaPapel %1").arg(int(Papel)));
        janelas().insert(Papel, std::move(Fabrica));
    } else {
        janelas().remove(Papel);
    }
}

FabricaJanelaPapel JanelaDoPapel(PapelEntidade Papel)
{
    return janelas().value(Papel);
}

QString TextoPapelSemJanela(PapelEntidade Papel)
{
    return QStringLiteral("O cadastro de \"%1\" não está disponível nesta instalação.")
        .arg(QString::fromUtf8(DadosPapel(Papel).Legenda));
}

namespace {

FabricaListaFuncionarios &listaFuncionarios()
{
    static FabricaListaFuncionarios l;
    return l;
}

} // namespace

void RegistraListaFuncionariosEmpresa(FabricaListaFuncionarios Fabrica)
{
    if (Fabrica)
        MarcaGanchoRegistrado(QStringLiteral("ListaFuncionariosEmpresa"));
    listaFuncionarios() = std::move(Fabrica);
}

FabricaListaFuncionarios ListaFuncionariosEmpresa()
{
    return listaFuncionarios();
}
