// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// What Kalo answers for a line typed into the desktop's search: the line's result on Kalo's
// own engine, written as Kalo writes results in the locale, and its copy form.
struct SearchAnswer {
    // The line as asked, trimmed.
    QString line;
    // As Kalo shows it: "1,234.5", "0.33", "1.96E-3".
    QString shown;
    // As a click on a result copies it: the same with ordinary spaces for grouping.
    QString copied;

    // None for a line that is no calculation: one without a result, and one whose result is
    // merely a number written in it ("Rent 1200", "Firefox 115"), which a search for a program
    // or a file would show to no purpose.
    static std::optional<SearchAnswer> answerFor(const QString& line, const QLocale& locale,
                                                 int maximumFractionDigits);
};
