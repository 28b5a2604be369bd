// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Switches Kalo's login item on and off: an XDG autostart entry, named after the login
// launcher's identifier, in the user's autostart directory. The entry is the only record, so
// a session manager or settings tool that disables or removes it is seen at once.
class StartAtLogin
{
public:
    // The launcher is looked for beside the running program (see defaultHelperPath()).
    explicit StartAtLogin(const QString& helperBundleID);
    StartAtLogin(const QString& helperBundleID, const QString& helperPath);

    QString bundleID() const { return m_bundleID; }
    // The login launcher's absolute path, as the entry's Exec line names it.
    QString helperPath() const { return m_helperPath; }

    // Writes or removes the entry; a failure is logged and nothing else happens.
    void setStartAtLogin(bool enabled);
    // True when the entry exists, runs this launcher and no tool has disabled it.
    bool isStartedAtLogin() const;

    // "<config>/autostart/<bundleID>.desktop", config being XDG_CONFIG_HOME or ~/.config.
    QString entryPath() const;

    // kalo2helper where the installation puts it relative to the running kalo; in the build
    // tree, the one built beside it.
    static QString defaultHelperPath();

private:
    bool _writeEntry() const;
    bool _removeEntry() const;
    bool _namesHelper(const QString& program) const;

    QString m_bundleID;
    QString m_helperPath;
};
