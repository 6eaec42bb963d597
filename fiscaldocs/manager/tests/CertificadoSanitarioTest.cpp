// Sanitary certificates and transit guides on the matrix printer: the form
// of each layout name, the registry of layout routines, the totals block.
#include "fiscaldocs/manager/CertificadoSanitario.h"
#include "fiscaldocs/manager/tests/SaidaMatricialTeste.h"

#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/EscPNotation.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers every box and keeps its text.
struct CaixasRespondidas {
    CaixasRespondidas()
    {
        anterior = Dialogs::SetHook([this](ModalRequest &r) {
            textos << r.text;
            return ModalResult::OK;
        });
    }
    ~CaixasRespondidas() { Dialogs::SetHook(anterior); }
    QStringList textos;
    ModalHook anterior;
};

const QString Marca = QStringLiteral("{ESC}${0}{0}X{CR}{LF}{FF}");

struct CasoGeometria {
    DocumentoInspecao tipo;
    QString layout;
    int comestivel; // the invoice's edible flag
    QString setup;  // ESC/P set-up bytes in the golden notation
    int colunas;
};

} // namespace

TEST(CertificadoSanitario, EachLayoutNameSetsItsFormOnAFreshWindow)
{
    using enum DocumentoInspecao;
    const QList<CasoGeometria> casos = {
        {GuiaTransito, "ex_impressao_guia_transito_patrux_para", 0, "{ESC}2{ESC}C{51}{ESC}P{SI}", 136},
        {GuiaTransito, "ex_impressao_guia_transito_drumvel", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {GuiaTransito, "ex_ImpressaoGuiaTransitoDrumvelKerlo", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {GuiaTransito, "ex_impressao_guia_transito_drumvel_bindaval", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {GuiaTransito, "ex_impressao_guia_transito_kerlo", 0, "{ESC}2{ESC}C{44}{ESC}M{SI}", 136},
        {GuiaTransito, "ex_impressao_guia_transito_kestrova", 0, "{ESC}0{ESC}C{64}{ESC}P{SI}", 160},
        {GuiaTransito, "ex_impressao_guia_transito_pelmarint", 0, "{ESC}2{ESC}C{51}{ESC}P{SI}", 136},
        {GuiaTransito, "ex_ImpressaoGuiaTransitoQuilbex", 0, "{ESC}2{ESC}C{48}{ESC}P{SI}", 133},
        {GuiaTransito, "ex_impressao_guia_transito_zel_morati", 0, "{ESC}0{ESC}C{64}{ESC}P{SI}", 133},
        {GuiaTransito, "ex_impressao_guia_transito_kuvest_tremovaldus", 0, "{ESC}2{ESC}C{48}{ESC}P{SI}", 136},
        {GuiaTransito, "ex_impressao_guia_transito_qxr_molt", 1, "{ESC}0{ESC}C{63}{ESC}P{SI}", 140},
        {GuiaTransito, "ex_impressao_guia_transito_qxr_molt", 0, "{ESC}2{ESC}C{44}{ESC}P{SI}", 136},
        {GuiaTransito, "ex_impressao_guia_transito_qel_tavorinas", 1, "{ESC}2{ESC}C{44}{ESC}P{SI}", 136},
        {GuiaTransito, "  ex_impressao_guia_transito_outra  ", 0, "{ESC}2{ESC}C{44}{ESC}P{SI}", 136},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_balmiske", 0, "{ESC}2{ESC}C{51}{ESC}P{SI}", 142},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_patrux_para", 0, "{ESC}2{ESC}C{51}{ESC}P{SI}", 142},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_drumvel", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_sernil", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_drumvel_bindaval", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {CertificadoSanitario, "ex_ImpressaoCertificadoSanitarioDrumvelKerlo", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_drumvel_colfemur", 0, "{ESC}0{ESC}C{57}{ESC}M{SI}", 155},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_kestrova", 0, "{ESC}0{ESC}C{64}{ESC}P{SI}", 160},
        {CertificadoSanitario, "ex_ImpressaoCertificadoSanitarioQuilbex", 0, "{ESC}2{ESC}C{48}{ESC}P{SI}", 133},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_zel_morati", 0, "{ESC}0{ESC}C{64}{ESC}P{SI}", 133},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_qxr_molt", 0, "{ESC}2{ESC}C{44}{ESC}P{SI}", 136},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_qel_tavorinas", 0, "{ESC}2{ESC}C{48}{ESC}P{SI}", 136},
        {CertificadoSanitario, "ex_impressao_certificado_sanitario_outra", 0, "{ESC}2{ESC}C{44}{ESC}P{SI}", 142},
    };
    SaidaMatricial saida;
    for (const CasoGeometria &c : casos) {
        SCOPED_TRACE(c.layout.toStdString() + " comestível " + std::to_string(c.comestivel));
        RotinaDeTeste rotina(c.layout, [](ImpressaoInspecao &p) { p.Impressora.write(1, 1, QStringLiteral("X")); });
        EscpMatrixPrinter impressora(saida.destino());
        impressora.setPageSetup(GeometriaInicialInspecao());
        ImpressaoInspecao impressao(impressora);
        int perguntas = 0;
        const auto job = ExecutaImpressaoInspecao(c.tipo, c.layout, impressao, [&] {
            ++perguntas;
            return c.comestivel;
        });
        ASSERT_TRUE(job);
        EXPECT_EQ(EncodeEscP(saida.bytes(*job)).toStdString(),
                  EncodeEscP(DecodeEscP("{ESC}@" + c.setup + Marca)).toStdString());
        EXPECT_EQ(impressora.pageSetup().columns, c.colunas);
        // Only the two layouts that depend on it ask for the edible flag, and keep it.
        const bool pergunta = c.layout.contains(QLatin1String("guia_transito_qxr_molt")) ||
                              c.layout.contains(QLatin1String("guia_transito_qel_tavorinas"));
        EXPECT_EQ(perguntas, pergunta ? 1 : 0);
        EXPECT_EQ(impressao.layout_comestivel, pergunta ? c.comestivel : 0);
    }
}

