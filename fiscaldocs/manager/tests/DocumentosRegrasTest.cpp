/*
 * Checks two rules for printing duplicatas, which statement to run and what kind of layout is
 * configured, by calling plain functions with no window or database. Each test walks a table of
 * inputs and expected results. The checks are EXPECTs, so a failing row does not hide the ones
 * after it.
 */
#include "fiscaldocs/manager/DuplicatasEdoc.h"

#include <gtest/gtest.h>

namespace {

// Which duplicata statement the button hands on: the line of business, the
// marchant orders of the invoice's shipping list, its distribution mark and
// the count of Q_VerificaMarchant (-1: it must not be asked).
TEST(DocumentosRegras, EscolhaDoSqlDaDuplicata)
{
    struct Caso {
        const char *ramo;
        int marchant;
        // Compared as written: FRIG, 0, "C" gives DuplicataMarchant unasked, while SOAP, 0, "c"
        // still asks for the count, and its 1 gives DuplicataSemTitulo.
        const char *distribuir;
        int verificaMarchant;
        SqlDuplicata esperado;
    } casos[] = {
        {"Agronegócio", 0, "", -1, SqlDuplicata::ImpressaoDuplicata},
        {"Agronegócio", 3, "C", -1, SqlDuplicata::ImpressaoDuplicata},
        {"frig", 2, "C", -1, SqlDuplicata::ImpressaoDuplicata}, // the line of business is compared as written
        {"FRIG", 1, "", -1, SqlDuplicata::DuplicataMarchant},
        {"FRIG", 0, "C", -1, SqlDuplicata::DuplicataMarchant},
        {"SOAP", 2, "N", -1, SqlDuplicata::DuplicataMarchant},
        {"FRIG", 0, "N", 0, SqlDuplicata::ImpressaoDuplicataMetodoC},
        {"SOAP", 0, "", 0, SqlDuplicata::ImpressaoDuplicataMetodoC},
        {"FRIG", 0, "", 4, SqlDuplicata::DuplicataSemTitulo},
        {"SOAP", 0, "c", 1, SqlDuplicata::DuplicataSemTitulo},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that one row's call cannot count for the next.
        bool perguntou = false;
        const SqlDuplicata escolha =
            EscolheSqlDuplicata(QString::fromUtf8(c.ramo), c.marchant, QString::fromLatin1(c.distribuir), [&] {
                perguntou = true;
                return c.verificaMarchant;
            });
        EXPECT_EQ(escolha, c.esperado) << c.ramo << ' ' << c.marchant << ' ' << c.distribuir;
        // The choice alone would not show a needless query, so the call itself is checked:
        // expected for 0 and above, forbidden for -1.
        EXPECT_EQ(perguntou, c.verificaMarchant >= 0) << c.ramo << ' ' << c.marchant << ' ' << c.distribuir;
    }
}

// The configured layout, trimmed and compared in upper case.
TEST(DocumentosRegras, TipoDoLayoutDeDuplicata)
{
    struct Caso {
        const char *layout;
        // Prefixes are not interchangeable: GALLOWMARK is accepted with or without EDOC_,
        // DORLEVITA only with it.
        LayoutDuplicata tipo;
    } casos[] = {
        {"", LayoutDuplicata::Nenhum},
        {"   ", LayoutDuplicata::Nenhum},
        {"PADRAO", LayoutDuplicata::Padrao},
        {" padrao ", LayoutDuplicata::Padrao},
        {"EX_EDOC_IMPRESSAO_DUPLICATA_GALLOWMARK", LayoutDuplicata::Rotina},
        {"ex_impressao_duplicata_gallowmark", LayoutDuplicata::Rotina},
        {"EX_EDOC_IMPRESSAO_DUPLICATA_DORLEVITA", LayoutDuplicata::Rotina},
        {"EX_IMPRESSAO_DUPLICATA_DORLEVITA", LayoutDuplicata::NaoHomologado},
        {"PADRÃO", LayoutDuplicata::NaoHomologado},
    };
    // Read as UTF-8 so that the accent in "PADRÃO" survives and keeps it apart from "PADRAO".
    for (const Caso &c : casos)
        EXPECT_EQ(TipoLayoutDuplicata(QString::fromUtf8(c.layout)), c.tipo) << c.layout;
    EXPECT_EQ(MensagemLayoutNaoHomologado(QStringLiteral("XPTO")),
              QStringLiteral("Layout de Duplicata (XPTO) não homologado para o eDoc! Verifique os parametros de configuração do "
                             "sistema."));
}

} // namespace
