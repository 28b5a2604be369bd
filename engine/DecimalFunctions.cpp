// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalFunctions.h"
#include "DecimalApproximation.h"
#include "DecimalInternals.h"

#include <cmath>

using namespace DecimalInternals;

namespace
{

// 3249! is about 6.4E10000.
constexpr std::uint64_t kLargestFactorial = 3248;
// 57! < 2^256: exact in four limbs.
constexpr std::uint64_t kLargestExactFactorial = 57;
// Factors taken four at a time stay below 2^47, so that a product by one of them leaves 17 bits
// of room above 2^256 in five limbs.
constexpr int kFactorsAtOnce = 4;
constexpr unsigned kMantissaBits = 256;

double toDouble(const Wide<4>& n)
{
    double value = 0;
    for (int i = 3; i >= 0; --i)
        value = value * 0x1p64 + static_cast<double>(n.w[i]);
    return value;
}

// The whole part of the square root of n, 10^74 <= n < 10^76, by Newton's iteration from just
// above the double's estimate: each step then moves down towards the root, and the first step
// that does not ends.
u128 integerSquareRoot(const Wide<4>& n)
{
    auto root = static_cast<u128>(std::sqrt(toDouble(n)));
    root += (root >> 40) + 2;
    while (true) {
        u128 remainder;
        const u128 next = (root + divide4by2(n, root, remainder)) >> 1;
        if (next >= root)
            return root;
        root = next;
    }
}

} // namespace

// The radicand is widened to 75 or 76 digits with an even exponent, so that its integer square
// root has exactly 38 digits; the remainder tells on which side of the half the rest lies (never
// on it: the root of a Decimal that is not exact has infinitely many digits).
Decimal DecimalSquareRoot(const Decimal& x)
{
    if (x.isNaN() || x.isNegative())
        return Decimal::notANumber();
    if (x.isZero())
        return Decimal::zero();
    const u128 c = x.coefficient();
    int widening = 2 * kPrecision - digitCount(c);
    if ((x.exponent() - widening) % 2 != 0)
        --widening;
    Wide<4> radicand = widen<4>(c);
    for (int left = widening; left > 0; left -= 19)
        mulSmall(radicand, kPow10u64[std::min(left, 19)]);
    const u128 root = integerSquareRoot(radicand);
    Wide<4> remainder = radicand;
    subInPlace(remainder, multiply(widen<2>(root), widen<2>(root)));
    const int above = compare(remainder, widen<4>(root));
    const Tail tail = bitLength(remainder) == 0 ? Tail::Exact
                      : above > 0               ? Tail::AboveHalf
                                                : Tail::BelowHalf;
    return finalize128(false, root, (x.exponent() - widening) / 2, tail,
                       RoundingMode::RoundBankers);
}

bool DecimalIsWhole(const Decimal& d)
{
    return !d.isNaN() && DecimalRound(d, 0, RoundingMode::RoundDown).isEqual(d);
}

namespace
{

template<int N> void shiftRight(Wide<N>& a, unsigned k)
{
    for (int i = 0; i < N; ++i)
        a.w[i] = (a.w[i] >> k) | (i + 1 < N && k ? a.w[i + 1] << (64 - k) : 0);
}

// The product of the factors from `first` to `last`, four at a time.
template<typename Step> void forEachFactorGroup(std::uint64_t first, std::uint64_t last, Step step)
{
    for (std::uint64_t i = first; i <= last;) {
        u64 group = 1;
        for (int k = 0; k < kFactorsAtOnce && i <= last; ++k, ++i)
            group *= i;
        step(group);
    }
}

Decimal exactFactorial(std::uint64_t count)
{
    using DecimalApproximation::BigInt;
    BigInt product = 1;
    forEachFactorGroup(2, count, [&product](u64 group) { product *= group; });
    return DecimalApproximation::roundApproximation(product, 0, 0, false,
                                                    RoundingMode::RoundBankers);
}

} // namespace

Decimal DecimalFactorial(const Decimal& n)
{
    if (n.isNegative() || !DecimalIsWhole(n))
        return Decimal::notANumber();
    const std::uint64_t count = n.unsignedIntegerValue();
    if (count > kLargestFactorial)
        return Decimal::notANumber();
    if (count <= kLargestExactFactorial) {
        Wide<4> product = widen<4>(1);
        for (std::uint64_t i = 2; i <= count; ++i)
            mulSmall(product, i);
        return finalize(false, product, 0, Tail::Exact, RoundingMode::RoundBankers);
    }
    // A 256-bit mantissa, cut back after each product: every cut moves it by less than one unit
    // of its last bit, relatively, so after all of them it lies within that many units.
    Wide<5> mantissa = widen<5>(1);
    long long binaryExponent = 0;
    unsigned cuts = 0;
    forEachFactorGroup(2, count, [&](u64 group) {
        mulSmall(mantissa, group);
        const int excess = bitLength(mantissa) - static_cast<int>(kMantissaBits);
        if (excess > 0) {
            shiftRight(mantissa, static_cast<unsigned>(excess));
            binaryExponent += excess;
            ++cuts;
        }
    });
    using DecimalApproximation::BigInt;
    BigInt magnitude = 0;
    for (int i = 4; i >= 0; --i)
        magnitude = (magnitude << 64) | mantissa.w[i];
    const auto round = [binaryExponent](const BigInt& m) {
        return DecimalApproximation::roundApproximation(m, binaryExponent, 0, false,
                                                        RoundingMode::RoundBankers);
    };
    const Decimal low = round(magnitude - cuts - 1);
    if (low.isEqual(round(magnitude + cuts + 1)))
        return low;
    return exactFactorial(count);
}

Decimal DecimalPi()
{
    static const Decimal pi = DecimalApproximation::correctlyRounded([](unsigned precision) {
        return DecimalApproximation::Approximation{DecimalApproximation::pi(precision),
                                                   -static_cast<long long>(precision), 0, false, 1};
    });
    return pi;
}
