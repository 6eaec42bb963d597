/*
 * Exercises fixed-width records from table to file. Tables are built and checked at compile time,
 * some by editing another table; a FixedRecord over a table takes values through set, gives its
 * line through toLine or writeTo, and is rebuilt from a line by parse, after which typed getters
 * read the fields. The tests compare lines with hand-written text position by position, and check
 * that each refusal names the record, field and place. Most share the Detalhe table and the record
 * made by filled(), so a change to either moves many expected values.
 */
#include "platform/types/AccentFolding.h"
#include "platform/types/FixedRecord.h"
#include "platform/types/Format.h"

#include <QTemporaryDir>

#include <functional>

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A record of every kind, 100 positions.
inline constexpr auto Detalhe = MakeRecord("Detalhe de teste", 100,
                                           {
                                               RecordField::num("BANCO", 1, 3),
                                               RecordField::constant("LOTE", 4, "0001"),
                                               RecordField::constant("TIPO_REGISTRO", 8, "3"),
                                               RecordField::text("NOME", 9, 30),
                                               RecordField::date("DATA", 39),
                                               RecordField::date("DATA_CURTA", 47, DateForm::DDMMYY),
                                               RecordField::amount("VALOR", 53, 15),
                                               RecordField::num("AGENCIA", 68, 5).keepFirst(),
                                               RecordField::textAsIs("CHAVE", 73, 20),
                                               RecordField::date("HORA", 93, DateForm::HHNNSS),
                                               RecordField::blank("BRANCOS", 99, 2),
                                           });

// The family's trailer and one bank's edits of it.
inline constexpr auto Trailer = MakeRecord("Trailer de arquivo", 40,
                                           {
                                               RecordField::num("BANCO", 1, 3),
                                               RecordField::constant("LOTE", 4, "9999"),
                                               RecordField::constant("TIPO_REGISTRO", 8, "9"),
                                               RecordField::blank("BRANCOS", 9, 9),
                                               RecordField::num("QTDE_LOTES", 18, 6),
                                               RecordField::num("QTDE_REGISTROS", 24, 6),
                                               RecordField::blank("BRANCOS", 30, 11),
                                           });
// Each edit returns a new table and must still tile all 40 positions. The last one takes out two
// neighbouring fields, QTDE_REGISTROS at 24 to 29 and the blank at 30 to 40, and puts in two that
// cover 24 to 31 and 32 to 40.
inline constexpr auto TrailerDoBanco = Trailer.renamed("Trailer do banco")
                                           .withFixed("BANCO", "341")
                                           .with("QTDE_LOTES", RecordField::zeros("ZEROS", 18, 6))
                                           .replace<2>("QTDE_REGISTROS", {
                                                                              RecordField::num("QTDE_REGISTROS", 24, 8),
                                                                              RecordField::textAsIs("USO_BANCO", 32, 9),
                                                                          });

// Seven fields before and seven after: two were exchanged for two, and the other edits are one for
// one.
static_assert(TrailerDoBanco.fields.size() == 7);
static_assert(TrailerDoBanco.has("USO_BANCO") && !TrailerDoBanco.has("QTDE_LOTES"));

// The checks a wrong table fails on (MakeRecord would stop the build with them).
template <std::size_t N>
constexpr TableProblem problemOf(std::string_view name, int width, const RecordField (&fields)[N])
{
    // The table is filled by hand because problem() has to return its verdict as a value, which
    // lets a static_assert compare it with the fault expected.
    RecordTable<N> t;
    t.name = name;
    t.width = width;
    for (std::size_t i = 0; i < N; ++i)
        t.fields[i] = fields[i];
    return RecordTable<N>::problem(t);
}
// Field A covers positions 1 and 2, so B has to start at 3. Starting at 4 leaves a hole and
// starting at 2 overlaps, and both give the same verdict.
static_assert(problemOf("ok", 5, {RecordField::num("A", 1, 2), RecordField::text("B", 3, 3)}) == TableProblem::None);
static_assert(problemOf("gap", 6, {RecordField::num("A", 1, 2), RecordField::text("B", 4, 3)}) == TableProblem::GapOrOverlap);
static_assert(problemOf("overlap", 4, {RecordField::num("A", 1, 2), RecordField::text("B", 2, 3)}) == TableProblem::GapOrOverlap);
// The fields join correctly but end at 5 in a record of width 6, which is a different fault from a
// gap between fields.
static_assert(problemOf("short", 6, {RecordField::num("A", 1, 2), RecordField::text("B", 3, 3)}) == TableProblem::WidthMismatch);
static_assert(problemOf("long fixed", 2, {RecordField::constant("A", 1, 2, "123")}) == TableProblem::FixedTooLong);
static_assert(problemOf("letters", 2, {RecordField{"A", 1, 2, FieldKind::Numeric, "1A"}}) == TableProblem::FixedNotDigits);
static_assert(problemOf("twice", 4, {RecordField::num("A", 1, 2), RecordField::text("A", 3, 2)}) == TableProblem::DuplicateName);
// Blank fields may share a name, as the two BRANCOS of Trailer do; other fields are looked up by
// name and may not.
static_assert(problemOf("blanks may", 4, {RecordField::blank("F", 1, 2), RecordField::blank("F", 3, 2)}) == TableProblem::None);
// RecordField::date takes no length, so a wrong one can only be written as an aggregate. Six
// positions do not suit the form a field has when none is given.
static_assert(problemOf("date", 6, {RecordField{"D", 1, 6, FieldKind::Date}}) == TableProblem::DateLength);

