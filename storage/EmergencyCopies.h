// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The text Kalo could not save (a full disk, a folder it may not write), written as it ends to
// a place where it can still write, so that ending it then loses nothing; found again at the
// next start. Each copy is a plain UTF-8 text file, "kalo-unsaved-YYYYMMDD-HHMMSS.txt", that
// any text editor opens, open to its owner alone.
class EmergencyCopies
{
public:
    struct Copy {
        QString path;
        QString text;
        QDateTime time; // UTC, from the name
    };

    // Tried in this order: Kalo's folder in the cache directory, which outlives the session;
    // Kalo's folder in the runtime directory, a memory file system on most systems that takes
    // a file when the disk is full, but goes when the user logs out; the home directory itself,
    // where the user sees the file.
    static QStringList defaultPlaces();

    explicit EmergencyCopies(QStringList places = defaultPlaces());
    const QStringList& places() const { return m_places; }

    // Writes the text, whole, into the first place that takes it, and logs where; the path, or
    // empty (logged too) when no place did.
    QString write(const QString& text) const;
    // Every copy in the places, oldest first. One that cannot be read is logged and left.
    QList<Copy> find() const;
    // Logged when it cannot be removed.
    static bool remove(const QString& path);

private:
    QStringList m_places;
};
