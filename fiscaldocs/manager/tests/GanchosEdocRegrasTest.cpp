/*
 * Checks the manager's pure decision functions through tables of cases: which shipping lists go to
 * monitoring or are cancelled there, which route a remittance type takes, and why a card
 * pre-authorisation is refused. Each table row holds a case name, the input and the expected
 * answer. The name is put in a SCOPED_TRACE so that a failure tells which row broke. No clock is
 * read: the moment compared against is part of the input.
 */
#include "fiscaldocs/manager/GanchosEdoc.h"

#include "platform/types/DateTime.h"

#include <gtest/gtest.h>

// The rules of the manager's hooks, without database.

using namespace ganchos;

TEST(FiltrosMonitoramento, QuemEEnviadoOuCancelado)
{
    // From the case names, the four values are monitoring switched on, notes still in G, notes
    // issued, and status. {1, 0, 2, "0"} separates the two senders: EnviaTrafegus takes status "0"
    // as well as "P", while EnviaMonitoramento refuses it.
    const struct {
        const char *caso;
        RomaneioMonitorado r;
        bool ravexEnvia, ravexCancela, trafegusEnvia;
    } casos[] = {
        {"nunca enviado, notas emitidas", {1, 0, 2, "P"}, true, false, true},
        {"uma nota ainda em G", {1, 1, 1, "P"}, false, false, false},
        {"monitoramento desligado", {0, 0, 2, "P"}, false, false, false},
        {"Trafegus status 0", {1, 0, 2, "0"}, false, false, true},
        {"Trafegus já inserido (1)", {1, 0, 2, "1"}, false, false, false},
        {"Trafegus efetivado (2)", {1, 0, 2, "2"}, false, false, false},
        {"Trafegus cancelado (3)", {1, 0, 2, "3"}, false, false, false},
        {"enviado, notas todas canceladas", {1, 0, 0, "A"}, false, true, false},
        {"enviado (M), notas canceladas", {1, 0, 0, "M"}, false, true, false},
        {"enviado, uma nota ainda emitida", {1, 0, 1, "A"}, false, false, false},
        {"enviado, nota em G", {1, 1, 0, "A"}, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(EnviaMonitoramento(c.r), c.ravexEnvia);
        EXPECT_EQ(CancelaMonitoramento(c.r), c.ravexCancela);
        EXPECT_EQ(EnviaTrafegus(c.r), c.trafegusEnvia);
    }
}

TEST(RotaBoletos, PeloTipoDeRemessa)
{
    EXPECT_EQ(RotaDoTipoRemessa(u"SM"_qs), RotaBoleto::Janela);
    // No remittance type counts as "SM", but an unknown one such as "XX" gets no route instead of
    // that default.
    EXPECT_EQ(RotaDoTipoRemessa(QString()), RotaBoleto::Janela);
    EXPECT_EQ(RotaDoTipoRemessa(u"PM"_qs), RotaBoleto::PlugBoleto);
    EXPECT_EQ(RotaDoTipoRemessa(u"PA"_qs), RotaBoleto::PlugBoleto);
    EXPECT_EQ(RotaDoTipoRemessa(u"XX"_qs), RotaBoleto::Nenhuma);
}

TEST(PreAutorizacaoCartao, RecusasDaNota)
{
    // DateTime counts in days, so one minute is 1/1440. A fixed moment lets the cases stand
    // exactly one minute on either side of the expiry.
    const double agora = DateTime::fromDateTime(2026, 12, 18, 10, 0, 0).value();
    const double umMinuto = 1.0 / (24 * 60);
    const struct {
        const char *caso;
        double vigencia;
        int status;
        double nota, preAutorizado;
        // An empty text means the note passes. The first case is paid and covered (50 of 100) yet
        // reports the expiry, so the date is judged before status and value. Equal values pass;
        // one centavo more is refused.
        QString recusa;
    } casos[] = {
        {"vencida há um minuto, mesmo paga", agora - umMinuto, 2, 50, 100,
         u"A Pré Autorização do Cartão de Crédito do Pedido 79503 expirou!"_qs},
        {"vigente, autorizada, 100,01 > 100,00", agora + umMinuto, 7, 100.01, 100.00,
         u"O Valor da Nota Fiscal (100,01) ultrapassa o valor Pré Autorizado no Cartão de Crédito (100,00)"_qs},
        {"valores iguais", agora + umMinuto, 7, 100.00, 100.00, QString()},
        {"paga, milhar", agora + 1, 2, 1500.5, 1200, u"O Valor da Nota Fiscal (1.500,50) ultrapassa o valor Pré Autorizado "
                                                     "no Cartão de Crédito (1.200,00)"_qs},
        {"chargeback", agora + 1, 9, 10, 100,
         u"A Pré Autorização do Cartão de Crédito do Pedido 79503 está com status (Chargeback)"_qs},
        {"pendente", agora + 1, 1, 10, 100,
         u"A Pré Autorização do Cartão de Crédito do Pedido 79503 está com status (Pendente)"_qs},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PreAutorizacaoCartao p;
        p.sequencialPedido = 79503;
        p.agora = agora;
        p.vigencia = c.vigencia;
        p.status = c.status;
        p.descricaoStatus = DescricaoStatusCartao(c.status);
        p.valorNota = c.nota;
        p.valorPreAutorizado = c.preAutorizado;
        EXPECT_EQ(RecusaPreAutorizacao(p), c.recusa);
    }
}
