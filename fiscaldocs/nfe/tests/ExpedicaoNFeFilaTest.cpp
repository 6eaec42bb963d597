/*
 * Queues the messages of one shipping list in the real table and checks that a failure in one of
 * them leaves none behind. The fixture supplies twelve notes, already split into messages, and a
 * callback that gives the e-mail data for a message. Each call uses its own key, 4711 to 4713, so
 * its rows can be counted apart from the others.
 */
#include "fiscaldocs/nfe/ExpedicaoNFe.h"

#include "testsupport/DataBaseTest.h"

#include <gtest/gtest.h>

// The carrier messages of a run are queued all together or not at all.

using namespace expedicao;

namespace {

class FilaTransportadoraTeste : public testsupport::DataBaseTest
{
protected:
    static QList<MensagemTransportadora> dozeNotas()
    {
        // Twelve notes of one list are more than the ten that fit in a message, so the split gives
        // two messages, of ten and two notes.
        QList<NotaTransportadora> notas;
        for (int i = 1; i <= 12; ++i)
            notas << NotaTransportadora{94001, 77, QString::number(i), QString::number(4700 + i), QDate(2026, 12, 18),
                                        QString::number(i), u"1"_qs, u"2"_qs};
        return mensagensTransportadora(notas);
    }
    static DadosEmailTransportadora dados(const MensagemTransportadora &)
    {
        // The message argument is ignored: both messages get the same template and the same two
        // addresses.
        DadosEmailTransportadora d;
        d.assunto = u"Romaneio <sequencial_romaneio>"_qs;
        d.mensagem = u"<lista_dados_notas>"_qs;
        d.remetente = u"faturamento@empresa.com.br"_qs;
        d.destinos = {u"a@transp.com.br"_qs, u"b@transp.com.br"_qs};
        return d;
    }
};

} // namespace

TEST_F(FilaTransportadoraTeste, TudoOuNada)
{
    ASSERT_TRUE(enfileirarMensagensTransportadora(dozeNotas(), dados, u"4711"_qs, 1));
    // Two messages for two addresses make 4 rows with 2 distinct texts. A max(enviado) of 0 shows
    // that no row is marked as sent.
    EXPECT_EQ(valor(u"SELECT count(*) || '|' || count(DISTINCT mensagem) || '|' || min(assunto) || '|' || max(enviado)"
                    " FROM kavro.notificacao WHERE chave = '4711'"_qs),
              u"4|2|Romaneio 94001|0"_qs);
    // Only the first message ends in CONTINUE..., and it is queued once per address, hence 2.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.notificacao WHERE chave = '4711' AND mensagem LIKE '%CONTINUE...'"_qs),
              u"2"_qs);
    EXPECT_TRUE(mensagens.isEmpty());

    // The second message's sender does not fit its column: the first is not queued either.
    int chamada = 0;
    // The counter is captured by reference, so the second call alone returns a sender of 300
    // characters.
    const auto umaRuim = [&](const MensagemTransportadora &m) {
        DadosEmailTransportadora d = dados(m);
        if (++chamada == 2)
            d.remetente = QString(300, u'x');
        return d;
    };
    EXPECT_FALSE(enfileirarMensagensTransportadora(dozeNotas(), umaRuim, u"4712"_qs, 1));
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.notificacao WHERE chave = '4712'"_qs), u"0"_qs);
    EXPECT_EQ(mensagens.size(), 1);
    // An empty list also returns false, since there is nothing to queue.
    EXPECT_FALSE(enfileirarMensagensTransportadora({}, dados, u"4713"_qs, 1));
}
