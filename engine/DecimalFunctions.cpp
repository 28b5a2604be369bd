// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>

using namespace DecimalInternals;

namespace
{

// Wide enough for a 76-digit radicand; fixed width, so nothing is allocated.
using UInt256 = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    256, 256, boost::multiprecision::unsigned_magnitude, boost::multiprecision::unchecked, void>>;

constexpr std::uint64_t kLargestFactorial = 38;

UInt256 toUInt256(u128 v)
{
    return (UInt256(static_cast<u64>(v >> 64)) << 64) | UInt256(static_cast<u64>(v));
}

u128 toU128(const UInt256& v)
{
    const UInt256 lowBits = v & UInt256(~u64(0));
    return (u128(static_cast<u64>(v >> 64)) << 64) | static_cast<u64>(lowBits);
}

// The whole part of the square root of n, by Newton's iteration from just above the double's
// estimate: each step then moves down towards the root, and the first step that does not ends.
UInt256 integerSquareRoot(const UInt256& n)
{
    UInt256 root(std::sqrt(n.convert_to<double>()));
    root += (root >> 40) + 2;
    while (true) {
        const UInt256 next = (root + n / root) >> 1;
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
    UInt256 radicand = toUInt256(c);
    for (int left = widening; left > 0; left -= 19)
        radicand *= kPow10u64[std::min(left, 19)];
    const UInt256 root = integerSquareRoot(radicand);
    const UInt256 remainder = radicand - root * root;
    const Tail tail = remainder == 0     ? Tail::Exact
                      : remainder > root ? Tail::AboveHalf
                                         : Tail::BelowHalf;
    return finalize128(false, toU128(root), (x.exponent() - widening) / 2, tail,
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
