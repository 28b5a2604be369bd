// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoneAbbreviations.h"

#include <QCoreApplication>

#include <array>

namespace
{

struct Entry {
    const char16_t* letters;
    // Minutes east of UTC, for letters of one offset.
    int offsetMinutes;
    // The region's zone, for letters that follow one through the year.
    const char* zoneId;
    // The places, for ambiguous letters.
    const char* alternatives;
};

// Only letters in wide use. Daylight letters ("CEST") are their summer offset all year, as a
// person writing them means.
constexpr std::array kEntries{
    Entry{u"UTC", 0, nullptr, nullptr},
    Entry{u"GMT", 0, nullptr, nullptr},
    Entry{u"WET", 0, nullptr, nullptr},
    Entry{u"WEST", 60, nullptr, nullptr},
    Entry{u"CET", 60, nullptr, nullptr},
    Entry{u"CEST", 120, nullptr, nullptr},
    Entry{u"MEZ", 60, nullptr, nullptr},
    Entry{u"MESZ", 120, nullptr, nullptr},
    Entry{u"EET", 120, nullptr, nullptr},
    Entry{u"EEST", 180, nullptr, nullptr},
    Entry{u"MSK", 180, nullptr, nullptr},
    Entry{u"WAT", 60, nullptr, nullptr},
    Entry{u"CAT", 120, nullptr, nullptr},
    Entry{u"SAST", 120, nullptr, nullptr},
    Entry{u"EAT", 180, nullptr, nullptr},
    Entry{u"PKT", 300, nullptr, nullptr},
    Entry{u"NPT", 345, nullptr, nullptr},
    Entry{u"WIB", 420, nullptr, nullptr},
    Entry{u"ICT", 420, nullptr, nullptr},
    Entry{u"HKT", 480, nullptr, nullptr},
    Entry{u"SGT", 480, nullptr, nullptr},
    Entry{u"AWST", 480, nullptr, nullptr},
    Entry{u"JST", 540, nullptr, nullptr},
    Entry{u"KST", 540, nullptr, nullptr},
    Entry{u"ACST", 570, nullptr, nullptr},
    Entry{u"ACDT", 630, nullptr, nullptr},
    Entry{u"AEST", 600, nullptr, nullptr},
    Entry{u"AEDT", 660, nullptr, nullptr},
    Entry{u"NZST", 720, nullptr, nullptr},
    Entry{u"NZDT", 780, nullptr, nullptr},
    Entry{u"NST", -210, nullptr, nullptr},
    Entry{u"NDT", -150, nullptr, nullptr},
    Entry{u"ADT", -180, nullptr, nullptr},
    Entry{u"EST", -300, nullptr, nullptr},
    Entry{u"EDT", -240, nullptr, nullptr},
    Entry{u"CDT", -300, nullptr, nullptr},
    Entry{u"MST", -420, nullptr, nullptr},
    Entry{u"MDT", -360, nullptr, nullptr},
    Entry{u"PST", -480, nullptr, nullptr},
    Entry{u"PDT", -420, nullptr, nullptr},
    Entry{u"AKST", -540, nullptr, nullptr},
    Entry{u"AKDT", -480, nullptr, nullptr},
    Entry{u"HST", -600, nullptr, nullptr},
    Entry{u"ART", -180, nullptr, nullptr},
    Entry{u"BRT", -180, nullptr, nullptr},
    Entry{u"ET", 0, "America/New_York", nullptr},
    Entry{u"CT", 0, "America/Chicago", nullptr},
    Entry{u"MT", 0, "America/Denver", nullptr},
    Entry{u"PT", 0, "America/Los_Angeles", nullptr},
    Entry{u"IST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations", "the time of India, Israel or Ireland")},
    Entry{u"CST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations",
                            "the time of the central United States, China or Cuba")},
    Entry{u"BST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations", "British summer time or the time of Bangladesh")},
    Entry{u"AST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations", "the time of the Atlantic or of Arabia")},
    Entry{u"GST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations", "the time of the Gulf or of South Georgia")},
    Entry{u"SST", 0, nullptr,
          QT_TRANSLATE_NOOP("ZoneAbbreviations", "the time of Samoa or of Singapore")},
};

// A zone of one offset, named by its letters: "UTC" for UTC itself, so that it shows as such.
QTimeZone offsetZone(const Entry& entry)
{
    if (entry.offsetMinutes == 0)
        return QTimeZone::utc();
    return QTimeZone(entry.offsetMinutes * 60);
}

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

namespace ZoneAbbreviations
{

std::optional<Meaning> find(QStringView letters)
{
    for (const Entry& entry : kEntries) {
        if (letters != QStringView(entry.letters))
            continue;
        if (entry.alternatives != nullptr)
            return Meaning{QTimeZone(),
                           QCoreApplication::translate("ZoneAbbreviations", entry.alternatives)};
        if (entry.zoneId != nullptr)
            return Meaning{QTimeZone(QByteArray(entry.zoneId)), QString()};
        return Meaning{offsetZone(entry), QString()};
    }
    return std::nullopt;
}

qsizetype lettersAt(QStringView line, qsizetype position)
{
    qsizetype end = position;
    while (end < line.size() && isCapital(line[end]))
        ++end;
    return end - position;
}

} // namespace ZoneAbbreviations
