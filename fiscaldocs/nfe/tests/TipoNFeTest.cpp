#include "fiscaldocs/nfe/TipoNFe.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"

#include <gtest/gtest.h>

// The NF-e kind's steps on a copy of the demo NF-e 833001: what a
// cancellation keeps from the moment it is sent, and what ends it.

namespace {

class TipoNFeTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        testsupport::DataBaseTest::SetUp();
        executa(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE id_nota_fiscal = 837020"_qs);
        executa(u"DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs);
        executa(u"CREATE TEMP TABLE copia_nota AS SELECT * FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 833001"_qs);
        executa(u"UPDATE copia_nota SET id_nota_fiscal = 837020, situacao = 'A', numero_protocolo = '135260000000001',"
                " justificativa_cancelamento = NULL, usuario_cancelamento = NULL, data_cancelamento = NULL"_qs);
        executa(u"INSERT INTO kavro_nfe.nota_fiscal SELECT * FROM copia_nota"_qs);
        executa(u"DROP TABLE copia_nota"_qs);
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    QString nota(const char *coluna)
    {
        return valor(u"SELECT %1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs.arg(QLatin1String(coluna)));
    }
    const CancelamentoEdoc digitado{u"Nota emitida com o preço errado"_qs, u"BEATRIZ"_qs, u"18/12/2026 09:30:00"_qs};
};

} // namespace

// Kept from A, refused once taken; a cancellation found at the gateway
// later (another session, nothing typed) runs the product's cancellation
// with the clerk's justification, user and moment, the gateway's protocol
// and date on the note.
TEST_F(TipoNFeTeste, CancelamentoGuardadoAteCancelada)
{
    TipoNFe tipo;
    tipo.reservaCancelamento(837020, digitado);
    EXPECT_EQ(nota("situacao"), u"P"_qs);
    EXPECT_EQ(nota("justificativa_cancelamento"), digitado.justificativa);
    EXPECT_EQ(nota("usuario_cancelamento"), u"BEATRIZ"_qs);
    EXPECT_EQ(nota("to_char(data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')"), digitado.data);
    try {
        tipo.reservaCancelamento(837020, digitado);
        ADD_FAILURE() << "a note already taken was taken again";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!"_qs);
    }

    TipoNFe outra;
    TRetornoManager r;
    r.protocoloCancelamento = u"135269900000001"_qs;
    r.dataCancelamento = u"18/12/2026 09:31:05"_qs;
    outra.gravaCancelado(837020, r);
    outra.gravaXml(837020, u"C"_qs, u"<procCancNFe>1</procCancNFe>"_qs);
    EXPECT_EQ(nota("situacao"), u"C"_qs);
    EXPECT_EQ(nota("numero_protocolo_cancelamento"), r.protocoloCancelamento);
    EXPECT_EQ(nota("to_char(data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')"), r.dataCancelamento);
    EXPECT_TRUE(nota("xml_cancelamento").startsWith(u"<procCancNFe>"_qs));
    EXPECT_EQ(nota("justificativa_cancelamento"), digitado.justificativa);
    EXPECT_EQ(nota("usuario_cancelamento"), u"BEATRIZ"_qs);
    const QString chamada =
        valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe' AND id_nota_fiscal = 837020"_qs);
    EXPECT_TRUE(chamada.contains(digitado.justificativa + u"|18/12/2026 09:30:00|"_qs)) << chamada.toStdString();
    EXPECT_TRUE(chamada.endsWith(u"|BEATRIZ"_qs)) << chamada.toStdString();
}

// Refused: back to A with nothing of the cancellation left.
TEST_F(TipoNFeTeste, CancelamentoRecusadoEsquecido)
{
    TipoNFe tipo;
    tipo.reservaCancelamento(837020, digitado);
    tipo.devolveAutorizado(837020);
    EXPECT_EQ(nota("situacao"), u"A"_qs);
    EXPECT_EQ(nota("coalesce(justificativa_cancelamento, '-') || coalesce(usuario_cancelamento, '-')"
                   " || coalesce(data_cancelamento::text, '-')"),
              u"---"_qs);
}
