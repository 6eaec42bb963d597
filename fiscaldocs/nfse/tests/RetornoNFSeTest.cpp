#include "fiscaldocs/nfse/RetornoNFSe.h"

#include "fiscaldocs/gateway/RetornoManager.h"

#include <gtest/gtest.h>

// The NFS-e reply rules and the verification key's rules as tables.

TEST(RetornoNFSe, ConsultaLidaPelosNomesDosCampos)
{
    const QStringList campos = CamposDaConsulta(QString::fromLatin1(CamposConsultaNFSe));
    struct Caso {
        const char *linha;
        double id;
        const char *letra;
        const char *descricaoSituacao;
        const char *descricaoRetorno;
    };
    const Caso casos[] = {
        {"12345|848001|Autorizada|AUTORIZADA|1|a@b|||101|1|", 848001, "A", "AUTORIZADA", "Autorizada"},
        // The town hall has not finished them: in processing, not editing.
        {"|848002||REGISTRADA|0|||||102|1|", 848002, "P", "REGISTRADA", "REGISTRADA"},
        {"|848003|Aguardando|pendente|0|||||103|1|", 848003, "P", "pendente", "Aguardando"},
        {"|848004|Cancelada|CANCELADA|0||01/03/2026||104|1|999", 848004, "C", "CANCELADA", "Cancelada"},
        {"|848005|Dados invalidos|REJEITADA|0|||||105|1|", 848005, "D", "REJEITADA", "Dados invalidos"},
        {"|848006|Denegada|DENEGADA|0|||||106|1|", 848006, "G", "DENEGADA", "Denegada"},
        // An empty integration id leaves the document unknown.
        {"|||AUTORIZADA|0|||||107|1|", 0, "A", "AUTORIZADA", "AUTORIZADA"},
    };
    for (const Caso &c : casos) {
        const TRetornoManager r = LeRetornoNFSe(QString::fromUtf8(c.linha), campos, QStringLiteral("|"));
        EXPECT_EQ(r.id_documento, c.id) << c.linha;
        EXPECT_EQ(r.situacao, QLatin1String(c.letra)) << c.linha;
        EXPECT_EQ(r.descricaoSituacao, QLatin1String(c.descricaoSituacao)) << c.linha;
        EXPECT_EQ(r.descricaoRetorno, QString::fromUtf8(c.descricaoRetorno)) << c.linha;
    }
    // The NF-e position of the situation (fifth field) is never read: here it
    // holds an e-mail flag.
    const TRetornoManager r = LeRetornoNFSe(QStringLiteral("1|9|x|AUTORIZADA|CANCELADA"), campos, QStringLiteral("|"));
    EXPECT_EQ(r.situacao, QStringLiteral("A"));
}

TEST(RetornoNFSe, ExcecaoRpsJaExisteEHandle)
{
    const auto rps = RpsDaExcecaoJaExiste(
        QStringLiteral("EXCEPTION|EspdManNFSeJaExiste|Já existe RPS com o número informado: rps(12) série(1) cnpj(11222333000181)"));
    ASSERT_TRUE(rps.has_value());
    EXPECT_EQ(rps->numero, QStringLiteral("12"));
    EXPECT_EQ(rps->serie, QStringLiteral("1"));
    EXPECT_TRUE(RpsDaExcecaoJaExiste(QStringLiteral("exception|espdmannfsejaexiste|RPS(7) SÉRIE(A1)")).has_value());
    EXPECT_FALSE(RpsDaExcecaoJaExiste(QStringLiteral("EXCEPTION|EspdManTX2Exception|rps(12)")).has_value());

    EXPECT_EQ(HandleDaLinha(QStringLiteral("77|848001|REGISTRADA"), QStringLiteral("|")), QStringLiteral("77"));
    EXPECT_EQ(HandleDaLinha(QStringLiteral("|848001|REGISTRADA"), QStringLiteral("|")), QString());
    EXPECT_EQ(HandleDaLinha(QStringLiteral("77"), QStringLiteral("|")), QStringLiteral("77"));

    EXPECT_TRUE(NFSeEncontrada(QStringLiteral("1|848001|x|AUTORIZADA")));
    EXPECT_FALSE(NFSeEncontrada(QStringLiteral("Nenhum registro encontrado")));
    EXPECT_FALSE(NFSeEncontrada(QStringLiteral("  ")));
    // Only the gateway's own words say it holds nothing; an empty reply does not.
    EXPECT_TRUE(NFSeNaoMantida(QStringLiteral("NENHUM REGISTRO ENCONTRADO")));
    EXPECT_FALSE(NFSeNaoMantida(QString()));
    EXPECT_FALSE(NFSeNaoMantida(QStringLiteral("1|848001|x|AUTORIZADA")));
}

TEST(RetornoNFSe, ChaveDeVerificacao)
{
    const QString formato = QStringLiteral("A chave deve ter 8 letras separadas por um hífen, por exemplo: ABCD-XYZW.");
    const struct {
        const char *chave, *rps;
        QString recusa;
    } casos[] = {
        {"ABCD-XYZW", "120", QString()},
        {"AB12-9XYZ", "120", QString()},
        {"ABCDXYZW", "120", formato},
        {"ABCDEFGH", "120", formato},
        {"ABC-XYZWK", "120", formato},
        {"ABCD-XYZ1-", "120", formato},
        {"ABCD XYZW", "120", formato},
        {"ABC-XYZ", "120", QStringLiteral("Informe a chave!")},
        {"ABCD-XYZW", "", QStringLiteral("Informe a chave!")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RecusaChaveNFSe(QString::fromLatin1(c.chave), QString::fromLatin1(c.rps)), c.recusa) << c.chave;
    EXPECT_EQ(ProtocoloChaveNFSe(QStringLiteral("ABCD-XYZW"), QDate(2024, 3, 5)),
              QStringLiteral("ABCD-XYZW_05/03/2024 00:00:00_1_2705101"));
}
