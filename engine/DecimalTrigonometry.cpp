// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalApproximation.h"
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <optional>

using namespace DecimalApproximation;
using DecimalInternals::digitCount;

// Sine, cosine, tangent and their inverses, in radians and in degrees, correctly rounded.
//
// A radian argument is reduced by π/2 in fixed point with as many more bits as its whole part
// has, so that the remainder keeps all its fraction bits; a degree argument is reduced by 90
// exactly, in decimal, before it meets π. The remainder, at most π/4, goes to the series of the
// sine and the cosine.

namespace
{

enum class Function { Sin, Cos, Tan };
enum class Inverse { Asin, Acos, Atan };

// The values at the multiples of 30 and 45 degrees.
enum class Exact { Zero, Half, HalfSqrt2, HalfSqrt3, One, ThirdSqrt3, Sqrt3, Undefined };

struct SignedExact {
    Exact value;
    bool negative = false;
};

long long adjustedExponent(const Decimal& x)
{
    return x.exponent() + digitCount(x.coefficient()) - 1;
}

Decimal negated(const Decimal& d)
{
    return DecimalSubtract(Decimal::zero(), d, RoundingMode::RoundBankers);
}

Decimal withSign(const Decimal& d, bool negative)
{
    return negative ? negated(d) : d;
}

// √3 / 3, correctly rounded.
Decimal thirdOfSqrt3()
{
    return correctlyRounded([](unsigned precision) {
        const BigInt root = sqrt(BigInt(3) << (2 * precision));
        return Approximation{root / 3, -static_cast<long long>(precision), 0, false, 2};
    });
}

Decimal exactDecimal(Exact value)
{
    static const Decimal half = Decimal::fromMantissa(5, -1, false);
    static const Decimal halfSqrt2 = DecimalSquareRoot(half);
    static const Decimal halfSqrt3 = DecimalSquareRoot(Decimal::fromMantissa(75, -2, false));
    static const Decimal sqrt3 = DecimalSquareRoot(Decimal::fromMantissa(3, 0, false));
    static const Decimal thirdSqrt3 = thirdOfSqrt3();
    switch (value) {
    case Exact::Zero:
        return Decimal::zero();
    case Exact::Half:
        return half;
    case Exact::HalfSqrt2:
        return halfSqrt2;
    case Exact::HalfSqrt3:
        return halfSqrt3;
    case Exact::One:
        return Decimal::one();
    case Exact::ThirdSqrt3:
        return thirdSqrt3;
    case Exact::Sqrt3:
        return sqrt3;
    case Exact::Undefined:
        break;
    }
    return Decimal::notANumber();
}

// f at k × 15 degrees, for a k that is a multiple of 2 or 3.
SignedExact exactValue(Function f, long long k)
{
    k %= 24;
    if (f == Function::Cos)
        k = (k + 6) % 24;
    if (f == Function::Tan) {
        // tan(k × 15°) for k from 0 to 11; the second half repeats the first.
        constexpr SignedExact kTan[12] = {{Exact::Zero},
                                          {Exact::Undefined},
                                          {Exact::ThirdSqrt3},
                                          {Exact::One},
                                          {Exact::Sqrt3},
                                          {Exact::Undefined},
                                          {Exact::Undefined},
                                          {Exact::Undefined},
                                          {Exact::Sqrt3, true},
                                          {Exact::One, true},
                                          {Exact::ThirdSqrt3, true},
                                          {Exact::Undefined}};
        return kTan[k % 12];
    }
    // sin(k × 15°) for k from 0 to 6; sin(180° - a) = sin a and sin(180° + a) = -sin a.
    constexpr Exact kSin[7] = {Exact::Zero,      Exact::Undefined, Exact::Half, Exact::HalfSqrt2,
                               Exact::HalfSqrt3, Exact::Undefined, Exact::One};
    const bool negative = k >= 12;
    k %= 12;
    return {kSin[k <= 6 ? k : 12 - k], negative && k != 0};
}

Decimal exactResult(Function f, long long k, bool negativeArgument)
{
    const SignedExact v = exactValue(f, k);
    // sin and tan are odd, cos is even.
    const bool negative = v.negative != (negativeArgument && f != Function::Cos);
    return withSign(exactDecimal(v.value), negative);
}

// a / b, with the relative errors of both.
Approximation divided(const Approximation& a, const Approximation& b, unsigned precision)
{
    const long long shift = std::max<long long>(0, static_cast<long long>(precision) + 8 +
                                                       static_cast<long long>(msb(b.magnitude)) -
                                                       static_cast<long long>(msb(a.magnitude)));
    const BigInt q = (a.magnitude << static_cast<unsigned>(shift)) / b.magnitude;
    const BigInt error = (q * a.error) / a.magnitude + (q * b.error) / b.magnitude + 2;
    return {q, a.binaryExponent - b.binaryExponent - shift, a.decimalExponent - b.decimalExponent,
            a.negative != b.negative, error};
}

Approximation negatedIf(Approximation a, bool negate)
{
    a.negative = a.negative != negate;
    return a;
}

// f of the angle q × π/2 + r, from sin r and cos r.
Approximation ofQuadrant(Function f, int quadrant, const Approximation& sinR,
                         const Approximation& cosR, unsigned precision)
{
    switch (f) {
    case Function::Sin:
        return negatedIf(quadrant % 2 ? cosR : sinR, quadrant >= 2);
    case Function::Cos:
        return negatedIf(quadrant % 2 ? sinR : cosR, quadrant == 1 || quadrant == 2);
    case Function::Tan:
        break;
    }
    return quadrant % 2 ? negatedIf(divided(cosR, sinR, precision), true)
                        : divided(sinR, cosR, precision);
}

// An argument this close to a multiple of π/12 is taken as that multiple; see the header.
constexpr int kSnapUnits = 4;
// Beyond this the multiples of π/12 lie closer together than the Decimals' own spacing allows
// to tell them apart from honest arguments.
constexpr long long kLargestSnappedAdjusted = 8;

// The k of k × π/12 that x stands for, if any, for |x| from 0.1 on.
std::optional<long long> snappedMultiple(const Decimal& x)
{
    const long long adjusted = adjustedExponent(x);
    if (adjusted < -1 || adjusted > kLargestSnappedAdjusted)
        return std::nullopt;
    constexpr unsigned kPrecision = 256;
    const BigInt magnitude = abs(toFixed(x, kPrecision));
    const BigInt unit = pi(kPrecision) / 12;
    const BigInt k = (magnitude + unit / 2) / unit;
    const BigInt distance = abs(BigInt(magnitude - k * unit));
    const BigInt tolerance =
        (BigInt(kSnapUnits) << kPrecision) / powerOfTen(Decimal::kMaxDigits - 1 - adjusted);
    const auto multiple = k.convert_to<long long>();
    if (distance > tolerance || (multiple % 2 != 0 && multiple % 3 != 0))
        return std::nullopt;
    return multiple;
}

// Arguments below this, in magnitude, have sin x and tan x rounding to x and cos x to one.
constexpr long long kTinyAdjusted = -20;

Decimal ofRadians(Function f, const Decimal& x)
{
    if (x.isNaN())
        return x;
    if (x.isZero() || adjustedExponent(x) < kTinyAdjusted)
        return f == Function::Cos ? Decimal::one() : x;
    if (const std::optional<long long> k = snappedMultiple(x))
        return exactResult(f, *k, x.isNegative());
    const unsigned extra = leadingFractionZeroBits(x);
    const auto wholeBits =
        static_cast<unsigned>(std::max<long long>(0, adjustedExponent(x) + 1) * 3322 / 1000 + 2);
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        const unsigned reduction = working + wholeBits + 8;
        const BigInt magnitude = abs(toFixed(x, reduction));
        const BigInt halfPi = pi(reduction) >> 1;
        const BigInt k = (magnitude + (halfPi >> 1)) / halfPi;
        const BigInt r = magnitude - k * halfPi;
        // Each multiple of π/2 carries its unit of error; 2^wholeBits exceeds the largest k.
        const unsigned shift = reduction - working;
        const BigInt rWorking = r < 0 ? BigInt(-(BigInt(-r) >> shift)) : BigInt(r >> shift);
        const BigInt rError = ((k + 2) >> shift) + 2;
        const auto [sinR, cosR] = sineAndCosine(rWorking, rError, working, false);
        const int quadrant = static_cast<int>(static_cast<unsigned>(k & 3));
        return negatedIf(ofQuadrant(f, quadrant, sinR, cosR, working),
                         x.isNegative() && f != Function::Cos);
    });
}

