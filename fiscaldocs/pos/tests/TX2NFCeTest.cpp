/*
 * Checks the text that GerarTX2NFCe writes for a coupon, either whole against a stored file or by
 * single lines picked with LinhasComPrefixo. A test changes rows with executa, calls texto to
 * build the text anew from the database, and compares the result; texto also leaves the access key
 * and the logged messages in the fixture. The changes reach the shared demo rows, so TearDown has
 * to put back what a test touched, or the tests after it would compare against altered data.
 */
#include "fiscaldocs/pos/TX2NFCe.h"
#include "fiscaldocs/pos/tests/ConexaoPDVTeste.h"

#include "platform/types/Exception.h"

#include "testsupport/LinhasTX2.h"

#include <gtest/gtest.h>

// The coupon texts of the demo coupons (db/852_edoc_pdv_demo.sql) against
// the expected files of tests/data, and what changes them: the layout 3.10,
// the production environment, the card brands, a customer's property, the
// intermediary and the payment-code gate.

namespace {

// VALTRINO_TEST_DATA has to be a string literal set by the build, since QStringLiteral takes
// nothing else.
QStringList LeEsperado(const QString &nome)
{
    return testsupport::LinhasEsperadas(QStringLiteral(VALTRINO_TEST_DATA), nome);
}

using testsupport::LinhasComPrefixo;

// Runs each test against the demo rows and keeps what the last calls of texto produced. GoogleTest
// makes a new fixture object for each test, so chave and linhas start empty, while the database
// rows live on between tests.
class TX2NFCeTeste : public testsupport::ConexaoPDVTeste
{
protected:
    // The demo rows the tests change, as db/852_edoc_pdv_demo.sql has them.
    void TearDown() override
    {
        // The whole list runs after each test, whichever rows it changed, and also after a failed
        // ASSERT. A test that changes another column or adds rows needs its reset here. The
        // coupons drop their link to propriedade_rural before its rows are deleted, so no coupon
        // points to a property that is gone.
        for (const char *sql : {
                 "UPDATE kavro_pdv.parametros SET versao_xml = '4.00', versao_xml_nfce = '4.00', identificacao_ambiente_nfce = 2",
                 "UPDATE kavro_pdv.cartao_operadora SET descricao = 'VISA CREDITO' WHERE id_cartao_operadora = 1",
                 "UPDATE kavro_pdv.cupom_recebimento SET id_cartao_operadora = 1, nome_adm_cartao = 'VISA'"
                 " WHERE id_cupom_recebimento = 2",
                 "DELETE FROM kavro_pdv.cupom_recebimento_tef WHERE id_cupom_recebimento_tef = 99",
                 "UPDATE kavro_pdv.categoria_pedido SET utiliza_intermediador = 0, cnpj_intermediador = NULL,"
                 " identificacao_perfil = NULL",
                 "UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = CASE versao WHEN 1.20"
                 " THEN TIMESTAMP '2022-04-04 00:00:00' ELSE TIMESTAMP '2021-04-05 00:00:00' END WHERE modelo_documento = '65'",
                 "UPDATE kavro_pdv.forma_pagamento SET codigo_forma_pgto_sefaz = '01' WHERE id_forma_pagamento = 1",
                 "UPDATE kavro_pdv.cupom SET id_propriedade_rural = NULL, id_modelo_documento_efd = 65",
                 "DELETE FROM kavro_pdv.propriedade_rural",
                 "UPDATE kavro_pdv.cupom_item SET ipi_cst = NULL, ipi_base_calculo = NULL, ipi_aliquota = NULL, ipi_valor = NULL"})
            executa(QString::fromUtf8(sql));
        // The base class comes last, so that the statements above still run on the fixture as its
        // set-up left it.
        ConexaoPDVTeste::TearDown();
    }

