/*
 * Prints invoice duplicatas through the real printing functions and checks what reached the
 * printer's folder and what changed in the database. Each database test starts from the same three
 * titles, narrows them with Seleciona, prints, then compares the collected jobs with a golden file
 * and the three status letters with an expected string. The window object and the temporary folder
 * are rebuilt per test, while the database copy is shared, so SetUp puts the title rows back
 * first. The last test needs no database and covers the document number formats.
 */
#include "boleto/matricial/ImpressaoDuplicatas.h"
#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"
#include "testsupport/EscPNotation.h"

#include "JanelaFaturamentoTeste.h"
#include "TesteMatricial.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty, so a missing job shows up as a difference in the
// comparison and not as an exception.
QByteArray LeArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Golden(const char *nome)
{
    return ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/") + QString::fromLatin1(nome));
}

class DuplicatasMatriciais : public TesteMatricial
{
protected:
    void SetUp() override
    {
        TesteMatricial::SetUp();
        // The demo invoice as db/680 has it (tests of this binary share the copy).
        Executa("update kavro_fin.titulo_receber set situacao_duplicata = 'G', data_baixa = null "
                "where sequencial_titulo_receber between 68001 and 68003");
        // All three titles go back to invoice 6801, because a test may have moved some of them to
        // other invoices.
        Executa("update kavro_fin.relacionamento_titulo_receber set sequencial_nota_saida = 6801 "
                "where sequencial_titulo_receber between 68001 and 68003");
        faturamento = std::make_unique<JanelaFaturamentoTeste>(*db, MatrixDestination::folder(saida.path()));
    }
    void TearDown() override
    {
        // The window's queries were built on the fixture's database, so the window goes before the
        // base class takes the fixture down.
        faturamento.reset();
        TesteMatricial::TearDown();
    }
    QString Situacoes()
    {
        // One letter per title in key order: "IGI" means 68001 and 68003 are issued and 68002 is
        // still waiting.
        return valor("select string_agg(situacao_duplicata, '' order by sequencial_titulo_receber) "
                     "from kavro_fin.titulo_receber where sequencial_titulo_receber between 68001 and 68003");
    }
    // The jobs the printer's folder received, in the order they were written.
    QByteArray Trabalhos()
    {
        QByteArray todos;
        // The folder is not emptied between prints, so a second call in one test also returns the
        // earlier jobs.
        for (const QString &f : QDir(saida.path()).entryList({"*.prn"}, QDir::Files, QDir::Name))
            todos += LeArquivo(QDir(saida.path()).filePath(f));
        return todos;
    }
    void Seleciona(int chave, const QList<int> &valores)
    {
        // The old list is cleared first; without this a second selection in one test would add to
        // the first. The tests give invoice keys under 0 and title keys under 2.
        ExcluiClausulaIn(chave);
        for (int v : valores)
            InsereClausulaIn(chave, Variant(v));
    }
    QTemporaryDir saida;
    std::unique_ptr<JanelaFaturamentoTeste> faturamento;
};

// Gallowmark: invoices 4711 (title 68001) and 4713 (title 68003, already
// issued: printed again, left as it is); 68002 is on invoice 4712, not chosen.
TEST_F(DuplicatasMatriciais, GallowmarkWritesItsTextAndMarksThePrintedOnes)
{
    // These invoices stay in the shared copy, hence the insert that tolerates rows already there.
    Executa("insert into kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, "
            "data_emissao) values (6802, 4712, 1, 9001, date '2026-12-01'), (6803, 4713, 1, 9001, date '2026-12-03') "
            "on conflict do nothing");
    Executa("update kavro_fin.relacionamento_titulo_receber set sequencial_nota_saida = 6802 "
            "where sequencial_titulo_receber = 68002");
    Executa("update kavro_fin.relacionamento_titulo_receber set sequencial_nota_saida = 6803 "
            "where sequencial_titulo_receber = 68003");
    Executa("update kavro_fin.titulo_receber set situacao_duplicata = 'I' where sequencial_titulo_receber = 68003");
    Seleciona(0, {6801, 6803});

    ImprimeDuplicataGallowmark(*faturamento);
    EXPECT_EQ(EncodeEscP(Trabalhos()).toStdString(), EncodeEscP(Golden("ex_impressao_duplicata_gallowmark.escp")).toStdString());
    EXPECT_EQ(Situacoes(), QStringLiteral("IGI"));
    // The words of the last duplicata stay in the window.
    EXPECT_EQ(faturamento->TextoExtenso, QStringLiteral("QUINZE MIL REAIS"));
    EXPECT_EQ(faturamento->Extenso1, QStringLiteral("QUINZE MIL REAIS"));

    // Nothing found, and the shipment has a quantity: the alternative statement.
    Executa("update kavro_fin.titulo_receber set situacao_duplicata = 'G' where sequencial_titulo_receber = 68002");
    Seleciona(0, {6802});
    faturamento->base += QStringLiteral(" AND 1 = 0");
    // The condition added to the main statement is 10 characters long, so chopping 10 gives back
    // the statement that does find rows. Title 68002 can then come from the alternative alone.
    faturamento->alternativa = faturamento->base.chopped(10);
    faturamento->quantidadeRomaneio = 2;
    ImprimeDuplicataGallowmark(*faturamento);
    EXPECT_EQ(Situacoes(), QStringLiteral("III"));
}

