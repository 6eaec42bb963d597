#include "platform/types/CheckDigit.h"

#include "platform/types/Exception.h"

CheckDigit::CheckDigit(std::vector<int> weights, int modulus) : weights_(std::move(weights)), modulus_(modulus)
{
    if (weights_.empty() || modulus_ < 2)
        throw Exception(QStringLiteral("Parâmetros de dígito verificador inválidos."));
}

CheckDigit CheckDigit::modulo11(int maxWeight)
{
    std::vector<int> weights;
    for (int w = 2; w <= maxWeight; ++w)
        weights.push_back(w);
    return CheckDigit(std::move(weights), 11);
}

CheckDigit CheckDigit::modulo10()
{
    CheckDigit c({2, 1}, 10);
    c.sumProductDigits();
    return c;
}

CheckDigit &CheckDigit::fromLeft()
{
    fromLeft_ = true;
    return *this;
}

CheckDigit &CheckDigit::sumProductDigits()
{
    sumProductDigits_ = true;
    return *this;
}

CheckDigit &CheckDigit::nonDigits(NonDigits rule)
{
    nonDigits_ = rule;
    return *this;
}

CheckDigit &CheckDigit::mapping(std::initializer_list<std::pair<const int, QString>> remainderToDigit)
{
    mapping_ = remainderToDigit;
    return *this;
}

int CheckDigit::sum(QStringView digits) const
{
    const qsizetype n = digits.size();
    int total = 0;
    size_t w = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = digits[fromLeft_ ? k : n - 1 - k];
        int value;
        if (c >= u'0' && c <= u'9') {
            value = c.unicode() - '0';
        } else if (nonDigits_ == NonDigits::Skip) {
            continue;
        } else if (nonDigits_ == NonDigits::AsZero) {
            value = 0;
        } else {
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
        }
        int product = value * weights_[w++ % weights_.size()];
        if (sumProductDigits_) {
            int digitsSum = 0;
            for (int p = product; p > 0; p /= 10)
                digitsSum += p % 10;
            product = digitsSum;
        }
        total += product;
    }
    return total;
}

QString CheckDigit::digitForRemainder(int remainder) const
{
    if (auto it = mapping_.find(remainder); it != mapping_.end())
        return it->second;
    const int d = modulus_ - remainder;
    return QString::number(d > 9 ? 0 : d);
}

QString CheckDigit::digit(QStringView digits) const
{
    return digitForRemainder(remainder(digits));
}

int CheckDigit::digitValue(QStringView digits) const
{
    const QString d = digit(digits);
    bool ok = false;
    const int v = d.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(d));
    return v;
}
