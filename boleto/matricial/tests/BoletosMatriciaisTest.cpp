/*
 * Runs the boleto forms against a test database and checks both the bytes sent to the printer and
 * the numbers and status left on the titles. Rows come from an in-memory dataset, and jobs go to a
 * temporary folder, to a CUPS file queue or to a queue that does not exist. Each printing test
 * compares the output with a golden file or a known text, then reads the titles back through
 * Marcas. The last test checks single layout rules instead: alignment, the extra fee and the
 * invoice note.
 */
#include "boleto/matricial/ImpressaoBoletos.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "testsupport/CupsFileQueue.h"
#include "testsupport/EscPNotation.h"

#include "MemoriaHostDataSet.h"
#include "TesteMatricial.h"

#include <QFile>
#include <QTemporaryDir>

#include <iostream>

namespace {

using Linha = QMap<QString, QString>;

// Two boletos of the demo invoice as the host's dataset gives them: 68001
// (1.234,56, due on its issue date) and 68003 (15.000,00: its amount is one
// character longer, so the right-aligned column starts one place earlier).
QList<Linha> LinhasDemo()
{
    // The minimum of 2000.00 lies between the two amounts below, so the extra fee applies to
    // 1234.56 and not to 15000.00.
    const Linha comum{
        {"CNPJ", "11.222.333/0001-81"},
        {"NOME_CGC_CLIENTE", "AGROPECUARIA BOA VISTA LTDA - 12.345.678/0001-95"},
        {"RAZAO_SOCIAL", "Agropecuária Boa Vista Ltda"},
        {"CNPJ_CLIENTE", "12.345.678/0001-95"},
        {"ENDERECO", "Avenida Brasil, 1200"},
        {"BAIRRO", "Jardim América"},
        {"CEP", "14020-260"},
        {"CIDADE", "Ribeirão Preto"},
        {"UF", "SP"},
        {"CODIGO_CLIENTE_REPRESENTANTE", "9001/77"},
        {"CODIGO_CLIENTE", "9001"},
        {"CODIGO_REPRESENTANTE", "77"},
        {"OBSERVACAO_ESPECIE", "Pagável em qualquer agência até o vencimento"},
        {"DATA_EMISSAO", "2026-12-01"},
        {"VALOR_MINIMO_BOLETO", "2000.00"},
        {"TAXA_ADICIONAL", "2.50"},
    };
    Linha a = comum, b = comum;
    a.insert({{"NUMERO_PRIMEIRO_BOLETO", "500"}, {"SEQUENCIAL_TITULO_RECEBER", "68001"}, {"NUMERO_TITULO", "4711-1"},
              {"DATA_VENCIMENTO", "2026-12-01"}, {"VALOR", "1234.56"}, {"MORA", "0.0005"}, {"MORA_DIARIA", "0.41"},
              {"VALOR_DESCONTO", "0"}});
    b.insert({{"NUMERO_PRIMEIRO_BOLETO", "900"}, {"SEQUENCIAL_TITULO_RECEBER", "68003"}, {"NUMERO_TITULO", "4711-3"},
              {"DATA_VENCIMENTO", "2027-02-28"}, {"VALOR", "15000.00"}, {"MORA", "0.0004"}, {"MORA_DIARIA", "5.00"},
              {"VALOR_DESCONTO", "30.00"}, {"DATA_DESCONTO", "2027-02-20"}});
    return {a, b};
}

// A file that cannot be opened reads as empty, so a missing job shows up as a difference from the
// expected bytes.
QByteArray LeArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BoletosMatriciais : public TesteMatricial
{
protected:
    // Every title starts without a number and in status A, so what Marcas shows afterwards was
    // done by the test. The cooperative code must not be 0 here, or the invoice note of the forms
    // that print it would be empty.
    void SetUp() override
    {
        TesteMatricial::SetUp();
        Executa("update kavro_fin.titulo_receber set numero_titulo_banco = null, situacao = 'A'");
        Executa("update kavro.config_kavro set codigo_cooperativa = 1");
    }
    // Gives one id:number:status entry per title, in id order. The coalesce matters: joining with
    // a null gives null, and string_agg would leave that title out. Title 68002 is not among the
    // printed rows, so it shows that other titles stay untouched.
    QString Marcas()
    {
        return valor("select string_agg(sequencial_titulo_receber || ':' || coalesce(numero_titulo_banco, '-') || ':' || "
                     "situacao, ' ' order by sequencial_titulo_receber) from kavro_fin.titulo_receber "
                     "where sequencial_titulo_receber between 68001 and 68003");
    }
    // The host's printer as it comes: 80 columns, 66 lines, 10 cpi, 6 lpi.
    QTemporaryDir saida;
    // Must stay declared after saida: members are built in order, and the printer needs the
    // folder's path.
    EscpMatrixPrinter impressora{MatrixDestination::folder(saida.path())};
};

TEST_F(BoletosMatriciais, EachFormPrintsItsGoldenBytesAndNumbersTheTitles)
{
    // Every form of the registry has its golden file, named after its export.
    for (const LeiauteBoletoExportacao &c : LeiautesBoleto()) {
        SCOPED_TRACE(c.exportacao);
        // The previous form left the titles numbered and in status I, so they are reset before
        // each one.
        Executa("update kavro_fin.titulo_receber set numero_titulo_banco = null, situacao = 'A'");
        // A new printer for each form, hiding the fixture's, so that lastJob can only be this
        // form's job.
        EscpMatrixPrinter impressora{MatrixDestination::folder(saida.path())};
        MemoriaHostDataSet dados(LinhasDemo());
        ImprimeBoletos(c.leiaute, dados, impressora);
        ASSERT_TRUE(impressora.lastJob());
        const QString golden = QStringLiteral(VALTRINO_TEST_DATA "/%1.escp").arg(QString::fromLatin1(c.exportacao));
        // Both sides are put into the readable notation, so a mismatch shows as {ESC} codes
        // instead of raw control bytes.
        EXPECT_EQ(EncodeEscP(LeArquivo(impressora.lastJob()->path)).toStdString(),
                  EncodeEscP(ReadEscPGolden(golden)).toStdString());
        // N, N+1 from the first row's numero_primeiro_boleto (the second row's 900 is not read).
        EXPECT_EQ(Marcas(), QStringLiteral("68001:500:I 68002:-:A 68003:501:I"));
        // The rows are opened once and read to the end; a second opening would count 2.
        EXPECT_EQ(dados.aberturas, 1);
        EXPECT_TRUE(dados.Eof());
    }
}

TEST_F(BoletosMatriciais, CancelledSetupOrRefusedJobLeavesEveryTitleAsItWas)
{
    // Stands in for the user's answer to the set-up dialog. Cancel has to end in Abort, with no
    // job, a closed printer and exactly one message.
    janela = [](Form *) { return ModalResult::Cancel; };
    MemoriaHostDataSet dados(LinhasDemo());
    EXPECT_THROW(ImprimeBoletos(LeiauteBoletoBradesco(), dados, impressora), Abort);
    EXPECT_FALSE(impressora.lastJob());
    EXPECT_FALSE(impressora.isOpen());
    EXPECT_EQ(mensagens, QStringList{"Impressão cancelada. Nenhum boleto foi numerado."});
    EXPECT_EQ(Marcas(), QStringLiteral("68001:-:A 68002:-:A 68003:-:A"));

    // A queue that does not exist: lp refuses the job, the marks are rolled back.
    janela = [](Form *) { return ModalResult::OK; };
    EscpMatrixPrinter semFila(MatrixDestination::queue(QStringLiteral("fila_que_nao_existe")));
    MemoriaHostDataSet outra(LinhasDemo());
    try {
        ImprimeBoletos(LeiauteBoletoBradesco(), outra, semFila);
        FAIL() << "the job was taken";
    } catch (const Abort &) {
        // Abort is caught ahead of Exception because a refused job must reach the user as an error
        // with a text, not as a silent stop.
        FAIL() << "silent abort";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("fila_que_nao_existe"))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Nenhum boleto foi numerado."))) << e.what();
    }
    EXPECT_EQ(Marcas(), QStringLiteral("68001:-:A 68002:-:A 68003:-:A"));
}

