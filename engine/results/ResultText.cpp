// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultText.h"

#include "IcuLocale.h"
#include "Unit.h"

#include <unicode/dcfmtsym.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <map>
#include <string>

namespace
{

constexpr char16_t kExponentSymbol = u'E';
// A number that the chosen fraction digits would show as 0 shows in plain digits while its
// fraction needs at most this many; 0.0000001 reads well, 0.000000000000001 does not.
constexpr int kMaxSmallFractionDigits = 10;
// From here on the integer part has more digits than a Decimal holds: only the scientific
// form tells them honestly.
constexpr long long kScientificFrom = 38;
// The raw form is plain over the magnitudes Kalo always had.
constexpr long long kRawPlainBelow = -130;
constexpr long long kRawPlainAbove = 165;

// The power of ten of the value's leading digit.
long long leadingExponent(const Decimal& value)
{
    return value.exponent() + value.coefficientDigits() - 1;
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// "1.0715086071862673209484250490600018105E301": every digit of the coefficient.
QString rawScientific(const Decimal& magnitude)
{
    std::string digits;
    for (unsigned __int128 c = magnitude.coefficient(); c != 0; c /= 10)
        digits.insert(digits.begin(), char('0' + int(c % 10)));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString text;
    if (magnitude.isNegative())
        text += u'-';
    text += QLatin1Char(digits.front());
    if (digits.size() > 1) {
        text += u'.';
        text += QLatin1String(digits.data() + 1, qsizetype(digits.size() - 1));
    }
    text += kExponentSymbol;
    text += QString::number(leadingExponent(magnitude));
    return text;
}

// A formatter per number of fraction digits that small numbers need, made once: making one
// costs far more than using it.
const LocaleNumberFormatter& formatterWithDigits(const QLocale& locale, int digits)
{
    struct Key {
        QString locale;
        int digits;
        bool operator<(const Key& other) const
        {
            return digits != other.digits ? digits < other.digits : locale < other.locale;
        }
    };
    thread_local std::map<Key, LocaleNumberFormatter> formatters;
    const Key key{locale.bcp47Name() + u'/' + locale.name(), digits};
    auto found = formatters.find(key);
    if (found == formatters.end())
        found = formatters.emplace(key, LocaleNumberFormatter(locale, digits)).first;
    return found->second;
}

// A whole number of at most 128 bits in base 16, 2 or 8, with the prefix that reads it back:
// 0xFF, 0b101, 0o17, -0x1F.
QString basedText(const Decimal& magnitude, int base)
{
    unsigned __int128 n = magnitude.coefficient();
    for (int e = magnitude.exponent(); e > 0; --e)
        n *= 10;
    for (int e = magnitude.exponent(); e < 0 && n != 0; ++e)
        n /= 10;
    QString digits;
    do {
        const int digit = int(n % unsigned(base));
        digits.prepend(QLatin1Char("0123456789ABCDEF"[digit]));
        n /= unsigned(base);
    } while (n != 0);
    const QLatin1StringView prefix = base == 16  ? QLatin1StringView("0x")
                                     : base == 2 ? QLatin1StringView("0b")
                                                 : QLatin1StringView("0o");
    return (magnitude.isNegative() && !magnitude.isZero() ? QStringLiteral("-") : QString()) +
           prefix + digits;
}

} // namespace

ResultText::ResultText(const QLocale& locale, int maximumFractionDigits)
    : m_locale(locale), m_number(locale, maximumFractionDigits)
{
    const icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icuLocale, status);
    m_decimalSeparator =
        fromIcu(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));

    // The percent sign stands where the locale puts it: "10%", "10 %" in French, "%10" in
    // Turkish. Its place is read off the form of 1.
    status = U_ZERO_ERROR;
    const icu::UnicodeString one = icu::number::NumberFormatter::withLocale(icuLocale)
                                       .unit(icu::MeasureUnit::getPercent())
                                       .formatInt(1, status)
                                       .toString(status);
    const QString percentOfOne = fromIcu(one);
    const QString plainOne = m_number.stringFromInteger(1);
    const qsizetype at = plainOne.isEmpty() ? -1 : percentOfOne.indexOf(plainOne);
    if (U_SUCCESS(status) && at >= 0) {
        m_percent.prefix = percentOfOne.first(at);
        m_percent.suffix = percentOfOne.sliced(at + plainOne.size());
    } else {
        m_percent.suffix = QStringLiteral("%");
    }
}

