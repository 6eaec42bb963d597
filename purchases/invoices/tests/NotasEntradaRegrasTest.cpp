// The purchase-invoice rules without windows: the colour of a listed
// invoice, the freight-modality codes, the audit text of a number change and
// the record window's tabs and panels by category and origin.
#include "purchases/invoices/NotasEntradaRegras.h"

#include <gtest/gtest.h>

namespace {

// The second argument is true only in the 'D' row, so this test pins 'D' to the closed colour for
// that combination alone; the other situations are checked with false.
TEST(NotasEntradaRegras, CorDaSituacao)
{
    EXPECT_EQ(CorDaSituacao(QStringLiteral("F"), false), CorDaNota::Fechada);
    EXPECT_EQ(CorDaSituacao(QStringLiteral("D"), true), CorDaNota::Fechada);
    EXPECT_EQ(CorDaSituacao(QStringLiteral("C"), false), CorDaNota::Cancelada);
    EXPECT_EQ(CorDaSituacao(QStringLiteral("R"), false), CorDaNota::Denegada);
    EXPECT_EQ(CorDaSituacao(QStringLiteral("A"), false), CorDaNota::Normal);
    EXPECT_EQ(CorPeloNome(QStringLiteral("clRed")), QColor(255, 0, 0));
    // A name that isn't known gives real black, QColor(0, 0, 0), which doesn't compare equal to an
    // invalid default QColor().
    EXPECT_EQ(CorPeloNome(QStringLiteral("desconhecida")), QColor(0, 0, 0));
}

TEST(NotasEntradaRegras, CodigosDeFrete)
{
    // Only 0 and 1 turn into letters; the other codes checked come back as their own digit. The
    // window test expects the same forms in its TIPO_FRETE list, "C,F,2,3,4,9".
    EXPECT_EQ(TipoFreteDoCodigo(0), QStringLiteral("C"));
    EXPECT_EQ(TipoFreteDoCodigo(1), QStringLiteral("F"));
    EXPECT_EQ(TipoFreteDoCodigo(2), QStringLiteral("2"));
    EXPECT_EQ(TipoFreteDoCodigo(9), QStringLiteral("9"));
    EXPECT_FALSE(TodasModalidadesFrete(QStringLiteral("3.10")));
    EXPECT_TRUE(TodasModalidadesFrete(QStringLiteral("4.00")));
    // An empty version, or text such as "v4" that merely contains a 4, counts as an old version
    // and keeps the short list of modalities.
    EXPECT_FALSE(TodasModalidadesFrete(QString()));
    EXPECT_FALSE(TodasModalidadesFrete(QStringLiteral("v4")));
}

TEST(NotasEntradaRegras, NcmEEnergiaEletrica)
{
    // Two leading nines are enough, whatever follows, so "99ABC" passes without a lookup. A single
    // "9" is too short for that rule and is looked up like an ordinary code, while an empty code
    // is refused outright.
    EXPECT_EQ(ClassificaNcm(QStringLiteral("99")), ConsultaNcm::Aceito);
    EXPECT_EQ(ClassificaNcm(QStringLiteral("99ABC")), ConsultaNcm::Aceito);
    EXPECT_EQ(ClassificaNcm(QStringLiteral("9")), ConsultaNcm::Consultar);
    EXPECT_EQ(ClassificaNcm(QStringLiteral("01022911")), ConsultaNcm::Consultar);
    EXPECT_EQ(ClassificaNcm(QString()), ConsultaNcm::Recusado);
    for (const char *m : {"06", "28", "29"})
        EXPECT_TRUE(ModeloEnergiaEletrica(QString::fromLatin1(m))) << m;
    // The model is compared as text: "6" without its leading zero is not "06".
    for (const char *m : {"55", "6", "", "01"})
        EXPECT_FALSE(ModeloEnergiaEletrica(QString::fromLatin1(m))) << m;
    // The first argument is the value already on the invoice, the second the default on offer. An
    // absent value or 0 may be replaced, a 3 must stay, and a default of 0 is never applied even
    // to an empty field.
    EXPECT_TRUE(PadraoEnergia(std::nullopt, 2));
    EXPECT_TRUE(PadraoEnergia(0, 2));
    EXPECT_FALSE(PadraoEnergia(3, 2));
    EXPECT_FALSE(PadraoEnergia(0, 0));
}

TEST(NotasEntradaRegras, AuditoriaSoQuandoONumeroMuda)
{
    EXPECT_FALSE(TextoAuditoriaNumero(1101, 1101, QStringLiteral("ANA"), QDate(2026, 12, 18)));
    // value_or turns a missing text into a plain mismatch, so the test fails with a readable
    // message.
    EXPECT_EQ(TextoAuditoriaNumero(1101, 1199, QStringLiteral("ANA"), QDate(2026, 12, 18)).value_or(QString()),
              QString::fromUtf8("(Alteração) Numero Antigo da Nota: 1101 - Numero Novo da Nota: 1199 - "
                                "Usuário: ANA - Data: 18/12/2026"));
}

// MostraFolders as a decision table: one row per category kind and origin.
TEST(NotasEntradaRegras, AbasPorCategoriaEOrigem)
{
    FlagsCategoria mercadorias;
    mercadorias.Estoque = 1;
    mercadorias.LivroFiscal = 1;
    FlagsCategoria frete;
    frete.Frete = 1;
    frete.LivroFiscal = 1;
    frete.ContaDebito = 1;
    FlagsCategoria servicos;
    servicos.Servicos = 1;
    servicos.ContaDebito = 1;
    // The three kinds below start as copies, so the flags of mercadorias must be set before this
    // point; a flag added to it later would not reach them.
    FlagsCategoria importacao = mercadorias;
    importacao.Importacao = 1;
    FlagsCategoria registro88 = mercadorias;
    registro88.Registro88 = 1;
    FlagsCategoria devolucao = mercadorias;
    devolucao.Devolucao = 1;

    struct Caso {
        const char *nome;
        QChar origem;
        bool devolucaoCliente, automatica;
        std::optional<FlagsCategoria> categoria;
        // Expected: item tabs 2/4/7/8/10, taxes tab, complement group,
        // transport panel, carrier row, transport modality, editable, cattle
        // order, cleared transport, customer sender.
        const char *esperado;
    };
    // Each string has 15 fixed positions. In "----A3GP-----L-" the freight invoice of origin M
    // shows TabSheet10 (written A to stay one character), taxes, group and panel, but no carrier
    // row, and clears the transport. With origin E the same flags give tab 7 and the carrier row,
    // and clear nothing.
    const Caso casos[] = {
        {"mercadorias M", u'M', false, false, mercadorias, "2----3-------L-"},
        {"mercadorias sem categoria", u'M', false, false, std::nullopt, "2--------------"},
        {"frete M (so modalidade)", u'M', false, false, frete, "----A3GP-----L-"},
        {"frete E", u'E', false, false, frete, "--7--3GPT------"},
        {"gado F automatica", u'F', false, true, mercadorias, "---8-3GPT------"},
        {"gado F resumo", u'F', false, false, mercadorias, "--7--3GPT------"},
        {"importacao M", u'M', false, false, importacao, "2----3GPTME----"},
        {"registro 88 M", u'M', false, false, registro88, "2----3GPTMEO---"},
        {"registro 88 D limpa", u'D', false, false, registro88, "2----3-------L-"},
        {"servicos R", u'R', false, false, servicos, "----A3-------L-"},
        {"devolucao de cliente", u'M', true, false, devolucao, "-4---3-------LC"},
        {"categoria de devolucao", u'M', false, false, devolucao, "2----3-------LC"},
    };
    for (const Caso &c : casos) {
        // A fresh context per row keeps one row's values out of the next and leaves the fields not
        // set here at their defaults.
        ContextoAbas ctx;
        ctx.Origem = c.origem;
        ctx.DevolucaoCliente = c.devolucaoCliente;
        ctx.Automatica = c.automatica;
        ctx.Categoria = c.categoria;
        const AbasNota a = DecideAbas(ctx);
        QString obtido;
        obtido += a.TabSheet2 ? u'2' : u'-';
        obtido += a.TabSheet4 ? u'4' : u'-';
        obtido += a.TabSheet7 ? u'7' : u'-';
        obtido += a.TabSheet8 ? u'8' : u'-';
        obtido += a.TabSheet10 ? u'A' : u'-';
        obtido += a.TabSheet3 ? u'3' : u'-';
        obtido += a.GroupBox2 ? u'G' : u'-';
        obtido += a.PnlTransportadora ? u'P' : u'-';
        obtido += a.Transportadora ? u'T' : u'-';
        obtido += a.ModalidadeTransporte ? u'M' : u'-';
        obtido += a.TransporteEditavel ? u'E' : u'-';
        obtido += a.OrdemCompraGado ? u'O' : u'-';
        // Position 13 is a constant dash that holds L and C at positions 14 and 15; without it no
        // row would match.
        obtido += u'-';
        obtido += a.LimpaTransporte ? u'L' : u'-';
        obtido += a.Cliente ? u'C' : u'-';
        EXPECT_EQ(obtido, QString::fromLatin1(c.esperado)) << c.nome;
    }
}

// The taxes tab's groups: the summary needs the tax book, the other taxes
// the debit account, a producer's invoice or a customer return.
TEST(NotasEntradaRegras, GruposDeImpostos)
{
    FlagsCategoria f;
    ContextoAbas c;
    c.Origem = u'M';
    // The context holds its own copy of the flags, so each later change to f must be assigned
    // again before DecideAbas sees it.
    c.Categoria = f;
    EXPECT_FALSE(DecideAbas(c).TabSheet3);
    f.LivroFiscal = 1;
    c.Categoria = f;
    AbasNota a = DecideAbas(c);
    EXPECT_TRUE(a.TabSheet3 && a.GrIcmsIpi && !a.GrIcmsIpiAlto && !a.GrOutrosImpostos);
    f.ContaDebito = 1;
    c.Categoria = f;
    a = DecideAbas(c);
    EXPECT_TRUE(a.GrIcmsIpi && a.GrIcmsIpiAlto && a.GrOutrosImpostos);
    f.ObjetoCustoItem = 1;
    c.Categoria = f;
    // The item's cost-object flag alone doesn't show the panel; the context's
    // UtilizaObjetoCustoEntrada is needed too. The tax-book and debit-account flags are still set
    // from the steps above.
    EXPECT_FALSE(DecideAbas(c).PnlEmpenhoOculto);
    c.UtilizaObjetoCustoEntrada = true;
    EXPECT_TRUE(DecideAbas(c).PnlEmpenhoOculto);
}

} // namespace
