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
    // Puts this object's answer in the place of the current dialog hook and keeps the old one for
    // the destructor. The hook captures `this`, so the object has to stay where it was built for
    // as long as the hook is set.
    CaixasRespondidas()
    {
        anterior = Dialogs::SetHook([this](ModalRequest &r) {
            textos << r.text;
            return ModalResult::OK;
        });
    }
    // Gives back the hook found at construction. Without this, a box shown in a later test would
    // run a lambda whose object is gone.
    ~CaixasRespondidas() { Dialogs::SetHook(anterior); }
    QStringList textos;
    ModalHook anterior;
};

// What the one-letter test routine adds after the set-up bytes. ESC $ takes the horizontal
// position as low byte plus 256 times the high byte, so 0 and 0 mean the left edge; then come the
// text, the line end and the form feed that ejects the page.
const QString Marca = QStringLiteral("{ESC}${0}{0}X{CR}{LF}{FF}");

// One row: document type, layout name and edible flag go in; the set-up bytes and the column count
// are what must come out. The columns need a field of their own because the bytes don't show them:
// the Patrux guide and certificate send the same bytes, yet have 136 and 142 columns.
struct CasoGeometria {
    DocumentoInspecao tipo;
    QString layout;
    int comestivel; // the invoice's edible flag
    // Written without the leading ESC @ reset, which the test adds. ESC 0 and ESC 2 choose 8 or 6
    // lines per inch and stand before ESC C, since the printer measures a page length given in
    // lines with the spacing then in force.
    QString setup;  // ESC/P set-up bytes in the golden notation
    int colunas;
};

} // namespace

// Runs a whole job for each row with a routine that writes one "X", so the bytes are just reset,
// form set-up and mark. Any difference therefore comes from the form chosen for the name.
TEST(CertificadoSanitario, EachLayoutNameSetsItsFormOnAFreshWindow)
{
    using enum DocumentoInspecao;
    // The qxr_molt guide appears twice because the flag changes its form: 1 gives 63 lines at 8
    // per inch and 140 columns, 0 gives 44 lines at 6 per inch and 136 columns. The two "outra"
    // rows are names with no form of their own: both get 44 lines, but 136 columns as a guide and
    // 142 as a certificate.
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
        // The flag is part of the trace because the name alone would not tell the two qxr_molt
        // rows apart.
        SCOPED_TRACE(c.layout.toStdString() + " comestível " + std::to_string(c.comestivel));
        // The routine is registered under the row's own layout name, because a name without a
        // routine ends in an error box instead of a job.
        RotinaDeTeste rotina(c.layout, [](ImpressaoInspecao &p) { p.Impressora.write(1, 1, QStringLiteral("X")); });
        // A new printer with the initial geometry for each row: a layout may leave part of the
        // page set-up as it finds it, so a reused printer would let one row change the next.
        EscpMatrixPrinter impressora(saida.destino());
        impressora.setPageSetup(GeometriaInicialInspecao());
        ImpressaoInspecao impressao(impressora);
        int perguntas = 0;
        // The edible flag is handed over as a function, not as a value, so that the count shows
        // whether the layout asked for it.
        const auto job = ExecutaImpressaoInspecao(c.tipo, c.layout, impressao, [&] {
            ++perguntas;
            return c.comestivel;
        });
        // Must stop the test here, as the next check dereferences the job.
        ASSERT_TRUE(job);
        // The expected text is decoded to bytes and encoded again, so both sides end up in the
        // same spelling of the notation and a failure prints readable codes instead of control
        // characters.
        EXPECT_EQ(EncodeEscP(saida.bytes(*job)).toStdString(),
                  EncodeEscP(DecodeEscP("{ESC}@" + c.setup + Marca)).toStdString());
        EXPECT_EQ(impressora.pageSetup().columns, c.colunas);
        // Only the two layouts that depend on it ask for the edible flag, and keep it.
        const bool pergunta = c.layout.contains(QLatin1String("guia_transito_qxr_molt")) ||
                              c.layout.contains(QLatin1String("guia_transito_qel_tavorinas"));
        // The names looked for include "guia_transito", so the certificates of the same two
        // customers count as layouts that must not ask.
        EXPECT_EQ(perguntas, pergunta ? 1 : 0);
        EXPECT_EQ(impressao.layout_comestivel, pergunta ? c.comestivel : 0);
    }
}

