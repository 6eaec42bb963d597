// The read-only tabs "Conversão" and "Títulos de Adiantamento" of the payable
// detail window.

#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "payables/tests/DetalheTituloPagarTeste.h"

#include "testsupport/TestDatabase.h"

namespace {

using VinculosTituloPagarTest = TituloPagarDetalheTest;

// Turns each row into "CHAVE VALOR" text, so a whole grid can be compared with one string list.
// QString::number uses its default six significant digits: 3600 gives "3600", but 1234567 would
// give "1.23457e+06", so test amounts have to stay short.
QStringList chaves(Query &q)
{
    QStringList out;
    // The loop runs to the end of the query and leaves the cursor there; a caller that needs a
    // current row afterwards has to call First() again.
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName("CHAVE").AsString() + " " + QString::number(q.FieldByName("VALOR").AsFloat());
    return out;
}

// A title that is destination of one conversion and origin of another shows
// the conversion of its first item row; the title itself in navy.
TEST_F(VinculosTituloPagarTest, ConversionOfTheFirstItemRow)
{
    // Title 5934 becomes the origin of conversion 9402, while the link from 5907 to 5934 must
    // already be in the test database. The new conversion gets its own date, 15/12/2026, so that
    // showing it instead of the existing one would be noticed in the header.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.conversao_titulo_pagar (id_conversao_pagar, codigo_empresa, data) VALUES (9402, 1, DATE '2026-12-15');
        INSERT INTO kavro_fin.item_conversao_pagar (id_item_conversao_pagar, id_conversao_pagar, sequencial_titulo_origem,
            sequencial_titulo_destino, valor) VALUES (9403, 9402, 5934, NULL, 3600), (9404, 9402, NULL, 5920, NULL))");
    QStringList origem, destino, cabecalho;
    bool visivel = false, navy = false;
    // The lambda works on the open detail window and only copies what it sees into locals; the
    // checks wait until the window is closed and the rows are deleted.
    edita(5934, [&] {
        origem = chaves(*detalhe()->Q_ConversaoOrigem);
        destino = chaves(*detalhe()->Q_ConversaoDestino);
        // chaves() left this query past its last row, so it goes back to the first before the
        // captions and the cell colour are read.
        detalhe()->Q_ConversaoDestino->First();
        cabecalho = {detalhe()->lbConversao->Caption(), detalhe()->lbDataConversao->Caption(), detalhe()->lbValorConversao->Caption()};
        // isTabVisible() takes an index, not a page, hence the indexOf() lookup; a page that is
        // not in the tab widget gives -1, which counts as not visible.
        visivel = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->tbs_Conversao));
        navy = detalhe()->dbg_Destino->OnCellColors(0, nullptr, false).Text == QColor(Qt::darkBlue);
        detalhe()->Cancela();
    });
    // The items go before the conversion they refer to. Cleaning up ahead of the checks means that
    // a check which returned early could not leave these rows to other tests.
    testsupport::execAdmin("DELETE FROM kavro_fin.item_conversao_pagar WHERE id_item_conversao_pagar IN (9403, 9404);"
                           "DELETE FROM kavro_fin.conversao_titulo_pagar WHERE id_conversao_pagar = 9402");
    EXPECT_TRUE(visivel);
    EXPECT_EQ(origem, QStringList{"5907 3600"});
    EXPECT_EQ(destino, QStringList{"5934 3600"});
    // 11/12/2026 is the date of the conversion that produced 5934, not the 15/12/2026 of the one
    // inserted above. The captions use day/month/year, a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(cabecalho, (QStringList{"1", "11/12/2026", "3.600,00"}));
    EXPECT_TRUE(navy);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The advances that paid a title, with their total; a title paid by none
