#include "fiscaldocs/mdfe/RegrasMDFe.h"

#include <gtest/gtest.h>

// The MDF-e rules without a database: the status text of the MDF-e service.

namespace {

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
