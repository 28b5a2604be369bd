// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleNumberReader.h"

#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"

#include <QVarLengthArray>

#include <unicode/dcfmtsym.h>
#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

icu::UnicodeString aliasOf(QStringView text)
{
    // Read-only alias: no copy of the text.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                              int32_t(text.size()));
}

// Digits with at most one decimal separator between them, no sign; false for any other text.
// The coefficient is exact while the digits fit the accumulator.
template<typename Accumulator>
bool readDigits(QStringView text, char16_t decimalSeparator, unsigned __int128& coefficient,
                int& fractionDigits)
{
    Accumulator value = 0;
    bool inFraction = false;
    bool digitBefore = false;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c - u'0');
            fractionDigits += inFraction ? 1 : 0;
            digitBefore = true;
        } else if (c == decimalSeparator && !inFraction && digitBefore) {
            inFraction = true;
            digitBefore = false;
        } else {
            return false;
        }
    }
    coefficient = value;
    return digitBefore;
}

} // namespace

LocaleNumberReader::LocaleNumberReader(const QLocale& locale)
    : m_icuLocale(IcuLocale::withLatinDigits(locale))
{
    using Symbols = icu::DecimalFormatSymbols;
    // The symbols alone decide the shortcut; ICU's whole formatter, which costs several times
    // as much, is made when the first number that needs it comes.
    UErrorCode status = U_ZERO_ERROR;
    const Symbols symbols(m_icuLocale, status);
    if (U_FAILURE(status))
        return;
    const icu::UnicodeString& separator = symbols.getConstSymbol(Symbols::kDecimalSeparatorSymbol);
    if (separator.length() == 1)
        m_decimalSeparator = separator.charAt(0);
    // The shortcut is only taken where ICU reads the plain forms as we do: ASCII digits, and a
    // decimal separator that no grouping separator can be taken for.
    m_plainShortcut =
        (m_decimalSeparator == u'.' || m_decimalSeparator == u',') && separator.length() == 1 &&
        symbols.getConstSymbol(Symbols::kGroupingSeparatorSymbol) != separator &&
        symbols.getConstSymbol(Symbols::kMonetaryGroupingSeparatorSymbol) != separator;
    for (int digit = 0; digit < 10 && m_plainShortcut; ++digit) {
        const icu::UnicodeString& symbol = symbols.getConstSymbol(
            digit == 0 ? Symbols::kZeroDigitSymbol
                       : Symbols::ENumberFormatSymbol(Symbols::kOneDigitSymbol + digit - 1));
        m_plainShortcut = symbol.length() == 1 && symbol.charAt(0) == u'0' + digit;
    }
}

LocaleNumberReader::~LocaleNumberReader() = default;

LocaleNumberReader& LocaleNumberReader::forLocale(const QLocale& locale)
{
    return perThreadForLocale<LocaleNumberReader>(locale);
}

Decimal LocaleNumberReader::read(QStringView text) const
{
    Decimal result;
    if (m_plainShortcut && _readPlain(text, result))
        return result;
    return readWithIcu(text);
}

// Optional "-", digits, and at most one decimal separator with digits on both sides.
// Returns false when the text has any other form, leaving it to ICU. Long digit strings come
// here too: ICU takes quadratic time over them.
bool LocaleNumberReader::_readPlain(QStringView text, Decimal& result) const
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    int fractionDigits = 0;
    unsigned __int128 coefficient = 0;
    // Nearly every number has at most 19 digits, which add up in 64 bits, far faster than in
    // 128. Up to the 38 digits a Decimal holds, 128 bits are exact; a longer text is read below.
    const QStringView digits = text.sliced(negative ? 1 : 0);
    const bool read =
        n <= 19 ? readDigits<std::uint64_t>(digits, m_decimalSeparator, coefficient, fractionDigits)
                : readDigits<unsigned __int128>(digits, m_decimalSeparator, coefficient,
                                                fractionDigits);
    if (!read)
        return false;
    if (n <= Decimal::kMaxDigits) {
        result = Decimal::fromMantissa(coefficient, -fractionDigits, negative);
        return true;
    }
    std::string plain(size_t(n), '.');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != m_decimalSeparator)
            plain[size_t(i)] = char(c);
    }
    result = Decimal::decimalNumberWithString(std::string_view(plain));
    return true;
}

const icu::NumberFormat* LocaleNumberReader::_format() const
{
    if (!m_formatMade) {
        m_formatMade = true;
        UErrorCode status = U_ZERO_ERROR;
        m_format.reset(icu::NumberFormat::createInstance(m_icuLocale, UNUM_DECIMAL, status));
        if (U_FAILURE(status))
            m_format.reset();
    }
    return m_format.get();
}

Decimal LocaleNumberReader::readWithIcu(QStringView text) const
{
    const icu::NumberFormat* format = _format();
    if (!format || text.isEmpty())
        return Decimal::notANumber();
    const icu::UnicodeString source = aliasOf(text);
    icu::Formattable number;
    icu::ParsePosition position(0);
    format->parse(source, number, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return Decimal::notANumber();
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece digits = number.getDecimalNumber(status);
    if (U_FAILURE(status))
        return Decimal::notANumber();
    return Decimal::decimalNumberWithString(std::string_view(digits.data(), digits.size()));
}

namespace
{

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where "e" or "E" starts an exponent that ends the text: a digit before it, then an optional
// sign and at least one digit up to the end. -1 when there is none.
qsizetype exponentStart(QStringView text)
{
    qsizetype i = text.size();
    while (i > 0 && isAsciiDigit(text[i - 1]))
        --i;
    if (i == text.size())
        return -1;
    if (i > 0 && (text[i - 1] == u'+' || text[i - 1] == u'-'))
        --i;
    if (i < 2 || (text[i - 1] != u'e' && text[i - 1] != u'E') || !isAsciiDigit(text[i - 2]))
        return -1;
    return i - 1;
}

// Saturates far beyond the Decimal range.
long long exponentValue(QStringView digits)
{
    constexpr long long kSaturation = 1'000'000'000;
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.sliced(1);
    long long value = 0;
    for (const QChar c : digits)
        value = std::min(kSaturation, value * 10 + (c.unicode() - u'0'));
    return negative ? -value : value;
}

// The number, or the number times the power of ten its exponent says, exactly.
Decimal readWithExponent(const LocaleNumberReader& reader, QStringView text)
{
    const qsizetype e = exponentStart(text);
    if (e < 0)
        return reader.read(text);
    const Decimal mantissa = reader.read(text.first(e));
    return mantissa.decimalNumberByMultiplyingByPowerOf10(exponentValue(text.sliced(e + 1)));
}

} // namespace

namespace DecimalNumber
{

Decimal decimalNumberForLocale(QStringView text, const QLocale& locale)
{
    const LocaleNumberReader& reader = LocaleNumberReader::forLocale(locale);
    if (!text.contains(u' '))
        return readWithExponent(reader, text);
    QVarLengthArray<char16_t, 64> compact;
    for (const QChar c : text) {
        if (c != u' ')
            compact.append(c.unicode());
    }
    return readWithExponent(reader, QStringView(compact.constData(), compact.size()));
}

} // namespace DecimalNumber
