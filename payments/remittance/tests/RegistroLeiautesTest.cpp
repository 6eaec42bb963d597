// The registry of remittance layouts walked: one row per payment-file export,
// each with its hand-laid golden file (compared byte for byte by the demo
// batch tests), so a layout added without a golden file fails here.

#include "payments/remittance/LeiauteRemessa.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// The golden file of each export's layout, for its demo batch (the number in
// the name).
const std::map<QString, QString> ArquivoEsperado = {
    {"ex_gera_pagamento_eletronico_cnab240", "febraban_lote_1101.REM"},
    {"ex_gera_pagamento_eletronico_itau", "itau_lote_1001.REM"},
    {"ex_gera_pagamento_eletronico_brasil", "brasil_lote_2101.REM"},
    {"ex_gera_pagamento_eletronico_real", "real_lote_2301.REM"},
    {"ex_gera_pagamento_eletronico_hsbc", "hsbc_lote_2501.REM"},
    {"ex_gera_pagamento_eletronico_santander", "santander_lote_2401.TXT"},
    {"ex_gera_pagamento_eletronico_bradescocnab240", "bradesco_lote_2201.REM"},
    {"ex_gera_pagamento_eletronico_bradesco", "bradesco_pagfor_lote_3321.REM"},
    {"ex_gera_pagamento_eletronico_safra", "safra_lote_3311.REM"},
    {"ex_gera_pagamento_eletronico_citibank", "citibank_lote_3301.REM"},
    {"ex_gera_pagamento_eletronico_unibanco", "unibanco_lote_3331.REM"},
};

TEST(LeiautesRemessa, EveryLayoutHasOneExportAndItsGoldenFile)
{
    QSet<QString> exportacoes, geradores;
    QSet<const LeiauteRemessa *> leiautes;
    for (const LeiauteRegistrado &l : LeiautesRemessa()) {
        const QString exportacao = QString::fromLatin1(l.exportacao);
        SCOPED_TRACE(l.exportacao);
        EXPECT_FALSE(exportacoes.contains(exportacao));
        EXPECT_FALSE(geradores.contains(QString::fromLatin1(l.gerador)));
        EXPECT_FALSE(leiautes.contains(&l.leiaute()));
        exportacoes.insert(exportacao);
        geradores.insert(QString::fromLatin1(l.gerador));
        leiautes.insert(&l.leiaute());
        EXPECT_EQ(LeiautePorExportacao(exportacao), &l.leiaute());

        const auto esperado = ArquivoEsperado.find(exportacao);
        ASSERT_NE(esperado, ArquivoEsperado.end()) << "leiaute sem arquivo de referência";
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(VALTRINO_TEST_DATA "/") + esperado->second))
            << esperado->second.toStdString();
    }
    for (const auto &[exportacao, arquivo] : ArquivoEsperado)
        EXPECT_TRUE(exportacoes.contains(exportacao)) << "arquivo de referência sem leiaute: " << arquivo.toStdString();
    EXPECT_EQ(LeiautePorExportacao(QStringLiteral("ex_gera_pagamento_eletronico_sicredi")), nullptr);
}

} // namespace
