/*
 * Checks the reply readers and the key rules row by row, with no gateway or database. Consult
 * lines go through LeConsulta, which gives the class, and the results then through
 * AjustaLeituraNFSe, which gives the situation's name and the fallback text. The other tests call
 * the functions directly, with rows picked at the borders: a leading delimiter, another
 * exception's name, a key one character short.
 */
#include "fiscaldocs/nfse/RetornoNFSe.h"

#include "fiscaldocs/gateway/RetornoManager.h"

#include <gtest/gtest.h>

// The NFS-e reply rules and the verification key's rules as tables.

// A consult of invoice 848001 (RPS 101, series 1) read once, as the
// lifecycle reads it, with the NFS-e's additions: the class, the letter,
// the gateway's situation name and the text.
TEST(RetornoNFSe, ConsultaLidaPeloCicloComONomeDaSituacao)
{
    const QStringList campos = CamposDaConsulta(QString::fromLatin1(CamposConsultaNFSe));
    // Both ways of naming the invoice are set, since a line may lack the integration id and then
    // has to match by number and series.
    DocumentoPedido pedido;
    pedido.idIntegracao = QStringLiteral("848001");
    pedido.numeroRps = QStringLiteral("101");
    pedido.serieRps = QStringLiteral("1");
    struct Caso {
        const char *resposta;
        ClasseResposta classe;
        const char *letra;
        const char *descricaoSituacao;
        const char *descricaoRetorno;
    };
    using C = ClasseResposta;
    // In the second row the empty motivo makes descricaoRetorno fall back to the situation's name.
    // "pendente" has no entry in the name map, so it comes through unchanged, lower case included.
    const Caso casos[] = {
        {"12345|848001|Autorizada|AUTORIZADA|1|a@b||05/03/2026 10:00:00|101|1|", C::Aceito, "A", "AUTORIZADA", "Autorizada"},
        {"12345|848001||AUTORIZADA|1|a@b||05/03/2026 10:00:00|101|1|", C::Aceito, "A", "AUTORIZADA", "AUTORIZADA"},
        {"|848001|Cancelada|CANCELADA|0||01/03/2026||101|1|999", C::Aceito, "C", "CANCELADA", "Cancelada"},
        {"|848001|Denegada|DENEGADA|0|||||101|1|", C::Aceito, "G", "DENEGADA", "Denegada"},
        {"|848001|Dados invalidos|REJEITADA|0|||||101|1|", C::Recusado, "D", "REJEITADA", "Dados invalidos"},
        // The town hall has not finished them: pending, never editing.
        {"|848001|RPS registrado, aguardando processamento da prefeitura|REGISTRADA|0|||||101|1|", C::Pendente, "REGISTRADA",
         "REGISTRADA", "RPS registrado, aguardando processamento da prefeitura"},
        {"|848001||pendente|0|||||101|1|", C::Pendente, "pendente", "pendente", "pendente"},
        // Kept without its integration id: the invoice by its RPS.
        {"777|||AUTORIZADA|0|||05/03/2026 10:00:00|101|1|", C::Aceito, "A", "AUTORIZADA", "AUTORIZADA"},
    };
    for (const Caso &c : casos) {
        // Status 200 and plain text for each row, so the body alone decides the class.
        LeituraEdoc l = LeConsulta(TrocaEdoc{true, 200, QStringLiteral("text/plain"), QString::fromUtf8(c.resposta), QString()},
                                   QStringLiteral("|"), campos, AbaEdoc::NFSe, pedido);
        // Must follow LeConsulta, as it works from the letter and motivo already read.
        AjustaLeituraNFSe(l);
        EXPECT_EQ(NomeDaClasse(l.classe), NomeDaClasse(c.classe)) << c.resposta << ' ' << l.motivo.toStdString();
        EXPECT_EQ(l.retorno.situacao, QLatin1String(c.letra)) << c.resposta;
        EXPECT_EQ(l.retorno.descricaoSituacao, QLatin1String(c.descricaoSituacao)) << c.resposta;
        EXPECT_EQ(l.retorno.descricaoRetorno, QString::fromUtf8(c.descricaoRetorno)) << c.resposta;
    }
    // What tells nothing of the invoice: another invoice's or another RPS's
    // line, an empty body, a page, a line too short; only the gateway's
    // own words say it holds none.
    const std::pair<const char *, ClasseResposta> outras[] = {
        {"1|848011|x|AUTORIZADA|0|||05/03/2026 10:00:00|101|1|", C::Desconhecido},
        {"1|||AUTORIZADA|0|||05/03/2026 10:00:00|102|1|", C::Desconhecido},
        {"", C::Desconhecido},
        {"<html><body>Portal</body></html>", C::Desconhecido},
        {"1|848001", C::Desconhecido},
        {"1|848001|x|AUTORIZADA|0|||31/02/2026 10:00:00|101|1|", C::Desconhecido},
        {"NENHUM REGISTRO ENCONTRADO", C::NaoMantido},
    };
    // AjustaLeituraNFSe is left out, as only the class is compared. The rows differ from a good
    // line in one respect each: id 848011 for 848001, RPS 102 for 101 with no id, two fields only,
    // 31 February as a date.
    for (const auto &[resposta, classe] : outras) {
        const LeituraEdoc l = LeConsulta(TrocaEdoc{true, 200, QStringLiteral("text/plain"), QString::fromUtf8(resposta), QString()},
                                         QStringLiteral("|"), campos, AbaEdoc::NFSe, pedido);
        EXPECT_EQ(NomeDaClasse(l.classe), NomeDaClasse(classe)) << resposta << ' ' << l.motivo.toStdString();
    }
}

