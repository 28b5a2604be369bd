// SPDX-License-Identifier: GPL-3.0-or-later
// kalo2helper, the login launcher: the session starts it at login through Kalo's autostart
// entry, and it starts Kalo unless Kalo already runs.
#include "AppDelegate.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    AppDelegate delegate;
    return delegate.applicationDidFinishLaunching();
}
