// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

// Turns the signals that ask a process to end (SIGTERM, SIGINT, SIGHUP) into a Qt signal on
// the main thread, so that the application can quit its event loop and save on the way out.
// The handler only writes one byte into a pipe, which is all a signal handler may safely do;
// the event loop reads it. One notifier at a time; the old handlers come back when it goes.
class QuitSignalNotifier : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignalNotifier(std::initializer_list<int> signalNumbers,
                                QObject* parent = nullptr);
    ~QuitSignalNotifier() override;

signals:
    void received(int signalNumber);

private:
    void _readPipe();

    QSocketNotifier* m_notifier = nullptr;
    QList<int> m_signalNumbers;
};
