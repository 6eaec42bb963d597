/*
 * Checks business rules that read the database, through functions that take no connection argument
 * while the fixture holds one open under the name Data_Base. Each test first writes its rows with
 * execAdmin, then calls the rule and compares the result. Where a rule speaks to the user, a hook
 * collects the messages and answers OK. The rows are inserted with ON CONFLICT DO NOTHING, so a
 * repeated run finds them in place.
 */
#include "foundation/U_KAVRO.h"

#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DatabaseParams.h"

#include <gtest/gtest.h>

namespace {

struct Mensagem {
    QString texto, titulo;
    MsgDlgType tipo;
};

class Negocio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.SetParams(testsupport::databaseParams("ANA"));
        db.Open();
    }

    // The returned hook works while it is in scope, so a test must keep it in a variable. It
    // writes into the fixture's mensagens, which starts empty for each test.
    ScopedModalHook gancho()
    {
        return ScopedModalHook([this](ModalRequest &r) {
            mensagens.push_back({r.text, r.caption, r.type});
            return ModalResult::OK;
        });
    }

    Database db{"Data_Base"};
    std::vector<Mensagem> mensagens;
};

TEST_F(Negocio, LayoutEEntidadeAtivosZeroSemLinha)
{
    testsupport::execAdmin("INSERT INTO kavro_ven.layout_exp VALUES (5, 1) ON CONFLICT DO NOTHING;"
                           "INSERT INTO kavro_ven.entidade (id_entidade, ativa) VALUES (8, 1) ON CONFLICT DO NOTHING");
    EXPECT_EQ(RetornaLayoutExportacaoAtivo(5).toInt(), 1);
    // Layout 6 has no row; a missing row reads as 0, the same as inactive.
    EXPECT_EQ(RetornaLayoutExportacaoAtivo(6).toInt(), 0);
    EXPECT_EQ(RetornaEntidadeAtiva(8), 1);
    EXPECT_EQ(RetornaEntidadeAtiva(9), 0);
}

TEST_F(Negocio, CategoriaZeroAtivaInativaEAusente)
{
    testsupport::execAdmin("INSERT INTO kavro_ven.categoria_pedido VALUES (1, 1), (2, 0) ON CONFLICT DO NOTHING");
    auto g = gancho();
    // Category 0 has no row here, yet it passes without a message, whereas the equally absent 3 is
    // refused.
    EXPECT_TRUE(VerificaCategoriaPedidoAtiva(0));
    EXPECT_TRUE(VerificaCategoriaPedidoAtiva(1));
    EXPECT_TRUE(mensagens.empty());
    EXPECT_FALSE(VerificaCategoriaPedidoAtiva(2));
    EXPECT_FALSE(VerificaCategoriaPedidoAtiva(3));
    // Both refusals return false, and the message alone tells them apart: inactive is an error,
    // unknown a warning.
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0].texto, u"Atenção! Esta categoria está desativada!"_qs);
    EXPECT_EQ(mensagens[0].titulo, u"Atenção"_qs);
    EXPECT_EQ(mensagens[0].tipo, MsgDlgType::Error);
    EXPECT_EQ(mensagens[1].texto, u"Categoria não cadastrada!"_qs);
    EXPECT_EQ(mensagens[1].tipo, MsgDlgType::Warning);
}

TEST_F(Negocio, ManifestarCTeSoComPermissao)
{
    auto g = gancho();
    // No employee record (ANA's demo row set aside): not allowed.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = NULL WHERE username = 'ANA'");
    // Refusal is signalled by Abort rather than a return value, so the caller's remaining steps
    // are skipped.
    EXPECT_THROW(VerificaPermissaoManifestarCTe(), Abort);
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA', cte_permitir_faturar = NULL "
                           "WHERE codigo_funcionario = 5101");
    EXPECT_NO_THROW(VerificaPermissaoManifestarCTe()); // null reads as allowed
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET cte_permitir_faturar = 0 WHERE username = 'ANA'");
    // Drops what the first refusal may have shown, so the count below covers this one alone.
    mensagens.clear();
    EXPECT_THROW(VerificaPermissaoManifestarCTe(), Abort);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, u"O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário "
                                  "aba \"Permissões\" sub-aba \"CTe\". Por Favor Verifique!"_qs);
    // Puts the demo employee back to the null permission for other tests that use the row.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET cte_permitir_faturar = NULL WHERE codigo_funcionario = 5101");
}

