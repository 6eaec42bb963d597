#pragma once

// "Título a Receber Manual": one receivable on one page, previewed, or stored
// as a PDF in the title's approval attachment (KAVRO_FIN.TITULO_RECEBER_ANEXO,
// one per title) when a manual title is sent for approval.

#include "foundation/reports/U_Relatorio_Default.h"

#include "platform/db/DataSet.h"
#include "platform/report/DataSetRowSource.h"

#include <QByteArray>
#include "platform/types/DateTime.h"

#include <memory>

class TR_Titulo_Receber_Manual : public TF_Relatorio_Default
{
public:
    // Over the one row of the report query (RelatorioTituloReceber).
    explicit TR_Titulo_Receber_Manual(DataSet &Titulo);

    ReportBand *DetailBand1;
    ReportLabel *L_Usuario; // "Usuário: " and the database user

private:
    std::unique_ptr<DataSetRowSource> linha_;
};

namespace TituloReceberRelatorio {

// The report's row for :CHAVE, its updated value at :HOJE, and ARQUIVO, the
// attachment's name without extension ("TR<key>_ddmmyyyy_hh24miss").
extern const char *const Consulta;

// Stores the file as the title's attachment: the row of the title is
// replaced, or made when there is none (two clerks at once still leave one).
// Commits what it wrote.
void GravaAnexo(double Chave, const QString &NomeArquivo, const QByteArray &Pdf);

// GeraArquivo 1: the PDF is written in a temporary folder, stored and
// removed; anything else: the report is previewed ("Não Existe dados para
// ser impresso." for a key without title when GeraArquivo is 0).
void GeraRelatorio(double Chave, const DateTime &Data, int GeraArquivo);

} // namespace TituloReceberRelatorio
