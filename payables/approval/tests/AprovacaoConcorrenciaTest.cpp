// Approvers act on one payable title at the same moment, each on a session
// of his own with the package call the approval window sends, released
// together: a title that needs two approvals is approved by two approvers
// and never lost, and one approver in two windows approves once.

#include "payables/approval/AprovacaoSQL.h"
#include "testsupport/SessoesParalelas.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SessaoParalela;

constexpr int Titulo = 5001;

// The window's step for one item: the package call in a transaction of its own.
void Aprova(SessaoParalela &s)
{
    s.exec(QStringLiteral("BEGIN"));
    s.exec(AprovacaoSQL::ChamadaPacote(AprovacaoSQL::Acao::Aprovar, u'T'),
           {{AprovacaoSQL::ParametroChave(u'T'), QString::number(Titulo)}});
    s.exec(QStringLiteral("COMMIT"));
}

class AprovacaoConcorrente : public ::testing::Test
{
protected:
    void SetUp() override { admin.exec(QStringLiteral("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = 2 WHERE codigo_empresa = 1")); }
    void TearDown() override
    {
        reinicia();
        admin.exec(QStringLiteral("UPDATE kavro_fin.parametros SET qtde_aprovacao_financeira = 1 WHERE codigo_empresa = 1"));
    }
    void reinicia()
    {
        admin.exec(QStringLiteral("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE sequencial_titulo_pagar = %1 "
                                  "AND id_titulo_pagar_aprovacao >= 100000;"
                                  "UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'N' WHERE sequencial_titulo_pagar = %1")
                       .arg(Titulo));
    }
    // The title's state and its approvers, in order.
    QString estado()
    {
        return admin.valor(QStringLiteral("SELECT t.situacao_aprovacao || ' ' || COALESCE((SELECT string_agg(upper(a.usuario), ',' "
                                          "ORDER BY upper(a.usuario)) FROM kavro_fin.titulo_pagar_aprovacao a "
                                          "WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND a.tipo = 'A'), '-') "
                                          "FROM kavro_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = %1")
                               .arg(Titulo));
    }
    SessaoParalela admin{""};
};

TEST_F(AprovacaoConcorrente, TwoApproversOfATitleThatNeedsTwoApproveIt)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela carla("CARLA"), diego("DIEGO");
        const QStringList erros = testsupport::AoMesmoTempo([&] { Aprova(carla); }, [&] { Aprova(diego); });
        EXPECT_EQ(erros, QStringList({QString(), QString()}));
        EXPECT_EQ(estado(), QStringLiteral("A CARLA,DIEGO"));
        if (HasFailure())
            break;
    }
}

TEST_F(AprovacaoConcorrente, OneApproverInTwoWindowsApprovesOnce)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        reinicia();
        SessaoParalela janela1("CARLA"), janela2("CARLA");
        QStringList erros = testsupport::AoMesmoTempo([&] { Aprova(janela1); }, [&] { Aprova(janela2); });
        EXPECT_EQ(estado(), QStringLiteral("N CARLA")) << "one person never passes a two-person rule";
        erros.removeAll(QString());
        EXPECT_EQ(erros, QStringList{QStringLiteral("O usuário CARLA já aprovou este item: cada aprovador aprova um item "
                                                    "uma só vez.")});
        if (HasFailure())
            break;
    }
}

} // namespace
