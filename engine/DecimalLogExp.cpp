// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalApproximation.h"
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <cmath>

using namespace DecimalApproximation;
using DecimalInternals::digitCount;

// Logarithms, the exponential and the powers that go through them, correctly rounded.

namespace
{

// e^t beyond these lies surely outside the range: above ln(10^10000) ≈ 23025.9 it overflows,
// below ln(10^-10036 / 2) ≈ -23109.3 it rounds to zero. Between them the rounding decides.
constexpr double kExpOverflow = 23100;
constexpr double kExpUnderflow = -23200;

long long adjustedExponent(const Decimal& x)
{
    return x.exponent() + digitCount(x.coefficient()) - 1;
}

// ln x for a positive x other than one, in double precision, also close to one.
double lnEstimate(const Decimal& x)
{
    const Decimal step = DecimalSubtract(x, Decimal::one(), RoundingMode::RoundBankers);
    if (std::fabs(step.doubleValue()) < 0.5)
        return std::log1p(step.doubleValue());
    return std::log(static_cast<double>(x.coefficient())) + x.exponent() * std::log(10.0);
}

// ln x, or ln x divided by ln 2 or ln 10 when `divisor` names that constant.
Decimal logarithm(const Decimal& x, BigInt (*divisor)(unsigned))
{
    if (x.isNaN() || x.isNegative() || x.isZero())
        return Decimal::notANumber();
    // The one exact result that approximations cannot settle: they straddle zero.
    if (x.isEqual(Decimal::one()))
        return Decimal::zero();
    // Close to one the logarithm is as small as x - 1: that many more bits keep its digits.
    const unsigned extra =
        leadingFractionZeroBits(DecimalSubtract(x, Decimal::one(), RoundingMode::RoundBankers));
    return correctlyRounded([&x, divisor, extra](unsigned precision) {
        const unsigned working = precision + extra;
        Fixed ln = lnOf(toBig(x.coefficient()), 0, x.exponent(), working);
        if (divisor) {
            // The divisor's own error adds less than one unit per unit of the quotient's
            // whole part.
            const BigInt magnitude = abs(ln.value);
            BigInt quotient = (magnitude << working) / divisor(working);
            ln.error += (magnitude >> working) + 2;
            ln.value = ln.value < 0 ? BigInt(-quotient) : quotient;
        }
        return fromFixed(ln, working);
    });
}

// |base|^exponent with the given sign, for a positive |base| other than one.
Decimal powerByLogarithm(const Decimal& base, const Decimal& exponent, bool negative,
                         RoundingMode mode)
{
    const Decimal magnitude = DecimalAbsolute(base);
    const double ln = lnEstimate(magnitude);
    // Far beyond the range either way: a base other than one has a logarithm of at least
    // about 10^-38 in magnitude.
    const bool growing = (ln > 0) != exponent.isNegative();
    if (adjustedExponent(exponent) > 60)
        return growing ? Decimal::notANumber() : Decimal::zero();
    const double estimate = exponent.doubleValue() * ln;
    if (estimate > kExpOverflow)
        return Decimal::notANumber();
    if (estimate < kExpUnderflow)
        return Decimal::zero();
    // ln |base| with as many more bits as the exponent's whole part has, so that their product
    // keeps the precision's fraction bits.
    const unsigned exponentBits = static_cast<unsigned>(
        std::max<long long>(0, adjustedExponent(exponent) + 1) * 3322 / 1000 + 2);
    const BigInt c = toBig(exponent.coefficient());
    return correctlyRounded(
        [&](unsigned precision) {
            const unsigned working = precision + exponentBits;
            const Fixed ln = lnOf(toBig(magnitude.coefficient()), 0, magnitude.exponent(), working);
            BigInt t = abs(ln.value) * c;
            if (exponent.exponent() >= 0)
                t *= powerOfTen(exponent.exponent());
            else
                t /= powerOfTen(-exponent.exponent());
            t >>= exponentBits;
            // |exponent| < 2^exponentBits, so the logarithm's error shrinks or stays.
            const Fixed product{(ln.value < 0) != exponent.isNegative() ? BigInt(-t) : t,
                                ln.error + 2};
            Approximation a = expOf(product, precision);
            a.negative = negative;
            return a;
        },
        mode);
}

} // namespace

Decimal DecimalLn(const Decimal& x)
{
    return logarithm(x, nullptr);
}

Decimal DecimalLog10(const Decimal& x)
{
    return logarithm(x, ln10);
}

Decimal DecimalLog2(const Decimal& x)
{
    return logarithm(x, ln2);
}

Decimal DecimalExp(const Decimal& x)
{
    if (x.isNaN())
        return x;
    if (x.isZero())
        return Decimal::one();
    const double estimate = x.doubleValue();
    if (estimate > kExpOverflow)
        return Decimal::notANumber();
    if (estimate < kExpUnderflow)
        return Decimal::zero();
    return correctlyRounded([&x](unsigned precision) {
        return expOf(Fixed{toFixed(x, precision), 1}, precision);
    });
}

Decimal DecimalE()
{
    static const Decimal e = DecimalExp(Decimal::one());
    return e;
}

Decimal DecimalInternals::powerThroughLogarithm(const Decimal& base, std::uint64_t n,
                                                bool reciprocal, RoundingMode mode)
{
    return powerByLogarithm(base, Decimal::fromMantissa(n, 0, reciprocal),
                            base.isNegative() && (n & 1), mode);
}

Decimal DecimalInternals::nonIntegerPower(const Decimal& base, const Decimal& exponent)
{
    return powerByLogarithm(base, exponent, false, RoundingMode::RoundBankers);
}
