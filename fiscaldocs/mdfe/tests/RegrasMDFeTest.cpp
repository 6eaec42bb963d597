#include "fiscaldocs/mdfe/RegrasMDFe.h"

#include <gtest/gtest.h>

// The MDF-e rules without a database: which field of a send's reply line is
// the key, and the status text of the MDF-e service.

namespace {

const char *const Chave = "35261245987654000110580010000001011000000016";

TEST(ChaveDaLinhaEnvioMDFe, SegundoCampoOuPrimeiroEmContingencia)
{
    struct Caso {
        const char *linha;
        const char *chave;
    };
    const QString k = QString::fromLatin1(Chave);
    const Caso casos[] = {
        {"17|%1|Autorizado o uso do MDF-e", Chave},
        {"%1|999|Registrado", Chave},
        {"%1|124|CONTINGÊNCIA - MDF-e registrado", Chave},
        {"%1|124|contingência offline", Chave},
        // "999" anywhere (a batch number) reads the first field.
        {"999|%1|Autorizado o uso do MDF-e", "999"},
        {"17|%1", Chave},
        {"sem delimitador", ""},
    };
    for (const Caso &c : casos) {
        const QString linha = QString::fromUtf8(c.linha).arg(k);
        EXPECT_EQ(ChaveDaLinhaEnvioMDFe(linha, u"|"_qs), QString::fromUtf8(c.chave)) << c.linha;
    }
    EXPECT_EQ(ChaveDaLinhaEnvioMDFe(u"17;;"_qs + k + u";;motivo"_qs, u";;"_qs), k);
}

TEST(LeStatusMDFe, SoNormalEscritoAssimEscolheOModoNormal)
{
    struct Caso {
        const char *modo;
        const char *lido;
        int entrada;
    };
    const Caso casos[] = {
        {"Normal|", "Normal", 0},
        // "NORMAL" in capitals is not the normal mode's text.
        {"NORMAL|", "NORMAL", 1},
        {"Contingencia|", "Contingencia", 1},
        {"normal;", "normal", 1},
    };
    for (const Caso &c : casos) {
        const QString resposta = u"[Status]\r\nAMBIENTE=2 - Homologação|\r\nMODOATUAL="_qs + QString::fromLatin1(c.modo)
                                 + u"\r\nNORMAL=107|Serviço em Operação;\r\n[Estatística]\r\nDOCUMENTOS=3"_qs;
        const StatusMDFe s = LeStatusMDFe(resposta);
        EXPECT_EQ(s.ambiente, u"2 - Homologação"_qs) << c.modo;
        EXPECT_EQ(s.modo, QString::fromLatin1(c.lido)) << c.modo;
        EXPECT_EQ(s.entradaModo, c.entrada) << c.modo;
        EXPECT_EQ(s.sefaz, u"Serviço em Operação"_qs) << c.modo;
    }
}

} // namespace
