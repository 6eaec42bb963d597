#include "boleto/engine/layouts/bolBoleto5.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

void garantirAplicacao()
{
    static int argc = 1;
    static char nome[] = "boleto_layouts_tests";
    static char *argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

QString executar(const QString &programa, const QStringList &argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// A title from "field=value;..." (dates yyyy-mm-dd, the amount in cents), on
// top of a beneficiary, a payer and one instruction line every case shares.
void preencher(TbolTitulo &t, const QString &descricao)
{
    TbolCedente &ced = t.Cedente;
    TbolContaBancaria &c = ced.ContaBancaria;
    ced.Nome = QStringLiteral("Comércio Exemplo Ltda");
    ced.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Sacado.Nome = QStringLiteral("José da Silva");
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("100");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.Cidade = QStringLiteral("Curitiba");
    t.Sacado.Endereco.Estado = QStringLiteral("PR");
    t.Sacado.Endereco.CEP = QStringLiteral("80010000");
    t.NumeroDocumento = QStringLiteral("NF4521-1");
    t.DataDocumento = DateTime::fromDate(2024, 4, 30);
    t.Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento")};
    const auto data = [](const QString &v) {
        const QStringList p = v.split(u'-');
        return DateTime::fromDate(p[0].toInt(), p[1].toInt(), p[2].toInt());
    };
    for (const QString &par : descricao.split(u';')) {
        const QString k = par.section(u'=', 0, 0);
        const QString v = par.section(u'=', 1);
        if (k == u"banco")
            c.Banco.SetCodigo(v);
        else if (k == u"ag")
            c.CodigoAgencia = v;
        else if (k == u"dag")
            c.DigitoAgencia = v;
        else if (k == u"conta")
            c.NumeroConta = v;
        else if (k == u"dc")
            c.DigitoConta = v;
        else if (k == u"corr")
            c.BancoCorrespondente = v;
        else if (k == u"codced")
            ced.CodigoCedente = v;
        else if (k == u"digced")
            ced.DigitoCodigoCedente = v;
        else if (k == u"cart")
            t.Carteira = v;
        else if (k == u"nn")
            t.NossoNumero = v;
        else if (k == u"reg")
            t.CobrancaRegistrada = v.toInt();
        else if (k == u"jul")
            t.DataJuliana = v;
        else if (k == u"esp")
            t.EspecieDocumento = edFatura;
        else if (k == u"venc")
            t.DataVencimento = data(v);
        else if (k == u"valor")
            t.ValorDocumento = Currency::fromCents(v.toLongLong());
        else
            ADD_FAILURE() << "unknown field " << qPrintable(k);
    }
}

class BoletoLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        garantirAplicacao();
        ASSERT_TRUE(pasta_.isValid());
        // The user's temporary folder of these tests.
        qputenv("TMPDIR", pasta_.path().toLocal8Bit());
        qunsetenv("VALTRINO_BOLETO_LOGOS");
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    QStringList arquivos() const { return QDir(pasta_.path()).entryList(QDir::Files); }

    QTemporaryDir pasta_;
};

// Layout of each case: the page's top margin plus the bands above the
// compensation part (the optional regions are off), in millimetres.
double topoCompensacao(double alturaR2) { return 5 + pxToMm(alturaR2); }

// Text pdftotext finds inside a rectangle of page 1 given in millimetres.
QString textoNaArea(const QString &pdf, double x, double y, double w, double h)
{
    const auto pt = [](double mm) { return QString::number(qRound(mm * 72 / 25.4)); };
    return executar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                     QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"), pt(x), QStringLiteral("-y"), pt(y),
                     QStringLiteral("-W"), pt(w), QStringLiteral("-H"), pt(h), QStringLiteral("-layout"), pdf,
                     QStringLiteral("-")});
}

struct CasoPdf {
    const char *nome;
    const char *layout;
    const char *descricao;
    double alturaR2;
    const char *codigoBanco;
    const char *codigo; // 44 digits
    const char *linha;  // digitable line
};