QString q(const char *s)
{
    return QString::fromUtf8(s);
}

// The common starting record. DATA_CURTA stays unset to show a missing date, VALOR ends in half a
// cent to show rounding, and NOME (31 characters for 30 positions) and AGENCIA (7 digits for 5)
// are too long to show cutting.
FixedRecord filled()
{
    FixedRecord r(Detalhe);
    r.set("BANCO", 341)
        .set("NOME", q("José da Conceição & Filhos Ltda"))
        .set("DATA", DateTime::fromDate(2024, 2, 29))
        .set("VALOR", Currency::fromString("1234.565"))
        .set("AGENCIA", "1234567")
        .set("CHAVE", "chave@pix.com.br")
        .set("HORA", DateTime::fromDateTime(2024, 2, 29, 13, 5, 9));
    return r;
}

TEST(FixedRecord, WritesEveryKindAtItsPositions)
{
    // Written by hand from the table above.
    const QString golden = q("341"                            // 1-3 banco
                             "0001"                           // 4-7 lote
                             "3"                              // 8 tipo
                             "JOSE DA CONCEICAO & FILHOS LTD" // 9-38 nome, folded, upper, cut
                             "29022024"                       // 39-46 data
                             "000000"                         // 47-52 no date
                             "000000000123457"                // 53-67 cents, half away from zero
                             "12345"                          // 68-72 agencia, first 5
                             "chave@pix.com.br    "           // 73-92 as given
                             "130509"                         // 93-98 hora
                             "  ");                           // 99-100
    // The expected text is typed by hand, so its own width is checked first; a slip there would
    // otherwise look like a fault in the record.
    ASSERT_EQ(golden.size(), 100);
    EXPECT_EQ(filled().toLine(), golden);
    // Nothing set: constants, blanks for text, zeros for numbers, amounts and dates.
    EXPECT_EQ(FixedRecord(Detalhe).toLine(), q("000" "0001" "3") + QString(30, u' ') + QString(8 + 6 + 15 + 5, u'0') +
                                                 QString(20, u' ') + q("000000" "  "));
}

TEST(FixedRecord, ReadsBackWhatItWrote)
{
    // Reading gives back what the line holds, not what was set: the cut name and the rounded
    // amount stay as written.
    const FixedRecord r = FixedRecord::parse(Detalhe, filled().toLine(), {"RET.TXT", 7});
    EXPECT_EQ(r.number("BANCO"), 341);
    EXPECT_EQ(r.text("NOME"), q("JOSE DA CONCEICAO & FILHOS LTD"));
    // raw() keeps the padding of the field, while text() drops the trailing blanks.
    EXPECT_EQ(r.raw("CHAVE"), q("chave@pix.com.br    "));
    EXPECT_EQ(r.date("DATA"), DateTime::fromDate(2024, 2, 29));
    // Six zeros in a date field read as no date and not as an error.
    EXPECT_TRUE(r.date("DATA_CURTA").isZero());
    EXPECT_EQ(r.amount("VALOR"), Currency::fromString("1234.57"));
    EXPECT_EQ(r.text("AGENCIA"), q("12345"));
    EXPECT_EQ(FormatDateTime("hh:nn:ss", r.date("HORA")), q("13:05:09"));
    EXPECT_TRUE(r.isBlank("BRANCOS"));
    EXPECT_EQ(r.text("TIPO_REGISTRO"), q("3"));
}

