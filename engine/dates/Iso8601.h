// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalendarRead.h"
#include "Duration.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QTimeZone>

#include <optional>

// The raw forms of dates, times, moments and spans, as --raw, CSV and the copy form's raw
// digits write them, and their reading back: ISO 8601, the same in every locale.
namespace Iso8601
{

// 2027-01-25
QString date(QDate date);
// 09:30, 09:30:15, 09:30:15.250
QString time(QTime time);
// 2027-01-25T09:30:00+01:00; Z where the offset is none.
QString moment(const QDateTime& moment);
// P56D, PT8H15M, P1Y2M, -PT1H30M, PT2.5S, PT0S; a part against the others' sign has its own
// ("P1M-3D").
QString duration(const Duration& span);

// YYYY-MM-DD at `position`, exactly four, two and two digits, not inside a longer number;
// NoSuchDate for one the calendar lacks (2027-02-30).
std::optional<CalendarRead<QDate>> readDateAt(QStringView line, qsizetype position);
// YYYY-MM-DDTHH:MM[:SS[.fff]] with Z or an offset (+01:00, +0100, +01); without one, the
// local time in `zoneWithoutOffset`.
std::optional<CalendarRead<QDateTime>> readMomentAt(QStringView line, qsizetype position,
                                                    const QTimeZone& zoneWithoutOffset);
// A span as duration() writes it, weeks too (P3W).
std::optional<CalendarRead<Duration>> readDurationAt(QStringView line, qsizetype position);

} // namespace Iso8601
