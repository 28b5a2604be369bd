// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartAtLogin.h"

#include "AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{

Q_LOGGING_CATEGORY(lcStartAtLogin, "kalo.app")

bool isTrue(const QString& value)
{
    return value == u"true" || value == u"1";
}

bool isFalse(const QString& value)
{
    return value == u"false" || value == u"0";
}

[[maybe_unused]] bool sameDirectory(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

StartAtLogin::StartAtLogin(const QString& helperBundleID)
    : StartAtLogin(helperBundleID, defaultHelperPath())
{
}

StartAtLogin::StartAtLogin(const QString& helperBundleID, const QString& helperPath)
    : m_bundleID(helperBundleID), m_helperPath(helperPath)
{
}

void StartAtLogin::setStartAtLogin(bool enabled)
{
    if (enabled && !_writeEntry())
        qCWarning(lcStartAtLogin, "Failed to SMLoginItemSetEnabled(YES)");
    else if (!enabled && !_removeEntry())
        qCWarning(lcStartAtLogin, "Failed to SMLoginItemSetEnabled(NO)");
}

bool StartAtLogin::isStartedAtLogin() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto keys = AutostartEntry::desktopEntryKeys(file.readAll());
    if (isTrue(keys.value(QStringLiteral("Hidden"))) ||
        isFalse(keys.value(QStringLiteral("X-GNOME-Autostart-enabled"))))
        return false;
    const QStringList arguments = AutostartEntry::execArguments(keys.value(QStringLiteral("Exec")));
    return !arguments.isEmpty() && _namesHelper(arguments.first());
}

QString StartAtLogin::entryPath() const
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + m_bundleID +
                                 QStringLiteral(".desktop"));
}

QString StartAtLogin::defaultHelperPath()
{
    const QDir programDirectory(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(programDirectory.filePath(QStringLiteral(KALO_HELPER_FROM_BIN)));
#ifdef KALO_BUILD_HELPER
    if (!QFileInfo(installed).isExecutable() &&
        sameDirectory(programDirectory.path(), QStringLiteral(KALO_BUILD_APP_DIR)))
        return QStringLiteral(KALO_BUILD_HELPER);
#endif
    return installed;
}

bool StartAtLogin::_writeEntry() const
{
    // An entry that names a missing launcher would start nothing at login.
    const QFileInfo helper(m_helperPath);
    if (!helper.isAbsolute() || !helper.isFile() || !helper.isExecutable())
        return false;
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(AutostartEntry::entryForProgram(
        QStringLiteral("Kalo"),
        QCoreApplication::translate("StartAtLogin", "Starts Kalo unless it is already running"),
        m_helperPath));
    return file.commit();
}

bool StartAtLogin::_removeEntry() const
{
    const QFileInfo entry(entryPath());
    if (!entry.exists() && !entry.isSymLink())
        return true;
    return QFile::remove(entry.filePath());
}

bool StartAtLogin::_namesHelper(const QString& program) const
{
    if (program == m_helperPath)
        return true;
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(m_helperPath).canonicalFilePath();
}
