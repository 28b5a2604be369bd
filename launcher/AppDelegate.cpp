// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDelegate.h"

#include "KaloInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

namespace
{

Q_LOGGING_CATEGORY(lcLauncher, "kalo.launcher")

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

int AppDelegate::applicationDidFinishLaunching()
{
    if (KaloInstance::isRunning(QDBusConnection::sessionBus(), KaloInstance::defaultLockFilePath()))
        return 0;
    const QString kalo = kaloExecutablePath();
    if (kalo.isEmpty()) {
        qCWarning(lcLauncher, "Can't find kalo from %s",
                  qUtf8Printable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    // Detached and from the home directory, as the desktop starts programs: Kalo outlives us.
    if (!QProcess::startDetached(kalo, {}, QDir::homePath())) {
        qCWarning(lcLauncher, "Can't start %s", qUtf8Printable(kalo));
        return 1;
    }
    return 0;
}

QString AppDelegate::kaloExecutablePath()
{
    const QDir ownDirectory(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(ownDirectory.filePath(QStringLiteral(KALO_FROM_HELPER)));
    if (isProgram(installed))
        return installed;
    // The build tree's kalo only for the launcher built beside it, never for an installed one.
    const QString buildDirectory =
        QFileInfo(QStringLiteral(KALO_HELPER_BUILD_DIR)).canonicalFilePath();
    if (ownDirectory.canonicalPath() == buildDirectory &&
        isProgram(QStringLiteral(KALO_BUILD_KALO)))
        return QStringLiteral(KALO_BUILD_KALO);
    return {};
}