// |x| modulo 360 as n / 10^scale.
struct Degrees {
    BigInt n;
    long long scale = 0;
};

Degrees reducedDegrees(const Decimal& x)
{
    unsigned __int128 c = x.coefficient();
    long long e = x.exponent();
    DecimalInternals::stripTrailingZeros(c, e, std::numeric_limits<long long>::max());
    if (e >= 0) {
        // 10^e modulo 360 is 1, 10, 100, then 280 for ever.
        const unsigned power = e == 0 ? 1 : e == 1 ? 10 : e == 2 ? 100 : 280;
        return {BigInt((toBig(c) % 360) * power % 360), 0};
    }
    const BigInt n = toBig(c);
    return {n % (360 * powerOfTen(-e)), -e};
}

Decimal ofDegrees(Function f, const Decimal& x)
{
    if (x.isNaN())
        return x;
    const Degrees d = reducedDegrees(x);
    const BigInt scale = powerOfTen(d.scale);
    const BigInt unit = 15 * scale;
    if (d.n % unit == 0) {
        const auto k = BigInt(d.n / unit).convert_to<long long>();
        if (k % 2 == 0 || k % 3 == 0)
            return exactResult(f, k, x.isNegative());
    }
    // n / 10^scale = 90 j + r with |r| <= 45.
    const BigInt right = 90 * scale;
    const BigInt j = (d.n + right / 2) / right;
    const BigInt r = d.n - j * right;
    const BigInt rMagnitude = abs(r);
    const int quadrant = static_cast<int>(static_cast<unsigned>(j & 3));
    // |r| / 10^scale < 2^(bits - 3.32 scale), and π/180 < 2^-5: the angle in radians has at
    // least this many zero bits after the binary point.
    const long long bits = static_cast<long long>(msb(rMagnitude)) + 1;
    const auto zeroBits =
        static_cast<unsigned>(std::max<long long>(0, d.scale * 3321928 / 1000000 - bits) + 5);
    return correctlyRounded([&](unsigned precision) {
        const auto p = -static_cast<long long>(precision);
        std::pair<Approximation, Approximation> sc;
        if (zeroBits > precision / 2 + 4) {
            // θ² lies below one unit: sin θ is θ and cos θ is one, within it.
            const BigInt theta = (rMagnitude * pi(precision)) / 180;
            sc = {Approximation{theta, p, -d.scale, r < 0, 3},
                  Approximation{BigInt(1) << precision, p, 0, false, 1}};
        } else {
            const unsigned working = precision + zeroBits;
            const BigInt theta = (rMagnitude * pi(working)) / (180 * scale);
            sc = sineAndCosine(r < 0 ? BigInt(-theta) : theta, 2, working, false);
        }
        return negatedIf(ofQuadrant(f, quadrant, sc.first, sc.second, precision),
                         x.isNegative() && f != Function::Cos);
    });
}

