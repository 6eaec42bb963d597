// The request history: the search by period and request range, its refusals,
// and the report read back from its PDF, opened from the parameters window
// and from the purchase-order approval.

#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"
#include "purchases/orders/U_Historico_Consumo_Compras.h"

#include "platform/report/ReportPreview.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs pdftotext with "-" as the output name, so the text comes back on standard output, and waits
// up to 30 seconds for it. The -layout switch pads columns with spaces, which is why the tests
// call simplified() before searching for phrases.
QString TextoDoPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets its own form F, created without an owner and therefore freed by hand. The tests
// put a function in janela to answer the windows a click opens, and read the messages gathered in
// erros.
class HistoricoConsumoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        testsupport::DataBaseTest::SetUp();
        // Requests whose numbers written after the year would compare wrongly as one number.
        testsupport::execAdmin(R"(
            INSERT INTO kavro_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, codigo_material,
                data, quantidade) VALUES
                (2007, 1, 1, 75002, '2007-03-01', 1), (2007, 5, 1, 75002, '2007-03-02', 1),
                (2007, 10, 1, 75002, '2007-03-03', 1), (2007, 20, 1, 75002, '2007-03-04', 1),
                (2008, 1, 1, 75002, '2008-01-05', 1))");
        F = Form::CreateForm<TF_Historico_Consumo_Compras>(nullptr);
        F->Show();
    }
    void TearDown() override
    {
        // F is null when a test has already freed the form itself; the check keeps it from being
        // freed twice.
        if (F)
            F->Free();
        // Deletes by year, so every request of 2007 and 2008 goes, not just the five rows inserted
        // in SetUp.
        testsupport::execAdmin("DELETE FROM kavro_mat.solicitacao_compra WHERE ano_solicitacao IN (2007, 2008)");
        testsupport::DataBaseTest::TearDown();
    }

    // Only fills in the fields; the caller still has to click SpeedButton2 to search. Leaving out
    // the material clears Edit1, so a filter from an earlier call does not linger. Edit2 is not
    // touched here.
    void parametros(const QString &de, const QString &ate, int anoInicial, int numeroInicial, int anoFinal, int numeroFinal,
                    const QString &material = {})
    {
        F->DateEdit1->SetText(de);
        F->DateEdit2->SetText(ate);
        F->Edit_Ano_Sol_Inicial->SetText(QString::number(anoInicial));
        F->Edit_Numero_Sol_Inicial->SetText(QString::number(numeroInicial));
        F->Edit_Ano_Sol_Final->SetText(QString::number(anoFinal));
        F->Edit_Numero_Sol_Final->SetText(QString::number(numeroFinal));
        F->Edit1->SetText(material);
    }
    // Lists the rows in dataset order, so comparing the result checks the order as well as the
    // content. The walk leaves the dataset at its end.
    QStringList encontradas()
    {
        QStringList out;
        for (F->Q_Solicitacao->First(); !F->Q_Solicitacao->Eof(); F->Q_Solicitacao->Next())
            out << F->Q_Solicitacao->FieldByName("ANO_SOLICITACAO").AsString() + "/" +
                       F->Q_Solicitacao->FieldByName("NUMERO_SOLICITACAO").AsString();
        return out;
    }
    // The preview's report written as PDF and read back.
    std::function<ModalResult(Form *)> guardaPreview(QString &texto)
    {
        // The text is captured by reference, so the caller's string must outlive the click that
        // opens the preview. Any other window is just cancelled and leaves the string as it was.
        return [this, &texto](Form *w) {
            if (auto *p = qobject_cast<ReportPreview *>(w)) {
                const QString caminho = pasta.filePath(QStringLiteral("relatorio.pdf"));
                p->viewer()->report()->exportPdf(caminho);
                texto = TextoDoPdf(caminho);
            }
            return ModalResult::Cancel;
        };
    }

    QTemporaryDir pasta;
    TF_Historico_Consumo_Compras *F = nullptr;
};

