#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// An amount in Brazilian Portuguese words ("valor por extenso"), as cheques,
// receipts, duplicatas and promissory notes write it:
//   1234567.89 -> "um milhão, duzentos e trinta e quatro mil, quinhentos e
//                  sessenta e sete reais e oitenta e nove centavos"
// Thousands always read "um mil"; the unit word follows the whole amount,
// cents included (1.99 is "um real e ..."); 0 and amounts of one trillion or
// more give an empty text. A negative amount is an EConvertError.
//
// Two ways to use it: assign Value and read Text, or call GetExtenso. The
// currency words (unit singular, unit plural, fraction singular, fraction
// plural; "real", "reais", "centavo", "centavos" by default) may be blanks:
// four single blanks give bare numbers in words ("quinze" and two blanks).
class TExtenso : public QObject
{
    Q_OBJECT
public:
    explicit TExtenso(QObject *AOwner = nullptr);

    double Value() const { return FValue; }
    // A new value sets Text; the value already stored changes nothing.
    void SetValue(double AValue);
    const QString &Text() const { return FText; }

    const QStringList &CurrencyWords() const { return FCurrency; }
    // Copies the first entries (at most four) over the words, position by
    // position, then writes Text again for the stored value.
    void SetCurrencyWords(const QStringList &Words);

    QString GetExtenso(double AValue) const;
    static QString GetExtensoFmt(double AValue, const QString &AUnit, const QString &AUnits, const QString &AFrac,
                                 const QString &AFracs);

private:
    QString FText;
    double FValue = 0;
    QStringList FCurrency;
};