// The inverse functions.

struct Ratio {
    BigInt a;
    BigInt b;
};

// asin, acos or atan of x in radians at `precision`, for |x| <= 1 (asin, acos).
Fixed inverseAngle(Inverse f, const Decimal& x, unsigned precision)
{
    const BigInt c = toBig(x.coefficient());
    if (f == Inverse::Atan) {
        const BigInt a = x.exponent() >= 0 ? BigInt(c * powerOfTen(x.exponent())) : c;
        const BigInt b = powerOfTen(std::max(0, -x.exponent()));
        Fixed angle = atanOfRatio(a, b, precision);
        if (x.isNegative())
            angle.value = -angle.value;
        return angle;
    }
    // x = c / 10^s: sin and cos of the angle are in the ratio c : √(10^2s - c²).
    const long long s = std::max(0, -x.exponent());
    const BigInt scaledC = x.exponent() > 0 ? BigInt(c * powerOfTen(x.exponent())) : c;
    const BigInt rest = powerOfTen(2 * s) - scaledC * scaledC;
    const BigInt root = sqrt(BigInt(rest << (2 * precision)));
    const BigInt side = scaledC << precision;
    Fixed angle = f == Inverse::Asin ? atanOfRatio(side, root, precision)
                                     : atanOfRatio(root, side, precision);
    angle.error += 2; // the root's own error, relatively less than one unit
    if (x.isNegative()) {
        if (f == Inverse::Asin)
            angle.value = -angle.value;
        else
            angle.value = pi(precision) - angle.value;
    }
    return angle;
}

