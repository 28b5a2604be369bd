// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalApproximation.h"

#include "DecimalInternals.h"

#include <cmath>

using namespace DecimalInternals;

namespace DecimalApproximation
{

namespace
{

u128 toU128(const BigInt& v)
{
    const BigInt low = v & BigInt(~u64(0));
    return (u128((v >> 64).convert_to<u64>()) << 64) | low.convert_to<u64>();
}

unsigned bitCount(const BigInt& v)
{
    return v == 0 ? 0 : static_cast<unsigned>(msb(v)) + 1;
}

// Σ (±1)^k / ((2k + 1) q^(2k+1)) = atan(1/q), or atanh(1/q) when `alternating` is false, for a
// whole q >= 2; within two units per term. Dividing by q² keeps every term a short division.
BigInt inverseSeries(unsigned q, bool alternating, unsigned precision)
{
    const u64 square = u64(q) * q;
    BigInt power = (BigInt(1) << precision) / q;
    BigInt sum = 0;
    bool subtract = false;
    for (u64 k = 1; power != 0; k += 2) {
        if (subtract)
            sum -= power / k;
        else
            sum += power / k;
        subtract = alternating && !subtract;
        power /= square;
    }
    return sum;
}

constexpr unsigned kLevelBase = 256;
constexpr int kLevels = 9; // up to kLevelBase << 8 = 65536 bits
// Guard bits of each level, so that the rounding to the level's precision is the only error
// that counts.
constexpr unsigned kGuard = 32;

BigInt roundedShift(const BigInt& v, unsigned shift)
{
    return shift == 0 ? v : (v + (BigInt(1) << (shift - 1))) >> shift;
}

enum class Constant { Pi, Ln2, Ln10 };

BigInt makeConstant(Constant constant, unsigned precision)
{
    const unsigned working = precision + kGuard;
    BigInt value;
    switch (constant) {
    case Constant::Pi: // π/4 = 4 atan(1/5) - atan(1/239)
        value = 16 * inverseSeries(5, true, working) - 4 * inverseSeries(239, true, working);
        break;
    case Constant::Ln2: // 2 = (1 + 1/3) / (1 - 1/3)
        value = 2 * inverseSeries(3, false, working);
        break;
    case Constant::Ln10: // 10 = 2^3 × 5/4, 5/4 = (1 + 1/9) / (1 - 1/9)
        value = 6 * inverseSeries(3, false, working) + 2 * inverseSeries(9, false, working);
        break;
    }
    return roundedShift(value, kGuard);
}

// Each constant at each level is made on first use, once, safely from any thread; only the
// reduction of huge radian arguments asks for π at the higher levels.
template<Constant constant, int level> const BigInt& constantLevel()
{
    static const BigInt value = makeConstant(constant, kLevelBase << level);
    return value;
}

template<Constant constant, int... levels>
const BigInt& levelOf(int level, std::integer_sequence<int, levels...>)
{
    const BigInt* found = nullptr;
    ((level == levels ? (found = &constantLevel<constant, levels>(), 0) : 0), ...);
    return *found;
}

// A constant at any precision up to the largest level's, from the first level that has it.
template<Constant constant> BigInt constantAt(unsigned precision)
{
    int level = 0;
    while ((kLevelBase << level) < precision && level + 1 < kLevels)
        ++level;
    const BigInt& value = levelOf<constant>(level, std::make_integer_sequence<int, kLevels>());
    return roundedShift(value, (kLevelBase << level) - precision);
}

// 2·atanh(s) = ln((1 + s) / (1 - s)) for 0 <= s <= 0.18 in fixed point, by its series; `terms`
// counts them for the error bound.
BigInt twoAtanh(const BigInt& s, unsigned precision, unsigned& terms)
{
    const BigInt square = (s * s) >> precision;
    BigInt power = s;
    BigInt sum = 0;
    terms = 0;
    for (unsigned k = 1; power != 0; k += 2, ++terms) {
        sum += power / k;
        power = (power * square) >> precision;
    }
    return sum * 2;
}

} // namespace

BigInt toBig(u128 v)
{
    BigInt result = static_cast<u64>(v >> 64);
    result <<= 64;
    result |= static_cast<u64>(v);
    return result;
}

BigInt powerOfTen(long long n)
{
    static const auto small = [] {
        std::array<BigInt, 64> t;
        BigInt v = 1;
        for (BigInt& x : t) {
            x = v;
            v *= 10;
        }
        return t;
    }();
    if (n < static_cast<long long>(small.size()))
        return small[static_cast<std::size_t>(n)];
    return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(n));
}

