// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateText.h"

#include "CalendarText.h"
#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"
#include "ZoneNames.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <limits>

namespace
{

// A format of a skeleton's best pattern for the locale, writing wall times given as UTC on
// the Gregorian calendar all the way back (as Qt counts dates: no Julian years before 1582).
std::unique_ptr<icu::SimpleDateFormat> formatOf(icu::DateTimePatternGenerator& generator,
                                                const icu::Locale& locale, const char* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern =
        generator.getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    format->adoptCalendar(calendar.release());
    format->setTimeZone(*icu::TimeZone::getGMT());
    return format;
}

// A wall time as ICU's date functions take it: milliseconds since 1970 as if in UTC.
UDate wallTime(QDate date, QTime time)
{
    return UDate(QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch());
}

QString written(const icu::SimpleDateFormat* format, UDate at)
{
    if (format == nullptr)
        return QString();
    icu::UnicodeString text;
    format->format(at, text);
    return CalendarText::fromIcu(text);
}

} // namespace

struct DateText::Formats {
    std::unique_ptr<icu::SimpleDateFormat> date;        // Mon, Jan 25, 2027
    std::unique_ptr<icu::SimpleDateFormat> spokenDate;  // Monday, January 25, 2027
    std::unique_ptr<icu::SimpleDateFormat> time;        // 9:30 AM
    std::unique_ptr<icu::SimpleDateFormat> timeSeconds; // 9:30:15 AM
    std::unique_ptr<icu::SimpleDateFormat> dateTime;    // Mon, Jan 25, 2027, 9:30 AM
    std::unique_ptr<icu::SimpleDateFormat> spokenDateTime;
    std::unique_ptr<icu::SimpleDateFormat> weekdayTime;       // Mon 9:30 AM
    std::unique_ptr<icu::SimpleDateFormat> spokenWeekdayTime; // Monday 9:30 AM
};

DateText::DateText(const QLocale& locale) : m_locale(locale), m_formats(std::make_unique<Formats>())
{
    icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    icuLocale.setKeywordValue("calendar", "gregorian", status);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return;
    Formats& f = *m_formats;
    f.date = formatOf(*generator, icuLocale, "yMMMEd");
    f.spokenDate = formatOf(*generator, icuLocale, "yMMMMEEEEd");
    f.time = formatOf(*generator, icuLocale, "jmm");
    f.timeSeconds = formatOf(*generator, icuLocale, "jmmss");
    f.dateTime = formatOf(*generator, icuLocale, "yMMMEdjmm");
    f.spokenDateTime = formatOf(*generator, icuLocale, "yMMMMEEEEdjmm");
    f.weekdayTime = formatOf(*generator, icuLocale, "Ejmm");
    f.spokenWeekdayTime = formatOf(*generator, icuLocale, "EEEEjmm");
}

DateText::~DateText() = default;

const DateText& DateText::forLocale(const QLocale& locale)
{
    return perThreadForLocale<DateText>(locale);
}

ResultForm DateText::_form(QString text)
{
    ResultForm form;
    form.integerLength = text.size();
    form.text = std::move(text);
    return form;
}

ResultForm DateText::dateForm(QDate date) const
{
    return _form(written(m_formats->date.get(), wallTime(date, QTime(0, 0))));
}

ResultForm DateText::timeForm(QTime time) const
{
    const bool seconds = time.second() != 0;
    return _form(written(seconds ? m_formats->timeSeconds.get() : m_formats->time.get(),
                         wallTime(QDate(1970, 1, 1), time)));
}

ResultForm DateText::momentForm(const QDateTime& moment, MomentParts parts) const
{
    return _form(_moment(moment, parts, false));
}

QString DateText::spokenDate(QDate date) const
{
    return written(m_formats->spokenDate.get(), wallTime(date, QTime(0, 0)));
}

QString DateText::spokenTime(QTime time) const
{
    return timeForm(time).text;
}

QString DateText::spokenMoment(const QDateTime& moment, MomentParts parts) const
{
    return _moment(moment, parts, true);
}

QString DateText::_moment(const QDateTime& moment, MomentParts parts, bool spoken) const
{
    const Formats& f = *m_formats;
    const UDate at = wallTime(moment.date(), moment.time());
    QString text;
    switch (parts.day) {
    case MomentParts::Day::Date:
        text = written(spoken ? f.spokenDateTime.get() : f.dateTime.get(), at);
        break;
    case MomentParts::Day::Weekday:
        text = written(spoken ? f.spokenWeekdayTime.get() : f.weekdayTime.get(), at);
        break;
    case MomentParts::Day::None:
        text = timeForm(moment.time()).text;
        break;
    }
    if (parts.place)
        text += u' ' + ZoneNames::forLocale(m_locale).placeName(moment);
    return text;
}
