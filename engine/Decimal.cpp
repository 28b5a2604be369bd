// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalInternals.h"

using namespace DecimalInternals;

namespace
{

// ---------------------------------------------------------------------------------------------
// Arithmetic.

Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB, RoundingMode mode)
{
    if (a.isNaN() || b.isNaN())
        return Decimal::notANumber();
    // Subtraction is addition with b's sign flipped, so from here on only nb counts as the sign of
    // b.
    const bool nb = b.isNegative() != negateB;
    // A zero operand never affects the other's digits or exponent: 1 + 0.00 stays 1 with exponent
    // 0. The other operand is already in range, so no rounding is needed.
    if (b.isZero())
        return a;
    if (a.isZero())
        return DecimalAccess::make(b.coefficient(), b.exponent(), nb);

    // x has the larger exponent.
    u128 cx = a.coefficient();
    u128 cy = b.coefficient();
    long long ex = a.exponent();
    long long ey = b.exponent();
    bool nx = a.isNegative();
    bool ny = nb;
    // The signs are swapped along with the coefficients and exponents, because below nx must
    // belong to cx and ny to cy whichever operand they came from.
    if (ex < ey) {
        std::swap(cx, cy);
        std::swap(ex, ey);
        std::swap(nx, ny);
    }
    const long long shift = ex - ey;

    if (cx < kU64Limit && cy < kU64Limit && shift <= 19) {
        // Both fit 64 bits: cx × 10^19 + cy still fits 128 bits.
        const u128 x = cx * kPow10u64[shift];
        if (nx == ny)
            return finalize128(nx, x + cy, ey, Tail::Exact, mode);
        if (x == cy)
            return makeZero(ey);
        // The larger magnitude gives the sign, and the smaller is taken from it because unsigned
        // subtraction must not go below zero.
        return x > cy ? finalize128(nx, x - cy, ey, Tail::Exact, mode)
                      : finalize128(ny, cy - x, ey, Tail::Exact, mode);
    }

    const int dx = digitCount(cx);
    // With cx = 5 and ex = 10, dx is 1 and work is -29: 5 × 10^10 is 5 followed by 39 zeros at
    // that exponent.
    const long long work = ex + dx - 40; // exponent at which x has 40 digits
    if (ey >= work) {
        // Exact: x × 10^shift has at most 40 digits.
        Wide<4> x = widen<4>(cx);
        // 10^19 is the largest power of ten that fits one limb, so longer shifts take several
        // steps.
        for (long long s = shift; s > 0; s -= 19)
            mulSmall(x, kPow10u64[std::min<long long>(s, 19)]);
        Wide<4> y = widen<4>(cy);
        if (nx == ny) {
            addInPlace(x, y);
            return finalize(nx, x, ey, Tail::Exact, mode);
        }
        // The larger exponent does not make x the larger value: 1 × 10^1 is less than 95 × 10^0.
        // Only the aligned coefficients can be compared.
        const int cmp = compare(x, y);
        if (cmp == 0)
            return makeZero(ey);
        if (cmp > 0) {
            subInPlace(x, y);
            return finalize(nx, x, ey, Tail::Exact, mode);
        }
        subInPlace(y, x);
        return finalize(ny, y, ey, Tail::Exact, mode);
    }

    // y is below a tenth of x: x is widened to 40 digits and y cut at that scale; whatever y
    // has below it only decides the sticky flag, since at least two digits get rounded off.
    Wide<4> x = widen<4>(cx);
    for (int s = 40 - dx; s > 0; s -= 19)
        mulSmall(x, kPow10u64[std::min(s, 19)]);
    const long long cut = work - ey;
    u128 yq = 0;
    bool yRest = true;
    // Beyond 38 digits all of y lies below the scale. yq then stays 0 and yRest stays true, since
    // y is not zero here, and the power table is not read past its end.
    if (cut <= kPrecision) {
        yq = cy / kPow10u128[cut];
        yRest = cy % kPow10u128[cut] != 0;
    }
    const Tail tail = yRest ? Tail::BelowHalf : Tail::Exact;
    if (nx == ny) {
        addInPlace(x, widen<4>(yq));
        return finalize(nx, x, work, tail, mode);
    }
    // When y was cut, one more unit is taken away so that what remains above the difference is a
    // positive fraction, as a tail must be: 1000 - 2.3 becomes 997 plus a tail of 0.7. No
    // comparison is needed, since x is much the larger, and the result keeps its sign.
    subInPlace(x, widen<4>(yq + (yRest ? 1 : 0)));
    return finalize(nx, x, work, tail, mode);
}

} // namespace

