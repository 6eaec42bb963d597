#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// Number and date texts the way the product writes and reads them (the
// patterns of the original platform, under the Brazilian settings).
//
// Number patterns (FormatFloat, FormatCurr):
//   0   a digit, written even when it is a leading or trailing zero
//   #   a digit, left out when it is a leading or trailing zero
//   .   the decimal separator (the first one; written only when decimals follow)
//   ,   anywhere in a section: group the integer part in thousands
//   'x' "x"  literal text; any other character is written as it stands
//   ;   separates the sections positive;negative;zero. A negative value with a
//       negative section is written without its sign through that section; a
//       value that rounds to zero uses the zero section when there is one, and
//       is never written with a minus sign.
//   The integer part is never cut: digits beyond the placeholders are written.
//   Rounding is half away from zero on the decimal digits. FormatCurr works on
//   the exact amount; FormatFloat first takes the double at 15 significant
//   digits (its real precision), so 1.005 is 1.01 at two places, not 1.00.
//   Examples (Brazilian settings): "#,##0.00" 1234.5 -> "1.234,50";
//   ",0.00" -> same; "0000000000" 12 -> "0000000012"; "0.00;-0.00" -5 -> "-5,00";
//   "0.00##" 1.23456 -> "1,2346"; "R$ #,##0.00" -> "R$ 1.234,50"; "Total:,0".
//   An empty pattern gives the general form (FloatToStr / CurrToStr).
//
// Date patterns (FormatDateTime), letters in either case:
//   d dd  day (1 or 2 digits)       ddd dddd  day name (short, long)
//   m mm  month, or the minutes right after an hour (hh:mm, "ddmmyyyyhhmmss")
//   mmm mmmm  month name            yy yyyy  year (two digits, four digits)
//   h hh  hour (24 h)   n nn  minutes   s ss  seconds   z zzz  milliseconds
//   /  the date separator   :  the time separator   'x' "x"  literal text
//   Every other character, letters included, is written as it stands, so the
//   ISO form "yyyy-mm-ddThh:nn:ss.zzz" works with a bare T.
//
// Reading (StrTo...): the text must be wholly a value; surrounding blanks are
// allowed. Bad text throws EConvertError with the platform's Portuguese message
// ("'abc' não é um valor inteiro válido"); the Try forms return false instead.
// Numbers take the decimal separator of the settings and no thousands
// separator; StrToCurr reads the digits exactly (no double on the way). Dates
// follow the order of ShortDateFormat with the DateSeparator; a two-digit year
// falls in the hundred years around the current one (TwoDigitYearCenturyWindow);
// day and month alone take the current year.

struct FormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
    QStringList LongMonthNames = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    QStringList ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    QStringList LongDayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira",   "sábado"};
    int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings (the library fixes ShortDateFormat at start-up).
FormatSettings &DefaultFormatSettings();

QString FormatFloat(const QString &pattern, double value, const FormatSettings &fs = DefaultFormatSettings());
QString FormatCurr(const QString &pattern, Currency value, const FormatSettings &fs = DefaultFormatSettings());
QString FormatDateTime(const QString &pattern, DateTime value,
                       const FormatSettings &fs = DefaultFormatSettings());

// General forms: up to 15 significant digits (all four decimals for Currency),
// no trailing zeros, no thousands separator.
QString FloatToStr(double value, const FormatSettings &fs = DefaultFormatSettings());
QString CurrToStr(Currency value, const FormatSettings &fs = DefaultFormatSettings());
QString DateToStr(DateTime value, const FormatSettings &fs = DefaultFormatSettings());
// The date, then a blank and the long time unless the time is midnight.
QString DateTimeToStr(DateTime value, const FormatSettings &fs = DefaultFormatSettings());

int StrToInt(const QString &text);
std::int64_t StrToInt64(const QString &text);
int StrToIntDef(const QString &text, int fallback);
double StrToFloat(const QString &text, const FormatSettings &fs = DefaultFormatSettings());
Currency StrToCurr(const QString &text, const FormatSettings &fs = DefaultFormatSettings());
DateTime StrToDate(const QString &text, const FormatSettings &fs = DefaultFormatSettings());
// A date, optionally followed by blanks and a time hh:nn[:ss[.zzz]].
DateTime StrToDateTime(const QString &text, const FormatSettings &fs = DefaultFormatSettings());

bool TryStrToInt(const QString &text, int &value);
bool TryStrToInt64(const QString &text, std::int64_t &value);
bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs = DefaultFormatSettings());
bool TryStrToCurr(const QString &text, Currency &value, const FormatSettings &fs = DefaultFormatSettings());
bool TryStrToDate(const QString &text, DateTime &value, const FormatSettings &fs = DefaultFormatSettings());
bool TryStrToDateTime(const QString &text, DateTime &value, const FormatSettings &fs = DefaultFormatSettings());
