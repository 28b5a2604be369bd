// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <optional>

// A keyboard shortcut of GNOME's own (Settings → Keyboard → Custom Shortcuts) that runs a
// command: on GNOME's Wayland session, where no desktop portal offers programs global keys,
// the way to give Kalo one. Kalo keeps one entry of its own in GNOME's list, written and taken
// away again through gsettings; the user's other entries stay as they are.
class GnomeCustomShortcut
{
public:
    // The gsettings program to run; the one on the path unless given.
    explicit GnomeCustomShortcut(QString gsettings = QStringLiteral("gsettings"));

    // GNOME on Wayland, without a portal that offers global shortcuts on this bus.
    static bool isOffered(const QDBusConnection& bus);

    // Puts the combination into GNOME's list as `name`, running `command`, in the place of
    // Kalo's entry from before. False, with a log line, where gsettings fails.
    bool install(QKeyCombination key, const QString& name, const QString& command);
    // Takes Kalo's entry out of the list; true when none is left.
    bool remove();
    // Whether Kalo's entry is in GNOME's list.
    bool isInstalled() const;
    // What Kalo's entry holds: GNOME's accelerator text, the command, the name.
    QString binding() const;
    QString command() const;
    QString name() const;

    // GNOME's text for a combination: "<Control><Alt>k", "<Shift>F5"; empty for a key GNOME
    // has no name for.
    static QString acceleratorFromKey(QKeyCombination key);
    // The command line that runs `program` with `arguments`, quoted as GNOME splits it.
    static QString commandLine(const QString& program, const QStringList& arguments);

    // Where Kalo's entry lives in GNOME's settings.
    static QString entryPath();

private:
    std::optional<QString> _run(const QStringList& arguments) const;
    QStringList _entries() const;
    bool _setEntries(const QStringList& entries);
    QString _entryKey(const QString& key) const;
    bool _setEntryKey(const QString& key, const QString& value);

    QString m_gsettings;
};
