// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputNormalizer.h"

#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"

#include <unicode/dcfmtsym.h>

namespace
{

// The symbol when it is one UTF-16 unit, else 0.
char16_t singleSymbol(const icu::DecimalFormatSymbols& symbols,
                      icu::DecimalFormatSymbols::ENumberFormatSymbol which)
{
    const icu::UnicodeString& symbol = symbols.getConstSymbol(which);
    return symbol.length() == 1 ? symbol.charAt(0) : 0;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The value of the decimal digit that starts at `i`, of any script, or -1; `length` is set to
// the number of UTF-16 units it takes.
int digitAt(QStringView text, qsizetype i, qsizetype& length)
{
    length = 1;
    const char16_t c = text[i].unicode();
    if (isAsciiDigit(c))
        return c - u'0';
    if (c < 0x80)
        return -1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const char32_t codePoint = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        if (!QChar::isDigit(codePoint))
            return -1;
        length = 2;
        return QChar::digitValue(codePoint);
    }
    return QChar::isDigit(c) ? QChar::digitValue(c) : -1;
}

bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

} // namespace

InputNormalizer::InputNormalizer(const QLocale& locale)
{
    using Symbols = icu::DecimalFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    const Symbols native(IcuLocale::fromQLocale(locale), status);
    if (U_FAILURE(status))
        return;
    const char16_t grouping = singleSymbol(native, Symbols::kGroupingSeparatorSymbol);
    if (grouping >= 0x80)
        m_groupingSeparator = grouping;
    m_apostropheGrouping = grouping == u'\'' || grouping == 0x2019;
    const char16_t decimal = singleSymbol(native, Symbols::kDecimalSeparatorSymbol);
    // Only a separator beyond ASCII is rewritten, so the symbols with Latin digits are made
    // for the few locales that have one, not before every first line.
    if (decimal < 0x80)
        return;
    const Symbols latin(IcuLocale::withLatinDigits(locale), status);
    const char16_t latinDecimal =
        U_SUCCESS(status) ? singleSymbol(latin, Symbols::kDecimalSeparatorSymbol) : 0;
    if (latinDecimal != 0 && latinDecimal < 0x80) {
        m_decimalSeparator = decimal;
        m_latinDecimalSeparator = latinDecimal;
    }
}

const InputNormalizer& InputNormalizer::forLocale(const QLocale& locale)
{
    return perThreadForLocale<InputNormalizer>(locale);
}

// Nearly every line is ASCII without an apostrophe: one pass without branches tells.
bool InputNormalizer::_mayChange(QStringView text) const
{
    const char16_t* units = text.utf16();
    char16_t beyondAscii = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        beyondAscii |= units[i] & 0xFF80;
    if (beyondAscii != 0)
        return true;
    return m_apostropheGrouping && text.contains(u'\'');
}

bool InputNormalizer::_isGroupingSeparator(char16_t c) const
{
    return c == 0x00A0 || c == 0x202F || c == 0x2009 ||
           (m_groupingSeparator != 0 && c == m_groupingSeparator) ||
           (m_apostropheGrouping && (c == u'\'' || c == 0x2019));
}

QStringView InputNormalizer::normalized(QStringView text, QString& storage) const
{
    if (!_mayChange(text))
        return text;
    storage.clear();
    storage.reserve(text.size());
    const auto digitFollows = [&text](qsizetype i) {
        qsizetype length = 0;
        return i < text.size() && digitAt(text, i, length) >= 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool digitBefore = !storage.isEmpty() && isAsciiDigit(storage.back().unicode());
        qsizetype length = 0;
        if (const int digit = digitAt(text, i, length); digit >= 0) {
            storage.append(QChar(u'0' + digit));
            i += length - 1;
        } else if (c == 0x00D7) {
            storage.append(u'*');
        } else if (c == 0x00F7) {
            storage.append(u'/');
        } else if (c == 0x2212) {
            storage.append(u'-');
        } else if (isDirectionMark(c)) {
            continue;
        } else if (_isGroupingSeparator(c) && digitBefore && digitFollows(i + 1)) {
            storage.append(u' ');
        } else if (m_decimalSeparator != 0 && c == m_decimalSeparator &&
                   (digitBefore || digitFollows(i + 1))) {
            storage.append(QChar(m_latinDecimalSeparator));
        } else {
            storage.append(QChar(c));
        }
    }
    return storage;
}
