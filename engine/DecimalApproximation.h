// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the correctly rounded functions of Decimal; nothing else includes it.
//
// Each function is approximated in binary fixed point within a known bound; when both ends of
// that interval round to the same Decimal, so does the exact value, and that Decimal is the
// result (Ziv's strategy). Otherwise the approximation is repeated with twice the bits. The
// exact values these functions meet are irrational, or Decimals themselves (never a tie between
// two Decimals, which no interval could settle), so the repetition ends.
//
// Fixed-point values are signed integers in units of 2^-precision. Shifts of cpp_int are defined
// for non-negative values only: every shifted value here is a magnitude, with its sign kept apart.

#include "Decimal.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace DecimalApproximation
{

using BigInt = boost::multiprecision::cpp_int;

// Bits of the first attempt: about 58 digits, 20 more than a Decimal keeps.
constexpr unsigned kFirstPrecision = 192;

// magnitude × 2^binaryExponent × 10^decimalExponent, negative when `negative` is set, within
// `error` units of magnitude's last bit of the exact value.
struct Approximation {
    BigInt magnitude;
    long long binaryExponent = 0;
    long long decimalExponent = 0;
    bool negative = false;
    BigInt error = 1;
};

// A fixed-point value and the bound of its distance from the exact one, both in units of
// 2^-precision.
struct Fixed {
    BigInt value;
    BigInt error;
};

BigInt toBig(unsigned __int128 v);
BigInt powerOfTen(long long n);

// The value rounded once with `mode`, as any Decimal result: not a number beyond the range,
// fewer digits (or zero) below it.
Decimal roundApproximation(const BigInt& magnitude, long long binaryExponent,
                           long long decimalExponent, bool negative, RoundingMode mode);

// Tries precisions kFirstPrecision, twice that, and so on; `compute(precision)` gives an
// Approximation made with that many fraction bits.
template<typename Compute>
Decimal correctlyRounded(Compute compute, RoundingMode mode = RoundingMode::RoundBankers)
{
    constexpr int kAttempts = 5;
    Decimal nearest;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Approximation a = compute(kFirstPrecision << attempt);
        nearest =
            roundApproximation(a.magnitude, a.binaryExponent, a.decimalExponent, a.negative, mode);
        if (a.magnitude > a.error) {
            const Decimal low = roundApproximation(a.magnitude - a.error, a.binaryExponent,
                                                   a.decimalExponent, a.negative, mode);
            const Decimal high = roundApproximation(a.magnitude + a.error, a.binaryExponent,
                                                    a.decimalExponent, a.negative, mode);
            if (low.isEqual(high) && low.isEqual(nearest))
                return nearest;
        }
    }
    // Not reached for any Decimal argument; the best approximation is still a fine answer.
    return nearest;
}

// An Approximation of the fixed-point value `f` with `precision` fraction bits.
Approximation fromFixed(const Fixed& f, unsigned precision);

// x × 2^precision, towards zero: within one unit.
BigInt toFixed(const Decimal& x, unsigned precision);

// The constants, within one unit of 2^-precision; any precision up to 65536 bits.
BigInt pi(unsigned precision);
BigInt ln2(unsigned precision);
BigInt ln10(unsigned precision);

// The number of bits below the binary point before x's first significant bit: 0 for |x| >= 1/2,
// about 3.32 per leading zero digit otherwise. Working with this many more bits gives a small
// argument as many significant bits as a large one.
unsigned leadingFractionZeroBits(const Decimal& x);

// ln(n × 2^binaryShift × 10^decimalShift) for a positive integer n.
Fixed lnOf(const BigInt& n, long long binaryShift, long long decimalShift, unsigned precision);

// e^t for a fixed-point t with its error, as 2^k × e^r: the magnitude has precision + 1 bits.
// |t| must stay below about 2^40.
Approximation expOf(const Fixed& t, unsigned precision);

// sin r and cos r, or sinh r and cosh r, for a fixed-point |r| <= 1 within `rError` units, by
// their series.
std::pair<Approximation, Approximation> sineAndCosine(const BigInt& r, const BigInt& rError,
                                                      unsigned precision, bool hyperbolic);

// atan(a / b) for a, b >= 0, not both zero, in [0, π/2].
Fixed atanOfRatio(const BigInt& a, const BigInt& b, unsigned precision);

} // namespace DecimalApproximation
