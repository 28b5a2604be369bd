// SPDX-License-Identifier: GPL-3.0-or-later
#include "Iso8601.h"

#include "CalendarArithmetic.h"
#include "CalendarText.h"

#include <cstdlib>

namespace
{

using CalendarText::digitsAt;
using CalendarText::isAsciiDigit;

void appendPadded(QString& out, qint64 value, int width)
{
    out += QString::number(value).rightJustified(width, u'0');
}

// A date's digits without the checks around them; its end in `end`.
std::optional<CalendarRead<QDate>> dateDigitsAt(QStringView line, qsizetype position)
{
    const auto year = digitsAt(line, position, 4, 4);
    if (!year || position + 4 >= line.size() || line[position + 4] != u'-')
        return std::nullopt;
    const auto month = digitsAt(line, position + 5, 2, 2);
    if (!month || position + 7 >= line.size() || line[position + 7] != u'-')
        return std::nullopt;
    const auto day = digitsAt(line, position + 8, 2, 2);
    if (!day)
        return std::nullopt;
    CalendarRead<QDate> read;
    read.length = 10;
    read.value = QDate(year->value, month->value, day->value);
    if (!CalendarArithmetic::isInCalendar(read.value))
        read.problem =
            DateProblem(DateProblemKind::NoSuchDate, line.sliced(position, 10).toString());
    return read;
}

// HH:MM[:SS[.fff]] at `position`: the time and its length; none when malformed, an invalid
// time when out of range.
std::optional<std::pair<QTime, qsizetype>> timeDigitsAt(QStringView line, qsizetype position)
{
    const auto hours = digitsAt(line, position, 2, 2);
    if (!hours || position + 2 >= line.size() || line[position + 2] != u':')
        return std::nullopt;
    const auto minutes = digitsAt(line, position + 3, 2, 2);
    if (!minutes)
        return std::nullopt;
    qsizetype end = position + 5;
    int seconds = 0;
    int ms = 0;
    if (end < line.size() && line[end] == u':') {
        const auto secondDigits = digitsAt(line, end + 1, 2, 2);
        if (!secondDigits)
            return std::nullopt;
        seconds = secondDigits->value;
        end += 3;
        if (const auto fraction = CalendarText::fractionAt(line, end)) {
            ms = fraction->value;
            end += fraction->length;
        }
    }
    return std::pair{QTime(hours->value, minutes->value, seconds, ms), end - position};
}

// Z, ±HH:MM, ±HHMM or ±HH at `position`: seconds east of UTC and the length; none when none.
std::optional<std::pair<int, qsizetype>> offsetAt(QStringView line, qsizetype position)
{
    if (position >= line.size())
        return std::nullopt;
    if (line[position] == u'Z')
        return std::pair{0, qsizetype(1)};
    const QChar sign = line[position];
    if (sign != u'+' && sign != u'-' && sign != u'−')
        return std::nullopt;
    const auto hours = digitsAt(line, position + 1, 2, 2);
    if (!hours || hours->value > 18)
        return std::nullopt;
    qsizetype length = 3;
    int minutes = 0;
    const qsizetype after = position + 3;
    const bool colon = after < line.size() && line[after] == u':';
    if (const auto minuteDigits = digitsAt(line, after + (colon ? 1 : 0), 2, 2)) {
        if (minuteDigits->value > 59)
            return std::nullopt;
        minutes = minuteDigits->value;
        length += 2 + (colon ? 1 : 0);
    } else if (colon || (after < line.size() && isAsciiDigit(line[after]))) {
        return std::nullopt;
    }
    const int seconds = (hours->value * 60 + minutes) * 60;
    return std::pair{sign == u'+' ? seconds : -seconds, length};
}

// A number of a span's part: optional "-", digits, a fraction only where `fraction`.
struct PartNumber {
    std::int64_t whole = 0;
    int milliseconds = 0;
    qsizetype length = 0;
};

std::optional<PartNumber> partNumberAt(QStringView line, qsizetype position, bool fraction)
{
    PartNumber number;
    qsizetype at = position;
    const bool negative = at < line.size() && line[at] == u'-';
    if (negative)
        ++at;
    const qsizetype digitsStart = at;
    while (at < line.size() && isAsciiDigit(line[at])) {
        if (at - digitsStart >= 15)
            return std::nullopt;
        number.whole = number.whole * 10 + (line[at].unicode() - u'0');
        ++at;
    }
    if (at == digitsStart)
        return std::nullopt;
    if (const auto digits = fraction ? CalendarText::fractionAt(line, at) : std::nullopt) {
        number.milliseconds = digits->value;
        at += digits->length;
    }
    if (negative) {
        number.whole = -number.whole;
        number.milliseconds = -number.milliseconds;
    }
    number.length = at - position;
    return number;
}

// The largest number a part of a span may have, so that no part overflows on its way in.
std::int64_t partLimit(QChar letter, bool inTime)
{
    if (!inTime) {
        if (letter == u'Y')
            return Duration::kMaxMonths / 12;
        if (letter == u'M')
            return Duration::kMaxMonths;
        if (letter == u'W')
            return Duration::kMaxDays / 7;
        return Duration::kMaxDays;
    }
    if (letter == u'H')
        return Duration::kMaxMilliseconds / Duration::kMsPerHour;
    if (letter == u'M')
        return Duration::kMaxMilliseconds / Duration::kMsPerMinute;
    return Duration::kMaxMilliseconds / Duration::kMsPerSecond;
}

} // namespace

