/*
 * Runs the note's look-ups and situation steps against a database and reads the tables back to see
 * what was really written. Tests work on rows with their own 8370xx ids, so the demo note serves
 * as a source and is not changed. The steps are followed from processing to authorised and back to
 * editing, including a failing write. The last two tests cover the reservation for sending, first
 * with one call after the other and then with two sessions competing for the note.
 */
#include "fiscaldocs/nfe/ConsultasNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFeSQL.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

// The look-ups of a note and its database steps, on copies of the demo NF-e 833001
// of db/833 and an inbound note of a purchase invoice made here.

namespace {

class ConsultasNFeTeste : public testsupport::DataBaseTest
{
protected:
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    // A note of the test's own, a copy of the demo NF-e 833001.
    void copiaNota(int id)
    {
        // The detour through a temporary table lets the id change without naming the other
        // columns, so the copy keeps working when the table gains one. The access key is cleared
        // so that the copy does not repeat the demo note's. Dropping the table at the end allows
        // another call in the same session. If 833001 is absent, nothing is inserted and no error
        // is raised here; the test's own checks then fail.
        executa(u"CREATE TEMP TABLE copia_nota AS SELECT * FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 833001"_qs);
        executa(u"UPDATE copia_nota SET id_nota_fiscal = %1, chave_acesso = NULL"_qs.arg(id));
        executa(u"INSERT INTO kavro_nfe.nota_fiscal SELECT * FROM copia_nota"_qs);
        executa(u"DROP TABLE copia_nota"_qs);
    }
};

} // namespace

TEST_F(ConsultasNFeTeste, EmpresaModeloETipoDaNota)
{
    copiaNota(837010);
    EXPECT_EQ(empresaNotaFiscal(837010), 1);
    // An id that matches no note answers 0 instead of raising.
    EXPECT_EQ(empresaNotaFiscal(-5), 0);
    EXPECT_EQ(modeloDocumentoNota(837010), u"55"_qs);
    EXPECT_EQ(tipoDocumentoNota(837010), 1);
    // The other model is looked up rather than fixed, so the test does not depend on the ids in
    // the seed data. The ASSERT stops here if there is none, because an empty id would break the
    // UPDATE below.
    const QString modelo = valor(u"SELECT min(id_modelo_documento_efd) FROM kavro_fis.modelo_documento_efd WHERE codigo <> '55'"_qs);
    ASSERT_FALSE(modelo.isEmpty());
    executa(u"UPDATE kavro_nfe.nota_fiscal SET id_modelo_documento_efd = %1, tipo_documento = 0 WHERE id_nota_fiscal = 837010"_qs.arg(modelo));
    EXPECT_EQ(modeloDocumentoNota(837010),
              valor(u"SELECT codigo FROM kavro_fis.modelo_documento_efd WHERE id_modelo_documento_efd = "_qs + modelo));
    EXPECT_EQ(tipoDocumentoNota(837010), 0);
}

TEST_F(ConsultasNFeTeste, CategoriaDaNotaDeEntradaSemEstorno)
{
    // This category is the refused combination: it does not update the stock and has no movement
    // for the reversal. The fiscal note reaches it through sequencial_nota and then the inbound
    // note's category, all three rows using the number 837001.
    executa(u"INSERT INTO kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, atualiza_estoque_entrada)"
            " VALUES (837001, 'CONSIGNAÇÃO', 'N')"_qs);
    executa(u"INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada)"
            " VALUES (837001, 1, 837001)"_qs);
    executa(u"INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, origem, sequencial_nota)"
            " VALUES (837001, 1, 0, 'ES', 837001)"_qs);
    try {
        validarCategoriaNotaEntrada(837001);
        // Reached only when nothing was thrown; FAIL records the failure and returns from the
        // test.
        FAIL() << "sem tipo de estorno";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                               "Estorno(Saída) na Categoria da Nota!\r\nCategoria de Entrada: 837001-CONSIGNAÇÃO"_qs);
    }
    // With the reversal movement, or a category that updates the stock, or
    // another origin, the note passes.
    executa(u"UPDATE kavro_mat.categoria_nota_entrada SET tipo_movimentacao_cancelamento = 12 WHERE sequencial_categoria_entrada = 837001"_qs);
    EXPECT_NO_THROW(validarCategoriaNotaEntrada(837001));
    // The movement is set back to null so that this pass rests on the stock flag alone.
    executa(u"UPDATE kavro_mat.categoria_nota_entrada SET tipo_movimentacao_cancelamento = NULL, atualiza_estoque_entrada = 'S'"
            " WHERE sequencial_categoria_entrada = 837001"_qs);
    EXPECT_NO_THROW(validarCategoriaNotaEntrada(837001));
    // Back to the refused combination, so that the change of origin on the next line is the sole
    // reason the note passes.
    executa(u"UPDATE kavro_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'N' WHERE sequencial_categoria_entrada = 837001"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET origem = 'FE' WHERE id_nota_fiscal = 837001"_qs);
    EXPECT_NO_THROW(validarCategoriaNotaEntrada(837001));
}

