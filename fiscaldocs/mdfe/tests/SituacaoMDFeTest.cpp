#include "fiscaldocs/mdfe/SituacaoMDFe.h"
#include "fiscaldocs/mdfe/TipoMDFe.h"

#include "fiscaldocs/mdfe/tests/CopiaTabelasMDFe.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"

#include <memory>

#include <gtest/gtest.h>

// The database steps of an MDF-e on the demo MDF-e of db/846: the emission
// mode and its contingency columns, the reservations that keep two clerks
// from sending or cancelling one MDF-e twice, the cancellation reply, the
// denial in replication mode and the driver inclusion's sequence.

namespace {

class SituacaoMDFeTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        copia = std::make_unique<CopiaTabelasMDFe>(*db);
    }
    void TearDown() override
    {
        copia->restaura();
        copia.reset();
        DataBaseTest::TearDown();
    }
    QString mdfe(int id, const QString &expressao)
    {
        return valor(u"SELECT "_qs + expressao + u" FROM kavro_fis.mdfe WHERE id_mdfe = "_qs + QString::number(id));
    }
    std::unique_ptr<CopiaTabelasMDFe> copia;
};

// Normal mode (1) leaves the contingency date and reason null; contingency
// (2) keeps the server's date and the reason.
TEST_F(SituacaoMDFeTeste, ModosUmEDois)
{
    const QString contingencia = u"forma_emissao || '|' || COALESCE(to_char(contingencia_data, 'DD/MM/YYYY HH24:MI:SS'), 'nula') || '|'"
                                 " || COALESCE(contingencia_justificativa, 'nula')"_qs;
    const QString agora = valor(u"SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY HH24:MI:SS')"_qs);
    gravarFormaEmissaoMDFe(846002, 2, u"Serviço da SEFAZ paralisado"_qs);
    EXPECT_EQ(mdfe(846002, contingencia), u"2|"_qs + agora + u"|Serviço da SEFAZ paralisado"_qs);
    gravarFormaEmissaoMDFe(846002, 1, u"Serviço da SEFAZ paralisado"_qs);
    EXPECT_EQ(mdfe(846002, contingencia), u"1|nula|nula"_qs);
}

TEST_F(SituacaoMDFeTeste, ReservasSoDaSituacaoCerta)
{
    reservarMDFeParaEnvio(846002);
    EXPECT_EQ(mdfe(846002, u"situacao_mdfe || '|' || usuario_transmissao"_qs), u"P|"_qs + valor(u"SELECT upper(current_user)"_qs));
    EXPECT_THROW(reservarMDFeParaEnvio(846002), Exception);

    EXPECT_FALSE(reservarMDFeParaCancelamento(846005)); // closed
    EXPECT_TRUE(reservarMDFeParaCancelamento(846004));
    EXPECT_FALSE(reservarMDFeParaCancelamento(846004)); // another clerk's meanwhile
    restaurarMDFeAutorizado(846004);
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe"_qs), u"A"_qs);
}

// The lifecycle's MDF-e: a cancellation takes it only from A and keeps the
// clerk's justification and user until it ends cancelled (with the
// gateway's protocol) or back authorised (forgotten).
TEST_F(SituacaoMDFeTeste, CancelamentoGuardaAJustificativaAteOFim)
{
    TipoMDFe tipo;
    const QString usuario = valor(u"SELECT upper(current_user)"_qs);
    EXPECT_THROW(tipo.reservaCancelamento(846005, {u"Viagem cancelada pelo contratante"_qs, {}, {}}), Exception); // closed
    tipo.reservaCancelamento(846004, {u"Viagem cancelada pelo contratante"_qs, {}, {}});
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || justificativa_cancelamento || '|' || usuario_cancelamento"_qs),
              u"P|Viagem cancelada pelo contratante|"_qs + usuario);
    EXPECT_THROW(tipo.reservaCancelamento(846004, {u"outra"_qs, {}, {}}), Exception); // another clerk's meanwhile
    tipo.devolveAutorizado(846004);
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || COALESCE(justificativa_cancelamento, '-')"_qs), u"A-"_qs);
    tipo.reservaCancelamento(846004, {u"Viagem cancelada pelo contratante"_qs, {}, {}});
    TRetornoManager cancelado;
    cancelado.protocoloCancelamento = u"958260000000031"_qs;
    tipo.gravaCancelado(846004, cancelado);
    EXPECT_EQ(mdfe(846004, u"situacao_mdfe || '|' || numero_protocolo_cancelamento || '|' || justificativa_cancelamento || '|' ||"
                           " usuario_cancelamento || '|' || (data_cancelamento IS NOT NULL)"_qs),
              u"C|958260000000031|Viagem cancelada pelo contratante|"_qs + usuario + u"|true"_qs);
}

