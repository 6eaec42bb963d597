#include "fiscaldocs/mdfe/TX2MDFe.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/LinhasTX2.h"

#include <QCryptographicHash>
#include <QScopeGuard>

#include <gtest/gtest.h>

// The MDF-e text of the demo MDF-e (db/846_edoc_mdfe_demo.sql) against the
// expected files of tests/data, written by hand from the demo rows: every
// group of MDF-e 1, the least of 846002, the contracting party and bank
// payment of 846003; MDF-e 1 again before the technical notes were in force.

namespace {

class TX2MDFeTeste : public testsupport::DataBaseTest
{
protected:
    void TearDown() override
    {
        executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = CASE codigo_nota_tecnica"
                " WHEN '2021.001' THEN TIMESTAMP '2021-08-30 00:00:00' WHEN '2021.002' THEN TIMESTAMP '2022-03-14 00:00:00'"
                " ELSE TIMESTAMP '2022-09-05 00:00:00' END WHERE modelo_documento = '58'"_qs);
        executa(u"UPDATE kavro_fis.mdfe SET arquivo_tx2 = NULL"_qs);
        DataBaseTest::TearDown();
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    QStringList gera(int id, const QString &lote = u"77"_qs)
    {
        TMDFe mdfe;
        mdfe.id_mdfe = id;
        gerarMDFe(mdfe, lote);
        chave = mdfe.chave_acesso;
        return mdfe.MDFe;
    }
    static QStringList esperado(const char *arquivo)
    {
        return testsupport::LinhasEsperadas(QStringLiteral(VALTRINO_TEST_DATA), QString::fromLatin1(arquivo));
    }
    QString chave;
};

TEST_F(TX2MDFeTeste, MDFeDeDemonstracaoComoOsArquivosEsperados)
{
    const struct {
        int id;
        const char *arquivo;
    } casos[]{{1, "mdfe_1.tx2"}, {846002, "mdfe_846002.tx2"}, {846003, "mdfe_846003.tx2"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QStringList linhas = gera(c.id);
        EXPECT_EQ(linhas, esperado(c.arquivo));
        EXPECT_EQ(chave, valor(u"SELECT chave_acesso FROM kavro_fis.mdfe WHERE id_mdfe = %1"_qs.arg(c.id)));
        EXPECT_EQ(chave.size(), 44);
        // The text sent is kept with the MDF-e.
        EXPECT_EQ(valor(u"SELECT arquivo_tx2 FROM kavro_fis.mdfe WHERE id_mdfe = %1"_qs.arg(c.id)), linhas.join(u"\r\n"_qs));
    }
}

// Before their dates the switches of the technical notes leave out the
// vehicle category, the voucher type, the high-performance flag, the PIX key,
// the advance, the contract of the contracting party and the anticipation,
// and the bank fields are written whatever the PIX key. A date in the
// future and a date not after 01/01/2021 are both "not in force".
TEST_F(TX2MDFeTeste, NotasTecnicasAntesDaVigencia)
{
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = kavro.sysdate() + interval '1 day'"
            " WHERE modelo_documento = '58' AND codigo_nota_tecnica IN ('2021.001', '2022.001')"_qs);
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = TIMESTAMP '2021-01-01 00:00:00'"
            " WHERE modelo_documento = '58' AND codigo_nota_tecnica = '2021.002'"_qs);
    const NotasTecnicasMDFe nt = notasTecnicasMDFe(1);
    EXPECT_FALSE(nt.nt2021001);
    EXPECT_FALSE(nt.nt2021002);
    EXPECT_FALSE(nt.nt2022001);
    EXPECT_EQ(gera(1), esperado("mdfe_1_antes_das_notas.tx2"));
}

// An MDF-e without a model reads the validity of model '58', not of the
// NF-e's '55' (whose rows a model '55' row of the same note would give).
TEST_F(TX2MDFeTeste, MDFeSemModeloLeAVigenciaDoModelo58)
{
    executa(u"INSERT INTO kavro_pdv.datavigencianotatecnica (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao,"
            " ambiente, data_vigencia) SELECT codigo_nota_tecnica, codigo_empresa, '55', versao, ambiente, kavro.sysdate() + interval '1 day'"
            " FROM kavro_pdv.datavigencianotatecnica WHERE modelo_documento = '58'"_qs);
    executa(u"UPDATE kavro_fis.mdfe SET modelo_codigo_documento = NULL WHERE id_mdfe = 1"_qs);
    const auto volta = qScopeGuard([this] {
        executa(u"UPDATE kavro_fis.mdfe SET modelo_codigo_documento = '58' WHERE id_mdfe = 1"_qs);
        executa(u"DELETE FROM kavro_pdv.datavigencianotatecnica WHERE modelo_documento = '55'"
                " AND codigo_nota_tecnica IN ('2021.001', '2021.002', '2022.001')"_qs);
    });
    const NotasTecnicasMDFe nt = notasTecnicasMDFe(1);
    EXPECT_TRUE(nt.nt2021001);
    EXPECT_TRUE(nt.nt2021002);
    EXPECT_TRUE(nt.nt2022001);
}

TEST_F(TX2MDFeTeste, SemChaveNadaEGravado)
{
    executa(u"UPDATE kavro_fis.mdfe SET chave_acesso = '  ' WHERE id_mdfe = 846002"_qs);
    try {
        gera(846002);
        ADD_FAILURE() << "sem exceção";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! A Chave de acesso não foi gerada corretamente!"_qs);
    }
    EXPECT_TRUE(valor(u"SELECT arquivo_tx2 FROM kavro_fis.mdfe WHERE id_mdfe = 846002"_qs).isEmpty());
    executa(u"UPDATE kavro_fis.mdfe SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '45987654000110', 58, 1,"
            " 102, 1, 846002) WHERE id_mdfe = 846002"_qs);
}

// The technical responsible's hash: the Base64 of the SHA-1 of the CSRT and
// the key, with its id, only when the company sends it.
TEST_F(TX2MDFeTeste, HashDoResponsavelTecnico)
{
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 1, id_csrt_resp_tecnico = '01',"
            " csrt_resp_tecnico = 'G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO' WHERE codigo_empresa = 1"_qs);
    const QStringList linhas = gera(846002);
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 0, id_csrt_resp_tecnico = NULL,"
            " csrt_resp_tecnico = NULL WHERE codigo_empresa = 1"_qs);
    const QByteArray digest =
        QCryptographicHash::hash((u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_qs + chave).toUtf8(), QCryptographicHash::Sha1).toBase64();
    EXPECT_EQ(testsupport::LinhasComPrefixo(linhas, u"idCSRT_183="_qs), QStringList{u"idCSRT_183=01"_qs});
    EXPECT_EQ(testsupport::LinhasComPrefixo(linhas, u"hashCSRT_184="_qs), QStringList{u"hashCSRT_184="_qs + QString::fromLatin1(digest)});
}

} // namespace