std::optional<int> ResultText::_smallFractionDigits(const Decimal& magnitude) const
{
    const bool hidden =
        !magnitude.isZero() &&
        DecimalRound(magnitude, maximumFractionDigits(), RoundingMode::RoundBankers).isZero();
    if (!hidden)
        return std::nullopt;
    const long long digits = -leadingExponent(magnitude) + maximumFractionDigits();
    if (digits > kMaxSmallFractionDigits)
        return std::nullopt;
    return int(digits);
}

std::optional<ResultForm> ResultText::shownForm(const Value& value) const
{
    if (!value)
        return std::nullopt;
    const Decimal& magnitude = value.magnitude();
    ResultForm form;
    if (!magnitude.isZero() && leadingExponent(magnitude) >= kScientificFrom) {
        form = _scientificForm(magnitude, maximumFractionDigits());
    } else if (const std::optional<int> small = _smallFractionDigits(magnitude)) {
        form = _plainForm(magnitude, formatterWithDigits(m_locale, *small));
    } else if (magnitude.isZero() ||
               !DecimalRound(magnitude, maximumFractionDigits(), RoundingMode::RoundBankers)
                    .isZero()) {
        form = _plainForm(magnitude, m_number);
    } else {
        form = _scientificForm(magnitude, maximumFractionDigits());
    }
    return _withKind(std::move(form), value);
}

std::optional<ResultForm> ResultText::fittingForm(const Value& value, const Fits& fits) const
{
    std::optional<ResultForm> shown = shownForm(value);
    if (!shown || fits(*shown))
        return shown;
    QString previous = shown->text;
    for (int digits = maximumFractionDigits(); digits >= 0; --digits) {
        ResultForm form = _withKind(_scientificForm(value.magnitude(), digits), value);
        // A mantissa with fewer digits than allowed gives the same text again.
        if (form.text == previous)
            continue;
        if (fits(form))
            return form;
        previous = form.text;
    }
    return std::nullopt;
}

QString ResultText::copyForm(const Value& value) const
{
    const std::optional<ResultForm> form = shownForm(value);
    return form ? LocaleNumberFormatter::copyForm(form->text) : QString();
}

QString ResultText::rawForm(const Value& value)
{
    QString text;
    appendRawForm(value, text);
    return text;
}

void ResultText::appendRawForm(const Value& value, QString& out)
{
    appendRawNumber(value, out);
    if (value.isQuantity())
        out += Units::definition(value.unit()).suffix;
}

void ResultText::appendRawNumber(const Value& value, QString& out)
{
    if (!value)
        return;
    const Decimal& magnitude = value.magnitude();
    if (value.kind() == ValueKind::Based) {
        out += basedText(magnitude, value.base());
        return;
    }
    const long long exponent = magnitude.isZero() ? 0 : leadingExponent(magnitude);
    if (exponent < kRawPlainBelow || exponent > kRawPlainAbove)
        out += rawScientific(magnitude);
    else
        magnitude.appendStringValue(out);
    if (value.isPercentage())
        out += u'%';
}

QString ResultText::unitSymbol(const Value& value)
{
    return value.isQuantity() ? Units::definition(value.unit()).symbol : QString();
}

