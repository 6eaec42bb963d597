/*
 * Lays out fuel orders, one to a page, and decides for each whether its cut line shows. The
 * constructor does all the layout once: it sets the page, wraps the caller's data set in a row
 * source and places the fields in a single detail band that is printed for each row. Just before
 * each print the band's hook looks at the current row and switches the dotted line. The data set
 * is only referenced, so it must outlive the report.
 */
#include "fiscaldocs/manager/RelatorioAbastecimentoViagem.h"

#include "platform/db/DataSet.h"

namespace {

// The printable width in mm, 210 - 12.7 = 197.3. It has to follow the page width and margins set
// in the constructor.
constexpr double Largura = 210.0 - 2 * 6.35;

ReportLabel *rotulo(ReportBand *banda, const QString &texto, double x, double y, double largura, double altura = 5,
                    bool negrito = true)
{
    ReportLabel *l = banda->addLabel(texto, x, y, largura, altura);
    l->font = reportFont(QStringLiteral("Arial"), 9, negrito);
    return l;
}

ReportField *campo(ReportBand *banda, const QString &nome, double x, double y, double largura, double altura = 5,
                   double pontos = 9)
{
    ReportField *f = banda->addField(nome, x, y, largura, altura);
    f->font = reportFont(QStringLiteral("Arial"), pontos);
    return f;
}

ReportShape *linha(ReportBand *banda, double x, double y, double largura)
{
    auto *s = banda->add<ReportShape>();
    s->kind = ReportShape::Kind::HorizontalLine;
    s->setGeometry(x, y, largura, 1);
    return s;
}

} // namespace

TRelatorioAbastecimentoViagem::TRelatorioAbastecimentoViagem(DataSet &ordens) : ordens_(ordens)
{
    title = QStringLiteral("Ordem de Abastecimento");
    // ExactMatch stops Qt from replacing this size with a standard one that is merely close to it.
    pageSize = QPageSize(QSizeF(210, 148.5), QPageSize::Millimeter, QStringLiteral("Custom"), QPageSize::ExactMatch);
    orientation = QPageLayout::Portrait;
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    printIfEmpty = false;
    font = reportFont(QStringLiteral("Arial"), 9);
    // linhas_ owns the row source while source only points at it, so linhas_ must not be reset as
    // long as the report can print.
    linhas_ = std::make_unique<DataSetRowSource>(ordens_);
    source = linhas_.get();

    // As high as the printable area, 148.5 - 2 * 6.35 = 135.8 mm, so a second order never fits on
    // the same page. A change of page height or margins needs a new height here.
    ppDetailBand12 = addBand(ReportBandType::Detail, 135.8, QStringLiteral("ppDetailBand12"));
    ReportBand *b = ppDetailBand12;
    ppImageLogo = b->add<ReportImage>();
    ppImageLogo->name = QStringLiteral("ppImageLogo");
    ppImageLogo->setGeometry(0, 2, 40, 20);
    ppImageLogo->stretch = true;
    ppImageLogo->keepAspect = true;
    // The issuer.
    ReportField *emitente = campo(b, QStringLiteral("RAZAO_SOCIAL_EMITENTE"), 44, 2, 110, 6, 12);
    emitente->font.setBold(true);
    campo(b, QStringLiteral("P_ENDERECO_EMITENTE"), 44, 9, 150, 5);
    campo(b, QStringLiteral("P_CNPJ_INSCRICAO_EMITENTE"), 44, 14, 150, 5);
    campo(b, QStringLiteral("P_FONE_EMITENTE"), 44, 19, 150, 5);
    linha(b, 0, 24, Largura);
    // The order.
    ReportLabel *titulo = rotulo(b, QStringLiteral("ORDEM DE ABASTECIMENTO"), 0, 27, 120, 7);
    titulo->font = reportFont(QStringLiteral("Arial"), 14, true);
    rotulo(b, QStringLiteral("Nº"), 140, 28, 10, 6);
    ReportField *numero = campo(b, QStringLiteral("CODIGO_ORDEM_ABASTECIMENTO"), 150, 27, 46, 7, 14);
    numero->font.setBold(true);
    numero->alignment = ReportAlignment::Right;
    const struct {
        const char *texto, *campo;
        double y;
    } linhas[] = {{"DATA:", "DATA", 37},           {"POSTO:", "RAZAO_SOCIAL_FORNECEDOR", 43},
                  {"LOCAL:", "CIDADE_UF_FORNECEDOR", 49}, {"PLACAS:", "NUMERO_PLACA", 55},
                  {"MOTORISTA:", "NOME_MOTORISTA", 61}, {"CPF:", "CPF_MOTORISTA", 67},
                  {"QUANTIDADE:", "QUANTIDADE", 73},   {"COMBUSTÍVEL:", "DESCRICAO_COMBUSTIVEL", 79}};
    for (const auto &l : linhas) {
        // The captions hold accented letters and are read as UTF-8; the field names are plain
        // ASCII.
        rotulo(b, QString::fromUtf8(l.texto), 0, l.y, 30);
        ReportField *f = campo(b, QString::fromLatin1(l.campo), 32, l.y, 160);
        if (QLatin1String(l.campo) == QLatin1String("DATA"))
            f->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    }
    rotulo(b, QStringLiteral("Observação:"), 0, 86, 30);
    auto *observacao = b->add<ReportShape>();
    observacao->kind = ReportShape::Kind::Rectangle;
    observacao->setGeometry(0, 92, Largura, 16);
    // The signatures: driver, issuer, manager.
    const double assinatura = 121, larguraAssinatura = 60, passo = (Largura - larguraAssinatura) / 2;
    const struct {
        const char *primeira, *segunda;
    } assinaturas[] = {{"DESC_NOME_MOTORISTA", "DESC_CPF_MOTORISTA"}, {"RAZAO_SOCIAL_EMITENTE", nullptr}, {"NOME_GERENTE", nullptr}};
    // Three columns of 60 mm fill the width: the step is (197.3 - 60) / 2 = 68.65, so they start
    // at 0, 68.65 and 137.3, and the last one ends at 197.3.
    for (int i = 0; i < 3; ++i) {
        const double x = i * passo;
        linha(b, x, assinatura - 1, larguraAssinatura);
        ReportField *f = campo(b, QString::fromLatin1(assinaturas[i].primeira), x, assinatura, larguraAssinatura, 4, 7);
        f->alignment = ReportAlignment::Center;
        // The driver's CPF goes 4 mm below the name; a null entry has no second line.
        if (assinaturas[i].segunda) {
            ReportField *g = campo(b, QString::fromLatin1(assinaturas[i].segunda), x, assinatura + 4, larguraAssinatura, 4, 7);
            g->alignment = ReportAlignment::Center;
        }
    }
    ppLinhaDivisoria = linha(b, 0, 134.3, Largura);
    ppLinhaDivisoria->name = QStringLiteral("ppLinhaDivisoria");
    ppLinhaDivisoria->penStyle = Qt::DotLine;
    ppDetailBand12->beforePrint = [this](ReportBand &, bool &) { ppDetailBand12BeforePrint(); };
}

TRelatorioAbastecimentoViagem::~TRelatorioAbastecimentoViagem() = default;

// A missing PAG_PAR_IMPAR field, a null or any value but 1 hides the line. The flag is assigned on
// every call, as an order would otherwise inherit the state of the one before it.
void TRelatorioAbastecimentoViagem::ppDetailBand12BeforePrint()
{
    const Field *par = ordens_.FindField(QStringLiteral("PAG_PAR_IMPAR"));
    ppLinhaDivisoria->enabled = par && !par->IsNull() && par->AsInteger() == 1;
}
