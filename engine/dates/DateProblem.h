// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why a date, a time or a zone has no value. Each kind has one short sentence in the user's
// language (DateProblemText), the way a line without a result says why.
enum class DateProblemKind : std::uint8_t {
    None,
    PlainNumberWithDate, // 2027-03-01 + 5
    PlainNumberWithTime, // 12:30 + 5
    AmbiguousZone,       // detail: the abbreviation, "IST"
    UnknownPlace,        // detail: the word where a place or zone was expected
    NoSuchDate,          // detail: the date as written, "2027-02-30"
    NoSuchTime,          // detail: the time as written, "9:75", "13pm"
    SkippedTime,         // detail: the time as written; the clocks skip it that day in that zone
    WrongWeekday,        // detail: the date as written, "Tue, Jan 25, 2027"
    BeyondCalendar,      // before year 1 or after 9999
    MonthsWithoutDate,   // a month has no fixed length: 1 month in h, 9:30 + 1 month
    HoursOnDate,         // a date has no time of day: 2027-03-01 + 5 h
    DatesDoNotAdd,       // 2027-03-01 + 2027-01-04
};

// The kind with what it is about, as the user wrote it.
struct DateProblem {
    DateProblemKind kind = DateProblemKind::None;
    QString detail;

    DateProblem() = default;
    DateProblem(DateProblemKind kind_, QString detail_ = QString())
        : kind(kind_), detail(std::move(detail_))
    {
    }

    bool isNone() const { return kind == DateProblemKind::None; }
    bool operator==(const DateProblem&) const = default;
};

namespace DateProblemText
{

// The short sentence for a problem, in the user's language; empty for None.
QString message(const DateProblem& problem);

} // namespace DateProblemText
