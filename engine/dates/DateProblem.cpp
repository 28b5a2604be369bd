// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateProblem.h"

#include "ZoneAbbreviations.h"

#include <QCoreApplication>

namespace DateProblemText
{

QString message(const DateProblem& problem)
{
    const QString& detail = problem.detail;
    switch (problem.kind) {
    case DateProblemKind::None:
        return QString();
    case DateProblemKind::PlainNumberWithDate:
        return QCoreApplication::translate(
            "DateProblemText", "a plain number added to a date has no unit to go by: write "
                               "days, weeks, months or years");
    case DateProblemKind::PlainNumberWithTime:
        return QCoreApplication::translate(
            "DateProblemText",
            "a plain number added to a time has no unit to go by: write h or min");
    case DateProblemKind::AmbiguousZone: {
        const std::optional<ZoneAbbreviations::Meaning> meaning = ZoneAbbreviations::find(detail);
        if (!meaning)
            return QCoreApplication::translate(
                       "DateProblemText",
                       "“%1” names more than one time zone: write the zone, such as Europe/Paris")
                .arg(detail);
        return QCoreApplication::translate("DateProblemText",
                                           "“%1” is ambiguous: %2; write the place")
            .arg(detail, meaning->alternatives);
    }
    case DateProblemKind::UnknownPlace:
        return QCoreApplication::translate("DateProblemText", "unknown place or time zone “%1”")
            .arg(detail);
    case DateProblemKind::NoSuchDate:
        return QCoreApplication::translate("DateProblemText", "there is no date %1").arg(detail);
    case DateProblemKind::NoSuchTime:
        return QCoreApplication::translate("DateProblemText", "there is no time %1").arg(detail);
    case DateProblemKind::SkippedTime:
        return QCoreApplication::translate("DateProblemText",
                                           "%1 does not exist that day: the clocks skip it")
            .arg(detail);
    case DateProblemKind::WrongWeekday:
        return QCoreApplication::translate("DateProblemText",
                                           "the weekday does not fit the date %1")
            .arg(detail);
    case DateProblemKind::BeyondCalendar:
        return QCoreApplication::translate("DateProblemText",
                                           "beyond the calendar: years 1 to 9999");
    case DateProblemKind::MonthsWithoutDate:
        return QCoreApplication::translate(
            "DateProblemText", "a month or a year has no fixed length: add it to a date");
    case DateProblemKind::HoursOnDate:
        return QCoreApplication::translate(
            "DateProblemText", "a date has no time of day: add whole days, or start from now");
    case DateProblemKind::DatesDoNotAdd:
        return QCoreApplication::translate(
            "DateProblemText", "two dates do not add: subtract them for the days between");
    }
    return QString();
}

} // namespace DateProblemText
