// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>

class QSocketNotifier;

// Turns the signals that ask a process to end (SIGTERM, SIGINT, SIGHUP) into a Qt signal on
// the main thread, so that the application can quit its event loop and save on the way out.
// The handler only writes one byte into a pipe, which is all a signal handler may safely do;
// the event loop reads it. One notifier at a time; the old handlers come back when it goes.
//
// A main thread that is busy for long (laying out a large document) reads the pipe only when
// it is done, so a watch thread can end the process without it: when the event loop has not
// taken a signal within a moment and the application says that ending now loses nothing.
class QuitSignalNotifier : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignalNotifier(std::initializer_list<int> signalNumbers,
                                QObject* parent = nullptr);
    ~QuitSignalNotifier() override;

    bool isActive() const { return m_notifier != nullptr; }

    // Called on the watch thread, again every `patience`, while a quit signal waits for the
    // event loop; the process ends at once, with status 0, when it returns true. It must only
    // read what is safe to read from another thread.
    void setEndWithoutEventLoop(std::function<bool()> mayEnd, std::chrono::milliseconds patience);

signals:
    void received(int signalNumber);

private:
    void _readPipe();
    void _watch();

    QSocketNotifier* m_notifier = nullptr;
    QList<int> m_signalNumbers;
    std::function<bool()> m_mayEnd;
    std::chrono::milliseconds m_patience{0};
    // Quit signals taken by the event loop; the watch thread compares it with those it saw.
    std::atomic<int> m_taken = 0;
    std::thread m_watch;
};