bool outsideDomain(Inverse f, const Decimal& x)
{
    return f != Inverse::Atan && DecimalCompare(DecimalAbsolute(x), Decimal::one()) ==
                                     ComparisonResult::OrderedDescending;
}

// More bits for a small result: asin and atan near zero, acos near one.
unsigned inverseExtraBits(Inverse f, const Decimal& x)
{
    if (f != Inverse::Acos)
        return leadingFractionZeroBits(x);
    if (x.isNegative())
        return 0;
    const Decimal rest = DecimalSubtract(Decimal::one(), x, RoundingMode::RoundBankers);
    return leadingFractionZeroBits(rest) / 2 + 1;
}

// The zero results, which no approximation settles.
bool isZeroAngle(Inverse f, const Decimal& x)
{
    return f == Inverse::Acos ? x.isEqual(Decimal::one()) : x.isZero();
}

Decimal halfPi()
{
    static const Decimal value = correctlyRounded([](unsigned precision) {
        return Approximation{pi(precision), -static_cast<long long>(precision) - 1, 0, false, 1};
    });
    return value;
}

Decimal inverseRadians(Inverse f, const Decimal& x)
{
    if (x.isNaN() || outsideDomain(f, x))
        return Decimal::notANumber();
    if (isZeroAngle(f, x))
        return Decimal::zero();
    if (f == Inverse::Acos && adjustedExponent(x) < 2 * kTinyAdjusted)
        return halfPi(); // π/2 - x rounds as π/2
    if (f != Inverse::Acos && adjustedExponent(x) < kTinyAdjusted)
        return x;
    const unsigned extra = inverseExtraBits(f, x);
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        return fromFixed(inverseAngle(f, x, working), working);
    });
}

// The irrational sines, cosines and tangents of the multiples of 30 and 45 degrees, with the
// angle each stands for: asin, acos, atan.
struct NamedValue {
    Exact value;
    int asinDegrees;
    int acosDegrees;
    int atanDegrees;
};

constexpr NamedValue kIrrationalValues[] = {
    {Exact::HalfSqrt2, 45, 45, 0},
    {Exact::HalfSqrt3, 60, 30, 0},
    {Exact::ThirdSqrt3, 0, 0, 30},
    {Exact::Sqrt3, 0, 0, 60},
};

