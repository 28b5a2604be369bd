// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QTimeZone>

// Where the engine learns what time it is: the system's clock and time zone, or, in tests, the
// instant and zone a test fixed (TestClock). Nothing in the engine reads the time otherwise.
// Safe from any thread.
namespace Clock
{

// The current instant, in the user's time zone.
QDateTime now();
// The user's time zone: the system's.
QTimeZone userZone();

} // namespace Clock
