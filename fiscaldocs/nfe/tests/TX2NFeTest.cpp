#include "fiscaldocs/nfe/TX2NFe.h"

#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"

#include "testsupport/LinhasTX2.h"

#include <gtest/gtest.h>

// The NF-e text of the demo notes (db/836_edoc_nfe_demo.sql) against the
// expected files of tests/data, and the decisions that change it: the
// indirect-export quantity shared out, the payment-code gate, the technical
// responsible's hash, the natural-person series, a blank key.

namespace {

QStringList LeEsperado(const QString &nome)
{
    return testsupport::LinhasEsperadas(QStringLiteral(VALTRINO_TEST_DATA), nome);
}

using testsupport::LinhasComPrefixo;

class TX2NFeTeste : public testsupport::DataBaseTest
{
protected:
    QStringList monta(int id, const ContextoTX2NFe &contexto = {})
    {
        TNFe nota;
        nota.id_nota = id;
        montarTX2NFe(nota, contexto);
        chave = nota.chave_acesso;
        return nota.NFe;
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    QString chave;
};

TEST_F(TX2NFeTeste, NotasDeDemonstracaoComoOsArquivosEsperados)
{
    struct Caso {
        int id;
        const char *arquivo;
        const char *chave;
    };
    const Caso casos[] = {
        {1, "nfe_1.tx2", "35261211222333000181550010000047121100047121"},
        {836002, "nfe_836002.tx2", "35261200011144477735559200000000311200000313"},
        {836003, "nfe_836003.tx2", "35261211222333000181550010000047134100047131"},
    };
    for (const Caso &c : casos) {
        const QStringList linhas = monta(c.id);
        const QStringList esperadas = LeEsperado(QString::fromLatin1(c.arquivo));
        EXPECT_EQ(linhas, esperadas) << c.arquivo;
        for (qsizetype i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
            if (linhas[i] != esperadas[i]) {
                ADD_FAILURE() << c.arquivo << " line " << i + 1 << ": " << linhas[i].toStdString() << " / expected "
                              << esperadas[i].toStdString();
                break;
            }
        EXPECT_EQ(chave, QString::fromLatin1(c.chave));
        // The block sent is kept on the note.
        EXPECT_EQ(valor(QStringLiteral("SELECT arquivo_tx2 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %1").arg(c.id)),
                  linhas.join(QStringLiteral("\r\n")));
    }
}

TEST_F(TX2NFeTeste, DezUnidadesEmTresLinhasDeExportacao)
{
    // Three container rows share 10 units: 3.3333 each, the remainder 0.0001
    // on the first; every row carries the same drawback number.
    const QStringList linhas = monta(1);
    EXPECT_EQ(LinhasComPrefixo(linhas, u"qExport_I55="_qs),
              (QStringList{u"qExport_I55=3.3334"_qs, u"qExport_I55=3.3333"_qs, u"qExport_I55=3.3333"_qs}));
    EXPECT_EQ(LinhasComPrefixo(linhas, u"INCLUIRPARTE=detExport"_qs).size(), 3);
    EXPECT_EQ(LinhasComPrefixo(linhas, u"nDraw_I51=20269876543"_qs).size(), 4); // the item's field and one per part

    // Seven units in two rows: 3.5 each, no remainder; 1 unit in three: the
    // first row 0.3334.
    executa(u"DELETE FROM kavro_ven.container_export_indireta WHERE id_container_export_indireta = 836013"_qs);
    executa(u"UPDATE kavro_nfe.item_nota SET quantidade = 7 WHERE id_item_nota = 8360101"_qs);
    EXPECT_EQ(LinhasComPrefixo(monta(1), u"qExport_I55="_qs),
              (QStringList{u"qExport_I55=3.5000"_qs, u"qExport_I55=3.5000"_qs}));
    executa(u"INSERT INTO kavro_ven.container_export_indireta (id_container_export_indireta, id_container_produto, "
            "sequencial_nota_entrada) VALUES (836013, 836001, 836013)"_qs);
    executa(u"UPDATE kavro_nfe.item_nota SET quantidade = 1 WHERE id_item_nota = 8360101"_qs);
    EXPECT_EQ(LinhasComPrefixo(monta(1), u"qExport_I55="_qs),
              (QStringList{u"qExport_I55=0.3334"_qs, u"qExport_I55=0.3333"_qs, u"qExport_I55=0.3333"_qs}));

    // No export row but a drawback number: one part holding only it.
    executa(u"UPDATE kavro_ven.container_produto SET exportacao_indireta = 0 WHERE id_container_produto = 836001"_qs);
    const QStringList soDrawback = monta(1);
    const qsizetype i = soDrawback.indexOf(u"INCLUIRPARTE=detExport"_qs);
    ASSERT_GE(i, 0);
    EXPECT_EQ(soDrawback.mid(i, 3), (QStringList{u"INCLUIRPARTE=detExport"_qs, u"nDraw_I51=20269876543"_qs,
                                                 u"SALVARPARTE=detExport"_qs}));
    EXPECT_EQ(LinhasComPrefixo(soDrawback, u"INCLUIRPARTE=ExportInd"_qs).size(), 0);
    executa(u"UPDATE kavro_ven.container_produto SET exportacao_indireta = 1 WHERE id_container_produto = 836001"_qs);
    executa(u"UPDATE kavro_nfe.item_nota SET quantidade = 10 WHERE id_item_nota = 8360101"_qs);
}

TEST_F(TX2NFeTeste, CodigosDePagamento16a19SoAPartirDaVigencia)
{
    // Note 836003 pays with code 17 (no card). Its company's date of force
    // of NT 2020.006 1.00 in production is moved to tomorrow, then today.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET forma_pgto_sefaz = '17', situacao = 'P' WHERE id_nota_fiscal = 836003"_qs);
    const auto vigencia = [&](const QString &dia) {
        executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = "_qs + dia
                + u" WHERE codigo_nota_tecnica = '2020.006' AND versao = 1.00 AND codigo_empresa = 1 AND ambiente = 'P'"_qs);
    };
    vigencia(u"date_trunc('day', kavro.sysdate()) + interval '1 day'"_qs);
    QList<int> digitacao;
    ContextoTX2NFe contexto;
    contexto.ambiente = u"Produção"_qs;
    contexto.setarSituacaoNFeDigitacao = [&](int id) { digitacao << id; };
    EXPECT_THROW(monta(836003, contexto), Abort);
    EXPECT_EQ(digitacao, QList<int>{836003});

    // Without the window's routine the builder sets 'D' itself.
    EXPECT_THROW(monta(836003, ContextoTX2NFe{u"Produção"_qs, {}, nullptr, {}}), Abort);
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 836003"_qs), u"D"_qs);

    // On the day itself it passes.
    vigencia(u"date_trunc('day', kavro.sysdate())"_qs);
    const QStringList linhas = monta(836003, contexto);
    EXPECT_EQ(LinhasComPrefixo(linhas, u"TPAG_YA02="_qs), QStringList{u"TPAG_YA02=17"_qs});
    EXPECT_EQ(digitacao.size(), 1);

    executa(u"UPDATE kavro_nfe.nota_fiscal SET forma_pgto_sefaz = '01', situacao = 'D' WHERE id_nota_fiscal = 836003"_qs);
    vigencia(u"TIMESTAMP '2021-04-05 00:00:00'"_qs);
}

TEST_F(TX2NFeTeste, HashDoResponsavelTecnicoSoQuandoEnviadoEVigente)
{
    // Without the flag: no id, no hash.
    EXPECT_TRUE(LinhasComPrefixo(monta(1), u"idCSRT_ZD08"_qs).isEmpty());

    const QString csrt = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_qs;
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 1, id_csrt_resp_tecnico = '01', "
            "csrt_resp_tecnico = '"_qs + csrt + u"' WHERE codigo_empresa = 1"_qs);
    const QStringList linhas = monta(1);
    EXPECT_EQ(LinhasComPrefixo(linhas, u"idCSRT_ZD08="_qs), QStringList{u"idCSRT_ZD08=01"_qs});
    EXPECT_EQ(LinhasComPrefixo(linhas, u"hashCSRT_ZD09="_qs), QStringList{u"hashCSRT_ZD09="_qs + hashCSRT(csrt, chave)});
    // The CSRT itself is in no line.
    for (const QString &l : linhas)
        EXPECT_FALSE(l.contains(csrt));
    // The product login cannot read the column.
    EXPECT_THROW(valor(u"SELECT csrt_resp_tecnico FROM kavro_nfe.parametros WHERE codigo_empresa = 1"_qs), Exception);

