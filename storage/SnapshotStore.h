// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Earlier versions of the document, kept without asking in a folder of their own. Each is a
// plain UTF-8 text file holding the whole text, named after the moment it was taken in UTC
// ("2024-05-01T14-03-22.123Z.txt"), so that a person can find and read one with any text
// editor. They are thinned as they age: all of the last day, then the newest of each hour for
// a week, the newest of each day for three months, none older; and their total size is
// bounded, the oldest going first. The newest one always stays. Files of other names in the
// folder are never read or removed.
class SnapshotStore
{
public:
    // The current time; tests give a clock of their own.
    using Clock = std::function<QDateTime()>;

    struct Snapshot {
        QString fileName;
        QDateTime time;  // UTC
        qint64 size = 0; // bytes
    };
    // What a list of versions shows of one.
    struct Summary {
        Snapshot snapshot;
        qint64 lines = 0;
        // The first line that holds more than blanks, trimmed.
        QString firstLine;
    };
    struct Listing {
        QList<Summary> summaries; // newest first
        // Those that could not be read, newest first; they are left out of summaries.
        QList<Snapshot> damaged;
    };

    static constexpr qint64 defaultSizeLimit = 50'000'000;
    static constexpr std::chrono::minutes interval{10};

    // The folder is made when the first snapshot is written.
    explicit SnapshotStore(const QString& directory, Clock clock = {});

    const QString& directory() const { return m_directory; }
    void setClock(Clock clock);
    // Bytes.
    qint64 sizeLimit() const { return m_sizeLimit; }
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

    // Keeps the text as a new snapshot, then thins the folder. Nothing for an empty text or
    // one the newest snapshot already holds. Whether a snapshot was written.
    bool takeSnapshot(const QString& text);
    // The same when the newest snapshot is more than `interval` old, or there is none.
    bool takeSnapshotIfDue(const QString& text);

    // From the names and sizes alone, newest first.
    QList<Snapshot> snapshots() const;
    // Reads every snapshot; those that cannot be read are logged and listed apart.
    Listing listing() const;
    // The snapshot's text; none, with the reason in `error`, when it cannot be read: not a
    // regular file, too large, unreadable, or not UTF-8.
    std::optional<QString> read(const Snapshot& snapshot, QString* error = nullptr) const;

    // Removes the snapshots that the thinning rules and the size bound no longer keep.
    void thin();
    // The times, in any order, that the thinning rules keep at `now`.
    static QList<QDateTime> timesToKeep(const QList<QDateTime>& times, const QDateTime& now);

    // "2024-05-01T14-03-22.123Z.txt" for that moment; none for a name of another form.
    static QString fileNameForTime(const QDateTime& time);
    static std::optional<QDateTime> timeFromFileName(const QString& name);

private:
    QString _path(const QString& fileName) const;
    const std::optional<QString>& _newestText();
    // `all` as snapshots() lists them, newest first.
    bool _take(const QString& text, QList<Snapshot> all);
    void _thin(const QList<Snapshot>& all);
    void _remove(const Snapshot& snapshot);

    QString m_directory;
    Clock m_clock;
    qint64 m_sizeLimit = defaultSizeLimit;
    // The newest snapshot's text, read once, so that an unchanged text is not kept twice.
    std::optional<QString> m_newestText;
    bool m_newestTextKnown = false;
};
