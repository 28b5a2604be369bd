// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// The letters people write for a time zone ("CET", "PST", "IST"), with what they mean. Such
// letters name one offset from UTC: "PST" is eight hours behind in summer as in winter, which
// is what it says; the letters of a whole region's time ("PT", "ET") follow its zone through
// the year. Letters that several places use ("IST": India, Israel, Ireland) mean none of them.
namespace ZoneAbbreviations
{

struct Meaning {
    // Invalid when the letters are ambiguous.
    QTimeZone zone;
    // For ambiguous letters: the places they could mean, in the user's language.
    QString alternatives;

    bool isAmbiguous() const { return !zone.isValid(); }
};

// Letters as written, capitals only ("utc" is no zone). None for letters that name no zone.
std::optional<Meaning> find(QStringView letters);

// The longest run of capital letters that `find` could take at `position`: how far to look.
qsizetype lettersAt(QStringView line, qsizetype position);

} // namespace ZoneAbbreviations
