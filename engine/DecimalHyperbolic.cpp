// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalApproximation.h"
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

using namespace DecimalApproximation;
using DecimalInternals::digitCount;

// The hyperbolic functions and their inverses, correctly rounded: by their series up to one in
// magnitude, through e^x beyond; the inverses through the logarithm of an exact or fixed-point
// argument, with more bits where the result is small.

namespace
{

enum class Function { Sinh, Cosh, Tanh };

// Below this adjusted exponent sinh x, tanh x, asinh x and atanh x round to x, cosh x to one.
constexpr long long kTinyAdjusted = -20;
// Beyond this e^x overflows for sure: sinh and cosh are not a number.
constexpr long long kLargestArgument = 23100;
// Beyond this tanh x rounds to ±1: 1 - tanh x < 2 e^-2x.
constexpr long long kTanhSaturates = 50;
// From here on asinh x and acosh x are ln 2x within less than x^-2 / 4, below 2^-260.
constexpr long long kLogarithmicAdjusted = 40;

long long adjustedExponent(const Decimal& x)
{
    return x.exponent() + digitCount(x.coefficient()) - 1;
}

int compareMagnitude(const Decimal& x, long long value)
{
    return static_cast<int>(DecimalCompare(
        DecimalAbsolute(x), Decimal::fromMantissa(static_cast<unsigned>(value), 0, false)));
}

Approximation withSign(Approximation a, bool negative)
{
    a.negative = negative;
    return a;
}

Approximation hyperbolic(Function f, const Decimal& x, unsigned precision)
{
    const auto p = -static_cast<long long>(precision);
    if (compareMagnitude(x, 1) <= 0) {
        const unsigned working = precision + leadingFractionZeroBits(x);
        const auto [sinh, cosh] = sineAndCosine(toFixed(x, working), 1, working, true);
        if (f == Function::Sinh)
            return sinh;
        if (f == Function::Cosh)
            return cosh;
        // sinh over cosh: the quotient keeps the relative errors of both.
        const BigInt q = (sinh.magnitude << precision) / cosh.magnitude;
        const BigInt error =
            (q * sinh.error) / sinh.magnitude + (q * cosh.error) / cosh.magnitude + 2;
        return {q, p, 0, sinh.negative, error};
    }
    // e^|x| = m × 2^(k - precision), with k >= 1 here.
    const BigInt argument = abs(toFixed(x, precision));
    const Approximation e = expOf(Fixed{argument, 1}, precision);
    const long long k = e.binaryExponent + static_cast<long long>(precision);
    if (f == Function::Tanh) {
        // 1 - 2 / (e^2|x| + 1), in fixed point: |x| <= 50 keeps the shifts short.
        const BigInt one = BigInt(1) << precision;
        const BigInt square = ((e.magnitude * e.magnitude) << (2 * k)) >> precision;
        const BigInt rest = (BigInt(2) << (2 * precision)) / (square + one);
        return {one - rest, p, 0, x.isNegative(), 4 * e.error + 4};
    }
    const bool negative = f == Function::Sinh && x.isNegative();
    if (k > static_cast<long long>(precision)) {
        // e^-|x| lies below one unit of e^|x| / 2.
        Approximation half = e;
        half.binaryExponent -= 1;
        half.error += 1;
        return withSign(half, negative);
    }
    // (e^|x| ± e^-|x|) / 2 at this precision; e^-|x| <= 1/e is within one unit.
    const BigInt direct = e.magnitude << k;
    const BigInt inverse = (BigInt(1) << (2 * precision)) / direct;
    const BigInt sum = f == Function::Sinh ? BigInt(direct - inverse) : BigInt(direct + inverse);
    return {sum, p - 1, 0, negative, (e.error << k) + 2};
}

Decimal ofHyperbolic(Function f, const Decimal& x)
{
    if (x.isNaN())
        return x;
    if (x.isZero() || adjustedExponent(x) < kTinyAdjusted)
        return f == Function::Cosh ? Decimal::one() : x;
    if (f == Function::Tanh) {
        if (compareMagnitude(x, kTanhSaturates) > 0)
            return Decimal::fromMantissa(1, 0, x.isNegative());
    } else if (compareMagnitude(x, kLargestArgument) > 0) {
        return Decimal::notANumber();
    }
    return correctlyRounded([f, &x](unsigned precision) { return hyperbolic(f, x, precision); });
}

// ln(x + √(x² ± 1)) for |x| in range of the fixed point; its error as the logarithm's.
Fixed logOfSum(const BigInt& fixedX, bool plusOne, unsigned precision)
{
    const BigInt one = BigInt(1) << (2 * precision);
    const BigInt square = fixedX * fixedX;
    const BigInt root = sqrt(plusOne ? BigInt(square + one) : BigInt(square - one));
    // The square's error, 2x units of its last bit, moves the root by x / root units.
    const BigInt sumError = 3 + (root == 0 ? BigInt(0) : BigInt(fixedX / root));
    Fixed ln = lnOf(fixedX + root, -static_cast<long long>(precision), 0, precision);
    ln.error += sumError;
    return ln;
}

// ln 2|x|, which asinh and acosh come to for large arguments.
Fixed logOfDouble(const Decimal& x, unsigned precision)
{
    Fixed ln = lnOf(toBig(x.coefficient()), 1, x.exponent(), precision);
    ln.error += 1; // the x^-2 / 4 left out
    return ln;
}

} // namespace

