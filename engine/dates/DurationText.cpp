// SPDX-License-Identifier: GPL-3.0-or-later
#include "DurationText.h"

#include "CalendarText.h"
#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;

enum Unit { Year, Month, Day, Hour, Minute, Second, UnitCount };

// One part of a span: a whole number, or seconds with their milliseconds.
struct Part {
    Unit unit;
    std::int64_t whole;
    int milliseconds = 0;
};

// "2.5", "-3", "12": the part's number as plain text ICU reads.
std::string decimalText(const Part& part)
{
    std::string text = std::to_string(part.whole);
    if (part.milliseconds != 0) {
        if (part.whole == 0 && part.milliseconds < 0)
            text = "-0";
        std::string fraction = std::to_string(std::abs(part.milliseconds));
        fraction.insert(0, 3 - fraction.size(), '0');
        while (fraction.back() == '0')
            fraction.pop_back();
        text += '.' + fraction;
    }
    return text;
}

// The parts of a span with any sign, largest first, none zero.
std::vector<Part> partsOf(const Duration& span)
{
    std::vector<Part> parts;
    const auto add = [&parts](Unit unit, std::int64_t value, int ms = 0) {
        if (value != 0 || ms != 0)
            parts.push_back({unit, value, ms});
    };
    add(Year, span.months / 12);
    add(Month, span.months % 12);
    add(Day, span.days);
    const std::int64_t ms = span.milliseconds;
    add(Hour, ms / Duration::kMsPerHour);
    add(Minute, ms % Duration::kMsPerHour / Duration::kMsPerMinute);
    add(Second, ms % Duration::kMsPerMinute / Duration::kMsPerSecond,
        int(ms % Duration::kMsPerSecond));
    return parts;
}

} // namespace

struct DurationText::Formatters {
    LocalizedNumberFormatter number;
    LocalizedNumberFormatter fullName[UnitCount];
};

DurationText::DurationText(const QLocale& locale)
    : m_locale(locale), m_formatters(std::make_unique<Formatters>())
{
    const icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    m_formatters->number = NumberFormatter::withLocale(icuLocale);
    const icu::MeasureUnit units[UnitCount] = {
        icu::MeasureUnit::getYear(), icu::MeasureUnit::getMonth(),  icu::MeasureUnit::getDay(),
        icu::MeasureUnit::getHour(), icu::MeasureUnit::getMinute(), icu::MeasureUnit::getSecond()};
    for (int unit = 0; unit < UnitCount; ++unit)
        m_formatters->fullName[unit] = NumberFormatter::withLocale(icuLocale)
                                           .unit(units[unit])
                                           .unitWidth(UNUM_UNIT_WIDTH_FULL_NAME);
}

DurationText::~DurationText() = default;

const DurationText& DurationText::forLocale(const QLocale& locale)
{
    return perThreadForLocale<DurationText>(locale);
}

ResultForm DurationText::form(const Duration& span) const
{
    const bool onlyTime = span.months == 0 && span.days == 0;
    if (span.style == DurationStyle::Clock && onlyTime) {
        ResultForm form;
        form.text = _clock(span);
        form.integerLength = form.text.size();
        return form;
    }
    return _words(span, false);
}

QString DurationText::spoken(const Duration& span) const
{
    return _words(span, true).text;
}

QString DurationText::_clock(const Duration& span) const
{
    const std::int64_t ms = std::llabs(span.milliseconds);
    QString text = span.milliseconds < 0 ? m_locale.negativeSign() : QString();
    text += QString::number(ms / Duration::kMsPerHour);
    text +=
        u':' +
        QString::number(ms % Duration::kMsPerHour / Duration::kMsPerMinute).rightJustified(2, u'0');
    const std::int64_t secondsMs = ms % Duration::kMsPerMinute;
    if (secondsMs != 0) {
        text += u':' + QString::number(secondsMs / 1000).rightJustified(2, u'0');
        if (secondsMs % 1000 != 0)
            text += u'.' + QString::number(secondsMs % 1000).rightJustified(3, u'0');
    }
    return text;
}

ResultForm DurationText::_words(const Duration& span, bool spoken) const
{
    // One sign before the whole where every part has it.
    const bool negative = span.months <= 0 && span.days <= 0 && span.milliseconds <= 0;
    std::vector<Part> parts = partsOf(negative ? span.negated() : span);
    if (parts.empty())
        parts.push_back({span.style == DurationStyle::Days ? Day : Minute, 0});
    // Days stay days in that style: 400 days, not 1 year 35 days. They never have months.
    const bool symbols = !spoken;
    ResultForm form;
    if (negative && !span.isZero())
        form.text = m_locale.negativeSign();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        UErrorCode status = U_ZERO_ERROR;
        const std::string number = decimalText(part);
        const icu::UnicodeString digits =
            m_formatters->number.formatDecimal(number, status).toString(status);
        QString piece;
        if (symbols && part.unit >= Hour) {
            static const char16_t* const kSymbols[UnitCount] = {u"", u"", u"", u"h", u"min", u"s"};
            piece = CalendarText::fromIcu(digits) + u' ' + QString::fromUtf16(kSymbols[part.unit]);
        } else {
            piece = CalendarText::fromIcu(
                m_formatters->fullName[part.unit].formatDecimal(number, status).toString(status));
        }
        if (i == 0) {
            // The first number's integer digits are what lines up with the integers above.
            const QString numberText = CalendarText::fromIcu(digits);
            const qsizetype at = std::max<qsizetype>(0, piece.indexOf(numberText));
            const qsizetype separator = numberText.indexOf(m_locale.decimalPoint());
            form.integerLength =
                form.text.size() + at + (separator < 0 ? numberText.size() : separator);
        } else {
            form.text += u' ';
        }
        form.text += piece;
    }
    return form;
}
