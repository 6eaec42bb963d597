#pragma once

#include "foundation/Extenso.h"
#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRowSource.h"

#include <QList>

// "NOTA PROMISSÓRIA": one note per receivable title of the IN-list key 0, on
// a half sheet (210.08 x 137.58 mm): due date and amount in figures and in
// words, the words filling two ruled lines completed with " *", the company
// as payee, the customer as issuer, and below each note the settled titles
// it refers to. The caller fills key 0, reopens Q_Relatorio and previews:
//
//   ExcluiClausulaIn(0);
//   InsereClausulaIn(0, chave) ...;
//   TF_RRelatorioNotaPromissoria nota;
//   nota.Q_Relatorio.Close(); nota.Q_Relatorio.Open();
//   nota.preview();
//
// (VisualizaNotasPromissorias does exactly that for a list of keys.)
class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default
{
public:
    TF_RRelatorioNotaPromissoria();

    Query Q_Relatorio{QStringLiteral("Data_Base")};
    Query Q_Titulos{QStringLiteral("Data_Base")};
    TExtenso Extenso1; // the amount: "real", "reais", "centavo", "centavos"
    TExtenso Extenso2; // day and year: four blanks for the currency words

    ReportBand *DetailBand1;
    ReportBand *GroupHeaderBand1; // the settled titles' header
    ReportBand *QRSubDetail1;
    ReportLabel *Linha1ExtensoData;
    ReportLabel *Linha2ExtensoData;
    ReportLabel *Linha1ValorExtenso;
    ReportLabel *Linha2ValorExtenso;
    ReportLabel *LabelReferente;

    // The date in words: day, "dia(s) do mês de ", month, " do ano de ", year.
    QString DataPorExtenso(int Dia, const QString &Mes, int Ano);
    // The two ruled lines of a text in words: the text followed by " *" as
    // it wraps at the width of `Linha1`, each line then filled with " *" to
    // the end of its label.
    static QStringList LinhasComAsteriscos(const QString &Texto, const ReportLabel &Linha1, const ReportLabel &Linha2);

private:
    void DetailBand1BeforePrint();
    DataSetRowSource notas_{Q_Relatorio};
    DataSetRowSource titulos_{Q_Titulos};
    bool primeiraLinha_ = true;
};

// The receivables' print of promissory notes: the keys into the IN-list of
// key 0, the notes previewed.
void VisualizaNotasPromissorias(const QList<Variant> &Titulos);
