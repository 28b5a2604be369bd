// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace KaloTest
{

// A private HOME with XDG data, config, cache, state and runtime folders and its own settings
// store, so that no test touches the user's files. While it lives, this process uses it: the
// environment points there and QSettings keeps user and system settings there. Homes nest: the
// one made last that still lives is in use, and after the last the environment is as it was.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return m_root.isValid(); }
    // A path in the temporary folder: "home", "data", "config", "cache", "state" and "runtime"
    // are the home's folders; other names are free for a test's own files.
    QString path(const QString& name) const { return m_root.filePath(name); }
    // Kalo's storage directory and its files, and its settings file.
    QString storagePath() const;
    QString currentPath() const;
    QString prefsPath() const;
    QString settingsPath() const;

    // This process's environment with these folders, for a program the test starts.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
};

} // namespace KaloTest
