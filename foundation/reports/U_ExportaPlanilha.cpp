/*
 * Writes a data set to an xlsx file in one of two ways: by what each cell's text looks like, or by
 * the type of its field. Both walk the data set from first to last and leave it at the end. They
 * write through one workbook object, with titles in row 0 and data from row 1, and must finish
 * with fecha, the step that reports a failed save.
 */
#include "foundation/reports/U_ExportaPlanilha.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportFormat.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

// One xlsx workbook for the length of an export.
class Pasta
{
public:
    explicit Pasta(const QString &caminho)
        : caminho_(caminho), nome_(QFile::encodeName(caminho))
    {
        livro_ = workbook_new(nome_.constData());
        if (!livro_)
            throw Exception(QStringLiteral("Não foi possível criar o arquivo %1").arg(caminho));
        data_ = workbook_add_format(livro_);
        format_set_num_format(data_, "dd/mm/yyyy");
        dataHora_ = workbook_add_format(livro_);
        format_set_num_format(dataHora_, "dd/mm/yyyy hh:mm:ss");
    }
    ~Pasta()
    {
        // Reached with an open workbook only when an exception skipped fecha. The result is
        // ignored, as a destructor must not throw.
        if (livro_)
            workbook_close(livro_);
    }
    Pasta(const Pasta &) = delete;
    Pasta &operator=(const Pasta &) = delete;

    lxw_worksheet *planilha(const QString &nome)
    {
        const QByteArray utf8 = nome.toUtf8();
        // A null name lets the library choose its default sheet name.
        return workbook_add_worksheet(livro_, nome.isEmpty() ? nullptr : utf8.constData());
    }
    void texto(lxw_worksheet *p, int linha, int coluna, const QString &valor)
    {
        worksheet_write_string(p, linha, static_cast<lxw_col_t>(coluna), valor.toUtf8().constData(), nullptr);
    }
    void numero(lxw_worksheet *p, int linha, int coluna, double valor)
    {
        worksheet_write_number(p, linha, static_cast<lxw_col_t>(coluna), valor, nullptr);
    }
    // The product's dates count days from 1899-12-30, as the spreadsheet does.
    void data(lxw_worksheet *p, int linha, int coluna, DateTime valor)
    {
        // The fraction of the value is the time: 45000 is shown as a date alone, 45000.5 with
        // 12:00:00. A date and time at exactly midnight also shows as a plain date.
        const bool comHora = valor.value() != valor.date().value();
        worksheet_write_number(p, linha, static_cast<lxw_col_t>(coluna), valor.value(), comHora ? dataHora_ : data_);
    }
    void fecha()
    {
        const lxw_error erro = workbook_close(livro_);
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // the throw; otherwise the destructor would close it twice.
        livro_ = nullptr;
        if (erro != LXW_NO_ERROR)
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(caminho_, QString::fromUtf8(lxw_strerror(erro))));
    }

private:
    QString caminho_;
    QByteArray nome_;
    lxw_workbook *livro_ = nullptr;
    lxw_format *data_ = nullptr;
    lxw_format *dataHora_ = nullptr;
};

// Gives the text as the reports show it when the field has a display format, and the plain field
// text otherwise.
QString textoExibido(const Field &campo)
{
    if (campo.DisplayFormat().isEmpty())
        return campo.AsString();
    return formatReportValue(DataSetRowSource::fieldValue(campo), campo.DisplayFormat());
}

} // namespace

void ExportaPlanilhaTextual(DataSet &Dados, const QString &Caminho, int NumeroTotalColunas)
{
    Pasta pasta(Caminho);
    lxw_worksheet *planilha = pasta.planilha(QString());
    // 0 stands for all columns, and a larger request is cut to what exists: 5 asked of a set with
    // 3 fields gives 3.
    const int colunas = NumeroTotalColunas == 0 ? Dados.FieldCount() : std::min(NumeroTotalColunas, Dados.FieldCount());
    // Excel's standard column width, in characters.
    std::vector<double> larguras(static_cast<size_t>(std::max(colunas, 0)), 8.43);
    int linha = 0;
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        ++linha;
        for (int c = 0; c < colunas; ++c) {
            const Field &campo = Dados.Fields(c);
            double &largura = larguras[static_cast<size_t>(c)];
            // Titles are written along with the first data row, so an empty data set leaves the
            // sheet without them.
            if (linha == 1) {
                const QString titulo = campo.DisplayLabel();
                if (largura < titulo.size())
                    largura = titulo.size() + 3;
                pasta.texto(planilha, 0, c, titulo);
            }
            const QString texto = campo.AsString();
            // The margin of 10 is added only when a text outgrows the current width. A
            // 20-character text over 8.43 sets 30, and a later one of 25 changes nothing.
            if (!campo.IsNull() && largura < texto.size())
                largura = texto.size() + 10;
            double numero = 0;
            DateTime data;
            // The text decides, not the field type, and a number is tried before a date. A
            // character field holding "123" therefore becomes a numeric cell.
            if (TryStrToFloat(texto, numero))
                pasta.numero(planilha, linha, c, numero);
            else if (TryStrToDateTime(texto, data))
                pasta.data(planilha, linha, c, data);
            else
                pasta.texto(planilha, linha, c, texto);
        }
    }
    // Widths are known only after the last row, so they are set at the end.
    for (int c = 0; c < colunas; ++c)
        worksheet_set_column(planilha, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             larguras[static_cast<size_t>(c)], nullptr);
    pasta.fecha();
}

void ExportaPlanilhaTipada(DataSet &Dados, const QString &Caminho)
{
    Pasta pasta(Caminho);
    lxw_worksheet *planilha = pasta.planilha(QStringLiteral("Relatório"));
    // Adds a second, empty sheet behind the report; nothing is written to it.
    pasta.planilha(QString());
    // Titles are written before the loop, so here an empty data set still gets its header row.
    for (int c = 0; c < Dados.FieldCount(); ++c)
        pasta.texto(planilha, 0, c, Dados.Fields(c).DisplayLabel());
    int linha = 0;
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        ++linha;
        for (int c = 0; c < Dados.FieldCount(); ++c) {
            const Field &campo = Dados.Fields(c);
            // A null leaves the cell blank, so it cannot be mistaken for 0 or an empty text.
            if (campo.IsNull())
                continue;
            switch (campo.DataType()) {
            case FieldType::Float:
                pasta.numero(planilha, linha, c, campo.AsFloat());
                break;
            case FieldType::Integer:
            case FieldType::LargeInt:
                // Numeric cells hold doubles, which are exact for whole numbers up to 2^53 (about
                // 9 x 10^15); larger ones are rounded.
                pasta.numero(planilha, linha, c, static_cast<double>(campo.AsLargeInt()));
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                pasta.data(planilha, linha, c, campo.AsDateTime());
                break;
            default:
                // The remaining types go out as text with the field's display format applied,
                // while numbers and dates above keep their raw value.
                pasta.texto(planilha, linha, c, textoExibido(campo));
            }
        }
    }
    pasta.fecha();
}