TEST(FixedRecord, DateFormsAndNoDate)
{
    static constexpr auto Datas = MakeRecord("Datas", 32,
                                             {
                                                 RecordField::date("A", 1, DateForm::DDMMYYYY),
                                                 RecordField::date("B", 9, DateForm::YYYYMMDD),
                                                 RecordField::date("C", 17, DateForm::DDMMYY).inCentury(2000),
                                                 RecordField::date("D", 23, DateForm::YYMMDD),
                                                 RecordField::date("E", 29, DateForm::HHNN),
                                             });
    // One DateTime feeds all five fields, and each takes only the parts its form has. The year
    // 2069 is at the edge of the two-digit rule: 69 is the last year field D reads as 20yy.
    FixedRecord w(Datas);
    const DateTime d = DateTime::fromDateTime(2069, 12, 31, 23, 59, 0);
    w.set("A", d).set("B", d).set("C", d).set("D", d).set("E", d);
    EXPECT_EQ(w.toLine(), q("31122069" "20691231" "311269" "691231" "2359"));

    const FixedRecord r = FixedRecord::parse(Datas, q("01011970" "        " "010170" "700101" "0000"));
    EXPECT_EQ(r.date("A"), DateTime::fromDate(1970, 1, 1));
    EXPECT_TRUE(r.date("B").isZero()); // blanks: no date
    // The same two digits, 70, read as 2070 here because inCentury(2000) fixes the century, and as
    // 1970 in D, which has no such setting.
    EXPECT_EQ(r.date("C"), DateTime::fromDate(2070, 1, 1)); // the field's century
    EXPECT_EQ(r.date("D"), DateTime::fromDate(1970, 1, 1)); // above 69 is 19yy
    EXPECT_EQ(FixedRecord::parse(Datas, q("00000000" "00000000" "000000" "691231" "0000")).date("D"),
              DateTime::fromDate(2069, 12, 31));
}

TEST(FixedRecord, FamilyEditsChangeOnlyTheNamedFields)
{
    FixedRecord t(TrailerDoBanco);
    // Only these two fields need values: BANCO now carries its constant 341, and ZEROS fills its
    // six positions by itself.
    t.set("QTDE_REGISTROS", 12).set("USO_BANCO", "X");
    EXPECT_EQ(t.toLine(), q("341" "9999" "9" "         " "000000" "00000012" "X        "));
    EXPECT_THROW(t.set("BANCO", 1), FixedRecordError); // now a constant
    EXPECT_THROW(t.set("QTDE_LOTES", 1), FixedRecordError); // no longer there
    // The family table is untouched.
    FixedRecord f(Trailer);
    // All three sets must succeed, which shows that BANCO is still an open field and QTDE_LOTES
    // still exists in the table the edits started from.
    f.set("BANCO", 1).set("QTDE_LOTES", 2).set("QTDE_REGISTROS", 3);
    EXPECT_EQ(f.toLine(), q("001" "9999" "9" "         " "000002" "000003" "           "));
}

// One refused write. The field is the name the error must carry, even when the table has no such
// field; a null message means that only the record and field names are compared.
struct WriteErrorCase {
    const char *name;
    const char *field;
    std::function<void(FixedRecord &)> write;
    const char *message;
};