TEST_F(HistoricoConsumoTest, RequestRangeComparesYearAndNumber)
{
    // Both ends of the range are included, as 2007/20 to 2007/20 shows. Joined into one number,
    // the second case would run from 200710 up to 20081 and find nothing, instead of its three
    // requests.
    const struct {
        int anoInicial, numeroInicial, anoFinal, numeroFinal;
        QStringList esperadas;
    } casos[] = {
        {2007, 1, 2007, 10, {"2007/1", "2007/5", "2007/10"}}, // not 2007/20, not 2008/1
        {2007, 10, 2008, 1, {"2007/10", "2007/20", "2008/1"}},
        {2007, 20, 2007, 20, {"2007/20"}},
        {2007, 21, 2007, 999999, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperadas.join(' ').toStdString());
        // The dates cover both years and the material is that of the inserted rows, so only the
        // request range decides what is left out.
        parametros("01/01/2007", "31/12/2008", c.anoInicial, c.numeroInicial, c.anoFinal, c.numeroFinal, "75002");
        F->SpeedButton2->Click();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(encontradas(), c.esperadas);
    }
    // The last case found no request, and the button is still expected to be enabled.
    EXPECT_TRUE(F->Button1->Enabled());
    // Empty material and company: every material of every permitted company.
    parametros("01/11/2026", "30/11/2026", 2026, 0, 2026, 999999);
    // parametros leaves this field alone, so it has to be emptied here before the search.
    F->Edit2->SetText(QString());
    F->SpeedButton2->Click();
    EXPECT_EQ(encontradas(), QStringList({"2026/40", "2026/41", "2026/44", "2026/45"}));
}