// The certificate's form is laid over the set-up already in force. On a fresh window this same
// layout comes out with 142 columns and 6 lines per inch; after the Drumvel guide it keeps that
// guide's values and changes the page length from 57 to 51 lines.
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
    // Starts from `s`, the guide's result, and not from the initial geometry; that is what carries
    // the 155 columns over.
    s = GeometriaDocumentoInspecao(DocumentoInspecao::CertificadoSanitario,
                                   QStringLiteral("ex_impressao_certificado_sanitario_balmiske"), s, nada).setup;
    // 51 lines, the guide's 155 columns, 8 lpi and 20 cpi kept.
    EXPECT_EQ(s, (MatrixPageSetup{155, 51, 20, 8, true}));
}

TEST(CertificadoSanitario, RegisteredRoutinePrintsTheTotalsBlock)
{
    // Has to come before the registration below. It also fails if a routine registered by an
    // earlier test in the same process is still there.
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
    // The first row's consignee and destination, against which the rows that follow are compared.
    p.Consignatario_Ini = QStringLiteral("CLIENTE A");
    p.Destino_Ini = QStringLiteral("CASCAVEL - PR");
    // A fixed date, so that the bytes can match the stored golden file on any day.
    p.Hoje = DateTime::fromQDate(QDate(2026, 12, 18));
    // Two rows of different consignee and destination: "DIVERSOS" for both.
    VerificaDiversos(p, QStringLiteral("CLIENTE B"), QStringLiteral("TOLEDO - PR"));
    // Going back to the first names must not clear the flag. At this point the first and last
    // consignee are both "CLIENTE A", so comparing those two at the end would miss the "CLIENTE B"
    // in between.
    VerificaDiversos(p, QStringLiteral("CLIENTE A"), QStringLiteral("CASCAVEL - PR"));
    ASSERT_TRUE(p.ImprimeDiversos);
    EXPECT_EQ(p.Consignatario_Fim, QStringLiteral("CLIENTE A"));

    // The name is passed with blanks around it while the routine was registered without them: the
    // lookup has to ignore them.
    const auto job = ExecutaImpressaoInspecao(DocumentoInspecao::CertificadoSanitario,
                                              QStringLiteral(" ex_teste_certificado "), p, [] { return 0; });
    ASSERT_TRUE(job);
    EXPECT_EQ(EncodeEscP(saida.bytes(*job)).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/totais_certificado_sanitario.escp")))
                  .toStdString());
}

namespace {

// The places a totals block writes its texts at ("row/column text"), read
// from the page the block wrote.
class PaginaGravada : public MatrixPrinter
{
public:
    MatrixPageSetup pageSetup() const override { return setup_; }
    void setPageSetup(const MatrixPageSetup &setup) override { setup_ = setup; }
    void open(const QString &) override { aberto_ = true; }
    bool isOpen() const override { return aberto_; }
    // Records the write whether or not the printer was opened, since the tests below call the
    // blocks directly, without a job around them.
    void write(int line, int column, const QString &text, MatrixStyle style) override
    {
        // Just the normal style is marked, as in "34/94 18 (normal)"; a text in any other style
        // gets no suffix. So one string checks place, text and style together. The last `arg`
        // takes two strings at once, so a "%4" inside the printed text would not be replaced.
        textos << QStringLiteral("%1/%2 %3%4").arg(line).arg(column).arg(text, style == MatrixStyle::Normal ? u" (normal)"_qs : QString());
    }
    // Page breaks leave no trace, so the recorded row numbers don't say which page they belong to.
    void newPage() override {}
    bool setup() override { return true; }
    RawJobResult close() override { return {}; }
    void abort() override {}
    RawJobResult sendRaw(const QByteArray &, const QString &) override { return {}; }
    QStringList textos;

private:
    MatrixPageSetup setup_;
    bool aberto_ = false;
};

// Fills the fields with values that can be recognised on the page. The result goes on writing to
// `impressora`, so the printer must outlive it.
ImpressaoInspecao Preenchida(MatrixPrinter &impressora)
{
    ImpressaoInspecao p(impressora);
    p.Notas = u"4711"_qs;
    p.Serie = u"1"_qs;
    p.Total_Peso = 980.5;
    p.Total_Quantidade = 12;
    p.Grau1 = u"0"_qs;
    p.Grau2 = u"GRAUS"_qs;
    p.PontoEmbarque = u"JUNDIAI - SP"_qs;
    p.Remetente = u"FRIGORIFICO SERRA AZUL"_qs;
    p.Embarcador = u"FRIGORIFICO SERRA AZUL"_qs;
    p.Consignatario_Ini = u"MERCADO BOM PRECO"_qs;
    p.Destino = u"BELO HORIZONTE - MG"_qs;
    p.MeioTransporte = u"CAMINHAO"_qs;
    p.HoraLacre = u"14:30"_qs;
    p.NumeroLacre = u"L-1"_qs;
    p.Vias = 2;
    p.EstabelecimentoOrigem = u"ABATEDOURO"_qs;
    p.Sif = u"1234"_qs;
    p.CidadeEmpresa = u"JUNDIAI"_qs;
    p.NomeEmpresa = u"SERRA AZUL"_qs;
    p.LinhaInspecaoFederal = u"SIF 1234"_qs;
    p.InspecaoCliente = u"SIF 777"_qs;
    p.Hoje = DateTime::fromQDate(QDate(2026, 12, 18));
    // One day before `Hoje`, to show which date a block prints: the generic block is expected to
    // write 18, the Pelmarint block 17.
    p.DataEmissao = DateTime::fromQDate(QDate(2026, 12, 17));
    return p;
}

} // namespace