TEST_F(BoletosMatriciais, RealCupsFileQueueReceivesTheJob)
{
    QString motivo;
    // Where no queue can be started the test does not fail: motivo holds the reason, and the same
    // job goes to the folder. Both branches expect the same golden bytes and the same marks.
    auto cups = CupsFileQueue::start(QStringLiteral("boletos"), &motivo);
    MemoriaHostDataSet dados(LinhasDemo());
    const QByteArray esperado = ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/ex_imprime_boletos_nota_saida_bradesco.escp"));
    if (cups) {
        std::cout << "[ impressão ] boletos por lp numa fila CUPS em arquivo" << std::endl;
        EscpMatrixPrinter naFila(MatrixDestination::queue(QStringLiteral("boletos")));
        ImprimeBoletos(LeiauteBoletoBradesco(), dados, naFila);
        // The queue works on its own after lp takes the job, so the bytes are fetched by job id
        // once they have arrived.
        EXPECT_EQ(EncodeEscP(cups->waitForJob(naFila.lastJob()->jobId)).toStdString(), EncodeEscP(esperado).toStdString());
    } else {
        std::cout << "[ impressão ] sem fila CUPS (" << motivo.toStdString() << "): saída em pasta" << std::endl;
        ImprimeBoletos(LeiauteBoletoBradesco(), dados, impressora);
        EXPECT_EQ(LeArquivo(impressora.lastJob()->path), esperado);
    }
    EXPECT_EQ(Marcas(), QStringLiteral("68001:500:I 68002:-:A 68003:501:I"));
}

