// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Reading and writing one of Kalo's stored files whole, the only way the storage reads and
// writes them. Only regular files are read, so that a pipe, a device or a directory standing
// where a file belongs can neither block the start nor feed it without end, and only up to a
// size that Kalo can load. Files are written atomically and readable by their owner alone.
namespace StoredFile
{

// Bytes. A larger document would take minutes to lay out, and a notepad has no business
// holding one.
inline constexpr qint64 maximumSize = 50'000'000;

// Why a stored file could not be used.
struct Problem {
    enum class Kind {
        // Missing, not a regular file, not permitted, an error while reading, or contents
        // that are not what the file should hold.
        Unreadable,
        // Larger than maximumSize; nothing of it was read.
        TooLarge,
    };
    Kind kind = Kind::Unreadable;
    QString reason;
    // In bytes, as far as it is known.
    qint64 size = 0;
};

// The file's bytes, or none with the problem in `problem`.
std::optional<QByteArray> read(const QString& path, Problem* problem = nullptr);
// The same with a lower limit than maximumSize, for files that are not Kalo's own.
std::optional<QByteArray> read(const QString& path, qint64 limit, Problem* problem = nullptr);

// Replaces the file with the bytes through a temporary file beside it, so that a file that
// cannot be written in full (a full disk) stays as it was. The file can be read and written by
// its owner alone, whatever the umask. False, with the system's reason in `error`, on failure.
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace StoredFile