TEST_F(Negocio, RecursoDeIntegracaoPorNomeDaApiComURL)
{
    testsupport::execAdmin("INSERT INTO kavro_mat.integracao_api VALUES (1, 'Ravex Monitoramento', 'https://x'),"
                           " (2, 'Trafegus', NULL) ON CONFLICT DO NOTHING;"
                           "INSERT INTO kavro_mat.integracao_recurso VALUES (1, 1, 'viagem'), (2, 2, 'viagem')"
                           " ON CONFLICT DO NOTHING");
    // "ravex" finds "Ravex Monitoramento": part of the API name is enough, and case matters for
    // neither the API nor the resource.
    EXPECT_TRUE(VerificaRecursoIntegracao(u"ravex"_qs, u"VIAGEM"_qs));
    EXPECT_FALSE(VerificaRecursoIntegracao(u"trafegus"_qs, u"viagem"_qs)); // no URL
    EXPECT_FALSE(VerificaRecursoIntegracao(u"ravex"_qs, u"rota"_qs));
}

TEST_F(Negocio, PacotesDeTitulosRecebemOsValoresLigados)
{
    // Stand-ins of the payables and receivables packages that echo what they receive.
    testsupport::execAdmin(R"(
        CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__liberacaovencimentopagar(
            e numeric, f numeric, n varchar, u varchar, d timestamp) RETURNS integer
        LANGUAGE sql AS $$ SELECT CASE WHEN n = 'NF-1' AND u = 'ANA' AND d = '2026-12-17' THEN (e * 100 + f)::int ELSE -1 END $$;
        CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__formatanumerotituloreceber(
            e numeric, n varchar, p numeric, s varchar, f varchar) RETURNS varchar
        LANGUAGE sql AS $$ SELECT e || ':' || n || s || lpad(p::text, 2, '0') || ':' || f $$;
        GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA kavro_fin TO "KAVRO_USER";
    )");
    EXPECT_EQ(VerificaLiberacaoVencimentoPagar(u"NF-1"_qs, u"ANA"_qs, DateTime::fromDate(2026, 12, 17), 7, 2), 207);
    EXPECT_EQ(RetornaNumeroTituloFormatado(u"123"_qs, u"/"_qs, u"X"_qs, 3, 1), u"1:123/03:X"_qs);
}

TEST_F(Negocio, DiferimentoHabilitaOuZeraOCampo)
{
    testsupport::execAdmin("INSERT INTO kavro_fis.situacao_tributaria VALUES ('051', 1), ('000', 0) "
                           "ON CONFLICT DO NOTHING");
    MemTable item;
    item.AddField("PERCENTUAL_DIFERIMENTO", FieldType::Integer);
    item.CreateDataSet();
    // Opens a new record for the field to be written to.
    item.Append();
    Field &campo = item.FieldByName("PERCENTUAL_DIFERIMENTO");
    campo.SetAsInteger(33);
    QWidget edit;
    // Code 051 has the flag 1, so the widget is enabled and the 33 already entered is kept.
    HabilitaDiferimento(u"051"_qs, &edit, &campo);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(campo.AsInteger(), 33);
    // Code 000 has the flag 0, so besides disabling the widget the call overwrites the field with
    // 0.
    HabilitaDiferimento(u"000"_qs, &edit, &campo);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(campo.AsInteger(), 0);
    campo.SetAsInteger(5);
    // The fourth argument replaces the flag from the table, so the same code now enables the
    // widget and leaves the 5 alone.
    HabilitaDiferimento(u"000"_qs, &edit, &campo, 1); // the caller's value wins
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(campo.AsInteger(), 5);
}

TEST_F(Negocio, HomologacaoDoBoleto)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca, "
                           "homologado) VALUES (10, 3, 0) ON CONFLICT DO NOTHING");
    auto g = gancho();
    EXPECT_TRUE(VerificaHomologacaoBoleto(u"1234-5"_qs, true, 10, 3)); // a row with homologado 0 still counts
    // The second argument decides whether a refusal is shown: with false the answer is the same,
    // but no message appears.
    EXPECT_FALSE(VerificaHomologacaoBoleto(u"1234-5"_qs, false, 10, 4));
    EXPECT_TRUE(mensagens.empty());
    EXPECT_FALSE(VerificaHomologacaoBoleto(u"1234-5"_qs, true, 10, 4));
    ASSERT_EQ(mensagens.size(), 1u);
    // The species is padded to five digits, 4 becoming 00004.
    EXPECT_EQ(mensagens[0].texto, u"ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, espécie de "
                                  "cobrança 00004  e não será possível a emissão do boleto, por favor, contacte o "
                                  "administrador do sistema!"_qs);
    EXPECT_EQ(mensagens[0].titulo, u".:: Advertência ::."_qs);
    EXPECT_EQ(mensagens[0].tipo, MsgDlgType::Warning);
}

} // namespace
