// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace KaloTest
{

// Keeps a dialog that a test did not expect from hanging the test until CTest gives up. A
// modal window, or any dialog or message box, that is open while the test waits is closed, and
// the running test fails with its title and text.
class DialogWatchdog final : public QObject
{
public:
    DialogWatchdog();

private:
    void check();

    QTimer m_timer;
};

// While one lives, the dialogs that open are the test's own: the watchdog lets them be.
class ExpectedDialogs
{
public:
    ExpectedDialogs();
    ~ExpectedDialogs();
    ExpectedDialogs(const ExpectedDialogs&) = delete;
    ExpectedDialogs& operator=(const ExpectedDialogs&) = delete;

    static bool any();
};

} // namespace KaloTest
