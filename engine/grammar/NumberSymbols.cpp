// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberSymbols.h"

#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <memory>

namespace
{

using Symbols = icu::DecimalFormatSymbols;

// The symbol when it is one UTF-16 unit, else 0.
char16_t singleSymbol(const Symbols& symbols, Symbols::ENumberFormatSymbol which)
{
    const icu::UnicodeString& symbol = symbols.getConstSymbol(which);
    return symbol.length() == 1 ? symbol.charAt(0) : 0;
}

bool isApostrophe(char16_t c)
{
    return c == u'\'' || c == 0x2019;
}

} // namespace

NumberSymbols::NumberSymbols(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale native = IcuLocale::fromQLocale(locale);
    const Symbols nativeSymbols(native, status);
    if (U_SUCCESS(status)) {
        m_decimal = singleSymbol(nativeSymbols, Symbols::kDecimalSeparatorSymbol);
        m_grouping = singleSymbol(nativeSymbols, Symbols::kGroupingSeparatorSymbol);
    }
    status = U_ZERO_ERROR;
    const Symbols latinSymbols(IcuLocale::withLatinDigits(locale), status);
    if (U_SUCCESS(status)) {
        m_latinDecimal = singleSymbol(latinSymbols, Symbols::kDecimalSeparatorSymbol);
        m_latinGrouping = singleSymbol(latinSymbols, Symbols::kGroupingSeparatorSymbol);
    }
    if (m_decimal == 0)
        m_decimal = m_latinDecimal;
    m_apostropheGrouping = isApostrophe(m_grouping) || isApostrophe(m_latinGrouping);
    // A dot is a decimal point wherever it can be nothing else: in French, which groups with
    // spaces, "1.5" typed on the numeric keypad means one and a half.
    m_dotIsDecimal = m_grouping != u'.' && m_latinGrouping != u'.';
    m_longScale = locale.language() == QLocale::German || locale.language() == QLocale::French;

    status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(native, UNUM_DECIMAL, status));
    if (const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(format.get()))
        m_groupsByTwos = decimalFormat->getSecondaryGroupingSize() == 2;
}

const NumberSymbols& NumberSymbols::forLocale(const QLocale& locale)
{
    return perThreadForLocale<NumberSymbols>(locale);
}
