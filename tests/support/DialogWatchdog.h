// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace KaloTest
{

// Keeps a modal dialog that a test opened by mistake from hanging the test until CTest gives
// up. A dialog that holds the test in its own event loop (exec(), QMessageBox's static
// functions) for a while is closed, and the running test fails with its title and text.
// Dialogs opened with open() and windows merely shown are the test's business: they block
// nothing.
class DialogWatchdog final : public QObject
{
public:
    DialogWatchdog();

private:
    void check();

    QTimer m_timer;
    // The blocking dialog of the last check, and since when it blocks.
    QPointer<QWidget> m_blocking;
    QElapsedTimer m_blockingFor;
};

} // namespace KaloTest
