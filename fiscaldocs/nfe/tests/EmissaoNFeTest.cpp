/*
 * Pins the exact answers of free functions for literal inputs: which refusals a selection of notes
 * gets, the lines that open a batch, how a gateway error is read and which letter stands for the
 * environment. The constants hold the whole expected texts, down to the trailing space in some of
 * them, so a reworded message fails here. There is no fixture and no shared state, so the tests
 * can run in any order.
 */
#include "fiscaldocs/nfe/ConsultasNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"

#include <gtest/gtest.h>

// The rules of an NF-e send and resolve without window, database or network.

namespace {

const QString Selecione = u"Atenção! Selecione uma nota para prosseguir! "_qs;
const QString Maximo50 = u"Atenção! Envio não permitido, selecione no máximo 50 NFe´s"_qs;
const QString SoDigitacao = u"Atenção! Somente é permitido enviar NFe em Digitação!\r\n"
                            "Utilize o botão resolver caso tenha NFe em Processamento."_qs;
const QString SoProcessamento = u"Atenção! Somente é permitido resolver NFe em Processamento!\r\n"
                                "Utilize o botão enviar caso tenha NFe em Digitação."_qs;
const QString Motivo = u"Atenção! Informe o motivo da Contingência para prosseguir! "_qs;

} // namespace

TEST(EmissaoNFe, RecusasDaSelecao)
{
    struct Caso {
        const char *nome;
        QString operacao;
        int selecionadas;
        // An entry here is enough to bring the situation refusal; its value does not appear in the
        // expected message.
        QStringList fora;
        int forma;
        QString motivo;
        // Compared as a list, so the order of the refusals counts too. Empty means the selection
        // passes.
        QStringList recusas;
    };
    // The limit of 50 holds for "E" only, and beyond it the situation refusal is left out. With
    // nothing selected the other checks still run: form 4 with a blank reason gives Selecione and
    // then Motivo. Forms 4 and 5 need a reason on a send, form 1 does not.
    const Caso casos[] = {
        {"50 em digitação passam", u"E"_qs, 50, {}, 1, {}, {}},
        {"51 recusadas no envio", u"E"_qs, 51, {}, 1, {}, {Maximo50}},
        {"51 sem limite no resolve", u"R"_qs, 51, {}, 1, {}, {}},
        {"51 escondem a situação", u"E"_qs, 51, {u"7"_qs}, 1, {}, {Maximo50}},
        {"nenhuma: as outras verificações seguem", u"E"_qs, 0, {}, 4, u" "_qs, {Selecione, Motivo}},
        {"envio fora de digitação", u"E"_qs, 2, {u"10"_qs, u"11"_qs}, 1, {}, {SoDigitacao}},
        {"resolve fora de processamento", u"R"_qs, 2, {u"10"_qs}, 1, {}, {SoProcessamento}},
        {"contingência sem motivo", u"E"_qs, 1, {}, 5, {}, {Motivo}},
        {"contingência com motivo", u"E"_qs, 1, {}, 4, u"Sefaz fora"_qs, {}},
        {"resolve não pede motivo", u"R"_qs, 1, {}, 4, {}, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RecusasSelecaoNFe(c.operacao, c.selecionadas, c.fora, c.forma, c.motivo), c.recusas) << c.nome;
}

TEST(EmissaoNFe, CabecalhoDoLote)
{
    EXPECT_EQ(CabecalhoLoteNFe(u"912"_qs), (QStringList{u"NumLote=912"_qs, u"Formato=tx2"_qs}));
    EXPECT_TRUE(TextoNumeracaoAutomatica().startsWith(u"Atenção! Operação não permitida!\r\n"_qs));
}

TEST(EmissaoNFe, FalhaDoResolveSoDizQueNaoTemODocumentoPeloNaoEncontrado)
{
    // The three handle exceptions count as not found. A general exception or an HTTP 504 must not,
    // since neither says whether the gateway holds the document.
    EXPECT_TRUE(GatewayNaoTemODocumento(u"EspdManNFeHandleNotFoundException Documento não encontrado"_qs));
    EXPECT_TRUE(GatewayNaoTemODocumento(u"EspdManCTeHandleNotFoundException Documento não encontrado"_qs));
    EXPECT_TRUE(GatewayNaoTemODocumento(u"EspdManMDFeHandleNotFoundException Documento não encontrado"_qs));
    EXPECT_FALSE(GatewayNaoTemODocumento(u"EspdManException Certificado vencido em 01/01/2026"_qs));
    EXPECT_FALSE(GatewayNaoTemODocumento(u"EspdManException Schema inválido"_qs));
    EXPECT_FALSE(GatewayNaoTemODocumento(u"Erro HTTP 504 em http://127.0.0.1:8080/ManagerAPIWeb/nfe/resolve"_qs));
}

TEST(EmissaoNFe, LetraDoAmbiente)
{
    // The first character is taken in upper case, so a leading digit comes back as it is; an empty
    // text falls back to "P".
    EXPECT_EQ(LetraAmbiente(u"2 - Homologação"_qs), u"2"_qs);
    EXPECT_EQ(LetraAmbiente(u"homologação"_qs), u"H"_qs);
    EXPECT_EQ(LetraAmbiente(QString()), u"P"_qs);
}