// ---------------------------------------------------------------------------------------------

Decimal DecimalAdd(const Decimal& a, const Decimal& b, RoundingMode mode)
{
    return addSigned(a, b, false, mode);
}

Decimal DecimalSubtract(const Decimal& a, const Decimal& b, RoundingMode mode)
{
    return addSigned(a, b, true, mode);
}

Decimal DecimalMultiply(const Decimal& a, const Decimal& b, RoundingMode mode)
{
    if (a.isNaN() || b.isNaN())
        return Decimal::notANumber();
    const bool negative = a.isNegative() != b.isNegative();
    const long long exponent = static_cast<long long>(a.exponent()) + b.exponent();
    const u128 ca = a.coefficient();
    const u128 cb = b.coefficient();
    // Two factors below 2^64 have a product below 2^128, so the native multiplication cannot
    // overflow.
    if (ca < kU64Limit && cb < kU64Limit)
        return finalize128(negative, ca * cb, exponent, Tail::Exact, mode);
    // Two 38-digit coefficients give at most 76 digits, which fit the four limbs that finalize()
    // takes.
    return finalize(negative, multiply(widen<2>(ca), widen<2>(cb)), exponent, Tail::Exact, mode);
}

Decimal DecimalDivide(const Decimal& a, const Decimal& b, RoundingMode mode)
{
    // A zero divisor gives not a number, also for 0 / 0, as there is no infinity.
    if (a.isNaN() || b.isNaN() || b.isZero())
        return Decimal::notANumber();
    // This is the ideal exponent, that of c1 / c2 with no digits appended. Each appended digit
    // lowers it by one.
    long long exponent = static_cast<long long>(a.exponent()) - b.exponent();
    if (a.isZero())
        return makeZero(exponent);
    const bool negative = a.isNegative() != b.isNegative();
    const u128 c1 = a.coefficient();
    const u128 c2 = b.coefficient();
    const int d1 = digitCount(c1);
    const int d2 = digitCount(c2);
    // Digits to append to c1 so that the quotient has exactly 38 digits.
    int s = kPrecision - 1 + d2 - d1;
    // With both coefficients scaled to the same length, a smaller c1 costs the quotient its first
    // digit. For 1 / 3, s starts at 37 and becomes 38, and 10^38 / 3 has 38 digits; for 6 / 3, 37
    // is enough.
    const bool leadingSmaller =
        d1 <= d2 ? c1 * kPow10u128[d2 - d1] < c2 : c1 < c2 * kPow10u128[d1 - d2];
    if (leadingSmaller)
        ++s;

    if (c2 < kU64Limit) {
        // Long division in chunks of up to 19 digits, one 128/64 step each; an exact quotient
        // stops early and keeps no trailing zeros below the ideal exponent.
        const u64 v = static_cast<u64>(c2);
        const u64 c1hi = static_cast<u64>(c1 >> 64);
        const u64 qhi = c1hi ? c1hi / v : 0;
        u64 r = c1hi ? c1hi % v : 0;
        // The whole quotient comes first, high limb then low. Passing on the remainder of the high
        // limb keeps the upper half below v, which divide128by64() requires.
        u128 q = (u128(qhi) << 64) | divide128by64(r, static_cast<u64>(c1), v, r);
        for (int remaining = s; remaining > 0 && r != 0;) {
            int k = std::min(remaining, 19);
            remaining -= k;
            // r < v and 10^k < 2^64 keep the high half of t below v, so the chunk fits 64 bits.
            const u128 t = u128(r) * kPow10u64[k];
            u64 chunk = divide128by64(static_cast<u64>(t >> 64), static_cast<u64>(t), v, r);
            // For 1 / 8 the first chunk is 125 followed by 16 zeros with remainder 0; dropping the
            // zeros leaves 125 and k = 3, hence 0.125. The chunk cannot be zero here, because the
            // remainder before it was not, so the loop ends.
            if (r == 0) {
                while (chunk % 10 == 0) {
                    chunk /= 10;
                    --k;
                }
            }
            q = q * kPow10u64[k] + chunk;
            exponent -= k;
        }
        return finalize128(negative, q, exponent, tailFromRemainder(r, v), mode);
    }

    // c2 has a non-zero high limb here, as divide4by2() requires, and s was chosen so that the
    // quotient has 38 digits and fits 128 bits.
    Wide<4> n = widen<4>(c1);
    for (int left = s; left > 0; left -= 19)
        mulSmall(n, kPow10u64[std::min(left, 19)]);
    u128 r;
    u128 q = divide4by2(n, c2, r);
    const long long ideal = exponent;
    exponent -= s;
    // An exact quotient gives back the zeros that the widening added, but only up to the ideal
    // exponent, so both paths yield the same form.
    if (r == 0)
        stripTrailingZeros(q, exponent, ideal);
    return finalize128(negative, q, exponent, tailFromRemainder(r, c2), mode);
}

