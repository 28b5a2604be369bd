// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <limits>
#include <optional>

// What one evaluation run knows of the clock: one instant for all its rows, taken from Clock
// when a row first asks, so every line of a run agrees on what today is. It also notes, row by
// row, until when what the row read holds: today holds until midnight, now until the next full
// minute (results show minutes). The line engine evaluates such rows again then, and never
// otherwise. A run that reads nothing takes no instant and costs nothing.
//
// Owned by one run, on one thread.
class EvaluationClock
{
public:
    // What a row that read nothing of the clock holds until.
    static constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

    // The day in the user's time zone.
    QDate today();
    // The day in `zone`, as a time written with a place needs it.
    QDate todayIn(const QTimeZone& zone);
    // The instant, in the user's time zone; its seconds and milliseconds are those of the clock.
    QDateTime now();
    // The zone results are shown in; reading it holds forever.
    QTimeZone userZone();

    // A new row starts: it has read nothing yet.
    void beginRow() { m_rowValidUntil = kForever; }
    // Until when what the current row read holds, in milliseconds since 1970 on the engine's
    // clock (Clock); kForever when it read nothing.
    std::int64_t rowValidUntil() const { return m_rowValidUntil; }

private:
    const QDateTime& _instant();
    void _holdsUntil(std::int64_t msSinceEpoch);

    std::optional<QDateTime> m_instant;
    // The next midnight in the user's zone, found once.
    std::int64_t m_nextUserMidnight = 0;
    std::int64_t m_rowValidUntil = kForever;
};
