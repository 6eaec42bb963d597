// Each product library loaded as the host loads it (dlopen, the session rows,
// DBSync with the host's connection) has every hook its start-up sets: a
// static initialiser dropped from libs/valtrino/valtrino.cpp or
// libs/valtrino_2/valtrino_2.cpp leaves a lower folder calling nothing. The
// libraries loaded are the products' twins: the same sources, export table
// and start-up hooks, plus the probe tests/SondaGanchos.cpp.
#include "host/HostLibrary.h"
#include "host/HostSession.h"
#include "libs/valtrino/tests/LoginDeTeste.h"

#include <gtest/gtest.h>

namespace {

// The hooks libvaltrino.so's start-up sets.
QStringList GanchosValtrino()
{
    QStringList g{QStringLiteral("ListasMapeamento"),
                  QStringLiteral("GanchosNFe"),
                  QStringLiteral("GerenciadorEDoc"),
                  QStringLiteral("ExportacaoProdutosExpedidos"),
                  QStringLiteral("ListaFuncionariosEmpresa"),
                  QStringLiteral("AtualizacaoDocumentoPecuarista"),
                  QStringLiteral("JanelaSEFAZ"),
                  QStringLiteral("CartaCorrecao"),
                  QStringLiteral("EventosNFe"),
                  QStringLiteral("TituloPagarDevolucao")};
    // One role window for each of the nine roles of an entity.
    for (int papel = 0; papel < 9; ++papel)
        g << QStringLiteral("JanelaPapel %1").arg(papel);
    return g;
}

TEST(GanchosDasBibliotecas, CadaGanchoDaCargaFicaRegistrado)
{
    struct Caso {
        const char *biblioteca;
        QStringList ganchos;
    };
    const Caso casos[] = {{VALTRINO_SONDA_LIB, GanchosValtrino()},
                          {VALTRINO_2_SONDA_LIB, {QStringLiteral("ListasMapeamento")}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.biblioteca);
        HostSession sessao(LoginDeTeste(1, 1));
        HostLibrary biblioteca(QString::fromUtf8(c.biblioteca));
        sessao.writeSessionRows();
        biblioteca.dbSync(sessao.connection());
        auto *sonda = reinterpret_cast<const char *(*)()>(biblioteca.symbol(QStringLiteral("teste_ganchos_registrados")));
        ASSERT_TRUE(sonda);
        QStringList registrados = QString::fromUtf8(sonda()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList esperados = c.ganchos;
        registrados.sort();
        esperados.sort();
        EXPECT_EQ(registrados.join(QLatin1Char(',')).toStdString(), esperados.join(QLatin1Char(',')).toStdString());
        biblioteca.unload();
    }
}

} // namespace
