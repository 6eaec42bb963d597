/*
 * Builds the CT-e text from rows of the test database and compares it, line by line or by single
 * tags, with what is expected. The fixture makes a CopiaTabelasCTe before a test and restores it
 * afterwards, so a test may change rows through SQL. Within a test the order counts: an update
 * changes the rows, monta or valida reads them afresh, and the checks look at that result. The key
 * of the latest build stays in the fixture for checks that need it, such as the hash.
 */
#include "fiscaldocs/cte/TX2CTe.h"
#include "fiscaldocs/cte/VerificacoesCTe.h"
#include "fiscaldocs/gateway/RetornoManager.h"

#include "platform/types/Exception.h"
#include "fiscaldocs/cte/tests/CopiaTabelasCTe.h"
#include "testsupport/DataBaseTest.h"

#include <memory>

#include <QCryptographicHash>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

// The CT-e text of the demo CT-e (db/838_edoc_cte_demo.sql) against the
// expected files of tests/data, the batch header, and the checks before a
// send (vehicles and ICMS) that read the same tag queries.

namespace {

// Cuts a single final line feed before the split, so "a\nb\n" gives two lines and not a third,
// empty one. A missing file throws, because an empty list would show up as a confusing difference
// of sizes.
QStringList LeEsperado(const QString &nome)
{
    QFile f(QStringLiteral(VALTRINO_TEST_DATA "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("expected file missing: " + nome.toStdString());
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

// Holds what the tests share: the table copy, the key of the last build and the helpers that turn
// a CT-e id into lines.
class TX2CTeTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the next line already dereferences db.
        DataBaseTest::SetUp();
        copia = std::make_unique<CopiaTabelasCTe>(*db);
    }
    void TearDown() override
    {
        // The copy was made on db, so it is restored and destroyed before the base class tears
        // down.
        copia->restaura();
        copia.reset();
        DataBaseTest::TearDown();
    }
    std::unique_ptr<CopiaTabelasCTe> copia;

    // Sets the id alone and leaves the rest to montarTX2CTe, which hands back both the lines and
    // the key. When it throws, chave keeps the value of the build before.
    QStringList monta(int id)
    {
        TCTe cte;
        cte.id_cte = id;
        montarTX2CTe(cte);
        chave = cte.chave_acesso;
        return cte.CTe;
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    // The findings of validarDadosCTe ("texto|cor") and its answer.
    bool valida(int id, QStringList &linhas)
    {
        // The number 3801 is fixed and turns up in the expected messages. Findings are appended to
        // linhas, so a test that calls this twice clears the list in between.
        return validarDadosCTe(u"3801"_qs, id, [&](const QString &t, int cor) { linhas << t + u'|' + QString::number(cor); });
    }
    // Filled by monta; valida does not touch it.
    QString chave;
};

TEST_F(TX2CTeTeste, CTeDeDemonstracaoComoOsArquivosEsperados)
{
    struct Caso {
        int id;
        const char *arquivo;
    };
    // Each id is paired with the expected file of the same number.
    const Caso casos[] = {{1, "cte_1.tx2"}, {838002, "cte_838002.tx2"}, {838003, "cte_838003.tx2"}};
    for (const Caso &c : casos) {
        const QStringList linhas = monta(c.id);
        const QStringList esperadas = LeEsperado(QString::fromLatin1(c.arquivo));
        EXPECT_EQ(linhas.size(), esperadas.size()) << c.arquivo;
        // The sizes are compared with EXPECT, which does not stop the test, so the loop ends at
        // the shorter list to stay inside both.
        for (qsizetype i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
            if (linhas[i] != esperadas[i]) {
                ADD_FAILURE() << c.arquivo << " line " << i + 1 << ": " << linhas[i].toStdString() << " / expected "
                              << esperadas[i].toStdString();
                // One line too many shifts those after it, so the first difference is reported and
                // the rest would be noise.
                break;
            }
        // The key handed back must be the one of the row. The check after it fixes the stored
        // form: the same lines joined by CR LF, with no line end after the last.
        EXPECT_EQ(chave, valor(u"SELECT chave_acesso FROM kavro_fis.cte WHERE id_cte = %1"_qs.arg(c.id)));
        // The text sent is kept on the CT-e.
        EXPECT_EQ(valor(u"SELECT arquivo_tx2 FROM kavro_fis.cte WHERE id_cte = %1"_qs.arg(c.id)), linhas.join(u"\r\n"_qs));
    }
}

// In 2.00 the vehicles are written whole, at most four, the traction unit
// first; in production the parties keep their own names.
TEST_F(TX2CTeTeste, Layout200EProducao)
{
    // The same update sets the layout and the environment, so one build covers both rules.
    executa(u"UPDATE kavro_fis.cte SET versao_modal = '2.00', tipo_ambiente = 1 WHERE id_cte = 838002"_qs);
    const QStringList linhas = monta(838002);
    EXPECT_EQ(linhas.count(u"incluirveic"_qs), 4);
    EXPECT_EQ(linhas.count(u"incluirObsCont"_qs), 0);
    EXPECT_EQ(linhas.count(u"incluirmoto"_qs), 2);
    const qsizetype primeiro = linhas.indexOf(u"incluirveic"_qs);
    // The plate stands three lines below the opening of its block; looking from the first
    // incluirveic shows which vehicle was written first.
    EXPECT_EQ(linhas.value(primeiro + 3), u"placa_334=VAL4D56"_qs);
    EXPECT_TRUE(linhas.contains(u"renavam_333=323456789"_qs));
    EXPECT_TRUE(linhas.contains(u"xNome_115=Frigorífico Serra Azul Ltda"_qs));
    EXPECT_TRUE(linhas.contains(u"xNome_202=Mercado Bom Preço Ltda"_qs));
    EXPECT_TRUE(linhas.contains(u"versao_2=2.00"_qs));
    EXPECT_TRUE(linhas.contains(u"incluirseg"_qs) == false); // no insurance row on this CT-e
}

// The 2.00 layout writes the CT-e's pick-up place (cnpj_217 .. uf_226) and
// that of a document of model 1 or 4 (cnpj_145 .. uf_154), each only when
// picked up elsewhere; the addressee's SUFRAMA registration (isuf_204) in
// every layout. The 4.00 layout carries no pick-up place.
TEST_F(TX2CTeTeste, LocalDeRetiradaEInscricaoSuframa)
{
    // The registration is stored with punctuation on purpose: 20.0123.456-7 has to come out as
    // 2001234567.
    executa(u"INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, id_entidade, suframa)"
            " VALUES (838099, 'Mercado Bom Preço Ltda', 838003, '20.0123.456-7')"_qs);
    // The guard deletes the client when the test body ends, also when an ASSERT leaves it early.
    const auto semCliente = qScopeGuard([this] { executa(u"DELETE FROM kavro_fin.cliente WHERE codigo_cliente = 838099"_qs); });
    executa(u"UPDATE kavro_fis.cte SET retirada_diferente = 1, retirada_id_entidade = 838005 WHERE id_cte = 838002"_qs);
    // Both documents name the same pick-up entity, but the model 4 one has the flag at 0. This
    // shows that the flag decides, not the presence of an entity.
    executa(u"INSERT INTO kavro_fis.cte_documento (id_cte_documento, id_cte, modelo, serie, numero_documento, data_emissao,"
            " valor_documento, cfop, retirada_diferente, retirada_id_entidade) VALUES"
            " (838090, 838002, '1', '2', '771', DATE '2026-12-16', 900.00, '5101', 1, 838005),"
            " (838091, 838002, '4', '1', '772', DATE '2026-12-16', 100.00, '5101', 0, 838005)"_qs);
    // Compared as one unbroken run of lines, so the list also proves that nothing is written
    // between cnpj_217 and xNome_219, nor between nro_221 and xBairro_223.
    const QStringList retirada = {u"cnpj_217=08765432000198"_qs, u"xNome_219=Transportes Rota Sul Ltda"_qs,
                                  u"xLgr_220=Rodovia dos Bandeirantes KM 72"_qs, u"nro_221=S/N"_qs,
                                  u"xBairro_223=Distrito Industrial"_qs, u"cMun_224=3525904"_qs, u"xMun_225=Jundiaí"_qs,
                                  u"uf_226=SP"_qs};
    const QStringList documento = {u"cnpj_145=08765432000198"_qs, u"xNome_147=Transportes Rota Sul Ltda"_qs,
                                   u"xLgr_148=Rodovia dos Bandeirantes KM 72"_qs, u"nro_149=S/N"_qs,
                                   u"xBairro_151=Distrito Industrial"_qs, u"cMun_152=3525904"_qs, u"xMun_153=Jundiaí"_qs,
                                   u"uf_154=SP"_qs};

    QStringList linhas = monta(838002);
    EXPECT_TRUE(linhas.contains(u"isuf_204=2001234567"_qs)) << linhas.join(u'\n').toStdString();
    for (const QString &l : retirada + documento)
        EXPECT_FALSE(linhas.contains(l)) << "4.00: " << l.toStdString();

    // Only the layout changes between the two builds, so the lines that now appear are due to it
    // alone.
    executa(u"UPDATE kavro_fis.cte SET versao_modal = '2.00' WHERE id_cte = 838002"_qs);
    linhas = monta(838002);
    // The place stands between the addressee and the service values.
    const qsizetype email = linhas.indexOf(u"email_608=compras@bompreco.com.br"_qs);
    // Has to be an ASSERT: with indexOf at -1 the mid below would start at the head of the list
    // and report a misleading difference.
    ASSERT_GE(email, 0) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(linhas.mid(email + 1, retirada.size()), retirada);
    // The line right after the eight expected ones is already a service value, so the block is no
    // longer than the list.
    EXPECT_TRUE(linhas.value(email + 1 + retirada.size()).startsWith(u"vTPrest_228="_qs));
    // Only the model 1 document picked up elsewhere names the place, after its CFOP.
    EXPECT_EQ(linhas.count(u"incluirInfNF"_qs), 2);
    // Both documents carry CFOP 5101 and indexOf finds the first, so the model 1 document is
    // expected ahead of the other.
    const qsizetype cfop = linhas.indexOf(u"nCFOP_141=5101"_qs);
    ASSERT_GE(cfop, 0);
    EXPECT_EQ(linhas.mid(cfop + 1, documento.size()), documento);
    // A count of one shows that the model 4 document brought no place of its own.
    EXPECT_EQ(linhas.count(u"cnpj_145=08765432000198"_qs), 1);

    // Not picked up elsewhere: no place.
    executa(u"UPDATE kavro_fis.cte SET retirada_diferente = 0 WHERE id_cte = 838002"_qs);
    linhas = monta(838002);
    EXPECT_FALSE(linhas.contains(retirada.first()));
}

// The technical responsible's hash: only with the flag, the Base64 of the
// SHA-1 of the CSRT followed by the CT-e's key; the CSRT in no line.
TEST_F(TX2CTeTeste, HashDoResponsavelTecnico)
{
    // Returns every match, so comparing with a list of one element also catches a tag written
    // twice.
    const auto comPrefixo = [](const QStringList &linhas, const QString &prefixo) {
        QStringList r;
        for (const QString &l : linhas)
            if (l.startsWith(prefixo))
                r << l;
        return r;
    };
    EXPECT_TRUE(comPrefixo(monta(838002), u"hashCSRT_476"_qs).isEmpty());
    const QString csrt = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_qs;
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 1, id_csrt_resp_tecnico = '01', "
            "csrt_resp_tecnico = '"_qs + csrt + u"' WHERE codigo_empresa = 1"_qs);
    const QStringList linhas = monta(838002);
    // The parameters are put back before the checks, as the lines needed are already in linhas.
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 0, id_csrt_resp_tecnico = NULL, "
            "csrt_resp_tecnico = NULL WHERE codigo_empresa = 1"_qs);
    // Uses the chave left by the build just above, so it has to come after it. The Base64 is of
    // the raw 20 bytes of the digest, not of its hexadecimal text.
    const QString esperado =
        QString::fromLatin1(QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
    EXPECT_EQ(comPrefixo(linhas, u"idCSRT_475="_qs), QStringList{u"idCSRT_475=01"_qs});
    EXPECT_EQ(comPrefixo(linhas, u"hashCSRT_476="_qs), QStringList{u"hashCSRT_476="_qs + esperado});
    for (const QString &l : linhas)
        EXPECT_FALSE(l.contains(csrt));
}

// A blank key has to stop the build with its message and leave the row without a text.
TEST_F(TX2CTeTeste, ChaveEmBrancoNaoGuardaNada)
{
    executa(u"UPDATE kavro_fis.cte SET chave_acesso = NULL WHERE id_cte = 838002"_qs);
    try {
        monta(838002);
        FAIL() << "a blank key was accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Atenção! A Chave de acesso não foi gerada corretamente!"_qs);
    }
    // The count is 0 only while arquivo_tx2 is still NULL, so the failed build stored nothing.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fis.cte WHERE id_cte = 838002 AND arquivo_tx2 IS NOT NULL"_qs), u"0"_qs);
}

TEST_F(TX2CTeTeste, CabecalhoDoLotePorLayout)
{
    QStringList linhas;
    const QString lote = incluirLoteCTe(linhas, 1);
    // The number returned is the one written in idLote.
    EXPECT_EQ(linhas, (QStringList{u"incluirenviCTe"_qs, u"idLote="_qs + lote, u"versao=3.00"_qs, u"salvarenviCTe"_qs}));
    // The blanks around 4.00 are deliberate: the setting must be recognised trimmed, as the last
    // check shows. This layout gets no header lines but still takes a batch number, one above the
    // previous.
    executa(u"UPDATE kavro_nfe.parametros SET versao_cte_modal = ' 4.00 ' WHERE codigo_empresa = 1"_qs);
    QStringList nenhuma;
    const QString outro = incluirLoteCTe(nenhuma, 1);
    EXPECT_TRUE(nenhuma.isEmpty());
    EXPECT_EQ(outro.toLongLong(), lote.toLongLong() + 1);
    EXPECT_EQ(versaoCTeModal(1), u"4.00"_qs);
}

// Vehicle findings read the 2.00 columns: capacity of 7 digits, the plate's
// and the owner's state; ICMS groups with missing fields; all findings of
// one CT-e after a single empty red line.
TEST_F(TX2CTeTeste, VerificacoesAntesDoEnvio)
{
    const QString falha = QString::number(CorLogFalha);
    executa(u"UPDATE kavro_fis.cte SET versao_modal = '2.00' WHERE id_cte = 1"_qs);
    QStringList linhas;
    // Starting from a CT-e without findings ties the later ones to the updates made below.
    EXPECT_TRUE(valida(1, linhas));
    EXPECT_TRUE(linhas.isEmpty()) << linhas.join(u'\n').toStdString();

    // Seven digits exceed the limit of six, while the 999999 given to the other vehicle is the
    // largest that passes and must raise no capacity finding.
    executa(u"UPDATE kavro_fis.cte_veiculo SET capacidade_kg = 1234567 WHERE id_cte_veiculo = 838001"_qs);
    executa(u"UPDATE kavro_fis.cte_veiculo SET capacidade_kg = 999999, tipo_proprietario = 'T', proprietario_uf = 'EX',"
            " uf = 'PM' WHERE id_cte_veiculo = 838002"_qs);
    executa(u"UPDATE kavro_fis.cte SET icms_base_calculo = NULL, icms_valor = NULL WHERE id_cte = 1"_qs);
    linhas.clear();
    EXPECT_FALSE(valida(1, linhas));
    // The order is part of what is checked: the empty line, the state findings, the capacity, then
    // ICMS.
    EXPECT_EQ(linhas, (QStringList{u"|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo UF Placa do Veículo VAL2B34 está incorreto.|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo UF do Proprietário do Veículo VAL2B34 está incorreto.|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo Capacidade (KG) do Veículo VAL1A23 ultrapassou 6 caracteres.|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo Base de Cálculo ICMS deverá ser preenchido.|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo Valor Imposto ICMS deverá ser preenchido.|"_qs + falha}));

    // Reduced base with a zero reduction; no vehicles: the black line only.
    executa(u"UPDATE kavro_fis.cte SET icms_cst = '20', icms_reducao_base = 0, icms_base_calculo = 10, icms_valor = 1"
            " WHERE id_cte = 1"_qs);
    executa(u"DELETE FROM kavro_fis.cte_veiculo WHERE id_cte = 1"_qs);
    linhas.clear();
    EXPECT_FALSE(valida(1, linhas));
    // The vehicle line has its own colour and precedes the empty line that opens the other
    // findings.
    EXPECT_EQ(linhas, (QStringList{u"ERRO CTE: 3801. É necessário informar um veículo.|"_qs + QString::number(CorLogPasso),
                                   u"|"_qs + falha,
                                   u"ERRO TAG CTe 3801.O campo Alíquota Redução ICMS deverá ser preenchido.|"_qs + falha}));
    executa(u"UPDATE kavro_fis.cte SET icms_cst = '00' WHERE id_cte = 1"_qs);
    linhas.clear();
    // With CST 00 the zero reduction no longer matters. The missing vehicle is still reported, as
    // the single line left, yet the answer is true: that finding alone does not block a send.
    EXPECT_TRUE(valida(1, linhas));
    EXPECT_EQ(linhas.size(), 1);
}

} // namespace