// The angle in degrees that x stands for, when it lies within 4 units of its 38th digit of one
// of the values above.
std::optional<int> snappedDegrees(Inverse f, const Decimal& x)
{
    const Decimal magnitude = DecimalAbsolute(x);
    const Decimal tolerance =
        Decimal::fromMantissa(kSnapUnits, static_cast<int>(adjustedExponent(x)) - 37, false);
    for (const NamedValue& v : kIrrationalValues) {
        const int angle = f == Inverse::Asin   ? v.asinDegrees
                          : f == Inverse::Acos ? v.acosDegrees
                                               : v.atanDegrees;
        if (angle == 0)
            continue;
        const Decimal distance = DecimalAbsolute(
            DecimalSubtract(magnitude, exactDecimal(v.value), RoundingMode::RoundBankers));
        if (DecimalCompare(distance, tolerance) != ComparisonResult::OrderedDescending) {
            if (!x.isNegative())
                return angle;
            return f == Inverse::Acos ? 180 - angle : -angle;
        }
    }
    return std::nullopt;
}

Decimal inverseDegrees(Inverse f, const Decimal& x)
{
    if (x.isNaN() || outsideDomain(f, x))
        return Decimal::notANumber();
    if (isZeroAngle(f, x))
        return Decimal::zero();
    if (const std::optional<int> angle = snappedDegrees(f, x))
        return Decimal::fromMantissa(static_cast<unsigned>(std::abs(*angle)), 0, *angle < 0);
    if (f == Inverse::Acos && adjustedExponent(x) < 2 * kTinyAdjusted)
        return Decimal::fromMantissa(90, 0, false); // 90 - x × 180/π rounds as 90
    const long long adjusted = adjustedExponent(x);
    if (f != Inverse::Acos && adjusted < kTinyAdjusted) {
        // x × 180/π, relatively within x² of asin x or atan x in degrees.
        return correctlyRounded([&x, adjusted](unsigned precision) {
            const BigInt degrees =
                (toBig(x.coefficient()) * 180 << (2 * precision)) / pi(precision);
            const long long squareBits = static_cast<long long>(precision) + 6 * adjusted + 6;
            const BigInt error = 3 + (squareBits > 0 ? BigInt(1) << squareBits : BigInt(0));
            return Approximation{degrees, -static_cast<long long>(precision), x.exponent(),
                                 x.isNegative(), error};
        });
    }
    const unsigned extra = inverseExtraBits(f, x);
    return correctlyRounded([&](unsigned precision) {
        const unsigned working = precision + extra;
        const Fixed angle = inverseAngle(f, x, working);
        const BigInt degrees = (abs(angle.value) * 180 << working) / pi(working);
        return Approximation{degrees, -static_cast<long long>(working), 0, angle.value < 0,
                             64 * angle.error + 4};
    });
}

} // namespace

Decimal DecimalSin(const Decimal& x)
{
    return ofRadians(Function::Sin, x);
}

Decimal DecimalCos(const Decimal& x)
{
    return ofRadians(Function::Cos, x);
}

Decimal DecimalTan(const Decimal& x)
{
    return ofRadians(Function::Tan, x);
}

Decimal DecimalSinDegrees(const Decimal& x)
{
    return ofDegrees(Function::Sin, x);
}

Decimal DecimalCosDegrees(const Decimal& x)
{
    return ofDegrees(Function::Cos, x);
}

Decimal DecimalTanDegrees(const Decimal& x)
{
    return ofDegrees(Function::Tan, x);
}

Decimal DecimalAsin(const Decimal& x)
{
    return inverseRadians(Inverse::Asin, x);
}

Decimal DecimalAcos(const Decimal& x)
{
    return inverseRadians(Inverse::Acos, x);
}

Decimal DecimalAtan(const Decimal& x)
{
    return inverseRadians(Inverse::Atan, x);
}

Decimal DecimalAsinDegrees(const Decimal& x)
{
    return inverseDegrees(Inverse::Asin, x);
}

Decimal DecimalAcosDegrees(const Decimal& x)
{
    return inverseDegrees(Inverse::Acos, x);
}

Decimal DecimalAtanDegrees(const Decimal& x)
{
    return inverseDegrees(Inverse::Atan, x);
}
