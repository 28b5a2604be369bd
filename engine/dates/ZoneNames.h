// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalendarRead.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// The names of places and time zones a line may give a time or "now": the zones' cities as ICU
// names them in the user's language and in English (Tokio, Wien, Londres; Tokyo, Vienna),
// the IANA names (Europe/Paris, America/Los_Angeles, with or without the underscore), the
// letters of ZoneAbbreviations (UTC, CET, PST; IST is ambiguous and says so), and offsets
// after UTC or GMT (UTC+5:30). Only the names come from ICU: the zone each stands for is the
// system's (QTimeZone), whose rules are current where ICU's built-in copy may be years old.
//
// Names are compared without case or accents ("zurich"); letters only in capitals. A place
// that is not a zone's city (Boston) is not found: the grammar says UnknownPlace then. The
// tables are made once per language, on first use, and shared by every thread.
class ZoneNames
{
public:
    static const ZoneNames& forLocale(const QLocale& locale);

    // The zone named at `position`, the longest name there; AmbiguousZone with what was
    // written for letters or a name that several zones share.
    std::optional<CalendarRead<QTimeZone>> readZoneAt(QStringView line, qsizetype position) const;

    // The place a moment's zone is shown by: its city in the user's language ("Tokio"), or
    // its offset then ("UTC+1", "UTC−8", "UTC").
    QString placeName(const QDateTime& moment) const;

    explicit ZoneNames(const QLocale& locale);

private:
    void _add(const QString& name, const QByteArray& zoneId);

    // Folded name to zone; an empty id where several zones share the name.
    QHash<QString, QByteArray> m_zones;
    QHash<QByteArray, QString> m_places;
    int m_maxWords = 1;
};