namespace Iso8601
{

QString date(QDate date)
{
    QString out;
    appendPadded(out, date.year(), 4);
    out += u'-';
    appendPadded(out, date.month(), 2);
    out += u'-';
    appendPadded(out, date.day(), 2);
    return out;
}

QString time(QTime time)
{
    QString out;
    appendPadded(out, time.hour(), 2);
    out += u':';
    appendPadded(out, time.minute(), 2);
    if (time.second() != 0 || time.msec() != 0) {
        out += u':';
        appendPadded(out, time.second(), 2);
    }
    if (time.msec() != 0) {
        out += u'.';
        appendPadded(out, time.msec(), 3);
    }
    return out;
}

QString moment(const QDateTime& moment)
{
    QString out = date(moment.date());
    out += u'T';
    const QTime clock = moment.time();
    appendPadded(out, clock.hour(), 2);
    out += u':';
    appendPadded(out, clock.minute(), 2);
    out += u':';
    appendPadded(out, clock.second(), 2);
    if (clock.msec() != 0) {
        out += u'.';
        appendPadded(out, clock.msec(), 3);
    }
    const int offset = moment.offsetFromUtc();
    if (offset == 0)
        return out + u'Z';
    out += offset < 0 ? u'-' : u'+';
    const int minutes = std::abs(offset) / 60;
    appendPadded(out, minutes / 60, 2);
    out += u':';
    appendPadded(out, minutes % 60, 2);
    return out;
}

QString duration(const Duration& span)
{
    // One sign before the whole where every part has it.
    const bool negative =
        span.months <= 0 && span.days <= 0 && span.milliseconds <= 0 && !span.isZero();
    const Duration shown = negative ? span.negated() : span;
    QString out = negative ? QStringLiteral("-P") : QStringLiteral("P");
    const auto part = [&out](std::int64_t value, char16_t letter) {
        if (value != 0) {
            out += QString::number(value);
            out += letter;
        }
    };
    // Years and months apart only where both have one sign.
    const bool oneSign = shown.months >= 0 || shown.months % 12 == 0;
    part(oneSign ? shown.months / 12 : 0, u'Y');
    part(oneSign ? shown.months % 12 : shown.months, u'M');
    part(shown.days, u'D');
    const std::int64_t ms = shown.milliseconds;
    if (ms != 0) {
        out += u'T';
        const std::int64_t magnitude = std::llabs(ms);
        const QString sign = ms < 0 ? QStringLiteral("-") : QString();
        const std::int64_t hours = magnitude / Duration::kMsPerHour;
        const std::int64_t minutes = magnitude % Duration::kMsPerHour / Duration::kMsPerMinute;
        const std::int64_t secondsMs = magnitude % Duration::kMsPerMinute;
        if (hours != 0)
            out += sign + QString::number(hours) + u'H';
        if (minutes != 0)
            out += sign + QString::number(minutes) + u'M';
        if (secondsMs != 0) {
            out += sign + QString::number(secondsMs / 1000);
            if (secondsMs % 1000 != 0) {
                QString fraction = QString::number(secondsMs % 1000).rightJustified(3, u'0');
                while (fraction.endsWith(u'0'))
                    fraction.chop(1);
                out += u'.' + fraction;
            }
            out += u'S';
        }
    }
    if (out.endsWith(u'P'))
        out += QStringLiteral("T0S");
    return out;
}

std::optional<CalendarRead<QDate>> readDateAt(QStringView line, qsizetype position)
{
    if (!CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    std::optional<CalendarRead<QDate>> read = dateDigitsAt(line, position);
    if (!read || !CalendarText::mayEndAt(line, position + read->length))
        return std::nullopt;
    return read;
}

std::optional<CalendarRead<QDateTime>> readMomentAt(QStringView line, qsizetype position,
                                                    const QTimeZone& zoneWithoutOffset)
{
    if (!CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    const std::optional<CalendarRead<QDate>> day = dateDigitsAt(line, position);
    const qsizetype t = position + 10;
    if (!day || t >= line.size() || line[t] != u'T')
        return std::nullopt;
    const auto clock = timeDigitsAt(line, t + 1);
    if (!clock)
        return std::nullopt;
    qsizetype end = t + 1 + clock->second;
    const auto offset = offsetAt(line, end);
    if (offset)
        end += offset->second;
    if (!CalendarText::mayEndAt(line, end))
        return std::nullopt;

    CalendarRead<QDateTime> read;
    read.length = end - position;
    const QString written = line.sliced(position, read.length).toString();
    if (!day->hasValue() || !clock->first.isValid()) {
        read.problem = DateProblem(DateProblemKind::NoSuchDate, written);
        return read;
    }
    const QTimeZone zone = offset ? QTimeZone(offset->first) : zoneWithoutOffset;
    CalendarResult<QDateTime> placed =
        CalendarArithmetic::placeTime(day->value, clock->first, zone);
    if (!placed.hasValue()) {
        read.problem = DateProblem(placed.problem.kind, written);
        return read;
    }
    read.value = *placed.value;
    return read;
}

std::optional<CalendarRead<Duration>> readDurationAt(QStringView line, qsizetype position)
{
    if (!CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    qsizetype at = position;
    const bool negative = at < line.size() && line[at] == u'-';
    if (negative)
        ++at;
    if (at >= line.size() || line[at] != u'P')
        return std::nullopt;
    ++at;
    Duration span;
    bool inTime = false;
    bool anyPart = false;
    // The letters in the order they may come, date parts then time parts.
    constexpr char16_t kDateLetters[] = u"YMWD";
    constexpr char16_t kTimeLetters[] = u"HMS";
    int next = 0;
    while (at < line.size()) {
        if (!inTime && line[at] == u'T') {
            inTime = true;
            next = 0;
            ++at;
            continue;
        }
        const std::optional<PartNumber> number = partNumberAt(line, at, inTime);
        if (!number || at + number->length >= line.size())
            break;
        const QChar letter = line[at + number->length];
        const char16_t* letters = inTime ? kTimeLetters : kDateLetters;
        int index = next;
        while (letters[index] != 0 && letters[index] != letter)
            ++index;
        if (letters[index] == 0)
            break;
        if (number->milliseconds != 0 && letter != u'S')
            break;
        const std::int64_t value = number->whole;
        if (std::llabs(value) > partLimit(letter, inTime))
            return std::nullopt;
        if (!inTime) {
            if (letter == u'Y')
                span.months += std::int32_t(value * 12);
            else if (letter == u'M')
                span.months += std::int32_t(value);
            else if (letter == u'W')
                span.days += std::int32_t(value * 7);
            else
                span.days += std::int32_t(value);
        } else if (letter == u'H') {
            span.milliseconds += value * Duration::kMsPerHour;
        } else if (letter == u'M') {
            span.milliseconds += value * Duration::kMsPerMinute;
        } else {
            span.milliseconds += value * Duration::kMsPerSecond + number->milliseconds;
        }
        next = index + 1;
        anyPart = true;
        at += number->length + 1;
    }
    if (!anyPart || (inTime && line[at - 1] == u'T') || !CalendarText::mayEndAt(line, at))
        return std::nullopt;
    CalendarRead<Duration> read;
    read.length = at - position;
    read.value = negative ? span.negated() : span;
    if (!read.value.isInRange())
        read.problem = DateProblem(DateProblemKind::BeyondCalendar);
    return read;
}

} // namespace Iso8601
