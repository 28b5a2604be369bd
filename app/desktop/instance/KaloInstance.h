// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDBusConnection;

// What tells whether Kalo runs for this user: its name on the session bus, and its lock file in
// the runtime directory, which also guards the document where there is no session bus or where
// another session of the same user runs Kalo. Shared by the application and the login launcher,
// so this stays free of any GUI module.
namespace KaloInstance
{

QString serviceName();   // "com.quellmark.kalo2"
QString objectPath();    // the object that answers "activate"
QString interfaceName(); // the interface of "activate"

// In the runtime directory (XDG_RUNTIME_DIR, or Qt's private fallback where it is unset); where
// Qt finds no usable one, in a private folder of the user's cache directory.
QString defaultLockFilePath();

// True when a process owns the bus name, or a live process holds the lock file. A lock left by
// a process that has died does not count.
bool isRunning(const QDBusConnection& bus, const QString& lockFilePath);

} // namespace KaloInstance
