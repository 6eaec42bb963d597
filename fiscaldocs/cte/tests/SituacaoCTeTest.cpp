#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/cte/TipoCTe.h"

#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "fiscaldocs/cte/tests/CopiaTabelasCTe.h"
#include "testsupport/DataBaseTest.h"

#include <memory>

#include <gtest/gtest.h>

// The database steps of a CT-e on the demo CT-e 838002 (db/838): what each
// writes, the denial and the cancellation in replication mode with the
// ERP-side cancellation recorded, the mode's contingency data, the
// cancellation reply, and a failing step's prefix.

namespace {

class SituacaoCTeTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        copia = std::make_unique<CopiaTabelasCTe>(*db);
    }
    void TearDown() override
    {
        copia->restaura();
        copia.reset();
        DataBaseTest::TearDown();
    }
    std::unique_ptr<CopiaTabelasCTe> copia;

    QString cte(const QString &colunas) { return valor(u"SELECT %1 FROM kavro_fis.cte WHERE id_cte = 838002"_qs.arg(colunas)); }
    QString chamadas()
    {
        return valor(u"SELECT string_agg(rotina || ':' || argumentos || ':' || COALESCE(modo_replicacao, '-'), ',' ORDER BY"
                     " id_chamada_pacote_cte) FROM kavro_fis.chamada_pacote_cte WHERE id_cte = 838002"_qs);
    }
    QString replicacao() { return valor(u"SELECT COALESCE(current_setting('kavro.modo_replicacao', true), '')"_qs); }
    QString hoje() { return valor(u"SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY')"_qs); }
};

TEST_F(SituacaoCTeTeste, PassosGravam)
{
    setarSituacaoCTeProcessamento(838002);
    EXPECT_EQ(cte(u"situacao || '|' || usuario_transmissao"_qs), u"P|"_qs + valor(u"SELECT upper(current_user)"_qs));
    setarSituacaoCTeAutorizada(838002, u"17/12/2026 14:05:09"_qs, u"135260000001234"_qs);
    EXPECT_EQ(cte(u"situacao || '|' || to_char(data_autorizacao, 'DD/MM/YYYY HH24:MI:SS') || '|' || numero_protocolo"_qs),
              u"A|17/12/2026 14:05:09|135260000001234"_qs);
    gravarXmlCTe(838002, u"<cteProc/>"_qs);
    EXPECT_EQ(cte(u"arquivo_cte"_qs), u"<cteProc/>"_qs);
    setarFormaEmissaoCTe(838002, 7, u"x"_qs);
    setarSituacaoCTeDigitacao(838002);
    EXPECT_EQ(cte(u"situacao || forma_emissao"_qs), u"D1"_qs);
}

TEST_F(SituacaoCTeTeste, DenegadoECanceladoEmModoDeReplicacao)
{
    setarSituacaoCTeDenegado(838002);
    EXPECT_EQ(cte(u"situacao"_qs), u"G"_qs);
    EXPECT_EQ(chamadas(), u"cancelar_cte:"_qs + hoje() + u"|G:0"_qs);
    EXPECT_EQ(replicacao(), u"0"_qs);

    // Found cancelled by a consult ('R'): the ERP side with 'C'; after this
    // window's own cancellation ('N') the procedure is not run again.
    gravarSituacaoCTeCancelado(838002, u"<procEventoCTe/>"_qs, u"18/12/2026 08:00:00"_qs, u"R"_qs);
    EXPECT_EQ(cte(u"situacao || '|' || xml_cancelamento || '|' || to_char(data_cancelamento, 'DD/MM/YYYY HH24:MI')"_qs),
              u"C|<procEventoCTe/>|18/12/2026 08:00"_qs);
    gravarSituacaoCTeCancelado(838002, u"<procEventoCTe/>"_qs, u"18/12/2026 08:00:00"_qs, u"N"_qs);
    EXPECT_EQ(chamadas(), u"cancelar_cte:"_qs + hoje() + u"|G:0,cancelar_cte:"_qs + hoje() + u"|C:0"_qs);

    // A failing block leaves the connection out of replication mode and
    // the row as it was.
    try {
        gravarSituacaoCTeCancelado(838002, u"<x/>"_qs, u"data errada"_qs, u"R"_qs);
        FAIL() << "a bad date was stored";
    } catch (const Exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Problemas ao setar a CTe Cancelado\r\n"_qs)) << e.what();
    }
    EXPECT_EQ(replicacao(), u"0"_qs);
    EXPECT_EQ(cte(u"xml_cancelamento"_qs), u"<procEventoCTe/>"_qs);
}

