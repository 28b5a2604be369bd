// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoneyFormatter.h"

#include "Currency.h"
#include "IcuCurrency.h"
#include "IcuLocale.h"
#include "Value.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <string>

namespace
{

// As the plain results: a fraction of up to ten digits reads well, a longer one does not.
constexpr int kMaxSmallFractionDigits = 10;
// From here on the integer part has more digits than a Decimal holds.
constexpr long long kScientificFrom = 38;
// A mantissa without a fraction would say little of a scientific amount of yen.
constexpr int kMinScientificFractionDigits = 2;

long long leadingExponent(const Decimal& value)
{
    return value.exponent() + value.coefficientDigits() - 1;
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The exact digits for ICU, short whatever the exponent: "125E-1".
std::string decimalText(const Decimal& amount)
{
    std::string digits;
    for (unsigned __int128 c = amount.coefficient(); c != 0; c /= 10)
        digits.insert(digits.begin(), char('0' + int(c % 10)));
    if (digits.empty())
        digits = "0";
    return (amount.isNegative() ? "-" : "") + digits + "E" + std::to_string(amount.exponent());
}

} // namespace

struct MoneyFormatter::Icu {
    icu::Locale locale;
    // Shown and spoken formatters by currency and style, made as they are first needed.
    std::map<std::tuple<std::uint16_t, Style, bool>, icu::number::LocalizedNumberFormatter>
        formatters;

    const icu::number::LocalizedNumberFormatter& formatter(CurrencyCode currency,
                                                           const Style& style, bool spoken)
    {
        const auto key = std::make_tuple(currency.packed(), style, spoken);
        auto found = formatters.find(key);
        if (found != formatters.end())
            return found->second;
        UErrorCode status = U_ZERO_ERROR;
        const IcuCurrency::Code code(currency);
        auto made = icu::number::NumberFormatter::withLocale(locale)
                        .unit(icu::CurrencyUnit(code.units, status))
                        .roundingMode(UNUM_ROUND_HALFEVEN)
                        .precision(icu::number::Precision::minMaxFraction(
                            style.minimumFractionDigits, style.maximumFractionDigits));
        if (spoken)
            made = made.unitWidth(UNUM_UNIT_WIDTH_FULL_NAME);
        if (style.scientific) {
            // "E" in every locale: Kalo reads it back.
            status = U_ZERO_ERROR;
            icu::DecimalFormatSymbols symbols(locale, status);
            symbols.setSymbol(icu::DecimalFormatSymbols::kExponentialSymbol, u"E");
            made = made.notation(icu::number::Notation::scientific()).symbols(symbols);
        }
        return formatters.emplace(key, std::move(made)).first->second;
    }
};

MoneyFormatter::MoneyFormatter(const QLocale& locale)
    : m_locale(locale), m_icu(std::make_unique<Icu>())
{
    m_icu->locale = IcuLocale::fromQLocale(locale);
}

MoneyFormatter::~MoneyFormatter() = default;
MoneyFormatter::MoneyFormatter(MoneyFormatter&&) noexcept = default;
MoneyFormatter& MoneyFormatter::operator=(MoneyFormatter&&) noexcept = default;

MoneyFormatter::Style MoneyFormatter::_styleFor(const Decimal& amount, CurrencyCode currency) const
{
    const int digits = Currency::fractionDigits(currency);
    Style style{digits, digits, false};
    if (amount.isZero())
        return style;
    const long long leading = leadingExponent(amount);
    const Style scientific{std::max(digits, kMinScientificFractionDigits),
                           std::max(digits, kMinScientificFractionDigits), true};
    if (leading >= kScientificFrom)
        return scientific;
    if (!DecimalRound(amount, digits, RoundingMode::RoundBankers).isZero())
        return style;
    // Its first two significant digits.
    const long long needed = 1 - leading;
    if (needed > kMaxSmallFractionDigits)
        return scientific;
    style.maximumFractionDigits = int(needed);
    return style;
}

std::optional<ResultForm> MoneyFormatter::shownForm(const Decimal& amount,
                                                    CurrencyCode currency) const
{
    if (amount.isNaN())
        return std::nullopt;
    const Style style = _styleFor(amount, currency);
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted =
        m_icu->formatter(currency, style, false).formatDecimal(decimalText(amount), status);
    ResultForm form;
    form.text = fromIcu(formatted.toString(status));
    form.scientific = style.scientific;
    if (U_FAILURE(status)) {
        form.text = rawForm(amount, currency);
        form.integerLength =
            form.text.indexOf(u'.') < 0 ? form.text.indexOf(u' ') : form.text.indexOf(u'.');
        return form;
    }
    qsizetype integerStart = -1;
    qsizetype integerEnd = -1;
    qsizetype separator = -1;
    icu::ConstrainedFieldPosition position;
    position.constrainCategory(UFIELD_CATEGORY_NUMBER);
    while (formatted.nextPosition(position, status)) {
        if (position.getField() == UNUM_INTEGER_FIELD && integerStart < 0) {
            integerStart = position.getStart();
            integerEnd = position.getLimit();
        } else if (position.getField() == UNUM_DECIMAL_SEPARATOR_FIELD && separator < 0) {
            separator = position.getStart();
        }
    }
    form.prefixLength = std::max<qsizetype>(integerStart, 0);
    form.integerLength = separator >= 0 ? separator : std::max<qsizetype>(integerEnd, 0);
    return form;
}

QString MoneyFormatter::spokenForm(const Decimal& amount, CurrencyCode currency) const
{
    if (amount.isNaN())
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted =
        m_icu->formatter(currency, _styleFor(amount, currency), true)
            .formatDecimal(decimalText(amount), status);
    const QString text = fromIcu(formatted.toString(status));
    return U_SUCCESS(status) ? text : rawForm(amount, currency);
}

QString MoneyFormatter::rawForm(const Decimal& amount, CurrencyCode currency)
{
    if (amount.isNaN())
        return QString();
    QString text;
    ResultText::appendRawForm(Value::number(amount), text);
    text += u' ';
    text += currency.text();
    return text;
}