Decimal DecimalRound(const Decimal& a, int scale, RoundingMode mode)
{
    if (a.isNaN())
        return a;
    // A scale of 2 keeps digits down to 10^-2; a negative scale rounds to tens, hundreds and so
    // on.
    const long long target = -static_cast<long long>(scale);
    // There is nothing below the target to round off. The value is not padded with zeros to reach
    // the scale.
    if (a.exponent() >= target)
        return a;
    if (a.isZero())
        return makeZero(target);
    const long long k = target - a.exponent();
    const u128 c = a.coefficient();
    const int d = digitCount(c);
    u128 q = 0;
    Tail rest = Tail::BelowHalf; // when every digit goes
    // With k equal to d the first dropped digit still matters: 0.5 at scale 0 is a tie. With k
    // above d, as for 0.05, the value is under a tenth of the unit and rest stays BelowHalf.
    if (k <= d)
        q = dropDigits128(c, static_cast<int>(k), rest);
    if (roundsUp(mode, a.isNegative(), rest, q & 1))
        ++q;
    // At least one digit was dropped, so q is far below 10^38 even after the increment, as pack()
    // requires.
    return pack(a.isNegative(), q, target);
}

ComparisonResult DecimalCompare(const Decimal& a, const Decimal& b)
{
    if (a.isNaN() || b.isNaN()) {
        if (a.isNaN() && b.isNaN())
            return ComparisonResult::OrderedSame;
        return a.isNaN() ? ComparisonResult::OrderedAscending : ComparisonResult::OrderedDescending;
    }
    // Zeros compare as the same whatever their exponents.
    const int sa = a.isZero() ? 0 : a.isNegative() ? -1 : 1;
    const int sb = b.isZero() ? 0 : b.isNegative() ? -1 : 1;
    if (sa != sb)
        return sa < sb ? ComparisonResult::OrderedAscending : ComparisonResult::OrderedDescending;
    if (sa == 0)
        return ComparisonResult::OrderedSame;

    u128 ca = a.coefficient();
    u128 cb = b.coefficient();
    const int ea = a.exponent();
    const int eb = b.exponent();
    if (ea != eb) {
        const int da = digitCount(ca);
        const int db = digitCount(cb);
        // Exponent plus digit count places the leading digit: 999 gives 3 and 1 × 10^3 gives 4, so
        // the latter is larger without any scaling. For negative values the order is reversed.
        if (ea + da != eb + db) {
            const bool aLarger = ea + da > eb + db;
            return (aLarger == (sa > 0)) ? ComparisonResult::OrderedDescending
                                         : ComparisonResult::OrderedAscending;
        }
        // Same leading position: widen the one with the larger exponent to the other's
        // digit count (at most 38 digits).
        if (ea > eb)
            ca *= kPow10u128[ea - eb];
        else
            cb *= kPow10u128[eb - ea];
    }
    if (ca == cb)
        return ComparisonResult::OrderedSame;
    return ((ca > cb) == (sa > 0)) ? ComparisonResult::OrderedDescending
                                   : ComparisonResult::OrderedAscending;
}

