// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace KaloInstance
{

QString serviceName()
{
    return QStringLiteral("com.quellmark.kalo2");
}

QString objectPath()
{
    return QStringLiteral("/com/quellmark/kalo2");
}

QString interfaceName()
{
    return QStringLiteral("com.quellmark.kalo2.Instance");
}

QString defaultLockFilePath()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt names none when the runtime directory is missing, not ours or open to others. Never
    // the working directory then, but a folder of our own in the user's cache that only the
    // user may enter.
    if (directory.isEmpty()) {
        directory = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                        .filePath(serviceName());
        QDir().mkpath(directory);
        QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
    }
    return QDir(directory).filePath(serviceName() + QStringLiteral(".lock"));
}

bool isRunning(const QDBusConnection& bus, const QString& lockFilePath)
{
    if (bus.isConnected() && bus.interface() &&
        bus.interface()->isServiceRegistered(serviceName()).value())
        return true;
    QLockFile lock(lockFilePath);
    // Kalo holds its lock for as long as it runs, so only a dead owner makes a lock stale.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

} // namespace KaloInstance
