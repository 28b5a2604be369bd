// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarArithmetic.h"

#include "EvaluationClock.h"

#include <array>

namespace
{

// How a clock time is told in a problem: as a clock writes it.
QString clockText(QTime time)
{
    return time.toString(time.second() != 0 ? u"H:mm:ss" : u"H:mm");
}

// Milliseconds modulo a day, always from 0 up.
std::int64_t withinDay(std::int64_t ms)
{
    return (ms % Duration::kMsPerDay + Duration::kMsPerDay) % Duration::kMsPerDay;
}

// Floor division by a day.
std::int64_t wholeDaysBelow(std::int64_t ms)
{
    return (ms - withinDay(ms)) / Duration::kMsPerDay;
}

} // namespace

namespace CalendarArithmetic
{

bool isInCalendar(QDate date)
{
    return date.isValid() && date.year() >= kFirstYear && date.year() <= kLastYear;
}

CalendarResult<QDate> addToDate(QDate date, const Duration& span)
{
    if (!span.isInRange())
        return DateProblem(DateProblemKind::BeyondCalendar);
    if (span.milliseconds % Duration::kMsPerDay != 0)
        return DateProblem(DateProblemKind::HoursOnDate);
    const QDate moved =
        date.addMonths(span.months).addDays(span.days + span.milliseconds / Duration::kMsPerDay);
    if (!isInCalendar(moved))
        return DateProblem(DateProblemKind::BeyondCalendar);
    return moved;
}

Duration dateDifference(QDate a, QDate b)
{
    return Duration::daysBetweenDates(std::int32_t(b.daysTo(a)));
}

CalendarResult<QDateTime> addToMoment(const QDateTime& moment, const Duration& span)
{
    if (!span.isInRange())
        return DateProblem(DateProblemKind::BeyondCalendar);
    const QDateTime moved =
        moment.addMonths(span.months).addDays(span.days).addMSecs(span.milliseconds);
    if (!moved.isValid() || !isInCalendar(moved.date()))
        return DateProblem(DateProblemKind::BeyondCalendar);
    return moved;
}

Duration momentDifference(const QDateTime& a, const QDateTime& b)
{
    return Duration::ofMilliseconds(b.msecsTo(a));
}

CalendarResult<ShiftedTime> addToTime(QTime time, const Duration& span)
{
    if (span.hasMonths())
        return DateProblem(DateProblemKind::MonthsWithoutDate);
    if (!span.isInRange())
        return DateProblem(DateProblemKind::BeyondCalendar);
    const std::int64_t ms = std::int64_t(time.msecsSinceStartOfDay()) + span.milliseconds;
    const std::int64_t carry = wholeDaysBelow(ms) + span.days;
    return ShiftedTime{QTime::fromMSecsSinceStartOfDay(int(withinDay(ms))), int(carry)};
}

Duration timeDifference(QTime a, QTime b)
{
    return Duration::ofMilliseconds(std::int64_t(a.msecsSinceStartOfDay()) -
                                    b.msecsSinceStartOfDay());
}

CalendarResult<QDateTime> placeTime(QDate day, QTime time, const QTimeZone& zone)
{
    if (!isInCalendar(day))
        return DateProblem(DateProblemKind::BeyondCalendar);
    QDateTime moment(day, time, zone);
    if (!moment.isValid() || moment.date() != day || moment.time() != time)
        return DateProblem(DateProblemKind::SkippedTime, clockText(time));
    // Where the clocks go back, the same wall time comes twice; Qt takes the later. The earlier
    // lies one shift before, and shifts are half an hour or a whole one.
    for (const int shift : std::array{3600, 1800}) {
        const QDateTime earlier = moment.addSecs(-shift);
        if (earlier.date() == day && earlier.time() == time)
            return earlier;
    }
    return moment;
}

CalendarResult<QDateTime> placeTimeToday(QTime time, const QTimeZone& zone, EvaluationClock& clock)
{
    return placeTime(clock.todayIn(zone), time, zone);
}

} // namespace CalendarArithmetic
