#include "platform/types/CheckDigit.h"

#include "platform/types/Exception.h"

#include <array>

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

namespace {

// The weighted sum, instantiated per kind of set so the loop that runs for
// every digit of every bar code and digitable line carries no test that is the
// same for the whole text: the weight index wraps without a division, a product
// below 100 (any weight up to 11) takes the sum of its digits from a table, and
// non-digits are handled out of the loop.
constexpr std::array<unsigned char, 100> DigitSums = [] {
    std::array<unsigned char, 100> t{};
    for (int p = 0; p < 100; ++p)
        t[size_t(p)] = static_cast<unsigned char>(p / 10 + p % 10);
    return t;
}();

// A character that is not 0-9: its value under the set's rule, or -1 when it
// is skipped (it then takes no weight). Kept out of the digit loop.
[[gnu::noinline]] int nonDigitValue(char16_t c, CheckDigit::NonDigits rule)
{
    if (rule == CheckDigit::NonDigits::Skip)
        return -1;
    if (rule == CheckDigit::NonDigits::AsZero)
        return 0;
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(QChar(c)));
}

template <bool SumProductDigits, bool FromLeft>
int weightedSum(const char16_t *digits, qsizetype n, const std::vector<int> &weightList,
                CheckDigit::NonDigits rule)
{
    const int *weights = weightList.data();
    const size_t weightCount = weightList.size();
    int total = 0;
    size_t w = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = FromLeft ? digits[k] : digits[n - 1 - k];
        int value = int(c) - u'0';
        if (unsigned(value) > 9) [[unlikely]] {
            value = nonDigitValue(c, rule);
            if (value < 0)
                continue;
        }
        int product = value * weights[w];
        if (++w == weightCount)
            w = 0;
        if constexpr (SumProductDigits) {
            if (product < 100) {
                product = DigitSums[size_t(product)];
            } else {
                int digitsSum = 0;
                for (int p = product; p > 0; p /= 10)
                    digitsSum += p % 10;
                product = digitsSum;
            }
        }
        total += product;
    }
    return total;
}

} // namespace

int CheckDigit::sum(QStringView digits) const
{
    const char16_t *d = digits.utf16();
    const qsizetype n = digits.size();
    if (sumProductDigits_)
        return fromLeft_ ? weightedSum<true, true>(d, n, weights_, nonDigits_)
                         : weightedSum<true, false>(d, n, weights_, nonDigits_);
    return fromLeft_ ? weightedSum<false, true>(d, n, weights_, nonDigits_)
                     : weightedSum<false, false>(d, n, weights_, nonDigits_);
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
