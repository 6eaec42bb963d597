/*
 * Calls the rule functions directly with hand-made values and compares their results exactly. The
 * refusal messages are matched character for character, trailing blanks included, so a change of
 * wording in the rules has to be repeated here. Selections are built with the nota helper, and the
 * larger rules run through tables of cases, where an empty refusal text means the action may go
 * on.
 */
#include "fiscaldocs/nfe/CancelamentoNFe.h"

#include <gtest/gtest.h>

// The cancellation's rules without database: the justification default and
// length, the reception and destination binds, the gateway's replies, and
// the selection checks of the cancellation and the other note actions.

namespace {

TEST(CancelamentoNFeRegras, JustificativaPadraoETamanho)
{
    // The sources are tried in order: the typed text, the one already kept, then the fixed
    // default. Text made of blanks counts as not typed, so the second call falls through to the
    // kept one.
    EXPECT_EQ(JustificativaDoCancelamento(u"Cliente desistiu da compra"_qs, Variant(u"antiga"_qs)), u"Cliente desistiu da compra"_qs);
    EXPECT_EQ(JustificativaDoCancelamento(u"   "_qs, Variant(u"Justificativa gravada"_qs)), u"Justificativa gravada"_qs);
    EXPECT_EQ(JustificativaDoCancelamento(QString(), Variant()), u"Erro na Digitação da Nota Fiscal"_qs);
    // The limit lies between 14 and 15 characters. The last check reaches 15 with 7 digits, a
    // carriage return, a line feed and 6 digits, so it would fail if line breaks were stripped
    // before counting.
    EXPECT_FALSE(JustificativaAceita(u"12345678901234"_qs));
    EXPECT_TRUE(JustificativaAceita(u"123456789012345"_qs));
    // Line breaks count as typed.
    EXPECT_TRUE(JustificativaAceita(u"1234567\r\n123456"_qs));
}

TEST(CancelamentoNFeRegras, RecepcaoEDestinoPorDocumento)
{
    struct Caso {
        int pendente, daLinha;
        bool porLinha;
        Variant esperado;
    };
    // porLinha chooses between the two values: 7 and 9 give 9 when it is true and 7 when it is
    // false. The result is null in the cases where neither value is positive. With 0 and 9 and
    // porLinha false the answer is a real 0, not null, because the row does carry a value.
    for (const Caso &c : {Caso{0, 0, false, Variant()}, Caso{0, 0, true, Variant()}, Caso{-1, 0, true, Variant()},
                          Caso{7, 0, false, Variant(7)}, Caso{7, 9, false, Variant(7)}, Caso{7, 9, true, Variant(9)},
                          Caso{0, 9, true, Variant(9)}, Caso{0, 9, false, Variant(0)}}) {
        const Variant v = ValorPorDocumento(c.pendente, c.daLinha, c.porLinha);
        // Null is compared apart from the number, since a null and a 0 could both read as 0
        // through toInt and the last case would then prove nothing.
        EXPECT_EQ(v.isNull(), c.esperado.isNull()) << c.pendente << ' ' << c.daLinha << ' ' << c.porLinha;
        if (!c.esperado.isNull())
            EXPECT_EQ(v.toInt(), c.esperado.toInt()) << c.pendente << ' ' << c.daLinha << ' ' << c.porLinha;
    }
}

TEST(CancelamentoNFeRegras, RespostasDoGateway)
{
    // The text is everything after the second separator: a further "|" stays inside it, and an
    // empty first field still counts as a field. A reply without separators gives an empty text.
    EXPECT_EQ(TextoDoRetornoCancelamento(u"135260000000012|135|Evento registrado|extra"_qs, u"|"_qs), u"Evento registrado|extra"_qs);
    EXPECT_EQ(TextoDoRetornoCancelamento(u"|501|Rejeicao: Prazo de cancelamento superior"_qs, u"|"_qs),
              u"Rejeicao: Prazo de cancelamento superior"_qs);
    EXPECT_EQ(TextoDoRetornoCancelamento(u"sem campos"_qs, u"|"_qs), QString());
    const QString xml = u"<procCancNFe versao=\"1.00\"><nProt>1</nProt></procCancNFe>"_qs;
    // What stands between the CDATA marks is kept and the "|resto" after them is dropped; an empty
    // section gives an empty string.
    EXPECT_EQ(XmlDoCancelamento(u"<![CDATA["_qs + xml + u"]]>|resto"_qs), xml);
    EXPECT_EQ(XmlDoCancelamento(u"<![CDATA[]]>"_qs), QString());
    EXPECT_EQ(SemOK(u"OK,Email enviado com sucesso"_qs), u"Email enviado com sucesso"_qs);
    // The mark is "OK" with its comma, removed wherever it occurs and not just at the start; the
    // final "OK" has no comma and stays.
    EXPECT_EQ(SemOK(u"OK,a OK,b OK"_qs), u"a b OK"_qs);
}

// The defaults describe a plain note, form 1 and without a return occurrence, so a case spells out
// just what makes it differ.
NotaParaCancelar nota(const char *numero, const char *situacao, int forma = 1, bool boletim = false)
{
    return {QString::fromUtf8(numero), QString::fromUtf8(situacao), forma, boletim};
}

TEST(CancelamentoNFeRegras, VerificacaoDaSelecao)
{
    const QString apenasAutorizadas = u"Não é permitido o cancelamento da(s) nota(s) 12,13 pois somente é permitido o "
                                      "cancelamento de notas fiscais Autorizadas! "_qs;
    const QString selecione = u"Atenção! Selecione uma nota para prosseguir! "_qs;
    // Here forma is the emission mode in force, while the form a note was sent in travels inside
    // the note. informacoes is the number of notices expected, which can come with or without a
    // refusal.
    struct Caso {
        const char *nome;
        QList<NotaParaCancelar> notas;
        int forma;
        bool sigsif, guia;
        int informacoes;
        QString recusa;
    };
    // A note with a return occurrence yields a notice and leaves the selection before the
    // situation is checked, which is why 8404 in "P" causes no refusal. When nothing remains, as
    // with 8401 alone, the refusal is the one for an empty selection. A note sent in form 3 passes
    // when the mode in force is 3 and is refused in mode 1.
    const QList<Caso> casos = {
        {"uma com boletim, duas autorizadas", {nota("8401", "A", 1, true), nota("8402", "A"), nota("8405", "A")}, 1, false, false, 1, {}},
        {"boletim numa nota não autorizada", {nota("8404", "P", 1, true), nota("8402", "A")}, 1, false, false, 1, {}},
        {"não autorizadas listadas", {nota("11", "A"), nota("12", "P"), nota("13", "D")}, 1, false, false, 0, apenasAutorizadas},
        {"só boletins", {nota("8401", "A", 1, true)}, 1, false, false, 1, selecione},
        {"nenhuma", {}, 1, false, false, 0, selecione},
        {"SCAN fora do modo", {nota("8403", "A", 3)}, 1, false, false, 0,
         u"Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada transmitida em Contigência SCAN "_qs},
        {"SCAN no modo 3", {nota("8403", "A", 3)}, 3, false, false, 0, {}},
        {"SIGSIF fechado", {nota("1", "A")}, 1, true, false, 0,
         u"Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. Caso seja necessário "
         "reabra a apuração.!"_qs},
        {"guia de recolhimento", {nota("1", "A")}, 1, false, true, 0,
         u"Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) de Recolhimento de ICMS "
         "vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de prosseguir com o cancelamento."_qs},
    };
    for (const Caso &c : casos) {
        const VerificacaoCancelamento v = VerificaCancelamentoNFe(c.notas, c.forma, c.sigsif, c.guia);
        EXPECT_EQ(v.informacoes.size(), c.informacoes) << c.nome;
        EXPECT_EQ(v.recusa, c.recusa) << c.nome;
    }
    const VerificacaoCancelamento boletim = VerificaCancelamentoNFe({nota("8401", "A", 1, true)}, 1, false, false);
    // The notice pads the number to eight digits, 8401 becoming 00008401, while the refusals list
    // numbers as given. value(0) yields an empty text if the notice is absent, so the comparison
    // fails without reading past the list.
    EXPECT_EQ(boletim.informacoes.value(0), u"Nota fiscal [00008401] \r\ncontem Ocorrencia de Devolução não podendo ser cancelada!"_qs);
}

TEST(CancelamentoNFeRegras, VerificacaoDaSelecaoCTe)
{
    // The CT-e check returns the refusal text itself. Only 502 is named, since 501 is authorised.
    EXPECT_EQ(RecusaCancelamentoCTe({nota("501", "A"), nota("502", "D")}, 1),
              u"Não é permitido o cancelamento da(s) CTe(s) 502 pois somente é permitido o cancelamento de CTe Autorizadas! "_qs);
    EXPECT_EQ(RecusaCancelamentoCTe({}, 1), u"Atenção! Selecione uma CTe para prosseguir! "_qs);
    // Being authorised is not enough: form 3 in mode 1 is still refused.
    EXPECT_EQ(RecusaCancelamentoCTe({nota("501", "A", 3)}, 1),
              u"Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada transmitida em Contigência SCAN "_qs);
    EXPECT_EQ(RecusaCancelamentoCTe({nota("501", "A")}, 1), QString());
}

// The check family of the note actions: which notes fail and each message.
TEST(CancelamentoNFeRegras, TabelaDasVerificacoesDasAcoes)
{
    // Notes 14 and 15 share situation "P" and differ in form alone, 4 against 1. Export and e-mail
    // refuse both, while printing refuses 15 and lets 14 through.
    const QList<NotaParaCancelar> mistas = {nota("10", "A"), nota("11", "C"), nota("12", "G"), nota("13", "D", 1), nota("14", "P", 4),
                                            nota("15", "P", 1)};
    struct Caso {
        AcaoNFe acao;
        QString esperado;
    };
    for (const Caso &c : {
             Caso{AcaoNFe::ExportaXml, u"A(s) nota(s) 12,13,14,15 selecionada(s) não podem ser exportadas! Somente é permitido "
                                       "exportar XML de notas fiscais Autorizadas ou Canceladas! "_qs},
             Caso{AcaoNFe::ReenviarEmail, u"Para a(s) nota(s) 12,13,14,15 selecionada(s) não é permitido envio de email! Somente é "
                                          "permitido enviar e-mail de notas fiscais Autorizadas ou Canceladas! "_qs},
             Caso{AcaoNFe::Autorizada, u"Não é permitido a impressão dos Documentos da(s) nota(s) 11,12,13,15 pois somente é "
                                       "permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
                                       "Contingência! "_qs}}) {
        EXPECT_EQ(RecusaAcaoNFe(c.acao, mistas), c.esperado);
        // An empty selection gets the same message whatever the action.
        EXPECT_EQ(RecusaAcaoNFe(c.acao, {}), u"Atenção! Selecione uma nota para prosseguir! "_qs);
    }
    EXPECT_EQ(RecusaAcaoNFe(AcaoNFe::ExportaXml, {nota("10", "A"), nota("11", "C")}), QString());
    // One authorised and one denied: only the denied one is named.
    EXPECT_EQ(RecusaAcaoNFe(AcaoNFe::ExportaXml, {nota("10", "A"), nota("12", "G")}),
              u"A(s) nota(s) 12 selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas fiscais "
              "Autorizadas ou Canceladas! "_qs);
    // Forms 4 and 5 are enough for printing without an authorisation, in "P" as well as in "D";
    // note 13, in "D" with form 1, was refused above.
    EXPECT_EQ(RecusaAcaoNFe(AcaoNFe::Autorizada, {nota("14", "P", 4), nota("16", "D", 5)}), QString());
}

} // namespace