TEST(RetornoNFSe, ExcecaoRpsJaExisteEHandle)
{
    // Each value stops at its own ")": 12 and 1, with the CNPJ after them left out.
    const auto rps = RpsDaExcecaoJaExiste(
        QStringLiteral("EXCEPTION|EspdManNFSeJaExiste|Já existe RPS com o número informado: rps(12) série(1) cnpj(11222333000181)"));
    ASSERT_TRUE(rps.has_value());
    EXPECT_EQ(rps->numero, QStringLiteral("12"));
    EXPECT_EQ(rps->serie, QStringLiteral("1"));
    // Neither the exception's name nor the marks depend on case, the accented É included.
    EXPECT_TRUE(RpsDaExcecaoJaExiste(QStringLiteral("exception|espdmannfsejaexiste|RPS(7) SÉRIE(A1)")).has_value());
    // Another exception gives nothing even though it carries "rps(12)".
    EXPECT_FALSE(RpsDaExcecaoJaExiste(QStringLiteral("EXCEPTION|EspdManTX2Exception|rps(12)")).has_value());

    EXPECT_EQ(HandleDaLinha(QStringLiteral("77|848001|REGISTRADA"), QStringLiteral("|")), QStringLiteral("77"));
    // A leading delimiter means an empty handle, not the next field's text.
    EXPECT_EQ(HandleDaLinha(QStringLiteral("|848001|REGISTRADA"), QStringLiteral("|")), QString());
    EXPECT_EQ(HandleDaLinha(QStringLiteral("77"), QStringLiteral("|")), QStringLiteral("77"));

    // Only the gateway's own words say it holds nothing; an empty reply does not.
    EXPECT_TRUE(NFSeNaoMantida(QStringLiteral("NENHUM REGISTRO ENCONTRADO")));
    EXPECT_TRUE(NFSeNaoMantida(QStringLiteral("Nenhum registro encontrado")));
    EXPECT_FALSE(NFSeNaoMantida(QString()));
    EXPECT_FALSE(NFSeNaoMantida(QStringLiteral("1|848001|x|AUTORIZADA")));
}

TEST(RetornoNFSe, ChaveDeVerificacao)
{
    const QString formato = QStringLiteral("A chave deve ter 8 letras separadas por um hífen, por exemplo: ABCD-XYZW.");
    // The length test splits the rows: "ABC-XYZ" has 7 characters and is taken as no key, while
    // "ABCDXYZW" has 8 and so reaches the format rule. "ABCD-XYZ1-" begins like a good key and is
    // refused for its tail. A good key without an RPS number gets the missing key's message too.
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
    // 5 March shows the day before the month and the padding to two digits: 05/03/2024.
    EXPECT_EQ(ProtocoloChaveNFSe(QStringLiteral("ABCD-XYZW"), QDate(2024, 3, 5)),
              QStringLiteral("ABCD-XYZW_05/03/2024 00:00:00_1_2705101"));
}
