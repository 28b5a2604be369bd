// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittingResultFormatter.h"

#include "IcuLocale.h"

#include <unicode/dcfmtsym.h>

namespace
{

constexpr char16_t kExponentSymbol = u'E';

// The power of ten of the value's leading digit.
long long leadingExponent(const Decimal& value)
{
    int digits = 0;
    for (unsigned __int128 c = value.coefficient(); c != 0; c /= 10)
        ++digits;
    return value.exponent() + digits - 1;
}

} // namespace

FittingResultFormatter::FittingResultFormatter(const QLocale& locale, int maximumFractionDigits)
    : m_plain(locale, maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(IcuLocale::fromQLocale(locale), status);
    const icu::UnicodeString& separator =
        symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    m_decimalSeparator =
        QString(reinterpret_cast<const QChar*>(separator.getBuffer()), separator.length());
}

bool FittingResultFormatter::hidesValue(const Decimal& value) const
{
    return !value.isNaN() && !value.isZero() &&
           DecimalRound(value, m_plain.maximumFractionDigits(), RoundingMode::RoundBankers)
               .isZero();
}

std::optional<ResultForm> FittingResultFormatter::fittingForm(const Decimal& value,
                                                              const Fits& fits) const
{
    if (value.isNaN())
        return std::nullopt;
    if (!hidesValue(value)) {
        ResultForm plain = _plainForm(value);
        if (fits(plain))
            return plain;
    }
    QString previous;
    for (int digits = m_plain.maximumFractionDigits(); digits >= 0; --digits) {
        ResultForm form = _scientificForm(value, digits);
        // A mantissa with fewer digits than allowed gives the same text again.
        if (form.text == previous)
            continue;
        if (fits(form))
            return form;
        previous = form.text;
    }
    return std::nullopt;
}

std::optional<ResultForm> FittingResultFormatter::widestForm(const Decimal& value) const
{
    return fittingForm(value, [](const ResultForm&) { return true; });
}

ResultForm FittingResultFormatter::_plainForm(const Decimal& value) const
{
    ResultForm form;
    form.text = m_plain.stringFromDecimal(value);
    form.integerLength = _integerLength(form.text, false);
    return form;
}

// Mantissa and exponent are each written by the plain formatter, so that both have the locale's
// digits and minus sign. (ICU's own scientific notation garbles two-digit exponents in digits
// beyond the first Unicode plane, as Chakma's and Adlam's are.)
ResultForm FittingResultFormatter::_scientificForm(const Decimal& value, int fractionDigits) const
{
    long long exponent = value.isZero() ? 0 : leadingExponent(value);
    Decimal mantissa = DecimalRound(value.decimalNumberByMultiplyingByPowerOf10(-exponent),
                                    fractionDigits, RoundingMode::RoundBankers);
    // 9.996 with two digits rounds to 10.00: the next power, with the mantissa 1.
    if (DecimalCompare(DecimalAbsolute(mantissa), Decimal::fromMantissa(10, 0, false)) !=
        ComparisonResult::OrderedAscending) {
        ++exponent;
        mantissa = DecimalRound(value.decimalNumberByMultiplyingByPowerOf10(-exponent),
                                fractionDigits, RoundingMode::RoundBankers);
    }
    ResultForm form;
    form.text = m_plain.stringFromDecimal(mantissa) + QChar(kExponentSymbol) +
                m_plain.stringFromInteger(exponent);
    form.scientific = true;
    form.integerLength = _integerLength(form.text, true);
    return form;
}

qsizetype FittingResultFormatter::_integerLength(const QString& text, bool scientific) const
{
    qsizetype end = m_decimalSeparator.size() == 1 ? text.indexOf(m_decimalSeparator.front())
                                                   : text.indexOf(m_decimalSeparator);
    if (end < 0 && scientific)
        end = text.indexOf(kExponentSymbol);
    return end < 0 ? text.size() : end;
}
