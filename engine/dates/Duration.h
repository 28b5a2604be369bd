// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <cstdint>
#include <optional>

// How a span is shown: in words (8 h 15 min, 1 year 2 months), as a clock (6:08), or in days
// (56 days, as the days between two dates are, however many).
enum class DurationStyle : std::uint8_t { Words, Clock, Days };

// A span of time as a calendar counts it: months (a year is twelve), days (the steps of a
// date: a day may last 23 or 25 hours where the clocks change) and elapsed milliseconds. The
// three are kept apart because they are added apart: a month on the calendar, a day on the
// wall clock, an hour as time passes.
//
// Trivially copyable and small, so a value can carry it.
struct Duration {
    static constexpr std::int64_t kMsPerSecond = 1000;
    static constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
    static constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
    static constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
    // Ten thousand years either way: more than the calendar spans, little enough that no sum
    // of two overflows.
    static constexpr std::int32_t kMaxMonths = 120'000;
    static constexpr std::int32_t kMaxDays = 3'660'000;
    static constexpr std::int64_t kMaxMilliseconds = std::int64_t(kMaxDays) * kMsPerDay;

    std::int32_t months = 0;
    std::int32_t days = 0;
    std::int64_t milliseconds = 0;
    DurationStyle style = DurationStyle::Words;

    static Duration ofYears(std::int32_t years) { return {years * 12, 0, 0}; }
    static Duration ofMonths(std::int32_t months) { return {months, 0, 0}; }
    static Duration ofWeeks(std::int32_t weeks) { return {0, weeks * 7, 0}; }
    static Duration ofDays(std::int32_t days) { return {0, days, 0}; }
    static Duration ofMilliseconds(std::int64_t ms) { return {0, 0, ms}; }
    // The days between two dates, shown in days.
    static Duration daysBetweenDates(std::int32_t days)
    {
        return {0, days, 0, DurationStyle::Days};
    }
    // Hours, minutes and seconds as a clock writes them: 4:45 is four hours 45 minutes.
    static Duration ofClock(std::int64_t hours, std::int64_t minutes, std::int64_t seconds = 0,
                            std::int64_t milliseconds = 0);

    // Seconds of elapsed time, rounded to the millisecond; none beyond the range.
    static std::optional<Duration> fromSeconds(const Decimal& seconds);
    // Every second of it, a day counting 86,400: for a conversion into hours, weeks, ... None
    // when it has months, which have no fixed length.
    std::optional<Decimal> seconds() const;

    bool hasMonths() const { return months != 0; }
    bool isZero() const { return months == 0 && days == 0 && milliseconds == 0; }
    // Within the range every part must keep.
    bool isInRange() const;
    Duration negated() const { return {-months, -days, -milliseconds, style}; }

    // Part by part; two spans of one style keep it (4:45 + 1:23 = 6:08), others are in words.
    // None beyond the range.
    static std::optional<Duration> sum(const Duration& a, const Duration& b);
    static std::optional<Duration> difference(const Duration& a, const Duration& b);

    bool operator==(const Duration&) const = default;
};
