// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the arithmetic and the text conversions of Decimal; nothing else includes it.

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
        d.setCoefficient(coefficient);
        d.setTail(exponent, negative && coefficient != 0);
        return d;
    }
};

namespace DecimalInternals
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

// a /= v for an even number of limbs; returns the remainder.
template<int N> inline u128 divideBy(Wide<N>& a, u128 v)
{
    static_assert(N % 2 == 0);
    if (v < kU64Limit)
        return divSmall(a, static_cast<u64>(v));
    u128 remainder = 0;
    for (int i = N - 2; i >= 0; i -= 2) {
        // The remainder is below v, so each quotient step fits 128 bits.
        const Wide<4> u{
            {a.w[i], a.w[i + 1], static_cast<u64>(remainder), static_cast<u64>(remainder >> 64)}};
        const u128 q = divide4by2(u, v, remainder);
        a.w[i] = static_cast<u64>(q);
        a.w[i + 1] = static_cast<u64>(q >> 64);
    }
    return remainder;
}

// ---------------------------------------------------------------------------------------------
// Rounding.

// What lies below the last digit of a coefficient: nothing, or a fraction of one unit below,
// at, or above one half.
enum class Tail { Exact, BelowHalf, Half, AboveHalf };

inline Tail tailFromRemainder(u128 remainder, u128 divisor)
{
    if (remainder == 0)
        return Tail::Exact;
    const u128 rest = divisor - remainder;
    return remainder < rest ? Tail::BelowHalf : remainder == rest ? Tail::Half : Tail::AboveHalf;
}

// The first dropped digit and whether anything non-zero follows it, as a tail.
inline Tail tailFromDigits(unsigned guard, bool sticky)
{
    if (guard != 5)
        return guard > 5 ? Tail::AboveHalf : (guard != 0 || sticky) ? Tail::BelowHalf : Tail::Exact;
    return sticky ? Tail::AboveHalf : Tail::Half;
}

// A tail that something non-zero lies below.
inline Tail withSticky(Tail tail)
{
    return tail == Tail::Exact ? Tail::BelowHalf : tail == Tail::Half ? Tail::AboveHalf : tail;
}

inline bool roundsUp(RoundingMode mode, bool negative, Tail tail, bool odd)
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
inline u128 dropDigits128(u128 c, int k, Tail& tail)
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

inline Decimal makeZero(long long exponent)
{
    return DecimalAccess::make(
        0, static_cast<int>(std::clamp<long long>(exponent, kMinExp, kMaxExp)), false);
}

// q < 10^38 and exponent >= kMinExp: pads the coefficient with zeros when the exponent is too
// large, or gives not a number when there is no room.
inline Decimal pack(bool negative, u128 q, long long exponent)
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
inline Decimal finalize(bool negative, const Wide<4>& c, long long exponent, Tail tail,
                        RoundingMode mode)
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
inline void stripTrailingZeros(u128& q, long long& exponent, long long limit)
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
// base^n, or (1 / base)^n when `reciprocal` is set, correctly rounded with `mode`.
Decimal integerPower(const Decimal& base, std::uint64_t n, bool reciprocal, RoundingMode mode);
// The same through the logarithm and the exponential, for the rare power that 76-digit
// intermediates cannot settle.
Decimal powerThroughLogarithm(const Decimal& base, std::uint64_t n, bool reciprocal,
                              RoundingMode mode);
// base^exponent for a positive base other than one and an exponent that is no integer, through
// the logarithm and the exponential, correctly rounded, ties (which never occur) to even.
Decimal nonIntegerPower(const Decimal& base, const Decimal& exponent);
} // namespace DecimalInternals
