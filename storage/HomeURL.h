// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// Where Kalo keeps its files.
namespace HomeURL
{

// The user's data directory (XDG_DATA_HOME, by default ~/.local/share) plus
// "com.quellmark.kalo2", as a file URL. It need not exist yet.
QUrl applicationFilesDirectory();

} // namespace HomeURL
