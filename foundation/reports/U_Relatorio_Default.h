#pragma once

#include "platform/report/Report.h"

#include <QImage>

#include <functional>

// The page frame every printed report of the older windows shares: a page
// header with the company logo and the title, a page footer with the product
// footer line, the issue date and time and the page number. A4 portrait,
// 10 mm margins, Arial 10. Positions of the frame are in design units
// (1/96 inch), as the report forms were drawn.
class TF_Relatorio_Default : public Report
{
public:
    // Generation 1 (TF_Relatorio_Default) or 5 (TF_Relatorio_Default5).
    explicit TF_Relatorio_Default(int Geracao = 1);

    ReportBand *QRBand2;   // page header
    ReportImage *QRImage1; // company logo (placeholder until CarregaLogotipo)
    ReportLabel *QRLabel1; // title
    ReportShape *LinhaCabecalho; // QRShape1 (generation 1), QRShape2 (generation 5)
    ReportBand *QRBand4;   // page footer
    ReportShape *LinhaRodape;    // QRShape2 (generation 1), ShapeRodape (generation 5)
    ReportLabel *QRLabel4; // product footer line
    ReportLabel *QRLabel5; // "Emissão:"
    ReportSystemData *QRSysData1; // date and time of issue
    ReportLabel *QRLabel6; // "Página:"
    ReportSystemData *QRSysData2; // page number

    int Geracao() const { return geracao_; }

    // Puts the current company's logo into QRImage1, once per report object,
    // when QRImage1 is enabled; any failure leaves the placeholder.
    void CarregaLogotipo();

    // Source of the company logo: RetornaLogotipoEmpresa (the session's
    // current company); a null picture means there is none.
    static std::function<QImage()> &LogotipoEmpresa();

private:
    int geracao_;
    int tagLogotipo_ = 0; // 1 once the logo was loaded
};

using TF_Relatorio_Default5 = TF_Relatorio_Default;

// Settings of the installation: the product footer line and the placeholder
// picture shown where no company logo is available.
inline constexpr const char *CONFIG_RODAPE_RELATORIO = "VALTRINO_RODAPE_RELATORIO";
inline constexpr const char *CONFIG_LOGOTIPO_PADRAO = "VALTRINO_LOGOTIPO_PADRAO";
