// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <optional>
#include <string>
#include <string_view>

// A decimal floating-point value: sign × coefficient × 10^exponent with a coefficient of at
// most 38 decimal digits and an exponent from -10036 to 9962, or not a number. There is no
// infinity. Every magnitude from 1E-9999 to 9.9999999999999999999999999999999999999E9999 has
// all 38 digits; below 1E-9999 the digits thin out down to the smallest value, 1E-10036.
// Equality is numeric (1 equals 1.0); not a number equals only not a number.
//
// Every operation computes its exact result and rounds it once: to 38 significant digits, or
// to fewer where the exponent would otherwise fall below -10036. A result beyond the range is
// not a number (overflow); a non-zero result that rounds away entirely is zero (underflow).
// No operation reports an error in any other way.
enum class RoundingMode {
    RoundPlain,   // nearest; a tie goes away from zero
    RoundBankers, // nearest; a tie goes to the even neighbour
    RoundDown,    // towards negative infinity
};

enum class ComparisonResult { OrderedAscending = -1, OrderedSame = 0, OrderedDescending = 1 };

// How an operation rounds: a mode, and optionally a number of digits after the decimal point
// that the 38-digit result is rounded to afterwards with the same mode.
struct DecimalNumberHandler {
    RoundingMode roundingMode = RoundingMode::RoundPlain;
    std::optional<int> scale;
};

class Decimal
{
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMinExponent = -10036;
    static constexpr int kMaxExponent = 9962;

    // Not a number.
    constexpr Decimal() = default;

    // initWithMantissa:exponent:isNegative: the value is rounded into range like any result.
    static Decimal fromMantissa(unsigned __int128 mantissa, int exponent, bool isNegative);

    // The same for a coefficient of at most 19 digits and an exponent from -19 to 0, always in
    // range and exact: made in place, as the numbers of a line are read.
    static Decimal fromShortMantissa(std::uint64_t mantissa, int exponent)
    {
        Decimal d;
        d.setCoefficient(mantissa);
        d.setTail(exponent, false);
        return d;
    }

    static Decimal notANumber() { return {}; }
    static Decimal zero() { return fromMantissa(0, 0, false); }
    static Decimal one() { return fromMantissa(1, 0, false); }
    static Decimal minusOne() { return fromMantissa(1, 0, true); }

    // decimalNumberWithString: plain text, independent of locale: optional sign, digits with
    // one optional "." and an optional exponent ("E" or "e", optional sign, digits), nothing
    // else. More than 38 significant digits are rounded half away from zero. Anything else is
    // not a number.
    static Decimal decimalNumberWithString(std::string_view text);
    static Decimal decimalNumberWithString(QStringView text);

    bool isNaN() const { return m_nan; }
    bool isNegative() const { return m_negative; }
    bool isZero() const { return !m_nan && m_coefficient == 0; }
    unsigned __int128 coefficient() const { return m_coefficient; }
    int exponent() const { return m_exponent; }
    // How many digits the coefficient has; 1 for zero.
    int coefficientDigits() const;

    // The default behaviour: round half away from zero, no scale.
    Decimal decimalNumberByAdding(const Decimal& other) const;
    Decimal decimalNumberBySubtracting(const Decimal& other) const;
    Decimal decimalNumberByMultiplyingBy(const Decimal& other) const;
    Decimal decimalNumberByDividingBy(const Decimal& other) const;
    Decimal decimalNumberByMultiplyingBy(const Decimal& other,
                                         const DecimalNumberHandler& behavior) const;
    Decimal decimalNumberByDividingBy(const Decimal& other,
                                      const DecimalNumberHandler& behavior) const;
    // Exact, unless the result lies beyond the range (not a number) or below it.
    Decimal decimalNumberByMultiplyingByPowerOf10(long long power) const;

    bool isEqual(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return isEqual(other); }

    double doubleValue() const; // the nearest double; NaN for not a number
    float floatValue() const;   // the nearest float; NaN for not a number
    // The magnitude of the integer part, saturated at the largest 64-bit value.
    std::uint64_t unsignedIntegerValue() const;
    // Plain text: optional "-", all the digits, "." as decimal point, no exponent.
    // Not a number is "NaN".
    QString stringValue() const;
    // The same, appended to `out` without a text of its own.
    void appendStringValue(QString& out) const;
    std::string toStdString() const;

private:
    // The coefficient, and the exponent and the flags with the padding after them, each in one
    // store of sixteen bytes: a value is copied whole right after it is made, and a copy that
    // reads across several small stores waits until they are written.
    void setCoefficient(unsigned __int128 coefficient)
    {
#ifdef __SSE2__
        _mm_store_si128(reinterpret_cast<__m128i*>(&m_coefficient),
                        _mm_set_epi64x(static_cast<long long>(coefficient >> 64),
                                       static_cast<long long>(coefficient)));
#else
        m_coefficient = coefficient;
#endif
    }
    void setTail(int exponent, bool negative)
    {
#ifdef __SSE2__
        const int packed = int(std::uint16_t(exponent)) | int(negative) << 16;
        _mm_store_si128(reinterpret_cast<__m128i*>(&m_exponent), _mm_cvtsi32_si128(packed));
#else
        m_exponent = static_cast<std::int16_t>(exponent);
        m_negative = negative;
        m_nan = false;
#endif
    }

    unsigned __int128 m_coefficient = 0;
    std::int16_t m_exponent = 0;
    bool m_negative = false;
    bool m_nan = true;

    friend struct DecimalAccess;
};

// The value-record functions: explicit rounding mode, 38 significant digits, no scale.
Decimal DecimalAdd(const Decimal& a, const Decimal& b, RoundingMode mode);
Decimal DecimalSubtract(const Decimal& a, const Decimal& b, RoundingMode mode);
Decimal DecimalMultiply(const Decimal& a, const Decimal& b, RoundingMode mode);
Decimal DecimalDivide(const Decimal& a, const Decimal& b, RoundingMode mode);
// a raised to the unsigned integer power n, correctly rounded with `mode`.
Decimal DecimalPower(const Decimal& a, std::uint64_t n, RoundingMode mode);
// Rounds to `scale` digits after the decimal point.
Decimal DecimalRound(const Decimal& a, int scale, RoundingMode mode);
// Not a number compares below every value and the same as not a number.
ComparisonResult DecimalCompare(const Decimal& a, const Decimal& b);

// The "^" operator: base raised to exponent, correctly rounded to 38 significant digits (ties,
// which only an exact result can meet, to even). Exact wherever the exact power is a Decimal:
// 4 ^ 0.5 is 2, 16 ^ 0.25 is 2, 2 ^ -2 is 0.25. An integer exponent of any size; any other
// exponent through the logarithm. 0 ^ 0 is 1. Not a number for a negative base with an exponent
// that is no integer, for zero to a negative power, and beyond the range; zero below it.
Decimal DecimalRaiseToPower(const Decimal& base, const Decimal& exponent);
Decimal DecimalAbsolute(const Decimal& d);
// Exact for doubles of at most 15 significant digits, at least 15 correct digits otherwise;
// not a number for NaN, infinities and magnitudes beyond the range.
Decimal DecimalFromDouble(double x);
