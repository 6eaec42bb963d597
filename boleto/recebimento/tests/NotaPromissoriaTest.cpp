/*
 * Checks the printed promissory note from the outside: the report is exported to PDF, pdftotext
 * turns it back into text, and the tests look for whole lines in that text. The titles to print
 * reach the report's query through IN clause 0, which has to be filled before the query is opened.
 * The last test makes no PDF and measures the two lines of the amount in words against the labels
 * that print them. The pdftotext program must be on the path.
 */
#include "boleto/recebimento/U_RRelatorioNotaPromissoria.h"

#include "foundation/U_KAVRO.h"
#include "platform/report/ReportItems.h"
#include "testsupport/DataBaseTest.h"

#include <QDir>
#include <QProcess>

namespace {

class NotaPromissoriaTest : public testsupport::DataBaseTest
{
protected:
    // The text of the notes of these titles as pdftotext reads the PDF.
    QString textoDoPdf(const QList<Variant> &titulos, const QString &nome)
    {
        // The clause outlives a call, so it is emptied first; otherwise a second call with no
        // titles would print those of the first.
        ExcluiClausulaIn(0);
        for (const Variant &t : titulos)
            InsereClausulaIn(0, t);
        TF_RRelatorioNotaPromissoria nota;
        // Closed and opened again so that the query runs with the titles just put in the clause.
        nota.Q_Relatorio.Close();
        nota.Q_Relatorio.Open();
        QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
        const QString pdf = QStringLiteral(VALTRINO_TEST_OUT "/") + nome + QStringLiteral(".pdf");
        nota.exportPdf(pdf);
        paginas = nota.pageCount();
        QProcess p;
        // The -layout option keeps text printed side by side on one line, which the line checks
        // rely on; the final "-" sends the result to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // False when the program cannot start or takes over 30 seconds; the test is then marked
        // failed but goes on with whatever text was read.
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Pages of the last export, kept here because textoDoPdf already returns the text.
    int paginas = 0;
};

TEST_F(NotaPromissoriaTest, TheNoteWritesDateAndAmountInWordsOnTwoRuledLinesAndItsSettledTitles)
{
    // Title 68801: due 15 March 2024, R$ 1,000,000.00, two linked settlements.
    const QString texto = textoDoPdf({Variant(68801)}, QStringLiteral("nota-promissoria"));
    EXPECT_EQ(paginas, 1);
    const QStringList linhas = texto.split(u'\n');
    // Gives the first line holding the text, with runs of blanks reduced to one, so the expected
    // strings do not depend on the column spacing of pdftotext.
    const auto linhaCom = [&](const QString &parte) {
        for (const QString &l : linhas)
            if (l.contains(parte))
                return l.simplified();
        // A marker instead of an empty string, so a failed comparison names the text that was not
        // found.
        return QStringLiteral("<ausente: ") + parte + u'>';
    };
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTA PROMISSÓRIA"))) << texto.toStdString();
    EXPECT_TRUE(linhaCom(QStringLiteral("Vencimento")).contains(QStringLiteral("Vencimento 15 de Março de 2024")))
        << texto.toStdString();
    EXPECT_TRUE(linhaCom(QStringLiteral("Nº")).endsWith(QStringLiteral("R$1.000.000,00"))) << texto.toStdString();
    // The date in words, then " *" to the end of the ruled line.
    const QString data = linhaCom(QStringLiteral("Ao (s)"));
    EXPECT_TRUE(data.startsWith(
        QStringLiteral("Ao (s) quinze dia(s) do mês de Março do ano de dois mil e vinte e quatro * * *")))
        << data.toStdString();
    EXPECT_TRUE(data.endsWith(QStringLiteral("* *"))) << data.toStdString();
    const QString valor = linhaCom(QStringLiteral("a quantia de"));
    EXPECT_TRUE(valor.startsWith(QStringLiteral("ou à sua ordem, a quantia de um milhão de reais * * *")))
        << valor.toStdString();
    EXPECT_TRUE(linhaCom(QStringLiteral("pagável em")).endsWith(QStringLiteral("São Paulo/SP")));
    EXPECT_TRUE(linhaCom(QStringLiteral("Emitente:")).contains(QStringLiteral("Agropecuária Boa Vista Ltda")));
    EXPECT_TRUE(linhaCom(QStringLiteral("Emitente:")).endsWith(QStringLiteral("São Paulo/SP, 15/02/2024")));
    EXPECT_TRUE(linhaCom(QStringLiteral("CPF/CNPJ:")).contains(QStringLiteral("RG: 582.113.447.110")));
    EXPECT_TRUE(linhaCom(QStringLiteral("Endereço:"))
                    .contains(QStringLiteral("Avenida Brasil 1200 - Jardim América - Ribeirão Preto/SP")));
    // The settled titles, the label on the first line only.
    EXPECT_EQ(linhaCom(QStringLiteral("Número Título")), "Número Título Valor Título Valor Liquidado");
    EXPECT_EQ(linhaCom(QStringLiteral("8802-1")), "Nota Promissória referente ao(s) Título(s) : 8802-1 350,25 350,25");
    // The second settled title starts straight at its number, since the label is printed with the
    // first one only.
    EXPECT_EQ(linhaCom(QStringLiteral("8803-1")), "8803-1 149,75 149,75");
    EXPECT_EQ(texto.count(QStringLiteral("referente ao(s)")), 1);
}

TEST_F(NotaPromissoriaTest, ANoteWithoutSettlementsShowsTheHeaderAloneAndNoTitleGivesAnEmptyPage)
{
    const QString texto = textoDoPdf({Variant(68802)}, QStringLiteral("nota-promissoria-sem-baixas"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Número Título"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("referente ao(s)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ao (s) um dia(s) do mês de Janeiro do ano de dois mil e vinte e sete")))
        << texto.toStdString();

    // With no titles the export still yields one page, and that page carries no text, not even the
    // fixed labels.
    const QString vazio = textoDoPdf({}, QStringLiteral("nota-promissoria-vazia"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(vazio.trimmed().isEmpty()) << vazio.toStdString();
}

TEST_F(NotaPromissoriaTest, WordsBreakAtTheLabelWidthAndFillBothLinesWithAsterisks)
{
    TF_RRelatorioNotaPromissoria nota;
    // An amount whose words are too long for the first line, so the break between the two labels
    // is exercised.
    const QString longo = nota.Extenso1.GetExtenso(987654321.99);
    const QStringList l = TF_RRelatorioNotaPromissoria::LinhasComAsteriscos(longo, *nota.Linha1ValorExtenso,
                                                                           *nota.Linha2ValorExtenso);
    // ASSERT rather than EXPECT, because the checks below index both lines.
    ASSERT_EQ(l.size(), 2);
    // Nothing lost between the lines, each one filled to its end.
    QString junto = (l[0] + u' ' + l[1]).simplified();
    // The lines are joined with the blank lost at the break and every " *" is taken out; what is
    // left must begin with the full words.
    EXPECT_TRUE(junto.remove(QStringLiteral(" *")).startsWith(longo)) << l.join(u'|').toStdString();
    EXPECT_TRUE(l[1].endsWith(QStringLiteral("* *"))) << l[1].toStdString();
    // Each line is laid out again in a wrapping label of the same font and width. As it is, it
    // fits on one line; one more " *" makes it wrap, which proves that the filling stops exactly
    // at the end of the label.
    for (int i = 0; i < 2; ++i) {
        const ReportLabel &r = i == 0 ? *nota.Linha1ValorExtenso : *nota.Linha2ValorExtenso;
        ReportLabel caixa;
        caixa.font = r.font;
        caixa.width = r.width;
        caixa.wordWrap = true;
        EXPECT_EQ(caixa.layoutLines(l[i]).size(), 1) << l[i].toStdString();
        EXPECT_GT(caixa.layoutLines(l[i] + QStringLiteral(" *")).size(), 1) << l[i].toStdString();
    }
}

} // namespace