TEST_F(SituacaoCTeTeste, ModoUmLimpaAContingencia)
{
    setarFormaEmissaoCTe(838002, 5, u"Serviço da SEFAZ paralisado"_qs);
    EXPECT_EQ(cte(u"forma_emissao || '|' || to_char(contingencia_data, 'DD/MM/YYYY HH24:MI:SS') || '|' || contingencia_justificativa"_qs),
              u"5|"_qs + hoje() + u" 00:00:00|Serviço da SEFAZ paralisado"_qs);
    setarFormaEmissaoCTe(838002, 1, u"Serviço da SEFAZ paralisado"_qs);
    EXPECT_EQ(cte(u"forma_emissao || '|' || COALESCE(contingencia_data::text, 'nula') || '|' || COALESCE(contingencia_justificativa, 'nula')"_qs),
              u"1|nula|nula"_qs);
}

// The lifecycle's CT-e: a cancellation takes it only from A and keeps the
// clerk's justification and user until it ends cancelled (the ERP's own
// cancellation run then, once, with the gateway's protocol) or back
// authorised (forgotten).
TEST_F(SituacaoCTeTeste, CancelamentoGuardaAJustificativaAteOFim)
{
    TipoCTe tipo;
    const QString usuario = valor(u"SELECT upper(current_user)"_qs);
    const CancelamentoEdoc pedido{u"Frete contratado em duplicidade"_qs, {}, {}};
    EXPECT_THROW(tipo.reservaCancelamento(838002, pedido), Exception); // in typing
    setarSituacaoCTeAutorizada(838002, u"18/12/2026 10:11:12"_qs, u"135260000001111"_qs);
    tipo.reservaCancelamento(838002, pedido);
    EXPECT_EQ(cte(u"situacao || '|' || justificativa_cancelamento || '|' || usuario_cancelamento"_qs),
              u"P|Frete contratado em duplicidade|"_qs + usuario);
    EXPECT_THROW(tipo.reservaCancelamento(838002, pedido), Exception); // another clerk's meanwhile
    tipo.devolveAutorizado(838002);
    EXPECT_EQ(cte(u"situacao || COALESCE(justificativa_cancelamento, '-')"_qs), u"A-"_qs);
    tipo.reservaCancelamento(838002, pedido);
    TRetornoManager cancelado;
    cancelado.protocoloCancelamento = u"135260000009999"_qs;
    cancelado.dataCancelamento = u"18/12/2026 11:00:00"_qs;
    tipo.gravaCancelado(838002, cancelado);
    EXPECT_EQ(cte(u"situacao || '|' || numero_protocolo_cancelamento || '|' || justificativa_cancelamento || '|' || usuario_cancelamento"
                  " || '|' || to_char(data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')"_qs),
              u"C|135260000009999|Frete contratado em duplicidade|"_qs + usuario + u"|18/12/2026 11:00:00"_qs);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fis.chamada_pacote_cte WHERE id_cte = 838002 AND rotina = 'cancelar_cte'"_qs), u"1"_qs);
}

TEST_F(SituacaoCTeTeste, ReservaSoDaDigitacao)
{
    reservarCTeParaEnvio(838002);
    EXPECT_EQ(cte(u"situacao"_qs), u"P"_qs);
    EXPECT_THROW(reservarCTeParaEnvio(838002), Exception);
}

} // namespace
