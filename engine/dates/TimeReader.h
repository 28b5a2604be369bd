// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalendarRead.h"
#include "CalendarText.h"
#include "Duration.h"

#include <QLocale>
#include <QStringView>
#include <QTime>

#include <optional>

// A clock time as written: its hours, minutes and seconds, and whether it was written bare.
struct ClockReading {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    // H:MM or H:MM:SS and nothing more: a span as much as a time of day (4:45 + 1:23 = 6:08),
    // and perhaps more than 23 hours (a span only). With am, pm, Uhr or h it is a time of day.
    bool bare = false;

    // Invalid when the hours pass 23.
    QTime timeOfDay() const { return QTime(hours, minutes, seconds, milliseconds); }
    bool isTimeOfDay() const { return hours <= 23; }
    Duration span() const { return Duration::ofClock(hours, minutes, seconds, milliseconds); }
};

// Reads a clock time at a position of a line: 9:30, 17:45, 9:30:15, 3pm, 3 p.m., 3:15 am,
// 12am (midnight) in every locale (the lower-case "am" only in English ones: it is a German
// word); 15 Uhr, 15:30 Uhr, 15.30 Uhr, 15 Uhr 30 in German ones; 15 h 30 and 15h30 in French
// ones ("15 h" alone is fifteen hours). A time shaped like one that the clock lacks (9:75, 13pm,
// 0 am) is read with NoSuchTime. Nothing is read inside a word or a number, nor where a digit
// or a separator going on into digits follows.
//
// The label rule is the grammar's: "Step 2: 30" has a word before the colon and a space after
// it, and the reader never takes a colon with a space after it; a bare H:MM where an operand
// can stand is a time.
class TimeReader
{
public:
    explicit TimeReader(const QLocale& locale);

    static const TimeReader& forLocale(const QLocale& locale);

    std::optional<CalendarRead<ClockReading>> readTimeAt(QStringView line,
                                                         qsizetype position) const;

private:
    enum class Marker { Am, Pm, Uhr };

    std::optional<std::pair<Marker, qsizetype>> _markerAt(QStringView line,
                                                          qsizetype position) const;

    bool m_german;
    bool m_french;
    CalendarText::WordTable<Marker> m_markers;
};
