#include "Decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

// Every result is computed exactly (or with enough extra digits plus a sticky flag to round it
// as if exactly) and rounded once in finalize(). Coefficients that fit 64 bits take a short path
// on native 128-bit integers; everything else uses the fixed-width limb helpers below. Nothing
// here allocates.

using u64 = std::uint64_t;
using u128 = unsigned __int128;

struct DecimalAccess {
    static Decimal make(u128 coefficient, int exponent, bool negative)
    {
        Decimal d;
        d.m_nan = false;
        d.m_coefficient = coefficient;
        d.m_exponent = static_cast<std::int16_t>(exponent);
        d.m_negative = negative && coefficient != 0;
        return d;
    }
};

namespace
{

constexpr int kPrecision = Decimal::kMaxDigits;
constexpr int kMinExp = Decimal::kMinExponent;
constexpr int kMaxExp = Decimal::kMaxExponent;
// Exponents beyond this are so far out of range that the outcome no longer depends on them;
// clamping keeps all exponent arithmetic inside int.
constexpr long long kExponentClamp = 1'000'000;

constexpr auto kPow10u64 = [] {
    std::array<u64, 20> t{};
    u64 v = 1;
    for (auto& x : t) {
        x = v;
        v *= 10;
    }
    return t;
}();

constexpr auto kPow10u128 = [] {
    std::array<u128, 39> t{};
    u128 v = 1;
    for (auto& x : t) {
        x = v;
        v *= 10;
    }
    return t;
}();

constexpr u128 kCoefficientLimit = kPow10u128[kPrecision]; // 10^38
constexpr u128 kU64Limit = u128(1) << 64;

// ---------------------------------------------------------------------------------------------
// Fixed-width unsigned integers of N 64-bit limbs, least significant limb first.

template<int N> struct Wide {
    u64 w[N] = {};
};

template<int N> constexpr Wide<N> widen(u128 v)
{
    Wide<N> r;
    r.w[0] = static_cast<u64>(v);
    if constexpr (N > 1)
        r.w[1] = static_cast<u64>(v >> 64);
    return r;
}

template<int N> constexpr u128 lowU128(const Wide<N>& a)
{
    return (u128(a.w[1]) << 64) | a.w[0];
}

template<int N> constexpr int bitLength(const Wide<N>& a)
{
    for (int i = N - 1; i >= 0; --i)
        if (a.w[i])
            return 64 * i + 64 - std::countl_zero(a.w[i]);
    return 0;
}

template<int N> constexpr int compare(const Wide<N>& a, const Wide<N>& b)
{
    for (int i = N - 1; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// a *= m; returns the limb that did not fit.
template<int N> constexpr u64 mulSmall(Wide<N>& a, u64 m)
{
    u64 carry = 0;
    for (int i = 0; i < N; ++i) {
        const u128 t = u128(a.w[i]) * m + carry;
        a.w[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    return carry;
}

template<int N> constexpr void addInPlace(Wide<N>& a, const Wide<N>& b)
{
    u64 carry = 0;
    for (int i = 0; i < N; ++i) {
        const u128 t = u128(a.w[i]) + b.w[i] + carry;
        a.w[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
}

// a -= b, with a >= b.
template<int N> constexpr void subInPlace(Wide<N>& a, const Wide<N>& b)
{
    u64 borrow = 0;
    for (int i = 0; i < N; ++i) {
        const u64 x = a.w[i];
        const u64 y = b.w[i];
        a.w[i] = x - y - borrow;
        borrow = (x < y) || (x - y < borrow);
    }
}

template<int N, int M> constexpr Wide<N + M> multiply(const Wide<N>& a, const Wide<M>& b)
{
    Wide<N + M> r;
    for (int i = 0; i < N; ++i) {
        if (a.w[i] == 0)
            continue;
        u64 carry = 0;
        for (int j = 0; j < M; ++j) {
            const u128 t = u128(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        r.w[i + M] = carry;
    }
    return r;
}

// (hi:lo) / d with hi < d, so the quotient fits 64 bits.
inline u64 divide128by64(u64 hi, u64 lo, u64 d, u64& remainder)
{
#if defined(__x86_64__)
    u64 q;
    u64 r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    remainder = r;
    return q;
#else
    const u128 n = (u128(hi) << 64) | lo;
    remainder = static_cast<u64>(n % d);
    return static_cast<u64>(n / d);
#endif
}

// a /= d; returns the remainder.
template<int N> inline u64 divSmall(Wide<N>& a, u64 d)
{
    u64 r = 0;
    for (int i = N - 1; i >= 0; --i) {
        if (r == 0 && a.w[i] < d) {
            r = a.w[i];
            a.w[i] = 0;
            continue;
        }
        a.w[i] = divide128by64(r, a.w[i], d, r);
    }
    return r;
}

template<int N> constexpr auto makePow10Table()
{
    // Index up to the largest digit-count estimate digitCount() can make for N limbs.
    std::array<Wide<N>, ((64 * N * 1233) >> 12) + 1> t{};
    Wide<N> v = widen<N>(1);
    for (auto& x : t) {
        x = v;
        mulSmall(v, 10);
    }
    return t;
}

template<int N> constexpr auto kPow10Wide = makePow10Table<N>();

template<int N> constexpr int digitCount(const Wide<N>& a)
{
    const int bits = bitLength(a);
    if (bits == 0)
        return 0;
    const int t = (bits * 1233) >> 12; // floor(bits * log10(2)), exact enough up to 512 bits
    return t + (compare(a, kPow10Wide<N>[t]) >= 0);
}

constexpr int digitCount(u128 v)
{
    if (v == 0)
        return 0;
    const int bits = 128 - (static_cast<u64>(v >> 64) ? std::countl_zero(static_cast<u64>(v >> 64))
                                                      : 64 + std::countl_zero(static_cast<u64>(v)));
    const int t = (bits * 1233) >> 12;
    return t + (v >= kPow10u128[t]);
}

// Divides a by 10^k; returns whether anything non-zero was dropped.
template<int N> inline bool dropDigits(Wide<N>& a, int k)
{
    bool sticky = false;
    for (; k >= 19; k -= 19)
        sticky |= divSmall(a, kPow10u64[19]) != 0;
    if (k > 0)
        sticky |= divSmall(a, kPow10u64[k]) != 0;
    return sticky;
}

// Long division of a 4-limb number by a 2-limb divisor (high limb non-zero), after Knuth's
// algorithm D. The callers guarantee that the quotient fits 128 bits.
inline u128 divide4by2(const Wide<4>& u, u128 v, u128& remainder)
{
    const int shift = std::countl_zero(static_cast<u64>(v >> 64));
    const u128 vn = v << shift;
    const u64 v1 = static_cast<u64>(vn >> 64);
    const u64 v0 = static_cast<u64>(vn);
    u64 un[5];
    un[4] = shift ? u.w[3] >> (64 - shift) : 0;
    for (int i = 3; i > 0; --i)
        un[i] = (u.w[i] << shift) | (shift ? u.w[i - 1] >> (64 - shift) : 0);
    un[0] = u.w[0] << shift;

    u64 q[3] = {};
    for (int j = 2; j >= 0; --j) {
        const u128 num = (u128(un[j + 2]) << 64) | un[j + 1];
        u128 qhat = num / v1;
        u128 rhat = num % v1;
        while ((qhat >> 64) != 0 || qhat * v0 > ((rhat << 64) | un[j])) {
            --qhat;
            rhat += v1;
            if ((rhat >> 64) != 0)
                break;
        }
        // With a two-limb divisor the test above weighs the whole divisor, so qhat is the exact
        // quotient digit and the partial remainder, below the divisor, fits 128 bits.
        const u128 rest = ((u128(un[j + 1]) << 64) | un[j]) - static_cast<u64>(qhat) * vn;
        un[j] = static_cast<u64>(rest);
        un[j + 1] = static_cast<u64>(rest >> 64);
        un[j + 2] = 0;
        q[j] = static_cast<u64>(qhat);
    }
    remainder = ((u128(un[1]) << 64) | un[0]) >> shift;
    return (u128(q[1]) << 64) | q[0];
}

// ---------------------------------------------------------------------------------------------
// Rounding.

// What lies below the last digit of a coefficient: nothing, or a fraction of one unit below,
// at, or above one half.
enum class Tail { Exact, BelowHalf, Half, AboveHalf };

Tail tailFromRemainder(u128 remainder, u128 divisor)
{
    if (remainder == 0)
        return Tail::Exact;
    const u128 rest = divisor - remainder;
    return remainder < rest ? Tail::BelowHalf : remainder == rest ? Tail::Half : Tail::AboveHalf;
}

// The first dropped digit and whether anything non-zero follows it, as a tail.
Tail tailFromDigits(unsigned guard, bool sticky)
{
    if (guard != 5)
        return guard > 5 ? Tail::AboveHalf : (guard != 0 || sticky) ? Tail::BelowHalf : Tail::Exact;
    return sticky ? Tail::AboveHalf : Tail::Half;
}

// A tail that something non-zero lies below.
Tail withSticky(Tail tail)
{
    return tail == Tail::Exact ? Tail::BelowHalf : tail == Tail::Half ? Tail::AboveHalf : tail;
}

bool roundsUp(RoundingMode mode, bool negative, Tail tail, bool odd)
{
    switch (mode) {
    case RoundingMode::RoundPlain:
        return tail == Tail::Half || tail == Tail::AboveHalf;
    case RoundingMode::RoundBankers:
        return tail == Tail::AboveHalf || (tail == Tail::Half && odd);
    case RoundingMode::RoundDown:
        return negative && tail != Tail::Exact;
    }
    return false;
}

// Drops the lowest k digits of c, 1 <= k <= 38, with one 128-bit division (or a 64-bit one).
u128 dropDigits128(u128 c, int k, Tail& tail)
{
    const u128 p = kPow10u128[k];
    u128 q;
    u128 r;
    if (c < kU64Limit) {
        const u64 c64 = static_cast<u64>(c);
        const u64 p64 = k <= 19 ? static_cast<u64>(p) : 0;
        q = p64 ? c64 / p64 : 0;
        r = p64 ? c64 % p64 : c64;
    } else {
        q = c / p;
        r = c - q * p;
    }
    tail = tailFromRemainder(r, p);
    return q;
}

Decimal makeZero(long long exponent)
{
    return DecimalAccess::make(
        0, static_cast<int>(std::clamp<long long>(exponent, kMinExp, kMaxExp)), false);
}

// q < 10^38 and exponent >= kMinExp: pads the coefficient with zeros when the exponent is too
// large, or gives not a number when there is no room.
Decimal pack(bool negative, u128 q, long long exponent)
{
    if (q == 0)
        return makeZero(exponent);
    if (exponent > kMaxExp) {
        const long long pad = exponent - kMaxExp;
        if (pad > kPrecision - digitCount(q))
            return Decimal::notANumber();
        q *= kPow10u128[pad];
        exponent = kMaxExp;
    }
    return DecimalAccess::make(q, static_cast<int>(exponent), negative);
}

// Rounds the exact value ±(c + tail) × 10^exponent into range once.
Decimal finalize(bool negative, const Wide<4>& c, long long exponent, Tail tail, RoundingMode mode)
{
    const int d = digitCount(c);
    if (d == 0 && tail == Tail::Exact)
        return makeZero(exponent);
    exponent = std::clamp(exponent, -kExponentClamp, kExponentClamp);
    const long long k = std::max<long long>({0, d - kPrecision, kMinExp - exponent});
    u128 q;
    Tail rest; // what is dropped, relative to the last kept digit
    if (k == 0) {
        q = lowU128(c);
        rest = tail;
    } else if (k > d) {
        q = 0; // all digits go, and they are below half of the last kept digit's unit
        rest = Tail::BelowHalf;
    } else if (c.w[2] == 0 && c.w[3] == 0 && k <= kPrecision) {
        q = dropDigits128(lowU128(c), static_cast<int>(k), rest);
        if (tail != Tail::Exact)
            rest = withSticky(rest);
    } else {
        Wide<4> t = c;
        const bool sticky = dropDigits(t, static_cast<int>(k - 1)) || tail != Tail::Exact;
        rest = tailFromDigits(static_cast<unsigned>(divSmall(t, 10)), sticky);
        q = lowU128(t);
    }
    if (roundsUp(mode, negative, rest, q & 1))
        ++q;
    exponent += k;
    if (q == kCoefficientLimit) {
        q = kPow10u128[kPrecision - 1];
        ++exponent;
    }
    return pack(negative, q, exponent);
}

inline Decimal finalize128(bool negative, u128 c, long long exponent, Tail tail, RoundingMode mode)
{
    if (c < kCoefficientLimit && exponent >= kMinExp && exponent <= kMaxExp) {
        // Already in range: at most the tail rounds the last digit.
        if (tail != Tail::Exact && roundsUp(mode, negative, tail, c & 1) &&
            ++c == kCoefficientLimit)
            return pack(negative, kPow10u128[kPrecision - 1], exponent + 1);
        return DecimalAccess::make(c, static_cast<int>(exponent), negative);
    }
    return finalize(negative, widen<4>(c), exponent, tail, mode);
}

// Removes trailing zeros while the exponent stays at or below `limit`.
void stripTrailingZeros(u128& q, long long& exponent, long long limit)
{
    while (exponent < limit && q != 0) {
        if (q < kU64Limit) {
            u64 v = static_cast<u64>(q);
            while (exponent < limit && v % 10 == 0) {
                v /= 10;
                ++exponent;
            }
            q = v;
            return;
        }
        if (q % 10 != 0)
            return;
        q /= 10;
        ++exponent;
    }
}

// ---------------------------------------------------------------------------------------------
// Arithmetic.

Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB, RoundingMode mode)
{
    if (a.isNaN() || b.isNaN())
        return Decimal::notANumber();
    const bool nb = b.isNegative() != negateB;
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
        return x > cy ? finalize128(nx, x - cy, ey, Tail::Exact, mode)
                      : finalize128(ny, cy - x, ey, Tail::Exact, mode);
    }

    const int dx = digitCount(cx);
    const long long work = ex + dx - 40; // exponent at which x has 40 digits
    if (ey >= work) {
        // Exact: x × 10^shift has at most 40 digits.
        Wide<4> x = widen<4>(cx);
        for (long long s = shift; s > 0; s -= 19)
            mulSmall(x, kPow10u64[std::min<long long>(s, 19)]);
        Wide<4> y = widen<4>(cy);
        if (nx == ny) {
            addInPlace(x, y);
            return finalize(nx, x, ey, Tail::Exact, mode);
        }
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
    if (cut <= kPrecision) {
        yq = cy / kPow10u128[cut];
        yRest = cy % kPow10u128[cut] != 0;
    }
    const Tail tail = yRest ? Tail::BelowHalf : Tail::Exact;
    if (nx == ny) {
        addInPlace(x, widen<4>(yq));
        return finalize(nx, x, work, tail, mode);
    }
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
    if (ca < kU64Limit && cb < kU64Limit)
        return finalize128(negative, ca * cb, exponent, Tail::Exact, mode);
    return finalize(negative, multiply(widen<2>(ca), widen<2>(cb)), exponent, Tail::Exact, mode);
}

Decimal DecimalDivide(const Decimal& a, const Decimal& b, RoundingMode mode)
{
    if (a.isNaN() || b.isNaN() || b.isZero())
        return Decimal::notANumber();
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
        u128 q = (u128(qhi) << 64) | divide128by64(r, static_cast<u64>(c1), v, r);
        for (int remaining = s; remaining > 0 && r != 0;) {
            int k = std::min(remaining, 19);
            remaining -= k;
            const u128 t = u128(r) * kPow10u64[k];
            u64 chunk = divide128by64(static_cast<u64>(t >> 64), static_cast<u64>(t), v, r);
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

    Wide<4> n = widen<4>(c1);
    for (int left = s; left > 0; left -= 19)
        mulSmall(n, kPow10u64[std::min(left, 19)]);
    u128 r;
    u128 q = divide4by2(n, c2, r);
    const long long ideal = exponent;
    exponent -= s;
    if (r == 0)
        stripTrailingZeros(q, exponent, ideal);
    return finalize128(negative, q, exponent, tailFromRemainder(r, c2), mode);
}

Decimal DecimalRound(const Decimal& a, int scale, RoundingMode mode)
{
    if (a.isNaN())
        return a;
    const long long target = -static_cast<long long>(scale);
    if (a.exponent() >= target)
        return a;
    if (a.isZero())
        return makeZero(target);
    const long long k = target - a.exponent();
    const u128 c = a.coefficient();
    const int d = digitCount(c);
    u128 q = 0;
    Tail rest = Tail::BelowHalf; // when every digit goes
    if (k <= d)
        q = dropDigits128(c, static_cast<int>(k), rest);
    if (roundsUp(mode, a.isNegative(), rest, q & 1))
        ++q;
    return pack(a.isNegative(), q, target);
}

ComparisonResult DecimalCompare(const Decimal& a, const Decimal& b)
{
    if (a.isNaN() || b.isNaN()) {
        if (a.isNaN() && b.isNaN())
            return ComparisonResult::OrderedSame;
        return a.isNaN() ? ComparisonResult::OrderedAscending : ComparisonResult::OrderedDescending;
    }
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
// final rounding to 38 digits never mistakes it for an exact value or an exact tie.

namespace
{

constexpr int kWorkDigits = 2 * kPrecision;

struct PowerTerm {
    Wide<4> c;
    long long exponent = 0;
    bool inexact = false;
};

PowerTerm multiplyTerms(const PowerTerm& x, const PowerTerm& y)
{
    Wide<8> p = multiply(x.c, y.c);
    long long exponent = x.exponent + y.exponent;
    bool inexact = x.inexact || y.inexact;
    const int d = digitCount(p);
    if (d > kWorkDigits) {
        inexact |= dropDigits(p, d - kWorkDigits);
        exponent += d - kWorkDigits;
    }
    if (inexact) {
        Wide<8> t = p;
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

} // namespace

Decimal DecimalPower(const Decimal& a, std::uint64_t n, RoundingMode mode)
{
    if (a.isNaN())
        return a;
    if (n == 0)
        return Decimal::one();
    if (a.isZero())
        return Decimal::zero();
    const bool negative = a.isNegative() && (n & 1);
    u128 c = a.coefficient();
    long long e = a.exponent();
    stripTrailingZeros(c, e, std::numeric_limits<long long>::max());
    if (c == 1) {
        // A power of ten: only the exponent grows.
        const __int128 big = static_cast<__int128>(e) * static_cast<__int128>(n);
        const long long exponent =
            static_cast<long long>(std::clamp<__int128>(big, -kExponentClamp, kExponentClamp));
        return finalize128(negative, 1, exponent, Tail::Exact, mode);
    }

    const PowerTerm base{widen<4>(c), e, false};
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
        if (adjusted < kMinExp - 2) // below 10^-129: rounds like any tiny non-zero value
            return finalize128(negative, 1, kMinExp - 10, Tail::Exact, mode);
    }
    return finalize(negative, acc.c, acc.exponent, Tail::Exact, mode);
}

// ---------------------------------------------------------------------------------------------
// Parsing and text.

namespace
{

template<typename Char> constexpr bool isDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// [+-]digits[.digits][(e|E)[+-]digits], at least one mantissa digit. One pass, so a very long
// text costs linear time; the exponent saturates instead of overflowing.
template<typename Char> Decimal parseDecimal(const Char* p, std::size_t n)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (p[i] == Char('+') || p[i] == Char('-'))) {
        negative = p[i] == Char('-');
        ++i;
    }
    u128 coefficient = 0;
    int kept = 0;
    long long scale = 0; // power of ten that the kept digits are to be multiplied by
    bool anyDigit = false;
    bool dropped = false;
    unsigned guard = 0; // the first digit beyond 38
    auto take = [&](unsigned digit, bool fraction) {
        anyDigit = true;
        if (kept == 0 && digit == 0) {
            scale -= fraction;
        } else if (kept < kPrecision) {
            coefficient = coefficient * 10 + digit;
            ++kept;
            scale -= fraction;
        } else {
            if (!dropped) {
                guard = digit;
                dropped = true;
            }
            scale += !fraction;
        }
    };
    for (; i < n && isDigit(p[i]); ++i)
        take(static_cast<unsigned>(p[i] - Char('0')), false);
    if (i < n && p[i] == Char('.')) {
        for (++i; i < n && isDigit(p[i]); ++i)
            take(static_cast<unsigned>(p[i] - Char('0')), true);
    }
    if (!anyDigit)
        return Decimal::notANumber();
    long long exponent = 0;
    if (i < n && (p[i] == Char('e') || p[i] == Char('E'))) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (p[i] == Char('+') || p[i] == Char('-'))) {
            exponentNegative = p[i] == Char('-');
            ++i;
        }
        if (i == n || !isDigit(p[i]))
            return Decimal::notANumber();
        for (; i < n && isDigit(p[i]); ++i) {
            if (exponent < 1'000'000'000'000LL)
                exponent = exponent * 10 + (p[i] - Char('0'));
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return Decimal::notANumber();
    if (coefficient == 0)
        return makeZero(exponent + scale);
    // Rounding half away from zero needs only the first dropped digit: from 5 up, away.
    const Tail tail = tailFromDigits(guard >= 5 ? 5 : guard, false);
    return finalize128(negative, coefficient, exponent + scale, tail, RoundingMode::RoundPlain);
}

// Writes the digits of v (no leading zeros, "0" for zero) ending at `end`; returns the start.
char* writeDigitsBackwards(u128 v, char* end)
{
    char* p = end;
    while (v >= kU64Limit) {
        const u128 q = v / kPow10u64[19];
        u64 chunk = static_cast<u64>(v - q * kPow10u64[19]);
        for (int i = 0; i < 19; ++i) {
            *--p = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        v = q;
    }
    u64 rest = static_cast<u64>(v);
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return p;
}

// Plain text without exponent and without trailing fraction zeros. The buffer holds the
// longest case: "-0." + 127 zeros + 38 digits.
constexpr std::size_t kTextCapacity = 3 + 128 + kPrecision + 8;

std::size_t formatPlain(const Decimal& d, char* out)
{
    if (d.isNaN()) {
        std::copy_n("NaN", 3, out);
        return 3;
    }
    if (d.isZero()) {
        out[0] = '0';
        return 1;
    }
    char digits[48];
    char* const digitsEnd = digits + sizeof digits;
    const char* first = writeDigitsBackwards(d.coefficient(), digitsEnd);
    const char* last = digitsEnd;
    int exponent = d.exponent();
    while (exponent < 0 && last[-1] == '0') {
        --last;
        ++exponent;
    }
    const int count = static_cast<int>(last - first);
    char* p = out;
    if (d.isNegative())
        *p++ = '-';
    if (exponent >= 0) {
        p = std::copy(first, last, p);
        p = std::fill_n(p, exponent, '0');
    } else if (count > -exponent) {
        p = std::copy(first, last + exponent, p);
        *p++ = '.';
        p = std::copy(last + exponent, last, p);
    } else {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - count, '0');
        p = std::copy(first, last, p);
    }
    return static_cast<std::size_t>(p - out);
}

// Digits and exponent as "dddde-nn", NUL-terminated, for strtod and strtof.
void formatScientific(const Decimal& d, char* out)
{
    char digits[48];
    char* const digitsEnd = digits + sizeof digits;
    const char* first = writeDigitsBackwards(d.coefficient(), digitsEnd);
    char* p = out;
    if (d.isNegative())
        *p++ = '-';
    p = std::copy(first, static_cast<const char*>(digitsEnd), p);
    *p++ = 'e';
    int exponent = d.exponent();
    if (exponent < 0) {
        *p++ = '-';
        exponent = -exponent;
    }
    char buffer[8];
    char* e = writeDigitsBackwards(static_cast<u128>(exponent), buffer + sizeof buffer);
    p = std::copy(static_cast<const char*>(e), static_cast<const char*>(buffer + sizeof buffer), p);
    *p = '\0';
}

constexpr auto kPow10Double = [] {
    std::array<double, 23> t{};
    double v = 1;
    for (auto& x : t) {
        x = v;
        v *= 10;
    }
    return t;
}();

} // namespace

Decimal Decimal::fromMantissa(unsigned __int128 mantissa, int exponent, bool isNegative)
{
    return finalize128(isNegative, mantissa, exponent, Tail::Exact, RoundingMode::RoundPlain);
}

Decimal Decimal::decimalNumberWithString(std::string_view text)
{
    return parseDecimal(text.data(), text.size());
}

Decimal Decimal::decimalNumberWithString(QStringView text)
{
    return parseDecimal(text.utf16(), static_cast<std::size_t>(text.size()));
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

// Under a handler the 38-digit result is rounded a second time, to the scale.
Decimal Decimal::decimalNumberByMultiplyingBy(const Decimal& other,
                                              const DecimalNumberHandler& behavior) const
{
    const Decimal r = DecimalMultiply(*this, other, behavior.roundingMode);
    return behavior.scale ? DecimalRound(r, *behavior.scale, behavior.roundingMode) : r;
}

Decimal Decimal::decimalNumberByDividingBy(const Decimal& other,
                                           const DecimalNumberHandler& behavior) const
{
    const Decimal r = DecimalDivide(*this, other, behavior.roundingMode);
    return behavior.scale ? DecimalRound(r, *behavior.scale, behavior.roundingMode) : r;
}

bool Decimal::isEqual(const Decimal& other) const
{
    if (m_nan || other.m_nan)
        return m_nan == other.m_nan;
    if (m_exponent == other.m_exponent)
        return m_coefficient == other.m_coefficient &&
               (m_negative == other.m_negative || m_coefficient == 0);
    return DecimalCompare(*this, other) == ComparisonResult::OrderedSame;
}

double Decimal::doubleValue() const
{
    if (m_nan)
        return std::numeric_limits<double>::quiet_NaN();
    if (m_coefficient == 0)
        return 0.0;
    // One correctly rounded operation on exact operands gives the nearest double.
    if (m_coefficient <= (u128(1) << 53) && m_exponent >= -22 && m_exponent <= 22) {
        const double c = static_cast<double>(static_cast<u64>(m_coefficient));
        const double v =
            m_exponent < 0 ? c / kPow10Double[-m_exponent] : c * kPow10Double[m_exponent];
        return m_negative ? -v : v;
    }
    char text[64];
    formatScientific(*this, text);
    return std::strtod(text, nullptr);
}

float Decimal::floatValue() const
{
    if (m_nan)
        return std::numeric_limits<float>::quiet_NaN();
    if (m_coefficient == 0)
        return 0.0f;
    if (m_coefficient <= (u128(1) << 24) && m_exponent >= -10 && m_exponent <= 10) {
        const float c = static_cast<float>(static_cast<u64>(m_coefficient));
        const float p = static_cast<float>(kPow10Double[m_exponent < 0 ? -m_exponent : m_exponent]);
        const float v = m_exponent < 0 ? c / p : c * p;
        return m_negative ? -v : v;
    }
    char text[64];
    formatScientific(*this, text);
    return std::strtof(text, nullptr);
}

std::uint64_t Decimal::unsignedIntegerValue() const
{
    constexpr u64 kMax = std::numeric_limits<u64>::max();
    if (m_nan || m_coefficient == 0)
        return 0;
    u128 v = m_coefficient;
    if (m_exponent < 0) {
        if (-m_exponent > kPrecision)
            return 0;
        v /= kPow10u128[-m_exponent];
    } else if (m_exponent > 0) {
        if (m_exponent > 19 || v > kMax)
            return kMax;
        v *= kPow10u64[m_exponent];
    }
    return v > kMax ? kMax : static_cast<u64>(v);
}

QString Decimal::stringValue() const
{
    char text[kTextCapacity];
    const std::size_t length = formatPlain(*this, text);
    return QString::fromLatin1(text, static_cast<qsizetype>(length));
}

std::string Decimal::toStdString() const
{
    char text[kTextCapacity];
    return std::string(text, formatPlain(*this, text));
}