TEST_F(BoletosMatriciais, EmptyDatasetPrintsAnEmptyDocumentAndMarksNothing)
{
    MemoriaHostDataSet dados({});
    ImprimeBoletos(LeiauteBoletoMenqarv(), dados, impressora);
    // With no rows the document is only the printer's set-up and one page: reset, 1/6 inch line
    // spacing, a page of 66 lines, 10 cpi, condensed off and a form feed.
    EXPECT_EQ(LeArquivo(impressora.lastJob()->path), DecodeEscP("{ESC}@{ESC}2{ESC}C{66}{ESC}P{DC2}{FF}"));
    EXPECT_EQ(Marcas(), QStringLiteral("68001:-:A 68002:-:A 68003:-:A"));
}

TEST_F(BoletosMatriciais, LayoutRulesOfTheForms)
{
    RegistroDados r;
    const Linha primeira = LinhasDemo().first();
    for (auto i = primeira.begin(); i != primeira.end(); ++i)
        r.set(i.key(), i.value());
    // "R - len": 1.234,56 ends in column 80 of the Banco do Brasil form (starts at 73).
    for (const ItemLeiaute &i : LeiauteBoletoBancoDoBrasil().itens)
        if (i.linha == 6)
            EXPECT_EQ(ColunaItem(i, TextoItem(i, r)), 73);
    // The extra fee only when the minimum is strictly above the amount.
    auto taxa = [this](const QString &minimo) {
        Linha linha = LinhasDemo().first();
        linha["VALOR_MINIMO_BOLETO"] = minimo;
        MemoriaHostDataSet um({linha});
        ImprimeBoletos(LeiauteBoletoBradesco(), um, impressora);
        return LeArquivo(impressora.lastJob()->path).contains("Taxa Adicional: 2,50");
    };
    // The amount is 1234.56: a minimum one cent higher brings the fee, an equal one does not.
    EXPECT_TRUE(taxa("1234.57"));
    EXPECT_FALSE(taxa("1234.56"));

    // The invoice note: every observation row's observacao2, in order, when
    // the configuration names a cooperative.
    Executa("delete from kavro_fin.titulo_receber_observacao where sequencial_titulo_receber = 68002");
    Executa("insert into kavro_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber, "
            "observacao2) values (90001, 68002, '101'), (90002, 68002, '102'), (90003, 68002, '103')");
    EXPECT_EQ(NotaFiscalTitulo("68002"), QStringLiteral("Nota Fiscal: 101/102/103"));
    Executa("update kavro.config_kavro set codigo_cooperativa = 0");
    // The three observation rows are still there; the cooperative code 0 alone makes the note
    // empty.
    EXPECT_EQ(NotaFiscalTitulo("68002"), QString());
}

} // namespace