Decimal roundApproximation(const BigInt& magnitude, long long binaryExponent,
                           long long decimalExponent, bool negative, RoundingMode mode)
{
    if (magnitude == 0)
        return Decimal::zero();
    // 2^(bits - 1) <= value / 10^decimalExponent < 2^bits: the estimate of the exponent that
    // leaves 38 digits is at most one low.
    const long long bits = static_cast<long long>(bitCount(magnitude)) + binaryExponent;
    long long exponent =
        static_cast<long long>(std::floor(static_cast<double>(bits - 1) * 0.30102999566398120)) +
        decimalExponent - (kPrecision - 1);
    exponent = std::max<long long>(exponent, kMinExp);
    if (exponent > kMaxExp + 1)
        return Decimal::notANumber();
    static const BigInt limit = toBig(kCoefficientLimit);
    static const BigInt lowest = toBig(kPow10u128[kPrecision - 1]);
    while (true) {
        BigInt numerator = magnitude;
        BigInt denominator = 1;
        const long long tens = decimalExponent - exponent;
        if (tens >= 0)
            numerator *= powerOfTen(tens);
        else
            denominator = powerOfTen(-tens);
        if (binaryExponent >= 0)
            numerator <<= binaryExponent;
        BigInt coefficient;
        BigInt remainder;
        if (binaryExponent < 0 && tens >= 0) {
            // A power of two divides: a shift and a mask.
            const auto shift = static_cast<unsigned>(-binaryExponent);
            coefficient = numerator >> shift;
            remainder = numerator - (coefficient << shift);
            denominator <<= shift;
        } else {
            if (binaryExponent < 0)
                denominator <<= -binaryExponent;
            divide_qr(numerator, denominator, coefficient, remainder);
        }
        if (coefficient >= limit) {
            ++exponent;
            continue;
        }
        if (coefficient < lowest && exponent > kMinExp) {
            --exponent;
            continue;
        }
        Tail tail = Tail::Exact;
        if (remainder != 0) {
            const int half = BigInt(remainder * 2).compare(denominator);
            tail = half < 0 ? Tail::BelowHalf : half == 0 ? Tail::Half : Tail::AboveHalf;
        }
        u128 q = toU128(coefficient);
        if (roundsUp(mode, negative, tail, q & 1))
            ++q;
        if (q == kCoefficientLimit) {
            q = kPow10u128[kPrecision - 1];
            ++exponent;
        }
        return pack(negative, q, exponent);
    }
}

Approximation fromFixed(const Fixed& f, unsigned precision)
{
    return {abs(f.value), -static_cast<long long>(precision), 0, f.value < 0, f.error};
}

BigInt toFixed(const Decimal& x, unsigned precision)
{
    BigInt v = toBig(x.coefficient());
    if (x.exponent() >= 0)
        v = (v * powerOfTen(x.exponent())) << precision;
    else
        v = (v << precision) / powerOfTen(-x.exponent());
    return x.isNegative() ? BigInt(-v) : v;
}

BigInt pi(unsigned precision)
{
    return constantAt<Constant::Pi>(precision);
}

BigInt ln2(unsigned precision)
{
    return constantAt<Constant::Ln2>(precision);
}

BigInt ln10(unsigned precision)
{
    return constantAt<Constant::Ln10>(precision);
}

unsigned leadingFractionZeroBits(const Decimal& x)
{
    if (x.isNaN() || x.isZero())
        return 0;
    const long long adjusted = x.exponent() + digitCount(x.coefficient()) - 1;
    // |x| >= 10^adjusted, which lies 3.32 × (-adjusted) bits below one; less one bit, so that
    // the count never exceeds the true one.
    return adjusted >= 0 ? 0 : static_cast<unsigned>((-adjusted * 3321928) / 1000000);
}

Fixed lnOf(const BigInt& n, long long binaryShift, long long decimalShift, unsigned precision)
{
    // n = m × 2^b with m in [0.70, 1.42]: ln m by the series of atanh, which converges fast there.
    auto b = static_cast<unsigned>(msb(n));
    if (n * n >= BigInt(1) << (2 * b + 1))
        ++b;
    const BigInt power = BigInt(1) << b;
    const bool below = n < power;
    const BigInt s = ((below ? BigInt(power - n) : BigInt(n - power)) << precision) / (n + power);
    unsigned terms = 0;
    const BigInt lnm = twoAtanh(s, precision, terms);
    const long long twos = static_cast<long long>(b) + binaryShift;
    Fixed result;
    result.value =
        (below ? BigInt(-lnm) : lnm) + twos * ln2(precision) + decimalShift * ln10(precision);
    // Two units per term of the series, twice; two for s; one per multiple of a constant.
    result.error = 4 * terms + 8 + static_cast<u64>(std::llabs(twos)) +
                   static_cast<u64>(std::llabs(decimalShift));
    return result;
}