    // Builds the text from a fresh TNFCe, so nothing but the database and the arguments carries
    // over from an earlier call. The environment is passed as a text besides the
    // identificacao_ambiente_nfce column; a test for production has to change both.
    QStringList texto(int id, TTipoEnvioNFCe tipo = TTipoEnvioNFCe::teNFCE, const QString &ambiente = u"Homologação"_qs)
    {
        TNFCe c;
        c.id_cupom = id;
        c.TipoEnvio = tipo;
        ContextoTX2NFCe contexto;
        contexto.ambiente = ambiente;
        // Messages are added to those of earlier calls in the same test, not put in their place.
        contexto.registraLinha = [this](const QString &t, int cor) { linhas << qMakePair(t, cor); };
        GerarTX2NFCe(c, contexto);
        // Reached only when the generation ends normally; after an exception chave keeps the key
        // of the call before.
        chave = c.chave_acesso;
        return c.NFCe;
    }
    // Access key of the last coupon whose text was generated to the end.
    QString chave;
    // Message and colour of each line logged through registraLinha, in the order logged.
    QList<QPair<QString, int>> linhas;
};

// Coupon 3 runs twice, as NFC-e and as NF-e, because the type of sending alone changes the text
// expected for the same rows.
TEST_F(TX2NFCeTeste, CuponsDeDemonstracaoComoOsArquivosEsperados)
{
    struct Caso {
        int id;
        TTipoEnvioNFCe tipo;
        const char *arquivo;
    };
    const Caso casos[] = {
        {1, TTipoEnvioNFCe::teNFCE, "nfce_1_dinheiro_troco.tx2"},
        {2, TTipoEnvioNFCe::teNFCE, "nfce_2_cartao.tx2"},
        {3, TTipoEnvioNFCe::teNFCE, "nfce_3_cliente.tx2"},
        {4, TTipoEnvioNFCe::teNFCE, "nfce_4_contingencia.tx2"},
        {3, TTipoEnvioNFCe::TeNFE, "nfe_cupom_3_cliente.tx2"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(texto(c.id, c.tipo), LeEsperado(QString::fromLatin1(c.arquivo))) << c.arquivo;
        // The column is read after the generation, so the key in the object and the one stored for
        // the coupon have to agree at that point.
        EXPECT_EQ(chave, cupom(c.id, u"chave_acesso"_qs)) << c.arquivo;
    }
    EXPECT_EQ(modeloDocumentoCupom(1), u"65"_qs);
    // A coupon without a document model counts as model 65, the same answer as for coupon 1, which
    // has the value stored.
    executa(u"UPDATE kavro_pdv.cupom SET id_modelo_documento_efd = NULL WHERE id_cupom = 2"_qs);
    EXPECT_EQ(modeloDocumentoCupom(2), u"65"_qs);
}

// In this layout the change stands outside the payment part: the payment line holds 42.50, the
// 7.50 of change is the last line, after SALVAR, and VTROCO_YA09 does not appear.
TEST_F(TX2NFCeTeste, Layout310TrocoDepoisDoSalvarESemFCP)
{
    executa(u"UPDATE kavro_pdv.parametros SET versao_xml = '3.10', versao_xml_nfce = '3.10' WHERE codigo_empresa = 1"_qs);
    const QStringList t = texto(1);
    EXPECT_EQ(t.last(), u"ValorTroco=7.50"_qs);
    EXPECT_EQ(t.at(t.size() - 2), u"SALVAR"_qs);
    EXPECT_TRUE(LinhasComPrefixo(t, u"VFCP_W04H="_qs).isEmpty());
    EXPECT_EQ(LinhasComPrefixo(t, u"VPAG_YA03="_qs), QStringList{u"VPAG_YA03=42.50"_qs});
    EXPECT_TRUE(LinhasComPrefixo(t, u"VTROCO_YA09="_qs).isEmpty());
    // Comparing with two equal entries also fixes the count: one empty CEAN_I03 line for each of
    // two items.
    EXPECT_EQ(LinhasComPrefixo(t, u"CEAN_I03="_qs), (QStringList{u"CEAN_I03="_qs, u"CEAN_I03="_qs}));
}

// The tax of 4.19 is 5% of 83.70, rounded from 4.185. It has to show up in its own total and in
// the document total, 83.70 + 4.19 = 87.89, while the import tax line stays at 0.00.
TEST_F(TX2NFCeTeste, IPIDoCupomNoTotalSemImpostoDeImportacao)
{
    executa(u"UPDATE kavro_pdv.cupom_item SET ipi_cst = '050', ipi_base_calculo = 83.70, ipi_aliquota = 5, ipi_valor = 4.19"
            " WHERE id_cupom_item = 4"_qs);
    const QStringList t = texto(3, TTipoEnvioNFCe::TeNFE);
    EXPECT_EQ(LinhasComPrefixo(t, u"VII_W11="_qs), QStringList{u"VII_W11=0.00"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"VIPI_W12="_qs), QStringList{u"VIPI_W12=4.19"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"VNF_W16="_qs), QStringList{u"VNF_W16=87.89"_qs});
}

TEST_F(TX2NFCeTeste, ProducaoSemTextosDeHomologacao)
{
    // Column and context argument are switched together; the customer and product names then come
    // out exactly as registered.
    executa(u"UPDATE kavro_pdv.parametros SET identificacao_ambiente_nfce = 1 WHERE codigo_empresa = 1"_qs);
    const QStringList t = texto(3, TTipoEnvioNFCe::teNFCE, u"Produção"_qs);
    EXPECT_EQ(LinhasComPrefixo(t, u"XNOME_E04="_qs), QStringList{u"XNOME_E04=Marina Souza Trino"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"XPROD_I04="_qs), QStringList{u"XPROD_I04=ARROZ AGULHINHA TIPO 1 5KG"_qs});
}

TEST_F(TX2NFCeTeste, BandeiraPeloNomeDaOperadora)
{
    struct Caso {
        const char *nome;
        const char *codigo;
    };
    // Some names hold others: ALELO contains ELO, and HIPERCARD contains HIPER. A plain search in
    // the wrong order would give 06 instead of 10, or 17 instead of 07. BANRICOMPRAS shows the
    // code 99 for a name that matches none of the other brands here.
    const Caso casos[] = {{"ALELO REFEICAO", "10"}, {"ELO DEBITO", "06"}, {"HIPERCARD", "07"}, {"HIPER CREDITO", "17"},
                          {"MASTERCARD", "02"},     {"AMERICAN EXPRESS", "03"}, {"BANRICOMPRAS", "99"}};
    for (const Caso &c : casos) {
        executa(u"UPDATE kavro_pdv.cartao_operadora SET descricao = '%1' WHERE id_cartao_operadora = 1"_qs.arg(QString::fromLatin1(c.nome)));
        EXPECT_EQ(LinhasComPrefixo(texto(2), u"TBAND_YA06="_qs), QStringList{u"TBAND_YA06="_qs + QString::fromLatin1(c.codigo)}) << c.nome;
    }
    // Without the operator, the receipt's administrator name.
    executa(u"UPDATE kavro_pdv.cupom_recebimento SET id_cartao_operadora = NULL, nome_adm_cartao = 'ALELO' WHERE id_cupom = 2"_qs);
    const QStringList t = texto(2);
    EXPECT_EQ(LinhasComPrefixo(t, u"TBAND_YA06="_qs), QStringList{u"TBAND_YA06=10"_qs});
    // ... and the entity of the network's operator whose name holds it.
    EXPECT_EQ(LinhasComPrefixo(t, u"CNPJ_YA05="_qs), QStringList{u"CNPJ_YA05=04740876000125"_qs});
    // A terminal receipt cancelled at the terminal is no payment part.
    executa(u"INSERT INTO kavro_pdv.cupom_recebimento_tef VALUES (99, 2, 'CNC')"_qs);
    EXPECT_TRUE(LinhasComPrefixo(texto(2), u"INCLUIRPARTE=YA"_qs).isEmpty());
}

// Follows the intermediary through the text: the indicator, the entity in the payment part and the
// YB part of its own. The date of the technical note then switches the indicator and the YB part
// off and on.
TEST_F(TX2NFCeTeste, IntermediadorNaParteYB)
{
    executa(u"UPDATE kavro_pdv.categoria_pedido SET utiliza_intermediador = 1, cnpj_intermediador = '22333444000155',"
            " identificacao_perfil = 'LOJA-APP' WHERE sequencial_categoria_pedido = 1"_qs);
    const QStringList t = texto(2);
    EXPECT_EQ(LinhasComPrefixo(t, u"INDINTERMED_B25C="_qs), QStringList{u"INDINTERMED_B25C=1"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"CNPJ_YA05="_qs), QStringList{u"CNPJ_YA05=22333444000155"_qs});
    const qsizetype yb = t.indexOf(u"INCLUIRPARTE=YB"_qs);
    // A missing part gives -1, and the comparison below would then take lines from the start of
    // the text; the assertion stops the test first.
    ASSERT_GE(yb, 0);
    EXPECT_EQ(t.mid(yb, 4), (QStringList{u"INCLUIRPARTE=YB"_qs, u"CNPJ_YB02=22333444000155"_qs,
                                         u"idCadIntTran_YB03=LOJA-APP"_qs, u"SALVARPARTE=YB"_qs}));
    // Before the technical note is in force the indicator's line goes and no YB is written.
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = kavro.sysdate() + interval '10 days'"
            " WHERE modelo_documento = '65'"_qs);
    const QStringList antes = texto(2);
    EXPECT_TRUE(LinhasComPrefixo(antes, u"INDINTERMED_B25C="_qs).isEmpty());
    EXPECT_LT(antes.indexOf(u"INCLUIRPARTE=YB"_qs), 0);
    // The date of force is read on the point-of-sale connection: a change
    // only its session sees decides.
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = TIMESTAMP '2021-06-01 00:00:00'"
            " WHERE modelo_documento = '65'"_qs);
    EXPECT_EQ(LinhasComPrefixo(texto(2), u"INDINTERMED_B25C="_qs), QStringList{u"INDINTERMED_B25C=1"_qs});
    // The update stays uncommitted on sessaoPDV, so the text can lose the indicator only if the
    // date is read on this very session. The check just before proves that the line was there with
    // the committed date.
    sessaoPDV->StartTransaction();
    {
        Query q(*sessaoPDV);
        q.SQL->SetText(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = kavro.sysdate() + interval '10 days'"
                       " WHERE modelo_documento = '65' AND codigo_nota_tecnica = '2020.006' AND versao = 1.00"_qs);
        q.ExecSQL();
    }
    const QStringList soNoPDV = texto(2);
    // The rollback comes before the check, so the transaction is closed whatever the result.
    sessaoPDV->Rollback();
    EXPECT_TRUE(LinhasComPrefixo(soNoPDV, u"INDINTERMED_B25C="_qs).isEmpty());
}

