// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotStore.h"

#include "PrivateFiles.h"
#include "StorageLogging.h"
#include "StoredFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace
{

constexpr qint64 hourMs = 3'600'000;
constexpr qint64 dayMs = 24 * hourMs;
constexpr qint64 weekMs = 7 * dayMs;
constexpr qint64 threeMonthsMs = 90 * dayMs;
constexpr qsizetype firstLineLength = 200;

bool newerFirst(const SnapshotStore::Snapshot& a, const SnapshotStore::Snapshot& b)
{
    return a.time > b.time;
}

// A dangling link or a pipe under a snapshot's name counts as being there.
bool isTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

qint64 lineCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    return text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
}

QString firstLine(QStringView text)
{
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            return line.left(firstLineLength).toString();
    }
    return QString();
}

} // namespace

SnapshotStore::SnapshotStore(const QString& directory, Clock clock) : m_directory(directory)
{
    setClock(std::move(clock));
}

void SnapshotStore::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); });
}

QString SnapshotStore::_path(const QString& fileName) const
{
    return QDir(m_directory).filePath(fileName);
}

QString SnapshotStore::fileNameForTime(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss.zzz'Z.txt'"));
}

std::optional<QDateTime> SnapshotStore::timeFromFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d)-(\\d\\d)-(\\d\\d)\\.(\\d{3})Z\\.txt$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), number(7));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QList<SnapshotStore::Snapshot> SnapshotStore::snapshots() const
{
    QList<Snapshot> found;
    // Only the names that are snapshots' are looked at more closely.
    QDirIterator entries(m_directory, QDir::Files | QDir::System | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (const std::optional<QDateTime> time = timeFromFileName(name))
            found.append({name, *time, entries.fileInfo().size()});
    }
    std::sort(found.begin(), found.end(), newerFirst);
    return found;
}

std::optional<QString> SnapshotStore::read(const Snapshot& snapshot, QString* error) const
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    StoredFile::Problem problem;
    const std::optional<QByteArray> bytes = StoredFile::read(_path(snapshot.fileName), &problem);
    if (!bytes)
        return fail(problem.reason);
    // A U+FEFF at the start is the text's own first character: a snapshot is written without
    // a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return fail(QStringLiteral("not UTF-8 text"));
    return text;
}

SnapshotStore::Listing SnapshotStore::listing() const
{
    Listing listing;
    for (const Snapshot& snapshot : snapshots()) {
        QString error;
        const std::optional<QString> text = read(snapshot, &error);
        if (!text) {
            qCWarning(lcStorage, "Can't read the earlier version %s: %s",
                      qUtf8Printable(_path(snapshot.fileName)), qUtf8Printable(error));
            listing.damaged.append(snapshot);
            continue;
        }
        listing.summaries.append({snapshot, lineCount(*text), firstLine(*text)});
    }
    return listing;
}

const std::optional<QString>& SnapshotStore::_newestText()
{
    if (!m_newestTextKnown) {
        m_newestTextKnown = true;
        const QList<Snapshot> all = snapshots();
        if (!all.isEmpty())
            m_newestText = read(all.first());
    }
    return m_newestText;
}

bool SnapshotStore::takeSnapshot(const QString& text)
{
    return _take(text, snapshots());
}

bool SnapshotStore::takeSnapshotIfDue(const QString& text)
{
    const QList<Snapshot> all = snapshots();
    // A clock set back leaves the newest in the future: it counts as just taken.
    if (!all.isEmpty() &&
        all.first().time.msecsTo(m_clock()) <= std::chrono::milliseconds(interval).count())
        return false;
    return _take(text, all);
}

bool SnapshotStore::_take(const QString& text, QList<Snapshot> all)
{
    if (text.isEmpty())
        return false;
    if (const std::optional<QString>& newest = _newestText(); newest && *newest == text)
        return false;
    if (!PrivateFiles::makeDirectory(m_directory)) {
        qCWarning(lcStorage, "Error creating directory %s", qUtf8Printable(m_directory));
        return false;
    }
    // Names follow the order of taking, even when the clock was set back, and two taken in one
    // millisecond each have their own.
    QDateTime time = m_clock().toUTC();
    if (!all.isEmpty() && all.first().time >= time)
        time = all.first().time.addMSecs(1);
    while (isTaken(_path(fileNameForTime(time))))
        time = time.addMSecs(1);
    const QString path = _path(fileNameForTime(time));
    const QByteArray data = text.toUtf8();
    QString error;
    if (!StoredFile::write(path, data, &error)) {
        qCWarning(lcStorage, "Can't write to %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        return false;
    }
    m_newestText = text;
    m_newestTextKnown = true;
    all.prepend({fileNameForTime(time), time, data.size()});
    _thin(all);
    return true;
}

QList<QDateTime> SnapshotStore::timesToKeep(const QList<QDateTime>& times, const QDateTime& now)
{
    QList<QDateTime> newestFirst = times;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    QList<QDateTime> kept;
    QSet<qint64> hours;
    QSet<qint64> days;
    // Going from the newest, the first of each hour or day met is its newest.
    const auto firstOf = [](QSet<qint64>& buckets, qint64 bucket) {
        if (buckets.contains(bucket))
            return false;
        buckets.insert(bucket);
        return true;
    };
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const QDateTime& time = newestFirst[i];
        const qint64 age = time.msecsTo(now);
        const qint64 since = time.toMSecsSinceEpoch();
        bool keep = false;
        if (age < dayMs)
            keep = true;
        else if (age < weekMs)
            keep = firstOf(hours, since / hourMs);
        else if (age < threeMonthsMs)
            keep = firstOf(days, since / dayMs);
        // The newest stays, however old.
        if (keep || i == 0)
            kept.append(time);
    }
    return kept;
}

void SnapshotStore::thin()
{
    _thin(snapshots());
}

void SnapshotStore::_thin(const QList<Snapshot>& all)
{
    if (all.isEmpty())
        return;
    QList<QDateTime> times;
    for (const Snapshot& snapshot : all)
        times.append(snapshot.time);
    QSet<qint64> keptTimes;
    for (const QDateTime& time : timesToKeep(times, m_clock()))
        keptTimes.insert(time.toMSecsSinceEpoch());
    QList<Snapshot> kept;
    for (const Snapshot& snapshot : all) {
        if (keptTimes.contains(snapshot.time.toMSecsSinceEpoch()))
            kept.append(snapshot);
        else
            _remove(snapshot);
    }
    qint64 total = 0;
    for (const Snapshot& snapshot : std::as_const(kept))
        total += snapshot.size;
    // The oldest go first; the newest stays whatever its size.
    while (total > m_sizeLimit && kept.size() > 1) {
        const Snapshot oldest = kept.takeLast();
        total -= oldest.size;
        _remove(oldest);
    }
}

void SnapshotStore::_remove(const Snapshot& snapshot)
{
    if (!QFile::remove(_path(snapshot.fileName)))
        qCWarning(lcStorage, "Can't remove the earlier version %s",
                  qUtf8Printable(_path(snapshot.fileName)));
}
