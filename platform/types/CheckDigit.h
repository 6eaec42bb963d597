#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <map>
#include <vector>

// The one weighted-sum check-digit routine. Each bank or document names its own
// parameter set instead of writing another loop:
//
//     // Boleto bar code: weights 2..9 from the right, modulo 11, remainders
//     // 0, 1 and 10 give the digit 1.
//     const CheckDigit BarCodeDigit = CheckDigit::modulo11(9).mapping({{0, "1"}, {1, "1"}, {10, "1"}});
//     QString dv = BarCodeDigit.digit(fortyThreeDigits);
//
//     // Digitable line fields: 2,1,2,1 from the right, digits of each product added.
//     int dv = CheckDigit::modulo10().digitValue(u"001905009");
//
// The sum is S = sum(digit × weight), the weights cycling from the first digit
// taken (the rightmost one unless fromLeft()); with sumProductDigits() each
// product adds its own decimal digits (14 adds 1 + 4). The remainder is
// r = S mod modulus. The digit is, by default, modulus − r, and 0 when that is
// 10 or 11 (so r = 0 and, for modulo 11, r = 1 give 0); mapping() replaces the
// result for chosen remainders ("P", "1", "0" ...).
//
// A character that is not 0-9 throws EConvertError unless the set says to skip
// it (it then takes no weight) or to count it as zero.
class CheckDigit
{
public:
    enum class NonDigits { Fail, Skip, AsZero };

    CheckDigit(std::vector<int> weights, int modulus);

    // Weights 2, 3, ..., maxWeight from the right, then 2 again.
    static CheckDigit modulo11(int maxWeight);
    // Weights 2, 1, 2, 1 ... from the right, digits of each product added.
    static CheckDigit modulo10();

    CheckDigit &fromLeft();
    CheckDigit &sumProductDigits();
    CheckDigit &nonDigits(NonDigits rule);
    CheckDigit &mapping(std::initializer_list<std::pair<const int, QString>> remainderToDigit);

    int sum(QStringView digits) const;
    int remainder(QStringView digits) const { return sum(digits) % modulus_; }
    QString digit(QStringView digits) const;
    // The digit as a number; for a mapping that can give a letter use digit().
    int digitValue(QStringView digits) const;
    // The digit for a remainder already computed.
    QString digitForRemainder(int remainder) const;

private:
    std::vector<int> weights_;
    int modulus_;
    bool fromLeft_ = false;
    bool sumProductDigits_ = false;
    NonDigits nonDigits_ = NonDigits::Fail;
    std::map<int, QString> mapping_;
};
