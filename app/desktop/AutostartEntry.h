// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The little of the freedesktop Desktop Entry format that an autostart entry needs: the keys
// of its main group and the Exec line's quoting.
namespace AutostartEntry
{

// The keys and values of the "Desktop Entry" group, string escapes (\s \n \t \r \\) undone.
// Localised keys and other groups are left out.
QHash<QString, QString> desktopEntryKeys(const QByteArray& contents);

// Exec's value for one program without arguments: quoted, so that spaces and the characters
// the shell would expand stay part of the path, and escaped for the file.
QString execValueForProgram(const QString& program);

// The arguments of an Exec value as desktopEntryKeys() returns it: field codes dropped, "%%"
// read as "%", quoted arguments unquoted.
QStringList execArguments(const QString& execValue);

// A whole entry that runs the program.
QByteArray entryForProgram(const QString& name, const QString& comment, const QString& program);

} // namespace AutostartEntry
