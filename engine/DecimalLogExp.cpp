// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>

using namespace DecimalInternals;

// Logarithms and the exponential, correctly rounded by Ziv's strategy: each is approximated in
// binary fixed point within a known bound; when both ends of that interval round to the same
// Decimal, so does the exact value, and that Decimal is the result. Otherwise the approximation
// is repeated with twice the bits. The exact value is never a tie between two Decimals (it is
// irrational, or a whole number), so the repetition ends.
//
// Shifts of cpp_int are defined for non-negative values only: every shifted value here is a
// magnitude, with its sign kept apart.

namespace
{

using BigInt = boost::multiprecision::cpp_int;

// Fraction bits of the first attempt: about 115 digits, enough for the 38 kept even where a
// logarithm near zero loses another 38 to cancellation.
constexpr unsigned kFirstPrecision = 384;
constexpr int kAttempts = 4;
// Every approximation below lies within 2^kErrorBits units of its last bit of the exact value;
// the error analyses give a few thousand at most.
constexpr unsigned kErrorBits = 14;
// Arguments of the exponential beyond these give results outside the Decimal range: above
// ln(10^165) it overflows, below ln(10^-128 / 2) it rounds to zero.
constexpr double kExpOverflow = 381;
constexpr double kExpUnderflow = -296;

// magnitude × 2^binaryExponent, negative when `negative` is set.
struct Approximation {
    BigInt magnitude;
    long long binaryExponent = 0;
    bool negative = false;
};

BigInt toBig(u128 v)
{
    BigInt result = static_cast<u64>(v >> 64);
    result <<= 64;
    result |= static_cast<u64>(v);
    return result;
}

u128 toU128(const BigInt& v)
{
    const BigInt low = v & BigInt(~u64(0));
    return (u128((v >> 64).convert_to<u64>()) << 64) | low.convert_to<u64>();
}

BigInt powerOfTen(long long n)
{
    return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(n));
}

// The Decimal nearest to magnitude × 2^binaryExponent, ties to even. Rounded once, directly at
// the smallest exponent a Decimal has when the value lies below the 38-digit range.
Decimal nearestDecimal(const BigInt& magnitude, long long binaryExponent, bool negative)
{
    if (magnitude == 0)
        return Decimal::zero();
    // 2^(bits - 1) <= value < 2^bits, so the estimate of the decimal exponent is at most one low.
    const long long bits = static_cast<long long>(msb(magnitude)) + 1 + binaryExponent;
    long long exponent =
        static_cast<long long>(std::floor(static_cast<double>(bits - 1) * 0.30102999566398120)) -
        (kPrecision - 1);
    exponent = std::max<long long>(exponent, kMinExp);
    if (exponent > kMaxExp + 1)
        return Decimal::notANumber();
    static const BigInt limit = toBig(kCoefficientLimit);
    static const BigInt lowest = toBig(kPow10u128[kPrecision - 1]);
    while (true) {
        BigInt numerator = magnitude;
        BigInt denominator = 1;
        if (binaryExponent >= 0)
            numerator <<= binaryExponent;
        else
            denominator <<= -binaryExponent;
        if (exponent >= 0)
            denominator *= powerOfTen(exponent);
        else
            numerator *= powerOfTen(-exponent);
        BigInt coefficient;
        BigInt remainder;
        divide_qr(numerator, denominator, coefficient, remainder);
        if (coefficient >= limit) {
            ++exponent;
            continue;
        }
        if (coefficient < lowest && exponent > kMinExp) {
            --exponent;
            continue;
        }
        const int half = BigInt(remainder * 2).compare(denominator);
        u128 q = toU128(coefficient);
        if (half > 0 || (half == 0 && (q & 1)))
            ++q;
        if (q == kCoefficientLimit) {
            q = kPow10u128[kPrecision - 1];
            ++exponent;
        }
        return pack(negative, q, exponent);
    }
}

template<typename Compute> Decimal correctlyRounded(Compute compute)
{
    const BigInt error = BigInt(1) << kErrorBits;
    Decimal nearest;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Approximation a = compute(attempt);
        if (a.magnitude > error) {
            const Decimal low = nearestDecimal(a.magnitude - error, a.binaryExponent, a.negative);
            const Decimal high = nearestDecimal(a.magnitude + error, a.binaryExponent, a.negative);
            if (low.isEqual(high))
                return low;
        }
        nearest = nearestDecimal(a.magnitude, a.binaryExponent, a.negative);
    }
    // Not reached for any Decimal argument; the best approximation is still a fine answer.
    return nearest;
}

unsigned precisionOf(int attempt)
{
    return kFirstPrecision << attempt;
}

