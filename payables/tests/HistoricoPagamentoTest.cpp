// The payment history of a payable: the rows of every source, the reversal
// as two rows (the reversing one in red), the liquidated sum and the printed
// history.

#include "payables/tests/DetalheTituloPagarTeste.h"

#include "testsupport/TestDatabase.h"

#include <QLayout>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks what the payment history tabs of the detail window show for a title settled in several
// ways. SetUp adds to title 5909 bank, invoice, return-note and awaiting settlements plus a
// reversal, and TearDown takes the same rows out by key. The tests open the title with edita(),
// walk the window's own queries and captions while it is shown, and compare the copies afterwards.
// Totals are read from the window, never summed by the test, and the printed history is exported
// to PDF and read back as text.
QString S(const char *t) { return QString::fromUtf8(t); }

class HistoricoPagamentoTest : public TituloPagarDetalheTest
{
protected:
    // Title 5909 (paid 640 on 09/12 by movement 1) gets one settlement of each
    // other kind and a reversal.
    void SetUp() override
    {
        TituloPagarDetalheTest::SetUp();
        // Three cases need care. Movement 88105 has no payment row of its own, so the reversal
        // 88107 with its detail 88108 has to supply both the original and the reversing row.
        // Invoice payment 88103 is tied to return note 4512 and must show that note instead of
        // NF-78. Row 88109, in situation 'A', must stay out of the history; its 999 would stand
        // out in any total.
        testsupport::execAdmin(R"(
            INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
                documento, data, valor, codigo_especie_movimento, codigo_historico, usuario_criacao, data_criacao) VALUES
                (88105, 1, 1, 'TED-88105', DATE '2026-12-05', 80, 'DB', 13, 'BRUNO', TIMESTAMP '2026-12-05 09:00:00'),
                (88106, 1, 1, 'EST-88106', DATE '2026-12-12', 80, 'CR', 10, 'CARLA', TIMESTAMP '2026-12-12 11:00:00');
            INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
                sequencial_movimento_bancario, data_pagamento, codigo_tipo_baixa, usuario, data_criacao, valor_pago,
                valor_bruto, acrescimo1, desconto1, valor_liquido, codigo_indice) VALUES
                (88101, 5909, 1, DATE '2026-12-10', 'BX', 'ANA', TIMESTAMP '2026-12-10 10:00:00', 303, 300, 5, 2, 303, 1);
            INSERT INTO kavro_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, codigo_tipo_baixa,
                usuario, data_criacao, codigo_especie, numero_titulo, valor_bruto, valor_liquido) VALUES
                (88102, 5909, DATE '2026-12-11', 'FT', 'ANA', TIMESTAMP '2026-12-11 08:00:00', 'DM', 'NF-77', 100, 100),
                (88103, 5909, DATE '2026-12-11', 'FT', 'ANA', TIMESTAMP '2026-12-11 08:30:00', 'DM', 'NF-78', 60, 60);
            INSERT INTO kavro_mat.nota_devolucao (sequencial_nota_devolucao, sequencial_nota_saida, numero_nota)
                VALUES (88100, 1, 4512);
            INSERT INTO kavro_mat.nota_devolucao_abatimento (id_nota_devolucao_abatimento, sequencial_nota_devolucao,
                id_pagamento_fatura) VALUES (88100, 88100, 88103);
            INSERT INTO kavro_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao, data,
                codigo_tipo_baixa, usuario, data_criacao, codigo_especie, numero_titulo, valor_bruto, valor_liquido) VALUES
                (88104, 5909, 'P', DATE '2026-12-11', 'FT', 'ANA', TIMESTAMP '2026-12-11 09:00:00', 'DM', 'NF-79', 50, 50),
                (88109, 5909, 'A', DATE '2026-12-11', 'FT', 'ANA', TIMESTAMP '2026-12-11 09:30:00', 'DM', 'NF-80', 999, 999);
            INSERT INTO kavro_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, id_movimento_gerado, data,
                usuario, data_criacao) VALUES (88107, 88105, 88106, DATE '2026-12-12', 'CARLA', TIMESTAMP '2026-12-12 11:05:00');
            INSERT INTO kavro_fin.estorno_pagamento_titulo (id_estorno_pagamento_titulo, id_estorno_pagamento,
                sequencial_titulo_pagar, codigo_tipo_baixa, valor_bruto, valor_liquido) VALUES (88108, 88107, 5909, 'BX', 80, 80);)");
    }
    void TearDown() override
    {
        // The reversal names both movements and the abatement names both the return note and
        // payment 88103, so these go before the rows they point to.
        testsupport::execAdmin(R"(
            DELETE FROM kavro_fin.estorno_pagamento WHERE id_estorno_pagamento = 88107;
            DELETE FROM kavro_ger.pagamento_fatura_wf WHERE id_pagamento_fatura_wf IN (88104, 88109);
            DELETE FROM kavro_mat.nota_devolucao_abatimento WHERE id_nota_devolucao_abatimento = 88100;
            DELETE FROM kavro_mat.nota_devolucao WHERE sequencial_nota_devolucao = 88100;
            DELETE FROM kavro_fin.pagamento_fatura WHERE id_pagamento_fatura IN (88102, 88103);
            DELETE FROM kavro_fin.pagamento_titulo WHERE sequencial_pagamento_titulo = 88101;
            DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (88105, 88106);)");
        TituloPagarDetalheTest::TearDown();
    }

    static QString textoPdf(const QString &caminho)
    {
        // Runs the external pdftotext, whose final "-" sends the text to standard output; -layout
        // keeps the words of a printed line together. If the program cannot be started the text is
        // empty and the caller's checks on it fail.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(HistoricoPagamentoTest, EverySourceOneRowAndTheReversalAsTwo)
{
    QStringList linhas, cores, previas;
    // The start value -1 lies below what the check accepts, so a callback that never ran cannot
    // pass for an open amount of zero.
    double liquidado = 0, aberto = -1, semModalidade = 0;
    bool imprime = false;
    QString pdf;
    QTemporaryDir pasta;
    edita(5909, [&] {
        Query &b = *detalhe()->Q_Baixa;
        imprime = detalhe()->b_imprimir->isEnabled();
        int linha = 0;
        // The row counter advances together with the cursor, because the colour handler is asked
        // by row number while the query stands on that same row.
        for (b.First(); !b.Eof(); b.Next(), ++linha) {
            // An empty field still takes its place in the join, which is why a row without a user
            // has two spaces after its date.
            linhas << QStringList{b.FieldByName("ESTORNO").AsString(), b.FieldByName("SITUACAO").AsString(),
                                  b.FieldByName("DATA").AsDateTime().toQDate().toString("dd/MM"), b.FieldByName("USUARIO").AsString(),
                                  b.FieldByName("DOCUMENTO").AsString(), b.FieldByName("VALOR_LIQUIDO").AsString()}
                          .join(' ');
            // The grid's own handler is called directly, so the colour is known without painting
            // or reading pixels.
            const CellColors c = detalhe()->DBGridBaixa->OnCellColors(linha, nullptr, false);
            cores << (c.Text == QColor(Qt::red) ? "vermelho" : "preto");
        }
        // Both totals are fields of the history query itself, so they can be read once the walk
        // has ended.
        liquidado = b.FieldByName("VALOR_LIQUIDADO").AsFloat();
        aberto = b.FieldByName("VALOR_ABERTO").AsFloat();
        auto relatorio = detalhe()->CriaRelatorioHistorico();
        relatorio->exportPdf(pasta.filePath("historico.pdf"));
        pdf = textoPdf(pasta.filePath("historico.pdf"));
        // This sum takes gross amounts and counts the settlement awaiting approval: 300 instead of
        // 303 for payment 88101, plus the 50 of NF-79. It comes to 1150, against 1103 liquidated.
        semModalidade = detalhe()->TotalPagoSemModalidade();
        detalhe()->MenuItem6->Click(); // "Imprime": the preview
        detalhe()->Cancela();
    }, [&](Form *w) {
        // Recording the class name of each window opened shows both that the preview came up and
        // that nothing else did.
        previas << w->metaObject()->className();
        return ModalResult::Cancel;
    });
    EXPECT_EQ(previas, QStringList{"TF_Preview"});
    // Rows run by date, and the three of 11/12 follow their creation times, 08:00, 08:30 and
    // 09:00. The rows of 09/12 and 10/12 share document 000184 because both were paid by movement
    // 1.
    EXPECT_EQ(linhas, (QStringList{
                          "0 Aprovado 05/12 BRUNO (DB) TED-88105 80",
                          "0 Aprovado 09/12  (DB) 000184 640",
                          "0 Aprovado 10/12 ANA (DB) 000184 303",
                          "0 Aprovado 11/12 ANA (DM) NF-77 100",
                          "0 Aprovado 11/12 ANA (DEV-NF: 4512) 60",
                          "0 Aguardando Aprovação 11/12 ANA (DM) NF-79 50",
                          "1 Aprovado 12/12 CARLA (CR) EST-88106 80",
                      }));
    // Red belongs to the reversing row alone; the payment it reversed, first in the list, stays
    // black.
    EXPECT_EQ(cores, (QStringList{"preto", "preto", "preto", "preto", "preto", "preto", "vermelho"}));
    // The reversal takes back what it reversed; the settlement awaiting approval is not counted.
    EXPECT_DOUBLE_EQ(liquidado, 640 + 303 + 100 + 60 + 80 - 80);
    EXPECT_GE(aberto, 0);
    EXPECT_TRUE(imprime);
    // The gross amounts outside modalities, as the history lists them,
    // reversing rows subtracted.
    EXPECT_DOUBLE_EQ(semModalidade, 80 + 640 + 300 + 100 + 60 + 50 - 80);
    for (const char *texto : {"Histórico Pagamento", "Empresa:", "Fornecedor:", "N° Título:", "Vencimento:", "Líquido",
                              "(DEV-NF: 4512)", "EST-88106", "Original", "Atualizado", "Liquidado", "Em Aberto", "Emissão :"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto << "\n" << pdf.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A title without any settlement cannot be printed.
TEST_F(HistoricoPagamentoTest, NoHistoryNothingToPrint)
{
    // Starts as true, so the check fails if the window was never read.
    bool imprime = true;
    edita(5905, [&] {
        imprime = detalhe()->b_imprimir->isEnabled();
        // A disabled button ignores a click, so the handler is called directly to reach its own
        // check for an empty history.
        detalhe()->b_imprimirClick(nullptr);
        detalhe()->Cancela();
    });
    EXPECT_FALSE(imprime);
    // The trailing space is part of the message and has to match.
    EXPECT_EQ(mensagens, QStringList{QString::fromUtf8("Não há Dados para Imprimir! ")});
}

// The summary under the history: the title's amounts and the liquidated sums
// in their columns; a foreign liquidated line shows (with its value) only
// when the configuration or the payments call for one, and the summary keeps
// room only for the lines shown. The cancelled settlements are listed on
// their tab, always shown; the cancelled electronic payments' tab shows only
// with rows.
TEST_F(HistoricoPagamentoTest, SummaryLinesAndCancellationTabs)
{
    // The flags start as the opposite of what the first reading expects, so a window that was
    // never shown cannot pass.
    struct Resumo {
        QStringList valores;
        bool linha1 = true, valor1 = true, emAberto = false, pagFor = true, baixas = false;
        int altura = 0;
        QString legenda1, aberto, cancelamentos;
    };
    // Everything is copied into a plain value while the window is up, which lets two readings be
    // compared after both windows are closed. Each call takes a new list, as every showing in the
    // same test should.
    const auto le = [this](double chave) {
        Resumo r;
        novaLista();
        edita(chave, [&] {
            TF_Titulo_Pagar_Detalhe &d = *detalhe();
            r.valores = {d.lbValorTitulo->Caption(), d.lbLiquidadoNacional->Caption(), d.lbCotacaoHoje->Caption()};
            // Visibility is asked relative to the panel, so it tells whether the line itself was
            // hidden, whatever tab is in front.
            r.linha1 = d.LbEstrangeira1->isVisibleTo(d.Panel3);
            r.valor1 = d.DBText27->isVisibleTo(d.Panel3);
            r.legenda1 = d.LbEstrangeira1->Caption();
            r.emAberto = d.Label42->isVisibleTo(d.Panel3) && d.DBText11->isVisibleTo(d.Panel3);
            r.aberto = d.DBText11->Caption();
            // Lines may just have been shown or hidden; activating the layout brings it up to date
            // before the height is read from the size hint.
            d.Panel3->layout()->activate();
            r.altura = d.Panel3->sizeHint().height();
            // The tab is asked, not its page: a page is also hidden whenever another tab is the
            // current one.
            r.pagFor = d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabSheet7));
            r.baixas = d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbHistoricoCancelamentoBaixa));
            // The rows are joined with no separator, so "CARLA 50" matches only when there is
            // exactly one.
            Query &c = *d.Q_HistoricoCancelamento;
            for (c.First(); !c.Eof(); c.Next())
                r.cancelamentos += c.FieldByName("USUARIO").AsString() + " " + QString::number(c.FieldByName("VALOR").AsFloat());
            d.Cancela();
        });
        return r;
    };
    const Resumo nacional = le(5909);
    // The same title is read twice and only this setting changes in between, so any difference in
    // the summary comes from it. It is cleared again before the checks, as this class's TearDown
    // leaves it alone.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET moeda_estrangeira1 = 3");
    const Resumo estrangeira = le(5909);
    testsupport::execAdmin("UPDATE kavro.config_kavro SET moeda_estrangeira1 = NULL");

    // 640 + 303 by bank, 100 + 60 by invoice; nothing open, so no quotation of the day.
    EXPECT_EQ(nacional.valores, (QStringList{"640,00", "1.103,00", "0,00"}));
    EXPECT_FALSE(nacional.linha1);
    EXPECT_FALSE(nacional.valor1);
    EXPECT_TRUE(nacional.emAberto);
    EXPECT_FALSE(nacional.aberto.isEmpty());
    EXPECT_TRUE(estrangeira.linha1);
    EXPECT_TRUE(estrangeira.valor1);
    EXPECT_EQ(estrangeira.legenda1, S("Liquidado (US$) "));
    // Only the order of the heights is checked, since the exact figures depend on font and style.
    EXPECT_GT(estrangeira.altura, nacional.altura);
    EXPECT_FALSE(nacional.pagFor);
    EXPECT_TRUE(nacional.baixas);
    EXPECT_EQ(nacional.cancelamentos, "CARLA 50");

    // A cancelled sending of title 5904's modality, its return as text.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
            codigo_banco_modalidade, modalidade_pagamento) VALUES (88110, 5904, 341, '03');
        INSERT INTO kavro_fin.historico_cancelamento_pagfor (id_historico_cancelamento_pagfor, sequencial_pagamento,
            id_titulo_pagar_modalidade, retorno, usuario_cancelamento, data_cancelamento) VALUES
            (88111, 1001, 88110, 'E', 'ANA', TIMESTAMP '2026-12-16 10:00:00'),
            (88112, 1002, 88110, 'R', 'BRUNO', TIMESTAMP '2026-12-17 10:00:00'))");
    QStringList pagFor;
    bool abaPagFor = false;
    novaLista();
    edita(5904, [&] {
        abaPagFor = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->TabSheet7));
        Query &p = *detalhe()->Q_HistoricoCancelamentoPagFor;
        // The return is stored as a letter and listed as a word: E as Enviado, R as Rejeitado.
        for (p.First(); !p.Eof(); p.Next())
            pagFor << QStringList{p.FieldByName("SEQUENCIAL_PAGAMENTO").AsString(), p.FieldByName("NUMERO_PAGAMENTO").AsString(),
                                  p.FieldByName("MODALIDADE_PAGAMENTO").AsString(), p.FieldByName("RETORNO").AsString(),
                                  p.FieldByName("USUARIO_CANCELAMENTO").AsString()}
                          .join(' ');
        detalhe()->Cancela();
    });
    // The history rows hold the modality's key, so they go first. TearDown does not know these
    // rows, and they must be gone before the test ends.
    testsupport::execAdmin("DELETE FROM kavro_fin.historico_cancelamento_pagfor WHERE id_titulo_pagar_modalidade = 88110;"
                           "DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 88110");
    EXPECT_TRUE(abaPagFor);
    // The later cancellation comes first: 1002 of 17/12, then 1001 of 16/12.
    EXPECT_EQ(pagFor, (QStringList{"1002 18 03 Rejeitado BRUNO", "1001 17 03 Enviado ANA"}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