TEST_F(SituacaoMDFeTeste, DenegadoEmModoDeReplicacao)
{
    setarSituacaoMDFeDenegado(846002);
    EXPECT_EQ(mdfe(846002, u"situacao_mdfe"_qs), u"G"_qs);
    EXPECT_EQ(valor(u"SELECT COALESCE(current_setting('kavro.modo_replicacao', true), '0')"_qs), u"0"_qs);
    gravarSituacaoMDFeCancelado(846002, u"<procCancMDFe/>"_qs, u"18/12/2026 10:15:00"_qs);
    EXPECT_EQ(mdfe(846002, u"situacao_mdfe || '|' || xml_cancelamento || '|' || to_char(data_cancelamento, 'DD/MM/YYYY HH24:MI')"_qs),
              u"C|<procCancMDFe/>|18/12/2026 10:15"_qs);
}

// The inclusions are counted per MDF-e: the first sends 1, the next 2.
TEST_F(SituacaoMDFeTeste, SequenciaDoCondutorIncluido)
{
    {
        OwnTransaction bloco(*db);
        EXPECT_EQ(proximaSequenciaCondutorMDFe(846004), 1);
        gravarCondutorMDFe(846004, Variant(846002), u"ROBERTO DIAS FONTES"_qs, u"84600245636"_qs, 1);
        bloco.Commit();
    }
    OwnTransaction bloco(*db);
    EXPECT_EQ(proximaSequenciaCondutorMDFe(846004), 2);
    EXPECT_EQ(proximaSequenciaCondutorMDFe(846005), 1);
}

// An NF-e or CT-e carried by an MDF-e in P, A, G or E may not be cancelled
// (the cancellation names the MDF-e's situation); in D or C it may. NF-e
// 846002 is carried by 846002, 846004 and 846005; CT-e 1 by MDF-e 1.
TEST_F(SituacaoMDFeTeste, DocumentoEmMDFeAtivo)
{
    const struct {
        const char *situacao;
        const char *descricao;
    } casos[]{{"D", ""}, {"P", "Processamento"}, {"A", "Autorizado"}, {"G", "Denegado"}, {"C", ""}, {"E", "Encerrado"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.situacao);
        Query q(*db);
        q.SQL->SetText(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = :s WHERE id_mdfe IN (1, 846002, 846004, 846005)"_qs);
        q.ParamByName(u"s"_qs).SetAsString(QString::fromLatin1(c.situacao));
        q.ExecSQL();
        EXPECT_EQ(documentoEmMDFeAtivo(u"NFE"_qs, 846002), QString::fromUtf8(c.descricao));
        EXPECT_EQ(documentoEmMDFeAtivo(u"CTE"_qs, 1), QString::fromUtf8(c.descricao));
    }
    // A cancelled MDF-e beside an active one: the active one holds it.
    Query q(*db);
    q.SQL->SetText(u"UPDATE kavro_fis.mdfe SET situacao_mdfe = CASE id_mdfe WHEN 846002 THEN 'C' ELSE 'A' END"
                   " WHERE id_mdfe IN (846002, 846004, 846005)"_qs);
    q.ExecSQL();
    EXPECT_EQ(documentoEmMDFeAtivo(u"NFE"_qs, 846002), u"Autorizado"_qs);
    EXPECT_EQ(documentoEmMDFeAtivo(u"NFE"_qs, 833001), QString());
}

} // namespace