TEST_F(ConsultasNFeTeste, PassosDaSituacaoGravamEComitam)
{
    copiaNota(837020);
    setarSituacaoNFeProcessamento(837020);
    // Joining the columns checks them in one query, and a null in either makes the whole text
    // null, so a missing user fails the comparison too.
    EXPECT_EQ(valor(u"SELECT situacao || '/' || usuario_transmissao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs),
              u"P/"_qs + valor(u"SELECT upper(current_user)"_qs));
    setarSituacaoNFeAutorizada(837020, u"18/12/2026 10:11:12"_qs, u"135260000099999"_qs);
    EXPECT_EQ(valor(u"SELECT situacao || '/' || numero_protocolo || '/' || to_char(data_autorizacao, 'DD/MM/YYYY HH24:MI:SS')"
                    " FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs),
              u"A/135260000099999/18/12/2026 10:11:12"_qs);
    setarSituacaoNFeDigitacao(837020);
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs), u"D"_qs);
    // A date the database cannot read raises the step's prefix.
    try {
        // Neither 31 February nor hour 25 exists. The note was left in "D" just above, so finding
        // "D" again at the end shows that the failed step did not change the situation.
        setarSituacaoNFeAutorizada(837020, u"31/02/2026 25:00:00"_qs, u"1"_qs);
        FAIL() << "data inválida";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(u"Problemas ao setar a NFe para Autorizada\r\n"_qs)) << e.message().toStdString();
    }
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837020"_qs), u"D"_qs);
}

TEST_F(ConsultasNFeTeste, VigenciaDaNotaTecnica)
{
    executa(u"INSERT INTO kavro_pdv.datavigencianotatecnica (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao,"
            " ambiente, data_vigencia) VALUES ('2099.001', 1, '55', 1.10, 'H', TIMESTAMP '2099-03-01 08:00:00')"_qs);
    // The look-up needs its whole key to match: company 2 or version 1.00 gets a null date, not
    // the nearest entry.
    EXPECT_EQ(consultarVigenciaNotaTecnica(u"2099.001"_qs, 1, u"55"_qs, 1.10, u"H"_qs),
              DateTime::fromDateTime(2099, 3, 1, 8, 0, 0));
    // Another company, version or environment: no date, never in force.
    EXPECT_EQ(consultarVigenciaNotaTecnica(u"2099.001"_qs, 2, u"55"_qs, 1.10, u"H"_qs), DateTime());
    EXPECT_EQ(consultarVigenciaNotaTecnica(u"2099.001"_qs, 1, u"55"_qs, 1.00, u"H"_qs), DateTime());
    EXPECT_EQ(consultarVigenciaNotaTecnica(u"2099.001"_qs, 1, u"55"_qs, 1.10, LetraAmbiente(QString())), DateTime());
}

// A note joins a batch only from editing: the second send of the same note
// (another clerk's, after both windows checked it) is refused and changes
// nothing.
TEST_F(ConsultasNFeTeste, ReservaParaEnvioSoDaDigitacao)
{
    copiaNota(837030);
    // The copy brings along whatever situation the demo note has, so it is put in editing first.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 837030"_qs);
    reservarNFeParaEnvio(837030);
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837030"_qs), u"P"_qs);
    try {
        reservarNFeParaEnvio(837030);
        FAIL() << "enviada duas vezes";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! Somente é permitido enviar NFe em Digitação!\r\n"
                               "Utilize o botão resolver caso tenha NFe em Processamento."_qs);
    }
    // Still "P" from the first reservation: the refused call neither sent the note back nor moved
    // it on.
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 837030"_qs), u"P"_qs);
}

// Two clerks send the same note at the same moment: the reservation's
// statement gives the note to exactly one of them.
TEST_F(ConsultasNFeTeste, DoisEnviosAoMesmoTempoUmaReserva)
{
    copiaNota(837040);
    // A single round could pass merely because one session finished before the other began;
    // repeating gives the two more chances to overlap. Every round starts by putting the note back
    // in "D".
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 837040"_qs);
        testsupport::SessaoParalela a, b;
        QStringList ra, rb;
        const QMap<QString, QString> nota{{u"id_nota"_qs, u"837040"_qs}};
        // reservarNFeParaEnvio takes no connection, so the statement is run directly to place each
        // attempt in a session of its own.
        const QString sql = QString::fromUtf8(SituacaoNFeSQL::ReservaParaEnvio);
        const QStringList erros = testsupport::AoMesmoTempo([&] { ra = a.exec(sql, nota); }, [&] { rb = b.exec(sql, nota); });
        // Losing is no error: the later statement finds the note out of "D" and returns no row.
        // Both error texts are therefore empty and the rows add up to 1, as 1+0 or 0+1; a sum of 2
        // would mean the note was given out twice, and 0 that nobody got it.
        EXPECT_EQ(erros, (QStringList{QString(), QString()}));
        EXPECT_EQ(ra.size() + rb.size(), 1);
        // A failed EXPECT does not leave the loop by itself, so this stops at the first bad round
        // instead of repeating its failure in those that follow.
        if (HasFailure())
            break;
    }
}