TEST_F(DuplicatasMatriciais, GallowmarkRefusedJobLeavesTheTitles)
{
    // All three titles are on invoice 6801 here, so GGG at the end proves that none of them was
    // marked.
    Seleciona(0, {6801});
    faturamento->Escp().setDestination(MatrixDestination::queue(QStringLiteral("fila_que_nao_existe")));
    try {
        ImprimeDuplicataGallowmark(*faturamento);
        FAIL() << "the job was taken";
    } catch (const Exception &e) {
        // Just the closing sentence is compared; the words before it are left open.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Nenhuma duplicata foi marcada como emitida."))) << e.what();
    }
    EXPECT_EQ(Situacoes(), QStringLiteral("GGG"));
}

// Dorlevita: 68001 (due on its issue date: "C/Apresen.", no rebate nor
// discount) and 68003 (a rebate from a commercial agreement printed instead of
// its discount, the rural producer's address and registration); one document
// each, the golden file holds both jobs.
TEST_F(DuplicatasMatriciais, DorlevitaPrintsOneDocumentPerTitleWithItsObservations)
{
    Seleciona(2, {68001, 68003});
    // The single answer to the question about the charge; its text reappears inside
    // CondicoesEspeciais below.
    respostas << QStringLiteral("3,00%");
    ImprimeDuplicataDorlevita(*faturamento);
    EXPECT_EQ(EncodeEscP(Trabalhos()).toStdString(), EncodeEscP(Golden("ex_impressao_duplicata_dorlevita.escp")).toStdString());
    EXPECT_EQ(Situacoes(), QStringLiteral("IGI"));
    EXPECT_EQ(faturamento->CondicoesEspeciais, QStringLiteral("APOS VCTO COBRAR COMIS.DE PERMANEN.DE 3,00% AO MES"));

    // Asked once per window: a second print does not ask again.
    Seleciona(2, {68002});
    ImprimeDuplicataDorlevita(*faturamento);
    EXPECT_TRUE(respostas.isEmpty());
    EXPECT_EQ(Situacoes(), QStringLiteral("III"));
}

TEST_F(DuplicatasMatriciais, DorlevitaCancelledSetupOrBlankConditions)
{
    Seleciona(2, {68002});
    respostas << QStringLiteral("  ");
    janela = [](Form *) { return ModalResult::Cancel; };
    ImprimeDuplicataDorlevita(*faturamento);
    EXPECT_TRUE(faturamento->CondicoesEspeciais.isEmpty());
    // The flag is kept apart from the text, so a blank answer still counts as asked.
    EXPECT_TRUE(faturamento->CondicoesEspeciaisPerguntadas);
    EXPECT_TRUE(Trabalhos().isEmpty());
    EXPECT_EQ(Situacoes(), QStringLiteral("GGG"));
    EXPECT_TRUE(mensagens.contains(
        QStringLiteral("Impressão cancelada. A duplicata 4711-2 não foi impressa nem marcada como emitida.")));

    // A written-off title is not printed.
    janela = [](Form *) { return ModalResult::OK; };
    // The dialog now confirms and the selection is unchanged, so an empty folder can only come
    // from the settlement date.
    Executa("update kavro_fin.titulo_receber set data_baixa = date '2026-12-10' where sequencial_titulo_receber = 68002");
    ImprimeDuplicataDorlevita(*faturamento);
    EXPECT_TRUE(Trabalhos().isEmpty());
}

TEST(FormataDocumento, CnpjAndCpfFromTheirDigits)
{
    EXPECT_EQ(FormataCNPJ(QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    // The 13 digits are padded on the left to 14, which gives the leading 02.
    EXPECT_EQ(FormataCNPJ(QStringLiteral("2.345.678/0001-95")), QStringLiteral("02.345.678/0001-95"));
    EXPECT_EQ(FormataCPF(QStringLiteral("123.456.789-09")), QStringLiteral("123.456.789-09"));
    // Three digits become eleven, 00000000191, before the punctuation goes in.
    EXPECT_EQ(FormataCPF(QStringLiteral("191")), QStringLiteral("000.000.001-91"));
    // Text without a single digit is an error, not a number made of zeros.
    EXPECT_THROW(FormataCNPJ(QString()), EConvertError);
    EXPECT_THROW(FormataCPF(QStringLiteral("abc")), EConvertError);
    // The letters a to z are raised and ç stays as it is, even inside a word.
    EXPECT_EQ(MaiusculasAscii(QStringLiteral("Março ç")), QStringLiteral("MARçO ç"));
}

} // namespace
