// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the storage tests: a stored document, whole files, a directory that refuses
// writes, and one on a full disk.
#include "CalcDoc.h"
#include "SingleCalculatorStorage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <QDirIterator>
#include <QMap>

#include <memory>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QTest
{
template<> inline char* toString(const std::optional<QString>& value)
{
    return value ? QTest::toString(*value) : qstrdup("<none>");
}
} // namespace QTest

namespace StorageTestSupport
{

// Writes "current" as an earlier run left it.
inline void storeDocument(const QString& text, int digits, int em)
{
    CalcDoc document;
    document.setText(text);
    document.setMaxFractionDigits(digits);
    document.setResultPaneEm(em);
    QVERIFY(SingleCalculatorStorage().saveDoc(document));
}

// The warning of a write that failed, with the system's reason (any, unless given) after the
// path.
inline QRegularExpression cantWriteTo(const QString& path, const QString& reason = QString())
{
    return QRegularExpression(
        QStringLiteral("^Can't write to %1: %2$")
            .arg(QRegularExpression::escape(path),
                 reason.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(reason)));
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Makes a directory refuse new entries and renames for as long as it lives. Root ignores
// permission bits, so where they do not hold the directory is also made immutable, which
// stops root too. holds() says whether either worked (it cannot where the file system has no
// immutable attribute or the process lacks the capability).
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(const QString& path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
        if (refusesWrites())
            return;
        m_immutable = setImmutable(true);
    }
    ~ReadOnlyDirectory()
    {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.constData(), 0755);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    bool holds() const { return refusesWrites(); }

private:
    bool refusesWrites() const
    {
        const QByteArray probe = m_path + "/.write-probe";
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }

    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_immutable = false;
};

// Puts a directory on a full disk for as long as it lives: a small tmpfs mounted over it,
// holding what the directory held, and filled up, so that every write into it fails with
// ENOSPC as on a real full disk. Mounting needs root (as in CI); where it cannot mount, the
// directory is made read-only instead. kind() says which, and the constructor logs it, so that
// a run shows what it tested.
class FullDirectory
{
public:
    explicit FullDirectory(const QString& path) : m_path(path)
    {
        if (::geteuid() == 0 && mountFull()) {
            m_kind = QStringLiteral("a full tmpfs");
        } else {
            unmount();
            m_readOnly = std::make_unique<ReadOnlyDirectory>(path);
            if (m_readOnly->holds())
                m_kind = QStringLiteral("a read-only directory");
        }
        qInfo("The full disk is %s at %s", m_kind.isEmpty() ? "not to be had" : qPrintable(m_kind),
              qPrintable(path));
    }
    ~FullDirectory() { unmount(); }
    FullDirectory(const FullDirectory&) = delete;
    FullDirectory& operator=(const FullDirectory&) = delete;

    bool holds() const { return !m_kind.isEmpty(); }
    const QString& kind() const { return m_kind; }

private:
    void unmount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        m_mounted = false;
    }

    bool mountFull()
    {
        // What the directory holds stays there, as on a disk that filled up.
        QMap<QString, QByteArray> files;
        QDirIterator entries(m_path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            files.insert(QDir(m_path).relativeFilePath(path), readAll(path));
        }
        const QByteArray target = QFile::encodeName(m_path);
        if (::mount("kalo-test-full", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=256k,mode=0700") != 0)
            return false;
        m_mounted = true;
        for (auto file = files.constBegin(); file != files.constEnd(); ++file) {
            const QString path = QDir(m_path).filePath(file.key());
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!writeAll(path, file.value()))
                return false;
        }
        const int fd = ::open((target + "/filler").constData(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'x');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        // The last pages of a file fill byte by byte.
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
        return full;
    }

    QString m_path;
    QString m_kind;
    bool m_mounted = false;
    std::unique_ptr<ReadOnlyDirectory> m_readOnly;
};

} // namespace StorageTestSupport
