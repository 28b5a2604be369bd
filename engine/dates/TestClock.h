// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

// Holds the engine's clock still for tests: every reading of the time (Clock) gives the fixed
// instant, and its time zone is the user's. Only tests call fix(): no program has a way to. A
// test build of kalocalc or kalo (KALO_TEST_HOOKS, on in the build that ./test.sh makes) fixes
// the clock from the environment variable KALO_TEST_CLOCK, which a release build ignores, so no
// user can set it by accident.
namespace TestClock
{

inline constexpr char kEnvironmentVariable[] = "KALO_TEST_CLOCK";

// `now` with its time zone (a QDateTime made with a QTimeZone, else the system's).
void fix(const QDateTime& now);
// The system's clock again.
void release();

// The variable's value, "2027-01-25T09:30:00 Europe/Berlin": the local date and time (seconds
// and milliseconds optional), a space, an IANA zone. None when it is not that.
std::optional<QDateTime> fromSetting(QStringView setting);

} // namespace TestClock
