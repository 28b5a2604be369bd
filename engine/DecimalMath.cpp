// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalFunctions.h"
#include "DecimalInternals.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace DecimalInternals;

// The power operator. Not a number simply travels through.

namespace
{

constexpr RoundingMode kMode = RoundingMode::RoundBankers;
// A coefficient below 10^38 < 2^127 is no q-th power of a whole number above one for q >= 127.
constexpr unsigned kLargestRootDegree = 126;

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

// r^q, unless it exceeds 128 bits.
std::optional<u128> powerOf(u128 r, unsigned q)
{
    u128 result = 1;
    for (unsigned i = 0; i < q; ++i) {
        if (__builtin_mul_overflow(result, r, &result))
            return std::nullopt;
    }
    return result;
}

// The whole q-th root of c, when c has one.
std::optional<u128> exactRoot(u128 c, unsigned q)
{
    // The estimate is off by a few units at most; the exact powers settle it.
    auto r = static_cast<u128>(std::pow(static_cast<long double>(c), 1.0L / q) + 0.5L);
    while (r > 0 && (!powerOf(r, q) || *powerOf(r, q) > c))
        --r;
    while (powerOf(r + 1, q) && *powerOf(r + 1, q) <= c)
        ++r;
    return powerOf(r, q) == c ? std::optional<u128>(r) : std::nullopt;
}

u128 greatestCommonDivisor(u128 a, u128 b)
{
    while (b != 0) {
        const u128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// base^exponent when it is a Decimal, for a positive base and an exponent p/q in lowest terms
// that is no integer: base is then the q-th power of a Decimal d, and the result d^p.
std::optional<Decimal> exactPower(const Decimal& base, const Decimal& exponent)
{
    u128 cy = exponent.coefficient();
    long long ey = exponent.exponent();
    stripTrailingZeros(cy, ey, 0);
    if (-ey > kPrecision)
        return std::nullopt; // q is then at least 2^39
    const u128 tens = kPow10u128[-ey];
    const u128 g = greatestCommonDivisor(cy, tens);
    const u128 q = tens / g;
    const u128 p = cy / g;

    u128 c = base.coefficient();
    long long e = base.exponent();
    stripTrailingZeros(c, e, std::numeric_limits<long long>::max());
    // Without trailing zeros, c × 10^e is a q-th power only when c is one and q divides e.
    if (q > u128(1) << 62 || e % static_cast<long long>(q) != 0)
        return std::nullopt;
    std::optional<u128> root = 1;
    if (c != 1) {
        if (q > kLargestRootDegree)
            return std::nullopt;
        root = exactRoot(c, static_cast<unsigned>(q));
        if (!root)
            return std::nullopt;
    }
    const Decimal d =
        Decimal::fromMantissa(*root, static_cast<int>(e / static_cast<long long>(q)), false);
    // A p beyond 64 bits leaves the range either way, as a count that saturates does.
    const std::uint64_t n = p > std::numeric_limits<std::uint64_t>::max()
                                ? std::numeric_limits<std::uint64_t>::max()
                                : static_cast<std::uint64_t>(p);
    return integerPower(d, n, exponent.isNegative(), kMode);
}

} // namespace

Decimal DecimalRaiseToPower(const Decimal& base, const Decimal& exponent)
{
    if (base.isNaN() || exponent.isNaN())
        return Decimal::notANumber();
    if (exponent.isZero())
        return Decimal::one();
    if (DecimalIsWhole(exponent))
        return integerPower(base, powerCount(exponent), exponent.isNegative(), kMode);
    if (base.isNegative())
        return Decimal::notANumber(); // no real power
    if (base.isZero())
        return exponent.isNegative() ? Decimal::notANumber() : Decimal::zero();
    if (base.isEqual(Decimal::one()))
        return Decimal::one();
    if (const std::optional<Decimal> exact = exactPower(base, exponent))
        return *exact;
    return nonIntegerPower(base, exponent);
}

Decimal DecimalAbsolute(const Decimal& d)
{
    if (d.isNegative())
        return DecimalAccess::make(d.coefficient(), d.exponent(), false);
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