QString ResultText::spokenForm(const Value& value) const
{
    const std::optional<ResultForm> shown = shownForm(value);
    if (!shown)
        return QString();
    if (!value.isQuantity() || shown->scientific)
        return LocaleNumberFormatter::copyForm(shown->text);
    const UnitDefinition& unit = Units::definition(value.unit());
    if (unit.cldr.isEmpty())
        return LocaleNumberFormatter::copyForm(shown->text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureUnit measure =
        icu::MeasureUnit::forIdentifier(unit.cldr.toStdString().c_str(), status);
    if (U_FAILURE(status))
        return LocaleNumberFormatter::copyForm(shown->text);
    // The number as shown: the same digits, rounded the same way.
    const std::string digits = value.magnitude().toStdString();
    const icu::UnicodeString spoken =
        icu::number::NumberFormatter::withLocale(IcuLocale::fromQLocale(m_locale))
            .unit(measure)
            .unitWidth(UNUM_UNIT_WIDTH_FULL_NAME)
            .precision(icu::number::Precision::maxFraction(_shownFractionDigits(value)))
            .roundingMode(UNUM_ROUND_HALFEVEN)
            .formatDecimal(icu::StringPiece(digits.data(), int(digits.size())), status)
            .toString(status);
    if (U_FAILURE(status))
        return LocaleNumberFormatter::copyForm(shown->text);
    return LocaleNumberFormatter::copyForm(fromIcu(spoken));
}

int ResultText::_shownFractionDigits(const Value& value) const
{
    return _smallFractionDigits(value.magnitude()).value_or(maximumFractionDigits());
}

ResultForm ResultText::_plainForm(const Decimal& magnitude,
                                  const LocaleNumberFormatter& formatter) const
{
    ResultForm form;
    form.text = formatter.stringFromDecimal(magnitude);
    form.integerLength = _integerLength(form.text, false);
    return form;
}

// Mantissa and exponent are each written by the plain formatter, so that both have the locale's
// digits and minus sign. (ICU's own scientific notation garbles two-digit exponents in digits
// beyond the first Unicode plane, as Chakma's and Adlam's are.)
ResultForm ResultText::_scientificForm(const Decimal& magnitude, int fractionDigits) const
{
    long long exponent = magnitude.isZero() ? 0 : leadingExponent(magnitude);
    Decimal mantissa = DecimalRound(magnitude.decimalNumberByMultiplyingByPowerOf10(-exponent),
                                    fractionDigits, RoundingMode::RoundBankers);
    // 9.996 with two digits rounds to 10.00: the next power, with the mantissa 1.
    if (DecimalCompare(DecimalAbsolute(mantissa), Decimal::fromMantissa(10, 0, false)) !=
        ComparisonResult::OrderedAscending) {
        ++exponent;
        mantissa = DecimalRound(magnitude.decimalNumberByMultiplyingByPowerOf10(-exponent),
                                fractionDigits, RoundingMode::RoundBankers);
    }
    const LocaleNumberFormatter& formatter = fractionDigits == maximumFractionDigits()
                                                 ? m_number
                                                 : formatterWithDigits(m_locale, fractionDigits);
    ResultForm form;
    form.text = formatter.stringFromDecimal(mantissa) + QChar(kExponentSymbol) +
                m_number.stringFromInteger(exponent);
    form.scientific = true;
    form.integerLength = _integerLength(form.text, true);
    return form;
}

ResultForm ResultText::_withKind(ResultForm form, const Value& value) const
{
    switch (value.kind()) {
    case ValueKind::Percentage:
        form.text = m_percent.prefix + form.text + m_percent.suffix;
        form.integerLength += m_percent.prefix.size();
        form.prefixLength = m_percent.prefix.size();
        break;
    case ValueKind::Quantity: {
        const UnitDefinition& unit = Units::definition(value.unit());
        // A degree sign belongs to its number, as a percent sign does: 30°.
        if (unit.joined) {
            form.text += unit.symbol;
            break;
        }
        form.text += unit.suffix;
        form.unitLength = unit.suffix.size();
        break;
    }
    case ValueKind::Based:
        form.text = basedText(value.magnitude(), value.base());
        form.integerLength = form.text.size();
        form.scientific = false;
        break;
    case ValueKind::Number:
        break;
    }
    return form;
}

qsizetype ResultText::_integerLength(const QString& text, bool scientific) const
{
    qsizetype end = m_decimalSeparator.size() == 1 ? text.indexOf(m_decimalSeparator.front())
                                                   : text.indexOf(m_decimalSeparator);
    if (end < 0 && scientific)
        end = text.indexOf(kExponentSymbol);
    return end < 0 ? text.size() : end;
}
