/*
 * Lays out and previews a printed list of a caller's dataset, heading and detail columns sharing
 * the same left positions; Visualiza wraps the preview so that the caller's cursor is put back
 * afterwards.
 */
#include "entities/core/U_Relatorio_Cep.h"

#include "platform/db/DataSet.h"

TF_Relatorio_Cep::TF_Relatorio_Cep(DataSet &Cep) : linhas_(Cep)
{
    title = QStringLiteral("Cep");
    QRLabel1->caption = title;
    source = &linhas_;
    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, 7, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->addLabel(QStringLiteral("Cep"), 0, 1, 30, 5);
    ColumnHeaderBand1->addLabel(QStringLiteral("Cidade"), 35, 1, 120, 5);
    DetailBand1 = addBand(ReportBandType::Detail, 5, QStringLiteral("DetailBand1"));
    DetailBand1->addField(QStringLiteral("CEP"), 0, 0, 30, 5);
    DetailBand1->addField(QStringLiteral("CIDADE"), 35, 0, 120, 5);
}

void TF_Relatorio_Cep::Visualiza(DataSet &Cep)
{
    const Bookmark marca = Cep.Active() ? Cep.GetBookmark() : Bookmark();
    Cep.DisableControls();
    // The work is in the destructor, so row and controls are restored even if the report throws;
    // the row comes first, while the controls are still disabled.
    struct Restaura {
        DataSet &dados;
        Bookmark marca;
        ~Restaura()
        {
            if (!marca.isNull() && dados.Active() && dados.BookmarkValid(marca))
                dados.GotoBookmark(marca);
            dados.EnableControls();
        }
    } restaura{Cep, marca};
    TF_Relatorio_Cep relatorio(Cep);
    relatorio.preview();
}
