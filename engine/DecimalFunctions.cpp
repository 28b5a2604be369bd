// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <cmath>

using namespace DecimalInternals;

namespace
{

constexpr std::uint64_t kLargestFactorial = 38;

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

Decimal DecimalFactorial(const Decimal& n)
{
    if (n.isNegative() || !DecimalIsWhole(n))
        return Decimal::notANumber();
    const std::uint64_t count = n.unsignedIntegerValue();
    if (count > kLargestFactorial)
        return Decimal::notANumber();
    // Every product has at most 38 significant digits, so no step rounds.
    Decimal product = Decimal::one();
    for (std::uint64_t i = 2; i <= count; ++i)
        product =
            DecimalMultiply(product, Decimal::fromMantissa(i, 0, false), RoundingMode::RoundPlain);
    return product;
}
