// SPDX-License-Identifier: GPL-3.0-or-later
#include "EvaluationClock.h"

#include "Clock.h"

#include <algorithm>

namespace
{

constexpr std::int64_t kMsPerMinute = 60'000;

std::int64_t nextMidnightIn(const QDateTime& instant, const QTimeZone& zone)
{
    const QDate day = instant.toTimeZone(zone).date();
    return day.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
}

} // namespace

QDate EvaluationClock::today()
{
    const QDateTime& instant = _instant();
    if (m_nextUserMidnight == 0)
        m_nextUserMidnight = nextMidnightIn(instant, instant.timeZone());
    _holdsUntil(m_nextUserMidnight);
    return instant.date();
}

QDate EvaluationClock::todayIn(const QTimeZone& zone)
{
    const QDateTime& instant = _instant();
    _holdsUntil(nextMidnightIn(instant, zone));
    return instant.toTimeZone(zone).date();
}

QDateTime EvaluationClock::now()
{
    const QDateTime& instant = _instant();
    const std::int64_t ms = instant.toMSecsSinceEpoch();
    // Minutes begin at the same instants in every zone: offsets are whole minutes.
    const std::int64_t minute = ms - (ms % kMsPerMinute + kMsPerMinute) % kMsPerMinute;
    _holdsUntil(minute + kMsPerMinute);
    return instant;
}

QTimeZone EvaluationClock::userZone()
{
    return _instant().timeZone();
}

const QDateTime& EvaluationClock::_instant()
{
    if (!m_instant)
        m_instant = Clock::now();
    return *m_instant;
}

void EvaluationClock::_holdsUntil(std::int64_t msSinceEpoch)
{
    m_rowValidUntil = std::min(m_rowValidUntil, msSinceEpoch);
}