TEST(FixedRecord, ValuesThatDoNotFitAreErrorsNamingRecordAndField)
{
    // A number that is too long is refused and not cut, unless its field says which end to keep:
    // "0341" fails for BANCO although its extra digit is a zero. The amount 10000000000000 is
    // 10^15 cents, 16 digits for 15 positions. A value of the wrong type for the field, such as an
    // amount for a text, is refused too.
    const WriteErrorCase cases[] = {
        {"number_too_long", "BANCO", [](FixedRecord &r) { r.set("BANCO", 1000); },
         "Registro Detalhe de teste, campo BANCO (posições 1 a 3): o valor '1000' não cabe em 3 posições."},
        {"digits_text_too_long", "BANCO", [](FixedRecord &r) { r.set("BANCO", "0341"); }, nullptr},
        {"not_digits", "BANCO", [](FixedRecord &r) { r.set("BANCO", "34-1"); },
         "Registro Detalhe de teste, campo BANCO (posições 1 a 3): o valor '34-1' não é numérico."},
        {"negative_number", "BANCO", [](FixedRecord &r) { r.set("BANCO", -1); }, nullptr},
        {"amount_too_long", "VALOR", [](FixedRecord &r) { r.set("VALOR", Currency::fromString("10000000000000")); },
         nullptr},
        {"negative_amount", "VALOR", [](FixedRecord &r) { r.set("VALOR", Currency::fromString("-0.01")); },
         "Registro Detalhe de teste, campo VALOR (posições 53 a 67): o valor '-0,01' é negativo."},
        {"control_character", "NOME", [](FixedRecord &r) { r.set("NOME", "A\tB"); }, nullptr},
        {"line_break", "CHAVE", [](FixedRecord &r) { r.set("CHAVE", "A\nB"); }, nullptr},
        {"constant_field", "LOTE", [](FixedRecord &r) { r.set("LOTE", "0002"); }, nullptr},
        {"blank_field", "BRANCOS", [](FixedRecord &r) { r.set("BRANCOS", "X"); }, nullptr},
        {"amount_in_text", "NOME", [](FixedRecord &r) { r.set("NOME", Currency()); }, nullptr},
        {"date_in_number", "BANCO", [](FixedRecord &r) { r.set("BANCO", DateTime()); }, nullptr},
        {"unknown_field", "NOME_ERRADO", [](FixedRecord &r) { r.set("NOME_ERRADO", "x"); }, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        FixedRecord r(Detalhe);
        const QString before = r.toLine();
        try {
            k.write(r);
            // ADD_FAILURE lets the loop go on, so one case that does not throw still leaves the
            // others tested; FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const FixedRecordError &e) {
            EXPECT_EQ(e.record, q("Detalhe de teste"));
            EXPECT_EQ(e.field, q(k.field));
            if (k.message) {
                EXPECT_EQ(e.message(), q(k.message));
            }
        }
        // A set that throws must leave the line as it was, so a caller that catches the error
        // still has the record it had before.
        EXPECT_EQ(r.toLine(), before); // nothing half-written
    }
}

TEST(FixedRecord, CuttingOnlyWhereTheTableSaysSo)
{
    static constexpr auto Cortes = MakeRecord("Cortes", 16,
                                              {
                                                  RecordField::num("PRIMEIROS", 1, 3).keepFirst(),
                                                  RecordField::num("ULTIMOS", 4, 3).keepLast(),
                                                  RecordField::text("NOME", 7, 4),
                                                  RecordField::text("CODIGO", 11, 3).mustFit(),
                                                  RecordField::text("DIREITA", 14, 3).rightAligned(),
                                              });
    // From 12345, keepFirst leaves 123 and keepLast leaves 345. A text field is cut at its end
    // without being told to, unless mustFit forbids it.
    FixedRecord r(Cortes);
    r.set("PRIMEIROS", "12345").set("ULTIMOS", "12345").set("NOME", "abcdef").set("CODIGO", "ab").set("DIREITA", "x");
    EXPECT_EQ(r.toLine(), q("123" "345" "ABCD" "AB " "  X"));
    // A right-aligned text loses characters on the left, the side where it would be padded: wxyz
    // becomes XYZ.
    r.set("DIREITA", "wxyz");
    EXPECT_EQ(r.raw("DIREITA"), q("XYZ"));
    EXPECT_THROW(r.set("CODIGO", "abcd"), FixedRecordError);
}

TEST(FixedRecord, AmountDecimals)
{
    static constexpr auto Valores = MakeRecord("Valores", 20,
                                               {
                                                   RecordField::amount("INTEIRO", 1, 5, 0),
                                                   RecordField::amount("CINCO", 6, 15, 5),
                                               });
    FixedRecord r(Valores);
    // With no decimals 2.5 is rounded away from zero to 3. With five decimals 1.2345 becomes
    // 123450, the last digit being a zero because Currency holds only four.
    r.set("INTEIRO", Currency::fromString("2.5")).set("CINCO", Currency::fromString("1.2345"));
    EXPECT_EQ(r.toLine(), q("00003" "000000000123450"));
    const FixedRecord back = FixedRecord::parse(Valores, r.toLine());
    // The rounding happened on writing, so 2.5 cannot be recovered from the line.
    EXPECT_EQ(back.amount("INTEIRO"), Currency::fromString("3"));
    EXPECT_EQ(back.amount("CINCO"), Currency::fromString("1.2345"));
}

TEST(FixedRecord, BadInputLinesSayFileLinePositionFieldAndValue)
{
    QString line = filled().toLine();
    // QString::replace counts from 0 and the table from 1, so offset 52 is position 53, the start
    // of VALOR.
    line.replace(52, 15, "0000000001234AB");
    // parse() accepts this line because its length is right; the contents of VALOR are judged only
    // when amount() asks for them. A line with one bad field can therefore still give its other
    // fields.
    const FixedRecord r = FixedRecord::parse(Detalhe, line, {"RET0101.RET", 5});
    try {
        r.amount("VALOR");
        FAIL();
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.message(), q("Arquivo RET0101.RET, linha 5, posição 53, campo VALOR do registro Detalhe de "
                                 "teste: o valor '0000000001234AB' não é um valor numérico."));
        EXPECT_EQ(e.place.line, 5);
        EXPECT_EQ(e.position, 53);
        EXPECT_EQ(e.value, q("0000000001234AB"));
    }

    line = filled().toLine();
    // The digits are well formed, but 31 February is no day of the calendar.
    line.replace(38, 8, "31022024");
    EXPECT_THROW(FixedRecord::parse(Detalhe, line).date("DATA"), FixedRecordError);
    // Only a field wholly of zeros or wholly of blanks means no date; a blank among the digits is
    // an error.
    line.replace(38, 8, "0000 024");
    EXPECT_THROW(FixedRecord::parse(Detalhe, line).date("DATA"), FixedRecordError);
    line.replace(0, 3, "3 1");
    EXPECT_THROW(FixedRecord::parse(Detalhe, line).number("BANCO"), FixedRecordError);

    // Read as the bank readers always did: short lines as if blank-filled.
    const FixedRecord shortLine =
        FixedRecord::parse(Detalhe, filled().toLine().left(60), {"RET0101.RET", 9}, LineLength::Lenient);
    // The first 60 characters hold all of DATA (39 to 46) but only 8 of the 15 positions of VALOR.
    // The date is read, while the amount is digits followed by filled-in blanks and is refused.
    EXPECT_EQ(shortLine.date("DATA"), DateTime::fromDate(2024, 2, 29));
    EXPECT_THROW(shortLine.amount("VALOR"), FixedRecordError);
    // The lenient reading also drops what lies past the width of the record.
    EXPECT_EQ(FixedRecord::parse(Detalhe, filled().toLine() + "XYZ", {}, LineLength::Lenient).toLine(),
              filled().toLine());

    try {
        // Without LineLength::Lenient a line one character short is refused by parse itself,
        // before any field is read. The message speaks of the whole line and so gives no position
        // or field.
        FixedRecord::parse(Detalhe, filled().toLine().left(99), {"RET0101.RET", 8});
        FAIL();
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.message(),
                  q("Arquivo RET0101.RET, linha 8: o registro Detalhe de teste deve ter 100 posições e a linha tem 99."));
    }
}

