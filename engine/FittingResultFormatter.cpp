// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittingResultFormatter.h"

#include "IcuLocale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

#include <vector>

namespace
{

// Some locales write "×10^" (sv) or a word (ar); "E" reads well everywhere, in a narrow column
// too, and Kalo reads it back.
constexpr char16_t kExponentSymbol = u'E';

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

struct FittingResultFormatter::Icu {
    // Index k: a mantissa with at most k fraction digits.
    std::vector<icu::number::LocalizedNumberFormatter> scientific;
    QString decimalSeparator;
};

FittingResultFormatter::FittingResultFormatter(const QLocale& locale, int maximumFractionDigits)
    : m_icu(std::make_unique<Icu>()), m_plain(locale, maximumFractionDigits)
{
    const icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icuLocale, status);
    symbols.setSymbol(icu::DecimalFormatSymbols::kExponentialSymbol,
                      icu::UnicodeString(kExponentSymbol));
    m_icu->decimalSeparator =
        toQString(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    const auto base = icu::number::NumberFormatter::withLocale(icuLocale)
                          .notation(icu::number::Notation::scientific())
                          .symbols(symbols)
                          .roundingMode(UNUM_ROUND_HALFEVEN);
    for (int digits = 0; digits <= m_plain.maximumFractionDigits(); ++digits)
        m_icu->scientific.push_back(base.precision(icu::number::Precision::maxFraction(digits)));
}

FittingResultFormatter::~FittingResultFormatter() = default;
FittingResultFormatter::FittingResultFormatter(FittingResultFormatter&&) noexcept = default;
FittingResultFormatter&
FittingResultFormatter::operator=(FittingResultFormatter&&) noexcept = default;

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
        // Fewer digits allowed than a mantissa has give the same text again.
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

ResultForm FittingResultFormatter::_scientificForm(const Decimal& value, int fractionDigits) const
{
    const std::string digits = value.toStdString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        m_icu->scientific[std::size_t(fractionDigits)]
            .formatDecimal(icu::StringPiece(digits.data(), int32_t(digits.size())), status)
            .toString(status);
    ResultForm form;
    if (U_FAILURE(status))
        return form;
    form.text = toQString(text);
    form.scientific = true;
    form.integerLength = _integerLength(form.text, true);
    return form;
}

qsizetype FittingResultFormatter::_integerLength(const QString& text, bool scientific) const
{
    const QString& separator = m_icu->decimalSeparator;
    qsizetype end =
        separator.size() == 1 ? text.indexOf(separator.front()) : text.indexOf(separator);
    if (end < 0 && scientific)
        end = text.indexOf(kExponentSymbol);
    return end < 0 ? text.size() : end;
}
