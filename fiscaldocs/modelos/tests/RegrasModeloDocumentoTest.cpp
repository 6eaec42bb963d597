/*
 * Checks the rules behind a template's parameter panel and its file names: the heights of group
 * and window, where each parameter's parts fall, which control and query type a type text gives,
 * and how copies and set templates are named. The expected values are literal numbers and paths,
 * so a changed row height, gap or suffix fails here. The two helpers build the parameters, and no
 * test depends on another.
 */
#include "fiscaldocs/modelos/RegrasModeloDocumento.h"

#include <gtest/gtest.h>

namespace {

ParametroPainel texto(const char *nome, int tamanho = 80, bool pesquisa = false)
{
    return {QString::fromLatin1(nome), QStringLiteral("Caracter"), tamanho, pesquisa};
}

// The width is fixed at 120, which the layout test meets again in the entry's rectangle and in the
// button's x: 104 + 120 + 2 = 226.
ParametroPainel lista(const char *nome, bool pesquisa = false)
{
    return {QString::fromLatin1(nome), QStringLiteral("Lista de Valores"), 120, pesquisa};
}

// alturaTela is the input and the other two heights are expected results, kept apart because the
// screen limits the window but not the group.
struct CasoPainel {
    const char *nome;
    std::vector<ParametroPainel> parametros;
    int alturaTela;
    int alturaGrupo;
    int alturaJanela;
};

TEST(RegrasModeloDocumento, PanelGrowsByRowAndStopsTheWindowAtTheScreen)
{
    // An empty panel is 25 high in a window of 145, and a text row adds 25 to both: two texts give
    // 25 + 50 = 75 and 145 + 50 = 195.
    const CasoPainel casos[] = {
        {"sem_parametros", {}, 768, 25, 145},
        {"dois_textos", {texto("A"), texto("B")}, 768, 75, 195},
        // 300 - 70 = 230: the window takes 145 + 25 + 25 + 25 = 220, not a fourth row.
        {"tela_pequena", {texto("A"), texto("B"), texto("C"), texto("D"), texto("E")}, 300, 150, 220},
        {"lista", {lista("L")}, 768, 25 + 25 + 28, 145 + 25 + 28},
        // The list's 28 do not fit (145 + 25 + 28 > 300 - 70 - ... ): the group grows, the window not.
        {"lista_na_tela_justa", {lista("L")}, 145 + 25 + 70 + 10, 78, 170},
    };
    for (const CasoPainel &c : casos) {
        SCOPED_TRACE(c.nome);
        const GeometriaPainel g = CalculaPainel(c.parametros, c.alturaTela);
        EXPECT_EQ(g.alturaGrupo, c.alturaGrupo);
        EXPECT_EQ(g.alturaJanela, c.alturaJanela);
    }
}

TEST(RegrasModeloDocumento, ControlsAreLaidOutRowByRow)
{
    const GeometriaPainel g =
        CalculaPainel({texto("CLIENTE", 60, true), lista("ROMANEIOS", true), {QStringLiteral("DIA"), QStringLiteral("DATA"), 90, false},
                       {QStringLiteral("X"), QStringLiteral("Outro"), 50, true}},
                      768);
    ASSERT_EQ(g.parametros.size(), 4u);
    const PosicaoParametro &cliente = g.parametros[0];
    EXPECT_EQ(cliente.controle, ControleParametro::Texto);
    // The caption sits 3 below the row's top at 25, and the entry starts 2 after it: 2 + 100 + 2 =
    // 104. The button follows at 104 + 60 + 2 = 166.
    EXPECT_EQ(cliente.rotulo, QRect(2, 28, 100, 17));
    EXPECT_EQ(cliente.entrada, QRect(104, 25, 60, 21));
    EXPECT_EQ(cliente.botao.topLeft(), QPoint(166, 25));
    EXPECT_EQ(cliente.descricao.topLeft(), QPoint(191, 28));
    // The list takes two lines; its button sits beside its second line.
    const PosicaoParametro &romaneios = g.parametros[1];
    EXPECT_EQ(romaneios.controle, ControleParametro::Lista);
    EXPECT_EQ(romaneios.entrada, QRect(104, 50, 120, 50));
    EXPECT_EQ(romaneios.botao.topLeft(), QPoint(226, 75));
    EXPECT_TRUE(romaneios.descricao.isNull());
    const PosicaoParametro &dia = g.parametros[2];
    EXPECT_EQ(dia.controle, ControleParametro::Data); // "DATA" in upper case still shows a date editor
    EXPECT_EQ(dia.entrada, QRect(104, 100, 90, 21));
    EXPECT_TRUE(dia.botao.isNull());
    // An unknown type has only its caption (and its button).
    const PosicaoParametro &x = g.parametros[3];
    EXPECT_EQ(x.controle, ControleParametro::Nenhum);
    EXPECT_TRUE(x.entrada.isNull());
    // With no entry the width counts as 0, so the button moves left to 104 + 2.
    EXPECT_EQ(x.botao.topLeft(), QPoint(106, 125));
}

TEST(RegrasModeloDocumento, TypesOfThePanelAndOfTheQueries)
{
    EXPECT_EQ(ControleDoTipo(QStringLiteral("Numérico")), ControleParametro::Texto);
    EXPECT_EQ(ControleDoTipo(QStringLiteral("lista de valores")), ControleParametro::Lista);
    // The control ignores case but the query type does not: "Data" becomes DataHora while "DATA"
    // stays Inalterado.
    EXPECT_EQ(TipoConsultaDoTipo(QStringLiteral("Data")), TipoParametroConsulta::DataHora);
    EXPECT_EQ(TipoConsultaDoTipo(QStringLiteral("DATA")), TipoParametroConsulta::Inalterado);
    EXPECT_EQ(TipoConsultaDoTipo(QStringLiteral("Numérico")), TipoParametroConsulta::Numero);
}

TEST(RegrasModeloDocumento, CopiesAreNamedAfterTheTemplate)
{
    // Three copies give two numbered names from 0 and then the template itself, last.
    EXPECT_EQ(NomesCopias(QStringLiteral("/t/termo.odt"), 3),
              (QStringList{QStringLiteral("/t/termo.odt0.odt"), QStringLiteral("/t/termo.odt1.odt"), QStringLiteral("/t/termo.odt")}));
    EXPECT_EQ(NomesCopias(QStringLiteral("/t/termo.odt"), 1), QStringList{QStringLiteral("/t/termo.odt")});
    EXPECT_TRUE(NomesCopias(QStringLiteral("/t/termo.odt"), 0).isEmpty());
    EXPECT_EQ(ModeloDoConjunto(QStringLiteral("/t/termo.odt"), 0, QStringLiteral("Notas")), QStringLiteral("/t/termo.odt"));
    // Set 0 is the template; later sets add their name, here without its space, dots and slash.
    EXPECT_EQ(ModeloDoConjunto(QStringLiteral("/t/termo.odt"), 1, QStringLiteral("Itens ../x")),
              QStringLiteral("/t/termo_Itensx.odt"));
}

} // namespace