// Code 17 is written while the note is in force. With its date moved ahead, the generation stops
// with Abort and logs one message that names the date.
TEST_F(TX2NFCeTeste, CodigosDePagamento16a19AntesDaVigencia)
{
    executa(u"UPDATE kavro_pdv.forma_pagamento SET codigo_forma_pgto_sefaz = '17' WHERE id_forma_pagamento = 1"_qs);
    // In force: the part is written.
    EXPECT_EQ(LinhasComPrefixo(texto(4), u"TPAG_YA02="_qs), QStringList{u"TPAG_YA02=17"_qs});
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = TIMESTAMP '2099-01-02 00:00:00'"
            " WHERE modelo_documento = '65' AND versao = 1.00"_qs);
    EXPECT_THROW(texto(4), Abort);
    // Also proves that the first call, with the note in force, logged nothing. It has to be an
    // ASSERT because first() needs a list that is not empty.
    ASSERT_EQ(linhas.size(), 1);
    // The stored 2099-01-02 has to read 02/01/2099, day before month.
    EXPECT_EQ(linhas.first().first, u"Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a "
                                    "partir do dia 02/01/2099 para o ambiente de Homologação."_qs);
    EXPECT_EQ(linhas.first().second, 0x0000FF);
}

// The property takes the customer's place: its CNPJ is written without punctuation and the CPF
// line goes. The blank after the street name is cut, and the phone '(19) 3232-4455' becomes its
// digits with a 0 in front, 01932324455. The inserted row names no city, so the city name and code
// have to come from other data.
TEST_F(TX2NFCeTeste, PropriedadeRuralEClienteIdentificado)
{
    executa(u"INSERT INTO kavro_pdv.propriedade_rural VALUES (1, '33.444.555/0001-66', 'Estrada do Trino ', 'KM 4', 'Zona Rural',"
            " '13010-111', '(19) 3232-4455')"_qs);
    executa(u"UPDATE kavro_pdv.cupom SET id_propriedade_rural = 1 WHERE id_cupom = 3"_qs);
    const QStringList t = texto(3);
    EXPECT_EQ(LinhasComPrefixo(t, u"CNPJ_E02="_qs), QStringList{u"CNPJ_E02=33444555000166"_qs});
    EXPECT_TRUE(LinhasComPrefixo(t, u"CPF_E03="_qs).isEmpty());
    EXPECT_EQ(LinhasComPrefixo(t, u"XLGR_E06="_qs), QStringList{u"XLGR_E06=Estrada do Trino"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"XMUN_E11="_qs), QStringList{u"XMUN_E11=Campinas"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"CMUN_E10="_qs), QStringList{u"CMUN_E10=3509502"_qs});
    EXPECT_EQ(LinhasComPrefixo(t, u"FONE_E16="_qs), QStringList{u"FONE_E16=01932324455"_qs});
}

} // namespace
