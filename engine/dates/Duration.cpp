// SPDX-License-Identifier: GPL-3.0-or-later
#include "Duration.h"

#include <cstdlib>

Duration Duration::ofClock(std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                           std::int64_t milliseconds)
{
    Duration duration;
    duration.milliseconds =
        hours * kMsPerHour + minutes * kMsPerMinute + seconds * kMsPerSecond + milliseconds;
    duration.style = DurationStyle::Clock;
    return duration;
}

std::optional<Duration> Duration::fromSeconds(const Decimal& seconds)
{
    if (seconds.isNaN())
        return std::nullopt;
    const DecimalNumberHandler wholeMilliseconds{RoundingMode::RoundBankers, 0};
    const Decimal ms =
        seconds.decimalNumberByMultiplyingByPowerOf10(3).decimalNumberByMultiplyingBy(
            Decimal::one(), wholeMilliseconds);
    if (ms.isNaN())
        return std::nullopt;
    const std::uint64_t magnitude = ms.unsignedIntegerValue();
    if (magnitude > std::uint64_t(kMaxMilliseconds))
        return std::nullopt;
    const auto signedMs = std::int64_t(magnitude);
    return ofMilliseconds(ms.isNegative() ? -signedMs : signedMs);
}

std::optional<Decimal> Duration::seconds() const
{
    if (hasMonths())
        return std::nullopt;
    const std::int64_t ms = std::int64_t(days) * kMsPerDay + milliseconds;
    const bool negative = ms < 0;
    const auto magnitude = static_cast<unsigned __int128>(negative ? -ms : ms);
    return Decimal::fromMantissa(magnitude, -3, negative);
}

bool Duration::isInRange() const
{
    return std::abs(months) <= kMaxMonths && std::abs(days) <= kMaxDays &&
           std::llabs(milliseconds) <= kMaxMilliseconds;
}

std::optional<Duration> Duration::sum(const Duration& a, const Duration& b)
{
    if (!a.isInRange() || !b.isInRange())
        return std::nullopt;
    const Duration total{a.months + b.months, a.days + b.days, a.milliseconds + b.milliseconds,
                         a.style == b.style ? a.style : DurationStyle::Words};
    if (!total.isInRange())
        return std::nullopt;
    return total;
}

std::optional<Duration> Duration::difference(const Duration& a, const Duration& b)
{
    return sum(a, b.negated());
}