// Bar codes and digitable lines worked out by hand from the banks' rules.
const CasoPdf CasosPdf[] = {
    {"itau_general", "TBoleto",
     "banco=341;ag=0057;conta=12345;cart=109;nn=12345678;venc=2024-05-10;valor=123456", 367, "341-7",
     "34195971200001234561091234567800057123457000", "34191.09123 34567.800056 71234.570001 5 97120000123456"},
    {"santander_general", "TBoleto", "banco=033;ag=4321;codced=1234567;cart=101;nn=1234567;venc=2025-01-20;valor=4599",
     367, "033-7", "03391996700000045999123456700000123456790101",
     "03399.12347 56700.000120 34567.901011 1 99670000004599"},
    {"bradesco_general",
     "TBoleto",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=00000000002;venc=2025-03-03;"
     "valor=10000",
     367, "237-2", "23791100900000100001234190000000000200123450",
     "23791.23413 90000.000001 02001.234505 1 10090000010000"},
    {"caixa_104", "TBoleto104",
     "banco=104;ag=1234;codced=005507;digced=7;cart=RG;nn=14000000000000019;esp=edFatura;venc=2025-05-05;valor=1000",
     390, "104-0", "10491107200000010000055077000100040000000190",
     "10490.05505 77000.100048 00000.001909 1 10720000001000"},
    {"banestes_021", "TBoleto021",
     "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=12345678;venc=2025-04-15;"
     "valor=10050",
     367, "021-3", "02195105200000100501234567812345678901402131",
     "02191.23452 67812.345675 89014.021318 5 10520000010050"},
    {"hsbc_unregistered", "TBoletoSemRegistro",
     "banco=399;ag=0123;conta=12345;dc=67;codced=1234567;cart=CNR;nn=1234567890123456;reg=0;jul=1405;"
     "venc=2025-05-20;valor=8800",
     388, "399-9", "39994108700000088001234567123456789012314052",
     "39991.23452 67123.456781 90123.140528 4 10870000008800"},
};

class BoletoPdf : public BoletoLayout, public ::testing::WithParamInterface<CasoPdf>
{
};

// One A4 page; its texts where the layout puts them; the bars read back by a
// bar-code reader give the title's 44 digits.
TEST_P(BoletoPdf, WritesOneA4PageWithTheBoxesAndAReadableBarCode)
{
    const CasoPdf &caso = GetParam();
    TbolTitulo t;
    preencher(t, QString::fromLatin1(caso.descricao));
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = DateTime::fromDate(2025, 6, 30);
    t.ValorDesconto = Currency::fromCents(1000);
    QStringList mensagem = {QStringLiteral("linha de outro boleto")};

    const QString pdf = t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagem);

    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(pasta_.path()).absoluteFilePath());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString info = executar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595[.0-9]* x 84[12][.0-9]* pts \\(A4\\)"))))
        << qPrintable(info);

    const QStringList instrucoes = {QStringLiteral("Protestar em 30/06/2025"),
                                    QStringLiteral("Conceder desconto de R$ 10,00"),
                                    QStringLiteral("Não receber após 30 dias do vencimento")};
    EXPECT_EQ(mensagem, instrucoes);

    const double r4 = topoCompensacao(caso.alturaR2);
    const double esquerda = 10;
    // Head of the compensation part: bank code box and digitable line.
    EXPECT_TRUE(textoNaArea(pdf, esquerda + pxToMm(136), r4 + pxToMm(2), pxToMm(84), pxToMm(28))
                    .contains(QString::fromLatin1(caso.codigoBanco)));
    EXPECT_TRUE(textoNaArea(pdf, esquerda + pxToMm(225), r4 + pxToMm(10), pxToMm(481), pxToMm(24))
                    .contains(QString::fromLatin1(caso.linha)));
    // Instruction box.
    const QString caixaInstrucoes =
        textoNaArea(pdf, esquerda + pxToMm(6), r4 + pxToMm(143), pxToMm(504), pxToMm(100));
    for (const QString &linha : instrucoes)
        EXPECT_TRUE(caixaInstrucoes.contains(linha)) << qPrintable(linha) << "\n" << qPrintable(caixaInstrucoes);
    // Payer's box and the value column.
    EXPECT_TRUE(textoNaArea(pdf, esquerda, r4 + pxToMm(254), pxToMm(508), pxToMm(44)).contains(QStringLiteral("JOSÉ DA SILVA")));
    const QString valor = FormatCurr(QStringLiteral("#,##0.00"), t.ValorDocumento);
    EXPECT_TRUE(textoNaArea(pdf, esquerda + pxToMm(508), r4 + pxToMm(107), pxToMm(210), pxToMm(26)).contains(valor));
    const QString pagina = executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(pagina.contains(QStringLiteral("COMÉRCIO EXEMPLO LTDA")));

    QTemporaryDir imagens;
    const QString png = imagens.filePath(QStringLiteral("pagina"));
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    const QString lido = executar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                              QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"),
                                                              png + QStringLiteral(".png")});
    EXPECT_EQ(lido.trimmed(), QString::fromLatin1(caso.codigo));

    // Page 1 for review.
    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
              QStringLiteral(VALTRINO_TEST_OUT "/boleto_") + QString::fromLatin1(caso.nome)});
}

INSTANTIATE_TEST_SUITE_P(Bancos, BoletoPdf, ::testing::ValuesIn(CasosPdf),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