// A reader's table: only the fields it takes, overlapping where a bank code
// lies inside a bar code.
inline constexpr auto SegmentoO = MakeReadRecord("Segmento O (retorno)", 240,
                                                 {
                                                     RecordField::num("BANCO", 18, 3),
                                                     RecordField::textAsIs("CODIGO_BARRAS", 18, 44),
                                                     RecordField::text("NOME", 62, 30),
                                                     RecordField::date("DATA_PAGAMENTO", 100),
                                                     RecordField::amount("VALOR_PAGO", 108, 15),
                                                 });

TEST(FixedRecord, ReadTablesTakeOnlyTheirFieldsOverlapsAllowed)
{
    QString line = QString(240, u' ');
    // The 44 digits fill positions 18 to 61, and BANCO reads the first three of them, 356, from
    // the same characters as CODIGO_BARRAS.
    line.replace(17, 44, QStringLiteral("35691166700000245670123400567890000000000012"));
    line.replace(61, 8, QStringLiteral("CIA LUZ "));
    // Date and amount are neighbours, so one replacement fills both: 8 digits of date from
    // position 100, then 15 digits that stand for 24567 cents.
    line.replace(99, 23, QStringLiteral("21122026000000000024567"));
    const FixedRecord r = FixedRecord::parse(SegmentoO, line, {QStringLiteral("r.ret"), 4});
    EXPECT_EQ(r.number("BANCO"), 356);
    EXPECT_EQ(r.raw("CODIGO_BARRAS").left(3), QStringLiteral("356"));
    EXPECT_EQ(r.text("NOME"), QStringLiteral("CIA LUZ"));
    EXPECT_EQ(r.amount("VALOR_PAGO"), Currency::fromCents(24567));
    EXPECT_EQ(r.date("DATA_PAGAMENTO"), DateTime::fromDate(2026, 12, 21));
    EXPECT_EQ(FixedRecord::parse(SegmentoO, line.left(70), {}, LineLength::Lenient).text("NOME"),
              QStringLiteral("CIA LUZ"));

    FixedRecord written(SegmentoO);
    // A table made for reading cannot be written through: BANCO and CODIGO_BARRAS share positions,
    // so setting one would change the other.
    EXPECT_THROW(written.set("NOME", "X"), FixedRecordError);
    // Overlaps are allowed in a read table, but the width still binds. The lambda starts from a
    // good table and moves B to 8, so that it ends at 12 in a record of 10.
    static_assert(RecordTable<2>::problem([] {
                      RecordTable<2> t = MakeReadRecord("t", 10, {RecordField::num("A", 1, 5), RecordField::num("B", 3, 5)});
                      t.fields[1].first = 8;
                      return t;
                  }()) == TableProblem::FieldPastWidth);
}