TEST_F(HistoricoConsumoTest, RefusesMissingOrInvertedDatesAndAnEmptySelection)
{
    parametros(QString(), "31/12/2026", 2026, 0, 2026, 999999);
    F->SpeedButton2->Click();
    parametros("31/12/2026", "01/01/2026", 2026, 0, 2026, 999999);
    F->SpeedButton2->Click();
    EXPECT_EQ(erros, QStringList({"Data Inicial ou Data Final não pode ser nula !", "Data Inicial não pode ser maior que Data Final !"}));
    // Messages pile up from click to click: the check above relies on that to see both refusals in
    // order, and the later checks need a fresh list.
    erros.clear();
    parametros("01/01/2026", "31/12/2026", 2026, 0, 2026, 999999);
    // A valid search with Button1 left unclicked: requests may be found, but none is selected for
    // the report.
    F->SpeedButton2->Click();
    // Print cancelled in the print dialog: nothing printed, no selection asked for.
    QStringList janelas;
    janela = [&janelas](Form *w) {
        janelas << w->objectName();
        return ModalResult::Cancel;
    };
    F->B_Imprime->Click();
    EXPECT_EQ(janelas, QStringList{"F_Dialogo_Impressao"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Must be refused before a window opens, so janelas still holds just the print dialog from the
    // click before.
    F->B_Visualiza->Click();
    EXPECT_EQ(erros, QStringList{"É necessário selecionar as solicitações !"});
    EXPECT_EQ(janelas, QStringList{"F_Dialogo_Impressao"}) << "no preview without a selection";
}

TEST_F(HistoricoConsumoTest, ReportShowsConsumptionPurchasesAndPendingRequestsPerRequest)
{
    parametros("01/11/2026", "30/11/2026", 2026, 40, 2026, 41);
    F->SpeedButton2->Click();
    ASSERT_EQ(encontradas(), QStringList({"2026/40", "2026/41"}));
    F->Button1->Click();
    // Each selection key is the year followed directly by the number: 2026 and 40 give "202640".
    EXPECT_EQ(F->Selecionadas(), QStringList({"202640", "202641"}));
    QString texto;
    // Has to be in place before B_Visualiza is clicked, because the preview opens and is answered
    // during that click.
    janela = guardaPreview(texto);
    F->B_Visualiza->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const QString simples = texto.simplified();
    // Corn (2026/40): the newest six of nine months, their average, stock.
    const qsizetype milho = simples.indexOf("Solicitação: 2026/40");
    const qsizetype soja = simples.indexOf("Solicitação: 2026/41");
    ASSERT_GE(milho, 0) << texto.toStdString();
    ASSERT_GT(soja, milho) << texto.toStdString();
    // The two positions are asserted first, since this length is only meaningful when the corn
    // block comes before the soy block. Splitting the text keeps a phrase of one request from
    // satisfying a check on the other.
    const QString blocoMilho = simples.mid(milho, soja - milho);
    const QString blocoSoja = simples.mid(soja);
    // The average is that of the six months listed: 6 + 8 + 12 + 10 + 20 + 18 = 74, and 74 / 6
    // gives 12,33.
    for (const char *esperado : {"Solicitante: JOANA RIBEIRO DA SILVA", "Material: 75001 MILHO EM GRÃO", "Grupo: MILHO",
                                 "Família: GRÃOS", "Quantidade: 10,00 TN", "Observação: Ração do confinamento",
                                 "Empresa: (01) Valtrino Alimentos São Paulo Ltda", "Consumo nos últimos 6 meses",
                                 "NOV/2026: 6,00 - OUT/2026: 8,00 - SET/2026: 12,00 - AGO/2026: 10,00 - JUL/2026: 20,00 - "
                                 "JUN/2026: 18,00 -",
                                 "Média de Consumo: 12,33", "Est. Mínimo: 40,00", "Lead Time: 7", "3 Últimas Compras",
                                 "Distribuidora Aurora Ltda", "Ordem Compra: 2026/3301", "Contato: Marta Lopes",
                                 "Ordem Compra: 2026/3291", "Ordem Compra: 2026/3290", "4 Últimas Solicitações",
                                 "04/12/2026 8,00 PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2026/46",
                                 "01/12/2026 10,00 ORDEM_COMPRA NÃO ENTREGUE, Nº:2026/3303"})
        EXPECT_TRUE(blocoMilho.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(blocoMilho.contains("MAY/2026")) << "six months only";
    // Soy (2026/41): three months found, their average over three.
    for (const char *esperado : {"NOV/2026: 60,00 - OUT/2026: 45,00 - SET/2026: 30,00 -", "Média de Consumo: 45,00",
                                 "Ordem Compra: 2026/3301"})
        EXPECT_TRUE(blocoSoja.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Order 2026/3291 was required in the corn block, while 2026/3301 is expected in both.
    EXPECT_FALSE(blocoSoja.contains("2026/3291")) << "the lists follow the request's material";
}

TEST_F(HistoricoConsumoTest, TheApprovalOpensThePreviewOfTheCurrentItemsRequest)
{
    // The approval has to open the preview without the fixture's form; clearing the pointer tells
    // TearDown that nothing is left to free.
    F->Free();
    F = nullptr;
    auto *aprovacao = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Novo>(nullptr);
    aprovacao->Show();
    // The click below works on the current row, so the test stops here if order 3303 is not found.
    // That order is expected to lead to request 2026/44.
    ASSERT_TRUE(aprovacao->Q_Ordem_Compra->Locate("NUMERO_ORDEM_COMPRA", Variant(3303)));
    QString texto;
    janela = guardaPreview(texto);
    aprovacao->SpeedButton1->Click();
    // Freed ahead of the closing checks, because a failed ASSERT leaves the test at once. The
    // report text was already stored during the click.
    aprovacao->Free();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(texto.simplified().contains("Solicitação: 2026/44")) << texto.toStdString();
    EXPECT_TRUE(texto.simplified().contains("Solicitante: Ana")) << texto.toStdString();
}

} // namespace