TEST(CertificadoSanitario, CertificateWithoutColumnsKeepsThoseOfAnEarlierGuide)
{
    QTemporaryDir pasta;
    EscpMatrixPrinter impressora(MatrixDestination::folder(pasta.path()));
    impressora.setPageSetup(GeometriaInicialInspecao());
    const auto nada = [] { return 0; };
    MatrixPageSetup s = GeometriaDocumentoInspecao(DocumentoInspecao::GuiaTransito,
                                                   QStringLiteral("ex_impressao_guia_transito_drumvel"),
                                                   impressora.pageSetup(), nada).setup;
    impressora.setPageSetup(s);
    s = GeometriaDocumentoInspecao(DocumentoInspecao::CertificadoSanitario,
                                   QStringLiteral("ex_impressao_certificado_sanitario_balmiske"), s, nada).setup;
    // 51 lines, the guide's 155 columns, 8 lpi and 20 cpi kept.
    EXPECT_EQ(s, (MatrixPageSetup{155, 51, 20, 8, true}));
}

TEST(CertificadoSanitario, RegisteredRoutinePrintsTheTotalsBlock)
{
    EXPECT_TRUE(RotinasImpressaoInspecao().empty()) << "the product registers no layout routine";
    RotinaDeTeste rotina(QStringLiteral("ex_teste_certificado"), ImprimeTotaisCertificadoSanitario);
    SaidaMatricial saida;
    EscpMatrixPrinter impressora(saida.destino());
    impressora.setPageSetup(GeometriaInicialInspecao());
    ImpressaoInspecao p(impressora);
    p.Notas = QStringLiteral("123 a 125");
    p.Serie = QStringLiteral("1");
    p.Total_Peso = 1234.5;
    p.Total_Quantidade = 30;
    p.Grau1 = QStringLiteral("0");
    p.Grau2 = QStringLiteral("GRAUS");
    p.MeioTransporte = QStringLiteral("CAMINHAO");
    p.HoraLacre = QStringLiteral("14:30");
    p.NumeroLacre = QStringLiteral("L-998");
    p.Vias = 3;
    p.Consignatario_Ini = QStringLiteral("CLIENTE A");
    p.Destino_Ini = QStringLiteral("CASCAVEL - PR");
    p.Hoje = DateTime::fromQDate(QDate(2026, 12, 18));
    // Two rows of different consignee and destination: "DIVERSOS" for both.
    VerificaDiversos(p, QStringLiteral("CLIENTE B"), QStringLiteral("TOLEDO - PR"));
    VerificaDiversos(p, QStringLiteral("CLIENTE A"), QStringLiteral("CASCAVEL - PR"));
    ASSERT_TRUE(p.ImprimeDiversos);
    EXPECT_EQ(p.Consignatario_Fim, QStringLiteral("CLIENTE A"));

    const auto job = ExecutaImpressaoInspecao(DocumentoInspecao::CertificadoSanitario,
                                              QStringLiteral(" ex_teste_certificado "), p, [] { return 0; });
    ASSERT_TRUE(job);
    EXPECT_EQ(EncodeEscP(saida.bytes(*job)).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/totais_certificado_sanitario.escp")))
                  .toStdString());
}

