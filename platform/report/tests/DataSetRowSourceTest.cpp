/*
 * Fills an in-memory table with an integer, a money and a date column, feeds it to a report
 * through DataSetRowSource and compares the prepared page's texts with the formatted values.
 */
#include "platform/db/MemTable.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DataSetRowSourceTest, ReportWalksAMemTableWithTypedFormats)
{
    ensureGuiApplication();
    MemTable titulos;
    titulos.AddField(QStringLiteral("NUMERO"), FieldType::Integer);
    titulos.AddField(QStringLiteral("VALOR"), FieldType::Currency);
    titulos.AddField(QStringLiteral("VENCIMENTO"), FieldType::Date);
    titulos.CreateDataSet();
    // A negative `centavos` leaves VALOR unset, which gives the second row a null amount; 123456
    // cents print as 1.234,56.
    auto linha = [&](int numero, std::int64_t centavos, int dia) {
        titulos.Append();
        titulos.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(numero);
        if (centavos >= 0)
            titulos.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency::fromCents(centavos));
        titulos.FieldByName(QStringLiteral("VENCIMENTO")).SetAsDateTime(DateTime::fromDate(2026, 12, dia));
        titulos.Post();
    };
    linha(10, 123456, 5);
    linha(11, -1, 20);

    DataSetRowSource fonte(titulos);
    Report relatorio;
    relatorio.source = &fonte;
    ReportBand *detalhe = relatorio.addBand(ReportBandType::Detail, 6);
    detalhe->addField(QStringLiteral("NUMERO"), 0, 0, 20, 5);
    detalhe->addField(QStringLiteral("VALOR"), 30, 0, 30, 5)->displayFormat = QStringLiteral("#,##0.00");
    detalhe->addField(QStringLiteral("VENCIMENTO"), 70, 0, 30, 5)->displayFormat = QStringLiteral("dd/mm/yyyy");
    relatorio.prepare();
    // Two rows of three fields give six texts. The null amount still yields an empty text, and the
    // walk starts at row 10 wherever appending left the table's cursor.
    EXPECT_EQ(relatorio.page(0).texts(),
              QStringList({QStringLiteral("10"), QStringLiteral("1.234,56"), QStringLiteral("05/12/2026"),
                           QStringLiteral("11"), QString(), QStringLiteral("20/12/2026")}));
}

} // namespace