// 2·atanh(s) = ln((1 + s) / (1 - s)) for s = sMagnitude / 2^precision with 0 <= s <= 0.2, by
// its series; within two units of the last bit per term.
BigInt twoAtanh(const BigInt& sMagnitude, unsigned precision)
{
    const BigInt square = (sMagnitude * sMagnitude) >> precision;
    BigInt power = sMagnitude;
    BigInt sum = 0;
    for (unsigned k = 1; power != 0; k += 2) {
        sum += power / k;
        power = (power * square) >> precision;
    }
    return sum * 2;
}

struct Constants {
    BigInt ln2;
    BigInt ln10;
};

// Within one unit of the last bit: computed with 32 more bits, then rounded.
Constants makeConstants(unsigned precision)
{
    constexpr unsigned kGuard = 32;
    const unsigned working = precision + kGuard;
    const BigInt one = BigInt(1) << working;
    const BigInt ln2 = twoAtanh(one / 3, working);      // 2 = (1 + 1/3) / (1 - 1/3)
    const BigInt ln5over4 = twoAtanh(one / 9, working); // 5/4 = (1 + 1/9) / (1 - 1/9)
    const BigInt ln10 = 3 * ln2 + ln5over4;             // 10 = 2^3 × 5/4
    const BigInt half = BigInt(1) << (kGuard - 1);
    return {(ln2 + half) >> kGuard, (ln10 + half) >> kGuard};
}

// Each level is made on first use, once, safely from any thread.
template<int attempt> const Constants& constantsLevel()
{
    static const Constants constants = makeConstants(precisionOf(attempt));
    return constants;
}

const Constants& constantsAt(int attempt)
{
    static_assert(kAttempts == 4);
    switch (attempt) {
    case 0:
        return constantsLevel<0>();
    case 1:
        return constantsLevel<1>();
    case 2:
        return constantsLevel<2>();
    default:
        return constantsLevel<3>();
    }
}

// ln x for a positive x other than one, signed, in units of 2^-precision.
BigInt lnFixed(const Decimal& x, int attempt)
{
    const unsigned precision = precisionOf(attempt);
    const Constants& constants = constantsAt(attempt);
    const BigInt c = toBig(x.coefficient());
    // c = m × 2^b with m in [0.70, 1.42]: ln m by the series of atanh, which converges fast there.
    unsigned b = msb(c);
    if (c * c >= BigInt(1) << (2 * b + 1))
        ++b;
    const BigInt power = BigInt(1) << b;
    const bool below = c < power;
    const BigInt s = ((below ? power - c : c - power) << precision) / (c + power);
    const BigInt lnm = twoAtanh(s, precision);
    // ln x = ln m + b ln 2 + exponent × ln 10
    return (below ? BigInt(-lnm) : lnm) + b * constants.ln2 + x.exponent() * constants.ln10;
}

// ln x, or ln x divided by ln 2 or ln 10 when `divisor` names that constant.
Decimal logarithm(const Decimal& x, const BigInt Constants::*divisor)
{
    if (x.isNaN() || x.isNegative() || x.isZero())
        return Decimal::notANumber();
    // The one exact result that approximations cannot settle: they straddle zero.
    if (x.isEqual(Decimal::one()))
        return Decimal::zero();
    return correctlyRounded([&x, divisor](int attempt) {
        const unsigned precision = precisionOf(attempt);
        const BigInt ln = lnFixed(x, attempt);
        BigInt magnitude = abs(ln);
        if (divisor)
            magnitude = (magnitude << precision) / constantsAt(attempt).*divisor;
        return Approximation{magnitude, -static_cast<long long>(precision), ln < 0};
    });
}

} // namespace

Decimal DecimalLn(const Decimal& x)
{
    return logarithm(x, nullptr);
}

Decimal DecimalLog10(const Decimal& x)
{
    return logarithm(x, &Constants::ln10);
}

Decimal DecimalLog2(const Decimal& x)
{
    return logarithm(x, &Constants::ln2);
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
    // e^x = 2^k × e^r with r = x - k ln 2 at most about 0.35 in magnitude.
    const long long k = std::llround(estimate / std::log(2.0));
    return correctlyRounded([&x, k](int attempt) {
        const unsigned precision = precisionOf(attempt);
        BigInt xFixed = toBig(x.coefficient());
        if (x.exponent() >= 0)
            xFixed = (xFixed * powerOfTen(x.exponent())) << precision;
        else
            xFixed = (xFixed << precision) / powerOfTen(-x.exponent());
        const BigInt r = (x.isNegative() ? BigInt(-xFixed) : xFixed) - k * constantsAt(attempt).ln2;
        const BigInt rMagnitude = abs(r);
        const BigInt one = BigInt(1) << precision;
        BigInt sum = one;
        BigInt term = one;
        for (unsigned n = 1; term != 0; ++n) {
            term = ((term * rMagnitude) >> precision) / n;
            sum += term;
        }
        if (r < 0)
            sum = (BigInt(1) << (2 * precision)) / sum;
        return Approximation{sum, k - static_cast<long long>(precision), false};
    });
}
