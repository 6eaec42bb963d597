/*
 * Feeds fixed texts to the CT-e rules that need no database and compares their answers. The state,
 * pause and reply readers are called directly with literals, so the tests share no state and may
 * run in any order.
 */
#include "fiscaldocs/cte/InutilizacaoCTe.h"
#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/cte/VerificacoesCTe.h"
#include "fiscaldocs/gateway/RetornoManager.h"

#include <gtest/gtest.h>

// The rules of the CT-e checks without a database: the state list, the
// paused-service reading and the cancellation reply's fields.

namespace {

// An empty state passes and case does not matter. Pairs such as PM and GR must fail even if their
// letters happen to meet where two codes of a joined list touch.
TEST(UfValida, CodigosDaListaSoNoInicioDeUmPar)
{
    struct Caso {
        const char *uf;
        bool valida;
    };
    const Caso casos[] = {{"", true},     {"SP", true},  {"rs", true},  {"RO", true},  {"FN", true}, {"MG", true},
                          {"PM", false},  {"EX", false}, {"GR", false}, {"RR", true},  {"ac", true}};
    for (const Caso &c : casos)
        EXPECT_EQ(ufValida(QString::fromLatin1(c.uf)), c.valida) << c.uf;
}

// The code and the word are both needed: 107 without the word and the word without a code each
// give an empty line.
TEST(ServicoParalisado, CodigoEPalavraEmQualquerCaixa)
{
    struct Caso {
        const char *resposta;
        const char *linha; // empty: not paused
    };
    const Caso casos[] = {
        {"108|Servico Paralisado Momentaneamente (curto prazo)", "SEFAZ: Serviço paralizado Momentaneamente"},
        {"109|servico paralisado sem previsao", "SEFAZ: Serviço paralizado sem Previsão"},
        // 108 only inside an access key, without the word.
        {"35261211222333000181571080000038011000038018|Rejeicao: Duplicidade", ""},
        {"107|Servico em Operacao", ""},
        {"PARALISADO sem codigo", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(servicoParalisado(QString::fromUtf8(c.resposta)), QString::fromUtf8(c.linha)) << c.resposta;
}

TEST(RetornoCancelamentoCTe, ProtocoloStatusEMensagem)
{
    // Only the first two separators split the reply, so the bar inside the message stays part of
    // it.
    const RetornoCancelamento r = LeRetornoCancelamento(
        u"135260000012345|135|Evento registrado e vinculado a CT-e|com barra"_qs, u"|"_qs);
    EXPECT_EQ(r.protocolo, u"135260000012345"_qs);
    EXPECT_EQ(r.status, u"135"_qs);
    EXPECT_EQ(r.mensagem, u"Evento registrado e vinculado a CT-e|com barra"_qs);
    // Without a separator there is no status to find, and it must come back empty.
    const RetornoCancelamento sem = LeRetornoCancelamento(u"texto sem campos"_qs, u"|"_qs);
    EXPECT_TRUE(sem.status.isEmpty());
}

} // namespace

namespace {

// The CT-e reply's protocol and message, and the `arquivo` text.
TEST(InutilizacaoCTe, RetornoEArquivo)
{
    // The blank before the protocol and the semicolon after the message must both be dropped.
    const RetornoInutilizacaoCTe r = LeRetornoInutilizacaoCTe(u" 135260000000011|102|Inutilizacao de numero homologado; "_qs);
    EXPECT_EQ(r.protocolo, u"135260000000011"_qs);
    EXPECT_EQ(r.mensagem, u"Inutilizacao de numero homologado"_qs);
    EXPECT_EQ(ArquivoInutilizacaoCTe(u"26"_qs, u"45987654000110"_qs, u"1"_qs, u"10"_qs, u"12"_qs, u"Numeração pulada"_qs),
              u"Ano=26\r\ncnpj=45987654000110\r\nSerie=1\r\nCTIni=10\r\nCTFin=12\r\nJustificativa=Numeração pulada\r\n"_qs);
}

} // namespace
