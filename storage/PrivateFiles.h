// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Kalo's folders hold what the user typed (budgets, figures, notes), so they and the files in
// them are open to their owner alone, whatever the umask of the process that made them.
namespace PrivateFiles
{

// Makes the directory, and the missing ones above it, if it is not there; the directory
// itself is made for its owner alone (those above as the umask says). Whether a directory
// stands at the path afterwards.
bool makeDirectory(const QString& path);

// Takes every permission of group and others from the directory and from everything under it,
// without following links. How many files and directories were changed.
int tighten(const QString& path);

} // namespace PrivateFiles