// ---------------------------------------------------------------------------------------------
// Integer powers by repeated squaring on 76-digit intermediates. An intermediate that had to be
// rounded keeps a non-zero last digit that is never 0 or 5 (rounding to odd, in decimal), so the
// final rounding to 38 digits never mistakes it for an exact value or an exact tie. A negative
// power starts from the reciprocal of the base, rounded the same way.

namespace
{

// 10^76 is below 2^256, so a term fits four limbs and the product of two terms fits eight.
constexpr int kWorkDigits = 2 * kPrecision;

// A magnitude c × 10^exponent with at most kWorkDigits digits. It has no sign; DecimalPower()
// works that out separately.
struct PowerTerm {
    Wide<4> c;
    long long exponent = 0;
    bool inexact = false;
};

// Keeps at most 76 digits of p, rounded to odd when anything is dropped or already was.
template<int N> PowerTerm roundedTerm(Wide<N> p, long long exponent, bool inexact)
{
    const int d = digitCount(p);
    if (d > kWorkDigits) {
        inexact |= dropDigits(p, d - kWorkDigits);
        exponent += d - kWorkDigits;
    }
    if (inexact) {
        Wide<N> t = p;
        const u64 last = divSmall(t, 10);
        if (last == 0 || last == 5)
            ++p.w[0]; // the last digit is 0 or 5, so the low limb cannot overflow
    }
    PowerTerm r;
    for (int i = 0; i < 4; ++i)
        r.c.w[i] = p.w[i];
    r.exponent = exponent;
    r.inexact = inexact;
    return r;
}

PowerTerm multiplyTerms(const PowerTerm& x, const PowerTerm& y)
{
    return roundedTerm(multiply(x.c, y.c), x.exponent + y.exponent, x.inexact || y.inexact);
}

// 1 / (c × 10^exponent) to 75 or 76 digits.
PowerTerm reciprocalTerm(u128 c, long long exponent)
{
    const int k = kWorkDigits - 1 + digitCount(c);
    Wide<6> n = widen<6>(1);
    for (int left = k; left > 0; left -= 19)
        mulSmall(n, kPow10u64[std::min(left, 19)]);
    const u128 remainder = divideBy(n, c);
    return roundedTerm(n, -k - exponent, remainder != 0);
}

} // namespace

Decimal DecimalInternals::integerPower(const Decimal& a, std::uint64_t n, bool reciprocal,
                                       RoundingMode mode)
{
    if (a.isNaN())
        return a;
    if (n == 0)
        return Decimal::one();
    if (a.isZero())
        return reciprocal ? Decimal::notANumber() : Decimal::zero();
    // A square is one exact product rounded once, and the first power the number itself.
    if (!reciprocal && n <= 2)
        return n == 1 ? a : DecimalMultiply(a, a, mode);
    const bool negative = a.isNegative() && (n & 1);
    u128 c = a.coefficient();
    long long e = a.exponent();
    stripTrailingZeros(c, e, std::numeric_limits<long long>::max());
    if (c == 1) {
        // A power of ten: only the exponent grows.
        const __int128 big = static_cast<__int128>(reciprocal ? -e : e) * static_cast<__int128>(n);
        const long long exponent =
            static_cast<long long>(std::clamp<__int128>(big, -kExponentClamp, kExponentClamp));
        return finalize128(negative, 1, exponent, Tail::Exact, mode);
    }

    const PowerTerm base = reciprocal ? reciprocalTerm(c, e) : PowerTerm{widen<4>(c), e, false};
    PowerTerm acc = base;
    // Left to right, so every intermediate is a power a^m with m <= n: once one lies far
    // outside the range, so does the result.
    for (int bit = 62 - std::countl_zero(n); bit >= 0; --bit) {
        acc = multiplyTerms(acc, acc);
        if ((n >> bit) & 1)
            acc = multiplyTerms(acc, base);
        const long long adjusted = acc.exponent + digitCount(acc.c) - 1;
        if (adjusted > kMaxExp + kPrecision + 2)
            return Decimal::notANumber();
        if (adjusted < kMinExp - 2) // far below the smallest value: rounds like any tiny one
            return finalize128(negative, 1, kMinExp - 10, Tail::Exact, mode);
    }
    if (!acc.inexact)
        return finalize(negative, acc.c, acc.exponent, Tail::Exact, mode);
    // Every rounding moved a term by less than two units of its 76th digit, relatively; through
    // the squarings the result has moved by less than 7 (n + 1) of them. When the two ends of
    // that interval round alike, so does the exact power.
    const u128 bound = u128(100) * (u128(n) + 1);
    Wide<4> low = acc.c;
    Wide<4> high = acc.c;
    subInPlace(low, widen<4>(bound));
    addInPlace(high, widen<4>(bound));
    const Decimal lowResult = finalize(negative, low, acc.exponent, Tail::Exact, mode);
    if (lowResult.isEqual(finalize(negative, high, acc.exponent, Tail::Exact, mode)))
        return lowResult;
    return powerThroughLogarithm(a, n, reciprocal, mode);
}

