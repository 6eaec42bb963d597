/*
 * Checks the mapping between data set columns and API fields: a TDeDadosParaJSON holds the two
 * names and a type, and TListaMapeamento keeps such entries in order under a text key. The last
 * test fills the global lists and releases them with one call.
 */
#include "foundation/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

namespace {

TEST(DeDadosParaJSON, TrocarOTipoMantemOsNomes)
{
    TDeDadosParaJSON m(u"VALOR"_qs, u"TituloValor"_qs, tpString);
    m.SetTipoDoCampoJSON(tpMoney);
    EXPECT_EQ(m.NomeColunaDataSet(), u"VALOR"_qs);
    EXPECT_EQ(m.NomeColunaAPI(), u"TituloValor"_qs);
    EXPECT_EQ(m.TipoDoCampoJSON(), tpMoney);
}

TEST(DeDadosParaJSON, ListaGuardaAOrdemEAchaPeloTexto)
{
    TListaMapeamento lista;
    lista.AddObject(u"LOCAL_PAGAMENTO"_qs, new TDeDadosParaJSON(u"LOCAL_PAGAMENTO"_qs, u"TituloLocalPagamento"_qs, tpString));
    // An API field without a source column has an empty key, yet it keeps its place, so VALOR is
    // found at index 2.
    lista.AddObject(QString(), new TDeDadosParaJSON(QString(), u"TituloCodDesconto"_qs, tpString));
    lista.AddObject(u"VALOR"_qs, new TDeDadosParaJSON(u"VALOR"_qs, u"TituloValor"_qs, tpMoney));
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.Objects(1)->NomeColunaAPI(), u"TituloCodDesconto"_qs);
    EXPECT_EQ(lista.IndexOf(u"VALOR"_qs), 2);
    EXPECT_EQ(lista.Objects(lista.IndexOf(u"VALOR"_qs))->TipoDoCampoJSON(), tpMoney);
    EXPECT_EQ(lista.IndexOf(u"NAO_HA"_qs), -1);
}

TEST(DeDadosParaJSON, LiberacaoPassaPorEntradaAusenteEEsvaziaAsVariaveis)
{
    ListaMapeamentoBoleto = new TListaMapeamento;
    ListaMapeamentoBoleto->AddObject(u"A"_qs, new TDeDadosParaJSON(u"A"_qs, u"a"_qs, tpString));
    // A key without an object; the release has to step over it and still reach C.
    ListaMapeamentoBoleto->AddObject(u"B"_qs, nullptr);
    ListaMapeamentoBoleto->AddObject(u"C"_qs, new TDeDadosParaJSON(u"C"_qs, u"c"_qs, tpInteger));
    ListaMapeamentoConta = new TListaMapeamento;
    LiberaListasMapeamento();
    EXPECT_EQ(ListaMapeamentoBoleto, nullptr);
    EXPECT_EQ(ListaMapeamentoConta, nullptr);
    LiberaListasMapeamento(); // nothing left to release
}

} // namespace
