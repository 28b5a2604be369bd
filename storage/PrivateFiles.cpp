// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{

constexpr mode_t othersAccess = S_IRWXG | S_IRWXO;

// Whether the entry lost permissions: a link is left alone, as chmod would change its target.
bool tightenEntry(const QString& path)
{
    struct stat status;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0 || S_ISLNK(status.st_mode) ||
        !(status.st_mode & othersAccess))
        return false;
    return ::chmod(name.constData(), status.st_mode & 07777 & ~othersAccess) == 0;
}

} // namespace

namespace PrivateFiles
{

bool makeDirectory(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // Made private at once, so no other user can open it in the moment before a chmod.
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(path).isDir();
}

int tighten(const QString& path)
{
    int changed = tightenEntry(path) ? 1 : 0;
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return changed;
    QDirIterator entries(path,
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        if (tightenEntry(entries.next()))
            ++changed;
    }
    return changed;
}

} // namespace PrivateFiles