    // NT 2020.005 1.20 not yet in force for the environment: nothing.
    ContextoTX2NFe homologacao;
    homologacao.ambiente = u"Homologação"_qs;
    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = kavro.sysdate() + interval '1 day' "
            "WHERE codigo_nota_tecnica = '2020.005' AND versao = 1.20 AND codigo_empresa = 1 AND ambiente = 'H'"_qs);
    EXPECT_TRUE(LinhasComPrefixo(monta(1, homologacao), u"hashCSRT_ZD09"_qs).isEmpty());

    executa(u"UPDATE kavro_pdv.datavigencianotatecnica SET data_vigencia = TIMESTAMP '2022-06-01 00:00:00' "
            "WHERE codigo_nota_tecnica = '2020.005' AND versao = 1.20 AND codigo_empresa = 1 AND ambiente = 'H'"_qs);
    executa(u"UPDATE kavro_nfe.parametros SET envia_hash_resp_tecnico = 0, id_csrt_resp_tecnico = NULL, "
            "csrt_resp_tecnico = NULL WHERE codigo_empresa = 1"_qs);
}

TEST_F(TX2NFeTeste, RecusasDoCabecalho)
{
    // A natural-person issuer outside series 920-969.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET serie = '1' WHERE id_nota_fiscal = 836002"_qs);
    try {
        monta(836002);
        ADD_FAILURE() << "series 1 accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção! Série 1 não permitida para emitente Pessoa Física. Para este tipo de "
                               "emitente utilize série entre 920 e 969"_qs);
    }
    executa(u"UPDATE kavro_nfe.nota_fiscal SET serie = '920' WHERE id_nota_fiscal = 836002"_qs);

    // A note without a key, and a note that does not exist.
    for (int id : {836003, 999999}) {
        executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = NULL WHERE id_nota_fiscal = 836003"_qs);
        try {
            monta(id);
            ADD_FAILURE() << "no key accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), u"Atenção! A Chave de acesso não foi gerada corretamente!"_qs);
        }
    }
    executa(u"UPDATE kavro_nfe.nota_fiscal SET chave_acesso = '35261211222333000181550010000047134100047131' "
            "WHERE id_nota_fiscal = 836003"_qs);

    // The carrier left out when the company does not send it.
    executa(u"UPDATE kavro_ven.parametros SET nao_enviar_transp_op_intermun = 1 WHERE codigo_empresa = 1"_qs);
    const QStringList semTransportador = monta(1);
    EXPECT_TRUE(LinhasComPrefixo(semTransportador, u"CNPJ_X04"_qs).isEmpty());
    EXPECT_TRUE(LinhasComPrefixo(semTransportador, u"placa_X19"_qs).isEmpty());
    EXPECT_EQ(LinhasComPrefixo(semTransportador, u"modFrete_X02"_qs), QStringList{u"modFrete_X02=0"_qs});
    executa(u"UPDATE kavro_ven.parametros SET nao_enviar_transp_op_intermun = 0 WHERE codigo_empresa = 1"_qs);
}

} // namespace