Approximation expOf(const Fixed& t, unsigned precision)
{
    // e^t = 2^k × e^r with r = t - k ln 2 at most about 0.35 in magnitude.
    const BigInt l2 = ln2(precision);
    const BigInt shifted = abs(t.value) + (l2 >> 1);
    long long k = BigInt(shifted / l2).convert_to<long long>();
    if (t.value < 0)
        k = -k;
    const BigInt r = t.value - k * l2;
    const BigInt rMagnitude = abs(r);
    const BigInt one = BigInt(1) << precision;
    BigInt sum = one;
    BigInt term = one;
    unsigned terms = 0;
    for (unsigned n = 1; term != 0; ++n, ++terms) {
        term = ((term * rMagnitude) >> precision) / n;
        sum += term;
    }
    if (r < 0)
        sum = (BigInt(1) << (2 * precision)) / sum;
    // An error δ of r moves e^r by e^r δ, less than 1.5 δ; two units per term of the series.
    const BigInt rError = t.error + static_cast<u64>(std::llabs(k)) + 1;
    return {sum, k - static_cast<long long>(precision), 0, false, 2 * rError + 2 * terms + 4};
}

std::pair<Approximation, Approximation> sineAndCosine(const BigInt& r, const BigInt& rError,
                                                      unsigned precision, bool hyperbolic)
{
    const BigInt magnitude = abs(r);
    const BigInt square = (magnitude * magnitude) >> precision;
    BigInt sine = magnitude;
    BigInt cosine = BigInt(1) << precision;
    BigInt sineTerm = magnitude;
    BigInt cosineTerm = cosine;
    unsigned terms = 0;
    bool subtract = !hyperbolic;
    for (unsigned n = 1; sineTerm != 0 || cosineTerm != 0; n += 2, ++terms) {
        cosineTerm = ((cosineTerm * square) >> precision) / (n * (n + 1));
        sineTerm = ((sineTerm * square) >> precision) / ((n + 1) * (n + 2));
        if (subtract) {
            sine -= sineTerm;
            cosine -= cosineTerm;
        } else {
            sine += sineTerm;
            cosine += cosineTerm;
        }
        subtract = subtract != !hyperbolic;
    }
    // An error δ of r moves each function by less than 1.6 δ; three units per term of each
    // series.
    const BigInt error = 2 * rError + 3 * terms + 4;
    const auto p = -static_cast<long long>(precision);
    return {Approximation{abs(sine), p, 0, r < 0, error},
            Approximation{abs(cosine), p, 0, false, error}};
}

Fixed atanOfRatio(const BigInt& a, const BigInt& b, unsigned precision)
{
    const BigInt one = BigInt(1) << precision;
    const BigInt halfPi = pi(precision + 1) >> 2;
    if (a == 0)
        return {0, 0};
    if (b == 0)
        return {halfPi, 1};
    // atan(a/b) = π/2 - atan(b/a): the series needs an argument of at most one.
    const bool complement = a > b;
    BigInt z = complement ? BigInt((b << precision) / a) : BigInt((a << precision) / b);
    // Two halvings, atan z = 2 atan(z / (1 + sqrt(1 + z²))), bring z below tan(π/16) < 0.2.
    for (int i = 0; i < 2; ++i)
        z = (z << precision) / (one + sqrt(BigInt((one << precision) + z * z)));
    const BigInt square = (z * z) >> precision;
    BigInt power = z;
    BigInt sum = 0;
    unsigned terms = 0;
    bool subtract = false;
    for (unsigned k = 1; power != 0; k += 2, ++terms) {
        if (subtract)
            sum -= power / k;
        else
            sum += power / k;
        subtract = !subtract;
        power = (power * square) >> precision;
    }
    sum *= 4;
    // Two units per term and per halving, four times over.
    const BigInt error = 8 * terms + 32;
    return complement ? Fixed{halfPi - sum, error + 1} : Fixed{sum, error};
}

} // namespace DecimalApproximation