Decimal DecimalSinh(const Decimal& x)
{
    return ofHyperbolic(Function::Sinh, x);
}

Decimal DecimalCosh(const Decimal& x)
{
    return ofHyperbolic(Function::Cosh, x);
}

Decimal DecimalTanh(const Decimal& x)
{
    return ofHyperbolic(Function::Tanh, x);
}

Decimal DecimalAsinh(const Decimal& x)
{
    if (x.isNaN() || x.isZero() || adjustedExponent(x) < kTinyAdjusted)
        return x;
    const bool large = adjustedExponent(x) >= kLogarithmicAdjusted;
    const unsigned extra = leadingFractionZeroBits(x);
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        const Fixed ln =
            large ? logOfDouble(x, working) : logOfSum(abs(toFixed(x, working)), true, working);
        return withSign(fromFixed(ln, working), x.isNegative());
    });
}

Decimal DecimalAcosh(const Decimal& x)
{
    if (x.isNaN() || DecimalCompare(x, Decimal::one()) == ComparisonResult::OrderedAscending)
        return Decimal::notANumber();
    if (x.isEqual(Decimal::one()))
        return Decimal::zero();
    const bool large = adjustedExponent(x) >= kLogarithmicAdjusted;
    // Near one acosh x is about √(2 (x - 1)), and x - 1 is taken from x's fixed point.
    const unsigned extra =
        leadingFractionZeroBits(DecimalSubtract(x, Decimal::one(), RoundingMode::RoundBankers)) + 2;
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        const Fixed ln =
            large ? logOfDouble(x, working) : logOfSum(toFixed(x, working), false, working);
        return fromFixed(ln, working);
    });
}

Decimal DecimalAtanh(const Decimal& x)
{
    if (x.isNaN() ||
        DecimalCompare(DecimalAbsolute(x), Decimal::one()) != ComparisonResult::OrderedAscending)
        return Decimal::notANumber();
    if (x.isZero() || adjustedExponent(x) < kTinyAdjusted)
        return x;
    // x = c / 10^s with |x| < 1: atanh x = (ln(10^s + c) - ln(10^s - c)) / 2, both exact
    // integers.
    const BigInt c = toBig(x.coefficient());
    const BigInt tens = powerOfTen(-x.exponent());
    const unsigned extra = leadingFractionZeroBits(x);
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        const Fixed up = lnOf(tens + c, 0, 0, working);
        const Fixed down = lnOf(tens - c, 0, 0, working);
        const Fixed half{abs(BigInt(up.value - down.value)) >> 1, (up.error + down.error) / 2 + 1};
        return withSign(fromFixed(half, working), x.isNegative());
    });
}
