// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// kalo2helper's one pass: start Kalo unless it already runs. Nothing here opens a window.
class AppDelegate
{
public:
    // Returns the process's exit status: 0 when Kalo runs or has been started.
    int applicationDidFinishLaunching();

    // kalo where the installation puts it relative to this launcher; in the build tree, the
    // one built beside it. Empty when neither is there.
    static QString kaloExecutablePath();
};
