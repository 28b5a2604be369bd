// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of dates, clock times, moments, spans and places: any bytes as a line, its first
// byte choosing the locale, read at every position as the grammar may ask. No input may crash
// them or hang them; what they take lies inside the line; every value is one the calendar has
// and reads back as itself from its raw form; a problem says why in words.
#include "CalendarArithmetic.h"
#include "DateReader.h"
#include "DateText.h"
#include "DurationText.h"
#include "EvaluationClock.h"
#include "Iso8601.h"
#include "TestClock.h"
#include "TimeReader.h"
#include "ZoneNames.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail(const char* what, const QString& line, qsizetype position)
{
    std::fprintf(stderr, "check failed: %s\nline: %s\nat: %lld\n", what, line.toUtf8().constData(),
                 static_cast<long long>(position));
    std::abort();
}

#define DATES_CHECK(condition)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail(#condition, line, position);                                                      \
    } while (false)

const QLocale& localeFor(std::uint8_t choice)
{
    static const QLocale locales[] = {
        QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("fr_FR")), QLocale(QStringLiteral("fr_CA")),
        QLocale(QStringLiteral("en_GB")), QLocale(QStringLiteral("de_CH")),
        QLocale(QStringLiteral("ja_JP")), QLocale(QStringLiteral("ar_EG")),
        QLocale(QStringLiteral("th_TH")), QLocale::c()};
    return locales[choice % std::size(locales)];
}

// A read lies inside the line, and a problem has words.
template<typename Read>
bool isSound(const std::optional<Read>& read, const QString& line, qsizetype position)
{
    return !read || (read->length > 0 && position + read->length <= line.size() &&
                     (read->hasValue() || !DateProblemText::message(read->problem).isEmpty()));
}

void checkAt(const QString& line, qsizetype position, const QLocale& locale, EvaluationClock& clock)
{
    const DateReader& dates = DateReader::forLocale(locale);
    const std::optional<DateRead> date = dates.readDateAt(line, position, clock);
    DATES_CHECK(isSound(date, line, position));
    if (date && date->hasValue()) {
        DATES_CHECK(CalendarArithmetic::isInCalendar(date->value));
        const QString raw = Iso8601::date(date->value);
        const std::optional<DateRead> again = dates.readDateAt(raw, 0, clock);
        DATES_CHECK(again && again->value == date->value && again->length == raw.size());
        DATES_CHECK(!DateText::forLocale(locale).dateForm(date->value).text.isEmpty());
        for (const Duration& span : {Duration::ofMonths(13), Duration::ofDays(-400)}) {
            const CalendarResult<QDate> moved = CalendarArithmetic::addToDate(date->value, span);
            DATES_CHECK(!moved.hasValue() || CalendarArithmetic::isInCalendar(*moved.value));
        }
    }

    const auto moment = dates.readMomentAt(line, position, clock);
    DATES_CHECK(isSound(moment, line, position));
    if (moment && moment->hasValue()) {
        const QString raw = Iso8601::moment(moment->value);
        const auto again = dates.readMomentAt(raw, 0, clock);
        DATES_CHECK(again && again->hasValue() && again->value == moment->value);
    }

    const auto time = TimeReader::forLocale(locale).readTimeAt(line, position);
    DATES_CHECK(isSound(time, line, position));
    if (time && time->hasValue()) {
        const ClockReading& clockTime = time->value;
        DATES_CHECK(clockTime.minutes < 60 && clockTime.seconds < 60);
        DATES_CHECK(clockTime.bare || clockTime.isTimeOfDay());
        if (clockTime.isTimeOfDay()) {
            const QString raw = Iso8601::time(clockTime.timeOfDay());
            const auto again = TimeReader::forLocale(QLocale::c()).readTimeAt(raw, 0);
            DATES_CHECK(again && again->hasValue() &&
                        again->value.timeOfDay() == clockTime.timeOfDay());
        }
        DATES_CHECK(!DurationText::forLocale(locale).form(clockTime.span()).text.isEmpty());
    }

    const auto zone = ZoneNames::forLocale(locale).readZoneAt(line, position);
    DATES_CHECK(isSound(zone, line, position));
    if (zone && zone->hasValue()) {
        DATES_CHECK(zone->value.isValid());
        const QDateTime there = clock.now().toTimeZone(zone->value);
        DATES_CHECK(!ZoneNames::forLocale(locale).placeName(there).isEmpty());
    }

    const auto span = Iso8601::readDurationAt(line, position);
    DATES_CHECK(isSound(span, line, position));
    if (span && span->hasValue()) {
        DATES_CHECK(span->value.isInRange());
        const QString raw = Iso8601::duration(span->value);
        const auto again = Iso8601::readDurationAt(raw, 0);
        DATES_CHECK(again && again->hasValue() && again->value.months == span->value.months &&
                    again->value.days == span->value.days &&
                    again->value.milliseconds == span->value.milliseconds);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Every run on the same day: what today reads must not depend on when the fuzzer runs.
    static const bool fixed = [] {
        TestClock::fix(QDateTime(QDate(2027, 1, 25), QTime(9, 30), QTimeZone("Europe/Berlin")));
        return true;
    }();
    (void)fixed;
    const QLocale& locale = localeFor(data[0]);
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    EvaluationClock clock;
    for (const QStringView part : QStringView(input).split(u'\n')) {
        const QString line = part.toString();
        for (qsizetype position = 0; position <= line.size(); ++position)
            checkAt(line, position, locale, clock);
    }
    return 0;
}
