// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decimal.h"
#include "DecimalFunctions.h"

#include <charconv>
#include <cmath>
#include <limits>

// The power operator's routines. Every step rounds half to even with no scale, and only the
// resulting value counts; not a number simply travels through.

namespace
{

constexpr RoundingMode kMode = RoundingMode::RoundBankers;
constexpr int kMaxRootIterations = 50;

// Function-local statics: initialised once, safely, even when two engine runs start together.
const Decimal& one()
{
    static const Decimal value = Decimal::one();
    return value;
}

const Decimal& zero()
{
    static const Decimal value = Decimal::zero();
    return value;
}

const Decimal& minusOne()
{
    static const Decimal value = Decimal::minusOne();
    return value;
}

const Decimal& tolerance()
{
    static const Decimal value = Decimal::fromMantissa(1, -64, false);
    return value;
}

bool isAboveZero(const Decimal& d)
{
    return DecimalCompare(d, zero()) == ComparisonResult::OrderedDescending;
}

// A whole number with a positive exponent is a multiple of ten.
bool isOdd(const Decimal& integer)
{
    const Decimal whole = DecimalRound(integer, 0, RoundingMode::RoundDown);
    return whole.exponent() == 0 && (whole.coefficient() & 1) != 0;
}

// The magnitude of an integer-valued exponent as a power count. Magnitudes beyond 64 bits
// saturate to the largest count of the same parity: a base above one in magnitude then
// overflows, one below one underflows to zero, and ±1 keeps the sign the true exponent gives.
std::uint64_t powerCount(const Decimal& e)
{
    const std::uint64_t n = e.unsignedIntegerValue();
    if (n != std::numeric_limits<std::uint64_t>::max())
        return n;
    return isOdd(e) ? n : n - 1;
}

} // namespace

Decimal DecimalRaiseToPower(const Decimal& base, const Decimal& exponent)
{
    if (base.isNaN() || exponent.isNaN())
        return Decimal::notANumber();
    if (DecimalCompare(exponent, zero()) == ComparisonResult::OrderedSame)
        return one();

    if (DecimalIsWhole(exponent)) {
        const Decimal power = DecimalPower(base, powerCount(exponent), kMode);
        return isAboveZero(exponent) ? power : DecimalDivide(one(), power, kMode);
    }

    // Exponents such as 0.5 or -0.25 whose reciprocal is an integer: a root.
    const Decimal r = DecimalRound(DecimalDivide(one(), exponent, kMode), 34, kMode);
    if (DecimalIsWhole(r)) {
        if (isAboveZero(r))
            return DecimalNthRoot(base, r);
        return DecimalDivide(one(), DecimalNthRoot(base, DecimalAbsolute(r)), kMode);
    }

    // A negative base gives not a number here, as does a result beyond the double range.
    return DecimalFromDouble(std::pow(base.doubleValue(), exponent.doubleValue()));
}

// Newton's iteration, from the double's root: about 16 correct digits, which each step doubles,
// so it settles within a few steps, on the root or swinging between its two neighbours; it stops
// there. (From x itself, as the method was first written, fifty steps left 1024^0.1 at 5.28; and
// an absolute tolerance stopped it early for tiny values, with 30 correct digits or fewer.)
Decimal DecimalNthRoot(const Decimal& x, const Decimal& n)
{
    if (x.isNaN() || n.isNaN())
        return Decimal::notANumber();
    if (x.isZero())
        return zero();
    if (x.isNegative() && !isOdd(n))
        return Decimal::notANumber(); // no real root
    const double estimate = std::pow(std::fabs(x.doubleValue()), 1 / n.doubleValue());
    Decimal g = DecimalFromDouble(x.isNegative() ? -estimate : estimate);
    if (g.isNaN() || g.isZero())
        g = x;
    const Decimal m = DecimalSubtract(n, one(), kMode);
    Decimal previous;
    for (int i = 0; i < kMaxRootIterations; ++i) {
        const Decimal t = DecimalMultiply(m, g, kMode);
        const Decimal p = DecimalRaiseToPower(g, m);
        const Decimal q = DecimalDivide(x, p, kMode);
        const Decimal next = DecimalDivide(DecimalAdd(t, q, kMode), n, kMode);
        if (next.isEqual(g) || next.isEqual(previous))
            break;
        previous = g;
        g = next;
    }
    return g;
}

bool DecimalNearlyEqual(const Decimal& a, const Decimal& b)
{
    const Decimal d = DecimalAbsolute(DecimalSubtract(a, b, kMode));
    return DecimalCompare(d, tolerance()) == ComparisonResult::OrderedAscending;
}

Decimal DecimalAbsolute(const Decimal& d)
{
    if (DecimalCompare(d, zero()) == ComparisonResult::OrderedAscending)
        return DecimalMultiply(d, minusOne(), kMode);
    return d;
}

// The shortest text that reads back as the same double, taken exactly: 4.0 gives 4, 0.1
// gives 0.1, and every double keeps at least 15 correct digits.
Decimal DecimalFromDouble(double x)
{
    if (!std::isfinite(x))
        return Decimal::notANumber();
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    return Decimal::decimalNumberWithString(std::string_view(text, result.ptr - text));
}
