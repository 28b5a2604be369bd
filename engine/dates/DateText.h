// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <memory>

// What of a moment's day and zone is shown beside its time.
struct MomentParts {
    enum class Day { None, Weekday, Date };
    // The whole date by default; the weekday alone where the day is clear but for which one
    // ("3pm Berlin in Tokyo" is Tue 7:00 AM there); none where it is today.
    Day day = Day::Date;
    // The place after the time ("7:00 AM Tokyo"), for a time shown in another zone.
    bool place = false;
};

// Dates, clock times and moments as the user's locale writes them, through ICU's date formats:
// the date with its weekday ("Mon, Jan 25, 2027", "Mo., 25. Jan. 2027", "lun. 25 janv. 2027"),
// the time ("11:45 AM", "11:45"), seconds only where there are; and in words for a screen
// reader ("Monday, January 25, 2027"). A result form ends where the integers of a column end
// (integerLength is its whole length). The raw forms are Iso8601's.
//
// Only ICU's words and patterns are used: a moment's wall time comes from the system's zone
// rules (QDateTime), and ICU writes it as a time in UTC. One per locale and thread (forLocale):
// ICU's formats are not to be shared between threads.
class DateText
{
public:
    explicit DateText(const QLocale& locale);
    ~DateText();
    DateText(const DateText&) = delete;
    DateText& operator=(const DateText&) = delete;

    static const DateText& forLocale(const QLocale& locale);

    ResultForm dateForm(QDate date) const;
    ResultForm timeForm(QTime time) const;
    ResultForm momentForm(const QDateTime& moment, MomentParts parts = {}) const;

    QString spokenDate(QDate date) const;
    QString spokenTime(QTime time) const;
    QString spokenMoment(const QDateTime& moment, MomentParts parts = {}) const;

private:
    struct Formats;

    QString _moment(const QDateTime& moment, MomentParts parts, bool spoken) const;
    static ResultForm _form(QString text);

    QLocale m_locale;
    std::unique_ptr<Formats> m_formats;
};
