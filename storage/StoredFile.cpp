// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredFile.h"

#include <QFile>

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

QString tooLarge()
{
    return QStringLiteral("larger than the %1 bytes that Kalo loads").arg(StoredFile::maximumSize);
}

} // namespace

namespace StoredFile
{

std::optional<QByteArray> read(const QString& path, Problem* problem)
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
    if (status.st_size > maximumSize)
        return fail(Problem::Kind::TooLarge, tooLarge(), status.st_size);

    // The file may grow while it is read; a byte beyond the limit tells.
    QByteArray data(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled <= maximumSize) {
        if (filled == data.size())
            data.resize(qMin<qsizetype>(data.size() * 2, maximumSize + 1));
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(Problem::Kind::Unreadable, systemError(errno), filled);
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maximumSize)
        return fail(Problem::Kind::TooLarge, tooLarge(), filled);
    data.resize(filled);
    return data;
}

} // namespace StoredFile
