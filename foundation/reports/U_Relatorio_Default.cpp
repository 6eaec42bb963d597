/*
 * Builds the common page frame in the constructor: header and footer bands with their picture,
 * labels, rules and system fields, placed by converting design pixels to millimetres. The
 * generation number selects small differences in fonts, item names, title and printing when empty.
 * The company picture is not read during construction; print hooks call CarregaLogotipo, which
 * asks a replaceable, process-wide source once at most per report object. Installation settings
 * that cannot be read are replaced by defaults, so they do not stop a report from being built.
 */
#include "foundation/reports/U_Relatorio_Default.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/U_KAVRO.h"

namespace {

// Catches everything, so a lookup that throws yields padrao; whatever the lookup does return is
// passed on unchanged, an empty text included.
QString configuracaoOpcional(const char *nome, const QString &padrao)
{
    try {
        return ConfiguracaoImplantacao(QString::fromLatin1(nome));
    } catch (...) {
        return padrao;
    }
}

} // namespace

std::function<QImage()> &TF_Relatorio_Default::LogotipoEmpresa()
{
    // Initialised on the first call and handed out by reference, so assigning to the result
    // changes the source for all later loads in the process.
    static std::function<QImage()> fonte = [] { return RetornaLogotipoEmpresa(); };
    return fonte;
}

TF_Relatorio_Default::TF_Relatorio_Default(int Geracao)
    : geracao_(Geracao)
{
    pageSize = QPageSize(QPageSize::A4);
    orientation = QPageLayout::Portrait;
    margins = QMarginsF(10, 10, 10, 10);
    font = reportFont(QStringLiteral("Arial"), 10);
    printIfEmpty = Geracao == 5;
    firstPageHeader = true;
    lastPageFooter = true;
    if (Geracao == 5)
        title = QStringLiteral("Visualização");

    // Depends on the page size, orientation and margins set above: A4 portrait less two 10 mm
    // margins leaves 190 mm, about 718 design pixels.
    const double largura = mmToPx(printableWidth());

    QRBand2 = addBand(ReportBandType::PageHeader, pxToMm(56), QStringLiteral("QRBand2"));
    QRImage1 = QRBand2->add<ReportImage>();
    QRImage1->name = QStringLiteral("QRImage1");
    QRImage1->setGeometry(0, pxToMm(2), pxToMm(145), pxToMm(47));
    QRImage1->stretch = true;
    QRImage1->keepAspect = true;
    const QString padrao = configuracaoOpcional(CONFIG_LOGOTIPO_PADRAO, QString());
    if (!padrao.isEmpty())
        QRImage1->picture.load(padrao);

    // The title gets the width right of x = 160, about 558 of the 718 pixels, and so stays clear
    // of the picture, which ends at 145.
    QRLabel1 = QRBand2->addLabel(QStringLiteral("Título do Relatório"), pxToMm(160), pxToMm(14),
                                 pxToMm(largura - 160), pxToMm(24));
    QRLabel1->name = QStringLiteral("QRLabel1");
    QRLabel1->alignment = ReportAlignment::Right;
    QRLabel1->font = reportFont(Geracao == 5 ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), 14, true);

    LinhaCabecalho = QRBand2->add<ReportShape>();
    LinhaCabecalho->name = Geracao == 5 ? QStringLiteral("QRShape2") : QStringLiteral("QRShape1");
    LinhaCabecalho->kind = ReportShape::Kind::HorizontalLine;
    LinhaCabecalho->setGeometry(0, pxToMm(51), pxToMm(largura), pxToMm(4));

    QRBand4 = addBand(ReportBandType::PageFooter, pxToMm(24), QStringLiteral("QRBand4"));
    LinhaRodape = QRBand4->add<ReportShape>();
    LinhaRodape->name = Geracao == 5 ? QStringLiteral("ShapeRodape") : QStringLiteral("QRShape2");
    LinhaRodape->kind = ReportShape::Kind::HorizontalLine;
    LinhaRodape->setGeometry(0, 0, pxToMm(largura), pxToMm(4));

    const QString rodape = configuracaoOpcional(CONFIG_RODAPE_RELATORIO, QStringLiteral("valtrino - Sistema Financeiro"));
    QRLabel4 = QRBand4->addLabel((Geracao == 5 ? QStringLiteral(" ") : QString()) + rodape, 0, pxToMm(6),
                                 pxToMm(320), pxToMm(15));
    QRLabel4->name = QStringLiteral("QRLabel4");
    QRLabel5 = QRBand4->addLabel(QStringLiteral("Emissão:"), pxToMm(330), pxToMm(6), pxToMm(55), pxToMm(15));
    QRLabel5->name = QStringLiteral("QRLabel5");
    QRSysData1 = QRBand4->add<ReportSystemData>();
    QRSysData1->name = QStringLiteral("QRSysData1");
    QRSysData1->kind = ReportSystemData::Kind::DateTime;
    QRSysData1->setGeometry(pxToMm(388), pxToMm(6), pxToMm(150), pxToMm(15));
    QRLabel6 = QRBand4->addLabel(QStringLiteral("Página:"), pxToMm(600), pxToMm(6), pxToMm(50), pxToMm(15));
    QRLabel6->name = QStringLiteral("QRLabel6");
    QRSysData2 = QRBand4->add<ReportSystemData>();
    QRSysData2->name = QStringLiteral("QRSysData2");
    QRSysData2->kind = ReportSystemData::Kind::PageNumber;
    QRSysData2->alignment = ReportAlignment::Right;
    QRSysData2->setGeometry(pxToMm(652), pxToMm(6), pxToMm(64), pxToMm(15));
    // The casts give the braced list one element type; a mix of label and system-data pointers
    // would not deduce one.
    for (ReportTextItem *texto : {static_cast<ReportTextItem *>(QRLabel4), static_cast<ReportTextItem *>(QRLabel5),
                                  static_cast<ReportTextItem *>(QRSysData1), static_cast<ReportTextItem *>(QRLabel6),
                                  static_cast<ReportTextItem *>(QRSysData2)})
        texto->font = reportFont(QStringLiteral("Arial"), 8);

    // Generation 5 hooks the header band as well, so the loader can run repeatedly; tagLogotipo_
    // turns the later calls into no-ops.
    beforePrint = [this](Report &) { CarregaLogotipo(); };
    if (Geracao == 5)
        QRBand2->beforePrint = [this](ReportBand &, bool &) { CarregaLogotipo(); };
}

void TF_Relatorio_Default::CarregaLogotipo()
{
    if (!QRImage1->enabled || tagLogotipo_ != 0)
        return;
    // Set before the attempt, so a source that throws or has no picture is not asked again by this
    // report. A disabled QRImage1 returns earlier and leaves the tag at 0, so enabling it later
    // still allows a load.
    tagLogotipo_ = 1;
    try {
        if (!LogotipoEmpresa())
            return;
        const QImage logotipo = LogotipoEmpresa()();
        if (!logotipo.isNull())
            QRImage1->picture = logotipo;
    } catch (...) {
        // A missing or unreadable logo leaves the placeholder picture.
    }
}
