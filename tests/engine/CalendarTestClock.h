// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestClock.h"

#include <QDateTime>
#include <QTimeZone>

namespace CalendarTest
{

inline const QTimeZone& berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// The moment the calendar tests are written for: Monday, 25 January 2027, 9:30 in Berlin.
inline QDateTime testNow()
{
    return QDateTime(QDate(2027, 1, 25), QTime(9, 30), berlin());
}

// Holds the engine's clock at testNow() for the life of the object.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& now = testNow()) { TestClock::fix(now); }
    ~FixedClock() { TestClock::release(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& now) { TestClock::fix(now); }
};

} // namespace CalendarTest