// Each customer's block, with "METODO_C" and without, with the company's
// data and without: a few of the places that tell the blocks apart.
TEST(CertificadoSanitario, CustomerTotalsBlocksPrintAtTheirPlaces)
{
    // `presentes` must all be on the page and `ausentes` must not. The lists are samples, so a
    // text found in neither goes unnoticed.
    struct Caso {
        const char *nome;
        void (*bloco)(ImpressaoInspecao &);
        bool metodoC, dadosEmpresa;
        QStringList presentes, ausentes;
    };
    // The town, right-aligned in 24 and followed by a comma.
    const QString Cidade = u"JUNDIAI"_qs.rightJustified(24) + u',';
    // `Cidade` is 17 blanks, the 7 letters of JUNDIAI and a comma, and has to match blank for
    // blank. The absent texts are mostly places of a sibling variant: "KUVEST" stands at 27/33 in
    // the plain Kuvest block and at 25/25 with METODO_C, where 27/33 must be empty.
    const QList<Caso> casos = {
        {"generic", ImprimeTotaisCertificadoSanitario, false, false,
         {u"27/33 KUVEST"_qs, u"26/95 MERCADO BOM PRECO"_qs, u"29/35 CAMINHAO"_qs, u"34/94 18 (normal)"_qs},
         {u"26/31 JUNDIAI - SP"_qs}},
        {"generic METODO_C", ImprimeTotaisCertificadoSanitario, true, true,
         {u"27/25 KUVEST"_qs, u"26/31 JUNDIAI - SP"_qs, u"26/37 JUNDIAI"_qs, u"29/39 Rodoviário - CAMINHAO"_qs, u"28/47 SIF 1234"_qs},
         {u"29/28 CAMINHAO"_qs}},
        {"Kuvest", ImprimeTotaisGuiaTransitoKuvest, false, false,
         {u"27/33 KUVEST"_qs, u"23/32 4711"_qs, u"34/135 2026 (normal)"_qs}, {u"26/25 ABATEDOURO - S.I.F 1234"_qs}},
        {"Kuvest METODO_C", ImprimeTotaisGuiaTransitoKuvest, true, false,
         {u"25/25 KUVEST"_qs, u"25/99 MERCADO BOM PRECO"_qs, u"26/25 ABATEDOURO - S.I.F 1234"_qs, u"27/28 CAMINHAO"_qs,
          u"28/38 14:30"_qs, u"29/89 L-1"_qs, u"32/55 "_qs + Cidade + u" (normal)"_qs, u"32/87 18 (normal)"_qs},
         {u"27/33 KUVEST"_qs}},
        {"Kuvest Tremovaldus", ImprimeTotaisGuiaTransitoKuvestTremovaldus, true, false,
         {u"24/32 4711"_qs, u"26/31 JUNDIAI - SP"_qs, u"27/33 KUVEST"_qs, u"27/95 FRIGORIFICO SERRA AZUL"_qs,
          u"28/95 FRIGORIFICO SERRA AZUL"_qs, u"34/60 "_qs + Cidade + u" (normal)"_qs, u"34/114 2026 (normal)"_qs,
          u"34/124 26 (normal)"_qs},
         {}},
        {"KesTrova certificate", ImprimeTotaisCertificadoSanitarioKesTrova, true, true,
         {u"38/32 4711"_qs, u"38/113 0 GRAUS"_qs, u"41/31 JUNDIAI - SP"_qs, u"42/95 MERCADO BOM PRECO"_qs, u"43/31 SIF 1234"_qs,
          u"43/80 SERRA AZUL"_qs, u"44/35 Rodoviário - CAMINHAO"_qs, u"47/47 02"_qs, u"51/60 "_qs + Cidade + u" (normal)"_qs},
         {u"43/31 ABATEDOURO - S.I.F 1234"_qs}},
        {"Pelmarint", ImprimeTotaisGuiaTransitoPelmarint, false, false,
         {u"24/32 4711"_qs, u"28/33 PELMARINT SIF 777"_qs, u"30/35 CAMINHAO"_qs, u"35/94 17 (normal)"_qs},
         {u"27/33 KUVEST"_qs, u"28/33 KUVEST"_qs}},
    };
    for (const Caso &c : casos) {
        // A new page for each case, or texts of the previous block would satisfy or break the
        // checks of this one.
        PaginaGravada pagina;
        ImpressaoInspecao p = Preenchida(pagina);
        p.MetodoC = c.metodoC;
        p.ImprimeDadosEmpresa = c.dadosEmpresa;
        // Called straight through the pointer, past the registry and the form set-up, so nothing
        // but the block writes on the page.
        c.bloco(p);
        for (const QString &t : c.presentes)
            EXPECT_TRUE(pagina.textos.contains(t)) << c.nome << ": " << t.toStdString() << "\n" << pagina.textos.join(u'\n').toStdString();
        for (const QString &t : c.ausentes)
            EXPECT_FALSE(pagina.textos.contains(t)) << c.nome << ": " << t.toStdString();
        // No weight or quantity on the KES TROVA forms.
        if (c.bloco == ImprimeTotaisCertificadoSanitarioKesTrova)
            for (const QString &t : pagina.textos)
                EXPECT_FALSE(t.contains(u"980,500"_qs) || t.contains(u"12,00"_qs)) << t.toStdString();
    }
    // The two KES TROVA blocks are one.
    PaginaGravada certificado, guia;
    ImpressaoInspecao pc = Preenchida(certificado), pg = Preenchida(guia);
    ImprimeTotaisCertificadoSanitarioKesTrova(pc);
    ImprimeTotaisGuiaTransitoKesTrova(pg);
    // Compares the full lists, so the two blocks must write the same texts at the same places, in
    // the same style and in the same order.
    EXPECT_EQ(certificado.textos, guia.textos);
    // The column offset moves every field.
    PaginaGravada deslocada;
    ImpressaoInspecao pd = Preenchida(deslocada);
    // An offset of 2 takes "KUVEST" from column 33 to 35; the row stays 27.
    pd.Col = 2;
    ImprimeTotaisCertificadoSanitario(pd);
    EXPECT_TRUE(deslocada.textos.contains(u"27/35 KUVEST"_qs));
}

