// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the storage tests: a stored document, whole files, and a directory that refuses
// writes.
#include "CalcDoc.h"
#include "SingleCalculatorStorage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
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

} // namespace StorageTestSupport
