// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DateProblem.h"
#include "Duration.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>

class EvaluationClock;

// A value of a calendar operation, or the problem why there is none.
template<typename T> struct CalendarResult {
    std::optional<T> value;
    DateProblem problem;

    CalendarResult(T value_) : value(std::move(value_)) {}
    CalendarResult(DateProblem problem_) : problem(std::move(problem_)) {}

    bool hasValue() const { return value.has_value(); }
};

// A clock time moved by a span: the time the clock shows then, and how many midnights it
// passed (negative going back), for "23:00 + 2 h" = 1:00 on the next day.
struct ShiftedTime {
    QTime time;
    int dayCarry = 0;
    bool operator==(const ShiftedTime&) const = default;
};

// The arithmetic of dates, clock times, moments and spans, on the proleptic Gregorian
// calendar of years 1 to 9999, with the zones' rules as the system's time-zone database has
// them (through QTimeZone). The grammar decides which of these a line asks for.
namespace CalendarArithmetic
{

inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

bool isInCalendar(QDate date);

// date ± span: the months first, on the calendar, the day clamped to the end of a shorter
// month (2027-01-31 + 1 month is 2027-02-28, 2024-02-29 + 1 year is 2025-02-28), then the days.
// Hours that make whole days count as days (+ 48 h); any other time of day has no date to
// land on (HoursOnDate). Subtract with span.negated().
CalendarResult<QDate> addToDate(QDate date, const Duration& span);
// a − b in days, shown in days: 2027-03-01 − 2027-01-04 is 56 days.
Duration dateDifference(QDate a, QDate b);

// moment ± span: months and days on the wall clock of the moment's zone, so that a day later
// is the same time of day across a change of the clocks (23 or 25 hours), then the elapsed
// milliseconds, so that 24 h later is exactly 24 hours on. A wall-clock time that the clocks
// skip moves on by the length of the skip, as the zone's clocks do.
CalendarResult<QDateTime> addToMoment(const QDateTime& moment, const Duration& span);
// a − b as elapsed time.
Duration momentDifference(const QDateTime& a, const QDateTime& b);

// time ± span: the clock goes round (23:00 + 2 h = 1:00, one day on). A span of days leaves
// the clock where it is; months have no length here (MonthsWithoutDate).
CalendarResult<ShiftedTime> addToTime(QTime time, const Duration& span);
// a − b as elapsed time, negative when b is later: 17:30 − 9:15 is 8 h 15 min.
Duration timeDifference(QTime a, QTime b);

// The moment at which the clocks of `zone` show `time` on `day`. A time the clocks skip that
// day has none (SkippedTime); a time they show twice is the first of the two.
CalendarResult<QDateTime> placeTime(QDate day, QTime time, const QTimeZone& zone);
// A clock time of a place today there, for "3pm Berlin in Tokyo": placeTime on the day it is
// in `zone`, read from the run's clock.
CalendarResult<QDateTime> placeTimeToday(QTime time, const QTimeZone& zone, EvaluationClock& clock);

} // namespace CalendarArithmetic