TEST(CertificadoSanitario, UnregisteredNameShowsTheBoxOfItsTypeAndEndsTheJob)
{
    struct Caso {
        DocumentoInspecao tipo;
        QString layout;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {DocumentoInspecao::GuiaTransito, QStringLiteral("ex_impressao_guia_transito_kerlo"),
         QStringLiteral("Não foi possível executar a impressão da(s) guia(s) de transito!")},
        {DocumentoInspecao::CertificadoSanitario, QStringLiteral("ex_impressao_certificado_sanitario_kestrova"),
         QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!")},
        {DocumentoInspecao::CertificadoSanitario, QStringLiteral("   "),
         QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.layout.toStdString());
        QTemporaryDir pasta;
        EscpMatrixPrinter impressora(MatrixDestination::folder(pasta.path()));
        ImpressaoInspecao p(impressora);
        CaixasRespondidas caixas;
        EXPECT_FALSE(ExecutaImpressaoInspecao(c.tipo, c.layout, p, [] { return 0; }));
        EXPECT_EQ(caixas.textos, QStringList{c.mensagem});
        EXPECT_FALSE(impressora.isOpen());
        EXPECT_FALSE(impressora.lastJob());
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(CertificadoSanitario, FailingRoutineDropsTheJobAndPassesTheError)
{
    RotinaDeTeste rotina(QStringLiteral("ex_teste_falha"), [](ImpressaoInspecao &p) {
        p.Impressora.write(1, 1, QStringLiteral("X"));
        throw Exception(QStringLiteral("falha da rotina"));
    });
    QTemporaryDir pasta;
    EscpMatrixPrinter impressora(MatrixDestination::folder(pasta.path()));
    ImpressaoInspecao p(impressora);
    EXPECT_THROW(ExecutaImpressaoInspecao(DocumentoInspecao::GuiaTransito, QStringLiteral("ex_teste_falha"), p,
                                          [] { return 0; }),
                 Exception);
    EXPECT_FALSE(impressora.isOpen());
    EXPECT_FALSE(impressora.lastJob());
}

// Every carriage return and line feed becomes a blank, wherever it stands:
// also after leading blanks and at the end of the line.
TEST(CertificadoSanitario, RemoveCharBlanksEveryLineBreak)
{
    const QList<std::pair<QString, QString>> casos = {
        {QStringLiteral("CARGA\r\nRESFRIADA"), QStringLiteral("CARGA  RESFRIADA")},
        {QStringLiteral("  a\r\nb"), QStringLiteral("  a  b")},
        {QStringLiteral("fim\r\n"), QStringLiteral("fim  ")},
        {QStringLiteral("\tsem quebra "), QStringLiteral("\tsem quebra ")},
        {QString(), QString()},
    };
    for (const auto &[linha, esperado] : casos)
        EXPECT_EQ(RemoveChar(linha), esperado) << linha.toStdString();
}
