// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoneNames.h"

#include "CalendarText.h"
#include "IcuLocale.h"
#include "ZoneAbbreviations.h"

#include <QMutex>
#include <QSet>

#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>

#include <array>
#include <map>
#include <memory>

using CalendarText::fromIcu;

namespace
{

constexpr std::array kRegions{"Africa/",   "America/",   "Antarctica/", "Arctic/", "Asia/",
                              "Atlantic/", "Australia/", "Europe/",     "Indian/", "Pacific/"};

bool isRegionId(const QByteArray& id)
{
    return std::any_of(kRegions.begin(), kRegions.end(),
                       [&id](const char* region) { return id.startsWith(region); });
}

// "America/Argentina/Buenos_Aires" → "Buenos Aires".
QString cityOf(const QByteArray& id)
{
    QString city = QString::fromLatin1(id.mid(id.lastIndexOf('/') + 1));
    city.replace(u'_', u' ');
    return city;
}

bool isNameCharacter(QChar c)
{
    return CalendarText::isWordLetter(c) || c == u'/' || c == u'_' || c == u'-' || c == u'.' ||
           c == u'\'' || c == u'’';
}

// The ids ICU takes for another name of the canonical `icuId`, itself first: of the zones that
// ICU finds equivalent, those it makes the same zone.
QList<QByteArray> aliasesOf(const icu::UnicodeString& icuId)
{
    QList<QByteArray> aliases{fromIcu(icuId).toLatin1()};
    const int32_t count = icu::TimeZone::countEquivalentIDs(icuId);
    for (int32_t i = 0; i < count; ++i) {
        const icu::UnicodeString id = icu::TimeZone::getEquivalentID(icuId, i);
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString canonical;
        icu::TimeZone::getCanonicalID(id, canonical, status);
        const QByteArray alias = fromIcu(id).toLatin1();
        if (U_SUCCESS(status) && canonical == icuId && !aliases.contains(alias))
            aliases.append(alias);
    }
    return aliases;
}

// The system's zone for ICU's canonical zone: the id or one of its aliases that the system
// knows, the one named as ICU's English name says where there is (Asia/Kolkata for ICU's
// Asia/Calcutta, Europe/Kyiv for Europe/Kiev).
QByteArray systemIdFor(const QList<QByteArray>& aliases, const QString& englishCity,
                       const QSet<QByteArray>& available)
{
    QByteArray chosen;
    for (const QByteArray& id : aliases) {
        if (!available.contains(id))
            continue;
        if (isRegionId(id) && cityOf(id) == englishCity)
            return id;
        if (chosen.isEmpty())
            chosen = id;
    }
    return chosen;
}

// "UTC", "UTC+1", "UTC+5:30", "UTC−8".
QString offsetName(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("UTC");
    const int minutes = std::abs(offsetSeconds) / 60;
    QString name = QStringLiteral("UTC");
    name += offsetSeconds < 0 ? u'−' : u'+';
    name += QString::number(minutes / 60);
    if (minutes % 60 != 0)
        name += u':' + QString::number(minutes % 60).rightJustified(2, u'0');
    return name;
}

// "+5:30", "-8", "+01:00" after UTC or GMT: seconds east and the length.
std::optional<std::pair<int, qsizetype>> offsetAfter(QStringView line, qsizetype position)
{
    if (position >= line.size())
        return std::nullopt;
    const QChar sign = line[position];
    if (sign != u'+' && sign != u'-' && sign != u'−')
        return std::nullopt;
    const auto hours = CalendarText::digitsAt(line, position + 1, 1, 2);
    if (!hours || hours->value > 14)
        return std::nullopt;
    qsizetype end = position + 1 + hours->length;
    int minutes = 0;
    if (end < line.size() && line[end] == u':') {
        const auto minuteDigits = CalendarText::digitsAt(line, end + 1, 2, 2);
        if (!minuteDigits || minuteDigits->value > 59)
            return std::nullopt;
        minutes = minuteDigits->value;
        end += 3;
    }
    if (!CalendarText::mayEndAt(line, end))
        return std::nullopt;
    const int seconds = (hours->value * 60 + minutes) * 60;
    return std::pair{sign == u'+' ? seconds : -seconds, end - position};
}

} // namespace