Decimal DecimalPower(const Decimal& a, std::uint64_t n, RoundingMode mode)
{
    return integerPower(a, n, false, mode);
}

Decimal Decimal::fromMantissa(unsigned __int128 mantissa, int exponent, bool isNegative)
{
    // A 128-bit mantissa can have 39 digits, so even this may round.
    return finalize128(isNegative, mantissa, exponent, Tail::Exact, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberByAdding(const Decimal& other) const
{
    return DecimalAdd(*this, other, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberBySubtracting(const Decimal& other) const
{
    return DecimalSubtract(*this, other, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberByMultiplyingBy(const Decimal& other) const
{
    return DecimalMultiply(*this, other, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberByDividingBy(const Decimal& other) const
{
    return DecimalDivide(*this, other, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberByMultiplyingBy(const Decimal& other,
                                              const DecimalNumberHandler& behavior) const
{
    const Decimal r = DecimalMultiply(*this, other, behavior.roundingMode);
    // Not a number passes through DecimalRound() unchanged.
    return behavior.scale ? DecimalRound(r, *behavior.scale, behavior.roundingMode) : r;
}

Decimal Decimal::decimalNumberByDividingBy(const Decimal& other,
                                           const DecimalNumberHandler& behavior) const
{
    const Decimal r = DecimalDivide(*this, other, behavior.roundingMode);
    return behavior.scale ? DecimalRound(r, *behavior.scale, behavior.roundingMode) : r;
}

Decimal Decimal::decimalNumberByMultiplyingByPowerOf10(long long power) const
{
    if (m_nan)
        return *this;
    // The power is clamped before the addition, so the sum cannot overflow.
    const long long exponent =
        m_exponent + std::clamp<long long>(power, -kExponentClamp, kExponentClamp);
    return finalize128(m_negative, m_coefficient, exponent, Tail::Exact, RoundingMode::RoundPlain);
}

bool Decimal::isEqual(const Decimal& other) const
{
    if (m_nan || other.m_nan)
        return m_nan == other.m_nan;
    // With equal exponents the coefficients decide directly, and the sign of a zero is ignored.
    // Other pairs, such as 1 and 1.0, need the scaling in DecimalCompare().
    if (m_exponent == other.m_exponent)
        return m_coefficient == other.m_coefficient &&
               (m_negative == other.m_negative || m_coefficient == 0);
    return DecimalCompare(*this, other) == ComparisonResult::OrderedSame;
}

std::uint64_t Decimal::unsignedIntegerValue() const
{
    constexpr u64 kMax = std::numeric_limits<u64>::max();
    if (m_nan || m_coefficient == 0)
        return 0;
    u128 v = m_coefficient;
    if (m_exponent < 0) {
        // A coefficient has at most 38 digits, so with a lower exponent the value is below 1. The
        // test also keeps the table index in range.
        if (-m_exponent > kPrecision)
            return 0;
        v /= kPow10u128[-m_exponent];
    } else if (m_exponent > 0) {
        // A non-zero coefficient times 10^20 already exceeds 64 bits. What passes is below 2^64
        // and is multiplied by at most 10^19, which fits 128 bits.
        if (m_exponent > 19 || v > kMax)
            return kMax;
        v *= kPow10u64[m_exponent];
    }
    return v > kMax ? kMax : static_cast<u64>(v);
}

int Decimal::coefficientDigits() const
{
    return m_coefficient == 0 ? 1 : DecimalInternals::digitCount(m_coefficient);
}
