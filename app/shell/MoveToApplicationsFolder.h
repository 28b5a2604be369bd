// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up offers to move the program into the system's folder of applications. On Linux
// the package manager or `cmake --install` puts the program, its desktop entry and icons in
// place, and a program never moves itself: there is nothing to do.
inline void moveToApplicationsFolderIfNecessary() {}