ZoneNames::ZoneNames(const QLocale& locale)
{
    QSet<QByteArray> available;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        available.insert(id);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale english("en");
    std::unique_ptr<icu::TimeZoneNames> englishNames(
        icu::TimeZoneNames::createInstance(english, status));
    std::unique_ptr<icu::TimeZoneNames> localNames(
        icu::TimeZoneNames::createInstance(IcuLocale::fromQLocale(locale), status));
    std::unique_ptr<icu::StringEnumeration> zones(icu::TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    if (U_FAILURE(status))
        return;

    QSet<QByteArray> covered;
    while (const icu::UnicodeString* icuId = zones->snext(status)) {
        if (U_FAILURE(status))
            break;
        icu::UnicodeString exemplar;
        englishNames->getExemplarLocationName(*icuId, exemplar);
        const QString englishCity = fromIcu(exemplar);
        const QList<QByteArray> aliases = aliasesOf(*icuId);
        const QByteArray zoneId = systemIdFor(aliases, englishCity, available);
        if (zoneId.isEmpty())
            continue;
        exemplar.remove();
        localNames->getExemplarLocationName(*icuId, exemplar);
        const QString localCity = exemplar.isEmpty() ? englishCity : fromIcu(exemplar);
        m_places.insert(zoneId, localCity.isEmpty() ? cityOf(zoneId) : localCity);
        _add(englishCity, zoneId);
        _add(localCity, zoneId);
        _add(cityOf(zoneId), zoneId);
        _add(cityOf(aliases.constFirst()), zoneId);
        for (const QByteArray& id : aliases) {
            covered.insert(id);
            if (id.contains('/'))
                _add(QString::fromLatin1(id), zoneId);
        }
    }
    // Zones of the system's database that ICU's copy does not know yet.
    for (const QByteArray& id : std::as_const(available)) {
        if (covered.contains(id) || !isRegionId(id))
            continue;
        UErrorCode canonicalStatus = U_ZERO_ERROR;
        icu::UnicodeString canonical;
        icu::TimeZone::getCanonicalID(icu::UnicodeString(id.constData()), canonical,
                                      canonicalStatus);
        if (U_SUCCESS(canonicalStatus))
            continue;
        m_places.insert(id, cityOf(id));
        _add(QString::fromLatin1(id), id);
        _add(cityOf(id), id);
    }
}

void ZoneNames::_add(const QString& name, const QByteArray& zoneId)
{
    if (name.isEmpty())
        return;
    const QString key = CalendarText::folded(name);
    const auto found = m_zones.find(key);
    if (found == m_zones.end()) {
        m_zones.insert(key, zoneId);
        m_maxWords = std::max(m_maxWords, int(key.count(u' ')) + 1);
    } else if (*found != zoneId) {
        found->clear();
    }
}

const ZoneNames& ZoneNames::forLocale(const QLocale& locale)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<const ZoneNames>> tables;
    const QMutexLocker locker(&mutex);
    std::unique_ptr<const ZoneNames>& table = tables[locale.name()];
    if (!table)
        table = std::make_unique<const ZoneNames>(locale);
    return *table;
}

std::optional<CalendarRead<QTimeZone>> ZoneNames::readZoneAt(QStringView line,
                                                             qsizetype position) const
{
    if (position >= line.size() || !CalendarText::isWordLetter(line[position]) ||
        !CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    CalendarRead<QTimeZone> read;

    const qsizetype letters = ZoneAbbreviations::lettersAt(line, position);
    if (letters >= 2) {
        const QStringView written = line.sliced(position, letters);
        const std::optional<ZoneAbbreviations::Meaning> meaning = ZoneAbbreviations::find(written);
        const bool offsetBase = written == u"UTC" || written == u"GMT";
        const auto offset = offsetBase ? offsetAfter(line, position + letters) : std::nullopt;
        if (offset) {
            read.value = offset->first == 0 ? QTimeZone::utc() : QTimeZone(offset->first);
            read.length = letters + offset->second;
            return read;
        }
        if (meaning && CalendarText::mayEndAt(line, position + letters)) {
            read.length = letters;
            if (meaning->isAmbiguous())
                read.problem = DateProblem(DateProblemKind::AmbiguousZone, written.toString());
            else
                read.value = meaning->zone;
            return read;
        }
    }

    // The ends of up to m_maxWords words, each a candidate, the longest tried first; a dot
    // that ends a word may be the sentence's ("now in Tokyo.").
    QList<qsizetype> ends;
    qsizetype at = position;
    for (int word = 0; word < m_maxWords; ++word) {
        qsizetype end = at;
        while (end < line.size() && isNameCharacter(line[end]))
            ++end;
        if (end == at)
            break;
        ends.append(end);
        if (line[end - 1] == u'.')
            ends.append(end - 1);
        if (end + 1 >= line.size() || line[end] != u' ' ||
            !CalendarText::isWordLetter(line[end + 1]))
            break;
        at = end + 1;
    }
    for (auto end = ends.crbegin(); end != ends.crend(); ++end) {
        if (*end < line.size() && CalendarText::isWordCharacter(line[*end]))
            continue;
        const QStringView written = line.sliced(position, *end - position);
        const auto found = m_zones.constFind(CalendarText::folded(written));
        if (found == m_zones.constEnd())
            continue;
        read.length = written.size();
        if (found->isEmpty())
            read.problem = DateProblem(DateProblemKind::AmbiguousZone, written.toString());
        else
            read.value = QTimeZone(*found);
        return read;
    }
    return std::nullopt;
}

QString ZoneNames::placeName(const QDateTime& moment) const
{
    const auto found = m_places.constFind(moment.timeZone().id());
    if (found != m_places.constEnd())
        return *found;
    return offsetName(moment.offsetFromUtc());
}
