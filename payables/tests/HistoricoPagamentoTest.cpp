// The payment history of a payable: the rows of every source, the reversal
// as two rows (the reversing one in red), the liquidated sum and the printed
// history.

#include "payables/tests/DetalheTituloPagarTeste.h"

#include "testsupport/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

class HistoricoPagamentoTest : public TituloPagarDetalheTest
{
protected:
    // Title 5909 (paid 640 on 09/12 by movement 1) gets one settlement of each
    // other kind and a reversal.
    void SetUp() override
    {
        TituloPagarDetalheTest::SetUp();
        testsupport::execAdmin(R"(
            INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
                documento, data, valor, codigo_especie_movimento, usuario_criacao, data_criacao) VALUES
                (88105, 1, 1, 'TED-88105', DATE '2026-12-05', 80, 'DB', 'BRUNO', TIMESTAMP '2026-12-05 09:00:00'),
                (88106, 1, 1, 'EST-88106', DATE '2026-12-12', 80, 'CR', 'CARLA', TIMESTAMP '2026-12-12 11:00:00');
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
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(HistoricoPagamentoTest, EverySourceOneRowAndTheReversalAsTwo)
{
    QStringList linhas, cores, previas;
    double liquidado = 0, aberto = -1, semModalidade = 0;
    bool imprime = false;
    QString pdf;
    QTemporaryDir pasta;
    edita(5909, [&] {
        Query &b = *detalhe()->Q_Baixa;
        imprime = detalhe()->b_imprimir->isEnabled();
        int linha = 0;
        for (b.First(); !b.Eof(); b.Next(), ++linha) {
            linhas << QStringList{b.FieldByName("ESTORNO").AsString(), b.FieldByName("SITUACAO").AsString(),
                                  b.FieldByName("DATA").AsDateTime().toQDate().toString("dd/MM"), b.FieldByName("USUARIO").AsString(),
                                  b.FieldByName("DOCUMENTO").AsString(), b.FieldByName("VALOR_LIQUIDO").AsString()}
                          .join(' ');
            const CellColors c = detalhe()->DBGridBaixa->OnCellColors(linha, nullptr, false);
            cores << (c.Text == QColor(Qt::red) ? "vermelho" : "preto");
        }
        liquidado = b.FieldByName("VALOR_LIQUIDADO").AsFloat();
        aberto = b.FieldByName("VALOR_ABERTO").AsFloat();
        auto relatorio = detalhe()->CriaRelatorioHistorico();
        relatorio->exportPdf(pasta.filePath("historico.pdf"));
        pdf = textoPdf(pasta.filePath("historico.pdf"));
        semModalidade = detalhe()->TotalPagoSemModalidade();
        detalhe()->MenuItem6->Click(); // "Imprime": the preview
        detalhe()->Cancela();
    }, [&](Form *w) {
        previas << w->metaObject()->className();
        return ModalResult::Cancel;
    });
    EXPECT_EQ(previas, QStringList{"TF_Preview"});
    EXPECT_EQ(linhas, (QStringList{
                          "0 Aprovado 05/12 BRUNO (DB) TED-88105 80",
                          "0 Aprovado 09/12  (DB) 000184 640",
                          "0 Aprovado 10/12 ANA (DB) 000184 303",
                          "0 Aprovado 11/12 ANA (DM) NF-77 100",
                          "0 Aprovado 11/12 ANA (DEV-NF: 4512) 60",
                          "0 Aguardando Aprovação 11/12 ANA (DM) NF-79 50",
                          "1 Aprovado 12/12 CARLA (CR) EST-88106 80",
                      }));
    EXPECT_EQ(cores, (QStringList{"preto", "preto", "preto", "preto", "preto", "preto", "vermelho"}));
    // The reversal takes back what it reversed; the settlement awaiting approval is not counted.
    EXPECT_DOUBLE_EQ(liquidado, 640 + 303 + 100 + 60 + 80 - 80);
    EXPECT_GE(aberto, 0);
    EXPECT_TRUE(imprime);
    // The gross amounts outside modalities, as the history lists them,
    // reversing rows subtracted.
    EXPECT_DOUBLE_EQ(semModalidade, 80 + 640 + 300 + 100 + 60 + 50 - 80);
    for (const char *texto : {"Histórico Pagamento", "Empresa:", "Fornecedor:", "N° Título:", "Vencimento:", "Líquido",
                              "(DEV-NF: 4512)", "EST-88106", "Original", "Atualizado", "Liquidado", "Em Aberto", "Emissão"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto << "\n" << pdf.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A title without any settlement cannot be printed.
TEST_F(HistoricoPagamentoTest, NoHistoryNothingToPrint)
{
    bool imprime = true;
    edita(5905, [&] {
        imprime = detalhe()->b_imprimir->isEnabled();
        detalhe()->b_imprimirClick(nullptr);
        detalhe()->Cancela();
    });
    EXPECT_FALSE(imprime);
    EXPECT_EQ(mensagens, QStringList{QString::fromUtf8("Não há Dados para Imprimir! ")});
}

} // namespace
