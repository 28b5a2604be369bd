// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fuzz targets: a storage directory of their own, quiet logs, and checks that
// end the run the way a sanitizer report does, so that the engine keeps the input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace FuzzStorage
{

// A fresh data home for the whole run, so that nothing touches the user's files, and the
// storage directory inside it. It goes when the run ends normally; after a fault it stays, with
// the file that found it.
inline QString storagePath()
{
    // Plain characters, which outlive every object destroyed at exit.
    static char home[4096];
    static const QString path = [] {
        // In $TMPDIR, which a long run may point at a file system in memory.
        const QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/kalo-fuzz-XXXXXX";
        if (pattern.size() >= qsizetype(sizeof home))
            std::abort();
        std::strcpy(home, pattern.constData());
        if (!::mkdtemp(home))
            std::abort();
        std::atexit([] { QDir(QFile::decodeName(home)).removeRecursively(); });
        ::setenv("XDG_DATA_HOME", home, 1);
        // The storage logs every damaged file; a run sees millions.
        QLoggingCategory::setFilterRules(QStringLiteral("kalo.storage.warning=false"));
        const QString storage =
            QString::fromLocal8Bit(home) + QStringLiteral("/com.quellmark.kalo2");
        QDir().mkpath(storage);
        return storage;
    }();
    return path;
}

inline void writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

// Removes what an input left in the storage directory: the file, anything set aside.
inline void clearStorage()
{
    QDir directory(storagePath());
    for (const QString& entry : directory.entryList(QDir::Files | QDir::System | QDir::Hidden))
        directory.remove(entry);
}

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace FuzzStorage

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzStorage::fail(#condition, __FILE__, __LINE__);                                     \
    } while (false)