// hides both tabs.
TEST_F(VinculosTituloPagarTest, AdvancesUsedToPayTheTitle)
{
    // Both rows pay title 5909, with 100 from advance 5905 and 50.5 from advance 5906, so the
    // total caption must read 150,50. The half unit also shows that decimals survive.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,
            sequencial_titulo_adiantamento, valor_pago) VALUES (9405, 5909, 5905, 100), (9406, 5909, 5906, 50.5))");
    QStringList adiantamentos;
    QString total;
    bool visivel = false;
    edita(5909, [&] {
        Query &q = *detalhe()->Q_TitulosAdiantamento;
        for (q.First(); !q.Eof(); q.Next())
            adiantamentos << q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() + " " + QString::number(q.FieldByName("VALOR_PAGO").AsFloat());
        total = detalhe()->lbTotalPago->Caption();
        visivel = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->tabTitulosAdiantamento));
        detalhe()->Cancela();
    });
    EXPECT_TRUE(visivel);
    EXPECT_EQ(adiantamentos, (QStringList{"5905 100", "5906 50.5"}));
    EXPECT_EQ(total, "150,50");

    // The advance 5905 lists the title it settled.
    QStringList baixas;
    // The data is now read from the other end of the same link. Wherever this file opens the
    // detail window again within a test, novaLista() is called between the two openings.
    novaLista();
    edita(5905, [&] {
        Query &q = *detalhe()->Q_TipoBaixa;
        for (q.First(); !q.Eof(); q.Next())
            baixas << q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() + " " + q.FieldByName("NUMERO_TITULO").AsString() + " " +
                          QString::number(q.FieldByName("VALOR_PAGO").AsFloat());
        detalhe()->Cancela();
    });
    testsupport::execAdmin("DELETE FROM kavro_fin.pagamento_tit_com_adiantamento WHERE id_pagamento_tit_com_adiantamento IN (9405, 9406)");
    // Payment 9405 seen from the advance: it shows the title that was paid, its number and the 100
    // used. Payment 9406 belongs to advance 5906 and must not appear.
    EXPECT_EQ(baixas, QStringList{"5909 NF-1990/1 100"});

    // These start as true, the opposite of the expected result, so the checks fail if the lambda
    // never runs.
    bool conversao = true, adiantamento = true;
    // With its two payments deleted, 5909 has neither a conversion nor an advance, so this opening
    // covers the case where both tabs are hidden.
    novaLista();
    edita(5909, [&] {
        conversao = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->tbs_Conversao));
        adiantamento = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->tabTitulosAdiantamento));
        detalhe()->Cancela();
    });
    EXPECT_FALSE(conversao);
    EXPECT_FALSE(adiantamento);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "&Vencimentos" (through the invoice grid's pop-up) of a title linked to an
// invoice by a due-date row: the invoice's payables, the one naming it and the
// one linked by that row.
TEST_F(VinculosTituloPagarTest, DueDatesOfTheInvoice)
{
    testsupport::execAdmin("INSERT INTO kavro_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)"
                           " VALUES (9402, 5909, 100)");
    QStringList linhas;
    QString legenda;
    // The first lambda clicks the menu item and then cancels the detail window; the second
    // receives the form that the click opens, reads it and answers with a modal result.
    edita(5909, [&] { detalhe()->Vencimentos1->Click(); detalhe()->Cancela(); },
          [&](Form *w) {
              auto *v = qobject_cast<TF_Titulo_Pagar_Vencimentos_Notas_Entrada *>(w);
              // Any other form is simply cancelled. The caption then stays empty and the check on
              // it reports the failure.
              if (!v)
                  return ModalResult::Cancel;
              legenda = v->Caption();
              Query &q = *v->Q_VencimentosNotaEntrada;
              for (q.First(); !q.Eof(); q.Next())
                  linhas << q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() + " " + q.FieldByName("ORIGEM").AsString();
              return ModalResult::Cancel;
          });
    // Both keys are in the condition, so other due-date rows of invoice 9402 are left alone.
    testsupport::execAdmin("DELETE FROM kavro_mat.vencimentos_nota WHERE sequencial_nota_entrada = 9402 AND sequencial_titulo_pagar = 5909");
    EXPECT_EQ(legenda, "Vencimentos da Nota de Entrada");
    // The two rows are 5928, which names invoice 9402, and 5909, linked by the inserted row. Only
    // the count and the presence of 5928 are checked, so the order of the rows is free.
    EXPECT_EQ(linhas.size(), 2) << linhas.join(',').toStdString();
    EXPECT_TRUE(linhas.contains("5928 Notas de Entradas")) << linhas.join(',').toStdString();
    // The form's global pointer must be null again once the window has closed.
    EXPECT_EQ(F_Titulo_Pagar_Vencimentos_Notas_Entrada, nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The invoice tab lists the invoice a title names, the invoices whose due-date
// rows point to it (with what advances paid of them), and every invoice of
// the livestock settlement it pays, which then hides the other two.
TEST_F(VinculosTituloPagarTest, InvoicesOfTheTitleFromEachSource)
{
    // Each source gets its own title: 5905 reaches invoice 9401 by a due-date row and 5909 reaches
    // both invoices through settlement 9421. Title 5928 already names 9402, and 5906 has no
    // invoice. The row of 5903 on 9401 supplies the 150 paid by an advance.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)
            VALUES (9401, 5905, 200), (9401, 5903, 150);
        INSERT INTO kavro_pec.acerto (id_acerto, id_ordem_compra_gado, data, valor_adiantamento) VALUES (9421, 77, DATE '2026-12-10', 500);
        INSERT INTO kavro_pec.acerto_nota_fiscal (id_acerto, sequencial_nota_entrada) VALUES (9421, 9401), (9421, 9402);
        INSERT INTO kavro_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar) VALUES (9421, 5909))");
    // Opens one title and returns its invoice rows together with the enabled state of the
    // attachments button. Fields are joined with '|' so that an empty one still shows, as in
    // "9401||200|150|", where category and purchase order are blank.
    const auto notas = [this](double titulo) {
        QStringList linhas;
        bool anexos = false;
        edita(titulo, [&] {
            Query &q = *detalhe()->Q_NotaEntrada;
            for (q.First(); !q.Eof(); q.Next())
                linhas << QStringList{q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsString(), q.FieldByName("DESC_CATEGORIA").AsString(),
                                      QString::number(q.FieldByName("VALOR_PAGO").AsFloat()),
                                      QString::number(q.FieldByName("ADIANTAMENTO").AsFloat()),
                                      q.FieldByName("ORDEM_COMPRA").AsString()}
                              .join('|');
            // The loop ended past the last row, so the query returns to the first before the
            // button state is read.
            q.First();
            anexos = detalhe()->B_AnexosNotaEntrada->isEnabled();
            detalhe()->Cancela();
        });
        // Called after each opening, so the next call of this lambda can open another title.
        novaLista();
        return std::make_pair(linhas, anexos);
    };
    const auto nomeada = notas(5928);
    const auto vencimentos = notas(5905);
    const auto acerto = notas(5909);
    const auto nenhuma = notas(5906);
    testsupport::execAdmin("DELETE FROM kavro_mat.vencimentos_nota WHERE sequencial_nota_entrada = 9401;"
                           "DELETE FROM kavro_pec.acerto WHERE id_acerto = 9421");
    // The two purchase orders of the invoice arrive in a single field, separated by a comma.
    EXPECT_EQ(nomeada.first, QStringList{"9402|10 - Compra para Comercialização|3140|0|3301, 3302"});
    EXPECT_TRUE(nomeada.second);
    // 200 is the amount on the title's own due-date row, and 150 is what advance 5903 paid of the
    // same invoice.
    EXPECT_EQ(vencimentos.first, QStringList{"9401||200|150|"});
    // For a settlement, the advance column repeats its valor_adiantamento of 500 on each invoice,
    // and the order column joins the cattle order 77 with the settlement date.
    EXPECT_EQ(acerto.first, (QStringList{"9401||0|500|77 - 10/12/2026", "9402|10 - Compra para Comercialização|3140|500|77 - 10/12/2026"}));
    EXPECT_TRUE(nenhuma.first.isEmpty());
    // With no invoice row there is nothing to attach files to, so the button has to be disabled.
    EXPECT_FALSE(nenhuma.second);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The invoice tab of an advance is "Compensação": the invoice group on top,
// the titles settled with it below and its totals at the bottom; any other
// title's tab is "Nota Entrada" with the invoice group alone.
TEST_F(VinculosTituloPagarTest, AdvanceTabLayout)
{
    struct Leiaute {
        QString legenda;
        bool totais = false, baixas = false;
        int alturaNotas = 0;
    };
    // Opens a title and returns a copy of the tab's layout, since the window is already cancelled
    // when the values are compared.
    const auto le = [this](double chave) {
        Leiaute l;
        novaLista();
        edita(chave, [&] {
            TF_Titulo_Pagar_Detalhe &d = *detalhe();
            l.legenda = d.PageControl1->tabText(d.PageControl1->indexOf(d.TabSheet6));
            // isVisibleTo() tells whether the panel would show if its tab were shown. Plain
            // isVisible() would be false whenever another tab is the current one.
            l.totais = d.p_Total->isVisibleTo(d.TabSheet6);
            l.baixas = d.gbTipoBaixa->isVisibleTo(d.TabSheet6);
            // The maximum height is read rather than the actual one, so the result does not depend
            // on the size of the window: an advance limits the group to 132 to leave room below,
            // other titles have a larger limit.
            l.alturaNotas = d.gbNotaEntrada->maximumHeight();
            d.Cancela();
        });
        return l;
    };
    const Leiaute adiantamento = le(5903);
    const Leiaute nota = le(5909);
    EXPECT_EQ(adiantamento.legenda, QString::fromUtf8("Compensação"));
    EXPECT_TRUE(adiantamento.totais);
    EXPECT_TRUE(adiantamento.baixas);
    EXPECT_EQ(adiantamento.alturaNotas, 132);
    EXPECT_EQ(nota.legenda, "Nota Entrada");
    EXPECT_FALSE(nota.totais);
    EXPECT_FALSE(nota.baixas);
    EXPECT_GT(nota.alturaNotas, 132);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The totals of the advance 5903 (700,00, apportioned to a commitment, 100,00
// of it used to settle title 5911) by what compensated or reimbursed it.
TEST_F(VinculosTituloPagarTest, AdvanceCompensationTotals)
{
    // These fragments end in a semicolon so that several can be joined into one script. This one
    // has 5903 pay 150 of invoice 9401.
    const char *vencimento = "INSERT INTO kavro_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)"
                             " VALUES (9401, 5903, 150);";
    const char *semVencimento = "DELETE FROM kavro_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 5903;";
    // The values are given by position, without column names, so this statement depends on the
    // column order of the table.
    const char *adiantamento = "INSERT INTO kavro_fin.adiantamento_fornecedor VALUES (9432, 700, DATE '2026-12-05', 5903);";
    // The trip and reimbursement rows refer to advance 9432, so they are deleted before it. A case
    // that added only some of these rows can still use the whole script, because a DELETE that
    // matches nothing does no harm.
    const char *semAdiantamento = "DELETE FROM kavro_ven.adiantamento_viagem WHERE id_adiantamento_viagem = 9437;"
                                  "DELETE FROM kavro_fin.adiantamento_resarcimento WHERE id_adiantamento_resarcimento = 9433;"
                                  "DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 9434;"
                                  "DELETE FROM kavro_fin.adiantamento_fornecedor WHERE id_adiantamento_fornecedor = 9432;";
    // In each case the balance is the title less what was compensated and reimbursed: 700 - (100 +
    // 150) - 200 = 250 for the partly reimbursed one. A balance may go negative: the occurrence
    // and the named invoice both reach 800 compensated, hence -100,00. For a trip advance, or
    // without a commitment, the 150 of the invoice is not counted and only the 100 remains.
    const struct {
        const char *nome;
        // desfaz must restore exactly what preparo changed, since the cases run in order on the
        // same advance. The bare advance works in reverse: it deletes payment 9431 first and
        // inserts it again, because later cases count on its 100. The std::string around the first
        // fragment is needed because two C strings cannot be added.
        std::string preparo, desfaz;
        QStringList totais; // "Valor Título", "Compensado", "Ressarcido", "Saldo"
    } casos[] = {
        {"used to settle another title", "", "", {"700,00", "100,00", "0,00", "600,00"}},
        {"bare advance", "DELETE FROM kavro_fin.pagamento_tit_com_adiantamento WHERE id_pagamento_tit_com_adiantamento = 9431;",
         "INSERT INTO kavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,"
         " sequencial_titulo_adiantamento, valor_pago) VALUES (9431, 5911, 5903, 100);",
         {"700,00", "0,00", "0,00", "700,00"}},
        {"partly compensated by an invoice and partly reimbursed",
         std::string(vencimento) + adiantamento +
             "INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,"
             " data_emissao, data_vencimento, valor, data_baixa) VALUES (9434, 1, 1, 'RES-5903', DATE '2026-12-06',"
             " DATE '2026-12-12', 200, DATE '2026-12-12');"
             "INSERT INTO kavro_fin.adiantamento_resarcimento VALUES (9433, 9432, 9434);",
         std::string(semVencimento) + semAdiantamento, {"700,00", "250,00", "200,00", "250,00"}},
        {"trip advance: only the settled titles", std::string(vencimento) + adiantamento +
             "INSERT INTO kavro_ven.adiantamento_viagem (id_adiantamento_viagem, id_adiantamento_fornecedor) VALUES (9437, 9432);",
         std::string(semVencimento) + semAdiantamento, {"700,00", "100,00", "0,00", "600,00"}},
        {"advance occurrence (recorded twice) compensates the rest once",
         std::string(vencimento) + "UPDATE kavro_fin.parametros SET ocorrencia_adiantamento = 6 WHERE codigo_empresa = 1;"
             "INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,"
             " complemento) VALUES (9435, 5903, 6, '.'), (9436, 5903, 6, '.');",
         std::string(semVencimento) + "UPDATE kavro_fin.parametros SET ocorrencia_adiantamento = NULL WHERE codigo_empresa = 1;"
             "DELETE FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia IN (9435, 9436);",
         {"700,00", "800,00", "0,00", "-100,00"}},
        {"one named invoice", "UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = 9402 WHERE sequencial_titulo_pagar = 5903;",
         "UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = NULL WHERE sequencial_titulo_pagar = 5903;",
         {"700,00", "800,00", "0,00", "-100,00"}},
        {"without a commitment in its apportionment", std::string(vencimento) +
             "UPDATE kavro_fin.custo_titulo_pagar SET codigo_empenho = 'sem-empenho' WHERE sequencial_custo_titulo_pagar = 59030;",
         std::string(semVencimento) +
             "UPDATE kavro_fin.custo_titulo_pagar SET codigo_empenho = '500' WHERE sequencial_custo_titulo_pagar = 59030;",
         {"700,00", "100,00", "0,00", "600,00"}},
    };
    for (const auto &c : casos) {
        // The first case leaves both scripts empty and measures the data as it stands.
        if (!c.preparo.empty())
            testsupport::execAdmin(c.preparo);
        QStringList totais;
        novaLista();
        edita(5903, [&] {
            TF_Titulo_Pagar_Detalhe &d = *detalhe();
            totais = {d.lbTotalAdiantamento->Caption(), d.lbTotalCompensado->Caption(), d.lbTotalRessarcido->Caption(),
                      d.lbSaldo->Caption()};
            d.Cancela();
        });
        // The data is restored before the comparison, so a case with wrong totals does not affect
        // the next one.
        if (!c.desfaz.empty())
            testsupport::execAdmin(c.desfaz);
        // The case name is printed on failure, and EXPECT_EQ lets the remaining cases run.
        EXPECT_EQ(totais, c.totais) << c.nome;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