// Having a form is not enough to print: the kerlo and kestrova names get their page set-up in the
// first test, but with no routine registered they end in a box. The wording of the box follows the
// document type, also for a blank name.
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
        // Must exist before the call below, which shows a modal box that nobody would answer in a
        // test.
        CaixasRespondidas caixas;
        EXPECT_FALSE(ExecutaImpressaoInspecao(c.tipo, c.layout, p, [] { return 0; }));
        // Compares the whole list, so a second box would fail as well as a wrong text.
        EXPECT_EQ(caixas.textos, QStringList{c.mensagem});
        // The job must be neither left open nor sent: no last job, and no file in the destination
        // folder.
        EXPECT_FALSE(impressora.isOpen());
        EXPECT_FALSE(impressora.lastJob());
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(CertificadoSanitario, FailingRoutineDropsTheJobAndPassesTheError)
{
    // Writes before it throws, so that there is already page content to drop when the error comes.
    RotinaDeTeste rotina(QStringLiteral("ex_teste_falha"), [](ImpressaoInspecao &p) {
        p.Impressora.write(1, 1, QStringLiteral("X"));
        throw Exception(QStringLiteral("falha da rotina"));
    });
    QTemporaryDir pasta;
    EscpMatrixPrinter impressora(MatrixDestination::folder(pasta.path()));
    ImpressaoInspecao p(impressora);
    // The error has to reach the caller as an `Exception`; the printer must nevertheless be closed
    // with no job recorded, which the checks after it confirm.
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
    // One blank for each character, so "\r\n" turns into two and the text keeps its length. Tabs
    // and the blanks already there stay as they are.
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
