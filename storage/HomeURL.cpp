// SPDX-License-Identifier: GPL-3.0-or-later
#include "HomeURL.h"

#include <QDir>
#include <QStandardPaths>

namespace HomeURL
{

// Joins a fixed folder name to the platform's generic data location; nothing is created on disk
// here.
QUrl applicationFilesDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QUrl::fromLocalFile(QDir(data).filePath(QStringLiteral("com.quellmark.kalo2")));
}

} // namespace HomeURL
