#pragma once

#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class CheckBox;
class DataSet;
class Label;
class SpeedButton;

// The freight letter of a subcontracted CT-e: the paper the subcontracted
// driver presents to be paid, or, when the trip order has a CIOT
// registration, the road-transport contract.

// The texts a letter prints, decided by its CIOT: an empty or null CIOT is
// a freight letter; any other text, blanks included, a contract.
struct TextosCartaFrete {
    QStringList ppMemo1, ppMemo2, ppMemo3;
    QString pplblcontrato;
    QString ppLabel278;
};
bool EhContratoTransporte(const QVariant &registroCiot);
TextosCartaFrete TextosDaCartaFrete(const QVariant &registroCiot);

// The letter report ppCartaFrete: one page per letter of its rows, each page
// the letter's three copies (advance, driver, road transport), each copy
// with the company's header, the "Sem Valor" mark of a draft copy, and the
// texts of its CIOT. The rows come through ppBDECartaFrete, pointed at the
// letters to print.
class TRelatorioCartaFrete : public Report
{
public:
    TRelatorioCartaFrete();

    // The pipeline ppBDECartaFrete on these letters (the letter queries of
    // the manager).
    void apontarPara(DataSet &cartas);
    // The three "Sem Valor" marks of a draft copy.
    void mostrarSemValor(bool mostrar);
    bool semValorVisivel() const;

    // Whether the carrier prints its letters without header, given the
    // letter's issuer entity; unset: always with header.
    std::function<bool(const QVariant &idEmitente)> retirarCabecalho;

    // The components the letter's texts and header are set on.
    ReportBand *ppDetailBand7 = nullptr;
    ReportMemo *ppMemo1 = nullptr, *ppMemo2 = nullptr, *ppMemo3 = nullptr;
    ReportLabel *pplblcontrato = nullptr, *ppLabel278 = nullptr;
    ReportLabel *pplblSemValor1 = nullptr, *pplblSemValor2 = nullptr, *pplblSemValor3 = nullptr;
    ReportImage *ppLogoEmpresa = nullptr, *ppLogoEmpresa1 = nullptr, *ppLogoEmpresa2 = nullptr;
    // Every header element of the three copies (logos, issuer fields and
    // their labels, the copies' names).
    std::vector<ReportItem *> cabecalho;

private:
    // Per letter, before its copies print: its texts, its header, the logos.
    void ppCartaFreteBeforePrint();
    void ocultarCabecalhoCartaFrete(bool contrato);
    void ppDetailBand7BeforePrint();
    // One copy of the letter from `topo` (mm) in the detail band.
    void adicionarVia(int via, double topo);

    std::unique_ptr<DataSetRowSource> ppBDECartaFrete;
    // The titles of the copies 2 and 3 follow pplblcontrato.
    std::vector<ReportLabel *> titulos_;
    int tagLogo_ = 0;
};

// "Reimpressão de Carta frete": the letters already issued, asked again, with
// "Modo Rascunho." (a draft: "Sem Valor" copies that are not logged) checked.
class TF_ReimpressaoCartaFrete : public Form
{
    Q_OBJECT
public:
    explicit TF_ReimpressaoCartaFrete(QWidget *Owner, const QString &numeros);

    Label *lblMensagem;
    CheckBox *chkRascunho;
    SpeedButton *btnSim, *btnNao;
};

// "Carta Frete  Nº [" + the letters' numbers + "] já impressa." ...
QString TextoReimpressaoCartaFrete(const QString &numeros);
