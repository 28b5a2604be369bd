// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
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
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
