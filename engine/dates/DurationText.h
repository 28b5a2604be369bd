// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Duration.h"
#include "ResultText.h"

#include <QLocale>
#include <QString>

#include <memory>

// Spans as a person writes them, in the user's locale: in words with the largest parts first
// (1 year 2 months, 3 days 4 h, 8 h 15 min, 2.5 s; "Tage", "jours" as ICU names them, h, min
// and s as symbols in every language), as a clock (6:08, 25:00, −1:15), or in days (56 days);
// and for a screen reader every unit in words ("8 hours 15 minutes", "8 Stunden 15 Minuten").
// A negative span has one minus sign before it. The raw form is Iso8601's.
//
// A form in words stands in the column like a quantity: its first number on the integers'
// place (integerLength ends with that number's integer digits), the rest after it. A clock
// ends where the integers end. One per locale and thread (forLocale).
class DurationText
{
public:
    explicit DurationText(const QLocale& locale);
    ~DurationText();
    DurationText(const DurationText&) = delete;
    DurationText& operator=(const DurationText&) = delete;

    static const DurationText& forLocale(const QLocale& locale);

    ResultForm form(const Duration& span) const;
    QString spoken(const Duration& span) const;

private:
    struct Formatters;

    ResultForm _words(const Duration& span, bool spoken) const;
    QString _clock(const Duration& span) const;

    QLocale m_locale;
    std::unique_ptr<Formatters> m_formatters;
};
