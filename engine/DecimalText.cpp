// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalInternals.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

using namespace DecimalInternals;

// Text forms of Decimal: the locale-independent reader and the plain and scientific writers,
// and the conversions to binary floating point, which go through the text when they must.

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

// "00" to "99": two digits per division, as every result is written out.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes exactly `count` digits of v, zeros in front, ending at `end`; returns the start.
char* writeFixedDigitsBackwards(u64 v, int count, char* end)
{
    char* p = end;
    for (; count >= 2; count -= 2) {
        const std::size_t pair = std::size_t(v % 100) * 2;
        v /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (count == 1)
        *--p = static_cast<char>('0' + v % 10);
    return p;
}

// v / 10^19 and its remainder. Every coefficient is below 10^38, so the quotient fits 64 bits
// and the processor divides 128 by 64 bits at once, where the library's 128-bit division
// takes its slow general path.
u64 dividedByTenToTheNineteen(u128 v, u64& remainder)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (static_cast<u64>(v >> 64) < kPow10u64[19]) {
        u64 quotient = 0;
        asm("divq %4"
            : "=a"(quotient), "=d"(remainder)
            : "a"(static_cast<u64>(v)), "d"(static_cast<u64>(v >> 64)), "rm"(kPow10u64[19]));
        return quotient;
    }
#endif
    const u128 quotient = v / kPow10u64[19];
    remainder = static_cast<u64>(v - quotient * kPow10u64[19]);
    return static_cast<u64>(quotient);
}

// Writes the digits of v (no leading zeros, "0" for zero) ending at `end`; returns the start.
char* writeDigitsBackwards(u128 v, char* end)
{
    char* p = end;
    while (v >= kU64Limit) {
        u64 remainder = 0;
        v = dividedByTenToTheNineteen(v, remainder);
        p = writeFixedDigitsBackwards(remainder, 19, p);
    }
    u64 rest = static_cast<u64>(v);
    while (rest >= 100) {
        const std::size_t pair = std::size_t(rest % 100) * 2;
        rest /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (rest >= 10) {
        *--p = kDigitPairs[rest * 2 + 1];
        *--p = kDigitPairs[rest * 2];
    } else {
        *--p = static_cast<char>('0' + rest);
    }
    return p;
}

// Plain text without exponent and without trailing fraction zeros, into a buffer of at least
// plainCapacity(d) characters.
std::size_t plainCapacity(const Decimal& d)
{
    return 3 + kPrecision + static_cast<std::size_t>(std::abs(d.exponent()));
}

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

// The buffer of the short texts almost every value has; a longer one is allocated.
constexpr std::size_t kShortTextCapacity = 128;

// Hands the plain text to `take(const char*, std::size_t)`, and returns what it returns.
template<typename Take> auto withPlainText(const Decimal& d, Take take)
{
    if (plainCapacity(d) <= kShortTextCapacity) {
        char text[kShortTextCapacity];
        return take(static_cast<const char*>(text), formatPlain(d, text));
    }
    std::string text(plainCapacity(d), '\0');
    return take(static_cast<const char*>(text.data()), formatPlain(d, text.data()));
}

template<typename Text> Text plainText(const Decimal& d)
{
    return withPlainText(d, [](const char* text, std::size_t length) {
        if constexpr (std::is_same_v<Text, QString>)
            return QString::fromLatin1(text, static_cast<qsizetype>(length));
        else
            return std::string(text, length);
    });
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

Decimal Decimal::decimalNumberWithString(std::string_view text)
{
    return parseDecimal(text.data(), text.size());
}

Decimal Decimal::decimalNumberWithString(QStringView text)
{
    return parseDecimal(text.utf16(), static_cast<std::size_t>(text.size()));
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

QString Decimal::stringValue() const
{
    return plainText<QString>(*this);
}

void Decimal::appendStringValue(QString& out) const
{
    withPlainText(*this, [&out](const char* text, std::size_t length) {
        out.append(QLatin1StringView(text, static_cast<qsizetype>(length)));
        return 0;
    });
}

std::string Decimal::toStdString() const
{
    return plainText<std::string>(*this);
}
