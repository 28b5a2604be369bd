// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeReader.h"

#include "PerThreadLocaleCache.h"

using CalendarText::digitsAt;
using CalendarText::isAsciiDigit;
using CalendarText::skipSpaces;

namespace
{

// What a French "15 h 30" must not be followed by to be a time: then it is a span.
bool isTimeUnitWord(QStringView line, qsizetype position)
{
    const qsizetype end = CalendarText::wordEnd(line, position);
    const QString word = CalendarText::folded(line.sliced(position, end - position));
    return word == u"min" || word == u"mn" || word == u"minute" || word == u"minutes" ||
           word == u"s" || word == u"sec" || word == u"seconde" || word == u"secondes";
}

// Where the letters, dots and single spaces of "a. m." end.
qsizetype markerEnd(QStringView line, qsizetype position)
{
    qsizetype end = position;
    while (end < line.size()) {
        const QChar c = line[end];
        if (CalendarText::isWordLetter(c) || c == u'.') {
            ++end;
            continue;
        }
        // "a. m.": a space after a dot, before a letter.
        if (c == u' ' && end > position && line[end - 1] == u'.' && end + 1 < line.size() &&
            CalendarText::isWordLetter(line[end + 1])) {
            ++end;
            continue;
        }
        break;
    }
    return end;
}

} // namespace

TimeReader::TimeReader(const QLocale& locale)
    : m_german(locale.language() == QLocale::German), m_french(locale.language() == QLocale::French)
{
    const bool english = locale.language() == QLocale::English;
    m_markers.insert(u"pm", Marker::Pm);
    m_markers.insert(u"p.m.", Marker::Pm);
    m_markers.insert(u"p. m.", Marker::Pm);
    m_markers.insert(u"a.m.", Marker::Am);
    m_markers.insert(u"a. m.", Marker::Am);
    if (english)
        m_markers.insert(u"am", Marker::Am);
    if (m_german)
        m_markers.insert(u"Uhr", Marker::Uhr);
}

const TimeReader& TimeReader::forLocale(const QLocale& locale)
{
    return perThreadForLocale<TimeReader>(locale);
}

std::optional<std::pair<TimeReader::Marker, qsizetype>>
TimeReader::_markerAt(QStringView line, qsizetype position) const
{
    QStringView word = line.sliced(position, markerEnd(line, position) - position);
    // "3 am." at the end of a sentence: the last dot may be the sentence's.
    for (int attempt = 0; attempt < 2 && !word.isEmpty(); ++attempt) {
        // Capitals in every language; "am" in lower case only where it is no word of its own.
        if (word == u"AM")
            return std::pair{Marker::Am, word.size()};
        if (const std::optional<Marker> marker = m_markers.find(word))
            return std::pair{*marker, word.size()};
        if (!word.endsWith(u'.'))
            break;
        word.chop(1);
    }
    return std::nullopt;
}

std::optional<CalendarRead<ClockReading>> TimeReader::readTimeAt(QStringView line,
                                                                 qsizetype position) const
{
    if (position >= line.size() || !isAsciiDigit(line[position]) ||
        !CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    const auto hours = digitsAt(line, position, 1, 2);
    if (!hours)
        return std::nullopt;
    ClockReading clock;
    clock.hours = hours->value;
    qsizetype end = position + hours->length;
    bool hasMinutes = false;
    bool frenchForm = false;

    const auto minutesAt = [&line](qsizetype at) { return digitsAt(line, at, 2, 2); };
    if (end < line.size() && line[end] == u':') {
        const auto minutes = minutesAt(end + 1);
        if (!minutes)
            return std::nullopt;
        clock.minutes = minutes->value;
        end += 3;
        hasMinutes = true;
        if (end < line.size() && line[end] == u':') {
            const auto seconds = minutesAt(end + 1);
            if (!seconds)
                return std::nullopt;
            clock.seconds = seconds->value;
            end += 3;
            if (const auto fraction = CalendarText::fractionAt(line, end)) {
                clock.milliseconds = fraction->value;
                end += fraction->length;
            }
        }
    } else if (m_german && end < line.size() && line[end] == u'.') {
        // 15.30 Uhr: a time only with "Uhr" after it.
        const auto minutes = minutesAt(end + 1);
        const qsizetype after = minutes ? skipSpaces(line, end + 3) : end;
        const auto marker = minutes ? _markerAt(line, after) : std::nullopt;
        if (!marker || marker->first != Marker::Uhr)
            return std::nullopt;
        clock.minutes = minutes->value;
        end += 3;
        hasMinutes = true;
    } else if (m_french) {
        // 15 h 30, 15h30: "h" and two digits of minutes.
        const qsizetype h = skipSpaces(line, end);
        if (h < line.size() && line[h] == u'h') {
            const qsizetype at = skipSpaces(line, h + 1);
            const auto minutes = minutesAt(at);
            if (minutes && CalendarText::mayEndAt(line, at + 2)) {
                const qsizetype next = skipSpaces(line, at + 2);
                if (next < line.size() && CalendarText::isWordLetter(line[next]) &&
                    isTimeUnitWord(line, next))
                    return std::nullopt;
                clock.minutes = minutes->value;
                end = at + 2;
                hasMinutes = true;
                frenchForm = true;
            }
        }
    }

    std::optional<Marker> marker;
    if (!frenchForm) {
        const qsizetype at = skipSpaces(line, end);
        if (const auto found = _markerAt(line, at)) {
            const qsizetype markerEndAt = at + found->second;
            if (CalendarText::mayEndAt(line, markerEndAt)) {
                marker = found->first;
                end = markerEndAt;
            }
        }
    }
    // 15 Uhr 30
    if (marker == Marker::Uhr && !hasMinutes) {
        const qsizetype at = skipSpaces(line, end);
        if (at > end) {
            if (const auto minutes = minutesAt(at);
                minutes && CalendarText::mayEndAt(line, at + 2)) {
                clock.minutes = minutes->value;
                end = at + 2;
                hasMinutes = true;
            }
        }
    }
    if (!hasMinutes && !marker)
        return std::nullopt;
    if (!CalendarText::mayEndAt(line, end))
        return std::nullopt;

    CalendarRead<ClockReading> read;
    read.length = end - position;
    const auto noSuchTime = [&read, line, position] {
        read.problem =
            DateProblem(DateProblemKind::NoSuchTime, line.sliced(position, read.length).toString());
    };
    if (clock.minutes > 59 || clock.seconds > 59) {
        noSuchTime();
        return read;
    }
    if (marker == Marker::Am || marker == Marker::Pm) {
        if (clock.hours < 1 || clock.hours > 12) {
            noSuchTime();
            return read;
        }
        clock.hours = clock.hours % 12 + (marker == Marker::Pm ? 12 : 0);
    } else if (marker == Marker::Uhr || frenchForm) {
        if (clock.hours > 23) {
            noSuchTime();
            return read;
        }
    } else {
        clock.bare = true;
    }
    read.value = clock;
    return read;
}