TEST(FixedRecord, WrittenThroughTheTextFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("PG0101.REM");
    {
        // The writer lives in its own block, so the file is closed and its object gone before the
        // reader opens it.
        TextFileWriter w(file);
        filled().writeTo(w);
        FixedRecord t(TrailerDoBanco);
        t.set("QTDE_REGISTROS", 3);
        t.writeTo(w);
        FixedRecord polish(Detalhe);
        // Folding and upper-casing leave the Ł, which set() accepts; only writeTo knows the
        // encoding of the file, so the refusal comes there.
        polish.set("NOME", q("Załoga"));
        try {
            polish.writeTo(w);
            ADD_FAILURE() << "no error";
        } catch (const FixedRecordError &e) {
            EXPECT_EQ(e.message(), q("Arquivo ") + file +
                                       q(", linha 3, posição 11, campo NOME do registro Detalhe de teste: o valor "
                                         "'ZAŁOGA                        ' contém o caractere 'Ł', que a codificação "
                                         "Windows-1252 não tem."));
        }
        w.close();
        // The refused record is not counted, so the file keeps two whole lines and could take
        // further ones.
        EXPECT_EQ(w.lineCount(), 2);
    }
    TextFileReader reader(file);
    QString line;
    ASSERT_TRUE(reader.readLine(line));
    // reader.place() gives the file and the number of the line just read, so it has to be taken
    // before the next readLine.
    EXPECT_EQ(FixedRecord::parse(Detalhe, line, reader.place()).text("NOME"), q("JOSE DA CONCEICAO & FILHOS LTD"));
    ASSERT_TRUE(reader.readLine(line));
    try {
        // The second line is the trailer, 40 characters wide, and Detalhe wants 100, so parse
        // refuses it. The place passed in must reach both the exception's members and its message.
        FixedRecord::parse(Detalhe, line, reader.place());
        FAIL();
    } catch (const FixedRecordError &e) {
        EXPECT_EQ(e.place.line, 2);
        EXPECT_TRUE(e.message().startsWith(q("Arquivo ") + file + q(", linha 2:")));
    }
}

TEST(AccentFolding, TheProductTable)
{
    // Ü is left as it is: folding covers the characters of a fixed table, not every accented
    // letter.
    EXPECT_EQ(FoldAccents(q("Ação Über")), q("Acao Über"));
    // Each character gives exactly one, so folding never changes the length of a text or shifts
    // what follows in a record; Æ gives a single A and ß a single b.
    EXPECT_EQ(FoldAccents(q("ÀÁÂÃÄÅÆ ªàæ Çç¢ ÐÑñ ÈË èë ¡ÌÏ ìï ÒØ §°ºòø ÙÛ µùû ÝŸ ¥ýÿ ß Œ œŠ Žž ƒ ²³")),
              q("AAAAAAA aaa Ccc DNn EE ee III ii OO ooooo UU uuu YY yyy b R SS Zz f 23"));
    // Eighteen characters with no letter to stand for them become eighteen blanks and are not
    // removed.
    EXPECT_EQ(FoldAccents(q("\"'£¤©¬±¶¼½¾¿Þ÷þ”†‡")), QString(18, u' '));
    // These come back unchanged, among them the soft hyphen, written as an escape because it
    // cannot be seen in the source.
    EXPECT_EQ(FoldAccents(q("Üüð×¨«»®¯´·¸¹š\u00AD")), q("Üüð×¨«»®¯´·¸¹š\u00AD"));
    EXPECT_EQ(FoldAccents(QString()), QString());
}

} // namespace
