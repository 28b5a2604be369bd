// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Problem = StoredFile::Problem;

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("larger than the %1 bytes that Kalo loads").arg(limit);
}

} // namespace

namespace StoredFile
{

std::optional<QByteArray> read(const QString& path, Problem* problem)
{
    return read(path, maximumSize, problem);
}

std::optional<QByteArray> read(const QString& path, qint64 limit, Problem* problem)
{
    const auto fail = [problem](Problem::Kind kind, const QString& reason,
                                qint64 size) -> std::optional<QByteArray> {
        if (problem)
            *problem = Problem{kind, reason, size};
        return std::nullopt;
    };
    // Without O_NONBLOCK the open of a pipe would wait for a writer that never comes.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return fail(Problem::Kind::Unreadable, systemError(errno), 0);
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return fail(Problem::Kind::Unreadable, systemError(errno), 0);
    if (S_ISDIR(status.st_mode))
        return fail(Problem::Kind::Unreadable, systemError(EISDIR), 0);
    if (!S_ISREG(status.st_mode))
        return fail(Problem::Kind::Unreadable, QStringLiteral("not a regular file"), 0);
    if (status.st_size > limit)
        return fail(Problem::Kind::TooLarge, tooLarge(limit), status.st_size);

    // The file may grow while it is read; a byte beyond the limit tells.
    QByteArray data(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled <= limit) {
        if (filled == data.size())
            data.resize(qMin<qsizetype>(data.size() * 2, limit + 1));
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(Problem::Kind::Unreadable, systemError(errno), filled);
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return fail(Problem::Kind::TooLarge, tooLarge(limit), filled);
    data.resize(filled);
    return data;
}

bool write(const QString& path, const QByteArray& data, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QSaveFile file(path);
    // Unbuffered: QSaveFile learns of a failed write only when it makes the write itself, and
    // would otherwise put a file that a full disk left empty in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // Made private before a byte goes in; the rename keeps that.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(data) != data.size())
        return fail(file.errorString());
    // Some file systems tell of a full disk only when the data goes to it, which QSaveFile
    // does not check.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(systemError(errno));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace StoredFile
