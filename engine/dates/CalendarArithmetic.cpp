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

// The first instant at which the clocks of `zone` show `time` on `day`: where they go back, the
// same wall time comes twice, and Qt takes the later; the earlier lies one shift before, and
// shifts are half an hour or a whole one. None where they skip it.
std::optional<QDateTime> firstShowing(QDate day, QTime time, const QTimeZone& zone)
{
    const QDateTime moment(day, time, zone);
    if (!moment.isValid() || moment.date() != day || moment.time() != time)
        return std::nullopt;
    for (const int shift : std::array{3600, 1800}) {
        const QDateTime earlier = moment.addSecs(-shift);
        if (earlier.date() == day && earlier.time() == time)
            return earlier;
    }
    return moment;
}

// The instant that `time` on `day` would be with the offset the clocks of `zone` had before
// they skipped it: the clocks then show it later by the length of the skip (2:30 on the day
// Berlin skips 2:00 to 3:00 is 3:30). Made from the instant, as Qt 6.4 leaves a moment that
// its own day arithmetic moved into a skip with an instant an hour off.
QDateTime afterTheSkip(QDate day, QTime time, const QTimeZone& zone)
{
    const qint64 wall = QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
    // A day before, the clocks had the offset from before the skip: changes are months apart.
    const int before = zone.offsetFromUtc(
        QDateTime::fromMSecsSinceEpoch(wall - Duration::kMsPerDay, QTimeZone::utc()));
    return QDateTime::fromMSecsSinceEpoch(wall - qint64(before) * 1000, zone);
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
    const QDate day = moment.date().addMonths(span.months).addDays(span.days);
    if (!isInCalendar(day))
        return DateProblem(DateProblemKind::BeyondCalendar);
    const QTimeZone zone = moment.timeZone();
    const QDateTime onTheWallClock =
        firstShowing(day, moment.time(), zone).value_or(afterTheSkip(day, moment.time(), zone));
    const QDateTime moved = QDateTime::fromMSecsSinceEpoch(
        onTheWallClock.toMSecsSinceEpoch() + span.milliseconds, zone);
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
    if (std::optional<QDateTime> moment = firstShowing(day, time, zone))
        return *moment;
    return DateProblem(DateProblemKind::SkippedTime, clockText(time));
}

CalendarResult<QDateTime> placeTimeToday(QTime time, const QTimeZone& zone, EvaluationClock& clock)
{
    return placeTime(clock.todayIn(zone), time, zone);
}

} // namespace CalendarArithmetic
