// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalendarRead.h"
#include "CalendarText.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class EvaluationClock;
// A date pattern of a locale as fields and separators, and the fields a match found.
struct DatePattern;
struct DateFields;

// The shape a date was written in: the grammar can tell by it how sure the reading is.
enum class DateForm : std::uint8_t {
    Iso,         // 2027-03-01
    Numeric,     // the locale's digits: 3/1/2027 (en_US), 1.3.2027 (de), 01/03/2027 (fr)
    Written,     // with the month's name: March 1, 2027; 1. März 2027; 1 mars 2027
    RelativeDay, // today, tomorrow, yesterday; heute, morgen, übermorgen; aujourd'hui, demain
    Weekday,     // next Monday, last Friday; nächsten Montag; lundi prochain, lundi dernier
};

struct DateRead : CalendarRead<QDate> {
    DateForm form = DateForm::Iso;
};

// Reads a date at a position of a line, in the forms of the user's locale, and the moment
// "now". The grammar asks only where an operand can stand, and decides what the reading means
// beside the rest of the line; the reader is strict so that it never takes arithmetic:
//
// - ISO dates, exactly four, two and two digits (2027-03-01), in every locale: wherever a date
//   can stand such a text is a date, not two subtractions.
// - The locale's numeric form, in its own order and separator only, with a four-digit year:
//   3/1/2027 is 1 March in en_US, 3 January in fr_FR, and a division in de_DE, where 1.3.2027
//   is the date (and no number: a group of digits after a dot has three). With a two-digit year
//   (3/1/27) it is always a division. Nothing is read where a digit, a letter or a separator
//   after a digit stands right before it (5/3/1/2027 stays a division), nor where one follows.
// - Written forms with the month's name, as the locale writes them (ICU's date patterns, full
//   and abbreviated names, with or without their dot, without accents too: "1 aout 2027"),
//   with or without the weekday (checked: "Tue, Jan 25, 2027" is WrongWeekday); English ones
//   (March 1, 2027; 1 March 2027) in every locale. The year is always written.
// - The words for today, tomorrow and yesterday, and next or last with a weekday, in the
//   locale's language (English, German, French) and in English. These are ordinary words of
//   prose too ("morgen", "hier", "now"): the grammar should take them only where the line's
//   expression needs an operand.
//
// A shape of a date that the calendar lacks (2027-02-30, 31.4.2027) is read with NoSuchDate.
// Reading today or now marks the run's clock (EvaluationClock) so the line is evaluated again
// when the day or the minute changes; the other forms need no clock.
//
// One reader per locale and thread (forLocale): making one asks ICU for the locale's patterns
// and names.
class DateReader
{
public:
    explicit DateReader(const QLocale& locale);
    ~DateReader();
    DateReader(const DateReader&) = delete;
    DateReader& operator=(const DateReader&) = delete;

    static const DateReader& forLocale(const QLocale& locale);

    std::optional<DateRead> readDateAt(QStringView line, qsizetype position,
                                       EvaluationClock& clock) const;
    // "now" (jetzt, maintenant) from the clock, and the ISO form a moment's raw form has
    // (2027-01-25T09:30:00+01:00; without an offset in the user's zone).
    std::optional<CalendarRead<QDateTime>> readMomentAt(QStringView line, qsizetype position,
                                                        EvaluationClock& clock) const;

private:
    std::optional<DateRead> _readPatternAt(QStringView line, qsizetype position) const;
    std::optional<qsizetype> _match(const DatePattern& pattern, QStringView line,
                                    qsizetype position, DateFields& fields) const;
    std::optional<DateRead> _readWordsAt(QStringView line, qsizetype position,
                                         EvaluationClock& clock) const;
    void _addPatterns(const QLocale& locale, bool numeric);
    void _addNames(const QLocale& locale);

    QList<DatePattern> m_patterns;
    CalendarText::WordTable<int> m_months;        // 1 to 12
    CalendarText::WordTable<int> m_weekdays;      // 1 (Monday) to 7, as Qt counts
    CalendarText::WordTable<int> m_relativeDays;  // days from today
    CalendarText::WordTable<int> m_weekdayBefore; // next (+1), last (-1): before the weekday
    CalendarText::WordTable<int> m_weekdayAfter;  // prochain, dernier: after it
    CalendarText::WordTable<bool> m_now;
    // Every word a date can begin with, with what it can be (DateWordRole): one look at a word
    // turns most words of prose down.
    CalendarText::WordTable<int> m_firstWords;
};
